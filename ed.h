// The text and hex editor: one file held whole in a byte buffer, shown as
// text or as hexadecimal rows with row, column and page sums, edited through
// cursor moves and typed characters, loaded and saved through the
// whole-file helpers.  It draws into the framework's character layer
// (sys.m_scrn_buf) and neither reads keys nor presents frames: a host calls
// the moves and Request for its key events and UpdateScreen once a frame.
// Main thread only; build an Ed after the framework object.
#pragma once

class Ed {
    // The tests' window onto the private state.
    friend struct EdProbe;

    char m_filename[256];  // name of the loaded file, used again by SaveFile
    int m_buf_lenInput;    // not used
    int m_buf_lenData;     // number of data bytes in the buffer
    int m_buf_colum;       // wanted display column, kept by up and down moves
    int m_buf_cpos;        // cursor: byte index 0..m_buf_lenData (the end is a place)
    int m_buf_lenBuf;      // capacity of m_buf_pBuf in bytes
    char* m_buf_pBuf;      // the buffer; owned (malloc)
    int m_ofs_line;        // first text line, or first 16-byte row, shown
    int m_ofs_column;      // horizontal scroll of the text view; kept, not applied

public:
    bool m_flgInsert;      // insert flag, toggled by CHANGE_INSERT; nothing reads it
    int m_ofs_adr;         // address shown for byte 0 in the hex view
    int m_cntHex;          // not used
    int m_valHex;          // not used
    int m_time;            // hex-view redraws since the last hex move (cursor blink)
    int m_buf_prev_cpos;   // not used
    bool m_flgInputbuf;    // a byte is open for hexadecimal entry
    int m_charInputbuf;    // value of the open byte (low 8 bits count)
    int m_cntInputbuf;     // digits typed into the open byte
    int m_adrInputbuf;     // buffer index of the open byte
    bool m_flgHexMode;     // false: text view; true: hex view

    enum REQUEST {
        NONE = 0,           // no request: reported as an error
        INSERT = 1,         // enter one character
        CHANGE_INSERT = 2,  // toggle m_flgInsert
        MAX = 3,
    };

    Ed();
    ~Ed();
    // The object owns its buffer: a copy would free it twice.
    Ed(const Ed&) = delete;
    Ed& operator=(const Ed&) = delete;

    // Loads a file into the buffer and prints "[name]" and " size = n".  A
    // failed load (a file that cannot be opened, one not smaller than the
    // buffer, a name of 256 characters or more) keeps the previous name and
    // data.  A successful one drops an open byte.
    void LoadFile(const char* fname);
    // Writes the data bytes, with the byte being entered, to the loaded name;
    // true when the file holds them.  A failed save prints "File error
    // [name]" and leaves the file as it was.
    bool SaveFile();
    // Redraws the current view: the hex view from the base 0xC000, or the text.
    void UpdateScreen();
    // Text view: clamp the cursor, scroll by at most one line, draw.
    void DecodeScreen();
    // Switches between the text and the hex view; leaving the hex view
    // commits the byte being entered when it is data or has a digit typed,
    // and drops an append cell with none.
    void ModeChange();
    // Applies one request; c is the typed character of INSERT.
    void Request(REQUEST t, int c);

    // Cursor moves, in either view (the hex view moves by 1 and 16 bytes,
    // and its page moves by 256).
    void buf_moveLeft();
    void buf_moveRight();
    void buf_moveUp();
    void buf_moveDown();
    void buf_moveRollUp(int n);
    void buf_moveRollDown(int n);
    // Text view: deletes the byte before the cursor.
    void buf_bs();

    // Hex view: clamp the cursor, scroll by at most one row, take adr as
    // the address of byte 0, open the byte under the cursor, draw.
    void hex_DecodeScreen(int adr);
    // Draws the hex view from row line (culumn is not used).
    void buf_hex_DecodeScrn(int line, int culumn);
    // Commits the open byte, moves the cursor by v (clamped at the next
    // redraw) and restarts the blink.
    void buf_moveAddTo(int v);
    // Opens the byte under the cursor with idx digits counted as typed,
    // unless a byte is open already.
    void buf_openInputbuf(int idx);
    // Closes the open byte, writing c at pos, appended when pos is the cell
    // after the data; nothing is written outside the data and that cell,
    // and nothing is appended to full data.
    void buf_close_inputbuf(int pos, int c);
    // Enters one hexadecimal digit into the open byte (cpos is not used).
    void buf_input_hex(int cpos, int c);
    // Steps back one digit.
    void buf_input_bs();
    // Pads with zero bytes to the start of the next row and moves there.
    void buf_input_enter();
    // Does nothing.
    void buf_put_header(int adr);

private:
    // The open byte is the data's last byte, stepped back into by Backspace
    // from the append cell: it lies at m_buf_lenData, outside the data until
    // committed, yet it is data and is neither dropped nor left out.
    bool m_flgInputbufLast;

    void buf_insert(int pos, int c);
    int buf_GetPosLineHead(int cur);
    int buf_GetCurX(int cur);
    int buf_GetCurY(int cur);
    int buf_GetCntLF();
    int buf_GetPosNextLineHead(int cur);
    int buf_GetPosPrevLineHead(int cur);
    int buf_SetPosX(int pos, int colum);
    bool buf_LineCulm2Pos(int* pPos, int cx, int cy);
    void buf_pos2line_culm(int* px, int* py, int bpos);
    void buf_DecodeScrn(int line, int culumn);
    // Declared only: nothing defines or calls them.
    void buf_normalize();
    void SaveFile(const char* fname);

    // The data holds one byte less than the buffer: the whole-file loader
    // takes only files smaller than the buffer, so whatever is saved loads.
    bool buf_full() const;
    // Brings the cursor back into 0..m_buf_lenData.
    void buf_clampCursor();
    // Index v brought into 0..m_buf_lenData.
    int buf_clampPos(int v) const;
    // Writes the open byte into the data when it lies inside the data, is
    // the last byte stepped back into, or has a digit typed on the cell
    // after the data; closes it either way.
    void buf_commit_inputbuf();
    // Commits the open byte as buf_commit_inputbuf does, and leaves it open
    // at the same place with the same digits.
    void buf_commit_inputbuf_keep_open();
};

// Fills every cell of the character layer with a blank.
void cls();
// 0..9 give '0'..'9', 10..15 give 'A'..'F'; any other value gives 0.
int b2hex(int c);
// '1'..'9' give 1..9, 'A'..'F' and 'a'..'f' give 10..15; anything else 0.
int hex2i(int c);
// 1 for '0'..'9', 'A'..'F' and 'a'..'f'; else 0.
int ishex(int c);
// A text read as a hexadecimal number, most significant digit first, each
// character valued by hex2i(int); values beyond an int give INT_MAX.
int hex2i(const char* str);
