// Key fields and identification texts.
#include <gtest/gtest.h>

#include <algorithm>

#include "ObjectTestSupport.hpp"

namespace kx::test {
namespace {

// Keyed by field 1 with fields 2 and 3 as extra keys.
class TExtra : public TGen {
    KX_VM_CLASS(TExtra)
  public:
    using TGen::TGen;
};
KX_VM_CLASS_DEFINE(TExtra, TGen)

// An object whose numeric identification is a given text.
class TNumbered : public TVmObject {
    KX_VM_CLASS(TNumbered)
  public:
    explicit TNumbered(std::string t) : text(std::move(t)) {}
    std::string whoAmI(TIDType, int) const override { return text; }
    using TVmObject::whoAmI;
    std::string text;
};
KX_VM_CLASS_DEFINE(TNumbered, TVmObject)

class XWidget : public TVmObject {
    KX_VM_CLASS(XWidget)
};
KX_VM_CLASS_DEFINE(XWidget, TVmObject)

class IdentificationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureRegistered();
        static bool once = false;
        if (once) return;
        once = true;
        ClassInfo& c = TExtra::Class();
        c.hooks().getKeyFields = [](const ClassInfo&) {
            KeyFieldSet k;
            k.add(1, 0);
            return k;
        };
        c.hooks().getKeyFieldsSecondary = [](const ClassInfo&) { return KeyFieldSet{}; };
        c.hooks().getExtraKeyFields = [](const ClassInfo&) {
            return std::vector<TSGFieldTypeRec>{{2, 0}, {3, 0}};
        };
    }
};

TEST_F(IdentificationTest, SimpleAndTaggedForms) {
    TGen g(5, "1");
    EXPECT_EQ(g.WhoAmISimpleString(), "Gen '5' '1'");
    EXPECT_EQ(g.WhoAmI(), "Gen<KEY1>5</KEY1><KEY2>1</KEY2>");
    EXPECT_EQ(g.WhoAmI(false), "<KEY1>5</KEY1><KEY2>1</KEY2>");
    EXPECT_EQ(g.WhoAmISimpleStringSecondary(), "Gen '1'");
    g.id = "O'Neil";
    EXPECT_EQ(g.WhoAmISimpleString(), "Gen '5' 'O''Neil'");
    EXPECT_EQ(g.WhoAmI(), "Gen<KEY1>5</KEY1><KEY2>O'Neil</KEY2>");
    g.id = "1 A";
    EXPECT_EQ(g.WhoAmISimpleStringNoObjectNameAndUnnecessaryQuotes(false), "5 '1 A'");
    EXPECT_EQ(g.WhoAmISimpleStringNoObjectNameAndUnnecessaryQuotes(true), "'5' '1 A'");
    TPlain p;
    EXPECT_EQ(p.WhoAmISimpleString(), "Plain");
    EXPECT_EQ(XWidget::Class().objectName(), "Widget");
}

TEST_F(IdentificationTest, ExtraKeysAreDroppedFromTheEnd) {
    TExtra e(5, "a");
    e.mw = 2;
    EXPECT_EQ(e.WhoAmISimpleString(), "Extra '5' 'a' '2.0000'");
    EXPECT_EQ(e.WhoAmI(), "Extra<KEY1>5</KEY1><KEY2>a</KEY2><KEY3>2.0000</KEY3>");
    struct Case {
        int exclude;
        const char* text;
    };
    for (const Case& c : {Case{0, "Extra '5' 'a' '2.0000'"}, Case{1, "Extra '5' 'a'"},
                          Case{2, "Extra '5'"}, Case{-1, "Extra '5'"}})
        EXPECT_EQ(e.WhoAmISimpleStringNoExtraKeys(c.exclude), c.text) << c.exclude;
}

TEST_F(IdentificationTest, TaggedTextConvertsToSimpleText) {
    struct Case {
        const char* tagged;
        const char* simple;
    };
    for (const Case& c : {Case{"Bus<KEY1>5</KEY1>", "Bus '5'"},
                          Case{" Gen <KEY1> 5 </KEY1><KEY2>x</KEY2>", "Gen '5' 'x'"},
                          Case{"Bus<KEY2>5</KEY2>", "Bus"}, Case{"Bus", ""},
                          Case{"Gen<KEY1>5</KEY1><KEY3>7</KEY3>", "Gen '5'"}})
        EXPECT_EQ(TVmObject::ConvertWhoAmIToWhoAmISimpleString(c.tagged), c.simple) << c.tagged;
}

