#pragma once
// The class descriptor of the object base. Every concrete class of objects
// that joins the field protocol has exactly one `ClassInfo`: its parent
// descriptor, its names, its field table (chained to the parent's), its
// variable-name declarations and the class-level operations of the root
// class, which a class overrides by setting a hook. A hook that a class does
// not set is inherited from the nearest ancestor that sets it; the root
// class sets every hook.
//
// Descriptors are filled once by the registration functions of their
// subsystem (registerXxx(Registry&)) and are read-only afterwards.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "objects/base/ObjectTypes.hpp"

namespace kx {

class IVmVariableNameManager;
class FieldRowBase;

// Arguments of a field read as text.
struct FieldTextArgs {
    int32_t loc = 0;
    int32_t digits = 0;
    int32_t decimals = 0;
};

// One field of a class: the field number and the aspects the class
// answers for it. Every aspect may be left empty; an empty aspect is taken
// from the nearest ancestor that declares it, and from the root behaviour
// when none does. Each aspect handles every location of the field.
struct FieldDecl {
    using AvailFn = std::function<std::string(const ClassInfo& cls, int32_t loc, int32_t& maxLoc,
                                              TVmGenericDataModel* dm)>;
    using HeaderFn =
        std::function<std::string(const ClassInfo& cls, int32_t loc, TVmGenericDataModel* dm)>;
    using DescriptionFn = std::function<std::string(const ClassInfo& cls, int32_t loc)>;
    using TextFn = std::function<std::string(const TVmObject& obj, const FieldTextArgs& a)>;
    using ValueFn =
        std::function<double(const TVmObject& obj, int32_t loc, TOutputType ot, bool& valid)>;
    using LevelFn = std::function<int32_t(const TVmObject& obj, int32_t loc)>;
    // Stores a value given as text; answers whether the field was handled.
    // A refusal that users are told about is described in `message`.
    using PutFn = std::function<bool(TVmObject& obj, int32_t loc, const std::string& text,
                                     std::string& message)>;
    using EnabledFn = std::function<TFieldEnabled(const TVmObject& obj, TOutputType ot, int32_t loc,
                                                  std::string& explanation)>;
    using ToggleAllowFn = std::function<bool(const TVmObject& obj, int32_t loc)>;
    using ToggleChoicesFn =
        std::function<void(const TVmObject& obj, int32_t loc, std::vector<std::string>& choices)>;
    using ToggleNextFn = std::function<void(TVmObject& obj, int32_t loc)>;
    using ClassFlagFn = std::function<bool(const ClassInfo& cls)>;
    // Whether the field's value at a location is a colour (grids then show
    // the value in that colour), and the text a colour field shows for "no
    // colour".
    using ColorableFn = std::function<bool(const TVmObject& obj, int32_t loc)>;
    using ColorableNoneFn = std::function<std::string(const TVmObject& obj, int32_t loc)>;

    uint16_t field = 0;
    AvailFn avail;
    HeaderFn header;
    DescriptionFn description;
    TextFn text;
    ValueFn value;
    LevelFn enterLevel;
    PutFn put;
    EnabledFn enabled;
    ToggleAllowFn toggleAllow;
    ToggleChoicesFn toggleChoices;
    ToggleNextFn toggleToNext;
    ClassFlagFn allowBlanks;        // PutDataAllowBlanksClass
    ClassFlagFn busLocDynamic;      // sgBusLocIncreasesDynamically
    ClassFlagFn fromInternalModel;  // sgCanGetfromInternalDataModel
    ColorableFn colorable;          // Colorable (field, location)
    ColorableNoneFn colorableNone;  // ColorableNoneString (field, location)
};

// A variable name that a class registers with the variable-name manager.
struct VarNameDecl {
    std::string name;
    TSGFieldTypeRec address;
    TSGFieldTypeType type = TSGFieldTypeType::sgFieldTypeUseDefault;
    std::string units;
    // Base-case storage used when the class keeps base-case twins.
    TBCFieldStorage storageWithTwin = TBCFieldStorage::bcfsNone;
};

// The class-level operations of the root class. The root descriptor sets
// every member; other classes set the ones they override. Each hook takes
// the descriptor of the class it is asked for as its first argument.
struct ClassHooks {
    template <class R, class... A>
    using Fn = std::function<R(const ClassInfo& self, A...)>;

