// Registration of the bus class: its identity hooks, then its field rows
// (BusFieldTables.hpp), and the helpers the row files share.
#include "case/bus/BusFields.hpp"

#include "case/bus/Bus.hpp"
#include "case/bus/BusDevices.hpp"
#include "case/bus/BusFieldTables.hpp"
#include "case/element/CaseRegistry.hpp"
#include "case/topology/Connection.hpp"
#include "case/element/ElementFilter.hpp"
#include "case/element/ElementIdentity.hpp"
#include "case/topology/Island.hpp"
#include "case/element/Ownership.hpp"
#include "case/system/PowerSystem.hpp"
#include "core/captions/FieldList.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/options/DisplayUnits.hpp"
#include "objects/base/FieldCaptions.hpp"
#include "objects/base/Registry.hpp"
#include "objects/options/SimSolutionOptions.hpp"

namespace kx {
namespace busfield {

Num none(const TBus&, int32_t) {
    return std::nullopt;
}

bool takeNothing(TBus&, int32_t, const std::string&, std::string&) {
    return true;
}

Row& otherLocationsTakeNothing(BusTable& t, uint16_t field) {
    return otherLocationsEmpty(t, field).put(takeNothing).level(kLevelNever);
}

Row& otherLocationsEmpty(BusTable& t, uint16_t field) {
    return t.custom(field, kOtherLocations, nullptr, FieldRowKind::Text);
}

Row& location0Texts(Row& r, const char* availTail, bool ownHeader) {
    const uint16_t f = r.field;
    const std::string tail = availTail;
    FieldDecl& x = r.irregular();
    x.avail = [f, tail](const ClassInfo& self, int32_t, int32_t& maxLoc, TVmGenericDataModel*) {
        maxLoc = 0;
        return GetObjectFieldCaption(self, f, 0) + tail;
    };
    // An empty header is the element base class's.
    x.header = [f, ownHeader](const ClassInfo& self, int32_t, TVmGenericDataModel*) {
        return ownHeader ? GetObjectHeaderCaption(self, f, 0) : std::string();
    };
    x.description = [f](const ClassInfo& self, int32_t) {
        return GetObjectDescriptionCaption(self, f, 0);
    };
    x.busLocDynamic = [](const ClassInfo&) { return true; };
    return r;
}

Row& parentHeaderAndDescription(Row& r) {
    const uint16_t f = r.field;
    FieldDecl& x = r.irregular();
    x.header = [f](const ClassInfo&, int32_t loc, TVmGenericDataModel* dm) {
        return TPSElement::Class().SGGetColHeader(f, loc, dm);
    };
    x.description = [f](const ClassInfo&, int32_t loc) {
        return TPSElement::Class().sgGetFieldDescription(f, loc);
    };
    return r;
}

double mvaBase(const TBus& b) {
    double base = b.BusPS ? b.BusPS->SystemMVABase : SystemMVABase();
    return base * DisplayPowerUnitFactor();
}

bool dcMode() {
    return TSimSolutionOptions::values().DCPFMode;
}

int firstLetter(const std::string& text) {
    std::string u = textutil::upper(textutil::trimSpacesTabs(text));
    return u.empty() ? kBlankEntry : static_cast<unsigned char>(u[0]);
}

TFieldEnabled inService(const TBus& b, std::string& why) {
    if (b.fstatus != 0) return 1;
    why = "Bus is not inservice";
    return 0;
}

namespace {

void declareFields(ClassInfo& c) {
    BusTable t(c);
    t.defaultLevel(kLevelRun);
    t.captionTableTexts(true);
    t.parentTextsWhereEmpty(true);
    t.lowestRowAnswersOtherLocations(true);
    t.choicesAsTextOnly(true);
    // The bus's rows of the global field table are filled after the other
    // case classes (declareBusTableRows), so that a name one of them gives
    // its row is not taken by a bus row (field-table names are unique).
    t.globalRowsWhereFree(true);
    t.globalRowsLater(true);
    t.namesByHook(true);
    t.afterWrite([](TVmObject& o) { static_cast<TBus&>(o).fdbNeedsUpdate = true; });
    t.enabledFirst([](const TVmObject& o, std::string& why) {
        return inService(static_cast<const TBus&>(o), why);
    });
    identityRows(t);
    geographyRows(t);
    powerRows(t);
    limitRows(t);
    resultRows(t);
    t.install();
}

void declareHooks(ClassInfo& c) {
    c.hooks().objectName = [](const ClassInfo&) { return std::string("Bus"); };
    c.hooks().usesLabelsForOldFormat = [](const ClassInfo&) { return true; };
    c.hooks().getKeyFields = [](const ClassInfo&) {
        KeyFieldSet k;
        k.add(1, 0);
        return k;
    };
    c.hooks().getKeyFieldsSecondary = [](const ClassInfo&) {
        KeyFieldSet k;
        k.add(980, 0);
        return k;
    };
    c.hooks().sgRegisterVariableNames = [](const ClassInfo& self, IVmVariableNameManager& m) {
        // The element base's names (with those of every data object) first.
        TPSElement::Class().hook (&ClassHooks::sgRegisterVariableNames)(self, m);
        FieldTableBase::registerRowNames(TBus::Class(), self, m);
    };
    c.hooks().doPostCreation = [](const ClassInfo& self, TVmObject& obj) {
        TPSElement::Class().hook (&ClassHooks::doPostCreation)(self, obj);
        TBus& b = static_cast<TBus&>(obj);
        // The bus's owner exists in the case from now on (added without a
        // name when the case has no owner of that number).
        if (!b.BusPS) return;
        b.BusPS->OwnersList().CheckAdd(b.fDevOwner);
        b.BusPS->OwnersList().OutOfDate = true;
    };
    c.hooks().getListOfCommonlyUsedFieldTypes = [](const ClassInfo& self, TSGFieldList& list) {
        TVmObject::Class().hook (&ClassHooks::getListOfCommonlyUsedFieldTypes)(self, list);
        for (uint16_t f : {2, 1, 3, 29, 30, 6, 10})
            list.addfield(f, 0);
    };
}

}  // namespace
}  // namespace busfield

std::function<TPowerSystem*(TVmGenericDataModel*)>& caseOfDataModel() {
    static std::function<TPowerSystem*(TVmGenericDataModel*)> fn;
    return fn;
}

void registerBus(Registry& r) {
    ClassInfo& c = TBus::Class();
    if (c.sealed()) return;
    r.addClass(c);
    c.setFactory([] {
        return std::unique_ptr<TVmObject>(
            TBus::Create(nullptr, "", 0, 1, 1, 1, 1.0, 0.0, 1.0f, 0.0f, 0.0f).release());
    });
    busfield::declareHooks(c);
    busfield::declareFields(c);
    c.seal();
}

void registerCaseElements(Registry& r) {
    registerPSElement(r);
    registerBranchBase(r);
    registerBusDevices(r);
    registerBus(r);
    registerIsland(r);
    registerOwnership(r);
    registerElementIdentity(r);
    registerElementFilters(r);
    FieldTableBase::declareGlobalRows(TBus::Class(), true);
}

}  // namespace kx
