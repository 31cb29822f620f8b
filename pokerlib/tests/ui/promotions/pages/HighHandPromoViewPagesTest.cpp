// The high hand page hosted in a view harness as the promotions window drives it, against the real high hand table
// fed recorded "besthandspromo" payloads on a frozen server clock, and real digit cells: the countdown cells, the
// cards and leaders of both hands, the phase changes between periods, the clock's timer and the promotion's end.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/tests/support/CManualClock.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBHighHandPromoTable.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/tests/support/CFakeTextureServices.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CPromotionsTestDatabase.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CStubPromotionProviderItem.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/promotions/support/CPromotionPageReader.h"
#include "pokerlib/ui/promotions/pages/CHighHandPromoViewPages.h"

using ktvpokerlib::CHighHandPromoViewPages;
using ktvpokertest::CViewHarnessModule;

namespace {

// The starting time of the tests in seconds. It lies 10000 seconds after the start of the
// eligibility window in SetUp and 900000 before its stop; a test moves on from it with SetNow.
constexpr int64_t HIGH_HAND_NOW = 1'800'000'000;

// Leaves token, eligibility and clock to the base and adds the high hand table, so a test can feed
// records and move the time without a session.
class CHighHandDatabase : public ktvpokertest::CPromotionsTestDatabase {
public:
    CHighHandDatabase() : CPromotionsTestDatabase(HIGH_HAND_NOW) {}
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        // The identifier is matched by its text, and the table is cast to its interface before it
        // leaves as void*, because that is the type the caller casts back to.
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBHighHandPromoTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBHighHandPromoTable*>(&highHand);
            return true;
        }
        return CPromotionsTestDatabase::QueryAppDBTable(pszIID, ppTable);
    }
    ktvpokerlib::CKtvPokerDBHighHandPromoTable highHand{this};
};

class CDeckTextureServices : public ktvpokertest::CFakeTextureServices {
public:
    TKtvString<char> GetCurrentCardsDeckId() override { return "Classic"; }
};

// One hand's layout with nCards image slots. Each image brings its own leading comma, so zero
// cards would still give valid JSON. HandItem(2, 2) gives hhItem2 with hhItem2Card0 and
// hhItem2Card1.
std::string HandItem(int n, int nCards)
{
    const std::string strId = "hhItem" + std::to_string(n);
    std::string strCards;
    for (int k = 0; k < nCards; ++k)
        strCards += R"(,{"type": "image", "id": ")" + strId + "Card" + std::to_string(k) + R"(", "width": 20, "height": 30})";
    return R"({"type": "framelayout", "id": ")" + strId + R"(", "children": [
        {"type": "text", "id": ")" + strId + R"(TextHandValue", "width": 100, "height": 20},
        {"type": "text", "id": ")" + strId + R"(TextAlias", "width": 100, "height": 20})" + strCards + "]}";
}

// The leading comma of each cell means the text must follow a first child; in both phases that is
// the hour container.
std::string Cells(const char* pszKind)
{
    std::string strCells;
    for (int n = 0; n < 6; ++n)
        strCells += R"(,{"type": "digitaldigitcell", "id": "hh)" + std::string(pszKind) + "Digit" + std::to_string(n) +
                    R"(", "width": 10})";
    return strCells;
}

// Hand 0 has seven slots and hand 1 four, more than the records fill. The third item has no
// campaign behind it and is there to show that the page hides it.
std::string HighHandDefinitions()
{
    return R"({"defHighHandPromoViewLandscape": {"type": "framelayout", "id": "hh", "width": 400, "height": 300,
        "children": [)" + HandItem(0, 7) + "," + HandItem(1, 4) + "," + HandItem(2, 2) + R"(,
          {"type": "framelayout", "id": "hhReadMoreLayout"},
          {"type": "text", "id": "hhTextExpiredValue", "width": 200, "height": 20},
          {"type": "framelayout", "id": "hhContainerPhaseActive", "children": [
            {"type": "framelayout", "id": "hhTimeToFinishHourDigitsContainer"})" + Cells("TimeToFinish") + R"(]},
          {"type": "framelayout", "id": "hhContainerPhaseNotActive", "children": [
            {"type": "framelayout", "id": "hhTimeToStartHourDigitsContainer"})" + Cells("TimeToStart") + R"(]}]}})";
}

