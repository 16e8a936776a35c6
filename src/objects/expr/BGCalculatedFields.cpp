#include "objects/expr/BGCalculatedFields.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Exception.hpp"
#include "core/captions/MessageLog.hpp"
#include "core/text/NumberFormat.hpp"
#include "core/io/Stream.hpp"
#include "core/text/TextConvert.hpp"
#include "objects/base/AuxLineReader.hpp"
#include "objects/base/CoreBridge.hpp"
#include "objects/base/DataModel.hpp"
#include "objects/base/FieldCaptions.hpp"
#include "objects/base/RegisterObjectBase.hpp"
#include "objects/base/Registry.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/VariableNameManager.hpp"
#include "objects/base/VariableNames.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TBGCalculatedFieldCondition, TCondition)
KX_VM_CLASS_DEFINE(TBGCalculatedField, TVmObject)

namespace {

const char* const kOperationTexts[8] = {"Minimum", "Maximum",  "Sum",    "Average",
                                        "Median",  "Variance", "StdDev", "Count"};

bool readsAsText(TSGFieldTypeType t) {
    return t != TSGFieldTypeType::SGFieldTypeSingle && t != TSGFieldTypeType::SGFieldTypeInteger &&
           t != TSGFieldTypeType::sgFieldTypeVector;
}

}  // namespace

const char* BGOperationText(TBGOperation op) {
    auto i = static_cast<std::size_t>(op);
    return i < 8 ? kOperationTexts[i] : "";
}

bool BGOperationFromText(const std::string& text, TBGOperation& op) {
    const std::string u = textutil::upperTrim(text);
    auto starts = [&](const char* p) { return u.rfind(p, 0) == 0; };
    if (starts("A"))
        op = TBGOperation::Average;
    else if (starts("C"))
        op = TBGOperation::Count;
    else if (starts("MA"))
        op = TBGOperation::Maximum;
    else if (starts("ME"))
        op = TBGOperation::Median;
    else if (starts("MI"))
        op = TBGOperation::Minimum;
    else if (starts("ST"))
        op = TBGOperation::StdDev;
    else if (starts("SU"))
        op = TBGOperation::Sum;
    else if (starts("V"))
        op = TBGOperation::Variance;
    else
        return false;
    return true;
}

double ApplyBGOperation(TBGOperation op, std::vector<double> v) {
    const std::size_t n = v.size();
    if (op == TBGOperation::Count) return static_cast<double>(n);
    if (n == 0) return 0.0;
    double sum = 0.0;
    for (double x : v)
        sum += x;
    const double mean = sum / static_cast<double>(n);
    switch (op) {
        case TBGOperation::Minimum:
            return *std::min_element(v.begin(), v.end());
        case TBGOperation::Maximum:
            return *std::max_element(v.begin(), v.end());
        case TBGOperation::Sum:
            return sum;
        case TBGOperation::Average:
            return mean;
        case TBGOperation::Median:
            std::sort(v.begin(), v.end());
            return n % 2 == 1 ? v[(n + 1) / 2 - 1] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
        case TBGOperation::Variance:
        case TBGOperation::StdDev: {
            double sq = 0.0;
            for (double x : v)
                sq += (x - mean) * (x - mean);
            const double var = sq / static_cast<double>(n);
            return op == TBGOperation::Variance ? var : std::sqrt(var);
        }
        case TBGOperation::Count:
            break;
    }
    return 0.0;
}

// ---------------------------------------------------------------------
// TBGCalculatedField

TBGCalculatedField::TBGCalculatedField(const std::string& name, TVmGenericDataModel* dm,
                                       const ClassInfo* cls)
    : DataModel(dm), VmObjectClass(cls), Filter(makeVm<TFilter>(cls)) {
    Filter->ConditionClassToCreate = &TBGCalculatedFieldCondition::Class();
    if (!textutil::trim(name).empty()) Name = name;
}

TBGCalculatedField::~TBGCalculatedField() = default;

void TBGCalculatedField::SetName(const std::string& name) {
    if (!textutil::trim(name).empty()) Name = name;
}

std::string TBGCalculatedField::whoAmI(TIDType, int) const {
    return VmObjectClass ? Name + " ( " + VmObjectClass->objectName() + ")" : Name;
}

