#pragma once
// What the promotions window's sandbox tests share: the client run logged in as one player, and what they read and
// click on its main stage (views and objects shown, texts and textures, the bottom bar menu's rows, the window's tabs).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "client/lobby/CTalvekLobby.h"
#include "client/lobby/TalvekLobbyIds.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"

namespace ktvclienttest::promotionswindow {

using ClientRun = CSandboxClientViewsRun;

// The committed reference frames of the promotions window's tests.
inline const std::string REFERENCE_DIR = std::string(KTV_SOURCE_DIR) + "/client/tests/lobby/container/platform/reference";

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

// Visible with every parent, under the stage's lock.
inline bool AllShown(libzarn::IDisplayObject* pObject)
{
    for (; pObject; pObject = pObject->GetParent())
        if (!pObject->GetVisible())
            return false;
    return true;
}

// Under the stage's lock: the shown object of that id below the root of that id (pages that reuse two details
// pages carry their ids twice).
inline ClientRun::Object ShownBelow(libzarn::IStage* pStage, const std::string& strRootId, const std::string& strId)
{
    std::vector<ClientRun::Object> vecOpen{pStage->GetDisplayObjectPtr(strRootId)};
    while (!vecOpen.empty()) {
        const ClientRun::Object spObject = vecOpen.back();
        vecOpen.pop_back();
        if (!spObject)
            continue;
        if (spObject->GetID() && strId == spObject->GetID() && AllShown(spObject.get()))
            return spObject;
        for (int n = 0; n < spObject->GetChildrenCount(); ++n)
            vecOpen.push_back(spObject->GetChildAt(n));
    }
    return nullptr;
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

// The object at the index path below the object of that id (pages whose objects have no ids of their own), and
// its text and visibility read under the stage's lock.
inline ClientRun::Object AtPath(libzarn::IStage* pStage, const std::string& strId, std::initializer_list<int> path)
{
    ClientRun::Object spObject = pStage->GetDisplayObjectPtr(strId);
    for (const int n : path)
        spObject = spObject && n < spObject->GetChildrenCount() ? spObject->GetChildAt(n) : nullptr;
    return spObject;
}

inline std::string TextAt(libzarn::IStage* pStage, const std::string& strId, std::initializer_list<int> path)
{
    pStage->Lock();
    const std::string str = TextOf(AtPath(pStage, strId, path).get());
    pStage->Unlock();
    return str;
}

inline bool VisibleAt(libzarn::IStage* pStage, const std::string& strId, std::initializer_list<int> path)
{
    pStage->Lock();
    const ClientRun::Object spObject = AtPath(pStage, strId, path);
    const bool bVisible = spObject && spObject->GetVisible();
    pStage->Unlock();
    return bVisible;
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

// The texture name of an image, or of the image child (by index) of the object when nChild is not negative.
inline std::string TextureOf(libzarn::IStage* pStage, const std::string& strId, int nChild = -1)
{
    pStage->Lock();
    ClientRun::Object spObject = pStage->GetDisplayObjectPtr(strId);
    if (spObject && nChild >= 0)
        spObject = nChild < spObject->GetChildrenCount() ? spObject->GetChildAt(nChild) : nullptr;
    auto* pImage = spObject ? static_cast<libzarn::IImage*>(spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
                            : nullptr;
    std::string strName;
    if (pImage)
        pImage->GetTextureName(strName);
    pStage->Unlock();
    return strName;
}

// The digits of the six countdown cells named by the prefix and 0 to 5 ('.' for an empty cell, '?' for a missing
// one), read under the stage's lock.
inline std::string Digits(libzarn::IStage* pStage, const std::string& strPrefix)
{
    pStage->Lock();
    std::string strDigits;
    for (int n = 0; n < 6; ++n) {
        auto* pCell = dynamic_cast<ktvpokerlib::CDigitalDigitCell*>(
            pStage->GetDisplayObjectPtr(strPrefix + std::to_string(n)).get());
        strDigits += !pCell ? '?' : pCell->GetDigit() ? pCell->GetDigit() : '.';
    }
    pStage->Unlock();
    return strDigits;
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

// The tab strip's tabs shown now, from the left (the navigation arrows, narrower than a tab, left out); a table's
// window names its strip after its own root.
inline std::vector<ClientRun::Object> ShownTabs(libzarn::IStage* pStage,
                                                const std::string& strStrip = "combinedPromoViewTabCtrl")
{
    std::vector<std::pair<int, ClientRun::Object>> vecTabs;
    const ClientRun::Object spStrip = pStage->GetDisplayObjectPtr(strStrip);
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

inline size_t ShownTabsCount(libzarn::IStage* pStage, const std::string& strStrip = "combinedPromoViewTabCtrl")
{
    pStage->Lock();
    const size_t n = ShownTabs(pStage, strStrip).size();
    pStage->Unlock();
    return n;
}

inline ClientRun::FnFind Tab(size_t nTab, const std::string& strStrip = "combinedPromoViewTabCtrl")
{
    return [nTab, strStrip](libzarn::IStage* pStage) -> ClientRun::Object {
        const std::vector<ClientRun::Object> vec = ShownTabs(pStage, strStrip);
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

// Clicks the window's tab (from the left) once the strip shows nTabs, and waits for the page it shows.
inline void OpenTab(const ClientRun::SClient& client, size_t nTabs, size_t nTab, const std::string& strPageId)
{
    libzarn::IStage* pMain = client.pMainStage;
    ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownTabsCount(pMain) == nTabs; })) << "tabs shown: " << nTabs;
    ASSERT_FALSE(ClientRun::IsEmpty(ClientRun::SettledBounds(client.pNative, pMain, Tab(nTab))));
    ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, Tab(nTab)));
    ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, strPageId); })) << "the tab shows " << strPageId;
}

