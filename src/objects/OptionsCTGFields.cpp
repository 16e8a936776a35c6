// The field protocol of the contingency options and of their primary twin:
// field numbers, text forms with their older integer forms, the fields
// offered, toggling, authority, and the solution-option overrides.
#include <algorithm>
#include <cmath>
#include <memory>

#include "core/NumberFormat.hpp"
#include "core/StringClass.hpp"
#include "core/TextConvert.hpp"
#include "objects/AppOptionsClasses.hpp"
#include "objects/OptionsCTG.hpp"
#include "objects/OptionsFieldTable.hpp"
#include "objects/Registry.hpp"
#include "core/TextUtil.hpp"

namespace kx {

namespace {

using TT = TSGFieldTypeType;

void declareCTGRows() {
    struct Row {
        uint16_t f;
        const char* name;
        const char* caption;
    };
    static const Row rows[] = {
        {757, "CTG_CalculationMethod", ""},
        {769, "ReactivePowerModel", ""},
        {770, "AllowAmpLimits", ""},
        {789, "ActionStatus", ""},
        {1832, "RTCTGAnaMode", ""},
        {674, "OPF_SolutionType", "Solution Type"},
        {1167, "RetryRobustSolutionProcess", ""},
        {3610, "DisableGenDropOverlap", ""},
        {4095, "IterateOnActionStatus", ""},
        {4599, "PreventIslandWithoutEnoughGen", ""},
        {3609, "DisableIfTrueInCTGReferenceState", ""},
        {3098, "CTGSolutionOptions", ""},
        {981, "UseAreaPartsMakeUpPower", ""},
        {600, "ConvergenceTol", ""},
        {696, "CTG_WhatToDoWithBC", ""},
        {697, "CTG_BCFlows", ""},
        {698, "CTG_BCLowVolt", ""},
        {699, "CTG_BCHighVolt", ""},
        {700, "CTG_BCInterface", ""},
        {1619, "CTG_BCVoltSensReporting", ""},
        {1620, "CTG_BCVoltSensThreshold", ""},
        {1621, "CTG_BCVoltSensMonitorFilter", ""},
        {2124, "CTG_BCDiscBusReporting", ""},
        {3321, "CTGTPMonitorOnlySuperBus", ""},
        {3845, "Include", ""},
        {40, "BGLoadMW", ""},
        {176, "IslandTotalBus", ""},
        {4602, "ScreenAllow", ""},
        {4603, "ScreenMethod", ""},
        {4604, "ScreenNum", ""},
        {4630, "ScreenIncludeVoltage", ""},
        {4842, "ScreenMaxItr", ""},
        {659, "FilterName", "Filter Name"},
        {4817, "MaxCount", ""},
        {701, "CTG_ReportIDBusBy", ""},
        {702, "CTG_ReportAll", ""},
        {703, "CTG_ReportOptionSettings", ""},
        {704, "CTG_ReportMonitoredAreas", ""},
        {705, "CTG_ReportMonitoredZones", ""},
        {706, "CTG_ReportCaseSummary", ""},
        {707, "CTG_ReportBaseCaseOutages", ""},
        {708, "CTG_ReportBusVoltageExtremes", ""},
        {709, "CTG_ReportLargestBranchFlow", ""},
        {710, "CTG_ReportLargestInterfaceFlow", ""},
        {711, "CTG_ReportCondense", ""},
        {712, "CTG_ReportOnlyViolations", ""},
        {713, "CTG_ReportCreateTables", ""},
        {714, "CTG_ReportFieldSeparator", ""},
        {1046, "CTG_ReportInactiveViolations", ""},
        {1087, "CTG_ReportLineFlow", ""},
        {1088, "CTG_ReportInterfaceFlow", ""},
        {1089, "CTG_ReportBusHighVolt", ""},
        {1090, "CTG_ReportBusLowVolt", ""},
        {1091, "CTG_ReportOnlyNonZero", ""},
        {1140, "CTG_ReportBranchChangeFlowVio", ""},
        {1141, "CTG_ReportVoltDecreaseVio", ""},
        {1142, "CTG_ReportVoltIncreaseVio", ""},
        {1143, "CTG_ReportInterfaceChangeFlowVio", ""},
        {1144, "CTG_ReportMaxVioPerType", ""},
        {695, "CTG_AlwaysSaveResults", ""},
        {1126, "CTGSaveInVmB", ""},
        {1129, "CTGStoreLODFS", ""},
        {920, "CTGFullSave", ""},
        {921, "CTGFullSaveTypes", ""},
        {4506, "CTGSaveInHardDrive", ""},
        {4601, "CTGSaveFieldNormalName", ""},
        {4505, "CTGResultStorageFile", ""},
        {625, "CtgFileName", "Ctg File Name"},
        {2743, "TSTime", ""},
        {2753, "TSModelClass", ""},
        {3981, "WhatActuallyOccuredContingencyDescription", ""},
        {204, "CTGLabel", ""},
        // The solution-option fields the overrides name.
        {593, "ChkShunts", ""},
        {594, "ChkTaps", ""},
        {595, "ChkPhaseShifters", ""},
        {596, "EnforceGenMWLimits", ""},
        {599, "MaxItr", ""},
        {601, "ChkVars", ""},
        {729, "AllowMultIslands", ""},
        {730, "DisableOptMult", ""},
        {735, "DisableGenMVRCheck", ""},
        {736, "ModelPSDiscrete", ""},
        {737, "PreventOscillations", ""},
        {738, "MinLTCSense", ""},
        {1268, "SEOLTCTapBalance", ""},
        {1315, "SSContPFInnerLoop", ""},
        {1337, "MinVoltSLoad", ""},
        {1765, "MinVoltILoad", ""},
    };
    for (const Row& r : rows)
        declareOptionField(r.f, r.name, r.caption, TT::SGFieldTypeString);
}

// The fields the primary options do not offer (they are still answered).
bool hiddenForPrimary(uint16_t f) {
    static const uint16_t hidden[] = {40,   176,  204,  625,  695,  769,  770,  1046, 1087, 1088,
                                      1089, 1090, 1091, 1126, 1129, 1140, 1141, 1142, 1143, 1144,
                                      1167, 1832, 2743, 2753, 3321, 3609, 3845, 3981, 4095, 4505,
                                      4506, 4599, 4601, 4602, 4603, 4604, 4630};
    if (f >= 701 && f <= 714) return true;
    return std::find(std::begin(hidden), std::end(hidden), f) != std::end(hidden);
}

// The description-mode texts in toggle order.
const char* const kDescriptionModes[] = {
    "PRETTY NAME", "PRETTY NUMBER", "PRETTY NAME_NUMBER", "NUMBER", "PTI", "NAME_KV", "LABEL"};

std::string descriptionModeText() {
    TCTGSharedValues& s = CTGSharedValues();
    switch (s.DescriptionKind) {
        case 0:
            if (s.DescriptionVariant > 2) s.DescriptionVariant = 2;
            return s.DescriptionVariant == 0   ? "PRETTY NAME"
                   : s.DescriptionVariant == 1 ? "PRETTY NUMBER"
                                               : "PRETTY NAME_NUMBER";
        case 1:
            return "NUMBER";
        case 2:
            return "PTI";
        case 3:
            return "NAME_KV";
        case 4:
            return "LABEL";
        default:
            return {};
    }
}

void putDescriptionMode(const std::string& text) {
    std::string t = textutil::upperTrim(text);
    if (t.size() <= 2) return;
    TCTGSharedValues& s = CTGSharedValues();
    switch (t[0]) {
        case 'L':
            s.DescriptionKind = 4;
            return;
        case 'N':
            if (t[1] == 'A') s.DescriptionKind = 3;
            if (t[1] == 'U') s.DescriptionKind = 1;
            return;
        case 'P':
            if (t[1] == 'R') {
                s.DescriptionKind = 0;
                std::string rest = textutil::trim(t.size() > 6 ? t.substr(6) : std::string());
                s.DescriptionVariant = rest == "NAME" ? 0 : (rest == "NUMBER" ? 1 : 2);
            } else if (t[1] == 'T') {
                s.DescriptionKind = 2;
            }
            return;
        default:
            s.DescriptionKind = 1;
    }
}

// The model class list as text: the part of each object type name after
// its last underscore, joined by commas.
std::string modelListText(const std::vector<const ClassInfo*>& list) {
    std::vector<std::string> parts;
    for (const ClassInfo* c : list) {
        std::string n = c->objectName();
        std::size_t p = n.rfind('_');
        parts.push_back(p == std::string::npos ? n : n.substr(p + 1));
    }
    return textutil::joinStrings(parts, ",");
}

void putModelList(std::vector<const ClassInfo*>& list, const std::string& text) {
    list.clear();
    auto items = StringClass::tokenize(text, ", ", U'"', "");
    if (!items) return;
    for (std::string item : *items) {
        item = textutil::trim(item);
        if (item.size() >= 2 && item.front() == '"' && item.back() == '"')
            item = item.substr(1, item.size() - 2);
        if (item.empty()) continue;
        for (const ClassInfo* c : TransientModelsInPowerFlowContingencyAnalysis()) {
            std::string n = c->objectName();
            std::size_t p = n.rfind('_');
            std::string tail = p == std::string::npos ? n : n.substr(p + 1);
            if (textutil::sameText(item, n) || textutil::sameText(item, tail)) {
                if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
                break;
            }
        }
    }
}

void choices(std::vector<std::string>& out, std::initializer_list<const char*> items) {
    for (const char* i : items)
        out.emplace_back(i);
}

// Builds the fields of one of the two classes on its option set.
void buildFields(ClassInfo& cls, TCTGOptionSet& set, bool primary) {
    TOptionFieldTable t(cls);
    t.captionTableTexts(true);
    TCTGOptionSet* S = &set;
    auto V = [S]() -> TCTGDefaults& { return S->values(); };
    const ClassInfo* captionClass = &TCTGOptions::Class();
    auto finish = [&](TOptionEntry& e) -> TOptionEntry& {
        e.captionClass = captionClass;
        if (primary && hiddenForPrimary(e.field)) e.hidden();
        return e;
    };
    auto boolOpt = [&](uint16_t f, int32_t loc, bool TCTGDefaults::*m) -> TOptionEntry& {
        return finish(optBool(
            t, f, loc, [V, m] { return V().*m; }, [V, m](bool b) { V().*m = b; }));
    };

    // Solution method and modelling.
    {
        TOptionEntry& e = finish(t.add(757));
        e.get = [V](int32_t, int32_t) {
            int16_t v = V().CalculationMethod;
            return std::string(v == 1 ? "DC" : v == 2 ? "DCPS" : "AC");
        };
        e.put = [S, V](const std::string& text, std::string& msg) {
            std::string u = upTrim(text);
            if (u == "AC") return S->SetCalculationMethod(0, msg);
            if (u == "DC") return S->SetCalculationMethod(1, msg);
            if (u == "DCPS") return S->SetCalculationMethod(2, msg);
            return S->SetCalculationMethod(TextToInteger(u, V().CalculationMethod), msg);
        };
        e.toggled(
            [](std::vector<std::string>& c) {
                choices(c, {"AC", "DC", "DCPS"});
            },
            [V] { V().CalculationMethod = static_cast<int16_t>((V().CalculationMethod + 1) % 3); });
    }
    {
        TOptionEntry& e = finish(t.add(769));
        e.get = [V](int32_t, int32_t) {
            switch (V().ReactivePowerModel) {
                case TReactivePowerModelType::rpmtConstantVoltage:
                    return std::string("ConstVolt");
                case TReactivePowerModelType::rpmtConstantMvar:
                    return std::string("ConstMvar");
                default:
                    return std::string("Ignore");
            }
        };
        e.put = [V](const std::string& text, std::string&) {
            std::string u = upTrim(text);
            int v = u == "CONSTVOLT" ? 1 : u == "CONSTMVAR" ? 2 : u == "IGNORE" ? 0 : -1;
            if (v < 0) v = TextToInteger(u, static_cast<int32_t>(V().ReactivePowerModel));
            if (v >= 0 && v <= 2) V().ReactivePowerModel = static_cast<TReactivePowerModelType>(v);
            return true;
        };
        e.toggled(
            [](std::vector<std::string>& c) {
                choices(c, {"ConstVolt", "ConstMvar", "Ignore"});
            },
            [V] {
                V().ReactivePowerModel = static_cast<TReactivePowerModelType>(
                    (static_cast<int>(V().ReactivePowerModel) + 1) % 3);
            });
    }
    boolOpt(770, 0, &TCTGDefaults::AllowAmpLimits);
    {
        TOptionEntry& e = finish(t.add(789)).hidden();
        e.get = [](int32_t, int32_t) { return std::string("CHECK"); };
        e.put = [V](const std::string&, std::string&) {
            V().ConditionalActionStatus = TConditionalActionStatusType::ctgcasCHECK;
            return true;
        };
        e.toggled(
            [](std::vector<std::string>& c) {
                choices(c, {"CHECK", "ALWAYS", "NEVER"});
            },
            [V] { V().ConditionalActionStatus = TConditionalActionStatusType::ctgcasCHECK; });
    }
    boolOpt(1832, 0, &TCTGDefaults::CTGUseIncTP);
    boolOpt(674, 0, &TCTGDefaults::DoOPFSolution);
    boolOpt(1167, 0, &TCTGDefaults::RetryRobustSolutionProcess);
    boolOpt(3610, 0, &TCTGDefaults::DisableGenDropOverlap);
    {
        TOptionEntry& e = boolOpt(4095, 0, &TCTGDefaults::IterateOnActionStatus);
        e.put = [S](const std::string& text, std::string&) {
            S->SetIterateOnActionStatus(TextToBoolean(text));
            return true;
        };
        e.next = [S, V] { S->SetIterateOnActionStatus(!V().IterateOnActionStatus); };
    }
    boolOpt(4599, 0, &TCTGDefaults::PreventIslandWithoutEnoughControllableGeneration);
    boolOpt(3609, 0, &TCTGDefaults::DisableRASIfTrueInCTGReference);
    {
        TOptionEntry& e = finish(optText(
            t, 3098, 0, [S] { return S->getCTGSolutionOptions(); },
            [S](const std::string& text, std::string&) {
                std::string err;
                return S->setCTGSolutionOptions(text, err);
            }));
        e.level = kLevelExternal;
    }

    // Make-up power.
    {
        TOptionEntry& e = finish(t.add(981));
        e.get = [V](int32_t, int32_t) {
            switch (V().UseAreaPartsMakeUpPower) {
                case 0:
                    return std::string("Area Part Factors");
                case 1:
                    return std::string("Gen Part Factors");
                case 2:
                    return std::string("Same as Power Flow");
                default:
                    return std::string();
            }
        };
        e.put = [S](const std::string& text, std::string& msg) {
            std::string u = upTrim(text);
            char c = u.empty() ? ' ' : u[0];
            int v = (c == 'G' || c == 'N') ? 1 : (c == 'P' || c == 'S') ? 2 : 0;
            return S->SetUseAreaPartsMakeUpPower(v, msg);
        };
        e.toggled(
            [](std::vector<std::string>& c) {
                choices(c, {"Area Part Factors", "Gen Part Factors", "Same as Power Flow"});
            },
            [V] {
                V().UseAreaPartsMakeUpPower =
                    static_cast<uint8_t>((V().UseAreaPartsMakeUpPower + 1) % 3);
            });
    }
    finish(optReal(
        t, 600, 0, [V] { return static_cast<double>(V().MakeUpPowerIslandTolerance); },
        [S](double v, std::string&) {
            S->SetMakeUpPowerIslandTolerance(v);
            return true;
        }));
    {
        TOptionEntry& e = finish(optReal(
            t, 600, 2,
            [V] { return static_cast<double>(V().MakeUpPowerIslandTolerance) * SystemMVABase(); },
            [S](double v, std::string&) {
                double base = SystemMVABase();
                if (base > 0) S->SetMakeUpPowerIslandTolerance(v / base);
                return true;
            }));
        (void)e;
    }
    t.setMaxLoc(600, 2);

    // Base-case comparison and limit monitoring.
    {
        TOptionEntry& e = finish(optInt(
            t, 696, 0, -1, [V] { return static_cast<int32_t>(V().WhatToDoWithBC); },
            [S](int32_t v, std::string& msg) { return S->setWhatToDoWithBC(v, msg); }));
        e.toggled(
            [](std::vector<std::string>& c) {
                choices(c, {"0", "1", "2"});
            },
            [V] { V().WhatToDoWithBC = static_cast<int16_t>((V().WhatToDoWithBC + 1) % 2); });
    }
    boolOpt(696, 1, &TCTGDefaults::BCNeverLessReporting);
    boolOpt(696, 2, &TCTGDefaults::BCAlwaysMoreReporting);
    boolOpt(696, 3, &TCTGDefaults::BCVoltChangesByPercentage);
    for (int which = 0; which < 4; ++which)
        for (int kind = 0; kind < 3; ++kind) {
            auto member = [V, which, kind]() -> float& {
                TCTGDefaults& d = V();
                float* table[4][3] = {
                    {&d.BCFlows, &d.BCFlowsNeverLess, &d.BCFlowsAlwaysMore},
                    {&d.BCLowVolt, &d.BCLowVoltNeverLess, &d.BCLowVoltAlwaysMore},
                    {&d.BCHighVolt, &d.BCHighVoltNeverLess, &d.BCHighVoltAlwaysMore},
                    {&d.BCInterface, &d.BCInterfaceNeverLess, &d.BCInterfaceAlwaysMore}};
                return *table[which][kind];
            };
            finish(optReal(
                t, static_cast<uint16_t>(697 + which), kind,
                [member] { return static_cast<double>(member()); },
                [S, which, kind](double v, std::string& msg) {
                    return S->setBCThreshold(which, kind, v, msg);
                }));
        }
    boolOpt(1619, 0, &TCTGDefaults::BCVoltSensReporting);
    finish(optReal(
        t, 1620, 0, [V] { return static_cast<double>(V().BCVoltSensAlwaysMore); },
        [S](double v, std::string& msg) { return S->setBCVoltSensAlwaysMore(v, msg); }));
    finish(optText(
        t, 1621, 0, [V] { return V().BCVoltSensMonitorFilter.get(); },
        alwaysText([V](const std::string& s) { V().BCVoltSensMonitorFilter = s; })));
    boolOpt(2124, 0, &TCTGDefaults::BCDiscBusReporting);
    boolOpt(3321, 0, &TCTGDefaults::TPBusMonitorOnlySuperBus);

    // Island violations.
    boolOpt(3845, 0, &TCTGDefaults::IslandViolations);
    finish(optReal(
        t, 40, 0, [V] { return static_cast<double>(V().IslandViolationMinLoadMW); },
        always([V](double v) { V().IslandViolationMinLoadMW = static_cast<float>(v); })));
    finish(optInt(
        t, 176, 0, 0, [V] { return V().IslandViolationMinSuperBus; },
        alwaysInt([V](int32_t v) { V().IslandViolationMinSuperBus = v; })));

    // Screening.
    {
        TOptionEntry& e = finish(t.add(4602));
        static const std::vector<std::string> names = {"NO", "YES", "ScreenOnly"};
        e.get = [V](int32_t, int32_t) {
            return names[static_cast<std::size_t>(V().ScreenAllow) % 3];
        };
        e.put = [V](const std::string& text, std::string&) {
            int i = keywordIndex(text, names);
            if (i >= 0) V().ScreenAllow = static_cast<TCTGScreenChoice>(i);
            return true;
        };
        e.toggled([](std::vector<std::string>& c) { c = names; },
                  [V] {
                      V().ScreenAllow = static_cast<TCTGScreenChoice>(
                          (static_cast<int>(V().ScreenAllow) + 1) % 3);
                  });
    }
    {
        TOptionEntry& e = finish(t.add(4603));
        static const std::vector<std::string> names = {"DC", "DCPS"};
        e.get = [V](int32_t, int32_t) {
            return names[static_cast<std::size_t>(V().ScreenMethod) % 2];
        };
        e.put = [V](const std::string& text, std::string&) {
            int i = keywordIndex(text, names);
            if (i >= 0) V().ScreenMethod = static_cast<TCTGScreenMethod>(i);
            return true;
        };
        e.toggled([](std::vector<std::string>& c) { c = names; },
                  [V] {
                      V().ScreenMethod = V().ScreenMethod == TCTGScreenMethod::csmDC
                                             ? TCTGScreenMethod::csmDCPS
                                             : TCTGScreenMethod::csmDC;
                  });
    }
    int32_t TCTGDefaults::*screenNums[] = {
        &TCTGDefaults::ScreenNumBranch, &TCTGDefaults::ScreenNumInterface,
        &TCTGDefaults::ScreenNumBus, &TCTGDefaults::ScreenNumBusPair};
    for (int32_t loc = 0; loc < 4; ++loc) {
        int32_t TCTGDefaults::*m = screenNums[loc];
        finish(optInt(
            t, 4604, loc, 0, [V, m] { return V().*m; },
            alwaysInt([V, m](int32_t v) { V().*m = v; })));
    }
    boolOpt(4630, 0, &TCTGDefaults::ScreenIncludeVoltage);
    boolOpt(4630, 1, &TCTGDefaults::ScreenStoreVoltageViolations);
    finish(optInt(
        t, 4842, 0, 0, [V] { return V().ScreenMaxIterations; },
        alwaysInt([V](int32_t v) { V().ScreenMaxIterations = v; })));

    // Injection sensitivities.
    {
        TOptionEntry& e = finish(optText(
            t, 659, 0, [S] { return S->GetExternalInjSensGenFilterName(); },
            alwaysText([S](const std::string& s) {
                S->SetInjSensGenFilterTypeAndFilterNameFromExternalFilterName(s);
            })));
        e.allowBlanks = true;
        finish(optText(
                   t, 659, 1, [S] { return S->GetExternalInjSensLoadFilterName(); },
                   alwaysText([S](const std::string& s) {
                       S->SetInjSensLoadFilterTypeAndFilterNameFromExternalFilterName(s);
                   })))
            .allowBlanks = true;
    }
    finish(optInt(
        t, 4817, 0, 0, [V] { return V().InjSensMaxSens; },
        alwaysInt([S](int32_t v) { S->SetInjSensMaxSens(v); })));
    finish(optInt(
        t, 4817, 1, 0, [V] { return V().InjSensMaxEffect; },
        alwaysInt([S](int32_t v) { S->SetInjSensMaxEffect(v); })));

    // Text report.
    {
        TOptionEntry& e = finish(optInt(
            t, 701, 0, -1, [V] { return static_cast<int32_t>(V().ReportIDBusBy); },
            [S](int32_t v, std::string&) { return S->setReportIDBusBy(v); }));
        e.toggled(
            [](std::vector<std::string>& c) {
                for (int i = 0; i <= 8; ++i)
                    c.push_back(std::to_string(i));
            },
            [V] {
                V().ReportIDBusBy =
                    static_cast<TIDType>((static_cast<int>(V().ReportIDBusBy) + 1) % 9);
            });
    }
    bool TCTGDefaults::*reports[] = {&TCTGDefaults::ReportAll,
                                     &TCTGDefaults::ReportOptionSettings,
                                     &TCTGDefaults::ReportMonitoredAreas,
                                     &TCTGDefaults::ReportMonitoredZones,
                                     &TCTGDefaults::ReportCaseSummary,
                                     &TCTGDefaults::ReportBaseCaseOutages,
                                     &TCTGDefaults::ReportBusVoltageExtremes,
                                     &TCTGDefaults::ReportLargestBranchFlow,
                                     &TCTGDefaults::ReportLargestInterfaceFlow,
                                     &TCTGDefaults::ReportCondense,
                                     &TCTGDefaults::ReportOnlyViolations,
                                     &TCTGDefaults::ReportCreateTables};
    for (uint16_t f = 702; f <= 713; ++f)
        boolOpt(f, 0, reports[f - 702]);
    {
        TOptionEntry& e = finish(t.add(714));
        e.get = [V](int32_t, int32_t) { return std::string(1, V().ReportFieldSeparator); };
        e.put = [S](const std::string& text, std::string& msg) {
            // An empty text is refused like a separator that is not allowed.
            return S->setReportFieldSeparator(text.empty() ? '\0' : text[0], msg);
        };
    }
    boolOpt(1046, 0, &TCTGDefaults::ReportInactiveViolations);
    boolOpt(1087, 0, &TCTGDefaults::ReportLineFlow);
    boolOpt(1088, 0, &TCTGDefaults::ReportInterfaceFlow);
    boolOpt(1089, 0, &TCTGDefaults::ReportBusHighVolt);
    boolOpt(1090, 0, &TCTGDefaults::ReportBusLowVolt);
    boolOpt(1091, 0, &TCTGDefaults::ReportOnlyNonZero);
    boolOpt(1140, 0, &TCTGDefaults::ReportLineChangeFlow);
    boolOpt(1141, 0, &TCTGDefaults::ReportLowVoltChange);
    boolOpt(1142, 0, &TCTGDefaults::ReportHighVoltChange);
    boolOpt(1143, 0, &TCTGDefaults::ReportInterfaceChangeFlow);
    finish(optInt(
        t, 1144, 0, 10, [V] { return static_cast<int32_t>(V().ReportMaxVioPerType); },
        [S](int32_t v, std::string& msg) { return S->SetReportMaxVioPerType(v, msg); }));

    // Result storage and auxiliary files.
    boolOpt(695, 0, &TCTGDefaults::AlwaysSaveResults);
    boolOpt(1126, 0, &TCTGDefaults::SaveInVmB);
    {
        TOptionEntry& e = finish(optInt(
            t, 1129, 0, 2, [V] { return static_cast<int32_t>(V().StoreLODFS); },
            [S](int32_t v, std::string& msg) { return S->setStoreLODFS(v, msg); }));
        e.toggle = false;
    }
    finish(optInt(
               t, 920, 0, 4, [V] { return static_cast<int32_t>(V().FullSave); },
               [S](int32_t v, std::string& msg) { return S->SetFullSave(v, msg); }))
        .hidden();
    finish(optInt(
               t, 921, 0, 8, [V] { return static_cast<int32_t>(V().FullSaveTypes); },
               alwaysInt([V](int32_t v) { V().FullSaveTypes = static_cast<int16_t>(v); })))
        .hidden();
    boolOpt(4506, 0, &TCTGDefaults::SaveInHardDrive);
    boolOpt(4601, 0, &TCTGDefaults::ResultStorageUseColumnHeaders);
    finish(optText(
        t, 4505, 1, [V] { return V().CTGResultStorageFile.get(); },
        [S](const std::string& s, std::string& msg) {
            return S->setCTGResultStorageFile(s, msg);
        }));
    t.acceptOtherLocations(4505);
    finish(
        optText(
            t, 625, 1, [V] { return V().CTGPostAuxFile.get(); },
            [S](const std::string& s, std::string& msg) { return S->setCTGPostAuxFile(s, msg); }))
        .allowBlanks = true;
    finish(optText(
               t, 625, 2, [V] { return V().CTGPostSolAuxFile.get(); },
               [S](const std::string& s, std::string& msg) {
                   return S->SetCTGPostSolAuxFile(s, msg);
               }))
        .allowBlanks = true;
    t.acceptOtherLocations(625);

    // Transient models, descriptions and labels.
    finish(optReal(
        t, 2743, 0, [] { return CTGSharedValues().TSMaxTimeDelay; },
        always([](double v) { CTGSharedValues().TSMaxTimeDelay = v; })));
    finish(optText(
        t, 2753, 0, [] { return modelListText(CTGSharedValues().TSModelsTrip); },
        alwaysText([](const std::string& s) { putModelList(CTGSharedValues().TSModelsTrip, s); })));
    finish(optText(
        t, 2753, 1, [] { return modelListText(CTGSharedValues().TSModelsMonitor); },
        alwaysText(
            [](const std::string& s) { putModelList(CTGSharedValues().TSModelsMonitor, s); })));
    {
        TOptionEntry& e = finish(t.add(3981));
        e.get = [](int32_t, int32_t) { return descriptionModeText(); };
        e.put = [](const std::string& text, std::string&) {
            putDescriptionMode(text);
            return true;
        };
        e.toggled(
            [](std::vector<std::string>& c) {
                for (const char* m : kDescriptionModes)
                    c.emplace_back(m);
            },
            [] {
                std::string now = descriptionModeText();
                int i = 0;
                while (i < 7 && now != kDescriptionModes[i])
                    ++i;
                putDescriptionMode(kDescriptionModes[(i + 1) % 7]);
            });
    }
    for (int32_t loc = 0; loc < 2; ++loc) {
        TOptionEntry& e = finish(t.add(204, loc));
        e.get = [V, loc](int32_t, int32_t) {
            return loc == 0 ? V().ActiveCTGLabel.get() : V().ActivePrimaryCTGLabel.get();
        };
        e.level = kLevelNever;
    }

    // The solution-option overrides.
    for (const TSGFieldTypeRec& r : contingencySolutionOptionRows()) {
        auto f = static_cast<uint16_t>(r.TheField);
        int32_t loc = r.busloc;
        TOptionEntry& e = t.add(f, loc).hidden();
        e.captionClass = captionClass;
        e.allowBlanks = true;
        e.get = [S, f, loc](int32_t, int32_t) {
            return S->sgGetFieldObj_CTGSolutionOptions(f, loc);
        };
        e.put = [S, f, loc](const std::string& text, std::string&) {
            return S->PutData_CTGSolutionOptions(f, loc, text);
        };
        uint16_t mf = f;
        int32_t ml = loc;
        ConvertFromCTGOptionToSimSolution(mf, ml);
        e.description = std::string();
        const bool isBool = !(f == 599 || f == 600 || f == 738 || f == 1337 || f == 1765);
        if (isBool)
            e.toggled(
                [](std::vector<std::string>& c) {
                    choices(c, {"YES", "NO", "Default"});
                },
                [S, f, loc] {
                    std::string now = S->sgGetFieldObj_CTGSolutionOptions(f, loc);
                    S->PutData_CTGSolutionOptions(f, loc,
                                                  now == "YES"  ? "NO"
                                                  : now == "NO" ? "Default"
                                                                : "YES");
                });
    }
    t.install();
    // The override descriptions are the solution application's.
    for (const TSGFieldTypeRec& r : contingencySolutionOptionRows()) {
        auto f = static_cast<uint16_t>(r.TheField);
        FieldDecl& d = cls.declareField(f);
        auto base = d.description;
        d.description = [base, f](const ClassInfo& self, int32_t loc) {
            if (FieldHandledBy_CTGSolutionOptions(f, loc)) {
                uint16_t mf = f;
                int32_t ml = loc;
                ConvertFromCTGOptionToSimSolution(mf, ml);
                return TSimSolutionApplication::Class().sgGetFieldDescription(mf, ml);
            }
            return base ? base(self, loc) : std::string();
        };
    }
}

// The values an exact save of a contingency option class holds: its record
// and the values both classes share (the transient-model settings and the
// description mode have fields too, so trying option lines may change them).
struct SavedCTGValues {
    TCTGDefaults record;
    TCTGSharedValues shared;
};

TApplicationOptionsClass withSharedValues(TApplicationOptionsClass c, TCTGDefaults& (*record)()) {
    c.saveValues = [record]() -> std::shared_ptr<const void> {
        return std::make_shared<const SavedCTGValues>(SavedCTGValues{record(), CTGSharedValues()});
    };
    c.restoreValues = [record](const void* saved) {
        if (!saved) return;
        const auto* s = static_cast<const SavedCTGValues*>(saved);
        record() = s->record;
        CTGSharedValues() = s->shared;
    };
    return c;
}

}  // namespace

void registerCTGOptions(Registry& r) {
    ClassInfo& c = TCTGOptions::Class();
    if (c.sealed()) return;
    r.addClass(c);
    r.addClass(TCTGPrimaryOptions::Class());
    declareCTGRows();
    c.hooks().objectName = [](const ClassInfo&) { return std::string("CTG_Options"); };
    TCTGPrimaryOptions::Class().hooks().objectName = [](const ClassInfo&) {
        return std::string("CTGP_Options");
    };
    buildFields(c, TCTGOptions::Options(), false);
    buildFields(TCTGPrimaryOptions::Class(), TCTGPrimaryOptions::Options(), true);
    // The SUBDATA section of the overrides.
    auto subClasses = [](const ClassInfo&) {
        return std::vector<const ClassInfo*>{&TSimSolutionApplication::Class()};
    };
    c.hooks().subObjectClasses = subClasses;
    c.hooks().subObjectClassKind = [](const ClassInfo&, const ClassInfo* sub) {
        return sub == &TSimSolutionApplication::Class() ? TSubObjectClassKind::socRequired
                                                        : TSubObjectClassKind::socOptional;
    };
    RegisterApplicationOptionsClass(
        withSharedValues(makeOptionsClass<TCTGOptions>(&TCTGOptions::GetCTGDefaultsRecord),
                         &TCTGOptions::GetCTGDefaultsRecord),
        TVmAppType::vmaCTG);
    RegisterApplicationOptionsClass(withSharedValues(makeOptionsClass<TCTGPrimaryOptions>(
                                                         &TCTGPrimaryOptions::GetCTGDefaultsRecord),
                                                     &TCTGPrimaryOptions::GetCTGDefaultsRecord),
                                    TVmAppType::vmaCTGPrimary);
    c.seal();
    TCTGPrimaryOptions::Class().seal();
}

}  // namespace kx
