/*
 * Wraps OpenGL calls for buffers, textures and quad drawing, and builds a program from one file
 * holding both shader stages. quad_Begin and quad_Draw bracket each draw: the first makes the
 * program current, points the attributes at their buffers and binds the texture to unit 0 and the
 * index buffer; the second draws and undoes all of that, so no binding carries into the next draw.
 */
#include "gl.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "file.h"

namespace Gl {

namespace {

char s_logBuffer[1024];  // the last info log fetched

// One section of a shader file.
struct SHADER {
    int ofs;     // line feeds in the file before the section's marker
    char* pBuf;  // the section in the file image, from its marker on
    int len;     // ofs plus the section's bytes: the length of its source
    int type;    // shader type
};

const char* const kStageName[3] = {nullptr, "Vertex", "Fragment"};

}  // namespace

void CreateBuffer(GLuint* pHdl, int type, int size, void* tbl) {
    glGenBuffers(1, pHdl);
    glBindBuffer(GLenum(type), *pHdl);
    glBufferData(GLenum(type), size, tbl, GL_STATIC_DRAW);
    glBindBuffer(GLenum(type), 0);
}

// The buffer needs binding only while glVertexAttribPointer runs: the attribute records it then,
// and the null pointer means offset 0 in it.
void SetBuffer(GLint hdlTag, GLuint hdlBuffer, int type, int sizeVal, int defVal) {
    if (hdlTag < 0) return;  // the program lacks the attribute
    glEnableVertexAttribArray(GLuint(hdlTag));
    glBindBuffer(GLenum(type), hdlBuffer);
    glVertexAttribPointer(GLuint(hdlTag), sizeVal, GLenum(defVal), GL_FALSE, 0, nullptr);
    glBindBuffer(GLenum(type), 0);
}

void ResetBuffer(GLint hdlTag) {
    if (hdlTag >= 0) glDisableVertexAttribArray(GLuint(hdlTag));
}

void TexSubImage2D(int target, int level, GLuint hdl_Texture, int innerformat, int x0, int y0,
                   int width, int height, int format, int type, void* pBuf) {
    (void)innerformat;
    glBindTexture(GLenum(target), hdl_Texture);
    glTexSubImage2D(GLenum(target), level, x0, y0, width, height, GLenum(format), GLenum(type), pBuf);
    glBindTexture(GLenum(target), 0);
}

void CreateTexture(GLuint* p_hdl_Texture, int target, int format, int width, int height, int min,
                   int mag, int wraps, int wrapt) {
    glGenTextures(1, p_hdl_Texture);
    glBindTexture(GLenum(target), *p_hdl_Texture);
    glTexParameterf(GLenum(target), GL_TEXTURE_MIN_FILTER, GLfloat(min));
    glTexParameterf(GLenum(target), GL_TEXTURE_MAG_FILTER, GLfloat(mag));
    glTexParameterf(GLenum(target), GL_TEXTURE_WRAP_S, GLfloat(wraps));
    glTexParameterf(GLenum(target), GL_TEXTURE_WRAP_T, GLfloat(wrapt));
    // Allocates storage only, with no pixels; the contents come later through TexSubImage2D.
    glTexImage2D(GLenum(target), 0, format, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GLenum(target), 0);
}

void SetTexture(int target, int hdl_Texture, int num, GLuint hdl_idTexture) {
    // The sampler uniform applies to the current program, so the caller makes it current first, as
    // quad_Begin does.
    if (hdl_Texture >= 0) glUniform1i(hdl_Texture, num);
    glActiveTexture(GLenum(GL_TEXTURE0 + num));
    glBindTexture(GLenum(target), hdl_idTexture);
}

void quad_Begin(GLuint program, GLint hdlPosition, GLuint bufPosition, GLint hdlUv, GLuint bufUv,
                GLint hdlTex0, GLuint texture, GLuint bufIndex) {
    glUseProgram(program);
    SetBuffer(hdlPosition, bufPosition, GL_ARRAY_BUFFER, 3, GL_FLOAT);
    SetBuffer(hdlUv, bufUv, GL_ARRAY_BUFFER, 2, GL_FLOAT);
    SetTexture(GL_TEXTURE_2D, hdlTex0, 0, texture);
    // Left bound, since glDrawElements reads its indices from the bound index buffer at draw time.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, bufIndex);
}

void quad_Draw(int cntIndex, GLint hdlPosition, GLint hdlUv) {
    glDrawElements(GL_TRIANGLE_STRIP, cntIndex, GL_UNSIGNED_INT, nullptr);
    glUseProgram(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    ResetBuffer(hdlPosition);
    ResetBuffer(hdlUv);
}

bool printShaderInfoLog(GLuint shader) {
    GLint size = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &size);
    // A length of 0 or 1, the terminator alone, is an empty log.
    if (size <= 1) return true;
    GLsizei got = 0;
    // A longer log is cut to the 1024-byte buffer.
    glGetShaderInfoLog(shader, sizeof s_logBuffer, &got, s_logBuffer);
    std::printf("%s", s_logBuffer);
    return s_logBuffer[0] != '0';
}

void shader_Remove(GLuint hdlProgram) { glDeleteProgram(hdlProgram); }

void shader_LoadFile(GLuint* pHdlProgram, const char* fn) {
    GLuint program = glCreateProgram();
    char* image = nullptr;
    int length = 0;
    if (!File::file_malloc_Load(fn, &image, &length)) {
        image = nullptr;
        length = 0;
    }

    // Split the image at its markers; record 0 takes the text before the
    // first one and is dropped.
    SHADER shd[3] = {{0, nullptr, 0, 0}, {0, nullptr, 0, GL_VERTEX_SHADER}, {0, nullptr, 0, GL_FRAGMENT_SHADER}};
    int cntLF = 0;
    int cur = 0;
    for (int i = 0; i < length; i++) {
        if (image[i] == '\n') cntLF++;
        // The line feed is counted before the marker test, so ofs counts those before the marker;
        // the length check keeps the three-byte test inside the image.
        if (length - i >= 3 && image[i] == '!' && (image[i + 1] == 'v' || image[i + 1] == 'f') &&
            image[i + 2] == 's') {
            cur = image[i + 1] == 'v' ? 1 : 2;
            // The marker becomes three spaces, so the compiler never sees it while columns and
            // lines stay as in the file.
            std::memset(image + i, ' ', 3);
            shd[cur].pBuf = image + i;
            shd[cur].ofs = shd[cur].len = cntLF;
        }
        // Each byte from a marker up to the next marker or the end counts to that section. In
        // "a\n!vs\nX" the marker at byte 2 gives ofs 1 and len 6, a section of 5 bytes.
        shd[cur].len++;
    }

    bool flgOK = true;
    for (int s = 1; s <= 2; s++) {
        GLuint shader = glCreateShader(GLenum(shd[s].type));
        char* src = static_cast<char*>(std::malloc(size_t(shd[s].len) + 1));
        if (!src) {
            std::fprintf(stderr, "Compile error at %s Shader in [%s]\n", kStageName[s], fn);
            glDeleteShader(shader);
            flgOK = false;
            break;
        }
        // The section is preceded by as many line feeds as came before it, so the compiler's line
        // numbers match the file's. A stage without a marker gets an empty source.
        std::memset(src, '\n', size_t(shd[s].ofs));
        if (shd[s].pBuf) std::memcpy(src + shd[s].ofs, shd[s].pBuf, size_t(shd[s].len - shd[s].ofs));
        src[shd[s].len] = '\0';
        const GLchar* text = src;
        GLint len = shd[s].len;
        glShaderSource(shader, 1, &text, &len);
        // glShaderSource copies the text, so it can be freed before compiling.
        std::free(src);
        glCompileShader(shader);
        GLint compiled = GL_FALSE;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        if (compiled == GL_FALSE) {
            printShaderInfoLog(shader);
            std::fprintf(stderr, "Compile error at %s Shader in [%s]\n", kStageName[s], fn);
            flgOK = false;
            glDeleteShader(shader);
            break;
        }
        if (!printShaderInfoLog(shader))
            std::fprintf(stderr, "Compile warning at %s Shader in [%s]\n", kStageName[s], fn);
        glAttachShader(program, shader);
        glDeleteShader(shader);  // lives on while attached
    }
    std::free(image);

    // The old program goes once both stages are tried, so a failed compile leaves the handle 0,
    // not the old program.
    if (*pHdlProgram != 0) {
        glDeleteProgram(*pHdlProgram);
        *pHdlProgram = 0;
    }
    if (!flgOK) {
        glDeleteProgram(program);
        return;
    }
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    // On a link failure the log is printed and the program is still stored.
    if (linked == GL_FALSE) {
        GLsizei got = 0;
        s_logBuffer[0] = '\0';
        glGetProgramInfoLog(program, sizeof s_logBuffer, &got, s_logBuffer);
        size_t n = std::strlen(s_logBuffer);
        // A newline is added when the log lacks one, so the error line starts on its own line.
        std::fprintf(stderr, "%s%sLink error in [%s]\n", s_logBuffer,
                     n > 0 && s_logBuffer[n - 1] != '\n' ? "\n" : "", fn);
    }
    glValidateProgram(program);
    *pHdlProgram = program;
}

}  // namespace Gl
