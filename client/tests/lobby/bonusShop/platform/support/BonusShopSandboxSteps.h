#pragma once
// What the bonus shop's whole-client tests read of the running client and the steps they take with the mouse:
// whether an object shows up to its stage, texts, and the slide menu's "Bonus shop" row opening the shop.

#include <chrono>
#include <string>

#include "client/lobby/CTalvekLobby.h"
#include "client/lobby/TalvekLobbyIds.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"

namespace ktvclienttest::bonusshopsteps {

using ClientRun = CSandboxClientViewsRun;

// Visible with every parent up to the stage; read under the stage's lock.
inline bool ShownOnStage(libzarn::IStage* pStage, const std::string& strId)
{
    pStage->Lock();
    const ClientRun::Object spObject = pStage->GetDisplayObjectPtr(strId);
    bool bShown = spObject != nullptr;
    for (libzarn::IDisplayObject* pObject = spObject.get(); bShown && pObject; pObject = pObject->GetParent())
        bShown = pObject->GetVisible();
    pStage->Unlock();
    return bShown;
}

inline std::string TextOf(libzarn::IDisplayObject* pObject)
{
    auto* pField = pObject ? static_cast<libzarn::ITextField*>(
                                 pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                           : nullptr;
    return pField ? std::string(pField->GetText()) : "";
}

inline std::string TextOn(libzarn::IStage* pStage, const std::string& strId)
{
    pStage->Lock();
    const std::string strText = TextOf(pStage->GetDisplayObjectPtr(strId).get());
    pStage->Unlock();
    return strText;
}

// The first object below spRoot (depth first) whose text is strText.
inline ClientRun::Object FindByText(const ClientRun::Object& spRoot, const std::string& strText)
{
    if (!spRoot)
        return nullptr;
    if (TextOf(spRoot.get()) == strText)
        return spRoot;
    for (int i = 0; i < spRoot->GetChildrenCount(); ++i)
        if (ClientRun::Object spFound = FindByText(spRoot->GetChildAt(i), strText))
            return spFound;
    return nullptr;
}

inline bool ViewVisible(const CTalvekLobby& lobby, const char* pszId)
{
    const auto spView = lobby.GetView(pszId);
    return spView && spView->GetVisible();
}

// The slide menu's "Bonus shop" row clicked until the shop shows.
inline bool OpenTheShopFromTheSlideMenu(const ClientRun::SClient& client)
{
    using namespace std::chrono_literals;
    return ClientRun::WaitUntil([&] {
        if (ShownOnStage(client.pMainStage, "lobbyBonusShopView"))
            return true;
        // The lobby may be opening the menu by itself right after the login: a click then would close it again.
        if (!ViewVisible(*client.spLobby, talveklobby::MAIN_SLIDE_MENU) &&
            !ClientRun::WaitUntil([&] { return ViewVisible(*client.spLobby, talveklobby::MAIN_SLIDE_MENU); }, 3s)) {
            ClientRun::ClickOn(client.pNative, client.pMainStage, ClientRun::ById(talveklobby::MAIN_MENU_BUTTON));
            ClientRun::WaitUntil([&] { return ViewVisible(*client.spLobby, talveklobby::MAIN_SLIDE_MENU); }, 10s);
        }
        const ClientRun::FnFind row = [](libzarn::IStage* pStage) {
            return FindByText(pStage->GetDisplayObjectPtr(std::string("lobbyMainSlideMenuContainer")), "Bonus shop");
        };
        ClientRun::SettledBounds(client.pNative, client.pModalStage, row);
        ClientRun::ClickOn(client.pNative, client.pModalStage, row);
        return ClientRun::WaitUntil([&] { return ShownOnStage(client.pMainStage, "lobbyBonusShopView"); }, 10s);
    });
}

} // namespace ktvclienttest::bonusshopsteps
