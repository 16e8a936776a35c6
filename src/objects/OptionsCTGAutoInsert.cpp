#include "objects/OptionsCTGAutoInsert.hpp"

#include <cmath>

#include "core/NumberFormat.hpp"
#include "core/TextConvert.hpp"
#include "objects/GlobalFields.hpp"
#include "objects/OptionsFieldTable.hpp"
#include "objects/Registry.hpp"
#include "core/TextUtil.hpp"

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

const std::vector<std::string> kBusIdTexts = {"NUMBERS", "NAMES", "BOTH", "LABELS"};
const std::vector<std::string> k3WTexts = {"INSERTWINDINGSXF", "INSERT3WXF", "IGNORE"};
const std::vector<std::string> kMeasTexts = {"X", "Z", "Length", "Num Nodes"};
const std::vector<std::string> kParallelTexts = {"All", "Substation Common", "Bus Common",
                                                 "Parallel"};

const char* const kCombinationSuffixes[] = {" for lines", " for transformers", " for generators",
                                            " for buses"};
const char* const kPrefixSuffixes[] = {
    " for lines",       " for transformers",    " for generators",
    " for buses",       " for switched shunts", " for 3 winding transformers",
    " for substations", " for line shunts",     " for loads"};
const char* const kFilterSuffixes[] = {" for lines",
                                       " for generators",
                                       " for buses",
                                       " for switched shunts",
                                       " for 3 winding transformers",
                                       " for substations",
                                       " for line shunts",
                                       " for loads"};

TOptionEntry& boolField(TOptionFieldTable& t, uint16_t f, int32_t loc,
                        bool TCtgAutoInsertDefaults::*m) {
    return optBool(
               t, f, loc, [m] { return d().*m; }, [m](bool v) { d().*m = v; })
        .defaultHeader();
}

TOptionEntry& significant(TOptionFieldTable& t, uint16_t f, int32_t n, double (*get)(),
                          std::function<bool(double, std::string&)> set) {
    TOptionEntry& e = optReal(t, f, 0, get, std::move(set)).defaultHeader();
    e.get = [get, n](int32_t, int32_t) { return textutil::trim(FormatRealSignificant(get(), n)); };
    return e;
}

void keywordField(TOptionFieldTable& t, uint16_t f, const std::vector<std::string>& texts,
                  std::function<int32_t()> get, std::function<void(int32_t)> set,
                  std::function<void()> next, std::function<bool(const std::string&)> put) {
    TOptionEntry& e = t.add(f, 0).defaultHeader();
    e.get = [get, texts](int32_t, int32_t) {
        int32_t v = get();
        return v >= 0 && v < static_cast<int32_t>(texts.size()) ? texts[static_cast<std::size_t>(v)]
                                                                : std::string();
    };
    e.put = [put, texts, set](const std::string& text, std::string&) {
        if (put) return put(text);
        int i = keywordIndex(upTrim(text), texts);
        if (i >= 0) set(i);
        return true;
    };
    e.value = [get] { return static_cast<double>(get()); };
    e.toggled([texts](std::vector<std::string>& ch) { ch = texts; }, std::move(next));
}

}  // namespace

