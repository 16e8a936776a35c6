#include "objects/expr/CustomExpression.hpp"

#include <algorithm>
#include <set>

#include "core/captions/Captions.hpp"
#include "core/captions/MessageLog.hpp"
#include "core/text/NumberFormat.hpp"
#include "core/io/Stream.hpp"
#include "core/io/StreamEncoding.hpp"
#include "core/text/StringClass.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/model/CaseDataModel.hpp"
#include "objects/base/DataModel.hpp"
#include "objects/base/ExternalLists.hpp"
#include "objects/base/FieldCaptions.hpp"
#include "objects/base/FieldTable.hpp"
#include "objects/expr/ModelExpression.hpp"
#include "objects/base/ObjectSwitches.hpp"
#include "objects/base/Registry.hpp"
#include "objects/base/VariableNameManager.hpp"
#include "objects/base/VariableNames.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TCustomExpression, TVmObject)
KX_VM_CLASS_DEFINE(TCustomExpressionStr, TCustomExpression)

namespace {

const char* const kVarNames[kExpressionVariableCount] = {"x1", "x2", "x3", "x4",
                                                         "x5", "x6", "x7", "x8"};
const char* const kModelFieldTag = "<ModelField>";

bool startsWithModelFieldTag(const std::string& text) {
    return textutil::startsWithNoCase(textutil::trim(text), kModelFieldTag);
}

bool isNumericKind(TSGFieldTypeType k) {
    return k == TSGFieldTypeType::SGFieldTypeSingle || k == TSGFieldTypeType::SGFieldTypeInteger ||
           k == TSGFieldTypeType::sgFieldTypeVector;
}

TVmDataModel* caseModel(TVmGenericDataModel* dm) {
    return dynamic_cast<TVmDataModel*>(dm);
}

// The reference value of a field when the model reads the reference state.
bool referenceValue(TVmGenericDataModel* dm, const TVmObject* obj, const TVariable& v, double& d,
                    std::string& s) {
    if (!v.EvaluateInRef || !obj) return false;
    TVmDataModel* cm = caseModel(dm);
    if (!cm || !cm->GLOBAL_AllowSpecialHandlingOfModelExpressionsConditionsAndFilters) return false;
    TModelExpressionStore* st = FindModelExpressionStore(cm);
    TVariableObjectKeyValueDictionary* dict = st ? st->CTGReferenceValueDictionary() : nullptr;
    return dict && dict->FindValue(obj, v.sgFieldType(), v.BusLoc(), d, s);
}

std::set<TVmGenericDataModel*>& expressionModels() {
    static std::set<TVmGenericDataModel*> s;
    return s;
}

std::unique_ptr<TCustomExpressionList>& globalNumeric() {
    static std::unique_ptr<TCustomExpressionList> l;
    return l;
}
std::unique_ptr<TCustomExpressionStrList>& globalString() {
    static std::unique_ptr<TCustomExpressionStrList> l;
    return l;
}

}  // namespace

bool yesNoText(const std::string& text) {
    std::string t = textutil::trim(text);
    return !t.empty() && (t[0] == 'Y' || t[0] == 'y');
}

// ---------------------------------------------------------------------
// Construction and bindings

TCustomExpression::TCustomExpression(const ClassInfo* vmObjectClass, std::string expression,
                                     TVariableList variables, TVmGenericDataModel* model)
    : VmObjectClass(vmObjectClass),
      Expression(std::move(expression)),
      dm(model),
      Variables(std::move(variables)) {
    for (int i = 0; i < kExpressionVariableCount; ++i) {
        valuesDbl_[static_cast<std::size_t>(i)] = std::make_shared<double>(0.0);
        valuesStr_[static_cast<std::size_t>(i)] = std::make_shared<std::string>();
    }
    for (auto& v : Variables)
        if (auto* vo = dynamic_cast<TVariableObject*>(v.get()); vo && vo->vmobject())
            vo->vmobject()->ReferenceSubscribe(this);
}

TCustomExpression::~TCustomExpression() {
    for (int i = 1; i <= kExpressionVariableCount; ++i)
        DestroyVariable(i);
}

TVariable* TCustomExpression::Variable(int i) const {
    if (i < 1 || i > kExpressionVariableCount) return nullptr;
    return Variables[static_cast<std::size_t>(i - 1)].get();
}

void TCustomExpression::subscribeTo(TVmObject* obj) {
    if (obj) obj->ReferenceSubscribe(this);
}

void TCustomExpression::unsubscribeFrom(TVmObject* obj) {
    if (!obj || RefersToObject(obj)) return;
    obj->ReferenceUnsubscribe(this);
}

void TCustomExpression::SetVariable(int i, std::unique_ptr<TVariable> v) {
    if (i < 1 || i > kExpressionVariableCount) return;
    auto& slot = Variables[static_cast<std::size_t>(i - 1)];
    TVmObject* old = nullptr;
    if (auto* vo = dynamic_cast<TVariableObject*>(slot.get())) old = vo->vmobject();
    slot = std::move(v);
    if (auto* vo = dynamic_cast<TVariableObject*>(slot.get())) subscribeTo(vo->vmobject());
    unsubscribeFrom(old);
}

void TCustomExpression::DestroyVariable(int i) {
    SetVariable(i, nullptr);
}

bool TCustomExpression::RefersToObject(const TVmObject* obj) const {
    for (const auto& v : Variables)
        if (auto* vo = dynamic_cast<const TVariableObject*>(v.get()); vo && vo->vmobject() == obj)
            return true;
    return false;
}

