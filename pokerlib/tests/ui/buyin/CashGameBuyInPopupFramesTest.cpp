// The cash-game buy-in popup as the headless root window shows it and as a user drives it: each opening (cash,
// ticket, rebuy, no balance with the deposit button) matches its reference frame within 2 per channel, the buttons
// answer left clicks at their centres that the window's hit test routes, and a thumb drag handled by the window's
// input while the popup changes the slider on its message thread is free of data races.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/base/TPoint.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/platform/support/CHeadlessWindows.h"
#include "pokerlib/tests/support/CReferenceFrame.h"
#include "pokerlib/tests/ui/buyin/support/CCashBuyInPopupFixture.h"
#include "pokerlib/tests/ui/support/CViewStage.h"
#include "pokerlib/tests/ui/support/CViewStageFrame.h"

using ktvpokertest::CHeadlessWindows;
using ktvpokertest::Json;

namespace {

constexpr int kTolerance = 2;

class CashGameBuyInPopupFramesTest : public ktvpokertest::CCashBuyInPopupFixture {
protected:
    void SetUp() override
    {
        CCashBuyInPopupFixture::SetUp();
        LayOutSlider();
    }
    // The popup's tree is a plain group, which the stage does not lay out: the slider is measured and placed here
    // as its layout parent would, so that its track and thumb have their sizes.
    void LayOutSlider()
    {
        libzarn::CStage* pStage = m_upHarness->Stage();
        pStage->Lock();
        ktvpokerlib::CSlider* pSlider = Slider();
        ASSERT_NE(pSlider, nullptr);
        pSlider->Measure(libzarn::CMeasureConstraint::Make(280, libzarn::CMeasureConstraint::EXACTLY),
                         libzarn::CMeasureConstraint::Make(20, libzarn::CMeasureConstraint::EXACTLY));
        pSlider->Layout(10, 130, 290, 150);
        pStage->Unlock();
    }
    // The object's centre in window pixels (the stage fills the window one to one).
    libzarn::TPoint<int> Centre(const char* pszSuffix)
    {
        libzarn::CStage* pStage = m_upHarness->Stage();
        libzarn::IDisplayObject* pObject = Object(pszSuffix);
        pStage->Lock();
        const libzarn::TPoint<int> ptCentre =
            pObject->LocalCoordinatesToGlobal(libzarn::TPoint<int>(pObject->GetWidth() / 2, pObject->GetHeight() / 2));
        pStage->Unlock();
        return ptCentre;
    }
    // Waits for a frame begun after the input, whose start handled it, then hands what it posted to the popup.
    void HandleInput()
    {
        ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value()) << "no frame was presented";
        ASSERT_TRUE(m_upHarness->Pump());
    }
    void ClickOn(const char* pszSuffix)
    {
        CHeadlessWindows::UserClick(m_upHarness->Window(), Centre(pszSuffix));
        HandleInput();
    }
    int64_t SliderValue()
    {
        libzarn::CStage* pStage = m_upHarness->Stage();
        pStage->Lock();
        const int64_t nValue = Slider()->GetValue();
        pStage->Unlock();
        return nValue;
    }
    // The window's next frame against the reference of that name; empty when it matches.
    static std::string CheckFrame(const std::string& strName)
    {
        return ktvpokertest::CViewStageFrame::Check(strName, "buyin", kTolerance);
    }
    // A fresh stage and popup, for the next case of a table.
    void Rebuild()
    {
        m_spPopup.reset();
        m_upHarness.reset();
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        ASSERT_NE(m_upHarness->Build(ktvpokertest::CashBuyInDefinition("buyin")), nullptr);
        LayOutSlider();
    }
};

TEST_F(CashGameBuyInPopupFramesTest, EachOpeningMatchesItsReferenceFrame)
{
    const char* pszTickets = R"({"tickets":[{"ticketid":5,"currentvalue":2500,"startvalue":3000},
                                            {"ticketid":7,"currentvalue":1800,"startvalue":2000}]})";
    struct SCase {
        const char* pszName;
        long long nBalance;
        std::function<void(Popup&)> fnOpen;
    } const cases[] = {
        {"cash", 5000, [](Popup& popup) { popup.ShowOneStepBuyin(Json("{}"), 0); }},
        {"ticket", 5000, [&](Popup& popup) { popup.ShowOneStepBuyin(Json(pszTickets), 7); }},
        {"rebuy", 50000,
         [](Popup& popup) {
             popup.ShowOneStepBuyin(Json("{}"), 0);
             popup.HandleBuyInOk(Json("{}"));
             popup.SetPlayerStackValue(3000);
             popup.Show(true);
         }},
        {"no-balance", 0, [](Popup& popup) { popup.ShowOneStepBuyin(Json("{}"), 0); }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        SetBalance(c.nBalance);
        MakePopup();
        c.fnOpen(*m_spPopup);
        ASSERT_TRUE(m_spPopup->GetVisible());
        EXPECT_EQ(CheckFrame(std::string("buyin-") + c.pszName), "");
        Rebuild();
    }
}

