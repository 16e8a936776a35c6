// The field protocol of the PV-curve options: one row per field and
// location, the text forms written and read, toggling, and the registration
// of the class under the PV application type.
#include <cmath>
#include <numbers>

#include "core/text/NumberFormat.hpp"
#include "core/text/TextConvert.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/options/DisplayUnits.hpp"
#include "objects/base/FieldTable.hpp"
#include "objects/model/LimitNames.hpp"
#include "objects/options/OptionsPV.hpp"
#include "objects/base/Registry.hpp"

namespace kx {

namespace {

using P = TPVOptions;
using D = TPVDefaults;
using Row = FieldRow<P>;
using Table = FieldTable<P>;
constexpr auto R = &PVDefaults;

TPVDefaults& d() {
    return PVDefaults();
}

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

// --- Accessors of the irregular rows ---------------------------------------

// A real held in per unit and written in the display power unit, stored
// as given or through its rule.
template <float TPVFactorySettings::*M>
std::optional<double> perUnitPower(const P&, int32_t) {
    return static_cast<double>(d().*M) * SystemMVABaseInDisplayUnits();
}
template <float TPVFactorySettings::*M>
bool storePower(P&, int32_t, double shown, std::string&) {
    d().*M = static_cast<float>(shown / SystemMVABaseInDisplayUnits());
    return true;
}
template <bool (*Set)(float, std::string&)>
bool setPower(P&, int32_t, double shown, std::string& msg) {
    return Set(static_cast<float>(shown / SystemMVABaseInDisplayUnits()), msg);
}

// The interface angle, held in radians and written in degrees.
std::optional<double> angleDegrees(const P&, int32_t) {
    return static_cast<double>(d().PVCInterfaceAngle) * kDegreesPerRadian;
}
bool setAngleDegrees(P&, int32_t, double deg, std::string&) {
    d().PVCInterfaceAngle = static_cast<float>(deg / kDegreesPerRadian);
    return true;
}

// A power factor above 1 is a percentage.
bool setPowerFactor(P&, int32_t, double v, std::string& msg) {
    return P::setPowerFac(static_cast<float>(v > 1 ? v / 100.0 : v), msg);
}

// 1373 location 0: the merit-order flags of the source and the sink.
std::string meritOrderText(const P&, const FieldTextArgs&) {
    const bool so = d().PVCUseGenMeritOrderSource, si = d().PVCUseGenMeritOrderSink;
    if (so && si) return "YES";
    if (so) return "SOURCE";
    if (si) return "SINK";
    return "NO ";
}
bool putMeritOrder(P&, int32_t, const std::string& text, std::string&) {
    const std::string u = textutil::upperTrim(text);
    auto set = [](bool so, bool si) {
        d().PVCUseGenMeritOrderSource = so;
        d().PVCUseGenMeritOrderSink = si;
    };
    if (u == "YES")
        set(true, true);
    else if (u == "NO")
        set(false, false);
    else if (u == "SOURCE")
        set(true, false);
    else if (u == "SINK")
        set(false, true);
    return true;
}
// YES, NO, SOURCE, SINK, YES.
void nextMeritOrder(P&, int32_t) {
    bool& so = d().PVCUseGenMeritOrderSource;
    bool& si = d().PVCUseGenMeritOrderSink;
    if (so && si) {
        so = si = false;
    } else if (!so && !si) {
        so = true;
    } else if (so) {
        so = false;
        si = true;
    } else {
        so = si = true;
    }
}

// 3934: by the first three letters, INJ or INT.
bool putRampingMethod(P&, int32_t, const std::string& text, std::string&) {
    const std::string u = textutil::upperTrim(text).substr(0, 3);
    if (u == "INJ")
        d().PVCRampingMethod = TPVRampingMethod::pvrampIG;
    else if (u == "INT")
        d().PVCRampingMethod = TPVRampingMethod::pvrampInterface;
    return true;
}

// 1701: S or Y specify, N or C constant power, E existing ratios.
bool putZIPFactors(P&, int32_t, const std::string& text, std::string&) {
    const std::string u = textutil::upperTrim(text);
    if (u.empty()) return true;
    auto& z = d().PVCUseZIPFactors;
    switch (u[0]) {
        case 'S':
        case 'Y':
            z = TPVCZIPFactorType::pvcZIPSpecify;
            break;
        case 'N':
        case 'C':
            z = TPVCZIPFactorType::pvcZIPConstantPower;
            break;
        case 'E':
            z = TPVCZIPFactorType::pvcZIPExistingRatios;
            break;
        default:
            break;
    }
    return true;
}

// 844: "VM..." the system's own format, "PT..." PTI, anything else none.
bool putCTGFileType(P&, int32_t, const std::string& text, std::string&) {
    const std::string u = textutil::upperTrim(text).substr(0, 2);
    std::string msg;
    P::setCTGFileType(u == "VM" ? 1 : u == "PT" ? 2 : 0, msg);
    return true;
}

bool putArchiveState(P&, int32_t, const std::string& text, std::string&) {
    d().PVCArchiveState = P::decodeSaveStateString(text);
    return true;
}
bool putArchiveStatesAs(P&, int32_t, const std::string& text, std::string&) {
    d().PVCArchiveStatesAs = P::decodeSaveStatesAsString(text);
    return true;
}
bool putQVCtgPolicy(P&, int32_t, const std::string& text, std::string&) {
    return P::setQVCtgPolicyFromString(text);
}

// 1839: the type of the low (location 0) and high (1) voltage threshold,
// by its first letter: L limit, S set, V value.
template <bool (*Set)(uint8_t, std::string&)>
bool putVoltType(P&, int32_t, const std::string& text, std::string&) {
    const std::string u = textutil::upperTrim(text);
    if (u.empty()) return true;
    std::string msg;
    if (u[0] == 'L')
        Set(1, msg);
    else if (u[0] == 'S')
        Set(2, msg);
    else if (u[0] == 'V')
        Set(0, msg);
    return true;
}

// 1840: the bus limit set of the low and high threshold, A to D.
template <uint8_t TPVFactorySettings::*M>
std::string limitSetText(const P&, const FieldTextArgs&) {
    const int index = d().*M - 1;
    const TBusLimitNameList& names = BusLimitNames();
    if (index < 0 || index >= names.Count()) return {};
    return names.GetLimitColHeader(index);
}
template <uint8_t TPVFactorySettings::*M, bool (*Set)(uint8_t, std::string&)>
bool putLimitSet(P&, int32_t, const std::string& text, std::string&) {
    std::string msg;
    Set(LetterToIndex(text, d().*M, 15), msg);
    return true;
}
template <uint8_t TPVFactorySettings::*M, bool (*Set)(uint8_t, std::string&)>
void nextLimitSet(P&, int32_t) {
    std::string msg;
    Set(static_cast<uint8_t>((d().*M & 3) + 1), msg);
}

// --- The plot fields ---------------------------------------------------------
// Each "Use" flag shares its field with the value, and the field reads
// "Default" (the colour "-1") while the flag is clear. An empty text
// changes nothing; a text starting "DE" clears the flag; any other text
// sets the flag and is read by `Read`.
template <bool TPVFactorySettings::*Flag, void (*Read)(const std::string&)>
bool putStyled(P&, int32_t, const std::string& text, std::string&) {
    const std::string u = textutil::upperTrim(text);
    if (u.empty()) return true;
    if (u.rfind("DE", 0) == 0) {
        d().*Flag = false;
        return true;
    }
    d().*Flag = true;
    Read(text);
    return true;
}
void readColour(const std::string& text) {
    d().PlotColor = TextToInteger(text, d().PlotColor);
    if (d().PlotColor < 0) d().UsePlotColor = false;
}
void readThickness(const std::string& text) {
    d().PlotLineThickness = TextToInteger(text, d().PlotLineThickness);
    if (d().PlotLineThickness < 1) d().UsePlotLineThickness = false;
}
void readLineStyle(const std::string& text) {
    d().PlotLineStyle = StringToPlotLineStyle(text);
}
void readPointStyle(const std::string& text) {
    d().PlotPointStyle = StringToPlotPointStyle(text);
}
// Default, Solid, Dash, Dot, Dash Dot, Dash Dot Dot, Default.
void nextLineStyle(P&, int32_t) {
    if (!d().UsePlotLineStyle) {
        d().UsePlotLineStyle = true;
        d().PlotLineStyle = TPlotLineStyle::Solid;
    } else if (d().PlotLineStyle == TPlotLineStyle::DashDotDot) {
        d().UsePlotLineStyle = false;
    } else {
        d().PlotLineStyle = NextPlotLineStyle(d().PlotLineStyle);
    }
}
// Default, Circle, ... in the order of the names, Triangle, Default.
void nextPointStyle(P&, int32_t) {
    if (!d().UsePlotPointStyle) {
        d().UsePlotPointStyle = true;
        d().PlotPointStyle = TPlotPointStyle::Circle;
    } else if (d().PlotPointStyle == TPlotPointStyle::Triangle) {
        d().UsePlotPointStyle = false;
    } else {
        d().PlotPointStyle = NextPlotPointStyle(d().PlotPointStyle);
    }
}
// Only the three formats of the plot are taken; anything else is refused
// without a message.
bool putObjectID(P&, int32_t, const std::string& text, std::string&) {
    TIDType v = TIDType::idNum;
    if (!TextToIDType(text, v)) return false;
    d().PlotObjectID = v;
    return true;
}

// --- Rows ----------------------------------------------------------------------

void transferRows(Table& t) {
    t.text<R, &D::PVCSource>(887, 0, "PVCSource").caption("PV Source");
    t.text<R, &D::PVCSink>(888, 0, "PVCSink").caption("PV Sink");
    t.keyword<R, &D::PVCRampingMethod>(3934, 0, "RampingMethod", {"InjectionGroup", "Interface"})
        .caption("Ramping Method")
        .put(putRampingMethod);
    t.text<R, &D::PVCInterfaceX>(183, 0, "FGName").caption("Name");
    t.text<R, &D::PVCInterfaceY>(183, 1, nullptr);
    t.text<R, &D::PVCInterfaceZ>(183, 2, nullptr);
    t.yesNo<R, &D::PVCUseInterfaceY>(3935, 0, "UseInterface").caption("Use Interface");
    t.yesNo<R, &D::PVCUseInterfaceZ>(3935, 1, nullptr);
    t.real(3937, 0, "MWSetpoint", perUnitPower<&D::PVCInterfaceZMWSetpoint>,
           storePower<&D::PVCInterfaceZMWSetpoint>)
        .caption("MW Setpoint");
    t.real(3936, 0, "Angle", angleDegrees, setAngleDegrees).caption("Angle");
    t.yesNo<R, &D::PVCApplyReverseTransfer>(2837, 0, "PVCApplyReverseTransfer")
        .caption("Apply Reverse Transfer");
    t.real(834, 1, nullptr, perUnitPower<&D::PVCMaxReverseTransfer>,
           setPower<&P::setMaxReverseTransfer>);
}

void rampingRows(Table& t) {
    t.yesNo<R, &D::PVCEnforceAGC>(890, 0, "PVCEnforceAGC").caption("Enforce AGC");
    t.yesNo<R, &D::PVCEnforceGenLimits>(891, 0, "PVCEnforceGenMWLimits")
        .caption("Enforce Gen ppp Limits");
    t.yesNo<R, &D::PVCEnforcePosLoad>(843, 0, "PVCEnforcePosLoad").caption("Enforce Positive Load");
    t.yesNo<R, &D::PVCUseConstantPF>(898, 0, "PVCUseConstantPF").caption("Use Constant PF?");
    t.real(836, 0, "PVCPowerFac", &fieldrow::getRecord<R, &D::PVCPowerFac, P>, setPowerFactor)
        .caption("Power Factor");
    t.keyword<R, &D::PVCUseZIPFactors>(1701, 0, "PVCUseZIPFactors",
                                       {"SPECIFY", "CONSTPOWER", "EXISTINGRATIOS"})
        .caption("PVC Use ZIP Factors")
        .put(putZIPFactors)
        .toggle(
            [](const P&, int32_t, std::vector<std::string>& ch) {
                ch = {"Specify", "ConstPower", "ExistingRatios"};
            },
            nullptr);
    t.real<R, &D::PVCSellerpfs>(1703, 0, "PVCSellerPartFact").caption("PVC Seller part fact");
    t.real<R, &D::PVCSellerpfi>(1703, 1, nullptr);
    t.real<R, &D::PVCSellerpfz>(1703, 2, nullptr);
    t.real<R, &D::PVCSellerpfQs>(1703, 3, nullptr);
    t.real<R, &D::PVCSellerpfQi>(1703, 4, nullptr);
    t.real<R, &D::PVCSellerpfQz>(1703, 5, nullptr);
    t.real<R, &D::PVCBuyerpfs>(1704, 0, "PVCBuyerPartFact").caption("PVC Buyer part fact");
    t.real<R, &D::PVCBuyerpfi>(1704, 1, nullptr);
    t.real<R, &D::PVCBuyerpfz>(1704, 2, nullptr);
    t.real<R, &D::PVCBuyerpfQs>(1704, 3, nullptr);
    t.real<R, &D::PVCBuyerpfQi>(1704, 4, nullptr);
    t.real<R, &D::PVCBuyerpfQz>(1704, 5, nullptr);
    t.real<R, &D::PVCpfQMult>(1702, 0, "PVCQPowerFactMult").caption("PVC Q power factor mult");
    t.custom(1373, 0, "PVCUseGenMeritOrder", FieldRowKind::Text)
        .caption("Use Merit Order")
        .format(meritOrderText)
        .put(putMeritOrder)
        .toggle(
            [](const P&, int32_t, std::vector<std::string>& ch) {
                ch = {"YES", "NO", "SOURCE", "SINK"};
            },
            nextMeritOrder);
    t.keyword<R, &D::PVCUseEconomicMeritOrderSource>(1373, 1, nullptr, {"NO", "YES", "MERITCLOSE"});
    t.keyword<R, &D::PVCUseEconomicMeritOrderSink>(1373, 2, nullptr, {"NO", "YES", "MERITCLOSE"});
    t.real<R, &D::PVCIslandBasedAGCTolerance, &P::setIslandBasedAGCTolerance>(3051, 0,
                                                                              "PVCConvTolerance")
        .caption("PV Island-Based AGC Tolerance");
    t.yesNo<R, &D::PVCDoCOISplit>(1077, 0, "PVDoCOISplit").caption("Do COI Split");
    t.real<R, &D::PVCCOIPercent>(1078, 0, "PVCOIPercent").caption("COI %");
    t.real<R, &D::PVCCOIPDCIMaxMW>(1080, 0, "PVCOIPDCIMaxMW").caption("Max PDCI");
}

void stepRows(Table& t) {
    t.real<R, &D::PVCMinStep, &P::setMinStep>(833, 0, "PVCMinStep").caption("Minimum Step Size");
    t.real<R, &D::PVCIniStep, &P::setIniStep>(896, 0, "PVCIniStep").caption("Initial Step");
    t.real<R, &D::PVCReduceFactor, &P::setReduceFactor>(835, 0, "PVCReduceFactor")
        .caption("Reduce Factor");
    t.real<R, &D::PVCMaxShift, &P::setMaxShift>(834, 0, "PVCMaxShift").caption("Maximum Shift");
    t.yesNo<R, &D::PVCStopWhenExceeds>(897, 0, "PVCCapped").caption("Capped?");
    t.integer<R, &D::pvcNumLimitingCases>(886, 0, "PVCNumLimitCases")
        .caption("Number of Limiting Cases");
    t.yesNo<R, &D::PVCRunBaseCaseToCompletion>(1075, 0, "PVCRunBaseToCompletion")
        .caption("Complete PV for Base");
    t.yesNo<R, &D::pvcSkipContingencies>(884, 0, "PVCSkipCtg").caption("Skip Contingencies");
    t.yesNo<R, &D::PVCRestoreInitialState>(4460, 0, "RestoreSystemState").caption("Restore State");
    // Legacy fields: answered, never offered.
    t.yesNo<R, &D::PVCPauseBetweenItr>(842, 0, "PVCPauseBetweenItr")
        .caption("Pause Between Iterations")
        .noToggle()
        .hidden();
    t.integer<R, &D::PVCSaveStateItr, &P::setSaveStateItr>(837, 0, "PVCSaveStateItr")
        .caption("Save State Iterations")
        .hidden();
    t.keyword(844, 0, "PVCCTGFileType", {"None", "Vm", "PTI"},
              &fieldrow::getRecord<R, &D::PVCCTGFileType, P>)
        .caption("Contingency File Type")
        .put(putCTGFileType)
        .hidden();
    t.text<R, &D::PVCCtgFileName, &P::setCtgFileName>(625, 0, "CtgFileName")
        .caption("Ctg File Name")
        .hidden();
}

void voltageRows(Table& t) {
    const auto typeChoices = [](const P&, int32_t, std::vector<std::string>& ch) {
        ch = {"Limit", "Set", "Value"};
    };
    t.keyword<R, &D::PVCInadequateVoltType, &P::setInadequateVoltType>(
         1839, 0, "PVCInadequateVoltType", {"Value", "Limit", "Set"})
        .caption("Inadequate Voltage Type")
        .put(putVoltType<&P::setInadequateVoltType>)
        .toggle(typeChoices, nullptr);
    t.keyword<R, &D::PVCInadequateVoltTypeHigh, &P::setInadequateVoltTypeHigh>(
         1839, 1, nullptr, {"Value", "Limit", "Set"})
        .put(putVoltType<&P::setInadequateVoltTypeHigh>)
        .toggle(typeChoices, nullptr);
    const auto setChoices = [](const P&, int32_t, std::vector<std::string>& ch) {
        ch = {"A", "B", "C", "D"};
    };
    constexpr auto kLow = &D::PVCInadequateVoltLimitSet;
    constexpr auto kHigh = &D::PVCInadequateVoltLimitSetHigh;
    t.custom(1840, 0, "PVCInadequateVoltLimitSet", FieldRowKind::Text)
        .caption("Inadequate Voltage Limit Set")
        .format(limitSetText<kLow>)
        .put(putLimitSet<kLow, &P::setInadequateVoltLimitSet>)
        .toggle(setChoices, nextLimitSet<kLow, &P::setInadequateVoltLimitSet>);
    t.custom(1840, 1, nullptr, FieldRowKind::Text)
        .format(limitSetText<kHigh>)
        .put(putLimitSet<kHigh, &P::setInadequateVoltLimitSetHigh>)
        .toggle(setChoices, nextLimitSet<kHigh, &P::setInadequateVoltLimitSetHigh>);
    t.keyword<R, &D::FlagBranchViolation>(4843, 0, "Flag", {"Ignore", "Log", "Stop"})
        .caption("Flag");
    t.keyword<R, &D::FlagInterfaceViolation>(4843, 1, nullptr, {"Ignore", "Log", "Stop"});
    t.real<R, &D::PVCInadequateVolt, &P::setInadequateVolt>(845, 0, "PVCInadequateVolt")
        .caption("Inadequate Voltage");
    t.real<R, &D::PVCInadequateVoltHigh, &P::setInadequateVoltHigh>(845, 1, nullptr);
    t.yesNo<R, &D::PVCFlagInadequate>(901, 0, "PVCFlagInadequate").caption("Flag Inadequate?");
    t.yesNo<R, &D::PVCFlagInadequateHigh>(901, 1, nullptr);
    t.yesNo<R, &D::PVCInterpolateInadequate>(3333, 0, "PVCInterpolateInadequate")
        .caption("Interpolate Inadequate Voltages");
    t.yesNo<R, &D::PVCInterpolateInadequateHigh>(3333, 1, nullptr);
    t.yesNo<R, &D::PVCStopWhenInadequate>(848, 0, "PVCStopWhenInadequate")
        .caption("Stop When Inadequate");
    t.yesNo<R, &D::PVCStopNegativedVdQ>(848, 1, nullptr);
    t.yesNo<R, &D::PVCDoNotConsiderRadialBuses>(2755, 0, "PVCDoNotConsiderRadialBuses")
        .caption("Do Not Consider Radial Buses");
    t.yesNo<R, &D::PVCFlagLowVolt>(849, 0, "PVCFlagLowVolt").caption("Flag Low Voltages");
    t.yesNo<R, &D::PVCAlwaysReportLowVolt>(849, 1, nullptr);
    t.yesNo<R, &D::PVCFlagHighVolt>(850, 0, "PVCFlagHighVolt").caption("Flag High Voltages");
    t.real<R, &D::PVCMinKV, &P::setMinKV>(507, 0, "qvMinVolt").caption("MinVolt").hidden();
    t.real<R, &D::PVCMaxKV, &P::setMaxKV>(508, 0, "qvMaxVolt").caption("MaxVolt").hidden();
    t.real<R, &D::PVCCollapseCushion, &P::setCollapseCushion>(846, 0, "PVCCollapseCushion")
        .caption("Collapse Cushion")
        .hidden();
    t.real<R, &D::PVCLowVCushion, &P::setLowVCushion>(847, 0, "PVCLowVCushion")
        .caption("Low Voltage Cushion")
        .hidden();
}

// Limits to track at field 1617: flags at the even locations, filter names
// at the odd.
void trackRows(Table& t) {
    t.yesNo<R, &D::PVCTrackGenLims>(1617, 0, "PVTrackLimits").caption("PV Track Limits");
    t.text<R, &D::PVCTrackGenLimsFilter>(1617, 1, nullptr);
    t.yesNo<R, &D::PVCTrackShuntLims>(1617, 2, nullptr);
    t.text<R, &D::PVCTrackShuntLimsFilter>(1617, 3, nullptr);
    t.yesNo<R, &D::PVCTrackLTCLims>(1617, 4, nullptr);
    t.text<R, &D::PVCTrackLTCLimsFilter>(1617, 5, nullptr);
    t.yesNo<R, &D::PVCTrackLineLims>(1617, 6, nullptr);
    t.text<R, &D::PVCTrackLineLimsFilter>(1617, 7, nullptr);
    t.yesNo<R, &D::PVCTrackIntLims>(1617, 8, nullptr);
    t.text<R, &D::PVCTrackIntLimsFilter>(1617, 9, nullptr);
    t.yesNo<R, &D::PVCIncludeATCExtraMonitor>(2844, 0, "PVCIncludeATCExtraMonitor")
        .caption("Include ATC Extra Monitors");
}

void resultRows(Table& t) {
    t.yesNo<R, &D::PVCSaveToFile>(841, 0, "PVCSaveToFile").caption("Save to File");
    t.text<R, &D::PVCOutFileName, &P::setOutFileName>(889, 0, "PVCOutFile")
        .caption("Output File")
        .blanks();
    t.yesNo<R, &D::PVCUseSingleHeaderFile>(2597, 0, "PVCUseSingleHeaderFile")
        .caption("Use Single Header File");
    t.yesNo<R, &D::PVCTranspose>(3056, 0, "PVCTranspose").caption("Transpose PV Curve Output");
    t.keyword<R, &D::PVCArchiveState>(840, 0, "PVCArchiveState", {"None", "Critical Base", "All"})
        .caption("Archive State")
        .put(putArchiveState)
        .toggle(
            [](const P&, int32_t, std::vector<std::string>& ch) {
                ch = {"Critical Base", "All", "None"};
            },
            nullptr);
    t.keyword<R, &D::PVCArchiveStatesAs>(1428, 0, "PVCArchiveStateFormat",
                                         {"AUX", "VmB", "AUX_VmB"})
        .caption("Archive State Format")
        .put(putArchiveStatesAs);
    t.text<R, &D::PVCStoreStatesWhere, &P::setStoreStatesWhere>(838, 0, "PVCStoreStatesWhere")
        .caption("Where to Store States")
        .blanks();
    t.text<R, &D::PVCStateArchivePrefix, &P::setStateArchivePrefix>(839, 0, "PVCStateArchivePrefix")
        .caption("State Archive Prefix");
}

void qvRows(Table& t) {
    t.yesNo<R, &D::PVCAutoLaunchQV>(852, 0, "PVCAutoLaunchQV").caption("AutoLaunch QV");
    t.keyword<R, &D::PVCQVCtgPolicy>(892, 0, "PVCQVCtgPolicy", {"All Ctgs", "Just Unsolved"})
        .caption("Process Ctgs in QV")
        .put(putQVCtgPolicy)
        .toggle(
            [](const P&, int32_t, std::vector<std::string>& ch) {
                ch = {"All CTGs", "Just Unsolved"};
            },
            nullptr);
    t.yesNo<R, &D::PVCQVAccel>(893, 0, "PVCQVAccel").caption("Accelerate QV");
    t.real<R, &D::PVCQVMaxVInc>(894, 0, "PVCQVMaxVInc").caption("QV Accel: Max V Inc");
    t.real<R, &D::PVCQVMaxVDec>(895, 0, "PVCQVMaxVDec").caption("QV Accel: Max V Dec");
    t.text<R, &D::PVCQVOptionsFile, &P::setQVOptionsFile>(899, 0, "PVCQVOptionsFile")
        .caption("QV Options File");
}

void plotRows(Table& t) {
    using TT = TSGFieldTypeType;
    // The plot colour is edited with a colour picker; "Default" is no colour.
    Row& colour =
        t.custom(2684, 0, "PLColor", FieldRowKind::Text)
            .type(TT::SGFieldTypeInteger)
            .caption("Color")
            .format([](const P&, const FieldTextArgs&) {
                return d().UsePlotColor ? textutil::intToStr(d().PlotColor) : std::string("-1");
            })
            .put(putStyled<&D::UsePlotColor, readColour>);
    colour.irregular().colorable = [](const TVmObject&, int32_t) { return true; };
    colour.irregular().colorableNone = [](const TVmObject&, int32_t) {
        return std::string("Default");
    };
    t.custom(2683, 0, "PLThickness", FieldRowKind::Text)
        .type(TT::SGFieldTypeInteger)
        .caption("Thickness")
        .format([](const P&, const FieldTextArgs&) {
            return d().UsePlotLineThickness ? textutil::intToStr(d().PlotLineThickness)
                                            : std::string("Default");
        })
        .put(putStyled<&D::UsePlotLineThickness, readThickness>);
    t.custom(1708, 0, "SODashed", FieldRowKind::Text)
        .caption("Dashed")
        .format([](const P&, const FieldTextArgs&) {
            return d().UsePlotLineStyle ? PlotLineStyleToString(d().PlotLineStyle)
                                        : std::string("Default");
        })
        .put(putStyled<&D::UsePlotLineStyle, readLineStyle>)
        .toggle(
            [](const P&, int32_t, std::vector<std::string>& ch) {
                ch = {"Solid", "Dash", "Dot", "Dash Dot", "Dash Dot Dot", "Default"};
            },
            nextLineStyle);
    t.custom(1301, 0, "SymbolType", FieldRowKind::Text)
        .caption("Symbol Type")
        .format([](const P&, const FieldTextArgs&) {
            return d().UsePlotPointStyle ? PlotPointStyleToString(d().PlotPointStyle)
                                         : std::string("Default");
        })
        .put(putStyled<&D::UsePlotPointStyle, readPointStyle>)
        .toggle(
            [](const P&, int32_t, std::vector<std::string>& ch) {
                ch = {"Circle",    "Diamond",       "DownTriangle", "Hexagon",  "LeftTriangle",
                      "Rectangle", "RightTriangle", "SmallDot",     "Triangle", "Default"};
            },
            nextPointStyle);
    t.yesNo<R, &D::PlotVisible>(2681, 0, "PLVisible").caption("Plot Visible");
    t.custom(4350, 0, "IDFormat", FieldRowKind::Text)
        .caption("ID Format")
        .format([](const P&, const FieldTextArgs&) {
            const auto i = static_cast<std::size_t>(d().PlotObjectID);
            return std::string(i < IDTypeNames.size() ? IDTypeNames[i] : "");
        })
        .put(putObjectID)
        .toggle(
            [](const P&, int32_t, std::vector<std::string>& ch) {
                ch = {"Number", "Name_KV", "Label"};
            },
            [](P&, int32_t) { d().PlotObjectID = NextIDType(d().PlotObjectID); });
}

}  // namespace

void registerPVOptions(Registry& r) {
    ClassInfo& c = P::Class();
    if (c.sealed()) return;
    r.addClass(c);
    c.hooks().objectName = [](const ClassInfo&) { return std::string("PVCurve_Options"); };
    Table t(c);
    t.optionClass();
    t.captionTableTexts(true);
    transferRows(t);
    rampingRows(t);
    stepRows(t);
    voltageRows(t);
    trackRows(t);
    resultRows(t);
    qvRows(t);
    plotRows(t);
    t.install();
    P::initFieldsFromFactory();
    RegisterApplicationOptionsClass(makeOptionsClass<P>(&PVDefaults), TVmAppType::vmaPVC);
    c.seal();
}

}  // namespace kx
