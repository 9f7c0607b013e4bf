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
#include "places/findplace.h"

namespace cli {

namespace {

// A line holds at most this many fields after its coordinates: altitude and year.
constexpr std::size_t kMaxTrailingFields = 2;

// The byte-order mark a spreadsheet writes before a UTF-8 file's first line.
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The names a header may give the columns, for the message that refuses one.
constexpr const char* kColumnNames =
    "lat, latitude or y; lon, long, lng, longitude or x; alt, altitude or height; date or year; place";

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

// A bad record that keeps the carried columns of the line it came from.
BatchRecord withCarried(BatchRecord failure, const BatchRecord& line) {
    failure.carried = line.carried;
    return failure;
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
    return name == "latitude" || name == "lat" || name == "y";
}
bool is_longitude_column(std::string_view name) {
    return name == "longitude" || name == "lon" || name == "lng" || name == "long" || name == "x";
}
bool is_altitude_column(std::string_view name) {
    return name == "altitude" || name == "altitude_m" || name == "alt" || name == "height";
}
bool is_date_column(std::string_view name) {
    return name == "date" || name == "year";
}
bool is_place_column(std::string_view name) {
    return name == "place";
}

BatchRecord readPlaceLine(std::string_view line, grid::ReferencePlaces* references,
                          const places::Gazetteer* gazetteer) {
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
        record.latitude_text = std::string(parts[0]);
        record.longitude_text = std::string(parts[1]);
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
    // A place's name, then what it leaves of an altitude and a year: "Paris 0 1910-06-01".
    if (gazetteer != nullptr) {
        for (std::size_t trailing = std::min(kMaxTrailingFields, parts.size() - 1) + 1; trailing-- > 0;) {
            const std::size_t count = parts.size() - trailing;
            BatchRecord candidate = record;
            if (!read_rest(trailing >= 1 ? parts[count] : "", trailing == 2 ? parts[count + 1] : "", &candidate))
                continue;
            // A batch has no one to tell of a partial match: only a whole name is taken.
            const places::FoundPlace found = places::takePlace(gazetteer, joined(parts, count), false);
            if (found.kind != places::FoundPlace::Kind::Place || found.match != places::MatchKind::Exact)
                continue;
            candidate.latitude_deg = found.position.latitude_deg;
            candidate.longitude_deg = found.position.longitude_deg;
            candidate.latitude_text = numbers::fixed(found.position.latitude_deg, places::kPlaceDecimals);
            candidate.longitude_text = numbers::fixed(found.position.longitude_deg, places::kPlaceDecimals);
            return candidate;
        }
    }
    return bad("not-a-place", quoted(line) + " is no place: " + why);
}

int plainPlaceFields(std::string_view line, std::string fields[4], const places::Gazetteer* gazetteer) {
    const BatchRecord record = readPlaceLine(line, nullptr, gazetteer);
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
    if (!decided_ && line.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark)
        line.remove_prefix(kUtf8ByteOrderMark.size());
    if (is_blank_or_comment(line))
        return {};
    if (!decided_) {
        decided_ = true;
        if (readHeader(line))
            return {};
        if (!refusal_.empty())
            return bad("bad-header", refusal_);
    }
    if (!refusal_.empty())
        return bad("bad-header", refusal_);
    if (header_)
        return readColumns(line);
    if (!references_)
        references_ = std::make_shared<grid::ReferencePlaces>();
    return readPlaceLine(line, references_.get(), gazetteer_);
}

bool BatchInput::readHeader(std::string_view line) {
    // A header names its columns: decide the separator by what the line holds.
    separator_ = line.find(',') != std::string_view::npos    ? ','
                 : line.find('\t') != std::string_view::npos ? '\t'
                 : line.find(';') != std::string_view::npos  ? ';'
                                                             : ' ';
    const std::vector<std::string> names = csv_fields(line, separator_);
    bool every_name_a_word = names.size() >= 2;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string name = lower_trimmed(names[i]);
        const int index = static_cast<int>(i);
        int* column = is_latitude_column(name) && latitude_ < 0     ? &latitude_
                      : is_longitude_column(name) && longitude_ < 0 ? &longitude_
                      : is_altitude_column(name) && altitude_ < 0   ? &altitude_
                      : is_date_column(name) && date_ < 0           ? &date_
                      : is_place_column(name) && place_ < 0         ? &place_
                                                                    : nullptr;
        if (column != nullptr)
            *column = index;
        // The place column is the user's own text: carried through as well.
        if (column == nullptr || column == &place_) {
            carried_.push_back(index);
            carried_names_.push_back(names[i]);
        }
        // A word: a letter first, and no digit (a grid reference, "TQ 30073 80353", has them).
        const bool word = !name.empty() && std::isalpha(static_cast<unsigned char>(name.front())) &&
                          std::none_of(name.begin(), name.end(),
                                       [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)); });
        every_name_a_word = every_name_a_word && word;
    }
    header_ = (latitude_ >= 0 && longitude_ >= 0) || place_ >= 0;
    if (header_)
        return true;
    // Words in every column that are no place: a header this program cannot read. Its columns
    // are never guessed (a "lon,lat" file read as "latitude longitude" is a wrong place marked
    // right).
    if (every_name_a_word && readPlaceLine(line).kind != BatchRecord::Kind::place) {
        refusal_ = "header " + quoted(line) + " names no latitude and longitude column, nor a place column (" +
                   kColumnNames + ")";
    }
    carried_.clear();
    carried_names_.clear();
    latitude_ = longitude_ = altitude_ = date_ = place_ = -1;
    return false;
}

