#include "client/updater/CUpdaterHelper.h"

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>
#include <vector>

#include "client/startup/update/CUpdatePackageSignature.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// The old client gets this long to end before the helper gives up.
constexpr auto kWaitLimit = std::chrono::minutes(10);

pid_t Spawn(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = -1;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return child;
}

std::string TarProgram()
{
    std::error_code ec;
    for (const char* candidate : {"/usr/bin/tar", "/bin/tar"})
        if (fs::is_regular_file(candidate, ec))
            return candidate;
    return std::string();
}

} // namespace

bool CUpdaterHelper::ParseArguments(int argc, char** argv, SOptions& options)
{
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool bHasValue = i + 1 < argc;
        if (arg == "--dry-run") {
            options.bDryRun = true;
        } else if (arg == "--wait-pid" && bHasValue) {
            char* pEnd = nullptr;
            errno = 0;
            const long value = strtol(argv[++i], &pEnd, 10);
            if (errno != 0 || pEnd == nullptr || *pEnd != '\0' || value <= 0)
                return false;
            options.waitPid = static_cast<pid_t>(value);
        } else if (arg == "--package" && bHasValue) {
            options.package = argv[++i];
        } else if (arg == "--target" && bHasValue) {
            options.target = argv[++i];
        } else {
            return false;
        }
    }
    if (options.package.empty())
        return false;
    return options.bDryRun || (!options.target.empty() && options.waitPid > 0);
}

bool CUpdaterHelper::Unpack(std::string const& package, std::string const& folder)
{
    const std::string tar = TarProgram();
    if (tar.empty())
        return false;
    // Members are kept below the folder: the archiver drops leading "/" and refuses "..".
    const pid_t child = Spawn({tar, "-xzf", package, "-C", folder, "--no-same-owner", "--no-overwrite-dir"});
    if (child < 0)
        return false;
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool CUpdaterHelper::WaitForExit(pid_t pid)
{
    const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
    while (kill(pid, 0) == 0 || errno == EPERM) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

std::string CUpdaterHelper::NewBundleFolder(std::string const& parent, std::string const& package)
{
    std::string stem = fs::path(package).filename().string();
    for (const char* suffix : {".tar.gz", ".tgz"}) {
        const size_t n = strlen(suffix);
        if (stem.size() > n && stem.compare(stem.size() - n, n, suffix) == 0) {
            stem.resize(stem.size() - n);
            break;
        }
    }
    if (stem.empty() || stem == kCurrentLink)
        stem = "update";
    std::error_code ec;
    for (int i = 0; i < 1000; ++i) {
        const std::string name = i == 0 ? stem : stem + "-" + std::to_string(i);
        if (fs::create_directory(fs::path(parent) / name, ec) && !ec)
            return name;
    }
    return std::string();
}

bool CUpdaterHelper::SwitchCurrent(std::string const& parent, std::string const& folderName)
{
    std::error_code ec;
    const fs::path link = fs::path(parent) / kCurrentLink;
    // Only a link is replaced: a real folder of that name is left alone.
    if (fs::exists(fs::symlink_status(link, ec)) && !fs::is_symlink(fs::symlink_status(link, ec)))
        return false;
    const fs::path temporary = fs::path(parent) / (std::string(".") + kCurrentLink + ".new");
    fs::remove(temporary, ec);
    fs::create_directory_symlink(folderName, temporary, ec);
    if (ec)
        return false;
    fs::rename(temporary, link, ec);
    return !ec;
}

bool CUpdaterHelper::StartClient(std::string const& executable)
{
    return Spawn({executable}) > 0;
}

CUpdaterHelper::eResult CUpdaterHelper::Run(SOptions const& options, std::string& unpackedTo)
{
    unpackedTo.clear();
    std::ifstream sigFile(options.package + ".sig", std::ios::binary);
    const std::string signature((std::istreambuf_iterator<char>(sigFile)), std::istreambuf_iterator<char>());
    if (!CUpdatePackageSignature::Verify(options.package, signature))
        return eBadSignature;

    std::error_code ec;
    if (options.bDryRun) {
        std::string pattern = (fs::temp_directory_path(ec) / "ketrapoker-update-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            return eUnpackFailed;
        unpackedTo = pattern;
        return Unpack(options.package, unpackedTo) ? eOk : eUnpackFailed;
    }

    if (!WaitForExit(options.waitPid))
        return eWaitFailed;
    const std::string parent = fs::path(options.target).parent_path().string();
    const std::string name = NewBundleFolder(parent, options.package);
    if (name.empty())
        return eUnpackFailed;
    unpackedTo = (fs::path(parent) / name).string();
    const std::string client = unpackedTo + "/" + kClientName;
    if (!Unpack(options.package, unpackedTo) || !fs::is_regular_file(client, ec) ||
        access(client.c_str(), X_OK) != 0) {
        fs::remove_all(unpackedTo, ec);
        return eUnpackFailed;
    }
    if (!SwitchCurrent(parent, name)) {
        fs::remove_all(unpackedTo, ec);
        return eSwitchFailed;
    }
    return StartClient((fs::path(parent) / kCurrentLink / kClientName).string()) ? eOk : eStartFailed;
}
