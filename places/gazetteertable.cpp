/*
 * Reads the gazetteer's table and turns its text into places. readTableFile opens only a regular
 * file, reads it whole within a size cap, and inflates it when it starts as a gzip stream does.
 * parseTable then splits that text into lines and tab-separated columns, checking each text with
 * textFault and each number with parseDegrees or parseCount. Each failure returns an Error that
 * carries the path, when reading fails, or the line number, when parsing fails.
 */
#include "places/gazetteertable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "numbers/numbers.h"
#include "places/fold.h"

namespace places {
namespace {

constexpr std::size_t kColumns = 7;           // without the alternate names
constexpr std::size_t kColumnsWithNames = 8;  // with them
// Degrees become whole units of 1e-5 degree: 48.85661 is stored as 4885661.
constexpr double kUnitsPerDegree = 1e5;

// The reason a text is not one a terminal may show as it is: "" when it is valid UTF-8 without
// control characters (C0, DEL, or C1, which terminals also obey).
const char* textFault(std::string_view text) {
    // The lead byte of each UTF-8 sequence decides how many bytes the code point takes, so i steps
    // one whole code point at a time.
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x20 || lead == 0x7F)
            return "a control character";
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // A continuation byte (0x80 to 0xBF) or a byte from 0xF8 up is no valid lead: length 0.
        const std::size_t length = (lead & 0xE0) == 0xC0   ? 2
                                   : (lead & 0xF0) == 0xE0 ? 3
                                   : (lead & 0xF8) == 0xF0 ? 4
                                                           : 0;
        // 0xC0 and 0xC1 could only start a two-byte form of an ASCII character, so they are
        // refused. The bound keeps the check of continuation bytes inside the text.
        if (length == 0 || lead == 0xC0 || lead == 0xC1 || i + length > text.size())
            return "no valid UTF-8";
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return "no valid UTF-8";
        // C1 controls U+0080 to U+009F are encoded as C2 80 to C2 9F; U+0085, for example, is C2
        // 85.
        if (lead == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0)
            return "a control character";
        i += length;
    }
    return "";
}

// A decimal number of degrees within limit_deg, to whole 1e-5 degree.
bool parseDegrees(std::string_view text, double limit_deg, std::int32_t* units) {
    double value = 0.0;
    // The negated test also refuses NaN, since any comparison with NaN is false.
    if (!numbers::parse(text, &value) || !(std::abs(value) <= limit_deg))
        return false;
    *units = static_cast<std::int32_t>(std::lround(value * kUnitsPerDegree));
    return true;
}

bool parseCount(std::string_view text, std::uint32_t* value) {
    const char* end = text.data() + text.size();
    // Unsigned from_chars takes no sign and reports result_out_of_range above 4294967295. ptr ==
    // end refuses trailing text such as "12a".
    const auto [ptr, ec] = std::from_chars(text.data(), end, *value);
    return ec == std::errc() && ptr == end && !text.empty();
}

std::string errnoText() {
    return std::strerror(errno);
}

// Inflates a gzip stream of at most kMaxTableText_bytes; refuses a stream cut short and
// anything after its end.
bool inflateGzip(std::string_view compressed, std::string* text, std::string* reason) {
    z_stream stream{};
    // 16 + MAX_WBITS makes zlib expect a gzip header and trailer rather than a raw zlib stream.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
        *reason = "zlib cannot start";
        return false;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    // The output goes through a 64 KiB buffer that is appended to text after each round, so only
    // the text grows.
    char buffer[1 << 16];
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        const std::size_t produced = sizeof buffer - stream.avail_out;
        // Z_BUF_ERROR means inflate made no progress. It counts as an error only when no output
        // came out.
        if (status != Z_OK && status != Z_STREAM_END && !(status == Z_BUF_ERROR && produced > 0)) {
            *reason = status == Z_BUF_ERROR ? "the compressed data is cut short"
                                            : std::string("the compressed data is damaged (") +
                                                  (stream.msg ? stream.msg : "zlib error") + ")";
            inflateEnd(&stream);
            return false;
        }
        // The size is checked before appending, so text never holds more than kMaxTableText_bytes.
        if (text->size() + produced > kMaxTableText_bytes) {
            *reason = "decompresses to more than " + std::to_string(kMaxTableText_bytes >> 20) + " MB";
            inflateEnd(&stream);
            return false;
        }
        text->append(buffer, produced);
        // The input is used up, yet the buffer was not filled and the stream has not ended, so
        // inflate is waiting for bytes the file does not have.
        if (status != Z_STREAM_END && stream.avail_in == 0 && produced < sizeof buffer) {
            *reason = "the compressed data is cut short";
            inflateEnd(&stream);
            return false;
        }
    }
    // Input left after Z_STREAM_END, such as a second gzip member, is refused.
    const bool trailing = stream.avail_in != 0;
    inflateEnd(&stream);
    if (trailing) {
        *reason = "data after the end of the compressed stream";
        return false;
    }
    return true;
}

}  // namespace

