#include "objects/options/OptionsCTGAutoInsert.hpp"

#include <cmath>

#include "core/captions/Captions.hpp"
#include "core/text/NumberFormat.hpp"
#include "core/text/TextConvert.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/FieldTable.hpp"
#include "objects/base/Registry.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TCtgAutoInsertOptions, TApplicationOptions)

TCtgAutoInsertDefaults& CtgAutoInsertDefaults() {
    static TCtgAutoInsertDefaults r;
    return r;
}

const TCtgAutoInsertDefaults& CtgAutoInsertFactorySettings() {
    static const TCtgAutoInsertDefaults f;
    return f;
}

void TCtgAutoInsertOptions::initFieldsFromFactory() {
    CtgAutoInsertDefaults() = CtgAutoInsertFactorySettings();
}

namespace {

TCtgAutoInsertDefaults& d() {
    return CtgAutoInsertDefaults();
}

bool inRange(int32_t i, int32_t last) {
    return i >= 0 && i <= last;
}

std::string rangeText(const char* what, int32_t last) {
    return std::string(what) + " item value must be within 0 and " + textutil::intToStr(last);
}

}  // namespace

int32_t TCtgAutoInsertOptions::getCombinationValues(int32_t i) {
    return inRange(i, 3) ? d().CtgAutoInsertDefaultCombinationValues[static_cast<std::size_t>(i)]
                         : 0;
}

bool TCtgAutoInsertOptions::setCombinationValues(int32_t i, int32_t v, std::string& msg) {
    if (!inRange(i, 3)) {
        msg = rangeText("Combination", 3);
        return false;
    }
    d().CtgAutoInsertDefaultCombinationValues[static_cast<std::size_t>(i)] = v;
    return true;
}

std::string TCtgAutoInsertOptions::getPrefix(int32_t i) {
    return inRange(i, 8) ? d().CtgAutoInsertDefaultPrefixes[static_cast<std::size_t>(i)].get()
                         : std::string();
}

bool TCtgAutoInsertOptions::setPrefix(int32_t i, const std::string& v, std::string& msg) {
    if (!inRange(i, 8)) {
        msg = rangeText("Prefix", 8);
        return false;
    }
    d().CtgAutoInsertDefaultPrefixes[static_cast<std::size_t>(i)] = v;
    return true;
}

bool TCtgAutoInsertOptions::getUseElementFilter(int32_t i) {
    return inRange(i, 7) && d().CtgAutoInsertDefaultUseElementFilter[static_cast<std::size_t>(i)];
}

bool TCtgAutoInsertOptions::setUseElementFilter(int32_t i, bool v, std::string& msg) {
    if (!inRange(i, 7)) {
        msg = rangeText("Filter", 7);
        return false;
    }
    d().CtgAutoInsertDefaultUseElementFilter[static_cast<std::size_t>(i)] = v;
    return true;
}

std::string TCtgAutoInsertOptions::getElementFilterName(int32_t i) {
    return inRange(i, 7)
               ? d().CtgAutoInsertDefaultElementFilterName[static_cast<std::size_t>(i)].get()
               : std::string();
}

bool TCtgAutoInsertOptions::setElementFilterName(int32_t i, const std::string& v,
                                                 std::string& msg) {
    if (!inRange(i, 7)) {
        msg = rangeText("Filter", 7);
        return false;
    }
    d().CtgAutoInsertDefaultElementFilterName[static_cast<std::size_t>(i)] = v;
    return true;
}

bool TCtgAutoInsertOptions::setOnlyIncludeElementsWithinNumber(double v, std::string& msg) {
    if (!(v >= 0)) {
        msg = "Number of elements included must be equal or larger than zero.";
        return false;
    }
    d().CtgAutoInsertDefaultOnlyIncludeElementsWithinNumber = v;
    return true;
}

bool TCtgAutoInsertOptions::setParallelCommon(int32_t v, std::string& msg) {
    if (v < 0 || v > 3) {
        msg = "Invalid Parallel Common setting";
        return false;
    }
    d().CtgAutoInsertDefaultParallelCommon = static_cast<uint8_t>(v);
    return true;
}

