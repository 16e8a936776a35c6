#pragma once
// Smaller services of the object base: data-source answers and the XML form
// of an object, unique labels, objects by class and the dependency walk,
// geographic lines, expression variables, general data lists and histories.
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/text/GlobalEnums.hpp"
#include "core/numeric/Vectors.hpp"
#include "objects/base/VmObject.hpp"

namespace kx {

class TStream;

// --- Data-source answers ---
bool sgCanGetFromExternalDS(const TVmObject& obj, uint16_t field, int32_t loc);
bool sgCanGetfromInternalDataModel(const TVmObject& obj, uint16_t field, int32_t loc);
bool sgShowInRealTimeMode(const TVmObject& obj, uint16_t field, int32_t loc);
// Captions of the fields the data model itself (or an external source) can
// supply (the program mode is set to run mode while they are built).
std::vector<std::string> loadCanAlwaysGetFromInternalDataModelFields(const TVmObject& obj,
                                                                     TVmGenericDataModel* dm);
std::vector<std::string> loadCanGetFromExternalDSFields(const TVmObject& obj,
                                                        TVmGenericDataModel* dm);

// --- XML form ---
void writeAsXML(const TVmObject& obj, std::vector<std::string>& lines, const std::string& version,
                const std::string& buildDate, bool includeXMLIntroTag,
                const std::string& xmlVersion, const std::string& xmlEncoding);
std::string getXMLIDTag(const TVmObject& obj, bool closing);

// --- Unique labels ---
std::string generateUniqueLabel(const TVmObject& obj);
std::string assignUniqueLabel(TVmObject& obj);

// --- Objects by class and the dependency walk ---
class TListByClass {
  public:
    std::vector<TVmObject*>& listFor(const ClassInfo* cls) { return lists_[cls]; }
    const std::map<const ClassInfo*, std::vector<TVmObject*>>& lists() const { return lists_; }
    void remove(const ClassInfo* cls) { lists_.erase(cls); }

  private:
    std::map<const ClassInfo*, std::vector<TVmObject*>> lists_;
};
struct TVmObjectDependenciesRecord {
    TVmObject* object;
    TVmObject* dependent;
};
using DependencyVisit =
    std::function<void(TVmObject* obj, TVmObject* dependent, TListByClass& lists)>;
// Breadth-first: every object reachable from the queued ones is visited once,
// with the dependent through which it was first reached.
void WalkObjectDependencies(std::deque<TVmObjectDependenciesRecord>& queue, TListByClass& lists,
                            const DependencyVisit& visit, TVmGenericDataModel* dm);

// --- Geographic lines ---
class TVmGeoDataLine : public TVmObject {
    KX_VM_CLASS(TVmGeoDataLine)
  public:
    TVmGeoDataLine() = default;
    static VmPtr<TVmGeoDataLine> LoadGeoDataLine(TStream& s, int version);
    virtual void Store(TStream& s, int version) const;
    static VmPtr<TVmGeoDataLine> CreateCopy(const TVmGeoDataLine& source);
    int Count() const { return static_cast<int>(lat_.size()); }
    // 1-based; 0 outside 1 .. Count.
    double Latitude(int i) const { return i >= 1 && i <= Count() ? lat_[i - 1] : 0.0; }
    double Longitude(int i) const { return i >= 1 && i <= Count() ? lon_[i - 1] : 0.0; }
    void AddPoint(double lat, double lon) {
        lat_.push_back(lat);
        lon_.push_back(lon);
    }
    bool PointAtPercent(float, double&, double&) const { return false; }

  private:
    std::vector<double> lat_, lon_;
};

// The base of spatial-data objects: it offers no field of its own, not
// even those of the root class; descendants add theirs.
class TVmSpatialData : public TVmObject {
    KX_VM_CLASS(TVmSpatialData)
};

class TVariable {
  public:
    TVariable(uint16_t field, int32_t loc, bool blankIsZero, bool evaluateInRef);
    virtual ~TVariable() = default;
    uint16_t sgFieldType() const { return fsgFieldType; }
    int32_t BusLoc() const { return fBusLoc; }
    virtual void setSgFieldType(uint16_t f);
    virtual void setBusLoc(int32_t l);
    bool BlankIsZero;
    TMetaType MetaType = TMetaType::mtNone;
    bool EvaluateInRef;
    TSGFieldTypeType FieldTypeType = TSGFieldTypeType::sgFieldTypeUseDefault;

