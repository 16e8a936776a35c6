#include "ExpressionFixture.hpp"

#include <mutex>

#include "RegisterAll.hpp"
#include "objects/base/FieldCaptions.hpp"
#include "objects/expr/Filter.hpp"
#include "objects/base/Registry.hpp"
#include "core/text/TextUtil.hpp"

namespace kx::test {

KX_VM_CLASS_DEFINE(TExprItem, TVmObject)

std::vector<TExprItem*>& TExprItem::live() {
    static std::vector<TExprItem*> v;
    return v;
}

namespace {

const TExprItem& item(const TVmObject& o) {
    return static_cast<const TExprItem&>(o);
}

}  // namespace

void ensureExpressionTestClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        registerAll();
        Registry& r = Registry::global();
        ClassInfo& c = TExprItem::Class();
        r.addClass(c);
        c.hooks().alwaysUseRegisteredVariableNames = [](const ClassInfo&, uint16_t, int32_t) {
            return true;
        };
        c.hooks().objectName = [](const ClassInfo&) { return std::string("ExprItem"); };
        c.hooks().getKeyFields = [](const ClassInfo&) {
            KeyFieldSet k;
            k.add(kTxt + 10, 0);
            return k;
        };
        using FT = TSGFieldTypeType;
        c.declareVariableName(VarNameDecl{"Val", {kVal, 0}, FT::SGFieldTypeSingle, ""});
        c.declareVariableName(VarNameDecl{"Txt", {kTxt, 0}, FT::SGFieldTypeString, ""});
        c.declareVariableName(VarNameDecl{"Status", {kStatus, 0}, FT::SGFieldTypeInteger, ""});
        c.declareVariableName(VarNameDecl{"Flow", {kFlow, 0}, FT::SGFieldTypeSingle, ""});
        c.declareVariableName(VarNameDecl{"ItemName", {kTxt + 10, 0}, FT::SGFieldTypeString, ""});
        for (uint16_t f : {kVal, kTxt, kStatus, kFlow, uint16_t(kTxt + 10)})
            declareCaptionedField(c, f);
        FieldDecl& v = c.declareField(kVal);
        v.text = [](const TVmObject& o, const FieldTextArgs& a) {
            ++item(o).reads;
            return item(o).blank ? std::string()
                                 : textutil::formatFixed(item(o).val, a.digits, a.decimals);
        };
        v.value = [](const TVmObject& o, int32_t, TOutputType, bool& valid) {
            ++item(o).reads;
            valid = !item(o).blank;
            return item(o).blank ? 0.0 : item(o).val;
        };
        FieldDecl& t = c.declareField(kTxt);
        t.text = [](const TVmObject& o, const FieldTextArgs&) { return item(o).txt; };
        FieldDecl& s = c.declareField(kStatus);
        s.text = [](const TVmObject& o, const FieldTextArgs&) {
            return std::to_string(item(o).status);
        };
        s.value = [](const TVmObject& o, int32_t, TOutputType, bool& valid) {
            valid = true;
            return double(item(o).status);
        };
        FieldDecl& f = c.declareField(kFlow);
        f.text = [](const TVmObject& o, const FieldTextArgs& a) {
            return textutil::formatFixed(item(o).val * 2, a.digits, a.decimals);
        };
        FieldDecl& n = c.declareField(kTxt + 10);
        n.text = [](const TVmObject& o, const FieldTextArgs&) { return item(o).name; };
        c.setFactory([] { return std::make_unique<TExprItem>(); });
        TPSClassRegistration reg;
        reg.handlers.cls = &c;
        reg.handlers.findObjectFromKeyFields = [](TVmGenericDataModel& m,
                                                  KeyLookup& a) -> TVmObject* {
            for (TExprItem* i : TExprItem::live())
                if (i->model == &m && i->name == textutil::trim(a.keyText(0))) return i;
            return nullptr;
        };
        reg.handlers.getListOf = [](TVmGenericDataModel& m, const ClassInfo*, TAuxDataFilterMethod,
                                    const TVmObject*) {
            std::vector<TVmObject*> v;
            for (TExprItem* i : TExprItem::live())
                if (i->model == &m) v.push_back(i);
            return v;
        };
        reg.Register();
        c.seal();
    });
}

}  // namespace kx::test
