// Bus field rows: load, generation, shunts and net injection (device sums
// in display units of the case's MVA base), the load's dynamic models, and
// remote regulation with voltage droop.
#include <cmath>

#include "case/bus/BusDevices.hpp"
#include "case/bus/BusFieldTables.hpp"
#include "case/system/PowerSystem.hpp"
#include "core/text/NumberFormat.hpp"
#include "core/text/TextConvert.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/FieldCaptions.hpp"

namespace kx::busfield {

namespace {

// The kinds of device a summed field belongs to (sgGetObjectType).
constexpr int32_t kGenerators = 1;
constexpr int32_t kLoads = 2;
constexpr int32_t kShunts = 3;

bool hasLoads(const TBus& b) {
    return !b.Loads().empty();
}

// A per-unit sum of the bus's loads in display units; none without loads.
template <double (*Sum)(const TBus&, int32_t)>
Num loadSum(const TBus& b, int32_t loc) {
    if (!hasLoads(b)) return std::nullopt;
    return Sum(b, loc) * mvaBase(b);
}
double loadMW(const TBus& b, int32_t) {
    return b.BLMW(dcMode());
}
double loadMvar(const TBus& b, int32_t) {
    return b.BLMvr(dcMode());
}
double loadMVA(const TBus& b, int32_t) {
    double p = b.BLMW(dcMode()), q = b.BLMvr(dcMode());
    return std::sqrt(p * p + q * q);
}
// Distributed generation is not modelled on loads yet: its sums are 0.
double noDistGen(const TBus&, int32_t) {
    return 0.0;
}

// The power factor of the load (location 0) or of the load and the bus
// shunt (location 1).
Num loadPowerFactor(const TBus& b, int32_t loc) {
    if (!hasLoads(b) || loc < 0 || loc > 1) return std::nullopt;
    double p = b.BLMW(dcMode()), q = b.BLMvr(dcMode());
    if (loc == 1) {
        p += b.BusShunt(TPowerType::ptP, false);
        q -= b.BusShunt(TPowerType::ptQ, false);
    }
    if (p == 0) return 0.0;
    return std::cos(std::atan2(q, p));
}

double genSum(const TBus& b, bool justOnline, double TGen::*member) {
    double s = 0;
    for (const TGen* g : b.gens)
        if (!justOnline || g->Online()) s += g->*member;
    return s;
}
double genSumF(const TBus& b, bool justOnline, float TGen::*member) {
    double s = 0;
    for (const TGen* g : b.gens)
        if (!justOnline || g->Online()) s += g->*member;
    return s;
}

// A generator sum in display units (location 1: the online generators
// only); none without generators.
template <float TGen::*Member>
Num genLimitSum(const TBus& b, int32_t loc) {
    if (!b.HasGens()) return std::nullopt;
    return genSumF(b, loc == 1, Member) * mvaBase(b);
}

// The generator percentage: 0 for an empty range; for a range across 0 the
// share of the limit on the value's side; otherwise the position in the
// range.
double genPercent(double v, double lo, double hi) {
    if (hi - lo <= 0) return 0.0;
    if (hi > 0 && lo < 0) return v >= 0 ? 100.0 * v / hi : 100.0 * (-v) / lo;
    return 100.0 * (v - lo) / (hi - lo);
}

Num genMvarPercent(const TBus& b, int32_t) {
    if (!b.HasGens()) return std::nullopt;
    if (b.GenNumberOnline() == 0) return 0.0;
    return genPercent(b.SumGenMVR(true), genSumF(b, true, &TGen::PRIVATE_minvar),
                      genSumF(b, true, &TGen::PRIVATE_maxvar));
}

Num genMWPercent(const TBus& b, int32_t) {
    if (!b.HasGens()) return std::nullopt;
    if (b.GenNumberOnline() == 0) return 0.0;
    return genPercent(genSum(b, true, &TGen::MWRef), genSumF(b, true, &TGen::MinMW),
                      genSumF(b, true, &TGen::MaxMW));
}

// The bus's own shunt: actual, or nominal at location 1 (where it is
// entered).
template <TPowerType Kind>
Num busShunt(const TBus& b, int32_t loc) {
    return b.BusShunt(Kind, loc == 1) * mvaBase(b);
}
template <float TBus::*Member>
bool putNominalShunt(TBus& b, int32_t, double v, std::string&) {
    b.*Member = static_cast<float>(v / mvaBase(b));
    return true;
}

// Switched shunts: the present output, or the nominal output of those on
// line (location 1). Their block limits and capacities are not held by the
// shunt model yet, so those fields have no value.
template <TPowerType Kind>
Num switchedShunts(const TBus& b, int32_t loc) {
    if (b.SSCount() == 0) return std::nullopt;
    if (loc != 1) return b.TotalSwitchedShuntValue(Kind) * mvaBase(b);
    double sum = 0.0;
    for (const auto& sh : b.SwitchedShunts())
        if (sh->Online())
            sum += Kind == TPowerType::ptQ ? sh->PRIVATE_NomValue : sh->PRIVATE_NomValueG;
    return sum * mvaBase(b);
}

template <TPowerType Kind>
Num netInjection(const TBus& b, int32_t) {
    return b.GetBusNetInjection(Kind, dcMode()) * mvaBase(b);
}

bool putFeederType(TBus& b, int32_t, const std::string& t, std::string&) {
    // Feeder types are looked up in the case's list; without one only
    // clearing is possible.
    if (textutil::trimSpacesTabs(t).empty()) b.TSFeederTypeName.clear();
    return true;
}

// --- Remote regulation (the bus's regulation group) ---

Num regulatedVoltSet(const TBus& b, int32_t) {
    if (b.RegBuses.empty()) return std::nullopt;
    return b.RegBuses.front()->GenVoltSet();
}

bool putRegulatedVoltSet(TBus& b, int32_t, double v, std::string&) {
    if (!b.RegBuses.empty()) b.GenRegGroupChangeSetVolt(static_cast<float>(v));
    return true;
}

std::string regulationOnAVR(const TBus& b, const FieldTextArgs&) {
    if (b.RegBuses.empty()) return {};
    switch (b.GenRegGroupAVRAble()) {
        case 0:
            return "No";
        case 1:
            return "Yes";
        default:
            return "Mixed";
    }
}

bool putRegulationOnAVR(TBus& b, int32_t, const std::string& t, std::string&) {
    const int c = firstLetter(t);
    if (c == kBlankEntry) return true;
    b.GenRegGroupSetAVRAble(!(c == '0' || c == 'F' || c == 'N'));
    return true;
}

// The var range of the group (only summed; nothing is changed).
template <bool Max>
Num regulationVarLimit(const TBus& b, int32_t) {
    double mx = 0.0, mn = 0.0;
    const_cast<TBus&>(b).GenRegGroupVarRange(mx, mn, nullptr);
    return (Max ? mx : mn) * mvaBase(b);
}

void loadAndGenerationRows(BusTable& t) {
    t.real(12, 0, "LoadMW", loadSum<loadMW>).units("ppp").storage(kCustom).objectKind(kLoads);
    t.real(13, 0, "LoadMvar", loadSum<loadMvar>).units("qqq").storage(kCustom).objectKind(kLoads);
    t.real(415, 0, "LoadMVA", loadSum<loadMVA>).units("sss").storage(kCustom).objectKind(kLoads);
    t.real(1177, 0, "LoadPowerFactor", loadPowerFactor)
        .units("pf")
        .storage(kCustom)
        .namesOtherLocations();
    t.real(1177, 1, "LoadShuntPowerFactor", loadPowerFactor).units("pf").storage(kCustom);
    t.real(14, 0, "GenMW",
           [](const TBus& b, int32_t) -> Num {
               return b.HasGens() ? Num(b.SumGenMW() * mvaBase(b)) : std::nullopt;
           })
        .units("ppp")
        .storage(kCustom)
        .objectKind(kGenerators);
    t.real(15, 0, "GenMvar",
           [](const TBus& b, int32_t) -> Num {
               return b.HasGens() ? Num(b.SumGenMVR(true) * mvaBase(b)) : std::nullopt;
           })
        .units("qqq")
        .storage(kCustom)
        .objectKind(kGenerators);
    t.real(94, 0, "GenMWMin", genLimitSum<&TGen::MinMW>)
        .units("ppp")
        .storage(kCustom)
        .objectKind(kGenerators);
    t.real(95, 0, "GenMWMax", genLimitSum<&TGen::MaxMW>)
        .units("ppp")
        .storage(kCustom)
        .objectKind(kGenerators);
    t.real(97, 0, "GenMvarMin", genLimitSum<&TGen::PRIVATE_minvar>)
        .units("qqq")
        .storage(kCustom)
        .objectKind(kGenerators);
    t.real(98, 0, "GenMvarMax", genLimitSum<&TGen::PRIVATE_maxvar>)
        .units("qqq")
        .storage(kCustom)
        .objectKind(kGenerators);
    t.real(4855, 0, "GenMWPercent", genMWPercent);
    t.real(4854, 0, "GenMvarPercent", genMvarPercent);
}

void shuntRows(BusTable& t) {
    t.real(16, 0, "ActG", busShunt<TPowerType::ptP>)
        .put(takeNothing)
        .level(kLevelNever)
        .namesOtherLocations()
        .units("ppp")
        .storage(kCustom);
    t.real(16, 1, "NomG", busShunt<TPowerType::ptP>, putNominalShunt<&TBus::fg>)
        .units("ppp")
        .storage(kCustom);
    t.real(17, 0, "ActB", busShunt<TPowerType::ptQ>)
        .put(takeNothing)
        .level(kLevelNever)
        .namesOtherLocations()
        .units("qqq")
        .storage(kCustom);
    t.real(17, 1, "NomB", busShunt<TPowerType::ptQ>, putNominalShunt<&TBus::fbcap>)
        .units("qqq")
        .storage(kCustom);
    t.real(18, 0, "ShuntMvar", switchedShunts<TPowerType::ptQ>)
        .units("qqq")
        .storage(kCustom)
        .objectKind(kShunts)
        .namesOtherLocations();
    t.real(18, 1, "ShuntMvarNom", switchedShunts<TPowerType::ptQ>)
        .units("qqq")
        .storage(kCustom)
        .objectKind(kShunts);
    t.real(283, 0, "ShuntMvarNomMax", none).units("qqq").storage(kCustom).objectKind(kShunts);
    t.real(284, 0, "ShuntMvarNomMin", none).units("qqq").storage(kCustom).objectKind(kShunts);
    t.real(1265, 0, "ShuntMW", switchedShunts<TPowerType::ptP>)
        .units("ppp")
        .storage(kCustom)
        .namesOtherLocations();
    t.real(1265, 1, "ShuntMWNom", switchedShunts<TPowerType::ptP>).units("ppp").storage(kCustom);
    t.real(4162, 0, "ShuntTotalMVACap", none).namesOtherLocations();
    t.real(4162, 1, "ShuntTotalMVACapInservice", none);
}

void injectionRows(BusTable& t) {
    t.real(4305, 0, "DistMW", loadSum<noDistGen>).units("ppp").storage(kCustom).objectKind(kLoads);
    t.real(4306, 0, "DistMvar", loadSum<noDistGen>)
        .units("qqq")
        .storage(kCustom)
        .objectKind(kLoads);
    t.real(1769, 0, "NetMW", netInjection<TPowerType::ptP>).units("ppp").storage(kCustom);
    t.real(1770, 0, "NetMvar", netInjection<TPowerType::ptQ>).units("qqq").storage(kCustom);
    t.real(1771, 0, "NetMVA", netInjection<TPowerType::ptS>).units("sss").storage(kCustom);
    // The mismatch vectors belong to a power-flow solution the case does
    // not hold; buses without a Y-bus position have none.
    t.real(26, 0, "MismatchP", none).units("ppp");
    t.real(27, 0, "MismatchQ", none).units("qqq");
    t.real(28, 0, "MismatchS", none).units("sss");
    t.real(132, 0, "ThroughFlowMW", none).units("ppp").generic(25);
    t.real(133, 0, "ThroughFlowMvar", none).units("qqq").generic(24);
    t.real(316, 0, "MWDistance", none).units("ppp*D");
}

// The dynamic models of the bus's loads (captions of the load class).
void loadModelRows(BusTable& t) {
    const ClassInfo& load = TBusLoad::Class();
    t.text(4312, 0, "TSDistGen",
           [](const TBus& b, int32_t) { return b.TSLoadDistGenModelList.GetListAsString(false); })
        .captionsOf(load)
        .generic(4);
    t.real<&TBus::TSLoadDistGenMVABase>(478, 0, "TSDistGenMVABase")
        .units("sss")
        .captionsOf(load)
        .generic(27);
    t.text(3833, 0, "TSDistEquiv", [](const TBus& b, int32_t) { return b.TSFeederTypeName; })
        .put(putFeederType)
        .blanks()
        .captionsOf(load)
        .generic(3);
    t.real<&TBus::TSFeederMVABase>(4671, 0, "TSDistEquivMVABase").captionsOf(load).generic(26);
}

// Remote regulation (the bus's group) and voltage droop (no droop lists).
void regulationRows(BusTable& t) {
    t.real(19, 0, "GenRemRegVoltSet", regulatedVoltSet, putRegulatedVoltSet).units("pu");
    t.real(20, 0, "GenRemRegVoltError", [](const TBus& b, int32_t) -> Num {
         if (b.RegBuses.empty()) return std::nullopt;
         return b.RegBuses.front()->GenVoltSet() - b.fvolt;
     }).units("pu");
    t.yesNo(
         21, 0, "GenRemRegAVR",
         [](const TBus& b, int32_t) -> Num { return b.GenRegGroupAVRAble() == 1; },
         [](TBus& b, int32_t, double v, std::string&) {
             b.GenRegGroupSetAVRAble(v != 0);
             return true;
         })
        .format(regulationOnAVR)
        .put(putRegulationOnAVR);
    t.real(22, 0, "GenRemRegMvar", [](const TBus& b, int32_t) -> Num {
         return b.GenRegGroupVars() * mvaBase(b);
     }).units("qqq");
    t.real(23, 0, "GenRemRegMvarMin", regulationVarLimit<false>).units("qqq");
    t.real(24, 0, "GenRemRegMvarMax", regulationVarLimit<true>).units("qqq");
    t.integer(372, 0, "RegCount", member<&TBus::fNumRegulators>);
    t.custom(1666, 0, "RegList", FieldRowKind::Text)
        .tableRowName("BusPVRegString")
        .namesOtherLocations();
    t.custom(1666, 1, "RegXFList", FieldRowKind::Text);
    t.custom(1666, 2, "RegShuntList", FieldRowKind::Text);
    t.custom(1666, 3, "RegGenList", FieldRowKind::Text);
    t.custom(1666, 4, "RegVSCDCList", FieldRowKind::Text);
    t.real(4770, 0, "DroopMvarArriving", none);
    t.real(4773, 0, "DroopMvarGenRegBus", none);
    t.real(4774, 0, "DroopMvarCurve", none).namesOtherLocations();
    t.real(4774, 1, "DroopMvarMismatch", none);
    t.integer(2212, 0, "DroopCountEquation", none).width(0).namesOtherLocations();
    t.integer(2212, 1, "DroopCountGen", none).width(0);
    t.custom(2767, 0, "DroopNames", FieldRowKind::Text);
    t.custom(2257, 0, "DroopValidation", FieldRowKind::Text);
}

// Regulation fields without a variable name of the bus.
void unnamedRegulationRows(BusTable& t) {
    Row& genNum = t.integer(25, 0, "BusRGGenNum", [](const TBus&, int32_t) -> Num { return 0.0; })
                      .format([](const TBus&, const FieldTextArgs&) { return std::string(); })
                      .globalOnly()
                      .hidden();
    genNum.irregular().header = [](const ClassInfo& self, int32_t loc, TVmGenericDataModel*) {
        return GetObjectHeaderCaption(self, 25, 0) + (loc != 0 ? std::to_string(loc) : "");
    };
    t.custom(985, 0, "BusRegHeadNum", FieldRowKind::Text)
        .format([](const TBus& b, const FieldTextArgs& a) -> std::string {
            if (!b.RegHead) return {};
            return b.RegHead == &b ? "Self" : IntToStrWidth(b.RegHead->fnum, a.digits);
        })
        .globalOnly()
        .inheritedAvail();
    t.yesNo(986, 0, "BusRegSlave", member<&TBus::fRegSlave>).globalOnly().inheritedAvail();
}

}  // namespace

void powerRows(BusTable& t) {
    loadAndGenerationRows(t);
    shuntRows(t);
    injectionRows(t);
    loadModelRows(t);
    regulationRows(t);
    unnamedRegulationRows(t);
}

}  // namespace kx::busfield
