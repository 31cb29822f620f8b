// The boost table view and its prize popup on a harness stage whose animations stand still: the prize popup
// asked for once the themes this run started have ended, the fade's end, the hide timer (which still hands the
// prize on), the prize texts and a language change; the popup's refusal without a prize and its closing.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/tests/support/CManualClock.h"
#include "pokerlib/table/variants/zentrix/CZentrixBoostPrizeInfoPopup.h"
#include "pokerlib/table/variants/zentrix/CZentrixBoostPromoTableView.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"

namespace ktvpokertest {
namespace {

using ktvpokerlib::CZentrixBoostPrizeInfoPopup;
using ktvpokerlib::CZentrixBoostPromoTableView;

constexpr int BOOST_SHOWN = CZentrixBoostPromoTableView::ZRM_KTVPOKERLIB_ZENTBOOST_PROMO_TABLE_VIEW_SHOWN;
constexpr int BOOST_HIDDEN = CZentrixBoostPromoTableView::ZRM_KTVPOKERLIB_ZENTBOOST_PROMO_TABLE_VIEW_HIDDEN;
constexpr int BOOST_POPUP = CZentrixBoostPromoTableView::ZRM_KTVPOKERLIB_ZENTBOOST_PRIZE_POPUP_SHOW;

// Both keys have the same alpha, so the tween changes nothing on screen and matters just for its
// length and playing state. It does not start by itself.
std::string BoostTween(const std::string& strId, int nLength)
{
    return R"({"type": "tweenanimation", "id": ")" + strId + R"(", "play": false, "width": 20, "height": 20,
        "tweens": [{"time": 0, "alpha": 1}, {"time": )" + std::to_string(nLength) + R"(, "alpha": 1}]})";
}

// Builds the children the view creates for itself: the themes, the fade if wanted, and two prize
// texts. The texts come last and are always there, so the comma after each tween never ends the
// array.
std::string BoostDefinitions(int nThemes, int nThemeLength, bool bFade)
{
    std::string strChildren;
    for (int i = 0; i < nThemes; ++i)
        strChildren += BoostTween("zbvAnimationTheme" + std::to_string(i), nThemeLength) + ",";
    if (bFade)
        strChildren += BoostTween("zbvAnimationFadeView", 200) + ",";
    strChildren += R"({"type": "text", "id": "zbvPrizeText0", "width": 100, "height": 20},
                      {"type": "text", "id": "zbvPrizeText1", "width": 100, "height": 20})";
    // The key is the prefix from the layout's tag, "zbvChildren", followed by the orientation.
    return R"({"zbvChildrenLandscape": [)" + strChildren + "]}";
}

// The view's group is empty and names just the prefix of its children's definitions, while the
// popup's group holds its children directly and starts hidden.
constexpr const char* BOOST_LAYOUT = R"({"type": "group", "width": 320, "height": 240, "children": [
    {"type": "group", "id": "zbv", "width": 200, "height": 100, "tag": {"prefixChildrenObjsDef": "zbvChildren"}},
    {"type": "group", "id": "zbp", "width": 100, "height": 60, "visible": false, "children": [
        {"type": "group", "id": "zbpButtonClose", "width": 10, "height": 10},
        {"type": "text", "id": "zbpTextPrize", "width": 80, "height": 20}]}]})";

