// The lobby's promotion screens as the bundle builds them, drawn headless: the new-ticket gift scene made from the
// lobby definition's own configuration, layout and skeletons (the real tickets table, formatter and skeletal
// runtime) walked through its sequence by the notices its animations post and the player's touches, and the
// promotion package overlay made from the container's entry and layout over a fake package service, with and
// without an item selected; each compared with its committed frame. KTV_UPDATE_REFERENCE_FRAMES=1 rewrites them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/tests/platform/support/CScreenRun.h"
#include "assets/tests/support/CBundleDefinitions.h"
#include "assets/tests/support/CReferenceFrameCheck.h"
#include "client/factory/CTalvekLibraryFactory.h"
#include "client/lobby/promo/CTalvekLobbyPromoPackageOverlayView.h"
#include "client/tests/lobby/promo/support/CPromoPackageFakes.h"
#include "framework/animation/CJuggler.h"
#include "pokerlib/displayobject/layout/CRepeatedObjectLayout.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTicketsTable.h"
#include "pokerlib/displayobject/platform/CSpineAnimation.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/ui/lobby/CKtvPokerLobbyNewTicketGiftScene.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "pokerlib/utils/CKtvPokerTicketHelper.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace {

using ktvbundletest::CScreenRun;
using ktvbundletest::SRgbaFrame;
using ktvpokerlib::CSpineAnimation;
using libzarn::IDisplayObject;
using libzarn::IStage;
using Scene = ktvpokerlib::CKtvPokerLobbyNewTicketGiftScene;

using ktvbundletest::definitions::LOBBY;
const char* const SCENE_ID = "lobbyNewTicketGiftScene";
// 2026-12-28 12:00 UTC.
constexpr int64_t NOW = 1798459200;

CKtvVariant Json(const std::string& strJson)
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(strJson.c_str(), static_cast<int>(strJson.size()), {}, {});
    EXPECT_TRUE(parser.ParseJson(value)) << strJson;
    return value;
}

// The application database with the real tickets table holding ticket 7: 10 flops granted and 12 played.
class CTicketsDatabase : public ktvpokertest::CStubAppDatabase {
public:
    CTicketsDatabase()
    {
        m_tickets.Update(Json(R"({"cgtickets": [[7, "Weekend Hold'em", 100, 1000, 4102444800, 500, 12, 10, {},
                                 "active", 1798416000, 0]]})"),
                         false);
    }
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBCashGamesTicketsTable::IID) != 0)
            return false;
        *ppTable = static_cast<ktvpokerlib::IKtvPokerDBCashGamesTicketsTable*>(&m_tickets);
        return true;
    }

private:
    ktvpokerlib::CKtvPokerDBCashGamesTicketsTable m_tickets;
};

// What one screen run keeps: the definitions the scene reads and the scene itself, over the factory's services.
struct SGiftRun {
    SGiftRun()
    {
        ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW);
        // The factory holds them weakly.
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(spFormatter);
        // The ticket texts as the poker manager gives them once the language is loaded.
        static const ktvpokerlib::CKtvPokerTicketHelper::SKtvPokerLibInitData s_keys = {
            "lobby.ticketsView.expDayShort", "lobby.ticketsView.expiresInLabel",
            "lobby.ticketsView.expiresInLessDaysValue", "lobby.ticketsView.expiresInLessHoursValue",
            "common.text.monthAbbrev.month"};
        ktvpokerlib::CKtvPokerLibHelpersCollection::GetPokerTicketHelper().Initialze(&s_keys);
    }
    // The application (and the scene's stage) has ended by then: the scene is only let go.
    ~SGiftRun()
    {
        spScene.reset();
        CKtvPokerLibApplicationFactory::Reset();
        ktvpokerlib::CDateTimeUtil::Reset();
    }
    std::shared_ptr<CTicketsDatabase> spDatabase = std::make_shared<CTicketsDatabase>();
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    CKtvObject definitions;
    std::shared_ptr<Scene> spScene;
};

