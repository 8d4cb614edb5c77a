// Vectors and matrices.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "vec.h"

using namespace Vec;

namespace {

constexpr float kPi = 3.14159265358979f;

// A matrix with no two elements alike, and not symmetric.
const float kSample[16] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53};

// Compares all 16 elements within a tolerance, because trig, division and elimination rarely land
// exactly on the written values. A braced list shorter than 16 pads with zeros, so
// `ExpectMatrix(m, {})` checks for the all-zero matrix.
void ExpectMatrix(const float* got, const std::array<float, 16>& want, float tol = 1e-5f) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(got[i], want[i], tol) << "element " << i;
}

// The same floats, to the bit.
void ExpectSame(const float* got, const float* want) {
    // EXPECT_EQ on floats uses ==, so a NaN element never matches, even itself. This is used where
    // two call paths must run the same arithmetic, such as in-place against a separate output.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(got[i], want[i]) << "element " << i;
}

// EXPECT_FLOAT_EQ allows a difference of a few units in the last place, so results like 2/7 pass
// without a hand-picked tolerance.
void ExpectVec3(const vec3& got, float x, float y, float z) {
    EXPECT_FLOAT_EQ(got.x, x);
    EXPECT_FLOAT_EQ(got.y, y);
    EXPECT_FLOAT_EQ(got.z, z);
}

TEST(VecTest, ComponentNamesShareStorage) {
    vec4 v(1, 2, 3, 4);
    EXPECT_EQ(&v.x, &v.u);
    EXPECT_EQ(&v.x, &v.s);
    EXPECT_EQ(&v.x, &v.r);
    EXPECT_EQ(&v.y, &v.v);
    EXPECT_EQ(&v.y, &v.t);
    EXPECT_EQ(&v.y, &v.g);
    EXPECT_EQ(&v.z, &v.b);
    EXPECT_EQ(&v.w, &v.a);
    const float* f = &v.x;
    EXPECT_EQ(f[0], 1);
    EXPECT_EQ(f[1], 2);
    EXPECT_EQ(f[2], 3);
    EXPECT_EQ(f[3], 4);
    // The sixteen constructor arguments fill m_array in order, so element i holds i and m[3][1]
    // being 13 shows the column-major indexing.
    mat4 m(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    EXPECT_EQ(m.GetArray(), m.m_array);
    EXPECT_EQ(m.m[3][1], 13) << "m[c][r] is element 4c + r";
}

TEST(VecTest, TwoComponentLengthAndDirection) {
    vec2 a(3, 4);
    EXPECT_EQ(length(a), 5);
    vec2 n = normalize(a);
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.y, 0.8f);
    vec2 s = 2.5f * a;
    EXPECT_EQ(s.x, 7.5f);
    EXPECT_EQ(s.y, 10);
    // A zero vector has length 0, so normalizing divides 0 by 0 and every component comes out
    // non-finite rather than zero.
    vec2 z = normalize(vec2(0, 0));
    EXPECT_FALSE(std::isfinite(z.x));
    EXPECT_FALSE(std::isfinite(z.y));
}

TEST(VecTest, ThreeComponentArithmetic) {
    vec3 a(1, 2, 3), b(4, -5, 6);
    ExpectVec3(a + b, 5, -3, 9);
    ExpectVec3(a - b, -3, 7, -3);
    ExpectVec3(-a, -1, -2, -3);
    ExpectVec3(a * 2, 2, 4, 6);
    ExpectVec3(2.0f * a, 2, 4, 6);
    EXPECT_FLOAT_EQ(dot(a, b), 4 - 10 + 18);
    ExpectVec3(cross(vec3(1, 0, 0), vec3(0, 1, 0)), 0, 0, 1);
    // Worked values for (1,2,3) x (4,-5,6): x = 12+15 = 27, y = 12-6 = 6, z = -5-8 = -13.
    ExpectVec3(cross(a, b), 2 * 6 - 3 * -5, 3 * 4 - 1 * 6, 1 * -5 - 2 * 4);

    vec3 c(2, 3, 6);
    EXPECT_FLOAT_EQ(length(c), 7);
    EXPECT_FLOAT_EQ(vec3_length(c), 7);
    ExpectVec3(normalize(c), 2 / 7.0f, 3 / 7.0f, 6 / 7.0f);
    vec3 d = c;
    vec3_normalize(&d);
    ExpectVec3(d, 2 / 7.0f, 3 / 7.0f, 6 / 7.0f);

    float f[3] = {2, 3, 6}, g[3] = {1, 2, 3};
    // The same function names also take plain float arrays of three.
    EXPECT_FLOAT_EQ(vec3_length(f), 7);
    EXPECT_FLOAT_EQ(vec3_dotproduct(f, g), 2 + 6 + 18);
    vec3_normalize(f);
    EXPECT_FLOAT_EQ(f[0], 2 / 7.0f);
    EXPECT_FLOAT_EQ(f[2], 6 / 7.0f);
}

