#include "ui/chartlink.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

#include "ui/chartviewswitch.h"
#include "ui/decimalinput.h"
#include "ui/edgemarker.h"
#include "ui/livechart.h"
#include "ui/yearrow.h"

namespace ui {

ChartLink::ChartLink(QLabel* chartLabel, LiveChart* chart, ChartViewSwitch* views, const model::ModelSource& source,
                     const YearRow& yearRow)
    : chartLabel_(chartLabel), chart_(chart), views_(views), source_(source), yearRow_(yearRow) {}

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
    chart_->draw(*model, year,
                 name.empty() ? QString()
                              : QString::fromStdString(name) + QStringLiteral(" \u00b7 ") +
                                    QDate(day.year, day.month, day.day).toString(Qt::ISODate));
}

void ChartLink::markPlace(const QLineEdit* latitude, const QLineEdit* longitude) const {
    // A field that is empty, or holds no finished number yet, marks no place.
    if (latitude->hasAcceptableInput() && longitude->hasAcceptableInput())
        chart_->markPlace(fieldValue(latitude), fieldValue(longitude));
    else
        chart_->clearPlace();
}

// Lambdas: the dialog's table of slots stays as it always was.
void ChartLink::follow(QComboBox* yearBox, QLineEdit* latitude, QLineEdit* longitude) const {
    QObject::connect(yearBox, &QComboBox::currentIndexChanged, chart_, [this] { draw(); });
    QObject::connect(latitude, &QLineEdit::textChanged, chart_,
                     [this, latitude, longitude] { markPlace(latitude, longitude); });
    QObject::connect(longitude, &QLineEdit::textChanged, chart_,
                     [this, latitude, longitude] { markPlace(latitude, longitude); });
}

void ChartLink::followDate(QDateEdit* date) const {
    QObject::connect(date, &QDateEdit::dateChanged, chart_, [this] { draw(); });
}

void ChartLink::connectViews(QWidget* afterPlace, QWidget* afterSearch) const {
    LiveChart* chart = chart_;
    QLabel* label = chartLabel_;
    QObject::connect(views_, &ChartViewSwitch::viewChanged, chart_, [chart, label](chart::ChartView view) {
        chart->setView(view);
        label->setAccessibleName(ChartViewSwitch::chartName(view));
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
    draw();
}

}  // namespace ui
