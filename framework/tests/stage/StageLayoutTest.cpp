// The stage's layout passes: layout containers measured with exact specs of the stage size and laid out over it,
// plain children left alone, requests made during the first pass served by a second one in the same frame and
// requests made during the second pass at the next frame, hidden requesters skipped but kept marked until shown,
// and requests from another thread while frames run.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/render/CRenderSupport.h"
#include "framework/displayobj/DisplayObjectLayoutPaths.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "framework/tests/displayobj/support/CRenderProbe.h"

namespace {

using libzarn::CDisplayObject;
using libzarn::CRenderSupport;
using libzarn::CStage;
using libzarn::IStage;
using libzarn::TPoint;
using libzarn::TSize;
using ktvtest::CLayoutProbe;
using ktvtest::CMeasureProbe;
using ktvtest::CRecordingWindow;

// Fixture for the layout tests: a stage on a 640 by 480 window, frames driven by hand, and a
// listener that records the recalculated event. The probes' measure and layout records add up over
// a whole test, so later expectations state totals and not the work of the last frame.
class StageLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_spListener = libzarn::CEventListener::Create(libzarn::CEvent::EVENT_STAGE_LAYOUT_RECALCULATED,
                                                       [this](libzarn::IEvent* event) {
                                                           // The count shows how often the stage announced a
                                                           // finished layout. The user data is kept as a bare
                                                           // address, only to be compared and never
                                                           // dereferenced.
                                                           ++m_nRecalculated;
                                                           m_pRecalculatedData = event->GetUserData();
                                                       });
        m_stage->AddEventListener(m_spListener);
    }

    // Runs one frame with the stage lock held around the render. The threaded test takes the same
    // lock for its requests, so a request falls between two frames and never inside one.
    void Frame()
    {
        m_stage->Lock();
        m_stage->Render(&m_support, 1.0f);
        m_stage->Unlock();
    }

    // A root layout container with a layout-container child, as a screen's root layout with one of its parts.
    void AddRootWithChild()
    {
        m_root = CLayoutProbe::Make();
        m_child = CLayoutProbe::Make();
        m_root->AddChild(m_child, false);
        m_stage->AddChild(m_root, false);
    }

    // Declared before the stage because the stage's initialiser takes its address; members are
    // destroyed in reverse order, so the window also goes after the fixture's hold on the stage.
    // Its size is where the 640 and 480 in the expectations come from.
    CRecordingWindow m_window{TSize<int>(640, 480)};
    std::shared_ptr<CStage> m_stage = std::make_shared<CStage>(&m_window);
    CRenderSupport m_support{nullptr};
    std::shared_ptr<libzarn::CEventListener> m_spListener;
    int m_nRecalculated = 0;
    void* m_pRecalculatedData = nullptr;
    std::shared_ptr<CLayoutProbe> m_root;
    std::shared_ptr<CLayoutProbe> m_child;
};

TEST_F(StageLayoutTest, ANewStageMeasuresAndLaysOutItsContainersOnceWithExactSpecs)
{
    AddRootWithChild();
    // Given a position and size that no layout over the stage would produce, so any interference
    // with it would show.
    auto plain = CMeasureProbe::Make();
    plain->SetPos(5, 6);
    plain->SetSize(7, 8);
    m_stage->AddChild(plain, false);

    // Nobody has called RequestLayout here: a new stage already owes its containers a layout.
    Frame();
    ASSERT_EQ(m_root->m_vecMeasureSpecs.size(), 1u);
    // An exact spec is the size combined with the 0x40000000 bit, so width 640 becomes 0x40000280.
    EXPECT_EQ(m_root->m_vecMeasureSpecs[0], std::make_pair(0x40000000 | 640, 0x40000000 | 480));
    ASSERT_EQ(m_root->m_vecLayouts.size(), 1u);
    EXPECT_EQ(m_root->GetPos(), TPoint<int>(0, 0));
    EXPECT_EQ(m_root->GetSize(), TSize<int>(640, 480));
    EXPECT_EQ(m_child->GetSize(), TSize<int>(640, 480));
    EXPECT_EQ(m_nRecalculated, 1);
    // The cast matters because the event carries a void pointer: the address of the IStage part
    // need not equal that of the CStage object, and only the matching one compares equal.
    EXPECT_EQ(m_pRecalculatedData, static_cast<IStage*>(m_stage.get()));
    EXPECT_FALSE(m_stage->IsLayoutRequested());
    // A child that is no layout container is neither measured nor placed.
    EXPECT_TRUE(plain->m_vecMeasureSpecs.empty());
    EXPECT_EQ(plain->m_nLayoutCalls, 0);
    EXPECT_EQ(plain->GetPos(), TPoint<int>(5, 6));
    EXPECT_EQ(plain->GetSize(), TSize<int>(7, 8));

    Frame();
    EXPECT_EQ(m_root->m_vecMeasureSpecs.size(), 1u) << "no pass without a request";
    EXPECT_EQ(m_nRecalculated, 1);

    // A request deep in the tree climbs to the stage; the next frame measures again and places the tree.
    m_child->RequestLayout();
    EXPECT_TRUE(m_root->IsLayoutRequested());
    EXPECT_TRUE(m_stage->IsLayoutRequested());
    Frame();
    EXPECT_EQ(m_child->m_vecMeasureSpecs.size(), 2u);
    EXPECT_EQ(m_child->m_vecLayouts.size(), 2u);
    EXPECT_EQ(m_nRecalculated, 2);
    EXPECT_EQ(plain->GetPos(), TPoint<int>(5, 6));
}

