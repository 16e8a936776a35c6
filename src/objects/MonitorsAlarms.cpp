#include "objects/MonitorsAlarms.hpp"

#include <algorithm>
#include <cmath>

#include "core/Captions.hpp"
#include "core/DateTimeText.hpp"
#include "core/FieldList.hpp"
#include "core/FormatSettings.hpp"
#include "core/NumberFormat.hpp"
#include "core/TextConvert.hpp"
#include "objects/DataModel.hpp"
#include "objects/FieldCaptions.hpp"
#include "objects/FieldTable.hpp"
#include "objects/Filter.hpp"
#include "objects/GlobalFields.hpp"
#include "objects/ObjectSwitches.hpp"
#include "objects/Registry.hpp"
#include "core/TextUtil.hpp"
#include "objects/VariableNames.hpp"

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

TVmRTMonitor& mon(TVmObject& o) {
    return static_cast<TVmRTMonitor&>(o);
}
const TVmRTMonitor& mon(const TVmObject& o) {
    return static_cast<const TVmRTMonitor&>(o);
}
TVmRTAlarm& alarm(TVmObject& o) {
    return static_cast<TVmRTAlarm&>(o);
}
const TVmRTAlarm& alarm(const TVmObject& o) {
    return static_cast<const TVmRTAlarm&>(o);
}
TVmRTMonitorSeverity& sev(TVmObject& o) {
    return static_cast<TVmRTMonitorSeverity&>(o);
}
const TVmRTMonitorSeverity& sev(const TVmObject& o) {
    return static_cast<const TVmRTMonitorSeverity&>(o);
}

// Declares a field whose captions come from the caption tables, offered up
// to maxLoc.
FieldDecl& captioned(ClassInfo& c, uint16_t field, int32_t maxLoc) {
    FieldDecl& d = c.declareField(field);
    d.avail = [field, maxLoc](const ClassInfo& self, int32_t loc, int32_t& m,
                              TVmGenericDataModel*) {
        m = maxLoc;
        return loc >= 0 && loc <= maxLoc ? GetObjectFieldCaption(self, field, loc) : std::string();
    };
    d.header = [field](const ClassInfo& self, int32_t loc, TVmGenericDataModel*) {
        return GetObjectHeaderCaption(self, field, loc);
    };
    d.description = [field](const ClassInfo& self, int32_t loc) {
        return GetObjectDescriptionCaption(self, field, loc);
    };
    return d;
}

void toggleBool(FieldDecl& d, std::function<bool&(TVmObject&)> ref) {
    d.toggleAllow = [](const TVmObject&, int32_t) { return true; };
    d.toggleChoices = [](const TVmObject&, int32_t, std::vector<std::string>& c) {
        TVmObject::ToggleChoicesYESNO(c);
    };
    d.toggleToNext = [ref](TVmObject& o, int32_t) {
        bool& b = ref(o);
        b = !b;
    };
}

