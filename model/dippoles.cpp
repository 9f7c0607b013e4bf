// The dip poles by Newton's iteration. Near a geographic pole latitude and longitude are a poor
// frame (every longitude meets there, and the field's north and east components turn with the
// longitude), so the iteration works in a plane laid on the pole: u and v are the distance
// from the pole, degrees of arc, along the meridians 0 and 90 E, and the horizontal field is
// taken along those two fixed directions. Both are smooth through the pole, and near a dip
// pole the field is nearly linear in them, so Newton converges in a few steps.
#include "model/dippoles.h"

#include <algorithm>
#include <cmath>

#include "model/igrf.h"
#include "model/wgs84.h"
#include "numbers/constants.h"

namespace model {

namespace {

constexpr double kDegToRad = numbers::kRadiansPerDegree;
constexpr float kSeaLevel_km = 0.0f;

// Newton: derivatives by central differences this far apart, at most this many steps, and a
// step halved at most this many times while it does not lower the horizontal field.
constexpr double kDerivativeStep_deg = 1e-3;
constexpr int kMaxNewtonSteps = 40;
constexpr int kMaxHalvings = 10;
// No step longer than this: a wild step from far away would leave the cap.
constexpr double kMaxStep_deg = 10.0;
// The search stays within this of the geographic pole, and takes a place as the dip pole
// only where the horizontal field is below the second (the field's single precision leaves
// well under 1 nT there).
constexpr double kMaxPoleDistance_deg = 50.0;
constexpr double kFoundBelow_nT = 50.0;
// When Newton from the start fails: the cap searched on rings this far apart, in steps of
// this much longitude, for the weakest horizontal field to start again from.
constexpr double kScanRing_deg = 2.5;
constexpr double kScanLongitude_deg = 15.0;

struct Plane {
    double u = 0, v = 0;  // degrees of arc from the pole, along longitudes 0 and 90 E
};

class PoleFrame {
public:
    PoleFrame(MagneticModel& model, float year, Hemisphere hemisphere)
        : model_(model), year_(year), sign_(hemisphere == Hemisphere::north ? 1.0 : -1.0) {}

    PolePosition place(Plane p) const {
        const double distance = std::hypot(p.u, p.v);
        PolePosition place;
        place.latitude_deg = sign_ * (90.0 - distance);
        place.longitude_deg = distance > 0 ? std::atan2(p.v, p.u) / kDegToRad : 0.0;
        if (place.longitude_deg <= -180.0)
            place.longitude_deg += 360.0;
        return place;
    }

    Plane plane(const PolePosition& place) const {
        const double distance = 90.0 - sign_ * place.latitude_deg;
        const double longitude = place.longitude_deg * kDegToRad;
        return {distance * std::cos(longitude), distance * std::sin(longitude)};
    }

