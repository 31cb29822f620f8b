// The grammar of CKtvDefinitionParser2: values, vectors, object content, templates, repetition, key patterns and the
// "." and "+" operators, with the limits that keep nesting and expansion bounded.

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <utility>

#include <locale.h>

#include "shared/defparser/CKtvDefinitionParser2.h"

#if defined(__GNUC__)
// Where this expands to nothing the grammar behaves the same; only the stack used per nesting
// level can differ.
#define KTV_PARSER_COLD __attribute__((noinline))
#else
#define KTV_PARSER_COLD
#endif

namespace ktvdefparser {

namespace {

using Type = CKtvVariant::Type;

// One unit of the expansion budget stands for one value in a copied tree; null pointers inside
// containers cost nothing.
constexpr int64_t kUnitsPerNode = 1;
// Texts and keys are charged by the 64-byte piece, beside their node.
constexpr int kTextShift = 6;

// Relies on the enumerators from BYTE to DOUBLE standing next to each other: a type inserted
// between them becomes numeric for AddObjects.
bool IsNumericKind(Type eType)
{
    return eType >= Type::BYTE && eType <= Type::DOUBLE;
}

bool IsContainer(Type eType)
{
    return eType == Type::VECTOR || eType == Type::MAP;
}

// Rounds down, so 63 bytes cost 0, 64 bytes cost 1 and 130 bytes cost 2; the unit of the node
// itself covers short texts.
int64_t TextUnits(size_t nBytes)
{
    return static_cast<int64_t>(nBytes >> kTextShift);
}

// Height and size of a value's full tree (shared elements counted each time they are reached). Stops with false as
// soon as the units pass nBudget, so a value that shares its elements many times over costs no more than the budget.
bool MeasureTree(CKtvVariant const& value, int64_t nBudget, int nDepth, int64_t& nUnits, int& nHeight)
{
    // Height counts container levels: a scalar is 0, an empty container 1, and [[1]] is 2. nUnits,
    // in contrast, is a running total shared by the whole recursion and must start at zero in the
    // outermost call.
    nHeight = 0;
    nUnits += kUnitsPerNode;
    if (value.GetType() == Type::STRING)
        nUnits += TextUnits(value.AsString().size());
    // The depth test bounds this function's own recursion. It gives the same false as a spent
    // budget, so callers report both as too much expansion.
    if (nUnits > nBudget || nDepth > 2 * CKtvDefinitionParser2::ms_nMaxNestingDepth)
        return false;
    auto visit = [&](CKtvVariant const* pChild) {
        int nChildHeight = 0;
        // A null child adds no units but still makes its parent at least 1 high, like a scalar
        // child.
        if (pChild && !MeasureTree(*pChild, nBudget, nDepth + 1, nUnits, nChildHeight))
            return false;
        nHeight = std::max(nHeight, nChildHeight + 1);
        return true;
    };
    if (value.GetType() == Type::VECTOR) {
        if (value.AsVector().empty())
            nHeight = 1;
        for (auto const& pElement : value.AsVector())
            if (!visit(pElement.get()))
                return false;
    } else if (value.GetType() == Type::MAP) {
        if (value.AsMap().empty())
            nHeight = 1;
        for (auto const& entry : value.AsMap()) {
            // Key units are added after the node's own budget test, so the total can end slightly
            // above nBudget with true returned. Callers therefore still pass the total to
            // ChargeExpansion, which tests it again.
            nUnits += TextUnits(entry.first.size());
            if (!visit(entry.second.get()))
                return false;
        }
    }
    return true;
}

// Accepts digits only, so signs and spaces are refused before the conversion. A number too large
// for unsigned long becomes ULONG_MAX and still returns true, which leaves the rejection to the
// caller's comparison with the vector size.
bool ParseDecimalIndex(TKtvString<char> const& strText, unsigned long& nIndex)
{
    if (strText.empty())
        return false;
    for (char c : strText)
        if (c < '0' || c > '9')
            return false;
    auto const result = std::from_chars(strText.data(), strText.data() + strText.size(), nIndex);
    if (result.ec == std::errc::result_out_of_range)
        nIndex = ULONG_MAX;
    return true;
}

locale_t CLocale()
{
    // Created on the first call and kept for the life of the process, so parsing many reals does
    // not build a locale each time.
    static locale_t const s_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return s_locale;
}

} // namespace

// Called before descending into a bracket, which bounds the parser's recursion and not just the
// result. Each successful call needs a matching LeaveNesting(), otherwise later siblings would
// count as nested deeper.
void CKtvDefinitionParser2::EnterNesting()
{
    if (++m_nDepth > ms_nMaxNestingDepth)
        Fail("Nesting is deeper than %d levels", ms_nMaxNestingDepth);
}

// Covers values that arrive ready-made, such as template copies, and so never passed through
// EnterNesting() level by level. With m_nDepth at 3, a value of height 2 reaches level 5.
void CKtvDefinitionParser2::CheckPlacedHeight(int nHeight) const
{
    if (m_nDepth + nHeight > ms_nMaxNestingDepth)
        Fail("Nesting is deeper than %d levels", ms_nMaxNestingDepth);
}

void CKtvDefinitionParser2::ChargeExpansion(int64_t nUnits)
{
    // Compares with what is left instead of adding first, so a huge nUnits cannot overflow the
    // sum. Fail() leaves by exception, so a refused charge is not added to the total.
    if (nUnits > ms_nMaxExpansion - m_nExpansion)
        Fail("Templates, repetition and operators create more than %lld values",
             static_cast<long long>(ms_nMaxExpansion));
    m_nExpansion += nUnits;
}

// Charges for a full copy of value and returns its height. Callers do this before CopyFrom(), so
// an oversized tree is refused before memory is spent on it.
int CKtvDefinitionParser2::ChargeDeepCopy(CKtvVariant const& value)
{
    int64_t nUnits = 0;
    int nHeight = 0;
    // The measurement stopped early, so nUnits is incomplete; charging one unit more than the
    // whole limit forces the usual error.
    if (!MeasureTree(value, ms_nMaxExpansion - m_nExpansion, 0, nUnits, nHeight))
        ChargeExpansion(ms_nMaxExpansion + 1);
    ChargeExpansion(nUnits);
    return nHeight;
}

std::shared_ptr<CKtvVariant> CKtvDefinitionParser2::ChargedCopy(std::shared_ptr<CKtvVariant> const& pSource)
{
    if (!pSource)
        return nullptr;
    ChargeDeepCopy(*pSource);
    auto pCopy = std::make_shared<CKtvVariant>();
    pCopy->CopyFrom(*pSource);
    return pCopy;
}

// Only matches the bracket against the innermost open one. The closing token has merely been
// peeked at by then and stays in the stream for the ExpectSymbol() in StoreObject0.
void CKtvDefinitionParser2::PopClosingBracket(char cClosing)
{
    if (m_dqBrackets.empty())
        Fail("Unexpected closing parenthes '%c'", cClosing);
    if (m_dqBrackets.back() != cClosing)
        Fail("Wrong closing parentheses! Expecting '%c', but got '%c'", cClosing, m_dqBrackets.back());
    m_dqBrackets.pop_back();
}

// pszMissingFormat must hold exactly one %s, for the name. The returned reference points into the
// stored template, so it must not be kept across a redefinition of the same name.
CKtvVariant const& CKtvDefinitionParser2::FindTemplate(TKtvString<char> const& strName,
                                                       char const* pszMissingFormat) const
{
    auto const it = m_mapTemplates.find(strName);
    if (it == m_mapTemplates.end())
        Fail(pszMissingFormat, strName.c_str());
    return *it->second;
}

// Reads one operand, then folds operators from left to right into value. Both operators rank
// equally, so a . b + c means (a . b) + c. Returns the height of the combined value.
int CKtvDefinitionParser2::StoreObject(CKtvVariant& value)
{
    int nHeight = StoreObject0(value);
    for (;;) {
        SParserToken const& token = Peek();
        // Remembered before Read(), because token is a reference into the parser and need not show
        // the operator once reading moves on.
        bool const bConcat = token.IsSymbol('.');
        if (!bConcat && !token.IsSymbol('+'))
            return nHeight;
        Read();
        CKtvVariant right;
        int const nRightHeight = StoreObject0(right);
        if (bConcat) {
            nHeight = ConcatObjects(value, right, nHeight, nRightHeight);
        } else {
            AddObjects(value, right);
            // Adding merges elements at their own level, so the sum is never higher than the
            // higher operand. Concatenation can be, through key patterns, which is why
            // ConcatObjects works out its own height.
            nHeight = std::max(nHeight, nRightHeight);
        }
        CheckPlacedHeight(nHeight);
    }
}

int CKtvDefinitionParser2::StoreObject0(CKtvVariant& value)
{
    SParserToken const& token = Read();
    switch (token.m_nKind) {
    case SParserToken::KIND_NULL:
        value.Clear();
        return 0;
    case SParserToken::KIND_IDENTIFIER:
    case SParserToken::KIND_STRING:
        value = token.m_strText;
        return 0;
    case SParserToken::KIND_BOOLEAN:
        value = token.m_strText == "true";
        return 0;
    case SParserToken::KIND_INTEGER:
        StoreInteger(value, token.m_strText);
        return 0;
    case SParserToken::KIND_REAL:
        StoreReal(value, token.m_strText);
        return 0;
    case SParserToken::KIND_SYMBOL:
        if (token.IsSymbol('?')) {
            value.Clear();
            return 0;
        }
        if (token.IsSymbol('<'))
            return StoreTemplateCopy(value);
        if (token.IsSymbol('[')) {
            EnterNesting();
            // The expected closer is pushed before the content is read. StoreVector pops it on
            // seeing the closing token, and ExpectSymbol then consumes that token; the + 1 counts
            // this vector's own level.
            m_dqBrackets.push_back(']');
            value.Reset(Type::VECTOR, true);
            int const nHeight = StoreVector(value) + 1;
            ExpectSymbol("]");
            LeaveNesting();
            return nHeight;
        }
        if (token.IsSymbol('{')) {
            EnterNesting();
            m_dqBrackets.push_back('}');
            value.Reset(Type::MAP, true);
            int const nHeight = StoreObjectContent(value, OBJECT_CONTENT) + 1;
            ExpectSymbol("}");
            LeaveNesting();
            return nHeight;
        }
        break;
    default:
        break;
    }
    Fail("Illegal object value '%s'", token.m_strText.c_str());
}

// The rarer branches of the grammar live in functions of their own, kept out of line, so that the frames of the
// three functions that recurse once per nesting level stay small.

KTV_PARSER_COLD void CKtvDefinitionParser2::StoreInteger(CKtvVariant& value, TKtvString<char> const& strText)
{
    // from_chars does not take a 0x prefix, so it is skipped here and base 16 chosen. Only a
    // lower-case x without a sign before it counts: in -0x10 the decimal reading stops at the x
    // and the text is refused.
    bool const bHex = strText.size() >= 2 && strText[0] == '0' && strText[1] == 'x';
    char const* pBegin = strText.data() + (bHex ? 2 : 0);
    char const* pEnd = strText.data() + strText.size();
    long long nValue = 0;
    auto const result = std::from_chars(pBegin, pEnd, nValue, bHex ? 16 : 10);
    if (result.ptr != pEnd || pBegin == pEnd ||
        (result.ec != std::errc() && result.ec != std::errc::result_out_of_range))
        Fail("Illegal integer '%s'", strText.c_str());
    // from_chars leaves nValue untouched when the number does not fit, so it is set to the nearest
    // limit. For example, 0xFFFFFFFFFFFFFFFF becomes LLONG_MAX.
    if (result.ec == std::errc::result_out_of_range)
        nValue = strText[0] == '-' ? LLONG_MIN : LLONG_MAX;
    value = nValue;
}

KTV_PARSER_COLD void CKtvDefinitionParser2::StoreReal(CKtvVariant& value, TKtvString<char> const& strText)
{
    // The C locale, so that a process locale with a decimal comma cannot change what a number means.
    char* pEnd = nullptr;
    // strtod_l sets errno on a range error but does not clear it on success, so an old ERANGE
    // would be mistaken for a new one.
    errno = 0;
    double const dValue = strtod_l(strText.c_str(), &pEnd, CLocale());
    // ERANGE also reports underflow, hence the test for infinity: 1e999 is refused, while 1e-999
    // is accepted as a value at or near zero.
    if (pEnd == strText.c_str() || (errno == ERANGE && std::isinf(dValue)))
        Fail("Illegal real '%s'", strText.c_str());
    value = dValue;
}

KTV_PARSER_COLD int CKtvDefinitionParser2::StoreTemplateCopy(CKtvVariant& value)
{
    // The opening < has already been read. The name is copied because the next read may replace
    // the token text.
    TKtvString<char> const strName = ExpectKey();
    ExpectSymbol(">");
    CKtvVariant const& tmpl = FindTemplate(strName, "Template '<%s>' does not exist");
    int const nHeight = ChargeDeepCopy(tmpl);
    CheckPlacedHeight(nHeight);
    value.CopyFrom(tmpl);
    return nHeight;
}

// Fills target until its kind of content ends: at the end of the text when no bracket is open, at
// a closing bracket, or at > for extra data. The result is the height of the highest entry without
// target's own level, which callers add where it is needed.
int CKtvDefinitionParser2::StoreObjectContent(CKtvVariant& target, eObjectContentType eType)
{
    int nMaxHeight = 0;
    for (;;) {
        SParserToken const& token = Peek();
        if (token.IsEnd()) {
            if (m_dqBrackets.empty())
                return nMaxHeight;
            Fail("Unexpected EOF. Expected closing parenthes '%c'", m_dqBrackets.back());
        }
        // Testing the kind first keeps a quoted "}" from closing an object, and the length test
        // keeps longer symbols such as || out.
        if (token.m_nKind == SParserToken::KIND_SYMBOL && token.m_strText.size() == 1) {
            char const c = token.m_strText[0];
            if (c == ']' || c == '}') {
                PopClosingBracket(c);
                return nMaxHeight;
            }
            // Separators are simply skipped, so between entries they are optional and may be
            // repeated, unlike in StoreVector.
            if (c == ',' || c == ';') {
                Read();
                continue;
            }
            if (c == '<') {
                Read();
                nMaxHeight = std::max(nMaxHeight, StoreContentTemplate(target, eType));
                continue;
            }
            if (c == '>' && eType == TEMPLATE_EXTRA_DATA) {
                Read();
                return nMaxHeight;
            }
        }
        nMaxHeight = std::max(nMaxHeight, StoreEntry(target, eType));
    }
}

int CKtvDefinitionParser2::StoreEntry(CKtvVariant& target, eObjectContentType eType)
{
    TKtvString<char> strKey = ExpectKey();
    ExpectSymbol(":");
    auto pValue = std::make_shared<CKtvVariant>();
    int const nHeight = StoreObject(*pValue);
    // Extra data keeps a pattern key as written, since its map is still empty of anything to walk.
    // ConcatObjects applies the pattern later to each element the template yields.
    if (eType != TEMPLATE_EXTRA_DATA && strKey.find('\\') != TKtvString<char>::npos) {
        // The move only hands over a reference: when the result is 0 the value has not been taken,
        // and the plain insertion below can still use it.
        int const nParts = SetObjectValueByKeysPattern(strKey, target, std::move(*pValue));
        if (nParts > 0) {
            // With the key a\b\c and a scalar value, nParts is 3 and the entry's height 2: the
            // levels of a and b below target, which m_nDepth already counts.
            CheckPlacedHeight(nParts - 1 + nHeight);
            return nParts - 1 + nHeight;
        }
    }
    // A repeated key replaces the earlier value.
    target.AsMap().insert_or_assign(std::move(strKey), std::move(pValue));
    return nHeight;
}

KTV_PARSER_COLD int CKtvDefinitionParser2::StoreContentTemplate(CKtvVariant& target, eObjectContentType eType)
{
    TKtvString<char> const strName = ExpectKey();
    ExpectSymbol(">");
    if (Peek().IsSymbol(':')) {
        if (eType != ROOT_CONTENT)
            Fail("Template definitions allowed in the Root content only.");
        Read();
        auto pTemplate = std::make_shared<CKtvVariant>();
        StoreObject(*pTemplate);
        if (pTemplate->GetType() == Type::NONE)
            Fail("Incorrect object definition at template '%s'", strName.c_str());
        // Stored only after its value has been read, so a template cannot contain itself; a
        // redefinition can still use the earlier template of that name. The 0 returned reflects
        // that target gains nothing.
        m_mapTemplates[strName] = std::move(pTemplate);
        return 0;
    }
    CKtvVariant const& tmpl = FindTemplate(strName, "Template '<%s>' does not exist");
    if (tmpl.GetType() == Type::NONE)
        Fail("Template '<%s>' does not have valid type", strName.c_str());
    if (tmpl.GetType() != Type::MAP)
        Fail("NOT IMPLEMENTED! TBD");
    // The template's entries go straight into target, so the template's own map level drops out:
    // {a: {b: 1}} has height 2 and adds 1.
    int const nEntryHeight = ChargeDeepCopy(tmpl) - 1;
    CheckPlacedHeight(nEntryHeight);
    CKtvVariant copy;
    copy.CopyFrom(tmpl);
    CKtvVariant::VariantMap& map = target.AsMap();
    // The entries come from a private copy, so moving them out leaves the stored template intact.
    // Keys already in target are overwritten.
    for (auto& entry : copy.AsMap())
        map.insert_or_assign(entry.first, std::move(entry.second));
    return nEntryHeight;
}

int CKtvDefinitionParser2::StoreVector(CKtvVariant& vector)
{
    // Elements are appended as they come: sizing each vector exactly (through a shared stack of pending elements)
    // was measured slower, since the allocator then serves large vectors worse than a vector that grows.
    CKtvVariant::VariantVector& vec = vector.AsVector();
    int nMaxHeight = 0;
    bool bNeedComma = false;
    for (;;) {
        SParserToken const& token = Peek();
        // Either bracket ends the loop, and PopClosingBracket refuses the one that does not match.
        if (token.IsSymbol(']') || token.IsSymbol('}')) {
            PopClosingBracket(token.m_strText[0]);
            return nMaxHeight;
        }
        if (token.IsEnd()) {
            if (!m_dqBrackets.empty())
                Fail("Unexpected EOF. Expected closing parenthes '%c'", m_dqBrackets.back());
            return nMaxHeight;
        }
        // A comma is required between elements and one may trail: [1,] holds one element. In
        // [1,,2] the second comma is read as a value and refused.
        if (bNeedComma) {
            if (token.IsSymbol(';'))
                Fail("Expecting `,' in vector, but got `;'");
            ExpectSymbol(",");
            bNeedComma = false;
            continue;
        }
        bNeedComma = true;
        // Handled here and not by StoreObject, because a template can yield several elements. An
        // operator cannot follow it in this position, since the next token must be a comma or a
        // closing bracket.
        if (token.IsSymbol('<')) {
            Read();
            nMaxHeight = std::max(nMaxHeight, StoreVectorTemplate(vec));
        } else if (token.IsSymbol('*')) {
            Read();
            nMaxHeight = std::max(nMaxHeight, StoreRepetition(vec));
        } else {
            auto pElement = std::make_shared<CKtvVariant>();
            nMaxHeight = std::max(nMaxHeight, StoreObject(*pElement));
            vec.push_back(std::move(pElement));
        }
    }
}

KTV_PARSER_COLD int CKtvDefinitionParser2::StoreVectorTemplate(CKtvVariant::VariantVector& vec)
{
    TKtvString<char> const strName = ExpectKey();
    CKtvVariant extra;
    int nExtraHeight = 0;
    bool const bExtra = Peek().IsSymbol(':');
    if (bExtra) {
        Read();
        // The extra data forms a map of its own, so it takes a nesting level while being read, and
        // the + 1 below counts that level in its height.
        EnterNesting();
        extra.Reset(Type::MAP, true);
        nExtraHeight = StoreObjectContent(extra, TEMPLATE_EXTRA_DATA) + 1;
        LeaveNesting();
        if (extra.GetSize() == 0)
            Fail("Incorrect additional data definition at template '%s'", strName.c_str());
    } else {
        ExpectSymbol(">");
    }
    CKtvVariant const& tmpl = FindTemplate(strName, "Vector template '<%s>' does not exist");
    if (tmpl.GetType() == Type::NONE)
        Fail("Template '<%s>' does not have valid type", strName.c_str());
    // One charge covers all the element copies below, as each part of the template is copied once.
    // What the extra data adds to each element is charged inside ConcatObjects.
    int const nTemplateHeight = ChargeDeepCopy(tmpl);
    int nMaxHeight = 0;
    auto append = [&](CKtvVariant const& source, int nHeight) {
        auto pElement = std::make_shared<CKtvVariant>();
        pElement->CopyFrom(source);
        if (bExtra) {
            // The extra data is the right operand, so its keys win over the template's, and its
            // pattern keys reach into the element.
            nHeight = ConcatObjects(*pElement, extra, nHeight, nExtraHeight);
        }
        CheckPlacedHeight(nHeight);
        nMaxHeight = std::max(nMaxHeight, nHeight);
        vec.push_back(std::move(pElement));
    };
    if (tmpl.GetType() == Type::VECTOR) {
        CKtvVariant::VariantVector const elements = tmpl.AsVector();
        // A vector template is spliced in, not nested: with T as [1, 2], [0, <T>, 3] becomes [0,
        // 1, 2, 3]. Each element is one level lower than the template at most.
        for (auto const& pElement : elements)
            append(*pElement, nTemplateHeight - 1);
    } else if (tmpl.GetType() == Type::MAP) {
        append(tmpl, nTemplateHeight);
    } else {
        // Scalars and texts take no extra data.
        auto pElement = std::make_shared<CKtvVariant>();
        pElement->CopyFrom(tmpl);
        vec.push_back(std::move(pElement));
    }
    return nMaxHeight;
}

KTV_PARSER_COLD int CKtvDefinitionParser2::StoreRepetition(CKtvVariant::VariantVector& vec)
{
    SParserToken const& count = Read();
    if (count.m_nKind != SParserToken::KIND_INTEGER)
        Fail("Repetition number is not integer");
    long long const nCountRead = std::strtoll(count.m_strText.c_str(), nullptr, 10);
    int const nCount = static_cast<int>(std::clamp<long long>(nCountRead, INT_MIN, INT_MAX));
    ExpectSymbol("*");
    CKtvVariant repeated;
    // Operators bind to the repeated value: *2*[1] . [2] yields [1, 2] twice. The value is read
    // before the count is judged, so a count of 0 still consumes it and adds nothing.
    int const nHeight = StoreObject(repeated);
    if (nCount < 0)
        Fail("Repetition number can not be negative");
    if (nCount == 0)
        return 0;
    // Every copy is a whole tree of its own, so the whole tree is charged once per copy: charging only the top
    // node would let nested repetitions multiply without bound.
    int64_t nUnitsEach = 0;
    int nTreeHeight = 0;
    // Each copy may use only its share of what is left: with 1000 units left and a count of 300,
    // the tree may measure 3. Charging comes before reserve(), so a huge count fails without
    // allocating.
    if (!MeasureTree(repeated, (ms_nMaxExpansion - m_nExpansion) / nCount, 0, nUnitsEach, nTreeHeight))
        ChargeExpansion(ms_nMaxExpansion + 1);
    ChargeExpansion(nUnitsEach * nCount);
    vec.reserve(vec.size() + static_cast<size_t>(nCount));
    // Starts at 1 because the original is moved in as the last element: a count of 3 makes two
    // copies and one move.
    for (int i = 1; i < nCount; ++i) {
        auto pCopy = std::make_shared<CKtvVariant>();
        pCopy->CopyFrom(repeated);
        vec.push_back(std::move(pCopy));
    }
    vec.push_back(std::make_shared<CKtvVariant>(std::move(repeated)));
    return nHeight;
}

// Walks the parts of a backslash key from target and sets the last one. Returns the number of
// parts, or 0 when the key is no pattern, in which case value is untouched. For list\1\name it
// finds list, takes element 1, sets name there and returns 3.
int CKtvDefinitionParser2::SetObjectValueByKeysPattern(TKtvString<char> const& strKey, CKtvVariant& target,
                                                       CKtvVariant&& value)
{
    if (strKey.find('\\') == TKtvString<char>::npos)
        return 0;
    std::vector<TKtvString<char>> vecParts;
    if (strKey.Tokenize(vecParts, '\\') < 2)
        return 0;
    if (target.GetType() != Type::MAP)
        Fail("Not possible to use keys pattern for non-map objects");

    CKtvVariant* pCurrent = &target;
    for (size_t i = 0; i < vecParts.size(); ++i) {
        TKtvString<char> const& strPart = vecParts[i];
        bool const bLast = i + 1 == vecParts.size();
        std::shared_ptr<CKtvVariant>* ppSlot = nullptr;
        if (pCurrent->GetType() == Type::VECTOR) {
            unsigned long nIndex = 0;
            if (!ParseDecimalIndex(strPart, nIndex))
                Fail("Illegal integer '%s' for vect index in pattern '%s'", strPart.c_str(), strKey.c_str());
            CKtvVariant::VariantVector& vec = pCurrent->AsVector();
            // Holds for the last part too: a pattern can replace a vector element but never append
            // one.
            if (nIndex >= vec.size())
                Fail("Illegal vector index '%lu' in pattern '%s'", nIndex, strKey.c_str());
            ppSlot = &vec[nIndex];
        } else if (pCurrent->GetType() == Type::MAP) {
            CKtvVariant::VariantMap& map = pCurrent->AsMap();
            // Only the last key may be new; a missing key on the way is an error, so no
            // intermediate maps are created.
            if (bLast) {
                ppSlot = &map[strPart];
            } else {
                auto const it = map.find(strPart);
                if (it == map.end())
                    Fail("Illegal key '%s' in pattern '%s'", strPart.c_str(), strKey.c_str());
                ppSlot = &it->second;
            }
        }
        if (!ppSlot || (!bLast && !*ppSlot))
            Fail("Unsupported object type by element'%s' in pattern '%s'", strPart.c_str(), strKey.c_str());
        // The slot gets a new pointer instead of a write through the old one, so other holders of
        // the replaced value do not see the change.
        if (bLast)
            *ppSlot = std::make_shared<CKtvVariant>(std::move(value));
        else
            pCurrent = ppSlot->get();
    }
    return static_cast<int>(vecParts.size());
}

int CKtvDefinitionParser2::ConcatObjects(CKtvVariant& left, CKtvVariant const& right, int nLeftHeight,
                                         int nRightHeight)
{
    if (!IsContainer(left.GetType()))
        Fail("Call of ConcatObjects is supported for map and vectors only");
    if (left.GetType() != right.GetType())
        Fail("Call of ConcatObjects requires both arguments to be of same type");
    if (&left == &right) {
        CKtvVariant const copy(right); // shares the elements: appending to itself must not walk what it grows
        return ConcatObjects(left, copy, nLeftHeight, nRightHeight);
    }
    int nHeight = std::max(nLeftHeight, nRightHeight);
    if (left.GetType() == Type::VECTOR) {
        CKtvVariant::VariantVector const& elements = right.AsVector();
        CKtvVariant::VariantVector& vec = left.AsVector();
        // Appends copies, so later edits of left do not reach right's elements.
        vec.reserve(vec.size() + elements.size());
        for (auto const& pElement : elements)
            vec.push_back(ChargedCopy(pElement));
        return nHeight;
    }
    for (auto const& entry : right.AsMap()) {
        std::shared_ptr<CKtvVariant> pCopy = ChargedCopy(entry.second);
        // A null value skips the pattern and is stored as null under the key as written.
        int const nParts = pCopy ? SetObjectValueByKeysPattern(entry.first, left, std::move(*pCopy)) : 0;
        if (nParts > 0) {
            // A pattern can place a value deeper than it stood in right. With three parts and a
            // right height of 3, the value is at most 2 high and sits under 3 levels, giving 5.
            nHeight = std::max(nHeight, nParts + nRightHeight - 1);
        } else {
            ChargeExpansion(kUnitsPerNode + TextUnits(entry.first.size()));
            left.AsMap()[entry.first] = std::move(pCopy);
        }
    }
    return nHeight;
}

// Adds right into left in place, recursing through containers. Unlike ConcatObjects it pairs
// vector elements by position and takes map keys literally, backslashes included.
void CKtvDefinitionParser2::AddObjects(CKtvVariant& left, CKtvVariant const& right)
{
    if (&left == &right) {
        CKtvVariant const copy(right);
        AddObjects(left, copy);
        return;
    }
    ChargeExpansion(kUnitsPerNode);
    Type const eLeft = left.GetType();
    Type const eRight = right.GetType();
    if (IsNumericKind(eLeft) != IsNumericKind(eRight))
        Fail("Call of AddObjects requires both arguments to be of same type");
    // The left type picks the arithmetic: with an integer on the left a real on the right is read
    // through AsInt64(), while a real on the left makes the sum a double.
    switch (eLeft) {
    case Type::INT16:
    case Type::INT:
    case Type::INT64:
        // Wraps instead of overflowing: signed overflow would be undefined.
        left = static_cast<long long>(static_cast<unsigned long long>(left.AsInt64()) +
                                      static_cast<unsigned long long>(right.AsInt64()));
        break;
    case Type::UINT16:
    case Type::UINT:
    case Type::UINT64:
        left = left.AsUInt64() + right.AsUInt64();
        break;
    case Type::FLOAT:
    case Type::DOUBLE:
        left = left.AsDouble() + right.AsDouble();
        break;
    case Type::STRING: {
        TKtvString<char> strText = left.AsString();
        // Only the appended text is charged here; the unit taken above covers pieces shorter than
        // 64 bytes.
        ChargeExpansion(TextUnits(right.AsString().size()));
        strText += right.AsString();
        left = strText;
        break;
    }
    case Type::VECTOR: {
        CKtvVariant::VariantVector const& elements = right.AsVector();
        for (size_t i = 0; i < elements.size(); ++i) {
            CKtvVariant::VariantVector& vec = left.AsVector();
            // [1, 2] + [10, 20, 30] gives [11, 22, 30]: pairs are added and the surplus is copied.
            // Where either side of a pair is null, left stays as it is.
            if (i < vec.size() && vec[i] && elements[i]) {
                AddObjects(*vec[i], *elements[i]);
            } else if (i >= vec.size()) {
                vec.push_back(ChargedCopy(elements[i]));
            }
        }
        break;
    }
    case Type::MAP: {
        for (auto const& entry : right.AsMap()) {
            CKtvVariant::VariantMap& map = left.AsMap();
            auto const it = map.find(entry.first);
            // {a: 1, b: 2} + {a: 10, c: 3} gives {a: 11, b: 2, c: 3}. A key present in both with a
            // null on either side keeps left's entry.
            if (it != map.end() && it->second && entry.second) {
                AddObjects(*it->second, *entry.second);
            } else if (it == map.end()) {
                ChargeExpansion(kUnitsPerNode + TextUnits(entry.first.size()));
                map.emplace(entry.first, ChargedCopy(entry.second));
            }
        }
        break;
    }
    default:
        break;
    }
}

} // namespace ktvdefparser