void declareRows() {
    using TT = TSGFieldTypeType;
    struct Row {
        uint16_t f;
        const char* name;
        const char* caption;
        TT kind;
    };
    static const Row rows[] = {
        {kRTMonName, "RTMonName", "RT Monitor Name", TT::SGFieldTypeString},
        {kRTMonActive, "RTMonActive", "RT Monitor Active", TT::SGFieldTypeString},
        {kRTMonType, "RTMonType", "RT Monitor Type", TT::SGFieldTypeString},
        {kRTMonitorType, "RTMonitorType", "Monitor Type", TT::SGFieldTypeString},
        {kFilterName, "FilterName", "Filter Name", TT::SGFieldTypeString},
        {kRTMonStart, "RTMonStart", "RT Monitor Start", TT::SGFieldTypeSingle},
        {kRTMonEnd, "RTMonEnd", "RT Monitor End", TT::SGFieldTypeSingle},
        {kRTMonSeverity, "RTMonSeverity", "RT Monitor Severity", TT::SGFieldTypeString},
        {kRTDescriptionExpression, "RTDescriptionExpression", "String Expression for Description",
         TT::SGFieldTypeInteger},
        {kAlarmSoundFile, "RealTimeMontiorAlarmSoundFileName", "Montor Alarm Filename",
         TT::SGFieldTypeString},
        {kPersistUntilAck, "PersistUntilAck", "Alarm Persistence", TT::SGFieldTypeString},
        {kChangeWatchField, "ChangeWatchField", "Change watch field", TT::SGFieldTypeString},
        {kWhoAmI, "WhoAmI", "Who Am I", TT::SGFieldTypeString},
        {kRTAlarmStart, "RTAlarmStart", "RT Alarm Start", TT::SGFieldTypeString},
        {kRTAlarmEnd, "RTAlarmEnd", "RT Alarm End", TT::SGFieldTypeString},
        {kRTSeverityLevel, "RTSeverityLevel", "RT Severity Level", TT::SGFieldTypeInteger},
        {kRTSeverityName, "RTSeverityName", "RT Severity Name", TT::SGFieldTypeString},
        {kAlarmDesc, "AlarmDesc", "Description", TT::SGFieldTypeString},
        {kRTAckAlarm, "RTAckAlarm", "Alarm Acknowledged", TT::SGFieldTypeString},
        {kRTAlarmChange, "RTAlarmChange", "Alarm Change", TT::SGFieldTypeSingle},
        {kRTAlarmNumber, "RTAlarmNumber", "Alarm Number", TT::SGFieldTypeInteger},
        {kRTAlarmAreaName, "RTAlarmAreaName", "Alarm object area name", TT::SGFieldTypeString},
        {kRTAlarmZoneName, "RTAlarmZoneName", "Alarm object zone name", TT::SGFieldTypeString},
        {kRTAlarmSubName, "RTAlarmSubName", "Alarm object substation", TT::SGFieldTypeString},
        {kRTAlarmAckOperator, "RTAlarmAckOperator", "Operator ID", TT::SGFieldTypeString},
        {kSchedStartDate, "SchedStartDate", "Start Date", TT::SGFieldTypeString},
        {kSchedEndDate, "SchedEndDate", "End Date", TT::SGFieldTypeString},
        {kChangedAliases, "ChangedAliases", "Changed Aliases", TT::SGFieldTypeString},
    };
    for (const Row& r : rows)
        declareGlobalFieldKeeping(r.f, r.name, r.caption, r.kind);
}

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
    {
        FieldDecl& d = captioned(c, kRTSeverityName, 0);
        d.text = [](const TVmObject& o, const FieldTextArgs& a) {
            return a.loc == 0 ? sev(o).name : std::string();
        };
        d.put = [](TVmObject& o, int32_t, const std::string& t, std::string&) {
            sev(o).name = textutil::trim(t);
            return true;
        };
        d.enterLevel = [](const TVmObject&, int32_t) { return kLevelRun; };
    }
    {
        FieldDecl& d = captioned(c, kRTSeverityLevel, 0);
        d.text = [](const TVmObject& o, const FieldTextArgs& a) {
            return a.loc == 0 ? textutil::intToStr(sev(o).level) : std::string();
        };
        d.put = [](TVmObject& o, int32_t, const std::string& t, std::string&) {
            sev(o).level = TextToInteger(t, sev(o).level);
            return true;
        };
        d.enterLevel = [](const TVmObject&, int32_t) { return kLevelRun; };
    }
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
    auto level = [](FieldDecl& d) {
        d.enterLevel = [](const TVmObject&, int32_t) { return kLevelRun; };
    };
    {
        FieldDecl& d = captioned(c, kRTMonName, 0);
        d.text = [](const TVmObject& o, const FieldTextArgs& a) {
            return a.loc == 0 ? mon(o).name : std::string();
        };
        d.put = [](TVmObject& o, int32_t, const std::string& t, std::string&) {
            mon(o).name = textutil::trim(t);
            return true;
        };
        level(d);
    }
    auto boolField = [&](uint16_t f, bool TVmRTMonitor::*m) {
        FieldDecl& d = captioned(c, f, 0);
        d.text = [m](const TVmObject& o, const FieldTextArgs& a) {
            return a.loc == 0 ? BooleanToYesNo(mon(o).*m) : std::string();
        };
        d.put = [m](TVmObject& o, int32_t, const std::string& t, std::string&) {
            mon(o).*m = TextToBoolean(t);
            return true;
        };
        level(d);
        toggleBool(d, [m](TVmObject& o) -> bool& { return mon(o).*m; });
    };
    boolField(kRTMonActive, &TVmRTMonitor::active);
    boolField(kRTMonitorType, &TVmRTMonitor::fChangeMonitor);
    boolField(kPersistUntilAck, &TVmRTMonitor::fPersistUntilAck);
    {
        FieldDecl& d = captioned(c, kRTMonType, 0);
        d.text = [](const TVmObject& o, const FieldTextArgs& a) {
            const TVmRTMonitor& m = mon(o);
            return a.loc == 0 && m.objectType ? m.objectType->objectNamePretty() : std::string();
        };
        d.put = [](TVmObject& o, int32_t, const std::string& t, std::string&) {
            TVmRTMonitor& m = mon(o);
            if (m.owner)
                if (const ClassInfo* cls = m.owner->FindSupportedObjClass(t)) m.objectType = cls;
            return true;
        };
        level(d);
        d.toggleAllow = [](const TVmObject&, int32_t) { return true; };
        d.toggleChoices = [](const TVmObject& o, int32_t, std::vector<std::string>& ch) {
            if (const TVmRTMonitorList* l = mon(o).owner)
                for (const ClassInfo* cls : l->objClassList)
                    ch.push_back(cls->objectNamePretty());
        };
        d.toggleToNext = [](TVmObject& o, int32_t) {
            TVmRTMonitor& m = mon(o);
            if (!m.owner || m.owner->objClassList.empty()) return;
            const auto& l = m.owner->objClassList;
            auto it = std::find(l.begin(), l.end(), m.objectType);
            const ClassInfo* next = (it == l.end() || it + 1 == l.end()) ? l.front() : *(it + 1);
            o.PutData(kRTMonType, 0, next->objectNamePretty());
        };
    }
    {
        FieldDecl& d = captioned(c, kFilterName, 1);
        d.text = [](const TVmObject& o, const FieldTextArgs& a) -> std::string {
            const TVmRTMonitor& m = mon(o);
            if (a.loc == 0) return m.trackFilter() ? m.trackFilterName() : "All";
            return a.loc == 1 ? m.alarmFilterName() : std::string();
        };
        d.put = [](TVmObject& o, int32_t loc, const std::string& t, std::string&) {
            if (loc != 0 && loc != 1) return false;
            TVmRTMonitor& m = mon(o);
            if (loc == 0)
                m.setTrackFilter(t);
            else
                m.setAlarmFilter(t);
            return true;
        };
        level(d);
    }
    auto realField = [&](uint16_t f, double TVmRTMonitor::*m) {
        FieldDecl& d = captioned(c, f, 0);
        d.text = [m](const TVmObject& o, const FieldTextArgs& a) {
            return a.loc == 0 ? FormatReal(mon(o).*m, a.digits, a.decimals) : std::string();
        };
        d.value = [m](const TVmObject& o, int32_t, TOutputType, bool& valid) {
            valid = true;
            return mon(o).*m;
        };
        d.put = [m](TVmObject& o, int32_t, const std::string& t, std::string&) {
            mon(o).*m = TextToReal(t, mon(o).*m);
            return true;
        };
        level(d);
    };
    realField(kRTMonStart, &TVmRTMonitor::startDuration);
    realField(kRTMonEnd, &TVmRTMonitor::endDuration);
    {
        FieldDecl& d = captioned(c, kRTMonSeverity, 0);
        d.text = [](const TVmObject& o, const FieldTextArgs& a) {
            const TVmRTMonitor& m = mon(o);
            return a.loc == 0 && m.severity ? m.severity->name : std::string();
        };
        d.put = [](TVmObject& o, int32_t, const std::string& t, std::string&) {
            TVmRTMonitor& m = mon(o);
            if (m.severity && m.severity->mySeverityList)
                if (TVmRTMonitorSeverity* s = m.severity->mySeverityList->FindSeverity(t))
                    m.severity = s;
            return true;
        };
        level(d);
        d.toggleAllow = [](const TVmObject&, int32_t) { return true; };
        d.toggleChoices = [](const TVmObject& o, int32_t, std::vector<std::string>& ch) {
            const TVmRTMonitor& m = mon(o);
            if (m.severity && m.severity->mySeverityList)
                for (int i = 0; i < m.severity->mySeverityList->count(); ++i)
                    ch.push_back(m.severity->mySeverityList->item(i)->name);
        };
        d.toggleToNext = [](TVmObject& o, int32_t) {
            TVmRTMonitor& m = mon(o);
            if (!m.severity || !m.severity->mySeverityList) return;
            TVmRTSeverityList* l = m.severity->mySeverityList;
            int i = 0;
            while (i < l->count() && l->item(i) != m.severity)
                ++i;
            TVmRTMonitorSeverity* next = l->item(i + 1 < l->count() ? i + 1 : 0);
            if (next) o.PutData(kRTMonSeverity, 0, next->name);
        };
    }
    {
        FieldDecl& d = captioned(c, kRTDescriptionExpression, 1);
        d.text = [](const TVmObject& o, const FieldTextArgs& a) -> std::string {
            const TVmRTMonitor& m = mon(o);
            if (a.loc != 0 && a.loc != 1) return {};
            int32_t n = a.loc == 1 ? m.flongDescriptionExpression : m.fshortDescriptionExpression;
            return n < 0 ? std::string() : textutil::intToStr(n);
        };
        d.put = [](TVmObject& o, int32_t loc, const std::string& t, std::string& msg) {
            if (!rtCustomExpressionsExist()) return true;
            int32_t v = 0;
            if (!textutil::tryParseInt(t, v)) {
                msg = "'" + textutil::trim(t) + "' is not a valid integer value";
                return false;
            }
            (loc == 1 ? mon(o).flongDescriptionExpression : mon(o).fshortDescriptionExpression) = v;
            return true;
        };
        level(d);
    }
    {
        FieldDecl& d = captioned(c, kAlarmSoundFile, 0);
        d.text = [](const TVmObject&, const FieldTextArgs&) { return std::string(); };
        d.put = [](TVmObject&, int32_t, const std::string&, std::string&) { return true; };
        level(d);
    }
    {
        FieldDecl& d = captioned(c, kChangeWatchField, 0);
        d.text = [](const TVmObject& o, const FieldTextArgs& a) {
            const TVmRTMonitor& m = mon(o);
            return a.loc == 0 ? GetVariableNameForClass(m.objectType, m.fchangeWatchField,
                                                        m.fchangeWatchBusLoc)
                              : std::string();
        };
        d.put = [](TVmObject& o, int32_t, const std::string& t, std::string&) {
            TVmRTMonitor& m = mon(o);
            uint16_t f = 0;
            int32_t l = 0;
            FindFieldForClassByVariableName(m.objectType, textutil::trim(t), f, l);
            m.fchangeWatchField = f;
            m.fchangeWatchBusLoc = l;
            return true;
        };
        level(d);
    }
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
    // Text shown by field; `any` fields answer at every location.
    auto textField =
        [&](uint16_t f, int32_t maxLoc,
            std::function<std::string(const TVmRTAlarm&, const FieldTextArgs&)> get) -> FieldDecl& {
        FieldDecl& d = captioned(c, f, maxLoc);
        d.text = [get](const TVmObject& o, const FieldTextArgs& a) { return get(alarm(o), a); };
        return d;
    };
    textField(kRTMonName, 0, [](const TVmRTAlarm& a, const FieldTextArgs& x) {
        return x.loc == 0 && a.violatingMonitor ? a.violatingMonitor->name : std::string();
    });
    textField(kWhoAmI, 2, [](const TVmRTAlarm& a, const FieldTextArgs& x) -> std::string {
        if (!a.violatingObject) return {};
        switch (x.loc) {
            case 0:
                return a.violatingObject->WhoAmIByKeyFieldStatus(
                    objectSwitches().KeyIdentifierChoice);
            case 1:
                return a.violatingObject->SGGetField(kLabel, 0, 0, 0);
            case 2:
                return a.violatingObject->whoAmI(TIDType::idName, true);
            default:
                return {};
        }
    });
    {
        FieldDecl& d = textField(kRTAlarmStart, 0, [](const TVmRTAlarm& a, const FieldTextArgs& x) {
            return x.loc == 0 ? RTDateTimeText(a.startTime) : std::string();
        });
        d.value = [](const TVmObject& o, int32_t, TOutputType, bool& valid) {
            valid = true;
            return alarm(o).startTime;
        };
        d.put = [](TVmObject& o, int32_t, const std::string& t, std::string&) {
            if (!textutil::trim(t).empty()) RTReadDateTime(t, alarm(o).startTime);
            return true;
        };
    }
    {
        FieldDecl& d = textField(kRTAlarmEnd, 2, [](const TVmRTAlarm& a, const FieldTextArgs&) {
            return a.endTime < 0 ? std::string() : RTDateTimeText(a.endTime);
        });
        d.value = [](const TVmObject& o, int32_t loc, TOutputType, bool& valid) {
            valid = true;
            const TVmRTAlarm& a = alarm(o);
            return loc == 1 ? a.endTime - a.startTime : a.endTime;
        };
        d.put = [](TVmObject& o, int32_t, const std::string& t, std::string&) {
            if (!textutil::trim(t).empty()) RTReadDateTime(t, alarm(o).endTime);
            return true;
        };
    }
    {
        FieldDecl& d =
            textField(kRTSeverityLevel, 0, [](const TVmRTAlarm& a, const FieldTextArgs& x) {
                return x.loc == 0 && !a.pending ? FormatReal(a.fSeverityMetric, x.digits, 0)
                                                : std::string();
            });
        d.value = [](const TVmObject& o, int32_t, TOutputType, bool& valid) {
            valid = true;
            return alarm(o).fSeverityMetric;
        };
    }
    {
        FieldDecl& d =
            textField(kRTSeverityName, 0, [](const TVmRTAlarm& a, const FieldTextArgs& x) {
                if (x.loc != 0) return std::string();
                if (a.pending) return std::string("Pending");
                return a.violatingMonitor && a.violatingMonitor->severity
                           ? a.violatingMonitor->severity->name
                           : std::string();
            });
        // Renames the monitor's level (so every monitor of that level shows
        // the new name); the write still answers false.
        d.put = [](TVmObject& o, int32_t, const std::string& t, std::string&) {
            TVmRTAlarm& a = alarm(o);
            if (a.violatingMonitor && a.violatingMonitor->severity)
                a.violatingMonitor->severity->name = textutil::trim(t);
            return false;
        };
    }
    {
        FieldDecl& d = textField(kAlarmDesc, 2, [](const TVmRTAlarm& a, const FieldTextArgs& x) {
            return x.loc == 1 ? a.flongDescription : (x.loc == 0 ? a.fshortDescription : "");
        });
        d.put = [](TVmObject& o, int32_t loc, const std::string& t, std::string&) {
            (loc == 1 ? alarm(o).flongDescription : alarm(o).fshortDescription) = t;
            return true;
        };
    }
    {
        FieldDecl& d = textField(kRTAckAlarm, 0, [](const TVmRTAlarm& a, const FieldTextArgs&) {
            return BooleanToYesNo(a.fAlarmAck);
        });
        d.put = [](TVmObject& o, int32_t, const std::string& t, std::string&) {
            alarm(o).fAlarmAck = TextToBoolean(t);
            return true;
        };
        d.enterLevel = [](const TVmObject&, int32_t) { return kLevelAlways + 1; };
        d.toggleAllow = [](const TVmObject&, int32_t) { return true; };
        d.toggleToNext = [](TVmObject& o, int32_t) { alarm(o).fAlarmAck = !alarm(o).fAlarmAck; };
    }
    {
        FieldDecl& d =
            textField(kRTAlarmChange, 0, [](const TVmRTAlarm& a, const FieldTextArgs& x) {
                return x.loc == 0 ? FormatReal(a.fchangeAmount, x.digits, x.decimals)
                                  : std::string();
            });
        d.value = [](const TVmObject& o, int32_t, TOutputType, bool& valid) {
            valid = true;
            return alarm(o).fchangeAmount;
        };
    }
    {
        FieldDecl& d =
            textField(kRTAlarmNumber, 0, [](const TVmRTAlarm& a, const FieldTextArgs& x) {
                return x.loc == 0 ? textutil::intToStr(a.fAlarmNumber) : std::string();
            });
        d.value = [](const TVmObject& o, int32_t, TOutputType, bool& valid) {
            valid = true;
            return static_cast<double>(alarm(o).fAlarmNumber);
        };
    }
    textField(kRTAlarmAreaName, 2, [](const TVmRTAlarm& a, const FieldTextArgs& x) {
        return fieldByName(a.violatingObject, "AreaName", x.loc);
    });
    textField(kRTAlarmZoneName, 2, [](const TVmRTAlarm& a, const FieldTextArgs& x) {
        return fieldByName(a.violatingObject, "ZoneName", x.loc);
    });
    textField(kRTAlarmSubName, 2, [](const TVmRTAlarm& a, const FieldTextArgs& x) {
        return fieldByName(a.violatingObject, "SubName", x.loc);
    });
    {
        FieldDecl& d =
            textField(kRTAlarmAckOperator, 0, [](const TVmRTAlarm& a, const FieldTextArgs& x) {
                return x.loc == 0 ? a.fackOperator : std::string();
            });
        d.put = [](TVmObject& o, int32_t, const std::string& t, std::string&) {
            TVmRTAlarm& a = alarm(o);
            a.fackOperator = textutil::trim(t);
            if (!a.fackOperator.empty()) a.fAlarmAck = true;
            return true;
        };
        d.enterLevel = [](const TVmObject&, int32_t) { return kLevelAlways + 1; };
    }
    auto schedField = [&](uint16_t f, double TVmRTAlarm::*m) {
        FieldDecl& d = textField(f, 0, [m](const TVmRTAlarm& a, const FieldTextArgs& x) {
            return x.loc == 0 && a.impactingScheduleAction ? RTDateTimeText(a.*m) : std::string();
        });
        d.value = [m](const TVmObject& o, int32_t, TOutputType, bool& valid) {
            valid = true;
            return alarm(o).*m;
        };
    };
    schedField(kSchedStartDate, &TVmRTAlarm::scheduleStart);
    schedField(kSchedEndDate, &TVmRTAlarm::scheduleEnd);
    textField(kChangedAliases, 0, [](const TVmRTAlarm& a, const FieldTextArgs& x) {
        return x.loc == 0 ? textutil::joinStrings(a.ChangedAliasNameList(), ",") : std::string();
    });
    // The alarm writes its monitor's alarm filter column empty.
    {
        FieldDecl& d = c.declareField(kFilterName);
        d.text = [](const TVmObject&, const FieldTextArgs&) { return std::string(); };
    }
    c.seal();
}

}  // namespace

void registerMonitorClasses(Registry& r) {
    declareRows();
    registerSeverity(r);
    registerMonitor(r);
    registerAlarm(r);
}

}  // namespace kx
