#include "objects/base/VariableNameManager.hpp"

#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/Exception.hpp"
#include "core/captions/VariableNameManager.hpp"
#include "objects/base/ClassInfo.hpp"
#include "objects/base/DataModel.hpp"
#include "objects/base/GlobalFields.hpp"
#include "objects/base/ObjectSwitches.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/VariableNames.hpp"

namespace kx {

namespace {

struct RegisteredClassInfo {
    int32_t valueCount = 0;
    int32_t integerCount = 0;
    int32_t stringCount = 0;
    int32_t booleanCount = 0;
    TSGFieldList genericFields;
};

struct Entry {
    std::string variable;
    TSGFieldTypeType type = TSGFieldTypeType::SGFieldTypeSingle;
    std::string units;
    TBCFieldStorage storage = TBCFieldStorage::bcfsNone;
    int32_t position = 0;
};

using FieldKey = std::tuple<const ClassInfo*, int32_t, int32_t>;
using NameKey = std::pair<const ClassInfo*, std::string>;

class TVmVariableNameManager final : public IVmVariableNameManager {
  public:
    void InitializeDataModelVariableNames(const DataModelClass& dm) override {
        std::vector<const ClassInfo*> classes;
        dm.GetListOfSupportedObjectClasses(classes);
        for (const ClassInfo* c : classes)
            ensureRegistered(c);
    }

    void AddVariableNameTypeUnits(const ClassInfo* cls, const std::string& name,
                                  TSGFieldTypeType type, const std::string& units,
                                  const TSGFieldTypeRec& rec) override {
        AddVariableNameTypeUnitsAndBaseCase(cls, name, type, units, rec, TBCFieldStorage::bcfsNone);
    }

    void AddVariableNameTypeUnitsAndBaseCase(const ClassInfo* cls, const std::string& name,
                                             TSGFieldTypeType type, const std::string& units,
                                             const TSGFieldTypeRec& rec,
                                             TBCFieldStorage storage) override {
        NameKey nk{cls, textutil::upperTrim(name)};
        if (byName_.count(nk))
            throw Exception("Duplicate variable name for Class = " + className(cls) +
                            "; Variable = " + name);
        byName_.emplace(nk, rec);
        Entry e;
        e.variable = name;
        uint16_t field = static_cast<uint16_t>(rec.TheField);
        e.type = type == TSGFieldTypeType::sgFieldTypeUseDefault ? globalFieldKind(field) : type;
        e.units = units.empty() ? globalFieldUnits(field) : units;
        e.storage = storage;
        e.position = 0;
        if (storage == TBCFieldStorage::bcfsGeneric ||
            storage == TBCFieldStorage::bcfsGenericBoolean) {
            auto it = registered_.find(cls);
            if (it != registered_.end()) {
                RegisteredClassInfo& info = *it->second;
                bool slot = true;
                switch (e.type) {
                    case TSGFieldTypeType::SGFieldTypeSingle:
                        e.position = info.valueCount++;
                        break;
                    case TSGFieldTypeType::SGFieldTypeInteger:
                        e.position = info.integerCount++;
                        break;
                    case TSGFieldTypeType::SGFieldTypeString:
                        e.position = storage == TBCFieldStorage::bcfsGenericBoolean
                                         ? info.booleanCount++
                                         : info.stringCount++;
                        break;
                    default:
                        slot = false;
                }
                if (slot) info.genericFields.addfield(rec.TheField, rec.busloc);
            }
        }
        FieldKey fk{cls, rec.TheField & 0xFFFF, rec.busloc};
        if (byField_.count(fk))
            throw Exception("Duplicate field for Class = " + className(cls) +
                            "; Variable = " + name);
        byField_.emplace(fk, order_.size());
        order_.push_back({fk, e});
        if (rec.busloc == 0 && cls)
            GetVariableNameManager().RegisterVariableName(cls, field, name,
                                                          cls->sgBusLocIncreasesDynamically(field));
    }

