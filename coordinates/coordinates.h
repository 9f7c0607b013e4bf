// The place whose declination is computed, its range checks, and the inverse Mercator
// projection of the world chart.
#ifndef DECLIMAP_COORDINATES_COORDINATES_H
#define DECLIMAP_COORDINATES_COORDINATES_H

// A plain value: no constructor, so a static instance starts with every field zero.
// The Assign operations store whatever they are given, in range or not; the Control
// operations only tell whether a value is out of range.
class Coord {
public:
    float latitude;   // degrees, north positive
    float longitude;  // degrees, east positive
    float altitude;   // metres above the ellipsoid

    // The limits the Control operations check against, each of them in range; every unit that
    // checks a place against them reads them here. Altitude has an upper limit only.
    static constexpr float kLatitudeLimit_deg = 90.0f;     // -90 to 90
    static constexpr float kLongitudeLimit_deg = 180.0f;   // -180 to 180
    static constexpr float kAltitudeLimit_m = 1000000.0f;  // up to 1000000

    // Store value and return it.
    float AssignLatitude(float value);
    float AssignLongitude(float value);
    float AssignAltitude(float value);

    // 1 when value is out of range, else 0. The limits themselves are in range, and a NaN
    // is accepted (every comparison with it is false).
    int ControlLatitude(float value);   // range [-90, 90] degrees
    int ControlLongitude(float value);  // range [-180, 180] degrees
    int ControlAltitude(float value);   // range (-inf, 1000000] metres

    // Latitude in degrees of pixel row y on a Mercator chart height pixels high whose top
    // and bottom edges lie at Mercator ordinates +100 and -100 degrees (about +-70.19
    // degrees of latitude). Row height/2 is the equator. Not clamped.
    float CalculLatitude(float y, float height);
    // Longitude in degrees of pixel column x on a chart width pixels wide that spans
    // -180 (x = 0) to +180 (x = width). Not clamped or wrapped.
    float CalculLongitude(float x, float width);
};

#endif
