#pragma once
// The per-element lists of dynamic models, one list per model family. A
// list owns its models, decides which of them are active, finds models by
// type and gives the text grids show for an element's models.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kx {

class TVmObject;
class TTSGenericObjectList;

// The least form of a dynamic model that the lists need: its type name,
// general class, status, element, criteria and the class answers the lists
// ask. The dynamic model data itself is a later addition.
class TTSGenericObject {
  public:
    TTSGenericObject(std::string modelType, std::string generalClass = "Model")
        : modelType_(std::move(modelType)), generalClass_(std::move(generalClass)) {}
    virtual ~TTSGenericObject() = default;

    uint8_t fStatus = 1;
    TVmObject* fTheVmObject = nullptr;
    TTSGenericObjectList* GenericList = nullptr;
    // Criteria of the model (a filter or condition); empty when none. When
    // set, the model is active for an object only when it holds.
    std::function<bool(const TVmObject*)> criteria;
    bool supplementary = false;
    bool allowSupplementaryModel = false;
    bool compositeLoadModel = false;

    virtual std::string ModelTypeObject() const { return modelType_; }
    std::string ModelGeneralClassAndType() const { return generalClass_ + ": " + modelType_; }
    bool ActiveAndCriteria(const TVmObject* obj) const;
    // Names the engine class of the model gives its other fields, inputs
    // and states (1-based index); empty beyond them.
    virtual std::string TxClassGetExternalOtherName(int32_t /*index*/) const { return {}; }
    virtual std::string TxClassGetExternalInputName(int32_t /*index*/) const { return {}; }
    virtual std::string TxClassGetExternalStateName(int32_t /*index*/) const { return {}; }
    bool hasCriteria() const { return static_cast<bool>(criteria); }

  private:
    std::string modelType_;
    std::string generalClass_;
};

class TTSGenericObjectList {
  public:
    explicit TTSGenericObjectList(bool allowMultipleActive) : allowMultiple_(allowMultipleActive) {}
    virtual ~TTSGenericObjectList() = default;
    TTSGenericObjectList(const TTSGenericObjectList&) = delete;
    TTSGenericObjectList& operator=(const TTSGenericObjectList&) = delete;

    bool AllowMultipleActive() const { return allowMultiple_; }
    void Clear() { list_.clear(); }
    int32_t Count() const { return static_cast<int32_t>(list_.size()); }
    TTSGenericObject* Item(int32_t index) const;
    TTSGenericObject* First() const { return Item(0); }
    int32_t CountActivePrimary() const;
    int32_t CountActiveSupplementary() const;
    int32_t CountActiveAll() const { return CountActivePrimary() + CountActiveSupplementary(); }
    int32_t CountInActive() const;
    // The index-th active model counting from 1.
    TTSGenericObject* ItemActive(int32_t index) const;
    // The index-th inactive model counting from 0.
    TTSGenericObject* ItemInActive(int32_t index) const;
    TTSGenericObject* GetActive(const TVmObject* useThisVmObject) const;
    void GetAllActive(std::vector<TTSGenericObject*>& list) const;

    // Adds a model (taking it); refused (and the model dropped) when a model
    // of its type exists and overwriting is off.
    bool AddTSModel(std::unique_ptr<TTSGenericObject> obj, bool overwriteExisting);
    void RemoveTSModel(TTSGenericObject* obj);
    virtual TTSGenericObject* FindWithSameModelTypeByObj(const TTSGenericObject& obj) const;
    TTSGenericObject* FindWithSameModelType(const std::string& modelType) const;

    int32_t SetAllInactive(bool includeSupplementary);
    int32_t SetAllActive(bool includeSupplementary);
    void SetOnlyOneActive(bool addToLog, TTSGenericObject* theObj);
    bool HasModels() const { return !list_.empty(); }
    bool AllInactive() const;
    void GetActiveChoices(std::vector<std::string>& choices) const;
    void SetActiveFromText(const std::string& text);
    void ToggleActiveToNext();
    std::string GetListAsString(bool justActive) const;
    std::string GetListAsStringFilteredBy(
        const std::function<bool(const TTSGenericObject&)>& filter, bool justActive) const;

  private:
    std::vector<std::unique_ptr<TTSGenericObject>> list_;
    bool allowMultiple_;
};

class TTSMachineModelList : public TTSGenericObjectList {
  public:
    TTSMachineModelList() : TTSGenericObjectList(false) {}
};
class TTSGenOtherModelList : public TTSGenericObjectList {
  public:
    TTSGenOtherModelList() : TTSGenericObjectList(true) {}
};
class TTSLoadCharacteristicModelList : public TTSGenericObjectList {
  public:
    TTSLoadCharacteristicModelList() : TTSGenericObjectList(false) {}
};
class TTSLoadRelayModelList : public TTSGenericObjectList {
  public:
    TTSLoadRelayModelList() : TTSGenericObjectList(true) {}
};
class TTSLoadDistGenModelList : public TTSGenericObjectList {
  public:
    TTSLoadDistGenModelList() : TTSGenericObjectList(false) {}
};

}  // namespace kx
