// The guard in front of the XML parser: a well-formed stream passes unchanged in any chunking, a stanza is handed on
// only once whole, deep nesting and oversized stanzas close the stream or are dropped within their bounds.

#include <gloox/parser.h>
#include <gloox/tag.h>
#include <gloox/taghandler.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "pokerlib/services/xmpp/CXmppStreamGuard.h"

using ktvpokerlib::CXmppStreamGuard;
using Verdict = CXmppStreamGuard::eVerdict;

namespace {

const std::string kHeader = "<?xml version='1.0'?><stream:stream xmlns='jabber:client' "
                            "xmlns:stream='http://etherx.jabber.org/streams' version='1.0'>";

// Feeds the text in chunks of the given size; the verdict of the last chunk and everything passed on.
Verdict FeedInChunks(CXmppStreamGuard& guard, const std::string& strText, size_t nChunk, std::string& strOut)
{
    Verdict verdict = Verdict::eOk;
    for (size_t i = 0; i < strText.size() && verdict == Verdict::eOk; i += nChunk)
        verdict = guard.Feed(std::string_view(strText).substr(i, nChunk), strOut);
    return verdict;
}

TEST(XmppStreamGuardTest, AWellFormedStreamPassesUnchangedWhateverTheChunks)
{
    const std::string strStream =
        kHeader + "<stream:features><starttls xmlns='urn:ietf:params:xml:ns:xmpp-tls'/></stream:features>"
                  "<proceed xmlns='urn:ietf:params:xml:ns:xmpp-tls'/>" +
        kHeader + // the stream opened anew after TLS
        " <message to='a@b' note='1 > 0 &amp; \"quoted\"'><body><![CDATA[</body> <x> ]]></body></message>\n"
        "<presence/><iq type='result' id='x'><query xmlns='jabber:iq:roster'/></iq></stream:stream>";
    for (size_t nChunk : {size_t(1), size_t(3), size_t(7), size_t(64), strStream.size()}) {
        CXmppStreamGuard guard;
        std::string strOut;
        EXPECT_EQ(FeedInChunks(guard, strStream, nChunk, strOut), Verdict::eOk) << nChunk;
        EXPECT_EQ(strOut, strStream) << nChunk;
    }
}

TEST(XmppStreamGuardTest, AStanzaIsHandedOnOnlyOnceWhole)
{
    CXmppStreamGuard guard;
    std::string strOut;
    ASSERT_EQ(guard.Feed(kHeader + "<message><body>half", strOut), Verdict::eOk);
    EXPECT_EQ(strOut, kHeader);
    ASSERT_EQ(guard.Feed(" and the rest</body></message> ", strOut), Verdict::eOk);
    EXPECT_EQ(strOut, kHeader + "<message><body>half and the rest</body></message> ");
}

TEST(XmppStreamGuardTest, NestingPastTheLimitClosesTheStream)
{
    struct SCase {
        int nDepth; // elements inside the stream's root
        Verdict verdict;
    };
    const SCase cases[] = {{CXmppStreamGuard::MAX_DEPTH - 1, Verdict::eOk}, {CXmppStreamGuard::MAX_DEPTH, Verdict::eClose},
                           {131000, Verdict::eClose}};
    for (const SCase& c : cases) {
        std::string strText = kHeader;
        for (int i = 0; i < c.nDepth; ++i)
            strText += "<x>";
        CXmppStreamGuard guard;
        std::string strOut;
        EXPECT_EQ(FeedInChunks(guard, strText, 4096, strOut), c.verdict) << c.nDepth;
        EXPECT_EQ(strOut, kHeader) << "nothing of the open stanza reached the parser";
    }
    // A stream reopened deep inside a stanza is an element like any other, not a way round the limit.
    std::string strText = kHeader;
    for (int i = 0; i < CXmppStreamGuard::MAX_DEPTH - 2; ++i)
        strText += "<x>";
    strText += "<stream:stream><y>";
    CXmppStreamGuard guard;
    std::string strOut;
    EXPECT_EQ(guard.Feed(strText, strOut), Verdict::eClose);
}

TEST(XmppStreamGuardTest, AnOversizedStanzaIsDroppedUnreadAndASecondOneClosesTheStream)
{
    const std::string strBig = "<message><body>" + std::string(CXmppStreamGuard::MAX_STANZA_BYTES, 'a') +
                               "</body></message>";
    CXmppStreamGuard guard;
    std::string strOut;
    ASSERT_EQ(FeedInChunks(guard, kHeader + strBig + "<presence/>", 1 << 20, strOut), Verdict::eOk);
    EXPECT_EQ(strOut, kHeader + "<presence/>");
    EXPECT_EQ(guard.DroppedStanzas(), 1u);
    strOut.clear();
    EXPECT_EQ(FeedInChunks(guard, strBig, 1 << 20, strOut), Verdict::eClose);
    EXPECT_TRUE(strOut.empty());
    EXPECT_FALSE(guard.CloseReason().empty());
}

// The bounds hold to the byte, whether the bytes are text or a quoted value and wherever the reads cut them.
TEST(XmppStreamGuardTest, TheSizeBoundsHoldToTheByte)
{
    const size_t nMax = CXmppStreamGuard::MAX_STANZA_BYTES;
    // A stanza of nBytes in all, its filler in the body's text or in a quoted attribute; open: without its end.
    auto stanza = [](size_t nBytes, bool bQuoted, bool bOpen) {
        const std::string strStart = bQuoted ? "<message note='" : "<message><body>";
        const std::string strEnd = bQuoted ? "'/>" : "</body></message>";
        return strStart + std::string(nBytes - strStart.size() - (bOpen ? 0 : strEnd.size()), 'a') +
               (bOpen ? "" : strEnd);
    };
    struct SCase {
        size_t nBytes;
        bool bOpen;
        Verdict verdict;
        bool bPassed;
        size_t nDropped;
    };
    const SCase cases[] = {
        {nMax, false, Verdict::eOk, true, 0},
        {nMax + 1, false, Verdict::eOk, false, 1},
        {2 * nMax, true, Verdict::eOk, false, 1},
        {2 * nMax + 1, true, Verdict::eClose, false, 1},
    };
    for (const SCase& c : cases) {
        for (const bool bQuoted : {false, true}) {
            for (const size_t nChunk : {size_t(4093), size_t(1) << 20}) {
                const std::string strStanza = stanza(c.nBytes, bQuoted, c.bOpen);
                CXmppStreamGuard guard;
                std::string strOut;
                const Verdict verdict = FeedInChunks(guard, kHeader + strStanza, nChunk, strOut);
                const std::string strCase =
                    std::to_string(c.nBytes) + (bQuoted ? " quoted" : " text") + " in reads of " + std::to_string(nChunk);
                EXPECT_EQ(verdict, c.verdict) << strCase;
                EXPECT_TRUE(strOut == (c.bPassed ? kHeader + strStanza : kHeader)) << strCase; // no 24 MB print
                EXPECT_EQ(guard.DroppedStanzas(), c.nDropped) << strCase;
            }
        }
    }
}

TEST(XmppStreamGuardTest, AStanzaThatNeverEndsClosesTheStreamAtTwiceTheLimit)
{
    CXmppStreamGuard guard;
    std::string strOut;
    ASSERT_EQ(guard.Feed(kHeader + "<message><body>", strOut), Verdict::eOk);
    const std::string strBlock(1 << 20, 'a');
    size_t nFed = 0;
    Verdict verdict = Verdict::eOk;
    while (verdict == Verdict::eOk && nFed < 4 * CXmppStreamGuard::MAX_STANZA_BYTES) {
        verdict = guard.Feed(strBlock, strOut);
        nFed += strBlock.size();
    }
    EXPECT_EQ(verdict, Verdict::eClose);
    EXPECT_LE(nFed, 2 * CXmppStreamGuard::MAX_STANZA_BYTES + strBlock.size());
    EXPECT_EQ(strOut, kHeader);
}

} // namespace

