#include "ObjectTestSupport.hpp"

#include <mutex>

#include "core/io/Stream.hpp"
#include "objects/base/BaseCase.hpp"
#include "objects/base/DataMaintainer.hpp"
#include "RegisterAll.hpp"
#include "objects/base/FieldCaptions.hpp"
#include "objects/base/GlobalFields.hpp"
#include "core/text/TextUtil.hpp"

namespace kx::test {

KX_VM_CLASS_DEFINE(TGen, TVmDataObject)
KX_VM_CLASS_DEFINE(TPlain, TVmObject)
KX_VM_CLASS_DEFINE(TBCGen, TBCVmObject)
KX_VM_CLASS_DEFINE(TInheriting, TVmObject)
KX_VM_CLASS_DEFINE(TMaintained, TVmDataObject)

TestModelClass& testModelClass() {
    static TestModelClass c;
    return c;
}

TestModel::~TestModel() {
    for (auto& g : gens)
        g->dm = nullptr;
}

TGen* TestModel::addGen(int32_t number, const std::string& id) {
    gens.push_back(makeVm<TGen>(number, id, this));
    return gens.back().get();
}

std::vector<uint8_t> bytesOf(const TMemoryStream& s) {
    return s.Bytes();
}

namespace {

TGen& asGen(TVmObject& o) {
    return static_cast<TGen&>(o);
}
const TGen& asGen(const TVmObject& o) {
    return static_cast<const TGen&>(o);
}

void registerTestClasses(Registry& r) {
    ClassInfo& g = TGen::Class();
    r.addClass(g);
    g.hooks().getKeyFields = [](const ClassInfo&) {
        KeyFieldSet k;
        k.add(1, 0);
        k.add(2, 0);
        return k;
    };
    g.hooks().getKeyFieldsSecondary = [](const ClassInfo&) {
        KeyFieldSet k;
        k.add(2, 0);
        return k;
    };
    g.hooks().dataMaintainerSupport = [](const ClassInfo&) {
        return TDataMaintainerSupport::dmsupYes;
    };
    g.hooks().dataMaintainerHelpExplanation = [](const ClassInfo&) { return std::string("Bus>"); };
    g.declareVariableName(
        VarNameDecl{"GenNumber", TSGFieldTypeRec{1, 0}, TSGFieldTypeType::SGFieldTypeInteger, ""});
    g.declareVariableName(
        VarNameDecl{"GenID", TSGFieldTypeRec{2, 0}, TSGFieldTypeType::SGFieldTypeString, ""});
    g.declareVariableName(VarNameDecl{"GenMW", TSGFieldTypeRec{3, 0},
                                      TSGFieldTypeType::SGFieldTypeSingle, "MW",
                                      TBCFieldStorage::bcfsGeneric});
    r.addClass(TBCGen::Class());
    TBCVmObject::declareTwin(TBCGen::Class(), g);
    for (uint16_t f : {uint16_t(1), uint16_t(2), uint16_t(3)})
        declareCaptionedField(g, f);
    FieldDecl& n = g.declareField(1);
    n.text = [](const TVmObject& o, const FieldTextArgs& a) {
        return textutil::formatFixed(asGen(o).number, a.digits, 0);
    };
    n.value = [](const TVmObject& o, int32_t, TOutputType, bool& valid) {
        valid = true;
        return static_cast<double>(asGen(o).number);
    };
    n.enterLevel = [](const TVmObject&, int32_t) { return kLevelExternal; };
    n.put = [](TVmObject& o, int32_t, const std::string& t, std::string&) {
        int32_t v = 0;
        if (textutil::tryParseInt(t, v)) asGen(o).number = v;
        return true;
    };
    FieldDecl& i = g.declareField(2);
    i.text = [](const TVmObject& o, const FieldTextArgs&) { return asGen(o).id; };
    i.enterLevel = [](const TVmObject&, int32_t) { return kLevelRun; };
    i.put = [](TVmObject& o, int32_t, const std::string& t, std::string&) {
        asGen(o).id = t;
        return true;
    };
    FieldDecl& mw = g.declareField(3);
    mw.text = [](const TVmObject& o, const FieldTextArgs& a) {
        return textutil::formatFixed(asGen(o).mw, a.digits, a.decimals);
    };
    mw.value = [](const TVmObject& o, int32_t, TOutputType, bool& valid) {
        valid = true;
        return asGen(o).mw;
    };
    mw.enterLevel = [](const TVmObject&, int32_t) { return kLevelRun; };
    mw.put = [](TVmObject& o, int32_t, const std::string& t, std::string&) {
        double v = 0;
        if (textutil::tryParseReal(t, v)) asGen(o).mw = v;
        return true;
    };
    g.seal();

    r.addClass(TPlain::Class());
    ClassInfo& inh = TInheriting::Class();
    r.addClass(inh);
    inh.hooks().dataMaintainerSupport = [](const ClassInfo&) {
        return TDataMaintainerSupport::dmsupYesClassAlwaysInherit;
    };
    ClassInfo& m = TMaintained::Class();
    r.addClass(m);
    m.hooks().dataMaintainerSupport = [](const ClassInfo&) {
        return TDataMaintainerSupport::dmsupYes;
    };

    TGenericClassRegistration reg;
    reg.handlers.cls = &g;
    reg.handlers.createAuthorityLevel = 100;
    reg.handlers.findObjectFromKeyFields = [](TVmGenericDataModel& model,
                                              KeyLookup& a) -> TVmObject* {
        auto* tm = dynamic_cast<TestModel*>(&model);
        if (!tm) return nullptr;
        int32_t number = 0;
        bool byNumber = a.keyType == TAuxDataKeyTypes::adktPrimary;
        if (byNumber && !textutil::tryParseInt(a.keyText(0), number)) return nullptr;
        std::string id = textutil::trim(byNumber ? a.keyText(1) : a.keyText(0));
        for (auto& gen : tm->gens)
            if ((!byNumber || gen->number == number) &&
                (a.keyCount < (byNumber ? 2 : 1) || gen->id == id))
                return gen.get();
        if (!byNumber || !model.MakeANewOne(a)) return nullptr;
        a.newOneCreated = true;
        return tm->addGen(number, id);
    };
    reg.handlers.getListOf = [](TVmGenericDataModel& model, const ClassInfo*,
                                TAuxDataFilterMethod how, const TVmObject* filter) {
        std::vector<TVmObject*> v;
        if (auto* tm = dynamic_cast<TestModel*>(&model))
            for (auto& gen : tm->gens)
                if (TVmGenericDataModel::MeetsAuxFilter(gen.get(), how, filter))
                    v.push_back(gen.get());
        return v;
    };
    reg.handlers.deleteObject = [](TVmGenericDataModel& model, TVmObject* obj) {
        auto* tm = dynamic_cast<TestModel*>(&model);
        if (!tm) return false;
        for (auto it = tm->gens.begin(); it != tm->gens.end(); ++it)
            if (it->get() == obj) {
                tm->gens.erase(it);
                return true;
            }
        return false;
    };
    reg.Register();
}

}  // namespace

void ensureRegistered() {
    static std::once_flag once;
    std::call_once(once, [] {
        registerAll();
        registerTestClasses(Registry::global());
    });
}

}  // namespace kx::test
