/*
 * Shows a declination chart in its own window and lets the user zoom, pan, pick a place and export
 * what is shown. ChartWindow's static rules turn the current geometry and a wheel notch, drag, key
 * or resize into the next wanted geometry, always passed through keptInReach. LargeChart keeps
 * that wanted geometry, hands it to the canvas and calls redraw(), which starts a background
 * drawing from copies of the model and options. Until the image arrives, the canvas paints the
 * last image moved and scaled onto the wanted geometry. Each redraw raises a generation number and
 * cancels older drawings; finished() shows only an image whose generation is still the latest.
 * Export draws the wanted geometry again on the GUI thread, as SVG or PNG, with the same marker as
 * on screen.
 */
#include "ui/largechart.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSvgGenerator>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>

#include "chart/declinationchart.h"
#include "chart/placemarker.h"
#include "ui/chartviewswitch.h"
#include "ui/declinationtext.h"
#include "ui/livechart.h"
#include "ui/theme.h"

namespace ui {

namespace {

// The Mercator chart true to shape: a degree of longitude as long as a degree of the
// projection's ordinate.
constexpr double kMercatorHeightPerWidth = 200.0 / 360.0;
// A notch of the wheel zooms by this factor.
constexpr double kZoomPerNotch = 1.25;
// angleDelta() is in eighths of a degree, and a usual wheel notch reports 120, which is 15
// degrees.
constexpr double kAngleDeltaPerNotch = 120.0;
// The window's first size, logical pixels: twice the dialog's chart, less on a small screen.
constexpr QSize kFirstSize(1180, 760);
// The first size is bounded by this share of the screen's available size, so on a 1280×800 area it
// becomes at most 1152×720.
constexpr double kFirstSizeOfScreen = 0.9;
// The chart's SVG is drawn as the screen shows it, its ground at this pixel ratio.
constexpr qreal kSvgGroundPixelRatio = 2.0;

// An arrow key moves the chart by this share of the canvas, the way the arrow points.
constexpr double kArrowPanShare = 0.125;

// The step is a drag delta, and panned() subtracts it from the origin. Left gives +x, so the view
// moves toward what lay to the left. An 800-pixel-wide canvas steps by 100 pixels. Any other key
// gives a null point, which keyPressEvent takes as "not an arrow".
QPointF arrowStep(int key, QSize canvas) {
    const double x = canvas.width() * kArrowPanShare;
    const double y = canvas.height() * kArrowPanShare;
    switch (key) {
        case Qt::Key_Left:
            return QPointF(x, 0);
        case Qt::Key_Right:
            return QPointF(-x, 0);
        case Qt::Key_Up:
            return QPointF(0, y);
        case Qt::Key_Down:
            return QPointF(0, -y);
        default:
            return QPointF();
    }
}

// This compares span widths only. Both geometries have the same window size and view, so 4000
// against 1000 means four times the whole view.
double spanZoom(const chart::ChartGeometry& geometry, const chart::ChartGeometry& whole) {
    return geometry.spanWidth / whole.spanWidth;
}

}  // namespace

// ---- ChartWindow ----

chart::ChartGeometry ChartWindow::whole(QSize size, chart::ChartView view) {
    // Mercator uses the window's full width, with the height true to shape: 1180 wide gives about
    // 655.6 high. A polar disc uses a square of the shorter side.
    const QSizeF span = view == chart::ChartView::Mercator
                            ? QSizeF(size.width(), size.width() * kMercatorHeightPerWidth)
                            : QSizeF(std::min(size.width(), size.height()), std::min(size.width(), size.height()));
    // Centred: the equator, or the pole, in the middle of the window.
    const QPointF centred((span.width() - size.width()) / 2, (span.height() - size.height()) / 2);
    // The centred origin is negative on an axis where the span is shorter than the window;
    // keptInReach then centres it on that axis.
    return keptInReach(chart::ChartGeometry(size, view, span, centred));
}

// The result is measured against the whole view of the same size and view, so the whole view is
// zoom 1.
double ChartWindow::zoom(const chart::ChartGeometry& geometry) {
    return spanZoom(geometry, whole(QSize(geometry.width, geometry.height), geometry.view));
}

chart::ChartGeometry ChartWindow::zoomed(const chart::ChartGeometry& geometry, QPointF about, double factor) {
    const double now = zoom(geometry);
    // The zoom stays within 1 and kMaxZoom. At 64 with a factor of 1.25 the wanted zoom is still
    // 64, so the scale is 1 and nothing changes.
    const double wanted = std::clamp(now * factor, 1.0, kMaxZoom);
    const double scale = wanted / now;
    chart::ChartGeometry result = geometry;
    result.spanWidth *= scale;
    result.spanHeight *= scale;
    // The place under `about` stays under it. A polar chart's pole and disc keep a pixel's
    // fraction from its span's middle and edge whatever the span: the place is kept by where
    // it lies on the disc, not by its share of the span.
    if (geometry.isPolar()) {
        // The pointer's offset from the pole, measured in disc radii, is the same on any span.
        const QPointF onDisc = (about - geometry.polePosition()) / geometry.discRadius();
        // With the origin at zero, polePosition() of the result is the pole's place on the scaled
        // span itself. The next line then picks the origin that brings that disc point back under
        // `about`.
        result.origin = QPointF(0, 0);
        result.origin = result.polePosition() + onDisc * result.discRadius() - about;
    } else {
        // The span point under `about` is about + origin; scaled, it lies at (about + origin) ×
        // scale. Example: origin 0, about 100, scale 2 gives origin 100, so span point 200 shows
        // at pixel 100.
        result.origin = (about + geometry.origin) * scale - about;
    }
    return keptInReach(result);
}

chart::ChartGeometry ChartWindow::panned(const chart::ChartGeometry& geometry, QPointF delta) {
    chart::ChartGeometry result = geometry;
    // Subtracting makes the chart follow the pointer: a drag 10 pixels to the right moves the
    // origin 10 to the left.
    result.origin -= delta;
    return keptInReach(result);
}

chart::ChartGeometry ChartWindow::resized(const chart::ChartGeometry& geometry, QSize size) {
    const chart::ChartGeometry fresh = whole(size, geometry.view);
    // The zoom factor is carried over, not the span in pixels, so a larger window at the same zoom
    // gets a larger span.
    const double scale = zoom(geometry);
    // The window's centre, as a fraction of the whole chart, stays in the centre.
    const QPointF centre = geometry.origin + QPointF(geometry.width / 2.0, geometry.height / 2.0);
    // The centre as a share of the span: with a span 2000 wide and the centre at 1000, the share
    // is 0.5.
    const QPointF fraction(centre.x() / geometry.spanWidth, centre.y() / geometry.spanHeight);
    chart::ChartGeometry result = fresh;
    result.spanWidth = fresh.spanWidth * scale;
    result.spanHeight = fresh.spanHeight * scale;
    // That share of the new span is put at the new window's centre. A 3000-wide span in an
    // 800-wide window gives origin 1500 − 400 = 1100.
    result.origin = QPointF(fraction.x() * result.spanWidth, fraction.y() * result.spanHeight) -
                    QPointF(size.width() / 2.0, size.height() / 2.0);
    return keptInReach(result);
}

// Every geometry this struct returns ends here, so no window scrolls past the chart's reach.
chart::ChartGeometry ChartWindow::keptInReach(chart::ChartGeometry geometry) {
    // The stretch of the whole chart a window may show on each axis: all of a polar chart;
    // the Mercator chart's full width and its latitudes up to the limit.
    double top = 0;
    double bottom = geometry.spanHeight;
    if (!geometry.isPolar()) {
        // yOfLatitude is read on an unmoved copy so that top and bottom are positions on the span,
        // not in the window.
        chart::ChartGeometry unmoved = geometry;
        unmoved.origin = QPointF(0, 0);
        // North at +82° gives the smaller y, so top < bottom.
        top = unmoved.yOfLatitude(kPanLatitudeLimit_deg);
        bottom = unmoved.yOfLatitude(-kPanLatitudeLimit_deg);
    }
    // Within [from, to - size] where the stretch is longer than the window; centred on it
    // where it is shorter.
    auto kept = [](double at, double from, double to, double size) {
        const double last = to - size;
        // When the stretch is shorter than the window, the window is centred on it. Example: from
        // 0, to 600, size 760 gives last −160 and origin −80, leaving 80 pixels on each side.
        // Otherwise the origin is clamped to [from, last].
        return last < from ? (from + last) / 2 : std::clamp(at, from, last);
    };
    geometry.origin = QPointF(kept(geometry.origin.x(), 0, geometry.spanWidth, geometry.width),
                              kept(geometry.origin.y(), top, bottom, geometry.height));
    return geometry;
}

// ---- LargeChartCanvas ----

LargeChartCanvas::LargeChartCanvas(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("LargeChartCanvas"));
    // Tracking makes moves without a button emit hovered(), so the status line follows the
    // pointer.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    // With focus, keys the canvas does not handle go on to LargeChart::keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills the whole rectangle itself, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LargeChartCanvas::showChart(const QImage& image, const chart::ChartGeometry& drawnFor) {
    image_ = image;
    // The geometry the image was drawn for is needed to place it under a different wanted
    // geometry.
    drawnFor_ = drawnFor;
    update();
}

