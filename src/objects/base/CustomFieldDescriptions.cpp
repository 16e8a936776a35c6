#include "objects/base/CustomFieldDescriptions.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/captions/Captions.hpp"
#include "platform/Exception.hpp"
#include "core/io/Stream.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/CoreBridge.hpp"
#include "objects/base/DataObject.hpp"
#include "objects/base/FieldCaptions.hpp"
#include "objects/base/FieldTable.hpp"
#include "objects/base/ObjectSwitches.hpp"
#include "objects/base/RegisterObjectBase.hpp"
#include "objects/base/Registry.hpp"
#include "objects/base/VariableNames.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TCustomFieldTypeToggleChoice, TVmObject)
KX_VM_CLASS_DEFINE(TCustomFieldTypeToggleChoiceString, TCustomFieldTypeToggleChoice)
KX_VM_CLASS_DEFINE(TCustomFieldTypeToggleChoiceInteger, TCustomFieldTypeToggleChoice)
KX_VM_CLASS_DEFINE(TCustomFieldTypeToggleChoiceFloat, TCustomFieldTypeToggleChoice)
KX_VM_CLASS_DEFINE(TCustomFieldTypeDescription, TVmObject)
KX_VM_CLASS_DEFINE(TCustomFieldDescription, TVmObject)

