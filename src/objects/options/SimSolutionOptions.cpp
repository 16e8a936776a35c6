#include "objects/options/SimSolutionOptions.hpp"

#include <cmath>
#include <initializer_list>
#include <optional>

#include "core/text/NumberFormat.hpp"
#include "core/text/TextConvert.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/options/DisplayUnits.hpp"
#include "objects/base/FieldListText.hpp"
#include "objects/base/FieldTable.hpp"
#include "objects/base/ObjectSwitches.hpp"
#include "objects/base/RegisterObjectBase.hpp"
#include "objects/base/Registry.hpp"
#include "objects/base/VariableNames.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TSimSolutionOptions, TApplicationOptions)

namespace {

TSimSolutionDefaults& d() {
    return SimSolutionDefaults();
}
const TSimSolutionDefaults& f() {
    return SimSolutionFactory();
}

double& zbrThreshold() {
    static double v = 0.0002;
    return v;
}

// Stores `v` in the member when `ok`; else refuses with `text`. Setters
// given `clear` also empty the message when they store.
template <class T, class V>
bool storeIf(bool ok, T TSimSolutionDefaults::*m, V v, std::string& e, const std::string& text,
             bool clear = false) {
    if (!ok) {
        e = text;
        return false;
    }
    d().*m = static_cast<T>(v);
    if (clear) e.clear();
    return true;
}

// A byte option takes the low byte of the value, at most `highest`.
bool storeByte(uint8_t TSimSolutionDefaults::*m, int32_t v, uint8_t highest, std::string& e,
               const char* text, bool clear) {
    auto b = static_cast<uint8_t>(v & 0xFF);
    return storeIf(b <= highest, m, b, e, text, clear);
}

}  // namespace

void SetJumperThreshold(double value) {
    zbrThreshold() = value < 0.00005 ? 0.00005 : value;
}

bool IsJumperImpedance(double r, double x) {
    double limit = zbrThreshold() * 1.0001;
    return std::fabs(r) <= limit && std::fabs(x) <= limit;
}

int32_t TSimSolutionOptions::getSolutionMethod() {
    return d().DCPFMode ? 4 : d().SolutionMethod;
}

bool TSimSolutionOptions::getDCVarCorrLimit() {
    d().DCVarCorrLimit = false;
    return false;
}

double TSimSolutionOptions::getZBRThreshold() {
    return zbrThreshold();
}

TIDType TSimSolutionOptions::GetMessLogIDType() {
    const bool kv = d().MessLogIncludeNominalVoltages;
    switch (d().MessLogBusIdentifiers) {
        case 0:
            return kv ? TIDType::idNumKV : TIDType::idNum;
        case 1:
            return kv ? TIDType::idNameKV : TIDType::idName;
        case 2:
            return kv ? TIDType::idNameNumKV : TIDType::idNameNum;
        default:
            return TIDType::idNameNum;
    }
}

using Opt = TSimSolutionDefaults;

