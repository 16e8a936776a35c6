#pragma once
// TVmObject: the root of every case element, option set, filter, script
// command and display-data object. It carries the flag byte, the link to a
// data maintainer, reference notification and the field protocol: values
// are read, written, captioned, enabled and toggled by field number and
// location through the class's field table (ClassInfo).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/base/ReferenceNotification.hpp"
#include "objects/base/ClassInfo.hpp"
#include "objects/base/ObjectTypes.hpp"

namespace kx {

class TDataMaintainerRoot;
class TSupplementalClassManager;
class TScreenObjectLink;
class TAuxLineReader;
class TConditionalDynamicFormatting;
class TStream;

class TVmObject : public TReferenceObject,
                  public IReferenceNotificationSubscriber,
                  public IReferenceNotificationPublisherEvents {
  public:
    static ClassInfo& Class();
    virtual const ClassInfo& classInfo() const { return Class(); }

    TVmObject();
    // CreateCopy: copies the selected bit and the inherit bit of `source`.
    struct CopyTag {};
    TVmObject(const TVmObject& source, CopyTag);
    TVmObject(const TVmObject&) = delete;
    TVmObject& operator=(const TVmObject&) = delete;
    ~TVmObject() override;

    // Runs before the destructor (owners call it through VmObjectDeleter):
    // flags display objects for deletion and lets the data model clean up
    // the references other objects hold to this one.
    virtual void BeforeDestruction();
    virtual bool AllowBeforeDestructionCleanup() const { return true; }
    virtual bool AllowAfterConstructionRestore() const { return true; }
    // Frees the object's optional lists.
    virtual void ClearOutAll();

    // --- Flag byte ---
    uint8_t booleanFlags() const { return flags_; }
    bool getRecordSelected() const { return (flags_ & 1u) != 0; }
    void setRecordSelected(bool on);
    bool GetDataMaintainerInherit() const { return (flags_ & 2u) != 0; }
    void SetDataMaintainerInherit(bool on);

    // --- Data maintainer link ---
    void SetDataMaintainer(TDataMaintainerRoot* maintainer);
    void DereferenceDataMaintainer() { dataMaintainer_ = nullptr; }
    bool HasDirectDataMainainer() const { return dataMaintainer_ != nullptr; }
    TDataMaintainerRoot* directDataMaintainer() const { return dataMaintainer_; }
    // The maintainer in force; `description` is empty when it is assigned
    // directly and names the object it is inherited from otherwise.
    virtual TDataMaintainerRoot* GetDataMaintainerUsed(std::string& description) const;
    std::string GetDataMaintainerString(bool showIfInherited) const;
    void SetDataMaintainerString(const std::string& how);
    bool DataMaintainersAllowEdit() const;
    bool AlwaysInheritsDataMaintainer() const { return classInfo().alwaysInheritsDataMaintainer(); }

    // --- Supplemental data ---
    TSupplementalClassManager* supplementalClassManager() const { return suppManager_.get(); }
    TSupplementalClassManager& ensureSupplementalClassManager();

    // --- Instance operations with root answers ---
    virtual TOutputType GetOutputType() const;
    virtual TVmGenericDataModel* getDataModel() const { return nullptr; }
    virtual int32_t getListPos() const { return 0; }
    virtual int32_t getNumberID() const { return 0; }
    virtual bool DisplayFilter() const { return true; }
    virtual bool isDateTime(uint16_t /*field*/, int32_t /*loc*/) const { return false; }
    virtual bool DeviceIsEnergized() const { return false; }
    virtual bool LimitViol() const { return false; }
    virtual bool Colorable() const { return false; }
    virtual std::string ColorableNoneString() const { return "None"; }
    virtual int32_t FillableColor() const { return -1; }
    virtual bool isDivisible() const { return false; }
    virtual TVmObject* getBCasePointer() const { return nullptr; }
    virtual void GetDependencies(std::vector<TVmObject*>& /*list*/,
                                 TVmGenericDataModel* /*dm*/) const {}
    virtual void DoAfterUpdate() {}
    virtual void DoBeforeAuxFileWrite() {}
    virtual int32_t getBusLocFromObject(const TVmObject* /*obj*/) const { return 0; }
    virtual std::string getAllLabels() const { return {}; }
    virtual std::vector<std::string> getAllLabelsAsArray() const { return {}; }
    virtual void AppendLabel(const std::string& /*label*/, bool /*setPrimary*/) {}
    virtual bool IsValidTransientRASField(uint16_t /*field*/, int32_t /*loc*/, bool& first,
                                          bool& second) const {
        first = second = false;
        return false;
    }

    // --- Field protocol: reading ---
    std::string SGGetField(uint16_t field, int32_t loc, int32_t digits, int32_t decimals) const;
    double SGGetValue(uint16_t field, int32_t loc, TOutputType ot, bool& valid) const;
    virtual std::string SGGetFieldObj(uint16_t field, int32_t loc, int32_t digits,
                                      int32_t decimals) const;
    virtual double SGGetValueObj(uint16_t field, int32_t loc, TOutputType ot, bool& valid) const;
    virtual std::string SGGetFieldTime(uint16_t field, int32_t loc, int32_t digits,
                                       int32_t decimals, double time) const;
    virtual double SGGetValueTime(uint16_t field, int32_t loc, TOutputType ot, bool& valid,
                                  double time) const;
    // Another object answers the field (possibly under another address).
    virtual bool sgIsDelegatedField(uint16_t& field, int32_t& loc,
                                    const TVmObject*& delegate) const;
    virtual std::string sgGetFieldNonBlank(uint16_t field, int32_t loc, int32_t digits,
                                           int32_t decimals, TVmGenericDataModel* dm) const;
    virtual int32_t sgGetFieldPadSpacesForAUX(uint16_t /*field*/, int32_t /*loc*/) const {
        return 0;
    }

    // --- Field protocol: writing ---
    virtual int32_t EnterAuthorityLevel(uint16_t field, int32_t loc) const;
    // Stores a value given as text; answers whether the field was handled.
    // A refusal is shown while PutDataShowMessages is on.
    virtual bool PutData(uint16_t field, int32_t loc, const std::string& text);
    // The same, handing the refusal text to the caller instead of showing it.
    bool PutDataWithMessage(uint16_t field, int32_t loc, const std::string& text,
                            std::string& message);
    bool PutDataAllowBlanksObject(uint16_t field, int32_t loc) const {
        (void)loc;
        return classInfo().PutDataAllowBlanksClass(field);
    }

    // --- Enabling and toggling ---
    virtual TFieldEnabled GetFieldEnabled(TOutputType ot, uint16_t field, int32_t loc,
                                          std::string& explanation) const;
    TFieldEnabled GetFieldEnabled(TOutputType ot, uint16_t field, int32_t loc) const {
        std::string e;
        return GetFieldEnabled(ot, field, loc, e);
    }
    bool ToggleAllow(uint16_t field, int32_t loc) const;
    void ToggleChoices(uint16_t field, int32_t loc, std::vector<std::string>& choices) const;
    void ToggleToNext(uint16_t field, int32_t loc);
    // Sorted choices offered in the list chooser; the pick is put back.
    void ToggleChoicesDialogs(uint16_t field, int32_t loc);
    static void ToggleChoicesYESNO(std::vector<std::string>& choices);

    // --- Field metadata ---
    void sgPutMetaData(uint16_t field, int32_t loc, TMetaType kind, const std::string& text);
    std::string sgGetFieldMetaData(uint16_t field, int32_t loc, TMetaType kind) const;
    static TMetaType FindMetaTypeValue(const std::string& text);

    // --- Identification (key fields) ---
    virtual std::string ObjectNameForWhoAmI() const { return classInfo().objectName(); }
    std::string WhoAmISimpleString() const;
    std::string WhoAmISimpleStringSecondary() const;
    std::string WhoAmISimpleStringNoExtraKeys(int excludeExtrapos) const;
    std::string WhoAmISimpleStringNoObjectNameAndUnnecessaryQuotes(bool forceQuotes) const;
    std::string WhoAmISimpleStringSecondaryNoObjectNameAndUnnecessaryQuotes(bool forceQuotes) const;
    std::string WhoAmI(bool includeObjectName = true) const;
    std::string WhoAmISecondary(bool includeObjectName = true) const;
    static std::string ConvertWhoAmIToWhoAmISimpleString(const std::string& tagged);
    virtual std::string whoAmI(TIDType idBy, int option) const;
    virtual std::string whoAmI(int32_t busLoc, TIDType idBy, int option) const;
    virtual std::string whoAmI(TIDType idBy, bool includeObjectName) const;
    std::string whoAmI(TIDType idBy, bool includeObjectName, int option) const;
    std::string whoAmINoSpaces(TIDType idBy, bool includeObjectName) const;
    // A strict weak ordering: object names first, then the numeric
    // identification; objects without a numeric identification order after
    // those with one and among themselves by the text of that identification.
    int whoAmINumericCompare(const TVmObject& other) const;
    std::string WhoAmIByKeyFieldStatus(int how) const;
    std::string WhoAmIByLabel() const;
    std::string sgGetBusLocAsSpecificString(TIDType idBy, int option) const {
        return whoAmI(idBy, option);
    }
    // The value text of a key field: SGGetField with 6 digits and 4
    // decimals, trimmed.
    std::string keyValueText(const TSGFieldTypeRec& key) const;

    // --- Filtering ---
    virtual bool MeetsFilter(const TVmObject* filter) const;
    bool MeetsFilter(const TVmObject* filter, bool usePreFilter) const;
    virtual bool CheckDataMaintainerDisplayFilter() const;
    virtual void setPreFilter(bool on);
    virtual void SecondaryFilterClassObjects(const ClassInfo* filterClass, const TVmObject* filter,
                                             std::vector<TVmObject*>& list) const;
    static void CheckSecondaryFilterObject(TVmObject* obj, const TVmObject* filter,
                                           std::vector<TVmObject*>& list);
    virtual bool HasCircularReference(bool /*check*/) const { return false; }
    virtual void CheckForCircularReferences() {}

    // --- Sub-objects in auxiliary files ---
    virtual bool ReadSubObjects(TAuxLineReader& /*reader*/, char /*delimiter*/,
                                const ClassInfo* /*cls*/) {
        return true;
    }
    virtual void WriteSubObjects(std::vector<std::string>& /*lines*/, char /*delimiter*/,
                                 const ClassInfo* /*cls*/, int /*indent*/) const {}

    // --- Reference notification ---
    // The object's publisher, created on first use with the object as its
    // controller; freed again when its last subscriber leaves.
    TReferenceNotificationPublisher& ReferenceNotification();
    bool hasReferencePublisher() const { return publisher_ != nullptr; }
    void ReferenceSubscribe(TReferenceObject* subscriber) {
        ReferenceNotification().ReferenceSubscribe(subscriber);
    }
    void ReferenceUnsubscribe(TReferenceObject* subscriber);
    // For a holder that replaces a pointer to one object by another.
    static void ManageReferences(TReferenceObject* holder, TVmObject* oldReference,
                                 TVmObject* newReference);
    void ObjectNotify(TReferenceObject* controller, TNotificationType notification) override;
    void LastSubscriberRemoved() override;

    // --- Display objects flagged when the object goes ---
    void addScreenObjectToFlag(TScreenObjectLink* screenObject);
    void removeScreenObjectToFlag(TScreenObjectLink* screenObject);
    const std::vector<TScreenObjectLink*>* screenObjectsToFlag() const {
        return screenObjects_.get();
    }

    // --- Enabled conditional formats (kept sorted by address) ---
    const std::vector<TVmObject*>* EnabledDynamicFormats() const { return enabledFormats_.get(); }
    void enableDynamicFormat(TVmObject* format);
    // Their record in the object's stream: an Int32 count and the names of
    // the enabled formats of the model's list (UTF-8 with a 4-byte length).
    // Names the model does not know are skipped when read.
    virtual void ReadEnabledDynamicFormats(TStream& s);
    virtual void WriteEnabledDynamicFormats(TStream& s) const;

    // --- Drawing with conditional formats ---
    // Formats subscribed to the object (not owned; a freed format leaves).
    const std::vector<TConditionalDynamicFormatting*>* DynamicFormattingSubscription() const {
        return subscription_.get();
    }
    void addDynamicFormattingSubscription(TConditionalDynamicFormatting* format);
    void removeDynamicFormattingSubscription(TConditionalDynamicFormatting* format);
    // Appends the subscribed formats, then the model's formats meant for the
    // field, then those of the data checks.
    virtual void GetDynamicFormatListForMe(std::vector<TConditionalDynamicFormatting*>& list,
                                           uint16_t field, int32_t loc) const;
    // The object whose data the formats test.
    virtual const TVmObject* GetDynamicFormatFilteredObject() const { return this; }
    virtual void InitializeDraw(bool buildCDFList);
    virtual void FinalizeDraw();
    const std::vector<TConditionalDynamicFormatting*>* DynamicFormatListForDrawing() const {
        return drawList_.get();
    }
    // Drawing queries: the formats of the drawing list are asked in order
    // and the first that answers decides.
    virtual bool HasCDFFontStyleForDraw(uint8_t& style) const;
    bool HasCDFThicknessForDraw(int16_t& thickness) const;
    bool HasCDFDashedForDraw(uint8_t& dashed) const;
    bool HasCDFColorForDraw(int32_t& color) const;
    bool HasCDFFillColorForDraw(int32_t& fillColor, bool& fillOverride) const;
    bool HasCDFFontNameForDraw(std::string& name) const;
    bool HasCDFFontHeightForDraw(int16_t& height) const;
    bool HasCDFFontColorForDraw(int32_t& color) const;
    bool HasCDFBlinkColorForDraw(int32_t& color) const;
    bool HasCDFXOutColorForDraw(int32_t& color) const;
    bool HasCDFScaleForDraw(double& scale) const;
    bool DoCDFShowFlowArrows(int32_t& flowColor, int32_t& secondaryFlowColor) const;
    bool DoCDFHideFlowArrows() const;

  protected:
    TDataMaintainerRoot* dataMaintainer_ = nullptr;

  private:
    std::unique_ptr<TSupplementalClassManager> suppManager_;
    std::unique_ptr<TReferenceNotificationPublisher> publisher_;
    bool releasePublisher_ = false;
    std::unique_ptr<std::vector<TScreenObjectLink*>> screenObjects_;
    std::unique_ptr<std::vector<TVmObject*>> enabledFormats_;
    std::unique_ptr<std::vector<TConditionalDynamicFormatting*>> subscription_;
    std::unique_ptr<std::vector<TConditionalDynamicFormatting*>> drawList_;
    // Drops a format that is freed from the subscription and drawing lists.
    void forgetFormat(const TVmObject* format);
    // Leaves every enabled and subscribed format (destruction).
    void releaseFormats();
    uint8_t flags_ = 2;
};

// Deletes a TVmObject after running its virtual tear-down.
struct VmObjectDeleter {
    void operator()(TVmObject* obj) const;
};
template <class T>
using VmPtr = std::unique_ptr<T, VmObjectDeleter>;

template <class T, class... A>
VmPtr<T> makeVm(A&&... args) {
    return VmPtr<T>(new T(std::forward<A>(args)...));
}

// A display object that shows an object and is flagged for deletion when
// that object is destroyed (the screen-objects layer implements it).
class TScreenObjectLink {
  public:
    virtual ~TScreenObjectLink() = default;
    virtual void FlaggedForDeletion(bool on) = 0;
    virtual void SetTheLink(TVmObject* obj) = 0;
};

// The field texts of the root class.
std::string BooleanToYesNo(bool b);
std::string BooleanToYesOrBlank(bool b);
std::string BooleanToClosedOpen(bool b);

// Number of objects whose metadata the process-wide store holds.
std::size_t metaDataStoreObjectCount();

}  // namespace kx
