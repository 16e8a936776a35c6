// The field protocol of the PV-curve options: the field-table rows, the
// text forms written and read, toggling, and the registration of the class
// under the PV application type.
#include <cmath>
#include <numbers>

#include "core/NumberFormat.hpp"
#include "core/TextConvert.hpp"
#include "objects/DisplayUnits.hpp"
#include "objects/LimitNames.hpp"
#include "objects/OptionsFieldTable.hpp"
#include "objects/OptionsPV.hpp"
#include "objects/Registry.hpp"
#include "core/TextUtil.hpp"

namespace kx {

namespace {

using P = TPVOptions;
using Rec = TPVFactorySettings;

TPVDefaults& d() {
    return PVDefaults();
}

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

void declareFields() {
    using TT = TSGFieldTypeType;
    const TT S = TT::SGFieldTypeString, I = TT::SGFieldTypeInteger, R = TT::SGFieldTypeSingle;
    struct Row {
        uint16_t field;
        const char* name;
        const char* caption;
        TT kind;
    };
    const Row rows[] = {
        {887, "PVCSource", "PV Source", S},
        {888, "PVCSink", "PV Sink", S},
        {3934, "RampingMethod", "Ramping Method", S},
        {183, "FGName", "Name", S},
        {3935, "UseInterface", "Use Interface", S},
        {3937, "MWSetpoint", "MW Setpoint", R},
        {3936, "Angle", "Angle", R},
        {2837, "PVCApplyReverseTransfer", "Apply Reverse Transfer", S},
        {834, "PVCMaxShift", "Maximum Shift", R},
        {890, "PVCEnforceAGC", "Enforce AGC", S},
        {891, "PVCEnforceGenMWLimits", "Enforce Gen ppp Limits", S},
        {843, "PVCEnforcePosLoad", "Enforce Positive Load", S},
        {898, "PVCUseConstantPF", "Use Constant PF?", S},
        {836, "PVCPowerFac", "Power Factor", R},
        {1701, "PVCUseZIPFactors", "PVC Use ZIP Factors", S},
        {1703, "PVCSellerPartFact", "PVC Seller part fact", R},
        {1704, "PVCBuyerPartFact", "PVC Buyer part fact", R},
        {1702, "PVCQPowerFactMult", "PVC Q power factor mult", R},
        {1373, "PVCUseGenMeritOrder", "Use Merit Order", S},
        {3051, "PVCConvTolerance", "PV Island-Based AGC Tolerance", R},
        {1077, "PVDoCOISplit", "Do COI Split", S},
        {1078, "PVCOIPercent", "COI %", R},
        {1080, "PVCOIPDCIMaxMW", "Max PDCI", R},
        {833, "PVCMinStep", "Minimum Step Size", R},
        {896, "PVCIniStep", "Initial Step", R},
        {835, "PVCReduceFactor", "Reduce Factor", R},
        {897, "PVCCapped", "Capped?", S},
        {886, "PVCNumLimitCases", "Number of Limiting Cases", I},
        {1075, "PVCRunBaseToCompletion", "Complete PV for Base", S},
        {884, "PVCSkipCtg", "Skip Contingencies", S},
        {4460, "RestoreSystemState", "Restore State", S},
        {842, "PVCPauseBetweenItr", "Pause Between Iterations", S},
        {837, "PVCSaveStateItr", "Save State Iterations", I},
        {844, "PVCCTGFileType", "Contingency File Type", S},
        {625, "CtgFileName", "Ctg File Name", S},
        {1839, "PVCInadequateVoltType", "Inadequate Voltage Type", S},
        {1840, "PVCInadequateVoltLimitSet", "Inadequate Voltage Limit Set", S},
        {845, "PVCInadequateVolt", "Inadequate Voltage", R},
        {901, "PVCFlagInadequate", "Flag Inadequate?", S},
        {3333, "PVCInterpolateInadequate", "Interpolate Inadequate Voltages", S},
        {848, "PVCStopWhenInadequate", "Stop When Inadequate", S},
        {2755, "PVCDoNotConsiderRadialBuses", "Do Not Consider Radial Buses", S},
        {849, "PVCFlagLowVolt", "Flag Low Voltages", S},
        {850, "PVCFlagHighVolt", "Flag High Voltages", S},
        {4843, "Flag", "Flag", S},
        {507, "qvMinVolt", "MinVolt", R},
        {508, "qvMaxVolt", "MaxVolt", R},
        {846, "PVCCollapseCushion", "Collapse Cushion", R},
        {847, "PVCLowVCushion", "Low Voltage Cushion", R},
        {1617, "PVTrackLimits", "PV Track Limits", S},
        {2844, "PVCIncludeATCExtraMonitor", "Include ATC Extra Monitors", S},
        {841, "PVCSaveToFile", "Save to File", S},
        {889, "PVCOutFile", "Output File", S},
        {2597, "PVCUseSingleHeaderFile", "Use Single Header File", S},
        {3056, "PVCTranspose", "Transpose PV Curve Output", S},
        {840, "PVCArchiveState", "Archive State", S},
        {1428, "PVCArchiveStateFormat", "Archive State Format", S},
        {838, "PVCStoreStatesWhere", "Where to Store States", S},
        {839, "PVCStateArchivePrefix", "State Archive Prefix", S},
        {852, "PVCAutoLaunchQV", "AutoLaunch QV", S},
        {892, "PVCQVCtgPolicy", "Process Ctgs in QV", S},
        {893, "PVCQVAccel", "Accelerate QV", S},
        {894, "PVCQVMaxVInc", "QV Accel: Max V Inc", R},
        {895, "PVCQVMaxVDec", "QV Accel: Max V Dec", R},
        {899, "PVCQVOptionsFile", "QV Options File", S},
        {2684, "PLColor", "Color", I},
        {1708, "SODashed", "Dashed", S},
        {2683, "PLThickness", "Thickness", I},
        {1301, "SymbolType", "Symbol Type", S},
        {2681, "PLVisible", "Plot Visible", S},
        {4350, "IDFormat", "ID Format", S},
    };
    for (const Row& r : rows)
        declareOptionField(r.field, r.name, r.caption, r.kind);
}

// A setter of a real option with a rule, in the form the field table takes.
using RealSetter = bool (*)(float, std::string&);
std::function<bool(double, std::string&)> realSetter(RealSetter set) {
    return [set](double v, std::string& msg) { return set(static_cast<float>(v), msg); };
}
std::function<bool(double, std::string&)> realStore(float Rec::*m) {
    return always([m](double v) { d().*m = static_cast<float>(v); });
}

std::function<bool(const std::string&, std::string&)> textStore(TOptionText Rec::*m) {
    return alwaysText([m](const std::string& v) { d().*m = v; });
}

// A real held in per unit and written in the display power unit.
TOptionEntry& powerReal(TOptionFieldTable& t, uint16_t field, int32_t loc, float Rec::*m,
                        std::function<bool(double, std::string&)> set) {
    return optReal(
        t, field, loc, [m] { return static_cast<double>(d().*m) * SystemMVABaseInDisplayUnits(); },
        [set](double shown, std::string& msg) {
            return set(shown / SystemMVABaseInDisplayUnits(), msg);
        });
}

// --- Fields of several locations or keyword forms -----------------------------

// Field 1373: the merit-order flags at location 0, the economic merit
// order of the source and the sink at 1 and 2.
void meritOrderFields(TOptionFieldTable& t) {
    TOptionEntry& e = t.add(1373, 0);
    e.get = [](int32_t, int32_t) -> std::string {
        const bool so = d().PVCUseGenMeritOrderSource, si = d().PVCUseGenMeritOrderSink;
        if (so && si) return "YES";
        if (so) return "SOURCE";
        if (si) return "SINK";
        return "NO ";
    };
    e.put = [](const std::string& text, std::string&) {
        const std::string u = upTrim(text);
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
    };
    e.toggled(
        [](std::vector<std::string>& ch) {
            ch = {"YES", "NO", "SOURCE", "SINK"};
        },
        [] {
            bool& so = d().PVCUseGenMeritOrderSource;
            bool& si = d().PVCUseGenMeritOrderSink;
            // YES, NO, SOURCE, SINK, YES.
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
        });
    static const std::vector<std::string> kEcon = {"NO", "YES", "MERITCLOSE"};
    for (int32_t loc : {1, 2}) {
        auto slot = [loc]() -> TIGEconMeritOrderType& {
            return loc == 1 ? d().PVCUseEconomicMeritOrderSource : d().PVCUseEconomicMeritOrderSink;
        };
        TOptionEntry& m = t.add(1373, loc);
        m.get = [slot](int32_t, int32_t) { return kEcon[static_cast<std::size_t>(slot())]; };
        m.put = [slot](const std::string& text, std::string&) {
            const int i = keywordIndex(text, kEcon);
            if (i >= 0) slot() = static_cast<TIGEconMeritOrderType>(i);
            return true;
        };
        m.toggled([](std::vector<std::string>& ch) { ch = kEcon; },
                  [slot] {
                      slot() =
                          static_cast<TIGEconMeritOrderType>((static_cast<int>(slot()) + 1) % 3);
                  });
    }
}

void keywordFields(TOptionFieldTable& t) {
    {
        TOptionEntry& e = t.add(3934, 0);
        e.get = [](int32_t, int32_t) {
            return std::string(rampingMethodText(d().PVCRampingMethod));
        };
        e.put = [](const std::string& text, std::string&) {
            const std::string u = upTrim(text).substr(0, 3);
            if (u == "INJ")
                d().PVCRampingMethod = TPVRampingMethod::pvrampIG;
            else if (u == "INT")
                d().PVCRampingMethod = TPVRampingMethod::pvrampInterface;
            return true;
        };
        e.toggled(
            [](std::vector<std::string>& ch) {
                ch = {"InjectionGroup", "Interface"};
            },
            [] {
                auto& m = d().PVCRampingMethod;
                m = m == TPVRampingMethod::pvrampIG ? TPVRampingMethod::pvrampInterface
                                                    : TPVRampingMethod::pvrampIG;
            });
    }
    {
        TOptionEntry& e = t.add(1701, 0);
        e.get = [](int32_t, int32_t) {
            return std::string(zipFactorTypeText(d().PVCUseZIPFactors));
        };
        e.put = [](const std::string& text, std::string&) {
            const std::string u = upTrim(text);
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
        };
        e.toggled(
            [](std::vector<std::string>& ch) {
                ch = {"Specify", "ConstPower", "ExistingRatios"};
            },
            [] {
                auto& z = d().PVCUseZIPFactors;
                z = static_cast<TPVCZIPFactorType>((static_cast<int>(z) + 1) % 3);
            });
    }
    {
        TOptionEntry& e = t.add(844, 0);
        e.get = [](int32_t, int32_t) -> std::string {
            switch (d().PVCCTGFileType) {
                case 1:
                    return "Vm";
                case 2:
                    return "PTI";
                default:
                    return "None";
            }
        };
        e.put = [](const std::string& text, std::string&) {
            const std::string u = upTrim(text).substr(0, 2);
            std::string msg;
            P::setCTGFileType(u == "VM" ? 1 : u == "PT" ? 2 : 0, msg);
            return true;
        };
        e.hidden();
    }
    {
        TOptionEntry& e = t.add(840, 0);
        e.get = [](int32_t, int32_t) { return P::getArchiveStateString(); };
        e.put = [](const std::string& text, std::string&) {
            d().PVCArchiveState = P::decodeSaveStateString(text);
            return true;
        };
        e.toggled(
            [](std::vector<std::string>& ch) {
                ch = {"Critical Base", "All", "None"};
            },
            [] { d().PVCArchiveState = static_cast<uint8_t>((d().PVCArchiveState + 1) % 3); });
    }
    {
        TOptionEntry& e = t.add(1428, 0);
        e.get = [](int32_t, int32_t) { return P::getArchiveStatesAsString(); };
        e.put = [](const std::string& text, std::string&) {
            d().PVCArchiveStatesAs = P::decodeSaveStatesAsString(text);
            return true;
        };
        e.toggled(
            [](std::vector<std::string>& ch) {
                ch = {"AUX", "VmB", "AUX_VmB"};
            },
            [] {
                d().PVCArchiveStatesAs = static_cast<uint8_t>((d().PVCArchiveStatesAs + 1) % 3);
            });
    }
    {
        TOptionEntry& e = t.add(892, 0);
        e.get = [](int32_t, int32_t) { return P::getQVCtgPolicyAsString(); };
        e.put = [](const std::string& text, std::string&) {
            return P::setQVCtgPolicyFromString(text);
        };
        e.toggled(
            [](std::vector<std::string>& ch) {
                ch = {"All CTGs", "Just Unsolved"};
            },
            [] {
                auto& p = d().PVCQVCtgPolicy;
                p = p == TPVCQVCtgPolicy::pvcqvAllCtg ? TPVCQVCtgPolicy::pvcqvUnsolvedCtg
                                                      : TPVCQVCtgPolicy::pvcqvAllCtg;
            });
    }
}

// Fields 1839 (type of the low and high thresholds), 1840 (their bus limit
// sets) and 4843 (what branch and interface violations do).
void voltageCheckFields(TOptionFieldTable& t) {
    static const std::vector<std::string> kTypes = {"Value", "Limit", "Set"};
    for (int32_t loc : {0, 1}) {
        const bool high = loc == 1;
        auto type = [high] {
            return high ? P::getInadequateVoltTypeHigh() : P::getInadequateVoltType();
        };
        auto setType = [high](uint8_t v) {
            std::string msg;
            if (high)
                P::setInadequateVoltTypeHigh(v, msg);
            else
                P::setInadequateVoltType(v, msg);
        };
        TOptionEntry& e = t.add(1839, loc);
        e.get = [type](int32_t, int32_t) {
            const uint8_t v = type();
            return kTypes[v == 1 || v == 2 ? v : 0];
        };
        e.put = [setType](const std::string& text, std::string&) {
            const std::string u = upTrim(text);
            if (u.empty()) return true;
            if (u[0] == 'L')
                setType(1);
            else if (u[0] == 'S')
                setType(2);
            else if (u[0] == 'V')
                setType(0);
            return true;
        };
        e.toggled(
            [](std::vector<std::string>& ch) {
                ch = {"Limit", "Set", "Value"};
            },
            [type, setType] { setType(static_cast<uint8_t>((type() + 1) % 3)); });

        auto set = [high] {
            return high ? P::getInadequateVoltLimitSetHigh() : P::getInadequateVoltLimitSet();
        };
        auto setSet = [high](uint8_t v) {
            std::string msg;
            if (high)
                P::setInadequateVoltLimitSetHigh(v, msg);
            else
                P::setInadequateVoltLimitSet(v, msg);
        };
        TOptionEntry& s = t.add(1840, loc);
        s.get = [set](int32_t, int32_t) {
            const int index = set() - 1;
            const TBusLimitNameList& names = BusLimitNames();
            if (index < 0 || index >= names.Count()) return std::string();
            return names.GetLimitColHeader(index);
        };
        s.put = [set, setSet](const std::string& text, std::string&) {
            setSet(LetterToIndex(text, set(), 15));
            return true;
        };
        s.toggled(
            [](std::vector<std::string>& ch) {
                ch = {"A", "B", "C", "D"};
            },
            [set, setSet] { setSet(static_cast<uint8_t>((set() & 3) + 1)); });

        auto flag = [high]() -> TPVViolationMonitoringType& {
            return high ? d().FlagInterfaceViolation : d().FlagBranchViolation;
        };
        static const std::vector<std::string> kFlags = {"Ignore", "Log", "Stop"};
        TOptionEntry& f = t.add(4843, loc);
        f.get = [flag](int32_t, int32_t) { return std::string(violationMonitoringText(flag())); };
        f.put = [flag](const std::string& text, std::string&) {
            const int i = keywordIndex(text, kFlags);
            if (i >= 0) flag() = static_cast<TPVViolationMonitoringType>(i);
            return true;
        };
        f.toggled([](std::vector<std::string>& ch) { ch = kFlags; },
                  [flag] {
                      flag() = static_cast<TPVViolationMonitoringType>(
                          (static_cast<int>(flag()) + 1) % 3);
                  });
    }
}

// The plot fields: each "Use" flag shares its field with the value, and the
// field reads "Default" (the colour "-1") while the flag is clear.
void plotFields(TOptionFieldTable& t) {
    // An empty text changes nothing; a text starting "DE" clears the flag;
    // any other text sets the flag and goes to `read`.
    auto styled = [](bool Rec::*flag, std::function<void(const std::string&)> read) {
        return [flag, read](const std::string& text, std::string&) {
            const std::string u = upTrim(text);
            if (u.empty()) return true;
            if (u.rfind("DE", 0) == 0) {
                d().*flag = false;
                return true;
            }
            d().*flag = true;
            read(text);
            return true;
        };
    };
    {
        TOptionEntry& e = t.add(2684, 0);
        e.get = [](int32_t, int32_t) {
            return d().UsePlotColor ? textutil::intToStr(d().PlotColor) : std::string("-1");
        };
        e.put = styled(&Rec::UsePlotColor, [](const std::string& text) {
            d().PlotColor = TextToInteger(text, d().PlotColor);
            if (d().PlotColor < 0) d().UsePlotColor = false;
        });
    }
    {
        TOptionEntry& e = t.add(2683, 0);
        e.get = [](int32_t, int32_t) {
            return d().UsePlotLineThickness ? textutil::intToStr(d().PlotLineThickness)
                                            : std::string("Default");
        };
        e.put = styled(&Rec::UsePlotLineThickness, [](const std::string& text) {
            d().PlotLineThickness = TextToInteger(text, d().PlotLineThickness);
            if (d().PlotLineThickness < 1) d().UsePlotLineThickness = false;
        });
    }
    {
        TOptionEntry& e = t.add(1708, 0);
        e.get = [](int32_t, int32_t) {
            return d().UsePlotLineStyle ? PlotLineStyleToString(d().PlotLineStyle)
                                        : std::string("Default");
        };
        e.put = styled(&Rec::UsePlotLineStyle, [](const std::string& text) {
            d().PlotLineStyle = StringToPlotLineStyle(text);
        });
        e.toggled(
            [](std::vector<std::string>& ch) {
                ch = {"Solid", "Dash", "Dot", "Dash Dot", "Dash Dot Dot", "Default"};
            },
            [] {
                // Default, Solid, Dash, Dot, Dash Dot, Dash Dot Dot, Default.
                if (!d().UsePlotLineStyle) {
                    d().UsePlotLineStyle = true;
                    d().PlotLineStyle = TPlotLineStyle::Solid;
                } else if (d().PlotLineStyle == TPlotLineStyle::DashDotDot) {
                    d().UsePlotLineStyle = false;
                } else {
                    d().PlotLineStyle = NextPlotLineStyle(d().PlotLineStyle);
                }
            });
    }
    {
        TOptionEntry& e = t.add(1301, 0);
        e.get = [](int32_t, int32_t) {
            return d().UsePlotPointStyle ? PlotPointStyleToString(d().PlotPointStyle)
                                         : std::string("Default");
        };
        e.put = styled(&Rec::UsePlotPointStyle, [](const std::string& text) {
            d().PlotPointStyle = StringToPlotPointStyle(text);
        });
        e.toggled(
            [](std::vector<std::string>& ch) {
                ch = {"Circle",    "Diamond",       "DownTriangle", "Hexagon",  "LeftTriangle",
                      "Rectangle", "RightTriangle", "SmallDot",     "Triangle", "Default"};
            },
            [] {
                // Default, Circle, ... in the order of the names, Triangle, Default.
                if (!d().UsePlotPointStyle) {
                    d().UsePlotPointStyle = true;
                    d().PlotPointStyle = TPlotPointStyle::Circle;
                } else if (d().PlotPointStyle == TPlotPointStyle::Triangle) {
                    d().UsePlotPointStyle = false;
                } else {
                    d().PlotPointStyle = NextPlotPointStyle(d().PlotPointStyle);
                }
            });
    }
    {
        TOptionEntry& e = t.add(4350, 0);
        e.get = [](int32_t, int32_t) {
            const auto i = static_cast<std::size_t>(d().PlotObjectID);
            return std::string(i < IDTypeNames.size() ? IDTypeNames[i] : "");
        };
        // Only the three formats of the plot are taken; anything else is
        // refused without a message.
        e.put = [](const std::string& text, std::string&) {
            TIDType v = TIDType::idNum;
            if (!TextToIDType(text, v)) return false;
            d().PlotObjectID = v;
            return true;
        };
        e.toggled(
            [](std::vector<std::string>& ch) {
                ch = {"Number", "Name_KV", "Label"};
            },
            [] { d().PlotObjectID = NextIDType(d().PlotObjectID); });
    }
}

}  // namespace

void registerPVOptions(Registry& r) {
    ClassInfo& c = P::Class();
    if (c.sealed()) return;
    r.addClass(c);
    c.hooks().objectName = [](const ClassInfo&) { return std::string("PVCurve_Options"); };
    declareFields();

    TOptionFieldTable t(c);
    t.captionTableTexts(true);
    auto boolean = [&](uint16_t f, int32_t loc, bool Rec::*m) -> TOptionEntry& {
        return optBool(
            t, f, loc, [m] { return d().*m; }, [m](bool v) { d().*m = v; });
    };
    auto real = [&](uint16_t f, int32_t loc, float Rec::*m,
                    std::function<bool(double, std::string&)> set) -> TOptionEntry& {
        return optReal(
            t, f, loc, [m] { return static_cast<double>(d().*m); }, std::move(set));
    };
    auto text = [&](uint16_t f, int32_t loc, TOptionText TPVDefaults::*m,
                    std::function<bool(const std::string&, std::string&)> set) -> TOptionEntry& {
        return optText(
            t, f, loc, [m] { return (d().*m).get(); }, std::move(set));
    };
    auto textStoreAll = [](TOptionText TPVDefaults::*m) {
        return alwaysText([m](const std::string& v) { d().*m = v; });
    };

    // The transfer.
    text(887, 0, &TPVDefaults::PVCSource, textStoreAll(&TPVDefaults::PVCSource));
    text(888, 0, &TPVDefaults::PVCSink, textStoreAll(&TPVDefaults::PVCSink));
    text(183, 0, &TPVDefaults::PVCInterfaceX, textStore(&Rec::PVCInterfaceX));
    text(183, 1, &TPVDefaults::PVCInterfaceY, textStore(&Rec::PVCInterfaceY));
    text(183, 2, &TPVDefaults::PVCInterfaceZ, textStore(&Rec::PVCInterfaceZ));
    boolean(3935, 0, &Rec::PVCUseInterfaceY);
    boolean(3935, 1, &Rec::PVCUseInterfaceZ);
    powerReal(t, 3937, 0, &Rec::PVCInterfaceZMWSetpoint, realStore(&Rec::PVCInterfaceZMWSetpoint));
    optReal(
        t, 3936, 0, [] { return static_cast<double>(d().PVCInterfaceAngle) * kDegreesPerRadian; },
        always([](double deg) {
            d().PVCInterfaceAngle = static_cast<float>(deg / kDegreesPerRadian);
        }));
    boolean(2837, 0, &Rec::PVCApplyReverseTransfer);
    powerReal(t, 834, 1, &Rec::PVCMaxReverseTransfer, realSetter(P::setMaxReverseTransfer));

    // Ramping of injections.
    boolean(890, 0, &Rec::PVCEnforceAGC);
    boolean(891, 0, &Rec::PVCEnforceGenLimits);
    boolean(843, 0, &Rec::PVCEnforcePosLoad);
    boolean(898, 0, &Rec::PVCUseConstantPF);
    // A value above 1 is a percentage.
    real(836, 0, &Rec::PVCPowerFac, [](double v, std::string& msg) {
        return P::setPowerFac(static_cast<float>(v > 1 ? v / 100.0 : v), msg);
    });
    float Rec::*const seller[] = {&Rec::PVCSellerpfs,  &Rec::PVCSellerpfi,  &Rec::PVCSellerpfz,
                                  &Rec::PVCSellerpfQs, &Rec::PVCSellerpfQi, &Rec::PVCSellerpfQz};
    float Rec::*const buyer[] = {&Rec::PVCBuyerpfs,  &Rec::PVCBuyerpfi,  &Rec::PVCBuyerpfz,
                                 &Rec::PVCBuyerpfQs, &Rec::PVCBuyerpfQi, &Rec::PVCBuyerpfQz};
    for (int32_t loc = 0; loc < 6; ++loc) {
        real(1703, loc, seller[loc], realStore(seller[loc]));
        real(1704, loc, buyer[loc], realStore(buyer[loc]));
    }
    real(1702, 0, &Rec::PVCpfQMult, realStore(&Rec::PVCpfQMult));
    meritOrderFields(t);
    real(3051, 0, &Rec::PVCIslandBasedAGCTolerance, realSetter(P::setIslandBasedAGCTolerance));
    boolean(1077, 0, &Rec::PVCDoCOISplit);
    real(1078, 0, &Rec::PVCCOIPercent, realStore(&Rec::PVCCOIPercent));
    real(1080, 0, &Rec::PVCCOIPDCIMaxMW, realStore(&Rec::PVCCOIPDCIMaxMW));

    // Step sizes and stopping.
    real(833, 0, &Rec::PVCMinStep, realSetter(P::setMinStep));
    real(896, 0, &Rec::PVCIniStep, realSetter(P::setIniStep));
    real(835, 0, &Rec::PVCReduceFactor, realSetter(P::setReduceFactor));
    real(834, 0, &Rec::PVCMaxShift, realSetter(P::setMaxShift));
    boolean(897, 0, &Rec::PVCStopWhenExceeds);
    optInt(
        t, 886, 0, -1, [] { return d().pvcNumLimitingCases; },
        alwaysInt([](int32_t v) { d().pvcNumLimitingCases = v; }));
    boolean(1075, 0, &Rec::PVCRunBaseCaseToCompletion);
    boolean(884, 0, &Rec::pvcSkipContingencies);
    boolean(4460, 0, &Rec::PVCRestoreInitialState);
    // Legacy fields: answered, never offered.
    boolean(842, 0, &Rec::PVCPauseBetweenItr).noToggle().hidden();
    optInt(
        t, 837, 0, -1, [] { return d().PVCSaveStateItr; }, P::setSaveStateItr)
        .hidden();
    text(625, 0, &TPVDefaults::PVCCtgFileName, P::setCtgFileName).hidden();

    // Inadequate voltages and violations.
    voltageCheckFields(t);
    real(845, 0, &Rec::PVCInadequateVolt, realSetter(P::setInadequateVolt));
    real(845, 1, &Rec::PVCInadequateVoltHigh, realSetter(P::setInadequateVoltHigh));
    boolean(901, 0, &Rec::PVCFlagInadequate);
    boolean(901, 1, &Rec::PVCFlagInadequateHigh);
    boolean(3333, 0, &Rec::PVCInterpolateInadequate);
    boolean(3333, 1, &Rec::PVCInterpolateInadequateHigh);
    boolean(848, 0, &Rec::PVCStopWhenInadequate);
    boolean(848, 1, &Rec::PVCStopNegativedVdQ);
    boolean(2755, 0, &Rec::PVCDoNotConsiderRadialBuses);
    boolean(849, 0, &Rec::PVCFlagLowVolt);
    boolean(849, 1, &Rec::PVCAlwaysReportLowVolt);
    boolean(850, 0, &Rec::PVCFlagHighVolt);
    real(507, 0, &Rec::PVCMinKV, realSetter(P::setMinKV)).hidden();
    real(508, 0, &Rec::PVCMaxKV, realSetter(P::setMaxKV)).hidden();
    real(846, 0, &Rec::PVCCollapseCushion, realSetter(P::setCollapseCushion)).hidden();
    real(847, 0, &Rec::PVCLowVCushion, realSetter(P::setLowVCushion)).hidden();

    // Limits to track: flags at the even locations, filter names at the odd.
    bool Rec::*const track[] = {&Rec::PVCTrackGenLims, &Rec::PVCTrackShuntLims,
                                &Rec::PVCTrackLTCLims, &Rec::PVCTrackLineLims,
                                &Rec::PVCTrackIntLims};
    TOptionText Rec::*const filter[] = {&Rec::PVCTrackGenLimsFilter, &Rec::PVCTrackShuntLimsFilter,
                                        &Rec::PVCTrackLTCLimsFilter, &Rec::PVCTrackLineLimsFilter,
                                        &Rec::PVCTrackIntLimsFilter};
    for (int32_t k = 0; k < 5; ++k) {
        boolean(1617, 2 * k, track[k]);
        optText(
            t, 1617, 2 * k + 1, [m = filter[k]] { return (d().*m).get(); }, textStore(filter[k]));
    }
    boolean(2844, 0, &Rec::PVCIncludeATCExtraMonitor);

    // Results and state archives.
    boolean(841, 0, &Rec::PVCSaveToFile);
    text(889, 0, &TPVDefaults::PVCOutFileName, P::setOutFileName).allowBlanks = true;
    boolean(2597, 0, &Rec::PVCUseSingleHeaderFile);
    boolean(3056, 0, &Rec::PVCTranspose);
    text(838, 0, &TPVDefaults::PVCStoreStatesWhere, P::setStoreStatesWhere).allowBlanks = true;
    text(839, 0, &TPVDefaults::PVCStateArchivePrefix, P::setStateArchivePrefix);

    // QV curves after the study.
    boolean(852, 0, &Rec::PVCAutoLaunchQV);
    boolean(893, 0, &Rec::PVCQVAccel);
    real(894, 0, &Rec::PVCQVMaxVInc, realStore(&Rec::PVCQVMaxVInc));
    real(895, 0, &Rec::PVCQVMaxVDec, realStore(&Rec::PVCQVMaxVDec));
    text(899, 0, &TPVDefaults::PVCQVOptionsFile, P::setQVOptionsFile);

    keywordFields(t);
    plotFields(t);
    boolean(2681, 0, &Rec::PlotVisible);
    t.install();
    // The plot colour is edited with a colour picker; "Default" is no colour.
    FieldDecl& colour = c.declareField(2684);
    colour.colorable = [](const TVmObject&, int32_t) { return true; };
    colour.colorableNone = [](const TVmObject&, int32_t) { return std::string("Default"); };

    P::initFieldsFromFactory();
    RegisterApplicationOptionsClass(makeOptionsClass<P>(&PVDefaults), TVmAppType::vmaPVC);
    c.seal();
}

}  // namespace kx
