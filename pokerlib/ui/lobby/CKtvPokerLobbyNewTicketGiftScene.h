/*
 * Steps through numbered animation sequences, with m_nSequenceStage holding the current one and
 * OnMessage receiving the events. Create takes the container and the definitions, SetShowParams
 * the data of a showing, and Show turns the scene on or off. Display objects are kept in one set
 * per stage, with m_pSet as a plain pointer to a set. A loading exists as long as m_upLoader does,
 * so the helper itself is the loading state. The snapshot members at the end hold playback state
 * as plain values, apart from the objects they describe.
 */
#pragma once
// The new-ticket gift scene: a skeletal intro, an idle loop until the player touches, an opening, then the ticket's
// reveal; a last touch closes it. Its assets load on demand and unload on hide. Message thread, under the stage lock.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/db/tables/lobby/CCashGameTicketDBTableRecord.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CTextField;
class IAnimation;
class IDisplayObject;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {

class CCachedAssetsLoadingHelper;
class CSpineAnimation;
class IKtvPokerAppDB;
class IKtvPokerDBCashGamesTicketsTable;

class CKtvPokerLobbyNewTicketGiftScene : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    // The values travel as plain int32_t, in m_nSequenceStage and as the argument of
    // StartSpineSequenceAnimation, so the compiler does not refuse a number outside 0 to 2.
    enum eSpineAnimationSequence : int32_t {
        SPINE_ANIMATION_SEQUENCE_INTRO = 0,
        SPINE_ANIMATION_SEQUENCE_LOOP = 1,
        SPINE_ANIMATION_SEQUENCE_OPENING = 2,
    };
    static constexpr int ZRM_LCLICK_END = 514;
    static constexpr int ZRM_ANIMATION_STOPPED = 4096;
    static constexpr const char* THEME_PROPERTY = "lobbyNewTicketGiftScene";
    // Loads of the scene's assets one showing tries before it gives up; a cancelled load counts.
    static constexpr int MAX_ASSET_LOAD_ATTEMPTS = 3;

    // A structure built without settings unloads the assets on hide and has 0 for both message ids
    // and both colours. ReadConfiguration fills one by reference, so the default and the active
    // configuration can share one reader.
    struct __SConfigurationData__ {
        bool bUnloadSpineAssetsOnHide = true;
        int32_t nSceneOpenNotifyMessageId = 0;
        int32_t nSceneCloseNotifyMessageId = 0;
        TKtvString<char> strHeaderLangId;
        TKtvString<char> strHeader;
        uint32_t uHeaderColor = 0;
        TKtvString<char> strSubHeaderLangId;
        TKtvString<char> strSubHeader;
        uint32_t uSubHeaderColor = 0;
    };

    CKtvPokerLobbyNewTicketGiftScene();
    // Only declared here: m_upLoader owns a type that is merely forward declared above, and
    // unique_ptr needs the complete type where the destructor is defined.
    ~CKtvPokerLobbyNewTicketGiftScene() override;
    CKtvPokerLobbyNewTicketGiftScene(const CKtvPokerLobbyNewTicketGiftScene&) = delete;
    CKtvPokerLobbyNewTicketGiftScene& operator=(const CKtvPokerLobbyNewTicketGiftScene&) = delete;

    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    // m_bVisible is atomic, so this answer can be read from another thread without the stage lock;
    // the getters further down read plain members and give no such guarantee.
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;

    virtual void SetShowParams(const CKtvVariant& params);
    virtual void AssignObjects(libzarn::IStage* pStage, int nOrientation);
    virtual void ApplyAppGlobalTheme();
    virtual void UpdateUIElements();
    virtual bool StartSpineSequenceAnimation(int32_t nSequence, int nFrame);
    virtual bool CheckAndLoadSceneAssets();
    virtual void UnloadSceneAssets();
    virtual void OnAssetsLoadedHandler();
    virtual void ApplySceneAssetsObjectsProperties();
    void DestroyAssetsLoaderHelper();

