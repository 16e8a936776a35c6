#include "objects/monitor/MonitorsAlarms.hpp"

#include <algorithm>
#include <cmath>

#include "core/captions/Captions.hpp"
#include "core/text/DateTimeText.hpp"
#include "core/captions/FieldList.hpp"
#include "core/text/FormatSettings.hpp"
#include "core/text/NumberFormat.hpp"
#include "core/text/TextConvert.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/DataModel.hpp"
#include "objects/base/FieldTable.hpp"
#include "objects/expr/Filter.hpp"
#include "objects/base/GlobalFields.hpp"
#include "objects/base/ObjectSwitches.hpp"
#include "objects/base/Registry.hpp"
#include "objects/base/VariableNames.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TVmRTMonitorSeverity, TVmObject)
KX_VM_CLASS_DEFINE(TVmRTAlarm, TVmObject)
KX_VM_CLASS_DEFINE(TVmRTMonitor, TVmDataObject)

namespace {

constexpr uint16_t kRTMonName = 3335;
constexpr uint16_t kRTMonActive = 3336;
constexpr uint16_t kRTMonType = 3337;
constexpr uint16_t kRTMonStart = 3338;
constexpr uint16_t kRTMonEnd = 3339;
constexpr uint16_t kRTMonSeverity = 3340;
constexpr uint16_t kRTAlarmStart = 3341;
constexpr uint16_t kRTAlarmEnd = 3342;
constexpr uint16_t kRTSeverityName = 3344;
constexpr uint16_t kRTSeverityLevel = 3345;
constexpr uint16_t kRTDescriptionExpression = 3356;
constexpr uint16_t kAlarmSoundFile = 3571;
constexpr uint16_t kRTMonitorType = 3961;
constexpr uint16_t kRTAckAlarm = 3962;
constexpr uint16_t kRTAlarmNumber = 3963;
constexpr uint16_t kRTAlarmAreaName = 3964;
constexpr uint16_t kRTAlarmZoneName = 3965;
constexpr uint16_t kPersistUntilAck = 3966;
constexpr uint16_t kRTAlarmSubName = 3969;
constexpr uint16_t kChangeWatchField = 3970;
constexpr uint16_t kRTAlarmChange = 3971;
constexpr uint16_t kRTAlarmAckOperator = 3972;
constexpr uint16_t kFilterName = 659;
constexpr uint16_t kWhoAmI = 499;
constexpr uint16_t kAlarmDesc = 1542;
constexpr uint16_t kSchedStartDate = 1457;
constexpr uint16_t kSchedEndDate = 1459;
constexpr uint16_t kChangedAliases = 4521;
constexpr uint16_t kCustomExpressionStr = 3354;
constexpr uint16_t kLabel = 867;

// The pattern of the date-time settings applied to a value.
std::string formatWithPattern(const std::string& pattern, const DateTimeParts& p,
                              const TFormatSettings& fs) {
    std::string out;
    auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    bool ampm =
        pattern.find("AMPM") != std::string::npos || pattern.find("AM/PM") != std::string::npos;
    std::size_t i = 0;
    while (i < pattern.size()) {
        auto runOf = [&](char c) {
            std::size_t n = 0;
            while (i + n < pattern.size() &&
                   std::tolower(static_cast<unsigned char>(pattern[i + n])) == c)
                ++n;
            return n;
        };
        char c = pattern[i];
        char lc = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (pattern.compare(i, 5, "AM/PM") == 0 || pattern.compare(i, 4, "AMPM") == 0) {
            out += p.hour < 12 ? fs.TimeAMString : fs.TimePMString;
            i += pattern.compare(i, 5, "AM/PM") == 0 ? 5 : 4;
            continue;
        }
        std::size_t n = 0;
        switch (lc) {
            case 'd':
                n = runOf('d');
                out += n >= 2 ? two(p.day) : std::to_string(p.day);
                break;
            case 'm':
                n = runOf('m');
                out += n >= 2 ? two(p.month) : std::to_string(p.month);
                break;
            case 'y':
                n = runOf('y');
                out += n >= 3 ? std::to_string(p.year) : two(p.year % 100);
                break;
            case 'h': {
                n = runOf('h');
                int h = p.hour;
                if (ampm) h = h % 12 == 0 ? 12 : h % 12;
                out += n >= 2 ? two(h) : std::to_string(h);
                break;
            }
            case 'n':
                n = runOf('n');
                out += n >= 2 ? two(p.minute) : std::to_string(p.minute);
                break;
            case 's':
                n = runOf('s');
                out += n >= 2 ? two(p.second) : std::to_string(p.second);
                break;
            case 'z': {
                n = runOf('z');
                std::string ms = std::to_string(p.millisecond);
                out += n >= 3 ? std::string(3 - ms.size(), '0') + ms : ms;
                break;
            }
            case '/':
                out += fs.DateSeparator;
                n = 1;
                break;
            case ':':
                out += fs.TimeSeparator;
                n = 1;
                break;
            default:
                out += c;
                n = 1;
                break;
        }
        i += n;
    }
    return out;
}

// A date-time as text: the short date, then (unless midnight) a blank and
// the long time.
std::string dateTimeText(double value, const TFormatSettings& fs) {
    DateTimeParts p;
    if (!DecodeDateTime(value, p)) return {};
    std::string t = formatWithPattern(fs.ShortDateFormat, p, fs);
    if (p.hour != 0 || p.minute != 0 || p.second != 0 || p.millisecond != 0)
        t += " " + formatWithPattern(fs.LongTimeFormat, p, fs);
    return t;
}

TFormatSettings fileFormatSettings() {
    TFormatSettings fs = processFormatSettings();
    fs.DateSeparator = '-';
    fs.TimeSeparator = ':';
    fs.DecimalSeparator = '.';
    return fs;
}

// The text of a field of the violating object by its global name.
std::string fieldByName(const TVmObject* obj, const char* name, int32_t loc) {
    if (!obj) return {};
    int f = findGlobalFieldByName(name);
    if (f <= 0) return {};
    return obj->SGGetField(static_cast<uint16_t>(f), loc, 0, 0);
}

}  // namespace

