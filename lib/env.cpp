/*
 * Loads the settings file into memory once, then answers each lookup by scanning that image for a
 * line whose first token is the key and taking the token after it as the value. GetInt, GetFloat
 * and GetString all go through FindValue into the shared m_str, so each call overwrites the last
 * value, and a miss gives 0, 0.0 or "".
 */
#include "env.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "file.h"

Env::~Env() {
    if (m_pBuf) {
        std::free(m_pBuf);
        m_pBuf = nullptr;
    }
}

void Env::Load(const char* fn) {
    char* buf = nullptr;
    int len = 0;
    if (!File::file_malloc_Load(fn, &buf, &len)) return;
    // The old image is freed only after a successful read, so a failed Load keeps what was loaded
    // before.
    std::free(m_pBuf);
    m_pBuf = buf;
    m_len = len;
}

bool Env::FindValue(const char* strKey, char* strValue, int len) {
    constexpr int kTokenMax = 255;  // characters a token keeps; the rest of a longer run is dropped
    char token[kTokenMax + 1];
    int n = 0;
    int clm = 0;
    bool found = false;
    token[0] = '\0';
    for (int i = 0; i < len && m_pBuf; ++i) {
        unsigned char c = static_cast<unsigned char>(m_pBuf[i]);
        bool isToken = c >= 0x21 && c <= 0x7E;
        bool last = i + 1 == len;
        if (isToken) {
            if (n < kTokenMax) token[n] = char(c);
            ++n;
        }
        // For "speed 12\n", the token "speed" closes at the space as column 0 and sets found; "12"
        // closes at the newline as column 1 and stops the loop with token holding the value.
        if (n > 0 && (!isToken || last)) {
            token[n < kTokenMax ? n : kTokenMax] = '\0';
            n = 0;
            if (clm == 0 && std::strcmp(token, strKey) == 0) found = true;
            if (found && clm > 0) break;
            ++clm;
        }
        if (c == '\n' || last) clm = 0;
    }
    if (found) {
        std::strcpy(strValue, token);
    } else {
        strValue[0] = '\0';
        std::printf("error Can not found Value [%s]\n", strKey);
    }
    return found;
}

int Env::GetInt(const char* name) {
    FindValue(name, m_str, m_len);
    return std::atoi(m_str);
}

float Env::GetFloat(const char* name) {
    FindValue(name, m_str, m_len);
    return float(std::atof(m_str));
}

std::string Env::GetString(const char* name) {
    FindValue(name, m_str, m_len);
    return std::string(m_str);
}
