#pragma once
// A 200 x 300 scroll layout on a 1920 x 1080 stage (touch slop 23) holding one touchable probe that records what
// the layout routes to it, with a manual clock for the velocity tracker and the flinger.

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "framework/app/CDevice.h"
#include "framework/displayobj/images/CQuad.h"
#include "framework/displayobj/layouts/CScrollLayout.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "framework/tests/support/CManualClock.h"

namespace ktvtest {

// A touchable child that records what the layout routes to it.
class CPressProbe : public libzarn::CQuad {
public:
    static std::shared_ptr<CPressProbe> Make(int width, int height)
    {
        auto probe = std::shared_ptr<CPressProbe>(new CPressProbe());
        probe->SetTouchable(true);
        probe->SetMinimumSize(width, height);
        probe->SetMaximumSize(width, height);
        return probe;
    }
    bool OnLClick(const CKtvVariant&) override { return ++m_nPresses, true; }
    bool OnLClickEnd(const CKtvVariant&) override { return ++m_nReleases, true; }
    bool OnLClickCancel(const CKtvVariant&) override { return ++m_nCancels, false; }
    bool CanScrollVerticallyOnTouch(int) const override { return m_bClaims; }

    int m_nPresses = 0;
    int m_nReleases = 0;
    int m_nCancels = 0;
    bool m_bClaims = false;
};

inline CKtvVariant At(int x, int y)
{
    CKtvVariant m;
    m.AddToMap("xstage", x);
    m.AddToMap("ystage", y);
    return m;
}

inline CKtvVariant Key(int key, bool shift = false, bool cmd = false)
{
    CKtvVariant m;
    m.AddToMap("key", key);
    m.AddToMap("shift", shift);
    m.AddToMap("cmd", cmd);
    return m;
}

inline CKtvVariant Wheel(int x, int y, double delta)
{
    CKtvVariant m = At(x, y);
    m.AddToMap("delta", delta);
    return m;
}

class CScrollLayoutFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_spStage = std::make_shared<libzarn::CStage>(&m_window);
        m_spStage->SetSize(1920, 1080);
        m_spStage->SetViewport(libzarn::TRect<int>(0, 0, 1920, 1080));
        m_spStage->DisableStageLayoutMode(true);
        m_spClock = std::make_shared<ktvtest::CManualClock>();
    }
    void TearDown() override
    {
        if (m_spLayout)
            m_spLayout->RemoveFromParent(false);
        libzarn::CDevice::SetDeviceTypeForTesting(0);
    }

    // A 200 x 300 layout at the stage's origin holding a probe of the given height.
    libzarn::CScrollLayout& Make(int childHeight, const CKtvVariant& definition = CKtvVariant())
    {
        m_spLayout = std::static_pointer_cast<libzarn::CScrollLayout>(libzarn::CScrollLayout::CreateWithInit(definition));
        m_spLayout->SetMotionClock(m_spClock);
        m_spStage->AddChild(m_spLayout, false);
        m_spChild = CPressProbe::Make(200, childHeight);
        m_spLayout->AddChild(m_spChild, false);
        LayOut();
        return *m_spLayout;
    }
    void LayOut(int heightMeasure = 0x40000000 | 300)
    {
        m_spLayout->Measure(0x40000000 | 200, heightMeasure);
        m_spLayout->Layout(0, 0, 200, 300);
    }
    // A press, moves by the steps and a release, each step 10 ms apart on the clock.
    void Drag(int x, int y, const std::vector<std::pair<int, int>>& steps, bool release = true)
    {
        m_spLayout->OnLClick(At(x, y));
        for (const auto& [dx, dy] : steps) {
            m_spClock->AdvanceMs(10);
            x += dx;
            y += dy;
            m_spLayout->OnMouseMove(At(x, y));
        }
        if (release)
            m_spLayout->OnLClickEnd(At(x, y));
    }
    void Frames(int count, int ms = 16)
    {
        for (int i = 0; i < count; ++i) {
            m_spClock->AdvanceMs(ms);
            m_spLayout->UpdateFrame(ms);
        }
    }

    ktvtest::CRecordingWindow m_window;
    std::shared_ptr<libzarn::CStage> m_spStage;
    std::shared_ptr<ktvtest::CManualClock> m_spClock;
    std::shared_ptr<libzarn::CScrollLayout> m_spLayout;
    std::shared_ptr<CPressProbe> m_spChild;
};

} // namespace ktvtest
