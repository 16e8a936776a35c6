#include "objects/model/ObjectExtras.hpp"

#include <algorithm>
#include <tuple>

#include "platform/Exception.hpp"
#include "core/text/GlobalEnums.hpp"
#include "core/io/Stream.hpp"
#include "objects/model/CaseDataModel.hpp"
#include "objects/base/ClassInfo.hpp"
#include "objects/base/DataModel.hpp"
#include "objects/base/FieldListText.hpp"
#include "objects/base/ObjectSwitches.hpp"
#include "objects/base/RegisterObjectBase.hpp"
#include "objects/base/Registry.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/VariableNameManager.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TVmGeoDataLine, TVmObject)
KX_VM_CLASS_DEFINE(TVmSpatialData, TVmObject)

bool sgCanGetFromExternalDS(const TVmObject&, uint16_t, int32_t) {
    return false;
}

bool sgCanGetfromInternalDataModel(const TVmObject& obj, uint16_t field, int32_t) {
    auto* f = obj.classInfo().aspect(field, &FieldDecl::fromInternalModel);
    return f ? (*f)(obj.classInfo()) : false;
}

bool sgShowInRealTimeMode(const TVmObject& obj, uint16_t field, int32_t loc) {
    return field == 0 || sgCanGetFromExternalDS(obj, field, loc) ||
           sgCanGetfromInternalDataModel(obj, field, loc);
}

namespace {

std::vector<std::string> dataSourceCaptions(const TVmObject& obj, TVmGenericDataModel* dm,
                                            bool internal) {
    std::vector<std::string> out;
    TSGFieldList all;
    objectSwitches().SGShowAllAvailableFields = false;
    addAllFields(obj.classInfo(), all, nullptr);
    objectSwitches().SGShowAllAvailableFields = true;
    uint8_t mode = GetProgramMode();
    SetProgramMode(1);
    for (int i = 0; i < all.Count(); ++i) {
        auto field = static_cast<uint16_t>(all.item(i)->TheField);
        int32_t loc = all.item(i)->busloc;
        int32_t maxLoc = 0;
        std::string caption = obj.classInfo().SGGetFieldAvail(field, loc, maxLoc, dm);
        bool ok = internal ? sgCanGetfromInternalDataModel(obj, field, loc)
                           : sgCanGetFromExternalDS(obj, field, loc);
        if (!caption.empty() && ok) out.push_back(caption);
    }
    SetProgramMode(mode);
    return out;
}

}  // namespace

std::vector<std::string> loadCanAlwaysGetFromInternalDataModelFields(const TVmObject& obj,
                                                                     TVmGenericDataModel* dm) {
    return dataSourceCaptions(obj, dm, true);
}

std::vector<std::string> loadCanGetFromExternalDSFields(const TVmObject& obj,
                                                        TVmGenericDataModel* dm) {
    return dataSourceCaptions(obj, dm, false);
}

std::string getXMLIDTag(const TVmObject& obj, bool closing) {
    return (closing ? "</" : "<") + obj.classInfo().objectName() + ">";
}

void writeAsXML(const TVmObject& obj, std::vector<std::string>& lines, const std::string& version,
                const std::string& buildDate, bool includeXMLIntroTag,
                const std::string& xmlVersion, const std::string& xmlEncoding) {
    if (includeXMLIntroTag)
        lines.push_back("<?xml version=\"" + xmlVersion + "\" encoding=\"" + xmlEncoding + "\"?>");
    if (!textutil::trim(version).empty()) lines.push_back("<VERSION>" + version + "</VERSION>");
    if (!textutil::trim(buildDate).empty())
        lines.push_back("<BUILDDATE>" + buildDate + "</BUILDDATE>");
    lines.push_back(getXMLIDTag(obj, false));
    lines.push_back(getXMLIDTag(obj, true));
}

std::string generateUniqueLabel(const TVmObject& obj) {
    return obj.whoAmINoSpaces(TIDType::idNameKV, true);
}