TEST_F(StageLayoutTest, ARequestDuringTheFirstPassIsServedBySecondPassOfTheSameFrame)
{
    AddRootWithChild();
    // The hook gets the running number of layout calls, and the test on 1 makes it ask just once.
    // Without that limit each layout would cause another request.
    m_child->m_fnAfterLayout = [this](int calls) {
        if (calls == 1)
            m_child->RequestLayout();
    };
    Frame();
    EXPECT_EQ(m_child->m_nLayoutCalls, 2);
    EXPECT_EQ(m_child->m_vecLayouts.size(), 2u) << "measured again, so placed again although nothing moved";
    EXPECT_EQ(m_child->m_vecMeasureSpecs.size(), 2u);
    EXPECT_FALSE(m_stage->IsInLayoutPass());
    EXPECT_FALSE(m_child->IsLayoutRequested());
}

TEST_F(StageLayoutTest, ARequestDuringTheSecondPassIsServedAtTheNextFrame)
{
    AddRootWithChild();
    // Call 1 (first pass) asks and is served by the second pass; call 2 (second pass) asks and has
    // to wait; call 3, in the next frame, no longer asks. That gives layout totals of 2, 3 and 3
    // after the three frames.
    m_child->m_fnAfterLayout = [this](int calls) {
        if (calls <= 2)
            m_child->RequestLayout();
    };
    Frame();
    EXPECT_EQ(m_child->m_vecLayouts.size(), 2u);
    EXPECT_FALSE(m_child->IsLayoutRequested()) << "a request during the second pass does not mark the object";
    EXPECT_TRUE(m_stage->IsLayoutRequested()) << "but the stage owes it a pass";

    Frame();
    EXPECT_EQ(m_child->m_vecMeasureSpecs.size(), 3u);
    EXPECT_EQ(m_child->m_vecLayouts.size(), 3u);
    // Three passes have run by now, two in the first frame and one in the second, yet the event
    // came twice: it goes out once for a frame that did layout, not once per pass.
    EXPECT_EQ(m_nRecalculated, 2);
    Frame();
    EXPECT_EQ(m_child->m_vecLayouts.size(), 3u) << "served once";
}

