// The levelled buy-in popup: the game's minimum as a fixed text, the resume/reset choice of a first buy-in whose
// limits differ (resume sends the maximum), the buy-in and rebuy groups, the rebuy titles by low stack and by the
// player, the themed object properties by stakes, and the rebuy background loader let go when its load ends,
// whether or not the popup still shows.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/app/FrameworkMessageIds.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/table/variants/vortan20/CVortan20CashGameBuyInPopup.h"
#include "pokerlib/tests/ui/buyin/support/CCashBuyInPopupFixture.h"

namespace {

using ktvpokerlib::CVortan20CashGameBuyInPopup;
using ktvpokertest::Json;

// A loader whose transaction id is the constant 42. A test can then send the popup a load-end
// message that matches its loader by carrying 42, or one that belongs to another load by carrying
// a different number such as 7. Both base constructor arguments are null.
class CFixedTransactionLoader : public ktvpokerlib::CCachedAssetsLoadingHelper {
public:
    CFixedTransactionLoader() : CCachedAssetsLoadingHelper(nullptr, nullptr) {}
    int64_t GetTransactionId() override { return 42; }
};

// The popup under test with its loader factory replaced, so that opening a rebuy starts no real
// asset load and the number of loaders made can be read.
class CTestVortanPopup : public CVortan20CashGameBuyInPopup {
public:
    using CVortan20CashGameBuyInPopup::CVortan20CashGameBuyInPopup;
    // Ownership goes to the caller. The counter rises on each call and is not lowered when a
    // loader is let go, so it counts loaders ever made, not those alive.
    std::unique_ptr<ktvpokerlib::CCachedAssetsLoadingHelper> MakeRebuyBackgroundLoader() override
    {
        ++nLoaders;
        return std::make_unique<CFixedTransactionLoader>();
    }
    int nLoaders = 0;
};

// The cash popup's layout with the levelled children and configuration.
std::string VortanDefinition(bool bTextures)
{
    // The definition is edited as text, so the exact tag string below has to occur in what
    // CashBuyInDefinition returns. If its spacing or value changes there, find gives npos and
    // replace throws std::out_of_range.
    std::string str = ktvpokertest::CashBuyInDefinition("buyin");
    const std::string strTag = R"("tag": {"ticketsListProviderPrefix": "cgTickets"})";
    // Without textures the key is left out altogether instead of being an empty list. The popup
    // then makes no rebuy loader and the title keeps the layout's own text.
    const std::string strTextures = bTextures ? R"(, "textureRebuyBackground": [{"id": "rebuyBack"}])" : "";
    // The two colours are the decimal forms of 0xFFFFFFFF and 0xFFFED640, which the tests compare
    // with the buttons' colours. Each stakes entry has its own alpha, so the alpha found on the
    // themed object tells which entry was applied: for a minimum of 2000 the entry "0" gives 0.5,
    // while "5000" and the non-numeric "cheap" must not win.
    str.replace(str.find(strTag), strTag.size(),
                R"("tag": {"ticketsListProviderPrefix": "cgTickets", "colorResumeResetItemNormal": 4294967295,
                 "colorResumeResetItemSelected": 4294891072, "langIdRebuyByLowStack": "v20.rebuy.low",
                 "langIdRebuyByUser": "v20.rebuy.user",
                 "stakesThemedData": {"0": {"objectsProperties": {"Landscape": [{"id": "buyinThemed", "alpha": 0.5}]}},
                                      "5000": {"objectsProperties": {"Landscape": [{"id": "buyinThemed", "alpha": 0.25}]}},
                                      "cheap": {"objectsProperties": {"Landscape": [{"id": "buyinThemed", "alpha": 0.75}]}}})" +
                    strTextures + "}");
    // The text begins with a comma because it continues the existing list of children, and it ends
    // by closing that list and the root object again.
    const std::string strExtra =
        R"(, {"type": "image", "id": "buyinImageBackgroundRebuy", "width": 10, "height": 10},
           {"type": "text", "id": "buyinTextRebuyTitle", "text": "layout title", "width": 100, "height": 10},
           {"type": "group", "id": "buyinContainerResumeReset", "width": 10, "height": 10},
           {"type": "quad", "id": "buyinButtonResume", "width": 10, "height": 10, "touchable": true},
           {"type": "quad", "id": "buyinButtonReset", "x": 20, "width": 10, "height": 10, "touchable": true},
           {"type": "group", "id": "buyinIndicatorResume", "width": 10, "height": 10},
           {"type": "group", "id": "buyinIndicatorReset", "width": 10, "height": 10},
           {"type": "text", "id": "buyinTextLabelBuyInValue", "text": "", "width": 100, "height": 10},
           {"type": "group", "id": "buyinContainerOperationTypeBuyIn0", "width": 10, "height": 10},
           {"type": "group", "id": "buyinContainerOperationTypeBuyIn1", "width": 10, "height": 10},
           {"type": "group", "id": "buyinContainerOperationTypeRebuy0", "width": 10, "height": 10},
           {"type": "group", "id": "buyinThemed", "width": 10, "height": 10}]})";
    // The last two characters of the definition must be the "]}" that closes the children and the
    // root. They are overwritten, and the extra text brings its own pair. A trailing space or a
    // further key after the children would leave broken JSON.
    str.replace(str.size() - 2, 2, strExtra);
    return str;
}

