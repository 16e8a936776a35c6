#include <gtest/gtest.h>

#include <memory>

#include "core/captions/CaptionList.hpp"

namespace kx {
namespace {

std::unique_ptr<TVmLOGCaption> logEntry(const char* unit, const char* id, const char* text) {
    auto e = std::make_unique<TVmLOGCaption>();
    e->SetInUnit(unit);
    e->SetID(id);
    e->SetField1(text);
    return e;
}

TEST(CaptionList, KeysIgnoreAsciiCaseAndBlanksButNotOtherLetters) {
    TVmLOGCaptionList list;
    auto e = logEntry("  myUnit\t", "VmS_Log_Key:1 ", "text");
    EXPECT_EQ(e->InUnit(), "MYUNIT");
    EXPECT_EQ(e->ID(), "VMS_LOG_KEY:1");
    ASSERT_TRUE(list.AddLOGCaption(e));
    EXPECT_EQ(e, nullptr);  // the list owns it now

    ASSERT_NE(list.FindLOGCaption("MYUNIT", "vms_log_key:1"), nullptr);
    EXPECT_EQ(list.FindLOGCaption(" myunit ", "VMS_LOG_KEY:1")->Field1(), "text");
    EXPECT_EQ(list.FindLOGCaption("myunit", "vms_log_key:2"), nullptr);

    // Only a..z are mapped: A and a with diaeresis stay different keys.
    auto u = logEntry("Unit", "\xC3\x84", "upper");  // U+00C4
    ASSERT_TRUE(list.AddLOGCaption(u));
    EXPECT_NE(list.FindLOGCaption("unit", "\xC3\x84"), nullptr);
    EXPECT_EQ(list.FindLOGCaption("unit", "\xC3\xA4"), nullptr);  // U+00E4
}

TEST(CaptionList, EmptySecondKeyIsADifferentEntryAndDuplicatesAreRefused) {
    TVmMSGCaptionList list;
    auto a = std::make_unique<TVmMSGCaption>();
    a->SetInUnit("U");
    a->SetField1("first");
    auto b = std::make_unique<TVmMSGCaption>();
    b->SetInUnit("U");
    b->SetID("X");
    ASSERT_TRUE(list.AddMSGCaption(a));
    ASSERT_TRUE(list.AddMSGCaption(b));
    EXPECT_EQ(list.Count(), 2);

    auto dup = std::make_unique<TVmMSGCaption>();
    dup->SetInUnit("u ");
    dup->SetField1("second");
    EXPECT_FALSE(list.AddMSGCaption(dup));
    ASSERT_NE(dup, nullptr);  // refused: the caller keeps it
    EXPECT_EQ(list.FindMSGCaption("U", "")->Field1(), "first");
    EXPECT_EQ(list.Count(), 2);
}

TEST(CaptionList, TextsThatACategoryDoesNotCarryReadEmpty) {
    TVmLOGCaption log;
    log.SetHeader1("h");
    log.SetDescr1("d");
    log.SetHeader2("h");
    EXPECT_EQ(log.Header1(), "");
    EXPECT_EQ(log.Descr1(), "");
    EXPECT_EQ(log.Header2(), "");

    TVmCOPCaption cop;
    cop.SetHeader1("h");
    cop.SetDescr1("d");
    EXPECT_EQ(cop.Header1(), "h");
    EXPECT_EQ(cop.Descr1(), "");

    TVmVARCaption var;
    var.SetObjectType(" bus");
    var.SetVariable("BusNum");
    var.SetDescr2("d2");
    EXPECT_EQ(var.ObjectType(), "BUS");
    EXPECT_EQ(var.Variable(), "BUSNUM");
    EXPECT_EQ(var.Descr2(), "d2");
    EXPECT_EQ(var.HashKey(), std::string("\x01") + "BUS" + "\x02" + "BUSNUM");
}

TEST(CaptionList, UpdatesCopyOnlyNonEmptyTexts) {
    TVmVARCaptionList list;
    auto e = std::make_unique<TVmVARCaption>();
    e->SetObjectType("Bus");
    e->SetVariable("BusNum");
    e->SetField1("F1");
    e->SetHeader1("H1");
    e->SetDescr1("D1");
    e->SetField2("F2");
    e->SetHeader2("H2");
    e->SetDescr2("D2");
    ASSERT_TRUE(list.AddVARCaption(e));

    TVmVARCaption upd;
    upd.SetObjectType("BUS");
    upd.SetVariable("busnum");
    upd.SetHeader1("newH1");
    upd.SetDescr2("newD2");
    ASSERT_TRUE(list.UpdateVARCaption(upd));
    const TVmVARCaption* s = list.FindVARCaption("Bus", "BusNum");
    EXPECT_EQ(s->Field1(), "F1");
    EXPECT_EQ(s->Header1(), "newH1");
    EXPECT_EQ(s->Header2(), "H2");  // empty in the update: kept
    EXPECT_EQ(s->Descr2(), "newD2");

    TVmVARCaption missing;
    missing.SetObjectType("Gen");
    EXPECT_FALSE(list.UpdateVARCaption(missing));

    // The one-entry update copies only the field texts.
    TVmBMCCaptionList bmc;
    auto b = std::make_unique<TVmBMCCaption>();
    b->SetInUnit("U");
    b->SetField2("old2");
    ASSERT_TRUE(bmc.AddBMCCaption(b));
    TVmBMCCaption bu;
    bu.SetInUnit("U");
    bu.SetField1("new1");
    ASSERT_TRUE(bmc.UpdateBMCCaption(bu));
    EXPECT_EQ(bmc.FindBMCCaption("U", "")->Field1(), "new1");
    EXPECT_EQ(bmc.FindBMCCaption("U", "")->Field2(), "old2");
}

TEST(CaptionList, SortedListOrders) {
    TVmCOPCaptionList list;
    auto add = [&](const char* id1, const char* id2, const char* f1, const char* h2) {
        auto e = std::make_unique<TVmCOPCaption>();
        e->SetInUnit(id1);
        e->SetID(id2);
        e->SetField1(f1);
        e->SetHeader2(h2);
        ASSERT_TRUE(list.AddCOPCaption(e));
    };
    add("B", "A", "z", "1");
    add("A", "B", "y", "3");
    add("C", "", "x", "2");
    std::vector<TVmGeneralEntryCaption*> out{nullptr};
    list.GetSortedList(out, TFieldSortCol::fsKeysAsc);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0]->ID1(), "A");
    EXPECT_EQ(out[1]->ID1(), "B");
    EXPECT_EQ(out[2]->ID1(), "C");

