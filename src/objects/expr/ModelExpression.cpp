#include "objects/expr/ModelExpression.hpp"

#include <algorithm>

#include "core/captions/Captions.hpp"
#include "core/text/FormatSettings.hpp"
#include "core/captions/MessageBoxes.hpp"
#include "core/text/NumberFormat.hpp"
#include "core/io/Stream.hpp"
#include "core/io/StreamEncoding.hpp"
#include "core/text/StringClass.hpp"
#include "core/text/TextConvert.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/AuxLineReader.hpp"
#include "objects/model/CaseDataModel.hpp"
#include "objects/base/FieldCaptions.hpp"
#include "objects/base/FieldTable.hpp"
#include "objects/model/ModelCaches.hpp"
#include "objects/base/ObjectSwitches.hpp"
#include "objects/base/Registry.hpp"
#include "objects/model/GlobalCase.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/VariableNameManager.hpp"
#include "objects/base/VariableNames.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TCustomExpressionObject, TCustomExpression)
KX_VM_CLASS_DEFINE(TCustomExpressionObjectStr, TCustomExpressionObject)

namespace {

const char* const kCircular = "ERROR: Circular reference found";
const char* const kNotCreated =
    "ERROR: Expression object not created.  Contact Velmora for assistance.";

ModelExpressionRenameListener& renameListener() {
    static ModelExpressionRenameListener l;
    return l;
}

TVmDataModel* caseModel(TVmGenericDataModel* dm) {
    return dynamic_cast<TVmDataModel*>(dm);
}

TModelExpressionStore* storeOf(TVmGenericDataModel* dm) {
    return FindModelExpressionStore(dm);
}

bool isStringKind(TSGFieldTypeType k) {
    return k == TSGFieldTypeType::SGFieldTypeString ||
           k == TSGFieldTypeType::SGFieldTypeSingleComplexMag;
}

// Whether the model reads reference-state values now.
TVariableObjectKeyValueDictionary* referenceDictionary(TVmGenericDataModel* dm) {
    TVmDataModel* cm = caseModel(dm);
    if (!cm || !cm->GLOBAL_AllowSpecialHandlingOfModelExpressionsConditionsAndFilters)
        return nullptr;
    TModelExpressionStore* st = FindModelExpressionStore(cm);
    return st ? st->CTGReferenceValueDictionary() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------
// Construction

TCustomExpressionObject::TCustomExpressionObject(std::string expression, TVariableList variables,
                                                 const std::string& name,
                                                 TVmGenericDataModel* model)
    : TCustomExpression(nullptr, std::move(expression), std::move(variables), model),
      fLookup(makeVm<TLookupTable>()) {
    MyExpName = textutil::trim(name);
    varTSValid_.fill(TRASToTxValidType::rastxNone);
}

TCustomExpressionObject::~TCustomExpressionObject() = default;

TRASToTxValidType TCustomExpressionObject::VariableTSValid(int i) const {
    if (i < 1 || i > kExpressionVariableCount) return TRASToTxValidType::rastxNone;
    return varTSValid_[static_cast<std::size_t>(i - 1)];
}

TVariableObject* TCustomExpressionObject::VariableObject(int i) const {
    return dynamic_cast<TVariableObject*>(Variable(i));
}

void TCustomExpressionObject::ClearVariables() {
    for (int i = 1; i <= kExpressionVariableCount; ++i)
        DestroyVariable(i);
}

void TCustomExpressionObject::ResetToBlank() {
    ClearVariables();
    Expression.clear();
    MyExpName.clear();
    dm = nullptr;
    fStyle = TCustomExpressionObjectStyle::ceosExpression;
    fLookup->Clear();
}

void TCustomExpressionObject::AssignFrom(const TCustomExpressionObject& source) {
    Expression = source.Expression;
    MyExpName = source.MyExpName;
    dm = source.dm;
    fLookup->SetSameAs(*source.fLookup);
    fStyle = source.fStyle;
    TheMemo = source.TheMemo;
    for (int i = 1; i <= kExpressionVariableCount; ++i) {
        TVariableObject* from = source.VariableObject(i);
        if (!from) {
            DestroyVariable(i);
            continue;
        }
        auto v = std::make_unique<TVariableObject>(from->vmobject(), from->ExpressionName,
                                                   from->sgFieldType(), from->BusLoc(),
                                                   from->BlankIsZero, from->EvaluateInRef);
        v->setEvaluateEveryTimeStep(from->EvaluateEveryTimeStep());
        v->Tfilt = from->Tfilt;
        v->SaveUnlinkedStringForRecheckDuringReadInfo =
            from->SaveUnlinkedStringForRecheckDuringReadInfo;
        SetVariable(i, std::move(v));
    }
}

void TCustomExpressionObject::BindVariable(int i, TVmObject* obj, uint16_t field, int32_t loc,
                                           bool blankIsZero, bool evaluateInRef,
                                           TTSRASEvaluationType everyStep) {
    auto v = std::make_unique<TVariableObject>(obj, std::string(), field, loc, blankIsZero,
                                               evaluateInRef);
    v->setEvaluateEveryTimeStep(everyStep);
    SetVariable(i, std::move(v));
}

// ---------------------------------------------------------------------
// Evaluation

bool TCustomExpressionObject::LoadModelVariables(std::string& error) {
    clearValues();
    CircularReferenceFound = false;
    Evaluating = true;
    bool ok = true;
    TVariableObjectKeyValueDictionary* dict = nullptr;
    if (TModelExpressionStore* st = storeOf(dm)) dict = st->CTGReferenceValueDictionary();
    TVariableObjectKeyValueDictionary* readDict = referenceDictionary(dm);
    for (int j = 1; j <= kExpressionVariableCount; ++j) {
        TVariableObject* v = VariableObject(j);
        if (!v) continue;
        TVmObject* obj = v->vmobject();
        if (!obj) {
            error = "ERROR: x" + std::to_string(j) + " object is invalid";
            setValue(j, 0.0, std::string());
            ok = false;
            continue;
        }
        if (v->EvaluateEveryTimeStep() == TTSRASEvaluationType::tsrasetdxdt) {
            setValue(j, 0.0, "0");
            continue;
        }
        double d = 0.0;
        std::string s;
        bool fromRef = v->EvaluateInRef && readDict &&
                       readDict->FindValue(obj, v->sgFieldType(), v->BusLoc(), d, s);
        if (!fromRef) s = textutil::trim(obj->SGGetField(v->sgFieldType(), v->BusLoc(), 32, 16));
        if (auto* other = dynamic_cast<TCustomExpressionObject*>(obj);
            other && other->GetCircularReferenceFound()) {
            CircularReferenceFound = true;
            error = kCircular;
            setValue(j, 0.0, std::string());
            Evaluating = false;
            return false;
        }
        TSGFieldTypeType kind = variableType(&obj->classInfo(), v->sgFieldType(), v->BusLoc());
        if (isStringKind(kind)) {
            setValue(j, 0.0, s);
        } else {
            if (!StringClass::isNumericDUS(s, d)) {
                d = 0.0;
                if (!v->BlankIsZero) {
                    error = "ERROR: x" + std::to_string(j) + " is not numeric";
                    ok = false;
                }
            }
            setValue(j, d, s);
        }
        if (v->EvaluateInRef && dict && !dict->ReferenceValuesHaveBeenPopulated)
            dict->AddOne(obj, v->sgFieldType(), v->BusLoc(), valueDbl(j), s);
    }
    Evaluating = false;
    return ok;
}

bool TCustomExpressionObject::LoadVariableValues(const TVmObject*) {
    std::string error;
    return LoadModelVariables(error);
}

bool TCustomExpressionObject::lookupVariable(int j, double& x, std::string& error) {
    const char* which = j == 1 ? "First" : "Second";
    TVariableObject* v = VariableObject(j);
    if (!v) {
        error = std::string("ERROR: ") + which + " lookup variable is undefined";
        return false;
    }
    TVmObject* obj = v->vmobject();
    if (!obj) {
        error = std::string("ERROR: ") + which + " lookup variable object is invalid";
        return false;
    }
    bool dxdt = v->EvaluateEveryTimeStep() == TTSRASEvaluationType::tsrasetdxdt;
    std::string s;
    double d = 0.0;
    TVariableObjectKeyValueDictionary* readDict = referenceDictionary(dm);
    if (dxdt) {
        x = 0.0;
    } else {
        if (!(v->EvaluateInRef && readDict &&
              readDict->FindValue(obj, v->sgFieldType(), v->BusLoc(), d, s)))
            s = obj->SGGetField(v->sgFieldType(), v->BusLoc(), 32, 16);
        s = textutil::trim(s);
        // A text that does not convert makes the result not valid; it never
        // raises past the evaluation.
        try {
            x = s.empty() ? 0.0 : StrToFloat(s);
        } catch (const EConvertError& e) {
            error = std::string("ERROR: ") + e.what();
            return false;
        }
    }
    TModelExpressionStore* st = storeOf(dm);
    if (v->EvaluateInRef && !dxdt && st && st->CTGReferenceValueDictionary() &&
        !st->CTGReferenceValueDictionary()->ReferenceValuesHaveBeenPopulated)
        st->CTGReferenceValueDictionary()->AddOne(obj, v->sgFieldType(), v->BusLoc(), x, s);
    return true;
}

double TCustomExpressionObject::Evaluate(bool& valid, bool returnReferenceStateValue,
                                         std::string& error) {
    error.clear();
    valid = false;
    TModelExpressionStore* st = storeOf(dm);
    double v = 0.0;
    if (st && st->GetValueFromModelResultOverride(this, v)) {
        valid = true;
        return v;
    }
    if (returnReferenceStateValue) {
        valid = ReferenceStateValueValid;
        error = ReferenceStateError;
        return ReferenceStateValue;
    }
    if (st && st->CanGetExpressionObjectValue(this, v)) {
        valid = true;
        return v;
    }
    double result = 0.0;
    if (fStyle == TCustomExpressionObjectStyle::ceosExpression) {
        if (Evaluating) {
            CircularReferenceFound = true;
            error = kCircular;
            return 0.0;
        }
        CircularReferenceFound = false;
        std::string loadError;
        bool loaded = LoadModelVariables(loadError);
        if (!loaded || !ExpressionPtr || CircularReferenceFound) {
            error = kNotCreated;
            return 0.0;
        }
        ExpressionValue r = ExpressionPtr->Evaluate();
        if (ExpressionPtr->GetEvaluationError()) {
            error = "ERROR: " + ExpressionPtr->GetEvaluationErrorMessage();
            return 0.0;
        }
        if (const auto* i = std::get_if<int32_t>(&r))
            result = *i;
        else if (const auto* d = std::get_if<double>(&r))
            result = *d;
        else if (const auto* s = std::get_if<std::string>(&r)) {
            if (!StringClass::isNumericDUS(textutil::trim(*s), result)) {
                error = "ERROR: Cannot convert value from string into number";
                return 0.0;
            }
        } else {
            error = "ERROR: Cannot convert value from string into number";
            return 0.0;
        }
    } else {
        double x1 = 0.0, x2 = 0.0;
        if (!lookupVariable(1, x1, error)) return 0.0;
        if (fLookup->Is2D() && !lookupVariable(2, x2, error)) return 0.0;
        result = fLookup->Evaluate(static_cast<float>(x1), static_cast<float>(x2));
    }
    valid = true;
    if (st) st->StoreExpressionObjectValue(this, result);
    return result;
}

std::string TCustomExpressionObject::EvaluateToText(int32_t digits, int32_t rod,
                                                    std::string& error) {
    bool valid = false;
    double v = Evaluate(valid, false, error);
    if (valid) return FormatReal(v, digits, rod);
    if (CircularReferenceFound) error = kCircular;
    return {};
}

std::string TCustomExpressionObject::EvaluateToString(bool& valid, std::string& error) {
    valid = false;
    error.clear();
    if (fStyle == TCustomExpressionObjectStyle::ceosLookup) return {};
    if (Evaluating) {
        CircularReferenceFound = true;
        error = kCircular;
        return {};
    }
    std::string loadError;
    bool loaded = LoadModelVariables(loadError);
    if (!loaded || !ExpressionPtr || CircularReferenceFound) {
        error = kNotCreated;
        return {};
    }
    ExpressionValue r = ExpressionPtr->Evaluate();
    if (ExpressionPtr->GetEvaluationError()) {
        error = "ERROR: " + ExpressionPtr->GetEvaluationErrorMessage();
        return {};
    }
    valid = true;
    if (const auto* i = std::get_if<int32_t>(&r)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&r)) return FormatRealDefault(*d);
    if (const auto* s = std::get_if<std::string>(&r)) return *s;
    return {};
}

void TCustomExpressionObject::CheckForCircularReferences() {
    if (Evaluating) {
        CircularReferenceFound = true;
        return;
    }
    Evaluating = true;
    CircularReferenceFound = false;
    for (int j = 1; j <= kExpressionVariableCount; ++j) {
        TVariableObject* v = VariableObject(j);
        if (!v || !v->vmobject()) continue;
        v->vmobject()->CheckForCircularReferences();
        if (v->vmobject()->HasCircularReference(false)) CircularReferenceFound = true;
    }
    Evaluating = false;
}

// ---------------------------------------------------------------------
// Checks of the contingency tools

void TCustomExpressionObject::InitializeTSValid() {
    TSValid = TRASToTxValidType::rastxNone;
    varTSValid_.fill(TRASToTxValidType::rastxNone);
}

bool TCustomExpressionObject::IsValidTransientRASField(uint16_t field, int32_t loc,
                                                       bool& dependsOnObject,
                                                       bool& isStatus) const {
    isStatus = false;
    dependsOnObject = field == 436 && loc == 0;
    return dependsOnObject;
}

bool TCustomExpressionObject::CheckEvaluateInRefForRASTx(TRASToTxScratchPadObject& pad,
                                                         TVmGenericDataModel* model,
                                                         std::string& comment,
                                                         const TVmObject* /*objectActedUpon*/,
                                                         bool& containsNonStatusField) {
    bool answer = false;
    if (pad.GetEvaluateInRef(this, answer, comment, containsNonStatusField)) return answer;
    containsNonStatusField = false;
    CheckForCircularReferences();
    double mro = 0.0;
    TModelExpressionStore* st = storeOf(dm);
    auto finish = [&](bool result) {
        if (!comment.empty())
            comment = WhoAmIByKeyFieldStatus(objectSwitches().KeyIdentifierChoice) + "||" + comment;
        pad.UpdateEvaluateInRefDict(this, result, comment, containsNonStatusField);
        return result;
    };
    if (CircularReferenceFound) {
        comment = "CircularReference";
        TSValid = TRASToTxValidType::rastxCircularReference;
        return finish(true);
    }
    if (st && st->GetValueFromModelResultOverride(this, mro)) {
        comment = "ModelResultOverride";
        TSValid = TRASToTxValidType::rastxModelResultOverride;
        return finish(true);
    }
    comment.clear();
    TSValid = TRASToTxValidType::rastxFullTS;
    if (!LoadModelVariables(comment)) {
        TSValid = TRASToTxValidType::rastxOtherError;
        return finish(true);
    }
    pad.InitializeComponentEvalInRefDict(this, kExpressionVariableCount);
    bool result = true;
    int n = 0;
    auto askOther = [&](IRASToTxValidation* other, std::string& text, bool& inRef) {
        bool nonStatus = false;
        inRef = other->CheckEvaluateInRefForRASTx(pad, model, text, nullptr, nonStatus);
        if (!inRef && nonStatus) containsNonStatusField = true;
    };
    for (int j = 1; j <= kExpressionVariableCount; ++j) {
        TVariableObject* v = VariableObject(j);
        bool inRef = true;
        std::string text;
        if (v) {
            auto& state = varTSValid_[static_cast<std::size_t>(j - 1)];
            state = TRASToTxValidType::rastxFullTS;
            TVmObject* obj = v->vmobject();
            bool depends = false, status = false;
            if (v->EvaluateInRef) {
                text = "VarObjEvaluateInRef";
                state = TRASToTxValidType::rastxEvaluateInRef;
            } else if (!obj) {
                text = "NilObject";
                state = TRASToTxValidType::rastxObjectNotDefined;
            } else if (!obj->IsValidTransientRASField(v->sgFieldType(), v->BusLoc(), depends,
                                                      status)) {
                text =
                    "InvalidField: " + GetVariableNameForObject(obj, v->sgFieldType(), v->BusLoc());
                state = TRASToTxValidType::rastxInvalidField;
            } else if (v->EvaluateEveryTimeStep() == TTSRASEvaluationType::tsrasetNo && !status) {
                text = "VarObjNotEvalTransTime";
                state = TRASToTxValidType::rastxNotSpecifiedEvalTransTime;
            } else if (depends) {
                if (auto* other = dynamic_cast<IRASToTxValidation*>(obj)) {
                    askOther(other, text, inRef);
                    if (inRef) state = TRASToTxValidType::rastxInitialCondition;
                } else {
                    text = "VarObjInterfaceNotSupported";
                    state = TRASToTxValidType::rastxOtherError;
                }
            } else {
                TVmObject* behind = FindObjectForSpecialField(v->sgFieldType(), v->BusLoc(), obj);
                if (!behind) {
                    inRef = false;
                    if (!status) containsNonStatusField = true;
                } else if (auto* other = dynamic_cast<IRASToTxValidation*>(behind)) {
                    askOther(other, text, inRef);
                    if (inRef) state = TRASToTxValidType::rastxInitialCondition;
                } else {
                    text = "DependencyInterfaceNotSupported";
                    state = TRASToTxValidType::rastxOtherError;
                }
            }
            if (inRef) ++n;
        }
        pad.UpdateComponentEvalInRefDict(this, j - 1, inRef);
        appendComment(comment, text);
        result = result && inRef;
    }
    if (n > 0 && n < kExpressionVariableCount)
        TSValid = TRASToTxValidType::rastxSomeComponentsNotEvalInTS;
    else if (n == kExpressionVariableCount)
        TSValid = TRASToTxValidType::rastxNoComponentsEvalInTS;
    return finish(result);
}

TCTGIteratedLinearSearchedObjectType TCustomExpressionObject::ValidForCTGIteratedLinear(
    const TVmObject* /*fieldAppliesToThisObject*/, TVmGenericDataModel* model,
    TCTGSearchedObjectDict& dict, const TCTGValidFieldFunc& validField,
    std::vector<const TVmObject*>* extraMonitors, TCTGFoundFieldList& found) {
    using ST = TCTGIteratedLinearSearchedObjectType;
    ST type = ST::ctgsotNone;
    if (GetIteratedLinearSearchedFields(this, type, dict, found)) return type;
    std::size_t start = found.size();
    type = ST::ctgsotValid;
    double mro = 0.0;
    TModelExpressionStore* st = storeOf(dm);
    if (!(st && st->GetValueFromModelResultOverride(this, mro)) && validField)
        for (int j = 1; j <= kExpressionVariableCount; ++j) {
            TVariableObject* v = VariableObject(j);
            if (!v || !v->vmobject() || v->EvaluateInRef) continue;
            MergeIteratedLinearSearchType(
                type, validField(v->vmobject(), model, v->sgFieldType(), v->BusLoc(), dict,
                                 extraMonitors, found));
        }
    AddIteratedLinearSearchedObject(this, type, dict, found, start);
    return type;
}

// ---------------------------------------------------------------------
// Identity, dependencies and sub-data

std::string TCustomExpressionObject::whoAmI(TIDType, int) const {
    return MyExpName;
}

void TCustomExpressionObject::GetDependencies(std::vector<TVmObject*>& list,
                                              TVmGenericDataModel* model) const {
    TCustomExpression::GetDependencies(list, model);
    // The result overrides that target this expression go with it.
    if (TVmDataModel* cm = caseModel(model)) {
        std::vector<TModelResultOverride*> overrides;
        cm->ReturnMROListForModelObject(this, overrides);
        list.insert(list.end(), overrides.begin(), overrides.end());
    }
}

bool TCustomExpressionObject::ReadSubObjects(TAuxLineReader& reader, char delimiter,
                                             const ClassInfo* cls) {
    if (cls != &TLookupTable::Class()) return false;
    return fLookup->ReadInFromText(reader, delimiter);
}

void TCustomExpressionObject::WriteSubObjects(std::vector<std::string>& lines, char delimiter,
                                              const ClassInfo* cls, int indent) const {
    if (cls != &TLookupTable::Class() || fStyle != TCustomExpressionObjectStyle::ceosLookup) return;
    std::string pad(static_cast<std::size_t>(std::max(indent, 0)), ' ');
    lines.push_back(pad + "<SUBDATA LookupTable>");
    fLookup->WriteOutToText(lines, delimiter, indent + 2);
    lines.push_back(pad + "</SUBDATA>");
}

// ---------------------------------------------------------------------
// Writing through the field protocol

void TCustomExpressionObject::PutName(const std::string& text) {
    std::string t = textutil::trim(text);
    if (t.empty()) return;
    TCustomExpressionObjectList* list = GetCustomExpressionObjectList(dm);
    if (objectSwitches().PutDataShowMessages && list) {
        TCustomExpressionObject* other = list->FindExpression(t);
        if (other == this) return;
        if (other) {
            ShowMessageDlg(GetMSGCaption("ExpressionObject",
                                         "VmS_Msg_Amodelexpressionwiththenamealreadyexists:1") +
                               classInfo().objectNamePretty() +
                               GetMSGCaption("ExpressionObject",
                                             "VmS_Msg_Amodelexpressionwiththenamealreadyexists:2") +
                               t +
                               GetMSGCaption("ExpressionObject",
                                             "VmS_Msg_Amodelexpressionwiththenamealreadyexists:3"),
                           platform::mtInformation, platform::mbOK, 0, 0, true);
            return;
        }
    }
    if (renameListener()) renameListener()(MyExpName, t);
    MyExpName = t;
}

void TCustomExpressionObject::PutObjectText(int i, const std::string& text) {
    if (i < 1 || i > kExpressionVariableCount || !dm) return;
    std::string t = textutil::trim(text);
    TVmObject* obj = dm->FindObjectFromWhoAmI(t);
    if (!obj) obj = dm->FindObjectFromSimpleString(t);
    TVmDataModel* cm = caseModel(dm);
    if (!obj && (t.empty() || !(cm && cm->AllowUnlinkedCustomExpressionObjectVariables))) return;
    TVariableObject* v = VariableObject(i);
    if (!v) {
        BindVariable(i, obj, 0, 0);
        v = VariableObject(i);
    } else {
        TVmObject* old = v->vmobject();
        v->setVmobject(obj);
        subscribeTo(obj);
        unsubscribeFrom(old);
    }
    v->SaveUnlinkedStringForRecheckDuringReadInfo = obj ? std::string() : t;
}

void TCustomExpressionObject::PutFieldText(int i, const std::string& text) {
    if (i < 1 || i > kExpressionVariableCount) return;
    std::string t = textutil::trim(text);
    if (t.empty()) {
        DestroyVariable(i);
        return;
    }
    TVariableObject* v = VariableObject(i);
    const ClassInfo* cls = &TVmObject::Class();
    if (v && v->vmobject())
        cls = &v->vmobject()->classInfo();
    else if (v && dm && !v->SaveUnlinkedStringForRecheckDuringReadInfo.empty()) {
        if (const ClassInfo* c =
                dm->FindClassFromSimpleString(v->SaveUnlinkedStringForRecheckDuringReadInfo))
            cls = c;
    }
    uint16_t field = 0;
    int32_t loc = 0;
    if (FindFieldForClassByVariableName(cls, t, field, loc)) {
        if (!v) {
            BindVariable(i, nullptr, field, loc);
        } else {
            v->setSgFieldType(field);
            v->setBusLoc(loc);
        }
        return;
    }
    std::size_t open = t.find("<VAR>");
    std::size_t close = t.find("</VAR>");
    if (!dm || open == std::string::npos || close == std::string::npos || close < open) return;
    std::string ident = textutil::trim(t.substr(0, open));
    std::string var = t.substr(open + 5, close - open - 5);
    TVmObject* obj = dm->FindObjectFromWhoAmI(ident);
    if (!obj) obj = dm->FindObjectFromWhoAmIByLabel(textutil::trim(t.substr(0, t.find('<'))));
    TVmDataModel* cm = caseModel(dm);
    if (!obj && !(cm && cm->AllowUnlinkedCustomExpressionObjectVariables)) return;
    const ClassInfo* objCls = obj ? &obj->classInfo() : &TVmObject::Class();
    if (!FindFieldForClassByVariableName(objCls, var, field, loc)) return;
    BindVariable(i, obj, field, loc);
    if (!obj) VariableObject(i)->SaveUnlinkedStringForRecheckDuringReadInfo = ident;
}

// ---------------------------------------------------------------------
// Lists

namespace {

std::string sortKey(const std::string& name) {
    return textutil::upperTrim(name);
}

}  // namespace

TCustomExpressionObject* TCustomExpressionObjectList::FindSortedCustomExpressionObject(
    const std::string& name, int& insertPosition) const {
    std::string key = sortKey(name);
    int count = Count();
    insertPosition = 0;
    if (count == 0) return nullptr;
    auto cmp = [&](int i) { return textutil::compareOrdinal(sortKey(Item(i)->GetName()), key); };
    int c = cmp(count - 1);
    if (c == 0) {
        insertPosition = count - 1;
        return Item(count - 1);
    }
    if (c < 0) {
        insertPosition = count;
        return nullptr;
    }
    c = cmp(0);
    if (c == 0) {
        insertPosition = 0;
        return Item(0);
    }
    if (c > 0) {
        insertPosition = 0;
        return nullptr;
    }
    int lo = 0, hi = count - 1, mid = 0;
    while (true) {
        mid = (lo + hi) / 2;
        c = cmp(mid);
        if (c == 0) {
            insertPosition = mid;
            return Item(mid);
        }
        if (c < 0)
            lo = mid;
        else
            hi = mid;
        if (mid == lo && hi == lo + 1) break;
    }
    insertPosition = mid + 1;
    return nullptr;
}

TCustomExpression* TCustomExpressionObjectList::AddIt(VmPtr<TCustomExpression> e) {
    auto* obj = dynamic_cast<TCustomExpressionObject*>(e.get());
    if (!obj) return nullptr;
    int pos = 0;
    if (FindSortedCustomExpressionObject(obj->GetName(), pos)) return nullptr;
    items_.insert(items_.begin() + pos, std::move(e));
    RecompileAllCustomExpressions();
    return obj;
}

TCustomExpressionObject* TCustomExpressionObjectList::FindExpression(
    const std::string& name) const {
    int pos = 0;
    return FindSortedCustomExpressionObject(name, pos);
}

TCustomExpressionObject* TCustomExpressionObjectList::FindExpression(const std::string& name,
                                                                     bool createIfNotFound,
                                                                     bool& newOneCreated) {
    int pos = 0;
    if (TCustomExpressionObject* e = FindSortedCustomExpressionObject(name, pos)) return e;
    if (!createIfNotFound) return nullptr;
    VmPtr<TCustomExpression> e(
        StoresStrings() ? static_cast<TCustomExpressionObject*>(new TCustomExpressionObjectStr(
                              "", TVariableList{}, name, theDataModel))
                        : new TCustomExpressionObject("", TVariableList{}, name, theDataModel));
    auto* p = static_cast<TCustomExpressionObject*>(e.get());
    items_.insert(items_.begin() + pos, std::move(e));
    newOneCreated = true;
    RecompileAllCustomExpressions();
    return p;
}

double TCustomExpressionObjectList::Evaluate(const std::string& name, bool& valid,
                                             bool returnReferenceStateValue) const {
    TCustomExpressionObject* e = FindExpression(name);
    if (!e) {
        valid = false;
        return 0.0;
    }
    std::string error;
    return e->Evaluate(valid, returnReferenceStateValue, error);
}

std::string TCustomExpressionObjectList::EvaluateString(const std::string& name, int32_t digits,
                                                        int32_t rod) const {
    TCustomExpressionObject* e = FindExpression(name);
    if (!e) return {};
    bool valid = false;
    std::string error;
    double v = e->Evaluate(valid, false, error);
    return valid ? FormatReal(v, digits, rod) : error;
}

std::string TCustomExpressionObjectList::EvaluateStrExp(const std::string& name,
                                                        bool& valid) const {
    TCustomExpressionObject* e = FindExpression(name);
    valid = false;
    if (!e) return {};
    std::string error;
    return e->EvaluateToString(valid, error);
}

void TCustomExpressionObjectList::EvaluateToStringAll() const {
    for (int i = 0; i < Count(); ++i) {
        bool valid = false;
        std::string error;
        Item(i)->EvaluateToString(valid, error);
    }
}

void TCustomExpressionObjectList::
    TryRelinkingVariablesUsingSaveUnlinkedStringForRecheckDuringReadInfo() {
    for (int i = 0; i < Count(); ++i) {
        TCustomExpressionObject* e = Item(i);
        for (int j = 1; j <= kExpressionVariableCount; ++j) {
            TVariableObject* v = e->VariableObject(j);
            if (!v || v->vmobject() || v->SaveUnlinkedStringForRecheckDuringReadInfo.empty() ||
                !theDataModel)
                continue;
            const std::string& t = v->SaveUnlinkedStringForRecheckDuringReadInfo;
            TVmObject* obj = theDataModel->FindObjectFromWhoAmI(t);
            if (!obj) obj = theDataModel->FindObjectFromSimpleString(t);
            if (!obj) continue;
            // Rebinding keeps the field and flags and moves the subscription.
            auto nv =
                std::make_unique<TVariableObject>(obj, std::string(), v->sgFieldType(), v->BusLoc(),
                                                  v->BlankIsZero, v->EvaluateInRef);
            nv->setEvaluateEveryTimeStep(v->EvaluateEveryTimeStep());
            nv->Tfilt = v->Tfilt;
            nv->SaveUnlinkedStringForRecheckDuringReadInfo = t;
            e->SetVariable(j, std::move(nv));
        }
    }
}

void TCustomExpressionObjectList::EvaluateAllInReferenceState() {
    for (int i = 0; i < Count(); ++i) {
        TCustomExpressionObject* e = Item(i);
        e->ReferenceStateValue =
            e->Evaluate(e->ReferenceStateValueValid, false, e->ReferenceStateError);
    }
}

void TCustomExpressionObjectList::SortByName() {
    std::stable_sort(items_.begin(), items_.end(), [](const auto& a, const auto& b) {
        return textutil::compareOrdinal(sortKey(a->MyExpName), sortKey(b->MyExpName)) < 0;
    });
}

// ---------------------------------------------------------------------
// The store of a case model

TModelExpressionStore::TModelExpressionStore(TVmDataModel& dm)
    : dm_(dm),
      numeric_(std::make_unique<TCustomExpressionObjectList>(&dm)),
      strings_(std::make_unique<TCustomExpressionObjectStrList>(&dm)) {
    registerExpressionModel(&dm);
}

TModelExpressionStore::~TModelExpressionStore() {
    unregisterExpressionModel(&dm_);
    RecompileSuspension hold;
    numeric_->ClearAll();
    strings_->ClearAll();
}

void TModelExpressionStore::CreateExpressionObjectEvalDict() {
    dm_.CreateExpressionObjectEvalDict();
}

void TModelExpressionStore::DestroyExpressionObjectEvalDict() {
    dm_.DestroyExpressionObjectEvalDict();
}

bool TModelExpressionStore::CanGetExpressionObjectValue(const TVmObject* e, double& v) const {
    return dm_.CanGetExpressionObjectValue(e, v);
}

void TModelExpressionStore::StoreExpressionObjectValue(const TVmObject* e, double v) {
    dm_.StoreExpressionObjectValue(e, v);
}

TVariableObjectKeyValueDictionary* TModelExpressionStore::CTGReferenceValueDictionary() const {
    return dm_.CTGReferenceValueDictionary.get();
}

TVariableObjectKeyValueDictionary& TModelExpressionStore::CreateCTGReferenceValueDictionary() {
    if (!dm_.CTGReferenceValueDictionary)
        dm_.CTGReferenceValueDictionary = std::make_unique<TVariableObjectKeyValueDictionary>();
    return *dm_.CTGReferenceValueDictionary;
}

void TModelExpressionStore::DestroyCTGReferenceValueDictionary() {
    dm_.CTGReferenceValueDictionary.reset();
}

bool TModelExpressionStore::GetValueFromModelResultOverride(const TVmObject* obj,
                                                            double& value) const {
    if (ModelResultOverride) return ModelResultOverride(obj, value);
    float analog = 0.0f;
    bool boolean = false;
    if (!dm_.GetAnalogAndBooleanValueFromModelResultOverride(obj, analog, boolean)) return false;
    value = analog;
    return true;
}

void TModelExpressionStore::WriteModelExpressions(TStream& s, int32_t version) const {
    bool utf8 = version > 264;
    s.WriteValue<int32_t>(numeric_->Count() + strings_->Count());
    for (const TCustomExpressionObjectList* l :
         {static_cast<const TCustomExpressionObjectList*>(numeric_.get()),
          static_cast<const TCustomExpressionObjectList*>(strings_.get())}) {
        for (int i = 0; i < l->Count(); ++i) {
            TCustomExpressionObject* e = l->Item(i);
            StreamWriteString(e->Expression, s, utf8);
            StreamWriteString(e->GetName(), s, utf8);
            s.WriteValue<uint8_t>(static_cast<uint8_t>(e->Style()));
            for (int j = 1; j <= kExpressionVariableCount; ++j) {
                TVariableObject* v = e->VariableObject(j);
                if (!v) continue;
                s.WriteValue<int32_t>(j);
                s.WriteValue<int16_t>(static_cast<int16_t>(v->sgFieldType()));
                s.WriteValue<int32_t>(v->BusLoc());
                StreamWriteString(v->vmobject() ? v->vmobject()->WhoAmI()
                                                : v->SaveUnlinkedStringForRecheckDuringReadInfo,
                                  s, utf8);
                if (version > 354)
                    s.WriteValue<uint8_t>((v->BlankIsZero ? 0 : 1) | (v->EvaluateInRef ? 2 : 0));
                if (version > 499) {
                    s.WriteValue<uint8_t>(static_cast<uint8_t>(v->EvaluateEveryTimeStep()));
                    s.WriteValue<float>(v->Tfilt);
                    s.WriteValue<int32_t>(0);
                }
            }
            s.WriteValue<int32_t>(-1);
            e->Lookup().WriteInfo(s, version);
            if (version > 309) {
                StreamWriteString(e->TheMemo, s, utf8);
                s.WriteValue<int32_t>(1);
                s.WriteValue<uint8_t>(l->StoresStrings() ? 1 : 0);
            }
        }
    }
}

void TModelExpressionStore::ReadModelExpressions(TStream& s, int32_t version) {
    if (version <= 30) return;
    bool utf8 = version > 264;
    RecompileSuspension hold;
    int32_t n = readListCount(s, 13, "model expressions");
    for (int32_t k = 0; k < n; ++k) {
        std::string text = StreamReadString(s, utf8);
        std::string name = StreamReadString(s, utf8);
        uint8_t style = s.ReadValue<uint8_t>();
        TVariableList vars;
        for (int32_t j = s.ReadValue<int32_t>(); j != -1; j = s.ReadValue<int32_t>()) {
            uint16_t field = static_cast<uint16_t>(s.ReadValue<int16_t>());
            int32_t loc = s.ReadValue<int32_t>();
            std::string ident = StreamReadString(s, utf8);
            uint8_t flags = version > 354 ? s.ReadValue<uint8_t>() : 0;
            uint8_t every = 0;
            float tfilt = 0.0f;
            if (version > 499) {
                every = s.ReadValue<uint8_t>();
                tfilt = s.ReadValue<float>();
                int32_t extra = s.ReadValue<int32_t>();
                if (extra < 0) throw EReadError("Negative block length");
                s.RequireRemaining(extra, "model expression variable");
                s.Seek(extra, SeekOrigin::Current);
            }
            TVmObject* obj = dm_.FindObjectFromWhoAmI(ident);
            auto v = std::make_unique<TVariableObject>(obj, std::string(), field, loc,
                                                       (flags & 1) == 0, (flags & 2) != 0);
            v->setEvaluateEveryTimeStep(static_cast<TTSRASEvaluationType>(every > 2 ? 0 : every));
            v->Tfilt = tfilt;
            if (!obj) v->SaveUnlinkedStringForRecheckDuringReadInfo = ident;
            if (j >= 1 && j <= kExpressionVariableCount)
                vars[static_cast<std::size_t>(j - 1)] = std::move(v);
        }
        TLookupTable table;
        table.ReadInfo(s, version);
        std::string memo;
        bool isString = false;
        if (version > 309) {
            memo = StreamReadString(s, utf8);
            int32_t count = s.ReadValue<int32_t>();
            if (count < 0) throw EReadError("Negative flag count");
            s.RequireRemaining(count, "model expression flags");
            for (int32_t b = 0; b < count; ++b) {
                uint8_t f = s.ReadValue<uint8_t>();
                if (b == 0) isString = (f & 1) != 0;
            }
        }
        TCustomExpressionObject* e =
            isString ? new TCustomExpressionObjectStr(text, std::move(vars), name, &dm_)
                     : new TCustomExpressionObject(text, std::move(vars), name, &dm_);
        VmPtr<TCustomExpression> owned(e);
        e->SetStyle(style == 1 ? TCustomExpressionObjectStyle::ceosLookup
                               : TCustomExpressionObjectStyle::ceosExpression);
        e->Lookup().SetSameAs(table);
        e->TheMemo = memo;
        (isString ? static_cast<TCustomExpressionObjectList&>(*strings_) : *numeric_)
            .AddIt(std::move(owned));
    }
    numeric_->TryRelinkingVariablesUsingSaveUnlinkedStringForRecheckDuringReadInfo();
    strings_->TryRelinkingVariablesUsingSaveUnlinkedStringForRecheckDuringReadInfo();
    hold.release();
    RecompileAllCustomExpressions();
}

void registerModelExpressionSlots();

TModelExpressionStore& ModelExpressionStore(TVmDataModel* dm) {
    return dm->extension<TModelExpressionStore>();
}

TModelExpressionStore* FindModelExpressionStore(TVmGenericDataModel* dm) {
    TVmDataModel* cm = caseModel(dm);
    return cm && isExpressionModel(cm) ? &ModelExpressionStore(cm) : nullptr;
}

TCustomExpressionObjectList* GetCustomExpressionObjectList(TVmGenericDataModel* dm) {
    TVmDataModel* cm = caseModel(dm);
    if (!cm) cm = GetGlobalPowerSystem();
    return cm ? &ModelExpressionStore(cm).Numeric() : nullptr;
}

TCustomExpressionObjectStrList* GetCustomExpressionObjectStrList(TVmGenericDataModel* dm) {
    TVmDataModel* cm = caseModel(dm);
    if (!cm) cm = GetGlobalPowerSystem();
    return cm ? &ModelExpressionStore(cm).Strings() : nullptr;
}

void RecompileCaseModelExpressions() {
    if (TModelExpressionStore* st = FindModelExpressionStore(GetGlobalPowerSystem())) {
        st->Numeric().RecompileItems();
        st->Strings().RecompileItems();
    }
}

void setModelExpressionRenameListener(ModelExpressionRenameListener l) {
    renameListener() = std::move(l);
}

// ---------------------------------------------------------------------
// Field protocol

namespace {

using Expr = TCustomExpressionObject;

const Expr& asME(const TVmObject& o) {
    return static_cast<const Expr&>(o);
}
bool isStrClass(const ClassInfo& c) {
    return c.inheritsFrom(&TCustomExpressionObjectStr::Class());
}

const char* const kEvalTransTime[3] = {"NO", "YES", "dx/dt"};

// Chooser caption and column header from the caption tables of the asking
// class, offered at locations 0 .. maxLoc (the numeric fields not to the
// string expressions); the description stays the parent's.
void expressionCaptions(FieldDecl& d, uint16_t field, int32_t maxLoc, bool numericOnly) {
    d.avail = [field, maxLoc, numericOnly](const ClassInfo& self, int32_t loc, int32_t& m,
                                           TVmGenericDataModel*) {
        m = maxLoc;
        if (loc < 0 || loc > maxLoc || (numericOnly && isStrClass(self))) return std::string();
        return GetObjectFieldCaption(self, field, loc);
    };
    d.header = [field](const ClassInfo& self, int32_t loc, TVmGenericDataModel*) {
        return GetObjectHeaderCaption(self, field, loc);
    };
}

bool unchanged(Expr&, int32_t, const std::string&, std::string&) {
    return true;
}

// The rows of a model expression. Each states only what the expression
// answers itself; the rest of a field stays the custom expression's (or
// the root's). Every row answers its own location; the variable fields
// (location i: variable i + 1) have a row past the variables that answers
// the locations not offered.
void declareModelExpressionRows(ClassInfo& c) {
    using FT = TSGFieldTypeType;
    using Row = FieldRow<Expr>;
    FieldTable<Expr> t(c);
    t.globalRows(false);
    auto row = [](Row& r, int32_t maxLoc, bool numericOnly) -> Row& {
        expressionCaptions(r.inheritRest().irregular(), r.field, maxLoc, numericOnly);
        return r;
    };
    row(t.text(
            469, 0, "Name", [](const Expr& e, int32_t) { return e.GetName(); },
            [](Expr& e, int32_t, const std::string& x, std::string&) {
                e.PutName(x);
                return true;
            }),
        0, false)
        .type(FT::SGFieldTypeString)
        .level(kLevelExternal)
        .everyLocation()
        .blankElsewhere();
    row(t.text(
            908, 0, "Type",
            [](const Expr& e, int32_t) {
                return std::string(e.Style() == TCustomExpressionObjectStyle::ceosLookup
                                       ? "Lookup"
                                       : "Expression");
            },
            [](Expr& e, int32_t, const std::string& x, std::string&) {
                std::string u = textutil::upperTrim(x);
                if (!u.empty() && u[0] == 'E')
                    e.SetStyle(TCustomExpressionObjectStyle::ceosExpression);
                if (!u.empty() && u[0] == 'L') e.SetStyle(TCustomExpressionObjectStyle::ceosLookup);
                return true;
            }),
        0, true)
        .type(FT::SGFieldTypeString)
        .level(kLevelExternal)
        .everyLocation();
    // The result; a string expression's (registered as a string) has no value.
    FieldDecl& result = row(t.custom(436, 0, "Result", FieldRowKind::Real)
                                .format([](const Expr& x, const FieldTextArgs& a) {
                                    Expr& e = const_cast<Expr&>(x);
                                    std::string error;
                                    if (isStrClass(e.classInfo())) {
                                        bool valid = false;
                                        std::string v = e.EvaluateToString(valid, error);
                                        return valid ? v : std::string();
                                    }
                                    return e.EvaluateToText(a.digits, a.decimals, error);
                                })
                                .put(&unchanged),
                            0, false)
                            .type(FT::SGFieldTypeSingle)
                            .level(kLevelNever)
                            .everyLocation()
                            .irregular();
    result.value = [](const TVmObject& o, int32_t, TOutputType, bool& valid) {
        valid = false;
        if (isStrClass(o.classInfo())) return 0.0;
        std::string error;
        return const_cast<Expr&>(asME(o)).Evaluate(valid, false, error);
    };
    result.busLocDynamic = [](const ClassInfo&) { return false; };
    row(t.text(4170, 0, "Error",
               [](const Expr& x, int32_t) {
                   Expr& e = const_cast<Expr&>(x);
                   std::string err;
                   bool valid = false;
                   if (isStrClass(e.classInfo()))
                       e.EvaluateToString(valid, err);
                   else
                       e.Evaluate(valid, false, err);
                   return valid ? std::string() : err;
               }),
        0, false)
        .type(FT::SGFieldTypeString)
        .everyLocation();
    // The expression's text is the custom expression's; a lookup has none.
    t.custom(787, 0, "Expression", FieldRowKind::Text)
        .enabled([](const Expr& e, TOutputType, int32_t, std::string& why) -> TFieldEnabled {
            if (e.Style() == TCustomExpressionObjectStyle::ceosLookup) {
                why = "Style <> ceosExpression";
                return -1;
            }
            return 1;
        })
        .type(FT::SGFieldTypeString)
        .inheritRest()
        .everyLocation();
    row(t.text(
            1115, 0, "Memo", [](const Expr& e, int32_t) { return e.TheMemo; },
            [](Expr& e, int32_t, const std::string& x, std::string&) {
                e.TheMemo = x;
                return true;
            }),
        0, false)
        .type(FT::SGFieldTypeString)
        .level(kLevelRun)
        .everyLocation();
    row(t.text(4526, 0, "Overridden",
               [](const Expr& e, int32_t) {
                   double v = 0.0;
                   TModelExpressionStore* st = storeOf(e.getDataModel());
                   return std::string(st && st->GetValueFromModelResultOverride(&e, v) ? "YES"
                                                                                       : "NO ");
               }),
        0, true)
        .type(FT::SGFieldTypeString)
        .level(kLevelNever)
        .everyLocation();
    // Whether the expression (0) and each variable (i) are valid in
    // transient stability.
    auto tsValid = [&](int32_t loc, const char* name) -> Row& {
        return row(t.text(2257, loc, name,
                          [](const Expr& e, int32_t at) {
                              return RASToTxValidTypeText(at == 0 ? e.TSValid
                                                                  : e.VariableTSValid(at));
                          }),
                   kExpressionVariableCount, true)
            .type(FT::SGFieldTypeString)
            .level(kLevelNever);
    };
    tsValid(0, "TSValid");
    for (int i = 0; i <= kExpressionVariableCount; ++i) {
        const bool beyond = i == kExpressionVariableCount;
        std::string n = std::to_string(i + 1);
        auto name = [&](const char* prefix) -> std::string {
            return beyond ? std::string() : prefix + n;
        };
        std::vector<Row*> rows;
        rows.push_back(&row(t.text(
                                655, i, name("x").c_str(),
                                [](const Expr& e, int32_t at) {
                                    TVariableObject* v = e.VariableObject(at + 1);
                                    if (!v) return std::string();
                                    if (!v->vmobject())
                                        return GetVariableNameForClass(
                                            &TVmObject::Class(), v->sgFieldType(), v->BusLoc());
                                    return GetVariableNameForObject(v->vmobject(), v->sgFieldType(),
                                                                    v->BusLoc());
                                },
                                [](Expr& e, int32_t at, const std::string& x, std::string&) {
                                    e.PutFieldText(at + 1, x);
                                    return true;
                                }),
                            kExpressionVariableCount - 1, false)
                            .level(kLevelExternal));
        rows.push_back(&row(t.text(
                                499, i, name("Object").c_str(),
                                [](const Expr& e, int32_t at) {
                                    TVariableObject* v = e.VariableObject(at + 1);
                                    if (!v) return std::string();
                                    if (!v->vmobject()) return std::string("ERROR: in Object");
                                    return v->vmobject()->WhoAmIByKeyFieldStatus(
                                        objectSwitches().KeyIdentifierChoice);
                                },
                                [](Expr& e, int32_t at, const std::string& x, std::string&) {
                                    e.PutObjectText(at + 1, x);
                                    return true;
                                }),
                            kExpressionVariableCount - 1, false)
                            .level(kLevelExternal));
        // The flags of the variables are the custom expression's: only
        // their names are the model expression's.
        if (!beyond) {
            rows.push_back(
                &t.custom(4072, i, name("BlankZero").c_str(), FieldRowKind::Text).inheritRest());
            rows.push_back(
                &t.custom(3809, i, name("EvalInRef").c_str(), FieldRowKind::Text).inheritRest());
        }
        rows.push_back(&row(t.text(
                                4850, i, name("EvalTransTime").c_str(),
                                [](const Expr& e, int32_t at) {
                                    TVariableObject* v = e.VariableObject(at + 1);
                                    return v ? std::string(kEvalTransTime[static_cast<int>(
                                                   v->EvaluateEveryTimeStep())])
                                             : std::string();
                                },
                                [](Expr& e, int32_t at, const std::string& x, std::string&) {
                                    TVariableObject* v = e.VariableObject(at + 1);
                                    if (!v) return true;
                                    std::string y = textutil::trim(x);
                                    for (int k = 0; k < 3; ++k)
                                        if (textutil::sameText(y, kEvalTransTime[k]))
                                            v->setEvaluateEveryTimeStep(
                                                static_cast<TTSRASEvaluationType>(k));
                                    return true;
                                }),
                            kExpressionVariableCount - 1, true)
                            .level([](const Expr& e, int32_t at) {
                                TVariableObject* v = e.VariableObject(at + 1);
                                bool depends = false, status = false;
                                if (v && v->vmobject() &&
                                    v->vmobject()->IsValidTransientRASField(
                                        v->sgFieldType(), v->BusLoc(), depends, status) &&
                                    status)
                                    return kLevelExternal;
                                return kLevelRun;
                            })
                            .toggle(nullptr, [](Expr& e, int32_t at) {
                                TVariableObject* v = e.VariableObject(at + 1);
                                if (!v) return;
                                int k = (static_cast<int>(v->EvaluateEveryTimeStep()) + 1) % 3;
                                v->setEvaluateEveryTimeStep(static_cast<TTSRASEvaluationType>(k));
                            }));
        rows.push_back(&row(t.real(1810, i, name("Tfilt").c_str(),
                                   [](const Expr& e, int32_t at) -> std::optional<double> {
                                       TVariableObject* v = e.VariableObject(at + 1);
                                       if (!v) return std::nullopt;
                                       return v->Tfilt;
                                   })
                                .put([](Expr& e, int32_t at, const std::string& x, std::string&) {
                                    TVariableObject* v = e.VariableObject(at + 1);
                                    if (v) v->Tfilt = static_cast<float>(TextToReal(x, v->Tfilt));
                                    return true;
                                }),
                            kExpressionVariableCount - 1, true)
                            .type(FT::SGFieldTypeSingle)
                            .level(kLevelRun));
        if (!beyond) {
            for (Row* r : rows)
                if (r->field != 1810) r->type(FT::SGFieldTypeString);
            tsValid(i + 1, name("TSValid").c_str());
        } else {
            for (Row* r : rows)
                r->everyLocation();
            tsValid(i + 1, nullptr).everyLocation();
        }
    }
    t.install();
}

void declareModelExpressionFields(ClassInfo& c) {
    using FT = TSGFieldTypeType;
    // The class registers the names of its rows (the result as a string
    // for string expressions) and, of the root's names, those of the fields
    // it does not name itself.
    c.hooks().sgRegisterVariableNames = [](const ClassInfo& self, IVmVariableNameManager& m) {
        const std::vector<VarNameDecl>& own = TCustomExpressionObject::Class().ownVariableNames();
        auto named = [&own](int32_t field) {
            return std::any_of(own.begin(), own.end(), [field](const VarNameDecl& d) {
                return d.address.TheField == field;
            });
        };
        for (const VarNameDecl& d : TVmObject::Class().ownVariableNames())
            if (!named(d.address.TheField))
                m.AddVariableNameTypeUnits(&self, d.name, d.type, d.units, d.address);
        for (const VarNameDecl& d : own) {
            FT type = d.type;
            if (d.address.TheField == 436 && isStrClass(self)) type = FT::SGFieldTypeString;
            m.AddVariableNameTypeUnits(&self, d.name, type, d.units, d.address);
        }
    };
    c.hooks().objectName = [](const ClassInfo& self) {
        return std::string(isStrClass(self) ? "ModelStringExpression" : "ModelExpression");
    };
    c.hooks().objectNamePretty = [](const ClassInfo& self) {
        return std::string(isStrClass(self) ? "Model String Expression" : "Model Expression");
    };
    c.hooks().mightReferToAModelExpression = [](const ClassInfo&) { return true; };
    c.hooks().hasObjectDialog = [](const ClassInfo&) { return true; };
    c.hooks().getKeyFields = [](const ClassInfo&) {
        KeyFieldSet k;
        k.add(469, 0);
        return k;
    };
    c.hooks().requiredFieldsThatAreNotKeys = [](const ClassInfo& self) {
        return isStrClass(self) ? std::vector<TSGFieldTypeRec>{}
                                : std::vector<TSGFieldTypeRec>{{908, 0}};
    };
    c.hooks().priorityFields = [](const ClassInfo&, TSGFieldList& l, TAuxDataKeyTypes) {
        for (int i = 0; i < kExpressionVariableCount; ++i) {
            l.addfield(499, i);
            l.addfield(655, i);
            l.addfield(3809, i);
            l.addfield(4850, i);
        }
    };
    c.hooks().subObjectClasses = [](const ClassInfo& self) {
        return isStrClass(self) ? std::vector<const ClassInfo*>{}
                                : std::vector<const ClassInfo*>{&TLookupTable::Class()};
    };
    c.hooks().subObjectClassKind = [](const ClassInfo&, const ClassInfo*) {
        return TSubObjectClassKind::socRequired;
    };

    declareModelExpressionRows(c);
}

}  // namespace

namespace {

// A case model's view of one of its two model expression lists. The lists
// live in the model's expression store; the view never creates the store
// (a model without one has no expressions), so it stays safe while the
// model is being torn down.
class ModelExpressionListView : public IModelExpressionObjectList {
  public:
    ModelExpressionListView(TVmDataModel& model, bool textList)
        : model_(model), textList_(textList) {}

