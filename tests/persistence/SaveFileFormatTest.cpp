/*
 * Pins the byte layout of a save file and what the reader refuses. A written text is wrapped in a
 * fixed 17-byte header, a string record and one closing byte, and reading must return the same
 * text or throw SaveFileError. The tests make a good stream with write and then cut or alter it by
 * offset, so a change of layout moves the offsets used here.
 */
#include <gtest/gtest.h>

#include "persistence/SaveFileFormat.h"

namespace {

using Vexlo::SaveFileFormat;

const engine::Bytes kHeader = {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
                               0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

// Copies count bytes. Nothing checks the range, so from + count must not exceed b.size().
engine::Bytes slice(const engine::Bytes& b, size_t from, size_t count) {
    return engine::Bytes(b.begin() + static_cast<long>(from), b.begin() + static_cast<long>(from + count));
}

TEST(SaveFileFormat, ShortTextHasAOneByteLength) {
    const std::string text = R"({"level":1})";
    const engine::Bytes bytes = SaveFileFormat::write(text);
    // Header 17, record type 1, id 4, length prefix 1, text 11 and end byte 1 make 35 bytes.
    ASSERT_EQ(bytes.size(), 17u + 1 + 4 + 1 + text.size() + 1);
    EXPECT_EQ(slice(bytes, 0, 17), kHeader);
    EXPECT_EQ(bytes[17], 6);
    EXPECT_EQ(slice(bytes, 18, 4), (engine::Bytes{1, 0, 0, 0}));
    EXPECT_EQ(bytes[22], text.size());
    EXPECT_EQ(std::string(bytes.begin() + 23, bytes.end() - 1), text);
    EXPECT_EQ(bytes.back(), 11);
    EXPECT_EQ(SaveFileFormat::read(bytes), text);
}

TEST(SaveFileFormat, LengthPrefixGrowsBySevenBitGroups) {
    struct Case {
        size_t length;
        engine::Bytes prefix;
    };
    // Seven bits per byte, lowest group first, with the top bit set while more bytes follow. 200
    // leaves 72 in its low seven bits, which with the top bit is 0xC8, and 200 >> 7 gives 0x01.
    // The other cases sit on both sides of the steps at 128 and 16384.
    const Case cases[] = {{0, {0x00}},          {127, {0x7F}},           {128, {0x80, 0x01}},
                          {200, {0xC8, 0x01}},  {16383, {0xFF, 0x7F}},   {16384, {0x80, 0x80, 0x01}}};
    for (const Case& c : cases) {
        const std::string text(c.length, 'a');
        const engine::Bytes bytes = SaveFileFormat::write(text);
        EXPECT_EQ(slice(bytes, 22, c.prefix.size()), c.prefix) << c.length;
        EXPECT_EQ(bytes.size(), 23 + c.prefix.size() + c.length) << c.length;
        EXPECT_EQ(SaveFileFormat::read(bytes), text) << c.length;
    }
    const std::string utf8 = "\xC3\xA9t\xC3\xA9";  // the length counts bytes, not characters
    EXPECT_EQ(SaveFileFormat::write(utf8)[22], 5);
}

TEST(SaveFileFormat, EveryTruncationIsRejected) {
    // 130 characters need a two-byte length prefix, so one of the cuts falls between its two
    // bytes.
    const engine::Bytes whole = SaveFileFormat::write(std::string(130, 'x'));
    for (size_t size = 0; size < whole.size(); ++size)
        EXPECT_THROW((void)SaveFileFormat::read(slice(whole, 0, size)), Vexlo::SaveFileError) << size;
}

TEST(SaveFileFormat, MalformedStreamsAreRejected) {
    // For "{}" the length is at 22, the text at 23 and 24 and the end byte at 25; the offsets
    // below rely on this.
    const engine::Bytes good = SaveFileFormat::write("{}");
    auto with = [&](size_t at, uint8_t value) {
        engine::Bytes b = good;
        b[at] = value;
        return b;
    };
    engine::Bytes trailing = good;
    trailing.push_back(0);
    // The header and the string record's start, then a length prefix and what follows it.
    auto headerThen = [&](std::initializer_list<uint8_t> tail) {
        engine::Bytes b = slice(good, 0, 22);
        for (uint8_t byte : tail) b.push_back(byte);
        return b;
    };
    // Five groups of seven bits already cover a 32-bit length, so a fifth byte with its top bit
    // still set is too long.
    const engine::Bytes longLength = headerThen({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01});
    // Claims 64 bytes of text where only three bytes follow.
    const engine::Bytes pastEnd = headerThen({0x40, '{', '}', 11});
    const engine::Bytes hugeLength = headerThen({0xFF, 0xFF, 0xFF, 0xFF, 0x0F});
    const engine::Bytes cases[] = {
        with(0, 1),       // not a header record
        with(5, 0),       // header id
        with(9, 2),       // major version
        with(17, 7),      // a record other than a string
        with(18, 2),      // the string is not the root object
        with(25, 12),     // a record other than the end
        trailing,         longLength, pastEnd, hugeLength,
        engine::Bytes{'g', 'a', 'r', 'b', 'a', 'g', 'e'},
    };
    for (const engine::Bytes& bytes : cases) EXPECT_THROW((void)SaveFileFormat::read(bytes), Vexlo::SaveFileError);
    // The loop above already requires pastEnd to throw, so this block only checks the message.
    try {
        (void)SaveFileFormat::read(pastEnd);
    } catch (const Vexlo::SaveFileError& e) {
        EXPECT_NE(std::string(e.what()).find("past the end"), std::string::npos) << e.what();
    }
}

}  // namespace
