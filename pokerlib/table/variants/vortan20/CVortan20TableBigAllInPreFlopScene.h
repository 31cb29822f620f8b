#pragma once
// The stage of a big all-in before the flop on the levelled table's copy scene: shown with the hand's participants
// (the seats still in the hand, by their index in the table state), it hides their real seats, pots, total pot and
// board under the copies until the hand's update, then hides the copies and gives the real objects back.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"

namespace libzarn {
class IDisplayObject;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvPokerTable;

class CVortan20TableBigAllInPreFlopScene : public IKtvAppCommonUIView, public libzarn::IWindowMessageCallback {
public:
    explicit CVortan20TableBigAllInPreFlopScene(IKtvPokerTable* pTable);

    // Needs a table and a container on a stage with an id; the container starts hidden.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // Showing takes the participants from the table state; hiding forgets them. True when the visibility changed.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;

    virtual const std::vector<int32_t>& GetParicipatedPlayersIndexesList() const { return m_vecParticipants; }
    virtual void StartFinishingWinnerScenario();
    // The scene ends and the table shows its own seats again.
    virtual void StartDisappearingScenario();
    virtual void OnDistributeWinnings();
    virtual void OnStageResizedNotify() {}

    bool IsFinishingWinner() const { return m_bFinishingWinner; }

    static constexpr int ZRM_KTVPOKERLIB_VORTAN20_ALL_IN_SCENE_STARTED = 110313;
    static constexpr int ZRM_KTVPOKERLIB_VORTAN20_ALL_IN_SCENE_FINISHED = 110314;

private:
    void ReadParticipants();
    // The participants' real seats hidden (they keep no deal or move animation) and their copies refreshed.
    void HandOverSeats();
    // The copies of the pots, total pot and board shown in place of the real ones.
    void HandOverPotsAndBoard();
    // Under the main game stage's lock: the real pots, total pot, board and participants' seats shown again.
    void RestoreMainGameStageObjects();
    // The copies hidden and emptied, ready for the next hand.
    void ResetSceneObjects();

    IKtvPokerTable* m_pTable = nullptr;
    libzarn::IStage* m_pStage = nullptr;
    std::shared_ptr<libzarn::IDisplayObject> m_spContainer;
    bool m_bVisible = false;
    bool m_bFinishingWinner = false;
    std::vector<int32_t> m_vecParticipants;
};

} // namespace ktvpokerlib
