#include "case/topology/Connection.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "case/bus/Bus.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/Registry.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TVmBranchDataObject, TPSElement)
KX_VM_CLASS_DEFINE(TTRLine, TVmBranchDataObject)

bool TTRLine::IsSwitchingDeviceType(TBranchDeviceType t) {
    switch (t) {
        case TBranchDeviceType::btBreaker:
        case TBranchDeviceType::btDisconnect:
        case TBranchDeviceType::btFuse:
        case TBranchDeviceType::btLoadBreakDisconnect:
        case TBranchDeviceType::btGroundDisconnect:
            return true;
        default:
            return false;
    }
}

std::string BranchDeviceTypeString(TBranchDeviceType t) {
    switch (t) {
        case TBranchDeviceType::btLine:
            return "Line";
        case TBranchDeviceType::btXfrmr:
            return "Transformer";
        case TBranchDeviceType::btSeriesCap:
            return "Series Cap";
        case TBranchDeviceType::btBreaker:
            return "Breaker";
        case TBranchDeviceType::btDisconnect:
            return "Disconnect";
        case TBranchDeviceType::btZBR:
            return "ZBR";
        case TBranchDeviceType::btFuse:
            return "Fuse";
        case TBranchDeviceType::btLoadBreakDisconnect:
            return "Load Break Disconnect";
        case TBranchDeviceType::btGroundDisconnect:
            return "Ground Disconnect";
        default:
            return {};
    }
}

namespace {

std::string circuitKey(const std::string& c) {
    std::size_t b = c.find_first_not_of(' ');
    std::string t =
        b == std::string::npos ? std::string() : c.substr(b, c.find_last_not_of(' ') - b + 1);
    t = textutil::upper(t);
    if (t.size() > 2) t.resize(2);
    return t;
}

bool lineFullyClosed(const TConnection* c) {
    return c->cat == Ltype::ac && c->TheBranch && c->TheBranch->FullyClosed();
}

}  // namespace

TPowerSystem* TVmBranchDataObject::powerSystem() const {
    return pfbs ? pfbs->BusPS : nullptr;
}

bool TVmBranchDataObject::BranchEnergized() const {
    return fstatus == 1 && pfbs && ptbs && pfbs->fstatus == 1 && ptbs->fstatus == 1;
}

TBus* TVmBranchDataObject::OtherEnd(const TBus* bus) const {
    if (bus == pfbs) return ptbs;
    if (bus == ptbs) return pfbs;
    return nullptr;
}

void TVmBranchDataObject::connect() {
    if (!pfbs || !ptbs) return;
    pfbs->AddToConnect(category, ptbs, this);
    ptbs->AddToConnect(category, pfbs, this);
}

TBus* TConnection::MyBus() const {
    if (!TheBranch) return nullptr;
    return TheBranch->pfbs == TheBus ? TheBranch->ptbs : TheBranch->pfbs;
}

bool TConnection::BranchInService() const {
    if (!TheBranch) return false;
    switch (cat) {
        case Ltype::ac:
        case Ltype::ltdcline:
        case Ltype::ltVSCDCLine:
            return TheBranch->BranchEnergized();
        case Ltype::mtdcl:
            return TheBranch->fstatus == 1;
        default:
            return false;
    }
}

void TBus::AddToConnect(Ltype tcat, TBus* bus2, TVmBranchDataObject* theBranch) {
    const std::string key =
        tcat == Ltype::ac && theBranch ? circuitKey(theBranch->circuit) : std::string();
    TConnection* prev = nullptr;
    TConnection* r = conhd;
    while (r) {
        const int32_t rn = r->TheBus ? r->TheBus->fnum : 0;
        if (rn < bus2->fnum) {
        } else if (rn > bus2->fnum) {
            break;
        } else {
            if (tcat != Ltype::ac || r->cat != Ltype::ac) break;
            const std::string rk = r->TheBranch ? circuitKey(r->TheBranch->circuit) : std::string();
            if (key < rk) break;
            if (key == rk && !(theBranch->GEEPC_Section > r->TheBranch->GEEPC_Section)) break;
        }
        prev = r;
        r = r->next;
    }
    auto* c = new TConnection{tcat, bus2, theBranch, r};
    if (prev)
        prev->next = c;
    else
        conhd = c;
}

void TBus::RemoveFromConnect(const TVmBranchDataObject* theBranch) {
    TConnection* prev = nullptr;
    for (TConnection* r = conhd; r; prev = r, r = r->next) {
        if (r->TheBranch != theBranch) continue;
        (prev ? prev->next : conhd) = r->next;
        delete r;
        return;
    }
}

