#pragma once
// A record of what happened, oldest first, that never holds more than a fixed number of
// entries. The desktop stand-ins (the silent audio output, the simulated phone) record each call
// for tests to check, and they are also what a game run on the desktop talks to for hours: an
// unbounded record would grow with every sound and every vibration of the run.

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

template <class Entry>
class BoundedLog {
public:
    /// `capacity` is at least 2: a full log drops its older half.
    explicit BoundedLog(size_t capacity) : _capacity(capacity < 2 ? 2 : capacity) {}

    /// Appends an entry. A full log first drops its older half, so it keeps at least the latest
    /// capacity / 2 entries and appending stays cheap (each entry moves at most once per drop).
    void push(Entry entry) {
        if (_entries.size() >= _capacity)
            _entries.erase(_entries.begin(), _entries.begin() + static_cast<std::ptrdiff_t>(_capacity / 2));
        _entries.push_back(std::move(entry));
    }
    /// The entries since the last clear, oldest first (the oldest are gone once it has filled).
    [[nodiscard]] const std::vector<Entry>& entries() const { return _entries; }
    /// Forgets every entry; the memory stays, so recording is free of allocations once warmed up.
    void clear() { _entries.clear(); }
    [[nodiscard]] size_t capacity() const { return _capacity; }

private:
    size_t _capacity;
    std::vector<Entry> _entries;
};

}  // namespace engine