    Fn<std::string> objectName;
    Fn<std::string> objectNamePretty;
    Fn<std::string> objectNamePrettyShort;
    Fn<std::string, TVmGenericDataModel*> objectPathPretty;

    Fn<bool> allowContainmentInSupplementalData;
    Fn<TDataMaintainerSupport> dataMaintainerSupport;
    Fn<std::string> dataMaintainerHelpExplanation;
    Fn<std::string> specialObjectAlwaysGetDataMaintainerHelpExplanation;
    Fn<bool> canBeDisplayFiltered;
    Fn<bool> canBeDataMaintainerDisplayFiltered;
    Fn<bool> mightReferToAModelExpression;

    Fn<std::string, uint16_t, int32_t, int32_t&, TVmGenericDataModel*> sgGetFieldAvail;
    Fn<std::string, uint16_t, int32_t, TVmGenericDataModel*> sgGetColHeader;
    Fn<std::string, uint16_t, int32_t> sgGetFieldDescription;
    Fn<bool, uint16_t> sgBusLocIncreasesDynamically;
    Fn<bool, uint16_t, int32_t> sgExtraSpecialFieldForWhichNotToUseBusLocIncreasesDynamically;
    Fn<bool, uint16_t> putDataAllowBlanksClass;
    Fn<bool, uint16_t, int32_t> alwaysUseRegisteredVariableNames;
    Fn<bool> neverUseRegisteredVariableNames;
    Fn<void, IVmVariableNameManager&> sgRegisterVariableNames;
    Fn<void, uint16_t&, int32_t&> sgFieldChangeVariableForOldFileSupport;
    Fn<void, TSGFieldList&, TAuxDataKeyTypes> priorityFields;
    Fn<void, TSGFieldList&> getListOfCommonlyUsedFieldTypes;
    Fn<void, TSGFieldList&> addFileFormatFields;

    Fn<KeyFieldSet> getKeyFields;
    Fn<KeyFieldSet> getKeyFieldsSecondary;
    Fn<std::vector<TSGFieldTypeRec>> getExtraKeyFields;
    Fn<bool> promptRegardingExtraKeyFieldsWhenWriting;
    Fn<std::vector<TSGFieldTypeRec>> requiredFieldsThatAreNotKeys;
    Fn<bool, uint16_t, int32_t, uint16_t&, int32_t&> getAlternateRequiredField;
    Fn<void, TSGFieldList&> otherFieldsNeededInFindObjectFromKeyFields;
    Fn<bool> promptRegardingRequiredFieldsThatAreNotKeysWhenWriting;
    Fn<bool> handleForcedExistanceOfRequiredFieldsInFindObjectFromKeyFields;
    Fn<bool> alwaysUseAlternateFindObjectFromSimpleString;
    // Parses the class's own identification text and finds the object; the
    // root upper-cases the text in place and finds nothing.
    Fn<TVmObject*, std::string&, TIDType&, int, TVmGenericDataModel*, TVmObject*&> decodeWhoAmI;

    Fn<std::vector<const ClassInfo*>> subObjectClasses;
    Fn<TSubObjectClassKind, const ClassInfo*> subObjectClassKind;

    Fn<int32_t> classLevelForSecondaryFilterClasses;
    Fn<const ClassInfo*> automaticSuppDataContainmentFrom;
    Fn<void, std::vector<const ClassInfo*>&> secondaryFilterClasses;

