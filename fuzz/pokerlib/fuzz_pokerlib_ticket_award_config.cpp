// Fuzzes the configurations of the new-ticket award and achievements trigger services. The input is up to four
// JSON texts separated by NUL bytes: the award service's block, the client configuration's "newTicketAwardService"
// (its disable lists and overrides), an achievements "messagesCatch" map and a message payload. The award service
// starts over fixed cash and tournament tickets, runs both checks, a completion and a stop; the achievements
// service fires every configured message with the payload, and every trigger's conditions are judged. Checks: no
// abort or UB; records have ids above 0; the seen marks stay a map; a stopped award service holds no records; a
// trigger fires at most once per login.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/achievements/CAchievementsTriggerService.h"
#include "pokerlib/services/tickets/CKtvNewTicketAwardService.h"
#include "pokerlib/tests/services/tickets/support/CTicketAwardDatabase.h"
#include "pokerlib/tests/support/TBroadcastRecorder.h"
#include "shared/variant/CKtvObject.h"

namespace {

namespace dbread = ktvpokerlib::dbread;
using Award = ktvpokertest::TBroadcastRecorder<ktvpokerlib::CKtvNewTicketAwardService>;

// A failed condition passed to this object ends the run with the given text, so each message names
// the rule that was broken.
const CFuzzCheck Check("ticket award config");
constexpr size_t MAX_INPUT_BYTES = 32 * 1024;

// The outcome of the parse is not looked at: malformed text goes on to the services as whatever
// value then holds. The text passes through c_str(), so reading ends at the first NUL byte.
CKtvVariant Json(const std::string& strText)
{
    CKtvVariant value;
    dbread::ParseJsonText(strText.c_str(), value);
    return value;
}

struct SSetup {
    // spDatabase has its initializer below, yet it is built before this body runs, so the updates
    // here have a database to fill.
    SSetup()
    {
        spDatabase->m_cashTickets.Update(
            Json(R"({"cgtickets": [[1, "Free cash", 1, 50, 4102444800, 500, 0, 10, {"game": "holdem"}, "active", 100, 0, "PROMO"],
                                   [2, "Cash two", 1, 50, 4102444800, 500, 3, 10, {}, "active", 200, 0],
                                   [3, "Used", 1, 90, 4102444800, 500, 0, 10, {}, "used", 300, 0]]})"),
            false);
        spDatabase->m_tournamentTickets.Update(
            Json(R"({"tourtickets": [[11, "Sunday", 4102444800, 1100, {"tags": ["sunday"]}, "active", 500],
                                     [12, "Daily", 4102444800, 200, {"tags": ["daily", "x"]}, "active", 600]]})"),
            false);
        // Requests end in this sink, which ignores them and answers true, so a run needs no
        // connection.
        pokerapi::helpers::SetRequestSink([](const CKtvObject&, const TKtvString<char>&, bool) {
            return true;
        });
    }
    std::shared_ptr<ktvpokertest::CTicketAwardDatabase> spDatabase =
        std::make_shared<ktvpokertest::CTicketAwardDatabase>();
};

// Splits at the first three NUL bytes only; later ones stay as data in the fourth part. The bytes
// a, NUL, b, NUL, NUL, c give "a", "b", "" and "c".
std::vector<std::string> Parts(const uint8_t* pData, size_t nSize)
{
    std::vector<std::string> vecParts(1);
    for (size_t i = 0; i < nSize; ++i) {
        if (pData[i] == 0 && vecParts.size() < 4)
            vecParts.emplace_back();
        else
            vecParts.back().push_back(static_cast<char>(pData[i]));
    }
    // Short input is filled up with empty strings, so the caller may index 0 to 3 without asking
    // for the size.
    vecParts.resize(4);
    return vecParts;
}

