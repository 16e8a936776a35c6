#pragma once
// Real-time monitors, their severity levels and the alarms recorded against
// them. Every case data model carries a list of the user's monitors, a list
// of built-in monitors, a list of severity levels and an alarm sound thread.
// A monitor names the class of case objects it watches, the filters that
// pick the tracked objects and state the alarm condition, durations, a
// severity and the descriptions its alarms take from string expressions of
// the violating object. An alarm records that one object violated one
// monitor from a start time to an end time.
//
// In this program monitors, severities and alarms are data: grids, dialogs
// and auxiliary files ("RealTime_Monitor", "RealTime_Alarm",
// "RealTime_MonitorSeverity") create, list and change them; nothing here
// evaluates a monitor against the case.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "objects/base/DataObject.hpp"
#include "objects/base/VmObject.hpp"

namespace kx {

class Registry;
class TVmRTMonitorList;
class TVmRTSeverityList;
class TVmRTMonitor;
class TVmRTAlarmList;
class TFilterOrConditionRecord;

// A field and location (equal when both are).
struct TFieldAndLoc {
    uint16_t SGFieldType = 0;
    int32_t BusLoc = 0;
    bool operator==(const TFieldAndLoc&) const = default;
    bool operator<(const TFieldAndLoc& o) const {
        return SGFieldType != o.SGFieldType ? SGFieldType < o.SGFieldType : BusLoc < o.BusLoc;
    }
};

// An earlier value: empty, a number, a text or a Boolean.
using TDiffValue = std::variant<std::monostate, double, std::string, bool>;

// The earlier values of one watched object.
class TDiffProxy {
  public:
    // The stored value, or the empty value when the key is absent.
    TDiffValue getValue(const TFieldAndLoc& fl) const;
    void AddReplaceValue(const TFieldAndLoc& fl, const TDiffValue& val);
    // Adds a new key; a key already present raises kx::Exception.
    void add(const TFieldAndLoc& fl, const TDiffValue& val);
    std::size_t count() const { return fvalueDictionary.size(); }

  private:
    std::map<TFieldAndLoc, TDiffValue> fvalueDictionary;
};

// --- Severity levels -----------------------------------------------------------

class TVmRTMonitorSeverity : public TVmObject {
    KX_VM_CLASS(TVmRTMonitorSeverity)
  public:
    TVmRTMonitorSeverity() = default;
    // CreateWithName: the name, else the list's unique new name, else
    // "New Severity"; appended to the list when one is given.
    static TVmRTMonitorSeverity* CreateWithName(const std::string& setName, int32_t setLevel,
                                                TVmRTSeverityList* sevList);
    explicit TVmRTMonitorSeverity(std::string n) : name(std::move(n)) {}
    std::string whoAmI(TIDType, int) const override { return name; }
    using TVmObject::whoAmI;

    std::string name;
    int32_t level = 0;
    TVmRTSeverityList* mySeverityList = nullptr;
};
using TVmRTSeverity = TVmRTMonitorSeverity;

class TVmRTSeverityList {
  public:
    // The list with the seven default levels.
    static std::unique_ptr<TVmRTSeverityList> CreateDefaultSeverityLevels();
    // The first level whose name equals the trimmed text without regard to
    // case; null when none.
    TVmRTMonitorSeverity* FindSeverity(const std::string& theName) const;
    TVmRTMonitorSeverity* AddSeverity(const std::string& theName);
    // "New Severity", or that name followed by a blank and the first number
    // from 1 up that no level has.
    std::string GetUniqueNewName() const;
    // Appends a level (the list takes it).
    TVmRTMonitorSeverity* append(VmPtr<TVmRTMonitorSeverity> s);
    // Removes and frees a level; false when the list does not hold it.
    bool remove(const TVmObject* s);
    int count() const { return static_cast<int>(items_.size()); }
    TVmRTMonitorSeverity* item(int i) const {
        return i >= 0 && i < count() ? items_[static_cast<std::size_t>(i)].get() : nullptr;
    }

  private:
    std::vector<VmPtr<TVmRTMonitorSeverity>> items_;
};

// --- Alarms ----------------------------------------------------------------------

class TVmRTAlarm : public TVmObject {
    KX_VM_CLASS(TVmRTAlarm)
  public:
    TVmRTAlarm() = default;
    // CreateRTAlarm without a monitor.
    TVmRTAlarm(TVmGenericDataModel* dm, TVmObject* violating, double start);
    // CreateRTAlarm: the descriptions come from the violating object's
    // string expressions the monitor names.
    TVmRTAlarm(TVmGenericDataModel* dm, TVmRTMonitor* monitor, TVmObject* violating, double start);

