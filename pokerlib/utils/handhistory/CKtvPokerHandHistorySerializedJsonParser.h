#pragma once
// Turns the hand-history service's answer for one hand into the table messages a live table receives during that
// hand, so a replayer table plays it back. One parser per answer; any thread, one thread at a time.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "pokerlib/db/PokerTableTypes.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBHandHistoryTable.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class CKtvPokerHandHistorySerializedJsonParser {
public:
    using CHandMessageHistory = IKtvPokerDBHandHistoryTable::CHandMessageHistory;

    // Table sizes a hand may have (after 3 and 4 are shown as 6).
    static constexpr int ms_nMinSeats = 2;
    static constexpr int ms_nMaxSeats = 10;

    // The table state of one message: the "c" vector of the payload.
    struct _SHandRecordPayLoadSectionC_ {
        TKtvString<char> strSeatNames;
        std::vector<int32_t> vecSeatStates; // 0 none, 1 playing, 2 all-in, 3 folded, 4 sitting out
        std::vector<int64_t> vecStacks;
        std::vector<int64_t> vecBets;
        std::vector<std::pair<int64_t, int64_t>> vecPots; // (amount, rake), main pot first
        TKtvString<char> strShowdownCards;
        TKtvString<char> strExtraText;
        TKtvString<char> strBoardCards;
        int32_t iButtonSeat = -1;
        int32_t iMessageCounter = 0;
        int32_t iTournamentKind = 0;
        int32_t iGameVariant = 0;
        int32_t iGameKind = 0;
        int32_t iStreet = 0; // 0 preflop, 1 flop, 2 turn, 3 river, 4 finished
        std::vector<int32_t> vecAvatarIds;
        int64_t llBigBlind = 0;
        std::vector<int32_t> vecExtraSeatValues;
        int64_t llSmallBlind = 0;

        // Initial values for a table of n seats.
        void Reset(int nSeats);
    };

    // The viewing player's part of one message: the "p" vector of the payload.
    struct _SHandRecordPayLoadSectionP_ {
        TKtvString<char> strInstance;
        int32_t iLocalSeat = -1;
        int32_t iLocalValue = 0;
        TKtvString<char> strHoleCards;
        TKtvString<char> strExtraText1;
        TKtvString<char> strExtraText2;
    };

    CKtvPokerHandHistorySerializedJsonParser();
    virtual ~CKtvPokerHandHistorySerializedJsonParser();

    // True when the answer was converted; on false the table type is -1 and there is no record. Amounts whose
    // arithmetic would overflow, and table sizes outside 2..10, make the parse fail.
    virtual bool Parse(CKtvObject const& answer);
    virtual std::shared_ptr<CHandMessageHistory> GetParsedHistoryData() const;
    virtual TKtvString<char> const& GetGameName() const;
    virtual uint64_t GetGameId() const;
    virtual int32_t GetPokerTableType() const;

    // The "c" vector of a message (cleared first).
    virtual void BuildSectionCVariant(_SHandRecordPayLoadSectionC_ const& section, CKtvVariant& out) const;
    // The "p" vector of a message (cleared first).
    virtual void BuildSectionPVariant(_SHandRecordPayLoadSectionP_ const& section, CKtvVariant& out) const;
    // Moves the current bets into the pots as the win totals per pot say, and describes the move per pot as the
    // amount each seat gave: out = [[entry of pot 0, entry of pot 1, ...]]. Negative bets count as 0.
    virtual void FillMainPotsDataFromPlayerPots(int nSeats, float fRakeRate, std::vector<int64_t> const& vecWinTotals,
                                                _SHandRecordPayLoadSectionC_& section, CKtvVariant& out);

    // False once an amount overflowed during the last Parse or FillMainPotsDataFromPlayerPots.
    bool IsArithmeticValid() const { return !m_bOverflow; }
    // Parse normally lets a message share the "c" and "p" entries whose values did not change since the message
    // before (the values are the same either way). The plain path builds every entry anew; tests diff the two.
    void UsePlainBuildPath(bool bPlain) { m_bPlainBuildPath = bPlain; }

private:
    class CConverter;

    std::shared_ptr<CHandMessageHistory> m_pParsedHistoryData;
    TKtvString<char> m_strGameName;
    uint64_t m_ullGameId = 0;
    int32_t m_iPokerTableType = POKER_TABLE_TYPE_NONE;
    bool m_bOverflow = false;
    bool m_bPlainBuildPath = false;

    void ResetResult();
    void SetOverflow() { m_bOverflow = true; }
    friend class CConverter;
};

} // namespace ktvpokerlib
