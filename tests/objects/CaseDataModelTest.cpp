// The case data model: model-wide objects, their key lookup, listing,
// creation levels, deletion and change brackets.
#include <gtest/gtest.h>

#include "ObjectTestSupport.hpp"
#include "core/captions/MessageLog.hpp"
#include "objects/model/CaseDataModel.hpp"
#include "objects/base/ChangeTolerances.hpp"
#include "objects/base/CustomFieldDescriptions.hpp"
#include "objects/base/DataMaintainer.hpp"
#include "objects/monitor/RealTimeMonitors.hpp"
#include "objects/base/SupplementalData.hpp"

namespace kx::test {
namespace {

// A case model class whose authority follows the program mode (edit 100).
class EditCaseClass : public TVmDataModelClass {
  public:
    EditCaseClass() : TVmDataModelClass("TEditCase", &dataModelLevelClass()) {}
    int32_t GetAuthorityLevel() const override { return 100; }
};
const EditCaseClass& editCaseClass() {
    static EditCaseClass c;
    return c;
}

class CaseDataModelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureRegistered();
        DataMaintainers().Clear();
        SupplementalDataItems().Clear();
        SupplementalClassifications().Clear();
    }
    void TearDown() override { SetUp(); }
    static KeyLookup keys(std::vector<std::string>& values, const ClassInfo* cls, uint8_t count,
                          TCreateIfNotFoundOption create = TCreateIfNotFoundOption::cinfAlways) {
        KeyLookup a;
        a.values = &values;
        a.keyFields = {0, 1, 2};
        a.keyCount = count;
        a.objectType = cls;
        a.createIfNotFound = create;
        return a;
    }
};

TEST_F(CaseDataModelTest, NewModelHasThreeMetaMonitors) {
    TVmDataModel model;
    TVmRTMonitorList* meta = model.RTMetaMonitorList();
    ASSERT_EQ(meta->count(), 3);
    EXPECT_EQ(meta->item(0)->name, "META - Too many change alarms at once");
    EXPECT_TRUE(meta->item(0)->fMetaMonitor);
    EXPECT_EQ(meta->item(1)->name, "ICCP LINK OFFLINE");
    EXPECT_EQ(meta->item(1)->severity->name, "Data Source Down");
    EXPECT_EQ(meta->item(2)->name, "ICCP LINK ONLINE");
    EXPECT_EQ(meta->item(2)->severity->name, "Data Source Up");
    EXPECT_EQ(model.RTMetaMonitor(), meta->item(0));
    EXPECT_EQ(model.RTMonitorList()->count(), 0);
    EXPECT_TRUE(model.RTAlarmSoundManager()->running());
    EXPECT_FALSE(model.IsCaseModified);
}

TEST_F(CaseDataModelTest, SupportedClassesAndCreationLevels) {
    TVmDataModel model;
    std::vector<const ClassInfo*> classes;
    model.modelClass().GetListOfSupportedObjectClasses(classes);
    auto pos = [&](const ClassInfo& c) {
        return std::find(classes.begin(), classes.end(), &c) - classes.begin();
    };
    EXPECT_LT(pos(TVmRTAlarm::Class()), pos(TVmRTMonitor::Class()));
    EXPECT_LT(pos(TVmSupplementalData::Class()), pos(TDataMaintainer::Class()));
    EXPECT_LT(pos(TDataMaintainer::Class()), pos(TObjectVariableCharacteristic::Class()));
    EXPECT_LT(pos(TGen::Class()), pos(TVmRTAlarm::Class()));
    EXPECT_EQ(model.GetObjectClassCreateAuthorityLevel(&TVmRTAlarm::Class()), 10000);
    EXPECT_EQ(model.GetObjectClassCreateAuthorityLevel(&TDataMaintainer::Class()), 1000);
    EXPECT_EQ(model.GetObjectClassCreateAuthorityLevel(&TAlarmOptions::Class()), -1);
    EXPECT_EQ(model.findVmObjectClass("datamaintainer"), &TDataMaintainer::Class());
}

