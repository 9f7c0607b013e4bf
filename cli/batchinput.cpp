#include "cli/batchinput.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "cli/messages.h"
#include "cli/numbers.h"
#include "grid/gridpoint.h"
#include "grid/nationalgrid.h"
#include "numbers/numbers.h"
#include "places/coordinatetext.h"

namespace cli {

namespace {

// A line holds at most this many fields after its coordinates: altitude and year.
constexpr std::size_t kMaxTrailingFields = 2;

std::string lower_trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    std::string result(text);
    for (char& ch : result)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return result;
}

bool is_separator(char ch) {
    return ch == ' ' || ch == '\t' || ch == ',' || ch == ';';
}

std::vector<std::string_view> tokens(std::string_view line) {
    std::vector<std::string_view> result;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && is_separator(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !is_separator(line[i]))
            ++i;
        if (i > start)
            result.push_back(line.substr(start, i - start));
    }
    return result;
}

// The fields of a CSV line, quotes removed ("a ""b""" is a "b").
std::vector<std::string> csv_fields(std::string_view line, char separator) {
    std::vector<std::string> fields(1);
    bool quoted_field = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char ch = line[i];
        if (quoted_field) {
            if (ch == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back().push_back('"');
                ++i;
            } else if (ch == '"') {
                quoted_field = false;
            } else {
                fields.back().push_back(ch);
            }
        } else if (ch == '"' && fields.back().empty()) {
            // A quote opens a quoted field only at its start: inside a field it is the seconds'
            // mark of 48°23'24"N.
            quoted_field = true;
        } else if (ch == separator) {
            fields.emplace_back();
        } else {
            fields.back().push_back(ch);
        }
    }
    return fields;
}

bool is_blank_or_comment(std::string_view line) {
    for (const char ch : line) {
        if (ch == ' ' || ch == '\t')
            continue;
        return ch == '#';
    }
    return true;
}

BatchRecord bad(std::string status, std::string reason) {
    BatchRecord record;
    record.kind = BatchRecord::Kind::bad;
    record.status = std::move(status);
    record.reason = std::move(reason);
    return record;
}

// The coordinates of a text as --place reads them (a decimal point, never a decimal comma), or
// an MGRS reference.
// A refused grid reference sets *grid_refusal (when still empty): that reason stands whatever
// else the line is tried as.
bool read_coordinates(std::string_view text, BatchRecord* record, std::string* why, grid::ReferencePlaces* references,
                      std::string* grid_refusal) {
    const places::CoordinateText read = places::parseCoordinates(text, false);
    if (read.kind == places::CoordinateText::Kind::Coordinates) {
        record->latitude_deg = read.position.latitude_deg;
        record->longitude_deg = read.position.longitude_deg;
        return true;
    }
    double latitude = 0, longitude = 0;
    if (text.find(' ') == std::string_view::npos && grid::parseMgrs(text, &latitude, &longitude)) {
        record->latitude_deg = latitude;
        record->longitude_deg = longitude;
        return true;
    }
    if (references != nullptr && grid::looksLikeGridReference(text)) {
        const grid::Result<grid::GeographicPlace> place = references->place(text);
        if (place) {
            record->latitude_deg = place->latitude_deg;
            record->longitude_deg = place->longitude_deg;
            return true;
        }
        // The longest text tried first: its reason, not that of a shorter part of it.
        if (grid_refusal->empty())
            *grid_refusal = "grid reference " + quoted(text) + ": " + place.error().message();
    }
    *why = read.kind == places::CoordinateText::Kind::Refused ? places::describe(read.error) : "no coordinates";
    return false;
}

// The altitude and year fields of a line; empty ones are left out.
bool read_rest(std::string_view altitude, std::string_view year, BatchRecord* record) {
    if (!altitude.empty()) {
        if (!parseNumber(altitude, &record->altitude_m)) {
            *record = bad("bad-altitude", "altitude " + quoted(altitude) + " is not a number");
            return false;
        }
        if (!inRange(PlaceValue::altitude, record->altitude_m)) {
            *record = bad("out-of-range", "altitude " + outOfRangeReason(PlaceValue::altitude, altitude));
            return false;
        }
        record->has_altitude = true;
    }
    if (!year.empty()) {
        bool bad_date = false;
        double year_value = 0;
        if (!parseYear(year, &year_value, &bad_date)) {
            *record = bad("bad-date", quoted(year) + (bad_date ? " is no day of the calendar" : " is no year or date"));
            return false;
        }
        record->year = year_value;
        record->has_year = true;
        record->year_text = std::string(year);
    }
    return true;
}

bool is_lone_hemisphere(std::string_view token) {
    return token.size() == 1 && std::string_view("NSEWnsew").find(token[0]) != std::string_view::npos;
}

std::string joined(const std::vector<std::string_view>& parts, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            text.push_back(' ');
        text.append(parts[i]);
    }
    return text;
}

}  // namespace

bool is_latitude_column(std::string_view name) {
    return name == "latitude" || name == "lat";
}
bool is_longitude_column(std::string_view name) {
    return name == "longitude" || name == "lon" || name == "lng" || name == "long";
}
bool is_altitude_column(std::string_view name) {
    return name == "altitude" || name == "altitude_m" || name == "alt" || name == "height";
}
bool is_date_column(std::string_view name) {
    return name == "date" || name == "year";
}