BatchRecord BatchInput::readColumns(std::string_view line) const {
    const std::vector<std::string> fields = csv_fields(line, separator_);
    const auto field = [&](int index) {
        std::string value = index >= 0 && static_cast<std::size_t>(index) < fields.size()
                                ? lower_trimmed(fields[static_cast<std::size_t>(index)])
                                : std::string();
        // With ';' between the fields, a spreadsheet in French or German writes decimal commas.
        if (separator_ == ';')
            std::replace(value.begin(), value.end(), ',', '.');
        return value;
    };
    const auto carried = [&] {
        std::vector<std::string> values;
        for (const int index : carried_)
            values.push_back(static_cast<std::size_t>(index) < fields.size() ? fields[static_cast<std::size_t>(index)]
                                                                             : std::string());
        return values;
    };
    // Each of the two columns as written; --place's reader takes them together.
    const std::string latitude = field(latitude_), longitude = field(longitude_);
    // Where they are empty (or there are none), the place column names the place.
    const std::string place = place_ >= 0 && static_cast<std::size_t>(place_) < fields.size()
                                  ? fields[static_cast<std::size_t>(place_)]
                                  : std::string();
    if ((latitude.empty() || longitude.empty()) && !place.empty()) {
        BatchRecord record = readPlaceLine(place, nullptr, gazetteer_);
        record.carried = carried();
        if (record.kind == BatchRecord::Kind::place && !read_rest(field(altitude_), field(date_), &record))
            record.carried = carried();
        return record;
    }
    if (latitude.empty() || longitude.empty()) {
        BatchRecord record = bad("not-a-place", "no latitude or no longitude");
        record.carried = carried();
        return record;
    }
    BatchRecord record;
    record.kind = BatchRecord::Kind::place;
    record.carried = carried();
    record.latitude_text = fields[static_cast<std::size_t>(latitude_)];
    record.longitude_text = fields[static_cast<std::size_t>(longitude_)];
    double number = 0;
    std::string why;
    if (parseNumber(latitude, &number) && parseNumber(longitude, &number)) {
        parseNumber(latitude, &record.latitude_deg);
        parseNumber(longitude, &record.longitude_deg);
        if (!inRange(PlaceValue::latitude, record.latitude_deg))
            return withCarried(bad("out-of-range", "latitude " + outOfRangeReason(PlaceValue::latitude, latitude)),
                               record);
        if (!inRange(PlaceValue::longitude, record.longitude_deg))
            return withCarried(bad("out-of-range", "longitude " + outOfRangeReason(PlaceValue::longitude, longitude)),
                               record);
    } else if (std::string refused; !read_coordinates(latitude + " " + longitude, &record, &why, nullptr, &refused)) {
        return withCarried(bad("not-a-place", quoted(latitude + " " + longitude) + " is no place: " + why), record);
    }
    const std::string altitude = field(altitude_), date = field(date_);
    const std::vector<std::string> kept = record.carried;
    if (!read_rest(altitude, date, &record))
        record.carried = kept;
    return record;
}

}  // namespace cli
