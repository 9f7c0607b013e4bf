#include "ui/livechart.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFutureWatcher>
#include <QLabel>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>

#include "chart/chartgeometry.h"
#include "chart/declinationchart.h"
#include "chart/placemarker.h"
#include "coordinates/coordinates.h"
#include "model/geomag.h"
#include "ui/edgemarker.h"
#include "ui/theme.h"

// ---- ChartMarker ----

ChartMarker::ChartMarker(QLabel* chartLabel) : QWidget(chartLabel) {
    setObjectName(QStringLiteral("ChartMarker"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(chartLabel->rect());
}

void ChartMarker::setPlace(std::optional<QPointF> position) {
    const std::optional<QPointF> centre =
        position ? std::optional<QPointF>(chart::ChartGeometry::paintPoint(*position)) : std::nullopt;
    if (centre == centre_)
        return;
    // Only the pixels round the old and the new centre change.
    const double reach = chart::kPlaceMarkerReach_px;
    for (const std::optional<QPointF>& c : {centre_, centre}) {
        if (c)
            update(QRectF(*c - QPointF(reach, reach), *c + QPointF(reach, reach)).toAlignedRect());
    }
    centre_ = centre;
}

void ChartMarker::paintEvent(QPaintEvent*) {
    if (!centre_)
        return;
    QPainter painter(this);
    chart::paintPlaceMarker(painter, *centre_);
}

int chartTextPixelSize() {
    const QFontInfo smallest(QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont));
    return std::max(chart::kChartTextPixelSize, smallest.pixelSize());
}

// ---- LiveChart ----

bool LiveChart::Request::operator==(const Request& other) const {
    return caption == other.caption && epoch == other.epoch && year == other.year && size == other.size &&
           devicePixelRatio == other.devicePixelRatio && view == other.view && dark == other.dark &&
           textPixelSize == other.textPixelSize;
}

LiveChart::LiveChart(QLabel* chartLabel)
    : QObject(chartLabel),
      label_(chartLabel),
      marker_(new ChartMarker(chartLabel)),
      edgeMarker_(new EdgeMarker(chartLabel)) {
    setObjectName(QStringLiteral("LiveChart"));
    label_->installEventFilter(this);
    connect(edgeMarker_, &EdgeMarker::polarViewWanted, this, &LiveChart::polarViewWanted);
}

LiveChart::~LiveChart() {
    // Nothing a drawing touches belongs to the dialog: it has its own copy of the model and
    // draws on an image of its own. Still, none outlives the dialog.
    for (const Drawing& drawing : drawings_)
        *drawing.cancel = true;
    for (const Drawing& drawing : drawings_) {
        drawing.watcher->disconnect(this);
        drawing.watcher->waitForFinished();
    }
}

void LiveChart::draw(float year) {
    model_.reset();
    caption_.clear();
    year_ = year;
    requested_ = true;
    if (label_->isVisible())
        start();
}

void LiveChart::draw(const MagneticModel& model, float year, const QString& caption) {
    model_ = model;
    caption_ = caption;
    year_ = year;
    requested_ = true;
    if (label_->isVisible())
        start();
}

void LiveChart::start() {
    // The unit's state is read here, on the GUI thread; the drawing gets a copy of its own.
    const MagneticModel model = model_ ? *model_ : MagneticModel::loaded();
    if (model.name()[0] == '\0')
        return;
    Request request;
    request.caption = caption_.isEmpty() ? chart::chartCaption(QString::fromLatin1(model.name()), year_) : caption_;
    request.epoch = model.epoch();
    request.year = year_;
    request.size = label_->size();
    request.devicePixelRatio = label_->devicePixelRatioF();
    request.view = view_;
    request.dark = ui::desktopIsDark();
    request.textPixelSize = chartTextPixelSize();
    if (request == wanted_)
        return;
    wanted_ = request;
    const quint64 generation = ++generation_;
    // The charts still being drawn are no longer wanted: they stop at their next look at
    // their flag, and are dropped when they end.
    for (const Drawing& drawing : drawings_)
        *drawing.cancel = true;
    // A view shown before for the same chart comes back at once.
    for (const Drawn& drawn : drawn_) {
        if (drawn.request == request) {
            show(drawn.image, request);
            return;
        }
    }

    auto cancel = std::make_shared<std::atomic_bool>(false);
    auto* watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcherBase::finished, this,
            [this, watcher, generation, request] { finished(watcher, generation, request); });
    const float year = year_;
    watcher->setFuture(QtConcurrent::run([model, year, request, cancel] {
        chart::ChartOptions options;
        options.size = request.size;
        options.cancel = cancel.get();
        options.caption = request.caption;
        options.view = request.view;
        options.dark = request.dark;
        options.textPixelSize = request.textPixelSize;
        return chart::drawChart(model, year, request.devicePixelRatio, options);
    }));
    drawings_.append({watcher, cancel});
}

