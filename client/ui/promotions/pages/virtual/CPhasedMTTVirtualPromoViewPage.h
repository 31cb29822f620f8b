#pragma once
// The page of a two-phase tournament: the phase-1 flights still open, the phase-1 period, the phase-2 start and its
// prize pool on digit cells, and one button to the flights in the schedule or, once none is open, the phase-2 lobby.

#include <cstdint>
#include <memory>

#include "client/ui/promotions/pages/virtual/CVirtualPromoViewPageBase.h"

namespace ktvpokerlib {
class IKtvPokerDBTournamentsDataTable;
} // namespace ktvpokerlib

class CPhasedMTTVirtualPromoViewPage : public CVirtualPromoViewPageBase {
public:
    static constexpr const char* DEFAULT_DEF_PREFIX = "defPhasedMTTVirtualPromoViewPage";
    static constexpr const char* NOT_AVAILABLE = "N/A";
    static constexpr const char* DEFAULT_PHASE1_LABEL = "PHASE 1 LIST";
    static constexpr const char* DEFAULT_PHASE2_LABEL = "GO TO TOURNAMENT";

    // What the tournaments tell of the two phases.
    struct SPhases {
        bool bPhase1Open = false;
        uint64_t ullPhase2Id = 0;
        uint64_t ullPhase2Time = 0;
        int64_t nPhase2PrizePool = 0;
    };

    CPhasedMTTVirtualPromoViewPage() : CVirtualPromoViewPageBase(DEFAULT_DEF_PREFIX) {}

    // 0 for the open button's clicks; -1 for the rest, after refreshing on a language or time-zone change.
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    uint64_t GetPhase2TournamentId() const { return m_ullPhase2Id; }
    bool IsPhase1Open() const { return m_bPhase1Open; }
    // Writes the value's digits into the cells from the right and blanks the rest; a negative value blanks all.
    static void ShowPrizePool(const std::vector<ktvpokerlib::CDigitalDigitCell*>& vecCells, bool bShow, int64_t nValue);

protected:
    bool ReadPageKeys(const CKtvVariant& customData, CKtvObject& definitions) override;
    void AssignChildren(__SDisplayObjectsSet__& set) override;
    void OnShowing() override;
    void OnHidden() override;
    void UpdateViewData() override;

private:
    // Lists the open flights into the tour texts while they last; every tournament counts for the phases.
    SPhases WalkTournaments(uint64_t ullStart, uint64_t ullEnd);
    void UpdatePeriodTexts(uint64_t ullStart, uint64_t ullEnd, const SPhases& phases, bool bPending);
    void UpdateOpenButton();
    TKtvString<char> LabelText(const TKtvString<char>& strLangId, const char* pszDefault) const;

    TKtvString<char> m_strLangIdPhase1Period;
    TKtvString<char> m_strLangIdPhase2Start;
    TKtvString<char> m_strLangIdPhase1OpenButtonLabel;
    TKtvString<char> m_strLangIdPhase2OpenButtonLabel;
    std::shared_ptr<ktvpokerlib::IKtvPokerDBTournamentsDataTable> m_spTournaments;
    uint64_t m_ullPhase2Id = 0;
    bool m_bPhase1Open = false;
};