// The checked setters: the condition a value must meet and the refusal
// text. The byte options take the low byte of the value, at most the
// highest value given; some setters also empty the message when they store.
bool TSimSolutionOptions::setMaxIterations(int16_t v, std::string& e) {
    return storeIf(v >= 1, &Opt::MaxIterations, v, e,
                   "Maximum number of iterations must be greater than 0");
}
bool TSimSolutionOptions::setMaxControlLoopIterations(int16_t v, std::string& e) {
    return storeIf(v >= 1, &Opt::MaxControlLoopIterations, v, e,
                   "Maximum number of voltage control loop iterations must be greater than 0");
}
bool TSimSolutionOptions::setSolutionMethod(int32_t v, std::string& e) {
    return storeIf(v >= 0 && v <= 5, &Opt::SolutionMethod, v, e,
                   std::to_string(v) + " not a valid Solution Method setting");
}
bool TSimSolutionOptions::setDCPFModelType(int32_t v, std::string& e) {
    return storeIf(v == 0 || v == 1, &Opt::DCPFModelType, v, e,
                   "DCPFModelType must be zero 0 or 1");
}
bool TSimSolutionOptions::setConvergenceTol(double v, std::string& e) {
    return storeIf(v > 0, &Opt::ConvergenceTol, v, e,
                   "Convergence tolerance must be greater than 0");
}
bool TSimSolutionOptions::setPerUnitBase(float v, std::string& e) {
    return storeIf(v > 0, &Opt::PerUnitBase, v, e, "Per Unit Base must be greater than 0");
}
bool TSimSolutionOptions::setMinVoltSLoad(float v, std::string& e) {
    return storeIf(v >= 0, &Opt::MinVoltSLoad, v, e,
                   "Minimum Per Unit Voltage for Constant Power Loads must be >= 0");
}
bool TSimSolutionOptions::setMinVoltILoad(float v, std::string& e) {
    return storeIf(v >= 0, &Opt::MinVoltILoad, v, e,
                   "Minimum Per Unit Voltage for Constant Current Loads must be >= 0");
}
bool TSimSolutionOptions::setMessLogBusIdentifiers(int32_t v, std::string& e) {
    return storeIf(v >= 0 && v <= 2, &Opt::MessLogBusIdentifiers, v, e,
                   "The bus identifier must be set to 0 (number), 1 (name), or 2 (both)", true);
}
bool TSimSolutionOptions::setRemoteRegVarAllocationType(int32_t v, std::string& e) {
    return storeByte(&Opt::RemoteRegVarAllocationType, v, 2, e,
                     "Remote regulation allocation type must be 0, 1 or 2", true);
}
bool TSimSolutionOptions::setTransformerSteppingMethodology(int32_t v, std::string& e) {
    return storeByte(&Opt::TransformerSteppingMethodology, v, 1, e,
                     "Transformer Stepping Methodology must be be 0 or 1", true);
}
bool TSimSolutionOptions::setMinLTCSense(float v, std::string& e) {
    return storeIf(v > 0, &Opt::MinLTCSense, v, e,
                   "Minimum LTC Sensitivity must be greater than 0");
}
bool TSimSolutionOptions::setIslandBasedAGC(int32_t v, std::string& e) {
    return storeByte(&Opt::IslandBasedAGC, v, 3, e, "IslandBasedAGC value must be between 0 and 3",
                     true);
}
bool TSimSolutionOptions::setIslandBasedAGCLoadUsePowerFactor(float v, std::string& e) {
    return storeIf(v >= 0.0f && v <= 1.0f, &Opt::IslandBasedAGCLoadUsePowerFactor, v, e,
                   "Power Factor value must be between 0.0 and 1.0", true);
}
bool TSimSolutionOptions::setIslandBasedAGCPFQMultiplier(float v, std::string& e) {
    return storeIf(v >= 0.0f && v <= 1.0f, &Opt::IslandBasedAGCPFQMultiplier, v, e,
                   "Power factor Mvar multiplier value must be between 0.0 and 1.0", true);
}
bool TSimSolutionOptions::SetContingentInterfaceInclusion(int32_t v, std::string& e) {
    return storeByte(&Opt::ContingentInterfaceInclusion, v, 2, e,
                     "ContingentInterfaceInclusion must be between 0 and 2", false);
}

bool TSimSolutionOptions::setIslandBasedAGCTolerance(float v, std::string& e) {
    // While island-based AGC is off, a value that is not positive keeps the
    // present tolerance (or 0.05 when that is negative).
    if (d().IslandBasedAGC == 0 && v <= 0) {
        v = d().IslandBasedAGCTolerance;
        if (v < 0) v = 0.05f;
    }
    return storeIf(v > 0, &Opt::IslandBasedAGCTolerance, v, e,
                   "IslandBasedAGC tolerance must be greater than 0", true);
}

bool TSimSolutionOptions::setZBRThreshold(double v, std::string& e) {
    if (!(v > 0)) {
        e = "The jumper threshold must be greater than 0";
        return false;
    }
    SetJumperThreshold(v);
    return true;
}

bool TSimSolutionOptions::setDCVarCorrLimit(bool) {
    d().DCVarCorrLimit = false;
    return true;
}

bool TSimSolutionOptions::setLossSenseFunc(int32_t v) {
    d().LossSenseFunc = static_cast<int16_t>(v & 0xFF);
    return true;
}

void TSimSolutionOptions::ChangePUValuesForNewSBase(double oldBase, double newBase) {
    if (!(oldBase > 0) || !(newBase > 0)) return;
    d().IslandBasedAGCTolerance =
        static_cast<float>(d().IslandBasedAGCTolerance * oldBase / newBase);
    d().ConvergenceTol = d().ConvergenceTol * oldBase / newBase;
    SetJumperThreshold(zbrThreshold() * newBase / oldBase);
}

