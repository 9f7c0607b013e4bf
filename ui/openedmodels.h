// The models the dialog starts with: where they come from (model/modelsource.h), why they
// could not be opened, and in a library the date row that picks their day.
#ifndef DECLIMAP_UI_OPENEDMODELS_H
#define DECLIMAP_UI_OPENEDMODELS_H

#include <memory>
#include <optional>

#include "model/modelsource.h"

class QWidget;

namespace ui {

class DatePanel;

struct OpenedModels {
    // Where the models come from; none where they could not be opened.
    model::ModelSource source;
    // Why the working folder's models could not be opened; none when they could.
    std::optional<model::Error> failure;
    // In a library, the date row (a child of the dialog, not yet laid out); null otherwise.
    DatePanel* datePanel = nullptr;
};

// The folders this process takes its models from, the program's own folder telling where the
// installed library is.
model::SourceFolders processFolders();

// Where the window's models come from (model::ModelSource::choose), from its working folder
// alone: a folder with neither a WMM.COF nor a model library gives the coefficient file there,
// whose load then fails as designed, never the installed library.
model::Result<model::ModelSource> windowSource(const model::SourceFolders& folders);

// The library the strip through time reads: the one that answers, or beside a coefficient file
// the installed one (none where there is none: the result does not depend on it).
std::shared_ptr<const model::ModelLibrary> throughTimeLibrary(const model::ModelSource& source);

// Chooses the models of processFolders(). In a library, names the models left out in one box
// over dialog, before the window shows, makes the date row, and draws the year box and its
// caption as the desktop draws disabled controls: the date is picked in the date row.
OpenedModels openModels(QWidget* dialog, QWidget* yearBox, QWidget* yearCaption);

}  // namespace ui

#endif
