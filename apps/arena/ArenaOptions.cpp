/*
 * Turns the command-line words into an options record or one error text. Each word is split into a
 * name and an optional inline value, matched against the known options, and its value is checked
 * for form and range before it is kept. Parsing stops at the first error; only when every word was
 * accepted are the options checked against each other. An empty error text means success
 * throughout, so the helpers hand their message straight to the result.
 */
#include "apps/arena/ArenaOptions.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "engine/platform/SystemLocale.h"

namespace arena {

namespace {

/// Reads a whole number within [low, high] into `out`; returns the error text, empty when it fits.
template <class T>
std::string readWholeNumber(const std::string& option, const std::string& text, T low, T high, T& out) {
    const char* end = text.data() + text.size();
    T value{};
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // When the number overflows, from_chars leaves `value` unchanged, so the sign in the text is
    // what tells which bound was missed.
    const bool negativeText = !text.empty() && text.front() == '-';
    const std::string quoted = ", not '" + text + "'";
    // For an int, "99999999999" gets the "at most" message and "-99999999999" the "at least" one.
    if (ec == std::errc::result_out_of_range) {
        return negativeText ? option + " needs a whole number of at least " + std::to_string(low) + quoted
                            : option + " needs a whole number of at most " + std::to_string(high) + quoted;
    }
    // Catches text with no number (empty, or "-5" for an unsigned type), text with something after
    // the number ("12x" stops before the x), and numbers below the range.
    if (ec != std::errc() || ptr != end || value < low) {
        return option + " needs a whole number of at least " + std::to_string(low) + quoted;
    }
    if (value > high) return option + " needs a whole number of at most " + std::to_string(high) + quoted;
    // Written only after all the checks, so `out` keeps its old value on an error.
    out = value;
    return {};
}

/// One command-line word split into its option name and, for "--name=value", the inline value.
struct OptionWord {
    std::string name;
    std::optional<std::string> inlineValue;

