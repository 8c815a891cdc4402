/*
 * Implements two set-up steps that tolerate unset references: the language step warns and leaves
 * the texts alone, while the device step is silently skipped.
 */
#include "game/startup/GameInitializer.h"

#include "engine/base/Log.h"
#include "engine/reflect/ReflectDefine.h"
#include "localization/Localization.h"

void GameInitializer::setLanguage() {
    if (!_localizationData) {
        engine::Log::warning("[GameInitializer::setLanguage] No localization data is set; texts stay as authored.");
        return;
    }
    Vexlo::Localization::init(*_localizationData);
}

void GameInitializer::setConfigData() {
    if (_deviceManager) _deviceManager->initialize();
}

ENGINE_REFLECT_DEFINE(GameInitializer)
