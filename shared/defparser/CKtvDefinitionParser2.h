#pragma once
// CKtvDefinitionParser2: reads ".rdf.bin" definition files, JSON texts and the text definition language (a superset
// of JSON with comments, a preprocessor, templates, repetition, key patterns and the "." and "+" operators) into
// variants and objects. Every error of the text raises CKtvDefParserException naming the source and line.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"
#include "shared/text/TKtvString.h"
#include "shared/defparser/CKtvDefParserException.h"
#include "shared/defparser/SParserFile.h"
#include "shared/defparser/SParserObjectContext.h"
#include "shared/defparser/SParserToken.h"

namespace ktvdefparser {

class CKtvDefinitionParser2
{
public:
    enum eObjectContentType {
        ROOT_CONTENT = 0,        // the top level of a definition text
        OBJECT_CONTENT = 1,      // between { and }
        TEMPLATE_EXTRA_DATA = 2, // between : and > of a template element in a vector
    };

    // Deepest nesting of vectors, maps, template data and preprocessor expressions a text may have; also the
    // deepest value a template, a key pattern or an operator may build. Deeper input is an error, so that neither
    // the parser nor the recursive users of its values can run out of stack.
    static constexpr int ms_nMaxNestingDepth = 512;
    // Most value nodes (and 64-byte pieces of text) that templates, repetition and the operators may create in one
    // parser: a few input bytes can ask for a great many copies, and this keeps memory and time bounded.
    static constexpr int64_t ms_nMaxExpansion = int64_t(1) << 20;

    // File parsers: the symbols and the include folders each as one text split at ';', or as vectors.
    CKtvDefinitionParser2(TKtvString<char> const& strFileName, TKtvString<char> const& strDefines,
                          TKtvString<char> const& strIncludeFolders);
    CKtvDefinitionParser2(TKtvString<char> const& strFileName, std::vector<TKtvString<char>> const& vecDefines,
                          std::vector<TKtvString<char>> const& vecIncludeFolders);
    // A text in memory of exactly nLength bytes (not copied: it must outlive the parser); a length of 0 or less, or
    // no text, is an empty text. Zero bytes inside the length are read like any other character.
    CKtvDefinitionParser2(char const* pText, int nLength, std::set<TKtvString<char>> const& setDefines,
                          std::vector<TKtvString<char>> const& vecIncludeFolders);
    virtual ~CKtvDefinitionParser2();

    CKtvDefinitionParser2(CKtvDefinitionParser2 const&) = delete;
    CKtvDefinitionParser2& operator=(CKtvDefinitionParser2 const&) = delete;

    // Loads the binary ".rdf.bin" file named at construction; true when the object then holds a parameter.
    bool Parse(CKtvObject& object);
    // Reads one value expression (opening the named file first, if any); the text after it is not read.
    bool ParseJson(CKtvVariant& value);
    // As above; the value must be a map, whose entries replace the object's parameters.
    bool ParseJson(CKtvObject& object);
    // Reads root content into the value (a NONE value becomes a MAP); false when no source is open.
    bool ParseString(CKtvVariant& value);
    bool ParseString(CKtvObject& object);

    // Raises CKtvDefParserException with the message, the top source's line and its index.
    virtual void ReportError(TKtvString<char> const& strMessage) const;
    // True when no source is open or the top source is read to its end.
    virtual bool IsCompleted() const;
    // Looks a file up (base folder, include folders, the name itself) and returns it as a new source.
    virtual SParserFile ReadFile(TKtvString<char> const& strName);
    // Reads the source an include names once the checks passed: strPath is the name as resolved, strRealPath the
    // canonical path of the file it found (empty when none exists). The default reads exactly strRealPath.
    virtual SParserFile ReadIncludedFile(TKtvString<char> const& strName, TKtvString<char> const& strPath,
                                         TKtvString<char> const& strRealPath);

    // The names of every source opened, for CKtvDefParserException::what.
    SParserObjectContext const& GetObjectContext() const { return m_vecSourceNames; }
    TKtvString<char> const& GetBaseFolder() const { return m_strBaseFolder; }
    std::set<TKtvString<char>> const& GetDefines() const { return m_setDefines; }

    // Scanner access.
    char ReadChar(bool bAdvance, char const** ppCharacter = nullptr);
    bool IsEOF() const;
    char const* GetCurrentInputPointer();
    // The top source's index in the high 32 bits and its line in the low 32 bits; -1 without a source.
    int64_t GetCurrentTag() const;
    // The next token; with false it stays pending (a peek). The reference is valid until the next read.
    SParserToken const& ReadToken(bool bTake);
    SParserToken const& Peek() { return ReadToken(false); }
    SParserToken const& Read() { return ReadToken(true); }
    void ExpectSymbol(char const* pszSymbol);
    TKtvString<char> ExpectKey();

