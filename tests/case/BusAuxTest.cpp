#include <gtest/gtest.h>

#include <filesystem>

#include "CaseTestSupport.hpp"
#include "case/bus/BusDevices.hpp"
#include "core/text/TextConvert.hpp"
#include "objects/auxfile/AuxFileData.hpp"
#include "objects/auxfile/AuxOutputFile.hpp"
#include "objects/base/DataModel.hpp"
#include "objects/auxfile/ScriptState.hpp"

namespace kx {
namespace {

// A data model over one case: buses are found by number and created on
// request, the way the case model answers the auxiliary-file reader.
class CaseModelClass : public DataModelClass {
  public:
    CaseModelClass() : DataModelClass("TBusAuxTestModel", &genericDataModelClass()) {}
    int32_t GetAuthorityLevel() const override { return kLevelEdit; }
};

class CaseModel : public TVmGenericDataModel {
  public:
    explicit CaseModel(TPowerSystem& ps) : TVmGenericDataModel(modelClass()), ps(ps) {}
    static const CaseModelClass& modelClass() {
        static CaseModelClass c;
        return c;
    }
    TPowerSystem& ps;
};

void registerBusHandlers() {
    static bool done = [] {
        test::ensureCaseRegistered();
        if (genericClassRegistry().find(&TBus::Class())) return true;
        TGenericClassRegistration reg;
        reg.handlers.cls = &TBus::Class();
        reg.handlers.createAuthorityLevel = kLevelEdit;
        reg.handlers.findObjectFromKeyFields = [](TVmGenericDataModel& model,
                                                  KeyLookup& a) -> TVmObject* {
            auto* cm = dynamic_cast<CaseModel*>(&model);
            if (!cm || a.keyType != TAuxDataKeyTypes::adktPrimary) return nullptr;
            int32_t number = TextToInteger(a.keyText(0), 0);
            if (number < 1) return nullptr;
            if (TBus* b = cm->ps.PSFindBus(number)) return b;
            if (!model.MakeANewOne(a)) return nullptr;
            a.newOneCreated = true;
            return cm->ps.AddBus(number, "Bus " + std::to_string(number), 1.0f);
        };
        reg.handlers.getListOf = [](TVmGenericDataModel& model, const ClassInfo*,
                                    TAuxDataFilterMethod how, const TVmObject* filter) {
            std::vector<TVmObject*> v;
            if (auto* cm = dynamic_cast<CaseModel*>(&model))
                for (int32_t i = 0; i < cm->ps.BusCount(); ++i)
                    if (TVmGenericDataModel::MeetsAuxFilter(cm->ps.BusAt(i), how, filter))
                        v.push_back(cm->ps.BusAt(i));
            return v;
        };
        reg.Register();
        return true;
    }();
    (void)done;
}

class TempFolder {
  public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kx_busaux_XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        path_ = ::mkdtemp(buf.data());
        saved_ = ScriptCurrentDirectory();
        SetScriptCurrentDirectory(path_);
    }
    ~TempFolder() {
        SetScriptCurrentDirectory(saved_);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
    std::string saved_;
};

// A case whose buses use many kinds of field: texts with blanks and quotes,
// flags, coordinates, limits, costs and links to other buses.
void fillCase(TPowerSystem& ps) {
    ps.SetAreaName(2, "East Area");
    ps.SetZoneName(5, "Zone Five");
    ps.SetBAName(1, "BA One");
    ps.SetBAName(4, "BA Four");
    TBus* a = ps.AddBus(3, "North \"A\"", 138.0f, 1.031, -7.25);
    a->fareanum = 2;
    a->fzonenum = 5;
    a->fBalancingAuthorityNum = 4;
    a->fg = 0.012f;
    a->fbcap = -0.25f;
    a->SetToSlack();
    a->fLongName = "The north bus, long name";
    a->fBusEMSID = "N-3";
    a->fBusEMSType = "BB";
    a->fdatum = "WGS84";
    a->flatitude = 40.5;
    a->flongitude = -88.25;
    a->fTopologyBusType = TTopologyBusType::topbtJunction;
    a->fImplicitBreakers = true;
    a->UserBusZBRNodePriority = 4;
    a->fSlackBusPriority = 2;
    a->SetEquiv(true);
    a->SetScaleMe(true);
    a->fTimeDomainSelected = true;
    a->fMonEle = -1;
    a->setHasValidMWMarginalCost(true);
    a->fMWMarginalCost = 31.5;
    a->fMWMarginalCostEnergy = 30.0f;
    a->fMWMarginalCostCongestion = 1.0f;
    a->fMWMarginalCostLosses = 0.5f;
    a->fVoltMarginalCost = 2.25;
    a->fLossSensP = 0.02f;
    a->fLossSensQ = -0.01f;
    a->fDCLossMult = 1.25f;
    a->fOPFAngleSpecified = 0.1f;
    a->fOPFAngleTolerance = 0.02f;
    a->VoltLowLimSpecified = {0.95f, 0.9f};
    a->VoltHighLimSpecified = {1.05f, 1.1f};
    a->SetUseDeviceVoltageLimits(true);
    TBus::setBit(a->fBooBytePVMon, 3, true);
    a->fPVMonSensVP = true;
    a->QVSelected = true;
    a->QVCurveConstraints = std::array<float, 3>{0.5f, 1.2f, 0.02f};
    a->fGICIgnoreFull = true;
    a->fPowerFlowTreatment = TPowerFlowTreatment::pftLinearized;
    a->TSFeederMVABase = 12.5f;
    a->TSLoadDistGenMVABase = 7.0f;
    a->SetDataMaintainerInheritBlock(true);

    TBus* b = ps.AddBus(8, "South", 13.8f, 0.987, 4.5);
    b->fareanum = 2;
    b->fzonenum = 5;
    b->fLoadThrowOverBus = 3;
    b->SetDevOwner(6);
    ps.SetOwnerName(6, "Owner Six");
}

TEST(BusAux, BusesWrittenToAnAuxiliaryFileReadBackIntoAFreshCase) {
    registerBusHandlers();
    TempFolder folder;
    test::SmallCase source;
    fillCase(source.ps);
    CaseModel sourceModel(source.ps);

    TSGFieldList fields;
    TBus::Class().addFileFormatFields(fields);
    // The voltage goes once, in its polar form: the other forms of the same
    // phasor, read after it at fewer decimals, would move it.
    for (uint16_t redundant : {4, 7, 8, 9})
        fields.removeField(redundant, 0);
    for (auto [f, l] : std::initializer_list<std::pair<uint16_t, int32_t>>{
             {2191, 0}, {4363, 0}, {3037, 0}, {4184, 0}, {2578, 0}, {2578, 1}, {391, 1},  {390, 2},
             {3858, 0}, {3859, 0}, {1616, 0}, {4124, 0}, {4798, 0}, {3940, 0}, {4671, 0}, {478, 0},
             {4589, 0}, {4067, 0}, {4421, 0}, {34, 0},   {37, 0},   {305, 0}})
        fields.addfield(f, l);
    std::vector<TVmObject*> buses{source.ps.BusAt(0), source.ps.BusAt(1)};

    TAuxOutputFile out;
    out.rewrite(folder.file("buses.aux"));
    std::string error;
    ASSERT_TRUE(TCustomAuxFileData::writeToFile(out, &sourceModel, &TBus::Class(), &fields, &buses,
                                                nullptr, 12, 6, false, error, false))
        << error;
    out.close();

    test::SmallCase fresh;
    // The areas and zones come in blocks of their own; the owner is made
    // by the owner number.
    fresh.ps.SetAreaName(2, "East Area");
    fresh.ps.SetZoneName(5, "Zone Five");
    fresh.ps.SetBAName(1, "BA One");
    fresh.ps.SetBAName(4, "BA Four");
    CaseModel freshModel(fresh.ps);
    ASSERT_TRUE(TCustomAuxFileData::ReadAuxFile(
        "buses.aux", &freshModel, TCreateIfNotFoundOption::cinfAlways, nullptr, nullptr, error))
        << error;
    ASSERT_EQ(fresh.ps.BusCount(), 2);
    EXPECT_EQ(fresh.ps.OwnerName(6), "");  // created by number, without its name

    int compared = 0;
    for (int32_t i = 0; i < 2; ++i) {
        const TBus& x = *source.ps.BusAt(i);
        const TBus& y = *fresh.ps.BusAt(i);
        for (int k = 0; k < fields.Count(); ++k) {
            const auto* e = fields.item(k);
            if (e->TheField == 305) continue;  // owner names travel with the owners
            EXPECT_EQ(y.SGGetField(e->TheField, e->busloc, 12, 6),
                      x.SGGetField(e->TheField, e->busloc, 12, 6))
                << "bus " << x.fnum << " field " << e->TheField << "/" << e->busloc;
            ++compared;
        }
    }
    EXPECT_GT(compared, 140);
    const TBus& y = *fresh.ps.BusAt(0);
    EXPECT_TRUE(y.IsSlack());
    EXPECT_EQ(y.fname, "North \"A\"");
    EXPECT_NEAR(y.fangle, source.ps.BusAt(0)->fangle, 1e-8);
    EXPECT_NEAR(y.fe, source.ps.BusAt(0)->fe, 1e-6);
    EXPECT_EQ(y.VoltHighLimSpecified.size(), 1u);
    ASSERT_TRUE(y.QVCurveConstraints.has_value());
    EXPECT_FLOAT_EQ((*y.QVCurveConstraints)[2], 0.02f);
    EXPECT_EQ(fresh.ps.BusAt(1)->fLoadThrowOverBus, 3);
}

}  // namespace
}  // namespace kx