std::string assignUniqueLabel(TVmObject& obj) {
    TVmGenericDataModel* dm = obj.getDataModel();
    if (!dm || !dm->objectLabels()) return {};
    std::string primary = dm->objectLabels()->getPrimaryLabelForObjectAsString(&obj, "'");
    if (!primary.empty()) return textutil::upper(obj.classInfo().objectName()) + " " + primary;
    std::string label = generateUniqueLabel(obj);
    if (!label.empty()) dm->addPrimaryLabelForObject(label, &obj);
    return label;
}

void WalkObjectDependencies(std::deque<TVmObjectDependenciesRecord>& queue, TListByClass& lists,
                            const DependencyVisit& visit, TVmGenericDataModel* dm) {
    std::unordered_set<const TVmObject*> visited;
    std::vector<TVmObject*> deps;
    while (!queue.empty()) {
        TVmObjectDependenciesRecord rec = queue.front();
        queue.pop_front();
        deps.clear();
        if (!rec.object || !visited.insert(rec.object).second) continue;
        if (visit) visit(rec.object, rec.dependent, lists);
        rec.object->GetDependencies(deps, dm);
        for (TVmObject* dep : deps)
            queue.push_back({dep, rec.object});
    }
}

VmPtr<TVmGeoDataLine> TVmGeoDataLine::LoadGeoDataLine(TStream& s, int) {
    auto line = makeVm<TVmGeoDataLine>();
    s.ReadValue<uint16_t>();
    int32_t n = s.ReadValue<int32_t>();
    if (n < 0) throw EReadError("Negative latitude count of a geographic line");
    s.RequireRemaining(static_cast<int64_t>(n) * 8 + 4, "latitudes");
    std::vector<double> lat(static_cast<std::size_t>(n));
    for (double& v : lat)
        v = s.ReadValue<double>();
    int32_t m = s.ReadValue<int32_t>();
    if (m != n) throw EReadError("Latitude and longitude counts of a geographic line differ");
    s.RequireRemaining(static_cast<int64_t>(m) * 8, "longitudes");
    for (int32_t i = 0; i < m; ++i)
        line->AddPoint(lat[static_cast<std::size_t>(i)], s.ReadValue<double>());
    return line;
}

void TVmGeoDataLine::Store(TStream& s, int) const {
    s.WriteValue<uint16_t>(0);
    s.WriteValue<int32_t>(Count());
    for (double v : lat_)
        s.WriteValue<double>(v);
    s.WriteValue<int32_t>(Count());
    for (double v : lon_)
        s.WriteValue<double>(v);
}

VmPtr<TVmGeoDataLine> TVmGeoDataLine::CreateCopy(const TVmGeoDataLine& source) {
    TMemoryStream s;
    source.Store(s, 99999);
    s.SetPosition(0);
    return LoadGeoDataLine(s, 99999);
}

// ---------------------------------------------------------------------
// Expression variables

TVariable::TVariable(uint16_t field, int32_t loc, bool blankIsZero, bool evaluateInRef)
    : BlankIsZero(blankIsZero), EvaluateInRef(evaluateInRef), fsgFieldType(field), fBusLoc(loc) {}

void TVariable::setSgFieldType(uint16_t f) {
    fsgFieldType = f;
    FieldTypeType = TSGFieldTypeType::sgFieldTypeUseDefault;
}

void TVariable::setBusLoc(int32_t l) {
    fBusLoc = l;
    FieldTypeType = TSGFieldTypeType::sgFieldTypeUseDefault;
}

TVariableObject::TVariableObject(TVmObject* obj, const std::string& expressionName, uint16_t field,
                                 int32_t loc, bool blankIsZero, bool evaluateInRef)
    : TVariable(field, loc, blankIsZero, evaluateInRef),
      ExpressionName(expressionName),
      fvmobject(obj) {
    setEvaluateEveryTimeStep(fEvaluateEveryTimeStep);
}

