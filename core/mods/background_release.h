// release_in_background: values whose freeing is real work (some thousand records, paths or
// icons) handed to a task queued on the oneTBB pool, so that the caller returns without waiting
// for it. The values are freed by that task, on a pool thread, in the order given (on the
// calling thread at once when the pool has a single thread); nothing else may refer to them once
// they are handed over.
#pragma once

#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include <tbb/task_arena.h>

namespace tovrin::mods {

template <class... Values>
void release_in_background(Values&&... values) {
    auto held =
        std::make_shared<std::tuple<std::decay_t<Values>...>>(std::forward<Values>(values)...);
    const auto release = [held] {
        std::apply([](auto&... each) { ((each = std::decay_t<decltype(each)>{}), ...); }, *held);
    };
    // With one thread there is no one to hand the work to: a queued task would only take turns
    // with the caller's next work on the same core.
    if (tbb::this_task_arena::max_concurrency() > 1)
        tbb::this_task_arena::enqueue(release);
    else
        release();
}

}  // namespace tovrin::mods
