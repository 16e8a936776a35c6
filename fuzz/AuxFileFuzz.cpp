// Feeds arbitrary bytes to the auxiliary-file reader against a case data
// model that knows the registered classes (the object base's model-wide
// classes, options and buses) and holds a few buses. The first byte picks
// the reading options; the rest is the file. With bit 3 of it set the DATA
// and object blocks are read into real objects (creating, changing and
// sub-data); SCRIPT blocks are then left out, so that no command touches
// files. Otherwise the whole file, SCRIPT blocks too, is only validated.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "case/Bus.hpp"
#include "case/CaseRegistry.hpp"
#include "case/PowerSystem.hpp"
#include "core/TextConvert.hpp"
#include "objects/AuxFileData.hpp"
#include "objects/AuxLineReader.hpp"
#include "objects/CaseDataModel.hpp"
#include "objects/DataMaintainer.hpp"
#include "objects/Filter.hpp"
#include "objects/Registry.hpp"
#include "objects/ScriptAction.hpp"
#include "objects/SupplementalData.hpp"

using namespace kx;

namespace {

// A case model in edit mode over one power system.
class FuzzModelClass : public TVmDataModelClass {
  public:
    FuzzModelClass() : TVmDataModelClass("TFuzzCaseModel") {}
    int32_t GetAuthorityLevel() const override { return kLevelEdit; }
};

class FuzzModel : public TVmDataModel {
  public:
    explicit FuzzModel(TPowerSystem& ps) : TVmDataModel(modelClass()), ps(ps) {
        ps.DataModel = this;
    }
    ~FuzzModel() override { ps.DataModel = nullptr; }
    static const FuzzModelClass& modelClass() {
        static FuzzModelClass c;
        return c;
    }
    TPowerSystem& ps;
};

// Buses are found by number and created on request, as the case model
// answers the reader.
void registerBuses() {
    TPSClassRegistration reg;
    reg.handlers.cls = &TBus::Class();
    reg.handlers.createAuthorityLevel = kLevelEdit;
    reg.handlers.findObjectFromKeyFields = [](TVmGenericDataModel& model,
                                              KeyLookup& a) -> TVmObject* {
        auto* fm = dynamic_cast<FuzzModel*>(&model);
        if (!fm || a.keyType != TAuxDataKeyTypes::adktPrimary) return nullptr;
        int32_t number = TextToInteger(a.keyText(0), 0);
        if (number < 1 || number > 999999) return nullptr;
        if (TBus* b = fm->ps.PSFindBus(number)) return b;
        if (fm->ps.BusCount() >= 64 || !model.MakeANewOne(a)) return nullptr;
        a.newOneCreated = true;
        return fm->ps.AddBus(number, "Bus " + std::to_string(number), 1.0f);
    };
    reg.handlers.getListOf = [](TVmGenericDataModel& model, const ClassInfo*,
                                TAuxDataFilterMethod how, const TVmObject* filter) {
        std::vector<TVmObject*> v;
        if (auto* fm = dynamic_cast<FuzzModel*>(&model))
            for (int32_t i = 0; i < fm->ps.BusCount(); ++i)
                if (TVmGenericDataModel::MeetsAuxFilter(fm->ps.BusAt(i), how, filter))
                    v.push_back(fm->ps.BusAt(i));
        return v;
    };
    reg.Register();
}

// The process-wide lists a file can fill are emptied after each input.
void clearProcessWideLists() {
    GetFilterList().ClearAll();
    DataMaintainers().Clear();
    SupplementalDataItems().Clear();
    SupplementalClassifications().Clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool registered = [] {
        Registry& r = Registry::global();
        registerObjects(r);
        registerCaseElements(r);
        registerScriptActions();
        registerBuses();
        return true;
    }();
    (void)registered;
    if (size == 0) return 0;
    const uint8_t flags = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const bool execute = (flags & 8) != 0;
    {
        TPowerSystem ps;
        ps.AddBus(1, "North", 138.0f, 1.02, -3.5);
        ps.AddBus(2, "South", 13.8f, 0.98, 4.5);
        ps.AddBus(7, "N//S \"x\"", 345.0f);
        FuzzModel model(ps);
        TAuxTextLineReader lines(text);
        std::string error;
        TAuxFileSectionTypeSet kinds =
            execute ? TAuxFileSectionTypeSet{TAuxFileSectionType::afstDATA,
                                             TAuxFileSectionType::afstOBJECT}
                    : TAuxFileSectionTypeSet::all();
        TCustomAuxFileData::ReadAuxLines(lines, "fuzz", &model,
                                         static_cast<TCreateIfNotFoundOption>(flags % 3), nullptr,
                                         nullptr, kinds, (flags & 4) ? "NAMED" : "", error,
                                         execute);
    }
    clearProcessWideLists();
    return 0;
}
