// Fuzzes the file cache with a requested name, a sub-folder, the mode, an index file (raw bytes, or an entry of any
// kinds for the name), and the server's answer (completion or error, status, header block, body) delivered by a
// listener that records what it was asked. Every path answered stays below the cache folder or is an "app:/" path,
// no header line sent holds CR or LF, a refused request is never answered, and an index the service wrote back
// holds only maps with a string "etag" and a "size" of at least 0.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzReader.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/cachedfiles/CKtvCachedFilesService.h"
#include "pokerlib/services/cachedfiles/CachedFileNames.h"
#include "pokerlib/services/http/IHttpListenerPoolService.h"
#include "pokerlib/tests/support/CFakeHelpersDatabase.h"
#include "shared/files/CKtvPathResolver.h"
#include "shared/http/CKtvHttpListener2.h"
#include "shared/variant/CKtvVariant.h"

namespace {

const CFuzzCheck Check("cached files");

// Records the requests and holds them until the harness answers them with the input's answer.
class CFuzzListener : public CKtvHttpListener2 {
public:
    // Both callbacks are only stored here. They run later, inside AnswerOne(), so the service
    // handles an answer on the harness's own call stack and at a moment the harness picks.
    bool SetHttpRequestCompleteCallback(CompleteCallback const& fn) override
    {
        m_fnComplete = fn;
        return false;
    }
    bool SetHttpRequestErrorCallback(ErrorCallback const& fn) override
    {
        m_fnError = fn;
        return false;
    }
    bool HttpDownloadBuffer(TKtvString<char> const& strUrl, std::vector<TKtvString<char>> const* pHeaders) override
    {
        Check(!strUrl.empty(), "a URL");
        for (const TKtvString<char>& strLine : pHeaders ? *pHeaders : std::vector<TKtvString<char>>{}) {
            // The set is built with an explicit length of 3 so that the NUL counts as a member; as
            // a plain C string it would end before it.
            Check(strLine.find_first_of(TKtvString<char>("\r\n\0", 3)) == TKtvString<char>::npos, "header line");
            Check(strLine.size() <= 300, "header line length");
        }
        // Queues the id handed out last, so the service has to call GenerateNextHttpRequestId()
        // before each download. Two downloads without a new id between them would share one stamp.
        m_queue.push_back(m_llNextStamp);
        return true;
    }
    // Ids start at 1 and are not reused, so 0 stands for no id generated yet.
    long long GenerateNextHttpRequestId() override { return m_llNextStamp = ++m_llLastId; }
    // Names the request being answered: AnswerOne() sets it before it runs a callback, and a
    // callback can match the answer to its request by it.
    long long GetHttpOperationRequestId() override { return m_llCurrent; }
    std::vector<unsigned char> const& GetHeaderData() const override { return m_vecHeader; }
    std::vector<unsigned char> const& GetResponseData() const override { return m_vecBody; }
    bool AbortOperation() override { return true; }

    // Answers the oldest queued request; false when none is queued.
    bool AnswerOne(bool bError, int nStatus)
    {
        if (m_queue.empty())
            return false;
        // The stamp is taken off the queue before the callback runs, so a request made from inside
        // the callback joins the queue behind the rest and waits for the next call.
        m_llCurrent = m_queue.front();
        m_queue.pop_front();
        if (bError && m_fnError)
            m_fnError(this, 22, nStatus);
        else if (!bError && m_fnComplete)
            m_fnComplete(this, nStatus);
        return true;
    }

