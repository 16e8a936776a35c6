#include "core/captions/VariableNameManager.hpp"

#include <mutex>
#include <shared_mutex>
#include <utility>

namespace kx {

namespace {

struct Registration {
    std::string name;
    bool locationInName = false;
    std::map<int32_t, std::string> locationTexts;
};

}  // namespace

struct TVariableNameManager::Impl {
    mutable std::shared_mutex mutex;
    std::map<std::pair<const ClassInfo*, uint16_t>, Registration> names;
};

TVariableNameManager::TVariableNameManager() : impl_(std::make_unique<Impl>()) {}
TVariableNameManager::~TVariableNameManager() = default;

bool TVariableNameManager::TryGetVariableName(const ClassInfo* objectClass,
                                              const TSGFieldTypeRec& field,
                                              std::string& variableName) const {
    std::shared_lock lock(impl_->mutex);
    auto it = impl_->names.find({objectClass, static_cast<uint16_t>(field.TheField)});
    if (it == impl_->names.end()) {
        variableName.clear();
        return false;
    }
    variableName = it->second.name;
    if (it->second.locationInName) {
        auto t = it->second.locationTexts.find(field.busloc);
        variableName += ':';
        variableName +=
            t != it->second.locationTexts.end() ? t->second : std::to_string(field.busloc);
    }
    return true;
}

void TVariableNameManager::RegisterVariableName(const ClassInfo* objectClass, int32_t fieldNumber,
                                                std::string variableName, bool locationInName,
                                                std::map<int32_t, std::string> locationTexts) {
    std::unique_lock lock(impl_->mutex);
    impl_->names[{objectClass, static_cast<uint16_t>(fieldNumber)}] =
        Registration{std::move(variableName), locationInName, std::move(locationTexts)};
}

void TVariableNameManager::Clear() {
    std::unique_lock lock(impl_->mutex);
    impl_->names.clear();
}

TVariableNameManager& GetVariableNameManager() {
    static TVariableNameManager manager;
    return manager;
}

}  // namespace kx
