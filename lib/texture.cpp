/*
 * Stores a texture's target, format, size, filters and wrap modes in its members, then has the Gl
 * wrapper create it. The picture constructor creates storage of the BMP's size first and uploads
 * the pixels into it afterwards.
 */
#include "texture.h"

#include "bmp.h"
#include "gl.h"

Texture::Texture(int target, int format, int width, int height, int min, int mag, int wraps, int wrapt) {
    CreateTexture(target, format, width, height, min, mag, wraps, wrapt);
}

Texture::Texture(const char* fname) {
    Bmp bmp(fname);
    CreateTexture(GL_TEXTURE_2D, GL_RGBA, bmp.m_width, bmp.m_height, GL_NEAREST, GL_NEAREST, GL_REPEAT,
                  GL_REPEAT);
    Gl::TexSubImage2D(m_target, 0, m_hdl, m_format, 0, 0, bmp.m_width, bmp.m_height, GL_RGBA,
                      GL_UNSIGNED_BYTE, bmp.m_pBuf);
}

void Texture::CreateTexture(int target, int format, int width, int height, int min, int mag, int wraps,
                            int wrapt) {
    m_target = target;
    m_format = format;
    m_width = width;
    m_height = height;
    m_min = min;
    m_mag = mag;
    m_wraps = wraps;
    m_wrapt = wrapt;
    Gl::CreateTexture(&m_hdl, target, format, width, height, min, mag, wraps, wrapt);
}

void Texture::LoadTexture(int width, int height, int format, int type, void* pBuf) {
    // The texture's own target and internal format are reused here; format and type describe only
    // the layout of the pixels in pBuf.
    Gl::TexSubImage2D(m_target, 0, m_hdl, m_format, 0, 0, width, height, format, type, pBuf);
}
