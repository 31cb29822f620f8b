#pragma once
// The page of a tournament-series promotion: the series' upcoming tournaments a player can still enter, the
// promotion period in the player's zone, the opt-in state, and buttons to the filtered schedule and the leaderboard.

#include <vector>

#include "client/ui/promotions/pages/virtual/CVirtualPromoViewPageBase.h"

namespace ktvpokerlib {
class IKtvPokerDBTournamentsDataTable;
class IPromotionsHelperService;
} // namespace ktvpokerlib

class CSeriesMTTVirtualPromoViewPage : public CVirtualPromoViewPageBase {
public:
    static constexpr const char* DEFAULT_DEF_PREFIX = "defSeriesMTTVirtualPromoViewPage";
    static constexpr const char* DEFAULT_LEADERBOARD_ID = "leaderboard";

    CSeriesMTTVirtualPromoViewPage();

    // 0 for the buttons' clicks; -1 for the rest, after refreshing on a language or time-zone change.
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    const TKtvString<char>& GetLeaderboardProviderId() const { return m_strLeaderboardProviderId; }
    // The payload of the schedule request for series tags (none: an empty payload).
    static CKtvVariant SchedulePayload(bool bHasTags, const CKtvVariant& tags);

protected:
    CSeriesMTTVirtualPromoViewPage(const char* pszDefaultPrefix, const char* pszLeaderboardId);
    bool ReadPageKeys(const CKtvVariant& customData, CKtvObject& definitions) override;
    bool ReadsMonetaryAfterAssign() const override { return true; }
    void AssignChildren(__SDisplayObjectsSet__& set) override;
    void OnShowing() override;
    void UpdateViewData() override;
    // Activation status, tour list and period, on the current set.
    void UpdateSeriesData(bool bLeaderboardElements);
    void ReadLeaderboardKeys(const CKtvVariant& customData);

    TKtvString<char> m_strLeaderboardProviderId;
    std::vector<CKtvVariant> m_vecOptInCategories;
    ktvpokerlib::IPromotionsHelperService* m_pPromotions = nullptr;
    std::shared_ptr<ktvpokerlib::IKtvPokerDBTournamentsDataTable> m_spTournaments;
    bool m_bDynamicActivationSupported = false;

private:
    void UpdateTourList();
    void UpdatePeriodText();
};
