/*
 * Sets up the application around a promotion-game page and supplies the JSON the page is built
 * from. SetUp installs the database and the service lookup in the application factory, then the
 * localizer, then the stage; TearDown takes them down in the reverse order. Tests steer the
 * surroundings through the public-style members and read the outcome through the lookup helpers,
 * which tolerate unknown ids. The layout functions and the child paths in the configuration
 * describe the same tree, so a change to the order of children in one has to be made in the other.
 */
#pragma once
// What the promotion-game pages' tests share: the real promo-games container and missions tables behind the
// application database, a games manager that only records launches, a promotion item whose answers the test
// sets, the page layouts and the harness stage the pages are built on.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/promotions/games/IKtvPokerPromotionGamesManager.h"
#include "pokerlib/tests/ui/promotions/pages/support/CPromoGamePagesDatabase.h"
#include "pokerlib/tests/support/CFakePromotionGamesManager.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/ui/promotions/pages/support/TPageTestItem.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"

namespace ktvpokertest {

using CRecordingGamesManager = CFakePromotionGamesManager;

// A derived suite has to call this SetUp first, since pages need m_spPages as their parent. Each
// test gets its own database, manager and stage, so nothing carries over between tests.
class CPromoGamePagesSuite : public CFrameworkSuite {
protected:
    static constexpr int64_t NOW = CPromoGamesTestDatabase::NOW;

    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_spDb = std::make_shared<CPromoGamePagesDatabase>();
        // The token data must be present before a page is made, as the database answers from it.
        m_spDb->SetToken(R"({"jurisdiction":"SE","country":"SE"})");
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDb);
        // The lambda captures the fixture itself, so it must not be called once the fixture is
        // gone; TearDown resets the factory while the members still exist.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            // The flag is checked on each query, not just at installation. Any other service id is
            // answered with false as well, so the games manager is the only service available
            // here.
            if (!m_bHasGamesManager || std::strcmp(pszIID, ktvpokerlib::IKtvPokerPromotionGamesManager::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IKtvPokerPromotionGamesManager*>(&m_manager);
            return true;
        });
        m_upLocalizer = std::make_unique<CScopedDefaultLocalizer>();
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        m_spPages = m_upHarness->Build(R"({"type": "framelayout", "id": "pagesContainer", "width": 800, "height": 600})");
        ASSERT_TRUE(m_spPages);
    }
    void TearDown() override
    {
        // The stage goes first, while the localizer, the services and the database its objects may
        // still use are present.
        m_upHarness.reset();
        m_upLocalizer.reset();
        CKtvPokerLibApplicationFactory::Reset();
        m_spDb.reset();
    }
    std::shared_ptr<libzarn::IDisplayObject> Find(const std::string& strId) const { return m_upHarness->Find(strId); }
    libzarn::ITextField* Text(const std::string& strId) const
    {
        // The shared pointer ends with this function, so the returned field is only borrowed from
        // the stage. An unknown id gives null instead of a crash.
        const std::shared_ptr<libzarn::IDisplayObject> spObject = Find(strId);
        return spObject ? static_cast<libzarn::ITextField*>(
                              spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                        : nullptr;
    }
    std::string TextOf(const std::string& strId) const
    {
        libzarn::ITextField* pText = Text(strId);
        // The marker keeps a missing field apart from an empty one, and a failed comparison then
        // prints it.
        return pText ? pText->GetText().c_str() : "<none>";
    }
    bool Visible(const std::string& strId) const
    {
        const std::shared_ptr<libzarn::IDisplayObject> spObject = Find(strId);
        // False for a hidden object and for an unknown id alike, so a mistyped id passes an
        // EXPECT_FALSE unnoticed.
        return spObject && spObject->GetVisible();
    }

    std::shared_ptr<CPromoGamePagesDatabase> m_spDb;
    CRecordingGamesManager m_manager;
    bool m_bHasGamesManager = true;
    std::unique_ptr<CScopedDefaultLocalizer> m_upLocalizer;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    std::shared_ptr<libzarn::IDisplayObject> m_spPages;
};