    void AddVariableNameLegacy(const ClassInfo* cls, const std::string& legacyName,
                               const std::string& name) override {
        auto it = byName_.find(NameKey{cls, textutil::upperTrim(name)});
        if (it == byName_.end())
            throw Exception("Existing variable name does not exist for Class = " + className(cls) +
                            "; Variable = " + name + ". Legacy Name can not be added.");
        NameKey lk{cls, textutil::upperTrim(legacyName)};
        if (byName_.count(lk))
            throw Exception("Duplicate variable name for Class = " + className(cls) +
                            "; Legacy Variable = " + legacyName);
        byName_.emplace(lk, it->second);
    }

    void CopyVariableNameTypeUnitsBetweenClasses(const ClassInfo* from, const ClassInfo* to,
                                                 const std::string& prefix,
                                                 const TSGFieldList* exceptions) override {
        copy(from, to, prefix, [&](int32_t field) {
            return !exceptions || exceptions->findfieldAnyBusLoc(field) < 0;
        });
    }

    void CopyVariableNameTypeUnitsBetweenClassesOnlyThese(const ClassInfo* from,
                                                          const ClassInfo* to,
                                                          const std::string& prefix,
                                                          const TSGFieldList* onlyThese) override {
        copy(from, to, prefix, [&](int32_t field) {
            return !onlyThese || onlyThese->findfieldAnyBusLoc(field) >= 0;
        });
    }

    bool TryGetFieldRec(const ClassInfo* cls, const std::string& name,
                        TSGFieldTypeRec& rec) override {
        ensureRegistered(cls);
        auto it = byName_.find(NameKey{cls, textutil::upperTrim(name)});
        if (it == byName_.end()) return false;
        rec = it->second;
        return true;
    }

    bool TryGetVariableName(const ClassInfo* cls, const TSGFieldTypeRec& rec,
                            std::string& name) override {
        bool appendLoc = false;
        const Entry* e = findEntry(cls, rec, appendLoc);
        if (!e) {
            name.clear();
            return false;
        }
        name = e->variable;
        if (appendLoc) {
            std::string locName;
            if (objectSwitches().UseDefinedNamesInVariableNames)
                locName =
                    GetLocationNameForField(cls, static_cast<uint16_t>(rec.TheField), rec.busloc);
            if (locName.empty()) locName = std::to_string(rec.busloc);
            name += ":" + locName;
        }
        return true;
    }

    bool TryGetVariableTypeUnits(const ClassInfo* cls, const TSGFieldTypeRec& rec,
                                 TSGFieldTypeType& type, std::string& units) override {
        bool appendLoc = false;
        const Entry* e = findEntry(cls, rec, appendLoc);
        if (!e) {
            type = globalFieldKind(static_cast<uint16_t>(rec.TheField));
            units = globalFieldUnits(static_cast<uint16_t>(rec.TheField));
            return false;
        }
        type = e->type;
        units = e->units;
        return true;
    }

    bool TryGetBaseCaseInfo(const ClassInfo* cls, const TSGFieldTypeRec& rec,
                            TBCFieldStorage& storage, int32_t& position,
                            TSGFieldTypeType& type) override {
        bool appendLoc = false;
        const Entry* e = findEntry(cls, rec, appendLoc);
        if (!e) {
            storage = TBCFieldStorage::bcfsNone;
            position = 0;
            type = globalFieldKind(static_cast<uint16_t>(rec.TheField));
            return false;
        }
        storage = e->storage;
        position = e->position;
        type = e->type;
        return true;
    }

    TBCFieldStorage TryGetBaseCaseStorage(const ClassInfo* cls,
                                          const TSGFieldTypeRec& rec) override {
        bool appendLoc = false;
        const Entry* e = findEntry(cls, rec, appendLoc);
        return e ? e->storage : TBCFieldStorage::bcfsNone;
    }

