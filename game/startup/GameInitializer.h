#pragma once
// The game's application initialiser: its set-up steps choose the texts' language and apply the
// device rules.

#include "app/startup/ApplicationInitializer.h"
#include "app/startup/DeviceManager.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "localization/LocalizationData.h"

class GameInitializer : public Vexlo::ApplicationInitializer {
public:
    engine::Ref<Vexlo::LocalizationData> _localizationData;
    engine::Ref<Vexlo::DeviceManager> _deviceManager;

protected:
    /// Picks the table of the device's language (or of --lang).
    void setLanguage() override;
    /// Logs the device and lowers the frame rate on listed weak devices.
    void setConfigData() override;

public:
    ENGINE_REFLECT(GameInitializer, "GameInitializer", Vexlo::ApplicationInitializer, _localizationData, _deviceManager)
};
