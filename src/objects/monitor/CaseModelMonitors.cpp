// The monitor subsystem's part of the case model: the monitors every case
// model carries (made through the model's factory) and the model-wide slots
// of real-time alarms, monitors, severity levels, alarm options and alarm
// inhibits.
#include <memory>

#include "core/text/DateTimeText.hpp"
#include "core/text/FormatSettings.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/monitor/AlarmInhibits.hpp"
#include "objects/model/CaseDataModel.hpp"
#include "objects/base/CoreBridge.hpp"
#include "objects/monitor/CustomMonitors.hpp"
#include "objects/monitor/RealTimeMonitors.hpp"
#include "objects/base/RegisterObjectBase.hpp"

namespace kx {

namespace {

using namespace modelwide;

// The monitors of one case model: the user's monitors, the three meta
// monitors with the default severity levels, the alarm sound thread and
// the custom monitors.
class CaseModelMonitors final : public ICaseModelMonitors {
  public:
    explicit CaseModelMonitors(TVmDataModel& model) {
        fRTMonitorList = std::make_unique<TVmRTMonitorList>(&model);
        fRTMetaMonitorList = std::make_unique<TVmRTMonitorList>(&model);
        fRTMonitorSeverityList = TVmRTSeverityList::CreateDefaultSeverityLevels();
        auto meta = makeVm<TVmRTMonitor>("META - Too many change alarms at once",
                                         fRTMetaMonitorList.get());
        meta->fMetaMonitor = true;
        fRTMetaMonitor = fRTMetaMonitorList->Add(std::move(meta));
        auto offline = makeVm<TVmRTMonitor>("ICCP LINK OFFLINE", fRTMetaMonitorList.get());
        offline->severity = fRTMonitorSeverityList->FindSeverity("Data Source Down");
        fRTMetaFailoverMonitor = fRTMetaMonitorList->Add(std::move(offline));
        auto online = makeVm<TVmRTMonitor>("ICCP LINK ONLINE", fRTMetaMonitorList.get());
        online->severity = fRTMonitorSeverityList->FindSeverity("Data Source Up");
        fRTMetaFailoverRestoreMonitor = fRTMetaMonitorList->Add(std::move(online));
        fRTAlarmSoundManager = std::make_unique<TRTAlarmSoundManager>();
        CustomMonitorList = std::make_unique<TCustomMonitorList>();
    }
    ~CaseModelMonitors() override { tearDown(); }

    TVmRTMonitorList* RTMonitorList() const override { return fRTMonitorList.get(); }
    TVmRTMonitorList* RTMetaMonitorList() const override { return fRTMetaMonitorList.get(); }
    TVmRTMonitor* RTMetaMonitor() const override { return fRTMetaMonitor; }
    TVmRTMonitor* RTMetaFailoverMonitor() const override { return fRTMetaFailoverMonitor; }
    TVmRTMonitor* RTMetaFailoverRestoreMonitor() const override {
        return fRTMetaFailoverRestoreMonitor;
    }
    TVmRTSeverityList* RTMonitorSeverityList() const override {
        return fRTMonitorSeverityList.get();
    }
    TRTAlarmSoundManager* RTAlarmSoundManager() const override {
        return fRTAlarmSoundManager.get();
    }
    TCustomMonitorList& CustomMonitors() const override { return *CustomMonitorList; }

    void tearDown() override {
        fRTMonitorList.reset();
        fRTMetaMonitorList.reset();
        fRTMonitorSeverityList.reset();
        if (fRTAlarmSoundManager) fRTAlarmSoundManager->Terminate();
        fRTAlarmSoundManager.reset();
        CustomMonitorList.reset();
    }

