// The field protocol of conditions: grids, auxiliary files and the field
// editor reach a condition's field, type, values and options through it.
#include <memory>

#include "core/captions/Captions.hpp"
#include "core/captions/MessageBoxes.hpp"
#include "core/captions/MessageLog.hpp"
#include "core/text/TextConvert.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/expr/Condition.hpp"
#include "objects/base/FieldCaptions.hpp"
#include "objects/base/FieldTable.hpp"
#include "objects/expr/Filter.hpp"
#include "objects/expr/ModelExpression.hpp"
#include "objects/base/ObjectSwitches.hpp"
#include "objects/base/VariableNameManager.hpp"
#include "objects/base/VariableNames.hpp"

namespace kx {

namespace {

using CT = TConditionType;
using VT = TConditionValueType;

bool isPlainCondition(const ClassInfo& c) {
    return &c == &TCondition::Class();
}

// A warning: a message box while messages are interactive, else a red line
// of the message log.
void warn(const std::string& text) {
    if (objectSwitches().PutDataShowMessages)
        ShowMessageDlg(text, platform::mtInformation, platform::mbOK, 0, platform::mrOk, true);
    else
        AddToMessageLogColored(text, 0x0000FF, false);
}

bool classFieldIsDateTimeProbe(const ClassInfo* cls, uint16_t field, int32_t loc) {
    if (!cls || !cls->canCreate()) return false;
    std::unique_ptr<TVmObject> probe = cls->create();
    return probe && probe->isDateTime(field, loc);
}

// The type a changed field falls back to.
CT defaultTypeFor(const TCondition& c) {
    if (c.common().UseAnotherFilter) return CT::condMeetsFilter;
    const ClassInfo* cls = c.GetMyFilterObjectClass();
    uint16_t f = c.common().condsgFieldType;
    int32_t l = c.common().condBusLoc;
    TSGFieldTypeType k = variableType(cls, f, l);
    switch (k) {
        case TSGFieldTypeType::SGFieldTypeSingle:
        case TSGFieldTypeType::sgFieldTypeVector:
            return classFieldIsDateTimeProbe(cls, f, l) ? CT::condBefore : CT::condGreater;
        case TSGFieldTypeType::SGFieldTypeInteger:
            return CT::condIntegerRange;
        case TSGFieldTypeType::SGFieldTypeString:
        case TSGFieldTypeType::SGFieldTypeSingleComplexMag:
            return CT::condStringStart;
        default:
            return CT::condEqual;
    }
}

bool putObjectField(TCondition& c, const std::string& text) {
    std::string t = textutil::upperTrim(text);
    if (t.empty()) return true;
    bool ok = true;
    if (t == textutil::upper("_UseAnotherFilter")) {
        c.common().UseAnotherFilter = true;
    } else {
        const ClassInfo* cls = c.GetMyFilterObjectClass();
        uint16_t field = 0;
        int32_t loc = 0;
        bool found = cls && FindFieldForClassByVariableName(cls, textutil::trim(text), field, loc);
        c.setField(found ? field : 0);
        c.setBusLoc(found ? loc : 0);
        if (found) {
            c.common().UseAnotherFilter = false;
        } else {
            warn("Warning: Invalid ObjectField (" + text + ") for " + c.WhoAmISimpleString() +
                 ". Not supported for a " + (cls ? cls->objectName() : std::string()) + ".");
            ok = false;
        }
    }
    std::string reason;
    if (!c.ConditionTypeValidForField(c.common().condtype, reason)) {
        CT old = c.common().condtype;
        c.common().condtype = defaultTypeFor(c);
        if (objectSwitches().PutDataShowMessages)
            warn("Because the ObjectField has changed, the ConditionType \"" +
                 ConditionTypeToString(old) +
                 "\" is now no longer valid and has been changed to \"" +
                 ConditionTypeToString(c.common().condtype) + "\".");
    }
    return ok;
}

bool putConditionType(TCondition& c, const std::string& text) {
    CT t = CT::condNone;
    if (!StringToConditionType(text, t)) {
        warn("Warning: Unknown ConditionType (" + text + ") for " + c.WhoAmISimpleString());
        return false;
    }
    std::string reason;
    if (c.ConditionTypeValidForField(t, reason))
        c.common().condtype = t;
    else
        warn("Warning: Invalid ConditionType (" + text + ") for " + c.WhoAmISimpleString() + ". " +
             reason);
    return true;
}

// The filter's own text of a field.
std::string filterText(const TCondition& c, uint16_t field) {
    return c.MyFilter() ? c.MyFilter()->SGGetFieldObj(field, 0, 0, 0) : std::string();
}

}  // namespace

std::string TCondition::whoAmI(TIDType, int) const {
    if (!fMyFilter) return "None None " + std::to_string(fMyConditionNumber);
    return filterText(*this, 469) + " '" + filterText(*this, 659) + " ' " +
           std::to_string(fMyConditionNumber);
}

bool TCondition::MeetsFilter(const TVmObject* filter) const {
    if (isPlainCondition(classInfo()) && dynamic_cast<const TFilter*>(filter))
        return filter == fMyFilter;
    return TCriteria::MeetsFilter(filter);
}

void TCondition::ValueChoiceDialogs(int32_t loc, int choice, IConditionValueChooser& chooser,
                                    TVmGenericDataModel* dm) {
    if (c_.UseAnotherFilter) {
        if (loc != 0 || !fMyFilter) return;
        const ClassInfo* cls = fMyFilter->VmObjectType();
        if (TFilter* f = chooser.ChooseFilter(cls, c_.str)) {
            PutConditionValueString(0, f->GetName(cls));
            ProcessVariableNamesInFilterConditions(cls);
            GetFilterList().PerformCircularReferenceChecks();
        }
        return;
    }
    std::string result;
    if (choice == 0) {
        result = chooser.InputString("Enter", "Enter new value", SGGetFieldObj(658, loc, 0, 0));
    } else if (choice == 1) {
        std::string name = chooser.ChooseField(GetMyFilterObjectClass(), dm);
        if (!name.empty()) result = "<Field>" + name;
    } else if (choice == 2) {
        std::string name = chooser.ChooseModelExpression(dm);
        if (!name.empty()) result = "<Expression>" + name;
    }
    if (!result.empty()) PutData(658, loc, result);
}

void TCondition::SecondaryFilterClassObjects(const ClassInfo* filterClass, const TVmObject* filter,
                                             std::vector<TVmObject*>& list) const {
    if (filterClass == &TFilter::Class() && isPlainCondition(classInfo()) && fMyFilter) {
        list.clear();
        CheckSecondaryFilterObject(fMyFilter, filter, list);
        return;
    }
    TCriteria::SecondaryFilterClassObjects(filterClass, filter, list);
}

TDataMaintainerRoot* TCondition::GetDataMaintainerUsed(std::string& description) const {
    description.clear();
    if (!fMyFilter) return nullptr;
    std::string ignored;
    return fMyFilter->GetDataMaintainerUsed(ignored);
}

void TCondition::GetDependencies(std::vector<TVmObject*>& list, TVmGenericDataModel* dm) const {
    TCriteria::GetDependencies(list, dm);
    auto* self = const_cast<TCondition*>(this);
    if (c_.UseAnotherFilter) {
        if (!fConditionFilter) self->SetupConditionFilter(GetMyFilterObjectClass());
        if (fConditionFilter) list.push_back(fConditionFilter);
        return;
    }
    const ClassInfo* cls = GetMyFilterObjectClass();
    std::unique_ptr<TVmObject> probe = cls && cls->canCreate() ? cls->create() : nullptr;
    if (TVmObject* o = FindObjectForSpecialField(c_.condsgFieldType, c_.condBusLoc, probe.get()))
        list.push_back(o);
    if (c_.condtype == CT::condIntegerRange || c_.condtype == CT::condNotIntegerRange ||
        inSet(NoValueConditionTypes, c_.condtype))
        return;
    for (int k = 0; k < 2; ++k) {
        if (k == 1 && !inSet(TwoValueConditionTypes, c_.condtype)) break;
        VT vt = k == 0 ? c_.ValueType : c_.OtherValueType;
        if (vt == VT::condvaluetypeVariable) {
            bool ok = k == 0 ? self->CheckStrVariable(cls) : self->CheckOtherStrVariable(cls);
            if (!ok) continue;
            if (TVmObject* o = FindObjectForSpecialField(
                    k == 0 ? c_.SavedstrSGFieldType : c_.SavedotherstrSGFieldType,
                    k == 0 ? c_.SavedstrBusLoc : c_.SavedotherstrBusLoc, probe.get()))
                list.push_back(o);
        } else if (vt == VT::condvaluetypeExpression) {
            TCustomExpressionObjectList* l = GetCustomExpressionObjectList(dm);
            if (TCustomExpressionObject* e =
                    l ? l->FindExpression(k == 0 ? c_.str : c_.otherstr) : nullptr)
                list.push_back(e);
        }
    }
}

namespace {

bool isDescendant(const ClassInfo& c) {
    return !isPlainCondition(c);
}

// The YES/NO options of a condition.
template <bool (*Get)(const TCondition&), void (*Set)(TCondition&, bool)>
FieldRow<TCondition>& flagRow(FieldTable<TCondition>& t, uint16_t field, const char* name) {
    return t
        .yesNo(
            field, 0, name,
            [](const TCondition& c, int32_t) -> std::optional<double> { return Get(c) ? 1 : 0; },
            [](TCondition& c, int32_t, double v, std::string&) {
                Set(c, v != 0);
                return true;
            })
        .textOnly()
        .everyLocation();
}
bool useAbs(const TCondition& c) {
    return c.common().UseAbs;
}
void setUseAbs(TCondition& c, bool b) {
    c.common().UseAbs = b;
}
bool evaluateInRef(const TCondition& c) {
    return c.common().EvaluateInRef;
}
void setEvaluateInRef(TCondition& c, bool b) {
    c.SetEvaluateInRef(b);
}
bool everyTimeStep(const TCondition& c) {
    return c.common().EvaluateEveryTimeStep;
}
void setEveryTimeStep(TCondition& c, bool b) {
    c.SetEvaluateEveryTimeStep(b);
}

// Whether the condition's field is a status field valid in transient
// stability.
bool transientStatusField(const TCondition& cond, bool& valid) {
    bool depends = false, status = false;
    valid =
        classIsValidTransientRASField(cond.GetMyFilterObjectClass(), cond.common().condsgFieldType,
                                      cond.common().condBusLoc, depends, status);
    return valid && status;
}

TFieldEnabled everyTimeStepEnabled(const TCondition& cond, TOutputType, int32_t, std::string& why) {
    if (cond.common().UseAnotherFilter) {
        why = "Another filter is being used.";
        return -1;
    }
    if (cond.common().EvaluateInRef) {
        why =
            "Condition field will be evaluated in the initial state because Condition "
            "EvalInRef = YES.";
        return -1;
    }
    bool valid = false;
    if (transientStatusField(cond, valid)) {
        why =
            "Condition field is a status field and will always be evaluated each transient "
            "stability time step.";
        return 2;
    }
    if (!valid) {
        why = "Condition field is not valid for transient stability.";
        return -1;
    }
    return 1;
}

// The rows of a condition. Captions come from the condition class; the
// evaluation options (EvalInRef, EvalTransTime, TSValid) are offered to
// the descendant classes only. The fields of one location read alike at
// every location.
void declareConditionRows(ClassInfo& c) {
    FieldTable<TCondition> t(c);
    t.globalRows(false);
    t.captionTableTexts(true);
    const ClassInfo& captions = TCondition::Class();
    t.text(469, 0, "ObjectType", [](const TCondition& x, int32_t) { return filterText(x, 469); })
        .captionsOf(captions)
        .everyLocation();
    t.text(3086, 0, "CondNum",
           [](const TCondition& x, int32_t) { return std::to_string(x.MyConditionNumber()); })
        .captionsOf(captions)
        .everyLocation();
    t.text(
         655, 0, "ObjectField",
         [](const TCondition& x, int32_t) {
             if (x.common().UseAnotherFilter) return std::string("_UseAnotherFilter");
             return GetVariableNameForClass(x.GetMyFilterObjectClass(), x.common().condsgFieldType,
                                            x.common().condBusLoc);
         },
         [](TCondition& x, int32_t, const std::string& text, std::string&) {
             return putObjectField(x, text);
         })
        .toggle(nullptr, nullptr)
        .captionsOf(captions)
        .everyLocation();
    t.text(
         656, 0, "ConditionType",
         [](const TCondition& x, int32_t) { return ConditionTypeToString(x.common().condtype); },
         [](TCondition& x, int32_t, const std::string& text, std::string&) {
             return putConditionType(x, text);
         })
        .toggle(
            [](const TCondition& x, int32_t, std::vector<std::string>& ch) {
                ch.clear();
                std::string reason;
                for (int i = 0; i < kConditionTypeCount; ++i) {
                    CT type = static_cast<CT>(i);
                    if (x.ConditionTypeValidForField(type, reason))
                        ch.push_back(ConditionTypeToString(type));
                }
            },
            [](TCondition& x, int32_t) {
                int type = static_cast<int>(x.common().condtype);
                std::string reason;
                for (int tries = 0; tries < kConditionTypeCount; ++tries) {
                    type = (type + 1) % kConditionTypeCount;
                    if (x.ConditionTypeValidForField(static_cast<CT>(type), reason)) {
                        x.common().condtype = static_cast<CT>(type);
                        return;
                    }
                }
            })
        .captionsOf(captions)
        .everyLocation();
    // The value (0) and the other value (1) of the condition; the other one
    // only for the two-value types. The locations above 1 (not offered) are
    // answered alike by the condition.
    for (int32_t loc : {0, 1, 2}) {
        FieldRow<TCondition>& row =
            t.text(
                 658, loc, loc == 0 ? "Value" : (loc == 1 ? "OtherValue" : nullptr),
                 [](const TCondition& x, int32_t at) {
                     return textutil::trim(const_cast<TCondition&>(x).GetConditionValueString(
                         at, false, true, '"', nullptr));
                 },
                 [](TCondition& x, int32_t at, const std::string& text, std::string&) {
                     x.PutConditionValueString(at, text);
                     return true;
                 })
                .level([](const TCondition& x, int32_t at) {
                    if (at == 1 && (x.common().UseAnotherFilter ||
                                    !inSet(TwoValueConditionTypes, x.common().condtype)))
                        return kLevelNever;
                    return kLevelRun;
                })
                .toggle(
                    [](const TCondition& x, int32_t at, std::vector<std::string>& ch) {
                        ch.clear();
                        if (x.common().UseAnotherFilter) {
                            if (at == 0 && x.MyFilter()) ch.push_back("Set Filter");
                            return;
                        }
                        if (at == 1 && !inSet(TwoValueConditionTypes, x.common().condtype)) return;
                        ch = {"Set To Constant", "Set To Field", "Set To Model Expression"};
                    },
                    nullptr)
                .captionsOf(captions);
        if (loc == 2) row.hidden().everyLocation();
    }
    flagRow<&useAbs, &setUseAbs>(t, 657, "Absolute").captionsOf(captions);
    flagRow<&evaluateInRef, &setEvaluateInRef>(t, 3809, "ObjectFieldEvalRef")
        .captionsOf(captions)
        .offeredIf(&isDescendant);
    flagRow<&everyTimeStep, &setEveryTimeStep>(t, 4850, "ObjectFieldEvalTransTime")
        .level([](const TCondition& x, int32_t) {
            bool valid = false;
            return transientStatusField(x, valid) ? kLevelExternal : kLevelRun;
        })
        .enabled(&everyTimeStepEnabled)
        .captionsOf(captions)
        .offeredIf(&isDescendant);
    t.text(2257, 0, "TSValid",
           [](const TCondition& x, int32_t) { return RASToTxValidTypeText(x.TSValid); })
        .level(kLevelNever)
        .captionsOf(captions)
        .offeredIf(&isDescendant)
        .everyLocation();
    // The filter's name (registered as "Filter" by the condition class
    // only, see its variable names).
    t.text(659, 0, nullptr, [](const TCondition& x, int32_t) { return filterText(x, 659); })
        .captionsOf(captions)
        .everyLocation();
    // The meta type of the condition's field; only its text, entry and
    // description are the condition's own.
    t.text(
         4364, 0, nullptr,
         [](const TCondition& x, int32_t) {
             TMetaType m = x.SavedMetaType;
             static const char* const kNames[] = {"None",           "Point Name",
                                                  "Quality",        "Data Source",
                                                  "Previous Value", "Quality Source"};
             auto i = static_cast<std::size_t>(m);
             return m == TMetaType::mtNone || i >= 6 ? std::string() : std::string(kNames[i]);
         },
         [](TCondition& x, int32_t, const std::string& text, std::string&) {
             x.SavedMetaType = TVmObject::FindMetaTypeValue(text);
             return true;
         })
        .everyLocation()
        .inheritRest()
        .irregular()
        .description = [](const ClassInfo&, int32_t loc) {
        return GetObjectDescriptionCaption(TCondition::Class(), 4364, loc);
    };
    t.install();
}

}  // namespace

void declareConditionFields() {
    ClassInfo& c = TCondition::Class();
    if (c.sealed()) return;
    // A condition registers the names of its rows, and "Filter" after the
    // object type for the condition class itself only; of the root's names
    // those of fields it names itself (and 659) are left out.
    c.hooks().sgRegisterVariableNames = [](const ClassInfo& self, IVmVariableNameManager& m) {
        const std::vector<VarNameDecl>& names = TCondition::Class().ownVariableNames();
        for (const VarNameDecl& d : TVmObject::Class().ownVariableNames()) {
            bool own = d.address.TheField == 659;
            for (const VarNameDecl& n : names)
                own = own || n.address.TheField == d.address.TheField;
            if (!own) m.AddVariableNameTypeUnits(&self, d.name, d.type, d.units, d.address);
        }
        for (const VarNameDecl& n : names) {
            m.AddVariableNameTypeUnits(&self, n.name, n.type, n.units, n.address);
            if (n.address.TheField == 469 && &self == &TCondition::Class())
                m.AddVariableNameTypeUnits(&self, "Filter", TSGFieldTypeType::sgFieldTypeUseDefault,
                                           "", TSGFieldTypeRec{659, 0});
        }
    };
    c.hooks().alwaysUseRegisteredVariableNames = [](const ClassInfo&, uint16_t, int32_t) {
        return true;
    };
    c.hooks().getKeyFields = [](const ClassInfo&) {
        KeyFieldSet k;
        k.add(469, 0);
        k.add(659, 0);
        return k;
    };
    c.hooks().getExtraKeyFields = [](const ClassInfo&) {
        return std::vector<TSGFieldTypeRec>{{3086, 0}};
    };
    c.hooks().requiredFieldsThatAreNotKeys = [](const ClassInfo&) {
        return std::vector<TSGFieldTypeRec>{{655, 0}, {656, 0}};
    };
    c.hooks().priorityFields = [](const ClassInfo&, TSGFieldList& l, TAuxDataKeyTypes) {
        for (uint16_t f : {655, 656, 3809, 4850})
            l.addfield(f, 0);
    };
    c.hooks().addFileFormatFields = [](const ClassInfo& self, TSGFieldList& l) {
        for (uint16_t f : {469, 659, 3086, 655, 656})
            l.addfield(f, 0);
        l.addfield(658, 0);
        l.addfield(658, 1);
        l.addfield(657, 0);
        if (!isPlainCondition(self)) {
            l.addfield(3809, 0);
            l.addfield(4850, 0);
        }
    };
    c.hooks().dataMaintainerSupport = [](const ClassInfo&) {
        return TDataMaintainerSupport::dmsupYesClassAlwaysInherit;
    };
    c.hooks().automaticSuppDataContainmentFrom = [](const ClassInfo&) -> const ClassInfo* {
        return &TFilter::Class();
    };
    c.hooks().objectPathPretty = [](const ClassInfo& self, TVmGenericDataModel*) {
        std::string p = GetCaseObjectPathPretty(self.objectName());
        return p.empty() ? std::string("Case Information") : p;
    };
    // Plain conditions can be filtered by the filter that owns them.
    c.hooks().secondaryFilterClasses =
        [inherited = TCriteria::Class().hook(&ClassHooks::secondaryFilterClasses)](
            const ClassInfo& self, std::vector<const ClassInfo*>& which) {
            inherited(self, which);
            if (isPlainCondition(self)) which.push_back(&TFilter::Class());
        };
    c.hooks().dataMaintainerHelpExplanation = [](const ClassInfo&) {
        return TFilter::Class().objectName() + ">" +
               TFilter::Class().GetDataMaintainerHelpExplanation();
    };

    declareConditionRows(c);
    c.seal();
}

}  // namespace kx
