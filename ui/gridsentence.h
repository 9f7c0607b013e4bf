// A sentence about a map grid names the grid it speaks of first, so that two figures of two
// grids (UTM's, the polar navigation grid's, a national grid's) are never taken for one:
// "UTM 15X: magnetic north 13°03′ W of grid north".
#ifndef DECLIMAP_UI_GRIDSENTENCE_H
#define DECLIMAP_UI_GRIDSENTENCE_H

#include <QCoreApplication>
#include <QString>

namespace grid {
struct GridPoint;
struct GridAxes;
}  // namespace grid

class GridSentence {
    Q_DECLARE_TR_FUNCTIONS(GridSentence)

public:
    // "<grid name>: <sentence>"; the sentence starts in lower case, as after a colon.
    static QString about(const QString& gridName, const QString& sentence);

    // A national grid's reference with what its figures are: "2005324 6000001 (easting and
    // northing, unit: US survey foot)"; a grid's own axes may be a westing and a southing.
    static QString reference(const QString& reference, const grid::GridAxes& axes);

    // The name of the UTM or UPS grid a place lies on: "UTM 15X", "UPS N", "UPS S".
    static QString utmUpsName(const grid::GridPoint& point);
};

#endif
