// Reference frames of the lobby's account corner over the logged-in lobby: the top bar's balance widget showing
// the euro balance, and the balance popup open under it with the restricted amount, money in play and both ticket
// rows. Each is built from the bundle's definitions, filled by the lobby's own classes over real balance and
// ticket tables, read back and compared with the committed image within 2 per channel;
// KTV_UPDATE_REFERENCE_FRAMES=1 writes the frame over the committed image instead.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "assets/tests/platform/support/CScreenRun.h"
#include "assets/tests/support/CReferenceFrameCheck.h"
#include "framework/animation/CJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/ui/buyin/support/CSngBuyInDatabase.h"
#include "pokerlib/ui/lobby/account/CKtvPokerLobbyBalancePopup.h"
#include "pokerlib/ui/lobby/account/CKtvPokerLobbyBalanceWidget.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace {

using ktvbundletest::CScreenRun;
using ktvpokerlib::CKtvPokerLobbyBalancePopup;
using ktvpokerlib::CKtvPokerLobbyBalanceWidget;
using libzarn::IDisplayObject;
using libzarn::IStage;

const char* const LOBBY = "app:/assets/lobby/lobby-Desktop.rdf.bin";
constexpr int64_t BALANCE = 150000;
constexpr int64_t MONEY_IN_PLAY = 2500;

// The value of a JSON text as the server reader builds it.
CKtvVariant Json(const std::string& strText)
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
    parser.ParseJson(value);
    return value;
}

std::string Label(const char* pszLabel, const std::string& strArgument = "")
{
    libzarn::CLangLocalizer* pLocalizer = libzarn::CBoss::GetInstance()->GetLangLocalizer(nullptr);
    std::string strText = pLocalizer ? pLocalizer->GetText(pszLabel, true).c_str() : pszLabel;
    if (const size_t nAt = strText.find("{0}"); nAt != std::string::npos)
        strText.replace(nAt, 3, strArgument);
    return strText;
}

IDisplayObject& Find(IStage& stage, const char* pszId)
{
    IDisplayObject* pObject = stage.GetDisplayObject(std::string(pszId));
    EXPECT_NE(pObject, nullptr) << pszId;
    if (!pObject)
        throw std::runtime_error(pszId);
    return *pObject;
}

std::string Text(IStage& stage, const char* pszId)
{
    auto* pText = static_cast<libzarn::ITextField*>(
        Find(stage, pszId).QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    return pText ? std::string(pText->GetText().c_str()) : "<none>";
}

void SetText(IDisplayObject& object, const std::string& strText)
{
    auto* pText = static_cast<libzarn::ITextField*>(object.QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    ASSERT_NE(pText, nullptr) << object.GetID();
    pText->SetText(strText.c_str());
}

// The lobby once logged in: version and clock in the top bar, the content area and the bottom bar shown.
void PrepareLoggedInLobby(IStage& stage)
{
    SetText(Find(stage, "lobbyTopBarVersionText"), Label("lobby.navigationMenu.version", "1.0.0 (1)"));
    SetText(Find(stage, "genericClockControl"), "18:45");
    Find(stage, "lobbyMainSDIContainer").SetVisible(true);
    Find(stage, "lobbyBottomBarButtonsContainer").SetVisible(true);
    Find(stage, "lobbyMainMenuButton").SetEnabled(true);
}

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

void Check(const char* pszName, const CScreenRun::SScreen& screen)
{
    ktvbundletest::CReferenceFrameCheck::Check(pszName, screen);
}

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
// links. The slide's end leaves the panel at the stage's left edge below the top bar, not under the widget at the
// right; the frame shows it where it is drawn today.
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

} // namespace
