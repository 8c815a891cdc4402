/*
 * Keeps the camera code's tag, event name and message texts in one place, with a small formatter
 * that puts a value into a message.
 */
#include <string>

#include "camera/BaseCameraManager.h"

namespace Vexlo::camera_detail {

const char* const kCameraTag = "CameraParentTag";
const char* const kChangeCameraEvent = "ChangeCamera";
const char* const kCameraAdded = "Camera: {0} added list.";
const char* const kCannotBeFound = "[CameraManager::bringCamera] '{0}' camera cannot be found!";
const char* const kNotRegistered = "[CameraManager::bringCamera] '{0}' camera is not registered!";
const char* const kNoParent = "[CameraManager::Awake] No scene object is tagged 'CameraParentTag'.";
const char* const kNoCameras = "[CameraManager::initialize] The camera parent has no cameras.";
const char* const kNoRig = "[CameraManager::initialize] '{0}' carries no camera rig.";
const char* const kNoTransitionCamera = "[CameraManager::switchCamera] A blended switch needs a transition camera.";
const char* const kEmptyStack = "[CameraManager::popCamera] The camera stack is empty.";

// Replaces the first "{0}" only and returns a text without one unchanged. The 3 is the
// placeholder's length: kCameraAdded with "Main" gives "Camera: Main added list."
std::string format(const char* text, const std::string& value) {
    std::string result = text;
    if (const size_t at = result.find("{0}"); at != std::string::npos) result.replace(at, 3, value);
    return result;
}

}  // namespace Vexlo::camera_detail
