/*
 * Implements the vector and matrix helpers as plain float arithmetic, with each mat4 overload
 * forwarding its m_array to the float-array form. Functions that mix elements of their inputs
 * build the result in a local array and copy it out at the end, which lets the target be one of
 * the inputs. Projection and transform builders start from mat4_diagonal's zeroed matrix and then
 * set only the other elements they need. Zero lengths, pivots and ranges are not checked for: they
 * divide by zero in float and give non-finite values.
 */
#include "vec.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace Vec {

// The arguments fill m_array in order, so a12, a13 and a14 are the translation in the element
// order of vec.h.
mat4::mat4(float a0, float a1, float a2, float a3, float a4, float a5, float a6, float a7,
           float a8, float a9, float a10, float a11, float a12, float a13, float a14,
           float a15)
    : m_array{a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15} {}

// ---------------------------------------------------------------------------
// vec2

float length(const vec2& a) {
    float sum = a.x * a.x + a.y * a.y;
    return std::sqrt(sum);
}

vec2 normalize(const vec2& a) {
    float sum = a.x * a.x + a.y * a.y;
    float k = 1.0f / std::sqrt(sum);
    return vec2(a.x * k, a.y * k);
}

vec2 operator*(float s, const vec2& v) { return vec2(v.x * s, v.y * s); }

// ---------------------------------------------------------------------------
// vec3

vec3 operator*(float s, const vec3& v) { return v * s; }