namespace {

const char* const kKindTexts[3] = {"Floating Point", "String", "Integer"};
const uint16_t kKindFields[3] = {kFieldCustomFloat, kFieldCustomString, kFieldCustomInteger};

int kindOf(uint16_t field) {
    for (int k = 0; k < 3; ++k)
        if (kKindFields[k] == field) return k;
    return -1;
}

int32_t clampCount(int32_t n) {
    return n > kMaxCustomValues ? kMaxCustomValues : n;
}

std::string dataCaption(uint16_t field) {
    return GetObjectFieldCaption(TVmDataObject::Class(), field, 0);
}
std::string dataHeader(uint16_t field) {
    return GetObjectHeaderCaption(TVmDataObject::Class(), field, 0);
}

std::vector<std::string> readCaptionList(TStream& s) {
    int32_t n = s.ReadValue<int32_t>();
    if (n < 0) throw EReadError("Negative caption count");
    s.RequireRemaining(static_cast<int64_t>(n) * 4, "captions");
    std::vector<std::string> v;
    v.reserve(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        v.push_back(bridge::streamReadString(s, true));
    return v;
}

void writeCaptionList(TStream& s, const std::vector<std::string>& v) {
    s.WriteValue<int32_t>(static_cast<int32_t>(v.size()));
    for (const std::string& c : v)
        bridge::streamWriteString(c, s, true);
}

int32_t readNonNegative(TStream& s, const char* what) {
    int32_t n = s.ReadValue<int32_t>();
    if (n < 0) throw EReadError(std::string("Negative ") + what);
    return n;
}

void skipBytes(TStream& s, int64_t n) {
    s.RequireRemaining(n, "block");
    s.Seek(n, SeekOrigin::Current);
}

}  // namespace

// ---------------------------------------------------------------------
// Toggle choices

TCustomFieldTypeToggleChoice::TCustomFieldTypeToggleChoice(const ClassInfo* cls, uint16_t field,
                                                           int32_t whichOne, int32_t order,
                                                           TCustomFieldTypeToggleChoiceList* list)
    : MyList(list), VmObjectClass(cls), MySGFieldType(field), WhichOne(whichOne), Order(order) {
    fChoiceString = field == kFieldCustomString ? "MyChoice" : "1";
}

TCustomFieldTypeToggleChoiceInteger::TCustomFieldTypeToggleChoiceInteger(
    const ClassInfo* cls, uint16_t field, int32_t whichOne, int32_t order,
    TCustomFieldTypeToggleChoiceList* list)
    : TCustomFieldTypeToggleChoice(cls, field, whichOne, order, list) {
    setChoiceString("1");
}

void TCustomFieldTypeToggleChoiceInteger::setChoiceString(const std::string& text) {
    int32_t v = 0;
    if (textutil::tryParseInt(text, v)) {
        fChoiceString = text;
        ChoiceInteger = v;
    } else {
        fChoiceString.clear();
        ChoiceInteger = 0;
    }
}

TCustomFieldTypeToggleChoiceFloat::TCustomFieldTypeToggleChoiceFloat(
    const ClassInfo* cls, uint16_t field, int32_t whichOne, int32_t order,
    TCustomFieldTypeToggleChoiceList* list)
    : TCustomFieldTypeToggleChoice(cls, field, whichOne, order, list) {
    setChoiceString("1");
}

void TCustomFieldTypeToggleChoiceFloat::setChoiceString(const std::string& text) {
    double v = 0;
    if (textutil::tryParseReal(text, v)) {
        fChoiceString = text;
        ChoiceFloat = v;
    } else {
        fChoiceString.clear();
        ChoiceFloat = 0.0;
    }
}

void TCustomFieldTypeToggleChoice::ReadInfoToggleChoices(TStream& s, int version) {
    setChoiceString(bridge::streamReadString(s, version >= 265));
    int32_t extra = readNonNegative(s, "extra byte count");
    skipBytes(s, extra);
}

void TCustomFieldTypeToggleChoice::WriteInfoToggleChoices(TStream& s, int version) const {
    bridge::streamWriteString(fChoiceString, s, version >= 265);
    s.WriteValue<int32_t>(0);
}

int64_t TCustomFieldTypeToggleChoice::WriteInfoToggleChoicesNumberOfBytes() const {
    return bridge::stringStreamSize(fChoiceString, true) + 4;
}

void TCustomFieldTypeToggleChoiceList::add(VmPtr<TCustomFieldTypeToggleChoice> c) {
    c->MyList = this;
    items_.push_back(std::move(c));
    ListSortMayBeOutOfDate = true;
}

void TCustomFieldTypeToggleChoiceList::SortIfNeeded() {
    if (!ListSortMayBeOutOfDate) return;
    std::stable_sort(items_.begin(), items_.end(),
                     [](const auto& a, const auto& b) { return a->Order < b->Order; });
    ListSortMayBeOutOfDate = false;
}

bool TCustomFieldTypeToggleChoiceList::remove(const TCustomFieldTypeToggleChoice* c) {
    auto it =
        std::find_if(items_.begin(), items_.end(), [c](const auto& p) { return p.get() == c; });
    if (it == items_.end()) return false;
    items_.erase(it);
    return true;
}

TCustomFieldTypeToggleChoice* TCustomFieldTypeToggleChoiceList::findByOrder(int32_t order) const {
    for (const auto& c : items_)
        if (c->Order == order) return c.get();
    return nullptr;
}

// ---------------------------------------------------------------------
// TCustomFieldTypeDescription

TCustomFieldTypeDescription::TCustomFieldTypeDescription(const ClassInfo* cls, uint16_t field)
    : VmObjectClass(cls), theFieldType(field) {}

TCustomFieldTypeDescription::TCustomFieldTypeDescription(TStream& s, int, const ClassInfo* cls)
    : VmObjectClass(cls) {
    theFieldType = s.ReadValue<uint16_t>();
    int32_t maxNumber = s.ReadValue<int32_t>();
    MaxNumberOf = clampCount(maxNumber);
    fFieldCaptions = readCaptionList(s);
    fHeaderCaptions = readCaptionList(s);
}

void TCustomFieldTypeDescription::Store(TStream& s, int) const {
    s.WriteValue<uint16_t>(theFieldType);
    s.WriteValue<int32_t>(MaxNumberOf);
    writeCaptionList(s, fFieldCaptions);
    writeCaptionList(s, fHeaderCaptions);
}

std::string TCustomFieldTypeDescription::GetFieldCaptionOf(int which) const {
    if (IsOneOfTheDefaults()) return dataCaption(theFieldType) + " " + std::to_string(which + 1);
    if (which >= 0 && which < MaxNumberOf && which < static_cast<int>(fFieldCaptions.size()))
        return fFieldCaptions[which];
    return {};
}

std::string TCustomFieldTypeDescription::GetHeaderCaptionOf(int which) const {
    if (IsOneOfTheDefaults()) return dataHeader(theFieldType) + " " + std::to_string(which + 1);
    if (which >= 0 && which < MaxNumberOf && which < static_cast<int>(fHeaderCaptions.size()))
        return fHeaderCaptions[which];
    return {};
}

void TCustomFieldTypeDescription::PutFieldCaptionOf(int which, const std::string& value) {
    if (which < 0 || which >= MaxNumberOf) return;
    if (static_cast<int>(fFieldCaptions.size()) <= which)
        fFieldCaptions.resize(static_cast<std::size_t>(which) + 1);
    fFieldCaptions[which] = value;
}

void TCustomFieldTypeDescription::PutHeaderCaptionOf(int which, const std::string& value) {
    if (which < 0 || which >= MaxNumberOf) return;
    if (static_cast<int>(fHeaderCaptions.size()) <= which)
        fHeaderCaptions.resize(static_cast<std::size_t>(which) + 1);
    fHeaderCaptions[which] = value;
}

bool TCustomFieldTypeDescription::IsDefaultName(const std::string& text) {
    return textutil::sameText(textutil::replaceAll(text, " ", ""), "Default");
}

uint16_t TCustomFieldTypeDescription::GetFieldTypeFromString(const std::string& text) {
    std::string key = textutil::upper(textutil::replaceAll(text, " ", ""));
    for (int k = 0; k < 3; ++k)
        if (textutil::upper(textutil::replaceAll(kKindTexts[k], " ", "")) == key)
            return kKindFields[k];
    return 0;
}

std::string TCustomFieldTypeDescription::GetStringFromFieldType(uint16_t field) {
    int k = kindOf(field);
    return k < 0 ? std::string() : kKindTexts[k];
}

std::string TCustomFieldTypeDescription::JoinCaptionList(const std::vector<std::string>& captions) {
    std::vector<std::string> parts;
    for (const std::string& c : captions)
        parts.push_back(c.find(',') != std::string::npos ? textutil::quoteDoubling(c, '\'') : c);
    std::string s = textutil::joinStrings(parts, ",");
    while (!s.empty() && s.back() == ',')
        s.pop_back();
    return s;
}

std::vector<std::string> TCustomFieldTypeDescription::ParseCaptionList(const std::string& text,
                                                                       int max) {
    std::vector<std::string> out;
    std::string t = textutil::trim(text);
    while (!t.empty() && t[0] == ',') {
        if (static_cast<int>(out.size()) < max) out.push_back("");
        t = textutil::trim(t.substr(1));
    }
    if (t.empty()) return out;
    for (std::string piece : textutil::splitQuoted(t, ',', '\'')) {
        if (static_cast<int>(out.size()) >= max) break;
        piece = textutil::trim(piece);
        if (!piece.empty()) textutil::unquote(piece, '\'');
        out.push_back(piece);
    }
    return out;
}

bool TCustomFieldTypeDescription::HasToggleChoices(int32_t k) const {
    if (IsOneOfTheDefaults()) return false;
    auto it = MyToggleChoices.find(k);
    return it != MyToggleChoices.end() && it->second->count() > 0;
}

void TCustomFieldTypeDescription::GetToggleChoices(int32_t k,
                                                   std::vector<std::string>& list) const {
    list.clear();
    auto it = MyToggleChoices.find(k);
    if (it == MyToggleChoices.end()) return;
    it->second->SortIfNeeded();
    for (int i = 0; i < it->second->count(); ++i) {
        const std::string& t = it->second->item(i)->ChoiceString();
        list.push_back(t.empty() ? " " : t);
    }
}

TCustomFieldTypeToggleChoice* TCustomFieldTypeDescription::FindToggleChoice(int32_t k,
                                                                            int32_t order) const {
    auto it = MyToggleChoices.find(k);
    return it == MyToggleChoices.end() ? nullptr : it->second->findByOrder(order);
}

TCustomFieldTypeToggleChoice* TCustomFieldTypeDescription::AddToggleChoice(int32_t k,
                                                                           int32_t order) {
    if (IsOneOfTheDefaults()) return nullptr;
    auto it = MyToggleChoices.find(k);
    TCustomFieldTypeToggleChoiceList* list = nullptr;
    if (it != MyToggleChoices.end()) {
        list = it->second.get();
        if (order > 0) {
            if (TCustomFieldTypeToggleChoice* c = list->findByOrder(order)) return c;
        } else {
            order = 1;
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->Order >= order) order = list->item(i)->Order + 1;
        }
    } else {
        auto fresh = std::make_unique<TCustomFieldTypeToggleChoiceList>();
        list = fresh.get();
        MyToggleChoices.emplace(k, std::move(fresh));
        if (order <= 0) order = 1;
    }
    VmPtr<TCustomFieldTypeToggleChoice> c;
    if (theFieldType == kFieldCustomString)
        c.reset(
            new TCustomFieldTypeToggleChoiceString(VmObjectClass, theFieldType, k, order, list));
    else if (theFieldType == kFieldCustomInteger)
        c.reset(
            new TCustomFieldTypeToggleChoiceInteger(VmObjectClass, theFieldType, k, order, list));
    else
        c.reset(new TCustomFieldTypeToggleChoiceFloat(VmObjectClass, theFieldType, k, order, list));
    TCustomFieldTypeToggleChoice* raw = c.get();
    list->add(std::move(c));
    return raw;
}

