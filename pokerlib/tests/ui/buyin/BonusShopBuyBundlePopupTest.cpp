// The bonus-shop bundle purchase popup in the view harness, its requests recorded instead of sent: the counter's
// range, the total and the bundle's description, the purchases Submit sends, when Submit is refused, closing, the
// slider moved on another thread, and the frames the window draws.

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/displayobject/sliders/CSlider.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CRequestRecorder.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/buyin/support/BundlePopupDefinition.h"
#include "pokerlib/tests/ui/buyin/support/CBundleDatabase.h"
#include "pokerlib/ui/buyin/CKtvPokerBonusShopBuyBundlePopup.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

using ktvpokerlib::CDateTimeUtil;
using ktvpokertest::Json;
using Popup = ktvpokerlib::CKtvPokerBonusShopBuyBundlePopup;

namespace {

// Tests the bundle popup from its plain rules up to the drawn window. CountLimit and
// ReadBundleItem are checked by tables of cases without a popup; the fixture then adds a harness,
// a fixed clock, a test database and a recorder for requests. Open chooses the bundle and sets the
// slider's range, the slider or the counter ends change the count, and Submit turns the count into
// that many "buybundle" requests. Posted messages take effect in Pump, so a test that posts one
// has to pump before it checks the result.
constexpr int64_t NOW = 1'800'000'000;
// Seconds in a day. Validity is cut to whole days, so 172800 seconds are 2 days and 86399 are 0.
constexpr int64_t DAY = 86400;

// Bundle 5: a cash-game ticket for 1000 points that unlocks after a turnover of 50 and stays 3 days; 6: a plain
// item for 400 points valid 2 days; 7: a plain item valid 86399 seconds; 8: free; 9: no price.
constexpr const char* BUNDLES = R"({"bundles": [
    {"bundleid": 5, "price": 1000, "items": [{"itemtype": "cgticket", "reqturnover": 50, "expirytime": 259200}]},
    {"bundleid": 6, "price": 400, "items": [{"itemtype": "ticket", "expirytime": 172800}]},
    {"bundleid": 7, "price": 100, "items": [{"itemtype": "ticket", "expirytime": 86399}]},
    {"bundleid": 8, "price": 0, "items": []},
    {"bundleid": 9, "items": [{"itemtype": "ticket"}]}]})";

class BonusShopBuyBundlePopupTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // Fixed before the popup exists, so that the days left do not depend on when the test
        // runs.
        CDateTimeUtil::SetFixedTime(NOW);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
        m_localizer.Labels({{"bonusShop.seeFlopsToUnlockMoney", "See {0} flops to unlock"},
                            {"bonusShop.expires2", "Valid {0} days"},
                            {"bonusShop.remainsActiveIfUsedInDays", "Active {0} days once used"}});
        m_spDatabase->m_bundles.Update(Json(BUNDLES));
        SetPoints(2500);
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_NE(m_upHarness->Build(ktvpokertest::BundlePopupDefinition("bundle")), nullptr);
    }
    void TearDown() override
    {
        // The popup goes before the harness it is bound to. Either may already be empty here,
        // since one test releases both by itself, and resetting an empty pointer does nothing.
        m_spPopup.reset();
        m_upHarness.reset();
        CKtvPokerLibApplicationFactory::Reset();
        // The fixed time is shared by the whole process and must not reach the next test.
        CDateTimeUtil::SetFixedTime(0);
    }
    // Kept out of SetUp so that a test can first change what the database holds, such as an empty
    // bundles table or other points.
    void MakePopup()
    {
        m_spPopup = std::make_shared<Popup>();
        ASSERT_TRUE(m_upHarness->Bind(m_spPopup, "bundle", nullptr));
    }
    void SetPoints(long long nPoints)
    {
        // Changes only the balance table. Tests that need an open popup to notice the new points
        // post ZRM_KTVPOKERLIB_BONUS_POINTS_UPDATED themselves.
        m_spDatabase->m_balance.UpdateBonusPoints(Json(("{\"balance\":" + std::to_string(nPoints) + "}").c_str()));
    }
    libzarn::IDisplayObject* Object(const char* pszSuffix) const
    {
        // An empty suffix gives the popup's own container, whose id is the bare prefix. The
        // pointer is not owning and is good only while the tree holds the object.
        return m_upHarness->Find(std::string("bundle") + pszSuffix).get();
    }
    std::string Text(const char* pszSuffix) const
    {
        auto* pField = static_cast<libzarn::ITextField*>(
            Object(pszSuffix)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return pField ? std::string(pField->GetText().c_str()) : "<none>";
    }
    // The cast gives null when the object is missing or is not a slider.
    ktvpokerlib::CSlider* Slider() const { return dynamic_cast<ktvpokerlib::CSlider*>(Object("Slider")); }
    bool SubmitEnabled() const { return Object("ButtonSubmit")->GetEnabled(); }
    void Click(const char* pszSuffix)
    {
        // Posting only queues the message; Pump delivers it, so the effect can be checked as soon
        // as Click returns.
        m_upHarness->Post(std::string("bundle") + pszSuffix, 514);
        ASSERT_TRUE(m_upHarness->Pump());
    }
    // The slider moved as a drag moves it: on a thread of its own, then the popup's messages handled.
    void Slide(int64_t nValue)
    {
        ktvpokerlib::CSlider* pSlider = Slider();
        // The slider is looked up on the test's thread, and the join comes before Pump, so
        // SetValue has finished by the time the popup's messages are handled.
        std::thread input([pSlider, nValue] { pSlider->SetValue(nValue); });
        input.join();
        ASSERT_TRUE(m_upHarness->Pump());
    }
    std::string Credits(int64_t nTotal) const
    {
        // Expected totals go through the same formatter object that the factory holds, so the
        // tests compare amounts and do not depend on the way credits are written.
        return m_spFormatter->FormatCredits(nTotal, libzarn::FORMAT_AMOUNT_CREDITS_GROUPED).c_str();
    }
    std::vector<std::string> Purchases() const { return m_requests.Params("buybundle"); }

    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    ktvpokertest::CRequestRecorder m_requests;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    std::shared_ptr<ktvpokertest::CBundleDatabase> m_spDatabase = std::make_shared<ktvpokertest::CBundleDatabase>();
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    // Declared last and so destroyed first, ahead of the harness and the database.
    std::shared_ptr<Popup> m_spPopup;
};

// The limit is points divided by price, kept between 1 and 10: 2500 / 1000 gives 2, 25000 / 1000 =
// 25 is cut to 10, and 999 / 1000 = 0 is raised to 1, so the counter has a valid position even
// when nothing can be paid for.
TEST(BonusShopBundleRulesTest, TheCountIsLimitedToWhatThePointsBuyAndToTen)
{
    // A price of zero or below gives 1 before any division, which covers both the division by zero
    // and the smallest int64_t divided by -1, whose result does not fit. The largest int64_t at
    // price 1 has to be limited before it is narrowed to int.
    struct SCase {
        int64_t nPoints, nPrice;
        int nLimit;
    } const cases[] = {
        {999, 1000, 1},  {1000, 1000, 1}, {2500, 1000, 2},  {25000, 1000, 10}, {2500, 0, 1},
        {2500, -5, 1},   {-100, 1000, 1}, {0, 0, 1},        {std::numeric_limits<int64_t>::max(), 1, 10},
        {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::max(), 1},
        {std::numeric_limits<int64_t>::min(), -1, 1},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(Popup::CountLimit(c.nPoints, c.nPrice), c.nLimit) << c.nPoints << " / " << c.nPrice;
    }
}