void LargeChartCanvas::setWanted(const chart::ChartGeometry& geometry) {
    wanted_ = geometry;
    update();
}

void LargeChartCanvas::setPlace(std::optional<QPointF> place) {
    place_ = place;
    update();
}

std::optional<QPointF> LargeChartCanvas::markerCentre() const {
    if (!place_)
        return std::nullopt;
    // place_ holds latitude then longitude, while positionOf takes longitude first, hence the
    // swap. A place outside the window gives no marker.
    const QPointF position = wanted_.positionOf(place_->y(), place_->x());
    if (!wanted_.contains(position))
        return std::nullopt;
    return chart::ChartGeometry::paintPoint(position);
}

void LargeChartCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    if (!image_.isNull()) {
        // The chart drawn last, put where the wanted one will lie: both are windows on the
        // same whole chart, at scales that differ by the ratio of their spans. Scaled pixels
        // only until the chart of the wanted window arrives.
        painter.save();
        // This maps image pixel p to (p + drawnFor.origin) × scale − wanted.origin. Example: drawn
        // origin 100, span doubled, wanted origin 300: pixel 50 lands at 150 × 2 − 300 = 0.
        const double scale = wanted_.spanWidth / drawnFor_.spanWidth;
        // Smoothing is used only when scaling, so an image drawn for the wanted geometry is
        // painted pixel for pixel.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, scale != 1.0);
        painter.translate(-wanted_.origin);
        painter.scale(scale, scale);
        painter.translate(drawnFor_.origin);
        painter.drawImage(QPointF(0, 0), image_);
        painter.restore();
    }
    if (const std::optional<QPointF> centre = markerCentre())
        chart::paintPlaceMarker(painter, *centre);
}

void LargeChartCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    emit resized();
}

void LargeChartCanvas::mousePressEvent(QMouseEvent* event) {
    pressAt_ = event->position();
    // lastAt_ starts at the press, so the first drag delta also carries the motion made below the
    // threshold and the chart does not jump.
    lastAt_ = event->position();
    moved_ = false;
    emit pressed(event->position());
}

void LargeChartCanvas::mouseMoveEvent(QMouseEvent* event) {
    emit hovered(event->position());
    // Without a press, a move is only a hover.
    if (!pressAt_)
        return;
    // A hand's tremble while clicking is no drag.
    if (!moved_ && (event->position() - *pressAt_).manhattanLength() < QApplication::startDragDistance())
        return;
    moved_ = true;
    emit dragged(event->position() - lastAt_);
    lastAt_ = event->position();
}

void LargeChartCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressAt_)
        return;
    pressAt_.reset();
    // The moved flag tells LargeChart that a drag's release is not a click on a place.
    emit released(event->position(), moved_);
}

void LargeChartCanvas::wheelEvent(QWheelEvent* event) {
    // High-resolution wheels and touchpads give fractional notches: 60 is half a notch, zooming by
    // 1.25^0.5. A purely horizontal wheel gives 0 and emits nothing.
    const double notches = event->angleDelta().y() / kAngleDeltaPerNotch;
    if (notches != 0)
        emit wheeled(event->position(), notches);
    // Accepted either way, so the wheel does not go on to the parent window.
    event->accept();
}

void LargeChartCanvas::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    emit left();
}

// ---- LargeChart ----