std::string TCustomFieldTypeDescription::FindClosestChoice(int32_t k,
                                                           const std::string& text) const {
    auto it = MyToggleChoices.find(k);
    if (it == MyToggleChoices.end()) return {};
    const TCustomFieldTypeToggleChoiceList& list = *it->second;
    std::string value = textutil::upperTrim(text);
    const TCustomFieldTypeToggleChoice* best = nullptr;
    if (theFieldType == kFieldCustomFloat || theFieldType == kFieldCustomInteger) {
        double x = 0;
        if (theFieldType == kFieldCustomFloat) {
            if (!textutil::tryParseReal(value, x)) return {};
        } else {
            int32_t xi = 0;
            if (!textutil::tryParseInt(value, xi)) return {};
            x = xi;
        }
        double bestDist = 0;
        for (int i = 0; i < list.count(); ++i) {
            const TCustomFieldTypeToggleChoice* c = list.item(i);
            if (c->ChoiceString().empty()) continue;
            double v =
                theFieldType == kFieldCustomFloat
                    ? static_cast<const TCustomFieldTypeToggleChoiceFloat*>(c)->ChoiceFloat
                    : static_cast<const TCustomFieldTypeToggleChoiceInteger*>(c)->ChoiceInteger;
            double dist = std::fabs(v - x);
            if (!best || dist < bestDist) {
                best = c;
                bestDist = dist;
            }
        }
    } else {
        for (int i = 0; i < list.count() && !best; ++i)
            if (textutil::upperTrim(list.item(i)->ChoiceString()) == value) best = list.item(i);
    }
    return best ? best->ChoiceString() : std::string();
}

bool TCustomFieldTypeDescription::RemoveToggleChoice(const TCustomFieldTypeToggleChoice* c) {
    auto it = MyToggleChoices.find(c->WhichOne);
    return it != MyToggleChoices.end() && it->second->remove(c);
}

void TCustomFieldTypeDescription::GetListOfToggleChoices(std::vector<TVmObject*>& list) const {
    for (const auto& [k, l] : MyToggleChoices) {
        l->SortIfNeeded();
        for (int i = 0; i < l->count(); ++i)
            list.push_back(l->item(i));
    }
}

void TCustomFieldTypeDescription::ReadInfoToggleChoices(TStream& s, int version,
                                                        int64_t blockBytes) {
    int64_t end = s.Position() + blockBytes;
    int32_t keys = readNonNegative(s, "key count");
    s.RequireRemaining(static_cast<int64_t>(keys) * 8, "toggle choice keys");
    for (int32_t i = 0; i < keys; ++i) {
        int32_t k = s.ReadValue<int32_t>();
        int32_t n = readNonNegative(s, "choice count");
        s.RequireRemaining(static_cast<int64_t>(n) * 10, "toggle choices");
        for (int32_t j = 0; j < n; ++j) {
            int32_t order = s.ReadValue<int32_t>();
            if (TCustomFieldTypeToggleChoice* c = AddToggleChoice(k, order))
                c->ReadInfoToggleChoices(s, version);
            else
                TCustomFieldTypeToggleChoice(nullptr, kFieldCustomString, 0, 0, nullptr)
                    .ReadInfoToggleChoices(s, version);
        }
    }
    if (s.Position() != end) s.SetPosition(end);
}

void TCustomFieldTypeDescription::WriteInfoToggleChoices(TStream& s, int version) const {
    s.WriteValue<int32_t>(static_cast<int32_t>(MyToggleChoices.size()));
    for (const auto& [k, l] : MyToggleChoices) {
        s.WriteValue<int32_t>(k);
        s.WriteValue<int32_t>(l->count());
        for (int i = 0; i < l->count(); ++i) {
            s.WriteValue<int32_t>(l->item(i)->Order);
            l->item(i)->WriteInfoToggleChoices(s, version);
        }
    }
}

int64_t TCustomFieldTypeDescription::WriteInfoToggleChoicesNumberOfBytes() const {
    int64_t n = 4;
    for (const auto& [k, l] : MyToggleChoices) {
        n += 8;
        for (int i = 0; i < l->count(); ++i)
            n += 4 + l->item(i)->WriteInfoToggleChoicesNumberOfBytes();
    }
    return n;
}

// ---------------------------------------------------------------------
// TCustomFieldDescription

TCustomFieldDescription::TCustomFieldDescription(const ClassInfo* cls) : VmObjectClass(cls) {
    if (!cls)
        for (int k = 0; k < 3; ++k)
            GetTypeDescription(k, true);
}

