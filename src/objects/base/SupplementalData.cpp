#include "objects/base/SupplementalData.hpp"

#include <algorithm>
#include <set>

#include "platform/Exception.hpp"
#include "core/io/Stream.hpp"
#include "objects/base/CoreBridge.hpp"
#include "objects/base/Criteria.hpp"
#include "objects/base/DataModel.hpp"
#include "objects/base/FieldCaptions.hpp"
#include "objects/base/GlobalFields.hpp"
#include "objects/base/RegisterObjectBase.hpp"
#include "objects/base/Registry.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/VariableNames.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TVmSupplementalClassification, TCustomFieldDescription)
KX_VM_CLASS_DEFINE(TVmSupplementalDataAssignment, TVmObject)
KX_VM_CLASS_DEFINE(TVmSupplementalData, TVmDataObject)

int compareSupplementalKeys(const std::string& a, const std::string& b) {
    return textutil::compareNoCase(textutil::upperTrim(a), textutil::upperTrim(b));
}

namespace {

// Bisection with the insert position of the find operation.
template <class Key>
int findSorted(int count, Key keyAt, const std::string& wanted, int& insertPosition) {
    insertPosition = 0;
    if (count == 0) return -1;
    int last = count - 1;
    int c = compareSupplementalKeys(keyAt(last), wanted);
    if (c == 0) {
        insertPosition = last;
        return last;
    }
    int cf = compareSupplementalKeys(keyAt(0), wanted);
    if (cf == 0) return 0;
    if (c < 0) {
        insertPosition = count;
        return -1;
    }
    if (cf > 0) return -1;
    int low = 0, high = last, index = 0;
    while (low != high) {
        index = (low + high) / 2;
        int ci = compareSupplementalKeys(keyAt(index), wanted);
        if (ci == 0) {
            insertPosition = index;
            return index;
        }
        if (ci < 0)
            low = index;
        else
            high = index;
        if (index == low && high - low == 1) high = low;
    }
    insertPosition = index + 1;
    return -1;
}

std::string dataKey(const std::string& classification, const std::string& name) {
    return classification + " " + name;
}

const ClassInfo* findClassForLists(const std::string& name) {
    return caseModelClass().findVmObjectClass(textutil::trim(name), false);
}

}  // namespace

// ---------------------------------------------------------------------
// TVmObjectClassList

void TVmObjectClassList::SetListFromString(
    const std::string& how, const std::function<const ClassInfo*(const std::string&)>& findClass) {
    classes_.clear();
    for (std::string item : textutil::splitQuoted(how, ',', '"')) {
        item = textutil::trim(item);
        textutil::unquote(item, '"');
        item = textutil::trim(item);
        if (item.empty() || !findClass) continue;
        const ClassInfo* c = findClass(item);
        if (c && c->AllowContainmentInSupplementalData() &&
            !c->AutomaticSuppDataContainmentFrom() && !contains(c))
            classes_.push_back(c);
    }
}

std::string TVmObjectClassList::GetListAsString() const {
    std::vector<std::string> names;
    for (const ClassInfo* c : classes_)
        names.push_back(c->objectName());
    return textutil::joinStrings(names, ",");
}

bool TVmObjectClassList::contains(const ClassInfo* cls) const {
    return std::find(classes_.begin(), classes_.end(), cls) != classes_.end();
}

// ---------------------------------------------------------------------
// TVmSupplementalClassification

TVmSupplementalClassification::TVmSupplementalClassification(const std::string& name,
                                                             TVmGenericDataModel* dm)
    : TCustomFieldDescription(&TVmSupplementalClassification::Class()),
      theDataModel(dm),
      fClassificationName(textutil::trim(name)) {}