float length(const vec3& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

float vec3_length(const float* a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }

float vec3_length(const vec3& a) { return length(a); }

vec3 normalize(const vec3& a) { return a * (1.0f / length(a)); }

void vec3_normalize(vec3* a) { *a = normalize(*a); }

void vec3_normalize(float* a) {
    float k = 1.0f / vec3_length(a);
    for (int i = 0; i < 3; ++i) a[i] *= k;
}

float dot(const vec3& a, const vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

float vec3_dotproduct(const float* a, const float* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

vec3 cross(const vec3& a, const vec3& b) {
    return vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

void vec3_crossproduct(float* v, const float* a, const float* b) {
    // Both inputs are copied into vec3 temporaries before v is written, which is what lets v be a
    // or b.
    vec3 c = cross(vec3(a[0], a[1], a[2]), vec3(b[0], b[1], b[2]));
    v[0] = c.x;
    v[1] = c.y;
    v[2] = c.z;
}

vec3 mix(float f, const vec3& a, const vec3& b) { return a * f + b * (1.0f - f); }

// The result is a mirror image only for a unit b: with a = (0,1,0) and b = (0,2,0), dot is 2 and
// the result is (0,-7,0), not (0,-1,0).
vec3 reflect(const vec3& a, const vec3& b) { return a - b * (2.0f * dot(a, b)); }

vec3 refract(const vec3& I, const vec3& N, float nm) {
    float d = dot(-I, N);
    vec3 t = I - N * (std::sqrt(nm * nm - 1.0f + d * d) - d);
    return vec3(t.x / nm, t.y / nm, t.z / nm);
}

vec3 max(float s, const vec3& v) { return vec3(max(s, v.x), max(s, v.y), max(s, v.z)); }
vec3 max(const vec3& v, float s) { return max(s, v); }

vec3 min(float s, const vec3& v) {
    return vec3(s < v.x ? s : v.x, s < v.y ? s : v.y, s < v.z ? s : v.z);
}
vec3 min(const vec3& v, float s) { return min(s, v); }

// ---------------------------------------------------------------------------
// Scalars

float max(float a, float b) { return a > b ? a : b; }
float mod(float a, float b) { return std::fmod(a, b); }
float abs(float a) { return std::fabs(a); }

// ---------------------------------------------------------------------------
// vec4

void vec4_multiplyMatrix(float* v, const float* m, const float* a) {
    float t[4];
    // Each group of four is read as a row, the opposite of OpenGL's order: with a translation x,
    // y, z in elements 12 to 14 and a = (1,0,0,1), the result is (1,0,0,x+1), the translation
    // landing in w.
    for (int i = 0; i < 4; ++i)
        t[i] = m[4 * i] * a[0] + m[4 * i + 1] * a[1] + m[4 * i + 2] * a[2] + m[4 * i + 3] * a[3];
    std::memcpy(v, t, sizeof t);
}

vec4 mul(const vec4& a, const mat4& m) {
    const float* e = m.m_array;
    float t[4];
    for (int i = 0; i < 4; ++i)
        t[i] = e[i] * a.x + e[i + 4] * a.y + e[i + 8] * a.z + e[i + 12] * a.w;
    return vec4(t[0], t[1], t[2], t[3]);
}

// ---------------------------------------------------------------------------
// Matrices

namespace {

// All elements 0; then the given diagonal.
void mat4_diagonal(float* m, float d0, float d1, float d2, float d3) {
    std::memset(m, 0, 16 * sizeof(float));
    m[0] = d0;
    m[5] = d1;
    m[10] = d2;
    m[15] = d3;
}

// A matrix given in array order.
void mat4_set(float* m, const float (&e)[16]) { std::memcpy(m, e, sizeof e); }

}  // namespace

void mat4_identity(float* m) { mat4_diagonal(m, 1, 1, 1, 1); }
void mat4_identity(mat4& m) { mat4_identity(m.m_array); }

void mat4_copy(float* m, const float* a) { std::memmove(m, a, 16 * sizeof(float)); }
void mat4_copyMatrix(float* m, const float* a) { mat4_copy(m, a); }

void mat4_transpose(float* m, const float* a) {
    float t[16];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) t[4 * i + j] = a[4 * j + i];
    mat4_set(m, t);
}

void mat4_add(float* m, const float* a, const float* y1) {
    for (int i = 0; i < 16; ++i) m[i] = a[i] + y1[i];
}

void mat4_sub(float* m, const float* a, const float* y1) {
    for (int i = 0; i < 16; ++i) m[i] = a[i] - y1[i];
}

void mat4_div(float* m, float s) {
    for (int i = 0; i < 16; ++i) m[i] /= s;
}

void mat4_multiply(float* m, const float* a, const float* y1) {
    float t[16];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            // Each group of four of the result combines the same group of a with the columns of
            // y1; t holds everything until the end, so m may be a or y1.
            for (int k = 0; k < 4; ++k) sum += a[4 * i + k] * y1[4 * k + j];
            t[4 * i + j] = sum;
        }
    mat4_set(m, t);
}

void mat4_invers(float* m, const float* in) {
    // Row r of the work matrices is elements 4r..4r+3.
    float A[16], B[16];
    std::memcpy(A, in, sizeof A);
    mat4_identity(B);
    // Each step scales pivot row p so that its diagonal becomes 1, then subtracts it from every
    // other row to clear column p; the same operations on B, started as the identity, leave the
    // inverse there. Reading groups of four as rows does not change the result, since the inverse
    // of the transpose is the transpose of the inverse. For example, a diagonal of 2, 4, 1, 1
    // gives 0.5, 0.25, 1, 1.
    for (int p = 0; p < 4; ++p) {
        float q = 1.0f / A[4 * p + p];
        for (int c = 0; c < 4; ++c) {
            A[4 * p + c] *= q;
            B[4 * p + c] *= q;
        }
        for (int r = 0; r < 4; ++r) {
            if (r == p) continue;
            float f = A[4 * r + p];
            for (int c = 0; c < 4; ++c) {
                A[4 * r + c] -= f * A[4 * p + c];
                B[4 * r + c] -= f * B[4 * p + c];
            }
        }
    }
    mat4_set(m, B);
}

void mat4_invers(mat4& a, const mat4& y1) { mat4_invers(a.m_array, y1.m_array); }

void mat4_getScale(float* m, float sx, float sy, float sz) { mat4_diagonal(m, sx, sy, sz, 1); }

void mat4_getTranslate(float* m, float x, float y, float z) {
    mat4_identity(m);
    m[12] = x;
    m[13] = y;
    m[14] = z;
}

mat4 mat4_GetTranslate(float x, float y, float z) {
    mat4 r;
    mat4_getTranslate(r.m_array, x, y, z);
    return r;
}

void mat4_scaling(float* m, float sx, float sy, float sz) {
    float s[16];
    mat4_getScale(s, sx, sy, sz);
    // In element terms m[4i+j] is multiplied by the j-th factor, so the translation in element 12
    // is scaled too: x = 1 with sx = 2 becomes 2.
    mat4_multiply(m, m, s);
}
void mat4_scaling(mat4& m, float sx, float sy, float sz) { mat4_scaling(m.m_array, sx, sy, sz); }
void mat4_scaling(float* m, const vec3& s) { mat4_scaling(m, s.x, s.y, s.z); }
void mat4_scaling(mat4& m, const vec3& s) { mat4_scaling(m.m_array, s.x, s.y, s.z); }

void mat4_translate(float* m, float x, float y, float z) {
    m[12] += x;
    m[13] += y;
    m[14] += z;
}
void mat4_translate(mat4& m, float x, float y, float z) { mat4_translate(m.m_array, x, y, z); }
void mat4_translate(float* m, const vec3& t) { mat4_translate(m, t.x, t.y, t.z); }
void mat4_translate(mat4& m, const vec3& t) { mat4_translate(m.m_array, t.x, t.y, t.z); }

void mat4_getRotateX(float* m, float th) {
    float c = std::cos(th), s = std::sin(th);
    mat4_set(m, {1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1});
}

void mat4_getRotateY(float* m, float th) {
    float c = std::cos(th), s = std::sin(th);
    mat4_set(m, {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1});
}

void mat4_getRotateZ(float* m, float th) {
    float c = std::cos(th), s = std::sin(th);
    mat4_set(m, {c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
}

mat4 mat4_GetRotateX(float th) {
    mat4 r;
    mat4_getRotateX(r.m_array, th);
    return r;
}

mat4 mat4_GetRotateY(float th) {
    mat4 r;
    mat4_getRotateY(r.m_array, th);
    return r;
}

mat4 mat4_GetRotateZ(float th) {
    mat4 r;
    mat4_getRotateZ(r.m_array, th);
    return r;
}

void mat4_rotateX(float* m, float th) { mat4_multiply(m, m, mat4_GetRotateX(th).m_array); }
void mat4_rotateX(mat4& m, float th) { mat4_rotateX(m.m_array, th); }
void mat4_rotateY(float* m, float th) { mat4_multiply(m, m, mat4_GetRotateY(th).m_array); }
void mat4_rotateY(mat4& m, float th) { mat4_rotateY(m.m_array, th); }
void mat4_rotateZ(float* m, float th) { mat4_multiply(m, m, mat4_GetRotateZ(th).m_array); }
void mat4_rotateZ(mat4& m, float th) { mat4_rotateZ(m.m_array, th); }

// The rotation goes to a matrix of its own, so `a` is still whole when it
// is multiplied even where it is the target.
void mat4_rotateZ(float* m, const float* a, float th) {
    mat4_multiply(m, a, mat4_GetRotateZ(th).m_array);
}

void mat4_ortho(float* m, float x1, float x2, float y1, float y2, float z1, float z2) {
    // For example, x1 = 0 and x2 = 640 give m0 = 2/640 and m12 = -1, which sends x = 0 to -1 and x
    // = 640 to 1; equal bounds divide by zero.
    mat4_diagonal(m, 2 / (x2 - x1), 2 / (y2 - y1), -2 / (z2 - z1), 1);
    m[12] = -(x2 + x1) / (x2 - x1);
    m[13] = -(y2 + y1) / (y2 - y1);
    m[14] = -(z2 + z1) / (z2 - z1);
}

void mat4_Ortho(float* m, float x1, float x2, float y1, float y2, float z1, float z2) {
    mat4_diagonal(m, 2 / (x2 - x1), 2 / (y2 - y1), 2 / (z2 - z1), 1);
    m[12] = (x2 + x1) / (x2 - x1);
    m[13] = (y2 + y1) / (y2 - y1);
    m[14] = (z2 + z1) / (z2 - z1);
}

void mat4_Ortho(mat4& m, float x1, float x2, float y1, float y2, float z1, float z2) {
    mat4_Ortho(m.m_array, x1, x2, y1, y2, z1, z2);
}

void mat4_glFrustumf(float* m, float x1, float x2, float y1, float y2, float z1, float z2) {
    // Element 15 is 0 and element 11 is -1, so w comes out as -z. With z = -z1 the third row gives
    // -z1, which divides to -1, and z = -z2 gives z2, which divides to 1.
    mat4_diagonal(m, 2 * z1 / (x2 - x1), 2 * z1 / (y2 - y1), -(z2 + z1) / (z2 - z1), 0);
    m[8] = (x2 + x1) / (x2 - x1);
    m[9] = (y2 + y1) / (y2 - y1);
    m[11] = -1;
    m[14] = -2 * z1 * z2 / (z2 - z1);
}

void mat4_Frustum(mat4& m, float x1, float x2, float y1, float y2, float z1, float z2) {
    mat4_glFrustumf(m.m_array, x1, x2, y1, y2, z1, z2);
}

void mat4_frustum(float* m, float x1, float x2, float y1, float y2, float z1, float z2) {
    float t[16];
    mat4_glFrustumf(t, x1, x2, y1, y2, z1, z2);
    mat4_transpose(m, t);
}

namespace {

// 1 / tan of half the vertical field, fovy in degrees.
float mat4_focal(float fovy) { return 1.0f / std::tan(fovy * 0.008726646259971648f); }

}  // namespace

void mat4_perspective(float* m, float fovy, float aspect, float zNear, float zFar) {
    float f = mat4_focal(fovy);
    // For example, zNear = 1 and zFar = 3 give m10 = -2 and m14 = -3. Then z = -1 gives clip z -1
    // over w 1, and z = -3 gives 3 over w 3, so the depth range maps to -1 to 1.
    mat4_diagonal(m, f / aspect, f, (zFar + zNear) / (zNear - zFar), 0);
    m[11] = -1;
    m[14] = 2 * zFar * zNear / (zNear - zFar);
}

void mat4_perspective(mat4& m, float fovy, float aspect, float zNear, float zFar) {
    mat4_perspective(m.m_array, fovy, aspect, zNear, zFar);
}

void mat4_ray_perspective(float* m, float fovy, float aspect) {
    // Elements 11 and 15 are 0, so a point (x, y, 0, 1) comes out as (aspect*x, y, -f, 0): a
    // direction with w = 0 that has the focal length as its z.
    mat4_diagonal(m, aspect, 1, 1, 0);
    m[14] = -mat4_focal(fovy);
}

int mat4_print(const float* m) {
    std::printf("-----\n");
    // Each printed line is one group of four in storage order, which in OpenGL's order is a
    // column, not a row.
    for (int i = 0; i < 16; i += 4)
        std::printf("%9f %9f %9f %9f\n", double(m[i]), double(m[i + 1]), double(m[i + 2]),
                    double(m[i + 3]));
    return 1;
}

int mat4_print(const mat4& m) { return mat4_print(m.m_array); }

}  // namespace Vec
