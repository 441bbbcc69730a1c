#pragma once

#include "app/errors.h"

#include <QString>

#include <QCoroTask>

#include <optional>

namespace kivelle::test {

// QCoro::waitFor never returns when the task throws, so the error is caught
// inside a coroutine and handed back as text.
template <typename T> struct Outcome {
    std::optional<T> value;
    QString error; // empty when the task succeeded
};

template <typename T> Outcome<T> await(QCoro::Task<T> task)
{
    auto wrap = [](QCoro::Task<T> t) -> QCoro::Task<Outcome<T>> {
        try {
            // Not inside the braces: GCC 12 miscompiles co_await in an initializer list.
            T value = co_await t;
            co_return Outcome<T> { std::move(value), {} };
        } catch (const Error& e) {
            co_return Outcome<T> { std::nullopt, e.message() };
        } catch (const std::exception& e) {
            co_return Outcome<T> { std::nullopt, QString::fromUtf8(e.what()) };
        }
    };
    return QCoro::waitFor(wrap(std::move(task)));
}

// For tasks without a value: the error text, empty on success.
inline QString awaitVoid(QCoro::Task<> task)
{
    auto wrap = [](QCoro::Task<> t) -> QCoro::Task<QString> {
        try {
            co_await t;
        } catch (const Error& e) {
            co_return e.message();
        } catch (const std::exception& e) {
            co_return QString::fromUtf8(e.what());
        }
        co_return QString();
    };
    return QCoro::waitFor(wrap(std::move(task)));
}

} // namespace kivelle::test
