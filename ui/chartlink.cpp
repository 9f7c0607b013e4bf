#include "ui/chartlink.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QToolButton>

#include <memory>

#include "ui/chartviewswitch.h"
#include "chart/declinationchart.h"
#include "ui/decimalinput.h"
#include "ui/declinationtext.h"
#include "ui/largechart.h"
#include "ui/edgemarker.h"
#include "ui/livechart.h"
#include "ui/yearrow.h"

namespace ui {

ChartLink::ChartLink(QLabel* chartLabel, LiveChart* chart, ChartViewSwitch* views, const model::ModelSource& source,
                     const YearRow& yearRow)
    : chartLabel_(chartLabel), chart_(chart), views_(views), source_(source), yearRow_(yearRow) {}

ChartLink::~ChartLink() {
    for (const QMetaObject::Connection& connection : std::as_const(connections_))
        QObject::disconnect(connection);
}

void ChartLink::draw() const {
    const model::CivilDate day = yearRow_.shownDay();
    float year = 0.0f;
    const std::optional<MagneticModel> model = source_.modelOn(day, &year);
    // No chart for a day in a gap of the library (the date field says so), nor before a file
    // is read.
    if (!model)
        return;
    // A library's chart names its model and the day; a coefficient file's its model and year.
    const std::string name = source_.libraryModelName(day);
    const QString isoDay = QDate(day.year, day.month, day.day).toString(Qt::ISODate);
    const QString caption =
        name.empty() ? QString() : QString::fromStdString(name) + QStringLiteral(" \u00b7 ") + isoDay;
    chart_->draw(*model, year, caption);
    if (large_) {
        const QString modelName = QString::fromLatin1(model->name());
        large_->setChart(*model, year, caption.isEmpty() ? chart::chartCaption(modelName, year) : caption,
                         name.empty() ? DeclinationText::source(modelName, double(year))
                                      : DeclinationText::source(QString::fromStdString(name), isoDay));
    }
}

QToolButton* ChartLink::enableLargeChart(std::function<void(double latitude_deg, double longitude_deg)> pick) {
    pick_ = std::move(pick);
    QWidget* dialog = chartLabel_->window();
    auto* button = new QToolButton(dialog);
    button->setObjectName(QStringLiteral("LargeChartButton"));
    button->setText(QCoreApplication::translate("ChartLink", "Large chart"));
    button->setToolTip(
        QCoreApplication::translate("ChartLink", "The chart in a window of its own, to zoom and export (Ctrl+L)"));
    button->setAccessibleName(QCoreApplication::translate("ChartLink", "Large chart"));
    button->setAccessibleDescription(
        QCoreApplication::translate("ChartLink", "opens the chart in a window of its own (Ctrl+L)"));
    // Reached from the keyboard with Ctrl+L: the button stays out of the dialog's Tab cycle,
    // whose order the dialog's layout decides.
    button->setFocusPolicy(Qt::NoFocus);
    views_->addBeside(button);
    connections_ << QObject::connect(button, &QToolButton::clicked, chart_, [this] { openLargeChart(); });
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), dialog);
    shortcut->setObjectName(QStringLiteral("LargeChartShortcut"));
    connections_ << QObject::connect(shortcut, &QShortcut::activated, chart_, [this] { openLargeChart(); });
    return button;
}

void ChartLink::openLargeChart() {
    if (!large_) {
        large_ = new LargeChart(chartLabel_->window());
        connections_ << QObject::connect(large_, &LargeChart::placePicked, chart_,
                                         [this](double latitude_deg, double longitude_deg) {
                                             if (pick_)
                                                 pick_(latitude_deg, longitude_deg);
                                         });
        large_->setView(view());
        draw();
        if (latitude_ && longitude_)
            markPlace(latitude_, longitude_);
    }
    large_->show();
    large_->raise();
    large_->activateWindow();
}

