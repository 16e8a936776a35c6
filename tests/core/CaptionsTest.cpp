#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <thread>

#include "core/captions/Captions.hpp"
#include "core/captions/FieldNameTable.hpp"
#include "core/text/TextUtil.hpp"
#include "core/captions/VariableNameManager.hpp"

namespace kx {

// The object layer defines class descriptors; here a stand-in with a name.
class ClassInfo {
  public:
    std::string name;
};

namespace {

std::string nameOf(const ClassInfo* c) {
    return c->name;
}

class Captions : public ::testing::Test {
  protected:
    void SetUp() override {
        list_ = &GetCaptionList();  // built (and loaded) before any settings below
        list_->ClearLists();
        SetCaptionLanguageSelector(1);
        SetDisplayUnitOption(0);
        SetCurrencyText("EUR");
    }
    void TearDown() override {
        list_->ClearLists();
        SetCaptionLanguageSelector(1);
    }
    void addOne(TSGType t, const char* id1, const char* id2, const char* f1, const char* f2 = "",
                const char* h1 = "", const char* h2 = "", const char* d1 = "",
                const char* d2 = "") {
        std::unique_ptr<TVmGeneralEntryCaption> e;
        switch (t) {
            case TSGType::sgtVAR:
                e = std::make_unique<TVmVARCaption>();
                break;
            case TSGType::sgtDIS:
                e = std::make_unique<TVmDISCaption>();
                break;
            case TSGType::sgtMEX:
                e = std::make_unique<TVmMEXCaption>();
                break;
            case TSGType::sgtCOP:
                e = std::make_unique<TVmCOPCaption>();
                break;
            case TSGType::sgtDOP:
                e = std::make_unique<TVmDOPCaption>();
                break;
            default:
                e = std::make_unique<TVmLOGCaption>();
        }
        e->SetID1(id1);
        e->SetID2(id2);
        e->SetField1(f1);
        e->SetField2(f2);
        e->SetHeader1(h1);
        e->SetHeader2(h2);
        e->SetDescr1(d1);
        e->SetDescr2(d2);
        ASSERT_TRUE(list_->ListByType(t)->AddGeneralEntryCaption(e));
    }
    TVmCaptionList* list_ = nullptr;
};

TEST_F(Captions, MissingEntriesAnswerTheirFallbacks) {
    struct Case {
        std::function<std::string()> call;
        std::string expected;
    };
    const Case cases[] = {
        {[] { return GetLOGCaption("unitA", "VmS_Log_x"); }, "LOG::unitA_VmS_Log_x"},
        {[] { return GetMSGCaption("unitA", "VmS_Msg_x"); }, "MSG::unitA_VmS_Msg_x"},
        {[] { return GetBMCCaption("u", "VmS_BMC_x"); }, "BMC::u_VmS_BMC_x"},
        {[] { return GetPMICaption("u", "VmS_PMI_x"); }, "PMI::u_VmS_PMI_x"},
        // A field caption without an entry is the variable itself; only an
        // empty variable has no text of its own.
        {[] { return GetVARFieldCaption("Bus", " NoSuchField:2 "); }, "NoSuchField:2"},
        {[] { return GetDISHeaderCaption("Text", "V"); }, "V"},
        {[] { return GetVARFieldCaption("Bus", ""); }, "FLD::Bus_"},
        {[] { return GetVARHeaderCaption("Bus", " "); }, "HDR::Bus_ "},
        {[] { return GetVARDescriptionCaption("Bus", ""); }, "DSC::Bus_"},
        {[] { return GetDISFieldCaption("Text", ""); }, "DFL::Text_"},
        {[] { return GetDISHeaderCaption("Text", ""); }, "DHD::Text_"},
        {[] { return GetDISDescriptionCaption("Text", ""); }, "DDS::Text_"},
        {[] { return GetVARFieldCaptionEx("Bus", "", false); }, ""},
        {[] { return GetDISDescriptionCaptionEx("Bus", "", false); }, ""},
        {[] { return GetModelExplorerNodeCaption("N"); }, "MEX_FLD::ModelExplorerGUINodes_N"},
        {[] { return GetModelExplorerNodeTabCaption("N"); }, "MEX_TAB::ModelExplorerGUINodes_N"},
        {[] { return GetCaseObjectNamePretty("Bus"); }, ""},
        {[] { return GetDisplayObjectNamePretty("Text"); }, ""},
        {[] { return GetSecondaryAdvancedFilterExplanation("Sec", "Bus"); }, "FILADV_EXP::Sec/Bus"},
        {[] { return GetSecondaryDeviceFilterExplanation("Sec", "Bus"); }, "FILDEV_EXP::Sec/Bus"},
        // The fall-back keeps a placeholder and the caller's spelling.
        {[] { return GetLOGCaption(" unit ", "ppp_key"); }, "LOG:: unit _ppp_key"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.call(), c.expected);
}

TEST_F(Captions, FoundTextsMatchKeysLooselyAndReplaceUnitPlaceholders) {
    addOne(TSGType::sgtLOG, "UNITA", "VMS_LOG_FLOW", "Flow ppp, qqq, sss at $$$ (ppp)");
    addOne(TSGType::sgtMSG, "UnitA", "VmS_Msg_Flow", "msg qqq");
    EXPECT_EQ(GetLOGCaption("  unitA", "vms_log_flow "), "Flow MW, Mvar, MVA at EUR (MW)");
    SetDisplayUnitOption(1);
    EXPECT_EQ(GetLOGCaption("unitA", "VmS_Log_Flow"), "Flow kW, kvar, kVA at EUR (kW)");
    EXPECT_EQ(GetMSGCaption("unitA", "VmS_Msg_Flow"), "msg kvar");
    // Lists are separate: a LOG key is no MSG key.
    EXPECT_EQ(GetMSGCaption("unitA", "VmS_Log_Flow"), "MSG::unitA_VmS_Log_Flow");
    EXPECT_EQ(ReplaceUnitPlaceholders("PPP pp p"), "PPP pp p");  // case-sensitive
}

TEST_F(Captions, KeysTheProgramShowsHaveBuiltInTexts) {
    // Without a caption file the program's own wording answers, matched by
    // key in any unit, with blanks and ASCII case ignored.
    EXPECT_EQ(GetLOGCaption("VmDataModel", "VmS_Log_Therequiredfieldscannotbeblank"),
              "The required fields cannot be blank.");
    EXPECT_EQ(GetLOGCaption("other", " vms_log_therequiredfieldscannotbeblank "),
              "The required fields cannot be blank.");
    EXPECT_EQ(JoinMSGCaptionPieces("UserNameAndPWDlg", "VmS_Msg_UserNameHasToBeCharactersLong",
                                   {"14-32"}),
              "The user name has to be 14-32 characters long.");
    EXPECT_EQ(GetBMCCaption("u", "VmS_BMC_Overwrite"), "Overwrite");
    // Lists stay separate: a log key is no message key.
    EXPECT_EQ(GetMSGCaption("VmDataModel", "VmS_Log_Therequiredfieldscannotbeblank"),
              "MSG::VmDataModel_VmS_Log_Therequiredfieldscannotbeblank");
    // A caption file's entry overrides the built-in text.
    addOne(TSGType::sgtLOG, "VmDataModel", "VmS_Log_Therequiredfieldscannotbeblank", "Leer!");
    EXPECT_EQ(GetLOGCaption("VmDataModel", "VmS_Log_Therequiredfieldscannotbeblank"), "Leer!");
}

// Every caption key written in the program's sources answers a text of its
// own: the key itself or, for a text filed in pieces, its first piece.
TEST_F(Captions, EveryKeyInTheSourcesHasAText) {
    namespace fs = std::filesystem;
    const fs::path src = fs::path(KX_TEST_DATA_DIR) / ".." / ".." / "src";
    ASSERT_TRUE(fs::is_directory(src));
    const std::regex keyPattern(R"re("(VmS_(Log|LOG|Msg|MSG|BMC|PMI)_[A-Za-z0-9_]*(:[0-9]+)?)")re");
    std::set<std::string> keys;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (entry.path().extension() != ".cpp") continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        for (std::sregex_iterator it(text.begin(), text.end(), keyPattern), end; it != end; ++it)
            keys.insert((*it)[1]);
    }
    ASSERT_GT(keys.size(), 100u);
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        const std::string kind = textutil::upper(key.substr(4, 3));
        auto look = [&](const std::string& k) {
            if (kind == "LOG") return GetLOGCaption("AnyUnit", k);
            if (kind == "MSG") return GetMSGCaption("AnyUnit", k);
            if (kind == "BMC") return GetBMCCaption("AnyUnit", k);
            return GetPMICaption("AnyUnit", k);
        };
        std::string text = look(key);
        if (text.find("::") != std::string::npos && key.find(':') == std::string::npos)
            text = look(key + ":1");
        EXPECT_EQ(text.find("::AnyUnit_"), std::string::npos) << text;
    }
}

TEST_F(Captions, LanguageSelection) {
    addOne(TSGType::sgtLOG, "U", "OnlySecondary", "", "second");
    addOne(TSGType::sgtVAR, "Bus", "A", "f1", "", "h1", "h2", "d1", "");
    addOne(TSGType::sgtVAR, "Bus", "B", "f1", "f2", "h1", "", "d1", "d2");
    EXPECT_EQ(GetLOGCaption("U", "OnlySecondary"), "LOG::U_OnlySecondary");
    EXPECT_EQ(GetVARDescriptionCaption("Bus", "A"), "d1");
    SetCaptionLanguageSelector(2);
    EXPECT_EQ(GetLOGCaption("U", "OnlySecondary"), "second");
    EXPECT_EQ(GetVARDescriptionCaption("Bus", "A"), "d1");  // empty secondary: primary
    EXPECT_EQ(GetVARHeaderCaption("Bus", "A"), "h2");
    EXPECT_EQ(GetVARDescriptionCaption("Bus", "B"), "d2");
    EXPECT_EQ(GetVARFieldCaption("Bus", "B"), "f2");
    EXPECT_EQ(GetVARHeaderCaption("Bus", "B"), "h1");
}

TEST_F(Captions, PrettyNamesModelExplorerAndFilterExplanations) {
    addOne(TSGType::sgtCOP, "CaseObjectNamePretty", "Bus", "Bus ppp");
    addOne(TSGType::sgtDOP, "DisplayObjectNamePretty", "Text", "Text Box");
    addOne(TSGType::sgtMEX, "ModelExplorerGUINodes", "Node", "Node qqq", "", "Tab");
    addOne(TSGType::sgtCOP, "PREFIX", "Bus", "Buses where ", "", "Devices of ppp ");
    addOne(TSGType::sgtCOP, "Sec", "Bus", "sec holds", "", "");
    EXPECT_EQ(GetCaseObjectNamePretty("bus"), "Bus ppp");  // no placeholder replacement
    EXPECT_EQ(GetDisplayObjectNamePretty("Text"), "Text Box");
    EXPECT_EQ(GetCaseObjectPathPretty("Bus"), "");
    EXPECT_EQ(GetModelExplorerNodeCaption("node"), "Node Mvar");
    EXPECT_EQ(GetModelExplorerNodeTabCaption("Node"), "Tab");
    EXPECT_EQ(GetSecondaryAdvancedFilterExplanation("Sec", "Bus"), "Buses where sec holds");
    // Only the PREFIX entry has a header.
    EXPECT_EQ(GetSecondaryDeviceFilterExplanation("Sec", "Bus"), "Devices of MW ");
}

TEST_F(Captions, PiecesAreJoinedAroundValues) {
    addOne(TSGType::sgtMSG, "UserNameAndPWDlg", "VmS_Msg_Len:1", "Password must be ");
    addOne(TSGType::sgtMSG, "UserNameAndPWDlg", "VmS_Msg_Len:2", " characters long.");
    EXPECT_EQ(JoinMSGCaptionPieces("UserNameAndPWDlg", "VmS_Msg_Len", {"4-64"}),
              "Password must be 4-64 characters long.");
    // A missing piece shows its own key.
    EXPECT_EQ(JoinLOGCaptionPieces("U", "VmS_Log_K", {"a", "b"}),
              "LOG::U_VmS_Log_K:1aLOG::U_VmS_Log_K:2bLOG::U_VmS_Log_K:3");
}

TEST_F(Captions, ObjectFieldCaptionsUseVariableNamesThenTheFieldTable) {
    FieldNameTable::RegisterCoreFieldNames();
    SetObjectNameResolver(&nameOf);
    ClassInfo bus{"Bus"};
    ClassInfo gen{"Gen"};
    // Without a caption entry a registered field answers its caption in the
    // global field table (its variable name here), never the raw key.
    EXPECT_EQ(GetObjectFieldCaption(&bus, 1, 0), "BusNum");
    EXPECT_EQ(GetObjectFieldCaption(&bus, 1, 2), "BusNum:2");
    EXPECT_EQ(GetObjectHeaderCaption(&bus, 2, 0), "BusName");
    EXPECT_EQ(GetObjectDescriptionCaption(&bus, 2, 0), "BusName");
    EXPECT_EQ(GetDisplayObjectDescriptionCaption(&bus, 3, 0), "BusPUVolt");
    EXPECT_EQ(GetVARFieldCaption("AnyType", " busnum "), "busnum");
    // A field caption declared in the global table is preferred to the name.
    FieldNameTable::Register(4001, FieldNameEntry{"CapTest", "Load ppp", FieldValueKind::Real, ""});
    EXPECT_EQ(GetObjectFieldCaption(&bus, 4001, 1), "Load MW:1");
    // An unregistered field number has no name and keeps the fall-back.
    EXPECT_EQ(GetObjectFieldCaption(&bus, 4000, 0), "FLD::Bus_");

    addOne(TSGType::sgtVAR, "Bus", "BusNum:2", "Number at 2");
    EXPECT_EQ(GetObjectFieldCaption(&bus, 1, 2), "Number at 2");

    // A variable name registered for the class takes precedence, with the
    // location's text where the location is part of the name.
    GetVariableNameManager().RegisterVariableName(&gen, 1, "GenBusNum", true, {{1, "From"}});
    addOne(TSGType::sgtVAR, "Gen", "GenBusNum:From", "Gen bus (ppp)");
    EXPECT_EQ(GetObjectFieldCaption(&gen, 1, 1), "Gen bus (MW)");
    // Registered, but no caption under it: the registered name.
    EXPECT_EQ(GetObjectFieldCaption(&gen, 1, 3), "GenBusNum:3");
    std::string v;
    EXPECT_TRUE(GetVariableNameManager().TryGetVariableName(&gen, {1, 3}, v));
    EXPECT_EQ(v, "GenBusNum:3");
    EXPECT_FALSE(GetVariableNameManager().TryGetVariableName(&bus, {1, 0}, v));
    EXPECT_EQ(v, "");
    GetVariableNameManager().Clear();
    SetObjectNameResolver(nullptr);
    FieldNameTable::Reset();
}

TEST(CaptionListOnce, ConcurrentFirstLookupsShareOneList) {
    std::vector<std::thread> threads;
    std::vector<TVmCaptionList*> seen(8, nullptr);
    std::vector<std::string> texts(8);
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([i, &seen, &texts] {
            texts[static_cast<std::size_t>(i)] = GetLOGCaption("U", "K");
            seen[static_cast<std::size_t>(i)] = &GetCaptionList();
        });
    }
    for (auto& t : threads)
        t.join();
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(seen[static_cast<std::size_t>(i)], seen[0]);
        EXPECT_EQ(texts[static_cast<std::size_t>(i)], "LOG::U_K");
    }
}

}  // namespace
}  // namespace kx
