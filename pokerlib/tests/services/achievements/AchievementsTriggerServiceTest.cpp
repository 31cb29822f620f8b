// The achievements trigger service: which configured triggers are loaded, the once-per-login sending of
// "achtrigger", the step gate over the missions table, the "or" walk of the conditions, and the watching of game
// modules' own windows.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBMissionsTable.h"
#include "pokerlib/services/achievements/CAchievementsTriggerService.h"
#include "pokerlib/tests/support/CFakeTablesManager.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "shared/json/KtvJsonFunctions.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {
namespace {

CKtvVariant Json(const std::string& strText)
{
    CKtvVariant value;
    dbread::ParseJsonText(strText.c_str(), value);
    return value;
}

// The set m_openSteps stands for the steps that exist and are not completed, and a test fills it
// directly. The other methods return fixed values, just enough to make the class concrete.
class CStepsTable : public IKtvPokerDBMissionsTable {
public:
    RecordPtr GetMissionRecordById(uint32_t) override { return nullptr; }
    std::vector<uint32_t> GetAllAvailableMissionsIds(bool) override { return {}; }
    int32_t GetFirstNotCompletedPhaseNo(uint32_t) override { return -1; }
    bool IsStepExistAndNotCompleted(int nStepId) override { return m_openSteps.count(nStepId) > 0; }
    RecordPtr GetMissionByType(eMissionTypes, const TKtvString<char>*) override { return nullptr; }
    std::vector<RecordPtr> GetAllAvailableMissionsList(bool) override { return {}; }
    bool IsDataReceived() override { return true; }
    void Update(const CKtvVariant&) override {}
    void Reset() override {}
    void SetBroadcastUpdateMessageId(int) override {}
    std::set<int> m_openSteps;
};

class CStepsDatabase : public ktvpokertest::CStubAppDatabase {
public:
    // The id is compared as text, not by address, and any other table is refused. The cast to the
    // interface comes before the conversion to void*, because the caller can only turn that back
    // into the interface type.
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::string(pszIID) != IKtvPokerDBMissionsTable::IID)
            return false;
        *ppTable = static_cast<IKtvPokerDBMissionsTable*>(&m_steps);
        return true;
    }
    CStepsTable m_steps;
};

// Stands for a window; keeps what registers with it as the real windows do: weakly.
struct CModuleWindow {
    // The result is an identity, not a real window: a virtual call on it would go through memory
    // that holds no IWindow. CTestService therefore overrides the calls that touch windows and
    // casts the pointer back.
    libzarn::IWindow* Window() { return reinterpret_cast<libzarn::IWindow*>(this); }
    // Being weak, it shows through expired() whether the service has let go of its callback. A
    // window that nothing ever registered with looks expired too.
    std::weak_ptr<libzarn::IWindowMessageCallback> m_wpCallback;
};

// Replaces the service's window and device lookups with plain fields, which a test sets before the
// call that needs them.
class CTestService : public CAchievementsTriggerService {
public:
    int m_nDeviceType = DEVICE_TYPE_DESKTOP;
    CModuleWindow* m_pRoot = nullptr;
    CModuleWindow* m_pModuleWindow = nullptr;
    long long m_llModuleId = 0;

protected:
    libzarn::IWindow* GetRootWindow() override { return m_pRoot ? m_pRoot->Window() : nullptr; }
    libzarn::IWindow* GetGameModuleMainWindow(long long llId) override
    {
        // A window comes back only for its own id, so a wrong id looks like a module without a
        // window.
        return llId == m_llModuleId && m_pModuleWindow ? m_pModuleWindow->Window() : nullptr;
    }
    int GetDeviceType() override { return m_nDeviceType; }
    void RegisterWithWindow(libzarn::IWindow* pWindow,
                            const std::shared_ptr<libzarn::IWindowMessageCallback>& spCallback) override
    {
        reinterpret_cast<CModuleWindow*>(pWindow)->m_wpCallback = spCallback;
    }
};