BatchRecord readPlaceLine(std::string_view line, grid::ReferencePlaces* references) {
    const std::vector<std::string_view> parts = tokens(line);
    if (parts.empty())
        return {};
    BatchRecord record;
    record.kind = BatchRecord::Kind::place;
    // Plain numbers are "latitude longitude [altitude [year]]", as the batch always read them.
    double number = 0;
    const bool all_numbers =
        parts.size() >= 2 && parts.size() <= 4 &&
        std::all_of(parts.begin(), parts.begin() + 2, [&](std::string_view p) { return parseNumber(p, &number); });
    if (all_numbers) {
        parseNumber(parts[0], &record.latitude_deg);
        parseNumber(parts[1], &record.longitude_deg);
        if (!inRange(PlaceValue::latitude, record.latitude_deg))
            return bad("out-of-range", "latitude " + outOfRangeReason(PlaceValue::latitude, parts[0]));
        if (!inRange(PlaceValue::longitude, record.longitude_deg))
            return bad("out-of-range", "longitude " + outOfRangeReason(PlaceValue::longitude, parts[1]));
        if (!read_rest(parts.size() > 2 ? parts[2] : "", parts.size() > 3 ? parts[3] : "", &record))
            return record;
        return record;
    }
    // Otherwise the coordinates take as many fields as they need, leaving up to two.
    std::string why, grid_refusal;
    for (std::size_t trailing = 0; trailing <= kMaxTrailingFields && trailing < parts.size(); ++trailing) {
        const std::size_t count = parts.size() - trailing;
        // Letters before the numbers ("N 48 23.4 W 4 29.4") end on a number: "N 48 23.4 W" with
        // "4 29.4" after it would read the longitude's letter as a suffix.
        if (trailing > 0 && is_lone_hemisphere(parts.front()) && is_lone_hemisphere(parts[count - 1]))
            continue;
        BatchRecord candidate = record;
        std::string reason;
        if (!read_coordinates(joined(parts, count), &candidate, &reason, references, &grid_refusal)) {
            if (trailing == 0)
                why = reason;
            continue;
        }
        if (!read_rest(trailing >= 1 ? parts[count] : "", trailing == 2 ? parts[count + 1] : "", &candidate))
            return candidate;
        return candidate;
    }
    if (!grid_refusal.empty())
        return bad("not-a-place", grid_refusal);
    return bad("not-a-place", quoted(line) + " is no place: " + why);
}

int plainPlaceFields(std::string_view line, std::string fields[4]) {
    const BatchRecord record = readPlaceLine(line);
    if (record.kind != BatchRecord::Kind::place)
        return 0;
    fields[0] = numbers::shortest(record.latitude_deg);
    fields[1] = numbers::shortest(record.longitude_deg);
    if (!record.has_altitude && !record.has_year)
        return 2;
    fields[2] = numbers::shortest(record.has_altitude ? record.altitude_m : 0.0f);
    if (!record.has_year)
        return 3;
    fields[3] = record.year_text;
    return 4;
}

BatchRecord BatchInput::read(std::string_view line) {
    if (is_blank_or_comment(line))
        return {};
    if (!decided_) {
        decided_ = true;
        // A header names its columns: decide the separator by what the line holds.
        separator_ = line.find(',') != std::string_view::npos    ? ','
                     : line.find('\t') != std::string_view::npos ? '\t'
                     : line.find(';') != std::string_view::npos  ? ';'
                                                                 : ' ';
        const std::vector<std::string> names = csv_fields(line, separator_);
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string name = lower_trimmed(names[i]);
            const int index = static_cast<int>(i);
            if (is_latitude_column(name) && latitude_ < 0)
                latitude_ = index;
            if (is_longitude_column(name) && longitude_ < 0)
                longitude_ = index;
            if (is_altitude_column(name) && altitude_ < 0)
                altitude_ = index;
            if (is_date_column(name) && date_ < 0)
                date_ = index;
        }
        header_ = latitude_ >= 0 && longitude_ >= 0;
        if (header_)
            return {};
    }
    if (header_)
        return readColumns(line);
    if (!references_)
        references_ = std::make_shared<grid::ReferencePlaces>();
    return readPlaceLine(line, references_.get());
}

BatchRecord BatchInput::readColumns(std::string_view line) const {
    const std::vector<std::string> fields = csv_fields(line, separator_);
    const auto field = [&](int index) {
        return index >= 0 && static_cast<std::size_t>(index) < fields.size() ? lower_trimmed(fields[index])
                                                                             : std::string();
    };
    // Each of the two columns as written; --place's reader takes them together.
    const std::string latitude = field(latitude_), longitude = field(longitude_);
    if (latitude.empty() || longitude.empty())
        return bad("not-a-place", "no latitude or no longitude");
    BatchRecord record;
    record.kind = BatchRecord::Kind::place;
    double number = 0;
    std::string why;
    if (parseNumber(latitude, &number) && parseNumber(longitude, &number)) {
        parseNumber(latitude, &record.latitude_deg);
        parseNumber(longitude, &record.longitude_deg);
        if (!inRange(PlaceValue::latitude, record.latitude_deg))
            return bad("out-of-range", "latitude " + outOfRangeReason(PlaceValue::latitude, latitude));
        if (!inRange(PlaceValue::longitude, record.longitude_deg))
            return bad("out-of-range", "longitude " + outOfRangeReason(PlaceValue::longitude, longitude));
    } else if (std::string refused; !read_coordinates(latitude + " " + longitude, &record, &why, nullptr, &refused)) {
        return bad("not-a-place", quoted(latitude + " " + longitude) + " is no place: " + why);
    }
    const std::string altitude = field(altitude_), date = field(date_);
    read_rest(altitude, date, &record);
    return record;
}

}  // namespace cli
