#pragma once
// The leaderboards views in the view harness over the real leaderboards table (fed with the server's answers),
// a promotions helper with opt-in statuses the test sets, the item's configuration and layout definitions with
// a list, a page switch and the texts the views fill, and a juggler the test advances for the slides.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "framework/app/CDevice.h"
#include "framework/displayobj/pages/CPageSwitch.h"
#include "framework/displayobj/pages/IPageSwitch.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBLeaderboardsTable.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CLeaderboardsTestDatabase.h"
#include "pokerlib/tests/support/CStubPromotionProviderItem.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/promotions/leaderboards/CLeaderboardsPromoViewPages.h"

namespace ktvpokertest {

// The real table, with every details subscription and unsubscription recorded (leaderboard, subscriber).
class CRecordingLeaderboardsTable : public ktvpokerlib::CKtvPokerDBLeaderboardsTable {
public:
    using CKtvPokerDBLeaderboardsTable::CKtvPokerDBLeaderboardsTable;
    bool SubscribeLeadeboardDetailsUpdate(const TKtvString<char>& strId, const TKtvString<char>& strSubscriber,
                                          int nCreateFlags) override
    {
        m_mapSubscriptions[Key(strId, strSubscriber)] += 1;
        return CKtvPokerDBLeaderboardsTable::SubscribeLeadeboardDetailsUpdate(strId, strSubscriber, nCreateFlags);
    }
    bool UnsubscribeLeadeboardDetailsUpdate(const TKtvString<char>& strId,
                                            const TKtvString<char>& strSubscriber) override
    {
        m_mapSubscriptions[Key(strId, strSubscriber)] -= 1;
        return CKtvPokerDBLeaderboardsTable::UnsubscribeLeadeboardDetailsUpdate(strId, strSubscriber);
    }
    // Subscriptions not ended, by leaderboard and subscriber; none when every one was ended with its own id.
    std::map<std::string, int> Open() const
    {
        std::map<std::string, int> map;
        for (const auto& [key, nCount] : m_mapSubscriptions) {
            if (nCount != 0)
                map[key] = nCount;
        }
        return map;
    }
    int Subscriptions(const std::string& strId) const
    {
        const auto it = m_mapSubscriptions.find(strId + "|CLeaderboardsPromoViewDetailsPage");
        return it == m_mapSubscriptions.end() ? 0 : it->second;
    }
    bool List(const std::string& strBoards)
    {
        return Apply(R"({"status":"ok","leaderboards":)" + strBoards + "}", true);
    }
    bool Apply(const std::string& strBody, bool bList)
    {
        return ApplyAnswer(std::vector<unsigned char>(strBody.begin(), strBody.end()), bList);
    }

private:
    static std::string Key(const TKtvString<char>& strId, const TKtvString<char>& strSubscriber)
    {
        return std::string(strId.c_str()) + "|" + strSubscriber.c_str();
    }
    std::map<std::string, int> m_mapSubscriptions;
};

class CLeaderboardsViewsDatabase : public CLeaderboardsTestDatabase {
public:
    using CLeaderboardsTestDatabase::CLeaderboardsTestDatabase;
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBLeaderboardsTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBLeaderboardsTable*>(&m_table);
            return true;
        }
        return CLeaderboardsTestDatabase::QueryAppDBTable(pszIID, ppTable);
    }
    CRecordingLeaderboardsTable m_table{this};
};

