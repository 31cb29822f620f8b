// Fuzzes the handling of server messages: the first line is the sender's JID, the rest the body, through
// CXmppMessageHandler::HandleMessage into a headless framework whose root window checks every record posted.
// Nothing may escape the handler; only service senders, tagged objects without an "ach" sub-kind get through, and
// the markers follow the tag. A valid message after each input must still be handled. Every record is also offered
// to the connection manager, which must ask for a logout exactly for a session-limit notice and report the notice's
// reason at the next end of the session, once.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <standin/app.h>
#include <standin/headless.h>

#include "fuzz/support/CFuzzCheck.h"
#include "framework/app/CBoss.h"
#include "framework/app/MainAppThread.h"
#include "framework/window/IWindow.h"
#include "framework/window/IWindowMessageCallback.h"
#include "framework/window/IWindowsManager.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/tests/support/CStubTokenData.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/services/xmpp/CXmppConnectionManager.h"
#include "pokerlib/services/xmpp/CXmppMessageHandler.h"
#include "pokerlib/services/xmpp/CXmppServiceSenders.h"
#include "shared/json/KtvJsonFunctions.h"

namespace {

using ktvpokerlib::CXmppMessageHandler;

// Sends one fuzzed and one known good message through the static handler per run, then waits for
// their records to arrive. CDatabase and CToken supply the service addresses held in TOKEN.
// CRecordChecker, registered on the root window, inspects each record and offers it to its own
// connection manager, whose logout requests and session ends come back to the same OnMessage.
// LLVMFuzzerInitialize builds all this once, so the counters run on from input to input and
// WaitForDelivery compares running totals.
constexpr const char* TOKEN = R"({"statusjid":"status@game.example","promogamejid":"promo@game.example",)"
                              R"("tourctrljids":["tour@tourney.example"],"hhjid":"hh@hands.example"})";
constexpr const char* PROMO = "promo@game.example";

class CToken : public ktvpokertest::CStubTokenData {
public:
    CToken() : m_token(KtvJsonParse(TOKEN)), m_senders(m_token) {}
    bool IsValid() override { return true; }
    TKtvString<char> GetErrorCode() override { return {}; }
    CKtvObject GetData() override { return m_token; }
    bool GetParameter(const TKtvString<char>& n, CKtvVariant& v) override { return m_token.GetParameter(n, v); }
    TKtvString<char> GetJurisdiction() override { return {}; }
    TKtvString<char> GetJID(const TKtvString<char>& k) override { return k; }
    using ktvpokertest::CStubTokenData::IsPromoGamesJID;
    bool IsPromoGamesJID(const char* p) override { return std::strncmp(p, PROMO, std::strlen(PROMO)) == 0; }
    bool IsServiceSenderJID(const char* p) override { return m_senders.IsServiceSender(p); }
    ktvpokerlib::SXmppConnectionParams GetConnectionParams(bool) override { return {}; }

    // Must stay declared ahead of m_senders: members are initialised in declaration order, and
    // m_senders is built from this object.
    CKtvObject m_token;
    ktvpokerlib::CXmppServiceSenders m_senders;
};

class CDatabase : public ktvpokertest::CStubAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** pp) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTokenData::IID) != 0)
            return false;
        *pp = static_cast<ktvpokerlib::IKtvPokerTokenData*>(&m_token);
        return true;
    }
    int64_t GetNextFlashNotificationId() override { return ++m_nFlash; }
    CToken m_token;
    std::atomic<int64_t> m_nFlash{0};
};

const CFuzzCheck Check("record");

// Accepts null and values that are not maps, so lookups can be chained without a test at each
// level: if "data" is missing, the search for "tags" in it simply gives null too. The result
// points into the map and lives no longer than it.
const CKtvVariant* MapEntry(const CKtvVariant* pMap, const char* pszKey)
{
    return pMap && pMap->GetType() == CKtvVariant::Type::MAP && pMap->KeyExists(pszKey) ? pMap->GetFromMap(pszKey)
                                                                                          : nullptr;
}