// Puts fakes behind the static hooks of the factory and the request sender, and records each
// request as one line of text. Tests build a service with Make, feed it messages through OnMessage
// and compare Sent() with Event(). Both lambdas capture the fixture, so TearDown has to remove
// them before it is destroyed.
class AchievementsTriggerServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::string(pszIID) != IKtvPokerTablesManager::IID)
                return false;
            *ppService = static_cast<IKtvPokerTablesManager*>(&m_tables);
            return true;
        });
        pokerapi::helpers::SetRequestSink([this](const CKtvObject& request, const TKtvString<char>& strTo, bool) {
            std::lock_guard<std::mutex> lock(m_mutex);
            CKtvVariant action;
            CKtvVariant params;
            request.GetParameter("action", action);
            request.GetParameter("params", params);
            // The line is action, recipient and params, for example achtrigger achjid
            // {"event":"login"}. It is stored before the result is returned, so a send that fails
            // is recorded as well.
            m_vecSent.push_back(std::string(action.ToString().c_str()) + " " + strTo.c_str() + " " +
                                KtvJsonStringify(params, false).c_str());
            return m_bSendSucceeds;
        });
    }
    void TearDown() override
    {
        pokerapi::helpers::SetRequestSink({});
        CKtvPokerLibApplicationFactory::Reset();
    }
    // Loads the block but does not start the service: a test must call StartService itself. The
    // device type goes in first because loading filters by it. EXPECT is used since ASSERT cannot
    // stand in a function that returns a value.
    std::unique_ptr<CTestService> Make(const std::string& strBlock, int nDeviceType = 1)
    {
        auto spService = std::make_unique<CTestService>();
        spService->m_nDeviceType = nDeviceType;
        spService->m_pRoot = &m_root;
        EXPECT_TRUE(spService->InitializeService(Json("{\"achievementsService\": " + strBlock + "}"))) << strBlock;
        return spService;
    }
    std::vector<std::string> Sent()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecSent;
    }
    // Must match the sink's text exactly, including JSON without spaces.
    static std::string Event(const char* pszAchId)
    {
        return std::string("achtrigger achjid {\"event\":\"") + pszAchId + "\"}";
    }

    std::shared_ptr<CStepsDatabase> m_spDatabase = std::make_shared<CStepsDatabase>();
    ktvpokertest::CFakeTablesManager m_tables;
    CModuleWindow m_root;
    std::mutex m_mutex;
    std::vector<std::string> m_vecSent;
    bool m_bSendSucceeds = true;
};

TEST_F(AchievementsTriggerServiceTest, ALoginTriggerIsSentOncePerLogin)
{
    auto spService = Make(R"({"messagesCatch": {"108993": [{"achId": "login"}]}})");
    spService->OnMessage(nullptr, 108993, CKtvVariant());
    EXPECT_TRUE(Sent().empty()) << "not started yet";
    ASSERT_TRUE(spService->StartService());
    spService->OnMessage(nullptr, 108993, CKtvVariant());
    spService->OnMessage(nullptr, 108993, CKtvVariant());
    EXPECT_EQ(std::vector<std::string>{Event("login")}, Sent());
    // Logout (108992) and a new login (108993).
    spService->StopService();
    // Dropped, as the service is stopped. The restart arms the trigger again, which makes two
    // requests from five messages.
    spService->OnMessage(nullptr, 108993, CKtvVariant());
    ASSERT_TRUE(spService->StartService());
    spService->OnMessage(nullptr, 108993, CKtvVariant());
    EXPECT_EQ((std::vector<std::string>{Event("login"), Event("login")}), Sent());
}

TEST_F(AchievementsTriggerServiceTest, ATriggerWhoseSendFailedCountsAsSentForTheLogin)
{
    m_bSendSucceeds = false;
    auto spService = Make(R"({"messagesCatch": {"5000": [{"achId": "a"}]}})");
    ASSERT_TRUE(spService->StartService());
    spService->OnMessage(nullptr, 5000, CKtvVariant());
    spService->OnMessage(nullptr, 5000, CKtvVariant());
    // The sink refuses and still records, so one entry after two messages shows that the failed
    // request is not tried again.
    EXPECT_EQ(std::vector<std::string>{Event("a")}, Sent());
    EXPECT_TRUE(spService->GetTriggers(5000).at(0).m_bSent);
}

struct SLoadCase {
    const char* pszCatch;
    int nDeviceType;
    int nMessageId;
    std::vector<std::string> vecAchIds;
};

