#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <optional>
#include <string>

#include "cli/exitstatus.h"
#include "cli/messages.h"
#include "cli/commandline.h"
#include "ui/declinaisonform.h"
#include "model/geomag.h"
#include "ui/loadfailure.h"
#include "ui/nodisplay.h"
#include "ui/translations.h"

namespace {

// What opening the models said, on the terminal as the command line says it: the models of a
// library left out, each a warning; and where the working folder's library cannot be read,
// the reason, also in a box, and status 2, as for a coefficient file that cannot be read.
int tellModels(const DeclinaisonForm& form) {
    if (const auto& library = form.modelSource().library()) {
        for (const model::LeftOutModel& left : library->left_out())
            std::fprintf(stderr, "declimap: warning: model %s left out: %s\n", cli::escaped(left.folder).c_str(),
                         cli::escaped(left.reason).c_str());
    }
    if (!form.modelsFailure())
        return cli::kExitOk;
    const std::string reason = form.modelsFailure()->located();
    std::fprintf(stderr, "%s\n", cli::escaped(reason).c_str());
    showLoadFailure(reason.c_str());
    return cli::kExitCoefficientFile;
}

}  // namespace

int main(int argc, char** argv) {
    // With any argument the program is a command-line tool: no window, no display.
    if (argc > 1)
        return run_command_line(argc, argv);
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
    // The window speaks the user's language (LANGUAGE, then LC_ALL, LC_MESSAGES, LANG); the
    // command line above has already returned, and stays English.
    ui::installTranslations(application);
    // Started from a menu, nobody reads the terminal: a coefficient file that cannot be read
    // is also told in a box before the process ends.
    set_load_failure_hook(showLoadFailure);
    // The whole set-up, and the first computation, happen in the constructor; a warning
    // raised there is shown before the window.
    DeclinaisonForm form(nullptr, nullptr, false, Qt::WindowFlags());
    if (const int status = tellModels(form); status != cli::kExitOk)
        return status;
    form.show();
    QObject::connect(&application, &QGuiApplication::lastWindowClosed, &application, &QCoreApplication::quit);
    const int status = application.exec();
    return status;
}
