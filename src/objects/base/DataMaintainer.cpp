#include "objects/base/DataMaintainer.hpp"

#include <algorithm>

#include "platform/Exception.hpp"
#include "core/io/Stream.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/BaseCase.hpp"
#include "objects/base/CoreBridge.hpp"
#include "objects/base/Criteria.hpp"
#include "objects/base/DataModel.hpp"
#include "objects/base/FieldTable.hpp"
#include "objects/base/GlobalFields.hpp"
#include "objects/base/ObjectSwitches.hpp"
#include "objects/base/RegisterObjectBase.hpp"
#include "objects/base/Registry.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TDataMaintainerRoot, TVmDataObject)
KX_VM_CLASS_DEFINE(TDataMaintainer, TDataMaintainerRoot)

const std::array<const char*, TDataMaintainer::kPropertyCount>& TDataMaintainer::propertyNames() {
    static const std::array<const char*, kPropertyCount> names = {"Contact", "Phone", "Email",
                                                                  "Company", "Location"};
    return names;
}

TDataMaintainer::TDataMaintainer(const std::string& name, TDataMaintainerList* list,
                                 TVmGenericDataModel* dm)
    : MyDataModel(dm), fName(name) {
    if (list) {
        if (list->FindDataMaintainer(name))
            throw Exception("Duplicate data maintainer name " + name);
        MyDataMaintainerList = list;
    }
}

TDataMaintainer::TDataMaintainer(TStream& s, int version, TVmGenericDataModel* dm)
    : MyDataModel(dm) {
    fdbNeedsUpdate = false;
    LoadNonConstructor(s, version);
    fName = bridge::streamReadString(s, true);
    int32_t count = s.ReadValue<int32_t>();
    if (count < 0) throw EReadError("Negative property count of a data maintainer");
    s.RequireRemaining(static_cast<int64_t>(count) * 4, "data maintainer properties");
    for (int32_t i = 0; i < count; ++i) {
        std::string v = bridge::streamReadString(s, true);
        if (i < kPropertyCount) fStringProperties[i] = v;
    }
    int32_t extra = s.ReadValue<int32_t>();
    if (extra < 0) throw EReadError("Negative extra byte count of a data maintainer");
    s.RequireRemaining(extra, "data maintainer extension");
    if (extra >= 1) {
        fDMDisplayFilter = s.ReadValue<uint8_t>() != 0;
        --extra;
    }
    if (extra > 0) s.Seek(extra, SeekOrigin::Current);
}

TDataMaintainer::~TDataMaintainer() {
    if (auto* copy = dynamic_cast<TBCDataMaintainer*>(BCase)) copy->presentGone(this);
    for (TVmObject* obj : std::vector<TVmObject*>(maintained_.begin(), maintained_.end()))
        obj->DereferenceDataMaintainer();
    maintained_.clear();
}

TDataMaintainerRoot* TDataMaintainer::ParentDataMaintainer() const {
    return CircularReferenceFound ? nullptr : directDataMaintainer();
}

std::string TDataMaintainer::ParentDataMaintainerName() const {
    TDataMaintainerRoot* p = ParentDataMaintainer();
    return p ? p->Name() : std::string();
}

void TDataMaintainer::Store(TStream& s, int version) const {
    TVmDataObject::Store(s, version);
    bridge::streamWriteString(fName, s, true);
    s.WriteValue<int32_t>(kPropertyCount);
    for (const std::string& p : fStringProperties)
        bridge::streamWriteString(p, s, true);
    s.WriteValue<int32_t>(1);
    s.WriteValue<uint8_t>(fDMDisplayFilter ? 1 : 0);
}

void TDataMaintainer::AssignProperties(const TDataMaintainer& source) {
    fDMDisplayFilter = source.fDMDisplayFilter;
    fStringProperties = source.fStringProperties;
}

void TDataMaintainer::LoadMaintainedObjects(TStream& s, int version, bool) {
    int32_t count = s.ReadValue<int32_t>();
    if (count < 0) throw EReadError("Negative maintained-object count");
    s.RequireRemaining(static_cast<int64_t>(count) * 4, "maintained objects");
    for (int32_t i = 0; i < count; ++i) {
        std::string who = bridge::streamReadString(s, true);
        if (!MyDataModel) continue;
        if (TVmObject* obj = MyDataModel->FindObjectFromWhoAmI(who))
            obj->SetDataMaintainerString(fName);
    }
    (void)version;
}

