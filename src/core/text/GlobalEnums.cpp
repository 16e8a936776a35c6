#include "core/text/GlobalEnums.hpp"

#include <atomic>

#include "core/text/TextUtil.hpp"

namespace kx {

std::array<TVmFileTypeRec, kVmFileTypeCount> FileTypes{};

const std::array<const char*, 10> BranchDeviceTypeNames = {
    "Line",       "Transformer", "Series Cap", "3WdgLeg_DoNotUse",      "Breaker",
    "Disconnect", "ZBR",         "Fuse",       "Load Break Disconnect", "Ground Disconnect"};

const std::array<const char*, 9> IDTypeNames = {
    "Name",      "Number",          "Name(Number)",    "Number(Name)", "Name_KV",
    "Number_KV", "Name_KV(Number)", "Number(Name_KV)", "Label"};

const std::array<const char*, 24> OPFVariableCategoryNames = {
    "BusP",       "BusQ",     "BusV",       "LinMVAH",  "LinMVAS",  "AreaMW",
    "OPFCaseMW",  "GenMWMax", "GenMWMin",   "XFTapMax", "XFTapMin", "XFPhaseMax",
    "XFPhaseMin", "BusVh",    "BusVl",      "BusVSh",   "BusVSl",   "OPFGenMW",
    "OPFLoadMW",  "OPFXFTap", "OPFXFPhase", "BusVolt",  "BusAngle", "Interface"};

const std::array<const char*, 3> CTGSpecMonStatusNames = {"Include", "Exclude", "Default"};

const std::array<const char*, 3> CTGUseSpecMonitoringNames = {"Use", "Ignore", "Only"};

const std::array<const char*, 2> QVMakeUpPowerTypeNames = {"Slack", "Contingency"};

const std::array<const char*, 3> IGEconMeritOrderTypeNames = {"NO", "YES", "MERITCLOSE"};

const std::array<const char*, 30> TSObjectTypeNames = {"Simulation",
                                                       "Bus",
                                                       "Gen",
                                                       "Load",
                                                       "Switched Shunt",
                                                       "AC Line/Transformer",
                                                       "DC Line",
                                                       "Dynamic Load",
                                                       "Dynamic Gen",
                                                       "Injection Group",
                                                       "Area",
                                                       "Zone",
                                                       "Substation",
                                                       "Owner",
                                                       "Line Shunt",
                                                       "Island",
                                                       "Superarea",
                                                       "Transformer",
                                                       "Unknown",
                                                       "LimitSet",
                                                       "Interface",
                                                       "MTDC",
                                                       "MTDCBus",
                                                       "MTDCConverter",
                                                       "MTDCLine",
                                                       "VSCDCLine",
                                                       "MSLine",
                                                       "Injection Group Element",
                                                       "Outstation",
                                                       "DNP3 Point"};

const std::array<const char*, 39> TSActionTypeNames = {"None",
                                                       "Apply Solid Fault",
                                                       "Apply Fault with Impedance",
                                                       "Apply Fault with Admittance",
                                                       "Clear Fault",
                                                       "Open",
                                                       "Close",
                                                       "Ramp Value",
                                                       "Ramp Percent",
                                                       "Setpoint Value",
                                                       "Setpoint Percent",
                                                       "Opened for UnderVoltage",
                                                       "Change Value",
                                                       "Change Percent",
                                                       "Bypass",
                                                       "Not Bypass",
                                                       "Opened for Under Frequency",
                                                       "Opened for Over Frequency",
                                                       "Info",
                                                       "Warning Event",
                                                       "Solution Terminated",
                                                       "Delta Tap Ratio",
                                                       "Delta Phase Angle(Deg)",
                                                       "Step Up",
                                                       "Step Down",
                                                       "Limit Violation",
                                                       "Injection Group Generation",
                                                       "Injection Group Loads",
                                                       "Injection Group Switched Shunts",
                                                       "Open Individual Motor",
                                                       "Close Individual Motor",
                                                       "Change Value Individual Motor",
                                                       "Change Percent Individual Motor",
                                                       "Apply Fault to Get Voltage",
                                                       "Apply Fault to Scale Voltage by Factor",
                                                       "Reclose",
                                                       "Injection Group Generation and Load",
                                                       "Enable Automatic Control",
                                                       "Disable Automatic Control"};

const std::array<const char*, 3> TSRASEvaluationTypeNames = {"NO", "YES", "dx/dt"};

const std::array<const char*, 27> RASToTxValidTypeNames = {"None",
                                                           "Skip",
                                                           "Armed",
                                                           "Not Armed",
                                                           "Invalid Status",
                                                           "Invalid Action",
                                                           "No Elements",
                                                           "No Model Criteria",
                                                           "Initial Condition",
                                                           "Invalid Model Criteria",
                                                           "No Elements Evaluate TS",
                                                           "Full TS",
                                                           "Partial TS",
                                                           "Evaluate In Ref",
                                                           "Disable If True In Ref",
                                                           "Model Result Override",
                                                           "Not Specified Evaluate In TS",
                                                           "Invalid Field",
                                                           "Circular Reference",
                                                           "No Components Evaluate In TS",
                                                           "Some Components Evaluate In TS",
                                                           "Secondary Filter",
                                                           "Other Error",
                                                           "Filter Not Enabled",
                                                           "Pre Filter",
                                                           "Use Another Filter",
                                                           "Object Not Defined"};

namespace {

// Case file type short names: value, CaseFileTypeToText, keyword for saving,
// keyword for opening (null: not accepted).
struct CaseFileTypeName {
    uint8_t value;
    const char* text;
    const char* saveKeyword;
    const char* openKeyword;
};

constexpr CaseFileTypeName kCaseFileTypeNames[] = {
    {0, "VmB", "VmB", "VmB"},
    {1, "VmT", nullptr, nullptr},
    {2, "PTI", nullptr, "PTI"},
    {3, "PTI27", "PTI27", "PTI27"},
    {4, "PTI26", "PTI26", "PTI26"},
    {5, "PTI25", "PTI25", "PTI25"},
    {6, "PTI24", "PTI24", "PTI24"},
    {7, "PTI23", "PTI23", "PTI23"},
    {8, "GE", nullptr, "GE"},
    {9, "CF", "CF", "CF"},
    {10, "VmB5", "VmB5", nullptr},
    {11, "VmC", nullptr, nullptr},
    {12, "VmP", nullptr, nullptr},
    {13, "VmB6", "VmB6", nullptr},
    {14, "VmB7", "VmB7", nullptr},
    {15, "VmB8", "VmB8", nullptr},
    {17, "AUX", "AUX", "AUX"},
    {23, "VmB9", "VmB9", nullptr},
    {24, "PTI29", "PTI29", "PTI29"},
    {25, "VmB10", "VmB10", nullptr},
    {26, "PTI30", "PTI30", "PTI30"},
    {27, "VmB11", "VmB11", nullptr},
    {30, "GE15", "GE15", "GE15"},
    {31, "GE14", "GE14", "GE14"},
    {33, "VmB12", "VmB12", nullptr},
    {35, "IPF", "IPF", "IPF"},
    {38, "VmB13", "VmB13", nullptr},
    {40, "PTI31", "PTI31", "PTI31"},
    {41, "AUXSecond", "AUXSECOND", nullptr},
    {42, "AUXLabel", "AUXLABEL", nullptr},
    {44, "VmB14", "VmB14", nullptr},
    {46, "GE17", "GE17", "GE17"},
    {47, "ArevaHDB", nullptr, "AREVAHDB"},
    {48, "PTI32", "PTI32", "PTI32"},
    {49, "VmB15", "VmB15", nullptr},
    {53, "GE18", "GE18", "GE18"},
    {54, "VmB16", "VmB16", nullptr},
    {57, "ABBSpider", nullptr, "ABBSpider"},
    {58, "UCTE", "UCTE", "UCTE"},
    {59, "PTI33", "PTI33", "PTI33"},
    {60, "VmB17", "VmB17", nullptr},
    {63, "SiemensEMS", nullptr, "SIEMENSEMS"},
    {64, "AUXNetwork", "AUXNETWORK", nullptr},
    {65, "VmB18", "VmB18", nullptr},
    {68, "GE19", "GE19", "GE19"},
    {69, "OpenNetEMS", nullptr, "OPENNETEMS"},
    {70, "VmB19", "VmB19", nullptr},
    {73, "MATPOWER", "MATPOWER", "MATPOWER"},
    {74, "GE21", "GE21", "GE21"},
    {75, "PowerSimMF", "POWERSIMMF", "POWERSIMMF"},
    {76, "VmB20", "VmB20", nullptr},
    {79, "PTI34", "PTI34", "PTI34"},
    {80, "VmB21", "VmB21", nullptr},
};

struct XFConfigRow {
    const char* text;
    uint8_t fromSide;
    uint8_t toSide;
};

// By XFConfigType value.
constexpr XFConfigRow kXFConfigs[] = {
    {"Wye - Wye", 1, 1},
    {"Gwye - Wye", 2, 1},
    {"Wye - Gwye", 1, 2},
    {"Gwye - Gwye", 2, 2},
    {"Wye - Delta", 1, 3},
    {"Delta - Wye", 3, 1},
    {"Gwye - Delta", 2, 3},
    {"Delta - Gwye", 3, 2},
    {"Delta - Delta", 3, 3},
    {"Gwye - Gwye Shunt", 2, 5},
    {"Shunt Gwye - Gwye", 5, 2},
    {"Gwye - Wye Shunt", 2, 4},
    {"Shunt Wye - Gwye", 4, 2},
    {"Gwye - Delta Shunt", 2, 6},
    {"Shunt Delta - Gwye", 6, 2},
    {"Shunt Gwye - Gwye Shunt", 5, 5},
    {"Unknown", 0, 0},
};
constexpr uint8_t kXFConfigUnknown = 16;

constexpr const char* kSideNames[] = {"Unknown",   "Wye",        "GWye",       "Delta",
                                      "Shunt Wye", "Shunt GWye", "Shunt Delta"};

std::atomic<uint8_t> gProgramMode{0};
std::atomic<uint8_t> gProgramSubMode{0};
std::atomic<uint8_t> gSavedProgramSubMode{0};

bool textToCaseFileType(std::string_view text, TVmFileType& value, bool forOpen) {
    std::string_view t = textutil::trimmedView(text);
    if (t.size() > 1 && t.front() == '"' && t.back() == '"')
        t = textutil::trimmedView(t.substr(1, t.size() - 2));
    for (const auto& row : kCaseFileTypeNames) {
        const char* kw = forOpen ? row.openKeyword : row.saveKeyword;
        if (kw && textutil::sameText(t, kw)) {
            value = static_cast<TVmFileType>(row.value);
            return true;
        }
    }
    return false;
}

// First code point of UTF-8 text (0 for empty text).
uint32_t firstCodePoint(std::string_view s) {
    if (s.empty()) return 0;
    const unsigned char c = static_cast<unsigned char>(s[0]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    uint32_t cp = extra == 3   ? (c & 0x07u)
                  : extra == 2 ? (c & 0x0Fu)
                  : extra == 1 ? (c & 0x1Fu)
                               : c;
    for (int k = 1; k <= extra && static_cast<std::size_t>(k) < s.size(); ++k) {
        cp = (cp << 6) | (static_cast<unsigned char>(s[static_cast<std::size_t>(k)]) & 0x3Fu);
    }
    return cp;
}

std::string codePointToUtf8(uint32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return out;
}

}  // namespace

std::string CaseFileTypeToText(uint8_t value) {
    for (const auto& row : kCaseFileTypeNames) {
        if (row.value == value) return row.text;
    }
    return {};
}

bool TextToCaseFileType(std::string_view text, TVmFileType& value) {
    return textToCaseFileType(text, value, false);
}

bool TextToCaseFileTypeForOpen(std::string_view text, TVmFileType& value) {
    return textToCaseFileType(text, value, true);
}

int32_t AppTypeCount() {
    return static_cast<int32_t>(TVmAppType::vmaSA) + 1;
}

uint8_t GetProgramMode() {
    return gProgramMode.load();
}
bool SetProgramMode(uint8_t mode) {
    gProgramMode = mode;
    return true;
}
uint8_t GetProgramSubMode() {
    return gProgramSubMode.load();
}
bool SetProgramSubMode(uint8_t mode) {
    gProgramSubMode = mode;
    return true;
}
uint8_t SaveProgramSubMode() {
    gSavedProgramSubMode = gProgramSubMode.load();
    return gSavedProgramSubMode.load();
}
void RestoreProgramSubMode() {
    gProgramSubMode = gSavedProgramSubMode.load();
}

std::string XFConfigTypeToText(XFConfigType value) {
    const auto v = static_cast<uint8_t>(value);
    return v <= kXFConfigUnknown ? kXFConfigs[v].text : "";
}

XFConfigType SidesToXFConfigType(uint8_t fromSide, uint8_t toSide) {
    if (fromSide == 0 || toSide == 0) return XFConfigType::xfconfig_Unknown;
    for (uint8_t v = 0; v < kXFConfigUnknown; ++v) {
        if (kXFConfigs[v].fromSide == fromSide && kXFConfigs[v].toSide == toSide) {
            return static_cast<XFConfigType>(v);
        }
    }
    // A shunt grounded-wye from side with a delta to side has no
    // configuration of its own; stored files name it wye - delta.
    if (fromSide == 5 && toSide == 3) return XFConfigType::WyeDelta;
    return XFConfigType::xfconfig_Unknown;
}

void WindingConfigurationSideCodes(XFConfigType value, uint8_t& fromSide, uint8_t& toSide) {
    fromSide = 0;
    toSide = 0;
    const auto v = static_cast<uint8_t>(value);
    if (v >= kXFConfigUnknown) return;
    fromSide = kXFConfigs[v].fromSide;
    toSide = kXFConfigs[v].toSide;
}

std::string XFConfigSideToText(uint8_t side) {
    return side <= 6 ? kSideNames[side] : "";
}

uint8_t TextToXFConfigSide(std::string_view text) {
    for (uint8_t code = 1; code <= 6; ++code) {
        if (textutil::sameText(text, kSideNames[code])) return code;
    }
    return 0;
}

void XFConfigTypeToSideTexts(XFConfigType value, std::string& fromText, std::string& toText) {
    if (value == XFConfigType::xfconfig_Unknown) {
        fromText = "Unknown";
        toText = "Unknown";
        return;
    }
    const std::string text = XFConfigTypeToText(value);
    const std::size_t dash = text.find('-');
    if (dash == std::string::npos) {
        fromText = text;
        toText.clear();
        return;
    }
    fromText = textutil::trim(std::string_view(text).substr(0, dash));
    toText = textutil::trim(std::string_view(text).substr(dash + 1));
    const std::size_t shunt = textutil::upper(toText).find(" SHUNT");
    if (shunt != std::string::npos) {
        toText = "SHUNT " + textutil::trim(std::string_view(toText).substr(0, shunt));
    }
}

std::string DeviationKindToText(TTSMonitorValueMeaning kind) {
    switch (static_cast<uint8_t>(kind)) {
        case 1:
            return "Percent";
        case 2:
            return "Actual Deviation";
        case 3:
            return "Percent Deviation";
        case 4:
            return "Derivative";
        default:
            return "Actual";
    }
}

std::string DeviationKindPrefix(TTSMonitorValueMeaning kind) {
    switch (static_cast<uint8_t>(kind)) {
        case 1:
            return "% ";
        case 2:
            return "Dev ";
        case 3:
            return "%Dev ";
        case 4:
            return "d/dx ";
        default:
            return "";
    }
}

TTSMonitorValueMeaning TextToDeviationKind(std::string_view text,
                                           TTSMonitorValueMeaningSet allowed) {
    const std::string t = textutil::upperTrim(text);
    if (t.empty()) return TTSMonitorValueMeaning::tsmvmActual;
    uint8_t kind = 0;
    const bool dev = t.find("DEV") != std::string::npos;
    switch (t[0]) {
        case 'A':
            kind = dev ? 2 : 0;
            break;
        case 'D':
            kind = 4;
            break;
        case 'P':
            kind = dev ? 3 : 1;
            break;
        default:
            kind = 0;
    }
    const auto k = static_cast<TTSMonitorValueMeaning>(kind);
    return kind < 8 && allowed.Contains(k) ? k : TTSMonitorValueMeaning::tsmvmActual;
}

TTSMonitorValueMeaning NextDeviationKind(TTSMonitorValueMeaning current,
                                         TTSMonitorValueMeaningSet allowed, std::string& text) {
    uint8_t kind = static_cast<uint8_t>(current);
    // Stepping cycles through 0..4, so five steps visit every reachable kind;
    // a set that allows none of them would never end the search.
    bool found = false;
    for (int step = 0; step < 5 && !found; ++step) {
        kind = kind < 4 ? static_cast<uint8_t>(kind + 1) : 0;
        found = kind <= 7 && allowed.Contains(static_cast<TTSMonitorValueMeaning>(kind));
    }
    const TTSMonitorValueMeaning result =
        found ? static_cast<TTSMonitorValueMeaning>(kind) : current;
    text = DeviationKindToText(result);
    return result;
}

bool TextToIDType(std::string_view text, TIDType& value) {
    value = TIDType::idNum;
    const std::string t = textutil::upper(text);
    for (uint8_t i : {1, 4, 8}) {
        if (t == textutil::upper(IDTypeNames[i])) {
            value = static_cast<TIDType>(i);
            return true;
        }
    }
    return false;
}

TIDType NextIDType(TIDType value) {
    switch (value) {
        case TIDType::idNum:
            return TIDType::idNameKV;
        case TIDType::idNameKV:
            return TIDType::idLabel;
        case TIDType::idLabel:
            return TIDType::idNum;
        default:
            return value;
    }
}

std::string BranchFullStatusToText(TBranchFullStatusType status) {
    switch (static_cast<uint8_t>(status)) {
        case 1:
            return "Closed";
        case 2:
            return "Open To End";
        case 3:
            return "Open From End";
        default:
            return "Open";
    }
}

void ClearLimitArray(BranchLimitArray& limits) {
    limits.fill(0.0f);
}

std::string IndexToLetter(uint8_t index, uint8_t maximum) {
    if (index == 0 || index > maximum) return {};
    return codePointToUtf8(64u + index);
}

uint8_t LetterToIndex(std::string_view text, uint8_t defaultIndex, uint8_t maximum) {
    const std::string t = textutil::upperTrim(text);
    if (t.empty()) return defaultIndex;
    const uint32_t c = firstCodePoint(t);
    if (c > 64 && c - 64 <= maximum) return static_cast<uint8_t>(c - 64);
    return defaultIndex;
}

uint8_t NextLetterIndex(uint8_t index, uint8_t maximum) {
    return index < maximum ? static_cast<uint8_t>(index + 1) : 1;
}

}  // namespace kx
