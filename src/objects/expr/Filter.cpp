#include "objects/expr/Filter.hpp"

#include <algorithm>
#include <functional>
#include <set>

#include "core/captions/Captions.hpp"
#include "core/captions/FieldList.hpp"
#include "core/captions/MessageBoxes.hpp"
#include "core/captions/MessageLog.hpp"
#include "core/io/Stream.hpp"
#include "core/io/StreamEncoding.hpp"
#include "core/text/StringClass.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/AuxLineReader.hpp"
#include "objects/expr/BGCalculatedFields.hpp"
#include "objects/model/CaseDataModel.hpp"
#include "objects/base/DataModel.hpp"
#include "objects/base/ExternalLists.hpp"
#include "objects/base/FieldTable.hpp"
#include "objects/expr/LookupTable.hpp"
#include "objects/model/ModelCaches.hpp"
#include "objects/expr/ModelExpression.hpp"
#include "objects/base/Registry.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TFilter, TCriteria)

TFilter::TFilter(const ClassInfo* objectType, const std::string& name, TFilterType logic)
    : name_(textutil::trim(name)), objectType_(objectType) {
    common_.setFilterType(logic);
}

namespace {
std::vector<TFilterOrConditionRecord*>& liveRecords() {
    // Never destroyed: filters of the global list, which is destroyed at
    // exit in an order of its own, still deregister through it.
    static auto* v = new std::vector<TFilterOrConditionRecord*>();
    return *v;
}
}  // namespace

TFilter::~TFilter() {
    FreeConditions();
    for (TFilterOrConditionRecord* r : liveRecords())
        r->NotifyOfFree(this);
    // Conditions elsewhere that link to this filter lose the link.
    for (TCondition* c : liveConditions())
        c->FilterFreed(this);
}

void TFilter::SetName_BECAREFULWITHTHIS(const std::string& name) {
    name_ = textutil::trim(name);
}

TCondition* TFilter::GetFilterCondition(int index) const {
    return conditions_.at(static_cast<std::size_t>(index)).get();
}

void TFilter::AddCondition(TCondition* item) {
    if (!item) return;
    for (auto& c : conditions_)
        if (c.get() == item) return;
    auto pos = std::upper_bound(
        conditions_.begin(), conditions_.end(), item->MyConditionNumber(),
        [](int32_t n, const VmPtr<TCondition>& c) { return n < c->MyConditionNumber(); });
    conditions_.insert(pos, VmPtr<TCondition>(item));
    item->fMyFilter = this;
}

void TFilter::RemoveCondition(TCondition* item) {
    for (auto it = conditions_.begin(); it != conditions_.end(); ++it)
        if (it->get() == item) {
            conditions_.erase(it);
            return;
        }
}

void TFilter::FreeConditions() {
    while (!conditions_.empty())
        conditions_.pop_back();
}

TCondition* TFilter::FindConditionByNumber(int32_t n) const {
    for (auto& c : conditions_)
        if (c->MyConditionNumber() == n) return c.get();
    return nullptr;
}

TCondition* TFilter::FindConditionBySGFieldType(uint16_t field, int32_t loc) const {
    for (auto& c : conditions_)
        if (c->common().condsgFieldType == field && c->common().condBusLoc == loc) return c.get();
    return nullptr;
}

void TFilter::Assign(const TFilter& s) {
    if (&s == this) return;
    name_ = s.name_;
    objectType_ = s.objectType_;
    common_.setFilterType(s.FilterType());
    common_.setLogicNumTrue(s.LogicNumTrue());
    PreFilter = s.PreFilter;
    common_.setEnabledFilter(s.EnabledFilter());
    FreeConditions();
    for (int i = 0; i < s.Count(); ++i) {
        TCondition* c = TCondition::CreateBlankOfClass(ConditionClassToCreate, this, i + 1);
        c->Assign(*s.GetFilterCondition(i));
    }
}

bool TFilter::SameAsOther(const TFilter& o, bool checkPreFilter) const {
    if (name_ != o.name_ || objectType_ != o.objectType_ || FilterType() != o.FilterType() ||
        LogicNumTrue() != o.LogicNumTrue() || Count() != o.Count())
        return false;
    if (checkPreFilter && PreFilter != o.PreFilter) return false;
    for (int i = 0; i < Count(); ++i)
        if (!GetFilterCondition(i)->SameAsOther(*o.GetFilterCondition(i))) return false;
    return true;
}

void TFilter::SetFilterToDefaults() {
    common_.setFilterType(TFilterType::filtAnd);
    common_.setCircularReferenceFound(false);
    DescribeCircularReferenceProblem.clear();
    FreeConditions();
}

bool TFilter::MeetsCriteria(const TVmObject& obj) const {
    TVmObjectFilterView view(obj);
    return common_.MeetsCriteria(view, const_cast<TFilter&>(*this));
}

bool TFilter::IGetConditionMeetsCriteria(int index, const IFilterableObjectInterface& o, bool check,
                                         bool& isValid) {
    isValid = false;
    TCondition* c = GetFilterCondition(index);
    if (check && !c->ConditionCanBeEvaluatedForMeetsCriteria()) return false;
    isValid = true;
    auto* view = dynamic_cast<const TVmObjectFilterView*>(&o);
    if (!view) return c->common().MeetsCriteria(o, *c);
    return c->MeetsCriteria(view->object());
}

