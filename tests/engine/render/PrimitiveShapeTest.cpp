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
