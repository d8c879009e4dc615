#include "app/shell/frame_handover.h"

#include <glib.h>

namespace tovrin::shell {

namespace {

constexpr const char* dmabuf_switch = "WEBKIT_DISABLE_DMABUF_RENDERER";
bool chosen_here = false;

}  // namespace

void choose_bitmap_frames() {
    if (g_getenv(dmabuf_switch)) return;
    chosen_here = g_setenv(dmabuf_switch, "1", FALSE);
}

void end_frame_choice() {
    if (!chosen_here) return;
    g_unsetenv(dmabuf_switch);
    chosen_here = false;
}

}  // namespace tovrin::shell
