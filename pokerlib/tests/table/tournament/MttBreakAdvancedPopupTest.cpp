// The advanced break popup in the view harness, over a subclass whose pages are plain groups: the configured
// pages, the page chosen at showing by the first-break setting and the tables limit, the counter and its colours,
// the auto-close with and without the player's opening, the buttons and the page switch, pages that cannot be
// made, the game texts and the orientation change.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/assets/fonts/CTTFont.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/displayobj/pages/IPageSwitch.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/table/mtt/MttTableMessageIds.h"
#include "pokerlib/table/tournament/CKtvPokerMttBreakAdvancedPopup.h"
#include "pokerlib/table/tournament/IKtvPokerMttBreakAdvancedPopupPage.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/support/CFakeTablesManager.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/table/tournament/support/CTournamentPopupsDatabase.h"
#include "pokerlib/tests/table/tournament/support/TournamentPopupDefinitions.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace mttbreakadvancedpopuptest {

using namespace ktvpokerlib;
using Popup = CKtvPokerMttBreakAdvancedPopup;

// Runs the real popup on a bound tree of display objects, with fake data behind it and a clock
// that the tests set by hand. A test arranges the tournament record, the first-break setting and
// the number of open tables, then shows the popup and reads the outcome from the display objects
// as well as from the popup. Moving the clock changes nothing on screen until a posted message
// makes the popup look at it again. CTestPopup replaces the making of pages, so attempts can be
// counted and made to fail. The popup has to be released before the harness it is bound to.
constexpr int64_t NOW = 1'800'000'000;
constexpr auto kPortrait = static_cast<libzarn::IDevice::eDeviceOrientation>(1);

// A page that is a plain group of its own, recording what it is told.
class CGroupPage : public IKtvPokerMttBreakAdvancedPopupPage {
public:
    explicit CGroupPage(int32_t nKind) : m_nKind(nKind) {}
    // Ignores both arguments: the group is built from a two-entry definition and is not attached
    // to a parent here. Kind 2 gives a group with the id "page2". The result is false when the
    // creator returns no object, which CreateNewSubPageInstance turns into a null page.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>&, CKtvObject*) override
    {
        CKtvVariant definition;
        definition.AddToMap("type", "group");
        definition.AddToMap("id", ("page" + std::to_string(m_nKind)).c_str());
        m_spRoot = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
            definition);
        return m_spRoot != nullptr;
    }
    bool GetVisible() const override { return m_bShown; }
    // Records the flag and leaves the group's own visibility alone, so GetVisible reports what the
    // page was last told and not what is drawn.
    bool Show(bool bShow) override
    {
        m_bShown = bShow;
        return true;
    }
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation) override {}
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage*) override {}
    // Consumes the one number that the button test posts and passes on everything else, so the
    // popup's own messages are not swallowed by a page.
    int OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant&) override
    {
        return nId == 119777 ? MESSAGE_CONSUMED : MESSAGE_PASSED_ON;
    }
    libzarn::IDisplayObject* GetPageContainerDispObject() override { return m_spRoot.get(); }
    const TKtvString<char>& GetPageTitle() override { return m_strTitle; }
    void SetCreationParams(const CKtvVariant&) override {}
    void SetShowParams(const CKtvVariant& params) override { varShowParams = params; }

    CKtvVariant varShowParams;

private:
    int32_t m_nKind;
    bool m_bShown = false;
    std::shared_ptr<libzarn::IDisplayObject> m_spRoot;
    TKtvString<char> m_strTitle;
};

