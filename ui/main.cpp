#include <QApplication>

#include "declinaisonform.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The whole set-up, and the first computation, happen in the constructor; a warning
    // raised there is shown before the window.
    DeclinaisonForm form(nullptr, nullptr, false, Qt::WindowFlags());
    form.show();
    QObject::connect(&application, &QGuiApplication::lastWindowClosed, &application, &QCoreApplication::quit);
    const int status = application.exec();
    return status;
}
