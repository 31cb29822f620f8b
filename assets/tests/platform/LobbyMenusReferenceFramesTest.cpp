// Reference frames of the lobby's menus over the logged-in lobby: the mailbox in the top bar with its count, the
// active promotion package's button in the bottom bar, clicked, and (disabled until its slide lands in place) the
// main slide menu open with its messages row lit for unread messages. Each is built from the bundle's
// definitions through the display-object creator on the headless backend, its view made by the lobby's own class,
// read back and compared with the committed image within 2 per channel; KTV_UPDATE_REFERENCE_FRAMES=1 writes the
// frame over the committed image instead.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/tests/platform/support/CScreenRun.h"
#include "assets/tests/platform/support/LobbyScreenSupport.h"
#include "assets/tests/support/CBundleDefinitions.h"
#include "assets/tests/support/CReferenceFrameCheck.h"
#include "client/lobby/bottombar/CTalvekLobbyUnreadMessagesButton.h"
#include "client/lobby/slidemenu/CTalvekLobbySlideMenu.h"
#include "client/lobby/TalvekLobbyIds.h"
#include "framework/app/FrameworkMessageIds.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/promotions/IPromotionsPackageService.h"
#include "pokerlib/ui/promotions/package/CKtvPromoPackageActionButtonCtrl.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "shared/variant/CKtvObject.h"

namespace {

using namespace ktvbundletest::lobbyscreen;
using ktvbundletest::CScreenRun;
using libzarn::IDisplayObject;
using libzarn::IStage;

using ktvbundletest::definitions::LOBBY;

CKtvVariant UnreadCount(int nCount)
{
    CKtvVariant count;
    count.AddToMap(CTalvekLobbyUnreadMessagesButton::KEY_UNREAD_MESSAGES, nCount);
    return count;
}

// The lobby's layout stage once logged in, the definitions read for the view fnPrepare then makes on it.
CScreenRun::SScreen LoggedInLayoutScreen(CKtvObject& definitions, std::function<void(IStage&)> fnPrepare)
{
    CScreenRun::SScreen screen;
    screen.strDefinition = LOBBY;
    screen.vecLayoutKeys = {"layout"};
    screen.fnPrepare = [&definitions, fnPrepare](IStage& stage) {
        PrepareLoggedInLobby(stage);
        definitions.Deserialize(LOBBY);
        fnPrepare(stage);
    };
    return screen;
}

// The main menu open at its place (a slide of a millisecond, over before the frame is read), two unread messages
// lighting its messages row.
TEST(LobbyMenusReferenceFrames, SlideMenuWithTheMessagesRowLit)
{
    static CKtvObject s_definitions;
    static std::shared_ptr<CTalvekLobbySlideMenu> s_spMenu;
    CScreenRun::SScreen screen;
    screen.strDefinition = LOBBY;
    screen.vecLayoutKeys = {"layout", "stageModalLandscape"};
    screen.fnPrepare = [](IStage& stage) {
        PrepareLoggedInLobby(stage);
        s_definitions.Deserialize(LOBBY);
        const std::shared_ptr<IDisplayObject> spContainer =
            stage.GetDisplayObjectPtr(std::string("lobbyMainSlideMenuContainer"));
        ASSERT_NE(spContainer, nullptr);
        CKtvVariant tag;
        tag.CopyFrom(spContainer->GetTag());
        tag.AddToMap(CTalvekLobbySlideMenu::KEY_SLIDE_ANIMATION_TIME, 1);
        spContainer->SetTag(tag);
        s_spMenu = std::make_shared<CTalvekLobbySlideMenu>();
        ASSERT_TRUE(s_spMenu->Create(spContainer, &s_definitions));
        s_spMenu->OnMessage(nullptr, CTalvekLobbySlideMenu::ZRM_KTVPOKERLIB_UNREAD_MESSAGES_COUNT, UnreadCount(2));
        ASSERT_TRUE(s_spMenu->DoesExistNewOperatorMessages());
        ASSERT_TRUE(s_spMenu->Show(true));
    };
    Check("lobby-slide-menu-lit", screen);
    s_spMenu.reset();
}

// The mailbox in the top bar with three unread messages.
TEST(LobbyMenusReferenceFrames, MailboxWithItsCount)
{
    static CKtvObject s_definitions;
    static std::shared_ptr<CTalvekLobbyUnreadMessagesButton> s_spMailbox;
    CScreenRun::SScreen screen = LoggedInLayoutScreen(s_definitions, [](IStage& stage) {
        s_spMailbox = std::make_shared<CTalvekLobbyUnreadMessagesButton>();
        ASSERT_TRUE(s_spMailbox->Create(stage.GetDisplayObjectPtr(std::string("lobbyOpenMailbox")), &s_definitions));
        s_spMailbox->OnMessage(nullptr, CTalvekLobbyUnreadMessagesButton::ZRM_KTVPOKERLIB_UNREAD_MESSAGES_COUNT,
                               UnreadCount(3));
        ASSERT_TRUE(s_spMailbox->GetVisible());
    });
    Check("lobby-mailbox-count", screen);
    s_spMailbox.reset();
}

// An operator's active package whose "promoPackageButton" parameter configures the lobby's package button: its
// click message, the overlay's shown and hidden notifications as its selected and normal states, its picture and
// colours.
class CActivePackage : public ktvpokerlib::IPromotionsPackageService {
public:
    static constexpr int CLICK_MESSAGE = 5017;
    bool HasActivePackage() override { return true; }
    bool GetActivePackagePeriodByItems(uint64_t&, uint64_t&) override { return false; }
    bool GetActivePackageParamValue(const TKtvString<char>& strKey, const CKtvVariant*& pOut) override
    {
        if (strKey != "promoPackageButton")
            return false;
        pOut = &m_param;
        return true;
    }
    int GetActivePackageItemsCount() override { return 0; }
    bool GetActivePackageItemPeriod(int, uint64_t&, uint64_t&) override { return false; }
    bool GetActivePackageItemParamValue(int, const TKtvString<char>&, const CKtvVariant*&) override { return false; }

private:
    CKtvVariant m_param = Json(R"({"messageClickNormalState": 5017, "messageSetSelectedState": 210332,
        "messageSetNormalState": 210333, "textureNormalState": "promoIconPromotions",
        "colorNormalState": 4294230604, "colorSelectedState": 4294099278,
        "childrenSetupDesktop": {"touchObj": [""], "colorUpdateObjs": [["0", "1"]], "textureUpdateObjs": [["0"]]}})");
};

