// The field-row builder: rows read, written, toggled, enabled and named
// through the field protocol of a small class declared with it.
#include <gtest/gtest.h>

#include "ObjectTestSupport.hpp"
#include "objects/FieldTable.hpp"
#include "objects/GlobalFields.hpp"
#include "objects/VariableNames.hpp"

namespace kx::test {
namespace {

class TRowed : public TVmObject {
    KX_VM_CLASS(TRowed)
  public:
    double volts = 1.0;
    int32_t count = 3;
    bool closed = true;
    int16_t mode = 0;
    std::string label = "A";
    float limit = 0.5f;
};
KX_VM_CLASS_DEFINE(TRowed, TVmObject)

// Class-wide values, as option classes keep them.
struct TRowedRecord {
    float shift = 2.5f;
    std::string file = "a.aux";
};
TRowedRecord& rowedRecord() {
    static TRowedRecord r;
    return r;
}

void declareRowed() {
    ClassInfo& c = TRowed::Class();
    if (c.sealed()) return;
    FieldTable<TRowed> t(c);
    t.real<&TRowed::volts>(5081, 0, "RowVolts").units("pu").level(kLevelEdit);
    t.integer<&TRowed::count>(5082, 0, "RowCount").width(0);
    t.yesNo<&TRowed::closed>(5083, 0, "RowClosed");
    t.keyword<&TRowed::mode>(5084, 0, "RowMode", {"Off", "Auto", "Manual"});
    t.text<&TRowed::label>(5085, 0, "RowLabel");
    // A limit that only takes positive values, and a second location that
    // reads the limit doubled and is enabled only while closed.
    t.real(5086, 0, "RowLimit",
           [](const TRowed& o, int32_t) -> std::optional<double> { return o.limit; },
           [](TRowed& o, int32_t, double v, std::string& msg) {
               if (v <= 0) {
                   msg = "The limit must be positive.";
                   return false;
               }
               o.limit = static_cast<float>(v);
               return true;
           });
    t.real(5086, 1, "RowLimitTwice",
           [](const TRowed& o, int32_t) -> std::optional<double> {
               if (o.limit > 100) return std::nullopt;
               return 2.0 * o.limit;
           })
        .noValue("none")
        .enabledIf([](const TRowed& o, int32_t) { return o.closed; }, "Open rows have no limit.");
    t.real<&rowedRecord, &TRowedRecord::shift>(5081, 1, "RowShift");
    t.text<&rowedRecord, &TRowedRecord::file>(5085, 1, "RowFile");
    t.install();
    c.setFactory([] { return std::make_unique<TRowed>(); });
    c.seal();
}

// A subclass that overrides some of its parent's fields in part, hides
// one, and adds fields that answer at every location.
class TRowedChild : public TRowed {
    KX_VM_CLASS(TRowedChild)
  public:
    std::string shown = "child";
};
KX_VM_CLASS_DEFINE(TRowedChild, TRowed)

bool isChild(const ClassInfo& c) {
    return c.inheritsFrom(&TRowedChild::Class());
}

void declareRowedChild() {
    ClassInfo& c = TRowedChild::Class();
    if (c.sealed()) return;
    FieldTable<TRowedChild> t(c);
    t.globalRows(false);
    // Only the text of 5085 is the child's; writes still go to the label.
    t.text(5085, 0, nullptr, [](const TRowedChild& o, int32_t) { return o.shown; }).inheritRest();
    t.hide(5081);
    // One row for every location of 5087; its format sees the location.
    t.integer<&TRowedChild::count>(5087, 0, "RowEvery")
        .everyLocation()
        .format([](const TRowedChild& o, const FieldTextArgs& a) {
            return std::to_string(o.count) + "@" + std::to_string(a.loc);
        });
    t.yesNo<&TRowedChild::closed>(5088, 0, "RowClosedText").textOnly().offeredIf(&isChild);
    // Text at location 0 only, writes anywhere; captions from the tables.
    t.text<&TRowedChild::shown>(5089, 0, "RowShown")
        .everyLocation()
        .blankElsewhere()
        .captionTexts();
    // Two locations; the others read empty, take writes and have no headers.
    t.real<&TRowedChild::volts>(5091, 0, "RowVoltsA").fixedCaption("A");
    t.real<&TRowedChild::volts>(5091, 1, "RowVoltsB").fixedCaption("B");
    t.blankOtherLocations(5091);
    t.install();
    // A second table of the class names a global field only.
    FieldTable<TRowedChild> g(c);
    g.real<&TRowedChild::volts>(5090, 0, "RowGlobalOnly").globalOnly().caption("Global only");
    g.install();
    c.setFactory([] { return std::make_unique<TRowedChild>(); });
    c.seal();
}

class FieldTableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureRegistered();
        declareRowed();
        declareRowedChild();
    }
    SwitchesGuard guard;
};

