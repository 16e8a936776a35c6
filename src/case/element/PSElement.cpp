#include "case/element/PSElement.hpp"

#include <limits>
#include <map>

#include "case/system/PowerSystem.hpp"
#include "core/text/NumberFormat.hpp"
#include "core/io/Stream.hpp"
#include "core/io/StreamEncoding.hpp"
#include "core/text/TextConvert.hpp"
#include "objects/base/FieldCaptions.hpp"
#include "objects/base/FieldTable.hpp"
#include "objects/base/GlobalFields.hpp"
#include "objects/base/Registry.hpp"
#include "objects/base/VariableNameManager.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TPSElement, TVmDataObject)

namespace {

// Sane bound on entries of a record's lists, beside the bytes that remain.
constexpr int32_t kMaxRecordListCount = 1'000'000;

std::map<const ClassInfo*, int32_t>& ownerLimits() {
    static std::map<const ClassInfo*, int32_t> m;
    return m;
}

int32_t readCount(TStream& s, int64_t bytesPerEntry, const char* what) {
    int32_t n = StreamReadInt32(s);
    if (n < 0 || n > kMaxRecordListCount) throw EReadError(std::string("bad count of ") + what);
    s.RequireRemaining(static_cast<int64_t>(n) * bytesPerEntry, what);
    return n;
}

}  // namespace

int32_t TPSElement::ownerLimitOfClass(const ClassInfo& cls) {
    for (const ClassInfo* c = &cls; c; c = c->parent()) {
        auto it = ownerLimits().find(c);
        if (it != ownerLimits().end()) return it->second;
    }
    return -1;
}

void TPSElement::setOwnerLimitOfClass(const ClassInfo& cls, int32_t limit) {
    ownerLimits()[&cls] = limit;
}

void TPSElement::BeforeDestruction() {
    // Owners keep the set of elements they own: leave them.
    UpdateOwnersList(false);
    TVmDataObject::BeforeDestruction();
}

void TPSElement::Store(TStream& s, int version) const {
    TVmDataObject::Store(s, version);
    StoreLegacyMemoAndCustom(s, version);
    if (version >= 127) {
        StreamWriteInt32(static_cast<int32_t>(DynamicFormattingSubscription.size()), s);
        for (const std::string& name : DynamicFormattingSubscription)
            StreamWriteString(name, s, version >= 265);
    }
    if (version >= 422) {
        if (owners_ && SupportsMultipleOwners() > 0) {
            StreamWriteInt32(static_cast<int32_t>(owners_->size()), s);
            for (const TDeviceOwner& o : *owners_) {
                StreamWriteInt32(o.OwnerNumber, s);
                StreamWriteSingle(o.OwnerPercent, s);
            }
        } else {
            StreamWriteInt32(0, s);
        }
    }
    if (version >= 413) StreamWriteInt32(0, s);
}

void TPSElement::LoadElement(TStream& s, int version) {
    LoadNonConstructor(s, version);
    LoadLegacyMemoAndCustom(s, version);
    if (version >= 127) {
        // Each name takes at least its length word.
        int32_t n = readCount(s, version >= 265 ? 4 : 2, "dynamic-format subscriptions");
        for (int32_t i = 0; i < n; ++i)
            (void)StreamReadString(s, version >= 265);
    }
    owners_.reset();
    if (version >= 422) {
        int32_t n = readCount(s, 8, "device owners");
        const int32_t limit = SupportsMultipleOwners();
        auto list = std::make_unique<TDeviceOwnerList>();
        for (int32_t i = 0; i < n; ++i) {
            TDeviceOwner o;
            o.OwnerNumber = StreamReadInt32(s);
            o.OwnerPercent = StreamReadSingle(s);
            if (o.OwnerNumber == 0) continue;
            if (static_cast<int32_t>(list->size()) >= limit) continue;
            list->push_back(o);
        }
        if (limit >= 1 && n > 0) owners_ = std::move(list);
    }
    if (version >= 413) {
        int32_t len = StreamReadInt32(s);
        if (len < 0) throw EReadError("bad length of the element extension block");
        s.RequireRemaining(len, "element extension block");
        s.Seek(len, SeekOrigin::Current);
    }
    PROTECTED_DerivedStatus = 0;
    transientInput_.reset();
    fInOutage = 0;
    ModificationStatus = TModStatusType::msNone;
}

void TPSElement::Assign(const TVmObject& source) {
    TVmDataObject::Assign(source);
    const auto* src = dynamic_cast<const TPSElement*>(&source);
    if (!src) return;
    setInOutage(src->fInOutage);
    if (src->owners_ && !src->owners_->empty()) {
        owners_ = std::make_unique<TDeviceOwnerList>(*src->owners_);
        // Owner objects belong to the source's case: look them up again.
        for (TDeviceOwner& o : *owners_)
            o.TheOwner = nullptr;
    }
}