  protected:
    uint16_t fsgFieldType = 0;
    int32_t fBusLoc = 0;
};

class TVariableObject : public TVariable {
  public:
    TVariableObject(TVmObject* obj, const std::string& expressionName, uint16_t field, int32_t loc,
                    bool blankIsZero, bool evaluateInRef);
    TVmObject* vmobject() const { return fvmobject; }
    void setVmobject(TVmObject* obj);
    void setSgFieldType(uint16_t f) override;
    void setBusLoc(int32_t l) override;
    TTSRASEvaluationType EvaluateEveryTimeStep() const { return fEvaluateEveryTimeStep; }
    void setEvaluateEveryTimeStep(TTSRASEvaluationType v);
    std::string StringDescription() const;
    float Tfilt = 0.0f;
    std::string SaveUnlinkedStringForRecheckDuringReadInfo;
    std::string ExpressionName;
    // Why the variable is or is not usable in a time-domain run.
    TRASToTxValidType TSValid = TRASToTxValidType::rastxNone;

  private:
    TVmObject* fvmobject = nullptr;
    TTSRASEvaluationType fEvaluateEveryTimeStep = TTSRASEvaluationType::tsrasetNo;
};

// Reference values of fields, the first value recorded for an address stays.
class TVariableObjectKeyValueDictionary {
  public:
    void ResetDictionary();
    void AddOne(const TVmObject* obj, uint16_t field, int32_t loc, double value,
                const std::string& text);
    bool FindValue(const TVmObject* obj, uint16_t field, int32_t loc, double& value,
                   std::string& text) const;
    bool ReferenceValuesHaveBeenPopulated = false;

  private:
    std::map<std::tuple<const TVmObject*, uint16_t, int32_t>, std::pair<double, std::string>>
        values_;
};

// Reads the variables of an expression that are bound to other objects.
class IExpressionVariableReader {
  public:
    virtual ~IExpressionVariableReader() = default;
    // The value of the variable: a number, a text and their type; answers
    // its validity.
    virtual bool GetModelFieldValue(const TVariableObject& variable, double& value,
                                    std::string& text, TSGFieldTypeType& type) const = 0;
};

// Reads the eight variables of an expression for an object: numbers go to
// `vector` at index i (1 to 8), texts to `strings` at index i - 1 (grown
// when shorter). A variable that is not bound to another object reads a
// field of `obj`, from the contingency reference values while the object's
// case model allows it. Answers false when any value is invalid.
bool GetExpressionVariables(const TVmObject& obj, const IExpressionVariableReader* expression,
                            const std::array<TVariable*, 8>& variables, TVmDVector& vector,
                            std::vector<std::string>& strings);

// A list of associated objects, kept ordered by object identity when sorted.
class TVmGeneralDataList {
  public:
    bool isSorted() const { return sorted_; }
    virtual void setSorted(bool b) { sorted_ = b; }
    void doSort();
    // The entry of the object or null; `loc` is its index or the insertion
    // position that keeps the order.
    TVmObject* const* findDataObject(const TVmObject* obj, int& loc) const;
    virtual void addRecord(TVmObject* obj) { items_.push_back(obj); }
    virtual void clearRecords() { items_.clear(); }
    int count() const { return static_cast<int>(items_.size()); }
    TVmObject* item(int i) const { return i >= 0 && i < count() ? items_[i] : nullptr; }
    virtual ~TVmGeneralDataList() = default;

  private:
    std::vector<TVmObject*> items_;
    bool sorted_ = true;
};

// The history of recorded values of one element.
class THistory {
  public:
    struct Record {
        int32_t key;
        uint16_t kind;
        float value;
    };
    void add(int32_t key, uint16_t kind, float value) { records_.push_back({key, kind, value}); }
    float RetrieveValueAtIndex(int32_t key, uint16_t kind, bool& found);
    // The values of the kind sorted by key; no list when there are none.
    std::unique_ptr<std::vector<Record>> RetrieveAllValues(uint16_t kind) const;

  private:
    std::vector<Record> records_;
};

}  // namespace kx
