// The multiplier-21 banner page on the headless framework against a fake promotion item and progress control: the
// recent multipliers newest first, progress or static information by category and eligibility, the shown notice,
// the click, the disconnection and the progress control's creation and messages.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/lobby/support/CFakeMultiplierPromotions.h"
#include "pokerlib/ui/lobby/CZentrix21BannerPage.h"
#include "pokerlib/ui/zentrix/zentrix21/CZentrix21ProgressBarCtrl.h"
// The real multiplier-21 item behind the real promotions service.
#include "pokerlib/services/promotions/CPromotionsHelperService.h"
#include "pokerlib/tests/services/promotions/providers/support/CPromoGamesTestDatabase.h"
#include "pokerlib/tests/support/CRequestRecorder.h"

using ktvpokerlib::CZentrix21BannerPage;
using ktvpokertest::CViewHarnessModule;

namespace {

constexpr int CONSUMED = libzarn::IWindowMessageCallback::MESSAGE_CONSUMED;
constexpr int PASSED_ON = libzarn::IWindowMessageCallback::MESSAGE_PASSED_ON;

// Item(0) yields the frame "z21RecentMultiplierItem0" with the text
// "z21RecentMultiplierItem0Value" two levels below it. The page hides or shows the frame and
// writes into the text, so the two ids must keep this common stem.
std::string Item(int n)
{
    const std::string strId = "z21RecentMultiplierItem" + std::to_string(n);
    return R"({"type": "framelayout", "id": ")" + strId + R"(", "tag": {"textValuePattern": "0/0"}, "children": [
        {"type": "framelayout", "children": [{"type": "text", "id": ")" + strId + R"(Value", "width": 60,
        "height": 20}]}]})";
}

// Holds two top-level entries: "z21Config", which a page can name as its configuration, and the
// landscape layout found by the prefix "z21". There are four item frames, one more than the three
// multipliers set in SetUp, so that one is left over to be hidden. The progress holder sits inside
// its own container, which lets the page hide the progress area as a whole.
std::string Definitions()
{
    return R"({"z21Config": {"progressCtrlObjectId": "z21ProgressHolder"},
      "z21Landscape": {"type": "framelayout", "id": "z21", "width": 300, "height": 100, "children": [
        {"type": "image", "id": "z21ImageBackground", "width": 300, "height": 100},
        {"type": "framelayout", "id": "z21Panel"},
        {"type": "framelayout", "id": "z21ProgressContainer", "children": [
          {"type": "framelayout", "id": "z21ProgressHolder"}]},
        {"type": "framelayout", "id": "z21RecentMultipliersContainer", "children": [)" +
           Item(0) + "," + Item(1) + "," + Item(2) + "," + Item(3) + R"(]},
        {"type": "framelayout", "id": "z21StaticInfoContainer"}]}})";
}

// Records what the page asks of its progress control; consumes one message id.
class CFakeProgressBar : public ktvpokerlib::CZentrix21ProgressBarCtrl {
public:
    // Shared between the test and the control, because the page owns the control and may drop it,
    // for instance when Create fails. The recorded calls can still be read afterwards.
    struct SLog {
        std::vector<std::string> vecCalls;
        // Set to false before a page is shown to play a control that cannot be created.
        bool bCreateResult = true;
    };
    explicit CFakeProgressBar(std::shared_ptr<SLog> spLog) : m_spLog(std::move(spLog)) {}
    void SetParentContainer(const std::shared_ptr<libzarn::IDisplayObject>& spParent) override
    {
        // The parent may be null, which is logged as "none".
        m_spLog->vecCalls.push_back(std::string("parent ") + (spParent ? spParent->GetID() : "none"));
    }
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject*) override
    {
        m_spLog->vecCalls.push_back(std::string("create ") + spContainer->GetID());
        return m_spLog->bCreateResult;
    }
    bool Show(bool bShow) override
    {
        m_spLog->vecCalls.push_back(bShow ? "show" : "hide");
        return true;
    }
    int OnMessage(libzarn::IDisplayObject*, int nMessageId, const CKtvVariant&) override
    {
        // Answers consumed for a single id, so a test can see from the page's own result whether a
        // message was handed on to the control.
        return nMessageId == CONSUMED_ID ? CONSUMED : PASSED_ON;
    }
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation) override {}
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage*) override {}

    // Has to be an id on which the page does not act itself; otherwise its answer could not be
    // told from the control's.
    static constexpr int CONSUMED_ID = 777001;