void TVariableObject::setVmobject(TVmObject* obj) {
    fvmobject = obj;
    FieldTypeType = TSGFieldTypeType::sgFieldTypeUseDefault;
    setEvaluateEveryTimeStep(fEvaluateEveryTimeStep);
}

void TVariableObject::setSgFieldType(uint16_t f) {
    TVariable::setSgFieldType(f);
    setEvaluateEveryTimeStep(fEvaluateEveryTimeStep);
}

void TVariableObject::setBusLoc(int32_t l) {
    TVariable::setBusLoc(l);
    setEvaluateEveryTimeStep(fEvaluateEveryTimeStep);
}

void TVariableObject::setEvaluateEveryTimeStep(TTSRASEvaluationType v) {
    if (fvmobject) {
        bool first = false, second = false;
        if (fvmobject->IsValidTransientRASField(fsgFieldType, fBusLoc, first, second)) {
            if (second) {
                fEvaluateEveryTimeStep = TTSRASEvaluationType::tsrasetYes;
                return;
            }
            TSGFieldTypeType t = variableType(&fvmobject->classInfo(), fsgFieldType, fBusLoc);
            if (v == TTSRASEvaluationType::tsrasetdxdt &&
                (t == TSGFieldTypeType::SGFieldTypeString ||
                 t == TSGFieldTypeType::SGFieldTypeSingleComplexMag)) {
                fEvaluateEveryTimeStep = TTSRASEvaluationType::tsrasetYes;
                return;
            }
        }
    }
    fEvaluateEveryTimeStep = v;
}

std::string TVariableObject::StringDescription() const {
    if (fvmobject)
        return fvmobject->whoAmI(TIDType::idNameNum, true) + " : " +
               fvmobject->classInfo().sgGetFieldDescription(fsgFieldType, fBusLoc);
    return textutil::trim(ExpressionName).empty() ? "ERROR: in Object" : ExpressionName;
}

void TVariableObjectKeyValueDictionary::ResetDictionary() {
    values_.clear();
    ReferenceValuesHaveBeenPopulated = false;
}

void TVariableObjectKeyValueDictionary::AddOne(const TVmObject* obj, uint16_t field, int32_t loc,
                                               double value, const std::string& text) {
    values_.emplace(std::make_tuple(obj, field, loc), std::make_pair(value, text));
}

bool TVariableObjectKeyValueDictionary::FindValue(const TVmObject* obj, uint16_t field, int32_t loc,
                                                  double& value, std::string& text) const {
    auto it = values_.find(std::make_tuple(obj, field, loc));
    if (it == values_.end()) {
        value = 0;
        text.clear();
        return false;
    }
    value = it->second.first;
    text = it->second.second;
    return true;
}

void TVmGeneralDataList::doSort() {
    std::sort(items_.begin(), items_.end(), std::less<TVmObject*>());
    sorted_ = true;
}

TVmObject* const* TVmGeneralDataList::findDataObject(const TVmObject* obj, int& loc) const {
    loc = 0;
    if (!obj || items_.empty()) return nullptr;
    if (!sorted_) {
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i] == obj) {
                loc = static_cast<int>(i);
                return &items_[i];
            }
        loc = count();
        return nullptr;
    }
    auto it = std::lower_bound(
        items_.begin(), items_.end(), obj,
        [](const TVmObject* a, const TVmObject* b) { return std::less<const TVmObject*>()(a, b); });
    loc = static_cast<int>(it - items_.begin());
    return it != items_.end() && *it == obj ? &*it : nullptr;
}

float THistory::RetrieveValueAtIndex(int32_t key, uint16_t kind, bool& found) {
    std::stable_sort(records_.begin(), records_.end(),
                     [](const Record& a, const Record& b) { return a.key < b.key; });
    auto it = std::lower_bound(records_.begin(), records_.end(), key,
                               [](const Record& r, int32_t k) { return r.key < k; });
    for (; it != records_.end() && it->key == key; ++it)
        if (it->kind == kind) {
            found = true;
            return it->value;
        }
    found = false;
    return 0.0f;
}

