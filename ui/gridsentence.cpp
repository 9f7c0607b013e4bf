/*
 * Builds the translated sentences that name a map grid, a UTM or UPS zone, and a grid reference
 * with its axes and unit.
 */
#include "ui/gridsentence.h"

#include "grid/gridpoint.h"
#include "grid/nationalgrid.h"

QString GridSentence::about(const QString& gridName, const QString& sentence) {
    return tr("%1: %2", "grid name, a sentence about that grid").arg(gridName, sentence);
}

QString GridSentence::utmUpsName(const grid::GridPoint& point) {
    // UTM zones gain the UTM prefix.
    const QString zone = QString::fromStdString(grid::zoneName(point));
    // UPS's zone names carry the grid's name already ("UPS N").
    return point.zone == grid::kUpsZone ? zone : tr("UTM %1", "a UTM zone").arg(zone);
}

// Joins a reference with its axes and unit: reference, first axis, second axis, unit.
QString GridSentence::reference(const QString& reference, const grid::GridAxes& axes) {
    return tr("%1 (%2 and %3, unit: %4)", "a grid reference, its two axes and their unit")
        .arg(reference, QString::fromStdString(axes.first), QString::fromStdString(axes.second),
             QString::fromStdString(axes.unit));
}
