// The promotion package button on a layout object, configured from the active package's parameter: colours and
// textures by state, the click's message, the set-state messages, hiding and resetting on deactivation.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/images/IImage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/promotions/IPromotionsPackageService.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/promotions/package/CKtvPromoPackageActionButtonCtrl.h"

using Button = ktvpokerlib::CKtvPromoPackageActionButtonCtrl;
using ktvpokertest::CViewHarnessModule;
using ktvpokertest::Json;

namespace {

// Answers for the package as a whole and refuses every period and per-item question. Tests steer
// it through bActive and param: changing them while a button exists changes what its next read of
// the parameter finds.
class CFakePackageService : public ktvpokerlib::IPromotionsPackageService {
public:
    bool HasActivePackage() override { return bActive; }
    bool GetActivePackagePeriodByItems(uint64_t&, uint64_t&) override { return false; }
    bool GetActivePackageParamValue(const TKtvString<char>& strKey, const CKtvVariant*& pOut) override
    {
        ++nParamQuestions;
        // The key equals servicePropsKey in the tag of BUTTON_TREE; if the two differed, no
        // parameter would be found. An inactive package refuses even when param is filled.
        if (!bActive || strKey != "packageButton")
            return false;
        // Hands out the address of the member, not a copy, so a later assignment to param is seen
        // through a pointer obtained earlier.
        pOut = &param;
        return true;
    }
    int GetActivePackageItemsCount() override { return 0; }
    bool GetActivePackageItemPeriod(int, uint64_t&, uint64_t&) override { return false; }
    bool GetActivePackageItemParamValue(int, const TKtvString<char>&, const CKtvVariant*&) override { return false; }

    bool bActive = true;
    CKtvVariant param;
    int nParamQuestions = 0;
};

// The button object: an image (0) and a group holding the touch area (1/0).
constexpr const char* BUTTON_TREE = R"({"type": "framelayout", "id": "pkg", "layout_size": [80, 30],
    "tag": {"servicePropsKey": "packageButton"}, "children": [
        {"type": "image", "width": 20, "height": 20},
        {"type": "framelayout", "layout_size": [60, 30], "children": [
            {"type": "group", "id": "pkgTouch", "width": 60, "height": 30, "touchable": true}]}]})";

// Members of a JSON object without the outer braces, to be joined to a case's own keys. The paths
// are child indexes from the root: "1/0" is child 0 of child 1, the pkgTouch group, and "0" is the
// image whose colour and texture the tests read back.
constexpr const char* SETUP = R"("childrenSetup": {"touchObj": ["1/0"], "colorUpdateObjs": [["0", 5]],
    "textureUpdateObjs": [["0"]], "objProps": {"root": [{"alpha": 0.5}]}})";

// Runs a real button against the fake service inside a view harness. Shown configures, binds and
// shows a button, Send plays a message to one object of the tree, and Texture and Colour read the
// result from the image, so the checks cover what is drawn and not only the button's own state.
class PromoPackageActionButtonTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // Installed before the harness and the button exist, so that a lookup at any point of
        // their life reaches the fake. Other interface ids are reported as not found.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            // Ids are compared by content, so the check does not depend on both sides using the
            // same string address.
            if (std::strcmp(pszIID, ktvpokerlib::IPromotionsPackageService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IPromotionsPackageService*>(&m_service);
            return true;
        });
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_NE(m_upHarness->Build(BUTTON_TREE), nullptr);
    }
    void TearDown() override
    {
        // The button goes before the harness holding its tree, and the service query goes last
        // because its lambda refers to this fixture.
        m_spButton.reset();
        m_upHarness.reset();
        CKtvPokerLibApplicationFactory::Reset();
    }
    // The caller passes members without braces. The parameter is in place before Show, and the
    // returned reference holds only until the next call replaces m_spButton. EXPECT is used
    // because the ASSERT macros cannot return from a function with a result.
    Button& Shown(const std::string& strParam)
    {
        m_service.param = Json(("{" + strParam + "}").c_str());
        m_spButton = std::make_shared<Button>();
        EXPECT_TRUE(m_upHarness->Bind(m_spButton, "pkg", nullptr));
        EXPECT_TRUE(m_spButton->Show(true));
        return *m_spButton;
    }
    // Pumps straight after posting, so callers can check the effect on the next line.
    void Send(const std::string& strTarget, int nId)
    {
        m_upHarness->Post(strTarget, nId);
        m_upHarness->Pump();
    }
    std::string Texture()
    {
        const auto spRoot = m_upHarness->Find("pkg");
        auto* pImage = static_cast<libzarn::IImage*>(
            libzarn::CDisplayObject::GetChildByIndexPattern(spRoot.get(), "0")->QueryInterface(
                libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE));
        std::string str;
        pImage->GetTextureName(str);
        return str;
    }
    uint32_t Colour()
    {
        return libzarn::CDisplayObject::GetChildByIndexPattern(m_upHarness->Find("pkg").get(), "0")->GetColor().m_uARGB;
    }

    CFakePackageService m_service;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    std::shared_ptr<Button> m_spButton;
};

