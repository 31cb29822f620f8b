#pragma once
// A vertical list view of 200 x 420 on a 700 x 500 stage (touch slop 8) with a counting provider of 40-pixel
// items and a 2-pixel divider, laid out on demand; helpers read which position each child shows and where.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "framework/app/CDevice.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/images/CQuad.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CCountingListProvider.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "framework/tests/support/CManualClock.h"

namespace ktvtest {

class CListViewFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 420;

    void TearDown() override { libzarn::CDevice::SetDeviceTypeForTesting(0); }

    // Builds the list (on a touch device when asked) with count items; divider 2 high unless told otherwise.
    void Build(int count, bool touchDevice = false, int dividerHeight = 2, int itemHeight = 40)
    {
        libzarn::CDevice::SetDeviceTypeForTesting(touchDevice ? 2 : 0);
        m_spStage = std::make_shared<libzarn::CStage>(&m_window);
        m_spStage->SetSize(700, 500);
        m_spList = m_fnMakeList ? m_fnMakeList() : libzarn::CListView::Create();
        m_spList->SetListClock(m_spClock);
        if (dividerHeight >= 0) {
            auto divider = libzarn::CQuad::Create();
            libzarn::CLayoutParams params;
            params.m_nWidth = libzarn::CLayoutParams::MATCH_PARENT;
            params.m_nHeight = dividerHeight;
            divider->SetLayoutParams(params);
            m_spList->SetDivider(divider);
        }
        m_spStage->AddChild(m_spList, false);
        m_spProvider = std::make_shared<CCountingListProvider>(count, itemHeight);
        m_spList->SetDataProvider(m_spProvider);
        Lay();
    }

    void Lay(int width = kWidth, int height = kHeight)
    {
        using MC = libzarn::CMeasureConstraint;
        m_spList->ForceLayout();
        m_spList->Measure(MC::Make(width, MC::EXACTLY), MC::Make(height, MC::EXACTLY));
        m_spList->Layout(0, 0, width, height);
    }

    int Children() const { return m_spList->GetChildrenCount(); }
    int PositionOf(int index) const { return m_spList->GetChildAt(index)->GetTag().AsInt(); }
    int TopOf(int index) const { return m_spList->GetChildAt(index)->GetPosY(); }
    int First() const { return m_spList->GetTopVisibleItemPosition(); }

    // Every child shows first + index, and consecutive children are one item step apart.
    void ExpectConsistent(int step = 42) const
    {
        for (int i = 0; i < Children(); ++i) {
            EXPECT_EQ(PositionOf(i), First() + i) << "child " << i;
            if (i > 0) {
                EXPECT_EQ(TopOf(i) - TopOf(i - 1), step) << "child " << i;
            }
        }
    }

    static CKtvVariant Pointer(int x, int y)
    {
        CKtvVariant m;
        m.Reset(CKtvVariant::Type::MAP);
        m.AddToMap("xstage", CKtvVariant(x));
        m.AddToMap("ystage", CKtvVariant(y));
        m.AddToMap("x", CKtvVariant(x));
        m.AddToMap("y", CKtvVariant(y));
        return m;
    }
    static CKtvVariant Wheel(int delta)
    {
        CKtvVariant m;
        m.Reset(CKtvVariant::Type::MAP);
        m.AddToMap("delta", CKtvVariant(delta));
        return m;
    }
    static CKtvVariant Key(int code)
    {
        CKtvVariant m;
        m.Reset(CKtvVariant::Type::MAP);
        m.AddToMap("key", CKtvVariant(code));
        m.AddToMap("shift", CKtvVariant(false));
        return m;
    }

    CRecordingWindow m_window{libzarn::TSize<int>(700, 500)};
    // Builds the list instead of CListView::Create when set (a subclass that opens protected steps to a test).
    std::function<std::shared_ptr<libzarn::CListView>()> m_fnMakeList;
    std::shared_ptr<CManualClock> m_spClock = std::make_shared<CManualClock>();
    std::shared_ptr<libzarn::CStage> m_spStage;
    std::shared_ptr<libzarn::CListView> m_spList;
    std::shared_ptr<CCountingListProvider> m_spProvider;
};

} // namespace ktvtest
