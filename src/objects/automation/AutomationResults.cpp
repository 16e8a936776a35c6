#include "objects/automation/AutomationResults.hpp"

#include <charconv>
#include <cmath>

#include "core/numeric/DenseMatrix.hpp"
#include "core/text/TextUtil.hpp"

namespace kx {

namespace {

// The shortest text that reads back as the same value, "." as decimal
// separator.
std::string shortestText(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string();
}

std::vector<std::string> headerPieces(const std::string& line) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= line.size()) {
        std::size_t comma = line.find(',', start);
        std::string piece = textutil::trim(
            line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!piece.empty()) pieces.push_back(std::move(piece));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return pieces;
}

}  // namespace

TTSResultsInputParams::TTSResultsInputParams() = default;
TTSResultsInputParams::~TTSResultsInputParams() = default;

double TCustomTSDataInterface::timeFromText(const std::string& text) {
    double v = 0;
    if (!textutil::tryParseReal(textutil::trim(text), v) || !std::isfinite(v) || v < 0) return -1;
    return v;
}

TCustomTSDataInterface::TCustomTSDataInterface(TVmGenericDataModel* model, std::string name,
                                               TAutoVariant plotAndObjFields,
                                               const std::string& startTimeStr,
                                               const std::string& endTimeStr)
    : ctgName(std::move(name)),
      plotAndObjFieldArray(std::move(plotAndObjFields)),
      theModel(model),
      startTime(timeFromText(startTimeStr)),
      endTime(timeFromText(endTimeStr)) {}

bool TCustomTSDataInterface::GetTheTSResults(ITSResultsReceiver& receiver,
                                             TAutoVariant& headerArray, TAutoVariant& valueArray) {
    plotAndObjFieldList.clear();
    if (plotAndObjFieldArray.isArray()) {
        for (int32_t i = plotAndObjFieldArray.low(); i <= plotAndObjFieldArray.high(); ++i)
            plotAndObjFieldList.push_back(plotAndObjFieldArray.at(i).toText());
    } else if (!plotAndObjFieldArray.isEmpty() && !plotAndObjFieldArray.isOmitted()) {
        plotAndObjFieldList.push_back(plotAndObjFieldArray.toText());
    }
    if (ctgName.empty()) {
        valid = false;
        return valid;
    }
    TTSResultsInputParams params;
    params.theModel = theModel;
    params.ctgName = ctgName;
    params.plotAndObjFieldList = &plotAndObjFieldList;
    params.startTime = startTime;
    params.endTime = endTime;
    receiver.TSResultsRequest(params);
    ErrorMessage = params.ErrorMessage;
    std::unique_ptr<TVmFullMatrix> matrix = std::move(params.TSResults);
    std::unique_ptr<std::vector<std::string>> header = std::move(params.Header);
    if (!matrix) return valid;

    std::vector<std::vector<std::string>> lines;
    std::size_t widest = 0;
    if (header)
        for (const std::string& line : *header) {
            lines.push_back(headerPieces(line));
            widest = std::max(widest, lines.back().size());
        }
    TAutoVariant headers =
        TAutoVariant::array2(0, static_cast<int32_t>(lines.size()) - 1, 0,
                             static_cast<int32_t>(widest) - 1, TAutoVariant::ElementType::String);
    for (std::size_t i = 0; i < lines.size(); ++i)
        for (std::size_t j = 0; j < lines[i].size(); ++j)
            headers.set(static_cast<int32_t>(i), static_cast<int32_t>(j),
                        TAutoVariant(lines[i][j]));
    headerArray = headers;

    const int32_t rows = matrix->RowCount(), cols = matrix->ColCount();
    if (rows == 0) {
        ErrorMessage = "No data returned  ";
        return valid;
    }
    TAutoVariant values =
        TAutoVariant::array2(0, rows - 1, 0, cols - 1, TAutoVariant::ElementType::String);
    for (int32_t r = 1; r <= rows; ++r)
        for (int32_t c = 1; c <= cols; ++c)
            values.set(r - 1, c - 1, TAutoVariant(shortestText(matrix->GetValue(r, c))));
    valueArray = values;
    return valid;
}

}  // namespace kx