// A case open sets these members back to their factory values: every
// option stored with a case. The D-FACTS control switch is not among them:
// it keeps its start value (off) until it is written.
void TSimSolutionOptions::resetCaseSpecificOptions() {
    copyMembers<&Opt::InitFlatStart, &Opt::AllowMultIslands, &Opt::DisableOptMultiplier,
                &Opt::DoOneIteration, &Opt::MaxIterations, &Opt::MaxControlLoopIterations,
                &Opt::LossSenseFunc, &Opt::UseUserDefinedLossSensitivitiesInDCOPFandED,
                &Opt::SolutionMethod, &Opt::EvalSolutionIsland, &Opt::DCPFMode,
                &Opt::DCVarCorrLimit, &Opt::DCIgnoreXFImpedanceCorrection,
                &Opt::DCIgnorePhaseShifterCosineTerm, &Opt::DCPFModelType, &Opt::ConvergenceTol,
                &Opt::PerUnitBase, &Opt::MinVoltSLoad, &Opt::MinVoltILoad,
                &Opt::SuppressLPVariableMessages, &Opt::MessLogBusIdentifiers,
                &Opt::MessLogIncludeNominalVoltages, &Opt::MessLogShowContainerObjectCreate,
                &Opt::DisableGenMVRCheck, &Opt::EnableSSControl, &Opt::EnableSVCControl,
                &Opt::SSContPFInnerLoop, &Opt::EnableLTCControl, &Opt::EnableLTCTapBalance,
                &Opt::EnablePSControl, &Opt::ModelPSDiscrete, &Opt::EnforceGenLimits,
                &Opt::DCControlEnabled, &Opt::FactsControlEnabled, &Opt::PreventOscillations,
                &Opt::RemoteRegVarAllocationType, &Opt::CheckGenMVRBackOffImmediately,
                &Opt::CheckGenMVRImmediately, &Opt::MinLTCSense,
                &Opt::TransformerSteppingMethodology, &Opt::EnableAreaInt,
                &Opt::IncludePenaltyFactors, &Opt::EnforceConvex, &Opt::IslandBasedAGC,
                &Opt::IslandBasedAGCTolerance, &Opt::IslandBasedAGCInjectionGroupName,
                &Opt::IslandBasedAGCLoadUseConstantPF, &Opt::IslandBasedAGCLoadUsePowerFactor,
                &Opt::IslandBasedAGCPFQMultiplier, &Opt::IslandBasedAGCEnforceAGC,
                &Opt::IslandBasedAGCEnforceGenMWLimits, &Opt::IslandBasedAGCEnforcePosLoad,
                &Opt::ContingentInterfaceInclusion, &Opt::DisableAngleRotation,
                &Opt::DisableAngleSmoothing, &Opt::UseConsolidation,
                &Opt::CloseCBToEnergizeSShunts,
                &Opt::DisableTransformerTapControlIfSensWrongSign>(d(), f());
}

// Every option back to its factory value: the case members and these.
void TSimSolutionOptions::initFieldsFromFactory() {
    resetCaseSpecificOptions();
    copyMembers<&Opt::SuppressAGCMessages, &Opt::SuppressGenMVARMessages, &Opt::SuppressLTCMessages,
                &Opt::SuppressPhaseShifterMessages, &Opt::SuppressSwitchedShuntMessages,
                &Opt::ColorAGCMessages, &Opt::ColorGenMVARMessages, &Opt::ColorLTCMessages,
                &Opt::ColorPhaseShifterMessages, &Opt::ColorSwitchedShuntMessages,
                &Opt::ColorLPVariableMessages, &Opt::DisableRestoreSolution,
                &Opt::DisableRestoreState>(d(), f());
}

// ---------------------------------------------------------------------
// Fields