IDisplayObject& Find(IStage& stage, const std::string& strSuffix)
{
    IDisplayObject* pObject = stage.GetDisplayObject(std::string(SCENE_ID) + strSuffix);
    if (!pObject)
        throw std::runtime_error(SCENE_ID + strSuffix);
    return *pObject;
}

CSpineAnimation& Spine(IStage& stage, const char* pszSuffix)
{
    auto* pSpine = dynamic_cast<CSpineAnimation*>(&Find(stage, pszSuffix));
    if (!pSpine)
        throw std::runtime_error(pszSuffix);
    return *pSpine;
}

libzarn::IAnimation& TicketAnimation(IStage& stage)
{
    auto* pAnimation = static_cast<libzarn::IAnimation*>(
        Find(stage, "TicketAppearsAnimation").QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION));
    if (!pAnimation)
        throw std::runtime_error("no ticket animation");
    return *pAnimation;
}

std::string Text(IStage& stage, const char* pszSuffix)
{
    auto* pText = static_cast<libzarn::ITextField*>(
        Find(stage, pszSuffix).QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    return pText ? pText->GetText().c_str() : "?";
}

std::string Label(const char* pszLabel)
{
    libzarn::CLangLocalizer* pLocalizer = libzarn::CBoss::GetInstance()->GetLangLocalizer(nullptr);
    return pLocalizer ? pLocalizer->GetText(pszLabel, true).c_str() : pszLabel;
}

// The scene made as the lobby makes it: on its object of the modal stage, with the lobby's definitions.
void CreateAndShow(IStage& stage, SGiftRun& run, int nNewTickets)
{
    run.definitions.Deserialize(LOBBY);
    run.spScene = std::make_shared<Scene>();
    ASSERT_TRUE(run.spScene->Create(stage.GetDisplayObjectPtr(std::string(SCENE_ID)), &run.definitions));
    run.spScene->SetShowParams(Json(R"({"ticketId": 7, "newTicketsCount": )" + std::to_string(nNewTickets) + "}"));
    ASSERT_EQ(run.spScene->GetTicketId(), 7u);
    ASSERT_TRUE(run.spScene->Show(true));
    ASSERT_TRUE(run.spScene->GetVisible());
}

// The notice an animation posts when it stops, handed to the scene as the window would.
void Stopped(SGiftRun& run, IDisplayObject& animation)
{
    EXPECT_EQ(run.spScene->OnMessage(&animation, Scene::ZRM_ANIMATION_STOPPED, CKtvVariant()), 0);
}

// An animation run to its end: stopped there as its last frame stops it, then its notice handed to the scene.
void Ended(SGiftRun& run, IDisplayObject& animation)
{
    auto* pAnimation =
        static_cast<libzarn::IAnimation*>(animation.QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION));
    ASSERT_NE(pAnimation, nullptr);
    pAnimation->Play(false);
    Stopped(run, animation);
}

void Touch(IStage& stage, SGiftRun& run)
{
    EXPECT_EQ(run.spScene->OnMessage(&Find(stage, "TouchCover"), Scene::ZRM_LCLICK_END, CKtvVariant()), 0);
}

// Intro to its end, the loop, the player's touch, the loop's stop and the opening's end: the ticket appears.
void RunToTheReveal(IStage& stage, SGiftRun& run)
{
    CSpineAnimation& main = Spine(stage, "MainSpineAnimation");
    EXPECT_EQ(run.spScene->GetSequenceStage(), Scene::SPINE_ANIMATION_SEQUENCE_INTRO);
    EXPECT_FALSE(Find(stage, "TouchCover").GetVisible());
    Ended(run, main);
    EXPECT_EQ(run.spScene->GetSequenceStage(), Scene::SPINE_ANIMATION_SEQUENCE_LOOP);
    EXPECT_TRUE(main.IsPlaying()) << "the idle loop";
    EXPECT_TRUE(Find(stage, "TouchCover").GetVisible());
    Touch(stage, run);
    EXPECT_FALSE(Find(stage, "TouchCover").GetVisible());
    Stopped(run, main);
    EXPECT_EQ(run.spScene->GetSequenceStage(), Scene::SPINE_ANIMATION_SEQUENCE_OPENING);
    EXPECT_TRUE(main.IsPlaying()) << "the opening";
    EXPECT_FALSE(Find(stage, "TicketAppearsAnimation").GetVisible());
    Ended(run, main);
    EXPECT_TRUE(Find(stage, "TicketAppearsAnimation").GetVisible());
    EXPECT_TRUE(TicketAnimation(stage).IsPlaying());
}

