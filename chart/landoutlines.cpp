#include "chart/landoutlines.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace chart {

namespace {

struct Transform {
    double scaleX = 1, scaleY = 1, translateX = 0, translateY = 0;
    bool quantized = false;
};

QList<Ring> decodeArcs(const QJsonArray& arcs, const Transform& transform) {
    QList<Ring> decoded;
    decoded.reserve(arcs.size());
    for (const QJsonValue& arcValue : arcs) {
        Ring points;
        double x = 0, y = 0;
        for (const QJsonValue& positionValue : arcValue.toArray()) {
            const QJsonArray position = positionValue.toArray();
            const double a = position.at(0).toDouble();
            const double b = position.at(1).toDouble();
            if (transform.quantized) {
                // Each position is the difference from the one before it.
                x += a;
                y += b;
                points.append(
                    QPointF(x * transform.scaleX + transform.translateX, y * transform.scaleY + transform.translateY));
            } else {
                points.append(QPointF(a, b));
            }
        }
        decoded.append(points);
    }
    return decoded;
}

// Joins the arcs of a ring; an arc index i < 0 stands for arc ~i reversed. Consecutive
// arcs share their joining point, which is kept once.
bool ringFromArcs(const QJsonArray& indexes, const QList<Ring>& arcs, Ring* ring) {
    for (const QJsonValue& indexValue : indexes) {
        const int index = indexValue.toInt();
        const int arcIndex = index >= 0 ? index : ~index;
        if (arcIndex < 0 || arcIndex >= arcs.size())
            return false;
        Ring arc = arcs.at(arcIndex);
        if (index < 0)
            std::reverse(arc.begin(), arc.end());
        if (!ring->isEmpty() && !arc.isEmpty())
            arc.removeFirst();
        ring->append(arc);
    }
    return ring->size() >= 3;
}

bool appendGeometry(const QJsonObject& geometry, const QList<Ring>& arcs, QList<Polygon>* out) {
    const QString type = geometry.value(QLatin1String("type")).toString();
    if (type == QLatin1String("GeometryCollection")) {
        for (const QJsonValue& member : geometry.value(QLatin1String("geometries")).toArray()) {
            if (!appendGeometry(member.toObject(), arcs, out))
                return false;
        }
        return true;
    }
    QJsonArray polygons;
    if (type == QLatin1String("Polygon"))
        polygons.append(geometry.value(QLatin1String("arcs")).toArray());
    else if (type == QLatin1String("MultiPolygon"))
        polygons = geometry.value(QLatin1String("arcs")).toArray();
    else
        return true;  // points and lines have no area to fill
    for (const QJsonValue& polygonValue : polygons) {
        Polygon polygon;
        for (const QJsonValue& ringValue : polygonValue.toArray()) {
            Ring ring;
            if (!ringFromArcs(ringValue.toArray(), arcs, &ring))
                return false;
            polygon.append(ring);
        }
        if (!polygon.isEmpty())
            out->append(polygon);
    }
    return true;
}

constexpr double kHalfTurn = 180.0;
constexpr double kTurn = 360.0;
constexpr double kPoleLatitude = 90.0;

// The ring with each longitude shifted by whole turns so that no step is longer than
// half a turn: a ring cut at the antimeridian becomes one piece reaching past +-180.
Ring unwrapped(const Ring& ring) {
    Ring result;
    result.reserve(ring.size() + 2);
    double shift = 0;
    for (qsizetype i = 0; i < ring.size(); ++i) {
        QPointF p = ring.at(i);
        if (i > 0) {
            const double step = p.x() + shift - result.last().x();
            if (step > kHalfTurn)
                shift -= kTurn;
            else if (step < -kHalfTurn)
                shift += kTurn;
        }
        p.rx() += shift;
        result.append(p);
    }
    // A ring that went once round the Earth ends a whole turn from where it began: it
    // encloses a pole. Close it along that pole's parallel, beyond the chart.
    const double gain = result.last().x() - result.first().x();
    if (std::abs(gain) > kHalfTurn) {
        double latitudeSum = 0;
        for (const QPointF& p : result)
            latitudeSum += p.y();
        const double pole = latitudeSum < 0 ? -kPoleLatitude : kPoleLatitude;
        result.append(QPointF(result.last().x(), pole));
        result.append(QPointF(result.first().x(), pole));
    }
    return result;
}

}  // namespace