TEST(VecTest, CrossProductIntoOneOfItsInputs) {
    float a[3] = {1, 2, 3}, b[3] = {4, -5, 6}, sep[3];
    // The separate-output result is the reference. The call after it writes into its own first
    // input, which only matches if every element of a is read before any is overwritten.
    vec3_crossproduct(sep, a, b);
    vec3_crossproduct(a, a, b);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(a[i], sep[i]) << i;
}

TEST(VecTest, MixWeightsTheFirstVector) {
    vec3 a(10, 0, 2), b(0, 10, 4);
    ExpectVec3(mix(1, a, b), 10, 0, 2);
    ExpectVec3(mix(0, a, b), 0, 10, 4);
    // The weight t goes on a and 1-t on b. For x, 0.25*10 + 0.75*0 = 2.5; for z, 0.25*2 + 0.75*4 =
    // 3.5.
    ExpectVec3(mix(0.25f, a, b), 2.5f, 7.5f, 3.5f);
}

TEST(VecTest, ReflectAndRefract) {
    vec3 n(0, 1, 0);
    // I - 2(N.I)N with N.I = -1 adds 2N to (1,-1,0), giving (1,1,0).
    ExpectVec3(reflect(vec3(1, -1, 0), n), 1, 1, 0);
    // With a ratio of 1 the ray goes straight on.
    vec3 i = normalize(vec3(1, -1, 0));
    vec3 t = refract(i, n, 1);
    EXPECT_NEAR(t.x, i.x, 1e-6);
    EXPECT_NEAR(t.y, i.y, 1e-6);
    EXPECT_NEAR(t.z, 0, 1e-6);
    // Straight down through any ratio: (I - (sqrt(nm^2 - 1 + 1) - 1) N) / nm.
    vec3 down = refract(vec3(0, -1, 0), n, 2);
    // With nm = 2 the root is sqrt(4) = 2, so y = (-1 - (2 - 1)) / 2 = -1.
    ExpectVec3(down, 0, (-1 - (2 - 1)) / 2.0f, 0);
}

TEST(VecTest, ScalarHelpers) {
    // The scalar clamps each component, and it may come first or second; -2 against 0.5 gives 0.5
    // under max and stays -2 under min.
    ExpectVec3(max(0.5f, vec3(0, 1, -2)), 0.5f, 1, 0.5f);
    ExpectVec3(max(vec3(0, 1, -2), 0.5f), 0.5f, 1, 0.5f);
    ExpectVec3(min(0.5f, vec3(0, 1, -2)), 0, 0.5f, -2);
    ExpectVec3(min(vec3(0, 1, -2), 0.5f), 0, 0.5f, -2);
    EXPECT_EQ(max(1.0f, 2.0f), 2);
    EXPECT_EQ(max(3.0f, 2.0f), 3);
    EXPECT_EQ(mod(7.5f, 2.0f), 1.5f);
    EXPECT_EQ(mod(-7.5f, 2.0f), -1.5f) << "the remainder takes the sign of a";
    EXPECT_EQ(Vec::abs(-2.5f), 2.5f);
    EXPECT_EQ(Vec::abs(2.5f), 2.5f);
    // The library's own abs, not an integer one: the fraction survives.
    EXPECT_EQ(Vec::abs(-0.75f), 0.75f);
}

