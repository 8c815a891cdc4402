/*
 * Stores touches as a list of changes, each holding from its frame until the next, and converts
 * that list to and from text. Recording appends through addFrame; lookup is a binary search, which
 * relies on the frame numbers rising strictly. addFrame ensures that by counting frames, and
 * fromText by rejecting lines out of order. save and load only add file handling around toText and
 * fromText, and failures in either surface as InputRecordingError.
 */
#include "engine/input/InputRecording.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <sstream>

namespace engine {

namespace {

// Lives as long as the program because touchesAt returns a reference to it.
const std::vector<RawTouch> kNoTouches;

bool sameTouches(const std::vector<RawTouch>& a, const std::vector<RawTouch>& b) {
    // Order matters: the same fingers listed in another order count as a change, which preserves
    // which finger comes first.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const RawTouch& x, const RawTouch& y) {
        return x.fingerId == y.fingerId && x.position == y.position;
    });
}

void appendFloat(std::string& out, float value) {
    char buffer[32];
    // Without a precision, to_chars writes the shortest digits that read back to the same float,
    // whatever the locale.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, ec == std::errc() ? end : buffer);
}

/// Splits one line into words separated by single or repeated spaces.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> result;
    std::istringstream in(line);
    for (std::string word; in >> word;) result.push_back(word);
    return result;
}

template <class T>
bool readNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The whole word must be used up, so "12x" is rejected rather than read as 12.
    return ec == std::errc() && ptr == end;
}

}  // namespace

void InputRecording::addFrame(const std::vector<RawTouch>& touches) {
    const std::vector<RawTouch>& before = _changes.empty() ? kNoTouches : _changes.back().touches;
    // The first frame is stored even without fingers. Four frames of none, none, finger, same
    // finger give changes at 0 and 2 and a frame count of 4.
    if (_changes.empty() || !sameTouches(before, touches)) _changes.push_back({_frameCount, touches});
    ++_frameCount;
}

const std::vector<RawTouch>& InputRecording::touchesAt(int frame) const {
    // The last change at or before the frame.
    auto it = std::upper_bound(_changes.begin(), _changes.end(), frame,
                               [](int f, const Change& change) { return f < change.frame; });
    // upper_bound finds the first change after the frame, so the one before it applies: with
    // changes at 0 and 31, frame 30 uses 0 and frame 31 uses 31. Frames past the end still get the
    // last change, so callers check frameCount() themselves.
    return it == _changes.begin() ? kNoTouches : std::prev(it)->touches;
}

// Replacing in place keeps the properties in the order they were first set. For a round trip
// through text, a key must be one word and a value one line, because fromText splits there.
void InputRecording::setProperty(const std::string& key, const std::string& value) {
    for (auto& [k, v] : _properties)
        if (k == key) {
            v = value;
            return;
        }
    _properties.emplace_back(key, value);
}

// A missing property and one set to an empty value look alike here; hasProperty tells them apart.
std::string InputRecording::property(const std::string& key) const {
    for (const auto& [k, v] : _properties)
        if (k == key) return v;
    return {};
}

bool InputRecording::hasProperty(const std::string& key) const {
    return std::any_of(_properties.begin(), _properties.end(), [&](const auto& p) { return p.first == key; });
}

std::string InputRecording::toText() const {
    std::string out = std::string(kFormatMarker) + " " + std::to_string(kFormatVersion) + "\n";
    for (const auto& [key, value] : _properties) out += "property " + key + " " + value + "\n";
    out += "frames " + std::to_string(_frameCount) + "\n";
    for (const Change& change : _changes) {
        out += "frame " + std::to_string(change.frame);
        for (const RawTouch& touch : change.touches) {
            out += " " + std::to_string(touch.fingerId) + " ";
            appendFloat(out, touch.position.x);
            out += " ";
            appendFloat(out, touch.position.y);
        }
        out += "\n";
    }
    return out;
}

