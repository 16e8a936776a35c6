// The field protocol of bus-group calculated fields and the root field
// CalcField (1436) through which every object shows them.
#include <algorithm>

#include "core/text/NumberFormat.hpp"
#include "core/text/TextConvert.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/expr/BGCalculatedFields.hpp"
#include "objects/base/CoreBridge.hpp"
#include "objects/base/DataModel.hpp"
#include "objects/base/DataObject.hpp"
#include "objects/base/FieldCaptions.hpp"
#include "objects/base/FieldTable.hpp"
#include "objects/base/GlobalFields.hpp"
#include "objects/base/RegisterObjectBase.hpp"
#include "objects/base/Registry.hpp"
#include "objects/base/VariableNames.hpp"

namespace kx {

namespace {

constexpr uint16_t kCalcField = 1436;

using Calc = TBGCalculatedField;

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

// The filter's name of its object type, appended to the captions of the
// filter's object type (469 at location 1).
std::string withFilterName(const std::string& caption) {
    return caption + " " + TFilter::Class().objectName();
}

// The filter's logic, pre-filter and enabled flags, as the filter has them
// (blank while its fields are hidden). The text is the filter's at the
// asked location; the level and writes are those of location 0 at every
// location.
template <uint16_t Field>
std::string filterFieldText(const Calc& f, const FieldTextArgs& a) {
    return filterFieldsHidden(f) ? std::string()
                                 : f.Filter->SGGetFieldObj(Field, a.loc, a.digits, a.decimals);
}
template <uint16_t Field>
int32_t filterFieldLevel(const Calc& f, int32_t) {
    return f.Filter ? f.Filter->EnterAuthorityLevel(Field, 0) : kLevelNever;
}
template <uint16_t Field>
bool putFilterField(Calc& f, int32_t, const std::string& t, std::string&) {
    return f.Filter && f.Filter->PutData(Field, 0, t);
}
template <uint16_t Field>
void filterFieldRow(FieldTable<Calc>& t, const char* name) {
    t.custom(Field, 0, name, FieldRowKind::Text)
        .format(&filterFieldText<Field>)
        .put(&putFilterField<Field>)
        .level(&filterFieldLevel<Field>)
        .everyLocation();
}

// The rows of a calculated field, captions from the caption tables. The
// fields of one location read alike at every location.
void declareCalculatedFieldRows(ClassInfo& c) {
    FieldTable<Calc> t(c);
    t.globalRows(false);
    t.captionTableTexts(true);
    t.text(499, 0, "Name", [](const Calc& f, int32_t) { return f.Name; })
        .put([](Calc&, int32_t, const std::string&, std::string&) { return true; })
        .level(kLevelNever)
        .everyLocation();
    // The class of the objects (0) and the filter's object type (1); the
    // other locations (not offered) read empty and take writes unchanged.
    t.text(
         469, 0, "ObjectType",
         [](const Calc& f, int32_t) {
             return f.VmObjectClass ? f.VmObjectClass->objectName() : std::string();
         },
         [](Calc& f, int32_t, const std::string& x, std::string&) {
             f.VmObjectClass = f.FindBGCalculatedFieldClass(x);
             if (!f.Filter->VmObjectType()) f.Filter->setVmObjectType(f.VmObjectClass);
             return true;
         })
        .level(kLevelExternal);
    FieldDecl& filterType =
        t.text(
             469, 1, "FilterType",
             [](const Calc& f, int32_t) {
                 if (!filterFieldsHidden(f) && f.Filter->VmObjectType())
                     return f.Filter->VmObjectType()->objectName();
                 return std::string();
             },
             [](Calc& f, int32_t, const std::string& x, std::string&) {
                 if (f.DataModel)
                     f.Filter->setVmObjectType(
                         f.DataModel->modelClass().findVmObjectClass(textutil::trim(x), false));
                 return true;
             })
            .level(kLevelExternal)
            .irregular();
    filterType.avail = [](const ClassInfo& self, int32_t loc, int32_t& maxLoc,
                          TVmGenericDataModel*) {
        maxLoc = 1;
        return withFilterName(GetObjectFieldCaption(self, 469, loc));
    };
    filterType.header = [](const ClassInfo& self, int32_t loc, TVmGenericDataModel*) {
        return withFilterName(GetObjectHeaderCaption(self, 469, loc));
    };
    filterType.description = [](const ClassInfo& self, int32_t loc) {
        return withFilterName(GetObjectDescriptionCaption(self, 469, loc));
    };
    t.text(469, 2, nullptr, [](const Calc&, int32_t) { return std::string(); })
        .put([](Calc&, int32_t, const std::string&, std::string&) { return true; })
        .level(kLevelExternal)
        .hidden()
        .everyLocation();
    // The field aggregated and the filter; the dialogs choose them.
    t.text(
         655, 0, "ObjectField",
         [](const Calc& f, int32_t) {
             return GetVariableNameForClass(f.VmObjectClass, f.UseSGFieldType,
                                            static_cast<int32_t>(f.UseBusLoc));
         },
         [](Calc& f, int32_t, const std::string& x, std::string&) {
             uint16_t field = 0;
             int32_t loc = 0;
             if (!f.VmObjectClass ||
                 !FindFieldForClassByVariableName(f.VmObjectClass, textutil::trim(x), field, loc)) {
                 field = 0;
                 loc = 0;
             }
             f.UseSGFieldType = field;
             f.UseBusLoc = static_cast<uint32_t>(std::max(loc, 0));
             return true;
         })
        .toggle(nullptr, nullptr)
        .everyLocation();
    t.text(
         659, 0, "UseFilter", [](const Calc& f, int32_t) { return useFilterText(f); },
         [](Calc& f, int32_t, const std::string& x, std::string&) {
             putUseFilter(f, x);
             return true;
         })
        .toggle(nullptr, nullptr)
        .everyLocation();
    t.text(
         1439, 0, "Operation",
         [](const Calc& f, int32_t) { return std::string(BGOperationText(f.Operation)); },
         [](Calc& f, int32_t, const std::string& x, std::string&) {
             BGOperationFromText(x, f.Operation);
             return true;
         })
        .toggle(
            [](const Calc&, int32_t, std::vector<std::string>& ch) {
                for (int i = 0; i < 8; ++i)
                    ch.push_back(BGOperationText(static_cast<TBGOperation>(i)));
            },
            [](Calc& f, int32_t) {
                f.Operation = static_cast<TBGOperation>((static_cast<int>(f.Operation) + 1) % 8);
            })
        .everyLocation();
    t.yesNo<&Calc::UseAbsoluteValue>(1440, 0, "Absolute").textOnly().everyLocation();
    t.text(
         1441, 0, "BlankEntries",
         [](const Calc& f, int32_t) {
             return std::string(f.TreatBlankEntries == 0 ? "As Zeros" : "Ignore");
         },
         [](Calc& f, int32_t, const std::string& x, std::string&) {
             const std::string u = textutil::upperTrim(x);
             if (!u.empty()) f.TreatBlankEntries = u[0] == 'A' ? 0 : 1;
             return true;
         })
        .toggle(
            [](const Calc&, int32_t, std::vector<std::string>& ch) {
                ch.insert(ch.end(), {"As Zeros", "Ignore"});
            },
            [](Calc& f, int32_t) { f.TreatBlankEntries = f.TreatBlankEntries == 0 ? 1 : 0; })
        .everyLocation();
    filterFieldRow<660>(t, "FilterLogic");
    filterFieldRow<661>(t, "FilterPre");
    filterFieldRow<2577>(t, "FilterEnabled");
    t.install();
}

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

    declareCalculatedFieldRows(c);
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

}  // namespace

void declareCalcFieldAspects(FieldDecl& d) {
    const ClassInfo& dataObject = TVmDataObject::Class();
    d.busLocDynamic = [](const ClassInfo&) { return true; };
    d.fromInternalModel = [](const ClassInfo&) { return true; };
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

void registerBGCalculatedFields(Registry& r) {
    if (TBGCalculatedField::Class().sealed()) return;
    registerCalculatedFieldClass(r);
    modelDestructionListeners().push_back([](TVmGenericDataModel& model) {
        for (int i = 0; i < BGCalculatedFields().Count(); ++i)
            if (BGCalculatedFields().Item(i)->DataModel == &model)
                BGCalculatedFields().Item(i)->DataModel = nullptr;
    });
}

}  // namespace kx
