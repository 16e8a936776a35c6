#pragma once
// Registration of the case element classes (elements, buses, branches,
// islands). Call after registerObjects.
namespace kx {
class Registry;
void registerCaseElements(Registry& r);
}  // namespace kx
