#include "cli/placelookup.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "cli/exitstatus.h"
#include "cli/messages.h"
#include "places/findplace.h"
#include "places/gazetteer.h"
#include "numbers/numbers.h"

namespace cli {
namespace {

// The shipped gazetteer, beside the program (see places::openGazetteer): its index, or its
// table when the index cannot be used. Without one, *why says what was looked for or what is
// faulty; the notice of a table read instead of its index is said on standard error.
std::optional<places::Gazetteer> load_gazetteer(std::string* why) {
    const std::string program_dir = QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
    places::OpenedGazetteer opened = places::openGazetteer(places::gazetteerFolder(program_dir));
    if (!opened.notice.empty())
        complain("gazetteer: " + opened.notice);
    // "gazetteer not found: looked for ...", or the faulty file and why.
    if (!opened.gazetteer) {
        const places::Error& error = opened.gazetteer.error();
        *why = (error.kind == places::Error::Kind::not_found ? "gazetteer " : "gazetteer: ") + error.message();
        return std::nullopt;
    }
    return std::move(*opened.gazetteer);
}

std::optional<places::Gazetteer> load_gazetteer() {
    std::string why;
    std::optional<places::Gazetteer> gazetteer = load_gazetteer(&why);
    if (!gazetteer)
        complain(why);
    return gazetteer;
}

std::string degrees(double value_deg) {
    return numbers::fixed(value_deg, 5);
}

bool is_digit(char ch) {
    return ch >= '0' && ch <= '9';
}

// Whether text holds a number in a script's notation, "1e400" or "4.5E-3": a coordinate text
// reads it as 1, the hemisphere letter E, 400, and would blame the letter.
bool has_exponent(std::string_view text) {
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        if ((text[i] != 'e' && text[i] != 'E') || !is_digit(text[i - 1]))
            continue;
        std::size_t next = i + 1;
        if ((text[next] == '+' || text[next] == '-') && next + 1 < text.size())
            ++next;
        if (is_digit(text[next]))
            return true;
    }
    return false;
}

// Why a coordinate text is refused, in the words of the fault the user made.
std::string refusal(std::string_view text, places::CoordinateError error) {
    if (error == places::CoordinateError::LetterOnOneOnly && has_exponent(text))
        return "a number with an exponent (such as 1e5) is no coordinate: give decimal degrees";
    return places::describe(error);
}

}  // namespace

QStringList take_bare_numbers(QStringList* arguments, const QStringList& options_with_values) {
    // A decimal comma counts as well: "declimap 48,39 -4,49" as a French user types it.
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+[.,]?[0-9]*|[.,][0-9]+)$"));
    QStringList numbers;
    QStringList kept;
    bool takesValue = false;
    bool afterDashes = false;
    for (int i = 0; i < arguments->size(); ++i) {
        const QString& argument = arguments->at(i);
        if (i == 0 || afterDashes) {
            kept << argument;
            continue;
        }
        if (takesValue) {
            takesValue = false;
            kept << argument;
            continue;
        }
        if (argument == QLatin1String("--")) {
            afterDashes = true;
            kept << argument;
            continue;
        }
        if (number.match(argument.trimmed()).hasMatch()) {
            numbers << argument.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
            continue;
        }
        if (argument.startsWith(QLatin1String("--")) && !argument.contains(QLatin1Char('=')))
            takesValue = options_with_values.contains(argument.mid(2));
        kept << argument;
    }
    *arguments = kept;
    return numbers;
}

