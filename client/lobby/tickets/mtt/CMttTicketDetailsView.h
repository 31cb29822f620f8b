#pragma once
// The details of a tournament ticket: its name, value and expiry, and the tournaments it can still register for,
// soonest first, with a coloured state column; refreshed every 30 s while shown; register opens the tournament lobby.

#include <array>
#include <memory>
#include <vector>

#include "client/lobby/tickets/CTicketDetailsGamesListDataProvider.h"
#include "client/lobby/tickets/CTicketDetailsView.h"
#include "framework/base/SColor.h"

namespace libzarn {
class IAnimateable;
}
namespace ktvpokerlib {
class IKtvPokerDBTournamentsDataTable;
class IKtvPokerDBTournamentTicketsTable;
} // namespace ktvpokerlib

class CMttTicketDetailsView : public CTicketDetailsView {
public:
    static constexpr const char* CONTAINER_ID = "lobbyMttTicketDetailsView";
    static constexpr const char* LIST_KEY_PREFIX = "defLobbyMttTicketDetailsViewGameList";
    static constexpr long long REFRESH_DELAY_MS = 30000;

    // Child paths of a row, "/"-separated indexes (empty: the row has no such part).
    struct __SItemsPatternsData__ {
        TKtvString<char> strItemBackground;
        TKtvString<char> strFirstColumnBack;
        TKtvString<char> strFirstColumnText;
        TKtvString<char> strFirstColumnTimeText;
        TKtvString<char> strTournamentName;
        TKtvString<char> strButtonRegister;
    };

    class CGamesListDataProvider : public CTicketDetailsGamesListDataProvider {
    public:
        enum eText : size_t {
            TEXT_REG_STARTS_IN,
            TEXT_REG_STARTS,
            TEXT_STARTS_IN,
            TEXT_STARTS,
            TEXT_RAN_FOR,
            TEXT_RUNNING_FOR,
            TEXT_LATE_REG_ENDS,
            TEXT_UNIT_HOURS,
            TEXT_UNIT_MINUTES,
            TEXT_COUNT
        };
        explicit CGamesListDataProvider(CMttTicketDetailsView* pOwner);

        // Also needs "<prefix>DataProviderConfig"; the row layouts are "<prefix>Item…".
        bool Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix) override;
        virtual bool NotifyLanguageChanged();
        virtual void SetTimeZoneOffset(int32_t nSeconds) { m_nTimeZoneOffset = nSeconds; }
        void UpdateGamesList() override;
        // The state column of a tournament: colour, state text and time text (untouched without "time").
        virtual void GetTournamentFirstColumnData(const CKtvVariant& tournament, libzarn::SColor& color,
                                                  TKtvString<char>& strText, TKtvString<char>& strTimeText) const;

        uint64_t GetCountdownThreshold() const { return m_uCountdownThreshold; }
        int32_t GetTimeZoneOffset() const { return m_nTimeZoneOffset; }
        libzarn::SColor GetDefaultColor() const { return m_clrFirstColumnDefault; }
        libzarn::SColor GetAvailableColor() const { return m_clrFirstColumnAvailable; }
        libzarn::SColor GetClosedColor() const { return m_clrFirstColumnClosedReg; }
        libzarn::SColor GetEvenColor() const { return m_clrItemBackEven; }
        libzarn::SColor GetOddColor() const { return m_clrItemBackOdd; }
        // A copy of the rows.
        std::vector<CKtvVariant> GetRows();

    protected:
        size_t RowCount() const override { return m_vecRows.size(); }
        void ClearRows() override { m_vecRows.clear(); }
        void FillRow(libzarn::IDisplayObject* pRow, size_t nPosition) override;

    private:
        void ReadPatterns(const CKtvVariant& config);
        void ReadColors(const CKtvVariant& config);
        TKtvString<char> Duration(uint64_t uLater, uint64_t uEarlier) const;
        TKtvString<char> Date(uint64_t uTimestamp) const;

        uint64_t m_uCountdownThreshold = 3600;
        CMttTicketDetailsView* m_pView;
        libzarn::SColor m_clrFirstColumnDefault;
        libzarn::SColor m_clrFirstColumnAvailable;
        libzarn::SColor m_clrFirstColumnClosedReg;
        libzarn::SColor m_clrItemBackEven;
        libzarn::SColor m_clrItemBackOdd;
        std::array<TKtvString<char>, TEXT_COUNT> m_arrTexts;
        std::array<TKtvString<char>, 12> m_arrMonths;
        int32_t m_nTimeZoneOffset = 0;
        std::vector<__SItemsPatternsData__> m_vecPatterns;
        std::vector<CKtvVariant> m_vecRows;
    };

    CMttTicketDetailsView();
    ~CMttTicketDetailsView() override;
    void UpdateUIObjects() override;
    // Arms the one pending refresh (replacing any); the delayed call only posts the refresh message.
    virtual void ScheduleNextDataUpdate();
    // On the message thread, as the refresh message arrives: drops the handle and asks again.
    virtual void OnTournamentUpdateCall(const CKtvVariant& argument);

    bool IsRefreshPending() const { return m_spRefreshCall != nullptr; }
    ktvpokerlib::IKtvPokerDBTournamentTicketsTable* GetTicketsTable() const { return m_pTicketsTable; }
    ktvpokerlib::IKtvPokerDBTournamentsDataTable* GetTournamentsTable() const { return m_pTournamentsTable; }

protected:
    int GetShownMessageId() const override;
    int GetHiddenMessageId() const override;
    std::vector<const char*> GetTicketObjectSuffixes() const override;
    std::shared_ptr<CTicketDetailsGamesListDataProvider> CreateProvider() override;
    TKtvString<char> GetRowLayoutKey() const override { return LIST_KEY_PREFIX; }
    bool PostPlay(const CKtvVariant& tag) override;
    void OnShown() override { ScheduleNextDataUpdate(); }
    void OnHiding() override { DropRefresh(); }
    int OnOwnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;

private:
    void DropRefresh();
    CGamesListDataProvider* Provider() const;

    ktvpokerlib::IKtvPokerDBTournamentTicketsTable* m_pTicketsTable = nullptr;
    ktvpokerlib::IKtvPokerDBTournamentsDataTable* m_pTournamentsTable = nullptr;
    std::shared_ptr<libzarn::IAnimateable> m_spRefreshCall;
};