    // What tests read.
    int32_t GetSequenceStage() const { return m_nSequenceStage; }
    uint32_t GetTicketId() const { return m_ticket.m_uId; }
    int32_t GetNewTicketsCount() const { return m_nNewTicketsCount; }
    const __SConfigurationData__& GetActiveConfiguration() const { return m_activeConfig; }
    // There is no separate flag: the answer stays true until the helper is released, even if its
    // work is already over.
    bool IsLoadingAssets() const { return static_cast<bool>(m_upLoader); }

private:
    // The shared pointers keep the objects of one stage alive. pTicketAnimationControl owns
    // nothing and is valid only as long as the object behind it, so it has to be dropped or
    // replaced together with that object.
    struct __SDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> spContainer;
        std::shared_ptr<libzarn::IDisplayObject> spTouchCover;
        std::shared_ptr<CSpineAnimation> spMainAnimation;
        std::shared_ptr<CSpineAnimation> spSubLoopAnimation;
        std::shared_ptr<libzarn::CTextField> spHeader;
        std::shared_ptr<libzarn::CTextField> spSubHeader;
        std::shared_ptr<libzarn::IDisplayObject> spTicketAnimation;
        libzarn::IAnimation* pTicketAnimationControl = nullptr;
        std::shared_ptr<libzarn::CTextField> spTicketValue;
        std::shared_ptr<libzarn::CTextField> spTicketExpiry;
        std::shared_ptr<libzarn::CTextField> spTicketName;
        std::shared_ptr<libzarn::CTextField> spFlopsLeft;
        std::shared_ptr<libzarn::IDisplayObject> spCounterContainer;
        std::shared_ptr<libzarn::CTextField> spTicketsCount;
    };

    static void ReadConfiguration(const CKtvVariant& map, __SConfigurationData__& config);
    std::shared_ptr<libzarn::IDisplayObject> Find(libzarn::IStage* pStage, const char* pszSuffix) const;
    bool ReplaceLayout(libzarn::IStage* pStage, int nOrientation);
    void StopAndHideSpine(const std::shared_ptr<CSpineAnimation>& spAnimation, bool bClearFiles);
    void PlaySubLoop();
    void SetCoverVisible(bool bVisible);
    int OnAnimationStopped(libzarn::IDisplayObject* pSender);
    // A stop notice of the main or the ticket animation that arrives while it plays its current step again.
    bool IsOvertakenStopNotice(libzarn::IDisplayObject* pSender) const;
    bool IsOwnLoaderNotice(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) const;
    void EndShowingWithoutScene();

    libzarn::IStage* m_pStage = nullptr;
    TKtvString<char> m_strContainerId;
    std::atomic<bool> m_bVisible{false};
    CKtvObject* m_pDefinitions = nullptr;
    CKtvVariant m_varConfiguration;
    TKtvString<char> m_strLayoutPrefix;
    CKtvVariant m_varMainAnimationIds;
    CKtvVariant m_varSceneAssets;
    int32_t m_nNewTicketsCount = 1;
    CCashGameTicketDBTableRecord m_ticket;
    int32_t m_nSequenceStage = SPINE_ANIMATION_SEQUENCE_INTRO;
    __SConfigurationData__ m_defaultConfig;
    __SConfigurationData__ m_activeConfig;
    // The sets are held by pointer, so a set keeps its address when the map gains another stage.
    // The stage is a mere key here and is not kept alive.
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapSets;
    __SDisplayObjectsSet__* m_pSet = nullptr;
    std::shared_ptr<IKtvPokerAppDB> m_spDatabase;
    IKtvPokerDBCashGamesTicketsTable* m_pTicketsTable = nullptr;
    std::unique_ptr<CCachedAssetsLoadingHelper> m_upLoader;
    // Kept apart from m_pStage, so that the stage a loading belongs to can still be told after
    // m_pStage changes.
    libzarn::IStage* m_pLoaderStage = nullptr;
    // Loads started for the current showing.
    int m_nLoadAttempts = 0;
    // Plain copies of the playback state, with a frame number for the main and for the ticket
    // animation; they do not follow the objects and go stale as soon as playback moves on.
    bool m_bSnapshotCover = false;
    bool m_bSnapshotMainPlaying = false;
    int m_nSnapshotMainFrame = 0;
    bool m_bSnapshotTicketPlaying = false;
    bool m_bSnapshotTicketVisible = false;
    int m_nSnapshotTicketFrame = 0;
};

} // namespace ktvpokerlib
