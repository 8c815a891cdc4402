/*
 * Names camera keys through a switch without a default, so a cast 7 yields "7".
 */
#include "camera/CameraType.h"

namespace Vexlo {

std::string toString(CameraType type) {
    switch (type) {
        case CameraType::Transition: return "Transition";
        case CameraType::Main: return "Main";
    }
    return std::to_string(static_cast<int32_t>(type));
}

}  // namespace Vexlo
