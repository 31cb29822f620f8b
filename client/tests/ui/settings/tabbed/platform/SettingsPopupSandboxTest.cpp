// The settings popup in the client run in this process, headless, logged in to the sandbox and driven by the
// mouse: the bottom bar's settings button opens it on the betting page with the sandbox's default bet buttons; a
// bet button opens the bet value popup above it (the panel compared with its reference frame); a toggle's click
// writes its user setting, which reaches the sandbox's settings service. A deck and a background chosen in the
// lobby's popup reach a cash table the player has open.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "client/lobby/CTalvekLobby.h"
#include "client/lobby/TalvekLobbyIds.h"
#include "client/tests/support/CSandboxBundleCdn.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/CSandboxLobbyPlayer.h"
#include "client/tests/support/platform/SandboxCashTableScripts.h"
#include "client/tests/support/platform/StageObjectReads.h"
#include "framework/stage/CStage.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/displayobject/navigation/CPromoViewTabControl.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "pokerlib/table/background/CKtvPokerTableBackgroundCtrl.h"
#include "pokerlib/table/cards/CKtvPokerTableCardBase.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "sandbox/support/CSandboxControl.h"

namespace settingspopupsandboxtest {
namespace {

using ktvclienttest::CSandboxClientViewsRun;
using ClientRun = CSandboxClientViewsRun;
namespace ids = talveklobby;

// The reference frames are read from the source tree, whose path is compiled in.
const std::string REFERENCE_DIR = std::string(KTV_SOURCE_DIR) + "/client/tests/ui/settings/tabbed/platform/reference";

// Players 25, 30 and 55: no other test logs in with them (client/tests/support/README.md).
constexpr size_t USER_INDEX = 24;
// The indices count from zero, so 24, 29 and 54 stand for the players 25, 30 and 55.
constexpr size_t CARDS_USER_INDEX = 29;
constexpr size_t TABLE_LOOKS_USER_INDEX = 54;
// The table script is started with both numbers, and the test later finds the open table in the
// client by the game's number.
constexpr int TABLE_LOOKS_GAME = 5501;
constexpr int TABLE_LOOKS_TABLE = 55017;

// A view that does not exist yet counts as not visible, so this can be polled while the lobby is
// still starting.
bool ViewVisible(const CTalvekLobby& lobby, const char* pszId)
{
    const auto spView = lobby.GetView(pszId);
    return spView && spView->GetVisible();
}

using ktvclienttest::ShownOnStage;

// A missing object reads as not selected, which lets a wait start before the object is on the
// stage. The state is read under the stage's lock and kept in a local, so the lock is released
// before the return.
bool SelectedOnStage(libzarn::IStage* pStage, const std::string& strId)
{
    pStage->Lock();
    const ClientRun::Object spObject = pStage->GetDisplayObjectPtr(strId);
    const bool bSelected = spObject && spObject->GetSelectedState();
    pStage->Unlock();
    return bSelected;
}

// The text is copied into a string while the lock is held, so the caller never holds a pointer
// into a field the client may change. A missing object, or one without the text field interface,
// gives an empty string.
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

// The settings service forgets what an earlier run of the test uploaded for the player, so that every run starts
// from the defaults (the classic deck, every toggle as the bundle sets it).
void ForgetStoredSettings(ktvsandbox::CSandboxControl& control, const ClientRun& run, size_t nUserIndex)
{
    // An upload with an empty settings object replaces what the player had stored. It goes through
    // the same address as the client's own uploads, and the user's name is quoted because it is
    // pasted into JSON.
    control.Call("POST", "/platform/setsettings",
                 R"({"playerid":)" + ktvsandbox::CSandboxControl::Quote(run.State().users.at(nUserIndex).username) +
                     R"(,"ketratoken":"reset","settings":{}})");
}

// Whether an upload of the player's settings gave the key that value; the uploads' bodies for a failure's message.
bool SettingUploaded(ktvsandbox::CSandboxControl& control, const std::string& strKey, const std::string& strValue,
                     std::string& strUploads)
{
    // The function is polled, so the text is emptied on each call; a failure message then shows
    // each upload once.
    strUploads.clear();
    bool bUploaded = false;
    // The quotes belong to the search, so a longer key that merely begins or ends with this one is
    // not taken for it.
    const std::string strQuotedKey = "\"" + strKey + "\"";
    for (const auto& record : control.HttpRequests({{"method", "POST"}})) {
        // The sandbox records other posts as well; only those to the settings address count.
        if (!record.path.ends_with("/platform/setsettings"))
            continue;
        strUploads += record.body + "\n";
        const size_t nKey = record.body.find(strQuotedKey);
        // When the key is missing, its npos is passed on as the value's position, and the check
        // below stops before it adds the key's length to it.
        const size_t nValue = nKey == std::string::npos ? nKey : record.body.find(strValue, nKey);
        // The value must be the first thing after the key, past colons and spaces. In
        // {"playInCents": true} the key is at 1 and 13 long, the first other character from 14 on
        // is at 16, and "true" is found at 16, so it matches. In {"playInCents":false,"x":true}
        // these are 15 and 25, so the later true does not count. One matching upload is enough,
        // whatever came after it.
        bUploaded = bUploaded || (nValue != std::string::npos &&
                                  record.body.find_first_not_of(" :", nKey + strQuotedKey.size()) == nValue);
    }
    return bUploaded;
}

// The popup's panel down to its pages' first 180 pixels, as the frames compare it.
libzarn::TRect<int> PanelRegion(const ClientRun::SClient& client)
{
    const libzarn::TRect<int> panel =
        ClientRun::SettledBounds(client.pNative, client.pMainStage, ClientRun::ById("lobbySettingsTabbedViewPanel"));
    libzarn::TRect<int> region = panel;
    // The height is fixed at 300 from the panel's top, so changes further down the panel do not
    // touch the compared frame.
    region.bottom = panel.top + 300;
    return region;
}

TEST(SettingsPopupSandbox, TheSettingsButtonOpensTheBettingPageWhoseToggleReachesTheSettingsService)
{
    // The control is made from the run's state, so the run comes first. The stored settings are
    // cleared before run.Run starts the client, which would otherwise log in with what an earlier
    // run had uploaded.
    ClientRun run(USER_INDEX, "settings-popup");
    ktvsandbox::CSandboxControl control(run.State());
    ForgetStoredSettings(control, run, USER_INDEX);
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        const std::shared_ptr<CTalvekLobby>& spLobby = client.spLobby;
        libzarn::IStage* pMain = client.pMainStage;
        // Being logged in is not enough: the button's view has to be visible too before it can be
        // clicked.
        ASSERT_TRUE(ClientRun::WaitUntil(
            [&] { return spLobby->IsLoggedIn() && ViewVisible(*spLobby, ids::SETTINGS_BUTTON); }));
        ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(ids::SETTINGS_BUTTON));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById(ids::SETTINGS_BUTTON)));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "settingsPopupBettingPage"); }))
            << "the popup opens on its first page, the betting page" << run.LogTail();
        EXPECT_EQ(TextOn(pMain, "lobbySettingsTabbedViewTextPageTitle"), "Betting");
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            // The strip is looked up and read under one lock, so the six tabs, the first tab's
            // visibility and its width belong to the same moment. A width above zero shows that
            // the tab has been laid out.
            pMain->Lock();
            const auto spStrip = std::dynamic_pointer_cast<ktvpokerlib::CPromoViewTabControl>(
                pMain->GetDisplayObjectPtr(std::string("lobbySettingsTabbedViewTabCtrl")));
            const bool bTab = spStrip && spStrip->GetItemsCount() == 6 && spStrip->GetChildrenCount() >= 1 &&
                              spStrip->GetChildAt(0)->GetVisible() && spStrip->GetChildAt(0)->GetWidth() > 0;
            pMain->Unlock();
            return bTab;
        }, std::chrono::seconds(5))) << "the strip shows the pages' tabs";
        ASSERT_TRUE(ClientRun::WaitUntil(
            [&] { return ShownOnStage(pMain, "settingsPopupBettingPageUserDefinedBetButtonsContainer"); }))
            << "the sandbox's configuration gives the default bet buttons";
        EXPECT_EQ(TextOn(pMain, "settingsPopupBettingPageCGPostflopText2"), "75%");

        const std::string strButton = "settingsPopupBettingPageCGPreflopButton2";
        ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(strButton));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById(strButton)));
        const std::string strPopup = "settingsViewPageBettingUserDefinedBetValueSelectorPopup";
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, strPopup); }));
        // Both rectangles are taken after the popup is shown. Its bottom edge has to equal the
        // button's top edge, and its left edge and width have to be those of the button.
        const libzarn::TRect<int> button = ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(strButton));
        const libzarn::TRect<int> popup = ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(strPopup));
        EXPECT_EQ(popup.bottom, button.top) << "the popup stands on the button";
        EXPECT_EQ(popup.left, button.left);
        EXPECT_EQ(popup.right - popup.left, button.right - button.left);
        // The result is a text that is empty on a match, and comparing it with "" prints the
        // difference on a failure. The bet value popup is still open here, so the frame has to be
        // taken before the next click closes it.
        EXPECT_EQ(ClientRun::MatchReference(client.pNative, REFERENCE_DIR, "settings-popup-betting", PanelRegion(client)),
                  "");
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById(strButton)));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return !ShownOnStage(pMain, strPopup); }))
            << "the selected button's second click closes the popup";

        const std::string strToggle = "settingsPopupBettingPageTogglePlayInCents";
        ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(strToggle));
        // The click is expected to switch the toggle on, which holds only because the stored
        // settings were cleared and it starts switched off.
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById(strToggle)));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return SelectedOnStage(pMain, strToggle); })) << "the click switches the toggle on";
        std::string strUploads;
        // The streamed text is built only after the wait has failed, so strUploads then holds what
        // the last poll read.
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return SettingUploaded(control, "playInCents", "true", strUploads); })) << "the switched setting reaches the settings service; uploads:\n" << strUploads << run.LogTail();

        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById("lobbySettingsTabbedViewButtonClose")));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !ShownOnStage(pMain, "lobbySettingsTabbedView"); }));
    });
    EXPECT_EQ(0, nResult);
}