    // The horizontal field along the plane's two directions, nT. True north at longitude l
    // points along -(cos l, sin l) near the north pole and along +(cos l, sin l) near the
    // south one; east along (-sin l, cos l) near both.
    Plane field(Plane p) {
        const PolePosition at = place(p);
        const MagneticField f = model_.field(kSeaLevel_km, static_cast<float>(at.latitude_deg),
                                             static_cast<float>(at.longitude_deg), year_);
        const double l = at.longitude_deg * kDegToRad;
        const double x = f.north_nT, y = f.east_nT;
        return {-sign_ * x * std::cos(l) - y * std::sin(l), -sign_ * x * std::sin(l) + y * std::cos(l)};
    }

private:
    MagneticModel& model_;
    float year_;
    double sign_;
};

double length(Plane p) {
    return std::hypot(p.u, p.v);
}

// Newton from a start; the place where the horizontal field vanishes, or nothing.
std::optional<Plane> newton(PoleFrame& frame, Plane p) {
    Plane h = frame.field(p);
    for (int step = 0; step < kMaxNewtonSteps; ++step) {
        const double d = kDerivativeStep_deg;
        const Plane du_plus = frame.field({p.u + d, p.v}), du_minus = frame.field({p.u - d, p.v});
        const Plane dv_plus = frame.field({p.u, p.v + d}), dv_minus = frame.field({p.u, p.v - d});
        const double a = (du_plus.u - du_minus.u) / (2 * d), b = (dv_plus.u - dv_minus.u) / (2 * d);
        const double c = (du_plus.v - du_minus.v) / (2 * d), e = (dv_plus.v - dv_minus.v) / (2 * d);
        const double det = a * e - b * c;
        if (!(std::fabs(det) > 0) || !std::isfinite(det))
            return std::nullopt;
        Plane move{-(e * h.u - b * h.v) / det, -(-c * h.u + a * h.v) / det};
        const double moved = length(move);
        if (!std::isfinite(moved))
            return std::nullopt;
        if (moved > kMaxStep_deg)
            move = {move.u * kMaxStep_deg / moved, move.v * kMaxStep_deg / moved};
        // A step that does not weaken the field is halved: far from the pole the field is not
        // yet linear. Once steps are this short, the field's rounding rules and none is halved.
        Plane next{p.u + move.u, p.v + move.v};
        Plane h_next = frame.field(next);
        for (int halving = 0;
             halving < kMaxHalvings && length(h_next) >= length(h) && length(move) > kDipPoleTolerance_deg; ++halving) {
            move = {move.u / 2, move.v / 2};
            next = {p.u + move.u, p.v + move.v};
            h_next = frame.field(next);
        }
        p = next;
        h = h_next;
        if (length(p) > kMaxPoleDistance_deg)
            return std::nullopt;
        if (length(move) < kDipPoleTolerance_deg)
            return length(h) < kFoundBelow_nT ? std::optional<Plane>(p) : std::nullopt;
    }
    return std::nullopt;
}

// The place of the weakest horizontal field on a coarse net over the cap.
Plane weakestOnCap(PoleFrame& frame) {
    Plane best;
    double weakest = length(frame.field(best));
    for (double distance = kScanRing_deg; distance <= kMaxPoleDistance_deg - kScanRing_deg; distance += kScanRing_deg) {
        for (double longitude = -180.0; longitude < 180.0; longitude += kScanLongitude_deg) {
            const Plane p{distance * std::cos(longitude * kDegToRad), distance * std::sin(longitude * kDegToRad)};
            const double h = length(frame.field(p));
            if (h < weakest) {
                weakest = h;
                best = p;
            }
        }
    }
    return best;
}

// Geocentric latitude to geodetic on the ellipsoid: tan(geodetic) = tan(geocentric) / (b/a)^2.
double geodeticLatitude(double geocentric_deg) {
    if (std::fabs(geocentric_deg) >= 90.0)
        return geocentric_deg;
    const double ratio = kSemiMinor_km / kSemiMajor_km;
    return std::atan(std::tan(geocentric_deg * kDegToRad) / (ratio * ratio)) / kDegToRad;
}

double wrapLongitude(double longitude_deg) {
    double wrapped = std::remainder(longitude_deg, 360.0);
    if (wrapped <= -180.0)
        wrapped += 360.0;
    return wrapped;
}

}  // namespace

std::optional<GeomagneticPoles> geomagnetic_poles(const MagneticModel::Dipole& dipole) {
    const double b0 =
        std::sqrt(dipole.g10_nT * dipole.g10_nT + dipole.g11_nT * dipole.g11_nT + dipole.h11_nT * dipole.h11_nT);
    if (!(b0 > 0) || !std::isfinite(b0))
        return std::nullopt;
    // The north geomagnetic pole lies along -(g11, h11, g10) in the Earth's frame (x to
    // longitude 0, y to 90 E, z to the north pole): there the dipole's field points down.
    const double geocentric = 90.0 - std::acos(std::clamp(-dipole.g10_nT / b0, -1.0, 1.0)) / kDegToRad;
    const double longitude = std::atan2(-dipole.h11_nT, -dipole.g11_nT) / kDegToRad;
    GeomagneticPoles poles;
    poles.north = {geodeticLatitude(geocentric), wrapLongitude(longitude)};
    poles.south = {-poles.north.latitude_deg, wrapLongitude(longitude + 180.0)};
    return poles;
}

std::optional<PolePosition> find_dip_pole(MagneticModel& model, float year, Hemisphere hemisphere,
                                          std::optional<PolePosition> start) {
    PoleFrame frame(model, year, hemisphere);
    if (!start) {
        if (const std::optional<GeomagneticPoles> dipole = geomagnetic_poles(model.dipole(year)))
            start = hemisphere == Hemisphere::north ? dipole->north : dipole->south;
    }
    // A geomagnetic pole in the other hemisphere (a reversed field) is no start here.
    const Plane from = start ? frame.plane(*start) : Plane{};
    std::optional<Plane> found = length(from) < kMaxPoleDistance_deg ? newton(frame, from) : std::nullopt;
    if (!found)
        found = newton(frame, weakestOnCap(frame));
    if (!found)
        return std::nullopt;
    return frame.place(*found);
}

DipPoles find_dip_poles(MagneticModel& model, float year) {
    DipPoles poles;
    poles.north = find_dip_pole(model, year, Hemisphere::north);
    poles.south = find_dip_pole(model, year, Hemisphere::south);
    return poles;
}

std::vector<PoleTrackPoint> dip_pole_track(const Igrf* history, const MagneticModel& model, int first_year,
                                           int last_year) {
    std::vector<PoleTrackPoint> track;
    MagneticModel own(model);
    std::optional<PolePosition> north, south;
    for (int year = first_year; year <= last_year; ++year) {
        const double decimal = year;
        const bool from_history = history != nullptr && decimal < own.epoch() && decimal >= history->first_year() &&
                                  decimal <= history->end_year();
        if (!from_history && decimal < own.epoch())
            continue;
        MagneticModel dated = from_history ? MagneticModel(history->segment(decimal)) : own;
        PoleTrackPoint point;
        point.year = year;
        point.north = find_dip_pole(dated, static_cast<float>(decimal), Hemisphere::north, north);
        point.south = find_dip_pole(dated, static_cast<float>(decimal), Hemisphere::south, south);
        if (point.north)
            north = point.north;
        if (point.south)
            south = point.south;
        track.push_back(point);
    }
    return track;
}

}  // namespace model
