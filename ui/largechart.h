// The declination chart in a window of its own: drawn from the model at the window's own size
// (never the dialog's pixels scaled), the same model, date, view and place as the dialog,
// following them; the wheel zooms (down to a few hundred kilometres across, the lines traced
// again at that scale), a drag pans, Home shows the whole view again, a click picks the place
// into the dialog; the declination and the place under the pointer in a status line; what is
// shown exported as PNG or SVG; Escape closes it.
#ifndef DECLIMAP_UI_LARGECHART_H
#define DECLIMAP_UI_LARGECHART_H

#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <atomic>
#include <memory>
#include <optional>

#include "chart/chartgeometry.h"
#include "chart/charttypes.h"
#include "model/geomag.h"

class QLabel;
class QPushButton;
template <typename T>
class QFutureWatcher;

namespace ui {

// Where a large chart's window lies on the whole chart, and how far it may zoom and pan: a
// plain rule, tested without a window.
struct ChartWindow {
    // The whole view for a window of `size` pixels: the world's full width on the Mercator
    // view (true to shape, as much latitude as the window's height holds, up to
    // kPanLatitudeLimit_deg), the whole disc on a polar one.
    static chart::ChartGeometry whole(QSize size, chart::ChartView view);
    // Zoomed by `factor` about a position (window pixels), within 1 and kMaxZoom times the
    // whole view, then kept within reach.
    static chart::ChartGeometry zoomed(const chart::ChartGeometry& geometry, QPointF about, double factor);
    // Moved by `delta` window pixels (the chart follows the pointer), kept within reach.
    static chart::ChartGeometry panned(const chart::ChartGeometry& geometry, QPointF delta);
    // The same window on the whole chart for a window of another size (its centre kept).
    static chart::ChartGeometry resized(const chart::ChartGeometry& geometry, QSize size);
    // How many times the whole view's scale the geometry shows.
    static double zoom(const chart::ChartGeometry& geometry);

    // At most this many times the whole view: a window about 300 km across at mid-latitudes.
    static constexpr double kMaxZoom = 64.0;
    // The Mercator view pans no further north or south than this, degrees.
    static constexpr double kPanLatitudeLimit_deg = 82.0;

private:
    static chart::ChartGeometry keptInReach(chart::ChartGeometry geometry);
};

// The chart's area: paints the chart last drawn (while a new one is drawn, the last one moved
// and scaled to where the new one goes) and the place's marker, and passes the pointer on.
class LargeChartCanvas : public QWidget {
    Q_OBJECT

public:
    explicit LargeChartCanvas(QWidget* parent);

    // The chart drawn for a geometry, and the geometry wanted now.
    void showChart(const QImage& image, const chart::ChartGeometry& drawnFor);
    void setWanted(const chart::ChartGeometry& geometry);
    // The place marked (latitude, longitude, degrees), none when empty.
    void setPlace(std::optional<QPointF> place);
    std::optional<QPointF> markerCentre() const;
    const QImage& image() const { return image_; }
    const chart::ChartGeometry& drawnFor() const { return drawnFor_; }

signals:
    void resized();
    void pressed(QPointF position);
    void dragged(QPointF delta);
    void released(QPointF position, bool moved);
    void hovered(QPointF position);
    void left();
    void wheeled(QPointF position, double notches);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QImage image_;
    chart::ChartGeometry drawnFor_;
    chart::ChartGeometry wanted_;
    std::optional<QPointF> place_;
    std::optional<QPointF> pressAt_;
    QPointF lastAt_;
    bool moved_ = false;
};

class LargeChart : public QWidget {
    Q_OBJECT

public:
    // A window of its own over the dialog (parent), which it never outlives.
    explicit LargeChart(QWidget* parent);
    // Cancels the drawings still running and waits for them.
    ~LargeChart() override;

    // The chart of a model at a decimal year, with its caption ("WMM-2025 · 2026-12-17") and
    // the words of the title ("WMM-2025, 2026-12-17").
    void setChart(const MagneticModel& model, float year, const QString& caption, const QString& titleSource);
    void setView(chart::ChartView view);
    // The place the dialog's fields hold (degrees), or none.
    void markPlace(std::optional<QPointF> latitudeLongitude);

    // Zoom and pan as the wheel and a drag do them; the whole view as Home does.
    void zoomAt(QPointF position, double factor);
    void panBy(QPointF delta);
    void showWhole();

    // The place (latitude, longitude, degrees) at a canvas position of the chart shown; none
    // off it.
    std::optional<QPointF> placeAt(QPointF position) const;
    // Writes what is shown: an SVG when the name ends in .svg, else a PNG at the screen's
    // pixel ratio. False, with a reason, when it cannot.
    bool exportTo(const QString& fileName, QString* reason = nullptr) const;

    LargeChartCanvas* canvas() const { return canvas_; }
    const chart::ChartGeometry& wanted() const { return wanted_; }
    QString statusText() const;
    int drawingsRunning() const { return int(drawings_.size()); }
    int chartsShown() const { return chartsShown_; }

    // Sets every visible text.
    void languageChange();

signals:
    // A click on the chart: the place to put into the dialog's fields.
    void placePicked(double latitude_deg, double longitude_deg);
    // A chart drawn for the wanted geometry is on the canvas.
    void chartShown();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Drawing {
        QFutureWatcher<QImage>* watcher;
        std::shared_ptr<std::atomic_bool> cancel;
    };

    void redraw();
    void finished(QFutureWatcher<QImage>* watcher, quint64 generation, const chart::ChartGeometry& geometry);
    void showPointer(QPointF position);
    void exportAsked();
    void updateTitle();

    LargeChartCanvas* canvas_;
    QPushButton* wholeButton_;
    QPushButton* exportButton_;
    QLabel* status_;
    std::optional<MagneticModel> model_;
    float year_ = 0;
    QString caption_;
    QString titleSource_;
    chart::ChartView view_ = chart::ChartView::Mercator;
    chart::ChartGeometry wanted_;
    bool wantedWhole_ = true;  // follows the window's size as the whole view
    quint64 generation_ = 0;
    int chartsShown_ = 0;
    QList<Drawing> drawings_;
    QString pointerText_;
};

}  // namespace ui

#endif