// The child of a shown object, found when the click is made.
ClientRun::FnFind ChildOf(const std::string& strId, const std::vector<int>& vecPath)
{
    // The id and the path are captured by value, because the finder is called long after the
    // arguments, often temporaries such as {2}, are gone. It takes no lock itself: code that calls
    // it directly has to hold the stage's lock.
    return [strId, vecPath](libzarn::IStage* pStage) {
        ClientRun::Object spObject = pStage->GetDisplayObjectPtr(strId);
        // Each step goes one level down: {0, 1} is the second child of the first child. Once a
        // child is missing the object stays null for the rest of the path, so a row not built yet
        // gives null.
        for (const int i : vecPath)
            spObject = spObject && i < spObject->GetChildrenCount() ? spObject->GetChildAt(i) : nullptr;
        return spObject;
    };
}

// Without the service the result is a text in angle brackets, which matches neither deck the tests
// wait for and explains itself in a failure message.
std::string CurrentDeck()
{
    void* pService = nullptr;
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IKtvPokerTextureServices::IID, &pService))
        return "<no texture services>";
    // The service is asked for by its interface id and handed over as a void pointer, so the cast
    // has to name that same interface. The id is returned as a copy.
    return static_cast<ktvpokerlib::IKtvPokerTextureServices*>(pService)->GetCurrentCardsDeckId().c_str();
}

