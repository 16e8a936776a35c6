// Pasting rows of values, field caption lists and the shared routines.
#include <gtest/gtest.h>

#include <algorithm>

#include "ObjectTestSupport.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/DataMaintainer.hpp"
#include "objects/model/FieldPaste.hpp"

namespace kx::test {
namespace {

// Priority fields 3 then 2; field 4000 offers locations 0 to 1500.
class TPriority : public TGen {
    KX_VM_CLASS(TPriority)
};
KX_VM_CLASS_DEFINE(TPriority, TGen)

class PasteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureRegistered();
        static bool once = false;
        if (once) return;
        once = true;
        ClassInfo& c = TPriority::Class();
        c.hooks().priorityFields = [](const ClassInfo&, TSGFieldList& list, TAuxDataKeyTypes) {
            list.addfield(3, 0);
            list.addfield(2, 0);
        };
        FieldDecl& d = c.declareField(4000);
        d.avail = [](const ClassInfo&, int32_t loc, int32_t& m, TVmGenericDataModel*) {
            m = 1500;
            return loc <= 1500 ? "Many\\Item " + std::to_string(loc) : std::string();
        };
        d.busLocDynamic = [](const ClassInfo&) { return true; };
    }
    static std::unique_ptr<TSGFieldList> fields(std::initializer_list<int> numbers) {
        auto l = std::make_unique<TSGFieldList>();
        for (int n : numbers)
            l->addfield(n, 0);
        return l;
    }
};

TEST_F(PasteTest, EntryLevelsDecideWhatIsPut) {
    DataMaintainers().Clear();
    DataMaintainers().CreateDataMaintainer("Alpha", nullptr);
    TGen g(5, "1");
    auto f = fields({505, 4449, 4065, 1});
    EXPECT_TRUE(PasteData(g, *f, {"YES", "Alpha", "Other '1'", "77"}, 1000));
    EXPECT_TRUE(g.getRecordSelected());
    ASSERT_NE(g.directDataMaintainer(), nullptr);
    EXPECT_EQ(g.number, 5);  // level 10: external sources only
    EXPECT_TRUE(PasteData(g, *f, {" _SAME_ ", "", "", "77"}, 1000, true));
    EXPECT_TRUE(g.getRecordSelected());
    EXPECT_EQ(g.directDataMaintainer(), nullptr);  // blanks allowed: the maintainer is removed
    EXPECT_EQ(g.number, 77);
    auto onlyId = fields({4065});
    EXPECT_FALSE(PasteData(g, *onlyId, {"x"}, 1000));
    DataMaintainers().Clear();
}

TEST_F(PasteTest, PriorityFieldsComeFirstAndIdentifyingColumnsAreCleared) {
    auto f = fields({1, 2, 3, 2});
    auto order = GetPasteDataPermutationVectorUsingPriorityFieldsAndRemoveSubordinateKeys(
        TPriority::Class(), *f, TAuxDataKeyTypes::adktNone);
    ASSERT_TRUE(order.has_value());
    EXPECT_EQ(*order, (std::vector<int32_t>{2, 1, 3, 0}));
    auto g = fields({1, 2, 867});
    auto none = GetPasteDataPermutationVectorUsingPriorityFieldsAndRemoveSubordinateKeys(
        TGen::Class(), *g, TAuxDataKeyTypes::adktSecondary);
    EXPECT_FALSE(none.has_value());
    EXPECT_EQ(g->item(0)->TheField, 0);  // primary key that is no secondary key
    EXPECT_EQ(g->item(1)->TheField, 2);  // primary key that is also the secondary key
    EXPECT_EQ(g->item(2)->TheField, 0);  // label
}

TEST_F(PasteTest, SpecialValuesCopyFieldsAndTruncateRealsIntoIntegers) {
    TestModel model;
    TGen* g = model.addGen(5, "1");
    for (double v : {12.7, -12.7}) {
        g->mw = v;
        EXPECT_EQ(CheckForSpecialStringBeforePutData(*g, "@GenMW", 1, 0), v > 0 ? "12" : "-12");
    }
    g->mw = 2.5;
    EXPECT_EQ(CheckForSpecialStringBeforePutData(*g, "&Gen 5 1 GenMW", 3, 0), "2.5");
    EXPECT_EQ(CheckForSpecialStringBeforePutData(*g, "@NoSuchField", 3, 0), "@NoSuchField");
    auto f = fields({3});
    PasteData(*g, *f, {"&Gen 5 1 GenNumber"}, 1000);
    EXPECT_DOUBLE_EQ(g->mw, 5.0);
}

