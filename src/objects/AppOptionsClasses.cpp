#include "objects/AppOptionsClasses.hpp"

#include <algorithm>
#include <map>

#include "core/NumberFormat.hpp"
#include "objects/AppOptionsNames.hpp"
#include "objects/CaseDataModel.hpp"
#include "objects/FieldListText.hpp"
#include "objects/ObjectSwitches.hpp"
#include "objects/OptionsContourMessLog.hpp"
#include "objects/Registry.hpp"
#include "core/TextUtil.hpp"
#include "objects/VariableNames.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TApplicationClassWithOptionList, TVmObject)
KX_VM_CLASS_DEFINE(TApplicationClass, TApplicationClassWithOptionList)
KX_VM_CLASS_DEFINE(TApplicationClassOption, TVmObject)

// ---------------------------------------------------------------------
// The table of application classes

namespace {

struct AppSpec {
    TVmAppType type;
    ClassInfo& (*cls)();
    ClassInfo& (*row)();
    const char* objectName;
    const char* name;
    const char* version;
    bool neverRegisteredNames;
};

#define KX_APP_SPEC(Cls, obj, nm, ver, never)                                \
    AppSpec {                                                                \
        Cls::kAppType, &Cls::Class, &Cls##Option::Class, obj, nm, ver, never \
    }

const std::vector<AppSpec>& appSpecs() {
    static const std::vector<AppSpec> specs = {
        KX_APP_SPEC(TOPFApplication, "OPF_Options", "OPF Analysis", "OPF_9.0", false),
        KX_APP_SPEC(TContingencyApplication, "CTG_Options", "Contingency Analysis", "CTG_9.0",
                    false),
        KX_APP_SPEC(TPVCurveApplication, "PVCurve_Options", "PV Curves", "PVQV_9.0", true),
        KX_APP_SPEC(TQVCurveApplication, "QVCurve_Options", "QV Curves", "PVQV_9.0", true),
        KX_APP_SPEC(TATCApplication, "ATC_Options", "ATC Analysis", "ATC_9.0", true),
        KX_APP_SPEC(TLimMonApplication, "Limit_Monitoring_Options", "Limit Monitoring Settings",
                    "LimMonSet_9.0", true),
        KX_APP_SPEC(TSimSolutionApplication, "Sim_Solution_Options", "Velmora Corvane", "9.0",
                    false),
        KX_APP_SPEC(TSimEnvironmentApplication, "Sim_Environment_Options", "Velmora Corvane", "9.0",
                    true),
        KX_APP_SPEC(TSimSimulationApplication, "Sim_Simulation_Options", "Velmora Corvane", "9.0",
                    true),
        KX_APP_SPEC(TSimMiscApplication, "Sim_Misc_Options", "Velmora Corvane", "9.0", false),
        KX_APP_SPEC(TVmCaseInfoApplication, "CaseInfo_Options", "Velmora Corvane", "9.0", false),
        KX_APP_SPEC(TScaleApplication, "Scale_Options", "Scaling Settings", "Scale_9.0", true),
        KX_APP_SPEC(TEquivApplication, "Equiv_Options", "Equivalence Settings", "Equivalence_9.0",
                    true),
        KX_APP_SPEC(TPTDFApplication, "PTDF_Options", "PTDF Settings", "PTDF_9.0", true),
        KX_APP_SPEC(TLODFApplication, "LODF_Options", "LODF Settings", "LODF_9.0", true),
        KX_APP_SPEC(TTLRApplication, "TLR_Options", "TLR Settings", "TLR_9.0", true),
        KX_APP_SPEC(TMessageLogApplication, "MessLog_Options", "MessageLog", "MessLog_9.0", true),
        KX_APP_SPEC(TCTGAutoInsertApplication, "CTG_AutoInsert_Options", "Contingency Auto Insert",
                    "CTG_9.0", true),
        KX_APP_SPEC(TIGAutoInsertApplication, "IG_AutoInsert_Options",
                    "Injection Group Auto Insert", "IG_10.0", true),
        KX_APP_SPEC(TUCApplication, "UC_Options", "Unit Commitment", "UC_11.0", false),
        KX_APP_SPEC(TFaultApplication, "Fault_Options", "Fault Settings", "Fault_9.0", true),
        KX_APP_SPEC(TDistributedApplication, "Distributed_Options", "Distributed Computing",
                    "DIST_9.0", false),
        KX_APP_SPEC(TContingencyPrimaryApplication, "CTGP_Options", "Contingency Primary Analysis",
                    "CTGP_9.0", false),
        KX_APP_SPEC(TSAApplication, "ScheduledActions_Options", "Scheduled Actions",
                    "ScheduledActions_1.0", false),
    };
    return specs;
}

#undef KX_APP_SPEC

const AppSpec* specOfType(TVmAppType t) {
    for (const AppSpec& s : appSpecs())
        if (s.type == t) return &s;
    return nullptr;
}

const AppSpec* specOfClass(const ClassInfo* cls) {
    for (const AppSpec& s : appSpecs())
        if (&s.cls() == cls) return &s;
    return nullptr;
}

const AppSpec* specOfRowClass(const ClassInfo* cls) {
    for (const AppSpec& s : appSpecs())
        if (&s.row() == cls) return &s;
    return nullptr;
}

// The option class descriptor behind an application class.
const ClassInfo* optionInfoOf(const ClassInfo& appCls) {
    for (const ClassInfo* c = &appCls; c; c = c->parent())
        if (const AppSpec* s = specOfClass(c))
            if (const TApplicationOptionsClass* o = ApplicationOptionsClassByType(s->type))
                return o->info;
    return nullptr;
}

bool isContingencyType(TVmAppType t) {
    return t == TVmAppType::vmaCTG || t == TVmAppType::vmaCTGPrimary;
}

// Which option class each application class forwards its declared fields
// to (set when the forwarding is installed).
std::map<const ClassInfo*, const ClassInfo*>& forwardedTo() {
    static std::map<const ClassInfo*, const ClassInfo*> m;
    return m;
}

// The display path of the root class for this class.
std::string basePath(const ClassInfo& self, TVmGenericDataModel* dm) {
    return TVmObject::Class().hook(&ClassHooks::objectPathPretty)(self, dm);
}

const TApplicationClass& asApp(const TVmObject& o) {
    return static_cast<const TApplicationClass&>(o);
}
TApplicationClass& asApp(TVmObject& o) {
    return static_cast<TApplicationClass&>(o);
}

// Declares in the application class every field that the option class (and
// its option ancestors) declares, forwarding each aspect to the option
// object; the root object answers what the option object leaves empty.
void installForwarding(ClassInfo& appCls, const ClassInfo& optCls) {
    auto& fwd = forwardedTo();
    auto it = fwd.find(&appCls);
    if (it != fwd.end() && it->second == &optCls) return;
    fwd[&appCls] = &optCls;
    std::vector<uint16_t> fields;
    for (const ClassInfo* c = &optCls; c && c != &TVmObject::Class(); c = c->parent())
        for (const FieldDecl& d : c->ownFields())
            fields.push_back(d.field);
    std::sort(fields.begin(), fields.end());
    fields.erase(std::unique(fields.begin(), fields.end()), fields.end());
    const ClassInfo& root = TVmObject::Class();
    for (uint16_t f : fields) {
        FieldDecl& d = appCls.declareField(f);
        d.text = [f, &root](const TVmObject& o, const FieldTextArgs& a) {
            std::string t;
            if (const TApplicationOptions* opt = asApp(o).getOptions())
                t = opt->SGGetFieldObj(f, a.loc, a.digits, a.decimals);
            if (t.empty())
                if (auto* b = root.aspect(f, &FieldDecl::text)) t = (*b)(o, a);
            return t;
        };
        d.value = [f, &root](const TVmObject& o, int32_t loc, TOutputType ot, bool& valid) {
            valid = false;
            if (const TApplicationOptions* opt = asApp(o).getOptions()) {
                double v = opt->SGGetValueObj(f, loc, ot, valid);
                if (valid) return v;
            }
            if (auto* b = root.aspect(f, &FieldDecl::value)) return (*b)(o, loc, ot, valid);
            return 0.0;
        };
        d.put = [f, &root](TVmObject& o, int32_t loc, const std::string& text,
                           std::string& message) {
            if (TApplicationOptions* opt = asApp(o).getOptions())
                if (opt->PutDataWithMessage(f, loc, text, message)) return true;
            if (auto* b = root.aspect(f, &FieldDecl::put)) {
                std::string baseMessage;
                if ((*b)(o, loc, text, baseMessage)) {
                    message.clear();
                    return true;
                }
                if (message.empty()) message = baseMessage;
            }
            return false;
        };
        d.enterLevel = [f, &root](const TVmObject& o, int32_t loc) {
            int32_t level = kLevelNever;
            if (const TApplicationOptions* opt = asApp(o).getOptions())
                level = opt->EnterAuthorityLevel(f, loc);
            if (level < 0)
                if (auto* b = root.aspect(f, &FieldDecl::enterLevel)) level = (*b)(o, loc);
            return level;
        };
        d.enabled = [f](const TVmObject& o, TOutputType ot, int32_t loc, std::string& e) {
            if (const TApplicationOptions* opt = asApp(o).getOptions())
                return opt->GetFieldEnabled(ot, f, loc, e);
            return TFieldEnabled{1};
        };
        d.toggleAllow = [f](const TVmObject& o, int32_t loc) {
            const TApplicationOptions* opt = asApp(o).getOptions();
            return opt ? opt->ToggleAllow(f, loc) : false;
        };
        d.toggleChoices = [f](const TVmObject& o, int32_t loc, std::vector<std::string>& c) {
            c.clear();
            if (const TApplicationOptions* opt = asApp(o).getOptions())
                opt->ToggleChoices(f, loc, c);
        };
        d.toggleToNext = [f](TVmObject& o, int32_t loc) {
            if (TApplicationOptions* opt = asApp(o).getOptions()) opt->ToggleToNext(f, loc);
        };
        // The option object's answer; when false the class descriptor falls
        // back to the application object's own (the base) answer.
        d.colorable = [f](const TVmObject& o, int32_t loc) {
            const TApplicationOptions* opt = asApp(o).getOptions();
            return opt && opt->classInfo().Colorable(*opt, f, loc);
        };
        d.colorableNone = [f](const TVmObject& o, int32_t loc) {
            const TApplicationOptions* opt = asApp(o).getOptions();
            return opt ? opt->classInfo().ColorableNoneString(*opt, f, loc)
                       : o.ColorableNoneString();
        };
    }
}

// The chooser text split at its first backslash: folder before, name after.
void splitAvail(const std::string& avail, std::string& folder, std::string& name) {
    std::size_t p = avail.find('\\');
    if (p == std::string::npos) {
        folder.clear();
        name = avail;
    } else {
        folder = avail.substr(0, p);
        name = avail.substr(p + 1);
    }
}

const TApplicationClassOption& asRow(const TVmObject& o) {
    return static_cast<const TApplicationClassOption&>(o);
}

std::string rowAvail(const TApplicationClassOption& r) {
    return r.AppClass ? r.AppClass->SpecialGetFieldAvail(r.MySGFieldType, r.MyBusLoc)
                      : std::string();
}

std::string rowOptionName(const TApplicationClassOption& r) {
    if (!r.AppClass) return {};
    bool saved = objectSwitches().UseNewVariableNames;
    objectSwitches().UseNewVariableNames = true;
    std::string n = GetVariableNameForObject(r.AppClass, r.MySGFieldType, r.MyBusLoc);
    objectSwitches().UseNewVariableNames = saved;
    return n;
}

std::string rowValue(const TApplicationClassOption& r) {
    if (!r.AppClass) return {};
    bool numeric = false;
    double v =
        r.AppClass->SGGetValueObj(r.MySGFieldType, r.MyBusLoc, TOutputType::otPresent, numeric);
    std::string t;
    if (numeric)
        t = FormatReal(RoundToSignificant(v, 7), 0, -15);
    else
        t = r.AppClass->SGGetFieldObj(r.MySGFieldType, r.MyBusLoc, 12, 6);
    t = textutil::trim(t);
    // Trailing zeros after the decimal point are dropped.
    std::size_t dot = t.find('.');
    if (dot != std::string::npos && t.find_first_not_of("-0123456789.") == std::string::npos) {
        while (!t.empty() && t.back() == '0')
            t.pop_back();
        if (!t.empty() && t.back() == '.') t.pop_back();
    }
    return t;
}

}  // namespace

