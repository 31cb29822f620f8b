/*
 * The six provider operations all go through Record, which under the mutex appends the operation's
 * name and parameters to one list and returns m_bAnswer. Tests read that list through Requests. A
 * request is kept whether the answer is true or false.
 */
#pragma once
// A data-logic provider that records every request it is handed (operation and parameters as JSON) and answers
// what the test sets, instead of sending it.

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "pokerlib/game/promo/IKtvPokerPromotionGameDataLogicProvider.h"
#include "shared/json/KtvJsonFunctions.h"

namespace ktvpokertest {

class CRecordingPromotionGameProvider : public ktvpokerlib::IKtvPokerPromotionGameDataLogicProvider {
public:
    struct SRequest {
        std::string strOperation;
        std::string strParams;
    };

    bool Login(const CKtvVariant& params) override { return Record("login", params); }
    bool Play(const CKtvVariant& params) override { return Record("play", params); }
    bool Collect(const CKtvVariant& params) override { return Record("collect", params); }
    bool SetRestoreState(const CKtvVariant& params) override { return Record("setRestoreState", params); }
    // Recorded as finishGame, not under the method's name, so a test that counts these requests
    // must look for that text.
    bool GameRoundFinish(const CKtvVariant& params) override { return Record("finishGame", params); }
    bool Custom(const CKtvVariant& params) override { return Record("custom", params); }

    std::vector<SRequest> Requests()
    {
        std::lock_guard lock(m_mutex);
        // A copy taken under the lock, so a test can walk it while further requests arrive.
        return m_vecRequests;
    }
    bool m_bAnswer = true;

private:
    bool Record(const char* pszOperation, const CKtvVariant& params)
    {
        std::lock_guard lock(m_mutex);
        // The parameters become text at once, so a later change to the caller's map cannot alter
        // the record.
        m_vecRequests.push_back({pszOperation, KtvJsonStringify(params, false).c_str()});
        return m_bAnswer;
    }

    std::mutex m_mutex;
    std::vector<SRequest> m_vecRequests;
};

} // namespace ktvpokertest
