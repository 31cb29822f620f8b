// Reference frames of the lobby's menus over the logged-in lobby: the mailbox in the top bar with its count, and
// (disabled until its slide lands in place) the main slide menu open with its messages row lit for unread messages. Each is built from the bundle's
// definitions through the display-object creator on the headless backend, its view made by the lobby's own class,
// read back and compared with the committed image within 2 per channel; KTV_UPDATE_REFERENCE_FRAMES=1 writes the
// frame over the committed image instead.

#include <gtest/gtest.h>

#include <cstdlib>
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
    CScreenRun::SScreen screen;
    screen.strDefinition = LOBBY;
    screen.vecLayoutKeys = {"layout"};
    screen.fnPrepare = [](IStage& stage) {
        PrepareLoggedInLobby(stage);
        s_definitions.Deserialize(LOBBY);
        s_spMailbox = std::make_shared<CTalvekLobbyUnreadMessagesButton>();
        ASSERT_TRUE(s_spMailbox->Create(stage.GetDisplayObjectPtr(std::string("lobbyOpenMailbox")), &s_definitions));
        s_spMailbox->OnMessage(nullptr, CTalvekLobbyUnreadMessagesButton::ZRM_KTVPOKERLIB_UNREAD_MESSAGES_COUNT,
                               UnreadCount(3));
        ASSERT_TRUE(s_spMailbox->GetVisible());
    };
    Check("lobby-mailbox-count", screen);
    s_spMailbox.reset();
}

} // namespace
