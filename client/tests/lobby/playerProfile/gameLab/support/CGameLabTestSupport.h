#pragma once
// What the Game Lab tests share: the real Game Lab table recording the requests asked of it, a database offering
// it with user settings and app configuration, the achievements environment (test clock, scheduler juggler and
// sent-request recorder), and definition text for a page (all thirteen roles), its bookmark and its content.

#include <array>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/achievements/CKtvPokerDBGameLabDataTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/displayobject/accordion/CGameLabSectionPagesAccordion.h"
#include "pokerlib/tests/support/CAchievementsTestDatabase.h"
#include "pokerlib/tests/support/CFakeUserSettingsTable.h"

namespace ktvclienttest::gamelab {

// The real table; every request asked of it is recorded before the table decides what to send.
class CRecordingGameLabTable : public ktvpokerlib::CKtvPokerDBGameLabDataTable {
public:
    void RequestPageSpecificDataUpdate(int nSection, int nSubCategory, int nLevel) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_vecAsked.push_back({nSection, nSubCategory, nLevel});
        }
        CKtvPokerDBGameLabDataTable::RequestPageSpecificDataUpdate(nSection, nSubCategory, nLevel);
    }
    // What was asked since the last call.
    std::vector<std::array<int, 3>> TakeAsked()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_vecAsked, {});
    }
    // A recorded "labgetavailabledata" answer with the level.
    void AnswerLevel(int nLevel)
    {
        CKtvVariant answer;
        ktvpokerlib::dbread::ParseJsonText(TKtvString<char>(("{\"loyaltyLevel\": " + std::to_string(nLevel) + "}").c_str()), answer);
        Update(answer, "labgetavailabledata");
    }

private:
    std::mutex m_mutex;
    std::vector<std::array<int, 3>> m_vecAsked;
};

class CGameLabTestDatabase : public ktvpokertest::CAchievementsDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        using namespace ktvpokerlib;
        if (std::strcmp(pszIID, IKtvPokerDBGameLabDataTable::IID) == 0 && m_bHasGameLab) {
            *ppTable = static_cast<IKtvPokerDBGameLabDataTable*>(&m_gameLab);
            return true;
        }
        if (std::strcmp(pszIID, IKtvCommonDBUserSettingsTable::IID) == 0) {
            *ppTable = static_cast<IKtvCommonDBUserSettingsTable*>(&m_settings);
            return true;
        }
        return CAchievementsDatabase::QueryAppDBTable(pszIID, ppTable);
    }

    CRecordingGameLabTable m_gameLab;
    ktvpokertest::CFakeUserSettingsTable m_settings;
    bool m_bHasGameLab = true;
};

// The environment with the Game Lab database in place of the achievements one.
class CGameLabEnvironment {
public:
    CGameLabEnvironment() { CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase); }

    ktvpokertest::CAchievementsEnvironment m_env;
    std::shared_ptr<CGameLabTestDatabase> m_spDatabase = std::make_shared<CGameLabTestDatabase>();
    CRecordingGameLabTable& m_table = m_spDatabase->m_gameLab;
};

inline void RegisterGameLabTypes()
{
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    if (pCreator && !pCreator->IsObjectRegisteredByType("gameLabAccordion"))
        pCreator->Register("gameLabAccordion", &ktvpokerlib::CGameLabSectionPagesAccordion::CreateWithInit);
}

// Children of the page root by index: 0 main background, 1 fake background, 2 info button, 3 title container,
// 4 decorative title, 5 section name, 6 level, 7 title, 8 subtitle, 9 corners, 10 content slot, 11 locked state.
// "%BASE%" takes extra keys of the base configuration, "%PAGE%" of the page configuration "gpc".
inline std::string PageDefinitions(const std::string& strBaseKeys = "", const std::string& strPageKeys = "")
{
    std::string str = R"(
  "gpbConfiguration": {"baseMarker": 1, "childrenPatterns": {"landscape": {"pageMainBackground": "0",
      "pageFakeBackground": "1", "buttonInfo": "2", "containerPageTitle": "3", "containerDecorativePageTitle": "4",
      "textSectionName": "5", "textCurrentLevel": "6", "textPageTitle": "7", "textPageSubTitle": "8",
      "containerDecorationCorners": "9", "containerContentInjection": "10", "containerLockedStateDefault": "11"}}
      %BASE%},
  "gpbLandscape": {"type": "framelayout", "width": 200, "height": 100, "children": [
      {"type": "quad", "width": 200, "height": 100}, {"type": "quad", "width": 200, "height": 100, "visible": false},
      {"type": "button", "width": 20, "height": 20}, {"type": "framelayout"}, {"type": "framelayout"},
      {"type": "text", "text": ""}, {"type": "text", "text": ""}, {"type": "text", "text": ""},
      {"type": "text", "text": ""}, {"type": "framelayout"}, {"type": "framelayout"},
      {"type": "framelayout", "visible": false}]},
  "gbmConfiguration": {"childrenPatterns": {"landscape": {"textCurrentLevel": "0", "textPageTitle": "1"}}},
  "gbmLandscape": {"type": "framelayout", "width": 20, "height": 100, "children": [
      {"type": "text", "text": ""}, {"type": "text", "text": ""}]},
  "gpcConfiguration": {"pageMarker": 1, "childrenPatterns": {"landscape": {}} %PAGE%},
  "gpcLandscape": {"type": "framelayout", "width": 100, "height": 50})";
    for (auto [pszMarker, pKeys] : {std::pair{"%BASE%", &strBaseKeys}, std::pair{"%PAGE%", &strPageKeys}}) {
        const size_t nAt = str.find(pszMarker);
        str.replace(nAt, std::strlen(pszMarker), pKeys->empty() ? "" : ", " + *pKeys);
    }
    return str;
}

} // namespace ktvclienttest::gamelab