namespace {

using O = TSimSolutionOptions;
using Table = FieldTable<O>;
constexpr auto V = &SimSolutionDefaults;

// The MVA form of a per-unit tolerance.
template <auto M>
std::optional<double> inMVA(const O&, int32_t) {
    return static_cast<double>(d().*M) * static_cast<double>(SystemMVABase());
}
template <auto Set>
bool fromMVA(O& o, int32_t loc, double v, std::string& e) {
    return fieldrow::setThrough<Set>(o, loc, v / static_cast<double>(SystemMVABase()), e);
}

// A word option is written by the first letters of the trimmed, upper-cased
// text: `parse` gives the value, -1 (or a blank text) leaves it as it is.
bool putWord(const std::string& text, std::string& e, int (*parse)(const std::string& u),
             bool (*set)(int32_t, std::string&)) {
    std::string u = textutil::upperTrim(text);
    if (u.empty()) return true;
    int v = parse(u);
    return v < 0 || set(v, e);
}

std::string wordOf(int32_t v, std::initializer_list<const char*> words) {
    return v >= 0 && v < static_cast<int32_t>(words.size()) ? words.begin()[v] : "";
}

void yesNoChoices(const TVmObject&, int32_t, std::vector<std::string>& ch) {
    TVmObject::ToggleChoicesYESNO(ch);
}

void declareSwitches(Table& t) {
    t.text(
        289, 0, "MWAGCIGName",
        [](const O&, int32_t) { return d().IslandBasedAGCInjectionGroupName; },
        [](O&, int32_t, const std::string& text, std::string&) {
            d().IslandBasedAGCInjectionGroupName = textutil::trim(text);
            return true;
        });
    t.yesNo<V, &Opt::InitFlatStart>(591, 0, "FlatStartInit");
    t.yesNo<V, &Opt::EnableAreaInt>(592, 0, "ChkMWAGC");
    t.yesNo<V, &Opt::EnableSSControl>(593, 0, "ChkShunts");
    t.yesNo<V, &Opt::EnableSVCControl>(593, 1, "ChkSVCs");
    t.yesNo<V, &Opt::EnableLTCControl>(594, 0, "ChkTaps");
    t.yesNo<V, &Opt::EnablePSControl>(595, 0, "ChkPhaseShifters");
    t.yesNo<V, &Opt::EnforceGenLimits>(596, 0, "EnforceGenMWLimits");
    t.yesNo<V, &Opt::DisableRestoreSolution>(597, 0, "DisableRestoreSolution");
    t.yesNo<V, &Opt::DisableRestoreState>(598, 0, "DisableRestoreState");
    t.integer<V, &Opt::MaxIterations, &O::setMaxIterations>(599, 0, "MaxItr");
    t.integer<V, &Opt::MaxControlLoopIterations, &O::setMaxControlLoopIterations>(599, 1,
                                                                                  "MaxItrVoltLoop");
    t.real<V, &Opt::ConvergenceTol, &O::setConvergenceTol>(600, 0, "PUConvergenceTol");
    t.real<V, &Opt::IslandBasedAGCTolerance, &O::setIslandBasedAGCTolerance>(600, 1,
                                                                             "AGCTolerance");
    t.real(600, 2, "MVAConvergenceTol", inMVA<&Opt::ConvergenceTol>,
           fromMVA<&O::setConvergenceTol>);
    t.real(600, 3, "AGCToleranceMVA", inMVA<&Opt::IslandBasedAGCTolerance>,
           fromMVA<&O::setIslandBasedAGCTolerance>);
    // Checked at once: the value 9999.9, else the factory value.
    t.yesNo(
        601, 0, "ChkVarImmediately",
        [](const O&, int32_t) -> std::optional<double> {
            return d().CheckGenMVRImmediately >= 9999;
        },
        [](O&, int32_t, double v, std::string&) {
            d().CheckGenMVRImmediately = v != 0 ? 9999.9f : f().CheckGenMVRImmediately;
            return true;
        });
    t.yesNo<V, &Opt::CheckGenMVRBackOffImmediately>(601, 1, "ChkVarBackoffImmediately");
    t.real<V, &Opt::PerUnitBase, &O::setPerUnitBase>(608, 0, "MVABase");
    t.yesNo<V, &Opt::AllowMultIslands>(729, 0, "DynAssignSlack");
    t.yesNo<V, &Opt::DisableOptMultiplier>(730, 0, "DisableOptMult");
    t.yesNo<V, &Opt::DoOneIteration>(732, 0, "DoOneIteration");
}

// The loss-sensitivity function by its digit or first letters (None else).
int parseLossSense(const std::string& u) {
    switch (u[0]) {
        case '1':
        case 'I':
            return 1;
        case '2':
        case 'A':
            return 2;
        case '3':
            return 3;
        case '4':
            return 4;
        case '5':
        case 'U':
            return 5;
        case 'S':
            if (u.size() == 1) return 3;
            return u[1] == 'E' ? 4 : (u[1] == 'U' ? 3 : 0);
        default:
            return 0;
    }
}

void declareLossAndMethod(Table& t) {
    t.custom(733, 0, "LossSenseFunc", FieldRowKind::Keyword)
        .format([](const O&, const FieldTextArgs&) {
            return wordOf(d().LossSenseFunc, {"None", "Island", "Area", "Superarea/Area",
                                              "Selected Areas", "User-Specified"});
        })
        .put([](O&, int32_t, const std::string& text, std::string& e) {
            return putWord(text, e, parseLossSense,
                           [](int32_t v, std::string&) { return O::setLossSenseFunc(v); });
        })
        .toggle(
            [](const O&, int32_t, std::vector<std::string>& ch) {
                ch = {"Island",         "Area",           "Superarea/Area",
                      "Selected Areas", "User-Specified", "None"};
            },
            [](O&, int32_t) { O::setLossSenseFunc((d().LossSenseFunc + 1) % 6); });
    t.yesNo<V, &Opt::UseUserDefinedLossSensitivitiesInDCOPFandED>(733, 1, "DCLossComp");
    t.custom(734, 0, nullptr, FieldRowKind::Text)
        .format([](const O&, const FieldTextArgs&) {
            return wordOf(O::getSolutionMethod(),
                          {"RectNR", "PolarNR", "GuassSeidel", "FastDecoupled", "DCPF"});
        })
        .hidden();
}

void declareControls(Table& t) {
    t.yesNo<V, &Opt::DisableGenMVRCheck>(735, 0, "DisableGenMVRCheck");
    t.yesNo<V, &Opt::ModelPSDiscrete>(736, 0, "ModelPSDiscrete");
    t.yesNo<V, &Opt::PreventOscillations>(737, 0, "PreventOscillations");
    t.real<V, &Opt::MinLTCSense, &O::setMinLTCSense>(738, 0, "MinLTCSense");
    t.yesNo<V, &Opt::IncludePenaltyFactors>(739, 0, "EconDispPenaltyFactors");
    t.yesNo<V, &Opt::EnforceConvex>(740, 0, "EconDispEnforceConvex");
    t.real<V, &Opt::IslandBasedAGCLoadUsePowerFactor, &O::setIslandBasedAGCLoadUsePowerFactor>(
        836, 0, "MWAGCIGPowerFact");
    t.yesNo<V, &Opt::IslandBasedAGCEnforcePosLoad>(843, 0, "MWAGCIGPositiveLoad");
    t.yesNo<V, &Opt::IslandBasedAGCEnforceAGC>(890, 0, "MWAGCIGOnlyAGCAble");
    t.yesNo<V, &Opt::IslandBasedAGCEnforceGenMWLimits>(891, 0, "MWAGCIGEnforceGenMWLimits");
    t.yesNo<V, &Opt::IslandBasedAGCLoadUseConstantPF>(898, 0, "MWAGCIGUseContantPF");
    t.custom(981, 0, "MWAGCAreaIsland", FieldRowKind::Keyword)
        .format([](const O&, const FieldTextArgs&) {
            std::string w = wordOf(d().IslandBasedAGC, {"", "Gen Part Factors", "Area Part Factors",
                                                        "Injection Group Part Factors"});
            return w.empty() ? std::string("Use Area/SuperArea ACE") : w;
        })
        .put([](O&, int32_t, const std::string& text, std::string& e) {
            return putWord(
                text, e,
                [](const std::string& u) {
                    switch (u[0]) {
                        case 'A':
                            return 2;
                        case 'G':
                            return 1;
                        case 'I':
                            return 3;
                        case 'U':
                            return 0;
                        default:
                            return -1;
                    }
                },
                O::setIslandBasedAGC);
        })
        .toggle(
            [](const O&, int32_t, std::vector<std::string>& ch) {
                ch = {"Gen Part Factors", "Area Part Factors", "Injection Group Part Factors",
                      "Use Area/SuperArea ACE"};
            },
            [](O&, int32_t) {
                std::string e;
                O::setIslandBasedAGC(d().IslandBasedAGC <= 2 ? d().IslandBasedAGC + 1 : 0, e);
            });
}

void declareMessageLog(Table& t) {
    t.yesNo<V, &Opt::SuppressAGCMessages>(1006, 0, "LogMWSuppress");
    t.yesNo<V, &Opt::SuppressGenMVARMessages>(1006, 1, "LogMvarSuppress");
    t.yesNo<V, &Opt::SuppressLTCMessages>(1006, 2, "LogLTCSuppress");
    t.yesNo<V, &Opt::SuppressPhaseShifterMessages>(1006, 3, "LogPhaseSuppress");
    t.yesNo<V, &Opt::SuppressSwitchedShuntMessages>(1006, 4, "LogShuntSuppress");
    t.yesNo<V, &Opt::SuppressLPVariableMessages>(1006, 5, "LogOPFLPSuppress");
    t.custom(1121, 0, "CTGInterfaceEnforcement", FieldRowKind::Keyword)
        .format([](const O&, const FieldTextArgs&) {
            uint8_t v = d().ContingentInterfaceInclusion;
            return std::string(v == 0 ? "Never" : v == 1 ? "PowerFlow" : "CTG");
        })
        .put([](O&, int32_t, const std::string& text, std::string& e) {
            return putWord(
                text, e,
                [](const std::string& u) {
                    return u[0] == '1' || u[0] == 'P' ? 1 : u[0] == '2' || u[0] == 'C' ? 2 : 0;
                },
                O::SetContingentInterfaceInclusion);
        })
        .toggle(
            [](const O&, int32_t, std::vector<std::string>& ch) {
                ch = {"Never", "PowerFlow", "CTG"};
            },
            [](O&, int32_t) {
                std::string e;
                O::SetContingentInterfaceInclusion((d().ContingentInterfaceInclusion + 1) % 3, e);
            });
    t.custom(1127, 0, nullptr, FieldRowKind::Text)
        .format([](const O&, const FieldTextArgs&) {
            return wordOf(O::getSolutionMethod(),
                          {"Rectangular Newton-Raphson", "Polar Newton-Raphson", "Gauss-Seidel",
                           "Fast Decoupled Power Flow", "DC Power Flow"});
        })
        .hidden();
    t.custom(1241, 0, "LogID", FieldRowKind::Keyword)
        .format([](const O&, const FieldTextArgs&) {
            return wordOf(d().MessLogBusIdentifiers, {"Numbers", "Names", "Both"});
        })
        .put([](O&, int32_t, const std::string& text, std::string& e) {
            return putWord(
                text, e,
                [](const std::string& u) {
                    if (u[0] == 'B') return 2;
                    if (u[0] == 'N' && u.size() > 1 && u[1] == 'A') return 1;
                    if (u[0] == 'N' && u.size() > 1 && u[1] == 'U') return 0;
                    return -1;
                },
                O::setMessLogBusIdentifiers);
        })
        .toggle(
            [](const O&, int32_t, std::vector<std::string>& ch) {
                ch = {"Names", "Both", "Numbers"};
            },
            [](O&, int32_t) {
                std::string e;
                int32_t x = d().MessLogBusIdentifiers;
                O::setMessLogBusIdentifiers(x >= 0 && x <= 1 ? x + 1 : 0, e);
            });
    t.yesNo<V, &Opt::MessLogIncludeNominalVoltages>(1242, 0, "LogNomkV");
}

void declareLimits(Table& t) {
    t.yesNo<V, &Opt::EnableLTCTapBalance>(1268, 0, "LTCTapBalance");
    t.yesNo<V, &Opt::SSContPFInnerLoop>(1315, 0, "ShuntInner");
    t.real<V, &Opt::MinVoltSLoad, &O::setMinVoltSLoad>(1337, 0, "MinVoltSLoad");
    t.integer<V, &Opt::ColorAGCMessages>(1356, 0, "LogMWColor");
    t.integer<V, &Opt::ColorGenMVARMessages>(1356, 1, "LogMvarColor");
    t.integer<V, &Opt::ColorLTCMessages>(1356, 2, "LogLTCColor");
    t.integer<V, &Opt::ColorPhaseShifterMessages>(1356, 3, "LogPhaseColor");
    t.integer<V, &Opt::ColorSwitchedShuntMessages>(1356, 4, "LogShuntColor");
    t.integer<V, &Opt::ColorLPVariableMessages>(1356, 5, "LogOPFLPColor");
    // Always NO, whatever is written; a toggle changes nothing.
    t.yesNo(
         1431, 0, "DCMvarComp",
         [](const O&, int32_t) -> std::optional<double> { return O::getDCVarCorrLimit(); },
         [](O&, int32_t, double v, std::string&) { return O::setDCVarCorrLimit(v != 0); })
        .toggle(nullptr, [](O&, int32_t) {})
        .hidden();
    t.yesNo<V, &Opt::DCIgnoreXFImpedanceCorrection>(1450, 0, "DCXFCorrIgnore");
    t.custom(1451, 0, "DCModelType", FieldRowKind::Keyword)
        .format([](const O&, const FieldTextArgs&) {
            return std::string(d().DCPFModelType != 0 ? "XIgnore" : "RIgnore");
        })
        .put([](O&, int32_t, const std::string& text, std::string& e) {
            return putWord(
                text, e,
                [](const std::string& u) {
                    return u[0] == '1' || u[0] == 'X' ? 1 : 0;
                },
                O::setDCPFModelType);
        })
        .toggle(
            [](const O&, int32_t, std::vector<std::string>& ch) {
                ch = {"RIgnore", "XIgnore"};
            },
            [](O&, int32_t) {
                std::string e;
                O::setDCPFModelType((d().DCPFModelType + 1) % 2, e);
            });
    t.yesNo<V, &Opt::DCPFMode>(1547, 0, "DCApprox");
    t.yesNo<V, &Opt::DisableAngleRotation>(1667, 0, "DisableAngleRotation");
    t.real<V, &Opt::IslandBasedAGCPFQMultiplier, &O::setIslandBasedAGCPFQMultiplier>(
        1702, 0, "MWAGCIGQMult");
    t.real<V, &Opt::MinVoltILoad, &O::setMinVoltILoad>(1765, 0, "MinVoltILoad");
}

void declareRegulation(Table& t) {
    t.custom(1788, 0, "MvarSharingAllocation", FieldRowKind::Keyword)
        .format([](const O&, const FieldTextArgs&) {
            uint8_t v = d().RemoteRegVarAllocationType;
            return std::string(v == 1 ? "MinMaxRange" : v == 2 ? "SumRegPerc" : "RegPerc");
        })
        .put([](O&, int32_t, const std::string& text, std::string& e) {
            return putWord(
                text, e,
                [](const std::string& u) {
                    return u[0] == 'M' ? 1 : u[0] == 'R' ? 0 : u[0] == 'S' ? 2 : -1;
                },
                O::setRemoteRegVarAllocationType);
        })
        .toggle(
            [](const O&, int32_t, std::vector<std::string>& ch) {
                ch = {"MinMaxRange", "SumRegPerc", "RegPerc"};
            },
            [](O&, int32_t) {
                std::string e;
                uint8_t x = d().RemoteRegVarAllocationType;
                O::setRemoteRegVarAllocationType(x <= 1 ? x + 1 : 0, e);
            });
    t.custom(2116, 0, "TransformerStepping", FieldRowKind::Keyword)
        .format([](const O&, const FieldTextArgs&) {
            return std::string(d().TransformerSteppingMethodology != 0 ? "Self" : "Coordinated");
        })
        .put([](O&, int32_t, const std::string& text, std::string& e) {
            return putWord(
                text, e,
                [](const std::string& u) { return u[0] == 'C'   ? 0
                                                  : u[0] == 'S' ? 1
                                                                : -1; },
                O::setTransformerSteppingMethodology);
        })
        .toggle(
            [](const O&, int32_t, std::vector<std::string>& ch) {
                ch = {"Self", "Coordinated"};
            },
            [](O&, int32_t) {
                std::string e;
                O::setTransformerSteppingMethodology(
                    d().TransformerSteppingMethodology != 0 ? 0 : 1, e);
            });
    t.yesNo<V, &Opt::DCIgnorePhaseShifterCosineTerm>(2178, 0, "DCPhaseIgnore");
    t.yesNo<V, &Opt::UseConsolidation>(2667, 0, "ConsolidationUse");
    t.yesNo<V, &Opt::CloseCBToEnergizeSShunts>(3442, 0, "CloseCBToEnergizeShunts");
    t.yesNo<V, &Opt::DisableAngleSmoothing>(3612, 0, "DisableAngleSmoothing");
    t.yesNo<V, &Opt::DisableTransformerTapControlIfSensWrongSign>(3616, 0, "DisableXFTapWrongSign");
    // A refused threshold is ignored without a message.
    t.real(
         4378, 0, "ZBRThreshold",
         [](const O&, int32_t) -> std::optional<double> { return O::getZBRThreshold(); },
         [](O&, int32_t, double v, std::string&) {
             std::string ignored;
             O::setZBRThreshold(v, ignored);
             return true;
         })
        .format([](const O&, const FieldTextArgs&) {
            return FormatRealSignificant(O::getZBRThreshold(), 7);
        });
    t.yesNo<V, &Opt::EnableRegDFACTSControl>(4464, 0, "ChkDFACTS");
    t.yesNo<V, &Opt::EvalSolutionIsland>(4623, 0, "EvalSolutionIsland");
    t.yesNo<V, &Opt::MessLogShowContainerObjectCreate>(4702, 0, nullptr);
}

// Single-location fields answer every location; the loss-sensitivity
// field answers its higher locations with its second row. The other
// locations of the multi-location fields read empty, take any write
// without effect and are entered at run level; those of the switch pairs
// toggle YES/NO without effect.
void declareOtherLocations(Table& t) {
    t.singleRowsAnswerEveryLocation(true);
    t.answerLocations(733, [](int32_t loc) { return loc > 0 ? 1 : loc; });
    for (uint16_t field : {593, 599, 600, 601, 733, 1006, 1356}) {
        t.acceptOtherLocations(field);
        FieldDecl& other = t.otherLocations(field);
        other.enterLevel = [](const TVmObject&, int32_t) { return kLevelRun; };
        if (field == 593 || field == 601 || field == 733) {
            other.toggleAllow = [](const TVmObject&, int32_t) { return true; };
            other.toggleChoices = yesNoChoices;
        }
    }
}

// The solution options' record and the jumper threshold beside it, copied
// whole when option lines are tried on the class.
TApplicationOptionsClass solutionOptionsClass() {
    struct Saved {
        TSimSolutionDefaults record;
        double zbr;
    };
    TApplicationOptionsClass c = makeOptionsClass<O>();
    c.saveValues = []() -> std::shared_ptr<const void> {
        return std::make_shared<const Saved>(Saved{d(), O::getZBRThreshold()});
    };
    c.restoreValues = [](const void* p) {
        if (!p) return;
        const auto* saved = static_cast<const Saved*>(p);
        d() = saved->record;
        SetJumperThreshold(saved->zbr);
    };
    return c;
}

}  // namespace

