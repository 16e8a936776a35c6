// The field-row builder: rows read, written, toggled, enabled and named
// through the field protocol of a small class declared with it.
#include <gtest/gtest.h>

#include "ObjectTestSupport.hpp"
#include "objects/base/FieldCaptions.hpp"
#include "objects/base/FieldTable.hpp"
#include "objects/base/GlobalFields.hpp"
#include "objects/base/VariableNameManager.hpp"
#include "objects/base/VariableNames.hpp"
#include "platform/MessageBoxGate.hpp"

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

// An option class: class-wide values read as text only, refusals shown
// while messages are on, one-row fields answering every location, a
// two-row field whose higher locations go to its second row, and what the
// remaining locations of another field answer.
class TOptionRowed : public TVmObject {
    KX_VM_CLASS(TOptionRowed)
};
KX_VM_CLASS_DEFINE(TOptionRowed, TVmObject)

struct TOptionRecord {
    int16_t tries = 5;
    bool on = false;
    bool off = true;
    std::string file;
};
TOptionRecord& optionRecord() {
    static TOptionRecord r;
    return r;
}
bool setTries(int16_t v, std::string& msg) {
    if (v < 1) {
        msg = "Tries must be at least 1";
        return false;
    }
    optionRecord().tries = v;
    return true;
}
bool setFile(const std::string& v, std::string& msg) {
    if (v.find('*') != std::string::npos) {
        msg = "No wildcards";
        return false;
    }
    optionRecord().file = v;
    return true;
}

void declareOptionRowed() {
    ClassInfo& c = TOptionRowed::Class();
    if (c.sealed()) return;
    FieldTable<TOptionRowed> t(c);
    t.globalRows(false);
    t.answerNumbers(false);
    t.showRefusalsWhileMessagesOn(true);
    t.singleRowsAnswerEveryLocation(true);
    t.chooserFollowsAnsweringRow(true);
    t.integer<&optionRecord, &TOptionRecord::tries, &setTries>(5091, 0, "OptTries")
        .fixedCaption("Tries");
    t.text<&optionRecord, &TOptionRecord::file, &setFile>(5092, 0, "OptFile");
    t.yesNo<&optionRecord, &TOptionRecord::on>(5093, 0, "OptOn");
    t.yesNo<&optionRecord, &TOptionRecord::off>(5093, 1, "OptOff");
    t.answerLocations(5093, [](int32_t loc) { return loc > 0 ? 1 : loc; });
    t.text<&optionRecord, &TOptionRecord::file>(5094, 0, "OptFileA");
    t.text<&optionRecord, &TOptionRecord::file>(5094, 1, "OptFileB");
    FieldDecl& other = t.otherLocations(5094);
    other.enterLevel = [](const TVmObject&, int32_t) { return kLevelEdit; };
    other.text = [](const TVmObject&, const FieldTextArgs&) { return std::string("none"); };
    t.install();
    c.seal();
}

// A class declared as option classes are: class-wide values, some stored
// through a setter with a rule.
class TOptioned : public TVmObject {
    KX_VM_CLASS(TOptioned)
};
KX_VM_CLASS_DEFINE(TOptioned, TVmObject)

struct TOptionedRecord {
    bool flag = false;
    int16_t mode = 1;
    float limit = 2.0f;
};
TOptionedRecord& optionedRecord() {
    static TOptionedRecord r;
    return r;
}
// Refuses a limit at or below zero; a limit above 100 is stored as 100
// with a note.
bool setOptionedLimit(double v, std::string& msg) {
    if (v <= 0) {
        msg = "The limit must be positive.";
        return false;
    }
    if (v > 100) msg = "The limit is capped at 100.";
    optionedRecord().limit = static_cast<float>(v > 100 ? 100 : v);
    return true;
}

