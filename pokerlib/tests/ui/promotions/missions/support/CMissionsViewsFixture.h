/*
 * Sets up a world in which the missions views run without a real window and time moves only when a
 * test says so. SetUp registers the database, starts the harness and builds an empty container; a
 * test then fills the table with Missions, creates the view with MakePages and shows it. From
 * there Deliver brings in a click, PumpToPages returns posted messages to the view, and Advance
 * and FinishPageChange move the animations on. The database, the item and the container are shared
 * by the view and the test, so the table should be filled before the view is shown.
 */
#pragma once
// The missions views in the view harness over the world of MissionsViewsWorld.h: the real missions table of the
// achievements database filled from "getmissions" answers, labels in the default localizer, and helpers to deliver
// messages as the window does, hand back what the views post and advance the slides.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/pages/CPageSwitch.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/support/CAchievementsTestDatabase.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/promotions/missions/support/MissionsViewsWorld.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/promotions/missions/CGenericMissionsPromoViewContextPage.h"
#include "pokerlib/ui/promotions/missions/CGenericMissionsPromoViewPages.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokertest {

// Deliver and PumpToPages work on m_upPages and need MakePages first. Suites that show a single
// page keep it in a member of their own and must destroy it before this TearDown runs.
class CMissionsViewsFixture : public CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // The orientation is a static setting that outlives a test, so it is set here and again in
        // TearDown.
        libzarn::CDevice::SetDeviceOrientationForTesting(0);
        // The views get their database from the application factory. It is the same object that
        // Missions fills, which is how test data reaches them.
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        // The number at the end of a step label is the first element of a step: [7,0,"5","Table"]
        // uses the labels ending in 7. The details text of step 7 takes only the first argument.
        m_localizer.Labels({{"srv.mission.step.name.7", "Play {0} hands at {1}"},
                            {"srv.mission.step.name.8", "Win a pot"},
                            {"srv.mission.step.name.9", "Fold"},
                            {"srv.mission.step.desc.7", "Details of {0}"},
                            {"srv.mission.step.desc.8", "Any pot"},
                            {"srv.mission.step.desc.9", "Any fold"},
                            {"srv.mission.phase.prize.101", "Prize A"},
                            {"srv.mission.phase.prize.102", "Prize B"},
                            {"srv.mission.phase.prize.103", "Prize C"},
                            {"promotionsView.text.phaseWithNo", "Phase {0}"},
                            {"promotionsView.text.missionPhaseCompleted", "Completed"}});
        m_upHarness = std::make_unique<CViewHarnessModule>();
        // A fatal failure in SetUp skips the test body but not TearDown, which therefore has to
        // cope with members that were never filled.
        ASSERT_TRUE(m_upHarness->IsUp());
        m_definitions = CViewHarnessModule::Definitions(MissionsDefinitions());
        ASSERT_FALSE(m_definitions.GetParameters().empty());
        m_item.data = CViewHarnessModule::DefinitionValue(MISSIONS_CONFIGURATION);
        m_spContainer = m_upHarness->Build(R"({"type": "framelayout", "id": "promoPages", "width": 400, "height": 300})");
        ASSERT_TRUE(m_spContainer);
    }
    void TearDown() override
    {
        // The view goes before the harness, because its objects live in the harness's tree.
        m_upPages.reset();
        m_upHarness.reset();
        libzarn::CDevice::SetDeviceOrientationForTesting(0);
        CKtvPokerLibApplicationFactory::Reset();
    }

    // Takes the text of a JSON array and passes it through the real table's Update. The views are
    // not told; a test that changes the table under a shown view has to send the update message
    // itself.
    void Missions(const std::string& strMissions)
    {
        m_spDatabase->m_missions.Update(Json(("{\"missions\":" + strMissions + "}").c_str()));
    }
    // Plain concatenation: strPhases must already be a JSON array, so Mission(1, "[]") gives
    // {"missionid":1,"phases":[]}.
    static std::string Mission(int nId, const std::string& strPhases)
    {
        return "{\"missionid\":" + std::to_string(nId) + ",\"phases\":" + strPhases + "}";
    }
    // A test that calls this repeatedly has to drop the old view and empty the container first, as
    // the new view builds objects with the same ids.
    ktvpokerlib::CGenericMissionsPromoViewPages& MakePages()
    {
        m_upPages = std::make_unique<CTestMissionsPages>(m_spJuggler.get());
        EXPECT_TRUE(m_upPages->Create(&m_item, m_spContainer, &m_definitions));
        return *m_upPages;
    }
    std::shared_ptr<libzarn::IDisplayObject> Find(const std::string& strId) const { return m_upHarness->Find(strId); }
    libzarn::CPageSwitch* PageSwitch() const
    {
        return dynamic_cast<libzarn::CPageSwitch*>(Find("mspDetailsPagesSwitch").get());
    }
    static libzarn::ITextField* TextField(libzarn::IDisplayObject* pObject)
    {
        return pObject ? static_cast<libzarn::ITextField*>(
                             pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                       : nullptr;
    }
    static std::string TextOf(libzarn::IDisplayObject* pObject)
    {
        libzarn::ITextField* pText = TextField(pObject);
        return pText ? std::string(pText->GetText().c_str()) : std::string("<none>");
    }
    static uint32_t ColorOf(libzarn::IDisplayObject* pObject)
    {
        libzarn::ITextField* pText = TextField(pObject);
        // 0 marks a missing text field; the colours that the tests expect are all different from
        // 0.
        return pText ? pText->GetFontColor().m_uARGB : 0;
    }
    // Child n of the item at index i of the items container of that id.
    std::shared_ptr<libzarn::IDisplayObject> ItemOf(const char* pszContainer, int nItem) const
    {
        const auto spContainer = Find(pszContainer);
        // Gives null past the last item. Only the upper end is checked, so nItem must not be
        // negative.
        return spContainer && nItem < spContainer->GetChildrenCount() ? spContainer->GetChildAt(nItem) : nullptr;
    }
    static std::shared_ptr<libzarn::IDisplayObject> ChildOf(const std::shared_ptr<libzarn::IDisplayObject>& spItem,
                                                            const char* pszPattern)
    {
        return spItem ? libzarn::CDisplayObject::GetChildByIndexPattern(spItem.get(), pszPattern) : nullptr;
    }
    int Deliver(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload = CKtvVariant())
    {
        // The stage stays locked while the view handles the message, since a handler may change
        // the tree.
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        return m_upPages->OnMessage(pTarget, nId, payload);
    }
    // Hands phase selections and page changes back to the pages, as the window does.
    void PumpToPages()
    {
        // A fatal assertion here ends only this helper; the calling test goes on.
        ASSERT_TRUE(m_upHarness->Pump());
        const std::vector<CViewHarnessModule::SPosted> vecPosted = m_upHarness->Posted();
        // Starts at the old mark and moves it to the end in one step, so no message is delivered
        // twice: with 3 handed back and 5 posted, the loop takes 3 and 4 and the mark becomes 5.
        // Messages posted during the loop wait for the next call, and those matching neither
        // branch are passed over for good.
        for (size_t n = std::exchange(m_nHandedBack, vecPosted.size()); n < vecPosted.size(); ++n) {
            const CViewHarnessModule::SPosted& posted = vecPosted[n];
            if (posted.nId == ktvpokerlib::ZRM_KTVPOKERLIB_MISSION_ITEM_SELECTED)
                Deliver(m_upHarness->Stage(), posted.nId, posted.payload);
            else if (posted.nId == libzarn::ZRM_PAGE_CHANGE_COMPLETED && posted.strTarget == "mspDetailsPagesSwitch")
                Deliver(PageSwitch(), posted.nId, posted.payload);
        }
    }
    void FinishPageChange()
    {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        if (libzarn::CPageSwitch* pSwitch = PageSwitch())
            pSwitch->UpdateFrame(10000);
    }
    void Advance(long long nMs)
    {
        // Moves in steps of 20 as frames would, so 400 makes 20 steps. A value that is no multiple
        // of 20 is rounded up: 30 advances by 40.
        for (long long n = 0; n < nMs; n += 20)
            m_spJuggler->AdvanceTime(20);
    }
    int PostedCount(int nId) const { return static_cast<int>(m_upHarness->Posted(nId).size()); }

    std::shared_ptr<CAchievementsDatabase> m_spDatabase = std::make_shared<CAchievementsDatabase>();
    CScopedDefaultLocalizer m_localizer;
    // The view gets this as a raw pointer. Members are destroyed in reverse order, so being
    // declared before m_upPages lets it outlive the view.
    std::shared_ptr<libzarn::CJuggler> m_spJuggler = std::make_shared<libzarn::CJuggler>();
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    CMissionItem m_item;
    std::shared_ptr<libzarn::IDisplayObject> m_spContainer;
    std::unique_ptr<CTestMissionsPages> m_upPages;
    // How many of the harness's posted messages PumpToPages has already gone through.
    size_t m_nHandedBack = 0;
};

} // namespace ktvpokertest
