#pragma once
// What the promotions window's sandbox tests read and click on the client's main stage: views and objects shown,
// texts of objects and of their children, the bottom bar menu's rows by label and the window's tabs from the left.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "client/lobby/CTalvekLobby.h"
#include "client/lobby/TalvekLobbyIds.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"

namespace ktvclienttest::promotionswindow {

using ClientRun = CSandboxClientViewsRun;

// The multiplier-21 campaign as the promo-game service announces it (three tiers, tokens earned until 2100), the
// player's tokens per tier and the player's state: the third attempt of five today.
inline constexpr const char* ZENTRIX21_PROMO_INFO =
    R"({"tags":["promoInfo"],"payLoad":{"zentrix21":{"tiers":[[7],[8],[9]],"visibleStartingTime":1700000000,)"
    R"("visibleEndingTime":4102444800,"startingTime":1700000000,"endingTime":4102444800}}})";
inline constexpr const char* ZENTRIX21_TOKENS =
    R"({"tags":["promogameupdate"],"payLoad":{"zentrix21":{"tokensAvailable":[1,0,2]}}})";
inline constexpr const char* ZENTRIX21_CAMPAIGN =
    R"({"tags":["campaignUpdate"],"payLoad":{"zentrix21":{"customData":{"dailyAttempts":[2,5]}}}})";

inline bool ViewVisible(const CTalvekLobby& lobby, const char* pszId)
{
    const auto spView = lobby.GetView(pszId);
    return spView && spView->GetVisible();
}

// Visible with every parent up to the stage.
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
    const std::string str = TextOf(pStage->GetDisplayObjectPtr(strId).get());
    pStage->Unlock();
    return str;
}

// The text of a child of the object (by index), read under the stage's lock.
inline std::string ChildText(libzarn::IStage* pStage, const std::string& strId, int nChild)
{
    pStage->Lock();
    const ClientRun::Object spObject = pStage->GetDisplayObjectPtr(strId);
    const ClientRun::Object spChild =
        spObject && nChild < spObject->GetChildrenCount() ? spObject->GetChildAt(nChild) : nullptr;
    const std::string str = TextOf(spChild.get());
    pStage->Unlock();
    return str;
}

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

// The context menu's row whose label reads strLabel: the label's parent, which takes the touches.
inline ClientRun::FnFind ContextMenuRow(const std::string& strLabel)
{
    return [strLabel](libzarn::IStage* pStage) -> ClientRun::Object {
        const ClientRun::Object spLabel =
            FindByText(pStage->GetDisplayObjectPtr(std::string(talveklobby::BOTTOM_BAR_CONTEXT_MENU)), strLabel);
        libzarn::IDisplayObject* pRow = spLabel ? spLabel->GetParent() : nullptr;
        libzarn::IDisplayObject* pList = pRow ? pRow->GetParent() : nullptr;
        return pList ? pList->GetChildAt(pList->GetChildIndex(pRow)) : nullptr;
    };
}

// The tab strip's tabs shown now, from the left (the navigation arrows, narrower than a tab, left out).
inline std::vector<ClientRun::Object> ShownTabs(libzarn::IStage* pStage)
{
    std::vector<std::pair<int, ClientRun::Object>> vecTabs;
    const ClientRun::Object spStrip = pStage->GetDisplayObjectPtr(std::string("combinedPromoViewTabCtrl"));
    for (int i = 0; spStrip && i < spStrip->GetChildrenCount(); ++i) {
        const ClientRun::Object spChild = spStrip->GetChildAt(i);
        libzarn::TRect<int> rect;
        if (!spChild || !spChild->GetVisible())
            continue;
        spChild->GetBounds(pStage, rect);
        if (rect.right - rect.left >= 100)
            vecTabs.emplace_back(rect.left, spChild);
    }
    std::sort(vecTabs.begin(), vecTabs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ClientRun::Object> vec;
    for (const auto& [nLeft, spTab] : vecTabs)
        vec.push_back(spTab);
    return vec;
}

inline size_t ShownTabsCount(libzarn::IStage* pStage)
{
    pStage->Lock();
    const size_t n = ShownTabs(pStage).size();
    pStage->Unlock();
    return n;
}

inline ClientRun::FnFind Tab(size_t nTab)
{
    return [nTab](libzarn::IStage* pStage) -> ClientRun::Object {
        const std::vector<ClientRun::Object> vec = ShownTabs(pStage);
        return nTab < vec.size() ? vec[nTab] : nullptr;
    };
}

// Opens the window from the bottom bar's promotions menu (the button, then the menu's promotions row).
inline void OpenWindow(const ClientRun::SClient& client)
{
    libzarn::IStage* pMain = client.pMainStage;
    ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(talveklobby::PROMOTIONS_BUTTON));
    ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById(talveklobby::PROMOTIONS_BUTTON)));
    ASSERT_TRUE(ClientRun::WaitUntil([&] { return ViewVisible(*client.spLobby, talveklobby::BOTTOM_BAR_CONTEXT_MENU); }));
    ASSERT_FALSE(ClientRun::IsEmpty(ClientRun::SettledBounds(client.pNative, pMain, ContextMenuRow("Promotions"))));
    ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ContextMenuRow("Promotions")));
    ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "combinedPromoView"); }))
        << "the promotions row shows the window in the content area";
}

} // namespace ktvclienttest::promotionswindow
