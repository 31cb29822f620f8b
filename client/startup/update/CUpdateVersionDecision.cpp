/*
 * Turns the version file's text and the application's version into one outcome for the start-up
 * code. Decide parses the body, takes the first entry for this operating system, copies its texts
 * out and compares versions. The outcome starts as eConfigError and is replaced as each check
 * passes, so every early return carries the answer reached so far.
 */
#include "client/startup/update/CUpdateVersionDecision.h"

#include <cjson/cJSON.h>

#include <memory>
#include <strings.h>

#include "framework/tools/VersionStrings.h"

namespace {

std::string TextMember(const cJSON* pObject, const char* pszName)
{
    // A missing member and one of another type, such as a number, both end as an empty text.
    const cJSON* pItem = cJSON_GetObjectItemCaseSensitive(pObject, pszName);
    if (!cJSON_IsString(pItem) || pItem->valuestring == nullptr)
        return std::string();
    return std::string(pItem->valuestring);
}

CUpdateVersionDecision::SEntry ReadEntry(const cJSON* pEntry)
{
    CUpdateVersionDecision::SEntry entry;
    entry.version = TextMember(pEntry, "version");
    entry.mandatory = cJSON_IsTrue(cJSON_GetObjectItemCaseSensitive(pEntry, "mandatory"));
    entry.url = TextMember(pEntry, "url");
    entry.md5 = TextMember(pEntry, "md5");
    entry.download = TextMember(pEntry, "download");
    entry.sig = TextMember(pEntry, "sig");
    return entry;
}

} // namespace

bool CUpdateVersionDecision::IsSecureAddress(const std::string& url)
{
    static constexpr size_t kSchemeLength = 8; // "https://"
    if (url.size() <= kSchemeLength || strncasecmp(url.c_str(), "https://", kSchemeLength) != 0)
        return false;
    const char c = url[kSchemeLength];
    return c != '/' && c != '?' && c != '#';
}

CUpdateVersionDecision::SResult CUpdateVersionDecision::Decide(const std::string& body, const std::string& appVersion)
{
    SResult result;
    // The parsed tree is freed on every return, so nothing in the result may point into it; the
    // entry holds copies.
    std::unique_ptr<cJSON, decltype(&cJSON_Delete)> spRoot(cJSON_ParseWithLength(body.data(), body.size()),
                                                           &cJSON_Delete);
    const cJSON* pVersions = cJSON_IsObject(spRoot.get())
                                 ? cJSON_GetObjectItemCaseSensitive(spRoot.get(), "versions")
                                 : nullptr;
    if (!cJSON_IsArray(pVersions))
        return result;

    const cJSON* pFound = nullptr;
    // The first match wins; later entries with the same "os" are ignored.
    for (const cJSON* pEntry = pVersions->child; pEntry != nullptr; pEntry = pEntry->next) {
        const cJSON* pOs = cJSON_GetObjectItemCaseSensitive(pEntry, "os");
        if (cJSON_IsObject(pEntry) && cJSON_IsString(pOs) && pOs->valuestring != nullptr &&
            std::string(pOs->valuestring) == kOsKey) {
            pFound = pEntry;
            break;
        }
    }
    result.outcome = eNoEntry;
    if (pFound == nullptr)
        return result;
    result.bHasEntry = true;
    result.entry = ReadEntry(pFound);
    // Links from the document open only when they are https.
    if (!result.entry.url.empty() && !IsSecureAddress(result.entry.url))
        result.entry.url.clear();
    if (result.entry.version.empty())
        return result;

    // Only 1 counts as the entry being newer; equal versions and every other answer end here.
    if (libzarn::CompareVersions(appVersion.c_str(), result.entry.version.c_str()) != 1) {
        result.outcome = eNotNewer;
        return result;
    }
    // A download needs its MD5 too, otherwise the web page is tried. A download that has one but
    // is not https gives eInsecureAddress, even when a usable web page exists.
    if (!result.entry.download.empty() && !result.entry.md5.empty())
        result.outcome = IsSecureAddress(result.entry.download) ? eOfferDownload : eInsecureAddress;
    else if (!result.entry.url.empty())
        result.outcome = eOfferWebPage;
    else
        result.outcome = eNoUpdateData;
    return result;
}