void registerCTGAutoInsertOptions(Registry& r) {
    ClassInfo& c = TCtgAutoInsertOptions::Class();
    if (c.sealed()) return;
    r.addClass(c);
    using TT = TSGFieldTypeType;
    const TT S = TT::SGFieldTypeString, I = TT::SGFieldTypeInteger, R = TT::SGFieldTypeSingle;
    declareOptionField(1238, "CtgAutoInsElementType", "Element Type", S);
    declareOptionField(1239, "CtgAutoInsCombinationVal", "Combination Value", I);
    declareOptionField(1240, "CtgAutoInsPrefix", "Prefix", S);
    declareOptionField(1241, "BusIdentifier", "Bus Identifier", S);
    declareOptionField(1242, "IncludeNomVolt", "Include Nominal Voltage", S);
    declareOptionField(1243, "CtgAutoInsDeleteExistCtgs", "Delete Existing Contingencies", S);
    declareOptionField(1244, "CtgAutoInsUseAreaZoneFilters", "Use Area/Zone Filters", S);
    declareOptionField(1245, "CtgAutoInsUseElementFilter", "Use Element Filter", S);
    declareOptionField(1246, "CtgAutoInsElementFilter", "Element Filter", S);
    declareOptionField(1247, "CtgAutoInsOnlyIncludeWithin", "Only Include Elements Within", S);
    declareOptionField(1248, "CtgAutoInsOnlyIncludeWithinNum", "Only Include Within Number", R);
    declareOptionField(1259, "CtgAutoInsOnlyIncludeWithinBus", "Only Include Within Bus", I);
    declareOptionField(2207, "MeasType", "Measure Type", S);
    declareOptionField(3039, "CtgAutoInsOpenBreakers", "Open Breakers", S);
    declareOptionField(4767, "CtgAutoInsPreventIdenticalBreakers", "Prevent Identical Breakers", S);
    declareOptionField(3225, "CTGAutoParallelCommon", "Parallel or Common", S);
    declareOptionField(1491, "DOCUseAllkV", "Use All kV", S);
    declareOptionField(1492, "DOCMinkV", "Min kV", R);
    declareOptionField(1493, "DOCMaxkV", "Max kV", R);
    declareOptionField(4064, "DOCBranchVoltageTreatment", "Branch Voltage Treatment", S);
    declareOptionField(4100, "Include3WXfifFoundWithXf", "Three Winding Treatment", S);
    declareOptionField(627, "StartTime", "Start Time", R);
    declareOptionField(3072, "Duration", "Duration", R);
    declareOptionField(3383, "FaultLocation", "Fault Location", R);
    declareOptionField(4716, "SelfClear", "Self Clear", S);

    using D = TCtgAutoInsertDefaults;
    TOptionFieldTable t(c);
    t.showRefusalsAlways(true);

    // 1238: the element type; the step runs through the first nine types.
    {
        TOptionEntry& e = t.add(1238, 0).defaultHeader();
        e.get = [](int32_t, int32_t) {
            return std::string(elementTypeText(d().CtgAutoInsertDefaultElementType));
        };
        e.put = [](const std::string& text, std::string&) {
            const std::string u = upTrim(text);
            for (int i = 0; i <= static_cast<int>(E::caietSLoad); ++i) {
                auto type = static_cast<E>(i);
                if (type != E::caietBusGrouping && u == elementTypeText(type)) {
                    d().CtgAutoInsertDefaultElementType = type;
                    break;
                }
            }
            return true;
        };
        e.toggled(
            [](std::vector<std::string>& ch) {
                ch = {"LINE",      "TRANSFORMER", "BRANCH",      "GENERATOR",
                      "BUS",       "SHUNT",       "COMBINATION", "3WINDINGTRANSFORMER",
                      "SUBSTATION"};
            },
            [] {
                auto& v = d().CtgAutoInsertDefaultElementType;
                v = static_cast<E>((static_cast<int>(v) + 1) % 9);
            });
    }
    for (int32_t i = 0; i < 4; ++i) {
        optInt(
            t, 1239, i, -1, [i] { return C::getCombinationValues(i); },
            [i](int32_t v, std::string& msg) { return C::setCombinationValues(i, v, msg); })
            .fixedCaption(DefaultFieldColumnHeader(1239) + kCombinationSuffixes[i]);
    }
    for (int32_t i = 0; i < 9; ++i) {
        optText(
            t, 1240, i, [i] { return C::getPrefix(i); },
            [i](const std::string& v, std::string& msg) { return C::setPrefix(i, v, msg); })
            .fixedCaption(DefaultFieldColumnHeader(1240) + kPrefixSuffixes[i]);
    }
    keywordField(
        t, 1241, kBusIdTexts, [] { return d().CtgAutoInsertDefaultBusIdentifiers; },
        [](int32_t v) { d().CtgAutoInsertDefaultBusIdentifiers = v; },
        [] {
            auto& v = d().CtgAutoInsertDefaultBusIdentifiers;
            v = (v + 1) % 4;
        },
        nullptr);
    boolField(t, 1242, 0, &D::CtgAutoInsertDefaultIncludeNominalVoltages);
    boolField(t, 1243, 0, &D::CtgAutoInsertDefaultDeleteExistingCtgs);
    boolField(t, 1244, 0, &D::CtgAutoInsertDefaultUseAreaZoneFilters);
    for (int32_t i = 0; i < 8; ++i) {
        // Every location inverts when toggled, line shunts and loads too.
        optBool(
            t, 1245, i, [i] { return C::getUseElementFilter(i); },
            [i](bool v) {
                std::string msg;
                C::setUseElementFilter(i, v, msg);
            })
            .fixedCaption(DefaultFieldColumnHeader(1245) + kFilterSuffixes[i]);
        optText(
            t, 1246, i, [i] { return C::getElementFilterName(i); },
            [i](const std::string& v, std::string& msg) {
                return C::setElementFilterName(i, v, msg);
            })
            .fixedCaption(DefaultFieldColumnHeader(1246) + kFilterSuffixes[i]);
    }
    boolField(t, 1247, 0, &D::CtgAutoInsertDefaultOnlyIncludeElementsWithin);
    optReal(t, 1248, 0, C::getOnlyIncludeElementsWithinNumber,
            C::setOnlyIncludeElementsWithinNumber)
        .defaultHeader();
    optInt(t, 1259, 0, -1, C::getOnlyIncludeElementsWithinBus,
           alwaysInt([](int32_t v) { C::setOnlyIncludeElementsWithinBus(v); }))
        .defaultHeader();
    {
        TOptionEntry& e = t.add(2207, 0).defaultHeader();
        e.get = [](int32_t, int32_t) {
            uint8_t v = d().CtgAutoInsertDefaultOnlyIncludeElementsWithinMeasType;
            return kMeasTexts[v <= 2 ? v : 3];
        };
        e.put = [](const std::string& text, std::string&) {
            const std::string u = upTrim(text);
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
        };
        e.toggled([](std::vector<std::string>& ch) { ch = kMeasTexts; },
                  [] {
                      auto& v = d().CtgAutoInsertDefaultOnlyIncludeElementsWithinMeasType;
                      v = static_cast<uint8_t>((v + 1) % 4);
                  });
    }
    boolField(t, 3039, 0, &D::CtgAutoInsertDefaultOpenBreakers);
    boolField(t, 4767, 0, &D::CtgAutoInsertDefaultPreventIdenticalBreakers);
    {
        TOptionEntry& e = t.add(3225, 0).defaultHeader();
        e.get = [](int32_t, int32_t) {
            uint8_t v = d().CtgAutoInsertDefaultParallelCommon;
            return kParallelTexts[v >= 1 && v <= 3 ? v : 0];
        };
        e.put = [](const std::string& text, std::string& msg) {
            const std::string u = upTrim(text);
            if (u.empty()) return true;
            int32_t v = u[0] == 'B' ? 2 : u[0] == 'P' ? 3 : u[0] == 'S' ? 1 : 0;
            return C::setParallelCommon(v, msg);
        };
        e.toggled([](std::vector<std::string>& ch) { ch = kParallelTexts; },
                  [] {
                      auto& v = d().CtgAutoInsertDefaultParallelCommon;
                      v = static_cast<uint8_t>((v + 1) % 4);
                  });
    }
    boolField(t, 1491, 0, &D::CtgAutoInsertDefaultUseAllVoltages);
    significant(t, 1492, 3, C::getMinVoltage, always([](double v) { C::setMinVoltage(v); }));
    significant(t, 1493, 3, C::getMaxVoltage, always([](double v) { C::setMaxVoltage(v); }));
    {
        TOptionEntry& e = t.add(4064, 0).defaultHeader();
        e.get = [](int32_t, int32_t) {
            return std::string(C::getBranchVoltageTreatment() == 1 ? "Lower" : "Higher");
        };
        e.put = [](const std::string& text, std::string&) {
            const std::string u = upTrim(text);
            if (!u.empty() && u[0] == 'H') C::setBranchVoltageTreatment(0);
            if (!u.empty() && u[0] == 'L') C::setBranchVoltageTreatment(1);
            return true;
        };
        e.toggled(
            [](std::vector<std::string>& ch) {
                ch = {"Lower", "Higher"};
            },
            [] { C::setBranchVoltageTreatment(C::getBranchVoltageTreatment() == 1 ? 0 : 1); });
    }
    keywordField(
        t, 4100, k3WTexts, [] { return d().CtgAutoInsertDefaultInclude3WXfifFoundWithXf; },
        [](int32_t v) { d().CtgAutoInsertDefaultInclude3WXfifFoundWithXf = v; },
        [] {
            auto& v = d().CtgAutoInsertDefaultInclude3WXfifFoundWithXf;
            v = (v + 1) % 3;
        },
        nullptr);
    significant(t, 627, 7, C::getEventStartTime, always([](double v) { C::setEventStartTime(v); }));
    significant(t, 3072, 7, C::getEventDuration, always([](double v) { C::setEventDuration(v); }));
    significant(t, 3383, 7, C::getFaultLocation, always([](double v) { C::setFaultLocation(v); }));
    boolField(t, 4716, 0, &D::CtgAutoInsertDefaultSelfClearingFault)
        .fixedCaption("Self Clearing Fault");
    boolField(t, 4716, 1, &D::CtgAutoInsertDefaultSelfClearOpenDevices)
        .fixedCaption("Self Clear Fault Open Devices");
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
