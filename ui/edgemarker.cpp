/*
 * Shows, on the chart label, a small button for a place that lies beyond the chart's top or bottom
 * edge, and turns a press on it into a request for the polar view holding that place. The
 * constructor makes it hidden and wires the click to polarViewWanted with the view that the latest
 * showFor stored.
 */
#include "ui/edgemarker.h"

#include <QFont>
#include <QLabel>

#include <algorithm>
#include <cmath>

#include "ui/declinationtext.h"

namespace {

// Small, so that it hides little of the chart's edge; the text stays readable at this size.
constexpr int kMarkerPixelSize = 11;
// The arrows point off the chart, where the place is.
const QChar kUpArrow(0x2191);
const QChar kDownArrow(0x2193);

}  // namespace

EdgeMarker::EdgeMarker(QLabel* chartLabel) : QPushButton(chartLabel) {
    setObjectName(QStringLiteral("EdgeMarker"));
    QFont small = font();
    small.setPixelSize(kMarkerPixelSize);
    setFont(small);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Not auto-default, so taking the focus never makes the marker the button that Return presses.
    setAutoDefault(false);
    hide();
    connect(this, &QPushButton::clicked, this, [this] { emit polarViewWanted(view_); });
}

void EdgeMarker::showFor(double latitude_deg, double x) {
    // A latitude of exactly 0 counts as south and gets the Antarctic view.
    const bool north = latitude_deg > 0;
    view_ = north ? chart::ChartView::Arctic : chart::ChartView::Antarctic;
    const QString latitude = DeclinationText::latitude(latitude_deg);
    setText(latitude + QLatin1Char(' ') + (north ? kUpArrow : kDownArrow));
    setAccessibleName(north ? tr("%1, north of the chart: show the Arctic view").arg(latitude)
                            : tr("%1, south of the chart: show the Antarctic view").arg(latitude));
    setToolTip(accessibleName());
    const QSize size = sizeHint();
    const QWidget* chart = parentWidget();
    // Centres the marker on x, kept inside the chart: at x 390, width 80 and a chart 400 wide, 390
    // - 40 = 350 is clamped to 320; max(0, …) keeps the upper bound at or above zero when the
    // chart is narrower than the marker.
    const int left =
        std::clamp(int(std::lround(x - size.width() / 2.0)), 0, std::max(0, chart->width() - size.width()));
    setGeometry(QRect(QPoint(left, north ? 0 : chart->height() - size.height()), size));
    // Raised above the label's other children, so that nothing drawn on the chart covers it.
    raise();
    show();
}
