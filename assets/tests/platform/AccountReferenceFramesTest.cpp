// Reference frames of the lobby's account corner over the logged-in lobby: the top bar's balance widget showing
// the euro balance, the balance popup open under it with the restricted amount, money in play and both ticket
// rows, the identity badge with its popup open, the identity creation view in the content area, and the first-login
// view refusing a taken alias with its suggestions. Each is built
// from the bundle's definitions, filled by the lobby's own classes over real balance, ticket and player profile
// tables, read back and compared with the committed image within 2 per channel; KTV_UPDATE_REFERENCE_FRAMES=1
// writes the frame over the committed image instead.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "assets/tests/platform/support/CScreenRun.h"
#include "assets/tests/platform/support/LobbyScreenSupport.h"
#include "assets/tests/support/CBundleDefinitions.h"
#include "assets/tests/support/CReferenceFrameCheck.h"
#include "client/factory/CTalvekDisplayObjectFactories.h"
#include "client/lobby/container/CTalvekLobbyIdentityCreateView.h"
#include "framework/animation/CJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/IEditBox.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/ui/buyin/support/CSngBuyInDatabase.h"
#include "pokerlib/tests/ui/lobby/account/support/CIdentityViewsFixture.h"
#include "pokerlib/ui/lobby/account/CKtvPokerLobbyBalancePopup.h"
#include "pokerlib/ui/lobby/account/CKtvPokerLobbyBalanceWidget.h"
#include "pokerlib/ui/lobby/account/CKtvPokerLobbyFirstLoginView.h"
#include "pokerlib/ui/lobby/account/CKtvPokerLobbyIdentityQuickSelector.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace {

using namespace ktvbundletest::lobbyscreen;
using ktvbundletest::CScreenRun;
using ktvpokerlib::CKtvPokerLobbyBalancePopup;
using ktvpokerlib::CKtvPokerLobbyBalanceWidget;
using libzarn::IDisplayObject;
using libzarn::IStage;

using ktvbundletest::definitions::LOBBY;
constexpr int64_t BALANCE = 150000;
constexpr int64_t MONEY_IN_PLAY = 2500;

// A popup whose slide runs on a juggler the frame advances to its end before it is read.
class CSettledBalancePopup : public CKtvPokerLobbyBalancePopup {
public:
    libzarn::IJuggler* GetSlideJuggler() const override { return m_spJuggler.get(); }
    void Settle() { m_spJuggler->AdvanceTime(DEFAULT_SLIDE_TIME * 4); }

private:
    std::shared_ptr<libzarn::CJuggler> m_spJuggler = std::make_shared<libzarn::CJuggler>();
};

// The account's world for one frame: the balance with a restricted amount, two cash-game tickets and one
// tournament ticket, the formatter, and the widget made over the top bar's container and shown by the login.
// Never released: the views hold the screen's stage, gone once the frame is read, and hiding them on release
// would lock it; the process (one per frame) ends right after.
struct SAccountWorld {
    std::shared_ptr<ktvpokertest::CSngBuyInDatabase> spDatabase = std::make_shared<ktvpokertest::CSngBuyInDatabase>();
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    CKtvObject definitions;
    std::shared_ptr<CKtvPokerLobbyBalanceWidget> spWidget;
    std::shared_ptr<CSettledBalancePopup> spPopup;

