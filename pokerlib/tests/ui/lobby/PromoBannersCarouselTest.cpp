// The promotion banners carousel over the real page switch and page indicator, a scripted banners service,
// recording pages and the client configuration: its settings and the switch delay's bounds, the page list
// (records by supported entries, hiding lists), rebuilds, auto-advance, the indicator, the dynamic category, the
// adapter's recycling, orientation, the reset at a disconnection, and destruction while the page switch lives.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/displayobj/pages/CPageSwitch.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/support/CConfigAppDatabase.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/lobby/support/CFakeBannerPage.h"
#include "pokerlib/tests/ui/lobby/support/CFakeBannersService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/lobby/CKtvPokerLobbyPromoBannersCarousel.h"

using ktvpokerlib::CKtvPokerLobbyPromoBannersCarousel;
using ktvpokertest::CFakeBannerPage;
using ktvpokertest::CViewHarnessModule;

namespace {

// These two numbers are also typed into the tag of the dynamic category test, as
// "msgIdResponseCurrentGameCategory" and in the listeners' list. The raw strings cannot use the
// constants, so a change has to be made in both places.
constexpr int RESPONSE_ID = 120101;
constexpr int LISTENER_ID = 120102;

// Builds the tree of one carousel with ids derived from strId: "car0" gives "car0Owner", "car0",
// "car0PageSwitch" and "car0PageIndicator". The tag is pasted in without quotes, so strTag has to
// be a complete JSON value itself.
std::string Tree(const std::string& strId, const std::string& strTag)
{
    return R"({"type": "framelayout", "id": ")" + strId + R"(Owner", "width": 320, "height": 120, "children": [
        {"type": "framelayout", "id": ")" + strId + R"(", "width": 320, "height": 100, "tag": )" + strTag +
           R"(, "children": [
            {"type": "pageswitch", "id": ")" + strId + R"(PageSwitch", "width": 320, "height": 80},
            {"type": "pageindicator", "id": ")" + strId + R"(PageIndicator", "width": 100, "height": 10}]}]})";
}

// "section" lists type 3 twice, an entry without a type, and type 7, for which the fixture
// registers no page factory. In "hiding", an entry's "bannerListForHidingBanner" names the types
// whose presence removes it; type 5 even names itself. The delay sections hold the values for the
// bounds test: too small, too large, negative, text and absent.
constexpr const char* SECTIONS = R"({
  "section": {"bannerSwitchDelay": 2500, "includeNonCategorizedBanners": false, "gameTypeCategory": "cash",
    "supportedBanners": [
      {"bannerType": 3, "pageCreationData": {"kind": "first"}},
      {"bannerType": 4, "pageCreationData": {"bannerListForHidingBanner": [9]}},
      {"bannerType": 3, "pageCreationData": {"kind": "second"}},
      {"pageCreationData": {"kind": "no type"}},
      {"bannerType": 7}]},
  "hiding": {"supportedBanners": [
      {"bannerType": 3},
      {"bannerType": 4, "pageCreationData": {"bannerListForHidingBanner": [3]}},
      {"bannerType": 5, "pageCreationData": {"bannerListForHidingBanner": [5]}}]},
  "delay500": {"bannerSwitchDelay": 500}, "delayHuge": {"bannerSwitchDelay": 1000000000000000},
  "delayNegative": {"bannerSwitchDelay": -20}, "delayText": {"bannerSwitchDelay": "9000"}, "delayNone": {}
})";

