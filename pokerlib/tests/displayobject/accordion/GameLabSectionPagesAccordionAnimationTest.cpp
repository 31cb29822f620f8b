// The Game Lab accordion's page-change animations on a test frame loop: the bookmark-touch timeline with its
// intermediate steps, the ratio-range rule and the reading of range lists, the finish with its event and message,
// the adapter's notices, bounded durations and dividers, every channel over pages with and without objects, and
// frames on a render thread meeting changes and adapters from another.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "framework/animation/CTweenTransitions.h"
#include "pokerlib/tests/support/CAccordionFixture.h"

namespace {

using ktvpokertest::CAccordionTestAdapter;

class GameLabSectionPagesAccordionAnimationTest : public ktvpokertest::CAccordionFixture {
protected:
    // The progress notices of one frame, as "page ratio" ("i" marks an intermediate step).
    std::vector<std::string> Frame(long long ms)
    {
        m_spAdapter->m_vecProgress.clear();
        m_spAccordion->UpdateFrame(ms);
        std::vector<std::string> out;
        for (const auto& p : m_spAdapter->m_vecProgress) {
            char text[48];
            // Two decimals hide float noise, so a ratio of 0.4999999 still compares equal to the
            // "0.50" of an expectation.
            std::snprintf(text, sizeof text, "%s%d %.2f", p.intermediate ? "i" : "", p.page, p.ratio);
            out.push_back(text);
        }
        return out;
    }
    // Gives a key and its list without enclosing braces, so that several can be joined into one
    // definition. Ranges of [0, 1] keep a channel at work during the whole change.
    static std::string AllChannels(const char* key, int channels)
    {
        std::string list = std::string("\"") + key + "\": [";
        for (int c = 0; c < channels; ++c)
            list += std::string(c ? ", " : "") + R"({"channel": )" + std::to_string(c) + R"(, "range": [0, 1]})";
        return list + "]";
    }
};

// The main change is split at ratio 0.5, and the pages between the start and the target run one
// after the other in the gap. From 0 to 3 that is 500 ms of main change, 150 ms each for pages 1
// and 2, then the remaining 500 ms.
TEST_F(GameLabSectionPagesAccordionAnimationTest, BookmarkTouchOverThreePagesTakes1300Ms)
{
    Build("{}", 5, 0);
    m_spAccordion->BrowseToPage(3, Accordion::ANIMATION_PAGE_CHANGE_BY_BOOKMARK_TOUCH);
    // The first frame only starts the clock. The time handed to a frame counts from the next one
    // on, so these 250 ms show up as ratio 0.25 in the first row below.
    EXPECT_TRUE(Frame(250).empty());
    EXPECT_EQ(m_spAccordion->GetTotalBookmarkTouchDuration(), 1300);
    struct SStep {
        long long ms;
        std::vector<std::string> notices;
    };
    // Each row: the frame that starts at the elapsed time before it, and what the adapter heard in it.
    const SStep steps[] = {
        {250, {"0 0.25", "3 0.25"}},                                            // 250
        {75, {"0 0.50", "3 0.50", "i1 0.00", "i1 0.00"}},                      // 500: main at v, step 0 set up
        {75, {"i1 0.50"}},                                                      // 575
        {75, {"i1 1.00", "i2 0.00", "i2 0.00"}},                               // 650: step 1 follows
        {75, {"i2 0.50"}},                                                      // 725
        {250, {"i2 1.00", "0 0.50", "3 0.50"}},                                // 800: main again from v
        {250, {"0 0.75", "3 0.75"}},                                            // 1050
        {16, {"0 1.00", "3 1.00"}},                                             // 1300: finished
    };
    for (const SStep& s : steps)
        EXPECT_EQ(Frame(s.ms), s.notices);
    EXPECT_FALSE(m_spAccordion->IsAnimationActive());
    EXPECT_EQ(m_spAccordion->GetCurrentPageIndex(), 3);
    EXPECT_EQ(Changed(), (std::vector<int>{3}));
}

// A range maps the part of the change between its bounds to 0..1: ratio 0.5 gives (0.5 - 0.2) /
// 0.6 = 0.5. The last step jumps from 0.5 to 0.9 without landing on 0.8, and the channel must
// still reach its end value, or the page would stop halfway.
TEST_F(GameLabSectionPagesAccordionAnimationTest, ARangeSkippedInOneFrameIsDrivenToItsEnd)
{
    Build(R"({"ratioRangesAnimationPageChangeBySwipe": [{"channel": 0, "range": [0.2, 0.8]}]})");
    m_spAccordion->BrowseToPage(3, Accordion::ANIMATION_PAGE_CHANGE_BY_SWIPE);
    libzarn::TRect<int> neighbour;
    At(3)->GetBounds(m_spAccordion.get(), neighbour);
    // Channel 0 takes the 200-pixel page to where its right edge meets the right edge of the old
    // bookmark. With that edge at 318 the end is 118, and halfway the page stands at 78 + 20 = 98.
    const int start = neighbour.right - 200;
    m_spAccordion->UpdateFrame(100);
    auto target = m_spAdapter->Object(3, false);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetPosX(), 78);
    m_spAccordion->UpdateFrame(400); // ratio 0.1: before the range
    EXPECT_EQ(target->GetPosX(), 78);
    m_spAccordion->UpdateFrame(400); // ratio 0.5: in the range
    EXPECT_EQ(target->GetPosX(), 78 - static_cast<int>(0.5f * (78 - start)));
    m_spAccordion->UpdateFrame(100); // ratio 0.9: past the range, driven at 1
    EXPECT_EQ(target->GetPosX(), start);
}