    void Prepare(IStage& stage)
    {
        PrepareLoggedInLobby(stage);
        spDatabase->m_balance.Update(
            Json(R"({"balance":{"currency":"EUR","eur":)" + std::to_string(BALANCE) + R"(,"odamount":500}})"));
        spDatabase->m_tickets.Update(
            Json(R"({"cgtickets":[[1,"T1",1,100000,4102444800,500,1,10,{},"active",1735689600,3],)"
                 R"([2,"T2",1,100000,4102444800,700,1,10,{},"active",1735689600,3]]})"),
            false);
        spDatabase->m_tourTickets.Update(
            Json(R"({"tourtickets":[[3,"T3",4102444800,1100,{"tags":["sng9"],"trnids":[]},"active",1735689600]]})"),
            false);
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(spFormatter);
        definitions.Deserialize(LOBBY);
        spWidget = std::make_shared<CKtvPokerLobbyBalanceWidget>();
        ASSERT_TRUE(spWidget->Create(stage.GetDisplayObjectPtr(std::string("lobbyBalanceWidget")), &definitions));
        spWidget->OnMessage(nullptr, CKtvPokerLobbyBalanceWidget::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN, CKtvVariant());
        ASSERT_TRUE(spWidget->GetVisible());
        ASSERT_EQ(Text(stage, "lobbyBalanceWidgetBalanceText"),
                  spFormatter->FormatEuro(BALANCE, libzarn::FORMAT_AMOUNT_AUTO).c_str());
    }

    // The popup opened as the widget's click asks, its slide run to the end, and the widget told it is open.
    void OpenPopup(IStage& stage)
    {
        spPopup = std::make_shared<CSettledBalancePopup>();
        ASSERT_TRUE(spPopup->Create(stage.GetDisplayObjectPtr(std::string("lobbyBalanceWidgetPopup")), &definitions));
        ASSERT_TRUE(spPopup->Show(true));
        spPopup->OnMessage(nullptr, CKtvPokerLobbyBalancePopup::ZRM_KTVPOKERLIB_MONEY_IN_PLAY_UPDATED,
                           CKtvVariant(MONEY_IN_PLAY));
        spPopup->Settle();
        ASSERT_TRUE(spPopup->GetVisible()) << "the slide has ended";
        ASSERT_FALSE(spPopup->IsSliding());
        spWidget->OnMessage(nullptr, CKtvPokerLobbyBalanceWidget::ZRM_KTVPOKERLIB_BALANCE_POPUP_OPENED, CKtvVariant());
        ASSERT_TRUE(spWidget->IsPopupOpen());
        EXPECT_EQ(Text(stage, CKtvPokerLobbyBalancePopup::BALANCE_TEXT_ID),
                  spFormatter->FormatEuro(BALANCE, libzarn::FORMAT_AMOUNT_AUTO).c_str());
        EXPECT_EQ(Text(stage, "lobbyBalanceWidgetPopupMoneyInPlayText"),
                  spFormatter->FormatEuro(MONEY_IN_PLAY, libzarn::FORMAT_AMOUNT_AUTO).c_str());
        for (const char* pszRow : {"lobbyBalanceWidgetPopupRestrictedBalanceContainer",
                                   "lobbyBalanceWidgetPopupMoneyInPlayContainer",
                                   "lobbyBalanceWidgetPopupCashTicketsContainer",
                                   "lobbyBalanceWidgetPopupTournamentTicketsContainer"})
            EXPECT_TRUE(Find(stage, pszRow).GetVisible()) << pszRow;
    }
};

// The top bar's widget with the balance after the login, the popup closed.
TEST(AccountReferenceFrames, BalanceWidgetShowingTheBalance)
{
    static SAccountWorld& s_world = *new SAccountWorld;
    CScreenRun::SScreen screen;
    screen.strDefinition = LOBBY;
    screen.vecLayoutKeys = {"layout", "stageModalLandscape"};
    screen.fnPrepare = [](IStage& stage) { s_world.Prepare(stage); };
    Check("lobby-balance-widget", screen);
}

// The popup open once its slide has ended, the widget's opened dot off: the balance, a restricted amount of 5
// euros lit, money in play, two cash-game tickets and one tournament ticket, the show/hide toggle and the three
// links, right below the top bar under the widget.
TEST(AccountReferenceFrames, BalancePopupOpen)
{
    static SAccountWorld& s_world = *new SAccountWorld;
    CScreenRun::SScreen screen;
    screen.strDefinition = LOBBY;
    screen.vecLayoutKeys = {"layout", "stageModalLandscape"};
    screen.fnPrepare = [](IStage& stage) {
        s_world.Prepare(stage);
        s_world.OpenPopup(stage);
    };
    Check("lobby-balance-popup", screen);
}

