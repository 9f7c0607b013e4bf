// A value or the reason there is none: what every unit below main returns where it can fail,
// so that failing reads the same everywhere (one error type per unit, returned, never printed).
// A small stand-in for C++23's std::expected, with the part of its interface the program uses.
//
// Header-only, standard C++17 only.
#ifndef DECLIMAP_NUMBERS_EXPECTED_H
#define DECLIMAP_NUMBERS_EXPECTED_H

#include <cassert>
#include <type_traits>
#include <utility>
#include <variant>

namespace numbers {

// The error of a failed Expected, as it is given to the constructor: `return Unexpected(e);`
// (or numbers::unexpected(e)) says which of the two an Expected<T, E> holds, even where T
// and E are the same type or one converts to the other.
template <typename E>
class Unexpected {
public:
    explicit Unexpected(E error) : error_(std::move(error)) {}
    const E& error() const& { return error_; }
    E&& error() && { return std::move(error_); }

private:
    E error_;
};

template <typename E>
Unexpected<std::decay_t<E>> unexpected(E&& error) {
    return Unexpected<std::decay_t<E>>(std::forward<E>(error));
}

// Either a T or an E, never both, never neither. Converts to true when it holds the T.
// Asking for the value of an error, or for the error of a value, is a fault of the caller
// (checked by assert in debug builds).
template <typename T, typename E>
class Expected {
    static_assert(!std::is_same_v<T, void>, "Expected<void, E> is its own specialization");

public:
    using value_type = T;
    using error_type = E;

    // A default Expected holds a default T, as std::expected does.
    Expected() : state_(std::in_place_index<0>) {}
    Expected(const T& value) : state_(std::in_place_index<0>, value) {}
    Expected(T&& value) : state_(std::in_place_index<0>, std::move(value)) {}
    template <typename G>
    Expected(const Unexpected<G>& failure) : state_(std::in_place_index<1>, failure.error()) {}
    template <typename G>
    Expected(Unexpected<G>&& failure) : state_(std::in_place_index<1>, std::move(failure).error()) {}

    bool has_value() const { return state_.index() == 0; }
    explicit operator bool() const { return has_value(); }

    T& value() & { return checkedValue(); }
    const T& value() const& {
        assert(has_value());
        return std::get<0>(state_);
    }
    T&& value() && { return std::move(checkedValue()); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const E& error() const& {
        assert(!has_value());
        return std::get<1>(state_);
    }
    E& error() & {
        assert(!has_value());
        return std::get<1>(state_);
    }
    E&& error() && {
        assert(!has_value());
        return std::move(std::get<1>(state_));
    }

    // The value, or fallback where there is none.
    template <typename U>
    T value_or(U&& fallback) const& {
        return has_value() ? std::get<0>(state_) : static_cast<T>(std::forward<U>(fallback));
    }

private:
    T& checkedValue() {
        assert(has_value());
        return std::get<0>(state_);
    }

    std::variant<T, E> state_;
};

// Success that carries nothing, or the error: for an action (copy a file, open a folder).
template <typename E>
class Expected<void, E> {
public:
    using value_type = void;
    using error_type = E;

    Expected() = default;
    template <typename G>
    Expected(const Unexpected<G>& failure) : failed_(true), error_(failure.error()) {}
    template <typename G>
    Expected(Unexpected<G>&& failure) : failed_(true), error_(std::move(failure).error()) {}

    bool has_value() const { return !failed_; }
    explicit operator bool() const { return has_value(); }

    const E& error() const& {
        assert(failed_);
        return error_;
    }
    E& error() & {
        assert(failed_);
        return error_;
    }
    E&& error() && {
        assert(failed_);
        return std::move(error_);
    }

private:
    bool failed_ = false;
    E error_{};  // meaningful only when failed_
};

}  // namespace numbers

#endif
