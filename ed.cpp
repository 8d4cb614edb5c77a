// The text and hex editor.
#include "ed.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "file.h"
#include "sys.h"

namespace {

constexpr int kCapacity = 1024000;  // bytes the buffer holds
constexpr int kLF = 0x0A;
constexpr int kTab = 0x09;
constexpr int kBS = 0x08;
constexpr int kCellLF = 0x1F;       // how a line feed shows in the text view
constexpr int kCellTab = 0x1C;      // how a tab shows in the text view
constexpr int kCursor = 0x5F;       // '_'
constexpr int kEndMarker = 0;       // the cell after the text
constexpr int kTabWidth = 4;        // a tab always takes 4 columns; no tab stops
constexpr int kHexBase = 0xC000;    // address of byte 0 in UpdateScreen's hex view

const char* const kHexHeader = "Add  +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F :Sum";

// Writes one cell of the character layer; cells outside it, and every cell
// while the framework has no layer (before it is built), are dropped.
void ed_Put(int x, int y, int ch) {
    if (!sys.m_scrn_buf) return;
    if (x < 0 || y < 0 || x >= sys.m_scrn_W || y >= sys.m_scrn_H) return;
    sys.m_scrn_buf[sys.m_scrn_W * y + x] = char(ch);
}

void ed_PutText(int x, int y, const char* text) {
    for (int i = 0; text[i]; ++i) ed_Put(x + i, y, (unsigned char)text[i]);
}

int ed_Width(char ch) { return ch == kTab ? kTabWidth : 1; }

}  // namespace

void cls() {
    if (!sys.m_scrn_buf) return;
    for (int y = 0; y < sys.m_scrn_H; ++y) {
        for (int x = 0; x < sys.m_scrn_W; ++x) sys.m_scrn_buf[sys.m_scrn_W * y + x] = ' ';
    }
}

int b2hex(int c) {
    if (c >= 0 && c <= 9) return '0' + c;
    if (c >= 10 && c <= 15) return 'A' + c - 10;
    return 0;
}

