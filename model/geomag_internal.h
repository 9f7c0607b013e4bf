// NOT FOR THE PROGRAM. Hooks into the model unit for its own tests, fuzzer and benchmarks.
//
// The program calls only what geomag.h declares. These hooks let a test load a coefficient
// file without the process ending on a failure, and read the state a load leaves behind.
#ifndef DECLIMAP_MODEL_GEOMAG_INTERNAL_H
#define DECLIMAP_MODEL_GEOMAG_INTERNAL_H

class MagneticModel;

namespace geomag_internal {

constexpr int kTableSize = 13;  // degrees and orders 0 to 12

enum class LoadStatus {
    loaded,       // the model is ready for the synthesis
    cannot_open,  // "WMM.COF" could not be opened; errno tells why
    bad_header,   // the file has no line, or its first line is not an epoch and a word
    refused,      // anything else model::load_coefficient_file refuses
};

// The load that geomag performs, reading "WMM.COF" in the working directory (or the file
// set_coefficient_file names) up to degree maxdeg (clamped to 1 to 12), but reporting a
// failure instead of ending the process: model::load_into_unit with its error's kind alone.
// After a failure the unit's state is as it was before.
LoadStatus load(int maxdeg);

// Writes value into the model's coefficient table c at [row][column] (0 to 12, the packed,
// Schmidt-scaled layout of State::c), for tests that need a model no file can give (a NaN,
// a huge coefficient).
void set_coefficient(MagneticModel& model, int row, int column, float value);

// A copy of the model state that the tests check.
struct State {
    float c[kTableSize][kTableSize];      // Gauss coefficients, packed, Schmidt-scaled
    float cd[kTableSize][kTableSize];     // their yearly rates, same layout
    float snorm[kTableSize][kTableSize];  // Schmidt factors after a load, Legendre
                                          // functions after a synthesis
    float k[kTableSize][kTableSize];      // Legendre recursion factors
    float otime, oalt, olat, olon;        // inputs of the previous synthesis
    float epoch;                          // decimal year of the header line
    char model[20];                       // model name of the header line
    int maxord;                           // degree loaded and summed
    float st;                             // sine of the geocentric colatitude, last synthesis
};

State state();

}  // namespace geomag_internal

#endif
