// The shader-file loader on a real context: sections, line numbers, the
// compile and link messages, and what happens to the program handle.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "gl.h"
#include "gl_test.h"

namespace {

// Minimal stages with no #version line; they use gl_Position and gl_FragColor, and any test may
// mix them with faulty text.
const char* const kVs = "void main() { gl_Position = vec4(0.0, 0.0, 0.0, 1.0); }\n";
const char* const kFs = "void main() { gl_FragColor = vec4(1.0); }\n";

// The temporary file name carries the process id. out and err keep what the last load printed to
// stdout and stderr.
struct ShaderTest : gltest::WindowTest {
    std::string path = "/tmp/qelt-shader-" + std::to_string(getpid()) + ".txt";
    std::string out, err;
    void SetUp() override {
        // A shader found in Mesa's cache comes back without its log.
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
        gltest::WindowTest::SetUp();
    }
    void TearDown() override {
        std::remove(path.c_str());
        gltest::WindowTest::TearDown();
    }
    // Loads `text` as a shader file into *hdl; keeps what was printed.
    void Load(const std::string& text, GLuint* hdl) {
        // Write errors go unchecked; a missing file is covered separately by
        // AMissingFileIsReported.
        FILE* fp = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), fp);
        std::fclose(fp);
        LoadPath(path, hdl);
    }
    void LoadPath(const std::string& fn, GLuint* hdl) {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        // The loader prints the compiler and linker logs to stdout and its own one-line verdicts
        // to stderr; both are captured here.
        Gl::shader_LoadFile(hdl, fn.c_str());
        out = ::testing::internal::GetCapturedStdout();
        err = ::testing::internal::GetCapturedStderr();
    }
    static bool Linked(GLuint p) {
        GLint ok = GL_FALSE;
        // A handle of 0 counts as not linked without any GL call.
        if (p) glGetProgramiv(p, GL_LINK_STATUS, &ok);
        return ok == GL_TRUE;
    }
};

TEST_F(ShaderTest, SectionsLoadInEitherOrderAndTheTitleIsDropped) {
    struct Case { const char* what; std::string text; };
    // The cases show that "!vs" and "!fs" mark a section wherever they appear, even inside a
    // comment or in the middle of a line. Text before the first marker is dropped, and a later
    // marker of a kind replaces the earlier section. A trailing "!v" starts no section.
    const Case cases[] = {
        {"vertex first", std::string("a title line that is no GLSL\n!vs\n") + kVs + "!fs\n" + kFs},
        {"fragment first", std::string("!fs\n") + kFs + "!vs\n" + kVs},
        {"a marker inside a comment", std::string("!vs\n") + kVs + "// next: !fs\n" + kFs},
        {"markers inside a line", std::string("!vs ") + kVs + "!fs " + kFs},
        {"the last marker counts", std::string("!vs\nnot GLSL\n!fs\n") + kFs + "!vs\n" + kVs},
        {"ends two bytes into a marker", std::string("!vs\n") + kVs + "!fs\n" + kFs + "// !v"},
    };
    for (const Case& c : cases) {
        GLuint hdl = 0;
        Load(c.text, &hdl);
        EXPECT_NE(hdl, 0u) << c.what;
        EXPECT_TRUE(Linked(hdl)) << c.what;
        EXPECT_EQ(err, "") << c.what;
    }
}

TEST_F(ShaderTest, CompilerLinesAreTheFileLines) {
    GLuint hdl = 0;
    Load(std::string("title\n\n!vs oops;\n") + kVs + "!fs\n" + kFs, &hdl);
    EXPECT_EQ(hdl, 0u);
    EXPECT_NE(out.find("0:3("), std::string::npos) << "the error names line 3: " << out;
    EXPECT_EQ(err, "Compile error at Vertex Shader in [" + path + "]\n");

    // A fragment error on line 6, two lines into its section.
    Load(std::string("!vs\n") + kVs + "\n!fs\n" + kFs + "bad bad;\n", &hdl);
    EXPECT_EQ(hdl, 0u);
    EXPECT_NE(out.find("0:6("), std::string::npos) << out;
    EXPECT_EQ(err, "Compile error at Fragment Shader in [" + path + "]\n");
}

// A warning is reported on stderr, but the handle still gets a program.
TEST_F(ShaderTest, WarningsAreReportedAndLoadingGoesOn) {
    GLuint hdl = 0;
    // Mesa warns of a variable read before it is written.
    Load(std::string("!vs\nvoid main() { vec4 p; gl_Position = p; }\n!fs\n") + kFs, &hdl);
    EXPECT_NE(hdl, 0u);
    EXPECT_FALSE(out.empty()) << "the log is printed";
    EXPECT_EQ(err, "Compile warning at Vertex Shader in [" + path + "]\n");
}

TEST_F(ShaderTest, AFailedLoadDropsTheProgramItReplaces) {
    GLuint hdl = 0;
    Load(std::string("!vs\n") + kVs + "!fs\n" + kFs, &hdl);
    GLuint old = hdl;
    ASSERT_NE(old, 0u);
    // The failed compile leaves the handle at 0 and deletes the program it held before; a good
    // load afterwards works again.
    Load("!vs\nnot a shader\n!fs\n" + std::string(kFs), &hdl);
    EXPECT_EQ(hdl, 0u);
    EXPECT_FALSE(glIsProgram(old));
    Load(std::string("!vs\n") + kVs + "!fs\n" + kFs, &hdl);
    EXPECT_NE(hdl, 0u);
    EXPECT_TRUE(Linked(hdl));
}

