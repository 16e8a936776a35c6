// The generic data model: class registry, creation permission, key lookup
// and the lookups of classes and objects from text.
#include <gtest/gtest.h>

#include "ObjectTestSupport.hpp"
#include "platform/Exception.hpp"
#include "core/captions/MessageBoxes.hpp"
#include "core/captions/MessageLog.hpp"

namespace kx::test {
namespace {

class TExtraGen : public TGen {
    KX_VM_CLASS(TExtraGen)
};
KX_VM_CLASS_DEFINE(TExtraGen, TGen)

class TOnlyLevel : public TVmObject {
    KX_VM_CLASS(TOnlyLevel)
};
KX_VM_CLASS_DEFINE(TOnlyLevel, TVmObject)

class TSelfRequired : public TVmObject {
    KX_VM_CLASS(TSelfRequired)
};
KX_VM_CLASS_DEFINE(TSelfRequired, TVmObject)

// A model class under which generators may never be created.
class StrictModelClass : public DataModelClass {
  public:
    StrictModelClass() : DataModelClass("TStrictModel", &genericDataModelClass()) {}
    int32_t GetObjectClassCreateAuthorityLevel(const ClassInfo* cls) const override {
        return cls == &TGen::Class() ? -1 : DataModelClass::GetObjectClassCreateAuthorityLevel(cls);
    }
};

class DataModelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureRegistered();
        testModelClass().mode = 0;
        static bool once = false;
        if (once) return;
        once = true;
        TGenericClassRegistration onlyLevel;
        onlyLevel.handlers.cls = &TOnlyLevel::Class();
        onlyLevel.handlers.createAuthorityLevel = 1000;
        onlyLevel.AddAsSupportedObjectClass = false;
        onlyLevel.Register();
        TGenericClassRegistration nothing;
        nothing.handlers.createAuthorityLevel = 1000;
        nothing.Register();
        TSelfRequired::Class()
            .hooks()
            .handleForcedExistanceOfRequiredFieldsInFindObjectFromKeyFields = [](const ClassInfo&) {
            return true;
        };
        TGenericClassRegistration self;
        self.handlers.cls = &TSelfRequired::Class();
        self.handlers.createAuthorityLevel = 1000;
        self.Register();
    }
    void TearDown() override { testModelClass().mode = 0; }

    static KeyLookup lookup(std::vector<std::string>& values, const ClassInfo* cls,
                            uint8_t keys = 2) {
        KeyLookup a;
        a.values = &values;
        a.keyFields = {0, 1, -1};
        a.keyCount = keys;
        a.objectType = cls;
        return a;
    }
};

TEST_F(DataModelTest, RegistrationIsByExactClass) {
    TestModel model;
    model.addGen(5, "1");
    std::vector<std::string> values{"5", "1"};
    KeyLookup a = lookup(values, &TGen::Class());
    EXPECT_NE(model.findObjectFromKeyFields(a), nullptr);
    KeyLookup b = lookup(values, &TExtraGen::Class());
    EXPECT_EQ(model.findObjectFromKeyFields(b), nullptr);
    EXPECT_EQ(model.GetObjectClassCreateAuthorityLevel(&TExtraGen::Class()), -1);
    EXPECT_FALSE(model.GetListOf(&TExtraGen::Class()).has_value());
    EXPECT_TRUE(model.GetListOf(&TGen::Class()).has_value());

    std::vector<const ClassInfo*> supported;
    model.modelClass().GetListOfSupportedObjectClasses(supported);
    EXPECT_NE(std::find(supported.begin(), supported.end(), &TGen::Class()), supported.end());
    EXPECT_EQ(std::find(supported.begin(), supported.end(), &TOnlyLevel::Class()), supported.end());
    EXPECT_EQ(model.GetObjectClassCreateAuthorityLevel(&TOnlyLevel::Class()), 1000);

    TGenericClassRegistration again;
    again.handlers.cls = &TGen::Class();
    again.handlers.createAuthorityLevel = 5;
    EXPECT_THROW(again.Register(), Exception);
}

TEST_F(DataModelTest, CreationFollowsTheModelsAuthorityLevel) {
    TestModel model;
    std::vector<std::string> values{"7", "1"};
    KeyLookup a = lookup(values, &TGen::Class());
    a.createIfNotFound = TCreateIfNotFoundOption::cinfAlways;
    TVmObject* made = model.findObjectFromKeyFields(a);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(a.newOneCreated);

    testModelClass().mode = 1;  // run mode: level 1000
    std::vector<std::string> other{"8", "1"};
    KeyLookup b = lookup(other, &TGen::Class());
    b.createIfNotFound = TCreateIfNotFoundOption::cinfAlways;
    EXPECT_EQ(model.findObjectFromKeyFields(b), nullptr);
    EXPECT_EQ(b.createIfNotFound, TCreateIfNotFoundOption::cinfNever);
    EXPECT_EQ(b.errMsg, "Records can not be created in run mode.");
    KeyLookup c = lookup(other, &TOnlyLevel::Class());
    c.createIfNotFound = TCreateIfNotFoundOption::cinfAlways;
    EXPECT_TRUE(model.MakeANewOne(c));
}

TEST_F(DataModelTest, CreationLevelCacheIsKeyedByModelClass) {
    StrictModelClass strictClass;
    TVmGenericDataModel strict(strictClass);
    TestModel model;
    std::vector<std::string> values{"9", "1"};
    KeyLookup a = lookup(values, &TGen::Class());
    a.createIfNotFound = TCreateIfNotFoundOption::cinfAlways;
    EXPECT_FALSE(strict.MakeANewOne(a));
    KeyLookup b = lookup(values, &TGen::Class());
    b.createIfNotFound = TCreateIfNotFoundOption::cinfAlways;
    EXPECT_TRUE(model.MakeANewOne(b));
    EXPECT_EQ(model.GetObjectClassCreateAuthorityLevel(&TGen::Class()), 100);
    EXPECT_EQ(strict.GetObjectClassCreateAuthorityLevel(&TGen::Class()), -1);
}