void declareOptioned() {
    ClassInfo& c = TOptioned::Class();
    if (c.sealed()) return;
    FieldTable<TOptioned> t(c);
    t.optionClass();
    t.blankCaptions(true);
    t.yesNo<&optionedRecord, &TOptionedRecord::flag>(5071, 0, "OptFlag");
    t.keyword<&optionedRecord, &TOptionedRecord::mode>(5072, 0, "OptMode", {"Off", "On"});
    t.real<&optionedRecord, &TOptionedRecord::limit, &setOptionedLimit>(5073, 0, "OptLimit")
        .caption("Limit");
    t.lowestRowAnswersOtherLocationsOf(5073);
    t.eachRow([](FieldRowBase& r) {
        r.availFrom = FieldAvail::Fixed;
        r.availCaption = "Row " + std::to_string(r.field);
    });
    t.install();
    c.setFactory([] { return std::make_unique<TOptioned>(); });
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
    // One row for every location of 5076; its format sees the location.
    t.integer<&TRowedChild::count>(5076, 0, "RowEvery")
        .everyLocation()
        .format([](const TRowedChild& o, const FieldTextArgs& a) {
            return std::to_string(o.count) + "@" + std::to_string(a.loc);
        });
    t.yesNo<&TRowedChild::closed>(5077, 0, "RowClosedText").textOnly().offeredIf(&isChild);
    // Text at location 0 only, writes anywhere; captions from the tables.
    t.text<&TRowedChild::shown>(5078, 0, "RowShown")
        .everyLocation()
        .blankElsewhere()
        .captionTexts();
    // Two locations; the others read empty, take writes and have no headers.
    t.real<&TRowedChild::volts>(5080, 0, "RowVoltsA").fixedCaption("A");
    t.real<&TRowedChild::volts>(5080, 1, "RowVoltsB").fixedCaption("B");
    t.blankOtherLocations(5080);
    t.install();
    // A second table of the class names a global field only.
    FieldTable<TRowedChild> g(c);
    g.real<&TRowedChild::volts>(5079, 0, "RowGlobalOnly").globalOnly().caption("Global only");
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
        declareOptionRowed();
        declareOptioned();
        optionedRecord() = TOptionedRecord{};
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

// A class of the same family with rows that answer several locations,
// write through rules, name the parent's fields and register their names
// through the class's hook.
class TLocated : public TRowed {
    KX_VM_CLASS(TLocated)
  public:
    double phase[3] = {1.0, 2.0, 3.0};
    bool on = true;
    bool blocked = false;
    int32_t writes = 0;
    std::string tag = "t";
};
KX_VM_CLASS_DEFINE(TLocated, TRowed)

using Num = std::optional<double>;

Num phaseAt(const TLocated& o, int32_t loc) {
    if (loc < 0 || loc > 2) return std::nullopt;
    return o.phase[loc];
}
bool setPhase(TLocated& o, int32_t loc, double v, std::string&) {
    o.phase[loc] = v;
    return true;
}

// Whether install() filled the global rows of a table that fills them
// later.
bool locatedRowsFilledByInstall = true;

void declareLocated() {
    ClassInfo& c = TLocated::Class();
    if (c.sealed()) return;
    declareRowed();
    FieldTable<TLocated> t(c);
    t.lowestRowAnswersOtherLocations(true);
    t.parentTextsWhereEmpty(true);
    t.choicesAsTextOnly(true);
    t.globalRowsLater(true);
    t.globalRowsWhereFree(true);
    t.namesByHook(true);
    t.afterWrite([](TVmObject& o) { ++static_cast<TLocated&>(o).writes; });
    t.enabledFirst([](const TVmObject& o, std::string& why) -> TFieldEnabled {
        if (!static_cast<const TLocated&>(o).blocked) return 1;
        why = "Blocked.";
        return 0;
    });
    // Phases A, B, C at locations 0 to 2; location 0 answers the others.
    t.real(5087, 0, "LocPhaseA", phaseAt, setPhase).suffix(" A").namesOtherLocations();
    t.real(5087, 1, "LocPhaseB", phaseAt, setPhase).suffix(" B");
    t.real(5087, 2, "LocPhaseC", phaseAt, setPhase).suffix(" C");
    // Location 0 of a flag; the other locations take writes without change.
    t.yesNo(
         5088, 0, "LocOn", [](const TLocated& o, int32_t) -> Num { return o.on; },
         [](TLocated& o, int32_t, double v, std::string&) {
             o.on = v != 0;
             return true;
         })
        .toggleIf([](const TLocated& o, int32_t) { return !o.tag.empty(); })
        .generic(1)
        .objectKind(2);
    t.custom(5088, kOtherLocations, nullptr, FieldRowKind::Text)
        .put([](TLocated&, int32_t, const std::string&, std::string&) { return true; })
        .level(kLevelNever);
    t.text<&TLocated::tag>(5089, 0, "LocTag").tableRowName("LocTagRow").generic(0).padForAux(9);
    t.integer(5090, 0, "LocCount", [](const TLocated& o, int32_t) -> Num { return o.writes; })
        .globalOnly()
        .generic(0)
        .dbTextForNoValue("NULL");
    // A row of the parent's field that names nothing: the parent's texts.
    t.real(5081, 0, "LocVolts", [](const TLocated&, int32_t) -> Num { return 7.0; }).hidden();
    t.real(5092, 0, "LocShift", [](const TLocated&, int32_t) -> Num { return 0.5; }).generic(0);
    t.install();
    locatedRowsFilledByInstall = globalFieldKnown(5089);
    FieldTableBase::declareGlobalRows(c, true);
    c.hooks().sgRegisterVariableNames = [](const ClassInfo& self, IVmVariableNameManager& m) {
        FieldTableBase::registerRowNames(TLocated::Class(), self, m);
    };
    c.setFactory([] { return std::make_unique<TLocated>(); });
    c.seal();
}

class FieldTableLocationsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureRegistered();
        declareLocated();
    }
    SwitchesGuard guard;
};

