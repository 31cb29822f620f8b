#include "pokerlib/services/xmpp/CXmppStreamGuard.h"

#include <algorithm>
#include <cstring>

namespace ktvpokerlib {

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A stanza buffer that grew this large is given back once the stanza is through.
constexpr size_t kKeptCapacity = 1u << 20;
// A run of text at least this long is held as a piece of its own.
constexpr size_t kLongRun = 4096;
// The root of every stream the server opens, and how much of a tag's name is kept to tell it.
constexpr std::string_view kStreamRoot = "stream:stream";
constexpr size_t kNameChars = 16;

} // namespace

CXmppStreamGuard::eVerdict CXmppStreamGuard::Close(const char* pszReason)
{
    m_strCloseReason = pszReason;
    DropHeld();
    return eVerdict::eClose;
}

void CXmppStreamGuard::DropHeld()
{
    std::vector<std::string>().swap(m_vecStanzaRuns);
    std::string().swap(m_strStanza);
}

std::string& CXmppStreamGuard::OpenPiece()
{
    if (!m_bOutOpen) {
        // The first piece a read opens has room for all of that read (one byte out at most per byte in, bar a
        // short stanza held from before); any later one, after a long stanza's pieces, grows as it goes.
        m_pOut->emplace_back().reserve(m_nFirstPieceRoom);
        m_nFirstPieceRoom = 0;
        m_bOutOpen = true;
    }
    return m_pOut->back();
}

void CXmppStreamGuard::PassPiece(std::string&& strPiece)
{
    m_pOut->push_back(std::move(strPiece));
    m_bOutOpen = false;
}

void CXmppStreamGuard::EndStanza()
{
    if (!m_bDropping) {
        for (std::string& strRun : m_vecStanzaRuns)
            PassPiece(std::move(strRun));
        // What followed the last long run goes on with the bytes around it, unless it is long itself.
        if (m_strStanza.size() >= kLongRun)
            PassPiece(std::move(m_strStanza));
        else if (!m_strStanza.empty())
            OpenPiece() += m_strStanza;
    }
    m_vecStanzaRuns.clear();
    m_strStanza.clear();
    if (m_strStanza.capacity() > kKeptCapacity || m_vecStanzaRuns.capacity() > kKeptCapacity / kLongRun)
        DropHeld();
    m_bInStanza = false;
    m_bDropping = false;
    m_nStanzaBytes = 0;
}

CXmppStreamGuard::eVerdict CXmppStreamGuard::Feed(std::string_view data, std::string& strOut)
{
    m_vecJoin.clear();
    const eVerdict verdict = Feed(data, m_vecJoin);
    size_t nOut = 0;
    for (const std::string& strPiece : m_vecJoin)
        nOut += strPiece.size();
    if (strOut.capacity() - strOut.size() < nOut)
        strOut.reserve(strOut.size() + nOut);
    for (const std::string& strPiece : m_vecJoin)
        strOut += strPiece;
    m_vecJoin.clear();
    return verdict;
}

// Every byte passes here: the steps below are made part of this loop.
[[gnu::flatten]] CXmppStreamGuard::eVerdict CXmppStreamGuard::Feed(std::string_view data,
                                                                   std::vector<std::string>& vecOut)
{
    if (!m_strCloseReason.empty())
        return eVerdict::eClose;
    m_pOut = &vecOut;
    m_bOutOpen = false;
    m_nFirstPieceRoom = data.size();
    for (size_t i = 0; i < data.size(); ++i) {
        const char c = data[i];
        if ((m_eState == eState::eText && c != '<') || (m_eState == eState::eQuoted && c != m_cQuote)) {
            if (const size_t nRun = PlainRun(data.substr(i)); nRun > 0) {
                TakeRun(data.substr(i, nRun));
                i += nRun - 1;
                continue;
            }
        }
        if (FeedChar(c) == eVerdict::eClose)
            return eVerdict::eClose;
    }
    return eVerdict::eOk;
}

size_t CXmppStreamGuard::PlainRun(std::string_view rest) const
{
    // Text up to the next "<", and a quoted value up to its closing quote, change no state (Feed calls this in
    // those states only).
    const char cEnd = m_eState == eState::eText ? '<' : m_cQuote;
    const void* pEnd = std::memchr(rest.data(), cEnd, rest.size());
    size_t nRun = pEnd ? static_cast<size_t>(static_cast<const char*>(pEnd) - rest.data()) : rest.size();
    if (m_bInStanza) {
        // The byte that crosses the stanza's next bound goes the way of every other byte.
        const size_t nBound = m_bDropping ? 2 * MAX_STANZA_BYTES : MAX_STANZA_BYTES;
        nRun = std::min(nRun, nBound - std::min(nBound, m_nStanzaBytes));
    }
    return nRun;
}

