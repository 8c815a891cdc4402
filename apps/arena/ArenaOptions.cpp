#include "apps/arena/ArenaOptions.h"

#include <charconv>

namespace arena {

namespace {
template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}
}  // namespace

std::string arenaUsage() {
    return "usage: arena [--headless] [--frames N] [--seed N] [--data-dir DIR] [--log-file FILE]\n"
           "  --headless        run without a window\n"
           "  --frames N        run N frames, then exit\n"
           "  --seed N          seed of the random source (a run is reproducible with it)\n"
           "  --data-dir DIR    folder for save files and preferences\n"
           "  --log-file FILE   also append the log to FILE\n";
}

ParseResult parseArenaOptions(const std::vector<std::string>& args) {
    ParseResult result;
    ArenaOptions& o = result.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                result.error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--frames") {
            int frames = 0;
            if (!value(text)) break;
            if (!parseNumber(text, frames) || frames < 0) {
                result.error = "--frames needs a whole number of at least 0, not '" + text + "'";
                break;
            }
            o.frames = frames;
        } else if (arg == "--seed") {
            uint64_t seed = 0;
            if (!value(text)) break;
            if (!parseNumber(text, seed)) {
                result.error = "--seed needs a whole number of at least 0, not '" + text + "'";
                break;
            }
            o.seed = seed;
        } else if (arg == "--data-dir") {
            if (!value(o.dataDir)) break;
            if (o.dataDir.empty()) {
                result.error = "--data-dir needs a folder";
                break;
            }
        } else if (arg == "--log-file") {
            if (!value(o.logFile)) break;
            if (o.logFile.empty()) {
                result.error = "--log-file needs a file";
                break;
            }
        } else {
            result.error = "unknown option '" + arg + "'";
            break;
        }
    }
    return result;
}

}  // namespace arena
