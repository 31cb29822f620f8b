// Event and reply scripts, call arguments and the string escaping of the script bridge.

#include "webengine/bindings/CKetraCEFResponseBuilder.h"

#include <sstream>
#include <string>

#include <array>
#include <cmath>
#include <cstring>
#include <locale>
#include <memory>

#include "webengine/bindings/KetraCEFUtf8.h"

namespace KetraGaming::CEFBrowser {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// Six characters: backslash, u and four lower-case hex digits.
void WriteUnit(char*& pOut, char16_t u)
{
    *pOut++ = '\\';
    *pOut++ = 'u';
    *pOut++ = kHexDigits[(u >> 12) & 0xF];
    *pOut++ = kHexDigits[(u >> 8) & 0xF];
    *pOut++ = kHexDigits[(u >> 4) & 0xF];
    *pOut++ = kHexDigits[u & 0xF];
}

// The two-character escapes; 0 for a byte that has none.
char ShortEscape(unsigned char c)
{
    switch (c) {
    case 0x08: return 'b';
    case 0x09: return 't';
    case 0x0A: return 'n';
    case 0x0C: return 'f';
    case 0x0D: return 'r';
    case '"': return '"';
    case '/': return '/';
    case '\\': return '\\';
    default: return 0;
    }
}

bool NeedsUnicodeEscape(unsigned char c)
{
    return c < 0x20 || c >= 0x7F || c == '<' || c == '>';
}

constexpr size_t kMaxEscapedPerByte = 6;

// Bytes written as themselves.
const std::array<bool, 256> s_abPlainByte = [] {
    std::array<bool, 256> ab{};
    for (int c = 0; c < 256; ++c)
        ab[c] = !ShortEscape(static_cast<unsigned char>(c)) && !NeedsUnicodeEscape(static_cast<unsigned char>(c));
    return ab;
}();

} // namespace

CKetraCEFResponseBuilder::CKetraCEFResponseBuilder() = default;

CKetraCEFResponseBuilder::CKetraCEFResponseBuilder(CefListValue* pArgs) : CKetraCEFResponseBuilder()
{
    m_pArgs = pArgs;
}

CKetraCEFResponseBuilder::CKetraCEFResponseBuilder(CefListValue* pArgs, std::string strBuffer)
    : m_strScript(std::move(strBuffer)), m_pArgs(pArgs)
{
    m_strScript.clear();
}

CKetraCEFResponseBuilder::CKetraCEFResponseBuilder(CefListValue* pArgs, std::string* pJoined)
    : m_pScript(pJoined), m_bArgumentList(true), m_pArgs(pArgs)
{
}

CKetraCEFResponseBuilder::~CKetraCEFResponseBuilder() = default;

bool CKetraCEFResponseBuilder::BuildTriggerEventScript(const char* pszEventName, const char* pszData)
{
    if (!pszEventName || !*pszEventName)
        return false;
    m_bWritten = true;
    *m_pScript += "engine._trigger(";
    AppendQuoted(pszEventName, std::strlen(pszEventName));
    if (pszData) {
        *m_pScript += ',';
        AppendQuoted(pszData, std::strlen(pszData));
    }
    *m_pScript += ");";
    return true;
}

bool CKetraCEFResponseBuilder::StartResponseScript()
{
    if (!m_pArgs || m_pArgs->GetSize() < 4)
        return false;
    m_nArgOffset = 4;
    // Room for the call, the id and a short result, so that a reply is written into one allocation.
    m_pScript->reserve(m_pScript->size() + 64);
    *m_pScript += m_bArgumentList ? "[\"_Result\"," : "engine._trigger(\"_Result\",";
    m_bWritten = true;
    *m_pScript += std::to_string(m_pArgs->GetInt(3));
    return true;
}

bool CKetraCEFResponseBuilder::FinishResponseScript()
{
    if (!m_pArgs || m_pArgs->GetSize() <= 3 || !m_bWritten)
        return false;
    *m_pScript += m_bArgumentList ? "]," : ");";
    return true;
}

bool CKetraCEFResponseBuilder::ArgumentIndex(int nIndex, size_t& nElement) const
{
    if (!m_pArgs || nIndex < 0)
        return false;
    const size_t nSize = m_pArgs->GetSize();
    const size_t nOffset = static_cast<size_t>(m_nArgOffset);
    if (nSize <= nOffset || static_cast<size_t>(nIndex) >= nSize - nOffset)
        return false;
    nElement = static_cast<size_t>(nIndex) + nOffset;
    return true;
}

void CKetraCEFResponseBuilder::GetArgumentInternal(int nIndex, bool& bOut) const
{
    size_t n = 0;
    bOut = ArgumentIndex(nIndex, n) && m_pArgs->GetBool(n);
}

void CKetraCEFResponseBuilder::GetArgumentInternal(int nIndex, char& cOut) const
{
    size_t n = 0;
    cOut = ArgumentIndex(nIndex, n) ? static_cast<char>(m_pArgs->GetInt(n) & 0xFF) : 0;
}

void CKetraCEFResponseBuilder::GetArgumentInternal(int nIndex, unsigned char& cOut) const
{
    size_t n = 0;
    cOut = ArgumentIndex(nIndex, n) ? static_cast<unsigned char>(m_pArgs->GetInt(n) & 0xFF) : 0;
}

void CKetraCEFResponseBuilder::GetArgumentInternal(int nIndex, int& nOut) const
{
    size_t n = 0;
    nOut = ArgumentIndex(nIndex, n) ? m_pArgs->GetInt(n) : 0;
}

