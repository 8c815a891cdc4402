// Sprite atlases: their document, their picture and the sprites other documents reach in them.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/reflect/FieldTraits.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture2D.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Writes a real picture and an atlas document to disk for each test and points the asset database
// at them, so loading goes through the files.
class SpriteAtlasTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        std::filesystem::create_directories(dataDir() / "ui");
        Texture2D picture(8, 4, Color::red());
        // One green pixel in the right half, inside the "dot" rectangle, marks the picture so that
        // a test can recognise it after loading.
        picture.setPixel(6, 3, Color::green());
        ASSERT_TRUE(picture.savePng(dataDir() / "ui" / "atlas.png"));
        // In a rect, z and w are width and height. The stream is a temporary, so the file is
        // closed and complete when this statement ends.
        std::ofstream(dataDir() / "ui" / "Atlas.asset.json") << R"({"type": "engine.SpriteAtlas", "fields": {
            "texture": "ui/atlas.png", "sprites": [
                {"name": "card", "rect": {"x": 0, "y": 0, "z": 4, "w": 4}, "border": {"x": 1, "y": 2, "z": 1, "w": 1}},
                {"name": "dot", "rect": {"x": 4, "y": 0, "z": 4, "w": 4}}]}})";
        AssetDatabase::setRoot(dataDir());
    }
    void TearDown() override {
        // Assets are unloaded while their root is still set, and before the base fixture goes
        // down, so the next test loads its own files afresh.
        AssetDatabase::unloadAll();
        AssetDatabase::setRoot(std::nullopt);
        EngineFixture::TearDown();
    }
    Object* resolve(const Json& reference) {
        AssetReferenceResolver resolver;
        // The predicate limits the result to sprites, which is why a reference to the atlas itself
        // is turned down.
        return resolver.resolve(reference, [](Object* o) { return dynamic_cast<Sprite*>(o) != nullptr; });
    }
};

TEST_F(SpriteAtlasTest, SpritesShareThePictureAndKeepTheirRectanglesAndBorders) {
    auto& atlas = AssetDatabase::load<SpriteAtlas>("ui/Atlas.asset.json");
    Sprite* card = atlas.sprite("card");
    Sprite* dot = atlas.sprite("dot");
    ASSERT_NE(card, nullptr);
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(atlas.sprite("nothing"), nullptr);
    EXPECT_EQ(card->texture, dot->texture);
    ASSERT_EQ(card->texture->width(), 8);
    // Pixel (6, 3) lies outside the card's own 4 x 4 rectangle, so finding it here shows that the
    // sprite holds the whole picture and not a cropped piece.
    EXPECT_EQ(card->texture->getPixel(6, 3), Color::green());
    EXPECT_EQ(dot->rect.x, 4.0f);
    EXPECT_EQ(dot->rect.width, 4.0f);
    EXPECT_TRUE(card->hasBorder());
    EXPECT_EQ(card->border, Vector4(1.0f, 2.0f, 1.0f, 1.0f));
    // The document gives "dot" no border, and leaving it out must mean none.
    EXPECT_FALSE(dot->hasBorder());
}

TEST_F(SpriteAtlasTest, DocumentsReachASpriteByTheAtlasAndItsName) {
    Object* found = resolve(Json{{"asset", "ui/Atlas.asset.json"}, {"part", "dot"}});
    ASSERT_NE(found, nullptr);
    // Pointer equality is intended: the reference and a direct load must lead to one and the same
    // sprite object.
    EXPECT_EQ(found, AssetDatabase::load<SpriteAtlas>("ui/Atlas.asset.json").sprite("dot"));

    struct Case {
        const char* name;
        Json reference;
        // A fragment that the error message must contain, so each case fails for its own reason
        // and not for some other.
        const char* reason;
    } cases[] = {
        {"an unknown sprite", Json{{"asset", "ui/Atlas.asset.json"}, {"part", "nothing"}}, "no part 'nothing'"},
        {"a part name that is not a string", Json{{"asset", "ui/Atlas.asset.json"}, {"part", 3}}, "must be a path"},
        {"the atlas itself where a sprite is wanted", Json{{"asset", "ui/Atlas.asset.json"}}, "wrong class"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            (void)resolve(c.reference);
            // Reached only when nothing was thrown. Where atlas.sprite() returns null for an
            // unknown name, a document reference has to raise an error.
            ADD_FAILURE() << "resolved";
        } catch (const ConversionError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

}  // namespace