// The identity corner's world for one frame: the player "ann" with the identities "bob" and "cat", ten avatars
// (503 new, 509 and 510 locked), two creations left and room for four identities, in the real player profile
// table. Never released, as the account's world above.
struct SIdentityWorld {
    std::shared_ptr<ktvpokertest::CIdentityDatabase> spDatabase = std::make_shared<ktvpokertest::CIdentityDatabase>();
    CKtvObject definitions;

    void Prepare(IStage& stage)
    {
        PrepareLoggedInLobby(stage);
        spDatabase->m_token.m_nMax = 4;
        spDatabase->m_profile.Update(Json(ktvpokertest::IdentityProfile({"ann", "bob", "cat"},
                                                                        "501,502,503,504,505,506,507,508,509,510",
                                                                        "509,510", "503", 2, 0)),
                                     "getplayerprofile");
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
        definitions.Deserialize(LOBBY);
    }
};

// The lobby with its modal stage, the avatars given their factory as the application gives it before its first
// window.
CScreenRun::SScreen IdentityScreen()
{
    CTalvekDisplayObjectFactories::RegisterBuiltDisplayObjects();
    CScreenRun::SScreen screen;
    screen.strDefinition = LOBBY;
    screen.vecLayoutKeys = { "layout", "stageModalLandscape" };
    return screen;
}

// A selector whose slide runs on a juggler the frame advances to its end before it is read.
class CSettledQuickSelector : public ktvpokerlib::CKtvPokerLobbyIdentityQuickSelector {
public:
    libzarn::IJuggler* GetSlideJuggler() const override { return m_spJuggler.get(); }
    void Settle() { m_spJuggler->AdvanceTime(60000); }

private:
    std::shared_ptr<libzarn::CJuggler> m_spJuggler = std::make_shared<libzarn::CJuggler>();
};

// The badge at the bottom bar's right end with its popup open after a touch on the current avatar and the whole
// slide: "ann" on the badge with the Edit button and the alias lit, the other identities "bob" and "cat" with
// their Edit buttons, the third slot free ("New identity" beside its "+"), the fourth item hidden because four
// identities at most leave three slots. Avatar pictures are absent here: their dots stand in.
TEST(AccountReferenceFrames, IdentityQuickSelectorOpen)
{
    static SIdentityWorld& s_world = *new SIdentityWorld;
    static std::shared_ptr<CSettledQuickSelector>& s_spSelector = *new std::shared_ptr<CSettledQuickSelector>;
    CScreenRun::SScreen screen = IdentityScreen();
    screen.fnPrepare = [](IStage& stage) {
        s_world.Prepare(stage);
        s_spSelector = std::make_shared<CSettledQuickSelector>();
        ASSERT_TRUE(s_spSelector->Create(
            stage.GetDisplayObjectPtr(std::string("identityQuickSelector")), &s_world.definitions));
        s_spSelector->ActivateVisibilityOnPlayerProfileUpdate(false);
        ASSERT_TRUE(s_spSelector->Show(true));
        ASSERT_EQ(Text(stage, "identityQuickSelectorCurrentAlias"), "ann");
        EXPECT_EQ(s_spSelector->OnMessage(
                      &Find(stage, "identityQuickSelectorCurrentAvatar"), libzarn::ZRM_LCLICK_END, CKtvVariant()),
            0);
        s_spSelector->Settle();
        ASSERT_TRUE(s_spSelector->IsPopupOpen()) << "the slide has ended";
        EXPECT_EQ(Text(stage, "identityQuickSelectorIdentityAlias0"), "bob");
        EXPECT_EQ(Text(stage, "identityQuickSelectorIdentityAlias1"), "cat");
        EXPECT_EQ(Text(stage, "identityQuickSelectorIdentityAlias2"), Label("identityCreation.label.extraIdentity"));
        EXPECT_TRUE(Find(stage, "identityQuickSelectorIdentityAddButton2").GetVisible()) << "a free slot";
        EXPECT_FALSE(Find(stage, "identityQuickSelectorIdentityContainer3").GetVisible()) << "beyond the limit";
        EXPECT_TRUE(Find(stage, "identityQuickSelectorCurrentIdentityEditButton").GetVisible());
        EXPECT_FALSE(Find(stage, "identityQuickSelectorPopupAnimationCover").GetVisible());
    };
    Check("lobby-identity-quick-selector-open", screen);
}

