// The canvas: a picture in memory of four floats per pixel (red, green,
// blue, alpha) with its own texture of the same size.  Callers address
// pixels from the top left; memory holds the rows bottom-up, so that the
// uploaded texture shows row 0 at the top of the window.  Values are kept
// as given, without clamping.  Main thread only.
#pragma once

#include <GL/glew.h>

class Texture;

class Bitmap {
public:
    int m_type;             // the pixel format asked for; stored only
    GLuint m_hdl_idTexture;  // not used
    float* m_pBuf;          // the pixels; memory row r is the caller's row m_height - 1 - r
    int m_width;            // size in pixels
    int m_height;
    Texture* m_pTexture;    // the canvas's float texture; its OpenGL texture lives as long as the context

    // Opaque black pixels and an empty texture, filtered linearly or by
    // nearest pixel.  Stops the program when the pixels cannot be had.
    Bitmap(int width, int height, int type, bool nearest_linear);
    ~Bitmap();  // frees the pixels and the texture object, not its OpenGL texture
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    void Clear();  // every pixel (0, 0, 0, 0)
    // Pixel (x, y) = (r, g, b, 1); nothing outside the picture.
    void PutColor(int x, int y, float r, float g, float b);
    void UpdateTexture();  // uploads every pixel
};