bool IsText(const CKtvVariant* pValue, const char* pszText)
{
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING && pValue->AsString() == pszText;
}

// The plain reading of a session-limit notice: -1 when the record is none, else the reason its session type gives
// (0 for a type the client does not know).
int LimitNoticeReason(const CKtvVariant& record)
{
    // Works out the expected answer from the record alone, without asking the manager, so that the
    // two can be compared.
    if (!IsText(MapEntry(&record, "tag"), "notify"))
        return -1;
    const CKtvVariant* pData = MapEntry(&record, "data");
    const CKtvVariant* pTags = MapEntry(pData, "tags");
    // The size test has to come before VectorAt(1). The kind of notice is the second tag; the
    // first is not looked at here.
    if (!pTags || pTags->GetType() != CKtvVariant::Type::VECTOR || pTags->GetSize() < 2 ||
        !IsText(pTags->VectorAt(1), "nlsessionlimit"))
        return -1;
    const CKtvVariant* pPayload = MapEntry(pData, "payLoad");
    const CKtvVariant* pLogout = MapEntry(pPayload, "logout");
    // Only a real boolean true counts. A "logout" of 1 or "true" makes the record no notice at
    // all.
    if (!pLogout || pLogout->GetType() != CKtvVariant::Type::BOOL || !pLogout->AsBool())
        return -1;
    const CKtvVariant* pType = MapEntry(pPayload, "sessiontype");
    if (IsText(pType, "daily"))
        return ktvpokerlib::connection::REASON_DAILY_LIMIT_REACHED;
    if (IsText(pType, "weekly"))
        return ktvpokerlib::connection::REASON_WEEKLY_LIMIT_REACHED;
    if (IsText(pType, "monthly"))
        return ktvpokerlib::connection::REASON_MONTHLY_LIMIT_REACHED;
    // Still a notice, unlike -1: a type such as "yearly" must lead to a logout request, but the
    // session end then carries the ordinary reason.
    return 0;
}