LargeChart::LargeChart(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("LargeChart"));
    canvas_ = new LargeChartCanvas(this);
    wholeButton_ = new QPushButton(this);
    wholeButton_->setObjectName(QStringLiteral("LargeChartWholeButton"));
    exportButton_ = new QPushButton(this);
    exportButton_->setObjectName(QStringLiteral("LargeChartExportButton"));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("LargeChartStatus"));
    // The status line's text can be selected and copied.
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(wholeButton_);
    buttons->addWidget(exportButton_);
    buttons->addStretch(1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(buttons);
    column->addWidget(canvas_, 1);
    column->addWidget(status_);
    setTabOrder(canvas_, wholeButton_);
    setTabOrder(wholeButton_, exportButton_);

    QSize size = kFirstSize;
    // The parent's screen is used, or the primary one without a parent. A missing screen leaves
    // kFirstSize unchanged.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() * kFirstSizeOfScreen);
    resize(size);

    connect(wholeButton_, &QPushButton::clicked, this, &LargeChart::showWhole);
    connect(exportButton_, &QPushButton::clicked, this, &LargeChart::exportAsked);
    connect(canvas_, &LargeChartCanvas::resized, this, [this] {
        const QSize size = canvas_->size();
        // In whole mode the window shows the whole view for the new size; otherwise the zoom and
        // the centre are kept.
        wanted_ = wantedWhole_ ? ChartWindow::whole(size, view_) : ChartWindow::resized(wanted_, size);
        canvas_->setWanted(wanted_);
        redraw();
    });
    connect(canvas_, &LargeChartCanvas::wheeled, this,
            [this](QPointF at, double notches) { zoomAt(at, std::pow(kZoomPerNotch, notches)); });
    connect(canvas_, &LargeChartCanvas::dragged, this, &LargeChart::panBy);
    connect(canvas_, &LargeChartCanvas::hovered, this, &LargeChart::showPointer);
    connect(canvas_, &LargeChartCanvas::left, this, [this] {
        pointerText_.clear();
        status_->setText(statusText());
    });
    connect(canvas_, &LargeChartCanvas::released, this, [this](QPointF at, bool moved) {
        // A release after a drag picks nothing; only a click sends a place.
        if (moved)
            return;
        if (const std::optional<QPointF> place = placeAt(at))
            emit placePicked(place->x(), place->y());
    });
    languageChange();
}

LargeChart::~LargeChart() {
    // A drawing has its own copy of the model and draws on an image of its own; still, none
    // outlives the window.
    for (const Drawing& drawing : std::as_const(drawings_))
        *drawing.cancel = true;
    for (const Drawing& drawing : std::as_const(drawings_)) {
        // Disconnected before waiting, so finished() never runs on a window being destroyed.
        drawing.watcher->disconnect(this);
        drawing.watcher->waitForFinished();
    }
}

void LargeChart::languageChange() {
    wholeButton_->setText(tr("&Whole view"));
    wholeButton_->setToolTip(tr("The whole chart again (Home)"));
    exportButton_->setText(tr("&Export…"));
    exportButton_->setToolTip(tr("Save what is shown as a PNG image or an SVG drawing (Ctrl+S)"));
    // The accessible texts depend on view_, which is why setView() calls this method.
    canvas_->setAccessibleName(ChartViewSwitch::chartName(view_));
    canvas_->setAccessibleDescription(ChartViewSwitch::chartDescription(view_) + QLatin1Char(' ') +
                                      tr("The wheel zooms, a drag moves it, Home shows the whole chart."));
    status_->setAccessibleName(tr("Under the pointer"));
    updateTitle();
    status_->setText(statusText());
}

void LargeChart::updateTitle() {
    setWindowTitle(titleSource_.isEmpty() ? tr("Declination chart")
                                          : tr("Declination chart \u2014 %1").arg(titleSource_));
}

void LargeChart::setChart(const MagneticModel& model, float year, const QString& caption, const QString& titleSource) {
    model_ = model;
    year_ = year;
    caption_ = caption;
    titleSource_ = titleSource;
    updateTitle();
    // redraw() does nothing while the window is hidden; showEvent draws it later.
    redraw();
}

void LargeChart::setView(chart::ChartView view) {
    if (view == view_)
        return;
    view_ = view;
    // A new view always starts from its whole view.
    wantedWhole_ = true;
    wanted_ = ChartWindow::whole(canvas_->size(), view_);
    canvas_->setWanted(wanted_);
    // A null image stops the old view's chart from being painted, scaled, onto the new one;
    // paintEvent skips null images.
    canvas_->showChart(QImage(), wanted_);
    languageChange();
    redraw();
}

void LargeChart::markPlace(std::optional<QPointF> latitudeLongitude) {
    canvas_->setPlace(latitudeLongitude);
}

void LargeChart::zoomAt(QPointF position, double factor) {
    wanted_ = ChartWindow::zoomed(wanted_, position, factor);
    // Zooming back to 1 returns to whole mode, so later resizes show the whole view again.
    wantedWhole_ = ChartWindow::zoom(wanted_) <= 1.0;
    canvas_->setWanted(wanted_);
    redraw();
}

