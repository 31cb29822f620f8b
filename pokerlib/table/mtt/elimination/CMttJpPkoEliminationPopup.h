#pragma once
// The text form of one elimination: winners, won amount and loser in one text field, shown for "timeVisibility"
// seconds (3 by default) on its root's timer, closed by that timer or a click; every close posts 110369.

#include <cstdint>
#include <memory>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CTextField;
}

namespace ktvpokerlib {

class CMttJpPkoEliminationPopup : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    using Str = TKtvString<char>;
    using ObjectPtr = std::shared_ptr<libzarn::IDisplayObject>;
    using Orientation = libzarn::IDevice::eDeviceOrientation;
    static constexpr const char* CONFIG_ID = "defMttJpPkoEliminationPopupConfiguration";
    static constexpr const char* DEFAULT_PREFIX = "defMttJpPkoEliminationPopup";
    static constexpr uint64_t DEFAULT_TIME_VISIBILITY = 3;
    // Longer times count as a day.
    static constexpr uint64_t MAX_TIME_VISIBILITY = 24 * 3600;

    struct __SDisplayObjectsSet__ {
        ObjectPtr spRoot;
        std::shared_ptr<libzarn::CTextField> spText;
    };

    CMttJpPkoEliminationPopup() = default;
    ~CMttJpPkoEliminationPopup() override = default;
    CMttJpPkoEliminationPopup(const CMttJpPkoEliminationPopup&) = delete;
    CMttJpPkoEliminationPopup& operator=(const CMttJpPkoEliminationPopup&) = delete;

    // The root's timer or a click on it closes the shown popup (consumed).
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    // False without container, definitions or stage; reads the prefix and "timeVisibility".
    bool Create(const ObjectPtr& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bShown; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(Orientation eOrientation) override;
    void OnOrientationChanged(Orientation eOrientation, libzarn::IStage* pStage) override;

    virtual void SetParentContainer(const ObjectPtr& spParent);
    virtual bool ShowEliminationData(const CKtvVariant& item);
    virtual bool AssignObjects(libzarn::IStage* pStage, int nOrientation);
    virtual void DisplayData();
    virtual void ClearDisplayObjects();

    const __SDisplayObjectsSet__* GetCurrentSet() const { return m_sets.Current(); }
    uint64_t GetTimeVisibility() const { return m_nTimeVisibility; }
    int64_t GetShownAt() const { return m_nShownAt; }
    // The timer the root was armed with last, in ms (0: stopped).
    int64_t GetArmedTimerMs() const { return m_llArmedMs; }

private:
    void ArmTimer(int64_t llMs);
    void Post(int nId);

    libzarn::IStage* m_pStage = nullptr;
    Str m_strPopupId;
    bool m_bShown = false;
    CKtvVariant m_varElimination;
    uint64_t m_nTimeVisibility = DEFAULT_TIME_VISIBILITY;
    int64_t m_nShownAt = 0;
    ObjectPtr m_spParentContainer;
    CKtvObject* m_pDefinitions = nullptr;
    Str m_strDefPrefix = DEFAULT_PREFIX;
    TKtvStageRecords<__SDisplayObjectsSet__> m_sets;
    int64_t m_llArmedMs = 0;
};

} // namespace ktvpokerlib