void TCustomExpression::RemoveObjectReferences(const TVmObject* obj) {
    if (!obj) return;
    for (auto& v : Variables)
        if (auto* vo = dynamic_cast<TVariableObject*>(v.get()); vo && vo->vmobject() == obj)
            v.reset();
}

void TCustomExpression::ObjectNotify(TReferenceObject* controller, TNotificationType n) {
    TVmObject::ObjectNotify(controller, n);
    // The controller is going away: only its address is compared.
    if (n != ntFree) return;
    for (auto& v : Variables)
        if (auto* vo = dynamic_cast<TVariableObject*>(v.get());
            vo && vo->vmobject() && static_cast<TReferenceObject*>(vo->vmobject()) == controller)
            v.reset();
}

void TCustomExpression::RelinkAllModelFields(TVmGenericDataModel* model) {
    for (auto& v : Variables) {
        auto* vo = dynamic_cast<TVariableObject*>(v.get());
        if (!vo || vo->vmobject() || textutil::trim(vo->ExpressionName).empty()) continue;
        uint16_t field = 0;
        int32_t loc = 0;
        TVmObject* obj = FindModelFieldObjectFromString(model, vo->ExpressionName, field, loc);
        if (!obj) continue;
        vo->setVmobject(obj);
        subscribeTo(obj);
        vo->ExpressionName.clear();
        vo->setSgFieldType(field);
        vo->setBusLoc(loc);
    }
}

int TCustomExpression::NumUsedVariables() const {
    return static_cast<int>(std::count_if(Variables.begin(), Variables.end(),
                                          [](const auto& v) { return v != nullptr; }));
}

const ClassInfo* TCustomExpression::GetVariableObjectVmObjectClass(const TVariableObject& v) const {
    if (!dm) return nullptr;
    if (v.vmobject()) return &v.vmobject()->classInfo();
    std::string t = textutil::trim(v.ExpressionName);
    if (!startsWithModelFieldTag(t)) return &TCustomExpressionObject::Class();
    std::string rest = t.substr(12);
    std::size_t blank = rest.find(' ');
    if (blank == std::string::npos) return nullptr;
    return dm->findVmObjectClass(rest.substr(0, blank));
}

std::string TCustomExpression::GetStringForVariable(int i) const {
    TVariable* v = Variable(i);
    if (!v) return {};
    auto* vo = dynamic_cast<TVariableObject*>(v);
    if (!vo) return GetVariableNameForClass(VmObjectClass, v->sgFieldType(), v->BusLoc());
    if (!vo->vmobject()) return vo->ExpressionName;
    TVmObject* obj = vo->vmobject();
    if (obj->classInfo().inheritsFrom(&TCustomExpressionObject::Class()) &&
        !obj->classInfo().inheritsFrom(&TCustomExpressionObjectStr::Class()) &&
        v->sgFieldType() == 436 && v->BusLoc() == 0)
        return static_cast<TCustomExpressionObject*>(obj)->GetName();
    return std::string(kModelFieldTag) +
           obj->WhoAmIByKeyFieldStatus(objectSwitches().KeyIdentifierChoice) + " " +
           GetVariableNameForObject(obj, v->sgFieldType(), v->BusLoc());
}

TVmObject* TCustomExpression::FindModelFieldObjectFromString(TVmGenericDataModel* model,
                                                             const std::string& text,
                                                             uint16_t& field, int32_t& loc) {
    field = 0;
    loc = 0;
    if (!model) return nullptr;
    std::string t = textutil::trim(text);
    if (!startsWithModelFieldTag(t)) {
        field = 436;
        TModelExpressionStore* st = FindModelExpressionStore(model);
        return st ? st->Numeric().FindExpression(t) : nullptr;
    }
    int32_t width = 0, decimals = 0;
    return model->FindObjectFromSimpleStringAndField(textutil::trim(t.substr(12)), field, loc, width,
                                                     decimals);
}

void TCustomExpression::PutVariableText(int i, const std::string& text) {
    if (i < 1 || i > kExpressionVariableCount) return;
    std::string t = textutil::trim(text);
    if (t.empty()) {
        DestroyVariable(i);
        return;
    }
    DestroyVariable(i);
    uint16_t field = 0;
    int32_t loc = 0;
    if (VmObjectClass && FindFieldForClassByVariableName(VmObjectClass, t, field, loc)) {
        SetVariable(i, std::make_unique<TVariable>(field, loc, false, false));
        return;
    }
    TVmObject* obj = FindModelFieldObjectFromString(dm, t, field, loc);
    auto v =
        std::make_unique<TVariableObject>(obj, obj ? std::string() : t, field, loc, false, false);
    SetVariable(i, std::move(v));
}

// ---------------------------------------------------------------------
// Compilation

