#include "objects/options/OptionsIGAutoInsert.hpp"

#include "objects/base/Registry.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TPPointsAutoInsertOptions, TApplicationOptions)

TPPointsAutoInsertDefaults& PPointsAutoInsertDefaults() {
    static TPPointsAutoInsertDefaults r;
    return r;
}

const TPPointsAutoInsertDefaults& PPointsAutoInsertFactorySettings() {
    static const TPPointsAutoInsertDefaults f = [] {
        TPPointsAutoInsertDefaults d;
        d.PPointsAutoInsertDefaulttmpPFType = 1;
        d.PPointsAutoInsertDefaultPrefix = "INJGRP:";
        return d;
    }();
    return f;
}

void TPPointsAutoInsertOptions::initFieldsFromFactory() {
    TPPointsAutoInsertDefaults& d = PPointsAutoInsertDefaults();
    const bool keep = d.PPointsAutoInsertDefaultUsePrefixAsName;
    d = PPointsAutoInsertFactorySettings();
    d.PPointsAutoInsertDefaultUsePrefixAsName = keep;
}

void registerIGAutoInsertOptions(Registry& r) {
    ClassInfo& c = TPPointsAutoInsertOptions::Class();
    if (c.sealed()) return;
    r.addClass(c);
    c.hooks().objectName = [](const ClassInfo&) { return std::string("IG_AutoInsert_Options"); };
    RegisterApplicationOptionsClass(
        makeOptionsClass<TPPointsAutoInsertOptions>(&PPointsAutoInsertDefaults),
        TVmAppType::vmaIGAI);
    c.seal();
}

}  // namespace kx
