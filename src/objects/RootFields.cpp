// The fields that every object answers: their declarations on the root
// class, their variable names and their rows of the global field table.
#include "objects/RootFields.hpp"

#include "objects/BaseCase.hpp"
#include "objects/CoreBridge.hpp"
#include "objects/DataMaintainer.hpp"
#include "objects/ExternalLists.hpp"
#include "objects/FieldCaptions.hpp"
#include "objects/GlobalFields.hpp"
#include "objects/ObjectSwitches.hpp"
#include "core/TextUtil.hpp"
#include "objects/VariableNames.hpp"
#include "objects/VmObject.hpp"

namespace kx {

namespace {

using TT = TSGFieldTypeType;

bool isBaseView(TOutputType ot) {
    return ot == TOutputType::otBase || ot == TOutputType::otDiff || ot == TOutputType::otChange;
}

const ClassInfo& root() {
    return TVmObject::Class();
}

// Caption, header and description from the caption lookups of the root
// class, whatever the object's class; offered when `offered` answers true.
void rootCaptions(FieldDecl& d, uint16_t field, std::function<bool(const ClassInfo&)> offered) {
    d.avail = [field, offered](const ClassInfo& self, int32_t loc, int32_t& maxLoc,
                               TVmGenericDataModel*) {
        maxLoc = 0;
        if (loc != 0 || (offered && !offered(self))) return std::string();
        return GetObjectFieldCaption(root(), field, 0);
    };
    d.header = [field](const ClassInfo&, int32_t loc, TVmGenericDataModel*) {
        return GetObjectHeaderCaption(root(), field, loc);
    };
    d.description = [field](const ClassInfo&, int32_t loc) {
        return GetObjectDescriptionCaption(root(), field, loc);
    };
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

void maintainerToggles(FieldDecl& d, uint16_t field) {
    d.toggleAllow = [](const TVmObject& o, int32_t) { return !o.AlwaysInheritsDataMaintainer(); };
    d.toggleChoices = [](const TVmObject&, int32_t, std::vector<std::string>& c) {
        for (const std::string& n : DataMaintainers().PopulateStringList())
            c.push_back(n);
        c.push_back("** remove **");
    };
    d.toggleToNext = [field](TVmObject& o, int32_t loc) {
        if (DataMaintainers().Count() == 0) return;
        if (TDataMaintainer* next = DataMaintainers().nextChoice(o.directDataMaintainer()))
            o.PutData(field, loc, next->Name());
    };
}

bool inheritEnterable(const TVmObject& o) {
    const ClassInfo& c = o.classInfo();
    return c.DataMaintainerSupport() == TDataMaintainerSupport::dmsupYes &&
           !c.GetDataMaintainerHelpExplanation().empty() && !c.alwaysInheritsDataMaintainer();
}

void yesNoToggles(FieldDecl& d) {
    d.toggleChoices = [](const TVmObject&, int32_t, std::vector<std::string>& c) {
        TVmObject::ToggleChoicesYESNO(c);
    };
}

void declareExpressionField(ClassInfo& cls, uint16_t field, bool text) {
    FieldDecl& d = cls.declareField(field);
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
    d.enterLevel = [](const TVmObject&, int32_t) { return kLevelNever; };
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

void declareDataCheckField(ClassInfo& cls, uint16_t field) {
    FieldDecl& d = cls.declareField(field);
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
    d.enterLevel = [](const TVmObject&, int32_t) { return kLevelNever; };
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

    auto var = [&](const char* name, uint16_t field,
                   TBCFieldStorage twin = TBCFieldStorage::bcfsNone) {
        c.declareVariableName(
            VarNameDecl{name, TSGFieldTypeRec{field, 0}, TT::sgFieldTypeUseDefault, "", twin});
    };
    var("ObjectID", 4065);
    var("Selected", 505);
    var("DataMaintainer", 4449, TBCFieldStorage::bcfsCustom);
    var("DataMaintainerAssign", 4453, TBCFieldStorage::bcfsCustom);
    var("DataMaintainerInherit", 4588, TBCFieldStorage::bcfsGenericBoolean);
    var("CalcField", 1436);
    var("DataCheck", 4700);
    var("DataCheckAggr", 4701);
    var("CustomExpression", 436);
    var("CustomExpressionStr", 3354);

    {  // 505 Selected
        FieldDecl& d = c.declareField(505);
        rootCaptions(d, 505, nullptr);
        d.text = [](const TVmObject& o, const FieldTextArgs&) {
            return BooleanToYesNo(o.getRecordSelected());
        };
        d.enterLevel = [](const TVmObject&, int32_t) { return kLevelAlways; };
        d.put = [](TVmObject& o, int32_t, const std::string& t, std::string&) {
            o.setRecordSelected(bridge::textToBoolean(t));
            return true;
        };
        d.toggleAllow = [](const TVmObject&, int32_t) { return true; };
        yesNoToggles(d);
        d.toggleToNext = [](TVmObject& o, int32_t) { o.setRecordSelected(!o.getRecordSelected()); };
    }
    {  // 4065 ObjectID
        FieldDecl& d = c.declareField(4065);
        rootCaptions(d, 4065, nullptr);
        d.text = [](const TVmObject& o, const FieldTextArgs&) {
            return o.WhoAmIByKeyFieldStatus(objectSwitches().KeyIdentifierChoice);
        };
        d.enterLevel = [](const TVmObject&, int32_t) { return kLevelNever; };
    }
    {  // 4449 DataMaintainer
        FieldDecl& d = c.declareField(4449);
        rootCaptions(d, 4449, [](const ClassInfo& s) {
            return s.DataMaintainerSupport() != TDataMaintainerSupport::dmsupNo;
        });
        d.text = [](const TVmObject& o, const FieldTextArgs&) {
            return maintainerText(o, 4449, true);
        };
        d.enterLevel = [](const TVmObject& o, int32_t) {
            return o.AlwaysInheritsDataMaintainer() ? kLevelNever : kLevelRun;
        };
        d.put = [](TVmObject& o, int32_t, const std::string& t, std::string&) {
            o.SetDataMaintainerString(t);
            return true;
        };
        d.enabled = [](const TVmObject& o, TOutputType, int32_t, std::string& e) {
            return maintainerChainExplanation(o, e);
        };
        d.allowBlanks = [](const ClassInfo&) { return true; };
        maintainerToggles(d, 4449);
    }
    {  // 4453 DataMaintainerAssign
        FieldDecl& d = c.declareField(4453);
        rootCaptions(d, 4453, [](const ClassInfo& s) {
            return s.DataMaintainerSupport() == TDataMaintainerSupport::dmsupYes;
        });
        d.text = [](const TVmObject& o, const FieldTextArgs&) {
            return maintainerText(o, 4453, false);
        };
        d.enterLevel = [](const TVmObject& o, int32_t) {
            return support(o) == TDataMaintainerSupport::dmsupYes ? kLevelRun : kLevelNever;
        };
        d.put = [](TVmObject& o, int32_t, const std::string& t, std::string&) {
            o.SetDataMaintainerString(t);
            return true;
        };
        d.allowBlanks = [](const ClassInfo&) { return true; };
        maintainerToggles(d, 4453);
    }
    {  // 4588 DataMaintainerInherit
        FieldDecl& d = c.declareField(4588);
        rootCaptions(d, 4588, [](const ClassInfo& s) {
            return s.DataMaintainerSupport() != TDataMaintainerSupport::dmsupNo;
        });
        d.text = [](const TVmObject& o, const FieldTextArgs&) {
            const ClassInfo& cls = o.classInfo();
            if (cls.DataMaintainerSupport() == TDataMaintainerSupport::dmsupYes &&
                cls.GetDataMaintainerHelpExplanation().empty())
                return std::string("NO ");
            return BooleanToYesNo(o.GetDataMaintainerInherit());
        };
        d.enterLevel = [](const TVmObject& o, int32_t) {
            return inheritEnterable(o) ? kLevelRun : kLevelNever;
        };
        d.put = [](TVmObject& o, int32_t, const std::string& t, std::string&) {
            o.SetDataMaintainerInherit(bridge::textToBoolean(t));
            return true;
        };
        d.enabled = [](const TVmObject& o, TOutputType, int32_t, std::string& e) -> TFieldEnabled {
            const ClassInfo& cls = o.classInfo();
            if (cls.alwaysInheritsDataMaintainer()) {
                e = "Object always inherits Data Maintainer. Can not prevent inheritance with this "
                    "object.";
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
        };
        d.toggleAllow = [](const TVmObject& o, int32_t) { return inheritEnterable(o); };
        yesNoToggles(d);
        d.toggleToNext = [](TVmObject& o, int32_t) {
            o.SetDataMaintainerInherit(!o.GetDataMaintainerInherit());
        };
    }
    declareExpressionField(c, 436, false);
    declareExpressionField(c, 3354, true);
    declareDataCheckField(c, 4700);
    declareDataCheckField(c, 4701);
    {  // 1436 CalcField: the calculated fields declare its behaviour.
        FieldDecl& d = c.declareField(1436);
        d.enterLevel = [](const TVmObject&, int32_t) { return kLevelNever; };
        d.busLocDynamic = [](const ClassInfo&) { return true; };
        d.fromInternalModel = [](const ClassInfo&) { return true; };
    }
    {  // 4358 takes blank texts (the assignment of no supplemental data).
        FieldDecl& d = c.declareField(4358);
        d.allowBlanks = [](const ClassInfo&) { return true; };
    }
    c.seal();
}

}  // namespace kx