// Binds the view and the popup to one harness stage. Make builds them, Stop plays the part of an
// ending animation, and Count reads the messages the view posted in answer. Nothing connects the
// two here: the view's popup request is merely counted, and popup tests set the prize themselves.
class ZentrixBoostPromoTableViewTest : public CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
    }
    // The view and the popup are released before the harness whose stage they are bound to.
    void TearDown() override
    {
        m_spView.reset();
        m_spPopup.reset();
        m_upHarness.reset();
    }
    // Each test calls this first, choosing how many themes there are, how long they last and
    // whether a fade follows.
    void Make(int nThemes = 3, int nThemeLength = 100, bool bFade = true)
    {
        ASSERT_TRUE(m_upHarness->Build(BOOST_LAYOUT));
        // Kept in a member, so the definitions last as long as the view and popup bound with them.
        m_definitions = CViewHarnessModule::Definitions(BoostDefinitions(nThemes, nThemeLength, bFade));
        m_spView = std::make_shared<CZentrixBoostPromoTableView>();
        ASSERT_TRUE(m_upHarness->Bind(m_spView, "zbv", &m_definitions));
        m_spPopup = std::make_shared<CZentrixBoostPrizeInfoPopup>();
        ASSERT_TRUE(m_upHarness->Bind(m_spPopup, "zbp", &m_definitions));
        // The themes keep to a clock that stands still: only the test ends them.
        m_upHarness->Stage()->Lock();
        // Comes after Bind, since the themes are not in the layout and exist once the view has
        // made them. An id missing from a smaller set, as with Make(1, 100, false), gives a null
        // pointer and is skipped.
        for (const char* pszId : {"zbvAnimationTheme0", "zbvAnimationTheme1", "zbvAnimationTheme2", "zbvAnimationFadeView"})
            if (auto* pObject = dynamic_cast<libzarn::CDisplayObject*>(m_upHarness->Find(pszId).get()))
                pObject->SetClock(m_spClock);
        m_upHarness->Stage()->Unlock();
    }
    // Pumps first, so messages still queued are included. The count runs from the start of the
    // harness and is not reset by reading: a second look that still finds 1 means nothing new was
    // posted.
    size_t Count(int nId)
    {
        EXPECT_TRUE(m_upHarness->Pump());
        return m_upHarness->Posted(nId).size();
    }
    // Returns null for an unknown id, but Stop and the tests use the result unchecked, so they
    // must name an animation that Make created.
    libzarn::IAnimation* Anim(const std::string& strId) const
    {
        auto spObject = m_upHarness->Find(strId);
        return spObject ? static_cast<libzarn::IAnimation*>(
                              spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION))
                        : nullptr;
    }
    // On a standing clock no animation ends by itself, so the end is acted out: the animation
    // stops first, then the view gets the message and finds it no longer playing.
    void Stop(const std::string& strId)
    {
        Anim(strId)->Play(false);
        m_spView->OnMessage(m_upHarness->Find(strId).get(), libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant());
    }
    // Reads the text's language id, not its translation, so no language data is needed. The id
    // must belong to an existing text field.
    std::string LangId(const char* pszId) const
    {
        return dynamic_cast<libzarn::CTextField*>(m_upHarness->Find(pszId).get())->GetTextLangId().c_str();
    }

    // Never advanced in these tests, so the themes and the fade stay where they are.
    std::shared_ptr<ktvtest::CManualClock> m_spClock = std::make_shared<ktvtest::CManualClock>();
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::shared_ptr<CZentrixBoostPromoTableView> m_spView;
    std::shared_ptr<CZentrixBoostPrizeInfoPopup> m_spPopup;
};

TEST_F(ZentrixBoostPromoTableViewTest, ThePopupIsAskedForAfterTheLastThemeAndTheFadeEndsTheView)
{
    Make();
    m_spView->SetPrizeId(5);
    m_spView->Show(true);
    EXPECT_EQ(Count(BOOST_SHOWN), 1u);
    EXPECT_EQ(LangId("zbvPrizeText0"), "zentrixBoost.prize.desc.5");
    EXPECT_EQ(LangId("zbvPrizeText1"), "zentrixBoost.prize.desc.5");
    m_spView->StartAnimation(0);
    EXPECT_FALSE(m_spView->HasHideTimer()) << "no duration: the themes run to their end";
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Anim("zbvAnimationTheme" + std::to_string(i))->IsPlaying());
    // With two of three themes ended, neither the popup request nor the fade may come yet; the
    // third sets off both. The view stays visible through the fade and posts its hidden message
    // when that ends.
    Stop("zbvAnimationTheme0");
    Stop("zbvAnimationTheme1");
    EXPECT_EQ(Count(BOOST_POPUP), 0u);
    EXPECT_FALSE(Anim("zbvAnimationFadeView")->IsPlaying());
    Stop("zbvAnimationTheme2");
    EXPECT_EQ(Count(BOOST_POPUP), 1u);
    EXPECT_TRUE(Anim("zbvAnimationFadeView")->IsPlaying());
    EXPECT_TRUE(m_spView->GetVisible());
    Stop("zbvAnimationFadeView");
    EXPECT_FALSE(m_spView->GetVisible());
    EXPECT_EQ(Count(BOOST_HIDDEN), 1u);
    EXPECT_FALSE(m_upHarness->Find("zbv")->GetVisible());
}

TEST_F(ZentrixBoostPromoTableViewTest, AThemeAlreadyPlayingAtTheStartDoesNotCountAsEnded)
{
    Make();
    m_spView->SetPrizeId(2);
    m_spView->Show(true);
    // Playing before StartAnimation, this theme is not among those the run starts. Its end must
    // not count, so the run waits for themes 1 and 2.
    Anim("zbvAnimationTheme0")->Play(true);
    m_spView->StartAnimation(0);
    Stop("zbvAnimationTheme0");
    Stop("zbvAnimationTheme1");
    EXPECT_EQ(Count(BOOST_POPUP), 0u) << "one of the two themes this run started still plays";
    Stop("zbvAnimationTheme2");
    EXPECT_EQ(Count(BOOST_POPUP), 1u);
}