std::string TFilter::GetName(const ClassInfo* cls) const {
    if (cls == objectType_) return name_;
    if (!cls || !objectType_) return {};
    std::vector<const ClassInfo*> sec;
    cls->SecondaryFilterClasses(sec);
    if (std::find(sec.begin(), sec.end(), objectType_) != sec.end())
        return "<" + objectType_->objectName() + ">" + name_;
    return {};
}

std::string TFilter::whoAmIText() const {
    return "<" + (objectType_ ? objectType_->objectName() : std::string()) + "> " + name_;
}

std::string TFilter::GetNameOrDeviceWhoAmI(const TVmObject* filter, const ClassInfo* cls,
                                           TAuxDataKeyTypes keyStatus) {
    if (!filter) return {};
    if (auto* f = dynamic_cast<const TFilter*>(filter)) return f->GetName(cls);
    std::string s;
    if (keyStatus == TAuxDataKeyTypes::adktSecondary)
        s = filter->WhoAmISimpleStringSecondary();
    else if (keyStatus == TAuxDataKeyTypes::adktLabel) {
        s = filter->WhoAmIByLabel();
        if (s.empty()) s = filter->WhoAmISimpleString();
    } else
        s = filter->WhoAmISimpleString();
    return "<DEVICE>" + s;
}

bool TFilter::GetDeviceWhoAmIFromString(const std::string& text, std::string& rest) {
    std::string t = textutil::trim(text);
    rest.clear();
    if (t.size() >= 8 && textutil::upper(t.substr(0, 8)) == "<DEVICE>") {
        rest = textutil::trim(t.substr(8));
        return true;
    }
    return false;
}

void TFilter::WriteConditionLines(std::vector<std::string>& lines, char delim, int indent) {
    const std::string pad(static_cast<std::size_t>(std::max(indent, 0)), ' ');
    lines.push_back(pad + "<SUBDATA " + TCondition::Class().objectName() + ">");
    for (auto& c : conditions_)
        lines.push_back(pad + "  " + c->GetStringForSUBDATASection(delim));
    lines.push_back(pad + "</SUBDATA>");
}

bool TFilter::ReadSubObjects(TAuxLineReader& reader, char delimiter, const ClassInfo* cls) {
    if (cls != &TCondition::Class()) return true;
    FreeConditions();
    int32_t n = 1;
    std::string line;
    while (reader.nextNonCommentLine(line)) {
        if (textutil::upper(line.substr(0, 10)) == "</SUBDATA>") return true;
        std::vector<std::string> messages;
        if (TCondition::ReadFromStringForSUBDATASection(this, n, line, delimiter, &messages)) ++n;
        for (const std::string& m : messages)
            AddToMessageLog(m, false);
    }
    return false;
}

void TFilter::WriteSubObjects(std::vector<std::string>& lines, char delimiter, const ClassInfo* cls,
                              int indent) const {
    if (cls != &TCondition::Class()) return;
    const_cast<TFilter*>(this)->WriteConditionLines(lines, delimiter, indent);
}

bool TFilter::ReadConditionLines(const std::vector<std::string>& lines, std::size_t& pos,
                                 char delim, std::vector<std::string>* messages) {
    FreeConditions();
    int32_t n = 1;
    for (; pos < lines.size(); ++pos) {
        std::string line = textutil::trim(lines[pos]);
        if (StringClass::LineIsComment(line, "//")) continue;
        if (textutil::upper(line.substr(0, 10)) == "</SUBDATA>") {
            ++pos;
            return true;
        }
        if (TCondition::ReadFromStringForSUBDATASection(this, n, line, delim, messages)) ++n;
    }
    return false;
}

namespace {

bool logicStorable(TFilterType t, int32_t version) {
    if ((t == TFilterType::filtXOR || t == TFilterType::filtOneTrue) && version <= 424)
        return false;
    if (t == TFilterType::filtNumTrue && version <= 495) return false;
    return true;
}

const ClassInfo* classByObjectName(const std::string& name) {
    const std::string key = textutil::upperTrim(name);
    if (key.empty()) return nullptr;
    for (const ClassInfo* c : Registry::global().classes())
        if (c && textutil::upperTrim(c->objectName()) == key) return c;
    return nullptr;
}

std::string objectNameOf(const ClassInfo* c) {
    return c ? c->objectName() : std::string();
}

// Asks whether a filter of one condition is to be kept as that condition
// alone; a hidden interface answers yes.
bool confirmKeepConditionAlone() {
    return ShowMessageDlg(
               "Your filter has only one condition.  Would you like to simply store the "
               "condition by itself without linking to the filter?\r\nClick YES to store the "
               "condition.\r\nClick NO to store a link to the filter.",
               platform::mtConfirmation, platform::mbYes | platform::mbNo, 0, platform::mrYes,
               true) == platform::mrYes;
}

// Counts read from the stream are checked against what remains.
int32_t readCount(TStream& s, int64_t minBytesEach) {
    int32_t n = s.ReadValue<int32_t>();
    if (n < 0) throw Exception("Negative count in the filter block");
    s.RequireRemaining(static_cast<int64_t>(n) * minBytesEach, "filter block");
    return n;
}

}  // namespace

bool TFilter::SupportedInVersion(int32_t version, std::string& reason) const {
    reason.clear();
    if (logicStorable(FilterType(), version)) return true;
    reason =
        name_ + ": " + FilterLogicToString(FilterType()) + " logical comparison is not supported";
    return false;
}

