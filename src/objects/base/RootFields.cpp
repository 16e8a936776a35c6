// The fields that every object answers: their declarations on the root
// class, their variable names and their rows of the global field table.
#include "objects/base/RootFields.hpp"

#include "core/text/TextUtil.hpp"
#include "objects/base/BaseCase.hpp"
#include "objects/base/CoreBridge.hpp"
#include "objects/base/DataMaintainer.hpp"
#include "objects/base/ExternalLists.hpp"
#include "objects/base/FieldCaptions.hpp"
#include "objects/base/FieldTable.hpp"
#include "objects/base/GlobalFields.hpp"
#include "objects/base/ObjectSwitches.hpp"
#include "objects/base/VariableNames.hpp"
#include "objects/base/VmObject.hpp"

namespace kx {

namespace {

using TT = TSGFieldTypeType;

bool isBaseView(TOutputType ot) {
    return ot == TOutputType::otBase || ot == TOutputType::otDiff || ot == TOutputType::otChange;
}

const ClassInfo& root() {
    return TVmObject::Class();
}

TDataMaintainerSupport support(const TVmObject& o) {
    return o.classInfo().DataMaintainerSupport();
}

std::string maintainerText(const TVmObject& obj, uint16_t field, bool showInherited) {
    TOutputType ot = obj.GetOutputType();
    std::string twinText;
    bool hasTwin = false;
    if (isBaseView(ot)) {
        if (auto* twin = dynamic_cast<const TBCVmObject*>(obj.getBCasePointer())) {
            hasTwin = true;
            twinText = twin->DataMaintainerString(showInherited);
        }
    }
    switch (ot) {
        case TOutputType::otBase:
            return twinText;
        case TOutputType::otDiff:
        case TOutputType::otChange:
            return TBCVmObject::ChangedOrDiffStringsString(
                false, ot, obj, field, 0, twinText, hasTwin,
                obj.GetDataMaintainerString(showInherited));
        default:
            return obj.GetDataMaintainerString(showInherited);
    }
}

// The explanation of field 4449: the named properties of the maintainer in
// force and of each parent maintainer.
TFieldEnabled maintainerChainExplanation(const TVmObject& obj, std::string& text) {
    TFieldEnabled code = 1;
    std::string d;
    const TDataMaintainerRoot* inForce = obj.GetDataMaintainerUsed(d);
    const TDataMaintainerRoot* dm = inForce;
    std::string indent;
    bool visitedParent = false;
    int guard = 0;
    while (dm && guard++ < 1000) {
        if (dm != inForce) {
            indent += "   ";
            if (!text.empty()) text += "\r\n\r\n";
            text += indent + dm->Name();
            visitedParent = true;
        }
        int32_t maxLoc = 0;
        dm->classInfo().SGGetFieldAvail(4170, 0, maxLoc, nullptr);
        for (int32_t loc = 1; loc <= maxLoc; ++loc) {
            std::string value = dm->SGGetField(4170, loc, 0, 0);
            if (value.empty()) continue;
            code = 2;
            if (value.size() > 60) value = value.substr(0, 60) + "...";
            if (!text.empty()) text += "\r\n";
            text += indent + dm->classInfo().SGGetColHeader(4170, loc) + " = " + value;
        }
        dm = dm->ParentDataMaintainer();
    }
    if (visitedParent) text = inForce->Name() + "\r\n" + text;
    if (!text.empty()) text = "DONOTAUTOSIZE" + text;
    return code;
}

// The maintainers to choose from, and "** remove **".
void maintainerChoices(const TVmObject&, int32_t, std::vector<std::string>& c) {
    for (const std::string& n : DataMaintainers().PopulateStringList())
        c.push_back(n);
    c.push_back("** remove **");
}
template <uint16_t Field>
void nextMaintainer(TVmObject& o, int32_t loc) {
    if (DataMaintainers().Count() == 0) return;
    if (TDataMaintainer* next = DataMaintainers().nextChoice(o.directDataMaintainer()))
        o.PutData(Field, loc, next->Name());
}
bool putMaintainer(TVmObject& o, int32_t, const std::string& t, std::string&) {
    o.SetDataMaintainerString(t);
    return true;
}
bool maintainerChosen(const TVmObject& o, int32_t) {
    return !o.AlwaysInheritsDataMaintainer();
}

bool inheritEnterable(const TVmObject& o) {
    const ClassInfo& c = o.classInfo();
    return c.DataMaintainerSupport() == TDataMaintainerSupport::dmsupYes &&
           !c.GetDataMaintainerHelpExplanation().empty() && !c.alwaysInheritsDataMaintainer();
}

bool offeredWithMaintainers(const ClassInfo& s) {
    return s.DataMaintainerSupport() != TDataMaintainerSupport::dmsupNo;
}
bool offeredForAssignment(const ClassInfo& s) {
    return s.DataMaintainerSupport() == TDataMaintainerSupport::dmsupYes;
}

// Custom expressions (436) and string expressions (3354): one location per
// expression of the class in the lists.
void expressionFieldAspects(FieldDecl& d, uint16_t field, bool text) {
    auto list = [text]() {
        return text ? externalLists().stringExpressions : externalLists().expressions;
    };
    d.avail = [list](const ClassInfo& self, int32_t loc, int32_t& maxLoc, TVmGenericDataModel*) {
        maxLoc = 0;
        ICustomExpressionList* l = list();
        return l ? l->getFieldAvail(self, loc, maxLoc) : std::string();
    };
    d.header = [list, field](const ClassInfo& self, int32_t loc, TVmGenericDataModel*) {
        ICustomExpressionList* l = list();
        return l ? l->getColHeader(self, loc) : DefaultFieldColumnHeader(field);
    };
    d.description = [field](const ClassInfo&, int32_t loc) {
        return GetObjectDescriptionCaption(root(), field, 0) + " " + std::to_string(loc + 1) + " " +
               GetObjectDescriptionCaption(root(), field, 1);
    };
    d.text = [list](const TVmObject& o, const FieldTextArgs& a) {
        ICustomExpressionList* l = list();
        return l ? l->evaluateString(o, a.loc, a.digits, a.decimals) : std::string();
    };
    if (!text)
        d.value = [list](const TVmObject& o, int32_t loc, TOutputType, bool& valid) {
            ICustomExpressionList* l = list();
            valid = false;
            return l ? l->evaluate(o, loc, valid) : 0.0;
        };
    d.busLocDynamic = [](const ClassInfo&) { return true; };
    registerSpecialFieldLocations(
        field, SpecialFieldLocations{
                   [list](const ClassInfo* cls, uint16_t, int32_t loc) {
                       ICustomExpressionList* l = list();
                       return l ? l->nameFromBusLoc(*cls, loc - cls->ExpressionBuslocOffset())
                                : std::string();
                   },
                   [list](const ClassInfo* cls, uint16_t, const std::string& name) {
                       ICustomExpressionList* l = list();
                       if (!l) return -1;
                       int32_t i = l->busLocFromName(*cls, name);
                       return i < 0 ? -1 : i + cls->ExpressionBuslocOffset();
                   },
                   [list](uint16_t, int32_t loc, const TVmObject* obj) -> TVmObject* {
                       ICustomExpressionList* l = list();
                       return l && obj ? l->kthInstanceOfObjectType(*obj, loc + 1) : nullptr;
                   }});
}

// Data checks (4700) and their aggregates (4701): one location per check
// that applies to the class.
void dataCheckFieldAspects(FieldDecl& d, uint16_t field) {
    d.avail = [field](const ClassInfo& self, int32_t loc, int32_t& maxLoc, TVmGenericDataModel*) {
        maxLoc = 0;
        IDataCheckContainer* c = externalLists().dataChecks;
        return c ? c->getFieldAvail(self, field, loc, maxLoc) : std::string();
    };
    d.header = [field](const ClassInfo& self, int32_t loc, TVmGenericDataModel*) {
        IDataCheckContainer* c = externalLists().dataChecks;
        return c ? c->getColHeader(self, field, loc) : DefaultFieldColumnHeader(field);
    };
    d.description = [field](const ClassInfo& self, int32_t loc) {
        IDataCheckContainer* c = externalLists().dataChecks;
        return c ? c->getFieldDescription(self, field, loc) : std::string();
    };
    d.text = [field](const TVmObject& o, const FieldTextArgs& a) {
        IDataCheckContainer* c = externalLists().dataChecks;
        return c ? c->getFieldText(o, field, a.loc) : std::string();
    };
    d.value = [field](const TVmObject& o, int32_t loc, TOutputType, bool& valid) {
        IDataCheckContainer* c = externalLists().dataChecks;
        valid = false;
        return c ? c->getValue(o, field, loc, valid) : 0.0;
    };
    d.busLocDynamic = [](const ClassInfo&) { return true; };
    d.fromInternalModel = [](const ClassInfo&) { return true; };
    registerSpecialFieldLocations(
        field,
        SpecialFieldLocations{[](const ClassInfo* cls, uint16_t f, int32_t loc) {
                                  IDataCheckContainer* c = externalLists().dataChecks;
                                  return c ? c->nameByBusLoc(*cls, f, loc) : std::string();
                              },
                              [](const ClassInfo* cls, uint16_t f, const std::string& name) {
                                  IDataCheckContainer* c = externalLists().dataChecks;
                                  return c ? c->busLocFromString(*cls, f, name) : -1;
                              },
                              [](uint16_t f, int32_t loc, const TVmObject* obj) -> TVmObject* {
                                  IDataCheckContainer* c = externalLists().dataChecks;
                                  return c && obj ? c->dataCheckByBusLoc(*obj, f, loc) : nullptr;
                              }});
}

}  // namespace

ExternalLists& externalLists() {
    static ExternalLists lists;
    return lists;
}

void registerRootObject() {
    ClassInfo& c = TVmObject::Class();
    if (c.sealed()) return;

    // The global table names the root's fields without captions.
    declareGlobalField(4065, "ObjectID", "", TT::SGFieldTypeString);
    declareGlobalField(505, "Selected", "", TT::SGFieldTypeString);
    declareGlobalField(4449, "DataMaintainer", "", TT::SGFieldTypeString);
    declareGlobalField(4453, "DataMaintainerAssign", "", TT::SGFieldTypeString);
    declareGlobalField(4588, "DataMaintainerInherit", "", TT::SGFieldTypeString);
    declareGlobalField(1436, "CalcField", "", TT::SGFieldTypeSingle);
    declareGlobalField(4700, "DataCheck", "", TT::SGFieldTypeSingle);
    declareGlobalField(4701, "DataCheckAggr", "", TT::SGFieldTypeSingle);
    declareGlobalField(436, "CustomExpression", "", TT::SGFieldTypeSingle);
    declareGlobalField(3354, "CustomExpressionStr", "", TT::SGFieldTypeString);

    // The rows name the fields in this order; captions come from the root
    // class whatever the object's class, offered at location 0, and every
    // field but the lists' reads alike at every location.
    FieldTable<TVmObject> t(c);
    t.globalRows(false);
    t.captionTableTexts(true);
    t.text(4065, 0, "ObjectID",
           [](const TVmObject& o, int32_t) {
               return o.WhoAmIByKeyFieldStatus(objectSwitches().KeyIdentifierChoice);
           })
        .captionsOf(c)
        .everyLocation();
    t.yesNo(
         505, 0, "Selected",
         [](const TVmObject& o, int32_t) -> std::optional<double> {
             return o.getRecordSelected() ? 1 : 0;
         },
         [](TVmObject& o, int32_t, double v, std::string&) {
             o.setRecordSelected(v != 0);
             return true;
         })
        .level(kLevelAlways)
        .textOnly()
        .captionsOf(c)
        .everyLocation();
    t.text(
         4449, 0, "DataMaintainer",
         [](const TVmObject& o, int32_t) { return maintainerText(o, 4449, true); }, &putMaintainer)
        .storage(TBCFieldStorage::bcfsCustom)
        .level([](const TVmObject& o, int32_t) {
            return o.AlwaysInheritsDataMaintainer() ? kLevelNever : kLevelRun;
        })
        .enabled([](const TVmObject& o, TOutputType, int32_t, std::string& e) {
            return maintainerChainExplanation(o, e);
        })
        .blanks()
        .toggle(&maintainerChoices, &nextMaintainer<4449>)
        .captionsOf(c)
        .offeredIf(&offeredWithMaintainers)
        .everyLocation()
        .irregular()
        .toggleAllow = &maintainerChosen;
    t.text(
         4453, 0, "DataMaintainerAssign",
         [](const TVmObject& o, int32_t) { return maintainerText(o, 4453, false); }, &putMaintainer)
        .storage(TBCFieldStorage::bcfsCustom)
        .level([](const TVmObject& o, int32_t) {
            return support(o) == TDataMaintainerSupport::dmsupYes ? kLevelRun : kLevelNever;
        })
        .blanks()
        .toggle(&maintainerChoices, &nextMaintainer<4453>)
        .captionsOf(c)
        .offeredIf(&offeredForAssignment)
        .everyLocation()
        .irregular()
        .toggleAllow = &maintainerChosen;
    // A class that never inherits reads NO.
    t.text(
         4588, 0, "DataMaintainerInherit",
         [](const TVmObject& o, int32_t) {
             const ClassInfo& cls = o.classInfo();
             if (cls.DataMaintainerSupport() == TDataMaintainerSupport::dmsupYes &&
                 cls.GetDataMaintainerHelpExplanation().empty())
                 return std::string("NO ");
             return BooleanToYesNo(o.GetDataMaintainerInherit());
         },
         [](TVmObject& o, int32_t, const std::string& x, std::string&) {
             o.SetDataMaintainerInherit(bridge::textToBoolean(x));
             return true;
         })
        .storage(TBCFieldStorage::bcfsGenericBoolean)
        .level([](const TVmObject& o, int32_t) {
            return inheritEnterable(o) ? kLevelRun : kLevelNever;
        })
        .enabled([](const TVmObject& o, TOutputType, int32_t, std::string& e) -> TFieldEnabled {
            const ClassInfo& cls = o.classInfo();
            if (cls.alwaysInheritsDataMaintainer()) {
                e = "Object always inherits Data Maintainer. Can not prevent inheritance with "
                    "this object.";
                return 2;
            }
            if (cls.DataMaintainerSupport() == TDataMaintainerSupport::dmsupYes &&
                cls.GetDataMaintainerHelpExplanation().empty()) {
                e = "Object never inherits Data Maintainer.";
                return 2;
            }
            if (o.HasDirectDataMainainer()) {
                e = "Data Maintainer has been assigned.";
                return -1;
            }
            return 1;
        })
        .toggle([](const TVmObject&, int32_t,
                   std::vector<std::string>& ch) { TVmObject::ToggleChoicesYESNO(ch); },
                [](TVmObject& o, int32_t) {
                    o.SetDataMaintainerInherit(!o.GetDataMaintainerInherit());
                })
        .captionsOf(c)
        .offeredIf(&offeredWithMaintainers)
        .everyLocation()
        .irregular()
        .toggleAllow = [](const TVmObject& o, int32_t) { return inheritEnterable(o); };
    // The fields of the lists: calculated fields, data checks and custom
    // expressions, one location per item.
    // CalcField's behaviour comes from the calculated-field layer, which
    // declares it on the root class when it registers (see registerObjects).
    t.custom(1436, 0, "CalcField", FieldRowKind::Real).everyLocation();
    dataCheckFieldAspects(
        t.custom(4700, 0, "DataCheck", FieldRowKind::Real).everyLocation().irregular(), 4700);
    dataCheckFieldAspects(
        t.custom(4701, 0, "DataCheckAggr", FieldRowKind::Real).everyLocation().irregular(), 4701);
    expressionFieldAspects(
        t.custom(436, 0, "CustomExpression", FieldRowKind::Real).everyLocation().irregular(), 436,
        false);
    expressionFieldAspects(
        t.custom(3354, 0, "CustomExpressionStr", FieldRowKind::Text).everyLocation().irregular(),
        3354, true);
    t.install();
    c.seal();
}

}  // namespace kx