TEST_F(PasteTest, CaptionListsCapDynamicLocations) {
    auto list = FillAvailFieldList(TPriority::Class(), {TSGFieldTypeType::SGFieldTypeSingle},
                                   nullptr, true);
    int many = 0;
    std::string more;
    for (const CaptionEntry& e : list)
        if (e.address.TheField == 4000) {
            ++many;
            more = e.caption;
        }
    EXPECT_EQ(many, 1002);
    EXPECT_EQ(more, "Many\\...500 more fields accessible from AUX or Tandril");
    uint16_t field = 0;
    int32_t loc = 0;
    EXPECT_TRUE(FindFieldListValue(TPriority::Class(), " many\\item 7 ", field, loc, nullptr));
    EXPECT_EQ(field, 4000);
    EXPECT_EQ(loc, 7);
    int32_t f = 0, l = 0;
    FindFieldTypeAndLocationByCaption(TGen::Class(), "", nullptr, f, l);
    EXPECT_EQ(f, kCaptionNotFound);
    EXPECT_EQ(FindFieldTypeByCaption(TGen::Class(), "", nullptr), kCaptionNotFound);
    EXPECT_EQ(FindFieldLocationByCaption(TGen::Class(), "", nullptr), kCaptionNotFound);
    EXPECT_EQ(FindFieldTypeByCaption(TPriority::Class(), "Many\\Item 7", nullptr), 4000);
    EXPECT_EQ(FindFieldLocationByCaption(TPriority::Class(), "Many\\Item 7", nullptr), 7);
    EXPECT_EQ(FindFieldLocationByCaption(TPriority::Class(), "many\\item 7", nullptr),
              kCaptionNotFound);  // exact comparison
    EXPECT_EQ(MetaTypeFromText("QUALITY"), TMetaType::mtQuality);
    EXPECT_EQ(MetaTypeFromText(" Quality"), TMetaType::mtNone);
}

TEST_F(PasteTest, CaptionChooserItems) {
    // Every location of every field, in order, each caption once.
    std::vector<std::string> items = FieldCaptionItems(TPriority::Class(), false, nullptr);
    auto at = std::find(items.begin(), items.end(), "Many\\Item 0");
    ASSERT_NE(at, items.end());
    ASSERT_LE(at + 1501, items.end());
    EXPECT_EQ(*(at + 1500), "Many\\Item 1500");
    for (const std::string& c : items)
        EXPECT_EQ(std::count(items.begin(), items.end(), c), 1) << c;
    EXPECT_EQ(std::count(items.begin(), items.end(), ""), 0);
    EXPECT_GE(FieldCaptionItems(TPriority::Class(), true, nullptr).size(), items.size());

    EXPECT_EQ(CustomFieldCaptionItems(TGen::Class(), false, nullptr, true).front(), "None");

    // The available-field list comes sorted without regard to case.
    std::vector<std::string> sorted = AvailableFieldCaptionItems(
        TPriority::Class(), false, {TSGFieldTypeType::SGFieldTypeSingle}, nullptr);
    ASSERT_FALSE(sorted.empty());
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(),
                               [](const std::string& a, const std::string& b) {
                                   return textutil::compareNoCase(a, b) < 0;
                               }));
    EXPECT_NE(std::find(sorted.begin(), sorted.end(), "Many\\Item 10"), sorted.end());
}

TEST_F(PasteTest, BooleanTextsAndBigEndianWriters) {
    EXPECT_EQ(BooleanToYesNo(false), "NO ");
    EXPECT_EQ(BooleanToClosedOpen(false), "Open  ");
    EXPECT_EQ(BooleanToYesOrBlank(false), "   ");
    TMemoryStream s;
    WriteJavaString(s, "A");
    WriteJavaInt(s, 1);
    WriteJavaShort(s, 258);
    WriteJavaString(s, std::string(300, 'x'));
    std::vector<uint8_t> b = s.Bytes();
    EXPECT_EQ((std::vector<uint8_t>(b.begin(), b.begin() + 8)),
              (std::vector<uint8_t>{1, 193, 0, 0, 0, 1, 1, 2}));
    EXPECT_EQ(b[8], 44);
    EXPECT_EQ(b.size(), 9u + 44u);
    // Characters, not UTF-8 bytes, are counted and coded: "\u00e9" is one
    // character of code 233 (233 - 128 = 0x69); a character above 255 keeps
    // its low byte after the shift.
    for (const auto& [text, bytes] : std::vector<std::pair<std::string, std::vector<uint8_t>>>{
             {"\xC3\xA9", {1, 0x69}},
             {"a\xC3\xA9" "b", {3, 0xE1, 0x69, 0xE2}},
             {"\xE2\x82\xAC", {1, static_cast<uint8_t>((0x20AC - 128) % 256)}},
         }) {
        TMemoryStream j;
        WriteJavaString(j, text);
        EXPECT_EQ(j.Bytes(), bytes) << text;
    }
    {
        TMemoryStream j;
        std::string many;
        for (int i = 0; i < 257; ++i)
            many += "\xC3\xA9";  // 257 characters, 514 bytes
        WriteJavaString(j, many);
        ASSERT_EQ(j.Bytes().size(), 2u);
        EXPECT_EQ(j.Bytes()[0], 1);
        EXPECT_EQ(j.Bytes()[1], 0x69);
    }
    TMemoryStream f;
    WriteJavaFloat(f, 1.5f);
    f.SetPosition(0);
    EXPECT_EQ(f.Bytes()[0], 0x3F);
    EXPECT_FLOAT_EQ(ReadJavaFloat(f), 1.5f);
    SwitchesGuard guard;
    objectSwitches().KeyIdentifierChoice = 2;
    ChooseKeyIdentifiers(false);
    EXPECT_EQ(objectSwitches().KeyIdentifierChoice, 0);
}

}  // namespace
}  // namespace kx::test