// Opt-in statuses by category (the global status for the empty one), suggested categories by leaderboard id, and
// every opt-in asked for.
class COptInHelper : public ktvpokerlib::IPromotionsHelperService {
public:
    bool IsJurisdicitonMonetary(const TKtvString<char>&) override { return true; }
    int GetPromotionDynamicActivationStatus(const TKtvString<char>& strKey) override
    {
        const auto it = mapStatuses.find(strKey.c_str());
        return it == mapStatuses.end() ? nDefaultStatus : it->second;
    }
    bool SetPromotionDynamicActivationStatus(const TKtvString<char>& strCategory, bool bOptIn) override
    {
        vecOptIns.push_back(std::string(strCategory.c_str()) + (bOptIn ? "+" : "-"));
        return true;
    }
    bool IsPromotionDynamicActivationStatusFeatureSupported() override { return bSupported; }
    bool GetSuggestedPromotionDynamicActivationCategoryName(const TKtvString<char>& strKey,
                                                            TKtvString<char>& strCategory) override
    {
        const auto it = mapSuggested.find(strKey.c_str());
        if (it == mapSuggested.end())
            return false;
        strCategory = it->second.c_str();
        return true;
    }

    std::map<std::string, int> mapStatuses;
    std::map<std::string, std::string> mapSuggested;
    int nDefaultStatus = 0;
    bool bSupported = true;
    std::vector<std::string> vecOptIns;
};

class CLeaderboardsItem : public CStubPromotionProviderItem {
public:
    const CKtvVariant* GetPromotionProviderItemCustomDefData() override { return bWithData ? &data : nullptr; }
    CKtvVariant data;
    bool bWithData = true;
};

// Pages whose slides run on the test's juggler.
class CTestLeaderboardsPages : public ktvpokerlib::CLeaderboardsPromoViewPages {
public:
    explicit CTestLeaderboardsPages(libzarn::IJuggler* pJuggler) : m_pJuggler(pJuggler) {}

protected:
    libzarn::IJuggler* GetTransitionJuggler() const override { return m_pJuggler; }

private:
    libzarn::IJuggler* m_pJuggler;
};

// A leaderboard of the server's list, visible now, with more keys given as JSON text ("position": 2, ...).
inline std::string Board(const std::string& strId, const std::string& strExtra)
{
    return R"({"id": ")" + strId + R"(", "name": "Board )" + strId +
           R"(", "startVisibility": 1, "endVisibility": 4102444800)" + (strExtra.empty() ? "" : ", " + strExtra) + "}";
}

inline constexpr const char* LEADERBOARDS_CONFIGURATION = R"({
  "view": {"containerDefPrefix": "lbPages"},
  "contextPage": {"containerDefPrefix": "lbContext", "listItemDefPrefix": "lbRow"},
  "detailsPage": {"containerDefPrefix": "lbDetails", "listItemDefPrefix": "lbStanding"},
  "cpViewBannerTextures": [{"id": "lbBanner"}]})";