TEST_F(CaseDataModelTest, KeyLookupCreatesModelWideObjects) {
    TVmDataModel model;
    std::vector<std::string> v{" Ann "};
    KeyLookup a = keys(v, &TDataMaintainer::Class(), 1);
    TVmObject* ann = model.findObjectFromKeyFields(a);
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(DataMaintainers().FindDataMaintainer("ANN"), ann);
    KeyLookup again = keys(v, &TDataMaintainer::Class(), 1);
    EXPECT_EQ(model.findObjectFromKeyFields(again), ann);

    std::vector<std::string> sd{"Owner", "North"};
    KeyLookup b = keys(sd, &TVmSupplementalData::Class(), 2);
    auto* north = dynamic_cast<TVmSupplementalData*>(model.findObjectFromKeyFields(b));
    ASSERT_NE(north, nullptr);
    EXPECT_EQ(north->ClassificationName(), "Owner");
    EXPECT_EQ(SupplementalClassifications().count(), 1);

    std::vector<std::string> ovc{" default "};
    KeyLookup c = keys(ovc, &TObjectVariableCharacteristic::Class(), 1);
    EXPECT_EQ(model.findObjectFromKeyFields(c),
              GetObjectVariableCharacteristicManager().GlobalDefaultObjectVarChar.get());
    std::vector<std::string> bad{"NoSuchType", "X"};
    KeyLookup d = keys(bad, &TObjectVariableCharacteristic::Class(), 2);
    EXPECT_EQ(model.findObjectFromKeyFields(d), nullptr);
    EXPECT_EQ(d.errMsg, "Unknown ObjectType specified: NoSuchType");

    std::vector<std::string> choice{"Gen", "CustomString", "-1"};
    KeyLookup e = keys(choice, &TCustomFieldTypeToggleChoice::Class(), 3);
    EXPECT_EQ(model.findObjectFromKeyFields(e), nullptr);
    choice[2] = "2";
    KeyLookup f = keys(choice, &TCustomFieldTypeToggleChoice::Class(), 3);
    auto* made = dynamic_cast<TCustomFieldTypeToggleChoice*>(model.findObjectFromKeyFields(f));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Order, 2);
    EXPECT_EQ(made->WhichOne, 1);
    CustomFieldDescriptions().ClearCustom();
}

TEST_F(CaseDataModelTest, BadAlarmDateSkipsOnlyThatRecord) {
    TCircularListForm form(nullptr, true, false);
    MessageLogForm = &form;
    TVmDataModel model;
    TGen violating(1, "1");
    TVmRTMonitor* mon = model.RTMonitorList()->AddMonitorAndSeverity("High", nullptr);
    model.addPrimaryLabelForObject("V1", &violating);
    std::vector<std::string> broken{"High", "Gen V1", "2024-13-45 99:00:00"};
    KeyLookup a = keys(broken, &TVmRTAlarm::Class(), 3, TCreateIfNotFoundOption::cinfPromptUser);
    EXPECT_EQ(model.findObjectFromKeyFields(a), nullptr);
    std::vector<std::string> good{"High", "Gen V1", "3-4-2024 10:20:30"};
    KeyLookup b = keys(good, &TVmRTAlarm::Class(), 3, TCreateIfNotFoundOption::cinfPromptUser);
    EXPECT_NE(model.findObjectFromKeyFields(b), nullptr);
    MessageLogForm = nullptr;
    EXPECT_EQ(mon->fRTMonitorAlarmList->items().size(), 1u);
    bool logged = false;
    for (int i = 0; i < form.List->ItemsCount(); ++i)
        logged |= form.List->Item(i).find("2024-13-45 99:00:00") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(CaseDataModelTest, DeletionFollowsAuthorityLevel) {
    TVmDataModel strict;  // authority 10000: model-wide objects of level 1000 are kept
    DataMaintainers().CreateDataMaintainer("Keep", &strict);
    EXPECT_FALSE(strict.DeleteObject(DataMaintainers().FindDataMaintainer("Keep")));
    TVmDataModel edit(editCaseClass());
    EXPECT_TRUE(edit.DeleteObject(DataMaintainers().FindDataMaintainer("Keep")));
    EXPECT_EQ(DataMaintainers().Count(), 0);
    auto& mgr = GetObjectVariableCharacteristicManager();
    EXPECT_FALSE(edit.DeleteObject(mgr.GlobalDefaultObjectVarChar.get()));
}

TEST_F(CaseDataModelTest, MaintainerCycleCheckWaitsForTheBracket) {
    TVmDataModel model(editCaseClass());
    TDataMaintainer* a = DataMaintainers().CreateDataMaintainer("A", &model);
    TDataMaintainer* b = DataMaintainers().CreateDataMaintainer("B", &model);
    EXPECT_TRUE(b->PutData(4449, 0, "A"));
    EXPECT_FALSE(a->PutData(4449, 0, "B"));  // would close a cycle: undone
    EXPECT_EQ(a->directDataMaintainer(), nullptr);
    model.OnStartChanges(&TDataMaintainer::Class(), TChangeType::ctDataLoad);
    EXPECT_TRUE(a->PutData(4449, 0, "B"));
    EXPECT_FALSE(a->CircularReferenceFound);
    model.FinishOffChanges(&TDataMaintainer::Class(), nullptr);
    EXPECT_TRUE(a->CircularReferenceFound);
    EXPECT_TRUE(b->CircularReferenceFound);
    std::string e;
    EXPECT_EQ(a->GetFieldEnabled(TOutputType::otPresent, 51, 0, e), -1);
    EXPECT_EQ(e, "Circular Reference Found");
}

TEST_F(CaseDataModelTest, ProcessWideObjectsForgetAModelThatGoesAway) {
    TDataMaintainer* m = nullptr;
    {
        TVmDataModel model(editCaseClass());
        m = DataMaintainers().CreateDataMaintainer("Owner", &model);
        ASSERT_EQ(m->getDataModel(), &model);
    }
    EXPECT_EQ(m->getDataModel(), nullptr);
    DataMaintainers().Clear();  // no clean-up reaches the dead model
    EXPECT_EQ(DataMaintainers().Count(), 0);
}

}  // namespace
}  // namespace kx::test
