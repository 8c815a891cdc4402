#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/arena/GameTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

/// Every template under assets/templates, as paths relative to the assets folder.
std::vector<std::string> templatePaths() {
    std::vector<std::string> paths;
    const fs::path root = engine::AssetDatabase::root();
    for (const auto& entry : fs::recursive_directory_iterator(root / "templates"))
        if (entry.path().string().ends_with(".prefab.json"))
            paths.push_back(fs::relative(entry.path(), root).generic_string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

class ContentTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        arena::registerGameTypes();
    }
    void TearDown() override {
        engine::AssetDatabase::unloadAll();
        EngineFixture::TearDown();
    }
};

/// The class names a document gives in "type": every object of the form {"type": name, "id",
/// "enabled", "fields"} (components, data assets, transforms of their own class).
void collectTypeNames(const nlohmann::json& node, std::set<std::string>& names) {
    if (node.is_object()) {
        auto type = node.find("type");
        const bool describesAnObject = type != node.end() && type->is_string() &&
            std::all_of(node.items().begin(), node.items().end(), [](const auto& member) {
                return member.key() == "type" || member.key() == "id" || member.key() == "enabled" || member.key() == "fields";
            });
        if (describesAnObject) names.insert(type->get<std::string>());
    }
    if (node.is_structured())
        for (const auto& child : node) collectTypeNames(child, names);
}

// Classes register from the source file that defines them; one that only documents name could be
// left out of the program without a word. The game's registration must cover every one.
TEST_F(ContentTest, EveryClassTheDocumentsNameIsRegistered) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(engine::AssetDatabase::root())) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream file(entry.path());
        collectTypeNames(nlohmann::json::parse(file), names);
    }
    ASSERT_TRUE(names.contains("GameInitializer"));  // the walk found the documents' classes
    for (const std::string& name : names)
        EXPECT_NE(engine::TypeRegistry::find(name), nullptr) << "no registered class is named " << name;
}

TEST_F(ContentTest, EveryTemplateInstantiatesAndRunsAFewFrames) {
    const auto paths = templatePaths();
    ASSERT_GE(paths.size(), 5u);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        engine::SceneObject* made = nullptr;
        ASSERT_NO_THROW(made = &engine::instantiate(engine::AssetDatabase::loadPrefab(path)));
        step(3);
        engine::Object::destroy(made);
        step();
    }
    for (const auto& line : log().lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.message;
}

TEST(PhysicsLayersTest, ProjectilesTouchWhatTheyShouldAndPassTheRest) {
    engine::PhysicsSettings settings;
    settings.loadFile((engine::AssetDatabase::root() / "settings/physics.json").string());
    struct Case {
        const char* a;
        const char* b;
        bool collide;
    };
    const Case cases[] = {
        // Bullets leave the muzzle aimed at the target's feet: the ground must not stop them.
        {"Bullet", "Default", false},     {"Bullet", "Collectable", false}, {"Bullet", "Bullet", false},
        {"Bullet", "HitBox", true},       {"Bullet", "Enemy", true},        {"Bullet", "Player", true},
        {"Bullet", "Building", true},     {"Bullet", "ActivityZone", false},
        // A grenade lands: the ground ends its flight with a blast.
        {"Grenade", "Default", true},     {"Grenade", "HitBox", true},      {"Grenade", "Collectable", false},
        {"Grenade", "ActivityZone", false},
        // Hit boxes take projectiles and blasts; their touches of other characters reach no one.
        {"HitBox", "HitBox", false},      {"HitBox", "Enemy", false},
        // The activity zone only counts bots.
        {"ActivityZone", "Enemy", true},  {"ActivityZone", "Player", false}, {"ActivityZone", "Building", false},
        {"Player", "Collectable", true},  {"Enemy", "Collectable", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(settings.layersCollide(settings.nameToLayer(c.a), settings.nameToLayer(c.b)), c.collide)
            << c.a << " / " << c.b;
}

TEST(GeneratedContentTest, AssetsMatchWhatTheGeneratorWritesNow) {
    const fs::path source = fs::path(VEXLO_SOURCE_DIR);
    const fs::path out = fs::temp_directory_path() / ("vexlo-content-" + std::to_string(::getpid()));
    fs::remove_all(out);
    const std::string command = "python3 '" + (source / "scripts/content/generate.py").string() + "' --out '" +
                                out.string() + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    int compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), out);
        auto read = [](const fs::path& p) {
            std::ifstream in(p, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        EXPECT_EQ(read(entry.path()), read(source / "assets" / relative))
            << relative << " is stale: run python3 scripts/content/generate.py";
        ++compared;
    }
    EXPECT_GT(compared, 20);
    fs::remove_all(out);
}

}  // namespace
