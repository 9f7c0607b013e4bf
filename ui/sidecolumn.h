// The dialog's side column, right of the designed part: the rows added around the designed
// children (the place search, the date row, map and compass, ...), top to bottom in a
// QVBoxLayout. It is as wide as its widest row needs at the user's font (never narrower than
// the designed 250 pixels) and as tall as its rows at that width, so the window follows the
// font. Where that would make the window taller than the screen's work area, the column
// scrolls instead of clipping.
#ifndef DECLIMAP_UI_SIDECOLUMN_H
#define DECLIMAP_UI_SIDECOLUMN_H

#include <QScrollArea>

class QVBoxLayout;

namespace ui {

class SideColumn : public QScrollArea {
public:
    // The designed width of the column, logical pixels.
    static constexpr int kDesignedWidth_px = 250;
    // Room kept for the window's title bar and frame when the column is fitted to the screen's
    // work area, logical pixels.
    static constexpr int kWindowFrame_px = 40;

    // A child of the dialog, named "SideColumn"; its rows live in rows(), named "SideColumnRows".
    explicit SideColumn(QWidget* dialog);

    // Puts a row under the last one; the column takes it over (its parent becomes rows()).
    void addRow(QWidget* row);
    QWidget* rows() const { return widget(); }

    // Width: the rows' widest need, plus the scroll bar when the rows do not fit the screen.
    // Height: the rows' height at that width, at most the screen's work area less the frame
    // (never less than floor_px, which the dialog keeps anyway).
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The height below which the column is never cut down to fit the screen.
    void setFloor(int floor_px) { floor_px_ = floor_px; }

    // True when the rows are taller than the room the screen leaves them.
    bool scrolls() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int rowsWidth() const;
    int rowsHeight() const;
    int heightCap() const;

    QVBoxLayout* layout_;
    int floor_px_ = 0;
};

}  // namespace ui

#endif
