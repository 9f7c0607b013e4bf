/*
 * Builds the text of the box that reports an unreadable coefficient file and shows that box
 * modally. A file-scope flag, set for as long as the box is up, answers loadFailureShowing and
 * turns away a second call. Chart drawings on the global pool are waited for before the box opens.
 */
#include "ui/loadfailure.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QThreadPool>

#include "ui/messagetitle.h"

QString loadFailureText(const QString& reason, const QString& folder) {
    return QApplication::translate("LoadFailure",
                                   "declimap cannot read the World Magnetic Model coefficients and ends.\n\n"
                                   "%1\n\n"
                                   "It looked for WMM.COF in the folder:\n%2\n\n"
                                   "Put a valid WMM.COF there, or start declimap from a folder that holds one.")
        .arg(reason, QDir::toNativeSeparators(folder));
}

namespace {
// Set only inside showLoadFailure, from before the pool is waited for until the box is closed.
bool failureShowing = false;
}  // namespace

bool loadFailureShowing() {
    return failureShowing;
}

void showLoadFailure(const char* reason) {
    // A box is up already: the process ends when it is closed.
    if (failureShowing || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return;
    failureShowing = true;
    // The guard's destructor clears the flag on every way out of the function, once exec has
    // returned.
    struct Closed {
        ~Closed() { failureShowing = false; }
    } closed;
    QThreadPool::globalInstance()->waitForDone();
    QMessageBox box(QMessageBox::Critical, ui::kMessageTitle,
                    loadFailureText(QString::fromLocal8Bit(reason), QDir::currentPath()), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}