    TVmObject* FindExpression(const std::string& name) const override {
        const TCustomExpressionObjectList* l = list();
        return l ? l->FindExpression(name) : nullptr;
    }
    double evaluate(TVmObject* expression) override {
        auto* e = dynamic_cast<TCustomExpressionObject*>(expression);
        if (!e) return 0.0;
        bool valid = false;
        std::string error;
        double v = e->Evaluate(valid, false, error);
        return valid ? v : 0.0;
    }
    void RemoveObjectReferences(const TVmObject* obj) override {
        if (TCustomExpressionObjectList* l = list()) l->RemoveObjectReferences(obj);
    }
    bool FoundObjectReference(const TVmObject* obj) const override {
        const TCustomExpressionObjectList* l = list();
        return l && l->FoundObjectReference(obj);
    }

  private:
    TCustomExpressionObjectList* list() const {
        TModelExpressionStore* st = FindModelExpressionStore(&model_);
        if (!st) return nullptr;
        return textList_ ? static_cast<TCustomExpressionObjectList*>(&st->Strings())
                         : &st->Numeric();
    }
    TVmDataModel& model_;
    bool textList_;
};

}  // namespace

void installModelExpressionListFactory() {
    modelExpressionListFactory() = [](TVmDataModel& model, bool textList) {
        return std::unique_ptr<IModelExpressionObjectList>(
            std::make_unique<ModelExpressionListView>(model, textList));
    };
}

void registerModelExpressionClasses(Registry& r) {
    installModelExpressionListFactory();
    r.addClass(TCustomExpressionObject::Class());
    r.addClass(TCustomExpressionObjectStr::Class());
    ClassInfo& c = TCustomExpressionObject::Class();
    if (c.sealed()) return;
    declareModelExpressionFields(c);
    registerModelExpressionSlots();
    c.seal();
    TCustomExpressionObjectStr::Class().seal();
}

}  // namespace kx