// An item may carry a lifetime in seconds, a fixed end time, or both, and the earlier end counts.
// With 864000 seconds (10 days) and an end at 1800172800, the latter is 172800 seconds after NOW,
// so the result is 2 days. An end already past gives 0.
TEST(BonusShopBundleRulesTest, ValidityDaysComeFromTheEarlierExpiryAndAreNeverNegative)
{
    // The largest unsigned 64-bit value is capped at 2^35 seconds before the arithmetic: as an end
    // time it leaves (2^35 - NOW) / DAY = 376848 days, as a lifetime 2^35 / DAY = 397682.
    struct SCase {
        const char* pszBundle;
        bool bCashGame;
        // A turnover is reported for a cash-game ticket only; a plain ticket with reqturnover 50
        // gives 0. Only the first item is read, so a ticket behind a malformed first entry does
        // not count, and wrong types or missing items give an item with no ticket, no turnover and
        // no days.
        int64_t nTurnover, nDays;
    } const cases[] = {
        {R"({"items": [{"expirytime": 172800}]})", false, 0, 2},
        {R"({"items": [{"expirytime": 86399}]})", false, 0, 0},
        {R"({"items": [{"absoluteexpirytime": 1800259200}]})", false, 0, 3},
        {R"({"items": [{"expirytime": 864000, "absoluteexpirytime": 1800172800}]})", false, 0, 2},
        {R"({"items": [{"expirytime": 172800, "absoluteexpirytime": 1800864000}]})", false, 0, 2},
        {R"({"items": [{"absoluteexpirytime": 1799827200}]})", false, 0, 0},
        {R"({"items": [{"absoluteexpirytime": 18446744073709551615}]})", false, 0, ((int64_t{1} << 35) - NOW) / DAY},
        {R"({"items": [{"expirytime": 18446744073709551615}]})", false, 0, (int64_t{1} << 35) / DAY},
        {R"({"items": [{"itemtype": "cgticket", "reqturnover": 50}]})", true, 50, 0},
        {R"({"items": [{"itemtype": "ticket", "reqturnover": 50}]})", false, 0, 0},
        {R"({"items": [{"itemtype": 7}]})", false, 0, 0},
        {R"({"items": {"itemtype": "cgticket"}})", false, 0, 0},
        {R"({"items": [3, {"itemtype": "cgticket"}]})", false, 0, 0},
        {R"({})", false, 0, 0},
        {R"([])", false, 0, 0},
    };
    for (const SCase& c : cases) {
        // The time is an argument, so these cases need neither the fixture nor the fixed clock.
        const Popup::SBundleItem item = Popup::ReadBundleItem(Json(c.pszBundle), NOW);
        EXPECT_EQ(item.bCashGameTicket, c.bCashGame) << c.pszBundle;
        EXPECT_EQ(item.nTurnover, c.nTurnover) << c.pszBundle;
        EXPECT_EQ(item.nDays, c.nDays) << c.pszBundle;
    }
}

TEST_F(BonusShopBuyBundlePopupTest, CreateNeedsBothTablesAndABoundContainer)
{
    // Each pass takes away one table and keeps the other: false leaves out the bundles, true the
    // balance. The printed word names the missing one.
    for (const bool bBundles : {false, true}) {
        m_spDatabase->m_bWithBundles = bBundles;
        m_spDatabase->m_bWithBalance = !bBundles;
        auto spPopup = std::make_shared<Popup>();
        EXPECT_FALSE(spPopup->Create(m_upHarness->Find("bundle"), nullptr)) << (bBundles ? "balance" : "bundles");
    }
    // Both tables are back before the next check, so the null container is the only reason left
    // for Create to fail.
    m_spDatabase->m_bWithBundles = m_spDatabase->m_bWithBalance = true;
    EXPECT_FALSE(std::make_shared<Popup>()->Create(nullptr, nullptr));
    MakePopup();
    EXPECT_FALSE(m_spPopup->GetVisible());
    EXPECT_FALSE(m_spPopup->Show(true)) << "the popup opens through Open only";
    // Id 0 stands for no bundle, so Open leaves the popup closed.
    m_spPopup->Open(0);
    EXPECT_FALSE(m_spPopup->GetVisible());
}

