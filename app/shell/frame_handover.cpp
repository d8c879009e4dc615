#include "app/shell/frame_handover.h"

namespace tovrin::shell {

namespace {

constexpr const char* dmabuf_switch = "WEBKIT_DISABLE_DMABUF_RENDERER";
bool chosen_here = false;

}  // namespace

void choose_bitmap_frames() {
    chosen_here = !g_getenv(dmabuf_switch) && g_setenv(dmabuf_switch, "1", FALSE);
}

void keep_frame_choice_out_of(GAppLaunchContext* context) {
    if (chosen_here) g_app_launch_context_unsetenv(context, dmabuf_switch);
}

}  // namespace tovrin::shell
