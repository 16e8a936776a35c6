// Registration of the tools' option classes and application classes.
#include "objects/options/AppOptions.hpp"
#include "objects/options/AppOptionsClasses.hpp"
#include "objects/monitor/MonitorsAlarms.hpp"
#include "objects/options/OptionsATC.hpp"
#include "objects/options/OptionsCTG.hpp"
#include "objects/options/OptionsCTGAutoInsert.hpp"
#include "objects/options/OptionsCaseInfo.hpp"
#include "objects/options/OptionsContourMessLog.hpp"
#include "objects/options/OptionsDistFact.hpp"
#include "objects/options/OptionsEquiv.hpp"
#include "objects/options/OptionsIGAutoInsert.hpp"
#include "objects/options/OptionsOPF.hpp"
#include "objects/options/OptionsPV.hpp"
#include "objects/options/OptionsQV.hpp"
#include "objects/options/OptionsScale.hpp"
#include "objects/options/OptionsUCFaultSA.hpp"
#include "objects/base/Registry.hpp"

namespace kx {

void InitServerOptionsFromFactory() {
    using A = TVmAppType;
    TBasicObjOptions::initFieldsFromFactory();
    for (A t : {A::vmaVmCaseInfo, A::vmaENV, A::vmaSIM, A::vmaMISC})
        if (const TApplicationOptionsClass* c = ApplicationOptionsClassByType(t))
            if (c->initFieldsFromFactory) c->initFieldsFromFactory();
}

void registerApplicationOptions(Registry& r) {
    r.addClass(TApplicationOptions::Class());
    registerOPFOptions(r);
    registerCTGOptions(r);
    registerIGAutoInsertOptions(r);
    registerScaleOptions(r);
    registerATCOptions(r);
    registerDistFactOptions(r);
    registerEquivOptions(r);
    registerUCFaultSAOptions(r);
    registerCTGAutoInsertOptions(r);
    registerContourMessLogOptions(r);
    registerCaseInfoOptions(r);
    registerQVOptions(r);
    registerPVOptions(r);
    registerApplicationClasses(r);
    registerMonitorClasses(r);
}

}  // namespace kx