void TPSElement::CopyToAnotherSystem(const TVmObject& source) {
    TVmDataObject::CopyToAnotherSystem(source);
    if (const auto* src = dynamic_cast<const TPSElement*>(&source)) setInOutage(src->fInOutage);
}

std::string TPSElement::InOutageText(uint8_t state) {
    static const char* const names[] = {"NONE", "RESTORED", "INACTIVE", "ACTIVE", "APPLIED"};
    return state <= 4 ? names[state] : std::string();
}

std::string TPSElement::ModificationStatusText(TModStatusType s) {
    switch (s) {
        case TModStatusType::msNone:
            return "None";
        case TModStatusType::msCreated:
            return "Created";
        case TModStatusType::msModified:
            return "Modified";
    }
    return {};
}

namespace {

using ElementRow = FieldRow<TPSElement>;
using Num = std::optional<double>;

// The owner suffix of captions: location + 1 right-aligned in two
// characters; empty outside the class's owner locations.
std::string ownerSuffix(const ClassInfo& cls, int32_t loc) {
    int32_t n = TPSElement::ownerLimitOfClass(cls);
    if (loc < 0 || loc > n - 1) return {};
    return IntToStrWidth(loc + 1, 2);
}

// The owner fields: location i is the class's owner i + 1; classes
// without owners offer none.
template <uint16_t F>
std::string ownerAvail(const ClassInfo& cls, int32_t loc, int32_t& maxLoc, TVmGenericDataModel*) {
    int32_t n = TPSElement::ownerLimitOfClass(cls);
    maxLoc = n - 1;
    if (n < 1) return {};
    std::string t = GetObjectFieldCaption(TPSElement::Class(), F, 0) + ownerSuffix(cls, loc);
    if (F == 311) t += GetObjectFieldCaption(TPSElement::Class(), F, 1);
    return t;
}
template <uint16_t F>
std::string ownerHeader(const ClassInfo& cls, int32_t loc, TVmGenericDataModel*) {
    if (TPSElement::ownerLimitOfClass(cls) < 1) return {};
    return GetObjectHeaderCaption(TPSElement::Class(), F, 0) + ownerSuffix(cls, loc);
}
template <uint16_t F>
std::string ownerDescription(const ClassInfo& cls, int32_t loc) {
    if (TPSElement::ownerLimitOfClass(cls) < 1) return {};
    return GetObjectDescriptionCaption(TPSElement::Class(), F, 0) + ownerSuffix(cls, loc);
}

template <uint16_t F>
std::string ownerText(const TPSElement& e, const FieldTextArgs& a) {
    int32_t num = 0;
    float pct = 0.0f;
    std::string name;
    e.GetOwnerInfo(e.elementCase(), a.loc + 1, num, name, pct);
    if (num <= 0) return {};
    if (F == 304) return IntToStrWidth(num, a.digits);
    if (F == 311) return FormatReal(pct, a.digits, a.decimals);
    return name;
}

Num ownerNumber(const TPSElement& e, int32_t loc) {
    TDeviceOwner ow = e.GetOwnerInfo(loc + 1);
    return ow.OwnerNumber >= 1 ? Num(ow.OwnerNumber) : std::nullopt;
}
Num ownerPercent(const TPSElement& e, int32_t loc) {
    TDeviceOwner ow = e.GetOwnerInfo(loc + 1);
    return ow.OwnerNumber >= 1 ? Num(ow.OwnerPercent) : std::nullopt;
}

bool putOwnerNumber(TPSElement& e, int32_t loc, const std::string& t, std::string& msg) {
    constexpr int32_t kBad = std::numeric_limits<int32_t>::min();
    const int32_t num = TextToInteger(t, kBad);
    if (num == kBad || !e.SetOwnerNumber(loc + 1, num))
        msg = "Owner number " + t + " not taken at position " + std::to_string(loc + 1);
    return true;
}
bool putOwnerPercent(TPSElement& e, int32_t loc, const std::string& t, std::string&) {
    e.SetOwnerPercent(loc + 1, static_cast<float>(TextToReal(t, 0.0)));
    return true;
}
bool putOwnerName(TPSElement& e, int32_t loc, const std::string& t, std::string& msg) {
    TPowerSystem* ps = e.elementCase();
    int32_t num = ps ? ps->FindOwnerByName(t) : -1;
    if (num < 1 || !e.SetOwnerNumber(loc + 1, num)) msg = "Unknown owner " + t;
    return true;
}

template <uint16_t F>
ElementRow& ownerTexts(ElementRow& r) {
    FieldDecl& x = r.irregular();
    x.avail = ownerAvail<F>;
    x.header = ownerHeader<F>;
    x.description = ownerDescription<F>;
    return r;
}

// The element's fields. Their variable names are the class's: the owner
// names depend on how many owners the class has (registerOwnerNames).
void declareElementFields(ClassInfo& c) {
    FieldTable<TPSElement> t(c);
    t.lowestRowAnswersOtherLocations(true);
    t.globalRowsWhereFree(true);
    t.custom(4086, 0, "InOutage", FieldRowKind::Text)
        .format([](const TPSElement& e, const FieldTextArgs&) {
            return TPSElement::InOutageText(e.InOutage());
        })
        .caption("In Outage")
        .globalOnly()
        .irregular()
        .avail = [](const ClassInfo&, int32_t, int32_t&, TVmGenericDataModel*) {
        return GetObjectFieldCaption(TVmObject::Class(), 4086, 0);
    };
    ownerTexts<304>(t.integer(304, 0, "OwnerNum", ownerNumber)
                        .format(ownerText<304>)
                        .put(putOwnerNumber)
                        .caption("Owner Number")
                        .globalOnly());
    ownerTexts<305>(t.custom(305, 0, "OwnerName", FieldRowKind::Text)
                        .format(ownerText<305>)
                        .put(putOwnerName)
                        .level(kLevelNever)
                        .caption("Owner Name")
                        .globalOnly());
    ownerTexts<311>(t.real(311, 0, "OwnerPerc", ownerPercent)
                        .format(ownerText<311>)
                        .put(putOwnerPercent)
                        .caption("Owner Percent")
                        .globalOnly());
    t.custom(1260, 0, "OwnerIsDefault", FieldRowKind::Text)
        .format([](const TPSElement& e, const FieldTextArgs&) {
            return BooleanToYesNo(e.DefaultOwner());
        })
        .caption("Owner Is Default")
        .globalOnly()
        .irregular()
        .avail = [](const ClassInfo& cls, int32_t, int32_t&, TVmGenericDataModel*) {
        return TPSElement::ownerLimitOfClass(cls) < 1
                   ? std::string()
                   : GetObjectFieldCaption(TPSElement::Class(), 1260, 0);
    };
    FieldDecl& status = t.custom(3230, 0, "ModStatusFile", FieldRowKind::Text)
                            .format([](const TPSElement& e, const FieldTextArgs&) {
                                return TPSElement::ModificationStatusText(e.ModificationStatus);
                            })
                            .caption("Modification Status")
                            .globalOnly()
                            .irregular();
    status.header = [](const ClassInfo& self, int32_t loc, TVmGenericDataModel*) {
        return GetObjectHeaderCaption(self, 3230, loc);
    };
    status.description = [](const ClassInfo& self, int32_t loc) {
        return GetObjectDescriptionCaption(self, 3230, loc);
    };
    t.install();
}

// InOutage, then for a class with owners the owner names of each owner and
// OwnerIsDefault.
void registerOwnerNames(const ClassInfo& self, IVmVariableNameManager& m) {
    using TT = TSGFieldTypeType;
    m.AddVariableNameTypeUnits(&self, "InOutage", TT::sgFieldTypeUseDefault, "",
                               TSGFieldTypeRec{4086, 0});
    int32_t n = TPSElement::ownerLimitOfClass(self);
    if (n < 1) return;
    for (int32_t i = 0; i < n; ++i) {
        std::string k = std::to_string(i + 1);
        for (auto [name, field] : {std::pair<const char*, uint16_t>{"OwnerName", 305},
                                   {"OwnerNum", 304},
                                   {"OwnerPerc", 311}})
            m.AddVariableNameTypeUnitsAndBaseCase(&self, name + k, TT::sgFieldTypeUseDefault, "",
                                                  TSGFieldTypeRec{field, i},
                                                  TBCFieldStorage::bcfsCustom);
    }
    m.AddVariableNameTypeUnits(&self, "OwnerIsDefault", TT::sgFieldTypeUseDefault, "",
                               TSGFieldTypeRec{1260, 0});
}

}  // namespace

void registerPSElement(Registry& r) {
    ClassInfo& c = TPSElement::Class();
    if (c.sealed()) return;
    r.addClass(c);
    c.hooks().dataMaintainerSupport = [](const ClassInfo&) {
        return TDataMaintainerSupport::dmsupYes;
    };
    c.hooks().objectPathPretty = [](const ClassInfo&, TVmGenericDataModel*) {
        return std::string("Network");
    };
    c.hooks().sgRegisterVariableNames = [](const ClassInfo& self, IVmVariableNameManager& m) {
        self.registerDeclaredVariableNames(m);
        registerOwnerNames(self, m);
    };
    c.hooks().priorityFields = [](const ClassInfo& self, TSGFieldList& list, TAuxDataKeyTypes) {
        int32_t n = TPSElement::ownerLimitOfClass(self);
        for (int32_t i = n - 1; i >= 0; --i)
            list.addfield(304, i);
    };
    declareElementFields(c);
    c.seal();
}

}  // namespace kx
