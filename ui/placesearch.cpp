#include "ui/placesearch.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QPointF>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <vector>

#include "grid/gridpoint.h"
#include "places/findplace.h"
#include "ui/announce.h"
#include "ui/decimalinput.h"
#include "ui/theme.h"

namespace {

// The panel top to bottom: caption, field, status; logical pixels between them.
constexpr int kPartSpacing_px = 2;
constexpr int kStatusLines = 2;

// The item data roles that hold a completion's place index, how its name matched (a
// places::MatchKind) and the alternate name that did.
constexpr int kPlaceIndexRole = Qt::UserRole + 1;
constexpr int kMatchKindRole = Qt::UserRole + 2;
constexpr int kAlternateRole = Qt::UserRole + 3;
// The role that holds a grid square's centre (QPointF: latitude, longitude in degrees), on the
// completion of a text that is both a name and an MGRS square.
constexpr int kGridSquareRole = Qt::UserRole + 4;

QColor problemOrPlainColor(bool isProblem) {
    if (isProblem)
        return ui::problemTextColor();
    return ui::desktopIsDark() ? QApplication::palette().color(QPalette::WindowText) : QColor(Qt::black);
}

QString& gazetteerFileOverride() {
    static QString path;
    return path;
}

// The gazetteer: the tests' table, or the index (or table) beside the program. A notice (the
// index could not be used, the table answers) goes to standard error; the search works.
places::OpenedGazetteer openGazetteer(const QString& overridePath, const QString& programDir) {
    if (!overridePath.isEmpty()) {
        places::OpenedGazetteer opened;
        const std::string path = QFile::encodeName(overridePath).toStdString();
        opened.gazetteer = overridePath.endsWith(QLatin1String(".index")) ? places::Gazetteer::openIndex(path)
                                                                          : places::Gazetteer::load(path);
        return opened;
    }
    places::OpenedGazetteer opened =
        places::openGazetteer(places::gazetteerFolder(QFile::encodeName(programDir).toStdString()));
    if (!opened.notice.empty())
        qWarning("declimap: gazetteer: %s", opened.notice.c_str());
    return opened;
}

QString fromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

void PlaceSearch::useGazetteerFile(const QString& path) {
    gazetteerFileOverride() = path;
}

PlaceSearch::PlaceSearch(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PlaceSearch"));

    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("PlaceSearchCaption"));

    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("PlaceSearchLineEdit"));
    // No clear button: its icon alone costs the window's start a millisecond; Escape empties
    // the field.
    caption_->setBuddy(field_);

    // Two lines kept, so the column does not jump as the status comes and goes; a longer one
    // (a reason with file paths, a long name pasted) is cut there, whole in its tooltip.
    status_ = new ui::ElidedLabel(kStatusLines, this);
    status_->setObjectName(QStringLiteral("PlaceSearchStatusLabel"));

    // Under a light desktop palette the panel has the form's light face, black on light grey
    // and white; under a dark one the desktop's own colours (ui/theme.h), not the dialog's red
    // that its texts would inherit. The completions' list is a window of its own and follows
    // the desktop's palette either way.
    for (QWidget* part :
         {static_cast<QWidget*>(caption_), static_cast<QWidget*>(field_), static_cast<QWidget*>(status_)}) {
        QPalette palette = part->palette();
        if (ui::desktopIsDark()) {
            const QPalette desktop = QApplication::palette(part);
            for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::PlaceholderText})
                palette.setColor(role, desktop.color(role));
        } else {
            palette.setColor(QPalette::Window, QColor(0xef, 0xef, 0xef));
            palette.setColor(QPalette::Base, Qt::white);
            palette.setColor(QPalette::WindowText, Qt::black);
            palette.setColor(QPalette::Text, Qt::black);
            palette.setColor(QPalette::PlaceholderText, QColor(0x60, 0x60, 0x60));
        }
        part->setPalette(palette);
    }

    auto* parts = new QVBoxLayout(this);
    parts->setContentsMargins(0, 0, 0, 0);
    parts->setSpacing(kPartSpacing_px);
    parts->addWidget(caption_);
    parts->addWidget(field_);
    parts->addWidget(status_);

    connect(field_, &QLineEdit::textEdited, this, &PlaceSearch::textEdited);
    connect(field_, &QLineEdit::returnPressed, this, &PlaceSearch::returnPressed);
    field_->installEventFilter(this);

    languageChange();

    QTimer::singleShot(kLoadDelay_ms, this, &PlaceSearch::startLoading);
}

