/*
 * Sends each log message to standard error, if enabled, and then to the registered sinks in the
 * order they were added. Log::write is the single entry: it copies the sink list under the mutex,
 * builds one LogLine and hands it to each sink in turn. The list and the console switch live in
 * one shared State. The file sink appends to disk, while the capture sink answers searches over
 * the lines it has kept.
 */
#include "engine/base/Log.h"

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <cstdio>

namespace engine {

std::string_view logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "Info";
        case LogLevel::Warning: return "Warning";
        case LogLevel::Error: return "Error";
    }
    return "Info";
}

void ConsoleLogSink::write(const LogLine& line) {
    // The %s needs a terminated string; data() provides one because logLevelName returns only
    // string literals.
    std::fprintf(stderr, "[%s] %s\n", logLevelName(line.level).data(), line.message.c_str());
}

FileLogSink::FileLogSink(const std::string& path) : _file(std::fopen(path.c_str(), "a")) {
    // errno must be read before another library call can change it.
    if (!_file) _openError = std::strerror(errno);
}

FileLogSink::~FileLogSink() {
    if (_file) std::fclose(_file);
}

void FileLogSink::write(const LogLine& line) {
    // After a failed open the sink stays usable but drops its lines; isOpen() and openError() tell
    // the caller.
    if (!_file) return;
    std::fprintf(_file, "[%s] %s\n", logLevelName(line.level).data(), line.message.c_str());
    std::fflush(_file);
}

bool LogCapture::contains(LogLevel level, std::string_view message) const {
    return std::any_of(_lines.begin(), _lines.end(),
                       [&](const LogLine& l) { return l.level == level && l.message == message; });
}

bool LogCapture::contains(std::string_view message) const {
    return std::any_of(_lines.begin(), _lines.end(), [&](const LogLine& l) { return l.message == message; });
}

bool LogCapture::containsFragment(std::string_view fragment) const {
    return std::any_of(_lines.begin(), _lines.end(),
                       [&](const LogLine& l) { return l.message.find(fragment) != std::string::npos; });
}

size_t LogCapture::count(std::string_view message) const {
    return static_cast<size_t>(
        std::count_if(_lines.begin(), _lines.end(), [&](const LogLine& l) { return l.message == message; }));
}

size_t LogCapture::count(LogLevel level) const {
    return static_cast<size_t>(
        std::count_if(_lines.begin(), _lines.end(), [&](const LogLine& l) { return l.level == level; }));
}

struct Log::State {
    std::mutex mutex;
    std::vector<std::shared_ptr<LogSink>> sinks;
    ConsoleLogSink console;
    bool consoleEnabled = true;
};

Log::State& Log::state() {
    // Built on first use, so code that logs during static initialisation finds it ready.
    static State s;
    return s;
}

void Log::write(LogLevel level, std::string_view message) {
    State& s = state();
    // Sinks may be changed from a sink's own write (rare); iterate a copy.
    std::vector<std::shared_ptr<LogSink>> sinks;
    {
        // The lock covers only the copy. std::mutex is not recursive, so a sink calling addSink
        // from its write would deadlock if it were still held. The copied pointers also keep a
        // sink alive if it is removed meanwhile; it still receives this line.
        std::lock_guard lock(s.mutex);
        sinks = s.sinks;
    }
    LogLine line{level, std::string(message)};
    if (s.consoleEnabled) s.console.write(line);
    for (auto& sink : sinks) sink->write(line);
}

void Log::addSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(state().mutex);
    state().sinks.push_back(std::move(sink));
}

void Log::removeSink(const std::shared_ptr<LogSink>& sink) {
    std::lock_guard lock(state().mutex);
    auto& sinks = state().sinks;
    // Takes out every entry with this pointer, so a sink added twice goes in one call; an unknown
    // one changes nothing.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::setConsoleEnabled(bool enabled) { state().consoleEnabled = enabled; }

}  // namespace engine