void ChartLink::showViewHolding(const QLineEdit* latitude) const {
    if (!latitude->hasAcceptableInput())
        return;
    const chart::ChartView shown = views_->view();
    const chart::ChartView wanted = ChartViewSwitch::viewShowing(shown, fieldValue(latitude));
    if (wanted != shown)
        views_->setView(wanted);
}

void ChartLink::markPlace(const QLineEdit* latitude, const QLineEdit* longitude) const {
    // A field that is empty, or holds no finished number yet, marks no place.
    const bool marked = latitude->hasAcceptableInput() && longitude->hasAcceptableInput();
    if (marked)
        chart_->markPlace(fieldValue(latitude), fieldValue(longitude));
    else
        chart_->clearPlace();
    if (large_)
        large_->markPlace(marked ? std::optional<QPointF>(QPointF(fieldValue(latitude), fieldValue(longitude)))
                                 : std::nullopt);
}

// Lambdas: the dialog's table of slots stays as it always was.
void ChartLink::follow(QComboBox* yearBox, QLineEdit* latitude, QLineEdit* longitude) {
    latitude_ = latitude;
    longitude_ = longitude;
    connections_ << QObject::connect(yearBox, &QComboBox::currentIndexChanged, chart_, [this] { draw(); });
    connections_ << QObject::connect(latitude, &QLineEdit::textChanged, chart_,
                                     [this, latitude, longitude] { markPlace(latitude, longitude); });
    connections_ << QObject::connect(longitude, &QLineEdit::textChanged, chart_,
                                     [this, latitude, longitude] { markPlace(latitude, longitude); });
    // A place picked (searched, picked on the large chart, given by a program) beyond the view
    // shown brings the view that shows it; a place typed, once it is typed: the first digits
    // of "80" are no place to leave the Arctic for.
    connections_ << QObject::connect(latitude, &QLineEdit::textChanged, chart_, [this, latitude] {
        if (!latitude->hasFocus())
            showViewHolding(latitude);
    });
    // Only a latitude the user typed: leaving the field as it was moves nothing.
    auto typed = std::make_shared<bool>(false);
    connections_ << QObject::connect(latitude, &QLineEdit::textEdited, chart_, [typed] { *typed = true; });
    connections_ << QObject::connect(latitude, &QLineEdit::editingFinished, chart_, [this, latitude, typed] {
        if (*typed)
            showViewHolding(latitude);
        *typed = false;
    });
}

void ChartLink::followDate(QDateEdit* date) const {
    connections_ << QObject::connect(date, &QDateEdit::dateChanged, chart_, [this] { draw(); });
}

void ChartLink::connectViews(QWidget* afterPlace, QWidget* afterSearch) const {
    LiveChart* chart = chart_;
    QLabel* label = chartLabel_;
    connections_ << QObject::connect(views_, &ChartViewSwitch::viewChanged, chart_,
                                     [this, chart, label](chart::ChartView view) {
                                         chart->setView(view);
                                         label->setAccessibleName(ChartViewSwitch::chartName(view));
                                         label->setAccessibleDescription(ChartViewSwitch::chartDescription(view));
                                         if (large_)
                                             large_->setView(view);
                                     });
    QObject::connect(chart_, &LiveChart::polarViewWanted, views_, &ChartViewSwitch::setView);
    // The edge marker, while it shows, comes right after the place's fields; the view's list
    // after the search, at the end of the cycle (Alt+V reaches it directly).
    QWidget::setTabOrder(afterPlace, chart_->edgeMarker());
    QWidget::setTabOrder(afterSearch, views_->list());
}

bool ChartLink::polarViewShown() const {
    return chart_->shownView() != chart::ChartView::Mercator;
}

std::optional<QPointF> ChartLink::placeOnPolarView(QPointF position) const {
    return chart_->placeAt(position);
}

chart::ChartView ChartLink::view() const {
    return chart_->view();
}

void ChartLink::languageChange() const {
    views_->languageChange();
    chartLabel_->setAccessibleDescription(ChartViewSwitch::chartDescription(view()));
    if (large_)
        large_->languageChange();
    draw();
}

}  // namespace ui
