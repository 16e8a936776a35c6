#include "objects/model/LimitNames.hpp"

#include <map>

#include "platform/Exception.hpp"
#include "core/text/GlobalEnums.hpp"
#include "core/io/Stream.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/model/BaseCaseCopies.hpp"
#include "objects/model/CaseDataModel.hpp"
#include "objects/base/CoreBridge.hpp"
#include "objects/base/FieldTable.hpp"
#include "objects/base/RegisterObjectBase.hpp"
#include "objects/base/Registry.hpp"
#include "objects/model/GlobalCase.hpp"
#include "core/text/TextUtil.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TGenericLimitName, TVmDataObject)
KX_VM_CLASS_DEFINE(TBranchLimitName, TGenericLimitName)
KX_VM_CLASS_DEFINE(TInterfaceLimitName, TGenericLimitName)
KX_VM_CLASS_DEFINE(TBusLimitName, TGenericLimitName)
KX_VM_CLASS_DEFINE(TBusPairLimitName, TGenericLimitName)

namespace {

constexpr uint8_t kMaxLetter = 15;

struct LimitKind {
    const char* element;
    int count;
};

const LimitKind* kindOf(const ClassInfo& cls) {
    static const std::map<const ClassInfo*, LimitKind> kinds = {
        {&TBranchLimitName::Class(), {"Branch", 15}},
        {&TInterfaceLimitName::Class(), {"Interface", 15}},
        {&TBusLimitName::Class(), {"Bus", 4}},
        {&TBusPairLimitName::Class(), {"BusPair", 4}}};
    for (const ClassInfo* c = &cls; c; c = c->parent()) {
        auto it = kinds.find(c);
        if (it != kinds.end()) return &it->second;
    }
    return nullptr;
}

const LimitKind& requireKind(const ClassInfo& cls) {
    const LimitKind* k = kindOf(cls);
    if (!k) throw Exception(cls.className() + " is not a kind of limit name");
    return *k;
}

std::string letter(int n) {
    return n >= 1 && n <= 255 ? IndexToLetter(static_cast<uint8_t>(n), kMaxLetter) : std::string();
}

}  // namespace

std::string TGenericLimitName::ElementTypeName(const ClassInfo& cls) {
    return requireKind(cls).element;
}

int TGenericLimitName::NumberOfLimitNames(const ClassInfo& cls) {
    return requireKind(cls).count;
}

TGenericLimitName::~TGenericLimitName() {
    if (auto* copy = dynamic_cast<TBCGenericLimitName*>(BCase)) copy->presentGone(this);
}

TVmGenericDataModel* TGenericLimitName::getDataModel() const {
    return GetGlobalPowerSystem();
}

void TGenericLimitName::Load(TStream& s, int version) {
    LoadNonConstructor(s, version);
    const bool utf8 = version > 264;
    fColHeader = bridge::streamReadString(s, utf8);
    fDescription = bridge::streamReadString(s, utf8);
}

void TGenericLimitName::Store(TStream& s, int version) const {
    TVmDataObject::Store(s, version);
    const bool utf8 = version > 264;
    bridge::streamWriteString(fColHeader, s, utf8);
    bridge::streamWriteString(fDescription, s, utf8);
}

// ---------------------------------------------------------------------
// Lists

TGenericLimitNameListBase::TGenericLimitNameListBase(const ClassInfo& kind) : kind_(kind) {
    requireKind(kind);
}

void TGenericLimitNameListBase::fill() {
    items_.clear();
    const int n = TGenericLimitName::NumberOfLimitNames(kind_);
    for (int i = 1; i <= n; ++i)
        items_.push_back(make(letter(i)));
}

TGenericLimitName* TGenericLimitNameListBase::FindByName(const std::string& name) const {
    for (const auto& item : items_)
        if (item->Name() == name) return item.get();
    return nullptr;
}

