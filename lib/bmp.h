// The reader of BMP pictures: uncompressed, 8 (with a palette), 24 or 32
// bits per pixel, turned into RGBA bytes.  The rows stay in the file's
// order, so an ordinary bottom-up file gives its bottom row first: texture
// row 0, and the picture stands upright in texture space.
#pragma once

class Bmp {
public:
    bool m_flgActive;  // the file was read completely
    int m_width;       // the picture's size as the file states it; 0 after a failure
    int m_height;
    void* m_pBuf;      // m_width x m_height pixels of red, green, blue, alpha; null after a failure

    // Reads the file.  A failure prints one message and leaves no pixels.
    explicit Bmp(const char* name);
    ~Bmp();
    Bmp(const Bmp&) = delete;
    Bmp& operator=(const Bmp&) = delete;
};