// Every animation stopped at a fixed frame: the end of the opening and of the ticket's fade, the sparkles a quarter
// through their loop.
void Freeze(IStage& stage)
{
    CSpineAnimation& main = Spine(stage, "MainSpineAnimation");
    main.Play(false);
    main.ShowFrame(main.GetFrameCount() - 1);
    CSpineAnimation& sparkles = Spine(stage, "SubLoopAnimation");
    sparkles.Play(false);
    sparkles.ShowFrame(sparkles.GetFrameCount() / 4);
    libzarn::IAnimation& ticket = TicketAnimation(stage);
    ticket.Play(false);
    ticket.ShowFrame(ticket.GetFrameCount() - 1);
}

void Check(const char* pszName, const CScreenRun::SScreen& screen)
{
    ktvbundletest::CReferenceFrameCheck::Check(pszName, screen);
}

// The lobby's modal stage over the lobby (whose content area shows); the skeletal animation's type is made as the client makes it.
CScreenRun::SScreen ModalStage(std::function<void(IStage&)> fnPrepare)
{
    CTalvekLibraryFactory::SetDisplayObjectFactory("spineanimation", &CSpineAnimation::CreateWithInit);
    CTalvekLibraryFactory::SetDisplayObjectFactory("repeatedobjectlayout",
                                                   &ktvpokerlib::CRepeatedObjectLayout::CreateWithInit);
    CScreenRun::SScreen screen;
    screen.strDefinition = LOBBY;
    screen.vecLayoutKeys = {"layout", "stageModalLandscape"};
    screen.fnPrepare = [fnPrepare = std::move(fnPrepare)](IStage& stage) {
        stage.GetDisplayObject(std::string("lobbyMainSDIContainer"))->SetVisible(true);
        stage.GetDisplayObject(std::string("lobbyBottomBarButtonsContainer"))->SetVisible(true);
        fnPrepare(stage);
    };
    return screen;
}

// The gift scene's screen: the scene made and shown for that many new tickets, the steps, every animation frozen,
// the frame read back; the run is let go once the application has ended. False with the reason when the screen
// could not be drawn.
bool RunGiftScreen(int nNewTickets, const std::function<void(IStage&, SGiftRun&)>& fnSteps, SRgbaFrame& frame,
                   std::string& strError)
{
    static std::unique_ptr<SGiftRun> s_upRun;
    const bool bDrawn = CScreenRun::Run(ModalStage([nNewTickets, fnSteps](IStage& stage) {
                                            s_upRun = std::make_unique<SGiftRun>();
                                            CreateAndShow(stage, *s_upRun, nNewTickets);
                                            fnSteps(stage, *s_upRun);
                                            Freeze(stage);
                                        }),
                                        frame, strError);
    s_upRun.reset();
    return bDrawn;
}