TEST_F(FieldTableTest, MemberRowsReadAndWriteTheirKinds) {
    TRowed o;
    struct Case {
        uint16_t field;
        const char* written;
        const char* read;
    };
    for (const Case& c : {Case{5081, "1.0375", "1.0375"}, Case{5082, " 17 ", "17"},
                          Case{5083, "no", "NO "}, Case{5084, "manual", "Manual"},
                          Case{5085, "North", "North"}}) {
        EXPECT_TRUE(o.PutData(c.field, 0, c.written)) << c.field;
        EXPECT_EQ(o.SGGetField(c.field, 0, 0, 4), c.read) << c.field;
    }
    EXPECT_DOUBLE_EQ(o.volts, 1.0375);
    EXPECT_EQ(o.count, 17);
    EXPECT_FALSE(o.closed);
    EXPECT_EQ(o.mode, 2);
    // A keyword that is not in the list leaves the value as it was.
    o.PutData(5084, 0, "Sideways");
    EXPECT_EQ(o.mode, 2);
    bool valid = false;
    EXPECT_DOUBLE_EQ(o.SGGetValue(5082, 0, TOutputType::otPresent, valid), 17.0);
    EXPECT_TRUE(valid);
}

TEST_F(FieldTableTest, RecordRowsReadAndWriteTheClassWideRecord) {
    TRowed a, b;
    EXPECT_TRUE(a.PutData(5081, 1, "4.25"));
    EXPECT_EQ(b.SGGetField(5081, 1, 0, 2), "4.25");
    EXPECT_FLOAT_EQ(rowedRecord().shift, 4.25f);
    EXPECT_TRUE(a.PutData(5085, 1, "b.aux"));
    EXPECT_EQ(b.SGGetField(5085, 1, 0, 0), "b.aux");
    // Location 0 of the same field stays the member row.
    EXPECT_EQ(b.SGGetField(5081, 0, 0, 1), "1.0");
}

TEST_F(FieldTableTest, SettersRefuseWithTheirMessageAndUnreadableNumbersKeepTheValue) {
    TRowed o;
    std::string msg;
    EXPECT_FALSE(o.PutDataWithMessage(5086, 0, "-2", msg));
    EXPECT_EQ(msg, "The limit must be positive.");
    EXPECT_FLOAT_EQ(o.limit, 0.5f);
    EXPECT_TRUE(o.PutDataWithMessage(5081, 0, "abc", msg));
    EXPECT_DOUBLE_EQ(o.volts, 1.0);
}

TEST_F(FieldTableTest, LevelsTogglesAndEnabledRules) {
    TRowed o;
    EXPECT_EQ(o.EnterAuthorityLevel(5081, 0), kLevelEdit);
    EXPECT_EQ(o.EnterAuthorityLevel(5082, 0), kLevelRun);
    EXPECT_EQ(o.EnterAuthorityLevel(5086, 1), kLevelNever);  // no setter
    EXPECT_FALSE(o.PutData(5086, 1, "3"));

    EXPECT_TRUE(o.ToggleAllow(5084, 0));
    std::vector<std::string> choices;
    o.ToggleChoices(5084, 0, choices);
    EXPECT_EQ(choices, (std::vector<std::string>{"Off", "Auto", "Manual"}));
    o.PutData(5084, 0, "Manual");
    o.ToggleToNext(5084, 0);
    EXPECT_EQ(o.SGGetField(5084, 0, 0, 0), "Off");
    o.ToggleToNext(5083, 0);
    EXPECT_FALSE(o.closed);
    EXPECT_FALSE(o.ToggleAllow(5081, 0));

    std::string why;
    EXPECT_EQ(o.GetFieldEnabled(TOutputType::otPresent, 5086, 1, why), 0);
    EXPECT_EQ(why, "Open rows have no limit.");
    o.PutData(5083, 0, "YES");
    EXPECT_EQ(o.GetFieldEnabled(TOutputType::otPresent, 5086, 1, why), 1);
    o.limit = 500;
    EXPECT_EQ(o.SGGetField(5086, 1, 0, 2), "none");
}

TEST_F(FieldTableTest, RowsNameTheirFieldsOnceForTheClassAndTheGlobalTable) {
    EXPECT_EQ(globalFieldName(5081), "RowVolts");
    EXPECT_EQ(globalFieldUnits(5081), "pu");
    EXPECT_EQ(globalFieldKind(5082), TSGFieldTypeType::SGFieldTypeInteger);
    EXPECT_EQ(globalFieldKind(5084), TSGFieldTypeType::SGFieldTypeString);
    // The second location keeps the first row's name in the global table.
    EXPECT_EQ(globalFieldName(5086), "RowLimit");
    uint16_t field = 0;
    int32_t loc = 0;
    ASSERT_TRUE(FindFieldForClassByVariableName(&TRowed::Class(), "RowLimitTwice", field, loc));
    EXPECT_EQ(field, 5086);
    EXPECT_EQ(loc, 1);
    EXPECT_EQ(TRowed::Class().fieldRows().size(), 9u);
}

