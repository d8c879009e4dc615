// The manager's entry point. The manager takes no command-line options.
#include "app/allocator_settings.h"
#include "app/lib.h"

int main() {
    tovrin::app::settle_allocator();
    return tovrin::app::run();
}
