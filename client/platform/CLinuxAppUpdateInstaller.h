#pragma once
// The Linux installer: starts the bundle's own updater helper without a shell, giving it this process's id, the
// package and the bundle folder; the helper checks the package again, waits for this process to end, unpacks the
// new bundle beside the current one, switches the "current" link over and starts the new client.

#include <string>
#include <sys/types.h>

#include "client/platform/IAppUpdateInstaller.h"

class CLinuxAppUpdateInstaller : public IAppUpdateInstaller {
public:
    static constexpr const char* kHelperName = "ketrapoker-updater";

    // bundleDir: the folder of the running client (empty: the executable's folder).
    explicit CLinuxAppUpdateInstaller(std::string bundleDir = std::string());

    // False when the helper is missing or not executable, the bundle is not the one the install's "current" link
    // points at (CInstallLayout), the folder beside the bundle is not writable, the package is not a regular file,
    // or the helper cannot be started. The helper starts with no blocked signals and default signal actions.
    bool Launch(const std::string& verifiedPath, std::string& strWhy) override;

    // The helper's process id after a successful Launch, else -1.
    pid_t HelperPid() const { return m_helperPid; }
    std::string HelperPath() const;

private:
    std::string m_bundleDir;
    pid_t m_helperPid = -1;
};
