// The program's entry points to the World Magnetic Model and the one model they share for
// the life of the process: E0000 with its two entries (0 loads "WMM.COF", 1 evaluates the
// field), geomag, geomg1 and calcul_decliner over it, and the loads that report instead of
// ending the process. The unit's state is not re-entrant; a MagneticModel evaluates a copy
// of it with the same code.
#include "model/geomag.h"
#include "model/geomag_internal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "model/coefficientfile.h"
#include "model/synthesis.h"
#include "model/wmmtables.h"

namespace {

using model::Error;
using model::wmm::Checked;
using model::wmm::kMaxDegree;
using model::wmm::Tables;

constexpr const char* kDefaultCoefficientFile = "WMM.COF";

// ---- Model state, shared by the load and the synthesis for the life of the process ----

Tables g{};             // the state geomag loads and geomg1 evaluates
bool g_loaded = false;  // a load has succeeded since the process started

std::string coefficient_file = kDefaultCoefficientFile;
LoadFailureHook load_failure_hook = nullptr;

// The bytes of the last file the unit accepted, the degree it was loaded to, and the state
// that load left before any synthesis.
std::string last_bytes;
int last_maxord = 0;
Tables last_loaded{};

// Loads the file set_coefficient_file names into the unit's state. A refused file leaves the
// state as it was: the load goes to a model of its own, which replaces the unit's only once
// the file has been accepted.
//
// The file is read whole on every load, so its contents of this moment count; but when they
// are byte for byte those of the last accepted load, to the same degree, the tables that load
// made are taken again instead of converting the same numbers once more. The loader is a
// function of the bytes and the degree alone, so this gives the very same state. It keeps the
// declination service, which reloads for every declination, near the cost of reading the file.
Checked loadUnit(int maxdeg) {
    std::string bytes;
    if (Checked read = model::wmm::readFileBytes(coefficient_file.c_str(), model::kMaxCoefficientFile_bytes, bytes);
        !read) {
        return read;
    }
    if (g_loaded && model::wmm::clampDegree(maxdeg) == last_maxord && bytes == last_bytes) {
        g = last_loaded;
        return {};
    }
    Tables loaded{};
    if (Checked checked = model::wmm::loadBytes(coefficient_file.c_str(), bytes, maxdeg, loaded); !checked) {
        return checked;
    }
    g = loaded;
    g_loaded = true;
    last_loaded = loaded;
    last_maxord = loaded.maxord;
    last_bytes.swap(bytes);
    return {};
}

// Entry 1 evaluates the field at (alt km, glat, glon degrees, time decimal year) into the
// four outputs; any other entry loads the coefficient file up to degree *maxdeg. This is the
// only place that ends the process when the load fails.
void E0000(int IENTRY, int* maxdeg, float alt, float glat, float glon, float time, float* dec, float* dip, float* ti,
           float* gv) {
    if (IENTRY == 1) {
        const MagneticField f = model::wmm::synthesize(g, alt, glat, glon, time);
        *dec = f.declination_deg;
        *dip = f.inclination_deg;
        *ti = f.total_intensity_nT;
        *gv = f.grid_variation_deg;
        return;
    }
    const Checked loaded = loadUnit(*maxdeg);
    if (loaded)
        return;
    const std::string message = loaded.error().message();
    if (loaded.error().kind == Error::Kind::bad_header) {
        std::puts(message.c_str());
        // The message goes to a pipe or file fully buffered; it must be out before a hook
        // that may block on the user.
        std::fflush(stdout);
    } else {
        // As perror prints the reason of a failed open: "<file>: <reason>".
        std::fprintf(stderr, "%s\n", message.c_str());
    }
    if (load_failure_hook != nullptr)
        load_failure_hook(message.c_str());
    std::exit(2);
}

}  // namespace

void geomag(int* maxdeg) {
    E0000(0, maxdeg, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr, nullptr, nullptr);
}

void geomg1(float alt, float dlat, float dlon, float time, float* dec, float* dip, float* ti, float* gv) {
    E0000(1, nullptr, alt, dlat, dlon, time, dec, dip, ti, gv);
}

float calcul_decliner(float latitude, float longitude, float year, float altitude_m) {
    static int maxdeg;
    static float dec, dip, ti, gv;
    maxdeg = kMaxDegree;
    geomag(&maxdeg);  // every call rereads the file: a changed file counts at once
    geomg1(altitude_m / kMetresPerKilometre, latitude, longitude, year, &dec, &dip, &ti, &gv);
    return dec;
}

ModelHeader loaded_model_header() {
    ModelHeader header{};
    if (!g_loaded)
        return header;
    header.epoch = g.epoch;
    std::memcpy(header.name, g.model, sizeof header.name);
    return header;
}

void set_coefficient_file(const char* path) {
    coefficient_file = path != nullptr ? path : kDefaultCoefficientFile;
}

void set_load_failure_hook(LoadFailureHook hook) {
    load_failure_hook = hook;
}

MagneticModel MagneticModel::loaded() {
    Tables copy{};
    if (g_loaded) {
        copy = g;
    } else {
        // A model of zero coefficients: its field is zero everywhere.
        model::wmm::setSeedsAndEllipsoid(copy);
        copy.maxord = 1;
        copy.fn[1] = 2.0f;
        copy.fm[1] = 1.0f;
    }
    // The copy's caches start over: the unit's P table may hold Legendre values of another
    // place, and they are recomputed at the copy's first evaluation.
    copy.caches_stale = true;
    return MagneticModel(copy);
}

namespace model {

ModelLoad load_into_unit(int max_degree) {
    if (Checked checked = loadUnit(max_degree); !checked)
        return numbers::Unexpected(std::move(checked).error());
    return MagneticModel::loaded();
}

}  // namespace model

namespace geomag_internal {

LoadStatus load(int maxdeg) {
    const Checked loaded = loadUnit(maxdeg);
    if (loaded)
        return LoadStatus::loaded;
    switch (loaded.error().kind) {
        case Error::Kind::cannot_open:
            return LoadStatus::cannot_open;
        case Error::Kind::bad_header:
            return LoadStatus::bad_header;
        default:  // bad_content: a loaded file has no other fault
            break;
    }
    return LoadStatus::refused;
}

void set_coefficient(MagneticModel& model, int row, int column, float value) {
    Tables& t = MagneticModelAccess::tables(model);
    t.c[row][column] = value;
    t.caches_stale = true;
}

State state() {
    State s{};
    std::memcpy(s.c, g.c, sizeof s.c);
    std::memcpy(s.cd, g.cd, sizeof s.cd);
    std::memcpy(s.snorm, g.snorm, sizeof s.snorm);
    std::memcpy(s.k, g.k, sizeof s.k);
    s.otime = g.otime;
    s.oalt = g.oalt;
    s.olat = g.olat;
    s.olon = g.olon;
    s.epoch = g.epoch;
    std::memcpy(s.model, g.model, sizeof s.model);
    s.maxord = g.maxord;
    s.st = g.st;
    return s;
}

}  // namespace geomag_internal
