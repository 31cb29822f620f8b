/*
 * Holds the parser's entry points, its error path and the character and token access the grammar
 * builds on. A file constructor just records the name and ParseJson opens it, while the memory
 * constructor pushes its text as source 0 at once, so ParseString can start directly. Reading
 * works on the back of the source deque, which also supplies the line and index for errors.
 * ReadToken holds at most one peeked token.
 */
#include "shared/defparser/CKtvDefinitionParser2.h"

#include <cstdarg>
#include <cstdlib>
#include <utility>

#include "shared/files/KtvPathFunctions.h"

namespace ktvdefparser {

namespace {

std::vector<TKtvString<char>> SplitList(TKtvString<char> const& strList)
{
    std::vector<TKtvString<char>> vec;
    strList.Tokenize(vec, ';');
    return vec;
}

} // namespace

CKtvDefinitionParser2::CKtvDefinitionParser2(TKtvString<char> const& strFileName, TKtvString<char> const& strDefines,
                                             TKtvString<char> const& strIncludeFolders)
    : CKtvDefinitionParser2(strFileName, SplitList(strDefines), SplitList(strIncludeFolders))
{
}

// Duplicate defines collapse in the set; the folders keep their order, which decides which
// candidate is found first.
CKtvDefinitionParser2::CKtvDefinitionParser2(TKtvString<char> const& strFileName,
                                             std::vector<TKtvString<char>> const& vecDefines,
                                             std::vector<TKtvString<char>> const& vecIncludeFolders)
    : m_strFileName(strFileName), m_setDefines(vecDefines.begin(), vecDefines.end()),
      m_vecIncludeFolders(vecIncludeFolders)
{
}

CKtvDefinitionParser2::CKtvDefinitionParser2(char const* pText, int nLength,
                                             std::set<TKtvString<char>> const& setDefines,
                                             std::vector<TKtvString<char>> const& vecIncludeFolders)
    : m_setDefines(setDefines), m_vecIncludeFolders(vecIncludeFolders)
{

    SParserFile source;
    source.m_pData = pText;
    if (pText && nLength > 0)
        source.m_nLength = nLength;
    // Index 0 must match the empty name appended to m_vecSourceNames below, or errors would look
    // up the wrong slot.
    source.m_nSourceIndex = 0;
    m_dqSources.push_back(std::move(source));
    // Taken after the push, because the pointer must refer to the element inside the deque, not to
    // the moved-from local.
    m_pTopSource = &m_dqSources.back();
    m_vecSourceNames.emplace_back();
}

CKtvDefinitionParser2::~CKtvDefinitionParser2() = default;

bool CKtvDefinitionParser2::Parse(CKtvObject& object)
{
    if (m_strFileName.empty() || !KtvFileExists(m_strFileName))
        return false;
    object.Deserialize(m_strFileName);
    return !object.GetParameters().empty();
}

bool CKtvDefinitionParser2::ParseJson(CKtvVariant& value)
{
    if (!m_strFileName.empty()) {
        TKtvString<char> strConcrete;
        ResolveFilePath(m_strFileName, &strConcrete);
        SParserFile source = ReadFile(m_strFileName);
        // With a null buffer realpath allocates the result, so it is copied into strRealPath
        // before being freed; a failed lookup leaves the path empty.
        char* pszReal = strConcrete.empty() ? nullptr : ::realpath(strConcrete.c_str(), nullptr);
        TKtvString<char> const strRealPath(pszReal ? pszReal : "");
        std::free(pszReal);
        PushSource(std::move(source), false, strRealPath);
    }
    StoreObject(value);
    return true;
}

bool CKtvDefinitionParser2::ParseJson(CKtvObject& object)
{
    CKtvVariant value;
    ParseJson(value);
    // A document whose top is an array or a scalar has no parameters to give; saying so beats an empty object.
    if (value.GetType() != CKtvVariant::Type::MAP)
        Fail("Expecting an object at the top level of the document");
    // Cleared only after the parse and the type check have passed, so an error leaves the caller's
    // object untouched.
    object.Clear();
    object.Copy(value.AsMap());
    return true;
}

bool CKtvDefinitionParser2::ParseString(CKtvVariant& value)
{
    if (m_dqSources.empty())
        return false;
    // A value that is already a MAP keeps its entries and the content is stored into it; any other
    // type is reset first.
    if (value.GetType() != CKtvVariant::Type::MAP)
        value.Reset(CKtvVariant::Type::MAP, true);
    StoreObjectContent(value, ROOT_CONTENT);
    return true;
}

bool CKtvDefinitionParser2::ParseString(CKtvObject& object)
{
    if (m_dqSources.empty())
        return false;
    CKtvVariant value;
    ParseString(value);
    object.Clear();
    object.Copy(value.AsMap());
    return true;
}

void CKtvDefinitionParser2::ReportError(TKtvString<char> const& strMessage) const
{
    if (m_dqSources.empty())
        throw CKtvDefParserException(strMessage, -1, -1);
    SParserFile const& source = m_dqSources.back();
    throw CKtvDefParserException(strMessage, source.m_nLine, source.m_nSourceIndex);
}

void CKtvDefinitionParser2::FailMessage(TKtvString<char> const& strMessage) const
{
    ReportError(strMessage);
    // An override of ReportError must not let the parse go on past an error.
    throw CKtvDefParserException(strMessage, -1, -1);
}

void CKtvDefinitionParser2::Fail(char const* pszFormat, ...) const
{
    TKtvString<char> strMessage;
    va_list args;
    va_start(args, pszFormat);
    strMessage.FormatV(pszFormat, args);
    // Must come before FailMessage, which throws and never returns here.
    va_end(args);
    FailMessage(strMessage);
}

bool CKtvDefinitionParser2::IsCompleted() const
{
    return IsEOF();
}

// Looks at the top source alone and ignores a peeked token, so it can be true while one is still
// pending.
bool CKtvDefinitionParser2::IsEOF() const
{
    return m_dqSources.empty() || m_dqSources.back().AtEnd();
}

// The end raises an error instead of returning a marker, so a zero byte stays an ordinary
// character. The line count moves only when a newline is consumed, not when it is peeked.
char CKtvDefinitionParser2::ReadChar(bool bAdvance, char const** ppCharacter)
{
    if (IsEOF())
        Fail("Unexpected EOF");
    SParserFile& source = m_dqSources.back();
    char const* p = source.m_pData + source.m_nReadPos;
    if (ppCharacter)
        *ppCharacter = p;
    if (bAdvance) {
        ++source.m_nReadPos;
        if (*p == '\n')
            ++source.m_nLine;
    }
    return *p;
}

char const* CKtvDefinitionParser2::GetCurrentInputPointer()
{
    if (IsEOF())
        Fail("Unexpected EOF");
    SParserFile const& source = m_dqSources.back();
    return source.m_pData + source.m_nReadPos;
}

int64_t CKtvDefinitionParser2::GetCurrentTag() const
{
    if (m_dqSources.empty())
        return -1;
    SParserFile const& source = m_dqSources.back();
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(source.m_nSourceIndex)) << 32) |
                                static_cast<uint32_t>(source.m_nLine));
}

