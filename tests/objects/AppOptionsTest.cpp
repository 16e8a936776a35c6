// Option base, option-class registry, option lines from text files, the
// application objects, their option rows and the application list.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "OptionsTestSupport.hpp"
#include "objects/auxfile/AuxFileData.hpp"
#include "objects/model/CaseDataModel.hpp"
#include "objects/options/OptionsOPF.hpp"
#include "objects/options/OptionsScale.hpp"
#include "objects/base/VariableNames.hpp"

namespace kx::test {
namespace {

class AppOptionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureOptionsRegistered();
        TOPFOptions::initFieldsFromFactory();
        TScaleOptions::initFieldsFromFactory();
    }
};

// --- Registry and class-wide values ------------------------------------------

TEST_F(AppOptionsTest, RegistryMapsTypesAndALaterRegistrationReplaces) {
    const TApplicationOptionsClass* opf = ApplicationOptionsClassByType(TVmAppType::vmaLPOPF);
    ASSERT_NE(opf, nullptr);
    EXPECT_EQ(opf->info, &TOPFOptions::Class());
    EXPECT_EQ(ApplicationOptionsClassByType(TVmAppType::vmaPF), nullptr);

    // A second class for the same type replaces the first; put it back after.
    RegisterApplicationOptionsClass(makeOptionsClass<TScaleOptions>(&ScaleDefaults),
                                    TVmAppType::vmaLPOPF);
    EXPECT_EQ(ApplicationOptionsClassByType(TVmAppType::vmaLPOPF)->info, &TScaleOptions::Class());
    RegisterApplicationOptionsClass(makeOptionsClass<TOPFOptions>(&OPFDefaults),
                                    TVmAppType::vmaLPOPF);
    EXPECT_EQ(ApplicationOptionsClassByType(TVmAppType::vmaLPOPF)->info, &TOPFOptions::Class());
}

TEST_F(AppOptionsTest, AWriteThroughOneInstanceIsSeenByEveryOther) {
    VmPtr<TApplicationOptions> a =
        ApplicationOptionsClassByType(TVmAppType::vmaLPOPF)->createInstance();
    VmPtr<TApplicationOptions> b =
        ApplicationOptionsClassByType(TVmAppType::vmaLPOPF)->createInstance();
    ASSERT_TRUE(put(*a, 675, 0, "123"));
    EXPECT_EQ(fieldText(*b, 675, 0), "123");
    EXPECT_EQ(OPFDefaults().MaxLPIterations, 123);
    // Freeing an instance changes nothing.
    a.reset();
    EXPECT_EQ(fieldText(*b, 675, 0), "123");
}

// --- ConsolidateOptionsFromTextLines ------------------------------------------

struct ConsolidateCase {
    const char* name;
    const char* text;
    const char* error;
    const char* names;
    const char* values;
    const char* nextLine;  // the line read after the call; "" for end of file
};

class ConsolidateTest : public AppOptionsTest,
                        public ::testing::WithParamInterface<ConsolidateCase> {};

TEST_P(ConsolidateTest, ChecksTheLinesAndConsumesTheSection) {
    const ConsolidateCase& c = GetParam();
    const TOPFDefaults before = OPFDefaults();
    TStringsLineSource file = TStringsLineSource::fromText(c.text);
    std::string error, names, values;
    ConsolidateOptionsFromTextLines(*ApplicationOptionsClassByType(TVmAppType::vmaLPOPF), error,
                                    file, ' ', "</SUBDATA>", names, values);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(values, c.values);
    std::string next;
    if (*c.nextLine)
        ASSERT_TRUE(file.readLine(next)) << "the section end must leave the next line";
    else
        EXPECT_FALSE(file.readLine(next));
    EXPECT_EQ(next, c.nextLine);
    // The option values are what they were.
    EXPECT_EQ(OPFDefaults().MaxLPIterations, before.MaxLPIterations);
    EXPECT_EQ(OPFDefaults().MWPerSegment, before.MWPerSegment);
    EXPECT_EQ(OPFDefaults().DisableGenMW, before.DisableGenMW);
}

