// Registration of the tools' option classes and application classes.
#include "objects/AppOptions.hpp"
#include "objects/AppOptionsClasses.hpp"
#include "objects/MonitorsAlarms.hpp"
#include "objects/OptionsATC.hpp"
#include "objects/OptionsCTG.hpp"
#include "objects/OptionsCTGAutoInsert.hpp"
#include "objects/OptionsCaseInfo.hpp"
#include "objects/OptionsContourMessLog.hpp"
#include "objects/OptionsDistFact.hpp"
#include "objects/OptionsEquiv.hpp"
#include "objects/OptionsIGAutoInsert.hpp"
#include "objects/OptionsOPF.hpp"
#include "objects/OptionsPV.hpp"
#include "objects/OptionsQV.hpp"
#include "objects/OptionsScale.hpp"
#include "objects/OptionsUCFaultSA.hpp"
#include "objects/Registry.hpp"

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