std::string RTDateTimeText(double value) {
    return dateTimeText(value, processFormatSettings());
}

bool RTReadDateTime(const std::string& text, double& value) {
    double v = 0.0;
    if (TryTextToDateTime(textutil::trim(text), v, fileFormatSettings()) ||
        TryTextToDateTime(textutil::trim(text), v, processFormatSettings())) {
        value = v;
        return true;
    }
    return false;
}

bool& rtCustomExpressionsExist() {
    static bool exists = true;
    return exists;
}

// ---------------------------------------------------------------------
// TDiffProxy

TDiffValue TDiffProxy::getValue(const TFieldAndLoc& fl) const {
    auto it = fvalueDictionary.find(fl);
    return it == fvalueDictionary.end() ? TDiffValue{} : it->second;
}

void TDiffProxy::AddReplaceValue(const TFieldAndLoc& fl, const TDiffValue& val) {
    fvalueDictionary[fl] = val;
}

void TDiffProxy::add(const TFieldAndLoc& fl, const TDiffValue& val) {
    if (!fvalueDictionary.emplace(fl, val).second) throw Exception("Duplicates not allowed");
}

// ---------------------------------------------------------------------
// Severity levels

TVmRTMonitorSeverity* TVmRTMonitorSeverity::CreateWithName(const std::string& setName,
                                                           int32_t setLevel,
                                                           TVmRTSeverityList* sevList) {
    std::string n = setName;
    if (n.empty()) n = sevList ? sevList->GetUniqueNewName() : std::string("New Severity");
    auto s = makeVm<TVmRTMonitorSeverity>(n);
    s->level = setLevel;
    s->mySeverityList = sevList;
    if (sevList) return sevList->append(std::move(s));
    return s.release();
}

std::unique_ptr<TVmRTSeverityList> TVmRTSeverityList::CreateDefaultSeverityLevels() {
    auto list = std::make_unique<TVmRTSeverityList>();
    int32_t level = 1;
    for (const char* n : {"Informational", "Warning", "Critical", "Multiple", "Scheduled",
                          "Data Source Down", "Data Source Up"})
        TVmRTMonitorSeverity::CreateWithName(n, level++, list.get());
    return list;
}

TVmRTMonitorSeverity* TVmRTSeverityList::FindSeverity(const std::string& theName) const {
    std::string t = textutil::trim(theName);
    for (const auto& s : items_)
        if (textutil::sameText(s->name, t)) return s.get();
    return nullptr;
}

TVmRTMonitorSeverity* TVmRTSeverityList::AddSeverity(const std::string& theName) {
    return TVmRTMonitorSeverity::CreateWithName(theName, 0, this);
}

std::string TVmRTSeverityList::GetUniqueNewName() const {
    const std::string base = "New Severity";
    if (!FindSeverity(base)) return base;
    for (int i = 1;; ++i) {
        std::string n = base + " " + std::to_string(i);
        if (!FindSeverity(n)) return n;
    }
}

TVmRTMonitorSeverity* TVmRTSeverityList::append(VmPtr<TVmRTMonitorSeverity> s) {
    s->mySeverityList = this;
    items_.push_back(std::move(s));
    return items_.back().get();
}

bool TVmRTSeverityList::remove(const TVmObject* s) {
    auto it =
        std::find_if(items_.begin(), items_.end(), [s](const auto& p) { return p.get() == s; });
    if (it == items_.end()) return false;
    items_.erase(it);
    return true;
}

// ---------------------------------------------------------------------
// Alarms

TVmRTAlarm::TVmRTAlarm(TVmGenericDataModel* dm, TVmObject* violating, double start)
    : model(dm), violatingObject(violating), startTime(start) {}

TVmRTAlarm::TVmRTAlarm(TVmGenericDataModel* dm, TVmRTMonitor* monitor, TVmObject* violating,
                       double start)
    : model(dm), violatingMonitor(monitor), violatingObject(violating), startTime(start) {
    if (!monitor || !violating) return;
    auto description = [violating](int32_t n) {
        return n >= 1 ? violating->SGGetField(kCustomExpressionStr, n - 1, 0, 0) : std::string();
    };
    fshortDescription = description(monitor->fshortDescriptionExpression);
    flongDescription = description(monitor->flongDescriptionExpression);
}

std::string TVmRTAlarm::whoAmI(TIDType idBy, int option) const {
    TFormatSettings fs = fileFormatSettings();
    std::string s = violatingMonitor ? violatingMonitor->name : std::string();
    s += " | " + dateTimeText(startTime, fs);
    if (violatingObject) {
        std::string who = violatingObject->whoAmI(idBy, true, option);
        if (!who.empty()) s += " | " + who;
    }
    return s;
}