    Fn<bool> onlyAllowMonitoringSelfForCustomMonitor;
    Fn<bool> containsObjectsThatCanBeDeleted;
    Fn<bool> hasObjectDialog;
    Fn<bool> myLabelDerivesFromOtherObject;
    Fn<int32_t> getAuxFileFieldWidth;
    Fn<int32_t> expressionBuslocOffset;
    Fn<int32_t> maximumAllowedExpressions;
    Fn<const ClassInfo*> getBCasePointerClass;
    Fn<bool> usesLabels;
    Fn<bool> usesLabelsForOldFormat;
    Fn<void, TVmObject&> doPostCreation;
};

class ClassInfo {
  public:
    using Factory = std::function<std::unique_ptr<TVmObject>()>;

    ClassInfo(std::string className, const ClassInfo* parent);
    ClassInfo(const ClassInfo&) = delete;
    ClassInfo& operator=(const ClassInfo&) = delete;

    const std::string& className() const { return className_; }
    const ClassInfo* parent() const { return parent_; }
    // True when this class is `other` or derives from it.
    bool inheritsFrom(const ClassInfo* other) const;

    // --- Filled by registration ---
    ClassHooks& hooks() { return hooks_; }
    const ClassHooks& ownHooks() const { return hooks_; }
    // The declaration of `field` in this class, created on first use.
    FieldDecl& declareField(uint16_t field);
    void declareVariableName(VarNameDecl decl) { varNames_.push_back(std::move(decl)); }
    void setFactory(Factory f) { factory_ = std::move(f); }
    // Keeps the rows a field table installed (FieldTable::install).
    void adoptFieldRows(std::vector<std::unique_ptr<FieldRowBase>> rows);
    // The field-table rows of this class itself, in declaration order.
    const std::vector<std::shared_ptr<const FieldRowBase>>& fieldRows() const { return rows_; }
    // Marks the descriptor as filled; registration functions skip a sealed
    // descriptor, so that registering twice changes nothing.
    bool sealed() const { return sealed_; }
    void seal() { sealed_ = true; }

    // --- Field tables ---
    const std::vector<FieldDecl>& ownFields() const { return fields_; }
    const std::vector<VarNameDecl>& ownVariableNames() const { return varNames_; }
    const FieldDecl* ownField(uint16_t field) const;
    // The nearest declaration of `field`, from this class up, whose aspect
    // `m` is set; nullptr when none.
    template <class M>
    const M* aspect(uint16_t field, M FieldDecl::*m) const {
        for (const ClassInfo* c = this; c; c = c->parent_) {
            const FieldDecl* d = c->ownField(field);
            if (d && (d->*m)) return &(d->*m);
        }
        return nullptr;
    }
    // The same search starting at the parent of `declaring` (the inherited
    // implementation of an aspect that `declaring` overrides).
    template <class M>
    static const M* inheritedAspect(const ClassInfo& declaring, uint16_t field, M FieldDecl::*m) {
        return declaring.parent_ ? declaring.parent_->aspect(field, m) : nullptr;
    }

    std::unique_ptr<TVmObject> create() const;
    bool canCreate() const { return static_cast<bool>(factory_); }

    // --- Class-level operations (the hooks, resolved along the chain) ---
    template <class M>
    const M& hook(M ClassHooks::*m) const {
        for (const ClassInfo* c = this; c; c = c->parent_)
            if (c->hooks_.*m) return c->hooks_.*m;
        return rootHook(m);
    }