// Fixture that calls the carousel directly instead of through a window's pointer. SetUp registers
// the scripted service, the configuration database and the recording page factories; a test
// scripts the service and then calls Make and Show. What the pages did is read from the shared
// log, and messages go in through Deliver.
class PromoBannersCarouselTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_spDatabase = std::make_shared<ktvpokertest::CConfigAppDatabase>();
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            // The flag is read at each query, so a test can withdraw the service after the fixture
            // is set up.
            if (!m_bServiceOffered || std::strcmp(pszIID, ktvpokerlib::IKtvPokerPromoBannersService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IKtvPokerPromoBannersService*>(&m_service);
            return true;
        });
        // Types 3, 4 and 5 get pages that write to one common log. The type is captured by value
        // because the loop variable is gone when the carousel calls the factory later.
        for (int nType : {3, 4, 5}) {
            CKtvPokerLobbyPromoBannersCarousel::RegisterBannerPageFactory(nType, [this, nType] {
                return std::make_unique<CFakeBannerPage>(nType, m_spShared);
            });
        }
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        m_definitions = CViewHarnessModule::Definitions(SECTIONS);
    }
    void TearDown() override
    {
        // The carousel goes before the harness that owns its tree. The page factories and the
        // service query are cleared afterwards because their lambdas capture this and would
        // otherwise outlive the fixture.
        m_upCarousel.reset();
        m_upHarness.reset();
        CKtvPokerLobbyPromoBannersCarousel::ResetBannerPageFactories();
        CKtvPokerLibApplicationFactory::Reset();
    }

    // A carousel on a tree of its own, made after the services and settings the test sets up.
    CKtvPokerLobbyPromoBannersCarousel& Make(const std::string& strTag = R"({"pagesSetupDataSectionId": "section"})",
                                             const std::string& strId = "car")
    {
        // Remembered so that Object, PageSwitch and Deliver address the newest tree. Tests that
        // call Make in a loop pass a new id each time, which keeps lookups from meeting the
        // objects of an earlier round.
        m_strId = strId;
        std::shared_ptr<libzarn::IDisplayObject> spOwner = m_upHarness->Build(Tree(strId, strTag));
        EXPECT_TRUE(spOwner);
        // The assignment destroys the previous carousel, so from here on only the new one is
        // driven.
        m_upCarousel = std::make_unique<CKtvPokerLobbyPromoBannersCarousel>();
        m_upCarousel->SetParentContainer(spOwner);
        EXPECT_TRUE(m_upCarousel->Create(m_upHarness->Find(strId), &m_definitions));
        return *m_upCarousel;
    }
    // An empty suffix gives the carousel's root.
    std::shared_ptr<libzarn::IDisplayObject> Object(const char* pszSuffix) { return m_upHarness->Find(m_strId + pszSuffix); }
    // The shared pointer is a temporary, so the returned pointer stays valid only as long as the
    // tree keeps the object.
    libzarn::CPageSwitch* PageSwitch() { return dynamic_cast<libzarn::CPageSwitch*>(Object("PageSwitch").get()); }
    // Writes each page as type and banner id, such as "3:a", so that a failed comparison is
    // readable.
    std::vector<std::string> PageIds() const
    {
        std::vector<std::string> vec;
        for (const auto& page : m_upCarousel->GetPages())
            vec.push_back(std::to_string(page.nBannerType) + ":" + std::string(page.strBannerId));
        return vec;
    }
    // Hands the message straight to OnMessage, past the harness's queue, so the effect is there on
    // return. A null suffix means no sender, while "" means the root.
    int Deliver(const char* pszSuffix, int nId, const CKtvVariant& payload = CKtvVariant())
    {
        libzarn::IDisplayObject* pSender = pszSuffix ? Object(pszSuffix).get() : nullptr;
        return m_upCarousel->OnMessage(pSender, nId, payload);
    }

    std::shared_ptr<ktvpokertest::CConfigAppDatabase> m_spDatabase;
    ktvpokertest::CFakeBannersService m_service;
    bool m_bServiceOffered = true;
    // Shared with the pages, so the log and the count of living pages can still be read after the
    // carousel has destroyed them.
    std::shared_ptr<CFakeBannerPage::SShared> m_spShared = std::make_shared<CFakeBannerPage::SShared>();
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::unique_ptr<CKtvPokerLobbyPromoBannersCarousel> m_upCarousel;
    std::string m_strId;
};