Result<QList<Polygon>> readTopoJsonPolygons(const QByteArray& json) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (document.isNull())
        return fail(Error::Kind::not_json, QStringLiteral("not JSON: %1").arg(parseError.errorString()));
    const QJsonObject topology = document.object();
    if (topology.value(QLatin1String("type")).toString() != QLatin1String("Topology"))
        return fail(Error::Kind::not_topology, QStringLiteral("not a TopoJSON topology"));
    Transform transform;
    const QJsonObject transformObject = topology.value(QLatin1String("transform")).toObject();
    if (!transformObject.isEmpty()) {
        const QJsonArray scale = transformObject.value(QLatin1String("scale")).toArray();
        const QJsonArray translate = transformObject.value(QLatin1String("translate")).toArray();
        transform = {scale.at(0).toDouble(), scale.at(1).toDouble(), translate.at(0).toDouble(),
                     translate.at(1).toDouble(), true};
    }
    const QList<Ring> arcs = decodeArcs(topology.value(QLatin1String("arcs")).toArray(), transform);

    QList<Polygon> polygons;
    const QJsonObject objects = topology.value(QLatin1String("objects")).toObject();
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        if (!appendGeometry(it.value().toObject(), arcs, &polygons))
            return fail(Error::Kind::missing_arc, QStringLiteral("object %1 refers to a missing arc").arg(it.key()));
    }
    if (polygons.isEmpty())
        return fail(Error::Kind::no_polygons, QStringLiteral("no polygons"));
    return polygons;
}

QPainterPath landPath(const QList<Polygon>& polygons, const ChartGeometry& chart) {
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    if (chart.isPolar()) {
        // Round a pole a ring needs no unwrapping: every ring is a closed curve there. A ring
        // wholly in the other hemisphere lies far off the disc (and the other pole, which
        // Antarctica's ring touches, at infinity): it is left out.
        const double hemisphere = chart.view == ChartView::Antarctic ? -1.0 : 1.0;
        for (const Polygon& polygon : polygons) {
            for (const Ring& ring : polygon) {
                const bool reaches = std::any_of(ring.begin(), ring.end(),
                                                 [hemisphere](const QPointF& p) { return hemisphere * p.y() > 0; });
                if (!reaches)
                    continue;
                QPolygonF projected;
                projected.reserve(ring.size());
                for (const QPointF& p : ring)
                    projected.append(chart.paintPointOf(p.x(), p.y()));
                path.addPolygon(projected);
                path.closeSubpath();
            }
        }
        return path;
    }
    for (const Polygon& polygon : polygons) {
        for (const Ring& ring : polygon) {
            const Ring continuous = unwrapped(ring);
            // The chart shows one turn; a ring reaching past an edge shows again on the
            // other side. The copies of a ring never overlap, so odd-even filling of the
            // whole path keeps holes (the Caspian Sea) and fills everything else.
            for (const double offset : {-kTurn, 0.0, kTurn}) {
                QPolygonF projected;
                projected.reserve(continuous.size());
                for (const QPointF& p : continuous)
                    projected.append(chart.paintPointOf(p.x() + offset, p.y()));
                if (projected.boundingRect().intersects(QRectF(0, 0, chart.width, chart.height))) {
                    path.addPolygon(projected);
                    path.closeSubpath();
                }
            }
        }
    }
    return path;
}

const QList<Polygon>& worldLand() {
    // A function-local static: its initialisation is thread-safe, and the resource is
    // parsed only the first time a chart is drawn.
    static const QList<Polygon> land = [] {
        QFile file(QStringLiteral(":/declimap/land-110m.json"));
        if (!file.open(QIODevice::ReadOnly))
            return QList<Polygon>();
        return readTopoJsonPolygons(file.readAll()).value_or(QList<Polygon>());
    }();
    return land;
}

}  // namespace chart
