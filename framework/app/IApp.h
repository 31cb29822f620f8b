#pragma once
// What the framework and the program ask of the application object: its launch and shutdown steps, URL opening, the
// bundle's facts, the start-up parameters, the cursor, the GPU program registration, the main loop's frame-rate
// limit and the active state. The program's application class implements it through the framework's own.

#include "framework/base/AppCursor.h"
#include "shared/text/TKtvString.h"

namespace libzarn {

class IApp {
public:
    virtual ~IApp() = default;

    // Called once after the boss is initialised; the main loop runs only when it answers true.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // Called once after the main loop, before the boss is destroyed.
    virtual void applicationWillTerminate() = 0;
    virtual void applicationDidTerminated() = 0;
    // Opens a URL (UTF-8) with the system's default handler.
    virtual bool openURL(const char* pszUrl) = 0;
    virtual bool OpenUrlWebAuthSession(const TKtvString<char>& url) = 0;
    // The native handle of the key window as of the last main-loop pass, or null.
    virtual void* GetSystemForegroundWindow() = 0;
    virtual void GetAppVersion(TKtvString<char>& out) = 0;
    virtual void GetAppBuildNo(TKtvString<char>& out) = 0;
    virtual void GetAppName(TKtvString<char>& out) = 0;
    virtual void GetAppBundleName(TKtvString<char>& out) = 0;
    virtual void GetAppStartupParameters(TKtvString<char>& out) = 0;
    // Shows the cursor of the kind; answers the kind set before.
    virtual eAppCursor SetCursor(eAppCursor cursor) = 0;
    // Registers every GPU program definition; called once, before the first window exists.
    virtual void RegisterGPUPrograms() = 0;
    // Passes of the main loop per second, 1 to 60.
    virtual int GetAppFPSLimit() const = 0;
    virtual void SetAppFPSLimit(int limit) = 0;
    virtual bool IsAppActive() = 0;
    virtual void SetAppActiveStatusInternal(bool active) = 0;
};

} // namespace libzarn
