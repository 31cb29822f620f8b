// The multiplier-21 progress bar hosted on a harness stage: its configuration rules and value texts, the static
// fill and thumb of the collected value, the announced steps played one at a time and reported by the rules of
// the host, the bust total, the queue's bound, hiding during a step and an orientation switch in its middle.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <limits>
#include <map>
#include <memory>

#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/tools/IMonotonicClock.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/lobby/support/CFakeMultiplierPromotions.h"
#include "pokerlib/tests/ui/zentrix/zentrix21/support/Zentrix21BarLayout.h"
#include "pokerlib/ui/zentrix/zentrix21/CZentrix21ProgressBarCtrl.h"

namespace ktvpokertest {
namespace {

using ktvpokerlib::CZentrix21ProgressBarCtrl;
using Record = ktvpokerlib::IPromotionProviderItemZentrix21::SProgressUpdateRecord;

// The multiplier-21 item with queued update records and the ids reported as played.
class CBarTestItem : public CFakeZentrix21Item {
public:
    int32_t GetCollectedMultiplierValue() override { return nCollected; }
    bool GetProgressUpdateRecord(uint64_t ullId, Record& out) override
    {
        // Id 0 is refused even if the map held it, since a current id of 0 means that the bar
        // plays no step. On a miss out stays untouched.
        const auto it = mapRecords.find(ullId);
        if (ullId == 0 || it == mapRecords.end())
            return false;
        out = it->second;
        return true;
    }
    // Keeps the order of the calls as well as the ids, so a report that comes twice or too early
    // shows up in a comparison.
    void ReportProgressUpdateCompleted(uint64_t ullId) override { vecReported.push_back(ullId); }

