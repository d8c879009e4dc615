// The manager's entry point. The manager takes no command-line options.
#include "app/lib.h"

int main() { return tovrin::app::run(); }
