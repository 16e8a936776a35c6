#include "objects/OptionsQV.hpp"

#include <filesystem>
#include <system_error>

#include "core/FileUtils.hpp"
#include "core/MessageLog.hpp"
#include "core/StringClass.hpp"
#include "core/TextConvert.hpp"
#include "objects/AppOptionsClasses.hpp"
#include "objects/DataModel.hpp"
#include "objects/FieldCaptions.hpp"
#include "objects/OptionsCTG.hpp"
#include "objects/OptionsFieldTable.hpp"
#include "objects/Registry.hpp"
#include "core/TextUtil.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TQVOptions, TApplicationOptions)

TQVDefaults& QVDefaults() {
    static TQVDefaults r;
    return r;
}

const TQVDefaults& QVFactorySettings() {
    static const TQVDefaults f;
    return f;
}

namespace {

TQVDefaults& d() {
    return QVDefaults();
}

constexpr char kSep = '/';

std::string currentDirectory() {
    std::error_code ec;
    std::string dir = std::filesystem::current_path(ec).string();
    if (ec) return {};
    if (dir.empty() || dir.back() != kSep) dir += kSep;
    return dir;
}

}  // namespace

void TQVOptions::initFieldsFromFactory() {
    d() = QVFactorySettings();
    d().qvDefaultDirectory = currentDirectory();
}

bool TQVOptions::validate(std::string& errMsg) const {
    if (!(d().qvDefaultMinVolt < d().qvDefaultMaxVolt)) {
        errMsg = "The maximum voltage must be greater than the minimum voltage.";
        return false;
    }
    return true;
}

bool TQVOptions::setStepSize(double v, std::string& msg) {
    if (!(v > 0)) {
        msg = "The voltage step size must be greater than zero.";
        return false;
    }
    d().qvDefaultStepSize = static_cast<float>(v);
    return true;
}

bool TQVOptions::setMinVolt(double v, std::string& msg) {
    if (!(v > 0)) {
        msg = "The minimum voltage must be greater than zero.";
        return false;
    }
    d().qvDefaultMinVolt = static_cast<float>(v);
    return true;
}

bool TQVOptions::setMaxVolt(double v, std::string& msg) {
    if (!(v > 0)) {
        msg = "The maximum voltage must be greater than zero.";
        return false;
    }
    d().qvDefaultMaxVolt = static_cast<float>(v);
    return true;
}

bool TQVOptions::setFileDirectory(const std::string& v, std::string& msg) {
    std::string dir = v;
    if (dir.empty() || dir.back() != kSep) dir += kSep;
    dir = textutil::trim(dir);
    std::error_code ec;
    const bool exists = std::filesystem::is_directory(dir, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        msg = "The specified output directory " + dir + " is invalid " +
              "because the following error occurred: \r\n\r\n" + ec.message() + "\r\n\r\n" +
              "The output directory will remain " + d().qvDefaultDirectory.get() + ".";
        return false;
    }
    if (exists || TVmGenericDataModel::ValidateFileNameModifyStringWithSpecial(dir, false)) {
        d().qvDefaultDirectory = dir;
        return true;
    }
    msg =
        "The specified output directory " + dir + " does not exist. " + "You must create it first.";
    return false;
}

bool TQVOptions::setFileExt(const std::string& v, std::string& msg) {
    std::string ext = textutil::trim(v).substr(0, 4);
    if (ext.empty() || ext[0] != '.') ext = "." + ext;
    if (!StringClass::isValidInFileName(std::string_view(ext).substr(1), true, false)) {
        msg =
            "File names cannot contain any of the following characters: \r\n\r\n   \\ / : * ? "
            "\" < > | \r\n\r\nThe specified file extension is invalid.";
        return false;
    }
    d().qvDefaultExtension = ext;
    return true;
}

bool TQVOptions::setFilePrefix(const std::string& v, std::string& msg) {
    std::string p = textutil::trim(v);
    if (!StringClass::isValidInFileName(p, false, false)) {
        msg =
            "File names cannot contain any of the following characters: \r\n\r\n   \\ / : * ? . "
            "\" < > | \r\n\r\nThe specified file prefix is invalid.";
        return false;
    }
    d().qvDefaultPrefix = p;
    return true;
}

