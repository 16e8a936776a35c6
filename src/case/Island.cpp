#include "case/Island.hpp"

#include "core/FieldNameTable.hpp"

#include <algorithm>

#include <cmath>

#include "case/Bus.hpp"
#include "case/BusDevices.hpp"
#include "case/PowerSystem.hpp"
#include "core/Captions.hpp"
#include "core/FieldNameTable.hpp"
#include "core/NumberFormat.hpp"
#include "objects/DisplayUnits.hpp"
#include "objects/FieldCaptions.hpp"
#include "objects/GlobalFields.hpp"
#include "objects/Registry.hpp"

namespace kx {

namespace {
double mvaBaseDisplay(const TPowerSystem* ps) {
    return ps ? ps->SystemMVABaseInDisplayUnits() : SystemMVABaseInDisplayUnits();
}
}  // namespace

KX_VM_CLASS_DEFINE(TIsland, TVmDataObject)

void TSolutionInformation::InitializeAll() {
    SolutionAttempted = false;
    IslandSolved = true;
    MismatchConverged = false;
    GivenUpSolving = false;
    InitializeMismatch();
    InitializeVoltageControlLoop();
}

void TSolutionInformation::InitializeMismatch() {
    uOptMult = 1.0;
    Maxmis.ZeroOut();
    LastMismatchNorm = NewMismatchNorm = 0.0;
}

void TSolutionInformation::InitializeVoltageControlLoop() {
    Varlim = tapmove = SwitchedShuntChange = DFactsChange = SVDSwitchedShuntChange = false;
    DCLinesSolved = true;
}

TIsland::TIsland(TPowerSystem* ps, int32_t number, bool viable, TBus* slackBus,
                 int16_t orgSlackBusCat)
    : ThePS(ps),
      fNumberIslandInternal(number),
      fViable(viable),
      forgslackbuscat(orgSlackBusCat),
      slack(slackBus) {}

void TSolutionInformation::AddVoltR(const std::vector<double>& dx, bool clamp,
                                    bool alsoConvertToPolar, bool useOptimalMultiplier,
                                    TIsland& theIsland) const {
    if (GivenUpSolving) return;
    double m = useOptimalMultiplier ? uOptMult : 1.0;
    auto at = [&](const TBus* b, int part) {
        const std::size_t i = 2 * static_cast<std::size_t>(b->fybspos - 1) + part;
        return b->fybspos >= 1 && i < dx.size() ? dx[i] : 0.0;
    };
    if (clamp) {
        double a = 0.0;
        for (const TBus* b : theIsland.IslandBuses)
            a = std::max({a, std::fabs(at(b, 0)), std::fabs(at(b, 1))});
        if (a * m > 0.25) m = m * 0.25 / (a * m);
    }
    for (TBus* b : theIsland.IslandBuses) {
        b->fe -= m * at(b, 0);
        b->ff -= m * at(b, 1);
        if (alsoConvertToPolar) b->ToPolar();
    }
}

TIsland::~TIsland() {
    for (TBus* b : IslandBuses)
        if (b->pIsland == this) b->pIsland = nullptr;
}

void TIsland::AddIslandBus(TBus* bus) {
    if (bus) IslandBuses.push_back(bus);
}

void TIsland::RemoveIslandBus(TBus* bus) {
    if (!bus) return;
    auto it = std::find(IslandBuses.begin(), IslandBuses.end(), bus);
    if (it != IslandBuses.end()) IslandBuses.erase(it);
    // The bus no longer points at an island that does not hold it.
    if (bus->pIsland == this) bus->pIsland = nullptr;
    if (slack == bus) slack = nullptr;
    if (SlackIfItWasViable == bus) SlackIfItWasViable = nullptr;
}

int32_t TIsland::IslandSuperBusCount() const {
    return static_cast<int32_t>(std::count_if(IslandBuses.begin(), IslandBuses.end(),
                                              [](const TBus* b) { return b->fpNode == b; }));
}

int32_t TIsland::SlackBusNum() const {
    return slack ? slack->fnum : 0;
}

int32_t TIsland::MaxBusNum() const {
    if (IslandBuses.empty()) return 0;
    int32_t m = IslandBuses.front()->fnum;
    for (const TBus* b : IslandBuses)
        m = std::max(m, b->fnum);
    return m;
}

int32_t TIsland::MinBusNum() const {
    if (IslandBuses.empty()) return 0;
    int32_t m = IslandBuses.front()->fnum;
    for (const TBus* b : IslandBuses)
        m = std::min(m, b->fnum);
    return m;
}

void TIsland::ShiftAllBusAngles(double angleRadShift) {
    for (TBus* b : IslandBuses)
        b->VoltPShiftAngle(angleRadShift);
}

TBus* TIsland::GetBusToUseAsLimitViolIdentifier() const {
    auto upper = [](std::string s) {
        for (char& c : s)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    TBus* best = nullptr;
    for (TBus* b : IslandBuses)
        if (!best || upper(b->fname) < upper(best->fname)) best = b;
    return best;
}

// "YES" only once a solution has been attempted: a freshly built island's
// record starts out marked solved, which must not be shown as a solution.
std::string TIsland::SolvedText() const {
    const TSolutionInformation& si = SolutionInformation;
    if (!slack || !si.SolutionAttempted || !si.IslandSolved) return "NO ";
    if (!si.CTGMakeUpPowerAtLimits) return "YES";
    std::string amount = FormatReal(si.CTGMakeUpPowerAmountOverLimit * mvaBaseDisplay(ThePS), 4, 2);
    std::size_t b = amount.find_first_not_of(' ');
    amount = b == std::string::npos ? std::string() : amount.substr(b);
    while (!amount.empty() && amount.back() == ' ')
        amount.pop_back();
    return "RESERVE LIMITS (" + amount + ")";
}

std::string TIsland::whoAmI(TIDType idBy, int option) const {
    if (slack) return "Island with Slack Bus " + slack->whoAmI(idBy, option);
    if (!IslandBuses.empty()) return "Island with bus " + IslandBuses.front()->whoAmI(idBy, option);
    return {};
}

void TIsland::Assign(const TVmObject& source) {
    const TIsland* src = dynamic_cast<const TIsland*>(&source);
    if (!src) return;
    fNumberIslandInternal = src->fNumberIslandInternal;
    fViable = src->fViable;
    forgslackbuscat = src->forgslackbuscat;
    fSingleArea = src->fSingleArea;
    fSingleSuperArea = src->GetSingleSuperArea();
    fIslandGroupNumber = src->fIslandGroupNumber;
}

TFieldEnabled TIsland::GetFieldEnabled(TOutputType ot, uint16_t field, int32_t loc,
                                       std::string& explanation) const {
    if (fViable) return TVmDataObject::GetFieldEnabled(ot, field, loc, explanation);
    explanation = "Island is not energized";
    return 0;
}

// ---------------------------------------------------------------------------
// Totals
// ---------------------------------------------------------------------------

namespace {
// Runs `term` for the bus with its status forced to connected, restoring it.
template <class F>
double asIfInService(TBus* b, F term) {
    const uint8_t saved = b->fstatus;
    b->fstatus = 1;
    const double v = term(b);
    b->fstatus = saved;
    return v;
}

double loadOf(const TBus* b, TPowerType kind, bool forDCPF) {
    return kind == TPowerType::ptQ ? b->BLMvr(forDCPF) : b->BLMW(forDCPF);
}

double genOf(const TBus* b, TPowerType kind) {
    return kind == TPowerType::ptQ ? b->SumGenMVR(true, false) : b->SumGenMW(false);
}
}  // namespace

double TIsland::TotalLoad(TPowerType kind, bool forDCPF) const {
    double s = 0.0;
    for (const TBus* b : IslandBuses)
        s += loadOf(b, kind, forDCPF);
    return s;
}

double TIsland::TotalLoadIgnoreStatus(TPowerType kind, bool forDCPF) const {
    double s = 0.0;
    for (TBus* b : IslandBuses)
        s += asIfInService(b, [&](const TBus* x) { return loadOf(x, kind, forDCPF); });
    return s;
}

// Loads carry no distributed generation in this model yet: every load's
// distributed part is 0, so the sums are 0 for every kind.
double TIsland::TotalLoadDistGen(TPowerType /*kind*/, bool /*forDCPF*/) const {
    return 0.0;
}

double TIsland::Generation(TPowerType kind) const {
    double s = 0.0;
    for (const TBus* b : IslandBuses)
        s += genOf(b, kind);
    return s;
}

double TIsland::GenerationIgnoreStatus(TPowerType kind) const {
    double s = 0.0;
    for (TBus* b : IslandBuses)
        s += asIfInService(b, [&](const TBus* x) { return genOf(x, kind); });
    return s;
}

double TIsland::TrainerInertia() const {
    double s = 0.0;
    for (const TBus* b : IslandBuses)
        s += b->TrainerGenInertia();
    return s;
}

float TIsland::Shunt(TPowerType kind, bool /*forDCPF*/) const {
    // Switched shunts count at every bus; the bus's own shunt only at a
    // connected bus. Line shunts and magnetising conductance belong to the
    // AC line records, which the branch model does not carry yet.
    double switched = 0.0, busShunts = 0.0;
    for (const TBus* b : IslandBuses) {
        switched += b->TotalSwitchedShuntValue(kind);
        if (b->fstatus != 1) continue;
        busShunts += b->BusShunt(kind, false);
    }
    return static_cast<float>(switched + busShunts);
}

double TIsland::GetDCMWExports(bool /*forDCPF*/) const {
    return 0.0;
}

double TIsland::GetSchedMWExports() const {
    if (!ThePS) return 0.0;
    // An area counts once when one of its buses is energised in this island.
    std::map<int32_t, bool> seen;
    double s = 0.0;
    for (const TBus* b : IslandBuses) {
        if (b->fstatus != 1 || seen[b->fareanum]) continue;
        seen[b->fareanum] = true;
        if (const auto* a = ThePS->AreaGenControlOf(b->fareanum)) s += a->ExportMWSched;
    }
    return s;
}

double TIsland::RealPowerLosses(bool forDCPF) const {
    return Generation(TPowerType::ptP) - GetDCMWExports(forDCPF) -
           TotalLoad(TPowerType::ptP, forDCPF) - Shunt(TPowerType::ptP, forDCPF) +
           TotalLoadDistGen(TPowerType::ptP, forDCPF);
}

double TIsland::GetBusWithLargestMismatch(TPowerType aType, TBus*& theBus) const {
    theBus = nullptr;
    const bool dc = ThePS && ThePS->DCPFMode;
    if (dc && aType == TPowerType::ptQ) return 0.0;
    double best = 0.0;
    for (TBus* b : IslandBuses) {
        const int32_t pos = b->fybspos;
        if (pos <= 0 || !ThePS) continue;
        const std::size_t i = static_cast<std::size_t>(pos);
        double v = 0.0;
        if (dc) {
            if (i >= ThePS->PMismatch.size()) continue;
            v = ThePS->PMismatch[i];
        } else {
            if (i >= ThePS->BMismatch.size()) continue;
            const std::complex<double> m = ThePS->BMismatch[i];
            v = aType == TPowerType::ptP   ? m.real()
                : aType == TPowerType::ptQ ? m.imag()
                                           : std::abs(m);
        }
        v *= mvaBaseDisplay(ThePS);
        if (!theBus || std::fabs(v) > std::fabs(best)) {
            if (theBus && !(std::fabs(v) > std::fabs(best))) continue;
            best = v;
            theBus = b;
        }
    }
    return best;
}

void TIsland::UpdateIslandLossPercent(bool forDCPF) {
    if (forDCPF) return;
    const double load = TotalLoad(TPowerType::ptP, false);
    fIslandLossPercent = load > 0 ? static_cast<float>(RealPowerLosses(false) / load) : 0.0f;
}

double TIsland::GenLimitSum(uint16_t field, bool ignoreStatus) const {
    auto term = [field](const TBus* b) {
        switch (field) {
            case 94:
                return b->GetGenMinMW(true);
            case 95:
                return b->GetGenMaxMW(true);
            case 97:
                return b->GetGenMinMvar(true);
            default:
                return b->GetGenMaxMVar(true);
        }
    };
    double s = 0.0;
    for (TBus* b : IslandBuses)
        s += ignoreStatus ? asIfInService(b, term) : term(b);
    return s;
}

// ---------------------------------------------------------------------------
// Field protocol
// ---------------------------------------------------------------------------

namespace {
const TIsland& asIsland(const TVmObject& o) {
    return static_cast<const TIsland&>(o);
}

bool isSlackField(uint16_t f, int32_t loc) {
    switch (f) {
        case 1:
        case 2:
        case 14:
        case 15:
        case 33:
        case 34:
        case 36:
        case 37:
        case 453:
        case 454:
        case 455:
        case 4421:
        case 4422:
            return true;
        case 94:
        case 95:
        case 97:
        case 98:
            return loc == 0;
        default:
            return false;
    }
}

const TBus* slackOrWouldBe(const TIsland& i) {
    return i.slack ? i.slack : i.SlackIfItWasViable;
}

bool dcMode(const TIsland& i) {
    return i.ThePS && i.ThePS->DCPFMode;
}

// Numeric value of an island field; valid false when it has none.
double islandValue(const TIsland& i, uint16_t f, int32_t loc, TOutputType ot, bool& valid) {
    valid = true;
    if (isSlackField(f, loc)) {
        const TBus* s = slackOrWouldBe(i);
        if (!s) {
            valid = false;
            return 0.0;
        }
        return s->SGGetValueObj(f, loc, ot, valid);
    }
    const double base = mvaBaseDisplay(i.ThePS);
    const bool dc = dcMode(i);
    TBus* bus = nullptr;
    switch (f) {
        case 4673:
            return i.fIslandGUINumber;
        case 42:
            return base * (loc == 1 ? i.GenerationIgnoreStatus(TPowerType::ptP)
                                    : i.Generation(TPowerType::ptP));
        case 43:
            return base * (loc == 1 ? i.GenerationIgnoreStatus(TPowerType::ptQ)
                                    : i.Generation(TPowerType::ptQ));
        case 44:
            return base * i.Shunt(TPowerType::ptP, dc);
        case 45:
            return base * i.Shunt(TPowerType::ptQ, false);
        case 40:
            return base * (loc == 1 ? i.TotalLoadIgnoreStatus(TPowerType::ptP, dc)
                                    : i.TotalLoad(TPowerType::ptP, dc));
        case 41:
            return base * (loc == 1 ? i.TotalLoadIgnoreStatus(TPowerType::ptQ, dc)
                                    : i.TotalLoad(TPowerType::ptQ, dc));
        case 48:
            return base * i.RealPowerLosses(dc);
        case 63:
            return i.MinBusNum();
        case 64:
            return i.MaxBusNum();
        case 178:
            return base * i.GetDCMWExports(dc);
        case 179:
            return base * i.GetSchedMWExports();
        case 176:
            return loc == 1 ? i.IslandSuperBusCount() : i.Islandnbuses();
        case 1499: {
            int32_t n = 0;
            for (const TBus* b : i.IslandBuses)
                n += b->GenCount(false);
            return n;
        }
        case 1500: {
            int32_t n = 0;
            for (const TBus* b : i.IslandBuses)
                n += b->BLCount(false);
            return n;
        }
        case 1501: {
            int32_t n = 0;
            for (const TBus* b : i.IslandBuses)
                n += b->SSCount();
            return n;
        }
        case 26:
            return i.GetBusWithLargestMismatch(TPowerType::ptP, bus);
        case 27:
            return i.GetBusWithLargestMismatch(TPowerType::ptQ, bus);
        case 28:
            return i.GetBusWithLargestMismatch(TPowerType::ptS, bus);
        case 94:
        case 95:
        case 97:
        case 98:
            if (loc != 1 && loc != 2) break;
            return base * i.GenLimitSum(f, loc == 2);
        default:
            break;
    }
    valid = false;
    return 0.0;
}

std::string slackCaption(const ClassInfo& c, uint16_t f, int what) {
    const std::string own = what == 0 ? GetVARFieldCaption(c.objectName(), "IslandSlackBus")
                            : what == 1
                                ? GetVARHeaderCaption(c.objectName(), "IslandSlackBus")
                                : GetVARDescriptionCaption(c.objectName(), "IslandSlackBus");
    const std::string bus = what == 0   ? GetObjectFieldCaption(TBus::Class(), f, 0)
                            : what == 1 ? GetObjectHeaderCaption(TBus::Class(), f, 0)
                                        : GetObjectDescriptionCaption(TBus::Class(), f, 0);
    return own + bus;
}
}  // namespace

void registerIsland(Registry& r) {
    ClassInfo& c = TIsland::Class();
    if (c.sealed()) return;
    r.addClass(c);
    using TT = TSGFieldTypeType;
    struct Var {
        const char* name;
        uint16_t field;
        int32_t loc;
        const char* caption;
        TT kind;
    };
    const TT real = TT::SGFieldTypeSingle, integer = TT::SGFieldTypeInteger,
             text = TT::SGFieldTypeString;
    const Var vars[] = {
        {"Number", 4673, 0, "Number", integer},
        {"GenMvar", 43, 0, "Gen Mvar", real},
        {"GenMW", 42, 0, "Gen MW", real},
        {"ShuntMvar", 45, 0, "Shunt Mvar", real},
        {"ShuntMW", 44, 0, "Shunt MW", real},
        {"LoadMvar", 41, 0, "Load Mvar", real},
        {"LoadMW", 40, 0, "Load MW", real},
        {"LossMW", 48, 0, "Loss MW", real},
        {"GenMvarIgnoreStatus", 43, 1, "", real},
        {"GenMWIgnoreStatus", 42, 1, "", real},
        {"LoadMvarIgnoreStatus", 41, 1, "", real},
        {"LoadMWIgnoreStatus", 40, 1, "", real},
        {"MinBusNum", 63, 0, "Min Bus Num", integer},
        {"DCMWExport", 178, 0, "DC MW Export", real},
        {"Online", 177, 0, "Online", text},
        {"ExportMWSched", 179, 0, "Export MW Sched", real},
        {"SingleArea", 1352, 0, "Single Area", text},
        {"CountBus", 176, 0, "Count Bus", integer},
        {"CountSuperBus", 176, 1, "", integer},
        {"CountGen", 1499, 0, "Count Gen", integer},
        {"CountLoad", 1500, 0, "Count Load", integer},
        {"CountShunt", 1501, 0, "Count Shunt", integer},
        {"MismatchPmax", 26, 0, "Mismatch P max", real},
        {"MismatchQmax", 27, 0, "Mismatch Q max", real},
        {"MismatchSmax", 28, 0, "Mismatch S max", real},
        {"SlackGenMW", 14, 0, "Slack Gen MW", real},
        {"SlackGenMvar", 15, 0, "Slack Gen Mvar", real},
        {"SlackGenMWMax", 95, 0, "Slack Gen MW Max", real},
        {"SlackGenMWMin", 94, 0, "Slack Gen MW Min", real},
        {"SlackGenMvarMax", 98, 0, "Slack Gen Mvar Max", real},
        {"SlackGenMvarMin", 97, 0, "Slack Gen Mvar Min", real},
        {"Solved", 207, 0, "Solved", text},
        {"GenMWMax", 95, 1, "", real},
        {"GenMWMin", 94, 1, "", real},
        {"GenMWMaxIgnoreStatus", 95, 2, "", real},
        {"GenMWMinIgnoreStatus", 94, 2, "", real},
        {"GenMvarMax", 98, 1, "", real},
        {"GenMvarMin", 97, 1, "", real},
        {"GenMvarMaxIgnoreStatus", 98, 2, "", real},
        {"GenMvarMinIgnoreStatus", 97, 2, "", real},
        {"SlackBusNum", 1, 0, "Slack Bus Num", integer},
        {"SlackBusName", 2, 0, "Slack Bus Name", text},
        {"SlackAreaName", 34, 0, "Slack Area Name", text},
        {"SlackAreaNumber", 33, 0, "Slack Area Number", integer},
        {"SlackBAName", 4421, 0, "Slack BA Name", text},
        {"SlackBANumber", 4422, 0, "Slack BA Number", integer},
        {"SlackZoneName", 37, 0, "Slack Zone Name", text},
        {"SlackZoneNumber", 36, 0, "Slack Zone Number", integer},
        {"SlackSubNumber", 453, 0, "Slack Sub Number", integer},
        {"SlackSubName", 454, 0, "Slack Sub Name", text},
        {"SlackSubIDExtra", 455, 0, "Slack Sub ID Extra", text},
    };
    // The island's names are its own: a default name that another field
    // already holds in the global table (the bus's GenMvar is field 15, the
    // island's is 43) stays with that field.
    for (const Var& v : vars)
        if (v.loc == 0 && !globalFieldKnown(v.field) && FieldNameTable::FindByName(v.name) < 0)
            declareGlobalField(v.field, v.name, v.caption, v.kind);
    if (!globalFieldKnown(64)) declareGlobalField(64, "MaxBusNum", "Max Bus Num", integer);
    for (const Var& v : vars)
        c.declareVariableName(VarNameDecl{v.name, TSGFieldTypeRec{v.field, v.loc},
                                          TT::sgFieldTypeUseDefault, "",
                                          TBCFieldStorage::bcfsNone});

    auto maxLocOf = [](uint16_t f) {
        if (f == 40 || f == 41 || f == 42 || f == 43 || f == 176) return 1;
        if (f == 94 || f == 95 || f == 97 || f == 98) return 2;
        return 0;
    };
    std::vector<uint16_t> fields;
    for (const Var& v : vars)
        if (std::find(fields.begin(), fields.end(), v.field) == fields.end())
            fields.push_back(v.field);
    fields.push_back(64);
    for (uint16_t f : fields) {
        FieldDecl& d = c.declareField(f);
        const int maxLoc = maxLocOf(f);
        if (f != 64) {
            d.avail = [f, maxLoc](const ClassInfo& self, int32_t loc, int32_t& outMax,
                                  TVmGenericDataModel*) {
                outMax = maxLoc;
                if (loc < 0 || loc > maxLoc) return std::string();
                if (isSlackField(f, loc)) return slackCaption(self, f, 0);
                return GetObjectFieldCaption(self, f, loc);
            };
            d.header = [f](const ClassInfo& self, int32_t loc, TVmGenericDataModel*) {
                if (isSlackField(f, loc)) return slackCaption(self, f, 1);
                return GetObjectHeaderCaption(self, f, loc);
            };
            d.description = [f](const ClassInfo& self, int32_t loc) {
                if (isSlackField(f, loc)) return slackCaption(self, f, 2);
                return GetObjectDescriptionCaption(self, f, loc);
            };
        }
        d.value = [f](const TVmObject& o, int32_t loc, TOutputType ot, bool& valid) {
            return islandValue(asIsland(o), f, loc, ot, valid);
        };
        d.text = [f](const TVmObject& o, const FieldTextArgs& a) -> std::string {
            const TIsland& i = asIsland(o);
            if (isSlackField(f, a.loc)) {
                const TBus* s = slackOrWouldBe(i);
                return s ? s->SGGetFieldObj(f, a.loc, a.digits, a.decimals) : std::string();
            }
            switch (f) {
                case 177:
                    return BooleanToYesNo(i.fViable);
                case 1352:
                    return BooleanToYesNo(i.fSingleArea);
                case 207:
                    return i.SolvedText();
                default:
                    break;
            }
            bool valid = false;
            const double v = islandValue(i, f, a.loc, TOutputType::otPresent, valid);
            if (!valid) return {};
            if (f == 63 || f == 64 || f == 176 || f == 1499 || f == 1500 || f == 1501 || f == 4673)
                return IntToStrWidth(static_cast<int32_t>(std::lround(v)), a.digits);
            return FormatReal(v, a.digits, a.decimals);
        };
    }
    c.seal();
}

}  // namespace kx
