#include "objects/auxfile/AuxFileFormat.hpp"

#include "core/text/TextUtil.hpp"

namespace kx {

namespace {

const TCustomAuxDataFormatRecord kFormats[kAuxDataFormatCount] = {
    {"AUXDEF", ' ', true, true, "Auxiliary File (Space-delimited)", "*.aux", "*.axd"},
    {"AUXCSV", ',', true, true, "Auxiliary File (Comma-delimited)", "*.aux", "*.axd"},
    {"AUXSIMPLE", ' ', true, true, "Auxiliary File Simple (Space-delimited)", "*.aux", "*.axd"},
    {"CSV", ',', false, true, "CSV (Comma-delimited)", "*.csv", "*.csv"},
    {"CSVNoHeader", ',', false, false, "CSV No Header (Comma-delimited)", "*.csv", "*.csv"},
    {"CSVColHeader", ',', false, true, "CSV Col Header (Comma-delimited)", "*.csv", "*.csv"},
};

}  // namespace

const TCustomAuxDataFormatRecord& auxDataFormatRecord(TCustomAuxDataFormat format) {
    auto i = static_cast<std::size_t>(format);
    return kFormats[i < static_cast<std::size_t>(kAuxDataFormatCount) ? i : 0];
}

TCustomAuxDataFormat AuxFileFormatFromKeyword(std::string_view keyword) {
    std::string k = textutil::upperTrim(keyword);
    if (k == "CSVAUX") return TCustomAuxDataFormat::auxCSV;
    if (k == "DEFAUX") return TCustomAuxDataFormat::auxDEF;
    for (int i = 0; i < kAuxDataFormatCount; ++i)
        if (textutil::upper(kFormats[i]._ID) == k) return static_cast<TCustomAuxDataFormat>(i);
    return TCustomAuxDataFormat::auxDEF;
}

}  // namespace kx
