#pragma once
// The leaderboards views in the view harness over the world of LeaderboardsViewsWorld.h: the application's database
// and services set, the definitions parsed, a container on the stage, and helpers to deliver messages as the window
// does, hand back what the views post and advance the slides.

#include <gtest/gtest.h>

#include <cstring>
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
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/promotions/leaderboards/support/LeaderboardsViewsWorld.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokertest {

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