TEST(XmppStreamGuardTest, LongRunsHeldInPiecesComeOutAsReadsOfOneByteDo)
{
    // Stanzas whose long texts and quoted values, read in large chunks, are held as pieces between the tags around
    // them; reads of one byte take every byte alone. Both must hand on the same bytes at the same stanza ends, on
    // one guard across stanzas of every length.
    const std::string strLong(70000, 'a');
    const std::string strEdge(4096, 'b');
    const std::vector<std::string> vecStanzas = {
        "<message><body>" + strLong + "</body><x a='" + strEdge + "'/>" + strEdge + "</message>",
        "<presence/>",
        "<iq note='" + strLong + "' id='2'><q>" + strEdge.substr(1) + "<r/>" + strLong + "</q></iq>",
        "<message><body><![CDATA[" + strEdge + "]]>" + strLong + "</body></message>",
        "<message><body>short</body></message>",
    };
    auto fnFeed = [&](size_t nChunk) {
        CXmppStreamGuard guard;
        std::vector<std::string> vecPassed; // what each stanza's last read handed on
        std::string strOut;
        EXPECT_EQ(FeedInChunks(guard, kHeader, nChunk, strOut), Verdict::eOk);
        vecPassed.push_back(strOut);
        for (const std::string& strStanza : vecStanzas) {
            strOut.clear();
            EXPECT_EQ(FeedInChunks(guard, strStanza, nChunk, strOut), Verdict::eOk) << nChunk;
            vecPassed.push_back(strOut);
        }
        return vecPassed;
    };
    const std::vector<std::string> vecPlain = fnFeed(1);
    ASSERT_EQ(vecPlain.size(), vecStanzas.size() + 1);
    EXPECT_EQ(vecPlain[0], kHeader);
    for (size_t i = 0; i < vecStanzas.size(); ++i)
        EXPECT_TRUE(vecPlain[i + 1] == vecStanzas[i]) << i;
    for (const size_t nChunk : {size_t(4095), size_t(4096), size_t(5000), size_t(1) << 16, size_t(1) << 20})
        EXPECT_TRUE(fnFeed(nChunk) == vecPlain) << nChunk;
}

