#include "objects/monitor/CustomMonitors.hpp"

#include <algorithm>
#include <cstdio>

#include "platform/Exception.hpp"
#include "core/io/Stream.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/model/CaseDataModel.hpp"
#include "objects/base/CoreBridge.hpp"
#include "objects/base/ExternalLists.hpp"
#include "objects/base/FieldTable.hpp"
#include "objects/base/ObjectSwitches.hpp"
#include "objects/base/RegisterObjectBase.hpp"
#include "objects/base/Registry.hpp"
#include "objects/base/VariableNameManager.hpp"
#include "objects/base/VariableNames.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TBasicCustomMonitor, TVmObject)

namespace {

const char* const kActions[3] = {"Log Violation Only (Default)", "Trip (Open) Device",
                                 "Abort Simulation"};

std::string numberText(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

std::string filterText(const TVmObject* filter, const ClassInfo* cls, int option) {
    if (!filter) return {};
    IFilterDirectory* d = externalLists().filters;
    return d ? d->nameOrDeviceWhoAmI(filter, cls, option) : std::string();
}

TVmObject* filterFromText(TVmGenericDataModel* dm, const ClassInfo* cls, const std::string& text) {
    IFilterDirectory* d = externalLists().filters;
    if (!d || textutil::trim(text).empty()) return nullptr;
    std::string device;
    if (d->deviceWhoAmIFromString(text, device))
        return dm ? dm->FindObjectFromSimpleString(device) : nullptr;
    return d->findFilter(cls, text);
}

}  // namespace

std::string TCategoryMonitorList::CategoriesAsCSVString() const {
    return textutil::joinStrings(categories_, ",");
}

void TCategoryMonitorList::setCategoriesAsCSVString(const std::string& text) {
    categories_.clear();
    for (std::string c : textutil::splitQuoted(text, ',', '"')) {
        c = textutil::trim(c);
        textutil::unquote(c, '"');
        if (!c.empty()) categories_.push_back(c);
    }
    std::sort(categories_.begin(), categories_.end());
}

bool TCategoryMonitorList::HaveCommonCategory(const TCategoryMonitorList& other) const {
    for (const std::string& a : categories_)
        for (const std::string& b : other.categories_)
            if (textutil::sameText(textutil::trim(a), textutil::trim(b))) return true;
    return false;
}

TBasicCustomMonitor::TBasicCustomMonitor(const std::string& name, TVmGenericDataModel* dm)
    : fTheObjectType(&TVmObject::Class()), fName(name), TheDataModel(dm) {}

TBasicCustomMonitor::TBasicCustomMonitor(TStream& s, int version, TVmGenericDataModel* dm)
    : fTheObjectType(nullptr), TheDataModel(dm) {
    const bool utf8 = version > 264;
    fName = bridge::streamReadString(s, utf8);
    std::string clsName = bridge::streamReadString(s, utf8);
    fTheObjectType = dm ? dm->findVmObjectClass(clsName, false) : nullptr;
    std::string objText = bridge::streamReadString(s, utf8);
    if (dm && !textutil::trim(objText).empty()) fTheObject = dm->FindObjectFromSimpleString(objText);
    fTheField = s.ReadValue<uint16_t>();
    fTheBusloc = s.ReadValue<int32_t>();
    uint8_t flags = s.ReadValue<uint8_t>();
    if (flags & 1)
        fPreFilter = filterFromText(dm, fTheObjectType, bridge::streamReadString(s, utf8));
    if (flags & 2)
        fPostFilter = filterFromText(dm, fTheObjectType, bridge::streamReadString(s, utf8));
    fEnabled = s.ReadValue<uint8_t>() != 0;
    uint8_t reserved = s.ReadValue<uint8_t>();
    if (version > 331) {
        fNeverReportIncLessThan = s.ReadValue<uint8_t>() != 0;
        fNeverReportDecLessThan = s.ReadValue<uint8_t>() != 0;
        fIncreaseValue = s.ReadValue<double>();
        fDecreaseValue = s.ReadValue<double>();
        uint8_t meaning = s.ReadValue<uint8_t>();
        theMeaningType = meaning <= 4 ? static_cast<TTSMonitorValueMeaning>(meaning)
                                      : TTSMonitorValueMeaning::tsmvmActualDeviation;
    }
    if (version > 299) {
        int32_t n = s.ReadValue<int32_t>();
        if (n < 0) throw EReadError("Negative extension length of a custom monitor");
        s.RequireRemaining(n, "custom monitor extension");
        const int64_t end = s.Position() + n;
        auto left = [&] { return end - s.Position(); };
        bool tripping = false;
        if (left() > 0) {
            fCategoryList.setCategoriesAsCSVString(bridge::streamReadString(s, true));
            if (s.Position() > end)
                throw EReadError("Custom monitor categories run past their block");
        }
        if (left() >= 1) fActiontoTake = s.ReadValue<uint8_t>();
        if (left() >= 8) fMaximumTimeDelayToConsider = s.ReadValue<double>();
        if (left() >= 1) {
            tripping = (s.ReadValue<uint8_t>() & 1) != 0;
        } else {
            tripping = (reserved & 1) != 0;
        }
        if (tripping && left() > 0) {
            fTrippingFilter = filterFromText(dm, fTheObjectType, bridge::streamReadString(s, true));
            if (s.Position() > end)
                throw EReadError("Custom monitor tripping filter runs past its block");
        }
        s.SetPosition(end);
    }
    fCanUseTripFilter = true;
    fPostFilterisTrippingFilter = false;
}

void TBasicCustomMonitor::Store(TStream& s, int version) const {
    const bool utf8 = version > 264;
    bridge::streamWriteString(fName, s, utf8);
    bridge::streamWriteString(fTheObjectType ? fTheObjectType->objectName() : std::string(), s,
                              utf8);
    bridge::streamWriteString(fTheObject ? fTheObject->WhoAmISimpleString() : std::string(), s,
                              utf8);
    s.WriteValue<uint16_t>(fTheField);
    s.WriteValue<int32_t>(fTheBusloc);
    uint8_t flags = (fPreFilter ? 1 : 0) | (fPostFilter ? 2 : 0);
    s.WriteValue<uint8_t>(flags);
    if (fPreFilter) bridge::streamWriteString(filterText(fPreFilter, fTheObjectType, 0), s, utf8);
    if (fPostFilter) bridge::streamWriteString(filterText(fPostFilter, fTheObjectType, 0), s, utf8);
    s.WriteValue<uint8_t>(fEnabled ? 1 : 0);
    s.WriteValue<uint8_t>(0);
    if (version > 331) {
        s.WriteValue<uint8_t>(fNeverReportIncLessThan ? 1 : 0);
        s.WriteValue<uint8_t>(fNeverReportDecLessThan ? 1 : 0);
        s.WriteValue<double>(fIncreaseValue);
        s.WriteValue<double>(fDecreaseValue);
        s.WriteValue<uint8_t>(static_cast<uint8_t>(theMeaningType));
    }
    if (version > 299) {
        std::string cats = fCategoryList.CategoriesAsCSVString();
        std::string trip =
            fTrippingFilter ? filterText(fTrippingFilter, fTheObjectType, 0) : std::string();
        int64_t n = bridge::stringStreamSize(cats, true) + 10 +
                    (fTrippingFilter ? bridge::stringStreamSize(trip, true) : 0);
        s.WriteValue<int32_t>(static_cast<int32_t>(n));
        bridge::streamWriteString(cats, s, true);
        s.WriteValue<uint8_t>(fActiontoTake);
        s.WriteValue<double>(fMaximumTimeDelayToConsider);
        s.WriteValue<uint8_t>(fTrippingFilter ? 1 : 0);
        if (fTrippingFilter) bridge::streamWriteString(trip, s, true);
    }
}

void TBasicCustomMonitor::Assign(const TBasicCustomMonitor& src) {
    fName = src.fName;
    fTheObjectType = src.fTheObjectType;
    fTheObject = src.fTheObject;
    fTheField = src.fTheField;
    fTheBusloc = src.fTheBusloc;
    fPreFilter = src.fPreFilter;
    fPostFilter = src.fPostFilter;
    fEnabled = src.fEnabled;
    fCategoryList.setCategoriesAsCSVString(src.fCategoryList.CategoriesAsCSVString());
    fNeverReportIncLessThan = src.fNeverReportIncLessThan;
    fNeverReportDecLessThan = src.fNeverReportDecLessThan;
    fIncreaseValue = src.fIncreaseValue;
    fDecreaseValue = src.fDecreaseValue;
    theMeaningType = src.theMeaningType;
    fTrippingFilter = src.fTrippingFilter;
    fActiontoTake = src.fActiontoTake;
    fCanUseTripFilter = src.fCanUseTripFilter;
    fPostFilterisTrippingFilter = src.fPostFilterisTrippingFilter;
}

TFieldEnabled TBasicCustomMonitor::GetFieldEnabled(TOutputType ot, uint16_t field, int32_t loc,
                                                   std::string& explanation) const {
    TFieldEnabled code = TVmObject::GetFieldEnabled(ot, field, loc, explanation);
    if (!fEnabled) {
        explanation = "Custom monitor is not enabled";
        return 0;
    }
    return code;
}

void TBasicCustomMonitor::BuildObjectCacheAndGetReferenceStateValues() {
    MyReferenceStateValue.clear();
    if (!fEnabled) {
        MyObjectCache.clear();
        return;
    }
    if (fTheObject) {
        MyObjectCache = {fTheObject};
    } else if (TheDataModel) {
        auto list = TheDataModel->GetListOf(
            fTheObjectType, TAuxDataFilterMethod::auxdatafilterSTANDARDNoPreFilter, fPreFilter);
        MyObjectCache = list ? *list : std::vector<TVmObject*>{};
    } else {
        MyObjectCache.clear();
    }
    for (TVmObject* o : MyObjectCache) {
        bool valid = false;
        MyReferenceStateValue.push_back(
            o->SGGetValue(fTheField, fTheBusloc, TOutputType::otPresent, valid));
    }
}

void TBasicCustomMonitor::CheckPostFilterAndGetPresentStateValues() {
    MyPresentStateValue.clear();
    ObjectMeetsPostFilter.clear();
    for (TVmObject* o : MyObjectCache) {
        const TVmObject* filter = fPostFilter;
        if (fTrippingFilter && (fActiontoTake == 1 || fActiontoTake == 2) && fCanUseTripFilter) {
            filter = fTrippingFilter;
            fPostFilterisTrippingFilter = true;
        }
        if (!filter || o->MeetsFilter(filter)) {
            bool valid = false;
            ObjectMeetsPostFilter.push_back(true);
            MyPresentStateValue.push_back(
                o->SGGetValue(fTheField, fTheBusloc, TOutputType::otPresent, valid));
        } else {
            ObjectMeetsPostFilter.push_back(false);
            MyPresentStateValue.push_back(0.0);
        }
    }
}

bool TBasicCustomMonitor::ShouldReportFromViolationChangeCriteria(int idx) const {
    if (idx < 1 || idx > static_cast<int>(MyReferenceStateValue.size()) ||
        idx > static_cast<int>(MyPresentStateValue.size()))
        return false;
    const double ref = MyReferenceStateValue[idx - 1];
    double x = MyPresentStateValue[idx - 1] - ref;
    if (theMeaningType == TTSMonitorValueMeaning::tsmvmPercentDeviation) {
        if (ref == 0.0) return false;
        x = x / ref * 100.0;
    }
    bool suppressed = false;
    if (fNeverReportIncLessThan && (!fNeverReportDecLessThan || x >= 0) && x <= fIncreaseValue)
        suppressed = true;
    if (fNeverReportDecLessThan && (!fNeverReportIncLessThan || -x >= 0) && -x <= fDecreaseValue)
        suppressed = true;
    return !suppressed;
}

void TBasicCustomMonitor::SetUseofTripFiltertoFalse() {
    if (fPostFilterisTrippingFilter) fCanUseTripFilter = false;
}

std::string TBasicCustomMonitor::GetVariableName() const {
    return GetVariableNameForClass(fTheObjectType, fTheField, fTheBusloc);
}

void TBasicCustomMonitor::RemoveFilterReferences(const TVmObject* filter) {
    if (fPreFilter == filter) fPreFilter = nullptr;
    if (fPostFilter == filter) fPostFilter = nullptr;
    if (fTrippingFilter == filter) fTrippingFilter = nullptr;
}

TBasicCustomMonitor* TCustomMonitorList::FindCustomMonitorByNameWithIndex(const std::string& name,
                                                                          int& index) const {
    index = 0;
    if (items_.empty()) return nullptr;
    const std::string key = textutil::upperTrim(name);
    int lower = 0, upper = count() - 1;
    while (lower <= upper) {
        int middle = lower + (upper - lower) / 2;
        int c = textutil::compareOrdinal(key, textutil::upperTrim(items_[middle]->fName));
        if (c == 0) {
            index = middle;
            return items_[middle].get();
        }
        if (c < 0)
            upper = middle - 1;
        else
            lower = middle + 1;
    }
    index = lower;
    return nullptr;
}

void TCustomMonitorList::InsertCustomMonitor(VmPtr<TBasicCustomMonitor> m, int index) {
    index = std::clamp(index, 0, count());
    items_.insert(items_.begin() + index, std::move(m));
}

bool TCustomMonitorList::remove(const TBasicCustomMonitor* m) {
    auto it =
        std::find_if(items_.begin(), items_.end(), [m](const auto& p) { return p.get() == m; });
    if (it == items_.end()) return false;
    items_.erase(it);
    return true;
}

void TCustomMonitorList::sort() {
    std::stable_sort(items_.begin(), items_.end(), [](const auto& a, const auto& b) {
        return textutil::compareOrdinal(textutil::upperTrim(a->fName), textutil::upperTrim(b->fName)) <
               0;
    });
}

void TCustomMonitorList::BuildObjectCacheAndGetReferenceStateValues() {
    for (auto& m : items_)
        m->BuildObjectCacheAndGetReferenceStateValues();
}

void TCustomMonitorList::CheckPostFilterAndGetPresentStateValues() {
    for (auto& m : items_)
        m->CheckPostFilterAndGetPresentStateValues();
}

void TCustomMonitorList::RemoveFilterReferences(const TVmObject* filter) {
    for (auto& m : items_)
        m->RemoveFilterReferences(filter);
}

void TCustomMonitorList::WriteInfo(TStream& s, int version) const {
    for (const auto& m : items_)
        m->Store(s, version);
}

// ---------------------------------------------------------------------
// Fields

namespace {

using Monitor = TBasicCustomMonitor;

// The filter of location 0 (applied before), 1 (after) and 2 and above
// (the tripping filter).
TVmObject** filterSlot(Monitor& m, int32_t loc) {
    return loc == 0 ? &m.fPreFilter : (loc == 1 ? &m.fPostFilter : &m.fTrippingFilter);
}
TVmObject* const* filterSlot(const Monitor& m, int32_t loc) {
    return filterSlot(const_cast<Monitor&>(m), loc);
}

bool startsWithY(const std::string& t) {
    std::string u = textutil::upperTrim(t);
    return !u.empty() && u[0] == 'Y';
}

// A real number; text that does not read as one leaves the value.
template <double Monitor::*M>
bool putReal(Monitor& m, int32_t, const std::string& t, std::string&) {
    double v = 0;
    if (textutil::tryParseReal(t, v)) m.*M = v;
    return true;
}
template <double Monitor::*M>
std::optional<double> getReal(const Monitor& m, int32_t) {
    return m.*M;
}
template <double Monitor::*M>
std::string realText(const Monitor& m, const FieldTextArgs&) {
    return numberText(m.*M);
}

// The YES/NO flags that leave out small changes.
template <bool Monitor::*M>
std::optional<double> getFlag(const Monitor& m, int32_t) {
    return m.*M ? 1.0 : 0.0;
}
template <bool Monitor::*M>
bool putFlag(Monitor& m, int32_t, const std::string& t, std::string&) {
    m.*M = startsWithY(t);
    return true;
}

void putObjectType(Monitor& m, const std::string& t) {
    const ClassInfo* cls = m.TheDataModel ? m.TheDataModel->findVmObjectClass(t, false) : nullptr;
    if (!cls) return;
    if (cls != m.fTheObjectType) {
        m.fTheField = 0;
        m.fTheBusloc = 0;
    }
    m.fTheObjectType = cls;
    if (cls->OnlyAllowMonitoringSelfForCustomMonitor()) m.fTheObject = nullptr;
}

void putObject(Monitor& m, const std::string& t) {
    TVmObject* obj = m.TheDataModel ? m.TheDataModel->FindObjectFromSimpleString(t) : nullptr;
    if (!obj) return;
    if (m.fTheObject && &m.fTheObject->classInfo() != &obj->classInfo()) {
        m.fTheField = 0;
        m.fTheBusloc = 0;
    }
    m.fTheObject = obj;
    m.fTheObjectType = &obj->classInfo();
    if (m.fTheObjectType->OnlyAllowMonitoringSelfForCustomMonitor()) m.fTheObject = nullptr;
}

// The monitored field: a number or text field that the object type offers.
void putObjectField(Monitor& m, const std::string& t) {
    uint16_t field = 0;
    int32_t loc = 0;
    if (!m.fTheObjectType || !FindFieldForClassByVariableName(m.fTheObjectType, t, field, loc))
        return;
    int32_t maxLoc = 0;
    if (m.fTheObjectType->SGGetFieldAvail(field, loc, maxLoc, m.TheDataModel).empty()) return;
    TSGFieldTypeType type = variableType(m.fTheObjectType, field, loc);
    if (type != TSGFieldTypeType::SGFieldTypeSingle &&
        type != TSGFieldTypeType::SGFieldTypeInteger && type != TSGFieldTypeType::SGFieldTypeString)
        return;
    m.fTheField = field;
    m.fTheBusloc = loc;
}

// A new name: refused with a message when another monitor of the model
// holds it; the list is sorted again after a change.
void putName(Monitor& m, const std::string& t, std::string& msg) {
    std::string name = textutil::trim(t);
    if (name.empty()) return;
    if (textutil::upper(name) == textutil::upperTrim(m.fName)) {
        m.fName = name;
        return;
    }
    auto* dm = dynamic_cast<TVmDataModel*>(m.TheDataModel);
    int index = 0;
    if (dm && dm->CustomMonitors().FindCustomMonitorByNameWithIndex(name, index)) {
        msg = "A Custom Monitor with the name " + name + " already exists.";
        return;
    }
    m.fName = name;
    if (dm) dm->CustomMonitors().sort();
}

void putAction(Monitor& m, const std::string& t) {
    std::string u = textutil::upperTrim(t);
    if (u.empty()) return;
    if (u[0] == 'A') m.fActiontoTake = 2;
    if (u[0] == 'L') m.fActiontoTake = 0;
    if (u[0] == 'T') m.fActiontoTake = 1;
}

void putMeaning(Monitor& m, const std::string& t) {
    std::string u = textutil::upperTrim(t);
    if (u.rfind('A', 0) == 0) m.theMeaningType = TTSMonitorValueMeaning::tsmvmActualDeviation;
    if (u.rfind('P', 0) == 0) m.theMeaningType = TTSMonitorValueMeaning::tsmvmPercentDeviation;
}

// Entries that always count as handled.
template <void (*Set)(Monitor&, const std::string&)>
bool handled(Monitor& m, int32_t, const std::string& t, std::string&) {
    Set(m, t);
    return true;
}

void declareCustomMonitorFields(ClassInfo& c) {
    FieldTable<Monitor> t(c);
    t.globalRows(false);
    t.captionTableTexts(true);
    // The rows in the order of the monitor's file format. Fields of one
    // location read alike at every location.
    t.text(
         3561, 0, "Name", [](const Monitor& m, int32_t) { return m.fName; },
         [](Monitor& m, int32_t, const std::string& x, std::string& msg) {
             putName(m, x, msg);
             return true;
         })
        .everyLocation();
    t.yesNo(2577, 0, "Enabled", &getFlag<&Monitor::fEnabled>)
        .put(&putFlag<&Monitor::fEnabled>)
        .toggle(nullptr, [](Monitor& m, int32_t) { m.fEnabled = !m.fEnabled; })
        .textOnly()
        .everyLocation();
    t.text(
         3991, 0, "Category",
         [](const Monitor& m, int32_t) { return m.fCategoryList.CategoriesAsCSVString(); },
         [](Monitor& m, int32_t, const std::string& x, std::string&) {
             m.fCategoryList.setCategoriesAsCSVString(textutil::trim(x));
             return true;
         })
        .everyLocation();
    t.text(
         469, 0, "ObjectType",
         [](const Monitor& m, int32_t) {
             return m.fTheObjectType ? m.fTheObjectType->objectName() : std::string();
         },
         &handled<&putObjectType>)
        .level(kLevelExternal)
        .everyLocation();
    t.text(
         499, 0, "Object",
         [](const Monitor& m, int32_t) {
             return m.fTheObject
                        ? m.fTheObject->WhoAmIByKeyFieldStatus(objectSwitches().KeyIdentifierChoice)
                        : std::string();
         },
         &handled<&putObject>)
        .level(kLevelExternal)
        .everyLocation();
    t.text(
         655, 0, "ObjectField", [](const Monitor& m, int32_t) { return m.GetVariableName(); },
         &handled<&putObjectField>)
        .everyLocation();
    auto filterRow = [&t](int32_t loc, const char* name) -> FieldRow<Monitor>& {
        return t
            .text(
                659, loc, name,
                [](const Monitor& m, int32_t at) {
                    return filterText(*filterSlot(m, at), m.fTheObjectType,
                                      objectSwitches().KeyIdentifierChoice);
                },
                [](Monitor& m, int32_t at, const std::string& x, std::string&) {
                    TVmObject** slot = filterSlot(m, at);
                    if (textutil::trim(x).empty())
                        *slot = nullptr;
                    else if (TVmObject* f = filterFromText(m.TheDataModel, m.fTheObjectType, x))
                        *slot = f;
                    return true;
                })
            .toggle(nullptr, [](Monitor& m, int32_t at) {
                IFilterDirectory* d = externalLists().filters;
                if (!d) return;
                TVmObject** slot = filterSlot(m, at);
                *slot = d->nextFilterForClass(*slot, m.fTheObjectType);
            });
    };
    filterRow(0, "FilterPre");
    filterRow(1, "FilterPost");
    t.yesNo(3065, 0, "UseMinIncrease", &getFlag<&Monitor::fNeverReportIncLessThan>)
        .put(&putFlag<&Monitor::fNeverReportIncLessThan>)
        .toggle(nullptr,
                [](Monitor& m, int32_t) { m.fNeverReportIncLessThan = !m.fNeverReportIncLessThan; })
        .textOnly();
    t.real(250, 0, "MinIncrease", &getReal<&Monitor::fIncreaseValue>)
        .format(&realText<&Monitor::fIncreaseValue>)
        .put(&putReal<&Monitor::fIncreaseValue>);
    t.yesNo(3065, 1, "UseMinDecrease", &getFlag<&Monitor::fNeverReportDecLessThan>)
        .put(&putFlag<&Monitor::fNeverReportDecLessThan>)
        .toggle(nullptr,
                [](Monitor& m, int32_t) { m.fNeverReportDecLessThan = !m.fNeverReportDecLessThan; })
        .textOnly();
    t.real(250, 1, "MinDecrease", &getReal<&Monitor::fDecreaseValue>)
        .format(&realText<&Monitor::fDecreaseValue>)
        .put(&putReal<&Monitor::fDecreaseValue>);
    // The locations above 1 (not offered) read 0 and the decrease flag,
    // and take writes unchanged.
    auto unchanged = [](Monitor&, int32_t, const std::string&, std::string&) { return true; };
    t.real(250, 2, nullptr, [](const Monitor&, int32_t) -> std::optional<double> { return 0.0; })
        .format([](const Monitor&, const FieldTextArgs&) { return numberText(0.0); })
        .put(unchanged)
        .hidden()
        .everyLocation();
    t.yesNo(3065, 2, nullptr, &getFlag<&Monitor::fNeverReportDecLessThan>)
        .put(unchanged)
        .toggle(nullptr, [](Monitor&, int32_t) {})
        .textOnly()
        .hidden()
        .everyLocation();
    t.text(
         2208, 0, "ValueMeaning",
         [](const Monitor& m, int32_t) {
             return std::string(m.theMeaningType == TTSMonitorValueMeaning::tsmvmPercentDeviation
                                    ? "Percent"
                                    : "Actual");
         },
         &handled<&putMeaning>)
        .toggle(
            [](const Monitor&, int32_t, std::vector<std::string>& ch) {
                ch = {"Actual Chance", "Percent Change"};
            },
            [](Monitor& m, int32_t) {
                m.theMeaningType = m.theMeaningType == TTSMonitorValueMeaning::tsmvmPercentDeviation
                                       ? TTSMonitorValueMeaning::tsmvmActualDeviation
                                       : TTSMonitorValueMeaning::tsmvmPercentDeviation;
            })
        .everyLocation();
    // The tripping filter also answers the locations above 2.
    filterRow(2, "TrippingFilter").everyLocation();
    t.text(
         4062, 0, "ActionToTake",
         [](const Monitor& m, int32_t) {
             return std::string(m.fActiontoTake < 3 ? kActions[m.fActiontoTake] : "");
         },
         &handled<&putAction>)
        .toggle(
            [](const Monitor&, int32_t, std::vector<std::string>& ch) {
                ch = {kActions[0], kActions[1], kActions[2]};
            },
            nullptr)
        .everyLocation();
    t.real(4245, 0, "MaxTimeDelayToConsider", &getReal<&Monitor::fMaximumTimeDelayToConsider>)
        .format(&realText<&Monitor::fMaximumTimeDelayToConsider>)
        .put(&putReal<&Monitor::fMaximumTimeDelayToConsider>)
        .everyLocation();
    t.install();
}

}  // namespace

void registerCustomMonitors(Registry& r) {
    ClassInfo& c = TBasicCustomMonitor::Class();
    if (c.sealed()) return;
    r.addClass(c);
    ClassHooks& h = c.hooks();
    h.getKeyFields = [](const ClassInfo&) {
        KeyFieldSet k;
        k.add(3561, 0);
        return k;
    };
    h.getKeyFieldsSecondary = h.getKeyFields;
    // The file format writes the named rows in their order.
    h.addFileFormatFields = [](const ClassInfo&, TSGFieldList& list) {
        for (const auto& row : TBasicCustomMonitor::Class().fieldRows())
            if (!row->name.empty()) list.addfield(row->field, row->loc);
    };
    h.priorityFields = [](const ClassInfo&, TSGFieldList& list, TAuxDataKeyTypes) {
        list.addfield(469, 0);
        list.addfield(499, 0);
    };
    h.putDataAllowBlanksClass = [](const ClassInfo&, uint16_t field) { return field == 3991; };
    declareCustomMonitorFields(c);
    c.seal();
}

}  // namespace kx
