/*
 * Installs a process-wide database and service lookup, builds the hidden view, and leaves the
 * popup itself to the test, which calls MakePopup once its balance and services are set. A test
 * then drives the popup either directly through Deliver or through the harness queue with Click,
 * and reads the result back from the display objects or the posted messages. TearDown lets go of
 * the popup, then the harness, then the installed lookups.
 */
#pragma once
// The cash-game buy-in popup in the view harness: a table with id 77 ("cg000123", cash game 101), the real
// balance, cash-games and cash-game tickets tables, user settings and a jurisdiction service with a set answer.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/displayobj/text/IEditBox.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/account/CKtvPokerDBBalanceTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTicketsTable.h"
#include "pokerlib/displayobject/sliders/CSlider.h"
#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeAppDatabase.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CFakeJurisdictionService.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/buyin/support/CBuyInDatabase.h"
#include "pokerlib/tests/ui/buyin/support/CBuyInTable.h"
#include "pokerlib/tests/ui/buyin/support/CashBuyInDefinition.h"
#include "pokerlib/ui/buyin/CKtvPokerCashGameBuyInPopup.h"

namespace ktvpokertest {

class CCashBuyInPopupFixture : public CFrameworkSuite {
protected:
    using Popup = ktvpokerlib::CKtvPokerCashGameBuyInPopup;

    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        // The lambda reads m_bWithJurisdiction at each query, so a test may switch the service on
        // after SetUp. It captures this, so it must not stay installed beyond the fixture; the
        // Reset in TearDown sees to that.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (m_bWithJurisdiction && std::strcmp(pszIID, ktvpokerlib::IKtvPokerJurisdictionService::IID) == 0) {
                *ppService = static_cast<ktvpokerlib::IKtvPokerJurisdictionService*>(&m_jurisdiction);
                return true;
            }
            return false;
        });
        m_localizer.Labels({{"table.buyin.footer", "Footer"}, {"table.buyin.buttons.ticket", "Ticket"}});
        // Game 101 is the one CBuyInTable is initialised with, so the popup's table has a row
        // here; 102 is a second game beside it.
        m_spDatabase->m_cashGames.Update(
            Json(R"({"cashgames":[[101,"Bellatrix","trad","HoldEm","NL",5,10,2000,10000,0,"",0],
                                  [102,"Vega","vortan","Omaha","PL",5,10,1000,4000,0,"",0]]})"));
        SetBalance(5000);
        m_upHarness = std::make_unique<CViewHarnessModule>();
        // A fatal failure here makes gtest skip the test body but still run TearDown, which copes
        // with a harness or popup that was never made.
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_NE(m_upHarness->Build(CashBuyInDefinition("buyin")), nullptr);
    }
    void TearDown() override
    {
        m_spPopup.reset();
        m_upHarness.reset();
        CKtvPokerLibApplicationFactory::Reset();
    }
    // Makes and binds the popup (after the services the test wants are set).
    void MakePopup()
    {
        // The popup gets a bare pointer to m_table, which the fixture owns and which outlives it.
        m_spPopup = std::make_shared<Popup>(&m_table);
        // The key starts with "cgTickets", the list prefix that CashBuyInDefinition puts in the
        // container's tag; the two must change together.
        CKtvObject definitions = CViewHarnessModule::Definitions(R"({"cgTicketsItemObjLandscape": {"type": "group"}})");
        ASSERT_TRUE(m_upHarness->Bind(m_spPopup, "buyin", &definitions));
    }
    void SetBalance(long long nCents)
    {
        m_spDatabase->m_balance.Update(
            Json(("{\"balance\":{\"currency\":\"EUR\",\"eur\":" + std::to_string(nCents) + "}}").c_str()));
    }

    // Looks up the id made of "buyin" and the suffix, so "Slider" finds "buyinSlider" and "" finds
    // the container. The pointer is not owned.
    libzarn::IDisplayObject* Object(const char* pszSuffix) const
    {
        return m_upHarness->Find(std::string("buyin") + pszSuffix).get();
    }
    bool Shown(const char* pszSuffix) const { return Object(pszSuffix)->GetVisible(); }
    bool BuyInEnabled() const { return Object("ButtonBuyIn")->GetEnabled(); }
    // Null if the object is not a CSlider.
    ktvpokerlib::CSlider* Slider() const { return dynamic_cast<ktvpokerlib::CSlider*>(Object("Slider")); }
    std::string Text(const char* pszSuffix) const
    {
        auto* pField = static_cast<libzarn::ITextField*>(
            Object(pszSuffix)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return pField ? std::string(pField->GetText().c_str()) : "<none>";
    }
    void Type(const char* pszText)
    {
        auto* pBox = static_cast<libzarn::IEditBox*>(
            Object("InputValue")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_EDIT_BOX));
        pBox->SetText(pszText);
    }
    // A message as the window hands it to the popup: its target by suffix ("" none).
    int Deliver(const char* pszSuffix, int nId, const CKtvVariant& data = CKtvVariant())
    {
        // Only the first character is tested, so the suffix may be empty but not null. The call
        // bypasses the queue and returns the popup's own answer.
        return m_spPopup->OnMessage(*pszSuffix ? Object(pszSuffix) : nullptr, nId, data);
    }
    // A click queued on the window and handled on its message thread through the harness module.
    void Click(const char* pszSuffix)
    {
        // Post only queues the message; without the Pump the test would look at the popup before
        // the click was handled.
        m_upHarness->Post(std::string("buyin") + pszSuffix, 514);
        ASSERT_TRUE(m_upHarness->Pump());
    }
    size_t PostedCount(int nId)
    {
        // Pumps first so that messages still queued are counted too. EXPECT is used because
        // gtest's ASSERT macros cannot return from a function with a result.
        EXPECT_TRUE(m_upHarness->Pump());
        return m_upHarness->Posted(nId).size();
    }

    CScopedDefaultLocalizer m_localizer;
    std::shared_ptr<CBuyInDatabase> m_spDatabase = std::make_shared<CBuyInDatabase>();
    CFakeJurisdictionService m_jurisdiction;
    bool m_bWithJurisdiction = false;
    CBuyInTable m_table;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    std::shared_ptr<Popup> m_spPopup;
};

} // namespace ktvpokertest