std::string TCustomExpression::DefineVariablesAndCompile() {
    std::string error;
    bool classMissing = false;
    ExpressionPtr.reset();
    for (int i = 1; i <= kExpressionVariableCount; ++i) {
        TVariable* v = Variable(i);
        if (!v) continue;
        const ClassInfo* owner = VmObjectClass;
        if (auto* vo = dynamic_cast<TVariableObject*>(v))
            owner = GetVariableObjectVmObjectClass(*vo);
        if (!owner) {
            error = "Error defining variable x" + std::to_string(i) + " in " + WhoAmISimpleString();
            AddToMessageLog(error, false);
            classMissing = true;
            continue;
        }
        try {
            TSGFieldTypeType kind = TSGFieldTypeType::sgFieldTypeUseDefault;
            std::string units;
            GetVmVariableNameManager().TryGetVariableTypeUnits(
                owner, TSGFieldTypeRec{v->sgFieldType(), v->BusLoc()}, kind, units);
            v->FieldTypeType = kind;
            std::size_t k = static_cast<std::size_t>(i - 1);
            if (isNumericKind(kind))
                DefineFloatVariable(kVarNames[k], valuesDbl_[k]);
            else if (kind == TSGFieldTypeType::SGFieldTypeString ||
                     kind == TSGFieldTypeType::SGFieldTypeSingleComplexMag)
                DefineStringVariable(kVarNames[k], valuesStr_[k]);
        } catch (const std::exception& e) {
            error = e.what();
            AddToMessageLog(
                GetLOGCaption("Expression", "VmS_Log_ErrorDefiningVariablesInExpression") +
                    WhoAmISimpleString() + "\": " + e.what(),
                false);
        }
    }
    if (!classMissing && !textutil::trim(Expression).empty()) {
        try {
            ExpressionPtr = CompileExpression(Expression);
        } catch (const std::exception& e) {
            error = e.what();
            ExpressionPtr.reset();
            AddToMessageLog(GetLOGCaption("Expression", "VmS_Log_ErrorParsingExpression") +
                                WhoAmISimpleString() + "\": " + e.what(),
                            false);
        }
    }
    for (const char* name : kVarNames)
        UndefineVariable(name);
    return error;
}

// ---------------------------------------------------------------------
// Evaluation

void TCustomExpression::clearValues() {
    for (int i = 1; i <= kExpressionVariableCount; ++i)
        setValue(i, 0.0, std::string());
}

bool TCustomExpression::GetModelFieldValue(TVariableObject& v, double& d, std::string& s) {
    d = 0.0;
    s.clear();
    if (!v.vmobject()) {
        uint16_t field = 0;
        int32_t loc = 0;
        TVmObject* obj = FindModelFieldObjectFromString(dm, v.ExpressionName, field, loc);
        v.setSgFieldType(field);
        v.setBusLoc(loc);
        if (!obj) return false;
        v.setVmobject(obj);
        subscribeTo(obj);
        v.ExpressionName.clear();
    }
    TVmObject* obj = v.vmobject();
    TSGFieldTypeType kind = variableType(&obj->classInfo(), v.sgFieldType(), v.BusLoc());
    if (!referenceValue(dm, obj, v, d, s))
        s = textutil::trim(obj->SGGetField(v.sgFieldType(), v.BusLoc(), 32, 16));
    if (kind == TSGFieldTypeType::SGFieldTypeString ||
        kind == TSGFieldTypeType::SGFieldTypeSingleComplexMag) {
        d = 0.0;
        return true;
    }
    if (!StringClass::isNumericDUS(s, d)) {
        d = 0.0;
        return v.BlankIsZero;
    }
    return true;
}

bool TCustomExpression::LoadVariableValues(const TVmObject* obj) {
    clearValues();
    Evaluating = true;
    bool all = true;
    std::array<double, kExpressionVariableCount> d{};
    std::array<std::string, kExpressionVariableCount> s;
    for (int i = 1; i <= kExpressionVariableCount; ++i) {
        TVariable* v = Variable(i);
        if (!v) continue;
        std::size_t k = static_cast<std::size_t>(i - 1);
        if (auto* vo = dynamic_cast<TVariableObject*>(v)) {
            if (!GetModelFieldValue(*vo, d[k], s[k])) all = false;
            continue;
        }
        TSGFieldTypeType kind = variableType(&obj->classInfo(), v->sgFieldType(), v->BusLoc());
        if (kind == TSGFieldTypeType::SGFieldTypeString ||
            kind == TSGFieldTypeType::SGFieldTypeSingleComplexMag) {
            s[k] = obj->SGGetField(v->sgFieldType(), v->BusLoc(), 10, 16);
            continue;
        }
        double rv = 0.0;
        std::string rs;
        if (referenceValue(dm, obj, *v, rv, rs)) {
            if (!v->BlankIsZero && !StringClass::isNumericDUS(textutil::trim(rs), rv)) all = false;
            d[k] = rv;
            s[k] = rs;
            continue;
        }
        bool valid = false;
        TOutputType ot = dm ? dm->OutputType() : TOutputType::otPresent;
        double val = obj->SGGetValue(v->sgFieldType(), v->BusLoc(), ot, valid);
        if (!valid) {
            val = 0.0;
            if (!v->BlankIsZero) all = false;
        }
        d[k] = val;
    }
    Evaluating = false;
    for (int i = 1; i <= kExpressionVariableCount; ++i)
        setValue(i, d[static_cast<std::size_t>(i - 1)], s[static_cast<std::size_t>(i - 1)]);
    return all;
}

