#pragma once
// The progressive-knockout bounty of one seat's player over its bounty container: the level as a picture and
// colours, the bounty's minimum, average and maximum; a one-touch close item that hides the seat's badge while shown.

#include <cstdint>
#include <memory>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "pokerlib/ui/onetouchlayer/IKtvOneTouchCloseLayerUIItem.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CEventListener;
class CImage;
class CTextField;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvPokerTable;

class CKtvPokerTableJpPkoPlayerBountyInfoPopup : public libzarn::IWindowMessageCallback,
                                                 public IKtvAppCommonUIView,
                                                 public IKtvOneTouchCloseLayerUIItem {
public:
    using Str = TKtvString<char>;
    using ObjectPtr = std::shared_ptr<libzarn::IDisplayObject>;
    using Orientation = libzarn::IDevice::eDeviceOrientation;
    static constexpr const char* DEFAULT_LEVEL_TEXTURE_MASK = "mttjppko/imgLevelLabel%d";
    // The reference length of relative margins when the stage's designed one is not above 0.
    static constexpr int DEFAULT_REFERENCE_LENGTH = 2048;

    struct __SDisplayObjectsSet__ {
        ObjectPtr spRoot;
        ObjectPtr spBackground;
        ObjectPtr spSeparator;
        std::shared_ptr<libzarn::CImage> spLevel;
        std::shared_ptr<libzarn::CTextField> spMin;
        std::shared_ptr<libzarn::CTextField> spAvg;
        std::shared_ptr<libzarn::CTextField> spMax;
    };

    explicit CKtvPokerTableJpPkoPlayerBountyInfoPopup(IKtvPokerTable* pTable);
    ~CKtvPokerTableJpPkoPlayerBountyInfoPopup() override;
    CKtvPokerTableJpPkoPlayerBountyInfoPopup(const CKtvPokerTableJpPkoPlayerBountyInfoPopup&) = delete;
    CKtvPokerTableJpPkoPlayerBountyInfoPopup& operator=(const CKtvPokerTableJpPkoPlayerBountyInfoPopup&) = delete;

    // A language change refreshes the shown popup (the picture may change with it); always passed on.
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    // False without container or definitions, when created already, without stage or id, or when the configured
    // entry leaves no level texture mask.
    bool Create(const ObjectPtr& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bShown; }
    // Showing does nothing (false); hiding closes, posting 110362 for the seat shown.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(Orientation eOrientation) override;
    void OnOrientationChanged(Orientation eOrientation, libzarn::IStage* pStage) override;
    void CloseItemByOneTouchLayer() override { Show(false); }
    bool IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pPressed) override;

    // Shows, moves or refreshes the popup for the payload's "idxPlayer"; false without it.
    virtual bool ShowForPlayer(const CKtvVariant& payload, int nOrientation);
    virtual bool AssignObjects(libzarn::IStage* pStage);
    virtual void DisplayData();
    virtual void ClearDisplayObjects();

    const __SDisplayObjectsSet__* GetCurrentSet() const { return m_sets.Current(); }
    int32_t GetPlayerIndex() const { return m_nPlayerIndex; }
    const Str& GetLevelTextureMask() const { return m_strLevelTextureIdFormat; }
    bool HasResizeListener() const { return static_cast<bool>(m_pResizeListener); }
    // The texture id shown for a level in the language (two letters), as DisplayData picks it.
    Str LevelTextureId(int32_t nLevel, const Str& strLanguage) const;

private:
    void Place(int nOrientation);
    void DropResizeListener();
    void Post(int nId, int32_t nSeat);
    Str LanguageCode() const;

    IKtvPokerTable* m_pTable = nullptr;
    libzarn::IStage* m_pStage = nullptr;
    Str m_strPopupId;
    bool m_bShown = false;
    bool m_bCreated = false;
    CKtvVariant m_varColorLevels;
    Str m_strLevelTextureIdFormat = DEFAULT_LEVEL_TEXTURE_MASK;
    CKtvVariant m_varPlayerBountyInfo;
    int32_t m_nPlayerIndex = -1;
    TKtvStageRecords<__SDisplayObjectsSet__> m_sets;
    std::shared_ptr<libzarn::CEventListener> m_pResizeListener;
    libzarn::IStage* m_pListenerStage = nullptr;
};

} // namespace ktvpokerlib
