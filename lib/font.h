// The bitmap font: one character per call from a 16 x 16 grid of glyphs
// (a BMP picture) through the program of a shader file, into one 8 x 8
// cell of a screen of canvas pixels, in a colour.  The shader gets the
// attributes "Position" and "Uv" of the cell quad, the sampler "Tex0", the
// glyph's texture offset "Ofs", the negated cell position "Pos" and the
// colour "Col".  Main thread only.
#pragma once

#include <GL/glew.h>

class Texture;

class Font {
public:
    float m_ScrnW, m_ScrnH;  // the screen size in canvas pixels
    float m_col[4];          // the text colour, red, green, blue, alpha
    GLuint m_hdlFont;        // not used
    Texture* m_pTexFont;     // the glyph grid
    Texture* m_pTexScreen;   // not used
    int m_cntIndex;          // indices drawn: 6
    GLuint m_hdlVertex_Position, m_hdlVertex_Uv, m_hdlVertex_Index;  // the cell quad
    GLuint m_hdlProgram;     // 0 when the shader file did not load
    int m_hdl_Position, m_hdl_Uv;  // locations; -1 where the program lacks the name
    int m_hdl_Tex0;
    int m_hdl_Ofs, m_hdl_Pos, m_hdl_Col;

    static constexpr int FW = 8;  // a character cell in canvas pixels
    static constexpr int FH = 8;

    // The cell quad takes its size from the screen of the first font made.
    Font(const char* fnFont, const char* fnShader, int scrnw, int scrnh);
    ~Font();  // frees the texture object, not its OpenGL texture
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    void Color(float r, float g, float b);  // (r, g, b, 1)
    // Draws character c into cell column x (from the left), row y (from the
    // top).  c counts as a signed 8-bit code: 0x80-0xFF take the glyphs of
    // grid rows 8-15 through the texture's repeat.
    void Printc(int x, int y, char c);
};
