// How the web view's drawn frames reach the window: as plain bitmaps, not through WebKit's DMABuf
// renderer.
//
// The page is drawn without the GPU (the view's settings), so the DMABuf renderer adds only a GL
// hand-over of every frame, and setting it up held the first content back by about 100 ms under a
// software GL. WebKit reads the choice from the environment when it starts the web process and
// again when the view is put on screen. `choose_bitmap_frames` runs before the manager starts any
// thread, and the choice then stays for the process's life: changing the environment beside
// threads that read it is not safe (a reader can miss another variable while the list is
// rearranged). Programs the manager opens files and links with get it taken out of their
// environment instead, so a browser started for a link draws as it usually does. A variable the
// player has set already is left as it is, there too. `choose_bitmap_frames` on the main thread
// before any other starts; `keep_frame_choice_out_of` on any thread after that.
#pragma once

#include <gio/gio.h>

namespace tovrin::shell {

void choose_bitmap_frames();

// Unsets the manager's own choice in the environment `context` launches with; nothing when the
// choice was the player's.
void keep_frame_choice_out_of(GAppLaunchContext* context);

}  // namespace tovrin::shell
