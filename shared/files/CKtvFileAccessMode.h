#pragma once
// CKtvFileAccessMode: file open-mode flags (1 r, 2 w, 4 a, 8 +, 16 b) and their text for fopen; the letters of the
// set bits are always written in that order, so 17 is "rb", 18 "wb" and 20 "ab".

#include "shared/text/TKtvString.h"

class CKtvFileAccessMode
{
public:
    static constexpr int READ = 1;
    static constexpr int WRITE = 2;
    static constexpr int APPEND = 4;
    static constexpr int PLUS = 8;
    static constexpr int BINARY = 16;

    explicit CKtvFileAccessMode(int nMode = 0) : m_nMode(nMode) {}
    virtual ~CKtvFileAccessMode() {}

    int GetMode() const { return m_nMode; }
    void SetMode(int nMode) { m_nMode = nMode; }
    // The fopen mode text of the set bits, in the order r, w, a, +, b.
    TKtvString<char> AsString() const;

private:
    int m_nMode;
    static constexpr char ms_szLetters[] = {'r', 'w', 'a', '+', 'b'};
};