// The creation view the badge's "+" opens, as the content area's child view: a new alias typed, so Save is
// enabled and the clear button shows; the info line tells the two creations left; the grid lists the ten
// avatars, "new" on the third, "locked" on the last two, the frame on "bob"'s avatar 502 chosen for the frame
// (a draw would pick at random).
TEST(AccountReferenceFrames, IdentityCreationView)
{
    static SIdentityWorld& s_world = *new SIdentityWorld;
    static std::shared_ptr<CTalvekLobbyIdentityCreateView>& s_spView
        = *new std::shared_ptr<CTalvekLobbyIdentityCreateView>;
    CScreenRun::SScreen screen = IdentityScreen();
    screen.fnPrepare = [](IStage& stage) {
        s_world.Prepare(stage);
        // Made as the content area's container makes its view 13: from the bundle's entry, which the badge's
        // request opens and the view's own closing closes.
        CKtvVariant configuration;
        ASSERT_TRUE(s_world.definitions.GetParameter("lobbySDIContainerConfig", configuration));
        const CKtvVariant* pViews = configuration.GetFromMap("supportedViews");
        ASSERT_TRUE(pViews && pViews->GetType() == CKtvVariant::Type::VECTOR);
        const CKtvVariant* pEntry = nullptr;
        for (const std::shared_ptr<CKtvVariant>& spView : pViews->AsVector())
            if (!pEntry && spView && spView->GetFromMap("viewType")
                && spView->GetFromMap("viewType")->AsInt() == CTalvekLobbyIdentityCreateView::VIEW_TYPE)
                pEntry = spView.get();
        ASSERT_NE(pEntry, nullptr) << "the bundle offers the creation view";
        const auto lists = [pEntry](const char* pszKey, int nId) {
            const CKtvVariant* pIds = pEntry->GetFromMap(pszKey);
            if (!pIds || pIds->GetType() != CKtvVariant::Type::VECTOR)
                return false;
            for (const std::shared_ptr<CKtvVariant>& spId : pIds->AsVector())
                if (spId && spId->AsInt() == nId)
                    return true;
            return false;
        };
        using Selector = ktvpokerlib::CKtvPokerLobbyIdentityQuickSelector;
        EXPECT_TRUE(lists("messagesToShow", Selector::ZRM_KTVPOKERLIB_IDENTITY_CREATE_VIEW_REQUEST));
        EXPECT_TRUE(lists("messagesToClose", CTalvekLobbyIdentityCreateView::GM_KTVPOKER_IDENTITY_CREATE_VIEW_HIDE));
        ASSERT_NE(pEntry->GetFromMap("viewCreationData"), nullptr);
        s_spView = std::make_shared<CTalvekLobbyIdentityCreateView>();
        s_spView->SetCreationParams(*pEntry->GetFromMap("viewCreationData"));
        ASSERT_TRUE(s_spView->Create(
            stage.GetDisplayObjectPtr(std::string("lobbyMainSDIContainerPageView")), &s_world.definitions));
        ASSERT_TRUE(s_spView->Show(true));
        s_spView->SetCurrentAvatar("bob");
        auto* pInput = static_cast<libzarn::IEditBox*>(Find(stage, "lobbyIdentityCreateViewAliasInput")
                                                           .QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_EDIT_BOX));
        ASSERT_NE(pInput, nullptr);
        pInput->SetText("river");
        s_spView->OnEditBoxDataChanged();
        EXPECT_TRUE(Find(stage, "lobbyIdentityCreateViewButtonSubmit").GetEnabled());
        EXPECT_TRUE(Find(stage, "lobbyIdentityCreateViewButtonClearAliasInput").GetVisible());
        EXPECT_EQ(
            Text(stage, "lobbyIdentityCreateViewInfoText"), Label("identityCreation.limit.availableCreations", "2"));
        EXPECT_FALSE(Find(stage, "lobbyIdentityCreateViewAliasSuggestionContainer").GetVisible());
    };
    Check("lobby-identity-creation-view", screen);
}