INSTANTIATE_TEST_SUITE_P(
    Sections, ConsolidateTest,
    ::testing::Values(
        ConsolidateCase{"OnlyComments", "// a comment\n\n   // another\n</SUBDATA>\nAFTER",
                        "No variable names were found", "", "", "AFTER"},
        ConsolidateCase{"NamesThenEnd", "OPF_MaxLPIterations\n</SUBDATA>\nAFTER",
                        "No Values were found", "", "", "AFTER"},
        ConsolidateCase{"EndOfFileBeforeNames", "// only\n", "No variable names were found", "", "",
                        ""},
        ConsolidateCase{"EndOfFileBeforeValues", "OPF_MaxLPIterations\n", "No Values were found",
                        "", "", ""},
        ConsolidateCase{"Accepted",
                        "// header\n  OPF_MaxLPIterations OPF_MWPerSegment  \n// values\n 77 3.5 "
                        "\nignored\n</SUBDATA>\nAFTER",
                        "", "OPF_MaxLPIterations OPF_MWPerSegment", "77 3.5", "AFTER"},
        ConsolidateCase{"UnknownName",
                        "OPF_MaxLPIterations Bogus OPF_DisGenMW\n5 6 YES\n</SUBDATA>\nAFTER",
                        "The following unknown variable names were found: Bogus", "", "", "AFTER"},
        // Five names with three values: only the first three pairs count,
        // so the unknown names at the end are never looked at.
        ConsolidateCase{"MoreNamesThanValues",
                        "OPF_MaxLPIterations OPF_MWPerSegment OPF_DisGenMW X Y\n5 6 YES\n"
                        "</SUBDATA>",
                        "", "OPF_MaxLPIterations OPF_MWPerSegment OPF_DisGenMW X Y", "5 6 YES",
                        ""}),
    [](const ::testing::TestParamInfo<ConsolidateCase>& i) { return std::string(i.param.name); });

// Trying the lines must leave the record exactly as it was: a value that a
// text round trip (20 digits, 12 decimals) would lose comes back whole.
TEST_F(AppOptionsTest, ConsolidateRestoresTheExactRecord) {
    std::string msg;
    ASSERT_TRUE(TOPFOptions::SetMWPerSegment(1e-13, msg));  // "0.000000000000" as text
    ASSERT_TRUE(TOPFOptions::SetMinControlSense(0.123456789f, msg));
    ASSERT_TRUE(TOPFOptions::SetSolutionType(2, msg));  // no field at all
    const TOPFDefaults before = OPFDefaults();
    TStringsLineSource file =
        TStringsLineSource::fromText("OPF_MWPerSegment OPF_MinControlSense\n50 0.5\n</SUBDATA>\n");
    std::string error, names, values;
    ConsolidateOptionsFromTextLines(*ApplicationOptionsClassByType(TVmAppType::vmaLPOPF), error,
                                    file, ' ', "</SUBDATA>", names, values);
    EXPECT_EQ(error, "");
    EXPECT_EQ(OPFDefaults().MWPerSegment, before.MWPerSegment);
    EXPECT_EQ(OPFDefaults().MinControlSense, before.MinControlSense);
    EXPECT_EQ(OPFDefaults().SolutionType, 2);
}

// Without an exact copy the class is restored from its field texts.
TEST_F(AppOptionsTest, ConsolidateFallsBackToFieldTextsWithoutACopy) {
    TApplicationOptionsClass cls = makeOptionsClass<TOPFOptions>();
    ASSERT_FALSE(cls.saveValues);
    std::string msg;
    ASSERT_TRUE(TOPFOptions::SetMaxLPIterations(321, msg));
    TStringsLineSource file = TStringsLineSource::fromText("OPF_MaxLPIterations\n9\n</SUBDATA>");
    std::string error, names, values;
    ConsolidateOptionsFromTextLines(cls, error, file, ' ', "</SUBDATA>", names, values);
    EXPECT_EQ(error, "");
    EXPECT_EQ(OPFDefaults().MaxLPIterations, 321);
}

