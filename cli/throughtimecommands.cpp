/*
 * Reads the through-time options from the Qt command line into a ThroughTimeRequest, checks how
 * they combine with usage_error, and runs the request. A request is a series, a field line or a
 * map declination for one place, a bearing carried between two dates, or the table batch over a
 * file. Results go to standard output through print and problems go through complain, and each run
 * function returns an exit status. The run functions parse the option strings again and rely on
 * usage_error having refused bad ones first.
 */
#include "cli/throughtimecommands.h"

#include <QDate>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/addmodel.h"
#include "cli/batchformat.h"
#include "cli/placelookup.h"
#include "cli/messages.h"
#include "cli/placefield.h"
#include "cli/series.h"
#include "cli/surveybatch.h"
#include "cli/throughtime.h"
#include "grid/gridpoint.h"
#include "throughtime/mapdeclination.h"
#include "model/geomag.h"

namespace cli {

namespace {

// The word that --on and --to accept for the current day.
constexpr char kToday[] = "today";

std::string utf8(const QString& text) {
    // Surrounding white space is trimmed, and toStdString gives UTF-8.
    return text.trimmed().toStdString();
}

int print(const std::string& text) {
    // A failed write or flush is an output error, reported with the text for errno.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        complain(std::string("standard output: ") + std::strerror(errno));
        return kExitOutputError;
    }
    return kExitOk;
}

std::string today_iso() {
    // The local calendar day as YYYY-MM-DD.
    return QDate::currentDate().toString(Qt::ISODate).toStdString();
}

// A date of --on or --to (option, its name without dashes; value, what was given): a day, a
// decimal year, or "today". False after complaining.
bool read_date(const char* option, const std::optional<std::string>& value, const PlaceContext& place, double* year,
               std::string* text) {
    // Without the option, the place's own date is used, both as a year and as text.
    if (!value) {
        *year = place.year;
        *text = place.date_text;
        return true;
    }
    if (*value == kToday) {
        const QDate today = QDate::currentDate();
        *year = model::decimal_year(model::CivilDate{today.year(), today.month(), today.day()});
        *text = today_iso();
        return true;
    }
    bool bad_date = false;
    double year_value = 0;
    // Only parseYear's success decides here; bad_date is not consulted, and the value is echoed as
    // typed.
    if (!parseYear(*value, &year_value, &bad_date)) {
        complain(std::string("--") + option + ": " + quoted(*value) +
                 " is no day of the calendar (YYYY-MM-DD), year or \"today\"");
        return false;
    }
    *year = year_value;
    *text = *value;
    return true;
}

// The declination of the model for a date, or false after complaining (status 65).
bool declination_on(ModelSource& models, const PlaceContext& place, double year, const std::string& when,
                    double* declination_deg, std::string* model_name) {
    // Checked before modelFor, so a year far from every model gets the life span's reason.
    if (models.life_span() && models.life_span()->fit(year) == YearFit::too_far) {
        complain("no model for " + when + ": " + outOfRangeReason(*models.life_span(), when));
        return false;
    }
    const model::Result<MagneticModel*> found = models.modelFor(year);
    if (!found) {
        complain("no model for " + when + ": " + found.error().reason);
        return false;
    }
    // As the line of a place gives it: the place and the date in double, rounded once.
    const std::optional<model::FieldAndRate> field =
        fieldAt(**found, models.singlePrecision(), place.latitude_deg, place.longitude_deg, place.altitude_m, year);
    if (!field) {
        complain(kNoFiniteResult);
        return false;
    }
    *declination_deg = field->declination_deg;
    *model_name = escaped((*found)->name());
    return true;
}

}  // namespace

ThroughTimeRequest read_through_time(const QCommandLineParser& parser, const ThroughTimeOptions& options) {
    ThroughTimeRequest request;
    const auto value = [&parser](const QCommandLineOption& option) -> std::optional<std::string> {
        // An unset option stays nullopt, so an option given with an empty value still counts as
        // given.
        if (!parser.isSet(option))
            return std::nullopt;
        return utf8(parser.value(option));
    };
    request.series = value(options.series);
    request.map_declination = value(options.map_declination);
    request.on = value(options.on);
    request.to = value(options.to);
    request.format = value(options.format);
    if (parser.isSet(options.add_model))
        request.add_model = parser.value(options.add_model).toStdString();
    request.field = parser.isSet(options.field);
    request.header = parser.isSet(options.header);
    request.force = parser.isSet(options.force);
    return request;
}

