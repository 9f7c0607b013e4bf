// On the world chart, a place beyond its top or bottom edge is never lost: a small button on
// that edge, above or below the place's longitude, with its latitude and an arrow
// ("74°42′ N ↑"). Pressing it (a click, or Space when it has the focus) asks for the polar view
// that holds the place.
#ifndef DECLIMAP_UI_EDGEMARKER_H
#define DECLIMAP_UI_EDGEMARKER_H

#include <QPushButton>

#include "chart/charttypes.h"

class QLabel;

class EdgeMarker : public QPushButton {
    Q_OBJECT

public:
    // Becomes a child of the chart label, hidden.
    explicit EdgeMarker(QLabel* chartLabel);

    // Shows the marker for a place at a latitude (degrees) beyond the chart's top edge (north)
    // or bottom edge (south), centred over the chart position x of its longitude as far as the
    // chart's width allows.
    void showFor(double latitude_deg, double x);
    // The polar view the place lies in: Arctic for a place north of the chart.
    chart::ChartView polarView() const { return view_; }

signals:
    void polarViewWanted(chart::ChartView view);

private:
    chart::ChartView view_ = chart::ChartView::Arctic;
};

#endif