TEST_F(PromoBannersCarouselTest, TheSwitchDelayComesFromTheConfigurationOrTheSectionWithinBounds)
{
    // An empty clientConfig means the configuration has no entry, so the section decides.
    struct SCase {
        const char* pszSection;
        CKtvVariant clientConfig;
        // The section's value is in milliseconds and the configuration's in seconds: 7 becomes
        // 7000 and wins over the section's 2500. Results are held between 1000 and 3600000, so 500
        // and -20 give 1000. Text is not read as a number: "9000" in the section falls back to
        // 5000, and "7" in the configuration leaves the section's 2500. The shift by 40 gives a
        // number of seconds that does not fit in 32 bits and still has to end at the upper bound.
        int64_t nExpected;
    } const cases[] = {
        {"delay500", CKtvVariant(), 1000},
        {"section", CKtvVariant(), 2500},
        {"delayNone", CKtvVariant(), 5000},
        {"delayText", CKtvVariant(), 5000},
        {"delayNegative", CKtvVariant(), 1000},
        {"delayHuge", CKtvVariant(), 3600000},
        {"section", CKtvVariant(7), 7000},
        {"delay500", CKtvVariant(0), 1000},
        {"section", CKtvVariant(-3), 1000},
        {"section", CKtvVariant(static_cast<long long>(1) << 40), 3600000},
        {"section", CKtvVariant("7"), 2500},
    };
    int nCase = 0;
    for (const SCase& test : cases) {
        // Cleared so that a value from the previous row does not reach a row without one.
        m_spDatabase->m_mapValues.clear();
        if (test.clientConfig.GetType() != CKtvVariant::Type::NONE)
            m_spDatabase->m_mapValues[CKtvPokerLobbyPromoBannersCarousel::CLIENT_CONFIG_SWITCH_DELAY] = test.clientConfig;
        Make(std::string(R"({"pagesSetupDataSectionId": ")") + test.pszSection + "\"}", "car" + std::to_string(nCase++));
        // nCase has already been raised by Make's argument, so the first row reports itself as 1.
        EXPECT_EQ(m_upCarousel->GetSwitchDelayMs(), test.nExpected) << test.pszSection << " " << nCase;
    }
}

TEST_F(PromoBannersCarouselTest, CreateNeedsTheServiceAndTheRootAndTheTagSetsTheCategory)
{
    // The tag's "mtt" replaces the section's "cash", while the flag for banners without a category
    // still comes from the section.
    Make(R"({"pagesSetupDataSectionId": "section", "gameTypeCategory": "mtt"})");
    EXPECT_EQ(m_upCarousel->GetGameTypeCategory(), "mtt");
    EXPECT_FALSE(m_upCarousel->GetIncludeUncategorised());
    EXPECT_FALSE(m_upCarousel->GetVisible());
    EXPECT_FALSE(Object("")->GetVisible()) << "the root is hidden at first";

    // A fresh carousel is given one null argument at a time, with the other one valid, so each
    // refusal has a single cause.
    CKtvPokerLobbyPromoBannersCarousel carousel;
    EXPECT_FALSE(carousel.Create(nullptr, &m_definitions));
    EXPECT_FALSE(carousel.Create(Object(""), nullptr));
    // The arguments are valid this time, so the missing service alone makes Create fail, and Show
    // then refuses too.
    m_bServiceOffered = false;
    CKtvPokerLobbyPromoBannersCarousel withoutService;
    EXPECT_FALSE(withoutService.Create(Object(""), &m_definitions));
    EXPECT_FALSE(withoutService.Show(true));
}

TEST_F(PromoBannersCarouselTest, RecordsBecomePagesOfEveryMatchingEntryInTheirOrder)
{
    // Records set the order and entries multiply them: with "section", 4:b, 3:a and 9:x give 4:b
    // and then 3:a twice. Type 9 is not supported, so it makes no page, and it does not hide type
    // 4 even though that entry names it. With "hiding", a record of type 3 removes type 4, and
    // type 5 is removed by its own presence.
    struct SCase {
        const char* pszSection;
        std::vector<std::pair<int, const char*>> records;
        std::vector<std::string> expected;
    } const cases[] = {
        {"section", {{3, "a"}}, {"3:a", "3:a"}},
        {"section", {{4, "b"}, {3, "a"}, {9, "x"}}, {"4:b", "3:a", "3:a"}},
        {"section", {}, {}},
        {"hiding", {{3, "a"}, {4, "b"}}, {"3:a"}},
        {"hiding", {{4, "b"}}, {"4:b"}},
        {"hiding", {{5, "c"}, {3, "a"}}, {"3:a"}},
    };
    int nCase = 0;
    for (const SCase& test : cases) {
        m_service.Script(test.records);
        Make(std::string(R"({"pagesSetupDataSectionId": ")") + test.pszSection + "\"}", "car" + std::to_string(nCase++));
        ASSERT_TRUE(m_upCarousel->Show(true));
        EXPECT_EQ(PageIds(), test.expected) << nCase;
        // The root is visible with at least one page, the indicator with at least two. They count
        // pages, not records: the single record "a" under "section" gives two pages and so shows
        // the indicator.
        EXPECT_EQ(Object("")->GetVisible(), !test.expected.empty()) << nCase;
        EXPECT_EQ(Object("PageIndicator")->GetVisible(), test.expected.size() >= 2) << nCase;
    }
    // The last row uses "hiding", which names no category, so the service is asked with an empty
    // one. The first row uses "section", whose flag is false.
    EXPECT_EQ(m_service.vecCategories.back(), "");
    EXPECT_EQ(m_service.vecIncludeFlags.front(), false);
}