TVmSupplementalClassification::TVmSupplementalClassification(TStream& s, int version,
                                                             TVmGenericDataModel* dm)
    : TCustomFieldDescription(&TVmSupplementalClassification::Class()), theDataModel(dm) {
    const bool utf8 = version >= 265;
    bridge::streamReadString(s, utf8);  // object-class name of the field description
    uint8_t kinds = s.ReadValue<uint8_t>();
    for (int k = 0; k < 8; ++k)
        if (kinds & (1u << k)) TCustomFieldTypeDescription(s, version, nullptr);
    fClassificationName = textutil::trim(bridge::streamReadString(s, utf8));
    if (version > 390) {
        std::string assign = bridge::streamReadString(s, utf8);
        std::string contain = bridge::streamReadString(s, utf8);
        AssignVmDataObjectTypes.SetListFromString(assign, findClassForLists);
        ContainVmDataObjectTypes.SetListFromString(contain, findClassForLists);
        fDescriptionOfClass = bridge::streamReadString(s, utf8);
        fAllowMultipleAssignments = s.ReadValue<uint8_t>() != 0;
        fObjectsInheritFromStructures = s.ReadValue<uint8_t>() != 0;
        int32_t extra = s.ReadValue<int32_t>();
        if (extra < 0) throw EReadError("Negative extension length of a classification");
        s.RequireRemaining(extra, "classification extension");
        s.Seek(extra, SeekOrigin::Current);
    }
}

void TVmSupplementalClassification::Store(TStream& s, int version) const {
    const bool utf8 = version >= 265;
    bridge::streamWriteString("SupplementalClassification", s, utf8);
    s.WriteValue<uint8_t>(0);
    bridge::streamWriteString(fClassificationName, s, utf8);
    if (version > 390) {
        bridge::streamWriteString(AssignVmDataObjectTypes.GetListAsString(), s, utf8);
        bridge::streamWriteString(ContainVmDataObjectTypes.GetListAsString(), s, utf8);
        bridge::streamWriteString(fDescriptionOfClass, s, utf8);
        s.WriteValue<uint8_t>(fAllowMultipleAssignments ? 1 : 0);
        s.WriteValue<uint8_t>(fObjectsInheritFromStructures ? 1 : 0);
        s.WriteValue<int32_t>(0);
    }
}

void TVmSupplementalClassification::BeforeDestruction() {
    TVmObject::BeforeDestruction();
    SupplementalDataItems().RemoveClassificationsFromSupplementalData(this);
}

void TVmSupplementalClassification::setClassificationName(const std::string& n) {
    fClassificationName = textutil::trim(n);
}

std::string TVmSupplementalClassification::ClassificationObjectName() const {
    std::string s = textutil::replaceAll(fClassificationName, " ", "");
    for (char c : std::string("\\/:*?\"<>',|"))
        std::replace(s.begin(), s.end(), c, '_');
    return s;
}

bool TVmSupplementalClassification::CanAssignVmObjectType(const ClassInfo* cls) const {
    return cls && AssignVmDataObjectTypes.contains(cls) && !cls->AutomaticSuppDataContainmentFrom();
}

bool TVmSupplementalClassification::CanContainVmObjectType(const ClassInfo* cls) const {
    if (!cls) return false;
    return ContainVmDataObjectTypes.contains(cls) ||
           (cls->AutomaticSuppDataContainmentFrom() &&
            ContainVmDataObjectTypes.contains(cls->AutomaticSuppDataContainmentFrom()));
}

// ---------------------------------------------------------------------
// Assignments

TVmGenericDataModel* TVmSupplementalDataAssignment::getDataModel() const {
    return SuppData ? SuppData->getDataModel() : nullptr;
}

TDataMaintainerRoot* TVmSupplementalDataAssignment::GetDataMaintainerUsed(
    std::string& description) const {
    description.clear();
    std::string d;
    return DataObject ? DataObject->GetDataMaintainerUsed(d) : nullptr;
}

std::string TVmSupplementalDataAssignment::whoAmI(TIDType idBy, int option) const {
    return SuppData->ClassificationName() + " " + SuppData->name() + " | " +
           (DataObject ? DataObject->whoAmI(idBy, option) : std::string());
}