    static bool IsCppCommentLine(TKtvString<char> const& strText);

protected:
    // Grammar. Each Store* returns the height of what it built (0 for a scalar, 1 + the deepest element for a
    // container) so that derived values can be held to the nesting limit.
    int StoreObject(CKtvVariant& value);
    int StoreObject0(CKtvVariant& value);
    int StoreObjectContent(CKtvVariant& target, eObjectContentType eType);
    int StoreVector(CKtvVariant& vector);
    // 0 when the key is no pattern (the caller stores it plainly); else the number of its parts, the value set.
    int SetObjectValueByKeysPattern(TKtvString<char> const& strKey, CKtvVariant& target, CKtvVariant&& value);
    // Returns the height of the result.
    int ConcatObjects(CKtvVariant& left, CKtvVariant const& right, int nLeftHeight, int nRightHeight);
    void AddObjects(CKtvVariant& left, CKtvVariant const& right);

    // Preprocessor.
    TKtvString<char> PpEvaluateIndentifier(TKtvString<char> const& strArgument);
    int PpEvaluateInteger(TKtvString<char> const& strArgument);
    int PpParseStep0();
    int PpParseStep1();
    int PpParseStep2();
    int PpParseStep3();

private:
    [[noreturn]] void Fail(char const* pszFormat, ...) const
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    [[noreturn]] void FailMessage(TKtvString<char> const& strMessage) const;

    // Scanner (CKtvDefinitionParser2Scanner.cpp).
    void ScanToken(SParserToken& token);
    void SkipInactive(SParserFile& source);
    void SkipBlockComment(SParserFile& source);
    void ScanNumber(SParserFile& source, SParserToken& token);
    void ScanIdentifier(SParserFile& source, SParserToken& token);
    void ScanString(SParserFile& source, SParserToken& token);
    void AppendEscape(SParserFile& source, char cEscape, TKtvString<char>& strText);
    unsigned ReadHexDigits(SParserFile& source, int nCount);

    // Preprocessor and sources (CKtvDefinitionParser2Preprocessor.cpp).
    void ProcessDirective(SParserFile& source);
    void IncludeFile(TKtvString<char> const& strArgument);
    void PushSource(SParserFile&& source, bool bIncluded, TKtvString<char> const& strRealPath);
    // The first candidate (base folder, include folders, the name itself) that exists, and into pConcrete the one
    // platform path it stands for (empty, with the name returned, when none exists).
    TKtvString<char> ResolveFilePath(TKtvString<char> const& strName, TKtvString<char>* pConcrete) const;
    // Reads exactly the platform path; strPath is the name as resolved, for messages and the base folder.
    SParserFile ReadSourceFile(TKtvString<char> const& strName, TKtvString<char> const& strPath,
                               TKtvString<char> const& strConcrete);
    // An include names only the known schemes: any other word in front of the path is an error.
    void CheckSchemeWords(TKtvString<char> const& strName) const;
    void SetBaseFolderFromPath(TKtvString<char> const& strPath);
    bool IsInsideAllowedFolders(TKtvString<char> const& strRealPath) const;

    // Grammar pieces kept out of the recursive functions (CKtvDefinitionParser2Grammar.cpp).
    void StoreInteger(CKtvVariant& value, TKtvString<char> const& strText);
    void StoreReal(CKtvVariant& value, TKtvString<char> const& strText);
    int StoreTemplateCopy(CKtvVariant& value);
    int StoreEntry(CKtvVariant& target, eObjectContentType eType);
    int StoreContentTemplate(CKtvVariant& target, eObjectContentType eType);
    int StoreVectorTemplate(CKtvVariant::VariantVector& vec);
    int StoreRepetition(CKtvVariant::VariantVector& vec);

    // Limits (CKtvDefinitionParser2Grammar.cpp).
    void EnterNesting();
    void LeaveNesting() { --m_nDepth; }
    void CheckPlacedHeight(int nHeight) const;
    void ChargeExpansion(int64_t nUnits);
    // Charges a deep copy of the value and returns its height.
    int ChargeDeepCopy(CKtvVariant const& value);
    // A charged deep copy, so that what an operator places never shares elements with its source; null stays null.
    std::shared_ptr<CKtvVariant> ChargedCopy(std::shared_ptr<CKtvVariant> const& pSource);
    void PopClosingBracket(char cClosing);
    CKtvVariant const& FindTemplate(TKtvString<char> const& strName, char const* pszMissingFormat) const;

    TKtvString<char> m_strFileName;
    TKtvString<char> m_strBaseFolder;
    std::set<TKtvString<char>> m_setDefines;
    std::vector<TKtvString<char>> m_vecIncludeFolders;
    std::map<TKtvString<char>, std::shared_ptr<CKtvVariant>> m_mapTemplates;
    SParserToken m_Token; // the pending (peeked) token
    bool m_bPending = false;
    TKtvString<char> m_strTokenText; // scanner scratch: the directive line
    SParserObjectContext m_vecSourceNames;
    std::deque<SParserFile> m_dqSources;
    SParserFile* m_pTopSource = nullptr; // m_dqSources.back(), looked up once per push and pop, not per token
    std::deque<char> m_dqBrackets;

    int m_nDepth = 0;         // open vectors, maps, template data and preprocessor levels
    int64_t m_nExpansion = 0; // units created by templates, repetition and the operators
};

} // namespace ktvdefparser
