/*
 * Builds a fresh engine over a temporary data folder for each test and removes both afterwards.
 * The folder and VEXLO_DATA_DIR have to be ready before the engine is created, and the engine has
 * to be gone before they are removed. The variable belongs to the whole process, so two fixtures
 * cannot be active in it at once.
 */
#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <cstdlib>
#include <random>

#include "engine/base/Random.h"
#include "engine/platform/Screen.h"

namespace testing_support {

void EngineFixture::SetUp() {
    engine::Log::setConsoleEnabled(std::getenv("VEXLO_TEST_LOG") != nullptr);
    engine::Random::seed(12345);
    engine::Screen::reset();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string testName = info->name();
    // A slash in the name would split the folder name into two path levels.
    std::replace(testName.begin(), testName.end(), '/', '_');  // parameterised tests
    _dataDir = std::filesystem::temp_directory_path() /
               ("vexlo-test-" + std::to_string(std::random_device{}()) + "-" + testName);
    std::filesystem::create_directories(_dataDir);
    // The storage module reads its data folder from here, so no test touches the user's folder.
    ::setenv("VEXLO_DATA_DIR", _dataDir.c_str(), 1);
    _engine = std::make_unique<engine::Engine>();
}

void EngineFixture::TearDown() {
    _engine.reset();
    ::unsetenv("VEXLO_DATA_DIR");
    // With an error code, a failed removal does not throw and so cannot fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(_dataDir, ignored);
}

void EngineFixture::step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) _engine->step(dt);
}

engine::SceneObject& EngineFixture::makeObject(const std::string& name, engine::Transform* parent) {
    return engine::SceneObject::create(name, parent);
}

}  // namespace testing_support
