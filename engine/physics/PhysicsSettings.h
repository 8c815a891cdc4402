#pragma once
// Project settings of physics: the layer names, the layer collision matrix and gravity.
//
// They are authored in a JSON document:
//   { "gravity": [0, -9.81, 0],
//     "layers": { "7": "Player", "9": "Collectable" },
//     "ignoredCollisions": [["Player", "Collectable"]] }
// Every key is optional; layers 0-31 may be named; a pair in "ignoredCollisions" (by layer name
// or number) never touches and never reports contacts. Everything else collides.

#include <array>
#include <cstdint>
#include <string>

#include "engine/base/Math.h"

namespace engine {

class PhysicsSettings {
public:
    static constexpr int kLayerCount = 32;

    /// Gravity (0, -9.81, 0), no layer names, every pair of layers collides.
    PhysicsSettings();

    /// Replaces the settings by those of the document text; throws EngineError naming `source`
    /// and the fault when the text is not a valid settings document.
    void loadJson(const std::string& text, const std::string& source = "physics settings");
    /// Reads and applies a settings document; throws EngineError when it cannot be read.
    void loadFile(const std::string& path);

    /// The name of a layer, empty when unnamed or out of range.
    [[nodiscard]] const std::string& layerToName(int layer) const;
    /// The layer of a name, -1 when no layer has it.
    [[nodiscard]] int nameToLayer(const std::string& name) const;
    void setLayerName(int layer, std::string name);

    [[nodiscard]] bool layersCollide(int a, int b) const;
    void ignoreLayerCollision(int a, int b, bool ignore = true);
    /// Bit mask of the layers that `layer` collides with.
    [[nodiscard]] uint32_t collisionMask(int layer) const;

    [[nodiscard]] const Vector3& gravity() const { return _gravity; }
    void setGravity(const Vector3& gravity) { _gravity = gravity; }

private:
    std::array<std::string, kLayerCount> _layerNames;
    std::array<uint32_t, kLayerCount> _collisionMasks;
    Vector3 _gravity;
};

}  // namespace engine