const ClassInfo* TBGCalculatedField::FindBGCalculatedFieldClass(const std::string& text) const {
    if (!DataModel) return nullptr;
    std::vector<const ClassInfo*> list;
    DataModel->modelClass().GetListOfBGCalculatedFieldClasses(list);
    const std::string key = textutil::upperTrim(text);
    for (const ClassInfo* c : list)
        if (textutil::upperTrim(c->objectName()) == key) return c;
    return nullptr;
}

const ClassInfo* TBGCalculatedField::DefaultBGCalculatedFieldClass(const TVmGenericDataModel* dm) {
    if (!dm) return nullptr;
    std::vector<const ClassInfo*> list;
    dm->modelClass().GetListOfBGCalculatedFieldClasses(list);
    return list.empty() ? nullptr : list.front();
}

TFilter* TBGCalculatedField::singleFilterReference() const {
    if (!Filter || Filter->VmObjectType() != VmObjectClass || !Filter->EnabledFilter() ||
        Filter->PreFilter || Filter->Count() != 1)
        return nullptr;
    const TCondition* c = Filter->GetFilterCondition(0);
    if (c->common().condtype != TConditionType::condMeetsFilter || !c->common().UseAnotherFilter)
        return nullptr;
    return dynamic_cast<TFilter*>(c->ConditionFilter());
}

void TBGCalculatedField::CalculateTheValue(const TVmObject* group, double& value, bool& valid,
                                           bool& isInteger) {
    value = 0.0;
    valid = false;
    isInteger = false;
    if (Evaluating) {
        CircularReferenceFound = true;
        return;
    }
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{Evaluating};
    Evaluating = true;
    CircularReferenceFound = false;
    if (!DataModel || !group) return;
    const TSGFieldTypeType type =
        variableType(VmObjectClass, UseSGFieldType, static_cast<int32_t>(UseBusLoc));
    if (Operation != TBGOperation::Count && (UseSGFieldType == 0 || readsAsText(type))) return;
    isInteger = Operation == TBGOperation::Count ||
                (type == TSGFieldTypeType::SGFieldTypeInteger &&
                 (Operation == TBGOperation::Minimum || Operation == TBGOperation::Maximum ||
                  Operation == TBGOperation::Sum));
    try {
        CachedObjectVector.clear();
        CachedValueVector.clear();
        const TVmObject* filter = UseTheFilter ? Filter.get() : nullptr;
        if (VmObjectClass && group->classInfo().inheritsFrom(VmObjectClass)) {
            auto all = DataModel->GetListOf(VmObjectClass,
                                            TAuxDataFilterMethod::auxdatafilterSTANDARD, filter);
            if (all) CachedObjectVector = std::move(*all);
        } else {
            group->SecondaryFilterClassObjects(VmObjectClass, filter, CachedObjectVector);
        }
        if (CircularReferenceFound) return;
        if (Operation == TBGOperation::Count) {
            value = static_cast<double>(CachedObjectVector.size());
            valid = true;
            return;
        }
        for (const TVmObject* o : CachedObjectVector) {
            std::string t = o->SGGetField(UseSGFieldType, static_cast<int32_t>(UseBusLoc), 32, 16);
            if (TreatBlankEntries == 1 && textutil::trim(t).empty()) continue;
            double x = TextToReal(t, 0.0);
            if (UseAbsoluteValue) x = std::fabs(x);
            CachedValueVector.push_back(x);
            valid = true;
        }
        value = ApplyBGOperation(Operation, CachedValueVector);
    } catch (const std::exception&) {
        value = 0.0;
    }
}

bool TBGCalculatedField::GetTheValue(const TVmObject* group, double& value) {
    bool valid = false, isInteger = false;
    CalculateTheValue(group, value, valid, isInteger);
    if (isInteger) value = std::nearbyint(value);
    return valid;
}

double TBGCalculatedField::GetTheValue(const TVmObject* group) {
    double v = 0.0;
    GetTheValue(group, v);
    return v;
}

std::string TBGCalculatedField::GetTheValueAsString(const TVmObject* group, int32_t digits,
                                                    int32_t decimals) {
    double v = 0.0;
    bool valid = false, isInteger = false;
    CalculateTheValue(group, v, valid, isInteger);
    if (CircularReferenceFound) return "Circular Reference";
    if (!valid) return {};
    if (isInteger) return IntToStrWidth(static_cast<int32_t>(std::nearbyint(v)), digits);
    return FormatReal(v, digits, decimals);
}