bool TQVOptions::setOutputFileName(const std::string& v, std::string& msg) {
    std::string n = textutil::trim(v);
    if (FileClass::isValidFileName(n) ||
        TVmGenericDataModel::ValidateFileNameModifyStringWithSpecial(n, false)) {
        d().qvDefaultOutputFileName = n;
        return true;
    }
    msg = "The output file name " + n + " is invalid.";
    return false;
}

bool TQVOptions::setAutoIdentifyByBusV(int32_t v) {
    d().qvDefaultIDByBusV = v < 0 ? 0 : v;
    return true;
}

bool TQVOptions::setAutoIdentifyByBusDVDQ(int32_t v) {
    d().qvDefaultIDByBusDVDQ = v < 0 ? 0 : v;
    return true;
}

bool TQVOptions::shouldAutoIdentifyBuses() {
    return d().qvDefaultIDByBusV > 0 || d().qvDefaultIDByBusDVDQ > 0;
}

TQVWhenToApplySolutionOption TQVOptions::getSolutionOptionWhen() {
    auto& v = d().qvDefaultSolutionOptionWhen;
    if (v == TQVWhenToApplySolutionOption::qvwtasoBoth)
        v = TQVWhenToApplySolutionOption::qvwtasoBefore;
    return v;
}

bool TQVOptions::setSolutionOptionWhen(TQVWhenToApplySolutionOption v) {
    d().qvDefaultSolutionOptionWhen = v == TQVWhenToApplySolutionOption::qvwtasoAfter
                                          ? v
                                          : TQVWhenToApplySolutionOption::qvwtasoBefore;
    return true;
}

// ---------------------------------------------------------------------
// The solution-option block

void TQVOptions::WriteSubObjects(std::vector<std::string>& lines, char delimiter,
                                 const ClassInfo* cls, int indent) const {
    if (cls != &TSimSolutionApplication::Class()) return;
    WriteSolutionOptionSubData(lines, delimiter, indent, getSolutionOptionFields(),
                               getSolutionOptionValues());
}

bool TQVOptions::ReadSubObjects(TAuxLineReader& reader, char delimiter, const ClassInfo* cls) {
    return ReadSubObjectsToMessageLog(
        reader, [&](TTextLineSource& lines, TCircularListBoxGeneric* log) {
            return ReadSubObjectsFromLines(lines, delimiter, cls, log);
        });
}

bool TQVOptions::ReadSubObjectsFromLines(TTextLineSource& file, char delimiter,
                                         const ClassInfo* cls, TCircularListBoxGeneric* log) {
    if (cls != &TSimSolutionApplication::Class()) return false;
    std::string fields, values, error;
    if (ReadSolutionOptionSubData(file, delimiter, fields, values, error)) {
        setSolutionOptionFields(fields);
        setSolutionOptionValues(values);
    } else if (log) {
        log->Add(SolutionOptionSubDataWarning(whoAmI(TIDType::idName, 0), error), true);
    }
    return true;
}

// ---------------------------------------------------------------------
// Registration

namespace {

const char* plotText(TQVPlotType t) {
    switch (t) {
        case TQVPlotType::qvplotQSync:
            return "QSync";
        case TQVPlotType::qvplotQTotal:
            return "QTotal";
        case TQVPlotType::qvplotQTotalReserve:
            return "QTotalReserve";
        case TQVPlotType::qvplotQSyncReserve:
            return "QSyncReserve";
    }
    return "";
}

}  // namespace

