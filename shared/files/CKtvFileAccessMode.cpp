/*
 * Builds fopen's mode text from bits 0 to 4, lowest first: 10 gives "w+".
 */
#include "shared/files/CKtvFileAccessMode.h"

TKtvString<char> CKtvFileAccessMode::AsString() const
{
    TKtvString<char> str;
    for (int bit = 0; bit < 5; ++bit) {
        if (m_nMode & (1 << bit))
            str.push_back(ms_szLetters[bit]);
    }
    return str;
}