void LiveChart::finished(QFutureWatcher<QImage>* watcher, quint64 generation, const Request& request) {
    drawings_.removeIf([watcher](const Drawing& drawing) { return drawing.watcher == watcher; });
    // A drawing that threw (out of memory, say) hands its exception over here, on the GUI
    // thread: that chart is given up, the one shown stays, and the dialog goes on.
    QImage chart;
    try {
        chart = watcher->result();
    } catch (...) {
        chart = QImage();
    }
    watcher->deleteLater();
    if (generation != generation_ || chart.isNull())
        return;
    drawn_.removeIf([&request](const Drawn& drawn) { return drawn.request.view == request.view; });
    drawn_.append({request, chart});
    show(chart, request);
}

void LiveChart::show(const QImage& chart, const Request& request) {
    // Exactly the label's size in device pixels: QLabel then paints it as it is, unscaled.
    label_->setPixmap(QPixmap::fromImage(chart));
    const bool otherView = request.view != shown_.view;
    shown_ = request;
    ++chartsShown_;
    // The place is marked on the view the label shows, once it shows it.
    if (otherView)
        remarkPlace();
}

void LiveChart::setView(chart::ChartView view) {
    if (view == view_)
        return;
    view_ = view;
    if (requested_ && label_->isVisible())
        start();
}

std::optional<QPointF> LiveChart::placeAt(QPointF position) const {
    const chart::ChartGeometry chart(label_->size(), shown_.view);
    if (!chart.contains(position))
        return std::nullopt;
    const QPointF place = chart.placeOf(position);
    return QPointF(place.y(), place.x());
}

void LiveChart::remarkPlace() {
    if (place_)
        markPlace(place_->x(), place_->y());
    else
        clearPlace();
}

void LiveChart::markPlace(double latitude_deg, double longitude_deg) {
    if (!(std::abs(latitude_deg) <= Coord::kLatitudeLimit_deg &&
          std::abs(longitude_deg) <= Coord::kLongitudeLimit_deg)) {
        clearPlace();
        return;
    }
    place_ = QPointF(latitude_deg, longitude_deg);
    const chart::ChartGeometry chart(label_->size(), shown_.view);
    if (chart.isPolar()) {
        edgeMarker_->hide();
        const QPointF position = chart.positionOf(longitude_deg, latitude_deg);
        marker_->setPlace(chart.contains(position) ? std::optional<QPointF>(position) : std::nullopt);
        return;
    }
    QPointF position(chart.xOfLongitude(longitude_deg), chart.yOfLatitude(latitude_deg));
    if (position.x() >= chart.width)
        position.rx() -= chart.width;
    marker_->setPlace(chart.contains(position) ? std::optional<QPointF>(position) : std::nullopt);
    // Beyond the top or the bottom edge: the edge marker over the place's longitude.
    if (position.y() < 0 || position.y() >= chart.height)
        edgeMarker_->showFor(latitude_deg, chart::ChartGeometry::paintPoint(position).x());
    else
        edgeMarker_->hide();
}

void LiveChart::clearPlace() {
    place_.reset();
    marker_->setPlace(std::nullopt);
    edgeMarker_->hide();
}

bool LiveChart::eventFilter(QObject* watched, QEvent* event) {
    if (watched == label_ && requested_) {
        if (event->type() == QEvent::Show) {
            start();
        } else if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
            // A light or a dark desktop: the chart drawn again in its colours.
            QMetaObject::invokeMethod(this, &LiveChart::start, Qt::QueuedConnection);
        } else if (event->type() == QEvent::Paint && label_->devicePixelRatioF() != wanted_.devicePixelRatio) {
            // Another screen: drawn again at its pixel ratio, after this paint.
            QMetaObject::invokeMethod(this, &LiveChart::start, Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}
