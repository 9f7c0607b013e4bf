// The declination dialog: the world chart, the place and year fields, the result and Quit.
#ifndef DECLIMAP_UI_DECLINAISONFORM_H
#define DECLIMAP_UI_DECLINAISONFORM_H

#include <QDialog>
// Complete types: Qt 6's moc records the parameter types of the event-handler slots.
#include <QKeyEvent>
#include <QMouseEvent>

#include <functional>
#include <memory>
#include <optional>

#include "coordinates/coordinates.h"
#include "ui/modelyears.h"

class ChartViewSwitch;
class CompassWarning;
class LiveChart;
class MagneticModel;
namespace model {
class ModelLibrary;
struct LibraryModel;
}
namespace ui {
class DatePanel;
class SideColumn;
}
class NorthsPanel;
class ThroughTimePanel;
struct DeclinationDetails;
class PlaceSearch;
class QComboBox;
class QLabel;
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
    // The decimal year of the selected item: the first year of the list plus its index.
    float selectedYear() const;
    // Fills the year list with the years of years_, selecting keptYear when the list holds it
    // and otherwise the year a start selects. Starts no computation.
    void rebuildYearList(int keptYear);
    // After a computation: when the file just read has another epoch, the year list follows
    // it. Returns true when the model read differs (name or epoch) from the one before.
    bool followLoadedModel();
    // The life-span warning, with contact lines that say how to get today's model.
    QString expiryWarning() const;
    // Puts back the altitude field's last text, tells the user the range, then empties the field.
    void refuseAltitude();
    // Words the result just computed for these inputs on the details line, in the result's
    // tooltip and in its accessible description; a non-finite result empties all three.
    void showDetails(float declination, float latitude, float longitude, float year, float altitude);
    // The result in the result field, with two decimals; empty where there is no number, or
    // below the lowest altitude the model is given for.
    void showNumber(float declination, float altitude);
    // What showDetails writes, for any model: the words are asked of `words` only where a
    // result is shown; `source` names the model and the year or day for the three norths.
    void showWords(float declination, float latitude, float longitude, float altitude,
                   const std::function<DeclinationDetails()>& words, const QString& source);
    // Gives the children their accessible names and descriptions.
    void setAccessibleTexts();

    // The model of the last computation, as its file's header line names it; before the first
    // computation the shipped WMM-2000, whose years the list offers at start.
    ui::ModelYears years_;
    QString modelName_;
    float modelEpoch_;

    // Above the details: the compass caution or blackout warning, while there is one.
    CompassWarning* compassWarning_ = nullptr;

    // ---- The live chart (livechart.h) ----
    // Asks for the chart of the model last read at the year selected.
    void drawLiveChart();
    // Marks the place the latitude and longitude fields hold on the chart.
    void markPlaceOnChart();
    // A child of MondePixMapLabel: the chart of the model read, and the marker.
    LiveChart* liveChart_ = nullptr;
    // ---- The chart's views (chartviewswitch.h) ----
    // Ties the view's list, the chart and its edge marker together, and puts them in the tab order.
    void connectChartViews();
    // A press on a polar view picks the place there, as on the world chart.
    void pickOnPolarView(QPointF position);
    // Beside the chart: the world or a polar cap.
    ChartViewSwitch* chartViewSwitch_ = nullptr;

    // ---- A model library (model/modellibrary.h) ----
    // Opens the working directory as a library when it is one, and builds the date row.
    void openLibraryHere();
    // The library's model for the date shown, at that date's decimal year; none, *entry null,
    // for a day in a gap between the library's models.
    std::optional<MagneticModel> libraryModel(const model::LibraryModel** entry, float* year) const;
    // Computes and shows the result of the place for the date shown.
    void showLibraryResult(float latitude, float longitude, float altitude);
    // No result for a day no model answers: the details name the days the library covers.
    void showNoLibraryModel(float latitude, float longitude);
    std::shared_ptr<model::ModelLibrary> library_;
    // The installed library and the user's, for the strip through time when the window reads
    // a coefficient file; null when there is none.
    static std::shared_ptr<const model::ModelLibrary> installedLibrary();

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
    // The place as given, while the fields hold the texts written for it: its full value and
    // the zone of the MGRS reference that named it, for the grid. An edit of a field ends it.
    struct GivenPlace {
        QString latitude_text, longitude_text;
        double latitude_deg = 0, longitude_deg = 0;
        int utm_zone = 0;
    };
    std::optional<GivenPlace> givenPlace_;
    // Names on the details the gazetteer's place near the position, once the gazetteer is
    // there, and has the search rank from it.
    void nameNearPlace(DeclinationDetails* words, float latitude, float longitude);
    // The search panel at the top of the side column.
    PlaceSearch* placeSearch_ = nullptr;
    // True while the search's place is written into the fields.
    bool fillingFromSearch_ = false;

    // ---- The side column (sidecolumn.h) ----
    // Right of the designed children, the rows added around them in a layout that follows the
    // user's font: the place search, the date row in a library, map and compass. A NEW ROW is
    // one line in the constructor, in its place among the others: sideColumn_->addRow(widget).
    // (A new part of map and compass goes into NorthsPanel's own layout; see northspanel.h.)
    ui::SideColumn* sideColumn_ = nullptr;
    // The window's layout: the designed children keep their places; the details under the
    // field row grow downwards with their lines; the column stands right of the chart.
    void layOutAroundDesign();
    // At a desktop font larger than the design's, the designed children's texts take a font
    // small enough to fit their designed rectangles.
    void fitDesignedTexts();
};

#endif
