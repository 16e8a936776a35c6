#include "objects/expr/Condition.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "core/captions/Captions.hpp"
#include "core/text/DateTimeText.hpp"
#include "core/captions/FieldList.hpp"
#include "core/text/NumberFormat.hpp"
#include "core/io/Stream.hpp"
#include "core/io/StreamEncoding.hpp"
#include "core/text/StringClass.hpp"
#include "objects/model/CaseDataModel.hpp"
#include "objects/model/FieldPaste.hpp"
#include "objects/expr/Filter.hpp"
#include "objects/expr/ModelExpression.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/VariableNameManager.hpp"
#include "objects/base/VariableNames.hpp"

namespace kx {

using CT = TConditionType;
using VT = TConditionValueType;

// The criteria base has its class descriptor here, with its first two
// descendants.
KX_VM_CLASS_DEFINE(TCriteria, TVmObject)
KX_VM_CLASS_DEFINE(TCondition, TCriteria)
KX_VM_CLASS_DEFINE(TModelConditionCondition, TCondition)

namespace {

std::vector<TCondition*>& liveList() {
    // Never destroyed: filters of the global list, which is destroyed at
    // exit in an order of its own, still deregister through it.
    static auto* v = new std::vector<TCondition*>();
    return *v;
}

const TVmObject* objectOf(const IFilterableObjectInterface& o) {
    auto* v = dynamic_cast<const TVmObjectFilterView*>(&o);
    return v ? &v->object() : nullptr;
}

// q + text with every q doubled + q: the reader's grouping takes a doubled
// quote inside a group for one, so any text reads back unchanged.
std::string enclose(const std::string& text, char q) {
    std::string r(1, q);
    for (char ch : text) {
        r += ch;
        if (ch == q) r += q;
    }
    r += q;
    return r;
}

bool isWhite(char32_t ch) {
    return ch == U' ' || ch == U'\t' || ch == U'\r' || ch == U'\n' || ch == U'\f' || ch == U'\v';
}

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    return upperAZ(text.substr(0, prefix.size())) == upperAZ(prefix);
}

// A single written with 7 significant digits, or with as many more (up to
// 9) as it takes for the text to read back as the same single.
std::string singleText(float v) {
    char buf[64];
    for (int digits = 7; digits <= 9; ++digits) {
        double r = RoundToSignificant(static_cast<double>(v), digits);
        std::snprintf(buf, sizeof buf, "%.15g", r);
        double back = 0.0;
        if (textutil::tryParseReal(buf, back) && static_cast<float>(back) == v) return buf;
    }
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

const char* const kValueMarkers[3] = {"<Constant>", "<Field>", "<Expression>"};

}  // namespace

bool classFieldIsDateTime(const ClassInfo* cls, uint16_t field, int32_t loc) {
    if (!cls || !cls->canCreate()) return false;
    std::unique_ptr<TVmObject> probe = cls->create();
    return probe && probe->isDateTime(field, loc);
}

namespace {

// The date text of the binary form; the blank date is "0/0/0000".
std::string binaryDateText(double d) {
    if (d == kConditionBlankDate) return "0/0/0000";
    // Date, blank, time with milliseconds: the reader's conversion takes it.
    std::string t = DateTimeToTextMs(d);
    if (auto p = t.find(", "); p != std::string::npos) t.replace(p, 2, " ");
    return t;
}

double binaryDateFromText(const std::string& text) {
    std::string t = textutil::trim(text);
    if (t == "0/0/0000" || t.empty()) return kConditionBlankDate;
    double d = kConditionBlankDate;
    if (!TryTextToDateTime(t, d)) throw Exception("'" + t + "' is not a valid date and time");
    return d;
}

const char* const kMetaTypeNames[kMetaTypeCount] = {
    "None", "Point Name", "Quality", "Data Source", "Previous Value", "Quality Source"};

}  // namespace

void TCondition::WriteInfo(TStream& s, int32_t version) const {
    const bool isDate =
        classFieldIsDateTime(GetMyFilterObjectClass(), c_.condsgFieldType, c_.condBusLoc);
    if (version < 33) s.WriteValue<uint8_t>(0);
    s.WriteValue<uint16_t>(c_.condsgFieldType);
    s.WriteValue<int32_t>(c_.condBusLoc);
    CT t = c_.condtype;
    float v1 = c_.value, v2 = c_.othervalue;
    if (version < 349 && (t == CT::condAboutEqual || t == CT::condNotAboutEqual)) {
        float tol = std::fabs(c_.othervalue);
        v1 = c_.value - tol;
        v2 = c_.value + tol;
        t = t == CT::condAboutEqual ? CT::condBetween : CT::condNotBetween;
    }
    s.WriteValue<uint8_t>(static_cast<uint8_t>(t));
    s.WriteValue<float>(v1);
    s.WriteValue<float>(v2);
    const bool longForm = version > 264;
    StreamWriteString(isDate ? binaryDateText(c_.datetime) : c_.str, s, longForm);
    StreamWriteString(isDate ? binaryDateText(c_.otherdatetime) : c_.otherstr, s, longForm);
    if (version > 32) s.WriteValue<uint8_t>(c_.fieldopt());
    if (version > 185) {
        s.WriteValue<int32_t>(c_.intvalue);
        s.WriteValue<int32_t>(c_.intothervalue);
    }
    if (version > 401) {
        s.WriteValue<uint8_t>(UseMetaData ? 1 : 0);
        StreamWriteString(kMetaTypeNames[static_cast<int>(SavedMetaType)], s, true);
    }
}

int32_t TCondition::WriteInfoMemoryRequired(int32_t version) const {
    const bool isDate =
        classFieldIsDateTime(GetMyFilterObjectClass(), c_.condsgFieldType, c_.condBusLoc);
    const bool longForm = version > 264;
    int32_t n = StringStreamSize(isDate ? binaryDateText(c_.datetime) : c_.str, longForm) +
                StringStreamSize(isDate ? binaryDateText(c_.otherdatetime) : c_.otherstr, longForm);
    // Field, location, type and the two singles, with the option byte (or
    // the leading zero byte of old versions), and the two integers.
    n += version < 186 ? 16 : 24;
    if (version > 401)
        n += StringStreamSize(kMetaTypeNames[static_cast<int>(SavedMetaType)], true) + 1;
    return n;
}

void TCondition::ReadInfo(TStream& s, int32_t version, const ClassInfo* cls) {
    if (version < 33) s.ReadValue<uint8_t>();
    uint16_t field = s.ReadValue<uint16_t>();
    int32_t loc = s.ReadValue<int32_t>();
    if (cls) cls->sgFieldChangeVariableForOldFileSupport(field, loc);
    c_.condsgFieldType = field;
    c_.condBusLoc = loc;
    uint8_t t = s.ReadValue<uint8_t>();
    c_.condtype = t > 28 ? CT::condBetween : static_cast<CT>(t);
    c_.value = s.ReadValue<float>();
    c_.othervalue = s.ReadValue<float>();
    const bool longForm = version > 264;
    c_.str = StreamReadString(s, longForm);
    c_.otherstr = StreamReadString(s, longForm);
    if (cls && classFieldIsDateTime(cls, field, loc)) {
        c_.datetime = binaryDateFromText(c_.str);
        c_.otherdatetime = binaryDateFromText(c_.otherstr);
        c_.str.clear();
        c_.otherstr.clear();
    }
    if (version > 32) {
        c_.setFieldopt(s.ReadValue<uint8_t>());
        SetEvaluateEveryTimeStep(c_.EvaluateEveryTimeStep);
    }
    if (version < 186) {
        c_.intvalue = roundHalfEven(c_.value);
        c_.intothervalue = roundHalfEven(c_.othervalue);
    } else {
        c_.intvalue = s.ReadValue<int32_t>();
        c_.intothervalue = s.ReadValue<int32_t>();
    }
    UseMetaData = false;
    SavedMetaType = TMetaType::mtNone;
    if (version > 401) {
        UseMetaData = s.ReadValue<uint8_t>() != 0;
        std::string name = StreamReadString(s, true);
        for (int i = 0; i < kMetaTypeCount; ++i)
            if (textutil::upperTrim(name) == textutil::upper(kMetaTypeNames[i]))
                SavedMetaType = static_cast<TMetaType>(i);
    }
    TriedSavedStrLookup = TriedSavedOtherStrLookup = false;
    c_.SavedstrSGFieldType = c_.SavedotherstrSGFieldType = 0;
    c_.SavedstrBusLoc = c_.SavedotherstrBusLoc = 0;
    TSValid = TRASToTxValidType::rastxNone;
}

const std::vector<TCondition*>& liveConditions() {
    return liveList();
}

TCondition::TCondition(TFilter* filter, int32_t condNumber, uint16_t field, int32_t loc,
                       TConditionType t, float value, float othervalue, const std::string& str,
                       const std::string& otherstr, uint8_t fieldopt, int32_t intvalue,
                       int32_t intothervalue, double datetime, double otherdatetime) {
    c_.condsgFieldType = field;
    c_.condBusLoc = loc;
    c_.condtype = t;
    c_.value = value;
    c_.othervalue = othervalue;
    c_.intvalue = intvalue;
    c_.intothervalue = intothervalue;
    c_.str = str;
    c_.otherstr = otherstr;
    c_.datetime = datetime;
    c_.otherdatetime = otherdatetime;
    c_.setFieldopt(fieldopt);
    fMyFilter = filter;
    fMyConditionNumber = condNumber;
    liveList().push_back(this);
    if (filter) {
        if (fMyConditionNumber < 1) {
            int32_t n = 1;
            while (filter->FindConditionByNumber(n))
                ++n;
            fMyConditionNumber = n;
        }
        filter->AddCondition(this);
    }
}

TCondition* TCondition::CreateBlank(TFilter* filter, int32_t condNumber) {
    return new TCondition(filter, condNumber, 0, 0, CT::condBetween, 0, 0, "", "", 0, 0, 0,
                          kConditionBlankDate, kConditionBlankDate);
}

namespace {

std::map<const ClassInfo*, TCondition::BlankFactory>& conditionFactories() {
    static std::map<const ClassInfo*, TCondition::BlankFactory> m;
    return m;
}

}  // namespace

void TCondition::registerConditionClass(const ClassInfo& cls, BlankFactory factory) {
    conditionFactories()[&cls] = factory;
}

TCondition* TCondition::CreateBlankOfClass(const ClassInfo* cls, TFilter* filter,
                                           int32_t condNumber) {
    auto it = conditionFactories().find(cls);
    if (it == conditionFactories().end() || !it->second) return CreateBlank(filter, condNumber);
    return it->second(filter, condNumber);
}

bool TCondition::IsModelCondition() const {
    return classInfo().inheritsFrom(&TModelConditionCondition::Class());
}

void TCondition::SetEvaluateInRef(bool b) {
    if (IsModelCondition()) c_.EvaluateInRef = b;
}

void TCondition::SetEvaluateEveryTimeStep(bool b) {
    if (!IsModelCondition()) return;
    bool depends = false, status = false;
    if (classIsValidTransientRASField(GetMyFilterObjectClass(), c_.condsgFieldType, c_.condBusLoc,
                                      depends, status) &&
        status)
        b = true;
    c_.EvaluateEveryTimeStep = b;
}

void TCondition::setField(uint16_t field) {
    c_.condsgFieldType = field;
    SetEvaluateEveryTimeStep(c_.EvaluateEveryTimeStep);
}

void TCondition::setBusLoc(int32_t loc) {
    c_.condBusLoc = loc;
    SetEvaluateEveryTimeStep(c_.EvaluateEveryTimeStep);
}

bool classIsValidTransientRASField(const ClassInfo* cls, uint16_t field, int32_t loc,
                                   bool& dependsOnObject, bool& isStatus) {
    dependsOnObject = isStatus = false;
    if (!cls || !cls->canCreate()) return false;
    std::unique_ptr<TVmObject> probe = cls->create();
    return probe && probe->IsValidTransientRASField(field, loc, dependsOnObject, isStatus);
}

TCondition::~TCondition() {
    auto& v = liveList();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

const ClassInfo* TCondition::GetMyFilterObjectClass() const {
    if (fMyFilter && fMyFilter->VmObjectType()) return fMyFilter->VmObjectType();
    if (!fMyFilter && fStandAloneClass) return fStandAloneClass;
    return &TVmObject::Class();
}

TSGFieldTypeType TCondition::fieldKind() const {
    return variableType(GetMyFilterObjectClass(), c_.condsgFieldType, c_.condBusLoc);
}

void TCondition::Assign(const TVmObject& source) {
    auto* s = dynamic_cast<const TCondition*>(&source);
    if (!s || s == this) return;
    const TConditionCommon& o = s->c_;
    c_ = o;
    SetConditionFilter(s->fConditionFilter);
    TriedSavedStrLookup = s->TriedSavedStrLookup;
    TriedSavedOtherStrLookup = s->TriedSavedOtherStrLookup;
}

bool TCondition::SameAsOther(const TCondition& other) const {
    const TConditionCommon& a = c_;
    const TConditionCommon& b = other.c_;
    if (a.condsgFieldType != b.condsgFieldType || a.condBusLoc != b.condBusLoc ||
        a.condtype != b.condtype || a.fieldopt() != b.fieldopt())
        return false;
    if (a.UseAnotherFilter) return a.str == b.str;
    const CT t = a.condtype;
    if (inSet(NoValueConditionTypes, t)) return true;
    const TSGFieldTypeType kind = fieldKind();
    if (isTextFieldKind(kind) || inSet(SubstringConditionTypes, t)) {
        if (a.str != b.str) return false;
        return !inSet(TwoValueConditionTypes, t) || a.otherstr == b.otherstr;
    }
    if (!isNumericFieldKind(kind)) return true;
    if (t == CT::condIntegerRange || t == CT::condNotIntegerRange) return a.str == b.str;
    const bool isDate = inSet(DateTimeConditionTypes, t);
    const bool isInt = kind == TSGFieldTypeType::SGFieldTypeInteger;
    auto same = [&](VT vt, const std::string& s1, const std::string& s2, double d1, double d2,
                    int32_t i1, int32_t i2, float f1, float f2) {
        if (vt != VT::condvaluetypeConstant) return s1 == s2;
        if (isDate) return d1 == d2;
        if (isInt) return i1 == i2;
        return f1 == f2;
    };
    if (!same(a.ValueType, a.str, b.str, a.datetime, b.datetime, a.intvalue, b.intvalue, a.value,
              b.value))
        return false;
    if (inSet(TwoValueConditionTypes, t) &&
        !same(a.OtherValueType, a.otherstr, b.otherstr, a.otherdatetime, b.otherdatetime,
              a.intothervalue, b.intothervalue, a.othervalue, b.othervalue))
        return false;
    return true;
}

bool TCondition::ConditionTypeValidForField(TConditionType t, std::string& reason) const {
    TConditionTypeSet set = 0;
    std::string word;
    if (c_.UseAnotherFilter) {
        set = AnotherFilterConditionTypes;
        word = "UseAnotherFilter";
    } else {
        const ClassInfo* cls = GetMyFilterObjectClass();
        switch (fieldKind()) {
            case TSGFieldTypeType::SGFieldTypeSingle:
            case TSGFieldTypeType::sgFieldTypeVector: {
                std::unique_ptr<TVmObject> probe;
                bool isDate = false;
                if (cls->canCreate()) {
                    probe = cls->create();
                    isDate = probe && probe->isDateTime(c_.condsgFieldType, c_.condBusLoc);
                }
                set = isDate ? DateTimeConditionTypes : FloatingPointConditionTypes;
                word = isDate ? "DateTime" : "FloatingPoint";
                break;
            }
            case TSGFieldTypeType::SGFieldTypeInteger:
                set = IntegerConditionTypes;
                word = "Integer";
                break;
            case TSGFieldTypeType::SGFieldTypeString:
            case TSGFieldTypeType::SGFieldTypeSingleComplexMag:
                set = StringConditionTypes;
                word = "String";
                break;
            default:
                break;
        }
    }
    const bool ok = inSet(set, t);
    reason.clear();
    if (!ok) {
        if (c_.UseAnotherFilter)
            reason = "Not supported for ObjectField = " + word + ".";
        else
            reason = "Not supported for ObjectField = " +
                     GetVariableNameForClass(GetMyFilterObjectClass(), c_.condsgFieldType,
                                             c_.condBusLoc) +
                     " which is a " + word + ".";
    }
    return ok;
}

// --- Link to another filter ---

void TCondition::SetupConditionFilter(const ClassInfo* cls) {
    if (c_.UseAnotherFilter)
        SetConditionFilter(GetFilterList().FindFilter(cls, c_.str));
    else
        SetConditionFilter(nullptr);
}

void TCondition::IfNecessarySetupConditionFilter() {
    if (c_.UseAnotherFilter && !fConditionFilter && fMyFilter)
        SetupConditionFilter(fMyFilter->VmObjectType());
}

void TCondition::SetConditionAsFilter(TCriteria* f, bool makeMeetFilter) {
    c_.UseAnotherFilter = true;
    SetConditionFilter(f);
    c_.condtype = makeMeetFilter ? CT::condMeetsFilter : CT::condNotMeetsFilter;
}

void TCondition::RenamingFilter(const TFilter* f) {
    if (f && fConditionFilter == f)
        c_.str = f->GetName(fMyFilter ? fMyFilter->VmObjectType() : nullptr);
}

void TCondition::DoingRenameOfCustomExpressionObject(const std::string& oldName,
                                                     const std::string& newName) {
    if (c_.ValueType == VT::condvaluetypeExpression && c_.str == oldName) c_.str = newName;
    if (c_.OtherValueType == VT::condvaluetypeExpression && c_.otherstr == oldName)
        c_.otherstr = newName;
}

void TCondition::FilterFreed(const TCriteria* f) {
    if (fConditionFilter == f) fConditionFilter = nullptr;
}

// --- Evaluation ---

bool TCondition::MeetsCriteria(const TVmObject& obj) const {
    TVmObjectFilterView view(obj);
    // The evaluation resolves links and field names lazily, which changes
    // only caches of this condition.
    return c_.MeetsCriteria(view, const_cast<TCondition&>(*this));
}

bool TCondition::ConditionCanBeEvaluatedForMeetsCriteria() const {
    const_cast<TCondition*>(this)->IfNecessarySetupConditionFilter();
    auto* f = dynamic_cast<const TFilter*>(fConditionFilter);
    return !(f && !f->EnabledFilter());
}

bool TCondition::checkVariable(bool other, const ClassInfo* cls) {
    const CT t = c_.condtype;
    const VT vt = other ? c_.OtherValueType : c_.ValueType;
    if (c_.UseAnotherFilter || t == CT::condIntegerRange || t == CT::condNotIntegerRange ||
        inSet(NoValueConditionTypes, t) || vt != VT::condvaluetypeVariable)
        return true;
    uint16_t& savedField = other ? c_.SavedotherstrSGFieldType : c_.SavedstrSGFieldType;
    int32_t& savedLoc = other ? c_.SavedotherstrBusLoc : c_.SavedstrBusLoc;
    bool& tried = other ? TriedSavedOtherStrLookup : TriedSavedStrLookup;
    std::string& name = other ? c_.otherstr : c_.str;
    if (savedField != 0) {
        tried = false;
        return true;
    }
    if (tried) return false;
    uint16_t f = 0;
    int32_t loc = 0;
    bool found = FindFieldForClassByVariableName(cls, name, f, loc) && f != 0;
    if (!found && cls && FindFieldListValue(*cls, name, f, loc, nullptr) && f != 0) {
        // A field given by its caption: the value names it by its variable
        // name from now on.
        found = true;
        std::string var = GetVariableNameForClass(cls, f, loc);
        if (!var.empty()) name = var;
    }
    if (found) {
        savedField = f;
        savedLoc = loc;
        tried = false;
        return true;
    }
    savedField = 0;
    savedLoc = 0;
    tried = true;
    return false;
}

bool TCondition::CheckStrVariable(const ClassInfo* cls) {
    return checkVariable(false, cls);
}
bool TCondition::CheckOtherStrVariable(const ClassInfo* cls) {
    return checkVariable(true, cls);
}

std::string TCondition::ProcessVariableNamesInFilterConditions(const ClassInfo* cls) {
    if (c_.UseAnotherFilter || !cls) return {};
    std::string list;
    int n = 0;
    auto add = [&](const std::string& name) {
        if (!list.empty()) list += ", ";
        list += "\"" + name + "\"";
        ++n;
    };
    if (c_.condsgFieldType != 0 && cls->SGGetFieldAvail(c_.condsgFieldType, c_.condBusLoc).empty())
        add(GetVariableNameForClass(cls, c_.condsgFieldType, c_.condBusLoc));
    if (!CheckStrVariable(cls)) add(c_.str);
    if (!CheckOtherStrVariable(cls)) add(c_.otherstr);
    if (n == 0) return {};
    return GetLOGCaption("FilterCond", n == 1 ? "VmS_Log_VariableStringNotSupportedFor:1"
                                              : "VmS_Log_VariableStringNotSupportedFor:2") +
           "\"" + list + "\"" +
           GetLOGCaption("FilterCond", "VmS_Log_VariableStringNotSupportedFor:3") +
           cls->objectName();
}

std::string TCondition::fieldText(const TVmObject& obj, uint16_t field, int32_t loc,
                                  TMetaType mt) const {
    if (mt != TMetaType::mtNone) return obj.sgGetFieldMetaData(field, loc, mt);
    if (c_.EvaluateInRef) {
        // The reference-state text while the model reads the reference state.
        auto* cm = dynamic_cast<TVmDataModel*>(obj.getDataModel());
        if (cm && cm->GLOBAL_AllowSpecialHandlingOfModelExpressionsConditionsAndFilters &&
            cm->CTGReferenceValueDictionary) {
            double d = 0.0;
            std::string text;
            if (cm->CTGReferenceValueDictionary->FindValue(&obj, field, loc, d, text)) return text;
        }
    }
    return textutil::trim(obj.SGGetField(field, loc, 32, 16));
}

void TCondition::PopulateDictionaryIfEvaluateInRef(const TVmObject* obj,
                                                   TVariableObjectKeyValueDictionary& dict) const {
    if (c_.UseAnotherFilter || !c_.EvaluateInRef || !obj) return;
    // Called while the case is in its reference state: the plain field text.
    std::string t = SavedMetaType != TMetaType::mtNone
                        ? obj->sgGetFieldMetaData(c_.condsgFieldType, c_.condBusLoc, SavedMetaType)
                        : textutil::trim(obj->SGGetField(c_.condsgFieldType, c_.condBusLoc, 32, 16));
    double v = 0.0;
    if (!StringClass::isNumericD(t, v)) v = 0.0;
    dict.AddOne(obj, c_.condsgFieldType, c_.condBusLoc, v, t);
}

bool TCondition::IMeetsAnotherFilter(const IFilterableObjectInterface& o) {
    if (!fConditionFilter) SetupConditionFilter(GetMyFilterObjectClass());
    if (!fConditionFilter) return true;
    const TVmObject* obj = objectOf(o);
    return obj ? obj->MeetsFilter(fConditionFilter) : false;
}

std::string TCondition::IGetSGFieldString(const IFilterableObjectInterface& o, uint16_t field,
                                          int32_t loc, int fieldRole, bool /*allowNumeric*/) {
    const TVmObject* obj = objectOf(o);
    if (!obj) return {};
    return fieldText(*obj, field, loc, fieldRole == 0 ? SavedMetaType : TMetaType::mtNone);
}

double TCondition::IGetSGFieldValue(const IFilterableObjectInterface& o, uint16_t field,
                                    int32_t loc, int fieldRole, bool viaText, bool blankIsValid,
                                    bool& isValid, bool /*isDateTime*/) {
    isValid = false;
    const TVmObject* obj = objectOf(o);
    if (!obj) return 0.0;
    if (viaText) {
        std::string s = IGetSGFieldString(o, field, loc, fieldRole, true);
        if (s.empty()) {
            if (blankIsValid) isValid = true;
            return 0.0;
        }
        double v = 0.0;
        if (StringClass::isNumericD(s, v)) {
            isValid = true;
            return v;
        }
        return 0.0;
    }
    return obj->SGGetValue(field, loc, obj->GetOutputType(), isValid);
}

void TCondition::IGetValueVector(const IFilterableObjectInterface&, uint16_t, int32_t,
                                 std::vector<double>&) {
    // The object base offers no vector fields: nothing is appended.
}

bool TCondition::IStrVariableIsValid(const IFilterableObjectInterface& o) {
    const TVmObject* obj = objectOf(o);
    return CheckStrVariable(obj ? &obj->classInfo() : GetMyFilterObjectClass());
}

bool TCondition::IOtherStrVariableIsValid(const IFilterableObjectInterface& o) {
    const TVmObject* obj = objectOf(o);
    return CheckOtherStrVariable(obj ? &obj->classInfo() : GetMyFilterObjectClass());
}

TSGFieldTypeType TCondition::IGetFieldTypeTypeForConditionField() {
    return fieldKind();
}

bool TCondition::IGetTypeOfFieldSpecial(bool& isNumeric, bool& isString) {
    isNumeric = false;
    isString = false;
    // Every meta-data kind is text.
    if (UseMetaData) isString = true;
    return false;
}

double TCondition::IGetModelExpressionResult(const IFilterableObjectInterface& o,
                                             const std::string& name, bool& isValid) {
    isValid = false;
    const TVmObject* obj = objectOf(o);
    TCustomExpressionObjectList* list =
        GetCustomExpressionObjectList(obj ? obj->getDataModel() : nullptr);
    return list ? list->Evaluate(name, isValid, false) : 0.0;
}

// --- Fields the condition reads ---

void TCondition::GetFieldsFromCondition(std::vector<TFieldUsedRecord>& list) const {
    list.push_back(TFieldUsedRecord{c_.condsgFieldType, c_.condBusLoc, GetMyFilterObjectClass()});
}

void TCondition::PopulateSGFieldList(TSGFieldList& list, TVmGenericDataModel* dm) {
    if (c_.UseAnotherFilter) {
        if (!fConditionFilter) SetupConditionFilter(GetMyFilterObjectClass());
        auto* f = dynamic_cast<TFilter*>(fConditionFilter);
        const ClassInfo* own = fMyFilter ? fMyFilter->VmObjectType() : nullptr;
        if (f && f->VmObjectType() == own) f->PopulateSGFieldList(list, dm);
        return;
    }
    auto addOnce = [&](uint16_t field, int32_t loc) {
        if (list.findfield(field, loc) < 0) list.addfield(field, loc);
    };
    addOnce(c_.condsgFieldType, c_.condBusLoc);
    const ClassInfo* cls = GetMyFilterObjectClass();
    if (CheckStrVariable(cls) && c_.SavedstrSGFieldType != 0)
        addOnce(c_.SavedstrSGFieldType, c_.SavedstrBusLoc);
    if (CheckOtherStrVariable(cls) && c_.SavedotherstrSGFieldType != 0)
        addOnce(c_.SavedotherstrSGFieldType, c_.SavedotherstrBusLoc);
}

// --- Sort support ---

bool TCondition::GetSortDir(int& sortDir) const {
    sortDir = 0;
    if (c_.condtype == CT::condAscending || c_.condtype == CT::condDescending) {
        sortDir = (c_.condtype == CT::condDescending ? 1 : 0) + (c_.UseAbs ? 2 : 0);
        return true;
    }
    return false;
}

std::string TCondition::GetSortFilterStringFromFilter() const {
    return GetVariableNameForClass(GetMyFilterObjectClass(), c_.condsgFieldType, c_.condBusLoc) +
           ":" + (c_.condtype == CT::condDescending ? "-" : "+") + ":" + (c_.UseAbs ? "1" : "0");
}

// --- Text forms ---

std::string TCondition::GetConditionValueString(int which, bool doEnclose, bool markValueType,
                                                char q, const ClassInfo* cls) {
    const CT t = c_.condtype;
    if ((which == 1 && !inSet(TwoValueConditionTypes, t)) || inSet(NoValueConditionTypes, t))
        return {};
    auto encl = [&](const std::string& s) { return doEnclose ? enclose(s, q) : s; };
    if (c_.UseAnotherFilter) return which == 0 ? encl(c_.str) : std::string();
    if (!cls) cls = GetMyFilterObjectClass();
    if (which == 0)
        CheckStrVariable(cls);
    else
        CheckOtherStrVariable(cls);
    const TSGFieldTypeType kind = variableType(cls, c_.condsgFieldType, c_.condBusLoc);
    const VT vt = which == 0 ? c_.ValueType : c_.OtherValueType;
    const std::string& text = which == 0 ? c_.str : c_.otherstr;
    switch (vt) {
        case VT::condvaluetypeConstant: {
            const bool isDate = inSet(DateTimeConditionTypes, t);
            if (inSet(SubstringConditionTypes, t) || isTextFieldKind(kind) || isDate) {
                std::string s =
                    isDate ? DateTimeToMDYHMText(which == 0 ? c_.datetime : c_.otherdatetime)
                           : text;
                // A constant that begins like a value-type marker keeps its
                // text by a constant marker of its own.
                std::string tr = textutil::trim(s);
                for (const char* m : kValueMarkers)
                    if (startsWithNoCase(tr, m)) {
                        s = std::string(kValueMarkers[0]) + s;
                        break;
                    }
                return encl(s);
            }
            if (kind == TSGFieldTypeType::SGFieldTypeSingle ||
                kind == TSGFieldTypeType::sgFieldTypeVector)
                return singleText(which == 0 ? c_.value : c_.othervalue);
            if (kind == TSGFieldTypeType::SGFieldTypeInteger) {
                if (t == CT::condIntegerRange || t == CT::condNotIntegerRange) return encl(text);
                return std::to_string(which == 0 ? c_.intvalue : c_.intothervalue);
            }
            return {};
        }
        case VT::condvaluetypeVariable: {
            uint16_t f = which == 0 ? c_.SavedstrSGFieldType : c_.SavedotherstrSGFieldType;
            int32_t loc = which == 0 ? c_.SavedstrBusLoc : c_.SavedotherstrBusLoc;
            std::string s = f != 0 ? GetVariableNameForClass(cls, f, loc) : std::string();
            if (s.empty()) s = text;
            if (markValueType) s = std::string(kValueMarkers[1]) + s;
            return encl(s);
        }
        case VT::condvaluetypeExpression: {
            std::string s = text;
            if (markValueType) s = std::string(kValueMarkers[2]) + s;
            return encl(s);
        }
    }
    return {};
}

std::string TCondition::buildConditionString(char delim, char q, const ClassInfo* cls,
                                             bool standAlone) {
    if (!cls) cls = GetMyFilterObjectClass();
    const std::string d(1, delim);
    std::string field = c_.UseAnotherFilter
                            ? std::string("_UseAnotherFilter")
                            : GetVariableNameForClass(cls, c_.condsgFieldType, c_.condBusLoc);
    // Enclosed when it would not read back as one token.
    bool needs = field.find(delim) != std::string::npos ||
                 field.find_first_of("\"'") != std::string::npos ||
                 field.find("//") != std::string::npos;
    if (isWhite(static_cast<unsigned char>(delim)))
        needs = needs || field.find_first_of(" \t") != std::string::npos;
    std::string r = needs ? enclose(field, q) : field;
    r += d + ConditionTypeToString(c_.condtype);
    if (!inSet(NoValueConditionTypes, c_.condtype))
        r += d + textutil::trim(GetConditionValueString(0, true, standAlone, q, cls));
    if (inSet(TwoValueConditionTypes, c_.condtype))
        r += d + textutil::trim(GetConditionValueString(1, true, standAlone, q, cls));
    const bool anyType =
        c_.ValueType != VT::condvaluetypeConstant || c_.OtherValueType != VT::condvaluetypeConstant;
    if (c_.UseAbs || anyType || c_.EvaluateInRef || c_.EvaluateEveryTimeStep) {
        if (!standAlone) {
            r += d + (c_.UseAbs ? "1" : "0");
            if (anyType) {
                r += d + ConditionValueTypeNames[static_cast<int>(c_.ValueType)];
                if (c_.OtherValueType != VT::condvaluetypeConstant)
                    r += d + ConditionValueTypeNames[static_cast<int>(c_.OtherValueType)];
            }
            if (c_.EvaluateInRef)
                r += d + "REF";
            else if (c_.EvaluateEveryTimeStep)
                r += d + "TS";
        } else {
            std::string opt;
            if (c_.UseAbs && c_.EvaluateInRef)
                opt = "ABSREF";
            else if (c_.UseAbs && c_.EvaluateEveryTimeStep)
                opt = "ABSTS";
            else if (c_.UseAbs)
                opt = "ABS";
            else if (c_.EvaluateInRef)
                opt = "REF";
            else if (c_.EvaluateEveryTimeStep)
                opt = "TS";
            if (!opt.empty()) r += d + opt;
        }
    }
    return r;
}

std::string TCondition::GetStringForSUBDATASection(char delim) {
    return buildConditionString(delim, '"', GetMyFilterObjectClass(), false);
}

std::string TCondition::GetStringForStandAlone(const ClassInfo* cls) {
    return buildConditionString(' ', '\'', cls ? cls : GetMyFilterObjectClass(), true);
}

TCondition* TCondition::ReadFromStringForSUBDATASection(TFilter* filter, int32_t condNumber,
                                                        const std::string& line, char delim,
                                                        std::vector<std::string>* messages) {
    return readFromString(filter, condNumber, filter ? filter->VmObjectType() : nullptr, line,
                          delim, messages, true);
}

VmPtr<TCondition> TCondition::ReadFromStringForStandAlone(const ClassInfo* cls,
                                                          const std::string& line) {
    return VmPtr<TCondition>(readFromString(nullptr, 1, cls, line, ' ', nullptr, false));
}

TCondition* TCondition::readFromString(TFilter* filter, int32_t condNumber, const ClassInfo* cls,
                                       const std::string& lineIn, char delim,
                                       std::vector<std::string>* messages, bool subdata) {
    const std::string filterDesc = filter ? "filter " + filter->whoAmIText() : std::string();
    auto warn = [&](const std::string& text) {
        if (messages) messages->push_back(text);
    };
    auto log = [](const std::string& key) { return GetLOGCaption("FilterCond", key); };
    auto tooFew = [&] {
        warn(log("VmS_Log_WarningNotenoughdatainConditionSubdatalinefor") + filterDesc + ".");
        warn(log("VmS_Log_FollowingLineskipped") + lineIn);
    };
    // Split a field name glued to its operator.
    std::string line = lineIn;
    {
        int delims = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            char ch = line[i];
            if (ch == '"' || ch == '\'') break;
            if (ch == delim && ++delims >= 2) break;
            std::size_t len = 0;
            if (ch == '<')
                len = (i + 1 < line.size() && (line[i + 1] == '>' || line[i + 1] == '=')) ? 2 : 1;
            else if (ch == '=')
                len = 1;
            else if (ch == '>')
                len = (i + 1 < line.size() && line[i + 1] == '=') ? 2 : 1;
            if (len) {
                line = line.substr(0, i) + " " + line.substr(i, len) + " " + line.substr(i + len);
                break;
            }
        }
    }
    const bool whiteDelim = isWhite(static_cast<unsigned char>(delim));
    auto isDelim = [&](char32_t ch) {
        return whiteDelim ? isWhite(ch) : ch == static_cast<unsigned char>(delim);
    };
    auto isQuote = [](char32_t ch) { return ch == U'"' || ch == U'\''; };
    StringClass::TParseOptions opts =
        whiteDelim ? StringClass::poTreatConsecutiveDelimsAsOne : StringClass::poIgnoreWhiteSpace;
    auto parsed = StringClass::ParseString(line, isDelim, isQuote, "//", opts);
    std::vector<std::string> tok = parsed ? std::vector<std::string>(parsed->begin(), parsed->end())
                                          : std::vector<std::string>{};
    if (tok.size() < 2) {
        tooFew();
        return nullptr;
    }
    if (filter && filter->VmObjectType())
        cls = filter->VmObjectType();
    else if (filter || !cls)
        cls = cls ? cls : &TVmObject::Class();
    const bool isLink = textutil::upperTrim(tok[0]) == "_USEANOTHERFILTER";
    uint16_t field = 0;
    int32_t loc = 0;
    if (!(isLink && subdata)) {
        if (!FindFieldForClassByVariableName(cls, textutil::trim(tok[0]), field, loc)) {
            warn(log("VmS_Log_WarningInvalidobjecttypeinConditionSubdatalineforL:1") + tok[0] +
                 log("VmS_Log_WarningInvalidobjecttypeinConditionSubdatalineforL:2") + filterDesc +
                 log("VmS_Log_WarningInvalidobjecttypeinConditionSubdatalineforL:3"));
            return nullptr;
        }
    }
    CT t = CT::condBetween;
    if (!StringToConditionType(tok[1], t)) {
        warn(log("VmS_Log_WarningInvalidconditiontypeinConditionSubdatalinef:1") + tok[1] +
             log("VmS_Log_WarningInvalidconditiontypeinConditionSubdatalinef:2") + filterDesc +
             log("VmS_Log_WarningInvalidconditiontypeinConditionSubdatalinef:3"));
        return nullptr;
    }
    std::string v1, v2;
    std::size_t k = 0;  // 1-based position of the options
    if (inSet(NoValueConditionTypes, t)) {
        k = 3;
    } else if (inSet(TwoValueConditionTypes, t)) {
        if (tok.size() >= 3) v1 = tok[2];
        if (tok.size() >= 4) v2 = tok[3];
        k = 5;
    } else {
        if (tok.size() >= 3) v1 = tok[2];
        k = 4;
    }
    if (tok.size() < k - 1) {
        tooFew();
        return nullptr;
    }
    // Options.
    bool useAbs = false, inRef = false, everyStep = false;
    VT vt1 = VT::condvaluetypeConstant, vt2 = VT::condvaluetypeConstant;
    auto tokAt = [&](std::size_t pos) -> const std::string* {
        return pos >= 1 && pos <= tok.size() ? &tok[pos - 1] : nullptr;
    };
    auto valueTypeWord = [](const std::string& s, VT& vt) {
        std::string u = textutil::upperTrim(s);
        for (int i = 0; i < 3; ++i)
            if (u == upperAZ(ConditionValueTypeNames[i])) {
                vt = static_cast<VT>(i);
                return true;
            }
        return false;
    };
    if (const std::string* o = tokAt(k); o && !textutil::trim(*o).empty()) {
        std::string u = textutil::upperTrim(*o);
        if (u == "ABS")
            useAbs = true;
        else if (u == "REF")
            inRef = true;
        else if (u == "ABSREF" || u == "REFABS")
            useAbs = inRef = true;
        else if (u == "TS")
            everyStep = true;
        else if (u == "ABSTS" || u == "TSABS")
            useAbs = everyStep = true;
        else {
            int64_t n = 0;
            if (textutil::tryParseInt64(u, n)) useAbs = (n % 256) != 0;
        }
        auto refOrTs = [&](const std::string& s) {
            std::string x = textutil::upperTrim(s);
            if (x == "REF")
                inRef = true;
            else if (x == "TS")
                everyStep = true;
            else
                return false;
            return true;
        };
        if (const std::string* o1 = tokAt(k + 1))
            if (!refOrTs(*o1)) valueTypeWord(*o1, vt1);
        if (const std::string* o2 = tokAt(k + 2))
            if (!refOrTs(*o2)) valueTypeWord(*o2, vt2);
        if (const std::string* o3 = tokAt(k + 3)) refOrTs(*o3);
    }
    const TSGFieldTypeType kind = variableType(cls, field, loc);
    auto classify = [&](std::string& text, VT& vt) {
        std::string tr = textutil::trim(text);
        if (startsWithNoCase(tr, kValueMarkers[2])) {
            vt = VT::condvaluetypeExpression;
            text = tr.substr(std::string(kValueMarkers[2]).size());
        } else if (startsWithNoCase(tr, kValueMarkers[1])) {
            vt = VT::condvaluetypeVariable;
            text = tr.substr(std::string(kValueMarkers[1]).size());
        } else if (startsWithNoCase(tr, kValueMarkers[0])) {
            // The constant marker keeps a text that begins like a marker.
            vt = VT::condvaluetypeConstant;
            text = text.substr(text.find('<') + std::string(kValueMarkers[0]).size());
            return;
        }
        if (vt != VT::condvaluetypeConstant ||
            (!isTextFieldKind(kind) && !inSet(SubstringConditionTypes, t)))
            text = textutil::trim(text);
        if (vt == VT::condvaluetypeVariable) {
            uint16_t f = 0;
            int32_t l = 0;
            if (FindFieldForClassByVariableName(cls, text, f, l) && f != 0) {
                std::string name = GetVariableNameForClass(cls, f, l);
                if (!name.empty()) text = name;
            }
        }
    };
    if (!inSet(NoValueConditionTypes, t)) classify(v1, vt1);
    if (inSet(TwoValueConditionTypes, t)) classify(v2, vt2);
    float value = 0, othervalue = 0;
    int32_t intvalue = 0, intothervalue = 0;
    double dt1 = kConditionBlankDate, dt2 = kConditionBlankDate;
    if (isNumericFieldKind(kind) && !inSet(IntegerRangeConditionTypes, t) &&
        !inSet(SubstringConditionTypes, t) && !isLink) {
        auto convert = [&](std::string& text, float& f, int32_t& i, double& d) {
            if (!convertValueText(kind, t, text, f, i, d)) {
                warn(log("VmS_Log_WarningInvalidnumberinConditionSubdatalineforLines:1") + text +
                     log("VmS_Log_WarningInvalidnumberinConditionSubdatalineforLines:2") +
                     filterDesc +
                     log("VmS_Log_WarningInvalidnumberinConditionSubdatalineforLines:3"));
                return false;
            }
            text.clear();
            return true;
        };
        if (!inSet(NoValueConditionTypes, t) && vt1 == VT::condvaluetypeConstant &&
            !convert(v1, value, intvalue, dt1))
            return nullptr;
        if (inSet(TwoValueConditionTypes, t) && vt2 == VT::condvaluetypeConstant &&
            !convert(v2, othervalue, intothervalue, dt2))
            return nullptr;
    }
    TCondition* c =
        CreateBlankOfClass(filter ? filter->ConditionClassToCreate : nullptr, filter, condNumber);
    c->c_.condsgFieldType = field;
    c->c_.condBusLoc = loc;
    c->c_.condtype = t;
    c->c_.value = value;
    c->c_.othervalue = othervalue;
    c->c_.str = v1;
    c->c_.otherstr = v2;
    c->c_.intvalue = intvalue;
    c->c_.intothervalue = intothervalue;
    c->c_.datetime = dt1;
    c->c_.otherdatetime = dt2;
    c->c_.UseAbs = useAbs;
    // The two options act on model conditions only (their setters).
    c->SetEvaluateInRef(inRef);
    c->SetEvaluateEveryTimeStep(everyStep);
    c->c_.ValueType = vt1;
    c->c_.OtherValueType = vt2;
    c->c_.UseAnotherFilter = isLink && subdata;
    if (!filter) c->fStandAloneClass = cls;
    return c;
}

bool TCondition::convertValueText(TSGFieldTypeType kind, TConditionType t, const std::string& text,
                                  float& value, int32_t& intValue, double& datetime) {
    value = 0;
    intValue = 0;
    datetime = kConditionBlankDate;
    if (inSet(DateTimeConditionTypes, t)) {
        // A text that is no date leaves the blank date.
        double d = kConditionBlankDate;
        if (TryTextToDateTime(textutil::trim(text), d)) datetime = d;
        return true;
    }
    double x = 0;
    if (!textutil::tryParseReal(text, x)) return false;
    if (kind == TSGFieldTypeType::SGFieldTypeInteger)
        intValue = roundHalfEven(x);
    else
        value = static_cast<float>(x);
    return true;
}

bool TCondition::MustConvertStringsToNumbersBasedOnConditionType() const {
    const CT t = c_.condtype;
    return isNumericFieldKind(fieldKind()) && !inSet(IntegerRangeConditionTypes, t) &&
           !inSet(NoValueConditionTypes, t) && !inSet(SubstringConditionTypes, t) &&
           !c_.UseAnotherFilter;
}

void TCondition::GetNumbersConvertedFromStringsBasedOnConditionType(const std::string& text,
                                                                    float& value, int32_t& intValue,
                                                                    double& datetime) const {
    if (!convertValueText(fieldKind(), c_.condtype, text, value, intValue, datetime)) {
        value = 0;
        intValue = 0;
        datetime = kConditionBlankDate;
    }
}

bool TCondition::StrAndOtherStrMightNeedToBeConverted() const {
    const CT t = c_.condtype;
    return !c_.UseAnotherFilter && t != CT::condIntegerRange && t != CT::condNotIntegerRange &&
           !inSet(NoValueConditionTypes, t);
}

bool TCondition::OtherStrMightNeedToBeConverted() const {
    return StrAndOtherStrMightNeedToBeConverted() && inSet(TwoValueConditionTypes, c_.condtype);
}

bool TCondition::PutConditionValueString(int which, const std::string& dataString) {
    const CT t = c_.condtype;
    VT vt = VT::condvaluetypeConstant;
    std::string text;
    float f = 0;
    int32_t i = 0;
    double d = kConditionBlankDate;
    if (c_.UseAnotherFilter || (which == 1 && !inSet(TwoValueConditionTypes, t))) {
        text = which == 0 ? textutil::trim(dataString) : std::string();
    } else {
        std::string tt = textutil::trim(dataString);
        bool marked = false;
        if (t != CT::condIntegerRange && t != CT::condNotIntegerRange &&
            !inSet(NoValueConditionTypes, t) && !tt.empty() && tt[0] == '<')
            for (int k = 0; k < 3; ++k)
                if (startsWithNoCase(tt, kValueMarkers[k])) {
                    vt = static_cast<VT>(k);
                    tt = tt.substr(std::string(kValueMarkers[k]).size());
                    marked = true;
                    break;
                }
        if (vt == VT::condvaluetypeConstant) {
            text = marked ? tt : dataString;
            if (MustConvertStringsToNumbersBasedOnConditionType()) {
                GetNumbersConvertedFromStringsBasedOnConditionType(text, f, i, d);
                text.clear();
            }
        } else {
            text = tt;
        }
    }
    // The side's value, and its field lookup starts afresh.
    auto setSide = [&](VT& type, std::string& str, float& value, int32_t& intValue,
                       double& datetime, bool& tried, uint16_t& savedField, int32_t& savedLoc) {
        type = vt;
        str = text;
        value = f;
        intValue = i;
        datetime = d;
        tried = false;
        savedField = 0;
        savedLoc = 0;
    };
    if (which == 1)
        setSide(c_.OtherValueType, c_.otherstr, c_.othervalue, c_.intothervalue, c_.otherdatetime,
                TriedSavedOtherStrLookup, c_.SavedotherstrSGFieldType, c_.SavedotherstrBusLoc);
    else
        setSide(c_.ValueType, c_.str, c_.value, c_.intvalue, c_.datetime, TriedSavedStrLookup,
                c_.SavedstrSGFieldType, c_.SavedstrBusLoc);
    return true;
}

}  // namespace kx
