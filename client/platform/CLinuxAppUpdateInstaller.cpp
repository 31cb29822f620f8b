#include "client/platform/CLinuxAppUpdateInstaller.h"

#include <spawn.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "client/platform/CExecutableFolder.h"

extern char** environ;

namespace fs = std::filesystem;

CLinuxAppUpdateInstaller::CLinuxAppUpdateInstaller(std::string bundleDir) : m_bundleDir(std::move(bundleDir))
{
    if (m_bundleDir.empty())
        m_bundleDir = CExecutableFolder::Find();
    while (m_bundleDir.size() > 1 && m_bundleDir.back() == '/')
        m_bundleDir.pop_back();
}

std::string CLinuxAppUpdateInstaller::HelperPath() const
{
    return m_bundleDir.empty() ? std::string() : m_bundleDir + "/" + kHelperName;
}

bool CLinuxAppUpdateInstaller::Launch(const std::string& verifiedPath)
{
    m_helperPid = -1;
    std::error_code ec;
    const std::string helper = HelperPath();
    if (helper.empty() || !fs::is_regular_file(helper, ec) || access(helper.c_str(), X_OK) != 0)
        return false;
    // The new bundle is unpacked beside this one.
    const std::string parent = fs::path(m_bundleDir).parent_path().string();
    if (parent.empty() || access(parent.c_str(), W_OK | X_OK) != 0)
        return false;
    if (!fs::is_regular_file(verifiedPath, ec))
        return false;

    const std::string pid = std::to_string(getpid());
    std::vector<std::string> args = {helper,   "--wait-pid", pid, "--package", verifiedPath,
                                     "--target", m_bundleDir};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    // The helper outlives this process: it gets none of its descriptors beyond the standard three (a lock or a
    // socket held on would keep the new client from starting as the only instance).
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return false;
    pid_t child = -1;
    const bool bStarted = posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0 &&
                          posix_spawn(&child, helper.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!bStarted)
        return false;
    m_helperPid = child;
    return true;
}