namespace {

// The comparer of assignments: the most specific containing object first,
// then by classification and item name.
int compareAssignments(const TVmSupplementalDataAssignment& l,
                       const TVmSupplementalDataAssignment& r) {
    const TVmSupplementalClassification* lc = l.SuppData->classification();
    const TVmSupplementalClassification* rc = r.SuppData->classification();
    if (lc != rc) return std::less<const void*>()(rc, lc) ? 1 : -1;
    bool allow = lc && lc->fObjectsInheritFromStructures;
    const ClassInfo& lo = l.DataObject->classInfo();
    const ClassInfo& ro = r.DataObject->classInfo();
    if (ro.CanInheritSuppDataContainmentFrom(&lo, allow)) return 1;
    if (lo.CanInheritSuppDataContainmentFrom(&ro, allow)) return -1;
    int c = textutil::compareOrdinal(textutil::upperTrim(lc ? lc->ClassificationName() : ""),
                                    textutil::upperTrim(rc ? rc->ClassificationName() : ""));
    if (c != 0) return c;
    return textutil::compareOrdinal(textutil::upperTrim(l.SuppData->name()),
                                   textutil::upperTrim(r.SuppData->name()));
}

template <class Vec>
void sortAssignments(Vec& v) {
    std::stable_sort(v.begin(), v.end(),
                     [](const auto& a, const auto& b) { return compareAssignments(*a, *b) < 0; });
}

}  // namespace

int TVmSuppDataList::FindSuppData(const TVmSupplementalData* data) const {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i]->SuppData == data) return static_cast<int>(i);
    return -1;
}

void TVmSuppDataList::sort() {
    sortAssignments(items);
}

TSupplementalClassManager::~TSupplementalClassManager() = default;

TVmSuppDataList* TSupplementalClassManager::listFor(
    const TVmSupplementalClassification* cls) const {
    auto it = lists_.find(cls);
    return it == lists_.end() ? nullptr : it->second.get();
}

TVmSuppDataList& TSupplementalClassManager::PrepareSuppObjList(TVmObject& obj,
                                                               TVmSupplementalClassification* cls,
                                                               bool clear) {
    TSupplementalClassManager& m = obj.ensureSupplementalClassManager();
    auto it = m.lists_.find(cls);
    if (it == m.lists_.end())
        return *m.lists_.emplace(cls, std::make_unique<TVmSuppDataList>()).first->second;
    if (clear) {
        for (auto& a : it->second->items)
            a->SuppData->removeContained(&obj);
        it->second->items.clear();
    }
    return *it->second;
}

TVmSupplementalDataAssignment* TSupplementalClassManager::AddSuppObjAssignment(
    TVmSuppDataList& list, TVmSupplementalData* data, TVmObject& obj) {
    int i = list.FindSuppData(data);
    if (i >= 0) return list.items[i].get();
    if (!data->classification() || !data->classification()->fAllowMultipleAssignments) {
        for (auto& a : list.items)
            a->SuppData->removeContained(&obj);
        list.items.clear();
    }
    list.items.push_back(makeVm<TVmSupplementalDataAssignment>(data, &obj));
    TVmSupplementalDataAssignment* raw = list.items.back().get();
    list.sort();
    data->addContained(&obj, raw);
    return raw;
}

TVmSupplementalDataAssignment* TSupplementalClassManager::HandleAssignment(
    TVmSupplementalData* data, TVmObject& obj) {
    TVmSuppDataList& list = PrepareSuppObjList(obj, data->classification(), false);
    return AddSuppObjAssignment(list, data, obj);
}

void TSupplementalClassManager::HandleRemoval(TVmSupplementalDataAssignment* a) {
    TVmSupplementalData* data = a->SuppData;
    TVmObject* obj = a->DataObject;
    data->removeContained(obj);
    TSupplementalClassManager* m = obj->supplementalClassManager();
    if (!m) return;
    TVmSuppDataList* list = m->listFor(data->classification());
    if (!list) return;
    auto& v = list->items;
    v.erase(std::remove_if(v.begin(), v.end(), [a](const auto& p) { return p.get() == a; }),
            v.end());
}

void TSupplementalClassManager::CleanupForDestructionOfObject(TVmObject* obj) {
    for (auto& [cls, list] : lists_) {
        for (auto& a : list->items)
            a->SuppData->removeContained(obj);
        list->items.clear();
    }
}

void TSupplementalClassManager::CleanupForDestructionOfSuppData(const TVmSupplementalData* data) {
    if (!listFor(data->classification())) return;
    for (auto& [cls, list] : lists_) {
        auto& v = list->items;
        for (int i = static_cast<int>(v.size()) - 1; i >= 0; --i)
            if (v[i]->SuppData == data) v.erase(v.begin() + i);
    }
}

