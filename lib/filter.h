// The post-process pass: draws a texture over the whole viewport through
// the program of a shader file, which decides the look.  It supplies the
// attributes "Position" (clip-space corner) and "Uv" (texture coordinate)
// and the sampler "Tex0" on unit 0.  Main thread only.
#pragma once

#include <GL/glew.h>

class Texture;

class Filter {
public:
    int m_cntIndex;               // indices drawn: 6
    GLuint m_hdlVertex_Position;  // the four corner positions
    GLuint m_hdlVertex_Index;     // the six indices
    GLuint m_hdlVertex_Uv;        // the four texture coordinates
    GLuint m_hdlProgram;          // 0 when the shader file did not load
    int m_hdl_Position;           // locations; -1 where the program lacks the name
    int m_hdl_Tex0;
    int m_hdl_Uv;

    explicit Filter(const char* fnShader);
    ~Filter() {}
    void DrawFilter(Texture* pTex);
};