std::string TGenericLimitNameListBase::GetLimitColHeader(int index) const {
    if (index < 0 || index >= Count()) return {};
    const std::string& h = items_[index]->GetLimitColHeader();
    return h.empty() ? letter(index + 1) : letter(index + 1) + ": " + h;
}

std::string TGenericLimitNameListBase::GetLimitDescription(int index) const {
    if (index < 0 || index >= Count()) return {};
    const std::string& d = items_[index]->GetLimitDescription();
    return d.empty() ? letter(index + 1) : letter(index + 1) + ": " + d;
}

void TGenericLimitNameListBase::PopulateItems(std::vector<std::string>& lines) const {
    lines.clear();
    for (int i = 0; i < Count(); ++i)
        lines.push_back(GetLimitDescription(i));
}

void TGenericLimitNameListBase::UpdateItems(std::vector<std::string>& lines) const {
    for (int i = 0; i < Count() && i < static_cast<int>(lines.size()); ++i)
        lines[i] = GetLimitDescription(i);
}

void TGenericLimitNameListBase::Store(TStream& s, int version) const {
    s.WriteValue<int32_t>(Count());
    for (const auto& item : items_)
        item->Store(s, version);
}

void TGenericLimitNameListBase::Load(TStream& s, int version) {
    const int32_t n = s.ReadValue<int32_t>();
    if (n < 0) throw EReadError("Negative count of limit names");
    if (n == Count()) {
        for (auto& item : items_)
            item->Load(s, version);
        return;
    }
    const int N = TGenericLimitName::NumberOfLimitNames(kind_);
    items_.clear();
    for (int i = 1; i <= N; ++i) {
        auto item = make(letter(i));
        if (i <= n) item->Load(s, version);
        items_.push_back(std::move(item));
    }
    if (n > N) {
        auto scratch = make(letter(N + 1));
        for (int32_t i = N; i < n; ++i)
            scratch->Load(s, version);
    }
}

TBusLimitNameList& BusLimitNames() {
    static TBusLimitNameList list;
    return list;
}
TBusPairLimitNameList& BusPairLimitNames() {
    static TBusPairLimitNameList list;
    return list;
}
TBranchLimitNameList& BranchLimitNames() {
    static TBranchLimitNameList list;
    return list;
}
TInterfaceLimitNameList& InterfaceLimitNames() {
    static TInterfaceLimitNameList list;
    return list;
}

TGenericLimitNameListBase* LimitNameListOf(const ClassInfo* kind) {
    if (kind == &TBranchLimitName::Class()) return &BranchLimitNames();
    if (kind == &TInterfaceLimitName::Class()) return &InterfaceLimitNames();
    if (kind == &TBusLimitName::Class()) return &BusLimitNames();
    if (kind == &TBusPairLimitName::Class()) return &BusPairLimitNames();
    return nullptr;
}

void StoreLimitNameLists(TStream& s, int version) {
    if (version <= 380) return;
    BusLimitNames().Store(s, version);
    BranchLimitNames().Store(s, version);
    InterfaceLimitNames().Store(s, version);
    if (version > 444) BusPairLimitNames().Store(s, version);
}

void LoadLimitNameLists(TStream& s, int version) {
    if (version <= 380) return;
    BusLimitNames().Load(s, version);
    BranchLimitNames().Load(s, version);
    InterfaceLimitNames().Load(s, version);
    if (version > 444) BusPairLimitNames().Load(s, version);
}

ClassHandlers limitNameClassHandlers(const ClassInfo& kind) {
    ClassHandlers h;
    h.cls = &kind;
    h.createAuthorityLevel = kLevelNever;
    const ClassInfo* k = &kind;
    h.findObjectFromKeyFields = [k](TVmGenericDataModel&, KeyLookup& a) -> TVmObject* {
        TGenericLimitNameListBase* list = LimitNameListOf(k);
        return list ? list->FindByName(textutil::trim(a.keyText(0))) : nullptr;
    };
    h.getListOf = [k](TVmGenericDataModel&, const ClassInfo*, TAuxDataFilterMethod how,
                      const TVmObject* filter) {
        std::vector<TVmObject*> v;
        if (TGenericLimitNameListBase* list = LimitNameListOf(k))
            for (int i = 0; i < list->Count(); ++i)
                if (TVmGenericDataModel::MeetsAuxFilter(list->item(i), how, filter))
                    v.push_back(list->item(i));
        return v;
    };
    h.deleteObject = [](TVmGenericDataModel&, TVmObject*) { return false; };
    return h;
}