    // In hundredths, like the amounts in the records: 1050 is the 10.5 drawn on the thumb.
    int32_t nCollected = 0;
    std::map<uint64_t, Record> mapRecords;
    std::vector<uint64_t> vecReported;
};

// Moves when a test changes llMs, so the remaining time of a timer comes out exact however slowly
// the test itself runs.
class CSteppedClock : public libzarn::IMonotonicClock {
public:
    int64_t GetNowNanoseconds() const override { return llMs * 1'000'000; }
    int64_t llMs = 1'000'000;
};

// Builds one record with its amounts in hundredths. Step(1, 1500, 200, 1700) starts at 15, adds 2
// and leaves 17 collected; the caller supplies that sum, as nothing here adds it up, and the bust
// tests pass 0 for it. The token tests replace the default -1 by a tier and name the table that
// won it.
Record Step(uint64_t ullId, int nFrom, int nMultiplier, int nCollected, bool bBust = false, int nToken = -1,
            const char* pszInstance = "")
{
    Record record;
    record.m_ullUpdateId = ullId;
    record.m_nStartFrom = nFrom;
    record.m_nMultiplier = nMultiplier;
    record.m_nCollectedMultiplier = nCollected;
    record.m_bBust = bBust;
    record.m_nWinToken = nToken;
    record.m_strTableInstance = pszInstance;
    return record;
}

// Hosts one bar and stands in for the framework: the helpers send the messages that an
// announcement, a timer or a finished animation would bring. A test fills m_item, calls MakeBar
// and Show(true), and announces updates after that.
class Zentrix21ProgressBarCtrlTest : public CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // The lambda captures this, so TearDown has to reset the factory before the fixture goes.
        // The cast to the interface comes before the pointer becomes void*, because a caller can
        // cast it back to that exact type alone.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&m_helper);
            return true;
        });
        m_helper.pZentrix21 = &m_item;
        m_upHarness = std::make_unique<CViewHarnessModule>();
        // The fatal assertion leaves SetUp here, so Build is not called on a harness that failed
        // to come up.
        ASSERT_TRUE(m_upHarness->IsUp());
        m_spHost = m_upHarness->Build(BarLayout());
        ASSERT_TRUE(m_spHost);
    }
    void TearDown() override
    {
        // The bar goes first, while the stage it was created on still exists. Resetting an empty
        // pointer does nothing, so TearDown can run twice, as it does after the loop of the token
        // test.
        m_upBar.reset();
        m_upHarness.reset();
        CKtvPokerLibApplicationFactory::Reset();
    }
    // Replaces a former bar by a new one and hands on the result of Create, so a test can expect a
    // refusal too. Parent and table instance are set before Create.
    bool MakeBar(const std::string& strDefinitions = BarDefinitions(), const char* pszInstance = "")
    {
        // Create gets the address of the definitions, so they are kept in a member and not in a
        // local that would end with this call.
        m_definitions = CViewHarnessModule::Definitions(strDefinitions);
        m_upBar = std::make_unique<CZentrix21ProgressBarCtrl>();
        m_upBar->SetParentContainer(m_spHost);
        m_upBar->SetTableInstance(pszInstance);
        return m_upBar->Create(m_upHarness->Find("z21bar"), &m_definitions);
    }
    // Gives null when the object has another type. The pointer owns nothing: the shared pointer
    // from Find ends within the statement, so the stage has to keep the object alive.
    template <typename T>
    T* Object(const char* pszId) const
    {
        return dynamic_cast<T*>(m_upHarness->Find(pszId).get());
    }
    libzarn::IDisplayObject* Fill() const { return m_upHarness->Find("barFill").get(); }
    // The share cut off at the right edge, not the share shown: a fill ratio of 0.8 gives 0.2.
    float FillInset() const { return m_upHarness->Find("barFillPicture")->GetClipRectArea().right; }
    // Comes out as the fill ratio itself, 0.8 for 2100 collected, so the thumb sits at the edge of
    // the fill.
    float ThumbMargin() const
    {
        return Object<libzarn::CImage>("barThumbImage")->GetLayoutParams()->m_fMarginValueLeft;
    }
    std::string Text(const char* pszId) const
    {
        return Object<libzarn::CTextField>(pszId)->GetText().c_str();
    }
    void Announce(uint64_t ullId)
    {
        m_upBar->OnMessage(nullptr, CZentrix21ProgressBarCtrl::ZRM_KTVPOKERLIB_ZENTRIX21_PROGRESS_UPDATE,
                           CKtvVariant(static_cast<unsigned long long>(ullId)));
    }
    // Ends the step by hand, with the fill as sender, so no test has to wait for an animation. The
    // bar then starts the next waiting update or goes idle.
    void EndStep() { m_upBar->OnMessage(Fill(), libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant()); }
    int Timer(const char* pszId)
    {
        return m_upBar->OnMessage(m_upHarness->Find(pszId).get(), libzarn::ZRM_STAGE_TIMER, CKtvVariant());
    }

    // Declared before the bar and so destroyed after it; the helper holds a plain pointer to it.
    CBarTestItem m_item;
    CFakeMultiplierPromotionsHelper m_helper;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    std::shared_ptr<libzarn::IDisplayObject> m_spHost;
    CKtvObject m_definitions;
    std::unique_ptr<CZentrix21ProgressBarCtrl> m_upBar;
};

// Whole multipliers become hundredths, 12 giving 1200. Negative ones end at 0, and those above 20
// fall back to 17, so 21 gives 1700 and not 2100. The extremes of int64_t are listed because
// multiplying them by 100 would overflow.
TEST(Zentrix21ProgressBarConfigurationTest, ThresholdAndLimitRules)
{
    struct SThreshold {
        int64_t nConfigured;
        int nHundredths;
    } const thresholds[] = {{-5, 0}, {0, 0}, {1, 100}, {12, 1200}, {20, 2000}, {21, 1700}, {99, 1700},
                            {std::numeric_limits<int64_t>::max(), 1700}, {std::numeric_limits<int64_t>::min(), 0}};
    for (const SThreshold& test : thresholds)
        EXPECT_EQ(CZentrix21ProgressBarCtrl::HotThresholdFromConfiguration(test.nConfigured), test.nHundredths)
            << test.nConfigured;
    // Limits from 0 to 1 are kept, both ends included. Others give the full bar and not the
    // nearest end: -0.1 becomes 1.0, not 0. NaN compares false with both bounds, so it needs a row
    // of its own.
    struct SLimit {
        double dConfigured;
        float fLimit;
    } const limits[] = {{0.8, 0.8f}, {0.0, 0.0f}, {1.0, 1.0f}, {-0.1, 1.0f}, {1.5, 1.0f},
                        {std::nan(""), 1.0f}, {std::numeric_limits<double>::infinity(), 1.0f},
                        {-std::numeric_limits<double>::infinity(), 1.0f}};
    for (const SLimit& test : limits)
        EXPECT_FLOAT_EQ(CZentrix21ProgressBarCtrl::FillRatioLimitFromConfiguration(test.dConfigured), test.fLimit)
            << test.dConfigured;
}