TEST_F(StageLayoutTest, HiddenRequestersAreNotLaidOutAgain)
{
    struct SCase {
        const char* name;
        bool hideRequester;
        bool hideMiddle;
        bool laidOutAgain;
    };
    // A hidden leaf still gets its layout from the stage's initial pass, so the lowest count is 1.
    // Visibility only decides whether the request made during that pass earns a second layout.
    const SCase cases[] = {
        {"visible", false, false, true},
        {"hidden requester", true, false, false},
        {"hidden ancestor below the stage", false, true, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new stage, since the initial layout it owes is what triggers the
        // leaf's hook, and new probes so that the counts begin at zero.
        auto stage = std::make_shared<CStage>(&m_window);
        auto root = CLayoutProbe::Make();
        auto middle = CLayoutProbe::Make();
        auto leaf = CLayoutProbe::Make();
        root->AddChild(middle, false);
        middle->AddChild(leaf, false);
        stage->AddChild(root, false);
        leaf->SetVisible(!c.hideRequester);
        middle->SetVisible(!c.hideMiddle);
        // Captured by reference, because the leaf owns this function: a copied shared pointer
        // would make the leaf keep itself alive. The reference holds since the hook only runs in
        // the render below, inside the same loop round.
        leaf->m_fnAfterLayout = [&leaf](int calls) {
            if (calls == 1)
                leaf->RequestLayout();
        };
        stage->Render(&m_support, 1.0f);
        EXPECT_EQ(leaf->m_vecLayouts.size(), c.laidOutAgain ? 2u : 1u);
    }
}

// A layout container that counts its measures.
class CCountingLayoutProbe : public CLayoutProbe {
public:
    // Counts before handing on to the base class, which still has to do the probe's own measuring
    // and recording.
    void OnMeasure(int widthConstraint, int heightConstraint) override
    {
        ++m_nMeasures;
        CLayoutProbe::OnMeasure(widthConstraint, heightConstraint);
    }
    int m_nMeasures = 0;
};

// A request left out because the requester or an ancestor is hidden stays marked from the requester up to the
// highest hidden object, so that showing it measures the requester again; on both forms of the show request.
TEST_F(StageLayoutTest, AHiddenRequestLeftOutIsMeasuredWhenShown)
{
    struct SCase {
        const char* name;
        bool hideRequester;
        bool hideMiddle;
        bool plainVisibility;
    };
    const SCase cases[] = {
        {"hidden requester, shown asks itself", true, false, true},
        {"hidden requester, shown asks its parent", true, false, false},
        {"hidden ancestor, shown asks itself", false, true, true},
        {"hidden ancestor, shown asks its parent", false, true, false},
        {"both hidden, shown asks its parent", true, true, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The switch is set through a free function and not on a stage, so it stays in force
        // beyond this case. The end of the test turns it off again for the tests that follow.
        libzarn::layoutpath::UsePlainVisibilityRequests(c.plainVisibility);
        auto stage = std::make_shared<CStage>(&m_window);
        auto root = CLayoutProbe::Make();
        auto middle = CLayoutProbe::Make();
        auto leaf = std::make_shared<CCountingLayoutProbe>();
        root->AddChild(middle, false);
        middle->AddChild(leaf, false);
        stage->AddChild(root, false);
        leaf->SetVisible(!c.hideRequester);
        middle->SetVisible(!c.hideMiddle);
        leaf->m_fnAfterLayout = [&leaf](int calls) {
            if (calls == 1)
                leaf->RequestLayout();
        };
        stage->Render(&m_support, 1.0f);
        ASSERT_EQ(leaf->m_nMeasures, 1);
        EXPECT_TRUE(leaf->IsLayoutRequested());
        // Marks run from the leaf up to the highest hidden object. With only the leaf hidden, the
        // middle stays unmarked; with the middle hidden it is marked too, whether or not the leaf
        // is. The root is visible in all cases and so is never marked.
        EXPECT_EQ(middle->IsLayoutRequested(), c.hideMiddle);
        EXPECT_FALSE(root->IsLayoutRequested());

        // A further frame while still hidden: the marks must outlast it, or showing the objects
        // would find nothing left to measure.
        stage->Render(&m_support, 1.0f);
        leaf->SetVisible(true);
        middle->SetVisible(true);
        stage->Render(&m_support, 1.0f);
        // One measure from the initial pass and one after showing. The second layout is call 2,
        // for which the hook makes no new request, so the marks checked next end up cleared.
        EXPECT_EQ(leaf->m_nMeasures, 2) << "measured again once shown";
        EXPECT_FALSE(leaf->IsLayoutRequested());
        EXPECT_FALSE(middle->IsLayoutRequested());
    }
    libzarn::layoutpath::UsePlainVisibilityRequests(false);
}

// A plain probe of a class of its own, beside the layout probe's own subclass.
class CPlainSubclassProbe : public CMeasureProbe {};

TEST_F(StageLayoutTest, EveryEntryIsTreatedAsItsOwnClassIsFrameAfterFrame)
{
    // Entries of layout and plain classes, subclasses of each, alternating, so that no class's answer can stand
    // for another's whichever is asked first.
    std::vector<std::shared_ptr<CLayoutProbe>> layouts = {CLayoutProbe::Make(), std::make_shared<CCountingLayoutProbe>(),
                                                          CLayoutProbe::Make()};
    std::vector<std::shared_ptr<CMeasureProbe>> plains = {CMeasureProbe::Make(), std::make_shared<CPlainSubclassProbe>(),
                                                          CMeasureProbe::Make()};
    // A real container beside the probes. It keeps no records, so only its size is checked.
    auto frame = libzarn::CFrameLayout::Create();
    for (size_t i = 0; i < layouts.size(); ++i) {
        plains[i]->SetPos(3, 4);
        plains[i]->SetSize(5, 6);
        m_stage->AddChild(plains[i], false);
        m_stage->AddChild(layouts[i], false);
    }
    m_stage->AddChild(frame, false);
    // In the first round the stage's initial layout and the entries' own requests fall together
    // and still cost one measure each, so the totals equal the round number.
    for (size_t n = 1; n <= 3; ++n) {
        for (const auto& layout : layouts)
            layout->RequestLayout();
        Frame();
        for (const auto& layout : layouts) {
            EXPECT_EQ(layout->m_vecMeasureSpecs.size(), n);
            EXPECT_EQ(layout->m_vecLayouts.size(), n);
            EXPECT_EQ(layout->GetSize(), TSize<int>(640, 480));
        }
        EXPECT_EQ(frame->GetSize(), TSize<int>(640, 480));
        for (const auto& plain : plains) {
            EXPECT_TRUE(plain->m_vecMeasureSpecs.empty());
            EXPECT_EQ(plain->m_nLayoutCalls, 0);
            EXPECT_EQ(plain->GetSize(), TSize<int>(5, 6));
        }
    }
}

TEST_F(StageLayoutTest, WithLayoutModeDisabledNothingIsRequestedOrLaidOut)
{
    AddRootWithChild();
    // Switched off before the first frame, while the initial request is still pending. Disabling
    // must hold that request back without dropping it, as the frame after enabling makes no new
    // one.
    m_stage->DisableStageLayoutMode(true);
    Frame();
    EXPECT_TRUE(m_root->m_vecMeasureSpecs.empty());
    EXPECT_EQ(m_root->m_nLayoutCalls, 0);
    EXPECT_EQ(m_nRecalculated, 0);

    m_stage->DisableStageLayoutMode(false);
    Frame();
    EXPECT_EQ(m_root->m_nLayoutCalls, 1) << "the request of the new stage was kept";
}

TEST_F(StageLayoutTest, TheStageRectangleFollowsTheStageSize)
{
    AddRootWithChild();
    Frame();
    // Only the stage changes size; the window stays at 640 by 480. The second specs therefore show
    // which of the two the pass measures against.
    m_stage->SetSize(320, 200);
    m_stage->RequestLayout();
    Frame();
    ASSERT_EQ(m_root->m_vecMeasureSpecs.size(), 2u);
    EXPECT_EQ(m_root->m_vecMeasureSpecs[1], std::make_pair(0x40000000 | 320, 0x40000000 | 200));
    EXPECT_EQ(m_root->GetSize(), TSize<int>(320, 200));
    EXPECT_EQ(m_root->m_vecLayouts.size(), 2u);
}

TEST_F(StageLayoutTest, RequestsFromAnotherThreadUnderTheStageLockWhileFramesRun)
{
    AddRootWithChild();
    // Atomic because the requester reads it without holding the stage lock.
    std::atomic<bool> stop{false};
    std::thread requester([&] {
        for (int i = 0; i < 2000 && !stop; ++i) {
            m_stage->Lock();
            m_child->RequestLayout();
            m_stage->Unlock();
            // Yields after unlocking, which gives the frame loop a chance to take the lock between
            // requests.
            std::this_thread::yield();
        }
    });
    for (int i = 0; i < 200; ++i)
        Frame();
    stop = true;
    requester.join();
    // After the join the thread's last request may be served or still pending. Asking once more
    // settles this: a layout is due in either case, and several pending requests merge into one,
    // hence exactly one more below.
    m_child->RequestLayout();
    const size_t before = m_child->m_vecLayouts.size();
    Frame();
    EXPECT_EQ(m_child->m_vecLayouts.size(), before + 1);
    EXPECT_FALSE(m_stage->IsLayoutRequested());
}

} // namespace

namespace {

// Turns JSON text into the definition a layout is created from. A parse failure is reported with
// the text, but the definition is returned all the same and the test goes on.
CKtvVariant StageEntryDefinition(const char* json)
{
    CKtvVariant definition;
    ktvdefparser::CKtvDefinitionParser2 parser(json, static_cast<int>(std::char_traits<char>::length(json)), {}, {});
    EXPECT_TRUE(parser.ParseJson(definition)) << json;
    return definition;
}

// Creates a frame layout from the JSON and adds it to the stage, which shares it with the caller.
// The object is always a CFrameLayout, so a caller may cast the result back to that type.
std::shared_ptr<libzarn::IDisplayObject> AddStageEntry(CStage& stage, const char* json)
{
    std::shared_ptr<libzarn::IDisplayObject> entry = libzarn::CFrameLayout::CreateWithInit(StageEntryDefinition(json));
    stage.AddChild(entry, false);
    return entry;
}

// Entries of the stage are sized and placed as in a frame of the stage's size: by their layout size, gravity and
// margins (shares of the stage, rounded as int(share x size + 0.5)); an entry that gives no size fills the stage
// within its margins.
TEST_F(StageLayoutTest, EntriesTakeTheirLayoutSizeGravityAndMargins)
{
    struct SCase {
        const char* json;
        libzarn::TRect<int> placed;
    };
    // Rectangles are left, top, right, bottom. Centred: (640 - 200) / 2 = 220 and (480 - 100) / 2
    // = 190. Right and bottom margins: 640 - 10 - 200 = 430 and 480 - 20 - 100 = 360. The -100%
    // bottom margin is int(-480 + 0.5) = -479, as the conversion cuts towards zero, so the top is
    // 480 - 40 + 479 = 919 and not 920.
    const SCase cases[] = {
        {R"({"layout_size": [200, 100], "layout_gravity": "center"})", {220, 190, 420, 290}},
        {R"({"layout_size": [200, 100], "layout_gravity": "right|bottom", "layout_marginRight": 10,
             "layout_marginBottom": 20})",
         {430, 360, 630, 460}},
        {R"({"layout_size": ["match_parent", 50], "layout_gravity": "left|top", "layout_marginTop": "10%"})",
         {0, 48, 640, 98}},
        {R"({"layout_size": ["50%", "25%"], "layout_gravity": "top|center_horizontal"})", {160, 0, 480, 120}},
        {R"({"layout_size": [120, 40], "layout_gravity": "bottom|right", "layout_marginBottom": "-100%"})",
         {520, 919, 640, 959}},
        {R"({})", {0, 0, 640, 480}},
        {R"({"layout_marginLeft": 10, "layout_marginTop": 20})", {10, 20, 640, 480}},
    };
    for (const SCase& c : cases) {
        auto stage = std::make_shared<CStage>(&m_window);
        std::shared_ptr<libzarn::IDisplayObject> entry = AddStageEntry(*stage, c.json);
        stage->Lock();
        stage->Render(&m_support, 1.0f);
        stage->Unlock();
        const libzarn::TRect<int> placed(entry->GetPosX(), entry->GetPosY(), entry->GetPosX() + entry->GetWidth(),
                                         entry->GetPosY() + entry->GetHeight());
        EXPECT_EQ(placed, c.placed) << c.json;
    }
}

