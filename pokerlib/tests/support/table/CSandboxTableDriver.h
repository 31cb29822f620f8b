#pragma once
// A table driven directly by a test at a table of the sandbox's engine: what the connection received is kept for
// the test's thread, which hands each message to the test's routing and what the table posted back to the table;
// the hero acts as the table's action controls do, once its turn reached both the engine and the table.

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/connection/PokerApiHandRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/support/table/CTableMessageBridge.h"
#include "pokerlib/tests/table/module/support/CDirectTable.h"

namespace ktvpokertest {

// The "data" of every message the connection received, in order.
class CConnectionInbox : public libzarn::IWindowMessageCallback {
public:
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override
    {
        if (const CKtvVariant* pData = CTableMessageBridge::ReceivedData(pSender, nId, payload)) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_queue.push_back(*pData);
        }
        return MESSAGE_PASSED_ON;
    }
    std::deque<CKtvVariant> Take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_queue, {});
    }
    static std::string TagOf(const CKtvVariant& data, size_t nIndex)
    {
        namespace dbread = ktvpokerlib::dbread;
        const CKtvVariant* pTags = dbread::Find(data, "tags");
        return dbread::VectorSize(pTags) > nIndex ? dbread::String(dbread::At(*pTags, nIndex)).c_str() : "";
    }

private:
    std::mutex m_mutex;
    std::deque<CKtvVariant> m_queue;
};

class CSandboxTableDriver {
public:
    using Route = std::function<void(const CKtvVariant&)>;

    CSandboxTableDriver(CSandboxSession& session, CDirectTableStage& stage) : m_session(session), m_stage(stage)
    {
        CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(m_spInbox);
    }
    ~CSandboxTableDriver()
    {
        if (libzarn::IWindow* pRoot = CHeadlessFramework::RootWindow())
            pRoot->UnregisterWindowMessageCallback(m_spInbox);
    }
    CSandboxTableDriver(const CSandboxTableDriver&) = delete;
    CSandboxTableDriver& operator=(const CSandboxTableDriver&) = delete;

    // The table that receives what the stage's window was posted, and the routing of received messages.
    void Drive(ktvpokerlib::CKtvPokerTableBase* pTable, Route fnRoute)
    {
        m_pTable = pTable;
        m_fnRoute = std::move(fnRoute);
    }
    // Routes what arrived and delivers what was posted until the check holds; false when the time ran out first.
    bool PumpUntil(const std::function<bool()>& fnDone,
                   std::chrono::milliseconds timeout = std::chrono::milliseconds(40000))
    {
        const auto tpEnd = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            for (const CKtvVariant& data : m_spInbox->Take())
                if (m_fnRoute)
                    m_fnRoute(data);
            if (m_pTable)
                for (int nId : m_stage.Deliver(*m_pTable))
                    m_vecPosted.push_back(nId);
            if (fnDone())
                return true;
            if (std::chrono::steady_clock::now() >= tpEnd)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    bool Posted(int nId) const
    {
        for (int n : m_vecPosted)
            if (n == nId)
                return true;
        return false;
    }
    // Waits for the hero's turn in scenario strId and at the table, then sends the action ("fold" or "allin")
    // to the hand's address, strHandJid with "{hid}" replaced by the hand id.
    ::testing::AssertionResult HeroActs(const std::string& strId, const std::string& strVerb, int64_t llCost,
                                        const std::string& strHandJid)
    {
        ktvsandbox::SSandboxTableState state;
        const bool bTurn = PumpUntil([&] {
            state = m_session.m_control.TableState(strId);
            const ktvpokerlib::CKtvPokerDataTableState* pState = m_pTable ? m_pTable->GetCurrentTableState() : nullptr;
            return state.waiting == "hero" && pState && pState->GetHandID() == static_cast<uint64_t>(state.hid) &&
                   pState->GetAId() == state.aid;
        });
        if (!bTurn)
            return ::testing::AssertionFailure() << "the hero's turn never reached the table: " << state.json;
        std::string strJid = strHandJid;
        strJid.replace(strJid.find("{hid}"), 5, std::to_string(state.hid));
        const uint64_t uHand = static_cast<uint64_t>(state.hid);
        const int32_t nAid = static_cast<int32_t>(state.aid);
        const bool bSent = strVerb == "fold" ? pokerapi::hand::Fold(uHand, 0, nAid, 0, strJid.c_str(), 0, 0)
                                             : pokerapi::hand::AllIn(uHand, llCost, nAid, strJid.c_str());
        return bSent ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << strVerb << " was not sent";
    }

private:
    CSandboxSession& m_session;
    CDirectTableStage& m_stage;
    std::shared_ptr<CConnectionInbox> m_spInbox = std::make_shared<CConnectionInbox>();
    ktvpokerlib::CKtvPokerTableBase* m_pTable = nullptr;
    Route m_fnRoute;
    std::vector<int> m_vecPosted;
};

} // namespace ktvpokertest
