// The browser client's input injection (mouse, wheel, keys from the framework's input message maps), the edit
// shortcuts of the keyboard handler, and the cookies: setting and deleting them in the framework's store, and the
// bounded cache of the values that responses set.

#include <algorithm>
#include <cmath>
#include <limits>

#include "shared/text/KtvStringUtils.h"
#include "webengine/platform/CKetraCEFBrowserClientImpl.h"

namespace KetraGaming::CEFBrowser {
namespace {

constexpr int kMsgKeyDown = 256;
constexpr int kMsgKeyUp = 257;
constexpr int kMsgChar = 258;
constexpr int kMsgLButtonDown = 513;
constexpr int kMsgLButtonUp = 514;
constexpr int kMsgRButtonDown = 516;
constexpr int kMsgRButtonUp = 517;
constexpr int kMsgMButtonDown = 519;
constexpr int kMsgMButtonUp = 520;
constexpr int kMsgMouseLeave = 675;

bool IsNumberKind(CKtvVariant::Type eType)
{
    return eType >= CKtvVariant::Type::BYTE && eType <= CKtvVariant::Type::BOOL;
}

// A key of the message map: false or 0 when missing or not a number.
const CKtvVariant* FindNumber(const CKtvVariant& varParams, const char* pszKey)
{
    const CKtvVariant* pValue = varParams.GetType() == CKtvVariant::Type::MAP ? varParams.GetFromMap(pszKey) : nullptr;
    return pValue && IsNumberKind(pValue->GetType()) ? pValue : nullptr;
}

bool HasNumber(const CKtvVariant& varParams, const char* pszKey)
{
    return FindNumber(varParams, pszKey) != nullptr;
}

bool ReadBool(const CKtvVariant& varParams, const char* pszKey)
{
    const CKtvVariant* pValue = FindNumber(varParams, pszKey);
    return pValue && pValue->AsBool();
}

int ReadInt(const CKtvVariant& varParams, const char* pszKey)
{
    const CKtvVariant* pValue = FindNumber(varParams, pszKey);
    if (!pValue)
        return 0;
    constexpr double dMin = std::numeric_limits<int>::min();
    constexpr double dMax = std::numeric_limits<int>::max();
    switch (pValue->GetType()) {
    case CKtvVariant::Type::FLOAT:
    case CKtvVariant::Type::DOUBLE: {
        const double d = pValue->AsDouble();
        return std::isnan(d) ? 0 : static_cast<int>(std::clamp(d, dMin, dMax));
    }
    case CKtvVariant::Type::UINT64:
        return static_cast<int>(std::min<unsigned long long>(pValue->AsUInt64(), static_cast<unsigned long long>(dMax)));
    default:
        return static_cast<int>(std::clamp<long long>(pValue->AsInt64(), static_cast<long long>(dMin),
                                                      static_cast<long long>(dMax)));
    }
}

// Shift, control, alt and the command key ("cmd" only when present).
uint32_t KeyboardModifiers(const CKtvVariant& varParams, bool bControlAndAlt)
{
    uint32_t nModifiers = 0;
    if (ReadBool(varParams, "shift"))
        nModifiers |= EVENTFLAG_SHIFT_DOWN;
    if (bControlAndAlt && ReadBool(varParams, "ctrl"))
        nModifiers |= EVENTFLAG_CONTROL_DOWN;
    if (bControlAndAlt && ReadBool(varParams, "alt"))
        nModifiers |= EVENTFLAG_ALT_DOWN;
    if (ReadBool(varParams, "cmd"))
        nModifiers |= EVENTFLAG_COMMAND_DOWN;
    return nModifiers;
}

TKtvString<char> TrimSpaces(const TKtvString<char>& str)
{
    const size_t nFirst = str.find_first_not_of(' ');
    if (nFirst == TKtvString<char>::npos)
        return {};
    return TKtvString<char>(str.substr(nFirst, str.find_last_not_of(' ') - nFirst + 1));
}

TKtvString<char> Lowercase(TKtvString<char> str)
{
    for (char& c : str)
        KtvDowncase(c);
    return str;
}

cef_cookie_same_site_t SameSiteOf(const TKtvString<char>& strValue)
{
    const TKtvString<char> strLower = Lowercase(strValue);
    if (strLower == "none")
        return CEF_COOKIE_SAME_SITE_NO_RESTRICTION;
    if (strLower == "lax")
        return CEF_COOKIE_SAME_SITE_LAX_MODE;
    if (strLower == "strict")
        return CEF_COOKIE_SAME_SITE_STRICT_MODE;
    return CEF_COOKIE_SAME_SITE_UNSPECIFIED;
}

} // namespace

uint32_t CKetraCEFBrowserClientImpl::MouseModifiers(const CKtvVariant& varParams)
{
    uint32_t nModifiers = KeyboardModifiers(varParams, true);
    if (HasNumber(varParams, "lbutton"))
        m_bLButtonDown = ReadBool(varParams, "lbutton");
    if (HasNumber(varParams, "mbutton"))
        m_bMButtonDown = ReadBool(varParams, "mbutton");
    if (HasNumber(varParams, "rbutton"))
        m_bRButtonDown = ReadBool(varParams, "rbutton");
    if (m_bLButtonDown)
        nModifiers |= EVENTFLAG_LEFT_MOUSE_BUTTON;
    if (m_bMButtonDown)
        nModifiers |= EVENTFLAG_MIDDLE_MOUSE_BUTTON;
    if (m_bRButtonDown)
        nModifiers |= EVENTFLAG_RIGHT_MOUSE_BUTTON;
    return nModifiers;
}

void CKetraCEFBrowserClientImpl::SendMouseClickEvent(int nX, int nY, const CKtvVariant& varParams)
{
    if (!m_spBrowser)
        return;
    cef_mouse_button_type_t eButton = MBT_LEFT;
    bool bMouseUp = true;
    switch (ReadInt(varParams, "message")) {
    case kMsgLButtonDown: bMouseUp = false; m_bLButtonDown = true; break;
    case kMsgLButtonUp: m_bLButtonDown = false; break;
    case kMsgRButtonDown: eButton = MBT_RIGHT; bMouseUp = false; m_bRButtonDown = true; break;
    case kMsgRButtonUp: eButton = MBT_RIGHT; m_bRButtonDown = false; break;
    case kMsgMButtonDown: eButton = MBT_MIDDLE; bMouseUp = false; m_bMButtonDown = true; break;
    case kMsgMButtonUp: eButton = MBT_MIDDLE; m_bMButtonDown = false; break;
    default: break;
    }
    const CefMouseEvent event{nX, nY, MouseModifiers(varParams)};
    m_spBrowser->GetHost()->SendMouseClickEvent(event, eButton, bMouseUp, 1);
}

void CKetraCEFBrowserClientImpl::SendMouseMoveEvent(int nX, int nY, const CKtvVariant& varParams)
{
    if (!m_spBrowser)
        return;
    const CefMouseEvent event{nX, nY, MouseModifiers(varParams)};
    m_spBrowser->GetHost()->SendMouseMoveEvent(event, ReadInt(varParams, "message") == kMsgMouseLeave);
}

void CKetraCEFBrowserClientImpl::SendMouseWheelEvent(int nX, int nY, const CKtvVariant& varParams)
{
    if (!m_spBrowser)
        return;
    const CefMouseEvent event{nX, nY, MouseModifiers(varParams)};
    m_spBrowser->GetHost()->SendMouseWheelEvent(event, ReadInt(varParams, "deltaX"), ReadInt(varParams, "delta"));
}

void CKetraCEFBrowserClientImpl::SendKeyEvent(const CKtvVariant& varParams)
{
    if (!m_spBrowser)
        return;
    CefKeyEvent event;
    switch (ReadInt(varParams, "message")) {
    case kMsgKeyUp: return;
    case kMsgKeyDown: event.type = KEYEVENT_KEYDOWN; break;
    case kMsgChar: event.type = KEYEVENT_CHAR; break;
    default: event.type = KEYEVENT_RAWKEYDOWN; break;
    }
    event.modifiers = KeyboardModifiers(varParams, event.type != KEYEVENT_CHAR);
    if (ReadBool(varParams, "numlock"))
        event.modifiers |= EVENTFLAG_NUM_LOCK_ON;
    if (ReadBool(varParams, "capslock"))
        event.modifiers |= EVENTFLAG_CAPS_LOCK_ON;
    event.windows_key_code = ReadInt(varParams, "key");
    event.native_key_code = HasNumber(varParams, "nativeKey") ? ReadInt(varParams, "nativeKey") : event.windows_key_code;
    event.character = static_cast<char16_t>(ReadInt(varParams, "char") & 0xFFFF);
    event.unmodified_character = event.character;
    event.is_system_key = false;
    event.focus_on_editable_field = false;
    m_spBrowser->GetHost()->SendKeyEvent(event);
}

bool CKetraCEFBrowserClientImpl::OnPreKeyEvent(CefRefPtr<CefBrowser> spBrowser, const CefKeyEvent& event,
                                               CefEventHandle, bool*)
{
    if (event.type != KEYEVENT_RAWKEYDOWN || !(event.modifiers & EVENTFLAG_COMMAND_DOWN) || !spBrowser)
        return false;
    CefRefPtr<CefFrame> spFrame = spBrowser->GetFocusedFrame();
    if (!spFrame)
        return false;
    // Edit commands reach the page after the replies made before them.
    FlushHeldReplies();
    switch (event.windows_key_code) {
    case 'A': spFrame->SelectAll(); return true;
    case 'C': spFrame->Copy(); return true;
    case 'V': spFrame->Paste(); return true;
    case 'X': spFrame->Cut(); return true;
    case 'Z':
        if (event.modifiers & EVENTFLAG_SHIFT_DOWN)
            spFrame->Redo();
        else
            spFrame->Undo();
        return true;
    default: return false;
    }
}

CefCookie CKetraCEFBrowserClientImpl::ParseCookieText(const TKtvString<char>& strCookie)
{
    CefCookie cookie;
    std::vector<TKtvString<char>> vecParts;
    strCookie.Tokenize(vecParts, ';');
    for (const TKtvString<char>& strPart : vecParts) {
        std::vector<TKtvString<char>> vecTokens;
        TrimSpaces(strPart).Tokenize(vecTokens, '=');
        if (vecTokens.empty())
            continue;
        const TKtvString<char> strKey = Lowercase(vecTokens[0]);
        const bool bHasValue = vecTokens.size() > 1;
        if (strKey == "path") {
            if (bHasValue)
                cookie.path = CefString(vecTokens[1]);
        } else if (strKey == "secure") {
            cookie.secure = true;
        } else if (strKey == "httponly") {
            cookie.httponly = true;
        } else if (strKey == "samesite") {
            if (bHasValue)
                cookie.same_site = SameSiteOf(vecTokens[1]);
        } else if (strKey == "expires" || strKey == "max-age") {
            // A session cookie in any case.
        } else if (bHasValue) {
            cookie.name = CefString(strKey);
            cookie.value = CefString(vecTokens[1]);
        }
    }
    return cookie;
}

bool CKetraCEFBrowserClientImpl::SetCookie(const TKtvString<char>& strUrl, const TKtvString<char>& strCookie)
{
    if (strCookie.empty())
        return false;
    CefRefPtr<CefCookieManager> spManager = CefCookieManager::GetGlobalManager(nullptr);
    return spManager && spManager->SetCookie(CefString(strUrl), ParseCookieText(strCookie), nullptr);
}

bool CKetraCEFBrowserClientImpl::DeleteCookie(const TKtvString<char>& strUrl, const TKtvString<char>& strName)
{
    if (CefRefPtr<CefCookieManager> spManager = CefCookieManager::GetGlobalManager(nullptr))
        spManager->DeleteCookies(CefString(strUrl), CefString(strName), nullptr);
    return true;
}

bool CKetraCEFBrowserClientImpl::FindCookie(const TKtvString<char>& strName, TKtvString<char>& strValue)
{
    std::lock_guard lock(m_mtxCookies);
    const auto it = m_mapCookies.find(strName);
    if (it == m_mapCookies.end())
        return false;
    strValue = it->second;
    return true;
}

void CKetraCEFBrowserClientImpl::CacheResponseCookie(std::string_view strHeader)
{
    // Only the simple form "name=value;": a value with "=" in it, or none, is not taken.
    const size_t nSemicolon = strHeader.find(';');
    if (nSemicolon == std::string_view::npos)
        return;
    std::vector<TKtvString<char>> vecTokens;
    TKtvString<char>(strHeader.substr(0, nSemicolon)).Tokenize(vecTokens, '=');
    if (vecTokens.size() != 2)
        return;
    const TKtvString<char>& strName = vecTokens[0];
    const TKtvString<char>& strValue = vecTokens[1];
    std::lock_guard lock(m_mtxCookies);
    if (const auto it = m_mapCookies.find(strName); it != m_mapCookies.end()) {
        it->second = strValue;
        return;
    }
    if (m_mapCookies.size() >= kMaxCachedCookies) {
        if (!m_bCookieCapLogged) {
            m_bCookieCapLogged = true;
            KtvLogDebug("browser: more than %zu response cookies; the oldest names are dropped", kMaxCachedCookies);
        }
        m_mapCookies.erase(m_dqCookieOrder.front());
        m_dqCookieOrder.pop_front();
    }
    m_mapCookies.emplace(strName, strValue);
    m_dqCookieOrder.push_back(strName);
}

} // namespace KetraGaming::CEFBrowser
