#include "objects/RealTimeMonitors.hpp"

#include <algorithm>

#include "objects/TextUtil.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TVmRTSeverity, TVmObject)
KX_VM_CLASS_DEFINE(TVmRTAlarm, TVmObject)
KX_VM_CLASS_DEFINE(TVmRTMonitor, TVmObject)
KX_VM_CLASS_DEFINE(TAlarmOptions, TVmObject)

std::unique_ptr<TVmRTSeverityList> TVmRTSeverityList::CreateDefaultSeverityLevels() {
    auto list = std::make_unique<TVmRTSeverityList>();
    for (const char* n : {"Default", "Data Source Down", "Data Source Up"})
        list->AddSeverity(n);
    return list;
}

TVmRTSeverity* TVmRTSeverityList::FindSeverity(const std::string& name) const {
    for (const auto& s : items_)
        if (objtext::sameText(objtext::trim(s->name), objtext::trim(name))) return s.get();
    return nullptr;
}

TVmRTSeverity* TVmRTSeverityList::AddSeverity(const std::string& name) {
    items_.push_back(makeVm<TVmRTSeverity>(objtext::trim(name)));
    return items_.back().get();
}

bool TVmRTSeverityList::remove(const TVmObject* s) {
    auto it =
        std::find_if(items_.begin(), items_.end(), [s](const auto& p) { return p.get() == s; });
    if (it == items_.end()) return false;
    items_.erase(it);
    return true;
}

TVmRTAlarm* TVmRTAlarmList::FindAlarmByObjectAndStart(const TVmObject* violating,
                                                      double start) const {
    for (const auto& a : items_)
        if (a->violatingObject == violating && a->startTime == start) return a.get();
    return nullptr;
}

TVmRTAlarm* TVmRTAlarmList::AddAlarmByObjectAndStart(TVmGenericDataModel* dm, TVmObject* violating,
                                                     double start) {
    items_.push_back(makeVm<TVmRTAlarm>(dm, violating, start));
    return items_.back().get();
}

bool TVmRTAlarmList::remove(const TVmObject* alarm) {
    auto it = std::find_if(items_.begin(), items_.end(),
                           [alarm](const auto& p) { return p.get() == alarm; });
    if (it == items_.end()) return false;
    items_.erase(it);
    return true;
}

TVmRTMonitor* TVmRTMonitorList::FindMonitor(const std::string& name) const {
    for (const auto& m : items_)
        if (objtext::sameText(objtext::trim(m->name), objtext::trim(name))) return m.get();
    return nullptr;
}

TVmRTMonitor* TVmRTMonitorList::AddMonitorAndSeverity(const std::string& name,
                                                      TVmRTSeverity* severity) {
    auto m = makeVm<TVmRTMonitor>(objtext::trim(name), this);
    m->severity = severity;
    m->fRTMonitorAlarmList = std::make_unique<TVmRTAlarmList>();
    return Add(std::move(m));
}

TVmRTMonitor* TVmRTMonitorList::Add(VmPtr<TVmRTMonitor> m) {
    m->owner = this;
    items_.push_back(std::move(m));
    return items_.back().get();
}

bool TVmRTMonitorList::remove(const TVmObject* m) {
    auto it =
        std::find_if(items_.begin(), items_.end(), [m](const auto& p) { return p.get() == m; });
    if (it == items_.end()) return false;
    items_.erase(it);
    return true;
}

TRTAlarmSoundManager::TRTAlarmSoundManager() {
    running_ = true;
    thread_ = std::thread([this] {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return terminated_; });
        running_ = false;
    });
}

TRTAlarmSoundManager::~TRTAlarmSoundManager() {
    Terminate();
    if (thread_.joinable()) thread_.join();
}

void TRTAlarmSoundManager::Terminate() {
    {
        std::lock_guard lock(mutex_);
        terminated_ = true;
    }
    wake_.notify_all();
}

bool TRTAlarmSoundManager::running() const {
    std::lock_guard lock(mutex_);
    return running_;
}

}  // namespace kx
