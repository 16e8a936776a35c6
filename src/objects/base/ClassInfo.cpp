#include "objects/base/ClassInfo.hpp"

#include <algorithm>

#include "core/captions/Captions.hpp"
#include "platform/Exception.hpp"
#include "objects/base/FieldTable.hpp"
#include "objects/base/ObjectSwitches.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/VariableNameManager.hpp"
#include "objects/base/VmObject.hpp"

namespace kx {

ClassInfo::ClassInfo(std::string className, const ClassInfo* parent)
    : className_(std::move(className)), parent_(parent) {}

bool ClassInfo::inheritsFrom(const ClassInfo* other) const {
    if (!other) return false;
    for (const ClassInfo* c = this; c; c = c->parent_)
        if (c == other) return true;
    return false;
}

FieldDecl& ClassInfo::declareField(uint16_t field) {
    auto it = std::lower_bound(fields_.begin(), fields_.end(), field,
                               [](const FieldDecl& d, uint16_t f) { return d.field < f; });
    if (it != fields_.end() && it->field == field) return *it;
    FieldDecl d;
    d.field = field;
    return *fields_.insert(it, std::move(d));
}

const FieldDecl* ClassInfo::ownField(uint16_t field) const {
    auto it = std::lower_bound(fields_.begin(), fields_.end(), field,
                               [](const FieldDecl& d, uint16_t f) { return d.field < f; });
    return it != fields_.end() && it->field == field ? &*it : nullptr;
}

void ClassInfo::adoptFieldRows(std::vector<std::unique_ptr<FieldRowBase>> rows) {
    for (auto& r : rows)
        rows_.emplace_back(std::move(r));
}

std::unique_ptr<TVmObject> ClassInfo::create() const {
    if (!factory_) throw Exception("Objects of class " + className_ + " can not be created here");
    return factory_();
}

bool ClassInfo::Colorable(const TVmObject& obj, uint16_t field, int32_t loc) const {
    if (const auto* f = aspect(field, &FieldDecl::colorable))
        if ((*f)(obj, loc)) return true;
    return obj.Colorable();
}

std::string ClassInfo::ColorableNoneString(const TVmObject& obj, uint16_t field,
                                           int32_t loc) const {
    if (const auto* f = aspect(field, &FieldDecl::colorableNone)) return (*f)(obj, loc);
    return obj.ColorableNoneString();
}

void markColorableFields(ClassInfo& cls, std::initializer_list<uint16_t> fields) {
    for (uint16_t f : fields)
        cls.declareField(f).colorable = [](const TVmObject&, int32_t) { return true; };
}

void ClassInfo::registerDeclaredVariableNames(IVmVariableNameManager& m) const {
    std::vector<const ClassInfo*> chain;
    for (const ClassInfo* c = this; c; c = c->parent_)
        chain.push_back(c);
    bool twin = getBCasePointerClass() != nullptr;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (const VarNameDecl& d : (*it)->varNames_) {
            if (twin && d.storageWithTwin != TBCFieldStorage::bcfsNone)
                m.AddVariableNameTypeUnitsAndBaseCase(this, d.name, d.type, d.units, d.address,
                                                      d.storageWithTwin);
            else
                m.AddVariableNameTypeUnits(this, d.name, d.type, d.units, d.address);
        }
    }
}

bool ClassInfo::IsPrimaryOrSecondaryKey(uint16_t field, int32_t loc) const {
    if (getKeyFields().contains(field, loc)) return true;
    if (getKeyFieldsSecondary().contains(field, loc)) return true;
    for (const TSGFieldTypeRec& r : getExtraKeyFields())
        if ((r.TheField & 0xFFFF) == field && r.busloc == loc) return true;
    return false;
}

void ClassInfo::BuildAllKeysList(TSGFieldList& list) const {
    KeyFieldSet prim = getKeyFields();
    for (int i = 0; i < prim.count; ++i)
        list.addfield(prim.items[i].TheField, prim.items[i].busloc, 1, 0);
    KeyFieldSet sec = getKeyFieldsSecondary();
    for (int i = 0; i < sec.count; ++i)
        if (list.findfield(sec.items[i].TheField, sec.items[i].busloc) < 0)
            list.addfield(sec.items[i].TheField, sec.items[i].busloc, 2, 0);
    for (const TSGFieldTypeRec& r : getExtraKeyFields())
        list.addfield(r.TheField, r.busloc, 3, 0);
    list.addfield(867, 0);
    list.addfield(4065, 0);
}

int ClassInfo::FindRequiredFieldInList(const TSGFieldList& list, uint16_t field,
                                       int32_t loc) const {
    int i = list.findfield(field, loc);
    if (i >= 0) return i;
    uint16_t af = 0;
    int32_t al = 0;
    if (GetAlternateRequiredField(field, loc, af, al)) return list.findfield(af, al);
    return -1;
}

bool ClassInfo::HasRequiredFieldsThatAreNotKeys(const TSGFieldList& list) const {
    for (const TSGFieldTypeRec& r : RequiredFieldsThatAreNotKeys())
        if (FindRequiredFieldInList(list, static_cast<uint16_t>(r.TheField), r.busloc) < 0)
            return false;
    return true;
}

void ClassInfo::ListOfMissingRequiredFields(const TSGFieldList& list,
                                            std::vector<std::string>& captions) const {
    captions.clear();
    for (const TSGFieldTypeRec& r : RequiredFieldsThatAreNotKeys())
        if (FindRequiredFieldInList(list, static_cast<uint16_t>(r.TheField), r.busloc) < 0)
            captions.push_back(SGGetFieldAvail(static_cast<uint16_t>(r.TheField), r.busloc));
}

const ClassInfo* ClassInfo::findSubObjectClass(const std::string& name) const {
    std::string key = textutil::upperTrim(name);
    for (const ClassInfo* c : SubObjectClasses())
        if (c && textutil::upperTrim(c->objectName()) == key) return c;
    return nullptr;
}

bool ClassInfo::HasSomeSecondaryFilterClasses() const {
    return AllowContainmentInSupplementalData() ||
           DataMaintainerSupport() != TDataMaintainerSupport::dmsupNo;
}

std::string ClassInfo::SecondaryAdvancedFilterClassExplanation(const ClassInfo* which) const {
    return GetSecondaryAdvancedFilterExplanation(which ? which->objectName() : std::string(),
                                                 objectName());
}

std::string ClassInfo::SecondaryDeviceFilterClassExplanation(const ClassInfo* which) const {
    return GetSecondaryDeviceFilterExplanation(which ? which->objectName() : std::string(),
                                               objectName());
}

bool ClassInfo::ClassIsBeingDataMaintainerPreFiltered() const {
    return objectSwitches().UseDataMaintainerFiltering &&
           DataMaintainerSupport() != TDataMaintainerSupport::dmsupNo;
}

bool ClassInfo::HasSpecificSecondaryFilterClass(const ClassInfo* which) const {
    std::vector<const ClassInfo*> list;
    SecondaryFilterClasses(list);
    return std::find(list.begin(), list.end(), which) != list.end();
}

bool ClassInfo::CanInheritSuppDataContainmentFrom(const ClassInfo* cls,
                                                  bool classificationAllows) const {
    if (!cls) return false;
    if (cls == AutomaticSuppDataContainmentFrom()) return true;
    int32_t level = ClassLevelForSecondaryFilterClasses();
    if (classificationAllows && level > 0)
        return level < cls->ClassLevelForSecondaryFilterClasses();
    return false;
}

}  // namespace kx
