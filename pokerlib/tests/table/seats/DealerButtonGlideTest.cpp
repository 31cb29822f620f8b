// The table's dealer button, shared by three seats through one glide: sequences
// of seat refreshes, each frame's button position read back against a single
// ease-in-out glide from where the button stood to the dealer's place.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "framework/animation/CTweenTransitions.h"
#include "pokerlib/table/seats/CKtvDealerButtonGlide.h"
#include "pokerlib/tests/table/seats/support/CSeatsStageFixture.h"

using namespace ktvpokerlib;

namespace {

// The stage and the expected glide both advance by this step, which keeps their clocks equal.
constexpr long long FRAME_MS = 50;
// Indexed by the dealer's seat; SetUp writes the same points into the seats' configuration.
const libzarn::TPoint<int> PLACES[] = {{300, 50}, {900, 500}, {100, 400}};

libzarn::TPoint<double> Place(int n)
{
    return {static_cast<double>(PLACES[n].x), static_cast<double>(PLACES[n].y)};
}

enum class EStep { REFRESH, RESTORE, FRAMES, CLOSE };

struct SStep {
    EStep kind;
    // CLOSE ignores it.
    int value; // the dealer's seat, or the number of frames
};

struct SCase {
    const char* name;
    std::vector<SStep> steps;
};

// Where the player must see the button: one glide at a time, from where it
// stood when its target was set.
class CExpectedGlide {
public:
    void MoveTo(const libzarn::TPoint<double>& pt)
    {
        // During a glide the target is compared, not the current position, so a repeated refresh
        // leaves the frame count running. In "same dealer repeated" the second refresh to {300,
        // 50} arrives after 2 frames and the glide goes on from frame 2. At rest, the place where
        // the button stands is compared.
        if (m_bGliding ? Same(pt, m_ptTo) : Same(pt, Now()))
            return;
        // The button stands on whole pixels: the new glide starts from the one it stands on.
        const libzarn::TPoint<double> now = Now();
        // Now() is read before this point because it depends on the fields overwritten here.
        m_ptFrom = {std::trunc(now.x), std::trunc(now.y)};
        m_ptTo = pt;
        m_nFrames = 0;
        m_bGliding = true;
    }
    void JumpTo(const libzarn::TPoint<double>& pt)
    {
        // Equal ends make Now() return this point; the old frame count does no harm, since MoveTo
        // resets it before the next glide.
        m_ptFrom = m_ptTo = pt;
        m_bGliding = false;
    }
    void Stop()
    {
        const libzarn::TPoint<double> now = Now();
        // The button stays on the pixel it had reached, not at the glide's target.
        m_ptFrom = m_ptTo = {std::trunc(now.x), std::trunc(now.y)};
        m_bGliding = false;
    }
    void Frame()
    {
        if (!m_bGliding)
            return;
        ++m_nFrames;
        if (Progress() >= 1.0)
            JumpTo(m_ptTo);
    }
    libzarn::TPoint<double> Now() const
    {
        // At rest the factor is 1, which yields m_ptTo exactly.
        const double eased = m_bGliding ? m_fnEase(Progress()) : 1.0;
        return {m_ptFrom.x + eased * (m_ptTo.x - m_ptFrom.x), m_ptFrom.y + eased * (m_ptTo.y - m_ptFrom.y)};
    }

private:
    double Progress() const
    {
        // The cast comes before the division, so the fraction survives; the cap keeps a last frame
        // that overshoots the duration from passing the target.
        return std::min(1.0, static_cast<double>(m_nFrames * FRAME_MS) /
                                 CKtvPokerTablePlayerContainer::DEALER_BUTTON_MOVE_MS);
    }
    static bool Same(const libzarn::TPoint<double>& a, const libzarn::TPoint<double>& b)
    {
        return std::abs(a.x - b.x) < 0.5 && std::abs(a.y - b.y) < 0.5;
    }

    // The curve comes from the animation library itself, so the comparison covers start, target
    // and timing rather than the easing formula.
    libzarn::CTweenTransitions::TransitionFunc m_fnEase =
        libzarn::CTweenTransitions::GetTransition(libzarn::CTweenTransitions::EASE_IN_OUT);
    libzarn::TPoint<double> m_ptFrom{0, 0};
    libzarn::TPoint<double> m_ptTo{0, 0};
    int m_nFrames = 0;
    bool m_bGliding = false;
};

} // namespace

