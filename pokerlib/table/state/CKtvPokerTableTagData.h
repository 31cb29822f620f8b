#pragma once
// One table message's kind-specific array "d", parsed: the pot contributions, the one record of the message's kind
// (blinds, player turn, action, table update or finished winner) and the board-deal situation. Made once per
// message and shared read-only afterwards, except for the fields the table state completes during its update.

#include <cstdint>
#include <memory>

#include "pokerlib/table/state/CKtvPokerTableTagAct.h"
#include "pokerlib/table/state/CKtvPokerTableTagBlinds.h"
#include "pokerlib/table/state/CKtvPokerTableTagFinishedWinner.h"
#include "pokerlib/table/state/CKtvPokerTableTagPturn.h"
#include "pokerlib/table/state/CKtvPokerTableTagTupdate.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class CKtvPokerTableTagData {
public:
    // False when the array is too short for its kind's record ("pturn" and "act" under 3 elements, "tupdate" and
    // "finished" under 5); an empty array is well formed and makes no record.
    static bool IsWellFormed(const TKtvString<char>& strKind, const CKtvVariant::VariantVector& vecData);

    // The hero's server seat tells whose turn offers actions and whether an action is the hero's.
    CKtvPokerTableTagData(const TKtvString<char>& strKind, const CKtvVariant::VariantVector& vecData, int32_t nHeroSeat);
    virtual ~CKtvPokerTableTagData() = default;
    CKtvPokerTableTagData(const CKtvPokerTableTagData&) = delete;
    CKtvPokerTableTagData& operator=(const CKtvPokerTableTagData&) = delete;

    int32_t GetStreet() const { return m_nStreet; }
    void SetStreet(int32_t nStreet) { m_nStreet = nStreet; }
    // One element per pot, each an array of amounts by server seat.
    const CKtvVariant::VariantVector& GetPotContributions() const { return m_vecPotContributions; }
    CKtvPokerTableTagBlinds* GetBlindsData() const { return m_upBlinds.get(); }
    CKtvPokerTableTagPturn* GetPlayerTurnData() const { return m_upPturn.get(); }
    CKtvPokerTableTagAct* GetActData() const { return m_upAct.get(); }
    CKtvPokerTableTagTupdate* GetTupdateData() const { return m_upTupdate.get(); }
    CKtvPokerTableTagFinishedWinner* GetFinishedWinnerData() const { return m_upFinished.get(); }
    // −1 when none; otherwise the deal animation set "situation<n>".
    int32_t GetBoardDealSituation() const { return m_nBoardDealSituation; }
    // Passed unchanged to the deck's deal.
    int32_t GetBoardDealParameter() const { return m_nBoardDealParameter; }

private:
    void MakePturn(const CKtvVariant::VariantVector& vecData, int32_t nHeroSeat);
    void MakeAct(const CKtvVariant::VariantVector& vecData, int32_t nHeroSeat);
    void ReadBoardDeal(const CKtvVariant::VariantVector& vecData);

    CKtvVariant::VariantVector m_vecPotContributions;
    std::unique_ptr<CKtvPokerTableTagBlinds> m_upBlinds;
    std::unique_ptr<CKtvPokerTableTagPturn> m_upPturn;
    std::unique_ptr<CKtvPokerTableTagAct> m_upAct;
    std::unique_ptr<CKtvPokerTableTagTupdate> m_upTupdate;
    std::unique_ptr<CKtvPokerTableTagFinishedWinner> m_upFinished;
    int32_t m_nStreet = 0;
    int32_t m_nBoardDealSituation = -1;
    int32_t m_nBoardDealParameter = 1000;
};

} // namespace ktvpokerlib
