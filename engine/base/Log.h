#pragma once
// The engine log: three levels, any number of sinks (console, test capture, file).

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// "Info", "Warning" or "Error".
std::string_view logLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string message;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(const LogLine& line) = 0;
};

/// Writes "[Info] message" (and the other levels) to standard error.
class ConsoleLogSink final : public LogSink {
public:
    void write(const LogLine& line) override;
};

/// Appends every line to a file; the file is opened once and flushed after each line.
class FileLogSink final : public LogSink {
public:
    explicit FileLogSink(const std::string& path);
    ~FileLogSink() override;
    FileLogSink(const FileLogSink&) = delete;
    FileLogSink& operator=(const FileLogSink&) = delete;
    [[nodiscard]] bool isOpen() const { return _file != nullptr; }
    /// Why the file could not be opened (the system's message); empty when it is open.
    [[nodiscard]] const std::string& openError() const { return _openError; }
    void write(const LogLine& line) override;

private:
    std::FILE* _file = nullptr;
    std::string _openError;
};

/// Keeps every line in memory so tests can check exact texts.
class LogCapture final : public LogSink {
public:
    void write(const LogLine& line) override { _lines.push_back(line); }

    [[nodiscard]] const std::vector<LogLine>& lines() const { return _lines; }
    /// True when some line of the level holds exactly this message.
    [[nodiscard]] bool contains(LogLevel level, std::string_view message) const;
    /// True when some line of any level holds exactly this message.
    [[nodiscard]] bool contains(std::string_view message) const;
    /// True when some line's message contains the fragment.
    [[nodiscard]] bool containsFragment(std::string_view fragment) const;
    [[nodiscard]] size_t count(std::string_view message) const;
    [[nodiscard]] size_t count(LogLevel level) const;
    void clear() { _lines.clear(); }

private:
    std::vector<LogLine> _lines;
};

class Log {
public:
    static void info(std::string_view message) { write(LogLevel::Info, message); }
    static void warning(std::string_view message) { write(LogLevel::Warning, message); }
    static void error(std::string_view message) { write(LogLevel::Error, message); }
    static void write(LogLevel level, std::string_view message);

    static void addSink(std::shared_ptr<LogSink> sink);
    static void removeSink(const std::shared_ptr<LogSink>& sink);
    /// The console sink is on by default; tests and tools may switch it off.
    static void setConsoleEnabled(bool enabled);

private:
    struct State;
    static State& state();
};

/// Adds a capture sink for its lifetime (tests).
class ScopedLogCapture {
public:
    ScopedLogCapture() : _capture(std::make_shared<LogCapture>()) { Log::addSink(_capture); }
    ~ScopedLogCapture() { Log::removeSink(_capture); }
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
    LogCapture& operator*() { return *_capture; }
    LogCapture* operator->() { return _capture.get(); }

private:
    std::shared_ptr<LogCapture> _capture;
};

}  // namespace engine
