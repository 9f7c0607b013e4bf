#include "ui/sidecolumn.h"

#include <QEvent>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

namespace {

// Between two rows, logical pixels: the designed gap between the search and the date row.
constexpr int kRowSpacing_px = 5;

}  // namespace

SideColumn::SideColumn(QWidget* dialog) : QScrollArea(dialog) {
    setObjectName(QStringLiteral("SideColumn"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);
    // The rows stand on the dialog's own face, as they did before they scrolled.
    viewport()->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // The rows take the keyboard in the dialog's tab order; the column itself never does (it
    // still scrolls to the row that has the keyboard).
    setFocusPolicy(Qt::NoFocus);

    auto* rows = new QWidget;
    rows->setObjectName(QStringLiteral("SideColumnRows"));
    rows->setAutoFillBackground(false);
    layout_ = new QVBoxLayout(rows);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(kRowSpacing_px);
    // Rows keep to the top when the window is taller than they are (a long details text).
    layout_->addStretch(1);
    setWidget(rows);
    // A row that grows or shrinks (a status line, another line of grid words) changes what the
    // column asks of the dialog; the scroll area itself hears nothing of it.
    rows->installEventFilter(this);
}

void SideColumn::addRow(QWidget* row) {
    layout_->insertWidget(layout_->count() - 1, row);
    updateGeometry();
}

bool SideColumn::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget() && event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        // A scroll bar shown for a moment, while the rows grew before the column did, takes
        // its width from the rows; narrower, they wrap into more lines and keep it there. It
        // only belongs where the rows cannot fit the screen.
        setVerticalScrollBarPolicy(scrolls() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        // Where the column scrolls its own size stays, and the scroll area would leave the rows
        // at their old height; setting the property again has it fit them to their new one.
        setWidgetResizable(true);
    }
    return QScrollArea::eventFilter(watched, event);
}

int SideColumn::rowsWidth() const {
    return std::max(kDesignedWidth_px, widget()->minimumSizeHint().width());
}

int SideColumn::rowsHeight() const {
    const QWidget* rows = widget();
    const int width = rowsWidth();
    const int height = rows->hasHeightForWidth() ? rows->heightForWidth(width) : rows->sizeHint().height();
    return std::max(height, rows->minimumSizeHint().height());
}

int SideColumn::heightCap() const {
    const QScreen* shown = screen();
    if (!shown)
        return QWIDGETSIZE_MAX;
    return std::max(floor_px_, shown->availableGeometry().height() - kWindowFrame_px);
}

bool SideColumn::scrolls() const {
    return rowsHeight() > heightCap();
}

QSize SideColumn::sizeHint() const {
    const int height = rowsHeight();
    const int cap = heightCap();
    if (height <= cap)
        return QSize(rowsWidth(), height);
    // The rows keep their width beside the scroll bar.
    return QSize(rowsWidth() + verticalScrollBar()->sizeHint().width(), cap);
}

QSize SideColumn::minimumSizeHint() const {
    return sizeHint();
}

}  // namespace ui
