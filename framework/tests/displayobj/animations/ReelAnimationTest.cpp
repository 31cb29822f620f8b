// The slot reel: frame and strip index arithmetic, the symbol layout at a frame (wrap-around included), stepping
// by whole periods, the stop with its message and event, strip replacement and restore, render priority, the
// render area, and the guards for empty strips, zero periods and symbols without a usable height.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/displayobj/animations/CReelAnimation.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/render/CRenderSupport.h"
#include "framework/tests/displayobj/animations/support/TweenScene.h"

namespace libzarn {

namespace {

using ktvtest::CProbeDisplayObject;

// A reel of 200 x 300 with symbols 0 .. n-1 in strip order, each its own object of 100 x 100.
struct SReel {
    std::shared_ptr<CReelAnimation> reel = CReelAnimation::Create();
    std::vector<std::shared_ptr<CProbeDisplayObject>> symbols;

    // With n = 0 the strip is empty and with frames = 0 there is no period; the guard tests use
    // both. The defaults give 100 / 20 = 5 frames per symbol, and the 300 high reel shows three
    // symbols, numbers that most expectations below build on.
    explicit SReel(int n = 20, int frames = 100)
    {
        reel->SetSize(200, 300);
        reel->SetFrameCount(frames);
        std::vector<int> strip;
        for (int i = 0; i < n; ++i) {
            strip.push_back(i);
            auto symbol = CProbeDisplayObject::Make();
            symbol->SetSize(100, 100);
            symbols.push_back(symbol);
            reel->SetReelSymbolObject(i, symbol);
        }
        reel->SetReelStrip(strip, 0);
        reel->SetSymbolFrameDimensions(100, 100);
    }

