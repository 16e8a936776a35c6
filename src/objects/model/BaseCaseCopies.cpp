#include "objects/model/BaseCaseCopies.hpp"

#include "objects/base/DataMaintainer.hpp"
#include "objects/base/FieldTable.hpp"
#include "objects/model/LimitNames.hpp"
#include "objects/base/RegisterObjectBase.hpp"
#include "objects/base/Registry.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TBCGenericLimitName, TBCVmDataObject)
KX_VM_CLASS_DEFINE(TBCBranchLimitName, TBCGenericLimitName)
KX_VM_CLASS_DEFINE(TBCInterfaceLimitName, TBCGenericLimitName)
KX_VM_CLASS_DEFINE(TBCBusLimitName, TBCGenericLimitName)
KX_VM_CLASS_DEFINE(TBCBusPairLimitName, TBCGenericLimitName)
KX_VM_CLASS_DEFINE(TSimAppBaseCase, TVmObject)

// ---------------------------------------------------------------------
// Limit names

TBCGenericLimitName::TBCGenericLimitName(TGenericLimitName& limitName)
    : Name(limitName.Name()),
      ColHeader(limitName.GetLimitColHeader()),
      Description(limitName.GetLimitDescription()),
      linked_(&limitName) {
    limitName.BCase = this;
}

TBCGenericLimitName::~TBCGenericLimitName() {
    if (linked_ && linked_->BCase == this) linked_->BCase = nullptr;
}

void TBCGenericLimitName::UpdateAsPartOfCreate(const TGenericLimitName& limitName,
                                               TVmGenericDataModel* dm) {
    UpdateCustom(limitName, dm);
}

std::string TBCGenericLimitName::LinkValidString() const {
    if (LinkValid == 0) return "valid";
    if (LinkValid == 1) {
        const ClassInfo* assoc = AssociatedObjectClass(classInfo());
        return "No " + (assoc ? assoc->objectNamePretty() : std::string());
    }
    return {};
}

void TBCGenericLimitName::SetLinksToBaseCase(const ClassInfo& kind, TVmGenericDataModel*,
                                             TSimAppBaseCase& snapshot) {
    TGenericLimitNameListBase* present = LimitNameListOf(&kind);
    auto* copies = snapshot.limitNameCopies(kind);
    if (!present || !copies) return;
    for (int i = 0; i < present->Count(); ++i)
        present->item(i)->BCase = nullptr;
    for (auto& copy : *copies) {
        TGenericLimitName* found = present->FindByName(copy->Name);
        copy->linked_ = found;
        if (found) {
            found->BCase = copy.get();
            copy->LinkValid = 0;
        } else {
            copy->LinkValid = 1;
        }
    }
}

// ---------------------------------------------------------------------
// Data maintainers

void TBCDataMaintainer::SetLinksToBaseCase(TVmGenericDataModel*, TSimAppBaseCase& snapshot) {
    TDataMaintainerList& list = DataMaintainers();
    for (TDataMaintainer* m : list.items())
        m->BCase = nullptr;
    for (auto& copy : snapshot.BCDataMaintainerList) {
        TDataMaintainer* found = list.FindDataMaintainer(copy->fName);
        copy->fPointerToPresentDataMaintainer = found;
        if (found) {
            found->BCase = copy.get();
            copy->LinkValid = 0;
        } else {
            copy->LinkValid = 1;
        }
    }
}

// ---------------------------------------------------------------------
// Snapshot lists

std::vector<VmPtr<TBCGenericLimitName>>* TSimAppBaseCase::limitNameCopies(const ClassInfo& kind) {
    if (&kind == &TBranchLimitName::Class()) return &BCBranchLimitNameList;
    if (&kind == &TBusLimitName::Class()) return &BCBusLimitNameList;
    if (&kind == &TInterfaceLimitName::Class()) return &BCInterfaceLimitNameList;
    if (&kind == &TBusPairLimitName::Class()) return &BCBusPairLimitNameList;
    return nullptr;
}

namespace {

template <class Copy, class List>
void copyAll(const List& present, std::vector<VmPtr<TBCGenericLimitName>>& copies,
             TVmGenericDataModel* dm) {
    copies.clear();
    for (int i = 0; i < present.Count(); ++i) {
        auto copy = makeVm<Copy>(*present.item(i));
        copy->UpdateAsPartOfCreate(*present.item(i), dm);
        copies.push_back(std::move(copy));
    }
}

}  // namespace

