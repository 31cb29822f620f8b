// The achievements section in the client run in this process, headless, logged in to the sandbox: the Game Lab
// opened, its level known, the section opened on its first page, the page asks the Game Lab service for its
// level's data and shows the recorded answer's hands.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <unistd.h>

#include "client/lobby/CTalvekLobby.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "framework/app/CBoss.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBGameLabDataTable.h"
#include "sandbox/support/CSandboxControl.h"

namespace gamelabachievementssandboxtest {
namespace {

using namespace std::chrono_literals;
using ktvclienttest::CSandboxClientViewsRun;
using ClientRun = CSandboxClientViewsRun;

// Player 43: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 42;
// One message serves both steps below: with an empty variant it opens the main view, with a map it
// opens a section's page.
constexpr int ZRM_KTVPOKERLIB_OPEN_GAME_LAB = 110277;
constexpr const char* HANDS_ID = "lobbyGameLabAchievementsLevel1HandsPlayed";

// Returns an empty string while the object is not on the stage or is no text field, so a caller
// can poll it before the page exists. The text is copied while the stage is still locked.
std::string TextOn(libzarn::IStage* pStage, const std::string& strId)
{
    pStage->Lock();
    const ClientRun::Object spObject = pStage->GetDisplayObjectPtr(strId);
    auto* pField = spObject ? static_cast<libzarn::ITextField*>(
                                  spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                            : nullptr;
    const std::string strText = pField ? std::string(pField->GetText()) : "";
    pStage->Unlock();
    return strText;
}

TEST(GameLabAchievementsSandbox, TheFirstPageShowsTheRecordedHandsOfItsLevel)
{
    ClientRun run(USER_INDEX, "gamelab-achievements");
    ktvsandbox::CSandboxControl control(run.State());
    const std::string strJid = run.State().users.at(USER_INDEX).jid;
    // The process id keeps the rules of parallel runs apart, so the clean-up at the end removes
    // only this run's.
    const std::string strOwner = "gamelab-achievements-" + std::to_string(getpid());
    // The rules have to be in place before the client starts to ask. Both answer this player only:
    // one gives loyalty level 7, the other the data of level 1 with 5000 hands.
    control.AddGameRules(R"([{"owner": ")" + strOwner + R"(", "action": "labgetavailabledata", "from": ")" + strJid +
                         R"(", "answers": [{"json": {"tags": ["labgetavailabledata", "ok"], "payLoad": {"loyaltyLevel": 7}}}]},
        {"owner": ")" + strOwner + R"(", "action": "labgetdata", "from": ")" + strJid + R"(",
         "answers": [{"json": {"tags": ["labgetdata", "ok"], "payLoad": {"dataCategory": "achievements", "level": 1,
             "data": {"handsPlayed": 5000, "playersInClub": [300, 40, 5, 2]}}}}]}])");
    // A failed ASSERT leaves only this lambda, so the rules are still removed and the result still
    // checked afterwards.
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return client.spLobby->IsLoggedIn(); }, 90s)) << run.LogTail();
        // The Game Lab opens on its main view and asks for the player's level; the section opens once it is known.
        libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_OPEN_GAME_LAB, CKtvVariant());
        // The database or its table may not exist yet; both count as "not known yet" and the wait
        // goes on. Level 7 can only come from the rule's answer having been stored.
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            auto spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
            auto* pTable = spDatabase ? ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvPokerDBGameLabDataTable>(*spDatabase)
                                      : nullptr;
            return pTable && pTable->GetLoyaltyLevel() == 7;
        }, 60s)) << "the Game Lab's level" << run.LogTail();
        // Section type 2 with subtype 0 and page 0 leads to the page that holds the level 1 hands
        // field.
        CKtvVariant open;
        open.AddToMap("sectionType", 2);
        open.AddToMap("sectionSubType", 0);
        open.AddToMap("pageNo", 0);
        libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_OPEN_GAME_LAB, open);
        // "5,000" is the rule's 5000 with a thousands separator, so seeing it means the request,
        // the answer and the display have all worked.
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return TextOn(client.pMainStage, HANDS_ID) == "5,000"; }, 60s))
            << "hands: " << TextOn(client.pMainStage, HANDS_ID) << run.LogTail();
        const auto vecAsked = control.GameRequests({{"action", "labgetdata"}}, 1, 10s);
        bool bAsked = false;
        // rfind with position 0 is a prefix test: the sender may carry more after the player's
        // jid. The body is searched for compact JSON, without a space after the colon.
        for (const auto& record : vecAsked)
            bAsked = bAsked || (record.from.rfind(strJid, 0) == 0 &&
                                record.body.find(R"("dataCategory":"achievements")") != std::string::npos);
        EXPECT_TRUE(bAsked) << "the page asked for its level's data";
    });
    // Runs once the client has ended, so the rules last as long as it can ask.
    control.Call("DELETE", "/_sandbox/game/rules?owner=" + strOwner, "");
    EXPECT_EQ(nResult, 0) << run.LogTail();
}

} // namespace
} // namespace gamelabachievementssandboxtest