TEST_F(IdentificationTest, DecodingIsLeftToClassesThatOverrideIt) {
    std::string text = "gen 'a'";
    TIDType idBy = TIDType::idNum;
    TPlain previous;
    TVmObject* second = &previous;
    EXPECT_EQ(TGen::Class().DecodeWhoAmI(text, idBy, 0, nullptr, second), nullptr);
    EXPECT_EQ(text, "GEN 'A'");
    EXPECT_EQ(second, nullptr);

    // A class that decodes its own form answers through the same entry.
    TestModel model;
    TGen* g = model.addGen(5, "1");
    ClassInfo decoding("TDecoding", &TGen::Class());
    decoding.hooks().decodeWhoAmI = [g](const ClassInfo&, std::string& t, TIDType&, int,
                                        TVmGenericDataModel*, TVmObject*& s) -> TVmObject* {
        s = nullptr;
        return t == "5" ? g : nullptr;
    };
    text = "5";
    EXPECT_EQ(decoding.DecodeWhoAmI(text, idBy, 0, &model, second), g);
}

TEST_F(IdentificationTest, KeyIdentifierChoiceAndLabels) {
    TestModel model;
    TGen* g = model.addGen(5, "1");
    EXPECT_EQ(g->WhoAmIByKeyFieldStatus(2), "Gen '5' '1'");
    EXPECT_EQ(g->WhoAmIByKeyFieldStatus(1), "Gen '1'");
    model.objectLabels()->addLabelObject("North's", g, true);
    EXPECT_EQ(g->WhoAmIByKeyFieldStatus(2), "GEN 'North''s'");
    SwitchesGuard guard;
    objectSwitches().KeyIdentifierChoice = 1;
    EXPECT_EQ(g->SGGetField(4065, 0, 0, 0), "Gen '1'");
}

TEST_F(IdentificationTest, AllKeysListMarksKeyKinds) {
    TSGFieldList list;
    TGen::Class().BuildAllKeysList(list);
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.item(0)->TheField, 1);
    EXPECT_EQ(list.item(0)->digits, 1);
    EXPECT_EQ(list.item(1)->TheField, 2);
    EXPECT_EQ(list.item(1)->digits, 1);
    EXPECT_EQ(list.item(2)->TheField, 867);
    EXPECT_EQ(list.item(3)->TheField, 4065);
    EXPECT_EQ(list.item(3)->digits, -1000);
    EXPECT_TRUE(TExtra::Class().IsPrimaryOrSecondaryKey(3, 0));
    EXPECT_FALSE(TExtra::Class().IsPrimaryOrSecondaryKey(3, 1));
}

TEST_F(IdentificationTest, NumericCompareIsAStrictWeakOrdering) {
    std::vector<std::unique_ptr<TNumbered>> objs;
    for (const char* t : {"3", "abc", "1", "zz", "2", "abc", "-4", "x1", "3"})
        objs.push_back(std::make_unique<TNumbered>(t));
    auto less = [](const TNumbered* a, const TNumbered* b) {
        return a->whoAmINumericCompare(*b) < 0;
    };
    for (auto& a : objs) {
        EXPECT_FALSE(less(a.get(), a.get()));
        for (auto& b : objs) {
            EXPECT_FALSE(less(a.get(), b.get()) && less(b.get(), a.get()));
            for (auto& c : objs) {
                if (less(a.get(), b.get()) && less(b.get(), c.get())) {
                    EXPECT_TRUE(less(a.get(), c.get()));
                }
                bool ab = !less(a.get(), b.get()) && !less(b.get(), a.get());
                bool bc = !less(b.get(), c.get()) && !less(c.get(), b.get());
                if (ab && bc) {
                    EXPECT_FALSE(less(a.get(), c.get()) || less(c.get(), a.get()));
                }
            }
        }
    }
    std::vector<TNumbered*> sorted;
    for (auto& o : objs)
        sorted.push_back(o.get());
    std::sort(sorted.begin(), sorted.end(), less);
    std::vector<std::string> texts;
    for (auto* o : sorted)
        texts.push_back(o->text);
    EXPECT_EQ(texts,
              (std::vector<std::string>{"-4", "1", "2", "3", "3", "abc", "abc", "x1", "zz"}));
    TPlain plain;
    EXPECT_LT(TNumbered("9").whoAmINumericCompare(plain), 0);  // "Numbered" < "Plain"
}

}  // namespace
}  // namespace kx::test
