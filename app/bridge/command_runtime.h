// The two process-wide pools of the command bridge, each created on first use and never
// destroyed (tasks may still run while the process exits):
//   - command_pool: runs every command that is not quick, one task per call;
//   - blocking_pool: the pool for blocking work (scans, copies, deletions), kept apart so that
//     long file work never holds up the commands' own tasks.
//
// run_blocking runs one piece of work on the blocking pool and waits for it, from a command's
// task. When the work ends without a result (an exception escaped from it, or it never ran) the
// outcome is the AppError "The operation stopped unexpectedly: {}" with the failure's
// description; a work that returns Result<T, AppError> gives that result as it is, one that
// returns nothing gives Ok. Call it from a command's task; the pool grows, so work that
// itself waits for more blocking work still finishes.
#pragma once

#include <exception>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "app/bridge/error.h"
#include "app/bridge/worker_pool.h"
#include "core/result.h"

namespace tovrin::app {

WorkerPool& command_pool();
WorkerPool& blocking_pool();

// "The operation stopped unexpectedly: {}".
std::string stopped_unexpectedly_text(std::string_view failure);

namespace blocking_detail {

template <class R>
struct Outcome {
    using type = Result<R, AppError>;
};
template <class T>
struct Outcome<Result<T, AppError>> {
    using type = Result<T, AppError>;
};
template <>
struct Outcome<void> {
    using type = Result<Ok, AppError>;
};

// The description of the exception being handled; call only inside a catch block.
std::string current_failure();

}  // namespace blocking_detail

template <class F>
auto run_blocking(WorkerPool& pool, F work) ->
    typename blocking_detail::Outcome<std::invoke_result_t<F&>>::type {
    using R = std::invoke_result_t<F&>;
    using Out = typename blocking_detail::Outcome<R>::type;
    auto promise = std::make_shared<std::promise<Out>>();
    auto future = promise->get_future();
    pool.post([work = std::move(work), promise]() mutable {
        try {
            if constexpr (std::is_void_v<R>) {
                work();
                promise->set_value(Out{Ok{}});
            } else {
                promise->set_value(Out{work()});
            }
        } catch (...) {
            promise->set_value(
                Out{Err{AppError{stopped_unexpectedly_text(blocking_detail::current_failure())}}});
        }
    });
    try {
        return future.get();
    } catch (const std::future_error&) {  // the task went away without running
        return Err{AppError{stopped_unexpectedly_text("the task was cancelled")}};
    }
}

template <class F>
auto run_blocking(F work) {
    return run_blocking(blocking_pool(), std::move(work));
}

}  // namespace tovrin::app