// The popup's third tab, clicked with the mouse, shows the cards page with the bundle's decks of the player's
// language side by side and the current deck marked; a click on the other deck loads it and makes it current.
TEST(SettingsPopupSandbox, TheCardsTabShowsTheDecksOfTheBundle)
{
    ClientRun run(CARDS_USER_INDEX, "settings-popup-cards");
    // As an operator with a CDN: without one the file cache does not start and neither do the texture services.
    ktvsandbox::CSandboxControl control(run.State());
    ForgetStoredSettings(control, run, CARDS_USER_INDEX);
    // The process id in the name keeps runs at the same time apart. The object is declared after
    // the run and the control it is built from, so it is destroyed before them and lasts for the
    // whole client run.
    const ktvclienttest::CSandboxBundleCdn cdn(control, run.State(), "settings-popup-cards-cdn-" + std::to_string(getpid()),
                                               KTV_CLIENT_BUNDLE_DIR);
    // The address has to be set before run.Run, since the client starts there.
    run.SetConfigServiceBase(cdn.ConfigServiceBase());
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        const std::shared_ptr<CTalvekLobby>& spLobby = client.spLobby;
        libzarn::IStage* pMain = client.pMainStage;
        ASSERT_TRUE(ClientRun::WaitUntil(
            [&] { return spLobby->IsLoggedIn() && ViewVisible(*spLobby, ids::SETTINGS_BUTTON); }));
        ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(ids::SETTINGS_BUTTON));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById(ids::SETTINGS_BUTTON)));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "settingsPopupBettingPage"); }));
        // Index 2 is the third tab. The finder looks the child up again on each use, so it follows
        // the strip if its items are rebuilt.
        const ClientRun::FnFind fnTab = ChildOf("lobbySettingsTabbedViewTabCtrl", {2});
        ClientRun::SettledBounds(client.pNative, pMain, fnTab);
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, fnTab));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "settingsPopupCardsPage"); }))
            << "the tab shows the cards page; title: " << TextOn(pMain, "lobbySettingsTabbedViewTextPageTitle");
        EXPECT_EQ(TextOn(pMain, "lobbySettingsTabbedViewTextPageTitle"), "Cards");
        // The page shown before has to be gone, not merely covered by the new one.
        EXPECT_FALSE(ShownOnStage(pMain, "settingsPopupBettingPage"));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "settingsPopupCardsPageCardDecksListView"); }));
        // This is the starting point for the change below; it holds because the stored settings
        // were cleared.
        EXPECT_EQ(CurrentDeck(), "classic");
        // One row: the classic and the four-colour deck, the classic one marked; the third cell stays empty.
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            // The finder does not lock, so the lock is taken around both the lookup and the reads.
            // The count of three is tested first, which makes the access to cells 0 to 2 valid.
            // The mark is the selected state of a cell's first child, not of the cell.
            pMain->Lock();
            const ClientRun::Object spRow = ChildOf("settingsPopupCardsPageCardDecksListView", {0})(pMain);
            const bool bRow = spRow && spRow->GetChildrenCount() == 3 && spRow->GetChildAt(0)->GetVisible() &&
                              spRow->GetChildAt(1)->GetVisible() && !spRow->GetChildAt(2)->GetVisible() &&
                              spRow->GetChildAt(0)->GetChildAt(0)->GetSelectedState() &&
                              !spRow->GetChildAt(1)->GetChildAt(0)->GetSelectedState();
            pMain->Unlock();
            return bRow;
        })) << "the decks' row";
        // The region is measured once and used for both frames, so they show the same part of the
        // panel and differ only by the deck.
        const libzarn::TRect<int> region = PanelRegion(client);
        EXPECT_EQ(ClientRun::MatchReference(client.pNative, REFERENCE_DIR, "settings-popup-cards", region), "");

        // The four-colour deck, clicked, is loaded and becomes the current deck, marked in the row and stored in
        // the player's settings on the server.
        const ClientRun::FnFind fnFourColour = ChildOf("settingsPopupCardsPageCardDecksListView", {0, 1});
        // The path {0, 1} is the second cell of the first row.
        ClientRun::SettledBounds(client.pNative, pMain, fnFourColour);
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, fnFourColour));
        // The deck has to be loaded before it becomes current, so the id is polled and not read
        // once.
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return CurrentDeck() == "fourcolor"; }))
            << "the clicked deck becomes the current one; current: " << CurrentDeck() << run.LogTail();
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            pMain->Lock();
            const ClientRun::Object spRow = ChildOf("settingsPopupCardsPageCardDecksListView", {0})(pMain);
            // The marks must have changed places: the first cell loses its mark and the second
            // gains it. Checking only the second would miss two decks marked together.
            const bool bMarked = spRow && spRow->GetChildrenCount() == 3 &&
                                 !spRow->GetChildAt(0)->GetChildAt(0)->GetSelectedState() &&
                                 spRow->GetChildAt(1)->GetChildAt(0)->GetSelectedState();
            pMain->Unlock();
            return bMarked;
        })) << "the new deck is the marked one";
        EXPECT_EQ(ClientRun::MatchReference(client.pNative, REFERENCE_DIR, "settings-popup-cards-fourcolor", region),
                  "");
        std::string strUploads;
        // The deck id is a JSON string, so the quotes are part of the value searched for; the
        // toggle's true is passed without them.
        EXPECT_TRUE(ClientRun::WaitUntil(
            [&] { return SettingUploaded(control, "userCardDeckId", "\"fourcolor\"", strUploads); })) << "the chosen deck reaches the settings service; uploads:\n" << strUploads;
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById("lobbySettingsTabbedViewButtonClose")));
    });
    EXPECT_EQ(0, nResult);
}

