// Conditional dynamic formats of an object: the enabled formats in the
// object's stream, the drawing list and the drawing queries.
#include <gtest/gtest.h>

#include "ObjectTestSupport.hpp"
#include "core/io/StreamEncoding.hpp"
#include "objects/base/DynamicFormats.hpp"

namespace kx::test {
namespace {

class DynamicFormatsTest : public ::testing::Test {
  protected:
    void SetUp() override { ensureRegistered(); }
    TVmGenericDataModel model;
    TConditionalDynamicFormattingList& formats() { return model.DynamicFormattingList(); }
};

TEST_F(DynamicFormatsTest, EnabledFormatsRoundTripThroughTheStream) {
    TConditionalDynamicFormatting* red = formats().Add("Red", nullptr);
    TConditionalDynamicFormatting* bold = formats().Add("Bold", nullptr);
    TConditionalDynamicFormattingList other;
    TConditionalDynamicFormatting* foreign = other.Add("Foreign", nullptr);

    TGen gen(1, "1", &model);
    {
        // No enabled formats: the count 0 alone, and nothing enabled on reading.
        TMemoryStream s;
        gen.WriteEnabledDynamicFormats(s);
        EXPECT_EQ(s.Bytes(), (std::vector<uint8_t>{0, 0, 0, 0}));
        s.SetPosition(0);
        gen.ReadEnabledDynamicFormats(s);
        EXPECT_EQ(gen.EnabledDynamicFormats(), nullptr);
    }
    gen.enableDynamicFormat(red);
    gen.enableDynamicFormat(foreign);  // of another list: not written
    TMemoryStream s;
    gen.WriteEnabledDynamicFormats(s);
    s.SetPosition(0);
    EXPECT_EQ(StreamReadInt32(s), 1);
    EXPECT_EQ(StreamReadUTF8String(s), "Red");

    // Unknown names are skipped, a name read twice enables the format once.
    TMemoryStream in;
    StreamWriteInt32(4, in);
    for (const char* n : {"Bold", "Gone", "bold", "Red"})
        StreamWriteUTF8String(n, in);
    in.SetPosition(0);
    TGen reader(2, "1", &model);
    reader.ReadEnabledDynamicFormats(in);
    ASSERT_NE(reader.EnabledDynamicFormats(), nullptr);
    std::vector<TVmObject*> expected{red, bold};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(*reader.EnabledDynamicFormats(), expected);
    EXPECT_EQ(in.Remaining(), 0);

    // A format that is freed leaves the objects that enabled it.
    EXPECT_TRUE(formats().RemoveItem(bold));
    EXPECT_EQ(*reader.EnabledDynamicFormats(), std::vector<TVmObject*>{red});
}

TEST_F(DynamicFormatsTest, DamagedCountsFailTheRead) {
    TGen gen(1, "1", &model);
    for (int32_t count : {-1, 1000000}) {
        TMemoryStream s;
        StreamWriteInt32(count, s);
        StreamWriteUTF8String("Red", s);
        s.SetPosition(0);
        EXPECT_THROW(gen.ReadEnabledDynamicFormats(s), EReadError) << count;
    }
}

TEST_F(DynamicFormatsTest, DrawingListTakesSubscriptionsThenTheModelsFormats) {
    TConditionalDynamicFormatting* forGens = formats().Add("Gens", &TGen::Class());
    formats().Add("Plain", &TPlain::Class());
    TConditionalDynamicFormattingList other;
    TConditionalDynamicFormatting* subscribed = other.Add("Sub", nullptr);

    TGen gen(1, "1", &model);
    gen.addDynamicFormattingSubscription(subscribed);
    gen.InitializeDraw(true);
    ASSERT_NE(gen.DynamicFormatListForDrawing(), nullptr);
    EXPECT_EQ(*gen.DynamicFormatListForDrawing(),
              (std::vector<TConditionalDynamicFormatting*>{subscribed, forGens}));
    gen.InitializeDraw(false);
    EXPECT_TRUE(gen.DynamicFormatListForDrawing()->empty());
    gen.FinalizeDraw();
    EXPECT_EQ(gen.DynamicFormatListForDrawing(), nullptr);

    // A subscribed format that is freed leaves the object.
    gen.InitializeDraw(true);
    EXPECT_TRUE(other.RemoveItem(subscribed));
    EXPECT_EQ(gen.DynamicFormattingSubscription(), nullptr);
    EXPECT_EQ(*gen.DynamicFormatListForDrawing(),
              std::vector<TConditionalDynamicFormatting*>{forGens});
}

// A format whose condition is switched by the test.
class TSwitchedFormat : public TConditionalDynamicFormatting {
  public:
    using TConditionalDynamicFormatting::TConditionalDynamicFormatting;
    bool appliesNow(const TVmObject&) const override { return on; }
    bool on = true;
};

TEST_F(DynamicFormatsTest, TheFirstFormatThatAnswersDecides) {
    auto* off = static_cast<TSwitchedFormat*>(
        formats().Add(makeVm<TSwitchedFormat>(&formats(), "Off", nullptr)));
    off->on = false;
    off->PenColor = 1;
    TConditionalDynamicFormatting* first = formats().Add("First", nullptr);
    first->PenColor = 2;
    first->FillColor = 5;
    first->FillOverride = true;
    first->FontEffects = fsBold;
    TConditionalDynamicFormatting* second = formats().Add("Second", nullptr);
    second->PenColor = 3;
    second->PenThickness = 4;
    second->BlinkColor = 6;
    second->ShowFlowColor = 7;
    second->SecondaryFlowColor = 8;

    TGen gen(1, "1", &model);
    int32_t color = 99;
    uint8_t style = 99;
    // Before the pass: the resets happen, nothing answers.
    EXPECT_FALSE(gen.HasCDFColorForDraw(color));
    EXPECT_EQ(color, -1);
    EXPECT_FALSE(gen.HasCDFFontStyleForDraw(style));
    EXPECT_EQ(style, 0);

    gen.InitializeDraw(true);
    ASSERT_TRUE(gen.HasCDFColorForDraw(color));
    EXPECT_EQ(color, 2);  // "Off" does not apply now
    int16_t thickness = 0;
    ASSERT_TRUE(gen.HasCDFThicknessForDraw(thickness));
    EXPECT_EQ(thickness, 4);
    int32_t fill = 0;
    bool fillOverride = false;
    ASSERT_TRUE(gen.HasCDFFillColorForDraw(fill, fillOverride));
    EXPECT_EQ(fill, 5);
    EXPECT_TRUE(fillOverride);
    ASSERT_TRUE(gen.HasCDFFontStyleForDraw(style));
    EXPECT_EQ(style, fsBold);
    ASSERT_TRUE(gen.HasCDFBlinkColorForDraw(color));
    EXPECT_EQ(color, 6);
    int32_t flow = 0, secondary = 0;
    ASSERT_TRUE(gen.DoCDFShowFlowArrows(flow, secondary));
    EXPECT_EQ(std::make_pair(flow, secondary), std::make_pair(7, 8));

    // Queries no format answers leave their argument untouched.
    uint8_t dashed = 42;
    EXPECT_FALSE(gen.HasCDFDashedForDraw(dashed));
    EXPECT_EQ(dashed, 42);
    std::string font = "keep";
    EXPECT_FALSE(gen.HasCDFFontNameForDraw(font));
    EXPECT_EQ(font, "keep");
    double scale = 0;
    EXPECT_FALSE(gen.HasCDFScaleForDraw(scale));
    EXPECT_FALSE(gen.DoCDFHideFlowArrows());

    off->on = true;
    ASSERT_TRUE(gen.HasCDFColorForDraw(color));
    EXPECT_EQ(color, 1);
    gen.FinalizeDraw();
}

}  // namespace
}  // namespace kx::test
