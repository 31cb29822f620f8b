// One reference frame per screen of the bundle (splash, loading screen, message box with a short and a long
// text, lobby, its login placeholder, exit question and session-conflict box, about popup, a table loading and an
// empty nine-seat table), each built from its definition through the display-object creator on the headless
// backend, read back and compared with the committed image within 2 per channel. Every frame is also written to
// the build folder for review; KTV_UPDATE_REFERENCE_FRAMES=1 writes it over the committed image instead of
// comparing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "assets/tests/platform/support/CScreenRun.h"
#include "assets/tests/platform/support/LobbyScreenSupport.h"
#include "assets/tests/support/CBundleDefinitions.h"
#include "assets/tests/support/CReferenceFrameCheck.h"
#include "assets/tests/support/CReferenceImage.h"
#include "client/lobby/welcome/CTalvekWelcomeScreen.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/promotions/IDailySpecialsPromotionProviderItem.h"
#include "pokerlib/tests/support/CStubPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/IProgressBar.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "shared/variant/CKtvObject.h"

namespace {

using namespace ktvbundletest::lobbyscreen;
using ktvbundletest::CReferenceImage;
using ktvbundletest::CScreenRun;
using ktvbundletest::SRgbaFrame;
using libzarn::IDisplayObject;
using libzarn::IStage;

using ktvbundletest::definitions::STARTUP;
using ktvbundletest::definitions::LOBBY;
using ktvbundletest::definitions::TABLE_PRELOADER;
using ktvbundletest::definitions::CASH_TABLE;

TEST(ReferenceFrames, Splash)
{
    CScreenRun::SScreen screen;
    screen.strDefinition = STARTUP;
    screen.vecLayoutKeys = {"layout_startup"};
    screen.bDirectTexturesOnly = true;
    Check("splash", screen);
}

TEST(ReferenceFrames, LoadingScreen)
{
    CScreenRun::SScreen screen;
    screen.strDefinition = STARTUP;
    screen.vecLayoutKeys = {"layout"};
    screen.fnPrepare = [](IStage& stage) {
        Find(stage, "appLoadingScreenProgressContainer").SetVisible(true);
        SetText(Find(stage, "appLoadingScreenProgressDescriptionText"), Label("loadingscreen.versionupdate.downloading"));
        SetText(Find(stage, "appLoadingScreenProgressValueText"), "42 %");
        auto* pBar = static_cast<libzarn::IProgressBar*>(
            Find(stage, "appLoadingScreenProgressBar").QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_PROGRESS_BAR));
        ASSERT_NE(pBar, nullptr);
        pBar->SetProgressRatio(0.42f);
    };
    Check("loading-screen", screen);
}

TEST(ReferenceFrames, MessageBox)
{
    CScreenRun::SScreen screen;
    screen.strDefinition = STARTUP;
    screen.vecLayoutKeys = {"layout"};
    screen.fnPrepare = [](IStage& stage) {
        IDisplayObject& box = Find(stage, "appFullScreenMsgBox");
        box.SetVisible(true);
        // The children the box's code reaches by index path: text "1/0/0" and footer "1/1".
        auto spPanel = box.GetChildAt(1);
        ASSERT_TRUE(spPanel);
        SetText(*spPanel->GetChildAt(0)->GetChildAt(0), Label("startup.message.noInternet"));
        SetText(*spPanel->GetChildAt(1), "Error -2/0");
    };
    // Over the OK button, so that its hover look is in the frame.
    screen.nHoverX = 520;
    screen.nHoverY = 456;
    Check("message-box", screen);
}

// The rows of the frame, top down, that hold a bright (text) pixel between the columns, as runs [first, last].
std::vector<std::pair<int, int>> BrightRowRuns(const SRgbaFrame& frame, int nLeft, int nRight)
{
    std::vector<std::pair<int, int>> vecRuns;
    for (int y = 0; y < frame.height; ++y) {
        bool bBright = false;
        for (int x = nLeft; x < nRight && !bBright; ++x) {
            const uint8_t* p = &frame.rgba[(static_cast<size_t>(y) * frame.width + x) * 4];
            bBright = p[0] > 200 && p[1] > 200 && p[2] > 200;
        }
        if (!bBright)
            continue;
        if (!vecRuns.empty() && vecRuns.back().second == y - 1)
            vecRuns.back().second = y;
        else
            vecRuns.emplace_back(y, y);
    }
    return vecRuns;
}

