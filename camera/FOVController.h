#pragma once
// Picks the main camera's vertical field of view once, when created, from the screen's aspect
// ratio: tall phones, ordinary phones or tablets. The screen is not watched afterwards.

#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

class FOVController : public engine::Component {
public:
    /// Width over height at or below which a screen counts as tall (9/19).
    static constexpr float kTallAspect = 0.47368422f;
    /// Width over height at or above which a screen counts as a tablet.
    static constexpr float kTabletAspect = 0.75f;

    float fov_IPad = 55.0f;
    float fov_1080 = 60.0f;
    float fov_IPhoneX = 65.0f;

    [[nodiscard]] float currentFOV() const { return _currentFOV; }
    [[nodiscard]] float defaultFOV() const { return fov_1080; }

    void awake() override { updateFov(); }
    void updateFov();

private:
    float _currentFOV = 0.0f;

public:
    ENGINE_REFLECT(FOVController, "FOVController", engine::Component, fov_IPad, fov_1080, fov_IPhoneX)
};
