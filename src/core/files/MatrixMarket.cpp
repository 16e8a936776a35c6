#include "core/files/MatrixMarket.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>

#include "core/text/TextUtil.hpp"

namespace kx {

namespace {

// Splits a line into blank-separated words.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> w;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r')
            ++j;
        if (j > i) w.push_back(line.substr(i, j - i));
        i = j;
    }
    return w;
}

template <typename T>
bool parseInt(std::string_view s, T& v) {
    auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    return res.ec == std::errc() && res.ptr == s.data() + s.size();
}

bool parseReal(std::string_view s, double& v) {
    auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    return res.ec == std::errc() && res.ptr == s.data() + s.size() && std::isfinite(v);
}

}  // namespace

bool ParseMatrixMarket(std::string_view text, TMatrixMarketData& data, std::string& error) {
    data = TMatrixMarketData();
    size_t pos = 0;
    int64_t lineNo = 0;
    auto nextLine = [&](std::string_view& line) {
        if (pos >= text.size()) return false;
        size_t e = text.find('\n', pos);
        if (e == std::string_view::npos) e = text.size();
        line = text.substr(pos, e - pos);
        pos = e + 1;
        ++lineNo;
        return true;
    };
    auto fail = [&](const std::string& why) {
        error = "Matrix Market line " + std::to_string(lineNo) + ": " + why;
        data = TMatrixMarketData();
        return false;
    };
    if (text.find('\0') != std::string_view::npos) {
        error = "Matrix Market: the file holds zero bytes (not a text file)";
        return false;
    }

    std::string_view line;
    if (!nextLine(line)) return fail("empty file");
    auto head = words(line);
    if (head.size() != 5 || textutil::lower(head[0]) != "%%matrixmarket")
        return fail("missing %%MatrixMarket header");
    if (textutil::lower(head[1]) != "matrix")
        return fail("object \"" + std::string(head[1]) + "\" is not a matrix");
    if (textutil::lower(head[2]) != "coordinate") return fail("only the coordinate format is read");
    const std::string field = textutil::lower(head[3]);
    const std::string symmetry = textutil::lower(head[4]);
    const bool pattern = field == "pattern";
    if (field != "real" && field != "integer" && field != "double" && !pattern)
        return fail("field \"" + std::string(head[3]) + "\" is not supported");
    const bool symmetric = symmetry == "symmetric";
    const bool skew = symmetry == "skew-symmetric";
    if (symmetry != "general" && !symmetric && !skew)
        return fail("symmetry \"" + std::string(head[4]) + "\" is not supported");

    // Comments, then the size line.
    std::vector<std::string_view> w;
    for (;;) {
        if (!nextLine(line)) return fail("missing size line");
        if (!line.empty() && line[0] == '%') continue;
        w = words(line);
        if (w.empty()) continue;
        break;
    }
    int64_t rows = 0, cols = 0, nnz = 0;
    if (w.size() != 3 || !parseInt(w[0], rows) || !parseInt(w[1], cols) || !parseInt(w[2], nnz))
        return fail("size line must hold three integers");
    if (rows < 1 || cols < 1 || rows > kMatrixMarketMaxDimension ||
        cols > kMatrixMarketMaxDimension)
        return fail("dimension out of range");
    if (nnz < 0) return fail("negative entry count");
    if ((symmetric || skew) && rows != cols) return fail("a symmetric matrix must be square");
    // Each entry needs at least "i j\n" (4 bytes) in the rest of the file,
    // so a count the file cannot hold is refused before any allocation.
    const int64_t remaining = static_cast<int64_t>(text.size() - std::min(pos, text.size()));
    if (nnz > remaining / 4 + 1) return fail("entry count larger than the file can hold");
    if (nnz > rows * cols) return fail("entry count larger than the matrix");

    const size_t reserve = static_cast<size_t>(nnz) * ((symmetric || skew) ? 2 : 1);
    data.rows = static_cast<int32_t>(rows);
    data.cols = static_cast<int32_t>(cols);
    data.rowIndex.reserve(reserve);
    data.colIndex.reserve(reserve);
    data.values.reserve(reserve);
    int64_t read = 0;
    while (read < nnz) {
        if (!nextLine(line)) {
            error = "Matrix Market: the file ends after " + std::to_string(read) + " of " +
                    std::to_string(nnz) + " entries";
            data = TMatrixMarketData();
            return false;
        }
        if (!line.empty() && line[0] == '%') continue;
        w = words(line);
        if (w.empty()) continue;
        int64_t i = 0, j = 0;
        double v = 1.0;
        const size_t need = pattern ? 2 : 3;
        if (w.size() != need) return fail("entry must hold " + std::to_string(need) + " fields");
        if (!parseInt(w[0], i) || !parseInt(w[1], j)) return fail("bad index");
        if (i < 1 || i > rows || j < 1 || j > cols) return fail("index outside the matrix");
        if (!pattern && !parseReal(w[2], v)) return fail("bad value \"" + std::string(w[2]) + "\"");
        if ((symmetric || skew) && j > i)
            return fail("entry above the diagonal in a symmetric file");
        if (skew && i == j) return fail("diagonal entry in a skew-symmetric file");
        data.rowIndex.push_back(static_cast<int32_t>(i));
        data.colIndex.push_back(static_cast<int32_t>(j));
        data.values.push_back(v);
        if ((symmetric || skew) && i != j) {
            data.rowIndex.push_back(static_cast<int32_t>(j));
            data.colIndex.push_back(static_cast<int32_t>(i));
            data.values.push_back(skew ? -v : v);
        }
        ++read;
    }
    // Only blank lines and comments may follow.
    while (nextLine(line)) {
        if (!line.empty() && line[0] == '%') continue;
        if (!words(line).empty()) return fail("more entries than the size line gives");
    }
    error.clear();
    return true;
}

bool ReadMatrixMarketFile(const std::string& fileName, TMatrixMarketData& data,
                          std::string& error) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        error = "Cannot open " + fileName;
        return false;
    }
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0) {
        error = "Cannot read " + fileName;
        return false;
    }
    constexpr std::streamoff kMaxFileSize = std::streamoff(4) << 30;
    if (size > kMaxFileSize) {
        error = fileName + " is too large";
        return false;
    }
    in.seekg(0, std::ios::beg);
    std::string text(static_cast<size_t>(size), '\0');
    if (size > 0 && !in.read(text.data(), size)) {
        error = "Cannot read " + fileName;
        return false;
    }
    if (!ParseMatrixMarket(text, data, error)) {
        error = fileName + ": " + error;
        return false;
    }
    return true;
}

}  // namespace kx
