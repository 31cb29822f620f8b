// The XMPP stream guard fed hostile streams of 1, 10 and 100 MiB in reads of 16 KiB (as the connection hands them
// on), each size's time printed as a growth per x10 against the goal of 11x (linear in the bytes fed), beside the
// bare baseline: a plain scan of the same reads (memchr for each '<', each read copied out as the guard copies it,
// or for the long stanza a copy of each read kept, the copies handed on in turn at the end, as the guard holds it):
// - deep_stanzas: stanzas nested one level short of the depth bound, one after another, all passed on;
// - too_deep: one stanza opening elements without end, the stream closed at the depth bound;
// - long_stanza: one stanza of the size, held until whole below the size bound (the 100 MiB one is dropped past
//   the bound and closes the stream at twice the bound).
// The reads stop where the guard closes the stream, and the bare scan reads as many. Every read but the first and
// the last is the same warm block, as the connection's read buffer is.
// The long stanza is held as the pieces the guard copied each read of it into, and handed on as those pieces, in
// turn, once whole: the client hands them to the XMPP library's parser one after another (a test diffs what the
// parser builds from them against the joined text). The guard copies each held byte once: from the read, which the
// connection reuses, into its piece. It used to copy it twice more: into the pieces joined into one text, which the
// library then copied whole before parsing, both reading back bytes that had left the caches at 10 MiB; the library
// now copies one 16 KiB piece at a time right before its parser reads it. The bare baseline joined the pieces as the
// guard did; it now hands its copies of the reads on in turn, the least work that gives the parser the same bytes.
// Growth from 1 to 10 MiB, median of three: at load 19-23 unpinned 10.61x (10.19-10.99x; 10.88x in a fourth run),
// pinned 10.89x (10.68-11.07x); at load 16-35 when the pieces were first handed on, pinned 10.77x, unpinned 10.62x;
// in runs alternating with the guard before that, 12.42-17.15x pinned, 12.75-13.42x unpinned. The guard runs at
// 1.03-1.05x its bare baseline at 10 MiB. Profiled pinned at 10 and 100 MiB (both sides in one run): the copy of each read
// into its piece (memmove) 44 % of all samples, the '<' scan of each warm read (memchr) 38 %, the guard's own steps
// 3 %. The scan and the one copy are the work holding the stanza needs; what is left above 10x is the copy's cost
// per byte once the held 10 MiB no longer fit in the core's 1 MiB cache, which holds the 1 MiB stanza. A cheaper
// scan would not lower the growth: it costs the same per byte at every size, so it would leave the copy's rising
// cost a larger share of the 10 MiB turn.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "bench/PairedRatio.h"
#include "bench/support/BenchGrowth.h"
#include "pokerlib/services/xmpp/CXmppStreamGuard.h"

namespace {

using ktvpokerlib::CXmppStreamGuard;
using Verdict = CXmppStreamGuard::eVerdict;

constexpr size_t kRead = 16 * 1024;

const std::string kHeader = "<?xml version='1.0'?><stream:stream xmlns='jabber:client' "
                            "xmlns:stream='http://etherx.jabber.org/streams' version='1.0'>";

// A stream as the connection reads it: a first read, the same block read again and again, a last read. The reads
// are warm, as the connection's read buffer is, so only what the guard itself keeps grows with the size.
struct SStream {
    std::string strFirst;
    std::string strBlock;
    size_t nBlocks = 0;
    std::string strLast;

