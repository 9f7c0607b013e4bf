// libFuzzer target: arbitrary bytes as an IGRF coefficient table, read with the library's
// checks (Igrf::parse_bytes); whenever the table is taken, the model of every segment and of
// years at, between and beyond its epochs is evaluated, so that what the checks let through
// is a table the engine can sum.
#include "model/igrf.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const model::Result<model::Igrf> read = model::Igrf::parse_bytes("igrf.txt", "IGRF", bytes);
    if (!read) {
        // A refusal names the table and says why.
        if (read.error().file != "igrf.txt" || read.error().reason.empty())
            std::abort();
        return 0;
    }
    const model::Igrf& igrf = *read;
    // Taken: epochs in the loader's range, ascending, so the years to ask are few and finite.
    if (!(igrf.first_year() >= model::kEarliestEpoch_year && igrf.end_year() <= model::kLatestEpoch_year + 5.0))
        std::abort();
    for (double year : {igrf.first_year(), (igrf.first_year() + igrf.last_epoch()) / 2, igrf.last_epoch(),
                        igrf.end_year(), igrf.first_year() - 100.0, igrf.end_year() + 100.0}) {
        model::HarmonicModel at = igrf.at(year);
        model::HarmonicModel segment = igrf.segment(year);
        for (const double latitude : {0.0, 47.92, 90.0, -90.0}) {
            const model::FieldAndRate f = at.field(0.0, latitude, -5.53, year, true);
            const model::FieldAndRate g = segment.field(0.0, latitude, -5.53, year, false);
            // Every coefficient is finite and bounded: so is the field.
            if (!std::isfinite(f.north_nT) || !std::isfinite(g.down_nT))
                std::abort();
        }
    }
    return 0;
}