// Builds one record from absolute times. With a null pszLead the "lead" key is left out
// altogether, as for a period in which no hand has won yet; otherwise it must be a complete JSON
// value.
std::string Campaign(const char* pszType, int64_t nStart, int64_t nEnd, const char* pszLead)
{
    return std::string(R"({"campaignType":")") + pszType + R"(","periodStart":)" + std::to_string(nStart) +
           R"(,"periodEnd":)" + std::to_string(nEnd) + (pszLead ? std::string(R"(,"lead":)") + pszLead : "") + "}";
}

class HighHandPromoViewPagesTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        if (!pCreator->IsObjectRegisteredByType("digitaldigitcell"))
            pCreator->Register("digitaldigitcell", &ktvpokerlib::CDigitalDigitCell::CreateWithInit);
        // The token must be set and the eligibility parsed before a page is made, since the page
        // shows itself only while the promotion runs.
        m_spDatabase->SetToken(R"({"jurisdiction":"SE","promopriority":{"besthand":5}})");
        ASSERT_TRUE(m_spDatabase->m_eligibility.Parse(
            ktvpokertest::Json(R"({"besthand":{"start":1799990000,"stop":1800900000}})")));
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            // The flag is read at each query, so a test may clear it after SetUp, as long as it
            // does so before making the page.
            if (!m_bTextures || std::strcmp(pszIID, ktvpokerlib::IKtvPokerTextureServices::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IKtvPokerTextureServices*>(&m_textures);
            return true;
        });
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(R"({"type": "framelayout", "id": "pages", "width": 400, "height": 300})"));
        m_definitions = CViewHarnessModule::Definitions(HighHandDefinitions());
    }
    void TearDown() override
    {
        // The page was created under the harness's "pages" object and has to go before it. The
        // factory is reset last, which also drops the lambda holding this fixture.
        m_upPage.reset();
        m_upHarness.reset();
        CKtvPokerLibApplicationFactory::Reset();
    }

    // Changes the table alone. A page already shown learns of it through Updated, so a test that
    // feeds a second record has to call both.
    void Feed(const std::string& strPayload) { ASSERT_TRUE(m_spDatabase->highHand.Update(ktvpokertest::Json(strPayload.c_str()))); }
    // Keeps the order the page needs: created under its parent, given its promotion, then shown.
    // The records fed before this call are what it shows first.
    void MakePage()
    {
        m_upPage = std::make_unique<CHighHandPromoViewPages>();
        ASSERT_TRUE(m_upPage->Create(&m_item, m_upHarness->Find("pages"), &m_definitions));
        m_upPage->SetPromotionProviderItem(&m_item);
        ASSERT_TRUE(m_upPage->Show(true));
    }
    // Hands the page the table's notice directly, so the refresh is done when the call returns and
    // no waiting is needed.
    void Updated()
    {
        m_upPage->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_HIGH_HAND_PROMO_TABLE_UPDATED, CKtvVariant());
    }
    // Plays one beat of the clock without waiting for it. The sender is the container of the
    // running phase even while the waiting phase is shown, because that object carries the timer
    // for both.
    void Tick() { m_upPage->OnMessage(Object("hhContainerPhaseActive"), libzarn::ZRM_STAGE_TIMER, CKtvVariant()); }
    libzarn::IDisplayObject* Object(const std::string& strId) const { return Reader().Object(strId); }
    bool Visible(const std::string& strId) const { return Reader().Visible(strId); }
    std::string Text(const std::string& strId) const { return Reader().Text(strId); }
    ktvpokertest::CPromotionPageReader Reader() const { return ktvpokertest::CPromotionPageReader(m_upHarness.get()); }
    // The six cells as one string, with a dot for a blank cell: "030205" for three hours, two
    // minutes and five seconds, "......" when nothing is lit.
    std::string Digits(const char* pszKind) const { return Reader().Digits("hh" + std::string(pszKind) + "Digit"); }
    // The name of the texture in a card slot, or an empty string if the object is no image. The
    // slot must exist in the layout, since the looked-up object is used without a check.
    std::string CardTexture(int nItem, int nCard) const
    {
        auto* pImage = static_cast<libzarn::IImage*>(
            Object("hhItem" + std::to_string(nItem) + "Card" + std::to_string(nCard))
                ->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE));
        std::string strName;
        if (pImage)
            pImage->GetTextureName(strName);
        return strName;
    }

    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::shared_ptr<CHighHandDatabase> m_spDatabase = std::make_shared<CHighHandDatabase>();
    CDeckTextureServices m_textures;
    // Cleared by a test that wants the page to find no texture services.
    bool m_bTextures = true;
    ktvpokertest::CStubPromotionProviderItem m_item;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::unique_ptr<CHighHandPromoViewPages> m_upPage;
};

