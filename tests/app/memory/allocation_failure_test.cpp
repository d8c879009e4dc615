// Allocation failures inside commands: a child process whose address space is limited imports a
// modlist too large for what it may map, gets an error answer, and answers the next call.
//
// Under AddressSanitizer a failed `operator new` reports "out of memory" and ends the process
// instead of throwing std::bad_alloc. This binary therefore puts back the standard operator new
// (malloc, the new handler, std::bad_alloc when nothing is left) over ASan's malloc, which is
// told to return null rather than end the process, and without ASan's quarantine, so that memory
// a task frees is free again at once. Code under test then meets an allocation failure as it does
// in a release build. Under ASan only blocks above its largest size class (128 KiB) take address
// space of their own, so the limit catches the large allocations: the lists' texts, their trees'
// arrays and the lists of children that destroying a tree allocates.
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "app/commands/mods/mods_fixture.h"
#include "support/limited_child.h"

extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1:quarantine_size_mb=0";
}

void* operator new(std::size_t size) {
    for (;;) {
        if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
    }
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return ::operator new(size, tag);
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

namespace tovrin::app::testing {
namespace {

// One call through the manager's dispatcher: "answered", or the error's message. A successful
// answer is not read back (it may be as large as what failed to fit).
std::string outcome_of(const std::shared_ptr<AppState>& state, const std::string& name, Json args) {
    auto context = std::make_shared<CommandContext>();
    context->app = mounted_app(std::make_shared<RecordingSink>());
    context->state = state;
    auto promise = std::make_shared<std::promise<Reply>>();
    auto answer = promise->get_future();
    CommandCall call{name, std::move(args), context,
                     Responder([promise](Reply reply) { promise->set_value(std::move(reply)); })};
    if (!handle_command_call(app_dispatcher(), std::move(call))) return "unknown command";
    if (answer.wait_for(hang_guard) != std::future_status::ready) return "no answer";
    const Reply reply = answer.get();
    return reply.ok ? "answered" : "refused: " + error_message_of(reply);
}

TEST(AllocationFailure, AnImportTooLargeForMemoryIsRefusedAndTheNextCallAnswered) {
    ModsHome home;
    for (int i = 0; i < 8; ++i)
        home.add_zip_mod("mod" + std::to_string(i) + ".zip", "mod" + std::to_string(i), "1.0.0");
    // A name of 60 MiB, and 100,000 mods.
    const fs::path long_name = home / "long name.json";
    write_text(long_name,
               R"({"name": ")" + std::string(60u << 20, 'n') + R"(", "mods": [{"modId": "a"}]})");
    const fs::path many_mods = home / "many mods.json";
    std::string many = R"({"name": "Many", "mods": [)";
    for (int i = 0; i < 100000; ++i) {
        if (i > 0) many += ',';
        many += R"({"modId": "mod)" + std::to_string(i) + R"(", "version": "1.0.)" +
                std::to_string(i % 100) + R"(", "isActive": true})";
    }
    many += "]}";
    write_text(many_mods, many);

    for (const fs::path& list : {long_name, many_mods}) {
        // From a limit that stops the import at its first large allocation to one it gets
        // further with: every failure on the way must become an answer.
        bool refused_once = false;
        for (const std::uint64_t mib : {24, 48, 96}) {
            const auto run = tovrin::testing::run_in_child([&] {
                const auto state = home.state();
                // As a manager that has been running: its threads (the pools', the scan's)
                // started while memory was plenty.
                const std::string warm = outcome_of(state, "list_mods", Json::object());
                if (warm != "answered") return "before the limit: " + warm;
                if (!tovrin::testing::limit_address_space_growth(mib << 20))
                    return std::string("no limit");
                const std::string imported = outcome_of(
                    state, "import_modlist", Json{{"path", list.string()}, {"overwrite", true}});
                return imported + "\n" + outcome_of(state, "list_mods", Json::object());
            });
            const std::string what =
                list.filename().string() + " in " + std::to_string(mib) + " MiB: " + run.text;
            ASSERT_TRUE(run.exited)
                << what << " (exit code " << run.exit_code << ", signal " << run.signal << ")";
            EXPECT_TRUE(run.text.ends_with("\nanswered")) << what;
            refused_once = refused_once || run.text.starts_with("refused: ");
        }
        EXPECT_TRUE(refused_once) << list.filename() << " fitted in every limit";
    }
}

}  // namespace
}  // namespace tovrin::app::testing
