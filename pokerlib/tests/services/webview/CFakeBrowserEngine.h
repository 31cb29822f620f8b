/*
 * Imitates a browser engine without starting any browser process. A request to CreateBrowser is
 * logged and queued, the next Update turns it into a client, and the listener receives a raw
 * pointer to that client through its creation callback. The engine owns the clients, so a pointer
 * kept by a listener is good only while the engine lives. Engine, clients and web objects all
 * append to one log held by reference, which must outlive them; nothing here locks it, so calls
 * belong on one thread.
 */
#pragma once
// Test doubles of the web view service's engine side: an engine that records browser requests and plays their
// creation inside its next Update, clients that record what the service asks of them, and a display object that
// is a browser listener recording what reaches it. Every step lands in one shared log, in order.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/displayobj/CDisplayObject.h"
#include "webengine/IKetraCEFBrowserClient.h"
#include "webengine/IKetraCEFBrowserListener.h"
#include "webengine/IKetraCEFEngine.h"

namespace ktvpokertest {

using Log = std::vector<std::string>;

// Only Destroy leaves a trace in the log; the other calls are accepted without effect, and the
// queries give fixed answers such as a size of 0 by 0.
class CFakeBrowserClient : public KetraGaming::CEFBrowser::IKetraCEFBrowserClient {
public:
    CFakeBrowserClient(Log& log, std::string strName) : m_log(log), m_strName(std::move(strName)) {}
    // Does not free the object, which stays in the engine's vecClients, so a test can still read
    // nDestroyed afterwards and see a repeated call as 2. No listener is told from here.
    void Destroy() override { m_log.push_back("destroy " + m_strName); ++nDestroyed; }
    void SetFocus(bool) override {}
    void InterceptURLRequests(bool) override {}
    bool ShouldInterceptURLRequests() const override { return false; }
    void AllowSystemContextMenu(bool) override {}
    void Load(const char*) override {}
    void Reload(bool) override {}
    int GetWidth() const override { return 0; }
    int GetHeight() const override { return 0; }
    void Resize(int, int) override {}
    void ExecuteJavaScript(const char*) override {}
    void TriggerEvent(const char*) override {}
    void TriggerEvent(const char*, const char*) override {}
    void BindCall(const char*, KetraGaming::CEFBrowser::ICallbackHandler*) override {}
    void SendMouseClickEvent(int, int, const CKtvVariant&) override {}
    void SendMouseMoveEvent(int, int, const CKtvVariant&) override {}
    void SendMouseWheelEvent(int, int, const CKtvVariant&) override {}
    void SendKeyEvent(const CKtvVariant&) override {}
    bool FindCookie(const TKtvString<char>&, TKtvString<char>&) override { return false; }
    bool SetCookie(const TKtvString<char>&, const TKtvString<char>&) override { return false; }
    bool DeleteCookie(const TKtvString<char>&, const TKtvString<char>&) override { return false; }
    const std::string& Name() const { return m_strName; }
    int nDestroyed = 0;

private:
    Log& m_log;
    std::string m_strName;
};

// Browsers asked for exist from the next Update, which creates them in order and tells their listeners.
class CFakeBrowserEngine : public KetraGaming::CEFEngine::IKetraCEFEngine {
public:
    explicit CFakeBrowserEngine(Log& log) : m_log(log) {}
    void Update() override
    {
        m_log.push_back("update");
        // Runs before the queue is taken, so a browser requested from this hook is created within
        // the same Update.
        if (fnOnUpdate)
            fnOnUpdate();
        std::vector<SRequest> vecRequests;
        // Emptying the member first lets a creation callback call CreateBrowser again without
        // disturbing the loop: the new request lands in m_vecPending and waits for the next
        // Update.
        vecRequests.swap(m_vecPending);
        for (SRequest& request : vecRequests) {
            vecClients.push_back(std::make_unique<CFakeBrowserClient>(m_log, request.strUrl));
            vecListeners.push_back(request.pListener);
            // Called last, once both vectors hold the new entry, so Client(n) and Listener(n)
            // already work inside the callback. The client is named after its URL, hence a later
            // "destroy <url>" line.
            request.pListener->OnBrowserClientCreated(vecClients.back().get());
        }
    }
    void Destroy() override { m_log.push_back("engine destroy"); }
    // Runs inside each Update, as a browser process's replies do.
    std::function<void()> fnOnUpdate;
    void CreateBrowser(const KetraGaming::CEFBrowser::SCEFBrowserInfo& info, const TKtvString<char>& url,
                       KetraGaming::CEFBrowser::IKetraCEFBrowserListener* listener) override
    {
        m_log.push_back("create " + url);
        // Recorded for failed and still pending requests too, so indexes can differ from
        // vecClients: after one failure and one creation, vecInfos[1] belongs to Client(0).
        vecInfos.push_back(info);
        if (bFailCreations) {
            // A failure is reported before CreateBrowser returns, while a success waits for the
            // next Update.
            listener->OnBrowserClientCreationFailed();
            return;
        }
        // The listener is kept as a raw pointer with no way to withdraw it, so it must live until
        // its creation callback has run.
        m_vecPending.push_back({url, listener});
    }
    // The listener of the browser made n-th.
    KetraGaming::CEFBrowser::IKetraCEFBrowserListener* Listener(size_t n) const { return vecListeners.at(n); }
    // Throws std::out_of_range until the n-th browser has been created; a request alone is not
    // enough.
    CFakeBrowserClient* Client(size_t n) const { return vecClients.at(n).get(); }