// The first-login view of a new player over the lobby not yet logged in: the alias "taken" typed and refused as
// taken, the error line and three of the five suggestion rows filled, Submit enabled for the typed alias. The
// avatar the server offers (502) has no picture here and no dot stands in for it: its square stays empty.
TEST(AccountReferenceFrames, FirstLoginViewWithSuggestions)
{
    static CKtvObject& s_definitions = *new CKtvObject;
    static std::shared_ptr<ktvpokerlib::CKtvPokerLobbyFirstLoginView>& s_spView
        = *new std::shared_ptr<ktvpokerlib::CKtvPokerLobbyFirstLoginView>;
    CScreenRun::SScreen screen = IdentityScreen();
    screen.fnPrepare = [](IStage& stage) {
        using View = ktvpokerlib::CKtvPokerLobbyFirstLoginView;
        SetText(Find(stage, "lobbyTopBarVersionText"), Label("lobby.navigationMenu.version", "1.0.0 (1)"));
        s_definitions.Deserialize(LOBBY);
        s_spView = std::make_shared<View>();
        ASSERT_TRUE(s_spView->Create(stage.GetDisplayObjectPtr(std::string("lobbyFullAreaViewsContainer")),
                                     &s_definitions));
        s_spView->SetRegistrationInitialData(
            Json(R"({"errorcode":"REGISTRATION_NEEDED","details":{"availableavatars":[502]}})"));
        ASSERT_TRUE(s_spView->Show(true));
        ASSERT_EQ(s_spView->GetChosenAvatarId(), 502);
        auto* pInput = static_cast<libzarn::IEditBox*>(
            Find(stage, "lobbyFirstLoginViewAliasInput").QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_EDIT_BOX));
        ASSERT_NE(pInput, nullptr);
        pInput->SetText("taken");
        s_spView->OnEditBoxDataChanged();
        s_spView->OnMessage(nullptr, View::ZRM_KTVPOKERLIB_REGISTRATION_ERROR,
                            Json(R"({"errorcode":"ALIAS_RESERVED","details":{"aliassuggestions":)"
                                 R"(["taken_2","taken.poker","ataken"]}})"));
        EXPECT_EQ(Text(stage, "lobbyFirstLoginViewErrorText"), Label(View::LABEL_ALIAS_NOT_AVAILABLE));
        EXPECT_TRUE(Find(stage, "lobbyFirstLoginViewAliasSuggestionContainer").GetVisible());
        EXPECT_EQ(Text(stage, "lobbyFirstLoginViewAliasSuggestionItemText0"), "taken_2");
        EXPECT_TRUE(Find(stage, "lobbyFirstLoginViewAliasSuggestionItemContainer2").GetVisible());
        EXPECT_FALSE(Find(stage, "lobbyFirstLoginViewAliasSuggestionItemContainer3").GetVisible()) << "three of five";
        EXPECT_TRUE(Find(stage, "lobbyFirstLoginViewSubmitButton").GetEnabled());
    };
    Check("lobby-first-login-view-suggestions", screen);
}

} // namespace