// ---------------------------------------------------------------------
// Contingency solution-option rows

const std::vector<TSGFieldTypeRec>& contingencySolutionOptionRows() {
    static const std::vector<TSGFieldTypeRec> rows = {
        {729, 0}, {730, 0}, {599, 0}, {599, 1}, {600, 1},  {600, 3},  {735, 0},
        {601, 0}, {601, 1}, {593, 0}, {593, 1}, {1315, 0}, {594, 0},  {1268, 0},
        {595, 0}, {738, 0}, {736, 0}, {596, 0}, {737, 0},  {1337, 0}, {1765, 0}};
    return rows;
}

namespace {

bool isContingencySolutionField(uint16_t field, int32_t loc) {
    for (const TSGFieldTypeRec& r : contingencySolutionOptionRows())
        if (r.TheField == field && r.busloc == loc) return true;
    return false;
}

}  // namespace

// ---------------------------------------------------------------------
// TApplicationClassWithOptionList

TApplicationClassWithOptionList::TApplicationClassWithOptionList() = default;
TApplicationClassWithOptionList::~TApplicationClassWithOptionList() = default;

bool TApplicationClassWithOptionList::OptionFieldIncluded(uint16_t, int32_t) const {
    return true;
}

VmPtr<TApplicationClassOption> TApplicationClassWithOptionList::createOptionRow(uint16_t field,
                                                                                int32_t loc) {
    return makeVm<TApplicationClassOption>(this, field, loc);
}