void PlaceSearch::startLoading() {
    if (loadStarted_)
        return;
    loadStarted_ = true;
    const QString overridePath = gazetteerFileOverride();
    const QString programDir = QCoreApplication::applicationDirPath();
    auto* watcher = new QFutureWatcher<Loaded>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] { loaded(watcher); });
    watcher->setFuture(QtConcurrent::run([overridePath, programDir]() -> Loaded {
        places::OpenedGazetteer opened = openGazetteer(overridePath, programDir);
        if (!opened.gazetteer)
            return {nullptr, QString::fromStdString(opened.gazetteer.error().message())};
        return {std::make_shared<const places::Gazetteer>(std::move(*opened.gazetteer)), QString()};
    }));
}

// A load still running is waited for: its watcher is a child, and the thread pool finishes it.
PlaceSearch::~PlaceSearch() {
    for (auto* watcher : findChildren<QFutureWatcher<Loaded>*>())
        watcher->waitForFinished();
}

QCompleter* PlaceSearch::completer() {
    // Made at the first completion, not with the window: it costs the window's start.
    if (!completer_) {
        // The completions come from the gazetteer's own search (accents ignored, ranked), so
        // the completer shows its model as it is, unfiltered.
        completions_ = new QStandardItemModel(this);
        completer_ = new QCompleter(completions_, this);
        completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
        completer_->setMaxVisibleItems(kMaxCompletions);
        completer_->setWidget(field_);
        connect(completer_, qOverload<const QModelIndex&>(&QCompleter::activated), this,
                &PlaceSearch::completionActivated);
    }
    return completer_;
}

void PlaceSearch::hideCompletions() {
    if (list_)
        list_->hide();
}

bool PlaceSearch::completionsShown() const {
    return list_ && list_->isVisible();
}

void PlaceSearch::languageChange() {
    caption_->setText(tr("&Find a place"));
    field_->setPlaceholderText(tr("Name or coordinates"));
    field_->setAccessibleName(tr("Find a place"));
    field_->setAccessibleDescription(
        tr("a place name, or latitude and longitude in decimals or in degrees, minutes and seconds"));
    // Read by its text, the accessible name of a label that has no other; a change of it is
    // announced. Its whole text is its description (ui::ElidedLabel).
    if (list_)
        list_->setAccessibleName(tr("Places found"));
}

void PlaceSearch::loaded(QFutureWatcher<Loaded>* watcher) {
    const Loaded result = watcher->result();
    gazetteer_ = result.gazetteer;
    loadError_ = result.error;
    watcher->deleteLater();
    loadDone_ = true;
    if (!gazetteer_)
        showStatus(unavailable(), true);
    // What was typed while loading gets its completions now.
    else if (!field_->text().isEmpty() && field_->hasFocus())
        textEdited(field_->text());
    emit ready();
}

QString PlaceSearch::title(const places::Place& place, const std::string& alternate) const {
    return fromUtf8(places::placeTitle(place, alternate));
}

QString PlaceSearch::unavailable() const {
    return tr("place names unavailable: %1").arg(loadError_);
}

QString PlaceSearch::nearPlace(double latitude_deg, double longitude_deg) const {
    if (!gazetteer_)
        return QString();
    return fromUtf8(places::nearPlaceTitle(*gazetteer_, {latitude_deg, longitude_deg}));
}

void PlaceSearch::showStatus(const QString& text, bool isProblem) {
    QPalette palette = status_->palette();
    palette.setColor(QPalette::WindowText, problemOrPlainColor(isProblem));
    status_->setPalette(palette);
    status_->setFullText(text);
}

QString PlaceSearch::reason(places::CoordinateError error) const {
    using places::CoordinateError;
    switch (error) {
        case CoordinateError::None:
            break;
        case CoordinateError::NotANumber:
            return tr("Not a latitude and a longitude.");
        case CoordinateError::OneCoordinate:
            return tr("One coordinate only: give a latitude and a longitude.");
        case CoordinateError::TooManyCoordinates:
            return tr("More than two coordinates.");
        case CoordinateError::AmbiguousComma:
            return tr("Ambiguous commas: separate latitude and longitude with \";\".");
        case CoordinateError::MixedSignAndLetter:
            return tr("A sign and N, S, E or W together: use one or the other.");
        case CoordinateError::LetterOnOneOnly:
            return tr("N, S, E or W on one coordinate only.");
        case CoordinateError::TwoLatitudes:
            return tr("Two latitudes (N or S on both).");
        case CoordinateError::TwoLongitudes:
            return tr("Two longitudes (E or W on both).");
        case CoordinateError::MarksOutOfOrder:
            return tr("Degrees, minutes and seconds out of order.");
        case CoordinateError::FractionBeforeLast:
            return tr("Decimals only on the last of degrees, minutes, seconds.");
        case CoordinateError::MinutesOutOfRange:
            return tr("Minutes must be below 60.");
        case CoordinateError::SecondsOutOfRange:
            return tr("Seconds must be below 60.");
        case CoordinateError::LatitudeOutOfRange:
            return tr("Latitude beyond 90°.");
        case CoordinateError::LongitudeOutOfRange:
            return tr("Longitude beyond 180°.");
    }
    return QString();
}

