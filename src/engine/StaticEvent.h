#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "Object.h"

namespace qm {

// A class-wide event: a list of (receiver, handler) pairs. Subscribing appends; unsubscribing
// removes the most recently added equal pair; raising calls every handler in subscription
// order with the list as it stood when the raise began, so handlers may (un)subscribe freely.
template <class... Args>
class StaticEvent {
public:
    template <class T>
    void Subscribe(T* receiver, void (T::*handler)(Args...)) {
        subscribers.push_back({receiver->Life(), receiver, Key(handler),
                               [receiver, handler](Args... a) { (receiver->*handler)(a...); }});
    }

    template <class T>
    void Unsubscribe(T* receiver, void (T::*handler)(Args...)) {
        auto key = Key(handler);
        for (auto it = subscribers.rbegin(); it != subscribers.rend(); ++it) {
            if (it->receiver == receiver && it->key == key) {
                subscribers.erase(std::next(it).base());
                return;
            }
        }
    }

    // onError sees exceptions a handler let out (an empty reference ends only that handler).
    void Raise(Args... args, const std::function<void(std::exception_ptr)>& onError = {}) {
        auto snapshot = subscribers;
        for (auto& s : snapshot) {
            if (!s.life->target) continue;  // receiver destroyed without unsubscribing
            try {
                s.call(args...);
            } catch (...) {
                if (onError) onError(std::current_exception());
            }
        }
    }

    int Count() const { return static_cast<int>(subscribers.size()); }
    bool HasSubscribers() const { return !subscribers.empty(); }
    void Clear() { subscribers.clear(); }

private:
    using HandlerKey = std::array<unsigned char, 32>;
    template <class F>
    static HandlerKey Key(F f) {
        static_assert(sizeof(F) <= sizeof(HandlerKey));
        HandlerKey k{};
        std::memcpy(k.data(), &f, sizeof(F));
        return k;
    }
    struct Subscription {
        std::shared_ptr<Liveness> life;
        const void* receiver;
        HandlerKey key;
        std::function<void(Args...)> call;
    };
    std::vector<Subscription> subscribers;
};

// Named by the handlers' signature: StaticEvent<void(int page)> is StaticEvent<int>.
template <class... Args>
class StaticEvent<void(Args...)> : public StaticEvent<Args...> {};

}  // namespace qm
