// The place the latitude and longitude fields hold, for a result: as computed, whether a field
// is empty, and for the grid the place as the search gave it while the fields show it (its
// full value and its MGRS reference's zone), so that a reference comes back as it went in.
#ifndef DECLIMAP_UI_PLACEFIELDS_H
#define DECLIMAP_UI_PLACEFIELDS_H

#include <QString>

#include <optional>

#include "ui/resultview.h"

class QLineEdit;

namespace ui {

class PlaceFields {
public:
    // The dialog's latitude and longitude fields, owned by it.
    PlaceFields(const QLineEdit* latitude, const QLineEdit* longitude) : latitude_(latitude), longitude_(longitude) {}

    // A place found or an MGRS square, finer than a pixel: kept in its full value with the
    // reference's zone (grid::kOwnZone for others); latitudeText() and longitudeText() are
    // what the fields are to show for it.
    void give(double latitude_deg, double longitude_deg, int utm_zone);
    QString latitudeText() const { return given_ ? given_->latitude_text : QString(); }
    QString longitudeText() const { return given_ ? given_->longitude_text : QString(); }

    // The place of a result computed for these values (degrees, metres) from the fields.
    ResultView::Place place(float latitude_deg, float longitude_deg, float altitude_m) const;

    // A value written with as many decimals as it needs, up to 6 (a tenth of a metre), at
    // least 2, so the place computed is the place named: "47.5" is "47.50".
    static QString writtenAsGiven(double value_deg);

private:
    struct Given {
        QString latitude_text, longitude_text;
        double latitude_deg = 0, longitude_deg = 0;
        int utm_zone = 0;
    };
    const QLineEdit* latitude_;
    const QLineEdit* longitude_;
    std::optional<Given> given_;
};

}  // namespace ui

#endif
