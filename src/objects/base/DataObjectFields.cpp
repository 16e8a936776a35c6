// The fields of every data object: custom values, memo, labels, the
// special contour value and the base-case flag.
#include "core/captions/Captions.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/BaseCase.hpp"
#include "objects/base/CoreBridge.hpp"
#include "objects/base/CustomFieldDescriptions.hpp"
#include "objects/base/DataModel.hpp"
#include "objects/base/DataObject.hpp"
#include "objects/base/FieldCaptions.hpp"
#include "objects/base/FieldTable.hpp"
#include "objects/base/GlobalFields.hpp"
#include "objects/base/ObjectSwitches.hpp"
#include "objects/base/RegisterObjectBase.hpp"
#include "objects/base/Registry.hpp"
#include "objects/base/VariableNames.hpp"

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

// The custom values of a kind, one location per value: captions and
// choices through the custom field descriptions.
void customValueAspects(FieldDecl& d, uint16_t field) {
    d.avail = [field](const ClassInfo& self, int32_t loc, int32_t& maxLoc, TVmGenericDataModel*) {
        return CustomFieldDescriptions().GetFieldAvailOf(&self, field, loc, maxLoc, true);
    };
    d.header = [field](const ClassInfo& self, int32_t loc, TVmGenericDataModel*) {
        return CustomFieldDescriptions().GetColHeaderOf(&self, field, loc);
    };
    d.description = [field](const ClassInfo& self, int32_t loc) {
        return CustomFieldDescriptions().GetFieldDescriptionOf(&self, field, loc);
    };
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

    // The rows name the fields in this order. The labels, memo and
    // base-case flag take their captions from the data-object class; each
    // reads alike at every location.
    FieldTable<TVmDataObject> t(c);
    t.globalRows(false);
    t.captionTableTexts(true);
    const ClassInfo& captions = dataClass();
    t.text(3074, 0, "ContainedInDiffFlowsBC",
           [](const TVmDataObject& o, int32_t) {
               return BooleanToYesNo(o.getBCasePointer() != nullptr);
           })
        .captionsOf(captions)
        .everyLocation();
    // Appends a label (location 1: as the primary label, which it reads).
    t.text(
         3808, 0, "LabelAppend", [](const TVmDataObject&, int32_t) { return std::string(); },
         [](TVmDataObject& o, int32_t, const std::string& x, std::string&) {
             o.AppendLabel(textutil::trim(x), false);
             return true;
         })
        .captionsOf(captions)
        .offeredIf(&usesLabels)
        .everyLocation();
    t.text(
         3808, 1, "LabelPrimary",
         [](const TVmDataObject& o, int32_t) {
             std::string l;
             o.GetPrimaryLabelOnly(l);
             return l;
         },
         [](TVmDataObject& o, int32_t, const std::string& x, std::string&) {
             o.AppendLabel(textutil::trim(x), true);
             return true;
         })
        .captionsOf(captions);
    // The memo is stored, yet the write answers false.
    t.text(
         1115, 0, "Memo",
         [](const TVmDataObject& o, int32_t) { return bridge::encodeLineBreaks(o.TheMemo); },
         [](TVmDataObject& o, int32_t, const std::string& x, std::string&) {
             o.TheMemo = bridge::decodeLineBreaks(textutil::trim(x));
             return false;
         })
        .storage(TBCFieldStorage::bcfsCustom)
        .blanks()
        .captionsOf(captions)
        .everyLocation();
    t.text(867, 0, "Label",
           [](const TVmDataObject& o, int32_t) {
               std::string l;
               o.GetPrimaryLabelOnly(l);
               return l;
           })
        .storage(TBCFieldStorage::bcfsCustom)
        .captionsOf(captions)
        .offeredIf(&usesLabels)
        .everyLocation();
    t.text(
         865, 0, "AllLabels", [](const TVmDataObject& o, int32_t) { return o.getAllLabels(); },
         [](TVmDataObject& o, int32_t, const std::string& x, std::string&) {
             TVmGenericDataModel* dm = o.getDataModel();
             if (dm && dm->objectLabels())
                 dm->objectLabels()->buildLabelsFromString(&o, textutil::trim(x), false);
             return true;
         })
        .storage(TBCFieldStorage::bcfsCustom)
        .blanks()
        .captionsOf(captions)
        .offeredIf(&usesLabels)
        .everyLocation();
    // Custom values, one location per value of the object.
    FieldDecl& integers = t.custom(kFieldCustomInteger, 0, "CustomInteger", FieldRowKind::Integer)
                              .storage(TBCFieldStorage::bcfsCustom)
                              .level(kLevelRun)
                              .blanks()
                              .everyLocation()
                              .irregular();
    customValueAspects(integers, kFieldCustomInteger);
    integers.value = [](const TVmObject& o, int32_t loc, TOutputType ot, bool& valid) {
        return static_cast<double>(asData(o).GetCustomInteger(loc, valid, ot));
    };
    integers.text = [](const TVmObject& o, const FieldTextArgs& a) -> std::string {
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
        return TBCVmObject::ChangedOrDiffNumbersString(twin->classInfo(), false, ot, b, bd, p, pd,
                                                       o, kFieldCustomInteger, a.loc, 0, 0);
    };
    integers.put = [](TVmObject& o, int32_t loc, const std::string& x, std::string& m) {
        return putCustomNumber(asData(o), kFieldCustomInteger, loc, x, m);
    };
    FieldDecl& strings = t.custom(kFieldCustomString, 0, "CustomString", FieldRowKind::Text)
                             .storage(TBCFieldStorage::bcfsCustom)
                             .level(kLevelRun)
                             .blanks()
                             .everyLocation()
                             .irregular();
    customValueAspects(strings, kFieldCustomString);
    strings.text = [](const TVmObject& o, const FieldTextArgs& a) -> std::string {
        TOutputType ot = o.GetOutputType();
        const auto* twin = dynamic_cast<const TBCVmDataObject*>(o.getBCasePointer());
        std::string own = asData(o).GetCustomString(a.loc);
        if (ot == TOutputType::otPresent || ot == TOutputType::otRealTime) return own;
        std::string base = twin ? twin->GetCustomString(a.loc) : std::string();
        if (ot == TOutputType::otBase) return base;
        return TBCVmObject::ChangedOrDiffStringsString(false, ot, o, kFieldCustomString, a.loc,
                                                       base, twin != nullptr, own);
    };
    strings.put = [](TVmObject& o, int32_t loc, const std::string& text, std::string& m) {
        if (loc < 0 || loc >= kMaxCustomValues) {
            m = outOfRangeMessage(loc);
            return false;
        }
        TVmDataObject& dobj = asData(o);
        CustomFieldDescriptions().EnsureSpaceForLoadingClassAndType(&o.classInfo(),
                                                                    kFieldCustomString, loc + 1);
        std::string x = textutil::trim(text);
        if (x.empty()) {
            dobj.SetCustomString(loc, "");
            return true;
        }
        if (CustomFieldDescriptions().GetToggleAllow(&o.classInfo(), kFieldCustomString, loc + 1))
            x = CustomFieldDescriptions().FindClosestChoice(&o.classInfo(), kFieldCustomString,
                                                            loc + 1, x);
        if (!x.empty()) dobj.SetCustomString(loc, x);
        return true;
    };
    FieldDecl& floats = t.custom(kFieldCustomFloat, 0, "CustomFloat", FieldRowKind::Real)
                            .storage(TBCFieldStorage::bcfsCustom)
                            .level(kLevelRun)
                            .blanks()
                            .everyLocation()
                            .irregular();
    customValueAspects(floats, kFieldCustomFloat);
    floats.value = [](const TVmObject& o, int32_t loc, TOutputType ot, bool& valid) {
        return asData(o).GetCustomValue(loc, valid, ot);
    };
    floats.text = [](const TVmObject& o, const FieldTextArgs& a) -> std::string {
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
        return TBCVmObject::ChangedOrDiffNumbersString(twin->classInfo(), false, ot, b, bd, p, pd,
                                                       o, kFieldCustomFloat, a.loc, a.digits,
                                                       a.decimals);
    };
    floats.put = [](TVmObject& o, int32_t loc, const std::string& x, std::string& m) {
        return putCustomNumber(asData(o), kFieldCustomFloat, loc, x, m);
    };
    // The special contour value, not offered in field lists.
    FieldDecl& contour =
        t.real(2135, 0, nullptr,
               [](const TVmDataObject& o, int32_t) -> std::optional<double> {
                   bool defined = false;
                   double v = o.GetSpecialContourValue(defined);
                   return defined ? std::optional<double>(v) : std::nullopt;
               })
            .put([](TVmDataObject& o, int32_t, const std::string& text, std::string&) {
                std::string x = textutil::trim(text);
                double v = 0;
                if (x.empty() || x[0] == 'n' || x[0] == 'N')
                    o.ClearSpecialContourValue();
                else if (textutil::tryParseReal(x, v))
                    o.SetSpecialContourValue(static_cast<float>(v));
                return true;
            })
            .blanks()
            .hidden()
            .everyLocation()
            .irregular();
    contour.header = [](const ClassInfo&, int32_t, TVmGenericDataModel*) { return std::string(); };
    contour.description = [](const ClassInfo&, int32_t) { return std::string(); };
    // The list of alarms: only its header is the data object's.
    t.custom(3353, 0, nullptr, FieldRowKind::Text)
        .everyLocation()
        .inheritRest()
        .irregular()
        .header = [](const ClassInfo&, int32_t loc, TVmGenericDataModel*) {
        return GetObjectHeaderCaption(dataClass(), 3353, loc);
    };
    t.install();
    c.seal();
}

}  // namespace kx
