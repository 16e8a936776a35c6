// The contingency tools' checks of conditions and filters.
#include "objects/expr/Filter.hpp"
#include "objects/expr/ModelExpression.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/VariableNames.hpp"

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

// A value operand that names another field or a model expression.
struct NamedOperand {
    VT type = VT::condvaluetypeConstant;
    bool resolved = false;  // a field name that names a field of the class
    uint16_t field = 0;
    int32_t loc = 0;
    std::string name;
};

// The first (`other` false) or second value operand, its field name
// resolved for the condition's class.
NamedOperand namedOperand(TCondition& c, bool other) {
    const TConditionCommon& d = c.common();
    NamedOperand op;
    op.type = other ? d.OtherValueType : d.ValueType;
    op.name = other ? d.otherstr : d.str;
    if (op.type == VT::condvaluetypeVariable) {
        const ClassInfo* cls = c.GetMyFilterObjectClass();
        op.resolved = other ? c.CheckOtherStrVariable(cls) : c.CheckStrVariable(cls);
        op.field = other ? d.SavedotherstrSGFieldType : d.SavedstrSGFieldType;
        op.loc = other ? d.SavedotherstrBusLoc : d.SavedstrBusLoc;
    }
    return op;
}

// How many value operands the condition has for its checks.
int operandCount(CT t) {
    if (inSet(NoValueConditionTypes, t)) return 0;
    return inSet(TwoValueConditionTypes, t) ? 2 : 1;
}

// A criterion's transient check, answered once per scratch pad: a recorded
// answer is given back; otherwise `check` runs with the non-status flag
// cleared and its answer is recorded with the comment and the flag.
template <class Check>
bool checkOncePerPad(const void* who, TRASToTxScratchPadObject& pad, std::string& comment,
                     bool& containsNonStatusField, Check&& check) {
    bool answer = false;
    if (pad.GetEvaluateInRef(who, answer, comment, containsNonStatusField)) return answer;
    containsNonStatusField = false;
    answer = check();
    pad.UpdateEvaluateInRefDict(who, answer, comment, containsNonStatusField);
    return answer;
}

// A criterion's iterated-linear check, answered once per dictionary: a
// recorded answer gives back its type and fields; otherwise `search` runs
// and its type is recorded with the fields it found.
template <class Search>
ST searchOncePerDict(const void* who, TCTGSearchedObjectDict& dict, TCTGFoundFieldList& found,
                     Search&& search) {
    ST r = ST::ctgsotNone;
    if (GetIteratedLinearSearchedFields(who, r, dict, found)) return r;
    const std::size_t start = found.size();
    r = search();
    AddIteratedLinearSearchedObject(who, r, dict, found, start);
    return r;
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
        NamedOperand op = namedOperand(c_, other);
        if (op.type == VT::condvaluetypeVariable)
            return op.resolved ? field(op.field, op.loc, comment, false) : true;
        if (op.type == VT::condvaluetypeExpression)
            return expression(textutil::trim(op.name), comment);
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
    return checkOncePerPad(this, pad, comment, containsNonStatusField, [&] {
        TSValid = TRASToTxValidType::rastxFullTS;
        if (UseMetaData || c_.UseAnotherFilter) {
            comment = UseMetaData ? "MetaData" : "UseAnotherFilter";
            TSValid = UseMetaData ? TRASToTxValidType::rastxOtherError
                                  : TRASToTxValidType::rastxUseAnotherFilter;
            return true;
        }
        comment.clear();
        pad.InitializeComponentEvalInRefDict(this, 3);
        RASCheck check(*this, pad, dm, objectActedUpon, containsNonStatusField);
        std::string text;
        bool answer =
            c_.EvaluateInRef || check.field(c_.condsgFieldType, c_.condBusLoc, text, true);
        pad.UpdateComponentEvalInRefDict(this, 0, answer);
        appendComment(comment, text);
        // Range lists are constants: their components are met.
        for (int k = 1; k <= operandCount(c_.condtype); ++k) {
            text.clear();
            bool comp = !hasValueOperand(c_.condtype) || check.operand(k == 2, text);
            answer = answer && comp;
            pad.UpdateComponentEvalInRefDict(this, k, comp);
            appendComment(comment, text);
        }
        return answer;
    });
}

