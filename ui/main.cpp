#include <QApplication>
#include <QIcon>

#include <optional>

#include "cli/commandline.h"
#include "ui/declinaisonform.h"
#include "model/geomag.h"
#include "ui/loadfailure.h"
#include "ui/nodisplay.h"

int main(int argc, char** argv) {
    // With any argument the program is a command-line tool: no window, no display.
    if (argc > 1) return run_command_line(argc, argv);
    // Without a display the toolkit would abort; the guard says so and exits instead.
    std::optional<NoDisplayGuard> noDisplay(std::in_place);
    QApplication application(argc, argv);
    noDisplay.reset();
    // The window's class (WM_CLASS on X11) is the application's name, which a desktop matches
    // against the menu entries' StartupWMClass; set here, it stays so whatever name the
    // program is started under. The desktop file name (the entries' id, without ".desktop")
    // is what Wayland compositors and session managers match instead.
    QCoreApplication::setApplicationName(QStringLiteral("declimap"));
    QGuiApplication::setDesktopFileName(QStringLiteral(DECLIMAP_DESKTOP_FILE_NAME));
    application.setWindowIcon(QIcon(QStringLiteral(":/declimap/declimap.ico")));
    // Started from a menu, nobody reads the terminal: a coefficient file that cannot be read
    // is also told in a box before the process ends.
    set_load_failure_hook(showLoadFailure);
    // The whole set-up, and the first computation, happen in the constructor; a warning
    // raised there is shown before the window.
    DeclinaisonForm form(nullptr, nullptr, false, Qt::WindowFlags());
    form.show();
    QObject::connect(&application, &QGuiApplication::lastWindowClosed, &application, &QCoreApplication::quit);
    const int status = application.exec();
    return status;
}
