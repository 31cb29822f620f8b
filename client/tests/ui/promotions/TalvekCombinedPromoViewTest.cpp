// The application's promotions window: its page factory by item id, and the daily-specials request (posted to the
// window's stage), which selects or opens the daily-specials tab and reaches the daily-specials page, even one
// made only after the request; a request kept for that page never goes to another one, and hiding drops it.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "client/tests/ui/promotions/pages/dailySpecials/support/CDailySpecialsPagesFixture.h"
#include "client/ui/promotions/CTalvekCombinedPromoView.h"
#include "client/ui/promotions/pages/dailySpecials/CDailySpecialsPromoFullView.h"
#include "client/ui/promotions/pages/dailySpecials/CDailySpecialsPromoViewPage.h"
#include "client/ui/promotions/pages/virtual/CGenericMTTVirtualPromoViewPage.h"
#include "client/ui/promotions/pages/virtual/CHighrollerNightsVirtualPromoViewPage.h"
#include "client/ui/promotions/pages/virtual/CPhasedMTTVirtualPromoViewPage.h"
#include "client/ui/promotions/pages/virtual/CSeriesMTTVirtualPromoViewPage.h"
#include "framework/stage/CStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/displayobject/navigation/CPromoViewTabControl.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/ui/promotions/support/CPromotionsWindowFakes.h"

