#pragma once
// Event handlers as lists of bound calls (target object plus method).
//
// Two handlers are equal when they hold the same calls: the same method on the same target.
// Combining appends; removing takes away the last occurrence of the removed calls. A list is
// never changed in place: combine and remove return new handlers, so a list that is being
// invoked stays as it was whatever its handlers do.

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/Event.h"
#include "engine/object/Object.h"

namespace Vexlo {

template <class TEventData>
class EventHandler {
public:
    using Function = void (*)(engine::Object* sender, Event<TEventData>& eventData);

    EventHandler() = default;

    /// A call of `method` on `target`. The call is skipped once `target` is destroyed.
    template <class Target>
    EventHandler(Target* target, void (Target::*method)(engine::Object*, Event<TEventData>&)) {
        static_assert(std::is_base_of_v<engine::Object, Target>, "handler targets are engine objects");
        BoundCall call;
        call.target = target->liveness();
        call.targetPointer = target;
        static_assert(sizeof(method) <= sizeof(call.method));
        std::memcpy(call.method, &method, sizeof(method));
        call.invoke = &invokeMember<Target>;
        _calls = std::make_shared<const std::vector<BoundCall>>(1, call);
    }

    /// A call of a free function (no target).
    explicit EventHandler(Function function) {
        BoundCall call;
        std::memcpy(call.method, &function, sizeof(function));
        call.invoke = &invokeFunction;
        _calls = std::make_shared<const std::vector<BoundCall>>(1, call);
    }

    [[nodiscard]] bool empty() const { return !_calls || _calls->empty(); }
    [[nodiscard]] size_t callCount() const { return _calls ? _calls->size() : 0; }

    /// This handler's calls followed by `other`'s.
    [[nodiscard]] EventHandler combine(const EventHandler& other) const {
        std::vector<BoundCall> calls = _calls ? *_calls : std::vector<BoundCall>{};
        if (other._calls) calls.insert(calls.end(), other._calls->begin(), other._calls->end());
        return EventHandler(std::move(calls));
    }

    /// This handler without the last occurrence of `other`'s calls (as one run); unchanged when
    /// they do not occur.
    [[nodiscard]] EventHandler remove(const EventHandler& other) const {
        if (!_calls || !other._calls || other._calls->empty()) return *this;
        const auto& mine = *_calls;
        const auto& theirs = *other._calls;
        if (theirs.size() > mine.size()) return *this;
        for (size_t start = mine.size() - theirs.size() + 1; start-- > 0;) {
            if (!std::equal(theirs.begin(), theirs.end(), mine.begin() + static_cast<ptrdiff_t>(start))) continue;
            std::vector<BoundCall> rest(mine.begin(), mine.begin() + static_cast<ptrdiff_t>(start));
            rest.insert(rest.end(), mine.begin() + static_cast<ptrdiff_t>(start + theirs.size()), mine.end());
            return EventHandler(std::move(rest));
        }
        return *this;
    }

    /// Runs every call in order. Calls whose target has been destroyed are skipped. The caller
    /// keeps this handler alive for the call (the dispatcher holds replaced handlers until its
    /// sends end).
    void invoke(engine::Object* sender, Event<TEventData>& eventData) const {
        if (!_calls) return;
        for (const BoundCall& call : *_calls) call.invoke(call, sender, eventData);
    }

    friend bool operator==(const EventHandler& a, const EventHandler& b) {
        const size_t n = a.callCount();
        if (n != b.callCount()) return false;
        return n == 0 || std::equal(a._calls->begin(), a._calls->end(), b._calls->begin());
    }

    [[nodiscard]] std::string toString() const {
        return "EventHandler<" + engine::fullTypeName<TEventData>() + "> with " + std::to_string(callCount()) +
               (callCount() == 1 ? " call" : " calls");
    }

private:
    struct BoundCall {
        std::shared_ptr<engine::ObjectLiveness> target;  // null for free functions
        void* targetPointer = nullptr;
        alignas(void*) unsigned char method[2 * sizeof(void*)] = {};
        void (*invoke)(const BoundCall&, engine::Object*, Event<TEventData>&) = nullptr;

        // The invoker identifies the target's class; the bytes identify the method.
        friend bool operator==(const BoundCall& a, const BoundCall& b) {
            return a.target == b.target && a.invoke == b.invoke && std::memcmp(a.method, b.method, sizeof a.method) == 0;
        }
    };

    explicit EventHandler(std::vector<BoundCall> calls)
        : _calls(calls.empty() ? nullptr : std::make_shared<const std::vector<BoundCall>>(std::move(calls))) {}

    template <class Target>
    static void invokeMember(const BoundCall& call, engine::Object* sender, Event<TEventData>& eventData) {
        if (!call.target->object) return;
        void (Target::*method)(engine::Object*, Event<TEventData>&);
        std::memcpy(&method, call.method, sizeof(method));
        (static_cast<Target*>(call.targetPointer)->*method)(sender, eventData);
    }

    static void invokeFunction(const BoundCall& call, engine::Object* sender, Event<TEventData>& eventData) {
        Function function;
        std::memcpy(&function, call.method, sizeof(function));
        function(sender, eventData);
    }

    std::shared_ptr<const std::vector<BoundCall>> _calls;
};

}  // namespace Vexlo