// The fragment stage got an empty source. The link fails, yet no compile message names the vertex
// stage.
TEST_F(ShaderTest, AMissingStageGetsAnEmptySource) {
    GLuint hdl = 0;
    Load(std::string("!vs\n") + kVs, &hdl);
    // What the compiler makes of an empty source decides; here it is refused.
    EXPECT_FALSE(Linked(hdl));
    EXPECT_EQ(err.find("Vertex"), std::string::npos) << err;
}

TEST_F(ShaderTest, AFailedLinkIsReportedWithItsLog) {
    GLuint hdl = 0;
    // The varying v is vec2 in one stage and vec3 in the other, so both stages compile but the
    // link fails.
    Load("!vs\nvarying vec2 v;\nvoid main() { v = vec2(0.0); gl_Position = vec4(0.0); }\n"
         "!fs\nvarying vec3 v;\nvoid main() { gl_FragColor = vec4(v, 1.0); }\n",
         &hdl);
    std::string line = "Link error in [" + path + "]\n";
    // The linker's log comes first on stderr, then the loader's own line. The failed program stays
    // in the handle rather than being deleted.
    ASSERT_GT(err.size(), line.size()) << "the linker's log comes first: " << err;
    EXPECT_EQ(err.substr(err.size() - line.size()), line);
    EXPECT_NE(hdl, 0u) << "the handle holds the program";
    EXPECT_FALSE(Linked(hdl));
}

TEST_F(ShaderTest, AMissingFileIsReported) {
    GLuint hdl = 0;
    std::string none = path + ".none";
    LoadPath(none, &hdl);
    // rfind at position 0 checks that stdout begins with this line.
    EXPECT_EQ(out.rfind("File error [" + none + "]\n", 0), 0u) << out;
    EXPECT_FALSE(Linked(hdl));
}

TEST_F(ShaderTest, InfoLogIsPrintedWhenItHoldsText) {
    GLuint clean = glCreateShader(GL_VERTEX_SHADER);
    glShaderSource(clean, 1, &kVs, nullptr);
    glCompileShader(clean);
    GLint len = -1;
    glGetShaderiv(clean, GL_INFO_LOG_LENGTH, &len);
    ::testing::internal::CaptureStdout();
    bool r = Gl::printShaderInfoLog(clean);
    std::string printed = ::testing::internal::GetCapturedStdout();
    // A log length of 0 or 1 means no text, only a terminator at most; then nothing is printed and
    // the result is true.
    if (len <= 1) {
        EXPECT_TRUE(r);
        EXPECT_EQ(printed, "");
    }
    // Mesa's messages start with the source number 0: the warning mark.
    GLuint broken = glCreateShader(GL_VERTEX_SHADER);
    const char* bad = "this is not GLSL";
    glShaderSource(broken, 1, &bad, nullptr);
    glCompileShader(broken);
    ::testing::internal::CaptureStdout();
    r = Gl::printShaderInfoLog(broken);
    printed = ::testing::internal::GetCapturedStdout();
    ASSERT_FALSE(printed.empty());
    // The result is false exactly when the printed log starts with '0'.
    EXPECT_EQ(r, printed[0] != '0');
    glDeleteShader(clean);
    glDeleteShader(broken);
}

TEST_F(ShaderTest, BuffersAndTexturesAreLeftUnbound) {
    float data[4] = {1, 2, 3, 4};
    GLuint buf = 0;
    // CreateBuffer uploads the data and leaves the array buffer binding at 0; the values are read
    // back through a binding made here.
    Gl::CreateBuffer(&buf, GL_ARRAY_BUFFER, sizeof data, data);
    GLint bound = -1;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
    float back[4] = {};
    glBindBuffer(GL_ARRAY_BUFFER, buf);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, sizeof back, back);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    EXPECT_EQ(back[3], 4);

    GLuint tex = 0;
    // The magnification filter reads back as GL_LINEAR and the T wrap as GL_CLAMP_TO_EDGE, so
    // these are the second and the last of the four parameter arguments.
    Gl::CreateTexture(&tex, GL_TEXTURE_2D, GL_RGBA, 2, 2, GL_NEAREST, GL_LINEAR, GL_REPEAT, GL_CLAMP_TO_EDGE);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    unsigned char px[16];
    for (int i = 0; i < 16; i++) px[i] = (unsigned char)(i * 10);
    // TexSubImage2D is given the texture handle itself, and the 2D binding is 0 both before and
    // after it.
    Gl::TexSubImage2D(GL_TEXTURE_2D, 0, tex, GL_RGBA, 0, 0, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    glBindTexture(GL_TEXTURE_2D, tex);
    GLint mag = 0, wrapt = 0, w = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapt);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    unsigned char got[16] = {};
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, got);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(mag, GL_LINEAR);
    EXPECT_EQ(wrapt, GL_CLAMP_TO_EDGE);
    EXPECT_EQ(w, 2);
    // Byte 15 of the upload was 15 · 10 = 150, and it comes back unchanged.
    EXPECT_EQ(got[15], 150);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