TEST_F(DataModelTest, RequiredFieldsAndThePrompt) {
    TestModel model;
    std::vector<std::string> values{"9", "1", "", "  "};
    std::vector<int32_t> emptyRequired{2}, blankRequired{3}, absent{-1};
    struct Case {
        const std::vector<int32_t>* required;
        const ClassInfo* cls;
        bool allowed;
    };
    for (const Case& c :
         {Case{&emptyRequired, &TGen::Class(), false}, Case{&blankRequired, &TGen::Class(), true},
          Case{&absent, &TGen::Class(), false},
          Case{&emptyRequired, &TSelfRequired::Class(), true}}) {
        KeyLookup a = lookup(values, c.cls);
        a.requiredFieldsNotKeys = c.required;
        a.createIfNotFound = TCreateIfNotFoundOption::cinfAlways;
        EXPECT_EQ(model.MakeANewOne(a), c.allowed);
        if (!c.allowed) {
            EXPECT_EQ(a.errMsg, "The required fields cannot be blank.");
        }
    }
    // Without a user interface the prompt answers Yes to All.
    TandrilUIHidden = true;
    KeyLookup p = lookup(values, &TGen::Class());
    p.createIfNotFound = TCreateIfNotFoundOption::cinfPromptUser;
    EXPECT_TRUE(model.MakeANewOne(p));
    EXPECT_EQ(p.createIfNotFound, TCreateIfNotFoundOption::cinfAlways);
    TandrilUIHidden = false;
}

TEST_F(DataModelTest, KeyLookupByLabelAndObjectID) {
    TestModel model;
    TGen* g = model.addGen(5, "1");
    model.objectLabels()->addLabelObject("B, C", g, true);
    std::vector<std::string> values{"'B, C' , X"};
    KeyLookup a = lookup(values, &TGen::Class(), 1);
    a.keyType = TAuxDataKeyTypes::adktLabel;
    EXPECT_EQ(model.findObjectFromKeyFields(a), g);
    std::vector<std::string> id{"Gen '5' '1'"};
    KeyLookup b = lookup(id, &TGen::Class(), 1);
    b.keyType = TAuxDataKeyTypes::adktObjectID;
    EXPECT_EQ(model.findObjectFromKeyFields(b), g);
    KeyLookup c = lookup(id, &TPlain::Class(), 1);
    c.keyType = TAuxDataKeyTypes::adktObjectID;
    EXPECT_EQ(model.findObjectFromKeyFields(c), nullptr);
}

TEST_F(DataModelTest, ClassesAndObjectsFromText) {
    TestModel model;
    TGen* g = model.addGen(5, "1");
    model.objectLabels()->addLabelObject("North", g, true);
    EXPECT_EQ(model.findVmObjectClass("  gEN "), &TGen::Class());
    EXPECT_EQ(model.FindClassFromSimpleString("Gen"), nullptr);
    EXPECT_EQ(model.FindClassFromSimpleString("\"Gen\" 5"), &TGen::Class());
    EXPECT_EQ(model.FindObjectFromSimpleString("Gen '5' '1'"), g);
    EXPECT_EQ(model.FindObjectFromSimpleString("Gen 1"), g);      // secondary key
    EXPECT_EQ(model.FindObjectFromSimpleString("Gen North"), g);  // label
    uint16_t field = 0;
    int32_t loc = 0, width = 0, decimals = 0;
    EXPECT_EQ(
        model.FindObjectFromSimpleStringAndField("Gen 5 1 GenMW", field, loc, width, decimals), g);
    EXPECT_EQ(field, 3);
    EXPECT_EQ(
        model.FindObjectFromSimpleStringAndField("Gen 6 1 GenMW", field, loc, width, decimals),
        nullptr);
    EXPECT_EQ(field, 3);
    EXPECT_EQ(model.FindObjectFromSimpleStringAssumeClass("5 '1'", &TGen::Class()), g);
    EXPECT_EQ(model.FindObjectFromSimpleStringAssumeClass("gen 9 9", &TGen::Class()), nullptr);
    EXPECT_EQ(model.FindObjectFromWhoAmI(g->WhoAmI()), g);
    EXPECT_EQ(model.FindObjectFromWhoAmI("Gen<KEY2>1</KEY2>"), nullptr);
    EXPECT_EQ(model.FindObjectFromWhoAmIByLabel("Gen 'North'"), g);
    EXPECT_EQ(model.FindObjectFromWhoAmIByLabel("Gen North x"), nullptr);
    EXPECT_TRUE(model.DeleteObjectFromWhoAmI("Gen<KEY1>5</KEY1><KEY2>1</KEY2>"));
    EXPECT_TRUE(model.gens.empty());
}

TEST_F(DataModelTest, ContainerWarningGoesToTheLog) {
    TCircularListForm form(nullptr, true, false);
    MessageLogForm = &form;
    TestModel model;
    model.WriteLogContainerWarning(&TGen::Class(), "F1", &TPlain::Class(), "Number 3");
    MessageLogForm = nullptr;
    ASSERT_GE(form.List->ItemsCount(), 1);
    EXPECT_NE(form.List->Item(0).find(
                  "Warning: Created Gen \"F1\" because not found while loading Plain Number 3"),
              std::string::npos);
}

}  // namespace
}  // namespace kx::test
