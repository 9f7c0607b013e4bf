#include "ui/compasswarning.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QStyle>

#include "ui/announce.h"
#include "ui/theme.h"

namespace {

constexpr int kIconGap_px = 6;

}  // namespace

CompassWarning::CompassWarning(int width_px, QWidget* parent)
    : QWidget(parent), width_px_(width_px), icon_(new QLabel(this)), words_(new QLabel(this)) {
    setObjectName(QStringLiteral("CompassWarning"));
    icon_->setObjectName(QStringLiteral("CompassWarningIcon"));
    words_->setObjectName(QStringLiteral("CompassWarningLabel"));
    words_->setTextFormat(Qt::PlainText);
    words_->setWordWrap(true);
    words_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    words_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = words_->font();
    bold.setBold(true);
    words_->setFont(bold);
    QPalette palette = words_->palette();
    palette.setColor(QPalette::WindowText, ui::problemTextColor());
    words_->setPalette(palette);
    // The icon says nothing the words do not; the words are read by their text.
    icon_->setAccessibleName(tr("Warning"));
    words_->setAccessibleDescription(tr("Compass warning"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kIconGap_px);
    row->addWidget(icon_, 0, Qt::AlignTop);
    row->addWidget(words_, 0, Qt::AlignTop);
    row->addStretch(1);
    fitToFont();
    hide();
}

void CompassWarning::showWarning(const QString& text) {
    // Named by its text, which a screen reader announces as the name changes; the same text in
    // its tooltip, where its two lines cut it at a large font.
    words_->setAccessibleName(text);
    words_->setToolTip(text);
    ui::showAndAnnounce(words_, text);
    setVisible(!text.isEmpty());
}

void CompassWarning::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitToFont();
    QWidget::changeEvent(event);
}

void CompassWarning::fitToFont() {
    // The icon as tall as a line of the words, drawn at the screen's own pixels.
    const int side_px = words_->fontMetrics().height();
    icon_->setPixmap(style()
                         ->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this)
                         .pixmap(QSize(side_px, side_px), devicePixelRatioF()));
    icon_->setFixedSize(side_px, side_px);
    // A fixed width: the label's size hint is then the height its wrapped lines take.
    words_->setFixedWidth(width_px_ - side_px - kIconGap_px);
}
