// Reading and marking the canvas of the framework object in tests.
#pragma once

#include <gtest/gtest.h>

#include "sys.h"

namespace canvas_test {

struct Px {
    float r, g, b, a;
    bool operator==(const Px& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};
inline std::ostream& operator<<(std::ostream& os, const Px& p) {
    return os << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}

// Pixel (x, y) of the canvas, row 0 at the top.
inline Px At(int x, int y) {
    const Bitmap* bmp = sys.m_pBitmap;
    const float* p = bmp->m_pBuf + 4 * ((bmp->m_height - 1 - y) * bmp->m_width + x);
    return {p[0], p[1], p[2], p[3]};
}

// A colour no drawing writes, to tell the pixels a call left alone.
constexpr Px MARK = {0.25f, 0.5f, 0.75f, 1};

inline void Mark() {
    for (int y = 0; y < sys.m_pBitmap->m_height; ++y)
        for (int x = 0; x < sys.m_pBitmap->m_width; ++x) sys.m_pBitmap->PutColor(x, y, MARK.r, MARK.g, MARK.b);
}

inline Px Rgb(float r, float g, float b) { return {r, g, b, 1}; }

}  // namespace canvas_test