// The package button the lobby makes on its bottom bar's object, shown while the package is active, in the
// package's colours with its picture; a click posts the package's message once.
TEST(LobbyMenusReferenceFrames, PackageButtonOfTheActivePackageClicked)
{
    using Button = ktvpokerlib::CKtvPromoPackageActionButtonCtrl;
    static CActivePackage s_package;
    static CKtvObject s_definitions;
    static std::shared_ptr<Button> s_spButton;
    static std::mutex s_mutex;
    static int s_nClicks = 0;
    CKtvPokerLibApplicationFactory::SetServiceQuery([](const char* pszIID, void** ppService) {
        if (std::strcmp(pszIID, ktvpokerlib::IPromotionsPackageService::IID) != 0)
            return false;
        *ppService = static_cast<ktvpokerlib::IPromotionsPackageService*>(&s_package);
        return true;
    });
    CScreenRun::SScreen screen = LoggedInLayoutScreen(s_definitions, [](IStage& stage) {
        s_spButton = std::make_shared<Button>();
        ASSERT_TRUE(s_spButton->Create(stage.GetDisplayObjectPtr(std::string(talveklobby::PROMO_PACKAGE_BUTTON)),
                                       &s_definitions));
        EXPECT_FALSE(s_spButton->GetVisible()) << "hidden until a package is active";
        s_spButton->OnMessage(nullptr, Button::ZRM_KTVPOKERLIB_PROMOTIONS_PACKAGE_ACTIVATED, CKtvVariant());
        ASSERT_TRUE(s_spButton->GetVisible());
    });
    screen.fnMessage = [](libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) {
        if (nId == CActivePackage::CLICK_MESSAGE) {
            std::lock_guard<std::mutex> lock(s_mutex);
            ++s_nClicks;
        }
        if (s_spButton)
            s_spButton->OnMessage(pTarget, nId, data);
    };
    CScreenRun::SScreen::SStep click;
    click.strClick = talveklobby::PROMO_PACKAGE_BUTTON;
    click.fnThen = [](IStage&) {
        std::lock_guard<std::mutex> lock(s_mutex);
        EXPECT_EQ(s_nClicks, 1) << "the click posts the package's message once";
    };
    screen.vecSteps.push_back(click);
    screen.fnRelease = [](IStage&) { s_spButton.reset(); };
    Check("lobby-package-button", screen);
    CKtvPokerLibApplicationFactory::Reset();
}

} // namespace