int hex2i(int c) {
    if (c >= '1' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

int ishex(int c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f') ? 1 : 0;
}

int hex2i(const char* str) {
    if (!str) return 0;
    int n = int(std::strlen(str));
    double value = 0;
    for (int i = 0; i < n; ++i) value += hex2i((unsigned char)str[i]) * std::pow(16.0, n - 1 - i);
    // Cut to int; a value an int cannot hold would make the cut undefined.
    return value >= double(INT_MAX) ? INT_MAX : int(value);
}

// ---- Construction ----------------------------------------------------------

Ed::Ed()
    : m_filename{},
      m_buf_lenInput(0),
      m_buf_lenData(0),
      m_buf_colum(0),
      m_buf_cpos(0),
      m_buf_lenBuf(kCapacity),
      m_buf_pBuf(nullptr),
      m_ofs_line(0),
      m_ofs_column(0),
      m_flgInsert(false),
      m_ofs_adr(0),
      m_cntHex(0),
      m_valHex(0),
      m_time(0),
      m_buf_prev_cpos(0),
      m_flgInputbuf(false),
      m_charInputbuf(0),
      m_cntInputbuf(0),
      m_adrInputbuf(0),
      m_flgHexMode(false),
      m_flgInputbufLast(false) {
    m_buf_pBuf = static_cast<char*>(std::malloc(size_t(m_buf_lenBuf)));
    if (m_buf_pBuf) {
        std::memset(m_buf_pBuf, 0, size_t(m_buf_lenBuf));
    } else {
        m_buf_lenBuf = 0;  // nothing fits: every insert, append and load is refused
    }
    cls();
}

Ed::~Ed() { std::free(m_buf_pBuf); }

// ---- Files -----------------------------------------------------------------

void Ed::LoadFile(const char* fname) {
    if (!fname) fname = "";
    std::printf("[%s]\n", fname);
    // A longer name would not fit m_filename; cut, it would name another file.
    bool loaded = false;
    if (std::strlen(fname) < sizeof m_filename) {
        loaded = File::file_Load(fname, m_buf_pBuf, m_buf_lenBuf, &m_buf_lenData);
    } else {
        std::printf("File error [%s]\n", fname);
    }
    if (loaded) {
        // The name is taken only with its data, so that a save after a failed
        // load never writes the old bytes over the file that failed.
        std::strcpy(m_filename, fname);
        // A byte open for entry belongs to the old data.
        m_flgInputbuf = false;
        m_flgInputbufLast = false;
        m_cntInputbuf = 0;
    }
    std::printf(" size = %d\n", m_buf_lenData);
}

bool Ed::SaveFile() {
    // The byte being entered goes into the data first, and stays open with
    // its digits, so a save neither loses a typed digit nor breaks the entry.
    buf_commit_inputbuf_keep_open();
    return File::file_Save(m_filename, m_buf_pBuf, m_buf_lenData);
}

// ---- Views -----------------------------------------------------------------

void Ed::UpdateScreen() {
    if (m_flgHexMode) {
        hex_DecodeScreen(kHexBase);
    } else {
        DecodeScreen();
    }
}

void Ed::ModeChange() {
    // The text view edits the data under an open byte's index; commit it now
    // rather than write it later over whatever has moved there.
    if (m_flgHexMode) buf_commit_inputbuf();
    m_flgHexMode = !m_flgHexMode;
}

void Ed::Request(REQUEST t, int c) {
    // isgraph takes only unsigned char values.
    bool printable = c >= 0 && c <= 0xFF && std::isgraph(c);
    switch (t) {
    case INSERT:
        if (!m_flgHexMode) {
            if (c == kBS) {
                buf_bs();
            } else if (printable || c == ' ' || c == kLF) {
                buf_insert(m_buf_cpos, c);
            }
        } else {
            if (c == kLF) {
                buf_input_enter();
            } else if (c == kBS) {
                buf_input_bs();
            } else if (ishex(c)) {
                buf_input_hex(m_buf_cpos, c);
            } else if (printable) {
                buf_input_hex(m_buf_cpos, 0);
            }
        }
        break;
    case CHANGE_INSERT:
        m_flgInsert = !m_flgInsert;
        break;
    default:
        std::puts("error");
        break;
    }
}

// ---- Cursor ----------------------------------------------------------------

bool Ed::buf_full() const { return m_buf_lenData >= m_buf_lenBuf - 1; }

int Ed::buf_clampPos(int v) const {
    if (v < 0) return 0;
    if (v > m_buf_lenData) return m_buf_lenData;
    return v;
}

void Ed::buf_clampCursor() { m_buf_cpos = buf_clampPos(m_buf_cpos); }

void Ed::buf_moveRight() {
    if (m_flgHexMode) {
        buf_moveAddTo(1);
        return;
    }
    buf_clampCursor();
    if (m_buf_cpos < m_buf_lenData) ++m_buf_cpos;
    m_buf_colum = buf_GetCurX(m_buf_cpos);
}

void Ed::buf_moveLeft() {
    if (m_flgHexMode) {
        buf_moveAddTo(-1);
        return;
    }
    buf_clampCursor();
    if (m_buf_cpos > 0) --m_buf_cpos;
    m_buf_colum = buf_GetCurX(m_buf_cpos);
}

void Ed::buf_moveDown() {
    if (m_flgHexMode) {
        buf_moveAddTo(16);
        return;
    }
    buf_clampCursor();
    m_buf_cpos = buf_SetPosX(buf_GetPosNextLineHead(m_buf_cpos), m_buf_colum);
}

void Ed::buf_moveUp() {
    if (m_flgHexMode) {
        buf_moveAddTo(-16);
        return;
    }
    buf_clampCursor();
    m_buf_cpos = buf_SetPosX(buf_GetPosPrevLineHead(m_buf_cpos), m_buf_colum);
}

void Ed::buf_moveRollUp(int n) {
    if (m_flgHexMode) {
        buf_moveAddTo(-256);
        return;
    }
    m_ofs_line -= n;
    for (int i = 0; i < n; ++i) buf_moveUp();
}

void Ed::buf_moveRollDown(int n) {
    if (m_flgHexMode) {
        buf_moveAddTo(256);
        return;
    }
    m_ofs_line += n;
    for (int i = 0; i < n; ++i) buf_moveDown();
}

// ---- Text editing ----------------------------------------------------------

void Ed::buf_insert(int pos, int c) {
    if (buf_full()) return;  // the byte is refused
    buf_clampCursor();
    pos = buf_clampPos(pos);
    std::memmove(m_buf_pBuf + pos + 1, m_buf_pBuf + pos, size_t(m_buf_lenData - pos));
    m_buf_pBuf[pos] = char(c);
    ++m_buf_lenData;
    buf_moveRight();
}

void Ed::buf_bs() {
    buf_clampCursor();
    if (m_buf_cpos < 1) return;
    std::memmove(m_buf_pBuf + m_buf_cpos - 1, m_buf_pBuf + m_buf_cpos, size_t(m_buf_lenData - m_buf_cpos));
    // Left first: the cursor, one past the shortened data, is still in range.
    buf_moveLeft();
    --m_buf_lenData;
}

// ---- Lines and columns -----------------------------------------------------

int Ed::buf_GetPosLineHead(int cur) {
    cur = buf_clampPos(cur);
    for (int i = cur - 1; i >= 0; --i) {
        if (m_buf_pBuf[i] == kLF) return i + 1;
    }
    return 0;
}

int Ed::buf_GetCurX(int cur) {
    cur = buf_clampPos(cur);
    int x = 0;
    for (int i = buf_GetPosLineHead(cur); i < cur; ++i) x += ed_Width(m_buf_pBuf[i]);
    return x;
}

int Ed::buf_GetCurY(int cur) {
    cur = buf_clampPos(cur);
    int y = 0;
    for (int i = 0; i < cur; ++i) y += m_buf_pBuf[i] == kLF;
    return y;
}

int Ed::buf_GetCntLF() { return buf_GetCurY(m_buf_lenData); }

int Ed::buf_GetPosNextLineHead(int cur) {
    cur = buf_clampPos(cur);
    int next = m_buf_lenData;
    for (int i = cur; i < m_buf_lenData; ++i) {
        if (m_buf_pBuf[i] == kLF) {
            next = i + 1;
            break;
        }
    }
    // No further line: the last byte; an empty buffer has none, so 0.
    if (next >= m_buf_lenData) next = m_buf_lenData > 0 ? m_buf_lenData - 1 : 0;
    return next;
}

int Ed::buf_GetPosPrevLineHead(int cur) {
    cur = buf_clampPos(cur);
    int seen = 0;
    for (int i = cur - 1; i >= 0; --i) {
        if (m_buf_pBuf[i] == kLF && ++seen == 2) return i + 1;
    }
    return 0;
}

int Ed::buf_SetPosX(int pos, int colum) {
    int i = buf_clampPos(pos);
    int w = 0;
    while (w < colum) {
        if (i >= m_buf_lenData) return m_buf_lenData;
        char ch = m_buf_pBuf[i];
        if (ch == kLF) return i;
        if (w + ed_Width(ch) > colum) return i;  // a tab across the column
        w += ed_Width(ch);
        ++i;
    }
    return i;
}

bool Ed::buf_LineCulm2Pos(int* pPos, int cx, int cy) {
    int i = 0;
    for (int line = 0; line < cy && i < m_buf_lenData; ++i) line += m_buf_pBuf[i] == kLF;
    int w = 0;
    while (i < m_buf_lenData) {
        if (w == cx) {
            *pPos = i;
            return true;
        }
        if (w > cx || m_buf_pBuf[i] == kLF) break;
        w += ed_Width(m_buf_pBuf[i]);
        ++i;
    }
    *pPos = i;
    return false;
}

void Ed::buf_pos2line_culm(int* px, int* py, int bpos) {
    bpos = buf_clampPos(bpos);
    int x = 0, y = 0;
    for (int i = 0; i < bpos; ++i) {
        if (m_buf_pBuf[i] == kLF) {
            ++y;
            x = 0;
        } else {
            x += ed_Width(m_buf_pBuf[i]);
        }
    }
    *px = x;
    *py = y;
}

// ---- Text view -------------------------------------------------------------

void Ed::DecodeScreen() {
    buf_clampCursor();
    int W = sys.m_scrn_W, H = sys.m_scrn_H;

    int cy = buf_GetCurY(m_buf_cpos);
    if (cy >= m_ofs_line + H - 4) ++m_ofs_line;
    if (cy < m_ofs_line + 4) --m_ofs_line;
    int cntLF = buf_GetCntLF();
    if (m_ofs_line >= cntLF) m_ofs_line = cntLF - 1;
    if (m_ofs_line < 0) m_ofs_line = 0;

    int cx = buf_GetCurX(m_buf_cpos);
    if (cx >= m_ofs_column + W - 4) ++m_ofs_column;
    if (cx < m_ofs_column + 4) --m_ofs_column;
    if (m_ofs_column < 0) m_ofs_column = 0;

    buf_DecodeScrn(m_ofs_line, m_ofs_column);
}

void Ed::buf_DecodeScrn(int line, int /*culumn*/) {
    cls();
    int W = sys.m_scrn_W, H = sys.m_scrn_H;
    int bpos = 0;
    buf_LineCulm2Pos(&bpos, 0, line < 0 ? 0 : line);
    int x = 0, y = 0;
    while (y < H && bpos < m_buf_lenData) {
        char ch = m_buf_pBuf[bpos];
        int x0 = x;
        int cell;
        if (ch == kLF) {
            cell = kCellLF;
        } else if (ch == kTab) {
            cell = kCellTab;
        } else {
            cell = (unsigned char)ch;
        }
        // The cursor shows on its byte's cell, except on a tab cut by the edge.
        if (bpos == m_buf_cpos && !(ch == kTab && x0 + kTabWidth > W)) cell = kCursor;
        if (x0 < W) ed_Put(x0, y, cell);
        if (ch == kLF) {
            ++y;
            x = 0;
        } else {
            x += ed_Width(ch);
        }
        ++bpos;
    }
    if (bpos >= m_buf_lenData) ed_Put(x, y, kEndMarker);
}

// ---- Hex view --------------------------------------------------------------

void Ed::hex_DecodeScreen(int adr) {
    buf_clampCursor();
    int H = sys.m_scrn_H;
    int row = m_buf_cpos / 16;
    if (row >= m_ofs_line + H - 8) ++m_ofs_line;
    if (row < m_ofs_line + 4) --m_ofs_line;
    if (m_ofs_line >= m_buf_lenData / 16) m_ofs_line = m_buf_lenData / 16;
    if (m_ofs_line < 0) m_ofs_line = 0;
    m_ofs_adr = adr;
    buf_openInputbuf(0);
    buf_hex_DecodeScrn(m_ofs_line, m_ofs_column);
}

void Ed::buf_hex_DecodeScrn(int line, int /*culumn*/) {
    cls();
    ++m_time;
    int H = sys.m_scrn_H;
    const unsigned char* data = reinterpret_cast<const unsigned char*>(m_buf_pBuf);
    if (line < 0) line = 0;
    if (line > m_buf_lenData / 16) line = m_buf_lenData / 16;
    int bpos = 16 * line;
    int x = 0, y = 0, cnt = 0;
    int totalRows = 0, totalColumns = 0;
    // Addresses are formed in unsigned arithmetic, so any base is safe;
    // four characters of "%04X" show, however many digits it has.
    auto address = [&](int index) { return unsigned(m_ofs_adr) + unsigned(index); };
    auto startsPage = [&](int index) { return (address(index) & 0xFF) == 0; };
    char text[16];

    while (y < H && bpos <= m_buf_lenData) {
        if (x == 0) {
            if (startsPage(bpos)) {
                totalRows = totalColumns = 0;
                ed_PutText(0, y, kHexHeader);
                ++y;
            }
            std::snprintf(text, sizeof text, "%04X", address(bpos));
            text[4] = 0;
            ed_PutText(0, y, text);
            x = 5;
            continue;
        }
        int bx = x, by = y;
        if (bpos < m_buf_lenData) {
            ed_Put(bx, by, b2hex(data[bpos] >> 4));
            ed_Put(bx + 1, by, b2hex(data[bpos] & 15));
        }
        x += 2;
        ++cnt;
        ed_Put(bx + 2, by, ' ');
        x += 1;
        bool rowDone = false;
        if (bpos < m_buf_lenData && cnt % 16 == 0) {
            int sum = 0;
            for (int i = bpos - 15; i <= bpos; ++i) sum += data[i];
            totalRows += sum;
            std::snprintf(text, sizeof text, ":%02X", sum & 0xFF);
            ed_PutText(bx + 3, by, text);
            x = 0;
            ++y;
            rowDone = true;
        }
        if (bpos == m_adrInputbuf && m_flgInputbuf) {
            if (m_cntInputbuf == 1) ed_Put(bx, by, b2hex((m_charInputbuf >> 4) & 15));
            if (m_cntInputbuf == 2) ed_Put(bx + 1, by, b2hex(m_charInputbuf & 15));
            if ((m_time & 0x10) == 0) ed_Put(bx + m_cntInputbuf, by, kCursor);
        }
        ++bpos;
        if (rowDone && startsPage(bpos)) {
            for (int i = 0; i < 57; ++i) ed_Put(i, y, '-');
            ++y;
            ed_PutText(0, y, "Sum ");
            for (int j = 0; j < 16; ++j) {
                int sum = 0;
                for (int k = 0; k < 16; ++k) {
                    // A page cut by a base inside it has fewer rows in the data.
                    int i = bpos - 16 - 16 * k + j;
                    if (i >= 0) sum += data[i];
                }
                totalColumns += sum;
                std::snprintf(text, sizeof text, " %02X", sum & 0xFF);
                ed_PutText(4 + 3 * j, y, text);
            }
            std::snprintf(text, sizeof text, " :%02X(%02X)", totalRows & 0xFF, totalColumns & 0xFF);
            ed_PutText(52, y, text);
            y += 2;
        }
    }
}

// ---- Nibble entry ----------------------------------------------------------

void Ed::buf_openInputbuf(int idx) {
    if (m_flgInputbuf) return;
    buf_clampCursor();
    // Inside the data, or a byte just past it that Backspace reopens; the
    // append cell otherwise starts at 0.  Nothing past the buffer is read.
    bool readable = m_buf_cpos < m_buf_lenData || (idx > 0 && m_buf_cpos < m_buf_lenBuf);
    m_charInputbuf = readable ? (unsigned char)m_buf_pBuf[m_buf_cpos] : 0;
    m_adrInputbuf = m_buf_cpos;
    m_cntInputbuf = idx;
    m_flgInputbuf = true;
    m_flgInputbufLast = false;
}

void Ed::buf_close_inputbuf(int pos, int c) {
    if (!m_flgInputbuf) return;
    m_flgInputbuf = false;
    m_flgInputbufLast = false;
    if (pos < 0 || pos > m_buf_lenData) return;  // no longer a place in the data
    if (pos == m_buf_lenData) {
        if (buf_full()) return;  // nothing appended
        ++m_buf_lenData;
    }
    m_buf_pBuf[pos] = char(c & 0xFF);
}

void Ed::buf_commit_inputbuf() {
    if (!m_flgInputbuf) return;
    bool typedOnAppend = m_adrInputbuf == m_buf_lenData && m_cntInputbuf > 0;
    if (m_adrInputbuf < m_buf_lenData || m_flgInputbufLast || typedOnAppend) {
        buf_close_inputbuf(m_adrInputbuf, m_charInputbuf);
    } else {
        m_flgInputbuf = false;
    }
}

void Ed::buf_commit_inputbuf_keep_open() {
    if (!m_flgInputbuf) return;
    int adr = m_adrInputbuf, val = m_charInputbuf, cnt = m_cntInputbuf;
    buf_commit_inputbuf();
    m_flgInputbuf = true;
    m_adrInputbuf = adr;
    m_charInputbuf = val;
    m_cntInputbuf = cnt;
}

void Ed::buf_moveAddTo(int v) {
    buf_close_inputbuf(m_adrInputbuf, m_charInputbuf);
    m_buf_cpos += v;
    m_time = 0;
}

void Ed::buf_input_hex(int /*cpos*/, int c) {
    int d = hex2i(c);
    if (m_cntInputbuf & 1) {
        m_charInputbuf = (m_charInputbuf & 0xF0) | d;
    } else {
        m_charInputbuf = (d << 4) | (m_charInputbuf & 0x0F);
    }
    m_charInputbuf &= 0xFF;
    ++m_cntInputbuf;
    if (m_cntInputbuf >= 2) buf_moveAddTo(1);
}

void Ed::buf_input_bs() {
    buf_clampCursor();
    if (m_cntInputbuf > 0) {
        --m_cntInputbuf;
        return;
    }
    if (m_buf_cpos <= 0) return;
    // The last byte stepped back into goes back into the data before the
    // next step, which would otherwise shorten the data past it.
    if (m_flgInputbufLast) buf_commit_inputbuf();
    // From the append cell the data ends a byte earlier, so that the move
    // appends nothing, and the byte opened is the one just left out.
    bool fromAppendCell = m_buf_cpos == m_buf_lenData;
    if (fromAppendCell) --m_buf_lenData;
    buf_moveAddTo(-1);
    buf_openInputbuf(1);
    m_flgInputbufLast = fromAppendCell;
}

void Ed::buf_input_enter() {
    buf_clampCursor();
    int next = (m_buf_cpos / 16 + 1) * 16;
    while (m_buf_lenData < next && !buf_full()) m_buf_pBuf[m_buf_lenData++] = 0;
    buf_moveAddTo(next - m_buf_cpos);
}

void Ed::buf_put_header(int /*adr*/) {}
