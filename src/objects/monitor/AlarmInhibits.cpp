#include "objects/monitor/AlarmInhibits.hpp"

#include <cmath>

#include "core/text/DateTimeText.hpp"
#include "platform/Exception.hpp"
#include "core/io/Stream.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/AuxLineReader.hpp"
#include "objects/base/CoreBridge.hpp"
#include "objects/base/FieldListText.hpp"
#include "objects/base/FieldTable.hpp"
#include "objects/base/RegisterObjectBase.hpp"
#include "objects/base/Registry.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TVmInhibit, TVmObject)
KX_VM_CLASS_DEFINE(TVmGeoPoint, TVmObject)
KX_VM_CLASS_DEFINE(TVmGeoRing, TVmObject)

std::map<std::string, VmPtr<TVmInhibit>>& Inhibits() {
    static std::map<std::string, VmPtr<TVmInhibit>> m;
    return m;
}

VmPtr<TVmGeoPoint> TVmGeoPoint::Load(TStream& s, int) {
    double lat = s.ReadValue<double>();
    double lon = s.ReadValue<double>();
    return makeVm<TVmGeoPoint>(lat, lon);
}

void TVmGeoPoint::Store(TStream& s, int) const {
    s.WriteValue<double>(fLat);
    s.WriteValue<double>(fLong);
}

VmPtr<TVmGeoRing> TVmGeoRing::Load(TStream& s, int version, TVmObject* owner) {
    auto ring = makeVm<TVmGeoRing>(owner);
    int32_t n = s.ReadValue<int32_t>();
    s.ReadValue<uint16_t>();
    if (n < 0) throw EReadError("Negative point count of a ring");
    s.RequireRemaining(static_cast<int64_t>(n) * 16, "ring points");
    for (int32_t i = 0; i < n; ++i)
        ring->fPoints.push_back(TVmGeoPoint::Load(s, version));
    return ring;
}

void TVmGeoRing::Store(TStream& s, int version) const {
    s.WriteValue<int32_t>(static_cast<int32_t>(fPoints.size()));
    s.WriteValue<uint16_t>(0);
    for (const auto& p : fPoints)
        p->Store(s, version);
}

void TVmGeoRing::AddGeoPoint(double lat, double lon) {
    fPoints.push_back(makeVm<TVmGeoPoint>(lat, lon));
}

TVmGeoPoint* TVmGeoRing::aGeoPoint(int index) const {
    return index >= 1 && index <= GeoPointCount() ? fPoints[index - 1].get() : nullptr;
}

void TVmGeoRing::ClearLineData() {
    edges_.reset();
}

void TVmGeoRing::GetBoundingRect(double& minLat, double& maxLat, double& minLong,
                                 double& maxLong) const {
    for (std::size_t i = 0; i < fPoints.size(); ++i) {
        const TVmGeoPoint& p = *fPoints[i];
        if (i == 0) {
            minLat = maxLat = p.fLat;
            minLong = maxLong = p.fLong;
            continue;
        }
        minLat = std::min(minLat, p.fLat);
        maxLat = std::max(maxLat, p.fLat);
        minLong = std::min(minLong, p.fLong);
        maxLong = std::max(maxLong, p.fLong);
    }
}

void TVmGeoRing::GetLineEquation(const TVmGeoPoint& p1, const TVmGeoPoint& p2, double& m,
                                 double& b) {
    if (p1.fLong != p2.fLong) {
        m = (p2.fLat - p1.fLat) / (p2.fLong - p1.fLong);
        b = p2.fLat - m * p2.fLong;
    } else {
        m = 1e8;
        b = p1.fLong;
    }
}

bool TVmGeoRing::PointInRingStart() {
    ClearLineData();
    const int n = GeoPointCount();
    if (n < 3) return false;
    edges_ = std::make_unique<std::vector<Edge>>();
    for (int i = 0; i < n; ++i) {
        const TVmGeoPoint& a = *fPoints[i];
        const TVmGeoPoint& b = *fPoints[(i + 1) % n];
        Edge e{};
        GetLineEquation(a, b, e.m, e.b);
        if (std::fabs(e.m) < 1e-8) {
            e.lo = std::min(a.fLong, b.fLong);
            e.hi = std::max(a.fLong, b.fLong);
        } else {
            e.lo = std::min(a.fLat, b.fLat);
            e.hi = std::max(a.fLat, b.fLat);
        }
        edges_->push_back(e);
    }
    return true;
}

bool TVmGeoRing::PointInRingQuick(double lat, double lon) const {
    if (!edges_) return false;
    int count = 0;
    for (const Edge& e : *edges_) {
        if (std::fabs(e.m) >= 1e-8) {
            double y = e.m * lon + e.b;
            if (lat >= y && e.lo <= y && y <= e.hi) ++count;
        } else if (lat >= e.b && lon >= e.lo && lon <= e.hi) {
            ++count;
        }
    }
    return count % 2 == 1;
}