class DealerButtonGlideTest : public ktvpokertest::CSeatsStageFixture {
protected:
    // The button starts at (0, 0), the same point as a new CExpectedGlide. One glide object is
    // handed to all three seats, and each seat gets its own button place, for example [900, 500]
    // for seat 1.
    void SetUp() override
    {
        CSeatsStageFixture::SetUp();
        m_spButton = libzarn::CImage::Create();
        m_spButton->SetID("tableDealerButton");
        m_spButton->SetPos(0, 0);
        m_spStage->AddChild(m_spButton, false);
        auto spGlide = std::make_shared<CKtvDealerButtonGlide>(m_spButton, Seat::DEALER_BUTTON_MOVE_MS);
        for (int n = 0; n < 3; ++n) {
            m_vecSeats.push_back(MakeSeat(n));
            m_vecSeats.back()->AttachDealerButton(m_spButton);
            m_vecSeats.back()->ShareDealerButtonGlide(spGlide);
            m_vecSeats.back()->Configure(6, Json(("{\"dealer_button_pos\": [" + std::to_string(PLACES[n].x) + ", " +
                                                  std::to_string(PLACES[n].y) + "]}")
                                                     .c_str()));
        }
    }
    void TearDown() override
    {
        // The seats are destroyed while the fixture's stage still exists, before the base class
        // tears down.
        m_vecSeats.clear();
        CSeatsStageFixture::TearDown();
    }
    // Every seat refreshes from a record naming the dealer, as a stage update
    // does.
    void RefreshAll(int dealer, bool restoring)
    {
        // One step reaches the glide through three seats naming the same dealer, while the
        // expected glide is moved once. The second and third notifications must therefore not
        // restart it. The restoring flag is up just for the notification.
        for (size_t n = 0; n < m_vecSeats.size(); ++n) {
            auto player = std::make_shared<Player>(static_cast<int>(n));
            ktvpokertest::UpdateSeatRecord(*player, POKER_TABLE_PLAYER_STATUS_IN_PLAY, "ann", 5000, 0, false, dealer);
            m_vecSeats[n]->SetDataRestoringFlag(restoring);
            m_vecSeats[n]->OnPlayerDataChangedNotify(player);
            m_vecSeats[n]->SetDataRestoringFlag(false);
        }
    }

    std::shared_ptr<libzarn::CImage> m_spButton;
    std::vector<std::unique_ptr<Seat>> m_vecSeats;
};

TEST_F(DealerButtonGlideTest, EveryFrameShowsOneGlideFromWhereTheButtonStoodToTheDealersPlace)
{
    // The cases cover repeats, a new target mid-glide, a jump and a close. In "replayer steps back
    // and the table goes on", the refresh for seat 2 right after its restore finds the button
    // already at {100, 400}, so two frames pass without movement before the glide to {300, 50}.
    const SCase cases[] = {
        {"same dealer repeated",
         {{EStep::REFRESH, 0},
          {EStep::FRAMES, 2},
          {EStep::REFRESH, 0},
          {EStep::FRAMES, 3},
          {EStep::REFRESH, 0},
          {EStep::FRAMES, 6},
          {EStep::REFRESH, 0},
          {EStep::FRAMES, 3}}},
        {"dealer change mid-glide",
         {{EStep::REFRESH, 0},
          {EStep::FRAMES, 3},
          {EStep::REFRESH, 1},
          {EStep::FRAMES, 2},
          {EStep::REFRESH, 1},
          {EStep::FRAMES, 3},
          {EStep::REFRESH, 2},
          {EStep::FRAMES, 12}}},
        {"replayer steps back a hand mid-glide",
         {{EStep::REFRESH, 0},
          {EStep::FRAMES, 10},
          {EStep::REFRESH, 1},
          {EStep::FRAMES, 3},
          {EStep::RESTORE, 0},
          {EStep::FRAMES, 10},
          {EStep::REFRESH, 0},
          {EStep::FRAMES, 3}}},
        {"replayer steps back and the table goes on",
         {{EStep::REFRESH, 1},
          {EStep::FRAMES, 4},
          {EStep::RESTORE, 2},
          {EStep::REFRESH, 2},
          {EStep::FRAMES, 2},
          {EStep::REFRESH, 0},
          {EStep::FRAMES, 12}}},
        {"table closed mid-glide", {{EStep::REFRESH, 1}, {EStep::FRAMES, 4}, {EStep::CLOSE, 0}, {EStep::FRAMES, 10}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once, so the fixture is torn down first; every case
        // then begins with a new button at (0, 0).
        TearDown();
        SetUp();
        CExpectedGlide expected;
        int frame = 0;
        for (const SStep& step : c.steps) {
            switch (step.kind) {
            case EStep::REFRESH:
                RefreshAll(step.value, false);
                expected.MoveTo(Place(step.value));
                break;
            case EStep::RESTORE:
                RefreshAll(step.value, true);
                expected.JumpTo(Place(step.value));
                // Checked before a frame is drawn, because a restore must not glide.
                EXPECT_EQ(m_spButton->GetPos(), PLACES[step.value]) << "at once while restoring";
                break;
            case EStep::CLOSE:
                // Destroys the seats mid-glide; the fixture keeps the button, whose position the
                // following ten frames compare with the stopped one.
                m_vecSeats.clear();
                expected.Stop();
                break;
            case EStep::FRAMES:
                for (int i = 0; i < step.value; ++i, ++frame) {
                    // The stage moves first and the expected glide second, so both have counted
                    // the same frames when compared.
                    Step(FRAME_MS);
                    expected.Frame();
                    const libzarn::TPoint<double> want = expected.Now();
                    // Whole pixels, cut toward zero; a pixel's slack for the tween's float time.
                    EXPECT_NEAR(m_spButton->GetPosX(), std::trunc(want.x), 1.0) << "frame " << frame;
                    EXPECT_NEAR(m_spButton->GetPosY(), std::trunc(want.y), 1.0) << "frame " << frame;
                }
                break;
            }
        }
        // Holds after the close as well, when no seat is left.
        EXPECT_TRUE(m_spButton->GetVisible());
    }
}