// Checks each record on the root window's message thread.
class CRecordChecker : public libzarn::IWindowMessageCallback {
public:
    // Logout requests and session ends come from the manager and are matched with what
    // OfferToManager expected. Both are passed on, as is any unrelated message; only a checked
    // record is consumed.
    int OnMessage(libzarn::IDisplayObject*, int id, const CKtvVariant& payload) override
    {
        if (id == ktvpokerlib::ZRM_KTVPOKERLIB_USER_LOGOUT_REQUEST) {
            ++m_nLogoutRequests;
            return MESSAGE_PASSED_ON;
        }
        if (id == ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED) {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Tested before front(), which is undefined on an empty deque.
            Check(!m_dequeReasons.empty(), "a session end only when one was reported");
            Check(payload.AsInt64() == m_dequeReasons.front(), "the session end's reason");
            m_dequeReasons.pop_front();
            return MESSAGE_PASSED_ON;
        }
        if (id != ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED)
            return MESSAGE_PASSED_ON;
        const CKtvVariant* pRecord = payload.AsVariantPtr().get();
        Check(pRecord && pRecord->GetType() == CKtvVariant::Type::MAP, "record is a map");
        const CKtvVariant* pTag = pRecord->GetFromMap("tag");
        Check(pTag && pTag->GetType() == CKtvVariant::Type::STRING && !pTag->AsString().empty(), "tag");
        const CKtvVariant* pData = pRecord->GetFromMap("data");
        Check(pData && pData->GetType() == CKtvVariant::Type::MAP, "data");
        const CKtvVariant* pFrom = pData->GetFromMap("fromjid");
        Check(pFrom && pFrom->GetType() == CKtvVariant::Type::STRING, "fromjid");
        // This list is built from the same TOKEN as the one the handler's token uses, so both
        // judge a sender by the same addresses.
        Check(m_senders.IsServiceSender(pFrom->AsString()), "sender is a service");
        const TKtvString<char>& strTag = pTag->AsString();
        const bool bHandTag = CXmppMessageHandler::IsHandTag(strTag.c_str());
        const CKtvVariant* pHand = pRecord->GetFromMap("handMsg");
        Check(pHand && pHand->GetType() == CKtvVariant::Type::BOOL, "handMsg");
        // "lowbb" is named separately, so it needs a true handMsg whether or not IsHandTag accepts
        // it.
        Check(pHand->AsBool() == (bHandTag || strTag == "lowbb"), "handMsg follows the tag");
        const CKtvVariant* pHjid = pData->GetFromMap("hjid");
        // A body may carry an "hjid" of its own; hand tags always get the sender's.
        if (bHandTag)
            Check(pHjid && pHjid->GetType() == CKtvVariant::Type::STRING && pHjid->AsString() == pFrom->AsString(), "hjid");
        // Comparing the two booleans checks both directions: an emote must have the key and any
        // other tag must not. The promogameMsg check below works one way only, so a promo sender's
        // record may lack that key.
        Check(pRecord->KeyExists("tableChatMsg") == (strTag == "emote"), "tableChatMsg only for emote");
        Check(!pRecord->KeyExists("promogameMsg") ||
                  pFrom->AsString().compare(0, std::strlen(PROMO), PROMO) == 0,
              "promogameMsg only for promo senders");
        const CKtvVariant* pTags = pData->GetFromMap("tags");
        Check(pTags && pTags->GetType() == CKtvVariant::Type::VECTOR && pTags->GetSize() > 0, "tags");
        if (pTags->GetSize() > 1) {
            const CKtvVariant* pSub = pTags->VectorAt(1);
            Check(!(pSub->GetType() == CKtvVariant::Type::STRING && pSub->AsString() == "ach"), "no ach");
        }
        OfferToManager(*pRecord, payload);
        {
            // A weak pointer does not keep the record alive, so WaitForDelivery can see when its
            // last owner lets go of it.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_wpLast = payload.AsVariantPtr();
        }
        // Raised last, after the expectations and m_wpLast are in place. If it were raised
        // earlier, the waiting thread could find the count complete while the queue was still
        // empty and m_wpLast still referred to an older, freed record.
        ++m_nDelivered;
        return MESSAGE_CONSUMED;
    }
    // The manager sees the record; after a notice the session ends twice, the first end with the notice's reason.
    void OfferToManager(const CKtvVariant& record, const CKtvVariant& payload)
    {
        const int nReason = LimitNoticeReason(record);
        // Expectations are recorded before the manager sees the record, so an answer cannot arrive
        // ahead of them. The lock ends with this block, because OnMessage takes the same
        // non-recursive mutex when a session end comes in.
        if (nReason >= 0) {
            ++m_nExpectedLogoutRequests;
            std::lock_guard<std::mutex> lock(m_mutex);
            // A weekly notice queues the weekly reason and then REASON_USER_DISCONNECTED; a notice
            // of unknown type queues REASON_USER_DISCONNECTED twice.
            m_dequeReasons.push_back(nReason > 0 ? nReason : ktvpokerlib::connection::REASON_USER_DISCONNECTED);
            m_dequeReasons.push_back(ktvpokerlib::connection::REASON_USER_DISCONNECTED);
        }
        Check(m_manager.OnWindowMessageCallback(ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED, payload) ==
                  MESSAGE_PASSED_ON,
              "the manager passes records on");
        if (nReason < 0)
            return;
        // Both ends report the same ordinary reason. A limit reason in the first answer can
        // therefore only come from what the manager kept of the notice, and the second answer
        // shows that it was used up.
        CKtvVariant state;
        state.AddToMap("state", static_cast<int>(ktvpokerlib::connection::STATE_DISCONNECTED));
        state.AddToMap("disconnectionReason", static_cast<int>(ktvpokerlib::connection::REASON_USER_DISCONNECTED));
        for (int i = 0; i < 2; ++i)
            m_manager.OnWindowMessageCallback(ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MASTER_CONNECTION_STATE, state);
    }
    // Until every posted record was delivered and the last one freed, so that each run ends with what it allocated
    // released (the leak check would otherwise scan after every run).
    void WaitForDelivery(uint64_t nPosted)
    {
        const auto tpEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                // Logout totals must be equal, not merely high enough, so a surplus request blocks
                // the return just as a missing one does. Only the latest record is watched for
                // release.
                if (m_nDelivered.load() >= nPosted && m_wpLast.expired() && m_dequeReasons.empty() &&
                    m_nLogoutRequests.load() == m_nExpectedLogoutRequests.load())
                    return;
            }
            // Runs outside the lock, so that OnMessage can take the mutex between two looks. A
            // wait that never completes ends here after ten seconds instead of hanging.
            Check(std::chrono::steady_clock::now() < tpEnd, "the root window delivers");
            std::this_thread::yield();
        }
    }
    ktvpokerlib::CXmppServiceSenders m_senders{KtvJsonParse(TOKEN)};
    std::atomic<uint64_t> m_nDelivered{0};
    std::atomic<uint64_t> m_nLogoutRequests{0};
    std::atomic<uint64_t> m_nExpectedLogoutRequests{0};
    std::mutex m_mutex;
    std::weak_ptr<CKtvVariant> m_wpLast;
    std::deque<long long> m_dequeReasons;
    ktvpokerlib::CXmppConnectionManager m_manager;
};

