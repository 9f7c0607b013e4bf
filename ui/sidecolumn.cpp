#include "ui/sidecolumn.h"

#include <QApplication>
#include <QEvent>
#include <QScrollBar>
#include <QStyle>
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
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The rows take the keyboard in the dialog's tab order; the column itself never does.
    setFocusPolicy(Qt::NoFocus);

    auto* rows = new QWidget;
    rows->setObjectName(QStringLiteral("SideColumnRows"));
    rows->setAutoFillBackground(false);
    layout_ = new QVBoxLayout(rows);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(kRowSpacing_px);
    setWidget(rows);
    // A row that grows or shrinks changes what the column asks; the scroll area hears nothing
    // of it.
    rows->installEventFilter(this);
    // Tab already scrolls the column to the control it reaches; an Alt key or a click into a
    // row does not, and typing would change a field out of sight.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* /*old*/, QWidget* now) {
        if (now && widget()->isAncestorOf(now))
            ensureWidgetVisible(now);
    });
}

void SideColumn::addRow(QWidget* row, int stretch) {
    layout_->addWidget(row, stretch);
    updateGeometry();
}

bool SideColumn::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

int SideColumn::rowsWidth() const {
    return std::max(kDesignedWidth_px, widget()->minimumSizeHint().width());
}

int SideColumn::rowsHeight() const {
    const QWidget* rows = widget();
    const int width = std::max(rowsWidth(), rows->sizeHint().width());
    const int height = rows->hasHeightForWidth() ? rows->heightForWidth(width) : rows->sizeHint().height();
    return std::max(height, rows->minimumSizeHint().height());
}

int SideColumn::scrollBarWidth() const {
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
}

bool SideColumn::scrolls() const {
    return widget()->height() > viewport()->height();
}

QSize SideColumn::sizeHint() const {
    const int width = std::max(rowsWidth(), widget()->sizeHint().width());
    return QSize(width + scrollBarWidth(), std::max(kLeastHeight_px, rowsHeight()));
}

QSize SideColumn::minimumSizeHint() const {
    // Room for the scroll bar always: the rows keep their width whether it shows or not.
    return QSize(rowsWidth() + scrollBarWidth(), kLeastHeight_px);
}

}  // namespace ui