TEST_F(PromoBannersCarouselTest, ShowingBindsTheFirstPageWithItsParentData)
{
    // These two records become three pages, 3:a, 3:a and 4:b, yet showing creates just one page
    // instance, for the first of them.
    m_service.Script({{3, "a"}, {4, "b"}});
    Make();
    ASSERT_TRUE(m_upCarousel->Show(true));
    // The carousel is already visible, so the second call changes nothing and answers false; the
    // log checked next still has a single entry.
    EXPECT_FALSE(m_upCarousel->Show(true));
    ASSERT_EQ(m_spShared->vecLog, (std::vector<std::string>{"3 show a"}));
    EXPECT_EQ(m_upCarousel->GetPageInstancesCount(), 1u);
    // The completed page change is a queued message and can be counted only after a pump.
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(m_upHarness->Posted(CKtvPokerLobbyPromoBannersCarousel::ZRM_PAGE_CHANGE_COMPLETED).size(), 1u);
    ASSERT_TRUE(m_upCarousel->Show(false));
    EXPECT_EQ(m_spShared->vecLog.back(), "3 hide a");
    EXPECT_FALSE(Object("")->GetVisible());
    // Hiding also takes the adapter off the page switch, so it has no pages to ask for.
    EXPECT_FALSE(PageSwitch()->GetPageSwitchAdapter());
}

TEST_F(PromoBannersCarouselTest, APageChangeStartsTheTimerAndTheTimerWrapsToTheFirstPage)
{
    m_service.Script({{3, "a"}, {4, "b"}});
    Make();
    ASSERT_TRUE(m_upCarousel->Show(true));
    ASSERT_EQ(m_upCarousel->GetPages().size(), 3u);
    // Selecting sets the page switch's target at once. The carousel's own selected index follows
    // when the completion message arrives, which the test delivers itself.
    m_upCarousel->SelectPage(2);
    EXPECT_EQ(PageSwitch()->GetTargetPageIndex(), 2);
    EXPECT_EQ(Deliver("PageSwitch", CKtvPokerLobbyPromoBannersCarousel::ZRM_PAGE_CHANGE_COMPLETED, CKtvVariant(2)),
              libzarn::IWindowMessageCallback::MESSAGE_CONSUMED);
    EXPECT_EQ(m_upCarousel->GetSelectedPageIndex(), 2);
    // The timer is set on the root object, with the section's 2500 ms, when the page change
    // completes.
    EXPECT_EQ(Object("")->GetTimerSetValue(), 2500);
    // Page 2 is the last of three, so the next index, 3, wraps to 0. The timer message is passed
    // on, unlike the page switch's completion message, which is consumed.
    EXPECT_EQ(Deliver("", CKtvPokerLobbyPromoBannersCarousel::ZRM_TIMER),
              libzarn::IWindowMessageCallback::MESSAGE_PASSED_ON);
    EXPECT_EQ(PageSwitch()->GetTargetPageIndex(), 0) << "after the last page comes the first";
    EXPECT_EQ(Deliver("PageSwitch", CKtvPokerLobbyPromoBannersCarousel::ZRM_PAGE_CHANGE_COMPLETED, CKtvVariant(99)),
              libzarn::IWindowMessageCallback::MESSAGE_CONSUMED);
    EXPECT_EQ(m_upCarousel->GetSelectedPageIndex(), -1) << "an index outside the pages selects nothing";
    // With no sender the message cannot come from this carousel's page switch, so it is left for
    // others and not consumed.
    EXPECT_EQ(Deliver(nullptr, CKtvPokerLobbyPromoBannersCarousel::ZRM_PAGE_CHANGE_COMPLETED, CKtvVariant(1)),
              libzarn::IWindowMessageCallback::MESSAGE_PASSED_ON)
        << "only the carousel's own page switch";
}

