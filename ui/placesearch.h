// The dialog's search panel: "Find a place", a field that takes a place name or coordinates,
// the completions as the user types, and a line under it that says when nothing matches or
// why coordinates are refused. It loads the gazetteer off the GUI thread and tells the dialog
// which place was chosen; filling the fields is the dialog's business.
#ifndef DECLIMAP_UI_PLACESEARCH_H
#define DECLIMAP_UI_PLACESEARCH_H

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

#include "grid/gridpoint.h"
#include "places/coordinatetext.h"
#include "places/gazetteer.h"
#include "ui/elidedlabel.h"

class QAbstractItemView;
class QCompleter;
class QLabel;
class QLineEdit;
class QStandardItemModel;
template <typename T>
class QFutureWatcher;

class PlaceSearch : public QWidget {
    Q_OBJECT

public:
    // Completions shown at most.
    static constexpr int kMaxCompletions = 12;

    // The gazetteer starts loading on Qt's thread pool this long after the panel is made, once
    // the window is on screen and its first chart drawn, or as soon as the field takes the
    // keyboard, whichever comes first.
    static constexpr int kLoadDelay_ms = 300;

    explicit PlaceSearch(QWidget* parent);
    ~PlaceSearch() override;

    // Reads the gazetteer from this file (an index when its name ends in ".index", else a
    // table) instead of those beside the program (see places::openGazetteer); for the tests.
    // Call before a PlaceSearch is made.
    static void useGazetteerFile(const QString& path);

    // True once the gazetteer is loaded (or failed to load: then only coordinates are taken).
    bool isReady() const { return loadDone_; }
    // The gazetteer, once loaded; null before and after a failed load.
    const places::Gazetteer* gazetteer() const { return gazetteer_.get(); }

    // "Brest, Brittany, France": the gazetteer's place within places::kNearPlace_km of the
    // position (degrees), the nearest; empty when there is none or no gazetteer yet.
    QString nearPlace(double latitude_deg, double longitude_deg) const;

    QLabel* caption() const { return caption_; }
    QLineEdit* field() const { return field_; }
    QLabel* statusLabel() const { return status_; }
    // The completer of the field, made at the first completion or here.
    QCompleter* completer();

    // Empties the field (its placeholder shows), the status and the completions: the dialog's
    // fields no longer hold the place searched.
    void forgetPlace();

    // Every visible text; the dialog calls it from its own languageChange.
    void languageChange();

signals:
    // The user chose a place or gave coordinates: degrees, north and east positive, in range;
    // the zone of the MGRS reference that named it (grid::kOwnZone for any other place).
    void placeChosen(double latitude_deg, double longitude_deg, int utm_zone = grid::kOwnZone);
    // The gazetteer has been loaded (successfully or not).
    void ready();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The text edited: completions for a name, or a word on coordinates.
    void textEdited(const QString& text);
    // Return: the completion highlighted, else coordinates, else the best match.
    void returnPressed();
    // A completion clicked or taken with Return.
    void completionActivated(const QModelIndex& index);
    struct Loaded {
        std::shared_ptr<const places::Gazetteer> gazetteer;  // null when the load failed
        QString error;
    };
    void startLoading();
    void hideCompletions();
    bool completionsShown() const;
    void loaded(QFutureWatcher<Loaded>* watcher);
    void choosePlace(std::size_t index, places::MatchKind match, const std::string& alternate);
    void showStatus(const QString& text, bool isProblem);
    QString reason(places::CoordinateError error) const;
    QString title(const places::Place& place, const std::string& alternate = std::string()) const;
    // "place names unavailable: REASON", the gazetteer's load having failed.
    QString unavailable() const;

    QLabel* caption_;
    QLineEdit* field_;
    ui::ElidedLabel* status_;
    QCompleter* completer_ = nullptr;
    QStandardItemModel* completions_ = nullptr;
    // The completer's list, made the first time it shows.
    QAbstractItemView* list_ = nullptr;

    std::shared_ptr<const places::Gazetteer> gazetteer_;
    QString loadError_;
    bool loadStarted_ = false;
    bool loadDone_ = false;
    // Set when a completion is taken, so that the Return that took it does not take the field's
    // text as well.
    bool completionTaken_ = false;
};

#endif