TEST_F(AchievementsTriggerServiceTest, WhichDefinitionsAreLoaded)
{
    // The flags tie a definition to a device type: 1 keeps "d", 2 keeps "m", and the unmarked "x"
    // loads on both. A null entry, or an achId that is empty, absent or not a string, is dropped
    // without losing the valid one after it. Keys are read by their leading number: "12abc" lands
    // under 12, "abc" and "0" give no message id, and "+9" joins "9" with p ahead of q.
    const SLoadCase cases[] = {
        {R"({"7": [{"achId": "m", "mobile": true}, {"achId": "d", "desktop": true}, {"achId": "x"}]})", 1, 7,
         {"d", "x"}},
        {R"({"7": [{"achId": "m", "mobile": true}, {"achId": "d", "desktop": true}, {"achId": "x"}]})", 2, 7,
         {"m", "x"}},
        {R"({"7": [{"achId": ""}, {"stepId": 3}, null, {"achId": 5}, {"achId": "ok"}]})", 1, 7, {"ok"}},
        {R"({"abc": [{"achId": "a"}], "0": [{"achId": "z"}], "12abc": [{"achId": "t"}]})", 1, 12, {"t"}},
        {R"({"abc": [{"achId": "a"}], "0": [{"achId": "z"}], "-4": [{"achId": "n"}]})", 1, 0, {}},
        {R"({"+9": [{"achId": "p"}], "9": [{"achId": "q"}]})", 1, 9, {"p", "q"}},
    };
    for (const SLoadCase& c : cases) {
        auto spService = Make(std::string("{\"messagesCatch\": ") + c.pszCatch + "}", c.nDeviceType);
        std::vector<std::string> vecIds;
        for (const auto& trigger : spService->GetTriggers(c.nMessageId))
            vecIds.emplace_back(trigger.m_strAchId.c_str());
        EXPECT_EQ(c.vecAchIds, vecIds) << c.pszCatch << " on device " << c.nDeviceType;
        // Checked in every case: keys that give no number must not end up as triggers for message
        // 0.
        EXPECT_TRUE(spService->GetTriggers(0).empty());
    }
}

TEST_F(AchievementsTriggerServiceTest, WithoutTriggersTheServiceIsNotInitialised)
{
    // A missing block, an empty one, an empty messagesCatch and an array in its place all leave no
    // trigger, and StartService then refuses.
    for (const char* pszConfig : {"{}", R"({"achievementsService": {}})", R"({"achievementsService": {"messagesCatch": {}}})",
                                  R"({"achievementsService": {"messagesCatch": [1]}})"}) {
        CTestService service;
        EXPECT_FALSE(service.InitializeService(Json(pszConfig))) << pszConfig;
        EXPECT_FALSE(service.StartService()) << pszConfig;
    }
    auto spService = Make(R"({"messagesCatch": {"1": [{"achId": "a"}]}})");
    // A second InitializeService is judged by the new configuration: the trigger loaded before
    // does not make it succeed, and an empty list for message 1 is no trigger.
    EXPECT_FALSE(spService->InitializeService(Json(R"({"achievementsService": {"messagesCatch": {"1": []}}})")));
}

struct SConditionCase {
    const char* pszConditions;
    const char* pszPayload;
    uint32_t nOpenedTables;
    bool bHolds;
};

TEST_F(AchievementsTriggerServiceTest, ConditionsCombineByOr)
{
    // Type 1 needs the payload's value under the key to equal the configured one in type as well
    // ("3" is not 3); type 2 needs at least minOpenedTables tables. One that holds is enough, in
    // either position, and one that lacks its value or minimum fails. An entry that is null, has
    // no type or has type 9 is passed over: a list of nothing else holds like an empty one, but
    // after a failed type 1 it does not rescue the result.
    const SConditionCase cases[] = {
        {"[]", "{}", 0, true},
        {R"([{"type": 1, "key": "k", "value": 3}])", R"({"k": 3})", 0, true},
        {R"([{"type": 1, "key": "k", "value": 3}])", R"({"k": 4})", 0, false},
        {R"([{"type": 1, "key": "k", "value": 3}])", R"({"k": "3"})", 0, false},
        {R"([{"type": 1, "key": "k", "value": 3}])", R"({})", 0, false},
        {R"([{"type": 1, "key": "k"}])", R"({"k": 3})", 0, false},
        {R"([{"type": 2, "minOpenedTables": 2}])", "{}", 2, true},
        {R"([{"type": 2, "minOpenedTables": 2}])", "{}", 1, false},
        {R"([{"type": 2}])", "{}", 5, false},
        {R"([{"type": 1, "key": "k", "value": 3}, {"type": 9}])", R"({"k": 4})", 0, false},
        {R"([{"type": 9}])", "{}", 0, true},
        {R"([{"key": "k"}])", R"({"k": 4})", 0, true},
        {R"([null, {"key": "k"}, {"type": 9}])", "{}", 0, true},
        {R"([{"type": 1, "key": "k", "value": 3}, {"type": 2, "minOpenedTables": 1}])", R"({"k": 4})", 1, true},
        {R"([{"type": 2, "minOpenedTables": 3}, {"type": 1, "key": "k", "value": 3}])", R"({"k": 3})", 0, true},
    };
    // The trigger is there so that Make succeeds; IsValidCondition gets its conditions directly,
    // and the service is never started.
    auto spService = Make(R"({"messagesCatch": {"1": [{"achId": "a"}]}})");
    for (const SConditionCase& c : cases) {
        m_tables.m_nOpened = c.nOpenedTables;
        const CKtvVariant conditions = Json(c.pszConditions);
        EXPECT_EQ(c.bHolds, spService->IsValidCondition(conditions.AsVector(), Json(c.pszPayload)))
            << c.pszConditions << " with " << c.pszPayload << " and " << c.nOpenedTables << " tables";
    }
}

