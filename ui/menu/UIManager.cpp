/*
 * Supplies the parts of the menu code that are not templates: the text form of a menu type, the
 * message constants with their formatter, and the reflection definitions for the game's menu
 * classes. A failing template passes a constant and a name to formatMessage, as UIBaseMenuCanvas
 * does with kNoManager when it finds no manager.
 */
#include "ui/menu/UIManager.h"

#include "engine/reflect/ReflectDefine.h"

namespace Vexlo {

std::string toString(UIMenuType type) {
    switch (type) {
        case UIMenuType::None:
            return "None";
        case UIMenuType::Game:
            return "Game";
        case UIMenuType::Shop:
            return "Shop";
        case UIMenuType::Tutorial:
            return "Tutorial";
    }
    // Reached by a value outside the enumerators, for example 7 cast to the type, which gives "7".
    return std::to_string(static_cast<int32_t>(type));
}

namespace menu_detail {

// Replaces the first "{0}" only; a text without one, such as kPopLast, comes back unchanged.
std::string formatMessage(const std::string& format, const std::string& value) {
    std::string text = format;
    if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
}

const char* const kShowMissingType = "[UIManager::show] Type: '{0}' could no be found in dictionary!";
const char* const kHideMissingType = "[UIManager::hide] Type: '{0}' could no be found in dictionary!";
const char* const kPushMissingType = "[UIManager::push] Type: '{0}' could no be found in dictionary!";
const char* const kPresentMissingType = "[UIManager::present] Type: '{0}' could no be found in dictionary!";
const char* const kNoCanvasComponent = "[UIManager::addUICanvas] '{0}' has no Canvas component.";
const char* const kMissingMenuCanvas =
    "[UIManager::Start] Canvas '{0}' does NOT HAVE UIBaseMenuCanvas component! Add UIBaseMenuCanvas component to the "
    "Canvas.";
const char* const kNoCanvasRegistered = "[UIManager::initalize] No menu canvas has registered.";
// The extern declaration in UIBaseMenuCanvas.h gives this const pointer external linkage; without
// it the name would be local to this source.
const char* const kNoManager = "[UIBaseMenuCanvas::addItselfToManager] No menu manager is alive to register '{0}'.";
const char* const kNoContainer = "[UIManager::Awake] No scene object is tagged 'UIParentTag'.";
const char* const kPopLast = "[UIManager::pop] The last presentation stays: there is nothing below it.";
const char* const kDismissLast = "[UIManager::dismiss] The last presentation stays: there is nothing below it.";

}  // namespace menu_detail

}  // namespace Vexlo

ENGINE_REFLECT_DEFINE_TEMPLATE(Vexlo::UIBaseMenuCanvas<Vexlo::UIMenuType>)

ENGINE_REFLECT_DEFINE(Vexlo::UIManager)