class Vortan20CashGameBuyInPopupTest : public ktvpokertest::CCashBuyInPopupFixture {
protected:
    // Builds a fresh harness and popup on each call, so a test can loop over cases without
    // carrying state from one to the next. The returned reference stays valid until the next call
    // or until m_spPopup is reset.
    CTestVortanPopup& Make(bool bTextures = true)
    {
        m_localizer.Labels({{"table.buyin.footer", "Footer"}, {"v20.rebuy.low", "Low stack"},
                            {"v20.rebuy.user", "Your rebuy"}});
        // The old popup goes before the harness that holds the views it was bound to is replaced.
        m_spPopup.reset();
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        // EXPECT is used here because the ASSERT macros return without a value and do not compile
        // in a function that returns a reference.
        EXPECT_NE(m_upHarness->Build(VortanDefinition(bTextures)), nullptr);
        // The pointer of the derived type is kept for the return value. m_spPopup shares the
        // ownership and keeps the popup alive after this local is gone.
        auto spPopup = std::make_shared<CTestVortanPopup>(&m_table);
        m_spPopup = spPopup;
        CKtvObject definitions = ktvpokertest::CViewHarnessModule::Definitions(R"({"cgTicketsItemObjLandscape": {"type": "group"}})");
        EXPECT_TRUE(m_upHarness->Bind(m_spPopup, "buyin", &definitions));
        return *spPopup;
    }
};

TEST_F(Vortan20CashGameBuyInPopupTest, AFirstBuyInWithDifferentLimitsOffersResumeAndReset)
{
    // The balance sets the upper limit in this test: 5000 against a minimum of 2000 leaves two
    // different limits, which is what brings up the choice.
    SetBalance(5000);
    CTestVortanPopup& popup = Make();
    popup.ShowOneStepBuyin(Json("{}"), 0);
    // These limits are the ground for the rest of the test, so a different value ends it here
    // instead of failing every later line.
    ASSERT_EQ(popup.GetCentsMinAllowed(), 2000);
    ASSERT_EQ(popup.GetCentsMaxAllowed(), 5000);
    EXPECT_EQ(Text("TextLabelBuyInValue"), "2000#3");
    EXPECT_TRUE(Shown("ContainerResumeReset"));
    EXPECT_EQ(popup.GetSelectedResumeResetItem(), CVortan20CashGameBuyInPopup::ITEM_RESUME);
    EXPECT_TRUE(Shown("IndicatorResume"));
    EXPECT_FALSE(Shown("IndicatorReset"));
    // Resume is chosen without a click and puts the maximum into the input, not the minimum that
    // the fixed label shows.
    EXPECT_EQ(Text("InputValueText"), "5000#3");
    EXPECT_EQ(popup.GetCentsValueToProceedWithBuyIn(), 5000);
    EXPECT_EQ(Object("ButtonResume")->GetColor().m_uARGB, 4294891072u);
    EXPECT_TRUE(Shown("ContainerOperationTypeBuyIn0"));
    EXPECT_TRUE(Shown("ContainerOperationTypeBuyIn1"));
    EXPECT_FALSE(Shown("ContainerOperationTypeRebuy0"));
    EXPECT_FLOAT_EQ(Object("Themed")->GetAlpha(), 0.5f) << "the theme of 0 for a minimum of 2000";

    // A result of 0 means that the popup took the click. Reset moves the input from 5000 down to
    // 2000, and the selected colour passes from one button to the other.
    EXPECT_EQ(Deliver("ButtonReset", libzarn::ZRM_LCLICK_END), 0);
    EXPECT_EQ(popup.GetSelectedResumeResetItem(), CVortan20CashGameBuyInPopup::ITEM_RESET);
    EXPECT_EQ(Text("InputValueText"), "2000#3");
    EXPECT_TRUE(Shown("IndicatorReset"));
    EXPECT_EQ(Object("ButtonReset")->GetColor().m_uARGB, 4294891072u);
    EXPECT_EQ(Object("ButtonResume")->GetColor().m_uARGB, 4294967295u);
    // The qualified call goes past the override to the base class. With reset chosen the popup
    // adds nothing of its own, whereas resume answered the maximum of 5000.
    EXPECT_EQ(popup.GetCentsValueToProceedWithBuyIn(),
              popup.ktvpokerlib::CKtvPokerCashGameBuyInPopup::GetCentsValueToProceedWithBuyIn());

    // Hidden and opened again, resume is chosen again.
    ASSERT_TRUE(popup.Show(false));
    EXPECT_EQ(popup.GetSelectedResumeResetItem(), CVortan20CashGameBuyInPopup::ITEM_NONE);
    popup.ShowOneStepBuyin(Json("{}"), 0);
    EXPECT_EQ(popup.GetSelectedResumeResetItem(), CVortan20CashGameBuyInPopup::ITEM_RESUME);
}