TEST_F(FieldTableLocationsTest, RowsAnswerTheirLocationsAndTheOthersByTheLowestOrOwnRow) {
    TLocated o;
    bool valid = false;
    EXPECT_DOUBLE_EQ(o.SGGetValue(5087, 2, TOutputType::otPresent, valid), 3.0);
    EXPECT_TRUE(valid);
    // Location 5 goes to location 0's row, which is given location 5.
    o.SGGetValue(5087, 5, TOutputType::otPresent, valid);
    EXPECT_FALSE(valid);
    EXPECT_TRUE(o.PutData(5087, 1, "4.5"));
    EXPECT_DOUBLE_EQ(o.phase[1], 4.5);
    // The flag's other locations take writes without change and are never
    // entered; its value serves the text only.
    EXPECT_TRUE(o.PutData(5088, 3, "NO"));
    EXPECT_TRUE(o.on);
    EXPECT_EQ(o.EnterAuthorityLevel(5088, 3), kLevelNever);
    EXPECT_EQ(o.EnterAuthorityLevel(5088, 0), kLevelRun);
    EXPECT_EQ(o.SGGetField(5088, 0, 0, 0), "YES");
    o.SGGetValue(5088, 0, TOutputType::otPresent, valid);
    EXPECT_FALSE(valid);
}

TEST_F(FieldTableLocationsTest, WritesTogglesAndTheClassWideEnabledRule) {
    TLocated o;
    o.PutData(5087, 0, "9");
    o.PutData(5089, 0, "x");
    EXPECT_EQ(o.writes, 2);
    o.ToggleToNext(5088, 0);
    EXPECT_FALSE(o.on);
    EXPECT_EQ(o.writes, 3);
    // Toggles only where the row's condition holds.
    o.tag.clear();
    EXPECT_FALSE(o.ToggleAllow(5088, 0));
    std::vector<std::string> choices;
    o.ToggleChoices(5088, 0, choices);
    EXPECT_TRUE(choices.empty());
    o.ToggleToNext(5088, 0);
    EXPECT_FALSE(o.on);
    EXPECT_EQ(o.writes, 3);

    std::string why;
    EXPECT_EQ(o.GetFieldEnabled(TOutputType::otPresent, 5087, 1, why), 1);
    o.blocked = true;
    EXPECT_EQ(o.GetFieldEnabled(TOutputType::otPresent, 5087, 1, why), 0);
    EXPECT_EQ(why, "Blocked.");
}