// Each of the three main animation ids names an animation of the bundle's gift skeleton, and the sparkles loop
// with the skeleton the scene gives them.
TEST(PromoReferenceFrames, TheBundlesGiftSkeletonsHoldTheScenesAnimations)
{
    SRgbaFrame frame;
    std::string strError;
    ASSERT_TRUE(RunGiftScreen(1,
                              [](IStage& stage, SGiftRun& run) {
                                  CSpineAnimation& main = Spine(stage, "MainSpineAnimation");
                                  EXPECT_TRUE(main.GetVisible());
                                  EXPECT_TRUE(main.IsPlaying()) << "the intro";
                                  for (int32_t nSequence : {Scene::SPINE_ANIMATION_SEQUENCE_INTRO,
                                                            Scene::SPINE_ANIMATION_SEQUENCE_LOOP,
                                                            Scene::SPINE_ANIMATION_SEQUENCE_OPENING}) {
                                      EXPECT_TRUE(run.spScene->StartSpineSequenceAnimation(nSequence, 0)) << nSequence;
                                      EXPECT_GT(main.GetTimeLength(), 0) << nSequence;
                                  }
                                  CSpineAnimation& sparkles = Spine(stage, "SubLoopAnimation");
                                  EXPECT_TRUE(sparkles.GetVisible());
                                  EXPECT_TRUE(sparkles.IsPlaying());
                                  EXPECT_GT(sparkles.GetTimeLength(), 0);
                              },
                              frame, strError))
        << strError;
}

// Hiding clears both animations' files (the configuration unloads on hide); the next showing gives them back and
// the intro plays again.
TEST(PromoReferenceFrames, TheGiftSceneShowsAgainAfterItsHideClearedTheSkeletons)
{
    SRgbaFrame frame;
    std::string strError;
    ASSERT_TRUE(RunGiftScreen(1,
                              [](IStage& stage, SGiftRun& run) {
                                  RunToTheReveal(stage, run);
                                  Touch(stage, run);
                                  EXPECT_FALSE(run.spScene->GetVisible()) << "the last touch closes it";
                                  CSpineAnimation& main = Spine(stage, "MainSpineAnimation");
                                  EXPECT_FALSE(main.GetVisible());
                                  EXPECT_FALSE(run.spScene->StartSpineSequenceAnimation(0, 0)) << "no skeleton while hidden";
                                  run.spScene->SetShowParams(Json(R"({"ticketId": 7})"));
                                  ASSERT_TRUE(run.spScene->Show(true));
                                  EXPECT_TRUE(main.IsPlaying());
                                  EXPECT_EQ(run.spScene->GetSequenceStage(), Scene::SPINE_ANIMATION_SEQUENCE_INTRO);
                                  EXPECT_TRUE(Spine(stage, "SubLoopAnimation").IsPlaying());
                              },
                              frame, strError))
        << strError;
}

// Whether a pixel of the frame's rectangle [left, right) x [top, bottom) passes the test.
bool AnyPixel(const SRgbaFrame& frame, int nLeft, int nTop, int nRight, int nBottom,
              const std::function<bool(int, int, int)>& fnRgb)
{
    for (int y = std::max(0, nTop); y < std::min(frame.height, nBottom); ++y) {
        for (int x = std::max(0, nLeft); x < std::min(frame.width, nRight); ++x) {
            const size_t nAt = (static_cast<size_t>(y) * static_cast<size_t>(frame.width) + static_cast<size_t>(x)) * 4;
            if (fnRgb(frame.rgba[nAt], frame.rgba[nAt + 1], frame.rgba[nAt + 2]))
                return true;
        }
    }
    return false;
}

// While the idle loop waits for the touch, the cover over the whole scene takes the touch and lets the scene be
// seen: the header's gold and the gift's red show through it.
TEST(PromoReferenceFrames, TheCoverThatWaitsForTheTouchLeavesTheSceneSeen)
{
    SRgbaFrame frame;
    std::string strError;
    ASSERT_TRUE(RunGiftScreen(1,
                              [](IStage& stage, SGiftRun& run) {
                                  Ended(run, Spine(stage, "MainSpineAnimation"));
                                  EXPECT_EQ(run.spScene->GetSequenceStage(), Scene::SPINE_ANIMATION_SEQUENCE_LOOP);
                                  EXPECT_TRUE(Find(stage, "TouchCover").GetVisible());
                              },
                              frame, strError))
        << strError;
    EXPECT_TRUE(AnyPixel(frame, 440, 40, 840, 90, [](int r, int g, int b) { return r > 200 && g > 150 && b < 120; }))
        << "the header";
    EXPECT_TRUE(AnyPixel(frame, 440, 120, 840, 520, [](int r, int g, int b) { return r > 150 && g < 90 && b < 90; }))
        << "the gift";
}