void TFilter::WriteInfoFilter(TStream& s, int32_t version) const {
    const bool utf8 = version >= 265;
    StreamWriteString(name_, s, utf8);
    if (version >= 125) StreamWriteString(objectNameOf(objectType_), s, utf8);
    const bool storable = logicStorable(FilterType(), version);
    s.WriteValue<uint8_t>(storable ? static_cast<uint8_t>(FilterType()) : 0);
    if (version <= 124) StreamWriteString(objectNameOf(objectType_), s, utf8);
    uint8_t flags = PreFilter ? 1 : 0;
    if (version >= 210 && !EnabledFilter()) flags |= 2;
    s.WriteValue<uint8_t>(flags);
    if (version >= 496) s.WriteValue<int32_t>(LogicNumTrue());
    const int32_t n = storable ? Count() : 0;
    s.WriteValue<int32_t>(n);
    for (int32_t i = 0; i < n; ++i)
        GetFilterCondition(i)->WriteInfo(s, version);
    if (version >= 425) s.WriteValue<int32_t>(0);
}

int32_t TFilter::WriteInfoMemoryRequired(int32_t version) const {
    const bool utf8 = version >= 265;
    int32_t n = StringStreamSize(name_, utf8) + StringStreamSize(objectNameOf(objectType_), utf8);
    n += 6;
    if (logicStorable(FilterType(), version))
        for (int i = 0; i < Count(); ++i)
            n += GetFilterCondition(i)->WriteInfoMemoryRequired(version);
    if (version >= 425) n += 4;
    if (version >= 496) n += 4;
    return n;
}

void TFilter::ReadInfo(TStream& s, int32_t version) {
    const bool utf8 = version >= 265;
    if (version < 125) name_ = textutil::trim(StreamReadString(s, utf8));
    uint8_t logic = s.ReadValue<uint8_t>();
    common_.setFilterType(logic > 6 ? TFilterType::filtAnd : static_cast<TFilterType>(logic));
    if (version < 125) objectType_ = classByObjectName(StreamReadString(s, utf8));
    uint8_t flags = s.ReadValue<uint8_t>();
    PreFilter = (flags & 1) != 0;
    common_.setEnabledFilter(version < 210 || (flags & 2) == 0);
    if (version >= 496) common_.setLogicNumTrue(s.ReadValue<int32_t>());
    // A condition takes at least 16 bytes.
    const int32_t n = readCount(s, 16);
    FreeConditions();
    for (int32_t i = 0; i < n; ++i)
        TCondition::CreateBlankOfClass(ConditionClassToCreate, this, i + 1)
            ->ReadInfo(s, version, objectType_);
    if (version >= 425) {
        int32_t len = readCount(s, 1);
        s.Seek(len, SeekOrigin::Current);
    }
    TSValid = TRASToTxValidType::rastxNone;
}

bool TFilter::ProcessVariableNamesInFilterConditions(std::vector<std::string>* messages,
                                                     const std::string& header,
                                                     TVmGenericDataModel* /*dm*/) {
    auto log = [](const char* key) { return GetLOGCaption("Filter", key); };
    bool any = false;
    for (std::size_t i = 0; i < conditions_.size(); ++i) {
        std::string r = conditions_[i]->ProcessVariableNamesInFilterConditions(objectType_);
        if (r.empty()) continue;
        if (messages && !any) {
            const std::string h =
                header.empty() ? log("VmS_Log_Filter") + " \"" + name_ + "\"" : header;
            messages->push_back(log("VmS_Log_WarningInforobjecttypethefollowingerrorswerefound:1") +
                                h +
                                log("VmS_Log_WarningInforobjecttypethefollowingerrorswerefound:2") +
                                objectNameOf(objectType_) +
                                log("VmS_Log_WarningInforobjecttypethefollowingerrorswerefound:3"));
        }
        any = true;
        if (messages)
            messages->push_back(log("VmS_Log_Condition") + std::to_string(i + 1) + ": " + r);
    }
    return any;
}

std::string TFilter::ShownName() const {
    return MyModelCondition ? MyModelCondition->Name() : name_;
}

std::string TFilter::whoAmI(TIDType, int) const {
    return "<" + objectNameOf(objectType_) + "> " + ShownName();
}

void TFilter::GetDependencies(std::vector<TVmObject*>& list, TVmGenericDataModel* dm) const {
    TCriteria::GetDependencies(list, dm);
    for (auto& c : conditions_)
        list.push_back(c.get());
}

std::string TFilter::GetConditionStringForSingleConditionFilter(const TVmObject* filter,
                                                                const ClassInfo* cls,
                                                                bool promptUser) {
    auto* f = dynamic_cast<const TFilter*>(filter);
    if (!f || f->Count() != 1 || !cls || f->VmObjectType() != cls) return {};
    if (promptUser && !confirmKeepConditionAlone()) return {};
    return f->GetFilterCondition(0)->GetStringForStandAlone(cls);
}