namespace {

// The value as a real; false for Null or a text that is no number.
bool variantToReal(const ExpressionValue& v, double& d) {
    if (const auto* i = std::get_if<int32_t>(&v)) {
        d = *i;
        return true;
    }
    if (const auto* x = std::get_if<double>(&v)) {
        d = *x;
        return true;
    }
    if (const auto* s = std::get_if<std::string>(&v))
        return StringClass::isNumericDUS(textutil::trim(*s), d);
    return false;
}

std::string variantToText(const ExpressionValue& v) {
    if (const auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
    if (const auto* x = std::get_if<double>(&v)) return FormatRealDefault(*x);
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    return {};
}

}  // namespace

double TCustomExpression::EvaluateFor(const TVmObject& obj, bool& valid) {
    if (Evaluating) {
        CircularReferenceFound = true;
        valid = false;
        return 0.0;
    }
    CircularReferenceFound = false;
    LastEvaluationError.clear();
    if (&obj.classInfo() != VmObjectClass) {
        valid = false;
        return 0.0;
    }
    valid = LoadVariableValues(&obj);
    if (!valid || !ExpressionPtr) {
        valid = false;
        return 0.0;
    }
    ExpressionValue r = ExpressionPtr->Evaluate();
    double d = 0.0;
    if (ExpressionPtr->GetEvaluationError()) {
        LastEvaluationError = ExpressionPtr->GetEvaluationErrorMessage();
        valid = false;
        return 0.0;
    }
    if (!variantToReal(r, d)) {
        valid = false;
        return 0.0;
    }
    return d;
}

std::string TCustomExpression::EvaluateStringFor(const TVmObject& obj, bool& valid) {
    if (Evaluating) {
        CircularReferenceFound = true;
        valid = false;
        return {};
    }
    CircularReferenceFound = false;
    if (&obj.classInfo() != VmObjectClass) {
        valid = false;
        return {};
    }
    bool loaded = LoadVariableValues(&obj);
    if (!loaded || !ExpressionPtr) {
        valid = true;
        if (!ExpressionPtr) return "Unable to parse expression: " + DefineVariablesAndCompile();
        return "Unable to evaluate fields";
    }
    valid = true;
    ExpressionValue r = ExpressionPtr->Evaluate();
    if (ExpressionPtr->GetEvaluationError()) {
        valid = false;
        return ExpressionPtr->GetEvaluationErrorMessage();
    }
    return variantToText(r);
}

bool TCustomExpression::HasCircularReference(bool check) const {
    if (check) const_cast<TCustomExpression*>(this)->CheckForCircularReferences();
    return CircularReferenceFound;
}

void TCustomExpression::GetVariableValues(int i, double& d, std::string& s) const {
    if (i < 1 || i > kExpressionVariableCount) {
        d = 0.0;
        s.clear();
        return;
    }
    d = valueDbl(i);
    s = *valuesStr_[static_cast<std::size_t>(i - 1)];
}

void TCustomExpression::GetDependencies(std::vector<TVmObject*>& list,
                                        TVmGenericDataModel* model) const {
    TVmObject::GetDependencies(list, model);
    for (const auto& v : Variables) {
        if (!v) continue;
        if (auto* vo = dynamic_cast<const TVariableObject*>(v.get())) {
            if (!vo->vmobject()) continue;
            list.push_back(vo->vmobject());
            if (TVmObject* s =
                    FindObjectForSpecialField(v->sgFieldType(), v->BusLoc(), vo->vmobject()))
                list.push_back(s);
        }
    }
}

// ---------------------------------------------------------------------
// Lists

TCustomExpressionBaseList::~TCustomExpressionBaseList() {
    RecompileSuspension hold;
    items_.clear();
}

int TCustomExpressionBaseList::IndexOf(const TCustomExpression* e) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == e) return static_cast<int>(i);
    return -1;
}

TCustomExpression* TCustomExpressionBaseList::AddIt(VmPtr<TCustomExpression> e) {
    TCustomExpression* p = e.get();
    items_.push_back(std::move(e));
    RecompileAllCustomExpressions();
    return p;
}

void TCustomExpressionBaseList::Delete(int index) {
    if (index < 0 || index >= Count())
        throw Exception("List index out of bounds (" + std::to_string(index) + ")");
    VmPtr<TCustomExpression> gone = std::move(items_[static_cast<std::size_t>(index)]);
    items_.erase(items_.begin() + index);
    gone.reset();
    RecompileAllCustomExpressions();
}

int TCustomExpressionBaseList::RemoveIt(TCustomExpression* e) {
    int i = IndexOf(e);
    Delete(i);
    return i;
}

void TCustomExpressionBaseList::ClearAll() {
    while (!items_.empty())
        Delete(Count() - 1);
}

int TCustomExpressionBaseList::NumUsedVariables() const {
    int n = 0;
    for (const auto& e : items_)
        n += e->NumUsedVariables();
    return n;
}

void TCustomExpressionBaseList::RemoveObjectReferences(const TVmObject* obj) {
    for (auto& e : items_)
        e->RemoveObjectReferences(obj);
}

bool TCustomExpressionBaseList::FoundObjectReference(const TVmObject* obj) const {
    return std::any_of(items_.begin(), items_.end(),
                       [obj](const auto& e) { return e->RefersToObject(obj); });
}

void TCustomExpressionBaseList::RelinkAllModelFields(TVmGenericDataModel* model) {
    for (auto& e : items_)
        e->RelinkAllModelFields(model);
}

void TCustomExpressionBaseList::RecompileItems() {
    for (auto& e : items_)
        e->DefineVariablesAndCompile();
}

TCustomExpression* TCustomExpressionList::GetKthInstanceOfObjectType(const ClassInfo* cls,
                                                                     int k) const {
    if (k < 1) return nullptr;
    for (const auto& e : items_)
        if (e->VmObjectClass == cls && --k == 0) return e.get();
    return nullptr;
}

int TCustomExpressionList::CountOfType(const ClassInfo* cls) const {
    return static_cast<int>(std::count_if(
        items_.begin(), items_.end(), [cls](const auto& e) { return e->VmObjectClass == cls; }));
}

std::string TCustomExpressionList::GetObjectTypeFor(int i) const {
    const ClassInfo* c = Item(i)->VmObjectClass;
    return c ? c->objectName() : std::string();
}

double TCustomExpressionList::Evaluate(const TVmObject& obj, int32_t busLoc, bool& valid) const {
    TCustomExpression* e = GetKthInstanceOfObjectType(&obj.classInfo(), busLoc + 1);
    if (!e) {
        valid = false;
        return 0.0;
    }
    return e->EvaluateFor(obj, valid);
}