// Whole values show no decimals and others one rounded digit: 1234 gives 12.3, while 1299 gives
// 13.0 and keeps its zero because it was not whole before rounding. With whole only, a fraction
// gives an empty text, and so does 10000, though 9900 still gives 99.
TEST(Zentrix21ProgressBarConfigurationTest, ValueTexts)
{
    struct SCase {
        int64_t nValue;
        bool bWholeOnly;
        const char* pszText;
    } const cases[] = {{1700, false, "17"},   {1250, false, "12.5"}, {1234, false, "12.3"}, {1299, false, "13.0"},
                       {0, false, "0"},       {-250, false, "-2.5"}, {2200, true, "22"},    {2250, true, ""},
                       {10000, true, ""},     {9900, true, "99"},    {12000, false, "120"}};
    for (const SCase& test : cases)
        EXPECT_EQ(std::string(CZentrix21ProgressBarCtrl::MultiplierValueText(test.nValue, test.bWholeOnly).c_str()),
                  test.pszText)
            << test.nValue << " whole only " << test.bWholeOnly;
}

TEST_F(Zentrix21ProgressBarCtrlTest, CreateNeedsTheNamedConfiguration)
{
    ASSERT_TRUE(MakeBar(BarDefinitions("21", "0.8")));
    EXPECT_EQ(m_upBar->GetHotThreshold(), 1700);
    EXPECT_FLOAT_EQ(m_upBar->GetFillRatioLimit(), 0.8f);
    // The same bar refuses a second Create, whereas the line below makes a new bar that fails
    // because its tag asks for barConfig.
    EXPECT_FALSE(m_upBar->Create(m_upHarness->Find("z21bar"), &m_definitions)) << "created once";
    EXPECT_FALSE(MakeBar(R"({"otherConfig": {}})")) << "the tag names a configuration the definitions lack";
}

// The ratio is collected / 2100 * 0.8, held between 0 and 1: 1050 gives 0.4, and 4200 would give
// 1.6 but stops at 1. The text is not held back and still says 42 or -3. An empty text in a row
// means that the label is not compared.
TEST_F(Zentrix21ProgressBarCtrlTest, StaticFillFollowsTheCollectedValueWithinTheBar)
{
    struct SCase {
        int nCollected;
        float fRatio;
        const char* pszText;
    } const cases[] = {{2100, 0.8f, "21"}, {1050, 0.4f, "10.5"}, {4200, 1.0f, "42"},
                       {-300, 0.0f, "-3"}, {std::numeric_limits<int>::max(), 1.0f, ""}};
    ASSERT_TRUE(MakeBar());
    for (const SCase& test : cases) {
        m_item.nCollected = test.nCollected;
        // Hidden first, so that the next Show(true) starts afresh and takes up the value of this
        // row.
        m_upBar->Show(false);
        ASSERT_TRUE(m_upBar->Show(true)) << test.nCollected;
        EXPECT_NEAR(FillInset(), 1.0f - test.fRatio, 1e-5) << test.nCollected;
        EXPECT_NEAR(ThumbMargin(), test.fRatio, 1e-5) << test.nCollected;
        if (*test.pszText) {
            EXPECT_EQ(Text("barThumbTextField"), test.pszText) << test.nCollected;
        }
        EXPECT_FLOAT_EQ(Object<libzarn::CImage>("barBustThumbImage")->GetAlpha(), 0.0f);
    }
    EXPECT_TRUE(m_upHarness->Find("z21bar")->GetVisible());
}

// With 0.8 of 400 filled, the edge lies at x 320. The probes at 316 and 324 stay four pixels away
// from it, so blending at the edge cannot decide them, and y 10 is the middle of the fill's
// height.
TEST_F(Zentrix21ProgressBarCtrlTest, TheDrawnFillEndsAtItsShareOfTheBar)
{
    struct SProbe {
        int x;
        bool bFilled;
    } const probes[] = {{10, true}, {300, true}, {316, true}, {324, false}, {390, false}};
    m_item.nCollected = 2100;
    ASSERT_TRUE(MakeBar());
    ASSERT_TRUE(m_upBar->Show(true));
    const std::optional<SPresentedFrame> frame = PresentRootWindow();
    ASSERT_TRUE(frame.has_value()) << "no frame was presented";
    const std::array<uint8_t, 3> green{0, 200, 0};
    for (const SProbe& probe : probes)
        EXPECT_EQ(frame->Rgb(probe.x, 10) == green, probe.bFilled)
            << "at x " << probe.x << " of 400 with limit 0.8: " << int(frame->Rgb(probe.x, 10)[1]);
}