    list.GetSortedList(out, TFieldSortCol::fsKeysDesc);
    EXPECT_EQ(out[0]->ID1(), "C");
    list.GetSortedList(out, TFieldSortCol::fsFld1Asc);
    EXPECT_EQ(out[0]->Field1(), "x");
    list.GetSortedList(out, TFieldSortCol::fsHdr2Desc);
    EXPECT_EQ(out[0]->Header2(), "3");
    EXPECT_EQ(out[2]->Header2(), "1");
    list.GetSortedList(out, TFieldSortCol::fsID2Asc);
    EXPECT_EQ(out[0]->ID2(), "");  // a proper prefix sorts first

    // (A, empty) and (A, Z) compare equal by keys: both orders are sorted.
    TVmCOPCaptionList two;
    auto a = std::make_unique<TVmCOPCaption>();
    a->SetInUnit("A");
    auto z = std::make_unique<TVmCOPCaption>();
    z->SetInUnit("A");
    z->SetID("Z");
    ASSERT_TRUE(two.AddCOPCaption(a));
    ASSERT_TRUE(two.AddCOPCaption(z));
    std::vector<TVmGeneralEntryCaption*> asc, desc;
    two.GetSortedList(asc, TFieldSortCol::fsKeysAsc);
    two.GetSortedList(desc, TFieldSortCol::fsKeysDesc);
    EXPECT_EQ(asc.size(), 2u);
    EXPECT_EQ(desc.size(), 2u);
}

TEST(CaptionList, SortFollowsUtf16CodeUnitOrder) {
    // U+FF21 (fullwidth A) sorts after U+1F600 in UTF-16 (surrogate D83D),
    // although its code point is smaller.
    TVmPMICaptionList list;
    for (const char* id : {"\xEF\xBC\xA1", "\xF0\x9F\x98\x80"}) {
        auto e = std::make_unique<TVmPMICaption>();
        e->SetInUnit(id);
        ASSERT_TRUE(list.AddPMICaption(e));
    }
    std::vector<TVmGeneralEntryCaption*> out;
    list.GetSortedList(out, TFieldSortCol::fsID1Asc);
    EXPECT_EQ(out[0]->ID1(), "\xF0\x9F\x98\x80");
}

TEST(CaptionList, ContainerDefaultsAndListByType) {
    TVmCaptionList cl;
    EXPECT_EQ(cl.TheType(), 1);
    EXPECT_EQ(cl.LangName1(), "English");
    EXPECT_EQ(cl.LangName2(), "");
    const TSGType all[] = {TSGType::sgtVAR, TSGType::sgtDIS, TSGType::sgtLOG,
                           TSGType::sgtMSG, TSGType::sgtPMI, TSGType::sgtBMC,
                           TSGType::sgtMEX, TSGType::sgtCOP, TSGType::sgtDOP};
    std::vector<TVmGeneralEntryCaptionList*> seen;
    for (TSGType t : all) {
        TVmGeneralEntryCaptionList* l = cl.ListByType(t);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->Count(), 0);
        for (auto* p : seen)
            EXPECT_NE(p, l);
        seen.push_back(l);
    }
    EXPECT_EQ(cl.ListByType(TSGType::sgtMEX), &cl.GetMEXCapList());
    EXPECT_EQ(cl.ListByType(static_cast<TSGType>(9)), nullptr);

    auto e = logEntry("U", "K", "t");
    ASSERT_TRUE(cl.GetLOGCapList().AddLOGCaption(e));
    cl.ClearLists();
    EXPECT_EQ(cl.GetLOGCapList().Count(), 0);
}

}  // namespace
}  // namespace kx