TEST_F(PromoBannersCarouselTest, AChangeWithTheSameIdsKeepsTheStripAndItsSelection)
{
    m_service.Script({{3, "a"}, {4, "b"}});
    Make();
    ASSERT_TRUE(m_upCarousel->Show(true));
    // Moves the selection to page 1, because a rebuild that returned to page 0 would go unnoticed
    // from there.
    Deliver("PageSwitch", CKtvPokerLobbyPromoBannersCarousel::ZRM_PAGE_CHANGE_COMPLETED, CKtvVariant(1));
    const size_t nLog = m_spShared->vecLog.size();
    // The service still has the same records. The unchanged log length shows that no page was
    // hidden or shown again.
    Deliver(nullptr, ktvpokerlib::IKtvPokerPromoBannersService::ZRM_KTVPOKERLIB_PROMO_BANNERS_LIST_UPDATED);
    EXPECT_EQ(m_spShared->vecLog.size(), nLog) << "no rebuild";
    EXPECT_EQ(m_upCarousel->GetSelectedPageIndex(), 1);

    // A different list does rebuild the strip. One page is left, so the indicator goes while the
    // root stays; the empty list after it hides the root as well.
    m_service.Script({{4, "b"}});
    Deliver(nullptr, ktvpokerlib::IKtvPokerPromoBannersService::ZRM_KTVPOKERLIB_PROMO_BANNERS_LIST_UPDATED);
    EXPECT_EQ(PageIds(), (std::vector<std::string>{"4:b"}));
    EXPECT_FALSE(Object("PageIndicator")->GetVisible());
    EXPECT_TRUE(Object("")->GetVisible());
    m_service.Script({});
    Deliver(nullptr, ktvpokerlib::IKtvPokerPromoBannersService::ZRM_KTVPOKERLIB_PROMO_BANNERS_LIST_UPDATED);
    EXPECT_FALSE(Object("")->GetVisible());
}

TEST_F(PromoBannersCarouselTest, TheAdapterRecyclesOnlyInstancesWhosePageWasDetached)
{
    // Used with "hiding", where type 3 has a single entry, so four records make exactly four pages
    // and the indexes match the records.
    m_service.Script({{3, "a"}, {3, "b"}, {3, "c"}, {3, "d"}});
    Make(R"({"pagesSetupDataSectionId": "hiding"})");
    ASSERT_TRUE(m_upCarousel->Show(true));
    Deliver("PageSwitch", CKtvPokerLobbyPromoBannersCarousel::ZRM_PAGE_CHANGE_COMPLETED, CKtvVariant(0));
    std::shared_ptr<CKtvPokerLobbyPromoBannersCarousel::CPageSwitchAdapter> spAdapter = m_upCarousel->GetAdapter();
    // The page switch calls its adapter under the stage lock.
    ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
    EXPECT_EQ(spAdapter->GetPagesCount(), 4);
    // Indexes just below and just above the range 0 to 3 give no object.
    EXPECT_FALSE(spAdapter->GetPageContainerInstance(-1));
    EXPECT_FALSE(spAdapter->GetPageContainerInstance(4));
    // None of these pages is detached in between, so each request needs an instance of its own.
    // Page 0 was already bound by Show, so the count ends at 3.
    std::shared_ptr<libzarn::IDisplayObject> spFirst = spAdapter->GetPageContainerInstance(0);
    std::shared_ptr<libzarn::IDisplayObject> spSecond = spAdapter->GetPageContainerInstance(1);
    std::shared_ptr<libzarn::IDisplayObject> spThird = spAdapter->GetPageContainerInstance(2);
    EXPECT_NE(spSecond, spFirst);
    EXPECT_NE(spThird, spSecond) << "a neighbour still on screen is not taken over";
    EXPECT_NE(spThird, spFirst);
    EXPECT_EQ(m_upCarousel->GetPageInstancesCount(), 3u);
    // Detaching hides the instance and frees it for another index. Page 3 then gets the same root,
    // visible again and bound to "d", without a fourth instance.
    spAdapter->DetachPage(0, spFirst);
    EXPECT_FALSE(spFirst->GetVisible());
    EXPECT_EQ(spAdapter->GetPageContainerInstance(3), spFirst) << "a detached instance is taken over";
    EXPECT_TRUE(spFirst->GetVisible());
    EXPECT_EQ(m_upCarousel->GetPageInstancesCount(), 3u);
    EXPECT_EQ(m_spShared->vecLog.back(), "3 show d");
    // Index 1 was never detached, so it is still bound to its instance and gets that one back.
    EXPECT_EQ(spAdapter->GetPageContainerInstance(1), spSecond) << "the instance bound to the index comes back";
    // Index 7 is outside the list. No check follows: the adapter just has to get through the call.
    spAdapter->DetachPage(7, spFirst);
}

