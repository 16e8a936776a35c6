#include "case/topology/Island.hpp"

#include <algorithm>
#include <cmath>

#include "case/bus/Bus.hpp"
#include "case/bus/BusDevices.hpp"
#include "case/system/PowerSystem.hpp"
#include "core/captions/Captions.hpp"
#include "core/text/NumberFormat.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/options/DisplayUnits.hpp"
#include "objects/base/FieldCaptions.hpp"
#include "objects/base/FieldTable.hpp"
#include "objects/base/Registry.hpp"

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
    TBus* best = nullptr;
    for (TBus* b : IslandBuses)
        if (!best || textutil::upper(b->fname) < textutil::upper(best->fname)) best = b;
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

using IslandTable = FieldTable<TIsland>;
using IslandRow = FieldRow<TIsland>;
using Num = std::optional<double>;

const TBus* slackOrWouldBe(const TIsland& i) {
    return i.slack ? i.slack : i.SlackIfItWasViable;
}

bool dcMode(const TIsland& i) {
    return i.ThePS && i.ThePS->DCPFMode;
}

// A power sum of the island in display units.
Num power(const TIsland& i, double perUnit) {
    return mvaBaseDisplay(i.ThePS) * perUnit;
}

// Generation and load: location 1 counts every device whatever its
// status.
template <TPowerType P>
Num generation(const TIsland& i, int32_t loc) {
    return power(i, loc == 1 ? i.GenerationIgnoreStatus(P) : i.Generation(P));
}
template <TPowerType P>
Num load(const TIsland& i, int32_t loc) {
    return power(i, loc == 1 ? i.TotalLoadIgnoreStatus(P, dcMode(i)) : i.TotalLoad(P, dcMode(i)));
}
Num shuntMW(const TIsland& i, int32_t) {
    return power(i, i.Shunt(TPowerType::ptP, dcMode(i)));
}
Num shuntMvar(const TIsland& i, int32_t) {
    return power(i, i.Shunt(TPowerType::ptQ, false));
}
Num losses(const TIsland& i, int32_t) {
    return power(i, i.RealPowerLosses(dcMode(i)));
}
Num dcExports(const TIsland& i, int32_t) {
    return power(i, i.GetDCMWExports(dcMode(i)));
}
Num scheduledExports(const TIsland& i, int32_t) {
    return power(i, i.GetSchedMWExports());
}
// Generator limits: location 1 of the online generators, 2 of all.
template <uint16_t F>
Num generatorLimit(const TIsland& i, int32_t loc) {
    return power(i, i.GenLimitSum(F, loc == 2));
}
template <TPowerType P>
Num largestMismatch(const TIsland& i, int32_t) {
    TBus* bus = nullptr;
    return i.GetBusWithLargestMismatch(P, bus);
}

Num number(const TIsland& i, int32_t) {
    return i.fIslandGUINumber;
}
Num minBusNumber(const TIsland& i, int32_t) {
    return i.MinBusNum();
}
Num maxBusNumber(const TIsland& i, int32_t) {
    return i.MaxBusNum();
}
Num busCount(const TIsland& i, int32_t loc) {
    return loc == 1 ? i.IslandSuperBusCount() : i.Islandnbuses();
}
// The count of a kind of device over the island's buses.
template <int32_t (*Count)(const TBus&)>
Num deviceCount(const TIsland& i, int32_t) {
    int32_t n = 0;
    for (const TBus* b : i.IslandBuses)
        n += Count(*b);
    return n;
}
int32_t generators(const TBus& b) {
    return b.GenCount(false);
}
int32_t loads(const TBus& b) {
    return b.BLCount(false);
}
int32_t shunts(const TBus& b) {
    return b.SSCount();
}

// The slack bus's fields (or those of the bus that would be the slack):
// the bus's value and text at the same field and location.
template <uint16_t F>
Num slackValue(const TIsland& i, int32_t loc) {
    const TBus* s = slackOrWouldBe(i);
    if (!s) return std::nullopt;
    bool valid = false;
    double v = s->SGGetValueObj(F, loc, TOutputType::otPresent, valid);
    return valid ? Num(v) : std::nullopt;
}
template <uint16_t F>
std::string slackText(const TIsland& i, const FieldTextArgs& a) {
    const TBus* s = slackOrWouldBe(i);
    return s ? s->SGGetFieldObj(F, a.loc, a.digits, a.decimals) : std::string();
}

// The chooser text, header or description (what 0, 1, 2) of a slack-bus
// field: the island's slack-bus caption and the bus field's.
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

// A slack-bus row at location 0; it answers the field's other locations
// unless the field has rows of its own there.
template <uint16_t F>
IslandRow& slackRow(IslandTable& t, const char* name, FieldRowKind kind, const char* caption) {
    IslandRow& r = t.custom(F, 0, name, kind).format(slackText<F>).caption(caption);
    r.numGet = slackValue<F>;
    FieldDecl& x = r.irregular();
    x.avail = [](const ClassInfo& self, int32_t loc, int32_t&, TVmGenericDataModel*) {
        return loc == 0 ? slackCaption(self, F, 0) : std::string();
    };
    x.header = [](const ClassInfo& self, int32_t, TVmGenericDataModel*) {
        return slackCaption(self, F, 1);
    };
    x.description = [](const ClassInfo& self, int32_t) { return slackCaption(self, F, 2); };
    return r;
}

