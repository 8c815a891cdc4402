/*
 * Tests how JSON documents become data assets, templates and scenes, and how live objects are
 * cloned. Setup writes a few documents under an asset root, and tests add good or broken ones,
 * load them and compare the objects built. Two reflected test types write their lifecycle hooks to
 * one shared log, which shows both the order of the hooks and that fields were filled in first.
 * Broken documents must raise an error that names the place and leave no objects, scenes or cached
 * assets behind.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/ReflectDefine.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

// The log lives in a function-local static, so it outlasts the objects that write to it and is
// shared between tests. Setup clears it for that reason.
std::vector<std::string>& calls() {
    static std::vector<std::string> c;
    return c;
}

// Refers both to another asset of its own type and to a template, so loading one can pull in
// others.
class TuningSO : public engine::DataAsset {
public:
    int32_t speed = 1;
    std::string label;
    engine::Ref<TuningSO> fallback;
    engine::Ref<engine::Prefab> spawn;
    // Makes unloading visible in the log, with the name showing which asset went and in what
    // order.
    void onDisable() override { calls().push_back("disable " + name()); }
    // The quoted name is what a document puts in its "type" member, and the listed members are the
    // ones its "fields" may set.
    ENGINE_REFLECT(TuningSO, "Test.TuningSO", engine::DataAsset, speed, label, fallback, spawn)
};
ENGINE_REFLECT_DEFINE(TuningSO)

// Records its hooks, and what its references held when awake ran.
class Probe : public engine::Component {
public:
    int32_t value = 0;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<Probe> peer;
    engine::Ref<TuningSO> tuning;
    std::vector<engine::Ref<engine::Transform>> points;

    // The value and the target's name go into the log entry so that a test can prove they were set
    // before awake ran. An unset target adds nothing to the text.
    void awake() override {
        calls().push_back("awake " + name() + " " + std::to_string(value) + (target ? " target=" + target->name() : ""));
    }
    void onEnable() override { calls().push_back("onEnable " + name()); }
    void start() override { calls().push_back("start " + name()); }
    ENGINE_REFLECT(Probe, "Test.Probe", engine::Component, value, target, peer, tuning, points)
};
ENGINE_REFLECT_DEFINE(Probe)

class Unreflected : public engine::Component {};

class AssetsTest : public testing_support::EngineFixture {
protected:
    // The base setup runs first because the asset root is placed under the fixture's data
    // directory. The root is set before any test can load by relative path.
    void SetUp() override {
        EngineFixture::SetUp();
        calls().clear();
        _root = dataDir() / "assets";
        engine::AssetDatabase::setRoot(_root);
        // Fast names Slow and the Unit template, and Unit's component names Fast again. That loop
        // through a template must load, unlike an asset that is its own fallback.
        write("data/Fast.asset.json", R"({"type":"Test.TuningSO","fields":{"speed":9,"label":"fast",
            "fallback":{"asset":"data/Slow.asset.json"},"spawn":{"prefab":"templates/Unit.prefab.json"}}})");
        write("data/Slow.asset.json", R"({"type":"Test.TuningSO","fields":{"speed":2}})");
        // The "gun" id is used before the object that defines it appears, so references cannot be
        // resolved in reading order. Ids may belong to an object or, like unitProbe, to a
        // component. The two probes without a target check that omitted fields are accepted.
        write("templates/Unit.prefab.json", R"({"root":{
            "name":"Unit","tag":"Enemy","layer":11,
            "transform":{"position":{"x":1,"y":2,"z":3},"rotation":{"y":90},"scale":{"x":2,"y":2,"z":2}},
            "components":[{"type":"Test.Probe","id":"unitProbe","fields":{"value":1,"target":{"ref":"gun"},
                           "peer":{"ref":"gun"},"tuning":{"asset":"data/Fast.asset.json"},
                           "points":[{"ref":"gun"},{"ref":"unitProbe"}]}}],
            "children":[
              {"name":"Gun","id":"gun","components":[{"type":"Test.Probe","fields":{"value":2}}]},
              {"name":"Hidden","active":false,"components":[{"type":"Test.Probe","fields":{"value":3}}]}
            ]}})");
    }
    void TearDown() override {
        // The asset cache and root are static, so they are cleared here; otherwise the next test
        // could be handed an asset built from this test's files.
        engine::AssetDatabase::unloadAll();
        engine::AssetDatabase::setRoot(std::nullopt);
        EngineFixture::TearDown();
    }
    // Creates missing folders and replaces a file of the same name, which lets a loop reuse one
    // path. The stream is a temporary, so the text is flushed and the file closed when the
    // statement ends, before anything loads it.
    void write(const std::string& relative, const std::string& text) {
        fs::create_directories((_root / relative).parent_path());
        std::ofstream(_root / relative) << text;
    }
    // Counts root objects over the loaded scenes. Children are left out, but a partly built tree
    // left behind as a root would still raise the number.
    size_t objectCount() {
        size_t n = 0;
        for (engine::Scene* scene : world().loadedScenes()) n += scene->rootCount();
        return n;
    }

    fs::path _root;
};

TEST_F(AssetsTest, DataAssetsLoadOncePerPath) {
    TuningSO& fast = engine::AssetDatabase::load<TuningSO>("data/Fast.asset.json");
    // The path is normalised before the lookup, so another spelling of it finds the same instance.
    EXPECT_EQ(&engine::AssetDatabase::load<TuningSO>("./data//Fast.asset.json"), &fast);
    // The asset's name is the file name without its folder and the .asset.json ending.
    EXPECT_EQ(fast.name(), "Fast");
    EXPECT_EQ(fast.assetPath(), "data/Fast.asset.json");
    EXPECT_EQ(fast.speed, 9);
    EXPECT_EQ(fast.label, "fast");
    ASSERT_TRUE(fast.fallback);
    // A reference inside a document goes through the same cache as a direct load, so both give one
    // object.
    EXPECT_EQ(fast.fallback.get(), &engine::AssetDatabase::load<TuningSO>("data/Slow.asset.json"));
    ASSERT_TRUE(fast.spawn);
    EXPECT_EQ(fast.spawn.get(), &engine::AssetDatabase::loadPrefab("templates/Unit.prefab.json"));

    // Holding a reference does not keep the asset alive: it turns empty on unloading. From here on
    // the plain reference `fast` must not be used.
    engine::Ref<TuningSO> held(&fast);
    engine::AssetDatabase::unloadAll();
    EXPECT_FALSE(held);
    // Fast, which was loaded first, is disabled first, and Slow appears once although two routes
    // led to it.
    EXPECT_EQ(calls(), (std::vector<std::string>{"disable Fast", "disable Slow"}));
}

TEST_F(AssetsTest, TemplateInstantiatesWithResolvedFieldsThenLifecycle) {
    engine::Prefab& prefab = engine::AssetDatabase::loadPrefab("templates/Unit.prefab.json");
    engine::SceneObject& unit = engine::instantiate(prefab);

    // Fields and references were set before awake ran; hidden objects wait for activation.
    EXPECT_EQ(calls(), (std::vector<std::string>{"awake Unit 1 target=Gun", "onEnable Unit", "awake Gun 2",
                                                 "onEnable Gun"}));
    EXPECT_EQ(unit.tag(), "Enemy");
    EXPECT_EQ(unit.layer(), 11);
    EXPECT_EQ(unit.transform().localPosition(), engine::Vector3(1, 2, 3));
    // Angles are compared with a tolerance because they pass through the stored rotation and back.
    EXPECT_NEAR(unit.transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(unit.transform().localScale(), engine::Vector3(2, 2, 2));
    ASSERT_EQ(unit.childCount(), 2u);
    engine::SceneObject& gun = *unit.childAt(0);
    auto* probe = unit.getComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    // The id "gun" names an object, but what arrives depends on the field's type: the object
    // itself for target, its Probe for peer and its transform in points.
    EXPECT_EQ(probe->target.get(), &gun);
    EXPECT_EQ(probe->peer.get(), gun.getComponent<Probe>());
    EXPECT_EQ(probe->tuning.get(), &engine::AssetDatabase::load<TuningSO>("data/Fast.asset.json"));
    ASSERT_EQ(probe->points.size(), 2u);
    EXPECT_EQ(probe->points[0].get(), &gun.transform());
    // unitProbe names a component, and a field that wants a transform gets the one on that
    // component's object.
    EXPECT_EQ(probe->points[1].get(), &unit.transform());

    // Instantiating runs awake and onEnable at once, while start waits for the next frame.
    step();
    EXPECT_EQ(calls().back(), "start Gun");
    calls().clear();
    // Activation runs the postponed hooks inside this call, with no frame needed.
    unit.childAt(1)->setActive(true);
    EXPECT_EQ(calls(), (std::vector<std::string>{"awake Hidden 3", "onEnable Hidden"}));
}

TEST_F(AssetsTest, InstantiateAtPositionRotationAndParent) {
    engine::Prefab& prefab = engine::AssetDatabase::loadPrefab("templates/Unit.prefab.json");
    engine::SceneObject& holder = makeObject("Holder");
    holder.transform().setPosition({10, 0, 0});
    engine::SceneObject& unit =
        engine::instantiate(prefab, engine::Vector3(0, 5, 0), engine::math::euler(0, 45, 0), &holder.transform());
    EXPECT_EQ(unit.parentObject(), &holder);
    EXPECT_NEAR(engine::math::distance(unit.transform().position(), {0, 5, 0}), 0.0f, 1e-4f);
    EXPECT_NEAR(unit.transform().eulerAngles().y, 45.0f, 1e-3f);
    // With the holder at x = 10, a world position of 0, 5, 0 gives a local one of 0 - 10, 5, 0.
    EXPECT_NEAR(engine::math::distance(unit.transform().localPosition(), {-10, 5, 0}), 0.0f, 1e-4f);
}

TEST_F(AssetsTest, BadDocumentsNameFileObjectAndFieldAndLeaveNothing) {
    struct Case {
        const char* document;
        const char* object;
        const char* field;
    };
    // Each document has one mistake. The expected object is the path of names from the root, as in
    // A/B. The field is a component's type and member joined by a dot, the type alone when the
    // type cannot be used, or the plain key for members of the object. A data asset type exists
    // but is still refused as a component.
    const Case cases[] = {
        {R"({"root":{"name":"A","components":[{"type":"Test.Nope"}]}})", "A", "Test.Nope"},
        {R"({"root":{"name":"A","children":[{"name":"B","components":[{"type":"Test.Probe","fields":{"valu":1}}]}]}})",
         "A/B", "Test.Probe.valu"},
        {R"({"root":{"name":"A","components":[{"type":"Test.Probe","fields":{"target":{"ref":"ghost"}}}]}})", "A",
         "Test.Probe.target"},
        {R"({"root":{"name":"A","components":[{"type":"Test.Probe","fields":{"value":"high"}}]}})", "A",
         "Test.Probe.value"},
        {R"({"root":{"name":"A","components":[{"type":"Test.Probe","fields":{"tuning":{"asset":"data/None.asset.json"}}}]}})",
         "A", "Test.Probe.tuning"},
        {R"({"root":{"name":"A","layer":40}})", "A", "layer"},
        {R"({"root":{"name":"A","colour":"red"}})", "A", "colour"},
        {R"({"root":{"name":"A","transform":{"position":{"x":"1"}}}})", "A", "transform.position"},
        {R"({"root":{"name":"A","components":[{"type":"Test.TuningSO"}]}})", "A", "Test.TuningSO"},
    };
    int index = 0;
    for (const Case& c : cases) {
        const std::string path = "templates/Bad" + std::to_string(index++) + ".prefab.json";
        write(path, c.document);
        // Taken before the attempt, so the comparison below measures what this document alone left
        // behind.
        const size_t before = objectCount();
        // Loading and instantiating share one try block, so the test accepts the error from either
        // stage.
        try {
            engine::instantiate(engine::AssetDatabase::loadPrefab(path));
            ADD_FAILURE() << "no error for " << c.document;
        } catch (const engine::DocumentError& e) {
            EXPECT_EQ(e.file(), path);
            EXPECT_EQ(e.object(), c.object) << e.what();
            EXPECT_EQ(e.field(), c.field) << e.what();
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
        }
        EXPECT_EQ(objectCount(), before) << c.document;
        // A leftover component would run its start hook in this frame, and the empty log shows
        // there is none.
        step();
        EXPECT_TRUE(calls().empty()) << c.document;
    }
}

TEST_F(AssetsTest, DocumentsBeyondTheirBoundsOrNotJsonAreRefusedWithTheFileAndThePlaceNamed) {
    // One byte over the limit of 1024, which is where the 1025 in the messages comes from.
    const std::string longName(engine::AssetDatabase::kMaxNameBytes + 1, 'n');
    struct Case {
        const char* label;
        std::string document;
        std::string object;
        std::string field;
        std::string reason;
    };
    const Case cases[] = {
        {"a NaN literal", "{\"root\":{\"name\":\"A\",\n \"transform\":{\"position\":{\"x\":NaN}}}}", "", "",
         "the document is not valid JSON: parse error at line 2, column 31: syntax error while parsing value - "
         "invalid literal; last read: '\"x\":N'"},
        {"a name too long", R"({"root":{"name":"A","children":[{"name":")" + longName + R"("}]}})", "A", "name",
         "the name holds 1025 bytes, more than the 1024 it may hold"},
        {"a tag too long", R"({"root":{"name":"A","tag":")" + longName + R"("}})", "A", "tag",
         "the tag holds 1025 bytes, more than the 1024 it may hold"},
        {"an id too long", R"({"root":{"name":"A","id":")" + longName + R"("}})", "A", "id",
         "the id holds 1025 bytes, more than the 1024 it may hold"},
    };
    int index = 0;
    for (const Case& c : cases) {
        const std::string path = "templates/Bounded" + std::to_string(index++) + ".prefab.json";
        write(path, c.document);
        try {
            engine::instantiate(engine::AssetDatabase::loadPrefab(path));
            ADD_FAILURE() << c.label << ": loaded";
        } catch (const engine::DocumentError& e) {
            EXPECT_EQ(e.file(), path) << c.label;
            EXPECT_EQ(e.object(), c.object) << c.label;
            EXPECT_EQ(e.field(), c.field) << c.label;
            EXPECT_EQ(e.reason(), c.reason) << c.label;
        }
    }
    // The longest name allowed still loads.
    write("templates/LongName.prefab.json",
          R"({"root":{"name":")" + std::string(engine::AssetDatabase::kMaxNameBytes, 'n') + R"("}})");
    // Exactly 1024 bytes must pass, which fixes the limit as inclusive.
    EXPECT_EQ(engine::instantiate(engine::AssetDatabase::loadPrefab("templates/LongName.prefab.json")).name().size(),
              engine::AssetDatabase::kMaxNameBytes);

    // A document larger than a document may be is refused before it is read: a sparse file
    // costs no disk.
    write("templates/Huge.prefab.json", R"({"root":{"name":"A"}})");
    // Extends the small file by setting its size. The limit is 64 × 1024 × 1024 = 67108864 bytes,
    // so this is one byte too many.
    fs::resize_file(_root / "templates/Huge.prefab.json", engine::AssetDatabase::kMaxDocumentBytes + 1);
    try {
        (void)engine::AssetDatabase::loadPrefab("templates/Huge.prefab.json");
        ADD_FAILURE() << "a huge document loaded";
    } catch (const engine::DocumentError& e) {
        EXPECT_EQ(e.file(), "templates/Huge.prefab.json");
        EXPECT_EQ(e.reason(), "the document holds 67108865 bytes, more than the 67108864 a document may hold");
    }
}

TEST_F(AssetsTest, ATemplateWithManySiblingsBuildsEveryOneInOrder) {
    // Twenty thousand children of one root, each with an id another one refers to.
    constexpr int kChildren = 20'000;
    std::string text = R"({"root":{"name":"Root","children":[)";
    // Each child's number goes into its name and its x position, so order and field values can
    // both be checked. A comma precedes every entry except the first.
    for (int i = 0; i < kChildren; ++i)
        text += (i ? "," : "") + std::string(R"({"name":"C)") + std::to_string(i) + R"(","id":"c)" + std::to_string(i) +
                R"(","transform":{"position":{"x":)" + std::to_string(i) + "}}}";
    write("templates/Many.prefab.json", text + "]}}");
    engine::SceneObject& root = engine::instantiate(engine::AssetDatabase::loadPrefab("templates/Many.prefab.json"));
    ASSERT_EQ(root.transform().childCount(), static_cast<size_t>(kChildren));
    // Matches are counted and compared once, so a wrong order gives one failure and not thousands.
    int inOrder = 0;
    for (int i = 0; i < kChildren; ++i) {
        const engine::Transform* child = root.transform().getChild(i);
        // The comparison adds 1 or 0. Whole numbers of this size are exact as floats, so the
        // position can be tested for equality.
        inOrder += child->name() == "C" + std::to_string(i) && child->localPosition().x == static_cast<float>(i);
    }
    EXPECT_EQ(inOrder, kChildren);
}

TEST_F(AssetsTest, BadDataAssetsAreNotKept) {
    write("data/Wrong.asset.json", R"({"type":"Test.TuningSO","fields":{"speed":true}})");
    write("data/Unknown.asset.json", R"({"type":"Test.Missing"})");
    write("data/Cycle.asset.json", R"({"type":"Test.TuningSO","fields":{"fallback":{"asset":"data/Cycle.asset.json"}}})");
    try {
        (void)engine::AssetDatabase::loadAsset("data/Wrong.asset.json");
        ADD_FAILURE();
    } catch (const engine::DocumentError& e) {
        // For a data asset the object is the asset's name, and the field stands without the type
        // in front, unlike a component's field.
        EXPECT_EQ(e.object(), "Wrong");
        EXPECT_EQ(e.field(), "speed");
    }
    // A failed load must not stay in the cache, or a later load would receive a half-filled asset.
    EXPECT_FALSE(engine::AssetDatabase::isLoaded("data/Wrong.asset.json"));
    EXPECT_THROW((void)engine::AssetDatabase::loadAsset("data/Unknown.asset.json"), engine::DocumentError);
    // The fallback asks for the asset that is still being loaded; this has to end in an error and
    // not in endless recursion.
    EXPECT_THROW((void)engine::AssetDatabase::loadAsset("data/Cycle.asset.json"), engine::DocumentError);
    EXPECT_THROW((void)engine::AssetDatabase::loadAsset("data/Absent.asset.json"), engine::DocumentError);
    // The file exists but holds a template, so asking for it as a data asset is refused.
    EXPECT_THROW((void)engine::AssetDatabase::load<TuningSO>("templates/Unit.prefab.json"), engine::DocumentError);
}

/// A scene whose objects are nested `depth` levels deep through "children".
std::string nestedChildren(int depth) {
    std::string text = R"({"objects":[)";
    // A depth of 2 gives an object whose children hold one object with an empty children list. The
    // second loop closes what this one opened.
    for (int i = 0; i < depth; ++i) text += R"({"name":"n","children":[)";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "]}";
}

TEST_F(AssetsTest, DocumentsNestedTooDeeplyAreRefusedWithTheFileNamed) {
    struct Case {
        const char* label;
        std::string text;
        std::string reason;
    };
    // Two limits are at work. Each nested object opens two JSON levels, itself and its children
    // array, so 257 of them make 2 + 514 = 516 levels, within 1024, and meet the limit of 256
    // objects. At 30,000 the JSON limit is reached first.
    const Case cases[] = {
        {"arrays 100,000 deep in objects",
         R"({"objects":)" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "the document nests deeper than 1024 levels"},
        {"children 30,000 deep", nestedChildren(30000), "the document nests deeper than 1024 levels"},
        {"children 257 deep", nestedChildren(257), "objects nest deeper than 256 levels"},
    };
    const size_t scenes = world().loadedScenes().size();
    for (const Case& c : cases) {
        // The same path is written again for each case, so a failed load must not leave anything
        // that the next one would pick up.
        write("scenes/Deep.scene.json", c.text);
        try {
            engine::loadScene("scenes/Deep.scene.json");
            ADD_FAILURE() << c.label << ": loaded";
        } catch (const engine::DocumentError& e) {
            EXPECT_EQ(e.file(), "scenes/Deep.scene.json") << c.label;
            EXPECT_EQ(e.reason(), c.reason) << c.label;
        }
        EXPECT_EQ(world().loadedScenes().size(), scenes) << c.label;
    }
    // Templates are held to the same limit on JSON depth as scenes.
    write("templates/Deep.prefab.json", R"({"root":)" + std::string(5000, '[') + std::string(5000, ']') + "}");
    EXPECT_THROW((void)engine::AssetDatabase::loadPrefab("templates/Deep.prefab.json"), engine::DocumentError);

    // The deepest nesting allowed still loads.
    write("scenes/Deep.scene.json", nestedChildren(256));
    engine::Scene& scene = engine::loadScene("scenes/Deep.scene.json");
    int depth = 0;
    // Follows the first child down until there is none, which relies on childAt giving null for an
    // object without children.
    for (engine::SceneObject* o = scene.rootObjects().front(); o; o = o->childAt(0)) ++depth;
    EXPECT_EQ(depth, 256);
}

TEST_F(AssetsTest, SceneDocumentLoadsIntoANewScene) {
    // First refers to an object that comes later in the list. Second's component is disabled, so
    // it gets awake but no onEnable.
    write("scenes/Arena.scene.json", R"({"name":"Arena","objects":[
        {"name":"First","components":[{"type":"Test.Probe","fields":{"value":1,"target":{"ref":"second"}}}]},
        {"name":"Second","id":"second","components":[{"type":"Test.Probe","enabled":false,"fields":{"value":2}}]}]})");
    engine::Scene& scene = engine::loadScene("scenes/Arena.scene.json");
    EXPECT_EQ(scene.name(), "Arena");
    EXPECT_EQ(scene.path(), "scenes/Arena.scene.json");
    ASSERT_EQ(scene.rootCount(), 2u);
    EXPECT_EQ(calls(), (std::vector<std::string>{"awake First 1 target=Second", "onEnable First", "awake Second 2"}));

    // The first object is valid and the second gives an object where an array is needed. The whole
    // scene must be dropped, not kept with the part that worked.
    write("scenes/Broken.scene.json", R"({"objects":[{"name":"Ok"},{"name":"Bad","components":[{"type":"Test.Probe","fields":{"points":{}}}]}]})");
    const size_t scenes = world().loadedScenes().size();
    try {
        engine::loadScene("scenes/Broken.scene.json");
        ADD_FAILURE();
    } catch (const engine::DocumentError& e) {
        EXPECT_EQ(e.object(), "Bad");
        EXPECT_EQ(e.field(), "Test.Probe.points");
    }
    EXPECT_EQ(world().loadedScenes().size(), scenes);
    EXPECT_EQ(world().findScene("Broken"), nullptr);
}

TEST_F(AssetsTest, CloneCopiesFieldsAndPointsInnerReferencesAtTheCopy) {
    engine::SceneObject& unit = engine::instantiate(engine::AssetDatabase::loadPrefab("templates/Unit.prefab.json"));
    engine::SceneObject& outside = makeObject("Outside");
    // These edits are made to the live object after it was built, so the copy shows whether
    // cloning reads current values or goes back to the template.
    unit.getComponent<Probe>()->value = 42;
    unit.childAt(0)->getComponent<Probe>()->target = &outside;
    unit.transform().setPosition({7, 0, 0});
    calls().clear();

    engine::SceneObject& copy = engine::clone(unit);
    EXPECT_NE(&copy, &unit);
    EXPECT_EQ(copy.name(), "Unit");
    EXPECT_EQ(copy.tag(), "Enemy");
    EXPECT_EQ(copy.transform().position(), engine::Vector3(7, 0, 0));
    ASSERT_EQ(copy.childCount(), 2u);
    EXPECT_FALSE(copy.childAt(1)->activeSelf());
    auto* probe = copy.getComponent<Probe>();
    EXPECT_EQ(probe->value, 42);
    // References to objects inside the cloned tree are moved to their counterparts in the copy.
    // Assets are shared with the original, and a reference to an object outside the tree still
    // points at that object.
    EXPECT_EQ(probe->target.get(), copy.childAt(0));
    EXPECT_EQ(probe->peer.get(), copy.childAt(0)->getComponent<Probe>());
    EXPECT_EQ(probe->points[1].get(), &copy.transform());
    EXPECT_EQ(probe->tuning.get(), unit.getComponent<Probe>()->tuning.get());
    EXPECT_EQ(copy.childAt(0)->getComponent<Probe>()->target.get(), &outside);
    // Hidden is copied while inactive, so its hooks do not appear. The names of the targets show
    // that references were already in place when awake ran.
    EXPECT_EQ(calls(), (std::vector<std::string>{"awake Unit 42 target=Gun", "onEnable Unit", "awake Gun 2 target=Outside",
                                                 "onEnable Gun"}));

    engine::SceneObject& odd = makeObject("Odd");
    odd.addComponent<Unreflected>();
    const size_t before = objectCount();
    // A component without reflection cannot be copied, so cloning throws, and the unchanged count
    // shows that no partial copy remains.
    EXPECT_THROW(engine::clone(odd), engine::EngineError);
    EXPECT_EQ(objectCount(), before);
}

TEST_F(AssetsTest, ResourcesByPath) {
    write("Resources/Tuning/Base.asset.json", R"({"type":"Test.TuningSO","fields":{"speed":5}})");
    write("Resources/Tables/Keys.csv", "key,en\n");
    // Paths are relative to the Resources folder and carry no file ending.
    ASSERT_NE(engine::Resources::load<TuningSO>("Tuning/Base"), nullptr);
    EXPECT_EQ(engine::Resources::load<TuningSO>("Tuning/Base")->speed, 5);
    // Unlike the asset database, a missing resource gives null here and does not throw.
    EXPECT_EQ(engine::Resources::load<TuningSO>("Tuning/Missing"), nullptr);
    EXPECT_EQ(engine::Resources::loadText("Tables/Keys"), "key,en\n");
    EXPECT_FALSE(engine::Resources::loadText("Tables/Nothing"));
    // The path exists as a data asset, but a request for a template does not match it.
    EXPECT_EQ(engine::Resources::loadPrefab("Tuning/Base"), nullptr);
}

}  // namespace