int find_place(const std::string& text, bool exact_only, double* latitude_deg, double* longitude_deg, int* utm_zone,
               std::string* taken, int* reference_epsg) {
    // Coordinates, MGRS and grid references need no gazetteer: without one they are read as
    // they are (no place named near them), and only a name fails for want of it.
    std::string why;
    const std::optional<places::Gazetteer> gazetteer = load_gazetteer(&why);
    const places::FoundPlace found = places::takePlace(gazetteer ? &*gazetteer : nullptr, text, false);
    if (!gazetteer && found.kind == places::FoundPlace::Kind::NoMatch) {
        complain(why);
        return kExitNoInput;
    }
    switch (found.kind) {
        case places::FoundPlace::Kind::GridRefused:
            complain("--place: " + cli::quoted(text) + ": " + found.grid_error);
            return kExitDataError;
        case places::FoundPlace::Kind::GridReference: {
            std::string line = "grid reference " + cli::quoted(text) + ": " + degrees(found.position.latitude_deg) +
                               ", " + degrees(found.position.longitude_deg);
            if (!found.near.empty())
                line += " (near " + found.near + ")";
            complain(line);
            if (reference_epsg != nullptr)
                *reference_epsg = found.grid_epsg;
            break;
        }
        case places::FoundPlace::Kind::NoMatch: {
            std::string line = "--place: no place named " + cli::quoted(text);
            for (std::size_t i = 0; i < found.suggestions.size(); ++i)
                line += (i == 0 ? "; did you mean " : " or ") + found.suggestions[i];
            complain(found.suggestions.empty() ? line : line + "?");
            return kExitDataError;
        }
        case places::FoundPlace::Kind::Refused:
            complain("--place: " + cli::quoted(text) + ": " + refusal(text, found.error));
            return kExitDataError;
        case places::FoundPlace::Kind::GridSquare:
            complain("MGRS " + cli::quoted(text) + ": " + degrees(found.position.latitude_deg) + ", " +
                     degrees(found.position.longitude_deg));
            break;
        case places::FoundPlace::Kind::Place: {
            const std::string& title = found.title;
            if (found.match != places::MatchKind::Exact && exact_only) {
                complain("--place: no place named exactly " + cli::quoted(text) + " (the best match: " + title + ")");
                return kExitDataError;
            }
            complain(title + ": " + degrees(found.position.latitude_deg) + ", " +
                     degrees(found.position.longitude_deg));
            if (taken != nullptr)
                *taken = title;
            if (found.match != places::MatchKind::Exact)
                complain("Taken: " + title + " \u2014 not an exact name");
            break;
        }
        case places::FoundPlace::Kind::Coordinates: {
            std::string line = degrees(found.position.latitude_deg) + ", " + degrees(found.position.longitude_deg);
            if (!found.near.empty())
                line += " (near " + found.near + ")";
            complain(line);
            break;
        }
    }
    *latitude_deg = found.position.latitude_deg;
    *longitude_deg = found.position.longitude_deg;
    if (utm_zone != nullptr)
        *utm_zone = found.utm_zone;
    return kExitOk;
}

std::shared_ptr<const places::Gazetteer> open_place_names() {
    std::string why;
    std::optional<places::Gazetteer> gazetteer = load_gazetteer(&why);
    return gazetteer ? std::make_shared<const places::Gazetteer>(std::move(*gazetteer)) : nullptr;
}

int print_found_places(const std::string& text) {
    const places::CoordinateText coordinates = places::parseCoordinates(text, false);
    const std::optional<places::Gazetteer> gazetteer = load_gazetteer();
    if (!gazetteer)
        return kExitNoInput;
    std::vector<std::size_t> found;
    if (coordinates.kind == places::CoordinateText::Kind::Coordinates) {
        if (const auto near = gazetteer->nearest(coordinates.position, places::kNearPlace_km))
            found.push_back(near->index);
    } else {
        for (const places::Match& match : places::offerPlaces(*gazetteer, text, kMaxFound))
            found.push_back(match.index);
    }
    if (found.empty()) {
        // Coordinates refused, unless a name matched them ("6th of October").
        complain(coordinates.kind == places::CoordinateText::Kind::Coordinates
                     ? "--find: no place within 25 km of " + cli::quoted(text)
                 : coordinates.kind == places::CoordinateText::Kind::Refused
                     ? "--find: " + cli::quoted(text) + ": " + refusal(text, coordinates.error)
                     : "--find: no place named " + cli::quoted(text));
        return kExitDataError;
    }
    std::string out;
    for (std::size_t index : found) {
        const places::Place p = gazetteer->place(index);
        // A tab or a line end inside a name would break the row: each column escaped.
        out += escaped(p.name) + '\t' + escaped(p.region) + '\t' + escaped(p.country) + '\t' +
               degrees(p.position.latitude_deg) + '\t' + degrees(p.position.longitude_deg) + '\t' +
               std::to_string(p.population) + '\n';
    }
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
        complain(std::string("standard output: ") + std::strerror(errno));
        return kExitOutputError;
    }
    return kExitOk;
}

}  // namespace cli