// --- Application objects and the list ----------------------------------------------

TEST_F(AppOptionsTest, ApplicationObjectsForwardTheFieldProtocolToTheirOptions) {
    TApplicationList list;
    TApplicationClass* app = CaseModelGetApplication(list, TVmAppType::vmaLPOPF);
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->classInfo().objectName(), "OPF_Options");
    EXPECT_EQ(app->getName(), "OPF Analysis");
    EXPECT_EQ(app->getVersion(), "OPF_9.0");
    EXPECT_EQ(app->getAppType(), TVmAppType::vmaLPOPF);
    ASSERT_NE(app->getOptions(), nullptr);
    EXPECT_EQ(&app->getOptions()->classInfo(), &TOPFOptions::Class());
    EXPECT_EQ(app->classInfo().getKeyFields().count, 0);

    EXPECT_EQ(fieldText(*app, 675), "9999");
    EXPECT_TRUE(put(*app, 675, 0, "40"));
    EXPECT_EQ(OPFDefaults().MaxLPIterations, 40);
    std::string message;
    EXPECT_FALSE(putWithMessage(*app, 675, 0, "-1", message));
    EXPECT_EQ(message, "Maximum number of iterations cannot be negative");
    EXPECT_EQ(OPFDefaults().MaxLPIterations, 40);
    EXPECT_EQ(app->EnterAuthorityLevel(675, 0), kLevelRun);
    EXPECT_TRUE(app->ToggleAllow(679, 0));
    app->ToggleToNext(679, 0);
    EXPECT_TRUE(OPFDefaults().DisablePhaseShifter);
    EXPECT_EQ(app->classInfo().SGGetFieldAvail(675, 0), "Max LP Iterations");
    EXPECT_EQ(app->classInfo().SGGetFieldAvail(680, 1), "Disable Load MW");

    // The same object on a second request.
    EXPECT_EQ(CaseModelGetApplication(list, TVmAppType::vmaLPOPF), app);
    // A type without application class answers nothing, now and later.
    EXPECT_EQ(CaseModelGetApplication(list, TVmAppType::vmaPF), nullptr);
    EXPECT_EQ(list.item(TVmAppType::vmaPF), nullptr);
}

TEST_F(AppOptionsTest, AddAppKeepsOrReplacesTheEntry) {
    TApplicationList list;
    EXPECT_EQ(list.Count(), 34);
    list.addApp(TVmAppType::vmaScale, false);
    TApplicationClass* first = list.item(TVmAppType::vmaScale);
    ASSERT_NE(first, nullptr);
    first->setName("marked");
    list.addApp(TVmAppType::vmaScale, false);
    EXPECT_EQ(list.item(TVmAppType::vmaScale)->getName(), "marked");
    list.addApp(TVmAppType::vmaScale, true);
    EXPECT_EQ(list.item(TVmAppType::vmaScale)->getName(), "Scaling Settings");
    EXPECT_EQ(list.item(-1), nullptr);
    EXPECT_EQ(list.item(34), nullptr);
}

TEST_F(AppOptionsTest, TheMirrorModelAnswersOnlyItsFourTypes) {
    TApplicationList list;
    EXPECT_EQ(MirrorModelGetApplication(list, TVmAppType::vmaCTG), nullptr);
    EXPECT_EQ(MirrorModelGetApplication(list, TVmAppType::vmaLPOPF), nullptr);
    EXPECT_EQ(list.item(TVmAppType::vmaCTG), nullptr);
    for (TVmAppType t :
         {TVmAppType::vmaSOL, TVmAppType::vmaENV, TVmAppType::vmaSIM, TVmAppType::vmaVmCaseInfo})
        EXPECT_NE(MirrorModelGetApplication(list, t), nullptr);
}