void TDataMaintainer::StoreMaintainedObjects(TStream& s, int) const {
    std::vector<std::string> ids;
    for (TVmObject* obj : maintained_)
        ids.push_back(obj->WhoAmI(true));
    s.WriteValue<int32_t>(static_cast<int32_t>(ids.size()));
    for (const std::string& id : ids)
        bridge::streamWriteString(id, s, true);
}

namespace {

const ClassInfo* filterClassOf(const TVmObject* filter) {
    if (auto* c = dynamic_cast<const TCriteria*>(filter))
        return c->isFilter() ? c->filterObjectClass() : nullptr;
    return filter ? &filter->classInfo() : nullptr;
}

}  // namespace

TFieldEnabled TDataMaintainer::GetFieldEnabled(TOutputType ot, uint16_t field, int32_t loc,
                                               std::string& explanation) const {
    if (CircularReferenceFound) {
        explanation = "Circular Reference Found";
        return field == 4449 || field == 4453 ? 0 : -1;
    }
    return TVmObject::GetFieldEnabled(ot, field, loc, explanation);
}

bool TDataMaintainer::meetsThroughMaintained(const ClassInfo* cls, const TVmObject* filter) const {
    for (TVmObject* obj : maintained_) {
        if (obj->classInfo().inheritsFrom(cls) && (!filter || obj->MeetsFilter(filter)))
            return true;
        if (auto* child = dynamic_cast<TDataMaintainer*>(obj))
            if (!child->CircularReferenceFound && child->meetsThroughMaintained(cls, filter))
                return true;
    }
    return false;
}

bool TDataMaintainer::MeetsFilter(const TVmObject* filter) const {
    if (CircularReferenceFound) return false;
    const ClassInfo* cls = filterClassOf(filter);
    if (!cls || cls->inheritsFrom(&TDataMaintainer::Class())) return TVmObject::MeetsFilter(filter);
    if (cls->DataMaintainerSupport() != TDataMaintainerSupport::dmsupYes) return false;
    return meetsThroughMaintained(cls, filter);
}

void TDataMaintainer::collectSecondary(const ClassInfo* filterClass, const TVmObject* filter,
                                       std::vector<TVmObject*>& list,
                                       std::set<const TVmObject*>& taken) const {
    if (CircularReferenceFound) return;
    for (TVmObject* obj : maintained_) {
        if (obj->classInfo().inheritsFrom(filterClass) && !taken.count(obj)) {
            std::size_t before = list.size();
            CheckSecondaryFilterObject(obj, filter, list);
            if (list.size() > before) taken.insert(obj);
        }
        if (auto* child = dynamic_cast<TDataMaintainer*>(obj))
            child->collectSecondary(filterClass, filter, list, taken);
    }
}

void TDataMaintainer::SecondaryFilterClassObjects(const ClassInfo* filterClass,
                                                  const TVmObject* filter,
                                                  std::vector<TVmObject*>& list) const {
    list.clear();
    if (CircularReferenceFound || !filterClass) return;
    if (filterClass->inheritsFrom(&TDataMaintainer::Class())) {
        CheckSecondaryFilterObject(const_cast<TDataMaintainer*>(this), filter, list);
        return;
    }
    if (filterClass->DataMaintainerSupport() != TDataMaintainerSupport::dmsupYes) return;
    std::set<const TVmObject*> taken;
    collectSecondary(filterClass, filter, list, taken);
}

// ---------------------------------------------------------------------
// TDataMaintainerList

TDataMaintainerList::~TDataMaintainerList() {
    Clear();
}

TDataMaintainer* TDataMaintainerList::FindDataMaintainer(const std::string& name) const {
    auto it = items_.find(textutil::upper(name));
    return it == items_.end() ? nullptr : it->second.get();
}

TDataMaintainer* TDataMaintainerList::CreateDataMaintainer(const std::string& name,
                                                           TVmGenericDataModel* dm) {
    auto m = std::make_unique<TDataMaintainer>(name, this, dm);
    TDataMaintainer* raw = m.get();
    AddDataMaintainer(std::move(m));
    return raw;
}

void TDataMaintainerList::AddDataMaintainer(std::unique_ptr<TDataMaintainer> dm) {
    std::string key = textutil::upper(dm->fName);
    if (items_.count(key)) throw Exception("Duplicate data maintainer name " + dm->fName);
    dm->MyDataMaintainerList = this;
    items_.emplace(key, std::move(dm));
}

