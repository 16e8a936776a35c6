// Bus field rows: position (latitude and longitude as numbers and as
// degree texts, datum, UTM grid). A latitude beyond 90 (longitude beyond
// 180) means no position; a blank entry clears it.
#include <algorithm>
#include <cmath>

#include "case/bus/BusFieldTables.hpp"
#include "core/text/NumberFormat.hpp"
#include "core/text/TextConvert.hpp"
#include "core/text/TextUtil.hpp"

namespace kx::busfield {

namespace {

using textutil::trimSpacesTabs;

constexpr double kNoLatitude = 100.0;
constexpr double kNoLongitude = 200.0;

bool latitudeKnown(const TBus& b) {
    return std::fabs(b.flatitude) <= 90.0;
}
bool longitudeKnown(const TBus& b) {
    return std::fabs(b.flongitude) <= 180.0;
}

Num latitude(const TBus& b, int32_t) {
    return latitudeKnown(b) ? Num(b.flatitude) : std::nullopt;
}
Num longitude(const TBus& b, int32_t) {
    return longitudeKnown(b) ? Num(b.flongitude) : std::nullopt;
}
// Location 2 holds the position only when both coordinates are known.
Num latitudeOfPosition(const TBus& b, int32_t) {
    return latitudeKnown(b) && longitudeKnown(b) ? Num(b.flatitude) : std::nullopt;
}
Num longitudeOfPosition(const TBus& b, int32_t) {
    return latitudeKnown(b) && longitudeKnown(b) ? Num(b.flongitude) : std::nullopt;
}

bool putLatitude(TBus& b, int32_t, const std::string& t, std::string&) {
    b.flatitude = trimSpacesTabs(t).empty() ? kNoLatitude : TextToReal(t, b.flatitude);
    return true;
}
bool putLongitude(TBus& b, int32_t, const std::string& t, std::string&) {
    b.flongitude = trimSpacesTabs(t).empty() ? kNoLongitude : TextToReal(t, b.flongitude);
    return true;
}

// The degree text of the coordinate field's value at the same location.
template <uint16_t ValueField, bool Latitude>
std::string degreeText(const TBus& b, const FieldTextArgs& a) {
    bool ok = false;
    double v = b.SGGetValue(ValueField, a.loc, TOutputType::otPresent, ok);
    return ok ? coordinateToDMSText(v, Latitude, a.digits, a.decimals) : std::string();
}

template <bool Latitude>
bool putDegrees(TBus& b, int32_t, const std::string& t, std::string&) {
    double& target = Latitude ? b.flatitude : b.flongitude;
    double v = 0;
    if (trimSpacesTabs(t).empty())
        target = Latitude ? kNoLatitude : kNoLongitude;
    else if (textToCoordinate(t, Latitude, v))
        target = v;
    return true;
}

// A coordinate field: the bus's position at location 0, the substation's
// at 1 (none), the position's at 2.
Row& coordinateRow(BusTable& t, uint16_t f, const char* name, Row::NumGet get, Row::TextSet put) {
    return t.real(f, 0, name, get).put(put).blanks().storage(kCustom);
}
void coordinateOtherRows(BusTable& t, uint16_t f, Row::NumGet position) {
    t.real(f, 2, nullptr, position).put(takeNothing).level(kLevelNever);
    t.maxLoc(f, 1);
    otherLocationsTakeNothing(t, f).namesOtherLocations();
}
void degreeTextOtherRow(BusTable& t, uint16_t f, Row::Format text) {
    t.custom(f, kOtherLocations, nullptr, FieldRowKind::Text)
        .format(text)
        .put(takeNothing)
        .level(kLevelNever);
}

}  // namespace

void geographyRows(BusTable& t) {
    coordinateRow(t, 1526, "Latitude", latitude, putLatitude);
    coordinateRow(t, 1527, "Longitude", longitude, putLongitude);
    t.custom(1528, 0, "LatitudeString", FieldRowKind::Text)
        .format(degreeText<1526, true>)
        .put(putDegrees<true>)
        .blanks()
        .storage(kCustom);
    degreeTextOtherRow(t, 1528, degreeText<1526, true>);
    t.custom(1529, 0, "LongitudeString", FieldRowKind::Text)
        .format(degreeText<1527, false>)
        .put(putDegrees<false>)
        .blanks()
        .storage(kCustom);
    degreeTextOtherRow(t, 1529, degreeText<1527, false>);
    t.text<&TBus::fdatum>(1532, 0, "Datum").blanks().generic(0);
    // No substation holds a position.
    t.real(1526, 1, "SubLatitude", none).put(takeNothing).level(kLevelExternal);
    t.real(1527, 1, "SubLongitude", none).put(takeNothing).level(kLevelExternal);
    coordinateOtherRows(t, 1526, latitudeOfPosition);
    coordinateOtherRows(t, 1527, longitudeOfPosition);
    t.text(1546, 0, "UTMMGRS", [](const TBus& b, int32_t) -> std::string {
         std::string zone = utmZoneNumber(b.flongitude);
         std::string band = utmLatitudeBandLetter(b.flatitude);
         return zone.empty() || band.empty() ? std::string() : zone + band;
     }).storage(kCustom);
    // The bus's rows first, then the substation's (the registration order).
    t.custom(3478, 0, "UTMNorthSouth", FieldRowKind::Text).level(kLevelRun).storage(kCustom);
    t.custom(3479, 0, "UTMLongitudeZone", FieldRowKind::Integer)
        .width(0)
        .level(kLevelRun)
        .storage(kCustom);
    t.custom(3480, 0, "UTMNorthing", FieldRowKind::Real).level(kLevelRun).storage(kCustom);
    t.custom(3481, 0, "UTMEasting", FieldRowKind::Real).level(kLevelRun).storage(kCustom);
    t.custom(3478, 1, "SubUTMNorthSouth", FieldRowKind::Text);
    t.custom(3479, 1, "SubUTMLongitudeZone", FieldRowKind::Integer).width(0);
    t.custom(3480, 1, "SubUTMNorthing", FieldRowKind::Real);
    t.custom(3481, 1, "SubUTMEasting", FieldRowKind::Real);
    for (uint16_t f : {3478, 3479, 3480, 3481})
        otherLocationsEmpty(t, f).namesOtherLocations();
}

std::string coordinateToDMSText(double v, bool latitude, int32_t width, int32_t decimals) {
    const double limit = latitude ? 90.0 : 180.0;
    if (!(std::fabs(v) <= limit)) return {};
    if (width < 7 || width > 15) width = 15;
    const double a = std::fabs(v);
    const int32_t d = static_cast<int32_t>(a);
    const double minutes = (a - d) * 60.0;
    const int32_t m = static_cast<int32_t>(minutes);
    const double sec = (minutes - m) * 60.0;
    std::string secText =
        trimSpacesTabs(FormatReal(sec, width - 5, std::min(std::max(decimals, 0), 8)));
    if (TextToReal(secText, 0.0) < 10) secText = "0" + secText;
    std::string degText = d < 10 ? "0" + std::to_string(d) : IntToStrWidth(d, 3);
    std::string minText = m < 10 ? "0" + std::to_string(m) : IntToStrWidth(m, 2);
    const char hemi = latitude ? (v < 0 ? 'S' : 'N') : (v < 0 ? 'W' : 'E');
    return degText + ":" + minText + ":" + secText + " " + hemi;
}

bool textToCoordinate(const std::string& text, bool latitude, double& value) {
    const double limit = latitude ? 90.0 : 180.0;
    const std::string t = trimSpacesTabs(text);
    bool ok = false;
    double plain = TryTextToReal(t, 0.0, ok);
    if (ok) {
        value = plain;
        return true;
    }
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= t.size(); ++i)
        if (i == t.size() || t[i] == ':') {
            pieces.push_back(trimSpacesTabs(t.substr(start, i - start)));
            start = i + 1;
        }
    if (pieces.size() != 3 || pieces[2].empty()) return false;
    const char hemi = static_cast<char>(std::toupper(static_cast<unsigned char>(pieces[2].back())));
    const char pos = latitude ? 'N' : 'E', neg = latitude ? 'S' : 'W';
    if (hemi != pos && hemi != neg) return false;
    bool okD = false, okM = false, okS = false;
    double deg = TryTextToReal(pieces[0], 0.0, okD);
    double min = TryTextToReal(pieces[1], 0.0, okM);
    double sec = TryTextToReal(trimSpacesTabs(pieces[2].substr(0, pieces[2].size() - 1)), 0.0, okS);
    if (!okD || !okM || !okS) return false;
    if (!(std::fabs(deg) <= limit) || min > 60 || sec > 60) return false;
    value = deg + min / 60.0 + sec / 3600.0;
    if (hemi == neg) value = -value;
    return true;
}

std::string utmLatitudeBandLetter(double latitude) {
    static const char kBands[] = "CDEFGHJKLMNPQRSTUVWX";
    if (!(latitude >= -80.0 && latitude <= 84.0)) return {};
    if (latitude >= 72.0) return "X";
    return std::string(1, kBands[static_cast<int>(std::floor((latitude + 80.0) / 8.0))]);
}

std::string utmZoneNumber(double longitude) {
    if (!(longitude >= -180.0 && longitude <= 180.0)) return {};
    if (longitude == 180.0) return "60";
    return std::to_string(static_cast<int>(std::floor((longitude + 180.0) / 6.0)) + 1);
}

}  // namespace kx::busfield
