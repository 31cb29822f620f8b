#pragma once
// The table's casino-game tile: one game by its id with its icon (downloaded through the file cache), a "new"
// label and a free-spins counter; a press launches the game. A failed icon load is tried again only at the next
// opening or game change.

#include <memory>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CAssetsManager;
class CImage;
} // namespace libzarn

namespace ktvpokerlib {

class CCachedAssetsLoadingHelper;
class IKtvPokerCIPService;

class CKtvPokerTableCIPWidgetCtrl : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    static constexpr int ZRM_KTVPOKERLIB_CIP_GAMES_LIST_UPDATED = 109012;
    static constexpr int ZRM_KTVPOKERLIB_CIP_GAMES_DATA_UPDATED = 109013;
    // A click's launch of the game (the payload), posted to the tile's container: whoever delivers the tile's
    // messages under locks of its own (a table) takes it first and launches it without them.
    static constexpr int ZRM_KTVPOKERLIB_CIP_TILE_LAUNCH = 119140;
    static constexpr const char* TEXTURES_LOAD_PATH = "cache:app:/assets/table/cip/";
    static constexpr const char* ICON_TEXTURE_PREFIX = "cip_gameicon_table_";
    static constexpr const char* NEW_LABEL_TEXTURE = "cip_gameicon_table_new";

    // The shared assets manager of the boss.
    CKtvPokerTableCIPWidgetCtrl();
    ~CKtvPokerTableCIPWidgetCtrl() override;
    CKtvPokerTableCIPWidgetCtrl(const CKtvPokerTableCIPWidgetCtrl&) = delete;
    CKtvPokerTableCIPWidgetCtrl& operator=(const CKtvPokerTableCIPWidgetCtrl&) = delete;

    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;
    // Fails without the casino service.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    virtual void SetCIPGameId(const TKtvString<char>& strGameId);
    // Launches the game of a posted launch while the service offers games.
    static void LaunchPostedGame(IKtvPokerCIPService* pService, const CKtvVariant& data);

    bool IsIconLoading() const { return m_bIconLoading; }
    // The texture descriptors of the last load started (empty when none was).
    const CKtvVariant::VariantVector& GetLastRequestedTextures() const { return m_vecLastRequested; }
    // A game id that may name a texture and a file: 1 to 128 of [A-Za-z0-9_.-], without ".." and without a dot at
    // either end.
    static bool IsSafeGameId(const TKtvString<char>& strGameId);

protected:
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void UpdateWidgetUI();
    virtual void SetupGameIconImage();
    virtual void DetachTexturesFromImageObjects();

private:
    struct SDisplayObjectsSet {
        std::shared_ptr<libzarn::IDisplayObject> spContainer;
        std::shared_ptr<libzarn::CImage> spImageGameIcon;
        std::shared_ptr<libzarn::CImage> spImageNewLabel;
        std::shared_ptr<libzarn::IDisplayObject> spFreeSpinsCounterContainer;
        std::shared_ptr<libzarn::IDisplayObject> spFreeSpinsCounterText;
    };

    // Puts the texture of the name on the image when loaded, else adds its descriptor to the list.
    void TextureOrDescriptor(libzarn::CImage& image, const TKtvString<char>& strName,
                             CKtvVariant::VariantVector& vecList);
    void StartLoad(CKtvVariant::VariantVector&& vecList);
    void OnLoadEnded(bool bCompleted);
    bool IsOwnTransaction(const CKtvVariant& data) const;

    TKtvString<char> m_strContainerId;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    TKtvStageRecords<SDisplayObjectsSet> m_sets;
    SDisplayObjectsSet* m_pDisplayObjectsSet = nullptr;
    TKtvString<char> m_strCIPGameId;
    bool m_bIconLoading = false;
    // A load was started since the last opening or game change: no second one until then.
    bool m_bLoadStarted = false;
    bool m_bGameIsNew = false;
    TKtvString<char> m_strTexturesLoadPath{TEXTURES_LOAD_PATH};
    IKtvPokerCIPService* m_pCIPService = nullptr;
    libzarn::CAssetsManager* m_pSharedAssetsManager = nullptr;
    std::unique_ptr<CCachedAssetsLoadingHelper> m_pAssetsLoader;
    CKtvVariant::VariantVector m_vecLastRequested;
};

} // namespace ktvpokerlib