std::unique_ptr<std::vector<THistory::Record>> THistory::RetrieveAllValues(uint16_t kind) const {
    auto out = std::make_unique<std::vector<Record>>();
    for (const Record& r : records_)
        if (r.kind == kind) out->push_back(r);
    if (out->empty()) return nullptr;
    std::stable_sort(out->begin(), out->end(),
                     [](const Record& a, const Record& b) { return a.key < b.key; });
    return out;
}

bool GetExpressionVariables(const TVmObject& obj, const IExpressionVariableReader* expression,
                            const std::array<TVariable*, 8>& variables, TVmDVector& vector,
                            std::vector<std::string>& strings) {
    bool result = true;
    const auto* model = dynamic_cast<const TVmDataModel*>(obj.getDataModel());
    const bool fromReference =
        model && model->CTGReferenceValueDictionary &&
        model->GLOBAL_AllowSpecialHandlingOfModelExpressionsConditionsAndFilters;
    for (int i = 1; i <= 8; ++i) {
        TVariable* v = variables[static_cast<size_t>(i - 1)];
        if (!v) continue;
        double value = 0.0;
        std::string text;
        TSGFieldTypeType type = TSGFieldTypeType::sgFieldTypeUseDefault;
        bool valid = false;
        if (const auto* bound = dynamic_cast<const TVariableObject*>(v)) {
            valid = expression && expression->GetModelFieldValue(*bound, value, text, type);
        } else {
            const uint16_t field = v->sgFieldType();
            const int32_t loc = v->BusLoc();
            if (v->FieldTypeType == TSGFieldTypeType::sgFieldTypeUseDefault)
                v->FieldTypeType = variableType(&obj.classInfo(), field, loc);
            type = v->FieldTypeType;
            const bool numeric = type != TSGFieldTypeType::SGFieldTypeString &&
                                 type != TSGFieldTypeType::SGFieldTypeSingleComplexMag;
            if (v->EvaluateInRef && fromReference) {
                model->CTGReferenceValueDictionary->FindValue(&obj, field, loc, value, text);
                double parsed = 0.0;
                valid = !numeric || v->BlankIsZero || textutil::tryParseReal(text, parsed);
            } else if (numeric) {
                value = obj.SGGetValue(field, loc, obj.GetOutputType(), valid);
                if (!valid && v->BlankIsZero) {
                    value = 0.0;
                    valid = true;
                }
            } else {
                text = obj.SGGetField(field, loc, 10, 16);
                valid = true;
            }
        }
        switch (type) {
            case TSGFieldTypeType::SGFieldTypeSingle:
            case TSGFieldTypeType::SGFieldTypeInteger:
            case TSGFieldTypeType::sgFieldTypeVector:
                vector.Put(i, value);
                break;
            case TSGFieldTypeType::SGFieldTypeString:
            case TSGFieldTypeType::SGFieldTypeSingleComplexMag:
                if (strings.size() < static_cast<size_t>(i)) strings.resize(static_cast<size_t>(i));
                strings[static_cast<size_t>(i - 1)] = text;
                break;
            default:
                break;
        }
        if (!valid) result = false;
    }
    return result;
}

void registerObjectExtras(Registry& r) {
    r.addClass(TVmGeoDataLine::Class());
    ClassInfo& spatial = TVmSpatialData::Class();
    if (!spatial.sealed()) {
        ClassHooks& h = spatial.hooks();
        h.sgGetFieldAvail = [](const ClassInfo&, uint16_t, int32_t, int32_t& maxLoc,
                               TVmGenericDataModel*) {
            maxLoc = 0;
            return std::string();
        };
        h.sgGetColHeader = [](const ClassInfo&, uint16_t, int32_t, TVmGenericDataModel*) {
            return std::string();
        };
        h.sgGetFieldDescription = [](const ClassInfo&, uint16_t, int32_t) { return std::string(); };
        spatial.seal();
    }
    r.addClass(spatial);
}

}  // namespace kx
