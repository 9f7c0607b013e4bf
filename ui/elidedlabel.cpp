#include "ui/elidedlabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QStringList>
#include <QTextLayout>

#include "ui/announce.h"

namespace ui {

namespace {

// The height of lines of text in a font: the last line's ink may reach below its line spacing.
int linesHeight(const QFontMetrics& metrics, int lines) {
    return (lines - 1) * metrics.lineSpacing() + metrics.height() + 1;
}

}  // namespace

ElidedLabel::ElidedLabel(int lines, QWidget* parent) : QLabel(parent), lines_(lines) {
    setTextFormat(Qt::PlainText);
    // The lines are broken here, not by QLabel, whose word wrap lets a long word widen it.
    setWordWrap(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setFixedHeight(linesHeight(fontMetrics(), lines_));
}

void ElidedLabel::setFullText(const QString& text) {
    fullText_ = text;
    setToolTip(text);
    setAccessibleDescription(text);
    showFitted();
}

QSize ElidedLabel::sizeHint() const {
    return QSize(0, linesHeight(fontMetrics(), lines_));
}

QSize ElidedLabel::minimumSizeHint() const {
    return sizeHint();
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    showFitted();
}

void ElidedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        setFixedHeight(linesHeight(fontMetrics(), lines_));
        showFitted();
    }
}

void ElidedLabel::showFitted() {
    const QString shown = elide(fullText_, font(), contentsRect().width(), lines_);
    if (shown != text())
        showAndAnnounce(this, shown);
}

QString ElidedLabel::elide(const QString& text, const QFont& font, int width_px, int lines) {
    if (text.isEmpty() || width_px <= 0 || lines <= 0)
        return QString();
    // One paragraph: the text's own line breaks become spaces, so that the lines kept are used.
    QString flat = text;
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QTextLayout layout(flat, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList shown;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width_px);
        if (shown.size() + 1 == lines) {
            // The last line kept: the rest of the text, elided to the width.
            const QFontMetrics metrics(font);
            shown << metrics.elidedText(flat.mid(line.textStart()).trimmed(), Qt::ElideRight, width_px);
            break;
        }
        shown << flat.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return shown.join(QLatin1Char('\n'));
}

}  // namespace ui
