// The root object and its field protocol.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <new>

#include "ObjectTestSupport.hpp"
#include "core/captions/Captions.hpp"
#include "platform/Exception.hpp"
#include "objects/base/BaseCase.hpp"
#include "objects/base/DataMaintainer.hpp"
#include "objects/base/FieldCaptions.hpp"
#include "objects/base/Registry.hpp"
#include "objects/base/VariableNameManager.hpp"
#include "objects/base/VariableNames.hpp"
#include "core/captions/CaptionFile.hpp"
#include "core/captions/CaptionList.hpp"

namespace kx::test {
namespace {

// An object that hands field 3 to another object (under field 1) and reads
// its values differently at a field time.
class TDelegating : public TVmObject {
    KX_VM_CLASS(TDelegating)
  public:
    const TVmObject* delegate = nullptr;
    bool sgIsDelegatedField(uint16_t& field, int32_t&, const TVmObject*& d) const override {
        if (field != 3) return false;
        field = 1;
        d = delegate;
        return true;
    }
    std::string SGGetFieldTime(uint16_t field, int32_t, int32_t, int32_t,
                               double time) const override {
        return "at " + std::to_string(static_cast<int>(time)) + " field " + std::to_string(field);
    }
};
KX_VM_CLASS_DEFINE(TDelegating, TVmObject)

class FieldProtocolTest : public ::testing::Test {
  protected:
    void SetUp() override { ensureRegistered(); }
    SwitchesGuard guard;
};

TEST_F(FieldProtocolTest, FlagsAtCreationAndCopy) {
    TPlain a;
    EXPECT_FALSE(a.getRecordSelected());
    EXPECT_TRUE(a.GetDataMaintainerInherit());
    a.setRecordSelected(true);
    a.SetDataMaintainerInherit(false);
    EXPECT_EQ(a.booleanFlags(), 1);
    a.setRecordSelected(false);
    EXPECT_FALSE(a.GetDataMaintainerInherit());
    a.setRecordSelected(true);
    TPlain b;
    TVmObject copy(a, TVmObject::CopyTag{});
    EXPECT_TRUE(copy.getRecordSelected());
    EXPECT_FALSE(copy.GetDataMaintainerInherit());
    EXPECT_EQ(b.booleanFlags(), 2);
}

TEST_F(FieldProtocolTest, SelectedFieldReadsAndWritesBooleanTexts) {
    TPlain o;
    EXPECT_EQ(o.SGGetField(505, 0, 0, 0), "NO ");
    EXPECT_TRUE(o.PutData(505, 0, " yes"));
    EXPECT_EQ(o.SGGetField(505, 0, 0, 0), "YES");
    struct Case {
        const char* text;
        bool value;
    };
    for (const Case& c : {Case{"T", true}, Case{"'Yes'", true}, Case{"\"c\"", true},
                          Case{"1", true}, Case{" on ", true}, Case{"ONE", false},
                          Case{"no", false}, Case{"0", false}, Case{"", false}, Case{"x", false}}) {
        o.PutData(505, 0, c.text);
        EXPECT_EQ(o.getRecordSelected(), c.value) << c.text;
    }
    o.setRecordSelected(false);
    o.ToggleToNext(505, 0);
    EXPECT_TRUE(o.getRecordSelected());
    std::vector<std::string> choices;
    o.ToggleChoices(505, 0, choices);
    EXPECT_EQ(choices, (std::vector<std::string>{"YES", "NO"}));
}

TEST_F(FieldProtocolTest, UnknownFieldIsEmptyInvalidAndNotHandled) {
    TPlain o;
    bool valid = true;
    EXPECT_EQ(o.SGGetField(2999, 0, 6, 2), "");
    EXPECT_EQ(o.SGGetValue(2999, 0, TOutputType::otPresent, valid), 0.0);
    EXPECT_FALSE(valid);
    EXPECT_FALSE(o.PutData(2999, 0, "1"));
    EXPECT_EQ(o.EnterAuthorityLevel(2999, 0), -1);
    EXPECT_EQ(o.classInfo().SGGetFieldAvail(2999, 0), "");
}

TEST_F(FieldProtocolTest, EntryLevelsOfRootFieldsFollowMaintainerSupport) {
    TPlain plain;
    TGen gen;
    TInheriting inheriting;
    struct Case {
        const TVmObject* obj;
        uint16_t field;
        int32_t level;
    };
    for (const Case& c :
         {Case{&plain, 505, 10000}, Case{&plain, 4065, -1}, Case{&gen, 4449, 1000},
          Case{&gen, 4453, 1000}, Case{&gen, 4588, 1000}, Case{&inheriting, 4449, -1},
          Case{&inheriting, 4453, -1}, Case{&inheriting, 4588, -1}})
        EXPECT_EQ(c.obj->EnterAuthorityLevel(c.field, 0), c.level)
            << c.obj->classInfo().className() << " " << c.field;
    EXPECT_EQ(plain.classInfo().SGGetFieldAvail(4449, 0), "");
    EXPECT_NE(gen.classInfo().SGGetFieldAvail(4453, 0), "");
    EXPECT_EQ(inheriting.classInfo().SGGetFieldAvail(4453, 0), "");
    EXPECT_NE(inheriting.classInfo().SGGetFieldAvail(4588, 0), "");
    std::string e;
    EXPECT_EQ(inheriting.GetFieldEnabled(TOutputType::otPresent, 4588, 0, e), 2);
    EXPECT_EQ(
        e, "Object always inherits Data Maintainer. Can not prevent inheritance with this object.");
    EXPECT_FALSE(inheriting.ToggleAllow(4588, 0));
}

TEST_F(FieldProtocolTest, RootFieldCaptionsAreThoseOfTheRootClass) {
    TGen gen;
    // Without a caption file a field is captioned by its variable name.
    EXPECT_EQ(gen.classInfo().SGGetFieldAvail(505, 0), "Selected");
    EXPECT_EQ(gen.classInfo().SGGetColHeader(505, 0), "Selected");
    EXPECT_EQ(gen.classInfo().sgGetFieldDescription(505, 0), "Selected");
    // An entry filed under the root class names the root's field in every
    // class: its caption, header and description.
    auto e = std::make_unique<TVmVARCaption>();
    e->SetID1("VmObject");
    e->SetID2("Selected");
    e->SetField1("Selected?");
    e->SetHeader1("Sel");
    e->SetDescr1("Whether the object is selected");
    std::unique_ptr<TVmGeneralEntryCaption> entry(std::move(e));
    ASSERT_TRUE(GetCaptionList().GetVARCapList().AddGeneralEntryCaption(entry));
    EXPECT_EQ(gen.classInfo().SGGetFieldAvail(505, 0), "Selected?");
    EXPECT_EQ(gen.classInfo().SGGetColHeader(505, 0), "Sel");
    EXPECT_EQ(gen.classInfo().sgGetFieldDescription(505, 0), "Whether the object is selected");
    GetCaptionList().ClearLists();
    // Without an entry, the caption of the field's name in the global table.
    EXPECT_EQ(gen.classInfo().SGGetFieldAvail(505, 0), "Selected");
    EXPECT_EQ(GetObjectFieldCaption(TGen::Class(), 3, 0), "Gen MW");
    EXPECT_EQ(GetObjectHeaderCaption(TGen::Class(), 3, 2), "BusPUVolt:2");
    EXPECT_EQ(GetObjectDescriptionCaption(TGen::Class(), 3, 0), "Gen MW");
}

// No registered class shows a raw caption key ("FLD::Bus_AreaNumber" and
// the like) as the caption, header or description of a named field: every
// such field a class offers (its own and inherited ones, at the locations it
// offers) and every one it declares.
TEST_F(FieldProtocolTest, NoFieldOfARegisteredClassShowsARawCaptionKey) {
    auto raw = [](const std::string& t) {
        for (const char* k : {"FLD::", "HDR::", "DSC::", "LOG::", "MSG::"})
            if (t.rfind(k, 0) == 0) return true;
        return false;
    };
    auto check = [&raw](const ClassInfo& c, uint16_t field, int32_t loc) {
        SCOPED_TRACE(c.className() + " field " + std::to_string(field) + ":" +
                     std::to_string(loc));
        EXPECT_FALSE(raw(c.SGGetFieldAvail(field, loc))) << c.SGGetFieldAvail(field, loc);
        EXPECT_FALSE(raw(c.SGGetColHeader(field, loc))) << c.SGGetColHeader(field, loc);
        EXPECT_FALSE(raw(c.sgGetFieldDescription(field, loc)))
            << c.sgGetFieldDescription(field, loc);
    };
    std::size_t offered = 0;
    std::size_t named = 0;
    for (const ClassInfo* c : Registry::global().classes()) {
        // The fields the class offers.
        for (int f = 1; f <= kMaxFieldNumber; ++f) {
            const auto field = static_cast<uint16_t>(f);
            int32_t maxLoc = -1;
            const bool atZero = !c->SGGetFieldAvail(field, 0, maxLoc, nullptr).empty();
            for (int32_t loc = 0; loc <= std::min<int32_t>(maxLoc, 2); ++loc) {
                int32_t ignored = 0;
                if (loc == 0 ? !atZero : c->SGGetFieldAvail(field, loc, ignored, nullptr).empty())
                    continue;
                // A field without any name (a few option switches) has no
                // text to show but its key.
                const std::string variable = captionVariableName(*c, field, loc);
                if (variable.empty() || variable.front() == ':') continue;
                check(*c, field, loc);
                ++offered;
            }
        }
        // The named fields it declares.
        for (const FieldDecl& d : c->ownFields()) {
            for (int32_t loc = 0; loc <= 2; ++loc) {
                const std::string variable = captionVariableName(*c, d.field, loc);
                if (variable.empty() || variable.front() == ':') continue;  // no name
                check(*c, d.field, loc);
                ++named;
            }
        }
    }
    EXPECT_GT(offered, 100u);
    EXPECT_GT(named, 300u);
}

TEST_F(FieldProtocolTest, DuplicateVariableNameNamesClassAndVariable) {
    IVmVariableNameManager& m = GetVmVariableNameManager();
    TSGFieldTypeRec rec;
    ASSERT_TRUE(m.TryGetFieldRec(&TPlain::Class(), " selected ", rec));
    try {
        m.AddVariableNameTypeUnits(&TPlain::Class(), "Selected",
                                   TSGFieldTypeType::sgFieldTypeUseDefault, "",
                                   TSGFieldTypeRec{999, 0});
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Duplicate variable name for Class = TPlain; Variable = Selected");
    }
}

TEST_F(FieldProtocolTest, DelegationSubstitutionAndTimeModes) {
    TGen target(7, "1");
    TDelegating d;
    d.delegate = &target;
    EXPECT_EQ(d.SGGetField(3, 0, 0, 0), "7");
    bool valid = false;
    EXPECT_EQ(d.SGGetValue(3, 0, TOutputType::otPresent, valid), 7.0);
    EXPECT_TRUE(valid);
    d.delegate = nullptr;
    EXPECT_EQ(d.SGGetField(3, 0, 0, 0), "");
    EXPECT_EQ(d.SGGetValue(3, 0, TOutputType::otPresent, valid), 0.0);
    EXPECT_FALSE(valid);

    target.mw = 12.5;
    RegisterFieldSubstitution(&TGen::Class(), 1, 3, 0, 0);
    EXPECT_EQ(target.SGGetField(1, 0, 0, 0), "7");
    objectSwitches().FieldSubstitutionEnabled = true;
    EXPECT_EQ(target.SGGetField(1, 0, 4, 1), "12.5");
    objectSwitches().FieldSubstitutionEnabled = false;

    SetFieldTime(42);
    for (uint8_t mode : {uint8_t(1), uint8_t(3)}) {
        SetFieldTimeMode(mode);
        EXPECT_EQ(d.SGGetField(505, 0, 0, 0), "at 42 field 505");
    }
    SetFieldTimeMode(2);
    EXPECT_EQ(d.SGGetField(505, 0, 0, 0), "NO ");
}

TEST_F(FieldProtocolTest, BaseCaseTwinAnswersComparisonViews) {
    TGen gen(1, "1");
    TBCGen twin;
    gen.twin = &twin;
    gen.mw = 10;
    twin.UpdateCustom(gen, nullptr);
    gen.mw = 15;
    bool valid = false;
    // Numbers follow the caller's output type, whatever the object's own.
    EXPECT_DOUBLE_EQ(gen.SGGetValue(3, 0, TOutputType::otDiff, valid), 5.0);
    EXPECT_TRUE(valid);
    EXPECT_DOUBLE_EQ(gen.SGGetValue(3, 0, TOutputType::otBase, valid), 10.0);
    EXPECT_DOUBLE_EQ(gen.SGGetValue(3, 0, TOutputType::otPresent, valid), 15.0);
    // Texts follow the object's own output type (present here).
    EXPECT_EQ(gen.SGGetField(3, 0, 4, 1), "15.0");
    EXPECT_EQ(TBCGen::Class().objectName(), "RemovedGen");
    EXPECT_EQ(gen.SGGetField(3074, 0, 0, 0), "YES");
    TGen alone(2, "1");
    EXPECT_EQ(alone.SGGetField(3074, 0, 0, 0), "NO ");
    // Field time mode 4 reads the object's own value without the twin.
    SetFieldTimeMode(4);
    EXPECT_DOUBLE_EQ(gen.SGGetValue(3, 0, TOutputType::otDiff, valid), 15.0);
    SetFieldTimeMode(0);
}

TEST_F(FieldProtocolTest, MetadataLeavesTheStoreWithItsObject) {
    alignas(TPlain) unsigned char buffer[sizeof(TPlain)];
    auto* first = new (buffer) TPlain();
    first->sgPutMetaData(505, 0, TMetaType::mtQuality, "Good");
    EXPECT_EQ(first->sgGetFieldMetaData(505, 0, TMetaType::mtQuality), "Good");
    std::size_t before = metaDataStoreObjectCount();
    first->~TPlain();
    EXPECT_EQ(metaDataStoreObjectCount(), before - 1);
    auto* second = new (buffer) TPlain();
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    EXPECT_EQ(second->sgGetFieldMetaData(505, 0, TMetaType::mtQuality), "");
    second->~TPlain();
    EXPECT_EQ(TVmObject::FindMetaTypeValue(" point name "), TMetaType::mtPointName);
    EXPECT_EQ(TVmObject::FindMetaTypeValue("Pointname"), TMetaType::mtNone);
}

TEST_F(FieldProtocolTest, DataMaintainerTextsAndTheRemoveKeyword) {
    TDataMaintainerList& list = DataMaintainers();
    list.Clear();
    TDataMaintainer* alpha = list.CreateDataMaintainer("Alpha", nullptr);
    TGen gen;
    EXPECT_TRUE(gen.PutData(4449, 0, " alpha "));
    EXPECT_EQ(gen.directDataMaintainer(), alpha);
    EXPECT_EQ(gen.SGGetField(4449, 0, 0, 0), "Alpha");
    EXPECT_TRUE(alpha->MaintainedObjects().count(&gen));
    gen.PutData(4449, 0, "Nobody");
    EXPECT_EQ(gen.directDataMaintainer(), alpha);
    gen.PutData(4449, 0, "** REMOVE **");
    EXPECT_EQ(gen.directDataMaintainer(), nullptr);
    EXPECT_FALSE(alpha->MaintainedObjects().count(&gen));

    TInheriting child;
    child.parentMaintainer = alpha;
    EXPECT_EQ(child.GetDataMaintainerString(true), "Alpha [Parent]");
    EXPECT_EQ(child.GetDataMaintainerString(false), "");
    child.PutData(4449, 0, "Alpha");
    EXPECT_EQ(child.directDataMaintainer(), nullptr);
    gen.SetDataMaintainerString("Alpha");
    list.Clear();
    EXPECT_EQ(gen.directDataMaintainer(), nullptr);
}

}  // namespace
}  // namespace kx::test
