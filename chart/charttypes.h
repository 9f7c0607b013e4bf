// The chart unit's shared value types: what a chart is asked for (ChartOptions) and the lines
// it draws (ChartLine, ChartLines). Every header of the unit may include this one; it includes
// nothing else of the unit, so the entry header (chart/declinationchart.h) sits on top.
#ifndef DECLIMAP_CHART_CHARTTYPES_H
#define DECLIMAP_CHART_CHARTTYPES_H

#include <QList>
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <atomic>

namespace chart {

// The size of the chart the program carries (images/cartedumonde.png), logical pixels.
inline constexpr QSize kChartSize(582, 321);

// Lines of equal declination every this many degrees; every kMajorIsogoneStep_deg-th one is
// coloured and labelled.
inline constexpr int kIsogoneStep_deg = 2;
inline constexpr int kMajorIsogoneStep_deg = 10;
// The chart's labels and caption, pixels: no smaller than a window's small print.
inline constexpr int kChartTextPixelSize = 10;

// The chart's three views: the world on Mercator's projection, and each polar cap on the
// polar stereographic projection, from its pole to kPolarEdgeLatitude_deg.
enum class ChartView { Mercator, Arctic, Antarctic };
inline constexpr double kPolarEdgeLatitude_deg = 50.0;

struct ChartOptions {
    QSize size = kChartSize;  // logical pixels; the projection spans it (see ChartGeometry)
    ChartView view = ChartView::Mercator;
    // A zoomed chart: the whole chart's size at that zoom (empty: `size`, the whole chart),
    // and where the window of `size` pixels lies on it (see ChartGeometry).
    QSizeF span;
    QPointF origin;
    bool dark = false;  // the dark variant: land, sea and graticule darkened, lines kept readable
    // The labels' and the caption's text height, pixels; 0: kChartTextPixelSize.
    int textPixelSize = 0;
    QString caption;  // empty: chartCaption(model name, year)
    // Polled while the chart is made; once it is true, drawChart returns a null image and
    // traceChart empty lines, soon.
    const std::atomic_bool* cancel = nullptr;
    int threads = 0;  // worker threads; 0: one per core
};

// A line as drawn, in chart positions (see ChartGeometry; painter coordinates are half a
// pixel further).
struct ChartLine {
    enum Kind { Isogone, MajorIsogone, ZoneBoundary };
    Kind kind = Isogone;
    double level = 0;  // degrees for an isogone, nT for a zone boundary
    QList<QPointF> points;
};

// The geometry a chart draws: every line (an isogone cut where it would merge with its
// neighbours near a pole), and the magnetic poles on the chart.
struct ChartLines {
    QList<ChartLine> lines;
    QList<QPointF> magneticPoles;  // chart positions
    // The dip poles' wander, one point a year: the runs of each pole's track that lie on the
    // chart, chart positions.
    QList<QList<QPointF>> poleTracks;
    // The years of each track's first and last point (0 when there is no track).
    int poleTrackFirstYear = 0;
    int poleTrackLastYear = 0;
    // The spacing of the thin lines and of the coloured, labelled ones, degrees: finer on a
    // zoomed chart, where the world's spacing would leave a window with a line or none.
    double isogoneStep_deg = kIsogoneStep_deg;
    double majorIsogoneStep_deg = kMajorIsogoneStep_deg;
};

}  // namespace chart

#endif
