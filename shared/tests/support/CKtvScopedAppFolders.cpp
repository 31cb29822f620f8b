/*
 * Redirects process-wide state (environment variables, working folder and the path resolver's
 * application name) to a temp tree, and puts it back in the destructor. Because that state belongs
 * to the whole process, overlapping instances must be destroyed in reverse order of creation.
 */
#include "shared/tests/support/CKtvScopedAppFolders.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "shared/files/CKtvPathResolver.h"

namespace fs = std::filesystem;

CKtvScopedAppFolders::CKtvScopedAppFolders()
{
    static std::atomic<int> s_nCounter{0};
    // Taken before TMPDIR is changed below, so the tree is created in the outer temp folder.
    std::string strTemplate = (fs::temp_directory_path() / "ktvtest-XXXXXX").string();
    if (!::mkdtemp(strTemplate.data()))
        throw std::runtime_error("mkdtemp failed");
    m_strRoot = strTemplate;
    for (char const* pszSub : {"app", "home", "cache", "data", "tmp"})
        fs::create_directories(m_strRoot + "/" + pszSub);

    m_strPreviousCwd = fs::current_path().string();
    SetEnv("HOME", m_strRoot + "/home");
    SetEnv("XDG_CACHE_HOME", m_strRoot + "/cache");
    SetEnv("XDG_DATA_HOME", m_strRoot + "/data");
    SetEnv("TMPDIR", m_strRoot + "/tmp");
    fs::current_path(m_strRoot + "/app");

    // A new name on every use makes the resolver recompute its folders from the environment just set.
    m_strAppName = "KtvTest" + std::to_string(::getpid()) + "_" + std::to_string(s_nCounter++);
    // Read before SetAppName replaces it, since the destructor needs it.
    m_strPreviousAppName = CKtvPathResolver::Instance().GetAppName();
    CKtvPathResolver::Instance().SetAppName(m_strAppName);
}

CKtvScopedAppFolders::~CKtvScopedAppFolders()
{
    std::error_code ec;
    // Leaves the tree before it is deleted; the error_code keeps a failure from throwing out of
    // the destructor.
    fs::current_path(m_strPreviousCwd, ec);
    for (auto const& [strName, optValue] : m_mapSavedEnv) {
        if (optValue)
            ::setenv(strName.c_str(), optValue->c_str(), 1);
        else
            ::unsetenv(strName.c_str());
    }
    CKtvPathResolver::Instance().SetAppName(m_strPreviousAppName);
    fs::remove_all(m_strRoot, ec);
}

void CKtvScopedAppFolders::SetEnv(char const* pszName, std::string const& strValue)
{
    char const* pszOld = std::getenv(pszName);
    // emplace keeps the first entry, so setting a name twice still restores the original. An empty
    // optional marks a variable that was unset, as distinct from one set to "".
    m_mapSavedEnv.emplace(pszName, pszOld ? std::optional<std::string>(pszOld) : std::nullopt);
    ::setenv(pszName, strValue.c_str(), 1);
}

std::string CKtvScopedAppFolders::WriteFile(std::string const& strPath, std::string const& strContent)
{
    fs::path path(strPath);
    // A bare file name has no parent, and there is no folder to create.
    if (path.has_parent_path())
        fs::create_directories(path.parent_path());
    std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
    out << strContent;
    return strPath;
}

std::string CKtvScopedAppFolders::ReadFile(std::string const& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
