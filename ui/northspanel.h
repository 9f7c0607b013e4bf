// The dialog's side panel for map and compass: the three norths drawn as a map's margin draws
// them, the grid of the map in hand (the country's grid, UTM/UPS, or any EPSG grid: see
// GridChooser), the place's convergence, grid-magnetic angle and reference on it in words,
// a bearing typed from one north read from the other two, in degrees or mils, and the
// declination an old map prints compared with the model's (MapDeclinationPart).
#ifndef DECLIMAP_UI_NORTHSPANEL_H
#define DECLIMAP_UI_NORTHSPANEL_H

#include <QString>
#include <QWidget>

#include "grid/bearing.h"
#include "grid/gridpoint.h"

class GridChooser;
class MapDeclinationPart;
class NorthsDiagram;
class QVBoxLayout;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;

class NorthsPanel : public QWidget {
    Q_OBJECT

public:
    explicit NorthsPanel(QWidget* parent = nullptr);

    // Shows a place and the declination computed there:
    //   latitude_deg, longitude_deg  degrees, north and east positive
    //   declination_deg              degrees east of true north; not finite: no place shown
    //   caption                      what the result comes from ("WMM-2025, 2026")
    //   utm_zone                     the UTM/UPS zone to show it in (grid::gridPointInZone):
    //                                that of the MGRS reference that named the place, which
    //                                its square's centre may lie a hair outside; by default
    //                                the place's own
    // Grid values are the grid unit's; the grid-magnetic angle is composed here.
    void showPlace(double latitude_deg, double longitude_deg, double declination_deg, const QString& caption,
                   int utm_zone = grid::kOwnZone);

    // The bearing typed, its north and its unit; false when the field holds no bearing.
    bool typedBearing(double* bearing, grid::North* from, grid::AngleUnit* unit) const;

    // The convergence of the grid the panel shows at its place (degrees east of true north,
    // the chosen grid's or UTM/UPS's); false, leaving it unchanged, when no place is shown.
    bool gridConvergence(double* convergence_deg) const;

    // Puts the panel's controls into the window's tab order between two of its widgets.
    void placeInTabOrder(QWidget* before, QWidget* after);

    // Owned by the panel through Qt's parent-child ownership; in the order created.
    NorthsDiagram* NorthsDiagramWidget;
    GridChooser* GridChooserWidget;
    QLabel* GridLabel;
    QLineEdit* BearingLineEdit;
    QComboBox* NorthComboBox;
    QComboBox* UnitComboBox;
    QLabel* BearingsLabel;
    // The captions of the bearing converter's rows, each the buddy of its field.
    QLabel* BearingCaption;
    QLabel* NorthCaption;
    QLabel* UnitCaption;
    // Under the bearings: an old map's printed declination beside the model's.
    MapDeclinationPart* MapDeclinationWidget;

public slots:
    // Reads the bearing typed and shows it from the other two norths.
    void convertBearing();

protected slots:
    // Sets every visible text.
    virtual void languageChange();

protected:
    void changeEvent(QEvent* event) override;

private:
    // The bearing typed, converted into the unit just picked (45° to 800 mils).
    void convertTypedUnit();
    // The grid's words for the place shown, or empty ones when none is.
    void showGridText();
    // The chosen grid's values at the place shown, then the drawing, words and bearings.
    void showGridValues();

    // The panel is laid out top to bottom in parts_: the drawing, the grid's words, the bearing
    // converter (bearingForm_, a caption beside each field), the bearings and the map's
    // declination. A new part is one
    // line in the constructor, parts_->insertWidget or addWidget in its place; a new row of the
    // converter one bearingForm_->addRow(caption, field).
    QVBoxLayout* parts_;
    QFormLayout* bearingForm_;

    bool hasPlace_ = false;
    bool hasDeclination_ = false;
    double latitude_deg_ = 0, longitude_deg_ = 0;
    int utmZone_ = grid::kOwnZone;
    QString caption_;
    // A national grid chosen and open: its reference at the place (gridName_ is its name).
    bool national_ = false;
    QString reference_;
    double declination_deg_ = 0;
    double convergence_deg_ = 0;
    QString zone_;
    QString gridName_;  // "UTM 15X", "UPS N", "British National Grid"
    QString mgrs_;
    // The unit the typed bearing is in; the text and exact value written by the last change of
    // unit, so that switching back and forth gives back what was typed.
    grid::AngleUnit typedUnit_ = grid::AngleUnit::Degrees;
    QString convertedText_;
    double convertedValue_ = 0;
};

#endif