TEST_F(PromoPackageActionButtonTest, ColoursAndTexturesFollowTheState)
{
    // The cases show the fallbacks: a missing selected value gives way to the normal one, and a
    // missing hover value to that of the same state without hover. In the last case no colour is
    // configured and the image stays at 0xffffffff, while only hover selected changes the texture
    // to "hs".
    struct SCase {
        const char* pszWhat;
        const char* pszKeys;
        uint32_t uColors[4];        // normal, selected, hover normal, hover selected
        const char* pszTextures[4]; // the same states
    } const cases[] = {
        {"one colour", R"("colorNormalState": 16711680, "textureNormalState": "n")",
         {16711680, 16711680, 16711680, 16711680}, {"n", "n", "n", "n"}},
        {"a selected colour", R"("colorNormalState": 1, "colorSelectedState": 2, "textureNormalState": "n",
                                 "textureSelectedState": "s")",
         {1, 2, 1, 2}, {"n", "s", "n", "s"}},
        {"every colour", R"("colorNormalState": 1, "colorSelectedState": 2, "colorHoverNormalState": 3,
                            "colorHoverSelectedState": 4, "textureNormalState": "n", "textureSelectedState": "s",
                            "textureHoverNormalState": "hn", "textureHoverSelectedState": "hs")",
         {1, 2, 3, 4}, {"n", "s", "hn", "hs"}},
        {"hover textures only", R"("textureNormalState": "n", "textureHoverSelectedState": "hs")",
         {0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu}, {"n", "n", "n", "hs"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        Button& button = Shown(std::string(R"("messageClickNormalState": 210290, )") + c.pszKeys + "," + SETUP);
        // Both flags are set afresh in each round, so no state leans on the one before. State 3,
        // for example, is selected with the mouse over, and state 2 first clears the selection
        // left by state 1.
        for (int nState = 0; nState < 4; ++nState) {
            const bool bSelected = nState == 1 || nState == 3;
            const bool bHover = nState >= 2;
            button.SetSelectedState(bSelected);
            Send("pkgTouch", bHover ? libzarn::ZRM_MOUSE_OVER : libzarn::ZRM_MOUSE_LEAVE);
            EXPECT_EQ(Colour(), c.uColors[nState]) << nState;
            EXPECT_EQ(Texture(), c.pszTextures[nState]) << nState;
        }
        EXPECT_FLOAT_EQ(m_upHarness->Find("pkg")->GetAlpha(), 0.5f);
        button.Show(false);
    }
}