    // Filled by the harness before the request is made. Each request answered during one input
    // gets this same header block and body.
    std::vector<unsigned char> m_vecHeader;
    std::vector<unsigned char> m_vecBody;

private:
    CompleteCallback m_fnComplete;
    ErrorCallback m_fnError;
    std::deque<long long> m_queue;
    long long m_llLastId = 0;
    long long m_llNextStamp = 0;
    long long m_llCurrent = 0;
};

class CFuzzPool : public ktvpokerlib::IHttpListenerPoolService {
public:
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
    bool InitializeService(const CKtvVariant&) override { return true; }
    void DestroyService() override {}
    bool StartService() override { return true; }
    bool StopService() override { return true; }
    // Hands out the same listener each time, which is how the harness can reach requests the
    // service makes through the pool.
    std::shared_ptr<CKtvHttpListener2> GetHttpListener() override { return m_spListener; }
    void SetUserAgent(const TKtvString<char>&) override {}
    bool GetForceIPv4() const override { return false; }
    void SetForceIPv4(bool) override {}
    bool GetForceIPv6() const override { return false; }
    void SetForceIPv6(bool) override {}
    void IncreasePoolSize(uint64_t) override {}
    std::shared_ptr<CFuzzListener> m_spListener = std::make_shared<CFuzzListener>();
};

struct SFixture {
    SFixture() : spDb(std::make_shared<ktvpokertest::CFakeHelpersDatabase>())
    {
        // The process id keeps fuzzers running side by side apart. This matters because each input
        // deletes the whole folder.
        root = std::filesystem::temp_directory_path() / ("ktv-fuzz-cached-files-" + std::to_string(getpid()));
        // Set before the resolver is asked for the cache folder, and with 1 so that an inherited
        // value is replaced.
        setenv("XDG_CACHE_HOME", root.c_str(), 1);
        CKtvPathResolver::Instance().SetAppName("fuzzcache");
        cacheFolder = CKtvPathResolver::Instance().GetCacheFolder();
        spDb->m_config.m_values = CKtvVariant(CKtvVariant::VariantMap{});
        spDb->m_config.m_values.AsMap()["cdnassets"] =
            std::make_shared<CKtvVariant>(TKtvString<char>("https://cdn.invalid/base"));
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDb);
        // Answers for the listener pool only; a query for another service gets false. The cast to
        // the interface comes before the pointer turns into void*, because the receiver can only
        // cast it back to that interface. The lambda holds this, so the fixture must stay at its
        // address.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::string(pszIID) != ktvpokerlib::IHttpListenerPoolService::IID)
                return false;
            *ppService = static_cast<ktvpokerlib::IHttpListenerPoolService*>(&pool);
            return true;
        });
        // The path is built again from the process id because a lambda passed to atexit cannot
        // capture, and because it is registered before the fixture's constructor ends: the static
        // fixture is already destroyed when it runs.
        std::atexit([] { std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                                     ("ktv-fuzz-cached-files-" + std::to_string(getpid()))); });
    }
    std::filesystem::path root;
    std::string cacheFolder;
    std::shared_ptr<ktvpokertest::CFakeHelpersDatabase> spDb;
    CFuzzPool pool;
};

SFixture& Fixture()
{
    // Built on the first input and kept until the process ends, so the database, the pool and its
    // listener are shared by all inputs.
    static SFixture s_fixture;
    return s_fixture;
}

// The index path given here must stay the one the harness writes before the request and
// CheckWrittenIndex() reads afterwards.
CKtvVariant Config(const std::string& strSubFolder, bool bRemote)
{
    CKtvVariant::VariantMap block;
    block["localCacheFile"] = std::make_shared<CKtvVariant>(TKtvString<char>("cache:/fuzzindex.dat"));
    block["cachedFilesSubFolder"] = std::make_shared<CKtvVariant>(TKtvString<char>(strSubFolder));
    block["appUsesRemoteAssets"] = std::make_shared<CKtvVariant>(bRemote);
    CKtvVariant::VariantMap config;
    config["cachedFilesService"] = std::make_shared<CKtvVariant>(std::move(block));
    return CKtvVariant(std::move(config));
}

