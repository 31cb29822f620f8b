// Protocol messages of the chromium backend: decoding, typed reads, screencast frames and string literals.

#include <standin/cdp.h>

#include <cJSON.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <png.h>

namespace standin::cef::chromium {
namespace {

// Gives the six-bit value of a character ('a' is 26, '0' is 52), or -1 for one outside the
// alphabet, which DecodeBase64 takes as a character to skip.
int Base64Value(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Lenient: characters outside the alphabet are skipped, decoding stops at the first '='.
std::vector<uint8_t> DecodeBase64(const std::string& strText)
{
    std::vector<uint8_t> vecOut;
    vecOut.reserve(strText.size() / 4 * 3);
    uint32_t nBits = 0;
    int nCount = 0;
    for (unsigned char c : strText) {
        if (c == '=')
            break;
        const int nValue = Base64Value(c);
        if (nValue < 0)
            continue;
        // At most 12 bits are pending here, so older bits may fall off the top of the word
        // unharmed.
        nBits = (nBits << 6) | static_cast<uint32_t>(nValue);
        nCount += 6;
        if (nCount >= 8) {
            nCount -= 8;
            // The cast drops bits already written. For "TWE=" the values 19 and 22 make 1238 with
            // 12 bits pending; shifted right by 4 this gives 77, 'M'. The 4 of 'E' then yields 97,
            // 'a', and the two bits left over are discarded.
            vecOut.push_back(static_cast<uint8_t>(nBits >> nCount));
        }
    }
    return vecOut;
}

} // namespace

void CCdpMessage::SDelete::operator()(cJSON* p) const
{
    cJSON_Delete(p);
}

// One object is decoded into again and again, so each field is reset before anything is read;
// otherwise an event could keep the id or the session of the message before it.
bool CCdpMessage::Decode(const std::string& strText)
{
    m_spRoot.reset(cJSON_ParseWithLength(strText.data(), strText.size()));
    // The payload points into the tree that was just freed, so it is cleared before the early
    // return below can leave it dangling.
    m_pPayload = nullptr;
    m_nId = -1;
    m_bError = false;
    m_strMethod.clear();
    m_strSessionId.clear();
    // A failed parse leaves a null root, which cJSON_IsObject also refuses, so broken text and
    // JSON that is no object end the same way.
    if (!cJSON_IsObject(m_spRoot.get())) {
        m_spRoot.reset();
        return false;
    }
    const cJSON* pId = cJSON_GetObjectItemCaseSensitive(m_spRoot.get(), "id");
    // The range is tested before the cast because converting a double outside int's range is
    // undefined. A missing, negative or too large id leaves -1, and the message then counts as one
    // without an id.
    if (cJSON_IsNumber(pId) && pId->valuedouble >= 0 && pId->valuedouble <= 2147483647.0)
        m_nId = static_cast<int>(pId->valuedouble);
    const cJSON* pMethod = cJSON_GetObjectItemCaseSensitive(m_spRoot.get(), "method");
    if (cJSON_IsString(pMethod))
        m_strMethod = pMethod->valuestring;
    const cJSON* pSession = cJSON_GetObjectItemCaseSensitive(m_spRoot.get(), "sessionId");
    if (cJSON_IsString(pSession))
        m_strSessionId = pSession->valuestring;
    // The key's presence decides, so even "error":null marks the message as an error.
    m_bError = cJSON_GetObjectItemCaseSensitive(m_spRoot.get(), "error") != nullptr;
    m_pPayload = cJSON_GetObjectItemCaseSensitive(m_spRoot.get(), m_nId >= 0 ? "result" : "params");
    return true;
}

// Walks the names down from the payload, as in {"targetInfo", "title"}, and gives null at the
// first one missing or lying in something other than an object. An empty path gives the payload
// itself. The result belongs to m_spRoot and ends with the next Decode.
const cJSON* CCdpMessage::Find(std::initializer_list<const char*> path) const
{
    const cJSON* p = m_pPayload;
    for (const char* pszName : path) {
        if (!cJSON_IsObject(p))
            return nullptr;
        p = cJSON_GetObjectItemCaseSensitive(p, pszName);
    }
    return p;
}

// A missing value, one of another type and an empty string look alike to the caller.
std::string CCdpMessage::Text(std::initializer_list<const char*> path) const
{
    const cJSON* p = Find(path);
    return cJSON_IsString(p) ? std::string(p->valuestring) : std::string();
}

// Gives 0.0 for a missing or non-numeric value, and for one that overflowed to infinity in
// parsing, so callers can rely on a finite number.
double CCdpMessage::Number(std::initializer_list<const char*> path) const
{
    const cJSON* p = Find(path);
    return cJSON_IsNumber(p) && std::isfinite(p->valuedouble) ? p->valuedouble : 0.0;
}

bool CCdpMessage::Flag(std::initializer_list<const char*> path) const
{
    return cJSON_IsTrue(Find(path));
}

size_t CCdpMessage::Count(std::initializer_list<const char*> path) const
{
    const cJSON* p = Find(path);
    return cJSON_IsArray(p) ? static_cast<size_t>(cJSON_GetArraySize(p)) : 0;
}

// The width and height are written on success alone. Rows come out tightly packed, four bytes to a
// pixel, which Paint relies on when it copies them.
bool CCdpMessage::DecodeFrame(const std::string& strBase64, int nMaxWidth, int nMaxHeight,
                              std::vector<uint8_t>& vecBgra, int& nWidth, int& nHeight)
{
    const std::vector<uint8_t> vecPng = DecodeBase64(strBase64);
    if (vecPng.empty() || nMaxWidth <= 0 || nMaxHeight <= 0)
        return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // This step reads just the header, so the size can be checked before memory is set aside for
    // the pixels.
    if (!png_image_begin_read_from_memory(&image, vecPng.data(), vecPng.size()))
        return false;
    if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(nMaxWidth) ||
        image.height > static_cast<png_uint_32>(nMaxHeight)) {
        png_image_free(&image);
        return false;
    }
    // The format has to be set before PNG_IMAGE_SIZE, which computes from it: 800 by 600 in BGRA
    // needs 1,920,000 bytes.
    image.format = PNG_FORMAT_BGRA;
    vecBgra.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, vecBgra.data(), 0, nullptr)) {
        png_image_free(&image);
        vecBgra.clear();
        return false;
    }
    nWidth = static_cast<int>(image.width);
    nHeight = static_cast<int>(image.height);
    return true;
}