void TBGCalculatedField::GetDependencies(std::vector<TVmObject*>& list,
                                         TVmGenericDataModel* dm) const {
    TVmObject::GetDependencies(list, dm);
    if (Filter) list.push_back(Filter.get());
    switch (UseSGFieldType) {
        case 436:
        case 1436:
        case 3354:
        case 4700:
        case 4701:
            if (TVmObject* o = FindObjectForSpecialField(UseSGFieldType,
                                                         static_cast<int32_t>(UseBusLoc), this))
                list.push_back(o);
            break;
        default:
            break;
    }
}

bool TBGCalculatedField::ReadSubObjects(TAuxLineReader& reader, char delimiter,
                                        const ClassInfo* cls) {
    if (!cls || !cls->inheritsFrom(&TCondition::Class())) return false;
    std::vector<std::string> lines;
    std::string line;
    while (reader.nextNonCommentLine(line)) {
        lines.push_back(line);
        if (textutil::upper(line.substr(0, 10)) == "</SUBDATA>") break;
    }
    std::size_t pos = 0;
    return Filter->ReadConditionLines(lines, pos, delimiter, nullptr);
}

void TBGCalculatedField::WriteSubObjects(std::vector<std::string>& lines, char delimiter,
                                         const ClassInfo* cls, int indent) const {
    if (!cls || !cls->inheritsFrom(&TCondition::Class())) return;
    if (!Filter || Filter->Count() == 0 || (UseTheFilter && singleFilterReference())) return;
    Filter->WriteConditionLines(lines, delimiter, indent);
}

void TBGCalculatedField::WriteCalculatedField(TStream& s, int32_t version) const {
    const bool utf8 = version > 264;
    bridge::streamWriteString(Name, s, utf8);
    if (version > 115)
        bridge::streamWriteString(VmObjectClass ? VmObjectClass->objectName() : std::string(), s,
                                  utf8);
    s.WriteValue<uint16_t>(UseSGFieldType);
    s.WriteValue<uint32_t>(UseBusLoc);
    s.WriteValue<uint8_t>(UseAbsoluteValue ? 1 : 0);
    s.WriteValue<uint8_t>(static_cast<uint8_t>(Operation));
    s.WriteValue<uint8_t>(TreatBlankEntries);
    if (version > 194) {
        std::string reason;
        uint8_t flags = UseTheFilter ? 1 : 0;
        if (!Filter->SupportedInVersion(version, reason)) {
            flags = 0;
            if (UseTheFilter)
                bridge::addToMessageLog(
                    "Warning: The calculated field " + Name +
                        " is begin written without the option to use its filter. "
                        "The filter uses a feature that is not supported in the version of the "
                        "VmB being written: " +
                        reason,
                    clRed);
        }
        s.WriteValue<uint8_t>(flags);
    }
    Filter->WriteInfoFilter(s, version);
}

void TBGCalculatedField::ReadCalculatedField(TStream& s, int32_t version) {
    const bool utf8 = version > 264;
    Name = bridge::streamReadString(s, utf8);
    if (version < 116)
        VmObjectClass = DefaultBGCalculatedFieldClass(DataModel);
    else
        VmObjectClass = FindBGCalculatedFieldClass(bridge::streamReadString(s, utf8));
    UseSGFieldType = s.ReadValue<uint16_t>();
    UseBusLoc = s.ReadValue<uint32_t>();
    UseAbsoluteValue = s.ReadValue<uint8_t>() != 0;
    const uint8_t op = s.ReadValue<uint8_t>();
    Operation = op < 8 ? static_cast<TBGOperation>(op) : TBGOperation::Minimum;
    TreatBlankEntries = s.ReadValue<uint8_t>() != 0 ? 1 : 0;
    UseTheFilter = version < 195 || (s.ReadValue<uint8_t>() & 1u) != 0;
    if (version >= 125) {
        Filter->SetName_BECAREFULWITHTHIS(textutil::trim(bridge::streamReadString(s, utf8)));
        const std::string typeName = bridge::streamReadString(s, utf8);
        Filter->setVmObjectType(
            DataModel ? DataModel->modelClass().findVmObjectClass(textutil::trim(typeName), false)
                      : nullptr);
    }
    Filter->ReadInfo(s, version);
}

// ---------------------------------------------------------------------
// List