// An entry needs a numeric channel of at least 0 and exactly two numeric bounds that rise within
// 0..1; equal bounds would leave a length of 0 to divide by. A bad entry is dropped alone, and the
// good ones keep their order: channels 3, 4 and 5.
TEST_F(GameLabSectionPagesAccordionAnimationTest, RangeListsKeepOnlyWellFormedEntries)
{
    Build();
    std::vector<ktvpokerlib::SAnimationRatioRangeRecord> list;
    CKtvVariant ranges = Json(R"([
        {"channel": 3, "range": [0.2, 0.8], "transition": "easeIn"},
        {"channel": 1, "range": [0.5, 0.5]}, {"channel": 1, "range": [0.6, 0.4]}, {"channel": 1, "range": [0, 1.5]},
        {"channel": -1, "range": [0, 1]}, {"channel": 1, "range": [0, 0.5, 1]}, {"channel": 1, "range": ["0", 1]},
        {"range": [0, 1]}, {"channel": "2", "range": [0, 1]}, {"channel": 2}, 7, "x",
        {"channel": 4, "range": [0, 1], "transition": "noSuchEasing"},
        {"channel": 5, "range": [0.25, 1]}])");
    m_spAccordion->ReadAnimationRatioRanges(&ranges, list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].channel, 3);
    EXPECT_FLOAT_EQ(list[0].rangeLength, 0.6f);
    EXPECT_DOUBLE_EQ(list[0].transition(0.5), libzarn::CTweenTransitions::EaseIn(0.5));
    EXPECT_EQ(list[1].channel, 4);
    // An unknown easing name does not cost the entry: it runs linearly, as does the entry for
    // channel 5, which names none.
    EXPECT_DOUBLE_EQ(list[1].transition(0.3), 0.3);
    EXPECT_EQ(list[2].channel, 5);
    EXPECT_DOUBLE_EQ(list[2].transition(0.3), 0.3);
    // An empty list, or anything but a list, keeps what was read.
    for (const char* keep : {"[]", "{}", "3"}) {
        CKtvVariant other = Json(keep);
        m_spAccordion->ReadAnimationRatioRanges(&other, list);
        EXPECT_EQ(list.size(), 3u) << keep;
    }
    m_spAccordion->ReadAnimationRatioRanges(nullptr, list);
    EXPECT_EQ(list.size(), 3u);
}

// Ten frames of 100 ms only reach an elapsed time of 900 ms, because the first one runs at 0. The
// eleventh runs at 1000 ms and finishes the change.
TEST_F(GameLabSectionPagesAccordionAnimationTest, FinishedEventThenTheMessageInTheSameFrame)
{
    Build();
    m_spAccordion->BrowseToPage(1, Accordion::ANIMATION_PAGE_CHANGE_BY_SWIPE);
    for (int frame = 0; frame < 10; ++frame)
        m_spAccordion->UpdateFrame(100);
    EXPECT_EQ(m_vecEvents, (std::vector<std::string>{"started 2 1"}));
    EXPECT_TRUE(Changed().empty());
    EXPECT_EQ(m_spAccordion->GetNextCurrentPageIndex(), 1);
    m_spAccordion->UpdateFrame(100);
    EXPECT_EQ(m_vecEvents, (std::vector<std::string>{"started 2 1", "finished 2 1"}));
    EXPECT_EQ(Changed(), (std::vector<int>{1}));
    EXPECT_EQ(m_spAccordion->GetCurrentPageIndex(), 1);
    EXPECT_EQ(m_spAccordion->GetNextCurrentPageIndex(), -1);
    EXPECT_FALSE(m_spAccordion->IsAnimationActive());
}

