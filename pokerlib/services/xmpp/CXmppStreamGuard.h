#pragma once
// Stands in front of the XML parser of one stream: passes the stream's own bytes on at once and each stanza once it
// is whole, holding at most MAX_STANZA_BYTES of it; an element nested deeper than MAX_DEPTH, or a second stanza
// over the size bound (or one that goes on past twice the bound), closes the stream. Not thread-safe.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ktvpokerlib {

class CXmppStreamGuard {
public:
    // No message of this client nests deeper than about ten levels below the stream's root.
    static constexpr int MAX_DEPTH = 32;
    // Well above the largest list an operator sends (200,000 cash tables are about 13 MB).
    static constexpr size_t MAX_STANZA_BYTES = 24u * 1024 * 1024;

    enum class eVerdict {
        eOk,     // what Feed returned may go to the parser
        eClose,  // close the stream: the peer went past a bound
    };

    // Takes the next bytes of the stream; appends to vecOut, in order, the pieces the parser may read now, to be
    // handed to it one after another. A long stanza's held pieces are moved there, not copied or joined.
    eVerdict Feed(std::string_view data, std::vector<std::string>& vecOut);
    // The same pieces joined: appends to strOut what the parser may read now.
    eVerdict Feed(std::string_view data, std::string& strOut);
    // Stanzas over the size bound that were dropped unread, and why the stream must close (after eClose).
    size_t DroppedStanzas() const { return m_nDropped; }
    const std::string& CloseReason() const { return m_strCloseReason; }
    // A new stream on the same guard (after a reconnection).
    void Reset() { *this = CXmppStreamGuard(); }

private:
    enum class eState { eText, eTagStart, eStartTag, eQuoted, eEndTag, eSpecial, eComment, eCData };

    eVerdict Close(const char* pszReason);
    // How many of the next bytes are plain text or a quoted value within the stanza's bound, taken in one go.
    size_t PlainRun(std::string_view rest) const;
    void TakeRun(std::string_view run);
    // One byte at a time: the stanza's bounds, then the state's step.
    eVerdict FeedChar(char c);
    eVerdict Step(char c);
    eVerdict StartTagChar(char c);
    void SpecialChar(char c);
    void EndStanza();
    void DropHeld();
    // What may go to the parser now: appended to the last piece Feed opened, or a held piece moved on whole.
    std::string& OpenPiece();
    void PassPiece(std::string&& strPiece);

    eState m_eState = eState::eText;
    char m_cQuote = 0;
    char m_cLast = 0;        // the last character of the current tag that was not white space
    std::string m_strMarker; // the start of a "<!" construct, to tell a comment or CDATA from the rest
    std::string m_strName;   // the start of the current start tag's name
    bool m_bInName = false;
    int m_nDepth = 0;        // open elements; the stream's root is 1
    bool m_bInStanza = false;
    bool m_bDropping = false;
    size_t m_nStanzaBytes = 0;
    // The stanza so far, while it is within the bound: its long runs as they came, then what followed the last.
    // Each byte of a long run is copied once, from the read into its piece; the pieces go on as they are.
    std::vector<std::string> m_vecStanzaRuns;
    std::string m_strStanza;
    std::vector<std::string>* m_pOut = nullptr; // where Feed puts what it passes on
    bool m_bOutOpen = false;                     // whether the last piece there takes more bytes
    size_t m_nFirstPieceRoom = 0;                // what the next piece opened reserves
    std::vector<std::string> m_vecJoin;          // the pieces the joining Feed gathers
    size_t m_nDropped = 0;
    std::string m_strCloseReason;
};

} // namespace ktvpokerlib
