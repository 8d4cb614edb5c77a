// The host screens: the title picture, the explanation of the controls and
// the timed pause.  Each is a loop of frames driven by the host screens'
// input step (host.h), one keyboard and pad update per frame, and runs only
// while the window is active: Escape closes the window from any of them.
// Main thread only.
#pragma once

// Shows the title picture "qelt-title.bmp" over the whole window until a
// newly typed character or a press of the pad's Start, Ru, Rd, Rl or Rr.
// The picture's texture is made at the first call and kept; a picture that
// cannot be read leaves the reader's message and a black title.  Clears the
// canvas.
void PutTitle();

// Shows the controls (font text in the frame, the game's own patterns in
// the canvas), redrawn every frame, until the same end as the title's; the
// frame of the pass that ends it is still shown.
void PutExplain();

// Keeps presenting the canvas as it is until strictly more than sec seconds
// have passed; typed characters are taken as on the other screens.  At
// least one frame.
void PutSleep(double sec);
