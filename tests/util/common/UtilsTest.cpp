/*
 * The time, colour and address helpers of Utils are tested here without any engine fixture. Tests
 * that depend on local time set the process's time zone through a scoped object, and those that
 * read the clock allow for time passing between two calls. Colour conversion is checked in each
 * direction and then as a round trip.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <optional>
#include <sstream>
#include <string>

#include "util/common/Utils.h"

namespace {

using namespace std::chrono;
using Vexlo::Utility::LocalDateTime;
using Vexlo::Utility::Utils;

/// Sets the process's time zone for the test and restores it afterwards.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        // The text is copied because the pointer from getenv may no longer be valid after setenv.
        // An unset variable stays empty here, so the destructor can tell it from one set to an
        // empty string.
        if (const char* previous = std::getenv("TZ")) _previous = previous;
        setenv("TZ", zone, 1);
        // The C library keeps its own copy of the zone settings, and tzset makes it read the
        // changed variable.
        tzset();
    }
    ~ScopedTimeZone() {
        if (_previous) setenv("TZ", _previous->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> _previous;
};

LocalDateTime localAt(year_month_day day, hours h, minutes m = minutes(0)) {
    // The wall clock time is put together directly, without any zone conversion, so the expected
    // value doesn't depend on the code under test.
    return LocalDateTime(local_days(day).time_since_epoch() + h + m);
}

TEST(UtilsTest, TimestampIsWholeSecondsOfTheSystemClock) {
    const auto before = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    const int64_t stamp = Utils::timestamp();
    const auto after = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    // The clock is read before and after the call, so the check holds even if a second passes in
    // between.
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
}

TEST(UtilsTest, UnixTimeStampsBecomeLocalTime) {
    ScopedTimeZone zone("XXX-2");  // two hours east of UTC
    EXPECT_EQ(Utils::UnixTimeStampToDateTime(0), localAt(year(1970) / 1 / 1, hours(2)));
    // The fraction must survive: 1.5 seconds after the epoch is 02:00:01.5 in this zone.
    EXPECT_EQ(Utils::UnixTimeStampToDateTime(1.5), localAt(year(1970) / 1 / 1, hours(2)) + milliseconds(1500));
}

TEST(UtilsTest, LocalSpansCountAChangeOfTheZoneOffset) {
    // A zone that moves its clocks by half an hour, so even the minutes component sees it.
    ScopedTimeZone zone("LHST-10:30LHDT-11,M10.1.0,M4.1.0");
    const int64_t beforeChange = 1633186800;  // 2021-10-02 15:00 UTC, 01:30 local standard time
    const int64_t afterChange = beforeChange + 3600;
    const auto span = Utils::localSpan(Utils::UnixTimeStampToDateTime(static_cast<double>(beforeChange)),
                                       Utils::UnixTimeStampToDateTime(static_cast<double>(afterChange)));
    // One real hour passes, but the offset grows from 10:30 to 11:00. The wall clock goes from
    // 01:30 to 03:00, so the local span is 90 minutes.
    EXPECT_EQ(span, minutes(90));
}

TEST(UtilsTest, MinutesAndSecondsFromAreComponentsOfTheSpanToNow) {
    EXPECT_EQ(Utils::getMinutesFrom(Utils::timestamp()), 0);
    // Spans are never shorter than the offset and shorter than one more second.
    EXPECT_EQ(Utils::getMinutesFrom(Utils::timestamp() - 150), 2);
    EXPECT_EQ(Utils::getMinutesFrom(Utils::timestamp() - 3725), 2);  // an hour, 2 minutes and 5 seconds
    // 150 seconds are two and a half minutes, and the part is cut towards zero, so a moment ahead
    // gives -2 and not -3. The spare half minute keeps a slow run from changing the result.
    EXPECT_EQ(Utils::getMinutesFrom(Utils::timestamp() + 150), -2);

    const int64_t stamp = Utils::timestamp();
    const int secondsPart = Utils::getSecondsFrom(stamp - 3725);
    // The exact value is required only if the clock still shows the same second; otherwise the
    // call may have seen either one.
    if (Utils::timestamp() == stamp) EXPECT_EQ(secondsPart, 5);
    else EXPECT_TRUE(secondsPart == 5 || secondsPart == 6) << secondsPart;  // a second ticked over
}

TEST(UtilsTest, HexToColorReadsALeadingHashAndSixDigits) {
    struct Case {
        const char* hex;
        engine::Color expected;
    };
    // Reading stops after the six digits, so the AA in the third row doesn't become alpha. Input
    // that doesn't fit the pattern gives opaque black instead of an error.
    const Case cases[] = {
        {"#FF8000", {1.0f, 128.0f / 255.0f, 0.0f, 1.0f}},
        {"#ff8000", {1.0f, 128.0f / 255.0f, 0.0f, 1.0f}},
        {"#FF8000AA and more", {1.0f, 128.0f / 255.0f, 0.0f, 1.0f}},
        {"FF8000", engine::Color::black()},
        {"#FF80", engine::Color::black()},
        {"#GG8000", engine::Color::black()},
        {" #FF8000", engine::Color::black()},
        {"", engine::Color::black()},
    };
    for (const auto& c : cases) EXPECT_EQ(Utils::hexToColor(c.hex), c.expected) << '"' << c.hex << '"';
    EXPECT_NEAR(Utils::hexToColor("#FF8000").g, 0.502f, 0.0005f);
}

TEST(UtilsTest, ColorToHexTruncatesChannelsAndPadsSingleDigits) {
    struct Case {
        engine::Color color;
        const char* expected;
    };
    // 0.5 * 255 is 127.5, which is cut to 127, or 7F. The last row uses halves such as 5.5 so that
    // small float errors can't move a channel to a neighbouring value.
    const Case cases[] = {
        {{1.0f, 0.5f, 0.0f, 1.0f}, "#FF7F00"},
        {{0.0f, 0.0f, 0.0f, 0.0f}, "#000000"},
        {{1.0f, 1.0f, 1.0f, 0.2f}, "#FFFFFF"},
        {{5.5f / 255.0f, 10.5f / 255.0f, 15.5f / 255.0f, 1.0f}, "#050A0F"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utils::colorToHex(c.color), c.expected);
    // Every channel value survives a round trip, single hexadecimal digits included.
    for (int value = 0; value < 256; ++value) {
        // Eight characters hold the hash, six digits and the closing zero.
        char hex[8];
        // The three channels are given different values, so swapped channels would be noticed.
        std::snprintf(hex, sizeof hex, "#%02X%02X%02X", value, 255 - value, value / 2);
        EXPECT_EQ(Utils::colorToHex(Utils::hexToColor(hex)), hex);
    }
}

TEST(UtilsTest, MemoryAddressIsTheUppercaseHexadecimalAddress) {
    int value = 0;
    std::ostringstream expected;
    expected << "0x" << std::uppercase << std::hex << reinterpret_cast<std::uintptr_t>(&value);
    EXPECT_EQ(Utils::MemoryAddress::Get(value), expected.str());
    // Passing the object or a pointer to it must give the same text; the pointer form must not
    // report the address of the pointer itself.
    EXPECT_EQ(Utils::MemoryAddress::Get(&value), expected.str());
}

}  // namespace