TEST_F(FieldTableTest, RowsThatInheritTheRestOverrideOnlyWhatTheyState) {
    TRowedChild o;
    EXPECT_EQ(o.SGGetField(5085, 0, 0, 0), "child");
    EXPECT_TRUE(o.PutData(5085, 0, "South"));  // the parent's row stores it
    EXPECT_EQ(o.label, "South");
    EXPECT_EQ(o.EnterAuthorityLevel(5085, 0), kLevelRun);
    // A hidden field keeps the parent's behaviour but is not offered.
    int32_t maxLoc = 7;
    EXPECT_EQ(TRowedChild::Class().SGGetFieldAvail(5081, 0, maxLoc, nullptr), "");
    EXPECT_EQ(maxLoc, 0);
    EXPECT_NE(TRowed::Class().SGGetFieldAvail(5081, 0), "");
    EXPECT_TRUE(o.PutData(5081, 0, "1.5"));
    EXPECT_DOUBLE_EQ(o.volts, 1.5);
}

TEST_F(FieldTableTest, EveryLocationRowsTextOnlyRowsAndOfferedClasses) {
    TRowedChild o;
    EXPECT_TRUE(o.PutData(5087, 4, "9"));
    EXPECT_EQ(o.count, 9);
    EXPECT_EQ(o.SGGetField(5087, 4, 0, 0), "9@4");
    EXPECT_EQ(o.EnterAuthorityLevel(5087, 12), kLevelRun);
    bool valid = false;
    EXPECT_DOUBLE_EQ(o.SGGetValue(5087, 2, TOutputType::otPresent, valid), 9.0);
    EXPECT_TRUE(valid);
    // The chooser offers the row's own location only.
    int32_t maxLoc = 7;
    EXPECT_EQ(TRowedChild::Class().SGGetFieldAvail(5087, 3, maxLoc, nullptr), "");
    EXPECT_EQ(maxLoc, 0);
    EXPECT_NE(TRowedChild::Class().SGGetFieldAvail(5087, 0), "");

    // A text-only row is read and written as text but gives no value.
    EXPECT_EQ(o.SGGetField(5088, 0, 0, 0), "YES");
    o.SGGetValue(5088, 0, TOutputType::otPresent, valid);
    EXPECT_FALSE(valid);
    EXPECT_TRUE(o.PutData(5088, 0, "NO"));
    EXPECT_FALSE(o.closed);

    // Offered to the child class, not to a class that does not qualify.
    EXPECT_NE(TRowedChild::Class().SGGetFieldAvail(5088, 0), "");
    EXPECT_FALSE(isChild(TRowed::Class()));
    FieldDecl::AvailFn avail = *TRowedChild::Class().aspect(5088, &FieldDecl::avail);
    EXPECT_EQ(avail(TRowed::Class(), 0, maxLoc, nullptr), "");

    // The child's table names no global fields.
    EXPECT_FALSE(globalFieldKnown(5087));
    uint16_t field = 0;
    int32_t loc = 0;
    EXPECT_TRUE(FindFieldForClassByVariableName(&TRowedChild::Class(), "RowEvery", field, loc));
    EXPECT_EQ(field, 5087);
}

TEST_F(FieldTableTest, BlankTextElsewhereCaptionTextsAndBlankOtherLocations) {
    TRowedChild o;
    EXPECT_TRUE(o.PutData(5089, 3, "moved"));
    EXPECT_EQ(o.shown, "moved");
    EXPECT_EQ(o.SGGetField(5089, 0, 0, 0), "moved");
    EXPECT_EQ(o.SGGetField(5089, 3, 0, 0), "");
    EXPECT_EQ(TRowedChild::Class().SGGetColHeader(5089, 2).rfind("HDR::", 0), 0u);
    EXPECT_EQ(TRowedChild::Class().SGGetColHeader(5091, 1), "B");
    EXPECT_EQ(TRowedChild::Class().SGGetColHeader(5091, 4), "");
    EXPECT_TRUE(o.PutData(5091, 4, "7"));
    EXPECT_DOUBLE_EQ(o.volts, 1.0);
    EXPECT_EQ(o.SGGetField(5091, 4, 0, 2), "");
}

TEST_F(FieldTableTest, GlobalOnlyRowsNameTheGlobalFieldButNoVariable) {
    EXPECT_EQ(globalFieldName(5090), "RowGlobalOnly");
    EXPECT_EQ(globalFieldCaption(5090), "Global only");
    for (const VarNameDecl& d : TRowedChild::Class().ownVariableNames())
        EXPECT_NE(d.name, "RowGlobalOnly");
}

}  // namespace
}  // namespace kx::test