TEST_F(AppOptionsTest, NamesVersionsAndLastException) {
    TApplicationList list;
    TApplicationClass* app = CaseModelGetApplication(list, TVmAppType::vmaScale);
    app->setName("   ");
    app->setVersion("");
    EXPECT_EQ(app->getName(), "UNKNOWN APPLICATION");
    EXPECT_EQ(app->getVersion(), "UNKNOWN VERSION");
    app->setName("  X  ");
    EXPECT_EQ(app->getName(), "X");
    EXPECT_EQ(app->getLastExceptionMessage("intro ", " end"), "");
    app->setLastException(std::make_unique<Exception>("went wrong"));
    EXPECT_EQ(app->getLastExceptionMessage("intro ", " end"), "intro went wrong end");
    app->clearLastException();
    EXPECT_EQ(app->getLastExceptionMessage("a", "b"), "");
}

TEST_F(AppOptionsTest, CreateOptionsKeepsOrReplacesTheOptionObjectAndNoValue) {
    TApplicationList list;
    TApplicationClass* app = CaseModelGetApplication(list, TVmAppType::vmaLPOPF);
    std::string msg;
    TOPFOptions::SetMaxLPIterations(77, msg);
    TApplicationOptions* before = app->getOptions();
    app->createOptions(false);
    EXPECT_EQ(app->getOptions(), before);
    app->createOptions(true);
    ASSERT_NE(app->getOptions(), nullptr);
    EXPECT_EQ(fieldText(*app, 675), "77");
}

TEST_F(AppOptionsTest, SupportedClassesListApplicationThenRowClassInOrder) {
    std::vector<const ClassInfo*> classes;
    AddApplicationObjectClasses(classes);
    ASSERT_EQ(classes.size(), 46u);
    EXPECT_EQ(classes[0], &TDistributedApplication::Class());
    EXPECT_EQ(classes[1], &TDistributedApplicationOption::Class());
    EXPECT_EQ(classes[6], &TSimSolutionApplication::Class());
    EXPECT_EQ(classes[44], &TSAApplication::Class());
    for (const ClassInfo* c : classes)
        EXPECT_NE(c, &TSimMiscApplication::Class());
    EXPECT_EQ(MyAppClassClass(&TScaleApplicationOption::Class()), &TScaleApplication::Class());
    EXPECT_EQ(TScaleApplicationOption::Class().objectName(), "Scale_Options_Value");
    EXPECT_EQ(TSimMiscApplication::Class().objectName(), "Sim_Misc_Options");
    // These option classes answer the object type of their application.
    using A = TVmAppType;
    for (A t : {A::vmaQVC, A::vmaPVC, A::vmaSOL, A::vmaENV, A::vmaSIM, A::vmaMISC, A::vmaVmCaseInfo,
                A::vmaMessLog, A::vmaCTG, A::vmaCTGPrimary, A::vmaSA})
        EXPECT_EQ(ApplicationOptionsClassByType(t)->info->objectName(),
                  ApplicationClassOfType(t)->objectName())
            << static_cast<int>(t);
}