TEST(XmppStreamGuardTest, ALongStanzaJoinedIsNotRegrownByAStanzaAfterItInTheSameRead)
{
    // A long stanza held in pieces is joined when its last read ends it; what follows it in that read is appended
    // to the same text, which must have room for it rather than be copied again into a buffer twice its size.
    CXmppStreamGuard guard;
    std::string strOut;
    ASSERT_EQ(guard.Feed(kHeader + "<message><body>", strOut), Verdict::eOk);
    const std::string strBlock(16384, 'a');
    for (int i = 0; i < 64; ++i) {
        strOut.clear();
        ASSERT_EQ(guard.Feed(strBlock, strOut), Verdict::eOk);
        ASSERT_TRUE(strOut.empty());
    }
    const std::string strLast = "</body></message><presence/><iq id='1'/>";
    ASSERT_EQ(guard.Feed(strLast, strOut), Verdict::eOk);
    std::string strExpected = "<message><body>";
    for (int i = 0; i < 64; ++i)
        strExpected += strBlock;
    strExpected += strLast;
    EXPECT_TRUE(strOut == strExpected);
    EXPECT_LE(strOut.capacity(), strExpected.size() + strLast.size());
}

namespace {

// The library's parser, as the client hands it what the guard passes on: every stanza it builds, as text, and the
// first parse error (-1 while none).
class CParsed : public gloox::TagHandler {
public:
    void Parse(std::string strText)
    {
        if (m_nError < 0)
            m_nError = m_parser.feed(strText);
    }
    void handleTag(gloox::Tag* pTag) override { m_vecTags.push_back(pTag->xml()); }

    gloox::Parser m_parser{this};
    std::vector<std::string> m_vecTags;
    int m_nError = -1;
};

// The stream cut into two reads at nCut, the second read in reads of nRead; each read's pieces handed to one
// parser in turn, and each read's pieces joined handed to another in one go.
void ParseBothWays(const std::string& strStream, size_t nCut, size_t nRead, CParsed& pieces, CParsed& joined)
{
    CXmppStreamGuard guardPieces;
    CXmppStreamGuard guardJoined;
    std::vector<std::string_view> vecReads = {std::string_view(strStream).substr(0, nCut)};
    for (size_t i = nCut; i < strStream.size(); i += nRead)
        vecReads.push_back(std::string_view(strStream).substr(i, nRead));
    for (const std::string_view read : vecReads) {
        std::vector<std::string> vecPieces;
        std::string strJoined;
        const Verdict verdictPieces = guardPieces.Feed(read, vecPieces);
        ASSERT_EQ(guardJoined.Feed(read, strJoined), verdictPieces);
        for (const std::string& strPiece : vecPieces) {
            EXPECT_FALSE(strPiece.empty());
            pieces.Parse(strPiece);
        }
        if (!strJoined.empty())
            joined.Parse(strJoined);
        if (verdictPieces == Verdict::eClose)
            return;
    }
}

} // namespace

