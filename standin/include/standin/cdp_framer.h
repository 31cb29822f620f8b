#pragma once
// The framing of the headless browser's protocol pipe: bytes in, NUL-separated messages out; a message longer
// than the bound is dropped whole (one log line) and reading goes on at the next NUL.

#include <cstddef>
#include <string>
#include <vector>

namespace standin::cef::chromium {

class CCdpFramer {
public:
    static constexpr size_t kMaxMessageBytes = size_t{64} << 20;

    explicit CCdpFramer(size_t nMaxMessageBytes = kMaxMessageBytes) : m_nMax(nMaxMessageBytes) {}
    // Appends every message the bytes complete.
    void Feed(const char* pBytes, size_t nBytes, std::vector<std::string>& vecMessages);
    size_t Pending() const { return m_strIn.size(); }

private:
    size_t m_nMax;
    bool m_bSkipping = false;
    std::string m_strIn;
};

} // namespace standin::cef::chromium
