#include "objects/SimSolutionOptions.hpp"

#include <cmath>
#include <map>

#include "core/MessageBoxes.hpp"
#include "core/NumberFormat.hpp"
#include "core/TextConvert.hpp"
#include "objects/DisplayUnits.hpp"
#include "objects/FieldCaptions.hpp"
#include "objects/FieldListText.hpp"
#include "objects/ObjectSwitches.hpp"
#include "objects/RegisterParts.hpp"
#include "objects/Registry.hpp"
#include "core/TextUtil.hpp"
#include "objects/VariableNames.hpp"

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

// The checked setters: setter, argument type, member, the condition the
// value must meet, the refusal message, and whether a store also empties
// the message. The byte options take the low byte of the value, at most
// the given highest value.
#define KX_SOLUTION_RULE(Setter, Arg, Member, allowed, message, clear) \
    bool TSimSolutionOptions::Setter(Arg v, std::string& e) {          \
        return storeIf((allowed), &Opt::Member, v, e, message, clear); \
    }
#define KX_SOLUTION_BYTE_RULE(Setter, Member, highest, message, clear) \
    bool TSimSolutionOptions::Setter(int32_t v, std::string& e) {      \
        return storeByte(&Opt::Member, v, highest, e, message, clear); \
    }

KX_SOLUTION_RULE(setMaxIterations, int16_t, MaxIterations, v >= 1,
                 "Maximum number of iterations must be greater than 0", false)
KX_SOLUTION_RULE(setMaxControlLoopIterations, int16_t, MaxControlLoopIterations, v >= 1,
                 "Maximum number of voltage control loop iterations must be greater than 0", false)
KX_SOLUTION_RULE(setSolutionMethod, int32_t, SolutionMethod, v >= 0 && v <= 5,
                 std::to_string(v) + " not a valid Solution Method setting", false)
KX_SOLUTION_RULE(setDCPFModelType, int32_t, DCPFModelType, v == 0 || v == 1,
                 "DCPFModelType must be zero 0 or 1", false)
KX_SOLUTION_RULE(setConvergenceTol, double, ConvergenceTol, v > 0,
                 "Convergence tolerance must be greater than 0", false)
KX_SOLUTION_RULE(setPerUnitBase, float, PerUnitBase, v > 0, "Per Unit Base must be greater than 0",
                 false)
KX_SOLUTION_RULE(setMinVoltSLoad, float, MinVoltSLoad, v >= 0,
                 "Minimum Per Unit Voltage for Constant Power Loads must be >= 0", false)
KX_SOLUTION_RULE(setMinVoltILoad, float, MinVoltILoad, v >= 0,
                 "Minimum Per Unit Voltage for Constant Current Loads must be >= 0", false)
KX_SOLUTION_RULE(setMessLogBusIdentifiers, int32_t, MessLogBusIdentifiers, v >= 0 && v <= 2,
                 "The bus identifier must be set to 0 (number), 1 (name), or 2 (both)", true)
KX_SOLUTION_BYTE_RULE(setRemoteRegVarAllocationType, RemoteRegVarAllocationType, 2,
                      "Remote regulation allocation type must be 0, 1 or 2", true)
KX_SOLUTION_BYTE_RULE(setTransformerSteppingMethodology, TransformerSteppingMethodology, 1,
                      "Transformer Stepping Methodology must be be 0 or 1", true)
KX_SOLUTION_RULE(setMinLTCSense, float, MinLTCSense, v > 0,
                 "Minimum LTC Sensitivity must be greater than 0", false)
KX_SOLUTION_BYTE_RULE(setIslandBasedAGC, IslandBasedAGC, 3,
                      "IslandBasedAGC value must be between 0 and 3", true)
KX_SOLUTION_RULE(setIslandBasedAGCLoadUsePowerFactor, float, IslandBasedAGCLoadUsePowerFactor,
                 v >= 0.0f && v <= 1.0f, "Power Factor value must be between 0.0 and 1.0", true)
