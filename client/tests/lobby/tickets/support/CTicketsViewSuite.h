#pragma once
// The tickets view on a harness stage over the real client database fed with server answers at a fixed clock:
// inline definitions (a section with categories, a layout with every object the view finds, the filter list's
// rows), a recording page for every category type, and short descriptions of the tree and its visible rows.

#include <memory>
#include <string>
#include <vector>

#include "client/lobby/tickets/CTalvekLobbySDITicketsView.h"
#include "client/tests/support/CTalvekDBSuite.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"

namespace ktvclienttest {

// What the view asked of a page, in order, as short texts ("show tournament 3 g2", "show true", ...).
class CRecordingTicketsPage : public ITicketsCategoryView {
public:
    CRecordingTicketsPage(int32_t nType, std::shared_ptr<std::vector<std::string>> spLog, bool bCreates)
        : m_nType(nType), m_spLog(std::move(spLog)), m_bCreates(bCreates)
    {
    }
    int OnMessage(libzarn::IDisplayObject*, int nMessageId, const CKtvVariant&) override
    {
        return nMessageId == nConsumed ? 0 : -1;
    }
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject*) override
    {
        Log("create " + std::string(spContainer && spContainer->GetID() ? spContainer->GetID() : ""));
        return m_bCreates;
    }
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override
    {
        m_bVisible = bShow;
        Log(bShow ? "show" : "hide");
        return true;
    }
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation) override {}
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage*) override {}
    libzarn::IDisplayObject* GetPageContainerDispObject() override { return nullptr; }
    const TKtvString<char>& GetPageTitle() override { return CKtvVariant::ms_strEmpty; }
    const TKtvString<char>& GetPageThumbnail() override { return CKtvVariant::ms_strEmpty; }
    void SetCreationParams(const CKtvVariant&) override {}
    void SetShowParams(const CKtvVariant&) override {}
    bool IsBannersCarouselAvailable() override { return false; }
    void ShowBannersCarousel(bool) override {}
    void ShowTournamentTickets(TournamentTickets* pTickets, uint64_t uGeneration) override
    {
        Log("tournament " + (pTickets ? std::to_string(pTickets->size()) : std::string("none")) + " g" +
            std::to_string(uGeneration));
    }
    void ShowCashGamesTickets(CashGamesTickets* pTickets, uint64_t uGeneration) override
    {
        Log("cash " + (pTickets ? std::to_string(pTickets->size()) : std::string("none")) + " g" +
            std::to_string(uGeneration));
    }
    void SetParentContainerView(libzarn::IDisplayObject*) override {}
    void ShowTicketDetailsView(uint64_t uTicketId) override { Log("details " + std::to_string(uTicketId)); }

    int nConsumed = -1;

private:
    void Log(const std::string& str) { m_spLog->push_back(std::to_string(m_nType) + " " + str); }

    int32_t m_nType;
    std::shared_ptr<std::vector<std::string>> m_spLog;
    bool m_bCreates;
    bool m_bVisible = false;
};

class CTicketsViewSuite : public CTalvekDBSuite {
public:
    static constexpr int64_t NOW = 1'800'000'000;

protected:
    using View = CTalvekLobbySDITicketsView;

    void SetUp() override;
    void TearDown() override;

    // The default section and layout with the categories given (a JSON list), or the section text whole.
    static std::string Definitions(const std::string& strCategories, const std::string& strSectionExtra = "");
    // Feeds "gettourtickets", "getcgtickets" and "getcashgames" answers (JSON lists; empty: not sent).
    void Feed(const std::string& strTourTickets, const std::string& strCashTickets, const std::string& strCashGames = "");
    // A view made, created on the host and (with bShow) shown; false when Create refused.
    bool Make(const std::string& strDefinitions, bool bShow = true,
              const std::string& strCreation = R"({"pagesSetupDataSectionId": "ticketsSetup",
                  "pageContainerDefPrefix": "tv"})");
    // "id:level:size:active[:text]" of every node, depth first, separated by blanks.
    std::string Tree() const;
    // "id[s][e][l]" of every visible row (selected, expanded, last in group).
    std::string Rows() const;
    std::string Text(const char* pszId) const;
    bool Visible(const char* pszId) const;
    int Message(int nId, const CKtvVariant& payload = CKtvVariant(), libzarn::IDisplayObject* pSender = nullptr);
    libzarn::IDisplayObject* Object(const char* pszId) const;
    // The ids of what reached the stage since the last call.
    std::vector<int> Posted();

    // The factory holds the formatter weakly.
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter;
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::shared_ptr<View> m_spView;
    std::shared_ptr<std::vector<std::string>> m_spPageLog = std::make_shared<std::vector<std::string>>();
    std::vector<CRecordingTicketsPage*> m_vecPages;
    int m_nFailingCreates = 0;
};

} // namespace ktvclienttest
