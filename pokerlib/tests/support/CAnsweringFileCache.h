/*
 * Each request runs through RequestFile, which notes the name and then refuses, queues or passes
 * it to Deliver; ReleaseHeld later feeds queued ones to the same Deliver. The answer is looked up
 * by name at delivery, with a default for names not set. One mutex guards the answers, the lists
 * and the worker threads, and it is released before a callback runs, so a callback may call back
 * into the cache. Worker threads use this object and must be joined before it goes.
 */
#pragma once
// A file cache that answers as the test chooses: each name with a local path below its folder, the file's bytes in
// memory or nothing; at once inside RequestFile, later when the test says so (on a worker thread if asked), or it
// refuses. It counts the requests and holds the callbacks weakly, as the real cache does.

#include <atomic>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "pokerlib/services/cachedfiles/IKtvCachedFilesService.h"
#include "shared/files/CKtvBlob.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokertest {

class CAnsweringFileCache : public ktvpokerlib::IKtvCachedFilesService {
public:
    // Refuse takes effect only in RequestFile. A request already held when its name is switched to
    // Refuse is still answered, with a response carrying just the user data, as for Nothing.
    enum class EAnswer { Path, Blob, Nothing, Refuse };
    enum class ETiming { AtOnce, Held };

    explicit CAnsweringFileCache(std::string strFolder) : m_strFolder(std::move(strFolder)) {}
    // The workers capture this, and destroying a std::thread that is still joinable ends the
    // program.
    ~CAnsweringFileCache() override { JoinWorkers(); }

    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
    bool InitializeService(const CKtvVariant&) override { return true; }
    void DestroyService() override {}
    bool StartService() override { return true; }
    bool StopService() override { return true; }

    bool RequestFile(const __SRequestedCachedFileDataRequest__& request,
                     const std::shared_ptr<RequestedCachedFileCallback>& spCallback) override
    {
        // The name is copied into a std::string, so a held request does not depend on the caller's
        // request object.
        SHeld held{request.strFile.c_str(), request.pUserData, spCallback};
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Noted before the refusal check, so refused names also show up in Requested.
            m_vecRequested.push_back(held.strFile);
            if (AnswerFor(held.strFile) == EAnswer::Refuse)
                return false;
            if (m_timing == ETiming::Held) {
                m_vecHeld.push_back(std::move(held));
                return true;
            }
        }
        // Outside the lock because Deliver takes m_mutex itself and std::mutex is not recursive.
        Deliver(held);
        return true;
    }

    void SetTiming(ETiming timing) { m_timing = timing; }
    void SetDefaultAnswer(EAnswer answer)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_defaultAnswer = answer;
    }
    void SetAnswer(const std::string& strFile, EAnswer answer)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_mapAnswers[strFile] = answer;
    }
    // Every name asked for, in order.
    std::vector<std::string> Requested()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecRequested;
    }
    size_t HeldCount()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecHeld.size();
    }
    // Answers the held requests (all, or those of one name) on the calling thread or on a worker thread.
    void ReleaseHeld(const std::string& strOnly = {}, bool bOnWorker = false)
    {
        // Requests are moved out under the lock and answered after it, so one made from inside a
        // callback joins m_vecHeld without disturbing this loop.
        std::vector<SHeld> vecTaken;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (auto it = m_vecHeld.begin(); it != m_vecHeld.end();) {
                // With a, b, a held and strOnly "a", both a's are taken in order and b stays held.
                if (strOnly.empty() || it->strFile == strOnly) {
                    vecTaken.push_back(std::move(*it));
                    it = m_vecHeld.erase(it);
                } else {
                    ++it;
                }
            }
        }
        if (!bOnWorker) {
            for (const SHeld& held : vecTaken)
                Deliver(held);
            return;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecWorkers.emplace_back([this, vecTaken] {
            for (const SHeld& held : vecTaken)
                Deliver(held);
        });
    }
    void JoinWorkers()
    {
        // Joining under the lock would deadlock with a worker waiting for m_mutex in Deliver, so
        // the list is swapped out first.
        std::vector<std::thread> vecWorkers;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            vecWorkers.swap(m_vecWorkers);
        }
        for (std::thread& worker : vecWorkers)
            worker.join();
    }

private:
    struct SHeld {
        std::string strFile;
        void* pUserData = nullptr;
        std::weak_ptr<RequestedCachedFileCallback> wpCallback;
    };

    // Takes no lock itself: the caller must hold m_mutex.
    EAnswer AnswerFor(const std::string& strFile) const
    {
        auto it = m_mapAnswers.find(strFile);
        return it == m_mapAnswers.end() ? m_defaultAnswer : it->second;
    }
    void Deliver(const SHeld& held)
    {
        EAnswer answer;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            answer = AnswerFor(held.strFile);
        }
        // Holds the callback alive for the call. If the requester has dropped it, the request ends
        // here without an answer.
        std::shared_ptr<RequestedCachedFileCallback> spCallback = held.wpCallback.lock();
        if (!spCallback || !*spCallback)
            return;
        const std::string strPath = m_strFolder + "/" + held.strFile;
        __SRequestedCachedFileDataResponse__ response;
        response.pUserData = held.pUserData;
        // Declared outside the branch because the response points into it until the callback
        // returns; a receiver must not keep those pointers.
        CKtvBlob blob;
        if (answer == EAnswer::Path) {
            response.strFile = strPath;
        } else if (answer == EAnswer::Blob) {
            // A file that cannot be opened yields no bytes, yet pDataBlob is still set, unlike the
            // Nothing answer.
            std::ifstream in(strPath, std::ios::binary);
            blob.GetVector().assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            response.pDataBlob = &blob;
            response.pData = blob.GetData();
            response.nDataSize = static_cast<int64_t>(blob.GetSize());
        }
        (*spCallback)(&response);
    }

    std::string m_strFolder;
    // Atomic because SetTiming writes it without taking the mutex.
    std::atomic<ETiming> m_timing{ETiming::AtOnce};
    std::mutex m_mutex;
    EAnswer m_defaultAnswer = EAnswer::Path;
    std::map<std::string, EAnswer> m_mapAnswers;
    std::vector<std::string> m_vecRequested;
    std::vector<SHeld> m_vecHeld;
    std::vector<std::thread> m_vecWorkers;
};

} // namespace ktvpokertest