TCustomFieldDescription::TCustomFieldDescription(TStream& s, int version, const ClassInfo* cls)
    : VmObjectClass(cls) {
    uint8_t kinds = s.ReadValue<uint8_t>();
    for (int k = 0; k < 8; ++k) {
        if (!(kinds & (1u << k))) continue;
        auto d = makeVm<TCustomFieldTypeDescription>(s, version, cls);
        if (k < 3) ClassesInfo[k] = std::move(d);
    }
}

void TCustomFieldDescription::Store(TStream& s, int version) const {
    bridge::streamWriteString(VmObjectClass ? VmObjectClass->objectName() : std::string(), s,
                              version >= 265);
    uint8_t kinds = 0;
    for (int k = 0; k < 3; ++k)
        if (ClassesInfo[k]) kinds |= static_cast<uint8_t>(1u << k);
    s.WriteValue<uint8_t>(kinds);
    for (int k = 0; k < 3; ++k)
        if (ClassesInfo[k]) ClassesInfo[k]->Store(s, version);
}

uint16_t TCustomFieldDescription::GetSGFieldTypeFromBusLoc(int kind) {
    return kind >= 0 && kind < 3 ? kKindFields[kind] : 0;
}

int TCustomFieldDescription::GetBusLocFromSGFieldType(uint16_t field) {
    return kindOf(field);
}

TCustomFieldTypeDescription* TCustomFieldDescription::GetTypeDescription(int kind, bool create) {
    if (kind < 0 || kind > 2) return nullptr;
    if (!ClassesInfo[kind] && create)
        ClassesInfo[kind] = makeVm<TCustomFieldTypeDescription>(VmObjectClass, kKindFields[kind]);
    return ClassesInfo[kind].get();
}

TCustomFieldTypeDescription* TCustomFieldDescription::FindTypeDescription(uint16_t field) const {
    int k = kindOf(field);
    return k < 0 ? nullptr : ClassesInfo[k].get();
}

TCustomFieldTypeDescription* TCustomFieldDescription::AddTypeDescription(uint16_t field) {
    return GetTypeDescription(kindOf(field), true);
}

int32_t TCustomFieldDescription::MaxNumberOfType(uint16_t field) const {
    TCustomFieldTypeDescription* d = FindTypeDescription(field);
    return d ? d->MaxNumberOf : 0;
}

std::string TCustomFieldDescription::GetFieldCaption(uint16_t field, int n) const {
    TCustomFieldTypeDescription* d = FindTypeDescription(field);
    if (!d) return {};
    std::string c = d->GetFieldCaptionOf(n);
    return textutil::trim(c).empty() ? d->GetHeaderCaptionOf(n) : c;
}

std::string TCustomFieldDescription::GetHeaderCaption(uint16_t field, int n) const {
    TCustomFieldTypeDescription* d = FindTypeDescription(field);
    if (!d) return {};
    std::string c = d->GetHeaderCaptionOf(n);
    return textutil::trim(c).empty() ? d->GetFieldCaptionOf(n) : c;
}

bool TCustomFieldDescription::hasAnyKind() const {
    return ClassesInfo[0] || ClassesInfo[1] || ClassesInfo[2];
}

bool TCustomFieldDescription::RemoveToggleChoice(const TCustomFieldTypeToggleChoice* c) {
    for (auto& d : ClassesInfo)
        if (d && d->theFieldType == c->MySGFieldType && d->RemoveToggleChoice(c)) return true;
    return false;
}

void TCustomFieldDescription::GetListOfToggleChoices(std::vector<TVmObject*>& list) const {
    for (const auto& d : ClassesInfo)
        if (d) d->GetListOfToggleChoices(list);
}

// ---------------------------------------------------------------------
// TCustomFieldTypeDescriptionList

TCustomFieldTypeDescriptionList::TCustomFieldTypeDescriptionList() {
    items_.push_back(makeVm<TCustomFieldDescription>(nullptr));
}

TCustomFieldTypeDescriptionList::~TCustomFieldTypeDescriptionList() = default;

TCustomFieldDescription* TCustomFieldTypeDescriptionList::defaultItem() const {
    for (const auto& i : items_)
        if (!i->VmObjectClass) return i.get();
    return nullptr;
}

TCustomFieldDescription* TCustomFieldTypeDescriptionList::FindClassDescription(
    const ClassInfo* cls, bool orDefault) const {
    if (!cls) return defaultItem();
    for (const auto& i : items_)
        if (i->VmObjectClass == cls) return i.get();
    return orDefault ? defaultItem() : nullptr;
}

TCustomFieldDescription* TCustomFieldTypeDescriptionList::FindOrAddClassDescription(
    const ClassInfo* cls) {
    if (TCustomFieldDescription* d = FindClassDescription(cls, false)) return d;
    items_.push_back(makeVm<TCustomFieldDescription>(cls));
    return items_.back().get();
}

TCustomFieldTypeDescription* TCustomFieldTypeDescriptionList::FindDescription(
    const ClassInfo* cls, uint16_t field) const {
    TCustomFieldDescription* item = FindClassDescription(cls, false);
    return item ? item->FindTypeDescription(field) : nullptr;
}

TCustomFieldTypeDescription* TCustomFieldTypeDescriptionList::AddDescription(const ClassInfo* cls,
                                                                             uint16_t field) {
    if (kindOf(field) < 0) return nullptr;
    return FindOrAddClassDescription(cls)->AddTypeDescription(field);
}

bool TCustomFieldTypeDescriptionList::RemoveDescription(TCustomFieldTypeDescription* d) {
    if (!d || !d->VmObjectClass) return false;
    for (auto it = items_.begin(); it != items_.end(); ++it) {
        TCustomFieldDescription* item = it->get();
        if (item->VmObjectClass != d->VmObjectClass) continue;
        for (int k = 0; k < 3; ++k) {
            if (item->ClassesInfo[k].get() != d) continue;
            item->clearKind(k);
            clearCache();
            if (!item->hasAnyKind()) items_.erase(it);
            return true;
        }
    }
    return false;
}

