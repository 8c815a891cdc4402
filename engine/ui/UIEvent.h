#pragma once
// A list of callbacks that a control invokes (a button's click, a toggle's new value).

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UIEvent {
public:
    using Callback = std::function<void(Args...)>;

    /// Returns an id for removeListener.
    int addListener(Callback callback) {
        _listeners.push_back({_nextId, std::move(callback)});
        return _nextId++;
    }
    void removeListener(int id) {
        std::erase_if(_listeners, [&](const Entry& e) { return e.id == id; });
    }
    void removeAllListeners() { _listeners.clear(); }
    [[nodiscard]] size_t listenerCount() const { return _listeners.size(); }

    /// Calls every listener registered when the call began; they may add or remove listeners.
    void invoke(Args... args) const {
        const auto listeners = _listeners;
        for (const Entry& e : listeners) e.callback(args...);
    }

private:
    struct Entry {
        int id;
        Callback callback;
    };
    std::vector<Entry> _listeners;
    int _nextId = 1;
};

}  // namespace engine