// The popup with group pages; kind 9 cannot be made.
class CTestPopup : public Popup {
public:
    // Ownership of the page goes to the caller through release(). A page that is refused is still
    // held by the unique_ptr and is destroyed on return, so vecPages receives only pages that were
    // handed out.
    IKtvPokerMttBreakAdvancedPopupPage* CreateNewSubPageInstance(const __SSubPageData__& record) override
    {
        // Counted before the outcome is known, so failed attempts count too. The test on repeated
        // attempts relies on this.
        ++nCreations;
        auto upPage = std::make_unique<CGroupPage>(record.nKind);
        // For kind 9 the test short-circuits and Create does not run, so the failure does not
        // depend on the display objects creator.
        if (record.nKind == 9 || !upPage->Create(nullptr, nullptr))
            return nullptr;
        vecPages.push_back(upPage.get());
        return upPage.release();
    }
    void Tick() { OnTimerTick(); }
    int nCreations = 0;
    // Plain pointers that own nothing: they are valid only as long as the receiver of the pages
    // keeps them.
    std::vector<CGroupPage*> vecPages;
};

class MttBreakAdvancedPopupTest : public ktvpokertest::CFrameworkSuite {
protected:
    // The clock, the database and the service query are in place before a test makes its popup.
    // The starting break ends 300 seconds after NOW, which is why an untouched counter reads
    // "5:00".
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        CDateTimeUtil::SetFixedTime(NOW);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            // The cast to the interface comes before the pointer is stored as void*. The receiver
            // can only take it back as that interface, and the address of the fake object itself
            // could differ from that of its base.
            if (std::string(pszIID) == IKtvPokerTablesManager::IID) {
                *ppService = static_cast<IKtvPokerTablesManager*>(&m_tables);
                return true;
            }
            return false;
        });
        m_localizer.Labels({{"common.gameType.omaha", "Omaha"}, {"common.gameType.texas", "Hold'em"}});
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        BreakEnds(NOW + 300);
    }
    // The popup goes before the harness whose objects it is bound to. The factory is reset after
    // that, because the service query it holds captures this fixture and must not outlive it.
    void TearDown() override
    {
        m_spPopup.reset();
        m_upHarness.reset();
        CKtvPokerLibApplicationFactory::Reset();
        CDateTimeUtil::SetFixedTime(0);
    }
    // Writes the end and the game into the record of tournament 77, the id that MakePopup gives
    // the popup. For NOW + 300 the text is {"trid": 77, "rules": {"game": "Omaha", "breakEnds":
    // 1800000300}}. Tests also call it after MakePopup, as the popup takes the end up when it is
    // shown.
    void BreakEnds(int64_t nEnds, const char* pszGame = "Omaha")
    {
        m_spDatabase->m_tournaments.Update(
            ktvpokertest::CViewHarnessModule::DefinitionValue(R"({"trid": 77, "rules": {"game": ")" +
                                                               std::string(pszGame) + R"(", "breakEnds": )" +
                                                               std::to_string(nEnds) + "}}"),
            "rules", 0);
    }
    // Pages of kinds 1 and 2 (with buttons and info texts), and the configuration's other entries.
    static std::string Configuration(const std::string& strPages = "", const std::string& strExtra = "")
    {
        // An empty strPages selects the two default pages: id 1 at index 0 with an info text, id 2
        // at index 1 without one. With the ids set below, the default page is therefore index 0
        // and the first-break page index 1.
        const std::string strList =
            strPages.empty() ? R"({"pageUniqueLook": 1, "infoTextLangid": "info.one",
                                   "selectPageButtonProperties": {"textureNormal": "a", "textureHighlight": "b"}},
                                  {"pageUniqueLook": 2, "infoTextLangid": "",
                                   "selectPageButtonProperties": {"textureNormal": "c"}})"
                             : strPages;
        // strExtra lands inside the configuration object, straight after the closing brace of
        // subPagesSetupData, so it has to begin with a comma.
        return R"({"defMttBreakAdvancedPopupConfiguration": {"autoCloseBeforeBreakEndsTime": 10,
                   "defaultPageUniqueId": 1, "firstBreakOfSessionPageUniqueId": 2,
                   "subPagesSetupData": {"supportedPages": [)" +
               strList + "]}" + strExtra + "}}";
    }
    // A new harness: the popup of the old one goes first, as a table lets its popups go before its stages.
    void NewHarness()
    {
        m_spPopup.reset();
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
    }
    // A failed ASSERT in here leaves only this helper and not the calling test. The tables limit
    // and similar fake values are set before the call, since the popup is bound here.
    void MakePopup(const std::string& strConfiguration = Configuration(), int nButtons = 2)
    {
        ASSERT_NE(m_upHarness->Build(ktvpokertest::BreakAdvancedDefinition("ba", nButtons)), nullptr);
        m_definitions = ktvpokertest::CViewHarnessModule::Definitions(strConfiguration);
        m_spPopup = std::make_shared<CTestPopup>();
        // The popup is given a pointer to m_definitions, so the definitions live in the fixture
        // and not in a local that would end with this call.
        ASSERT_TRUE(m_upHarness->Bind(m_spPopup, "ba", &m_definitions));
        m_spPopup->SetTournamentId(77);
    }
    // The suffix is appended to "ba", and an empty one names the popup's root. The returned
    // pointer keeps nothing alive, so it should not be held across NewHarness.
    libzarn::IDisplayObject* Object(const std::string& strSuffix) const
    {
        return m_upHarness->Find("ba" + strSuffix).get();
    }
    std::string Text(const char* pszSuffix) const
    {
        auto* pField = static_cast<libzarn::ITextField*>(
            Object(pszSuffix)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return pField ? std::string(pField->GetText().c_str()) : "<none>";
    }
    // Posts in the name of the object with this suffix and pumps at once, so the popup has handled
    // the message when the call returns and the next line can check the effect.
    void Post(const std::string& strSuffix, int nId, const CKtvVariant& data = CKtvVariant())
    {
        m_upHarness->Post("ba" + strSuffix, nId, data);
        ASSERT_TRUE(m_upHarness->Pump());
    }
    bool Highlighted(int nButton) const
    {
        return Object("SelectPageButton" + std::to_string(nButton))->GetSelectedState();
    }

    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::shared_ptr<ktvpokertest::CTournamentPopupsDatabase> m_spDatabase =
        std::make_shared<ktvpokertest::CTournamentPopupsDatabase>();
    ktvpokertest::CFakeTablesManager m_tables;
    // Declared before the popup, so it is destroyed after it: members go in reverse order, which
    // keeps the definitions, the fakes and the harness alive until the popup is gone.
    CKtvObject m_definitions;
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    std::shared_ptr<CTestPopup> m_spPopup;
};