// An index entry for the name whose values have kinds chosen by the input.
CKtvVariant Entry(CFuzzReader& in)
{
    CKtvVariant::VariantMap entry;
    const uint8_t nKinds = in.Byte();
    // Text and number are read whatever the kinds are, so changing a kind bit for "etag" or "size"
    // does not shift the bytes that follow.
    const std::string strETag = in.Text();
    const uint64_t ullSize = in.Bits();
    if (nKinds & 1)
        entry["etag"] = std::make_shared<CKtvVariant>(nKinds & 2 ? CKtvVariant(TKtvString<char>(strETag))
                                                                 : CKtvVariant(static_cast<long long>(ullSize)));
    // With bits 4 and 8 set the size is a small signed number, e.g. 130 becomes 130 % 64 = 2. With
    // 4 and 16 it is the full unsigned value, which may exceed INT64_MAX. With 4 alone it is the
    // etag text, a wrong kind.
    if (nKinds & 4)
        entry["size"] = std::make_shared<CKtvVariant>(nKinds & 8 ? CKtvVariant(static_cast<long long>(ullSize % 64))
                                                      : nKinds & 16 ? CKtvVariant(static_cast<unsigned long long>(ullSize))
                                                                    : CKtvVariant(TKtvString<char>(strETag)));
    if (nKinds & 32)
        entry["webLocalFilename"] = std::make_shared<CKtvVariant>(TKtvString<char>(in.Text()));
    return CKtvVariant(std::move(entry));
}

// Either the request's own scheme path (found on disk), or a path the service built.
void CheckAnswer(const std::string& strPath, const std::string& strName)
{
    if (strPath.empty())
        return;
    Check(strPath.find_first_of(std::string("\r\n\0", 3)) == std::string::npos, "answer characters");
    // A name handed back unchanged skips the scheme checks, but has already passed the character
    // check above.
    if (strPath == strName)
        return;
    const bool bCache = strPath.rfind("cache:/", 0) == 0;
    const bool bApp = strPath.rfind("app:/", 0) == 0 || strPath.rfind("cache:app:/", 0) == 0;
    Check(bCache || bApp, "answer scheme");
    // Cuts after the first ":/". "cache:/cached/a.png" leaves "cached/a.png", and
    // "cache:app:/x.png" leaves "x.png", since its first colon has no slash behind it. The scheme
    // check guarantees a match.
    const std::string strRest = strPath.substr(strPath.find(":/") + 2);
    Check(ktvpokerlib::cachedfiles::IsAcceptableCacheName(strRest), "answer below its folder");
}

void CheckWrittenIndex()
{
    CKtvVariant index;
    index.Deserialize(TKtvString<char>("cache:/fuzzindex.dat"));
    Check(index.GetType() == CKtvVariant::Type::MAP, "index is a map");
    for (const auto& [strKey, spEntry] : index.AsMap()) {
        Check(spEntry && spEntry->GetType() == CKtvVariant::Type::MAP, "entry is a map");
        const CKtvVariant* pETag = ktvpokerlib::dbread::Find(*spEntry, "etag");
        const CKtvVariant* pSize = ktvpokerlib::dbread::Find(*spEntry, "size");
        Check(pETag && pETag->GetType() == CKtvVariant::Type::STRING, "etag is a string");
        const int nKind = pSize ? static_cast<int>(pSize->GetType()) : -1;
        // Relies on the integer kinds standing together in the enum from BYTE to UINT64. A missing
        // size counts as -1 and fails here, which also guards the dereference below.
        Check(nKind >= static_cast<int>(CKtvVariant::Type::BYTE) && nKind <= static_cast<int>(CKtvVariant::Type::UINT64),
              "size is an integer");
        // An unsigned size is compared as unsigned and held to INT64_MAX, so that reading it as
        // signed cannot make it negative.
        Check(pSize->GetType() == CKtvVariant::Type::UINT64 ? pSize->AsUInt64() <= INT64_MAX : pSize->AsInt64() >= 0,
              "size from 0");
    }
}

} // namespace

