#pragma once
// The Game Lab view tests' fixture: a headless stage with the real Game Lab table and accordion, the view over a
// whole layout of four sections (achievements, hall of fame, the multiplier section behind a filter, the school
// with two sub-sections) stepped on a juggler of its own, the sounds played and messages posted to it.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "client/lobby/playerProfile/gameLab/CLobbyPlayerProfileGameLabView.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabSchoolDefinitions.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabViewDefinitions.h"
#include "framework/animation/CJuggler.h"
#include "pokerlib/tests/support/CFakePokerSoundsManager.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"

namespace ktvclienttest::gamelab {

// The view with a juggler of its own in place of the window's, so that a test steps the transitions itself.
// Otherwise the view as the lobby makes it.
class CProbeView : public CLobbyPlayerProfileGameLabView {
public:
    libzarn::CJuggler juggler;

protected:
    libzarn::IJuggler* GetPollingJuggler() const override { return const_cast<libzarn::CJuggler*>(&juggler); }
};

inline std::string GameLabSections()
{
    return R"([{"type": 2, "sectionNamePageLangId": "ach.page", "pages": )" + SchoolPagesList(11) + R"(},
        {"type": 3, "sectionNameLangId": "hof", "pages": )" + SchoolPagesList(7) + R"(},
        {"type": 4, "availabilityFilter": [{"storageType": 2, "storageKey": "zentrixOn", "compareResult": true,
            "keyMustExists": true}], "pages": [{"level": 1}]},
        {"type": 1, "subSections": [{"type": 0, "nameLangId": "texas", "pages": )" + SchoolPagesList(4) + R"(},
            {"type": 1, "nameLangId": "zentrix", "pages": [{"level": 1, "sectionNameLangId": "own",
                "prefixPageDefId": "gpc"}, {"level": 2, "prefixPageDefId": "gpc"}]}]}])";
}

// A fresh harness and view for each test over the sections above, the player at level 3; Make builds the view
// with extra configuration keys, Post hands it a message, RunTransitions steps its juggler to the end.
class CGameLabViewSuite : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        RegisterGameLabTypes();
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(R"({"type": "framelayout", "id": "host", "width": 800, "height": 600})"));
        m_env.m_table.AnswerLevel(3);
    }
    void TearDown() override
    {
        m_upView.reset();
        m_upHarness.reset();
    }
    // strExtra adds definitions beside the view's (", \"name\": {...}").
    CProbeView* Make(const std::string& strKeys = "", bool bWithCover = true, const std::string& strExtra = "")
    {
        m_definitions = ktvpokertest::CViewHarnessModule::Definitions(
            "{" + ViewDefinitions(GameLabSections(), strKeys, bWithCover) + strExtra + "}");
        m_upView = std::make_unique<CProbeView>();
        m_upView->SetCreationParams(ktvpokertest::CViewHarnessModule::DefinitionValue(R"({"pageContainerDefPrefix": "gl"})"));
        return m_upView->Create(m_upHarness->Find("host"), &m_definitions) ? m_upView.get() : nullptr;
    }
    const CLobbyPlayerProfileGameLabView::__SDisplayObjectsSet__& Set() const { return *m_upView->GetCurrentSet(); }
    int Post(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload = CKtvVariant())
    {
        return m_upView->OnMessage(pSender, nId, payload);
    }
    std::vector<std::array<int, 3>> Asked() { return m_env.m_table.TakeAsked(); }
    // Steps the window's juggler until the running transitions have ended.
    void RunTransitions()
    {
        for (int n = 0; n < 40; ++n)
            m_upView->juggler.AdvanceTime(50);
    }

    CGameLabEnvironment m_env;
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    ktvpokertest::CFakePokerSoundsManager m_sounds;
    ktvpokertest::CScopedPokerSounds m_scopedSounds{m_sounds};
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::unique_ptr<CProbeView> m_upView;
};

} // namespace ktvclienttest::gamelab