// The player owns the bundle's two backgrounds, the second of them new.
std::string ProfileRule(const std::string& strOwner, const std::string& strJid)
{
    // The answer applies to this player's profile request only, and the owner is the name under
    // which the rule is later removed. Background 14 stands in the list of both and again in a
    // list of its own, which makes it the new one. The test starts from 13 and switches to 14. The
    // adjacent raw strings are joined into one by the compiler.
    return R"([{"owner":)" + ktvsandbox::CSandboxControl::Quote(strOwner) +
           R"(,"action":"getplayerprofile","from":)" + ktvsandbox::CSandboxControl::Quote(strJid) +
           R"(,"answers":[{"json":{"tags":["getplayerprofile","ok"],"payLoad":{"profile":[["ann",501],[["ann",501]],)"
           R"(0,13,[[13,14],[],[14]],[[501],[],[],[]],[[],[],[]],[3,0]]}}}]}])";
}

// The walk goes down from the object and adds one entry per card, so the list may hold the same
// deck many times.
void CollectCards(libzarn::IDisplayObject* pObject, std::vector<std::string>& vecDecks)
{
    // A hidden object ends its branch: cards under a hidden parent are left out even if they are
    // visible themselves.
    if (!pObject || !pObject->GetVisible())
        return;
    // A card adds its deck and the walk still goes on into its children.
    if (const auto* pCard = dynamic_cast<const ktvpokerlib::CKtvPokerTableCardBase*>(pObject))
        vecDecks.emplace_back(pCard->GetDeckId().c_str());
    for (int i = 0; i < pObject->GetChildrenCount(); ++i)
        CollectCards(pObject->GetChildAt(i).get(), vecDecks);
}

