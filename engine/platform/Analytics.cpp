#include "engine/platform/Analytics.h"

#include <fstream>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/platform/LocalClock.h"
#include "engine/storage/DataFolder.h"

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
    _started = true;
    append({{"event", "session_start"}, {"time", LocalClock::unixSeconds()}});
}

void LocalAnalytics::record(std::string_view event, const nlohmann::json& fields) {
    if (!_started) return;
    nlohmann::json line = {{"event", event}, {"time", LocalClock::unixSeconds()}};
    if (fields.is_object())
        for (auto& [key, value] : fields.items()) line[key] = value;
    append(line);
}

void LocalAnalytics::append(const nlohmann::json& line) {
    const std::filesystem::path path = file();
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::app | std::ios::binary);
    // Texts that are not UTF-8 are replaced rather than failing the whole line.
    if (out) out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    if (!out) Log::warning("[LocalAnalytics::append] Could not write '" + path.string() + "'; the moment is not kept.");
}

AnalyticsService& Analytics::service() { return *installed(); }

void Analytics::setService(std::shared_ptr<AnalyticsService> service) {
    installed() = service ? std::move(service) : std::make_shared<LocalAnalytics>();
}

}  // namespace engine
