#pragma once
// A fresh engine for each test: manual clock, seeded random source, a temporary data folder and
// a log capture. Tests step frames and check exact log lines.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"

namespace testing_support {

class EngineFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    engine::Engine& engine() { return *_engine; }
    engine::World& world() { return _engine->world(); }
    engine::LogCapture& log() { return *_log; }
    const std::filesystem::path& dataDir() const { return _dataDir; }

    /// Runs `frames` frames of `dt` seconds each.
    void step(int frames = 1, float dt = kFrame);
    engine::SceneObject& makeObject(const std::string& name = "GameObject", engine::Transform* parent = nullptr);

private:
    engine::ScopedLogCapture _log;
    std::unique_ptr<engine::Engine> _engine;
    std::filesystem::path _dataDir;
};

}  // namespace testing_support
