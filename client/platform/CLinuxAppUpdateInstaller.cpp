#include "client/platform/CLinuxAppUpdateInstaller.h"

#include <spawn.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "client/platform/CExecutableFolder.h"
#include "client/platform/CInstallLayout.h"
#include "client/platform/CSpawnAttributes.h"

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

bool CLinuxAppUpdateInstaller::Launch(const std::string& verifiedPath, std::string& strWhy)
{
    m_helperPid = -1;
    strWhy.clear();
    std::error_code ec;
    const std::string helper = HelperPath();
    if (helper.empty() || !fs::is_regular_file(helper, ec) || access(helper.c_str(), X_OK) != 0) {
        strWhy = "the updater helper " + helper + " is missing or not executable";
        return false;
    }
    // The new bundle is unpacked beside this one, and the link the desktop entry starts is switched over.
    if (!CInstallLayout::Check(m_bundleDir, strWhy))
        return false;
    const std::string parent = fs::path(m_bundleDir).parent_path().string();
    if (parent.empty() || access(parent.c_str(), W_OK | X_OK) != 0) {
        strWhy = "the install folder " + parent + " is not writable";
        return false;
    }
    if (!fs::is_regular_file(verifiedPath, ec)) {
        strWhy = "the package " + verifiedPath + " is not a regular file";
        return false;
    }

    const std::string pid = std::to_string(getpid());
    std::vector<std::string> args = {helper,   "--wait-pid", pid, "--package", verifiedPath,
                                     "--target", m_bundleDir};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    // The helper outlives this process: it gets none of its descriptors beyond the standard three (a lock or a
    // socket held on would keep the new client from starting as the only instance), and none of its blocked or
    // ignored signals.
    const CSpawnAttributes attributes;
    posix_spawn_file_actions_t actions;
    if (!attributes.Get() || posix_spawn_file_actions_init(&actions) != 0) {
        strWhy = "the updater helper cannot be started";
        return false;
    }
    pid_t child = -1;
    const bool bStarted = posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0 &&
                          posix_spawn(&child, helper.c_str(), &actions, attributes.Get(), argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!bStarted) {
        strWhy = "the updater helper cannot be started";
        return false;
    }
    m_helperPid = child;
    return true;
}