InputRecording InputRecording::fromText(const std::string& text, const std::string& source) {
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    // Captures lineNumber by reference, so the message names the line being read when it is
    // called.
    auto fail = [&](const std::string& why) -> InputRecordingError {
        return InputRecordingError("'" + source + "' line " + std::to_string(lineNumber) + ": " + why);
    };

    ++lineNumber;
    if (!std::getline(in, line)) throw InputRecordingError("'" + source + "' is empty, not an input recording");
    const std::vector<std::string> header = words(line);
    int version = 0;
    if (header.size() != 2 || header[0] != kFormatMarker || !readNumber(header[1], version))
        throw InputRecordingError("'" + source + "' is not an input recording (it does not start with '" +
                                  kFormatMarker + "')");
    if (version != kFormatVersion)
        throw InputRecordingError("'" + source + "' was written in input recording format " + header[1] +
                                  "; this build reads format " + std::to_string(kFormatVersion));

    InputRecording recording;
    bool haveFrames = false;
    int lastFrame = -1;
    while (std::getline(in, line)) {
        ++lineNumber;
        const std::vector<std::string> w = words(line);
        if (w.empty()) continue;
        if (w[0] == "property") {
            if (w.size() < 2) throw fail("a property needs a key");
            // The value is the rest of the line after the key, spaces inside it kept.
            const size_t keyStart = line.find_first_not_of(' ', line.find("property") + 8);
            // For "property seed 7" the key starts at 9 and ends before 13, so the value starts at
            // 14. A key with nothing after it gets an empty value.
            const size_t firstChar = line.find_first_not_of(' ', keyStart + w[1].size());
            recording.setProperty(w[1], firstChar == std::string::npos ? "" : line.substr(firstChar));
        } else if (w[0] == "frames") {
            if (w.size() != 2 || !readNumber(w[1], recording._frameCount) || recording._frameCount < 0)
                throw fail("'frames' needs one whole number of at least 0");
            haveFrames = true;
        } else if (w[0] == "frame") {
            Change change;
            // Must rise strictly for the search in touchesAt; starting lastFrame at -1 makes 0 the
            // lowest number allowed.
            if (w.size() < 2 || !readNumber(w[1], change.frame) || change.frame <= lastFrame)
                throw fail("'frame' needs a frame number above the previous one");
            // "frame 31 0 540 480" leaves three words, one finger; "frame 0" leaves none, which
            // means no finger is down.
            if ((w.size() - 2) % 3 != 0) throw fail("each finger needs an id, x and y");
            for (size_t i = 2; i < w.size(); i += 3) {
                RawTouch touch;
                if (!readNumber(w[i], touch.fingerId) || !readNumber(w[i + 1], touch.position.x) ||
                    !readNumber(w[i + 2], touch.position.y))
                    throw fail("a finger's id, x or y is not a number");
                change.touches.push_back(touch);
            }
            lastFrame = change.frame;
            recording._changes.push_back(std::move(change));
        } else {
            throw fail("unknown item '" + w[0] + "'");
        }
    }
    // Checked after the loop because the 'frames' line may stand anywhere below the header.
    if (!haveFrames) throw InputRecordingError("'" + source + "' has no 'frames' line");
    // Frames count from 0, so a recording of 10 frames may have its last change at frame 9 at the
    // latest.
    if (lastFrame >= recording._frameCount)
        throw InputRecordingError("'" + source + "' has a change at frame " + std::to_string(lastFrame) +
                                  ", beyond its " + std::to_string(recording._frameCount) + " frames");
    return recording;
}

void InputRecording::save(const std::string& path) const {
    // Binary mode keeps line ends as written on every platform.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw InputRecordingError("cannot write '" + path + "': " + std::strerror(errno));
    out << toText();
    // Pushes buffered text out now, so a full disk shows in the check below instead of going
    // unnoticed when the stream closes.
    out.flush();
    if (!out) throw InputRecordingError("cannot write '" + path + "': " + std::strerror(errno));
}

InputRecording InputRecording::load(const std::string& path) {
    std::error_code ignored;
    // Some platforms let a folder be opened and fail only on reading. The error_code form does not
    // throw, so a missing path goes on to the open check below.
    if (std::filesystem::is_directory(path, ignored))
        throw InputRecordingError("cannot read '" + path + "': it is a folder, not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputRecordingError("cannot read '" + path + "': " + std::strerror(errno));
    // An empty file passes through as empty text, which fromText reports.
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw InputRecordingError("cannot read '" + path + "': " + std::strerror(errno));
    return fromText(text.str(), path);
}

}  // namespace engine
