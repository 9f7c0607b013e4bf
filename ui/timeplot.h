// The declination at the place through time: one point a month from the library's first day
// to its last, each from the model that answers that date, the models' spans shaded and named,
// the date shown marked, and the value under the pointer (or the keyboard's cursor) written
// in a corner. Where one model hands over to the next (IGRF-14 to WMM-2025 on 2025-01-01)
// the line is cut and the step between them shown as it is; where the declination wraps
// across 180 degrees (near the poles) it is cut too. The degrees' scale says its side (E/W);
// both scales are thinned to what the font leaves room for. Where the library has a gap, or a
// model cannot answer, the plot says so.
#ifndef DECLIMAP_UI_TIMEPLOT_H
#define DECLIMAP_UI_TIMEPLOT_H

#include <QDate>
#include <QRectF>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

#include "cli/series.h"

namespace model {
class ModelLibrary;
}

class TimePlot : public QWidget {
    Q_OBJECT

public:
    explicit TimePlot(QWidget* parent = nullptr);

    // The library whose models the plot draws; null draws an empty frame.
    void setLibrary(std::shared_ptr<const model::ModelLibrary> library);
    // The place: degrees north and east, metres above the ellipsoid. Recomputes the points at
    // once, on the calling thread (about a millisecond for 1560 months).
    void setPlace(float latitude_deg, float longitude_deg, float altitude_m);
    // The date shown in the window, marked by a vertical line.
    void setMarkedDate(const QDate& date);

    QDate markedDate() const { return marked_; }
    // The points drawn, one a month; empty without a library or a place the model answers.
    const std::vector<cli::SeriesRow>& points() const { return points_; }
    // The text of the point under the pointer or cursor ("1962-05-01: -6.12° (IGRF-14)"),
    // empty when there is none.
    QString pointerText() const;
    // The point under the pointer or cursor, -1 for none.
    int pointerIndex() const { return pointer_; }
    // Why the plot lacks some or all of the library's span ("no model for 2030–2039 in the
    // library"), one line each; empty where it is whole or has no place.
    const QStringList& notices() const { return notices_; }

    // The labels of the scales as drawn at the present size and font, and where (logical
    // pixels of the widget).
    struct Label {
        QString text;
        QRectF box;
    };
    std::vector<Label> yearLabels() const;
    std::vector<Label> degreeLabels() const;
    // A degree of the scale as its label writes it: "20° E", "5° W", "0°".
    static QString degreeLabel(double declination_deg);
    // Whether the curve is drawn from point i-1 to point i (same model, no wrap across 180°).
    bool joined(std::size_t i) const;
    // Where the curve is drawn inside the widget, room left for the scales' texts.
    QRectF plotArea() const;
    // Where the value under the pointer is written: the strip above the frame, clear of both
    // scales.
    QRectF readoutArea() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // Left and Right move the cursor a month, Page Up and Page Down a year, Home and End to
    // the ends.
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The scales' steps and the margins, from the font and the size.
    void fitScales();
    QFont smallFont() const;
    double xOfYear(double year) const;
    double yOfDeclination(double declination_deg) const;
    void setPointer(int index);
    void describe();

    std::shared_ptr<const model::ModelLibrary> library_;
    std::vector<cli::SeriesRow> points_;
    QStringList notices_;
    QDate marked_;
    int pointer_ = -1;
    // The scales: years across, degrees up, with round limits.
    double firstYear_ = 1900, endYear_ = 2030;
    double lowest_deg_ = -1, highest_deg_ = 1, step_deg_ = 1;
    double low_deg_ = -1, high_deg_ = 1;  // the points' extremes
    int yearStep_ = 20;
    double leftMargin_px_ = 34, topMargin_px_ = 18, bottomMargin_px_ = 16;
};

#endif