TEST(ReferenceFrames, MessageBoxWithALongNotification)
{
    // Eight lines of the same height (capitals, digits and descenders in each): more than the short box holds.
    constexpr int LINES = 8;
    std::string strText;
    for (int i = 1; i <= LINES; ++i)
        strText += (i > 1 ? "\n" : "") + std::string("Maintenance notice, line ") + std::to_string(i) + " (gy)";
    CScreenRun::SScreen screen;
    screen.strDefinition = STARTUP;
    screen.vecLayoutKeys = {"layout"};
    screen.fnPrepare = [&strText](IStage& stage) {
        IDisplayObject& box = Find(stage, "appFullScreenMsgBox");
        box.SetVisible(true);
        auto spPanel = box.GetChildAt(1);
        ASSERT_TRUE(spPanel);
        SetText(*spPanel->GetChildAt(0)->GetChildAt(0), strText);
    };
    Check("message-box-long", screen);

    // Every line is drawn whole: one run of text rows per line, all of the first line's height, then the
    // buttons' labels below them.
    SRgbaFrame frame;
    std::string strError;
    ASSERT_TRUE(CScreenRun::Run(screen, frame, strError)) << strError;
    const std::vector<std::pair<int, int>> vecRuns = BrightRowRuns(frame, 360, 920);
    ASSERT_EQ(vecRuns.size(), static_cast<size_t>(LINES + 1));
    const int nLineHeight = vecRuns[0].second - vecRuns[0].first;
    for (int i = 1; i < LINES; ++i)
        EXPECT_NEAR(vecRuns[i].second - vecRuns[i].first, nLineHeight, 1) << "line " << i + 1;
}

// The lobby's message box shown with a text and one or two buttons.
void ShowLobbyBox(IStage& stage, const std::string& strText, bool bTwoButtons)
{
    IDisplayObject& box = Find(stage, "appFullScreenMsgBox");
    box.SetVisible(true);
    auto spPanel = box.GetChildAt(1);
    ASSERT_TRUE(spPanel);
    SetText(*spPanel->GetChildAt(0)->GetChildAt(0), strText);
    SetText(*spPanel->GetChildAt(1), "");
    auto spButtons = spPanel->GetChildAt(2);
    ASSERT_TRUE(spButtons);
    spButtons->GetChildAt(1)->SetVisible(bTwoButtons);
}

TEST(ReferenceFrames, Lobby)
{
    CScreenRun::SScreen screen;
    screen.strDefinition = LOBBY;
    screen.vecLayoutKeys = {"layout"};
    screen.fnPrepare = &PrepareLoggedInLobby;
    Check("lobby", screen);
}

TEST(ReferenceFrames, LobbyLoginPlaceholder)
{
    CScreenRun::SScreen screen;
    screen.strDefinition = LOBBY;
    screen.vecLayoutKeys = {"layoutLoginWebView"};
    Check("lobby-login-placeholder", screen);
}

TEST(ReferenceFrames, LobbyExitQuestionAndSessionConflict)
{
    const struct {
        const char* pszName;
        const char* pszLabel;
        bool bTwoButtons;
    } rows[] = {
        {"lobby-exit-question", "common.questions.exit_from_app", true},
        {"lobby-session-conflict", "dialogs.connectionDialogs.sessionConflict.text", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pszName);
        CScreenRun::SScreen screen;
        screen.strDefinition = LOBBY;
        screen.vecLayoutKeys = {"layout", "stageModalLandscape"};
        screen.fnPrepare = [&row](IStage& stage) {
            PrepareLoggedInLobby(stage);
            ShowLobbyBox(stage, Label(row.pszLabel), row.bTwoButtons);
        };
        Check(row.pszName, screen);
    }
}

TEST(ReferenceFrames, AboutPopup)
{
    CScreenRun::SScreen screen;
    screen.strDefinition = LOBBY;
    screen.vecLayoutKeys = {"layout", "stageModalLandscape"};
    screen.fnPrepare = [](IStage& stage) {
        Find(stage, "appAboutPopup").SetVisible(true);
        SetText(Find(stage, "appAboutPopupTextVersion"), Label("info.version", "1.0.0 (1)"));
    };
    Check("about-popup", screen);
}

// The welcome screen over the logged-in lobby with the bundle's welcome page alone (the daily-specials page, listed
// before it, is drawn below with an event).
TEST(ReferenceFrames, WelcomeScreen)
{
    static CKtvObject s_definitions;
    static std::unique_ptr<CTalvekWelcomeScreen> s_upScreen;
    CScreenRun::SScreen screen;
    screen.strDefinition = LOBBY;
    screen.vecLayoutKeys = {"layout", "stageModalLandscape"};
    screen.fnPrepare = [](IStage& stage) {
        PrepareLoggedInLobby(stage);
        s_definitions.Deserialize(LOBBY);
        CKtvVariant configuration;
        s_definitions.GetParameter(CTalvekWelcomeScreen::CONFIGURATION_ID, configuration);
        CKtvVariant pages;
        pages.AddToVector(*configuration.AsMap().at("pages")->AsVector().back());
        configuration.AddToMap("pages", pages);
        s_definitions.SetParameter(CTalvekWelcomeScreen::CONFIGURATION_ID, configuration);
        s_upScreen = std::make_unique<CTalvekWelcomeScreen>();
        ASSERT_TRUE(s_upScreen->Create(stage.GetDisplayObjectPtr(std::string("lobbyWelcomeScreen")), &s_definitions));
        ASSERT_TRUE(s_upScreen->Show(true));
    };
    Check("welcome-screen", screen);
    s_upScreen.reset();
}

