#include "case/PSElement.hpp"

#include <limits>
#include <map>

#include "case/PowerSystem.hpp"
#include "core/NumberFormat.hpp"
#include "core/Stream.hpp"
#include "core/StreamEncoding.hpp"
#include "core/TextConvert.hpp"
#include "objects/FieldCaptions.hpp"
#include "objects/GlobalFields.hpp"
#include "objects/Registry.hpp"
#include "objects/VariableNameManager.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TPSElement, TVmDataObject)

namespace {

// Sane bound on entries of a record's lists, beside the bytes that remain.
constexpr int32_t kMaxRecordListCount = 1'000'000;

std::map<const ClassInfo*, int32_t>& ownerLimits() {
    static std::map<const ClassInfo*, int32_t> m;
    return m;
}

const TPSElement& asElement(const TVmObject& o) {
    return static_cast<const TPSElement&>(o);
}
TPSElement& asElement(TVmObject& o) {
    return static_cast<TPSElement&>(o);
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

// The owner suffix of captions: location + 1 right-aligned in two
// characters; empty outside the class's owner locations.
std::string ownerSuffix(const ClassInfo& cls, int32_t loc) {
    int32_t n = TPSElement::ownerLimitOfClass(cls);
    if (loc < 0 || loc > n - 1) return {};
    return IntToStrWidth(loc + 1, 2);
}

std::string ownerCaption(const ClassInfo& cls, uint16_t field, int32_t loc, int32_t& maxLoc,
                         bool withPercentPart) {
    int32_t n = TPSElement::ownerLimitOfClass(cls);
    maxLoc = n - 1;
    if (n < 1) return {};
    std::string t = GetObjectFieldCaption(TPSElement::Class(), field, 0) + ownerSuffix(cls, loc);
    if (withPercentPart) t += GetObjectFieldCaption(TPSElement::Class(), field, 1);
    return t;
}

}  // namespace

void registerPSElement(Registry& r) {
    ClassInfo& c = TPSElement::Class();
    if (c.sealed()) return;
    r.addClass(c);
    using TT = TSGFieldTypeType;
    if (!globalFieldKnown(4086))
        declareGlobalField(4086, "InOutage", "In Outage", TT::SGFieldTypeString);
    if (!globalFieldKnown(304))
        declareGlobalField(304, "OwnerNum", "Owner Number", TT::SGFieldTypeInteger);
    if (!globalFieldKnown(305))
        declareGlobalField(305, "OwnerName", "Owner Name", TT::SGFieldTypeString);
    if (!globalFieldKnown(311))
        declareGlobalField(311, "OwnerPerc", "Owner Percent", TT::SGFieldTypeSingle);
    if (!globalFieldKnown(1260))
        declareGlobalField(1260, "OwnerIsDefault", "Owner Is Default", TT::SGFieldTypeString);
    if (!globalFieldKnown(3230))
        declareGlobalField(3230, "ModStatusFile", "Modification Status", TT::SGFieldTypeString);

    c.hooks().dataMaintainerSupport = [](const ClassInfo&) {
        return TDataMaintainerSupport::dmsupYes;
    };
    c.hooks().objectPathPretty = [](const ClassInfo&, TVmGenericDataModel*) {
        return std::string("Network");
    };
    c.hooks().sgRegisterVariableNames = [](const ClassInfo& self, IVmVariableNameManager& m) {
        self.registerDeclaredVariableNames(m);
        m.AddVariableNameTypeUnits(&self, "InOutage", TT::sgFieldTypeUseDefault, "",
                                   TSGFieldTypeRec{4086, 0});
        int32_t n = TPSElement::ownerLimitOfClass(self);
        if (n < 1) return;
        for (int32_t i = 0; i < n; ++i) {
            std::string k = std::to_string(i + 1);
            m.AddVariableNameTypeUnitsAndBaseCase(&self, "OwnerName" + k, TT::sgFieldTypeUseDefault,
                                                  "", TSGFieldTypeRec{305, i},
                                                  TBCFieldStorage::bcfsCustom);
            m.AddVariableNameTypeUnitsAndBaseCase(&self, "OwnerNum" + k, TT::sgFieldTypeUseDefault,
                                                  "", TSGFieldTypeRec{304, i},
                                                  TBCFieldStorage::bcfsCustom);
            m.AddVariableNameTypeUnitsAndBaseCase(&self, "OwnerPerc" + k, TT::sgFieldTypeUseDefault,
                                                  "", TSGFieldTypeRec{311, i},
                                                  TBCFieldStorage::bcfsCustom);
        }
        m.AddVariableNameTypeUnits(&self, "OwnerIsDefault", TT::sgFieldTypeUseDefault, "",
                                   TSGFieldTypeRec{1260, 0});
    };
    c.hooks().priorityFields = [](const ClassInfo& self, TSGFieldList& list, TAuxDataKeyTypes) {
        int32_t n = TPSElement::ownerLimitOfClass(self);
        for (int32_t i = n - 1; i >= 0; --i)
            list.addfield(304, i);
    };

    for (uint16_t f : {uint16_t(304), uint16_t(305), uint16_t(311)}) {
        FieldDecl& d = c.declareField(f);
        d.avail = [f](const ClassInfo& cls, int32_t loc, int32_t& maxLoc, TVmGenericDataModel*) {
            return ownerCaption(cls, f, loc, maxLoc, f == 311);
        };
        d.header = [f](const ClassInfo& cls, int32_t loc, TVmGenericDataModel*) -> std::string {
            if (TPSElement::ownerLimitOfClass(cls) < 1) return {};
            return GetObjectHeaderCaption(TPSElement::Class(), f, 0) + ownerSuffix(cls, loc);
        };
        d.description = [f](const ClassInfo& cls, int32_t loc) -> std::string {
            if (TPSElement::ownerLimitOfClass(cls) < 1) return {};
            return GetObjectDescriptionCaption(TPSElement::Class(), f, 0) + ownerSuffix(cls, loc);
        };
        d.text = [f](const TVmObject& o, const FieldTextArgs& a) -> std::string {
            const TPSElement& e = asElement(o);
            int32_t num = 0;
            float pct = 0.0f;
            std::string name;
            e.GetOwnerInfo(e.elementCase(), a.loc + 1, num, name, pct);
            if (num <= 0) return {};
            if (f == 304) return IntToStrWidth(num, a.digits);
            if (f == 311) return FormatReal(pct, a.digits, a.decimals);
            return name;
        };
        if (f != 305)
            d.value = [f](const TVmObject& o, int32_t loc, TOutputType, bool& valid) -> double {
                TDeviceOwner ow = asElement(o).GetOwnerInfo(loc + 1);
                valid = ow.OwnerNumber >= 1;
                if (!valid) return 0.0;
                return f == 304 ? ow.OwnerNumber : ow.OwnerPercent;
            };
        d.enterLevel = [f](const TVmObject&, int32_t) { return f == 305 ? -1 : 1000; };
        d.put = [f](TVmObject& o, int32_t loc, const std::string& t, std::string& msg) {
            TPSElement& e = asElement(o);
            if (f == 304) {
                constexpr int32_t kBad = std::numeric_limits<int32_t>::min();
                const int32_t num = TextToInteger(t, kBad);
                if (num == kBad || !e.SetOwnerNumber(loc + 1, num))
                    msg = "Owner number " + t + " not taken at position " + std::to_string(loc + 1);
            } else if (f == 311) {
                e.SetOwnerPercent(loc + 1, static_cast<float>(TextToReal(t, 0.0)));
            } else {
                TPowerSystem* ps = e.elementCase();
                int32_t num = ps ? ps->FindOwnerByName(t) : -1;
                if (num < 1 || !e.SetOwnerNumber(loc + 1, num)) msg = "Unknown owner " + t;
            }
            return true;
        };
    }
    {
        FieldDecl& d = c.declareField(1260);
        d.avail = [](const ClassInfo& cls, int32_t, int32_t&, TVmGenericDataModel*) {
            return TPSElement::ownerLimitOfClass(cls) < 1
                       ? std::string()
                       : GetObjectFieldCaption(TPSElement::Class(), 1260, 0);
        };
        d.text = [](const TVmObject& o, const FieldTextArgs&) {
            return BooleanToYesNo(asElement(o).DefaultOwner());
        };
    }
    {
        declareCaptionedField(c, 3230);
        FieldDecl& d = c.declareField(3230);
        d.text = [](const TVmObject& o, const FieldTextArgs&) {
            return TPSElement::ModificationStatusText(asElement(o).ModificationStatus);
        };
    }
    {
        FieldDecl& d = c.declareField(4086);
        d.avail = [](const ClassInfo&, int32_t, int32_t&, TVmGenericDataModel*) {
            return GetObjectFieldCaption(TVmObject::Class(), 4086, 0);
        };
        d.text = [](const TVmObject& o, const FieldTextArgs&) {
            return TPSElement::InOutageText(asElement(o).InOutage());
        };
    }
    c.seal();
}

}  // namespace kx
