#pragma once
// Hands the messages the connection received for one table instance to that table, as the tables manager routes
// them: hand messages by the instance their "p" names first, the others by their "instance". Any table kind.

#include <memory>
#include <mutex>
#include <string>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"

namespace ktvpokertest {

class CTableMessageBridge : public libzarn::IWindowMessageCallback {
public:
    void Attach(const std::shared_ptr<ktvpokerlib::CKtvPokerTableBase>& spTable, const std::string& strInstance)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_wpTable = spTable;
        m_strInstance = strInstance;
    }
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override
    {
        namespace dbread = ktvpokerlib::dbread;
        if (pSender || nId != ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED)
            return MESSAGE_PASSED_ON;
        const std::shared_ptr<CKtvVariant>& spRecord = payload.AsVariantPtr();
        const CKtvVariant* pData = spRecord ? dbread::Find(*spRecord, "data") : nullptr;
        const CKtvVariant* pPayload = dbread::IsMap(pData) ? dbread::Find(*pData, "payLoad") : nullptr;
        if (!dbread::IsMap(pPayload))
            return MESSAGE_PASSED_ON;
        const CKtvVariant* pP = dbread::Find(*pPayload, "p");
        const CKtvVariant* pInstance = dbread::IsVector(pP) ? dbread::At(*pP, 0) : dbread::Find(*pPayload, "instance");
        std::shared_ptr<ktvpokerlib::CKtvPokerTableBase> spTable;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_strInstance.empty() || m_strInstance != dbread::String(pInstance).c_str())
                return MESSAGE_PASSED_ON;
            spTable = m_wpTable.lock();
        }
        if (spTable)
            spTable->PushServerMessage(CKtvObject(&pData->AsMap()));
        return MESSAGE_PASSED_ON;
    }

private:
    std::mutex m_mutex;
    std::weak_ptr<ktvpokerlib::CKtvPokerTableBase> m_wpTable;
    std::string m_strInstance;
};

} // namespace ktvpokertest