std::string TCustomExpressionList::EvaluateStrExp(const TVmObject& obj, int32_t busLoc,
                                                  bool& valid) const {
    TCustomExpression* e = GetKthInstanceOfObjectType(&obj.classInfo(), busLoc + 1);
    if (!e) {
        valid = false;
        return {};
    }
    return e->EvaluateStringFor(obj, valid);
}

std::string TCustomExpressionList::EvaluateString(const TVmObject& obj, int32_t busLoc,
                                                  int32_t digits, int32_t rod) const {
    TCustomExpression* e = GetKthInstanceOfObjectType(&obj.classInfo(), busLoc + 1);
    if (!e || !e->Compiled()) return {};
    if (ListStoresStringExpressions()) {
        bool valid = false;
        return e->EvaluateStringFor(obj, valid);
    }
    bool valid = false;
    double d = e->EvaluateFor(obj, valid);
    if (valid) return FormatReal(d, digits, rod);
    if (e->GetCircularReferenceFound()) return "Circular Reference";
    return e->LastEvaluationError;
}

std::string TCustomExpressionList::ExpressionGetFieldAvail(const ClassInfo& cls, int32_t busLoc,
                                                           int32_t& maxBusLoc) const {
    uint16_t f = fieldNumber();
    int n = CountOfType(&cls);
    maxBusLoc = n < 2 ? 1 : n - 1;
    TCustomExpression* e = GetKthInstanceOfObjectType(&cls, busLoc + 1);
    if (e && !textutil::trim(e->MyExpName).empty())
        return GetObjectFieldCaption(TVmObject::Class(), f, 1) + " - " + e->MyExpName;
    return GetObjectFieldCaption(TVmObject::Class(), f, 0) + " " + std::to_string(busLoc + 1) +
           " (" + cls.objectName() + ")";
}

std::string TCustomExpressionList::ExpressionGetColHeader(const ClassInfo& cls,
                                                          int32_t busLoc) const {
    TCustomExpression* e = GetKthInstanceOfObjectType(&cls, busLoc + 1);
    if (e && !textutil::trim(e->MyExpName).empty()) return e->MyExpName;
    return GetObjectHeaderCaption(TVmObject::Class(), fieldNumber(), 0) + " " +
           std::to_string(busLoc + 1);
}

int32_t TCustomExpressionList::ExpressionGetBusLocFromName(const ClassInfo& cls,
                                                           const std::string& name) const {
    std::string want = textutil::trim(name);
    if (want.empty()) return -1;
    int32_t k = 0;
    for (const auto& e : items_) {
        if (e->VmObjectClass != &cls) continue;
        std::string n = textutil::trim(e->MyExpName);
        if (!n.empty() && textutil::sameText(n, want)) return k;
        ++k;
    }
    return -1;
}

std::string TCustomExpressionList::ExpressionGetNameFromBusLoc(const ClassInfo& cls,
                                                               int32_t busLoc) const {
    TCustomExpression* e = GetKthInstanceOfObjectType(&cls, busLoc + 1);
    return e ? textutil::trim(e->MyExpName) : std::string();
}

TCustomExpression* TCustomExpressionList::FindExpression(TVmGenericDataModel* model,
                                                         const std::string& desc,
                                                         bool createIfNotFound, bool& newOneCreated,
                                                         std::string& errMsg) {
    std::size_t colon = desc.find(':');
    std::string className = desc.substr(0, colon);
    int32_t k = 0;
    if (colon != std::string::npos &&
        !textutil::tryParseInt(textutil::trim(desc.substr(colon + 1)), k))
        k = 0;
    const ClassInfo* cls = model ? model->findVmObjectClass(textutil::trim(className)) : nullptr;
    if (createIfNotFound && cls) {
        int32_t maxAllowed = cls->hook(&ClassHooks::maximumAllowedExpressions)(*cls);
        if (maxAllowed != -1 && maxAllowed < k) {
            errMsg = ListStoresStringExpressions()
                         ? "Cannot create new string expression because maximum allowed "
                           "expressions exceeded"
                         : "Cannot create new expression because maximum allowed expressions "
                           "exceeded";
            return nullptr;
        }
        RecompileSuspension hold;
        while (CountOfType(cls) < k) {
            VmPtr<TCustomExpression> e =
                ListStoresStringExpressions()
                    ? VmPtr<TCustomExpression>(new TCustomExpressionStr(cls, "", {}, model))
                    : makeVm<TCustomExpression>(cls, std::string(), TVariableList{}, model);
            items_.push_back(std::move(e));
            newOneCreated = true;
        }
        hold.release();
        if (newOneCreated) RecompileAllCustomExpressions();
    }
    return GetKthInstanceOfObjectType(cls, k);
}

void TCustomExpressionList::WriteInfo(TStream& s, int32_t version) const {
    if (version <= 30) return;
    bool utf8 = version > 264;
    s.WriteValue<int32_t>(Count());
    for (const auto& e : items_) {
        StreamWriteString(e->Expression, s, utf8);
        StreamWriteString(e->VmObjectClass ? e->VmObjectClass->objectName() : std::string(), s,
                          utf8);
        if (version > 51) StreamWriteString(e->MyExpName, s, utf8);
        for (int i = 1; i <= kExpressionVariableCount; ++i) {
            TVariable* v = e->Variable(i);
            if (!v) continue;
            s.WriteValue<int32_t>(i);
            s.WriteValue<int16_t>(static_cast<int16_t>(v->sgFieldType()));
            s.WriteValue<int32_t>(v->BusLoc());
            if (version > 179) {
                bool model = dynamic_cast<TVariableObject*>(v) != nullptr;
                uint8_t flags =
                    (model ? 1 : 0) | (v->BlankIsZero ? 2 : 0) | (v->EvaluateInRef ? 4 : 0);
                s.WriteValue<uint8_t>(flags);
                if (model) {
                    std::string t = e->GetStringForVariable(i);
                    s.WriteValue<int32_t>(static_cast<int32_t>(t.size()));
                    s.WriteBuffer(t.data(), t.size());
                }
            }
        }
        s.WriteValue<int32_t>(-1);
    }
}