// The limit is 4 tables here, so 1 open table leaves room while 4 and 5 do not. For a later break
// with button 1 pressed earlier, 1 open table keeps index 1, and 4 open tables send the popup back
// to the default index 0.
TEST_F(MttBreakAdvancedPopupTest, ThePageShownFollowsTheFirstBreakSettingAndTheTablesLimit)
{
    // ABSENT leaves the key out, FIRST stores false and LATER stores true. An absent key picks the
    // page as LATER does but must not be created by the showing, hence the false in the last
    // column.
    enum eSetting { ABSENT, FIRST, LATER };
    struct SCase {
        const char* pszName;
        eSetting eSet;
        uint32_t nOpened;
        int nCurrent; // page selected before the showing (-1 none)
        int nPage;
        bool bMarked; // the setting is true afterwards
    } const cases[] = {
        {"first break with room: the first-break page", FIRST, 1, -1, 1, true},
        {"first break at the limit: the default page, still marked", FIRST, 4, -1, 0, true},
        {"later break, room, no current page: the default page", LATER, 1, -1, 0, true},
        {"later break, room, a current page: that page", LATER, 1, 1, 1, true},
        {"later break at the limit: the default page", LATER, 4, 1, 0, true},
        {"no setting: as a later break", ABSENT, 1, 1, 1, false},
        {"no setting at the limit", ABSENT, 5, 1, 0, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        // A fresh harness and popup for each case, so neither the current page nor a highlighted
        // button carries over from the case before.
        NewHarness();
        m_spDatabase->m_localSettings.RemoveKey(Popup::FIRST_BREAK_SETTING);
        if (c.eSet != ABSENT)
            m_spDatabase->m_localSettings.SetValue(Popup::FIRST_BREAK_SETTING, CKtvVariant(c.eSet == LATER));
        m_tables.m_nOpened = c.nOpened;
        MakePopup();
        // A current page can only come about by showing the popup once and pressing a button, so
        // the case does that first and hides the popup again.
        if (c.nCurrent >= 0) {
            ASSERT_TRUE(m_spPopup->Show(true));
            Post("SelectPageButton" + std::to_string(c.nCurrent), 514);
            m_spPopup->Show(false);
            // A showing can write the setting itself, so the key is put back to the state the case
            // asks for before the showing that is checked.
            m_spDatabase->m_localSettings.RemoveKey(Popup::FIRST_BREAK_SETTING);
            if (c.eSet != ABSENT)
                m_spDatabase->m_localSettings.SetValue(Popup::FIRST_BREAK_SETTING, CKtvVariant(c.eSet == LATER));
        }
        ASSERT_TRUE(m_spPopup->Show(true));
        EXPECT_EQ(m_spPopup->GetCurrentPageIndex(), c.nPage);
        EXPECT_TRUE(Highlighted(c.nPage));
        // With two pages, 1 - nPage is the other index: 0 for 1 and 1 for 0.
        EXPECT_FALSE(Highlighted(1 - c.nPage));
        CKtvVariant setting;
        const bool bKnown = m_spDatabase->m_localSettings.GetValue(Popup::FIRST_BREAK_SETTING, setting);
        // A missing key counts as not marked, which lets one flag cover both "absent" and "false".
        EXPECT_EQ(bKnown && setting.AsBool(), c.bMarked);
        m_spPopup.reset();
    }
}

// The smaller value wins: a specific limit of 2 replaces the usual 4, while 9 leaves it at 4. The
// specific limit can lower the number of tables but not raise it.
TEST_F(MttBreakAdvancedPopupTest, TheSpecificTablesLimitLowersTheLimit)
{
    m_tables.m_nSpecificLimit = 2;
    MakePopup();
    EXPECT_EQ(m_spPopup->GetOpenedTablesLimit(), 2);
    NewHarness();
    m_tables.m_nSpecificLimit = 9;
    MakePopup();
    EXPECT_EQ(m_spPopup->GetOpenedTablesLimit(), 4);
}

// The break ends at 300 and the configured lead is 10. An opening by the popup itself therefore
// lasts through 289 and closes at 290, while one by the player lasts through 299 and closes at
// 300. Both bounds are exact: the popup is already closed in the second that reaches them.
TEST_F(MttBreakAdvancedPopupTest, TheBreakClosesItEarlyUnlessThePlayerOpenedIt)
{
    struct SCase {
        bool bManually;
        int64_t nAt;
        bool bShown;
    } const cases[] = {
        {false, 289, true}, {false, 290, false}, {true, 290, true}, {true, 299, true}, {true, 300, false},
    };
    MakePopup();
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.bManually) + " at " + std::to_string(c.nAt));
        // The same popup serves all cases, so the clock goes back before each showing. Left at the
        // previous case's time, it could make the popup refuse to show.
        CDateTimeUtil::SetFixedTime(NOW);
        // Set anew for each case because hiding clears it.
        m_spPopup->SetOpenedManually(c.bManually);
        ASSERT_TRUE(m_spPopup->Show(true));
        ASSERT_TRUE(m_upHarness->Pump());
        // Drops what the showing posted and what earlier cases left, so the count below covers
        // this closing alone.
        m_upHarness->ClearPosted();
        CDateTimeUtil::SetFixedTime(NOW + c.nAt);
        Post("", 275);
        EXPECT_EQ(m_spPopup->GetVisible(), c.bShown);
        EXPECT_EQ(Object("")->GetVisible(), c.bShown);
        if (!c.bShown) {
            EXPECT_EQ(m_upHarness->Posted(ZRM_KTVPOKERLIB_MTT_BREAK_ADVANCED_POPUP_CLOSED).size(), 1u);
            EXPECT_FALSE(m_spPopup->IsOpenedManually()) << "hiding forgets the player's opening";
        }
        m_spPopup->Show(false);
    }
}