void LargeChart::panBy(QPointF delta) {
    wanted_ = ChartWindow::panned(wanted_, delta);
    // Any pan leaves whole mode, even one that keptInReach undoes.
    wantedWhole_ = false;
    canvas_->setWanted(wanted_);
    redraw();
}

void LargeChart::showWhole() {
    wantedWhole_ = true;
    wanted_ = ChartWindow::whole(canvas_->size(), view_);
    canvas_->setWanted(wanted_);
    redraw();
}

std::optional<QPointF> LargeChart::placeAt(QPointF position) const {
    // The pixel whose centre is nearest: a chart position is half a pixel short of its centre.
    const QPointF onChart = position - QPointF(0.5, 0.5);
    if (!wanted_.contains(onChart))
        return std::nullopt;
    const QPointF place = wanted_.placeOf(onChart);
    // placeOf gives longitude in x; the result puts latitude first.
    return QPointF(place.y(), place.x());
}

QString LargeChart::statusText() const {
    if (!pointerText_.isEmpty())
        return pointerText_;
    return tr("Point at the chart to read the declination there; a click takes the place.");
}

void LargeChart::showPointer(QPointF position) {
    // Off the chart, or with no model, the text is cleared, and statusText() falls back to the
    // hint.
    pointerText_.clear();
    if (const std::optional<QPointF> place = placeAt(position); place && model_) {
        const MagneticField field = model_->field(0.0f, float(place->x()), float(place->y()), year_);
        // The place as the fields write a pick: degrees with two decimals, a hyphen-minus.
        pointerText_ = tr("Declination %1 at latitude %2, longitude %3")
                           .arg(DeclinationText::angle(field.declination_deg), QString::number(place->x(), 'f', 2),
                                QString::number(place->y(), 'f', 2));
    }
    status_->setText(statusText());
}

void LargeChart::redraw() {
    // Hidden or modelless windows draw nothing; showEvent and setChart call again later.
    if (!model_ || !isVisible())
        return;
    // Shown before the canvas told of its size: the window for the size it has.
    if (QSize(wanted_.width, wanted_.height) != canvas_->size() || wanted_.view != view_) {
        // After a view change the old geometry means nothing for the new view, so the whole view
        // is used.
        wanted_ = wantedWhole_ || wanted_.view != view_ ? ChartWindow::whole(canvas_->size(), view_)
                                                        : ChartWindow::resized(wanted_, canvas_->size());
        canvas_->setWanted(wanted_);
    }
    // A collapsed canvas gets no drawing.
    if (wanted_.width <= 0 || wanted_.height <= 0)
        return;
    // Only an image carrying this number is shown; a later redraw makes every earlier one stale.
    const quint64 generation = ++generation_;
    // The charts still being drawn are no longer wanted: they stop at their next look at
    // their flag, and are dropped when they end.
    for (const Drawing& drawing : std::as_const(drawings_))
        *drawing.cancel = true;
    // Each drawing has its own flag. The shared pointer keeps the flag alive inside the task even
    // after its entry leaves drawings_.
    auto cancel = std::make_shared<std::atomic_bool>(false);
    chart::ChartOptions options;
    options.size = QSize(wanted_.width, wanted_.height);
    options.view = wanted_.view;
    options.span = QSizeF(wanted_.spanWidth, wanted_.spanHeight);
    options.origin = wanted_.origin;
    options.caption = caption_;
    options.dark = desktopIsDark();
    options.textPixelSize = chartTextPixelSize();
    // The geometry, model, year and ratio are copied, so the task never reads this window's
    // members.
    const chart::ChartGeometry geometry = wanted_;
    const MagneticModel model = *model_;
    const float year = year_;
    const qreal ratio = devicePixelRatioF();
    auto* watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcherBase::finished, this,
            [this, watcher, generation, geometry] { finished(watcher, generation, geometry); });
    // mutable lets the task set options.cancel on its own copy of the options.
    watcher->setFuture(QtConcurrent::run([model, year, ratio, options, cancel]() mutable {
        options.cancel = cancel.get();
        return chart::drawChart(model, year, ratio, options);
    }));
    drawings_.append({watcher, cancel});
}

