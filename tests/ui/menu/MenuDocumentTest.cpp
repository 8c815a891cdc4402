// Menus and popups authored in a scene document, through the same fields the code tests set.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/ui/Canvas.h"
#include "tests/support/EngineFixture.h"
#include "ui/menu/UIManager.h"
#include "ui/popup/PopupManager.h"

namespace menu_document_test {

// A menu type that scene documents can create by its reflected name. It counts only the did-appear
// calls, which is enough to tell whether an appearance has run to its end.
class DocMenu : public Vexlo::UIBaseMenuCanvas<Vexlo::UIMenuType> {
public:
    int appeared = 0;
    void menuWillAppear() override {}
    void menuDidAppear() override { ++appeared; }
    void menuWillDisappear() override {}
    void menuDidDisappear() override {}
    // The scene texts in these tests refer to this class only by this string, so the string and
    // the "type" entries that use it must change together.
    ENGINE_REFLECT(DocMenu, "VexloTest.DocMenu", Vexlo::UIBaseMenuCanvas<Vexlo::UIMenuType>)
};
ENGINE_REFLECT_DEFINE(DocMenu)

namespace {

// The container and the manager stand before the canvases, and Shop stands before Game, so Shop
// registers first and becomes the initial menu. The "ref" in popupInfos points forward to the
// Popup component whose id is quit, while popupId is the separate key that Show looks up.
// ShopPanel has anchors from 0 to 1 and a zero _sizeDelta, so it takes exactly its parent's size.
const char* const kScene = R"({"name":"Menus","objects":[
  {"name":"UI","tag":"UIParentTag"},
  {"name":"Managers","components":[{"type":"Vexlo.UIManager"}]},
  {"name":"ShopCanvas","transform":{"type":"engine.RectTransform"},
   "components":[{"type":"engine.Canvas","fields":{"sortingOrder":7}},{"type":"VexloTest.DocMenu","fields":{"_type":2}}],
   "children":[{"name":"ShopPanel","transform":{"type":"engine.RectTransform",
                "fields":{"_anchorMin":{"x":0,"y":0},"_anchorMax":{"x":1,"y":1},"_sizeDelta":{"x":0,"y":0}}},
                "components":[{"type":"engine.CanvasGroup"}]}]},
  {"name":"GameCanvas","transform":{"type":"engine.RectTransform"},
   "components":[{"type":"engine.Canvas"},{"type":"VexloTest.DocMenu","fields":{"_type":1}}],
   "children":[{"name":"GamePanel","transform":{"type":"engine.RectTransform"}}]},
  {"name":"Popups","components":[{"type":"Vexlo.PopupManager","fields":{"popupInfos":[{"popupId":"quit","popup":{"ref":"quit"}}]}}],
   "children":[{"name":"Quit","transform":{"type":"engine.RectTransform"},
                "components":[{"type":"Vexlo.Popup","id":"quit","fields":{"canAndroidBackClose":false}}]}]}
]})";

class MenuDocumentTest : public testing_support::EngineFixture {
protected:
    // The base fixture is set up before dataDir() is used. The directories must exist before the
    // stream opens, since ofstream creates none, and the temporary stream closes at the end of its
    // statement, so the file is complete before a test loads it.
    void SetUp() override {
        EngineFixture::SetUp();
        const auto root = dataDir() / "assets";
        std::filesystem::create_directories(root / "scenes");
        std::ofstream(root / "scenes/Menus.scene.json") << kScene;
        engine::AssetDatabase::setRoot(root);
    }
    // The asset database is reached through static calls, so its root and loaded assets could
    // carry over into the next test. Both are dropped before the base fixture shuts down.
    void TearDown() override {
        engine::AssetDatabase::unloadAll();
        engine::AssetDatabase::setRoot(std::nullopt);
        EngineFixture::TearDown();
    }
};