    bool bFailCreations = false;
    std::vector<KetraGaming::CEFBrowser::SCEFBrowserInfo> vecInfos;
    std::vector<std::unique_ptr<CFakeBrowserClient>> vecClients;
    std::vector<KetraGaming::CEFBrowser::IKetraCEFBrowserListener*> vecListeners;

private:
    struct SRequest {
        std::string strUrl;
        KetraGaming::CEFBrowser::IKetraCEFBrowserListener* pListener;
    };
    Log& m_log;
    std::vector<SRequest> m_vecPending;
};

class CRecordingWebObject : public libzarn::CDisplayObject, public KetraGaming::CEFBrowser::IKetraCEFBrowserListener {
public:
    CRecordingWebObject(Log& log, std::string strName) : m_log(log), m_strName(std::move(strName)) {}
    void OnBrowserClientCreated(KetraGaming::CEFBrowser::IKetraCEFBrowserClient* p) override
    {
        pClient = p;
        Note("created");
    }
    void OnBrowserClientDestroyed() override { Note("destroyed"); }
    void OnBrowserClientCreationFailed() override { Note("creation failed"); }
    void OnBrowserClientPaint(const void*, int nWidth, int nHeight) override
    {
        Note("paint " + std::to_string(nWidth) + "x" + std::to_string(nHeight));
    }
    void OnBrowserClientPaintPopup(const void*, int, int, int, int) override { Note("popup"); }
    void OnBrowserClientAcceleratedPaint(const void*, const libzarn::TRect<int>&, bool) override {}
    void OnBrowserClientCursorChanged(KetraGaming::CEFBrowser::CursorTypes) override {}
    bool OnBrowserClientRequestScreenPoint(int, int, int&, int&) override { return true; }
    void OnBrowserTitleChanged(const char* pszTitle) override { Note(std::string("title ") + pszTitle); }
    void OnBrowserClientStartLoading() override {}
    void OnBrowserClientStopLoading() override {}
    void OnBrowserClientLoadFailed(const std::string&, const wchar_t*, bool, int, const wchar_t*) override {}
    void OnBrowserClientLoadFinished(const std::string&, const wchar_t*, bool, int) override {}
    bool OnBrowserClientNavigateTo(const wchar_t*) override { return true; }
    bool OnBrowserClientDenyNavigationTo(const wchar_t*) override { return false; }
    bool OnBrowserClientCanCreateChildBrowser(const wchar_t*, const wchar_t*) override { return true; }
    void OnReadyForBindings(const std::string&, const wchar_t*, bool) override {}

    // Borrowed from the engine and null until the creation callback. The destroyed callback does
    // not reset it, so a non-null value shows only that a browser was once created.
    KetraGaming::CEFBrowser::IKetraCEFBrowserClient* pClient = nullptr;

private:
    // Prefixes the object's name so that several objects can share the log: one named "a" painted
    // at 800 by 600 adds "a paint 800x600".
    void Note(const std::string& strWhat) { m_log.push_back(m_strName + " " + strWhat); }
    Log& m_log;
    std::string m_strName;
};

} // namespace ktvpokertest
