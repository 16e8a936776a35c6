// Real-time monitors, severity levels and alarms: defaults, lookups, the
// field protocol of the three types, and the data model's set-up of them.
#include <mutex>

#include "OptionsTestSupport.hpp"
#include "core/text/DateTimeText.hpp"
#include "objects/model/CaseDataModel.hpp"
#include "objects/expr/Condition.hpp"
#include "objects/expr/Filter.hpp"
#include "objects/monitor/MonitorsAlarms.hpp"
#include "objects/base/Registry.hpp"

namespace kx::test {

// A watched object with two string expressions and a display name.
class TRTWatched : public TVmObject {
    KX_VM_CLASS(TRTWatched)
  public:
    std::string whoAmI(TIDType, int) const override { return "Watched 7"; }
    using TVmObject::whoAmI;
};
KX_VM_CLASS_DEFINE(TRTWatched, TVmObject)

// A watched object of a case model: freeing it tells the model.
class TRTCaseObject : public TRTWatched {
  public:
    explicit TRTCaseObject(TVmGenericDataModel* dm) : dm_(dm) {}
    TVmGenericDataModel* getDataModel() const override { return dm_; }

  private:
    TVmGenericDataModel* dm_;
};

namespace {

// A case model in edit mode (authority 100): monitors, levels and alarms
// may be made and deleted.
class RTEditCaseClass : public TVmDataModelClass {
  public:
    RTEditCaseClass() : TVmDataModelClass("TRTEditCase", &dataModelLevelClass()) {}
    int32_t GetAuthorityLevel() const override { return 100; }
};
const RTEditCaseClass& editCaseClass() {
    static RTEditCaseClass c;
    return c;
}

class MonitorsAlarmsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureOptionsRegistered();
        static std::once_flag once;
        std::call_once(once, [] {
            ClassInfo& c = TRTWatched::Class();
            c.hooks().objectNamePretty = [](const ClassInfo&) { return std::string("Watched"); };
            FieldDecl& d = c.declareField(3354);
            d.text = [](const TVmObject&, const FieldTextArgs& a) {
                return "expression " + std::to_string(a.loc + 1);
            };
        });
        severities = TVmRTSeverityList::CreateDefaultSeverityLevels();
        monitors = std::make_unique<TVmRTMonitorList>(nullptr);
        monitors->objClassList = {&TRTWatched::Class(), &TGen::Class()};
    }

    std::unique_ptr<TVmRTSeverityList> severities;
    std::unique_ptr<TVmRTMonitorList> monitors;
    TRTWatched watched;
};

