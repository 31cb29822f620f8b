#pragma once
// The small break counter of a tournament table: the break label with the time left, refreshed twice a second,
// gone at the break's end; a click asks the table for the advanced popup (111283). Transparent over cards.

#include <cstdint>

#include "framework/base/TRect.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"

namespace libzarn {
class CLangLocalizer;
class IDisplayObject;
class IStage;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvPokerDBTournamentsDataTable;

class CKtvPokerMttBreakSimplePopup : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    static constexpr int TIMER_MS = 500;

    struct __SDisplayObjectsSet__ {
        libzarn::IDisplayObject* pRoot = nullptr;
        libzarn::ITextField* pTextRemaining = nullptr;
        float fDesignedAlpha = 1.0f;
    };

    CKtvPokerMttBreakSimplePopup();
    ~CKtvPokerMttBreakSimplePopup() override;

    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bShown; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;

    virtual void SetTournamentId(uint64_t uTournamentId) { m_uTournamentId = uTournamentId; }
    // False (and hidden) for no end or an end already reached; true when stored or when nothing is bound yet.
    virtual bool SetCounterEndTime(uint64_t uEnd);
    virtual void SetShowAsTransparent(bool bTransparent);
    // The root's bounds on the stage; false without a root.
    virtual bool GetPopupBounds(libzarn::TRect<int>& rcOut);

    uint64_t GetCounterEndTime() const { return m_uEndTime; }
    bool IsTransparent() const { return m_bTransparent; }

protected:
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual bool OnTimerTick();
    virtual void UpdateTournamentData();
    virtual bool SetupUIElements();
    virtual void UpdateLocalizedCache();
    virtual void RefreshContainerTransparency();

private:
    bool m_bShown = false;
    libzarn::IStage* m_pStage = nullptr;
    TKtvString<char> m_strBaseName;
    bool m_bTransparent = false;
    TKtvString<char> m_strBreakLabel;
    uint64_t m_uEndTime = 0;
    IKtvPokerDBTournamentsDataTable* m_pTournamentsTable = nullptr;
    uint64_t m_uTournamentId = 0;
    TKtvStageRecords<__SDisplayObjectsSet__> m_sets;
    __SDisplayObjectsSet__* m_pSet = nullptr;
    libzarn::CLangLocalizer* m_pLangLocalizer = nullptr;
    // The seconds and text of the last tick: a tick within the same second lays out nothing again.
    int64_t m_nLastSeconds = -1;
};

} // namespace ktvpokerlib