// With 5 seconds left and a lead of 10, the automatic opening is refused, but the player's is
// allowed because it ignores the lead. An end in the past refuses both. A refused showing leaves
// the root hidden and posts no opened message.
TEST_F(MttBreakAdvancedPopupTest, ABreakAlreadyOverForThisOpeningIsNotShown)
{
    MakePopup();
    BreakEnds(NOW + 5);
    EXPECT_FALSE(m_spPopup->Show(true)) << "inside the lead";
    EXPECT_FALSE(Object("")->GetVisible());
    EXPECT_TRUE(m_upHarness->Posted(ZRM_KTVPOKERLIB_MTT_BREAK_ADVANCED_POPUP_OPENED).empty());
    m_spPopup->SetOpenedManually(true);
    EXPECT_TRUE(m_spPopup->Show(true)) << "the player's opening lasts to the end";
    m_spPopup->Show(false);
    BreakEnds(NOW - 1);
    // The hiding above cleared the flag. It is set again so that the refusal below can only come
    // from the end being past, not from the lead.
    m_spPopup->SetOpenedManually(true);
    EXPECT_FALSE(m_spPopup->Show(true));
}

// The lead is the largest signed 64-bit value, far more than the 300 seconds left. A subtraction
// that wrapped round would put the closing time in the distant future and show the popup, so the
// refusal proves that this does not happen.
TEST_F(MttBreakAdvancedPopupTest, ALeadLongerThanTheBreakMeansTheBreakIsOver)
{
    // The key appears twice in the configuration, first with 10 and then with this value. The test
    // counts on the later one being used, as a lead of 10 would let the popup show.
    MakePopup(Configuration("", R"(, "autoCloseBeforeBreakEndsTime": 9223372036854775807)"));
    EXPECT_FALSE(m_spPopup->Show(true));
    m_spPopup->SetOpenedManually(true);
    EXPECT_TRUE(m_spPopup->Show(true));
}