// Layouts of both orientations (the same trees; portrait rows have no closing row and other patterns).
inline std::string LeaderboardsDefinitions()
{
    const auto pages = [](const char* pszId) {
        return R"({"type": "framelayout", "id": ")" + std::string(pszId) +
               R"(", "width": 400, "height": 300, "children": [{"type": "pageswitch", "id": ")" + pszId +
               R"(DetailsPagesSwitch", "width": 400, "height": 300, "layout_marginLeft": "0vw",
                  "layout_marginTop": "0vh", "pageChangeTime": 100}]})";
    };
    const auto context = [](const char* pszId) {
        return R"({"type": "framelayout", "id": ")" + std::string(pszId) +
               R"(", "width": 200, "height": 300, "layout_marginLeft": "0vw", "layout_marginTop": "0vh",
                  "children": [{"type": "listview", "id": ")" + pszId + R"(List", "width": 200, "height": 250},
                               {"type": "group", "id": ")" + pszId + R"(LinkReadMore", "width": 50, "height": 10}]})";
    };
    const auto details = [](const char* pszId) {
        const std::string id = pszId;
        const auto text = [&id](const char* pszSuffix) {
            return R"({"type": "text", "id": ")" + id + pszSuffix + R"(", "width": 100, "height": 12})";
        };
        return R"({"type": "framelayout", "id": ")" + id + R"(", "width": 400, "height": 300, "children": [)" +
               text("TextName") + R"(, {"type": "group", "id": ")" + id + R"(ButtonOptIn", "width": 40, "height": 20,
               "touchable": true}, {"type": "group", "id": ")" + id + R"(UserPositionContainer", "width": 300,
               "height": 20, "children": [)" + text("TextUserPosition") + "," + text("TextUserName") + "," +
               text("TextUserPoints") + R"(]}, {"type": "listview", "id": ")" + id +
               R"(List", "width": 400, "height": 200}, {"type": "group", "id": ")" + id +
               R"(ContainerExpiredData", "width": 100, "height": 12, "children": [)" + text("TextExpiredValue") +
               "]}]}";
    };
    const char* pszRow = R"({"type": "group", "width": 200, "height": 30, "children": [
        {"type": "text", "width": 100, "height": 12}, {"type": "text", "width": 30, "height": 12},
        {"type": "group", "width": 10, "height": 10},
        {"type": "group", "id": "leadeboardsPromoViewContextPageLBRecordButtonOptIn", "width": 30, "height": 12,
         "touchable": true}]})";
    const char* pszStanding = R"({"type": "group", "width": 300, "height": 20, "children": [
        {"type": "text", "width": 30, "height": 12}, {"type": "group", "width": 100, "height": 12, "children": [
        {"type": "text", "width": 100, "height": 12}]}, {"type": "text", "width": 50, "height": 12}]})";
    return "{\"lbPagesLandscape\": " + pages("lbp") + ", \"lbPagesPortrait\": " + pages("lbp") +
           ", \"lbContextLandscape\": " + context("lbc") + ", \"lbContextPortrait\": " + context("lbc") +
           ", \"lbDetailsLandscape\": " + details("lbd") + ", \"lbDetailsPortrait\": " + details("lbd") +
           ", \"lbRowLandscape\": " + pszRow + ", \"lbRowPortrait\": " + pszRow +
           R"(, "lbRowLastLandscape": {"type": "group", "id": "lbRowEnd", "width": 200, "height": 10},
           "lbRowChildrenPatternsLandscape": {"textTitle": "0", "textPosition": "1", "openDetailsIndicator": "2",
                                              "buttonOptIn": "3"},
           "lbRowChildrenPatternsPortrait": {"textTitle": "0", "textPosition": "1", "buttonOptIn": "3"},
           "lbStandingLandscape": )" + pszStanding + ", \"lbStandingPortrait\": " + pszStanding +
           R"(, "lbStandingLastLandscape": {"type": "group", "width": 300, "height": 10},
           "lbStandingChildrenPatternsLandscape": {"textPosition": "0", "textUsername": "1/0", "textPoints": "2"},
           "lbStandingChildrenPatternsPortrait": {"textPosition": "2", "textUsername": "1/0", "textPoints": "0"}})";
}

