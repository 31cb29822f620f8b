#pragma once
// What every street's handling of the hero's turn shares: the offered actions read and shown, a ticked fold to any
// bet carried out, the quick-bet presets from the shared setup or the street's defaults, and the bet limits set.

#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class CKtvPokerDataTableState;
class CKtvPokerTablePlayerActionUI;
class CKtvPokerTablePlayerBetUI;
class IKtvPokerTable;

class CKtvPokerTablePlayerActionUIStateBase {
public:
    using Str = TKtvString<char>;
    using Preset = std::pair<int64_t, Str>;
    using Presets = std::vector<Preset>;
    using Amounts = std::vector<int64_t>;

    // One offered action: 0 fold, 1 check, 2 call (its cost), 3 bet or raise (limits and four pot amounts).
    struct SAction {
        int32_t nCode = 0;
        int64_t llCall = 0;
        int64_t llMin = 0;
        int64_t llMax = 0;
        Amounts vecAmounts;
    };
    // What the presets are computed from.
    struct STurn {
        bool bHero = false;
        bool bCashGame = false;
        bool bPotLimit = false;
        int32_t nStreet = 0;
        int64_t llMot = 0;
        int64_t llBigBlind = 0;
        int64_t llTotalMot = 0;
        int64_t llCall = 0;
        int64_t llMin = 0;
        int64_t llMax = 0;
        std::vector<std::pair<int64_t, int64_t>> vecPots; // amount, rake
    };

    // The largest preset factor taken from the setup; larger rows are discarded.
    static constexpr double MAX_PRESET_FACTOR = 1000.0;

    CKtvPokerTablePlayerActionUIStateBase();
    virtual ~CKtvPokerTablePlayerActionUIStateBase() = default;
    CKtvPokerTablePlayerActionUIStateBase(const CKtvPokerTablePlayerActionUIStateBase&) = delete;
    CKtvPokerTablePlayerActionUIStateBase& operator=(const CKtvPokerTablePlayerActionUIStateBase&) = delete;

    virtual void HandlePlayerTurn(CKtvPokerTablePlayerActionUI* pPanel, CKtvPokerDataTableState* pState);
    virtual void HandleFoldPossible(CKtvPokerTablePlayerActionUI* pPanel, CKtvPokerDataTableState* pState);
    virtual void HandleCheckPossible(CKtvPokerTablePlayerActionUI* pPanel, CKtvPokerDataTableState* pState);
    virtual void HandleCallPossible(CKtvPokerTablePlayerActionUI* pPanel, CKtvPokerDataTableState* pState);
    virtual void HandleBetPossible(CKtvPokerTablePlayerActionUI* pPanel, CKtvPokerDataTableState* pState,
                                   const Amounts& vecAmounts, const Presets& vecPresets);
    virtual void UserSettingsChangedNotify(const CKtvVariant& changes);
    virtual CKtvPokerTablePlayerBetUI* GetBetUI(CKtvPokerTablePlayerActionUI* pPanel);
    virtual IKtvPokerTable* GetTableOwner(CKtvPokerTablePlayerActionUI* pPanel);

    int64_t GetMinBetCost() const { return m_llMinBetCost; }
    int64_t GetCallCost() const { return m_llCallCost; }
    int64_t GetMaxBetCost() const { return m_llMaxBetCost; }

    // The offered actions of a turn record: entries that are not lists or carry an unknown code are skipped; a bet
    // entry's amounts are padded with the minimum, the minimum, the minimum and the maximum up to four.
    static std::vector<SAction> ReadPossibleActions(const CKtvVariant::VariantVector& vecEntries);
    // The four presets of the setup's row for the turn, or none when the row is missing or any of its first four
    // entries is unusable (not a finite number, above the largest factor, not positive and no known code) or
    // gives no positive amount.
    static Presets ComputeConfiguredPresets(const CKtvVariant& setup, bool bPotIncludesRake, const STurn& turn);
    // The presets as buttons show them: within the limits, and named all-in (the pot on pot-limit tables) when
    // they reach the maximum.
    static Presets LimitPresets(Presets vecPresets, const STurn& turn);
    // The street's own quick buttons when no configured presets apply; none when the street leaves them alone.
    virtual Presets DefaultPresets(const STurn& turn, const Amounts& vecAmounts) const;
    // The configured presets of the shared setup.
    Presets ConfiguredPresets(const STurn& turn) const;

    // The shared settings, as every street state of every table reads them.
    static std::shared_ptr<const CKtvVariant> SharedSetup();
    static bool IsSliderStepInBigBlinds();

protected:
    // The preset inputs of the state for the turn's limits.
    STurn MakeTurn(CKtvPokerTablePlayerActionUI* pPanel, CKtvPokerDataTableState* pState) const;
    // The street's default quick buttons, on no-limit tables without configured presets.
    void ApplyStreetDefaults(CKtvPokerTablePlayerActionUI* pPanel, CKtvPokerDataTableState* pState,
                             const Amounts& vecAmounts, const Presets& vecPresets);
    // Hands the presets to the bet control's quick-bet buttons 0 to 3.
    void ApplyQuickButtons(CKtvPokerTablePlayerBetUI* pBetUI, const Presets& vecPresets);

private:
    static void LoadSharedSettingsOnce();
    static void PublishSetup(const CKtvVariant& setup);
    // False when the fold-to-any box folded the turn (and the turn is over).
    bool HandleFoldToAnyBet(CKtvPokerTablePlayerActionUI* pPanel, const std::vector<SAction>& vecActions);
    void HandleActions(CKtvPokerTablePlayerActionUI* pPanel, CKtvPokerDataTableState* pState,
                       const std::vector<SAction>& vecActions);

    int64_t m_llCallCost = 0;
    int64_t m_llMinBetCost = 0;
    int64_t m_llMaxBetCost = 0;
    IKtvPokerTable* m_pTableOwner = nullptr;

    static std::recursive_mutex ms_mutexGuard;
    static std::shared_ptr<const CKtvVariant> ms_spCustomizedBetButtonsSetup;
    static bool ms_bIncreaseBetSliderInBB;
    static bool ms_bTotalPotCalculationIncludesRake;
    static bool sbCheckForCustomizedBetButtonsAvailability;
};

} // namespace ktvpokerlib
