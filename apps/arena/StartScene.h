#pragma once
// The scene the game starts in.

#include <string>

namespace engine {
class Scene;
class World;
}  // namespace engine

namespace arena {

inline constexpr const char* kStartSceneName = "Main";
inline constexpr const char* kStartScenePath = "scenes/Main.scene.json";
inline constexpr const char* kPhysicsSettingsPath = "settings/physics.json";

/// Applies the project's physics settings, then loads the start scene document (the dispatcher,
/// the save database and its migration manager). Raises engine::EngineError (DocumentError for a
/// bad document) when either cannot be read.
engine::Scene& loadStartScene(engine::World& world);
/// Shows the developer panel of the loaded scene, as its key chord does; false when there is none.
bool openDeveloperPanel(engine::World& world);
/// True while the moment shows: "banner" (the elimination banner) or "popup" (any popup).
bool momentShowing(engine::World& world, const std::string& moment);

}  // namespace arena
