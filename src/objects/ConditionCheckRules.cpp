// The contingency tools' checks of conditions and filters.
#include "objects/Filter.hpp"
#include "objects/ModelExpression.hpp"
#include "objects/TextUtil.hpp"
#include "objects/VariableNames.hpp"

namespace kx {

namespace {

using CT = TConditionType;
using ST = TCTGIteratedLinearSearchedObjectType;
using VT = TConditionValueType;

// The object behind a list-indexed field of a class, asked through a new
// object of the class.
TVmObject* specialFieldObject(const ClassInfo* cls, uint16_t field, int32_t loc) {
    if (!cls || !cls->canCreate()) return FindObjectForSpecialField(field, loc, nullptr);
    std::unique_ptr<TVmObject> probe = cls->create();
    return FindObjectForSpecialField(field, loc, probe.get());
}

bool hasValueOperand(CT t) {
    return t != CT::condIntegerRange && t != CT::condNotIntegerRange &&
           !inSet(NoValueConditionTypes, t);
}

// One condition's transient check (the state and flags it works on).
class RASCheck {
  public:
    RASCheck(TCondition& c, TRASToTxScratchPadObject& pad, TVmGenericDataModel* dm,
             const TVmObject* actedUpon, bool& nonStatus)
        : c_(c), pad_(pad), dm_(dm), actedUpon_(actedUpon), nonStatus_(nonStatus) {}

    // Asks another criterion; flags as for an object behind a field.
    bool askOther(IRASToTxValidation& other, const TVmObject* acted, std::string& comment) {
        bool otherNonStatus = false;
        bool r = other.CheckEvaluateInRefForRASTx(pad_, dm_, comment, acted, otherNonStatus);
        if (!r && otherNonStatus) nonStatus_ = true;
        if (r && c_.TSValid != TRASToTxValidType::rastxNotSpecifiedEvalTransTime &&
            c_.TSValid != TRASToTxValidType::rastxInvalidField)
            c_.TSValid = TRASToTxValidType::rastxSomeComponentsNotEvalInTS;
        return r;
    }

    bool field(uint16_t field, int32_t loc, std::string& comment, bool conditionField) {
        const ClassInfo* cls = c_.GetMyFilterObjectClass();
        bool depends = false, status = false;
        if (!classIsValidTransientRASField(cls, field, loc, depends, status)) {
            comment = "Invalid field: " + GetVariableNameForClass(cls, field, loc);
            if (c_.TSValid != TRASToTxValidType::rastxNotSpecifiedEvalTransTime)
                c_.TSValid = TRASToTxValidType::rastxInvalidField;
            return true;
        }
        if (conditionField && !c_.common().EvaluateEveryTimeStep && !status) {
            comment = "ModelConditionNotEvalTransTime";
            c_.TSValid = TRASToTxValidType::rastxNotSpecifiedEvalTransTime;
            return true;
        }
        if (!depends) {
            TVmObject* behind = specialFieldObject(cls, field, loc);
            if (behind) {
                if (auto* v = dynamic_cast<IRASToTxValidation*>(behind))
                    return askOther(*v, nullptr, comment);
                comment = "DependencyInterfaceNotSupported";
                c_.TSValid = TRASToTxValidType::rastxOtherError;
                return true;
            }
            if (conditionField && !status) nonStatus_ = true;
            return false;
        }
        if (!actedUpon_) return false;
        if (auto* v = dynamic_cast<IRASToTxValidation*>(const_cast<TVmObject*>(actedUpon_)))
            return askOther(*v, actedUpon_, comment);
        comment = "ModelConditionObjectInterfaceNotSupported";
        c_.TSValid = TRASToTxValidType::rastxOtherError;
        return true;
    }

    bool expression(const std::string& name, std::string& comment) {
        TCustomExpressionObjectList* list = GetCustomExpressionObjectList(dm_);
        TCustomExpressionObject* e = list ? list->FindExpression(name) : nullptr;
        if (!e) {
            comment = "ExpressionNotFound: " + name;
            c_.TSValid = TRASToTxValidType::rastxOtherError;
            return true;
        }
        return askOther(*e, nullptr, comment);
    }