    bool TryReferenceTo_SGFieldListHandleGeneric(const ClassInfo* cls, const TSGFieldList*& list,
                                                 int32_t& valueCount, int32_t& integerCount,
                                                 int32_t& stringCount,
                                                 int32_t& booleanCount) override {
        list = nullptr;
        valueCount = integerCount = stringCount = booleanCount = 0;
        if (!cls) return false;
        ensureRegistered(cls);
        RegisteredClassInfo& info = *registered_.at(cls);
        list = &info.genericFields;
        valueCount = info.valueCount;
        integerCount = info.integerCount;
        stringCount = info.stringCount;
        booleanCount = info.booleanCount;
        return true;
    }

  private:
    static std::string className(const ClassInfo* cls) { return cls ? cls->className() : "nil"; }

    void ensureRegistered(const ClassInfo* cls) {
        if (!cls || registered_.count(cls)) return;
        registered_.emplace(cls, std::make_unique<RegisteredClassInfo>());
        cls->SGRegisterVariableNames(*this);
    }

    const Entry* findEntry(const ClassInfo* cls, const TSGFieldTypeRec& rec, bool& appendLoc) {
        appendLoc = false;
        ensureRegistered(cls);
        int32_t field = rec.TheField & 0xFFFF;
        auto it = byField_.find(FieldKey{cls, field, rec.busloc});
        bool dynamic = cls && cls->sgBusLocIncreasesDynamically(static_cast<uint16_t>(field));
        if (it != byField_.end()) {
            appendLoc = dynamic && rec.busloc == 0;
            return &order_[it->second].second;
        }
        if (cls && dynamic) {
            it = byField_.find(FieldKey{cls, field, 0});
            if (it != byField_.end()) {
                appendLoc = true;
                return &order_[it->second].second;
            }
        }
        return nullptr;
    }

    template <class Pass>
    void copy(const ClassInfo* from, const ClassInfo* to, const std::string& prefix, Pass pass) {
        ensureRegistered(from);
        std::vector<std::pair<FieldKey, Entry>> collected;
        for (const auto& [key, entry] : order_) {
            if (std::get<0>(key) != from || !pass(std::get<1>(key))) continue;
            Entry e = entry;
            e.variable = prefix + e.variable;
            collected.push_back({FieldKey{to, std::get<1>(key), std::get<2>(key)}, e});
        }
        for (auto& [key, e] : collected) {
            NameKey nk{to, textutil::upperTrim(e.variable)};
            if (byName_.count(nk))
                throw Exception("Duplicate variable name for Class = " + className(to) +
                                "; Variable = " + e.variable);
            byName_.emplace(nk, TSGFieldTypeRec{std::get<1>(key), std::get<2>(key)});
            if (!byField_.count(key)) {
                byField_.emplace(key, order_.size());
                order_.push_back({key, e});
            }
        }
    }

    struct NameKeyHash {
        std::size_t operator()(const NameKey& k) const {
            return std::hash<const void*>()(k.first) * 31 + std::hash<std::string>()(k.second);
        }
    };

    std::unordered_map<const ClassInfo*, std::unique_ptr<RegisteredClassInfo>> registered_;
    std::unordered_map<NameKey, TSGFieldTypeRec, NameKeyHash> byName_;
    std::map<FieldKey, std::size_t> byField_;
    std::vector<std::pair<FieldKey, Entry>> order_;
};

std::unique_ptr<TVmVariableNameManager>& managerSlot() {
    static std::unique_ptr<TVmVariableNameManager> m;
    return m;
}

}  // namespace

IVmVariableNameManager& GetVmVariableNameManager() {
    auto& m = managerSlot();
    if (!m) m = std::make_unique<TVmVariableNameManager>();
    return *m;
}

void ResetVmVariableNameManager() {
    managerSlot().reset();
}

TSGFieldTypeType variableType(const ClassInfo* cls, uint16_t field, int32_t loc) {
    TSGFieldTypeType type = TSGFieldTypeType::SGFieldTypeSingle;
    std::string units;
    GetVmVariableNameManager().TryGetVariableTypeUnits(cls, TSGFieldTypeRec{field, loc}, type,
                                                       units);
    return type;
}

}  // namespace kx
