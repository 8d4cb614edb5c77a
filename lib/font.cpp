/*
 * Draws single characters from a 16 x 16 glyph texture. The constructor loads the texture and
 * program and uploads one cell-sized quad at the clip-space origin. Each Printc binds that quad,
 * sets the uniforms that move it to a screen cell and pick its glyph, and draws it.
 */
#include "font.h"

#include "gl.h"
#include "texture.h"

namespace {

// One cell in clip coordinates (16 / screen size), fixed by the first font.
float sx, sy;
bool s_flgCellSize;

float s_uv[4][2] = {{0, 0}, {1 / 16.0f, 0}, {1 / 16.0f, 1 / 16.0f}, {0, 1 / 16.0f}};
GLuint s_index[6] = {0, 2, 1, 2, 3, 0};

}  // namespace

Font::Font(const char* fnFont, const char* fnShader, int scrnw, int scrnh) {
    m_ScrnW = float(scrnw);
    m_ScrnH = float(scrnh);
    m_hdlFont = 0;
    m_pTexScreen = nullptr;
    m_pTexFont = new Texture(fnFont);
    // Clip space spans 2 units across the screen, so 16 / width units is 8 canvas pixels: 0.05 on
    // a 320-wide screen. Later fonts keep this size whatever screen they are given.
    if (!s_flgCellSize) {
        s_flgCellSize = true;
        sx = 16.0f / float(scrnw);
        sy = 16.0f / float(scrnh);
    }
    float position[4][3] = {{0, 0, 0}, {sx, 0, 0}, {sx, sy, 0}, {0, sy, 0}};
    Gl::CreateBuffer(&m_hdlVertex_Position, GL_ARRAY_BUFFER, sizeof position, position);
    Gl::CreateBuffer(&m_hdlVertex_Uv, GL_ARRAY_BUFFER, sizeof s_uv, s_uv);
    Gl::CreateBuffer(&m_hdlVertex_Index, GL_ELEMENT_ARRAY_BUFFER, sizeof s_index, s_index);
    m_cntIndex = 6;
    m_hdlProgram = 0;
    Gl::shader_LoadFile(&m_hdlProgram, fnShader);
    GLuint p = m_hdlProgram;
    m_hdl_Position = p ? glGetAttribLocation(p, "Position") : -1;
    m_hdl_Uv = p ? glGetAttribLocation(p, "Uv") : -1;
    m_hdl_Tex0 = p ? glGetUniformLocation(p, "Tex0") : -1;
    m_hdl_Ofs = p ? glGetUniformLocation(p, "Ofs") : -1;
    m_hdl_Pos = p ? glGetUniformLocation(p, "Pos") : -1;
    m_hdl_Col = p ? glGetUniformLocation(p, "Col") : -1;
    Color(1, 1, 1);
}

Font::~Font() { delete m_pTexFont; }

void Font::Color(float r, float g, float b) {
    m_col[0] = r;
    m_col[1] = g;
    m_col[2] = b;
    m_col[3] = 1;
}

void Font::Printc(int x, int y, char c) {
    Gl::quad_Begin(m_hdlProgram, m_hdl_Position, m_hdlVertex_Position, m_hdl_Uv, m_hdlVertex_Uv, m_hdl_Tex0,
                   m_pTexFont->m_hdl, m_hdlVertex_Index);
    // For 0xC1 (-63), ox is 1 and oy is -4 by arithmetic shift, so Ofs.y is 1.1875, which the
    // repeat reads as 0.1875, the offset of grid row 12.
    int code = static_cast<signed char>(c);
    float ox = float(code & 15), oy = float(code >> 4);
    // Without a program every location is -1, and setting one is an error.
    if (m_hdl_Ofs >= 0) glUniform2f(m_hdl_Ofs, ox / 16, 1 - oy / 16 - 0.0625f);
    // Pos is the negated lower-left corner of the cell in clip space: x = 2 on a 320-wide screen
    // puts the left edge at -0.9, so Pos.x is 0.9.
    if (m_hdl_Pos >= 0) glUniform2f(m_hdl_Pos, 1 - 16 * float(x) / m_ScrnW, 16 * float(y + 1) / m_ScrnH - 1);
    if (m_hdl_Col >= 0) glUniform4fv(m_hdl_Col, 1, m_col);
    Gl::quad_Draw(m_cntIndex, m_hdl_Position, m_hdl_Uv);
}