void TBus::DestroyConLL() {
    while (conhd) {
        TConnection* n = conhd->next;
        delete conhd;
        conhd = n;
    }
}

int32_t TBus::NumberOfConnections() const {
    int32_t n = 0;
    for (TConnection* r = conhd; r; r = r->next)
        ++n;
    return n;
}

int32_t TBus::NumberOfIncidentLinesandInService() const {
    int32_t n = 0;
    for (TConnection* r = conhd; r; r = r->next)
        if (r->BranchInService()) ++n;
    return n;
}

int32_t TBus::Neighbors(bool ignoreStatus) const {
    std::vector<const TBus*> seen;
    for (TConnection* r = conhd; r; r = r->next) {
        if (!r->TheBus) continue;
        bool counts =
            ignoreStatus ||
            ((r->cat == Ltype::ac || r->cat == Ltype::ltdcline || r->cat == Ltype::ltVSCDCLine) &&
             r->TheBranch && r->TheBranch->FullyClosed()) ||
            (r->cat == Ltype::mtdcl && r->TheBranch && r->TheBranch->fstatus == 1);
        if (counts && std::find(seen.begin(), seen.end(), r->TheBus) == seen.end())
            seen.push_back(r->TheBus);
    }
    return static_cast<int32_t>(seen.size());
}

bool TBus::HasOnlyTwoACNeighbors() const {
    return conhd && conhd->cat == Ltype::ac && conhd->next && conhd->next->cat == Ltype::ac &&
           !conhd->next->next;
}

bool TBus::IsRadial(bool ignoreStatus, int32_t levelsToCheck) const {
    const int32_t n = Neighbors(ignoreStatus);
    if (n == 1 || levelsToCheck < 1) return n == 1;
    const TBus* nonRadial = nullptr;
    for (TConnection* r = conhd; r; r = r->next) {
        if (!(r->BranchInService() || ignoreStatus) || !r->TheBus) continue;
        if (r->TheBus->IsRadial(ignoreStatus, levelsToCheck - 1)) continue;
        if (!nonRadial)
            nonRadial = r->TheBus;
        else if (nonRadial != r->TheBus)
            return false;
    }
    return true;
}

void TBus::DeadenBus() {
    fstatus = 0;
    fvolt = fangle = fe = ff = 0.0;
    fMyCat = kBusCatDead;
}

// Marks this bus and, through marked lines, every unmarked bus reached from
// it. The walk keeps its own stack so that long radial chains cannot exhaust
// the call stack; buses are marked in the order a depth-first walk visits
// them.
bool TBus::DeadenBusAndNeighbors(std::vector<int32_t>* killedBuses,
                                 const TVmBranchDataObject* exceptLine) {
    bool marked = false;
    auto mark = [&](TBus* b) {
        if (killedBuses) killedBuses->push_back(b->fnum);
        b->ftempfieldInt = 1;
        marked = true;
    };
    if (ftempfieldInt == 0) mark(this);
    struct Frame {
        TBus* bus;
        TConnection* rec;
        const TVmBranchDataObject* except;
    };
    std::vector<Frame> stack{{this, conhd, exceptLine}};
    while (!stack.empty()) {
        Frame& f = stack.back();
        TConnection* r = f.rec;
        if (!r) {
            stack.pop_back();
            continue;
        }
        f.rec = r->next;
        if (r->cat != Ltype::ac || !r->TheBranch || r->TheBranch->tempfieldInt != 1 ||
            r->TheBranch == f.except || !r->TheBus || r->TheBus->ftempfieldInt != 0)
            continue;
        mark(r->TheBus);
        stack.push_back({r->TheBus, r->TheBus->conhd, nullptr});
    }
    return marked;
}

// Brings the bus back and, through fully closed AC lines, every
// disconnected bus reached; iterative with the visiting order of the
// depth-first description.
void TBus::ResurrectBus(double newvolt, double newangle) {
    auto revive = [&](TBus* b) {
        if (b->fMyCat == kBusCatDead) b->fMyCat = b->HasGens() ? kBusCatGen : kBusCatLoad;
        if (b->fstatus == 0) b->setBusStatusJustChanged(true);
        b->fstatus = 1;
        if (!b->BusVoltagePhasorUpdatedOnReadAux()) {
            b->fvolt = newvolt;
            b->fangle = newangle;
            b->ToRectangular();
        }
    };
    revive(this);
    std::vector<TConnection*> stack{conhd};
    while (!stack.empty()) {
        TConnection*& r = stack.back();
        if (!r) {
            stack.pop_back();
            continue;
        }
        TConnection* cur = r;
        r = r->next;
        if (lineFullyClosed(cur) && cur->TheBus && cur->TheBus->fstatus == 0) {
            revive(cur->TheBus);
            stack.push_back(cur->TheBus->conhd);
        }
    }
}