TEST_F(PromoBannersCarouselTest, DetachesDuringAnOrientationChangeLeaveThePagesShown)
{
    m_service.Script({{3, "a"}, {4, "b"}});
    Make();
    ASSERT_TRUE(m_upCarousel->Show(true));
    // The root is hidden for the change, but the log gains no "3 hide a": the page itself is not
    // told to hide.
    m_upCarousel->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    EXPECT_EQ(m_spShared->vecLog, (std::vector<std::string>{"3 show a"}));
    EXPECT_FALSE(Object("")->GetVisible());
    // Afterwards the root is visible again, and the page switch holds the same adapter object, not
    // a new one.
    m_upCarousel->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_upHarness->Stage());
    EXPECT_TRUE(Object("")->GetVisible());
    EXPECT_EQ(PageSwitch()->GetPageSwitchAdapter(), m_upCarousel->GetAdapter());
}

TEST_F(PromoBannersCarouselTest, ADisconnectionEmptiesTheListButKeepsTheInstances)
{
    m_service.Script({{3, "a"}, {4, "b"}});
    Make();
    ASSERT_TRUE(m_upCarousel->Show(true));
    // The message is passed on, so other receivers still get it after the carousel has reset
    // itself.
    EXPECT_EQ(Deliver(nullptr, CKtvPokerLobbyPromoBannersCarousel::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED),
              libzarn::IWindowMessageCallback::MESSAGE_PASSED_ON);
    EXPECT_TRUE(m_upCarousel->GetPages().empty());
    EXPECT_FALSE(PageSwitch()->GetPageSwitchAdapter());
    // The one instance made by Show is hidden but kept, ready to be bound again when a list
    // returns.
    EXPECT_EQ(m_upCarousel->GetPageInstancesCount(), 1u);
    EXPECT_EQ(m_spShared->vecLog.back(), "3 hide a");
}