// Needs neither page nor fixture, because the seconds left go in and the finished text comes out.
TEST(HighHandPromoViewPagesCountdown, SixCellsReadHoursMinutesAndSecondsAndBlankOutsideTwoDays)
{
    // nStartCell is the first cell to be written. It is 2 when less than an hour is left: the text
    // still has six digits, but the two hour cells are passed over and their container is hidden.
    struct SCase {
        int64_t nLeft;
        bool bBlank;
        const char* pszText;
        size_t nStartCell;
        bool bHours;
    };
    // The cases sit on the limits. 3599 seconds are 59:59 without hours, while 3600 is the first
    // value with them. 172799 gives 47:59:59, the longest time shown, and 172800 is already blank.
    // Zero and negative values are blank too, and the two extremes of the type must not overflow
    // on the way.
    const SCase cases[] = {
        {3 * 3600 + 2 * 60 + 5, false, "030205", 0, true},
        {59 * 60 + 59, false, "005959", 2, false},
        {3600, false, "010000", 0, true},
        {1, false, "000001", 2, false},
        {2 * 86400 - 1, false, "475959", 0, true},
        {2 * 86400, true, "", 0, false},
        {0, true, "", 0, false},
        {-1, true, "", 0, false},
        {INT64_MIN, true, "", 0, false},
        {INT64_MAX, true, "", 0, false},
    };
    // The seconds are added to each message, as the line number alone would not tell which case
    // failed.
    for (const SCase& c : cases) {
        const auto countdown = CHighHandPromoViewPages::CountdownFor(c.nLeft);
        EXPECT_EQ(countdown.bBlank, c.bBlank) << c.nLeft;
        EXPECT_EQ(countdown.strText, c.pszText) << c.nLeft;
        EXPECT_EQ(countdown.nStartCell, c.nStartCell) << c.nLeft;
        EXPECT_EQ(countdown.bHoursShown, c.bHours) << c.nLeft;
    }
}

TEST(HighHandPromoViewPagesCountdown, CardTexturesAreTheDecksLowerCaseCardCodes)
{
    EXPECT_STREQ(CHighHandPromoViewPages::CardTextureName("Classic", "Ah").c_str(), "classic/card-ah");
    // Empty names get no special treatment: the fixed middle part "/card-" remains.
    EXPECT_STREQ(CHighHandPromoViewPages::CardTextureName("", "").c_str(), "/card-");
}

TEST_F(HighHandPromoViewPagesTest, TheRunningPeriodShowsBothHandsAndCountsDownToItsEnd)
{
    // "KD" is written in capitals to show that the whole code is lowered, not just the suit. The
    // end is 10925 seconds ahead.
    Feed(Campaign("texasHighHand", HIGH_HAND_NOW - 60, HIGH_HAND_NOW + 3 * 3600 + 2 * 60 + 5,
                  R"({"winningHand":["Ah","KD","Qh","Jh","Th"],"handName":"Royal","leaders":["ann"]})"));
    // Ends after 7200 seconds, earlier than the Hold'em period, yet the countdown below follows
    // the Hold'em record. The empty leaders list is what hides the alias of this hand.
    Feed(Campaign("omahaHighHand", HIGH_HAND_NOW - 60, HIGH_HAND_NOW + 7200,
                  R"({"winningHand":["2c","3c"],"handName":"Pair","leaders":[]})"));
    MakePage();
    EXPECT_TRUE(Visible("hhContainerPhaseActive"));
    EXPECT_FALSE(Visible("hhContainerPhaseNotActive"));
    EXPECT_EQ(Digits("TimeToFinish"), "030205");
    EXPECT_TRUE(Visible("hhTimeToFinishHourDigitsContainer"));
    EXPECT_EQ(Digits("TimeToStart"), "......") << "blanked when the objects were found";
    EXPECT_EQ(Text("hhItem0TextHandValue"), "Royal");
    EXPECT_EQ(Text("hhItem0TextAlias"), "ann");
    EXPECT_TRUE(Visible("hhItem0TextAlias"));
    // Five cards for seven slots: 0 to 4 are shown, 5 and 6 are hidden.
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(Visible("hhItem0Card" + std::to_string(k)), k < 5) << k;
    EXPECT_EQ(CardTexture(0, 0), "classic/card-ah");
    EXPECT_EQ(CardTexture(0, 1), "classic/card-kd");
    EXPECT_TRUE(Visible("hhItem1"));
    EXPECT_FALSE(Visible("hhItem1TextAlias")) << "no leader";
    EXPECT_FALSE(Visible("hhItem2")) << "a third item is always hidden";
    // In milliseconds. Four beats a second keep the display less than a second behind the server
    // clock.
    EXPECT_EQ(Object("hhContainerPhaseActive")->GetTimerSetValue(), 250);

    // 59:59 before the end: the hour cells keep what they had and their container hides.
    CHighHandDatabase::SetNow(HIGH_HAND_NOW + 2 * 3600 + 2 * 60 + 6);
    // The clock has moved 7326 of the 10925 seconds, which leaves 3599. Writing starts at cell 2,
    // so the "03" from before stays in the hidden hour cells and the six read "035959".
    Tick();
    EXPECT_EQ(Digits("TimeToFinish"), "035959");
    EXPECT_FALSE(Visible("hhTimeToFinishHourDigitsContainer"));
}

