/*
 * Wraps one string in a small binary stream and unwraps it again. Writing appends the records in a
 * fixed order, and reading walks the same order through a bounds-checked Reader. The first
 * mismatch, truncation or leftover byte raises SaveFileError with the offset reached. Both
 * directions have to change together, because the reader accepts just the layout the writer
 * produces.
 */
#include "persistence/SaveFileFormat.h"

#include <cstdint>
#include <limits>

namespace Vexlo {

namespace {

constexpr uint8_t kHeaderRecord = 0;
constexpr uint8_t kStringRecord = 6;
constexpr uint8_t kEndRecord = 11;
constexpr int32_t kRootId = 1;
constexpr int32_t kHeaderId = -1;
constexpr int32_t kMajorVersion = 1;
constexpr int32_t kMinorVersion = 0;
constexpr int kMaxLengthBytes = 5;

void putInt32(engine::Bytes& out, int32_t value) {
    // Going through unsigned bits makes the shifts well defined for negative values; -1 is written
    // as four FF bytes.
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(bits >> shift));
}

/// Reads forward through the input and refuses to go past its end.
class Reader {
public:
    explicit Reader(const engine::Bytes& bytes) : _bytes(bytes) {}

    uint8_t byte(const char* what) {
        // The end check comes before the index moves, so _at never passes the size of the input.
        need(1, what);
        return _bytes[_at++];
    }
    int32_t int32(const char* what) {
        need(4, what);
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(_bytes[_at++]) << (8 * i);
        return static_cast<int32_t>(bits);
    }
    // Seven bits come from each byte, low group first, and a set top bit announces another byte.
    // AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300.
    size_t length() {
        uint64_t value = 0;
        for (int i = 0; i < kMaxLengthBytes; ++i) {
            const uint8_t b = byte("string length");
            value |= static_cast<uint64_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) {
                // Five groups can carry 35 bits, more than an int32 length holds, hence the 64-bit
                // accumulator and this range check.
                if (value > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
                    fail("string length " + std::to_string(value) + " is out of range");
                return static_cast<size_t>(value);
            }
        }
        fail("string length takes more than 5 bytes");
    }
    std::string text(size_t size) {
        // Comparing with the bytes left, not adding size to _at, can't overflow, and it rejects a
        // huge length before memory is allocated for it.
        if (size > _bytes.size() - _at)
            fail("string of " + std::to_string(size) + " bytes runs past the end of the file (" +
                 std::to_string(_bytes.size() - _at) + " bytes left)");
        std::string s(reinterpret_cast<const char*>(_bytes.data() + _at), size);
        _at += size;
        return s;
    }
    [[nodiscard]] bool atEnd() const { return _at == _bytes.size(); }
    [[nodiscard]] size_t offset() const { return _at; }
    [[noreturn]] void fail(const std::string& reason) const {
        // The offset is the current read position, so a wrong first byte is reported at offset 1,
        // just after it.
        throw SaveFileError(reason + " at offset " + std::to_string(_at));
    }

private:
    void need(size_t count, const char* what) const {
        if (count > _bytes.size() - _at) fail(std::string("file ends inside the ") + what);
    }
    // Held by reference: the byte buffer has to outlive the Reader.
    const engine::Bytes& _bytes;
    size_t _at = 0;
};

void expect(Reader& in, bool ok, const std::string& reason) {
    if (!ok) in.fail(reason);
}

}  // namespace

engine::Bytes SaveFileFormat::write(std::string_view text) {
    engine::Bytes out;
    // Framing takes 28 bytes at most for a length of up to five groups: 17 for the header, 5
    // before the length, 5 for it and 1 at the end.
    out.reserve(text.size() + 32);
    out.push_back(kHeaderRecord);
    putInt32(out, kRootId);
    putInt32(out, kHeaderId);
    putInt32(out, kMajorVersion);
    putInt32(out, kMinorVersion);
    out.push_back(kStringRecord);
    putInt32(out, kRootId);
    size_t length = text.size();
    // A do-while, so that empty text still writes one length byte of 0.
    do {
        uint8_t group = length & 0x7F;
        length >>= 7;
        out.push_back(length ? static_cast<uint8_t>(group | 0x80) : group);
    } while (length);
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(kEndRecord);
    return out;
}

std::string SaveFileFormat::read(const engine::Bytes& bytes) {
    Reader in(bytes);
    expect(in, in.byte("header record") == kHeaderRecord, "the file does not start with a header record");
    // The root id may be any value here; what matters is that the string record repeats it.
    const int32_t rootId = in.int32("header");
    expect(in, in.int32("header") == kHeaderId, "unexpected header id");
    expect(in, in.int32("header") == kMajorVersion, "unsupported major version");
    expect(in, in.int32("header") == kMinorVersion, "unsupported minor version");
    const uint8_t record = in.byte("string record");
    expect(in, record == kStringRecord, "record type " + std::to_string(record) + " where a string record belongs");
    expect(in, in.int32("string record") == rootId, "the string is not the root object");
    std::string text = in.text(in.length());
    const uint8_t end = in.byte("end record");
    expect(in, end == kEndRecord, "record type " + std::to_string(end) + " where the end record belongs");
    expect(in, in.atEnd(), "data after the end record");
    return text;
}

}  // namespace Vexlo
