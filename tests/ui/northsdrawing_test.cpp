// Where the three-norths drawing puts its parts: for the angles of real places (150° E on the
// Antarctic coast, McMurdo, 86° N 140° E, 80° N 0°, Zürich, São Paulo) and for every pair of
// declination and convergence 15° apart from -180° to 180°, at the fonts of 10 to 13 points
// and the scale factor the run is given (CTest: 1, 1.5, 2), no letter or angle touches a line,
// an arc, the star or another text, every text lies inside the drawing above its caption, and
// every arc spans the smaller of its two angles. The star is named "true north".
#include <QtTest>

#include <QAccessible>
#include <QApplication>

#include <cmath>

#include "grid/bearing.h"
#include "grid/gridpoint.h"
#include "ui/northsdiagram.h"

namespace {

// Whether a segment touches a rectangle (an end inside, or a crossing of a side), written out
// here apart from the drawing's own.
bool touches(const QLineF& segment, const QRectF& box) {
    if (box.contains(segment.p1()) || box.contains(segment.p2()))
        return true;
    const QLineF sides[] = {{box.topLeft(), box.topRight()},
                            {box.topRight(), box.bottomRight()},
                            {box.bottomRight(), box.bottomLeft()},
                            {box.bottomLeft(), box.topLeft()}};
    for (const QLineF& side : sides) {
        if (segment.intersects(side, nullptr) == QLineF::BoundedIntersection)
            return true;
    }
    return false;
}

QPointF onCircle(const NorthsDrawing::Arc& arc, double angle_deg) {
    const double a = qDegreesToRadians(angle_deg);
    return arc.centre + QPointF(std::sin(a), -std::cos(a)) * arc.radius;
}

// Every fault of a drawing, in words.
QStringList faultsOf(const NorthsDrawing& d, const QRectF& inside) {
    QStringList faults;
    QList<NorthsDrawing::Text> texts = d.letters;
    texts << d.angles;
    QList<QLineF> segments = d.lines;
    for (int k = 0; k < d.arrow.size(); ++k)
        segments << QLineF(d.arrow[k], d.arrow[(k + 1) % d.arrow.size()]);
    for (const NorthsDrawing::Arc& arc : d.arcs) {
        if (std::abs(arc.span_deg) > 180.0)
            faults << QStringLiteral("an arc of %1°").arg(arc.span_deg);
        // Every degree of the arc, as the painter draws it.
        const int steps = std::max(1, int(std::ceil(std::abs(arc.span_deg))));
        for (int k = 0; k < steps; ++k)
            segments << QLineF(onCircle(arc, arc.from_deg + arc.span_deg * k / steps),
                               onCircle(arc, arc.from_deg + arc.span_deg * (k + 1) / steps));
    }
    for (int i = 0; i < texts.size(); ++i) {
        const QRectF box = texts[i].box;
        const QString what = QLatin1Char('"') + texts[i].text + QLatin1Char('"');
        if (!inside.contains(box))
            faults << what + QStringLiteral(" outside the drawing");
        if (box.intersects(d.star.boundingRect()))
            faults << what + QStringLiteral(" on the star");
        for (const QLineF& segment : segments) {
            if (touches(segment, box)) {
                faults << what + QStringLiteral(" on a line or an arc");
                break;
            }
        }
        for (int j = i + 1; j < texts.size(); ++j) {
            if (box.intersects(texts[j].box))
                faults << what + QStringLiteral(" on \"") + texts[j].text + QLatin1Char('"');
        }
    }
    return faults;
}

}  // namespace

class NorthsDrawingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void nothingTouches_data();
    void nothingTouches();
    void everyPairClear_data();
    void everyPairClear();
    void arcsTheShortWay();
    void starNamed();

private:
    QFont defaultFont_;
};

void NorthsDrawingTest::initTestCase() {
    defaultFont_ = QApplication::font();
}

void NorthsDrawingTest::cleanup() {
    QApplication::setFont(defaultFont_);
}

void NorthsDrawingTest::nothingTouches_data() {
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<double>("declination");
    // Declinations as declimap gives them with WMM-2025 on 2026-06-01; the convergence is the
    // grid unit's, at the place.
    const struct {
        const char* name;
        double latitude, longitude, declination;
    } places[] = {
        {"Antarctic coast, 150 E", -66.66, 150.0, 102.97},
        {"McMurdo", -77.85, 166.67, 140.18},
        {"86 N 140 E", 86.0, 140.0, -159.08},
        {"80 N 0", 80.0, 0.0, 2.02},
        {"Zurich", 47.37, 8.54, 3.60},
        {"Sao Paulo", -23.55, -46.63, -21.88},
        {"Resolute", 74.70, -94.83, -15.35},
        {"Alert", 82.50, -62.30, -39.46},
        {"Longyearbyen, 78 N 15 E", 78.0, 15.0, 12.17},
    };
    for (const auto& place : places) {
        for (double points : {10.0, 11.0, 12.0, 13.0})
            QTest::addRow("%s, %g pt", place.name, points) << place.latitude << place.longitude << place.declination;
    }
}