bool TVmGeoRing::PointInRing(double lat, double lon) {
    if (!PointInRingStart()) return false;
    bool inside = PointInRingQuick(lat, lon);
    PointInRingFinish();
    return inside;
}

bool TVmGeoRing::ReadSubObjects(TAuxLineReader& reader, char delimiter, const ClassInfo* cls) {
    ClearPoints();
    if (cls != &TVmGeoPoint::Class()) return false;
    std::string line;
    while (reader.nextNonCommentLine(line)) {
        if (textutil::upper(line.substr(0, 10)) == "</SUBDATA>") return true;
        auto fields = ReadFieldListString(line, delimiter);
        if (!fields || fields->size() < 2) continue;
        double lon = 0, lat = 0;
        if (!textutil::tryParseReal((*fields)[0], lon) || !textutil::tryParseReal((*fields)[1], lat))
            throw Exception("Invalid point in sub-data: " + line);
        AddGeoPoint(lat, lon);
    }
    return false;
}

void TVmGeoRing::WriteSubObjects(std::vector<std::string>& lines, char delimiter,
                                 const ClassInfo* cls, int indent) const {
    if (cls != &TVmGeoPoint::Class()) return;
    std::string k(static_cast<std::size_t>(std::max(indent, 0)), ' ');
    lines.push_back(k + "<SUBDATA " + TVmGeoPoint::Class().objectName() + ">");
    lines.push_back(
        k +
        "  // Longitude and Latitude Points (with west longitudes and south latitudes negative");
    for (const auto& p : fPoints)
        lines.push_back(k + "  " + bridge::formatReal(p->fLong, 12, 8) + delimiter +
                        bridge::formatReal(p->fLat, 12, 8));
    lines.push_back(k + "</SUBDATA>");
}

void registerAlarmInhibits(Registry& r) {
    ClassInfo& inhibit = TVmInhibit::Class();
    if (inhibit.sealed()) return;
    r.addClass(inhibit);
    r.addClass(TVmGeoPoint::Class());
    r.addClass(TVmGeoRing::Class());
    inhibit.hooks().objectName = [](const ClassInfo&) { return std::string("VmInhibit"); };
    inhibit.hooks().objectPathPretty = [](const ClassInfo&, TVmGenericDataModel*) {
        return std::string("Real-Time Alarms");
    };
    {
        // Every location reads the same; the chooser offers location 0.
        FieldTable<TVmInhibit> t(inhibit);
        t.globalRows(false);
        t.captionTableTexts(true);
        t.real(4391, 0, nullptr,
               [](const TVmInhibit& o, int32_t) -> std::optional<double> { return o.finhibitExp; })
            .everyLocation()
            .format([](const TVmInhibit& o, const FieldTextArgs&) -> std::string {
                if (std::floor(std::fabs(o.finhibitExp - Now())) < 366)
                    return DateTimeToTextMs(o.finhibitExp);
                return "Permanent";
            });
        t.text(4522, 0, nullptr, [](const TVmInhibit& o, int32_t) {
             return o.finhibitAlias;
         }).everyLocation();
        t.text(4523, 0, nullptr, [](const TVmInhibit& o, int32_t) -> std::string {
             switch (o.finhibitType) {
                 case TptrtInhibitType::vmrtManual:
                     return "Manual";
                 case TptrtInhibitType::vmrtQualityBuffer:
                     return "Quality Buffer";
                 default:
                     return "Chatter Buffer";
             }
         }).everyLocation();
        t.install();
    }
    inhibit.seal();
    ClassInfo& point = TVmGeoPoint::Class();
    {
        FieldTable<TVmGeoPoint> t(point);
        t.globalRows(false);
        t.captionTableTexts(true);
        t.real(1526, 0, nullptr, [](const TVmGeoPoint& p, int32_t) -> std::optional<double> {
             return p.fLat;
         }).everyLocation();
        t.real(1527, 0, nullptr, [](const TVmGeoPoint& p, int32_t) -> std::optional<double> {
             return p.fLong;
         }).everyLocation();
        t.install();
    }
    point.seal();
    ClassInfo& ring = TVmGeoRing::Class();
    ring.hooks().subObjectClasses = [](const ClassInfo&) {
        return std::vector<const ClassInfo*>{&TVmGeoPoint::Class()};
    };
    ring.hooks().subObjectClassKind = [](const ClassInfo&, const ClassInfo* c) {
        return c == &TVmGeoPoint::Class() ? TSubObjectClassKind::socRequired
                                          : TSubObjectClassKind::socOptional;
    };
    ring.seal();
}

}  // namespace kx