TEST_F(HighHandPromoViewPagesTest, BetweenPeriodsTheWaitingPhaseCountsDownToTheNextStart)
{
    // Runs from 600 seconds before now to 600 after. The record has no leaders key at all, which
    // the table must accept.
    Feed(Campaign("texasHighHand", HIGH_HAND_NOW - 600, HIGH_HAND_NOW + 600, R"({"winningHand":["Ah"],"handName":"High"})"));
    MakePage();
    ASSERT_TRUE(Visible("hhContainerPhaseActive"));

    // The period ends; the next one starts in 30 minutes.
    CHighHandDatabase::SetNow(HIGH_HAND_NOW + 600);
    // The clock stands on the end of the first period, and this start is 2400 - 600 = 1800 seconds
    // away. No lead is given, because the period has not begun.
    Feed(Campaign("texasHighHand", HIGH_HAND_NOW + 2400, HIGH_HAND_NOW + 6000, nullptr));
    Updated();
    EXPECT_FALSE(Visible("hhContainerPhaseActive"));
    EXPECT_TRUE(Visible("hhContainerPhaseNotActive"));
    // The first two characters are left out: with less than an hour to go the hour cells are not
    // written, so what they hold does not matter here.
    EXPECT_EQ(Digits("TimeToStart").substr(2), "3000");
    Tick();
    EXPECT_EQ(Digits("TimeToStart").substr(2), "3000") << "the tick counts down to the start while waiting";

    // The same next start again changes nothing; no next period hides the waiting phase too.
    Updated();
    EXPECT_TRUE(Visible("hhContainerPhaseNotActive"));
    m_spDatabase->highHand.Reset();
    // The clock is 600 seconds past the starting time, so this period ended 3600 seconds ago.
    // After the Reset it is the one record fed, and neither a start nor an end lies ahead to count
    // down to.
    Feed(Campaign("texasHighHand", HIGH_HAND_NOW - 6000, HIGH_HAND_NOW - 3000, nullptr));
    Updated();
    EXPECT_FALSE(Visible("hhContainerPhaseActive"));
    EXPECT_FALSE(Visible("hhContainerPhaseNotActive"));

    // A new running period shows the active phase again.
    Feed(Campaign("texasHighHand", HIGH_HAND_NOW, HIGH_HAND_NOW + 3 * 86400, R"({"winningHand":["Ah"],"handName":"High"})"));
    Updated();
    EXPECT_TRUE(Visible("hhContainerPhaseActive"));
    EXPECT_FALSE(Visible("hhContainerPhaseNotActive"));
    EXPECT_EQ(Digits("TimeToFinish"), "......") << "three days away: blank";
}