    template <typename Read>
    void ForEachRead(Read fnRead) const
    {
        if (!fnRead(std::string_view(strFirst)))
            return;
        for (size_t i = 0; i < nBlocks; ++i)
            if (!fnRead(std::string_view(strBlock)))
                return;
        fnRead(std::string_view(strLast));
    }
    size_t Bytes() const { return strFirst.size() + nBlocks * strBlock.size() + strLast.size(); }
};

// Stanzas of 30 nested elements (one level short of the bound below the stream's root) around a short text, as
// many as a read holds, the rest of the read blank between stanzas.
SStream DeepStanzas(size_t nBytes)
{
    std::string strStanza = "<message to='a@b' id='n'>";
    for (int i = 1; i < CXmppStreamGuard::MAX_DEPTH - 1; ++i)
        strStanza += "<x>";
    strStanza += "a table of nested elements";
    for (int i = 1; i < CXmppStreamGuard::MAX_DEPTH - 1; ++i)
        strStanza += "</x>";
    strStanza += "</message>";
    SStream stream{kHeader, "", nBytes / kRead, ""};
    while (stream.strBlock.size() + strStanza.size() <= kRead)
        stream.strBlock += strStanza;
    stream.strBlock.resize(kRead, '\n');
    return stream;
}

SStream TooDeep(size_t nBytes)
{
    SStream stream{kHeader, "", nBytes / kRead, ""};
    while (stream.strBlock.size() + 3 <= kRead)
        stream.strBlock += "<x>";
    return stream;
}

SStream LongStanza(size_t nBytes)
{
    return SStream{kHeader + "<message to='a@b'><body>", std::string(kRead, 'a'), nBytes / kRead,
                   "</body></message><presence/>"};
}

// Feeds the stream's reads until the guard closes it; the bytes it read and passed on.
struct SFed {
    size_t nReads = 0;
    size_t nRead = 0;
    size_t nPassed = 0;
    bool bClosed = false;
};

SFed FeedGuard(const SStream& stream)
{
    CXmppStreamGuard guard;
    SFed fed;
    stream.ForEachRead([&](std::string_view read) {
        std::vector<std::string> vecPieces;
        const Verdict verdict = guard.Feed(read, vecPieces);
        ++fed.nReads;
        fed.nRead += read.size();
        for (const std::string& strPiece : vecPieces)
            fed.nPassed += strPiece.size();
        fed.bClosed = verdict == Verdict::eClose;
        return !fed.bClosed;
    });
    return fed;
}

// The least a reader does with the same reads: finds each '<' and hands each read on or, holding (the result of
// one long stanza), keeps a copy of it to hand the copies on in turn at the end, dropped once past the guard's bound.
size_t BareScan(const SStream& stream, size_t nReads, bool bHold, size_t& nPassed)
{
    size_t nTags = 0;
    size_t nLeft = nReads;
    std::vector<std::string> vecHeld;
    size_t nHeld = 0;
    bool bDropped = false;
    stream.ForEachRead([&](std::string_view read) {
        const char* const pEnd = read.data() + read.size();
        for (const char* p = read.data();
             (p = static_cast<const char*>(std::memchr(p, '<', static_cast<size_t>(pEnd - p)))); ++p)
            ++nTags;
        if (!bHold) {
            std::string strPlain(read);
            nPassed += strPlain.size();
        } else if (!bDropped && nHeld + read.size() > CXmppStreamGuard::MAX_STANZA_BYTES) {
            bDropped = true;
            std::vector<std::string>().swap(vecHeld);
        } else if (!bDropped) {
            vecHeld.emplace_back(read);
            nHeld += read.size();
        }
        return --nLeft > 0;
    });
    for (const std::string& strRead : vecHeld)
        nPassed += strRead.size();
    return nTags;
}

void Guarded(benchmark::State& state, SStream (*fnStream)(size_t), bool bCloses, bool bHold)
{
    const size_t nBytes = static_cast<size_t>(state.range(0)) * 1024;
    const SStream stream = fnStream(nBytes);
    const SFed expected = FeedGuard(stream);
    size_t nPassed = 0;
    bool bSame = true;
    ktvbench::RunPaired(
        state,
        [&] {
            const SFed fed = FeedGuard(stream);
            bSame = bSame && fed.nRead == expected.nRead && fed.nPassed == expected.nPassed;
        },
        [&] { benchmark::DoNotOptimize(BareScan(stream, expected.nReads, bHold, nPassed)); });
    if (!bSame)
        state.SkipWithError("the guard read or passed on different bytes in one turn");
    else if (expected.bClosed != bCloses)
        state.SkipWithError(bCloses ? "the guard did not close the stream" : "the guard closed the stream");
    else if (!bCloses && expected.nPassed != stream.Bytes())
        state.SkipWithError("the guard held back part of a well-formed stream");
    state.counters["MiB_read"] = static_cast<double>(expected.nRead) / (1 << 20);
}

void DeepStanzasBench(benchmark::State& state)
{
    Guarded(state, &DeepStanzas, false, false);
}

void TooDeepBench(benchmark::State& state)
{
    Guarded(state, &TooDeep, true, false);
}

void LongStanzaBench(benchmark::State& state)
{
    // Within the bound below 100 MiB; past twice the bound at 100 MiB.
    const bool bCloses = state.range(0) * 1024 > static_cast<long long>(2 * CXmppStreamGuard::MAX_STANZA_BYTES);
    Guarded(state, &LongStanza, bCloses, true);
}

} // namespace

int main(int argc, char** argv)
{
    // Shared pointers count atomically from the start, as in the client.
    std::thread([] {}).join();
    for (auto [pszName, fn] : {std::pair{"xmpp_guard/deep_stanzas", &DeepStanzasBench},
                               std::pair{"xmpp_guard/too_deep", &TooDeepBench},
                               std::pair{"xmpp_guard/long_stanza", &LongStanzaBench}}) {
        benchmark::internal::Benchmark* pBench = benchmark::RegisterBenchmark(pszName, fn);
        pBench->Arg(1024)->Arg(10 * 1024)->Arg(100 * 1024)->UseManualTime()->Unit(benchmark::kMillisecond);
        // The too-deep stream closes within its first read, while its bare scan reads all of it: a shorter
        // minimum keeps its many turns from taking minutes.
        if (fn == &TooDeepBench)
            pBench->MinTime(0.02);
    }
    return ktvbench::RunAndReportGrowth(argc, argv, 11.0);
}
