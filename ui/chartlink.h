// The dialog's live chart tied to the rest of it: the chart of the model for the day the year
// row shows, the marker on the place the fields hold, the view chosen beside the chart, and
// the place a press on a polar view picks. Owns no widget; the dialog does.
#ifndef DECLIMAP_UI_CHARTLINK_H
#define DECLIMAP_UI_CHARTLINK_H

#include <QList>
#include <QMetaObject>
#include <QPointF>

#include <functional>
#include <optional>

#include "chart/charttypes.h"
#include "model/modelsource.h"

class ChartViewSwitch;
class LiveChart;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace ui {

class LargeChart;
class YearRow;

class ChartLink {
public:
    // chart: the live chart on chartLabel; views: the view's list. source and yearRow are the
    // dialog's and outlive this.
    ChartLink(QLabel* chartLabel, LiveChart* chart, ChartViewSwitch* views, const model::ModelSource& source,
              const YearRow& yearRow);
    // Cuts every connection made here: the widgets they tie may outlive this (the dialog's
    // children go after its members), and none may call into a link that is gone.
    ~ChartLink();
    ChartLink(const ChartLink&) = delete;
    ChartLink& operator=(const ChartLink&) = delete;

    // Asks for the chart of the model for the day the year row shows: a library's chart names
    // its model and the day, a coefficient file's its model and year. Nothing for a day in a
    // gap of the library, nor before a file is read.
    void draw() const;
    // Marks the place the fields hold (degrees); a field that is empty, or holds no finished
    // number yet, marks no place.
    void markPlace(const QLineEdit* latitude, const QLineEdit* longitude) const;
    // Switches to the view that shows the latitude the field holds, when the view shown does
    // not reach it (McMurdo picked while the Arctic is shown); nothing while it holds no number.
    void showViewHolding(const QLineEdit* latitude) const;
    // The chart follows the year box (and the date, in a library) and its marker the place as
    // it is typed. Made after the dialog's own connections to these signals, so that the
    // result is computed first.
    void follow(QComboBox* yearBox, QLineEdit* latitude, QLineEdit* longitude);
    void followDate(QDateEdit* date) const;
    // Ties the view's list, the chart and its edge marker together; the edge marker comes
    // after afterPlace in the tab order, the view's list after afterSearch.
    void connectViews(QWidget* afterPlace, QWidget* afterSearch) const;

    // The chart in a window of its own: Ctrl+L in the dialog, and a button beside the view's
    // list, open it (made on first use); it shows the same model, date, view and place, and
    // a click on it hands the place to `pick` (degrees north and east). Returns the button.
    QToolButton* enableLargeChart(std::function<void(double latitude_deg, double longitude_deg)> pick);
    // Opens the large chart, or brings it to the front.
    void openLargeChart();
    // The large chart, once opened (null before).
    LargeChart* largeChart() const { return large_; }

    // True while the label shows a polar view, where a press is picked by placeOnPolarView.
    bool polarViewShown() const;
    // The place (latitude, longitude, degrees) a press at a label position picks on a polar
    // view; none off the view's disc, as off the world chart's rectangle.
    std::optional<QPointF> placeOnPolarView(QPointF position) const;
    // The view wanted (the world at start).
    chart::ChartView view() const;
    ChartViewSwitch* views() const { return views_; }

    // The view's texts, and the chart again: the list may have moved to another year.
    void languageChange() const;

private:
    QLabel* chartLabel_;
    LiveChart* chart_;
    ChartViewSwitch* views_;
    const model::ModelSource& source_;
    const YearRow& yearRow_;
    mutable QList<QMetaObject::Connection> connections_;
    // The large chart's pick, and the window once made (a child of the dialog's window).
    std::function<void(double, double)> pick_;
    LargeChart* large_ = nullptr;
    const QLineEdit* latitude_ = nullptr;
    const QLineEdit* longitude_ = nullptr;
};

}  // namespace ui

#endif