void TCustomFieldTypeDescriptionList::ClearCustom() {
    items_.erase(std::remove_if(items_.begin(), items_.end(),
                                [](const auto& i) { return i->VmObjectClass != nullptr; }),
                 items_.end());
    clearCache();
}

void TCustomFieldTypeDescriptionList::GetListOfDescriptions(std::vector<TVmObject*>& list) const {
    for (const auto& i : items_)
        for (const auto& d : i->ClassesInfo)
            if (d) list.push_back(d.get());
}

std::string TCustomFieldTypeDescriptionList::GetFieldAvailOf(const ClassInfo* cls, uint16_t field,
                                                             int32_t loc, int32_t& maxLoc,
                                                             bool withPath) const {
    maxLoc = 0;
    TCustomFieldDescription* item = FindClassDescription(cls, true);
    if (!item) return {};
    maxLoc = item->MaxNumberOfType(field) - 1;
    std::string caption = item->GetFieldCaption(field, loc);
    if (caption.empty()) {
        TCustomFieldDescription* def = defaultItem();
        if (!item->FindTypeDescription(field)) maxLoc = def ? def->MaxNumberOfType(field) - 1 : -1;
        caption = def ? def->GetFieldCaption(field, loc) : std::string();
    } else if (withPath && item->VmObjectClass) {
        caption = GetVARFieldCaption(TVmDataObject::Class().objectName(), "Custom") + "\\" +
                  TCustomFieldTypeDescription::GetStringFromFieldType(field) + " : " + caption;
    }
    return caption;
}

std::string TCustomFieldTypeDescriptionList::GetColHeaderOf(const ClassInfo* cls, uint16_t field,
                                                            int32_t loc) const {
    TCustomFieldDescription* item = FindClassDescription(cls, true);
    std::string h = item ? item->GetHeaderCaption(field, loc) : std::string();
    if (h.empty())
        if (TCustomFieldDescription* def = defaultItem()) h = def->GetHeaderCaption(field, loc);
    return h;
}

std::string TCustomFieldTypeDescriptionList::GetFieldDescriptionOf(const ClassInfo* cls,
                                                                   uint16_t field,
                                                                   int32_t loc) const {
    if (TCustomFieldDescription* item = FindClassDescription(cls, false)) {
        std::string c = item->GetFieldCaption(field, loc);
        if (!c.empty())
            return c + " (" +
                   GetVARDescriptionCaption(TVmDataObject::Class().objectName(), "Custom") +
                   TCustomFieldTypeDescription::GetStringFromFieldType(field) + ")";
    }
    return GetObjectDescriptionCaption(TVmDataObject::Class(), field, 0) + " " +
           std::to_string(loc + 1);
}

int32_t TCustomFieldTypeDescriptionList::GetWhichDescriptionBasedOnName(
    const ClassInfo* cls, uint16_t field, const std::string& name) const {
    std::string key = textutil::trim(name);
    if (key.empty()) return -1;
    TCustomFieldDescription* item = FindClassDescription(cls, true);
    TCustomFieldTypeDescription* d = item ? item->FindTypeDescription(field) : nullptr;
    if (!d) return -1;
    for (std::size_t i = 0; i < d->fHeaderCaptions.size(); ++i)
        if (textutil::sameText(textutil::trim(d->fHeaderCaptions[i]), key))
            return static_cast<int32_t>(i);
    for (std::size_t i = 0; i < d->fFieldCaptions.size(); ++i)
        if (textutil::sameText(textutil::trim(d->fFieldCaptions[i]), key))
            return static_cast<int32_t>(i);
    return -1;
}

std::string TCustomFieldTypeDescriptionList::GetDescriptionNameBasedOnBusLoc(const ClassInfo* cls,
                                                                             uint16_t field,
                                                                             int32_t loc) const {
    TCustomFieldDescription* item = FindClassDescription(cls, true);
    TCustomFieldTypeDescription* d = item ? item->FindTypeDescription(field) : nullptr;
    if (!d || loc < 0) return {};
    auto at = [loc](const std::vector<std::string>& v) {
        return loc < static_cast<int32_t>(v.size()) ? textutil::trim(v[loc]) : std::string();
    };
    std::string n = at(d->fHeaderCaptions);
    return n.empty() ? at(d->fFieldCaptions) : n;
}

void TCustomFieldTypeDescriptionList::EnsureSpaceForLoadingClassAndType(const ClassInfo* cls,
                                                                        uint16_t field,
                                                                        int32_t count) {
    count = clampCount(count);
    if (!LastEnsureCustomFieldDescription || LastEnsureClass != cls) {
        TCustomFieldDescription* item = FindClassDescription(cls, true);
        if (!item) item = FindOrAddClassDescription(cls);
        LastEnsureCustomFieldDescription = item;
        LastEnsureClass = cls;
    }
    TCustomFieldTypeDescription* d = LastEnsureCustomFieldDescription->FindTypeDescription(field);
    if (!d || d->MaxNumberOf >= count) return;
    if (d->VmObjectClass) {
        d->MaxNumberOf = count;
        return;
    }
    if (!cls) return;
    TCustomFieldTypeDescription* own = AddDescription(cls, field);
    if (own) own->MaxNumberOf = count;
    LastEnsureCustomFieldDescription = FindClassDescription(cls, false);
    LastEnsureClass = cls;
}

void TCustomFieldTypeDescriptionList::ReadInfo(
    TStream& s, int version, bool doNotOverwrite,
    const std::function<const ClassInfo*(const std::string&)>& findClass) {
    if (!doNotOverwrite) {
        items_.clear();
        clearCache();
    }
    int32_t count = readNonNegative(s, "custom field description count");
    s.RequireRemaining(static_cast<int64_t>(count) * 3, "custom field descriptions");
    for (int32_t i = 0; i < count; ++i) {
        std::string name = bridge::streamReadString(s, version >= 265);
        const ClassInfo* cls =
            textutil::trim(name).empty() || !findClass ? nullptr : findClass(name);
        auto item = makeVm<TCustomFieldDescription>(s, version, cls);
        if (doNotOverwrite && (!cls || FindClassDescription(cls, false))) continue;
        items_.push_back(std::move(item));
    }
    if (!defaultItem()) items_.insert(items_.begin(), makeVm<TCustomFieldDescription>(nullptr));
    clearCache();
}