TEST(VecTest, VectorTimesMatrix) {
    mat4 m;
    mat4_copy(m.m_array, kSample);
    // A unit x row vector picks out elements 0 to 3, so mul dots the vector with each group of
    // four consecutive elements.
    vec4 e = mul(vec4(1, 0, 0, 0), m);
    EXPECT_EQ(e.x, kSample[0]);
    EXPECT_EQ(e.y, kSample[1]);
    EXPECT_EQ(e.z, kSample[2]);
    EXPECT_EQ(e.w, kSample[3]);
    // With w = 1 the vector picks up elements 12 to 14, adding the translation (10,20,30) to
    // (1,2,3).
    vec4 t = mul(vec4(1, 2, 3, 1), mat4_GetTranslate(10, 20, 30));
    EXPECT_EQ(t.x, 11);
    EXPECT_EQ(t.y, 22);
    EXPECT_EQ(t.z, 33);
    EXPECT_EQ(t.w, 1);

    // vec4_multiplyMatrix takes the matrix by rows of four.
    float v[4], a[4] = {1, 2, 3, 4};
    vec4_multiplyMatrix(v, kSample, a);
    for (int i = 0; i < 4; ++i) {
        const float* row = kSample + 4 * i;
        // For i = 0 this is 2 + 6 + 15 + 28 = 51, using elements 0 to 3.
        EXPECT_EQ(v[i], row[0] + 2 * row[1] + 3 * row[2] + 4 * row[3]) << i;
    }
    // The output is the input vector here, so all four sums must be formed before a is written.
    vec4_multiplyMatrix(a, kSample, a);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(a[i], v[i]) << "into its input, " << i;
}

TEST(VecTest, ElementwiseHelpers) {
    float m[16], t[16];
    mat4_identity(m);
    ExpectMatrix(m, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    mat4 id;
    mat4_identity(id);
    ExpectMatrix(id.m_array, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});

    mat4_copyMatrix(m, kSample);
    ExpectMatrix(m, {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53});
    mat4_transpose(t, kSample);
    ExpectMatrix(t, {2, 11, 23, 41, 3, 13, 29, 43, 5, 17, 31, 47, 7, 19, 37, 53});
    // Transposing in place must swap pairs, not copy element by element over the source.
    mat4_transpose(m, m);
    ExpectMatrix(m, {2, 11, 23, 41, 3, 13, 29, 43, 5, 17, 31, 47, 7, 19, 37, 53});

    // Adding kSample to itself and halving returns it exactly, since doubling and halving these
    // integers loses nothing; subtracting it then leaves zeros.
    mat4_add(m, kSample, kSample);
    mat4_div(m, 2);
    ExpectMatrix(m, {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53});
    mat4_sub(m, m, kSample);
    ExpectMatrix(m, {});
}

TEST(VecTest, MultiplyIsTheProductOfTheSecondByTheFirst) {
    float s[16], tr[16], m[16];
    mat4_getScale(s, 2, 3, 4);
    ExpectMatrix(s, {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1});
    mat4_getTranslate(tr, 5, 6, 7);
    ExpectMatrix(tr, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1});
    // y1 * a with a = scale, y1 = translate: the translation is not scaled.
    mat4_multiply(m, s, tr);
    // The translation 5,6,7 comes through untouched when the scale is the first matrix argument.
    ExpectMatrix(m, {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 5, 6, 7, 1});
    // a = translate, y1 = scale: it is.
    mat4_multiply(m, tr, s);
    // With the order reversed, each translation term is scaled by its axis: 5*2, 6*3 and 7*4.
    ExpectMatrix(m, {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 10, 18, 28, 1});
}

TEST(VecTest, MultiplyIntoOneOfItsInputs) {
    float sep[16], m[16], other[16];
    mat4_getRotateX(other, 0.3f);
    mat4_multiply(sep, kSample, other);
    mat4_copy(m, kSample);
    mat4_multiply(m, m, other);
    ExpectSame(m, sep);
    mat4_multiply(sep, other, kSample);
    mat4_copy(m, kSample);
    // Aliasing either the first or the second input to the output must still give the
    // bit-identical product.
    mat4_multiply(m, other, m);
    ExpectSame(m, sep);
}