// The decks of the cards the table's game stage shows, read under its lock.
std::vector<std::string> TableCardDecks(libzarn::IStage* pGame)
{
    std::vector<std::string> vecDecks;
    auto* pStage = dynamic_cast<libzarn::CStage*>(pGame);
    // A stage of another class, or a null one, gives an empty list, which AllOf rejects, so a wait
    // on it goes on until it times out.
    if (!pStage)
        return vecDecks;
    // The lock covers the whole walk, because the client may add or remove cards while the test
    // reads them.
    pStage->Lock();
    for (int i = 0; i < pStage->GetChildrenCount(); ++i)
        CollectCards(pStage->GetChildAt(i).get(), vecDecks);
    pStage->Unlock();
    return vecDecks;
}

bool AllOf(const std::vector<std::string>& vecDecks, const std::string& strDeck)
{
    // Without this the loop would accept a table with no cards, and the wait would end before the
    // deal.
    if (vecDecks.empty())
        return false;
    for (const std::string& strOne : vecDecks)
        if (strOne != strDeck)
            return false;
    return true;
}

std::string Joined(const std::vector<std::string>& vec)
{
    std::string str;
    // The separator comes before each entry but the first, so two decks read as "classic,
    // fourcolor".
    for (const std::string& strOne : vec)
        str += (str.empty() ? "" : ", ") + strOne;
    return str;
}

