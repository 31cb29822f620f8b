// The preprocessor and the sources of CKtvDefinitionParser2: directive lines, conditional sections, includes, the
// file look-up and the conditional expressions, which are read by a second parser over the directive's argument.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "shared/files/CKtvPathResolver.h"
#include "shared/files/KtvPathFunctions.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/defparser/KtvDefParserFunctions.h"

namespace ktvdefparser {

namespace {

bool StartsWith(std::string_view str, std::string_view prefix)
{
    return str.substr(0, prefix.size()) == prefix;
}

// Drops the double quotes at both ends of a directive argument.
TKtvString<char>& StripQuotes(TKtvString<char>& str)
{
    str.TrimLeft('"');
    str.TrimRight('"');
    return str;
}

// A decimal integer as the standard atoi reads it, held to the int range instead of overflowing.
int AtoiClamped(TKtvString<char> const& strText)
{
    long long const n = std::strtoll(strText.c_str(), nullptr, 10);
    return n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : static_cast<int>(n);
}

// Canonical folder text without a trailing delimiter ("/" stays "/"), or empty when the folder does not exist.
TKtvString<char> CanonicalFolder(TKtvString<char> const& strFolder)
{
    if (strFolder.empty())
        return TKtvString<char>();
    TKtvString<char> strReal = KtvGetRealPath(strFolder);
    while (strReal.size() > 1 && strReal.back() == '/')
        strReal.pop_back();
    return strReal;
}

bool IsInsideFolder(TKtvString<char> const& strPath, TKtvString<char> const& strFolder)
{
    if (strFolder.empty())
        return false;
    if (strFolder == "/")
        return true;
    return strPath == strFolder || (StartsWith(strPath, strFolder) && strPath[strFolder.size()] == '/');
}

constexpr size_t kReadChunk = 1 << 16;

bool IsExistingPath(TKtvString<char> const& strPath)
{
    struct stat st;
    return !strPath.empty() && ::stat(strPath.c_str(), &st) == 0;
}

// The first existing platform path a candidate stands for: the text itself when it has no scheme words, otherwise
// the proper path under each known scheme's folder in turn (words that name no scheme are passed over, as the file
// functions do). Empty when none exists.
TKtvString<char> ConcretePathOf(TKtvString<char> const& strCandidate)
{
    std::vector<TKtvString<char>> vecTokens;
    strCandidate.Tokenize(vecTokens, KTV_TOKEN_DELIMITER);
    if (vecTokens.empty())
        return {};
    if (vecTokens.size() == 1)
        return IsExistingPath(vecTokens[0]) ? vecTokens[0] : TKtvString<char>();
    TKtvString<char> strProper = vecTokens.back();
    if (!strProper.empty() && strProper[0] == '/')
        strProper.erase(0, 1);
    CKtvPathResolver const& resolver = CKtvPathResolver::Instance();
    for (size_t i = 0; i + 1 < vecTokens.size(); ++i) {
        TKtvString<char> const* pFolder = resolver.GetSchemeFolder(vecTokens[i], true);
        if (!pFolder)
            continue;
        TKtvString<char> strPath = *pFolder + strProper;
        if (IsExistingPath(strPath))
            return strPath;
    }
    return {};
}

// Canonical absolute form of a platform path (no scheme words are read), or empty.
TKtvString<char> CanonicalPathOf(TKtvString<char> const& strPath)
{
    char* pszReal = ::realpath(strPath.c_str(), nullptr);
    if (!pszReal)
        return {};
    TKtvString<char> strReal(pszReal);
    std::free(pszReal);
    return strReal;
}

// A directive's argument is read by a whole second parser, whose frames weigh far more than one bracket's, so each
// such level counts as several towards the nesting limit.
constexpr int kSubParserNesting = 8;

} // namespace

void CKtvDefinitionParser2::ProcessDirective(SParserFile& source)
{
    // The directive line runs to the line feed (left for the white-space skip to count); "//" ends it early.
    char const* const pData = source.m_pData;
    int32_t const nStart = source.m_nReadPos;
    char const* pLineFeed =
        static_cast<char const*>(std::memchr(pData + nStart, '\n', static_cast<size_t>(source.m_nLength - nStart)));
    int32_t const nLineEnd = pLineFeed ? static_cast<int32_t>(pLineFeed - pData) : source.m_nLength;
    std::string_view line(pData + nStart, static_cast<size_t>(nLineEnd - nStart));
    size_t const nComment = line.find("//");
    if (nComment != std::string_view::npos)
        line = line.substr(0, nComment);
    source.m_nReadPos = nLineEnd;

    if (line.empty() || IsParserSpace(line[0]))
        Fail("Directive not found after #");
    size_t nNameEnd = 0;
    while (nNameEnd < line.size() && !IsParserSpace(line[nNameEnd]))
        ++nNameEnd;
    TKtvString<char> const strName(line.substr(0, nNameEnd));
    m_strTokenText.assign(line.substr(nNameEnd));
    TKtvString<char> strArgument(m_strTokenText);
    TKtvString<char> strTrimmed(strArgument);
    TrimParserString(strTrimmed);
    bool const bActive = source.IsActive();

    if (StartsWith(strName, "ifdef") || StartsWith(strName, "ifndef")) {
        if (!bActive) {
            source.PushCondition(2);
        } else {
            bool const bDefined = m_setDefines.count(PpEvaluateIndentifier(strArgument)) != 0;
            bool const bWanted = StartsWith(strName, "ifdef") ? bDefined : !bDefined;
            source.PushCondition(bWanted ? 1 : 0);
        }
    } else if (StartsWith(strName, "if")) {
        if (!bActive)
            source.PushCondition(2);
        else
            source.PushCondition(PpEvaluateInteger(strArgument) != 0 ? 1 : 0);
    } else if (StartsWith(strName, "elif")) {
        if (source.m_vecConditions.empty())
            Fail("#if/#ifdef not preceeding %s", strName.c_str());
        if (!source.OuterInactive()) {
            int32_t const nTop = source.m_vecConditions.back();
            if (nTop > 0)
                source.SetTopCondition(nTop + 1);
            else if (PpEvaluateInteger(strArgument) != 0)
                source.SetTopCondition(1);
        }
    } else if (StartsWith(strName, "else")) {
        if (source.m_vecConditions.empty())
            Fail("#if/#ifdef not preceeding %s", strName.c_str());
        if (!source.OuterInactive()) {
            if (!strTrimmed.empty())
                Fail("#else should not include any parameters");
            source.SetTopCondition(source.m_vecConditions.back() + 1);
        }
    } else if (StartsWith(strName, "endif")) {
        if (source.m_vecConditions.empty())
            Fail("#if/#ifdef not preceeding %s", strName.c_str());
        if (!strTrimmed.empty())
            Fail("#endif should not include any parameters");
        source.PopCondition();
    } else if (!bActive) {
        // Every other directive counts only where the text is active.
    } else if (StartsWith(strName, "include")) {
        IncludeFile(strTrimmed);
    } else if (StartsWith(strName, "define")) {
        m_setDefines.insert(PpEvaluateIndentifier(strArgument));
    } else if (StartsWith(strName, "undef")) {
        m_setDefines.erase(PpEvaluateIndentifier(strArgument));
    } else if (StartsWith(strName, "error")) {
        Fail("User defined error: %s", StripQuotes(strTrimmed).c_str());
    } else {
        Fail("Unknown directive '#%s'", strName.c_str());
    }
}

void CKtvDefinitionParser2::IncludeFile(TKtvString<char> const& strArgument)
{
    if (strArgument.empty() || strArgument.front() != '"' || strArgument.back() != '"')
        Fail("#include' : expected a filename, found 'identifier': %s", strArgument.c_str());
    TKtvString<char> strName(strArgument);
    StripQuotes(strName);
    if (m_dqSources.size() >= static_cast<size_t>(ms_nMaxNestingDepth))
        Fail("Includes are nested deeper than %d levels", ms_nMaxNestingDepth);
    if (strName.empty())
        Fail("Filename is empty");

    // Names written in a text may come from outside (a server's answer), so an include must stay inside the
    // application's own folders, and a file that is already open would include itself without end. The name is
    // resolved once to one platform path; that path's canonical form is checked and exactly that file is read.
    CheckSchemeWords(strName);
    TKtvString<char> strConcrete;
    TKtvString<char> const strPath = ResolveFilePath(strName, &strConcrete);
    TKtvString<char> strRealPath;
    int64_t nCharged = 0;
    if (!strConcrete.empty()) {
        strRealPath = CanonicalPathOf(strConcrete);
        if (strRealPath.empty() || !IsInsideAllowedFolders(strRealPath))
            Fail("Include of '%s' is outside the application folders", strName.c_str());
        for (SParserFile const& open : m_dqSources)
            if (open.m_strRealPath == strRealPath)
                Fail("Recursive include of '%s'", strName.c_str());
        // Included text counts towards the expansion limit: one small text can include a large file many times.
        struct stat st;
        if (::stat(strRealPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
            nCharged = static_cast<int64_t>(st.st_size) >> 6;
            ChargeExpansion(nCharged);
        }
    }
    SParserFile source = ReadIncludedFile(strName, strPath, strRealPath);
    int64_t const nUnits = static_cast<int64_t>(source.m_nLength) >> 6;
    if (nUnits > nCharged)
        ChargeExpansion(nUnits - nCharged);
    PushSource(std::move(source), true, strRealPath);
}

SParserFile CKtvDefinitionParser2::ReadIncludedFile(TKtvString<char> const& strName, TKtvString<char> const& strPath,
                                                    TKtvString<char> const& strRealPath)
{
    if (strRealPath.empty())
        Fail("%s does not exist", strPath.c_str());
    return ReadSourceFile(strName, strPath, strRealPath);
}

void CKtvDefinitionParser2::CheckSchemeWords(TKtvString<char> const& strName) const
{
    std::vector<TKtvString<char>> vecTokens;
    strName.Tokenize(vecTokens, KTV_TOKEN_DELIMITER);
    CKtvPathResolver const& resolver = CKtvPathResolver::Instance();
    for (size_t i = 0; i + 1 < vecTokens.size(); ++i)
        if (!resolver.GetSchemeFolder(vecTokens[i], true))
            Fail("Unknown path scheme '%s' in '%s'", vecTokens[i].c_str(), strName.c_str());
}

void CKtvDefinitionParser2::PushSource(SParserFile&& source, bool bIncluded, TKtvString<char> const& strRealPath)
{
    source.m_nSourceIndex = static_cast<int32_t>(m_vecSourceNames.size());
    source.m_bIncluded = bIncluded;
    source.m_strRealPath = strRealPath;
    m_vecSourceNames.push_back(source.m_strName);
    m_dqSources.push_back(std::move(source));
    m_pTopSource = &m_dqSources.back();
    // Moving a short text moves its characters, so the data pointer is taken from the source's final place.
    SParserFile& placed = m_dqSources.back();
    if (!placed.m_strContent.empty())
        placed.m_pData = placed.m_strContent.data();
}

TKtvString<char> CKtvDefinitionParser2::ResolveFilePath(TKtvString<char> const& strName,
                                                        TKtvString<char>* pConcrete) const
{
    // An empty base folder simply adds nothing, so the include folders are searched before any file was read too.
    std::vector<TKtvString<char>> vecCandidates = {m_strBaseFolder + strName};
    for (TKtvString<char> const& strFolder : m_vecIncludeFolders) {
        vecCandidates.push_back(strFolder + strName);
        vecCandidates.push_back(m_strBaseFolder + strFolder + strName);
    }
    vecCandidates.push_back(strName);
    for (TKtvString<char> const& strCandidate : vecCandidates) {
        TKtvString<char> strConcrete = ConcretePathOf(strCandidate);
        if (!strConcrete.empty()) {
            if (pConcrete)
                *pConcrete = std::move(strConcrete);
            return strCandidate;
        }
    }
    if (pConcrete)
        pConcrete->clear();
    return strName;
}

SParserFile CKtvDefinitionParser2::ReadFile(TKtvString<char> const& strName)
{
    if (strName.empty())
        Fail("Filename is empty");
    TKtvString<char> strConcrete;
    TKtvString<char> const strPath = ResolveFilePath(strName, &strConcrete);
    if (strConcrete.empty())
        Fail("%s does not exist", strPath.c_str());
    return ReadSourceFile(strName, strPath, strConcrete);
}

SParserFile CKtvDefinitionParser2::ReadSourceFile(TKtvString<char> const& strName, TKtvString<char> const& strPath,
                                                  TKtvString<char> const& strConcrete)
{
    // Only regular files: without blocking on a pipe, and never creating anything.
    int const fd = ::open(strConcrete.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        Fail("failed to open file: %s", strPath.c_str());
    }

    // Read to the end rather than trusting the size, which may change meanwhile; a source's offsets are 32-bit,
    // which bounds the length.
    TKtvString<char> strContent;
    if (st.st_size > 0 && st.st_size < INT32_MAX)
        strContent.reserve(static_cast<size_t>(st.st_size));
    bool bFailed = false;
    for (;;) {
        size_t const nOld = strContent.size();
        if (nOld >= static_cast<size_t>(INT32_MAX) - kReadChunk) {
            bFailed = true;
            break;
        }
        strContent.resize(nOld + kReadChunk);
        ssize_t const nRead = ::read(fd, strContent.data() + nOld, kReadChunk);
        strContent.resize(nOld + (nRead > 0 ? static_cast<size_t>(nRead) : 0));
        if (nRead < 0)
            bFailed = errno != EINTR;
        if (nRead == 0 || bFailed)
            break;
    }
    ::close(fd);
    if (bFailed)
        Fail("failed to open file: %s", strPath.c_str());

    if (m_strBaseFolder.empty())
        SetBaseFolderFromPath(strPath);
    if (StartsWith(strContent, "\xEF\xBB\xBF"))
        strContent.erase(0, 3);

    SParserFile source;
    source.m_strName = strName;
    source.m_strContent = std::move(strContent);
    source.m_pData = source.m_strContent.data();
    source.m_nLength = static_cast<int32_t>(source.m_strContent.size());
    return source;
}

void CKtvDefinitionParser2::SetBaseFolderFromPath(TKtvString<char> const& strPath)
{
    // A path without a delimiter has no folder part (the path helper would hand back the whole name).
    if (strPath.find('/') == TKtvString<char>::npos)
        return;
    TKtvString<char> const strFolder = KtvExtractPath(strPath);
    if (strFolder.empty())
        return;
    CKtvPathResolver const& resolver = CKtvPathResolver::Instance();
    // Empty folders would match every path, so they never count as containing it.
    auto contains = [&](TKtvString<char> const& strPart) {
        return !strPart.empty() && strFolder.find(strPart) != TKtvString<char>::npos;
    };
    if (contains(resolver.GetAppFolder()))
        m_strBaseFolder = resolver.GetAppFolder();
    else if (contains(resolver.GetCacheFolder()))
        m_strBaseFolder = resolver.GetCacheFolder();
    else if (!m_vecIncludeFolders.empty() && contains(m_vecIncludeFolders.front()))
        m_strBaseFolder = m_vecIncludeFolders.front();
    else
        m_strBaseFolder = strFolder;
    if (m_strBaseFolder.back() != CKtvPathResolver::GetPathDelimiter())
        m_strBaseFolder.push_back(CKtvPathResolver::GetPathDelimiter());
}

bool CKtvDefinitionParser2::IsInsideAllowedFolders(TKtvString<char> const& strRealPath) const
{
    CKtvPathResolver const& resolver = CKtvPathResolver::Instance();
    std::vector<TKtvString<char>> vecFolders = {resolver.GetAppFolder(), resolver.GetCacheFolder(),
                                                resolver.GetDocFolder(), resolver.GetTempFolder(), m_strBaseFolder};
    // Before the application is named, the schemes resolve against the working folder.
    if (resolver.GetAppFolder().empty()) {
        TKtvString<char> strWorking;
        if (KtvGetCurrenWorkingFolder(strWorking))
            vecFolders.push_back(strWorking);
    }
    vecFolders.insert(vecFolders.end(), m_vecIncludeFolders.begin(), m_vecIncludeFolders.end());
    for (TKtvString<char> const& strFolder : vecFolders)
        if (IsInsideFolder(strRealPath, CanonicalFolder(strFolder)))
            return true;
    return false;
}

TKtvString<char> CKtvDefinitionParser2::PpEvaluateIndentifier(TKtvString<char> const& strArgument)
{
    CKtvDefinitionParser2 parser(strArgument.c_str(), static_cast<int>(strArgument.size()), m_setDefines, {});
    parser.m_nDepth = m_nDepth + kSubParserNesting - 1;
    try {
        parser.EnterNesting();
        SParserToken const& token = parser.Read();
        if (token.m_nKind != SParserToken::KIND_IDENTIFIER)
            parser.Fail("Expecting preprocessor identificator");
        TKtvString<char> strIdentifier = token.m_strText;
        if (!parser.Read().IsEnd())
            parser.Fail("Illegal preprocessor expression");
        return strIdentifier;
    } catch (CKtvDefParserException const& e) {
        // Raised again here so that the error names this parser's source and line.
        FailMessage(e.what());
    }
}

int CKtvDefinitionParser2::PpEvaluateInteger(TKtvString<char> const& strArgument)
{
    CKtvDefinitionParser2 parser(strArgument.c_str(), static_cast<int>(strArgument.size()), m_setDefines, {});
    parser.m_nDepth = m_nDepth + kSubParserNesting - 1;
    try {
        parser.EnterNesting();
        int const nValue = parser.PpParseStep0();
        if (!parser.Read().IsEnd())
            parser.Fail("Illegal preprocessor expression");
        return nValue;
    } catch (CKtvDefParserException const& e) {
        FailMessage(e.what());
    }
}

int CKtvDefinitionParser2::PpParseStep0()
{
    int nValue = PpParseStep1();
    while (Peek().IsSymbol("||")) {
        Read();
        int const nRight = PpParseStep1();
        nValue = (nValue != 0 || nRight != 0) ? 1 : 0;
    }
    return nValue;
}

int CKtvDefinitionParser2::PpParseStep1()
{
    int nValue = PpParseStep2();
    while (Peek().IsSymbol("&&")) {
        Read();
        int const nRight = PpParseStep2();
        nValue = (nValue != 0 && nRight != 0) ? 1 : 0;
    }
    return nValue;
}

int CKtvDefinitionParser2::PpParseStep2()
{
    if (Peek().IsSymbol('!')) {
        Read();
        EnterNesting();
        int const nValue = PpParseStep2();
        LeaveNesting();
        return nValue == 0 ? 1 : 0;
    }
    return PpParseStep3();
}

int CKtvDefinitionParser2::PpParseStep3()
{
    SParserToken const& token = Read();
    if (token.IsSymbol('(')) {
        EnterNesting();
        int const nValue = PpParseStep0();
        LeaveNesting();
        ExpectSymbol(")");
        return nValue;
    }
    if (token.m_nKind == SParserToken::KIND_IDENTIFIER && token.m_strText == "defined") {
        ExpectSymbol("(");
        SParserToken const& name = Read();
        if (name.m_nKind != SParserToken::KIND_IDENTIFIER)
            Fail("Expecting preprocessor variable name");
        bool const bDefined = m_setDefines.count(name.m_strText) != 0;
        ExpectSymbol(")");
        return bDefined ? 1 : 0;
    }
    if (token.m_nKind == SParserToken::KIND_INTEGER)
        return AtoiClamped(token.m_strText);
    Fail("Illegal preprocessor expression");
}

} // namespace ktvdefparser
