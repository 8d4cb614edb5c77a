/*
 * Draws a texture over the whole viewport: the constructor loads the program and uploads a fixed
 * quad of positions, texture coordinates and indices into buffers, and DrawFilter binds them with
 * the texture on unit 0 and draws.
 */
#include "filter.h"

#include "gl.h"
#include "texture.h"

namespace {

// The full-screen quad: texture row 0 at the bottom of the window.
float s_position[4][3] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
float s_uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
// As a strip the six indices give the triangles (0,2,1), the empty (2,1,2), (1,2,3) and (2,3,0),
// which together fill the square.
GLuint s_index[6] = {0, 2, 1, 2, 3, 0};  // one strip whose triangles cover the square

}  // namespace

Filter::Filter(const char* fnShader) {
    Gl::CreateBuffer(&m_hdlVertex_Position, GL_ARRAY_BUFFER, sizeof s_position, s_position);
    Gl::CreateBuffer(&m_hdlVertex_Index, GL_ELEMENT_ARRAY_BUFFER, sizeof s_index, s_index);
    m_cntIndex = 6;
    m_hdlProgram = 0;
    Gl::shader_LoadFile(&m_hdlProgram, fnShader);
    Gl::CreateBuffer(&m_hdlVertex_Uv, GL_ARRAY_BUFFER, sizeof s_uv, s_uv);
    // Asking a location of program 0 is an error, so a failed load leaves every location -1, which
    // the drawing calls skip.
    m_hdl_Position = m_hdlProgram ? glGetAttribLocation(m_hdlProgram, "Position") : -1;
    m_hdl_Tex0 = m_hdlProgram ? glGetUniformLocation(m_hdlProgram, "Tex0") : -1;
    m_hdl_Uv = m_hdlProgram ? glGetAttribLocation(m_hdlProgram, "Uv") : -1;
}

void Filter::DrawFilter(Texture* pTex) {
    Gl::quad_Begin(m_hdlProgram, m_hdl_Position, m_hdlVertex_Position, m_hdl_Uv, m_hdlVertex_Uv, m_hdl_Tex0,
                   pTex->m_hdl, m_hdlVertex_Index);
    Gl::quad_Draw(m_cntIndex, m_hdl_Position, m_hdl_Uv);
}
