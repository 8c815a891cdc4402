#pragma once
// The scene the game starts in.

namespace engine {
class Scene;
class World;
}  // namespace engine

namespace arena {

inline constexpr const char* kStartSceneName = "Main";
inline constexpr const char* kStartScenePath = "scenes/Main.scene.json";

/// Loads the start scene document (the dispatcher, the save database and its migration manager).
/// Raises engine::DocumentError when the document is bad.
engine::Scene& loadStartScene(engine::World& world);

}  // namespace arena
