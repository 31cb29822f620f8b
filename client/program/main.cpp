// The client's process entry: into the executable's folder, one client per user (a later start hands its links to
// the running one and ends with 0; once the main loop has ended it takes none), the HTTPS trust store built ahead,
// the application object, the web view service (its browser started once the lobby shows or a web view asks), the
// framework's run, then the client log flushed so that the last lines of the run reach the file.

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "client/app/CTalvekApp.h"
#include "client/log/CClientLog.h"
#include "client/platform/CExecutableFolder.h"
#include "client/platform/COperatorProfile.h"
#include "client/platform/CSingleInstance.h"
#include "client/platform/CTerminationSignals.h"
#include "client/startup/CTalvekModuleFactories.h"
#include "framework/sounds/OpenAL/CSoundOutputProbe.h"
#include "pokerlib/services/webview/cef/CKetraWebViewService.h"
#include "shared/files/CKtvPathResolver.h"
#include "shared/http/CKtvTrustStoreCache.h"

int main(int argc, char** argv)
{
    // Before any thread: a machine without a sound output plays on OpenAL's silent one instead of probing cards.
    libzarn::CSoundOutputProbe::ChooseSilentOutputWhereNone();
    CTerminationSignals::Install();
    CExecutableFolder::Enter();
    // The log's writer thread resolves its folder from the name: set it before the first line; the application
    // object sets the same name again later, which writes nothing.
    CKtvPathResolver::Instance().SetAppName(CTalvekApp::APP_FOLDER_NAME);
    int nResult;
    {
        CSingleInstance instance(CTalvekApp::APP_FOLDER_NAME);
        const std::vector<std::string> arguments(argv, argv + argc);
        std::string strError;
        switch (instance.Acquire(libzarn::CApp::JoinStartupArguments(arguments).c_str(), strError)) {
        case CSingleInstance::EResult::FORWARDED:
            return 0; // the running client has the links; this one touches none of its files
        case CSingleInstance::EResult::HANDED_OVER:
            // Handed over, only not confirmed within the wait: the running client opens the links when it reaches them.
            std::fprintf(stderr, "ketrapoker: %s\n", strError.c_str());
            return 0;
        case CSingleInstance::EResult::REFUSED:
            // Another client holds the lock but did not take the links: say so rather than run beside it.
            std::fprintf(stderr, "ketrapoker: %s\n", strError.c_str());
            return 1;
        case CSingleInstance::EResult::FAILED:
            CClientLog::GetInstance().Write(
                TKtvString<char>().Format("Single-instance lock not available: %s", strError.c_str()));
            break;
        case CSingleInstance::EResult::PRIMARY:
            if (!instance.Listen(strError))
                CClientLog::GetInstance().Write(
                    TKtvString<char>().Format("Links from later starts cannot be received: %s", strError.c_str()));
            break;
        }
        // The HTTPS trust store (the system's CAs and the operator's) takes tens of milliseconds to build: it is built
        // on a thread of its own while the application starts, so the first request finds it ready. The profile is
        // read quietly here; the application reads and reports it in its own time.
        COperatorProfile profile;
        if (std::string strIgnored; COperatorProfile::Load(profile, strIgnored) && !profile.GetCAFile().empty())
            CKtvTrustStoreCache::Instance().Prepare(profile.GetCAFile());
        CTalvekModuleFactories::RegisterBuiltModules();
        CTalvekApp app;
        ktvpokerlib::CKetraWebViewService::GetInstance()->InitializeDeferred();
        nResult = libzarn::CApp::GetInstance()->Run();
        // Nothing delivers links once the main loop has ended: later starts wait for the lock instead of handing
        // their links to a client that would never open them.
        if (const std::size_t nUndelivered = instance.StopListening())
            CClientLog::GetInstance().Write(TKtvString<char>().Format(
                "%zu link(s) from later starts arrived as the main loop ended and were not opened", nUndelivered));
    }
    // The run's last line: a log that ends with it lost nothing of the shut-down.
    CClientLog::GetInstance().Write(TKtvString<char>().Format("Client exiting with status %d", nResult));
    CClientLog::GetInstance().Flush(CClientLog::FLUSH_TIMEOUT_MS);
    return nResult;
}