std::string TFilter::HasOnlyOneMeetsFilterConditionAndNoPreFilterAndEnabled(
    const ClassInfo* mustBeThisType) {
    if (Count() != 1 || mustBeThisType != objectType_ || PreFilter || !EnabledFilter()) return {};
    TCondition* c = GetFilterCondition(0);
    if (!c->common().UseAnotherFilter || c->common().condtype != TConditionType::condMeetsFilter)
        return {};
    c->IfNecessarySetupConditionFilter();
    auto* linked = dynamic_cast<const TFilter*>(c->GetFilterIfConditionIsFilter());
    return linked ? linked->GetName(objectType_) : std::string();
}

void TFilter::SetToOnlyOneMeetsFilterCondition(const TFilter* f) {
    if (!f) return;
    FreeConditions();
    auto* c = new TCondition(this, 1, 0, 0, TConditionType::condMeetsFilter, 0, 0,
                             f->GetName(objectType_), "", 0, 0, 0, kConditionBlankDate,
                             kConditionBlankDate);
    c->common().UseAnotherFilter = true;
    PreFilter = false;
    setEnabledFilter(true);
}

void TFilter::PopulateWithFiltersUsed(std::map<TFilter*, int>& used) {
    if (CriteriaHasCircularReference() || used.count(this)) return;
    used[this] = 0;
    for (auto& c : conditions_) {
        c->IfNecessarySetupConditionFilter();
        if (auto* g = dynamic_cast<TFilter*>(c->GetFilterIfConditionIsFilter()))
            g->PopulateWithFiltersUsed(used);
    }
}

void TFilter::GetFieldsUsedByFilter(std::vector<TFieldUsedRecord>& list) const {
    for (auto& c : conditions_)
        c->GetFieldsFromCondition(list);
}

void TFilter::PopulateSGFieldList(TSGFieldList& list, TVmGenericDataModel* dm) {
    std::vector<const TFilter*> walking;
    populateSGFieldList(list, dm, walking);
}

void TFilter::populateSGFieldList(TSGFieldList& list, TVmGenericDataModel* dm,
                                  std::vector<const TFilter*>& walking) {
    // A filter on the walk already is on a loop the cycle check has not
    // flagged yet: its fields are being added.
    if (CriteriaHasCircularReference() ||
        std::find(walking.begin(), walking.end(), this) != walking.end())
        return;
    walking.push_back(this);
    for (auto& c : conditions_) {
        if (!c->common().UseAnotherFilter) {
            c->PopulateSGFieldList(list, dm);
            continue;
        }
        c->IfNecessarySetupConditionFilter();
        auto* g = dynamic_cast<TFilter*>(c->GetFilterIfConditionIsFilter());
        if (g && g->VmObjectType() == objectType_) g->populateSGFieldList(list, dm, walking);
    }
    walking.pop_back();
}

void TFilter::DoingRenameOfCustomExpressionObject(const std::string& oldName,
                                                  const std::string& newName) {
    for (auto& c : conditions_)
        c->DoingRenameOfCustomExpressionObject(oldName, newName);
}

// ---------------------------------------------------------------------
// The filter list

TFilterList::~TFilterList() {
    ClearAll();
}

TFilter* TFilterList::Add(VmPtr<TFilter> f) {
    filters_.push_back(std::move(f));
    return filters_.back().get();
}

TFilter* TFilterList::Add(const ClassInfo* cls, const std::string& name, TFilterType logic) {
    return Add(makeVm<TFilter>(cls, name, logic));
}

int TFilterList::CountOfType(const ClassInfo* cls) const {
    int n = 0;
    for (auto& f : filters_)
        if (f->VmObjectType() == cls) ++n;
    return n;
}

TFilter* TFilterList::FindFilter(const ClassInfo* cls, const std::string& name) const {
    if (!cls) return nullptr;
    const std::string key = textutil::upperTrim(name);
    if (key.empty()) return nullptr;
    for (auto& f : filters_) {
        std::string n = f->GetName(cls);
        if (!n.empty() && textutil::upperTrim(n) == key) return f.get();
    }
    return nullptr;
}

TVmObject* TFilterList::FindFilterOrDevice(const ClassInfo* cls, const std::string& name,
                                           TVmGenericDataModel* dm) const {
    std::string rest;
    if (TFilter::GetDeviceWhoAmIFromString(name, rest)) {
        if (!dm || !cls) return nullptr;
        TVmObject* obj = dm->FindObjectFromSimpleString(rest);
        if (!obj) return nullptr;
        if (&obj->classInfo() == cls) return obj;
        std::vector<const ClassInfo*> sec;
        cls->SecondaryFilterClasses(sec);
        return std::find(sec.begin(), sec.end(), &obj->classInfo()) != sec.end() ? obj : nullptr;
    }
    return FindFilter(cls, name);
}

std::vector<std::string> TFilterList::GetListOfFiltersOfType(const ClassInfo* cls,
                                                             bool includeSecondary,
                                                             std::vector<TFilter*>* objects) const {
    // The class's own filters sorted by name, then the secondary ones by
    // their <Class>Name texts; `objects` gets the filter of each entry.
    using Entry = std::pair<std::string, TFilter*>;
    auto byName = [](const Entry& a, const Entry& b) { return a.first < b.first; };
    std::vector<Entry> own, more;
    for (auto& f : filters_)
        if (f->VmObjectType() == cls) own.emplace_back(f->Name(), f.get());
    std::stable_sort(own.begin(), own.end(), byName);
    if (includeSecondary && cls) {
        std::vector<const ClassInfo*> sec;
        cls->SecondaryFilterClasses(sec);
        for (auto& f : filters_)
            if (f->VmObjectType() != cls &&
                std::find(sec.begin(), sec.end(), f->VmObjectType()) != sec.end())
                more.emplace_back(f->GetName(cls), f.get());
        std::stable_sort(more.begin(), more.end(), byName);
    }
    own.insert(own.end(), more.begin(), more.end());
    std::vector<std::string> out;
    if (objects) objects->clear();
    for (Entry& e : own) {
        out.push_back(std::move(e.first));
        if (objects) objects->push_back(e.second);
    }
    return out;
}