// Each argument becomes [kind, value] after the page's conversion rule: a boolean, an integral number in the 32-bit
// range, any other number (as text, so that NaN and the infinities survive), a string, anything else null.
const char* const CCdpMessage::kPageScript =
    "(function() {"
    "var call = function(text) { var f = window.__ktvEngineCall; if (f) f(text); };"
    "var arg = function(v) {"
    "  if (typeof v === 'boolean') return ['b', v];"
    "  if (typeof v === 'number') return (Number.isInteger(v) && v >= -2147483648 && v <= 2147483647)"
    "    ? ['i', v] : ['d', String(v)];"
    "  if (typeof v === 'string') return ['s', v];"
    "  return ['n']; };"
    "if (!window.engine) window.engine = {};"
    "window.engine.SendMessage = function() {"
    "  if (!arguments.length) return;"
    "  var list = ['m']; for (var i = 0; i < arguments.length; ++i) list.push(arg(arguments[i]));"
    "  call(JSON.stringify(list)); };"
    "window.engine.TriggerEvent = function() {};"
    "window.engine.BindingsReady = function() { call(JSON.stringify(['r'])); };"
    "})();";

// Turns the text kPageScript sends into a process message: slot 0 holds the frame id, slot 1 a
// zero, and the arguments start at slot 2. SendMessage('go', 5) arrives as
// ["m",["s","go"],["i",5]] and puts "go" in slot 2 and 5 in slot 3. Malformed text gives null.
CefRefPtr<CefProcessMessage> CCdpMessage::PageCallMessage(const std::string& strPayload, const std::string& strFrameId)
{
    std::unique_ptr<cJSON, SDelete> spRoot(cJSON_ParseWithLength(strPayload.data(), strPayload.size()));
    const cJSON* pKind = cJSON_IsArray(spRoot.get()) ? cJSON_GetArrayItem(spRoot.get(), 0) : nullptr;
    if (!cJSON_IsString(pKind))
        return nullptr;
    const std::string strKind = pKind->valuestring;
    const int nCount = cJSON_GetArraySize(spRoot.get());
    // The count is at least 1 here, since the kind was found at index 0, so subtracting the kind
    // cannot wrap. An "m" without arguments is refused.
    if ((strKind != "m" && strKind != "r") || (strKind == "m" && nCount < 2) ||
        static_cast<size_t>(nCount - 1) > kMaxCallArguments)
        return nullptr;
    CefRefPtr<CefProcessMessage> spMessage =
        CefProcessMessage::Create(strKind == "m" ? "__sendMessage" : "__bindingsReady");
    CefRefPtr<CefListValue> spList = spMessage->GetArgumentList();
    spList->SetString(0, strFrameId);
    spList->SetInt(1, 0);
    for (int i = 1; strKind == "m" && i < nCount; ++i) {
        const size_t nIndex = static_cast<size_t>(i) + 1;
        const cJSON* pArg = cJSON_GetArrayItem(spRoot.get(), i);
        // An argument of the wrong shape leaves tag and value null and ends as a null in its slot,
        // so the arguments after it keep their places.
        const cJSON* pTag = cJSON_IsArray(pArg) ? cJSON_GetArrayItem(pArg, 0) : nullptr;
        const cJSON* pValue = cJSON_IsArray(pArg) ? cJSON_GetArrayItem(pArg, 1) : nullptr;
        const std::string strTag = cJSON_IsString(pTag) ? pTag->valuestring : "";
        // The value's type is checked against its tag, and the integer range once more, because
        // any script in the page can call the binding with text of its own.
        if (strTag == "b" && cJSON_IsBool(pValue))
            spList->SetBool(nIndex, cJSON_IsTrue(pValue));
        else if (strTag == "i" && cJSON_IsNumber(pValue) && pValue->valuedouble >= -2147483648.0 &&
                 pValue->valuedouble <= 2147483647.0)
            spList->SetInt(nIndex, static_cast<int>(pValue->valuedouble));
        else if (strTag == "d" && cJSON_IsString(pValue))
            spList->SetDouble(nIndex, std::strtod(pValue->valuestring, nullptr));
        else if (strTag == "s" && cJSON_IsString(pValue))
            spList->SetString(nIndex, std::string(pValue->valuestring));
        else
            spList->SetNull(nIndex);
    }
    return spMessage;
}