TEST_F(FieldTableLocationsTest, ChooserTextsOfSuffixesOtherLocationsAndTheParent) {
    const ClassInfo& c = TLocated::Class();
    int32_t maxLoc = -1;
    EXPECT_EQ(c.SGGetFieldAvail(5087, 1, maxLoc), GetObjectFieldCaption(c, 5087, 0) + " B");
    EXPECT_EQ(maxLoc, 2);
    EXPECT_EQ(c.SGGetColHeader(5087, 2), GetObjectHeaderCaption(c, 5087, 0) + " C");
    EXPECT_EQ(c.sgGetFieldDescription(5087, 0), GetObjectDescriptionCaption(c, 5087, 0) + " A");
    // The answering row names the other locations by the caption tables.
    EXPECT_EQ(c.SGGetFieldAvail(5087, 4, maxLoc), GetObjectFieldCaption(c, 5087, 4));
    EXPECT_EQ(maxLoc, 2);
    // A row that offers nothing leaves the chooser text to the parent.
    EXPECT_EQ(c.SGGetFieldAvail(5081, 0, maxLoc), TRowed::Class().SGGetFieldAvail(5081, 0));
    EXPECT_FALSE(c.SGGetFieldAvail(5081, 0).empty());
}

TEST_F(FieldTableLocationsTest, NamesThroughTheHookGenericSlotsLastAndGlobalRowsLater) {
    // The rows fill the global table only when asked, and only where free.
    EXPECT_FALSE(locatedRowsFilledByInstall);
    EXPECT_EQ(globalFieldName(5089), "LocTagRow");
    EXPECT_EQ(globalFieldName(5090), "LocCount");  // no variable name, a table row
    EXPECT_EQ(globalFieldName(5081), "RowVolts");  // taken by the parent
    IVmVariableNameManager& m = GetVmVariableNameManager();
    const ClassInfo* c = &TLocated::Class();
    TSGFieldTypeRec rec;
    EXPECT_FALSE(m.TryGetFieldRec(c, "LocCount", rec));
    ASSERT_TRUE(m.TryGetFieldRec(c, "LocPhaseB", rec));
    EXPECT_EQ(rec.TheField, 5087);
    EXPECT_EQ(rec.busloc, 1);
    struct Slot {
        const char* name;
        TBCFieldStorage storage;
        int32_t position;
    };
    for (const Slot& s : {Slot{"LocShift", TBCFieldStorage::bcfsGeneric, 0},
                          Slot{"LocTag", TBCFieldStorage::bcfsGeneric, 0},
                          Slot{"LocOn", TBCFieldStorage::bcfsGeneric, 1},
                          Slot{"LocPhaseA", TBCFieldStorage::bcfsNone, 0}}) {
        ASSERT_TRUE(m.TryGetFieldRec(c, s.name, rec)) << s.name;
        TBCFieldStorage storage{};
        int32_t position = -1;
        TSGFieldTypeType type{};
        m.TryGetBaseCaseInfo(c, rec, storage, position, type);
        EXPECT_EQ(storage, s.storage) << s.name;
        EXPECT_EQ(position, s.position) << s.name;
    }
    const TSGFieldList* generic = nullptr;
    int32_t reals = 0, integers = 0, texts = 0, booleans = 0;
    ASSERT_TRUE(
        m.TryReferenceTo_SGFieldListHandleGeneric(c, generic, reals, integers, texts, booleans));
    // Reals first, then texts: the kinds' order, each kind by slot.
    ASSERT_EQ(generic->Count(), 3);
    EXPECT_EQ(generic->item(0)->TheField, 5092);
    EXPECT_EQ(generic->item(1)->TheField, 5089);
    EXPECT_EQ(generic->item(2)->TheField, 5088);
}