  private:
    std::unique_ptr<TVmRTMonitorList> fRTMonitorList;
    std::unique_ptr<TVmRTMonitorList> fRTMetaMonitorList;
    TVmRTMonitor* fRTMetaMonitor = nullptr;
    TVmRTMonitor* fRTMetaFailoverMonitor = nullptr;
    TVmRTMonitor* fRTMetaFailoverRestoreMonitor = nullptr;
    std::unique_ptr<TVmRTSeverityList> fRTMonitorSeverityList;
    std::unique_ptr<TRTAlarmSoundManager> fRTAlarmSoundManager;
    std::unique_ptr<TCustomMonitorList> CustomMonitorList;
};

TFormatSettings alarmDateSettings() {
    TFormatSettings f = processFormatSettings();
    f.DateSeparator = '-';
    f.TimeSeparator = ':';
    f.DecimalSeparator = '.';
    return f;
}

// Monitors and alarms let go of an object that is freed.
void forgetRTReferences(TVmDataModel& dm, TVmObject* obj) {
    for (TVmRTMonitorList* list : {dm.RTMonitorList(), dm.RTMetaMonitorList()})
        if (list) list->ForgetReferencesTo(obj);
}

void registerMonitorSlots() {
    {  // alarms: by monitor name, violating object and start time
        ModelWideClass m = make(TVmRTAlarm::Class());
        m.handlers.findObjectFromKeyFields = [](TVmGenericDataModel& model,
                                                KeyLookup& a) -> TVmObject* {
            TVmDataModel& dm = asCase(model);
            TVmRTMonitor* monitor =
                dm.RTMonitorList() ? dm.RTMonitorList()->FindMonitor(a.keyText(0)) : nullptr;
            TVmObject* violating = model.FindObjectFromSimpleString(a.keyText(1));
            double start = 0;
            if (!TryTextToDateTime(textutil::trim(a.keyText(2)), start, alarmDateSettings())) {
                // A badly formed start time skips this record only.
                bridge::addToMessageLog(
                    "Alarm record skipped: \"" + a.keyText(2) + "\" is not a valid date and time",
                    255);
                return nullptr;
            }
            TVmObject* found = nullptr;
            if (monitor && monitor->fRTMonitorAlarmList)
                found = monitor->fRTMonitorAlarmList->FindAlarmByObjectAndStart(violating, start);
            if (violating && !found && permitted(model, a, false) && monitor &&
                monitor->fRTMonitorAlarmList)
                found = monitor->fRTMonitorAlarmList->AddAlarmByObjectAndStart(&model, violating,
                                                                               start);
            return found;
        };
        m.handlers.getListOf = [](TVmGenericDataModel& model, const ClassInfo*,
                                  TAuxDataFilterMethod how, const TVmObject* filter) {
            TVmDataModel& dm = asCase(model);
            std::vector<TVmObject*> all;
            for (TVmRTMonitorList* list : {dm.RTMonitorList(), dm.RTMetaMonitorList()})
                for (int i = 0; list && i < list->count(); ++i)
                    if (list->item(i)->fRTMonitorAlarmList)
                        for (const auto& alarm : list->item(i)->fRTMonitorAlarmList->items())
                            all.push_back(alarm.get());
            return filtered(all, how, filter);
        };
        m.handlers.deleteObject = [](TVmGenericDataModel& model, TVmObject* obj) {
            TVmRTMonitorList* list = asCase(model).RTMonitorList();
            for (int i = 0; list && i < list->count(); ++i)
                if (list->item(i)->fRTMonitorAlarmList &&
                    list->item(i)->fRTMonitorAlarmList->remove(obj))
                    return true;
            return false;
        };
        m.handlers.createAuthorityLevel = 10000;
        m.cleanUpReferences = forgetRTReferences;
        registerModelWideClass(ModelWideSlot::TVmRTAlarm, m);
    }
    {
        ModelWideClass m = make(TVmRTMonitor::Class());
        m.handlers.findObjectFromKeyFields = [](TVmGenericDataModel& model,
                                                KeyLookup& a) -> TVmObject* {
            TVmDataModel& dm = asCase(model);
            if (TVmRTMonitor* mon = dm.RTMonitorList()->FindMonitor(a.keyText(0))) return mon;
            if (!permitted(model, a, false)) return nullptr;
            TVmRTMonitor* mon = dm.RTMonitorList()->AddMonitorAndSeverity(
                a.keyText(0), dm.RTMonitorSeverityList()->item(0));
            dm.RTMonitorList()->objClassList.clear();
            dm.GetRTClassesToMonitorList(dm.RTMonitorList()->objClassList);
            return mon;
        };
        m.handlers.getListOf = [](TVmGenericDataModel& model, const ClassInfo*,
                                  TAuxDataFilterMethod how, const TVmObject* filter) {
            TVmRTMonitorList* list = asCase(model).RTMonitorList();
            std::vector<TVmObject*> all;
            for (int i = 0; i < list->count(); ++i)
                all.push_back(list->item(i));
            return filtered(all, how, filter);
        };
        m.handlers.deleteObject = [](TVmGenericDataModel& model, TVmObject* obj) {
            return asCase(model).RTMonitorList()->remove(obj);
        };
        registerModelWideClass(ModelWideSlot::TVmRTMonitor, m);
    }
    registerModelWideClass(ModelWideSlot::TAlarmOptions, make(TAlarmOptions::Class()));
    {
        ModelWideClass m = make(TVmRTSeverity::Class());
        m.handlers.findObjectFromKeyFields = [](TVmGenericDataModel& model,
                                                KeyLookup& a) -> TVmObject* {
            TVmRTSeverityList* list = asCase(model).RTMonitorSeverityList();
            if (TVmRTSeverity* s = list->FindSeverity(a.keyText(0))) return s;
            return permitted(model, a, false) ? list->AddSeverity(a.keyText(0)) : nullptr;
        };
        m.handlers.getListOf = [](TVmGenericDataModel& model, const ClassInfo*,
                                  TAuxDataFilterMethod how, const TVmObject* filter) {
            TVmRTSeverityList* list = asCase(model).RTMonitorSeverityList();
            std::vector<TVmObject*> all;
            for (int i = 0; i < list->count(); ++i)
                all.push_back(list->item(i));
            return filtered(all, how, filter);
        };
        m.handlers.deleteObject = [](TVmGenericDataModel& model, TVmObject* obj) {
            TVmDataModel& dm = asCase(model);
            // The user's and the built-in monitors let go of the level first.
            forgetRTReferences(dm, obj);
            return dm.RTMonitorSeverityList()->remove(obj);
        };
        registerModelWideClass(ModelWideSlot::TVmRTMonitorSeverity, m);
    }
    {
        ModelWideClass m = make(TVmInhibit::Class());
        m.handlers.getListOf = [](TVmGenericDataModel&, const ClassInfo*, TAuxDataFilterMethod,
                                  const TVmObject*) {
            std::vector<TVmObject*> all;
            for (auto& [alias, inhibit] : Inhibits())
                all.push_back(inhibit.get());
            return all;
        };
        m.handlers.deleteObject = [](TVmGenericDataModel&, TVmObject* obj) {
            auto* inhibit = static_cast<TVmInhibit*>(obj);
            auto it = Inhibits().find(inhibit->finhibitAlias);
            if (it == Inhibits().end()) return false;
            Inhibits().erase(it);
            return true;
        };
        registerModelWideClass(ModelWideSlot::TVmInhibit, m);
    }
}


}  // namespace

void registerCaseModelMonitors(Registry&) {
    static bool done = false;
    if (done) return;
    done = true;
    caseModelMonitorsFactory() = [](TVmDataModel& model) {
        return std::unique_ptr<ICaseModelMonitors>(std::make_unique<CaseModelMonitors>(model));
    };
    registerMonitorSlots();
}

}  // namespace kx
