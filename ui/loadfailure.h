// Tells the desktop user why declimap ends when the coefficient file cannot be read.
#ifndef DECLIMAP_UI_LOADFAILURE_H
#define DECLIMAP_UI_LOADFAILURE_H

#include <QString>

// The text of the box: the reason the model printed and the folder it looked in.
//   reason  as the model printed it ("WMM.COF: No such file or directory")
//   folder  the working directory, where "WMM.COF" is looked for
QString loadFailureText(const QString& reason, const QString& folder);

// The model's load-failure hook for the dialog (see set_load_failure_hook): shows the reason
// and the working directory in a modal box, and returns when the user has closed it; the model
// then ends the process with status 2. Without a QApplication (no display) it does nothing.
// Waits first for background work of Qt's global thread pool (chart drawing), so that the
// process does not end under it.
void showLoadFailure(const char* reason);

// True while showLoadFailure's box is up. The process ends once it is closed, so nothing may
// start another computation meanwhile: one would fail again, print its message a second time
// and end the process under the box before the user has read it.
bool loadFailureShowing();

#endif