TEST_F(PromoBannersCarouselTest, TheDynamicCategoryFollowsTheAnswerAndTheListeners)
{
    m_service.Script({{3, "a"}});
    // Answers are indexes into "gameTypeCategoryByResponseMsg". Listener entries pair a list of
    // message ids with a category. Id 120102 is listed twice and "sng" is expected, so the first
    // match counts. The last two entries do not have that shape, so 120103 must change nothing.
    Make(R"({"pagesSetupDataSectionId": "section", "dynamicGameTypeCategory": true,
             "dynamicGameTypeCategoryMessageListeners": [[[120102], "sng"], [[120102], "late"], [120103], [[1], 2, 3]],
             "msgIdRequestCurrentGameCategory": 120100, "msgIdResponseCurrentGameCategory": 120101,
             "gameTypeCategoryByResponseMsg": ["cash", "mtt"]})");
    ASSERT_TRUE(m_upCarousel->Show(true));
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(m_upHarness->Posted(120100).size(), 1u) << "the owner is asked for its category";
    // The rows run on one carousel and build on each other; a notice is due only when the category
    // really changes. Answer 1 gives "mtt" with a notice, then again without one. Answer 5 lies
    // past the two names and gives an empty category with a notice. After that, -1, the text "0"
    // and id 120103 leave it empty, so nothing is posted.
    struct SCase {
        int nId;
        CKtvVariant payload;
        const char* pszCategory;
        bool bNotice;
    } const cases[] = {
        {RESPONSE_ID, CKtvVariant(1), "mtt", true},
        {RESPONSE_ID, CKtvVariant(1), "mtt", false},
        {LISTENER_ID, CKtvVariant(), "sng", true},
        {RESPONSE_ID, CKtvVariant(5), "", true},
        {RESPONSE_ID, CKtvVariant(-1), "", false},
        {RESPONSE_ID, CKtvVariant("0"), "", false},
        {120103, CKtvVariant(), "", false},
    };
    for (const SCase& test : cases) {
        // Cleared for each row, so the count below belongs to this row's message alone.
        m_upHarness->ClearPosted();
        EXPECT_EQ(Deliver("", test.nId, test.payload), libzarn::IWindowMessageCallback::MESSAGE_PASSED_ON);
        EXPECT_EQ(m_upCarousel->GetGameTypeCategory(), test.pszCategory) << test.nId;
        // The service was last asked with the same category, so the list matches what the carousel
        // reports.
        EXPECT_EQ(m_service.vecCategories.back(), test.pszCategory) << test.nId;
        ASSERT_TRUE(m_upHarness->Pump());
        const auto vecNotices = m_upHarness->Posted(CKtvPokerLobbyPromoBannersCarousel::ZRM_KTVPOKERLIB_PROMO_BANNERS_CATEGORY_CHANGED);
        ASSERT_EQ(vecNotices.size(), test.bNotice ? 1u : 0u) << test.nId;
        if (test.bNotice) {
            EXPECT_EQ(vecNotices[0].payload.AsString(), test.pszCategory);
        }
    }
}

// A page instance shown again keeps its banner's data, and carries the category of the moment it is shown.
TEST_F(PromoBannersCarouselTest, APageShownAgainCarriesTheCurrentCategory)
{
    CFakeBannerPage* pPage = nullptr;
    // Replaces the fixture's factory for type 3 to get hold of the page. pPage is captured by
    // reference, so the factory must not be called after this test body has ended.
    CKtvPokerLobbyPromoBannersCarousel::RegisterBannerPageFactory(3, [this, &pPage] {
        auto upPage = std::make_unique<CFakeBannerPage>(3, m_spShared);
        pPage = upPage.get();
        return upPage;
    });
    m_service.Script({{3, "a"}});
    Make(R"({"pagesSetupDataSectionId": "section", "dynamicGameTypeCategory": true,
             "msgIdResponseCurrentGameCategory": 120101, "gameTypeCategoryByResponseMsg": ["cash", "mtt"]})");
    ASSERT_TRUE(m_upCarousel->Show(true));
    std::shared_ptr<CKtvPokerLobbyPromoBannersCarousel::CPageSwitchAdapter> spAdapter = m_upCarousel->GetAdapter();
    // Detaches page 0 and asks for it again, so the page is shown anew and its parameters are
    // those of this moment. Returns the banner id, a space and the category, such as "a cash".
    auto fnShownCategory = [&]() -> std::string {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        spAdapter->DetachPage(0, nullptr);
        if (!spAdapter->GetPageContainerInstance(0) || !pPage)
            return "<no page>";
        // The category lies one level down, in the map under PARENT_DATA_KEY. If that map or the
        // category is missing, the text after the space is empty.
        const CKtvVariant* pParent = ktvpokerlib::dbread::Find(pPage->ShowParams(), CKtvPokerLobbyPromoBannersCarousel::PARENT_DATA_KEY);
        return pPage->BannerId() + " " +
               std::string(ktvpokerlib::dbread::String(pParent ? ktvpokerlib::dbread::Find(*pParent, "gameTypeCategory") : nullptr));
    };
    // No answer has come yet, so the category is still the section's "cash".
    EXPECT_EQ(fnShownCategory(), "a cash");
    EXPECT_EQ(fnShownCategory(), "a cash") << "shown again";
    // Answer 1 picks "mtt" and 0 picks "cash". Answer 5 is past the end of the list, so just "a "
    // remains, with its trailing space.
    for (const auto& [nAnswer, pszExpected] : {std::pair<int, const char*>{1, "a mtt"}, {0, "a cash"}, {5, "a "}}) {
        Deliver("", RESPONSE_ID, CKtvVariant(nAnswer));
        EXPECT_EQ(fnShownCategory(), pszExpected) << nAnswer;
    }
}