Result<std::vector<TablePlace>> parseTable(std::string_view text) {
    std::vector<TablePlace> places;
    std::size_t lineNumber = 0;
    auto fail = [&](const std::string& why) {
        return places::fail(Error::Kind::bad_table, std::string(), lineNumber, why);
    };
    if (!text.empty() && text.back() != '\n') {
        lineNumber = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
        return fail("no line end: the file is cut short");
    }
    std::size_t pos = 0;
    while (pos < text.size()) {
        // The text ends with '\n' here, so find always finds one and end is never npos.
        const std::size_t end = text.find('\n', pos);
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        // Lines ending in CRLF are accepted: the '\r' is dropped before the checks.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;

        std::string_view fields[kColumnsWithNames];
        std::size_t count = 0;
        // count goes on past kColumnsWithNames so that the error gives the real number of columns.
        // Only the first eight are stored.
        for (std::size_t start = 0;; ++count) {
            const std::size_t tab = line.find('\t', start);
            if (count < kColumnsWithNames)
                fields[count] = line.substr(start, tab == std::string_view::npos ? tab : tab - start);
            if (tab == std::string_view::npos) {
                ++count;
                break;
            }
            start = tab + 1;
        }
        // "a\tb", for example, fails with "2 columns, 7 or 8 expected".
        if (count != kColumns && count != kColumnsWithNames)
            return fail(std::to_string(count) + " columns, 7 or 8 expected");
        for (std::size_t i = 0; i < count; ++i) {
            if (const char* fault = textFault(fields[i]); *fault)
                return fail("column " + std::to_string(i + 1) + " holds " + fault);
        }
        TablePlace place;
        if (fields[0].empty())
            return fail("no name");
        // A name that fold reduces to nothing is refused, since there would be no key to search it
        // by.
        if (fold(fields[0]).empty())
            return fail("a name with nothing to search by");
        place.name = fields[0];
        // The ASCII form is kept only when it differs from the name, as TablePlace expects. An
        // empty ASCII column also stays empty.
        if (fields[1] != fields[0])
            place.ascii = fields[1];
        place.region = fields[2];
        place.country = fields[3];
        if (!parseDegrees(fields[4], 90.0, &place.latitude_e5))
            return fail("latitude is no number from -90 to 90");
        if (!parseDegrees(fields[5], 180.0, &place.longitude_e5))
            return fail("longitude is no number from -180 to 180");
        if (!parseCount(fields[6], &place.population))
            return fail("population is no whole number from 0 to " +
                        std::to_string(std::numeric_limits<std::uint32_t>::max()));
        if (count == kColumnsWithNames) {
            const std::string_view names = fields[7];
            // Empty pieces between commas are skipped: "a,,b," gives two alternates.
            for (std::size_t start = 0; start < names.size();) {
                std::size_t comma = names.find(',', start);
                if (comma == std::string_view::npos)
                    comma = names.size();
                if (comma > start)
                    place.alternates.emplace_back(names.substr(start, comma - start));
                start = comma + 1;
            }
        }
        places.push_back(std::move(place));
    }
    if (places.empty()) {
        // A text of only comments or blank lines is refused as a whole, so the error names no
        // line.
        lineNumber = 0;
        return fail("no places");
    }
    return places;
}

Result<std::string> readTableFile(const std::string& path) {
    auto fail = [&](const std::string& why) { return places::fail(Error::Kind::bad_table, path, 0, why); };
    auto unread = [&](const std::string& why) { return places::fail(Error::Kind::cannot_open, path, 0, why); };
    // Non-blocking, so that opening a FIFO returns at once; fstat then refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // cannot_open carries the system's reason, while a file that opens but holds wrong content is
    // reported as bad_table.
    if (fd < 0)
        return unread(errnoText());
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const std::string why = errnoText();
        ::close(fd);
        return unread(why);
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return fail("not a regular file");
    }
    // st_size of a regular file is not negative, so the unsigned cast keeps its value.
    if (static_cast<std::uintmax_t>(status.st_size) > kMaxTableFile_bytes) {
        ::close(fd);
        return fail("larger than " + std::to_string(kMaxTableFile_bytes >> 20) + " MB");
    }
    std::string contents(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t got = 0;
    while (got < contents.size()) {
        const ssize_t n = ::read(fd, contents.data() + got, contents.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const std::string why = errnoText();
            ::close(fd);
            return unread(why);
        }
        // End of file before the size fstat gave: the shorter contents are kept and checked.
        if (n == 0)
            break;  // shrunk while read: what is there is checked like any file
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    contents.resize(got);

    // 0x1F 0x8B are the two bytes every gzip stream starts with.
    const bool gzip = contents.size() >= 2 && static_cast<unsigned char>(contents[0]) == 0x1F &&
                      static_cast<unsigned char>(contents[1]) == 0x8B;
    // A plain text is within the limit of a text already: the file's is lower.
    static_assert(kMaxTableFile_bytes <= kMaxTableText_bytes);
    // Plain text is returned unchanged, and parseTable checks it as it checks inflated text.
    if (!gzip)
        return contents;
    std::string text;
    std::string reason;
    if (!inflateGzip(contents, &text, &reason))
        return fail(reason);
    return text;
}

}  // namespace places