    std::string objectName() const { return hook(&ClassHooks::objectName)(*this); }
    std::string objectNamePretty() const { return hook(&ClassHooks::objectNamePretty)(*this); }
    std::string objectNamePrettyShort() const {
        return hook(&ClassHooks::objectNamePrettyShort)(*this);
    }
    std::string objectPathPretty(TVmGenericDataModel* dm) const {
        return hook(&ClassHooks::objectPathPretty)(*this, dm);
    }
    bool AllowContainmentInSupplementalData() const {
        return hook(&ClassHooks::allowContainmentInSupplementalData)(*this);
    }
    TDataMaintainerSupport DataMaintainerSupport() const {
        return hook(&ClassHooks::dataMaintainerSupport)(*this);
    }
    std::string GetDataMaintainerHelpExplanation() const {
        return hook(&ClassHooks::dataMaintainerHelpExplanation)(*this);
    }
    bool CanBeDisplayFiltered() const { return hook(&ClassHooks::canBeDisplayFiltered)(*this); }
    bool CanBeDataMaintainerDisplayFiltered() const {
        return hook(&ClassHooks::canBeDataMaintainerDisplayFiltered)(*this);
    }
    // A class always inherits its data maintainer.
    bool alwaysInheritsDataMaintainer() const {
        return DataMaintainerSupport() == TDataMaintainerSupport::dmsupYesClassAlwaysInherit;
    }

    // The per-field operations below are answered by the nearest class,
    // from this one up, that either declares the field's aspect or sets the
    // class hook: a field declared in a class overrides an ancestor's hook.
    std::string SGGetFieldAvail(uint16_t field, int32_t loc, int32_t& maxLoc,
                                TVmGenericDataModel* dm = nullptr) const {
        auto [decl, h] = nearestFieldAnswer(field, &FieldDecl::avail, &ClassHooks::sgGetFieldAvail);
        if (!decl) return (*h)(*this, field, loc, maxLoc, dm);
        maxLoc = 0;
        return (*decl)(*this, loc, maxLoc, dm);
    }
    std::string SGGetFieldAvail(uint16_t field, int32_t loc) const {
        int32_t m = 0;
        return SGGetFieldAvail(field, loc, m, nullptr);
    }
    std::string SGGetColHeader(uint16_t field, int32_t loc,
                               TVmGenericDataModel* dm = nullptr) const {
        auto [decl, h] = nearestFieldAnswer(field, &FieldDecl::header, &ClassHooks::sgGetColHeader);
        return decl ? (*decl)(*this, loc, dm) : (*h)(*this, field, loc, dm);
    }
    std::string sgGetFieldDescription(uint16_t field, int32_t loc) const {
        auto [decl, h] =
            nearestFieldAnswer(field, &FieldDecl::description, &ClassHooks::sgGetFieldDescription);
        return decl ? (*decl)(*this, loc) : (*h)(*this, field, loc);
    }
    bool sgBusLocIncreasesDynamically(uint16_t field) const {
        auto [decl, h] = nearestFieldAnswer(field, &FieldDecl::busLocDynamic,
                                            &ClassHooks::sgBusLocIncreasesDynamically);
        return decl ? (*decl)(*this) : (*h)(*this, field);
    }
    bool sgExtraSpecialFieldForWhichNotToUseBusLocIncreasesDynamically(uint16_t field,
                                                                       int32_t loc) const {
        return hook(&ClassHooks::sgExtraSpecialFieldForWhichNotToUseBusLocIncreasesDynamically)(
            *this, field, loc);
    }
    bool PutDataAllowBlanksClass(uint16_t field) const {
        auto [decl, h] = nearestFieldAnswer(field, &FieldDecl::allowBlanks,
                                            &ClassHooks::putDataAllowBlanksClass);
        return decl ? (*decl)(*this) : (*h)(*this, field);
    }
    bool AlwaysUseRegisteredVariableNames(uint16_t field, int32_t loc) const {
        return hook(&ClassHooks::alwaysUseRegisteredVariableNames)(*this, field, loc);
    }
    bool NeverUseRegisteredVariableNames() const {
        return hook(&ClassHooks::neverUseRegisteredVariableNames)(*this);
    }
    void SGRegisterVariableNames(IVmVariableNameManager& m) const {
        hook (&ClassHooks::sgRegisterVariableNames)(*this, m);
    }
    // Registers the variable names declared by this class and its ancestors,
    // root first (the default registration).
    void registerDeclaredVariableNames(IVmVariableNameManager& m) const;