// The adapter answers the root the instance shows now, also once the instance built another one.
TEST_F(PromoBannersCarouselTest, AnInstanceWithANewRootIsAnsweredWithIt)
{
    CFakeBannerPage* pPage = nullptr;
    CKtvPokerLobbyPromoBannersCarousel::RegisterBannerPageFactory(3, [this, &pPage] {
        auto upPage = std::make_unique<CFakeBannerPage>(3, m_spShared);
        pPage = upPage.get();
        return upPage;
    });
    m_service.Script({{3, "a"}});
    Make();
    ASSERT_TRUE(m_upCarousel->Show(true));
    ASSERT_TRUE(pPage);
    std::shared_ptr<CKtvPokerLobbyPromoBannersCarousel::CPageSwitchAdapter> spAdapter = m_upCarousel->GetAdapter();
    ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
    // Show has already bound page 0, so it is detached first; the next request then shows the page
    // again.
    spAdapter->DetachPage(0, nullptr);
    std::shared_ptr<libzarn::IDisplayObject> spFirst = spAdapter->GetPageContainerInstance(0);
    ASSERT_TRUE(spFirst);
    EXPECT_EQ(spFirst.get(), pPage->GetPageContainerDispObject());
    spAdapter->DetachPage(0, spFirst);
    EXPECT_EQ(spAdapter->GetPageContainerInstance(0), spFirst) << "the same root again";
    spAdapter->DetachPage(0, spFirst);
    // The page gives up its root while the adapter still knows the instance. An adapter that
    // remembered the first root would answer with an object the page no longer uses.
    pPage->DropRoot();
    std::shared_ptr<libzarn::IDisplayObject> spSecond = spAdapter->GetPageContainerInstance(0);
    ASSERT_TRUE(spSecond);
    // spFirst still holds the old root, so the new object cannot lie at the same address and the
    // comparison is meaningful.
    EXPECT_NE(spSecond, spFirst);
    EXPECT_EQ(spSecond.get(), pPage->GetPageContainerDispObject());
    EXPECT_TRUE(spSecond->GetVisible());
}

TEST_F(PromoBannersCarouselTest, DestroyingTheCarouselLeavesItsPageSwitchWithoutIt)
{
    m_service.Script({{3, "a"}, {4, "b"}});
    Make();
    ASSERT_TRUE(m_upCarousel->Show(true));
    // Keeps the adapter alive past the carousel, as a page switch that still holds it could do.
    std::shared_ptr<CKtvPokerLobbyPromoBannersCarousel::CPageSwitchAdapter> spAdapter = m_upCarousel->GetAdapter();
    m_upCarousel.reset();
    EXPECT_FALSE(PageSwitch()->GetPageSwitchAdapter());
    // Without its carousel the adapter reports no pages, gives no object and accepts a detach.
    EXPECT_EQ(spAdapter->GetPagesCount(), 0);
    EXPECT_FALSE(spAdapter->GetPageContainerInstance(0));
    spAdapter->DetachPage(0, nullptr);
    // Puts the orphaned adapter back on the living page switch and selects a page. That must
    // neither reach the destroyed carousel nor create a page, which the count of 0 confirms.
    PageSwitch()->SetPageSwitchAdapter(spAdapter);
    PageSwitch()->SetSelectedPageIndex(1);
    EXPECT_EQ(m_spShared->nAlive, 0);
}

TEST_F(PromoBannersCarouselTest, APageWhoseCreateFailsGivesNoObject)
{
    // Set before Show, because showing already asks for the first page, which is of type 3.
    m_spShared->setFailingCreate = {3};
    m_service.Script({{3, "a"}, {4, "b"}});
    Make();
    ASSERT_TRUE(m_upCarousel->Show(true));
    EXPECT_FALSE(m_upCarousel->GetAdapter()->GetPageContainerInstance(0));
    // The pages are 3:a, 3:a and 4:b, so index 2 is the first page of type 4.
    EXPECT_TRUE(m_upCarousel->GetAdapter()->GetPageContainerInstance(2)) << "the page of the other type";
    // Only the page of type 4 is alive; the instances of type 3 whose creation failed were not
    // kept.
    EXPECT_EQ(m_spShared->nAlive, 1);
}

} // namespace
