// The text layer's storage.  It stands apart from the screen decoder so
// that the translated routines, which write it through the text-VRAM
// mirror, link without the framework.
#include "screen.h"

unsigned char g_text[255][255];
