// The dialog's side column, right of the designed part: the place search and the date always
// at its top, then the chart's view and the window's sections (map and compass, through time,
// the field), top to bottom in a QVBoxLayout. It takes what the window gains in width and
// height; where the window is shorter than its rows, it scrolls, and a control that takes the
// keyboard (by Tab or its Alt key) is scrolled into view.
#ifndef DECLIMAP_UI_SIDECOLUMN_H
#define DECLIMAP_UI_SIDECOLUMN_H

#include <QScrollArea>

class QVBoxLayout;

namespace ui {

class SideColumn : public QScrollArea {
public:
    // The designed width of the column, logical pixels.
    static constexpr int kDesignedWidth_px = 250;
    // The column is never made shorter than this by a small window, logical pixels: below it,
    // it scrolls.
    static constexpr int kLeastHeight_px = 160;

    // A child of the dialog, named "SideColumn"; its rows live in rows(), named "SideColumnRows".
    explicit SideColumn(QWidget* dialog);

    // Puts a row under the last one; the column takes it over (its parent becomes rows()). A
    // row with a stretch takes the height the column has beyond its rows' needs.
    void addRow(QWidget* row, int stretch = 0);
    QWidget* rows() const { return widget(); }

    // Width: the rows' widest need and room for the scroll bar, which comes only when the window
    // is shorter than the rows. Height: the rows' at that width; at least kLeastHeight_px.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // True when the rows are taller than the column shows.
    bool scrolls() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int rowsWidth() const;
    int rowsHeight() const;
    int scrollBarWidth() const;

    QVBoxLayout* layout_;
};

}  // namespace ui

#endif
