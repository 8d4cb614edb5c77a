// Thin helpers around OpenGL for the textures, the post-process pass and the
// font, and the loader of shader files.  Main thread only, with the window's
// context current.
//
// A shader file holds a vertex-shader section after the marker "!vs" and a
// fragment-shader section after "!fs", in either order.  Each section is
// compiled with as many line feeds before it as the file has before its
// marker, and with the marker blanked, so that the compiler's line and
// column numbers are those of the file.
#pragma once

#include <GL/glew.h>

namespace Gl {

// A new buffer object of `size` bytes of static data from tbl.
void CreateBuffer(GLuint* pHdl, int type, int size, void* tbl);
// Enables attribute hdlTag and points it at the buffer: sizeVal components
// of type defVal per vertex, tightly packed.  Nothing for a location of -1.
void SetBuffer(GLint hdlTag, GLuint hdlBuffer, int type, int sizeVal, int defVal);
// Disables attribute hdlTag; nothing for a location of -1.
void ResetBuffer(GLint hdlTag);
// Replaces a rectangle of a texture's image (innerformat is not used).
void TexSubImage2D(int target, int level, GLuint hdl_Texture, int innerformat, int x0, int y0,
                   int width, int height, int format, int type, void* pBuf);
// A new texture with its filters, wrap modes and empty level-0 storage.
void CreateTexture(GLuint* p_hdl_Texture, int target, int format, int width, int height, int min,
                   int mag, int wraps, int wrapt);
// Points the sampler uniform at unit num and binds the texture there; the
// texture stays bound for the draw that follows.
void SetTexture(int target, int hdl_Texture, int num, GLuint hdl_idTexture);
// One textured quad, as the pass and the font draw it.  quad_Begin makes
// the program current, points "Position" (3 floats) and "Uv" (2 floats) at
// their buffers, binds the texture on unit 0 for the sampler and binds the
// index buffer; quad_Draw draws cntIndex 32-bit indices as a triangle strip
// and resets all of that.
void quad_Begin(GLuint program, GLint hdlPosition, GLuint bufPosition, GLint hdlUv, GLuint bufUv,
                GLint hdlTex0, GLuint texture, GLuint bufIndex);
void quad_Draw(int cntIndex, GLint hdlPosition, GLint hdlUv);
// Prints the shader's info log, if it has one; false when the log starts
// with the digit 0 (the compiler's mark of a warning).
bool printShaderInfoLog(GLuint shader);
void shader_Remove(GLuint hdlProgram);
// Loads, compiles and links the shader file fn into a new program whose
// name goes to *pHdlProgram (0 when a stage does not compile).  A program
// already in *pHdlProgram is deleted first.
void shader_LoadFile(GLuint* pHdlProgram, const char* fn);

}  // namespace Gl
