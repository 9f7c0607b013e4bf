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

    // Sets every visible text.
    void languageChange();

    // The accessible name of the chart in a view.
    static QString chartName(chart::ChartView view);

signals:
    void viewChanged(chart::ChartView view);

private:
    QLabel* caption_;
    QComboBox* list_;
};

#endif
