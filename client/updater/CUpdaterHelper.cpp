#include "client/updater/CUpdaterHelper.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include <cjson/cJSON.h>

#include "client/platform/CInstallLayout.h"
#include "client/platform/CSpawnAttributes.h"
#include "client/startup/update/CUpdateDownload.h"
#include "client/startup/update/CUpdatePackageSignature.h"
#include "framework/tools/VersionStrings.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// The old client gets this long to end before the helper gives up.
constexpr auto kWaitLimit = std::chrono::minutes(10);

// No shell, no blocked or ignored signal; stdinFd (when not -1) becomes the program's standard input.
pid_t Spawn(std::vector<std::string> args, int stdinFd = -1)
{
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const CSpawnAttributes attributes;
    posix_spawn_file_actions_t actions;
    if (!attributes.Get() || posix_spawn_file_actions_init(&actions) != 0)
        return -1;
    pid_t child = -1;
    const bool bStarted = (stdinFd < 0 || posix_spawn_file_actions_adddup2(&actions, stdinFd, STDIN_FILENO) == 0) &&
                          posix_spawn(&child, argv[0], &actions, attributes.Get(), argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return bStarted ? child : -1;
}

std::string ReadSmallFile(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string text;
    char buffer[4096];
    while (in.read(buffer, sizeof(buffer)) || in.gcount() > 0) {
        text.append(buffer, static_cast<size_t>(in.gcount()));
        if (text.size() > 1 << 16)
            return std::string();
    }
    return text;
}

bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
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

bool CUpdaterHelper::Unpack(int packageFd, std::string const& folder)
{
    const std::string tar = TarProgram();
    if (tar.empty() || packageFd < 0 || lseek(packageFd, 0, SEEK_SET) != 0)
        return false;
    // Members are kept below the folder: the archiver drops leading "/" and refuses "..".
    const pid_t child =
        Spawn({tar, "-xzf", "-", "-C", folder, "--no-same-owner", "--no-overwrite-dir"}, packageFd);
    if (child < 0)
        return false;
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int CUpdaterHelper::PrivateCopy(std::string const& package, std::string const& folder)
{
    const int source = open(package.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (source < 0)
        return -1;
    struct stat info {};
    std::string pattern = (fs::path(folder) / ".ketrapoker-package-XXXXXX").string();
    const int copy = fstat(source, &info) == 0 && S_ISREG(info.st_mode) ? mkostemp(pattern.data(), O_CLOEXEC) : -1;
    if (copy < 0) {
        close(source);
        return -1;
    }
    // Gone from the folder at once: only this descriptor reaches the bytes.
    unlink(pattern.c_str());
    bool bOk = fchmod(copy, S_IRUSR | S_IWUSR) == 0;
    char buffer[1 << 16];
    while (bOk) {
        const ssize_t n = read(source, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            bOk = n == 0;
            break;
        }
        bOk = WriteAll(copy, buffer, static_cast<size_t>(n));
    }
    close(source);
    if (!bOk) {
        close(copy);
        return -1;
    }
    return copy;
}

std::string CUpdaterHelper::BundleVersion(std::string const& bundle)
{
    const std::string text = ReadSmallFile((fs::path(bundle) / "Info.json").string());
    std::unique_ptr<cJSON, decltype(&cJSON_Delete)> spInfo(cJSON_Parse(text.c_str()), &cJSON_Delete);
    const cJSON* pVersion = cJSON_GetObjectItemCaseSensitive(spInfo.get(), "CFBundleShortVersionString");
    return cJSON_IsString(pVersion) && pVersion->valuestring ? std::string(pVersion->valuestring) : std::string();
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
    if (stem.empty() || stem == CInstallLayout::CURRENT_LINK)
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
    const fs::path link = fs::path(parent) / CInstallLayout::CURRENT_LINK;
    // Only a link is replaced: a real folder of that name is left alone.
    if (fs::exists(fs::symlink_status(link, ec)) && !fs::is_symlink(fs::symlink_status(link, ec)))
        return false;
    const fs::path temporary = fs::path(parent) / (std::string(".") + CInstallLayout::CURRENT_LINK + ".new");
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

CUpdaterHelper::eResult CUpdaterHelper::CheckCopy(SOptions const& options, int fd)
{
    std::string version;
    std::string signature;
    const std::string signatureFile = ReadSmallFile(CUpdateDownload::SignaturePathOf(options.package));
    CUpdatePackageSignature::Digest digest{};
    if (!CUpdateDownload::ParseSignatureFile(signatureFile, version, signature) ||
        !CUpdatePackageSignature::DescriptorDigest(fd, digest) ||
        !CUpdatePackageSignature::VerifyDigest(digest, fs::path(options.package).filename().string(), version,
                                               signature, *CUpdatePackageSignature::BuiltInKey())) {
        fprintf(stderr, "ketrapoker-updater: %s is not signed with this build's key\n", options.package.c_str());
        return eBadSignature;
    }
    if (options.bDryRun)
        return eOk;
    const std::string running = BundleVersion(options.target);
    if (!libzarn::IsLegalVersionString(running.c_str()) ||
        libzarn::CompareVersions(running.c_str(), version.c_str()) != 1) {
        fprintf(stderr, "ketrapoker-updater: the package's signed version %s is not newer than %s's version '%s'\n",
                version.c_str(), options.target.c_str(), running.c_str());
        return eNotNewer;
    }
    return eOk;
}

CUpdaterHelper::eResult CUpdaterHelper::Run(SOptions const& options, std::string& unpackedTo)
{
    unpackedTo.clear();
    if (!CUpdatePackageSignature::BuiltInKey()) {
        fprintf(stderr, "ketrapoker-updater: no update is installed: %s\n",
                CUpdatePackageSignature::BuiltInKeyProblem().c_str());
        return eNoKey;
    }
    std::error_code ec;
    std::string parent;
    if (!options.bDryRun) {
        std::string strWhy;
        if (!CInstallLayout::Check(options.target, strWhy)) {
            fprintf(stderr, "ketrapoker-updater: no update is installed: %s\n", strWhy.c_str());
            return eOutsideLayout;
        }
        parent = fs::canonical(options.target, ec).parent_path().string();
    }
    // The package is read once: the copy is checked, and exactly the copy is unpacked.
    const int fd = PrivateCopy(options.package, options.bDryRun ? fs::temp_directory_path(ec).string() : parent);
    if (fd < 0) {
        fprintf(stderr, "ketrapoker-updater: %s cannot be read\n", options.package.c_str());
        return eBadSignature;
    }
    struct SCloser {
        int fd;
        ~SCloser() { close(fd); }
    } const closer{fd};
    if (const eResult checked = CheckCopy(options, fd); checked != eOk)
        return checked;

    if (options.bDryRun) {
        std::string pattern = (fs::temp_directory_path(ec) / "ketrapoker-update-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            return eUnpackFailed;
        unpackedTo = pattern;
        return Unpack(fd, unpackedTo) ? eOk : eUnpackFailed;
    }

    printf("waiting for %d\n", static_cast<int>(options.waitPid));
    fflush(stdout);
    if (!WaitForExit(options.waitPid))
        return eWaitFailed;
    const std::string name = NewBundleFolder(parent, options.package);
    if (name.empty())
        return eUnpackFailed;
    unpackedTo = (fs::path(parent) / name).string();
    const std::string client = unpackedTo + "/" + kClientName;
    if (!Unpack(fd, unpackedTo) || !fs::is_regular_file(client, ec) || access(client.c_str(), X_OK) != 0) {
        fs::remove_all(unpackedTo, ec);
        return eUnpackFailed;
    }
    if (!SwitchCurrent(parent, name)) {
        fs::remove_all(unpackedTo, ec);
        return eSwitchFailed;
    }
    return StartClient((fs::path(parent) / CInstallLayout::CURRENT_LINK / kClientName).string()) ? eOk
                                                                                                   : eStartFailed;
}
