#include "case/element/DynamicsHooks.hpp"

#include <algorithm>

#include "case/bus/Bus.hpp"
#include "case/element/DynamicModelList.hpp"
#include "case/element/PSElement.hpp"
#include "core/captions/FieldList.hpp"
#include "core/text/TextConvert.hpp"
#include "objects/base/ClassInfo.hpp"

namespace kx {

namespace {

std::map<const ClassInfo*, const TTSResultInputClass*>& resultClasses() {
    static std::map<const ClassInfo*, const TTSResultInputClass*> m;
    return m;
}

TPSElement& asElement(TVmObject& o) {
    return static_cast<TPSElement&>(o);
}
const TPSElement& asElement(const TVmObject& o) {
    return static_cast<const TPSElement&>(o);
}

// Declares the save fields of the result-input class on the element class:
// Boolean fields entered at authority level 1000 and toggled YES/NO.
void declareSaveFields(ClassInfo& cls, const TTSResultInputClass& rc) {
    TSGFieldList fields;
    rc.SGFieldSaveFieldsList(fields, TTSResultInputFieldTypes::tsriftAll);
    for (int32_t i = 0; i < fields.Count(); ++i) {
        const auto field = static_cast<uint16_t>(fields.item(i)->TheField);
        FieldDecl& d = cls.declareField(field);
        d.text = [field](const TVmObject& o, const FieldTextArgs&) {
            return asElement(o).TSRI_SGGetBoolean(field) ? std::string("YES") : std::string("NO ");
        };
        d.value = [field](const TVmObject& o, int32_t, TOutputType, bool& valid) {
            valid = true;
            return asElement(o).TSRI_SGGetBoolean(field) ? 1.0 : 0.0;
        };
        d.enterLevel = [field](const TVmObject& o, int32_t) {
            return TSRI_EnterAuthorityLevel(o.classInfo(), field);
        };
        d.put = [field](TVmObject& o, int32_t, const std::string& text, std::string&) {
            return asElement(o).TSRI_PutBoolean(field, TextToBoolean(text));
        };
        d.toggleAllow = [](const TVmObject&, int32_t) { return true; };
        d.toggleChoices = [](const TVmObject&, int32_t, std::vector<std::string>& choices) {
            choices.push_back("YES");
            choices.push_back("NO");
        };
        d.toggleToNext = [field](TVmObject& o, int32_t) {
            TPSElement& e = asElement(o);
            e.TSRI_PutBoolean(field, !e.TSRI_SGGetBoolean(field));
        };
    }
}

}  // namespace

// ---------------------------------------------------------------------
// TTSResultInputClass

void TTSResultInputClass::addSaveField(uint16_t field) {
    if (!HasSaveField(field)) saveFields_.push_back(field);
}

void TTSResultInputClass::addValueField(uint16_t valueField, uint16_t saveField, int dynamicKind,
                                        int32_t locations) {
    if (!values_.count(valueField)) valueOrder_.push_back(valueField);
    values_[valueField] = ValueField{saveField, dynamicKind, locations};
}

int32_t TTSResultInputClass::SaveIndex(uint16_t field) const {
    auto it = std::find(saveFields_.begin(), saveFields_.end(), field);
    return it == saveFields_.end() ? 0 : static_cast<int32_t>(it - saveFields_.begin()) + 1;
}

uint16_t TTSResultInputClass::SaveFieldOfValueField(uint16_t field) const {
    auto it = values_.find(field);
    return it == values_.end() ? 0 : it->second.saveField;
}

bool TTSResultInputClass::ValueFieldIsDynamic(uint16_t field, int& kind) const {
    kind = 0;
    auto it = values_.find(field);
    if (it == values_.end() || it->second.kind < 0) return false;
    kind = it->second.kind;
    return true;
}

void TTSResultInputClass::SGFieldSaveFieldsList(TSGFieldList& list,
                                                TTSResultInputFieldTypes) const {
    for (uint16_t f : saveFields_)
        list.addfield(f, 0);
}

void TTSResultInputClass::SGFieldValueFieldsList(TSGFieldList& list,
                                                 TTSResultInputFieldTypes types) const {
    for (uint16_t f : valueOrder_) {
        const ValueField& v = values_.at(f);
        if (types == TTSResultInputFieldTypes::tsriftStateOnly && v.kind >= 0 &&
            v.kind != kTSDynamicState)
            continue;
        if (types == TTSResultInputFieldTypes::tsriftAllEnumerateStates && v.kind >= 0) {
            for (int32_t loc = 1; loc <= v.locations; ++loc)
                list.addfield(f, loc);
        } else {
            list.addfield(f, 0);
        }
    }
}

// ---------------------------------------------------------------------
// TTSResultInputObject

bool TTSResultInputObject::Selected(int32_t saveIndex) const {
    if (saveIndex < 1 || saveIndex > static_cast<int32_t>(bits_.size())) return false;
    return bits_[static_cast<std::size_t>(saveIndex - 1)];
}

void TTSResultInputObject::Select(int32_t saveIndex, bool on) {
    if (saveIndex < 1 || saveIndex > static_cast<int32_t>(bits_.size())) return;
    bits_[static_cast<std::size_t>(saveIndex - 1)] = on;
}

bool TTSResultInputObject::HasSomeDataSaved() const {
    return std::find(bits_.begin(), bits_.end(), true) != bits_.end();
}

void TTSResultInputObject::SetFullSave() {
    std::fill(bits_.begin(), bits_.end(), true);
}

// ---------------------------------------------------------------------
// Class operations

const TTSResultInputClass* GetTransientResultInputClass(const ClassInfo& cls) {
    for (const ClassInfo* c = &cls; c; c = c->parent()) {
        auto it = resultClasses().find(c);
        if (it != resultClasses().end()) return it->second;
    }
    return nullptr;
}

void SetTransientResultInputClass(const ClassInfo& cls, const TTSResultInputClass* resultClass) {
    resultClasses()[&cls] = resultClass;
    if (resultClass) declareSaveFields(const_cast<ClassInfo&>(cls), *resultClass);
}

bool TSRI_HasSaveField(const ClassInfo& cls, uint16_t field) {
    const TTSResultInputClass* rc = GetTransientResultInputClass(cls);
    return rc && rc->HasSaveField(field);
}

bool TSRI_HasValueField(const ClassInfo& cls, uint16_t field) {
    const TTSResultInputClass* rc = GetTransientResultInputClass(cls);
    return rc && rc->HasValueField(field);
}

bool TSRI_ValueFieldIsDynamic(const ClassInfo& cls, uint16_t field, int& kind) {
    kind = 0;
    const TTSResultInputClass* rc = GetTransientResultInputClass(cls);
    return rc && rc->ValueFieldIsDynamic(field, kind);
}

void TSRI_SGFieldSaveFieldsList(const ClassInfo& cls, TSGFieldList& list,
                                TTSResultInputFieldTypes types) {
    if (const TTSResultInputClass* rc = GetTransientResultInputClass(cls))
        rc->SGFieldSaveFieldsList(list, types);
}

void TSRI_SGFieldValueFieldsList(const ClassInfo& cls, TSGFieldList& list,
                                 TTSResultInputFieldTypes types) {
    if (const TTSResultInputClass* rc = GetTransientResultInputClass(cls))
        rc->SGFieldValueFieldsList(list, types);
}

uint16_t TSRI_DefaultPlotField(const ClassInfo& cls) {
    const TTSResultInputClass* rc = GetTransientResultInputClass(cls);
    return rc ? rc->DefaultPlotField : 0;
}

int32_t TSRI_EnterAuthorityLevel(const ClassInfo& cls, uint16_t field) {
    return TSRI_HasSaveField(cls, field) ? 1000 : -1;
}

// ---------------------------------------------------------------------
// TPSElement: result inputs and model hooks

void TPSElement::SetTransientResultInput(std::unique_ptr<TTSResultInputObject> how) {
    transientInput_ = std::move(how);
}

bool TPSElement::TSRI_SGGetBoolean(uint16_t field) const {
    const TTSResultInputClass* rc = GetTransientResultInputClass(classInfo());
    if (!rc) return false;
    uint16_t save = field;
    if (!rc->HasSaveField(save)) {
        save = rc->SaveFieldOfValueField(field);
        if (!rc->HasSaveField(save)) return false;
    }
    if (transientInput_) return transientInput_->Selected(rc->SaveIndex(save));
    return rc->AlwaysSaveTheseFields;
}

bool TPSElement::SpecialDirectBooleanPutData(uint16_t field, bool value) {
    const TTSResultInputClass* rc = GetTransientResultInputClass(classInfo());
    const int32_t index = rc ? rc->SaveIndex(field) : 0;
    if (index < 1) return false;
    if (!transientInput_) {
        if (!value) return true;
        transientInput_ = std::make_unique<TTSResultInputObject>(*rc);
    }
    transientInput_->Select(index, value);
    return true;
}

bool TPSElement::TSRI_PutBoolean(uint16_t field, bool value) {
    if (!TSRI_HasSaveField(classInfo(), field)) return false;
    return SpecialDirectBooleanPutData(field, value);
}

bool TPSElement::TSRI_HasSomeDataSaved() const {
    return transientInput_ && transientInput_->HasSomeDataSaved();
}

void TPSElement::TransientResultInputSetFullSave() {
    const TTSResultInputClass* rc = GetTransientResultInputClass(classInfo());
    if (!rc) return;
    if (!transientInput_) transientInput_ = std::make_unique<TTSResultInputObject>(*rc);
    transientInput_->SetFullSave();
}

std::string TPSElement::sgGetColHeaderUsingTSObject(uint16_t field, int32_t index) const {
    std::string name;
    int kind = 0;
    if (TSRI_ValueFieldIsDynamic(classInfo(), field, kind))
        if (const TTSGenericObject* model = GetTSGenericObjectByFieldState(field)) {
            name = kind == kTSDynamicOther   ? model->TxClassGetExternalOtherName(index)
                   : kind == kTSDynamicInput ? model->TxClassGetExternalInputName(index)
                                             : model->TxClassGetExternalStateName(index);
        }
    const ClassInfo& c = classInfo();
    if (!name.empty()) return c.SGGetColHeader(field, 0) + "\\" + name;
    return c.SGGetColHeader(field, index);
}

TTSGenericObject* TBus::FindTSModel(const std::string& modelType) const {
    for (const TTSGenericObjectList* l :
         {static_cast<const TTSGenericObjectList*>(&TSLoadCharacteristicModelList),
          static_cast<const TTSGenericObjectList*>(&TSLoadRelayModelList),
          static_cast<const TTSGenericObjectList*>(&TSLoadDistGenModelList)})
        if (TTSGenericObject* m = l->FindWithSameModelType(modelType)) return m;
    return nullptr;
}

}  // namespace kx