// Shares in margins resolve against the parent that places the object: a stage entry's own against the stage, its
// children's against the entry's size, not the window's.
TEST_F(StageLayoutTest, ShareMarginsInsideAnEntryFollowTheEntrysSize)
{
    auto panel = std::static_pointer_cast<libzarn::CFrameLayout>(AddStageEntry(*m_stage, R"({
        "layout_size": [320, 240], "layout_gravity": "left|top", "layout_marginLeft": "5%"})"));
    auto inner = libzarn::CFrameLayout::CreateWithInit(StageEntryDefinition(R"({
        "layout_size": [100, 50], "layout_gravity": "left|top", "layout_marginLeft": "10%",
        "layout_marginTop": "-25%"})"));
    panel->AddChild(inner, false);
    Frame();
    EXPECT_EQ(panel->GetPos(), TPoint<int>(32, 0)) << "5% of the stage's 640";
    EXPECT_EQ(panel->GetSize(), TSize<int>(320, 240));
    // Against the stage the left margin would be 64; against the panel it is 32. The top is
    // int(-60 + 0.5) = int(-59.5) = -59, and a negative margin moves the object out above its
    // parent.
    EXPECT_EQ(inner->GetPos(), TPoint<int>(32, -59)) << "10% of the panel's 320, -25% of its 240 (rounded up)";
}

} // namespace
