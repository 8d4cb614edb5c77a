// The host screens: the title picture, the explanation of the controls,
// the timed pause and the replay prompt.  Each is a loop of frames driven by the host screens'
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

// The replay prompt " REPLAY ?(Y or N)" in text row 10 from column 3 (the
// font over blank pattern cells), one pass a frame.  Y, or a press of the
// pad's Rr, asks for another game: true at once, that pass not presented.
// Otherwise N, or a press of Rd, sends the window its close request, and
// the pass is still presented.  Y wins over N seen in the same pass.
// False once the window has gone.
bool PutReplay();