bool TVmRTAlarm::AlarmUsesDerivedStatus() const {
    constexpr uint16_t kBusObjectOnline = 362;
    const auto* filter =
        violatingMonitor ? dynamic_cast<const TFilter*>(violatingMonitor->alarmFilter()) : nullptr;
    if (!filter) return false;
    std::vector<TFieldUsedRecord> used;
    filter->GetFieldsUsedByFilter(used);
    const int derived = findGlobalFieldByName("DerivedStatus");
    for (const TFieldUsedRecord& u : used)
        if ((derived > 0 && u.field == derived) || (u.field == kBusObjectOnline && u.loc == 1))
            return true;
    return false;
}

void TVmRTAlarm::addSorted(std::vector<std::string>& list, const std::string& text) {
    auto less = [](const std::string& a, const std::string& b) {
        return textutil::compareNoCase(a, b) < 0;
    };
    auto it = std::lower_bound(list.begin(), list.end(), text, less);
    if (it != list.end() && textutil::compareNoCase(*it, text) == 0) return;
    list.insert(it, text);
}

void TVmRTAlarm::SetAliasNameList(const std::vector<std::string>& list) {
    for (const std::string& t : list)
        addSorted(fAliasNameList, t);
}

void TVmRTAlarm::SetChangedAliasNameList(const std::vector<std::string>& list) {
    for (const std::string& t : list)
        addSorted(fChangedAliasNameList, t);
}

void TVmRTAlarm::GetFieldList(TSGFieldList* fieldList) {
    if (!fieldList) return;
    const std::pair<uint16_t, int32_t> first[] = {
        {kRTMonName, 0},      {kWhoAmI, 0},     {kWhoAmI, 1},
        {kRTAlarmStart, 0},   {kRTAlarmEnd, 0}, {kRTSeverityLevel, 0},
        {kRTSeverityName, 0}, {kAlarmDesc, 0},  {kAlarmDesc, 1}};
    for (auto [f, l] : first)
        fieldList->addfield(f, l, 3, 6);
    const std::pair<uint16_t, int32_t> rest[] = {{kRTAckAlarm, 1},
                                                 {kRTAlarmEnd, 1},
                                                 {kRTAlarmChange, 0},
                                                 {kChangedAliases, 0},
                                                 {kRTAlarmAckOperator, 0}};
    for (auto [f, l] : rest)
        fieldList->addfield(f, l, 0, 0);
}

TVmRTAlarm* TVmRTAlarmList::AddAlarmByObjectAndStart(TVmGenericDataModel* dm, TVmObject* violObj,
                                                     double startTime) {
    items_.push_back(makeVm<TVmRTAlarm>(dm, monitorForList, violObj, startTime));
    return items_.back().get();
}

TVmRTAlarm* TVmRTAlarmList::FindAlarmByObjectAndStart(const TVmObject* violObj,
                                                      double startTime) const {
    constexpr double kOneMillisecond = 1.0 / 86400000.0;
    for (const auto& a : items_)
        if (a->violatingObject == violObj && std::fabs(a->startTime - startTime) < kOneMillisecond)
            return a.get();
    return nullptr;
}

TVmRTAlarm* TVmRTAlarmList::FindExistingAlarmsByObject(const TVmObject* violObj) const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if ((*it)->violatingObject == violObj) return it->get();
    return nullptr;
}

int TVmRTAlarmList::FindAllExistingAlarmsByObject(const TVmObject* violObj,
                                                  std::vector<TVmRTAlarm*>* violobjs) const {
    if (!violobjs) return 0;
    for (const auto& a : items_)
        if (a->violatingObject == violObj) violobjs->push_back(a.get());
    return static_cast<int>(violobjs->size());
}

TVmRTAlarmList::~TVmRTAlarmList() {
    clear();
}

void TVmRTAlarmList::clear() {
    std::vector<VmPtr<TVmRTAlarm>> gone;
    gone.swap(items_);
}

bool TVmRTAlarmList::remove(const TVmObject* alarm) {
    auto it = std::find_if(items_.begin(), items_.end(),
                           [alarm](const auto& p) { return p.get() == alarm; });
    if (it == items_.end()) return false;
    VmPtr<TVmRTAlarm> gone = std::move(*it);
    items_.erase(it);
    return true;
}

// ---------------------------------------------------------------------
// Monitors

TVmRTMonitor::TVmRTMonitor()
    : fRTMonitorAlarmList(std::make_unique<TVmRTAlarmList>()),
      fTrackFilter(std::make_unique<TFilterOrConditionRecord>()),
      fAlarmFilter(std::make_unique<TFilterOrConditionRecord>()) {}

TVmRTMonitor::TVmRTMonitor(std::string theName, TVmRTMonitorList* theMonitorList)
    : fRTMonitorAlarmList(std::make_unique<TVmRTAlarmList>(this)),
      name(std::move(theName)),
      owner(theMonitorList),
      fTrackFilter(std::make_unique<TFilterOrConditionRecord>()),
      fAlarmFilter(std::make_unique<TFilterOrConditionRecord>()) {}

namespace {

// Holds the named filter of the class in the record, or nothing. Only
// filters of the global list are taken (no condition texts).
void holdFilter(TFilterOrConditionRecord& record, const ClassInfo* cls, const std::string& name) {
    const std::string n = textutil::trim(name);
    if (cls && !n.empty() && GetFilterList().FindFilter(cls, n))
        record.SetCriteriaString(cls, n);
    else
        record.Clear();
}

}  // namespace

const TVmObject* TVmRTMonitor::trackFilter() const {
    return fTrackFilter->item();
}

const TVmObject* TVmRTMonitor::alarmFilter() const {
    return fAlarmFilter->item();
}

void TVmRTMonitor::setTrackFilter(const std::string& name) {
    holdFilter(*fTrackFilter, objectType, name);
}