void TCustomExpressionList::ReadInfo(TVmGenericDataModel* model, TStream& s, int32_t version) {
    if (version <= 30) return;
    bool utf8 = version > 264;
    RecompileSuspension hold;
    int32_t n = readListCount(s, 8, "custom expressions");
    for (int32_t k = 0; k < n; ++k) {
        std::string text = StreamReadString(s, utf8);
        std::string className = StreamReadString(s, utf8);
        std::string name = version > 51 ? StreamReadString(s, utf8) : std::string();
        const ClassInfo* cls = model ? model->findVmObjectClass(className) : nullptr;
        TVariableList vars;
        for (int32_t i = s.ReadValue<int32_t>(); i > 0; i = s.ReadValue<int32_t>()) {
            uint16_t field = static_cast<uint16_t>(s.ReadValue<int16_t>());
            int32_t loc = s.ReadValue<int32_t>();
            uint8_t flags = version > 179 ? s.ReadValue<uint8_t>() : 0;
            std::unique_ptr<TVariable> v;
            if (flags & 1) {
                int32_t len = s.ReadValue<int32_t>();
                if (len < 0) throw EReadError("Negative text length");
                s.RequireRemaining(len, "model field text");
                std::string t(static_cast<std::size_t>(len), '\0');
                s.ReadBuffer(t.data(), t.size());
                uint16_t ff = 0;
                int32_t fl = 0;
                TVmObject* obj =
                    TCustomExpression::FindModelFieldObjectFromString(model, t, ff, fl);
                if (field == 0) {
                    field = ff;
                    loc = fl;
                }
                v = std::make_unique<TVariableObject>(obj, obj ? std::string() : textutil::trim(t),
                                                      field, loc, (flags & 2) != 0,
                                                      (flags & 4) != 0);
            } else {
                v = std::make_unique<TVariable>(field, loc, (flags & 2) != 0, (flags & 4) != 0);
            }
            if (i <= kExpressionVariableCount) vars[static_cast<std::size_t>(i - 1)] = std::move(v);
        }
        if (!cls) continue;
        VmPtr<TCustomExpression> e =
            ListStoresStringExpressions()
                ? VmPtr<TCustomExpression>(
                      new TCustomExpressionStr(cls, text, std::move(vars), model))
                : makeVm<TCustomExpression>(cls, text, std::move(vars), model);
        e->MyExpName = name;
        AddIt(std::move(e));
    }
    hold.release();
    RecompileAllCustomExpressions();
}

// ---------------------------------------------------------------------
// Application-wide lists and recompiling

namespace {

// The object base reaches the lists through this view.
class ExpressionListView : public ICustomExpressionList {
  public:
    explicit ExpressionListView(bool text) : text_(text) {}
    TCustomExpressionList* list() const {
        return text_ ? static_cast<TCustomExpressionList*>(globalString().get())
                     : globalNumeric().get();
    }
    std::string getFieldAvail(const ClassInfo& cls, int32_t loc, int32_t& maxLoc) const override {
        return list() ? list()->ExpressionGetFieldAvail(cls, loc, maxLoc) : std::string();
    }
    std::string getColHeader(const ClassInfo& cls, int32_t loc) const override {
        return list() ? list()->ExpressionGetColHeader(cls, loc) : std::string();
    }
    double evaluate(const TVmObject& obj, int32_t loc, bool& valid) const override {
        valid = false;
        return list() ? list()->Evaluate(obj, loc, valid) : 0.0;
    }
    std::string evaluateString(const TVmObject& obj, int32_t loc, int32_t digits,
                               int32_t decimals) const override {
        return list() ? list()->EvaluateString(obj, loc, digits, decimals) : std::string();
    }
    std::string nameFromBusLoc(const ClassInfo& cls, int32_t index) const override {
        return list() ? list()->ExpressionGetNameFromBusLoc(cls, index) : std::string();
    }
    int32_t busLocFromName(const ClassInfo& cls, const std::string& name) const override {
        return list() ? list()->ExpressionGetBusLocFromName(cls, name) : -1;
    }
    TVmObject* kthInstanceOfObjectType(const TVmObject& obj, int32_t k) const override {
        return list() ? list()->GetKthInstanceOfObjectType(&obj.classInfo(), k) : nullptr;
    }

  private:
    bool text_;
};

}  // namespace

TCustomExpressionList* GlobalCustomExpressionList() {
    return globalNumeric().get();
}

TCustomExpressionStrList* GlobalCustomExpressionStrList() {
    return globalString().get();
}

void CreateGlobalCustomExpressionLists() {
    static ExpressionListView numericView(false), textView(true);
    if (!globalNumeric()) globalNumeric() = std::make_unique<TCustomExpressionList>();
    if (!globalString()) globalString() = std::make_unique<TCustomExpressionStrList>();
    externalLists().expressions = &numericView;
    externalLists().stringExpressions = &textView;
}

void DestroyGlobalCustomExpressionLists() {
    externalLists().expressions = nullptr;
    externalLists().stringExpressions = nullptr;
    globalNumeric().reset();
    globalString().reset();
}

int32_t readListCount(TStream& s, int64_t minItemBytes, const char* what) {
    int32_t n = s.ReadValue<int32_t>();
    if (n < 0) throw EReadError(std::string("Negative count of ") + what);
    s.RequireRemaining(int64_t(n) * minItemBytes, what);
    return n;
}

