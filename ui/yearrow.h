// When a result is for: the designed year box, or in a library the date row whose day picks
// the model (the year box then only shows the day's year). Owns no widget; the dialog does.
#ifndef DECLIMAP_UI_YEARROW_H
#define DECLIMAP_UI_YEARROW_H

#include <QString>

#include "model/modellibrary.h"
#include "model/modelsource.h"
#include "ui/modelyears.h"

class QComboBox;

namespace ui {

class DatePanel;

class YearRow {
public:
    // box: the designed year box; datePanel: the date row, null with a coefficient file.
    YearRow(QComboBox* box, const DatePanel* datePanel) : box_(box), datePanel_(datePanel) {}

    // The decimal year of the selected item: the first year of the list plus its index.
    float selectedYear() const;
    // The day a result is for: the date row's, or the first day of the year the list shows.
    model::CivilDate shownDay() const;
    // Fills the year list with the years of the model read, selecting keptYear when the list
    // holds it and otherwise the year a start selects. Starts no computation.
    void rebuild(int keptYear);
    // After a computation: in a library the box shows the date's year; otherwise, when the
    // file just read has another epoch, the list follows it. Returns true when the model
    // read differs (name or epoch) from the one before.
    bool follow(const model::SourceAnswer& answer);
    // The name of the model read last, as its file's header line gives it; empty before any.
    const QString& modelName() const { return modelName_; }

private:
    QComboBox* box_;
    const DatePanel* datePanel_;
    // The years of the model of the last computation; before the first, the shipped
    // WMM-2000's, which the list offers at start.
    ModelYears years_;
    QString modelName_;
    float modelEpoch_ = 0.0f;
};

}  // namespace ui

#endif
