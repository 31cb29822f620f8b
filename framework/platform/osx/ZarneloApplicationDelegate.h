#pragma once
// The desktop application's delegate for the framework's application object: it turns quit requests into the quit
// flag (never letting the desktop end the process itself), URL requests into start-up parameters and "app_invoke",
// and hiding, activation and screen changes into the framework's calls. Main thread.

#include <string>

#include <standin/ui/ApplicationDelegate.h>

namespace libzarn {

class CApp;

class ZarneloApplicationDelegate : public standin::ui::ApplicationDelegate {
public:
    // Installs the handler for URL requests, which lasts as long as this delegate.
    explicit ZarneloApplicationDelegate(CApp* app);
    ~ZarneloApplicationDelegate() override;

    ZarneloApplicationDelegate(const ZarneloApplicationDelegate&) = delete;
    ZarneloApplicationDelegate& operator=(const ZarneloApplicationDelegate&) = delete;

    // Always Cancel; sets the quit flag unless the root window refuses to close.
    standin::ui::TerminateReply ShouldTerminate() override;
    bool ShouldTerminateAfterLastWindowClosed() override;
    void WillFinishLaunching() override {}
    void DidFinishLaunching() override {}
    void DidChangeScreenParameters() override;
    void DidHide() override;
    void DidUnhide() override;
    void DidBecomeActive() override;
    void DidResignActive() override;

    // The URL replaces the start-up parameters and goes to the boss.
    void handleGetURLEvent(const std::string& directObject);

private:
    static void ShowEveryWindow(bool visible);

    CApp* m_pApp;
};

} // namespace libzarn
