// How the web view's drawn frames reach the window: as plain bitmaps, not through WebKit's DMABuf
// renderer.
//
// The page is drawn without the GPU (the view's settings), so the DMABuf renderer adds only a GL
// hand-over of every frame, and setting it up held the first content back by about 100 ms under a
// software GL. WebKit reads the choice from the environment when it starts the web process and
// again when the view is put on screen: `choose_bitmap_frames` runs before the manager starts any
// thread (setting a variable is not safe beside threads that read the environment) and
// `end_frame_choice` once the window with its view is shown, so that nothing the manager starts
// later (the game, a browser) inherits it. A variable the player has set already is left as it
// is. Main thread.
#pragma once

namespace tovrin::shell {

void choose_bitmap_frames();
void end_frame_choice();

}  // namespace tovrin::shell
