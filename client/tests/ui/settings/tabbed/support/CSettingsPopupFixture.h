/*
 * Makes the application-wide registrations a settings popup needs and gives tests short steps to
 * build, open, drive and inspect one. SetUp installs the factories, the database and the formatter
 * and then brings up the harness; a test fills the database, calls MakePopup and, once that has
 * answered true, goes on with Open, SelectTab, Click or Broadcast. These steps pump the harness
 * before they return, so Title and PageVisible can be read straight afterwards. TearDown releases
 * the popup, then the harness, then the factory's registrations.
 */
#pragma once
// A settings popup on a view-harness stage (CTestSettingsPopup.h): its frame, its configuration written by the
// test, the real settings tables and the real tab strip.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/factory/CTalvekLibraryFactory.h"
#include "client/factory/CTalvekPagedNavigationFactories.h"
#include "client/tests/lobby/support/CAppFrameworkSuite.h"
#include "client/tests/ui/settings/tabbed/support/CSettingsTestDatabase.h"
#include "client/tests/ui/settings/tabbed/support/CTestSettingsPopup.h"
#include "client/ui/settings/tabbed/CSettingsTabbedView.h"
#include "client/ui/settings/tabbed/CSettingsTabbedViewPageBase.h"
#include "framework/app/CDevice.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/variant/CKtvObject.h"

namespace ktvclienttest {

class CSettingsPopupSuite : public CAppFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        CTalvekPagedNavigationFactories::Install();
        CTalvekLibraryFactory::RegisterDisplayObjects();
        m_spDatabase = std::make_shared<CSettingsTestDatabase>();
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        // A failure here ends SetUp and GoogleTest skips the test's body, so the helpers can use
        // m_upHarness without checking it.
        ASSERT_TRUE(m_upHarness->IsUp());
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a failed SetUp, hence the check. The pump comes
        // first, while the popup and the harness still exist.
        if (m_upHarness)
            m_upHarness->Pump();
        m_spPopup.reset();
        m_upHarness.reset();
        CKtvPokerLibApplicationFactory::Reset();
        libzarn::CDevice::SetDeviceOrientationForTesting(0);
    }
    // Builds the frame and binds a popup of the layout (and table type) to it; false when it does not bind.
    bool MakePopup(const std::string& strDefinitions, int nLayout = 1, int nTableType = -1,
                   const char* pszFrame = POPUP_FRAME)
    {
        // Bind gets the address of the definitions, so they are kept in a member that outlives
        // this call; the popup asks for its definitions again whenever it creates a page.
        m_definitions = ktvpokertest::CViewHarnessModule::Definitions(strDefinitions);
        if (!m_upHarness->Build(pszFrame))
            return false;
        // When the frame cannot be built, this is not reached and m_spPopup stays as it was, null
        // on a first call. Open, Close and AvailableTypes use it unchecked, so tests must check
        // MakePopup's answer first.
        m_spPopup = std::make_shared<CTestSettingsPopup>();
        m_spPopup->SetPopupLayoutType(
            static_cast<ktvpokerlib::IKtvPokerSettingsPopup::eSettingsPopupLayoutType>(nLayout));
        if (nTableType != -1)
            m_spPopup->SetParentTableType(static_cast<ktvpokerlib::ePokerTableTypes>(nTableType));
        return m_upHarness->Bind(m_spPopup, "stp", &m_definitions);
    }
    std::vector<int> AvailableTypes() const
    {
        std::vector<int> vec;
        for (const auto& record : m_spPopup->GetAvailablePages())
            vec.push_back(record.type);
        return vec;
    }
    // The tab strip announcing a selection, as a click on a tab does.
    void SelectTab(int nPosition)
    {
        // nPosition is a place in the tab strip, not a page type; the two differ as soon as the
        // entries are not in type order.
        CKtvVariant payload;
        payload.AddToMap("selection", nPosition);
        m_upHarness->Post("stpTabCtrl", CSettingsTabbedView::ZRM_ITEM_SELECTED, payload);
        m_upHarness->Pump();
    }
    void Click(const std::string& strId)
    {
        m_upHarness->Post(strId, 514);
        m_upHarness->Pump();
    }
    void Broadcast(int nId, const CKtvVariant& payload = CKtvVariant())
    {
        m_upHarness->Post("", nId, payload);
        m_upHarness->Pump();
    }
    bool Open(const CKtvVariant& params = CKtvVariant())
    {
        m_spPopup->SetShowParams(params);
        // The answer is Show's own, taken before the pump; effects that arrive with pumped
        // messages are not part of it.
        const bool bShown = m_spPopup->Show(true);
        m_upHarness->Pump();
        return bShown;
    }
    void Close()
    {
        m_spPopup->Show(false);
        m_upHarness->Pump();
    }
    std::string Title() const
    {
        const auto spTitle = m_upHarness->Find("stpTextPageTitle");
        auto* pField = spTitle ? static_cast<libzarn::ITextField*>(
                                     spTitle->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                               : nullptr;
        return pField ? std::string(pField->GetText()) : std::string("<none>");
    }
    bool PageVisible(int nType) const
    {
        // The "page<type>" ids are those PopupDefinitions gives its plain pages. A page that was
        // never created and one that is hidden both answer false.
        const auto spRoot = m_upHarness->Find("page" + std::to_string(nType));
        return spRoot && spRoot->GetVisible();
    }

    std::shared_ptr<CSettingsTestDatabase> m_spDatabase;
    // Held here: the factory keeps it weakly.
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::shared_ptr<CTestSettingsPopup> m_spPopup;
};

} // namespace ktvclienttest
