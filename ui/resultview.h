// Writes a result to the widgets that show it: the number in the result field, the details
// under the fields with the result's tooltip and accessible description, the compass warning
// above them, and the norths of map and compass. The form computes; this only shows.
#ifndef DECLIMAP_UI_RESULTVIEW_H
#define DECLIMAP_UI_RESULTVIEW_H

#include <QString>

#include <functional>

#include "grid/gridpoint.h"
#include "model/modelsource.h"

class CompassWarning;
class NorthsPanel;
class QLabel;
struct DeclinationDetails;

namespace ui {

class ResultView {
public:
    // The place of a result as the fields give it.
    struct Place {
        float latitude_deg = 0, longitude_deg = 0;  // as computed, degrees
        float altitude_m = 0;                       // as computed, metres
        // A field left empty counts as 0, as designed; the details say so.
        bool latitude_empty = false, longitude_empty = false;
        // A field holding an unfinished number ("8E", "1e", "-") also counts as 0: its text,
        // empty where the field holds a number or nothing.
        QString latitude_unfinished, longitude_unfinished;
        // The place for the grid, in double: the fields' text, or the place the search gave
        // in its full value with its MGRS reference's zone.
        double grid_latitude_deg = 0, grid_longitude_deg = 0;
        int utm_zone = grid::kOwnZone;
    };

    // The widgets, owned by the dialog; norths may be null (no map and compass).
    ResultView(QLabel* number, QLabel* details, CompassWarning* warning, NorthsPanel* norths);

    // The result in the result field, with two decimals; empty where there is no number, or
    // below the lowest altitude the model is given for.
    void showNumber(float declination_deg, float altitude_m) const;
    // Words the result on the details line, in the result's tooltip and in its accessible
    // description, and shows the place's norths; a non-finite result empties the words. The
    // words are asked of `words` only where a result is shown; `source` names the model and
    // the year or day for the norths.
    void showWords(float declination_deg, const Place& place, const std::function<DeclinationDetails()>& words,
                   const QString& source) const;
    // No result for a day no model answers: the field empty, the details say why.
    void showNoModel(const QString& why, const Place& place) const;
    // A source's answer at a place: its number and its words (showNumber, showWords), or where
    // no model answers the day the days the source covers (showNoModel). date names the day
    // where one is picked ("1962-05-01"), empty for a coefficient file's year; nearPlace is
    // asked for the place the words name, only where there are words.
    void showAnswer(const model::SourceAnswer& answer, const model::ModelSource& source, const Place& place,
                    const QString& date, const std::function<QString()>& nearPlace) const;

private:
    QLabel* number_;
    QLabel* details_;
    CompassWarning* warning_;
    NorthsPanel* norths_;
};

}  // namespace ui

#endif
