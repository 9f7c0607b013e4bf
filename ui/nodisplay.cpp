#include "ui/nodisplay.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <unistd.h>

#include <cstdlib>

#include "cli/exitstatus.h"

namespace {

QtMessageHandler previousHandler = nullptr;
// What the platform said before it gave up ("could not connect to display :1"): the reason
// the one line gives.
QByteArray platformWarnings;

void writeAll(const QByteArray& text) {
    const char* data = text.constData();
    qsizetype left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(STDERR_FILENO, data, static_cast<size_t>(left));
        if (written <= 0)
            return;
        data += written;
        left -= written;
    }
}

void handleStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        if (context.category != nullptr && qstrncmp(context.category, "qt.qpa", 6) == 0)
            platformWarnings += message.toLocal8Bit().trimmed() + "; ";
        if (previousHandler != nullptr)
            previousHandler(type, context, message);
        return;
    }
    QByteArray line = "declimap: no usable display: the window cannot be shown (";
    line += platformWarnings.isEmpty() ? message.section(QLatin1Char('\n'), 0, 0).toLocal8Bit()
                                       : platformWarnings.chopped(2);
    line +=
        "). Start it on a desktop, or set DISPLAY or WAYLAND_DISPLAY; with arguments declimap "
        "answers on the command line without a display.\n";
    writeAll(line);
    // Not exit(): the toolkit is half set up, and its destructors would run on it.
    std::_Exit(cli::kExitNoDisplay);
}

}  // namespace

NoDisplayGuard::NoDisplayGuard() {
    platformWarnings.clear();
    previousHandler = qInstallMessageHandler(handleStartMessage);
}

NoDisplayGuard::~NoDisplayGuard() {
    qInstallMessageHandler(previousHandler);
}