void registerQVOptions(Registry& r) {
    using Q = TQVOptions;
    ClassInfo& c = Q::Class();
    if (c.sealed()) return;
    r.addClass(c);
    c.hooks().objectName = [](const ClassInfo&) { return std::string("QVCurve_Options"); };
    using TT = TSGFieldTypeType;
    const TT S = TT::SGFieldTypeString, I = TT::SGFieldTypeInteger, R = TT::SGFieldTypeSingle;
    declareOptionField(506, "qvStepSize", "Stepsize", R);
    declareOptionField(507, "qvMinVolt", "MinVolt", R);
    declareOptionField(508, "qvMaxVolt", "MaxVolt", R);
    declareOptionField(509, "qvSave", "Save To File?", S);
    declareOptionField(510, "qvPlot", "Draw Curves?", S);
    declareOptionField(511, "qvOutputDir", "Output Directory", S);
    declareOptionField(512, "qvFilePrefix", "File Prefix", S);
    declareOptionField(513, "qvFileExt", "File Extension", S);
    declareOptionField(1074, "QVOutputFileName", "QV: Output File Name", S);
    declareOptionField(531, "qvDoCTGs", "Do CTGs", S);
    declareOptionField(1073, "QVSkipBaseCase", "QV: Skip Base Case", S);
    declareOptionField(784, "qvAutoIDBusV", "AutoID Voltage", I);
    declareOptionField(785, "qvAutoIDdVdQ", "AutoID dV/dQ", I);
    declareOptionField(786, "qvAutoIDLimGroup", "AutoID Lim Group", S);
    declareOptionField(1079, "QVUseInitialVAsVMax", "V_max = V_initial?", S);
    declareOptionField(1150, "QVPlotQAsQSync", "Plot Q as QSync", S);
    declareOptionField(5059, "SolutionOptionWhen", "Solution Option When ", S);
    declareOptionField(1618, "QVTrackLimits", "QV Track Limits", S);
    declareOptionField(2983, "QVMakeSolvable", "Make Solvable", S);
    declareOptionField(4361, "MakeUpPower", "Make Up Power", S);

    TOptionFieldTable t(c);
    t.captionTableTexts(true);
    TRecordOptionEntries<TQVDefaults> rec(t, &QVDefaults);
    rec.real(506, 0, &TQVDefaults::qvDefaultStepSize, Q::setStepSize);
    rec.real(507, 0, &TQVDefaults::qvDefaultMinVolt, Q::setMinVolt);
    rec.real(508, 0, &TQVDefaults::qvDefaultMaxVolt, Q::setMaxVolt);
    rec.boolean(509, 0, &TQVDefaults::qvDefaultSaveToFile);
    rec.boolean(510, 0, &TQVDefaults::qvDefaultDrawCurves);
    rec.text(511, 0, &TQVDefaults::qvDefaultDirectory, Q::setFileDirectory);
    rec.text(512, 0, &TQVDefaults::qvDefaultPrefix, Q::setFilePrefix);
    rec.text(513, 0, &TQVDefaults::qvDefaultExtension, Q::setFileExt);
    rec.text(1074, 0, &TQVDefaults::qvDefaultOutputFileName, Q::setOutputFileName);
    rec.boolean(531, 0, &TQVDefaults::qvDefaultDoCtgs);
    rec.boolean(1073, 0, &TQVDefaults::qvDefaultSkipBaseCase);
    optInt(
        t, 784, 0, 4, [] { return d().qvDefaultIDByBusV; },
        alwaysInt([](int32_t v) { Q::setAutoIdentifyByBusV(v); }));
    optInt(
        t, 785, 0, 4, [] { return d().qvDefaultIDByBusDVDQ; },
        alwaysInt([](int32_t v) { Q::setAutoIdentifyByBusDVDQ(v); }));
    rec.text(786, 0, &TQVDefaults::qvDefaultIDLimitGroup,
             alwaysText([](const std::string& v) { d().qvDefaultIDLimitGroup = v; }));
    rec.boolean(1079, 0, &TQVDefaults::qvDefaultUseInitialVAsVMax);
    {
        TOptionEntry& e = t.add(1150, 0);
        e.get = [](int32_t, int32_t) { return std::string(plotText(d().qvDefaultPlotQAsQSync)); };
        e.put = [](const std::string& text, std::string&) {
            const std::string u = upTrim(text);
            auto& v = d().qvDefaultPlotQAsQSync;
            if (u.empty()) return true;
            if (u.rfind("QSYNC", 0) == 0)
                v = u.size() < 6 ? TQVPlotType::qvplotQSync : TQVPlotType::qvplotQSyncReserve;
            else if (u.rfind("QTOTAL", 0) == 0)
                v = u.size() < 7 ? TQVPlotType::qvplotQTotal : TQVPlotType::qvplotQTotalReserve;
            else if (u[0] == 'Y')
                v = TQVPlotType::qvplotQSync;
            else if (u[0] == 'N')
                v = TQVPlotType::qvplotQTotal;
            return true;
        };
        e.toggled(
            [](std::vector<std::string>& ch) {
                ch = {"QSYNC", "QTOTAL", "QTOTAL RESERVES", "QSYNC RESERVES"};
            },
            [] {
                auto& v = d().qvDefaultPlotQAsQSync;
                v = static_cast<TQVPlotType>((static_cast<int>(v) + 1) % 4);
            });
    }
    {
        TOptionEntry& e = t.add(4361, 0);
        e.get = [](int32_t, int32_t) {
            return std::string(d().qvMakeUpPower == TQVMakeUpPowerType::qvmupSlack ? "Slack"
                                                                                   : "Contingency");
        };
        e.put = [](const std::string& text, std::string&) {
            int i = keywordIndex(text, {"Slack", "Contingency"});
            if (i >= 0) d().qvMakeUpPower = static_cast<TQVMakeUpPowerType>(i);
            return true;
        };
        e.toggled(
            [](std::vector<std::string>& ch) {
                ch = {"Slack", "Contingency"};
            },
            [] {
                d().qvMakeUpPower = d().qvMakeUpPower == TQVMakeUpPowerType::qvmupSlack
                                        ? TQVMakeUpPowerType::qvmupCTG
                                        : TQVMakeUpPowerType::qvmupSlack;
            });
    }
    {
        using W = TQVWhenToApplySolutionOption;
        TOptionEntry& e = t.add(5059, 0);
        e.get = [](int32_t, int32_t) {
            return std::string(Q::getSolutionOptionWhen() == W::qvwtasoAfter ? "After" : "Before");
        };
        e.put = [](const std::string& text, std::string&) {
            int i = keywordIndex(text, {"Before", "After", "Both"});
            if (i >= 0) Q::setSolutionOptionWhen(static_cast<W>(i));
            return true;
        };
        e.toggled(
            [](std::vector<std::string>& ch) {
                ch = {"Before", "After"};
            },
            [] {
                Q::setSolutionOptionWhen(Q::getSolutionOptionWhen() == W::qvwtasoAfter
                                             ? W::qvwtasoBefore
                                             : W::qvwtasoAfter);
            });
    }
    for (int32_t k = 0; k < 5; ++k) {
        const auto i = static_cast<std::size_t>(k);
        optBool(
            t, 1618, 2 * k, [i] { return d().qvTrackLims[i]; },
            [i](bool v) { d().qvTrackLims[i] = v; });
        optText(
            t, 1618, 2 * k + 1, [i] { return d().qvTrackLimsFilter[i].get(); },
            alwaysText([i](const std::string& v) { d().qvTrackLimsFilter[i] = v; }));
    }
    t.setMaxLoc(1618, 9);
    t.acceptOtherLocations(1618);
    rec.boolean(2983, 0, &TQVDefaults::qvMakeCTGSolvable);
    t.install();

    // The solution-option timing says what it takes.
    FieldDecl& when = c.declareField(5059);
    when.description = [](const ClassInfo& self, int32_t loc) {
        return "Set to either Before or After: " + GetObjectDescriptionCaption(self, 5059, loc);
    };
    setOptionSubObjectClasses(c, {&TSimSolutionApplication::Class()},
                              {&TSimSolutionApplication::Class()});
    Q::initFieldsFromFactory();
    RegisterApplicationOptionsClass(makeOptionsClass<Q>(&QVDefaults), TVmAppType::vmaQVC);
    c.seal();
}

}  // namespace kx