// Peek, Peek, Read yields the same token three times; the next call scans a new one into m_Token,
// overwriting what earlier references see.
SParserToken const& CKtvDefinitionParser2::ReadToken(bool bTake)
{
    if (m_bPending) {
        if (bTake)
            m_bPending = false;
        return m_Token;
    }
    ScanToken(m_Token);
    m_bPending = !bTake;
    return m_Token;
}

void CKtvDefinitionParser2::ExpectSymbol(char const* pszSymbol)
{
    SParserToken const& token = Read();
    // A one-character symbol such as "{" uses the char overload; longer ones are compared as text.
    if (pszSymbol[0] && !pszSymbol[1] ? token.IsSymbol(pszSymbol[0]) : token.IsSymbol(pszSymbol))
        return;
    if (token.IsEnd())
        Fail("Expecting '%s' symbol, but got %s", pszSymbol, "EOF");
    Fail("Expecting '%s' symbol, but got '%s'", pszSymbol, token.m_strText.c_str());
}

// Integer tokens count as keys too, through their text. The result is a copy, so it survives the
// next read.
TKtvString<char> CKtvDefinitionParser2::ExpectKey()
{
    SParserToken const& token = Read();
    if (token.m_nKind != SParserToken::KIND_IDENTIFIER && token.m_nKind != SParserToken::KIND_STRING &&
        token.m_nKind != SParserToken::KIND_INTEGER)
        Fail("Expecting object key (string), but got '%s'", token.m_strText.c_str());
    return token.m_strText;
}

bool CKtvDefinitionParser2::IsCppCommentLine(TKtvString<char> const& strText)
{
    return strText.size() >= 2 && strText[0] == '/' && strText[1] == '/';
}

} // namespace ktvdefparser