// Opens the multiplier page from the main menu (clicking its entry until the page's panel shows).
inline bool OpenMultiplierPage(const ClientRun::SClient& client)
{
    using namespace std::chrono_literals;
    libzarn::IStage* pMain = client.pMainStage;
    const auto fnEntry = [](libzarn::IStage* pStage) {
        return FindByText(pStage->GetDisplayObjectPtr(std::string("lobbyMainSDIContainerMainMenu")), "Multiplier");
    };
    return ClientRun::WaitUntil([&] {
        if (ShownOnStage(pMain, "lobbyZentrixPlaySubPagePanel"))
            return true;
        ClientRun::SettledBounds(client.pNative, pMain, fnEntry);
        return ClientRun::ClickOn(client.pNative, pMain, fnEntry) &&
               ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "lobbyZentrixPlaySubPagePanel"); }, 5s);
    }, 60s);
}

// The window's panel down to the top of the object (a date line whose hour follows the player's zone), and above
// the new-feature balloon where it stands over the panel. The balloon places itself again after each layout of the
// stage (the window's opening is one), so its place is read once it has settled, not while it may still move.
inline libzarn::TRect<int> PanelAbove(const ClientRun::SClient& client, const ClientRun::FnFind& fnBelow)
{
    libzarn::IStage* pMain = client.pMainStage;
    libzarn::TRect<int> region = ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById("combinedPromoViewPanel"));
    const libzarn::TRect<int> below = ClientRun::BoundsOf(pMain, fnBelow);
    if (!ClientRun::IsEmpty(below))
        region.bottom = std::min(below.top, region.bottom);
    if (ViewVisible(*client.spLobby, talveklobby::NEW_FEATURE_BALLOON)) {
        const libzarn::TRect<int> balloon =
            ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(talveklobby::NEW_FEATURE_BALLOON));
        if (balloon.top < region.bottom && balloon.bottom > region.top)
            region.bottom = balloon.top;
    }
    return region;
}

// The client run as one sandbox player (its ticket prefix, empty for the plain one): Run drives the client once it
// is logged in and the bottom bar's promotions button shows; Push sends the player a message from a service.
class CPromotionsWindowRun {
public:
    CPromotionsWindowRun(size_t nUserIndex, const std::string& strName, const std::string& strTicketPrefix = "")
        : m_run(nUserIndex, strName), m_control(m_run.State()), m_strJid(m_run.State().users.at(nUserIndex).jid)
    {
        if (!strTicketPrefix.empty())
            m_run.SetTicketPrefix(strTicketPrefix);
    }

