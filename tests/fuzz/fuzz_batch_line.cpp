// libFuzzer target: arbitrary bytes as the command line's batch input, fed to the batch engine
// whole and again cut in two at a place the input chooses. Beyond the sanitizers' checks it
// asserts what the batch promises whatever it reads:
//   - one output line for every input line, the same whole or cut;
//   - never more than one line's worth kept between two pieces;
//   - a "nan" line only for a line reported as failed (no number without a result printed as
//     if it were one);
//   - every message one line "declimap: line N: ..." with no control byte in it.
#include "cli/batch.h"
#include "model/geomag.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#ifndef DECLIMAP_COEFFICIENTS
#error "DECLIMAP_COEFFICIENTS must name the shipped coefficient file"
#endif

namespace {

struct Run {
    std::string output, messages;
    std::uint64_t read = 0, failed = 0;
};

void check(bool condition, const char* what) {
    if (condition)
        return;
    std::fprintf(stderr, "batch fuzzer: %s\n", what);
    std::abort();
}

// The engine over text, in two calls cut at cut (0: one call), as run_batch feeds it.
Run feed(const MagneticModel& loaded, cli::OutputFormat format, std::string_view text, std::size_t cut) {
    cli::BatchEngine engine(loaded, format, 0.0f, 2003.0f);
    std::string pending(text.substr(0, cut));
    const char* rest = engine.feed(pending.data(), pending.data() + pending.size(), false);
    pending.erase(0, static_cast<std::size_t>(rest - pending.data()));
    check(pending.size() <= cli::kMaxLineBytes, "more than a line kept between two pieces");
    pending.append(text.substr(cut));
    rest = engine.feed(pending.data(), pending.data() + pending.size(), true);
    check(rest == pending.data() + pending.size(), "input left at the end");
    return {engine.output(), engine.messages(), engine.lines_read(), engine.lines_failed()};
}

std::uint64_t count_lines(std::string_view text, std::string_view equal_to, bool any) {
    std::uint64_t count = 0;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string_view::npos; start = end + 1) {
        if (any || text.substr(start, end - start) == equal_to)
            ++count;
    }
    check(start == text.size(), "output does not end with a line end");
    return count;
}

void check_messages(std::string_view messages) {
    std::size_t start = 0;
    for (std::size_t end; (end = messages.find('\n', start)) != std::string_view::npos; start = end + 1) {
        const std::string_view line = messages.substr(start, end - start);
        check(line.substr(0, 15) == "declimap: line ", "a message without its line number");
        for (const char ch : line) {
            const auto byte = static_cast<unsigned char>(ch);
            check(byte >= 0x20 && byte != 0x7f, "a control byte in a message");
        }
    }
    check(start == messages.size(), "a message without its line end");
}

const MagneticModel* shipped_model = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    set_coefficient_file(DECLIMAP_COEFFICIENTS);
    int max_degree = 12;
    geomag(&max_degree);  // ends the process with a message when the file is missing
    shipped_model = new MagneticModel(MagneticModel::loaded());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte chooses the format and where the input is cut; the rest is the input.
    const std::uint8_t choice = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    cli::OutputFormat format;
    format.all = (choice & 1u) != 0;
    format.precision = (choice >> 1) % (cli::kMaxPrecision + 1);
    const std::size_t cut = text.empty() ? 0 : (static_cast<std::size_t>(choice) * 257u) % (text.size() + 1);

    const Run whole = feed(*shipped_model, format, text, 0);
    const Run pieces = feed(*shipped_model, format, text, cut);
    check(pieces.output == whole.output && pieces.messages == whole.messages, "a cut changed the result");
    check(count_lines(whole.output, {}, true) == whole.read, "not one output line for each input line");
    char failure_text[cli::kMaxResultChars];
    const std::string failure(failure_text, cli::PlaceWriter(*shipped_model, format).write_failure(failure_text));
    check(count_lines(whole.output, failure, false) == whole.failed, "a nan line for a line not reported");
    check_messages(whole.messages);
    return 0;
}