std::string TSupplementalClassManager::GetSuppObjsAssigned(
    const TVmSupplementalClassification* cls) const {
    TVmSuppDataList* list = listFor(cls);
    if (!list) return {};
    std::vector<std::string> names;
    for (const auto& a : list->items)
        names.push_back(a->SuppData->name());
    return textutil::joinStrings(names, ",");
}

void TSupplementalClassManager::SetorAppendSuppObjsAssigned(bool doAppend,
                                                            TVmSupplementalClassification* cls,
                                                            const std::string& how,
                                                            TVmObject& obj) {
    TVmSuppDataList& list = PrepareSuppObjList(obj, cls, !doAppend);
    for (std::string item : textutil::splitQuoted(how, ',', '"')) {
        item = textutil::trim(item);
        textutil::unquote(item, '"');
        if (textutil::trim(item).empty()) continue;
        int pos = 0;
        TVmSupplementalData* d = SupplementalDataItems().FindByNameAndClassificationName(
            cls->ClassificationName(), textutil::trim(item), pos);
        if (!d) continue;
        AddSuppObjAssignment(list, d, obj);
        if (!cls->fAllowMultipleAssignments) break;
    }
}

namespace {

// The items an object has for a classification, directly and through the
// structures that contain it, with the rules of single assignments.
struct SuppWalk {
    std::vector<std::pair<TVmSupplementalData*, const TVmObject*>>
        taken;  // item, through (null: direct)
};

SuppWalk walkSupp(const TVmSupplementalClassification* cls, const TVmObject& obj) {
    SuppWalk w;
    const bool multiple = cls->fAllowMultipleAssignments;
    if (TSupplementalClassManager* m = obj.supplementalClassManager())
        if (TVmSuppDataList* list = m->listFor(cls))
            for (const auto& a : list->items) {
                w.taken.push_back({a->SuppData, nullptr});
                if (!multiple) return w;
            }
    std::vector<VmPtr<TVmSupplementalDataAssignment>> temp;
    TVmSupplementalDataList& items = SupplementalDataItems();
    for (int i = 0; i < items.count(); ++i) {
        TVmSupplementalData* d = items.item(i);
        if (d->classification() != cls) continue;
        for (const auto& [x, a] : d->ContainedObjects)
            if (obj.classInfo().CanInheritSuppDataContainmentFrom(
                    &x->classInfo(), cls->fObjectsInheritFromStructures))
                temp.push_back(makeVm<TVmSupplementalDataAssignment>(d, x));
    }
    sortAssignments(temp);
    for (const auto& a : temp) {
        if (!obj.MeetsFilter(a->DataObject)) continue;
        bool already = std::any_of(w.taken.begin(), w.taken.end(),
                                   [&](const auto& t) { return t.first == a->SuppData; });
        if (already) continue;
        w.taken.push_back({a->SuppData, a->DataObject});
        if (!multiple) break;
    }
    return w;
}

}  // namespace

std::string TSupplementalClassManager::GetSuppObjs(const TVmSupplementalClassification* cls,
                                                   const TVmObject& obj,
                                                   const TVmSupplementalData*& notAllowMultiple) {
    notAllowMultiple = nullptr;
    SuppWalk w = walkSupp(cls, obj);
    std::string text;
    for (const auto& [d, through] : w.taken) {
        if (!text.empty()) text += ",";
        if (through) text += "<" + through->classInfo().objectName() + ">";
        text += d->name();
        notAllowMultiple = d;
    }
    return text;
}

bool TSupplementalClassManager::IsContainedBy(const TVmSupplementalData* data,
                                              const TVmObject& obj) {
    if (!data || !data->classification()) return false;
    SuppWalk w = walkSupp(data->classification(), obj);
    return std::any_of(w.taken.begin(), w.taken.end(),
                       [data](const auto& t) { return t.first == data; });
}

bool TSupplementalClassManager::IsContainedByClass(const TVmSupplementalClassification* cls,
                                                   const TVmObject& obj) {
    return cls && !walkSupp(cls, obj).taken.empty();
}

// ---------------------------------------------------------------------
// TVmSupplementalData

TVmSupplementalData::TVmSupplementalData(TVmGenericDataModel* dm, const std::string& name,
                                         TVmSupplementalClassification* classification,
                                         TVmSupplementalDataList* owner)
    : fOwner(owner),
      fclassification(classification),
      TheDataModel(dm),
      fname(textutil::trim(name)) {}

