// The field protocol of bus-group calculated fields and the root field
// CalcField (1436) through which every object shows them.
#include <algorithm>

#include "core/NumberFormat.hpp"
#include "core/TextConvert.hpp"
#include "objects/BGCalculatedFields.hpp"
#include "objects/CoreBridge.hpp"
#include "objects/DataModel.hpp"
#include "objects/DataObject.hpp"
#include "objects/FieldCaptions.hpp"
#include "objects/GlobalFields.hpp"
#include "objects/RegisterParts.hpp"
#include "objects/Registry.hpp"
#include "core/TextUtil.hpp"
#include "objects/VariableNames.hpp"

namespace kx {

namespace {

constexpr uint16_t kCalcField = 1436;

TBGCalculatedField& asCF(TVmObject& o) {
    return static_cast<TBGCalculatedField&>(o);
}
const TBGCalculatedField& asCF(const TVmObject& o) {
    return static_cast<const TBGCalculatedField&>(o);
}

// The filter's fields are hidden while the filter is a single reference or
// has no conditions.
bool filterFieldsHidden(const TBGCalculatedField& f) {
    return !f.Filter || f.Filter->Count() == 0 || (f.UseTheFilter && f.singleFilterReference());
}

std::string useFilterText(const TBGCalculatedField& f) {
    if (f.UseTheFilter)
        if (TFilter* ref = f.singleFilterReference()) return ref->Name();
    if (f.Filter && f.Filter->Count() == 0) return "NO";
    return f.UseTheFilter ? "YES" : "NO";
}

void putUseFilter(TBGCalculatedField& f, const std::string& text) {
    if (TFilter* named = GetFilterList().FindFilter(f.VmObjectClass, textutil::trim(text))) {
        f.Filter->setVmObjectType(named->VmObjectType());
        f.Filter->FreeConditions();
        TCondition* c = TCondition::CreateBlank(f.Filter.get(), 1);
        c->SetConditionAsFilter(named, true);
        c->common().str = named->Name();
        f.UseTheFilter = true;
        return;
    }
    const std::string u = textutil::upperTrim(text);
    if (u == "YES") f.UseTheFilter = true;
    if (u == "NO") f.UseTheFilter = false;
}

}  // namespace

bool TBGCalculatedField::isOwnField(uint16_t field) {
    switch (field) {
        case 499:
        case 469:
        case 655:
        case 659:
        case 1439:
        case 1440:
        case 1441:
        case 660:
        case 661:
        case 2577:
        case 505:
        case 4449:
        case 4453:
            return true;
        default:
            return false;
    }
}

std::string TBGCalculatedField::SGGetFieldObj(uint16_t field, int32_t loc, int32_t digits,
                                              int32_t decimals) const {
    if (isOwnField(field)) return TVmObject::SGGetFieldObj(field, loc, digits, decimals);
    return Filter ? Filter->SGGetFieldObj(field, loc, digits, decimals) : std::string();
}

bool TBGCalculatedField::PutData(uint16_t field, int32_t loc, const std::string& text) {
    if (isOwnField(field)) return TVmObject::PutData(field, loc, text);
    return Filter && Filter->PutData(field, loc, text);
}

int32_t TBGCalculatedField::EnterAuthorityLevel(uint16_t field, int32_t loc) const {
    if (isOwnField(field)) return TVmObject::EnterAuthorityLevel(field, loc);
    if (!Filter) return kLevelNever;
    int32_t level = Filter->EnterAuthorityLevel(field, loc);
    return level == kLevelRun ? kLevelExternal : level;
}

namespace {

void registerCalculatedFieldClass(Registry& r) {
    ClassInfo& c = TBGCalculatedField::Class();
    r.addClass(c);
    ClassInfo& cond = TBGCalculatedFieldCondition::Class();
    r.addClass(cond);
    cond.hooks().objectNamePretty = [](const ClassInfo& self) {
        std::string t = bridge::caseObjectNamePretty(self.objectName());
        return t.empty() ? std::string("Calculated Field Condition") : t;
    };
    cond.hooks().objectPathPretty = [](const ClassInfo& self, TVmGenericDataModel*) {
        return bridge::caseObjectPathPrettyOr(self.objectName(), "Case Information");
    };
    cond.seal();

    using TT = TSGFieldTypeType;
    ClassHooks& h = c.hooks();
    h.objectName = [](const ClassInfo&) { return std::string("CalculatedField"); };
    h.objectNamePretty = [](const ClassInfo& self) {
        std::string t = bridge::caseObjectNamePretty(self.objectName());
        return t.empty() ? std::string("Calculated Field") : t;
    };
    h.objectPathPretty = [](const ClassInfo& self, TVmGenericDataModel*) {
        return bridge::caseObjectPathPrettyOr(self.objectName(), "Case Information");
    };
    h.getKeyFields = [](const ClassInfo&) {
        KeyFieldSet k;
        k.add(499, 0);
        return k;
    };
    h.requiredFieldsThatAreNotKeys = [](const ClassInfo& self) {
        std::vector<TSGFieldTypeRec> v = self.parent()->RequiredFieldsThatAreNotKeys();
        for (uint16_t f : {uint16_t(469), uint16_t(655), uint16_t(1439)})
            v.push_back(TSGFieldTypeRec{f, 0});
        return v;
    };
    h.promptRegardingRequiredFieldsThatAreNotKeysWhenWriting = [](const ClassInfo&) {
        return true;
    };
    h.priorityFields = [](const ClassInfo& self, TSGFieldList& list, TAuxDataKeyTypes k) {
        self.parent()->PriorityFields(list, k);
        list.addfield(469, 0);
    };
    h.dataMaintainerSupport = [](const ClassInfo&) { return TDataMaintainerSupport::dmsupYes; };
    h.subObjectClasses = [](const ClassInfo&) {
        return std::vector<const ClassInfo*>{&TCondition::Class()};
    };
    // Fields that are not the calculated field's own are the filter's.
    h.sgGetFieldAvail = [](const ClassInfo& self, uint16_t field, int32_t loc, int32_t& m,
                           TVmGenericDataModel* dm) {
        if (TBGCalculatedField::isOwnField(field)) {
            m = 0;
            auto* f = self.parent()->aspect(field, &FieldDecl::avail);
            return f ? (*f)(self, loc, m, dm) : std::string();
        }
        return TFilter::Class().SGGetFieldAvail(field, loc, m, dm);
    };
    h.sgGetColHeader = [](const ClassInfo& self, uint16_t field, int32_t loc,
                          TVmGenericDataModel* dm) {
        if (TBGCalculatedField::isOwnField(field)) {
            auto* f = self.parent()->aspect(field, &FieldDecl::header);
            return f ? (*f)(self, loc, dm) : DefaultFieldColumnHeader(field);
        }
        return TFilter::Class().SGGetColHeader(field, loc, dm);
    };
    h.sgGetFieldDescription = [](const ClassInfo& self, uint16_t field, int32_t loc) {
        if (TBGCalculatedField::isOwnField(field)) {
            auto* f = self.parent()->aspect(field, &FieldDecl::description);
            return f ? (*f)(self, loc) : self.SGGetFieldAvail(field, loc);
        }
        return TFilter::Class().sgGetFieldDescription(field, loc);
    };

    struct Var {
        const char* name;
        uint16_t field;
        int32_t loc;
    };
    static const Var vars[] = {
        {"Name", 499, 0},        {"ObjectType", 469, 0},    {"FilterType", 469, 1},
        {"ObjectField", 655, 0}, {"UseFilter", 659, 0},     {"Operation", 1439, 0},
        {"Absolute", 1440, 0},   {"BlankEntries", 1441, 0}, {"FilterLogic", 660, 0},
        {"FilterPre", 661, 0},   {"FilterEnabled", 2577, 0}};
    for (const Var& v : vars)
        c.declareVariableName(
            VarNameDecl{v.name, TSGFieldTypeRec{v.field, v.loc}, TT::sgFieldTypeUseDefault, ""});

    auto captioned = [&c](uint16_t field, int32_t maxLoc) -> FieldDecl& {
        FieldDecl& d = c.declareField(field);
        d.avail = [field, maxLoc](const ClassInfo& self, int32_t loc, int32_t& m,
                                  TVmGenericDataModel*) {
            m = maxLoc;
            if (loc < 0 || loc > maxLoc) return std::string();
            std::string t = GetObjectFieldCaption(self, field, loc);
            return field == 469 && loc == 1 ? t + " " + TFilter::Class().objectName() : t;
        };
        d.header = [field](const ClassInfo& self, int32_t loc, TVmGenericDataModel*) {
            std::string t = GetObjectHeaderCaption(self, field, loc);
            return field == 469 && loc == 1 ? t + " " + TFilter::Class().objectName() : t;
        };
        d.description = [field](const ClassInfo& self, int32_t loc) {
            std::string t = GetObjectDescriptionCaption(self, field, loc);
            return field == 469 && loc == 1 ? t + " " + TFilter::Class().objectName() : t;
        };
        return d;
    };
    auto level = [](int32_t l) { return [l](const TVmObject&, int32_t) { return l; }; };
    {
        FieldDecl& d = captioned(499, 0);
        d.text = [](const TVmObject& o, const FieldTextArgs&) { return asCF(o).Name; };
        d.enterLevel = level(kLevelNever);
        d.put = [](TVmObject&, int32_t, const std::string&, std::string&) { return true; };
    }
    {
        FieldDecl& d = captioned(469, 1);
        d.text = [](const TVmObject& o, const FieldTextArgs& a) -> std::string {
            const TBGCalculatedField& f = asCF(o);
            if (a.loc == 0) return f.VmObjectClass ? f.VmObjectClass->objectName() : "";
            if (a.loc == 1 && !filterFieldsHidden(f) && f.Filter->VmObjectType())
                return f.Filter->VmObjectType()->objectName();
            return {};
        };
        d.enterLevel = level(kLevelExternal);
        d.put = [](TVmObject& o, int32_t loc, const std::string& t, std::string&) {
            TBGCalculatedField& f = asCF(o);
            if (loc == 0) {
                f.VmObjectClass = f.FindBGCalculatedFieldClass(t);
                if (!f.Filter->VmObjectType()) f.Filter->setVmObjectType(f.VmObjectClass);
            } else if (loc == 1 && f.DataModel) {
                f.Filter->setVmObjectType(
                    f.DataModel->modelClass().findVmObjectClass(textutil::trim(t), false));
            }
            return true;
        };
    }
    {
        FieldDecl& d = captioned(655, 0);
        d.text = [](const TVmObject& o, const FieldTextArgs&) {
            const TBGCalculatedField& f = asCF(o);
            return GetVariableNameForClass(f.VmObjectClass, f.UseSGFieldType,
                                           static_cast<int32_t>(f.UseBusLoc));
        };
        d.enterLevel = level(kLevelRun);
        d.put = [](TVmObject& o, int32_t, const std::string& t, std::string&) {
            TBGCalculatedField& f = asCF(o);
            uint16_t field = 0;
            int32_t loc = 0;
            if (!f.VmObjectClass ||
                !FindFieldForClassByVariableName(f.VmObjectClass, textutil::trim(t), field, loc)) {
                field = 0;
                loc = 0;
            }
            f.UseSGFieldType = field;
            f.UseBusLoc = static_cast<uint32_t>(std::max(loc, 0));
            return true;
        };
        d.toggleAllow = [](const TVmObject&, int32_t) { return true; };
        d.toggleToNext = [](TVmObject&, int32_t) {};  // the dialog chooses
    }
    {
        FieldDecl& d = captioned(659, 0);
        d.text = [](const TVmObject& o, const FieldTextArgs&) { return useFilterText(asCF(o)); };
        d.enterLevel = level(kLevelRun);
        d.put = [](TVmObject& o, int32_t, const std::string& t, std::string&) {
            putUseFilter(asCF(o), t);
            return true;
        };
        d.toggleAllow = [](const TVmObject&, int32_t) { return true; };
        d.toggleToNext = [](TVmObject&, int32_t) {};  // the dialog chooses
    }
    {
        FieldDecl& d = captioned(1439, 0);
        d.text = [](const TVmObject& o, const FieldTextArgs&) {
            return std::string(BGOperationText(asCF(o).Operation));
        };
        d.enterLevel = level(kLevelRun);
        d.put = [](TVmObject& o, int32_t, const std::string& t, std::string&) {
            BGOperationFromText(t, asCF(o).Operation);
            return true;
        };
        d.toggleAllow = [](const TVmObject&, int32_t) { return true; };
        d.toggleChoices = [](const TVmObject&, int32_t, std::vector<std::string>& ch) {
            for (int i = 0; i < 8; ++i)
                ch.push_back(BGOperationText(static_cast<TBGOperation>(i)));
        };
        d.toggleToNext = [](TVmObject& o, int32_t) {
            TBGCalculatedField& f = asCF(o);
            f.Operation = static_cast<TBGOperation>((static_cast<int>(f.Operation) + 1) % 8);
        };
    }
    {
        FieldDecl& d = captioned(1440, 0);
        d.text = [](const TVmObject& o, const FieldTextArgs&) {
            return BooleanToYesNo(asCF(o).UseAbsoluteValue);
        };
        d.enterLevel = level(kLevelRun);
        d.put = [](TVmObject& o, int32_t, const std::string& t, std::string&) {
            asCF(o).UseAbsoluteValue = TextToBoolean(t);
            return true;
        };
        d.toggleAllow = [](const TVmObject&, int32_t) { return true; };
        d.toggleChoices = [](const TVmObject&, int32_t, std::vector<std::string>& ch) {
            TVmObject::ToggleChoicesYESNO(ch);
        };
        d.toggleToNext = [](TVmObject& o, int32_t) {
            asCF(o).UseAbsoluteValue = !asCF(o).UseAbsoluteValue;
        };
    }
    {
        FieldDecl& d = captioned(1441, 0);
        d.text = [](const TVmObject& o, const FieldTextArgs&) {
            return std::string(asCF(o).TreatBlankEntries == 0 ? "As Zeros" : "Ignore");
        };
        d.enterLevel = level(kLevelRun);
        d.put = [](TVmObject& o, int32_t, const std::string& t, std::string&) {
            const std::string u = textutil::upperTrim(t);
            if (!u.empty()) asCF(o).TreatBlankEntries = u[0] == 'A' ? 0 : 1;
            return true;
        };
        d.toggleAllow = [](const TVmObject&, int32_t) { return true; };
        d.toggleChoices = [](const TVmObject&, int32_t, std::vector<std::string>& ch) {
            ch.push_back("As Zeros");
            ch.push_back("Ignore");
        };
        d.toggleToNext = [](TVmObject& o, int32_t) {
            asCF(o).TreatBlankEntries = asCF(o).TreatBlankEntries == 0 ? 1 : 0;
        };
    }
    for (uint16_t field : {uint16_t(660), uint16_t(661), uint16_t(2577)}) {
        FieldDecl& d = captioned(field, 0);
        d.text = [field](const TVmObject& o, const FieldTextArgs& a) {
            const TBGCalculatedField& f = asCF(o);
            return filterFieldsHidden(f)
                       ? std::string()
                       : f.Filter->SGGetFieldObj(field, a.loc, a.digits, a.decimals);
        };
        d.enterLevel = [field](const TVmObject& o, int32_t loc) {
            const TBGCalculatedField& f = asCF(o);
            return f.Filter ? f.Filter->EnterAuthorityLevel(field, loc) : kLevelNever;
        };
        d.put = [field](TVmObject& o, int32_t loc, const std::string& t, std::string&) {
            TBGCalculatedField& f = asCF(o);
            return f.Filter && f.Filter->PutData(field, loc, t);
        };
    }
    c.seal();
}

// The root field CalcField: location L is the L-th calculated field.
TBGCalculatedField* calcFieldAt(int32_t loc) {
    TBGCalculatedFieldList& list = BGCalculatedFields();
    return loc >= 0 && loc < list.Count() ? list.Item(loc) : nullptr;
}

bool appliesTo(const TBGCalculatedField& f, const ClassInfo& cls) {
    if (f.VmObjectClass == &cls) return true;
    std::vector<const ClassInfo*> secondary;
    cls.SecondaryFilterClasses(secondary);
    return std::find(secondary.begin(), secondary.end(), f.VmObjectClass) != secondary.end();
}

void declareRootCalcField() {
    FieldDecl& d = TVmObject::Class().declareField(kCalcField);
    const ClassInfo& dataObject = TVmDataObject::Class();
    d.avail = [&dataObject](const ClassInfo& self, int32_t loc, int32_t& m,
                            TVmGenericDataModel*) -> std::string {
        const int n = BGCalculatedFields().Count();
        m = n - 1;
        if (n == 0) return GetObjectFieldCaption(dataObject, kCalcField, 1);
        TBGCalculatedField* f = calcFieldAt(loc);
        if (!f) return {};
        if (!appliesTo(*f, self)) return GetObjectFieldCaption(dataObject, kCalcField, 2);
        return GetObjectFieldCaption(dataObject, kCalcField, 0) +
               (f->VmObjectClass ? f->VmObjectClass->objectNamePretty() : std::string()) +
               (n <= 10 ? " : " : "\\") + f->Name;
    };
    d.header = [&dataObject](const ClassInfo&, int32_t loc, TVmGenericDataModel*) {
        TBGCalculatedField* f = calcFieldAt(loc);
        return f ? f->Name : GetObjectHeaderCaption(dataObject, kCalcField, 1);
    };
    d.description = [&dataObject](const ClassInfo&, int32_t loc) {
        TBGCalculatedField* f = calcFieldAt(loc);
        return f ? f->Name : GetObjectDescriptionCaption(dataObject, kCalcField, 1);
    };
    d.text = [](const TVmObject& o, const FieldTextArgs& a) -> std::string {
        TBGCalculatedField* f = calcFieldAt(a.loc);
        if (!f) return {};
        if (f->Evaluating) {
            f->CircularReferenceFound = true;
            return "Circular Reference";
        }
        return f->GetTheValueAsString(&o, a.digits, a.decimals);
    };
    d.value = [](const TVmObject& o, int32_t loc, TOutputType, bool& valid) {
        valid = false;
        TBGCalculatedField* f = calcFieldAt(loc);
        if (!f) return 0.0;
        if (f->Evaluating) {
            f->CircularReferenceFound = true;
            return 0.0;
        }
        double v = 0.0;
        valid = f->GetTheValue(&o, v);
        return v;
    };
    registerSpecialFieldLocations(
        kCalcField,
        SpecialFieldLocations{[](const ClassInfo*, uint16_t, int32_t loc) {
                                  TBGCalculatedField* f = calcFieldAt(loc);
                                  return f ? f->Name : std::string();
                              },
                              [](const ClassInfo*, uint16_t, const std::string& name) {
                                  return BGCalculatedFields().FindCalculatedFieldIndex(name);
                              },
                              [](uint16_t, int32_t loc, const TVmObject*) -> TVmObject* {
                                  return calcFieldAt(loc);
                              }});
}

}  // namespace

void registerBGCalculatedFields(Registry& r) {
    if (TBGCalculatedField::Class().sealed()) return;
    registerCalculatedFieldClass(r);
    declareRootCalcField();
    modelDestructionListeners().push_back([](TVmGenericDataModel& model) {
        for (int i = 0; i < BGCalculatedFields().Count(); ++i)
            if (BGCalculatedFields().Item(i)->DataModel == &model)
                BGCalculatedFields().Item(i)->DataModel = nullptr;
    });
}

}  // namespace kx