class CLeaderboardsViewsFixture : public CFrameworkSuite {
protected:
    static constexpr int64_t NOW = 1'800'000'000;

    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        libzarn::CDevice::SetDeviceOrientationForTesting(0);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (!m_bHelperOffered || std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&m_helper);
            return true;
        });
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        m_definitions = CViewHarnessModule::Definitions(LeaderboardsDefinitions());
        ASSERT_FALSE(m_definitions.GetParameters().empty());
        m_configuration = CViewHarnessModule::DefinitionValue(LEADERBOARDS_CONFIGURATION);
        m_item.data = m_configuration;
        m_spContainer = m_upHarness->Build(R"({"type": "framelayout", "id": "promoPages", "width": 400, "height": 300})");
        ASSERT_TRUE(m_spContainer);
    }
    void TearDown() override
    {
        m_upPages.reset();
        m_upHarness.reset();
        libzarn::CDevice::SetDeviceOrientationForTesting(0);
        CKtvPokerLibApplicationFactory::Reset();
    }

    CRecordingLeaderboardsTable& table() { return m_spDatabase->m_table; }
    ktvpokerlib::CLeaderboardsPromoViewPages& MakePages()
    {
        m_upPages = std::make_unique<CTestLeaderboardsPages>(m_spJuggler.get());
        EXPECT_TRUE(m_upPages->Create(&m_item, m_spContainer, &m_definitions));
        m_upPages->SetPromotionProviderItem(&m_item);
        return *m_upPages;
    }
    std::shared_ptr<libzarn::IDisplayObject> Find(const std::string& strId) const { return m_upHarness->Find(strId); }
    libzarn::CPageSwitch* PageSwitch() const
    {
        return dynamic_cast<libzarn::CPageSwitch*>(Find("lbpDetailsPagesSwitch").get());
    }
    // The object's text; "<none>" when it is not a text field.
    static std::string TextOf(libzarn::IDisplayObject* pObject)
    {
        auto* pText = pObject ? static_cast<libzarn::ITextField*>(
                                    pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                              : nullptr;
        return pText ? std::string(pText->GetText().c_str()) : std::string("<none>");
    }
    int Deliver(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload = CKtvVariant())
    {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        return m_upPages->OnMessage(pTarget, nId, payload);
    }
    // Hands what the views posted (item selections to the stage, page changes of the page switch) back to the
    // pages, as the window does; the rest stays recorded.
    void PumpToPages()
    {
        ASSERT_TRUE(m_upHarness->Pump());
        const std::vector<CViewHarnessModule::SPosted> vecPosted = m_upHarness->Posted();
        for (size_t n = std::exchange(m_nHandedBack, vecPosted.size()); n < vecPosted.size(); ++n) {
            const CViewHarnessModule::SPosted& posted = vecPosted[n];
            if (posted.nId == ktvpokerlib::ZRM_KTVPOKERLIB_LEADERBOARD_ITEM_SELECTED)
                Deliver(m_upHarness->Stage(), posted.nId, posted.payload);
            else if (posted.nId == libzarn::ZRM_PAGE_CHANGE_COMPLETED && posted.strTarget == "lbpDetailsPagesSwitch")
                Deliver(PageSwitch(), posted.nId, posted.payload);
        }
    }
    void ClearPosted()
    {
        m_upHarness->ClearPosted();
        m_nHandedBack = 0;
    }
    // Ends the page switch's own slide at once.
    void FinishPageChange()
    {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        if (libzarn::CPageSwitch* pSwitch = PageSwitch())
            pSwitch->UpdateFrame(10000);
    }
    // The object of that id in the tree below the root.
    std::shared_ptr<libzarn::IDisplayObject> Below(const std::shared_ptr<libzarn::IDisplayObject>& spRoot,
                                                   const char* pszId) const
    {
        return m_upHarness->Stage()->GetDisplayObjectPtr(TKtvString<char>(pszId), spRoot.get());
    }
    int PostedCount(int nId) const { return static_cast<int>(m_upHarness->Posted(nId).size()); }
    void Advance(long long nMs)
    {
        for (long long n = 0; n < nMs; n += 20)
            m_spJuggler->AdvanceTime(20);
    }

    std::shared_ptr<CLeaderboardsViewsDatabase> m_spDatabase = std::make_shared<CLeaderboardsViewsDatabase>(NOW);
    COptInHelper m_helper;
    bool m_bHelperOffered = true;
    std::shared_ptr<libzarn::CJuggler> m_spJuggler = std::make_shared<libzarn::CJuggler>();
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    CKtvVariant m_configuration;
    CLeaderboardsItem m_item;
    std::shared_ptr<libzarn::IDisplayObject> m_spContainer;
    std::unique_ptr<CTestLeaderboardsPages> m_upPages;
    // What PumpToPages handed back already, of what the stage saw.
    size_t m_nHandedBack = 0;
};

} // namespace ktvpokertest
