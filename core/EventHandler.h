#pragma once
// Event handlers as lists of bound calls (target object plus method).
//
// Two handlers are equal when they hold the same calls: the same method on the same target.
// Combining appends; removing takes away the last occurrence of the removed calls. A list is
// never changed in place: combine and remove return new handlers, so a list that is being
// invoked stays as it was whatever its handlers do.
//
// A handler of one call keeps it inline (making and copying one allocates nothing); longer
// lists live in one heap array. The calls do not depend on the event data type, so the
// dispatcher stores them untyped next to the type they were made for.

#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Event.h"
#include "engine/object/Object.h"

namespace Vexlo {

class Dispatcher;

namespace detail {

/// One call, its event data type erased: a method of an engine object, or a free function.
struct BoundCall {
    std::shared_ptr<engine::ObjectLiveness> liveness;  // the target's; null for free functions
    engine::Object* target = nullptr;                  // null for free functions
    // A method of engine::Object (converted from the target class's), or a function pointer.
    alignas(void*) unsigned char method[2 * sizeof(void*)] = {};

    [[nodiscard]] struct CallView view() const;

    friend bool operator==(const BoundCall& a, const BoundCall& b) {
        return a.liveness == b.liveness && a.target == b.target && std::memcmp(a.method, b.method, sizeof a.method) == 0;
    }
};

/// A call as it is made: plain pointers, copied without touching reference counts.
struct CallView {
    engine::ObjectLiveness* liveness = nullptr;
    engine::Object* target = nullptr;
    alignas(void*) unsigned char method[2 * sizeof(void*)] = {};
};

inline CallView BoundCall::view() const {
    CallView v;
    v.liveness = liveness.get();
    v.target = target;
    std::memcpy(v.method, method, sizeof method);
    return v;
}

/// The calls of one handler, in order: one inline, or all of them in a heap array.
class CallList {
public:
    CallList() = default;
    explicit CallList(const BoundCall& call) : _count(1), _single(call) {}
    explicit CallList(std::vector<BoundCall> calls) {
        _count = calls.size();
        if (_count == 1) _single = calls.front();
        else _many = std::move(calls);
    }

    [[nodiscard]] size_t size() const { return _count; }
    [[nodiscard]] bool empty() const { return _count == 0; }
    [[nodiscard]] const BoundCall* begin() const { return _count > 1 ? _many.data() : &_single; }
    [[nodiscard]] const BoundCall* end() const { return begin() + _count; }
    /// The call of a one-call list.
    [[nodiscard]] const BoundCall& single() const { return _single; }
    /// True when the calls live in a heap array (which moving the list does not relocate).
    [[nodiscard]] bool onHeap() const { return _count > 1; }
    /// Hands over the heap array, leaving this list empty.
    std::vector<BoundCall> releaseHeap() {
        _count = 0;
        return std::move(_many);
    }

    [[nodiscard]] CallList combine(const CallList& other) const {
        std::vector<BoundCall> calls(begin(), end());
        calls.insert(calls.end(), other.begin(), other.end());
        return CallList(std::move(calls));
    }

    /// Without the last occurrence of `other`'s calls (as one run); unchanged when they do not occur.
    [[nodiscard]] CallList remove(const CallList& other) const {
        if (other.empty() || other.size() > size()) return *this;
        for (size_t start = size() - other.size() + 1; start-- > 0;) {
            if (!std::equal(other.begin(), other.end(), begin() + start)) continue;
            std::vector<BoundCall> rest(begin(), begin() + start);
            rest.insert(rest.end(), begin() + start + other.size(), end());
            return CallList(std::move(rest));
        }
        return *this;
    }

    friend bool operator==(const CallList& a, const CallList& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    // The count and the inline call first: a send reads only these.
    size_t _count = 0;
    BoundCall _single;
    std::vector<BoundCall> _many;
};

}  // namespace detail

template <class TEventData>
class EventHandler {
public:
    using Function = void (*)(engine::Object* sender, Event<TEventData>& eventData);
    /// The form every method is called in: one indirect call, no per-class trampoline.
    using Method = void (engine::Object::*)(engine::Object* sender, Event<TEventData>& eventData);

    EventHandler() = default;

    /// A call of `method` on `target`. The call is skipped once `target` is destroyed.
    template <class Target>
    EventHandler(Target* target, void (Target::*method)(engine::Object*, Event<TEventData>&)) {
        static_assert(std::is_base_of_v<engine::Object, Target>, "handler targets are engine objects");
        detail::BoundCall call;
        call.liveness = target->liveness();
        call.target = target;
        // Legal because engine::Object is a (non-virtual) base of Target; calling it on the
        // target calls Target's method.
        const Method asObjectMethod = static_cast<Method>(method);
        static_assert(sizeof(asObjectMethod) <= sizeof(call.method));
        std::memcpy(call.method, &asObjectMethod, sizeof(asObjectMethod));
        _calls = detail::CallList(call);
    }

    /// A call of a free function (no target).
    explicit EventHandler(Function function) {
        detail::BoundCall call;
        std::memcpy(call.method, &function, sizeof(function));
        _calls = detail::CallList(call);
    }

    [[nodiscard]] bool empty() const { return _calls.empty(); }
    [[nodiscard]] size_t callCount() const { return _calls.size(); }

    /// This handler's calls followed by `other`'s.
    [[nodiscard]] EventHandler combine(const EventHandler& other) const {
        return EventHandler(_calls.combine(other._calls));
    }

    /// This handler without the last occurrence of `other`'s calls (as one run); unchanged when
    /// they do not occur.
    [[nodiscard]] EventHandler remove(const EventHandler& other) const {
        return EventHandler(_calls.remove(other._calls));
    }

    /// Runs every call in order. Calls whose target has been destroyed are skipped.
    void invoke(engine::Object* sender, Event<TEventData>& eventData) const {
        for (const detail::BoundCall& call : _calls) invokeCall(call.view(), sender, eventData);
    }

    friend bool operator==(const EventHandler& a, const EventHandler& b) { return a._calls == b._calls; }

    [[nodiscard]] std::string toString() const { return describe(callCount()); }
    /// The text of a handler of this data type with `calls` calls.
    static std::string describe(size_t calls) {
        return "EventHandler<" + engine::fullTypeName<TEventData>() + "> with " + std::to_string(calls) +
               (calls == 1 ? " call" : " calls");
    }

    /// One call, skipped when its target has been destroyed. `call` must come from an
    /// EventHandler of this data type.
    static void invokeCall(const detail::CallView& call, engine::Object* sender, Event<TEventData>& eventData) {
        if (call.target) {
            invokeMethod(call, sender, eventData);
        } else {
            Function function;
            std::memcpy(&function, call.method, sizeof(function));
            function(sender, eventData);
        }
    }

    /// A call with a target, skipped when the target has been destroyed.
    static void invokeMethod(const detail::CallView& call, engine::Object* sender, Event<TEventData>& eventData) {
        if (!call.liveness->object) return;
        Method method;
        std::memcpy(&method, call.method, sizeof(method));
        (call.target->*method)(sender, eventData);
    }

private:
    friend class Dispatcher;
    explicit EventHandler(detail::CallList calls) : _calls(std::move(calls)) {}
    [[nodiscard]] const detail::CallList& calls() const { return _calls; }

    detail::CallList _calls;
};

}  // namespace Vexlo
