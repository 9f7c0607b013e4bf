// The declination dialog: the world chart, the place and year fields, the result and Quit.
#ifndef DECLIMAP_UI_DECLINAISONFORM_H
#define DECLIMAP_UI_DECLINAISONFORM_H

#include <QDialog>
// Complete types: Qt 6's moc records the parameter types of the event-handler slots.
#include <QKeyEvent>
#include <QMouseEvent>

#include <optional>

#include "coordinates/coordinates.h"
#include "model/modelsource.h"
#include "ui/chartlink.h"
#include "ui/placefields.h"
#include "ui/resultview.h"
#include "ui/yearrow.h"

class CompassWarning;
namespace ui {
class DatePanel;
class SideColumn;
}  // namespace ui
class NorthsPanel;
class ThroughTimePanel;
class PlaceSearch;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QTabWidget;
class QLineEdit;
class QPushButton;

// The place of the last computation, shared by the dialog's handlers.
extern Coord coord;

class DeclinaisonForm : public QDialog {
    Q_OBJECT

public:
    // A null name names the dialog "DeclinaisonForm".
    explicit DeclinaisonForm(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                             Qt::WindowFlags fl = Qt::WindowFlags());
    ~DeclinaisonForm() override;

    // Where the models come from (model/modelsource.h), chosen as the dialog is made.
    const model::ModelSource& modelSource() const { return source_; }
    // Why the working folder's models could not be opened (a library whose models cannot be
    // read); none when they could. With a reason the dialog computes nothing: main tells it
    // and ends with status 2, as for a coefficient file.
    const std::optional<model::Error>& modelsFailure() const { return modelsFailure_; }

    // Owned by the dialog through Qt's parent-child ownership.
    QLineEdit* LatitudeLineEdit;
    QLineEdit* AltitudeLineEdit;
    QPushButton* QuitPushButton;
    QComboBox* YearComboBox;
    QLineEdit* LongitudeLineEdit;
    QLabel* textLabel1;
    QLabel* textLabel2;
    QLabel* textLabel3;
    QLabel* textLabel5;
    QLabel* textLabel4;
    QLabel* MondePixMapLabel;
    QLabel* DeclinaisonLabel;
    // Under the fields: the result in degrees and minutes with its side, its yearly change,
    // the model and year, the grid variation near the poles, and the compass warnings.
    QLabel* DetailsLabel;
    // Started in a model library (a folder of model folders, no WMM.COF): the date row in the
    // side column, whose day picks the model and drives the computation. Null otherwise.
    ui::DatePanel* DatePanel = nullptr;
    // In the side column under the chart's view, one open at a time: "Map and compass", "Through
    // time", "Field".
    QTabWidget* Sections = nullptr;

public slots:
    // Reads the fields, checks them, and shows the declination of that place and year.
    virtual void CalculDeclinaison();
    // Swallows the keys that reach the dialog: Escape does not close it, Return does not
    // press a button.
    void keyPressEvent(QKeyEvent* e) override;
    // A press on the chart picks that place and computes its declination.
    void mousePressEvent(QMouseEvent* e) override;
    // Warns once when the clock is past the model's life span.
    virtual void ValidPeriod();

protected slots:
    // Sets every visible text.
    virtual void languageChange();

private:
    void init();
    // Reads a field as a number; a value out of range (control) is refused: the field's last
    // text put back, the range told in a box, the field emptied and focused, and what it then
    // holds read instead. deselected and unfocused, where given, are quieted before the box.
    // Returns the value as coord keeps it (assign).
    float readField(QLineEdit* field, int (Coord::*control)(float), float (Coord::*assign)(float),
                    const QString& refusal, QLineEdit* deselected = nullptr, QWidget* unfocused = nullptr);
    // Shows a result, or why there is none, in the result's widgets and the strip through time.
    void showAnswer(const model::SourceAnswer& answer, float latitude, float longitude, float altitude);
    // Gives the children their accessible names and descriptions.
    void setAccessibleTexts();
    // Names the result for a screen reader by what it is and says: "Variation: -0.22°, 0°13′ W"
    // (the number shown, then the angle with its side); a non-finite result has none.
    void nameResult(float declination_deg);
    // F1: a short help, the keys and where the manual is.
    void showHelp();

    // Where the models come from, and why they could not be opened.
    model::ModelSource source_;
    std::optional<model::Error> modelsFailure_;
    // The year box, or the date row in a library: when a result is for.
    std::optional<ui::YearRow> yearRow_;

    // Above the details: the compass caution or blackout warning, while there is one.
    CompassWarning* compassWarning_ = nullptr;
    // Writes a result to its widgets.
    std::optional<ui::ResultView> result_;

    // ---- The live chart (chartlink.h) ----
    // The chart of the model read on MondePixMapLabel with its marker, and the view beside it.
    std::optional<ui::ChartLink> chartLink_;

    // ---- Map and compass (northspanel.h) ----
    // In the side column: the three norths, the place's grid, and bearings between the norths;
    // shown again with every result.
    NorthsPanel* northsPanel_ = nullptr;
    // A row of the side column under map and compass: the declination through time, an old
    // map's declination, a bearing carried to another date, the whole field.
    ThroughTimePanel* throughTimePanel_ = nullptr;

    // ---- Finding a place (placesearch.h) ----
    // Writes a place into the fields and computes, as a pick on the chart does.
    void fillPlace(float latitude, float longitude);
    // A place from the search or an MGRS reference, written with the decimals it needs (up to
    // 6) and computed there; utm_zone is the MGRS reference's (grid::kOwnZone for others).
    void fillPlaceAsGiven(double latitude_deg, double longitude_deg, int utm_zone);
    void showPlaceTexts(const QString& latitude, const QString& longitude);
    // The place the fields hold, and the one the search gave while they show it.
    std::optional<ui::PlaceFields> placeFields_;
    // The search panel at the top of the side column.
    PlaceSearch* placeSearch_ = nullptr;
    // True while the search's place is written into the fields.
    bool fillingFromSearch_ = false;

    // ---- The side column (sidecolumn.h) ----
    // Right of the designed children, the rows added around them in a layout that follows the
    // user's font: the place search, the date row in a library, the chart's view, the sections.
    // A NEW ROW is one line in the constructor, in its place among the others:
    // sideColumn_->addRow(widget); a new section is a tab of Sections. (A new part of map and
    // compass goes into NorthsPanel's own layout; see northspanel.h.)
    ui::SideColumn* sideColumn_ = nullptr;
    // The row of the chart's view: the list, and room beside it (at index 1) for what opens the
    // chart in a window of its own.
    QHBoxLayout* chartViewRow_ = nullptr;
};

#endif