void TCustomFieldTypeDescriptionList::WriteInfo(TStream& s, int version) const {
    s.WriteValue<int32_t>(static_cast<int32_t>(items_.size()));
    for (const auto& i : items_)
        i->Store(s, version);
}

bool TCustomFieldTypeDescriptionList::GetToggleAllow(const ClassInfo* cls, uint16_t field,
                                                     int32_t k) const {
    TCustomFieldTypeDescription* d = FindDescription(cls, field);
    return d && d->HasToggleChoices(k);
}

void TCustomFieldTypeDescriptionList::GetToggleChoices(const ClassInfo* cls, uint16_t field,
                                                       int32_t k,
                                                       std::vector<std::string>& list) const {
    list.clear();
    if (TCustomFieldTypeDescription* d = FindDescription(cls, field)) d->GetToggleChoices(k, list);
}

std::string TCustomFieldTypeDescriptionList::FindClosestChoice(const ClassInfo* cls, uint16_t field,
                                                               int32_t k,
                                                               const std::string& text) const {
    TCustomFieldTypeDescription* d = FindDescription(cls, field);
    return d ? d->FindClosestChoice(k, text) : std::string();
}

TCustomFieldTypeToggleChoice* TCustomFieldTypeDescriptionList::FindToggleChoice(
    const ClassInfo* cls, uint16_t field, int32_t k, int32_t order) const {
    TCustomFieldTypeDescription* d = FindDescription(cls, field);
    return d ? d->FindToggleChoice(k, order) : nullptr;
}

TCustomFieldTypeToggleChoice* TCustomFieldTypeDescriptionList::AddToggleChoice(const ClassInfo* cls,
                                                                               uint16_t field,
                                                                               int32_t k,
                                                                               int32_t order) {
    if (!cls) return nullptr;
    TCustomFieldTypeDescription* d = AddDescription(cls, field);
    return d ? d->AddToggleChoice(k, order) : nullptr;
}

bool TCustomFieldTypeDescriptionList::RemoveToggleChoice(const TCustomFieldTypeToggleChoice* c) {
    for (const auto& i : items_)
        if (i->RemoveToggleChoice(c)) return true;
    return false;
}

void TCustomFieldTypeDescriptionList::GetListOfToggleChoices(std::vector<TVmObject*>& list) const {
    for (const auto& i : items_)
        i->GetListOfToggleChoices(list);
}

namespace {

int64_t itemChoiceBytes(const TCustomFieldDescription& item) {
    int64_t n = 4;
    for (const auto& d : item.ClassesInfo)
        if (d) n += 8 + d->WriteInfoToggleChoicesNumberOfBytes();
    return n;
}

}  // namespace

void TCustomFieldTypeDescriptionList::WriteInfoToggleChoices(TStream& s, int version) const {
    int32_t n = 0;
    for (const auto& i : items_)
        if (i->VmObjectClass) ++n;
    s.WriteValue<int32_t>(n);
    for (const auto& i : items_) {
        if (!i->VmObjectClass) continue;
        bridge::streamWriteString(i->VmObjectClass->objectName(), s, version >= 265);
        s.WriteValue<int32_t>(static_cast<int32_t>(itemChoiceBytes(*i)));
        int32_t kinds = 0;
        for (const auto& d : i->ClassesInfo)
            if (d) ++kinds;
        s.WriteValue<int32_t>(kinds);
        for (int k = 0; k < 3; ++k) {
            const auto& d = i->ClassesInfo[k];
            if (!d) continue;
            s.WriteValue<int32_t>(k);
            s.WriteValue<int32_t>(static_cast<int32_t>(d->WriteInfoToggleChoicesNumberOfBytes()));
            d->WriteInfoToggleChoices(s, version);
        }
    }
}

int64_t TCustomFieldTypeDescriptionList::WriteInfoToggleChoicesNumberOfBytes(int) const {
    int64_t n = 4;
    for (const auto& i : items_) {
        if (!i->VmObjectClass) continue;
        n += bridge::stringStreamSize(i->VmObjectClass->objectName(), true) + 4 +
             itemChoiceBytes(*i);
    }
    return n;
}

void TCustomFieldTypeDescriptionList::ReadInfoToggleChoices(
    TStream& s, int version, const std::function<const ClassInfo*(const std::string&)>& findClass) {
    int32_t count = readNonNegative(s, "toggle choice class count");
    s.RequireRemaining(static_cast<int64_t>(count) * 6, "toggle choice classes");
    for (int32_t i = 0; i < count; ++i) {
        std::string name = bridge::streamReadString(s, version >= 265);
        int32_t itemBytes = readNonNegative(s, "toggle choice item size");
        s.RequireRemaining(itemBytes, "toggle choice item");
        int64_t itemEnd = s.Position() + itemBytes;
        const ClassInfo* cls = findClass ? findClass(name) : nullptr;
        TCustomFieldDescription* item = cls ? FindClassDescription(cls, false) : nullptr;
        if (!item) {
            s.SetPosition(itemEnd);
            continue;
        }
        int32_t kinds = readNonNegative(s, "kind count");
        for (int32_t j = 0; j < kinds && s.Position() < itemEnd; ++j) {
            int32_t kind = s.ReadValue<int32_t>();
            int32_t kindBytes = readNonNegative(s, "kind size");
            if (s.Position() + kindBytes > itemEnd)
                throw EReadError("Toggle choice kind runs past its item");
            TCustomFieldTypeDescription* d =
                kind >= 0 && kind <= 2 ? item->ClassesInfo[kind].get() : nullptr;
            if (!d) {
                skipBytes(s, kindBytes);
                continue;
            }
            d->ReadInfoToggleChoices(s, version, kindBytes);
        }
        s.SetPosition(itemEnd);
    }
}

TCustomFieldTypeDescriptionList& CustomFieldDescriptions() {
    static TCustomFieldTypeDescriptionList list;
    return list;
}

