#include "case/bus/Bus.hpp"

#include <cmath>
#include <numbers>

#include "case/topology/Connection.hpp"
#include "case/topology/Island.hpp"
#include "case/system/PowerSystem.hpp"
#include "core/text/NumberFormat.hpp"
#include "core/text/TextConvert.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/Registry.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TBus, TPSElement)

namespace {

std::string padLeft(const std::string& s, int width) {
    return static_cast<int>(s.size()) >= width ? s : std::string(width - s.size(), ' ') + s;
}
std::string padRight(const std::string& s, int width) {
    return static_cast<int>(s.size()) >= width ? s : s + std::string(width - s.size(), ' ');
}
std::string trimBlanks(const std::string& s) {
    std::size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}
// Nominal kV with one decimal, left-padded to `width`.
std::string kvText(float kv, int width) {
    return padLeft(FormatReal(kv, 0, 1), width);
}

}  // namespace

VmPtr<TBus> TBus::Create(TPowerSystem* tBusPS, const std::string& tname, int32_t tnum,
                         int32_t tarea, int32_t tBalancingAuthorityNum, int32_t tzone, double tvolt,
                         double tangle, float tnomvolt, float tg, float tb) {
    VmPtr<TBus> b = makeVm<TBus>();
    b->fBreakerGroupNum = -1;
    b->fpNode = b.get();
    b->BusPS = tBusPS;
    b->fnum = tnum;
    b->fMyCat = kBusCatLoad;
    b->fstatus = 1;
    b->fvolt = tvolt;
    b->fangle = tangle * std::numbers::pi / 180.0;
    b->fname = trimBlanks(tname).empty() ? std::to_string(tnum) : tname;
    b->fareanum = tarea;
    b->fzonenum = tzone;
    b->fBalancingAuthorityNum = tBalancingAuthorityNum;
    b->fnomvoltage = tnomvolt;
    b->fLongName = b->fname + " " + FormatRealSignificant(tnomvolt, 6);
    b->fg = tg;
    b->fbcap = tb;
    b->fDCLossMult = 1.0f;
    b->InitFields(true);
    b->fMonEle = 1;
    b->fDevOwner = 1;
    return b;
}

TBus::~TBus() {
    DestroyConLL();
    if (pIsland) pIsland->RemoveIslandBus(this);
}

void TBus::InitFields(bool SetupContingencyViolList) {
    if (SetupContingencyViolList)
        ContingencyViolList = std::make_unique<TContingencyObjectViolList>();
    if (fangle == 0.0) {
        fe = fvolt;
        ff = 0.0;
    } else {
        ToRectangular();
    }
    fNumRegulators = 0;
    setBit(BooByte, 7, false);  // ScaleMe
    setBit(BooByte, 8, false);  // Drawn
    Setareaslack(false);
    fOscHighLow = 0;
    IsViableRemoteRegulatorSet(true);
    fRegVolt = 0.0f;
}

void TBus::Assign(const TVmObject& source) {
    const auto* src = dynamic_cast<const TBus*>(&source);
    if (!src || src == this) return;
    fbcap = src->fbcap;
    fnum = src->fnum;
    fMyCat = src->fMyCat;
    fstatus = src->fstatus;
    fvolt = src->fvolt;
    fangle = src->fangle;
    fe = src->fe;
    ff = src->ff;
    fname = src->fname;
    SetEquiv(src->Equiv());
    fLongName = src->fLongName;
    flongitude = src->flongitude;
    flatitude = src->flatitude;
    fdatum = src->fdatum;
    fDevOwner = src->fDevOwner;
    GenerDynSet(src->GenerDyn());
    fg = src->fg;
    fnomvoltage = src->fnomvoltage;
    fareanum = src->fareanum;
    fzonenum = src->fzonenum;
    Setareaslack(src->areaslack());
    DestroyConLL();
    gens.clear();
    shunts_.clear();
    for (const auto& sh : src->shunts_) {
        auto copy = makeVm<TSwitchedSHunt>(this, sh->fID);
        copy->Assign(*sh);
        copy->fstatus = sh->fstatus;
        copy->fControlMode = sh->fControlMode;
        copy->fVarRegulationSharing = sh->fVarRegulationSharing;
        shunts_.push_back(std::move(copy));
    }
    fMWMarginalCost = src->fMWMarginalCost;
    fMWMarginalCostEnergy = src->fMWMarginalCostEnergy;
    fMWMarginalCostCongestion = src->fMWMarginalCostCongestion;
    fMWMarginalCostLosses = src->fMWMarginalCostLosses;
    fMVARMarginalCost = src->fMVARMarginalCost;
    fMVARMarginalCostCongestion = src->fMVARMarginalCostCongestion;
    fMVARMarginalCostLosses = src->fMVARMarginalCostLosses;
    fVoltMarginalCost = src->fVoltMarginalCost;
    fAngleMarginalCost = src->fAngleMarginalCost;
    fOPFAngleSpecified = src->fOPFAngleSpecified;
    fOPFAngleTolerance = src->fOPFAngleTolerance;
    loads_.clear();
    for (const auto& l : src->loads_) {
        auto copy = makeVm<TBusLoad>(this, l->fID, l->fstatus, l->fsmw, l->fsmvr);
        copy->Assign(*l);
        copy->fimw = l->fimw;
        copy->fimvr = l->fimvr;
        copy->fzmw = l->fzmw;
        copy->fzmvr = l->fzmvr;
        copy->fmwscale = l->fmwscale;
        copy->fmvrscale = l->fmvrscale;
        loads_.push_back(std::move(copy));
    }
    fOPFByteA = src->fOPFByteA;
    fOPFByteB = src->fOPFByteB;
    OPFOptByte = src->OPFOptByte;
    BooByteC = src->BooByteC;
    fMonEle = src->fMonEle;
    VoltLowLimSpecified = src->VoltLowLimSpecified;
    VoltHighLimSpecified = src->VoltHighLimSpecified;
    TPSElement::Assign(source);
}