void TApplicationClassWithOptionList::appendOptionRow(uint16_t field, int32_t loc) {
    if (!PROTECTED_ListofOptions)
        PROTECTED_ListofOptions = std::make_unique<std::vector<VmPtr<TApplicationClassOption>>>();
    PROTECTED_ListofOptions->push_back(createOptionRow(field, loc));
}

void TApplicationClassWithOptionList::sortOptionRows() {
    if (!PROTECTED_ListofOptions) return;
    struct Keyed {
        std::string folder, name;
        VmPtr<TApplicationClassOption> row;
    };
    std::vector<Keyed> keyed;
    for (auto& r : *PROTECTED_ListofOptions) {
        std::string folder, name;
        splitAvail(SpecialGetFieldAvail(r->MySGFieldType, r->MyBusLoc), folder, name);
        keyed.push_back({textutil::upperTrim(folder), textutil::upperTrim(name), std::move(r)});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        int c = textutil::compareOrdinal(a.folder, b.folder);
        if (c != 0) return c < 0;
        return textutil::compareOrdinal(a.name, b.name) < 0;
    });
    PROTECTED_ListofOptions->clear();
    for (auto& k : keyed)
        PROTECTED_ListofOptions->push_back(std::move(k.row));
}

void TApplicationClassWithOptionList::BuildListOfOptions() {
    if (PROTECTED_ListofOptions) return;
    PROTECTED_ListofOptions = std::make_unique<std::vector<VmPtr<TApplicationClassOption>>>();
    TSGFieldList all;
    addAllFields(classInfo(), all, nullptr);
    for (int32_t i = 0; i < all.Count(); ++i) {
        const TSGFieldTypeBusLoc* it = all.item(i);
        auto f = static_cast<uint16_t>(it->TheField & 0xFFFF);
        if (OptionFieldIncluded(f, it->busloc)) appendOptionRow(f, it->busloc);
    }
    sortOptionRows();
}

void TApplicationClassWithOptionList::RemoveOptionsFromList(
    std::vector<TApplicationClassOption*>&) const {}

const ClassInfo& TApplicationClassWithOptionList::MyAppClassOptionClass() const {
    return TApplicationClassOption::Class();
}

std::string TApplicationClassWithOptionList::SpecialGetFieldAvail(uint16_t field,
                                                                  int32_t loc) const {
    return classInfo().SGGetFieldAvail(field, loc);
}

void TApplicationClassWithOptionList::GetListOfOptions(
    std::vector<TApplicationClassOption*>& list) {
    BuildListOfOptions();
    list.clear();
    for (auto& r : *PROTECTED_ListofOptions)
        list.push_back(r.get());
    RemoveOptionsFromList(list);
    std::vector<std::pair<std::string, TApplicationClassOption*>> keyed;
    for (TApplicationClassOption* r : list)
        keyed.emplace_back(textutil::upper(rowOptionName(*r)), r);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return textutil::compareOrdinal(a.first, b.first) < 0;
    });
    list.clear();
    for (auto& k : keyed)
        list.push_back(k.second);
}

