// Closes every modal message box that opens while it exists (the life-span warning, the
// refusals) with its OK button, and keeps their texts, so that no test waits on a box.
#ifndef DECLIMAP_TESTS_UI_MESSAGEBOXCLOSER_H
#define DECLIMAP_TESTS_UI_MESSAGEBOXCLOSER_H

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <utility>

class MessageBoxCloser : public QObject {
public:
    MessageBoxCloser() {
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            texts_ << box->text();
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->done(0);
        });
        timer_.start(5);
    }
    // The texts of the boxes closed since the last call, oldest first.
    QStringList take() { return std::exchange(texts_, {}); }

private:
    QTimer timer_;
    QStringList texts_;
};

#endif
