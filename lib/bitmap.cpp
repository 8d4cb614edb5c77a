#include "bitmap.h"

#include <GL/glew.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "texture.h"

namespace {

// Below 2^31 a side, the count of floats always fits a size_t.
size_t bitmap_Floats(int width, int height) {
    return width > 0 && height > 0 ? size_t(width) * size_t(height) * 4 : 0;
}

// The pixel memory, or null when it cannot be had (also when its size in
// bytes does not fit a size_t).
float* bitmap_Alloc(size_t floats) {
    if (floats > SIZE_MAX / sizeof(float)) return nullptr;
    return static_cast<float*>(std::malloc(floats > 0 ? floats * sizeof(float) : 1));
}

}  // namespace

Bitmap::Bitmap(int width, int height, int type, bool nearest_linear) {
    m_type = type;
    m_hdl_idTexture = 0;
    m_width = width;
    m_height = height;
    size_t floats = bitmap_Floats(width, height);
    m_pBuf = bitmap_Alloc(floats);
    if (!m_pBuf) {
        // The program cannot draw: it stops, with exit code 1 like every
        // other stop for a failure.
        std::fprintf(stderr, "error @Bitmap::Bitmap() no memory for %d x %d pixels\n", width, height);
        std::fflush(stderr);
        std::exit(1);
    }
    int filter = nearest_linear ? GL_LINEAR : GL_NEAREST;
    m_pTexture = new Texture(GL_TEXTURE_2D, GL_RGBA32F, m_width, m_height, filter, filter, GL_REPEAT, GL_REPEAT);
    for (int y = 0; y < m_height; y++)
        for (int x = 0; x < m_width; x++) PutColor(x, y, 0, 0, 0);
}

Bitmap::~Bitmap() {
    std::free(m_pBuf);
    m_pBuf = nullptr;
    delete m_pTexture;  // the object only: a Texture leaves its OpenGL texture alone
    m_pTexture = nullptr;
}

void Bitmap::Clear() { std::memset(m_pBuf, 0, bitmap_Floats(m_width, m_height) * sizeof(float)); }

void Bitmap::PutColor(int x, int y, float r, float g, float b) {
    if (x < 0 || x >= m_width || y < 0 || y >= m_height) return;
    float* p = m_pBuf + (size_t(m_height - 1 - y) * size_t(m_width) + size_t(x)) * 4;
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = 1.0f;
}

void Bitmap::UpdateTexture() { m_pTexture->LoadTexture(m_width, m_height, GL_RGBA, GL_FLOAT, m_pBuf); }