TEST(VecTest, ScalingAndTranslation) {
    float m[16], t[16];
    mat4_identity(m);
    mat4_translate(m, 1, 2, 3);
    mat4_getTranslate(t, 1, 2, 3);
    ExpectSame(m, t);

    // On a rotated matrix only elements 12 to 14 change.
    mat4_getRotateZ(m, 0.7f);
    float before[16];
    mat4_copy(before, m);
    mat4_translate(m, Vec::vec3(4, 5, 6));
    for (int i = 0; i < 12; ++i) EXPECT_EQ(m[i], before[i]) << i;
    // Starting from a rotation with zero translation, the result shows the new values landing in
    // elements 12 to 14.
    EXPECT_EQ(m[12], 4);
    EXPECT_EQ(m[13], 5);
    EXPECT_EQ(m[14], 6);
    EXPECT_EQ(m[15], 1);

    mat4 a = mat4_GetTranslate(1, 1, 1);
    mat4_translate(a, 1, 2, 3);
    mat4_translate(a, vec3(1, 1, 1));
    // Translations accumulate in elements 12 to 14: 1+1+1 = 3, 1+2+1 = 4, 1+3+1 = 5.
    ExpectMatrix(a.m_array, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 4, 5, 1});

    // Scaling multiplies each element 4c + r by the scale of row r.
    mat4_copy(m, kSample);
    mat4_scaling(m, 2, 3, 4);
    // Row 3 is left alone, so elements 3, 7, 11 and 15 keep 7, 19, 37 and 53; element 1 becomes
    // 3*3 = 9.
    ExpectMatrix(m, {4, 9, 20, 7, 22, 39, 68, 19, 46, 87, 124, 37, 82, 129, 188, 53});
    mat4 b;
    mat4_copy(b.m_array, kSample);
    mat4_scaling(b, vec3(2, 3, 4));
    ExpectMatrix(b.m_array, {4, 9, 20, 7, 22, 39, 68, 19, 46, 87, 124, 37, 82, 129, 188, 53});
    mat4_copy(b.m_array, kSample);
    mat4_scaling(b, 2, 3, 4);
    mat4_scaling(b.m_array, vec3(0.5f, 1, 1));
    EXPECT_EQ(b.m_array[0], 2);
    // Scaling x by 0.5 after 2 returns element 0 to 2 while row 1 keeps its 9.
    EXPECT_EQ(b.m_array[1], 9);
}

