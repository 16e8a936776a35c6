#pragma once
// Custom field descriptions: per object class, how many custom values of
// each kind (float 351, string 1176, integer 2488) the class offers, their
// captions and headers, and the allowed choices of each value. One default
// description serves every class without one of its own. One process-wide
// list holds them.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "objects/base/VmObject.hpp"

namespace kx {

class TStream;
class TCustomFieldTypeToggleChoiceList;

constexpr uint16_t kFieldCustomFloat = 351;
constexpr uint16_t kFieldCustomString = 1176;
constexpr uint16_t kFieldCustomInteger = 2488;

// One allowed choice of a custom value.
class TCustomFieldTypeToggleChoice : public TVmObject {
    KX_VM_CLASS(TCustomFieldTypeToggleChoice)
  public:
    TCustomFieldTypeToggleChoice(const ClassInfo* cls, uint16_t field, int32_t whichOne,
                                 int32_t order, TCustomFieldTypeToggleChoiceList* list);
    virtual void setChoiceString(const std::string& text) { fChoiceString = text; }
    const std::string& ChoiceString() const { return fChoiceString; }
    void ReadInfoToggleChoices(TStream& s, int version);
    void WriteInfoToggleChoices(TStream& s, int version) const;
    int64_t WriteInfoToggleChoicesNumberOfBytes() const;

    TCustomFieldTypeToggleChoiceList* MyList = nullptr;
    const ClassInfo* VmObjectClass = nullptr;
    uint16_t MySGFieldType = 0;
    int32_t WhichOne = 0;
    int32_t Order = 0;

  protected:
    std::string fChoiceString;
};

class TCustomFieldTypeToggleChoiceString : public TCustomFieldTypeToggleChoice {
    KX_VM_CLASS(TCustomFieldTypeToggleChoiceString)
  public:
    using TCustomFieldTypeToggleChoice::TCustomFieldTypeToggleChoice;
};

class TCustomFieldTypeToggleChoiceInteger : public TCustomFieldTypeToggleChoice {
    KX_VM_CLASS(TCustomFieldTypeToggleChoiceInteger)
  public:
    TCustomFieldTypeToggleChoiceInteger(const ClassInfo* cls, uint16_t field, int32_t whichOne,
                                        int32_t order, TCustomFieldTypeToggleChoiceList* list);
    void setChoiceString(const std::string& text) override;
    int32_t ChoiceInteger = 0;
};

class TCustomFieldTypeToggleChoiceFloat : public TCustomFieldTypeToggleChoice {
    KX_VM_CLASS(TCustomFieldTypeToggleChoiceFloat)
  public:
    TCustomFieldTypeToggleChoiceFloat(const ClassInfo* cls, uint16_t field, int32_t whichOne,
                                      int32_t order, TCustomFieldTypeToggleChoiceList* list);
    void setChoiceString(const std::string& text) override;
    double ChoiceFloat = 0.0;
};

// The choices of one custom value, sorted lazily by order.
class TCustomFieldTypeToggleChoiceList {
  public:
    void add(VmPtr<TCustomFieldTypeToggleChoice> c);
    void SortIfNeeded();
    bool remove(const TCustomFieldTypeToggleChoice* c);
    TCustomFieldTypeToggleChoice* findByOrder(int32_t order) const;
    int count() const { return static_cast<int>(items_.size()); }
    TCustomFieldTypeToggleChoice* item(int i) const { return items_[i].get(); }
    bool ListSortMayBeOutOfDate = false;

  private:
    std::vector<VmPtr<TCustomFieldTypeToggleChoice>> items_;
};

// The description of one kind of custom value of one class.
class TCustomFieldTypeDescription : public TVmObject {
    KX_VM_CLASS(TCustomFieldTypeDescription)
  public:
    TCustomFieldTypeDescription(const ClassInfo* cls, uint16_t field);
    // Load: one kind block of the record.
    TCustomFieldTypeDescription(TStream& s, int version, const ClassInfo* cls);
    void Store(TStream& s, int version) const;

    std::string GetFieldCaptionOf(int which) const;
    std::string GetHeaderCaptionOf(int which) const;
    void PutFieldCaptionOf(int which, const std::string& value);
    void PutHeaderCaptionOf(int which, const std::string& value);
    bool IsOneOfTheDefaults() const { return VmObjectClass == nullptr; }
    static bool IsDefaultName(const std::string& text);
    static uint16_t GetFieldTypeFromString(const std::string& text);
    static std::string GetStringFromFieldType(uint16_t field);

    // Caption lists as text and back.
    static std::string JoinCaptionList(const std::vector<std::string>& captions);
    static std::vector<std::string> ParseCaptionList(const std::string& text, int max);

    // --- Allowed choices (k = location + 1) ---
    bool HasToggleChoices(int32_t k) const;
    void GetToggleChoices(int32_t k, std::vector<std::string>& list) const;
    TCustomFieldTypeToggleChoice* FindToggleChoice(int32_t k, int32_t order) const;
    TCustomFieldTypeToggleChoice* AddToggleChoice(int32_t k, int32_t order);
    std::string FindClosestChoice(int32_t k, const std::string& text) const;
    bool RemoveToggleChoice(const TCustomFieldTypeToggleChoice* c);
    void GetListOfToggleChoices(std::vector<TVmObject*>& list) const;
    void ReadInfoToggleChoices(TStream& s, int version, int64_t blockBytes);
    void WriteInfoToggleChoices(TStream& s, int version) const;
    int64_t WriteInfoToggleChoicesNumberOfBytes() const;
    bool hasAnyChoiceList() const { return !MyToggleChoices.empty(); }

