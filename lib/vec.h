// Vectors and 4 x 4 matrices in the manner of a shading language.
//
// Everything lives in namespace Vec, so that `abs`, `min`, `max` and `mod`
// on floats never meet the C library's functions of the same names, whatever
// the order of includes; calls with vector arguments find the functions by
// their argument types.
//
// The mat4_ helpers take a matrix as 16 consecutive floats, element 4c + r
// being row r of column c (OpenGL's order): a translation lives in elements
// 12, 13 and 14.  Apart from the three-argument mat4_rotateZ, whose sense is
// m = a * rotation, every helper reads its inputs whole before it writes the
// target, so the target may be one of the inputs; the three-argument
// mat4_rotateZ is made to behave the same way.
//
// The rotation matrices, `mix` and `mat4_Ortho` keep their own conventions,
// which differ from the usual ones; each is described where it is declared.
#pragma once

namespace Vec {

// Two components; each pair of names is one storage place.
struct vec2 {
    union { float x; float u; float s; float r; };
    union { float y; float v; float t; float g; };

    vec2() = default;  // components left uninitialised
    vec2(float x_, float y_) : x(x_), y(y_) {}
};

struct vec3 : vec2 {
    union { float z; float b; };

    vec3() = default;  // components left uninitialised
    vec3(float x_, float y_, float z_) : vec2(x_, y_), z(z_) {}

    vec3 operator+(const vec3& o) const { return vec3(x + o.x, y + o.y, z + o.z); }
    vec3 operator-(const vec3& o) const { return vec3(x - o.x, y - o.y, z - o.z); }
    vec3 operator-() const { return vec3(-x, -y, -z); }
    vec3 operator*(float k) const { return vec3(x * k, y * k, z * k); }
};

struct vec4 : vec3 {
    union { float w; float a; };

    vec4() = default;  // components left uninitialised
    vec4(float x_, float y_, float z_, float w_) : vec3(x_, y_, z_), w(w_) {}
};

static_assert(sizeof(vec2) == 2 * sizeof(float), "vec2 is two packed floats");
static_assert(sizeof(vec3) == 3 * sizeof(float), "vec3 is three packed floats");
static_assert(sizeof(vec4) == 4 * sizeof(float), "vec4 is four packed floats");

typedef float MAT4[4][4];  // m[c][r]: row r of column c

struct mat4 {
    union { float m_array[16]; MAT4 m; };

    mat4() = default;  // elements left uninitialised
    mat4(float a0, float a1, float a2, float a3, float a4, float a5, float a6, float a7,
         float a8, float a9, float a10, float a11, float a12, float a13, float a14, float a15);

