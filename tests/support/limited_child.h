// Runs a piece of a test in a child process that limits its own address space (RLIMIT_AS), to
// see what the code does when memory runs out. The limit is what the child has mapped when it
// sets it, plus a given number of bytes: a sanitizer build maps terabytes of shadow and allocator
// space at start, so a limit fixed in advance would stop it at once, while one measured from what
// is mapped works in every build. The child may first do what a running manager has done long
// before (start its threads), then set the limit.
//
// The child is made with fork: call run_in_child while the test process has no other threads.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tovrin::testing {

struct ChildRun {
    bool exited = false;  // the child returned from `work` and exited by itself
    int exit_code = -1;   // its exit code when it exited (the sanitizers exit with 1)
    int signal = 0;       // the signal that ended it otherwise
    std::string text;     // what `work` returned
};

// Runs `work` in a child process and gives back its text and how the child ended.
ChildRun run_in_child(const std::function<std::string()>& work);

// In the child: limits this process's address space to what it has mapped now plus
// `more_bytes`. False when the limit could not be set.
bool limit_address_space_growth(std::uint64_t more_bytes);

}  // namespace tovrin::testing
