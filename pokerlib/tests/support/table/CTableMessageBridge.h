#pragma once
// Hands the messages the connection received for one table instance to that table, as the tables manager routes
// them: hand messages by the instance their "p" names first, the others by their "instance". Any table kind. The
// last messages no table took are kept (a bounded few), and a table attached later gets those of its instance
// first: the server may answer a table's join before the test has attached it.

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"

namespace ktvpokertest {

class CTableMessageBridge : public libzarn::IWindowMessageCallback {
public:
    void Attach(const std::shared_ptr<ktvpokerlib::CKtvPokerTableBase>& spTable, const std::string& strInstance)
    {
        std::vector<CKtvObject> vecEarlier;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_wpTable = spTable;
            m_strInstance = strInstance;
            for (auto it = m_unclaimed.begin(); it != m_unclaimed.end();) {
                if (it->first == strInstance) {
                    vecEarlier.push_back(std::move(it->second));
                    it = m_unclaimed.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (const CKtvObject& message : vecEarlier)
            if (spTable)
                spTable->PushServerMessage(message);
    }
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override
    {
        const CKtvVariant* pData = ReceivedData(pSender, nId, payload);
        if (!pData || !ktvpokerlib::dbread::IsMap(ktvpokerlib::dbread::Find(*pData, "payLoad")))
            return MESSAGE_PASSED_ON;
        std::shared_ptr<ktvpokerlib::CKtvPokerTableBase> spTable;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            const std::string strInstance = InstanceOf(*pData);
            if (m_strInstance.empty() || m_strInstance != strInstance) {
                if (!strInstance.empty()) {
                    m_unclaimed.emplace_back(strInstance, CKtvObject(&pData->AsMap()));
                    if (m_unclaimed.size() > MAX_UNCLAIMED)
                        m_unclaimed.pop_front();
                }
                return MESSAGE_PASSED_ON;
            }
            spTable = m_wpTable.lock();
        }
        if (spTable)
            spTable->PushServerMessage(CKtvObject(&pData->AsMap()));
        return MESSAGE_PASSED_ON;
    }
    // The "data" map of a message the connection received (108996 to the root window), else null.
    static const CKtvVariant* ReceivedData(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload)
    {
        namespace dbread = ktvpokerlib::dbread;
        if (pSender || nId != ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED)
            return nullptr;
        const std::shared_ptr<CKtvVariant>& spRecord = payload.AsVariantPtr();
        const CKtvVariant* pData = spRecord ? dbread::Find(*spRecord, "data") : nullptr;
        return dbread::IsMap(pData) ? pData : nullptr;
    }
    // The instance a received message names: a hand message's first "p" entry, else its "instance".
    static std::string InstanceOf(const CKtvVariant& data)
    {
        namespace dbread = ktvpokerlib::dbread;
        const CKtvVariant* pPayload = dbread::Find(data, "payLoad");
        const CKtvVariant* pP = pPayload ? dbread::Find(*pPayload, "p") : nullptr;
        const CKtvVariant* pInstance =
            dbread::IsVector(pP) ? dbread::At(*pP, 0) : (pPayload ? dbread::Find(*pPayload, "instance") : nullptr);
        return dbread::String(pInstance).c_str();
    }

private:
    static constexpr size_t MAX_UNCLAIMED = 64;
    std::mutex m_mutex;
    std::deque<std::pair<std::string, CKtvObject>> m_unclaimed;
    std::weak_ptr<ktvpokerlib::CKtvPokerTableBase> m_wpTable;
    std::string m_strInstance;
};

} // namespace ktvpokertest