TEST_F(FieldTableLocationsTest, RowFactsAreFoundAtEveryLocationAndInTheParent) {
    const ClassInfo& c = TLocated::Class();
    const FieldRowBase* r = FieldTableBase::findRow(c, 5088, 0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->objectType, 2);
    EXPECT_EQ(FieldTableBase::findRow(c, 5088, 4)->loc, kOtherLocations);
    EXPECT_EQ(FieldTableBase::findRow(c, 5087, 4)->loc, 0);
    EXPECT_EQ(FieldTableBase::findRow(c, 5089, 0)->auxPad, 9);
    EXPECT_EQ(FieldTableBase::findRow(c, 5090, 0)->dbNoValue, "NULL");
    EXPECT_EQ(FieldTableBase::findRow(c, 5086, 1)->name, "RowLimitTwice");  // the parent's
    EXPECT_EQ(FieldTableBase::findRow(c, 5086, 3), nullptr);
    EXPECT_EQ(FieldTableBase::findRow(c, 5091, 0), nullptr);
}

TEST_F(FieldTableTest, CheckedSettersRefuseThroughTheOptionMessageWhileMessagesAreOn) {
    TOptionRowed o;
    std::vector<std::string> shown;
    platform::MessageBoxGate::setMessagePresenter([&](const platform::MessageBoxRequest& r) {
        shown.push_back(r.text);
        return platform::mrOk;
    });
    std::string msg;
    objectSwitches().PutDataShowMessages = false;
    EXPECT_FALSE(o.PutDataWithMessage(5091, 0, "0", msg));
    EXPECT_TRUE(shown.empty());
    objectSwitches().PutDataShowMessages = true;
    EXPECT_FALSE(o.PutDataWithMessage(5091, 0, "0", msg));
    EXPECT_FALSE(o.PutDataWithMessage(5092, 0, "a*.aux", msg));
    EXPECT_EQ(msg, "");  // shown, not passed on
    EXPECT_TRUE(o.PutData(5091, 0, "7"));
    EXPECT_TRUE(o.PutData(5092, 0, "a.aux"));
    platform::MessageBoxGate::setMessagePresenter(nullptr);
    EXPECT_EQ(shown, (std::vector<std::string>{"Tries must be at least 1", "No wildcards"}));
    EXPECT_EQ(optionRecord().tries, 7);
    EXPECT_EQ(optionRecord().file, "a.aux");
    // The values are read as text only, and the global table is untouched.
    bool valid = true;
    o.SGGetValue(5091, 0, TOutputType::otPresent, valid);
    EXPECT_FALSE(valid);
    EXPECT_FALSE(globalFieldKnown(5091));
}

TEST_F(FieldTableTest, LocationsWithoutARowAreAnsweredAsTheTableSays) {
    TOptionRowed o;
    optionRecord().file = "f.aux";
    // A one-row field answers every location, the chooser too.
    EXPECT_EQ(o.SGGetField(5091, 3, 0, 0), o.SGGetField(5091, 0, 0, 0));
    EXPECT_TRUE(o.PutData(5092, 4, "g.aux"));
    EXPECT_EQ(optionRecord().file, "g.aux");
    EXPECT_EQ(TOptionRowed::Class().SGGetFieldAvail(5091, 2), "Tries");
    // Field 5093 maps its higher locations to its second row.
    o.PutData(5093, 0, "YES");
    o.PutData(5093, 6, "NO");
    EXPECT_TRUE(optionRecord().on);
    EXPECT_FALSE(optionRecord().off);
    o.ToggleToNext(5093, 2);
    EXPECT_TRUE(optionRecord().off);
    EXPECT_EQ(o.SGGetField(5093, -1, 0, 0), "");
    // The other locations of 5094 answer its own aspects, the rest as
    // before (no entry through the parent).
    EXPECT_EQ(o.SGGetField(5094, 1, 0, 0), "g.aux");
    EXPECT_EQ(o.SGGetField(5094, 2, 0, 0), "none");
    EXPECT_EQ(o.EnterAuthorityLevel(5094, 2), kLevelEdit);
    EXPECT_EQ(o.EnterAuthorityLevel(5094, 0), kLevelRun);
    EXPECT_FALSE(o.PutData(5094, 2, "h.aux"));
}