TVmSupplementalData::TVmSupplementalData(TStream& s, int version, TVmGenericDataModel* dm,
                                         TVmSupplementalDataList* owner)
    : fOwner(owner), TheDataModel(dm) {
    const bool utf8 = version >= 265;
    fdbNeedsUpdate = false;
    LoadNonConstructor(s, version);
    std::string cls = bridge::streamReadString(s, utf8);
    int pos = 0;
    fclassification = SupplementalClassifications().FindByName(cls, pos);
    fname = textutil::trim(bridge::streamReadString(s, utf8));
    if (version > 170) {
        uint8_t flags = s.ReadValue<uint8_t>();
        if (flags & 1) flatitude = s.ReadValue<double>();
        if (flags & 2) flongitude = s.ReadValue<double>();
        if (flags & 4) fdatum = bridge::streamReadString(s, utf8);
        if (version > 441 && (flags & 8)) {
            int32_t n = s.ReadValue<int32_t>();
            if (n < 0) throw EReadError("Negative signal count");
            s.RequireRemaining(static_cast<int64_t>(n) * 9, "signals");
            for (int32_t i = 0; i < n; ++i) {
                s.ReadValue<uint8_t>();
                s.ReadValue<int32_t>();
                bridge::streamReadString(s, true);
            }
        }
    }
    if (version > 390) {
        int32_t extra = s.ReadValue<int32_t>();
        if (extra < 0) throw EReadError("Negative extension length of supplemental data");
        s.RequireRemaining(extra, "supplemental data extension");
        s.Seek(extra, SeekOrigin::Current);
    }
    finishStreamLoad(s, version, dm, true);
}

TVmSupplementalData::~TVmSupplementalData() {
    for (auto& [obj, a] :
         std::vector<std::pair<TVmObject*, TVmSupplementalDataAssignment*>>(ContainedObjects))
        if (TSupplementalClassManager* m = obj->supplementalClassManager())
            m->CleanupForDestructionOfSuppData(this);
    ContainedObjects.clear();
}

void TVmSupplementalData::Store(TStream& s, int version) const {
    const bool utf8 = version >= 265;
    TVmDataObject::Store(s, version);
    bridge::streamWriteString(ClassificationName(), s, utf8);
    bridge::streamWriteString(fname, s, utf8);
    if (version > 170) {
        uint8_t flags = 0;
        if (LatitudeIsValid()) flags |= 1;
        if (LongitudeIsValid()) flags |= 2;
        if (!fdatum.empty()) flags |= 4;
        s.WriteValue<uint8_t>(flags);
        if (flags & 1) s.WriteValue<double>(flatitude);
        if (flags & 2) s.WriteValue<double>(flongitude);
        if (flags & 4) bridge::streamWriteString(fdatum, s, utf8);
    }
    if (version > 390) s.WriteValue<int32_t>(0);
    finishStreamStore(s, version);
}

std::string TVmSupplementalData::ClassificationName() const {
    return fclassification ? fclassification->ClassificationName() : std::string();
}

void TVmSupplementalData::setName(const std::string& n) {
    fname = textutil::trim(n);
}

bool TVmSupplementalData::LatitudeIsValid() const {
    return flatitude >= -90.0 && flatitude <= 90.0;
}
bool TVmSupplementalData::LongitudeIsValid() const {
    return flongitude >= -180.0 && flongitude <= 180.0;
}

std::string TVmSupplementalData::whoAmI(TIDType, int) const {
    return ClassificationName() + " " + fname;
}

void TVmSupplementalData::addContained(TVmObject* obj, TVmSupplementalDataAssignment* a) {
    for (auto& e : ContainedObjects)
        if (e.first == obj) {
            e.second = a;
            return;
        }
    ContainedObjects.push_back({obj, a});
}

void TVmSupplementalData::removeContained(const TVmObject* obj) {
    ContainedObjects.erase(std::remove_if(ContainedObjects.begin(), ContainedObjects.end(),
                                          [obj](const auto& e) { return e.first == obj; }),
                           ContainedObjects.end());
}

