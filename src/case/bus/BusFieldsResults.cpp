// Bus field rows of analysis results: OPF and marginal costs, losses,
// sensitivities, PV and QV analysis, fault analysis, GIC, the network
// matrices and the quick power-flow lines. Results of an analysis the case
// does not hold have no value here.
#include <cmath>
#include <numbers>

#include "case/bus/BusFieldTables.hpp"
#include "case/bus/BusFields.hpp"
#include "case/system/PowerSystem.hpp"
#include "core/text/NumberFormat.hpp"
#include "core/text/TextConvert.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/FieldCaptions.hpp"
#include "objects/options/SimSolutionOptions.hpp"

namespace kx::busfield {

namespace {

constexpr int16_t kLossSensUserSpecified = 5;
constexpr const char* kNotValid = "Not Valid";
constexpr const char* kDBNull = "NULL";

// --- Marginal costs: valid once calculated by the OPF or entered ---

template <auto Member>
Num mwCost(const TBus& b, int32_t) {
    return b.HasValidMWMarginalCost() ? Num(b.*Member) : std::nullopt;
}
template <auto Member>
Num mvarCost(const TBus& b, int32_t) {
    return b.HasValidMvarMarginalCost() ? Num(b.*Member) : std::nullopt;
}

// A reactive cost of a bus whose reactive equation is not the load
// equation shows the kind of equation instead.
template <uint16_t F>
std::string mvarCostText(const TBus& b, const FieldTextArgs& a) {
    bool ok = false;
    double v = b.SGGetValue(F, a.loc, TOutputType::otPresent, ok);
    if (!ok) return kNotValid;
    uint8_t t = b.ReactiveEquationType();
    if (t != 1) return TBus::ReactiveEquationTypeString(t);
    return FormatReal(v, a.digits, a.decimals);
}

TFieldEnabled mwCostEnabled(const TBus& b, TOutputType, int32_t, std::string& why) {
    if (b.HasValidMWMarginalCost()) return 1;
    why = "Values have not been calculated by the OPF (or manually entered) yet";
    return -1;
}
// No area of the case is on OPF control.
TFieldEnabled mvarCostEnabled(const TBus& b, TOutputType, int32_t, std::string& why) {
    if (b.HasValidMvarMarginalCost()) return 1;
    why = "Bus area is not on OPF control";
    return -1;
}
TFieldEnabled notOnOPFControl(const TBus&, TOutputType, int32_t, std::string& why) {
    why = "Bus area is not on OPF control";
    return -1;
}

// "N..." marks the costs invalid; a number is the total, and the first
// total entered makes the components whole (all energy for MW, all losses
// for Mvar).
bool putMWCost(TBus& b, int32_t, const std::string& t, std::string&) {
    if (firstLetter(t) == 'N') {
        b.setHasValidMWMarginalCost(false);
        return true;
    }
    b.fMWMarginalCost = TextToReal(t, b.fMWMarginalCost);
    if (!b.HasValidMWMarginalCost()) {
        b.setHasValidMWMarginalCost(true);
        b.fMWMarginalCostEnergy = static_cast<float>(b.fMWMarginalCost);
        b.fMWMarginalCostCongestion = 0;
        b.fMWMarginalCostLosses = 0;
    }
    return true;
}

bool putMvarCost(TBus& b, int32_t, const std::string& t, std::string&) {
    if (firstLetter(t) == 'N') {
        b.setHasValidMvarMarginalCost(false);
        return true;
    }
    b.fMVARMarginalCost = TextToReal(t, b.fMVARMarginalCost);
    if (!b.HasValidMvarMarginalCost()) {
        b.setHasValidMvarMarginalCost(true);
        b.fMVARMarginalCostCongestion = 0;
        b.fMVARMarginalCostLosses = static_cast<float>(b.fMVARMarginalCost);
    }
    return true;
}

// A component of the MW cost; the first one entered is the total and
// zeroes the others. A text that is no number ("Not Valid") leaves the
// costs as they are instead of marking them valid.
template <int Part>
bool putMWCostPart(TBus& b, int32_t, const std::string& t, std::string&) {
    float* parts[3] = {&b.fMWMarginalCostEnergy, &b.fMWMarginalCostCongestion,
                       &b.fMWMarginalCostLosses};
    bool number = false;
    double v = TryTextToReal(textutil::trimSpacesTabs(t), 0.0, number);
    if (!number) return true;
    *parts[Part] = static_cast<float>(v);
    if (!b.HasValidMWMarginalCost()) {
        b.setHasValidMWMarginalCost(true);
        b.fMWMarginalCost = *parts[Part];
        for (int i = 0; i < 3; ++i)
            if (i != Part) *parts[i] = 0;
    }
    return true;
}

template <float TBus::*Part, float TBus::*Other>
bool putMvarCostPart(TBus& b, int32_t, const std::string& t, std::string&) {
    bool number = false;
    double v = TryTextToReal(textutil::trimSpacesTabs(t), 0.0, number);
    if (!number) return true;
    b.*Part = static_cast<float>(v);
    if (!b.HasValidMvarMarginalCost()) {
        b.setHasValidMvarMarginalCost(true);
        b.fMVARMarginalCost = b.*Part;
        b.*Other = 0;
    }
    return true;
}

bool putVoltCost(TBus& b, int32_t, const std::string& t, std::string&) {
    b.fVoltMarginalCost = TextToReal(t, b.fVoltMarginalCost);
    return true;
}

bool putAngleCost(TBus& b, int32_t, const std::string& t, std::string&) {
    b.fAngleMarginalCost = static_cast<float>(TextToReal(t, b.fAngleMarginalCost));
    return true;
}

Row& mwCostRow(BusTable& t, uint16_t f, const char* name, Row::NumGet get, Row::TextSet put,
               int32_t slot) {
    return t.real(f, 0, name, get)
        .put(put)
        .noValue(kNotValid)
        .dbTextForNoValue(kDBNull)
        .enabled(mwCostEnabled)
        .units("$$$/ppph")
        .generic(slot);
}

Row& mvarCostRow(BusTable& t, uint16_t f, const char* name, Row::NumGet get, Row::TextSet put,
                 int32_t slot) {
    return t.real(f, 0, name, get)
        .put(put)
        .noValue(kNotValid)
        .dbTextForNoValue(kDBNull)
        .enabled(mvarCostEnabled)
        .units("$$$/qqqh")
        .generic(slot);
}

// --- OPF bindings and losses ---

std::string bindingText(const TBus& b, const FieldTextArgs& a) {
    if (a.loc == 0) return TBus::VoltBindingString(b.VoltBinding());
    if (a.loc == 1) return b.fAngleBinding == 0 ? "No" : b.fAngleBinding == 1 ? "Yes" : "";
    return {};
}

bool putVoltBinding(TBus& b, int32_t, const std::string& t, std::string&) {
    b.SetVoltBindingFromString(t);
    return true;
}

bool putAngleBinding(TBus& b, int32_t, const std::string& t, std::string&) {
    const int c = firstLetter(t);
    if (c == 'N') b.fAngleBinding = 0;
    if (c == 'Y') b.fAngleBinding = 1;
    return true;
}

bool putAngleTolerance(TBus& b, int32_t, double v, std::string&) {
    if (v >= 0) b.fOPFAngleTolerance = static_cast<float>(v / kDeg);
    return true;
}

// Loss sensitivities are entered where the solution takes them from the
// user.
int32_t lossSensLevel(const TBus& b, int32_t) {
    return b.BusPS && TSimSolutionOptions::values().LossSenseFunc == kLossSensUserSpecified
               ? kLevelRun
               : kLevelExternal;
}

Num penaltyFactor(const TBus& b, int32_t) {
    double s = b.GetLossSens(TPowerType::ptP);
    if (s == 1.0) return std::nullopt;
    return 1.0 / (1.0 - s);
}

bool putDCLossMultiplier(TBus& b, int32_t, const std::string& t, std::string& msg) {
    double v = TextToReal(t, 1.0);
    if (v <= 0 || v >= 2) {
        msg = "DC Loss Estimate Multiplier must be greater than 0 and smaller than 2";
        return true;
    }
    b.fDCLossMult = static_cast<float>(TextToReal(t, b.fDCLossMult));
    return true;
}

void opfRows(BusTable& t) {
    mwCostRow(t, 29, "MargCostMW", mwCost<&TBus::fMWMarginalCost>, putMWCost, 16);
    mvarCostRow(t, 30, "MargCostMvar", mvarCost<&TBus::fMVARMarginalCost>, putMvarCost, 13)
        .format(mvarCostText<30>);
    mvarCostRow(t, 31, "MargCostVolt", mvarCost<&TBus::fVoltMarginalCost>, putVoltCost, 20)
        .units("$$$/h");
    mwCostRow(t, 1151, "MargCostMWEnergy", mwCost<&TBus::fMWMarginalCostEnergy>, putMWCostPart<0>,
              18);
    mwCostRow(t, 1152, "MargCostMWCong", mwCost<&TBus::fMWMarginalCostCongestion>, putMWCostPart<1>,
              17);
    mwCostRow(t, 1153, "MargCostMWLoss", mwCost<&TBus::fMWMarginalCostLosses>, putMWCostPart<2>,
              19);
    constexpr auto cong = &TBus::fMVARMarginalCostCongestion;
    constexpr auto loss = &TBus::fMVARMarginalCostLosses;
    mvarCostRow(t, 1211, "MargCostMvarCong", mvarCost<cong>, putMvarCostPart<cong, loss>, 14)
        .format(mvarCostText<1211>);
    mvarCostRow(t, 1212, "MargCostMvarLoss", mvarCost<loss>, putMvarCostPart<loss, cong>, 15)
        .format(mvarCostText<1212>);
    t.real(3862, 0, "MargCostAngle",
           [](const TBus& b, int32_t) -> Num {
               if (b.fAngleMarginalCost == 0) return std::nullopt;
               return b.fAngleMarginalCost * std::numbers::pi / 180.0;
           })
        .put(putAngleCost)
        .level(kLevelNever);
    // No OPF tableau: no per-constraint values.
    location0Texts(t.real(428, 0, "MargCostMWValue", none).units("$$$/ppph"),
                   "\\Price details per constraint appear here", false);
    location0Texts(t.real(1181, 0, "MargCostMvarValue", none).units("$$$/qqqh"),
                   "\\Price details per constraint appear here", false);
    location0Texts(t.real(988, 0, "MargControl", none), "\\Controls appear here", false);
    t.custom(388, 0, "OPFVoltBinding", FieldRowKind::Text)
        .format(bindingText)
        .put(putVoltBinding)
        .level(kLevelExternal);
    t.custom(388, 1, "OPFAngleBinding", FieldRowKind::Text)
        .format(bindingText)
        .put(putAngleBinding)
        .level(kLevelExternal);
    otherLocationsTakeNothing(t, 388).level(kLevelExternal).namesOtherLocations();
    t.custom(392, 0, "OPFUnenforceableVolt", FieldRowKind::Real)
        .format([](const TBus& b, const FieldTextArgs&) {
            return BooleanToYesOrBlank(b.VoltLPOPFUnenforceable());
        })
        .put([](TBus& b, int32_t, const std::string& v, std::string&) {
            b.SetVoltLPOPFUnenforceable(TextToBoolean(v));
            return true;
        })
        .level(kLevelExternal)
        .dbTextForNoValue("\"N\"");
    t.custom(3863, 0, "OPFUnenforceableAngle", FieldRowKind::Text)
        .format([](const TBus& b, const FieldTextArgs&) {
            return BooleanToYesOrBlank(TBus::bit(b.OPFOptByte, 1) || TBus::bit(b.OPFOptByte, 2));
        });
    t.real(
         3858, 0, "OPFAngleSpecified",
         [](const TBus& b, int32_t) -> Num { return b.fOPFAngleSpecified * kDeg; },
         [](TBus& b, int32_t, double v, std::string&) {
             b.fOPFAngleSpecified = static_cast<float>(v / kDeg);
             return true;
         })
        .enabled(notOnOPFControl);
    t.real(
         3859, 0, "OPFAngleTolerance",
         [](const TBus& b, int32_t) -> Num { return b.fOPFAngleTolerance * kDeg; },
         putAngleTolerance)
        .enabled(notOnOPFControl);
}

void lossRows(BusTable& t) {
    t.real(
         10, 0, "LossSensMW",
         [](const TBus& b, int32_t) -> Num { return b.GetLossSens(TPowerType::ptP); },
         [](TBus& b, int32_t, double v, std::string&) {
             b.fLossSensP = static_cast<float>(v);
             return true;
         })
        .level(lossSensLevel);
    t.real(
         11, 0, "LossSensMvar",
         [](const TBus& b, int32_t) -> Num { return b.GetLossSens(TPowerType::ptQ); },
         [](TBus& b, int32_t, double v, std::string&) {
             b.fLossSensQ = static_cast<float>(v);
             return true;
         })
        .level(lossSensLevel);
    t.real(246, 0, "LossPenFact", penaltyFactor).noValue("Infinite").storage(kCalculated);
    t.real(1128, 0, "DCLossMultiplier", member<&TBus::fDCLossMult>)
        .put(putDCLossMultiplier)
        .generic(0);
    // The OPF's lambda has no value without an OPF solution.
    Row& lambda = t.real(32, 0, "BusLambda", none).noValue(kNotValid).globalOnly().inheritedAvail();
    lambda.irregular().header = [](const ClassInfo& self, int32_t loc, TVmGenericDataModel* dm) {
        return self.SGGetColHeader(29, loc, dm);
    };
}

// --- Sensitivities ---

void sensitivityRows(BusTable& t) {
    t.real(270, 0, "SensdValuedPinj", [](const TBus& b, int32_t) -> Num {
         return b.fGenericSensP;
     }).generic(21);
    t.real(271, 0, "SensdValuedQinj", [](const TBus& b, int32_t) -> Num {
         return b.IsPVBus() ? std::nullopt : Num(b.fGenericSensQ);
     }).generic(22);
    t.real(282, 0, "SensdValuedVset", [](const TBus& b, int32_t) -> Num {
         return b.IsPVBus() ? Num(b.fGenericSensQ) : std::nullopt;
     }).generic(23);
    t.real(1574, 0, "SensdVdPself", none);
    t.real(1575, 0, "SensdVdPtrans", none);
    t.real(783, 0, "SensdVdQself", none);
    t.real(1576, 0, "SensdVdQtrans", none);
    t.real(1627, 0, "SensdAngledPinj", none).namesOtherLocations();
    t.real(1627, 1, "SensdAngledPtrans", none);
    t.real(1627, 2, "SensdAngledPself", none);
    t.real(1628, 0, "SensdAngledQinj", none).namesOtherLocations();
    t.real(1628, 1, "SensdAngledQtrans", none);
    t.real(1628, 2, "SensdAngledQself", none);
    t.real(3427, 0, "SensdVdControl", none);
    t.real(3428, 0, "SensdAngledControl", none);
    t.real(3430, 0, "SensdQdControl", none);
    t.real(4867, 0, "SenseVoltControlUp", none).namesOtherLocations();
    t.real(4867, 1, "SenseVoltControlDown", none);
    t.real(1231, 0, "ETLR", member<&TBus::fETLR>);
    t.real(1232, 0, "WTLR", member<&TBus::fWTLR>);
    location0Texts(t.real(1229, 0, "SensdValuedPinjMult", none), "", true);
    location0Texts(t.real(3881, 0, "SensMultMeterMultControl", none), "", true);
    auto no = [](const TBus&, int32_t) -> Num { return 0; };
    t.yesNo(4871, 0, "LikelyLowSolution", no).namesOtherLocations();
    t.maxLoc(4871, 2);
    t.yesNo(4872, 0, "HasNegativeReactanceBranches", no);
    t.real(471, 0, "BusLODFAngle", none).globalOnly().inheritedAvail();
    t.real(472, 0, "GenLODFMW", none).globalOnly().inheritedAvail();
}

// --- PV and QV analysis ---

template <int Bit>
Num pvMonitored(const TBus& b, int32_t) {
    return TBus::bit(b.fBooBytePVMon, Bit);
}
template <int Bit>
bool putPVMonitored(TBus& b, int32_t, double v, std::string&) {
    TBus::setBit(b.fBooBytePVMon, Bit, v != 0);
    return true;
}

// Load quantities are monitored only at a bus with loads.
bool hasLoads(const TBus& b, int32_t) {
    return !b.Loads().empty();
}
int32_t levelWithLoads(const TBus& b, int32_t) {
    return b.Loads().empty() ? kLevelNever : kLevelRun;
}

template <int Bit>
Row& pvRow(BusTable& t, uint16_t f, const char* name) {
    return t.yesNo(f, 0, name, pvMonitored<Bit>, putPVMonitored<Bit>);
}

const float kQVDefaults[3] = {0.1f, 1.1f, 0.01f};

template <int Which>
Num qvConstraint(const TBus& b, int32_t) {
    if (!b.QVCurveConstraints) return std::nullopt;
    return (*b.QVCurveConstraints)[Which];
}

// A blank entry restores the default; constraints equal to the defaults
// are dropped.
template <int Which>
bool putQVConstraint(TBus& b, int32_t, const std::string& text, std::string&) {
    std::string t = textutil::trimSpacesTabs(text);
    if (t.empty()) {
        if (b.QVCurveConstraints) (*b.QVCurveConstraints)[Which] = kQVDefaults[Which];
    } else {
        bool ok = false;
        double v = TryTextToReal(t, 0.0, ok);
        if (!ok) return true;
        if (!b.QVCurveConstraints)
            b.QVCurveConstraints =
                std::array<float, 3>{kQVDefaults[0], kQVDefaults[1], kQVDefaults[2]};
        (*b.QVCurveConstraints)[Which] = static_cast<float>(v);
    }
    if (b.QVCurveConstraints) {
        bool defaults = true;
        for (int i = 0; i < 3; ++i)
            if (std::fabs((*b.QVCurveConstraints)[i] - kQVDefaults[i]) > 1e-4) defaults = false;
        if (defaults) b.QVCurveConstraints.reset();
    }
    return true;
}

template <int Which>
Row& qvRow(BusTable& t, uint16_t f, const char* name) {
    return t.real(f, 0, name, qvConstraint<Which>).put(putQVConstraint<Which>).blanks();
}

void pvqvRows(BusTable& t) {
    pvRow<3>(t, 331, "PVMonVpu");
    pvRow<5>(t, 332, "PVMonVangle");
    pvRow<6>(t, 334, "PVMonLoadMW").level(levelWithLoads).toggleIf(hasLoads);
    pvRow<7>(t, 335, "PVMonLoadMvar").level(levelWithLoads).toggleIf(hasLoads);
    pvRow<8>(t, 1162, "PVMonShuntMvar");
    pvRow<4>(t, 1295, "PVMonKV");
    pvRow<2>(t, 782, "PVMonSensdVdQself");
    t.yesNo<&TBus::fPVMonSensVP>(1616, 0, "PVMonSensdVdPtrans");
    t.yesNo<&TBus::QVSelected>(4124, 0, "QVSelected");
    qvRow<0>(t, 532, "QVMinVolt");
    qvRow<1>(t, 533, "QVMaxVolt");
    qvRow<2>(t, 534, "QVStepSize");
}

// --- Fault analysis (no fault results) ---

Num drivingPointImpedance(const TBus& b, int32_t loc) {
    switch (loc) {
        case 0:
            return b.fDriveZR;
        case 1:
            return b.fDriveZX;
        case 2:
            return std::hypot(static_cast<double>(b.fDriveZR), b.fDriveZX);
        case 3:
            return std::atan2(static_cast<double>(b.fDriveZX), b.fDriveZR) * kDeg;
        default:
            return std::nullopt;
    }
}

// Sequence rows: locations 0 to 2 named with their suffixes, the other
// locations with the texts of location 0.
void sequenceRows(BusTable& t, uint16_t f, const char* const names[3], const char* units) {
    static const char* const suffixes[3] = {" +", " -", " 0"};
    for (int32_t loc = 0; loc < 3; ++loc)
        t.real(f, loc, names[loc], none).units(units).suffix(suffixes[loc]);
    otherLocationsEmpty(t, f).suffix("");
}

void faultRows(BusTable& t) {
    static const char* const vpu[3] = {"FaultVpuPos", "FaultVpuNeg", "FaultVpuZero"};
    static const char* const angle[3] = {"FaultVanglePos", "FaultVangleNeg", "FaultVangleZero"};
    static const char* const thev[3] = {"FaultThevImpPos", "FaultThevImpNeg", "FaultThevImpZero"};
    sequenceRows(t, 456, vpu, "pu");
    sequenceRows(t, 458, angle, "deg");
    sequenceRows(t, 648, thev, "pu");
    t.real(3376, 0, "FaultThevImpR", none).suffix(" R");
    t.real(3376, 1, "FaultThevImpX", none).suffix(" X");
    otherLocationsEmpty(t, 3376).suffix("");
    t.real(1794, 0, "FaultCurMag", none).units("p.u.").namesOtherLocations();
    t.real(1795, 0, "FaultCurAngle", none).units("deg").namesOtherLocations();
    t.real(4519, 0, "DriveZR", drivingPointImpedance).namesOtherLocations();
    t.real(4519, 1, "DriveZX", drivingPointImpedance);
    t.real(4519, 2, "DriveZMag", drivingPointImpedance);
    t.real(4519, 3, "DriveZDeg", drivingPointImpedance);
}

// --- GIC (no GIC solution; the bus has no substation) ---

void gicRows(BusTable& t) {
    const auto dcVolt = member<&TBus::fGICDCVolt>;
    auto zero = [](const TBus&, int32_t) -> Num { return 0.0; };
    t.real(3544, 0, "GICDCVolt", dcVolt).units("Volts").generic(2);
    t.real(3542, 0, "GICSubDCVoltGround", zero).units("Volts").generic(3);
    t.real(3543, 0, "GICSubDCVoltNeutral", dcVolt).units("Volts").generic(4);
    t.real(3613, 0, "GICResistance", none).units("Ohms");
    t.real(3614, 0, "GICConductance", none).units("Simens");
    t.real(3615, 0, "GICAmpsToNeutral", none).units("Amps").generic(1);
    t.real(4164, 0, "GICNortonI", none).units("Amps");
    t.real(4165, 0, "GeomagneticLatitude", none);
    t.real(4166, 0, "GeomagneticLongitude", none);
    t.real(4167, 0, "GICLatitudeScalar", none);
    t.real(4194, 0, "GICEarthResistivityScalar", [](const TBus&, int32_t) -> Num { return 1.0; });
    t.real(4195, 0, "GICTotalEfieldScalar", none);
    t.real(3661, 0, "GICElectricFieldVKM", zero).namesOtherLocations();
    t.real(3661, 1, "GICElectricFieldVMile", zero);
    t.real(4504, 0, "GICElectricFieldDeg", zero);
    t.yesNo<&TBus::fGICIgnoreFull>(4798, 0, "GICBusIgnoreFull");
}

// --- Network matrices and the quick power-flow lines (no names) ---

std::string matrixHeader(const ClassInfo& self, uint16_t f, int32_t loc, TVmGenericDataModel* dm) {
    const TPowerSystem* ps = caseOfDataModel() ? caseOfDataModel()(dm) : nullptr;
    return TBus::NetworkMatrixColHeader(self, ps, f, loc);
}

template <uint16_t F>
std::string matrixHeaderOf(const ClassInfo& self, int32_t loc, TVmGenericDataModel* dm) {
    return matrixHeader(self, F, loc, dm);
}

template <uint16_t F>
Row& matrixRow(Row& r) {
    r.globalOnly().inheritedAvail().irregular().header = matrixHeaderOf<F>;
    return r;
}

std::string jacobianRowText(const TBus& b, const FieldTextArgs& a) {
    if (a.loc == 1) return "Real Power ";
    std::string q = b.GetCatQ();
    if (!q.empty() && q[0] == 'Q') return "Reactive Power " + q.substr(1);
    if (!q.empty() && q[0] == 'V') return "Voltage Magnitude " + q.substr(1);
    return q;
}

std::string poutText(const TBus& b, const FieldTextArgs& a) {
    if ((a.loc < 0 || a.loc > 9) && a.loc != 19) return "Not done yet";
    double mw = 0, mvr = 0;
    return b.Pout(b.GetOutputType(), a.loc, dcMode(), mw, mvr, false);
}

void matrixRows(BusTable& t) {
    matrixRow<563>(t.custom(563, 0, "YBus", FieldRowKind::Text));
    matrixRow<1057>(t.custom(1057, 0, "PosSeqMatrix", FieldRowKind::Text));
    matrixRow<1058>(t.custom(1058, 0, "NegSeqMatrix", FieldRowKind::Text));
    matrixRow<1059>(t.custom(1059, 0, "ZeroSeqMatrix", FieldRowKind::Text));
    matrixRow<568>(t.custom(568, 0, "JacID", FieldRowKind::Text).format(jacobianRowText));
    // Without a Jacobian the block entries are 0 and valid.
    matrixRow<569>(t.real(569, 0, "JacElement", [](const TBus&, int32_t) -> Num { return 0.0; }));
    matrixRow<2835>(t.real(2835, 0, "BPMatEle", none));
    matrixRow<2836>(t.real(2836, 0, "BPPMatEle", none));
    t.custom(361, 0, "BusPout", FieldRowKind::Text).format(poutText).globalOnly().inheritedAvail();
}

}  // namespace

void resultRows(BusTable& t) {
    opfRows(t);
    lossRows(t);
    sensitivityRows(t);
    pvqvRows(t);
    faultRows(t);
    gicRows(t);
    matrixRows(t);
}

}  // namespace kx::busfield

namespace kx {

// A blank QV constraint shows the default the QV tool uses.
std::string TBus::sgGetFieldNonBlank(uint16_t field, int32_t loc, int32_t digits, int32_t decimals,
                                     TVmGenericDataModel* dm) const {
    std::string t = TPSElement::sgGetFieldNonBlank(field, loc, digits, decimals, dm);
    if (!t.empty() || field < 532 || field > 534) return t;
    const std::size_t i = field - 532u;
    double v = QVCurveConstraints ? (*QVCurveConstraints)[i] : busfield::kQVDefaults[i];
    return FormatReal(v, digits, decimals);
}

}  // namespace kx