    explicit OptionWord(const std::string& word) {
        const size_t equals = word.find('=');
        // Only words beginning with "--" are split, and at the first '=': "--log-file=a=b" gives
        // the value "a=b". "--seed=" gives an empty value, which is not the same as none.
        if (word.rfind("--", 0) == 0 && equals != std::string::npos) {
            name = word.substr(0, equals);
            inlineValue = word.substr(equals + 1);
        } else {
            name = word;
        }
    }
};

/// Counts of levels, matches and seconds: large enough for any run, small enough that a count
/// of frames (60 a second) still fits an int.
constexpr int kMaxCount = 1'000'000;

/// Options that make no sense together; the error text, empty when they fit.
std::string checkCombination(const ArenaOptions& o) {
    // The order of the checks decides which message appears when several rules are broken.
    // Optional numbers are tested for presence, not value, so "--frames 0" counts as given.
    if (!o.replayFile.empty()) {
        // A replay is the recorded run: it takes its seed, level and levels from the file.
        if (o.autoplay) return "--replay plays recorded input; it cannot be combined with --autoplay";
        if (o.seed) return "--replay uses the seed in the recording; it cannot be combined with --seed";
        if (o.level || o.levels) return "--replay uses the levels in the recording; drop --level and --levels";
        if (!o.recordFile.empty()) return "--replay and --record cannot be combined";
    }
    if (o.simulate) {
        // The replay block above has no test for --simulate, so that pair is caught here.
        if (!o.replayFile.empty() || !o.recordFile.empty())
            return "--simulate runs its own matches; it cannot be combined with --record or --replay";
        if (o.frames || o.seconds) return "--simulate plays each match to its end; drop --frames and --seconds";
        // Every match is planned before the first one runs: their number is bounded like a count.
        const int levels = o.levels.value_or(1);
        // Multiplied in 64 bits, because two counts at their limit give 1,000,000,000,000, too
        // large for an int. 1000 matches on 1000 levels just pass; 1000 on 1001 are refused.
        if (int64_t{*o.simulate} * levels > kMaxCount)
            return "--simulate " + std::to_string(*o.simulate) + " with --levels " + std::to_string(levels) +
                   " asks for more than " + std::to_string(kMaxCount) + " matches";
    }
    if (o.frames && o.seconds) return "give --frames or --seconds, not both";
    if (!o.screenshotFile.empty()) {
        if (o.headless) return "--screenshot draws a picture; it cannot be combined with --headless";
        if (o.simulate) return "--screenshot draws one run; it cannot be combined with --simulate";
    }
    // --replay with --levels was refused above, so this concerns plain, recorded and screenshot
    // runs.
    if (o.levels && !o.autoplay && !o.simulate) return "--levels needs --autoplay (or --simulate)";
    return {};
}

}  // namespace

// Written by hand, so a change to the option chain in parseArenaOptions needs one here too. The 4
// shown for --jobs repeats the default in ArenaOptions.
std::string arenaUsage() {
    return "usage: arena [--headless] [--frames N] [--seed N] [--data-dir DIR] [--log-file FILE]\n"
           "             [--audio-out FILE.wav] [--lang CODE] [--device NAME] [--screenshot FILE.png]\n"
           "             [--autoplay] [--seconds N] [--levels K] [--level N] [--record FILE] [--replay FILE]\n"
           "             [--simulate N] [--jobs N]\n"
           "  --headless        run without a window\n"
           "  --frames N        run N frames, then exit\n"
           "  --seed N          seed of the random source (a run is reproducible with it)\n"
           "  --data-dir DIR    folder for save files and preferences\n"
           "  --log-file FILE   also append the log to FILE\n"
           "  --audio-out FILE  write the run's sound to FILE (WAV) instead of playing it\n"
           "  --lang CODE       show the texts in this language (de, de-DE) instead of the system's\n"
           "  --device NAME     run as if on the device of this model name (weak-device rules)\n"
           "  --screenshot FILE render off screen and write the last frame (of --frames or --seconds) to FILE\n"
           "  --autoplay        play by itself; prints one line per finished level\n"
           "  --seconds N       run N game seconds, then exit\n"
           "  --levels K        play K levels in a row (next on a win, retry on a loss), then exit\n"
           "  --level N         start at level N instead of the saved level\n"
           "  --record FILE     write the run's input to FILE\n"
           "  --replay FILE     play FILE's input back (its seed, level and levels too)\n"
           "  --simulate N      N autoplay matches per level, each with its own seed; prints a table\n"
           "  --jobs N          matches --simulate runs at once (4)\n"
           "Every option that takes a value also accepts the form --name=value.\n";
}

ParseResult parseArenaOptions(const std::vector<std::string>& args) {
    ParseResult result;
    ArenaOptions& o = result.options;
    // The loop condition ends parsing after the first error, so that message is never overwritten
    // by a later one. When an option is repeated, the last value stays: "--seed 1 --seed 2" gives
    // 2.
    for (size_t i = 0; i < args.size() && result.error.empty(); ++i) {
        const OptionWord word(args[i]);
        const std::string& name = word.name;
        // The option's value: the inline "=value" or the next word.
        auto value = [&](std::string& out) {
            // The inline form skips the test for a following option, so a value that itself begins
            // with "--" can be given as "--log-file=--x".
            if (word.inlineValue) {
                out = *word.inlineValue;
                return true;
            }
            if (i + 1 >= args.size()) {
                result.error = name + " needs a value";
                return false;
            }
            // "--log-file --data-dir D" forgot the file: the next option is not a value.
            if (args[i + 1].rfind("--", 0) == 0) {
                result.error = name + " needs a value, not the option '" + args[i + 1] + "'";
                return false;
            }
            // Steps past the value so the loop does not read it as an option. A single dash is let
            // through, so "--seed -5" reaches the number check and gets its message there.
            out = args[++i];
            return true;
        };
        // An inline value is refused even if it looks like a yes or no, so "--headless=false" is
        // an error instead of switching the flag on.
        auto flag = [&](bool& out) {
            if (word.inlineValue) {
                result.error = name + " takes no value";
                return;
            }
            out = true;
        };
        std::string text;
        if (name == "--headless") {
            flag(o.headless);
        } else if (name == "--help" || name == "-h") {
            flag(o.help);
        } else if (name == "--frames") {
            int frames = 0;
            // This leaves the whole loop, not just the branch; value() has already set the error.
            if (!value(text)) break;
            result.error = readWholeNumber(name, text, 0, std::numeric_limits<int>::max(), frames);
            // The number goes through a local, so the option stays unset when the text is refused.
            if (result.error.empty()) o.frames = frames;
        } else if (name == "--seed") {
            uint64_t seed = 0;
            if (!value(text)) break;
            result.error = readWholeNumber(name, text, uint64_t{0}, std::numeric_limits<uint64_t>::max(), seed);
            if (result.error.empty()) o.seed = seed;
        } else if (name == "--data-dir") {
            // value() succeeds with an empty text for "--data-dir=" or an empty word, so emptiness
            // needs its own test. The other file, folder and device options follow the same
            // pattern.
            if (value(o.dataDir) && o.dataDir.empty()) result.error = "--data-dir needs a folder";
        } else if (name == "--log-file") {
            if (value(o.logFile) && o.logFile.empty()) result.error = "--log-file needs a file";
        } else if (name == "--lang") {
            if (value(o.lang) && !engine::SystemLocale::parse(o.lang))
                result.error = "--lang needs a language code such as de or de-DE, not '" + o.lang + "'";
        } else if (name == "--device") {
            if (value(o.device) && o.device.empty()) result.error = "--device needs a device name";
        } else if (name == "--audio-out") {
            if (value(o.audioOut) && o.audioOut.empty()) result.error = "--audio-out needs a file";
        } else if (name == "--screenshot") {
            if (value(o.screenshotFile) && o.screenshotFile.empty()) result.error = "--screenshot needs a file";
        } else if (name == "--autoplay") {
            flag(o.autoplay);
        } else if (name == "--seconds" || name == "--levels" || name == "--level" || name == "--simulate" ||
                   name == "--jobs") {
            int number = 0;
            if (!value(text)) break;
            // Zero seconds is allowed, but the other four count from 1: "--levels 0" is answered
            // with "at least 1".
            const int low = name == "--seconds" ? 0 : 1;
            result.error = readWholeNumber(name, text, low, kMaxCount, number);
            if (!result.error.empty()) break;
            if (name == "--seconds") o.seconds = number;
            else if (name == "--levels") o.levels = number;
            else if (name == "--level") o.level = number;
            else if (name == "--simulate") o.simulate = number;
            else o.jobs = number;
        } else if (name == "--record") {
            if (value(o.recordFile) && o.recordFile.empty()) result.error = "--record needs a file";
        } else if (name == "--replay") {
            if (value(o.replayFile) && o.replayFile.empty()) result.error = "--replay needs a file";
        } else {
            // No value was taken on this path, so `i` still points at the option, and the message
            // shows the whole word, inline value included.
            result.error = "unknown option '" + args[i] + "'";
        }
    }
    // Skipped after an error, since the options may then be only partly filled.
    if (result.error.empty()) result.error = checkCombination(o);
    return result;
}

}  // namespace arena
