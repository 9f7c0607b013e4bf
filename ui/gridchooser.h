// The map grid the panel answers for: the grids offered at the place (the country's
// topographic grid first, UTM/UPS always last) in a list, and any projected EPSG grid typed
// as EPSG:XXXX. The grid follows the place until the user picks one; the pick holds for the
// rest of the run and is not remembered after. Grids are opened from PROJ's database on Qt's
// thread pool, never on the thread that paints; an opened grid is used on the GUI thread only.
#ifndef DECLIMAP_UI_GRIDCHOOSER_H
#define DECLIMAP_UI_GRIDCHOOSER_H

#include <QString>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QTimer;

namespace grid {
class NationalGrid;
}

class GridChooser : public QWidget {
    Q_OBJECT

public:
    // The code that stands for UTM/UPS in the list (no EPSG grid: gridPoint's).
    static constexpr int kUtm = 0;
    // How long the place must stay before the grid it needs is opened.
    static constexpr int kOpenDelay_ms = 200;

    explicit GridChooser(QWidget* parent = nullptr);
    ~GridChooser() override;

    // The place, WGS 84 degrees: offers its grids and, unless the user picked one, takes the
    // first that holds it once it is open.
    void setPlace(double latitude_deg, double longitude_deg);

    // The grid to answer for: null for UTM/UPS, and while the grid to show is still opening.
    grid::NationalGrid* grid() const;
    // The code of the grid chosen (kUtm for UTM/UPS), open or not yet.
    int chosenCode() const { return chosen_; }
    // Whether the grid chosen is still to open (waiting for the place to settle, or opening).
    bool isOpening() const;
    // Why the grid the user asked for cannot be shown ("EPSG:4326 is not a projected grid"),
    // or empty.
    QString problem() const { return problem_; }

    // Picks a grid as the user does, by its code (kUtm for UTM/UPS): it holds from now on.
    void choose(int epsg);

    QComboBox* GridComboBox;

signals:
    // The grid to answer for changed: picked, opened, or moved by the place.
    void gridChanged();

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void languageChange();
    void activated(int index);
    void typed();

private:
    // The grid to show: the user's pick, or the first offered that is open and holds the
    // place, opening the next one to try where needed.
    void follow();
    void open(int epsg);
    void opened(int epsg, std::shared_ptr<grid::NationalGrid> grid, const QString& error);
    void refill();
    QString itemText(int epsg) const;

    bool hasPlace_ = false;
    double latitude_deg_ = 0, longitude_deg_ = 0;
    std::vector<int> offered_;   // national codes offered at the place, in order
    std::optional<int> picked_;  // the user's pick in this run
    int chosen_ = kUtm;
    QString problem_;
    std::map<int, std::shared_ptr<grid::NationalGrid>> grids_;  // opened, by code
    std::map<int, QString> failures_;                           // could not be opened, why
    std::map<int, bool> opening_;                               // on the thread pool now
    QTimer* openSoon_ = nullptr;
};

#endif