// Matches the whole text exactly; one not in the table gets -2, the same code as net::ERR_FAILED.
int CCdpMessage::NetErrorCode(const std::string& strErrorText)
{
    static const std::pair<const char*, int> kCodes[] = {
        {"net::ERR_FAILED", -2}, {"net::ERR_ABORTED", -3}, {"net::ERR_TIMED_OUT", -7},
        {"net::ERR_FILE_NOT_FOUND", -6}, {"net::ERR_BLOCKED_BY_CLIENT", -20}, {"net::ERR_CONNECTION_CLOSED", -100},
        {"net::ERR_CONNECTION_RESET", -101}, {"net::ERR_CONNECTION_REFUSED", -102},
        {"net::ERR_CONNECTION_ABORTED", -103},
        {"net::ERR_NAME_NOT_RESOLVED", -105}, {"net::ERR_INTERNET_DISCONNECTED", -106},
        {"net::ERR_ADDRESS_UNREACHABLE", -109}, {"net::ERR_CERT_COMMON_NAME_INVALID", -200},
        {"net::ERR_CERT_DATE_INVALID", -201}, {"net::ERR_CERT_AUTHORITY_INVALID", -202},
        {"net::ERR_INVALID_URL", -300}, {"net::ERR_UNKNOWN_URL_SCHEME", -302}, {"net::ERR_UNSAFE_PORT", -312},
        {"net::ERR_EMPTY_RESPONSE", -324}, {"net::ERR_CONTENT_LENGTH_MISMATCH", -354},
        {"net::ERR_INCOMPLETE_CHUNKED_ENCODING", -355}};
    for (const auto& [pszText, nCode] : kCodes)
        if (strErrorText == pszText)
            return nCode;
    return -2;
}

std::string CCdpMessage::Quote(const std::string& strText)
{
    std::string strOut = "\"";
    // The bytes are read as unsigned: as signed chars, the UTF-8 bytes from 0x80 up could be
    // negative and be escaped as control characters. They pass through unchanged.
    for (unsigned char c : strText) {
        if (c == '"' || c == '\\') {
            strOut += '\\';
            strOut += static_cast<char>(c);
        } else if (c < 0x20) {
            char sz[8];
            std::snprintf(sz, sizeof sz, "\\u%04x", c);
            strOut += sz;
        } else {
            strOut += static_cast<char>(c);
        }
    }
    return strOut + "\"";
}

} // namespace standin::cef::chromium