void CKetraCEFResponseBuilder::GetArgumentInternal(int nIndex, unsigned int& nOut) const
{
    size_t n = 0;
    nOut = ArgumentIndex(nIndex, n) ? static_cast<unsigned int>(m_pArgs->GetInt(n)) : 0;
}

void CKetraCEFResponseBuilder::GetArgumentInternal(int nIndex, float& fOut) const
{
    size_t n = 0;
    fOut = ArgumentIndex(nIndex, n) ? static_cast<float>(m_pArgs->GetDouble(n)) : 0.0f;
}

void CKetraCEFResponseBuilder::GetArgumentInternal(int nIndex, double& dOut) const
{
    size_t n = 0;
    dOut = ArgumentIndex(nIndex, n) ? m_pArgs->GetDouble(n) : 0.0;
}

void CKetraCEFResponseBuilder::GetArgumentInternal(int nIndex, std::string& strOut) const
{
    size_t n = 0;
    strOut = ArgumentIndex(nIndex, n) ? m_pArgs->GetString(n).ToString() : std::string();
}

void CKetraCEFResponseBuilder::GetArgumentInternal(int nIndex, std::wstring& strOut) const
{
    size_t n = 0;
    strOut = ArgumentIndex(nIndex, n) ? m_pArgs->GetString(n).ToWString() : std::wstring();
}

void CKetraCEFResponseBuilder::SetResultVoid() {}

void CKetraCEFResponseBuilder::SetResultInternal(bool bResult)
{
    *m_pScript += bResult ? ",true" : ",false";
}

void CKetraCEFResponseBuilder::SetResultInternal(int nResult)
{
    *m_pScript += ',';
    *m_pScript += std::to_string(nResult);
}

void CKetraCEFResponseBuilder::SetResultInternal(unsigned int nResult)
{
    *m_pScript += ',';
    *m_pScript += std::to_string(nResult);
}

void CKetraCEFResponseBuilder::SetResultInternal(float fResult)
{
    SetResultInternal(static_cast<double>(fResult));
}

void CKetraCEFResponseBuilder::SetResultInternal(double dResult)
{
    // The stream would write "nan" and "inf", which a script reads as unknown names: the reply would throw.
    *m_pScript += ',';
    if (std::isnan(dResult)) {
        *m_pScript += "NaN";
    } else if (std::isinf(dResult)) {
        *m_pScript += dResult < 0 ? "-Infinity" : "Infinity";
    } else {
        // The stream's shortest form, whatever the process's locale.
        std::ostringstream ss;
        ss.imbue(std::locale::classic());
        ss << dResult;
        *m_pScript += ss.str();
    }
}

void CKetraCEFResponseBuilder::SetResultInternal(const std::string& strResult)
{
    *m_pScript += ',';
    AppendQuoted(strResult.data(), strResult.size());
}

void CKetraCEFResponseBuilder::AppendQuoted(const char* pBytes, size_t nLength)
{
    *m_pScript += '"';
    AppendEscaped(*m_pScript, pBytes, nLength);
    *m_pScript += '"';
}

void CKetraCEFResponseBuilder::ConvertStringBufferToJSONNoQuotes(std::ostream& os, const char* pBytes, size_t nLength)
{
    std::string strOut;
    AppendEscaped(strOut, pBytes, nLength);
    os.write(strOut.data(), static_cast<std::streamsize>(strOut.size()));
}

void CKetraCEFResponseBuilder::AppendEscaped(std::string& strOut, const char* pBytes, size_t nLength)
{
    // Written into room for the largest size the text can take (six characters per byte: a byte alone as one
    // escape; a sequence of two to four bytes takes at most twelve), then cut to what was written.
    const size_t nStart = strOut.size();
    strOut.resize(nStart + nLength * kMaxEscapedPerByte + 1);
    char* const pBegin = strOut.data() + nStart;
    char* pOut = pBegin;
    size_t i = 0;
    while (i < nLength) {
        const auto c = static_cast<unsigned char>(pBytes[i]);
        if (s_abPlainByte[c]) {
            *pOut++ = static_cast<char>(c);
            ++i;
        } else if (const char cShort = ShortEscape(c)) {
            *pOut++ = '\\';
            *pOut++ = cShort;
            ++i;
        } else {
            i += WriteUtf16Escapes(pOut, pBytes + i, nLength - i);
        }
    }
    strOut.resize(nStart + static_cast<size_t>(pOut - pBegin));
}

size_t CKetraCEFResponseBuilder::EncodeUtf16(std::ostream& os, const char* pBytes, size_t nAvailable)
{
    char szOut[12];
    char* pOut = szOut;
    const size_t nConsumed = WriteUtf16Escapes(pOut, pBytes, nAvailable);
    os.write(szOut, pOut - szOut);
    return nConsumed;
}

size_t CKetraCEFResponseBuilder::WriteUtf16Escapes(char*& pOut, const char* pBytes, size_t nAvailable)
{
    if (nAvailable == 0)
        return 0;
    char32_t cp = 0;
    const size_t nConsumed = DecodeUtf8Sequence(reinterpret_cast<const unsigned char*>(pBytes), nAvailable, cp);
    if (cp < 0x10000) {
        WriteUnit(pOut, static_cast<char16_t>(cp));
    } else {
        const char32_t v = cp - 0x10000;
        WriteUnit(pOut, static_cast<char16_t>(0xD800 + (v >> 10)));
        WriteUnit(pOut, static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    }
    return nConsumed;
}

} // namespace KetraGaming::CEFBrowser