ST TCondition::ValidForCTGIteratedLinear(const TVmObject* fieldAppliesToThisObject,
                                         TVmGenericDataModel* dm, TCTGSearchedObjectDict& dict,
                                         const TCTGValidFieldFunc& validField,
                                         std::vector<const TVmObject*>* extraMonitors,
                                         TCTGFoundFieldList& found) {
    return searchOncePerDict(this, dict, found, [&] {
        if (c_.UseAnotherFilter) return ST::ctgsotNotValid;
        if (c_.EvaluateInRef) return ST::ctgsotValid;
        auto ask = [&](uint16_t field, int32_t loc) {
            return validField ? validField(fieldAppliesToThisObject, dm, field, loc, dict,
                                           extraMonitors, found)
                              : ST::ctgsotNotValid;
        };
        ST r = ST::ctgsotValid;
        MergeIteratedLinearSearchType(r, ask(c_.condsgFieldType, c_.condBusLoc));
        for (int k = 1; hasValueOperand(c_.condtype) && k <= operandCount(c_.condtype); ++k) {
            NamedOperand op = namedOperand(*this, k == 2);
            if (op.type == VT::condvaluetypeVariable) {
                MergeIteratedLinearSearchType(
                    r, op.resolved ? ask(op.field, op.loc) : ST::ctgsotNotValid);
            } else if (op.type == VT::condvaluetypeExpression) {
                TCustomExpressionObjectList* list = GetCustomExpressionObjectList(dm);
                TCustomExpressionObject* e = list ? list->FindExpression(op.name) : nullptr;
                MergeIteratedLinearSearchType(
                    r,
                    e ? e->ValidForCTGIteratedLinear(e, dm, dict, validField, extraMonitors, found)
                      : ST::ctgsotNotValid);
            }
        }
        return r;
    });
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
    return checkOncePerPad(this, pad, comment, containsNonStatusField, [&] {
        comment.clear();
        TSValid = TRASToTxValidType::rastxFullTS;
        if (!EnabledFilter()) {
            comment = "NotEnabledFilter";
            TSValid = TRASToTxValidType::rastxFilterNotEnabled;
            return true;
        }
        if (PreFilter) {
            comment = "PreFilter";
            TSValid = TRASToTxValidType::rastxPreFilter;
            return true;
        }
        if (CriteriaHasCircularReference()) {
            comment = "CircularReferenceFound";
            TSValid = TRASToTxValidType::rastxCircularReference;
            return true;
        }
        pad.InitializeComponentEvalInRefDict(this, Count());
        bool answer = true;
        int k = 0;
        for (int i = 0; i < Count(); ++i) {
            std::string text;
            bool nonStatus = false;
            bool r = GetFilterCondition(i)->CheckEvaluateInRefForRASTx(pad, dm, text,
                                                                       objectActedUpon, nonStatus);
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
        return answer;
    });
}

ST TFilter::ValidForCTGIteratedLinear(const TVmObject* fieldAppliesToThisObject,
                                      TVmGenericDataModel* dm, TCTGSearchedObjectDict& dict,
                                      const TCTGValidFieldFunc& validField,
                                      std::vector<const TVmObject*>* extraMonitors,
                                      TCTGFoundFieldList& found) {
    return searchOncePerDict(this, dict, found, [&] {
        ST r = ST::ctgsotValid;
        for (int i = 0; i < Count(); ++i)
            MergeIteratedLinearSearchType(
                r, GetFilterCondition(i)->ValidForCTGIteratedLinear(
                       fieldAppliesToThisObject, dm, dict, validField, extraMonitors, found));
        return r;
    });
}

}  // namespace kx