void TSimSolutionOptions::GetSystemStateSolutionOptions(TSGFieldList& fields,
                                                        std::vector<std::string>& texts) {
    fields.Clear();
    texts.clear();
    static const int kState[29][2] = {
        {591, 0},  {729, 0},  {730, 0},  {599, 0},  {599, 1},  {600, 0},  {735, 0},  {601, 0},
        {601, 1},  {593, 0},  {593, 1},  {1315, 0}, {594, 0},  {1268, 0}, {595, 0},  {4464, 0},
        {738, 0},  {736, 0},  {596, 0},  {737, 0},  {1337, 0}, {1765, 0}, {1667, 0}, {1788, 0},
        {2116, 0}, {2667, 0}, {3442, 0}, {3612, 0}, {3616, 0}};
    TSimSolutionOptions probe;
    for (const auto& e : kState) {
        fields.addfield(e[0], e[1]);
        texts.push_back(probe.SGGetField(static_cast<uint16_t>(e[0]), e[1], 20, 12));
    }
}

void TSimSolutionOptions::SetSolutionOptions(const TSGFieldList& fields,
                                             const std::vector<std::string>& texts) {
    PutDataMessagesOff quiet;
    for (int i = 0; i < fields.Count() && i < static_cast<int>(texts.size()); ++i)
        PutData(static_cast<uint16_t>(fields.item(i)->TheField), fields.item(i)->busloc, texts[i]);
}

