#include <gtest/gtest.h>

#include "CaseTestSupport.hpp"
#include "case/element/DynamicModelList.hpp"
#include "core/captions/MessageLog.hpp"
#include "platform/MessageBoxGate.hpp"

namespace kx {
namespace {

std::unique_ptr<TTSGenericObject> model(const char* type, uint8_t status = 1,
                                        TVmObject* element = nullptr) {
    auto m = std::make_unique<TTSGenericObject>(type, "Machine");
    m->fStatus = status;
    m->fTheVmObject = element;
    return m;
}

TEST(DynamicModelList, AddRefusesDuplicatesUnlessOverwriting) {
    TTSMachineModelList l;
    EXPECT_TRUE(l.AddTSModel(model("GENROU"), false));
    EXPECT_FALSE(l.AddTSModel(model(" genrou "), false));
    EXPECT_EQ(l.Count(), 1);
    auto replacement = model("GENROU", 0);
    TTSGenericObject* raw = replacement.get();
    EXPECT_TRUE(l.AddTSModel(std::move(replacement), true));
    EXPECT_EQ(l.Count(), 1);
    EXPECT_EQ(l.First(), raw);
    EXPECT_EQ(raw->GenericList, &l);
    EXPECT_EQ(l.Item(1), nullptr);
    EXPECT_EQ(l.Item(-1), nullptr);
}

TEST(DynamicModelList, ActiveCountsAndIndexing) {
    TTSGenOtherModelList l;
    l.AddTSModel(model("A", 0), false);
    l.AddTSModel(model("B", 1), false);
    auto sup = model("C", 1);
    sup->supplementary = true;
    l.AddTSModel(std::move(sup), false);
    auto crit = model("D", 1);
    crit->criteria = [](const TVmObject*) { return false; };
    l.AddTSModel(std::move(crit), false);
    EXPECT_EQ(l.CountActivePrimary(), 1);
    EXPECT_EQ(l.CountActiveSupplementary(), 1);
    EXPECT_EQ(l.CountActiveAll(), 2);
    EXPECT_EQ(l.CountInActive(), 2);
    EXPECT_EQ(l.ItemActive(1)->ModelTypeObject(), "B");
    EXPECT_EQ(l.ItemActive(0), nullptr);
    EXPECT_EQ(l.ItemInActive(0)->ModelTypeObject(), "A");
    EXPECT_EQ(l.ItemInActive(1)->ModelTypeObject(), "D");
    EXPECT_EQ(l.GetActive(nullptr)->ModelTypeObject(), "B");
}

TEST(DynamicModelList, OnlyOneActiveLogsTheDeactivated) {
    test::SmallCase c;
    TBus* bus = c.ps.AddBus(12, "Gen", 1.0f);
    TTSMachineModelList l;
    l.AddTSModel(model("GENROU", 1, bus), false);
    l.AddTSModel(model("GENSAL", 1, bus), false);
    l.AddTSModel(model("GENCLS", 1, bus), false);
    auto oldSink = platform::MessageBoxGate::setLogSink([](const std::string&) {});
    auto form = std::make_unique<TCircularListForm>(nullptr, true, false);
    MessageLogForm = form.get();
    std::vector<std::string> lines;
    form->List->CopyToStringList(&lines);
    l.SetOnlyOneActive(true, nullptr);
    form->List->CopyToStringList(nullptr);
    form.reset();
    platform::MessageBoxGate::setLogSink(oldSink);
    const std::string tail = ".  Only model GENROU will remain connected.";
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Deactivating Machine: GENSAL at Gen (12)" + tail);
    EXPECT_EQ(lines[1], "Deactivating Machine: GENCLS at Gen (12)" + tail);
    EXPECT_EQ(l.CountActiveAll(), 1);
    EXPECT_EQ(l.GetActive(nullptr)->ModelTypeObject(), "GENROU");
    l.SetOnlyOneActive(false, l.Item(2));
    EXPECT_EQ(l.GetActive(nullptr)->ModelTypeObject(), "GENCLS");
    EXPECT_EQ(l.CountActiveAll(), 1);
}

TEST(DynamicModelList, ToggleCycleChoicesAndTexts) {
    TTSMachineModelList l;
    std::vector<std::string> choices;
    l.GetActiveChoices(choices);
    EXPECT_TRUE(choices.empty());
    l.ToggleActiveToNext();  // empty: nothing
    l.AddTSModel(model("B", 1), false);
    l.GetActiveChoices(choices);
    EXPECT_EQ(choices, (std::vector<std::string>{"Active", "Inactive"}));
    l.First()->fStatus = 0;
    EXPECT_EQ(l.GetListAsString(true), "");
    EXPECT_EQ(l.GetListAsString(false), "(B)");
    l.First()->fStatus = 1;
    l.AddTSModel(model("A", 0), false);
    l.AddTSModel(model("C", 0), false);
    choices.clear();
    l.GetActiveChoices(choices);
    EXPECT_EQ(choices, (std::vector<std::string>{"B - Make Active", "A - Make Active",
                                                 "C - Make Active", "Inactive All"}));
    std::string seen;
    for (int i = 0; i < 4; ++i) {
        l.ToggleActiveToNext();
        TTSGenericObject* a = l.GetActive(nullptr);
        seen += a ? a->ModelTypeObject() : "-";
    }
    EXPECT_EQ(seen, "AC-B");
    l.Item(1)->fStatus = 1;  // B and A active, C inactive
    EXPECT_EQ(l.GetListAsString(false), "A, B, (C)");
    EXPECT_EQ(l.GetListAsString(true), "A, B");
    l.SetActiveFromText("c - Make Active");
    EXPECT_EQ(l.GetListAsString(false), "C, (A), (B)");
    l.SetActiveFromText("Inactive All");
    EXPECT_TRUE(l.AllInactive());
    l.SetActiveFromText("Active");
    EXPECT_EQ(l.GetActive(nullptr)->ModelTypeObject(), "B");

    TTSLoadRelayModelList relays;  // several may be active
    relays.AddTSModel(model("UVLS", 0), false);
    relays.AddTSModel(model("UFLS", 0), false);
    relays.ToggleActiveToNext();
    EXPECT_EQ(relays.CountActiveAll(), 2);
    relays.ToggleActiveToNext();
    EXPECT_EQ(relays.CountActiveAll(), 0);
    choices.clear();
    relays.GetActiveChoices(choices);
    EXPECT_EQ(choices, (std::vector<std::string>{"Active All", "Inactive All"}));
}

TEST(DynamicModelList, CompositeLoadModelStandsAlone) {
    TTSLoadCharacteristicModelList l;
    auto cmp = model("CMPLDW", 1);
    cmp->compositeLoadModel = true;
    l.AddTSModel(std::move(cmp), false);
    auto sup = model("MOTORW", 1);
    sup->supplementary = true;
    sup->allowSupplementaryModel = true;
    l.AddTSModel(std::move(sup), false);
    auto kept = model("LDFR", 1);
    kept->supplementary = true;
    kept->allowSupplementaryModel = true;
    kept->criteria = [](const TVmObject*) { return true; };
    l.AddTSModel(std::move(kept), false);
    l.SetOnlyOneActive(false, nullptr);
    EXPECT_EQ(l.Item(0)->fStatus, 1);
    EXPECT_EQ(l.Item(1)->fStatus, 0);
    EXPECT_EQ(l.Item(2)->fStatus, 1);  // models with criteria keep their status
}

}  // namespace
}  // namespace kx
