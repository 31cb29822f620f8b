#pragma once
// A poker table module as the rest of the library sees it: the parameters it was opened with, its instance and
// kind, the questions the tables manager and the priority queue ask it and the server messages handed to it.
// Every table is also its own game module; the table modules implement it.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/app/IGameModule.h"
#include "framework/base/TPoint.h"
#include "pokerlib/db/PokerTableTypes.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;

namespace libzarn {
class CStage;
}

namespace ktvpokerlib {

class CKtvPokerDataTableState;
class CKtvPokerTablePlayerContainer;
class CKtvPokerTableSettingsCache;
class CKtvOneTouchCloseUILayer;
struct SMttTableRebuyAddonData;

class IKtvPokerTable : public virtual libzarn::IGameModule {
public:
    static constexpr const char* IID = "5754fe04-8681-4d4d-80c7-24f90748b60e";

    // How a table shows chip amounts: in big blinds or as they are.
    enum eSpecialChipsFormat : int {
        SPECIAL_CHIPS_FORMAT_NONE = 0,       // as they are; rounded to tens from 10 up
        SPECIAL_CHIPS_FORMAT_BB_SPACED = 1,  // big blinds, rounded to tens from 10 up, " BB"
        SPECIAL_CHIPS_FORMAT_BB_ROUNDED = 2, // big blinds, always rounded to tens, "BB"
        SPECIAL_CHIPS_FORMAT_BB_EXACT = 3,   // big blinds, not rounded, "BB"
    };

    // What a table is opened with; the tables manager fills it. A new record has every number 0, every string
    // empty, every flag false and no specific settings.
    struct CPokerTableParameters {
        CPokerTableParameters() = default;
        CPokerTableParameters(const CPokerTableParameters&) = default;
        CPokerTableParameters(CPokerTableParameters&&) = default;
        CPokerTableParameters& operator=(const CPokerTableParameters&) = default;
        CPokerTableParameters& operator=(CPokerTableParameters&&) = default;
        virtual ~CPokerTableParameters() = default;

        int64_t m_nGameModuleId = 0;       // the id the game modules manager gave the module
        int32_t m_nCashGameId = 0;         // the cash game's record (cash tables; ids from 2^31 up are not used)
        int32_t m_nSngId = 0;              // the sit-and-go or multiplier queue
        int32_t m_nQueuedSngId = 0;        // the queue of a queue seat being resumed
        uint64_t m_uTournamentId = 0;      // the multi-table tournament
        uint64_t m_uSngTournamentId = 0;   // the sit-and-go's tournament
        TKtvString<char> m_strTableJid;    // the table's server address
        TKtvString<char> m_strHandJid;     // the hand's server address
        TKtvString<char> m_strInstance;    // the table instance
        TKtvString<char> m_strResumeInstance;
        uint64_t m_uTableId = 0;           // the server table
        uint64_t m_uReplayedHandId = 0;    // the hand a replayer shows
        uint64_t m_uResumeHandId = 0;      // the hand to resume with
        bool m_bRailing = false;           // the player watches a tournament table
        TKtvString<char> m_strGameName;    // the game ("Omaha" selects the Omaha configuration)
        TKtvString<char> m_strGameType;    // the limit type ("PL" is pot limit)
        CKtvVariant m_varSpecific;         // the request's "specific" options
        int32_t m_nTournamentBackgroundId = 0;
        bool m_bMysteryProgressive = false;
    };

    // One request to show the table's modal message box.
    struct SMessageBoxParameters {
        using ResultFunction = std::function<void(int nButton, const CKtvVariant& userValue)>;

        SMessageBoxParameters() = default;
        SMessageBoxParameters(const SMessageBoxParameters&) = default;
        SMessageBoxParameters(SMessageBoxParameters&&) = default;
        SMessageBoxParameters& operator=(const SMessageBoxParameters&) = default;
        SMessageBoxParameters& operator=(SMessageBoxParameters&&) = default;

        TKtvString<char> m_strTitle;      // kept with the request; the table's box shows no title
        TKtvString<char> m_strText;       // localisation key, or literal text without a translation
        int32_t m_nButtons = 0;           // 0 a notice, 1 one button, 2 two buttons
        ResultFunction m_fnResult;        // the pressed button's position in the box
        std::vector<std::shared_ptr<CKtvVariant>> m_vecTextTags; // substituted into the text when not empty
        uint32_t m_uAutoCloseMs = 0;      // closes by itself after this long; 0 never
        TKtvString<char> m_strFooter;
        uint64_t m_ullUserValue = 0;
    };

    ~IKtvPokerTable() override = default;

    // A copy of the parameters the table was opened with (the table may rename its instance later).
    virtual CPokerTableParameters GetTableParameters() const = 0;
    virtual TKtvString<char> GetTableInstance() const = 0;
    // Where the running hand's requests go: the address of the hand messages when the table follows them, else
    // the one it was opened with.
    virtual TKtvString<char> GetCurrentHandJid() const { return GetTableParameters().m_strHandJid; }
    // The table's data state, or null before it has one.
    virtual CKtvPokerDataTableState* GetCurrentTableState() = 0;
    // The kind the current table state reports; POKER_TABLE_TYPE_NONE without a state.
    virtual ePokerTableTypes GetCurrentTableType() = 0;
    // The player only watches the table.
    virtual bool IsSpectatingTable() = 0;
    virtual bool IsReplayerTable() = 0;
    // The table's main stage, or null.
    virtual libzarn::CStage* GetTableGameStage() = 0;

