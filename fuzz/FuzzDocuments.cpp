// The document loaders: the input is one document, loaded as the kind this target was built for
// (FUZZ_DOCUMENT_KIND: 0 scene, 1 template, 2 data asset, 3 physics settings).

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/DocumentError.h"
#include "engine/assets/Instantiate.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/scene/World.h"
#include "engine/storage/DataFolder.h"
#include "fuzz/FuzzSupport.h"

namespace {

void loadOnce(const uint8_t* data, size_t size) {
    const std::filesystem::path root = fuzz_support::scratchFolder() / "assets";
    switch (FUZZ_DOCUMENT_KIND) {
        case 0: {
            fuzz_support::writeFile(root / "scenes/Fuzz.scene.json", data, size);
            engine::Scene& scene = engine::loadScene("scenes/Fuzz.scene.json");
            fuzz_support::sharedEngine().step(1.0f / 60.0f);  // the first frame's hooks run too
            engine::World::current().unloadScene(scene);
            break;
        }
        case 1: {
            fuzz_support::writeFile(root / "templates/Fuzz.prefab.json", data, size);
            engine::SceneObject& object = engine::instantiate(engine::AssetDatabase::loadPrefab("templates/Fuzz.prefab.json"));
            engine::Object::destroyImmediate(&object);
            break;
        }
        case 2:
            fuzz_support::writeFile(root / "data/Fuzz.asset.json", data, size);
            (void)engine::AssetDatabase::loadAsset("data/Fuzz.asset.json");
            break;
        default: {
            engine::PhysicsSettings settings;
            settings.loadJson(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::sharedEngine();
    static const bool configured = [] {
        engine::AssetDatabase::setRoot(fuzz_support::scratchFolder() / "assets");
        engine::DataFolder::setOverride((fuzz_support::scratchFolder() / "data").string());
        return true;
    }();
    (void)configured;
    try {
        loadOnce(data, size);
    } catch (const std::exception&) {
        // DocumentError and the like: a refusal, which is what bad input should get.
    }
    engine::AssetDatabase::unloadAll();
    return 0;
}
