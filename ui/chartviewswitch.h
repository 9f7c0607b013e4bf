// Beside the chart: which view it shows, the world (Mercator, the designed chart) or a polar
// cap. A caption with its Alt key and a list; the one place the dialog's view is kept.
#ifndef DECLIMAP_UI_CHARTVIEWSWITCH_H
#define DECLIMAP_UI_CHARTVIEWSWITCH_H

#include <QWidget>

#include "chart/charttypes.h"

class QComboBox;
class QLabel;

class ChartViewSwitch : public QWidget {
    Q_OBJECT

public:
    explicit ChartViewSwitch(QWidget* parent = nullptr);

    chart::ChartView view() const;
    // Shows another view; viewChanged follows when it is another.
    void setView(chart::ChartView view);
    QComboBox* list() const { return list_; }
    // Puts a control at the end of the row, after the list (the large chart's button).
    void addBeside(QWidget* control);

    // Sets every visible text.
    void languageChange();

    // The accessible name of the chart in a view ("World declination chart"), and its
    // description (what it shows, and that a click picks a place).
    static QString chartName(chart::ChartView view);
    static QString chartDescription(chart::ChartView view);
    // The view to show a place (latitude, degrees) picked while `shown` is shown: that view
    // when the place lies within its reach (every place on the world view, which marks a place
    // beyond its edges at the edge), else the polar view that reaches it, else the world.
    static chart::ChartView viewShowing(chart::ChartView shown, double latitude_deg);

signals:
    void viewChanged(chart::ChartView view);

private:
    QLabel* caption_;
    QComboBox* list_;
    class QHBoxLayout* row_;
};

#endif