    int Run(const std::function<void(const ClientRun::SClient&)>& fnDrive)
    {
        return m_run.Run({}, [&](const ClientRun::SClient& client) {
            ASSERT_TRUE(ClientRun::WaitUntil([&] {
                return client.spLobby->IsLoggedIn() && ViewVisible(*client.spLobby, talveklobby::PROMOTIONS_BUTTON);
            })) << m_run.LogTail();
            fnDrive(client);
        });
    }

    void Push(const std::string& strFrom, const std::string& strBody) { m_control.PushMessage(m_strJid, strFrom, strBody); }
    ClientRun& Client() { return m_run; }
    ktvsandbox::CSandboxControl& Control() { return m_control; }
    const std::string& Jid() const { return m_strJid; }
    std::string LogTail() const { return m_run.LogTail(); }

private:
    ClientRun m_run;
    ktvsandbox::CSandboxControl m_control;
    std::string m_strJid;
};

// The high hand campaigns as the service pushes them, each period ending three hours from now: the Hold'em lead
// (a royal flush of "ann") and the Omaha one (two pairs, no leader).
inline void PushHighHandLeads(CPromotionsWindowRun& run)
{
    const int64_t nNow = static_cast<int64_t>(std::time(nullptr));
    const auto Campaign = [nNow](const char* pszType, const char* pszLead) {
        return std::string(R"({"tags":["besthandspromo"],"payLoad":{"campaignType":")") + pszType +
               R"(","periodStart":)" + std::to_string(nNow - 600) + R"(,"periodEnd":)" +
               std::to_string(nNow + 3 * 3600) + R"(,"lead":)" + pszLead + "}}";
    };
    run.Push("status", Campaign("texasHighHand",
                                R"({"winningHand":["Ah","Kh","Qh","Jh","Th"],"handName":"Royal flush","leaders":["ann"]})"));
    run.Push("status", Campaign("omahaHighHand",
                                R"({"winningHand":["2c","2d","9s","9h","Ks"],"handName":"Two pairs","leaders":[]})"));
}

// The high hand page shows the pushed leads (hand names, leader, the cards of the deck) and the running period's
// countdown.
inline void ExpectHighHandLeads(libzarn::IStage* pStage)
{
    ASSERT_TRUE(ClientRun::WaitUntil(
        [&] { return TextOn(pStage, "highHandPromoViewItem0TextHandValue") == "Royal flush"; }))
        << "the Hold'em lead: " << TextOn(pStage, "highHandPromoViewItem0TextHandValue");
    EXPECT_EQ(TextOn(pStage, "highHandPromoViewItem0TextAlias"), "ann");
    ASSERT_TRUE(ClientRun::WaitUntil(
        [&] { return TextOn(pStage, "highHandPromoViewItem1TextHandValue") == "Two pairs"; }))
        << "the Omaha lead";
    EXPECT_FALSE(ShownOnStage(pStage, "highHandPromoViewItem1TextAlias")) << "no Omaha leader";
    const std::string strCard = TextureOf(pStage, "highHandPromoViewItem0Card0");
    EXPECT_EQ(strCard.substr(strCard.find('/') == std::string::npos ? 0 : strCard.find('/')), "/card-ah")
        << strCard << ": the deck's ace of hearts";
    EXPECT_TRUE(ShownOnStage(pStage, "highHandPromoViewItem0Card4"));
    EXPECT_TRUE(ShownOnStage(pStage, "highHandPromoViewContainerPhaseActive")) << "the period runs";
    // About three hours to the period's end: 02:59:xx, or 03:00:00 on a quick first tick, or 03:00:01 when the
    // client's server clock, whose offset is kept in whole seconds, runs up to a second behind the test's.
    const std::string strDigits = Digits(pStage, "highHandPromoViewTimeToFinishDigit");
    EXPECT_TRUE(strDigits.rfind("0259", 0) == 0 || strDigits == "030000" || strDigits == "030001") << strDigits;
}

} // namespace ktvclienttest::promotionswindow