TVmSupplementalDataAssignment* TVmSupplementalData::containedAssignment(
    const TVmObject* obj) const {
    for (const auto& e : ContainedObjects)
        if (e.first == obj) return e.second;
    return nullptr;
}

namespace {

const ClassInfo* filterClassOf(const TVmObject* filter) {
    if (auto* c = dynamic_cast<const TCriteria*>(filter))
        return c->isFilter() ? c->filterObjectClass() : nullptr;
    return filter ? &filter->classInfo() : nullptr;
}

}  // namespace

bool TVmSupplementalData::MeetsFilter(const TVmObject* filter) const {
    const ClassInfo* fc = filterClassOf(filter);
    if (!fc || fc->inheritsFrom(&TVmSupplementalData::Class()))
        return TVmObject::MeetsFilter(filter);
    if (fc->inheritsFrom(&TVmSupplementalClassification::Class()))
        return fclassification && fclassification->MeetsFilter(filter);
    if (!fc->AllowContainmentInSupplementalData()) return false;
    const bool multiple = fclassification && fclassification->fAllowMultipleAssignments;
    const bool allow = fclassification && fclassification->fObjectsInheritFromStructures;
    for (const auto& [x, a] : ContainedObjects) {
        if (x->classInfo().inheritsFrom(fc)) {
            if (!filter || x->MeetsFilter(filter)) return true;
        } else if (fc->CanInheritSuppDataContainmentFrom(&x->classInfo(), allow)) {
            std::vector<TVmObject*> ys;
            x->SecondaryFilterClassObjects(fc, nullptr, ys);
            for (TVmObject* y : ys) {
                if (!multiple && fclassification) {
                    const TVmSupplementalData* single = nullptr;
                    TSupplementalClassManager::GetSuppObjs(fclassification, *y, single);
                    if (single && single != this) continue;
                }
                if (!filter || y->MeetsFilter(filter)) return true;
            }
        }
    }
    return false;
}

void TVmSupplementalData::SecondaryFilterClassObjects(const ClassInfo* fc, const TVmObject* filter,
                                                      std::vector<TVmObject*>& list) const {
    list.clear();
    if (!fc) return;
    if (fc->inheritsFrom(&TVmSupplementalData::Class())) {
        CheckSecondaryFilterObject(const_cast<TVmSupplementalData*>(this), filter, list);
        return;
    }
    if (fc->inheritsFrom(&TVmSupplementalClassification::Class())) {
        CheckSecondaryFilterObject(fclassification, filter, list);
        return;
    }
    if (!fc->AllowContainmentInSupplementalData()) return;
    const bool multiple = fclassification && fclassification->fAllowMultipleAssignments;
    const bool allow = fclassification && fclassification->fObjectsInheritFromStructures;
    std::set<const TVmObject*> listed;
    for (const auto& [x, a] : ContainedObjects) {
        if (x->classInfo().inheritsFrom(fc)) {
            if (listed.count(x)) continue;
            std::size_t before = list.size();
            CheckSecondaryFilterObject(x, filter, list);
            if (list.size() > before) listed.insert(x);
        } else if (fc->CanInheritSuppDataContainmentFrom(&x->classInfo(), allow)) {
            std::vector<TVmObject*> ys;
            x->SecondaryFilterClassObjects(fc, filter, ys);
            for (TVmObject* y : ys) {
                if (listed.count(y)) continue;
                if (!multiple && fclassification) {
                    const TVmSupplementalData* single = nullptr;
                    TSupplementalClassManager::GetSuppObjs(fclassification, *y, single);
                    if (single && single != this) continue;
                }
                list.push_back(y);
                listed.insert(y);
            }
        }
    }
}

void TVmSupplementalData::StoreContainedObjects(TStream& s, int version) const {
    s.WriteValue<int32_t>(static_cast<int32_t>(ContainedObjects.size()));
    for (const auto& [x, a] : ContainedObjects)
        bridge::streamWriteString(x->WhoAmI(true), s, version >= 265);
}