// ---------------------------------------------------------------------
// Registration: fields of descriptions and toggle choices

namespace {

using TypeDescription = TCustomFieldTypeDescription;
using ToggleChoice = TCustomFieldTypeToggleChoice;

// Description classes do not offer these fields of the root.
void hideRootFields(FieldTableBase& t) {
    for (uint16_t f : {436, 1436, 3354, 4065, 4700, 4701})
        t.hide(f);
}

// Field captions (2491) or header captions (2492) with the duplicate check.
bool putCaptions(TCustomFieldTypeDescription& d, bool headers, const std::string& text) {
    std::vector<std::string> fresh =
        TCustomFieldTypeDescription::ParseCaptionList(text, d.MaxNumberOf);
    std::set<std::string> seen;
    auto check = [&](const std::string& c) {
        std::string t = textutil::upperTrim(c);
        if (t.empty()) return true;
        return seen.insert(t).second;
    };
    if (!headers) {
        if (!fresh.empty()) {
            for (std::size_t i = 0; i < fresh.size(); ++i) {
                std::string eff = textutil::trim(fresh[i]).empty()
                                      ? d.GetHeaderCaptionOf(static_cast<int>(i))
                                      : fresh[i];
                if (!check(eff)) return false;
            }
            for (std::size_t i = fresh.size(); i < d.fHeaderCaptions.size(); ++i)
                if (!check(d.fHeaderCaptions[i])) return false;
        }
        d.fFieldCaptions = fresh;
        return true;
    }
    for (const std::string& fc : d.fFieldCaptions)
        if (!textutil::trim(fc).empty()) seen.insert(textutil::upperTrim(fc));
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        if (textutil::trim(fresh[i]).empty()) continue;
        if (i < d.fFieldCaptions.size() && textutil::trim(d.fFieldCaptions[i]).empty())
            if (!check(fresh[i])) return false;
    }
    d.fHeaderCaptions = fresh;
    return true;
}

template <bool Headers>
std::string captionListText(const TypeDescription& d, int32_t) {
    if (d.IsOneOfTheDefaults())
        return (Headers ? dataHeader(d.theFieldType) : dataCaption(d.theFieldType)) + " X";
    return TypeDescription::JoinCaptionList(Headers ? d.fHeaderCaptions : d.fFieldCaptions);
}
template <bool Headers>
bool putCaptionList(TypeDescription& d, int32_t, const std::string& text, std::string&) {
    return putCaptions(d, Headers, text);
}
int32_t captionListLevel(const TypeDescription& d, int32_t) {
    return d.IsOneOfTheDefaults() ? kLevelNever : kLevelRun;
}
TFieldEnabled captionListEnabled(const TypeDescription& d, TOutputType, int32_t, std::string& e) {
    if (!d.IsOneOfTheDefaults()) return 1;
    e = "This entry represents the default which can not be changed.";
    return -1;
}

void registerTypeDescriptionFields(Registry& r) {
    ClassInfo& c = TCustomFieldTypeDescription::Class();
    r.addClass(c);
    ClassHooks& h = c.hooks();
    h.objectName = [](const ClassInfo&) { return std::string("CustomFieldDescription"); };
    h.objectNamePretty = [](const ClassInfo&) { return std::string("Custom Field Description"); };
    h.objectPathPretty = [](const ClassInfo&, TVmGenericDataModel*) {
        return std::string("Case Information");
    };
    h.getKeyFields = [](const ClassInfo&) {
        KeyFieldSet k;
        k.add(469, 0);
        k.add(2489, 0);
        return k;
    };
    h.priorityFields = [](const ClassInfo&, TSGFieldList& list, TAuxDataKeyTypes) {
        list.addfield(2490, 0);
    };
    // The class registers no variable names; its rows name the fields of
    // the global table. Every field reads alike at every location.
    FieldTable<TypeDescription> t(c);
    t.captionTableTexts(true);
    hideRootFields(t);
    t.text(469, 0, "ObjectType",
           [](const TypeDescription& d, int32_t) {
               return d.VmObjectClass ? d.VmObjectClass->objectName() : std::string("Default");
           })
        .globalOnly()
        .caption("Object Type")
        .level(kLevelNever)
        .everyLocation();
    t.text(2489, 0, "CustomType",
           [](const TypeDescription& d, int32_t) {
               return TypeDescription::GetStringFromFieldType(d.theFieldType);
           })
        .globalOnly()
        .caption("Custom Type")
        .level(kLevelNever)
        .everyLocation();
    t.integer(
         2490, 0, "CustomMaxOfType",
         [](const TypeDescription& d, int32_t) -> std::optional<double> { return d.MaxNumberOf; })
        .put([](TypeDescription& d, int32_t, const std::string& x, std::string&) {
            int32_t v = 0;
            if (textutil::tryParseInt(x, v) && v != d.MaxNumberOf) {
                d.MaxNumberOf = clampCount(v);
                CustomFieldDescriptions().clearCache();
            }
            return true;
        })
        .width(0)
        .globalOnly()
        .caption("Number of Type")
        .everyLocation();
    // The captions of the fields and of the headers; the defaults' are fixed.
    t.text(2491, 0, "CustomFieldCaption", &captionListText<false>, &putCaptionList<false>)
        .globalOnly()
        .caption("Caption for Field")
        .level(&captionListLevel)
        .blanks()
        .enabled(&captionListEnabled)
        .everyLocation();
    t.text(2492, 0, "CustomHeaderCaption", &captionListText<true>, &putCaptionList<true>)
        .globalOnly()
        .caption("Caption for Header")
        .level(&captionListLevel)
        .blanks()
        .enabled(&captionListEnabled)
        .everyLocation();
    t.install();
    c.seal();
}

