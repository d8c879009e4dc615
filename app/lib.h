// run(): the manager's start-up on the main thread; returns the process exit code.
#pragma once

namespace tovrin::app {

int run();

}  // namespace tovrin::app