// What an opening shows for each bundle at 2500 points.
TEST_F(BonusShopBuyBundlePopupTest, AnOpeningShowsTheRangeTotalAndWhatTheBundleBrings)
{
    // The ranges follow from 2500 points: 2500 / 1000 gives x2, 2500 / 400 gives x6, and 2500 /
    // 100 = 25 is limited to x10. A cash-game ticket shows its turnover and the note with its
    // days; a plain item shows its days, and nothing when they come to 0, as for bundle 7. Free,
    // unpriced and unknown bundles open with a total of 0 and Submit disabled. Bundle 5 comes
    // again at the end to show that texts hidden in between return.
    struct SCase {
        uint32_t nBundle;
        const char* pszMax;
        int64_t nTotal;
        const char* pszDescription; // null: hidden
        const char* pszCashNote;    // null: hidden
        bool bSubmit;
    } const cases[] = {
        {5, "x2", 1000, "See 50 flops to unlock", "Active 3 days once used", true},
        {6, "x6", 400, "Valid 2 days", nullptr, true},
        {7, "x10", 100, nullptr, nullptr, true},
        {8, "x1", 0, nullptr, nullptr, false},
        {9, "x1", 0, nullptr, nullptr, false},
        {42, "x1", 0, nullptr, nullptr, false},
        {5, "x2", 1000, "See 50 flops to unlock", "Active 3 days once used", true},
    };
    MakePopup();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.nBundle);
        m_spPopup->Open(c.nBundle);
        ASSERT_TRUE(m_spPopup->GetVisible());
        EXPECT_TRUE(Object("")->GetVisible());
        EXPECT_EQ(m_spPopup->GetCount(), 1);
        EXPECT_EQ(Text("TextMinCounterValue"), "x1");
        EXPECT_EQ(Text("TextMaxCounterValue"), c.pszMax);
        EXPECT_EQ(Text("TextPurchaseValue"), Credits(c.nTotal));
        EXPECT_EQ(Object("TextDescription")->GetVisible(), c.pszDescription != nullptr);
        if (c.pszDescription) {
            EXPECT_EQ(Text("TextDescription"), c.pszDescription);
        }
        EXPECT_EQ(Object("TextCashGameStaticDesc")->GetVisible(), c.pszCashNote != nullptr);
        if (c.pszCashNote) {
            EXPECT_EQ(Text("TextCashGameStaticDesc"), c.pszCashNote);
        }
        EXPECT_EQ(SubmitEnabled(), c.bSubmit);
        // Closed after each case, so the next Open starts from a hidden popup.
        ASSERT_TRUE(m_spPopup->Show(false));
    }
}

TEST_F(BonusShopBuyBundlePopupTest, SubmitSendsOnePurchasePerBundleAndCloses)
{
    SetPoints(25000);
    MakePopup();
    m_spPopup->Open(6);
    // With 25000 points at 400 each, 62 would be affordable and the range ends at 10, so 3 is a
    // valid count and the total is 3 * 400 = 1200.
    Slide(3);
    EXPECT_EQ(m_spPopup->GetCount(), 3);
    EXPECT_EQ(Text("TextPurchaseValue"), Credits(1200));
    // Cleared so that the check for the result message covers only what follows this click. A
    // purchase closes the popup without that message, while cancelling sends it.
    m_upHarness->ClearPosted();
    Click("ButtonSubmit");
    EXPECT_EQ(Purchases(), std::vector<std::string>(3, R"({"bundleid":6})"));
    EXPECT_FALSE(m_spPopup->GetVisible());
    EXPECT_TRUE(m_upHarness->Posted(Popup::ZRM_KTVPOKERLIB_BONUS_SHOP_BUY_BUNDLE_RESULT).empty());
    Click("ButtonSubmit");
    EXPECT_EQ(Purchases().size(), 3u) << "a closed popup buys nothing";
}