void TDataMaintainerList::ChangeDataMaintainerName(TDataMaintainer* dm,
                                                   const std::string& newName) {
    auto it = items_.find(textutil::upper(dm->fName));
    if (it == items_.end() || it->second.get() != dm) return;
    std::unique_ptr<TDataMaintainer> held = std::move(it->second);
    items_.erase(it);
    held->fName = newName;
    items_.emplace(textutil::upper(newName), std::move(held));
}

bool TDataMaintainerList::RemoveDataMaintainer(TDataMaintainer* dm) {
    auto it = items_.find(textutil::upper(dm->fName));
    if (it == items_.end() || it->second.get() != dm) return false;
    std::unique_ptr<TDataMaintainer> held = std::move(it->second);
    items_.erase(it);
    held->BeforeDestruction();
    held.reset();
    return true;
}

void TDataMaintainerList::Clear() {
    while (!items_.empty())
        RemoveDataMaintainer(items_.begin()->second.get());
}

std::vector<TDataMaintainer*> TDataMaintainerList::items() const {
    std::vector<TDataMaintainer*> v;
    for (const auto& [k, m] : items_)
        v.push_back(m.get());
    return v;
}

void TDataMaintainerList::RestartCircularReferenceCheck() {
    fPreventCircularReferenceCheck = false;
    PerformCircularReferenceCheck();
}

void TDataMaintainerList::PerformCircularReferenceCheck() {
    if (fPreventCircularReferenceCheck || items_.empty()) return;
    std::vector<TDataMaintainer*> all = items();
    for (TDataMaintainer* m : all)
        m->CircularReferenceFound = false;
    std::vector<TDataMaintainer*> noted;
    for (TDataMaintainer* m : all) {
        std::set<const TVmObject*> visited;
        const TVmObject* cur = m;
        while (cur) {
            if (visited.count(cur)) {
                noted.push_back(m);
                break;
            }
            visited.insert(cur);
            cur = cur->directDataMaintainer();
        }
    }
    for (TDataMaintainer* m : noted)
        m->CircularReferenceFound = true;
}

void TDataMaintainerList::Store(TStream& s, int version) const {
    std::vector<TDataMaintainer*> all = items();
    s.WriteValue<int32_t>(static_cast<int32_t>(all.size()));
    for (TDataMaintainer* m : all)
        m->Store(s, version);
    for (TDataMaintainer* m : all)
        m->StoreMaintainedObjects(s, version);
}

void TDataMaintainerList::Load(TStream& s, int version, TVmGenericDataModel* dm, bool appendCase) {
    int32_t count = s.ReadValue<int32_t>();
    if (count < 0) throw EReadError("Negative data maintainer count");
    s.RequireRemaining(count, "data maintainers");
    std::vector<TDataMaintainer*> kept;
    for (int32_t i = 0; i < count; ++i) {
        auto read = std::make_unique<TDataMaintainer>(s, version, dm);
        if (TDataMaintainer* existing = FindDataMaintainer(read->fName)) {
            existing->AssignProperties(*read);
            kept.push_back(existing);
        } else {
            TDataMaintainer* raw = read.get();
            AddDataMaintainer(std::move(read));
            kept.push_back(raw);
        }
    }
    for (TDataMaintainer* m : kept)
        m->LoadMaintainedObjects(s, version, appendCase);
}

std::vector<TDataMaintainer*> TDataMaintainerList::PopulateSortedList(
    TAuxDataFilterMethod how, const TVmObject* filter) const {
    std::vector<TDataMaintainer*> v;
    for (TDataMaintainer* m : items())
        if (TVmGenericDataModel::MeetsAuxFilter(m, how, filter)) v.push_back(m);
    std::stable_sort(v.begin(), v.end(), [](const TDataMaintainer* a, const TDataMaintainer* b) {
        return textutil::upperTrim(a->fName) < textutil::upperTrim(b->fName);
    });
    return v;
}

std::vector<std::string> TDataMaintainerList::PopulateStringList() const {
    std::vector<std::string> names;
    for (TDataMaintainer* m : items())
        names.push_back(m->fName);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return textutil::compareNoCase(a, b) < 0;
    });
    return names;
}

TDataMaintainer* TDataMaintainerList::nextChoice(const TDataMaintainerRoot* present) const {
    std::vector<TDataMaintainer*> all =
        PopulateSortedList(TAuxDataFilterMethod::auxdatafilterNONE, nullptr);
    if (all.empty()) return nullptr;
    auto it = std::find(all.begin(), all.end(), present);
    if (it == all.end() || ++it == all.end()) return all.front();
    return *it;
}

TDataMaintainerList& DataMaintainers() {
    static TDataMaintainerList list;
    return list;
}