void TVmRTMonitor::setAlarmFilter(const std::string& name) {
    holdFilter(*fAlarmFilter, objectType, name);
}

std::string TVmRTMonitor::trackFilterName() const {
    return fTrackFilter->GetCriteriaString(objectType);
}

std::string TVmRTMonitor::alarmFilterName() const {
    return fAlarmFilter->GetCriteriaString(objectType);
}

TVmRTMonitor::~TVmRTMonitor() {
    fRTMonitorAlarmList.reset();
    fpastTimePointValueDictionary.clear();
}

TVmGenericDataModel* TVmRTMonitor::getDataModel() const {
    return owner ? owner->model : nullptr;
}

TVmRTMonitor* TVmRTMonitorList::AddMonitor(const std::string& theName) {
    return Add(makeVm<TVmRTMonitor>(theName, this));
}

TVmRTMonitor* TVmRTMonitorList::AddMonitorAndSeverity(const std::string& theName,
                                                      TVmRTMonitorSeverity* theSev) {
    TVmRTMonitor* m = AddMonitor(theName);
    m->severity = theSev;
    return m;
}

TVmRTMonitor* TVmRTMonitorList::Add(VmPtr<TVmRTMonitor> m) {
    m->owner = this;
    if (!m->fRTMonitorAlarmList) m->fRTMonitorAlarmList = std::make_unique<TVmRTAlarmList>();
    m->fRTMonitorAlarmList->monitorForList = m.get();
    items_.push_back(std::move(m));
    return items_.back().get();
}

TVmRTMonitor* TVmRTMonitorList::FindMonitor(const std::string& theName) const {
    std::string t = textutil::trim(theName);
    for (const auto& m : items_)
        if (textutil::sameText(m->name, t)) return m.get();
    return nullptr;
}

const ClassInfo* TVmRTMonitorList::FindSupportedObjClass(const std::string& theName) const {
    for (const ClassInfo* c : objClassList)
        if (c && c->objectNamePretty() == theName) return c;
    return nullptr;
}

TVmRTAlarm* TVmRTMonitorList::FindAlarm(const TVmObject* theObject) const {
    for (const auto& m : items_)
        for (const auto& a : m->fRTMonitorAlarmList->items())
            if (a->violatingObject == theObject) return a.get();
    return nullptr;
}

void TVmRTMonitorList::FindAlarmsForObject(const TVmObject* theObject,
                                           std::vector<TVmRTAlarm*>& returnList) const {
    for (const auto& m : items_)
        for (const auto& a : m->fRTMonitorAlarmList->items())
            if (a->violatingObject == theObject && !a->fAlarmAck && !a->fAlarmSched)
                returnList.push_back(a.get());
}

void TVmRTMonitorList::AckAllAlarms() {
    for (const auto& m : items_)
        for (const auto& a : m->fRTMonitorAlarmList->items())
            a->PutData(kRTAckAlarm, 0, "YES");
    RefreshAlarmGrid();
}

void TVmRTMonitorList::ClearAllAlarms() {
    for (const auto& m : items_)
        m->fRTMonitorAlarmList->clear();
    RefreshAlarmGrid();
}

void TVmRTMonitorList::ForgetReferencesTo(const TVmObject* obj) {
    if (!obj) return;
    for (const auto& m : items_) {
        if (m->severity == obj) m->severity = nullptr;
        if (!m->fRTMonitorAlarmList) continue;
        for (const auto& a : m->fRTMonitorAlarmList->items()) {
            if (a->violatingObject == obj) a->violatingObject = nullptr;
            if (a->fschedAction == obj) a->fschedAction = nullptr;
            if (a->impactingScheduleAction == obj) a->impactingScheduleAction = nullptr;
        }
    }
}

void TVmRTMonitorList::RefreshAlarmGrid() {
    if (fAlarmGrid) fAlarmGrid();
}

TVmRTMonitorList::~TVmRTMonitorList() {
    std::vector<VmPtr<TVmRTMonitor>> gone;
    gone.swap(items_);
}

bool TVmRTMonitorList::remove(const TVmObject* m) {
    auto it =
        std::find_if(items_.begin(), items_.end(), [m](const auto& p) { return p.get() == m; });
    if (it == items_.end()) return false;
    VmPtr<TVmRTMonitor> gone = std::move(*it);
    items_.erase(it);
    return true;
}

// ---------------------------------------------------------------------
// Field protocol