namespace ktvpokertest {
namespace {

// Drives a real promotions window on a harness stage with a fake items service behind it. A test
// adds tab items first, then makes the window, sends the request straight into its message
// handler, and looks at the state twice: at once, while a request may still be waiting, and again
// after the queued messages and a frame have run. The page for "weekly" is a recorder that tells
// whether a request went astray. The window is bound to the harness and to definitions kept in the
// fixture, so both have to be ready before it is made.
constexpr int SHOW_DAILY = CTalvekCombinedPromoView::ZRM_KTVPOKERLIB_DAILY_SPECIALS_VIEW_SHOW;

// The window with a recording page for "weekly", and the factory within reach.
class CTestWindow : public CTalvekCombinedPromoView {
public:
    // The application's factory itself.
    std::shared_ptr<ktvpokerlib::IPromotionPagesView> AppFactory(const char* pszId, ktvpokerlib::IPromotionProviderItem* pItem)
    {
        // The qualified name skips the virtual call, so the override below and its "weekly" page
        // play no part in the factory tests.
        return CTalvekCombinedPromoView::CreateUnknownPromotionViewInstance(pszId, pItem);
    }
    // Answers "weekly" with the recording page and passes every other id to the application's
    // factory, so the daily-specials page in these tests is the real one.
    std::shared_ptr<ktvpokerlib::IPromotionPagesView> CreateUnknownPromotionViewInstance(
        const char* pszId, ktvpokerlib::IPromotionProviderItem* pItem) override
    {
        if (std::strcmp(pszId, "weekly") == 0)
            return spWeekly;
        return CTalvekCombinedPromoView::CreateUnknownPromotionViewInstance(pszId, pItem);
    }
    // Made together with the window, so its message list can be cleared and read even before the
    // window has asked for the page.
    std::shared_ptr<CRecordingPage> spWeekly = std::make_shared<CRecordingPage>();
};

// Lists the window's tab items and offers the daily-specials provider item.
class CWindowHelper : public CFakeItemsHelper {
public:
    // Gives the item out only for its exact interface id and while one is set; otherwise it
    // returns false and leaves *ppItem as it was.
    bool QueryProviderItem(const char* pszIID, bool, void** ppItem) override
    {
        // pDaily is tested first, so a helper without an item refuses every id.
        if (!pDaily || std::strcmp(pszIID, ktvpokerlib::IDailySpecialsPromotionProviderItem::IID) != 0)
            return false;
        *ppItem = static_cast<ktvpokerlib::IDailySpecialsPromotionProviderItem*>(pDaily);
        return true;
    }
    // Not owned: SetUp points it at the item the base fixture holds.
    ktvpokerlib::IDailySpecialsPromotionProviderItem* pDaily = nullptr;
};

// Joins two definition objects into one by cutting the braces where they meet: {"a":1} and {"b":2}
// become {"a":1,"b":2}. The window and its daily page then find their definitions in the same
// object.
std::string WindowDefinitions()
{
    std::string strWindow = PromotionsWindowDefinitions();
    std::string strPages = DailySpecialsDefinitions();
    // Everything from the last closing brace on is dropped; the second text brings the brace that
    // closes the joined object.
    strWindow.erase(strWindow.find_last_of('}'));
    return strWindow + "," + strPages.substr(strPages.find('{') + 1);
}

class TalvekCombinedPromoViewTest : public CDailySpecialsPagesSuite {
protected:
    void SetUp() override
    {
        CDailySpecialsPagesSuite::SetUp();
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        // The creator belongs to the CBoss singleton and can outlive a single test, so the type is
        // registered only if it is not there yet.
        if (!pCreator->IsObjectRegisteredByType("promoviewtabctrl"))
            pCreator->Register("promoviewtabctrl", &ktvpokerlib::CPromoViewTabControl::CreateWithInit);
        m_windowHelper.pDaily = m_upItem.get();
        // Only the promotions helper is offered. The cast comes before the store because the
        // receiver gets a bare void pointer, which has to hold the address of exactly this
        // interface.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&m_windowHelper);
            return true;
        });
        std::string strTree = PromotionsWindowTree();
        // Cuts the tree at the end of its last array so that the week view becomes one more child:
        // [A]} turns into [A,W]}. The "]}" added below closes the array and the root again.
        strTree.erase(strTree.find_last_of(']'));
        ASSERT_NE(m_upHarness->Build(strTree + "," + WeekViewTree() + "]}"), nullptr);
        // Filled before any Make(), which hands the window a pointer to this object.
        m_definitions = CViewHarnessModule::Definitions(WindowDefinitions());
        // Ids 1 to 7 in order put event n at index n - 1, which the selected-index checks below
        // rely on.
        Calendar(R"([{"id":1},{"id":2},{"id":3},{"id":4},{"id":5},{"id":6},{"id":7}])");
    }
    void TearDown() override
    {
        // The window goes first, while the harness it was bound to is still there.
        m_spWindow.reset();
        CDailySpecialsPagesSuite::TearDown();
    }
    CTestWindow& Make()
    {
        // Replaces any earlier window, so a reference returned by a previous call must not be used
        // after this.
        m_spWindow = std::make_shared<CTestWindow>();
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function
        // returning void.
        EXPECT_TRUE(m_upHarness->Bind(m_spWindow, "cpw", &m_definitions));
        return *m_spWindow;
    }
    // A window that was open once (laid out on its stage) and is hidden again.
    void MakeLaidOut()
    {
        Make();
        // Showing it once gives the window its display objects; without them a request is ignored,
        // as RequestsThatChangeNothingHere checks.
        EXPECT_TRUE(m_spWindow->Show(true));
        EXPECT_TRUE(m_spWindow->Show(false));
        // Messages left over from opening and hiding are delivered before the list is cleared, so
        // that they cannot turn up later among those a test counts.
        Settle();
        m_spWindow->spWeekly->vecMessages.clear();
    }
    // The request as the window's custom button or another view posts it: to the window's stage.
    int Request(const char* pszPayload = "{}")
    {
        // Calls the handler directly, so its effect and its result can be checked before anything
        // queued is delivered.
        return m_spWindow->OnMessage(m_upHarness->Stage(), SHOW_DAILY, Json(pszPayload));
    }
    // What the window's own messages lead to (the tab control's selection comes back as a message after a frame).
    void Settle()
    {
        // The order matters: queued messages first, then a frame, then what that frame posted. The
        // second of the last two pumps gives messages posted during the first one a chance to
        // arrive.
        m_upHarness->Pump();
        PresentRootWindow();
        m_upHarness->Pump();
        m_upHarness->Pump();
    }
    CDailySpecialsPromoViewPage* DailyPage() const
    {
        // Null when no page is cached under the id and also when the cached page is of another
        // type. It only looks and makes no page.
        return dynamic_cast<CDailySpecialsPromoViewPage*>(m_spWindow->FindCachedPage("dailyspecials").get());
    }
    int WeeklyRequests() const
    {
        int n = 0;
        // Other messages may reach the page as well; only the request's id counts.
        for (const auto& message : m_spWindow->spWeekly->vecMessages)
            n += message.nId == SHOW_DAILY ? 1 : 0;
        return n;
    }

    // The service query set in SetUp hands out this member's address.
    CWindowHelper m_windowHelper;
    CKtvObject m_definitions;
    std::shared_ptr<CTestWindow> m_spWindow;
};