TEST_F(BonusShopBuyBundlePopupTest, NothingIsBoughtThatIsUnknownFreeOrBeyondThePoints)
{
    struct SCase {
        const char* pszWhat;
        uint32_t nBundle;
        long long nPointsAtSubmit;
    } const cases[] = {
        {"unknown bundle", 42, 2500},
        {"price 0", 8, 2500},
        {"no price after a priced opening", 9, 2500},
        {"points spent since the opening", 5, 900},
    };
    MakePopup();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        SetPoints(2500);
        // The priced bundle is opened and closed first, so that a price or total left over from it
        // would show up as a purchase in the second opening.
        m_spPopup->Open(5);
        ASSERT_TRUE(m_spPopup->Show(false));
        m_spPopup->Open(c.nBundle);
        // Changed after the opening and then announced by message: 900 points no longer cover the
        // price of 1000, so Submit has to go from enabled to disabled. The other cases keep 2500
        // and are refused for their bundle alone.
        SetPoints(c.nPointsAtSubmit);
        m_upHarness->Post("", Popup::ZRM_KTVPOKERLIB_BONUS_POINTS_UPDATED);
        ASSERT_TRUE(m_upHarness->Pump());
        EXPECT_FALSE(SubmitEnabled());
        // The click is posted although the button is disabled; the popup must send nothing and
        // must also stay open.
        Click("ButtonSubmit");
        EXPECT_TRUE(Purchases().empty());
        EXPECT_TRUE(m_spPopup->GetVisible());
        ASSERT_TRUE(m_spPopup->Show(false));
    }
}

TEST_F(BonusShopBuyBundlePopupTest, APointsUpdateKeepsTheRangeOfTheOpening)
{
    MakePopup();
    m_spPopup->Open(6);
    ASSERT_EQ(Text("TextMaxCounterValue"), "x6");
    // 100000 / 400 = 250 would allow the full 10, yet the range stays at the 6 worked out by Open.
    // The update only decides again whether Submit is enabled.
    SetPoints(100000);
    m_upHarness->Post("", Popup::ZRM_KTVPOKERLIB_BONUS_POINTS_UPDATED);
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(Text("TextMaxCounterValue"), "x6");
    EXPECT_EQ(Slider()->GetMax(), 6);
    EXPECT_TRUE(SubmitEnabled());
}

// The slider is held weakly: one taken out of the tree is gone for the popup, and a popup that outlives its stage
// neither locks the stage nor reaches into its tree when it goes.
TEST_F(BonusShopBuyBundlePopupTest, ASliderOrStageThatIsGoneIsLeftAlone)
{
    MakePopup();
    m_spPopup->Open(6);
    ASSERT_EQ(Text("TextMaxCounterValue"), "x6");
    {
        libzarn::CStage* pStage = m_upHarness->Stage();
        // The stage is locked while its tree is changed.
        pStage->Lock();
        ktvpokerlib::CSlider* pSlider = Slider();
        ASSERT_NE(pSlider, nullptr);
        // With the popup holding the slider only weakly, the tree's reference was what kept it
        // alive, so pSlider must not be used after this.
        pSlider->RemoveFromParent(false);
        pStage->Unlock();
    }
    SetPoints(100000);
    m_upHarness->Post("", Popup::ZRM_KTVPOKERLIB_BONUS_POINTS_UPDATED);
    ASSERT_TRUE(m_upHarness->Pump());
    // Without a slider the count falls back to 1, and one bundle at 400 points can still be
    // submitted.
    EXPECT_EQ(m_spPopup->GetCount(), 1);
    EXPECT_TRUE(SubmitEnabled());
    // Destroys the stage while the popup still lives, the opposite order to TearDown.
    m_upHarness.reset();
    EXPECT_FALSE(m_spPopup->Show(false)) << "closing needs the stage";
    // Open gives up before it stores the new id, and the failed Show has not cleared the old one,
    // so bundle 6 remains.
    m_spPopup->Open(5);
    EXPECT_EQ(m_spPopup->GetBundleId(), 6u) << "opening needs the stage";
    m_spPopup.reset();
}

