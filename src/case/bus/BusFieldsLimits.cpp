// Bus field rows: voltage limits (the limits used, and the limits given
// per limit set A to D when the bus uses its own) and contingency results
// (none recorded), with the bus that takes the load when the bus is lost.
#include <cmath>

#include "case/bus/BusFieldTables.hpp"
#include "case/system/PowerSystem.hpp"
#include "core/text/TextConvert.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/FieldCaptions.hpp"
#include "objects/model/LimitNames.hpp"

namespace kx::busfield {

namespace {

// --- Voltage limits ---

// The limit given for limit set n (1 based); none when not given.
Num specifiedLimit(const std::vector<float>& limits, int32_t n) {
    if (n < 1 || n > static_cast<int32_t>(limits.size())) return std::nullopt;
    float v = limits[static_cast<std::size_t>(n - 1)];
    if (v < 0) return std::nullopt;
    return v;
}

template <std::vector<float> TBus::*Limits>
Num givenLimit(const TBus& b, int32_t loc) {
    return loc >= 1 ? specifiedLimit(b.*Limits, loc) : std::nullopt;
}

// A negative value is no limit and leaves the limits as they are.
template <std::vector<float> TBus::*Limits>
bool putGivenLimit(TBus& b, int32_t loc, const std::string& t, std::string&) {
    float v = static_cast<float>(TextToReal(t, -1.0));
    if (v < 0 || loc < 1 || loc > 4) return true;
    std::vector<float>& limits = b.*Limits;
    if (limits.size() < static_cast<std::size_t>(loc))
        limits.resize(static_cast<std::size_t>(loc), -1.0f);
    limits[static_cast<std::size_t>(loc - 1)] = v;
    return true;
}

int32_t levelIfOwnLimits(const TBus& b, int32_t) {
    return b.GetUseDeviceVoltageLimits() ? kLevelAlways : kLevelNever;
}

TFieldEnabled ownLimitEnabled(const TBus& b, TOutputType ot, int32_t loc, std::string& why) {
    TFieldEnabled e = monitoredEnabled(b, ot, loc, why);
    if (e != 1 || loc < 1 || b.GetUseDeviceVoltageLimits()) return e;
    why = "Bus is not set to use specific limits.  Bus will use the Limit Group per unit values.";
    return -1;
}

// Chooser texts of the limit fields: location 0 is the limit used; the
// others are named by the limit set.
template <uint16_t F>
std::string limitAvail(const ClassInfo& self, int32_t loc, int32_t& maxLoc, TVmGenericDataModel*) {
    maxLoc = 4;
    if (loc < 0) return {};
    if (loc == 0) return GetObjectFieldCaption(self, F, 0);
    return GetObjectFieldCaption(self, F, 1) + " " + BusLimitNames().GetLimitDescription(loc - 1);
}
template <uint16_t F>
std::string limitHeader(const ClassInfo& self, int32_t loc, TVmGenericDataModel*) {
    if (loc == 0) return GetObjectHeaderCaption(self, F, 0);
    return GetObjectHeaderCaption(self, F, 0) + " " + BusLimitNames().GetLimitColHeader(loc - 1);
}
template <uint16_t F>
std::string limitDescription(const ClassInfo& self, int32_t loc) {
    if (loc < 1) return GetObjectDescriptionCaption(self, F, loc);
    return GetObjectDescriptionCaption(self, F, 0) + " " +
           BusLimitNames().GetLimitDescription(loc - 1);
}

template <uint16_t F>
Row& limitTexts(Row& r) {
    FieldDecl& x = r.irregular();
    x.avail = limitAvail<F>;
    x.header = limitHeader<F>;
    x.description = limitDescription<F>;
    return r;
}

template <uint16_t F, std::vector<float> TBus::*Limits>
Row& limitRow(BusTable& t, int32_t loc, const char* name) {
    Row& r = t.real(F, loc, name, givenLimit<Limits>)
                 .put(putGivenLimit<Limits>)
                 .units("pu")
                 .enabled(ownLimitEnabled);
    if (loc == 0)
        r.level(levelIfOwnLimits);
    else if (loc == kOtherLocations)
        r.level(kLevelNever);
    else
        r.level(kLevelAlways);
    return limitTexts<F>(r);
}

void voltageLimitRows(BusTable& t) {
    constexpr auto high = &TBus::VoltHighLimSpecified;
    constexpr auto low = &TBus::VoltLowLimSpecified;
    // Without limit groups the bus has no limit set: its name is empty.
    t.custom(460, 0, "LimitSet", FieldRowKind::Text)
        .level(kLevelAlways)
        .enabled(monitoredEnabled)
        .storage(kCustom);
    t.yesNo(389, 0, "UseSpecificLimits", flag<&TBus::GetUseDeviceVoltageLimits>,
            setFlag<&TBus::SetUseDeviceVoltageLimits>)
        .level(kLevelAlways)
        .genericBoolean(4);
    limitRow<391, high>(t, 0, "LimitHighUsed");
    limitRow<390, low>(t, 0, "LimitLowUsed");
    static const char* const highNames[] = {"LimitHighA", "LimitHighB", "LimitHighC", "LimitHighD"};
    static const char* const lowNames[] = {"LimitLowA", "LimitLowB", "LimitLowC", "LimitLowD"};
    for (int32_t set = 1; set <= 4; ++set) {
        limitRow<391, high>(t, set, highNames[set - 1]).generic(3 + 2 * set);
        limitRow<390, low>(t, set, lowNames[set - 1]).generic(4 + 2 * set);
    }
    limitRow<391, high>(t, kOtherLocations, nullptr);
    limitRow<390, low>(t, kOtherLocations, nullptr);
    // Limits used in contingency analysis: none recorded.
    for (auto [f, name] :
         {std::pair<uint16_t, const char*>{1673, "LimitHighUsedCTG"}, {1672, "LimitLowUsedCTG"}})
        t.real(f, 0, name, none).units("pu").level(levelIfOwnLimits).enabled(monitoredEnabled);
}

// --- Contingency results ---

const TBus* loadThrowOverBus(const TBus& b) {
    if (!b.BusPS || b.fLoadThrowOverBus == 0) return nullptr;
    return b.BusPS->PSFindBus(b.fLoadThrowOverBus);
}

// The key a bus is looked up by: the text without the spaces and tabs
// around it, in upper case.
std::string lookupKey(const std::string& s) {
    return textutil::upper(textutil::trimSpacesTabs(s));
}

// A bus named by its simple identification ("BUS 5", "5" or "BUS '5'").
TBus* findBusBySimpleString(const TPowerSystem* ps, const std::string& text) {
    if (!ps) return nullptr;
    std::string t = lookupKey(text);
    if (t.rfind("BUS", 0) == 0) t = textutil::trimSpacesTabs(t.substr(3));
    if (t.size() >= 2 && (t.front() == '\'' || t.front() == '"') && t.back() == t.front())
        t = t.substr(1, t.size() - 2);
    bool ok = false;
    double v = TryTextToReal(t, 0.0, ok);
    if (!ok || v != std::floor(v)) return nullptr;
    return ps->PSFindBus(static_cast<int32_t>(v));
}

TBus* findBusByNameKV(const TPowerSystem* ps, const std::string& text) {
    if (!ps) return nullptr;
    const std::string key = lookupKey(text);
    for (int32_t i = 0; i < ps->BusCount(); ++i) {
        TBus* o = ps->BusAt(i);
        if (lookupKey(o->NameNomKVString()) == key) return o;
    }
    return nullptr;
}

bool putLoadThrowNumber(TBus& b, int32_t, const std::string& t, std::string&) {
    b.fLoadThrowOverBus =
        textutil::trimSpacesTabs(t).empty() ? 0 : TextToInteger(t, b.fLoadThrowOverBus);
    return true;
}

template <TBus* (*Find)(const TPowerSystem*, const std::string&)>
bool putLoadThrowBus(TBus& b, int32_t, const std::string& t, std::string&) {
    if (TBus* o = Find(b.BusPS, t)) b.fLoadThrowOverBus = o->fnum;
    return true;
}

void contingencyRows(BusTable& t) {
    t.integer(208, 0, "CTGViol", none);
    t.real(403, 0, "CTGMaxVolt", none).units("pu");
    t.custom(408, 0, "CTGMaxVoltName", FieldRowKind::Text);
    t.real(404, 0, "CTGMinVolt", none).units("pu");
    t.custom(409, 0, "CTGMinVoltName", FieldRowKind::Text);
    t.real(1623, 0, "CTGMaxdVdQ", none).namesOtherLocations();
    t.custom(1624, 0, "CTGMaxdVdQName", FieldRowKind::Text).namesOtherLocations();
    t.real(1623, 1, "CTGMinNegdVdQ", none);
    t.custom(1624, 1, "CTGMinNegdVdQName", FieldRowKind::Text);
    t.integer(424, 0, "CTGCompNewViol", none);
    static const char* const maxNames[] = {"CTGCompWorstMaxVoltChange", "CTGCompWorstMaxVoltNew",
                                           "CTGCompWorstMaxVolt"};
    static const char* const minNames[] = {"CTGCompWorstMinVoltChange", "CTGCompWorstMinVoltNew",
                                           "CTGCompWorstMinVolt"};
    for (auto [f, names] :
         {std::pair<uint16_t, const char* const*>{645, maxNames}, {647, minNames}})
        for (int32_t loc = 0; loc < 3; ++loc) {
            Row& r = t.real(f, loc, names[loc], none).units("pu");
            if (loc == 0) r.namesOtherLocations();
        }
    t.text(4067, 0, "CTGLoadThrow", [](const TBus& b, int32_t) {
         const TBus* o = loadThrowOverBus(b);
         return o ? o->WhoAmIByKeyFieldStatus(0) : std::string();
     }).put(putLoadThrowBus<findBusBySimpleString>);
    t.integer(1, 1, "CTGLoadThrowNum", member<&TBus::fLoadThrowOverBus>)
        .format([](const TBus& b, const FieldTextArgs&) {
            return b.fLoadThrowOverBus != 0 ? std::to_string(b.fLoadThrowOverBus) : std::string();
        })
        .put(putLoadThrowNumber);
    t.text(980, 1, "CTGLoadThrowNameNomkV", [](const TBus& b, int32_t) {
         const TBus* o = loadThrowOverBus(b);
         return o ? o->NameNomKVString() : std::string();
     }).put(putLoadThrowBus<findBusByNameKV>);
    // Comparisons of contingency results (none recorded).
    t.real(644, 0, "BusMaxVoltageCTGCompare", none).globalOnly().inheritedAvail();
    t.real(646, 0, "BusMinVoltageCTGCompare", none).globalOnly().inheritedAvail();
}

}  // namespace

void limitRows(BusTable& t) {
    voltageLimitRows(t);
    contingencyRows(t);
}

TFieldEnabled monitoredEnabled(const TBus& b, TOutputType, int32_t, std::string& why) {
    if (b.fMonEle == 0) {
        why = "Bus is not assigned to a limit group";
        return -1;
    }
    if (b.fMonEle < 0) {
        why = "Monitor Bus Voltage is set to NO";
        return -1;
    }
    return 1;
}

}  // namespace kx::busfield
