#pragma once
// Transient result inputs of case elements: which dynamics results a run
// stores for an element. An element class names its result-input class;
// the element keeps one input object, created on the first selection, with
// one selection bit per save field of that class.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kx {

class ClassInfo;
class TSGFieldList;

enum class TTSResultInputFieldTypes : uint8_t {
    tsriftAll,
    tsriftStateOnly,
    tsriftAllEnumerateStates
};

// Kinds of dynamic value fields: their locations enumerate the states,
// other fields or inputs of a dynamic model.
constexpr int kTSDynamicState = 0;
constexpr int kTSDynamicOther = 1;
constexpr int kTSDynamicInput = 2;

// A result-input class: its save fields (Boolean fields saying whether a
// quantity is saved, with save indices from 1) and the value fields of the
// saved quantities.
class TTSResultInputClass {
  public:
    explicit TTSResultInputClass(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    // Adds a save field; its save index is its position from 1.
    void addSaveField(uint16_t field);
    // Adds the value field of a save field; a dynamic one (kind 0 to 2)
    // enumerates `locations` locations.
    void addValueField(uint16_t valueField, uint16_t saveField, int dynamicKind = -1,
                       int32_t locations = 0);

    // 0 when the field is no save field.
    int32_t SaveIndex(uint16_t field) const;
    int32_t SaveFieldCount() const { return static_cast<int32_t>(saveFields_.size()); }
    bool HasSaveField(uint16_t field) const { return SaveIndex(field) > 0; }
    bool HasValueField(uint16_t field) const { return values_.count(field) != 0; }
    // The save field a value field belongs to (0 when none).
    uint16_t SaveFieldOfValueField(uint16_t field) const;
    bool ValueFieldIsDynamic(uint16_t field, int& kind) const;
    void SGFieldSaveFieldsList(TSGFieldList& list, TTSResultInputFieldTypes types) const;
    void SGFieldValueFieldsList(TSGFieldList& list, TTSResultInputFieldTypes types) const;

    // The class saves every element's quantities whatever the selection.
    bool AlwaysSaveTheseFields = false;
    uint16_t DefaultPlotField = 0;

  private:
    struct ValueField {
        uint16_t saveField = 0;
        int kind = -1;
        int32_t locations = 0;
    };
    std::string name_;
    std::vector<uint16_t> saveFields_;
    std::vector<uint16_t> valueOrder_;
    std::map<uint16_t, ValueField> values_;
};

// The result-input object of one element: one selection bit per save field.
class TTSResultInputObject {
  public:
    explicit TTSResultInputObject(const TTSResultInputClass& cls)
        : cls_(&cls), bits_(static_cast<std::size_t>(cls.SaveFieldCount()), false) {}
    const TTSResultInputClass& resultClass() const { return *cls_; }
    bool Selected(int32_t saveIndex) const;
    void Select(int32_t saveIndex, bool on);
    bool HasSomeDataSaved() const;
    void SetFullSave();

  private:
    const TTSResultInputClass* cls_;
    std::vector<bool> bits_;
};

// The result-input class of an element class: the nearest one set on it or
// an ancestor; nullptr when the class stores no dynamics results.
const TTSResultInputClass* GetTransientResultInputClass(const ClassInfo& cls);
void SetTransientResultInputClass(const ClassInfo& cls, const TTSResultInputClass* resultClass);

// The TSRI_ class operations of the element classes: answered by the
// class's result-input class, with neutral answers without one.
bool TSRI_HasSaveField(const ClassInfo& cls, uint16_t field);
bool TSRI_HasValueField(const ClassInfo& cls, uint16_t field);
bool TSRI_ValueFieldIsDynamic(const ClassInfo& cls, uint16_t field, int& kind);
void TSRI_SGFieldSaveFieldsList(const ClassInfo& cls, TSGFieldList& list,
                                TTSResultInputFieldTypes types);
void TSRI_SGFieldValueFieldsList(const ClassInfo& cls, TSGFieldList& list,
                                 TTSResultInputFieldTypes types);
uint16_t TSRI_DefaultPlotField(const ClassInfo& cls);
// Save fields are entered at authority level 1000; other fields never.
int32_t TSRI_EnterAuthorityLevel(const ClassInfo& cls, uint16_t field);

}  // namespace kx