TEST_F(GameLabSectionPagesAccordionAnimationTest, AdapterHearsTheCurrentPageFirstThenTheTarget)
{
    Build();
    m_spAdapter->Take();
    m_spAccordion->BrowseToPage(4, Accordion::ANIMATION_PAGE_CHANGE_BY_BOOKMARK_TOUCH);
    m_spAccordion->UpdateFrame(16);
    // The two pages that need their full object are fetched first, the passed page 3 before the
    // target 4, then the bookmark that stands for the old page 2. The started notices come last,
    // when these objects are attached.
    EXPECT_EQ(m_spAdapter->Take(),
              (std::vector<std::string>{"page 3", "attached 3 p", "page 4", "attached 4 p", "bookmark 2",
                                        "attached 2 b", "touch started 2 current fwd", "touch started 4 target fwd"}));
    RunFrames(16);
    std::vector<std::string> calls = m_spAdapter->Take();
    ASSERT_GE(calls.size(), 3u);
    // Only the first three calls are fixed here, as the layout after the change may add its own.
    // The size check above keeps begin() + 3 within the list.
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 3),
              (std::vector<std::string>{"detached 3", "touch finished 2 current fwd", "touch finished 4 target fwd"}));
    EXPECT_EQ(m_vecEvents, (std::vector<std::string>{"started 2 4", "finished 2 4"}));
    EXPECT_EQ(Changed(), (std::vector<int>{4}));
    EXPECT_EQ(m_spAccordion->GetCurrentPageIndex(), 4);
    EXPECT_EQ(m_spAccordion->GetChildrenCount(), 5);
}

TEST_F(GameLabSectionPagesAccordionAnimationTest, DurationsAndDividersFromDefinitionsStayBounded)
{
    // frames is the highest number of 1 ms frames allowed; 0 marks a row run in 16 ms frames with
    // a limit of 200. In the last row it only selects the 1 ms step.
    struct SCase {
        const char* definition;
        int frames;
        float divider;
    };
    // The divider is held within 0.01 to 0.99 (-1 and 0 give 0.01, 1 and 2 give 0.99), so both
    // parts of the main change keep some length. Without the key it is 0.5. Durations below 1 are
    // raised, which keeps a division by them defined.
    const SCase cases[] = {
        {R"({"durationAnimationPageChangeByBookmarkTouch": 0, "durationAnimationIntermediatePageChangeByBookmarkTouch": 0})",
         4, 0.5f},
        {R"({"durationAnimationPageChangeByBookmarkTouch": -5, "durationAnimationIntermediatePageChangeByBookmarkTouch": -5,
            "animationPageChangeByBookmarkTouchMainRatioDividerValue": -1})",
         4, 0.01f},
        {R"({"durationAnimationPageChangeByBookmarkTouch": 1, "durationAnimationIntermediatePageChangeByBookmarkTouch": 1,
            "animationPageChangeByBookmarkTouchMainRatioDividerValue": 2})",
         4, 0.99f},
        {R"({"animationPageChangeByBookmarkTouchMainRatioDividerValue": 1})", 0, 0.99f},
        {R"({"animationPageChangeByBookmarkTouchMainRatioDividerValue": 0})", 0, 0.01f},
        {R"({"durationAnimationPageChangeByBookmarkTouch": 1000000000})", 3, 0.5f},
    };
    for (const SCase& c : cases) {
        Build(c.definition, 5, 0);
        EXPECT_FLOAT_EQ(m_spAccordion->GetMainRatioDivider(), c.divider) << c.definition;
        EXPECT_GE(m_spAccordion->GetBookmarkTouchDuration(), 1) << c.definition;
        EXPECT_GE(m_spAccordion->GetIntermediateDuration(), 1) << c.definition;
        m_spAccordion->BrowseToPage(3, Accordion::ANIMATION_PAGE_CHANGE_BY_BOOKMARK_TOUCH);
        const int frames = RunFrames(c.frames ? 1 : 16, 1000);
        if (c.frames == 0) {
            EXPECT_LE(frames, 200) << c.definition;
        } else if (std::string(c.definition).find("1000000000") != std::string::npos) {
            m_spAccordion->BrowseToPage(1, Accordion::ANIMATION_PAGE_CHANGE_BY_BOOKMARK_TOUCH);
            EXPECT_TRUE(m_spAccordion->IsAnimationActive());
            // A frame of 2^40 ms is far longer than the 1,000,000,000 ms asked for. The low 32
            // bits of that number are all 0, so elapsed time kept in 32 bits would stand still and
            // the change would not end.
            for (int i = 0; i < 3 && m_spAccordion->IsAnimationActive(); ++i)
                m_spAccordion->UpdateFrame(1LL << 40);
        } else {
            EXPECT_LE(frames, c.frames) << c.definition;
        }
        EXPECT_FALSE(m_spAccordion->IsAnimationActive()) << c.definition;
        m_spStage->RemoveChild(m_spAccordion, false);
    }
}

