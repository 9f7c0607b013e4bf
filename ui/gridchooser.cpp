/*
 * Keeps the combo box of map grids in step with the place and with the user's pick. setPlace and
 * choose both lead to follow, which decides chosen_ and may start a short timer. When the timer
 * fires, open runs NationalGrid::open on the thread pool. Its result comes back through opened on
 * the GUI thread, where it lands in grids_ or failures_, and follow runs again. refill rebuilds
 * the list from offered_, the pick and UTM/UPS after every decision.
 */
#include "ui/gridchooser.h"

#include <QComboBox>
#include <QEvent>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <string>
#include <utility>

#include "grid/nationalgrid.h"

namespace {

// What a worker hands back: the grid opened, or why it could not be.
struct Opened {
    // Shared, since the result is copied out of the future.
    std::shared_ptr<grid::NationalGrid> grid;
    QString error;
};

}  // namespace

GridChooser::GridChooser(QWidget* parent) : QWidget(parent) {
    GridComboBox = new QComboBox(this);
    GridComboBox->setObjectName(QStringLiteral("GridComboBox"));
    // Editable, so that any EPSG grid can be typed; a typed text is no item of its own.
    GridComboBox->setEditable(true);
    GridComboBox->setInsertPolicy(QComboBox::NoInsert);
    // The box is as wide as eight characters, whatever the grid names, so that a long name does
    // not widen the window.
    GridComboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    GridComboBox->setMinimumContentsLength(8);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(GridComboBox);

    languageChange();
    refill();

    // A grid is opened once the place has settled: not for each field typed on the way to it,
    // nor while the window comes up (the first place is set field by field).
    openSoon_ = new QTimer(this);
    openSoon_->setSingleShot(true);
    openSoon_->setInterval(kOpenDelay_ms);
    // Checked again when the timer fires, because the chosen grid may have changed, or been opened
    // or failed, during the wait.
    connect(openSoon_, &QTimer::timeout, this, [this] {
        if (chosen_ != kUtm && grids_.count(chosen_) == 0 && failures_.count(chosen_) == 0)
            open(chosen_);
    });

    connect(GridComboBox, &QComboBox::activated, this, &GridChooser::activated);
    connect(GridComboBox->lineEdit(), &QLineEdit::returnPressed, this, &GridChooser::typed);
}

GridChooser::~GridChooser() = default;

void GridChooser::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        languageChange();
    QWidget::changeEvent(event);
}

void GridChooser::languageChange() {
    GridComboBox->setAccessibleName(tr("Grid of the map"));
    GridComboBox->setAccessibleDescription(
        tr("the grid printed on the map in hand; type EPSG: and a number for any other grid"));
    GridComboBox->setToolTip(tr("The grid printed on your map. Type EPSG:XXXX for another."));
    GridComboBox->lineEdit()->setAccessibleName(GridComboBox->accessibleName());
    refill();
}

void GridChooser::setPlace(double latitude_deg, double longitude_deg) {
    const std::vector<int> offered = grid::gridsForPlace(latitude_deg, longitude_deg);
    // The first call always counts as a move.
    const bool moved = !hasPlace_ || latitude_deg != latitude_deg_ || longitude_deg != longitude_deg_;
    hasPlace_ = true;
    latitude_deg_ = latitude_deg;
    longitude_deg_ = longitude_deg;
    // A place and offer that are both unchanged leave the list and chosen_ untouched and emit
    // nothing.
    if (!moved && offered == offered_)
        return;
    offered_ = offered;
    follow();
}

grid::NationalGrid* GridChooser::grid() const {
    // A grid with a problem (outside its area, say) is not answered for even when it is open.
    if (chosen_ == kUtm || !problem_.isEmpty())
        return nullptr;
    const auto found = grids_.find(chosen_);
    return found == grids_.end() ? nullptr : found->second.get();
}

bool GridChooser::isOpening() const {
    return chosen_ != kUtm && grids_.count(chosen_) == 0 && failures_.count(chosen_) == 0;
}

void GridChooser::choose(int epsg) {
    picked_ = epsg;
    follow();
}

// activated comes only from the user, since refill blocks the box's signals.
void GridChooser::activated(int index) {
    if (index >= 0)
        choose(GridComboBox->itemData(index).toInt());
}

void GridChooser::typed() {
    const QString text = GridComboBox->currentText().trimmed();
    // MatchFixedString matches case-insensitively, so a typed item name picks that item.
    const int item = GridComboBox->findText(text, Qt::MatchFixedString);
    if (item >= 0) {
        choose(GridComboBox->itemData(item).toInt());
        return;
    }
    int epsg = 0;
    if (grid::parseEpsgName(text.toStdString(), &epsg)) {
        choose(epsg);
        return;
    }
    // chosen_ stays as it was and the list is not refilled; only the problem is shown.
    problem_ = tr("Type a grid as EPSG: and its number, such as EPSG:27700.");
    emit gridChanged();
}