void registerToggleChoiceFields(Registry& r) {
    ClassInfo& c = TCustomFieldTypeToggleChoice::Class();
    for (ClassInfo* k : {&c, &TCustomFieldTypeToggleChoiceString::Class(),
                         &TCustomFieldTypeToggleChoiceInteger::Class(),
                         &TCustomFieldTypeToggleChoiceFloat::Class()})
        r.addClass(*k);
    ClassHooks& h = c.hooks();
    h.objectName = [](const ClassInfo&) { return std::string("CustomFieldToggleChoice"); };
    h.objectNamePretty = [](const ClassInfo&) { return std::string("Custom Field Toggle Choice"); };
    h.objectPathPretty = [](const ClassInfo&, TVmGenericDataModel*) {
        return std::string("Case Information");
    };
    h.alwaysUseRegisteredVariableNames = [](const ClassInfo&, uint16_t, int32_t) { return true; };
    h.getKeyFields = [](const ClassInfo&) {
        KeyFieldSet k;
        k.add(469, 0);
        k.add(655, 0);
        k.add(4379, 0);
        return k;
    };
    h.requiredFieldsThatAreNotKeys = [](const ClassInfo&) {
        return std::vector<TSGFieldTypeRec>{TSGFieldTypeRec{4170, 0}};
    };
    // Every field reads alike at every location.
    FieldTable<ToggleChoice> t(c);
    t.captionTableTexts(true);
    hideRootFields(t);
    t.text(469, 0, "ObjectType",
           [](const ToggleChoice& tc, int32_t) {
               return tc.VmObjectClass ? tc.VmObjectClass->objectName() : std::string();
           })
        .noGlobalRow()
        .level(kLevelNever)
        .everyLocation();
    t.text(655, 0, "VariableName",
           [](const ToggleChoice& tc, int32_t) {
               return GetVariableNameForClass(tc.VmObjectClass, tc.MySGFieldType, tc.WhichOne - 1);
           })
        .caption("Variable Name")
        .level(kLevelNever)
        .everyLocation();
    // Two choices of a list may not share an order.
    t.integer(4379, 0, "Order",
              [](const ToggleChoice& tc, int32_t) -> std::optional<double> { return tc.Order; })
        .put([](ToggleChoice& tc, int32_t, const std::string& x, std::string& m) {
            int32_t v = 0;
            if (!textutil::tryParseInt(x, v) || v == tc.Order) return true;
            if (tc.MyList && tc.MyList->findByOrder(v)) {
                m = "This Order has already been specified. Choose Another Order";
                return true;
            }
            tc.Order = v;
            if (tc.MyList) tc.MyList->ListSortMayBeOutOfDate = true;
            return true;
        })
        .width(0)
        .everyLocation();
    // A choice of a number field that is not a number is kept blank.
    t.text(
         4170, 0, "Choice", [](const ToggleChoice& tc, int32_t) { return tc.ChoiceString(); },
         [](ToggleChoice& tc, int32_t, const std::string& x, std::string& m) {
             tc.setChoiceString(x);
             std::string tt = textutil::trim(x);
             if (tt.empty()) return true;
             double v = 0;
             int32_t vi = 0;
             if (tc.MySGFieldType == kFieldCustomFloat && !textutil::tryParseReal(tt, v))
                 m = "Choice must be a number.  Choice set to blank instead";
             else if (tc.MySGFieldType == kFieldCustomInteger && !textutil::tryParseInt(tt, vi))
                 m = "Choice must be an integer.  Choice set to blank instead";
             return true;
         })
        .noGlobalRow()
        .blanks()
        .everyLocation();
    t.install();
    c.seal();
}

// The class-level field protocol of a description item, location = kind.
void registerDescriptionItemFields(Registry& r) {
    ClassInfo& c = TCustomFieldDescription::Class();
    r.addClass(c);
    for (uint16_t f : {uint16_t(2490), uint16_t(2491), uint16_t(2492)}) {
        FieldDecl& d = c.declareField(f);
        d.avail = [f](const ClassInfo&, int32_t loc, int32_t& m, TVmGenericDataModel*) {
            m = 2;
            if (loc < 0 || loc > 2) return std::string();
            return std::string(kKindTexts[loc]) + " : " +
                   TCustomFieldTypeDescription::Class().SGGetFieldAvail(f, 0);
        };
        d.header = [f](const ClassInfo&, int32_t loc, TVmGenericDataModel*) {
            if (loc < 0 || loc > 2) return std::string();
            return std::string(kKindTexts[loc]) + " : " +
                   TCustomFieldTypeDescription::Class().SGGetColHeader(f, 0);
        };
        d.description = [f](const ClassInfo&, int32_t loc) {
            if (loc < 0 || loc > 2) return std::string();
            return std::string(kKindTexts[loc]) + " : " +
                   TCustomFieldTypeDescription::Class().sgGetFieldDescription(f, 0);
        };
        d.text = [f](const TVmObject& o, const FieldTextArgs& a) {
            auto& item = const_cast<TCustomFieldDescription&>(
                static_cast<const TCustomFieldDescription&>(o));
            TCustomFieldTypeDescription* td = item.GetTypeDescription(a.loc, false);
            return td ? td->SGGetFieldObj(f, 0, a.digits, a.decimals) : std::string();
        };
        d.enterLevel = [](const TVmObject&, int32_t) { return kLevelRun; };
        if (f != 2490) d.allowBlanks = [](const ClassInfo&) { return true; };
        d.put = [f](TVmObject& o, int32_t loc, const std::string& t, std::string& m) {
            auto& item = static_cast<TCustomFieldDescription&>(o);
            TCustomFieldTypeDescription* td = item.GetTypeDescription(loc, true);
            if (!td) return true;
            return td->PutDataWithMessage(f, 0, t, m);
        };
    }
    c.hooks().priorityFields = [](const ClassInfo&, TSGFieldList& list, TAuxDataKeyTypes) {
        for (int32_t k = 0; k < 3; ++k)
            list.addfield(2490, k);
    };
    c.seal();
}

}  // namespace

void registerCustomFieldDescriptions(Registry& r) {
    if (TCustomFieldTypeDescription::Class().sealed()) return;
    registerTypeDescriptionFields(r);
    registerToggleChoiceFields(r);
    registerDescriptionItemFields(r);
}

}  // namespace kx