// A case model holds its own application list: key lookups, lists and
// auxiliary files reach the application objects and option rows through it.
TEST_F(AppOptionsTest, CaseModelsReachTheirApplicationObjectsAndRows) {
    TVmDataModel model;
    std::vector<const ClassInfo*> classes;
    model.modelClass().GetListOfSupportedObjectClasses(classes);
    auto pos = [&](const ClassInfo& c) {
        return std::find(classes.begin(), classes.end(), &c) - classes.begin();
    };
    ASSERT_LT(pos(TScaleApplication::Class()), static_cast<long>(classes.size()));
    EXPECT_EQ(pos(TScaleApplicationOption::Class()), pos(TScaleApplication::Class()) + 1);
    EXPECT_EQ(pos(TSimMiscApplication::Class()), static_cast<long>(classes.size()));
    EXPECT_EQ(model.findVmObjectClass("scale_options"), &TScaleApplication::Class());
    EXPECT_EQ(model.findVmObjectClass("Scale_Options_Value"), &TScaleApplicationOption::Class());

    // The application object has no keys: every record names the one object.
    std::vector<std::string> none;
    KeyLookup app;
    app.values = &none;
    app.objectType = &TScaleApplication::Class();
    TVmObject* scale = model.findObjectFromKeyFields(app);
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(scale, CaseApplicationList(model).item(TVmAppType::vmaScale));
    EXPECT_EQ(model.findObjectFromKeyFields(app), scale);

    // An option row is found by its "Option" value; an unknown name by none.
    std::vector<std::string> keyed{"EnforceMWLimits"};
    KeyLookup row;
    row.values = &keyed;
    row.keyFields = {0, -1, -1};
    row.keyCount = 1;
    row.objectType = &TScaleApplicationOption::Class();
    auto* found = dynamic_cast<TApplicationClassOption*>(model.findObjectFromKeyFields(row));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->MySGFieldType, 596);
    keyed[0] = "NoSuchOption";
    EXPECT_EQ(model.findObjectFromKeyFields(row), nullptr);

    // The list of the row class is the application's option rows.
    auto rows = model.GetListOf(&TScaleApplicationOption::Class(),
                                TAuxDataFilterMethod::auxdatafilterNONE, nullptr);
    ASSERT_TRUE(rows.has_value());
    std::vector<TApplicationClassOption*> expected;
    CaseApplicationList(model).item(TVmAppType::vmaScale)->GetListOfOptions(expected);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(*rows, std::vector<TVmObject*>(expected.begin(), expected.end()));

    // A second model has objects of its own over the same class-wide values.
    TVmDataModel other;
    TVmObject* otherScale = other.findObjectFromKeyFields(app);
    ASSERT_NE(otherScale, nullptr);
    EXPECT_NE(otherScale, scale);
    ASSERT_TRUE(put(*scale, 596, 0, "NO"));
    EXPECT_EQ(fieldText(*otherScale, 596), "NO");
    ASSERT_TRUE(put(*otherScale, 596, 0, "YES"));
    EXPECT_EQ(fieldText(*scale, 596), "YES");
}

TEST_F(AppOptionsTest, AuxiliaryFilesSetOptionsThroughTheApplicationAndItsRows) {
    TVmDataModel model;
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("kx_app_options_" + std::to_string(::getpid()) + ".aux");
    {
        std::ofstream out(file);
        out << "DATA (Scale_Options, [EnforceMWLimits])\n{\nNO\n}\n"
               "DATA (Scale_Options_Value, [Option, Value])\n{\n"
               "\"LoadConstantPF\" \"YES\"\n}\n";
    }
    TScaleOptions::initFieldsFromFactory();
    TApplicationClass* app = CaseApplicationList(model).item(TVmAppType::vmaScale);
    EXPECT_EQ(app, nullptr);  // created by the first record that names it
    std::string error;
    EXPECT_TRUE(TCustomAuxFileData::ReadAuxFile(
        file.string(), &model, TCreateIfNotFoundOption::cinfNever, nullptr, nullptr, error))
        << error;
    std::filesystem::remove(file);
    app = CaseApplicationList(model).item(TVmAppType::vmaScale);
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(fieldText(*app, 596), "NO");
    EXPECT_EQ(fieldText(*app, 832), "YES");
}

// --- Registered variable names ------------------------------------------------