TEST_F(AchievementsTriggerServiceTest, AnUnmetConditionLeavesTheTriggerForALaterMessage)
{
    auto spService =
        Make(R"({"messagesCatch": {"300": [{"achId": "k3", "conditions": [{"type": 1, "key": "k", "value": 3}]}]}})");
    ASSERT_TRUE(spService->StartService());
    // The server message arrives as a pointer to its record.
    auto spRecord = std::make_shared<CKtvVariant>(Json(R"({"k": 4})"));
    // With k at 4 the condition fails and the trigger stays unsent, so the next message, a plain
    // object with k at 3, can still send it.
    spService->OnMessage(nullptr, 300, CKtvVariant(spRecord));
    EXPECT_TRUE(Sent().empty());
    spService->OnMessage(nullptr, 300, Json(R"({"k": 3})"));
    EXPECT_EQ(std::vector<std::string>{Event("k3")}, Sent());
}

struct SStepCase {
    bool bCheck;
    int nStepId;
    bool bStepOpen;
    bool bSent;
};

TEST_F(AchievementsTriggerServiceTest, TheStepGateAsksTheMissionsTableOnlyWhenConfigured)
{
    // Step 12 passes the gate when open and is held back when closed. With the check off the
    // closed step no longer matters, and a stepId of 0 passes even with the check on.
    const SStepCase cases[] = {
        {true, 12, true, true},
        {true, 12, false, false},
        {false, 12, false, true},
        {true, 0, false, true},
    };
    for (const SStepCase& c : cases) {
        // The fixture lives through the whole loop, so the requests of the case before must go
        // first.
        m_vecSent.clear();
        m_spDatabase->m_steps.m_openSteps = c.bStepOpen ? std::set<int>{c.nStepId} : std::set<int>{};
        auto spService = Make(std::string("{\"checkForStepExistence\": ") + (c.bCheck ? "true" : "false") +
                              ", \"messagesCatch\": {\"1\": [{\"achId\": \"s\", \"stepId\": " +
                              std::to_string(c.nStepId) + "}]}}");
        ASSERT_TRUE(spService->StartService());
        spService->OnMessage(nullptr, 1, CKtvVariant());
        EXPECT_EQ(c.bSent, !Sent().empty()) << c.bCheck << " step " << c.nStepId << " open " << c.bStepOpen;
    }
}

TEST_F(AchievementsTriggerServiceTest, AGameModuleWindowIsWatchedUntilTheServiceIsDestroyed)
{
    // Declared before the service so that it is destroyed after it.
    CModuleWindow moduleWindow;
    auto spService = Make(R"({"messagesCatch": {"777": [{"achId": "table"}]}})");
    spService->m_pModuleWindow = &moduleWindow;
    spService->m_llModuleId = 42;
    ASSERT_TRUE(spService->StartService());
    // From a sender (not the framework), with a bad id, or for the root window itself: nothing registers.
    int nSender = 0;
    // The sender is an address to compare with null, not an object to call. Here the id is right
    // and the sender alone stops the registration; in the next call the sender is right and the
    // id, 0, stops it.
    spService->OnMessage(reinterpret_cast<libzarn::IDisplayObject*>(&nSender), 4101, CKtvVariant(42LL));
    spService->OnMessage(nullptr, 4101, CKtvVariant(0LL));
    EXPECT_TRUE(moduleWindow.m_wpCallback.expired());
    // The lookup now answers with the root window itself, where this message must not register
    // anything.
    spService->m_pModuleWindow = &m_root;
    spService->OnMessage(nullptr, 4101, CKtvVariant(42LL));
    EXPECT_TRUE(m_root.m_wpCallback.expired());

    spService->m_pModuleWindow = &moduleWindow;
    spService->OnMessage(nullptr, 4101, CKtvVariant(42LL));
    std::shared_ptr<libzarn::IWindowMessageCallback> spCallback = moduleWindow.m_wpCallback.lock();
    ASSERT_TRUE(spCallback);
    // A message from the module's window reaches the triggers just as one given to the service
    // does.
    spCallback->OnMessage(nullptr, 777, CKtvVariant());
    EXPECT_EQ(std::vector<std::string>{Event("table")}, Sent());
    // Without this reset the test itself would keep the callback alive, and the last check would
    // fail.
    spCallback.reset();
    spService->DestroyService();
    EXPECT_TRUE(moduleWindow.m_wpCallback.expired());
}

} // namespace
} // namespace ktvpokerlib