private:
    std::shared_ptr<SLog> m_spLog;
};

// Sets the page between two fakes: the promotions helper with its item on one side and the
// progress control on the other. A test changes m_item, makes and shows the page, sends it
// messages directly and then reads the tree through Object, Visible and Text. The order is
// MakePage, then ShowIn, since the showing builds the objects that these helpers look up.
class Zentrix21BannerPageTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // Captures the fixture, so Reset in TearDown must take it out again. Requests for other
        // services are answered with false.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&m_helper);
            return true;
        });
        m_helper.pZentrix21 = &m_item;
        // Oldest first and in hundredths: 150 stands for 1.5x, 200 for 2x and 1234 for 12.3x,
        // which the page shows in reverse.
        m_item.vecRecent = {150, 200, 1234};
        // Queue 9 is the only eligible one; tests use 8 as the counterexample.
        m_item.vecEligible = {9};
        // Installed before any page is made, because the page gets its control through this
        // creator. The log is captured as a shared pointer, so every control writes to the same
        // log.
        ktvpokerlib::CZentrix21ProgressBarCtrl::SetCreator(
            [spLog = m_spLog] { return std::make_unique<CFakeProgressBar>(spLog); });
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        m_spParent = m_upHarness->Build(R"({"type": "framelayout", "id": "parent", "width": 300, "height": 100})");
        ASSERT_TRUE(m_spParent);
        m_definitions = CViewHarnessModule::Definitions(Definitions());
    }
    void TearDown() override
    {
        // The page is released first, while the harness that holds its objects still exists.
        m_upPage.reset();
        m_upHarness.reset();
        // The creator is static and would otherwise stay installed for later tests, with the log
        // of this fixture.
        ktvpokerlib::CZentrix21ProgressBarCtrl::SetCreator(nullptr);
        CKtvPokerLibApplicationFactory::Reset();
    }

    // The argument is JSON text put into the parameters as it stands. The default therefore
    // carries its own quotes and arrives as a string, a name to look up in the definitions, while
    // text such as {} arrives as an inline map.
    bool MakePage(const std::string& strConfiguration = R"("z21Config")")
    {
        m_upPage = std::make_unique<CZentrix21BannerPage>();
        m_upPage->SetCreationParams(
            ktvpokertest::Json((R"({"pageContainerDefPrefix": "z21", "configuration": )" + strConfiguration + "}").c_str()));
        m_upPage->SetParentContainer(m_spParent);
        return m_upPage->Create(m_spParent, &m_definitions);
    }
    // The category travels in the show parameters and must be set before Show, which decides by it
    // what to display. The result is that of Show, thus false for a page that refuses to appear or
    // is shown already.
    bool ShowIn(const char* pszCategory)
    {
        m_upPage->SetShowParams(ktvpokertest::Json(
            (std::string(R"({"__parentData__": {"gameTypeCategory": ")") + pszCategory + R"("}})").c_str()));
        return m_upPage->Show(true);
    }
    // The shared pointer from Find ends here, so the returned pointer is good only as long as the
    // tree keeps the object. An empty suffix gives the page's root.
    libzarn::IDisplayObject* Object(const std::string& strSuffix) const
    {
        return m_upHarness->Find("z21" + strSuffix).get();
    }
    // A missing object counts as hidden. The flag is the object's own: an item can be visible here
    // although its container is hidden, and RecentMultipliersShowNewestFirst relies on this.
    bool Visible(const std::string& strSuffix) const
    {
        libzarn::IDisplayObject* pObject = Object(strSuffix);
        return pObject && pObject->GetVisible();
    }
    // The object must exist, since only the text interface is checked for null. Call it after a
    // showing and with the id of an item's Value.
    std::string Text(const std::string& strSuffix) const
    {
        auto* pField = static_cast<libzarn::ITextField*>(
            Object(strSuffix)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return pField ? std::string(pField->GetText().c_str()) : "<none>";
    }

    // The item and the helper are declared before the page and so outlive it on destruction.
    ktvpokertest::CFakeZentrix21Item m_item;
    ktvpokertest::CFakeMultiplierPromotionsHelper m_helper;
    // Made once per fixture and not by SetUp, so calls and settings carry over when a test runs
    // SetUp again.
    std::shared_ptr<CFakeProgressBar::SLog> m_spLog = std::make_shared<CFakeProgressBar::SLog>();
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    std::shared_ptr<libzarn::IDisplayObject> m_spParent;
    CKtvObject m_definitions;
    std::unique_ptr<CZentrix21BannerPage> m_upPage;
};

// A string must name an entry of the definitions, so "missing" is refused. A map is taken as it
// is, even when empty; a list or a number is neither.
TEST_F(Zentrix21BannerPageTest, CreateTakesTheConfigurationInlineOrByName)
{
    struct SCase {
        const char* pszConfiguration;
        bool bExpected;
    } const cases[] = {
        {R"("z21Config")", true}, {R"({})", true}, {R"("missing")", false}, {R"([1])", false}, {"7", false},
    };
    for (const SCase& test : cases)
        EXPECT_EQ(MakePage(test.pszConfiguration), test.bExpected) << test.pszConfiguration;
}

TEST_F(Zentrix21BannerPageTest, RecentMultipliersShowNewestFirst)
{
    // The cases build on each other because they share one page. The first reverses 150, 200, 1234
    // into 12.3x, 2x, 1.5x and hides the fourth item. The second fills two items and hides the
    // third as well. The last hides only the container, so the texts of the second must still be
    // there; reordering the cases would break it.
    struct SCase {
        std::vector<int> vecRecent;
        std::vector<std::string> vecTexts; // "" for a hidden item
        bool bContainer;
    } const cases[] = {
        {{150, 200, 1234}, {"12.3x", "2x", "1.5x", ""}, true},
        {{-150, 0}, {"0x", "-1.5x", "", ""}, true},
        {{}, {"0x", "-1.5x", "", ""}, false}, // no multipliers leave the items as they were
    };
    m_item.vecEligible = {9};
    ASSERT_TRUE(MakePage());
    for (const auto& test : cases) {
        m_item.vecRecent = test.vecRecent;
        // A page already shown answers false to another showing, which the next line would report
        // as a failure. In the first round there is nothing to hide, and the result is ignored.
        m_upPage->Show(false);
        // The page is shown in the category "all" and reaches the multiplier category only through
        // the later message, so the switch itself is covered as well. That message names the
        // page's parent as its sender, while the selection comes without one.
        ASSERT_TRUE(ShowIn("all"));
        EXPECT_EQ(m_upPage->OnMessage(nullptr, CZentrix21BannerPage::ZRM_KTVPOKERLIB_ZENTRIX21_SELECTED_GAME,
                                      CKtvVariant(9)),
                  PASSED_ON);
        EXPECT_EQ(m_upPage->OnMessage(m_spParent.get(), CZentrix21BannerPage::ZRM_KTVPOKERLIB_PROMO_BANNERS_CATEGORY_CHANGED,
                                      CKtvVariant("zentrix")),
                  PASSED_ON);
        for (size_t k = 0; k < test.vecTexts.size(); ++k) {
            const std::string strItem = "RecentMultiplierItem" + std::to_string(k);
            EXPECT_EQ(Visible(strItem), !test.vecTexts[k].empty()) << strItem;
            if (!test.vecTexts[k].empty()) {
                EXPECT_EQ(Text(strItem + "Value"), test.vecTexts[k]) << strItem;
            }
        }
        EXPECT_EQ(Visible("RecentMultipliersContainer"), test.bContainer);
    }
}

// In the lobby three conditions must hold together: the multiplier category, an eligible queue and
// a collecting item. The dashboard and promotions-view banners need neither the category nor the
// queue, as their cases show progress with "cash" and 8, and with an empty category and 0.
TEST_F(Zentrix21BannerPageTest, ProgressShowsForAnEligibleMultiplierGameWhileCollecting)
{
    struct SCase {
        const char* pszWhat;
        const char* pszConfiguration;
        const char* pszCategory;
        // Wide enough for 9 + 2^32 = 4294967305. Its lower 32 bits are 9, the eligible queue, so a
        // page that narrowed the id before checking it would wrongly show progress.
        int64_t nSelectedQueue;
        bool bCollecting;
        bool bProgress;
    } const cases[] = {
        {"multiplier category, eligible game", R"({})", "zentrix", 9, true, true},
        {"another category", R"({})", "cash", 9, true, false},
        {"game not eligible", R"({})", "zentrix", 8, true, false},
        {"queue id outside 32 bits", R"({})", "zentrix", 9 + (1LL << 32), true, false},
        {"not collecting", R"({})", "zentrix", 9, false, false},
        {"dashboard banner", R"({"dashboardBanner": true})", "cash", 8, true, true},
        {"promotions-view banner", R"({"cpViewBanner": true})", "", 0, true, true},
    };
    for (const SCase& test : cases) {
        SetUp();
        // SetUp does not restore this flag, so every case has to set it.
        m_item.bCollecting = test.bCollecting;
        ASSERT_TRUE(MakePage(test.pszConfiguration)) << test.pszWhat;
        ASSERT_TRUE(ShowIn(test.pszCategory)) << test.pszWhat;
        m_upPage->OnMessage(nullptr, CZentrix21BannerPage::ZRM_KTVPOKERLIB_ZENTRIX21_BANNER_UPDATE,
                            CKtvVariant(static_cast<long>(test.nSelectedQueue)));
        EXPECT_EQ(Visible("ProgressContainer"), test.bProgress) << test.pszWhat;
        // Exactly one of the two containers may be visible, so both are checked in each case.
        EXPECT_EQ(Visible("StaticInfoContainer"), !test.bProgress) << test.pszWhat;
        TearDown();
    }
}

TEST_F(Zentrix21BannerPageTest, TheShownNoticeIsPostedOnlyForTheLobbyBanner)
{
    struct SCase {
        const char* pszConfiguration;
        bool bPosted;
    } const cases[] = {
        {R"({})", true}, {R"({"dashboardBanner": true})", false}, {R"({"cpViewBanner": true})", false},
    };
    for (const SCase& test : cases) {
        // A new harness for each case, so that a notice posted by the previous page is not
        // counted.
        SetUp();
        ASSERT_TRUE(MakePage(test.pszConfiguration));
        ASSERT_TRUE(ShowIn("zentrix"));
        // The notice is posted, not sent directly, and has to be pumped through before it can be
        // looked up.
        ASSERT_TRUE(m_upHarness->Pump());
        EXPECT_EQ(m_upHarness->Posted(CZentrix21BannerPage::ZRM_KTVPOKERLIB_ZENTRIX21_BANNER_SHOWN).size() == 1,
                  test.bPosted)
            << test.pszConfiguration;
        TearDown();
    }
}

TEST_F(Zentrix21BannerPageTest, AClickAsksForThePromotionUntilTheItemIsDropped)
{
    ASSERT_TRUE(MakePage());
    ASSERT_TRUE(ShowIn("zentrix"));
    ktvpokertest::CBroadcastWitness witness;
    // The promotion requests among what reached the root window (the shown notice goes there too).
    auto fnRequests = [&witness] {
        // Each call sees only what arrived since the previous one. The last check depends on that:
        // the request from the first click must not turn up again.
        std::vector<std::string> vecPayloads;
        for (const auto& message : witness.Collect())
            if (message.id == CZentrix21BannerPage::ZRM_KTVPOKERLIB_ZENTRIX21_BANNER_SHOW_PROMOTION)
                vecPayloads.push_back(message.payload.AsString().c_str());
        return vecPayloads;
    };
    EXPECT_EQ(m_upPage->OnMessage(Object(""), 514, CKtvVariant()), CONSUMED);
    EXPECT_EQ(fnRequests(), (std::vector<std::string>{"zentrix21"}));
    // The disconnection makes the page drop its item and clear its category, yet the message is
    // passed on for others to handle.
    EXPECT_EQ(m_upPage->OnMessage(nullptr, CZentrix21BannerPage::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant()),
              PASSED_ON);
    EXPECT_TRUE(m_upPage->GetGameTypeCategory().empty());
    // The page still consumes the click without an item, so it does not fall through to whatever
    // would handle it next.
    EXPECT_EQ(m_upPage->OnMessage(Object(""), 514, CKtvVariant()), CONSUMED);
    EXPECT_TRUE(fnRequests().empty()) << "no item after the disconnection: consumed, nothing sent";
}

TEST_F(Zentrix21BannerPageTest, AnInactivePromotionHidesAPageThatAsksForIt)
{
    m_item.bActive = false;
    ASSERT_TRUE(MakePage(R"({"hideWhenNotActive": true})"));
    // A refused showing leaves the page usable: once the item is active, the same page can be
    // shown without being made again.
    EXPECT_FALSE(ShowIn("zentrix"));
    m_item.bActive = true;
    ASSERT_TRUE(ShowIn("zentrix"));
    m_item.bActive = false;
    // Changing the fake's flag tells the page nothing; this message makes it ask the item again.
    // Both the page's own state and its root must then be hidden.
    m_upPage->OnMessage(nullptr, CZentrix21BannerPage::ZRM_KTVPOKERLIB_ZENTRIX21_PROMO_UPDATED, CKtvVariant());
    EXPECT_FALSE(m_upPage->GetVisible());
    EXPECT_FALSE(Visible(""));
}

TEST_F(Zentrix21BannerPageTest, TheProgressControlIsMadeOnceAndGetsTheMessagesThePageLeaves)
{
    // The default configuration is needed here, as it names the object that is to hold the
    // control.
    ASSERT_TRUE(MakePage());
    ASSERT_TRUE(ShowIn("zentrix"));
    EXPECT_TRUE(m_upPage->HasProgressControl());
    // The parent is handed over twice, once before the creation and once before the showing, and
    // is the page's root both times. The control is created in the holder named by the
    // configuration.
    EXPECT_EQ(m_spLog->vecCalls, (std::vector<std::string>{"parent z21", "create z21ProgressHolder", "parent z21", "show"}));
    EXPECT_EQ(m_upPage->OnMessage(nullptr, CFakeProgressBar::CONSUMED_ID, CKtvVariant()), CONSUMED);
    m_upPage->Show(false);
    EXPECT_EQ(m_upPage->OnMessage(nullptr, CFakeProgressBar::CONSUMED_ID, CKtvVariant()), CONSUMED)
        << "hidden pages still hand messages on";

    // Runs without a TearDown in between to get a new harness. The log remains the same object, so
    // the flag set next reaches the control made by the newly installed creator.
    SetUp();
    m_spLog->bCreateResult = false;
    ASSERT_TRUE(MakePage());
    ASSERT_TRUE(ShowIn("zentrix"));
    EXPECT_FALSE(m_upPage->HasProgressControl()) << "a control that cannot be created is dropped";
    // Has to follow SetUp, which installs a creator. The new page then finds none and is still
    // shown, only without the bar.
    ktvpokerlib::CZentrix21ProgressBarCtrl::SetCreator(nullptr);
    ASSERT_TRUE(MakePage());
    ASSERT_TRUE(ShowIn("zentrix"));
    EXPECT_FALSE(m_upPage->HasProgressControl()) << "no creator installed: no progress bar";
}

// Needs no fixture, because the text is computed from the number alone. Whole means divisible by
// 100: 200 gives "2x", but 101 gives "1.0x", since it is not whole and its single decimal happens
// to be zero. 1234 is cut to "12.3x".
TEST(Zentrix21MultiplierTextTest, WholeMultipliersHaveNoDecimals)
{
    struct SCase {
        int nHundredths;
        const char* pszText;
    } const cases[] = {{150, "1.5x"}, {200, "2x"}, {1234, "12.3x"}, {0, "0x"}, {101, "1.0x"}, {-250, "-2.5x"}};
    for (const SCase& test : cases)
        EXPECT_EQ(CZentrix21BannerPage::MultiplierText(test.nHundredths), test.pszText) << test.nHundredths;
}

// Without a file service nothing arrives and the loader says so on the message thread; the carousel may have
// hidden the page meanwhile: its loading ends all the same, and the next showing asks again.
TEST_F(Zentrix21BannerPageTest, ALoadingEndsAlsoWhileThePageIsHidden)
{
    // Refers to the page without owning it, so the test must not call MakePage again while this
    // handler is registered.
    class CHandler : public libzarn::IWindowMessageCallback {
    public:
        explicit CHandler(CZentrix21BannerPage& page) : m_page(page) {}
        int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override
        {
            return m_page.OnMessage(pSender, nMessageId, payload);
        }

    private:
        CZentrix21BannerPage& m_page;
    };
    // Neither id is registered, so whichever entry the orientation selects has to be loaded.
    ASSERT_TRUE(MakePage(R"({"progressCtrlObjectId": "z21ProgressHolder",
        "backgroundTexture": [{"id": "z21NotLoadedPortrait", "file": "app:/assets/tests/none.png"},
                              {"id": "z21NotLoadedLandscape", "file": "app:/assets/tests/none.png"}]})"));
    auto spHandler = std::make_shared<CHandler>(*m_upPage);
    m_upHarness->RegisterMessageHandlerUIElement(spHandler);
    ASSERT_TRUE(ShowIn("cash"));
    ASSERT_TRUE(m_upPage->IsLoadingInProgress());
    ASSERT_TRUE(m_upPage->Show(false));
    // The failure arrives at a hidden page and ends the loading without a retry, which leaves
    // attempts for the next showing.
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_FALSE(m_upPage->IsLoadingInProgress()) << "the notice reached the hidden page";
    ASSERT_TRUE(ShowIn("cash"));
    EXPECT_TRUE(m_upPage->IsLoadingInProgress()) << "the next showing asks again";
    // The page is visible this time, so it repeats the request after each failure until its
    // attempts are used up, all in one Pump.
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_FALSE(m_upPage->IsLoadingInProgress()) << "all attempts spent";
    ASSERT_TRUE(m_upPage->Show(false));
}

// The page on the real item: the promotions service makes the promo-games provider, whose multiplier-21 item holds
// the campaign's recent multipliers and eligible queues from the promo-games container.
TEST_F(Zentrix21BannerPageTest, TheRealItemBehindThePromotionsServiceShowsTheCampaign)
{
    ktvpokertest::CRequestRecorder requests;
    auto spDatabase = std::make_shared<ktvpokertest::CPromoGamesTestDatabase>();
    spDatabase->SetToken(R"({"jurisdiction":"SE","country":"SE"})");
    // Three updates under different names fill one entry. The first brings the eligible queue 9
    // and the periods: the visible one opens 500 before the campaign starts and closes 1000 after
    // it ends. The others add the available tokens and the recent multipliers.
    spDatabase->m_container.Update(ktvpokertest::Json(R"({"zentrix21":{"tiers":[{"zentrixs":[9]}],
        "visibleStartingTime":1799999000,"visibleEndingTime":1800002000,"startingTime":1799999500,
        "endingTime":1800001000}})"), "promoInfo");
    spDatabase->m_container.Update(ktvpokertest::Json(R"({"zentrix21":{"tokensAvailable":[1]}})"), "promogameupdate");
    spDatabase->m_container.Update(ktvpokertest::Json(R"({"zentrix21":{"customData":{"recentMultipliers":[150,200,1234],
        "dailyAttempts":[1,3]}}})"), "campaignUpdate");
    // In place before the service is initialized and started, so that the provider finds the
    // campaign's data.
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    ktvpokerlib::CPromotionsHelperService service;
    // Replaces the query from SetUp, so the page gets the real service and m_helper plays no part.
    // The service is a local captured by reference and must not be asked for after this test has
    // ended.
    CKtvPokerLibApplicationFactory::SetServiceQuery([&service](const char* pszIID, void** ppService) {
        if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
            return false;
        *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&service);
        return true;
    });
    ASSERT_TRUE(service.InitializeService(ktvpokertest::Json(R"({"promotionsService": {"promotionProviders": [
        {"id": "promogames", "items": [{"id": "zentrix21"}]}]}})")));
    ASSERT_TRUE(service.StartService());
    void* pItem = nullptr;
    // Checks the item on its own before a page is involved, so that a mistake in the container
    // data shows up here and not as a wrong text.
    ASSERT_TRUE(service.QueryProviderItem(ktvpokerlib::IPromotionProviderItemZentrix21::IID, false, &pItem));
    EXPECT_TRUE(static_cast<ktvpokerlib::IPromotionProviderItemZentrix21*>(pItem)->IsEligibleGame(9));
    ASSERT_TRUE(MakePage());
    // The same steps and expected texts as in the first case with the fake item, so the real item
    // has to deliver its multipliers in the same order and unit.
    ASSERT_TRUE(ShowIn("all"));
    m_upPage->OnMessage(nullptr, CZentrix21BannerPage::ZRM_KTVPOKERLIB_ZENTRIX21_SELECTED_GAME, CKtvVariant(9));
    m_upPage->OnMessage(m_spParent.get(), CZentrix21BannerPage::ZRM_KTVPOKERLIB_PROMO_BANNERS_CATEGORY_CHANGED,
                        CKtvVariant("zentrix"));
    const std::vector<std::string> vecTexts = {"12.3x", "2x", "1.5x"};
    for (size_t k = 0; k < vecTexts.size(); ++k)
        EXPECT_EQ(Text("RecentMultiplierItem" + std::to_string(k) + "Value"), vecTexts[k]) << k;
    EXPECT_FALSE(Visible("RecentMultiplierItem3"));
    // The page goes before the service is destroyed, because it may still hold the item that
    // belongs to the service.
    m_upPage.reset();
    service.DestroyService();
}

} // namespace