// ---------------------------------------------------------------------
// Fields

void registerLimitNames(Registry& r) {
    ClassInfo& c = TGenericLimitName::Class();
    if (c.sealed()) return;
    r.addClass(c);
    ClassHooks& h = c.hooks();
    // The generic class itself (listed with every registered class) has no
    // kind word.
    h.objectName = [](const ClassInfo& self) {
        const LimitKind* k = kindOf(self);
        return std::string("RatingSetName") + (k ? k->element : "");
    };
    h.objectNamePretty = [](const ClassInfo& self) {
        const LimitKind* k = kindOf(self);
        return k ? std::string("Rating Set Name ") + k->element : std::string("Rating Set Name");
    };
    h.objectPathPretty = [](const ClassInfo& self, TVmGenericDataModel*) {
        return bridge::caseObjectPathPrettyOr(self.objectName(), "Limit Monitoring");
    };
    h.getKeyFields = [](const ClassInfo&) {
        KeyFieldSet k;
        k.add(4170, 0);
        return k;
    };
    h.alwaysUseRegisteredVariableNames = [](const ClassInfo&, uint16_t, int32_t) { return true; };
    h.getBCasePointerClass = [](const ClassInfo&) -> const ClassInfo* {
        return &TBCGenericLimitName::Class();
    };
    {
        // 4170: the name (fixed by the list), the column header and the
        // description of the limit; other locations read empty, take writes
        // unchanged and have no captions.
        FieldTable<TGenericLimitName> t(c);
        t.globalRows(false);
        t.text(4170, 0, "Name", [](const TGenericLimitName& n, int32_t) { return n.Name(); })
            .put([](TGenericLimitName&, int32_t, const std::string&, std::string&) { return true; })
            .level(kLevelNever)
            .fixedCaption("Name")
            .description("Name of Limit.  Either A, B, C, D, etc...")
            .blanks();
        t.text(
             4170, 1, "Header", [](const TGenericLimitName& n, int32_t) { return n.fColHeader; },
             [](TGenericLimitName& n, int32_t, const std::string& text, std::string&) {
                 n.fColHeader = textutil::trim(text);
                 return true;
             })
            .storage(TBCFieldStorage::bcfsCustom)
            .level(kLevelAlways)
            .fixedCaption("Header")
            .description(
                "Header.  This is the header that will be shown on dialogs and in "
                "column headings for this limit.");
        t.text(
             4170, 2, "Description",
             [](const TGenericLimitName& n, int32_t) { return n.fDescription; },
             [](TGenericLimitName& n, int32_t, const std::string& text, std::string&) {
                 n.fDescription = textutil::trim(text);
                 return true;
             })
            .storage(TBCFieldStorage::bcfsCustom)
            .level(kLevelAlways)
            .fixedCaption("Description")
            .description(
                "Description.  This is a more verbose description that will be shown "
                "in the pop-up hints related to this limit");
        t.blankOtherLocations(4170);
        for (uint16_t f : {865, 867, 3074, 3808, 4086})
            t.hide(f);
        t.install();
    }
    c.seal();

    for (ClassInfo* kind : {&TBranchLimitName::Class(), &TInterfaceLimitName::Class(),
                            &TBusLimitName::Class(), &TBusPairLimitName::Class()}) {
        r.addClass(*kind);
        kind->seal();
    }
    // The lists exist from the start, in this order.
    BusLimitNames();
    BusPairLimitNames();
    BranchLimitNames();
    InterfaceLimitNames();
}

}  // namespace kx
