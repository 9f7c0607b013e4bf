#include "ui/elidedlabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QStringList>
#include <QTextLayout>

#include "ui/announce.h"

namespace ui {

namespace {

// The height of lines of text in a font, as a wrapping label lays them out: a pixel more than
// the font's line spacing each (at a fractional scale too), and one for the last line's ink.
int linesHeight(const QFontMetrics& metrics, int lines) {
    return lines * (metrics.lineSpacing() + 1) + 1;
}

}  // namespace

ElidedLabel::ElidedLabel(int lines, QWidget* parent) : QLabel(parent), lines_(lines) {
    setTextFormat(Qt::PlainText);
    // Wrapped as a label wraps a text that fits; a text that does not is broken into its lines
    // here, where a long word cannot widen the label.
    setWordWrap(true);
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
    // A pixel to spare, so that the label's own wrapping never breaks a line made to fit.
    const QString shown = elide(fullText_, font(), contentsRect().width() - 1, lines_);
    if (shown != text())
        showAndAnnounce(this, shown);
}

namespace {

// The lines a text takes at a width in a font, wrapped in a mode.
QStringList wrapped(const QString& text, const QFont& font, int width_px, QTextOption::WrapMode mode, int lines,
                    bool* overflows) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(mode);
    layout.setTextOption(option);
    QStringList shown;
    *overflows = false;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width_px);
        if (shown.size() == lines) {
            *overflows = true;
            break;
        }
        // A word longer than the line sticks out of it.
        *overflows |= line.naturalTextWidth() > width_px;
        shown << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return shown;
}

}  // namespace

QString ElidedLabel::elide(const QString& text, const QFont& font, int width_px, int lines) {
    if (text.isEmpty() || width_px <= 0 || lines <= 0)
        return QString();
    // One paragraph: the text's own line breaks become spaces, so that the lines kept are used.
    QString flat = text;
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    bool overflows = false;
    // Whole where it fits, wrapped at spaces as the label wraps it.
    wrapped(flat, font, width_px, QTextOption::WordWrap, lines, &overflows);
    if (!overflows)
        return flat;
    // Else broken anywhere in a long word; where that is still more than the lines kept, the
    // last one ends in an ellipsis.
    QStringList shown = wrapped(flat, font, width_px, QTextOption::WrapAtWordBoundaryOrAnywhere, lines, &overflows);
    if (overflows) {
        int start = 0;
        for (int i = 0; i + 1 < lines; ++i)
            start += int(shown[i].size());
        shown = shown.mid(0, lines - 1);
        shown << QFontMetrics(font).elidedText(flat.mid(start).trimmed(), Qt::ElideRight, width_px);
    }
    for (QString& line : shown)
        line = line.trimmed();
    return shown.join(QLatin1Char('\n'));
}

}  // namespace ui