TBGCalculatedField* TBGCalculatedFieldList::Add(VmPtr<TBGCalculatedField> f) {
    items_.push_back(std::move(f));
    return items_.back().get();
}

bool TBGCalculatedFieldList::Remove(TBGCalculatedField* f) {
    auto it =
        std::find_if(items_.begin(), items_.end(), [f](const auto& p) { return p.get() == f; });
    if (it == items_.end()) return false;
    items_.erase(it);
    return true;
}

int TBGCalculatedFieldList::FindCalculatedFieldIndex(const std::string& name) const {
    const std::string key = textutil::upperTrim(name);
    for (int i = 0; i < Count(); ++i)
        if (textutil::upperTrim(items_[static_cast<std::size_t>(i)]->Name) == key) return i;
    return -1;
}

TBGCalculatedField* TBGCalculatedFieldList::FindCalculatedField(const std::string& name) const {
    int i = FindCalculatedFieldIndex(name);
    return i < 0 ? nullptr : Item(i);
}

int TBGCalculatedFieldList::IndexOf(const TBGCalculatedField* f) const {
    for (int i = 0; i < Count(); ++i)
        if (items_[static_cast<std::size_t>(i)].get() == f) return i;
    return -1;
}

void TBGCalculatedFieldList::WriteInfo(TStream& s, int32_t version) const {
    auto written = [version](const TBGCalculatedField& f) {
        return version >= 199 || f.Operation != TBGOperation::Count;
    };
    int32_t n = 0;
    for (const auto& f : items_)
        if (written(*f)) ++n;
    s.WriteValue<int32_t>(n);
    for (const auto& f : items_)
        if (written(*f)) f->WriteCalculatedField(s, version);
}

void TBGCalculatedFieldList::ReadInfo(TStream& s, int32_t version, TVmGenericDataModel* dm) {
    const int32_t n = s.ReadValue<int32_t>();
    // A record takes at least 13 bytes.
    if (n < 0 || static_cast<int64_t>(n) * 13 > s.Size() - s.Position())
        throw EReadError("Bad count of calculated fields");
    for (int32_t i = 0; i < n; ++i) {
        auto f = makeVm<TBGCalculatedField>("", dm,
                                            TBGCalculatedField::DefaultBGCalculatedFieldClass(dm));
        f->ReadCalculatedField(s, version);
        Add(std::move(f));
    }
}

TBGCalculatedFieldList& BGCalculatedFields() {
    static TBGCalculatedFieldList list;
    return list;
}

void WriteBGCalculatedFieldBlock(TStream& s, int32_t version) {
    if (version > 114) BGCalculatedFields().WriteInfo(s, version);
}

void ReadBGCalculatedFieldBlock(TStream& s, int32_t version, TVmGenericDataModel* dm) {
    BGCalculatedFields().ClearAll();
    if (version > 114) BGCalculatedFields().ReadInfo(s, version, dm);
}

ClassHandlers bgCalculatedFieldClassHandlers() {
    ClassHandlers h;
    h.cls = &TBGCalculatedField::Class();
    // The case model lets calculated fields be created in edit and run
    // mode alike (level 1000), like its other user definitions.
    h.createAuthorityLevel = kLevelRun;
    h.findObjectFromKeyFields = [](TVmGenericDataModel& model, KeyLookup& a) -> TVmObject* {
        const std::string name = textutil::trim(a.keyText(0));
        if (TBGCalculatedField* f = BGCalculatedFields().FindCalculatedField(name)) return f;
        if (!model.MakeANewOne(a)) return nullptr;
        a.newOneCreated = true;
        return BGCalculatedFields().Add(makeVm<TBGCalculatedField>(name, &model, nullptr));
    };
    h.getListOf = [](TVmGenericDataModel&, const ClassInfo*, TAuxDataFilterMethod how,
                     const TVmObject* filter) {
        std::vector<TVmObject*> v;
        for (int i = 0; i < BGCalculatedFields().Count(); ++i)
            if (TVmGenericDataModel::MeetsAuxFilter(BGCalculatedFields().Item(i), how, filter))
                v.push_back(BGCalculatedFields().Item(i));
        return v;
    };
    h.deleteObject = [](TVmGenericDataModel&, TVmObject* obj) {
        return BGCalculatedFields().Remove(dynamic_cast<TBGCalculatedField*>(obj));
    };
    return h;
}

}  // namespace kx
