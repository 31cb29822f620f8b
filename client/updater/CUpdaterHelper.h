#pragma once
// The updater helper's work: check the package's signature (kept beside it as "<package>.sig") with the key built
// into the client, wait for the old client to end, unpack the package beside the old bundle, point the "current"
// link at the new folder and start the new client. A dry run checks and unpacks into a new temporary folder only.

#include <string>
#include <sys/types.h>

class CUpdaterHelper {
public:
    enum eResult : int {
        eOk = 0,
        eUsage = 2,
        eBadSignature = 3,
        eUnpackFailed = 4,
        eSwitchFailed = 5,
        eStartFailed = 6,
        eWaitFailed = 7,
    };

    struct SOptions {
        pid_t waitPid = -1;
        std::string package;
        std::string target;  // the old bundle folder
        bool bDryRun = false;
    };

    static constexpr const char* kClientName = "ketrapoker";
    static constexpr const char* kCurrentLink = "current";

    // argv after the program name; false on unknown or missing options.
    static bool ParseArguments(int argc, char** argv, SOptions& options);

    // unpackedTo: the folder the package went into.
    static eResult Run(SOptions const& options, std::string& unpackedTo);

    // The package's bytes unpacked into folder (which must exist) without a shell; true on success.
    static bool Unpack(std::string const& package, std::string const& folder);

private:
    static bool WaitForExit(pid_t pid);
    static std::string NewBundleFolder(std::string const& parent, std::string const& package);
    static bool SwitchCurrent(std::string const& parent, std::string const& folderName);
    static bool StartClient(std::string const& executable);
};
