// A copy of a loaded model that evaluates on its own: the single-precision tables of a
// coefficient file, or the double-precision engine of a library's model.
#include "model/geomag.h"

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "model/declinationrate.h"
#include "model/harmonicmodel.h"
#include "model/synthesis.h"
#include "model/wmmtables.h"

using model::wmm::gridVariation_deg;
using model::wmm::synthesize;
using model::wmm::Tables;

// Each model owns, on the heap, the tables or the HarmonicModel it was built from; epoch(),
// name(), dipole() and field() use harmonic_ when it is set and tables_ otherwise.
MagneticModel::MagneticModel(const Tables& tables) : tables_(new Tables(tables)) {}
MagneticModel::MagneticModel(const model::HarmonicModel& harmonic)
    : tables_(nullptr), harmonic_(new model::HarmonicModel(harmonic)) {}
// Each owned object is copied deeply, so the copy evaluates on its own and neither destructor
// frees what the other holds.
MagneticModel::MagneticModel(const MagneticModel& other)
    : tables_(other.tables_ ? new Tables(*other.tables_) : nullptr),
      harmonic_(other.harmonic_ ? new model::HarmonicModel(*other.harmonic_) : nullptr) {}
// The copy is built before anything is swapped, so a failed allocation leaves this model
// unchanged. The old pointers move into copy, and its destructor deletes them.
MagneticModel& MagneticModel::operator=(const MagneticModel& other) {
    if (this != &other) {
        MagneticModel copy(other);
        std::swap(tables_, copy.tables_);
        std::swap(harmonic_, copy.harmonic_);
    }
    return *this;
}
// The source's pointers are nulled so that its destructor deletes nothing this model now owns.
MagneticModel::MagneticModel(MagneticModel&& other) noexcept : tables_(other.tables_), harmonic_(other.harmonic_) {
    other.tables_ = nullptr;
    other.harmonic_ = nullptr;
}
// Swapping hands this model's old objects to other, whose destructor frees them.
MagneticModel& MagneticModel::operator=(MagneticModel&& other) noexcept {
    std::swap(tables_, other.tables_);
    std::swap(harmonic_, other.harmonic_);
    return *this;
}
MagneticModel::~MagneticModel() {
    delete tables_;
    delete harmonic_;
}

float MagneticModel::epoch() const {
    return harmonic_ ? static_cast<float>(harmonic_->epoch()) : tables_->epoch;
}
const char* MagneticModel::name() const {
    return harmonic_ ? harmonic_->name().c_str() : tables_->model;
}

// The degree-1 terms are extrapolated linearly from the epoch. For example, with epoch 2025 and
// year 2027.5, dt is 2.5 and g10 is g(1,0) + 2.5 × gRate(1,0).
MagneticModel::Dipole MagneticModel::dipole(float year) const {
    Dipole d;
    if (harmonic_ != nullptr) {
        const double dt = static_cast<double>(year) - harmonic_->epoch();
        const model::HarmonicModel& m = *harmonic_;
        d.g10_nT = m.g(1, 0) + dt * m.gRate(1, 0);
        d.g11_nT = m.g(1, 1) + dt * m.gRate(1, 1);
        d.h11_nT = m.h(1, 1) + dt * m.hRate(1, 1);
        return d;
    }
    // The load multiplies every coefficient by its Schmidt factor, which is 1 for degree 1;
    // g(1, m) sits at [m][1], h(1, 1) at [1][0].
    const Tables& t = *tables_;
    // The float tables are widened to double before multiplying, so the dipole sums are done in
    // double in both branches.
    const double dt = static_cast<double>(year) - static_cast<double>(t.epoch);
    d.g10_nT = static_cast<double>(t.c[0][1]) + dt * static_cast<double>(t.cd[0][1]);
    d.g11_nT = static_cast<double>(t.c[1][1]) + dt * static_cast<double>(t.cd[1][1]);
    d.h11_nT = static_cast<double>(t.c[1][0]) + dt * static_cast<double>(t.cd[1][0]);
    return d;
}

namespace {

// A field of the double engine rounded to single precision, with the grid variation the
// single-precision synthesis gives.
MagneticField rounded(const model::FieldAndRate& h, float latitude_deg, float longitude_deg) {
    // The grid variation is taken from the declination after rounding to float, as the
    // single-precision path computes it.
    MagneticField f{};
    f.declination_deg = static_cast<float>(h.declination_deg);
    f.inclination_deg = static_cast<float>(h.inclination_deg);
    f.total_intensity_nT = static_cast<float>(h.total_nT);
    f.horizontal_intensity_nT = static_cast<float>(h.horizontal_nT);
    f.north_nT = static_cast<float>(h.north_nT);
    f.east_nT = static_cast<float>(h.east_nT);
    f.down_nT = static_cast<float>(h.down_nT);
    f.grid_variation_deg = gridVariation_deg(f.declination_deg, latitude_deg, longitude_deg);
    return f;
}

// Below this many places a row is evaluated place by place: summing the degrees once for the
// row pays only over several places.
constexpr std::size_t kFewestForARow = 4;

}  // namespace

// Tables go through the single-precision synthesis. The harmonic engine is asked for no rate
// (false) and its result is rounded to float.
MagneticField MagneticModel::field(float altitude_km, float latitude_deg, float longitude_deg, float year) {
    if (harmonic_ == nullptr)
        return synthesize(*tables_, altitude_km, latitude_deg, longitude_deg, year);
    return rounded(harmonic_->field(altitude_km, latitude_deg, longitude_deg, year, false), latitude_deg,
                   longitude_deg);
}

