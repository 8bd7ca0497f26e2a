#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace pf {

// A value whose observers hear every assignment with the old and the new value.
//
// The setter notifies even when the new value equals the old one, as key-value observing of a
// plain property does. Observers run synchronously in registration order; one removed during a
// notification is not called any more, one added during it hears the next assignment.
template <typename T>
class Observable final {
public:
    using Observer = std::function<void(const T& oldValue, const T& newValue)>;
    using Token = std::uint64_t;

    Observable() = default;
    explicit Observable(T initial) : _value(std::move(initial)) {}
    Observable(const Observable&) = delete;
    Observable& operator=(const Observable&) = delete;

    const T& get() const { return _value; }
    operator const T&() const { return _value; }

    void set(T value) {
        T old = std::exchange(_value, std::move(value));
        std::vector<std::pair<Token, std::shared_ptr<Observer>>> targets;
        for (const Entry& e : _observers) targets.emplace_back(e.token, e.observer);
        for (const auto& [token, observer] : targets) {
            if (!isObserving(token)) continue;
            (*observer)(old, _value);
        }
    }

    // owner groups observers for removeObservers(); it is never dereferenced.
    Token observe(Observer observer, const void* owner = nullptr) {
        const Token token = _nextToken++;
        _observers.push_back(Entry{token, owner, std::make_shared<Observer>(std::move(observer))});
        return token;
    }
    void removeObserver(Token token) {
        std::erase_if(_observers, [&](const Entry& e) { return e.token == token; });
    }
    void removeObservers(const void* owner) {
        std::erase_if(_observers, [&](const Entry& e) { return e.owner == owner; });
    }
    int observerCount() const { return static_cast<int>(_observers.size()); }

private:
    struct Entry {
        Token token;
        const void* owner;
        std::shared_ptr<Observer> observer;
    };
    bool isObserving(Token token) const {
        return std::any_of(_observers.begin(), _observers.end(),
                           [&](const Entry& e) { return e.token == token; });
    }

    T _value{};
    std::vector<Entry> _observers;
    Token _nextToken = 1;
};

}  // namespace pf