void FillSimAppBaseCase(TSimAppBaseCase& snapshot, TVmGenericDataModel* dm) {
    snapshot.BCDataMaintainerList.clear();
    for (TDataMaintainer* m : DataMaintainers().items())
        snapshot.BCDataMaintainerList.push_back(makeVm<TBCDataMaintainer>(*m));
    copyAll<TBCBranchLimitName>(BranchLimitNames(), snapshot.BCBranchLimitNameList, dm);
    copyAll<TBCBusLimitName>(BusLimitNames(), snapshot.BCBusLimitNameList, dm);
    copyAll<TBCInterfaceLimitName>(InterfaceLimitNames(), snapshot.BCInterfaceLimitNameList, dm);
    copyAll<TBCBusPairLimitName>(BusPairLimitNames(), snapshot.BCBusPairLimitNameList, dm);
}

// ---------------------------------------------------------------------
// Fields

namespace {

// Availability and header of field 4170 as the present class answers them.
void presentCaptions(FieldDecl& d, const ClassInfo& present) {
    const ClassInfo* p = &present;
    d.avail = [p](const ClassInfo&, int32_t loc, int32_t& m, TVmGenericDataModel* dm) {
        return p->SGGetFieldAvail(4170, loc, m, dm);
    };
    d.header = [p](const ClassInfo&, int32_t loc, TVmGenericDataModel* dm) {
        return p->SGGetColHeader(4170, loc, dm);
    };
}

}  // namespace

void registerBaseCaseCopies(Registry& r) {
    ClassInfo& ln = TBCGenericLimitName::Class();
    if (ln.sealed()) return;
    r.addClass(ln);
    {
        // The copy's name, header and description (4170 at 0 to 2); only
        // the texts and the chooser's captions are the copy's own.
        FieldTable<TBCGenericLimitName> t(ln);
        t.globalRows(false);
        presentCaptions(
            t.custom(4170, 0, nullptr, FieldRowKind::Text)
                .format([](const TBCGenericLimitName& c, const FieldTextArgs& a) -> std::string {
                    if (a.loc == 0) return c.Name;
                    if (a.loc == 1) return c.ColHeader;
                    if (a.loc == 2) return c.Description;
                    return {};
                })
                .everyLocation()
                .inheritRest()
                .irregular(),
            TBranchLimitName::Class());
        t.install();
    }
    TBCVmObject::hooksOf(ln).compareField =
        [](const ClassInfo&, const TVmObject& present, TOutputType ot, uint16_t field, int32_t loc,
           int32_t digits, int32_t decimals, std::string& text) {
            if (field != 4170 || loc == 0) return false;
            text = TBCVmObject::CompareSGGetFieldStringCommon(false, present, ot, field, loc,
                                                              digits, decimals);
            return true;
        };
    ln.seal();
    const std::pair<ClassInfo*, const ClassInfo*> kinds[] = {
        {&TBCBranchLimitName::Class(), &TBranchLimitName::Class()},
        {&TBCInterfaceLimitName::Class(), &TInterfaceLimitName::Class()},
        {&TBCBusLimitName::Class(), &TBusLimitName::Class()},
        {&TBCBusPairLimitName::Class(), &TBusPairLimitName::Class()}};
    for (const auto& [twin, present] : kinds) {
        r.addClass(*twin);
        TBCVmObject::hooksOf(*twin).associatedObjectClass = present;
        twin->seal();
    }

    ClassInfo& dm = TBCDataMaintainer::Class();
    r.addClass(dm);
    TBCVmObject::hooksOf(dm).associatedObjectClass = &TDataMaintainer::Class();
    {
        // The copy's name and string properties (4170 by location).
        FieldTable<TBCDataMaintainer> t(dm);
        t.globalRows(false);
        presentCaptions(
            t.custom(4170, 0, nullptr, FieldRowKind::Text)
                .format([](const TBCDataMaintainer& c, const FieldTextArgs& a) -> std::string {
                    if (a.loc == 0) return c.fName;
                    if (a.loc >= 1 && a.loc <= static_cast<int32_t>(c.fStringProperties.size()))
                        return c.fStringProperties[static_cast<std::size_t>(a.loc - 1)];
                    return {};
                })
                .everyLocation()
                .inheritRest()
                .irregular(),
            TDataMaintainer::Class());
        t.install();
    }
    TBCVmObject::hooksOf(dm).compareField =
        [](const ClassInfo&, const TVmObject& present, TOutputType ot, uint16_t field, int32_t loc,
           int32_t digits, int32_t decimals, std::string& text) {
            if (field != 4170) return false;
            text = TBCVmObject::CompareSGGetFieldStringCommon(loc == 0, present, ot, field, loc,
                                                              digits, decimals);
            return true;
        };
    dm.seal();
    r.addClass(TSimAppBaseCase::Class());
    TSimAppBaseCase::Class().seal();
}

}  // namespace kx
