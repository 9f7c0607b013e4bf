// The dialog's chart brought to life: the chart of the model just read, at the year selected,
// drawn off the GUI thread at the chart label's own device pixels, replaces the embedded
// chart; a marker shows the place the fields hold.
#ifndef DECLIMAP_UI_LIVECHART_H
#define DECLIMAP_UI_LIVECHART_H

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QWidget>

#include <atomic>
#include <memory>
#include <optional>

#include "chart/charttypes.h"
#include "model/geomag.h"

class EdgeMarker;
class QLabel;
class QPaintEvent;
template <typename T>
class QFutureWatcher;

// The pixel size of a chart's labels and legend for a window: the chart's own size, or the
// desktop's smallest readable text where that is larger.
int chartTextPixelSize();

// A ring with a cross, dark on a light outline so that it shows on sea, land and every line,
// at a chart position. It covers the chart label and lets every mouse event through to it, so
// a press picks exactly as without it.
class ChartMarker : public QWidget {
    Q_OBJECT

public:
    // Becomes a child of the chart label, covering it.
    explicit ChartMarker(QLabel* chartLabel);

    // Marks a chart position (see ChartGeometry: Coord's pixel coordinates); none when empty.
    void setPlace(std::optional<QPointF> position);
    // Where the marker's centre lies, in the label's coordinates (the position plus half a
    // pixel, the middle of the pixel); none when no place is marked.
    std::optional<QPointF> centre() const { return centre_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QPointF> centre_;
};

// Draws the chart of the model last read for the chart label, and keeps its marker. A child of
// the chart label; when it goes, the drawings still running are cancelled and waited for (they
// end within a few milliseconds), so a dialog closed meanwhile leaves nothing behind.
//
// The drawings run on Qt's global thread pool: QThreadPool::globalInstance()->waitForDone()
// waits for every one of them, as a process about to end must.
class LiveChart : public QObject {
    Q_OBJECT

public:
    explicit LiveChart(QLabel* chartLabel);
    ~LiveChart() override;

    // Asks for the chart of the model last read (taken here, on the GUI thread) at a decimal
    // year, at sea level. Supersedes every earlier request, whose chart is dropped; nothing
    // happens when the chart shown, or the one being drawn, is that one already, or when no
    // model has been read. Drawing starts once the chart label is shown, so that the window
    // first appears with the embedded chart, at once.
    void draw(float year);
    // The same for a given model (a library's, for a date) instead of the one last read, with
    // the chart's caption ("IGRF-14 · 1962-05-01").
    void draw(const MagneticModel& model, float year, const QString& caption);

    // Marks a place (degrees north and east); none off the chart's latitudes, outside the
    // valid ranges, or not a number. A longitude of 180 is marked at -180, on the left edge.
    // On the world view a place north or south of the chart gets the edge marker instead.
    void markPlace(double latitude_deg, double longitude_deg);
    void clearPlace();

    // The view wanted: the world (the designed chart, at start) or a polar cap. A new view is
    // drawn at once (or shown at once when drawn before for the same model, year and size).
    // The place's marks, and what a press picks, follow the view the label shows: the new one
    // once its chart is there.
    void setView(chart::ChartView view);
    chart::ChartView view() const { return view_; }
    // The place (latitude, longitude, degrees) at a position on the label, in the view shown;
    // none off a polar view's disc. On the world view it is the chart's Mercator projection.
    std::optional<QPointF> placeAt(QPointF position) const;

    ChartMarker* marker() const { return marker_; }
    EdgeMarker* edgeMarker() const { return edgeMarker_; }
    // The caption of the chart shown: empty while the embedded chart is.
    QString shownCaption() const { return shown_.caption; }
    // Drawings still running, wanted or not.
    int drawingsRunning() const { return int(drawings_.size()); }
    // Charts put on the label so far.
    int chartsShown() const { return chartsShown_; }
    // The view of the chart on the label: the world until a polar chart is shown.
    chart::ChartView shownView() const { return shown_.view; }

signals:
    // The edge marker was pressed: the view that holds the place beyond the edge.
    void polarViewWanted(chart::ChartView view);

protected:
    // Starts the drawing put off until the label was shown, and draws again when the label
    // has moved to a screen of another pixel ratio.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Request {
        QString caption;  // model name and year
        float epoch = 0;
        float year = 0;
        QSize size;
        qreal devicePixelRatio = 0;
        chart::ChartView view = chart::ChartView::Mercator;
        bool dark = false;
        int textPixelSize = 0;
        bool operator==(const Request& other) const;
    };
    struct Drawn {
        Request request;
        QImage image;
    };
    struct Drawing {
        QFutureWatcher<QImage>* watcher;
        std::shared_ptr<std::atomic_bool> cancel;
    };

    void start();
    void finished(QFutureWatcher<QImage>* watcher, quint64 generation, const Request& request);
    void show(const QImage& chart, const Request& request);
    void remarkPlace();

    QLabel* label_;
    ChartMarker* marker_;
    float year_ = 0;                      // of the last request
    std::optional<MagneticModel> model_;  // of the last request, when it named one
    QString caption_;                     // of the last request, when it gave one
    bool requested_ = false;              // a request was made
    Request wanted_;                      // of the drawing started last
    Request shown_;
    quint64 generation_ = 0;
    int chartsShown_ = 0;
    QList<Drawing> drawings_;
    chart::ChartView view_ = chart::ChartView::Mercator;
    EdgeMarker* edgeMarker_;
    std::optional<QPointF> place_;  // (latitude, longitude) last marked
    // The last chart of each view, to show at once when the view comes back.
    QList<Drawn> drawn_;
};

#endif