// The counter runs to the end of the break and not to the earlier closing time: with 120 seconds
// left it reads "2:00", not "1:50". The colour changes below 60 seconds, so "1:00" is still white
// and "0:59" is red.
TEST_F(MttBreakAdvancedPopupTest, TheCounterShowsTheRealEndAndTurnsRedInTheLastMinute)
{
    // JSON has no hexadecimal numbers: 4294901760 is 0xFFFF0000, opaque red in ARGB order.
    MakePopup(Configuration("", R"(, "counterCloseToBreakEndsColor": 4294901760)"));
    BreakEnds(NOW + 120);
    m_spPopup->SetOpenedManually(true);
    ASSERT_TRUE(m_spPopup->Show(true));
    EXPECT_EQ(Text("TextCounter"), "2:00");
    EXPECT_EQ(Object("TextCounter")->GetColor().m_uARGB, 0xFFFFFFFFu) << "the default without alpha is opaque white";
    CDateTimeUtil::SetFixedTime(NOW + 60);
    Post("", 275);
    EXPECT_EQ(Text("TextCounter"), "1:00");
    EXPECT_EQ(Object("TextCounter")->GetColor().m_uARGB, 0xFFFFFFFFu);
    CDateTimeUtil::SetFixedTime(NOW + 61);
    Post("", 275);
    EXPECT_EQ(Text("TextCounter"), "0:59");
    EXPECT_EQ(Object("TextCounter")->GetColor().m_uARGB, 0xFFFF0000u);
}