TBus* TBus::FindInNewPS(const TPowerSystem& newPS) const {
    return newPS.PSFindBus(fnum);
}

std::string TBus::whoAmI(TIDType idBy, int option) const {
    std::string n = std::to_string(fnum);
    if (option > 0) n = padLeft(n, option);
    const std::string k = kvText(fnomvoltage, 5);
    switch (idBy) {
        case TIDType::idName:
            return fname;
        case TIDType::idNum:
            return n;
        case TIDType::idNameNum:
            return fname + " (" + n + ")";
        case TIDType::idNumName:
            return n + " (" + fname + ")";
        case TIDType::idNameKV:
            return fname + "_" + k;
        case TIDType::idNumKV:
            return n + "_" + k;
        case TIDType::idNameNumKV:
            return fname + "_" + k + " (" + n + ")";
        case TIDType::idNumNameKV:
            return n + " (" + fname + "_" + k + ")";
        case TIDType::idLabel: {
            std::string l = WhoAmIByLabel();
            return l.empty() ? n : l;
        }
    }
    return n;
}

int TBus::whoAmINumericCompareBus(const TVmObject& other) const {
    const std::string a = classInfo().objectName(), b = other.classInfo().objectName();
    if (a != b) return a < b ? -1 : 1;
    const auto* ob = dynamic_cast<const TBus*>(&other);
    int32_t on = ob ? ob->fnum : 0;
    return fnum > on ? 1 : (fnum < on ? -1 : 0);
}

TBus* TBus::DecodeWhoAmI(std::string& s, TIDType& idBy, int /*option*/, TPowerSystem* owner,
                         TVmObject*& secondObject) {
    secondObject = nullptr;
    s = textutil::upper(s);
    if (!owner) return nullptr;
    auto byNumber = [&](const std::string& t) {
        return owner->PSFindBus(TextToInteger(trimBlanks(t), 0));
    };
    TBus* found = nullptr;
    std::size_t open = s.find('('), close = s.find(')');
    switch (idBy) {
        case TIDType::idName:
            found = owner->FindBusByName(s);
            break;
        case TIDType::idNum:
            found = byNumber(s);
            break;
        case TIDType::idNameNum:
            if (open != std::string::npos && close != std::string::npos && close > open)
                found = byNumber(s.substr(open + 1, close - open - 1));
            break;
        case TIDType::idNumName:
            if (open != std::string::npos) found = byNumber(s.substr(0, open));
            break;
        default:
            break;
    }
    if (found) return found;
    if ((found = byNumber(s))) {
        idBy = TIDType::idNum;
        return found;
    }
    if ((found = owner->FindBusByName(s))) idBy = TIDType::idName;
    return found;
}

std::string TBus::NameNum(bool withArea, bool reverse, bool includeKV) const {
    const std::string kv = includeKV ? " KV=" + kvText(fnomvoltage, 4) : std::string();
    const std::string d = std::to_string(fnum);
    std::string out;
    if (reverse)
        out = (d.size() > 5 ? d : padRight(d, 5)) + " (" + fname + kv + ")";
    else
        out = padRight(trimBlanks(fname), 8) + kv + " (" + (d.size() > 5 ? d : padLeft(d, 5)) + ")";
    if (withArea && BusPS) {
        std::string area = BusPS->AreaName(fareanum);
        if (!area.empty()) out += " in area " + area;
    }
    return out;
}