TEST_F(BonusShopBuyBundlePopupTest, TheCounterEndsMoveTheSliderAndCancelTellsTheLobby)
{
    MakePopup();
    // Both ways of closing must behave alike, and the second pass also shows that the popup opens
    // again after being cancelled.
    for (const char* pszClose : {"ButtonCancel", "OuterTouchArea"}) {
        SCOPED_TRACE(pszClose);
        m_spPopup->Open(6);
        // The upper end sets the count to the range's 6, so the total is 6 * 400 = 2400; the lower
        // end takes it back to 1.
        Click("TextMaxCounterValue");
        EXPECT_EQ(m_spPopup->GetCount(), 6);
        EXPECT_EQ(Text("TextPurchaseValue"), Credits(2400));
        Click("TextMinCounterValue");
        EXPECT_EQ(m_spPopup->GetCount(), 1);
        // Cleared so that the single result message counted below comes from this close.
        m_upHarness->ClearPosted();
        Click(pszClose);
        EXPECT_FALSE(m_spPopup->GetVisible());
        EXPECT_FALSE(Object("")->GetVisible());
        EXPECT_EQ(m_upHarness->Posted(Popup::ZRM_KTVPOKERLIB_BONUS_SHOP_BUY_BUNDLE_RESULT).size(), 1u);
        EXPECT_EQ(m_spPopup->GetBundleId(), 0u);
    }
    EXPECT_TRUE(Purchases().empty());
}

TEST_F(BonusShopBuyBundlePopupTest, AnOpeningWithoutBundlesAsksTheServerForThem)
{
    // An empty table does not stop the popup from opening: it shows with Submit disabled while the
    // request is out.
    m_spDatabase->m_bundles.Reset();
    MakePopup();
    m_spPopup->Open(5);
    EXPECT_EQ(m_requests.Params("getbundles").size(), 1u);
    EXPECT_TRUE(m_spPopup->GetVisible());
    EXPECT_FALSE(SubmitEnabled());
    ASSERT_TRUE(m_spPopup->Show(false));
    m_spDatabase->m_bundles.Update(Json(BUNDLES));
    // The second Open finds the bundle, so the number of requests stays at 1 and Submit becomes
    // available.
    m_spPopup->Open(5);
    EXPECT_EQ(m_requests.Params("getbundles").size(), 1u) << "the table has them now";
    EXPECT_TRUE(SubmitEnabled());
}

TEST_F(BonusShopBuyBundlePopupTest, AHugePriceNeitherOverflowsNorBuys)
{
    m_spDatabase->m_bundles.Update(Json(R"({"bundles": [{"bundleid": 3, "price": 9223372036854775807}]})"));
    SetPoints(std::numeric_limits<long long>::max());
    MakePopup();
    // Points and price are both the largest int64_t, so the range is 1 and the total is once the
    // price, which just fits. Two of them would not, so the limit is what keeps the multiplication
    // in range.
    m_spPopup->Open(3);
    EXPECT_EQ(Text("TextMaxCounterValue"), "x1");
    EXPECT_TRUE(SubmitEnabled()) << "the points cover one";
    EXPECT_EQ(m_spPopup->GetTotal(), std::numeric_limits<int64_t>::max());
    Click("ButtonSubmit");
    EXPECT_EQ(Purchases(), std::vector<std::string>{R"({"bundleid":3})"});
}

TEST_F(BonusShopBuyBundlePopupTest, TheWindowDrawsThePopupAndTheCashGameNoteWhileTheyShow)
{
    const std::array<uint8_t, 3> red{200, 0, 0};
    const std::array<uint8_t, 3> blue{0, 0, 200};
    MakePopup();
    // The order matters: bundle 6 after bundle 5 shows that the cash-game note disappears again,
    // and the closed steps at both ends show that the popup leaves nothing on the window.
    struct SStep {
        uint32_t nBundle; // 0: closed
        bool bNote;
    } const steps[] = {{0, false}, {5, true}, {6, false}, {0, false}};
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.nBundle);
        if (m_spPopup->GetVisible()) {
            ASSERT_TRUE(m_spPopup->Show(false));
        }
        if (step.nBundle)
            m_spPopup->Open(step.nBundle);
        std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
        ASSERT_TRUE(frame.has_value()) << "no frame was presented";
        // Comparing the two truth values checks both directions: the pixel must be red while a
        // bundle is open and must not be red while the popup is closed. The note's pixel is
        // checked the same way.
        EXPECT_EQ(frame->Rgb(20, 220) == red, step.nBundle != 0);
        EXPECT_EQ(frame->Rgb(230, 150) == blue, step.bNote);
    }
}

} // namespace
