#include "bmp.h"

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "file.h"

namespace {

// The largest picture the reader takes: 16384 pixels a side (the largest
// texture drivers commonly allow) and 8192 x 8192 pixels in all.  A file's
// header can ask for any size; a larger one is refused like memory that
// cannot be had.
constexpr int kMaxSide = 16384;
constexpr int64_t kMaxPixelBytes = int64_t(1) << 28;

uint32_t bmp_U32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t bmp_U16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

// The three lines of a file that cannot be taken at all; `where` tells
// which test refused it.
void bmp_FileError(const char* name, int where) {
    std::printf("\nERROR!! %s::%s():(%d)\n>", "bmp", "Bmp", where);
    std::printf("File error [%s]\n", name);
    std::printf("\n");
}

// The next byte; one read past the end counts as 0xFF.
unsigned char bmp_Get(FILE* fp) { return (unsigned char)std::fgetc(fp); }

// Converts the rows of a 24- or 32-bit file.
void bmp_ReadDirect(FILE* fp, unsigned char* out, int width, int height, int64_t offBits,
                    int64_t lineSize, bool withAlpha) {
    for (int i = 0; i < height; i++) {
        fseeko(fp, off_t(offBits + i * lineSize), SEEK_SET);
        for (int x = 0; x < width; x++) {
            unsigned char b = bmp_Get(fp), g = bmp_Get(fp), r = bmp_Get(fp);
            *out++ = r;
            *out++ = g;
            *out++ = b;
            *out++ = withAlpha ? bmp_Get(fp) : 255;
        }
    }
}

// Converts the rows of an 8-bit file through its palette: always 256
// entries from offset 54, zero where the file ends first.
void bmp_ReadIndexed(FILE* fp, unsigned char* out, int width, int height, int64_t offBits,
                     int64_t lineSize) {
    unsigned char pal[256 * 4] = {};
    fseeko(fp, 54, SEEK_SET);
    size_t got = std::fread(pal, 1, sizeof pal, fp);
    (void)got;
    for (int i = 0; i < height; i++) {
        fseeko(fp, off_t(offBits + i * lineSize), SEEK_SET);
        for (int x = 0; x < width; x++) {
            const unsigned char* e = pal + 4 * bmp_Get(fp);
            *out++ = e[2];
            *out++ = e[1];
            *out++ = e[0];
            *out++ = 255;
        }
    }
}

}  // namespace

Bmp::Bmp(const char* name) {
    m_flgActive = true;
    m_width = m_height = 0;
    m_pBuf = nullptr;
    unsigned char* buf = nullptr;
    int width = 0, height = 0;

    // Anything but a regular file is refused as one that cannot be opened.
    FILE* fp = File::file_OpenRegular(name, "rb");
    if (!fp) {
        bmp_FileError(name, 76);
        m_flgActive = false;
    }
    if (m_flgActive) {
        fseeko(fp, 0, SEEK_END);
        if (ftello(fp) <= 55) {
            bmp_FileError(name, 88);
            m_flgActive = false;
        }
    }
    unsigned char head[54] = {};
    if (m_flgActive) {
        fseeko(fp, 0, SEEK_SET);
        size_t got = std::fread(head, 1, sizeof head, fp);
        (void)got;  // the file is longer than the headers
        if (head[0] != 'B' || head[1] != 'M') {
            bmp_FileError(name, 100);
            m_flgActive = false;
        }
    }
    const unsigned char* info = head + 14;  // the 40-byte info header
    if (m_flgActive && (bmp_U32(info + 16) != 0 || bmp_U32(info) != 40)) {
        std::fprintf(stderr, "fclose error %s\n", name);
        m_flgActive = false;
    }
    int bpp = 0;
    int64_t lineSize = 0, offBits = 0;
    if (m_flgActive) {
        offBits = bmp_U32(head + 10);
        width = int32_t(bmp_U32(info + 4));
        height = int32_t(bmp_U32(info + 8));
        bpp = bmp_U16(info + 14);
        lineSize = (int64_t(bpp) * width + 31) / 32 * 4;
        // Top-down files (negative height) are refused with the rest.
        bool fits = width >= 0 && height >= 0 && width <= kMaxSide && height <= kMaxSide &&
                    (width == 0 || height <= kMaxPixelBytes / 4 / width);
        if (fits) buf = static_cast<unsigned char*>(std::malloc(size_t(width) * size_t(height) * 4 + 1));
        if (!buf) {
            std::fprintf(stderr, "rgba assign error %s\n", name);
            m_flgActive = false;
        }
    }
    if (m_flgActive) {
        if (bpp == 24 || bpp == 32) {
            bmp_ReadDirect(fp, buf, width, height, offBits, lineSize, bpp == 32);
        } else if (bpp == 8) {
            bmp_ReadIndexed(fp, buf, width, height, offBits, lineSize);
        } else {
            std::free(buf);
            buf = nullptr;
            std::fprintf(stderr, "invalid bpp type error %s\n", name);
            m_flgActive = false;
        }
    }
    if (m_flgActive) {
        m_pBuf = buf;
        m_width = width;
        m_height = height;
    }
    if (fp) std::fclose(fp);
}

Bmp::~Bmp() {
    if (m_pBuf) std::free(m_pBuf);
}