    KeyFieldSet getKeyFields() const { return hook(&ClassHooks::getKeyFields)(*this); }
    KeyFieldSet getKeyFieldsSecondary() const {
        return hook(&ClassHooks::getKeyFieldsSecondary)(*this);
    }
    std::vector<TSGFieldTypeRec> getExtraKeyFields() const {
        return hook(&ClassHooks::getExtraKeyFields)(*this);
    }
    std::vector<TSGFieldTypeRec> RequiredFieldsThatAreNotKeys() const {
        return hook(&ClassHooks::requiredFieldsThatAreNotKeys)(*this);
    }
    bool GetAlternateRequiredField(uint16_t field, int32_t loc, uint16_t& altField,
                                   int32_t& altLoc) const {
        return hook(&ClassHooks::getAlternateRequiredField)(*this, field, loc, altField, altLoc);
    }
    bool HandleForcedExistanceOfRequiredFieldsInFindObjectFromKeyFields() const {
        return hook(&ClassHooks::handleForcedExistanceOfRequiredFieldsInFindObjectFromKeyFields)(
            *this);
    }
    bool AlwaysUseAlternateFindObjectFromSimpleString() const {
        return hook(&ClassHooks::alwaysUseAlternateFindObjectFromSimpleString)(*this);
    }
    TVmObject* DecodeWhoAmI(std::string& text, TIDType& idBy, int option,
                            TVmGenericDataModel* owner, TVmObject*& secondObject) const {
        return hook(&ClassHooks::decodeWhoAmI)(*this, text, idBy, option, owner, secondObject);
    }
    std::vector<const ClassInfo*> SubObjectClasses() const {
        return hook(&ClassHooks::subObjectClasses)(*this);
    }
    TSubObjectClassKind SubObjectClassKind(const ClassInfo* cls) const {
        return hook(&ClassHooks::subObjectClassKind)(*this, cls);
    }
    void SecondaryFilterClasses(std::vector<const ClassInfo*>& which) const {
        hook (&ClassHooks::secondaryFilterClasses)(*this, which);
    }
    const ClassInfo* getBCasePointerClass() const {
        return hook(&ClassHooks::getBCasePointerClass)(*this);
    }
    bool usesLabels() const { return hook(&ClassHooks::usesLabels)(*this); }
    bool usesLabelsForOldFormat() const { return hook(&ClassHooks::usesLabelsForOldFormat)(*this); }
    bool MyLabelDerivesFromOtherObject() const {
        return hook(&ClassHooks::myLabelDerivesFromOtherObject)(*this);
    }
    int32_t ExpressionBuslocOffset() const {
        return hook(&ClassHooks::expressionBuslocOffset)(*this);
    }
    bool OnlyAllowMonitoringSelfForCustomMonitor() const {
        return hook(&ClassHooks::onlyAllowMonitoringSelfForCustomMonitor)(*this);
    }
    int32_t ClassLevelForSecondaryFilterClasses() const {
        return hook(&ClassHooks::classLevelForSecondaryFilterClasses)(*this);
    }
    const ClassInfo* AutomaticSuppDataContainmentFrom() const {
        return hook(&ClassHooks::automaticSuppDataContainmentFrom)(*this);
    }
    void addFileFormatFields(TSGFieldList& list) const {
        hook (&ClassHooks::addFileFormatFields)(*this, list);
    }
    void PriorityFields(TSGFieldList& list, TAuxDataKeyTypes keyType) const {
        hook (&ClassHooks::priorityFields)(*this, list, keyType);
    }
    void GetListOfCommonlyUsedFieldTypes(TSGFieldList& list) const {
        hook (&ClassHooks::getListOfCommonlyUsedFieldTypes)(*this, list);
    }
    void sgFieldChangeVariableForOldFileSupport(uint16_t& field, int32_t& loc) const {
        hook (&ClassHooks::sgFieldChangeVariableForOldFileSupport)(*this, field, loc);
    }

