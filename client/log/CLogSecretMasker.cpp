#include "client/log/CLogSecretMasker.h"

#include <array>
#include <cctype>

namespace {

constexpr size_t npos = std::string_view::npos;

bool IsNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
}

bool EndsWithNoCase(std::string_view name, std::string_view suffix)
{
    if (name.size() < suffix.size())
        return false;
    const std::string_view tail = name.substr(name.size() - suffix.size());
    for (size_t i = 0; i < suffix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(tail[i])) != suffix[i])
            return false;
    }
    return true;
}

// The SASL <auth> element carries the credentials of the PLAIN mechanism, and <response> the client's answers to
// a challenge-response mechanism's challenges (its proof or digest of the password).
bool IsSaslCredentials(std::string_view name)
{
    return (name.size() == 4 && EndsWithNoCase(name, "auth")) || (name.size() == 8 && EndsWithNoCase(name, "response"));
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Where an unquoted value ends (besides blanks and line ends).
bool IsValueDelimiter(char c)
{
    switch (c) {
    case ' ':
    case '\t':
    case '&':
    case ',':
    case ';':
    case '}':
    case ')':
    case ']':
    case '<':
    case '>':
    case '"':
    case '\'':
        return true;
    default:
        return false;
    }
}

} // namespace

std::string CLogSecretMasker::Mask(std::string_view text)
{
    CLogSecretMasker masker(text);
    masker.Run();
    return std::move(masker.m_out);
}

void CLogSecretMasker::Run()
{
    m_out.reserve(m_text.size());
    ScanRange(0, m_text.size(), true);
    m_out.append(m_text.substr(m_nCopied));
}

void CLogSecretMasker::ScanRange(size_t nFrom, size_t nTo, bool bElements)
{
    const size_t nOuterLimit = m_nLimit;
    m_nLimit = nTo;
    size_t i = nFrom;
    while (i < nTo) {
        if (EncodedLength(i) > 0) {
            i += 3; // "%22token": the encoding is not part of the name
            continue;
        }
        if (!IsNameChar(m_text[i])) {
            ++i;
            continue;
        }
        const size_t nEnd = NameEnd(i);
        const std::string_view name = m_text.substr(i, nEnd - i);
        bool bWholeLine = false;
        const bool bSecret = IsSecretName(name, bWholeLine);
        size_t nNext = npos;
        if (bElements && i > 0 && m_text[i - 1] == '<' && (bSecret || IsSaslCredentials(name)))
            nNext = MaskElementContent(nEnd);
        if (nNext == npos && bSecret)
            nNext = MaskAssignedValue(nEnd, bWholeLine);
        i = nNext == npos ? nEnd : nNext;
    }
    m_nLimit = nOuterLimit;
}

size_t CLogSecretMasker::NameEnd(size_t nAt) const
{
    while (nAt < m_nLimit && IsNameChar(m_text[nAt]))
        ++nAt;
    return nAt;
}

bool CLogSecretMasker::IsSecretName(std::string_view name, bool& bWholeLine)
{
    static constexpr std::array<std::string_view, 11> kKeys = {
        "password", "passwd", "pwd", "pass", "token", "ticket", "secret", "authorization", "sessionid", "cookie",
        "castgc"};
    bWholeLine = EndsWithNoCase(name, "authorization") || EndsWithNoCase(name, "cookie");
    for (std::string_view key : kKeys) {
        if (!EndsWithNoCase(name, key))
            continue;
        // Long keys end compound names ("ketratoken"); the short ones only after a separator ("db_pass").
        const size_t nBefore = name.size() - key.size();
        if (nBefore == 0 || key.size() >= 5 || name[nBefore - 1] == '_' || name[nBefore - 1] == '-' ||
            name[nBefore - 1] == '.')
            return true;
    }
    return false;
}

size_t CLogSecretMasker::MaskAssignedValue(size_t nEnd, bool bWholeLine)
{
    const size_t nKeyQuote = QuoteLength(nEnd);
    size_t k = SkipBlanks(nEnd + nKeyQuote);
    const size_t nSeparator = SeparatorLength(k);
    if (nSeparator == 0)
        return npos;
    // Only a header line ("Authorization: Bearer X") runs to its end; a quoted or assigned value does not.
    bWholeLine = bWholeLine && nKeyQuote == 0 && m_text[k] == ':';
    k = SkipBlanks(k + nSeparator);
    const size_t nQuote = bWholeLine ? 0 : QuoteLength(k);
    const size_t nStart = k + nQuote;
    const size_t nValueEnd =
        nQuote > 0 ? QuotedValueEnd(nStart, m_text.substr(k, nQuote)) : PlainValueEnd(nStart, bWholeLine);
    EmitMasked(nStart, nValueEnd);
    return nValueEnd;
}

