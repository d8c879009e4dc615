// release_in_background: values whose freeing is real work (some thousand records, paths or
// icons) handed to a task queued on the oneTBB pool, so that the caller returns without waiting
// for it. The values are freed by that task, on a pool thread, in the order given (on the
// calling thread at once when the pool has a single thread); nothing else may refer to them once
// they are handed over.
//
// Releases still queued when the process ends are waited for (a few seconds at most) as static
// objects are destroyed, so that a leak check at exit never counts them as leaks.
#pragma once

#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include <tbb/task_arena.h>

namespace tovrin::mods {

namespace background_release_detail {
void note_queued();
void note_done();

template <class Tuple>
void free_in_order(Tuple& values) {
    std::apply([](auto&... each) { ((each = std::decay_t<decltype(each)>{}), ...); }, values);
}
}  // namespace background_release_detail

template <class... Values>
void release_in_background(Values&&... values) {
    using Held = std::tuple<std::decay_t<Values>...>;
    auto held = std::make_unique<Held>(std::forward<Values>(values)...);
    // With one thread there is no one to hand the work to: a queued task would only take turns
    // with the caller's next work on the same core.
    if (tbb::this_task_arena::max_concurrency() <= 1) {
        background_release_detail::free_in_order(*held);
        return;
    }
    background_release_detail::note_queued();
    // The task owns the values alone; it is run exactly once.
    tbb::this_task_arena::enqueue([owned = held.release()] {
        background_release_detail::free_in_order(*owned);
        delete owned;
        background_release_detail::note_done();
    });
}

}  // namespace tovrin::mods
