#pragma once
// TVmDataObject: the object that carries user data (a memo, numbered custom
// values of three kinds, a special contour value and labels) and stores
// itself as a record in the binary case stream at every stream version.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/base/VmObject.hpp"

namespace kx {

class TStream;

// A data object holds at most this many custom values of each kind: the
// counts of the record are single bytes.
constexpr int kMaxCustomValues = 255;

// The custom values of one data object. Value n (0-based, the field's
// location) is held at index n; float and integer values exist only while
// their defined flag is set; an empty string is an unset string.
class TCustomField {
  public:
    int floatCount() const { return static_cast<int>(floatValues_.size()); }
    int integerCount() const { return static_cast<int>(integerValues_.size()); }
    int stringCount() const { return static_cast<int>(stringValues_.size()); }

    double getFloat(int n, bool& defined) const;
    // Refused (false) for n outside 0 .. kMaxCustomValues - 1.
    bool setFloat(int n, double v);
    void clearFloat(int n);
    int32_t getInteger(int n, bool& defined) const;
    bool setInteger(int n, int32_t v);
    void clearInteger(int n);
    std::string getString(int n) const;
    bool setString(int n, const std::string& v);

    // Text of a float (FormatReal with digits and decimals) or an integer;
    // empty when not defined.
    std::string floatText(int n, int digits, int decimals) const;
    std::string integerText(int n) const;

    bool HasSpecialContourValue = false;
    float SpecialContourValue = 0.0f;

    // The custom-value block of the record (nothing below version 74).
    void Store(TStream& s, int version) const;
    void Load(TStream& s, int version);
    void copyValuesFrom(const TCustomField& other);
    void copyStringsFrom(const TCustomField& other);

  private:
    std::vector<double> floatValues_;
    std::vector<bool> definedFloat_;
    std::vector<int32_t> integerValues_;
    std::vector<bool> definedInteger_;
    std::vector<std::string> stringValues_;
};

class TVmDataObject : public TVmObject {
    KX_VM_CLASS(TVmDataObject)
  public:
    TVmDataObject() = default;
    // Load: construction, then the head of a record.
    TVmDataObject(TStream& s, int version);

    // True for an object made by the plain constructor, false for one read
    // from a stream; not stored.
    bool fdbNeedsUpdate = true;
    std::string TheMemo;
    TCustomField* customFields() const { return customFields_.get(); }
    TCustomField& ensureCustomFields();

    // --- Record in the case stream ---
    // Reads the head into an existing object (nothing below 169).
    void LoadNonConstructor(TStream& s, int version);
    // Writes the head (nothing below 169).
    virtual void Store(TStream& s, int version) const;
    // The label tail closing the record.
    virtual void finishStreamStore(TStream& s, int version) const;
    virtual void finishStreamLoad(TStream& s, int version, TVmGenericDataModel* dm,
                                  bool applyLabels);
    // The old head of case elements, versions 15 to 168.
    void StoreLegacyMemoAndCustom(TStream& s, int version) const;
    void LoadLegacyMemoAndCustom(TStream& s, int version);
    // True when the record at this version carries a label tail.
    bool hasLabelTail(int version) const;

    // --- Copying ---
    virtual void Assign(const TVmObject& source);
    virtual void CopyToAnotherSystem(const TVmObject& source);
    void AssignMemoandCustomStrings(const TVmObject& source);

    // --- Custom values ---
    double GetCustomValue(int n, bool& defined, TOutputType ot = TOutputType::otPresent) const;
    bool SetCustomValue(int n, double v);
    void ClearCustomValue(int n);
    int32_t GetCustomInteger(int n, bool& defined, TOutputType ot = TOutputType::otPresent) const;
    bool SetCustomInteger(int n, int32_t v);
    void ClearCustomInteger(int n);
    std::string GetCustomString(int n) const;
    bool SetCustomString(int n, const std::string& v);
    double GetSpecialContourValue(bool& defined) const;
    void SetSpecialContourValue(float v);
    void ClearSpecialContourValue();
    // Marks (1-based) the custom values this object defines; see the
    // description of the object-list scan that uses it.
    bool CustomFieldsMemoDefined(std::vector<bool>& floats, std::vector<bool>& integers,
                                 std::vector<bool>& strings, bool& hasMemo) const;

    // --- Labels ---
    std::string getAllLabels() const override;
    std::vector<std::string> getAllLabelsAsArray() const override;
    bool GetPrimaryLabelOnly(std::string& label) const;
    void AppendLabel(const std::string& label, bool setPrimary) override;
    virtual std::string GetPrimaryLabelFromRelatedObjects() const { return {}; }

    // A field as text for a database table ("NULL" for an empty text).
    virtual std::string SGGetDBField(uint16_t field, int32_t loc, int32_t digits,
                                     int32_t decimals) const;

  private:
    std::unique_ptr<TCustomField> customFields_;
};

}  // namespace kx