// The buses within numRings steps, this bus first, in the order of the
// depth-first merge: for each record, the far-end bus's
// own rings (one fewer) are merged in, new buses appended in their order.
// Each level is a frame of an explicit stack.
std::vector<TBus*> TBus::RingsOfNeighbors(int32_t numRings) const {
    struct Frame {
        const TBus* bus;
        int32_t rings;
        TConnection* rec;
        std::vector<TBus*> result;
        std::unordered_set<const TBus*> present;
    };
    auto start = [](const TBus* b, int32_t n) {
        Frame f{b, n, n > 0 ? b->conhd : nullptr, {const_cast<TBus*>(b)}, {b}};
        return f;
    };
    std::vector<Frame> stack;
    stack.push_back(start(this, numRings));
    for (;;) {
        Frame& f = stack.back();
        if (!f.rec) {
            if (stack.size() == 1) return std::move(f.result);
            Frame done = std::move(f);
            stack.pop_back();
            Frame& parent = stack.back();
            for (TBus* b : done.result)
                if (parent.present.insert(b).second) parent.result.push_back(b);
            continue;
        }
        TConnection* r = f.rec;
        f.rec = r->next;
        if (!r->TheBus) continue;
        if (f.rings == 1) {
            if (f.present.insert(r->TheBus).second) f.result.push_back(r->TheBus);
        } else {
            stack.push_back(start(r->TheBus, f.rings - 1));
        }
    }
}

void TBus::GetListOfMSLinePossibilities(std::vector<std::pair<std::string, TBus*>>& sList,
                                        TIDType idBy, const TBus* forceToBus) const {
    for (TConnection* c0 = conhd; c0; c0 = c0->next) {
        std::string path;
        const TBus* previous = this;
        int32_t i = 0;
        std::unordered_set<const TBus*> onPath{this};
        auto append = [&](const TBus* b) {
            if (!path.empty()) path += ", ";
            path += b->whoAmI(idBy, 0);
        };
        for (TConnection* cur = c0; cur;) {
            TBus* b = cur->TheBus;
            if (!b) break;
            if (!onPath.insert(b).second) break;  // back on the path: a ring
            if (b->HasOnlyTwoACNeighbors() && b != forceToBus) {
                append(b);
                if (i >= 1 && !forceToBus) sList.emplace_back(path, b);
                ++i;
                TConnection* next = nullptr;
                for (TConnection* r = b->conhd; r; r = r->next)
                    if (r->TheBus != previous) {
                        next = r;
                        break;
                    }
                previous = b;
                cur = next;
            } else {
                if (i >= 1 && (!forceToBus || b == forceToBus)) {
                    append(b);
                    sList.emplace_back(path, b);
                }
                break;
            }
        }
    }
    std::stable_sort(sList.begin(), sList.end(), [](const auto& a, const auto& b) {
        return textutil::upper(a.first) < textutil::upper(b.first);
    });
}

bool TBus::GuessVoltage() {
    if (fMyCat == kBusCatSlack) return false;
    double w = 0, wv = 0, wa = 0;
    bool used = false;
    for (TConnection* r = conhd; r; r = r->next) {
        TVmBranchDataObject* l = r->TheBranch;
        if (r->cat != Ltype::ac || !l || !l->FullyClosed() || !r->TheBus ||
            r->TheBus->fstatus != 1 || !(l->PRIVATE_x > 0) || r->TheBus->fangle == 1e-6)
            continue;
        used = true;
        w += 1 / l->PRIVATE_x;
        wv += r->TheBus->fvolt / l->PRIVATE_x;
        wa += r->TheBus->fangle / l->PRIVATE_x;
    }
    if (used && w > 0) {
        fangle = wa / w;
        if (std::fabs(fvolt - 1.000001) < 1e-16) fvolt = wv / w + 1e-10;
        ToRectangular();
    }
    return used;
}

void registerBranchBase(Registry& r) {
    for (ClassInfo* c : {&TVmBranchDataObject::Class(), &TTRLine::Class()}) {
        if (c->sealed()) continue;
        r.addClass(*c);
        c->seal();
    }
    TPSElement::setOwnerLimitOfClass(TTRLine::Class(), 8);
}

}  // namespace kx