void TVmSupplementalData::LoadContainedObjects(TStream& s, int version, bool appendCase) {
    int32_t n = s.ReadValue<int32_t>();
    if (n < 0) throw EReadError("Negative contained-object count");
    s.RequireRemaining(static_cast<int64_t>(n) * (version >= 265 ? 4 : 2), "contained objects");
    std::set<const TVmObject*> cleared;
    for (int32_t i = 0; i < n; ++i) {
        std::string who = bridge::streamReadString(s, version >= 265);
        TVmObject* obj = TheDataModel ? TheDataModel->FindObjectFromWhoAmI(who) : nullptr;
        if (!obj || !fclassification) continue;
        // Cleared once per object and classification, so that a saved case
        // reads back unchanged.
        bool clear = !appendCase && cleared.insert(obj).second &&
                     !(obj->supplementalClassManager() &&
                       obj->supplementalClassManager()->listFor(fclassification) &&
                       fclassification->fAllowMultipleAssignments);
        TVmSuppDataList& list =
            TSupplementalClassManager::PrepareSuppObjList(*obj, fclassification, clear);
        TSupplementalClassManager::AddSuppObjAssignment(list, this, *obj);
    }
}

// ---------------------------------------------------------------------
// Lists

TVmSupplementalClassification* TVmSupplementalClassificationList::item(int i) const {
    return i >= 0 && i < count() ? items_[i].get() : nullptr;
}

int TVmSupplementalClassificationList::indexOf(const TVmSupplementalClassification* c) const {
    for (int i = 0; i < count(); ++i)
        if (items_[i].get() == c) return i;
    return -1;
}

TVmSupplementalClassification* TVmSupplementalClassificationList::FindByName(
    const std::string& name, int& insertPosition) const {
    int i = findSorted(
        count(), [this](int k) { return items_[k]->ClassificationName(); }, name, insertPosition);
    return i < 0 ? nullptr : items_[i].get();
}

TVmSupplementalClassification* TVmSupplementalClassificationList::FindByVariableName(
    const std::string& name, int& insertPosition) const {
    insertPosition = -1;
    auto it = byVariableName_.find(textutil::upperTrim(name));
    if (it == byVariableName_.end()) return nullptr;
    FindByName(it->second->ClassificationName(), insertPosition);
    insertPosition = indexOf(it->second);
    return it->second;
}

TVmSupplementalClassification* TVmSupplementalClassificationList::FindByNameOrInsert(
    const std::string& name, TVmGenericDataModel* dm) {
    int pos = 0;
    if (TVmSupplementalClassification* c = FindByName(name, pos)) return c;
    return InsertSupplementalClassification(name, pos, dm);
}

void TVmSupplementalClassificationList::indexName(TVmSupplementalClassification* c) {
    byVariableName_[textutil::upper(c->ClassificationObjectName())] = c;
}

void TVmSupplementalClassificationList::unindexName(TVmSupplementalClassification* c) {
    byVariableName_.erase(textutil::upper(c->ClassificationObjectName()));
}

TVmSupplementalClassification* TVmSupplementalClassificationList::InsertSupplementalClassification(
    const std::string& name, int insertPosition, TVmGenericDataModel* dm) {
    if (textutil::trim(name).empty()) return nullptr;
    insertLoaded(makeVm<TVmSupplementalClassification>(name, dm), insertPosition);
    return items_[std::clamp(insertPosition, 0, count() - 1)].get();
}

void TVmSupplementalClassificationList::insertLoaded(VmPtr<TVmSupplementalClassification> c,
                                                     int pos) {
    pos = std::clamp(pos, 0, count());
    TVmSupplementalClassification* raw = c.get();
    items_.insert(items_.begin() + pos, std::move(c));
    indexName(raw);
}

bool TVmSupplementalClassificationList::remove(TVmSupplementalClassification* c) {
    int i = indexOf(c);
    if (i < 0) return false;
    VmPtr<TVmSupplementalClassification> held = std::move(items_[i]);
    items_.erase(items_.begin() + i);
    unindexName(held.get());
    held.reset();
    return true;
}

void TVmSupplementalClassificationList::RemoveByName(const std::string& name) {
    int pos = 0;
    if (TVmSupplementalClassification* c = FindByName(name, pos)) remove(c);
}

void TVmSupplementalClassificationList::Clear() {
    while (count())
        remove(items_.back().get());
}

void TVmSupplementalClassificationList::sort() {
    std::stable_sort(items_.begin(), items_.end(), [](const auto& a, const auto& b) {
        return compareSupplementalKeys(a->ClassificationName(), b->ClassificationName()) < 0;
    });
}