KX_SOLUTION_RULE(setIslandBasedAGCPFQMultiplier, float, IslandBasedAGCPFQMultiplier,
                 v >= 0.0f && v <= 1.0f,
                 "Power factor Mvar multiplier value must be between 0.0 and 1.0", true)
KX_SOLUTION_BYTE_RULE(SetContingentInterfaceInclusion, ContingentInterfaceInclusion, 2,
                      "ContingentInterfaceInclusion must be between 0 and 2", false)

#undef KX_SOLUTION_BYTE_RULE
#undef KX_SOLUTION_RULE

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

// Members that a case open sets back to their factory values.
#define KX_SOLUTION_CASE_MEMBERS(X)     \
    X(InitFlatStart)                    \
    X(AllowMultIslands)                 \
    X(DisableOptMultiplier)             \
    X(DoOneIteration)                   \
    X(MaxIterations)                    \
    X(MaxControlLoopIterations)         \
    X(LossSenseFunc)                    \
    X(SolutionMethod)                   \
    X(EvalSolutionIsland)               \
    X(DCPFMode)                         \
    X(DCVarCorrLimit)                   \
    X(DCIgnorePhaseShifterCosineTerm)   \
    X(DCPFModelType)                    \
    X(ConvergenceTol)                   \
    X(PerUnitBase)                      \
    X(MinVoltILoad)                     \
    X(SuppressLPVariableMessages)       \
    X(MessLogBusIdentifiers)            \
    X(MessLogIncludeNominalVoltages)    \
    X(DisableGenMVRCheck)               \
    X(EnableSSControl)                  \
    X(EnableSVCControl)                 \
    X(EnableLTCControl)                 \
    X(EnableLTCTapBalance)              \
    X(EnablePSControl)                  \
    X(EnableRegDFACTSControl)           \
    X(EnforceGenLimits)                 \
    X(DCControlEnabled)                 \
    X(FactsControlEnabled)              \
    X(PreventOscillations)              \
    X(CheckGenMVRBackOffImmediately)    \
    X(CheckGenMVRImmediately)           \
    X(MinLTCSense)                      \
    X(EnableAreaInt)                    \
    X(IncludePenaltyFactors)            \
    X(EnforceConvex)                    \
    X(IslandBasedAGCTolerance)          \
    X(IslandBasedAGCInjectionGroupName) \
    X(IslandBasedAGCLoadUsePowerFactor) \
    X(IslandBasedAGCEnforceAGC)         \
    X(IslandBasedAGCEnforcePosLoad)     \
    X(DisableAngleRotation)             \
    X(UseConsolidation)

// Members set only when every option returns to its factory value.
#define KX_SOLUTION_FACTORY_MEMBERS(X) \
    X(SuppressAGCMessages)             \
    X(SuppressGenMVARMessages)         \
    X(SuppressLTCMessages)             \
    X(SuppressPhaseShifterMessages)    \
    X(SuppressSwitchedShuntMessages)   \
    X(ColorAGCMessages)                \
    X(ColorGenMVARMessages)            \
    X(ColorLTCMessages)                \
    X(ColorPhaseShifterMessages)       \
    X(ColorSwitchedShuntMessages)      \
    X(ColorLPVariableMessages)         \
    X(DisableRestoreSolution)          \
    X(DisableRestoreState)

#define KX_SOLUTION_COPY(m) v.m = k.m;

void TSimSolutionOptions::resetCaseSpecificOptions() {
    TSimSolutionDefaults& v = d();
    const TSimSolutionDefaults& k = f();
    KX_SOLUTION_CASE_MEMBERS(KX_SOLUTION_COPY)
}

void TSimSolutionOptions::initFieldsFromFactory() {
    resetCaseSpecificOptions();
    TSimSolutionDefaults& v = d();
    const TSimSolutionDefaults& k = f();
    KX_SOLUTION_FACTORY_MEMBERS(KX_SOLUTION_COPY)
}

#undef KX_SOLUTION_COPY
#undef KX_SOLUTION_FACTORY_MEMBERS
#undef KX_SOLUTION_CASE_MEMBERS