// The first byte holds the switches: 1 takes the sub-folder from the input, 2 turns the name into
// a URL, 4 writes a raw index, 8 turns remote assets on, 16 answers with an error. The status, the
// texts and the index follow, and the body takes what is left.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    SFixture& fixture = Fixture();
    CFuzzReader in(pData, nSize);
    const uint8_t nFlags = in.Byte();
    // Keeps the status within 0 to 599. A raw value of 800 gives 200, the one status after which
    // the written index is checked.
    const int nStatus = (in.Byte() << 8 | in.Byte()) % 600;
    const std::string strSubFolder = nFlags & 1 ? in.Text() : std::string("cached");
    std::string strName = in.Text();
    // Uses the host of the configured "cdnassets", so a text such as "base/a.png" forms a URL
    // below the configured base.
    if (nFlags & 2)
        strName = "https://cdn.invalid/" + strName;
    // Starts from an empty cache, so files saved by an earlier input cannot change this one and a
    // finding can be replayed alone.
    std::filesystem::remove_all(fixture.root);
    std::filesystem::create_directories(fixture.cacheFolder);
    if (nFlags & 4) {
        const std::string strRaw = in.Text() + in.Text();
        const std::string strFile = fixture.cacheFolder + "fuzzindex.dat";
        FILE* pFile = std::fopen(strFile.c_str(), "wb");
        if (pFile) {
            std::fwrite(strRaw.data(), 1, strRaw.size(), pFile);
            std::fclose(pFile);
        }
    } else {
        CKtvVariant::VariantMap index;
        // The key is the requested name itself, so looking the request up in the index can find
        // this entry.
        index[TKtvString<char>(strName)] = std::make_shared<CKtvVariant>(Entry(in));
        CKtvVariant(std::move(index)).Serialize(TKtvString<char>("cache:/fuzzindex.dat"));
    }
    CFuzzListener& listener = *fixture.pool.m_spListener;
    const std::string strHeader = in.Text() + in.Text() + in.Text();
    listener.m_vecHeader.assign(strHeader.begin(), strHeader.end());
    std::vector<unsigned char> vecBody;
    while (!in.Empty() && vecBody.size() < 65536)
        vecBody.push_back(in.Byte());
    listener.m_vecBody = vecBody;

    ktvpokerlib::CKtvCachedFilesService service;
    // A configuration the service refuses, such as an odd sub-folder, is a valid outcome and ends
    // the input.
    if (!service.InitializeService(Config(strSubFolder, (nFlags & 8) != 0)))
        return 0;
    Check(service.StartService(), "started");
    std::vector<std::string> vecAnswers;
    auto spCallback = std::make_shared<ktvpokerlib::IKtvCachedFilesService::RequestedCachedFileCallback>(
        [&](ktvpokerlib::IKtvCachedFilesService::__SRequestedCachedFileDataResponse__* pResponse) {
            vecAnswers.push_back(pResponse->strFile);
        });
    const bool bAccepted = service.RequestFile({strName, nullptr}, spCallback);
    // Checked in one direction only: an unacceptable name must be refused, but an acceptable one
    // may be refused as well.
    if (!ktvpokerlib::cachedfiles::IsAcceptableCacheName(strName))
        Check(!bAccepted, "refused name accepted");
    if (!bAccepted) {
        Check(vecAnswers.empty(), "refused request answered");
        return 0;
    }
    const bool bError = (nFlags & 16) != 0;
    bool bDelivered = false;
    // A callback may queue a further request, so several answers can be needed; the limit of 4
    // ends a service that keeps asking.
    for (int i = 0; i < 4 && listener.AnswerOne(bError, nStatus); ++i)
        bDelivered = true;
    Check(vecAnswers.size() <= 1, "one answer");
    for (const std::string& strPath : vecAnswers)
        CheckAnswer(strPath, strName);
    // After an error, another status or no download, the index may still be the input's own bytes,
    // which would fail these checks rightly or wrongly.
    if (bDelivered && !bError && nStatus == 200)
        CheckWrittenIndex();
    service.DestroyService();
    return 0;
}
