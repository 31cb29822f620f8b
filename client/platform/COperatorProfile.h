#pragma once
// The operator's settings that the client's definitions leave open: the configuration service's base (https only),
// the reachability address, an extra CA file trusted besides the system store, and the monitor password. One small
// JSON file, taken from KTV_OPERATOR_FILE, else the user's config folder, else the bundle's default.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

class COperatorProfile {
public:
    static constexpr const char* ENVIRONMENT_VARIABLE = "KTV_OPERATOR_FILE";
    static constexpr const char* FILE_NAME = "operator.json";
    static constexpr const char* DEFAULT_FOLDER_NAME = "ketrapoker";
    static constexpr const char* CONFIGURATION_PATH = "/capi/1.0/poker/clientconfig/getconfig";
    // A profile or a sandbox state file larger than this is refused unread.
    static constexpr std::size_t MAX_FILE_BYTES = 256 * 1024;

    // The profile file the search finds: the variable's file when it is set (even when that file is missing), else
    // the first of the user's and the bundle's files that exists; empty when there is none.
    static std::filesystem::path FindFile();
    // Reads the file found. False and the reason (never a value of the profile) when there is none or it is bad.
    static bool Load(COperatorProfile& out, std::string& strError);
    // Reads one file; relative file names in it are taken from the file's folder.
    static bool LoadFile(const std::filesystem::path& path, COperatorProfile& out, std::string& strError);
    // Reads profile text. A "sandboxStateFile" member takes the base, CA and monitor password from that running
    // sandbox's state file.
    static bool Parse(std::string_view text, const std::filesystem::path& folder, COperatorProfile& out,
                      std::string& strError);

    // The process's profile, read on first use: null when it is missing or bad, after one client-log line.
    static std::shared_ptr<const COperatorProfile> Current();
    // Why Current found no usable profile (empty when it found one or has not looked yet), to show the player.
    static std::string CurrentProblem();
    // Whether a file may be trusted to choose the servers: a regular file (links followed) owned by the user or by
    // root and writable by nobody else. False and the reason otherwise.
    static bool IsTrustedFile(const std::filesystem::path& path, std::string& strError);
    // Forgets the process's profile, so that the next Current reads again (tests).
    static void Forget();

    const std::string& GetName() const { return m_strName; }
    // Without a trailing "/"; may carry a path prefix.
    const std::string& GetConfigServiceBase() const { return m_strConfigServiceBase; }
    // The configuration request's address: the base and the fixed path.
    std::string GetConfigurationUrl() const { return m_strConfigServiceBase + CONFIGURATION_PATH; }
    // The reachability test's address (the base when the profile names none).
    const std::string& GetReachabilityUrl() const { return m_strReachabilityUrl; }
    // An absolute path of a regular file, or empty (the system store only).
    const std::string& GetCAFile() const { return m_strCAFile; }
    const std::string& GetMonitorPassword() const { return m_strMonitorPassword; }
    // Where it was read from.
    const std::string& GetSource() const { return m_strSource; }

private:
    static bool ReadSmallFile(const std::filesystem::path& path, std::string& text, std::string& strError);
    static bool TakeSandboxState(const std::filesystem::path& path, COperatorProfile& out, std::string& strError);

    std::string m_strName;
    std::string m_strConfigServiceBase;
    std::string m_strReachabilityUrl;
    std::string m_strCAFile;
    std::string m_strMonitorPassword;
    std::string m_strSource;
};
