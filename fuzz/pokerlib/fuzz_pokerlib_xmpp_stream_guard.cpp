// Fuzzes the XMPP stream guard: the input's first byte picks a read size, the rest is the stream; its text runs are
// widened (a '#' stands for 5,000 'a's) so that runs held as pieces are reached. Fed in reads of that size and one
// byte at a time, the guard must pass on the same bytes, close at the same point and drop as many stanzas; the reads
// of that size are taken as the pieces the parser is handed in turn, each of them not empty.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/services/xmpp/CXmppStreamGuard.h"

namespace {

using ktvpokerlib::CXmppStreamGuard;
using Verdict = CXmppStreamGuard::eVerdict;

const CFuzzCheck Check("xmpp_stream_guard");

constexpr size_t kMaxStream = 1u << 18;

struct SFed {
    std::string strOut;
    Verdict verdict = Verdict::eOk;
    size_t nDropped = 0;
    std::string strReason;
};

SFed Feed(std::string_view stream, size_t nRead)
{
    CXmppStreamGuard guard;
    SFed fed;
    for (size_t i = 0; i < stream.size() && fed.verdict == Verdict::eOk; i += nRead) {
        if (nRead == 1) {
            fed.verdict = guard.Feed(stream.substr(i, nRead), fed.strOut);
            continue;
        }
        std::vector<std::string> vecPieces;
        fed.verdict = guard.Feed(stream.substr(i, nRead), vecPieces);
        for (const std::string& strPiece : vecPieces) {
            Check(!strPiece.empty(), "no empty piece handed on");
            fed.strOut += strPiece;
        }
    }
    fed.nDropped = guard.DroppedStanzas();
    fed.strReason = guard.CloseReason();
    return fed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1)
        return 0;
    const size_t nRead = 1 + static_cast<size_t>(pData[0]) * 64;
    std::string strStream;
    for (size_t i = 1; i < nSize && strStream.size() < kMaxStream; ++i) {
        if (pData[i] == '#')
            strStream.append(5000, 'a');
        else
            strStream.push_back(static_cast<char>(pData[i]));
    }
    const SFed plain = Feed(strStream, 1);
    const SFed chunked = Feed(strStream, nRead);
    Check(chunked.verdict == plain.verdict, "the same verdict whatever the reads");
    Check(chunked.strOut == plain.strOut, "the same bytes passed on whatever the reads");
    Check(chunked.nDropped == plain.nDropped && chunked.strReason == plain.strReason, "the same drops and close");
    if (plain.verdict == Verdict::eOk)
        Check(plain.strOut.size() <= strStream.size(), "no byte passed on twice");
    return 0;
}
