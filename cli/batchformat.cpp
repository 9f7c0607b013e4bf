#include "cli/batchformat.h"

#include <cmath>

#include "cli/messages.h"
#include "numbers/numbers.h"

namespace cli {

namespace {

constexpr std::string_view kMissingPlain = "-";

// A JSON string: quotes, backslashes and control characters escaped (\u00XX). A byte of no
// well-formed, shown UTF-8 character (which a strict parser refuses, or a terminal obeys) is
// written as the text \xHH, as every message of the command line shows it.
void append_json_string(std::string_view text, std::string* out) {
    static constexpr char kHex[] = "0123456789abcdef";
    out->push_back('"');
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80) {
            std::size_t end = i;
            while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x80)
                ++end;
            for (const char ch : escaped(text.substr(i, end - i))) {
                if (ch == '\\')
                    out->push_back('\\');
                out->push_back(ch);
            }
            i = end;
            continue;
        }
        if (byte == '"' || byte == '\\') {
            out->push_back('\\');
            out->push_back(text[i]);
        } else if (byte < 0x20 || byte == 0x7f) {
            out->append("\\u00");
            out->push_back(kHex[byte >> 4]);
            out->push_back(kHex[byte & 0xf]);
        } else {
            out->push_back(text[i]);
        }
        ++i;
    }
    out->push_back('"');
}

// A CSV field: quoted where it holds a comma, a quote, a line end or a byte escaped for the
// terminal (a backslash then reads as written), its quotes doubled.
void append_csv_field(std::string_view text, bool escaped_bytes, std::string* out) {
    if (!escaped_bytes && text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out->append(text);
        return;
    }
    out->push_back('"');
    for (const char ch : text) {
        if (ch == '"')
            out->push_back('"');
        out->push_back(ch);
    }
    out->push_back('"');
}

// A TSV or plain field: a separator or line end inside a text becomes a space.
void append_plain_field(std::string_view text, bool blanks_too, std::string* out) {
    for (const char ch : text) {
        const bool separator = ch == '\t' || ch == '\n' || ch == '\r' || (blanks_too && ch == ' ');
        out->push_back(separator ? (blanks_too ? '_' : ' ') : ch);
    }
}

}  // namespace

bool parse_table_format(std::string_view text, TableFormat* format) {
    static constexpr struct {
        std::string_view name;
        TableFormat format;
    } kFormats[] = {{"plain", TableFormat::plain},
                    {"tsv", TableFormat::tsv},
                    {"csv", TableFormat::csv},
                    {"geojson", TableFormat::geojson},
                    {"json", TableFormat::json}};
    for (const auto& known : kFormats) {
        if (text == known.name) {
            *format = known.format;
            return true;
        }
    }
    return false;
}

Cell Cell::number(double value, int precision) {
    if (!std::isfinite(value))
        return none();
    return {Kind::number, numbers::fixed(value, precision)};
}

Cell Cell::exact(float value) {
    if (!std::isfinite(value))
        return none();
    if (value == 0.0f)
        value = 0.0f;  // no "-0"
    return {Kind::number, numbers::shortest(value)};
}

Cell Cell::exact(double value) {
    if (!std::isfinite(value))
        return none();
    if (value == 0.0)
        value = 0.0;  // no "-0"
    return {Kind::number, numbers::shortest(value)};
}

Cell Cell::whole(std::uint64_t value) {
    return {Kind::number, std::to_string(value)};
}

Cell Cell::text(std::string value) {
    return {Kind::text, std::move(value)};
}

TableWriter::TableWriter(TableFormat format, std::vector<std::string> columns, bool header, int latitude_column,
                         int longitude_column)
    : format_(format),
      columns_(std::move(columns)),
      header_(header),
      latitude_column_(latitude_column),
      longitude_column_(longitude_column) {}

void TableWriter::separated(const std::vector<std::string_view>& values, std::string* out) const {
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            out->push_back(format_ == TableFormat::csv ? ',' : format_ == TableFormat::tsv ? '\t' : ' ');
        // A text from a file (a model's name) reaches a terminal: its control bytes, line ends
        // included, as \xHH (the one escaping of every message); a CSV field so escaped is
        // quoted, so a spreadsheet keeps the backslash as text.
        const std::string safe = escaped(values[i]);
        if (format_ == TableFormat::csv)
            append_csv_field(safe, safe != values[i], out);
        else
            append_plain_field(safe, format_ == TableFormat::plain, out);
    }
    out->push_back('\n');
}

void TableWriter::setPlace(double latitude_deg, double longitude_deg) {
    place_coordinates_ = Cell::exact(longitude_deg).value + "," + Cell::exact(latitude_deg).value;
}

std::string TableWriter::begin() const {
    std::string out;
    if (format_ == TableFormat::geojson)
        return "{\"type\":\"FeatureCollection\",\"features\":[\n";
    if (!header_ || format_ == TableFormat::json)
        return out;
    separated(std::vector<std::string_view>(columns_.begin(), columns_.end()), &out);
    return out;
}

void TableWriter::row(const std::vector<Cell>& cells, std::string* out) {
    if (format_ == TableFormat::json) {
        // JSON Lines: a row is one object on one line, so a reader may stream them.
        properties(cells, out);
        out->push_back('\n');
        return;
    }
    if (format_ != TableFormat::geojson) {
        std::vector<std::string_view> values;
        values.reserve(cells.size());
        for (const Cell& cell : cells) {
            const bool missing = cell.kind == Cell::Kind::empty;
            values.emplace_back(missing && format_ == TableFormat::plain ? kMissingPlain
                                                                         : std::string_view(cell.value));
        }
        separated(values, out);
        return;
    }
    if (!first_feature_)
        out->append(",\n");
    first_feature_ = false;
    out->append("{\"type\":\"Feature\",\"geometry\":");
    const bool located = latitude_column_ >= 0 && longitude_column_ >= 0 &&
                         cells[static_cast<std::size_t>(latitude_column_)].kind == Cell::Kind::number &&
                         cells[static_cast<std::size_t>(longitude_column_)].kind == Cell::Kind::number;
    if (!place_coordinates_.empty()) {
        out->append("{\"type\":\"Point\",\"coordinates\":[").append(place_coordinates_).append("]}");
    } else if (located) {
        out->append("{\"type\":\"Point\",\"coordinates\":[")
            .append(cells[static_cast<std::size_t>(longitude_column_)].value)
            .append(",")
            .append(cells[static_cast<std::size_t>(latitude_column_)].value)
            .append("]}");
    } else {
        out->append("null");
    }
    out->append(",\"properties\":");
    properties(cells, out);
    out->push_back('}');
}

void TableWriter::properties(const std::vector<Cell>& cells, std::string* out) const {
    out->push_back('{');
    for (std::size_t i = 0; i < cells.size() && i < columns_.size(); ++i) {
        if (i > 0)
            out->push_back(',');
        append_json_string(columns_[i], out);
        out->push_back(':');
        switch (cells[i].kind) {
            case Cell::Kind::number:
                out->append(cells[i].value);
                break;
            case Cell::Kind::text:
                append_json_string(cells[i].value, out);
                break;
            case Cell::Kind::empty:
                out->append("null");
                break;
        }
    }
    out->push_back('}');
}

std::string TableWriter::end() const {
    return format_ == TableFormat::geojson ? "\n]}\n" : std::string();
}

}  // namespace cli
