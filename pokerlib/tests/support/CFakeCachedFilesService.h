#pragma once
// A cached files service whose answers the test chooses per name: a path, contents or nothing; given inside
// RequestFile, held until the test releases them (on its thread or a worker), or refused. Callbacks are held weakly.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "pokerlib/services/cachedfiles/IKtvCachedFilesService.h"
#include "shared/files/CKtvBlob.h"

namespace ktvpokertest {

class CFakeCachedFilesService : public ktvpokerlib::IKtvCachedFilesService {
public:
    enum class EMode { INLINE, HELD, REFUSE };
    // An answer: a non-empty path, else contents when bContents, else nothing.
    struct SAnswer {
        std::string strPath;
        std::string strContents;
        bool bContents = false;
    };
    struct SRequest {
        std::string strFile;
        void* pUserData = nullptr;
        std::weak_ptr<RequestedCachedFileCallback> wpCallback;
    };

    ~CFakeCachedFilesService() override { JoinWorkers(); }

    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
    bool InitializeService(const CKtvVariant&) override { return true; }
    void DestroyService() override {}
    bool StartService() override { return true; }
    bool StopService() override { return true; }

    bool RequestFile(const __SRequestedCachedFileDataRequest__& request,
                     const std::shared_ptr<RequestedCachedFileCallback>& spCallback) override
    {
        SRequest record{request.strFile.c_str(), request.pUserData, spCallback};
        EMode eMode;
        {
            std::lock_guard lock(m_mutex);
            m_vecRequested.push_back(record.strFile);
            eMode = m_eMode;
            if (eMode == EMode::HELD)
                m_vecHeld.push_back(record);
        }
        if (eMode == EMode::REFUSE)
            return false;
        if (eMode == EMode::INLINE)
            Answer(record);
        return true;
    }

    void SetMode(EMode eMode)
    {
        std::lock_guard lock(m_mutex);
        m_eMode = eMode;
    }
    // Unnamed files answer nothing.
    void SetAnswer(const std::string& strFile, const SAnswer& answer)
    {
        std::lock_guard lock(m_mutex);
        m_mapAnswers[strFile] = answer;
    }
    std::vector<std::string> Requested()
    {
        std::lock_guard lock(m_mutex);
        return m_vecRequested;
    }
    // The held requests, taken out: the test answers them when it likes (Answer), or not at all.
    std::vector<SRequest> TakeHeld()
    {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_vecHeld, {});
    }
    // Answers every held request, in order, on a new worker thread (joined by JoinWorkers or the destructor).
    void AnswerHeldOnWorker()
    {
        std::vector<SRequest> vecHeld = TakeHeld();
        std::lock_guard lock(m_mutex);
        m_vecWorkers.emplace_back([this, vecHeld] {
            for (const SRequest& request : vecHeld)
                Answer(request);
        });
    }
    void JoinWorkers()
    {
        std::vector<std::thread> vecWorkers;
        {
            std::lock_guard lock(m_mutex);
            vecWorkers.swap(m_vecWorkers);
        }
        for (std::thread& worker : vecWorkers)
            worker.join();
    }
    // The request's answer, to a requester that still holds its callback.
    void Answer(const SRequest& request)
    {
        std::shared_ptr<RequestedCachedFileCallback> spCallback = request.wpCallback.lock();
        if (!spCallback)
            return;
        SAnswer answer;
        {
            std::lock_guard lock(m_mutex);
            auto it = m_mapAnswers.find(request.strFile);
            if (it != m_mapAnswers.end())
                answer = it->second;
        }
        CKtvBlob blob;
        __SRequestedCachedFileDataResponse__ response;
        response.strFile = answer.strPath.c_str();
        response.pUserData = request.pUserData;
        if (answer.strPath.empty() && answer.bContents) {
            blob.GetVector().assign(answer.strContents.begin(), answer.strContents.end());
            response.pDataBlob = &blob;
            response.pData = blob.GetData();
            response.nDataSize = static_cast<int64_t>(blob.GetSize());
        }
        (*spCallback)(&response);
    }

private:
    std::mutex m_mutex;
    EMode m_eMode = EMode::INLINE;
    std::map<std::string, SAnswer> m_mapAnswers;
    std::vector<std::string> m_vecRequested;
    std::vector<SRequest> m_vecHeld;
    std::vector<std::thread> m_vecWorkers;
};

} // namespace ktvpokertest
