// The magnetic poles of a model: the dip poles, where the field is vertical (inclination +-90
// degrees, the horizontal field zero) and every line of equal declination meets, found on the
// model's field itself; the geomagnetic poles, where the axis of the model's centred dipole
// (its degree-1 terms) meets the Earth; and the dip poles' wander over the years.
//
// Standard C++ only. Everything here evaluates the model at sea level (the WGS 84 ellipsoid).
#ifndef DECLIMAP_MODEL_DIPPOLES_H
#define DECLIMAP_MODEL_DIPPOLES_H

#include <optional>
#include <vector>

#include "model/geomag.h"

namespace model {

class Igrf;

// A place on the Earth: geodetic latitude, degrees north in [-90, 90]; longitude, degrees east
// in (-180, 180].
struct PolePosition {
    double latitude_deg = 0;
    double longitude_deg = 0;
};

enum class Hemisphere { north, south };

// The dip pole finds itself to within this, degrees of latitude and of arc: Newton's steps
// stop once they are shorter.
inline constexpr double kDipPoleTolerance_deg = 1e-5;

// The dip pole of a hemisphere at a decimal year: the place at sea level where the model's
// horizontal field vanishes, by Newton's iteration on its north and east components (taken in
// a frame fixed at the geographic pole, where they stay smooth), from `start` when given (last
// year's pole), else from the geomagnetic pole. Nothing when the iteration finds no place
// within 50 degrees of the geographic pole where the horizontal field is below 50 nT, even
// after a coarse search of the cap (a model of zeros, a field with no such pole). The model is
// evaluated, so its caches change; nothing else does.
std::optional<PolePosition> find_dip_pole(MagneticModel& model, float year, Hemisphere hemisphere,
                                          std::optional<PolePosition> start = std::nullopt);

struct DipPoles {
    std::optional<PolePosition> north, south;
};
DipPoles find_dip_poles(MagneticModel& model, float year);

// The geomagnetic poles of the degree-1 coefficients: where the centred dipole's axis leaves
// the Earth, north (the field pointing down) and south, the one the other's antipode. The
// axis's direction is geocentric; its latitude is given geodetic, as the dip poles' and as
// published tables give it. Nothing when the three coefficients are zero.
struct GeomagneticPoles {
    PolePosition north, south;
};
std::optional<GeomagneticPoles> geomagnetic_poles(const MagneticModel::Dipole& dipole);

// One year of a dip-pole track: the poles at the start of that year (either may be missing).
struct PoleTrackPoint {
    int year = 0;
    std::optional<PolePosition> north, south;
};

// The dip poles at the start of every year from first_year to last_year: from `history`
// (IGRF) for the years it holds before the model's epoch, from the model itself from its epoch
// on; each year's search starts from the year before. Years neither holds are left out;
// history may be null (the model alone then).
std::vector<PoleTrackPoint> dip_pole_track(const Igrf* history, const MagneticModel& model, int first_year,
                                           int last_year);

}  // namespace model

#endif
