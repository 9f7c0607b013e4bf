// The window's parts through time: the declination at the place since 1900 (TimePlot), which
// the window places under its fields; the bearing typed in the map-and-compass panel carried to
// another date (the panel's own face, a section of the window); and the whole field at the
// place with its yearly changes, as text that can be copied (a section of its own). It also hands the model's
// declination on the date shown to the map-and-compass panel's old-map part (MapDeclinationPart), which compares it
// there.
#ifndef DECLIMAP_UI_THROUGHTIMEPANEL_H
#define DECLIMAP_UI_THROUGHTIMEPANEL_H

#include <QDate>
#include <QWidget>

#include <memory>

class MagneticModel;
class NorthsPanel;
class QLabel;
class QPlainTextEdit;
class TimePlot;
namespace model {
class ModelLibrary;
}
namespace ui {
class DateField;
}

class ThroughTimePanel : public QWidget {
    Q_OBJECT

public:
    // norths: the panel whose bearing is carried to another date and whose old map is compared
    // with the model; it outlives this one.
    ThroughTimePanel(NorthsPanel* norths, QWidget* parent = nullptr);

    // The library the plot and the carried bearing ask; null leaves them empty.
    void setLibrary(std::shared_ptr<const model::ModelLibrary> library);

    // Shows the place of the window's result (degrees, metres) on its date (year: its decimal
    // year) with the model that gave it: the plot follows the place and marks the date; the
    // old map's comparison, the carried bearing and the field are computed again.
    void showPlace(float latitude_deg, float longitude_deg, float altitude_m, const QDate& date, float year,
                   MagneticModel& model);
    // No place: the field and the comparisons are emptied.
    void clearPlace();

    // Owned through Qt's parent-child ownership, in the order created.
    TimePlot* TimePlotWidget;
    ui::DateField* CarryDateEdit;
    QLabel* CarriedBearingLabel;
    QPlainTextEdit* FieldText;

public slots:
    // Carries the bearing typed beside the three norths from the date shown to the other date.
    void carryBearing();

protected slots:
    virtual void languageChange();

protected:
    void changeEvent(QEvent* event) override;

private:
    NorthsPanel* norths_;
    std::shared_ptr<const model::ModelLibrary> library_;
    bool hasPlace_ = false;
    float latitude_deg_ = 0, longitude_deg_ = 0, altitude_m_ = 0, year_ = 0;
    QDate date_;
    double declination_deg_ = 0;
    QLabel* carryCaption_;
    // Under the other date: why a day typed there was refused.
    QLabel* carryRefusal_;
};

#endif
