#pragma once
// Lights of the scene, and the scene's ambient light.

#include "engine/base/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

namespace engine {

enum class LightType { Spot, Directional, Point };

class Light : public Component {
public:
    LightType type = LightType::Point;
    Color color = Color::white();
    /// Brightness multiplier, 1 by default.
    float intensity = 1.0f;
    /// World units a point or spot light reaches; 10 by default.
    float range = 10.0f;
    /// Full cone angle of a spot light, degrees.
    float spotAngle = 30.0f;

    ENGINE_REFLECT(Light, "engine.Light", engine::Component, type, color, intensity, range, spotAngle)
};

/// Scene-wide lighting settings of the running engine (reset with each engine).
class RenderSettings {
public:
    /// The ambient light colour; dark grey by default.
    static Color ambientLight();
    static void setAmbientLight(const Color& color);
    /// Linear fog by distance from the camera; off by default.
    static bool fog();
    static void setFog(bool enabled);
    static Color fogColor();
    static void setFogColor(const Color& color);
    /// World units from the camera where the fog begins and where it hides everything.
    static float fogStartDistance();
    static void setFogStartDistance(float distance);
    static float fogEndDistance();
    static void setFogEndDistance(float distance);
    /// Light on the outline of lit meshes (where they turn away from the camera), so round
    /// shapes stand out from a dark ground; black, so off, by default.
    static Color rimLight();
    static void setRimLight(const Color& color);
};

}  // namespace engine
