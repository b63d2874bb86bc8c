#pragma once

#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

#include <QCoroTask>

namespace state {

// The result type of actions that produce no value.
using Unit = std::monostate;

namespace detail {
template <class T>
concept EqualityComparable = requires(const T &a, const T &b) {
    { a == b } -> std::convertible_to<bool>;
};

template <class T>
bool valuesEqual(const T &a, const T &b) {
    if constexpr (EqualityComparable<T>) {
        return a == b;
    } else {
        return false; // without equality every new value counts as a change
    }
}
} // namespace detail

class NoValueError : public std::logic_error {
public:
    NoValueError() : std::logic_error("the asynchronous value holds no data") {}
};

// Loading, data or error. A loading value may carry the data or error of the
// value before it: a refresh when the same provider is recomputed
// (invalidate, refresh), a reload when a watched dependency changed. An error
// may still carry the data that came before it.
template <class T>
class AsyncValue {
public:
    using ValueType = T;

    static AsyncValue loading() {
        AsyncValue v;
        v.loading_ = true;
        return v;
    }
    static AsyncValue data(T value) {
        AsyncValue v;
        v.value_ = std::move(value);
        return v;
    }
    static AsyncValue error(std::exception_ptr error) {
        AsyncValue v;
        v.error_ = std::move(error);
        return v;
    }
    template <class E>
        requires(!std::is_same_v<std::decay_t<E>, std::exception_ptr>)
    static AsyncValue error(E &&error) {
        return AsyncValue::error(std::make_exception_ptr(std::forward<E>(error)));
    }

    bool isLoading() const { return loading_; }
    bool hasValue() const { return value_.has_value(); }
    bool hasError() const { return static_cast<bool>(error_); }
    bool isRefreshing() const { return loading_ && (hasValue() || hasError()) && !reloading_; }
    bool isReloading() const { return loading_ && (hasValue() || hasError()) && reloading_; }

    // True for a finished value that holds data and no error.
    bool isData() const { return !loading_ && hasValue() && !hasError(); }
    bool isError() const { return !loading_ && hasError(); }

    const T *valueOrNull() const { return value_ ? &*value_ : nullptr; }
    // The data; rethrows the error when there is one, throws NoValueError
    // when there is neither.
    const T &value() const {
        if (error_) std::rethrow_exception(error_);
        if (!value_) throw NoValueError();
        return *value_;
    }
    std::exception_ptr error() const { return error_; }

    // The error as E, when it is one.
    template <class E>
    std::optional<E> errorAs() const {
        if (!error_) return std::nullopt;
        try {
            std::rethrow_exception(error_);
        } catch (const E &e) {
            return e;
        } catch (...) {
            return std::nullopt;
        }
    }

    // This value, given what came before it.
    AsyncValue copyWithPrevious(const AsyncValue &previous, bool isRefresh = true) const {
        if (loading_) {
            AsyncValue v;
            v.loading_ = true;
            v.reloading_ = !isRefresh;
            v.value_ = previous.value_;
            v.error_ = previous.error_;
            return v;
        }
        if (error_) {
            AsyncValue v = *this;
            if (!v.value_) v.value_ = previous.value_;
            return v;
        }
        return *this;
    }

    bool operator==(const AsyncValue &other) const {
        if (loading_ != other.loading_ || reloading_ != other.reloading_ || error_ != other.error_)
            return false;
        if (value_.has_value() != other.value_.has_value()) return false;
        return !value_ || detail::valuesEqual(*value_, *other.value_);
    }

    // Runs the task and turns its outcome into data or error.
    static QCoro::Task<AsyncValue> guard(QCoro::Task<T> task) {
        try {
            co_return AsyncValue::data(co_await std::move(task));
        } catch (...) {
            co_return AsyncValue::error(std::current_exception());
        }
    }

private:
    std::optional<T> value_;
    std::exception_ptr error_;
    bool loading_ = false;
    bool reloading_ = false;
};

template <class T>
struct IsAsyncValue : std::false_type {};
template <class T>
struct IsAsyncValue<AsyncValue<T>> : std::true_type {};

} // namespace state

namespace state {
// The guard of an action that yields nothing.
inline QCoro::Task<AsyncValue<Unit>> guardVoid(QCoro::Task<void> task) {
    try {
        co_await std::move(task);
        co_return AsyncValue<Unit>::data(Unit{});
    } catch (...) {
        co_return AsyncValue<Unit>::error(std::current_exception());
    }
}
} // namespace state
