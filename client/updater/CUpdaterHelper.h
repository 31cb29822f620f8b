#pragma once
// The updater helper's work: take the package once into a private copy, check that copy's signature (the signed
// version and signature kept beside the package as "<package>.sig") with the key built into the client, refuse a
// signed version that is not newer than the old bundle's and an old bundle outside the install layout, wait for the
// old client to end, unpack exactly the checked copy beside the old bundle, point the "current" link at the new
// folder and start the new client. A dry run checks and unpacks into a new temporary folder only.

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
        eNoKey = 8,          // this build trusts no update-signing key
        eOutsideLayout = 9,  // the old bundle is not the one the install's "current" link points at
        eNotNewer = 10,      // the signed version is not newer than the old bundle's
    };

    struct SOptions {
        pid_t waitPid = -1;
        std::string package;
        std::string target;  // the old bundle folder
        bool bDryRun = false;
    };

    static constexpr const char* kClientName = "ketrapoker";

    // argv after the program name; false on unknown or missing options.
    static bool ParseArguments(int argc, char** argv, SOptions& options);

    // unpackedTo: the folder the package went into. A real run writes "waiting for <pid>" to the standard output
    // once the package is checked; reasons for a failure go to the standard error.
    static eResult Run(SOptions const& options, std::string& unpackedTo);

    // The package's bytes, read from the descriptor, unpacked into folder (which must exist) without a shell; true
    // on success.
    static bool Unpack(int packageFd, std::string const& folder);

    // The package copied into a file of this process's own in folder (mode 0600, already unlinked, so nobody can
    // change it); the descriptor, or -1.
    static int PrivateCopy(std::string const& package, std::string const& folder);

    // The version in the bundle's Info.json; empty when there is none.
    static std::string BundleVersion(std::string const& bundle);

private:
    static eResult CheckCopy(SOptions const& options, int fd);
    static bool WaitForExit(pid_t pid);
    static std::string NewBundleFolder(std::string const& parent, std::string const& package);
    static bool SwitchCurrent(std::string const& parent, std::string const& folderName);
    static bool StartClient(std::string const& executable);
};