    // (symbol id, y) of every item laid out at the frame.
    std::vector<std::pair<int, int>> LayoutAt(int frame)
    {
        // The frame has to be set before the layout, and the items read back belong to the latest
        // layout. They stay available after this returns, so a test can go on to check other
        // fields of the same items.
        reel->ShowFrame(frame);
        reel->UpdateSymbolsForRender();
        std::vector<std::pair<int, int>> items;
        for (const auto& item : reel->GetRenderItems())
            items.emplace_back(item.symbolId, item.y);
        return items;
    }
};

TEST(ReelAnimation, MapsFramesAndStripIndexes)
{
    SReel s;
    // The index is that of the symbol on the bottom row: 2 at frame 0, then one less for every 5
    // frames, wrapping at 20. Frame 15 is three symbols on, 2 - 3 = -1, which becomes 19; frame 99
    // is 19 whole symbols on, 2 - 19 = -17, which becomes 3.
    const std::pair<int, int> byFrame[] = {{0, 2}, {10, 0}, {15, 19}, {99, 3}};
    for (const auto& [frame, index] : byFrame)
        EXPECT_EQ(s.reel->GetReelSymbolIndexByFrame(frame), index) << frame;
    // The way back gives the frame that puts a place on the bottom row. Index 5 gives (2 - 5) * 5
    // = -15, which wraps to 85, and index -18 is the same place as 2.
    const std::pair<int, int> byIndex[] = {{2, 0}, {0, 10}, {5, 85}, {-18, 0}};
    for (const auto& [index, frame] : byIndex)
        EXPECT_EQ(s.reel->GetFrameByReelSymbolIndex(index), frame) << index;

    SReel empty(0);
    EXPECT_EQ(empty.reel->GetReelSymbolIndexByFrame(5), 0);
    EXPECT_EQ(empty.reel->GetFrameByReelSymbolIndex(5), 0);
    EXPECT_FALSE(empty.reel->ShowByReelSymbolIndex(0));
    SReel noFrames(20, 0);
    EXPECT_EQ(noFrames.reel->GetReelSymbolIndexByFrame(5), 0);
    EXPECT_EQ(noFrames.reel->GetFrameByReelSymbolIndex(5), 0);
    SReel large(30, 200);
    // 2,000,000,000 * 30 is far beyond a 32-bit int. Divided by 200 frames it is 300,000,000
    // symbols, a multiple of 30, so the index is again 2. Seven frames more pass one further
    // symbol (6.67 frames each), which gives 1.
    EXPECT_EQ(large.reel->GetReelSymbolIndexByFrame(2'000'000'000), 2) << "the product does not overflow";
    EXPECT_EQ(large.reel->GetReelSymbolIndexByFrame(2'000'000'007), 1);
}

TEST(ReelAnimation, LaysOutTheVisibleSymbolsWithWrapAround)
{
    SReel s;
    using Items = std::vector<std::pair<int, int>>;
    // The y values are symbol centres, so a 100 high symbol at the top of the reel sits at 50.
    EXPECT_EQ(s.LayoutAt(0), (Items{{0, 50}, {1, 150}, {2, 250}}));
    EXPECT_EQ(s.LayoutAt(5), (Items{{19, 50}, {0, 150}, {1, 250}}));
    // Two of the five frames per symbol move everything down by 40 pixels: symbol 0 goes from 50
    // to 90. The gap above is filled by the strip's last symbol, centred at -10 with its lower 40
    // pixels showing, so four items are needed instead of three.
    EXPECT_EQ(s.LayoutAt(2), (Items{{19, -10}, {0, 90}, {1, 190}, {2, 290}}));
    for (const auto& item : s.reel->GetRenderItems())
        EXPECT_EQ(item.x, 100);
    EXPECT_EQ(s.reel->GetFirstVisibleStripIndex(), 19);
}

TEST(ReelAnimation, BendsAndScalesAlongTheReel)
{
    SReel s;
    s.reel->SetSymbolOriginalScale(2.0f);
    // Both functions receive the position along the reel as a fraction. The middle symbol, at 150
    // of 300, gets 0.5: its offset is (5, 1), and its scale is the original 2.0 times (0.5, 0.5),
    // which makes 1.0 on both axes.
    s.reel->SetCalculateReelSymbolCurvaturePosOffsetFunc([](float t) { return TPoint<int>(int(t * 10), 1); });
    s.reel->SetCalculateReelSymbolCurvatureScaleMultiplierFunc([](float t) { return TPoint<float>(t, 0.5f); });
    s.reel->ShowFrame(0);
    s.reel->UpdateSymbolsForRender();
    const auto items = s.reel->GetRenderItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].x, 100 + 5);
    EXPECT_EQ(items[1].y, 151);
    EXPECT_FLOAT_EQ(items[1].scaleX, 1.0f);
    EXPECT_FLOAT_EQ(items[1].scaleY, 1.0f);
}

TEST(ReelAnimation, StepsByWholePeriods)
{
    // One frame lasts duration / frames / speed, here 10 ms at speed 1. In the second case 35 ms
    // gives 3 frames and the spare 5 ms is lost, as are both 9 ms updates; carried over, the 53 ms
    // would have reached frame 5. 1050 ms is 105 frames, so it ends on 5, and at double speed 35
    // ms is 7 periods of 5 ms.
    struct SCase {
        const char* name;
        long long duration;
        int frames;
        float speed;
        std::vector<long long> deltas;
        int frame;
    } cases[] = {
        {"35 ms at 10 ms", 1000, 100, 1.0f, {35}, 3},
        {"remainders are dropped", 1000, 100, 1.0f, {35, 9, 9}, 3},
        {"wraps", 1000, 100, 1.0f, {1050}, 5},
        {"double speed", 1000, 100, 2.0f, {35}, 7},
        {"duration 0", 0, 100, 1.0f, {1000}, 0},
        {"below one frame at speed", 1000, 100, 0.001f, {1000}, 0},
        {"no frames", 1000, 0, 1.0f, {1000}, 0},
        {"negative speed", 1000, 100, -1.0f, {1000}, 0},
        {"an hour at 1 ms", 100, 100, 1.0f, {3'600'000}, 0},
    };
    for (const SCase& c : cases) {
        SReel s(20, c.frames);
        // Duration has to be set before Play, because a playing reel refuses it. The cases that
        // cannot step still have to report that they are playing: no movement is not a stop.
        s.reel->SetDuration(c.duration);
        s.reel->SetSpeed(c.speed);
        s.reel->Play(true);
        for (long long delta : c.deltas)
            s.reel->UpdateFrame(delta);
        EXPECT_EQ(s.reel->GetCurrentFrame(), c.frame) << c.name;
        EXPECT_TRUE(s.reel->IsPlaying()) << c.name;
    }
}

TEST(ReelAnimation, StopsAtTheStopFrameWithItsMessageAndEvent)
{
    ktvtest::STweenScene scene;
    SReel s;
    s.reel->SetID("reel1");
    s.reel->SetDuration(1000);
    scene.stage->AddChild(s.reel, false);
    int events = 0;
    auto listener = CEventListener::Create(CEvent::EVENT_ANIMATION_STOP, [&](IEvent*) { ++events; });
    s.reel->AddEventListener(listener);
    s.reel->StopAtFrame(7);
    EXPECT_TRUE(s.reel->Play(true));
    EXPECT_TRUE(s.reel->Play(true)) << "true also without a change";
    // At 10 ms per frame this reaches frame 5. The next 50 ms would lead to frame 10, but the reel
    // halts on 7 on the way and drops the rest.
    scene.stage->UpdateFrame(50);
    EXPECT_TRUE(s.reel->IsPlaying());
    scene.stage->UpdateFrame(50);
    EXPECT_FALSE(s.reel->IsPlaying());
    EXPECT_EQ(s.reel->GetCurrentFrame(), 7);
    EXPECT_EQ(events, 1);
    const auto posted = scene.window.Posted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].id, ZRM_ANIMATION_STOPPED);
    EXPECT_EQ(posted[0].payload.GetFromMap("id")->AsString(), "reel1");
    // The payload holds a bare void pointer, so the address must be compared as the same base
    // type. With several base classes, the address of the reel itself and that of its
    // IDisplayObject part can differ.
    EXPECT_EQ(posted[0].payload.GetFromMap("object")->AsVoidP(), static_cast<IDisplayObject*>(s.reel.get()));
    // Already on the stop frame: the first step stops again.
    s.reel->Play(true);
    scene.stage->UpdateFrame(10);
    EXPECT_FALSE(s.reel->IsPlaying());
    EXPECT_EQ(s.reel->GetCurrentFrame(), 7);
    EXPECT_EQ(events, 2);
    EXPECT_EQ(s.reel->GetStopAtFrameValue(), 7);
}

TEST(ReelAnimation, ReplacesAndRestoresTheStrip)
{
    SReel s;
    EXPECT_TRUE(s.reel->ReplaceReelSymbol(3, 7));
    EXPECT_FALSE(s.reel->ReplaceReelSymbol(20, 7));
    EXPECT_FALSE(s.reel->ReplaceReelSymbol(-1, 7));
    EXPECT_EQ(s.reel->GetReelStrip()[3], 7);
    EXPECT_FALSE(s.reel->RestoreOriginalReelStrip(20));
    EXPECT_FALSE(s.reel->RestoreOriginalReelStrip(-1));
    // Restoring does two things: it puts the original ids back, so place 3 holds 3 again, and it
    // shows the given place, here 5, which is frame 85.
    EXPECT_TRUE(s.reel->RestoreOriginalReelStrip(5));
    EXPECT_EQ(s.reel->GetReelStrip()[3], 3);
    EXPECT_EQ(s.reel->GetCurrentFrame(), 85);

    s.reel->SetDuration(1000);
    s.reel->Play(true);
    // While the reel plays, whatever would change its strip or timing returns false and leaves it
    // as it was. Moving to a place is still allowed, and index 0 lands on frame 10.
    EXPECT_FALSE(s.reel->SetReelStrip({1, 2, 3}, 0));
    EXPECT_FALSE(s.reel->RestoreOriginalReelStrip(0));
    EXPECT_FALSE(s.reel->SetFrameCount(10));
    EXPECT_FALSE(s.reel->SetDuration(10));
    EXPECT_FALSE(s.reel->SetShift(0.5f));
    EXPECT_EQ(s.reel->GetReelStripSize(), 20);
    EXPECT_TRUE(s.reel->ShowByReelSymbolIndex(0)) << "works while playing";
    EXPECT_EQ(s.reel->GetCurrentFrame(), 10);
}

// The objects a layout draws follow every change of the strip and of the symbol objects made after a layout.
TEST(ReelAnimation, LaysOutTheCurrentObjectOfEachPlace)
{
    SReel s;
    const auto objectsAt = [&s](int frame) {
        s.LayoutAt(frame);
        std::vector<IDisplayObject*> objects;
        for (const auto& item : s.reel->GetRenderItems())
            objects.push_back(item.object.get());
        return objects;
    };
    using Objects = std::vector<IDisplayObject*>;
    const auto symbol = [&s](int id) -> IDisplayObject* { return s.symbols[static_cast<size_t>(id)].get(); };
    EXPECT_EQ(objectsAt(0), (Objects{symbol(0), symbol(1), symbol(2)}));

    auto other = CProbeDisplayObject::Make();
    other->SetSize(100, 100);
    // The weak pointer shows whether the reel lets go of a replaced object. The fixture's own
    // reference has to be dropped first, and from then on symbol(1) returns null, so later
    // expectations use other.get().
    std::weak_ptr<CProbeDisplayObject> replaced = s.symbols[1];
    s.reel->SetReelSymbolObject(1, other);
    s.symbols[1].reset();
    // Frame 5 still shows place 1, so the new object must turn up there. The check for the old one
    // comes after this layout, since the items of the previous layout refer to the old object.
    EXPECT_EQ(objectsAt(5), (Objects{symbol(19), symbol(0), other.get()}));
    EXPECT_TRUE(replaced.expired()) << "a replaced symbol object is not kept";

    EXPECT_TRUE(s.reel->ReplaceReelSymbol(0, 2));
    // Symbol 2 now stands on two places, and both items share one object. That is why each item
    // carries its own position instead of relying on the object's.
    EXPECT_EQ(objectsAt(0), (Objects{symbol(2), other.get(), symbol(2)}));
    EXPECT_TRUE(s.reel->RestoreOriginalReelStrip(2));
    EXPECT_EQ(objectsAt(0), (Objects{symbol(0), other.get(), symbol(2)}));
    // A strip of two places is shorter than the three rows, so the layout has to go round it and
    // repeat a symbol.
    EXPECT_TRUE(s.reel->SetReelStrip({4, 5}, 0));
    s.LayoutAt(5);
    ASSERT_FALSE(s.reel->GetRenderItems().empty());
    for (const auto& item : s.reel->GetRenderItems()) {
        EXPECT_TRUE(item.symbolId == 4 || item.symbolId == 5) << item.symbolId;
        EXPECT_EQ(item.object.get(), symbol(item.symbolId));
    }
}

TEST(ReelAnimation, DrawsPrioritySymbolsLast)
{
    SReel s(20);
    // Every odd place becomes 7, so at frame 0 the rows hold 0, 7, 2 and the 7 has to move behind
    // the 2. At frame 5 they hold 7, 0, 7, with two items to move.
    for (int i = 0; i < 20; ++i)
        s.reel->ReplaceReelSymbol(i, i % 2 ? 7 : i);
    s.reel->SetSymbolsRenderPriority({7});
    for (int frame : {0, 5, 33}) {
        s.reel->ShowFrame(frame);
        s.reel->UpdateSymbolsForRender();
        const auto items = s.reel->GetRenderItems();
        bool seenPriority = false;
        for (const auto& item : items) {
            if (item.symbolId == 7)
                seenPriority = true;
            else
                EXPECT_FALSE(seenPriority) << "frame " << frame << ": symbol " << item.symbolId << " after 7";
        }
        EXPECT_TRUE(seenPriority) << frame;
        EXPECT_EQ(s.symbols[7]->GetLocalZOrder(), 1);
    }
}

TEST(ReelAnimation, RecomputesItsRenderArea)
{
    SReel s;
    EXPECT_EQ(s.reel->GetRenderArea(), TRect<int>(0, 0, 200, 300));
    // The area is the reel's own rectangle cut by the clip rectangle: left -10 is raised to 0 and
    // bottom 400 lowered to 300. An empty rectangle, as set next, means no clipping.
    s.reel->SetClipRect(TRect<int>(-10, 20, 150, 400));
    EXPECT_EQ(s.reel->GetRenderArea(), TRect<int>(0, 20, 150, 300));
    s.reel->SetClipRect(TRect<int>());
    s.reel->SetHeight(120);
    EXPECT_EQ(s.reel->GetRenderArea(), TRect<int>(0, 0, 200, 120));
    // A height of 120 needs two symbols of 100, the second of them cut.
    EXPECT_EQ(s.LayoutAt(0).size(), 2u);
}

TEST(ReelAnimation, LooksUpSymbolsWithoutInsertingAndSkipsUnusableHeights)
{
    SReel s(4);
    // Ids 50 to 52 have no object. Their places are skipped, and looking them up must not add
    // empty entries, so the count stays at the four registered symbols.
    s.reel->SetReelStrip({0, 50, 51, 1, 52}, 0);
    s.reel->SetSize(200, 1000);
    const auto items = s.LayoutAt(0);
    EXPECT_EQ(s.reel->GetSymbolObjectCount(), 4u);
    for (const auto& [id, y] : items)
        EXPECT_TRUE(id == 0 || id == 1) << id;

    // No frame height and objects of height 0: nothing can fill the reel, and nothing hangs.
    SReel flat(3);
    // With -1 the height comes from the symbol objects. At height 0 a walk down the reel would
    // never advance, so the layout has to give up with no items.
    flat.reel->SetSymbolFrameDimensions(-1, -1);
    for (const auto& symbol : flat.symbols)
        symbol->SetSize(100, 0);
    EXPECT_TRUE(flat.LayoutAt(1).empty());
    // One-pixel symbols on a tall reel: bounded by the reel's height.
    SReel thin(30);
    thin.reel->SetSymbolFrameDimensions(-1, -1);
    thin.reel->SetSize(10, 5000);
    for (const auto& symbol : thin.symbols)
        symbol->SetSize(1, 1);
    EXPECT_EQ(thin.LayoutAt(3).size(), 5000u);
}

TEST(ReelAnimation, RendersItsSymbolsAndChildren)
{
    SReel s(3);
    s.reel->SetSize(100, 300);
    auto child = CProbeDisplayObject::Make();
    s.reel->AddChild(child, false);
    CRenderSupport support(nullptr);
    s.reel->Render(&support, 1.0f);
    // Rendering does the layout itself and writes each item's position into the symbol object. The
    // reel is 100 wide here, so the centre is at x 50, not at 100 as in the fixture's 200.
    EXPECT_EQ(s.symbols[0]->GetPosY(), 50);
    EXPECT_EQ(s.symbols[2]->GetPosY(), 250);
    EXPECT_EQ(s.symbols[0]->GetPosX(), 50);
    s.reel->Render(&support, 0.0f);
    // Each interface has its own address inside the object, so the expected value is cast to
    // exactly the interface that was asked for.
    EXPECT_EQ(s.reel->QueryInterface(DISPLAY_OBJECT_INTERFACE_REEL_ANIMATION),
              static_cast<IReelAnimation*>(s.reel.get()));
    EXPECT_EQ(s.reel->QueryInterface(DISPLAY_OBJECT_INTERFACE_ANIMATION), static_cast<IAnimation*>(s.reel.get()));
    // A reel accepted as its own symbol would draw itself again from within its own drawing.
    s.reel->SetReelSymbolObject(9, s.reel);
    EXPECT_EQ(s.reel->GetSymbolObjectCount(), 3u) << "the reel is not its own symbol";
}

TEST(ReelAnimation, ReadsItsDefinitionAndFrameProperty)
{
    auto reel = std::static_pointer_cast<CReelAnimation>(
        CReelAnimation::CreateWithInit(ktvtest::ParseJsonText(R"({"reverse": true, "play": "yes", "x": 5})")));
    // The string "yes" does not count as true, so the reel stays stopped, while the real boolean
    // for "reverse" is taken.
    EXPECT_TRUE(reel->GetReverse());
    EXPECT_FALSE(reel->IsPlaying());
    EXPECT_EQ(reel->GetPosX(), 5);
    reel->SetPropertyValue("frame", CKtvVariant(12));
    CKtvVariant frame;
    ASSERT_TRUE(reel->GetPropertyValue("frame", frame));
    EXPECT_EQ(frame.AsInt(), 12);
    EXPECT_EQ(reel->GetRepeat(), 0);
}

} // namespace

} // namespace libzarn