TEST_F(GameLabSectionPagesAccordionAnimationTest, EveryChannelRunsOverFullAndEmptyPages)
{
    const std::string definition = "{" + AllChannels("ratioRangesAnimationPageChangeByBookmarkTouch", 8) + ", " +
                                   AllChannels("ratioRangesAnimationIntermediatePageChangeByBookmarkTouch", 8) + ", " +
                                   AllChannels("ratioRangesAnimationPageChangeBySwipe", 6) + "}";
    // type is cast to the enumeration further down, so 0 and 1 rest on the order of its members.
    // Rows with bookmarkHeight 0 have bookmarks without extent, where a scale found by division
    // could become infinite or NaN.
    struct SCase {
        int bookmarkHeight;
        int from;
        int to;
        int type;
    };
    const SCase cases[] = {{40, 0, 4, 0}, {40, 4, 0, 0}, {40, 2, 3, 1}, {40, 3, 2, 1}, {40, 1, 4, 1},
                           {0, 0, 4, 0},  {0, 4, 1, 0},  {0, 2, 3, 1},  {0, 3, 0, 1}};
    for (const SCase& c : cases) {
        Build(definition.c_str(), 5, c.from);
        auto adapter = std::make_shared<CAccordionTestAdapter>(6, 200, 100, 100, c.bookmarkHeight);
        adapter->m_setMissingBookmarks = {5};
        m_spAccordion->SetPagesAdapter(adapter);
        // A new adapter sets the current page back to -1, so the start page has to be chosen again
        // before the layout.
        m_spAccordion->SetCurrentPageIndex(c.from);
        Lay();
        m_spAccordion->BrowseToPage(c.to, static_cast<Accordion::eAccordionAnimationType>(c.type));
        // 37 divides neither 1000 nor 150, so frames overshoot the boundaries instead of landing
        // on them. The longest change, 0 to 4 by bookmark touch, needs 1000 + 3 x 150 = 1450 ms,
        // well below 200 x 37; the limit is there for a change that fails to end.
        for (int frame = 0; frame < 200 && m_spAccordion->IsAnimationActive(); ++frame) {
            m_spAccordion->UpdateFrame(37);
            for (int i = 0; i < m_spAccordion->GetChildrenCount(); ++i) {
                const float alpha = m_spAccordion->GetChildAt(i)->GetAlpha();
                EXPECT_TRUE(alpha >= 0.0f && alpha <= 1.0f) << c.from << "->" << c.to << " " << alpha;
                EXPECT_TRUE(std::isfinite(m_spAccordion->GetChildAt(i)->GetScaleX()));
            }
        }
        EXPECT_FALSE(m_spAccordion->IsAnimationActive());
        EXPECT_EQ(m_spAccordion->GetCurrentPageIndex(), c.to);
        for (const std::string& call : adapter->Take())
            EXPECT_NE(call, "OUT OF RANGE");
        m_spStage->RemoveChild(m_spAccordion, false);
    }
}

// The stage steps a running change on its render thread under its lock, while the view's thread starts changes and
// takes the pages away and gives them back: neither works on the change while the other does.
TEST_F(GameLabSectionPagesAccordionAnimationTest, FramesOnTheRenderThreadMeetChangesAndAdaptersFromAnother)
{
    Build("{}", 5, 0);
    std::atomic<bool> bStop{false};
    std::thread render([&] {
        while (!bStop.load()) {
            m_spStage->Lock();
            m_spAccordion->UpdateFrame(37);
            m_spStage->Unlock();
        }
    });
    const Accordion::eAccordionAnimationType types[] = {Accordion::ANIMATION_PAGE_CHANGE_BY_BOOKMARK_TOUCH,
                                                        Accordion::ANIMATION_PAGE_CHANGE_BY_SWIPE};
    // These calls are made without the stage lock, so the accordion has to guard itself against
    // the frames. The targets cycle through 0, 3, 1, 4, 2 while the types alternate.
    for (int i = 0; i < 200; ++i) {
        m_spAccordion->BrowseToPage((i * 3) % 5, types[i % 2]);
        if (i % 3 == 2) {
            // Null comes first because setting the same adapter again is ignored; only this way
            // are the pages really taken away while a change may be running.
            m_spAccordion->SetPagesAdapter(nullptr);
            m_spAccordion->SetPagesAdapter(m_spAdapter);
        }
    }
    bStop.store(true);
    render.join();
    // After the join no frame can come in between, so the outcome of this last removal is certain.
    m_spAccordion->SetPagesAdapter(nullptr);
    EXPECT_FALSE(m_spAccordion->IsAnimationActive()) << "taking the pages away ends a running change";
    for (const std::string& call : m_spAdapter->Take())
        EXPECT_NE(call, "OUT OF RANGE");
}

} // namespace