TEST_F(HighHandPromoViewPagesTest, WithoutTextureServicesNoCardShowsAndTheEndHidesThePage)
{
    // Has to come before MakePage, which is when the page first fills its cards.
    m_bTextures = false;
    Feed(Campaign("texasHighHand", HIGH_HAND_NOW - 60, HIGH_HAND_NOW + 60,
                  R"({"winningHand":["Ah","Kd"],"handName":"High","leaders":["bo"]})"));
    MakePage();
    // The hand itself stays in view: missing textures cost the cards, not the item.
    EXPECT_TRUE(Visible("hhItem0"));
    for (int k = 0; k < 7; ++k)
        EXPECT_FALSE(Visible("hhItem0Card" + std::to_string(k))) << k;
    EXPECT_FALSE(Visible("hhItem1")) << "no Omaha hand";
    EXPECT_FALSE(Text("hhTextExpiredValue").empty());

    // Exactly the stop value of the eligibility window, so the promotion counts as over from that
    // second on, not from the one after it.
    CHighHandDatabase::SetNow(1800900000);
    Updated();
    EXPECT_FALSE(m_upPage->GetVisible()) << "the promotion is over";
    // Zero means no timer is set: the hidden page must not keep ticking.
    EXPECT_EQ(Object("hhContainerPhaseActive")->GetTimerSetValue(), 0);
}

// The other tests call OnMessage themselves. Here the container's own timer has to fire and its
// message has to find its way through the window to the page.
TEST_F(HighHandPromoViewPagesTest, TheClockOfTheActivePhaseTicksThroughTheWindow)
{
    Feed(Campaign("texasHighHand", HIGH_HAND_NOW - 60, HIGH_HAND_NOW + 600, R"({"winningHand":["Ah"],"handName":"High"})"));
    // Held by a shared pointer because the window's callback registration takes one. m_upPage
    // stays empty in this test.
    auto spPage = std::make_shared<CHighHandPromoViewPages>();
    ASSERT_TRUE(spPage->Create(&m_item, m_upHarness->Find("pages"), &m_definitions));
    spPage->SetPromotionProviderItem(&m_item);
    // The clock's container runs on a clock the test moves; its tick reaches the page as a window message.
    ASSERT_TRUE(spPage->Show(true));
    auto spManual = std::make_shared<ktvtest::CManualClock>();
    // SetClock and UpdateFrame are called on the concrete class, so the interface pointer is cast
    // down and the result checked.
    auto* pContainer = dynamic_cast<libzarn::CDisplayObject*>(Object("hhContainerPhaseActive"));
    ASSERT_NE(pContainer, nullptr);
    // The stage is locked around each change to the container, so that it is not altered in the
    // middle of a frame.
    m_upHarness->Stage()->Lock();
    pContainer->SetClock(spManual);
    // Show has already started this timer on the ordinary clock. Setting it again after the change
    // makes its 250 ms count on the manual one.
    pContainer->SetTimer(250, true);
    m_upHarness->Stage()->Unlock();
    ASSERT_EQ(Digits("TimeToFinish").substr(2), "1000");
    libzarn::IWindow* pWindow = ktvpokertest::CHeadlessFramework::RootWindow();
    pWindow->RegisterWindowMessageCallback(spPage);
    // Two clocks are in play: this one decides what the digits say, 599 seconds or 09:59, and the
    // manual one merely decides when the timer fires.
    CHighHandDatabase::SetNow(HIGH_HAND_NOW + 1);
    m_upHarness->Stage()->Lock();
    // Exactly one interval, so the timer is due at the next frame. The manual clock moves by this
    // call alone, and UpdateFrame then gives the container the chance to notice.
    spManual->AdvanceMs(250);
    pContainer->UpdateFrame(16);
    m_upHarness->Stage()->Unlock();
    // The message may reach the page some time after UpdateFrame, so the digits are polled. The
    // limit of 10 seconds is measured on the real steady clock, which neither test clock affects.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool bTicked = false;
    while (!bTicked && std::chrono::steady_clock::now() < deadline) {
        m_upHarness->Stage()->Lock();
        bTicked = Digits("TimeToFinish").substr(2) == "0959";
        m_upHarness->Stage()->Unlock();
        // Sleeps with the stage unlocked; holding the lock here could keep the awaited update from
        // happening.
        if (!bTicked)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Taken off before the page is hidden and released, so the window does not go on calling it.
    // The local page is gone by the time TearDown destroys the harness.
    pWindow->UnregisterWindowMessageCallback(spPage);
    EXPECT_TRUE(bTicked) << Digits("TimeToFinish");
    spPage->Show(false);
}

} // namespace
