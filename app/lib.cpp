#include "app/lib.h"

#include <cstdio>

namespace tovrin::app {

// Until the desktop shell exists the manager only says what it is.
int run() {
    std::puts("Tovrin 3.0.2: the window is not built yet; see tovrin-devtool --help.");
    return 0;
}

}  // namespace tovrin::app