TEST_F(MenuDocumentTest, ASceneDocumentRegistersItsMenusAndPopups) {
    engine::loadScene("scenes/Menus.scene.json");
    auto* manager = Vexlo::UIManager::instance();
    ASSERT_NE(manager, nullptr);
    auto* shop = dynamic_cast<DocMenu*>(manager->canvasOf(Vexlo::UIMenuType::Shop));
    auto* game = dynamic_cast<DocMenu*>(manager->canvasOf(Vexlo::UIMenuType::Game));
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(shop->sceneObject().getComponent<engine::Canvas>()->sortingOrder, 0);  // the registration index wins
    EXPECT_EQ(shop->menu()->rect().size(), engine::Vector2(1080, 1920));
    EXPECT_FALSE(shop->sceneObject().activeSelf());

    manager->initalize();
    // The did-appear call counted here does not come from initalize itself but with the next
    // update.
    step();
    EXPECT_EQ(shop->appeared, 1);  // registered first: the initial menu
    manager->push(Vexlo::UIMenuType::Game, 0.0f);
    step();
    EXPECT_EQ(game->appeared, 1);
    EXPECT_FALSE(shop->sceneObject().activeSelf());

    auto* popups = Vexlo::PopupManager::instance();
    ASSERT_NE(popups, nullptr);
    ASSERT_EQ(popups->popupInfos.size(), 1u);
    Vexlo::Popup* quit = popups->popupInfos[0].popup.get();
    ASSERT_NE(quit, nullptr);
    EXPECT_FALSE(quit->sceneObject().activeSelf());
    EXPECT_FALSE(quit->CanAndroidBackClose());
    popups->Show("quit");
    // The document sets canAndroidBackClose to false, so the back action leaves the popup open and
    // keeps its single entry in the list.
    popups->CloseActivePopup();
    EXPECT_TRUE(quit->sceneObject().activeSelf());
    EXPECT_EQ(popups->activePopups.size(), 1u);
}

TEST_F(MenuDocumentTest, ACanvasAuthoredBeforeItsManagerRegistersToo) {
    // The same canvases, but the first one wakes before the manager and the container.
    std::ofstream(dataDir() / "assets/scenes/Early.scene.json") << R"({"name":"Early","objects":[
  {"name":"ShopCanvas","transform":{"type":"engine.RectTransform"},
   "components":[{"type":"engine.Canvas"},{"type":"VexloTest.DocMenu","fields":{"_type":2}}],
   "children":[{"name":"ShopPanel","transform":{"type":"engine.RectTransform"}}]},
  {"name":"Managers","components":[{"type":"Vexlo.UIManager"}]},
  {"name":"UI","tag":"UIParentTag"},
  {"name":"GameCanvas","transform":{"type":"engine.RectTransform"},
   "components":[{"type":"engine.Canvas"},{"type":"VexloTest.DocMenu","fields":{"_type":1}}],
   "children":[{"name":"GamePanel","transform":{"type":"engine.RectTransform"}}]}
]})";
    engine::loadScene("scenes/Early.scene.json");
    // Shop stands above the manager in this document, yet its registration must not end in the
    // error that a canvas gets when there is no manager at all.
    EXPECT_FALSE(log().containsFragment("No menu manager is alive"));
    auto* manager = Vexlo::UIManager::instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->uiList().size(), 2u);
    auto* shop = dynamic_cast<DocMenu*>(manager->canvasOf(Vexlo::UIMenuType::Shop));
    auto* game = dynamic_cast<DocMenu*>(manager->canvasOf(Vexlo::UIMenuType::Game));
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(manager->uiList().front().get(), shop);  // registration order is wake order
    EXPECT_EQ(shop->sceneObject().getComponent<engine::Canvas>()->sortingOrder, 0);
    // Shop was authored at the scene root and above the container, so this parent shows that
    // registering moved it under the tagged object.
    EXPECT_EQ(&shop->transform().parent()->sceneObject(), world().findWithTag("UIParentTag"));
    EXPECT_FALSE(shop->sceneObject().activeSelf());
    manager->initalize();
    step();
    EXPECT_EQ(shop->appeared, 1);
}

}  // namespace
}  // namespace menu_document_test