TEST_F(ZentrixBoostPromoTableViewTest, WithoutAFadeTheLastThemeHidesTheView)
{
    // One theme and no fade: the same message that ends the theme must also hide the view, as no
    // later animation could.
    Make(1, 100, false);
    m_spView->Show(true);
    m_spView->StartAnimation(0);
    Stop("zbvAnimationTheme0");
    EXPECT_FALSE(m_spView->GetVisible());
    EXPECT_EQ(Count(BOOST_HIDDEN), 1u);
}

TEST_F(ZentrixBoostPromoTableViewTest, TheHideTimerHandsThePrizeOnBeforeItHidesTheView)
{
    struct SCase {
        int nPrizeId;
        size_t nPopups;
    };
    // With prize 7 the timer must ask for the popup once; with prize 0 there is nothing to hand
    // on, so no request may follow.
    for (const SCase& c : {SCase{7, 1u}, SCase{0, 0u}}) {
        // A fresh harness for each row, so the message counts start again from zero.
        TearDown();
        SetUp();
        // Long themes on a standing clock cannot end first, which leaves the hide timer as the one
        // thing that can end the run.
        Make(3, 100000);
        m_spView->SetPrizeId(c.nPrizeId);
        m_spView->Show(true);
        m_spView->StartAnimation(30);
        EXPECT_TRUE(m_spView->HasHideTimer());
        // The window's render pass runs the juggler: wait for the timer's hiding.
        for (int nWait = 0; nWait < 500 && Count(BOOST_HIDDEN) == 0; ++nWait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The wait above gives up after 500 rounds of 10 ms, about five seconds, so a timer that
        // never fires fails here instead of hanging.
        ASSERT_EQ(Count(BOOST_HIDDEN), 1u) << c.nPrizeId;
        EXPECT_FALSE(m_spView->GetVisible());
        EXPECT_EQ(Count(BOOST_POPUP), c.nPopups) << c.nPrizeId;
        EXPECT_FALSE(Anim("zbvAnimationTheme0")->IsPlaying());
    }
}

TEST_F(ZentrixBoostPromoTableViewTest, ALanguageChangeReadsThePrizeTextsAgain)
{
    Make();
    m_spView->SetPrizeId(3);
    m_spView->Show(true);
    // A foreign id is planted so that the check below passes only if the view writes the prize's
    // id again.
    dynamic_cast<libzarn::CTextField*>(m_upHarness->Find("zbvPrizeText0").get())->SetTextLangId("other");
    // The result -1 leaves the message unconsumed, so other receivers can handle the language
    // change too.
    EXPECT_EQ(m_spView->OnMessage(nullptr, libzarn::ZRM_LANGUAGE_CHANGED, CKtvVariant()), -1);
    EXPECT_EQ(LangId("zbvPrizeText0"), "zentrixBoost.prize.desc.3");
}

TEST_F(ZentrixBoostPromoTableViewTest, ThePopupShowsOnlyForAPrizeAndForgetsItWhenClosed)
{
    Make();
    EXPECT_FALSE(m_spPopup->Show(true)) << "no prize";
    m_spPopup->SetPrizeId(4);
    EXPECT_TRUE(m_spPopup->Show(true));
    EXPECT_TRUE(m_upHarness->Find("zbp")->GetVisible());
    EXPECT_EQ(LangId("zbpTextPrize"), "zentrixBoost.prize.desc.4");
    // The close button counts as a place to close the popup by touch; an object outside the popup
    // does not.
    EXPECT_TRUE(m_spPopup->IsTouchIsInsideOneTouchCloseLayerItem(m_upHarness->Find("zbpButtonClose").get()));
    EXPECT_FALSE(m_spPopup->IsTouchIsInsideOneTouchCloseLayerItem(m_upHarness->Find("zbv").get()));
    dynamic_cast<libzarn::CTextField*>(m_upHarness->Find("zbpTextPrize").get())->SetTextLangId("other");
    EXPECT_EQ(m_spPopup->OnMessage(nullptr, libzarn::ZRM_LANGUAGE_CHANGED, CKtvVariant()), -1) << "not consumed";
    EXPECT_EQ(LangId("zbpTextPrize"), "zentrixBoost.prize.desc.4");
    // The click on the close button is consumed, hence 0 and not -1. It hides the popup and drops
    // the prize, so a new SetPrizeId is needed before the next Show.
    EXPECT_EQ(m_spPopup->OnMessage(m_upHarness->Find("zbpButtonClose").get(), libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
    EXPECT_FALSE(m_spPopup->GetVisible());
    EXPECT_FALSE(m_upHarness->Find("zbp")->GetVisible());
    EXPECT_FALSE(m_spPopup->Show(true)) << "closing forgot the prize";
    m_spPopup->SetPrizeId(4);
    EXPECT_TRUE(m_spPopup->Show(true));
    // The second way to close, through the touch layer, with no message from the button.
    m_spPopup->CloseItemByOneTouchLayer();
    EXPECT_FALSE(m_spPopup->GetVisible());
}

TEST_F(ZentrixBoostPromoTableViewTest, ATurnResumesTheThemesStillPlayingAndTheRunStillEndsInOnePopup)
{
    Make();
    m_spView->SetPrizeId(3);
    m_spView->Show(true);
    m_spView->StartAnimation(0);
    // One theme ends before the turn, so the turn meets both an ended theme and two that still
    // play.
    Stop("zbvAnimationTheme0");
    libzarn::CStage* pStage = m_upHarness->Stage();
    // The lock is held over both halves of the turn, so the half-turned state can be checked
    // without a render pass in between.
    pStage->Lock();
    m_spView->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    EXPECT_FALSE(m_upHarness->Find("zbv")->GetVisible()) << "hidden while the table turns";
    EXPECT_FALSE(Anim("zbvAnimationTheme1")->IsPlaying());
    // Planted while the view is hidden, to show that the second half of the turn sets the prize
    // texts again.
    dynamic_cast<libzarn::CTextField*>(m_upHarness->Find("zbvPrizeText0").get())->SetTextLangId("other");
    m_spView->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, pStage);
    pStage->Unlock();
    EXPECT_TRUE(m_spView->GetVisible());
    EXPECT_TRUE(m_upHarness->Find("zbv")->GetVisible());
    EXPECT_FALSE(Anim("zbvAnimationTheme0")->IsPlaying()) << "an ended theme stays ended";
    EXPECT_TRUE(Anim("zbvAnimationTheme1")->IsPlaying());
    EXPECT_TRUE(Anim("zbvAnimationTheme2")->IsPlaying());
    EXPECT_EQ(LangId("zbvPrizeText0"), "zentrixBoost.prize.desc.3");
    EXPECT_EQ(Count(BOOST_POPUP), 0u) << "the themes paused for the turn have not ended";
    // The two resumed themes must still be counted: the first end brings no popup, the second
    // brings exactly one.
    Stop("zbvAnimationTheme1");
    EXPECT_EQ(Count(BOOST_POPUP), 0u);
    Stop("zbvAnimationTheme2");
    EXPECT_EQ(Count(BOOST_POPUP), 1u);
    EXPECT_EQ(Count(BOOST_SHOWN), 1u) << "the turn is no new showing";
    // A turn while the fade plays pauses it without ending the view.
    pStage->Lock();
    m_spView->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    m_spView->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, pStage);
    pStage->Unlock();
    EXPECT_EQ(Count(BOOST_HIDDEN), 0u);
    EXPECT_TRUE(m_spView->GetVisible());
    EXPECT_TRUE(Anim("zbvAnimationFadeView")->IsPlaying());
    // The fade resumed after the turn can still end the view, so the pause did not lose the run's
    // last step.
    Stop("zbvAnimationFadeView");
    EXPECT_FALSE(m_spView->GetVisible());
}

TEST_F(ZentrixBoostPromoTableViewTest, ATurnBringsAShownPopupBackWithItsTextAndLeavesAHiddenOneHidden)
{
    Make();
    libzarn::CStage* pStage = m_upHarness->Stage();
    pStage->Lock();
    // The first turn meets a popup that was never shown, so there is nothing to bring back.
    m_spPopup->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    m_spPopup->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, pStage);
    pStage->Unlock();
    EXPECT_FALSE(m_upHarness->Find("zbp")->GetVisible()) << "a hidden popup stays hidden";
    m_spPopup->SetPrizeId(4);
    ASSERT_TRUE(m_spPopup->Show(true));
    pStage->Lock();
    m_spPopup->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    EXPECT_FALSE(m_upHarness->Find("zbp")->GetVisible()) << "hidden while the table turns";
    // Changed between the two halves, so the right id afterwards proves that the popup wrote its
    // text anew and kept its prize through the turn.
    dynamic_cast<libzarn::CTextField*>(m_upHarness->Find("zbpTextPrize").get())->SetTextLangId("other");
    m_spPopup->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, pStage);
    pStage->Unlock();
    EXPECT_TRUE(m_spPopup->GetVisible());
    EXPECT_TRUE(m_upHarness->Find("zbp")->GetVisible());
    EXPECT_EQ(LangId("zbpTextPrize"), "zentrixBoost.prize.desc.4");
    // The button must still be recognised as the sender after the turn, or the popup could not be
    // closed with it.
    EXPECT_EQ(m_spPopup->OnMessage(m_upHarness->Find("zbpButtonClose").get(), libzarn::ZRM_LCLICK_END, CKtvVariant()), 0)
        << "the close button after the turn";
    EXPECT_FALSE(m_upHarness->Find("zbp")->GetVisible());
}

} // namespace
} // namespace ktvpokertest
