#pragma once
// The statistics page tests' fixture: the hall of fame fixture (headless stage, the real Game Lab table fed
// recorded answers, replays by the app configuration, the currency formatter, a broadcast witness), texture
// services recording avatar requests, and a statistics page made, put on the stage and shown.

#include <functional>
#include <memory>
#include <string>

#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabHoFSuite.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabStatisticsDefinitions.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvclienttest::gamelab {

class CGameLabStatisticsSuite : public CGameLabHoFSuite {
protected:
    void SetUp() override
    {
        CGameLabHoFSuite::SetUp();
        RegisterStatisticsTypes();
    }
    void AnswerStats(int nPage, const std::string& strData)
    {
        CKtvVariant answer;
        ktvpokerlib::dbread::ParseJsonText(StatisticsAnswer(nPage, strData).c_str(), answer);
        m_env.m_table.Update(answer, "labgetdata");
    }
    // The page of that kind, created with the page's definitions (and extra configuration keys, and the text's
    // edit when given), on the stage and shown; null when it fails.
    template <typename TPage>
    TPage* MakeStats(int nPage, const std::string& strKeys = "", const std::function<void(std::string&)>& fnEdit = {})
    {
        m_upPage.reset();
        std::string strDefinitions = StatisticsDefinitions(nPage, strKeys);
        if (fnEdit)
            fnEdit(strDefinitions);
        m_definitions = ktvpokertest::CViewHarnessModule::Definitions(strDefinitions);
        auto upPage = std::make_unique<TPage>();
        TPage* pPage = upPage.get();
        m_upPage = std::move(upPage);
        pPage->SetCreationParams(ktvpokertest::CViewHarnessModule::DefinitionValue(StatisticsCreationParams(nPage)));
        if (!pPage->Create(m_upHarness->Find("host"), &m_definitions))
            return nullptr;
        {
            ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
            m_upHarness->Find("host")->AddChild(*pPage->GetPageContainerDisplayObjectPtr(), true);
        }
        pPage->Show(true);
        return pPage;
    }
    // Answers the data and lets the page read it as the table's announcement makes it.
    void RefreshStats(int nPage, const std::string& strData)
    {
        AnswerStats(nPage, strData);
        m_upPage->OnMessage(nullptr, ktvpokerlib::IKtvPokerDBGameLabDataTable::ZRM_KTVPOKERLIB_GAME_LAB_PAGE_DATA_UPDATED,
                            CKtvVariant());
    }

    ktvpokertest::CFakeTextureServices m_textures;
};

} // namespace ktvclienttest::gamelab
