#include "objects/base/VmObject.hpp"

#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_map>

#include "platform/Exception.hpp"
#include "objects/base/BaseCase.hpp"
#include "objects/base/CoreBridge.hpp"
#include "objects/base/Criteria.hpp"
#include "objects/base/DataMaintainer.hpp"
#include "objects/base/DataModel.hpp"
#include "objects/base/ExternalLists.hpp"
#include "objects/base/FieldCaptions.hpp"
#include "objects/base/FieldListText.hpp"
#include "objects/base/GlobalFields.hpp"
#include "objects/base/ObjectSwitches.hpp"
#include "objects/base/SupplementalData.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/VariableNameManager.hpp"
#include "objects/base/VariableNames.hpp"

namespace kx {

namespace {

// ---------------------------------------------------------------------
// Field metadata store: object -> (field, location, kind) -> text. An
// object's entries leave the store when the object is destroyed, so that
// a later object at the same address starts without metadata.
using MetaKey = std::tuple<uint16_t, int32_t, uint8_t>;
std::unordered_map<const TVmObject*, std::map<MetaKey, std::string>>& metaStore() {
    static std::unordered_map<const TVmObject*, std::map<MetaKey, std::string>> store;
    return store;
}

const char* const kMetaTexts[kMetaTypeCount] = {"None",        "Point Name",     "Quality",
                                                "Data Source", "Previous Value", "Quality Source"};

// ---------------------------------------------------------------------
// The class-level operations of the root class.
ClassHooks makeRootHooks() {
    ClassHooks h;
    h.objectName = [](const ClassInfo& self) {
        const std::string& n = self.className();
        return n.empty() ? n : n.substr(1);
    };
    h.objectNamePretty = [](const ClassInfo& self) { return self.objectName(); };
    h.objectNamePrettyShort = [](const ClassInfo& self) { return self.objectNamePretty(); };
    h.objectPathPretty = [](const ClassInfo& self, TVmGenericDataModel*) {
        return bridge::caseObjectNamePretty(self.objectName());
    };
    h.allowContainmentInSupplementalData = [](const ClassInfo&) { return true; };
    h.dataMaintainerSupport = [](const ClassInfo&) { return TDataMaintainerSupport::dmsupNo; };
    h.dataMaintainerHelpExplanation = [](const ClassInfo&) { return std::string(); };
    h.specialObjectAlwaysGetDataMaintainerHelpExplanation = [](const ClassInfo&) {
        return std::string();
    };
    h.canBeDisplayFiltered = [](const ClassInfo&) { return false; };
    h.canBeDataMaintainerDisplayFiltered = [](const ClassInfo& self) {
        return self.DataMaintainerSupport() != TDataMaintainerSupport::dmsupNo;
    };
    h.mightReferToAModelExpression = [](const ClassInfo&) { return false; };

    // Field descriptions: the class's field table, else the root answers.
    h.sgGetFieldAvail = [](const ClassInfo& self, uint16_t field, int32_t loc, int32_t& maxLoc,
                           TVmGenericDataModel* dm) {
        maxLoc = 0;
        if (auto* f = self.aspect(field, &FieldDecl::avail)) return (*f)(self, loc, maxLoc, dm);
        return std::string();
    };
    h.sgGetColHeader = [](const ClassInfo& self, uint16_t field, int32_t loc,
                          TVmGenericDataModel* dm) {
        if (auto* f = self.aspect(field, &FieldDecl::header)) return (*f)(self, loc, dm);
        return DefaultFieldColumnHeader(field);
    };
    h.sgGetFieldDescription = [](const ClassInfo& self, uint16_t field, int32_t loc) {
        if (auto* f = self.aspect(field, &FieldDecl::description)) return (*f)(self, loc);
        return self.SGGetFieldAvail(field, loc);
    };
    h.sgBusLocIncreasesDynamically = [](const ClassInfo& self, uint16_t field) {
        auto* f = self.aspect(field, &FieldDecl::busLocDynamic);
        return f ? (*f)(self) : false;
    };
    h.sgExtraSpecialFieldForWhichNotToUseBusLocIncreasesDynamically = [](const ClassInfo&, uint16_t,
                                                                         int32_t) { return false; };
    h.putDataAllowBlanksClass = [](const ClassInfo& self, uint16_t field) {
        auto* f = self.aspect(field, &FieldDecl::allowBlanks);
        return f ? (*f)(self) : false;
    };
    h.alwaysUseRegisteredVariableNames = [](const ClassInfo&, uint16_t, int32_t) { return false; };
    h.neverUseRegisteredVariableNames = [](const ClassInfo&) { return false; };
    h.sgRegisterVariableNames = [](const ClassInfo& self, IVmVariableNameManager& m) {
        self.registerDeclaredVariableNames(m);
    };
    h.sgFieldChangeVariableForOldFileSupport = [](const ClassInfo&, uint16_t&, int32_t&) {};
    h.priorityFields = [](const ClassInfo&, TSGFieldList&, TAuxDataKeyTypes) {};
    h.getListOfCommonlyUsedFieldTypes = [](const ClassInfo&, TSGFieldList& list) { list.Clear(); };
    h.addFileFormatFields = [](const ClassInfo& self, TSGFieldList& list) {
        addAllFields(self, list, nullptr);
        list.RemoveFieldAnyBusLoc(4065);
    };

    h.getKeyFields = [](const ClassInfo&) { return KeyFieldSet{}; };
    h.getKeyFieldsSecondary = [](const ClassInfo&) { return KeyFieldSet{}; };
    h.getExtraKeyFields = [](const ClassInfo&) { return std::vector<TSGFieldTypeRec>{}; };
    h.promptRegardingExtraKeyFieldsWhenWriting = [](const ClassInfo&) { return true; };
    h.requiredFieldsThatAreNotKeys = [](const ClassInfo&) {
        return std::vector<TSGFieldTypeRec>{};
    };
    h.getAlternateRequiredField = [](const ClassInfo&, uint16_t, int32_t, uint16_t& af,
                                     int32_t& al) {
        af = 0;
        al = 0;
        return false;
    };
    h.otherFieldsNeededInFindObjectFromKeyFields = [](const ClassInfo&, TSGFieldList&) {};
    h.promptRegardingRequiredFieldsThatAreNotKeysWhenWriting = [](const ClassInfo&) {
        return false;
    };
    h.handleForcedExistanceOfRequiredFieldsInFindObjectFromKeyFields = [](const ClassInfo&) {
        return false;
    };
    h.alwaysUseAlternateFindObjectFromSimpleString = [](const ClassInfo&) { return false; };
    h.decodeWhoAmI = [](const ClassInfo&, std::string& text, TIDType&, int, TVmGenericDataModel*,
                        TVmObject*& second) -> TVmObject* {
        second = nullptr;
        text = textutil::upper(text);
        return nullptr;
    };

    h.subObjectClasses = [](const ClassInfo&) { return std::vector<const ClassInfo*>{}; };
    h.subObjectClassKind = [](const ClassInfo&, const ClassInfo*) {
        return TSubObjectClassKind::socRequired;
    };

    h.classLevelForSecondaryFilterClasses = [](const ClassInfo&) { return 0; };
    h.automaticSuppDataContainmentFrom = [](const ClassInfo&) -> const ClassInfo* {
        return nullptr;
    };
    h.secondaryFilterClasses = [](const ClassInfo& self, std::vector<const ClassInfo*>& which) {
        if (self.AllowContainmentInSupplementalData()) {
            which.push_back(&TVmSupplementalData::Class());
            which.push_back(&TVmSupplementalClassification::Class());
        }
        if (self.DataMaintainerSupport() != TDataMaintainerSupport::dmsupNo)
            which.push_back(&TDataMaintainer::Class());
    };

    h.onlyAllowMonitoringSelfForCustomMonitor = [](const ClassInfo&) { return false; };
    h.containsObjectsThatCanBeDeleted = [](const ClassInfo&) { return false; };
    h.hasObjectDialog = [](const ClassInfo&) { return false; };
    h.myLabelDerivesFromOtherObject = [](const ClassInfo&) { return false; };
    h.getAuxFileFieldWidth = [](const ClassInfo&) { return 15; };
    h.expressionBuslocOffset = [](const ClassInfo&) { return 0; };
    h.maximumAllowedExpressions = [](const ClassInfo&) { return -1; };
    h.getBCasePointerClass = [](const ClassInfo&) -> const ClassInfo* { return nullptr; };
    h.usesLabels = [](const ClassInfo&) { return false; };
    h.usesLabelsForOldFormat = [](const ClassInfo&) { return false; };
    h.doPostCreation = [](const ClassInfo&, TVmObject&) {};
    return h;
}

bool isBaseView(TOutputType ot) {
    return ot == TOutputType::otBase || ot == TOutputType::otDiff || ot == TOutputType::otChange;
}

}  // namespace

const ClassHooks& ClassInfo::rootHooks() {
    static const ClassHooks hooks = makeRootHooks();
    return hooks;
}

const char* metaTypeText(TMetaType t) {
    auto i = static_cast<int>(t);
    return i >= 0 && i < kMetaTypeCount ? kMetaTexts[i] : "";
}

ClassInfo& TVmObject::Class() {
    static ClassInfo info("TVmObject", nullptr);
    return info;
}

// ---------------------------------------------------------------------
// Construction and destruction

TVmObject::TVmObject() = default;

TVmObject::TVmObject(const TVmObject& source, CopyTag) {
    flags_ = static_cast<uint8_t>(source.flags_ & 3u);
}

TVmObject::~TVmObject() {
    if (suppManager_) suppManager_->CleanupForDestructionOfObject(this);
    if (dataMaintainer_) dataMaintainer_->removeMaintained(this);
    dataMaintainer_ = nullptr;
    suppManager_.reset();
    // Freeing the publisher tells every subscriber that the object goes.
    publisher_.reset();
    releaseFormats();
    metaStore().erase(this);
    ClearOutAll();
}

TReferenceNotificationPublisher& TVmObject::ReferenceNotification() {
    if (!publisher_) publisher_ = std::make_unique<TReferenceNotificationPublisher>(this);
    return *publisher_;
}

void TVmObject::ReferenceUnsubscribe(TReferenceObject* subscriber) {
    if (!publisher_) return;
    publisher_->ReferenceUnsubscribe(subscriber);
    if (releasePublisher_) {
        releasePublisher_ = false;
        publisher_.reset();
    }
}

void TVmObject::LastSubscriberRemoved() {
    releasePublisher_ = true;
}

void TVmObject::ManageReferences(TReferenceObject* holder, TVmObject* oldReference,
                                 TVmObject* newReference) {
    if (oldReference) oldReference->ReferenceUnsubscribe(holder);
    if (newReference) newReference->ReferenceSubscribe(holder);
}

void TVmObject::ObjectNotify(TReferenceObject* controller, TNotificationType notification) {
    if (notification != ntFree) return;
    const TVmObject* freed = dynamic_cast<TVmObject*>(controller);
    forgetFormat(freed);
    if (!enabledFormats_) return;
    auto& v = *enabledFormats_;
    auto it = std::find(v.begin(), v.end(), freed);
    if (it == v.end()) return;
    if (v.size() == 1)
        enabledFormats_.reset();
    else
        v.erase(it);
}

void TVmObject::BeforeDestruction() {
    if (!AllowBeforeDestructionCleanup()) return;
    if (screenObjects_) {
        auto list = *screenObjects_;
        for (TScreenObjectLink* s : list) {
            s->FlaggedForDeletion(true);
            s->SetTheLink(nullptr);
        }
    }
    if (TVmGenericDataModel* dm = getDataModel())
        if (dm->ModelAllowBeforeDestructionCleanup) dm->CleanUpObjectReferences(this);
}

void TVmObject::ClearOutAll() {
    screenObjects_.reset();
}

void VmObjectDeleter::operator()(TVmObject* obj) const {
    if (!obj) return;
    obj->BeforeDestruction();
    delete obj;
}

// ---------------------------------------------------------------------
// Flags and data maintainer link

void TVmObject::setRecordSelected(bool on) {
    flags_ = on ? static_cast<uint8_t>(flags_ | 1u) : static_cast<uint8_t>(flags_ & ~1u);
}

void TVmObject::SetDataMaintainerInherit(bool on) {
    flags_ = on ? static_cast<uint8_t>(flags_ | 2u) : static_cast<uint8_t>(flags_ & ~2u);
}

void TVmObject::SetDataMaintainer(TDataMaintainerRoot* maintainer) {
    if (dataMaintainer_) dataMaintainer_->removeMaintained(this);
    dataMaintainer_ = maintainer;
    if (dataMaintainer_) dataMaintainer_->addMaintained(this);
}

TDataMaintainerRoot* TVmObject::GetDataMaintainerUsed(std::string& description) const {
    description.clear();
    return dataMaintainer_;
}

std::string TVmObject::GetDataMaintainerString(bool showIfInherited) const {
    std::string description;
    TDataMaintainerRoot* dm = GetDataMaintainerUsed(description);
    if (!dm) return {};
    if (description.empty()) return dm->Name();
    if (!showIfInherited) return {};
    return dm->Name() + " [" + description.substr(0, description.size() - 1) + "]";
}

void TVmObject::SetDataMaintainerString(const std::string& how) {
    if (AlwaysInheritsDataMaintainer()) return;
    std::string text = textutil::trim(how);
    std::string key = textutil::upper(text);
    if (key == "** REMOVE **") {
        text.clear();
        key.clear();
    }
    std::string present = dataMaintainer_ ? textutil::upperTrim(dataMaintainer_->Name()) : "";
    if (key == present) return;
    if (text.empty()) {
        SetDataMaintainer(nullptr);
        return;
    }
    if (TDataMaintainer* dm = DataMaintainers().FindDataMaintainer(text)) SetDataMaintainer(dm);
}

bool TVmObject::DataMaintainersAllowEdit() const {
    if (classInfo().inheritsFrom(&TDataMaintainer::Class())) return true;
    std::string description;
    const TDataMaintainerRoot* dm = GetDataMaintainerUsed(description);
    int guard = 0;
    while (dm && guard++ < 100000) {
        if (!dm->allowEdit()) return false;
        std::string d;
        dm = dm->GetDataMaintainerUsed(d);
    }
    return true;
}

TSupplementalClassManager& TVmObject::ensureSupplementalClassManager() {
    if (!suppManager_) suppManager_ = std::make_unique<TSupplementalClassManager>(this);
    return *suppManager_;
}

TOutputType TVmObject::GetOutputType() const {
    if (TVmGenericDataModel* dm = getDataModel()) return dm->OutputType();
    return TOutputType::otPresent;
}

// ---------------------------------------------------------------------
// Field protocol: reading

std::string TVmObject::SGGetField(uint16_t field, int32_t loc, int32_t digits,
                                  int32_t decimals) const {
    const TVmObject* delegate = nullptr;
    if (sgIsDelegatedField(field, loc, delegate))
        return delegate ? delegate->SGGetField(field, loc, digits, decimals) : std::string();
    ApplyFieldSubstitution(&classInfo(), field, loc);
    uint8_t mode = GetFieldTimeMode();
    if (mode == 1 || mode == 3) return SGGetFieldTime(field, loc, digits, decimals, GetFieldTime());
    if (mode >= 4) return SGGetFieldObj(field, loc, digits, decimals);
    const ClassInfo* twin = classInfo().getBCasePointerClass();
    if (twin && isBaseView(GetOutputType()))
        return TBCVmObject::CompareSGGetField(*twin, *this, GetOutputType(), field, loc, digits,
                                              decimals);
    return SGGetFieldObj(field, loc, digits, decimals);
}

double TVmObject::SGGetValue(uint16_t field, int32_t loc, TOutputType ot, bool& valid) const {
    valid = false;
    const TVmObject* delegate = nullptr;
    if (sgIsDelegatedField(field, loc, delegate))
        return delegate ? delegate->SGGetValue(field, loc, ot, valid) : 0.0;
    ApplyFieldSubstitution(&classInfo(), field, loc);
    uint8_t mode = GetFieldTimeMode();
    if (mode == 1 || mode == 3) return SGGetValueTime(field, loc, ot, valid, GetFieldTime());
    if (mode >= 4) return SGGetValueObj(field, loc, ot, valid);
    const ClassInfo* twin = classInfo().getBCasePointerClass();
    if (twin && isBaseView(ot))
        return TBCVmObject::CompareSGGetValue(*twin, *this, ot, field, loc, valid);
    return SGGetValueObj(field, loc, ot, valid);
}

std::string TVmObject::SGGetFieldObj(uint16_t field, int32_t loc, int32_t digits,
                                     int32_t decimals) const {
    if (auto* f = classInfo().aspect(field, &FieldDecl::text))
        return (*f)(*this, FieldTextArgs{loc, digits, decimals});
    return {};
}

double TVmObject::SGGetValueObj(uint16_t field, int32_t loc, TOutputType ot, bool& valid) const {
    valid = false;
    if (auto* f = classInfo().aspect(field, &FieldDecl::value)) return (*f)(*this, loc, ot, valid);
    return 0.0;
}

std::string TVmObject::SGGetFieldTime(uint16_t field, int32_t loc, int32_t digits, int32_t decimals,
                                      double) const {
    return SGGetFieldObj(field, loc, digits, decimals);
}

double TVmObject::SGGetValueTime(uint16_t field, int32_t loc, TOutputType ot, bool& valid,
                                 double) const {
    return SGGetValueObj(field, loc, ot, valid);
}

bool TVmObject::sgIsDelegatedField(uint16_t&, int32_t&, const TVmObject*& delegate) const {
    delegate = nullptr;
    return false;
}

std::string TVmObject::sgGetFieldNonBlank(uint16_t field, int32_t loc, int32_t digits,
                                          int32_t decimals, TVmGenericDataModel*) const {
    return SGGetField(field, loc, digits, decimals);
}

// ---------------------------------------------------------------------
// Field protocol: writing

int32_t TVmObject::EnterAuthorityLevel(uint16_t field, int32_t loc) const {
    if (auto* f = classInfo().aspect(field, &FieldDecl::enterLevel)) return (*f)(*this, loc);
    return kLevelNever;
}

bool TVmObject::PutDataWithMessage(uint16_t field, int32_t loc, const std::string& text,
                                   std::string& message) {
    message.clear();
    if (auto* f = classInfo().aspect(field, &FieldDecl::put))
        return (*f)(*this, loc, text, message);
    return false;
}

bool TVmObject::PutData(uint16_t field, int32_t loc, const std::string& text) {
    std::string message;
    bool handled = PutDataWithMessage(field, loc, text, message);
    if (!message.empty() && objectSwitches().PutDataShowMessages)
        bridge::showMessageDlg(message, 2, 4, 1);
    return handled;
}

// ---------------------------------------------------------------------
// Enabling and toggling

TFieldEnabled TVmObject::GetFieldEnabled(TOutputType ot, uint16_t field, int32_t loc,
                                         std::string& explanation) const {
    explanation.clear();
    if (auto* f = classInfo().aspect(field, &FieldDecl::enabled))
        return (*f)(*this, ot, loc, explanation);
    return 1;
}

bool TVmObject::ToggleAllow(uint16_t field, int32_t loc) const {
    if (auto* f = classInfo().aspect(field, &FieldDecl::toggleAllow)) return (*f)(*this, loc);
    return false;
}

void TVmObject::ToggleChoices(uint16_t field, int32_t loc,
                              std::vector<std::string>& choices) const {
    choices.clear();
    if (auto* f = classInfo().aspect(field, &FieldDecl::toggleChoices)) (*f)(*this, loc, choices);
}

void TVmObject::ToggleToNext(uint16_t field, int32_t loc) {
    if (auto* f = classInfo().aspect(field, &FieldDecl::toggleToNext)) (*f)(*this, loc);
}

void TVmObject::ToggleChoicesDialogs(uint16_t field, int32_t loc) {
    std::vector<std::string> choices;
    ToggleChoices(field, loc, choices);
    std::sort(choices.begin(), choices.end(), [](const std::string& a, const std::string& b) {
        return textutil::compareNoCase(a, b) < 0;
    });
    // Headless, the list chooser answers its preselected entry: the present
    // text when it is a choice, else the first choice matching *text*.
    std::string present = textutil::trim(SGGetField(field, loc, 0, 0));
    std::string picked;
    for (const std::string& c : choices)
        if (textutil::sameText(textutil::trim(c), present)) {
            picked = c;
            break;
        }
    if (picked.empty() && !present.empty())
        for (const std::string& c : choices)
            if (textutil::upper(c).find(textutil::upper(present)) != std::string::npos) {
                picked = c;
                break;
            }
    if (!picked.empty()) PutData(field, loc, picked);
}

void TVmObject::ToggleChoicesYESNO(std::vector<std::string>& choices) {
    choices.push_back("YES");
    choices.push_back("NO");
}

// ---------------------------------------------------------------------
// Metadata

void TVmObject::sgPutMetaData(uint16_t field, int32_t loc, TMetaType kind,
                              const std::string& text) {
    metaStore()[this][MetaKey{field, loc, static_cast<uint8_t>(kind)}] = text;
}

std::string TVmObject::sgGetFieldMetaData(uint16_t field, int32_t loc, TMetaType kind) const {
    auto& store = metaStore();
    auto it = store.find(this);
    if (it == store.end()) return {};
    auto jt = it->second.find(MetaKey{field, loc, static_cast<uint8_t>(kind)});
    return jt == it->second.end() ? std::string() : jt->second;
}

TMetaType TVmObject::FindMetaTypeValue(const std::string& text) {
    std::string key = textutil::upperTrim(text);
    for (int i = 0; i < kMetaTypeCount; ++i)
        if (textutil::upperTrim(kMetaTexts[i]) == key) return static_cast<TMetaType>(i);
    return TMetaType::mtNone;
}

std::size_t metaDataStoreObjectCount() {
    return metaStore().size();
}

// ---------------------------------------------------------------------
// Display objects and formats

void TVmObject::addScreenObjectToFlag(TScreenObjectLink* screenObject) {
    if (!screenObjects_) screenObjects_ = std::make_unique<std::vector<TScreenObjectLink*>>();
    screenObjects_->push_back(screenObject);
}

void TVmObject::removeScreenObjectToFlag(TScreenObjectLink* screenObject) {
    if (!screenObjects_) return;
    auto& v = *screenObjects_;
    v.erase(std::remove(v.begin(), v.end(), screenObject), v.end());
    if (v.empty()) screenObjects_.reset();
}

void TVmObject::enableDynamicFormat(TVmObject* format) {
    if (!enabledFormats_) enabledFormats_ = std::make_unique<std::vector<TVmObject*>>();
    auto& v = *enabledFormats_;
    auto it = std::lower_bound(v.begin(), v.end(), format, std::less<TVmObject*>());
    if (it != v.end() && *it == format) return;
    v.insert(it, format);
    format->ReferenceSubscribe(this);
}

// ---------------------------------------------------------------------
// Boolean texts

std::string BooleanToYesNo(bool b) {
    return b ? "YES" : "NO ";
}
std::string BooleanToYesOrBlank(bool b) {
    return b ? "YES" : "   ";
}
std::string BooleanToClosedOpen(bool b) {
    return b ? "Closed" : "Open  ";
}

}  // namespace kx