TEST_F(MonitorsAlarmsTest, DefaultSeverityLevelsAndTheirLookup) {
    const std::pair<const char*, int> expected[] = {
        {"Informational", 1}, {"Warning", 2},          {"Critical", 3},      {"Multiple", 4},
        {"Scheduled", 5},     {"Data Source Down", 6}, {"Data Source Up", 7}};
    ASSERT_EQ(severities->count(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(severities->item(i)->name, expected[i].first);
        EXPECT_EQ(severities->item(i)->level, expected[i].second);
        EXPECT_EQ(severities->item(i)->mySeverityList, severities.get());
    }
    EXPECT_EQ(severities->FindSeverity("  warning "), severities->item(1));
    EXPECT_EQ(severities->FindSeverity("Warn"), nullptr);
    // A stored name with a trailing blank is never found.
    severities->AddSeverity("Padded ");
    EXPECT_EQ(severities->FindSeverity("Padded "), nullptr);
}

TEST_F(MonitorsAlarmsTest, UniqueNewSeverityNames) {
    EXPECT_EQ(severities->GetUniqueNewName(), "New Severity");
    TVmRTMonitorSeverity* first = TVmRTMonitorSeverity::CreateWithName("", 0, severities.get());
    EXPECT_EQ(first->name, "New Severity");
    severities->AddSeverity("New Severity 1");
    EXPECT_EQ(severities->GetUniqueNewName(), "New Severity 2");
    VmPtr<TVmRTMonitorSeverity> loose(TVmRTMonitorSeverity::CreateWithName("", 3, nullptr));
    EXPECT_EQ(loose->name, "New Severity");
    EXPECT_EQ(loose->level, 3);
}

TEST_F(MonitorsAlarmsTest, SeverityFields) {
    TVmRTMonitorSeverity* s = severities->item(2);
    EXPECT_EQ(s->classInfo().objectName(), "RealTime_MonitorSeverity");
    EXPECT_EQ(fieldText(*s, 3344), "Critical");
    EXPECT_EQ(fieldText(*s, 3345), "3");
    EXPECT_TRUE(put(*s, 3345, 0, "x"));
    EXPECT_EQ(s->level, 3);
    EXPECT_TRUE(put(*s, 3344, 0, "  Severe "));
    EXPECT_EQ(s->name, "Severe");
    EXPECT_EQ(s->EnterAuthorityLevel(3344, 0), kLevelRun);
}

TEST_F(MonitorsAlarmsTest, MonitorDefaultsAndFields) {
    TVmRTMonitor* m = monitors->AddMonitorAndSeverity("Volts", severities->item(0));
    EXPECT_EQ(monitors->FindMonitor(" VOLTS "), m);
    EXPECT_EQ(m->classInfo().objectName(), "RealTime_Monitor");
    EXPECT_EQ(m->classInfo().objectPathPretty(nullptr), "Real-Time Alarms");
    EXPECT_EQ(fieldText(*m, 3336), "NO");
    EXPECT_EQ(fieldText(*m, 3961), "NO");
    EXPECT_EQ(fieldText(*m, 3966), "YES");
    EXPECT_EQ(fieldText(*m, 3337), "");
    EXPECT_EQ(fieldText(*m, 659, 0), "All");
    EXPECT_EQ(fieldText(*m, 659, 1), "");
    EXPECT_EQ(fieldText(*m, 3356, 0), "");  // -1 reads empty

    // The object type by display name, case-sensitive.
    EXPECT_TRUE(put(*m, 3337, 0, "watched"));
    EXPECT_EQ(m->objectType, nullptr);
    EXPECT_TRUE(put(*m, 3337, 0, "Watched"));
    EXPECT_EQ(m->objectType, &TRTWatched::Class());
    EXPECT_EQ(fieldText(*m, 3337), "Watched");

    EXPECT_TRUE(put(*m, 3338, 0, "2.5"));
    EXPECT_EQ(fieldText(*m, 3338, 0, 0, 1), "2.5");
    bool valid = false;
    EXPECT_DOUBLE_EQ(m->SGGetValueObj(3338, 0, TOutputType::otPresent, valid), 2.5);
    EXPECT_TRUE(valid);

    EXPECT_TRUE(put(*m, 3340, 0, "critical"));
    EXPECT_EQ(fieldText(*m, 3340), "Critical");
    EXPECT_TRUE(put(*m, 3340, 0, "nothing"));
    EXPECT_EQ(fieldText(*m, 3340), "Critical");

    EXPECT_TRUE(put(*m, 3356, 1, "2"));
    EXPECT_EQ(m->flongDescriptionExpression, 2);
    std::string msg;
    EXPECT_FALSE(putWithMessage(*m, 3356, 0, "two", msg));
    EXPECT_FALSE(msg.empty());

    // The sound file is accepted and always written empty.
    m->falarmSoundFileName = "bell.wav";
    EXPECT_TRUE(put(*m, 3571, 0, "other.wav"));
    EXPECT_EQ(fieldText(*m, 3571), "");
    EXPECT_EQ(m->falarmSoundFileName, "bell.wav");
}

// The filters are named filters of the global list for the monitor's
// object type; an unknown name, or a filter that is freed, leaves none.
TEST_F(MonitorsAlarmsTest, FiltersComeFromTheGlobalFilterList) {
    TFilter* high = GetFilterList().Add(&TRTWatched::Class(), "High Volts");
    TFilter* other = GetFilterList().Add(&TGen::Class(), "Big Units");
    TVmRTMonitor* m = monitors->AddMonitorAndSeverity("F", severities->item(0));
    EXPECT_TRUE(put(*m, 659, 0, "High Volts"));  // no object type yet
    EXPECT_EQ(m->trackFilter(), nullptr);
    ASSERT_TRUE(put(*m, 3337, 0, "Watched"));
    EXPECT_TRUE(put(*m, 659, 0, " high volts "));
    EXPECT_EQ(m->trackFilter(), high);
    EXPECT_EQ(fieldText(*m, 659, 0), "High Volts");
    EXPECT_TRUE(put(*m, 659, 1, "High Volts"));
    EXPECT_EQ(fieldText(*m, 659, 1), "High Volts");
    EXPECT_TRUE(put(*m, 659, 1, "Big Units"));  // a filter of another class
    EXPECT_EQ(m->alarmFilter(), nullptr);
    EXPECT_EQ(fieldText(*m, 659, 1), "");
    // An alarm uses the derived status when its monitor's alarm filter
    // looks at the online field at location 1.
    TVmRTAlarm* a = m->RTMonitorAlarmList()->AddAlarmByObjectAndStart(nullptr, &watched, 1.0);
    EXPECT_FALSE(a->AlarmUsesDerivedStatus());
    ASSERT_TRUE(put(*m, 659, 1, "High Volts"));
    TCondition* online = TCondition::CreateBlank(high, 0);
    online->setField(362);
    EXPECT_FALSE(a->AlarmUsesDerivedStatus());  // location 0
    online->setBusLoc(1);
    EXPECT_TRUE(a->AlarmUsesDerivedStatus());
    GetFilterList().RemoveIt(high);
    EXPECT_EQ(m->trackFilter(), nullptr);
    EXPECT_FALSE(a->AlarmUsesDerivedStatus());
    EXPECT_EQ(fieldText(*m, 659, 0), "All");
    GetFilterList().RemoveIt(other);
}

TEST_F(MonitorsAlarmsTest, MonitorWithoutSeverityKeepsNone) {
    TVmRTMonitor* m = monitors->AddMonitor("Plain");
    EXPECT_TRUE(put(*m, 3340, 0, "Warning"));
    EXPECT_EQ(m->severity, nullptr);
}

TEST_F(MonitorsAlarmsTest, MonitorTogglesStepThroughClassesAndLevels) {
    TVmRTMonitor* m = monitors->AddMonitorAndSeverity("T", severities->item(6));
    m->ToggleToNext(3337, 0);
    EXPECT_EQ(m->objectType, &TRTWatched::Class());  // from none: the first
    m->ToggleToNext(3337, 0);
    EXPECT_EQ(m->objectType, &TGen::Class());
    m->ToggleToNext(3337, 0);
    EXPECT_EQ(m->objectType, &TRTWatched::Class());  // after the last: the first
    m->ToggleToNext(3340, 0);
    EXPECT_EQ(m->severity, severities->item(0));  // cyclic
    std::vector<std::string> choices;
    m->ToggleChoices(3340, 0, choices);
    EXPECT_EQ(choices.size(), 7u);
    m->ToggleToNext(3336, 0);
    EXPECT_TRUE(m->active);
    EXPECT_FALSE(m->ToggleAllow(659, 0));
}

TEST_F(MonitorsAlarmsTest, AlarmDescriptionsComeFromTheNumberedStringExpressions) {
    TVmRTMonitor* m = monitors->AddMonitorAndSeverity("M", severities->item(1));
    m->fshortDescriptionExpression = 1;
    m->flongDescriptionExpression = 3;
    TVmRTAlarm* a = m->RTMonitorAlarmList()->AddAlarmByObjectAndStart(nullptr, &watched, 45000.5);
    EXPECT_EQ(a->fshortDescription, "expression 1");
    EXPECT_EQ(a->flongDescription, "expression 3");
    EXPECT_EQ(fieldText(*a, 1542, 0), "expression 1");
    EXPECT_EQ(fieldText(*a, 1542, 1), "expression 3");
    m->fshortDescriptionExpression = 0;
    m->flongDescriptionExpression = -1;
    TVmRTAlarm* b = m->RTMonitorAlarmList()->AddAlarmByObjectAndStart(nullptr, &watched, 45001.0);
    EXPECT_EQ(b->fshortDescription, "");
    EXPECT_EQ(b->flongDescription, "");
}

TEST_F(MonitorsAlarmsTest, AlarmFields) {
    TVmRTMonitor* m = monitors->AddMonitorAndSeverity("M", severities->item(1));
    TVmRTAlarm* a = m->RTMonitorAlarmList()->AddAlarmByObjectAndStart(nullptr, &watched,
                                                                      EncodeDate(2024, 3, 7));
    EXPECT_EQ(a->classInfo().objectName(), "RealTime_Alarm");
    EXPECT_EQ(fieldText(*a, 3335), "M");
    EXPECT_EQ(fieldText(*a, 3342), "");  // open alarm
    EXPECT_EQ(fieldText(*a, 3344), "Warning");
    a->pending = true;
    EXPECT_EQ(fieldText(*a, 3344), "Pending");
    EXPECT_EQ(fieldText(*a, 3345), "");
    a->pending = false;

    // Writing the severity name renames the monitor's level and answers false.
    EXPECT_FALSE(put(*a, 3344, 0, " Alert "));
    EXPECT_EQ(severities->item(1)->name, "Alert");

    // The operator acknowledges; a blank operator clears only the operator.
    EXPECT_EQ(fieldText(*a, 3962), "NO");
    EXPECT_TRUE(put(*a, 3972, 0, " jdoe "));
    EXPECT_TRUE(a->fAlarmAck);
    EXPECT_TRUE(put(*a, 3972, 0, "  "));
    EXPECT_EQ(a->fackOperator, "");
    EXPECT_TRUE(a->fAlarmAck);
    a->ToggleToNext(3962, 0);
    EXPECT_FALSE(a->fAlarmAck);
    EXPECT_EQ(a->EnterAuthorityLevel(3962, 0), 10001);
    EXPECT_EQ(a->EnterAuthorityLevel(3972, 0), 10001);

    // End time: a blank text changes nothing; file form with "-" reads.
    EXPECT_TRUE(put(*a, 3342, 0, "   "));
    EXPECT_LT(a->endTime, 0);
    EXPECT_TRUE(put(*a, 3342, 0, "3-7-2024 01:00:00"));
    EXPECT_NEAR(a->endTime, EncodeDate(2024, 3, 7) + 1.0 / 24, 1e-9);
    bool valid = false;
    EXPECT_NEAR(a->SGGetValueObj(3342, 1, TOutputType::otPresent, valid), 1.0 / 24, 1e-9);
    EXPECT_TRUE(put(*a, 3342, 0, "not a date"));
    EXPECT_NEAR(a->endTime, EncodeDate(2024, 3, 7) + 1.0 / 24, 1e-9);

    a->SetChangedAliasNameList({"b", "A", "B"});
    EXPECT_EQ(fieldText(*a, 4521), "A,b");
    EXPECT_EQ(fieldText(*a, 1457), "");  // no scheduled action
    EXPECT_EQ(a->whoAmI(TIDType::idName, 0), "M | 3-7-2024 | RTWatched Watched 7");
}

TEST_F(MonitorsAlarmsTest, AlarmListLookups) {
    TVmRTMonitor* m = monitors->AddMonitorAndSeverity("M", nullptr);
    TRTWatched other;
    TVmRTAlarmList* l = m->RTMonitorAlarmList();
    const double t0 = 45000.25;
    TVmRTAlarm* a1 = l->AddAlarmByObjectAndStart(nullptr, &watched, t0);
    TVmRTAlarm* a2 = l->AddAlarmByObjectAndStart(nullptr, &watched, t0 + 1.0);
    l->AddAlarmByObjectAndStart(nullptr, &other, t0);
    // Start times less than one millisecond apart address the same alarm.
    EXPECT_EQ(l->FindAlarmByObjectAndStart(&watched, t0 + 0.0004 / 86400.0), a1);
    EXPECT_EQ(l->FindAlarmByObjectAndStart(&watched, t0 + 0.002 / 86400.0), nullptr);
    EXPECT_EQ(l->FindExistingAlarmsByObject(&watched), a2);
    std::vector<TVmRTAlarm*> found;
    EXPECT_EQ(l->FindAllExistingAlarmsByObject(&watched, nullptr), 0);
    EXPECT_EQ(l->FindAllExistingAlarmsByObject(&watched, &found), 2);

    a1->fAlarmAck = true;
    std::vector<TVmRTAlarm*> open;
    monitors->FindAlarmsForObject(&watched, open);
    EXPECT_EQ(open, (std::vector<TVmRTAlarm*>{a2}));
    EXPECT_EQ(monitors->FindAlarm(&other)->violatingObject, &other);

    int refreshed = 0;
    monitors->fAlarmGrid = [&] { ++refreshed; };
    monitors->AckAllAlarms();
    EXPECT_TRUE(a2->fAlarmAck);
    monitors->ClearAllAlarms();
    EXPECT_EQ(l->count(), 0);
    EXPECT_EQ(refreshed, 2);
}

TEST_F(MonitorsAlarmsTest, DiffProxyStoresEarlierValues) {
    TDiffProxy p;
    TFieldAndLoc fl{10, 2};
    EXPECT_TRUE(std::holds_alternative<std::monostate>(p.getValue(fl)));
    p.add(fl, 1.5);
    EXPECT_THROW(p.add(fl, 2.0), Exception);
    p.AddReplaceValue(fl, std::string("x"));
    EXPECT_EQ(std::get<std::string>(p.getValue(fl)), "x");
    p.AddReplaceValue(TFieldAndLoc{10, 3}, true);
    EXPECT_EQ(p.count(), 2u);
}

// The case data model sets up its monitor lists, severity levels, built-in
// monitors and sound thread; clearing the user's alarms keeps the built-in
// monitors' alarms.
TEST_F(MonitorsAlarmsTest, DataModelSetUp) {
    TVmDataModel dm;
    ASSERT_NE(dm.RTMonitorSeverityList(), nullptr);
    EXPECT_EQ(dm.RTMonitorSeverityList()->count(), 7);
    EXPECT_EQ(dm.RTMetaMonitorList()->count(), 3);
    EXPECT_EQ(dm.RTMetaMonitor()->name, "META - Too many change alarms at once");
    EXPECT_EQ(dm.RTMetaFailoverMonitor()->severity->name, "Data Source Down");
    EXPECT_EQ(dm.RTMetaFailoverRestoreMonitor()->severity->name, "Data Source Up");
    EXPECT_EQ(dm.RTMonitorList()->count(), 0);
    ASSERT_NE(dm.RTAlarmSoundManager(), nullptr);
    dm.RTMetaMonitor()->RTMonitorAlarmList()->AddAlarmByObjectAndStart(&dm, &watched, 1.0);
    dm.RTMonitorList()->ClearAllAlarms();
    EXPECT_EQ(dm.RTMetaMonitor()->RTMonitorAlarmList()->count(), 1);
}

// Records read from files find or make monitors, levels and alarms through
// the model: a new monitor starts with the first level, and alarm records
// whose start times are less than a millisecond apart address one alarm.
TEST_F(MonitorsAlarmsTest, RecordsFindOrMakeMonitorsLevelsAndAlarms) {
    TVmDataModel dm(editCaseClass());
    TGen gen(1, "1");
    dm.addPrimaryLabelForObject("G1", &gen);
    auto lookup = [&dm](const ClassInfo& cls, std::vector<std::string> values) {
        KeyLookup a;
        a.values = &values;
        a.keyFields = {0, 1, 2};
        a.keyCount = static_cast<uint8_t>(values.size());
        a.objectType = &cls;
        a.createIfNotFound = TCreateIfNotFoundOption::cinfPromptUser;
        return dm.findObjectFromKeyFields(a);
    };
    auto* m = dynamic_cast<TVmRTMonitor*>(lookup(TVmRTMonitor::Class(), {" Volts "}));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name, " Volts ");
    EXPECT_EQ(m->severity, dm.RTMonitorSeverityList()->item(0));
    m->name = "Volts";
    EXPECT_EQ(lookup(TVmRTMonitor::Class(), {"VOLTS"}), m);

    auto* level = lookup(TVmRTMonitorSeverity::Class(), {"Urgent"});
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(dm.RTMonitorSeverityList()->count(), 8);
    EXPECT_EQ(lookup(TVmRTMonitorSeverity::Class(), {" urgent"}), level);

    TVmObject* first = lookup(TVmRTAlarm::Class(), {"Volts", "Gen G1", "3-4-2024 10:20:30.000"});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(lookup(TVmRTAlarm::Class(), {"Volts", "Gen G1", "3-4-2024 10:20:30.0004"}), first);
    EXPECT_NE(lookup(TVmRTAlarm::Class(), {"Volts", "Gen G1", "3-4-2024 10:20:31"}), first);
    // No monitor or no object: nothing is made.
    EXPECT_EQ(lookup(TVmRTAlarm::Class(), {"Amps", "Gen G1", "3-4-2024 10:20:30"}), nullptr);
    EXPECT_EQ(lookup(TVmRTAlarm::Class(), {"Volts", "Gen G9", "3-4-2024 10:20:30"}), nullptr);
    EXPECT_EQ(m->RTMonitorAlarmList()->count(), 2);
}

