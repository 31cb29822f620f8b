#pragma once
// The statistics row under one seat: the standard HUD (a mark tinted by the player's tag colour), the advanced HUD
// (VPIP, PFR and 3-bet with a hover box), the notes, tag and edit icons, all read from the table HUD service.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "framework/app/IDevice.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CImage;
class CTextField;
class IAnimateable;
class IDisplayObject;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvPokerTable;
class IKtvPokerTableHUDService;

class CKtvPokerTablePlayerHUDElements : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    using Orientation = libzarn::IDevice::eDeviceOrientation;
    using ObjectPtr = std::shared_ptr<libzarn::IDisplayObject>;

    // The objects of one stage, found from the children patterns of the orientation.
    struct __SDisplayObjectsSet__ {
        ObjectPtr m_spContainer;
        ObjectPtr m_spStandard;
        std::shared_ptr<libzarn::CImage> m_spStandardIndicator;
        ObjectPtr m_spStandardBackground;
        ObjectPtr m_spAdvanced;
        std::vector<std::pair<ObjectPtr, std::shared_ptr<libzarn::CTextField>>> m_vecAdvancedItems;
        ObjectPtr m_spNotes;
        ObjectPtr m_spEdit;
        std::shared_ptr<libzarn::CImage> m_spTag;
    };

    CKtvPokerTablePlayerHUDElements(IKtvPokerTable* pTable, int32_t nSeatIndex);
    ~CKtvPokerTablePlayerHUDElements() override;
    CKtvPokerTablePlayerHUDElements(const CKtvPokerTablePlayerHUDElements&) = delete;
    CKtvPokerTablePlayerHUDElements& operator=(const CKtvPokerTablePlayerHUDElements&) = delete;

    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& value) override;
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // Showing needs a player on the seat, this seat's entry for the table's seat count and, on live tables, the
    // table's subscription; false when nothing changed.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(Orientation eOrientation) override;
    void OnOrientationChanged(Orientation eOrientation, libzarn::IStage* pStage) override;

    virtual void AssignObjects(libzarn::IStage* pStage, int nOrientation);
    virtual void ConfigureObjects(int nOrientation);
    virtual void UpdateObjects();
    // A negative value shows "-", any other its whole part.
    virtual void UpdateTextFieldWithPercentValue(libzarn::CTextField* pText, float fValue);
    virtual void ShowStatHoverInfoBox(size_t nItem);
    virtual void HideStatHoverInfoBox();

    const __SDisplayObjectsSet__* GetCurrentSet() const { return m_pCurrentSet; }
    bool IsHoverPending() const { return static_cast<bool>(m_spHoverCall); }
    static TKtvString<char> GetTagTexturePrefix();

private:
    bool IsNotesOnlyTable() const;
    int CurrentOrientation() const;
    void CancelHover();
    void PostPopup(bool bWithNotes, bool bShowNotes, bool bFocusEditor);
    void StartHover(size_t nItem);
    int AdvancedItemOf(libzarn::IDisplayObject* pTarget) const;
    void ApplyProperties(const CKtvVariant& seatConfig, const char* pszKey, libzarn::IDisplayObject* pObject) const;
    bool IsOwnStage(libzarn::IDisplayObject* pTarget) const;

    IKtvPokerTable* m_pTable = nullptr;
    int32_t m_nSeatIndex = -1;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    TKtvString<char> m_strContainerId;
    CKtvVariant m_varChildrenPatterns;
    CKtvVariant m_varPlayersConfig;
    CKtvVariant m_varSeatConfig;
    bool m_bSeatConfig = false;
    uint64_t m_ullHoverDelayMs = 0;
    std::shared_ptr<libzarn::IAnimateable> m_spHoverCall;
    uint64_t m_uHoverSerial = 0;
    std::array<uint32_t, 3> m_arrColors = {0, 0, 0};
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapSets;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
    IKtvPokerTableHUDService* m_pHUDService = nullptr;

    static std::mutex ms_mutexGuard;
    static TKtvString<char> ms_strPrefixTagTexture;
};

} // namespace ktvpokerlib
