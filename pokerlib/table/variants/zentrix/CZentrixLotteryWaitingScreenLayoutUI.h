#pragma once
// The queue texts of a multiplier table before its draw: how many players are still needed and the queue's game
// type and stake; binds the layout stage's objects once per stage and keeps its texts over orientation changes.

#include <cstdint>
#include <map>
#include <memory>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"

namespace libzarn {
class IDisplayObject;
class IStage;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvPokerDBSNGQueuesTable;

class CZentrixLotteryWaitingScreenLayoutUI : public IKtvAppCommonUIView, public libzarn::IWindowMessageCallback {
public:
    struct __SDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> queueText;
        std::shared_ptr<libzarn::ITextField> queueTextField;
        std::shared_ptr<libzarn::IDisplayObject> gameTypeStakeInfo;
        std::shared_ptr<libzarn::ITextField> gameTypeTextField;
        std::shared_ptr<libzarn::ITextField> stakeTextField;
    };

    CZentrixLotteryWaitingScreenLayoutUI();
    ~CZentrixLotteryWaitingScreenLayoutUI() override;

    // The definitions are not read: the layout already holds every object.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // False without a stage or when nothing changes.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    // Passes every message on: the layout's close button is hidden, not answered.
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;

    // Kept only once the layout has a queue text field; shown at once while visible.
    virtual void SetQueueText(const TKtvString<char>& strText);
    // Reads the game type and stake of the queue; an unknown queue empties both.
    virtual void SetZentrixGameId(uint32_t uQueueId);

    // Read by tests.
    const TKtvString<char>& GetQueueText() const { return m_strQueueText; }
    const TKtvString<char>& GetGameTypeText() const { return m_strGameTypeText; }
    const TKtvString<char>& GetStakeText() const { return m_strStakeText; }
    uint32_t GetQueueId() const { return m_uQueueId; }
    const __SDisplayObjectsSet__* GetCurrentSet() const { return m_pCurrentSet; }

private:
    void AssignObjects(libzarn::IStage* pStage);
    void ShowObjects(bool bShow);
    void ApplyInfoTexts();

    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapDisplayObjectsSets;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
    TKtvString<char> m_strQueueText;
    TKtvString<char> m_strGameTypeText;
    TKtvString<char> m_strStakeText;
    uint32_t m_uQueueId = 0;
    IKtvPokerDBSNGQueuesTable* m_pQueuesTable = nullptr;
};

} // namespace ktvpokerlib
