/*
 * Finds, checks and parses the operator's JSON profile, and keeps one result for the whole
 * process. Current calls Load, which goes from FindFile to LoadFile, ReadSmallFile and Parse;
 * Parse may take missing values from a sandbox state file before it validates the addresses and
 * the CA file. LoadFile and Parse build a local profile and move it to the caller only on success.
 * Failures come back as false with a reason in strError. The cached result, good or bad, stays
 * behind one mutex until Forget clears it.
 */
#include "client/platform/COperatorProfile.h"

#include <cjson/cJSON.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <system_error>

#include "client/log/CClientLog.h"
#include "client/platform/CExecutableFolder.h"
#include "shared/files/CKtvPathResolver.h"

namespace {

using JsonPtr = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

// Takes a length, so the text need not end in a zero byte. Valid JSON that is not an object, such
// as [1], gives null just as a syntax error does.
JsonPtr ParseObject(std::string_view text)
{
    JsonPtr spRoot(cJSON_ParseWithLength(text.data(), text.size()), &cJSON_Delete);
    if (spRoot && !cJSON_IsObject(spRoot.get()))
        spRoot.reset();
    return spRoot;
}

// A member that must be text when present: false on another kind; true and empty when absent.
bool OptionalText(const cJSON* pObject, const char* pszKey, std::string& out, std::string& strError)
{
    const cJSON* pItem = cJSON_GetObjectItemCaseSensitive(pObject, pszKey);
    if (!pItem)
        return true;
    if (!cJSON_IsString(pItem) || !pItem->valuestring) {
        strError = std::string("\"") + pszKey + "\" is not text";
        return false;
    }
    out = pItem->valuestring;
    return true;
}

bool StartsWithHttps(const std::string& url)
{
    static constexpr std::string_view kScheme = "https://";
    if (url.size() <= kScheme.size())
        return false;
    for (size_t i = 0; i < kScheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i])
            return false;
    }
    return true;
}

// An https address with a host and without blanks or control characters; a base also without query or fragment.
bool IsHttpsAddress(const std::string& url, bool bBase)
{
    if (!StartsWithHttps(url))
        return false;
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7F || (bBase && (c == '?' || c == '#')))
            return false;
    }
    const size_t nHost = std::string_view("https://").size();
    const size_t nEnd = url.find('/', nHost);
    return (nEnd == std::string::npos ? url.size() : nEnd) > nHost;
}

// A variable that is unset or not an absolute path is passed over; with neither usable the result
// is empty and FindFile skips this place. With only HOME=/home/u set and an empty app name, the
// folder is /home/u/.config/ketrapoker.
std::filesystem::path UserConfigFolder()
{
    const char* pszConfig = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path folder;
    if (pszConfig && *pszConfig == '/') {
        folder = pszConfig;
    } else if (const char* pszHome = std::getenv("HOME"); pszHome && *pszHome == '/') {
        folder = std::filesystem::path(pszHome) / ".config";
    } else {
        return {};
    }
    const std::string strName = CKtvPathResolver::Instance().GetAppName().c_str();
    return folder / (strName.empty() ? COperatorProfile::DEFAULT_FOLDER_NAME : strName);
}

// The process-wide cache; the mutex guards the other three fields. bLoaded means that a load was
// tried, not that it worked: after a failure spProfile stays null and strProblem holds the reason.
struct SCurrent {
    std::mutex mutex;
    bool bLoaded = false;
    std::shared_ptr<const COperatorProfile> spProfile;
    std::string strProblem;
};

// Owned by the user or by root, and writable by nobody else: another local user cannot have chosen its content.
bool IsPrivateStat(const struct stat& st, const std::string& strName, std::string& strError)
{
    if (st.st_uid != geteuid() && st.st_uid != 0) {
        strError = strName + " belongs to another user";
        return false;
    }
    // Mode 0644 leaves no bit under this mask and passes; 0664 leaves the group's write bit and is
    // refused.
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        strError = strName + " may be changed by other users (group or others can write it)";
        return false;
    }
    return true;
}

SCurrent& Current()
{
    static SCurrent s_current;
    return s_current;
}

} // namespace

