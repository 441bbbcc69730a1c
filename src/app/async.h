#pragma once

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <QCoroFuture>
#include <QCoroTask>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace kivelle {

// Runs `work` on a worker thread of the global pool and resumes the awaiting
// coroutine on its own thread with the result. An exception thrown by `work`
// is rethrown at the co_await.
template <typename Work> auto runOffThread(Work work) -> QCoro::Task<std::invoke_result_t<Work>>
{
    using Result = std::invoke_result_t<Work>;
    struct Outcome {
        std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> value {};
        std::exception_ptr error;
    };
    // The pool takes a copyable callable; the promise and the work are shared.
    auto promise = std::make_shared<QPromise<Outcome>>();
    auto shared = std::make_shared<Work>(std::move(work));
    QFuture<Outcome> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, shared]() {
        Work& work = *shared;
        Outcome outcome;
        try {
            if constexpr (std::is_void_v<Result>) {
                work();
                outcome.value = true;
            } else {
                outcome.value = work();
            }
        } catch (...) {
            outcome.error = std::current_exception();
        }
        promise->addResult(std::move(outcome));
        promise->finish();
    });
    Outcome outcome = co_await future;
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    if constexpr (!std::is_void_v<Result>)
        co_return std::move(*outcome.value);
}

// The same object behind a handle whose last release, on whatever thread it
// happens, deletes the object on a worker thread of the global pool. Large
// immutable trees (a catalog) are shared with the views; whoever lets go of
// one last, the UI thread never spends its time tearing it down.
template <typename T> std::shared_ptr<T> deletedOffThread(std::shared_ptr<T> object)
{
    T* raw = object.get();
    return std::shared_ptr<T>(raw, [inner = std::move(object)](T*) mutable {
        // While the program shuts down there is no pool: deleted here then.
        if (QThreadPool* pool = QThreadPool::globalInstance())
            pool->start([last = std::move(inner)]() mutable { last.reset(); });
    });
}

} // namespace kivelle