// With a cash table open and its first hand dealt, the player chooses the four-colour deck in the lobby's settings
// popup: the table's cards change to it. Then, with "apply to all" switched on, the second background: the table's
// felt changes to it and the choice is stored in the player's settings on the server.
TEST(SettingsPopupSandbox, ADeckAndABackgroundChosenInTheLobbyReachTheOpenTable)
{
    ClientRun run(TABLE_LOOKS_USER_INDEX, "settings-table-looks");
    ktvsandbox::CSandboxControl control(run.State());
    ForgetStoredSettings(control, run, TABLE_LOOKS_USER_INDEX);
    const ktvclienttest::CSandboxBundleCdn cdn(control, run.State(), "settings-table-looks-cdn-" + std::to_string(getpid()),
                                               KTV_CLIENT_BUNDLE_DIR);
    run.SetConfigServiceBase(cdn.ConfigServiceBase());
    // The table and the rules are registered under this one name, so they can be removed without
    // touching those of other tests.
    const std::string strOwner = "settings-table-looks";
    const std::string strJid = run.State().users.at(TABLE_LOOKS_USER_INDEX).jid;
    // Leftovers of an earlier run that broke off are cleared first. The profile rule and the table
    // are then in place before the client starts and asks for them.
    control.StopTables(strOwner);
    control.RemoveGameRules(strOwner);
    control.AddGameRules(ProfileRule(strOwner, strJid));
    const std::string strScenario = control.StartTable(
        ktvclienttest::WaitingCashTableScript(strOwner, strJid, TABLE_LOOKS_GAME, TABLE_LOOKS_TABLE, 5, "Rowan"));
    // An empty id means that the table did not start, and there would be nothing for the lobby to
    // list.
    ASSERT_FALSE(strScenario.empty());
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        ktvclienttest::CSandboxLobbyPlayer player(client, control, strJid);
        ASSERT_TRUE(player.WaitLoggedIn()) << run.LogTail();
        ASSERT_TRUE(player.ShowCashGames({"Rowan"})) << "the lobby lists the engine's cash game";
        ASSERT_TRUE(player.OpenCashGame("Rowan", "$0.05/$0.10", TABLE_LOOKS_GAME)) << run.LogTail();
        // Taking the first table needs a list that is not empty, which the successful opening
        // above provides. The pointer is held to the end of the block, as the game stage and the
        // background control are used through raw pointers.
        const auto spTable = ktvclienttest::CSandboxLobbyPlayer::CashTables(TABLE_LOOKS_GAME).front();
        libzarn::IStage* pGame = spTable->GetValidGameModuleMainStage();
        // The script stops at this point with the first hand dealt, so the cards stay on the table
        // while the lobby is used. The wait for it is limited to 60 seconds.
        EXPECT_EQ(control.TableState(strScenario, "pause:deal", std::chrono::seconds(60)).waiting, "pause:deal");
        std::vector<std::string> vecDecks;
        // The assignment inside the condition stores each reading, so a failure prints the decks
        // of the last poll.
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return AllOf(vecDecks = TableCardDecks(pGame), "classic"); }))
            << "the dealt cards: " << Joined(vecDecks);
        ktvpokerlib::CKtvPokerTableBackgroundCtrl* pBackground = spTable->GetBackgroundCtrl();
        ASSERT_NE(pBackground, nullptr);
        // The table has to start on 13, or its later change to 14 would prove nothing.
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return pBackground->GetCurrentBackgroundId() == 13; }))
            << "the table's background: " << pBackground->GetCurrentBackgroundId();

        libzarn::IStage* pMain = client.pMainStage;
        ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(ids::SETTINGS_BUTTON));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById(ids::SETTINGS_BUTTON)));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "settingsPopupBettingPage"); }));
        const ClientRun::FnFind fnCardsTab = ChildOf("lobbySettingsTabbedViewTabCtrl", {2});
        ClientRun::SettledBounds(client.pNative, pMain, fnCardsTab);
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, fnCardsTab));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "settingsPopupCardsPageCardDecksListView"); }));
        const ClientRun::FnFind fnFourColour = ChildOf("settingsPopupCardsPageCardDecksListView", {0, 1});
        ClientRun::SettledBounds(client.pNative, pMain, fnFourColour);
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, fnFourColour));
        // Nothing has been done at the table itself: the click was in the lobby's popup, and all
        // visible cards must change, since a single classic one makes AllOf false.
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return AllOf(vecDecks = TableCardDecks(pGame), "fourcolor"); }))
            << "the table's cards follow the chosen deck: " << Joined(vecDecks) << run.LogTail();

        // Index 3 is the fourth tab.
        const ClientRun::FnFind fnBackgroundsTab = ChildOf("lobbySettingsTabbedViewTabCtrl", {3});
        ClientRun::SettledBounds(client.pNative, pMain, fnBackgroundsTab);
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, fnBackgroundsTab));
        const std::string strApplyToAll = "lobbySettingsTabbedViewPagesContainerCheckApplyToAll";
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, strApplyToAll); }))
            << "the backgrounds page with its apply-to-all toggle";
        ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(strApplyToAll));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById(strApplyToAll)));
        // The toggle must be on before a background is clicked, because this test is about a
        // choice that is applied to all tables.
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return SelectedOnStage(pMain, strApplyToAll); })) << "apply to all switched on";
        const ClientRun::FnFind fnSecond = ChildOf("lobbySettingsTabbedViewPagesContainerListView", {0, 1});
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            // The cell is known only by its path, not by an id, so its visibility is read here
            // under the lock. The row may be filled after the page is shown, hence the wait.
            pMain->Lock();
            const ClientRun::Object spCell = fnSecond(pMain);
            const bool bShown = spCell && spCell->GetVisible();
            pMain->Unlock();
            return bShown;
        })) << "the owned backgrounds' row";
        ClientRun::SettledBounds(client.pNative, pMain, fnSecond);
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, fnSecond));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return pBackground->GetCurrentBackgroundId() == 14; }))
            << "the table's felt follows the chosen background: " << pBackground->GetCurrentBackgroundId()
            << run.LogTail();
        std::string strUploads;
        // The background is stored as a number, so its value is searched for without quotes.
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return SettingUploaded(control, "tableBackground", "14", strUploads); }))
            << "the chosen background reaches the settings service; uploads:\n" << strUploads;
        // The table's script must have met no errors during the run; its full state is printed if
        // it did.
        EXPECT_TRUE(control.TableState(strScenario).errorKinds.empty()) << control.TableState(strScenario).json;
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById("lobbySettingsTabbedViewButtonClose")));
    });
    // A failed ASSERT inside the lambda leaves only the lambda, so the table and the rules are
    // still removed here.
    control.StopTables(strOwner);
    control.RemoveGameRules(strOwner);
    EXPECT_EQ(0, nResult);
}

} // namespace
} // namespace settingspopupsandboxtest
