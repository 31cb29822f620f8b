// The Game Lab's school in the client run in this process, headless, logged in to the sandbox and driven by the
// mouse: the Game Lab button's message (the loyalty overview's button sends it) opens the Game Lab on its tiles; a
// click on the school's tile zooms into the section, whose first page shows the value the Game Lab service answered
// for it; the next button turns to the second page, which the player's settings keep. Leaving the Game Lab for
// another lobby view and opening it again shows the school at once; its close button returns to the tiles, and the
// next opening shows the tiles.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

#include "client/lobby/CTalvekLobby.h"
#include "client/tests/lobby/dashboard/platform/support/DashboardClientProbes.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "framework/app/CBoss.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBGameLabDataTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/ui/loyalty/CKtvPokerLoyaltyBriefInfoPopup.h"
#include "sandbox/support/CSandboxControl.h"

namespace gamelabschoolsandboxtest {
namespace {

using namespace std::chrono_literals;
using namespace ktvclienttest::dashboardprobes;
using ktvclienttest::CSandboxClientViewsRun;
using ClientRun = CSandboxClientViewsRun;
using Popup = ktvpokerlib::CKtvPokerLoyaltyBriefInfoPopup;

// Player 41: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 40;
constexpr const char* VIEW = "lobbyGameLab";
constexpr const char* SECTION_VIEW = "lobbyGameLabContainerSectionView";
constexpr const char* MAIN_VIEW = "lobbyGameLabContainerMainView";
constexpr const char* TOUCH_COVER = "lobbyGameLabPreventTouchCover";
constexpr const char* SCHOOL_TILE = "lobbyGameLabSectionWidget0";
// The first Texas page's left part and the second page's, as the player reads them.
constexpr const char* FIRST_PAGE_TITLE = "Hands you play (%)";
constexpr const char* SECOND_PAGE_TITLE = "Flops you see (%)";
// The settings keys of the Game Lab's definitions: the last section (coded with its sub-section) and the page of
// the school's first sub-section (coded location 1 << 8).
constexpr const char* LAST_SECTION_KEY = "gameLabLastSection";
constexpr const char* SCHOOL_TEXAS_PAGE_KEY = "gameLabLastPage256";

// True when a text field reading strText is shown (it and everything above it visible) below the object strId.
bool ShowsTextBelow(libzarn::IStage* pStage, const std::string& strId, const std::string& strText)
{
    const std::function<bool(libzarn::IDisplayObject*)> fnShows = [&](libzarn::IDisplayObject* pObject) {
        if (!pObject || !pObject->GetVisible())
            return false;
        auto* pField = static_cast<libzarn::ITextField*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        if (pField && std::string(pField->GetText().c_str()) == strText)
            return true;
        for (int i = 0; i < pObject->GetChildrenCount(); ++i) {
            if (fnShows(pObject->GetChildAt(i).get()))
                return true;
        }
        return false;
    };
    if (!ShownOnStage(pStage, strId))
        return false;
    pStage->Lock();
    const ClientRun::Object spRoot = pStage->GetDisplayObjectPtr(strId);
    const bool bShows = fnShows(spRoot.get());
    pStage->Unlock();
    return bShows;
}

// The player's stored value of the key, when it is a number.
std::optional<int> StoredNumber(const char* pszKey)
{
    auto spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    auto* pSettings =
        spDatabase ? ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvCommonDBUserSettingsTable>(*spDatabase) : nullptr;
    CKtvVariant value;
    if (!pSettings || !pSettings->GetValue(pszKey, value) || !ktvpokerlib::dbread::IsNumber(&value))
        return std::nullopt;
    return ktvpokerlib::dbread::Int(&value);
}

int GameLabLevel()
{
    auto spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    auto* pTable = spDatabase ? ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvPokerDBGameLabDataTable>(*spDatabase)
                              : nullptr;
    return pTable ? pTable->GetLoyaltyLevel() : -1;
}

// The section view in place, its transition over (the touch cover gone).
bool SectionViewSettled(libzarn::IStage* pStage)
{
    return ShownOnStage(pStage, SECTION_VIEW) && !ShownOnStage(pStage, MAIN_VIEW) && !ShownOnStage(pStage, TOUCH_COVER);
}

bool MainViewSettled(libzarn::IStage* pStage)
{
    return ShownOnStage(pStage, MAIN_VIEW) && !ShownOnStage(pStage, SECTION_VIEW) && !ShownOnStage(pStage, TOUCH_COVER) &&
           ShownOnStage(pStage, SCHOOL_TILE);
}

void Broadcast(int nMessage)
{
    libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(nMessage, CKtvVariant());
}

TEST(GameLabSchoolSandbox, TheSchoolOpensFromItsTileTurnsPagesAndReopensWhereThePlayerLeftIt)
{
    ClientRun run(USER_INDEX, "gamelab-school");
    ktvsandbox::CSandboxControl control(run.State());
    const std::string strJid = run.State().users.at(USER_INDEX).jid;
    const std::string strOwner = "gamelab-school-" + std::to_string(getpid());
    control.AddGameRules(R"([{"owner": ")" + strOwner + R"(", "action": "labgetavailabledata", "from": ")" + strJid +
                         R"(", "answers": [{"json": {"tags": ["labgetavailabledata", "ok"], "payLoad": {"loyaltyLevel": 5}}}]},
        {"owner": ")" + strOwner + R"(", "action": "labgetdata", "from": ")" + strJid + R"(",
         "answers": [{"json": {"tags": ["labgetdata", "ok"], "payLoad": {"dataCategory": "schoolCashTexas", "level": 1,
             "data": [[23, 50], [10, 40], [0, 0]]}}}]}])");
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        const auto fnClick = [&](const char* pszId) {
            return ClientRun::WaitUntil([&] { return ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById(pszId)); }, 10s);
        };
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return client.spLobby->IsLoggedIn(); }, 90s)) << run.LogTail();
        Broadcast(Popup::ZRM_KTVPOKERLIB_OPEN_GAME_LAB);
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return GameLabLevel() == 5 && MainViewSettled(pMain); }, 60s))
            << "the Game Lab opens on its tiles with the player's level" << run.LogTail();

        // The school's tile: the zoom and the cross-fade end on its first page, with the service's value.
        ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(SCHOOL_TILE));
        ASSERT_TRUE(fnClick(SCHOOL_TILE));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return SectionViewSettled(pMain); }, 30s)) << "the tile opens its section";
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            return ShowsTextBelow(pMain, SECTION_VIEW, FIRST_PAGE_TITLE) && ShowsTextBelow(pMain, SECTION_VIEW, "23");
        }, 30s)) << "the first page shows its part and the answered value";
        bool bAsked = false;
        for (const auto& record : control.GameRequests({{"action", "labgetdata"}, {"from", strJid}}, 1, 10s))
            bAsked = bAsked || record.body.find("schoolCashTexas") != std::string::npos;
        EXPECT_TRUE(bAsked) << "the page asks for its data";
        EXPECT_FALSE(ShownOnStage(pMain, "lobbyGameLabButtonPrevPage")) << "no page before the first";

        // The next page: the accordion turns to it and the player's settings keep it.
        ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById("lobbyGameLabButtonNextPage"));
        ASSERT_TRUE(fnClick("lobbyGameLabButtonNextPage"));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return StoredNumber(SCHOOL_TEXAS_PAGE_KEY) == 1; }, 30s))
            << "the second page is stored";
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return ShowsTextBelow(pMain, SECTION_VIEW, SECOND_PAGE_TITLE); }, 30s));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "lobbyGameLabButtonPrevPage"); }, 10s));
        EXPECT_EQ(StoredNumber(LAST_SECTION_KEY), 1 << 8) << "the school, first sub-section";

        // Away to the loyalty view and back: the school shows at once, without a click on its tile.
        Broadcast(Popup::ZRM_KTVPOKERLIB_LOBBY_SHOW_STAGES_1);
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return !ShownOnStage(pMain, VIEW); }, 30s)) << "another view takes its place";
        Broadcast(Popup::ZRM_KTVPOKERLIB_OPEN_GAME_LAB);
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return SectionViewSettled(pMain); }, 30s)) << "the stored section reopens";
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            return ShowsTextBelow(pMain, SECTION_VIEW, FIRST_PAGE_TITLE) || ShowsTextBelow(pMain, SECTION_VIEW, SECOND_PAGE_TITLE);
        }, 30s)) << "on a school page";

        // The section's close button: the way back ends on the tiles, and so does the next opening.
        ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById("lobbyGameLabSectionViewButtonClose"));
        ASSERT_TRUE(fnClick("lobbyGameLabSectionViewButtonClose"));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return MainViewSettled(pMain); }, 30s)) << "back on the tiles";
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return StoredNumber(LAST_SECTION_KEY) == -256; }, 10s))
            << "no section stored";
        Broadcast(Popup::ZRM_KTVPOKERLIB_LOBBY_SHOW_STAGES_1);
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return !ShownOnStage(pMain, VIEW); }, 30s));
        Broadcast(Popup::ZRM_KTVPOKERLIB_OPEN_GAME_LAB);
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return MainViewSettled(pMain); }, 30s)) << "the next opening shows the tiles";
    });
    control.Call("DELETE", "/_sandbox/game/rules?owner=" + strOwner, "");
    EXPECT_EQ(nResult, 0) << run.LogTail();
}

} // namespace
} // namespace gamelabschoolsandboxtest