    TVmGenericDataModel* getDataModel() const override { return model; }
    std::string whoAmI(TIDType idBy, int option) const override;
    using TVmObject::whoAmI;

    // True while the alarm is not acknowledged.
    bool Active() const { return !fAlarmAck; }
    // True when the violating monitor's alarm filter uses the derived
    // status (field DerivedStatus at any location, or the online field
    // BusObjectOnline at location 1).
    bool AlarmUsesDerivedStatus() const;
    // The alias lists take every text of the list (sorted, no duplicates,
    // compared without regard to case).
    void SetAliasNameList(const std::vector<std::string>& list);
    void SetChangedAliasNameList(const std::vector<std::string>& list);
    const std::vector<std::string>& AliasNameList() const { return fAliasNameList; }
    const std::vector<std::string>& ChangedAliasNameList() const { return fChangedAliasNameList; }
    // Appends the alarm's standard columns when the list exists.
    static void GetFieldList(TSGFieldList* fieldList);

    std::string flongDescription;
    std::string fshortDescription;
    std::string fSeverity;
    double fSeverityMetric = 0.0;
    double fchangeAmount = 0.0;
    std::string fackOperator;
    TVmObject* fschedAction = nullptr;
    bool fAlarmSched = false;
    std::vector<TVmRTAlarm*>* fmetaList = nullptr;
    TVmGenericDataModel* model = nullptr;  // fdm
    TVmRTMonitor* violatingMonitor = nullptr;
    TVmObject* violatingObject = nullptr;
    TVmObject* impactingScheduleAction = nullptr;
    double scheduleStart = 0.0;
    double scheduleEnd = 0.0;
    double startTime = 0.0;
    double endTime = -1.0;
    bool pending = false;
    bool fAlarmAck = false;
    int32_t fAlarmNumber = 0;

  private:
    static void addSorted(std::vector<std::string>& list, const std::string& text);
    std::vector<std::string> fAliasNameList;
    std::vector<std::string> fChangedAliasNameList;
};

class TVmRTAlarmList {
  public:
    TVmRTAlarmList() = default;
    explicit TVmRTAlarmList(TVmRTMonitor* owner) : monitorForList(owner) {}
    ~TVmRTAlarmList();
    TVmRTAlarmList(const TVmRTAlarmList&) = delete;
    TVmRTAlarmList& operator=(const TVmRTAlarmList&) = delete;

    // A new alarm of the list's monitor, appended.
    TVmRTAlarm* AddAlarmByObjectAndStart(TVmGenericDataModel* dm, TVmObject* violObj,
                                         double startTime);
    // The first alarm of the object whose start time is within one
    // millisecond of the given one; null when none.
    TVmRTAlarm* FindAlarmByObjectAndStart(const TVmObject* violObj, double startTime) const;
    // The last alarm of the object; null when none.
    TVmRTAlarm* FindExistingAlarmsByObject(const TVmObject* violObj) const;
    // Appends every alarm of the object; 0 without a list, else the
    // list's length.
    int FindAllExistingAlarmsByObject(const TVmObject* violObj,
                                      std::vector<TVmRTAlarm*>* violobjs) const;
    // Removing and clearing take the alarms out of the list before they are
    // freed: freeing one tells the model, which may walk the lists again.
    bool remove(const TVmObject* alarm);
    void clear();
    const std::vector<VmPtr<TVmRTAlarm>>& items() const { return items_; }
    int count() const { return static_cast<int>(items_.size()); }

    TVmRTMonitor* monitorForList = nullptr;

  private:
    std::vector<VmPtr<TVmRTAlarm>> items_;
};

// --- Monitors ------------------------------------------------------------------------

class TVmRTMonitor : public TVmDataObject {
    KX_VM_CLASS(TVmRTMonitor)
  public:
    TVmRTMonitor();
    // CreateWithName: a monitor of the list (not added to it).
    TVmRTMonitor(std::string theName, TVmRTMonitorList* theMonitorList);
    ~TVmRTMonitor() override;

    std::string whoAmI(TIDType, int) const override { return name; }
    using TVmObject::whoAmI;
    TVmGenericDataModel* getDataModel() const override;