// ---------------------------------------------------------------------
// Registration

namespace {

TDataMaintainer& asDM(TVmObject& o) {
    return static_cast<TDataMaintainer&>(o);
}

// Parent assignment with the cycle check: undone when it closes a cycle.
bool putParent(TVmObject& o, uint16_t field, int32_t loc, const std::string& text) {
    TDataMaintainer& dm = asDM(o);
    TDataMaintainerRoot* previous = dm.directDataMaintainer();
    std::string msg;
    if (auto* f = ClassInfo::inheritedAspect(TDataMaintainer::Class(), field, &FieldDecl::put))
        (*f)(o, loc, text, msg);
    TDataMaintainerList& list = DataMaintainers();
    list.PerformCircularReferenceCheck();
    if (!list.fPreventCircularReferenceCheck && dm.CircularReferenceFound) {
        dm.SetDataMaintainer(previous);
        list.PerformCircularReferenceCheck();
        return false;
    }
    return true;
}

// A new name: refused (with a message, the write still handled) when
// another maintainer of the list holds it.
bool putName(TDataMaintainer& dm, int32_t, const std::string& text, std::string& msg) {
    std::string t = textutil::trim(text);
    if (textutil::sameText(t, textutil::trim(dm.fName))) {
        if (t != dm.fName && dm.MyDataMaintainerList)
            dm.MyDataMaintainerList->ChangeDataMaintainerName(&dm, t);
        else if (t != dm.fName)
            dm.fName = t;
        return true;
    }
    TDataMaintainerList* list =
        dm.MyDataMaintainerList ? dm.MyDataMaintainerList : &DataMaintainers();
    if (TDataMaintainer* other = list->FindDataMaintainer(t); other && other != &dm) {
        msg = "Duplicate Data Maintainer Names.  Edit ignored";
        return true;
    }
    if (dm.MyDataMaintainerList)
        dm.MyDataMaintainerList->ChangeDataMaintainerName(&dm, t);
    else
        dm.fName = t;
    return true;
}

// The display filter is overridden by a parent set to YES and has no
// effect while filtering by maintainers is off.
TFieldEnabled filterEnabled(const TDataMaintainer& dm, TOutputType, int32_t, std::string& e) {
    const TDataMaintainerRoot* p = dm.ParentDataMaintainer();
    int guard = 0;
    while (p && guard++ < 100000) {
        if (p->displayFilter()) {
            e = "A parent DataMaintainer (" + p->Name() + ") is set to YES which overrides this";
            return -1;
        }
        p = p->ParentDataMaintainer();
    }
    if (!objectSwitches().UseDataMaintainerFiltering) {
        e = "Global option to filter using DataMaintainers is set to NO";
        return 2;
    }
    return 1;
}

}  // namespace