void CXmppStreamGuard::TakeRun(std::string_view run)
{
    if (!m_bInStanza) {
        OpenPiece().append(run);
        return;
    }
    m_nStanzaBytes += run.size();
    if (m_bDropping)
        return;
    if (run.size() < kLongRun) {
        m_strStanza.append(run);
        return;
    }
    if (!m_strStanza.empty()) {
        m_vecStanzaRuns.push_back(std::move(m_strStanza));
        m_strStanza.clear();
    }
    m_vecStanzaRuns.emplace_back(run);
}

CXmppStreamGuard::eVerdict CXmppStreamGuard::FeedChar(char c)
{
    // A stanza starts with the first "<" inside the stream's root; until it is whole it is held here.
    if (m_nDepth == 1 && !m_bInStanza && m_eState == eState::eText && c == '<') {
        m_bInStanza = true;
        m_nStanzaBytes = 0;
    }
    if (m_bInStanza) {
        if (++m_nStanzaBytes > MAX_STANZA_BYTES && !m_bDropping) {
            if (m_nDropped > 0)
                return Close("a second stanza over the size limit");
            m_bDropping = true;
            ++m_nDropped;
            DropHeld();
        }
        if (m_bDropping && m_nStanzaBytes > 2 * MAX_STANZA_BYTES)
            return Close("a stanza that does not end");
        if (!m_bDropping)
            m_strStanza.push_back(c);
    } else {
        OpenPiece().push_back(c);
    }
    return Step(c);
}

CXmppStreamGuard::eVerdict CXmppStreamGuard::Step(char c)
{
    switch (m_eState) {
    case eState::eText:
        if (c == '<')
            m_eState = eState::eTagStart;
        break;
    case eState::eTagStart:
        if (c == '/') {
            m_eState = eState::eEndTag;
        } else if (c == '?' || c == '!') {
            m_eState = eState::eSpecial;
            m_strMarker.assign(1, c);
        } else {
            m_eState = eState::eStartTag;
            m_cLast = c;
            m_strName.assign(1, c);
            m_bInName = true;
        }
        break;
    case eState::eStartTag:
        return StartTagChar(c);
    case eState::eQuoted:
        if (c == m_cQuote) {
            m_eState = eState::eStartTag;
            m_cLast = c;
        }
        break;
    case eState::eEndTag:
        if (c == '>') {
            m_eState = eState::eText;
            if (m_nDepth > 0)
                --m_nDepth;
            if (m_nDepth <= 1 && m_bInStanza)
                EndStanza();
        }
        break;
    case eState::eSpecial:
    case eState::eComment:
    case eState::eCData:
        SpecialChar(c);
        break;
    }
    return eVerdict::eOk;
}

CXmppStreamGuard::eVerdict CXmppStreamGuard::StartTagChar(char c)
{
    if (m_bInName && (IsSpace(c) || c == '/' || c == '>'))
        m_bInName = false;
    else if (m_bInName && m_strName.size() < kNameChars)
        m_strName.push_back(c);
    if (c == '"' || c == '\'') {
        m_cQuote = c;
        m_eState = eState::eQuoted;
    } else if (c == '>') {
        m_eState = eState::eText;
        if (m_strName == kStreamRoot && m_cLast != '/' && m_nDepth <= 1) {
            // A stream opened anew (after TLS or the login) over the old one, which it replaces.
            m_nDepth = 1;
            if (m_bInStanza)
                EndStanza();
        } else if (m_cLast == '/') {
            if (m_nDepth <= 1 && m_bInStanza)
                EndStanza();
        } else if (++m_nDepth > MAX_DEPTH) {
            return Close("elements nested too deep");
        }
    } else if (!IsSpace(c)) {
        m_cLast = c;
    }
    return eVerdict::eOk;
}

void CXmppStreamGuard::SpecialChar(char c)
{
    if (m_eState == eState::eSpecial) {
        if (m_strMarker.size() < 8)
            m_strMarker.push_back(c);
        if (m_strMarker == "!--") {
            m_eState = eState::eComment;
            m_strMarker.clear();
        } else if (m_strMarker == "![CDATA[") {
            m_eState = eState::eCData;
            m_strMarker.clear();
        } else if (c == '>') {
            m_eState = eState::eText;
            if (m_nDepth <= 1 && m_bInStanza)
                EndStanza();
        }
        return;
    }
    // The last three characters tell the end: "-->" or "]]>".
    m_strMarker.push_back(c);
    if (m_strMarker.size() > 3)
        m_strMarker.erase(0, m_strMarker.size() - 3);
    if (m_strMarker == (m_eState == eState::eComment ? "-->" : "]]>")) {
        m_eState = eState::eText;
        m_strMarker.clear();
        if (m_nDepth <= 1 && m_bInStanza)
            EndStanza();
    }
}

} // namespace ktvpokerlib
