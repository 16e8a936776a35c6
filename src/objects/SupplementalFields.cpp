// Field protocol of supplemental classifications, supplemental data and
// their assignments, and the supplemental-data fields of every object.
#include <cmath>

#include "core/Captions.hpp"
#include "objects/CoreBridge.hpp"
#include "objects/DataModel.hpp"
#include "objects/FieldCaptions.hpp"
#include "objects/GlobalFields.hpp"
#include "objects/ObjectSwitches.hpp"
#include "objects/RegisterParts.hpp"
#include "objects/Registry.hpp"
#include "objects/SupplementalData.hpp"
#include "core/TextUtil.hpp"

namespace kx {

namespace {

using TT = TSGFieldTypeType;

TVmSupplementalClassification& asSC(TVmObject& o) {
    return static_cast<TVmSupplementalClassification&>(o);
}
const TVmSupplementalClassification& asSC(const TVmObject& o) {
    return static_cast<const TVmSupplementalClassification&>(o);
}
TVmSupplementalData& asSD(TVmObject& o) {
    return static_cast<TVmSupplementalData&>(o);
}
const TVmSupplementalData& asSD(const TVmObject& o) {
    return static_cast<const TVmSupplementalData&>(o);
}
const TVmSupplementalDataAssignment& asSA(const TVmObject& o) {
    return static_cast<const TVmSupplementalDataAssignment&>(o);
}

FieldDecl& captioned(ClassInfo& c, uint16_t field, int32_t maxLoc = 0) {
    FieldDecl& d = c.declareField(field);
    d.avail = [field, maxLoc](const ClassInfo& self, int32_t loc, int32_t& m,
                              TVmGenericDataModel*) {
        m = maxLoc;
        return loc >= 0 && loc <= maxLoc ? GetObjectFieldCaption(self, field, loc) : std::string();
    };
    d.header = [field](const ClassInfo& self, int32_t loc, TVmGenericDataModel*) {
        return GetObjectHeaderCaption(self, field, loc);
    };
    d.description = [field](const ClassInfo& self, int32_t loc) {
        return GetObjectDescriptionCaption(self, field, loc);
    };
    return d;
}

auto level(int32_t l) {
    return [l](const TVmObject&, int32_t) { return l; };
}

// Degrees:minutes:seconds with a hemisphere letter; false when the text is
// not in that form or out of range.
bool dmsToDegrees(const std::string& text, bool latitude, double& value) {
    std::vector<std::string> parts = textutil::splitQuoted(textutil::trim(text), ':', '\0');
    if (parts.size() != 3) return false;
    std::string last = textutil::trim(parts[2]);
    if (last.empty()) return false;
    char hemi = static_cast<char>(std::toupper(static_cast<unsigned char>(last.back())));
    bool negative = false;
    if (latitude && (hemi == 'N' || hemi == 'S'))
        negative = hemi == 'S';
    else if (!latitude && (hemi == 'E' || hemi == 'W'))
        negative = hemi == 'W';
    else
        return false;
    double deg = 0, min = 0, sec = 0;
    if (!textutil::tryParseReal(parts[0], deg) || !textutil::tryParseReal(parts[1], min) ||
        !textutil::tryParseReal(last.substr(0, last.size() - 1), sec))
        return false;
    if (std::fabs(deg) > (latitude ? 90.0 : 180.0) || min > 60 || sec > 60) return false;
    value = deg + min / 60.0 + sec / 3600.0;
    if (negative) value = -value;
    return true;
}

std::string degreesToDms(double v, bool latitude) {
    char hemi = latitude ? (v < 0 ? 'S' : 'N') : (v < 0 ? 'W' : 'E');
    double a = std::fabs(v);
    int deg = static_cast<int>(a);
    double rest = (a - deg) * 60.0;
    int min = static_cast<int>(rest);
    double sec = (rest - min) * 60.0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%s%.2f %c", deg, min, sec < 10 ? "0" : "", sec, hemi);
    return buf;
}

const ClassInfo* findHolderClass(const std::string& name) {
    return caseModelClass().findVmObjectClass(textutil::trim(name), false);
}

void registerClassification(Registry& r) {
    ClassInfo& c = TVmSupplementalClassification::Class();
    r.addClass(c);
    ClassHooks& h = c.hooks();
    h.objectName = [](const ClassInfo&) { return std::string("SupplementalClassification"); };
    h.objectNamePretty = [](const ClassInfo& self) {
        std::string p = GetCaseObjectNamePretty(self.objectName());
        return p.empty() ? std::string("Supplemental Classification") : p;
    };
    h.objectPathPretty = [](const ClassInfo&, TVmGenericDataModel*) {
        return std::string("Case Information");
    };
    h.allowContainmentInSupplementalData = [](const ClassInfo&) { return false; };
    h.getKeyFields = [](const ClassInfo&) {
        KeyFieldSet k;
        k.add(2255, 0);
        return k;
    };
    auto var = [&](const char* name, uint16_t field) {
        c.declareVariableName(
            VarNameDecl{name, TSGFieldTypeRec{field, 0}, TT::sgFieldTypeUseDefault, ""});
    };
    var("Assign", 4355);
    var("Contain", 4354);
    var("Multiple", 4352);
    var("Inherit", 4353);
    var("Description", 3746);
    var("ObjectType", 469);
    var("Classification", 2255);
    // Only the seven fields are offered.
    h.sgGetFieldAvail = [](const ClassInfo& self, uint16_t field, int32_t loc, int32_t& m,
                           TVmGenericDataModel*) {
        m = 0;
        switch (field) {
            case 4355:
            case 4354:
            case 4352:
            case 4353:
            case 3746:
            case 469:
            case 2255:
                return loc == 0 ? GetObjectFieldCaption(self, field, 0) : std::string();
            default:
                return std::string();
        }
    };
    for (uint16_t f : {uint16_t(4355), uint16_t(4354)}) {
        FieldDecl& d = captioned(c, f);
        bool assign = f == 4355;
        d.text = [assign](const TVmObject& o, const FieldTextArgs&) {
            const auto& sc = asSC(o);
            return (assign ? sc.AssignVmDataObjectTypes : sc.ContainVmDataObjectTypes)
                .GetListAsString();
        };
        d.enterLevel = level(kLevelRun);
        d.allowBlanks = [](const ClassInfo&) { return true; };
        d.put = [assign](TVmObject& o, int32_t, const std::string& t, std::string&) {
            auto& sc = asSC(o);
            (assign ? sc.AssignVmDataObjectTypes : sc.ContainVmDataObjectTypes)
                .SetListFromString(t, findHolderClass);
            return true;
        };
    }
    for (uint16_t f : {uint16_t(4352), uint16_t(4353)}) {
        FieldDecl& d = captioned(c, f);
        bool TVmSupplementalClassification::*flag =
            f == 4352 ? &TVmSupplementalClassification::fAllowMultipleAssignments
                      : &TVmSupplementalClassification::fObjectsInheritFromStructures;
        d.text = [flag](const TVmObject& o, const FieldTextArgs&) {
            return BooleanToYesNo(asSC(o).*flag);
        };
        d.enterLevel = level(kLevelRun);
        d.put = [flag](TVmObject& o, int32_t, const std::string& t, std::string&) {
            asSC(o).*flag = bridge::textToBoolean(t);
            return true;
        };
        d.toggleAllow = [](const TVmObject&, int32_t) { return true; };
        d.toggleChoices = [](const TVmObject&, int32_t, std::vector<std::string>& ch) {
            TVmObject::ToggleChoicesYESNO(ch);
        };
        d.toggleToNext = [flag](TVmObject& o, int32_t) { asSC(o).*flag = !(asSC(o).*flag); };
    }
    {
        FieldDecl& d = captioned(c, 3746);
        d.text = [](const TVmObject& o, const FieldTextArgs&) {
            return asSC(o).fDescriptionOfClass;
        };
        d.enterLevel = level(kLevelRun);
        d.allowBlanks = [](const ClassInfo&) { return true; };
        d.put = [](TVmObject& o, int32_t, const std::string& t, std::string&) {
            asSC(o).fDescriptionOfClass = textutil::trim(t);
            return true;
        };
    }
    {
        FieldDecl& d = captioned(c, 469);
        d.description = [](const ClassInfo& self, int32_t loc) {
            return GetObjectDescriptionCaption(self, 469, loc) + "\\/:*?\"<>',|";
        };
        d.text = [](const TVmObject& o, const FieldTextArgs&) {
            return asSC(o).ClassificationObjectName();
        };
        d.enterLevel = level(kLevelNever);
    }
    {
        FieldDecl& d = captioned(c, 2255);
        d.text = [](const TVmObject& o, const FieldTextArgs&) {
            return asSC(o).ClassificationName();
        };
        d.enterLevel = level(kLevelExternal);
        d.put = [](TVmObject&, int32_t, const std::string&, std::string&) { return true; };
    }
    c.seal();
}

void registerData(Registry& r) {
    ClassInfo& c = TVmSupplementalData::Class();
    r.addClass(c);
    ClassHooks& h = c.hooks();
    h.objectName = [](const ClassInfo&) { return std::string("SupplementalData"); };
    h.objectNamePretty = [](const ClassInfo& self) {
        std::string p = GetCaseObjectNamePretty(self.objectName());
        return p.empty() ? std::string("Supplemental Data") : p;
    };
    h.objectPathPretty = [](const ClassInfo&, TVmGenericDataModel*) {
        return std::string("Case Information");
    };
    h.allowContainmentInSupplementalData = [](const ClassInfo&) { return false; };
    h.dataMaintainerSupport = [](const ClassInfo&) { return TDataMaintainerSupport::dmsupYes; };
    h.getKeyFields = [](const ClassInfo&) {
        KeyFieldSet k;
        k.add(2255, 0);
        k.add(2256, 0);
        return k;
    };
    h.getListOfCommonlyUsedFieldTypes = [](const ClassInfo&, TSGFieldList& list) {
        list.Clear();
        list.addfield(2255, 0);
        list.addfield(2256, 0);
    };
    h.secondaryFilterClasses = [](const ClassInfo&, std::vector<const ClassInfo*>& which) {
        std::vector<const ClassInfo*> all;
        caseModelClass().GetListOfSupportedObjectClasses(all);
        for (const ClassInfo* k : all)
            if (k->AllowContainmentInSupplementalData()) which.push_back(k);
    };
    auto var = [&](const char* name, uint16_t field) {
        c.declareVariableName(
            VarNameDecl{name, TSGFieldTypeRec{field, 0}, TT::sgFieldTypeUseDefault, ""});
    };
    var("Classification", 2255);
    var("Name", 2256);
    var("Latitude", 1526);
    var("LatitudeString", 1528);
    var("Longitude", 1527);
    var("LongitudeString", 1529);
    var("Datum", 1532);
    {
        FieldDecl& d = captioned(c, 2255);
        d.text = [](const TVmObject& o, const FieldTextArgs&) {
            return asSD(o).ClassificationName();
        };
        d.enterLevel = level(kLevelExternal);
        d.put = [](TVmObject&, int32_t, const std::string&, std::string&) { return true; };
    }
    {
        FieldDecl& d = captioned(c, 2256);
        d.text = [](const TVmObject& o, const FieldTextArgs&) { return asSD(o).name(); };
        d.enterLevel = level(kLevelExternal);
        d.put = [](TVmObject&, int32_t, const std::string&, std::string&) { return true; };
        d.header = [](const ClassInfo& self, int32_t loc, TVmGenericDataModel*) {
            return GetObjectHeaderCaption(self, 2256, loc);
        };
        d.description = [](const ClassInfo& self, int32_t loc) {
            return GetObjectDescriptionCaption(self, 2256, loc);
        };
    }
    for (bool latitude : {true, false}) {
        double TVmSupplementalData::*member =
            latitude ? &TVmSupplementalData::flatitude : &TVmSupplementalData::flongitude;
        auto valid = [latitude](const TVmSupplementalData& d) {
            return latitude ? d.LatitudeIsValid() : d.LongitudeIsValid();
        };
        FieldDecl& num = captioned(c, latitude ? 1526 : 1527);
        num.value = [member, valid](const TVmObject& o, int32_t, TOutputType, bool& ok) {
            ok = valid(asSD(o));
            return asSD(o).*member;
        };
        num.text = [member, valid](const TVmObject& o, const FieldTextArgs& a) {
            return valid(asSD(o)) ? bridge::formatReal(asSD(o).*member, a.digits, a.decimals)
                                  : std::string();
        };
        num.enterLevel = level(kLevelRun);
        num.put = [member](TVmObject& o, int32_t, const std::string& t, std::string&) {
            double v = 0;
            if (textutil::tryParseReal(t, v)) asSD(o).*member = v;
            return true;
        };
        FieldDecl& dms = captioned(c, latitude ? 1528 : 1529);
        dms.text = [member, valid, latitude](const TVmObject& o, const FieldTextArgs&) {
            return valid(asSD(o)) ? degreesToDms(asSD(o).*member, latitude) : std::string();
        };
        dms.enterLevel = level(kLevelRun);
        dms.put = [member, latitude](TVmObject& o, int32_t, const std::string& t, std::string&) {
            double v = 0;
            if (dmsToDegrees(t, latitude, v)) asSD(o).*member = v;
            return true;
        };
    }
    {
        FieldDecl& d = captioned(c, 1532);
        d.text = [](const TVmObject& o, const FieldTextArgs&) { return asSD(o).fdatum; };
        d.enterLevel = level(kLevelRun);
        d.allowBlanks = [](const ClassInfo&) { return true; };
        d.put = [](TVmObject& o, int32_t, const std::string& t, std::string&) {
            asSD(o).fdatum = t;
            return true;
        };
    }
    c.seal();
}

void registerAssignment(Registry& r) {
    ClassInfo& c = TVmSupplementalDataAssignment::Class();
    r.addClass(c);
    ClassHooks& h = c.hooks();
    h.objectName = [](const ClassInfo&) { return std::string("SupplementalDataContainedObject"); };
    h.objectNamePretty = [](const ClassInfo& self) {
        std::string p = GetCaseObjectNamePretty(self.objectName());
        return p.empty() ? std::string("Supplemental Data Contained Object") : p;
    };
    h.objectPathPretty = [](const ClassInfo&, TVmGenericDataModel*) {
        return std::string("Case Information");
    };
    h.allowContainmentInSupplementalData = [](const ClassInfo&) { return false; };
    h.dataMaintainerSupport = [](const ClassInfo&) {
        return TDataMaintainerSupport::dmsupYesClassAlwaysInherit;
    };
    h.dataMaintainerHelpExplanation = [](const ClassInfo&) { return std::string("MyObject>"); };
    h.getKeyFields = [](const ClassInfo&) {
        KeyFieldSet k;
        k.add(2255, 0);
        k.add(2256, 0);
        k.add(4061, 0);
        return k;
    };
    auto var = [&](const char* name, uint16_t field) {
        c.declareVariableName(
            VarNameDecl{name, TSGFieldTypeRec{field, 0}, TT::sgFieldTypeUseDefault, ""});
    };
    var("Classification", 2255);
    var("Name", 2256);
    var("Object", 4061);
    captioned(c, 2255).text = [](const TVmObject& o, const FieldTextArgs&) {
        return asSA(o).SuppData->ClassificationName();
    };
    captioned(c, 2256).text = [](const TVmObject& o, const FieldTextArgs&) {
        return asSA(o).SuppData->name();
    };
    captioned(c, 4061).text = [](const TVmObject& o, const FieldTextArgs&) {
        const TVmObject* x = asSA(o).DataObject;
        return x ? x->WhoAmIByKeyFieldStatus(objectSwitches().KeyIdentifierChoice) : std::string();
    };
    c.seal();
}

// Fields 2256, 4357 and 4358 of every object: location = classification index.
void registerRootSupplementalFields() {
    ClassInfo& root = TVmObject::Class();
    for (uint16_t f : {uint16_t(2256), uint16_t(4357), uint16_t(4358)}) {
        FieldDecl& d = root.declareField(f);
        const char* suffix = f == 4357 ? " Append" : (f == 4358 ? " Assign" : "");
        auto applies = [f](const ClassInfo& cls, const TVmSupplementalClassification* sc) {
            return sc &&
                   (f == 2256 ? sc->CanContainVmObjectType(&cls) : sc->CanAssignVmObjectType(&cls));
        };
        d.avail = [applies, suffix](const ClassInfo& self, int32_t loc, int32_t& m,
                                    TVmGenericDataModel*) {
            m = SupplementalClassifications().count() - 1;
            TVmSupplementalClassification* sc = SupplementalClassifications().item(loc);
            if (!applies(self, sc)) return std::string();
            return "Supplemental Data\\" + sc->ClassificationName() + suffix;
        };
        d.header = [applies, suffix](const ClassInfo& self, int32_t loc, TVmGenericDataModel*) {
            TVmSupplementalClassification* sc = SupplementalClassifications().item(loc);
            std::string h =
                applies(self, sc) ? sc->ClassificationName() : "Supp Data #" + std::to_string(loc);
            return h + suffix;
        };
        d.description = [applies, f](const ClassInfo& self, int32_t loc) -> std::string {
            TVmSupplementalClassification* sc = SupplementalClassifications().item(loc);
            if (!applies(self, sc)) return {};
            if (f == 4357) return "For Appending: " + sc->fDescriptionOfClass;
            if (f == 4358) return "For Assigning: " + sc->fDescriptionOfClass;
            return sc->fDescriptionOfClass;
        };
        d.text = [f](const TVmObject& o, const FieldTextArgs& a) -> std::string {
            TVmSupplementalClassification* sc = SupplementalClassifications().item(a.loc);
            if (!sc) return {};
            if (f == 2256) {
                const TVmSupplementalData* single = nullptr;
                return TSupplementalClassManager::GetSuppObjs(sc, o, single);
            }
            TSupplementalClassManager* m = o.supplementalClassManager();
            return m ? m->GetSuppObjsAssigned(sc) : std::string();
        };
        d.enterLevel = [f](const TVmObject&, int32_t) {
            return f == 2256 ? kLevelNever : kLevelRun;
        };
        if (f != 2256)
            d.put = [f](TVmObject& o, int32_t loc, const std::string& t, std::string&) {
                if (TVmSupplementalClassification* sc = SupplementalClassifications().item(loc))
                    TSupplementalClassManager::SetorAppendSuppObjsAssigned(f == 4357, sc, t, o);
                return true;
            };
    }
}

}  // namespace

void registerSupplementalData(Registry& r) {
    if (TVmSupplementalData::Class().sealed()) return;
    registerClassification(r);
    registerData(r);
    registerAssignment(r);
    registerRootSupplementalFields();
    modelDestructionListeners().push_back([](TVmGenericDataModel& model) {
        TVmSupplementalClassificationList& cl = SupplementalClassifications();
        for (int i = 0; i < cl.count(); ++i)
            if (cl.item(i)->theDataModel == &model) cl.item(i)->theDataModel = nullptr;
        TVmSupplementalDataList& dl = SupplementalDataItems();
        for (int i = 0; i < dl.count(); ++i)
            if (dl.item(i)->TheDataModel == &model) dl.item(i)->TheDataModel = nullptr;
    });
}

}  // namespace kx