// Each application class registers its own names: how many, whether files
// may carry them, and that the same name means different fields for
// different tools.
TEST_F(AppOptionsTest, EachToolRegistersItsOwnNames) {
    using A = TVmAppType;
    struct Count {
        A type;
        std::size_t names;
        bool never;
    };
    const Count counts[] = {
        {A::vmaLPOPF, 0, false},       {A::vmaCTG, 77, false},        {A::vmaPVC, 96, true},
        {A::vmaQVC, 29, true},         {A::vmaATC, 31, true},         {A::vmaLMS, 1, true},
        {A::vmaSOL, 71, false},        {A::vmaENV, 57, true},         {A::vmaSIM, 19, true},
        {A::vmaMISC, 0, false},        {A::vmaVmCaseInfo, 32, false}, {A::vmaScale, 10, true},
        {A::vmaEquiv, 13, true},       {A::vmaPTDF, 1, true},         {A::vmaLODF, 1, true},
        {A::vmaTLR, 5, true},          {A::vmaMessLog, 7, true},      {A::vmaCTGAI, 51, true},
        {A::vmaIGAI, 13, true},        {A::vmaUC, 0, false},          {A::vmaFault, 7, true},
        {A::vmaDistributed, 0, false}, {A::vmaCTGPrimary, 55, false}, {A::vmaSA, 11, false},
    };
    for (const Count& c : counts) {
        const ClassInfo* cls = ApplicationClassOfType(c.type);
        ASSERT_NE(cls, nullptr) << static_cast<int>(c.type);
        EXPECT_EQ(cls->ownVariableNames().size(), c.names) << cls->className();
        EXPECT_EQ(cls->NeverUseRegisteredVariableNames(), c.never) << cls->className();
    }

    struct Name {
        A type;
        const char* name;
        int field;  // -1: not a name of the class
        int32_t loc;
    };
    const Name names[] = {
        {A::vmaCTG, "maxitr", 599, 0},
        {A::vmaCTG, "AGCTolerance", 600, 0},
        {A::vmaSOL, "AGCTolerance", 600, 1},
        {A::vmaCTGPrimary, "AGCTolerance", 600, 0},
        {A::vmaCTG, "ScreenAllow", 4602, 0},
        {A::vmaCTGPrimary, "ScreenAllow", -1, 0},
        {A::vmaCTGPrimary, "PreventIslandWithoutEnoughGen", -1, 0},
        {A::vmaCTG, "PostCTGAuxFile", 625, 1},
        {A::vmaPTDF, "LinearCalcMethod", 664, 0},
        {A::vmaLODF, "LinearCalcMethod", 664, 0},
        {A::vmaTLR, "LinearCalcMethod", 664, 0},
        {A::vmaATC, "LinearCalcMethod", 664, 0},
        {A::vmaQVC, "TrackLimitInterfaceFilter", 1618, 9},
        {A::vmaPVC, "TrackLimitInterfaceFilter", 1617, 9},
        {A::vmaTLR, "EnforceAGC", 53, 0},
        {A::vmaScale, "EnforceAGC", 101, 0},
    };
    // The primary contingency names: the contingency names up to
    // "PreventOscillations", less three, one spelt differently.
    auto declared = [](A type, const std::string& name) -> const VarNameDecl* {
        for (const VarNameDecl& d : ApplicationClassOfType(type)->ownVariableNames())
            if (d.name == name) return &d;
        return nullptr;
    };
    const VarNameDecl* post = declared(A::vmaCTGPrimary, "PostCTGAUxFile");
    ASSERT_NE(post, nullptr);
    EXPECT_EQ(post->address.TheField, 625);
    EXPECT_EQ(post->address.busloc, 1);
    for (const char* n : {"PostCTGAuxFile", "PostCTGSolAuxFile", "IgnoreRASIfTrueInRef",
                          "PreventIslandWithoutEnoughGen", "ScreenAllow"})
        EXPECT_EQ(declared(A::vmaCTGPrimary, n), nullptr) << n;
    EXPECT_EQ(ApplicationClassOfType(A::vmaCTGPrimary)->ownVariableNames().back().name,
              "PreventOscillations");

    for (const Name& n : names) {
        uint16_t field = 0;
        int32_t loc = -1;
        bool found =
            FindFieldForClassByVariableName(ApplicationClassOfType(n.type), n.name, field, loc);
        EXPECT_EQ(found, n.field >= 0) << n.name << " of " << static_cast<int>(n.type);
        if (found && n.field >= 0) {
            EXPECT_EQ(field, n.field) << n.name;
            EXPECT_EQ(loc, n.loc) << n.name;
        }
    }
}

// --- Option rows -----------------------------------------------------------------

