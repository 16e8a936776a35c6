#pragma once
// Change tolerances of the base-case comparison: a number counts as changed
// only when it differs from its base value by more than a tolerance, given
// for all fields at once (the default) or for single (class, field,
// location) triples, as a percentage, an absolute value or a combination.
#include <memory>
#include <string>
#include <vector>

#include "objects/base/VmObject.hpp"

namespace kx {

enum class TObjectVarDiffToleranceType : uint8_t {
    ovdttPercent,
    ovdttAbsolute,
    ovdttPercANDAbs,
    ovdttPercORAbs
};

class TObjectVariableCharacteristic : public TVmObject {
    KX_VM_CLASS(TObjectVariableCharacteristic)
  public:
    TObjectVariableCharacteristic(const ClassInfo* cls, uint16_t field, int32_t loc);
    bool SameAs(const TObjectVariableCharacteristic& other) const;
    std::string toleranceTypeText() const;
    std::string percentText() const;
    std::string absoluteText() const;

    const ClassInfo* MyClass = nullptr;
    uint16_t MyField = 0;
    int32_t MyBusLoc = 0;
    float fPercDiffTolerance = 0.000001f;
    float fDiffTolerance = 0.000001f;
    TObjectVarDiffToleranceType fObjectVarDiffToleranceType =
        TObjectVarDiffToleranceType::ovdttPercent;
};

// Orders characteristics by class object name, field, location.
int CompareObjectVariableCharacteristics(const TObjectVariableCharacteristic& a,
                                         const TObjectVariableCharacteristic& b);

class TObjectVariableCharacteristicList {
  public:
    TObjectVariableCharacteristic* FindObjectVariableChar(const ClassInfo* cls, uint16_t field,
                                                          int32_t loc) const;
    TObjectVariableCharacteristic* AddObjectVariableChar(const ClassInfo* cls, uint16_t field,
                                                         int32_t loc);
    bool remove(const TObjectVariableCharacteristic* c);
    int count() const { return static_cast<int>(items_.size()); }
    TObjectVariableCharacteristic* item(int i) const { return items_[i].get(); }

  private:
    int lowerBound(const ClassInfo* cls, uint16_t field, int32_t loc) const;
    std::vector<VmPtr<TObjectVariableCharacteristic>> items_;
};

class TObjectVariableCharacteristicManager {
  public:
    TObjectVariableCharacteristicManager();
    void AddHardCodedDefaultException(const ClassInfo* cls, uint16_t field, int32_t loc,
                                      float relative, float absolute,
                                      TObjectVarDiffToleranceType type);
    // True when present and base differ by more than the tolerance of the
    // triple (the default when the triple has none).
    bool CompareTreatAsDifferent(const ClassInfo* cls, uint16_t field, int32_t loc, double present,
                                 double base) const;
    // The tolerances as "name|field" -> "type|perc|abs" values, default first.
    std::vector<std::pair<std::string, std::string>> registryValues() const;
    void WriteToRegistry(const std::string& rootPath) const;
    void ReadFromRegistry(const class DataModelClass& dmClass, const std::string& rootPath);
    void applyRegistryValue(const DataModelClass& dmClass, const std::string& name,
                            const std::string& data);

    VmPtr<TObjectVariableCharacteristic> GlobalDefaultObjectVarChar;
    TObjectVariableCharacteristicList UserSpecified;
};

TObjectVariableCharacteristicManager& GetObjectVariableCharacteristicManager();
bool objectVariableCharacteristicManagerExists();
void ResetObjectVariableCharacteristicManager();

}  // namespace kx