TEST_F(FieldTableTest, OptionTablesNameOnlyTheGlobalTableAndReadChoicesAsText) {
    EXPECT_EQ(globalFieldName(5071), "OptFlag");
    EXPECT_EQ(globalFieldCaption(5071), "");  // blank captions
    EXPECT_EQ(globalFieldCaption(5073), "Limit");
    std::string name;
    EXPECT_FALSE(
        GetVmVariableNameManager().TryGetVariableName(&TOptioned::Class(), {5071, 0}, name));

    TOptioned o;
    EXPECT_TRUE(o.PutData(5072, 0, " on "));
    EXPECT_EQ(optionedRecord().mode, 1);
    EXPECT_TRUE(o.PutData(5072, 0, "OFF"));
    EXPECT_EQ(o.SGGetField(5072, 0, 0, 0), "Off");
    bool valid = true;
    o.SGGetValue(5071, 0, TOutputType::otPresent, valid);
    EXPECT_FALSE(valid);
    o.SGGetValue(5072, 0, TOutputType::otPresent, valid);
    EXPECT_FALSE(valid);
    EXPECT_DOUBLE_EQ(o.SGGetValue(5073, 0, TOutputType::otPresent, valid), 2.0);
    EXPECT_TRUE(valid);
}

TEST_F(FieldTableTest, SetterRowsPassOnlyRefusalsAndAnswerEveryLocation) {
    TOptioned o;
    std::string msg;
    EXPECT_FALSE(o.PutDataWithMessage(5073, 0, "-1", msg));
    EXPECT_EQ(msg, "The limit must be positive.");
    EXPECT_FLOAT_EQ(optionedRecord().limit, 2.0f);
    msg.clear();
    EXPECT_TRUE(o.PutDataWithMessage(5073, 0, "150", msg));
    EXPECT_EQ(msg, "");  // the note of a value that was taken is dropped
    EXPECT_FLOAT_EQ(optionedRecord().limit, 100.0f);
    // Another location reads and writes the row of location 0 but is not
    // offered.
    EXPECT_TRUE(o.PutData(5073, 3, "7"));
    EXPECT_EQ(o.SGGetField(5073, 0, 0, 1), "7.0");
    EXPECT_EQ(o.SGGetField(5073, 3, 0, 1), "7.0");
    int32_t maxLoc = -1;
    EXPECT_EQ(TOptioned::Class().SGGetFieldAvail(5073, 0, maxLoc, nullptr), "Row 5073");
    EXPECT_EQ(maxLoc, 0);
    EXPECT_EQ(TOptioned::Class().SGGetFieldAvail(5073, 3, maxLoc, nullptr), "");
    // Other fields keep their locations.
    EXPECT_FALSE(o.PutData(5071, 1, "YES"));
    EXPECT_FALSE(optionedRecord().flag);
}

