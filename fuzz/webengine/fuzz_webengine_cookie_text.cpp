// Fuzzes cookie texts: one input is a SetCookie text followed by a response header map (names and values, the
// "set-cookie" header repeated in any case). No crash; the parsed cookie's name and value come from one
// "name=value" part, lower-cased name; an empty text makes no call; the response cache takes a value only from a
// lower-case "set-cookie" header with a ";" and exactly two "=" tokens before it, and keeps the last one seen.
// ("x==;" is two tokens, "x" and an empty value; "x=;" is one.)

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzReader.h"
#include "webengine/platform/CKetraCEFBrowserClientImpl.h"

namespace {

using namespace KetraGaming;
using namespace KetraGaming::CEFBrowser;

constexpr CFuzzCheck Check("fuzz_webengine_cookie_text");
constexpr size_t kMaxHeaders = 32;
const char* const kHeaderNames[] = {"set-cookie", "Set-Cookie", "SET-COOKIE", "content-type"};

// The simple form the cache takes, or false: the text before the first ";" split at "=" (empty parts between two
// separators kept, an empty part after the last one dropped) into exactly two tokens.
bool SimpleCookie(const std::string& strValue, std::string& strName, std::string& strCookieValue)
{
    const size_t nSemicolon = strValue.find(';');
    if (nSemicolon == std::string::npos)
        return false;
    const std::string strHead = strValue.substr(0, nSemicolon);
    std::vector<std::string> vecTokens(1);
    for (char c : strHead) {
        if (c == '=')
            vecTokens.emplace_back();
        else
            vecTokens.back() += c;
    }
    if (vecTokens.back().empty())
        vecTokens.pop_back();
    if (vecTokens.size() != 2)
        return false;
    strName = vecTokens[0];
    strCookieValue = vecTokens[1];
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > 8192)
        return 0;
    CFuzzReader reader(pData, nSize);
    const size_t nTextLength = reader.Byte() * 4u;
    std::string strText;
    for (size_t i = 0; i < nTextLength && !reader.Empty(); ++i)
        strText += static_cast<char>(reader.Byte());

    scripted::CBackend backend;
    CefRefPtr<CKetraCEFBrowserClientImpl> spClient = new CKetraCEFBrowserClientImpl(nullptr, 8, 8);
    CefRefPtr<scripted::CScriptedBrowser> spBrowser = backend.CreateBrowser(spClient, "https://page.test/");

    const bool bSet = spClient->SetCookie("https://page.test/", strText);
    Check(bSet == !strText.empty(), "only an empty text is refused without asking the store");
    Check(backend.CookieCalls().size() == (strText.empty() ? 0u : 1u), "one store call per non-empty text");
    if (!strText.empty()) {
        const CefCookie& cookie = backend.CookieCalls().front().cookie;
        const std::string strName = cookie.name.ToString();
        for (char c : strName)
            Check(!(c >= 'A' && c <= 'Z'), "cookie names are lower-cased");
        Check(strName.find(';') == std::string::npos && strName.find('=') == std::string::npos,
              "the name is one token of one part");
        Check(cookie.value.ToString().find(';') == std::string::npos, "the value is one token of one part");
        Check(cookie.domain.empty() && !cookie.has_expires, "a session cookie of the URL's host");
    }

    CefResponse::HeaderMap mapHeaders;
    std::map<std::string, std::string> mapExpected;
    std::multimap<std::string, std::string> mapOrdered;
    const size_t nHeaders = reader.Byte() % (kMaxHeaders + 1);
    for (size_t i = 0; i < nHeaders; ++i) {
        const std::string strName = kHeaderNames[reader.Byte() % 4];
        const std::string strValue = reader.Text();
        mapHeaders.emplace(strName, strValue);
        // Header texts reach the client as the framework's UTF-16 strings (a malformed byte becomes U+FFFD).
        mapOrdered.emplace(strName, CefString(strValue).ToString());
    }
    // The cache walks the header map in its own order (by name, then as inserted).
    for (const auto& [strName, strValue] : mapOrdered) {
        std::string strCookie;
        std::string strCookieValue;
        if (strName == "set-cookie" && SimpleCookie(strValue, strCookie, strCookieValue))
            mapExpected[strCookie] = strCookieValue;
    }
    spBrowser->EmitResourceResponse("https://page.test/x", 200, mapHeaders);
    for (const auto& [strName, strValue] : mapOrdered) {
        std::string strCookie;
        std::string strCookieValue;
        TKtvString<char> strFound;
        if (SimpleCookie(strValue, strCookie, strCookieValue) && strName == "set-cookie") {
            Check(spClient->FindCookie(strCookie, strFound), "a simple set-cookie value is cached");
            Check(strFound == mapExpected[strCookie], "the last value seen is kept");
        } else if (SimpleCookie(strValue, strCookie, strCookieValue) && !mapExpected.count(strCookie)) {
            Check(!spClient->FindCookie(strCookie, strFound), "other headers are not cached");
        }
    }
    return 0;
}
