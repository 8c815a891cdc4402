#pragma once
// A dispatcher, a tagged camera parent and helpers that make camera rigs under it.

#include <string>

#include "camera/CameraManager.h"
#include "camera/Cameras.h"
#include "core/Dispatcher.h"
#include "engine/render/Camera.h"
#include "tests/support/EngineFixture.h"

namespace camera_test {

using Vexlo::CameraType;
using Rig = Vexlo::BaseCamera<Vexlo::CameraType>;

class CameraFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        makeObject("Dispatcher").addComponent<Vexlo::Dispatcher>();
        parent = &makeObject("Cameras");
        parent->setTag("CameraParentTag");
    }

    /// A rig with a camera component under the tagged parent.
    template <class TRig = MainCamera>
    TRig& makeRig(const std::string& name, CameraType type, bool transition = false, float fov = 60.0f) {
        auto& object = makeObject(name, &parent->transform());
        object.addComponent<engine::Camera>().setFieldOfView(fov);
        auto& rig = object.addComponent<TRig>();
        rig.setType(type);
        rig.setTransitionCamera(transition);
        return rig;
    }

    static bool live(const Rig& rig) { return rig.camera() && rig.camera()->enabled(); }

    engine::SceneObject* parent = nullptr;
};

}  // namespace camera_test