// The reveal over the lobby's modal stage: header and sub-header, the opened gift in its glow with the sparkles,
// and the ticket's panel with two new tickets counted.
TEST(PromoReferenceFrames, GiftSceneReveal)
{
    static std::unique_ptr<SGiftRun> s_upRun;
    Check("gift-scene-reveal", ModalStage([](IStage& stage) {
              s_upRun = std::make_unique<SGiftRun>();
              CreateAndShow(stage, *s_upRun, 2);
              RunToTheReveal(stage, *s_upRun);
              EXPECT_EQ(Text(stage, "TextHeader"), Label("lobby.newTicketGift.header"));
              EXPECT_EQ(Text(stage, "TextSubHeader"), Label("lobby.newTicketGift.subHeader"));
              EXPECT_EQ(Text(stage, "TextTicketName"), "Weekend Hold'em");
              EXPECT_EQ(Text(stage, "TextTicketFlopsLeftValue"), "0 flops left");
              EXPECT_EQ(Text(stage, "TextTicketsCount"), "2");
              EXPECT_TRUE(Find(stage, "ContainerTicketsCounter").GetVisible());
              EXPECT_NE(Text(stage, "TextTicketCurrentValue"), "");
              EXPECT_EQ(Text(stage, "TextTicketExpiredDateValue"), "Jan 1");
              Freeze(stage);
          }));
    s_upRun.reset();
}

// ---- The promotion package overlay -------------------------------------------------------------------------------

constexpr uint64_t DAY = 86400;
// 2026-12-01 00:00 UTC: the package runs through December, today is the 28th.
constexpr uint64_t DECEMBER = 1796083200;
const char* const OVERLAY = "lobbyPromoPackageOverlay";

// The overlay with a juggler of its own, run to the end of its tweens before the frame.
class CFrameOverlay : public CTalvekLobbyPromoPackageOverlayView {
public:
    libzarn::CJuggler juggler;

protected:
    libzarn::IJuggler* GetDelayJuggler() const override { return const_cast<libzarn::CJuggler*>(&juggler); }
};

struct SOverlayRun {
    SOverlayRun() : services(&package, &helper)
    {
        ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW);
        package.nStart = DECEMBER;
        package.nEnd = DECEMBER + 31 * DAY;
        package.params = Json(R"({"promoPackageOverlay": {"assets": {"groupName": "winter", "textures": {"all": []}},
            "textTextFieldHeader": "Winter festival", "timelineUnitDaysValue": 1, "timeTweenItemSelect": 200, "localZOrderSelected": 10,
            "textItemStatusComing": "Coming soon", "textItemStatusLive": "Live now", "textItemStatusFinished": "Finished",
            "colorItemStatusLive": 4294099278}})");
        const struct {
            uint64_t nFirstDay, nLastDay;
            const char* pszTitle;
        } items[] = {{1, 10, "Early birds"}, {8, 20, "Freeroll week"}, {21, 31, "Year-end rush"}, {26, 28, "Holiday spins"}};
        for (size_t n = 0; n < std::size(items); ++n) {
            ktvclienttest::promo::CFakePackageService::SItem item;
            item.nStart = DECEMBER + (items[n].nFirstDay - 1) * DAY;
            item.nEnd = DECEMBER + items[n].nLastDay * DAY - 1;
            const std::string strId = "p" + std::to_string(n);
            item.params = Json(R"({"promotionId": ")" + strId + R"(", "promoPackageOverlay": {"textTextFieldTitle": ")" +
                               items[n].pszTitle + R"(", "textTextFieldDescription": "Details in the promotions view",
                               "textDetailsInfo": "Every day of the promotion", "colorDecoration": 4294099278}})");
            package.vecItems.push_back(std::move(item));
            helper.mapItems[strId] = std::make_shared<ktvclienttest::promo::CFakePromotionItem>();
        }
    }
    ~SOverlayRun() { ktvpokerlib::CDateTimeUtil::Reset(); }
    ktvclienttest::promo::CFakePackageService package;
    ktvclienttest::promo::CFakePromotionsHelper helper;
    ktvclienttest::promo::CScopedPackageServices services;
    CKtvObject definitions;
    std::shared_ptr<CFrameOverlay> spView;
};

