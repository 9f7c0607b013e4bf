// Reading a WMM coefficient file into the single-precision tables, and its refusals. Internal
// to the model unit; model/geomag.h declares the loads the program calls.
#ifndef DECLIMAP_MODEL_COEFFICIENTFILE_H
#define DECLIMAP_MODEL_COEFFICIENTFILE_H

#include <string>

#include "model/error.h"
#include "model/wmmtables.h"

namespace model::wmm {

// Done, or the fault.
using Checked = model::Result<void>;

// Reads the whole file at path into bytes. The file is opened without blocking, so a FIFO
// with no writer or a device cannot hold the program, and it is refused before any read
// unless it is a regular file of at most max_bytes.
Checked readFileBytes(const char* path, long max_bytes, std::string& bytes);

// Outside 1 to 12 the loops would leave the tables; the degree is clamped instead.
int clampDegree(int maxdeg);

// Reads the bytes of the coefficient file at path into t, which the caller has zeroed, up to
// degree maxdeg (clamped to 1 to 12). Returns the reason for refusing the file, or nothing
// when t now holds a model ready for the synthesis.
Checked loadBytes(const char* path, const std::string& bytes, int maxdeg, Tables& t);

}  // namespace model::wmm

#endif
