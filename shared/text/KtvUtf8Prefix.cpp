#include "shared/text/KtvUtf8Prefix.h"

size_t KtvUtf8PrefixBytes(std::string_view text, size_t nCodePoints)
{
    // A text holds no more code points than bytes: one no longer than the count is all of it, without a scan.
    if (text.size() <= nCodePoints)
        return text.size();
    size_t nSeen = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && nSeen++ == nCodePoints)
            return i;
    return text.size();
}
