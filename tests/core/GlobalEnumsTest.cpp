#include <gtest/gtest.h>

#include "core/text/GlobalEnums.hpp"

namespace kx {
namespace {

TEST(GlobalEnums, StoredValuesFollowTheListedOrder) {
    EXPECT_EQ(static_cast<int>(OPFType::opfTotalDFACTS), 62);
    EXPECT_EQ(static_cast<int>(TVmFileType::VmVmO21), 82);
    EXPECT_EQ(static_cast<int>(TVmFileType::VmABBSpiderEMS), 57);
    EXPECT_EQ(static_cast<int>(globtype::TEventField::evfZoom), 85);
    EXPECT_EQ(static_cast<int>(TTSActionType::tsatAutoControlDisable), 38);
    EXPECT_EQ(static_cast<int>(TRASToTxValidType::rastxObjectNotDefined), 26);
    EXPECT_EQ(static_cast<int>(XFConfigType::xfconfig_Unknown), 16);
    EXPECT_EQ(AppTypeCount(), 34);
    EXPECT_EQ(sizeof(TOPFTypeSet), 8u);
    EXPECT_EQ(sizeof(TTSMonitorValueMeaningSet), 1u);
    EXPECT_EQ(TSActionTypeNames.size(), 39u);
    EXPECT_STREQ(TSObjectTypeNames[static_cast<int>(TTSObjectType::tsotDNP3Point)], "DNP3 Point");
    EXPECT_STREQ(RASToTxValidTypeNames[26], "Object Not Defined");

    TOPFTypeSet s{OPFType::opfTotalDFACTS, OPFType::opfBusP};
    EXPECT_TRUE(s.Contains(OPFType::opfTotalDFACTS));
    EXPECT_EQ(s.ToBits(), (uint64_t{1} << 62) | 1u);
}

TEST(GlobalEnums, CaseFileTypeTexts) {
    struct Case {
        const char* text;
        bool save;
        int saveValue;
        bool open;
        int openValue;
    };
    const Case cases[] = {
        {"  \"vmb17\"  ", true, 60, false, -1},
        {"\"", false, -1, false, -1},  // a lone quote is not stripped
        {"PTI", false, -1, true, 2},
        {"abbspider", false, -1, true, 57},
        {"AUXSecond", true, 41, false, -1},
        {"\" aux \"", true, 17, true, 17},
        {"MatPower", true, 73, true, 73},
        {"VmT", false, -1, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TVmFileType v = TVmFileType::VmMisc;
        EXPECT_EQ(TextToCaseFileType(c.text, v), c.save);
        EXPECT_EQ(static_cast<int>(v),
                  c.save ? c.saveValue : static_cast<int>(TVmFileType::VmMisc));
        v = TVmFileType::VmMisc;
        EXPECT_EQ(TextToCaseFileTypeForOpen(c.text, v), c.open);
        EXPECT_EQ(static_cast<int>(v),
                  c.open ? c.openValue : static_cast<int>(TVmFileType::VmMisc));
    }
    EXPECT_EQ(CaseFileTypeToText(0), "VmB");
    EXPECT_EQ(CaseFileTypeToText(41), "AUXSecond");
    EXPECT_EQ(CaseFileTypeToText(80), "VmB21");
    for (int none : {16, 18, 82})
        EXPECT_EQ(CaseFileTypeToText(static_cast<uint8_t>(none)), "");
}

TEST(GlobalEnums, WindingConfigurations) {
    EXPECT_EQ(SidesToXFConfigType(0, 3), XFConfigType::xfconfig_Unknown);
    EXPECT_EQ(SidesToXFConfigType(2, 0), XFConfigType::xfconfig_Unknown);
    EXPECT_EQ(SidesToXFConfigType(1, 4), XFConfigType::xfconfig_Unknown);
    EXPECT_EQ(SidesToXFConfigType(2, 4), XFConfigType::GWyeWyeShunt);
    EXPECT_EQ(SidesToXFConfigType(5, 3), XFConfigType::WyeDelta);
    EXPECT_EQ(SidesToXFConfigType(6, 2), XFConfigType::ShuntDeltaGWye);
    // Every configuration maps to its side codes and back.
    for (uint8_t v = 0; v < 16; ++v) {
        uint8_t f = 9, t = 9;
        WindingConfigurationSideCodes(static_cast<XFConfigType>(v), f, t);
        EXPECT_EQ(SidesToXFConfigType(f, t), static_cast<XFConfigType>(v));
    }
    uint8_t f = 9, t = 9;
    WindingConfigurationSideCodes(static_cast<XFConfigType>(20), f, t);
    EXPECT_EQ(f + t, 0);

    struct Case {
        int value;
        const char* from;
        const char* to;
    };
    const Case cases[] = {
        {4, "Wye", "Delta"},
        {15, "Shunt Gwye", "SHUNT Gwye"},
        {9, "Gwye", "SHUNT Gwye"},
        {16, "Unknown", "Unknown"},
        {17, "", ""},
    };
    for (const Case& c : cases) {
        std::string a, b;
        XFConfigTypeToSideTexts(static_cast<XFConfigType>(c.value), a, b);
        EXPECT_EQ(a, c.from) << c.value;
        EXPECT_EQ(b, c.to) << c.value;
    }
    std::string a, b;
    XFConfigTypeToSideTexts(XFConfigType::GWyeGWyeShunt, a, b);
    EXPECT_EQ(TextToXFConfigSide(b), 5);
    EXPECT_EQ(TextToXFConfigSide("delta"), 3);
    EXPECT_EQ(TextToXFConfigSide(" Delta"), 0);  // untrimmed
    EXPECT_EQ(XFConfigSideToText(6), "Shunt Delta");
    EXPECT_EQ(XFConfigSideToText(7), "");
    EXPECT_EQ(XFConfigTypeToText(XFConfigType::ShuntWyeGWye), "Shunt Wye - Gwye");
}

TEST(GlobalEnums, DeviationKinds) {
    using M = TTSMonitorValueMeaning;
    const TTSMonitorValueMeaningSet all{M::tsmvmActual, M::tsmvmPercent, M::tsmvmActualDeviation,
                                        M::tsmvmPercentDeviation, M::tsmvmDerivative};
    EXPECT_EQ(TextToDeviationKind(" percent dev ", all), M::tsmvmPercentDeviation);
    EXPECT_EQ(TextToDeviationKind("Percent Dev", {M::tsmvmPercent}), M::tsmvmActual);
    EXPECT_EQ(TextToDeviationKind("actual deviation", all), M::tsmvmActualDeviation);
    EXPECT_EQ(TextToDeviationKind("d/dx", all), M::tsmvmDerivative);
    EXPECT_EQ(TextToDeviationKind("Percent", all), M::tsmvmPercent);
    EXPECT_EQ(TextToDeviationKind("", all), M::tsmvmActual);

    std::string text;
    EXPECT_EQ(NextDeviationKind(M::tsmvmDerivative, {M::tsmvmActual, M::tsmvmPercent}, text),
              M::tsmvmActual);
    EXPECT_EQ(text, "Actual");
    EXPECT_EQ(NextDeviationKind(M::tsmvmPercent, {M::tsmvmActual, M::tsmvmPercent}, text),
              M::tsmvmActual);
    EXPECT_EQ(NextDeviationKind(M::tsmvmActual, all, text), M::tsmvmPercent);
    EXPECT_EQ(text, "Percent");
    // No allowed kind: the search ends and keeps the current kind.
    EXPECT_EQ(NextDeviationKind(M::tsmvmPercent, {}, text), M::tsmvmPercent);
    EXPECT_EQ(DeviationKindPrefix(M::tsmvmPercentDeviation), "%Dev ");
    EXPECT_EQ(DeviationKindToText(static_cast<M>(9)), "Actual");
}

TEST(GlobalEnums, IdentifierStylesLettersAndSmallHelpers) {
    TIDType id = TIDType::idLabel;
    EXPECT_FALSE(TextToIDType("name", id));
    EXPECT_EQ(id, TIDType::idNum);
    EXPECT_TRUE(TextToIDType("label", id));
    EXPECT_EQ(id, TIDType::idLabel);
    EXPECT_TRUE(TextToIDType("NAME_kv", id));
    EXPECT_EQ(id, TIDType::idNameKV);
    EXPECT_FALSE(TextToIDType(" Label", id));
    EXPECT_EQ(NextIDType(TIDType::idName), TIDType::idName);
    EXPECT_EQ(NextIDType(TIDType::idLabel), TIDType::idNum);
    EXPECT_EQ(NextIDType(TIDType::idNum), TIDType::idNameKV);

    EXPECT_EQ(IndexToLetter(1, 5), "A");
    EXPECT_EQ(IndexToLetter(0, 5), "");
    EXPECT_EQ(IndexToLetter(6, 5), "");
    EXPECT_EQ(LetterToIndex(" c ", 9, 5), 3);
    EXPECT_EQ(LetterToIndex("", 9, 5), 9);
    EXPECT_EQ(LetterToIndex("F", 9, 5), 9);
    EXPECT_EQ(LetterToIndex("1", 9, 5), 9);
    EXPECT_EQ(NextLetterIndex(5, 5), 1);
    EXPECT_EQ(NextLetterIndex(2, 5), 3);

    EXPECT_EQ(BranchFullStatusToText(TBranchFullStatusType::bfstFromClosed), "Open To End");
    EXPECT_EQ(BranchFullStatusToText(TBranchFullStatusType::bfstOpen), "Open");
    BranchLimitArray lim;
    lim.fill(3.0f);
    ClearLimitArray(lim);
    for (float x : lim)
        EXPECT_EQ(x, 0.0f);

    EXPECT_EQ(GetProgramMode(), 0);
    EXPECT_TRUE(SetProgramSubMode(4));
    EXPECT_EQ(SaveProgramSubMode(), 4);
    SetProgramSubMode(7);
    RestoreProgramSubMode();
    EXPECT_EQ(GetProgramSubMode(), 4);
    EXPECT_TRUE(FileTypes[5].ext.empty());
}

}  // namespace
}  // namespace kx