TVmSupplementalData* TVmSupplementalDataList::item(int i) const {
    return i >= 0 && i < count() ? items_[i].get() : nullptr;
}

TVmSupplementalData* TVmSupplementalDataList::FindByNameAndClassificationName(
    const std::string& classification, const std::string& name, int& insertPosition) const {
    int i = findSorted(
        count(),
        [this](int k) { return dataKey(items_[k]->ClassificationName(), items_[k]->name()); },
        dataKey(textutil::trim(classification), textutil::trim(name)), insertPosition);
    return i < 0 ? nullptr : items_[i].get();
}

TVmSupplementalData* TVmSupplementalDataList::FindByNameAndClassificationNameOrInsert(
    const std::string& classification, const std::string& name, TVmGenericDataModel* dm) {
    int pos = 0;
    if (TVmSupplementalData* d = FindByNameAndClassificationName(classification, name, pos))
        return d;
    return InsertSupplementalData(classification, name, pos, dm);
}

TVmSupplementalData* TVmSupplementalDataList::InsertSupplementalData(
    const std::string& classification, const std::string& name, int insertPosition,
    TVmGenericDataModel* dm) {
    if (!dm || textutil::trim(classification).empty() || textutil::trim(name).empty()) return nullptr;
    TVmSupplementalClassification* c =
        SupplementalClassifications().FindByNameOrInsert(classification, dm);
    if (!c) return nullptr;
    insertLoaded(makeVm<TVmSupplementalData>(dm, name, c, this), insertPosition);
    return items_[std::clamp(insertPosition, 0, count() - 1)].get();
}

void TVmSupplementalDataList::insertLoaded(VmPtr<TVmSupplementalData> d, int pos) {
    pos = std::clamp(pos, 0, count());
    d->fOwner = this;
    items_.insert(items_.begin() + pos, std::move(d));
}

std::vector<TVmSupplementalData*>
TVmSupplementalDataList::GetListOfSupplementalDataByClassificationName(
    const std::string& classification) const {
    std::vector<TVmSupplementalData*> v;
    std::string key = textutil::upperTrim(classification);
    for (const auto& d : items_)
        if (textutil::upperTrim(d->ClassificationName()) == key) v.push_back(d.get());
    return v;
}

void TVmSupplementalDataList::RemoveClassificationsFromSupplementalData(
    const TVmSupplementalClassification* c) {
    for (int i = count() - 1; i >= 0; --i)
        if (items_[i]->classification() == c) remove(items_[i].get());
}

bool TVmSupplementalDataList::remove(TVmSupplementalData* d) {
    for (int i = 0; i < count(); ++i) {
        if (items_[i].get() != d) continue;
        VmPtr<TVmSupplementalData> held = std::move(items_[i]);
        items_.erase(items_.begin() + i);
        held.reset();
        return true;
    }
    return false;
}

void TVmSupplementalDataList::Clear() {
    while (count())
        remove(items_.back().get());
}

void TVmSupplementalDataList::sort() {
    std::stable_sort(items_.begin(), items_.end(), [](const auto& a, const auto& b) {
        return compareSupplementalKeys(dataKey(a->ClassificationName(), a->name()),
                                       dataKey(b->ClassificationName(), b->name())) < 0;
    });
}

void TVmSupplementalDataList::StoreContainedObjects(TStream& s, int version) const {
    for (const auto& d : items_)
        d->StoreContainedObjects(s, version);
}

void TVmSupplementalDataList::LoadContainedObjects(
    TStream& s, int version, bool appendCase,
    const std::vector<TVmSupplementalData*>* forThisCase) {
    if (appendCase || forThisCase) {
        if (!forThisCase) return;
        for (TVmSupplementalData* d : *forThisCase)
            d->LoadContainedObjects(s, version, appendCase);
        return;
    }
    for (const auto& d : items_)
        d->LoadContainedObjects(s, version, appendCase);
}

TVmSupplementalClassificationList& SupplementalClassifications() {
    static TVmSupplementalClassificationList list;
    return list;
}

TVmSupplementalDataList& SupplementalDataItems() {
    static TVmSupplementalDataList list;
    return list;
}

}  // namespace kx