std::string TFilterList::GetObjectTypeFor(int i) const {
    if (i < 0 || i >= Count()) return {};
    return objectNameOf(filters_[static_cast<std::size_t>(i)]->VmObjectType());
}

void TFilterList::RemoveCondition(TCondition* c) {
    if (c && c->MyFilter()) c->MyFilter()->RemoveCondition(c);
}

void TFilterList::ProcessVariableNamesInFilterConditions(std::vector<std::string>* messages,
                                                         TVmGenericDataModel* dm) {
    for (auto& f : filters_)
        f->ProcessVariableNamesInFilterConditions(messages, "", dm);
}

void TFilterList::DoingRenameOfCustomExpressionObject(const std::string& oldName,
                                                      const std::string& newName) {
    for (auto& f : filters_)
        f->DoingRenameOfCustomExpressionObject(oldName, newName);
}

void TFilterList::RenameFilter(TFilter* f, const std::string& newName) {
    if (!f) return;
    // Kept as given (not trimmed).
    f->name_ = newName;
    for (auto& g : filters_)
        for (int i = 0; i < g->Count(); ++i)
            g->GetFilterCondition(i)->RenamingFilter(f);
}

int TFilterList::RemoveIt(TFilter* f) {
    for (std::size_t i = 0; i < filters_.size(); ++i)
        if (filters_[i].get() == f) {
            removing_ = f;
            VmPtr<TFilter> gone = std::move(filters_[i]);
            filters_.erase(filters_.begin() + static_cast<std::ptrdiff_t>(i));
            gone.reset();
            removing_ = nullptr;
            return static_cast<int>(i);
        }
    return -1;
}

void TFilterList::ClearAll() {
    while (!filters_.empty()) {
        VmPtr<TFilter> f = std::move(filters_.front());
        filters_.erase(filters_.begin());
    }
}

std::string TFilterList::GetUniqueName() const {
    for (;;) {
        std::string s = StringClass::randomString(20);
        bool taken = false;
        for (auto& f : filters_)
            if (textutil::trim(f->Name()) == textutil::trim(s)) taken = true;
        if (!taken) return s;
    }
}

void TFilterList::PerformCircularReferenceChecks() {
    for (auto& f : filters_)
        for (int i = 0; i < f->Count(); ++i)
            f->GetFilterCondition(i)->SetupConditionFilter(f->VmObjectType());
    auto linked = [](const TCondition* c) {
        return dynamic_cast<TFilter*>(c->GetFilterIfConditionIsFilter());
    };
    for (auto& F : filters_) {
        F->SetCriteriaHasCircularReference(false);
        F->DescribeCircularReferenceProblem.clear();
        for (auto& g : filters_)
            g->filternodelabel = 255;
        F->filternodelabel = 0;
        bool found = false;
        // Depth-first walk with an explicit stack, so that long chains do
        // not exhaust the call stack.
        std::vector<std::pair<TFilter*, int>> stack{{F.get(), 0}};
        while (!stack.empty() && !found) {
            auto& [cur, idx] = stack.back();
            if (idx >= cur->Count()) {
                stack.pop_back();
                continue;
            }
            TFilter* g = linked(cur->GetFilterCondition(idx++));
            if (!g) continue;
            if (g->filternodelabel == 0)
                found = true;
            else if (g->filternodelabel == 255) {
                g->filternodelabel = 1;
                stack.push_back({g, 0});
            }
        }
        F->SetCriteriaHasCircularReference(found);
        F->DescribeCircularReferenceProblem =
            GetLOGCaption("Filter", "VmS_Log_ConditionFiltersLoopBackToThisFilter");
    }
    for (auto& F : filters_) {
        if (F->CriteriaHasCircularReference()) continue;
        // Every filter on a loop is flagged by now, so the walk ends; the
        // visited set only keeps shared sub-graphs from being walked twice.
        std::set<const TFilter*> seen;
        std::function<bool(const TFilter*)> reaches = [&](const TFilter* f) -> bool {
            if (f->CriteriaHasCircularReference()) return true;
            if (!seen.insert(f).second) return false;
            for (int i = 0; i < f->Count(); ++i)
                if (const TFilter* g = linked(f->GetFilterCondition(i)); g && reaches(g))
                    return true;
            return false;
        };
        F->SetCriteriaHasCircularReference(reaches(F.get()));
        F->DescribeCircularReferenceProblem =
            GetLOGCaption("Filter", "VmS_Log_SomeOfTheConditionFiltersHaveErrors");
    }
}

TFilterOrConditionRecord::TFilterOrConditionRecord() {
    liveRecords().push_back(this);
}

