// The tools' BMP writer: an uncompressed 24-bit picture, the form the
// program's picture reader takes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

namespace bmp_out {

inline void PutLe(std::vector<unsigned char>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; i++) out.push_back((unsigned char)(v >> (8 * i)));
}

// The file's bytes for a w x h picture; pixel(x, y, rgb) gives the red,
// green and blue of (x, y), row 0 at the top.  Rows are stored bottom first,
// each pixel blue, green, red, each row padded to whole 4-byte words.
template <class Pixel>
std::vector<unsigned char> Make(int w, int h, Pixel pixel) {
    const uint32_t rowBytes = (uint32_t)(w * 3 + 3) / 4 * 4;
    const uint32_t pixelBytes = rowBytes * (uint32_t)h;
    std::vector<unsigned char> bmp = {'B', 'M'};
    PutLe(bmp, 54 + pixelBytes, 4);  // file size
    PutLe(bmp, 0, 4);                // reserved
    PutLe(bmp, 54, 4);               // offset of the pixels
    PutLe(bmp, 40, 4);               // info header size
    PutLe(bmp, (uint32_t)w, 4);      // width
    PutLe(bmp, (uint32_t)h, 4);      // height: bottom-up
    PutLe(bmp, 1, 2);                // planes
    PutLe(bmp, 24, 2);               // bits per pixel
    PutLe(bmp, 0, 4);                // no compression
    PutLe(bmp, pixelBytes, 4);
    PutLe(bmp, 2835, 4);             // 72 dots per inch
    PutLe(bmp, 2835, 4);
    PutLe(bmp, 0, 4);
    PutLe(bmp, 0, 4);
    for (int y = h - 1; y >= 0; y--) {
        for (int x = 0; x < w; x++) {
            unsigned char rgb[3] = {0, 0, 0};
            pixel(x, y, rgb);
            bmp.push_back(rgb[2]);
            bmp.push_back(rgb[1]);
            bmp.push_back(rgb[0]);
        }
        for (uint32_t i = (uint32_t)w * 3; i < rowBytes; i++) bmp.push_back(0);
    }
    return bmp;
}

// Writes the bytes to fn; false when the file cannot be written whole.
inline bool Save(const char* fn, const std::vector<unsigned char>& bytes) {
    FILE* fp = std::fopen(fn, "wb");
    if (!fp) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), fp) == bytes.size();
    return std::fclose(fp) == 0 && ok;
}

}  // namespace bmp_out