IDisplayObject& OverlayObject(IStage& stage, const std::string& strSuffix)
{
    IDisplayObject* pObject = stage.GetDisplayObject(std::string(OVERLAY) + strSuffix);
    if (!pObject)
        throw std::runtime_error(OVERLAY + strSuffix);
    return *pObject;
}

// The overlay made as the container makes its view 16: the creation data of the bundle's entry, the page view as
// the host; shown, then, when asked, item 1 clicked and its tweens run out.
void ShowOverlay(IStage& stage, SOverlayRun& run, bool bSelect)
{
    run.definitions.Deserialize(LOBBY);
    CKtvVariant configuration;
    ASSERT_TRUE(run.definitions.GetParameter("lobbySDIContainerConfig", configuration));
    const CKtvVariant* pViews = configuration.GetFromMap("supportedViews");
    ASSERT_TRUE(pViews && pViews->GetType() == CKtvVariant::Type::VECTOR);
    const CKtvVariant* pEntry = nullptr;
    for (const std::shared_ptr<CKtvVariant>& spView : pViews->AsVector())
        if (!pEntry && spView && spView->GetFromMap("viewType") && spView->GetFromMap("viewType")->AsInt() == 16)
            pEntry = spView.get();
    ASSERT_NE(pEntry, nullptr) << "the bundle offers view 16";
    const CKtvVariant& entry = *pEntry;
    run.spView = std::make_shared<CFrameOverlay>();
    run.spView->SetCreationParams(*entry.GetFromMap("viewCreationData"));
    ASSERT_TRUE(run.spView->Create(stage.GetDisplayObjectPtr(std::string("lobbyMainSDIContainerPageView")), &run.definitions));
    ASSERT_TRUE(run.spView->Show(true));
    EXPECT_TRUE(OverlayObject(stage, "ContainerTimelines").GetVisible());
    EXPECT_TRUE(OverlayObject(stage, "IndicatorToday").GetVisible());
    auto* pHeader = static_cast<libzarn::ITextField*>(
        OverlayObject(stage, "TextHeader").QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    ASSERT_NE(pHeader, nullptr);
    EXPECT_STREQ(pHeader->GetText().c_str(), "Winter festival");
    if (!bSelect)
        return;
    EXPECT_EQ(run.spView->OnMessage(&OverlayObject(stage, "PromoItem1"), CFrameOverlay::ZRM_LCLICK_END, CKtvVariant()), 0);
    EXPECT_EQ(run.spView->GetSelectedItem(), 1);
    EXPECT_TRUE(OverlayObject(stage, "ItemDetailsContainer").GetVisible());
    EXPECT_FALSE(OverlayObject(stage, "ContainerTimelines").GetVisible());
    run.spView->juggler.AdvanceTime(1000);
}

// The view goes while the application runs (its tweens have ended); what it built stays on the stage.
void ShowOverlayAndLetItGo(IStage& stage, SOverlayRun& run, bool bSelect)
{
    ShowOverlay(stage, run, bSelect);
    run.spView.reset();
}

// The overlay of four December promotions with the calendar strip (today the 28th), and with the second item
// selected: grown, glowing, and its details panel in place of the strip.
TEST(PromoReferenceFrames, PromotionPackageOverlay)
{
    static std::unique_ptr<SOverlayRun> s_upRun;
    for (const bool bSelect : {false, true}) {
        SCOPED_TRACE(bSelect ? "selected" : "timelines");
        Check(bSelect ? "promo-package-overlay-selected" : "promo-package-overlay", ModalStage([bSelect](IStage& stage) {
                  s_upRun = std::make_unique<SOverlayRun>();
                  ShowOverlayAndLetItGo(stage, *s_upRun, bSelect);
              }));
        s_upRun.reset();
    }
}

} // namespace