TEST_F(PromoPackageActionButtonTest, AClickPostsTheMessageOfItsState)
{
    // A selected button without its own id posts the normal one. An expected 0 means that no
    // message may be posted, which is the outcome for 108197 and for -5.
    struct SCase {
        const char* pszWhat;
        const char* pszIds;
        bool bSelected;
        int nPosted;
    } const cases[] = {
        {"normal", R"("messageClickNormalState": 210290, "messageClickSelectedState": 210291)", false, 210290},
        {"selected", R"("messageClickNormalState": 210290, "messageClickSelectedState": 210291)", true, 210291},
        {"selected without its own", R"("messageClickNormalState": 210290)", true, 210290},
        {"an acting id", R"("messageClickNormalState": 108197)", false, 0},
        {"a negative id", R"("messageClickNormalState": -5)", false, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        Button& button = Shown(std::string(c.pszIds) + "," + SETUP);
        button.SetSelectedState(c.bSelected);
        // Cleared after the button is shown and its state set, so that only the click's messages
        // are counted.
        m_upHarness->ClearPosted();
        Send("pkgTouch", libzarn::ZRM_LCLICK);
        Send("pkgTouch", libzarn::ZRM_LCLICK_END);
        int nPosted = 0;
        // The mouse messages sent by the test are among the posted ones, hence the filter. 108197
        // lies below the 200000 limit and is named separately, as otherwise a wrongly posted one
        // would go unnoticed.
        for (const auto& posted : m_upHarness->Posted(0))
            if (posted.nId > 200000 || posted.nId == 108197)
                nPosted = posted.nId;
        EXPECT_EQ(nPosted, c.nPosted);
        // A click elsewhere is no click of the button.
        m_upHarness->ClearPosted();
        // Goes to the root, not to the touch object inside it.
        Send("pkg", libzarn::ZRM_LCLICK_END);
        EXPECT_TRUE(m_upHarness->Posted(c.nPosted).empty() || c.nPosted == 0);
        button.Show(false);
    }
}

TEST_F(PromoPackageActionButtonTest, DeactivationHidesAndResetsAndTheNextActivationRereads)
{
    Button& button = Shown(std::string(R"("messageClickNormalState": 210290, "messageSetSelectedState": 210300,
                                         "messageSetNormalState": 210301, "colorNormalState": 7,)") + SETUP);
    EXPECT_TRUE(m_upHarness->Find("pkg")->GetVisible());
    Send("pkgTouch", 210300);
    EXPECT_TRUE(button.GetSelectedState());
    Send("pkgTouch", 210301);
    EXPECT_FALSE(button.GetSelectedState());
    // Pressed, then the package goes before the release: the release posts nothing.
    Send("pkgTouch", libzarn::ZRM_LCLICK);
    // The service turns inactive before the button is told, so anything the button asks while
    // handling the message already gets the new answer.
    m_service.bActive = false;
    button.OnMessage(nullptr, Button::ZRM_KTVPOKERLIB_PROMOTIONS_PACKAGE_DEACTIVATED, CKtvVariant());
    EXPECT_FALSE(button.GetVisible());
    EXPECT_FALSE(m_upHarness->Find("pkg")->GetVisible());
    m_upHarness->ClearPosted();
    Send("pkgTouch", libzarn::ZRM_LCLICK_END);
    EXPECT_TRUE(m_upHarness->Posted(210290).empty());
    // Without an active package the activation shows nothing; with one the parameter is read again.
    button.OnMessage(nullptr, Button::ZRM_KTVPOKERLIB_PROMOTIONS_PACKAGE_ACTIVATED, CKtvVariant());
    EXPECT_FALSE(button.GetVisible());
    m_service.bActive = true;
    // Id and colour both differ from the first activation (210290 and 7), so values kept from then
    // would fail the checks below.
    m_service.param = Json((std::string(R"({"messageClickNormalState": 210295, "colorNormalState": 9,)") + SETUP + "}").c_str());
    button.OnMessage(nullptr, Button::ZRM_KTVPOKERLIB_PROMOTIONS_PACKAGE_ACTIVATED, CKtvVariant());
    EXPECT_TRUE(button.GetVisible());
    EXPECT_EQ(Colour(), 9u);
    // Only the release is sent after the new activation, and it is enough to post the new id once.
    Send("pkgTouch", libzarn::ZRM_LCLICK_END);
    EXPECT_EQ(m_upHarness->Posted(210295).size(), 1u);
    // A logout hides it.
    button.OnMessage(nullptr, Button::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant());
    EXPECT_FALSE(button.GetVisible());
}

TEST_F(PromoPackageActionButtonTest, AParameterWithoutTheClickMessageShowsNothing)
{
    // Without messageClickNormalState the parameter is refused: Show returns false and the root
    // stays hidden.
    m_service.param = Json(R"({"colorNormalState": 1})");
    m_spButton = std::make_shared<Button>();
    ASSERT_TRUE(m_upHarness->Bind(m_spButton, "pkg", nullptr));
    EXPECT_FALSE(m_spButton->Show(true));
    EXPECT_FALSE(m_upHarness->Find("pkg")->GetVisible());
    // A single-element touch path serves the portrait orientation too.
    libzarn::CDevice::SetDeviceOrientationForTesting(1);
    // The same bound button is used again, so a refused Show does not prevent a later one from
    // reading a better parameter.
    m_service.param = Json((std::string(R"({"messageClickNormalState": 210290,)") + SETUP + "}").c_str());
    EXPECT_TRUE(m_spButton->Show(true));
    // The orientation is static state shared with other tests. It is restored before the ASSERT
    // below, which would leave the test early on failure.
    libzarn::CDevice::SetDeviceOrientationForTesting(0);
    ASSERT_NE(m_spButton->GetCurrentSet(), nullptr);
    EXPECT_EQ(m_spButton->GetCurrentSet()->spTouch, m_upHarness->Find("pkgTouch"));
}

} // namespace