TEST_F(Zentrix21ProgressBarCtrlTest, WithoutTheItemTheBarStaysHidden)
{
    // The bar can still be created without an item; it is Show that refuses.
    m_helper.pZentrix21 = nullptr;
    ASSERT_TRUE(MakeBar());
    EXPECT_FALSE(m_upBar->Show(true));
    EXPECT_FALSE(m_upBar->GetVisible());
    EXPECT_FALSE(m_upHarness->Find("z21bar")->GetVisible());
}

// Step 1 goes from 15 to 17 and meets the threshold of 1700 exactly, which is enough for the hot
// look.
TEST_F(Zentrix21ProgressBarCtrlTest, TwoUpdatesPlayInOrderAndTheHotLookComesAtTheEnd)
{
    m_item.nCollected = 1500;
    m_item.mapRecords = {{1, Step(1, 1500, 200, 1700)}, {2, Step(2, 1700, 150, 1850)}};
    ASSERT_TRUE(MakeBar());
    ASSERT_TRUE(m_upBar->Show(true));
    EXPECT_FLOAT_EQ(Object<libzarn::CImage>("barImage")->GetAlpha(), 0.9f) << "normal look below the threshold";
    Announce(1);
    Announce(2);
    EXPECT_EQ(m_upBar->GetCurrentUpdateId(), 1u);
    EXPECT_FLOAT_EQ(Object<libzarn::CImage>("barImage")->GetAlpha(), 0.9f) << "the hot look waits for the step";
    // Ending step 1 both switches the look and starts the waiting update 2 within this one call.
    EndStep();
    EXPECT_FLOAT_EQ(Object<libzarn::CImage>("barImage")->GetAlpha(), 0.5f);
    EXPECT_EQ(m_upBar->GetCurrentUpdateId(), 2u);
    EndStep();
    EXPECT_EQ(m_item.vecReported, (std::vector<uint64_t>{1, 2}));
    EXPECT_EQ(m_upBar->GetCurrentUpdateId(), 0u);
}

// The bust text is start plus multiplier: 1800 + 400 = 2200 gives 22, while 1850 + 400 = 2250 is
// not whole and gives nothing. The thumb text goes by the record's collected value instead, 0
// here.
TEST_F(Zentrix21ProgressBarCtrlTest, ABustShowsTheWholeTotalAndTheTextTimerTheCollectedValue)
{
    m_item.mapRecords = {{5, Step(5, 1800, 400, 0, true)}, {6, Step(6, 1850, 400, 0, true)}};
    ASSERT_TRUE(MakeBar());
    ASSERT_TRUE(m_upBar->Show(true));
    Announce(5);
    EXPECT_EQ(Text("barBustTextField"), "22");
    EXPECT_EQ(Timer("barThumbTextField"), 0);
    EXPECT_EQ(Text("barThumbTextField"), "0");
    // Update 6 would otherwise wait behind 5, and its total would not be set yet.
    EndStep();
    Announce(6);
    EXPECT_EQ(Text("barBustTextField"), "") << "a total with a fraction shows nothing";
}

