#pragma once
// Supplemental classifications and supplemental data: kinds of records that
// users define (classifications) and the records themselves, attached to
// case objects directly (assignments) or through the structures that contain
// them. Both live in process-wide lists sorted by name.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "objects/base/CustomFieldDescriptions.hpp"
#include "objects/base/DataObject.hpp"

namespace kx {

class TVmSupplementalData;
class TVmSupplementalDataList;

// An ordered list of object classes, each at most once.
class TVmObjectClassList {
  public:
    // Replaces the content by the classes named in a comma-separated text,
    // resolved with `findClass`; unknown or refused names are dropped.
    void SetListFromString(const std::string& how,
                           const std::function<const ClassInfo*(const std::string&)>& findClass);
    std::string GetListAsString() const;
    bool contains(const ClassInfo* cls) const;
    const std::vector<const ClassInfo*>& classes() const { return classes_; }

  private:
    std::vector<const ClassInfo*> classes_;
};

class TVmSupplementalClassification : public TCustomFieldDescription {
    KX_VM_CLASS(TVmSupplementalClassification)
  public:
    TVmSupplementalClassification(const std::string& name, TVmGenericDataModel* dm);
    TVmSupplementalClassification(TStream& s, int version, TVmGenericDataModel* dm);
    void Store(TStream& s, int version) const override;
    void BeforeDestruction() override;

    const std::string& ClassificationName() const { return fClassificationName; }
    void setClassificationName(const std::string& n);
    std::string ClassificationObjectName() const;
    bool CanAssignVmObjectType(const ClassInfo* cls) const;
    bool CanContainVmObjectType(const ClassInfo* cls) const;
    TVmGenericDataModel* getDataModel() const override { return theDataModel; }
    std::string whoAmI(TIDType, int) const override { return fClassificationName; }

    TVmGenericDataModel* theDataModel = nullptr;
    TVmObjectClassList AssignVmDataObjectTypes;
    TVmObjectClassList ContainVmDataObjectTypes;
    bool fAllowMultipleAssignments = false;
    bool fObjectsInheritFromStructures = false;
    std::string fDescriptionOfClass;

  private:
    std::string fClassificationName;
};

// One link between a supplemental data item and an object.
class TVmSupplementalDataAssignment : public TVmObject {
    KX_VM_CLASS(TVmSupplementalDataAssignment)
  public:
    TVmSupplementalDataAssignment(TVmSupplementalData* data, TVmObject* obj)
        : SuppData(data), DataObject(obj) {}
    TVmGenericDataModel* getDataModel() const override;
    TDataMaintainerRoot* GetDataMaintainerUsed(std::string& description) const override;
    std::string whoAmI(TIDType idBy, int option) const override;

    TVmSupplementalData* const SuppData;
    TVmObject* const DataObject;
};

// The assignments of one object for one classification, sorted.
class TVmSuppDataList {
  public:
    int FindSuppData(const TVmSupplementalData* data) const;
    std::vector<VmPtr<TVmSupplementalDataAssignment>> items;
    void sort();
};

// One object's assignments, by classification.
class TSupplementalClassManager {
  public:
    explicit TSupplementalClassManager(TVmObject* owner) : owner_(owner) {}
    ~TSupplementalClassManager();

    static TVmSuppDataList& PrepareSuppObjList(TVmObject& obj, TVmSupplementalClassification* cls,
                                               bool clear);
    static TVmSupplementalDataAssignment* AddSuppObjAssignment(TVmSuppDataList& list,
                                                               TVmSupplementalData* data,
                                                               TVmObject& obj);
    static TVmSupplementalDataAssignment* HandleAssignment(TVmSupplementalData* data,
                                                           TVmObject& obj);
    static void HandleRemoval(TVmSupplementalDataAssignment* assignment);
    void CleanupForDestructionOfObject(TVmObject* obj);
    void CleanupForDestructionOfSuppData(const TVmSupplementalData* data);
    std::string GetSuppObjsAssigned(const TVmSupplementalClassification* cls) const;
    static void SetorAppendSuppObjsAssigned(bool doAppend, TVmSupplementalClassification* cls,
                                            const std::string& how, TVmObject& obj);
    static std::string GetSuppObjs(const TVmSupplementalClassification* cls, const TVmObject& obj,
                                   const TVmSupplementalData*& notAllowMultiple);
    static bool IsContainedBy(const TVmSupplementalData* data, const TVmObject& obj);
    static bool IsContainedByClass(const TVmSupplementalClassification* cls, const TVmObject& obj);
    TVmSuppDataList* listFor(const TVmSupplementalClassification* cls) const;
    const std::map<const TVmSupplementalClassification*, std::unique_ptr<TVmSuppDataList>>& lists()
        const {
        return lists_;
    }

