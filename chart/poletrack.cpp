/*
 * Gives the track of a model's dip pole from kPoleTrackFirstYear to the year its life span ends,
 * computed with the IGRF table from the resources when that can be read. Tracks are kept in a
 * small list under a mutex, matched by the model's name, epoch and dipole coefficients at the
 * epoch, so a repeated request returns a copy without recomputing. The lock is not held while a
 * track is computed.
 */
#include "chart/poletrack.h"

#include "model/geomag.h"
#include "model/igrf.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <cmath>
#include <memory>
#include <string>
#include <tuple>

namespace chart {

namespace {

// IGRF-14 from the resources, read once; null if it cannot be (then the track holds the
// model's own years alone).
const model::Igrf* bundledIgrf() {
    // Built once on first use; a file that cannot be opened or parsed leaves the pointer null for
    // the rest of the run.
    static const std::unique_ptr<model::Igrf> igrf = [] {
        QFile file(QStringLiteral(":/declimap/igrf14coeffs.txt"));
        if (!file.open(QIODevice::ReadOnly))
            return std::unique_ptr<model::Igrf>();
        const QByteArray bytes = file.readAll();
        model::Result<model::Igrf> table = model::Igrf::parse_bytes(
            "igrf14coeffs.txt", "IGRF-14", std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        if (!table)
            return std::unique_ptr<model::Igrf>();
        return std::make_unique<model::Igrf>(std::move(*table));
    }();
    return igrf.get();
}

}  // namespace

std::vector<model::PoleTrackPoint> dipPoleTrack(const MagneticModel& model) {
    struct Entry {
        std::string name;
        float epoch;
        MagneticModel::Dipole dipole;
        std::vector<model::PoleTrackPoint> track;
        // Floats compared exactly: a model with the same name and epoch but other dipole terms
        // gets an entry of its own.
        bool same(const std::string& n, float e, const MagneticModel::Dipole& d) const {
            return name == n && epoch == e && dipole.g10_nT == d.g10_nT && dipole.g11_nT == d.g11_nT &&
                   dipole.h11_nT == d.h11_nT;
        }
    };
    static QMutex mutex;
    static std::vector<Entry> kept;
    // At most four tracks are kept.
    constexpr size_t kKept = 4;
    const std::string name = model.name();
    const float epoch = model.epoch();
    const MagneticModel::Dipole dipole = model.dipole(epoch);
    {
        const QMutexLocker lock(&mutex);
        for (const Entry& entry : kept) {
            if (entry.same(name, epoch, dipole))
                return entry.track;
        }
    }
    // The floor of epoch plus life span: an epoch of 2025.0 with a span of 5.5 gives 2030.
    const int lastYear = int(std::floor(epoch + kLifeSpan_years));
    // Computed outside the lock; two callers asking for the same model at once may both compute it
    // and both append it.
    std::vector<model::PoleTrackPoint> track =
        model::dip_pole_track(bundledIgrf(), model, kPoleTrackFirstYear, lastYear);
    const QMutexLocker lock(&mutex);
    if (kept.size() >= kKept)
        kept.erase(kept.begin());
    kept.push_back({name, epoch, dipole, track});
    return track;
}

}  // namespace chart
