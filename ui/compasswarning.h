// Where a compass cannot be trusted (a weak horizontal field, the blackout near the dip
// poles), the dialog says so as a warning, above the details and the model they name: the
// desktop's warning icon, then the words in bold in the warning colour (ui::problemTextColor).
// Hidden while there is nothing to warn of.
#ifndef DECLIMAP_UI_COMPASSWARNING_H
#define DECLIMAP_UI_COMPASSWARNING_H

#include <QWidget>

class QLabel;

class CompassWarning : public QWidget {
    Q_OBJECT

public:
    // width_px: the width the icon and the words share; the words wrap within it.
    CompassWarning(int width_px, QWidget* parent = nullptr);

    // Shows the warning (read out and announced to a screen reader); empty: hides it.
    void showWarning(const QString& text);

    QLabel* icon() const { return icon_; }
    QLabel* words() const { return words_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    // Sizes the icon to a line of the words' font and the words to the width left.
    void fitToFont();

    int width_px_;
    QLabel* icon_;
    QLabel* words_;
};

#endif
