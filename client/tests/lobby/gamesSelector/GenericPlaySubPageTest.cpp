// The generic play sub-page on a harness stage with the real list and wheel views and user settings table, the
// tables limits and jurisdiction from fakes: what play posts, double clicks on one clock, the play button's
// enablement, the remembered game, the messages it handles and an orientation change.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/lobby/gamesSelector/CLobbyGameSelectorGenericPlaySubPage.h"
#include "client/lobby/gamesSelector/CLobbyGamesSelectorGamesListDataProvider.h"
#include "client/tests/lobby/gamesSelector/support/CGamesSelectorTestDatabase.h"
#include "framework/app/CDevice.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/lists/CWheelView.h"
#include "framework/tools/IMonotonicClock.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeJurisdictionService.h"
#include "pokerlib/tests/support/CFakeTablesManager.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

using ktvpokertest::CViewHarnessModule;
using ktvpokertest::Json;

namespace {

using PlayPage = CLobbyGameSelectorGenericPlaySubPage;
// Must equal the playButtonMessage number in the show data below: Plays() collects posted messages
// by this id, so a mismatch would look like play being refused.
constexpr int PLAY_MESSAGE = 210256;
// Must equal the number in listenNotificationMessages; the remembered-game test also searches the
// show data for these digits to decide whether the page listens.
constexpr int LISTENED = 108731;

constexpr const char* PLAY_HOST_TREE = R"({"type": "group", "id": "playHost", "width": 320, "height": 200})";

// Makes two families of page definitions, one with a list view and one with a wheel, each for
// landscape and portrait. Both views carry the id playPageGamesListView, so the page finds its
// games view under one id whichever family is used.
std::string PlayDefinitions()
{
    const std::string strRow = R"({"type": "group", "width": 320, "height": 30, "children": [
        {"type": "text", "width": 200, "height": 30}]})";
    // Child ids are the page's id followed by a fixed ending, such as playPage and ButtonPlay. The
    // games view is spliced in as the first child, and the literal after it begins with the
    // separating comma.
    auto page = [](const char* pszList) {
        return std::string(R"({"type": "group", "id": "playPage", "width": 320, "height": 200,
            "tag": {"pageTitle": "Cash games", "pageThumbnail": "thumbCash"}, "children": [)") +
               pszList + R"(,
            {"type": "button", "id": "playPageButtonPlay", "y": 160, "width": 80, "height": 30},
            {"type": "text", "id": "playPageCaption", "x": 100, "y": 160, "width": 100, "height": 30}]})";
    };
    const char* pszList = R"({"type": "listview", "id": "playPageGamesListView", "width": 320, "height": 150})";
    const char* pszWheel = R"({"type": "wheelview", "id": "playPageGamesListView", "width": 320, "height": 150,
        "selectorView": {"type": "quad", "width": 320, "height": 30}})";
    // The orientation is appended to the prefix that Make passes, so defPlayList leads to
    // defPlayListLandscape or defPlayListPortrait. Both orientations need an entry, because the
    // orientation test moves through both. The pattern "0" points at the row's only child, the
    // text.
    return R"({"defPlayListLandscape": )" + page(pszList) + R"(, "defPlayListPortrait": )" + page(pszList) +
           R"(, "defPlayWheelLandscape": )" + page(pszWheel) + R"(, "defPlayWheelPortrait": )" + page(pszWheel) +
           R"(, "defPlayGamesDataProviderConfig": {"childrenPatterns": {"landscape": {"textGameName": "0"},
              "portrait": {"textGameName": "0"}}},
           "defPlayGamesDataProviderItemLandscape": )" +
           strRow + R"(, "defPlayGamesDataProviderItemPortrait": )" + strRow + "}";
}

// Opens the provider's item list to the test, which writes it as JSON instead of filling database
// tables.
class CPlayListProvider : public CLobbyGamesSelectorGamesListDataProvider {
public:
    void Set(const char* pszItems)
    {
        const CKtvVariant items = Json(pszItems);
        Items vec;
        for (const auto& spItem : items.AsVector())
            vec.push_back(spItem);
        // The whole list is gathered first and handed over in one swap, so it replaces the earlier
        // items rather than adding to them.
        SwapItems(std::move(vec));
    }
};