// Where to cut a stream: at and around each byte that is not a plain letter or digit (markup, quotes, entities,
// each byte of a multibyte character) and each name's first letter, in the stream's first nBytes.
std::vector<size_t> CutsAtMarkup(const std::string& strStream, size_t nBytes)
{
    std::vector<size_t> vecCuts;
    for (size_t i = 1; i < strStream.size() && i < nBytes; ++i) {
        const unsigned char b = static_cast<unsigned char>(strStream[i]);
        const bool bPlain = std::isalnum(b) || b == ' ' || b == '@' || b == '.';
        if (!bPlain || (std::isalpha(b) && strStream[i - 1] == '<'))
            vecCuts.insert(vecCuts.end(), {i - 1, i, i + 1, i + 2});
    }
    return vecCuts;
}

TEST(XmppStreamGuardTest, TheParserReadsThePiecesAsItReadsThemJoined)
{
    // Long texts and quoted values (held as pieces of their own) with multibyte characters and entities in them,
    // the reads cut at and around each of those, each '<', quote and name of the stanzas, and at the size bounds.
    const std::string strText = std::string(4200, 'a') + " caf\xC3\xA9 \xE2\x82\xAC 5 &amp; &lt;x&gt; &#233; &apos;" +
                                std::string(4200, 'b') + "\xF0\x9F\x82\xA1";
    const size_t nMax = CXmppStreamGuard::MAX_STANZA_BYTES;
    const std::string strBody = "<message><body>";
    struct SCase {
        std::string strName;
        std::string strStanzas;
        size_t nTags; // the stanzas the parser builds, and the stream's root
        std::vector<size_t> vecCuts;
    };
    std::vector<SCase> cases = {
        {"text", "<message to='a@b/r' type='chat'><body>" + strText + "</body></message><presence/>", 3, {}},
        {"quoted", "<iq type='set' id='n' note='" + strText + "'><query xmlns='jabber:iq:private'/></iq>", 2, {}},
        {"cdata", strBody + "<![CDATA[" + strText + "]]></body></message>", 2, {}},
        {"stanzas", "<presence from='a@b/r'/><message><body>" + strText + "</body><thread>t</thread></message>"
                    "<iq type='result' id='x'/>", 4, {}},
    };
    for (SCase& c : cases)
        c.vecCuts = CutsAtMarkup(kHeader + c.strStanzas, kHeader.size() + c.strStanzas.size());
    // Past the bound within a read, the stanza dropped and the next one parsed; past twice the bound, closed.
    const size_t nBound = kHeader.size() + nMax;
    cases.push_back({"over the bound", strBody + std::string(nMax + 10, 'c') + "</body></message><presence/>", 2,
                     {nBound - 5000, nBound - 1, nBound, nBound + 1}});
    cases.push_back({"never ends", strBody + std::string(2 * nMax + 10, 'c'), 1, {nBound, 2 * nMax + kHeader.size()}});
    for (const SCase& c : cases) {
        const std::string strStream = kHeader + c.strStanzas;
        const bool bLarge = c.strStanzas.size() > nMax;
        for (const size_t nCut : c.vecCuts) {
            for (const size_t nRead : {size_t(4093), size_t(16384), size_t(1) << 20}) {
                if (bLarge && nRead != 16384)
                    continue;
                CParsed pieces;
                CParsed joined;
                ParseBothWays(strStream, nCut, nRead, pieces, joined);
                const std::string strWhere = c.strName + ", cut at " + std::to_string(nCut) + ", reads of " +
                                             std::to_string(nRead);
                EXPECT_EQ(joined.m_nError, -1) << strWhere;
                EXPECT_EQ(pieces.m_nError, -1) << strWhere;
                EXPECT_EQ(joined.m_vecTags.size(), c.nTags) << strWhere;
                ASSERT_TRUE(pieces.m_vecTags == joined.m_vecTags) << strWhere;
            }
        }
    }
}
