#pragma once
// The tables manager's tests that feed it server messages: 108996 records built as the XMPP message handler builds
// them, a manual clock for the ages of missed messages, a juggler the test advances, and a manager that counts its
// top-score requests.

#include <atomic>
#include <memory>
#include <string>

#include "framework/tests/support/CManualClock.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/services/xmpp/support/CTestJuggler.h"
#include "pokerlib/tests/support/CFakeUserSettingsTable.h"
#include "pokerlib/tests/table/support/TablesManagerSuite.h"

namespace ktvpokertest {

// Counts the top-score requests instead of sending them (the server side of them is the sandbox's).
class CCountingTablesManager : public CRecordingTablesManager {
public:
    std::atomic<int> m_nTopScoresRequests{0};

    using CKtvPokerTablesManager::CheckForUnopenedTablesInWaiting;

protected:
    bool SendTopScoresRequest() override
    {
        CRecordingTablesManager::SendTopScoresRequest();
        ++m_nTopScoresRequests;
        return true;
    }
};

// The counter database that also serves a user settings table.
class CSettingsDatabase : public CInstanceCounterDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (!pszIID || !ppTable || std::string(pszIID) != ktvpokerlib::IKtvCommonDBUserSettingsTable::IID)
            return false;
        *ppTable = static_cast<ktvpokerlib::IKtvCommonDBUserSettingsTable*>(&m_settings);
        return true;
    }
    CFakeUserSettingsTable m_settings;
};

class TablesMessagesSuite : public TablesManagerSuite {
protected:
    using Record_t = ktvpokerlib::CKtvPokerTablesManager::__SActiveTableRecord__;

    void SetUp() override
    {
        m_spDatabase = m_spSettingsDatabase;
        TablesManagerSuite::SetUp();
        m_spManager->DestroyService();
        m_spManager = m_spCounting;
        ASSERT_TRUE(m_spManager->InitializeService(CKtvVariant()));
        m_spManager->SetMonotonicClock(m_spClock);
    }

    // A 108996 record: the server message's "data" with its first tag, marked as a hand message when it is one.
    static CKtvVariant Record(const char* pszData, bool bHand = false)
    {
        CKtvVariant data = Json(pszData);
        const CKtvVariant* pTags = ktvpokerlib::dbread::Find(data, "tags");
        const CKtvVariant* pFirst = pTags ? ktvpokerlib::dbread::At(*pTags, 0) : nullptr;
        auto spRecord = std::make_shared<CKtvVariant>();
        spRecord->AddToMap("data", data);
        spRecord->AddToMap("tag", pFirst ? pFirst->AsString() : TKtvString<char>());
        spRecord->AddToMap("handMsg", bHand);
        return CKtvVariant(spRecord);
    }
    void Feed(const char* pszData, bool bHand = false)
    {
        m_spManager->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED, Record(pszData, bHand));
    }
    void Feed(const std::string& strData, bool bHand = false) { Feed(strData.c_str(), bHand); }
    // A "deal" hand message for the instance, numbered.
    void Deal(const char* pszInstance, int nNumber)
    {
        Feed(R"({"tags": ["deal"], "payLoad": {"p": [")" + std::string(pszInstance) + R"(", 1], "n": )" +
                 std::to_string(nNumber) + "}}",
             true);
    }
    // Opens a cash table of the instance and leaves it loading.
    void OpenLoading(const char* pszInstance)
    {
        const std::string strJson = R"({"cashGameId": 7, "instance": ")" + std::string(pszInstance) + R"("})";
        ASSERT_EQ(m_spManager->OpenNewTable(Tables::TABLE_TYPE_CASH_GAME, Json(strJson.c_str())),
                  Tables::OPEN_TABLE_LOADING);
    }
    // The "n" of each server message a table got.
    static std::vector<int> Numbers(const std::vector<CKtvObject>& vecMessages)
    {
        std::vector<int> vecNumbers;
        for (const CKtvObject& message : vecMessages) {
            CKtvVariant payload;
            message.GetParameter("payLoad", payload);
            const CKtvVariant* pNumber = ktvpokerlib::dbread::Find(payload, "n");
            vecNumbers.push_back(pNumber ? pNumber->AsInt() : -1);
        }
        return vecNumbers;
    }
    Record_t GetRecord(const char* pszInstance, bool& bFound)
    {
        Record_t record;
        bFound = m_spManager->GetActivatedTableRecord(pszInstance, record);
        return record;
    }
    // The payloads broadcast with the id among the messages.
    static std::vector<CKtvVariant> Of(const std::vector<CMessageRecorder::SMessage>& vecMessages, int nId)
    {
        std::vector<CKtvVariant> vecPayloads;
        for (const auto& message : vecMessages)
            if (message.id == nId)
                vecPayloads.push_back(message.payload);
        return vecPayloads;
    }
    // The ids broadcast since the last call, in order.
    std::vector<int> Ids()
    {
        std::vector<int> vecIds;
        for (const auto& message : m_witness.Collect())
            vecIds.push_back(message.id);
        return vecIds;
    }

    std::shared_ptr<CSettingsDatabase> m_spSettingsDatabase = std::make_shared<CSettingsDatabase>();
    std::shared_ptr<CCountingTablesManager> m_spCounting = std::make_shared<CCountingTablesManager>();
    std::shared_ptr<ktvtest::CManualClock> m_spClock = std::make_shared<ktvtest::CManualClock>();
};

} // namespace ktvpokertest
