// The field protocol of conditions: grids, auxiliary files and the field
// editor reach a condition's field, type, values and options through it.
#include <memory>

#include "core/Captions.hpp"
#include "core/MessageBoxes.hpp"
#include "core/MessageLog.hpp"
#include "core/TextConvert.hpp"
#include "objects/Condition.hpp"
#include "objects/FieldCaptions.hpp"
#include "objects/Filter.hpp"
#include "objects/ModelExpression.hpp"
#include "objects/ObjectSwitches.hpp"
#include "core/TextUtil.hpp"
#include "objects/VariableNameManager.hpp"
#include "objects/VariableNames.hpp"

namespace kx {

namespace {

using CT = TConditionType;
using VT = TConditionValueType;

TCondition& asC(TVmObject& o) {
    return static_cast<TCondition&>(o);
}
const TCondition& asC(const TVmObject& o) {
    return static_cast<const TCondition&>(o);
}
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

void declareConditionFields() {
    ClassInfo& c = TCondition::Class();
    if (c.sealed()) return;
    using FT = TSGFieldTypeType;
    struct Name {
        const char* name;
        uint16_t field;
        int32_t loc;
    };
    const Name names[] = {{"ObjectType", 469, 0},
                          {"CondNum", 3086, 0},
                          {"ObjectField", 655, 0},
                          {"ConditionType", 656, 0},
                          {"Value", 658, 0},
                          {"OtherValue", 658, 1},
                          {"Absolute", 657, 0},
                          {"ObjectFieldEvalRef", 3809, 0},
                          {"ObjectFieldEvalTransTime", 4850, 0},
                          {"TSValid", 2257, 0}};
    c.hooks().sgRegisterVariableNames = [names](const ClassInfo& self, IVmVariableNameManager& m) {
        // The root's names, except for the fields a condition names itself.
        for (const VarNameDecl& d : TVmObject::Class().ownVariableNames()) {
            bool own = d.address.TheField == 659;
            for (const Name& n : names)
                own = own || n.field == d.address.TheField;
            if (!own) m.AddVariableNameTypeUnits(&self, d.name, d.type, d.units, d.address);
        }
        for (const Name& n : names) {
            m.AddVariableNameTypeUnits(&self, n.name, FT::sgFieldTypeUseDefault, "",
                                       TSGFieldTypeRec{n.field, n.loc});
            // "Filter" is registered for the condition class itself only.
            if (n.field == 469 && &self == &TCondition::Class())
                m.AddVariableNameTypeUnits(&self, "Filter", FT::sgFieldTypeUseDefault, "",
                                           TSGFieldTypeRec{659, 0});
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

    auto captioned = [&c](uint16_t field, int32_t maxLoc, bool descendantsOnly) -> FieldDecl& {
        FieldDecl& d = c.declareField(field);
        d.avail = [field, maxLoc, descendantsOnly](const ClassInfo& self, int32_t loc, int32_t& m,
                                                   TVmGenericDataModel*) {
            m = maxLoc;
            if (loc < 0 || loc > maxLoc || (descendantsOnly && isPlainCondition(self)))
                return std::string();
            return GetObjectFieldCaption(TCondition::Class(), field, loc);
        };
        d.header = [field](const ClassInfo&, int32_t loc, TVmGenericDataModel*) {
            return GetObjectHeaderCaption(TCondition::Class(), field, loc);
        };
        d.description = [field](const ClassInfo&, int32_t loc) {
            return GetObjectDescriptionCaption(TCondition::Class(), field, loc);
        };
        return d;
    };
    auto level = [](int32_t l) { return [l](const TVmObject&, int32_t) { return l; }; };

    FieldDecl& type = captioned(469, 0, false);
    type.text = [](const TVmObject& o, const FieldTextArgs&) { return filterText(asC(o), 469); };
    FieldDecl& filt = captioned(659, 0, false);
    filt.text = [](const TVmObject& o, const FieldTextArgs&) { return filterText(asC(o), 659); };
    FieldDecl& num = captioned(3086, 0, false);
    num.text = [](const TVmObject& o, const FieldTextArgs&) {
        return std::to_string(asC(o).MyConditionNumber());
    };
    FieldDecl& field = captioned(655, 0, false);
    field.text = [](const TVmObject& o, const FieldTextArgs&) {
        const TCondition& cond = asC(o);
        if (cond.common().UseAnotherFilter) return std::string("_UseAnotherFilter");
        return GetVariableNameForClass(cond.GetMyFilterObjectClass(), cond.common().condsgFieldType,
                                       cond.common().condBusLoc);
    };
    field.put = [](TVmObject& o, int32_t, const std::string& t, std::string&) {
        return putObjectField(asC(o), t);
    };
    field.enterLevel = level(kLevelRun);
    field.toggleAllow = [](const TVmObject&, int32_t) { return true; };
    FieldDecl& ctype = captioned(656, 0, false);
    ctype.text = [](const TVmObject& o, const FieldTextArgs&) {
        return ConditionTypeToString(asC(o).common().condtype);
    };
    ctype.put = [](TVmObject& o, int32_t, const std::string& t, std::string&) {
        return putConditionType(asC(o), t);
    };
    ctype.enterLevel = level(kLevelRun);
    ctype.toggleAllow = [](const TVmObject&, int32_t) { return true; };
    ctype.toggleChoices = [](const TVmObject& o, int32_t, std::vector<std::string>& ch) {
        ch.clear();
        std::string reason;
        for (int i = 0; i < kConditionTypeCount; ++i) {
            CT t = static_cast<CT>(i);
            if (asC(o).ConditionTypeValidForField(t, reason))
                ch.push_back(ConditionTypeToString(t));
        }
    };
    ctype.toggleToNext = [](TVmObject& o, int32_t) {
        TCondition& cond = asC(o);
        int t = static_cast<int>(cond.common().condtype);
        std::string reason;
        for (int tries = 0; tries < kConditionTypeCount; ++tries) {
            t = (t + 1) % kConditionTypeCount;
            if (cond.ConditionTypeValidForField(static_cast<CT>(t), reason)) {
                cond.common().condtype = static_cast<CT>(t);
                return;
            }
        }
    };
    FieldDecl& value = captioned(658, 1, false);
    value.text = [](const TVmObject& o, const FieldTextArgs& a) {
        return textutil::trim(const_cast<TCondition&>(asC(o)).GetConditionValueString(
            a.loc, false, true, '"', nullptr));
    };
    value.put = [](TVmObject& o, int32_t loc, const std::string& t, std::string&) {
        asC(o).PutConditionValueString(loc, t);
        return true;
    };
    value.enterLevel = [](const TVmObject& o, int32_t loc) {
        const TCondition& cond = asC(o);
        if (loc == 1 && (cond.common().UseAnotherFilter ||
                         !inSet(TwoValueConditionTypes, cond.common().condtype)))
            return kLevelNever;
        return kLevelRun;
    };
    value.toggleAllow = [](const TVmObject&, int32_t) { return true; };
    value.toggleChoices = [](const TVmObject& o, int32_t loc, std::vector<std::string>& ch) {
        ch.clear();
        const TCondition& cond = asC(o);
        if (cond.common().UseAnotherFilter) {
            if (loc == 0 && cond.MyFilter()) ch.push_back("Set Filter");
            return;
        }
        if (loc == 1 && !inSet(TwoValueConditionTypes, cond.common().condtype)) return;
        ch = {"Set To Constant", "Set To Field", "Set To Model Expression"};
    };
    auto flag = [&](uint16_t f, bool descendantsOnly, bool (*get)(const TCondition&),
                    void (*set)(TCondition&, bool)) -> FieldDecl& {
        FieldDecl& d = captioned(f, 0, descendantsOnly);
        d.text = [get](const TVmObject& o, const FieldTextArgs&) {
            return BooleanToYesNo(get(asC(o)));
        };
        d.put = [set](TVmObject& o, int32_t, const std::string& t, std::string&) {
            set(asC(o), TextToBoolean(t));
            return true;
        };
        d.enterLevel = [](const TVmObject&, int32_t) { return kLevelRun; };
        d.toggleAllow = [](const TVmObject&, int32_t) { return true; };
        d.toggleChoices = [](const TVmObject&, int32_t, std::vector<std::string>& ch) {
            ch.clear();
            TVmObject::ToggleChoicesYESNO(ch);
        };
        d.toggleToNext = [get, set](TVmObject& o, int32_t) { set(asC(o), !get(asC(o))); };
        return d;
    };
    flag(
        657, false, [](const TCondition& x) { return x.common().UseAbs; },
        [](TCondition& x, bool b) { x.common().UseAbs = b; });
    flag(
        3809, true, [](const TCondition& x) { return x.common().EvaluateInRef; },
        [](TCondition& x, bool b) { x.SetEvaluateInRef(b); });
    FieldDecl& every = flag(
        4850, true, [](const TCondition& x) { return x.common().EvaluateEveryTimeStep; },
        [](TCondition& x, bool b) { x.SetEvaluateEveryTimeStep(b); });
    every.enterLevel = [](const TVmObject& o, int32_t) {
        const TCondition& cond = asC(o);
        bool depends = false, status = false;
        if (classIsValidTransientRASField(cond.GetMyFilterObjectClass(),
                                          cond.common().condsgFieldType, cond.common().condBusLoc,
                                          depends, status) &&
            status)
            return kLevelExternal;
        return kLevelRun;
    };
    every.enabled = [](const TVmObject& o, TOutputType, int32_t, std::string& why) {
        const TCondition& cond = asC(o);
        if (cond.common().UseAnotherFilter) {
            why = "Another filter is being used.";
            return TFieldEnabled(-1);
        }
        if (cond.common().EvaluateInRef) {
            why =
                "Condition field will be evaluated in the initial state because Condition "
                "EvalInRef = YES.";
            return TFieldEnabled(-1);
        }
        bool depends = false, status = false;
        bool valid = classIsValidTransientRASField(cond.GetMyFilterObjectClass(),
                                                   cond.common().condsgFieldType,
                                                   cond.common().condBusLoc, depends, status);
        if (valid && status) {
            why =
                "Condition field is a status field and will always be evaluated each transient "
                "stability time step.";
            return TFieldEnabled(2);
        }
        if (!valid) {
            why = "Condition field is not valid for transient stability.";
            return TFieldEnabled(-1);
        }
        return TFieldEnabled(1);
    };
    FieldDecl& ts = captioned(2257, 0, true);
    ts.text = [](const TVmObject& o, const FieldTextArgs&) {
        return RASToTxValidTypeText(asC(o).TSValid);
    };
    ts.enterLevel = level(kLevelNever);
    FieldDecl& meta = c.declareField(4364);
    meta.description = [](const ClassInfo&, int32_t loc) {
        return GetObjectDescriptionCaption(TCondition::Class(), 4364, loc);
    };
    meta.text = [](const TVmObject& o, const FieldTextArgs&) {
        TMetaType m = asC(o).SavedMetaType;
        static const char* const kNames[] = {"None",        "Point Name",     "Quality",
                                             "Data Source", "Previous Value", "Quality Source"};
        std::size_t i = static_cast<std::size_t>(m);
        return m == TMetaType::mtNone || i >= 6 ? std::string() : std::string(kNames[i]);
    };
    meta.put = [](TVmObject& o, int32_t, const std::string& t, std::string&) {
        asC(o).SavedMetaType = TVmObject::FindMetaTypeValue(t);
        return true;
    };
    c.seal();
}

}  // namespace kx