// Today's cash-game event 1 of the daily specials, from 14:00 to 18:00 UTC, for the daily-specials page.
class CFrameDailySpecials : public ktvpokertest::TStubPromotionProviderItem<ktvpokerlib::IDailySpecialsPromotionProviderItem>,
                            public ktvpokerlib::IPromotionsHelperService {
public:
    CFrameDailySpecials()
    {
        m_spToday->nId = 1;
        m_spToday->nEventTableType = 0;
        m_spToday->ullStart = 1798466400;
        m_spToday->ullEnd = 1798480800;
    }
    int32_t GetCurrentlyActiveEventId() override { return 1; }
    const std::shared_ptr<EventRecord>& GetTodayEventRecordPtr() const override { return m_spToday; }
    bool HasActivePromoTodayByGameTags(const std::vector<TKtvString<char>>&, int32_t) override { return false; }
    bool IsActivePromoGameTodayById(int32_t, int32_t) override { return false; }
    bool IsJurisdicitonMonetary(const TKtvString<char>&) override { return true; }
    bool QueryProviderItem(const char*, bool, void** ppItem) override
    {
        *ppItem = static_cast<ktvpokerlib::IDailySpecialsPromotionProviderItem*>(this);
        return true;
    }

private:
    std::shared_ptr<EventRecord> m_spToday = std::make_shared<EventRecord>();
};

// The bundle's daily-specials page (listed before the welcome page) halfway through a swipe to the welcome page.
TEST(ReferenceFrames, WelcomeScreenDailySpecialsMidChange)
{
    static CKtvObject s_definitions;
    static std::unique_ptr<CTalvekWelcomeScreen> s_upScreen;
    static CFrameDailySpecials s_daily;
    CScreenRun::SScreen screen;
    screen.strDefinition = LOBBY;
    screen.vecLayoutKeys = {"layout", "stageModalLandscape"};
    screen.fnPrepare = [](IStage& stage) {
        PrepareLoggedInLobby(stage);
        ktvpokerlib::CDateTimeUtil::SetFixedTime(1798459200);
        CKtvPokerLibApplicationFactory::SetServiceQuery([](const char*, void** ppService) {
            *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&s_daily);
            return true;
        });
        s_definitions.Deserialize(LOBBY);
        s_upScreen = std::make_unique<CTalvekWelcomeScreen>();
        ASSERT_TRUE(s_upScreen->Create(stage.GetDisplayObjectPtr(std::string("lobbyWelcomeScreen")), &s_definitions));
        ASSERT_TRUE(s_upScreen->Show(true));
        ITalvekWelcomeScreenPage* pPage = s_upScreen->GetPageInstance(0);
        ASSERT_NE(pPage, nullptr);
        pPage->Show(true);
        pPage->OnAnimationStartedPageChangeBySwipe(false, true);
        pPage->OnAnimationProgressPageChangeBySwipe(false, true, 0.5f);
    };
    Check("welcome-screen-daily-mid-change", screen);
    s_upScreen.reset();
    CKtvPokerLibApplicationFactory::Reset();
    ktvpokerlib::CDateTimeUtil::Reset();
}

// A table window while it loads.
TEST(ReferenceFrames, TableLoadingScreen)
{
    CScreenRun::SScreen screen;
    screen.strDefinition = TABLE_PRELOADER;
    screen.vecLayoutKeys = {"stageTablePreloaderLandscape"};
    Check("table-loading-screen", screen);
}

// The empty nine-seat table as it is once loaded: the felt with its chat button as laid out (the table hides it
// while the hero may not chat) and the layout stage's buttons, the empty seats transparent until a player takes one
// (the seat fades in).
TEST(ReferenceFrames, EmptyNineSeatTable)
{
    CScreenRun::SScreen screen;
    screen.strDefinition = CASH_TABLE;
    screen.vecLayoutKeys = {"stageGameLandscape", "stageUILayoutLandscape"};
    screen.fnPrepare = [](IStage& stage) {
        Find(stage, "pokerTableGameStageMainContainer").SetVisible(true);
        Find(stage, "gameGroup").SetVisible(true);
    };
    Check("table-empty-nine-seats", screen);
}

// The nine seats' plates as designed, each shown as a seated player's seat shows it, without a player's texts: the
// plates the seats' frames are measured against.
TEST(ReferenceFrames, NineSeatPlatesAsDesigned)
{
    CScreenRun::SScreen screen;
    screen.strDefinition = CASH_TABLE;
    screen.vecLayoutKeys = {"stageGameLandscape", "stageUILayoutLandscape"};
    screen.fnPrepare = [](IStage& stage) {
        Find(stage, "pokerTableGameStageMainContainer").SetVisible(true);
        Find(stage, "gameGroup").SetVisible(true);
        for (int n = 0; n < 9; ++n)
            Find(stage, ("tablePlayerPos" + std::to_string(n)).c_str()).SetAlpha(1.0f);
    };
    Check("table-seat-plates", screen);
}

} // namespace