// The counter's pixels as drawn: how many are white and how many red.
std::pair<int, int> WhiteAndRed(const ktvpokertest::SPresentedFrame& frame)
{
    // Looks at a fixed area of 100 by 20 pixels where the counter is expected, so the result
    // depends on the layout in BreakAdvancedDefinition.
    int nWhite = 0, nRed = 0;
    for (int y = 10; y < 30; ++y)
        for (int x = 100; x < 200; ++x) {
            // The thresholds leave a gap between the two colours and the background. A
            // half-blended edge pixel such as 128, 128, 128 counts as neither, so smoothed glyph
            // edges cannot turn a zero count into a false hit.
            const auto rgb = frame.Rgb(x, y);
            nWhite += rgb[0] > 200 && rgb[1] > 200 && rgb[2] > 200;
            nRed += rgb[0] > 200 && rgb[1] < 80 && rgb[2] < 80;
        }
    return {nWhite, nRed};
}

// Checks the colours in the presented frame, where a colour with zero alpha would leave no white
// pixels even if the object reported the right value. The configuration names no colours, so the
// popup's built-in ones are drawn.
TEST_F(MttBreakAdvancedPopupTest, TheDrawnCounterIsWhiteAtSixtySecondsAndRedAtFiftyNine)
{
    // Installed with the build's dependencies (fonts-dejavu-core).
    const std::shared_ptr<libzarn::CTTFont> spFont =
        libzarn::CTTFont::Create("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_TRUE(spFont);
    // The resolver is static and so applies to text fields beyond this test's popup. It returns
    // this font for whatever name is asked, and its copy of the shared pointer keeps the font
    // alive until the resolver is replaced at the end.
    libzarn::CTextField::SetFontResolver(
        [spFont](const TKtvString<char>&) -> std::shared_ptr<libzarn::ITTFont> { return spFont; });
    MakePopup();
    BreakEnds(NOW + 60);
    m_spPopup->SetOpenedManually(true);
    ASSERT_TRUE(m_spPopup->Show(true));
    std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    auto [nWhite, nRed] = WhiteAndRed(*frame);
    EXPECT_GT(nWhite, 0) << "the default colour draws as opaque white";
    EXPECT_EQ(nRed, 0);
    // One second later 59 seconds are left, the first value in the last minute's colour.
    CDateTimeUtil::SetFixedTime(NOW + 1);
    Post("", 275);
    frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    std::tie(nWhite, nRed) = WhiteAndRed(*frame);
    EXPECT_EQ(nWhite, 0);
    EXPECT_GT(nRed, 0) << "the last minute's colour";
    libzarn::CTextField::SetFontResolver({});
}

// Only an alpha of zero is replaced: 0x00FFFFFF becomes 0xFFFFFFFF, while 0x80102030 keeps its
// half alpha. A configured colour can therefore not be fully transparent, and 0 means opaque
// black.
TEST_F(MttBreakAdvancedPopupTest, ColoursWithoutAlphaAreOpaque)
{
    EXPECT_EQ(Popup::OpaqueColor(0x00FFFFFF), 0xFFFFFFFFu);
    EXPECT_EQ(Popup::OpaqueColor(0x00000000), 0xFF000000u);
    EXPECT_EQ(Popup::OpaqueColor(0x80102030), 0x80102030u);
}

TEST_F(MttBreakAdvancedPopupTest, ButtonsSelectPagesAndThePageSwitchReportsItsOwnChanges)
{
    MakePopup();
    // Marks the first break as past, so the popup opens on the default page at index 0 and not on
    // the first-break page.
    m_spDatabase->m_localSettings.SetValue(Popup::FIRST_BREAK_SETTING, CKtvVariant(true));
    ASSERT_TRUE(m_spPopup->Show(true));
    EXPECT_TRUE(Object("ContainerPageButtons")->GetVisible());
    EXPECT_EQ(m_spPopup->GetCurrentPageIndex(), 0);
    EXPECT_TRUE(Object("InfoText")->GetVisible()) << "page one has an info text";
    // A button press has to move the page, the highlight and the info text together. The page
    // switch's message below must do the same by its own path, with the new index as its data.
    Post("SelectPageButton1", 514);
    EXPECT_EQ(m_spPopup->GetCurrentPageIndex(), 1);
    EXPECT_TRUE(Highlighted(1));
    EXPECT_FALSE(Highlighted(0));
    EXPECT_FALSE(Object("InfoText")->GetVisible()) << "page two has none";
    // The page switch's own gesture.
    Post("PageSwitch", libzarn::ZRM_PAGE_CHANGE_COMPLETED, CKtvVariant(0));
    EXPECT_EQ(m_spPopup->GetCurrentPageIndex(), 0);
    EXPECT_TRUE(Highlighted(0));
    EXPECT_FALSE(Highlighted(1));
    EXPECT_TRUE(Object("InfoText")->GetVisible());
    // Out-of-range indexes highlight nothing and show no info.
    Post("PageSwitch", libzarn::ZRM_PAGE_CHANGE_COMPLETED, CKtvVariant(99));
    EXPECT_FALSE(Highlighted(0));
    EXPECT_FALSE(Object("InfoText")->GetVisible());
    // A message no one else takes is offered to the pages.
    m_upHarness->Post("", 119777);
    // The post above goes straight to the harness with an empty name, as the fixture's Post would
    // put "ba" in front and make the popup's root the sender.
    ASSERT_TRUE(m_upHarness->Pump());
    Post("ExitButton", 514);
    EXPECT_FALSE(m_spPopup->GetVisible());
}

// Three entries leave one page: the second is filtered out as not available and the third has no
// pageUniqueLook. With nothing to choose between, the button container is hidden, and so is the
// button that has no page.
TEST_F(MttBreakAdvancedPopupTest, OneUsablePageHidesThePageButtons)
{
    MakePopup(Configuration(R"({"pageUniqueLook": 1, "selectPageButtonProperties": {"textureNormal": "a"}},
                               {"pageUniqueLook": 2, "availabilityFilter": [{"available": false}]},
                               {"infoTextLangid": "no kind"})"));
    ASSERT_TRUE(m_spPopup->Show(true));
    ASSERT_EQ(m_spPopup->GetSubPages().size(), 1u);
    EXPECT_FALSE(Object("ContainerPageButtons")->GetVisible());
    EXPECT_FALSE(Object("SelectPageButton1")->GetVisible());
}

// Index 0 has kind 9 and fails, index 1 succeeds, so two attempts is the most allowed. The failure
// has to be remembered: otherwise each return to index 0 by button, page switch or new showing
// would raise the count.
TEST_F(MttBreakAdvancedPopupTest, APageThatCannotBeMadeIsNotTriedAgain)
{
    MakePopup(Configuration(R"({"pageUniqueLook": 9, "selectPageButtonProperties": {"textureNormal": "a"}},
                               {"pageUniqueLook": 1, "selectPageButtonProperties": {"textureNormal": "b"}})"));
    m_spDatabase->m_localSettings.SetValue(Popup::FIRST_BREAK_SETTING, CKtvVariant(true));
    ASSERT_TRUE(m_spPopup->Show(true));
    const int nFirst = m_spPopup->nCreations;
    // Goes through indexes 0, 1, 0, 1, each by its button and then by the page switch's message,
    // so both paths come back to the page that failed.
    for (int i = 0; i < 4; ++i) {
        Post("SelectPageButton" + std::to_string(i % 2), 514);
        Post("PageSwitch", libzarn::ZRM_PAGE_CHANGE_COMPLETED, CKtvVariant(i % 2));
    }
    m_spPopup->Show(false);
    ASSERT_TRUE(m_spPopup->Show(true));
    EXPECT_LE(m_spPopup->nCreations, 2) << "each sub-page is tried once";
    EXPECT_GE(m_spPopup->nCreations, nFirst);
    // The popup's own count covers the pages that exist, not the attempts, so the failed one is
    // left out.
    EXPECT_EQ(m_spPopup->GetCreatedPagesCount(), m_spPopup->vecPages.size());
}

// Wrong types and ranges are dropped and do not stop the popup: a negative lead becomes 0, a
// colour given as text falls back to the default, and a kind given as the string "1" makes no
// page. The popup still shows, with no pages and a current index of -1.
TEST_F(MttBreakAdvancedPopupTest, ConfigurationsOfAnyShapeKeepTheDefaults)
{
    const char* apszConfigurations[] = {
        R"({"defMttBreakAdvancedPopupConfiguration": "text"})",
        R"({"defMttBreakAdvancedPopupConfiguration": {"subPagesSetupData": {"supportedPages": {"a": 1}}}})",
        R"({"defMttBreakAdvancedPopupConfiguration": {"autoCloseBeforeBreakEndsTime": -40,
            "counterDefaultColor": -1, "counterCloseToBreakEndsColor": "red",
            "defaultPageUniqueId": 99999999999999, "subPagesSetupData": {"supportedPages": [7, [], {"pageUniqueLook": "1"}]}}})",
        R"({})",
    };
    for (const char* pszConfiguration : apszConfigurations) {
        SCOPED_TRACE(pszConfiguration);
        NewHarness();
        MakePopup(pszConfiguration);
        EXPECT_EQ(m_spPopup->GetAutoCloseLead(), 0u);
        EXPECT_EQ(m_spPopup->GetCounterCloseToEndColor(), Popup::DEFAULT_CLOSE_TO_END_COLOR);
        ASSERT_TRUE(m_spPopup->Show(true));
        EXPECT_TRUE(m_spPopup->GetSubPages().empty());
        EXPECT_EQ(m_spPopup->GetCurrentPageIndex(), -1);
        m_spPopup.reset();
    }
}