TEST_F(AppOptionsTest, OptionRowsReadAndWriteTheApplicationsOptions) {
    TApplicationList list;
    TApplicationClass* app = CaseModelGetApplication(list, TVmAppType::vmaLPOPF);
    TApplicationClassOption* row = app->FindOptionByName(" opf_mwpersegment ");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->classInfo().objectName(), "OPF_Options_Value");
    EXPECT_EQ(row->MySGFieldType, 678);
    EXPECT_EQ(fieldText(*row, kOptionRowOption), "OPF_MWPerSegment");
    EXPECT_EQ(fieldText(*row, kOptionRowFieldName, 0), "MW per Segment");
    EXPECT_EQ(fieldText(*row, kOptionRowFieldName, 1), "");

    // Writing the row's value changes the option itself.
    ASSERT_TRUE(put(*row, kOptionRowValue, 0, "2.50"));
    EXPECT_FLOAT_EQ(OPFDefaults().MWPerSegment, 2.5f);
    EXPECT_EQ(fieldText(*row, kOptionRowValue), "2.5");
    std::string msg;
    TOPFOptions::SetMWPerSegment(1.0 / 3.0, msg);
    EXPECT_EQ(fieldText(*row, kOptionRowValue), "0.3333333");
    EXPECT_EQ(fieldText(*app->FindOptionByName("OPF_MaxLPIterations"), kOptionRowValue), "9999");
    EXPECT_EQ(fieldText(*app->FindOptionByName("OPF_DisGenMW"), kOptionRowValue), "NO");

    // Only "Value" can be entered, and only it is taken.
    EXPECT_EQ(row->EnterAuthorityLevel(kOptionRowValue, 0), kLevelRun);
    EXPECT_EQ(row->EnterAuthorityLevel(kOptionRowOption, 0), kLevelNever);
    EXPECT_FALSE(put(*row, kOptionRowOption, 0, "x"));
    std::string explanation;
    EXPECT_EQ(row->GetFieldEnabled(TOutputType::otPresent, kOptionRowValue, 0, explanation), 2);
    // A refused value is refused through the row as well.
    EXPECT_FALSE(putWithMessage(*row, kOptionRowValue, 0, "0", msg));
    EXPECT_EQ(msg, "MW per segment must be greater than 0");

    EXPECT_EQ(app->FindOptionByName("NoSuchOption"), nullptr);
}

TEST_F(AppOptionsTest, OptionRowListsAreSortedAndHoldEveryOfferedField) {
    TApplicationList list;
    TApplicationClass* app = CaseModelGetApplication(list, TVmAppType::vmaScale);
    std::vector<TApplicationClassOption*> rows;
    app->GetListOfOptions(rows);
    std::vector<std::string> names;
    for (auto* r : rows)
        names.push_back(fieldText(*r, kOptionRowOption));
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    for (const char* n : {"BGAGC", "EnforceGenMWLimits", "GenAGCAble", "GenAGCAble:1",
                          "IncludeOutOfServiceLoads", "ScaleStartingPoint", "ScaleUseModeledMW",
                          "UseMeritOrder", "UseMeritOrder:1", "VaryLoadConstantPF"})
        EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
    // The rows are built once and lent out.
    std::vector<TApplicationClassOption*> again;
    app->GetListOfOptions(again);
    EXPECT_EQ(again.front(), rows.front());
}

TEST_F(AppOptionsTest, ApplicationFileFieldsAreTheToolsOwnSortedByChooserText) {
    TSGFieldList fields;
    TScaleApplication::Class().addFileFormatFields(fields);
    ASSERT_EQ(fields.Count(), 10);
    std::vector<std::string> captions;
    for (int32_t i = 0; i < fields.Count(); ++i)
        captions.push_back(TScaleApplication::Class().SGGetFieldAvail(
            static_cast<uint16_t>(fields.item(i)->TheField), fields.item(i)->busloc));
    EXPECT_TRUE(std::is_sorted(captions.begin(), captions.end()));
}

}  // namespace
}  // namespace kx::test