    float* GetArray() { return m_array; }
};

static_assert(sizeof(mat4) == 64, "mat4 is 16 packed floats");

// ---------------------------------------------------------------------------
// vec2

// sqrt(x*x + y*y), in float.
float length(const vec2& a);
// a * (1 / sqrt(x*x + y*y)), the sum and the reciprocal rounded to float.
// The zero vector gives non-finite components.
vec2 normalize(const vec2& a);
// (v.x * s, v.y * s).
vec2 operator*(float s, const vec2& v);

// ---------------------------------------------------------------------------
// vec3

vec3 operator*(float s, const vec3& v);

float length(const vec3& a);
float vec3_length(const float* a);
float vec3_length(const vec3& a);
// a times the reciprocal of its length.
vec3 normalize(const vec3& a);
// Normalise three floats in place.
void vec3_normalize(vec3* a);
void vec3_normalize(float* a);
float dot(const vec3& a, const vec3& b);
float vec3_dotproduct(const float* a, const float* b);
vec3 cross(const vec3& a, const vec3& b);
// v = a x b; v may be a or b.
void vec3_crossproduct(float* v, const float* a, const float* b);
// a*f + b*(1 - f): f weights the FIRST vector (the reverse of GLSL's mix).
vec3 mix(float f, const vec3& a, const vec3& b);
// a - 2*dot(a, b)*b.
vec3 reflect(const vec3& a, const vec3& b);
// With d = dot(-I, N): (I - (sqrt(nm*nm - 1 + d*d) - d)*N) / nm.
vec3 refract(const vec3& I, const vec3& N, float nm);
// Each component of v, replaced by s where s is greater (max) or smaller (min).
vec3 max(float s, const vec3& v);
vec3 max(const vec3& v, float s);
vec3 min(float s, const vec3& v);
vec3 min(const vec3& v, float s);

// ---------------------------------------------------------------------------
// Scalars

// a when a > b, else b.
float max(float a, float b);
// The remainder of a / b, with the sign of a.
float mod(float a, float b);
float abs(float a);

// ---------------------------------------------------------------------------
// vec4

// v[i] = m[4i]*a[0] + m[4i+1]*a[1] + m[4i+2]*a[2] + m[4i+3]*a[3]; v may be a.
void vec4_multiplyMatrix(float* v, const float* m, const float* a);
// Component i = m[i]*a.x + m[i+4]*a.y + m[i+8]*a.z + m[i+12]*a.w.
vec4 mul(const vec4& a, const mat4& m);

// ---------------------------------------------------------------------------
// Matrices

void mat4_identity(float* m);
void mat4_identity(mat4& m);
void mat4_copy(float* m, const float* a);
void mat4_copyMatrix(float* m, const float* a);
// m[4i+j] = a[4j+i].
void mat4_transpose(float* m, const float* a);
// Elementwise a + y1, a - y1.
void mat4_add(float* m, const float* a, const float* y1);
void mat4_sub(float* m, const float* a, const float* y1);
// Every element divided by s.
void mat4_div(float* m, float s);
// m[4i+j] = sum over k of a[4i+k]*y1[4k+j]: in the element order above this
// is the product y1*a.
void mat4_multiply(float* m, const float* a, const float* y1);
// The inverse, by Gauss-Jordan elimination without pivoting: a zero pivot
// (element 0 = 0, for one) gives non-finite elements even when the matrix
// is invertible.
void mat4_invers(float* m, const float* in);
void mat4_invers(mat4& a, const mat4& y1);

// Diagonal sx, sy, sz, 1.
void mat4_getScale(float* m, float sx, float sy, float sz);
// The identity with elements 12, 13, 14 = x, y, z.
void mat4_getTranslate(float* m, float x, float y, float z);
mat4 mat4_GetTranslate(float x, float y, float z);
// m = mat4_multiply(m, m, the scale matrix).
void mat4_scaling(float* m, float sx, float sy, float sz);
void mat4_scaling(mat4& m, float sx, float sy, float sz);
void mat4_scaling(float* m, const vec3& s);
void mat4_scaling(mat4& m, const vec3& s);
// Adds x, y, z to elements 12, 13, 14; no multiplication.
void mat4_translate(float* m, float x, float y, float z);
void mat4_translate(mat4& m, float x, float y, float z);
void mat4_translate(float* m, const vec3& t);
void mat4_translate(mat4& m, const vec3& t);

// Rotations by th radians, c = cos th, s = sin th, in array order:
//   X: 1 0 0 0  0 c -s 0  0 s c 0  0 0 0 1
//   Y: c 0 -s 0  0 1 0 0  s 0 c 0  0 0 0 1
//   Z: c -s 0 0  s c 0 0  0 0 1 0  0 0 0 1
void mat4_getRotateX(float* m, float th);
void mat4_getRotateY(float* m, float th);
void mat4_getRotateZ(float* m, float th);
mat4 mat4_GetRotateX(float th);
mat4 mat4_GetRotateY(float th);
mat4 mat4_GetRotateZ(float th);
// m = mat4_multiply(m, m, the rotation).
void mat4_rotateX(float* m, float th);
void mat4_rotateX(mat4& m, float th);
void mat4_rotateY(float* m, float th);
void mat4_rotateY(mat4& m, float th);
void mat4_rotateZ(float* m, float th);
void mat4_rotateZ(mat4& m, float th);
// m = mat4_multiply(m, a, the rotation about Z); m may be a.
void mat4_rotateZ(float* m, const float* a, float th);

// The usual orthographic projection onto [x1, x2] x [y1, y2] x [z1, z2].
void mat4_ortho(float* m, float x1, float x2, float y1, float y2, float z1, float z2);
// As mat4_ortho with the signs of elements 10, 12, 13 and 14 turned:
// m10 = 2/(z2-z1), m12 = (x2+x1)/(x2-x1), m13 = (y2+y1)/(y2-y1),
// m14 = (z2+z1)/(z2-z1).
void mat4_Ortho(float* m, float x1, float x2, float y1, float y2, float z1, float z2);
void mat4_Ortho(mat4& m, float x1, float x2, float y1, float y2, float z1, float z2);
// The usual frustum projection (z1, z2 the near and far distances).
void mat4_glFrustumf(float* m, float x1, float x2, float y1, float y2, float z1, float z2);
// The same, into a mat4.
void mat4_Frustum(mat4& m, float x1, float x2, float y1, float y2, float z1, float z2);
// mat4_glFrustumf's values with those off the diagonal in transposed places:
// m2 = (x2+x1)/(x2-x1), m6 = (y2+y1)/(y2-y1), m11 = -2*z1*z2/(z2-z1),
// m14 = -1; m0, m5 and m10 as there.
void mat4_frustum(float* m, float x1, float x2, float y1, float y2, float z1, float z2);
// The usual perspective projection, fovy the vertical field in degrees.
void mat4_perspective(float* m, float fovy, float aspect, float zNear, float zFar);
void mat4_perspective(mat4& m, float fovy, float aspect, float zNear, float zFar);
// With f = 1/tan(fovy/2 in radians): m0 = aspect, m5 = 1, m10 = 1, m14 = -f.
void mat4_ray_perspective(float* m, float fovy, float aspect);

// Prints "-----" and then four lines of four elements each ("%9f"); returns 1.
int mat4_print(const float* m);
int mat4_print(const mat4& m);

}  // namespace Vec
