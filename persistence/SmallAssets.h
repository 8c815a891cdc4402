#pragma once
// The framework's small data assets: transient state, build settings and the pipeline path.

#include <cstdint>
#include <string>
#include <vector>

#include "persistence/BaseScriptableObject.h"

namespace Vexlo {

/// Transient state: cleared (reset) whenever the asset is unloaded or the run ends. What is
/// cleared is up to a subclass.
class GameStateSO : public BaseScriptableObject {
public:
    void onDisable() override { reset(); }
    void reset() override {}
    ENGINE_REFLECT(GameStateSO, "Vexlo.GameStateSO", BaseScriptableObject)
};

enum class BuildSettingsType : int32_t { GLOBAL = 0, CHINA = 1 };

/// Settings of the two distribution variants, read when the application is built.
class BuildSettingsSO : public engine::DataAsset {
public:
    std::string APP_NAME_GLOBAL, APP_NAME_CHINA;
    std::string BUNDLE_ID_GLOBAL, BUNDLE_ID_CHINA;
    std::string VERSION_GLOBAL, VERSION_CHINA;
    int32_t BUILD_NUMBER_GLOBAL = 0, BUILD_NUMBER_CHINA = 0;
    std::string DEFINE_GLOBAL, DEFINE_CHINA;
    std::vector<std::string> IGNORE_MEDITATION_GLOBAL, IGNORE_MEDITATION_CHINA;
    BuildSettingsType buildType = BuildSettingsType::GLOBAL;

    ENGINE_REFLECT(BuildSettingsSO, "Vexlo.BuildSettingsSO", engine::DataAsset, APP_NAME_GLOBAL, APP_NAME_CHINA,
                   BUNDLE_ID_GLOBAL, BUNDLE_ID_CHINA, VERSION_GLOBAL, VERSION_CHINA, BUILD_NUMBER_GLOBAL,
                   BUILD_NUMBER_CHINA, DEFINE_GLOBAL, DEFINE_CHINA, IGNORE_MEDITATION_GLOBAL, IGNORE_MEDITATION_CHINA,
                   buildType)
};

/// Where the rendering pipeline assets are kept; read by build tools only.
class PipelineChangerSO : public BaseScriptableObject {
public:
    std::string pathPipelineAssets = "Assets/ResourceFolder/RenderingPipeline";
    ENGINE_REFLECT(PipelineChangerSO, "Vexlo.PipelineChangerSO", BaseScriptableObject, pathPipelineAssets)
};

}  // namespace Vexlo