    // --- Colour fields ---
    // Whether the field of `obj` at `loc` holds a colour: true when the
    // nearest declaration of the field that sets the aspect says so;
    // otherwise the object's class-wide answer (TVmObject::Colorable). A
    // class thus marks its colour fields one by one on top of what its
    // ancestors answer.
    bool Colorable(const TVmObject& obj, uint16_t field, int32_t loc) const;
    // The "no colour" text of such a field: the nearest declaration's text,
    // else the object's class-wide text (TVmObject::ColorableNoneString).
    std::string ColorableNoneString(const TVmObject& obj, uint16_t field, int32_t loc) const;

    // --- Derived key operations (not overridable) ---
    bool IsPrimaryOrSecondaryKey(uint16_t field, int32_t loc) const;
    void BuildAllKeysList(TSGFieldList& list) const;
    int FindRequiredFieldInList(const TSGFieldList& list, uint16_t field, int32_t loc) const;
    bool HasRequiredFieldsThatAreNotKeys(const TSGFieldList& list) const;
    void ListOfMissingRequiredFields(const TSGFieldList& list,
                                     std::vector<std::string>& captions) const;
    const ClassInfo* findSubObjectClass(const std::string& name) const;
    bool HasSomeSecondaryFilterClasses() const;
    // The explanations users are shown for filtering this class by an
    // advanced filter or a device of the secondary class.
    std::string SecondaryAdvancedFilterClassExplanation(const ClassInfo* which) const;
    std::string SecondaryDeviceFilterClassExplanation(const ClassInfo* which) const;
    // Data-maintainer display filtering is on and the class supports it.
    bool ClassIsBeingDataMaintainerPreFiltered() const;
    bool HasSpecificSecondaryFilterClass(const ClassInfo* which) const;
    bool CanInheritSuppDataContainmentFrom(const ClassInfo* cls, bool classificationAllows) const;

  private:
    template <class M>
    static const M& rootHook(M ClassHooks::*m);
    template <class A, class H>
    std::pair<const A*, const H*> nearestFieldAnswer(uint16_t field, A FieldDecl::*a,
                                                     H ClassHooks::*h) const {
        for (const ClassInfo* c = this; c; c = c->parent_) {
            const FieldDecl* d = c->ownField(field);
            if (d && (d->*a)) return {&(d->*a), nullptr};
            if (c->hooks_.*h) return {nullptr, &(c->hooks_.*h)};
        }
        return {nullptr, &rootHook(h)};
    }
    static const ClassHooks& rootHooks();

    std::string className_;
    const ClassInfo* parent_;
    ClassHooks hooks_;
    std::vector<FieldDecl> fields_;  // sorted by field number
    std::vector<VarNameDecl> varNames_;
    std::vector<std::shared_ptr<const FieldRowBase>> rows_;
    Factory factory_;
    bool sealed_ = false;
};

template <class M>
const M& ClassInfo::rootHook(M ClassHooks::*m) {
    return rootHooks().*m;
}

// Marks fields of a class as colour fields at every location.
void markColorableFields(ClassInfo& cls, std::initializer_list<uint16_t> fields);

// Declares the descriptor accessors of a class of objects.
#define KX_VM_CLASS(Type)                               \
  public:                                               \
    static ::kx::ClassInfo& Class();                    \
    const ::kx::ClassInfo& classInfo() const override { \
        return Class();                                 \
    }

// Defines the descriptor of a class of objects (in one .cpp).
#define KX_VM_CLASS_DEFINE(Type, Parent)                      \
    ::kx::ClassInfo& Type::Class() {                          \
        static ::kx::ClassInfo info(#Type, &Parent::Class()); \
        return info;                                          \
    }

}  // namespace kx
