/*
 * Sends a recorded list of HTTPS requests again, in order, through one of two clients, and tells
 * whether all of them were answered. Replay picks the path; both paths build the address with
 * UrlOf, take the content type of a POST from the record with HeaderOf, and stop at the first
 * failure. The curl path blocks in the calling thread, while the listener path queues a request
 * and sleeps until a callback reports its end.
 */
#include "bench/support/CBenchBareHttps.h"

#include <curl/curl.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "shared/http/CKtvHttpListener2.h"

namespace ktvbench {

namespace {

size_t Discard(char*, size_t nSize, size_t nCount, void*)
{
    // libcurl takes any count other than the one it passed as a write error and ends the transfer,
    // so the full size is returned though the body is dropped.
    return nSize * nCount;
}

// Only the recorded key is lowered, so strName must be given in lower case: a recorded
// "Content-Type" matches "content-type". The first match wins, and the pointer leads into the
// request itself; null when no header fits.
const std::string* HeaderOf(const ktvsandbox::SSandboxHttpRecord& request, const std::string& strName)
{
    for (const auto& [strKey, strValue] : request.headers) {
        // The sizes are compared first because std::equal reads as many characters from strName as
        // the key has.
        if (strKey.size() == strName.size() &&
            std::equal(strKey.begin(), strKey.end(), strName.begin(),
                       [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; }))
            return &strValue;
    }
    return nullptr;
}

} // namespace

CBenchBareHttps::CBenchBareHttps(std::string strBase, std::string strCaFile,
                                 std::vector<ktvsandbox::SSandboxHttpRecord> vecRequests)
    : m_strBase(std::move(strBase)), m_strCaFile(std::move(strCaFile)), m_vecRequests(std::move(vecRequests))
{
}

std::string CBenchBareHttps::UrlOf(const ktvsandbox::SSandboxHttpRecord& request) const
{
    return m_strBase + request.path + (request.query.empty() ? "" : "?" + request.query);
}

std::string CBenchBareHttps::Describe() const
{
    std::string strText;
    for (const auto& request : m_vecRequests)
        strText += (strText.empty() ? "" : ", ") + request.method + " " + request.path;
    return strText;
}

bool CBenchBareHttps::Replay(EClient eClient) const
{
    return eClient == EClient::Curl ? ReplayWithCurl() : ReplayWithListener();
}

bool CBenchBareHttps::ReplayWithCurl() const
{
    for (const auto& request : m_vecRequests) {
        CURL* pCurl = curl_easy_init();
        if (!pCurl)
            return false;
        const std::string strUrl = UrlOf(request);
        curl_easy_setopt(pCurl, CURLOPT_URL, strUrl.c_str());
        curl_easy_setopt(pCurl, CURLOPT_CAINFO, m_strCaFile.c_str());
        curl_easy_setopt(pCurl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(pCurl, CURLOPT_WRITEFUNCTION, &Discard);
        curl_slist* pHeaders = nullptr;
        if (request.method == "POST") {
            curl_easy_setopt(pCurl, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
            // libcurl keeps this pointer instead of copying the body, so the record must outlive
            // the transfer. With the size set above, a zero byte does not cut the body short.
            curl_easy_setopt(pCurl, CURLOPT_POSTFIELDS, request.body.c_str());
            if (const std::string* pType = HeaderOf(request, "content-type"))
                pHeaders = curl_slist_append(pHeaders, ("Content-Type: " + *pType).c_str());
        } else if (request.method == "HEAD") {
            curl_easy_setopt(pCurl, CURLOPT_NOBODY, 1L);
        } else if (request.method != "GET") {
            curl_easy_setopt(pCurl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        }
        // A null list adds no headers to curl's own. The list is used during the transfer, so it
        // is freed only after curl_easy_perform.
        curl_easy_setopt(pCurl, CURLOPT_HTTPHEADER, pHeaders);
        const CURLcode result = curl_easy_perform(pCurl);
        curl_slist_free_all(pHeaders);
        curl_easy_cleanup(pCurl);
        if (result != CURLE_OK)
            return false;
    }
    return true;
}

bool CBenchBareHttps::ReplayWithListener() const
{
    CKtvHttpListener2::SetGlobalCABundleFile(m_strCaFile.c_str());
    std::mutex mutex;
    std::condition_variable cond;
    bool bDone = false;
    bool bOk = false;
    const auto fnEnd = [&](bool bCompleted) {
        std::lock_guard<std::mutex> lock(mutex);
        bDone = true;
        bOk = bCompleted;
        cond.notify_all();
    };
    // Declared last: its destructor waits for the worker, which may still be leaving a callback.
    auto spListener = std::make_shared<CKtvHttpListener2>();
    spListener->SetFailOnError(false);
    spListener->SetHttpRequestCompleteCallback([&](CKtvHttpListener2*, int) { fnEnd(true); });
    spListener->SetHttpRequestErrorCallback([&](CKtvHttpListener2*, int, int) { fnEnd(false); });
    for (const auto& request : m_vecRequests) {
        const std::string strUrl = UrlOf(request);
        {
            // Cleared before the request is queued, since its callback may come before the wait
            // below begins; clearing it later could lose that end and run into the timeout.
            std::lock_guard<std::mutex> lock(mutex);
            bDone = false;
        }
        bool bQueued = false;
        if (request.method == "POST") {
            std::vector<TKtvString<char>> vecHeaders;
            if (const std::string* pType = HeaderOf(request, "content-type"))
                vecHeaders.emplace_back(("Content-Type: " + *pType).c_str());
            bQueued = spListener->HttpPost(strUrl.c_str(), TKtvString<char>(request.body.c_str()), &vecHeaders);
        } else if (request.method == "HEAD") {
            bQueued = spListener->HttpHead(strUrl.c_str());
        } else {
            bQueued = spListener->HttpGet(strUrl.c_str());
        }
        if (!bQueued)
            return false;
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate catches an end that came before the wait. No end within 30 seconds counts
        // as a failure, as does the error callback.
        if (!cond.wait_for(lock, std::chrono::seconds(30), [&] { return bDone; }) || !bOk)
            return false;
    }
    return true;
}

} // namespace ktvbench
