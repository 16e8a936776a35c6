// The fields of every data object: custom values, memo, labels, the
// special contour value and the base-case flag.
#include "core/Captions.hpp"
#include "objects/BaseCase.hpp"
#include "objects/CoreBridge.hpp"
#include "objects/CustomFieldDescriptions.hpp"
#include "objects/DataModel.hpp"
#include "objects/DataObject.hpp"
#include "objects/FieldCaptions.hpp"
#include "objects/GlobalFields.hpp"
#include "objects/ObjectSwitches.hpp"
#include "objects/RegisterParts.hpp"
#include "objects/Registry.hpp"
#include "core/TextUtil.hpp"
#include "objects/VariableNames.hpp"

namespace kx {

namespace {

using TT = TSGFieldTypeType;

const ClassInfo& dataClass() {
    return TVmDataObject::Class();
}

const TVmDataObject& asData(const TVmObject& o) {
    return static_cast<const TVmDataObject&>(o);
}
TVmDataObject& asData(TVmObject& o) {
    return static_cast<TVmDataObject&>(o);
}

std::string outOfRangeMessage(int32_t loc) {
    return "Custom value " + std::to_string(loc) +
           " is beyond the 255 custom values an object holds";
}

// Captions of the custom-value kinds through the custom field descriptions.
void customCaptions(FieldDecl& d, uint16_t field) {
    d.avail = [field](const ClassInfo& self, int32_t loc, int32_t& maxLoc, TVmGenericDataModel*) {
        return CustomFieldDescriptions().GetFieldAvailOf(&self, field, loc, maxLoc, true);
    };
    d.header = [field](const ClassInfo& self, int32_t loc, TVmGenericDataModel*) {
        return CustomFieldDescriptions().GetColHeaderOf(&self, field, loc);
    };
    d.description = [field](const ClassInfo& self, int32_t loc) {
        return CustomFieldDescriptions().GetFieldDescriptionOf(&self, field, loc);
    };
    d.enterLevel = [](const TVmObject&, int32_t) { return kLevelRun; };
    d.allowBlanks = [](const ClassInfo&) { return true; };
    d.busLocDynamic = [](const ClassInfo&) { return true; };
    d.toggleAllow = [field](const TVmObject& o, int32_t loc) {
        return CustomFieldDescriptions().GetToggleAllow(&o.classInfo(), field, loc + 1);
    };
    d.toggleChoices = [field](const TVmObject& o, int32_t loc, std::vector<std::string>& c) {
        CustomFieldDescriptions().GetToggleChoices(&o.classInfo(), field, loc + 1, c);
    };
    d.toggleToNext = [field](TVmObject& o, int32_t loc) { o.ToggleChoicesDialogs(field, loc); };
    registerSpecialFieldLocations(
        field,
        SpecialFieldLocations{
            [](const ClassInfo* cls, uint16_t f, int32_t loc) {
                return CustomFieldDescriptions().GetDescriptionNameBasedOnBusLoc(cls, f, loc);
            },
            [](const ClassInfo* cls, uint16_t f, const std::string& name) {
                return CustomFieldDescriptions().GetWhichDescriptionBasedOnName(cls, f, name);
            },
            nullptr});
}

// Caption, header and description of a data-object field from the caption
// lookups of the data-object class, offered when `offered` answers true.
void dataCaptions(FieldDecl& d, uint16_t field, int32_t maxLoc,
                  std::function<bool(const ClassInfo&)> offered) {
    d.avail = [field, maxLoc, offered](const ClassInfo& self, int32_t loc, int32_t& m,
                                       TVmGenericDataModel*) {
        m = 0;
        if (offered && !offered(self)) return std::string();
        m = maxLoc;
        if (loc < 0 || loc > maxLoc) return std::string();
        return GetObjectFieldCaption(dataClass(), field, loc);
    };
    d.header = [field](const ClassInfo&, int32_t loc, TVmGenericDataModel*) {
        return GetObjectHeaderCaption(dataClass(), field, loc);
    };
    d.description = [field](const ClassInfo&, int32_t loc) {
        return GetObjectDescriptionCaption(dataClass(), field, loc);
    };
}

bool usesLabels(const ClassInfo& c) {
    return c.usesLabels();
}

bool putCustomNumber(TVmDataObject& o, uint16_t field, int32_t loc, const std::string& text,
                     std::string& message) {
    if (loc < 0 || loc >= kMaxCustomValues) {
        message = outOfRangeMessage(loc);
        return false;
    }
    CustomFieldDescriptions().EnsureSpaceForLoadingClassAndType(&o.classInfo(), field, loc + 1);
    std::string t = textutil::trim(text);
    if (t.empty() || t[0] == 'n' || t[0] == 'N') {
        if (field == kFieldCustomFloat)
            o.ClearCustomValue(loc);
        else
            o.ClearCustomInteger(loc);
        return true;
    }
    if (CustomFieldDescriptions().GetToggleAllow(&o.classInfo(), field, loc + 1)) {
        t = CustomFieldDescriptions().FindClosestChoice(&o.classInfo(), field, loc + 1, t);
        if (t.empty()) return true;
    }
    bool ok = false;
    if (field == kFieldCustomFloat) {
        double v = 0;
        ok = textutil::tryParseReal(t, v) && o.SetCustomValue(loc, v);
    } else {
        int32_t v = 0;
        ok = textutil::tryParseInt(t, v) && o.SetCustomInteger(loc, v);
    }
    if (!ok) {
        const char* key = field == kFieldCustomFloat
                              ? "VmS_Msg_InvalidcustomfloatingpointnumberEntryskipped"
                              : "VmS_Msg_InvalidcustomintegerEntryskipped";
        message = GetMSGCaption("BasicDataObj", std::string(key) + ":1") + " " + t + " " +
                  GetMSGCaption("BasicDataObj", std::string(key) + ":2");
    }
    return true;
}

}  // namespace

void registerDataObject(Registry& r) {
    ClassInfo& c = TVmDataObject::Class();
    if (c.sealed()) return;
    r.addClass(c);
    c.hooks().usesLabels = [](const ClassInfo&) { return true; };
    c.hooks().usesLabelsForOldFormat = [](const ClassInfo&) { return false; };

    declareGlobalField(351, "CustomFloat", "Cust Float", TT::SGFieldTypeSingle);
    declareGlobalField(1176, "CustomString", "Cust String", TT::SGFieldTypeString);
    declareGlobalField(2488, "CustomInteger", "Custom Integer", TT::SGFieldTypeInteger);
    declareGlobalField(865, "AllLabels", "Labels (All)", TT::SGFieldTypeString);
    declareGlobalField(867, "Label", "Label", TT::SGFieldTypeString);
    declareGlobalField(3808, "LabelAppend", "LabelAppend", TT::SGFieldTypeString);
    declareGlobalField(1115, "ObjectMemo", "Memo", TT::SGFieldTypeString);
    declareGlobalField(2135, "ContourValue", "Contour Value", TT::SGFieldTypeSingle);
    declareGlobalField(3074, "ContainedInDiffFlowsBC", "In Diff. Flows Base Case?",
                       TT::SGFieldTypeString);
    declareGlobalField(3353, "AlarmList", "List of alarms", TT::SGFieldTypeString);

    auto var = [&](const char* name, uint16_t field, int32_t loc,
                   TBCFieldStorage twin = TBCFieldStorage::bcfsNone) {
        c.declareVariableName(
            VarNameDecl{name, TSGFieldTypeRec{field, loc}, TT::sgFieldTypeUseDefault, "", twin});
    };
    var("ContainedInDiffFlowsBC", 3074, 0);
    var("LabelAppend", 3808, 0);
    var("LabelPrimary", 3808, 1);
    var("Memo", 1115, 0, TBCFieldStorage::bcfsCustom);
    var("Label", 867, 0, TBCFieldStorage::bcfsCustom);
    var("AllLabels", 865, 0, TBCFieldStorage::bcfsCustom);
    var("CustomInteger", 2488, 0, TBCFieldStorage::bcfsCustom);
    var("CustomString", 1176, 0, TBCFieldStorage::bcfsCustom);
    var("CustomFloat", 351, 0, TBCFieldStorage::bcfsCustom);

    {  // 351 custom floats
        FieldDecl& d = c.declareField(kFieldCustomFloat);
        customCaptions(d, kFieldCustomFloat);
        d.value = [](const TVmObject& o, int32_t loc, TOutputType ot, bool& valid) {
            return asData(o).GetCustomValue(loc, valid, ot);
        };
        d.text = [](const TVmObject& o, const FieldTextArgs& a) -> std::string {
            const TVmDataObject& dobj = asData(o);
            TOutputType ot = o.GetOutputType();
            const auto* twin = dynamic_cast<const TBCVmDataObject*>(o.getBCasePointer());
            bool defined = false;
            if (!twin || ot == TOutputType::otPresent || ot == TOutputType::otBase ||
                ot == TOutputType::otRealTime) {
                double v = dobj.GetCustomValue(a.loc, defined, ot);
                return defined ? bridge::formatReal(v, a.digits, a.decimals) : std::string();
            }
            bool bd = false, pd = false;
            double b = twin->GetCustomValue(a.loc, bd);
            double p = dobj.GetCustomValue(a.loc, pd, TOutputType::otPresent);
            return TBCVmObject::ChangedOrDiffNumbersString(twin->classInfo(), false, ot, b, bd, p,
                                                           pd, o, kFieldCustomFloat, a.loc,
                                                           a.digits, a.decimals);
        };
        d.put = [](TVmObject& o, int32_t loc, const std::string& t, std::string& m) {
            return putCustomNumber(asData(o), kFieldCustomFloat, loc, t, m);
        };
    }
    {  // 2488 custom integers
        FieldDecl& d = c.declareField(kFieldCustomInteger);
        customCaptions(d, kFieldCustomInteger);
        d.value = [](const TVmObject& o, int32_t loc, TOutputType ot, bool& valid) {
            return static_cast<double>(asData(o).GetCustomInteger(loc, valid, ot));
        };
        d.text = [](const TVmObject& o, const FieldTextArgs& a) -> std::string {
            const TVmDataObject& dobj = asData(o);
            TOutputType ot = o.GetOutputType();
            const auto* twin = dynamic_cast<const TBCVmDataObject*>(o.getBCasePointer());
            bool defined = false;
            if (!twin || ot == TOutputType::otPresent || ot == TOutputType::otBase ||
                ot == TOutputType::otRealTime) {
                int32_t v = dobj.GetCustomInteger(a.loc, defined, ot);
                return defined ? std::to_string(v) : std::string();
            }
            bool bd = false, pd = false;
            double b = twin->GetCustomInteger(a.loc, bd);
            double p = dobj.GetCustomInteger(a.loc, pd, TOutputType::otPresent);
            return TBCVmObject::ChangedOrDiffNumbersString(twin->classInfo(), false, ot, b, bd, p,
                                                           pd, o, kFieldCustomInteger, a.loc, 0, 0);
        };
        d.put = [](TVmObject& o, int32_t loc, const std::string& t, std::string& m) {
            return putCustomNumber(asData(o), kFieldCustomInteger, loc, t, m);
        };
    }
    {  // 1176 custom strings
        FieldDecl& d = c.declareField(kFieldCustomString);
        customCaptions(d, kFieldCustomString);
        d.text = [](const TVmObject& o, const FieldTextArgs& a) -> std::string {
            TOutputType ot = o.GetOutputType();
            const auto* twin = dynamic_cast<const TBCVmDataObject*>(o.getBCasePointer());
            std::string own = asData(o).GetCustomString(a.loc);
            if (ot == TOutputType::otPresent || ot == TOutputType::otRealTime) return own;
            std::string base = twin ? twin->GetCustomString(a.loc) : std::string();
            if (ot == TOutputType::otBase) return base;
            return TBCVmObject::ChangedOrDiffStringsString(false, ot, o, kFieldCustomString, a.loc,
                                                           base, twin != nullptr, own);
        };
        d.put = [](TVmObject& o, int32_t loc, const std::string& text, std::string& m) {
            if (loc < 0 || loc >= kMaxCustomValues) {
                m = outOfRangeMessage(loc);
                return false;
            }
            TVmDataObject& dobj = asData(o);
            CustomFieldDescriptions().EnsureSpaceForLoadingClassAndType(
                &o.classInfo(), kFieldCustomString, loc + 1);
            std::string t = textutil::trim(text);
            if (t.empty()) {
                dobj.SetCustomString(loc, "");
                return true;
            }
            if (CustomFieldDescriptions().GetToggleAllow(&o.classInfo(), kFieldCustomString,
                                                         loc + 1))
                t = CustomFieldDescriptions().FindClosestChoice(&o.classInfo(), kFieldCustomString,
                                                                loc + 1, t);
            if (!t.empty()) dobj.SetCustomString(loc, t);
            return true;
        };
    }
    {  // 865 all labels
        FieldDecl& d = c.declareField(865);
        dataCaptions(d, 865, 0, usesLabels);
        d.text = [](const TVmObject& o, const FieldTextArgs&) { return asData(o).getAllLabels(); };
        d.enterLevel = [](const TVmObject&, int32_t) { return kLevelRun; };
        d.allowBlanks = [](const ClassInfo&) { return true; };
        d.put = [](TVmObject& o, int32_t, const std::string& t, std::string&) {
            TVmGenericDataModel* dm = o.getDataModel();
            if (dm && dm->objectLabels())
                dm->objectLabels()->buildLabelsFromString(&o, textutil::trim(t), false);
            return true;
        };
    }
    {  // 867 primary label
        FieldDecl& d = c.declareField(867);
        dataCaptions(d, 867, 0, usesLabels);
        d.text = [](const TVmObject& o, const FieldTextArgs&) {
            std::string l;
            asData(o).GetPrimaryLabelOnly(l);
            return l;
        };
    }
    {  // 3808 append a label (location 1: as the primary label)
        FieldDecl& d = c.declareField(3808);
        dataCaptions(d, 3808, 1, usesLabels);
        d.text = [](const TVmObject& o, const FieldTextArgs& a) {
            std::string l;
            if (a.loc == 1) asData(o).GetPrimaryLabelOnly(l);
            return l;
        };
        d.enterLevel = [](const TVmObject&, int32_t) { return kLevelRun; };
        d.put = [](TVmObject& o, int32_t loc, const std::string& t, std::string&) {
            asData(o).AppendLabel(textutil::trim(t), loc == 1);
            return true;
        };
    }
    {  // 1115 memo
        FieldDecl& d = c.declareField(1115);
        dataCaptions(d, 1115, 0, nullptr);
        d.text = [](const TVmObject& o, const FieldTextArgs&) {
            return bridge::encodeLineBreaks(asData(o).TheMemo);
        };
        d.enterLevel = [](const TVmObject&, int32_t) { return kLevelRun; };
        d.allowBlanks = [](const ClassInfo&) { return true; };
        d.put = [](TVmObject& o, int32_t, const std::string& t, std::string&) {
            asData(o).TheMemo = bridge::decodeLineBreaks(textutil::trim(t));
            return false;
        };
    }
    {  // 2135 special contour value (not offered in field lists)
        FieldDecl& d = c.declareField(2135);
        d.avail = [](const ClassInfo&, int32_t, int32_t& m, TVmGenericDataModel*) {
            m = 0;
            return std::string();
        };
        d.header = [](const ClassInfo&, int32_t, TVmGenericDataModel*) { return std::string(); };
        d.description = [](const ClassInfo&, int32_t) { return std::string(); };
        d.value = [](const TVmObject& o, int32_t, TOutputType, bool& valid) {
            return asData(o).GetSpecialContourValue(valid);
        };
        d.text = [](const TVmObject& o, const FieldTextArgs& a) {
            bool defined = false;
            double v = asData(o).GetSpecialContourValue(defined);
            return defined ? bridge::formatReal(v, a.digits, a.decimals) : std::string();
        };
        d.enterLevel = [](const TVmObject&, int32_t) { return kLevelRun; };
        d.allowBlanks = [](const ClassInfo&) { return true; };
        d.put = [](TVmObject& o, int32_t, const std::string& text, std::string&) {
            std::string t = textutil::trim(text);
            TVmDataObject& dobj = asData(o);
            double v = 0;
            if (t.empty() || t[0] == 'n' || t[0] == 'N')
                dobj.ClearSpecialContourValue();
            else if (textutil::tryParseReal(t, v))
                dobj.SetSpecialContourValue(static_cast<float>(v));
            return true;
        };
    }
    {  // 3074 has a base-case counterpart
        FieldDecl& d = c.declareField(3074);
        dataCaptions(d, 3074, 0, nullptr);
        d.text = [](const TVmObject& o, const FieldTextArgs&) {
            return BooleanToYesNo(o.getBCasePointer() != nullptr);
        };
        d.enterLevel = [](const TVmObject&, int32_t) { return kLevelNever; };
    }
    {  // 3353 list of alarms: header only
        FieldDecl& d = c.declareField(3353);
        d.header = [](const ClassInfo&, int32_t loc, TVmGenericDataModel*) {
            return GetObjectHeaderCaption(dataClass(), 3353, loc);
        };
    }
    c.seal();
}

}  // namespace kx