// The record belongs to table-7. That host reports the step and posts the token message with the
// tier; table-9 posts the thumb timer message and reports nothing; a host without an instance does
// neither, which nPosted 0 stands for.
TEST_F(Zentrix21ProgressBarCtrlTest, TokenStepsAreReportedOnlyByTheTableThatWonThem)
{
    struct SCase {
        const char* pszHost;
        bool bReported;
        int nPosted;
    } const cases[] = {{"", false, 0},
                       {"table-7", true, CZentrix21ProgressBarCtrl::ZRM_KTVPOKERLIB_ZENTRIX21_TOKEN_WIN_ANIMATION_SHOW},
                       {"table-9", false, CZentrix21ProgressBarCtrl::ZRM_KTVPOKERLIB_ZENTRIX21_PROGRESS_THUMB_TIMER}};
    for (const SCase& test : cases) {
        SetUp();
        m_item.mapRecords = {{3, Step(3, 500, 300, 800, false, 1, "table-7")}};
        ASSERT_TRUE(MakeBar(BarDefinitions(), test.pszHost));
        ASSERT_TRUE(m_upBar->Show(true));
        Announce(3);
        // Drops what the announcement posted, so the count below covers the timers and the end of
        // the step.
        m_upHarness->ClearPosted();
        EXPECT_EQ(Timer("barThumbImage"), 0);
        EXPECT_EQ(Timer("barThumbTextField"), 0);
        EXPECT_EQ(Text("barThumbTextField"), "8") << "start plus the step's multiplier";
        EndStep();
        EXPECT_EQ(m_item.vecReported.size() == 1, test.bReported) << test.pszHost;
        ASSERT_TRUE(m_upHarness->Pump());
        const std::vector<CViewHarnessModule::SPosted> vecPosted = m_upHarness->Posted();
        // Counting catches a message that is posted by the timer and once more when the step ends.
        int nBarMessages = 0;
        for (const CViewHarnessModule::SPosted& posted : vecPosted) {
            if (posted.nId != CZentrix21ProgressBarCtrl::ZRM_KTVPOKERLIB_ZENTRIX21_TOKEN_WIN_ANIMATION_SHOW &&
                posted.nId != CZentrix21ProgressBarCtrl::ZRM_KTVPOKERLIB_ZENTRIX21_PROGRESS_THUMB_TIMER)
                continue;
            ++nBarMessages;
            EXPECT_EQ(posted.nId, test.nPosted) << test.pszHost;
            if (posted.nId == CZentrix21ProgressBarCtrl::ZRM_KTVPOKERLIB_ZENTRIX21_TOKEN_WIN_ANIMATION_SHOW) {
                EXPECT_EQ(ktvpokerlib::dbread::Int(ktvpokerlib::dbread::Find(posted.payload, "tier"), -1), 1);
            }
        }
        EXPECT_EQ(nBarMessages, test.nPosted ? 1 : 0) << test.pszHost;
        TearDown();
        // The item outlives TearDown, so the report of table-7 would otherwise still be there when
        // the table-9 row counts.
        m_item.vecReported.clear();
    }
}

// Under load one late frame can end the fill before the step's timers fire: the won token still flies in.
TEST_F(Zentrix21ProgressBarCtrlTest, TimersStillPendingWhenTheFillEndsFireWithTheStep)
{
    // No timer is delivered in this test, so EndStep has to make up for both: the text becomes 500
    // + 300, shown as 8, and the token message is posted once.
    m_item.mapRecords = {{3, Step(3, 500, 300, 800, false, 2, "table-7")}};
    ASSERT_TRUE(MakeBar(BarDefinitions(), "table-7"));
    ASSERT_TRUE(m_upBar->Show(true));
    Announce(3);
    m_upHarness->ClearPosted();
    EndStep();
    EXPECT_EQ(Text("barThumbTextField"), "8") << "the text timer's value, start plus the step's multiplier";
    ASSERT_TRUE(m_upHarness->Pump());
    std::vector<int> vecTiers;
    for (const CViewHarnessModule::SPosted& posted : m_upHarness->Posted()) {
        if (posted.nId == CZentrix21ProgressBarCtrl::ZRM_KTVPOKERLIB_ZENTRIX21_TOKEN_WIN_ANIMATION_SHOW)
            vecTiers.push_back(ktvpokerlib::dbread::Int(ktvpokerlib::dbread::Find(posted.payload, "tier"), -1));
    }
    EXPECT_EQ(vecTiers, std::vector<int>{2});
    EXPECT_EQ(m_item.vecReported, std::vector<uint64_t>{3});
}

// Hiding drops the playing step as well as the waiting one, so an animation end that arrives late
// must report neither.
TEST_F(Zentrix21ProgressBarCtrlTest, HidingDuringAStepEmptiesTheQueueAndDropsTheReport)
{
    m_item.mapRecords = {{1, Step(1, 0, 100, 100)}, {2, Step(2, 100, 100, 200)}};
    ASSERT_TRUE(MakeBar());
    ASSERT_TRUE(m_upBar->Show(true));
    Announce(1);
    Announce(2);
    ASSERT_TRUE(m_upBar->Show(false));
    EXPECT_EQ(m_upBar->GetQueuedUpdatesCount(), 0u);
    EndStep();
    EXPECT_TRUE(m_item.vecReported.empty());
}

