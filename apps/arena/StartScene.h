#pragma once
// The scene the game starts in.

namespace engine {
class Scene;
class World;
}  // namespace engine

namespace arena {

inline constexpr const char* kStartSceneName = "Main";

/// Builds the start scene: for now the framework's persistent services (the dispatcher).
engine::Scene& loadStartScene(engine::World& world);

}  // namespace arena