TEST_F(TalvekCombinedPromoViewTest, TheFactoryMakesTheApplicationsPagesByExactId)
{
    // The window is needed only as the way to the factory; it is not shown.
    CTestWindow& window = Make();
    CFakeTabItem generic("weeklyseries", 1);
    // Here the flag is present but false, while the next item has no custom data at all; neither
    // may lead to a page.
    generic.custom = CViewHarnessModule::DefinitionValue(R"({"virtualPromoGenericMTTPage": false})");
    CFakeTabItem missing("weeklyseries", 1);
    struct SCase {
        const char* pszId;
        ktvpokerlib::IPromotionProviderItem* pItem;
        bool bDailyPage;
    } const cases[] = {
        {"dailyspecials", m_upItem.get(), true},
        {"DailySpecials", m_upItem.get(), false},
        {"dailyspecials2", m_upItem.get(), false},
        {"weeklyseries", &generic, false},
        {"weeklyseries", &missing, false},
        {"weeklyseries", nullptr, false},
    };
    // Two checks for each case: the page has the daily type exactly when expected, and otherwise
    // there is none. The second would catch a page of some other type made for a wrong id.
    for (const SCase& test : cases) {
        const auto spPage = window.AppFactory(test.pszId, test.pItem);
        EXPECT_EQ(dynamic_cast<CDailySpecialsPromoViewPage*>(spPage.get()) != nullptr, test.bDailyPage) << test.pszId;
        EXPECT_EQ(spPage != nullptr, test.bDailyPage) << test.pszId;
    }
}

TEST_F(TalvekCombinedPromoViewTest, TheFactoryMakesTheVirtualSeriesPages)
{
    CTestWindow& window = Make();
    CFakeTabItem generic("weeklyseries", 1);
    generic.custom = CViewHarnessModule::DefinitionValue(R"({"virtualPromoGenericMTTPage": true})");
    CFakeTabItem notGeneric("weeklyseries", 1);
    notGeneric.custom = CViewHarnessModule::DefinitionValue(R"({"virtualPromoGenericMTTPage": false})");
    enum class EPage { None, Phased, Series, Highroller, Generic };
    // The first cast that succeeds names the kind. A null page fails them all, since dynamic_cast
    // of null gives null, and so counts as None.
    auto kind = [](ktvpokerlib::IPromotionPagesView* pPage) {
        if (dynamic_cast<CGenericMTTVirtualPromoViewPage*>(pPage))
            return EPage::Generic;
        if (dynamic_cast<CPhasedMTTVirtualPromoViewPage*>(pPage))
            return EPage::Phased;
        if (dynamic_cast<CSeriesMTTVirtualPromoViewPage*>(pPage))
            return EPage::Series;
        if (dynamic_cast<CHighrollerNightsVirtualPromoViewPage*>(pPage))
            return EPage::Highroller;
        return EPage::None;
    };
    struct SCase {
        const char* pszId;
        ktvpokerlib::IPromotionProviderItem* pItem;
        EPage ePage;
    } const cases[] = {
        {"_virtualPhasedMTT", nullptr, EPage::Phased},
        {"_virtualSeriesMTT", &generic, EPage::Series}, // the exact id comes first
        {"_virtualHighrollerNights", nullptr, EPage::Highroller},
        {"_virtualseriesmtt", nullptr, EPage::None},
        {"weeklyseries", &generic, EPage::Generic},
        {"weeklyseries", &notGeneric, EPage::None},
    };
    // The phased and high-roller ids get their page with a null item, so for them the id alone
    // decides. "weeklyseries" has no such id and depends on the flag in its item.
    for (const SCase& test : cases) {
        const auto spPage = window.AppFactory(test.pszId, test.pItem);
        EXPECT_EQ(kind(spPage.get()), test.ePage) << test.pszId;
    }
}

TEST_F(TalvekCombinedPromoViewTest, RequestsThatChangeNothingHere)
{
    m_windowHelper.Add("weekly", 1);
    // Never laid out on a stage: no display-object set.
    m_spWindow = std::make_shared<CTestWindow>();
    // -1 means not handled: the sender is the right stage, but this window was never bound to one.
    EXPECT_EQ(m_spWindow->OnMessage(m_upHarness->Stage(), SHOW_DAILY, CKtvVariant()), -1);
    EXPECT_FALSE(m_spWindow->GetVisible());
    EXPECT_FALSE(m_spWindow->HasPendingDailySpecialsRequest());
    // A broadcast (no target) is the library window's alone.
    MakeLaidOut();
    // The window is laid out by now, so the null sender is the only reason left for it to stay
    // hidden.
    m_spWindow->OnMessage(nullptr, SHOW_DAILY, CKtvVariant());
    EXPECT_FALSE(m_spWindow->GetVisible());
    EXPECT_FALSE(m_spWindow->HasPendingDailySpecialsRequest());
}

