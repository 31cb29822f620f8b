// The protocol pipe's framing: messages split at NUL, an oversized one dropped up to its end.

#include <standin/cdp_framer.h>

#include <cstdio>
#include <cstring>

namespace standin::cef::chromium {

// Splits the stream at each NUL and keeps an unfinished tail in m_strIn, so one message may arrive
// over several calls; m_bSkipping carries over too, and an oversized message is dropped up to its
// NUL whichever call brings that.
void CCdpFramer::Feed(const char* pBytes, size_t nBytes, std::vector<std::string>& vecMessages)
{
    const char* p = pBytes;
    const char* pEnd = pBytes + nBytes;
    while (p < pEnd) {
        const char* pNul = static_cast<const char*>(std::memchr(p, '\0', static_cast<size_t>(pEnd - p)));
        const char* pStop = pNul ? pNul : pEnd;
        if (!m_bSkipping) {
            // The subtraction cannot wrap, as this test keeps m_strIn within m_nMax: with a limit
            // of 10 and 7 bytes held, 3 more fit and 4 are too many.
            if (static_cast<size_t>(pStop - p) > m_nMax - m_strIn.size()) {
                std::fprintf(stderr, "browser: a protocol message over %zu bytes was dropped\n", m_nMax);
                std::string().swap(m_strIn);
                m_bSkipping = true;
            } else {
                m_strIn.append(p, pStop);
            }
        }
        if (pNul) {
            if (!m_bSkipping)
                vecMessages.push_back(std::move(m_strIn));
            // A moved-from string has no specified content, so it is emptied before the next
            // message is appended.
            m_strIn.clear();
            m_bSkipping = false;
        }
        p = pNul ? pNul + 1 : pEnd;
    }
}

} // namespace standin::cef::chromium
