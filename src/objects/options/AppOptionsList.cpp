// The application lists: the application objects of a case (or of the
// server's mirror model), and how a case model's key lookups and lists
// reach them and their option rows.
#include "objects/options/AppOptionsClasses.hpp"

#include "objects/model/CaseDataModel.hpp"
#include "objects/options/OptionsContourMessLog.hpp"

namespace kx {

namespace {

// The tool whose application class or option-row class `cls` is (or
// derives from).
bool toolOfClass(const ClassInfo* cls, TVmAppType& type) {
    if (!cls) return false;
    for (int i = 0; i < kVmAppTypeCount; ++i) {
        auto t = static_cast<TVmAppType>(i);
        const ClassInfo* app = ApplicationClassOfType(t);
        if (app && (cls->inheritsFrom(app) || cls->inheritsFrom(&toolOptionRowClass(t)))) {
            type = t;
            return true;
        }
    }
    return false;
}

}  // namespace

VmPtr<TApplicationClass> CreateApplicationOfType(TVmAppType type) {
    const ClassInfo* cls = ApplicationClassOfType(type);
    if (!cls) return nullptr;
    VmPtr<TVmObject> obj(cls->create().release());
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
    if (!ApplicationClassOfType(type)) return nullptr;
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
        list.push_back(ApplicationClassOfType(t));
        list.push_back(&toolOptionRowClass(t));
    }
}

std::vector<TVmObject*> GetApplicationObjectsOfClass(TApplicationList& list, const ClassInfo* cls) {
    std::vector<TVmObject*> out;
    TVmAppType type = TVmAppType::vmaNone;
    if (!toolOfClass(cls, type)) return out;
    TApplicationClass* a = CaseModelGetApplication(list, type);
    if (!a) return out;
    if (cls->inheritsFrom(&toolOptionRowClass(type))) {
        std::vector<TApplicationClassOption*> rows;
        a->GetListOfOptions(rows);
        out.assign(rows.begin(), rows.end());
    } else {
        out.push_back(a);
    }
    return out;
}

TVmObject* FindApplicationObjectFromKey(TApplicationList& list, const ClassInfo* cls,
                                        const std::string& optionName) {
    TVmAppType type = TVmAppType::vmaNone;
    if (!toolOfClass(cls, type)) return nullptr;
    TApplicationClass* a = CaseModelGetApplication(list, type);
    if (!cls->inheritsFrom(&toolOptionRowClass(type))) return a;
    return a ? a->FindOptionByName(optionName) : nullptr;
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

// A record of an application class names the model's one application
// object of the type, a record of an option-row class the row of its
// "Option" value.
void registerApplicationClassesWithCaseModels() {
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

}  // namespace kx
