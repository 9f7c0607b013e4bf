// A window drawn under a dark desktop palette, measured on the pixels of a grab at whatever
// device pixel ratio it has: every background dark, every text lighter than its background and
// at least 4.5:1 from it (WCAG 2's least contrast for body text).
#ifndef DECLIMAP_TESTS_UI_DARKWINDOW_H
#define DECLIMAP_TESTS_UI_DARKWINDOW_H

#include <QColor>
#include <QImage>
#include <QList>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace darkwindow {

// WCAG 2 relative luminance (0 to 1) and contrast ratio (1 to 21).
inline double luminance(const QColor& color) {
    auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}
inline double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
inline constexpr double kLeastTextContrast = 4.5;

// A background counts as dark below the luminance of mid-grey.
inline bool isDark(const QColor& background) {
    return luminance(background) < luminance(QColor(0x80, 0x80, 0x80));
}

// A dark desktop palette: light text on near-black, as dark desktop themes set it.
inline QPalette darkPalette() {
    QPalette p;
    const QColor window(0x2b, 0x2b, 0x2b), base(0x1e, 0x1e, 0x1e), text(0xe0, 0xe0, 0xe0);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::PlaceholderText, QColor(0x90, 0x90, 0x90));
    return p;
}

// A rectangle of a grab (logical pixels; the grab's device pixel ratio scales it): its
// background is the median of its pixels by luminance (a style may fill with a gradient or
// draw a frame), its text the pixel that stands out most from that.
struct Measured {
    QColor background;
    QColor text;
    double contrast = 1.0;
};
inline Measured measure(const QImage& shot, const QRect& logical) {
    const qreal ratio = shot.devicePixelRatio();
    const QRect area(QPoint(qRound(logical.left() * ratio), qRound(logical.top() * ratio)),
                     QSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio)));
    QList<QColor> pixels;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            pixels << QColor(shot.pixel(x, y));
    std::sort(pixels.begin(), pixels.end(),
              [](const QColor& a, const QColor& b) { return luminance(a) < luminance(b); });
    Measured m;
    m.background = m.text = pixels[pixels.size() / 2];
    for (const QColor& pixel : pixels) {
        if (contrast(pixel, m.background) > m.contrast) {
            m.text = pixel;
            m.contrast = contrast(pixel, m.background);
        }
    }
    return m;
}

// The window's grab, in RGB with its device pixel ratio.
inline QImage grab(QWidget* window) {
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Everything wrong with a window under a dark palette, one fault a line (empty: none): each of
// the areas given (the window's own background, logical pixels) must be dark, and each widget
// that shows a text must show it light on dark, at least 4.5:1 apart.
inline QStringList faults(const QImage& shot, const QWidget* window, const QList<QRect>& windowAreas,
                          const QList<const QWidget*>& texts) {
    QStringList found;
    for (const QRect& area : windowAreas) {
        const Measured m = measure(shot, area);
        if (!isDark(m.background))
            found << QStringLiteral("the window at %1,%2 %3x%4: background %5")
                         .arg(area.x())
                         .arg(area.y())
                         .arg(area.width())
                         .arg(area.height())
                         .arg(m.background.name());
    }
    for (const QWidget* widget : texts) {
        const Measured m = measure(shot, QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()));
        const QString name = widget->objectName();
        if (!isDark(m.background))
            found << name + QStringLiteral(": background ") + m.background.name();
        if (luminance(m.text) <= luminance(m.background))
            found << name + QStringLiteral(": text ") + m.text.name() + QStringLiteral(" not lighter than ") +
                         m.background.name();
        if (m.contrast < kLeastTextContrast)
            found << name + QStringLiteral(": text ") + m.text.name() + QStringLiteral(" on ") + m.background.name() +
                         QStringLiteral(", ") + QString::number(m.contrast, 'f', 2) + QStringLiteral(":1");
    }
    return found;
}

}  // namespace darkwindow

#endif