void PlaceSearch::textEdited(const QString& text) {
    if (completions_)
        completions_->clear();
    const std::string utf8 = text.toStdString();
    const places::CoordinateText coordinates = places::parseCoordinates(utf8, writesDecimalComma(QLocale()));
    if (text.trimmed().isEmpty()) {
        hideCompletions();
        showStatus(QString(), false);
        return;
    }
    double mgrsLatitude_deg = 0, mgrsLongitude_deg = 0;
    // A name that is also a grid square ("Ayr") offers both, the places first.
    places::Position alsoSquare;
    const bool nameAndSquare = gazetteer_ && places::isAlsoGridSquare(*gazetteer_, utf8, &alsoSquare);
    if (!nameAndSquare && grid::parseMgrs(utf8, &mgrsLatitude_deg, &mgrsLongitude_deg)) {
        hideCompletions();
        showStatus(
            tr("MGRS %1, %2: Return takes them.")
                .arg(QLocale().toString(mgrsLatitude_deg, 'f', 5), QLocale().toString(mgrsLongitude_deg, 'f', 5)),
            false);
        return;
    }
    if (coordinates.kind == places::CoordinateText::Kind::Coordinates) {
        hideCompletions();
        showStatus(tr("%1, %2: Return takes them.")
                       .arg(QLocale().toString(coordinates.position.latitude_deg, 'f', 5),
                            QLocale().toString(coordinates.position.longitude_deg, 'f', 5)),
                   false);
        return;
    }
    // Coordinates refused may still begin a name ("6th of October"): names that match win.
    // Offered in the order the command line ranks them, wherever the fields are.
    const auto matches =
        gazetteer_ ? places::offerPlaces(*gazetteer_, utf8, kMaxCompletions) : std::vector<places::Match>();
    if (coordinates.kind == places::CoordinateText::Kind::Refused && matches.empty()) {
        hideCompletions();
        showStatus(reason(coordinates.error), true);
        return;
    }
    if (!loadDone_) {
        showStatus(tr("Loading place names…"), false);
        return;
    }
    if (!gazetteer_) {
        hideCompletions();
        showStatus(unavailable(), true);
        return;
    }
    if (matches.empty()) {
        hideCompletions();
        showStatus(tr("No place named “%1”.").arg(text.trimmed()), true);
        return;
    }
    completer();
    for (const places::Match& match : matches) {
        auto* item = new QStandardItem(title(gazetteer_->place(match.index), match.alternate));
        item->setData(static_cast<qulonglong>(match.index), kPlaceIndexRole);
        item->setData(static_cast<int>(match.kind), kMatchKindRole);
        item->setData(fromUtf8(match.alternate), kAlternateRole);
        item->setEditable(false);
        completions_->appendRow(item);
    }
    if (nameAndSquare) {
        auto* item = new QStandardItem(tr("MGRS '%1' (grid square)").arg(text.simplified().toUpper()));
        item->setData(QPointF(alsoSquare.latitude_deg, alsoSquare.longitude_deg), kGridSquareRole);
        item->setEditable(false);
        completions_->appendRow(item);
    }
    showStatus(QString(), false);
    // The list is made when first shown: making it costs the window's start a few milliseconds.
    if (!list_) {
        list_ = completer_->popup();
        list_->setObjectName(QStringLiteral("PlaceSearchCompletions"));
        list_->setAccessibleName(tr("Places found"));
    }
    // The list as wide as its longest entry, so no name is cut, up to the screen's width.
    int width = list_->sizeHintForColumn(0) + 2 * list_->frameWidth() + list_->verticalScrollBar()->sizeHint().width();
    if (const QScreen* screen = field_->screen())
        width = std::min(width, screen->availableGeometry().width());
    completer_->complete(QRect(0, 0, std::max(width, field_->width()), field_->height()));
}

