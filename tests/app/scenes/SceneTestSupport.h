/*
 * Gives a test a running world with a dispatcher and the scene Main already loaded from small JSON
 * documents on disk. SetUp writes the documents and points the asset root at them before the first
 * load, and TearDown unloads the assets and clears the root before the base fixture ends. A test
 * can add documents with writeScene, start a load through loading(), and call settle before it
 * checks sceneLoaded.
 */
#pragma once
// A temporary assets folder with scene documents, and a dispatcher, for scene-flow tests.

#include <filesystem>
#include <fstream>
#include <string>

#include "core/Dispatcher.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneLoading.h"
#include "tests/support/EngineFixture.h"

namespace testing_support {

class SceneFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        _assets = dataDir() / "assets";
        std::filesystem::create_directories(_assets / "scenes");
        engine::AssetDatabase::setRoot(_assets);
        writeScene("Main", R"({"name": "Main", "objects": [{"name": "MainThing"}]})");
        writeScene("Level", R"({"name": "Level", "objects": [{"name": "LevelThing", "children": [{"name": "Child"}]}]})");
        writeScene("Shop", R"({"name": "Shop", "objects": [{"name": "ShopThing"}]})");
        writeScene("Broken", R"({"name": "Broken", "objects": [{"name": "Bad", "components": [{"type": "NoSuchComponent"}]}]})");
        // The text stops inside the objects array, so it fails as JSON, while Broken above parses
        // and fails later, at its component type.
        writeScene("NotJson", "{\"name\": \"NotJson\", \"objects\": [");
        makeObject("Dispatcher").addComponent<Vexlo::Dispatcher>();
        ASSERT_NE(loading().loadScene("Main"), nullptr);
    }
    void TearDown() override {
        engine::AssetDatabase::unloadAll();
        engine::AssetDatabase::setRoot(std::nullopt);
        EngineFixture::TearDown();
    }

    void writeScene(const std::string& name, const std::string& text) {
        std::ofstream(_assets / "scenes" / (name + ".scene.json")) << text;
    }
    engine::SceneLoading& loading() { return engine::SceneLoading::current(); }
    /// Frames until the reads have finished and the loader has acted on them.
    void settle(int frames = 1) {
        // Waiting first keeps the result independent of disk speed.
        loading().waitForReads();
        step(frames);
    }
    [[nodiscard]] bool sceneLoaded(const std::string& name) { return world().findScene(name) != nullptr; }

private:
    std::filesystem::path _assets;
};

}  // namespace testing_support
