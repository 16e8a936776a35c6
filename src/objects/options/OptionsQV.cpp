#include "objects/options/OptionsQV.hpp"

#include <filesystem>
#include <system_error>

#include "core/files/FileUtils.hpp"
#include "core/captions/MessageLog.hpp"
#include "core/text/StringClass.hpp"
#include "core/text/TextConvert.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/options/AppOptionsClasses.hpp"
#include "objects/base/DataModel.hpp"
#include "objects/base/FieldCaptions.hpp"
#include "objects/base/FieldTable.hpp"
#include "objects/options/OptionsCTG.hpp"
#include "objects/base/Registry.hpp"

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
    WriteSolutionOptionSubData(lines, delimiter, indent, d().qvDefaultSolutionOptionFields,
                               d().qvDefaultSolutionOptionValues);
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
        d().qvDefaultSolutionOptionFields = fields;
        d().qvDefaultSolutionOptionValues = values;
    } else if (log) {
        log->Add(SolutionOptionSubDataWarning(whoAmI(TIDType::idName, 0), error), true);
    }
    return true;
}

// ---------------------------------------------------------------------
// Registration

namespace {

using Q = TQVOptions;
using W = TQVWhenToApplySolutionOption;

// 1150: "QSYNC..." and "QTOTAL..." (with anything after the word its
// reserve), "Y..." QSync, "N..." QTotal; anything else is ignored.
bool putPlotQ(Q&, int32_t, const std::string& text, std::string&) {
    const std::string u = textutil::upperTrim(text);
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
}

// 5059: "Before", "After" or "Both" (stored as "Before").
bool putWhen(Q&, int32_t, const std::string& text, std::string&) {
    int i = textutil::keywordIndex(text, {"Before", "After", "Both"});
    if (i >= 0) Q::setSolutionOptionWhen(static_cast<W>(i));
    return true;
}

// Limits tracked at field 1618: even locations the flag of a kind, odd
// ones its filter.
std::optional<double> trackLimits(const Q&, int32_t loc) {
    return d().qvTrackLims[static_cast<std::size_t>(loc / 2)] ? 1.0 : 0.0;
}
bool setTrackLimits(Q&, int32_t loc, double v, std::string&) {
    d().qvTrackLims[static_cast<std::size_t>(loc / 2)] = v != 0;
    return true;
}
std::string trackFilter(const Q&, int32_t loc) {
    return d().qvTrackLimsFilter[static_cast<std::size_t>(loc / 2)].get();
}
bool setTrackFilter(Q&, int32_t loc, const std::string& v, std::string&) {
    d().qvTrackLimsFilter[static_cast<std::size_t>(loc / 2)] = v;
    return true;
}

void declareQVRows(FieldTable<Q>& t) {
    constexpr auto R = &QVDefaults;
    using D = TQVDefaults;
    t.optionClass();
    t.captionTableTexts(true);
    t.real<R, &D::qvDefaultStepSize, &Q::setStepSize>(506, 0, "qvStepSize").caption("Stepsize");
    t.real<R, &D::qvDefaultMinVolt, &Q::setMinVolt>(507, 0, "qvMinVolt").caption("MinVolt");
    t.real<R, &D::qvDefaultMaxVolt, &Q::setMaxVolt>(508, 0, "qvMaxVolt").caption("MaxVolt");
    t.yesNo<R, &D::qvDefaultSaveToFile>(509, 0, "qvSave").caption("Save To File?");
    t.yesNo<R, &D::qvDefaultDrawCurves>(510, 0, "qvPlot").caption("Draw Curves?");
    t.text<R, &D::qvDefaultDirectory, &Q::setFileDirectory>(511, 0, "qvOutputDir")
        .caption("Output Directory");
    t.text<R, &D::qvDefaultPrefix, &Q::setFilePrefix>(512, 0, "qvFilePrefix")
        .caption("File Prefix");
    t.text<R, &D::qvDefaultExtension, &Q::setFileExt>(513, 0, "qvFileExt")
        .caption("File Extension");
    t.text<R, &D::qvDefaultOutputFileName, &Q::setOutputFileName>(1074, 0, "QVOutputFileName")
        .caption("QV: Output File Name");
    t.yesNo<R, &D::qvDefaultDoCtgs>(531, 0, "qvDoCTGs").caption("Do CTGs");
    t.yesNo<R, &D::qvDefaultSkipBaseCase>(1073, 0, "QVSkipBaseCase").caption("QV: Skip Base Case");
    t.integer<R, &D::qvDefaultIDByBusV, &Q::setAutoIdentifyByBusV>(784, 0, "qvAutoIDBusV")
        .caption("AutoID Voltage")
        .width(4);
    t.integer<R, &D::qvDefaultIDByBusDVDQ, &Q::setAutoIdentifyByBusDVDQ>(785, 0, "qvAutoIDdVdQ")
        .caption("AutoID dV/dQ")
        .width(4);
    t.text<R, &D::qvDefaultIDLimitGroup>(786, 0, "qvAutoIDLimGroup").caption("AutoID Lim Group");
    t.yesNo<R, &D::qvDefaultUseInitialVAsVMax>(1079, 0, "QVUseInitialVAsVMax")
        .caption("V_max = V_initial?");
    t.keyword<R, &D::qvDefaultPlotQAsQSync>(1150, 0, "QVPlotQAsQSync",
                                            {"QSync", "QTotal", "QTotalReserve", "QSyncReserve"})
        .caption("Plot Q as QSync")
        .put(putPlotQ)
        .toggle(
            [](const Q&, int32_t, std::vector<std::string>& ch) {
                ch = {"QSYNC", "QTOTAL", "QTOTAL RESERVES", "QSYNC RESERVES"};
            },
            nullptr);
    t.keyword<R, &D::qvMakeUpPower>(4361, 0, "MakeUpPower", {"Slack", "Contingency"})
        .caption("Make Up Power");
    t.custom(5059, 0, "SolutionOptionWhen", FieldRowKind::Text)
        .caption("Solution Option When ")
        .format([](const Q&, const FieldTextArgs&) {
            return std::string(Q::getSolutionOptionWhen() == W::qvwtasoAfter ? "After" : "Before");
        })
        .put(putWhen)
        .toggle(
            [](const Q&, int32_t, std::vector<std::string>& ch) {
                ch = {"Before", "After"};
            },
            [](Q&, int32_t) {
                Q::setSolutionOptionWhen(Q::getSolutionOptionWhen() == W::qvwtasoAfter
                                             ? W::qvwtasoBefore
                                             : W::qvwtasoAfter);
            });
    for (int32_t k = 0; k < 5; ++k) {
        t.yesNo(1618, 2 * k, k == 0 ? "QVTrackLimits" : nullptr, trackLimits, setTrackLimits)
            .caption("QV Track Limits");
        t.text(1618, 2 * k + 1, nullptr, trackFilter, setTrackFilter);
    }
    t.maxLoc(1618, 9);
    t.acceptOtherLocations(1618);
    t.yesNo<R, &D::qvMakeCTGSolvable>(2983, 0, "QVMakeSolvable").caption("Make Solvable");
}

}  // namespace

void registerQVOptions(Registry& r) {
    ClassInfo& c = Q::Class();
    if (c.sealed()) return;
    r.addClass(c);
    c.hooks().objectName = [](const ClassInfo&) { return std::string("QVCurve_Options"); };
    FieldTable<Q> t(c);
    declareQVRows(t);
    t.install();
    // The solution-option timing says what it takes, at every location.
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
