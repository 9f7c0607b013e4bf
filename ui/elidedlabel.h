// A label for a text that can be long (a message with file paths, a name pasted into the
// search): it shows the text in at most a given number of lines at its width, the last one
// ending in an ellipsis where the text goes on, and keeps the whole text in its tooltip and
// its accessible description. Its height is those lines whatever it says, and a long text
// never makes it, or the window, wider.
#ifndef DECLIMAP_UI_ELIDEDLABEL_H
#define DECLIMAP_UI_ELIDEDLABEL_H

#include <QLabel>

namespace ui {

class ElidedLabel : public QLabel {
public:
    ElidedLabel(int lines, QWidget* parent = nullptr);

    // The whole text; the label shows as much of it as its lines hold.
    void setFullText(const QString& text);
    const QString& fullText() const { return fullText_; }

    // The lines at the label's font, and a width that asks nothing of the text.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The text as shown in lines of at most width_px in font: whole where it fits them wrapped at
    // spaces; else broken into lines (anywhere in a long word), the last one elided.
    static QString elide(const QString& text, const QFont& font, int width_px, int lines);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showFitted();

    int lines_;
    QString fullText_;
};

}  // namespace ui

#endif