void GridChooser::follow() {
    problem_.clear();
    if (picked_) {
        chosen_ = *picked_;
        if (chosen_ != kUtm) {
            const auto failed = failures_.find(chosen_);
            const auto open = grids_.find(chosen_);
            if (failed != failures_.end()) {
                problem_ = failed->second;
            } else if (open == grids_.end()) {
                // Restarting the timer on each follow postpones the opening until calls stop for
                // kOpenDelay_ms.
                openSoon_->start();
            } else if (hasPlace_ && !open->second->area().holds(latitude_deg_, longitude_deg_)) {
                // The registry's description of the area is a paragraph: its name says enough.
                problem_ =
                    tr("Outside the area of %1: UTM/UPS shown.").arg(QString::fromStdString(open->second->name()));
            }
        }
    } else {
        // Without a pick: the first offered grid that has not failed is taken. If it is not yet
        // open, it is scheduled and the later ones wait for it. If it is open but does not hold
        // the place, the next one is tried. With none left, UTM/UPS is taken.
        chosen_ = kUtm;
        for (const int epsg : offered_) {
            if (failures_.count(epsg) != 0)
                continue;
            const auto open = grids_.find(epsg);
            if (open == grids_.end()) {
                // Shown as UTM/UPS until it is open; then followed again.
                chosen_ = epsg;
                openSoon_->start();
                break;
            }
            if (open->second->area().holds(latitude_deg_, longitude_deg_)) {
                chosen_ = epsg;
                break;
            }
        }
    }
    refill();
    emit gridChanged();
}

void GridChooser::open(int epsg) {
    // A grid already on the thread pool is not started twice.
    if (opening_.count(epsg) != 0)
        return;
    opening_[epsg] = true;
    auto* watcher = new QFutureWatcher<Opened>(this);
    connect(watcher, &QFutureWatcher<Opened>::finished, this, [this, watcher, epsg] {
        const Opened result = watcher->result();
        // finished arrives on the GUI thread, where the watcher lives; the watcher is deleted
        // after its result is read.
        watcher->deleteLater();
        opened(epsg, result.grid, result.error);
    });
    // The worker touches nothing but the grid it makes, which is the GUI thread's once handed
    // back.
    watcher->setFuture(QtConcurrent::run([epsg] {
        Opened result;
        grid::Result<std::unique_ptr<grid::NationalGrid>> opened = grid::NationalGrid::open(epsg);
        if (opened)
            result.grid = std::move(*opened);
        else
            result.error = QString::fromStdString(opened.error().message());
        return result;
    }));
}

void GridChooser::opened(int epsg, std::shared_ptr<grid::NationalGrid> grid, const QString& error) {
    // A failure is kept for the rest of the run and is never tried again. Either way follow runs
    // again, with the outcome in hand.
    opening_.erase(epsg);
    if (grid)
        grids_[epsg] = std::move(grid);
    else
        failures_[epsg] = error;
    follow();
}

// A grid not yet open is listed by its code and, once open, by its name.
QString GridChooser::itemText(int epsg) const {
    if (epsg == kUtm)
        return tr("UTM/UPS");
    const auto open = grids_.find(epsg);
    if (open == grids_.end())
        return QStringLiteral("EPSG:%1").arg(epsg);
    return QString::fromStdString(open->second->name());
}

void GridChooser::refill() {
    // Order: the offered grids, then a pick that is not among them, then UTM/UPS last.
    std::vector<int> items = offered_;
    if (picked_ && *picked_ != kUtm && std::find(items.begin(), items.end(), *picked_) == items.end())
        items.push_back(*picked_);
    items.push_back(kUtm);
    // Refilling moves the index; that is no pick by the user.
    const QSignalBlocker quiet(GridComboBox);
    GridComboBox->clear();
    for (const int epsg : items) {
        GridComboBox->addItem(itemText(epsg), epsg);
        const QString tip = epsg == kUtm ? tr("Universal Transverse Mercator, and UPS near the poles")
                                         : QStringLiteral("EPSG:%1").arg(epsg);
        GridComboBox->setItemData(GridComboBox->count() - 1, tip, Qt::ToolTipRole);
    }
    // A code missing from the list falls back to the first item.
    GridComboBox->setCurrentIndex(std::max(0, GridComboBox->findData(chosen_)));
}
