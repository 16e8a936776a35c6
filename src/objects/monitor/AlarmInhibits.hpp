#pragma once
// Inhibits of real-time alarms, geographic points and closed rings of points
// with their point-in-ring test.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "objects/base/VmObject.hpp"

namespace kx {

class TStream;

enum class TptrtInhibitType : uint8_t { vmrtManual, vmrtQualityBuffer, vmrtChatterBuffer };

class TVmInhibit : public TVmObject {
    KX_VM_CLASS(TVmInhibit)
  public:
    TVmInhibit(std::string alias, double expiry, TptrtInhibitType type)
        : finhibitAlias(std::move(alias)), finhibitExp(expiry), finhibitType(type) {}
    std::string finhibitAlias;
    double finhibitExp;
    TptrtInhibitType finhibitType;
};

// The process-wide inhibits by alias.
std::map<std::string, VmPtr<TVmInhibit>>& Inhibits();

class TVmGeoPoint : public TVmObject {
    KX_VM_CLASS(TVmGeoPoint)
  public:
    TVmGeoPoint(double lat, double lon) : fLat(lat), fLong(lon) {}
    static VmPtr<TVmGeoPoint> Load(TStream& s, int version);
    void Store(TStream& s, int version) const;
    double fLat;
    double fLong;
};

class TVmGeoRing : public TVmObject {
    KX_VM_CLASS(TVmGeoRing)
  public:
    explicit TVmGeoRing(TVmObject* owner) : fOwner(owner) {}
    static VmPtr<TVmGeoRing> Load(TStream& s, int version, TVmObject* owner);
    void Store(TStream& s, int version) const;

    void AddGeoPoint(double lat, double lon);
    int GeoPointCount() const { return static_cast<int>(fPoints.size()); }
    // 1-based; null outside 1 .. count.
    TVmGeoPoint* aGeoPoint(int index) const;
    void ClearPoints() { fPoints.clear(); }
    void ClearLineData();
    void GetBoundingRect(double& minLat, double& maxLat, double& minLong, double& maxLong) const;
    static void GetLineEquation(const TVmGeoPoint& p1, const TVmGeoPoint& p2, double& m, double& b);
    bool PointInRingStart();
    bool PointInRingQuick(double lat, double lon) const;
    void PointInRingFinish() { ClearLineData(); }
    bool PointInRing(double lat, double lon);

    bool ReadSubObjects(TAuxLineReader& reader, char delimiter, const ClassInfo* cls) override;
    void WriteSubObjects(std::vector<std::string>& lines, char delimiter, const ClassInfo* cls,
                         int indent) const override;

    TVmObject* fOwner;
    std::vector<VmPtr<TVmGeoPoint>> fPoints;

  private:
    struct Edge {
        double m, b, lo, hi;
    };
    std::unique_ptr<std::vector<Edge>> edges_;
};

}  // namespace kx