bool& RecompileSuspended() {
    static bool suspended = false;
    return suspended;
}

void registerExpressionModel(TVmGenericDataModel* model) {
    expressionModels().insert(model);
}

void unregisterExpressionModel(TVmGenericDataModel* model) {
    expressionModels().erase(model);
}

bool isExpressionModel(TVmGenericDataModel* model) {
    return model && expressionModels().count(model) != 0;
}

void RecompileAllCustomExpressions() {
    if (RecompileSuspended()) return;
    if (globalNumeric()) globalNumeric()->RecompileItems();
    if (globalString()) globalString()->RecompileItems();
    for (TVmGenericDataModel* m : expressionModels())
        if (TModelExpressionStore* st = FindModelExpressionStore(m)) {
            st->Numeric().RecompileItems();
            st->Strings().RecompileItems();
        }
}

// ---------------------------------------------------------------------
// Field protocol

namespace {

// The list that holds an expression of the global lists.
const TCustomExpressionList* holderOf(const TCustomExpression& e) {
    for (const TCustomExpressionList* l :
         {static_cast<const TCustomExpressionList*>(globalNumeric().get()),
          static_cast<const TCustomExpressionList*>(globalString().get())})
        if (l && l->IndexOf(&e) >= 0) return l;
    return nullptr;
}

// The YES/NO flags of the expression's variables (none: blank).
template <bool TVariable::*Flag>
std::optional<double> variableFlag(const TCustomExpression& e, int32_t loc) {
    const TVariable* v = e.Variable(loc + 1);
    if (!v) return std::nullopt;
    return v->*Flag ? 1.0 : 0.0;
}
template <bool TVariable::*Flag>
bool putVariableFlag(TCustomExpression& e, int32_t loc, const std::string& t, std::string&) {
    TVariable* v = e.Variable(loc + 1);
    if (!v) return true;
    bool b = yesNoText(t);
    if (v->*Flag != b) {
        v->*Flag = b;
        RecompileAllCustomExpressions();
    }
    return true;
}
template <bool TVariable::*Flag>
void toggleVariableFlag(TCustomExpression& e, int32_t loc) {
    TVariable* v = e.Variable(loc + 1);
    if (!v) return;
    v->*Flag = !(v->*Flag);
    RecompileAllCustomExpressions();
}

void declareCustomExpressionFields(ClassInfo& c) {
    using FT = TSGFieldTypeType;
    c.hooks().alwaysUseRegisteredVariableNames = [](const ClassInfo&, uint16_t, int32_t) {
        return true;
    };
    c.hooks().dataMaintainerSupport = [](const ClassInfo&) {
        return TDataMaintainerSupport::dmsupYes;
    };
    c.hooks().objectNamePretty = [](const ClassInfo& self) {
        return self.inheritsFrom(&TCustomExpressionStr::Class()) ? std::string("String Expression")
                                                                 : std::string("Expression");
    };
    c.hooks().objectPathPretty = [](const ClassInfo&, TVmGenericDataModel*) {
        return std::string("Case Information");
    };
    c.hooks().getKeyFields = [](const ClassInfo&) {
        KeyFieldSet k;
        k.add(469, 0);
        return k;
    };
    c.hooks().requiredFieldsThatAreNotKeys = [](const ClassInfo&) {
        return std::vector<TSGFieldTypeRec>{{787, 0}};
    };
    c.hooks().promptRegardingRequiredFieldsThatAreNotKeysWhenWriting = [](const ClassInfo&) {
        return true;
    };
    c.hooks().priorityFields = [](const ClassInfo&, TSGFieldList& l, TAuxDataKeyTypes) {
        for (int i = 0; i < kExpressionVariableCount; ++i)
            l.addfield(655, i);
    };

    FieldTable<TCustomExpression> t(c);
    t.globalRows(false);
    // 469: the object type with the expression's number among those of
    // its type (fixed), and the expression's name; other locations read
    // empty and take writes unchanged.
    t.text(469, 0, "ObjectType",
           [](const TCustomExpression& e, int32_t) {
               int k = 1;
               if (const TCustomExpressionList* l = holderOf(e))
                   for (int i = 0; i < l->IndexOf(&e); ++i)
                       if (l->Item(i)->VmObjectClass == e.VmObjectClass) ++k;
               return (e.VmObjectClass ? e.VmObjectClass->objectName() : std::string()) + ":" +
                      std::to_string(k);
           })
        .put([](TCustomExpression&, int32_t, const std::string&, std::string&) { return true; })
        .type(FT::SGFieldTypeString)
        .level(kLevelExternal);
    t.text(
         469, 1, "Name", [](const TCustomExpression& e, int32_t) { return e.MyExpName; },
         [](TCustomExpression& e, int32_t, const std::string& x, std::string&) {
             e.MyExpName = textutil::trim(x);
             return true;
         })
        .type(FT::SGFieldTypeString);
    t.acceptOtherLocations(469);
    t.text(
         787, 0, "Expression", [](const TCustomExpression& e, int32_t) { return e.Expression; },
         [](TCustomExpression& e, int32_t, const std::string& x, std::string&) {
             if (e.Expression != x) {
                 e.Expression = x;
                 RecompileAllCustomExpressions();
             }
             return true;
         })
        .type(FT::SGFieldTypeString)
        .everyLocation()
        .captionTexts();
    // Location i of 655, 4072 and 3809: variable i + 1. The locations past
    // the variables are not offered; they are answered alike (there is no
    // such variable).
    for (int i = 0; i <= kExpressionVariableCount; ++i) {
        const bool beyond = i == kExpressionVariableCount;
        std::string n = std::to_string(i + 1);
        FieldRow<TCustomExpression>& var =
            t.text(
                 655, i, beyond ? nullptr : ("x" + n).c_str(),
                 [](const TCustomExpression& e, int32_t loc) {
                     return e.GetStringForVariable(loc + 1);
                 },
                 [](TCustomExpression& e, int32_t loc, const std::string& x, std::string&) {
                     e.PutVariableText(loc + 1, x);
                     return true;
                 })
                .type(FT::SGFieldTypeString)
                .level(kLevelExternal)
                .blanks();
        FieldRow<TCustomExpression>& blankZero =
            t.yesNo(4072, i, beyond ? nullptr : ("BlankZero" + n).c_str(),
                    &variableFlag<&TVariable::BlankIsZero>)
                .put(&putVariableFlag<&TVariable::BlankIsZero>)
                .toggle(nullptr, &toggleVariableFlag<&TVariable::BlankIsZero>)
                .type(FT::SGFieldTypeString)
                .textOnly();
        FieldRow<TCustomExpression>& evalInRef =
            t.yesNo(3809, i, beyond ? nullptr : ("EvalInRef" + n).c_str(),
                    &variableFlag<&TVariable::EvaluateInRef>)
                .put(&putVariableFlag<&TVariable::EvaluateInRef>)
                .toggle(nullptr, &toggleVariableFlag<&TVariable::EvaluateInRef>)
                .type(FT::SGFieldTypeString)
                .textOnly();
        if (beyond) {
            var.hidden().everyLocation().irregular().header = [](const ClassInfo&, int32_t loc,
                                                                 TVmGenericDataModel*) {
                return "x" + std::to_string(loc + 1);
            };
            blankZero.hidden().everyLocation();
            evalInRef.hidden().everyLocation();
            continue;
        }
        var.header(("x" + n).c_str()).irregular().avail =
            [](const ClassInfo& self, int32_t loc, int32_t& maxLoc, TVmGenericDataModel*) {
                maxLoc = kExpressionVariableCount - 1;
                return GetObjectFieldCaption(self, 655, 0) + " " + std::to_string(loc + 1);
            };
    }
    // The own expressions of an expression do not grow with the list.
    t.custom(436, 0, nullptr, FieldRowKind::Real)
        .everyLocation()
        .inheritRest()
        .irregular()
        .busLocDynamic = [](const ClassInfo&) { return false; };
    t.install();
}

// The process-wide expression lists as model-wide classes of a case model:
// found by their "<object name>:<k>" key, created through the model's
// permission step, and bracketed so that a load recompiles once, at its
// end.
ModelWideClass globalExpressionSlot(bool strings) {
    ModelWideClass m;
    m.handlers.cls = strings ? &TCustomExpressionStr::Class() : &TCustomExpression::Class();
    auto listOf = [strings]() -> TCustomExpressionList* {
        return strings ? GlobalCustomExpressionStrList() : GlobalCustomExpressionList();
    };
    m.handlers.findObjectFromKeyFields = [listOf](TVmGenericDataModel& model,
                                                  KeyLookup& a) -> TVmObject* {
        TCustomExpressionList* l = listOf();
        if (!l) return nullptr;
        bool created = false;
        std::string key = a.keyText(0);
        if (TCustomExpression* e = l->FindExpression(&model, key, false, created, a.errMsg))
            return e;
        TCreateIfNotFoundOption saved = a.createIfNotFound;
        if (a.createIfNotFound == TCreateIfNotFoundOption::cinfPromptUser)
            a.createIfNotFound = TCreateIfNotFoundOption::cinfAlways;
        bool ok = model.MakeANewOne(a);
        if (a.createIfNotFound != TCreateIfNotFoundOption::cinfNever) a.createIfNotFound = saved;
        if (!ok) return nullptr;
        TCustomExpression* e = l->FindExpression(&model, key, true, created, a.errMsg);
        a.newOneCreated = created;
        return e;
    };
    m.handlers.getListOf = [listOf](TVmGenericDataModel&, const ClassInfo*,
                                    TAuxDataFilterMethod how, const TVmObject* filter) {
        std::vector<TVmObject*> v;
        if (TCustomExpressionList* l = listOf())
            for (int i = 0; i < l->Count(); ++i)
                if (TVmGenericDataModel::MeetsAuxFilter(l->Item(i), how, filter))
                    v.push_back(l->Item(i));
        return v;
    };
    m.handlers.deleteObject = [listOf](TVmGenericDataModel&, TVmObject* obj) {
        TCustomExpressionList* l = listOf();
        int i = l ? l->IndexOf(static_cast<TCustomExpression*>(obj)) : -1;
        if (i < 0) return false;
        l->Delete(i);
        return true;
    };
    m.handlers.createAuthorityLevel = 1000;
    m.handlers.onStartChanges = [](TVmGenericDataModel&, const ClassInfo*, TChangeType) {
        RecompileSuspended() = true;
    };
    m.handlers.finishOffChanges = [](TVmGenericDataModel&, const ClassInfo*) {
        RecompileSuspended() = false;
        RecompileAllCustomExpressions();
    };
    return m;
}

}  // namespace

void registerCustomExpressionClasses(Registry& r) {
    r.addClass(TCustomExpression::Class());
    r.addClass(TCustomExpressionStr::Class());
    ClassInfo& c = TCustomExpression::Class();
    if (c.sealed()) return;
    declareCustomExpressionFields(c);
    c.seal();
    TCustomExpressionStr::Class().seal();
    registerModelWideClass(ModelWideSlot::TCustomExpression, globalExpressionSlot(false));
    registerModelWideClass(ModelWideSlot::TCustomExpressionStr, globalExpressionSlot(true));
}

}  // namespace kx