TApplicationClassOption* TApplicationClassWithOptionList::FindOptionByName(
    const std::string& name) {
    BuildListOfOptions();
    uint16_t field = 0;
    int32_t loc = 0;
    if (!FindFieldForObjectByVariableName(this, textutil::upperTrim(name), field, loc))
        return nullptr;
    for (auto& r : *PROTECTED_ListofOptions)
        if (r->MySGFieldType == field && r->MyBusLoc == loc) return r.get();
    return nullptr;
}

// ---------------------------------------------------------------------
// TApplicationClass

TApplicationClass::TApplicationClass() = default;
TApplicationClass::~TApplicationClass() = default;

void TApplicationClass::setName(const std::string& name) {
    std::string t = textutil::trim(name);
    name_ = t.empty() ? "UNKNOWN APPLICATION" : t;
}

void TApplicationClass::setVersion(const std::string& version) {
    std::string t = textutil::trim(version);
    version_ = t.empty() ? "UNKNOWN VERSION" : t;
}

std::string TApplicationClass::getLastExceptionMessage(const std::string& msgIntro,
                                                       const std::string& msgEnd) const {
    if (!lastException_) return {};
    return msgIntro + lastException_->what() + msgEnd;
}

void TApplicationClass::createOptions(bool destroyOld) {
    if (destroyOld) options_.reset();
    if (options_) return;
    if (const TApplicationOptionsClass* c = ApplicationOptionsClassByType(getVmAppType())) {
        options_ = c->createInstance();
        if (c->info) installForwarding(const_cast<ClassInfo&>(classInfo()), *c->info);
    }
}

void TApplicationClass::initApplication(const std::string& name, const std::string& version,
                                        TVmAppType type) {
    setName(name);
    setVersion(version);
    appType_ = type;
    createOptions(false);
}

bool TApplicationClass::ReadSubObjects(TAuxLineReader& reader, char delimiter,
                                       const ClassInfo* cls) {
    if (options_ && options_->ReadSubObjects(reader, delimiter, cls)) return true;
    return TVmObject::ReadSubObjects(reader, delimiter, cls);
}

void TApplicationClass::WriteSubObjects(std::vector<std::string>& lines, char delimiter,
                                        const ClassInfo* cls, int indent) const {
    if (options_) options_->WriteSubObjects(lines, delimiter, cls, indent);
    TVmObject::WriteSubObjects(lines, delimiter, cls, indent);
}

// ---------------------------------------------------------------------
// Specialities of the solution and contingency applications

bool TApplicationClass::OptionFieldIncluded(uint16_t field, int32_t loc) const {
    if (isContingencyType(getVmAppType())) return field != 3098;
    return TApplicationClassWithOptionList::OptionFieldIncluded(field, loc);
}

void TApplicationClass::BuildListOfOptions() {
    if (PROTECTED_ListofOptions) return;
    TApplicationClassWithOptionList::BuildListOfOptions();
    if (isContingencyType(getVmAppType())) {
        for (const TSGFieldTypeRec& r : contingencySolutionOptionRows())
            appendOptionRow(static_cast<uint16_t>(r.TheField), r.busloc);
        sortOptionRows();
    }
}

void TApplicationClass::RemoveOptionsFromList(std::vector<TApplicationClassOption*>& list) const {
    if (getVmAppType() != TVmAppType::vmaSOL) return;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const TApplicationClassOption* r) {
                                  return r->MySGFieldType == 600 &&
                                         (r->MyBusLoc == 0 || r->MyBusLoc == 1);
                              }),
               list.end());
}

std::string TApplicationClass::SpecialGetFieldAvail(uint16_t field, int32_t loc) const {
    if (isContingencyType(getVmAppType()) && isContingencySolutionField(field, loc)) {
        int32_t mapped = loc;
        if (field == 600 && loc == 1) mapped = 0;
        if (field == 600 && loc == 3) mapped = 2;
        std::string text;
        if (const TApplicationOptionsClass* sol = ApplicationOptionsClassByType(TVmAppType::vmaSOL))
            if (sol->info) text = sol->info->SGGetFieldAvail(field, mapped);
        return "Solution Options\\" + text;
    }
    return TApplicationClassWithOptionList::SpecialGetFieldAvail(field, loc);
}

namespace {

bool inWeccRasSet(TVmAppType t, uint16_t field, int32_t loc) {
    if (t == TVmAppType::vmaSOL) {
        for (const TSGFieldTypeRec& r : contingencySolutionOptionRows()) {
            int32_t l = r.busloc;
            if (r.TheField == 600 && l == 1) l = 0;
            if (r.TheField == 600 && l == 3) l = 2;
            if (r.TheField == field && l == loc) return true;
        }
        return false;
    }
    if (!isContingencyType(t)) return false;
    if (isContingencySolutionField(field, loc)) return true;
    switch (field) {
        case 600:
        case 981:
        case 2124:
        case 2743:
        case 2753:
        case 3610:
            return true;
        case 3609:
            return t == TVmAppType::vmaCTG;
        default:
            return field >= 696 && field <= 700 && loc > 0;
    }
}

}  // namespace

void TApplicationClass::GetListOfOptionsForWECCRASCTG(std::vector<TApplicationClassOption*>& list) {
    BuildListOfOptions();
    list.clear();
    for (auto& r : *PROTECTED_ListofOptions)
        if (inWeccRasSet(getVmAppType(), r->MySGFieldType, r->MyBusLoc)) list.push_back(r.get());
}

void TApplicationClass::addFileFormatFieldsExceptForWECCRASCTG(TSGFieldList& list) const {
    TSGFieldList all;
    classInfo().addFileFormatFields(all);
    for (int32_t i = 0; i < all.Count(); ++i) {
        const TSGFieldTypeBusLoc* it = all.item(i);
        if (inWeccRasSet(getVmAppType(), static_cast<uint16_t>(it->TheField & 0xFFFF), it->busloc))
            continue;
        list.addfield(it->TheField, it->busloc, it->digits, it->rod);
    }
}