TEST_F(CashGameBuyInPopupFramesTest, ButtonsAnswerClicksAtTheirCentres)
{
    std::vector<std::string> vecLinks;
    CKtvPokerLibApplicationFactory::SetAppLinkOpener(
        [&](const TKtvString<char>& strLink, bool) { vecLinks.emplace_back(strLink.c_str()); });
    MakePopup();
    m_spPopup->ShowOneStepBuyin(Json(R"({"tickets":[{"ticketid":5,"currentvalue":2500,"startvalue":3000}]})"), 0);
    ASSERT_FALSE(m_spPopup->IsPayingWithCash());
    ClickOn("PaymentMethodCashButton");
    EXPECT_TRUE(m_spPopup->IsPayingWithCash());
    EXPECT_EQ(m_spPopup->GetCentsMaxAllowed(), 5000);
    ClickOn("PaymentMethodTicketButton");
    EXPECT_FALSE(m_spPopup->IsPayingWithCash());
    EXPECT_EQ(m_spPopup->GetCentsMaxAllowed(), 2500);
    ClickOn("PaymentMethodCashButton");
    ClickOn("MaxBuyInContainer");
    EXPECT_EQ(SliderValue(), 5000);
    ClickOn("MinBuyInContainer");
    EXPECT_EQ(SliderValue(), 2000);
    ClickOn("ButtonClose");
    EXPECT_EQ(m_upHarness->Posted(Popup::ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST).size(), 1u)
        << "closing the first buy-in asks the table to close";
    EXPECT_TRUE(vecLinks.empty());

    // Without balance the deposit button shows and opens its link.
    SetBalance(0);
    Rebuild();
    MakePopup();
    m_spPopup->ShowOneStepBuyin(Json("{}"), 0);
    ClickOn("ButtonDeposit");
    EXPECT_EQ(vecLinks, std::vector<std::string>{"deposit"});

    // A rebuy closes on a click outside the panel.
    m_spPopup->HandleBuyInOk(Json("{}"));
    ASSERT_TRUE(m_spPopup->Show(true));
    CHeadlessWindows::UserClick(m_upHarness->Window(), libzarn::TPoint<int>(4, 4));
    HandleInput();
    EXPECT_FALSE(m_spPopup->GetVisible());
    EXPECT_EQ(m_upHarness->Posted(Popup::ZRM_KTVPOKERLIB_CASH_BUYIN_POPUP_RESULT).size(), 1u);
}

// The window's input moves the thumb on the render thread while the popup, on its message thread, takes the
// moves and changes the limits and the value; under TSan any unguarded access of either side shows.
TEST_F(CashGameBuyInPopupFramesTest, AThumbDragRacesWithNoPopupUpdate)
{
    SetBalance(50000);
    MakePopup();
    m_spPopup->ShowOneStepBuyin(Json("{}"), 0);
    ClickOn("MinBuyInContainer");
    ASSERT_EQ(SliderValue(), 2000);
    // The thumb (20 wide) sits at the left end: 260 pixels of travel for 2000 to 10000.
    const libzarn::TPoint<int> ptThumb(20, 140);
    CHeadlessWindows::UserPointerMove(m_upHarness->Window(), ptThumb);
    CHeadlessWindows::UserPointerPress(m_upHarness->Window(), ptThumb);
    HandleInput();

    std::atomic<bool> bStop{false};
    std::atomic<int> nRounds{0};
    std::thread messages([&] {
        for (int i = 0; !bStop.load() || i < 20; ++i) {
            SetBalance(i % 2 == 0 ? 30000 : 50000);
            Deliver("", Popup::ZRM_KTVPOKERLIB_BALANCE_UPDATED);
            Deliver(i % 3 == 0 ? "MaxBuyInContainer" : "MinBuyInContainer", 514);
            EXPECT_TRUE(m_upHarness->Pump());
            nRounds.fetch_add(1);
        }
    });
    for (int x = 80; x <= 260; x += 60) {
        CHeadlessWindows::UserPointerDrag(m_upHarness->Window(), libzarn::TPoint<int>(x, 140));
        ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
    }
    bStop.store(true);
    messages.join();
    EXPECT_GE(nRounds.load(), 20);

    // Once the popup is quiet the drag decides: the far right is the maximum.
    SetBalance(50000);
    Deliver("", Popup::ZRM_KTVPOKERLIB_BALANCE_UPDATED);
    ASSERT_EQ(m_spPopup->GetCentsMaxAllowed(), 10000);
    CHeadlessWindows::UserPointerDrag(m_upHarness->Window(), libzarn::TPoint<int>(270, 140));
    CHeadlessWindows::UserPointerDrag(m_upHarness->Window(), libzarn::TPoint<int>(300, 140));
    CHeadlessWindows::UserPointerRelease(m_upHarness->Window(), libzarn::TPoint<int>(300, 140));
    HandleInput();
    EXPECT_EQ(SliderValue(), m_spPopup->GetCentsMaxAllowed());
    EXPECT_EQ(Text("InputValueText"), std::to_string(m_spPopup->GetCentsMaxAllowed()) + "#3");
}

} // namespace