uint8_t TCtgAutoInsertOptions::getBranchVoltageTreatment() {
    uint8_t v = d().CtgAutoInsertDefaultBranchVoltageTreatment;
    return v <= 1 ? v : 1;
}

bool TCtgAutoInsertOptions::setBranchVoltageTreatment(int32_t v) {
    if (v >= 0 && v <= 1) d().CtgAutoInsertDefaultBranchVoltageTreatment = static_cast<uint8_t>(v);
    return true;
}

bool TCtgAutoInsertOptions::setEventDuration(double v) {
    d().CtgAutoInsertDefaultEventDuration = v < 0 ? 0 : v;
    return true;
}

bool TCtgAutoInsertOptions::setFaultLocation(double v) {
    d().CtgAutoInsertDefaultFaultLocation = v < 0 ? 0 : v > 100 ? 100 : v;
    return true;
}

// ---------------------------------------------------------------------
// Fields

namespace {

using C = TCtgAutoInsertOptions;
using E = TCtgAutoInsertElementType;

// Element-type keywords by enumeration value (bus grouping has none).
const char* elementTypeText(E t) {
    switch (t) {
        case E::caietSLine:
            return "LINE";
        case E::caietSXF:
            return "TRANSFORMER";
        case E::caietSLineOrSXF:
            return "BRANCH";
        case E::caietSGen:
            return "GENERATOR";
        case E::caietSBus:
            return "BUS";
        case E::caietCombination:
            return "COMBINATION";
        case E::caietSShunt:
            return "SHUNT";
        case E::caietS3WXF:
            return "3WINDINGTRANSFORMER";
        case E::caietSubstation:
            return "SUBSTATION";
        case E::caietBusGrouping:
            return "";
        case E::caietSLineShunt:
            return "LINESHUNT";
        case E::caietSLoad:
            return "LOAD";
    }
    return "";
}

// The chooser caption of an indexed location: the field's column header
// and what the location is for.
std::string fixedText(const char* header, const char* what) {
    return ReplaceUnitPlaceholders(header) + " for " + what;
}

const std::vector<std::string> kBusIdTexts = {"NUMBERS", "NAMES", "BOTH", "LABELS"};
const std::vector<std::string> k3WTexts = {"INSERTWINDINGSXF", "INSERT3WXF", "IGNORE"};

using D = TCtgAutoInsertDefaults;
constexpr auto R = &CtgAutoInsertDefaults;

// 1238: the element type by its keyword; the step runs through the first
// nine types.
bool putElementType(C&, int32_t, const std::string& text, std::string&) {
    const std::string u = textutil::upperTrim(text);
    for (int i = 0; i <= static_cast<int>(E::caietSLoad); ++i) {
        auto type = static_cast<E>(i);
        if (type != E::caietBusGrouping && u == elementTypeText(type)) {
            d().CtgAutoInsertDefaultElementType = type;
            break;
        }
    }
    return true;
}
void nextElementType(C&, int32_t) {
    auto& v = d().CtgAutoInsertDefaultElementType;
    v = static_cast<E>((static_cast<int>(v) + 1) % 9);
}

// Integers written as the keyword at their value and read back by keyword
// (1241, 4100).
template <int32_t D::*M, const std::vector<std::string>* Texts>
std::string keywordText(const C&, const FieldTextArgs&) {
    int32_t v = d().*M;
    return v >= 0 && v < static_cast<int32_t>(Texts->size()) ? (*Texts)[static_cast<std::size_t>(v)]
                                                             : std::string();
}
template <int32_t D::*M, const std::vector<std::string>* Texts>
bool putKeyword(C&, int32_t, const std::string& text, std::string&) {
    int i = textutil::keywordIndex(text, *Texts);
    if (i >= 0) d().*M = i;
    return true;
}
template <int32_t D::*M, const std::vector<std::string>* Texts>
void nextKeyword(C&, int32_t) {
    d().*M = (d().*M + 1) % static_cast<int32_t>(Texts->size());
}
template <int32_t D::*M, const std::vector<std::string>* Texts>
void keywordChoices(const C&, int32_t, std::vector<std::string>& ch) {
    ch = *Texts;
}
template <int32_t D::*M, const std::vector<std::string>* Texts>
FieldRow<C>& keywordRow(FieldTable<C>& t, uint16_t field, const char* name) {
    return t.template integer<R, M>(field, 0, name)
        .type(TSGFieldTypeType::SGFieldTypeString)
        .format(keywordText<M, Texts>)
        .put(putKeyword<M, Texts>)
        .toggle(keywordChoices<M, Texts>, nextKeyword<M, Texts>);
}

// 2207: by the first letter, X, Z, L(ength) or N(um nodes).
bool putMeasType(C&, int32_t, const std::string& text, std::string&) {
    const std::string u = textutil::upperTrim(text);
    if (u.empty()) return true;
    auto& v = d().CtgAutoInsertDefaultOnlyIncludeElementsWithinMeasType;
    switch (u[0]) {
        case 'L':
            v = 2;
            break;
        case 'N':
            v = 3;
            break;
        case 'X':
            v = 0;
            break;
        case 'Z':
            v = 1;
            break;
        default:
            break;
    }
    return true;
}

// 3225: B bus common, P parallel, S substation common, anything else all.
bool putParallelCommon(C&, int32_t, const std::string& text, std::string& msg) {
    const std::string u = textutil::upperTrim(text);
    if (u.empty()) return true;
    int32_t v = u[0] == 'B' ? 2 : u[0] == 'P' ? 3 : u[0] == 'S' ? 1 : 0;
    return C::setParallelCommon(v, msg);
}

// 4064: H higher end, L lower end.
bool putBranchVoltage(C&, int32_t, const std::string& text, std::string&) {
    const std::string u = textutil::upperTrim(text);
    if (!u.empty() && u[0] == 'H') C::setBranchVoltageTreatment(0);
    if (!u.empty() && u[0] == 'L') C::setBranchVoltageTreatment(1);
    return true;
}

// Reals written with `N` significant digits.
template <double D::*M, int N>
std::string significant(const C&, const FieldTextArgs&) {
    return textutil::trim(FormatRealSignificant(d().*M, N));
}

// The indexed options (1239 combination values, 1240 prefixes, 1245 and
// 1246 element filters) at the location of their index.
std::optional<double> combination(const C&, int32_t loc) {
    return C::getCombinationValues(loc);
}
bool setCombination(C&, int32_t loc, double v, std::string& msg) {
    return C::setCombinationValues(loc, static_cast<int32_t>(v), msg);
}
std::string prefix(const C&, int32_t loc) {
    return C::getPrefix(loc);
}
bool setPrefix(C&, int32_t loc, const std::string& v, std::string& msg) {
    return C::setPrefix(loc, v, msg);
}
std::optional<double> useFilter(const C&, int32_t loc) {
    return C::getUseElementFilter(loc) ? 1.0 : 0.0;
}
bool setUseFilter(C&, int32_t loc, double v, std::string&) {
    std::string msg;
    C::setUseElementFilter(loc, v != 0, msg);
    return true;
}
std::string filterName(const C&, int32_t loc) {
    return C::getElementFilterName(loc);
}
bool setFilterName(C&, int32_t loc, const std::string& v, std::string& msg) {
    return C::setElementFilterName(loc, v, msg);
}

void elementRows(FieldTable<C>& t) {
    t.custom(1238, 0, "CtgAutoInsElementType", FieldRowKind::Text)
        .caption("Element Type")
        .format([](const C&, const FieldTextArgs&) {
            return std::string(elementTypeText(d().CtgAutoInsertDefaultElementType));
        })
        .put(putElementType)
        .toggle(
            [](const C&, int32_t, std::vector<std::string>& ch) {
                ch = {"LINE",      "TRANSFORMER", "BRANCH",      "GENERATOR",
                      "BUS",       "SHUNT",       "COMBINATION", "3WINDINGTRANSFORMER",
                      "SUBSTATION"};
            },
            nextElementType);
    const char* const kinds[] = {"lines", "transformers", "generators", "buses"};
    for (int32_t i = 0; i < 4; ++i)
        t.integer(1239, i, i == 0 ? "CtgAutoInsCombinationVal" : nullptr, combination,
                  setCombination)
            .caption("Combination Value")
            .fixedCaption(fixedText("Combination Value", kinds[i]).c_str());
    const char* const prefixes[] = {"lines",       "transformers",    "generators",
                                    "buses",       "switched shunts", "3 winding transformers",
                                    "substations", "line shunts",     "loads"};
    for (int32_t i = 0; i < 9; ++i)
        t.text(1240, i, i == 0 ? "CtgAutoInsPrefix" : nullptr, prefix, setPrefix)
            .caption("Prefix")
            .fixedCaption(fixedText("Prefix", prefixes[i]).c_str());
    keywordRow<&D::CtgAutoInsertDefaultBusIdentifiers, &kBusIdTexts>(t, 1241, "BusIdentifier")
        .caption("Bus Identifier");
    t.yesNo<R, &D::CtgAutoInsertDefaultIncludeNominalVoltages>(1242, 0, "IncludeNomVolt")
        .caption("Include Nominal Voltage");
    t.yesNo<R, &D::CtgAutoInsertDefaultDeleteExistingCtgs>(1243, 0, "CtgAutoInsDeleteExistCtgs")
        .caption("Delete Existing Contingencies");
    t.yesNo<R, &D::CtgAutoInsertDefaultUseAreaZoneFilters>(1244, 0, "CtgAutoInsUseAreaZoneFilters")
        .caption("Use Area/Zone Filters");
    const char* const filters[] = {
        "lines",       "generators",  "buses", "switched shunts", "3 winding transformers",
        "substations", "line shunts", "loads"};
    for (int32_t i = 0; i < 8; ++i) {
        // Every location inverts when toggled, line shunts and loads too.
        t.yesNo(1245, i, i == 0 ? "CtgAutoInsUseElementFilter" : nullptr, useFilter, setUseFilter)
            .caption("Use Element Filter")
            .fixedCaption(fixedText("Use Element Filter", filters[i]).c_str());
        t.text(1246, i, i == 0 ? "CtgAutoInsElementFilter" : nullptr, filterName, setFilterName)
            .caption("Element Filter")
            .fixedCaption(fixedText("Element Filter", filters[i]).c_str());
    }
}

void rangeRows(FieldTable<C>& t) {
    t.yesNo<R, &D::CtgAutoInsertDefaultOnlyIncludeElementsWithin>(1247, 0,
                                                                  "CtgAutoInsOnlyIncludeWithin")
        .caption("Only Include Elements Within");
    t.real<R, &D::CtgAutoInsertDefaultOnlyIncludeElementsWithinNumber,
           &C::setOnlyIncludeElementsWithinNumber>(1248, 0, "CtgAutoInsOnlyIncludeWithinNum")
        .caption("Only Include Within Number");
    t.integer<R, &D::CtgAutoInsertDefaultOnlyIncludeElementsWithinBus>(
         1259, 0, "CtgAutoInsOnlyIncludeWithinBus")
        .caption("Only Include Within Bus");
    t.keyword<R, &D::CtgAutoInsertDefaultOnlyIncludeElementsWithinMeasType>(
         2207, 0, "MeasType", {"X", "Z", "Length", "Num Nodes"})
        .caption("Measure Type")
        .put(putMeasType);
    t.yesNo<R, &D::CtgAutoInsertDefaultOpenBreakers>(3039, 0, "CtgAutoInsOpenBreakers")
        .caption("Open Breakers");
    t.yesNo<R, &D::CtgAutoInsertDefaultPreventIdenticalBreakers>(
         4767, 0, "CtgAutoInsPreventIdenticalBreakers")
        .caption("Prevent Identical Breakers");
    t.keyword<R, &D::CtgAutoInsertDefaultParallelCommon>(
         3225, 0, "CTGAutoParallelCommon", {"All", "Substation Common", "Bus Common", "Parallel"})
        .caption("Parallel or Common")
        .put(putParallelCommon);
    t.yesNo<R, &D::CtgAutoInsertDefaultUseAllVoltages>(1491, 0, "DOCUseAllkV")
        .caption("Use All kV");
    t.real<R, &D::CtgAutoInsertDefaultMinVoltage>(1492, 0, "DOCMinkV")
        .caption("Min kV")
        .format(significant<&D::CtgAutoInsertDefaultMinVoltage, 3>);
    t.real<R, &D::CtgAutoInsertDefaultMaxVoltage>(1493, 0, "DOCMaxkV")
        .caption("Max kV")
        .format(significant<&D::CtgAutoInsertDefaultMaxVoltage, 3>);
    t.custom(4064, 0, "DOCBranchVoltageTreatment", FieldRowKind::Text)
        .caption("Branch Voltage Treatment")
        .format([](const C&, const FieldTextArgs&) {
            return std::string(C::getBranchVoltageTreatment() == 1 ? "Lower" : "Higher");
        })
        .put(putBranchVoltage)
        .toggle(
            [](const C&, int32_t, std::vector<std::string>& ch) {
                ch = {"Lower", "Higher"};
            },
            [](C&, int32_t) {
                C::setBranchVoltageTreatment(C::getBranchVoltageTreatment() == 1 ? 0 : 1);
            });
    keywordRow<&D::CtgAutoInsertDefaultInclude3WXfifFoundWithXf, &k3WTexts>(
        t, 4100, "Include3WXfifFoundWithXf")
        .caption("Three Winding Treatment");
}

void eventRows(FieldTable<C>& t) {
    t.real<R, &D::CtgAutoInsertDefaultEventStartTime>(627, 0, "StartTime")
        .caption("Start Time")
        .format(significant<&D::CtgAutoInsertDefaultEventStartTime, 7>);
    t.real<R, &D::CtgAutoInsertDefaultEventDuration, &C::setEventDuration>(3072, 0, "Duration")
        .caption("Duration")
        .format(significant<&D::CtgAutoInsertDefaultEventDuration, 7>);
    t.real<R, &D::CtgAutoInsertDefaultFaultLocation, &C::setFaultLocation>(3383, 0, "FaultLocation")
        .caption("Fault Location")
        .format(significant<&D::CtgAutoInsertDefaultFaultLocation, 7>);
    t.yesNo<R, &D::CtgAutoInsertDefaultSelfClearingFault>(4716, 0, "SelfClear")
        .caption("Self Clear")
        .fixedCaption("Self Clearing Fault");
    t.yesNo<R, &D::CtgAutoInsertDefaultSelfClearOpenDevices>(4716, 1, nullptr)
        .fixedCaption("Self Clear Fault Open Devices");
}

}  // namespace

void registerCTGAutoInsertOptions(Registry& r) {
    ClassInfo& c = TCtgAutoInsertOptions::Class();
    if (c.sealed()) return;
    r.addClass(c);
    FieldTable<C> t(c);
    t.optionClass();
    t.showRefusalsAlways(true);
    t.defaultAvail(FieldAvail::DefaultHeader);
    elementRows(t);
    rangeRows(t);
    eventRows(t);
    for (uint16_t f : {1239, 1240, 1245, 1246, 4716})
        t.acceptOtherLocations(f);
    t.install();
    c.hooks().sgGetFieldDescription = [](const ClassInfo& self, uint16_t field, int32_t loc) {
        if (field == 0) return std::string();
        return TVmObject::Class().hook(&ClassHooks::sgGetFieldDescription)(self, field, loc);
    };
    TCtgAutoInsertOptions::initFieldsFromFactory();
    RegisterApplicationOptionsClass(makeOptionsClass<TCtgAutoInsertOptions>(&CtgAutoInsertDefaults),
                                    TVmAppType::vmaCTGAI);
    c.seal();
}

}  // namespace kx