void LargeChart::finished(QFutureWatcher<QImage>* watcher, quint64 generation, const chart::ChartGeometry& geometry) {
    // The drawing leaves the list first, so drawingsRunning() counts only drawings not yet ended.
    drawings_.removeIf([watcher](const Drawing& drawing) { return drawing.watcher == watcher; });
    QImage image;
    try {
        // result() rethrows an exception raised in the task here, on the GUI thread.
        image = watcher->result();
    } catch (...) {
        image = QImage();  // no memory for it: the chart shown stays
    }
    watcher->deleteLater();
    // Stale and null images are dropped, and the chart already on the canvas stays.
    if (generation != generation_ || image.isNull())
        return;
    canvas_->showChart(image, geometry);
    // chartsShown_ counts only images that reached the canvas.
    ++chartsShown_;
    emit chartShown();
}

bool LargeChart::exportTo(const QString& fileName, QString* reason) const {
    auto fail = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    if (!model_)
        return fail(tr("no chart is shown"));
    chart::ChartOptions options;
    options.size = QSize(wanted_.width, wanted_.height);
    options.view = wanted_.view;
    options.span = QSizeF(wanted_.spanWidth, wanted_.spanHeight);
    options.origin = wanted_.origin;
    options.caption = caption_;
    options.dark = desktopIsDark();
    options.textPixelSize = chartTextPixelSize();
    const std::optional<QPointF> marker = canvas_->markerCentre();
    // The suffix is compared without case, so ".SVG" also writes an SVG; every other name writes a
    // PNG.
    if (QFileInfo(fileName).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0) {
        QSvgGenerator svg;
        svg.setFileName(fileName);
        svg.setSize(options.size);
        // The view box equals the size, so one SVG unit is one logical pixel, matching the
        // marker's coordinates.
        svg.setViewBox(QRect(QPoint(0, 0), options.size));
        svg.setTitle(windowTitle());
        QPainter painter;
        if (!painter.begin(&svg))
            return fail(tr("cannot write %1").arg(fileName));
        const bool drawn = chart::drawChartOn(painter, *model_, year_, kSvgGroundPixelRatio, options);
        if (drawn && marker)
            chart::paintPlaceMarker(painter, *marker);
        painter.end();
        // The result is true when drawn; otherwise fail() sets the reason and returns false.
        return drawn || fail(tr("the chart cannot be drawn"));
    }
    // A PNG is drawn at the screen's pixel ratio, so it has as many pixels as the window shows.
    QImage image = chart::drawChart(*model_, year_, devicePixelRatioF(), options);
    if (image.isNull())
        return fail(tr("the chart cannot be drawn"));
    if (marker) {
        QPainter painter(&image);
        chart::paintPlaceMarker(painter, *marker);
    }
    if (!image.save(fileName, "PNG"))
        return fail(tr("cannot write %1").arg(fileName));
    return true;
}

void LargeChart::exportAsked() {
    const QString fileName =
        QFileDialog::getSaveFileName(this, tr("Export the chart"), QStringLiteral("declination-chart.png"),
                                     tr("PNG image (*.png);;SVG drawing (*.svg)"));
    // An empty name means the dialog was cancelled.
    if (fileName.isEmpty())
        return;
    QString reason;
    if (!exportTo(fileName, &reason))
        QMessageBox::warning(this, windowTitle(), tr("The chart was not exported: %1.").arg(reason));
}

void LargeChart::keyPressEvent(QKeyEvent* event) {
    // Home and Save are tested before the arrows, and everything left over goes to QWidget.
    if (event->key() == Qt::Key_Escape) {
        close();
    } else if (event->key() == Qt::Key_Home) {
        showWhole();
    } else if (event->matches(QKeySequence::Save)) {
        exportAsked();
    } else if (const QPointF step = arrowStep(event->key(), canvas_->size()); !step.isNull()) {
        panBy(step);
    } else if (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Equal) {
        zoomAt(QPointF(canvas_->width() / 2.0, canvas_->height() / 2.0), kZoomPerNotch);
    } else if (event->key() == Qt::Key_Minus) {
        zoomAt(QPointF(canvas_->width() / 2.0, canvas_->height() / 2.0), 1 / kZoomPerNotch);
    } else {
        QWidget::keyPressEvent(event);
    }
}

void LargeChart::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Charts set while the window was hidden are drawn now.
    redraw();
}

void LargeChart::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A palette change can switch between a light and a dark desktop, whose colours the chart is
    // drawn in.
    if (event->type() == QEvent::PaletteChange)
        redraw();
}

}  // namespace ui
