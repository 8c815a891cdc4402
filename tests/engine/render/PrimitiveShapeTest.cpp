/*
 * Checks that a primitive shape component supplies its object with a mesh and a material when the
 * object becomes active, and that equal shapes share them. Objects are built inactive, given their
 * fields and then activated, because the fields must be in place when the component wakes. Sharing
 * is tested by comparing the mesh and material pointers of different objects. Patterned shapes add
 * a generated texture, whose pixels are sampled at chosen points.
 */
#include <gtest/gtest.h>

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveShape.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

class PrimitiveShapeTest : public testing_support::EngineFixture {
protected:
    /// An object whose shape is set before it wakes, as a document sets it.
    SceneObject& shaped(PrimitiveType type, const Color& color, bool withOwnFilter = false) {
        SceneObject& object = makeObject("Shape");
        object.setActive(false);
        // The filter is added before the shape, so the shape finds one already there when it
        // wakes.
        if (withOwnFilter) object.addComponent<MeshFilter>();
        auto& shape = object.addComponent<PrimitiveShape>();
        shape.shape = type;
        shape.color = color;
        object.setActive(true);
        return object;
    }
};

TEST_F(PrimitiveShapeTest, SharesOneMeshPerShapeAndOneMaterialPerColour) {
    const Color red(1, 0, 0), blue(0, 0, 1, 0.5f);
    SceneObject& a = shaped(PrimitiveType::Capsule, red);
    SceneObject& b = shaped(PrimitiveType::Capsule, red, true);
    // This one differs in both shape and colour, and its alpha of 0.5 shows that transparency is
    // carried to the material.
    SceneObject& c = shaped(PrimitiveType::Cube, blue);
    ASSERT_NE(a.getComponent<MeshFilter>(), nullptr);
    EXPECT_EQ(b.getComponents<MeshFilter>().size(), 1u);  // an authored holder is reused
    EXPECT_EQ(a.getComponent<MeshFilter>()->sharedMesh()->name(), "Capsule");
    EXPECT_EQ(a.getComponent<MeshFilter>()->sharedMesh(), b.getComponent<MeshFilter>()->sharedMesh());
    EXPECT_EQ(c.getComponent<MeshFilter>()->sharedMesh()->name(), "Cube");
    EXPECT_EQ(a.getComponent<MeshRenderer>()->sharedMaterial(), b.getComponent<MeshRenderer>()->sharedMaterial());
    EXPECT_NE(a.getComponent<MeshRenderer>()->sharedMaterial(), c.getComponent<MeshRenderer>()->sharedMaterial());
    EXPECT_EQ(c.getComponent<MeshRenderer>()->sharedMaterial()->color().a, 0.5f);
    // Fading one building must not fade the others of its colour.
    b.getComponent<MeshRenderer>()->material()->setColor(Color(1, 0, 0, 0.2f));
    EXPECT_EQ(a.getComponent<MeshRenderer>()->sharedMaterial()->color().a, 1.0f);
}

TEST_F(PrimitiveShapeTest, APatternPaintsBothColoursIntoATextureAndKeepsTheAlphaOnTheMaterial) {
    const Color grass(0.5f, 0.8f, 0.4f, 1.0f), tile(0.4f, 0.7f, 0.3f, 1.0f), wall(0.9f, 0.6f, 0.4f, 0.8f);
    // Follows the same order as shaped(): pattern, colours and tile count are set while the object
    // is inactive, since the texture is made from them on waking.
    auto patterned = [this](const Color& base, ShapePattern pattern, const Color& mark, float tiles) -> SceneObject& {
        SceneObject& object = makeObject("Patterned");
        object.setActive(false);
        auto& shape = object.addComponent<PrimitiveShape>();
        shape.color = base;
        shape.pattern = pattern;
        shape.patternColor = mark;
        shape.patternTiles = tiles;
        object.setActive(true);
        return object;
    };
    SceneObject& floor = patterned(grass, ShapePattern::Checker, tile, 4.0f);
    const auto& floorMaterial = floor.getComponent<MeshRenderer>()->sharedMaterial();
    // The base colour is already painted into the texture, so the material stays white; a coloured
    // tint would apply it twice.
    EXPECT_EQ(floorMaterial->color(), Color::white());
    const auto& checker = floorMaterial->mainTexture();
    ASSERT_NE(checker, nullptr);
    // Four cells across: the first cell shows the base, its neighbours the pattern's colour.
    const int cell = checker->width() / 4;
    EXPECT_EQ(checker->width(), checker->height());
    EXPECT_EQ(checker->getPixel(cell / 2, cell / 2), grass);
    EXPECT_EQ(checker->getPixel(cell + cell / 2, cell / 2), tile);
    EXPECT_EQ(checker->getPixel(cell / 2, cell + cell / 2), tile);
    EXPECT_EQ(checker->getPixel(cell + cell / 2, cell + cell / 2), grass);

    SceneObject& building = patterned(wall, ShapePattern::Windows, Color::white(), 2.0f);
    const auto& buildingMaterial = building.getComponent<MeshRenderer>()->sharedMaterial();
    EXPECT_FLOAT_EQ(buildingMaterial->color().a, 0.8f);  // fading changes this alpha
    const auto& windows = buildingMaterial->mainTexture();
    ASSERT_NE(windows, nullptr);
    // With two cells across, w / 4 is the middle of the first and w / 2 the border between them.
    // The height w * 11 / 40 is 0.275 of the texture, or 0.55 of a cell. Multiplying first
    // matters, because 11 / 40 alone is zero in integers.
    const int w = windows->width();
    // A window in the middle of the first of two cells, the wall between windows, a darker frame.
    EXPECT_EQ(windows->getPixel(w / 4, w * 11 / 40), Color::white());
    // The wall's alpha of 0.8 went to the material, so the texture itself is opaque and the
    // expected pixel has alpha 1.
    EXPECT_EQ(windows->getPixel(w / 2, w / 4), Color(wall.r, wall.g, wall.b, 1.0f));
    EXPECT_LT(windows->getPixel(0, w / 2).r, wall.r);

    // Same colours and pattern: one material; another pattern or plain: another.
    EXPECT_EQ(patterned(grass, ShapePattern::Checker, tile, 4.0f).getComponent<MeshRenderer>()->sharedMaterial(),
              floorMaterial);
    // Only the tile count differs, 8 against 4, so it has to take part in deciding which shapes
    // share a material.
    EXPECT_NE(patterned(grass, ShapePattern::Checker, tile, 8.0f).getComponent<MeshRenderer>()->sharedMaterial(),
              floorMaterial);
    // A plain shape of the same base colour must not pick up the checkered material; its own has
    // no texture.
    EXPECT_EQ(shaped(PrimitiveType::Cube, grass).getComponent<MeshRenderer>()->sharedMaterial()->mainTexture(), nullptr);
}