void PlaceSearch::completionActivated(const QModelIndex& index) {
    const QVariant square = index.data(kGridSquareRole);
    if (square.isValid()) {
        completionTaken_ = true;
        const QPointF centre = square.toPointF();
        hideCompletions();
        const QString near = nearPlace(centre.x(), centre.y());
        showStatus(near.isEmpty() ? QString() : tr("Near %1").arg(near), false);
        emit placeChosen(centre.x(), centre.y());
        return;
    }
    const QVariant place = index.data(kPlaceIndexRole);
    if (!place.isValid() || !gazetteer_)
        return;
    // The completer hands the Return that took the completion on to the field itself, past the
    // event filters; a completion clicked has no such Return, and the next key press clears this.
    completionTaken_ = true;
    choosePlace(static_cast<std::size_t>(place.toULongLong()),
                static_cast<places::MatchKind>(index.data(kMatchKindRole).toInt()),
                index.data(kAlternateRole).toString().toStdString());
}

void PlaceSearch::returnPressed() {
    if (completionTaken_) {
        completionTaken_ = false;
        return;
    }
    hideCompletions();
    const std::string text = field_->text().toStdString();
    if (field_->text().trimmed().isEmpty())
        return;
    const bool decimalComma = writesDecimalComma(QLocale());
    // Names before grid squares, then coordinates; without the gazetteer, squares and
    // coordinates still work.
    const places::FoundPlace found = places::takePlace(gazetteer_.get(), text, decimalComma);
    if (!gazetteer_ && found.kind == places::FoundPlace::Kind::NoMatch) {
        if (!loadDone_)
            showStatus(tr("Loading place names…"), false);
        else
            showStatus(unavailable(), true);
        return;
    }
    switch (found.kind) {
        case places::FoundPlace::Kind::Place:
            choosePlace(found.index, found.match, found.alternate);
            break;
        case places::FoundPlace::Kind::GridSquare:
        case places::FoundPlace::Kind::Coordinates: {
            showStatus(found.near.empty() ? QString() : tr("Near %1").arg(fromUtf8(found.near)), false);
            emit placeChosen(found.position.latitude_deg, found.position.longitude_deg, found.utm_zone);
            break;
        }
        case places::FoundPlace::Kind::Refused:
            showStatus(reason(found.error), true);
            break;
        case places::FoundPlace::Kind::GridReference: {
            showStatus(found.near.empty() ? QString() : tr("Near %1").arg(fromUtf8(found.near)), false);
            emit placeChosen(found.position.latitude_deg, found.position.longitude_deg);
            break;
        }
        case places::FoundPlace::Kind::GridRefused:
            showStatus(QString::fromStdString(found.grid_error), true);
            break;
        case places::FoundPlace::Kind::NoMatch:
            if (found.suggestions.empty()) {
                showStatus(tr("No place named “%1”.").arg(field_->text().trimmed()), true);
            } else {
                QStringList titles;
                for (const std::string& suggestion : found.suggestions)
                    titles << fromUtf8(suggestion);
                //: %2 lists places, each "name, region, country", joined by "; ".
                showStatus(tr("No place named “%1”; did you mean %2?")
                               .arg(field_->text().trimmed(), titles.join(QStringLiteral("; "))),
                           true);
            }
            break;
    }
}

void PlaceSearch::forgetPlace() {
    hideCompletions();
    field_->clear();
    showStatus(QString(), false);
}

void PlaceSearch::choosePlace(std::size_t index, places::MatchKind match, const std::string& alternate) {
    const places::Place place = gazetteer_->place(index);
    // The field keeps the place whole, so that Return again finds this one and no namesake.
    field_->setText(title(place));
    // The start of the name in view, where a long name would show its end.
    field_->setCursorPosition(0);
    hideCompletions();
    // A place whose name only starts with or contains the text: the user is told which it was.
    if (match == places::MatchKind::Exact)
        showStatus(QString(), false);
    else
        showStatus(tr("Taken: %1 \u2014 not an exact name").arg(title(place, alternate)), false);
    emit placeChosen(place.position.latitude_deg, place.position.longitude_deg);
}

bool PlaceSearch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_ && event->type() == QEvent::KeyPress)
        completionTaken_ = false;
    if (watched == field_ && event->type() == QEvent::FocusIn)
        startLoading();
    // Escape closes the completions, or else empties the search; the place in the fields
    // stays as it was either way.
    if (watched == field_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        if (completionsShown()) {
            hideCompletions();
        } else {
            field_->clear();
            showStatus(QString(), false);
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
