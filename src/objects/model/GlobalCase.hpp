#pragma once
// The global case object: the case model of the process, which scripts,
// model expressions and limit names fall back on when they are given none.
#include <memory>

namespace kx {

class TVmDataModel;

TVmDataModel* GetGlobalPowerSystem();
void SetGlobalPowerSystem(std::unique_ptr<TVmDataModel> model);
void FreeGlobalPowerSystem();

}  // namespace kx
