// The single-precision synthesis of a WMM coefficient file's tables. Internal to the model unit.
#ifndef DECLIMAP_MODEL_SYNTHESIS_H
#define DECLIMAP_MODEL_SYNTHESIS_H

#include "model/wmmtables.h"

namespace model::wmm {

// Evaluates the field of t at (alt km, glat, glon degrees, time decimal year). What depends
// only on the altitude and latitude (the geometry, P and dP), only on the longitude (its
// multiples from 2 up) or only on the time (tc) is kept from the previous call while that
// input is unchanged; the tests are exact equality of the single-precision inputs, so
// evaluating one place at several times redoes only tc.
MagneticField synthesize(Tables& t, float alt, float glat, float glon, float time);

}  // namespace model::wmm

#endif