    TVmRTAlarmList* RTMonitorAlarmList() const { return fRTMonitorAlarmList.get(); }
    std::map<const TVmObject*, std::unique_ptr<TDiffProxy>>& pastTimePointValueDictionary() {
        return fpastTimePointValueDictionary;
    }

    std::map<const TVmObject*, std::unique_ptr<TDiffProxy>> fpastTimePointValueDictionary;
    std::unique_ptr<TVmRTAlarmList> fRTMonitorAlarmList;
    int32_t flongDescriptionExpression = -1;
    int32_t fshortDescriptionExpression = -1;
    bool fChangeMonitor = false;
    bool fPersistUntilAck = true;
    uint16_t fchangeWatchField = 0;
    int32_t fchangeWatchBusLoc = 0;
    bool fMetaMonitor = false;
    std::string name;
    bool active = false;
    const ClassInfo* objectType = nullptr;
    // The filters, held by reference to the global filter list; a freed
    // filter leaves the monitor without one (null).
    const TVmObject* trackFilter() const;
    const TVmObject* alarmFilter() const;
    // Holds the filter of that name for the object type (the text trimmed,
    // compared without regard to case); none when no such filter exists.
    void setTrackFilter(const std::string& name);
    void setAlarmFilter(const std::string& name);
    // The name of the held filter for the object type; empty when none.
    std::string trackFilterName() const;
    std::string alarmFilterName() const;
    double startDuration = 0.0;
    double endDuration = 0.0;
    TVmRTMonitorSeverity* severity = nullptr;
    std::string falarmSoundFileName;
    TVmRTMonitorList* owner = nullptr;  // myRTMonList

  private:
    std::unique_ptr<TFilterOrConditionRecord> fTrackFilter;
    std::unique_ptr<TFilterOrConditionRecord> fAlarmFilter;
};

class TVmRTMonitorList {
  public:
    explicit TVmRTMonitorList(TVmGenericDataModel* dm) : model(dm) {}
    ~TVmRTMonitorList();
    TVmRTMonitorList(const TVmRTMonitorList&) = delete;
    TVmRTMonitorList& operator=(const TVmRTMonitorList&) = delete;

    TVmRTMonitor* AddMonitor(const std::string& theName);
    TVmRTMonitor* AddMonitorAndSeverity(const std::string& theName, TVmRTMonitorSeverity* theSev);
    // Appends a monitor (the list takes it).
    TVmRTMonitor* Add(VmPtr<TVmRTMonitor> m);
    TVmRTMonitor* FindMonitor(const std::string& theName) const;
    // The first class whose display name equals the text exactly.
    const ClassInfo* FindSupportedObjClass(const std::string& theName) const;
    TVmRTAlarm* FindAlarm(const TVmObject* theObject) const;
    void FindAlarmsForObject(const TVmObject* theObject,
                             std::vector<TVmRTAlarm*>& returnList) const;
    void AckAllAlarms();
    void ClearAllAlarms();
    void RefreshAlarmGrid();
    // Lets go of an object that is about to be freed: monitors drop it as
    // their severity, alarms as their violating object or scheduled action.
    // Nothing keeps a pointer to a freed object (freed filters are dropped
    // by the filter list itself).
    void ForgetReferencesTo(const TVmObject* obj);
    bool remove(const TVmObject* m);
    int count() const { return static_cast<int>(items_.size()); }
    TVmRTMonitor* item(int i) const {
        return i >= 0 && i < count() ? items_[static_cast<std::size_t>(i)].get() : nullptr;
    }
    TVmGenericDataModel* DataModel() const { return model; }

    // The classes a monitor of this list may watch.
    std::vector<const ClassInfo*> objClassList;
    TVmGenericDataModel* model = nullptr;  // fDataModel
    // The grid showing alarms: rebuilt by RefreshAlarmGrid (not owned).
    std::function<void()> fAlarmGrid;

  private:
    std::vector<VmPtr<TVmRTMonitor>> items_;
};

// Whether the program's list of custom expressions exists (the expression
// numbers of a monitor are written only then); true until told otherwise.
bool& rtCustomExpressionsExist();

// The date-time text of the program-wide settings (the time left out at
// midnight).
std::string RTDateTimeText(double value);
// Reads a date-time with the separators "-", ":" and "."; then with the
// program-wide settings; false when neither reads.
bool RTReadDateTime(const std::string& text, double& value);

void registerMonitorClasses(Registry& r);

}  // namespace kx
