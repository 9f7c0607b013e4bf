// The three norths as topographic maps draw them in their margin: a star on the line to true
// north, a line to grid north (GN) and a half-arrow to magnetic north (MN), each angle written
// beside its arc. Angles too small to see apart are widened, as maps do, and the drawing says so.
#ifndef DECLIMAP_UI_NORTHSDIAGRAM_H
#define DECLIMAP_UI_NORTHSDIAGRAM_H

#include <QLineF>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <optional>

class QPaintEvent;

// Where the diagram draws its lines: directions in degrees clockwise from straight up (east
// positive, as the angles are), true north always straight up. The drawing follows the angles
// as written, to the whole minute: an angle written 0°00′ is drawn on the line, and the
// grid-magnetic angle written is the difference of the two written (so the three add up).
struct NorthsLayout {
    double grid_deg = 0;
    double magnetic_deg = 0;
    bool widened = false;  // the angles are drawn larger than they are, to be seen apart

    // The angles written beside the arcs, each a whole number of minutes, degrees east:
    // true to grid north, true to magnetic north, grid to magnetic north.
    double convergence_shown_deg = 0;
    double declination_shown_deg = 0;
    double grid_magnetic_shown_deg = 0;

    // Lines closer than this (and not on one another) are widened: every angle is drawn
    // larger by one factor, which keeps their order and proportions (equal angles equal);
    // degrees.
    static constexpr double kMinSeparation_deg = 15.0;
    // Widening draws no angle beyond this, degrees; angles already larger are drawn as they are.
    static constexpr double kMostWidened_deg = 60.0;

    // The layout of the angles, degrees east of true north, in (-180, 180]:
    //   declination_deg  true north to magnetic north
    //   convergence_deg  true north to grid north
    static NorthsLayout of(double declination_deg, double convergence_deg);

    // An angle to the whole minute it is written with, half a minute away from zero.
    static double toMinute(double angle_deg);
    // The difference of two angles as written, a - b to the minute, in (-180, 180]: grid to
    // magnetic north from the declination and the convergence written, so that the three
    // shown add up.
    static double shownDifference(double a_deg, double b_deg);
};

// What the diagram draws, in the widget's coordinates (logical pixels), worked out apart from
// the painting so that where each part goes can be checked: no text touches a line, an arc,
// the star or another text, and every arc spans the smaller of its two angles.
struct NorthsDrawing {
    // An arc round the lines' start: from a direction (degrees clockwise from up) through
    // span_deg, positive clockwise, |span_deg| <= 180.
    struct Arc {
        QPointF centre;
        double radius = 0;
        double from_deg = 0;
        double span_deg = 0;
    };
    struct Text {
        QString text;
        QRectF box;
    };
    QPolygonF star;       // at the end of the line to true north
    QList<QLineF> lines;  // to true north; with a place, to grid north and to magnetic north
    QPolygonF arrow;      // the half arrow at magnetic north's end; empty without a place
    QList<Arc> arcs;      // true to grid, true to magnetic, grid to magnetic north
    QList<Text> letters;  // "GN", "MN"
    QList<Text> angles;   // the size of each arc, in the order of the arcs
};

class NorthsDiagram : public QWidget {
    Q_OBJECT

public:
    explicit NorthsDiagram(QWidget* parent = nullptr);

    // The angles to draw, degrees east of true north; each call repaints.
    void setAngles(double declination_deg, double convergence_deg);
    // No place: only the line to true north.
    void clearAngles();
    // A line under the drawing naming what it shows (the model and year).
    void setCaption(const QString& caption);
    QString caption() const { return caption_; }

    bool hasAngles() const { return hasAngles_; }
    NorthsLayout layout() const { return layout_; }
    // The point the lines start from and their length, in the widget's coordinates.
    QPointF origin() const;
    // True when a line is laid out more than 90 degrees from true north.
    bool pointsDown() const;
    double lineLength() const;

    // The designed 250 wide; tall enough for the lines and the caption's two lines.
    QSize sizeHint() const override;

    // Where every part goes at the widget's present size, font and angles.
    const NorthsDrawing& drawing() const;
    // The star, named "true north" for a screen reader: a child over the drawn star.
    QWidget* star() const { return star_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Under the lines: the caption's two lines, logical pixels.
    double bottomRoom() const;
    // Forgets the drawing worked out, and puts the star's child where the star now is.
    void changed();

    QWidget* star_;
    mutable std::optional<NorthsDrawing> drawing_;

    bool hasAngles_ = false;
    double declination_deg_ = 0;
    double convergence_deg_ = 0;
    NorthsLayout layout_;
    QString caption_;
};

#endif