// Monitors and alarms never keep a pointer to an object that is freed: a
// deleted severity level leaves its monitors (built-in ones too) without a
// level, and a freed case object leaves its alarms without one.
TEST_F(MonitorsAlarmsTest, FreedLevelsAndObjectsAreForgotten) {
    TVmDataModel dm(editCaseClass());
    TVmRTSeverityList* levels = dm.RTMonitorSeverityList();
    TVmRTMonitorSeverity* down = levels->FindSeverity("Data Source Down");
    TVmRTMonitor* m = dm.RTMonitorList()->AddMonitorAndSeverity("Volts", down);
    ASSERT_EQ(dm.RTMetaFailoverMonitor()->severity, down);
    ASSERT_TRUE(dm.DeleteObject(down));
    EXPECT_EQ(levels->FindSeverity("Data Source Down"), nullptr);
    EXPECT_EQ(m->severity, nullptr);
    EXPECT_EQ(dm.RTMetaFailoverMonitor()->severity, nullptr);
    EXPECT_EQ(fieldText(*m, 3340), "");

    auto watchedObj = makeVm<TRTCaseObject>(&dm);
    TVmRTAlarm* a = m->RTMonitorAlarmList()->AddAlarmByObjectAndStart(&dm, watchedObj.get(), 1.0);
    TVmRTAlarm* meta = dm.RTMetaMonitor()->RTMonitorAlarmList()->AddAlarmByObjectAndStart(
        &dm, watchedObj.get(), 1.0);
    watchedObj.reset();
    EXPECT_EQ(a->violatingObject, nullptr);
    EXPECT_EQ(meta->violatingObject, nullptr);
    EXPECT_EQ(fieldText(*a, 499, 0), "");
    // Deleting a monitor frees its alarms while the model walks the lists.
    EXPECT_TRUE(dm.RTMonitorList()->remove(m));
    EXPECT_EQ(dm.RTMonitorList()->count(), 0);
}

}  // namespace
}  // namespace kx::test
