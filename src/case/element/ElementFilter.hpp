#pragma once
// Secondary filter classes of the element base and the bus (the filter
// answers themselves are members of TPSElement and TBus).
namespace kx {
class Registry;
void registerElementFilters(Registry& r);
}  // namespace kx
