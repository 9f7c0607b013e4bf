// A label that shows a result is read by its text, its accessible name (Qt's default for a
// label without a name of its own). Qt 6.4 tells assistive technologies nothing when a label's
// text changes; this says the name changed, which screen readers announce.
#ifndef DECLIMAP_UI_ANNOUNCE_H
#define DECLIMAP_UI_ANNOUNCE_H

#include <QAccessible>
#include <QLabel>

namespace ui {

// Sets the label's text and announces it as the label's new name.
inline void showAndAnnounce(QLabel* label, const QString& text) {
    label->setText(text);
    QAccessibleEvent changed(label, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

}  // namespace ui

#endif
