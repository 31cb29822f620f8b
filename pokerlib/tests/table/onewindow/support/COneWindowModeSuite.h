#pragma once
// The set-up of the one-window mode manager's tests: the headless root window (2048 x 1152 unless a test sizes it),
// a definition file with the four stages and the views' objects, the manager forced on with recording views for
// the classes this application does not have, fake tables in the root window, a jurisdiction service and a witness.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/table/onewindow/CKtvPokerAppOneWindowModeManager.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeAppDatabase.h"
#include "pokerlib/tests/support/CFakeJurisdictionService.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/table/onewindow/support/COneWindowDefinitionFile.h"
#include "pokerlib/tests/table/onewindow/support/COneWindowTestViews.h"
#include "pokerlib/tests/table/tiling/support/CTilingTableModules.h"

namespace ktvpokertest {

// The manager reading the test's definition, with the recording views.
class CTestOneWindowModeManager : public ktvpokerlib::CKtvPokerAppOneWindowModeManager {
public:
    using CKtvPokerAppOneWindowModeManager::SetMaxAllowedOpenedGamesLimit;

    std::string m_strDefinition;
    bool m_bTabStrip = true;
    std::shared_ptr<CRecordingTabStrip> m_spTabs = std::make_shared<CRecordingTabStrip>();
    std::shared_ptr<COneWindowTestView> m_spDisconnection = std::make_shared<COneWindowTestView>();
    std::shared_ptr<COneWindowTestView> m_spCompliance = std::make_shared<COneWindowTestView>();
    std::shared_ptr<COneWindowTestView> m_spOrigin = std::make_shared<COneWindowTestView>();
    std::shared_ptr<COneWindowTestView> m_spErrors = std::make_shared<COneWindowTestView>();

    TKtvString<char> GetDefinitionFilename() const override { return m_strDefinition.c_str(); }

protected:
    std::shared_ptr<ktvpokerlib::IKtvTablesTabStrip> MakeTabStrip() override
    {
        return m_bTabStrip ? m_spTabs : nullptr;
    }
    std::shared_ptr<ktvpokerlib::IKtvAppCommonUIView> MakeDisconnectionView() override { return m_spDisconnection; }
    std::shared_ptr<ktvpokerlib::IKtvAppCommonUIView> MakeComplianceBar() override { return m_spCompliance; }
    std::shared_ptr<ktvpokerlib::IKtvRealityCheckOriginPopup> MakeRealityCheckOriginPopup() override
    {
        return m_spOrigin;
    }
    std::shared_ptr<ktvpokerlib::IKtvPriorityErrorsBox> MakePriorityErrorsBox() override { return m_spErrors; }
    int32_t GetPriorityErrorCode(const TKtvString<char>& strCode) override
    {
        return std::string(strCode.c_str()) == "ERR_SEAT" ? 7 : std::string(strCode.c_str()) == "ERR_REFUSED" ? 99 : 0;
    }
};

class OneWindowModeSuite : public CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        Root()->SetSize(2048, 1152);
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppOut) {
            return QueryService(pszIID, ppOut);
        });
    }
    void TearDown() override { m_spManager.reset(); }
    // The services the manager looks up; a test may offer more.
    virtual bool QueryService(const char* pszIID, void** ppOut)
    {
        if (std::string(pszIID) != ktvpokerlib::IKtvPokerJurisdictionService::IID)
            return false;
        *ppOut = static_cast<ktvpokerlib::IKtvPokerJurisdictionService*>(&m_jurisdiction);
        return true;
    }
    static libzarn::IWindow* Root() { return CTilingTableModules::RootWindow(); }

    // A manager forced on with the definition; false when it did not initialise.
    bool Make(const std::string& strDefinition = OneWindowDefinition(), bool bTabStrip = true)
    {
        m_upDefinition = std::make_unique<COneWindowDefinitionFile>(strDefinition.c_str());
        m_spManager = std::make_shared<CTestOneWindowModeManager>();
        m_spManager->m_strDefinition = m_upDefinition->Path();
        m_spManager->m_bTabStrip = bTabStrip;
        return m_spManager->Initialize(true);
    }
    // How many times the id reached the root window since the last call.
    int Count(int nId)
    {
        int nCount = 0;
        for (const auto& message : m_witness.Collect())
            nCount += message.id == nId ? 1 : 0;
        return nCount;
    }
    int Send(int nId, const CKtvVariant& data = CKtvVariant(), libzarn::IDisplayObject* pSender = nullptr)
    {
        return m_spManager->OnWindowMessageCallback(pSender, nId, data);
    }
    std::vector<std::string> Tabs() { return m_spManager->m_spTabs->Take(); }

    CScopedAppDatabase m_db;
    CFakeJurisdictionService m_jurisdiction;
    CTilingTableModules m_modules;
    CBroadcastWitness m_witness;
    std::unique_ptr<COneWindowDefinitionFile> m_upDefinition;
    std::shared_ptr<CTestOneWindowModeManager> m_spManager;
};

} // namespace ktvpokertest
