// One-touch close layer: replacing, re-showing and clearing popups, presses inside and outside, and popups that
// are destroyed while shown or that clear the layer from their own close.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CDisplayObject.h"
#include "pokerlib/ui/onetouchlayer/CKtvOneTouchCloseUILayer.h"

namespace {

using ktvpokerlib::CKtvOneTouchCloseUILayer;

class CPopup : public ktvpokerlib::IKtvOneTouchCloseLayerUIItem {
public:
    int m_nCloses = 0;
    libzarn::IDisplayObject* m_pInside = nullptr;
    std::function<void()> m_fnOnClose;

    void CloseItemByOneTouchLayer() override
    {
        ++m_nCloses;
        if (m_fnOnClose)
            m_fnOnClose();
    }
    bool IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pPressed) override
    {
        return pPressed == m_pInside;
    }
};

TEST(OneTouchCloseLayer, ShowReplaceAndClearFollowTheExpectedItem)
{
    struct Case {
        const char* pszName;
        bool bShowB;       // B is on show instead of A before the call
        int nItem;         // 0 none, 1 A, 2 B
        int nExpected;     // 0 none, 1 A, 2 B
        int nAClosesAfter; // closes A received by the call
        int nBClosesAfter;
        int nShownAfter;   // 0 none, 1 A, 2 B
    };
    const Case cases[] = {
        {"B replaces A", false, 2, 0, 1, 0, 2},
        {"A shown twice", false, 1, 0, 1, 0, 1},
        {"A closing itself while B is shown", true, 0, 1, 0, 0, 2},
        {"A closing itself while shown", false, 0, 1, 1, 0, 0},
        {"clear all", false, 0, 0, 1, 0, 0},
    };
    for (auto const& tc : cases) {
        CPopup a, b;
        CKtvOneTouchCloseUILayer layer;
        layer.SetShownOneTouchCloseLayerItem(tc.bShowB ? &b : &a, nullptr);
        auto pick = [&](int n) -> ktvpokerlib::IKtvOneTouchCloseLayerUIItem* {
            return n == 1 ? &a : n == 2 ? &b : nullptr;
        };
        layer.SetShownOneTouchCloseLayerItem(pick(tc.nItem), pick(tc.nExpected));
        EXPECT_EQ(a.m_nCloses, tc.nAClosesAfter) << tc.pszName;
        EXPECT_EQ(b.m_nCloses, tc.nBClosesAfter) << tc.pszName;
        EXPECT_EQ(layer.GetShownItem(), pick(tc.nShownAfter)) << tc.pszName;
    }
}

TEST(OneTouchCloseLayer, PressesOutsideCloseAndReleasesNever)
{
    auto spInside = libzarn::CDisplayObject::Create();
    auto spOutside = libzarn::CDisplayObject::Create();
    CPopup a;
    a.m_pInside = spInside.get();
    CKtvOneTouchCloseUILayer layer;
    // A press while nothing is shown does nothing.
    layer.CheckOneTouchCloseLayerItemForTouchMessage(spOutside.get(), libzarn::ZRM_LCLICK);
    layer.SetShownOneTouchCloseLayerItem(&a, nullptr);
    layer.CheckOneTouchCloseLayerItemForTouchMessage(spInside.get(), libzarn::ZRM_LCLICK);
    layer.CheckOneTouchCloseLayerItemForTouchMessage(spOutside.get(), libzarn::ZRM_LCLICK_END);
    layer.CheckOneTouchCloseLayerItemForTouchMessage(nullptr, libzarn::ZRM_LCLICK);
    EXPECT_EQ(a.m_nCloses, 0);
    EXPECT_EQ(layer.GetShownItem(), &a);
    layer.CheckOneTouchCloseLayerItemForTouchMessage(spOutside.get(), libzarn::ZRM_LCLICK);
    EXPECT_EQ(a.m_nCloses, 1);
    EXPECT_EQ(layer.GetShownItem(), nullptr);
}

TEST(OneTouchCloseLayer, PopupDestroyedWhileShownLeavesTheLayerEmpty)
{
    auto spOutside = libzarn::CDisplayObject::Create();
    CKtvOneTouchCloseUILayer layer;
    auto spPopup = std::make_unique<CPopup>();
    layer.SetShownOneTouchCloseLayerItem(spPopup.get(), nullptr);
    spPopup.reset();
    EXPECT_EQ(layer.GetShownItem(), nullptr);
    // A press and a new popup after it reach no freed memory (ASan).
    layer.CheckOneTouchCloseLayerItemForTouchMessage(spOutside.get(), libzarn::ZRM_LCLICK);
    CPopup b;
    layer.SetShownOneTouchCloseLayerItem(&b, nullptr);
    EXPECT_EQ(b.m_nCloses, 0);

    // A popup that outlives its layer is not touched by the layer's end.
    auto spLayer = std::make_unique<CKtvOneTouchCloseUILayer>();
    CPopup c;
    spLayer->SetShownOneTouchCloseLayerItem(&c, nullptr);
    spLayer.reset();
    EXPECT_EQ(c.m_nCloses, 0);
}

TEST(OneTouchCloseLayer, PopupThatClearsOrDestroysItselfOnClose)
{
    auto spOutside = libzarn::CDisplayObject::Create();
    CKtvOneTouchCloseUILayer layer;
    // Hiding itself reports (null, self) to the layer from inside the close.
    CPopup a;
    a.m_fnOnClose = [&] { layer.SetShownOneTouchCloseLayerItem(nullptr, &a); };
    layer.SetShownOneTouchCloseLayerItem(&a, nullptr);
    layer.SetShownOneTouchCloseLayerItem(&a, nullptr);
    EXPECT_EQ(a.m_nCloses, 1);
    EXPECT_EQ(layer.GetShownItem(), &a);
    layer.CheckOneTouchCloseLayerItemForTouchMessage(spOutside.get(), libzarn::ZRM_LCLICK);
    EXPECT_EQ(a.m_nCloses, 2);
    EXPECT_EQ(layer.GetShownItem(), nullptr);

    std::unique_ptr<CPopup> spGone = std::make_unique<CPopup>();
    spGone->m_fnOnClose = [&] { spGone.reset(); };
    layer.SetShownOneTouchCloseLayerItem(spGone.get(), nullptr);
    layer.CheckOneTouchCloseLayerItemForTouchMessage(spOutside.get(), libzarn::ZRM_LCLICK);
    EXPECT_EQ(spGone, nullptr);
    EXPECT_EQ(layer.GetShownItem(), nullptr);
}

} // namespace
