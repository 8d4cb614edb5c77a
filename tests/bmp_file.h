// A builder of BMP files for the tests.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace bmptest {

using Bytes = std::vector<unsigned char>;

inline void PutLe(Bytes& b, size_t at, uint32_t v, int n) {
    if (b.size() < at + size_t(n)) b.resize(at + size_t(n));
    for (int i = 0; i < n; i++) b[at + size_t(i)] = (unsigned char)(v >> (8 * i));
}

// A BMP file: the headers, for 8 bits a palette of 256 entries, then the
// given stored rows (already padded) from offBits on.
struct BmpFile {
    int width = 1, height = 1, bpp = 24;
    uint32_t infoSize = 40, compression = 0;
    const char* sig = "BM";
    std::vector<uint32_t> palette;  // 0x00RRGGBB, for 8 bits
    Bytes rows;
    Bytes Build() const {
        uint32_t offBits = bpp == 8 ? 54 + 1024 : 54;
        Bytes b(offBits, 0);
        b[0] = (unsigned char)sig[0];
        b[1] = (unsigned char)sig[1];
        PutLe(b, 2, uint32_t(offBits + rows.size()), 4);
        PutLe(b, 10, offBits, 4);
        PutLe(b, 14, infoSize, 4);
        PutLe(b, 18, uint32_t(width), 4);
        PutLe(b, 22, uint32_t(height), 4);
        PutLe(b, 26, 1, 2);
        PutLe(b, 28, uint32_t(bpp), 2);
        PutLe(b, 30, compression, 4);
        for (size_t i = 0; i < palette.size(); i++) PutLe(b, 54 + 4 * i, palette[i], 4);
        b.insert(b.end(), rows.begin(), rows.end());
        return b;
    }
};

// Writes bytes to a file.
inline void WriteFile(const std::string& path, const Bytes& bytes) {
    FILE* fp = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), fp);
    std::fclose(fp);
}

}  // namespace bmptest
