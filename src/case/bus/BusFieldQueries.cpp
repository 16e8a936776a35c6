// Class-level answers of the bus's field protocol beyond its field rows:
// the answers read from row facts (device kinds, pad widths, database
// texts), the enabled state of a disconnected bus, the network-matrix
// columns, the transient-stability fields and the quick power-flow lines.
#include <algorithm>
#include <cmath>

#include "case/bus/BusFieldTables.hpp"
#include "case/system/PowerSystem.hpp"
#include "core/text/NumberFormat.hpp"
#include "core/text/TextConvert.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/options/DisplayUnits.hpp"
#include "objects/base/FieldCaptions.hpp"
#include "objects/options/SimSimulationOptions.hpp"

namespace kx {

// --- Answers read from the rows ---

int32_t TBus::sgGetObjectType(uint16_t field, int32_t loc) const {
    const FieldRowBase* r = FieldTableBase::findRow(Class(), field, loc);
    return r ? r->objectType : 0;
}

int32_t TBus::sgGetFieldPadSpacesForAUX(uint16_t field, int32_t loc) const {
    const FieldRowBase* r = FieldTableBase::findRow(Class(), field, loc);
    return r ? r->auxPad : 0;
}

std::string TBus::SGGetDBField(uint16_t field, int32_t loc, int32_t digits,
                               int32_t decimals) const {
    std::string t = textutil::trimSpacesTabs(SGGetField(field, loc, digits, decimals));
    const FieldRowBase* r = FieldTableBase::findRow(Class(), field, loc);
    if (r && !r->dbNoValue.empty() && t == r->noValueText) return r->dbNoValue;
    return t;
}

// --- Enabled state ---

TFieldEnabled TBus::GetFieldEnabled(TOutputType ot, uint16_t field, int32_t loc,
                                    std::string& explanation) const {
    // The bus's own rows check the bus's state first, then their rules.
    TFieldEnabled base = TPSElement::GetFieldEnabled(ot, field, loc, explanation);
    if (base != 1) return base;
    return busfield::inService(*this, explanation);
}

// --- Network matrices ---

bool TBus::IsNetworkMatrixField(uint16_t field) {
    switch (field) {
        case 563:
        case 1057:
        case 1058:
        case 1059:
        case 568:
        case 569:
        case 2835:
        case 2836:
            return true;
        default:
            return false;
    }
}

std::string TBus::NetworkMatrixColHeader(const ClassInfo& cls, const TPowerSystem* ps,
                                         uint16_t field, int32_t loc) {
    if (field == 568) return GetObjectHeaderCaption(cls, 568, 0);
    if (!ps) return {};
    const int32_t n = ps->BusCount();
    auto busNum = [ps](int32_t k) { return std::to_string(ps->BusAt(k - 1)->fnum); };
    switch (field) {
        case 563:
        case 1057:
        case 1058:
        case 1059:
            if (loc < 1 || loc > n) return {};
            return GetObjectHeaderCaption(cls, 563, 0) + IntToStrWidth(ps->BusAt(loc - 1)->fnum, 5);
        case 569: {
            if (busfield::dcMode()) {
                if (loc < 1 || loc > n) return {};
                return GetObjectHeaderCaption(cls, 569, 0) + busNum(loc);
            }
            // The polar form of the Jacobian (the only form the solution uses).
            if (loc >= 1 && loc <= n) return GetObjectHeaderCaption(cls, 569, 0) + busNum(loc);
            if (loc > n && loc <= 2 * n)
                return GetObjectHeaderCaption(cls, 569, 1) + busNum(loc - n);
            return {};
        }
        case 2835:
        case 2836:
            if (loc < 1 || loc > n) return {};
            return GetObjectHeaderCaption(cls, 569, field == 2835 ? 1 : 0) + busNum(loc);
        default:
            return {};
    }
}

TBus* TBus::SGGetFieldObject(uint16_t field, int32_t loc, const TPowerSystem* ps) {
    if (!ps) return nullptr;
    const int32_t n = ps->BusCount();
    switch (field) {
        case 563:
        case 1057:
        case 1058:
        case 1059:
        case 2835:
        case 2836:
            return loc >= 1 && loc <= n ? ps->BusAt(loc - 1) : nullptr;
        case 569:
            if (loc >= 1 && loc <= n) return ps->BusAt(loc - 1);
            if (loc > n && loc <= 2 * n) return ps->BusAt(loc - n - 1);
            return nullptr;
        default:
            return nullptr;
    }
}

// --- Bus operations the field values use ---

std::string TBus::NomKVStringMinROD(double v, int32_t minDecimals) {
    int32_t d = v < 0.001  ? 7
                : v < 0.01 ? 6
                : v < 0.1  ? 5
                : v < 1    ? 4
                : v < 10   ? 3
                : v < 100  ? 2
                : v < 1000 ? 1
                           : 0;
    return textutil::trimSpacesTabs(FormatReal(v, 8, std::max(d, minDecimals)));
}

std::string TBus::NameNomKVString() const {
    return textutil::trimSpacesTabs(fname) + "_" + NomKVStringMinROD(fnomvoltage, 0);
}

double TBus::getFrequency() const {
    return TSimSimulationOptions::values().SysNominalFrequency + fDeltaFrequency;
}

float TBus::GetBusNetInjection(TPowerType type, bool forDCPF) const {
    double p = SumGenMW() - BLMW(forDCPF) - BusShunt(TPowerType::ptP, false) -
               TotalSwitchedShuntValue(TPowerType::ptP);
    double q = SumGenMVR(true) - BLMvr(forDCPF) + BusShunt(TPowerType::ptQ, false) +
               TotalSwitchedShuntValue(TPowerType::ptQ);
    switch (type) {
        case TPowerType::ptP:
            return static_cast<float>(p);
        case TPowerType::ptQ:
            return static_cast<float>(q);
        case TPowerType::ptS:
            return static_cast<float>(std::sqrt(p * p + q * q));
        default:
            return 0.0f;
    }
}

bool TBus::sgGetValueVector(uint16_t field, int32_t, std::vector<double>* list,
                            int returnKind) const {
    if (!list) return false;
    list->clear();
    bool result = false;
    if (field == 1288) {
        list->push_back(fnomvoltage);
        result = true;
    }
    std::sort(list->begin(), list->end());
    if (!list->empty() && returnKind == 1) list->resize(1);
    if (!list->empty() && returnKind == 2) list->erase(list->begin(), list->end() - 1);
    return result;
}

// --- Transient stability ---

namespace {

// The bus fields a transient-stability remedial action may read, with the
// field of the transient results that stands for each (0: itself) and
// whether the field is a status (the second kind of field).
struct TransientField {
    uint16_t field;
    uint16_t resultField;
    bool status;
};
constexpr TransientField kTransientFields[] = {
    {3, 2229, false}, {4, 4528, false}, {6, 2230, false},
    {7, 4532, false}, {1178, 0, false}, {1118, 0, true},
};

const TransientField* transientField(uint16_t field, int32_t loc) {
    if (loc != 0) return nullptr;
    for (const TransientField& t : kTransientFields)
        if (t.field == field) return &t;
    return nullptr;
}

}  // namespace

bool TBus::IsValidTransientRASField(uint16_t field, int32_t loc, bool& first, bool& second) const {
    first = second = false;
    const TransientField* t = transientField(field, loc);
    if (t) second = t->status;
    return t != nullptr;
}

void TBus::ReturnTxFieldFromTSField(uint16_t field, int32_t loc, uint16_t& txField,
                                    int32_t& txLoc) const {
    txField = field;
    txLoc = loc;
    const TransientField* t = transientField(field, loc);
    if (t && t->resultField != 0) txField = t->resultField;
}

// --- Small queries ---

bool TBus::LimitViol(uint16_t field, int32_t) const {
    // Voltage violations need the limit groups of the case, which it does
    // not hold yet.
    if ((field != 23 && field != 24) || RegBuses.empty()) return false;
    double mx = 0.0, mn = 0.0;
    const_cast<TBus*>(this)->GenRegGroupVarRange(mx, mn, nullptr);
    const double q = GenRegGroupVars();
    return field == 23 ? q <= mn : q >= mx;
}

bool TBus::IncludedInLPOPF() const {
    // No area of the case is on OPF control.
    return false;
}

// --- Quick power-flow list ---

std::string TBus::Pout(TOutputType, int poutType, bool justShowDCPF, double& tmw, double& tmvr,
                       bool includeGICFlows) const {
    tmw = 0;
    tmvr = 0;
    auto field = [this](uint16_t f, int32_t w, int32_t d) { return SGGetField(f, 0, w, d); };
    auto value = [this](uint16_t f) {
        bool ok = false;
        return SGGetValue(f, 0, GetOutputType(), ok);
    };
    switch (poutType) {
        case 1: {
            std::string s = "BUS " + IntToStrWidth(fnum, 7) + " " + PadRightTrimmed(fname, 12) +
                            " " + FormatReal(fnomvoltage, 5, 1) + "   ppp";
            if (!justShowDCPF) s += "    qqq     sss";
            s += "   % ";
            if (includeGICFlows) s += "GIC Amps ";
            s += field(3, 6, 4) + " " + field(6, 6, 2) + IntToStrWidth(fareanum, 4) + " ";
            if (BusPS && fareanum >= 1) s += BusPS->AreaName(fareanum);
            return ReplaceUnitPlaceholders(s);
        }
        case 2:
            return "Nominal kV: " + FormatReal(fnomvoltage, 6, 1) + "   " +
                   IntToStrWidth(fareanum, 3) + std::string(42, ' ') + field(8, 7, 5) + "  " +
                   field(9, 7, 5);
        case 3: {
            double mw = value(16), mvar = value(17);
            std::string s = " SHUNT [GEN = +]           " + FormatReal(-mw, 8, 2);
            if (!justShowDCPF)
                s += FormatReal(mvar, 8, 2) + FormatReal(std::sqrt(mw * mw + mvar * mvar), 8, 1);
            return s;
        }
        case 4: {
            double mvar = value(18);
            std::string s = " TOTAL SWITCHED SHUNT          0.00" + FormatReal(mvar, 8, 2);
            if (!justShowDCPF) s += FormatReal(std::fabs(mvar), 8, 1);
            if (includeGICFlows) s += FormatReal(0.0, 8, 2);
            return s;
        }
        case 7:
            return " GIC DC Volt = " + field(3544, 7, 2);
        default:
            // Kind 19 (mismatch) needs a built Y-bus, which the case does
            // not hold: its line is empty.
            return {};
    }
}

}  // namespace kx
