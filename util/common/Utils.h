#pragma once
// Unix time stamps with local time, hexadecimal colour codes, object addresses, and pictures:
// of a camera's view and of a sprite's pixels.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/render/Texture2D.h"

namespace engine {
class Camera;
class Sprite;
}  // namespace engine

namespace Vexlo::Utility {

/// A local wall-clock date and time (no zone attached), to the microsecond.
using LocalDateTime = std::chrono::local_time<std::chrono::microseconds>;

struct Utils {
    /// Whole seconds since 1970-01-01 00:00 UTC, now.
    static int64_t timestamp();
    /// 1970-01-01 00:00 UTC plus `unixTimeStamp` seconds, as local time.
    static LocalDateTime UnixTimeStampToDateTime(double unixTimeStamp);
    /// The current local time.
    static LocalDateTime localNow();
    /// The minutes component (-59 to 59, not the total) of the span from the time stamp's local
    /// time to the current local time.
    static int getMinutesFrom(int64_t timestamp);
    /// The seconds component (-59 to 59) of the same span.
    static int getSecondsFrom(int64_t timestamp);
    /// Span between two local wall-clock times, so a change of the zone's offset in between counts.
    static std::chrono::microseconds localSpan(LocalDateTime from, LocalDateTime to) { return to - from; }

    /// "#RRGGBB" at the start of `hex` (more characters may follow) to an opaque colour; opaque
    /// black for anything else.
    static engine::Color hexToColor(const std::string& hex);
    /// "#RRGGBB" from the integer part of each channel x 255; alpha is ignored.
    static std::string colorToHex(const engine::Color& color);

    /// Edge of the square picture, pixels, and its file name in the data folder.
    static constexpr int kSquarePictureSize = 512;
    static constexpr const char* kSquarePictureFile = "p.png";

    /// The pixels of the camera's target texture (needs the graphics context); null, with an
    /// error logged, when the camera renders into none.
    static std::shared_ptr<engine::Texture2D> getScreenshot(const engine::Camera& camera);
    /// Renders the camera once, square (its aspect stays 1), into a 512 x 512 picture and writes
    /// it to the data folder as "p.png", replacing an earlier one. The camera draws to the screen
    /// again afterwards. Returns the file, or an empty path when it could not be written.
    static std::filesystem::path makeSquarePngFromOurVirtualThingy(engine::Camera& camera);
    /// The sprite's texture itself when the sprite is as wide as it, else a new texture of the
    /// sprite's rectangle. Null for a sprite without a texture.
    static std::shared_ptr<const engine::Texture2D> textureFromSprite(const engine::Sprite& sprite);
    /// A sprite covering the whole texture, pivot at its lower-left corner, 100 pixels per unit.
    /// The caller owns it (images keep weak references).
    static std::shared_ptr<engine::Sprite> convertToSprite(std::shared_ptr<const engine::Texture2D> texture);

    struct MemoryAddress {
        /// "0x" and the uppercase hexadecimal address of `a` (diagnostics only).
        template <class T>
        static std::string Get(const T& a) {
            return fromPointer(std::addressof(a));
        }
        /// The address a pointer holds, not the pointer's own.
        template <class T>
        static std::string Get(T* a) {
            return fromPointer(a);
        }
        static std::string fromPointer(const void* address);
    };
};

}  // namespace Vexlo::Utility