// ---------------------------------------------------------------------
// Fields

namespace {

using Rec = TSimSolutionDefaults;

struct SolField {
    using Read = std::function<std::string(const FieldTextArgs&)>;
    using Write = std::function<bool(const std::string&, std::string&)>;
    SolField(uint16_t f, int32_t l, const char* v, Read r, Write w, bool t = false,
             std::function<void()> n = {})
        : field(f),
          loc(l),
          var(v),
          read(std::move(r)),
          write(std::move(w)),
          toggle(t),
          next(std::move(n)) {}
    uint16_t field;
    int32_t loc;
    const char* var;  // null: no variable name
    Read read;
    Write write;
    bool toggle;
    std::function<void()> next;
};

SolField boolean(uint16_t field, int32_t loc, const char* var, bool Rec::*m) {
    return {field,
            loc,
            var,
            [m](const FieldTextArgs&) { return BooleanToYesNo(d().*m); },
            [m](const std::string& t, std::string&) {
                d().*m = TextToBoolean(t);
                return true;
            },
            true,
            [m] { d().*m = !(d().*m); }};
}

template <class T>
SolField integer(uint16_t field, int32_t loc, const char* var, T Rec::*m,
                 std::function<bool(int32_t, std::string&)> set = nullptr) {
    return {field, loc, var,
            [m](const FieldTextArgs& a) {
                return IntToStrWidth(static_cast<int32_t>(d().*m), a.digits);
            },
            [m, set](const std::string& t, std::string& e) {
                int32_t v = TextToInteger(t, static_cast<int32_t>(d().*m));
                if (set) return set(v, e);
                d().*m = static_cast<T>(v);
                return true;
            }};
}

template <class T>
SolField real(uint16_t field, int32_t loc, const char* var, T Rec::*m,
              std::function<bool(double, std::string&)> set, double scale = 1.0) {
    return {field, loc, var,
            [m, scale](const FieldTextArgs& a) {
                double s = scale == 0.0 ? SystemMVABase() : scale;
                return FormatReal(static_cast<double>(d().*m) * s, a.digits, a.decimals);
            },
            [m, set, scale](const std::string& t, std::string& e) {
                double s = scale == 0.0 ? SystemMVABase() : scale;
                double v = TextToReal(t, static_cast<double>(d().*m) * s);
                return set(v / s, e);
            }};
}

// An enumerated field: the texts by value, and the parse of the first
// character(s) of the trimmed, upper-cased text (-1 leaves the value).
SolField enumerated(uint16_t field, const char* var, std::function<std::string()> read,
                    std::function<int(const std::string&)> parse,
                    std::function<bool(int32_t, std::string&)> set, std::function<void()> next) {
    return {field,
            0,
            var,
            [read](const FieldTextArgs&) { return read(); },
            [parse, set](const std::string& t, std::string& e) {
                std::string u = textutil::upperTrim(t);
                if (u.empty()) return true;
                int v = parse(u);
                if (v < 0) return true;
                return set(v, e);
            },
            true,
            next};
}

std::vector<SolField>& solutionFields() {
    static std::vector<SolField> fields = [] {
        using O = TSimSolutionOptions;
        std::vector<SolField> v;
        v.push_back({289, 0, "MWAGCIGName",
                     [](const FieldTextArgs&) { return d().IslandBasedAGCInjectionGroupName; },
                     [](const std::string& t, std::string&) {
                         d().IslandBasedAGCInjectionGroupName = textutil::trim(t);
                         return true;
                     }});
        v.push_back(boolean(591, 0, "FlatStartInit", &Rec::InitFlatStart));
        v.push_back(boolean(592, 0, "ChkMWAGC", &Rec::EnableAreaInt));
        v.push_back(boolean(593, 0, "ChkShunts", &Rec::EnableSSControl));
        v.push_back(boolean(593, 1, "ChkSVCs", &Rec::EnableSVCControl));
        v.push_back(boolean(594, 0, "ChkTaps", &Rec::EnableLTCControl));
        v.push_back(boolean(595, 0, "ChkPhaseShifters", &Rec::EnablePSControl));
        v.push_back(boolean(596, 0, "EnforceGenMWLimits", &Rec::EnforceGenLimits));
        v.push_back(boolean(597, 0, "DisableRestoreSolution", &Rec::DisableRestoreSolution));
        v.push_back(boolean(598, 0, "DisableRestoreState", &Rec::DisableRestoreState));
        v.push_back(integer(599, 0, "MaxItr", &Rec::MaxIterations, [](int32_t x, std::string& e) {
            return O::setMaxIterations(static_cast<int16_t>(x), e);
        }));
        v.push_back(integer(599, 1, "MaxItrVoltLoop", &Rec::MaxControlLoopIterations,
                            [](int32_t x, std::string& e) {
                                return O::setMaxControlLoopIterations(static_cast<int16_t>(x), e);
                            }));
        v.push_back(real(600, 0, "PUConvergenceTol", &Rec::ConvergenceTol, O::setConvergenceTol));
        v.push_back(real(600, 1, "AGCTolerance", &Rec::IslandBasedAGCTolerance,
                         [](double x, std::string& e) {
                             return O::setIslandBasedAGCTolerance(static_cast<float>(x), e);
                         }));
        v.push_back(
            real(600, 2, "MVAConvergenceTol", &Rec::ConvergenceTol, O::setConvergenceTol, 0.0));
        v.push_back(real(
            600, 3, "AGCToleranceMVA", &Rec::IslandBasedAGCTolerance,
            [](double x, std::string& e) {
                return O::setIslandBasedAGCTolerance(static_cast<float>(x), e);
            },
            0.0));
        v.push_back({601, 0, "ChkVarImmediately",
                     [](const FieldTextArgs&) {
                         return BooleanToYesNo(d().CheckGenMVRImmediately >= 9999);
                     },
                     [](const std::string& t, std::string&) {
                         d().CheckGenMVRImmediately =
                             TextToBoolean(t) ? 9999.9f : f().CheckGenMVRImmediately;
                         return true;
                     },
                     true,
                     [] {
                         d().CheckGenMVRImmediately = d().CheckGenMVRImmediately >= 9999
                                                          ? f().CheckGenMVRImmediately
                                                          : 9999.9f;
                     }});
        v.push_back(
            boolean(601, 1, "ChkVarBackoffImmediately", &Rec::CheckGenMVRBackOffImmediately));
        v.push_back(real(608, 0, "MVABase", &Rec::PerUnitBase, [](double x, std::string& e) {
            return O::setPerUnitBase(static_cast<float>(x), e);
        }));
        v.push_back(boolean(729, 0, "DynAssignSlack", &Rec::AllowMultIslands));
        v.push_back(boolean(730, 0, "DisableOptMult", &Rec::DisableOptMultiplier));
        v.push_back(boolean(732, 0, "DoOneIteration", &Rec::DoOneIteration));
        static const char* const loss[6] = {"None",           "Island",         "Area",
                                            "Superarea/Area", "Selected Areas", "User-Specified"};
        v.push_back(enumerated(
            733, "LossSenseFunc",
            [] {
                return d().LossSenseFunc >= 0 && d().LossSenseFunc <= 5
                           ? std::string(loss[d().LossSenseFunc])
                           : "";
            },
            [](const std::string& u) {
                switch (u[0]) {
                    case '0':
                    case 'N':
                        return 0;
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
            },
            [](int32_t x, std::string&) { return O::setLossSenseFunc(x); },
            [] { O::setLossSenseFunc((d().LossSenseFunc + 1) % 6); }));
        v.push_back(
            boolean(733, 1, "DCLossComp", &Rec::UseUserDefinedLossSensitivitiesInDCOPFandED));
        static const char* const methods[5] = {"RectNR", "PolarNR", "GuassSeidel", "FastDecoupled",
                                               "DCPF"};
        v.push_back({734, 0, nullptr,
                     [](const FieldTextArgs&) {
                         int32_t m = O::getSolutionMethod();
                         return m >= 0 && m <= 4 ? std::string(methods[m]) : std::string();
                     },
                     nullptr});
        v.push_back(boolean(735, 0, "DisableGenMVRCheck", &Rec::DisableGenMVRCheck));
        v.push_back(boolean(736, 0, "ModelPSDiscrete", &Rec::ModelPSDiscrete));
        v.push_back(boolean(737, 0, "PreventOscillations", &Rec::PreventOscillations));
        v.push_back(real(738, 0, "MinLTCSense", &Rec::MinLTCSense, [](double x, std::string& e) {
            return O::setMinLTCSense(static_cast<float>(x), e);
        }));
        v.push_back(boolean(739, 0, "EconDispPenaltyFactors", &Rec::IncludePenaltyFactors));
        v.push_back(boolean(740, 0, "EconDispEnforceConvex", &Rec::EnforceConvex));
        v.push_back(real(836, 0, "MWAGCIGPowerFact", &Rec::IslandBasedAGCLoadUsePowerFactor,
                         [](double x, std::string& e) {
                             return O::setIslandBasedAGCLoadUsePowerFactor(static_cast<float>(x),
                                                                           e);
                         }));
        v.push_back(boolean(843, 0, "MWAGCIGPositiveLoad", &Rec::IslandBasedAGCEnforcePosLoad));
        v.push_back(boolean(890, 0, "MWAGCIGOnlyAGCAble", &Rec::IslandBasedAGCEnforceAGC));
        v.push_back(
            boolean(891, 0, "MWAGCIGEnforceGenMWLimits", &Rec::IslandBasedAGCEnforceGenMWLimits));
        v.push_back(boolean(898, 0, "MWAGCIGUseContantPF", &Rec::IslandBasedAGCLoadUseConstantPF));
        v.push_back(enumerated(
            981, "MWAGCAreaIsland",
            [] {
                switch (d().IslandBasedAGC) {
                    case 1:
                        return std::string("Gen Part Factors");
                    case 2:
                        return std::string("Area Part Factors");
                    case 3:
                        return std::string("Injection Group Part Factors");
                    default:
                        return std::string("Use Area/SuperArea ACE");
                }
            },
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
            O::setIslandBasedAGC,
            [] {
                std::string e;
                O::setIslandBasedAGC(d().IslandBasedAGC <= 2 ? d().IslandBasedAGC + 1 : 0, e);
            }));
        const char* logVars[6] = {"LogMWSuppress",    "LogMvarSuppress",  "LogLTCSuppress",
                                  "LogPhaseSuppress", "LogShuntSuppress", "LogOPFLPSuppress"};
        bool Rec::*logMembers[6] = {
            &Rec::SuppressAGCMessages,           &Rec::SuppressGenMVARMessages,
            &Rec::SuppressLTCMessages,           &Rec::SuppressPhaseShifterMessages,
            &Rec::SuppressSwitchedShuntMessages, &Rec::SuppressLPVariableMessages};
        for (int i = 0; i < 6; ++i)
            v.push_back(boolean(1006, i, logVars[i], logMembers[i]));
        v.push_back(enumerated(
            1121, "CTGInterfaceEnforcement",
            [] {
                return std::string(d().ContingentInterfaceInclusion == 0   ? "Never"
                                   : d().ContingentInterfaceInclusion == 1 ? "PowerFlow"
                                                                           : "CTG");
            },
            [](const std::string& u) {
                switch (u[0]) {
                    case '0':
                    case 'N':
                        return 0;
                    case '1':
                    case 'P':
                        return 1;
                    case '2':
                    case 'C':
                        return 2;
                    default:
                        return 0;
                }
            },
            O::SetContingentInterfaceInclusion,
            [] {
                std::string e;
                O::SetContingentInterfaceInclusion((d().ContingentInterfaceInclusion + 1) % 3, e);
            }));
        static const char* const longMethods[5] = {"Rectangular Newton-Raphson",
                                                   "Polar Newton-Raphson", "Gauss-Seidel",
                                                   "Fast Decoupled Power Flow", "DC Power Flow"};
        v.push_back({1127, 0, nullptr,
                     [](const FieldTextArgs&) {
                         int32_t m = O::getSolutionMethod();
                         return m >= 0 && m <= 4 ? std::string(longMethods[m]) : std::string();
                     },
                     nullptr});
        v.push_back(enumerated(
            1241, "LogID",
            [] {
                switch (d().MessLogBusIdentifiers) {
                    case 0:
                        return std::string("Numbers");
                    case 1:
                        return std::string("Names");
                    case 2:
                        return std::string("Both");
                    default:
                        return std::string();
                }
            },
            [](const std::string& u) {
                if (u[0] == 'B') return 2;
                if (u[0] == 'N' && u.size() > 1 && u[1] == 'A') return 1;
                if (u[0] == 'N' && u.size() > 1 && u[1] == 'U') return 0;
                return -1;
            },
            O::setMessLogBusIdentifiers,
            [] {
                std::string e;
                int32_t x = d().MessLogBusIdentifiers;
                O::setMessLogBusIdentifiers(x >= 0 && x <= 1 ? x + 1 : 0, e);
            }));
        v.push_back(boolean(1242, 0, "LogNomkV", &Rec::MessLogIncludeNominalVoltages));
        v.push_back(boolean(1268, 0, "LTCTapBalance", &Rec::EnableLTCTapBalance));
        v.push_back(boolean(1315, 0, "ShuntInner", &Rec::SSContPFInnerLoop));
        v.push_back(real(1337, 0, "MinVoltSLoad", &Rec::MinVoltSLoad, [](double x, std::string& e) {
            return O::setMinVoltSLoad(static_cast<float>(x), e);
        }));
        const char* colourVars[6] = {"LogMWColor",    "LogMvarColor",  "LogLTCColor",
                                     "LogPhaseColor", "LogShuntColor", "LogOPFLPColor"};
        int32_t Rec::*colourMembers[6] = {
            &Rec::ColorAGCMessages,           &Rec::ColorGenMVARMessages,
            &Rec::ColorLTCMessages,           &Rec::ColorPhaseShifterMessages,
            &Rec::ColorSwitchedShuntMessages, &Rec::ColorLPVariableMessages};
        for (int i = 0; i < 6; ++i)
            v.push_back(integer(1356, i, colourVars[i], colourMembers[i]));
        v.push_back({1431, 0, "DCMvarComp",
                     [](const FieldTextArgs&) { return BooleanToYesNo(O::getDCVarCorrLimit()); },
                     [](const std::string& t, std::string&) {
                         return O::setDCVarCorrLimit(TextToBoolean(t));
                     },
                     true, [] {}});
        v.push_back(boolean(1450, 0, "DCXFCorrIgnore", &Rec::DCIgnoreXFImpedanceCorrection));
        v.push_back(enumerated(
            1451, "DCModelType",
            [] { return std::string(d().DCPFModelType != 0 ? "GIgnore" : "RIgnore"); },
            [](const std::string& u) { return u[0] == '1' || u[0] == 'G' || u[0] == 'X' ? 1 : 0; },
            O::setDCPFModelType,
            [] {
                std::string e;
                O::setDCPFModelType((d().DCPFModelType + 1) % 2, e);
            }));
        v.push_back(boolean(1547, 0, "DCApprox", &Rec::DCPFMode));
        v.push_back(boolean(1667, 0, "DisableAngleRotation", &Rec::DisableAngleRotation));
        v.push_back(real(1702, 0, "MWAGCIGQMult", &Rec::IslandBasedAGCPFQMultiplier,
                         [](double x, std::string& e) {
                             return O::setIslandBasedAGCPFQMultiplier(static_cast<float>(x), e);
                         }));
        v.push_back(real(1765, 0, "MinVoltILoad", &Rec::MinVoltILoad, [](double x, std::string& e) {
            return O::setMinVoltILoad(static_cast<float>(x), e);
        }));
        v.push_back(enumerated(
            1788, "MvarSharingAllocation",
            [] {
                return std::string(d().RemoteRegVarAllocationType == 1   ? "MinMaxRange"
                                   : d().RemoteRegVarAllocationType == 2 ? "SumRegPerc"
                                                                         : "RegPerc");
            },
            [](const std::string& u) {
                return u[0] == 'M' ? 1 : u[0] == 'R' ? 0 : u[0] == 'S' ? 2 : -1;
            },
            O::setRemoteRegVarAllocationType,
            [] {
                std::string e;
                uint8_t x = d().RemoteRegVarAllocationType;
                O::setRemoteRegVarAllocationType(x <= 1 ? x + 1 : 0, e);
            }));
        v.push_back(enumerated(
            2116, "TransformerStepping",
            [] {
                return std::string(d().TransformerSteppingMethodology != 0 ? "Self"
                                                                           : "Coordinated");
            },
            [](const std::string& u) { return u[0] == 'C'   ? 0
                                              : u[0] == 'S' ? 1
                                                            : -1; },
            O::setTransformerSteppingMethodology,
            [] {
                std::string e;
                O::setTransformerSteppingMethodology(
                    d().TransformerSteppingMethodology != 0 ? 0 : 1, e);
            }));
        v.push_back(boolean(2178, 0, "DCPhaseIgnore", &Rec::DCIgnorePhaseShifterCosineTerm));
        v.push_back(boolean(2667, 0, "ConsolidationUse", &Rec::UseConsolidation));
        v.push_back(boolean(3442, 0, "CloseCBToEnergizeShunts", &Rec::CloseCBToEnergizeSShunts));
        v.push_back(boolean(3612, 0, "DisableAngleSmoothing", &Rec::DisableAngleSmoothing));
        v.push_back(boolean(3616, 0, "DisableXFTapWrongSign",
                            &Rec::DisableTransformerTapControlIfSensWrongSign));
        v.push_back(
            {4378, 0, "ZBRThreshold",
             [](const FieldTextArgs&) { return FormatRealSignificant(O::getZBRThreshold(), 7); },
             [](const std::string& t, std::string&) {
                 std::string ignored;
                 O::setZBRThreshold(TextToReal(t, O::getZBRThreshold()), ignored);
                 return true;
             }});
        v.push_back(boolean(4464, 0, "ChkDFACTS", &Rec::EnableRegDFACTSControl));
        SolField eval = boolean(4623, 0, "EvalSolutionIsland", &Rec::EvalSolutionIsland);
        v.push_back(eval);
        v.push_back(boolean(4702, 0, nullptr, &Rec::MessLogShowContainerObjectCreate));
        return v;
    }();
    return fields;
}

const SolField* solField(uint16_t field, int32_t loc) {
    if (field == 733 && loc > 0) loc = 1;
    for (const SolField& s : solutionFields())
        if (s.field == field && s.loc == loc) return &s;
    return nullptr;
}

bool multiLocation(uint16_t field) {
    return field == 593 || field == 599 || field == 600 || field == 601 || field == 1006 ||
           field == 1356 || field == 733;
}

int32_t maxLocationOf(uint16_t field) {
    switch (field) {
        case 593:
        case 599:
        case 601:
        case 733:
            return 1;
        case 600:
            return 3;
        case 1006:
        case 1356:
            return 5;
        default:
            return 0;
    }
}

// The toggleable fields may be toggled at any location, except the
// message-suppression switches, which have locations 0 to 5 only.
bool toggleAllowed(uint16_t field, int32_t loc) {
    if (field == 1006) return loc >= 0 && loc <= 5;
    for (const SolField& s : solutionFields())
        if (s.field == field && s.toggle) return true;
    return false;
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
    markColorableFields(c, {1356});  // the message-log colours of the solution steps
    for (const SolField& s : solutionFields()) {
        if (s.var)
            c.declareVariableName(VarNameDecl{s.var, TSGFieldTypeRec{s.field, s.loc},
                                              TSGFieldTypeType::sgFieldTypeUseDefault, ""});
        FieldDecl& d = c.declareField(s.field);
        if (d.text) continue;  // one declaration per field number serves every location
        const uint16_t field = s.field;
        const bool available = field != 734 && field != 1127 && field != 1431;
        d.avail = [field, available](const ClassInfo& self, int32_t loc, int32_t& m,
                                     TVmGenericDataModel*) {
            m = available ? maxLocationOf(field) : 0;
            if (!available || loc < 0 || loc > m) return std::string();
            return GetObjectFieldCaption(self, field, loc);
        };
        d.header = [field](const ClassInfo& self, int32_t loc, TVmGenericDataModel*) {
            return GetObjectHeaderCaption(self, field, loc);
        };
        d.description = [field](const ClassInfo& self, int32_t loc) {
            return GetObjectDescriptionCaption(self, field, loc);
        };
        d.text = [field](const TVmObject&, const FieldTextArgs& a) {
            const SolField* sf = solField(field, multiLocation(field) ? a.loc : 0);
            return sf && sf->read ? sf->read(a) : std::string();
        };
        d.enterLevel = [field](const TVmObject& o, int32_t loc) -> int32_t {
            if (field == 734) return kLevelNever;
            if (field == 1127) {
                auto* inherited = ClassInfo::inheritedAspect(TSimSolutionOptions::Class(), field,
                                                             &FieldDecl::enterLevel);
                return inherited ? (*inherited)(o, loc) : kLevelNever;
            }
            return kLevelRun;
        };
        d.put = [field](TVmObject&, int32_t loc, const std::string& text, std::string& message) {
            const SolField* sf = solField(field, multiLocation(field) ? loc : 0);
            if (!sf) return multiLocation(field);
            if (!sf->write) return false;
            std::string error;
            bool ok = sf->write(text, error);
            if (!ok && objectSwitches().PutDataShowMessages) ShowMessageOrLog(error, false);
            (void)message;
            if (field == 4623) return true;
            return ok;
        };
        d.toggleAllow = [field](const TVmObject&, int32_t loc) {
            return toggleAllowed(field, loc);
        };
        d.toggleChoices = [field](const TVmObject&, int32_t loc, std::vector<std::string>& ch) {
            ch.clear();
            // Only the loss-sensitivity field has a second location with
            // other choices; the single-location fields ignore the location.
            switch (field == 733 && loc != 0 ? 0 : field) {
                case 733:
                    ch = {"Island",         "Area",           "Superarea/Area",
                          "Selected Areas", "User-Specified", "None"};
                    return;
                case 981:
                    ch = {"Gen Part Factors", "Area Part Factors", "Injection Group Part Factors",
                          "Use Area/SuperArea ACE"};
                    return;
                case 1121:
                    ch = {"Never", "PowerFlow", "CTG"};
                    return;
                case 1241:
                    ch = {"Names", "Both", "Numbers"};
                    return;
                case 1451:
                    ch = {"RIgnore", "XIgnore"};
                    return;
                case 1788:
                    ch = {"MinMaxRange", "SumRegPerc", "RegPerc"};
                    return;
                case 2116:
                    ch = {"Self", "Coordinated"};
                    return;
                default:
                    break;
            }
            if (toggleAllowed(field, loc)) TVmObject::ToggleChoicesYESNO(ch);
        };
        d.toggleToNext = [field](TVmObject&, int32_t loc) {
            const SolField* sf = solField(field, multiLocation(field) ? loc : 0);
            if (sf && sf->next) sf->next();
        };
    }
    RegisterOptionsClass(9, OptionClassEntry{&c, TSimSolutionOptions::initFieldsFromFactory,
                                             TSimSolutionOptions::resetCaseSpecificOptions});
    c.seal();
}

}  // namespace kx
