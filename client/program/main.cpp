// The client's process entry: into the executable's folder, the application object, the framework's run, then
// the client log flushed so that the last lines of the run reach the file.

#include "client/app/CTalvekApp.h"
#include "client/log/CClientLog.h"
#include "client/platform/CExecutableFolder.h"
#include "client/platform/CTerminationSignals.h"

int main()
{
    CTerminationSignals::Install();
    CExecutableFolder::Enter();
    int nResult;
    {
        CTalvekApp app;
        nResult = libzarn::CApp::GetInstance()->Run();
    }
    CClientLog::GetInstance().Flush(CClientLog::FLUSH_TIMEOUT_MS);
    return nResult;
}
