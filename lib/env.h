// The settings file: lines whose first token is a key and whose next token
// (not first on its line) is its value.  Tokens are runs of printable
// non-blank bytes; there are no comments, no '=' and no quoting.  Every
// lookup scans the whole image from its first byte.
#pragma once

#include <string>

class Env {
public:
    char* m_pBuf = nullptr;  // the file's bytes, unterminated; owned
    int m_len = 0;           // bytes in m_pBuf
    char m_str[256] = {};    // value of the last lookup; empty after a miss

    Env() = default;
    ~Env();
    Env(const Env&) = delete;
    Env& operator=(const Env&) = delete;

    // Reads the whole file; a failed read leaves the reader empty.
    void Load(const char* fn);
    // Scans the first len bytes for strKey; copies its value (at most 255
    // characters and a terminator) into strValue, or makes it empty and
    // prints "error Can not found Value [key]".
    bool FindValue(const char* strKey, char* strValue, int len);
    int GetInt(const char* name);
    float GetFloat(const char* name);
    std::string GetString(const char* name);
};