std::shared_ptr<CDatabase> g_spDatabase;
std::shared_ptr<CRecordChecker> g_spChecker;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Has to be set before the framework starts, since OpenAL Soft reads it when it initialises.
    // The null driver lets the run do without an audio device.
    setenv("ALSOFT_DRIVERS", "null", 1);
    standin::headless::Reset();
    standin::ui::Application::CreateShared(standin::Backend::Headless);
    g_idLibzarneloMainAppThread = std::this_thread::get_id();
    libzarn::CBoss::GetInstance()->Initialize();
    g_spDatabase = std::make_shared<CDatabase>();
    CKtvPokerLibApplicationFactory::SetAppDatabase(g_spDatabase);
    g_spChecker = std::make_shared<CRecordChecker>();
    // Without a root window the checker would never be registered, and the first run would fail in
    // WaitForDelivery, as its valid message is posted but never counted.
    if (libzarn::IWindow* pRoot = libzarn::CBoss::GetInstance()->GetWindowsManager()->GetRootWindow())
        pRoot->RegisterWindowMessageCallback(g_spChecker);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const std::string strInput(reinterpret_cast<const char*>(pData), nSize);
    const size_t nLine = strInput.find('\n');
    // Only the first newline separates sender and body. Input without one is all body with an
    // empty sender.
    const std::string strSender = nLine == std::string::npos ? std::string() : strInput.substr(0, nLine);
    const std::string strBody = nLine == std::string::npos ? strInput : strInput.substr(nLine + 1);
    // The count covers the whole process, so only differences matter. From 10, a rejected input
    // leaves 10 and the valid message makes 11; an accepted input gives 11 and then 12. The wait
    // is for the final total.
    const uint64_t nPosted = CXmppMessageHandler::GetPostedCount();
    // Both arguments are passed as C strings, so a zero byte in the input ends the sender or the
    // body there.
    CXmppMessageHandler::HandleMessage(strBody.c_str(), strSender.c_str());
    const uint64_t nAfterInput = CXmppMessageHandler::GetPostedCount();
    CXmppMessageHandler::HandleMessage(R"({"tags":["getbalance","ok"],"payLoad":{}})", "status@game.example/r");
    Check(CXmppMessageHandler::GetPostedCount() == nAfterInput + 1, "the next message is handled");
    Check(nAfterInput - nPosted <= 1, "one record at most per message");
    g_spChecker->WaitForDelivery(CXmppMessageHandler::GetPostedCount());
    return 0;
}