TEST_F(Vortan20CashGameBuyInPopupTest, EqualLimitsOfferNoChoice)
{
    // A balance equal to the minimum brings the maximum down to 2000 as well, so resume and reset
    // would send the same amount.
    SetBalance(2000);
    CTestVortanPopup& popup = Make();
    popup.ShowOneStepBuyin(Json("{}"), 0);
    ASSERT_EQ(popup.GetCentsMinAllowed(), popup.GetCentsMaxAllowed());
    EXPECT_FALSE(Shown("ContainerResumeReset"));
    EXPECT_EQ(popup.GetSelectedResumeResetItem(), CVortan20CashGameBuyInPopup::ITEM_NONE);
    EXPECT_EQ(popup.GetCentsValueToProceedWithBuyIn(),
              popup.ktvpokerlib::CKtvPokerCashGameBuyInPopup::GetCentsValueToProceedWithBuyIn());
}

TEST_F(Vortan20CashGameBuyInPopupTest, ARebuyTitleSaysWhyAndItsGroupsShow)
{
    struct Case {
        bool lowStack;
        bool textures;
        const char* title;
    };
    // The first two cases differ only in how the popup is opened, which selects the title. The
    // third is opened by low stack like the first but has no textures, and there the layout's
    // title stays.
    for (const Case& c : {Case{true, true, "Low stack"}, Case{false, true, "Your rebuy"}, Case{true, false, "layout title"}}) {
        SetBalance(50000);
        CTestVortanPopup& popup = Make(c.textures);
        // The stack is set before the popup opens, and the popup then has to come up outside the
        // initial buy-in mode.
        popup.SetPlayerStackValue(3000);
        if (c.lowStack)
            popup.ShowByLowStackWarning(Json("{}"));
        else
            ASSERT_TRUE(popup.Show(true));
        EXPECT_FALSE(popup.IsInitialBuyInMode());
        EXPECT_EQ(Text("TextRebuyTitle"), c.title) << c.lowStack << c.textures;
        EXPECT_FALSE(Shown("ContainerResumeReset"));
        EXPECT_FALSE(Shown("ContainerOperationTypeBuyIn0"));
        EXPECT_TRUE(Shown("ContainerOperationTypeRebuy0"));
        EXPECT_EQ(popup.HasRebuyBackgroundLoader(), c.textures);
        // The choice is not taken outside the first buy-in.
        popup.SelectResumeResetItem(CVortan20CashGameBuyInPopup::ITEM_RESUME);
        EXPECT_EQ(popup.GetSelectedResumeResetItem(), CVortan20CashGameBuyInPopup::ITEM_NONE);
    }
}

TEST_F(Vortan20CashGameBuyInPopupTest, TheRebuyLoaderIsLetGoWhenItsLoadEndsEvenWhileHidden)
{
    // The message and the transaction it carries are the input, hideFirst closes the popup before
    // delivery, and kept tells whether the loader must survive.
    struct Case {
        int message;
        int64_t transaction;
        bool hideFirst;
        bool kept;
    };
    // Completed and cancelled loads both end the loader when the id is 42, hidden or not. The id 7
    // belongs to some other load, so the same completed message must leave the loader alone.
    for (const Case& c : {Case{libzarn::ZRM_ASSETS_LOAD_COMPLETED, 42, true, false},
                          Case{libzarn::ZRM_ASSETS_LOAD_CANCELED, 42, false, false},
                          Case{libzarn::ZRM_ASSETS_LOAD_COMPLETED, 7, true, true}}) {
        SetBalance(50000);
        CTestVortanPopup& popup = Make();
        popup.SetPlayerStackValue(3000);
        ASSERT_TRUE(popup.Show(true));
        ASSERT_TRUE(popup.HasRebuyBackgroundLoader());
        if (c.hideFirst)
            popup.Show(false);
        // The message goes straight to the popup, also while it is hidden. It answers 0 when the
        // message ended its own load and -1 when it did not take it.
        EXPECT_EQ(popup.OnMessage(nullptr, c.message, CKtvVariant(c.transaction)), c.kept ? -1 : 0);
        EXPECT_EQ(popup.HasRebuyBackgroundLoader(), c.kept);
        // Opened again while a loader runs, no second loader is made.
        popup.Show(false);
        popup.Show(true);
        // With transaction 7 the first loader is still held and reopening leaves the count at 1.
        // After a matching message the popup has none, so reopening makes a second. The count
        // starts from 0 in each case because Make builds a new popup.
        EXPECT_EQ(popup.nLoaders, c.kept ? 1 : 2);
    }
}

} // namespace