namespace {

using Monitor = TVmRTMonitor;
using Alarm = TVmRTAlarm;
using Severity = TVmRTMonitorSeverity;

// Date and time fields of an alarm: a blank entry changes nothing.
template <double Alarm::*M>
bool putDateTime(Alarm& a, int32_t, const std::string& t, std::string&) {
    if (!textutil::trim(t).empty()) RTReadDateTime(t, a.*M);
    return true;
}

// The area, zone and substation names of the violating object, by location.
template <const char* Name>
std::string violatorField(const Alarm& a, const FieldTextArgs& x) {
    return fieldByName(a.violatingObject, Name, x.loc);
}
constexpr char kAreaName[] = "AreaName";
constexpr char kZoneName[] = "ZoneName";
constexpr char kSubName[] = "SubName";

void registerSeverity(Registry& r) {
    ClassInfo& c = TVmRTMonitorSeverity::Class();
    if (c.sealed()) return;
    r.addClass(c);
    ClassHooks& h = c.hooks();
    h.objectName = [](const ClassInfo&) { return std::string("RealTime_MonitorSeverity"); };
    h.objectNamePretty = [](const ClassInfo&) {
        std::string p = GetDisplayObjectNamePretty("RealTime_MonitorSeverity");
        return p.empty() ? std::string("Real-Time Monitor Severity") : p;
    };
    h.objectPathPretty = [](const ClassInfo&, TVmGenericDataModel*) {
        return std::string("Real-Time Alarms");
    };
    h.getKeyFields = [](const ClassInfo&) {
        KeyFieldSet k;
        k.add(kRTSeverityName, 0);
        return k;
    };
    // Each field is offered at location 0; its text is there only, while
    // a write at any location takes effect.
    FieldTable<Severity> t(c);
    t.captionTableTexts(true);
    t.text(
         kRTSeverityName, 0, "RTSeverityName", [](const Severity& s, int32_t) { return s.name; },
         [](Severity& s, int32_t, const std::string& x, std::string&) {
             s.name = textutil::trim(x);
             return true;
         })
        .globalOnly()
        .caption("RT Severity Name")
        .everyLocation()
        .blankElsewhere();
    t.integer<&Severity::level>(kRTSeverityLevel, 0, "RTSeverityLevel")
        .globalOnly()
        .caption("RT Severity Level")
        .width(0)
        .textOnly()
        .everyLocation()
        .blankElsewhere();
    t.install();
    c.seal();
}

void registerMonitor(Registry& r) {
    ClassInfo& c = TVmRTMonitor::Class();
    if (c.sealed()) return;
    r.addClass(c);
    ClassHooks& h = c.hooks();
    h.objectName = [](const ClassInfo&) { return std::string("RealTime_Monitor"); };
    h.objectNamePretty = [](const ClassInfo&) {
        std::string p = GetDisplayObjectNamePretty("RealTime_Monitor");
        return p.empty() ? std::string("Real-Time Monitor") : p;
    };
    h.objectPathPretty = [](const ClassInfo&, TVmGenericDataModel*) {
        return std::string("Real-Time Alarms");
    };
    h.dataMaintainerSupport = [](const ClassInfo&) { return TDataMaintainerSupport::dmsupYes; };
    h.getKeyFields = [](const ClassInfo&) {
        KeyFieldSet k;
        k.add(kRTMonName, 0);
        return k;
    };
    h.priorityFields = [](const ClassInfo& self, TSGFieldList& list, TAuxDataKeyTypes kt) {
        TVmDataObject::Class().PriorityFields(list, kt);
        (void)self;
        list.addfield(kRTMonType, 0);
    };
    h.addFileFormatFields = [](const ClassInfo&, TSGFieldList& list) {
        list.addfield(kRTMonName, 0);
        list.addfield(kRTMonActive, 0);
        list.addfield(kRTMonType, 0);
        list.addfield(kRTMonitorType, 0);
        list.addfield(kFilterName, 0);
        list.addfield(kFilterName, 1);
        list.addfield(kRTMonStart, 0, 3, 6);
        list.addfield(kRTMonEnd, 0, 3, 6);
        list.addfield(kRTMonSeverity, 0, 3, 6);
        list.addfield(kRTDescriptionExpression, 0);
        list.addfield(kRTDescriptionExpression, 1);
        list.addfield(kAlarmSoundFile, 0);
        list.addfield(kPersistUntilAck, 0);
        list.addfield(kChangeWatchField, 0);
    };
    // The fields are offered at location 0 (the filters and description
    // expressions at 0 and 1); their texts are there only, while a write at
    // any location takes effect.
    FieldTable<Monitor> t(c);
    t.captionTableTexts(true);
    t.text(
         kRTMonName, 0, "RTMonName", [](const Monitor& m, int32_t) { return m.name; },
         [](Monitor& m, int32_t, const std::string& x, std::string&) {
             m.name = textutil::trim(x);
             return true;
         })
        .globalOnly()
        .caption("RT Monitor Name")
        .everyLocation()
        .blankElsewhere();
    t.yesNo<&Monitor::active>(kRTMonActive, 0, "RTMonActive")
        .globalOnly()
        .caption("RT Monitor Active")
        .textOnly()
        .everyLocation()
        .blankElsewhere();
    t.text(
         kRTMonType, 0, "RTMonType",
         [](const Monitor& m, int32_t) {
             return m.objectType ? m.objectType->objectNamePretty() : std::string();
         },
         [](Monitor& m, int32_t, const std::string& x, std::string&) {
             if (m.owner)
                 if (const ClassInfo* cls = m.owner->FindSupportedObjClass(x)) m.objectType = cls;
             return true;
         })
        .globalOnly()
        .caption("RT Monitor Type")
        .everyLocation()
        .blankElsewhere()
        .toggle(
            [](const Monitor& m, int32_t, std::vector<std::string>& ch) {
                if (const TVmRTMonitorList* l = m.owner)
                    for (const ClassInfo* cls : l->objClassList)
                        ch.push_back(cls->objectNamePretty());
            },
            [](Monitor& m, int32_t) {
                if (!m.owner || m.owner->objClassList.empty()) return;
                const auto& l = m.owner->objClassList;
                auto it = std::find(l.begin(), l.end(), m.objectType);
                const ClassInfo* next =
                    (it == l.end() || it + 1 == l.end()) ? l.front() : *(it + 1);
                m.PutData(kRTMonType, 0, next->objectNamePretty());
            });
    t.yesNo<&Monitor::fChangeMonitor>(kRTMonitorType, 0, "RTMonitorType")
        .globalOnly()
        .caption("Monitor Type")
        .textOnly()
        .everyLocation()
        .blankElsewhere();
    // The filter that the monitor tracks ("All" without one) and the one
    // its alarms are filtered by.
    t.text(
         kFilterName, 0, "FilterName",
         [](const Monitor& m, int32_t) {
             return m.trackFilter() ? m.trackFilterName() : std::string("All");
         },
         [](Monitor& m, int32_t, const std::string& x, std::string&) {
             m.setTrackFilter(x);
             return true;
         })
        .globalOnly()
        .caption("Filter Name");
    t.text(
        kFilterName, 1, nullptr, [](const Monitor& m, int32_t) { return m.alarmFilterName(); },
        [](Monitor& m, int32_t, const std::string& x, std::string&) {
            m.setAlarmFilter(x);
            return true;
        });
    // The other locations (not offered) read empty and refuse writes.
    t.text(
         kFilterName, 2, nullptr, [](const Monitor&, int32_t) { return std::string(); },
         [](Monitor&, int32_t, const std::string&, std::string&) { return false; })
        .hidden()
        .everyLocation();
    t.real<&Monitor::startDuration>(kRTMonStart, 0, "RTMonStart")
        .globalOnly()
        .caption("RT Monitor Start")
        .everyLocation()
        .blankElsewhere();
    t.real<&Monitor::endDuration>(kRTMonEnd, 0, "RTMonEnd")
        .globalOnly()
        .caption("RT Monitor End")
        .everyLocation()
        .blankElsewhere();
    t.text(
         kRTMonSeverity, 0, "RTMonSeverity",
         [](const Monitor& m, int32_t) { return m.severity ? m.severity->name : std::string(); },
         [](Monitor& m, int32_t, const std::string& x, std::string&) {
             if (m.severity && m.severity->mySeverityList)
                 if (TVmRTMonitorSeverity* s = m.severity->mySeverityList->FindSeverity(x))
                     m.severity = s;
             return true;
         })
        .globalOnly()
        .caption("RT Monitor Severity")
        .everyLocation()
        .blankElsewhere()
        .toggle(
            [](const Monitor& m, int32_t, std::vector<std::string>& ch) {
                if (m.severity && m.severity->mySeverityList)
                    for (int i = 0; i < m.severity->mySeverityList->count(); ++i)
                        ch.push_back(m.severity->mySeverityList->item(i)->name);
            },
            [](Monitor& m, int32_t) {
                if (!m.severity || !m.severity->mySeverityList) return;
                TVmRTSeverityList* l = m.severity->mySeverityList;
                int i = 0;
                while (i < l->count() && l->item(i) != m.severity)
                    ++i;
                TVmRTMonitorSeverity* next = l->item(i + 1 < l->count() ? i + 1 : 0);
                if (next) m.PutData(kRTMonSeverity, 0, next->name);
            });
    // The string expressions of the short (0; also every location above 1)
    // and the long (1) alarm description; -1 reads blank.
    auto descriptionRow = [&t](int32_t loc, const char* name) -> FieldRow<Monitor>& {
        return t.text(
            kRTDescriptionExpression, loc, name,
            [](const Monitor& m, int32_t at) {
                int32_t n = at == 1 ? m.flongDescriptionExpression : m.fshortDescriptionExpression;
                return n < 0 ? std::string() : textutil::intToStr(n);
            },
            [](Monitor& m, int32_t at, const std::string& x, std::string& msg) {
                if (!rtCustomExpressionsExist()) return true;
                int32_t v = 0;
                if (!textutil::tryParseInt(x, v)) {
                    msg = "'" + textutil::trim(x) + "' is not a valid integer value";
                    return false;
                }
                (at == 1 ? m.flongDescriptionExpression : m.fshortDescriptionExpression) = v;
                return true;
            });
    };
    descriptionRow(0, "RTDescriptionExpression")
        .globalOnly()
        .caption("String Expression for Description")
        .type(TSGFieldTypeType::SGFieldTypeInteger)
        .everyLocation()
        .blankElsewhere();
    descriptionRow(1, nullptr);
    // The sound file is not kept: it reads blank and takes any write.
    t.text(
         kAlarmSoundFile, 0, "RealTimeMontiorAlarmSoundFileName",
         [](const Monitor&, int32_t) { return std::string(); },
         [](Monitor&, int32_t, const std::string&, std::string&) { return true; })
        .globalOnly()
        .caption("Montor Alarm Filename")
        .everyLocation();
    t.yesNo<&Monitor::fPersistUntilAck>(kPersistUntilAck, 0, "PersistUntilAck")
        .globalOnly()
        .caption("Alarm Persistence")
        .textOnly()
        .everyLocation()
        .blankElsewhere();
    t.text(
         kChangeWatchField, 0, "ChangeWatchField",
         [](const Monitor& m, int32_t) {
             return GetVariableNameForClass(m.objectType, m.fchangeWatchField,
                                            m.fchangeWatchBusLoc);
         },
         [](Monitor& m, int32_t, const std::string& x, std::string&) {
             uint16_t f = 0;
             int32_t l = 0;
             FindFieldForClassByVariableName(m.objectType, textutil::trim(x), f, l);
             m.fchangeWatchField = f;
             m.fchangeWatchBusLoc = l;
             return true;
         })
        .globalOnly()
        .caption("Change watch field")
        .everyLocation()
        .blankElsewhere();
    t.install();
    c.seal();
}

void registerAlarm(Registry& r) {
    ClassInfo& c = TVmRTAlarm::Class();
    if (c.sealed()) return;
    r.addClass(c);
    ClassHooks& h = c.hooks();
    h.objectName = [](const ClassInfo&) { return std::string("RealTime_Alarm"); };
    h.objectNamePretty = [](const ClassInfo&) {
        std::string p = GetDisplayObjectNamePretty("RealTime_Alarm");
        return p.empty() ? std::string("Real-Time Alarm") : p;
    };
    h.objectPathPretty = [](const ClassInfo&, TVmGenericDataModel*) {
        return std::string("Real-Time Alarms");
    };
    h.getKeyFields = [](const ClassInfo&) {
        KeyFieldSet k;
        k.add(kRTMonName, 0);
        k.add(kWhoAmI, 0);
        k.add(kRTAlarmStart, 0);
        return k;
    };
    h.addFileFormatFields = [](const ClassInfo&, TSGFieldList& list) {
        list.addfield(kRTMonName, 0);
        list.addfield(kWhoAmI, 0);
        list.addfield(kWhoAmI, 1);
        list.addfield(kWhoAmI, 2);
        list.addfield(kRTAlarmStart, 0);
        list.addfield(kRTAlarmEnd, 0);
        list.addfield(kFilterName, 1);
        list.addfield(kRTSeverityLevel, 0, 3, 6);
        list.addfield(kRTSeverityName, 0, 3, 6);
        list.addfield(kAlarmDesc, 0, 3, 6);
        list.addfield(kAlarmDesc, 1, 3, 6);
        list.addfield(kRTAckAlarm, 0);
        list.addfield(kRTAlarmChange, 0);
        list.addfield(kRTAlarmNumber, 0);
        list.addfield(kRTAlarmAreaName, 0);
        list.addfield(kRTAlarmAreaName, 1);
        list.addfield(kRTAlarmZoneName, 0);
        list.addfield(kRTAlarmZoneName, 1);
        list.addfield(kRTAlarmSubName, 0);
        list.addfield(kRTAlarmSubName, 1);
        list.addfield(kRTAlarmAckOperator, 0);
        list.addfield(kSchedEndDate, 0);
        list.addfield(kSchedStartDate, 0);
        list.addfield(kChangedAliases, 0);
    };
    // Read-only fields offered at location 0 (the object, the end time, the
    // descriptions and the area, zone and substation at 0 to 2); texts
    // and values as the alarm holds them.
    FieldTable<Alarm> t(c);
    t.captionTableTexts(true);
    t.text(kRTMonName, 0, nullptr, [](const Alarm& a, int32_t) {
        return a.violatingMonitor ? a.violatingMonitor->name : std::string();
    });
    // The violating object by key fields, by label and by name.
    t.text(kWhoAmI, 0, "WhoAmI",
           [](const Alarm& a, int32_t) {
               return a.violatingObject ? a.violatingObject->WhoAmIByKeyFieldStatus(
                                              objectSwitches().KeyIdentifierChoice)
                                        : std::string();
           })
        .globalOnly()
        .caption("Who Am I");
    t.text(kWhoAmI, 1, nullptr, [](const Alarm& a, int32_t) {
        return a.violatingObject ? a.violatingObject->SGGetField(kLabel, 0, 0, 0) : std::string();
    });
    t.text(kWhoAmI, 2, nullptr, [](const Alarm& a, int32_t) {
        return a.violatingObject ? a.violatingObject->whoAmI(TIDType::idName, true) : std::string();
    });
    t.real(kRTAlarmStart, 0, "RTAlarmStart",
           [](const Alarm& a, int32_t) -> std::optional<double> { return a.startTime; })
        .format([](const Alarm& a, const FieldTextArgs&) { return RTDateTimeText(a.startTime); })
        .put(&putDateTime<&Alarm::startTime>)
        .level(kLevelNever)
        .globalOnly()
        .caption("RT Alarm Start")
        .type(TSGFieldTypeType::SGFieldTypeString)
        .everyLocation()
        .blankElsewhere();
    // The end time (blank while the alarm lasts); location 1 holds the
    // duration as its value.
    auto endRow = [&t](int32_t loc, const char* name,
                       FieldRow<Alarm>::NumGet value) -> FieldRow<Alarm>& {
        return t.real(kRTAlarmEnd, loc, name, value)
            .format([](const Alarm& a, const FieldTextArgs&) {
                return a.endTime < 0 ? std::string() : RTDateTimeText(a.endTime);
            })
            .put(&putDateTime<&Alarm::endTime>)
            .level(kLevelNever);
    };
    auto endTime = [](const Alarm& a, int32_t) -> std::optional<double> { return a.endTime; };
    endRow(0, "RTAlarmEnd", endTime)
        .globalOnly()
        .caption("RT Alarm End")
        .type(TSGFieldTypeType::SGFieldTypeString)
        .everyLocation();
    endRow(1, nullptr, [](const Alarm& a, int32_t) -> std::optional<double> {
        return a.endTime - a.startTime;
    });
    endRow(2, nullptr, endTime);
    t.real(kRTSeverityLevel, 0, nullptr,
           [](const Alarm& a, int32_t) -> std::optional<double> { return a.fSeverityMetric; })
        .format([](const Alarm& a, const FieldTextArgs& x) {
            return a.pending ? std::string() : FormatReal(a.fSeverityMetric, x.digits, 0);
        })
        .everyLocation()
        .blankElsewhere();
    // Renames the monitor's level (so every monitor of that level shows the
    // new name); the write still answers false.
    t.text(
         kRTSeverityName, 0, nullptr,
         [](const Alarm& a, int32_t) -> std::string {
             if (a.pending) return "Pending";
             return a.violatingMonitor && a.violatingMonitor->severity
                        ? a.violatingMonitor->severity->name
                        : std::string();
         },
         [](Alarm& a, int32_t, const std::string& x, std::string&) {
             if (a.violatingMonitor && a.violatingMonitor->severity)
                 a.violatingMonitor->severity->name = textutil::trim(x);
             return false;
         })
        .level(kLevelNever)
        .everyLocation()
        .blankElsewhere();
    // The short (0, and every location above 1) and the long (1) description.
    auto setShort = [](Alarm& a, int32_t, const std::string& x, std::string&) {
        a.fshortDescription = x;
        return true;
    };
    t.text(
         kAlarmDesc, 0, "AlarmDesc", [](const Alarm& a, int32_t) { return a.fshortDescription; },
         setShort)
        .level(kLevelNever)
        .globalOnly()
        .caption("Description")
        .everyLocation()
        .blankElsewhere();
    t.text(
         kAlarmDesc, 1, nullptr, [](const Alarm& a, int32_t) { return a.flongDescription; },
         [](Alarm& a, int32_t, const std::string& x, std::string&) {
             a.flongDescription = x;
             return true;
         })
        .level(kLevelNever);
    t.text(
         kAlarmDesc, 2, nullptr, [](const Alarm&, int32_t) { return std::string(); }, setShort)
        .level(kLevelNever);
    t.text(
         kRTAckAlarm, 0, "RTAckAlarm",
         [](const Alarm& a, int32_t) { return BooleanToYesNo(a.fAlarmAck); },
         [](Alarm& a, int32_t, const std::string& x, std::string&) {
             a.fAlarmAck = TextToBoolean(x);
             return true;
         })
        .level(kLevelAlways + 1)
        .toggle(nullptr, [](Alarm& a, int32_t) { a.fAlarmAck = !a.fAlarmAck; })
        .globalOnly()
        .caption("Alarm Acknowledged")
        .everyLocation();
    t.real(kRTAlarmChange, 0, "RTAlarmChange",
           [](const Alarm& a, int32_t) -> std::optional<double> { return a.fchangeAmount; })
        .globalOnly()
        .caption("Alarm Change")
        .everyLocation()
        .blankElsewhere();
    t.integer(kRTAlarmNumber, 0, "RTAlarmNumber",
              [](const Alarm& a, int32_t) -> std::optional<double> { return a.fAlarmNumber; })
        .width(0)
        .globalOnly()
        .caption("Alarm Number")
        .everyLocation()
        .blankElsewhere();
    // The violating object's area, zone and substation by number (0), name
    // (1) and both (2); the object answers further locations itself.
    struct Place {
        uint16_t field;
        const char* name;
        const char* caption;
        FieldRow<Alarm>::Format text;
    };
    for (const Place& p : {Place{kRTAlarmAreaName, "RTAlarmAreaName", "Alarm object area name",
                                 &violatorField<kAreaName>},
                           Place{kRTAlarmZoneName, "RTAlarmZoneName", "Alarm object zone name",
                                 &violatorField<kZoneName>},
                           Place{kRTAlarmSubName, "RTAlarmSubName", "Alarm object substation",
                                 &violatorField<kSubName>}}) {
        t.custom(p.field, 0, p.name, FieldRowKind::Text)
            .format(p.text)
            .globalOnly()
            .caption(p.caption)
            .everyLocation();
        for (int32_t loc : {1, 2})
            t.custom(p.field, loc, nullptr, FieldRowKind::Text).format(p.text);
    }
    t.text(
         kRTAlarmAckOperator, 0, "RTAlarmAckOperator",
         [](const Alarm& a, int32_t) { return a.fackOperator; },
         [](Alarm& a, int32_t, const std::string& x, std::string&) {
             a.fackOperator = textutil::trim(x);
             if (!a.fackOperator.empty()) a.fAlarmAck = true;
             return true;
         })
        .level(kLevelAlways + 1)
        .globalOnly()
        .caption("Operator ID")
        .everyLocation()
        .blankElsewhere();
    // The schedule action's start and end (blank without one).
    t.real(kSchedStartDate, 0, "SchedStartDate",
           [](const Alarm& a, int32_t) -> std::optional<double> { return a.scheduleStart; })
        .format([](const Alarm& a, const FieldTextArgs&) {
            return a.impactingScheduleAction ? RTDateTimeText(a.scheduleStart) : std::string();
        })
        .globalOnly()
        .caption("Start Date")
        .type(TSGFieldTypeType::SGFieldTypeString)
        .everyLocation()
        .blankElsewhere();
    t.real(kSchedEndDate, 0, "SchedEndDate",
           [](const Alarm& a, int32_t) -> std::optional<double> { return a.scheduleEnd; })
        .format([](const Alarm& a, const FieldTextArgs&) {
            return a.impactingScheduleAction ? RTDateTimeText(a.scheduleEnd) : std::string();
        })
        .globalOnly()
        .caption("End Date")
        .type(TSGFieldTypeType::SGFieldTypeString)
        .everyLocation()
        .blankElsewhere();
    t.text(kChangedAliases, 0, "ChangedAliases",
           [](const Alarm& a, int32_t) {
               return textutil::joinStrings(a.ChangedAliasNameList(), ",");
           })
        .globalOnly()
        .caption("Changed Aliases");
    // The alarm writes its monitor's alarm filter column empty; the rest of
    // that field is the parent's.
    t.text(kFilterName, 0, nullptr, [](const Alarm&, int32_t) { return std::string(); })
        .everyLocation()
        .inheritRest();
    t.install();
    c.seal();
}

}  // namespace

void registerMonitorClasses(Registry& r) {
    registerSeverity(r);
    registerMonitor(r);
    registerAlarm(r);
}

}  // namespace kx
