// A part of the map-and-compass panel: the declination printed in an old map's margin, its year
// and (if printed) its annual change, typed as the map prints it ("4°30'W 1985 8'E"), and
// beside it the map's own declination carried to the date shown, the model's, and the
// difference. The arithmetic is throughtime::extrapolatedDeclination_deg, as on the command line.
#ifndef DECLIMAP_UI_MAPDECLINATIONPART_H
#define DECLIMAP_UI_MAPDECLINATIONPART_H

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;

class MapDeclinationPart : public QWidget {
    Q_OBJECT

public:
    explicit MapDeclinationPart(QWidget* parent = nullptr);

    // The model's declination at the place on the date shown:
    //   declination_deg  degrees east of true north
    //   year             the date as a decimal year, which the map's change is carried to
    //   when             the date as the text names it (ISO)
    //   modelName        the model that gave it (WMM-2025, IGRF-14)
    void showModel(double declination_deg, double year, const QString& when, const QString& modelName);
    // No place: nothing to compare with.
    void clearModel();

    // Owned through Qt's parent-child ownership, in the order created.
    QLabel* MapDeclinationCaption;
    QLineEdit* MapDeclinationLineEdit;
    QLabel* MapDeclinationLabel;

public slots:
    // Reads what the map prints and compares it with the model's declination on the date shown.
    void compareMapDeclination();

protected slots:
    virtual void languageChange();

protected:
    void changeEvent(QEvent* event) override;

private:
    bool hasModel_ = false;
    double declination_deg_ = 0;
    double year_ = 0;
    QString when_;
    QString modelName_;
};

#endif