// Time stands still until a test moves llNowNs, which makes the intervals between clicks exact.
// Make hands the same clock to each new page, so time carries on from one case to the next.
class CManualClock : public libzarn::IMonotonicClock {
public:
    int64_t GetNowNanoseconds() const override { return llNowNs; }
    int64_t llNowNs = 5'000'000'000;
};

// The play sub-page with a plain record, a settable games list and a counter of visible-data updates.
class CPlaySubPageUnderTest : public PlayPage {
public:
    std::unique_ptr<__SDisplayObjectsSet__> CreateDisplayObjectsSet() override
    {
        return std::make_unique<__SDisplayObjectsSet__>();
    }
    std::shared_ptr<CLobbyGamesSelectorGamesListDataProvider>
    CreateGamesListDataProvider(CKtvObject* pDefinitions, const TKtvString<char>& strSuffix) override
    {
        auto spProvider = std::make_shared<CPlayListProvider>();
        // A provider that fails to initialize is dropped before spList is set, so spList refers
        // only to a provider the page was really given.
        if (!spProvider->Initialize(pDefinitions, strSuffix))
            return nullptr;
        // The tests address rows by position: 0 has id 3, 1 has id 5, 2 has no id and 3 has an id
        // of 0. Reordering the rows changes the expected ids and selections.
        spProvider->Set(R"([{"id": 3, "gameName": "A"}, {"id": 5, "gameName": "B"}, {"gameName": "no id"},
                            {"id": 0, "gameName": "zero"}])");
        spList = spProvider;
        return spProvider;
    }
    // Counting replaces the real update, so a test can tell from the difference whether a message
    // reached this step.
    void UpdatePageVisibleData() override { ++nVisibleDataUpdates; }
    // Lets a test play the part of a subclass that vetoes play while the other conditions hold.
    bool GetPlayButtonEnableStatusByAdditionalConditions() override { return bAdditional; }

    std::shared_ptr<CPlayListProvider> spList;
    int nVisibleDataUpdates = 0;
    bool bAdditional = true;
};