size_t CLogSecretMasker::MaskElementContent(size_t nNameEnd)
{
    if (nNameEnd >= m_nLimit)
        return npos;
    const char c = m_text[nNameEnd];
    if (c != '>' && c != '/' && c != ' ' && c != '\t' && c != '\r' && c != '\n')
        return npos;
    // Elements are met in order: the '>' found for one is reused while it lies ahead (no rescans of a long line).
    if (m_nTagEnd != npos && m_nTagEnd < nNameEnd)
        m_nTagEnd = m_text.find('>', nNameEnd);
    const size_t nTagEnd = m_nTagEnd;
    if (nTagEnd == npos || nTagEnd >= m_nLimit)
        return npos;
    // The start tag's attributes are scanned as any text (without elements inside, so this nests once only).
    ScanRange(nNameEnd, nTagEnd, false);
    if (m_text[nTagEnd - 1] == '/')
        return nTagEnd + 1; // <password/>: no content
    const size_t nStart = nTagEnd + 1;
    size_t nContentEnd = m_text.find('<', nStart);
    if (nContentEnd == npos || nContentEnd > m_nLimit)
        nContentEnd = m_nLimit;
    EmitMasked(nStart, nContentEnd);
    return nContentEnd;
}

size_t CLogSecretMasker::QuotedValueEnd(size_t nAt, std::string_view quote) const
{
    // The value is read as its quoting decodes it ("\"" inside \"..\", "%22" inside %22..%22); it ends at a quote
    // that no backslash escapes.
    const char cQuote = quote.back() == '2' ? '"' : quote.back();
    bool bEscaped = false;
    while (nAt < m_nLimit) {
        char c = m_text[nAt];
        size_t nLength = 1;
        if (quote.size() == 2 && c == '\\' && nAt + 1 < m_nLimit) {
            c = m_text[nAt + 1];
            nLength = 2;
        } else if (quote.size() == 3 && EncodedLength(nAt) > 0) {
            c = static_cast<char>(HexValue(m_text[nAt + 1]) * 16 + HexValue(m_text[nAt + 2]));
            nLength = 3;
        }
        if (!bEscaped && c == cQuote)
            return nAt;
        bEscaped = !bEscaped && c == '\\';
        nAt += nLength;
    }
    return m_nLimit;
}

size_t CLogSecretMasker::PlainValueEnd(size_t nAt, bool bWholeLine) const
{
    for (; nAt < m_nLimit; ++nAt) {
        const char c = m_text[nAt];
        if (c == '\r' || c == '\n')
            break;
        if (bWholeLine)
            continue;
        if (IsValueDelimiter(c))
            break;
        if (EncodedLength(nAt) > 0 &&
            IsValueDelimiter(static_cast<char>(HexValue(m_text[nAt + 1]) * 16 + HexValue(m_text[nAt + 2]))))
            break;
    }
    return nAt;
}

size_t CLogSecretMasker::QuoteLength(size_t nAt) const
{
    if (nAt >= m_nLimit)
        return 0;
    if (m_text[nAt] == '"' || m_text[nAt] == '\'')
        return 1;
    if (m_text[nAt] == '\\' && nAt + 1 < m_nLimit && m_text[nAt + 1] == '"')
        return 2;
    if (EncodedLength(nAt) > 0 && m_text[nAt + 1] == '2' && m_text[nAt + 2] == '2')
        return 3;
    return 0;
}

size_t CLogSecretMasker::SeparatorLength(size_t nAt) const
{
    if (nAt >= m_nLimit)
        return 0;
    if (m_text[nAt] == '=' || m_text[nAt] == ':')
        return 1;
    if (EncodedLength(nAt) > 0 && m_text[nAt + 1] == '3') {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(m_text[nAt + 2])));
        if (c == 'd' || c == 'a')
            return 3;
    }
    return 0;
}

size_t CLogSecretMasker::EncodedLength(size_t nAt) const
{
    return nAt + 2 < m_nLimit && m_text[nAt] == '%' && HexValue(m_text[nAt + 1]) >= 0 &&
                   HexValue(m_text[nAt + 2]) >= 0
               ? 3
               : 0;
}

size_t CLogSecretMasker::SkipBlanks(size_t nAt) const
{
    while (nAt < m_nLimit && (m_text[nAt] == ' ' || m_text[nAt] == '\t'))
        ++nAt;
    return nAt;
}

void CLogSecretMasker::EmitMasked(size_t nValueStart, size_t nValueEnd)
{
    if (nValueEnd <= nValueStart)
        return;
    m_out.append(m_text.substr(m_nCopied, nValueStart - m_nCopied));
    m_out += "***";
    m_nCopied = nValueEnd;
}
