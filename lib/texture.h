// One OpenGL 2-D texture with the parameters it was made with: from
// parameters with empty storage, or from a BMP picture.  Its OpenGL texture
// is never deleted; it ends with the context.
#pragma once

#include <GL/glew.h>

class Texture {
public:
    GLuint m_hdl;    // the OpenGL texture name
    int m_target;    // texture target
    int m_format;    // internal format
    int m_width;     // size in pixels
    int m_height;
    int m_min;       // minification and magnification filters
    int m_mag;
    int m_wraps;     // wrap modes in s and t
    int m_wrapt;

    Texture(int target, int format, int width, int height, int min, int mag, int wraps, int wrapt);
    // An RGBA texture of the picture, nearest filtering, repeat wrap; 0 x 0
    // when the file cannot be read.
    explicit Texture(const char* fname);

    // Replaces the image from (0, 0) with width x height pixels of the
    // given external format and type.
    void LoadTexture(int width, int height, int format, int type, void* pBuf);

private:
    void CreateTexture(int target, int format, int width, int height, int min, int mag, int wraps,
                       int wrapt);
};