TEST(VecTest, RotationsKeepTheirStatedLayout) {
    const float th = kPi / 6;
    const float c = std::cos(th), s = std::sin(th);
    float m[16];
    mat4_getRotateX(m, th);
    ExpectMatrix(m, {1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1});
    ExpectMatrix(mat4_GetRotateX(th).m_array, {1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1});
    mat4_getRotateY(m, th);
    ExpectMatrix(m, {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1});
    ExpectMatrix(mat4_GetRotateY(th).m_array, {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1});
    mat4_getRotateZ(m, th);
    ExpectMatrix(m, {c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    ExpectMatrix(mat4_GetRotateZ(th).m_array, {c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});

    // Taken as OpenGL's column order, Z rotates the x axis clockwise.
    vec4 x = mul(vec4(1, 0, 0, 1), mat4_GetRotateZ(kPi / 2));
    EXPECT_NEAR(x.x, 0, 1e-6);
    // The x row vector takes elements 0 and 1 of the Z rotation, which are cos and -sin, so at 90
    // degrees it lands on (0,-1).
    EXPECT_NEAR(x.y, -1, 1e-6);
}

TEST(VecTest, RotateIsMultiplyByTheRotation) {
    struct Case {
        const char* name;
        void (*rotate)(float*, float);
        void (*rotateMat)(mat4&, float);
        void (*get)(float*, float);
    };
    // Each overloaded name is resolved by the field's pointer type, picking the float* or the
    // mat4& form.
    const Case cases[] = {
        {"X", mat4_rotateX, mat4_rotateX, mat4_getRotateX},
        {"Y", mat4_rotateY, mat4_rotateY, mat4_getRotateY},
        {"Z", mat4_rotateZ, mat4_rotateZ, mat4_getRotateZ},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        float r[16], want[16], m[16];
        k.get(r, 0.4f);
        mat4_multiply(want, kSample, r);
        mat4_copy(m, kSample);
        k.rotate(m, 0.4f);
        // Rotating in place must equal mat4_multiply(want, m, R) to the bit, with the matrix first
        // and the rotation second.
        ExpectSame(m, want);
        mat4 a;
        mat4_copy(a.m_array, kSample);
        k.rotateMat(a, 0.4f);
        ExpectSame(a.m_array, want);
    }
}

TEST(VecTest, RotateZFromAnotherMatrixAlsoIntoIt) {
    float r[16], want[16], sep[16], m[16];
    mat4_getRotateZ(r, 1.1f);
    mat4_multiply(want, kSample, r);
    // The three-argument form reads kSample and writes a separate output, then the same call runs
    // with both pointing at m.
    mat4_rotateZ(sep, kSample, 1.1f);
    ExpectSame(sep, want);
    mat4_copy(m, kSample);
    mat4_rotateZ(m, m, 1.1f);
    ExpectSame(m, want);
}

TEST(VecTest, InverseByEliminationWithoutPivoting) {
    float m[16], inv[16], prod[16];
    // An invertible matrix with a non-zero pivot at every step.
    const float a[16] = {4, 1, 0, 0, 2, 5, 1, 0, 0, 1, 3, 0, 1, 2, 3, 1};
    mat4_invers(inv, a);
    mat4_multiply(prod, a, inv);
    // The product a * inverse must come back to the identity within the default tolerance.
    ExpectMatrix(prod, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});

    // Into its own input, and through the mat4 form.
    mat4_copy(m, a);
    mat4_invers(m, m);
    ExpectSame(m, inv);
    mat4 x, y;
    mat4_copy(y.m_array, a);
    mat4_invers(x, y);
    ExpectSame(x.m_array, inv);

    float t[16];
    mat4_getTranslate(t, 1, 2, 3);
    mat4_invers(inv, t);
    // The inverse of a translation negates elements 12 to 14.
    ExpectMatrix(inv, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -2, -3, 1});

    // A swap of the first two rows is invertible, but its first pivot is 0.
    const float swap[16] = {0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    mat4_invers(inv, swap);
    bool finite = true;
    for (float e : inv) finite = finite && std::isfinite(e);
    // Elimination without row swaps divides by the zero first pivot, so the invertible swap gives
    // non-finite output instead of its inverse.
    EXPECT_FALSE(finite);
}

TEST(VecTest, Projections) {
    float m[16];
    mat4_ortho(m, -2, 6, -1, 3, 1, 5);
    // Worked values: 2/(6+2) = 0.25, 2/(3+1) = 0.5, -2/(5-1) = -0.5, and offsets -(6-2)/8 = -0.5,
    // -(3-1)/4 = -0.5, -(5+1)/4 = -1.5.
    ExpectMatrix(m, {0.25f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, -0.5f, 0, -0.5f, -0.5f, -1.5f, 1});
    mat4_Ortho(m, -2, 6, -1, 3, 1, 5);
    // This variant flips the sign of the z scale and of all three offsets.
    ExpectMatrix(m, {0.25f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 1.5f, 1});
    mat4 o;
    mat4_Ortho(o, -2, 6, -1, 3, 1, 5);
    ExpectMatrix(o.m_array, {0.25f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 1.5f, 1});

    // x: -1..3, y: -2..2, near 1, far 3.
    mat4_glFrustumf(m, -1, 3, -2, 2, 1, 3);
    // Worked values: 2*1/4 = 0.5 twice, (3-1)/4 = 0.5 at element 8, -(3+1)/2 = -2, -1 at element
    // 11, and -2*3*1/2 = -3 at element 14.
    ExpectMatrix(m, {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0.5f, 0, -2, -1, 0, 0, -3, 0});
    mat4 f;
    mat4_Frustum(f, -1, 3, -2, 2, 1, 3);
    ExpectMatrix(f.m_array, {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0.5f, 0, -2, -1, 0, 0, -3, 0});
    mat4_frustum(m, -1, 3, -2, 2, 1, 3);
    // This variant places the same terms transposed: 0.5 at element 2, -3 at element 11 and -1 at
    // element 14.
    ExpectMatrix(m, {0.5f, 0, 0.5f, 0, 0, 0.5f, 0, 0, 0, 0, -2, -3, 0, 0, -1, 0});

    // A field of 90 degrees: f = 1.
    mat4_perspective(m, 90, 2, 1, 3);
    ExpectMatrix(m, {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2, -1, 0, 0, -3, 0});
    mat4 p;
    mat4_perspective(p, 60, 1, 1, 3);
    // The field is a full angle in degrees, halved before the tangent: 60 gives 1/tan(30 degrees),
    // about 1.732.
    EXPECT_NEAR(p.m_array[5], 1 / std::tan(kPi / 6), 1e-5);
    mat4_ray_perspective(m, 90, 2);
    // With a 90-degree field and aspect 2, element 0 is 2 and element 14 is -1.
    ExpectMatrix(m, {2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -1, 0});
}

TEST(VecTest, PrintShowsFourRows) {
    mat4 m = mat4_GetTranslate(1, 2, -3.5f);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(mat4_print(m), 1);
    // The matrix is printed as four consecutive elements per line, so the translation shows on the
    // last line after a line of dashes.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "-----\n"
              " 1.000000  0.000000  0.000000  0.000000\n"
              " 0.000000  1.000000  0.000000  0.000000\n"
              " 0.000000  0.000000  1.000000  0.000000\n"
              " 1.000000  2.000000 -3.500000  1.000000\n");
}

}  // namespace