std::string TBus::GetName(bool andKV) const {
    return andKV ? fname + " KV=" + kvText(fnomvoltage, 4) : fname;
}

std::string TBus::GetBusAUXStringID(int writeUsingKeyFieldStatus, const std::string& encloser,
                                    bool padNumberWithSpaces) const {
    if (writeUsingKeyFieldStatus == 2) {
        std::string label;
        if (GetPrimaryLabelOnly(label) && !label.empty()) {
            std::string doubled;
            for (std::size_t i = 0; i < label.size();) {
                if (!encloser.empty() && label.compare(i, encloser.size(), encloser) == 0) {
                    doubled += encloser + encloser;
                    i += encloser.size();
                } else {
                    if (encloser == "'" && label[i] == '"') doubled += '"';
                    doubled += label[i++];
                }
            }
            return encloser + doubled + encloser;
        }
    }
    std::string d = std::to_string(fnum);
    if (!padNumberWithSpaces) return d;
    int32_t highest = BusPS ? BusPS->HighestBusNumber() : fnum;
    int w = highest > 0 ? static_cast<int>(std::floor(std::log10(static_cast<double>(highest)))) + 1
                        : 1;
    return padLeft(d, w);
}

std::string TBus::GetCat() const {
    if (IsSlack()) return "Slack";
    if (IsDead()) return "Dead";
    return "P" + GetCatQ();
}

std::string TBus::GetCatQ() const {
    // The first rule that matches names how the bus's reactive power is
    // decided. Switched shunts in SVC mode and voltage droop controls are not
    // modelled at a bus yet, so their texts do not occur.
    if (IsSlack()) return "Slack";
    if (HasAGenOnLineDropComp(false)) return "Q (Line Drop Comp)";
    const std::vector<TBus*>* group = groupList();
    if (HasGensOnAVR()) {
        const std::string t = GetVoltSetTolerance() > 0 ? "Vtol" : "V";
        if (!RegHead) return t;
        if (fRegSlave) return "Q (Remote Reg Secondary)";
        if (RegHead != this) return t + " (Remote Reg Primary)";
        for (const TBus* other : RegBuses)
            if (other != this)
                for (const TGen* g : other->gens)
                    if (g->Online()) return t + " (Local/Remote Reg Primary)";
        return t;
    }
    if (group && !group->empty() && (group->front() != this || group->size() > 1)) {
        double qmax = 0.0, qmin = 0.0;
        TBus* owner = !RegBuses.empty() || !RegHead ? const_cast<TBus*>(this) : RegHead;
        // Only sums the group's generator ranges.
        owner->GenRegGroupVarRange(qmax, qmin, nullptr);
        const double q = owner->GenRegGroupVars();
        return qmin < q && q < qmax ? "Q (Remotely Regulated)"
                                    : "Q (Remotely Regulated at Var Limit)";
    }
    if (GenAvrable()) return "Q (Gens at Var Limit)";
    if (PVSS(true)) return "Q (Continuous Shunts at Var Limit)";
    return "Q";
}

void TBus::SetVoltP(double tvolt, double tangle) {
    fvolt = tvolt;
    fangle = tangle;
    ToRectangular();
}

void TBus::VoltPShiftAngle(double shiftRad) {
    fangle += shiftRad;
    ToRectangular();
}

void TBus::ToRectangular() {
    fe = fvolt * std::cos(fangle);
    ff = fvolt * std::sin(fangle);
}

void TBus::ToPolar() {
    fvolt = std::sqrt(fe * fe + ff * ff);
    fangle = (fe == 0.0 && ff == 0.0) ? 0.0 : std::atan2(ff, fe);
}

int TBus::VoltBinding() const {
    if (fstatus == 0) return 0;
    return (bit(fOPFByteB, 5) ? 1 : 0) + (bit(fOPFByteB, 6) ? 2 : 0);
}

void TBus::SetVoltBindingFromString(const std::string& text) {
    if (text.empty()) return;
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    int v = c == 'H' ? 1 : c == 'L' ? 2 : c == 'N' ? 0 : -1;
    if (v < 0) return;
    setBit(fOPFByteB, 5, (v & 1) != 0);
    setBit(fOPFByteB, 6, (v & 2) != 0);
}

std::string TBus::VoltBindingString(int value) {
    switch (value) {
        case 0:
            return "No";
        case 1:
            return "High Lim";
        case 2:
            return "Low Lim";
    }
    return {};
}

}  // namespace kx
