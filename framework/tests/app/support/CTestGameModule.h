/*
 * Plays a game module for the manager's tests without loading anything. The test sets the result
 * members beforehand, the manager calls the interface methods, and these return the set answers
 * while storing the stage, the parameters, the message targets with their ids and the number of
 * CanDestroy calls.
 */
#pragma once
// A game module whose answers the test sets and which records what the manager asks of it; hooks let a test run
// code from inside CanDestroy. Answers and records are safe to use from several threads.

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <vector>

#include "framework/app/IGameModule.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvtest {

class CTestGameModule : public libzarn::IGameModule {
public:
    struct SReceived {
        libzarn::IDisplayObject* target = nullptr;
        int id = 0;
    };

    // Each cast picks the base that was asked for before the pointer becomes void*, as the caller
    // will read it back as that type. On failure *out is left untouched.
    bool QueryInterface(const char* iid, void** out) override
    {
        if (!iid || !out)
            return false;
        if (std::strcmp(iid, libzarn::IGameModule::IID) == 0) {
            *out = static_cast<libzarn::IGameModule*>(this);
            return true;
        }
        if (std::strcmp(iid, libzarn::ILibZarneloUnknown::IID) == 0) {
            *out = static_cast<libzarn::ILibZarneloUnknown*>(this);
            return true;
        }
        return false;
    }
    bool Initialize(libzarn::CStage* stage, void* param) override
    {
        m_pStage = stage;
        m_pParam = param;
        return m_bInitializeResult;
    }
    // Reports progress once, at one half, even when the answer is set to failure.
    bool Load(const ProgressFunction& progress, void* param) override
    {
        m_pLoadParam = param;
        if (progress)
            progress(0.5f);
        return m_bLoadResult;
    }
    bool CanDestroy() override
    {
        // Counted before the hook runs, so the hook already sees its own call in the count.
        ++m_nCanDestroyCalls;
        if (m_fnOnCanDestroy)
            m_fnOnCanDestroy();
        // Read after the hook, so the hook can still change the answer.
        return m_bCanDestroy;
    }
    void ShowGameModuleStages(bool) override {}
    void GetModuleStages(std::vector<libzarn::CStage*>& stages) override
    {
        if (m_pStage)
            stages.push_back(m_pStage);
    }
    libzarn::CStage* GetValidGameModuleMainStage() override { return m_pStage; }
    int OnMessage(libzarn::IDisplayObject* target, int id, const CKtvVariant&) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The target is stored as a bare pointer; it may be compared later, but the record does
        // not keep the object alive.
        m_vecReceived.push_back(SReceived{target, id});
        return m_nOnMessageResult;
    }

    std::vector<SReceived> Received()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecReceived;
    }

    std::atomic<bool> m_bInitializeResult{true};
    std::atomic<bool> m_bLoadResult{true};
    std::atomic<bool> m_bCanDestroy{true};
    std::atomic<int> m_nOnMessageResult{-1};
    std::atomic<int> m_nCanDestroyCalls{0};
    // Set before the module is handed to the manager.
    std::function<void()> m_fnOnCanDestroy;
    libzarn::CStage* m_pStage = nullptr;
    void* m_pParam = nullptr;
    void* m_pLoadParam = nullptr;

private:
    std::mutex m_mutex;
    std::vector<SReceived> m_vecReceived;
};

} // namespace ktvtest
