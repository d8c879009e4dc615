// A stand-in for the game process: tests copy it under the game's name (or a host's name, with
// the game's file as an argument) and start it, so that the process list shows what a player's
// system would.
//
// Writes "ready" and a line end to standard output once it runs, then sleeps until it is killed.
// The first argument made only of digits is a limit in seconds after which it exits by itself, so
// that a test that dies early leaves no process behind for long. Every other argument is ignored.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>

#include <unistd.h>

namespace {

bool all_digits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    long limit_seconds = -1;
    for (int i = 1; i < argc && limit_seconds < 0; ++i)
        if (all_digits(argv[i])) limit_seconds = std::atol(argv[i]);

    std::fputs("ready\n", stdout);
    std::fflush(stdout);

    if (limit_seconds < 0) {
        for (;;) ::pause();
    }
    std::this_thread::sleep_for(std::chrono::seconds(limit_seconds));
    return 0;
}
