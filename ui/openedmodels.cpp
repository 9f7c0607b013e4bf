#include "ui/openedmodels.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QMessageBox>
#include <QStringList>

#include "model/modellibrary.h"
#include "ui/datepanel.h"
#include "ui/messagetitle.h"
#include "ui/theme.h"

namespace ui {

namespace {

QDate qDate(const model::CivilDate& day) {
    return QDate(day.year, day.month, day.day);
}

}  // namespace

model::Result<model::ModelSource> windowSource(const model::SourceFolders& folders) {
    // The window answers from its working folder only: where that holds neither a WMM.COF nor
    // a library, it takes the coefficient file WMM.COF there, whose load fails with its reason
    // and status 2. The menu entries start it in the installed library (their Path=); the
    // command line alone falls back to the installed library from anywhere.
    if (!model::ModelLibrary::holds_single_model_file(folders.working) &&
        !model::ModelLibrary::is_library(folders.working))
        return model::ModelSource();
    return model::ModelSource::choose(folders);
}

model::SourceFolders processFolders() {
    return model::SourceFolders::ofProcess(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
}

std::shared_ptr<const model::ModelLibrary> throughTimeLibrary(const model::ModelSource& source) {
    return source.library() ? source.library() : model::ModelSource::installedLibrary(processFolders());
}

OpenedModels openModels(QWidget* dialog, QWidget* yearBox, QWidget* yearCaption) {
    OpenedModels opened;
    model::Result<model::ModelSource> chosen = windowSource(processFolders());
    if (!chosen) {
        opened.failure = std::move(chosen).error();
        return opened;
    }
    opened.source = std::move(*chosen);
    const std::optional<model::DaySpan> days = opened.source.days();
    if (!days)
        return opened;
    // The models that answer still do; those left out are named once, before the window.
    if (!opened.source.library()->left_out().empty()) {
        QStringList lines;
        for (const model::LeftOutModel& left : opened.source.library()->left_out())
            lines << QCoreApplication::translate("DeclinaisonForm", "%1 left out: %2")
                         .arg(QString::fromStdString(left.folder), QString::fromStdString(left.reason));
        QMessageBox::information(dialog, kMessageTitle, lines.join(QLatin1Char('\n')));
    }
    opened.datePanel = new DatePanel(dialog, qDate(days->first), qDate(days->last), QDate::currentDate());
    // The year box shows the date's year; the date is picked in the date row. It and its
    // caption are drawn as the desktop draws disabled controls.
    yearBox->setEnabled(false);
    yearCaption->setEnabled(false);
    drawDisabledAsDesktop(yearBox);
    drawDisabledAsDesktop(yearCaption);
    return opened;
}

}  // namespace ui