// A test calls Make with show data, drives the page with Select, Click or OnMessage, and reads the
// outcome from Plays, StoredId or the controls. The fakes and the settings table belong to the
// fixture, so they keep their values across several Make calls within one test.
class GenericPlaySubPageTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // Answers for the two services with fakes and returns false for other ids. Each fake is
        // cast to the asked interface before it goes into the void pointer, because the caller
        // reads it back as that interface and a base's address can differ from the object's.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTablesManager::IID) == 0) {
                *ppService = static_cast<ktvpokerlib::IKtvPokerTablesManager*>(&m_manager);
                return true;
            }
            if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerJurisdictionService::IID) == 0) {
                *ppService = static_cast<ktvpokerlib::IKtvPokerJurisdictionService*>(&m_jurisdiction);
                return true;
            }
            return false;
        });
        // Permissive starting values: with a limit of 4 and 99 specific fits, neither check
        // refuses play until a test opens 4 tables or lowers the fits to 0.
        m_manager.m_nLimit = 4;
        m_manager.m_nSpecificFits = 99;
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(PLAY_HOST_TREE));
        m_definitions = CViewHarnessModule::Definitions(PlayDefinitions());
    }
    void TearDown() override
    {
        // The page is released while its stage still exists; the harness follows.
        m_spPage.reset();
        m_upHarness.reset();
        // The orientation is static state that outlives the fixture, so it is put back for the
        // tests that run later.
        libzarn::CDevice::SetDeviceOrientationForTesting(0);
        // The query lambda holds this fixture's address and must not stay installed after it.
        CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
    }
    // Puts a fresh page on the same host, in a fixed order: clock and creation parameters before
    // Bind, show parameters before Show, so each step finds its input ready. The prefix picks the
    // layout family, for example defPlayWheel for the wheel.
    void Make(const char* pszShowData, const char* pszPrefix = "defPlayList")
    {
        // The assignment lets go of the previous page before the new one is bound to playHost.
        m_spPage = std::make_shared<CPlaySubPageUnderTest>();
        m_spPage->SetClickClock(m_spClock);
        m_spPage->SetCreationParams(Json((std::string(R"({"pagerStripDataProviderSuffix": "defPlayGames",
            "pageContainerDefPrefix": ")") + pszPrefix + "\"}").c_str()));
        ASSERT_TRUE(m_upHarness->Bind(m_spPage, "playHost", &m_definitions));
        m_spPage->SetShowParams(Json(pszShowData));
        ASSERT_TRUE(m_spPage->Show(true));
    }
    // Gives the wheel if the current layout has one, otherwise the list view, and null without a
    // display set. The set is asked on each call because an orientation change can put another one
    // in place.
    libzarn::CListView* List() const
    {
        PlayPage::__SDisplayObjectsSet__* pSet = m_spPage->GetCurrentDisplaySet();
        if (!pSet)
            return nullptr;
        return pSet->spWheelView ? pSet->spWheelView.get() : pSet->spListView.get();
    }
    libzarn::IDisplayObject* PlayButton() const { return m_spPage->GetCurrentDisplaySet()->spButtonPlay.get(); }
    int Selected() const { return List()->GetSelectedItemPosition(); }
    // Moves the selection under the stage lock and does not tell the page; Click delivers the
    // message separately.
    void Select(int nPosition)
    {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        List()->SetSelectedItem(nPosition);
    }
    // A click on a row as the list reports it, with the payload's timestamp in milliseconds when given.
    int Click(int nPosition, std::optional<int64_t> llTimestampMs = std::nullopt)
    {
        CKtvVariant payload;
        payload.AddToMap("selection", nPosition);
        if (llTimestampMs)
            payload.AddToMap("timestamp", static_cast<long long>(*llTimestampMs));
        // The row is selected before the message goes out, since the handler is called directly
        // and no real list click has moved the selection.
        Select(nPosition);
        return m_spPage->OnMessage(List(), PlayPage::ZRM_ITEM_SELECTED_CLICKED, payload);
    }
    // Play is posted, not called, so the queue is pumped before the messages are read. The
    // payloads are copied and the record cleared, so the next call counts only what was posted
    // since.
    std::vector<CKtvVariant> Plays()
    {
        m_upHarness->Pump();
        std::vector<CKtvVariant> vec;
        for (const auto& posted : m_upHarness->Posted(PLAY_MESSAGE))
            vec.push_back(posted.payload);
        m_upHarness->ClearPosted();
        return vec;
    }
    // Tells a missing key from a stored value: a stored 0 would come back as a filled optional, so
    // an empty one proves that nothing was written.
    std::optional<int> StoredId()
    {
        CKtvVariant value;
        if (!m_db.Tables().m_settings.GetValue("lastCashGame", value))
            return std::nullopt;
        return value.AsInt();
    }

    ktvclienttest::CGamesSelectorTestDatabase m_db;
    ktvpokertest::CFakeTablesManager m_manager;
    ktvpokertest::CFakeJurisdictionService m_jurisdiction;
    std::shared_ptr<CManualClock> m_spClock = std::make_shared<CManualClock>();
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::shared_ptr<CPlaySubPageUnderTest> m_spPage;
};

constexpr const char* CASH_SHOW_DATA = R"({"playButtonMessage": 210256, "settingsStoreKey": "lastCashGame",
    "listenNotificationMessages": [108731]})";