std::string ThroughTimeRequest::usage_error(bool is_batch, bool bearing, bool grid, bool exporting) const {
    // The rules are checked in order and the first broken one is returned; an empty string means
    // the request can run.
    if (force && !add_model)
        return "--force goes with --add-model";
    // --field and --grid count as requests only for a single place, since with --batch they add
    // columns. For example, --series with --bearing sums to 2 and is refused.
    const int requests = int(series.has_value()) + int(map_declination.has_value()) + int(field && !is_batch) +
                         int(bearing) + int(grid && !is_batch) + int(exporting);
    if (requests > 1)
        return "one request at a time: --series, --field, --map-declination, --grid, --bearing or a file";
    if (carries_bearing() && !bearing)
        return "--on and --to carry a --bearing between dates";
    if ((series || map_declination) && is_batch)
        return "--series and --map-declination answer for a single place, not --batch";
    // One place's answer takes a form too: labelled lines, or one row of a table.
    const bool one_place = !is_batch && requests == 0;
    // With no request and no --batch, a format chooses the form of the place's own answer.
    if (format && !is_batch && !series && !one_place)
        return "--format is the form of a place, --batch or --series";
    if (format && *format == kTextFormat) {
        if (!one_place)
            return "--format text is the form of one place's answer";
        if (header)
            return "--header names the columns of csv or tsv";
    } else if (format) {
        TableFormat table;
        if (!parse_table_format(*format, &table))
            return "--format: " + quoted(*format) + " is not text, tsv, csv, json or geojson";
        if (header && (table == TableFormat::json || table == TableFormat::geojson))
            return "--header names the columns of csv or tsv; " + *format + " names its values itself";
    }
    if (header && !is_batch && !series && !(one_place && format))
        return "--header goes with --batch, --series or a place's --format csv or tsv";
    // --series and --map-declination are parsed here, so the run functions can take their values
    // without checking again.
    if (series) {
        const Result<SeriesRange> range = parse_series(*series);
        if (!range)
            return "--series: " + range.error().message();
    }
    if (map_declination) {
        const throughtime::Result<throughtime::PrintedDeclination> printed =
            throughtime::parsePrintedDeclination(*map_declination);
        if (!printed)
            return "--map-declination: " + printed.error().message();
    }
    return {};
}

int run_add_model(const ThroughTimeRequest& request, const std::string& installed_folder) {
    return add_model(request.add_model.value_or(std::string()), request.force, installed_folder);
}

int run_place_request(const ThroughTimeRequest& request, ModelSource& models, const PlaceContext& place) {
    std::string text;
    if (request.series) {
        // Checked by usage_error.
        const SeriesRange range = parse_series(*request.series).value_or(SeriesRange());
        // Without --format, the series is plain.
        TableFormat format = TableFormat::plain;
        if (request.format)
            parse_table_format(*request.format, &format);
        const Result<std::string> table = series_text(models, range, place.latitude_deg, place.longitude_deg,
                                                      place.altitude_m, format, request.header, place.precision);
        if (!table) {
            // A field without a direction is refused in the words of every other command.
            complain(table.error().kind == Error::Kind::no_result ? table.error().message()
                                                                  : "--series: " + table.error().message());
            return kExitDataError;
        }
        return print(*table);
    }
    double declination_deg = 0;
    std::string model_name;
    // Every answer below needs a model for the place's date. This refuses a far year with the life
    // span's reason before field_text is reached.
    if (!declination_on(models, place, place.year, place.date_text, &declination_deg, &model_name))
        return kExitDataError;
    if (request.map_declination) {
        // Checked by usage_error.
        const throughtime::PrintedDeclination printed =
            throughtime::parsePrintedDeclination(*request.map_declination).value_or(throughtime::PrintedDeclination());
        return print(
            map_declination_text(printed, place.date_text, place.year, declination_deg, model_name, place.precision));
    }
    // Looked up again by year because field_text needs the model itself.
    const model::Result<MagneticModel*> model = models.modelFor(place.year);
    if (!model || !field_text(**model, models.singlePrecision(), place.latitude_deg, place.longitude_deg,
                              place.altitude_m, place.year, place.precision, &text)) {
        complain(kNoFiniteResult);
        return kExitDataError;
    }
    return print(text);
}

int run_carried_bearing(const ThroughTimeRequest& request, ModelSource& models, const PlaceContext& place,
                        double bearing, grid::North from, grid::AngleUnit unit, double convergence_deg) {
    double then_year = 0, now_year = 0;
    DatedDeclination then, now;
    // A date that is no day is a bad value wherever it is given, as for --date.
    if (!read_date("on", request.on, place, &then_year, &then.date_text))
        return kExitDataError;
    // Without --to, the second date is today, not the place's date that read_date would give.
    if (!request.to) {
        // The other date: today.
        now.date_text = today_iso();
        const QDate today = QDate::currentDate();
        now_year = model::decimal_year(model::CivilDate{today.year(), today.month(), today.day()});
    } else if (!read_date("to", request.to, place, &now_year, &now.date_text)) {
        return kExitDataError;
    }
    // Each date may be answered by a different model, and each is named on its own line.
    if (!declination_on(models, place, then_year, "--on " + then.date_text, &then.declination_deg, &then.model_name) ||
        !declination_on(models, place, now_year, "--to " + now.date_text, &now.declination_deg, &now.model_name))
        return kExitDataError;
    return print(carried_bearing_text(bearing, from, unit, then, now, convergence_deg, place.precision));
}

int run_table_batch(const ThroughTimeRequest& request, ModelSource models, const PlaceContext& defaults, bool all,
                    bool grid, bool country_grid, const std::string& input_path) {
    SurveyOptions survey;
    if (request.format)
        parse_table_format(*request.format, &survey.format);
    survey.header = request.header;
    survey.all = all;
    survey.grid = grid;
    survey.country_grid = country_grid;
    survey.field = request.field;
    survey.precision = defaults.precision;
    survey.default_altitude_m = defaults.altitude_m;
    survey.default_year = defaults.year;
    survey.default_year_text = defaults.date_text;
    // names is held until the batch has run, because the options keep only a plain pointer to the
    // gazetteer.
    const std::shared_ptr<const places::Gazetteer> names = open_place_names();
    survey.gazetteer = names.get();
    // The batch takes ownership of the model source for the whole run.
    SurveyBatch batch(std::move(models), survey);
    return run_survey_batch(batch, input_path.c_str(), stdout, stderr);
}

}  // namespace cli
