// The chart unit's one way to fail: why the land outlines' file was refused, returned in a
// chart::Result. Nothing of the unit prints or exits. (Drawing that is cancelled is no
// failure: the drawing functions say so in their own return.)
//
// Qt Core; the bottom of the unit, it includes nothing else of it.
#ifndef DECLIMAP_CHART_CHARTERROR_H
#define DECLIMAP_CHART_CHARTERROR_H

#include <QString>

#include "numbers/expected.h"
#include "numbers/failure.h"

namespace chart {

struct Error {
    enum class Kind {
        not_json,      // the bytes are no JSON document
        not_topology,  // a JSON document that is no TopoJSON topology
        missing_arc,   // a geometry refers to an arc the topology does not have
        no_polygons,   // a topology without a single polygon
    };
    Kind kind = Kind::not_json;
    QString file;  // the file read; empty for bytes given as they are
    int line = 0;  // 1-based line of the fault; 0 when it is not one line's
    QString reason;

    // "FILE: line N: REASON", or the reason alone where there is no file.
    QString message() const {
        return QString::fromStdString(numbers::locatedText(
            file.toStdString(), line > 0 ? static_cast<std::size_t>(line) : 0, reason.toStdString()));
    }
};

// A T, or the chart's Error saying why there is none.
template <typename T>
using Result = numbers::Expected<T, Error>;

// The failed Result of a fault of bytes given as they are.
inline numbers::Unexpected<Error> fail(Error::Kind kind, const QString& reason) {
    return numbers::Unexpected<Error>(Error{kind, QString(), 0, reason});
}

}  // namespace chart

#endif