// The game name is matched with its case: "Omaha" gives the Omaha label, while "omaha" falls
// through to Hold'em just as "HoldEm" does.
TEST_F(MttBreakAdvancedPopupTest, TheGameAndTheStakesAreShown)
{
    for (const auto& [pszGame, pszText] : std::vector<std::pair<const char*, const char*>>{
             {"Omaha", "Omaha"}, {"HoldEm", "Hold'em"}, {"omaha", "Hold'em"}}) {
        NewHarness();
        // A new database per game keeps the previous record out of the way. The factory still
        // holds the old one, so it is given the new one before the popup is made.
        m_spDatabase = std::make_shared<ktvpokertest::CTournamentPopupsDatabase>();
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        BreakEnds(NOW + 300, pszGame);
        MakePopup();
        m_spPopup->SetGameStakeText("100/200");
        ASSERT_TRUE(m_spPopup->Show(true));
        EXPECT_EQ(Text("TextGameTypeInfo"), pszText);
        EXPECT_EQ(Text("TextGameStakeInfo"), "100/200");
        m_spPopup.reset();
    }
}

TEST_F(MttBreakAdvancedPopupTest, AnOrientationChangeKeepsThePageAndTheCounter)
{
    MakePopup();
    m_spDatabase->m_localSettings.SetValue(Popup::FIRST_BREAK_SETTING, CKtvVariant(true));
    ASSERT_TRUE(m_spPopup->Show(true));
    Post("SelectPageButton1", 514);
    // The window's render thread draws the stage meanwhile: the change is made under the stage's lock, as the
    // window makes it.
    m_upHarness->Stage()->Lock();
    m_spPopup->OnBeforeOrientationChanged(kPortrait);
    // Both visibilities are read while the stage is locked and checked after the unlock, so a
    // failing check has no effect on how long the lock is held.
    const bool bHiddenBetween = !Object("")->GetVisible();
    m_spPopup->OnOrientationChanged(kPortrait, m_upHarness->Stage());
    const bool bShownAfter = Object("")->GetVisible();
    m_upHarness->Stage()->Unlock();
    EXPECT_TRUE(bHiddenBetween);
    EXPECT_TRUE(bShownAfter);
    EXPECT_EQ(m_spPopup->GetCurrentPageIndex(), 1);
    EXPECT_TRUE(Highlighted(1));
    // The clock still stands at NOW and the end at NOW + 300, so the counter written after the
    // change must read the full five minutes.
    EXPECT_EQ(Text("TextCounter"), "5:00");
}

} // namespace mttbreakadvancedpopuptest
