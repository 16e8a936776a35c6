#pragma once
// Registration of the root class's fields (called by registerObjects).
namespace kx {
void registerRootObject();
}  // namespace kx