  private:
    [[maybe_unused]] TVmObject* owner_;  // the object whose assignments these are; not read yet
    std::map<const TVmSupplementalClassification*, std::unique_ptr<TVmSuppDataList>> lists_;
};

class TVmSupplementalData : public TVmDataObject {
    KX_VM_CLASS(TVmSupplementalData)
  public:
    TVmSupplementalData(TVmGenericDataModel* dm, const std::string& name,
                        TVmSupplementalClassification* classification,
                        TVmSupplementalDataList* owner);
    // Load: the record; the classification is looked up by name (never
    // created).
    TVmSupplementalData(TStream& s, int version, TVmGenericDataModel* dm,
                        TVmSupplementalDataList* owner);
    ~TVmSupplementalData() override;
    void Store(TStream& s, int version) const override;

    TVmSupplementalClassification* classification() const { return fclassification; }
    std::string ClassificationName() const;
    const std::string& name() const { return fname; }
    void setName(const std::string& n);
    bool LatitudeIsValid() const;
    bool LongitudeIsValid() const;
    bool LatLongIsValid() const { return LatitudeIsValid() && LongitudeIsValid(); }
    TVmGenericDataModel* getDataModel() const override { return TheDataModel; }
    std::string whoAmI(TIDType, int) const override;

    bool MeetsFilter(const TVmObject* filter) const override;
    void SecondaryFilterClassObjects(const ClassInfo* filterClass, const TVmObject* filter,
                                     std::vector<TVmObject*>& list) const override;
    void StoreContainedObjects(TStream& s, int version) const;
    void LoadContainedObjects(TStream& s, int version, bool appendCase);

    TVmSupplementalDataList* fOwner = nullptr;
    TVmSupplementalClassification* fclassification = nullptr;
    TVmGenericDataModel* TheDataModel = nullptr;
    double flatitude = 100.0;
    double flongitude = 200.0;
    std::string fdatum;
    // Objects assigned directly, with their assignment (insertion order).
    std::vector<std::pair<TVmObject*, TVmSupplementalDataAssignment*>> ContainedObjects;
    void addContained(TVmObject* obj, TVmSupplementalDataAssignment* a);
    void removeContained(const TVmObject* obj);
    TVmSupplementalDataAssignment* containedAssignment(const TVmObject* obj) const;

  private:
    std::string fname;
};

// The process-wide sorted list of classifications.
class TVmSupplementalClassificationList {
  public:
    int count() const { return static_cast<int>(items_.size()); }
    TVmSupplementalClassification* item(int i) const;
    int indexOf(const TVmSupplementalClassification* c) const;
    TVmSupplementalClassification* FindByName(const std::string& name, int& insertPosition) const;
    TVmSupplementalClassification* FindByVariableName(const std::string& name,
                                                      int& insertPosition) const;
    TVmSupplementalClassification* FindByNameOrInsert(const std::string& name,
                                                      TVmGenericDataModel* dm);
    TVmSupplementalClassification* InsertSupplementalClassification(const std::string& name,
                                                                    int insertPosition,
                                                                    TVmGenericDataModel* dm);
    void insertLoaded(VmPtr<TVmSupplementalClassification> c, int insertPosition);
    void RemoveByName(const std::string& name);
    bool remove(TVmSupplementalClassification* c);
    void Clear();
    // Re-sorts by name (the order the find relies on).
    void sort();

  private:
    void indexName(TVmSupplementalClassification* c);
    void unindexName(TVmSupplementalClassification* c);
    std::vector<VmPtr<TVmSupplementalClassification>> items_;
    std::map<std::string, TVmSupplementalClassification*> byVariableName_;  // upper-cased
};

// The process-wide sorted list of supplemental data.
class TVmSupplementalDataList {
  public:
    int count() const { return static_cast<int>(items_.size()); }
    TVmSupplementalData* item(int i) const;
    TVmSupplementalData* FindByNameAndClassificationName(const std::string& classification,
                                                         const std::string& name,
                                                         int& insertPosition) const;
    TVmSupplementalData* FindByNameAndClassificationNameOrInsert(const std::string& classification,
                                                                 const std::string& name,
                                                                 TVmGenericDataModel* dm);
    TVmSupplementalData* InsertSupplementalData(const std::string& classification,
                                                const std::string& name, int insertPosition,
                                                TVmGenericDataModel* dm);
    void insertLoaded(VmPtr<TVmSupplementalData> d, int insertPosition);
    std::vector<TVmSupplementalData*> GetListOfSupplementalDataByClassificationName(
        const std::string& classification) const;
    void RemoveClassificationsFromSupplementalData(const TVmSupplementalClassification* c);
    bool remove(TVmSupplementalData* d);
    void Clear();
    void sort();
    void StoreContainedObjects(TStream& s, int version) const;
    void LoadContainedObjects(TStream& s, int version, bool appendCase,
                              const std::vector<TVmSupplementalData*>* forThisCase);

  private:
    std::vector<VmPtr<TVmSupplementalData>> items_;
};

TVmSupplementalClassificationList& SupplementalClassifications();
TVmSupplementalDataList& SupplementalDataItems();

// The key order of both lists: trimmed, upper-cased texts compared.
int compareSupplementalKeys(const std::string& a, const std::string& b);

}  // namespace kx
