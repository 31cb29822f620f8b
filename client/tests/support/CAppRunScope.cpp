#include "client/tests/support/CAppRunScope.h"

#include "client/log/CClientLog.h"
#include "client/platform/COperatorProfile.h"
#include "client/platform/CTerminationSignals.h"
#include "shared/files/CKtvPathResolver.h"

namespace ktvclienttest {

CAppRunScope::CAppRunScope() : m_strPreviousAppName(CKtvPathResolver::Instance().GetAppName())
{
    // An empty name is only stored: the application's own name then differs from it and recomputes the folders.
    CKtvPathResolver::Instance().SetAppName(TKtvString<char>());
    CTerminationSignals::Clear();
    COperatorProfile::Forget();
    // A log run an earlier test began ends (its lines written where they belong): this run's log opens anew.
    CClientLog::GetInstance().Destroy();
}

CAppRunScope::~CAppRunScope()
{
    // The run's last lines go to its own folders, before the test removes them and the name changes back.
    CClientLog::GetInstance().Destroy();
    COperatorProfile::Forget();
    CKtvPathResolver::Instance().SetAppName(TKtvString<char>());
    CKtvPathResolver::Instance().SetAppName(m_strPreviousAppName);
}

} // namespace ktvclienttest
