#pragma once
// The one-line tournament notice of a table: waiting for players or hand for hand, until the hand ends; also a
// countdown form (a break text with the time left) that a table may start with an end time.

#include <cstdint>

#include "pokerlib/table/tournament/IKtvPokerMttNotificationView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"

namespace libzarn {
class CLangLocalizer;
class IDisplayObject;
class IStage;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvPokerMttNotificationSimplePopup : public IKtvPokerMttNotificationView {
public:
    static constexpr int TIMER_MS = 1000;
    enum eNotice : int32_t { NOTICE_NONE = -1, NOTICE_WAIT_FOR_PLAYERS = 2, NOTICE_HAND_FOR_HAND = 3 };

    struct __SDisplayObjectsSet__ {
        libzarn::IDisplayObject* pRoot = nullptr;
        libzarn::IDisplayObject* pTextObject = nullptr;
        libzarn::ITextField* pText = nullptr;
        libzarn::IDisplayObject* pTextRemainingObject = nullptr;
        libzarn::ITextField* pTextRemaining = nullptr;
        bool bBound = false;
    };

    CKtvPokerMttNotificationSimplePopup();
    ~CKtvPokerMttNotificationSimplePopup() override;

    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bShown; }
    // Only hiding acts: the notice shows through ShowByPayloadData.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    bool ShowByPayloadData(const CKtvVariant& payload) override;

    int32_t GetNoticeKind() const { return m_nKind; }
    // The countdown: hides for no end or an end reached, else keeps it and ticks every second.
    virtual void SetCounterEndTime(uint64_t uEnd);

protected:
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void OnTimerTick();
    virtual void SetupUIElements();

private:
    libzarn::IStage* m_pStage = nullptr;
    TKtvString<char> m_strBaseName;
    bool m_bShown = false;
    uint64_t m_uEndTime = 0;
    int32_t m_nKind = NOTICE_NONE;
    TKtvStageRecords<__SDisplayObjectsSet__> m_sets;
    __SDisplayObjectsSet__* m_pSet = nullptr;
    libzarn::CLangLocalizer* m_pLangLocalizer = nullptr;
};

} // namespace ktvpokerlib
