/*
 * Finds the label on its own object and replaces its text with the localized one, so
 * `Localization::init` must run before `start` for a translation to appear.
 */
#include "localization/TextLocalization.h"

#include "engine/base/Log.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/scene/SceneObject.h"
#include "localization/Localization.h"

namespace Vexlo {

void TextLocalization::start() {
    _text = sceneObject().getComponent<engine::Text>();
    if (!_text) {
        engine::Log::warning("[TextLocalization::start] '" + sceneObject().name() + "' has no text label to localize.");
        return;
    }
    // Must precede the assignment below, which overwrites the authored text.
    if (_localizationKey.empty()) _localizationKey = _text->text;
    _text->text = Localization::localized(_localizationKey);
}

void TextLocalization::updateLocalizationKey(const std::string& key) {
    // Allows a call before `start` has looked up the label.
    if (!_text) _text = sceneObject().getComponent<engine::Text>();
    if (_text) _text->text = Localization::localized(key);
}

}  // namespace Vexlo

ENGINE_REFLECT_DEFINE(Vexlo::TextLocalization)