TEST_F(FieldTableTest, GlobalRowsKeepANameAnotherPartDeclared) {
    declareGlobalFieldKeeping(5074, "KeepFirst", "First", TSGFieldTypeType::SGFieldTypeString);
    declareGlobalFieldKeeping(5074, "KeepSecond", "Second", TSGFieldTypeType::SGFieldTypeString);
    EXPECT_EQ(globalFieldName(5074), "KeepFirst");
    EXPECT_EQ(globalFieldCaption(5074), "First");
    // A name held by another number leaves the table as it is.
    declareGlobalFieldKeeping(5075, "KeepFirst", "Third", TSGFieldTypeType::SGFieldTypeString);
    EXPECT_FALSE(globalFieldKnown(5075));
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
    EXPECT_TRUE(o.PutData(5076, 4, "9"));
    EXPECT_EQ(o.count, 9);
    EXPECT_EQ(o.SGGetField(5076, 4, 0, 0), "9@4");
    EXPECT_EQ(o.EnterAuthorityLevel(5076, 12), kLevelRun);
    bool valid = false;
    EXPECT_DOUBLE_EQ(o.SGGetValue(5076, 2, TOutputType::otPresent, valid), 9.0);
    EXPECT_TRUE(valid);
    // The chooser offers the row's own location only.
    int32_t maxLoc = 7;
    EXPECT_EQ(TRowedChild::Class().SGGetFieldAvail(5076, 3, maxLoc, nullptr), "");
    EXPECT_EQ(maxLoc, 0);
    EXPECT_NE(TRowedChild::Class().SGGetFieldAvail(5076, 0), "");

    // A text-only row is read and written as text but gives no value.
    EXPECT_EQ(o.SGGetField(5077, 0, 0, 0), "YES");
    o.SGGetValue(5077, 0, TOutputType::otPresent, valid);
    EXPECT_FALSE(valid);
    EXPECT_TRUE(o.PutData(5077, 0, "NO"));
    EXPECT_FALSE(o.closed);

    // Offered to the child class, not to a class that does not qualify.
    EXPECT_NE(TRowedChild::Class().SGGetFieldAvail(5077, 0), "");
    EXPECT_FALSE(isChild(TRowed::Class()));
    FieldDecl::AvailFn avail = *TRowedChild::Class().aspect(5077, &FieldDecl::avail);
    EXPECT_EQ(avail(TRowed::Class(), 0, maxLoc, nullptr), "");

    // The child's table names no global fields.
    EXPECT_FALSE(globalFieldKnown(5076));
    uint16_t field = 0;
    int32_t loc = 0;
    EXPECT_TRUE(FindFieldForClassByVariableName(&TRowedChild::Class(), "RowEvery", field, loc));
    EXPECT_EQ(field, 5076);
}

TEST_F(FieldTableTest, BlankTextElsewhereCaptionTextsAndBlankOtherLocations) {
    TRowedChild o;
    EXPECT_TRUE(o.PutData(5078, 3, "moved"));
    EXPECT_EQ(o.shown, "moved");
    EXPECT_EQ(o.SGGetField(5078, 0, 0, 0), "moved");
    EXPECT_EQ(o.SGGetField(5078, 3, 0, 0), "");
    // The header comes from the caption tables: without a caption file, the
    // field's caption in the global field table at that location.
    EXPECT_EQ(TRowedChild::Class().SGGetColHeader(5078, 2), "RowShown:2");
    EXPECT_EQ(TRowedChild::Class().SGGetColHeader(5080, 1), "B");
    EXPECT_EQ(TRowedChild::Class().SGGetColHeader(5080, 4), "");
    EXPECT_TRUE(o.PutData(5080, 4, "7"));
    EXPECT_DOUBLE_EQ(o.volts, 1.0);
    EXPECT_EQ(o.SGGetField(5080, 4, 0, 2), "");
}

TEST_F(FieldTableTest, GlobalOnlyRowsNameTheGlobalFieldButNoVariable) {
    EXPECT_EQ(globalFieldName(5079), "RowGlobalOnly");
    EXPECT_EQ(globalFieldCaption(5079), "Global only");
    for (const VarNameDecl& d : TRowedChild::Class().ownVariableNames())
        EXPECT_NE(d.name, "RowGlobalOnly");
}

}  // namespace
}  // namespace kx::test