void RunAward(SSetup& setup, const std::string& strBlock, const std::string& strServer)
{
    // The database outlives the input, so both maps start empty again. Otherwise values left by
    // one input could change the result of the next, and a failing input would not reproduce
    // alone.
    setup.spDatabase->m_settings.m_values = CKtvVariant(CKtvVariant::VariantMap{});
    setup.spDatabase->m_config.m_values = CKtvVariant(CKtvVariant::VariantMap{});
    setup.spDatabase->m_config.m_values.AddToMap("newTicketAwardService", Json(strServer));
    CKtvVariant block(CKtvVariant::VariantMap{});
    block.AddToMap("newTicketAwardService", Json(strBlock));
    Award service;
    // A refused configuration is a valid outcome, not a finding.
    if (!service.InitializeService(block))
        return;
    service.StartService();
    for (const auto& [nId, record] : service.GetCashRecords())
        Check(nId > 0, "a cash record id above 0");
    for (const auto& [nId, record] : service.GetTournamentsRecords())
        Check(nId > 0, "a tournament record id above 0");
    // 109217 comes twice, first and again after two other messages, so the service also meets it
    // in a state that earlier messages may have changed.
    for (int nId : {109217, 108699, 108694, 109217, 777, 110305})
        service.OnMessage(nullptr, nId, CKtvVariant());
    Check(service.GetSeenMarks().GetType() == CKtvVariant::Type::MAP, "the seen marks are a map");
    service.StopService();
    Check(!service.IsStarted() && service.GetCashRecords().empty() && service.GetTournamentsRecords().empty(),
          "a stop forgets the records");
}

// Replaces the sending with a count per achievement id, and fixes the windows and the device type
// so that a result depends on the input alone.
class CCountingTriggers : public ktvpokerlib::CAchievementsTriggerService {
public:
    std::map<std::string, int> m_mapSent;

protected:
    bool SendTrigger(const TKtvString<char>& strAchId) override
    {
        ++m_mapSent[strAchId.c_str()];
        return true;
    }
    libzarn::IWindow* GetRootWindow() override { return nullptr; }
    libzarn::IWindow* GetGameModuleMainWindow(long long) override { return nullptr; }
    int GetDeviceType() override { return DEVICE_TYPE_DESKTOP; }
};

void RunAchievements(const std::string& strCatch, const std::string& strPayload)
{
    CKtvVariant inner(CKtvVariant::VariantMap{});
    inner.AddToMap("messagesCatch", Json(strCatch));
    inner.AddToMap("checkForStepExistence", true);
    CKtvVariant block(CKtvVariant::VariantMap{});
    block.AddToMap("achievementsService", inner);
    CCountingTriggers service;
    if (!service.InitializeService(block))
        return;
    service.StartService();
    const CKtvVariant payload = Json(strPayload);
    // pCatch points into inner, which therefore has to stay alive and unchanged during the loop.
    const CKtvVariant* pCatch = dbread::Find(inner, "messagesCatch");
    std::map<std::string, int> mapTriggers;
    for (const auto& [strKey, spValue] : pCatch->AsMap()) {
        // atoi reads leading digits and gives 0 without any, so the keys "12" and "12abc" both
        // mean message 12. Its triggers are then counted in both passes, which only raises the
        // bound checked below.
        const int nId = std::atoi(strKey.c_str());
        // The second round is what tests the limit of one firing per login.
        for (int nRound = 0; nRound < 2; ++nRound)
            service.OnMessage(nullptr, nId, payload);
        for (const auto& trigger : service.GetTriggers(nId)) {
            // The answer is dropped; the call is made so that the conditions are judged against
            // the payload even if OnMessage did not get to them.
            service.IsValidCondition(trigger.m_vecConditions, payload);
            ++mapTriggers[trigger.m_strAchId.c_str()];
        }
    }
    // The bound is per trigger, not per id: two triggers sharing one id allow two sends, and a
    // third fails. An id sent without a configured trigger reads as 0 here and fails too.
    for (const auto& [strAchId, nSent] : service.m_mapSent)
        Check(nSent <= mapTriggers[strAchId], "a trigger fires at most once per login");
    service.DestroyService();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > MAX_INPUT_BYTES)
        return 0;
    // Built once, at the first input of accepted size, and kept for the whole process.
    static SSetup setup;
    CKtvPokerLibApplicationFactory::SetAppDatabase(setup.spDatabase);
    const std::vector<std::string> vecParts = Parts(pData, nSize);
    RunAward(setup, vecParts[0], vecParts[1]);
    RunAchievements(vecParts[2], vecParts[3]);
    return 0;
}