    const ClassInfo* VmObjectClass = nullptr;
    uint16_t theFieldType = 0;
    int32_t MaxNumberOf = 5;
    std::vector<std::string> fFieldCaptions;
    std::vector<std::string> fHeaderCaptions;
    std::map<int32_t, std::unique_ptr<TCustomFieldTypeToggleChoiceList>> MyToggleChoices;
};

// The descriptions of one class (or the default item without class).
class TCustomFieldDescription : public TVmObject {
    KX_VM_CLASS(TCustomFieldDescription)
  public:
    explicit TCustomFieldDescription(const ClassInfo* cls);
    // Load: one item of the record; `cls` resolved by the caller.
    TCustomFieldDescription(TStream& s, int version, const ClassInfo* cls);
    virtual void Store(TStream& s, int version) const;

    static uint16_t GetSGFieldTypeFromBusLoc(int kind);
    static int GetBusLocFromSGFieldType(uint16_t field);
    TCustomFieldTypeDescription* GetTypeDescription(int kind, bool create);
    TCustomFieldTypeDescription* FindTypeDescription(uint16_t field) const;
    TCustomFieldTypeDescription* AddTypeDescription(uint16_t field);
    int32_t MaxNumberOfType(uint16_t field) const;
    std::string GetFieldCaption(uint16_t field, int n) const;
    std::string GetHeaderCaption(uint16_t field, int n) const;
    bool hasAnyKind() const;
    void clearKind(int kind) { ClassesInfo[kind].reset(); }
    bool RemoveToggleChoice(const TCustomFieldTypeToggleChoice* c);
    void GetListOfToggleChoices(std::vector<TVmObject*>& list) const;

    const ClassInfo* VmObjectClass = nullptr;
    std::array<VmPtr<TCustomFieldTypeDescription>, 3> ClassesInfo;
};

class TCustomFieldTypeDescriptionList {
  public:
    TCustomFieldTypeDescriptionList();
    ~TCustomFieldTypeDescriptionList();

    TCustomFieldDescription* FindClassDescription(const ClassInfo* cls, bool orDefault) const;
    TCustomFieldDescription* FindOrAddClassDescription(const ClassInfo* cls);
    TCustomFieldTypeDescription* FindDescription(const ClassInfo* cls, uint16_t field) const;
    TCustomFieldTypeDescription* AddDescription(const ClassInfo* cls, uint16_t field);
    bool RemoveDescription(TCustomFieldTypeDescription* d);
    void ClearCustom();
    void GetListOfDescriptions(std::vector<TVmObject*>& list) const;
    std::string GetFieldAvailOf(const ClassInfo* cls, uint16_t field, int32_t loc, int32_t& maxLoc,
                                bool withPath) const;
    std::string GetColHeaderOf(const ClassInfo* cls, uint16_t field, int32_t loc) const;
    std::string GetFieldDescriptionOf(const ClassInfo* cls, uint16_t field, int32_t loc) const;
    int32_t GetWhichDescriptionBasedOnName(const ClassInfo* cls, uint16_t field,
                                           const std::string& name) const;
    std::string GetDescriptionNameBasedOnBusLoc(const ClassInfo* cls, uint16_t field,
                                                int32_t loc) const;
    // Makes the class offer at least `count` values of the kind (bounded by
    // the record's limit of 255).
    void EnsureSpaceForLoadingClassAndType(const ClassInfo* cls, uint16_t field, int32_t count);
    void clearCache() {
        LastEnsureClass = nullptr;
        LastEnsureCustomFieldDescription = nullptr;
    }

    // Record in the case stream; classes are resolved by object name with
    // `findClass` (the case model's class lookup).
    void ReadInfo(TStream& s, int version, bool doNotOverwriteGlobalLists,
                  const std::function<const ClassInfo*(const std::string&)>& findClass);
    void WriteInfo(TStream& s, int version) const;

    // --- Allowed choices ---
    bool GetToggleAllow(const ClassInfo* cls, uint16_t field, int32_t k) const;
    void GetToggleChoices(const ClassInfo* cls, uint16_t field, int32_t k,
                          std::vector<std::string>& list) const;
    std::string FindClosestChoice(const ClassInfo* cls, uint16_t field, int32_t k,
                                  const std::string& text) const;
    TCustomFieldTypeToggleChoice* FindToggleChoice(const ClassInfo* cls, uint16_t field, int32_t k,
                                                   int32_t order) const;
    TCustomFieldTypeToggleChoice* AddToggleChoice(const ClassInfo* cls, uint16_t field, int32_t k,
                                                  int32_t order);
    bool RemoveToggleChoice(const TCustomFieldTypeToggleChoice* c);
    void GetListOfToggleChoices(std::vector<TVmObject*>& list) const;
    void WriteInfoToggleChoices(TStream& s, int version) const;
    int64_t WriteInfoToggleChoicesNumberOfBytes(int version) const;
    void ReadInfoToggleChoices(
        TStream& s, int version,
        const std::function<const ClassInfo*(const std::string&)>& findClass);

    int count() const { return static_cast<int>(items_.size()); }
    TCustomFieldDescription* item(int i) const { return items_[i].get(); }
    TCustomFieldDescription* defaultItem() const;

    TCustomFieldDescription* LastEnsureCustomFieldDescription = nullptr;
    const ClassInfo* LastEnsureClass = nullptr;

  private:
    std::vector<VmPtr<TCustomFieldDescription>> items_;
};

// The process-wide list of custom field descriptions.
TCustomFieldTypeDescriptionList& CustomFieldDescriptions();

}  // namespace kx