// With the parameter {"a": 1} and row 1 selected, the id joins the configured entries and the
// payload is {"a": 1, "id": 5}. Without a parameter, row 0 posts the bare number 3. A message of 0
// counts as no message.
TEST_F(GenericPlaySubPageTest, PlayPostsTheSelectedGamesIdAloneOrInTheConfiguredParameter)
{
    const struct {
        const char* pszName;
        const char* pszShowData;
        int nPosition;
        int nId; // -1: nothing posted
        bool bMap;
    } cases[] = {
        {"a parameter map", R"({"playButtonMessage": 210256, "playButtonMessageParam": {"a": 1}})", 1, 5, true},
        {"no parameter: the bare id", R"({"playButtonMessage": 210256})", 0, 3, false},
        {"an item without id", R"({"playButtonMessage": 210256})", 2, -1, false},
        {"no play message", R"({"playButtonMessageParam": {"a": 1}})", 1, -1, false},
        {"play message 0", R"({"playButtonMessage": 0})", 1, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        Make(c.pszShowData);
        Select(c.nPosition);
        // The sender decides what the click means, so the button itself is passed along with the
        // message.
        m_spPage->OnMessage(PlayButton(), PlayPage::ZRM_LCLICK_END, CKtvVariant());
        const std::vector<CKtvVariant> vecPlays = Plays();
        if (c.nId < 0) {
            EXPECT_TRUE(vecPlays.empty());
            continue;
        }
        ASSERT_EQ(vecPlays.size(), 1u);
        const CKtvVariant& payload = vecPlays[0];
        ASSERT_EQ(payload.GetType() == CKtvVariant::Type::MAP, c.bMap);
        if (c.bMap) {
            EXPECT_EQ(payload.AsMap().size(), 2u);
            EXPECT_EQ(payload.GetFromMap("a")->AsInt(), 1);
            EXPECT_EQ(payload.GetFromMap("id")->AsInt(), c.nId);
        } else {
            EXPECT_EQ(payload.AsInt(), c.nId);
        }
    }
}

// The limit is exclusive: 1200 - 1000 = 200 ms plays, 1250 - 1000 = 250 ms does not. Each click is
// compared with the one just before it, so clicks at 1000, 1100 and 1200 play twice. A negative
// difference does not play.
TEST_F(GenericPlaySubPageTest, TwoClicksOnOneRowWithinAQuarterSecondOnOneClockPlay)
{
    struct SClickStep {
        int nPosition;
        std::optional<int64_t> llTimestampMs;
        int64_t llAdvanceUs; // the monotonic clock moves on this far before the click
    };
    // In the cases with two timestamps the monotonic clock stands still, so the 0.25 s case shows
    // that the timestamps decide; by the clock alone the gap would be 0. If either click lacks a
    // timestamp, both are measured on the monotonic clock, as values from two clocks cannot be
    // subtracted.
    const struct {
        const char* pszName;
        std::vector<SClickStep> clicks;
        size_t nPlays;
    } cases[] = {
        {"0.2 s apart", {{1, 1000, 0}, {1, 1200, 0}}, 1},
        {"0.25 s apart", {{1, 1000, 0}, {1, 1250, 0}}, 0},
        {"different rows", {{0, 1000, 0}, {1, 1100, 0}}, 0},
        {"a third click right after a double click", {{1, 1000, 0}, {1, 1100, 0}, {1, 1200, 0}}, 2},
        {"a timestamp going back", {{1, 5000, 0}, {1, 4900, 0}}, 0},
        {"no timestamps: the monotonic clock", {{1, {}, 0}, {1, {}, 200000}}, 1},
        {"no timestamps, too slow", {{1, {}, 0}, {1, {}, 250000}}, 0},
        {"one timestamp only: the monotonic clock decides", {{1, 900000000, 0}, {1, {}, 100000}}, 1},
        {"one timestamp only, slow on the monotonic clock", {{1, {}, 0}, {1, 1, 300000}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        Make(CASH_SHOW_DATA);
        for (const SClickStep& click : c.clicks) {
            // Microseconds to nanoseconds: an advance of 200000 becomes 200,000,000 ns, which is
            // 0.2 s.
            m_spClock->llNowNs += click.llAdvanceUs * 1000;
            // The list's click is consumed whether or not it leads to play.
            EXPECT_EQ(Click(click.nPosition, click.llTimestampMs), PlayPage::MESSAGE_CONSUMED);
        }
        EXPECT_EQ(Plays().size(), c.nPlays);
    }
    // A double click while play is refused (tables limit reached) posts nothing.
    Make(CASH_SHOW_DATA);
    // Four open tables against a limit of 4. The clicks are 100 ms apart, so the refusal is the
    // only thing that stops this play.
    m_manager.m_nOpened = 4;
    Click(1, 1000);
    Click(1, 1100);
    EXPECT_TRUE(Plays().empty());
}

TEST_F(GenericPlaySubPageTest, ThePlayButtonIsEnabledOnlyWhileEveryConditionHolds)
{
    // One page serves all the cases, so each row sets all four inputs and inherits nothing from
    // the row before. A jurisdiction answer of -1 refuses play, while 0 and 1 let it through.
    Make(CASH_SHOW_DATA);
    const struct {
        const char* pszName;
        uint32_t nOpened;
        int32_t nSpecificFits;
        int nJurisdiction;
        bool bAdditional;
        bool bEnabled;
    } cases[] = {
        {"below the limit", 3, 99, 0, true, true},
        {"at the limit", 4, 99, 0, true, false},
        {"the specific limit refuses one more", 0, 0, 0, true, false},
        {"the jurisdiction is not ready", 0, 99, -1, true, false},
        {"the jurisdiction asks for an allowance", 0, 99, 1, true, true},
        {"the subclass says no", 0, 99, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_manager.m_nOpened = c.nOpened;
        m_manager.m_nSpecificFits = c.nSpecificFits;
        m_jurisdiction.m_nAnswer = c.nJurisdiction;
        m_spPage->bAdditional = c.bAdditional;
        // Changing the fakes tells the page nothing; this message makes it work out the button's
        // state again.
        m_spPage->OnMessage(nullptr, PlayPage::ZRM_KTVPOKERLIB_TABLE_MODULE_READY, CKtvVariant());
        EXPECT_EQ(PlayButton()->GetEnabled(), c.bEnabled);
        Select(1);
        // The message goes straight to the handler, so a disabled button does not hold it back.
        // Nothing is posted only because play checks the condition for itself.
        m_spPage->OnMessage(PlayButton(), PlayPage::ZRM_LCLICK_END, CKtvVariant());
        EXPECT_EQ(Plays().size(), c.bEnabled ? 1u : 0u) << "play follows the same condition";
    }
    // A table module destroyed below the limit enables the button again.
    m_spPage->bAdditional = true;
    m_jurisdiction.m_nAnswer = 0;
    m_manager.m_nOpened = 4;
    m_manager.m_nSpecificFits = 99;
    // Another message that makes the page check again: 4 open tables at a limit of 4 disable the
    // button, and with 3 the message after it enables it.
    m_spPage->OnMessage(nullptr, PlayPage::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_PENDING, CKtvVariant());
    EXPECT_FALSE(PlayButton()->GetEnabled());
    m_manager.m_nOpened = 3;
    m_spPage->OnMessage(nullptr, PlayPage::ZRM_KTVPOKERLIB_TABLE_MODULE_DESTROYED, CKtvVariant());
    EXPECT_TRUE(PlayButton()->GetEnabled());
}

// The order is external id, then stored id, then a later restore. With an external id of 5 and a
// stored 3, row 1 is selected; the unknown 77 falls back to the stored 5, again row 1. With
// nothing stored, row 0 shows until the notification finds a saved id.
TEST_F(GenericPlaySubPageTest, TheSelectedGameComesFromExternalParametersOrTheSettings)
{
    const struct {
        const char* pszName;
        const char* pszShowData;
        std::optional<int> storedId;
        // No position to select clears the selection, which the list view shows as its first row.
        int nSelectedAtShow;
        int nSelectedAfterNotification;
    } cases[] = {
        {"external game over the settings",
         R"({"settingsStoreKey": "lastCashGame", "listenNotificationMessages": [108731],
             "externalParams": {"gameId": 5}})",
         3, 1, 1},
        {"an unknown external game: the settings",
         R"({"settingsStoreKey": "lastCashGame", "externalParams": {"gameId": 77}})", 5, 1, 1},
        {"nothing known: restored at the first notification",
         R"({"settingsStoreKey": "lastCashGame", "listenNotificationMessages": [108731]})", std::nullopt, 0, 1},
        {"no settings key", R"({"listenNotificationMessages": [108731]})", 5, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The settings outlive each page, so the key is cleared for the next case, and a stored id
        // is written before Make because the showing reads it.
        m_db.Tables().m_settings.RemoveKey("lastCashGame");
        if (c.storedId)
            m_db.Tables().m_settings.SetValue("lastCashGame", CKtvVariant(*c.storedId));
        Make(c.pszShowData);
        EXPECT_EQ(Selected(), c.nSelectedAtShow);
        // The value arrives only after the showing, so the notification is what can bring row 1
        // into the selection.
        if (!c.storedId)
            m_db.Tables().m_settings.SetValue("lastCashGame", CKtvVariant(5));
        const int nUpdates = m_spPage->nVisibleDataUpdates;
        m_spPage->OnMessage(nullptr, LISTENED, CKtvVariant());
        const bool bListens = std::string(c.pszShowData).find("108731") != std::string::npos;
        EXPECT_EQ(m_spPage->nVisibleDataUpdates, nUpdates + (bListens ? 1 : 0));
        EXPECT_EQ(Selected(), c.nSelectedAfterNotification);
        // Holds for all four cases, including the one without a key and the one that does not
        // listen.
        EXPECT_FALSE(m_spPage->IsRestorePending());
    }
    // Clicks store the game's id, never an id of 0 or a row without one, and nothing without a key.
    m_db.Tables().m_settings.RemoveKey("lastCashGame");
    Make(CASH_SHOW_DATA);
    Click(3);
    Click(2);
    EXPECT_FALSE(StoredId());
    Click(1);
    EXPECT_EQ(StoredId(), 5);
    m_db.Tables().m_settings.RemoveKey("lastCashGame");
    Make(R"({"playButtonMessage": 210256})");
    Click(1);
    EXPECT_FALSE(StoredId());
}

TEST_F(GenericPlaySubPageTest, AShownPageHandlesItsMessagesAndAppliesItsThemedProperties)
{
    // Properties are matched to controls by id. The entry without an id has no target and must be
    // passed over without disturbing the first one.
    Make(R"({"playButtonMessage": 210256, "layoutObjectsProperties": {"landscape": [
        {"id": "playPageCaption", "text": "Pick a table"}, {"text": "no id"}]}})");
    EXPECT_EQ(std::string(m_spPage->GetPageTitle().c_str()), "Cash games");
    EXPECT_EQ(std::string(m_spPage->GetPageThumbnail().c_str()), "thumbCash");
    auto* pCaption = static_cast<libzarn::ITextField*>(
        m_upHarness->Find("playPageCaption")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    EXPECT_EQ(std::string(pCaption->GetText().c_str()), "Pick a table");
    // The showing accounts for the first update and the list's selection for the second. The same
    // message from the button is passed on, because only the games view counts as its sender.
    EXPECT_EQ(m_spPage->nVisibleDataUpdates, 1);
    EXPECT_EQ(m_spPage->OnMessage(List(), PlayPage::ZRM_ITEM_SELECTED, CKtvVariant()), PlayPage::MESSAGE_CONSUMED);
    EXPECT_EQ(m_spPage->nVisibleDataUpdates, 2);
    EXPECT_EQ(m_spPage->OnMessage(PlayButton(), PlayPage::ZRM_ITEM_SELECTED, CKtvVariant()),
              PlayPage::MESSAGE_PASSED_ON);
    EXPECT_TRUE(m_spPage->GetVisible());
    ASSERT_TRUE(m_spPage->Show(false));
    // Hiding a page that is already hidden reports false.
    EXPECT_FALSE(m_spPage->Show(false));
    EXPECT_EQ(List()->GetDataProvider(), nullptr) << "no provider while hidden";
    EXPECT_EQ(m_spPage->OnMessage(List(), PlayPage::ZRM_ITEM_SELECTED, CKtvVariant()), PlayPage::MESSAGE_PASSED_ON);
    Select(1);
    m_spPage->OnMessage(PlayButton(), PlayPage::ZRM_LCLICK_END, CKtvVariant());
    EXPECT_TRUE(Plays().empty());
}

TEST_F(GenericPlaySubPageTest, TheSelectionAndTheWheelColourSurviveAnOrientationChange)
{
    Make(CASH_SHOW_DATA, "defPlayWheel");
    ASSERT_TRUE(m_spPage->GetCurrentDisplaySet()->spWheelView);
    Select(1);
    auto spSelector = m_spPage->GetCurrentDisplaySet()->spWheelView->GetSelectorView();
    ASSERT_TRUE(spSelector);
    // A colour set at run time and absent from the definitions: finding it later proves that the
    // page carried it over instead of reading it again.
    spSelector->SetColor(libzarn::SColor(0xFF336699u));
    // 1 is portrait, as the orientation seam reports it.
    for (int nOrientation : {1, static_cast<int>(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE)}) {
        SCOPED_TRACE(nOrientation);
        const auto eOrientation = static_cast<libzarn::IDevice::eDeviceOrientation>(nOrientation);
        // The device reports the new orientation before the page hears of it. The two callbacks
        // then come in their order, so the page can keep the old layout's state before the new
        // layout is set up.
        libzarn::CDevice::SetDeviceOrientationForTesting(nOrientation);
        m_spPage->OnBeforeOrientationChanged(eOrientation);
        m_spPage->OnOrientationChanged(eOrientation, m_upHarness->Stage());
        ASSERT_TRUE(m_spPage->GetCurrentDisplaySet()->spWheelView);
        EXPECT_EQ(Selected(), 1);
        // The selector is fetched again from the current set, since spSelector was taken before
        // the change.
        EXPECT_EQ(m_spPage->GetCurrentDisplaySet()->spWheelView->GetSelectorView()->GetColor().m_uARGB, 0xFF336699u);
        EXPECT_EQ(List()->GetDataProvider(), m_spPage->GetGamesListDataProvider());
    }
}

} // namespace