// Only a harmonic model with at least kFewestForARow places sums the row at once. With 3 places,
// or with tables, each longitude goes through field().
void MagneticModel::rowField(float altitude_km, float latitude_deg, const float* longitudes_deg, std::size_t count,
                             float year, MagneticField* fields) {
    if (harmonic_ == nullptr || count < kFewestForARow) {
        for (std::size_t i = 0; i < count; ++i)
            fields[i] = field(altitude_km, latitude_deg, longitudes_deg[i], year);
        return;
    }
    // The harmonic row takes double longitudes, so the float inputs are widened into a copy.
    std::vector<double> longitudes(longitudes_deg, longitudes_deg + count);
    std::vector<model::FieldAndRate> row(count);
    harmonic_->rowField(altitude_km, latitude_deg, year, longitudes.data(), count, row.data());
    for (std::size_t i = 0; i < count; ++i)
        fields[i] = rounded(row[i], latitude_deg, longitudes_deg[i]);
}

// With tables, the inputs are rounded once to float and evaluated as field() does. With the
// harmonic engine, the whole computation stays in double.
PreciseField MagneticModel::precise_field(double altitude_km, double latitude_deg, double longitude_deg, double year,
                                          bool with_rate) {
    PreciseField f{};
    // The rate stays NaN unless with_rate asks for it.
    f.declination_rate_deg_per_year = NAN;
    if (harmonic_ == nullptr) {
        const auto alt = static_cast<float>(altitude_km), lat = static_cast<float>(latitude_deg),
                   lon = static_cast<float>(longitude_deg), t = static_cast<float>(year);
        const MagneticField single = field(alt, lat, lon, t);
        f.declination_deg = single.declination_deg;
        f.inclination_deg = single.inclination_deg;
        f.total_intensity_nT = single.total_intensity_nT;
        f.horizontal_intensity_nT = single.horizontal_intensity_nT;
        f.grid_variation_deg = single.grid_variation_deg;
        if (with_rate)
            f.declination_rate_deg_per_year = declination_rate_deg_per_year(alt, lat, lon, t);
        return f;
    }
    const model::FieldAndRate h = harmonic_->field(altitude_km, latitude_deg, longitude_deg, year, with_rate);
    f.declination_deg = h.declination_deg;
    f.inclination_deg = h.inclination_deg;
    f.total_intensity_nT = h.total_nT;
    f.horizontal_intensity_nT = h.horizontal_nT;
    if (with_rate)
        f.declination_rate_deg_per_year = h.declination_deg_per_year;
    // The grid variation as field gives it, in double.
    f.grid_variation_deg = gridVariation_deg(h.declination_deg, latitude_deg, longitude_deg);
    return f;
}

// The float inputs widen exactly to double. For tables, field_and_rate rounds them back to the
// same floats.
double MagneticModel::declination_rate_deg_per_year(float altitude_km, float latitude_deg, float longitude_deg,
                                                    float year) {
    return field_and_rate(altitude_km, latitude_deg, longitude_deg, year).declination_deg_per_year;
}

// For tables, the current field comes from the year asked for. The yearly change comes from a
// second synthesis of the secular-variation coefficients alone.
model::FieldAndRate MagneticModel::field_and_rate(double altitude_km_in, double latitude_deg_in,
                                                  double longitude_deg_in, double year_in) {
    if (harmonic_ != nullptr)
        return harmonic_->field(altitude_km_in, latitude_deg_in, longitude_deg_in, year_in, true);
    // The design's tables compute in single precision from the values rounded once.
    const auto altitude_km = static_cast<float>(altitude_km_in), latitude_deg = static_cast<float>(latitude_deg_in),
               longitude_deg = static_cast<float>(longitude_deg_in), year = static_cast<float>(year_in);
    // The field is linear in its coefficients: the synthesis of the rates alone, as if they
    // were a main field at the epoch, is the yearly change of X, Y and Z.
    Tables rates = *tables_;
    // The rates take the place of the main coefficients.
    std::memcpy(rates.c, tables_->cd, sizeof rates.c);
    // Zeroing the rates removes any time term from the second synthesis.
    std::memset(rates.cd, 0, sizeof rates.cd);
    // The copied tables carry state from the original coefficients; the flag marks it out of date
    // for the new ones.
    rates.caches_stale = true;
    // Evaluating at the tables' own epoch makes dt zero, so the result is the rate terms alone, in
    // nT a year.
    const MagneticField change = synthesize(rates, altitude_km, latitude_deg, longitude_deg, tables_->epoch);
    const MagneticField now = field(altitude_km, latitude_deg, longitude_deg, year);
    model::FieldAndRate result;
    result.north_nT = now.north_nT;
    result.east_nT = now.east_nT;
    result.down_nT = now.down_nT;
    result.north_nT_per_year = change.north_nT;
    result.east_nT_per_year = change.east_nT;
    result.down_nT_per_year = change.down_nT;
    result.horizontal_nT = now.horizontal_intensity_nT;
    result.total_nT = now.total_intensity_nT;
    result.declination_deg = now.declination_deg;
    result.inclination_deg = now.inclination_deg;
    // The declination's yearly change is derived from X, Y and their rates, all in the tables'
    // single-precision values.
    result.declination_deg_per_year = model::declinationRate_deg_per_year(
        result.north_nT, result.east_nT, result.north_nT_per_year, result.east_nT_per_year);
    return result;
}