    // Brings the table forward (its window raised, or the one window switched to it).
    virtual void CallForPriorityAction() = 0;
    // The table waits for the player's action.
    virtual bool IsActionRequired() = 0;
    // Something on the table holds the player's attention, so no other table is to be brought forward.
    virtual bool IsPriorityQueueActionBlocked() = 0;
    // The table may be closed once the server no longer reports it.
    virtual bool CanCloseOpenedNotInQueueTable() = 0;
    // The table still waits in a queue: no server table yet, and a sit-and-go or cash-game id.
    virtual bool CanCloseQueuedTable() = 0;
    // Leaves and closes the table as if the player had confirmed it.
    virtual void OnConfirmedGameExitRequest(bool bConfirmed) = 0;
    // Queues a server message for the table, which applies it on its window's message thread.
    virtual void PushServerMessage(const CKtvObject& message) = 0;
    // As above for a message handed to several tables at once, which none of them changes; a table that keeps
    // the shared message itself spares the copy.
    virtual void PushSharedServerMessage(const std::shared_ptr<const CKtvObject>& spMessage)
    {
        PushServerMessage(*spMessage);
    }

    // Money, seats, sounds, the hero's cards and the table kind's answers.
    virtual bool IsPotLimitGameType() = 0;
    // The last state update skipped the hero's action.
    virtual bool IsTableActionSkipped() = 0;
    // The big blind of the current hand; 0 before the first hand.
    virtual int64_t GetCachedHandBigBlindValue() = 0;
    // Amounts in big blinds: the user setting of the table's kind, then the table's own toggle unless ignored.
    virtual bool IsShowValuesInBBUnits(bool bIgnoreToggle) = 0;
    virtual CKtvPokerTableSettingsCache* GetCachedSettings() = 0;
    virtual int32_t GetTableBackgroundId(const CKtvVariant& data) = 0;
    // The seat's container; false (out pointer untouched) for a seat outside the table.
    virtual bool GetPlayerContainer(int nSeat, std::shared_ptr<CKtvPokerTablePlayerContainer>& spOut) = 0;
    // The first seat, in seat order, whose player has exactly this alias; false for an empty alias.
    virtual bool GetPlayerContainer(const TKtvString<char>& strAlias,
                                    std::shared_ptr<CKtvPokerTablePlayerContainer>& spOut) = 0;
    // Where cards are dealt from: the dealer's seat; (0, 0) until a dealer is known.
    virtual const libzarn::TPoint<int>& GetDealFromPos() = 0;
    // The seat count the seats are configured for; -1 until configured.
    virtual int32_t GetUsedSeatsCountConfiguration() = 0;
    virtual TKtvString<char> FormatMoney(int64_t nAmount, eMoneyFormat eFormat, eSpecialChipsFormat eSpecial) = 0;
    virtual void SetLocalPlayerAlertSoundAllowability(bool bAllowed) = 0;
    // One-shot permissions, granted again on every stage update.
    virtual bool CheckChipsSoundAllowability() = 0;
    virtual bool CheckCardsSoundAllowability() = 0;
    virtual void UpdateWindowTitle() = 0;
    virtual CKtvOneTouchCloseUILayer* GetOneTouchCloseLayer() = 0;
    virtual void ShowModalMessageBox(const SMessageBoxParameters& params) = 0;
    virtual void CloseModalMessageBox() = 0;
    virtual bool IsMttRebuyAvailable() = 0;
    virtual bool IsMttAddonAvailable() = 0;
    virtual bool GetMttRebuyData(SMttTableRebuyAddonData** ppOut) = 0;
    virtual bool GetMttAddonData(SMttTableRebuyAddonData** ppOut) = 0;
    virtual bool IsMttJpPkoTable() = 0;
    virtual bool IsCashGameRebuyAvailableByPlayerStack() = 0;
    virtual bool GetCashGameAutoTopUpEnabled() = 0;
    virtual void SetCashGameAutoTopUpEnabled(bool bEnabled) = 0;
    // How the hero's cards are dealt face down; -1 while the feature is off.
    virtual int32_t GetDealHeroHandCardsFaceDownMode() = 0;
    virtual bool IsHeroPlayerHandCardDealtFaceDown() = 0;
    virtual bool IsFlopCardsDealt() = 0;
    virtual bool IsTurnCardDealt() = 0;
    virtual bool IsRiverCardDealt() = 0;
    virtual bool IsAvatarVisible() = 0;
    // The table kind's own type; POKER_TABLE_TYPE_NONE for a kind that does not say.
    virtual ePokerTableTypes GetPokerTableType() = 0;
};

} // namespace ktvpokerlib
