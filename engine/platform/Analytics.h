#pragma once
// The analytics service: started once at launch, then told of notable moments (scene loads).
// The default service keeps everything on this machine, as JSON lines in the data folder's
// "analytics.jsonl", and sends nothing anywhere.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    /// Begins a session; the first call only.
    virtual void start() = 0;
    [[nodiscard]] virtual bool started() const = 0;
    /// Records one moment; ignored before start.
    virtual void record(std::string_view event, const nlohmann::json& fields) = 0;
};

/// One JSON object per line: {"event": ..., "time": unix seconds, ...fields}.
class LocalAnalytics final : public AnalyticsService {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    void start() override;
    [[nodiscard]] bool started() const override { return _started; }
    void record(std::string_view event, const nlohmann::json& fields) override;
    /// The file of the current data folder.
    [[nodiscard]] static std::filesystem::path file();

private:
    void append(const nlohmann::json& line);
    bool _started = false;
};

class Analytics {
public:
    [[nodiscard]] static AnalyticsService& service();
    /// Replaces the service (a fresh LocalAnalytics when null); tests use it between cases.
    static void setService(std::shared_ptr<AnalyticsService> service);
    static void start() { service().start(); }
    static void record(std::string_view event, const nlohmann::json& fields = nlohmann::json::object()) {
        service().record(event, fields);
    }
};

}  // namespace engine