TEST_F(TalvekCombinedPromoViewTest, AHiddenWindowOpensOnTheDailyPageWhichGetsTheRequest)
{
    m_windowHelper.Add("weekly", 1);
    m_windowHelper.Add("dailyspecials", 2);
    MakeLaidOut();
    // The window opens within this call, but its daily page does not exist yet, so the request has
    // to wait.
    Request(R"({"eventId": 3})");
    EXPECT_TRUE(m_spWindow->GetVisible());
    EXPECT_EQ(m_spWindow->GetRequestedItem(), "dailyspecials");
    EXPECT_TRUE(m_spWindow->HasPendingDailySpecialsRequest());
    // A newer request replaces the waiting one: one is kept.
    Request(R"({"eventId": 5})");
    EXPECT_TRUE(m_spWindow->HasPendingDailySpecialsRequest());
    // Now the tab is selected, the page is made and the waiting request is handed to it.
    Settle();
    ASSERT_NE(DailyPage(), nullptr);
    EXPECT_EQ(m_spWindow->GetCurrentPage(), DailyPage());
    EXPECT_FALSE(m_spWindow->HasPendingDailySpecialsRequest());
    ASSERT_NE(DailyPage()->GetWeekView(), nullptr);
    EXPECT_TRUE(DailyPage()->GetWeekView()->GetVisible());
    // Event 5 is at index 4; the replaced request for event 3 would have given index 2.
    EXPECT_EQ(DailyPage()->GetWeekView()->GetSelectedIndex(), 4) << "the day of event 5";
    EXPECT_EQ(WeeklyRequests(), 0);
}

TEST_F(TalvekCombinedPromoViewTest, AKeptRequestNeverReachesAnotherPage)
{
    // No daily-specials item: the window opens on another page, which must not swallow the request.
    m_windowHelper.Add("weekly", 1);
    MakeLaidOut();
    Request();
    EXPECT_TRUE(m_spWindow->GetVisible());
    EXPECT_TRUE(m_spWindow->HasPendingDailySpecialsRequest());
    Settle();
    EXPECT_EQ(m_spWindow->GetCurrentPage(), m_spWindow->spWeekly.get());
    EXPECT_EQ(WeeklyRequests(), 0);
    EXPECT_FALSE(m_spWindow->HasPendingDailySpecialsRequest()) << "dropped once another page is shown";
}

TEST_F(TalvekCombinedPromoViewTest, HidingDropsAKeptRequest)
{
    m_windowHelper.Add("dailyspecials", 1);
    MakeLaidOut();
    Request();
    ASSERT_TRUE(m_spWindow->HasPendingDailySpecialsRequest());
    // Hidden before Settle(), while the tab's selection is still on its way and the request is
    // certain to be waiting.
    ASSERT_TRUE(m_spWindow->Show(false));
    EXPECT_FALSE(m_spWindow->HasPendingDailySpecialsRequest());
    // Delivers what was queued before the hiding; the absent page shows that none of it brings the
    // daily page up.
    Settle();
    EXPECT_EQ(DailyPage(), nullptr);
}

TEST_F(TalvekCombinedPromoViewTest, AnExistingDailyPageHasItsTabSelectedAndNothingKept)
{
    m_windowHelper.Add("weekly", 1);
    m_windowHelper.Add("dailyspecials", 2);
    Make();
    ASSERT_TRUE(m_spWindow->Show(true));
    Settle();
    ASSERT_EQ(m_spWindow->GetCurrentPage(), m_spWindow->spWeekly.get());
    // Visits the daily tab once so that its page gets cached, then goes back to "weekly". The
    // request below thus finds a page that exists but is not the current one.
    m_spWindow->OnMessage(nullptr, ktvpokerlib::CCombinedPromotionsView::ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_SHOW_ITEM,
                          Json(R"({"showProviderItem": "dailyspecials"})"));
    Settle();
    ASSERT_NE(DailyPage(), nullptr);
    ASSERT_EQ(m_spWindow->GetCurrentPage(), DailyPage());
    m_spWindow->OnMessage(nullptr, ktvpokerlib::CCombinedPromotionsView::ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_SHOW_ITEM,
                          Json(R"({"showProviderItem": "weekly"})"));
    Settle();
    ASSERT_EQ(m_spWindow->GetCurrentPage(), m_spWindow->spWeekly.get());
    EXPECT_EQ(Request(R"({"eventId": 2})"), 0) << "the daily page takes it through the library's window";
    EXPECT_FALSE(m_spWindow->HasPendingDailySpecialsRequest());
    EXPECT_EQ(WeeklyRequests(), 0);
    ASSERT_NE(DailyPage()->GetWeekView(), nullptr);
    // Checked before Settle(): event 2 is at index 1 already, so the page had the request before
    // its tab came to the front.
    EXPECT_EQ(DailyPage()->GetWeekView()->GetSelectedIndex(), 1);
    Settle();
    EXPECT_EQ(m_spWindow->GetCurrentPage(), DailyPage()) << "its tab was selected";
}

} // namespace
} // namespace ktvpokertest
