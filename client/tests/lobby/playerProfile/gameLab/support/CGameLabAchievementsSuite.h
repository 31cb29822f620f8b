/*
 * Drives one achievements page at a time through its real factory, table and display tree. SetUp
 * prepares types, formatter, stage and loyalty level; a test then calls Answer to fill the table
 * and Make to build the page, and reads the fields through the static helpers. Make replaces the
 * previous page, and TearDown releases the page before the stage it hangs on.
 */
#pragma once
// The achievements page tests' fixture: a headless stage, the real Game Lab table at loyalty level 7 fed recorded
// answers, the built currency formatter and a level's page made through the section's page factory.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/lobby/playerProfile/gameLab/IGameLabSectionPage.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabAchievementsDefinitions.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

namespace ktvclienttest::gamelab {

class CGameLabAchievementsSuite : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        // The types have to be registered before the harness builds any tree. A failed ASSERT
        // leaves SetUp at once, so the loyalty level is answered only when the host exists.
        CFrameworkSuite::SetUp();
        RegisterAchievementsTypes();
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(R"({"type": "framelayout", "id": "host", "width": 800, "height": 600})"));
        m_env.m_table.AnswerLevel(7);
    }
    void TearDown() override
    {
        // The page goes first because its container was added to the harness's host. The formatter
        // is withdrawn last, so it stays available while the page is destroyed.
        m_upPage.reset();
        m_upHarness.reset();
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(nullptr);
    }
    // Only updates the table; it does not call the page itself.
    void Answer(int nLevel, const std::string& strData)
    {
        CKtvVariant answer;
        ktvpokerlib::dbread::ParseJsonText(AchievementsAnswer(nLevel, strData).c_str(), answer);
        m_env.m_table.Update(answer, "labgetdata");
    }
    // The level's page from the section's factory, created and put on the stage; null when it fails.
    template <typename TPage>
    TPage* Make(int nLevel, const std::string& strKeys = "")
    {
        // The old page is dropped before m_definitions is overwritten, since Create was given that
        // member's address.
        m_upPage.reset();
        m_definitions = ktvpokertest::CViewHarnessModule::Definitions(AchievementsDefinitions(nLevel, strKeys));
        // The factory counts from 0, so level 1 is index 0.
        m_upPage = CGameLabAchievementsPageFactory::MakePage(nLevel - 1);
        // A TPage that does not match the level's class gives null here, as does an empty result
        // from the factory.
        auto* pPage = dynamic_cast<TPage*>(m_upPage.get());
        if (!pPage)
            return nullptr;
        pPage->SetCreationParams(ktvpokertest::CViewHarnessModule::DefinitionValue(AchievementsCreationParams(nLevel)));
        if (!pPage->Create(m_upHarness->Find("host"), &m_definitions))
            return nullptr;
        // The stage is locked while its tree changes, and unlocked before the page is handed to
        // the test.
        m_upHarness->Stage()->Lock();
        m_upHarness->Find("host")->AddChild(*pPage->GetPageContainerDisplayObjectPtr(), true);
        m_upHarness->Stage()->Unlock();
        // The pointer is borrowed: m_upPage keeps ownership, and the next Make or TearDown ends
        // its life.
        return pPage;
    }
    // The text interface is cast sideways to the display object. A null field counts as not
    // visible.
    static bool Visible(const libzarn::ITextField* pField)
    {
        auto* pObject = dynamic_cast<const libzarn::IDisplayObject*>(pField);
        return pObject && pObject->GetVisible();
    }
    // A missing field reads "(none)", which keeps it distinct from a field whose text is empty.
    static std::string TextOf(const libzarn::ITextField* pField)
    {
        return pField ? std::string(pField->GetText().c_str()) : "(none)";
    }

    CGameLabEnvironment m_env;
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    // Declared last and therefore destroyed first, ahead of the definitions, the harness and the
    // table's environment.
    std::unique_ptr<IGameLabSectionPage> m_upPage;
};

} // namespace ktvclienttest::gamelab