void TSimSolutionOptions::ValidSolutionOptionFieldsForSecondaryApplications(TSGFieldList& fields) {
    static const int kValid[22][2] = {
        {729, 0}, {730, 0}, {599, 0}, {599, 1},  {600, 0},  {600, 2},  {735, 0}, {601, 0},
        {601, 1}, {593, 0}, {593, 1}, {1315, 0}, {594, 0},  {1268, 0}, {595, 0}, {4464, 0},
        {738, 0}, {736, 0}, {596, 0}, {737, 0},  {1337, 0}, {1765, 0}};
    for (const auto& e : kValid)
        fields.addfield(e[0], e[1]);
}

void TSimSolutionOptions::RemoveInvalidSolutionOptionFieldsForSecondaryApplications(
    std::string& fieldsText, std::string& valuesText) {
    if (textutil::trim(fieldsText).empty()) return;
    auto names = ReadFieldListString(textutil::trim(fieldsText), ' ');
    auto values = ReadFieldListString(textutil::trim(valuesText), ' ');
    TSGFieldList valid;
    ValidSolutionOptionFieldsForSecondaryApplications(valid);
    std::vector<std::string> keptNames, keptValues;
    // A field named twice, under the same or another of its variable names,
    // keeps its first pair only: one field never carries two overrides.
    std::vector<std::pair<uint16_t, int32_t>> seen;
    for (std::size_t i = 0; names && i < names->size(); ++i) {
        const std::string& n = (*names)[i];
        uint16_t field = 0;
        int32_t loc = 0;
        if (!FindFieldForClassByVariableName(&TSimSolutionOptions::Class(), n, field, loc))
            continue;
        if (valid.findfield(field, loc) < 0) continue;
        const std::pair<uint16_t, int32_t> key{field, loc};
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
        seen.push_back(key);
        keptNames.push_back(n);
        keptValues.push_back(values && i < values->size() ? (*values)[i] : std::string());
    }
    fieldsText = textutil::joinStrings(keptNames, " ");
    valuesText = textutil::joinStrings(keptValues, " ");
}

void registerSolutionOptions(Registry& r) {
    ClassInfo& c = TSimSolutionOptions::Class();
    if (c.sealed()) return;
    r.addClass(TApplicationOptions::Class());
    r.addClass(c);
    c.setFactory([] { return std::make_unique<TSimSolutionOptions>(); });
    c.hooks().objectName = [](const ClassInfo&) { return std::string("Sim_Solution_Options"); };
    Table t(c);
    t.globalRows(false);
    t.answerNumbers(false);
    t.captionTableTexts(true);
    t.showRefusalsWhileMessagesOn(true);
    declareSwitches(t);
    declareLossAndMethod(t);
    declareControls(t);
    declareMessageLog(t);
    declareLimits(t);
    declareRegulation(t);
    declareOtherLocations(t);
    t.install();
    markColorableFields(c, {1356});  // the message-log colours of the solution steps
    RegisterApplicationOptionsClass(solutionOptionsClass(), TVmAppType::vmaSOL);
    c.seal();
}

}  // namespace kx
