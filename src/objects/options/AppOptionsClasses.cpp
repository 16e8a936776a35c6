#include "objects/options/AppOptionsClasses.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/text/NumberFormat.hpp"
#include "core/text/TextConvert.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/options/AppOptionsNames.hpp"
#include "objects/base/FieldListText.hpp"
#include "objects/base/FieldTable.hpp"
#include "objects/base/ObjectSwitches.hpp"
#include "objects/base/Registry.hpp"
#include "objects/base/VariableNames.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TApplicationClassWithOptionList, TVmObject)
KX_VM_CLASS_DEFINE(TApplicationClass, TApplicationClassWithOptionList)
KX_VM_CLASS_DEFINE(TApplicationClassOption, TVmObject)

// ---------------------------------------------------------------------
// The table of application classes

namespace {

// One tool: its application type, class names, factory, object type, name,
// version and whether files may carry its registered variable names.
struct ToolEntry {
    TVmAppType type;
    const char* className;  // the option-row class adds "Option"
    std::unique_ptr<TVmObject> (*create)();
    const char* objectName;
    const char* name;
    const char* version;
    bool neverRegisteredNames;

    ClassInfo& cls() const { return toolApplicationClass(type); }
    ClassInfo& row() const { return toolOptionRowClass(type); }
};

template <class App>
ToolEntry tool(const char* className, const char* objectName, const char* name, const char* version,
               bool neverRegisteredNames) {
    return ToolEntry{
        App::kAppType,       className, [] { return std::unique_ptr<TVmObject>(new App()); },
        objectName,          name,      version,
        neverRegisteredNames};
}

const std::vector<ToolEntry>& toolEntries() {
    static const std::vector<ToolEntry> entries = {
        tool<TOPFApplication>("TOPFApplication", "OPF_Options", "OPF Analysis", "OPF_9.0", false),
        tool<TContingencyApplication>("TContingencyApplication", "CTG_Options",
                                      "Contingency Analysis", "CTG_9.0", false),
        tool<TPVCurveApplication>("TPVCurveApplication", "PVCurve_Options", "PV Curves", "PVQV_9.0",
                                  true),
        tool<TQVCurveApplication>("TQVCurveApplication", "QVCurve_Options", "QV Curves", "PVQV_9.0",
                                  true),
        tool<TATCApplication>("TATCApplication", "ATC_Options", "ATC Analysis", "ATC_9.0", true),
        tool<TLimMonApplication>("TLimMonApplication", "Limit_Monitoring_Options",
                                 "Limit Monitoring Settings", "LimMonSet_9.0", true),
        tool<TSimSolutionApplication>("TSimSolutionApplication", "Sim_Solution_Options",
                                      "Velmora Corvane", "9.0", false),
        tool<TSimEnvironmentApplication>("TSimEnvironmentApplication", "Sim_Environment_Options",
                                         "Velmora Corvane", "9.0", true),
        tool<TSimSimulationApplication>("TSimSimulationApplication", "Sim_Simulation_Options",
                                        "Velmora Corvane", "9.0", true),
        tool<TSimMiscApplication>("TSimMiscApplication", "Sim_Misc_Options", "Velmora Corvane",
                                  "9.0", false),
        tool<TVmCaseInfoApplication>("TVmCaseInfoApplication", "CaseInfo_Options",
                                     "Velmora Corvane", "9.0", false),
        tool<TScaleApplication>("TScaleApplication", "Scale_Options", "Scaling Settings",
                                "Scale_9.0", true),
        tool<TEquivApplication>("TEquivApplication", "Equiv_Options", "Equivalence Settings",
                                "Equivalence_9.0", true),
        tool<TPTDFApplication>("TPTDFApplication", "PTDF_Options", "PTDF Settings", "PTDF_9.0",
                               true),
        tool<TLODFApplication>("TLODFApplication", "LODF_Options", "LODF Settings", "LODF_9.0",
                               true),
        tool<TTLRApplication>("TTLRApplication", "TLR_Options", "TLR Settings", "TLR_9.0", true),
        tool<TMessageLogApplication>("TMessageLogApplication", "MessLog_Options", "MessageLog",
                                     "MessLog_9.0", true),
        tool<TCTGAutoInsertApplication>("TCTGAutoInsertApplication", "CTG_AutoInsert_Options",
                                        "Contingency Auto Insert", "CTG_9.0", true),
        tool<TIGAutoInsertApplication>("TIGAutoInsertApplication", "IG_AutoInsert_Options",
                                       "Injection Group Auto Insert", "IG_10.0", true),
        tool<TUCApplication>("TUCApplication", "UC_Options", "Unit Commitment", "UC_11.0", false),
        tool<TFaultApplication>("TFaultApplication", "Fault_Options", "Fault Settings", "Fault_9.0",
                                true),
        tool<TDistributedApplication>("TDistributedApplication", "Distributed_Options",
                                      "Distributed Computing", "DIST_9.0", false),
        tool<TContingencyPrimaryApplication>("TContingencyPrimaryApplication", "CTGP_Options",
                                             "Contingency Primary Analysis", "CTGP_9.0", false),
        tool<TSAApplication>("TSAApplication", "ScheduledActions_Options", "Scheduled Actions",
                             "ScheduledActions_1.0", false),
    };
    return entries;
}

// The descriptors of the tools' application and option-row classes, made
// together on first use.
struct ToolClasses {
    std::array<std::unique_ptr<ClassInfo>, kVmAppTypeCount> app, row;
};

const ToolClasses& toolClasses() {
    static const ToolClasses classes = [] {
        ToolClasses c;
        for (const ToolEntry& s : toolEntries()) {
            auto i = static_cast<std::size_t>(vmAppTypeIndex(s.type));
            c.app[i] = std::make_unique<ClassInfo>(s.className, &TApplicationClass::Class());
            c.row[i] = std::make_unique<ClassInfo>(std::string(s.className) + "Option",
                                                   &TApplicationClassOption::Class());
        }
        return c;
    }();
    return classes;
}

const ToolEntry* entryOfType(TVmAppType t) {
    for (const ToolEntry& s : toolEntries())
        if (s.type == t) return &s;
    return nullptr;
}

const ToolEntry* entryOfClass(const ClassInfo* cls) {
    for (const ToolEntry& s : toolEntries())
        if (&s.cls() == cls) return &s;
    return nullptr;
}

const ToolEntry* entryOfRowClass(const ClassInfo* cls) {
    for (const ToolEntry& s : toolEntries())
        if (&s.row() == cls) return &s;
    return nullptr;
}

// The option class descriptor behind an application class.
const ClassInfo* optionInfoOf(const ClassInfo& appCls) {
    for (const ClassInfo* c = &appCls; c; c = c->parent())
        if (const ToolEntry* s = entryOfClass(c))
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

// Text, value, entry and level of field `f`: the option object's answer,
// the root object's where the option object leaves it empty.
void forwardValueAspects(FieldDecl& d, uint16_t f, const ClassInfo& root) {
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
    d.put = [f, &root](TVmObject& o, int32_t loc, const std::string& text, std::string& message) {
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
}

// Enabled rule, toggles and colour of field `f`: the option object's.
void forwardToggleAspects(FieldDecl& d, uint16_t f) {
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
        if (const TApplicationOptions* opt = asApp(o).getOptions()) opt->ToggleChoices(f, loc, c);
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
        return opt ? opt->classInfo().ColorableNoneString(*opt, f, loc) : o.ColorableNoneString();
    };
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
    for (uint16_t f : fields) {
        FieldDecl& d = appCls.declareField(f);
        forwardValueAspects(d, f, TVmObject::Class());
        forwardToggleAspects(d, f);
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

// A number with seven significant digits, also of values far below one
// (small tolerances): as many optional decimals as reach the seventh digit.
std::string sevenSignificant(double v) {
    const double r = RoundToSignificant(v, 7);
    int decimals = 0;
    if (r != 0 && std::isfinite(r)) {
        const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(r))));
        decimals = std::max(0, 6 - exponent);
    }
    return FormatReal(r, 0, -decimals);
}

// Whether a text is a plain decimal number (digits, an optional sign and
// one decimal separator).
bool isPlainNumber(const std::string& t) {
    std::size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
    bool digit = false, point = false;
    for (; i < t.size(); ++i) {
        if (t[i] >= '0' && t[i] <= '9') {
            digit = true;
        } else if ((t[i] == '.' || t[i] == ',') && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

std::string rowValue(const TApplicationClassOption& r) {
    if (!r.AppClass) return {};
    bool numeric = false;
    double v =
        r.AppClass->SGGetValueObj(r.MySGFieldType, r.MyBusLoc, TOutputType::otPresent, numeric);
    std::string t;
    if (numeric) {
        t = sevenSignificant(v);
    } else {
        t = textutil::trim(r.AppClass->SGGetFieldObj(r.MySGFieldType, r.MyBusLoc, 12, 6));
        // A number given only as text (option classes that answer no
        // values) is read again with every decimal and shown like a value,
        // so that six decimals do not cut a small tolerance.
        if (isPlainNumber(t)) {
            bool ok = false;
            double x = TryTextToReal(
                textutil::trim(r.AppClass->SGGetFieldObj(r.MySGFieldType, r.MyBusLoc, 0, 40)), 0.0,
                ok);
            if (ok) t = sevenSignificant(x);
        }
    }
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

ClassInfo& toolApplicationClass(TVmAppType type) {
    return *toolClasses().app[static_cast<std::size_t>(vmAppTypeIndex(type))];
}

ClassInfo& toolOptionRowClass(TVmAppType type) {
    return *toolClasses().row[static_cast<std::size_t>(vmAppTypeIndex(type))];
}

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

void TApplicationClass::initApplicationOfType(TVmAppType type) {
    const ToolEntry* s = entryOfType(type);
    setName(s->name);
    setVersion(s->version);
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
    const ToolEntry* s = entryOfRowClass(rowClass);
    return s ? &s->cls() : nullptr;
}

// ---------------------------------------------------------------------
// The application list

const ClassInfo* ApplicationClassOfType(TVmAppType type) {
    const ToolEntry* s = entryOfType(type);
    return s ? &s->cls() : nullptr;
}

// ---------------------------------------------------------------------
// Registration

namespace {

using Row = TApplicationClassOption;

// The toggles and colour of a row's "Value" are those of its option, at
// every location of the field.
bool valueToggles(const TVmObject& o, int32_t) {
    const Row& row = asRow(o);
    return row.AppClass && row.AppClass->ToggleAllow(row.MySGFieldType, row.MyBusLoc);
}
void valueChoices(const TVmObject& o, int32_t, std::vector<std::string>& ch) {
    const Row& row = asRow(o);
    if (row.AppClass) row.AppClass->ToggleChoices(row.MySGFieldType, row.MyBusLoc, ch);
}
void valueNext(TVmObject& o, int32_t) {
    auto& row = static_cast<Row&>(o);
    if (row.AppClass) row.AppClass->ToggleToNext(row.MySGFieldType, row.MyBusLoc);
}

// A row field read from the application object; empty without one.
template <std::string (*Read)(const Row&)>
std::string fromApplication(const Row& row, const FieldTextArgs&) {
    return row.AppClass ? Read(row) : std::string();
}

std::string optionText(const Row& row) {
    return textutil::trim(rowOptionName(row));
}
std::string descriptionText(const Row& row) {
    return textutil::trim(
        row.AppClass->classInfo().sgGetFieldDescription(row.MySGFieldType, row.MyBusLoc));
}
std::string columnHeaderText(const Row& row) {
    return textutil::trim(
        row.AppClass->classInfo().SGGetColHeader(row.MySGFieldType, row.MyBusLoc));
}
std::string fieldNameText(const Row& row) {
    std::string folder, name;
    splitAvail(rowAvail(row), folder, name);
    return textutil::trim(name);
}
std::string folderText(const Row& row) {
    std::string folder, name;
    splitAvail(rowAvail(row), folder, name);
    return textutil::trim(folder);
}

// The option-row fields: only "Value" can be entered, and it writes the
// option itself.
void declareOptionRowFields(FieldTable<Row>& t) {
    t.globalRows(false);
    t.answerNumbers(false);
    t.custom(kOptionRowOption, 0, "Option", FieldRowKind::Text)
        .format(fromApplication<optionText>)
        .fixedCaption("Option")
        .header("Option")
        .description("Option: variable name of the corresponding option class");
    FieldDecl& value =
        t.custom(kOptionRowValue, 0, "Value", FieldRowKind::Text)
            .format(fromApplication<rowValue>)
            .put([](Row& row, int32_t, const std::string& text, std::string& msg) {
                return row.AppClass &&
                       row.AppClass->PutDataWithMessage(row.MySGFieldType, row.MyBusLoc, text, msg);
            })
            .fixedCaption("Value")
            .header("Value")
            .description("Value: value to which the variable is assigned")
            .irregular();
    value.toggleAllow = valueToggles;
    value.toggleChoices = valueChoices;
    value.toggleToNext = valueNext;
    value.colorable = [](const TVmObject& o, int32_t) {
        const Row& row = asRow(o);
        return row.AppClass &&
               row.AppClass->classInfo().Colorable(*row.AppClass, row.MySGFieldType, row.MyBusLoc);
    };
    FieldDecl& otherValues = t.otherLocations(kOptionRowValue);
    otherValues.toggleAllow = valueToggles;
    otherValues.toggleChoices = valueChoices;
    otherValues.toggleToNext = valueNext;
    t.custom(kOptionRowDescription, 0, "Description", FieldRowKind::Text)
        .format(fromApplication<descriptionText>)
        .fixedCaption("Description")
        .header("Description")
        .description("Description of the Value");
    t.custom(kOptionRowFieldName, 0, "FieldName", FieldRowKind::Text)
        .format(fromApplication<fieldNameText>)
        .fixedCaption("Field Name")
        .header("Name")
        .description("Field Name of the Value");
    t.custom(kOptionRowFieldName, 1, "FieldFolder", FieldRowKind::Text)
        .format(fromApplication<folderText>)
        .fixedCaption("Field Folder")
        .header("Folder")
        .description("Folder Name of the Value");
    t.custom(kOptionRowColumnHeader, 0, "ColumnHeader", FieldRowKind::Text)
        .format(fromApplication<columnHeaderText>)
        .fixedCaption("Column Header")
        .header("Col Header")
        .description("Column Header of the Value");
    // Locations without a row have no column header either.
    for (uint16_t field : {kOptionRowOption, kOptionRowValue, kOptionRowDescription,
                           kOptionRowFieldName, kOptionRowColumnHeader})
        t.otherLocations(field).header = [](const ClassInfo&, int32_t, TVmGenericDataModel*) {
            return std::string();
        };
}

void registerOptionRowBase(Registry& r) {
    ClassInfo& c = TApplicationClassOption::Class();
    if (c.sealed()) return;
    r.addClass(c);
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
    // Files name the row fields by the row's own variable names ("Option",
    // "Value", ...): the global field table names these field numbers after
    // other classes' fields, or not at all.
    h.alwaysUseRegisteredVariableNames = [](const ClassInfo&, uint16_t field, int32_t loc) {
        return (field == kOptionRowFieldName && (loc == 0 || loc == 1)) ||
               (loc == 0 && (field == kOptionRowOption || field == kOptionRowValue ||
                             field == kOptionRowDescription || field == kOptionRowColumnHeader));
    };
    h.addFileFormatFields = [](const ClassInfo&, TSGFieldList& list) {
        list.addfield(kOptionRowFieldName, 1);
        list.addfield(kOptionRowFieldName, 0);
        list.addfield(kOptionRowOption, 0);
        list.addfield(kOptionRowValue, 0);
    };
    FieldTable<Row> t(c);
    declareOptionRowFields(t);
    t.install();
    c.seal();
}

// The chooser texts and blank entries of an application class are those of
// its option class (the root class's without one).
void forwardChooserHooks(ClassHooks& h, const ClassInfo& root) {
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
}

// The priority fields and SUBDATA classes of an application class are those
// of its option class (the root class's where it has none).
void forwardSubObjectHooks(ClassHooks& h, const ClassInfo& root) {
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
}

// The file fields of an application class: its fields that the root class
// does not offer (nor the object identifier), sorted by chooser text.
void fileFieldsByChooserText(ClassHooks& h, const ClassInfo& root) {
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
            if (isContingencyType(entryOfClass(&self) ? entryOfClass(&self)->type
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
    forwardChooserHooks(h, TVmObject::Class());
    forwardSubObjectHooks(h, TVmObject::Class());
    fileFieldsByChooserText(h, TVmObject::Class());
    c.seal();
}

}  // namespace

void registerApplicationClasses(Registry& r) {
    registerOptionRowBase(r);
    registerApplicationBase(r);
    using TT = TSGFieldTypeType;
    for (const ToolEntry& s : toolEntries()) {
        ClassInfo& c = s.cls();
        if (c.sealed()) continue;
        r.addClass(c);
        r.addClass(s.row());
        c.setFactory(s.create);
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
    registerApplicationClassesWithCaseModels();
}

}  // namespace kx
