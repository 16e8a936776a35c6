#pragma once
// Real-time monitors, their severities and alarms, as far as the case data
// model holds and finds them, and the worker thread that plays alarm sounds.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "objects/VmObject.hpp"

namespace kx {

class TVmRTSeverity : public TVmObject {
    KX_VM_CLASS(TVmRTSeverity)
  public:
    explicit TVmRTSeverity(std::string name) : name(std::move(name)) {}
    std::string whoAmI(TIDType, int) const override { return name; }
    using TVmObject::whoAmI;
    std::string name;
};

class TVmRTSeverityList {
  public:
    // The default severities; item 0 is the severity of new monitors.
    static std::unique_ptr<TVmRTSeverityList> CreateDefaultSeverityLevels();
    TVmRTSeverity* FindSeverity(const std::string& name) const;
    TVmRTSeverity* AddSeverity(const std::string& name);
    bool remove(const TVmObject* s);
    int count() const { return static_cast<int>(items_.size()); }
    TVmRTSeverity* item(int i) const { return i >= 0 && i < count() ? items_[i].get() : nullptr; }

  private:
    std::vector<VmPtr<TVmRTSeverity>> items_;
};

class TVmRTAlarm : public TVmObject {
    KX_VM_CLASS(TVmRTAlarm)
  public:
    TVmRTAlarm(TVmGenericDataModel* dm, TVmObject* violating, double start)
        : model(dm), violatingObject(violating), startTime(start) {}
    TVmGenericDataModel* getDataModel() const override { return model; }
    TVmGenericDataModel* model;
    TVmObject* violatingObject;
    double startTime;
};

class TVmRTAlarmList {
  public:
    TVmRTAlarm* FindAlarmByObjectAndStart(const TVmObject* violating, double start) const;
    TVmRTAlarm* AddAlarmByObjectAndStart(TVmGenericDataModel* dm, TVmObject* violating,
                                         double start);
    bool remove(const TVmObject* alarm);
    const std::vector<VmPtr<TVmRTAlarm>>& items() const { return items_; }

  private:
    std::vector<VmPtr<TVmRTAlarm>> items_;
};

class TVmRTMonitorList;

class TVmRTMonitor : public TVmObject {
    KX_VM_CLASS(TVmRTMonitor)
  public:
    TVmRTMonitor(std::string name, TVmRTMonitorList* list) : name(std::move(name)), owner(list) {}
    std::string whoAmI(TIDType, int) const override { return name; }
    using TVmObject::whoAmI;
    std::string name;
    TVmRTMonitorList* owner;
    TVmRTSeverity* severity = nullptr;
    bool fMetaMonitor = false;
    std::unique_ptr<TVmRTAlarmList> fRTMonitorAlarmList;
};

class TVmRTMonitorList {
  public:
    explicit TVmRTMonitorList(TVmGenericDataModel* dm) : model(dm) {}
    TVmRTMonitor* FindMonitor(const std::string& name) const;
    TVmRTMonitor* AddMonitorAndSeverity(const std::string& name, TVmRTSeverity* severity);
    TVmRTMonitor* Add(VmPtr<TVmRTMonitor> m);
    bool remove(const TVmObject* m);
    int count() const { return static_cast<int>(items_.size()); }
    TVmRTMonitor* item(int i) const { return i >= 0 && i < count() ? items_[i].get() : nullptr; }
    // The classes the monitors watch.
    std::vector<const ClassInfo*> objClassList;
    TVmGenericDataModel* model;

  private:
    std::vector<VmPtr<TVmRTMonitor>> items_;
};

// The alarm-option class (listed among the supported classes).
class TAlarmOptions : public TVmObject {
    KX_VM_CLASS(TAlarmOptions)
};

// A worker thread created with a data model; it runs until Terminate, and
// its destructor waits for it.
class TRTAlarmSoundManager {
  public:
    TRTAlarmSoundManager();
    ~TRTAlarmSoundManager();
    TRTAlarmSoundManager(const TRTAlarmSoundManager&) = delete;
    TRTAlarmSoundManager& operator=(const TRTAlarmSoundManager&) = delete;
    void Terminate();
    bool running() const;

  private:
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool terminated_ = false;
    bool running_ = false;
    std::thread thread_;
};

}  // namespace kx
