#pragma once
// Unix time stamps with local time, hexadecimal colour codes and object addresses.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/base/Math.h"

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