    // Component 1 (first value) or 2 (second value).
    bool operand(bool other, std::string& comment) {
        const TConditionCommon& d = c_.common();
        VT vt = other ? d.OtherValueType : d.ValueType;
        const ClassInfo* cls = c_.GetMyFilterObjectClass();
        if (vt == VT::condvaluetypeVariable) {
            bool resolved = other ? c_.CheckOtherStrVariable(cls) : c_.CheckStrVariable(cls);
            if (!resolved) return true;
            return field(other ? d.SavedotherstrSGFieldType : d.SavedstrSGFieldType,
                         other ? d.SavedotherstrBusLoc : d.SavedstrBusLoc, comment, false);
        }
        if (vt == VT::condvaluetypeExpression)
            return expression(objtext::trim(other ? d.otherstr : d.str), comment);
        return true;
    }

  private:
    TCondition& c_;
    TRASToTxScratchPadObject& pad_;
    TVmGenericDataModel* dm_;
    const TVmObject* actedUpon_;
    bool& nonStatus_;
};

}  // namespace

bool TCondition::CheckEvaluateInRefForRASTx(TRASToTxScratchPadObject& pad, TVmGenericDataModel* dm,
                                            std::string& comment, const TVmObject* objectActedUpon,
                                            bool& containsNonStatusField) {
    bool answer = false;
    if (pad.GetEvaluateInRef(this, answer, comment, containsNonStatusField)) return answer;
    containsNonStatusField = false;
    TSValid = TRASToTxValidType::rastxFullTS;
    if (UseMetaData || c_.UseAnotherFilter) {
        comment = UseMetaData ? "MetaData" : "UseAnotherFilter";
        TSValid = UseMetaData ? TRASToTxValidType::rastxOtherError
                              : TRASToTxValidType::rastxUseAnotherFilter;
        pad.UpdateEvaluateInRefDict(this, true, comment, containsNonStatusField);
        return true;
    }
    answer = true;
    comment.clear();
    pad.InitializeComponentEvalInRefDict(this, 3);
    RASCheck check(*this, pad, dm, objectActedUpon, containsNonStatusField);
    std::string text;
    bool comp = c_.EvaluateInRef || check.field(c_.condsgFieldType, c_.condBusLoc, text, true);
    pad.UpdateComponentEvalInRefDict(this, 0, comp);
    appendComment(comment, text);
    answer = comp;
    for (int k = 1; k <= 2; ++k) {
        if (k == 2 && !inSet(TwoValueConditionTypes, c_.condtype)) break;
        text.clear();
        comp = true;
        if (hasValueOperand(c_.condtype))
            comp = check.operand(k == 2, text);
        else if (inSet(NoValueConditionTypes, c_.condtype))
            continue;
        answer = answer && comp;
        pad.UpdateComponentEvalInRefDict(this, k, comp);
        appendComment(comment, text);
    }
    pad.UpdateEvaluateInRefDict(this, answer, comment, containsNonStatusField);
    return answer;
}

ST TCondition::ValidForCTGIteratedLinear(const TVmObject* fieldAppliesToThisObject,
                                         TVmGenericDataModel* dm, TCTGSearchedObjectDict& dict,
                                         const TCTGValidFieldFunc& validField,
                                         std::vector<const TVmObject*>* extraMonitors,
                                         TCTGFoundFieldList& found) {
    ST r = ST::ctgsotNone;
    if (GetIteratedLinearSearchedFields(this, r, dict, found)) return r;
    std::size_t start = found.size();
    auto ask = [&](uint16_t field, int32_t loc) {
        return validField ? validField(fieldAppliesToThisObject, dm, field, loc, dict,
                                       extraMonitors, found)
                          : ST::ctgsotNotValid;
    };
    if (c_.UseAnotherFilter) {
        r = ST::ctgsotNotValid;
    } else if (c_.EvaluateInRef) {
        r = ST::ctgsotValid;
    } else {
        r = ST::ctgsotValid;
        MergeIteratedLinearSearchType(r, ask(c_.condsgFieldType, c_.condBusLoc));
        const ClassInfo* cls = GetMyFilterObjectClass();
        for (int k = 1; k <= 2 && hasValueOperand(c_.condtype); ++k) {
            if (k == 2 && !inSet(TwoValueConditionTypes, c_.condtype)) break;
            bool other = k == 2;
            VT vt = other ? c_.OtherValueType : c_.ValueType;
            if (vt == VT::condvaluetypeVariable) {
                bool ok = other ? CheckOtherStrVariable(cls) : CheckStrVariable(cls);
                MergeIteratedLinearSearchType(
                    r, ok ? ask(other ? c_.SavedotherstrSGFieldType : c_.SavedstrSGFieldType,
                                other ? c_.SavedotherstrBusLoc : c_.SavedstrBusLoc)
                          : ST::ctgsotNotValid);
            } else if (vt == VT::condvaluetypeExpression) {
                TCustomExpressionObjectList* list = GetCustomExpressionObjectList(dm);
                TCustomExpressionObject* e =
                    list ? list->FindExpression(other ? c_.otherstr : c_.str) : nullptr;
                MergeIteratedLinearSearchType(
                    r,
                    e ? e->ValidForCTGIteratedLinear(e, dm, dict, validField, extraMonitors, found)
                      : ST::ctgsotNotValid);
            }
        }
    }
    AddIteratedLinearSearchedObject(this, r, dict, found, start);
    return r;
}

// ---------------------------------------------------------------------
// Filters

void TFilter::InitializeTSValid() {
    TSValid = TRASToTxValidType::rastxNone;
    for (int i = 0; i < Count(); ++i)
        GetFilterCondition(i)->TSValid = TRASToTxValidType::rastxNone;
}

bool TFilter::CheckEvaluateInRefForRASTx(TRASToTxScratchPadObject& pad, TVmGenericDataModel* dm,
                                         std::string& comment, const TVmObject* objectActedUpon,
                                         bool& containsNonStatusField) {
    bool answer = false;
    if (pad.GetEvaluateInRef(this, answer, comment, containsNonStatusField)) return answer;
    containsNonStatusField = false;
    comment.clear();
    TSValid = TRASToTxValidType::rastxFullTS;
    if (!EnabledFilter() || PreFilter || CriteriaHasCircularReference()) {
        if (!EnabledFilter()) {
            comment = "NotEnabledFilter";
            TSValid = TRASToTxValidType::rastxFilterNotEnabled;
        } else if (PreFilter) {
            comment = "PreFilter";
            TSValid = TRASToTxValidType::rastxPreFilter;
        } else {
            comment = "CircularReferenceFound";
            TSValid = TRASToTxValidType::rastxCircularReference;
        }
        pad.UpdateEvaluateInRefDict(this, true, comment, false);
        return true;
    }
    pad.InitializeComponentEvalInRefDict(this, Count());
    answer = true;
    int k = 0;
    for (int i = 0; i < Count(); ++i) {
        TCondition* c = GetFilterCondition(i);
        std::string text;
        bool nonStatus = false;
        bool r = c->CheckEvaluateInRefForRASTx(pad, dm, text, objectActedUpon, nonStatus);
        if (nonStatus && !r) containsNonStatusField = true;
        if (r) ++k;
        answer = answer && r;
        pad.UpdateComponentEvalInRefDict(this, i, answer);
        appendComment(comment, text);
    }
    if (k > 0 && k < Count())
        TSValid = TRASToTxValidType::rastxSomeComponentsNotEvalInTS;
    else if (k > 0 && k == Count())
        TSValid = TRASToTxValidType::rastxNoComponentsEvalInTS;
    pad.UpdateEvaluateInRefDict(this, answer, comment, containsNonStatusField);
    return answer;
}

ST TFilter::ValidForCTGIteratedLinear(const TVmObject* fieldAppliesToThisObject,
                                      TVmGenericDataModel* dm, TCTGSearchedObjectDict& dict,
                                      const TCTGValidFieldFunc& validField,
                                      std::vector<const TVmObject*>* extraMonitors,
                                      TCTGFoundFieldList& found) {
    ST r = ST::ctgsotNone;
    if (GetIteratedLinearSearchedFields(this, r, dict, found)) return r;
    std::size_t start = found.size();
    r = ST::ctgsotValid;
    for (int i = 0; i < Count(); ++i)
        MergeIteratedLinearSearchType(
            r, GetFilterCondition(i)->ValidForCTGIteratedLinear(fieldAppliesToThisObject, dm, dict,
                                                                validField, extraMonitors, found));
    AddIteratedLinearSearchedObject(this, r, dict, found, start);
    return r;
}

}  // namespace kx