// The playing update does not count as queued: 1 starts at once and 2 to 80 compete for the
// places. If the bound were 10, 71 to 80 would remain and the next step would be 80 - 10 + 1 = 71.
TEST_F(Zentrix21ProgressBarCtrlTest, TheQueueKeepsTheNewestAnnouncementsAndNoneWithoutItem)
{
    for (uint64_t n = 1; n <= 80; ++n)
        m_item.mapRecords[n] = Step(n, 0, 10, 10);
    ASSERT_TRUE(MakeBar());
    ASSERT_TRUE(m_upBar->Show(true));
    for (uint64_t n = 1; n <= 80; ++n)
        Announce(n);
    EXPECT_EQ(m_upBar->GetQueuedUpdatesCount(), CZentrix21ProgressBarCtrl::MAX_QUEUED_UPDATES);
    EndStep();
    EXPECT_EQ(m_upBar->GetCurrentUpdateId(), 80u - CZentrix21ProgressBarCtrl::MAX_QUEUED_UPDATES + 1)
        << "the oldest waiting ones were dropped";
    // The disconnection empties the queue and parts the bar from its item, so a later announcement
    // is not queued.
    m_upBar->OnMessage(nullptr, CZentrix21ProgressBarCtrl::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant());
    Announce(81);
    EXPECT_EQ(m_upBar->GetQueuedUpdatesCount(), 0u) << "no item after the disconnection";
}

TEST_F(Zentrix21ProgressBarCtrlTest, UnknownUpdatesAreSkipped)
{
    m_item.mapRecords = {{4, Step(4, 0, 100, 100)}};
    ASSERT_TRUE(MakeBar());
    ASSERT_TRUE(m_upBar->Show(true));
    // Neither 0 nor 99 has a record, so they must not start a step or hold up update 4.
    Announce(0);
    Announce(99);
    EXPECT_EQ(m_upBar->GetCurrentUpdateId(), 0u);
    Announce(4);
    EXPECT_EQ(m_upBar->GetCurrentUpdateId(), 4u);
}

// The timers are set to 1000 ms for the thumb and 600 ms for the text. After 400 ms the switch
// stops them with 600 and 200 left; the 5000 ms between the two calls do not count.
TEST_F(Zentrix21ProgressBarCtrlTest, AnOrientationSwitchKeepsTheStepTimersRemainingTime)
{
    auto spClock = std::make_shared<CSteppedClock>();
    m_item.mapRecords = {{1, Step(1, 0, 300, 300)}};
    ASSERT_TRUE(MakeBar());
    // Both objects need the stepped clock before the announcement starts their timers.
    Object<libzarn::CImage>("barThumbImage")->SetClock(spClock);
    Object<libzarn::CTextField>("barThumbTextField")->SetClock(spClock);
    ASSERT_TRUE(m_upBar->Show(true));
    Announce(1);
    EXPECT_EQ(m_upHarness->Find("barThumbImage")->GetTimerSetValue(), 1000);
    spClock->llMs += 400;
    m_upBar->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    EXPECT_EQ(m_upHarness->Find("barThumbImage")->GetTimerSetValue(), 0) << "suspended";
    EXPECT_FALSE(m_upHarness->Find("z21bar")->GetVisible());
    spClock->llMs += 5000;
    m_upBar->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_upHarness->Stage());
    EXPECT_EQ(m_upHarness->Find("barThumbImage")->GetTimerSetValue(), 600);
    EXPECT_EQ(m_upHarness->Find("barThumbTextField")->GetTimerSetValue(), 200);
    EXPECT_TRUE(m_upHarness->Find("z21bar")->GetVisible());
    EXPECT_EQ(m_upBar->GetCurrentUpdateId(), 1u) << "the step goes on";

    // The text timer has 200 - 195 = 5 ms left at this switch, so its value, 0 + 300 shown as 3,
    // is set without another wait.
    spClock->llMs += 195;
    m_upBar->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    m_upBar->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_upHarness->Stage());
    EXPECT_EQ(Text("barThumbTextField"), "3") << "a timer with too little left runs at once";
    EndStep();
    EXPECT_EQ(m_item.vecReported, (std::vector<uint64_t>{1}));
}

} // namespace
} // namespace ktvpokertest
