#include "objects/CustomMonitors.hpp"

#include <algorithm>
#include <cstdio>

#include "core/Exception.hpp"
#include "core/Stream.hpp"
#include "objects/CaseDataModel.hpp"
#include "objects/CoreBridge.hpp"
#include "objects/ExternalLists.hpp"
#include "objects/FieldCaptions.hpp"
#include "objects/ObjectSwitches.hpp"
#include "objects/RegisterParts.hpp"
#include "objects/Registry.hpp"
#include "core/TextUtil.hpp"
#include "objects/VariableNameManager.hpp"
#include "objects/VariableNames.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TBasicCustomMonitor, TVmObject)

namespace {

const char* const kActions[3] = {"Log Violation Only (Default)", "Trip (Open) Device",
                                 "Abort Simulation"};

std::string numberText(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

std::string filterText(const TVmObject* filter, const ClassInfo* cls, int option) {
    if (!filter) return {};
    IFilterDirectory* d = externalLists().filters;
    return d ? d->nameOrDeviceWhoAmI(filter, cls, option) : std::string();
}

TVmObject* filterFromText(TVmGenericDataModel* dm, const ClassInfo* cls, const std::string& text) {
    IFilterDirectory* d = externalLists().filters;
    if (!d || textutil::trim(text).empty()) return nullptr;
    std::string device;
    if (d->deviceWhoAmIFromString(text, device))
        return dm ? dm->FindObjectFromSimpleString(device) : nullptr;
    return d->findFilter(cls, text);
}

}  // namespace

std::string TCategoryMonitorList::CategoriesAsCSVString() const {
    return textutil::joinStrings(categories_, ",");
}

void TCategoryMonitorList::setCategoriesAsCSVString(const std::string& text) {
    categories_.clear();
    for (std::string c : textutil::splitQuoted(text, ',', '"')) {
        c = textutil::trim(c);
        textutil::unquote(c, '"');
        if (!c.empty()) categories_.push_back(c);
    }
    std::sort(categories_.begin(), categories_.end());
}

bool TCategoryMonitorList::HaveCommonCategory(const TCategoryMonitorList& other) const {
    for (const std::string& a : categories_)
        for (const std::string& b : other.categories_)
            if (textutil::sameText(textutil::trim(a), textutil::trim(b))) return true;
    return false;
}

TBasicCustomMonitor::TBasicCustomMonitor(const std::string& name, TVmGenericDataModel* dm)
    : fTheObjectType(&TVmObject::Class()), fName(name), TheDataModel(dm) {}

TBasicCustomMonitor::TBasicCustomMonitor(TStream& s, int version, TVmGenericDataModel* dm)
    : fTheObjectType(nullptr), TheDataModel(dm) {
    const bool utf8 = version > 264;
    fName = bridge::streamReadString(s, utf8);
    std::string clsName = bridge::streamReadString(s, utf8);
    fTheObjectType = dm ? dm->findVmObjectClass(clsName, false) : nullptr;
    std::string objText = bridge::streamReadString(s, utf8);
    if (dm && !textutil::trim(objText).empty()) fTheObject = dm->FindObjectFromSimpleString(objText);
    fTheField = s.ReadValue<uint16_t>();
    fTheBusloc = s.ReadValue<int32_t>();
    uint8_t flags = s.ReadValue<uint8_t>();
    if (flags & 1)
        fPreFilter = filterFromText(dm, fTheObjectType, bridge::streamReadString(s, utf8));
    if (flags & 2)
        fPostFilter = filterFromText(dm, fTheObjectType, bridge::streamReadString(s, utf8));
    fEnabled = s.ReadValue<uint8_t>() != 0;
    uint8_t reserved = s.ReadValue<uint8_t>();
    if (version > 331) {
        fNeverReportIncLessThan = s.ReadValue<uint8_t>() != 0;
        fNeverReportDecLessThan = s.ReadValue<uint8_t>() != 0;
        fIncreaseValue = s.ReadValue<double>();
        fDecreaseValue = s.ReadValue<double>();
        uint8_t meaning = s.ReadValue<uint8_t>();
        theMeaningType = meaning <= 4 ? static_cast<TTSMonitorValueMeaning>(meaning)
                                      : TTSMonitorValueMeaning::tsmvmActualDeviation;
    }
    if (version > 299) {
        int32_t n = s.ReadValue<int32_t>();
        if (n < 0) throw EReadError("Negative extension length of a custom monitor");
        s.RequireRemaining(n, "custom monitor extension");
        const int64_t end = s.Position() + n;
        auto left = [&] { return end - s.Position(); };
        bool tripping = false;
        if (left() > 0) {
            fCategoryList.setCategoriesAsCSVString(bridge::streamReadString(s, true));
            if (s.Position() > end)
                throw EReadError("Custom monitor categories run past their block");
        }
        if (left() >= 1) fActiontoTake = s.ReadValue<uint8_t>();
        if (left() >= 8) fMaximumTimeDelayToConsider = s.ReadValue<double>();
        if (left() >= 1) {
            tripping = (s.ReadValue<uint8_t>() & 1) != 0;
        } else {
            tripping = (reserved & 1) != 0;
        }
        if (tripping && left() > 0) {
            fTrippingFilter = filterFromText(dm, fTheObjectType, bridge::streamReadString(s, true));
            if (s.Position() > end)
                throw EReadError("Custom monitor tripping filter runs past its block");
        }
        s.SetPosition(end);
    }
    fCanUseTripFilter = true;
    fPostFilterisTrippingFilter = false;
}

void TBasicCustomMonitor::Store(TStream& s, int version) const {
    const bool utf8 = version > 264;
    bridge::streamWriteString(fName, s, utf8);
    bridge::streamWriteString(fTheObjectType ? fTheObjectType->objectName() : std::string(), s,
                              utf8);
    bridge::streamWriteString(fTheObject ? fTheObject->WhoAmISimpleString() : std::string(), s,
                              utf8);
    s.WriteValue<uint16_t>(fTheField);
    s.WriteValue<int32_t>(fTheBusloc);
    uint8_t flags = (fPreFilter ? 1 : 0) | (fPostFilter ? 2 : 0);
    s.WriteValue<uint8_t>(flags);
    if (fPreFilter) bridge::streamWriteString(filterText(fPreFilter, fTheObjectType, 0), s, utf8);
    if (fPostFilter) bridge::streamWriteString(filterText(fPostFilter, fTheObjectType, 0), s, utf8);
    s.WriteValue<uint8_t>(fEnabled ? 1 : 0);
    s.WriteValue<uint8_t>(0);
    if (version > 331) {
        s.WriteValue<uint8_t>(fNeverReportIncLessThan ? 1 : 0);
        s.WriteValue<uint8_t>(fNeverReportDecLessThan ? 1 : 0);
        s.WriteValue<double>(fIncreaseValue);
        s.WriteValue<double>(fDecreaseValue);
        s.WriteValue<uint8_t>(static_cast<uint8_t>(theMeaningType));
    }
    if (version > 299) {
        std::string cats = fCategoryList.CategoriesAsCSVString();
        std::string trip =
            fTrippingFilter ? filterText(fTrippingFilter, fTheObjectType, 0) : std::string();
        int64_t n = bridge::stringStreamSize(cats, true) + 10 +
                    (fTrippingFilter ? bridge::stringStreamSize(trip, true) : 0);
        s.WriteValue<int32_t>(static_cast<int32_t>(n));
        bridge::streamWriteString(cats, s, true);
        s.WriteValue<uint8_t>(fActiontoTake);
        s.WriteValue<double>(fMaximumTimeDelayToConsider);
        s.WriteValue<uint8_t>(fTrippingFilter ? 1 : 0);
        if (fTrippingFilter) bridge::streamWriteString(trip, s, true);
    }
}

void TBasicCustomMonitor::Assign(const TBasicCustomMonitor& src) {
    fName = src.fName;
    fTheObjectType = src.fTheObjectType;
    fTheObject = src.fTheObject;
    fTheField = src.fTheField;
    fTheBusloc = src.fTheBusloc;
    fPreFilter = src.fPreFilter;
    fPostFilter = src.fPostFilter;
    fEnabled = src.fEnabled;
    fCategoryList.setCategoriesAsCSVString(src.fCategoryList.CategoriesAsCSVString());
    fNeverReportIncLessThan = src.fNeverReportIncLessThan;
    fNeverReportDecLessThan = src.fNeverReportDecLessThan;
    fIncreaseValue = src.fIncreaseValue;
    fDecreaseValue = src.fDecreaseValue;
    theMeaningType = src.theMeaningType;
    fTrippingFilter = src.fTrippingFilter;
    fActiontoTake = src.fActiontoTake;
    fCanUseTripFilter = src.fCanUseTripFilter;
    fPostFilterisTrippingFilter = src.fPostFilterisTrippingFilter;
}

TFieldEnabled TBasicCustomMonitor::GetFieldEnabled(TOutputType ot, uint16_t field, int32_t loc,
                                                   std::string& explanation) const {
    TFieldEnabled code = TVmObject::GetFieldEnabled(ot, field, loc, explanation);
    if (!fEnabled) {
        explanation = "Custom monitor is not enabled";
        return 0;
    }
    return code;
}

void TBasicCustomMonitor::BuildObjectCacheAndGetReferenceStateValues() {
    MyReferenceStateValue.clear();
    if (!fEnabled) {
        MyObjectCache.clear();
        return;
    }
    if (fTheObject) {
        MyObjectCache = {fTheObject};
    } else if (TheDataModel) {
        auto list = TheDataModel->GetListOf(
            fTheObjectType, TAuxDataFilterMethod::auxdatafilterSTANDARDNoPreFilter, fPreFilter);
        MyObjectCache = list ? *list : std::vector<TVmObject*>{};
    } else {
        MyObjectCache.clear();
    }
    for (TVmObject* o : MyObjectCache) {
        bool valid = false;
        MyReferenceStateValue.push_back(
            o->SGGetValue(fTheField, fTheBusloc, TOutputType::otPresent, valid));
    }
}

void TBasicCustomMonitor::CheckPostFilterAndGetPresentStateValues() {
    MyPresentStateValue.clear();
    ObjectMeetsPostFilter.clear();
    for (TVmObject* o : MyObjectCache) {
        const TVmObject* filter = fPostFilter;
        if (fTrippingFilter && (fActiontoTake == 1 || fActiontoTake == 2) && fCanUseTripFilter) {
            filter = fTrippingFilter;
            fPostFilterisTrippingFilter = true;
        }
        if (!filter || o->MeetsFilter(filter)) {
            bool valid = false;
            ObjectMeetsPostFilter.push_back(true);
            MyPresentStateValue.push_back(
                o->SGGetValue(fTheField, fTheBusloc, TOutputType::otPresent, valid));
        } else {
            ObjectMeetsPostFilter.push_back(false);
            MyPresentStateValue.push_back(0.0);
        }
    }
}

bool TBasicCustomMonitor::ShouldReportFromViolationChangeCriteria(int idx) const {
    if (idx < 1 || idx > static_cast<int>(MyReferenceStateValue.size()) ||
        idx > static_cast<int>(MyPresentStateValue.size()))
        return false;
    const double ref = MyReferenceStateValue[idx - 1];
    double x = MyPresentStateValue[idx - 1] - ref;
    if (theMeaningType == TTSMonitorValueMeaning::tsmvmPercentDeviation) {
        if (ref == 0.0) return false;
        x = x / ref * 100.0;
    }
    bool suppressed = false;
    if (fNeverReportIncLessThan && (!fNeverReportDecLessThan || x >= 0) && x <= fIncreaseValue)
        suppressed = true;
    if (fNeverReportDecLessThan && (!fNeverReportIncLessThan || -x >= 0) && -x <= fDecreaseValue)
        suppressed = true;
    return !suppressed;
}

void TBasicCustomMonitor::SetUseofTripFiltertoFalse() {
    if (fPostFilterisTrippingFilter) fCanUseTripFilter = false;
}

std::string TBasicCustomMonitor::GetVariableName() const {
    return GetVariableNameForClass(fTheObjectType, fTheField, fTheBusloc);
}

void TBasicCustomMonitor::RemoveFilterReferences(const TVmObject* filter) {
    if (fPreFilter == filter) fPreFilter = nullptr;
    if (fPostFilter == filter) fPostFilter = nullptr;
    if (fTrippingFilter == filter) fTrippingFilter = nullptr;
}

TBasicCustomMonitor* TCustomMonitorList::FindCustomMonitorByNameWithIndex(const std::string& name,
                                                                          int& index) const {
    index = 0;
    if (items_.empty()) return nullptr;
    const std::string key = textutil::upperTrim(name);
    int lower = 0, upper = count() - 1;
    while (lower <= upper) {
        int middle = lower + (upper - lower) / 2;
        int c = textutil::compareOrdinal(key, textutil::upperTrim(items_[middle]->fName));
        if (c == 0) {
            index = middle;
            return items_[middle].get();
        }
        if (c < 0)
            upper = middle - 1;
        else
            lower = middle + 1;
    }
    index = lower;
    return nullptr;
}

void TCustomMonitorList::InsertCustomMonitor(VmPtr<TBasicCustomMonitor> m, int index) {
    index = std::clamp(index, 0, count());
    items_.insert(items_.begin() + index, std::move(m));
}

bool TCustomMonitorList::remove(const TBasicCustomMonitor* m) {
    auto it =
        std::find_if(items_.begin(), items_.end(), [m](const auto& p) { return p.get() == m; });
    if (it == items_.end()) return false;
    items_.erase(it);
    return true;
}

void TCustomMonitorList::sort() {
    std::stable_sort(items_.begin(), items_.end(), [](const auto& a, const auto& b) {
        return textutil::compareOrdinal(textutil::upperTrim(a->fName), textutil::upperTrim(b->fName)) <
               0;
    });
}

void TCustomMonitorList::BuildObjectCacheAndGetReferenceStateValues() {
    for (auto& m : items_)
        m->BuildObjectCacheAndGetReferenceStateValues();
}

void TCustomMonitorList::CheckPostFilterAndGetPresentStateValues() {
    for (auto& m : items_)
        m->CheckPostFilterAndGetPresentStateValues();
}

void TCustomMonitorList::RemoveFilterReferences(const TVmObject* filter) {
    for (auto& m : items_)
        m->RemoveFilterReferences(filter);
}

void TCustomMonitorList::WriteInfo(TStream& s, int version) const {
    for (const auto& m : items_)
        m->Store(s, version);
}

// ---------------------------------------------------------------------
// Fields

namespace {

TBasicCustomMonitor& asM(TVmObject& o) {
    return static_cast<TBasicCustomMonitor&>(o);
}
const TBasicCustomMonitor& asM(const TVmObject& o) {
    return static_cast<const TBasicCustomMonitor&>(o);
}

}  // namespace

void registerCustomMonitors(Registry& r) {
    ClassInfo& c = TBasicCustomMonitor::Class();
    if (c.sealed()) return;
    r.addClass(c);
    using TT = TSGFieldTypeType;
    struct Var {
        const char* name;
        uint16_t field;
        int32_t loc;
    };
    static const Var vars[] = {{"Name", 3561, 0},           {"Enabled", 2577, 0},
                               {"Category", 3991, 0},       {"ObjectType", 469, 0},
                               {"Object", 499, 0},          {"ObjectField", 655, 0},
                               {"FilterPre", 659, 0},       {"FilterPost", 659, 1},
                               {"UseMinIncrease", 3065, 0}, {"MinIncrease", 250, 0},
                               {"UseMinDecrease", 3065, 1}, {"MinDecrease", 250, 1},
                               {"ValueMeaning", 2208, 0},   {"TrippingFilter", 659, 2},
                               {"ActionToTake", 4062, 0},   {"MaxTimeDelayToConsider", 4245, 0}};
    for (const Var& v : vars)
        c.declareVariableName(
            VarNameDecl{v.name, TSGFieldTypeRec{v.field, v.loc}, TT::sgFieldTypeUseDefault, ""});
    ClassHooks& h = c.hooks();
    h.getKeyFields = [](const ClassInfo&) {
        KeyFieldSet k;
        k.add(3561, 0);
        return k;
    };
    h.getKeyFieldsSecondary = h.getKeyFields;
    h.addFileFormatFields = [](const ClassInfo&, TSGFieldList& list) {
        for (const Var& v : vars)
            list.addfield(v.field, v.loc);
    };
    h.priorityFields = [](const ClassInfo&, TSGFieldList& list, TAuxDataKeyTypes) {
        list.addfield(469, 0);
        list.addfield(499, 0);
    };
    h.putDataAllowBlanksClass = [](const ClassInfo&, uint16_t field) { return field == 3991; };
    for (uint16_t f : {uint16_t(3561), uint16_t(2577), uint16_t(3991), uint16_t(469), uint16_t(499),
                       uint16_t(655), uint16_t(659), uint16_t(3065), uint16_t(250), uint16_t(2208),
                       uint16_t(4062), uint16_t(4245)}) {
        int32_t maxLoc = f == 250 || f == 3065 ? 1 : (f == 659 ? 2 : 0);
        FieldDecl& d = c.declareField(f);
        d.avail = [f, maxLoc](const ClassInfo& self, int32_t loc, int32_t& m,
                              TVmGenericDataModel*) {
            m = maxLoc;
            return loc >= 0 && loc <= maxLoc ? GetObjectFieldCaption(self, f, loc) : std::string();
        };
        d.header = [f](const ClassInfo& self, int32_t loc, TVmGenericDataModel*) {
            return GetObjectHeaderCaption(self, f, loc);
        };
        d.description = [f](const ClassInfo& self, int32_t loc) {
            return GetObjectDescriptionCaption(self, f, loc);
        };
        d.enterLevel = [f](const TVmObject&, int32_t) {
            return f == 469 || f == 499 ? kLevelExternal : kLevelRun;
        };
    }
    auto text = [&](uint16_t f, FieldDecl::TextFn fn) { c.declareField(f).text = std::move(fn); };
    auto put =
        [&](uint16_t f,
            std::function<void(TBasicCustomMonitor&, int32_t, const std::string&, std::string&)>
                fn) {
            c.declareField(f).put = [fn](TVmObject& o, int32_t loc, const std::string& t,
                                         std::string& m) {
                fn(asM(o), loc, t, m);
                return true;
            };
        };
    c.declareField(250).value = [](const TVmObject& o, int32_t loc, TOutputType, bool& valid) {
        valid = true;
        return loc == 0 ? asM(o).fIncreaseValue : (loc == 1 ? asM(o).fDecreaseValue : 0.0);
    };
    c.declareField(4245).value = [](const TVmObject& o, int32_t, TOutputType, bool& valid) {
        valid = true;
        return asM(o).fMaximumTimeDelayToConsider;
    };
    text(250, [](const TVmObject& o, const FieldTextArgs& a) {
        return numberText(a.loc == 0 ? asM(o).fIncreaseValue
                                     : (a.loc == 1 ? asM(o).fDecreaseValue : 0.0));
    });
    text(4245, [](const TVmObject& o, const FieldTextArgs&) {
        return numberText(asM(o).fMaximumTimeDelayToConsider);
    });
    text(469, [](const TVmObject& o, const FieldTextArgs&) {
        return asM(o).fTheObjectType ? asM(o).fTheObjectType->objectName() : std::string();
    });
    text(499, [](const TVmObject& o, const FieldTextArgs&) {
        return asM(o).fTheObject
                   ? asM(o).fTheObject->WhoAmIByKeyFieldStatus(objectSwitches().KeyIdentifierChoice)
                   : std::string();
    });
    text(655, [](const TVmObject& o, const FieldTextArgs&) { return asM(o).GetVariableName(); });
    text(659, [](const TVmObject& o, const FieldTextArgs& a) {
        const auto& m = asM(o);
        const TVmObject* f =
            a.loc == 0 ? m.fPreFilter : (a.loc == 1 ? m.fPostFilter : m.fTrippingFilter);
        return filterText(f, m.fTheObjectType, objectSwitches().KeyIdentifierChoice);
    });
    text(2208, [](const TVmObject& o, const FieldTextArgs&) {
        return std::string(asM(o).theMeaningType == TTSMonitorValueMeaning::tsmvmPercentDeviation
                               ? "Percent"
                               : "Actual");
    });
    text(2577,
         [](const TVmObject& o, const FieldTextArgs&) { return BooleanToYesNo(asM(o).fEnabled); });
    text(3065, [](const TVmObject& o, const FieldTextArgs& a) {
        return BooleanToYesNo(a.loc == 0 ? asM(o).fNeverReportIncLessThan
                                         : asM(o).fNeverReportDecLessThan);
    });
    text(3561, [](const TVmObject& o, const FieldTextArgs&) { return asM(o).fName; });
    text(3991, [](const TVmObject& o, const FieldTextArgs&) {
        return asM(o).fCategoryList.CategoriesAsCSVString();
    });
    text(4062, [](const TVmObject& o, const FieldTextArgs&) {
        return std::string(asM(o).fActiontoTake < 3 ? kActions[asM(o).fActiontoTake] : "");
    });
    put(250, [](TBasicCustomMonitor& m, int32_t loc, const std::string& t, std::string&) {
        double v = 0;
        if (!textutil::tryParseReal(t, v)) return;
        if (loc == 0) m.fIncreaseValue = v;
        if (loc == 1) m.fDecreaseValue = v;
    });
    put(469, [](TBasicCustomMonitor& m, int32_t, const std::string& t, std::string&) {
        const ClassInfo* cls =
            m.TheDataModel ? m.TheDataModel->findVmObjectClass(t, false) : nullptr;
        if (!cls) return;
        if (cls != m.fTheObjectType) {
            m.fTheField = 0;
            m.fTheBusloc = 0;
        }
        m.fTheObjectType = cls;
        if (cls->OnlyAllowMonitoringSelfForCustomMonitor()) m.fTheObject = nullptr;
    });
    put(499, [](TBasicCustomMonitor& m, int32_t, const std::string& t, std::string&) {
        TVmObject* obj = m.TheDataModel ? m.TheDataModel->FindObjectFromSimpleString(t) : nullptr;
        if (!obj) return;
        if (m.fTheObject && &m.fTheObject->classInfo() != &obj->classInfo()) {
            m.fTheField = 0;
            m.fTheBusloc = 0;
        }
        m.fTheObject = obj;
        m.fTheObjectType = &obj->classInfo();
        if (m.fTheObjectType->OnlyAllowMonitoringSelfForCustomMonitor()) m.fTheObject = nullptr;
    });
    put(655, [](TBasicCustomMonitor& m, int32_t, const std::string& t, std::string&) {
        uint16_t field = 0;
        int32_t loc = 0;
        if (!m.fTheObjectType || !FindFieldForClassByVariableName(m.fTheObjectType, t, field, loc))
            return;
        int32_t maxLoc = 0;
        if (m.fTheObjectType->SGGetFieldAvail(field, loc, maxLoc, m.TheDataModel).empty()) return;
        TSGFieldTypeType type = variableType(m.fTheObjectType, field, loc);
        if (type != TSGFieldTypeType::SGFieldTypeSingle &&
            type != TSGFieldTypeType::SGFieldTypeInteger &&
            type != TSGFieldTypeType::SGFieldTypeString)
            return;
        m.fTheField = field;
        m.fTheBusloc = loc;
    });
    put(659, [](TBasicCustomMonitor& m, int32_t loc, const std::string& t, std::string&) {
        TVmObject** slot =
            loc == 0 ? &m.fPreFilter : (loc == 1 ? &m.fPostFilter : &m.fTrippingFilter);
        if (textutil::trim(t).empty()) {
            *slot = nullptr;
            return;
        }
        if (TVmObject* f = filterFromText(m.TheDataModel, m.fTheObjectType, t)) *slot = f;
    });
    put(2208, [](TBasicCustomMonitor& m, int32_t, const std::string& t, std::string&) {
        std::string u = textutil::upperTrim(t);
        if (u.rfind('A', 0) == 0) m.theMeaningType = TTSMonitorValueMeaning::tsmvmActualDeviation;
        if (u.rfind('P', 0) == 0) m.theMeaningType = TTSMonitorValueMeaning::tsmvmPercentDeviation;
    });
    put(2577, [](TBasicCustomMonitor& m, int32_t, const std::string& t, std::string&) {
        std::string u = textutil::upperTrim(t);
        m.fEnabled = !u.empty() && u[0] == 'Y';
    });
    put(3065, [](TBasicCustomMonitor& m, int32_t loc, const std::string& t, std::string&) {
        std::string u = textutil::upperTrim(t);
        bool on = !u.empty() && u[0] == 'Y';
        if (loc == 0) m.fNeverReportIncLessThan = on;
        if (loc == 1) m.fNeverReportDecLessThan = on;
    });
    put(3561, [](TBasicCustomMonitor& m, int32_t, const std::string& t, std::string& msg) {
        std::string name = textutil::trim(t);
        if (name.empty()) return;
        if (textutil::upper(name) == textutil::upperTrim(m.fName)) {
            m.fName = name;
            return;
        }
        auto* dm = dynamic_cast<TVmDataModel*>(m.TheDataModel);
        int index = 0;
        if (dm && dm->CustomMonitors().FindCustomMonitorByNameWithIndex(name, index)) {
            msg = "A Custom Monitor with the name " + name + " already exists.";
            return;
        }
        m.fName = name;
        if (dm) dm->CustomMonitors().sort();
    });
    put(3991, [](TBasicCustomMonitor& m, int32_t, const std::string& t, std::string&) {
        m.fCategoryList.setCategoriesAsCSVString(textutil::trim(t));
    });
    put(4062, [](TBasicCustomMonitor& m, int32_t, const std::string& t, std::string&) {
        std::string u = textutil::upperTrim(t);
        if (u.empty()) return;
        if (u[0] == 'A') m.fActiontoTake = 2;
        if (u[0] == 'L') m.fActiontoTake = 0;
        if (u[0] == 'T') m.fActiontoTake = 1;
    });
    put(4245, [](TBasicCustomMonitor& m, int32_t, const std::string& t, std::string&) {
        double v = 0;
        if (textutil::tryParseReal(t, v)) m.fMaximumTimeDelayToConsider = v;
    });
    for (uint16_t f :
         {uint16_t(659), uint16_t(2208), uint16_t(2577), uint16_t(3065), uint16_t(4062)})
        c.declareField(f).toggleAllow = [](const TVmObject&, int32_t) { return true; };
    c.declareField(2208).toggleChoices = [](const TVmObject&, int32_t,
                                            std::vector<std::string>& ch) {
        ch = {"Actual Chance", "Percent Change"};
    };
    for (uint16_t f : {uint16_t(2577), uint16_t(3065)})
        c.declareField(f).toggleChoices = [](const TVmObject&, int32_t,
                                             std::vector<std::string>& ch) {
            TVmObject::ToggleChoicesYESNO(ch);
        };
    c.declareField(4062).toggleChoices = [](const TVmObject&, int32_t,
                                            std::vector<std::string>& ch) {
        ch = {kActions[0], kActions[1], kActions[2]};
    };
    c.declareField(2208).toggleToNext = [](TVmObject& o, int32_t) {
        auto& m = asM(o);
        m.theMeaningType = m.theMeaningType == TTSMonitorValueMeaning::tsmvmPercentDeviation
                               ? TTSMonitorValueMeaning::tsmvmActualDeviation
                               : TTSMonitorValueMeaning::tsmvmPercentDeviation;
    };
    c.declareField(2577).toggleToNext = [](TVmObject& o, int32_t) {
        asM(o).fEnabled = !asM(o).fEnabled;
    };
    c.declareField(3065).toggleToNext = [](TVmObject& o, int32_t loc) {
        auto& m = asM(o);
        if (loc == 0) m.fNeverReportIncLessThan = !m.fNeverReportIncLessThan;
        if (loc == 1) m.fNeverReportDecLessThan = !m.fNeverReportDecLessThan;
    };
    c.declareField(659).toggleToNext = [](TVmObject& o, int32_t loc) {
        auto& m = asM(o);
        IFilterDirectory* d = externalLists().filters;
        if (!d) return;
        TVmObject** slot =
            loc == 0 ? &m.fPreFilter : (loc == 1 ? &m.fPostFilter : &m.fTrippingFilter);
        *slot = d->nextFilterForClass(*slot, m.fTheObjectType);
    };
    c.seal();
}

}  // namespace kx
