/*
 * Writes timestamped events as JSON lines and holds the service shared by the whole process. An
 * event goes from record through append to the file, with its time taken from LocalClock. Events
 * before start are dropped, and start itself writes the session line.
 */
#include "engine/platform/Analytics.h"

#include <system_error>

#include "engine/base/Log.h"
#include "engine/platform/LocalClock.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"

namespace engine {

namespace {
std::shared_ptr<AnalyticsService>& installed() {
    static std::shared_ptr<AnalyticsService> service = std::make_shared<LocalAnalytics>();
    return service;
}
}  // namespace

std::filesystem::path LocalAnalytics::file() { return DataFolder::path() / kFileName; }

void LocalAnalytics::start() {
    if (_started) return;
    // Set before the write, so a session line that fails to be written is not tried again by a
    // later start.
    _started = true;
    append({{"event", "session_start"}, {"time", LocalClock::unixSeconds()}});
}

void LocalAnalytics::record(std::string_view event, const nlohmann::json& fields) {
    if (!_started) return;
    nlohmann::json line = {{"event", event}, {"time", LocalClock::unixSeconds()}};
    // Fields that are not an object are ignored. They are assigned last, so a field named "time"
    // replaces the clock's value.
    if (fields.is_object())
        for (auto& [key, value] : fields.items()) line[key] = value;
    append(line);
}

void LocalAnalytics::append(const nlohmann::json& line) {
    const std::filesystem::path path = file();
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    // Texts that are not UTF-8 are replaced rather than failing the whole line.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
    try {
        // One whole line or nothing, so a failed write leaves no half line before the next.
        Files::appendWhole(path.string(), Bytes(text.begin(), text.end()));
    } catch (const FileError& e) {
        Log::warning("[LocalAnalytics::append] " + std::string(e.what()) + "; the moment is not kept.");
    }
}

// The reference stays valid only while the service is owned, so do not keep it across setService.
AnalyticsService& Analytics::service() { return *installed(); }

void Analytics::setService(std::shared_ptr<AnalyticsService> service) {
    installed() = service ? std::move(service) : std::make_shared<LocalAnalytics>();
}

}  // namespace engine
