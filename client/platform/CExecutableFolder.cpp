/*
 * Resolves the folder that holds the running executable, or a test build's override, and can make
 * it the working folder.
 */
#include "client/platform/CExecutableFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "client/platform/CTestBuild.h"

std::string CExecutableFolder::Find()
{
    return Find(CTestBuild::IsTestBuild());
}

std::string CExecutableFolder::Find(bool bHonourOverride)
{
    // A variable that is set but empty counts as no override, so the executable's link decides.
    if (const char* pszBundle = std::getenv(OVERRIDE_VARIABLE); bHonourOverride && pszBundle && *pszBundle)
        return pszBundle;
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return exe.parent_path().string();
}

bool CExecutableFolder::Enter()
{
    std::string strFolder = Find();
    return !strFolder.empty() && ::chdir(strFolder.c_str()) == 0;
}
