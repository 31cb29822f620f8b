#pragma once
// A seat's bet in front of it: the street's chips with a label coloured by the last action, flown into the pots at
// a street's end (once per contribution), winnings flown from the pots, returned chips collected to the seat.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/base/TPoint.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackBase.h"
#include "pokerlib/table/state/PokerTableStateTypes.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvPokerSoundsManager;

class CKtvPokerTableChipStackPlayer : public CKtvPokerTableChipStackBase {
public:
    using PotCoordinates = std::vector<libzarn::TPoint<int>>;
    static constexpr uint32_t DEFAULT_LABEL_COLOR = 0xff333333;

    struct __SChipStackPlayerConfigData__ : __SChipStackConfigData__ {
        int32_t m_nLabelDistance = 32;
        bool m_bLabelLeft = false;
        libzarn::TPoint<int> m_ptChipsPos{0, 0};
        libzarn::TPoint<int> m_ptCollectOffset{0, 0};
        std::shared_ptr<const PotCoordinates> m_spPotCoordinates;
    };
    struct __SChipStackPlayerDisplayObjectsSet__ : __SChipStackDisplayObjectsSet__ {
        std::vector<std::shared_ptr<CKtvPokerTableChipStackRenderer>> m_vecTransitionTowers;
    };

    explicit CKtvPokerTableChipStackPlayer(IKtvPokerTable* owner = nullptr);
    ~CKtvPokerTableChipStackPlayer() override;

    // The base's, then the seat layout of the orientation when the stack became visible.
    bool Show(bool show) override;
    void OnOrientationChanged(Orientation orientation, libzarn::IStage* stage) override;
    // The status text while there is one, else the amount.
    void RefreshLabelText() override;
    // Places the plate beside the tower and pops it (half size to full in 200 ms) when it appears or changes.
    void SetLabelText(const TKtvString<char>& text) override;
    std::shared_ptr<__SChipStackConfigData__> CreateConfigDataRecord() override;
    std::shared_ptr<__SChipStackDisplayObjectsSet__> CreateDisplayObjectsSetRecord() override;

    // Kept once per orientation: later coordinates are ignored.
    virtual void SetPotCoordinatesForOrientation(int orientation, const PotCoordinates& coordinates);
    // One seat configuration and one common configuration per orientation (portrait, landscape).
    virtual void Configure(const std::vector<CKtvVariant>& seatConfigs, const std::vector<CKtvVariant>& commonConfigs,
                           int seatCount);
    virtual void ConfigureDisplayObjects(int orientation);

    void SetStatusText(const TKtvString<char>& text);
    void SetAction(ePokerTableActionType action);
    void SetPotCoordinates(const PotCoordinates& coordinates);
    // Flies each non-zero contribution into its pot (one that cannot fly arrives at once) and answers their sum;
    // the previous call's contributions again move nothing and answer 0, until a call without any or the winnings.
    int64_t MoveChipsToPots(const std::vector<int64_t>& contributions, const std::vector<int64_t>& winnings);
    std::shared_ptr<CKtvPokerTableChipStackRenderer> GetTransitionStackRenderer(size_t potIndex);
    // Returned chips fly back to the seat (or the value becomes 0 at once).
    void Collect(int64_t amount);
    int64_t GetWinningsFromPots();

    // Read back by tests.
    ePokerTableActionType GetLastAction() const { return m_eLastAction; }
    const TKtvString<char>& GetStatusText() const { return m_strStatusText; }
    uint32_t GetLabelColor() const;
    const __SChipStackPlayerConfigData__* GetPlayerConfig() const;
    const __SChipStackPlayerDisplayObjectsSet__* GetPlayerSet() const;
    // The action colours the stack uses (a published map, shared by the tables configured from the same object).
    std::shared_ptr<const CKtvVariant> GetActionColors() const { return m_spActionColors; }

private:
    // Not restoring, and the table's rule below.
    bool AnimationRuleHolds() const;
    // No table, or one with chip animations on that does not skip actions: the table's pots wait for the chips.
    bool TableAnimatesChips() const;
    // Every flight into a pot still in the air ends now, its chips reported as arrived.
    void CompleteFlights();
    void PlayChipsSound();
    void ReadOrientation(const CKtvVariant& seat, const CKtvVariant* common, const TKtvString<char>& seatCountKey,
                         __SChipStackPlayerConfigData__& config);
    __SChipStackPlayerConfigData__* PlayerConfig() const;
    __SChipStackPlayerDisplayObjectsSet__* PlayerSet() const;

    ePokerTableActionType m_eLastAction = POKER_TABLE_ACTION_NONE;
    TKtvString<char> m_strStatusText;
    std::vector<int64_t> m_vecPotWinnings;
    // The contributions moved last, so that a repeated street message moves nothing twice.
    std::vector<int64_t> m_vecMovedContributions;
    IKtvPokerSoundsManager* m_pSoundsManager = nullptr;
    std::shared_ptr<const CKtvVariant> m_spActionColors;
};

} // namespace ktvpokerlib