#define KX_APPLICATION_CLASS_IMPL(Name)                                                 \
    KX_VM_CLASS_DEFINE(Name, TApplicationClass)                                         \
    KX_VM_CLASS_DEFINE(Name##Option, TApplicationClassOption)                           \
    Name::Name() {                                                                      \
        const AppSpec* s = specOfType(kAppType);                                        \
        initApplication(s->name, s->version, kAppType);                                 \
    }                                                                                   \
    const ClassInfo& Name::MyAppClassOptionClass() const {                              \
        return Name##Option::Class();                                                   \
    }                                                                                   \
    VmPtr<TApplicationClassOption> Name::createOptionRow(uint16_t field, int32_t loc) { \
        return makeVm<Name##Option>(this, field, loc);                                  \
    }

KX_APPLICATION_CLASS_IMPL(TOPFApplication)
KX_APPLICATION_CLASS_IMPL(TContingencyApplication)
KX_APPLICATION_CLASS_IMPL(TPVCurveApplication)
KX_APPLICATION_CLASS_IMPL(TQVCurveApplication)
KX_APPLICATION_CLASS_IMPL(TATCApplication)
KX_APPLICATION_CLASS_IMPL(TLimMonApplication)
KX_APPLICATION_CLASS_IMPL(TSimSolutionApplication)
KX_APPLICATION_CLASS_IMPL(TSimEnvironmentApplication)
KX_APPLICATION_CLASS_IMPL(TSimSimulationApplication)
KX_APPLICATION_CLASS_IMPL(TSimMiscApplication)
KX_APPLICATION_CLASS_IMPL(TVmCaseInfoApplication)
KX_APPLICATION_CLASS_IMPL(TScaleApplication)
KX_APPLICATION_CLASS_IMPL(TEquivApplication)
KX_APPLICATION_CLASS_IMPL(TPTDFApplication)
KX_APPLICATION_CLASS_IMPL(TLODFApplication)
KX_APPLICATION_CLASS_IMPL(TTLRApplication)
KX_APPLICATION_CLASS_IMPL(TMessageLogApplication)
KX_APPLICATION_CLASS_IMPL(TCTGAutoInsertApplication)
KX_APPLICATION_CLASS_IMPL(TIGAutoInsertApplication)
KX_APPLICATION_CLASS_IMPL(TUCApplication)
KX_APPLICATION_CLASS_IMPL(TFaultApplication)
KX_APPLICATION_CLASS_IMPL(TDistributedApplication)
KX_APPLICATION_CLASS_IMPL(TContingencyPrimaryApplication)
KX_APPLICATION_CLASS_IMPL(TSAApplication)

#undef KX_APPLICATION_CLASS_IMPL

// ---------------------------------------------------------------------
// Option rows

TFieldEnabled TApplicationClassOption::GetFieldEnabled(TOutputType, uint16_t, int32_t,
                                                       std::string& explanation) const {
    explanation = AppClass ? AppClass->classInfo().sgGetFieldDescription(MySGFieldType, MyBusLoc)
                           : std::string();
    return 2;
}

int32_t TApplicationClassOption::sgGetFieldPadSpacesForAUX(uint16_t field, int32_t loc) const {
    return field == kOptionRowOption && loc == 0 ? 32 : 0;
}

const ClassInfo* MyAppClassClass(const ClassInfo* rowClass) {
    const AppSpec* s = specOfRowClass(rowClass);
    return s ? &s->cls() : nullptr;
}

// ---------------------------------------------------------------------
// The application list

const ClassInfo* ApplicationClassOfType(TVmAppType type) {
    const AppSpec* s = specOfType(type);
    return s ? &s->cls() : nullptr;
}

VmPtr<TApplicationClass> CreateApplicationOfType(TVmAppType type) {
    const AppSpec* s = specOfType(type);
    if (!s) return nullptr;
    VmPtr<TVmObject> obj(s->cls().create().release());
    if (!obj) return nullptr;
    return VmPtr<TApplicationClass>(static_cast<TApplicationClass*>(obj.release()));
}

void TApplicationList::addApp(TVmAppType theApp, bool deleteExisting) {
    int i = vmAppTypeIndex(theApp);
    if (i < 0 || i >= kVmAppTypeCount) return;
    auto& e = entries_[static_cast<std::size_t>(i)];
    if (e && !deleteExisting) return;
    e.reset();
    e = CreateApplicationOfType(theApp);
}

TApplicationClass* TApplicationList::item(int index) const {
    if (index < 0 || index >= kVmAppTypeCount) return nullptr;
    return entries_[static_cast<std::size_t>(index)].get();
}

TApplicationClass* CaseModelGetApplication(TApplicationList& list, TVmAppType type) {
    if (!specOfType(type)) return nullptr;
    if (!list.item(type)) {
        list.addApp(type, false);
        // The message-log options show the settings of the program's
        // message-log list, when the program has its window.
        if (type == TVmAppType::vmaMessLog)
            if (TApplicationClass* a = list.item(type))
                if (auto* o = dynamic_cast<TMessLogOptions*>(a->getOptions()))
                    o->thelist = ProgramMessageLogList();
    }
    return list.item(type);
}

TApplicationClass* MirrorModelGetApplication(TApplicationList& list, TVmAppType type) {
    using A = TVmAppType;
    if (type != A::vmaSOL && type != A::vmaENV && type != A::vmaSIM && type != A::vmaVmCaseInfo)
        return nullptr;
    return CaseModelGetApplication(list, type);
}

void AddApplicationObjectClasses(std::vector<const ClassInfo*>& list) {
    using A = TVmAppType;
    static const A order[] = {
        A::vmaDistributed, A::vmaLPOPF,      A::vmaUC,  A::vmaSOL,     A::vmaENV,   A::vmaSIM,
        A::vmaVmCaseInfo,  A::vmaQVC,        A::vmaPVC, A::vmaScale,   A::vmaFault, A::vmaEquiv,
        A::vmaPTDF,        A::vmaLODF,       A::vmaTLR, A::vmaMessLog, A::vmaIGAI,  A::vmaCTGAI,
        A::vmaCTG,         A::vmaCTGPrimary, A::vmaLMS, A::vmaATC,     A::vmaSA};
    for (A t : order) {
        const AppSpec* s = specOfType(t);
        list.push_back(&s->cls());
        list.push_back(&s->row());
    }
}

std::vector<TVmObject*> GetApplicationObjectsOfClass(TApplicationList& list, const ClassInfo* cls) {
    std::vector<TVmObject*> out;
    if (!cls) return out;
    for (const AppSpec& s : appSpecs()) {
        if (cls->inheritsFrom(&s.cls())) {
            if (TApplicationClass* a = CaseModelGetApplication(list, s.type)) out.push_back(a);
            return out;
        }
        if (cls->inheritsFrom(&s.row())) {
            if (TApplicationClass* a = CaseModelGetApplication(list, s.type)) {
                std::vector<TApplicationClassOption*> rows;
                a->GetListOfOptions(rows);
                out.assign(rows.begin(), rows.end());
            }
            return out;
        }
    }
    return out;
}

TVmObject* FindApplicationObjectFromKey(TApplicationList& list, const ClassInfo* cls,
                                        const std::string& optionName) {
    if (!cls) return nullptr;
    for (const AppSpec& s : appSpecs()) {
        if (cls->inheritsFrom(&s.cls())) return CaseModelGetApplication(list, s.type);
        if (cls->inheritsFrom(&s.row())) {
            TApplicationClass* a = CaseModelGetApplication(list, s.type);
            return a ? a->FindOptionByName(optionName) : nullptr;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------
// The application list of a case model

namespace {

// Kept with each case model, created on first use.
struct TCaseApplicationList {
    explicit TCaseApplicationList(TVmDataModel& /*model*/) {}
    TApplicationList list;
};

}  // namespace

TApplicationList& CaseApplicationList(TVmDataModel& model) {
    return model.extension<TCaseApplicationList>().list;
}

namespace {

// Makes the application and option-row classes supported classes of every
// case model, in the order of AddApplicationObjectClasses: a record of an
// application class names the model's one application object of the type,
// a record of an option-row class the row of its "Option" value.
void registerWithCaseModels() {
    std::vector<const ClassInfo*> classes;
    AddApplicationObjectClasses(classes);
    for (const ClassInfo* cls : classes) {
        if (dataModelClassRegistry().find(cls)) continue;
        TPSClassRegistration reg;
        reg.handlers.cls = cls;
        reg.handlers.findObjectFromKeyFields = [](TVmGenericDataModel& m,
                                                  KeyLookup& a) -> TVmObject* {
            auto* model = dynamic_cast<TVmDataModel*>(&m);
            if (!model) return nullptr;
            a.newOneCreated = false;
            return FindApplicationObjectFromKey(CaseApplicationList(*model), a.objectType,
                                                a.keyText(0));
        };
        reg.handlers.getListOf = [](TVmGenericDataModel& m, const ClassInfo* c,
                                    TAuxDataFilterMethod, const TVmObject*) {
            auto* model = dynamic_cast<TVmDataModel*>(&m);
            return model ? GetApplicationObjectsOfClass(CaseApplicationList(*model), c)
                         : std::vector<TVmObject*>{};
        };
        reg.Register();
    }
    resetClassLookupCache();
}

}  // namespace

// ---------------------------------------------------------------------
// Registration

namespace {

void registerOptionRowBase(Registry& r) {
    ClassInfo& c = TApplicationClassOption::Class();
    if (c.sealed()) return;
    r.addClass(c);
    using TT = TSGFieldTypeType;
    ClassHooks& h = c.hooks();
    h.objectName = [](const ClassInfo& self) {
        const ClassInfo* app = MyAppClassClass(&self);
        return app ? app->objectName() + "_Value" : std::string("ApplicationClassOption");
    };
    h.objectPathPretty = [](const ClassInfo& self, TVmGenericDataModel* dm) {
        std::string p = basePath(self, dm);
        return p.empty() ? std::string("Options by Value") : p;
    };
    h.getKeyFields = [](const ClassInfo&) {
        KeyFieldSet k;
        k.add(kOptionRowOption, 0);
        return k;
    };
    h.addFileFormatFields = [](const ClassInfo&, TSGFieldList& list) {
        list.addfield(kOptionRowFieldName, 1);
        list.addfield(kOptionRowFieldName, 0);
        list.addfield(kOptionRowOption, 0);
        list.addfield(kOptionRowValue, 0);
    };
    auto var = [&](const char* name, uint16_t field, int32_t loc) {
        c.declareVariableName(
            VarNameDecl{name, TSGFieldTypeRec{field, loc}, TT::sgFieldTypeUseDefault, ""});
    };
    var("Option", kOptionRowOption, 0);
    var("Value", kOptionRowValue, 0);
    var("Description", kOptionRowDescription, 0);
    var("FieldName", kOptionRowFieldName, 0);
    var("FieldFolder", kOptionRowFieldName, 1);
    var("ColumnHeader", kOptionRowColumnHeader, 0);

    struct RowField {
        uint16_t field;
        int32_t loc;
        const char* header;
        const char* caption;
        const char* description;
    };
    static const RowField rows[] = {
        {kOptionRowOption, 0, "Option", "Option",
         "Option: variable name of the corresponding option class"},
        {kOptionRowValue, 0, "Value", "Value", "Value: value to which the variable is assigned"},
        {kOptionRowDescription, 0, "Description", "Description", "Description of the Value"},
        {kOptionRowFieldName, 0, "Name", "Field Name", "Field Name of the Value"},
        {kOptionRowFieldName, 1, "Folder", "Field Folder", "Folder Name of the Value"},
        {kOptionRowColumnHeader, 0, "Col Header", "Column Header", "Column Header of the Value"},
    };
    auto rowsOf = [](uint16_t field) {
        std::vector<const RowField*> v;
        for (const RowField& rf : rows)
            if (rf.field == field) v.push_back(&rf);
        return v;
    };
    for (uint16_t field : {kOptionRowOption, kOptionRowValue, kOptionRowDescription,
                           kOptionRowFieldName, kOptionRowColumnHeader}) {
        auto rs = rowsOf(field);
        auto find = [rs](int32_t loc) -> const RowField* {
            for (const RowField* rf : rs)
                if (rf->loc == loc) return rf;
            return nullptr;
        };
        FieldDecl& d = c.declareField(field);
        d.avail = [find, rs](const ClassInfo&, int32_t loc, int32_t& maxLoc, TVmGenericDataModel*) {
            maxLoc = static_cast<int32_t>(rs.size()) - 1;
            const RowField* rf = find(loc);
            return rf ? std::string(rf->caption) : std::string();
        };
        d.header = [find](const ClassInfo&, int32_t loc, TVmGenericDataModel*) {
            const RowField* rf = find(loc);
            return rf ? std::string(rf->header) : std::string();
        };
        d.description = [find](const ClassInfo&, int32_t loc) {
            const RowField* rf = find(loc);
            return rf ? std::string(rf->description) : std::string();
        };
        d.text = [field](const TVmObject& o, const FieldTextArgs& a) -> std::string {
            const TApplicationClassOption& row = asRow(o);
            if (!row.AppClass) return {};
            std::string folder, name;
            switch (field) {
                case kOptionRowOption:
                    return a.loc == 0 ? textutil::trim(rowOptionName(row)) : std::string();
                case kOptionRowValue:
                    return a.loc == 0 ? rowValue(row) : std::string();
                case kOptionRowDescription:
                    return a.loc == 0
                               ? textutil::trim(row.AppClass->classInfo().sgGetFieldDescription(
                                     row.MySGFieldType, row.MyBusLoc))
                               : std::string();
                case kOptionRowColumnHeader:
                    return a.loc == 0 ? textutil::trim(row.AppClass->classInfo().SGGetColHeader(
                                            row.MySGFieldType, row.MyBusLoc))
                                      : std::string();
                case kOptionRowFieldName:
                    splitAvail(rowAvail(row), folder, name);
                    if (a.loc == 0) return textutil::trim(name);
                    if (a.loc == 1) return textutil::trim(folder);
                    return {};
                default:
                    return {};
            }
        };
        d.enterLevel = [field](const TVmObject&, int32_t loc) {
            return field == kOptionRowValue && loc == 0 ? kLevelRun : kLevelNever;
        };
        if (field == kOptionRowValue) {
            d.put = [](TVmObject& o, int32_t loc, const std::string& text, std::string& msg) {
                auto& row = const_cast<TApplicationClassOption&>(asRow(o));
                if (loc != 0 || !row.AppClass) return false;
                return row.AppClass->PutDataWithMessage(row.MySGFieldType, row.MyBusLoc, text, msg);
            };
            d.toggleAllow = [](const TVmObject& o, int32_t) {
                const TApplicationClassOption& row = asRow(o);
                return row.AppClass && row.AppClass->ToggleAllow(row.MySGFieldType, row.MyBusLoc);
            };
            d.toggleChoices = [](const TVmObject& o, int32_t, std::vector<std::string>& ch) {
                const TApplicationClassOption& row = asRow(o);
                if (row.AppClass) row.AppClass->ToggleChoices(row.MySGFieldType, row.MyBusLoc, ch);
            };
            d.toggleToNext = [](TVmObject& o, int32_t) {
                auto& row = const_cast<TApplicationClassOption&>(asRow(o));
                if (row.AppClass) row.AppClass->ToggleToNext(row.MySGFieldType, row.MyBusLoc);
            };
            d.colorable = [](const TVmObject& o, int32_t) {
                const TApplicationClassOption& row = asRow(o);
                return row.AppClass && row.AppClass->classInfo().Colorable(
                                           *row.AppClass, row.MySGFieldType, row.MyBusLoc);
            };
        } else {
            d.put = [](TVmObject&, int32_t, const std::string&, std::string&) { return false; };
        }
    }
    c.seal();
}

void registerApplicationBase(Registry& r) {
    ClassInfo& c = TApplicationClass::Class();
    if (c.sealed()) return;
    r.addClass(TApplicationClassWithOptionList::Class());
    r.addClass(c);
    ClassHooks& h = c.hooks();
    h.objectPathPretty = [](const ClassInfo& self, TVmGenericDataModel* dm) {
        std::string p = basePath(self, dm);
        return p.empty() ? std::string("Options") : p;
    };
    const ClassInfo& root = TVmObject::Class();
    h.sgGetFieldAvail = [&root](const ClassInfo& self, uint16_t field, int32_t loc, int32_t& maxLoc,
                                TVmGenericDataModel* dm) {
        maxLoc = 0;
        const ClassInfo* o = optionInfoOf(self);
        return o ? o->SGGetFieldAvail(field, loc, maxLoc, dm)
                 : root.SGGetFieldAvail(field, loc, maxLoc, dm);
    };
    h.sgGetColHeader = [&root](const ClassInfo& self, uint16_t field, int32_t loc,
                               TVmGenericDataModel* dm) {
        const ClassInfo* o = optionInfoOf(self);
        return o ? o->SGGetColHeader(field, loc, dm) : root.SGGetColHeader(field, loc, dm);
    };
    h.sgGetFieldDescription = [&root](const ClassInfo& self, uint16_t field, int32_t loc) {
        const ClassInfo* o = optionInfoOf(self);
        return o ? o->sgGetFieldDescription(field, loc) : root.sgGetFieldDescription(field, loc);
    };
    h.putDataAllowBlanksClass = [&root](const ClassInfo& self, uint16_t field) {
        const ClassInfo* o = optionInfoOf(self);
        if (o && o->PutDataAllowBlanksClass(field)) return true;
        return root.PutDataAllowBlanksClass(field);
    };
    // Fields an option class wants applied first (units before values).
    h.priorityFields = [&root](const ClassInfo& self, TSGFieldList& list, TAuxDataKeyTypes k) {
        const ClassInfo* o = optionInfoOf(self);
        if (o)
            o->PriorityFields(list, k);
        else
            root.PriorityFields(list, k);
    };
    h.subObjectClasses = [&root](const ClassInfo& self) {
        const ClassInfo* o = optionInfoOf(self);
        std::vector<const ClassInfo*> v;
        if (o) v = o->SubObjectClasses();
        if (v.empty()) v = root.SubObjectClasses();
        return v;
    };
    h.subObjectClassKind = [&root](const ClassInfo& self, const ClassInfo* sub) {
        const ClassInfo* o = optionInfoOf(self);
        TSubObjectClassKind k = o ? o->SubObjectClassKind(sub) : root.SubObjectClassKind(sub);
        if (k == TSubObjectClassKind::socOptional) k = root.SubObjectClassKind(sub);
        return k;
    };
    h.addFileFormatFields = [&root](const ClassInfo& self, TSGFieldList& list) {
        TSGFieldList temp;
        addAllFields(self, temp, nullptr);
        temp.RemoveFieldAnyBusLoc(4065);
        struct Item {
            std::string key;
            int32_t field, loc, digits, rod;
        };
        std::vector<Item> items;
        for (int32_t i = 0; i < temp.Count(); ++i) {
            const TSGFieldTypeBusLoc* it = temp.item(i);
            auto f = static_cast<uint16_t>(it->TheField & 0xFFFF);
            if (!root.SGGetFieldAvail(f, it->busloc).empty()) continue;
            if (isContingencyType(specOfClass(&self) ? specOfClass(&self)->type
                                                     : TVmAppType::vmaNone) &&
                f == 625 && it->busloc == 0)
                continue;
            items.push_back(Item{self.SGGetFieldAvail(f, it->busloc), it->TheField, it->busloc,
                                 it->digits, it->rod});
        }
        std::stable_sort(items.begin(), items.end(),
                         [](const Item& a, const Item& b) { return a.key < b.key; });
        for (const Item& i : items)
            list.addfield(i.field, i.loc, i.digits, i.rod);
    };
    c.seal();
}

}  // namespace

void registerApplicationClasses(Registry& r) {
    registerOptionRowBase(r);
    registerApplicationBase(r);
    using TT = TSGFieldTypeType;
    for (const AppSpec& s : appSpecs()) {
        ClassInfo& c = s.cls();
        if (c.sealed()) continue;
        r.addClass(c);
        r.addClass(s.row());
        c.setFactory([t = s.type]() -> std::unique_ptr<TVmObject> {
            switch (t) {
#define KX_CASE(Name)    \
    case Name::kAppType: \
        return std::make_unique<Name>();
                KX_CASE(TOPFApplication)
                KX_CASE(TContingencyApplication)
                KX_CASE(TPVCurveApplication)
                KX_CASE(TQVCurveApplication)
                KX_CASE(TATCApplication)
                KX_CASE(TLimMonApplication)
                KX_CASE(TSimSolutionApplication)
                KX_CASE(TSimEnvironmentApplication)
                KX_CASE(TSimSimulationApplication)
                KX_CASE(TSimMiscApplication)
                KX_CASE(TVmCaseInfoApplication)
                KX_CASE(TScaleApplication)
                KX_CASE(TEquivApplication)
                KX_CASE(TPTDFApplication)
                KX_CASE(TLODFApplication)
                KX_CASE(TTLRApplication)
                KX_CASE(TMessageLogApplication)
                KX_CASE(TCTGAutoInsertApplication)
                KX_CASE(TIGAutoInsertApplication)
                KX_CASE(TUCApplication)
                KX_CASE(TFaultApplication)
                KX_CASE(TDistributedApplication)
                KX_CASE(TContingencyPrimaryApplication)
                KX_CASE(TSAApplication)
#undef KX_CASE
                default:
                    return nullptr;
            }
        });
        std::string objName = s.objectName;
        c.hooks().objectName = [objName](const ClassInfo&) { return objName; };
        if (s.neverRegisteredNames)
            c.hooks().neverUseRegisteredVariableNames = [](const ClassInfo&) { return true; };
        if (isContingencyType(s.type))
            c.hooks().sgExtraSpecialFieldForWhichNotToUseBusLocIncreasesDynamically =
                [](const ClassInfo&, uint16_t field, int32_t loc) {
                    return isContingencySolutionField(field, loc);
                };
        for (const ApplicationNameTable& t : applicationNameTables()) {
            if (c.className() != t.applicationClass) continue;
            for (const ApplicationVariableName& n : t.names)
                c.declareVariableName(VarNameDecl{n.name, TSGFieldTypeRec{n.field, n.loc},
                                                  TT::sgFieldTypeUseDefault, ""});
        }
        if (const TApplicationOptionsClass* o = ApplicationOptionsClassByType(s.type))
            if (o->info) installForwarding(c, *o->info);
        c.seal();
        s.row().seal();
    }
    registerWithCaseModels();
}

}  // namespace kx