void registerDataMaintainers(Registry& r) {
    ClassInfo& root = TDataMaintainerRoot::Class();
    ClassInfo& c = TDataMaintainer::Class();
    if (c.sealed()) return;
    r.addClass(root);
    r.addClass(c);
    root.seal();
    modelDestructionListeners().push_back([](TVmGenericDataModel& model) {
        for (TDataMaintainer* m : DataMaintainers().items())
            if (m->MyDataModel == &model) m->MyDataModel = nullptr;
    });
    using TT = TSGFieldTypeType;
    declareGlobalField(4170, "String", "GenericString", TT::SGFieldTypeString);
    declareGlobalField(51, "BGDisplayFilter", "", TT::SGFieldTypeString);
    declareGlobalField(4699, "AllowEdit", "", TT::SGFieldTypeString);

    ClassHooks& h = c.hooks();
    h.objectName = [](const ClassInfo&) { return std::string("DataMaintainer"); };
    h.objectNamePretty = [](const ClassInfo&) { return std::string("Data Maintainer"); };
    h.objectPathPretty = [](const ClassInfo&, TVmGenericDataModel*) {
        return std::string("Case Information");
    };
    h.dataMaintainerSupport = [](const ClassInfo&) { return TDataMaintainerSupport::dmsupYes; };
    h.canBeDataMaintainerDisplayFiltered = [](const ClassInfo&) { return false; };
    h.getKeyFields = [](const ClassInfo&) {
        KeyFieldSet k;
        k.add(4170, 0);
        return k;
    };
    h.alwaysUseRegisteredVariableNames = [](const ClassInfo&, uint16_t, int32_t) { return true; };
    h.addFileFormatFields = [](const ClassInfo&, TSGFieldList& list) {
        for (int32_t loc = 0; loc <= 5; ++loc)
            list.addfield(4170, loc);
    };
    h.secondaryFilterClasses = [](const ClassInfo&, std::vector<const ClassInfo*>& which) {
        std::vector<const ClassInfo*> all;
        caseModelClass().GetListOfSupportedObjectClasses(all);
        for (const ClassInfo* k : all)
            if (k->DataMaintainerSupport() == TDataMaintainerSupport::dmsupYes) which.push_back(k);
    };

    FieldTable<TDataMaintainer> t(c);
    t.globalRows(false);
    // 4170: the name, then the string properties; other locations read
    // empty, take writes unchanged and have no captions.
    t.text(
         4170, 0, "Name", [](const TDataMaintainer& dm, int32_t) { return dm.fName; }, &putName)
        .fixedCaption("Name")
        .blanks();
    for (int i = 0; i < TDataMaintainer::kPropertyCount; ++i) {
        const char* name = TDataMaintainer::propertyNames()[static_cast<std::size_t>(i)];
        t.text(
             4170, i + 1, name,
             [](const TDataMaintainer& dm, int32_t loc) {
                 return dm.fStringProperties[static_cast<std::size_t>(loc - 1)];
             },
             [](TDataMaintainer& dm, int32_t loc, const std::string& text, std::string&) {
                 dm.fStringProperties[static_cast<std::size_t>(loc - 1)] = textutil::trim(text);
                 return true;
             })
            .storage(TBCFieldStorage::bcfsCustom)
            .fixedCaption(name);
    }
    t.blankOtherLocations(4170);
    // The flags read alike at every location.
    t.yesNo<&TDataMaintainer::fDMDisplayFilter>(51, 0, "Filter")
        .textOnly()
        .everyLocation()
        .level(kLevelAlways)
        .fixedCaption("Filter")
        .description(
            "Set this value to YES to signify that elements that are maintained by this "
            "should be shown in case information displays")
        .enabled(&filterEnabled);
    t.yesNo<&TDataMaintainer::fAllowEdit>(4699, 0, "AllowEdit")
        .textOnly()
        .everyLocation()
        .level(kLevelAlways)
        .fixedCaption("Allow Edit")
        .description(
            "Set this value to NO to prevent editing fields of objects that are "
            "maintained by this DataMaintainer. This impacts only case information "
            "displays and reading from an AUX file.");
    // Assigning a parent maintainer is the root's assignment with the cycle
    // check; every other aspect stays the root's.
    for (uint16_t f : {uint16_t(4449), uint16_t(4453)}) {
        FieldDecl& x =
            t.custom(f, 0, nullptr, FieldRowKind::Text).everyLocation().inheritRest().irregular();
        x.put = [f](TVmObject& o, int32_t loc, const std::string& text, std::string&) {
            return putParent(o, f, loc, text);
        };
        x.toggleToNext = [f](TVmObject& o, int32_t loc) {
            if (DataMaintainers().Count() == 0) return;
            if (TDataMaintainer* next = DataMaintainers().nextChoice(o.directDataMaintainer()))
                putParent(o, f, loc, next->Name());
        };
    }
    for (uint16_t f : {436, 865, 867, 1436, 3074, 3808})
        t.hide(f);
    t.install();
    c.seal();
}

// ---------------------------------------------------------------------
// The base-case copy

KX_VM_CLASS_DEFINE(TBCDataMaintainer, TBCVmObject)

TBCDataMaintainer::TBCDataMaintainer(TDataMaintainer& maintainer)
    : fName(maintainer.fName),
      fStringProperties(maintainer.fStringProperties.begin(), maintainer.fStringProperties.end()),
      fPointerToPresentDataMaintainer(&maintainer) {
    maintainer.BCase = this;
    UpdateCustom(maintainer, maintainer.MyDataModel);
}

TBCDataMaintainer::~TBCDataMaintainer() {
    if (fPointerToPresentDataMaintainer && fPointerToPresentDataMaintainer->BCase == this)
        fPointerToPresentDataMaintainer->BCase = nullptr;
}

void TBCDataMaintainer::presentGone(const TDataMaintainer* maintainer) {
    if (fPointerToPresentDataMaintainer == maintainer) fPointerToPresentDataMaintainer = nullptr;
}

std::string TBCDataMaintainer::LinkValidString() const {
    if (LinkValid == 0) return "Valid";
    if (LinkValid == 1) return "No Data Maintainer";
    return {};
}

}  // namespace kx
