#include "client/tests/support/CScratchUserFolders.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "client/log/CClientLog.h"
#include "shared/files/CKtvPathResolver.h"

namespace ktvclienttest {

namespace fs = std::filesystem;

CScratchUserFolders::CScratchUserFolders()
{
    static std::atomic<int> s_nCounter{0};
    const std::string strName = "KtvClientTest" + std::to_string(::getpid()) + "_" + std::to_string(s_nCounter++);
    m_strRoot = std::string(KTV_CLIENT_TEST_SCRATCH_DIR) + "/" + strName;
    std::error_code ec;
    fs::remove_all(m_strRoot, ec);
    fs::create_directories(m_strRoot + "/cache", ec);
    fs::create_directories(m_strRoot + "/data", ec);
    m_environment.Set("XDG_CACHE_HOME", m_strRoot + "/cache");
    m_environment.Set("XDG_DATA_HOME", m_strRoot + "/data");
    // A name not used before makes the resolver work its folders out anew from the variables just set.
    m_strPreviousAppName = CKtvPathResolver::Instance().GetAppName();
    CKtvPathResolver::Instance().SetAppName(strName);
}

CScratchUserFolders::~CScratchUserFolders()
{
    // The client log writes into the data folder on a thread of its own: its lines are written out first.
    CClientLog::GetInstance().Destroy();
    m_environment.Restore();
    CKtvPathResolver::Instance().SetAppName(m_strPreviousAppName);
    std::error_code ec;
    fs::remove_all(m_strRoot, ec);
}

} // namespace ktvclienttest