// The promotion-game page layout "pgPage" with three tier rows of prefix "pg", and its mission step "pgStep".
inline std::string PromoGamePageRow(int n)
{
    // The row itself is pgItem1 with the number last, while its children carry it in the middle:
    // pg1Icon, pg1Button, pg1Tokens.
    const std::string strId = "pg" + std::to_string(n);
    auto text = [&](const std::string& strSuffix) {
        return R"({"type": "text", "id": ")" + strId + strSuffix + R"(", "width": 60, "height": 20})";
    };
    // A progress text followed by an info text: "Daily" in row 0 gives pg0Daily with pg0DailyP at
    // index 0 and pg0DailyI at index 1, matching textProgress and textInfo.
    auto pair = [&](const std::string& strSuffix) {
        return R"({"type": "framelayout", "id": ")" + strId + strSuffix + R"(", "children": [)" +
               text(strSuffix + "P") + "," + text(strSuffix + "I") + "]}";
    };
    // The order fixes the indices used in the configuration: icon 0, button 1, tokens 2, daily
    // limit 3, progress 4, missions 5.
    return R"({"type": "framelayout", "id": "pgItem)" + std::to_string(n) + R"(", "children": [
        {"type": "image", "id": ")" + strId + R"(Icon", "width": 20, "height": 20},
        {"type": "button", "id": ")" + strId + R"(Button", "width": 40, "height": 20},)" +
           text("Tokens") + "," + pair("Daily") + R"(,
        {"type": "framelayout", "id": ")" + strId + R"(Progress", "children": [)" + pair("Kind0") + "," +
           pair("Kind1") + "," + pair("Kind2") + R"(]},
        {"type": "linearlayout", "id": ")" + strId + R"(Missions"}]})";
}

inline std::string PromoGamePageDefinitions(const std::string& strExtraConfiguration = "")
{
    // Row parts are counted within the row, and textProgress and textInfo within a pair. The three
    // missionProgressItem paths count within a pgStep instead: text, image, text.
    const std::string strPatterns = R"({"icon": "0", "button": "1", "textTokensCounter": "2",
        "containerDailyLimit": "3", "textProgress": "0", "textInfo": "1", "containerProgress": "4",
        "missionProgressContainer": "5", "missionProgressItemProgress": "0", "missionProgressItemCompleted": "1",
        "missionProgressItemDescription": "2"})";
    // The extra configuration is inserted directly behind the closing brace of
    // itemChildrenPatterns, so a non-empty argument has to begin with a comma, as in: , "key": 1.
    // The default empty string leaves the JSON valid. Both orientations share the same paths, but
    // only landscape layouts are defined.
    return R"({"pgPageConfiguration": {"colors": {"dailyProgressActive": 4278190335, "dailyProgressCompleted": 4294901760,
        "progressItemActive": 4278255360, "progressItemInactive": 4286611584},
        "langIdPrefixMissionStepName": "mission.step.name.", "langIdPrefixMissionStepDesc": "mission.step.desc.",
        "defMissionProgressItem": "pgStep", "itemChildrenPatterns": {"landscape": )" +
           strPatterns + R"(, "portrait": )" + strPatterns + "}" + strExtraConfiguration + R"(},
    "pgStepLandscape": {"type": "framelayout", "children": [{"type": "text", "width": 40, "height": 20},
        {"type": "image", "width": 20, "height": 20}, {"type": "text", "width": 200, "height": 20}]},
    "pgPageLandscape": {"type": "framelayout", "id": "pg", "width": 800, "height": 600, "children": [
        {"type": "framelayout", "id": "pgReadMoreLayout"},
        {"type": "text", "id": "pgTextInfoMessage", "width": 200, "height": 20},
        {"type": "text", "id": "pgTextRewardMessage", "width": 200, "height": 20},
        {"type": "text", "id": "pgTextExpiredValue", "width": 200, "height": 20},
        {"type": "text", "id": "pgTextDailyAttemptsValue", "width": 60, "height": 20},
        {"type": "text", "id": "pgTextDailyAttemptsReachedLimit", "width": 60, "height": 20},
        {"type": "framelayout", "id": "pgDailyAttemptsContainer", "children": [
            {"type": "text", "id": "pgProgressDailyAttempts", "width": 60, "height": 20},
            {"type": "text", "id": "pgInfoDailyAttempts", "width": 60, "height": 20}]},)" +
           PromoGamePageRow(0) + "," + PromoGamePageRow(1) + "," + PromoGamePageRow(2) + "]}}";
}

} // namespace ktvpokertest