std::filesystem::path COperatorProfile::FindFile()
{
    // The variable wins outright, without an existence test, so a wrong name surfaces as an error
    // in LoadFile instead of another profile being used silently.
    if (const char* pszFile = std::getenv(ENVIRONMENT_VARIABLE); pszFile && *pszFile)
        return pszFile;
    std::error_code error;
    if (std::filesystem::path user = UserConfigFolder(); !user.empty()) {
        user /= FILE_NAME;
        // With the error_code overload a path that cannot be examined counts as absent instead of
        // throwing.
        if (std::filesystem::exists(user, error))
            return user;
    }
    if (const std::string strBundle = CExecutableFolder::Find(); !strBundle.empty()) {
        std::filesystem::path bundle = std::filesystem::path(strBundle) / FILE_NAME;
        if (std::filesystem::exists(bundle, error))
            return bundle;
    }
    return {};
}

bool COperatorProfile::Load(COperatorProfile& out, std::string& strError)
{
    const std::filesystem::path path = FindFile();
    if (path.empty()) {
        strError = "no operator profile found";
        return false;
    }
    return LoadFile(path, out, strError);
}

bool COperatorProfile::IsTrustedFile(const std::filesystem::path& path, std::string& strError)
{
    struct stat link {};
    struct stat st {};
    if (::lstat(path.c_str(), &link) != 0 || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        strError = path.string() + " is not a readable file";
        return false;
    }
    // A link is only as safe as whoever may change it, and so is what it names.
    if (S_ISLNK(link.st_mode) && (link.st_uid != geteuid() && link.st_uid != 0)) {
        strError = path.string() + " is a link that belongs to another user";
        return false;
    }
    return IsPrivateStat(st, path.string(), strError);
}

bool COperatorProfile::ReadSmallFile(const std::filesystem::path& path, std::string& text, std::string& strError)
{
    if (!IsTrustedFile(path, strError))
        return false;
    // Read through the descriptor that was checked, so that the file cannot be swapped between check and read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // The open may reach another file than the one IsTrustedFile looked at, so type, owner and
    // mode are tested again on the descriptor.
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !IsPrivateStat(st, path.string(), strError)) {
        if (fd >= 0)
            ::close(fd);
        if (strError.empty())
            strError = path.string() + " is not a readable file";
        return false;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > MAX_FILE_BYTES) {
        ::close(fd);
        strError = path.string() + " is too large";
        return false;
    }
    text.assign(static_cast<size_t>(st.st_size), '\0');
    size_t nDone = 0;
    // read may return fewer bytes than asked for, hence the loop. A file that shrank after fstat
    // ends early with 0 and fails the size test below; bytes added after fstat are not read.
    while (nDone < text.size()) {
        const ssize_t n = ::read(fd, text.data() + nDone, text.size() - nDone);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        nDone += static_cast<size_t>(n);
    }
    ::close(fd);
    if (nDone != text.size()) {
        strError = path.string() + " cannot be read";
        return false;
    }
    return true;
}

bool COperatorProfile::LoadFile(const std::filesystem::path& path, COperatorProfile& out, std::string& strError)
{
    std::string text;
    if (!ReadSmallFile(path, text, strError))
        return false;
    std::error_code error;
    // Parse resolves relative names against this folder. For conf/operator.json with the working
    // directory /home/u it is /home/u/conf, so a caFile of ca.pem becomes /home/u/conf/ca.pem and
    // no longer depends on the working directory.
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    COperatorProfile profile;
    if (!Parse(text, (error ? path : absolute).parent_path(), profile, strError)) {
        strError = path.string() + ": " + strError;
        return false;
    }
    profile.m_strSource = path.string();
    out = std::move(profile);
    return true;
}

// Fills only the members of out that are still empty, so what the profile itself names wins over
// the sandbox. Parse must have read the profile's members first, and it validates the combined
// result afterwards.
bool COperatorProfile::TakeSandboxState(const std::filesystem::path& path, COperatorProfile& out,
                                        std::string& strError)
{
    std::string text;
    if (!ReadSmallFile(path, text, strError)) {
        strError = "the sandbox is not running (" + strError + ")";
        return false;
    }
    JsonPtr spState = ParseObject(text);
    if (!spState) {
        strError = "the sandbox state file is not a JSON object";
        return false;
    }
    std::string strBase, strCA, strPassword;
    if (!OptionalText(spState.get(), "httpsBase", strBase, strError) ||
        !OptionalText(spState.get(), "caFile", strCA, strError) ||
        !OptionalText(spState.get(), "monitorPassword", strPassword, strError))
        return false;
    if (strBase.empty()) {
        strError = "the sandbox state file has no \"httpsBase\"";
        return false;
    }
    if (out.m_strConfigServiceBase.empty())
        out.m_strConfigServiceBase = strBase;
    if (out.m_strReachabilityUrl.empty())
        out.m_strReachabilityUrl = strBase + "/ping";
    if (out.m_strCAFile.empty())
        out.m_strCAFile = strCA;
    if (out.m_strMonitorPassword.empty())
        out.m_strMonitorPassword = strPassword;
    if (out.m_strName.empty())
        out.m_strName = "Local sandbox";
    return true;
}

