// Field protocol of supplemental classifications, supplemental data and
// their assignments, and the supplemental-data fields of every object.
#include <cmath>

#include "core/captions/Captions.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/CoreBridge.hpp"
#include "objects/base/DataModel.hpp"
#include "objects/base/FieldCaptions.hpp"
#include "objects/base/FieldTable.hpp"
#include "objects/base/ObjectSwitches.hpp"
#include "objects/base/RegisterObjectBase.hpp"
#include "objects/base/Registry.hpp"
#include "objects/base/SupplementalData.hpp"

namespace kx {

namespace {

using Classification = TVmSupplementalClassification;
using SuppData = TVmSupplementalData;
using Assignment = TVmSupplementalDataAssignment;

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
    // Every field reads alike at every location.
    FieldTable<Classification> t(c);
    t.globalRows(false);
    t.captionTableTexts(true);
    t.text(
         4355, 0, "Assign",
         [](const Classification& sc, int32_t) {
             return sc.AssignVmDataObjectTypes.GetListAsString();
         },
         [](Classification& sc, int32_t, const std::string& x, std::string&) {
             sc.AssignVmDataObjectTypes.SetListFromString(x, findHolderClass);
             return true;
         })
        .blanks()
        .everyLocation();
    t.text(
         4354, 0, "Contain",
         [](const Classification& sc, int32_t) {
             return sc.ContainVmDataObjectTypes.GetListAsString();
         },
         [](Classification& sc, int32_t, const std::string& x, std::string&) {
             sc.ContainVmDataObjectTypes.SetListFromString(x, findHolderClass);
             return true;
         })
        .blanks()
        .everyLocation();
    t.yesNo<&Classification::fAllowMultipleAssignments>(4352, 0, "Multiple")
        .textOnly()
        .everyLocation();
    t.yesNo<&Classification::fObjectsInheritFromStructures>(4353, 0, "Inherit")
        .textOnly()
        .everyLocation();
    t.text(
         3746, 0, "Description",
         [](const Classification& sc, int32_t) { return sc.fDescriptionOfClass; },
         [](Classification& sc, int32_t, const std::string& x, std::string&) {
             sc.fDescriptionOfClass = textutil::trim(x);
             return true;
         })
        .blanks()
        .everyLocation();
    // The object name of the classification, which must avoid the
    // characters its description lists.
    t.text(469, 0, "ObjectType",
           [](const Classification& sc, int32_t) { return sc.ClassificationObjectName(); })
        .level(kLevelNever)
        .everyLocation()
        .irregular()
        .description = [](const ClassInfo& self, int32_t loc) {
        return GetObjectDescriptionCaption(self, 469, loc) + "\\/:*?\"<>',|";
    };
    t.text(2255, 0, "Classification",
           [](const Classification& sc, int32_t) { return sc.ClassificationName(); })
        .put([](Classification&, int32_t, const std::string&, std::string&) { return true; })
        .level(kLevelExternal)
        .everyLocation();
    t.install();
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
    // Every field reads alike at every location.
    FieldTable<SuppData> t(c);
    t.globalRows(false);
    t.captionTableTexts(true);
    auto fixedByList = [](SuppData&, int32_t, const std::string&, std::string&) { return true; };
    t.text(2255, 0, "Classification",
           [](const SuppData& d, int32_t) { return d.ClassificationName(); })
        .put(fixedByList)
        .level(kLevelExternal)
        .everyLocation();
    t.text(2256, 0, "Name", [](const SuppData& d, int32_t) { return d.name(); })
        .put(fixedByList)
        .level(kLevelExternal)
        .everyLocation();
    // Latitude and longitude as numbers and as degrees:minutes:seconds; an
    // entry that does not read leaves the value.
    t.real(1526, 0, "Latitude",
           [](const SuppData& d, int32_t) -> std::optional<double> {
               if (!d.LatitudeIsValid()) return std::nullopt;
               return d.flatitude;
           })
        .put([](SuppData& d, int32_t, const std::string& x, std::string&) {
            double v = 0;
            if (textutil::tryParseReal(x, v)) d.flatitude = v;
            return true;
        })
        .everyLocation()
        .irregular()
        .value = [](const TVmObject& o, int32_t, TOutputType, bool& valid) {
        // An invalid position still reads its stored number.
        const auto& d = static_cast<const SuppData&>(o);
        valid = d.LatitudeIsValid();
        return d.flatitude;
    };
    t.text(
         1528, 0, "LatitudeString",
         [](const SuppData& d, int32_t) {
             return d.LatitudeIsValid() ? degreesToDms(d.flatitude, true) : std::string();
         },
         [](SuppData& d, int32_t, const std::string& x, std::string&) {
             double v = 0;
             if (dmsToDegrees(x, true, v)) d.flatitude = v;
             return true;
         })
        .everyLocation();
    t.real(1527, 0, "Longitude",
           [](const SuppData& d, int32_t) -> std::optional<double> {
               if (!d.LongitudeIsValid()) return std::nullopt;
               return d.flongitude;
           })
        .put([](SuppData& d, int32_t, const std::string& x, std::string&) {
            double v = 0;
            if (textutil::tryParseReal(x, v)) d.flongitude = v;
            return true;
        })
        .everyLocation()
        .irregular()
        .value = [](const TVmObject& o, int32_t, TOutputType, bool& valid) {
        // An invalid position still reads its stored number.
        const auto& d = static_cast<const SuppData&>(o);
        valid = d.LongitudeIsValid();
        return d.flongitude;
    };
    t.text(
         1529, 0, "LongitudeString",
         [](const SuppData& d, int32_t) {
             return d.LongitudeIsValid() ? degreesToDms(d.flongitude, false) : std::string();
         },
         [](SuppData& d, int32_t, const std::string& x, std::string&) {
             double v = 0;
             if (dmsToDegrees(x, false, v)) d.flongitude = v;
             return true;
         })
        .everyLocation();
    t.text(
         1532, 0, "Datum", [](const SuppData& d, int32_t) { return d.fdatum; },
         [](SuppData& d, int32_t, const std::string& x, std::string&) {
             d.fdatum = x;
             return true;
         })
        .blanks()
        .everyLocation();
    t.install();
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
    // Read-only; every field reads alike at every location.
    FieldTable<Assignment> t(c);
    t.globalRows(false);
    t.captionTableTexts(true);
    t.text(2255, 0, "Classification", [](const Assignment& a, int32_t) {
         return a.SuppData->ClassificationName();
     }).everyLocation();
    t.text(2256, 0, "Name", [](const Assignment& a, int32_t) {
         return a.SuppData->name();
     }).everyLocation();
    t.text(4061, 0, "Object", [](const Assignment& a, int32_t) {
         const TVmObject* x = a.DataObject;
         return x ? x->WhoAmIByKeyFieldStatus(objectSwitches().KeyIdentifierChoice) : std::string();
     }).everyLocation();
    t.install();
    c.seal();
}

// Fields 2256, 4357 and 4358 of every object: location = classification
// index, so the fields follow the list of classifications rather than rows.
// 4358 takes blank texts (the assignment of no supplemental data).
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
        if (f == 4358) d.allowBlanks = [](const ClassInfo&) { return true; };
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
