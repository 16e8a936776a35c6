#include "objects/model/GlobalCase.hpp"

#include "objects/model/CaseDataModel.hpp"

namespace kx {

namespace {

std::unique_ptr<TVmDataModel>& globalCase() {
    static std::unique_ptr<TVmDataModel> c;
    return c;
}

}  // namespace

TVmDataModel* GetGlobalPowerSystem() {
    return globalCase().get();
}
void SetGlobalPowerSystem(std::unique_ptr<TVmDataModel> model) {
    globalCase() = std::move(model);
}
void FreeGlobalPowerSystem() {
    globalCase().reset();
}

}  // namespace kx