bool COperatorProfile::Parse(std::string_view text, const std::filesystem::path& folder, COperatorProfile& out,
                             std::string& strError)
{
    JsonPtr spRoot = ParseObject(text);
    if (!spRoot) {
        strError = "not a JSON object";
        return false;
    }
    COperatorProfile profile;
    std::string strState;
    if (!OptionalText(spRoot.get(), "name", profile.m_strName, strError) ||
        !OptionalText(spRoot.get(), "configServiceBase", profile.m_strConfigServiceBase, strError) ||
        !OptionalText(spRoot.get(), "reachabilityUrl", profile.m_strReachabilityUrl, strError) ||
        !OptionalText(spRoot.get(), "caFile", profile.m_strCAFile, strError) ||
        !OptionalText(spRoot.get(), "monitorPassword", profile.m_strMonitorPassword, strError) ||
        !OptionalText(spRoot.get(), "sandboxStateFile", strState, strError))
        return false;
    auto resolve = [&folder](const std::string& strFile) {
        std::filesystem::path file(strFile);
        return file.is_absolute() || folder.empty() ? file : folder / file;
    };
    if (!profile.m_strCAFile.empty())
        profile.m_strCAFile = resolve(profile.m_strCAFile).lexically_normal().string();
    if (!strState.empty() && !TakeSandboxState(resolve(strState), profile, strError))
        return false;

    while (!profile.m_strConfigServiceBase.empty() && profile.m_strConfigServiceBase.back() == '/')
        profile.m_strConfigServiceBase.pop_back();
    if (profile.m_strConfigServiceBase.empty()) {
        strError = "\"configServiceBase\" is missing";
        return false;
    }
    if (!IsHttpsAddress(profile.m_strConfigServiceBase, true)) {
        strError = "\"configServiceBase\" is not an https address";
        return false;
    }
    if (profile.m_strReachabilityUrl.empty())
        profile.m_strReachabilityUrl = profile.m_strConfigServiceBase;
    if (!IsHttpsAddress(profile.m_strReachabilityUrl, false)) {
        strError = "\"reachabilityUrl\" is not an https address";
        return false;
    }
    // Whoever can change this file decides which servers are believed, so it must meet the same
    // ownership rule as the profile.
    if (!profile.m_strCAFile.empty()) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(profile.m_strCAFile, error)) {
            strError = "\"caFile\" is not a regular file";
            return false;
        }
        if (std::string strWhy; !IsTrustedFile(profile.m_strCAFile, strWhy)) {
            strError = "\"caFile\" is not trusted: " + strWhy;
            return false;
        }
    }
    out = std::move(profile);
    return true;
}

// The lock is held through the load, so threads that arrive together wait and share one result.
// bLoaded is set first and stays set on failure, so a bad profile is read and logged once, not on
// each call.
std::shared_ptr<const COperatorProfile> COperatorProfile::Current()
{
    // The leading :: reaches the file-local function; the plain name would find this member.
    SCurrent& current = ::Current();
    std::lock_guard<std::mutex> lock(current.mutex);
    if (current.bLoaded)
        return current.spProfile;
    current.bLoaded = true;
    auto spProfile = std::make_shared<COperatorProfile>();
    std::string strError;
    if (Load(*spProfile, strError)) {
        current.spProfile = std::move(spProfile);
        current.strProblem.clear();
    } else {
        current.strProblem = strError;
        CClientLog::GetInstance().Write(TKtvString<char>().Format("Operator profile not usable: %s", strError.c_str()));
    }
    return current.spProfile;
}

std::string COperatorProfile::CurrentProblem()
{
    SCurrent& current = ::Current();
    std::lock_guard<std::mutex> lock(current.mutex);
    return current.strProblem;
}

// Holders of an earlier pointer keep their profile alive, as the cache drops only its own
// reference.
void COperatorProfile::Forget()
{
    SCurrent& current = ::Current();
    std::lock_guard<std::mutex> lock(current.mutex);
    current.bLoaded = false;
    current.spProfile.reset();
    current.strProblem.clear();
}