TFilterOrConditionRecord::~TFilterOrConditionRecord() {
    auto& v = liveRecords();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

bool TFilterOrConditionRecord::CriteriaResult(const TVmObject& obj) const {
    return !item_ || item_->MeetsCriteria(obj);
}

std::string TFilterOrConditionRecord::GetCriteriaString(const ClassInfo* cls) const {
    if (!cls || !item_) return {};
    if (auto* f = dynamic_cast<const TFilter*>(item_)) return f->GetName(cls);
    if (owned_) return owned_->GetStringForStandAlone(cls);
    return {};
}

bool TFilterOrConditionRecord::ValidateCriteriaString(const ClassInfo* cls,
                                                      const std::string& how) {
    if (textutil::trim(how).empty()) return true;
    if (!cls) return false;
    if (GetFilterList().FindFilter(cls, how)) return true;
    return static_cast<bool>(TCondition::ReadFromStringForStandAlone(cls, how));
}

void TFilterOrConditionRecord::Clear() {
    item_ = nullptr;
    owned_.reset();
}

void TFilterOrConditionRecord::SetCriteriaString(const ClassInfo* cls, const std::string& how) {
    if (textutil::trim(how).empty()) {
        Clear();
        return;
    }
    if (!cls) return;
    if (TFilter* f = GetFilterList().FindFilter(cls, how)) {
        owned_.reset();
        item_ = f;
        return;
    }
    VmPtr<TCondition> c = TCondition::ReadFromStringForStandAlone(cls, how);
    if (!c) return;
    owned_ = std::move(c);
    item_ = owned_.get();
}

void TFilterOrConditionRecord::NotifyOfFree(const TVmObject* obj) {
    if (obj && obj == item_ && !owned_) item_ = nullptr;
}

void TFilterList::WriteInfo(TStream& s, int32_t version, std::vector<std::string>* warnings) const {
    if (DisableStoring) {
        s.WriteValue<int32_t>(0);
        return;
    }
    std::vector<const TFilter*> ok;
    std::set<std::string> reasons;
    for (auto& f : filters_) {
        std::string reason;
        if (f->SupportedInVersion(version, reason))
            ok.push_back(f.get());
        else
            reasons.insert(reason);
    }
    WriteInfoThisList(ok, s, version);
    if (reasons.empty()) return;
    std::vector<std::string> lines{
        "Warning: Some Filters are not being written to the file because they have features "
        "which are not supported in the version of the VmB being written.  The following are "
        "the reasons."};
    for (const std::string& r : reasons)
        lines.push_back("     " + r);
    // Without a list of the caller's, the warnings go to the message log in red.
    for (const std::string& l : lines)
        if (warnings)
            warnings->push_back(l);
        else
            AddToMessageLogColored(l, 0x0000FF, false);
}

void TFilterList::WriteInfoThisList(const std::vector<const TFilter*>& list, TStream& s,
                                    int32_t version) {
    s.WriteValue<int32_t>(static_cast<int32_t>(list.size()));
    for (const TFilter* f : list)
        f->WriteInfoFilter(s, version);
}

void TFilterList::ReadInfo(TStream& s, int32_t version) {
    // A filter takes at least 10 bytes.
    const int32_t n = readCount(s, 10);
    const bool utf8 = version >= 265;
    for (int32_t i = 0; i < n; ++i) {
        if (version < 125) {
            auto f = makeVm<TFilter>();
            f->ReadInfo(s, version);
            if (f->VmObjectType()) Add(std::move(f));
            continue;
        }
        std::string name = textutil::trim(StreamReadString(s, utf8));
        const ClassInfo* cls = classByObjectName(StreamReadString(s, utf8));
        if (!cls) {
            TFilter skip;
            skip.ReadInfo(s, version);
            continue;
        }
        if (TFilter* existing = FindFilter(cls, name);
            existing && existing->VmObjectType() == cls) {
            existing->SetFilterToDefaults();
            existing->ReadInfo(s, version);
            continue;
        }
        auto f = makeVm<TFilter>(cls, name);
        f->ReadInfo(s, version);
        Add(std::move(f));
    }
    PerformCircularReferenceChecks();
}

namespace {

class FilterDirectory : public IFilterDirectory {
  public:
    TVmObject* findFilter(const ClassInfo* cls, const std::string& name) const override {
        return GetFilterList().FindFilter(cls, name);
    }
    std::string nameOrDeviceWhoAmI(const TVmObject* f, const ClassInfo* cls,
                                   int option) const override {
        return TFilter::GetNameOrDeviceWhoAmI(f, cls, static_cast<TAuxDataKeyTypes>(option));
    }
    bool deviceWhoAmIFromString(const std::string& text, std::string& rest) const override {
        return TFilter::GetDeviceWhoAmIFromString(text, rest);
    }
    TVmObject* nextFilterForClass(const TVmObject* current, const ClassInfo* cls) const override {
        TFilterList& l = GetFilterList();
        bool passed = current == nullptr;
        for (int i = 0; i < l.Count(); ++i) {
            TFilter* f = l.Item(i);
            if (passed && f->VmObjectType() == cls) return f;
            if (f == current) passed = true;
        }
        return nullptr;
    }
};

}  // namespace

TFilterList& GetFilterList() {
    static TFilterList list;
    return list;
}

namespace {

bool yesText(const std::string& t) {
    std::string u = textutil::upperTrim(t);
    return !u.empty() && u[0] == 'Y';
}

// Entries of the filter's fields: an empty text changes nothing and
// counts as handled.
void setName(TFilter& f, const std::string& t) {
    f.SetName_BECAREFULWITHTHIS(t);
}
void setLogic(TFilter& f, const std::string& t) {
    TFilterType ft = f.FilterType();
    StringToFilterLogic(t, ft);
    f.setFilterType(ft);
}
void setNumTrue(TFilter& f, const std::string& t) {
    int32_t n = 0;
    if (textutil::tryParseInt(t, n)) f.setLogicNumTrue(n);
}
template <void (*Set)(TFilter&, const std::string&)>
bool putNonBlank(TFilter& f, int32_t, const std::string& t, std::string&) {
    if (!textutil::trim(t).empty()) Set(f, t);
    return true;
}

bool preFilter(const TFilter& f) {
    return f.PreFilter;
}
void setPreFilter(TFilter& f, bool b) {
    f.PreFilter = b;
}
bool enabledFilter(const TFilter& f) {
    return f.EnabledFilter();
}
void setEnabledFilter(TFilter& f, bool b) {
    f.setEnabledFilter(b);
}

// A YES/NO flag; a blank entry changes nothing, any other is YES when it
// starts with Y.
template <bool (*Get)(const TFilter&), void (*Set)(TFilter&, bool)>
FieldRow<TFilter>& flagRow(FieldTable<TFilter>& t, uint16_t field, const char* name) {
    return t
        .yesNo(
            field, 0, name,
            [](const TFilter& f, int32_t) -> std::optional<double> { return Get(f) ? 1 : 0; },
            [](TFilter& f, int32_t, double v, std::string&) {
                Set(f, v != 0);
                return true;
            })
        .put([](TFilter& f, int32_t, const std::string& t, std::string&) {
            if (!textutil::trim(t).empty()) Set(f, yesText(t));
            return true;
        })
        .type(TSGFieldTypeType::SGFieldTypeString)
        .textOnly();
}

// The fields of a filter: object type, name, logic, count of NUMTRUE,
// pre-filter and enabled flags, and the number of conditions. Each reads
// alike at every location.
void declareFilterFields(ClassInfo& c) {
    using FT = TSGFieldTypeType;
    FieldTable<TFilter> t(c);
    t.globalRows(false);
    t.captionTableTexts(true);
    t.text(469, 0, "ObjectType",
           [](const TFilter& f, int32_t) {
               const ClassInfo* cls = f.VmObjectType();
               return cls ? cls->objectName() : std::string();
           })
        .type(FT::SGFieldTypeString)
        .level(kLevelExternal)
        .everyLocation();
    t.text(
         659, 0, "Name", [](const TFilter& f, int32_t) { return f.Name(); }, &putNonBlank<&setName>)
        .type(FT::SGFieldTypeString)
        .level(kLevelExternal)
        .everyLocation();
    t.text(
         660, 0, "Logic",
         [](const TFilter& f, int32_t) { return FilterLogicToString(f.FilterType()); },
         &putNonBlank<&setLogic>)
        .type(FT::SGFieldTypeString)
        .everyLocation()
        .toggle(
            [](const TFilter&, int32_t, std::vector<std::string>& ch) { FillFilterLogicList(ch); },
            [](TFilter& f, int32_t) { f.setFilterType(NextFilterLogic(f.FilterType())); });
    t.text(
         4673, 0, "LogicNumTrue",
         [](const TFilter& f, int32_t) { return std::to_string(f.LogicNumTrue()); },
         &putNonBlank<&setNumTrue>)
        .type(FT::SGFieldTypeInteger)
        .everyLocation();
    flagRow<&preFilter, &setPreFilter>(t, 661, "FilterPre").everyLocation();
    flagRow<&enabledFilter, &setEnabledFilter>(t, 2577, "Enabled").everyLocation();
    t.text(1710, 0, "Count", [](const TFilter& f, int32_t) { return std::to_string(f.Count()); })
        .type(FT::SGFieldTypeInteger)
        .everyLocation();
    t.install();
    c.hooks().getKeyFields = [](const ClassInfo&) {
        KeyFieldSet k;
        k.add(469, 0);
        k.add(659, 0);
        return k;
    };
    c.hooks().subObjectClasses = [](const ClassInfo&) {
        return std::vector<const ClassInfo*>{&TCondition::Class()};
    };
    c.hooks().subObjectClassKind = [](const ClassInfo&, const ClassInfo* sub) {
        return sub == &TCondition::Class() ? TSubObjectClassKind::socRequired
                                           : TSubObjectClassKind::socOptional;
    };
    c.hooks().requiredFieldsThatAreNotKeys = [](const ClassInfo&) {
        return std::vector<TSGFieldTypeRec>{{660, 0}};
    };
    c.hooks().promptRegardingRequiredFieldsThatAreNotKeysWhenWriting = [](const ClassInfo&) {
        return true;
    };
    c.hooks().addFileFormatFields = [](const ClassInfo&, TSGFieldList& l) {
        for (uint16_t f : {469, 659, 660, 4673, 661, 2577})
            l.addfield(f, 0);
    };
    c.hooks().alwaysUseRegisteredVariableNames = [](const ClassInfo&, uint16_t, int32_t) {
        return true;
    };
    c.hooks().dataMaintainerSupport = [](const ClassInfo&) {
        return TDataMaintainerSupport::dmsupYes;
    };
    c.hooks().objectNamePretty = [](const ClassInfo& self) {
        std::string n = GetCaseObjectNamePretty(self.objectName());
        return n.empty() ? self.objectName() : n;
    };
    c.hooks().objectPathPretty = [](const ClassInfo& self, TVmGenericDataModel*) {
        std::string p = GetCaseObjectPathPretty(self.objectName());
        return p.empty() ? std::string("Case Information") : p;
    };
    // Besides its own fields a filter offers only the root's selection,
    // supplemental-data and data-maintainer fields, at location 0.
    c.hooks().sgGetFieldAvail = [](const ClassInfo& self, uint16_t field, int32_t loc,
                                   int32_t& maxLoc, TVmGenericDataModel* dm) -> std::string {
        maxLoc = 0;
        if (loc != 0) return {};
        switch (field) {
            case 505:
            case 2256:
            case 4357:
            case 4358:
            case 4449:
            case 4453:
                if (auto* root =
                        ClassInfo::inheritedAspect(TFilter::Class(), field, &FieldDecl::avail)) {
                    std::string caption = (*root)(self, 0, maxLoc, dm);
                    maxLoc = 0;
                    return caption;
                }
                return {};
            default:
                return {};
        }
    };
}

}  // namespace

namespace {

// The global filter list answers the case model for filters and
// conditions: a filter record finds (or creates) its filter by object type
// and name.
void registerFilterSlots() {
    ModelWideClass f;
    f.handlers.cls = &TFilter::Class();
    f.handlers.findObjectFromKeyFields = [](TVmGenericDataModel& model,
                                            KeyLookup& a) -> TVmObject* {
        const ClassInfo* cls = model.findVmObjectClass(textutil::trim(a.keyText(0)));
        std::string name = textutil::trim(a.keyText(1));
        if (!cls || name.empty()) return nullptr;
        if (TFilter* found = GetFilterList().FindFilter(cls, name);
            found && found->VmObjectType() == cls)
            return found;
        TCreateIfNotFoundOption saved = a.createIfNotFound;
        if (a.createIfNotFound == TCreateIfNotFoundOption::cinfPromptUser)
            a.createIfNotFound = TCreateIfNotFoundOption::cinfAlways;
        bool ok = model.MakeANewOne(a);
        a.createIfNotFound = saved;
        if (!ok) return nullptr;
        a.newOneCreated = true;
        return GetFilterList().Add(cls, name);
    };
    f.handlers.getListOf = [](TVmGenericDataModel&, const ClassInfo*, TAuxDataFilterMethod how,
                              const TVmObject* filter) {
        std::vector<TVmObject*> v;
        TFilterList& l = GetFilterList();
        for (int i = 0; i < l.Count(); ++i)
            if (TVmGenericDataModel::MeetsAuxFilter(l.Item(i), how, filter)) v.push_back(l.Item(i));
        return v;
    };
    f.handlers.deleteObject = [](TVmGenericDataModel&, TVmObject* obj) {
        return GetFilterList().RemoveIt(static_cast<TFilter*>(obj)) >= 0;
    };
    // After filters or their conditions changed in bulk: circular
    // references are looked for again and the conditions' variable names
    // are bound, with what failed reported.
    auto finishFilterChanges = [](TVmDataModel& model, std::vector<std::string>* messages) {
        GetFilterList().PerformCircularReferenceChecks();
        GetFilterList().ProcessVariableNamesInFilterConditions(messages, &model);
    };
    f.finishOffChangesReporting = finishFilterChanges;
    registerModelWideClass(ModelWideSlot::TFilter, f);
    ModelWideClass c;
    c.handlers.cls = &TCondition::Class();
    c.handlers.getListOf = [](TVmGenericDataModel&, const ClassInfo*, TAuxDataFilterMethod how,
                              const TVmObject* filter) {
        std::vector<TVmObject*> v;
        TFilterList& l = GetFilterList();
        for (int i = 0; i < l.Count(); ++i)
            for (int k = 0; k < l.Item(i)->Count(); ++k) {
                TCondition* cond = l.Item(i)->GetFilterCondition(k);
                if (TVmGenericDataModel::MeetsAuxFilter(cond, how, filter)) v.push_back(cond);
            }
        return v;
    };
    c.finishOffChangesReporting = finishFilterChanges;
    registerModelWideClass(ModelWideSlot::TCondition, c);
}

}  // namespace

void registerFilterClasses(Registry& r) {
    static FilterDirectory directory;
    static bool done = false;
    r.addClass(TCriteria::Class());
    r.addClass(TCondition::Class());
    r.addClass(TFilter::Class());
    r.addClass(TModelConditionCondition::Class());
    TCondition::registerConditionClass(TCondition::Class(), &TCondition::blankOf<TCondition>);
    TCondition::registerConditionClass(TModelConditionCondition::Class(),
                                       &TCondition::blankOf<TModelConditionCondition>);
    TCondition::registerConditionClass(TBGCalculatedFieldCondition::Class(),
                                       &TCondition::blankOf<TBGCalculatedFieldCondition>);
    registerLookupTableClass(r);
    registerCustomExpressionClasses(r);
    registerModelExpressionClasses(r);
    externalLists().filters = &directory;
    if (done) return;
    done = true;
    declareFilterFields(TFilter::Class());
    declareConditionFields();
    registerFilterSlots();
    TFilter::Class().seal();
}

}  // namespace kx