namespace kx {

namespace {

// May an object of the record's class be created now ("prompt" counts as
// "always").
bool mayCreate(TVmGenericDataModel& model, KeyLookup& a) {
    TCreateIfNotFoundOption saved = a.createIfNotFound;
    if (a.createIfNotFound == TCreateIfNotFoundOption::cinfPromptUser)
        a.createIfNotFound = TCreateIfNotFoundOption::cinfAlways;
    bool ok = model.MakeANewOne(a);
    a.createIfNotFound = saved;
    return ok;
}

std::vector<TVmObject*> meeting(const std::vector<TVmObject*>& all, TAuxDataFilterMethod how,
                                const TVmObject* filter) {
    std::vector<TVmObject*> v;
    for (TVmObject* o : all)
        if (TVmGenericDataModel::MeetsAuxFilter(o, how, filter)) v.push_back(o);
    return v;
}

ModelWideClass modelExpressionSlot(bool strings) {
    ModelWideClass m;
    m.handlers.cls =
        strings ? &TCustomExpressionObjectStr::Class() : &TCustomExpressionObject::Class();
    auto listOf = [strings](TVmGenericDataModel& model) -> TCustomExpressionObjectList& {
        TModelExpressionStore& st = ModelExpressionStore(static_cast<TVmDataModel*>(&model));
        return strings ? static_cast<TCustomExpressionObjectList&>(st.Strings()) : st.Numeric();
    };
    m.handlers.findObjectFromKeyFields = [listOf](TVmGenericDataModel& model,
                                                  KeyLookup& a) -> TVmObject* {
        std::string name = textutil::trim(a.keyText(0));
        if (name.empty()) return nullptr;
        TCustomExpressionObjectList& l = listOf(model);
        if (TCustomExpressionObject* e = l.FindExpression(name)) return e;
        if (!mayCreate(model, a)) return nullptr;
        bool created = false;
        TCustomExpressionObject* e = l.FindExpression(name, true, created);
        a.newOneCreated = created;
        return e;
    };
    m.handlers.getListOf = [listOf](TVmGenericDataModel& model, const ClassInfo*,
                                    TAuxDataFilterMethod how, const TVmObject* filter) {
        TCustomExpressionObjectList& l = listOf(model);
        std::vector<TVmObject*> all;
        for (int i = 0; i < l.Count(); ++i)
            all.push_back(l.Item(i));
        return meeting(all, how, filter);
    };
    m.handlers.deleteObject = [listOf](TVmGenericDataModel& model, TVmObject* obj) {
        TCustomExpressionObjectList& l = listOf(model);
        int i = l.IndexOf(static_cast<TCustomExpression*>(obj));
        if (i < 0) return false;
        l.Delete(i);
        return true;
    };
    // A load may name expressions that the same load defines later: while
    // it runs, references to objects not found yet stay unlinked (with the
    // text that named them) and recompiling waits; its end binds them.
    m.handlers.onStartChanges = [](TVmGenericDataModel& model, const ClassInfo*, TChangeType) {
        static_cast<TVmDataModel&>(model).AllowUnlinkedCustomExpressionObjectVariables = true;
        RecompileSuspended() = true;
    };
    m.handlers.finishOffChanges = [listOf](TVmGenericDataModel& model, const ClassInfo*) {
        listOf(model).TryRelinkingVariablesUsingSaveUnlinkedStringForRecheckDuringReadInfo();
        static_cast<TVmDataModel&>(model).AllowUnlinkedCustomExpressionObjectVariables = false;
        RecompileSuspended() = false;
        RecompileAllCustomExpressions();
    };
    // Writing numeric expressions evaluates each of them once.
    if (!strings) {
        m.handlers.onStartChangesWrite = [](TVmGenericDataModel& model, const ClassInfo*) {
            static_cast<TVmDataModel&>(model).CreateExpressionObjectEvalDict();
        };
        m.handlers.finishOffChangesWrite = [](TVmGenericDataModel& model, const ClassInfo*) {
            static_cast<TVmDataModel&>(model).DestroyExpressionObjectEvalDict();
        };
    }
    m.cleanUpReferences = [](TVmDataModel& model, TVmObject* obj) {
        if (TModelExpressionStore* st = FindModelExpressionStore(&model)) {
            st->Numeric().RemoveObjectReferences(obj);
            st->Strings().RemoveObjectReferences(obj);
        }
    };
    return m;
}

}  // namespace

void registerModelExpressionSlots() {
    registerModelWideClass(ModelWideSlot::TCustomExpressionObject, modelExpressionSlot(false));
    registerModelWideClass(ModelWideSlot::TCustomExpressionObjectStr, modelExpressionSlot(true));
}

}  // namespace kx
