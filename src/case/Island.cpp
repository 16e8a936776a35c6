#include "case/Island.hpp"

#include <algorithm>

#include "case/Bus.hpp"
#include "case/PowerSystem.hpp"
#include "core/NumberFormat.hpp"
#include "objects/FieldCaptions.hpp"
#include "objects/GlobalFields.hpp"
#include "objects/Registry.hpp"

namespace kx {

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
    float base = ThePS ? ThePS->SystemMVABase : 100.0f;
    std::string amount = FormatReal(si.CTGMakeUpPowerAmountOverLimit * base, 4, 2);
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

namespace {
const TIsland& asIsland(const TVmObject& o) {
    return static_cast<const TIsland&>(o);
}
}  // namespace

void registerIsland(Registry& r) {
    ClassInfo& c = TIsland::Class();
    if (c.sealed()) return;
    r.addClass(c);
    using TT = TSGFieldTypeType;
    struct Row {
        uint16_t field;
        const char* name;
        const char* caption;
        TT kind;
    };
    for (const Row& row : {Row{4673, "Number", "Number", TT::SGFieldTypeInteger},
                           Row{176, "CountBus", "Count Bus", TT::SGFieldTypeInteger},
                           Row{63, "MinBusNum", "Min Bus Num", TT::SGFieldTypeInteger},
                           Row{177, "Online", "Online", TT::SGFieldTypeString},
                           Row{1352, "SingleArea", "Single Area", TT::SGFieldTypeString},
                           Row{207, "Solved", "Solved", TT::SGFieldTypeString}})
        if (!globalFieldKnown(row.field))
            declareGlobalField(row.field, row.name, row.caption, row.kind);
    auto var = [&](const char* name, uint16_t f, int32_t loc) {
        c.declareVariableName(VarNameDecl{name, TSGFieldTypeRec{f, loc}, TT::sgFieldTypeUseDefault,
                                          "", TBCFieldStorage::bcfsNone});
    };
    var("Number", 4673, 0);
    var("MinBusNum", 63, 0);
    var("Online", 177, 0);
    var("SingleArea", 1352, 0);
    var("CountBus", 176, 0);
    var("CountSuperBus", 176, 1);
    var("Solved", 207, 0);
    for (uint16_t f : {uint16_t(4673), uint16_t(63), uint16_t(177), uint16_t(1352), uint16_t(207)})
        declareCaptionedField(c, f);
    {
        FieldDecl& d = c.declareField(176);
        d.avail = [](const ClassInfo& self, int32_t loc, int32_t& maxLoc, TVmGenericDataModel*) {
            maxLoc = 1;
            return loc == 0 || loc == 1 ? GetObjectFieldCaption(self, 176, loc) : std::string();
        };
    }
    auto number = [&](uint16_t f, std::function<double(const TIsland&, int32_t)> get) {
        FieldDecl& d = c.declareField(f);
        d.value = [get](const TVmObject& o, int32_t loc, TOutputType, bool& valid) {
            valid = true;
            return get(asIsland(o), loc);
        };
        d.text = [get](const TVmObject& o, const FieldTextArgs& a) {
            return IntToStrWidth(static_cast<int32_t>(get(asIsland(o), a.loc)), a.digits);
        };
    };
    number(4673, [](const TIsland& i, int32_t) { return i.fIslandGUINumber; });
    number(63, [](const TIsland& i, int32_t) { return i.MinBusNum(); });
    number(176, [](const TIsland& i, int32_t loc) {
        return loc == 1 ? i.IslandSuperBusCount() : i.Islandnbuses();
    });
    c.declareField(177).text = [](const TVmObject& o, const FieldTextArgs&) {
        return BooleanToYesNo(asIsland(o).fViable);
    };
    c.declareField(1352).text = [](const TVmObject& o, const FieldTextArgs&) {
        return BooleanToYesNo(asIsland(o).fSingleArea);
    };
    c.declareField(207).text = [](const TVmObject& o, const FieldTextArgs&) {
        return asIsland(o).SolvedText();
    };
    c.seal();
}

}  // namespace kx
