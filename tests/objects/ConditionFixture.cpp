#include "ConditionFixture.hpp"

#include <cstdio>
#include <mutex>

#include "objects/base/FieldCaptions.hpp"
#include "objects/expr/Filter.hpp"
#include "objects/base/Registry.hpp"
#include "RegisterAll.hpp"
#include "core/text/TextUtil.hpp"

namespace kx::test {

KX_VM_CLASS_DEFINE(TFiltItem, TVmObject)

namespace {

const TFiltItem& item(const TVmObject& o) {
    return static_cast<const TFiltItem&>(o);
}

void realField(ClassInfo& c, uint16_t f, double TFiltItem::*m) {
    FieldDecl& d = c.declareField(f);
    d.text = [m](const TVmObject& o, const FieldTextArgs& a) {
        return textutil::formatFixed(item(o).*m, a.digits, a.decimals);
    };
    d.value = [m](const TVmObject& o, int32_t, TOutputType, bool& valid) {
        valid = true;
        return item(o).*m;
    };
}

}  // namespace

void ensureFilterTestClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        registerAll();
        Registry& r = Registry::global();
        ClassInfo& c = TFiltItem::Class();
        r.addClass(c);
        c.hooks().alwaysUseRegisteredVariableNames = [](const ClassInfo&, uint16_t, int32_t) {
            return true;
        };
        using FT = TSGFieldTypeType;
        c.declareVariableName(VarNameDecl{"Num", {kNum, 0}, FT::SGFieldTypeInteger, ""});
        c.declareVariableName(VarNameDecl{"Label", {kLabel, 0}, FT::SGFieldTypeString, ""});
        c.declareVariableName(VarNameDecl{"MW", {kMW, 0}, FT::SGFieldTypeSingle, "MW"});
        c.declareVariableName(VarNameDecl{"Stamp", {kStamp, 0}, FT::SGFieldTypeSingle, ""});
        c.declareVariableName(VarNameDecl{"Limit", {kLimit, 0}, FT::SGFieldTypeSingle, "MW"});
        for (uint16_t f : {kNum, kLabel, kMW, kStamp, kLimit})
            declareCaptionedField(c, f);
        FieldDecl& n = c.declareField(kNum);
        n.text = [](const TVmObject& o, const FieldTextArgs&) {
            return std::to_string(item(o).num);
        };
        n.value = [](const TVmObject& o, int32_t, TOutputType, bool& valid) {
            valid = true;
            return static_cast<double>(item(o).num);
        };
        FieldDecl& l = c.declareField(kLabel);
        l.text = [](const TVmObject& o, const FieldTextArgs&) { return item(o).label; };
        realField(c, kMW, &TFiltItem::mw);
        realField(c, kLimit, &TFiltItem::limit);
        FieldDecl& s = c.declareField(kStamp);
        s.text = [](const TVmObject& o, const FieldTextArgs&) {
            char buf[40];
            std::snprintf(buf, sizeof buf, "%.6f", item(o).stamp);
            return std::string(buf);
        };
        s.value = [](const TVmObject& o, int32_t, TOutputType, bool& valid) {
            valid = true;
            return item(o).stamp;
        };
        c.setFactory([] { return std::make_unique<TFiltItem>(); });
        c.seal();
    });
}

}  // namespace kx::test