void NorthsDrawingTest::nothingTouches() {
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(double, declination);
    const QString row = QString::fromLatin1(QTest::currentDataTag());
    QFont font = defaultFont_;
    font.setPointSizeF(row.section(QStringLiteral(", "), -1).remove(QStringLiteral(" pt")).toDouble());
    QApplication::setFont(font);
    grid::GridPoint point;
    QVERIFY(grid::gridPoint(latitude, longitude, &point));
    NorthsDiagram diagram;
    diagram.resize(250, diagram.sizeHint().height());
    diagram.setAngles(declination, point.convergence_deg);
    const NorthsDrawing& d = diagram.drawing();
    QCOMPARE(d.lines.size(), 3);
    QCOMPARE(d.angles.size(), 3);
    // The angles written are those of the place, the grid-magnetic one the difference of the
    // two others as written (so the three add up to the minute).
    const auto written = [](double angle) {
        return QString::fromStdString(grid::degreesMinutesText(grid::degreesMinutes(angle)));
    };
    const NorthsLayout layout = diagram.layout();
    QCOMPARE(d.angles[0].text, written(point.convergence_deg));
    QCOMPARE(d.angles[1].text, written(declination));
    QCOMPARE(d.angles[2].text, written(NorthsLayout::shownDifference(declination, point.convergence_deg)));
    // Drawn as written: an angle written 0°00' on its line, the others in proportion.
    if (layout.convergence_shown_deg == 0)
        QCOMPARE(layout.grid_deg, 0.0);
    if (layout.grid_magnetic_shown_deg == 0)
        QCOMPARE(layout.magnetic_deg, layout.grid_deg);
    QVERIFY(std::abs(layout.magnetic_deg * layout.convergence_shown_deg -
                     layout.grid_deg * layout.declination_shown_deg) < 1e-9);
    const QStringList faults = faultsOf(d, QRectF(diagram.rect()));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

void NorthsDrawingTest::everyPairClear_data() {
    QTest::addColumn<double>("pointSize");
    for (double points : {10.0, 13.0})
        QTest::addRow("%g pt", points) << points;
}

// Every pair 15 degrees apart, declination and convergence from -180 to 180.
void NorthsDrawingTest::everyPairClear() {
    QFETCH(double, pointSize);
    QFont font = defaultFont_;
    font.setPointSizeF(pointSize);
    QApplication::setFont(font);
    NorthsDiagram diagram;
    diagram.resize(250, diagram.sizeHint().height());
    QStringList faults;
    for (double declination = -180; declination <= 180; declination += 15) {
        for (double convergence = -180; convergence <= 180; convergence += 15) {
            diagram.setAngles(declination, convergence);
            for (const QString& fault : faultsOf(diagram.drawing(), QRectF(diagram.rect())))
                faults << QStringLiteral("(%1, %2): %3").arg(declination).arg(convergence).arg(fault);
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, first: ").arg(faults.size()) +
                                          faults.mid(0, 8).join(QStringLiteral("; "))));
}

// Grid and magnetic north either side of south: the arc between them passes through south, the
// smaller angle, not round through north.
void NorthsDrawingTest::arcsTheShortWay() {
    NorthsDiagram diagram;
    diagram.resize(250, diagram.sizeHint().height());
    diagram.setAngles(-159.08, 139.6);
    const NorthsDrawing& d = diagram.drawing();
    QCOMPARE(d.arcs.size(), 3);
    const NorthsDrawing::Arc between = d.arcs[2];
    QCOMPARE(between.from_deg, diagram.layout().grid_deg);
    QVERIFY(std::abs(std::remainder(between.from_deg + between.span_deg - diagram.layout().magnetic_deg, 360.0)) <
            1e-9);
    QVERIFY2(std::abs(between.span_deg) < 90, qPrintable(QString::number(between.span_deg)));
    // The size written is the angle's, the short way too.
    QCOMPARE(d.angles[2].text, QString::fromStdString(grid::degreesMinutesText(
                                   grid::degreesMinutes(NorthsLayout::shownDifference(-159.08, 139.6)))));
}

// A screen reader finds the star by its name, where it is drawn.
void NorthsDrawingTest::starNamed() {
    NorthsDiagram diagram;
    diagram.resize(250, diagram.sizeHint().height());
    diagram.setAngles(-4.0, 1.0);
    QWidget* star = diagram.star();
    QVERIFY(star);
    QCOMPARE(star->parentWidget(), &diagram);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(star);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("true north"));
    QVERIFY(QRectF(star->geometry()).contains(diagram.drawing().star.boundingRect().center()));
    QVERIFY(star->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(star->focusPolicy(), Qt::NoFocus);
}

QTEST_MAIN(NorthsDrawingTest)
#include "northsdrawing_test.moc"
