/*
 * Turns the calls of a browser client into lines of text that a test can compare, while keeping
 * the latest client, pixels and wide address for checks that text cannot carry. Calls that ask a
 * question are recorded before they are answered, so a refused navigation shows up in the list
 * too. The answers come from public fields read at the moment of the call, so a test must set them
 * before it causes the call. Nothing is locked: the calls and the test's reads belong on one
 * thread.
 */
#pragma once
// A browser listener for tests: every call becomes one line of text, in order; the answers to the listener's
// questions (deny a navigation, allow a window, a screen point) are set by the test.

#include <cstring>
#include <string>
#include <vector>

#include "webengine/IKetraCEFBrowserClient.h"
#include "webengine/IKetraCEFBrowserListener.h"

namespace KetraGaming::CEFBrowser::test {

// Each character from 0x80 up becomes one '?', so "é" (0xE9) is recorded as "?". A null pointer
// gives an empty string.
inline std::string Narrow(const wchar_t* psz)
{
    std::string str;
    for (; psz && *psz; ++psz)
        str += *psz < 0x80 ? static_cast<char>(*psz) : '?';
    return str;
}

class CRecordingBrowserListener : public IKetraCEFBrowserListener {
public:
    // Tests compare these lines literally, so their wording and spacing are part of what the tests
    // rely on.
    std::vector<std::string> vecEvents;
    // Null until a client is created, which lets a test wait for it. The pointer is not owned, and
    // the destroyed event does not reset it.
    IKetraCEFBrowserClient* pClient = nullptr;
    // Kept to compare addresses between paints; the pixels themselves are to be read from the copy
    // in vecLastPixels.
    const void* pLastBuffer = nullptr;
    std::vector<unsigned char> vecLastPixels;
    std::wstring strLastWide;
    bool bDenyNavigation = false;
    // Also denied: every address that holds this text (when not empty).
    std::string strDenyContaining;
    bool bAllowWindows = false;

    void OnBrowserClientCreated(IKetraCEFBrowserClient* p) override
    {
        pClient = p;
        vecEvents.push_back("Created");
    }
    void OnBrowserClientDestroyed() override { vecEvents.push_back("Destroyed"); }
    void OnBrowserClientCreationFailed() override { vecEvents.push_back("CreationFailed"); }
    void OnBrowserClientPaint(const void* pBuffer, int nWidth, int nHeight) override
    {
        pLastBuffer = pBuffer;
        const auto* p = static_cast<const unsigned char*>(pBuffer);
        // Four bytes a pixel with no padding between rows: 64x64 copies 16384 bytes. The copy
        // stays valid whatever becomes of the buffer after the call.
        vecLastPixels.assign(p, p + static_cast<size_t>(nWidth) * nHeight * 4);
        vecEvents.push_back("Paint " + std::to_string(nWidth) + "x" + std::to_string(nHeight));
    }
    void OnBrowserClientPaintPopup(const void* pBuffer, int nX, int nY, int nWidth, int nHeight) override
    {
        // Only the presence of a popup's buffer is noted, so vecLastPixels still holds the last
        // view paint.
        vecEvents.push_back(std::string("PaintPopup ") + (pBuffer ? "pixels " : "null ") + std::to_string(nX) + "," +
                            std::to_string(nY) + " " + std::to_string(nWidth) + "x" + std::to_string(nHeight));
    }
    void OnBrowserClientAcceleratedPaint(const void*, const libzarn::TRect<int>& rc, bool bPopup) override
    {
        // The four numbers are the edges of the rectangle, not a position and a size.
        vecEvents.push_back("AcceleratedPaint " + std::to_string(rc.left) + "," + std::to_string(rc.top) + "," +
                            std::to_string(rc.right) + "," + std::to_string(rc.bottom) + (bPopup ? " popup" : " view"));
    }
    void OnBrowserClientCursorChanged(CursorTypes eCursor) override
    {
        vecEvents.push_back("Cursor " + std::to_string(eCursor));
    }
    bool OnBrowserClientRequestScreenPoint(int nViewX, int nViewY, int& nScreenX, int& nScreenY) override
    {
        // The two offsets differ, so swapped axes show: view point 10,20 gives 110,220.
        nScreenX = nViewX + 100;
        nScreenY = nViewY + 200;
        vecEvents.push_back("ScreenPoint");
        return true;
    }
    void OnBrowserTitleChanged(const char* pszTitle) override { vecEvents.push_back(std::string("Title ") + pszTitle); }
    void OnBrowserClientStartLoading() override { vecEvents.push_back("StartLoading"); }
    void OnBrowserClientStopLoading() override { vecEvents.push_back("StopLoading"); }
    void OnBrowserClientLoadFailed(const std::string& strFrame, const wchar_t* pszUrl, bool bMain, int nCode,
                                   const wchar_t* pszText) override
    {
        // The first word after the event is the frame's identifier; the later "main" or "sub"
        // comes from the flag.
        vecEvents.push_back("LoadFailed " + strFrame + " " + Narrow(pszUrl) + (bMain ? " main " : " sub ") +
                            std::to_string(nCode) + " " + Narrow(pszText));
    }
    void OnBrowserClientLoadFinished(const std::string& strFrame, const wchar_t* pszUrl, bool bMain,
                                     int nStatus) override
    {
        vecEvents.push_back("LoadFinished " + strFrame + " " + Narrow(pszUrl) + (bMain ? " main " : " sub ") +
                            std::to_string(nStatus));
    }
    bool OnBrowserClientNavigateTo(const wchar_t* pszUrl) override
    {
        vecEvents.push_back("NavigateTo " + Narrow(pszUrl));
        // The answer is fixed; only the denial below can be set by a test.
        return false;
    }
    bool OnBrowserClientDenyNavigationTo(const wchar_t* pszUrl) override
    {
        const std::string strUrl = Narrow(pszUrl);
        vecEvents.push_back("DenyNavigationTo? " + strUrl);
        return bDenyNavigation || (!strDenyContaining.empty() && strUrl.find(strDenyContaining) != std::string::npos);
    }
    bool OnBrowserClientCanCreateChildBrowser(const wchar_t* pszOpener, const wchar_t* pszTarget) override
    {
        vecEvents.push_back("CanCreateChildBrowser? " + Narrow(pszOpener) + " " + Narrow(pszTarget));
        return bAllowWindows;
    }
    void OnReadyForBindings(const std::string& strFrame, const wchar_t* pszUrl, bool bMain) override
    {
        // Keeps the characters that Narrow would replace with '?'. Unlike Narrow, this assignment
        // needs a non-null address.
        strLastWide = pszUrl;
        vecEvents.push_back("ReadyForBindings " + strFrame + " " + Narrow(pszUrl) + (bMain ? " main" : " sub"));
    }
};

} // namespace KetraGaming::CEFBrowser::test