void islandRows(IslandTable& t) {
    using K = FieldRowKind;
    t.integer(4673, 0, "Number", number).caption("Number");
    t.real(43, 0, "GenMvar", generation<TPowerType::ptQ>).caption("Gen Mvar");
    t.real(42, 0, "GenMW", generation<TPowerType::ptP>).caption("Gen MW");
    t.real(45, 0, "ShuntMvar", shuntMvar).caption("Shunt Mvar");
    t.real(44, 0, "ShuntMW", shuntMW).caption("Shunt MW");
    t.real(41, 0, "LoadMvar", load<TPowerType::ptQ>).caption("Load Mvar");
    t.real(40, 0, "LoadMW", load<TPowerType::ptP>).caption("Load MW");
    t.real(48, 0, "LossMW", losses).caption("Loss MW");
    t.real(43, 1, "GenMvarIgnoreStatus", generation<TPowerType::ptQ>);
    t.real(42, 1, "GenMWIgnoreStatus", generation<TPowerType::ptP>);
    t.real(41, 1, "LoadMvarIgnoreStatus", load<TPowerType::ptQ>);
    t.real(40, 1, "LoadMWIgnoreStatus", load<TPowerType::ptP>);
    t.integer(63, 0, "MinBusNum", minBusNumber).caption("Min Bus Num");
    t.real(178, 0, "DCMWExport", dcExports).caption("DC MW Export");
    t.custom(177, 0, "Online", K::Text)
        .format([](const TIsland& i, const FieldTextArgs&) { return BooleanToYesNo(i.fViable); })
        .caption("Online");
    t.real(179, 0, "ExportMWSched", scheduledExports).caption("Export MW Sched");
    t.custom(1352, 0, "SingleArea", K::Text)
        .format(
            [](const TIsland& i, const FieldTextArgs&) { return BooleanToYesNo(i.fSingleArea); })
        .caption("Single Area");
    t.integer(176, 0, "CountBus", busCount).caption("Count Bus");
    t.integer(176, 1, "CountSuperBus", busCount);
    t.integer(1499, 0, "CountGen", deviceCount<generators>).caption("Count Gen");
    t.integer(1500, 0, "CountLoad", deviceCount<loads>).caption("Count Load");
    t.integer(1501, 0, "CountShunt", deviceCount<shunts>).caption("Count Shunt");
    t.real(26, 0, "MismatchPmax", largestMismatch<TPowerType::ptP>).caption("Mismatch P max");
    t.real(27, 0, "MismatchQmax", largestMismatch<TPowerType::ptQ>).caption("Mismatch Q max");
    t.real(28, 0, "MismatchSmax", largestMismatch<TPowerType::ptS>).caption("Mismatch S max");
    slackRow<14>(t, "SlackGenMW", K::Real, "Slack Gen MW");
    slackRow<15>(t, "SlackGenMvar", K::Real, "Slack Gen Mvar");
    slackRow<95>(t, "SlackGenMWMax", K::Real, "Slack Gen MW Max");
    slackRow<94>(t, "SlackGenMWMin", K::Real, "Slack Gen MW Min");
    slackRow<98>(t, "SlackGenMvarMax", K::Real, "Slack Gen Mvar Max");
    slackRow<97>(t, "SlackGenMvarMin", K::Real, "Slack Gen Mvar Min");
    t.custom(207, 0, "Solved", K::Text)
        .format([](const TIsland& i, const FieldTextArgs&) { return i.SolvedText(); })
        .caption("Solved");
    t.real(95, 1, "GenMWMax", generatorLimit<95>);
    t.real(94, 1, "GenMWMin", generatorLimit<94>);
    t.real(95, 2, "GenMWMaxIgnoreStatus", generatorLimit<95>);
    t.real(94, 2, "GenMWMinIgnoreStatus", generatorLimit<94>);
    t.real(98, 1, "GenMvarMax", generatorLimit<98>);
    t.real(97, 1, "GenMvarMin", generatorLimit<97>);
    t.real(98, 2, "GenMvarMaxIgnoreStatus", generatorLimit<98>);
    t.real(97, 2, "GenMvarMinIgnoreStatus", generatorLimit<97>);
    // Other locations of the generator limits have no value.
    for (uint16_t f : {94, 95, 97, 98})
        t.custom(f, kOtherLocations, nullptr, K::Real);
    slackRow<1>(t, "SlackBusNum", K::Integer, "Slack Bus Num");
    slackRow<2>(t, "SlackBusName", K::Text, "Slack Bus Name");
    slackRow<34>(t, "SlackAreaName", K::Text, "Slack Area Name");
    slackRow<33>(t, "SlackAreaNumber", K::Integer, "Slack Area Number");
    slackRow<4421>(t, "SlackBAName", K::Text, "Slack BA Name");
    slackRow<4422>(t, "SlackBANumber", K::Integer, "Slack BA Number");
    slackRow<37>(t, "SlackZoneName", K::Text, "Slack Zone Name");
    slackRow<36>(t, "SlackZoneNumber", K::Integer, "Slack Zone Number");
    slackRow<453>(t, "SlackSubNumber", K::Integer, "Slack Sub Number");
    slackRow<454>(t, "SlackSubName", K::Text, "Slack Sub Name");
    slackRow<455>(t, "SlackSubIDExtra", K::Text, "Slack Sub ID Extra");
    // The largest bus number answers, without a variable name or chooser text.
    t.integer(64, 0, "MaxBusNum", maxBusNumber).caption("Max Bus Num").globalOnly().inheritedAvail();
}

}  // namespace

void registerIsland(Registry& r) {
    ClassInfo& c = TIsland::Class();
    if (c.sealed()) return;
    r.addClass(c);
    IslandTable t(c);
    t.captionTableTexts(true);
    t.lowestRowAnswersOtherLocations(true);
    // The island's names are its own: a default name that another field
    // already holds in the global table (the bus's GenMvar is field 15, the
    // island's is 43) stays with that field.
    t.globalRowsWhereFree(true);
    islandRows(t);
    t.install();
    c.seal();
}

}  // namespace kx
