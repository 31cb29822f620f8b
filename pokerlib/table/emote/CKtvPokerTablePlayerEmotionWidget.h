#pragma once
// One emote at a time in a seat's emotions container: an image or a packed animation of the chat service's asset
// record, for its display time; a downloaded animation shows only on the answer of the newest request, on the stage.

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/db/CKtvLifeToken.h"
#include "pokerlib/services/cachedfiles/IKtvCachedFilesService.h"
#include "pokerlib/table/chat/IKtvPokerTableChatService.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CAssetsManager;
class CImage;
class CPackedFrameAnimation;
class CTextField;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvPokerTablePlayerEmotionWidget : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    using SAssetRecord = IKtvPokerTableChatService::SAssetRecord;
    using Orientation = libzarn::IDevice::eDeviceOrientation;
    static constexpr int32_t ASSET_TYPE_TEXT = 1;

    struct SDisplayObjectsSet {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::IDisplayObject> spContainerItems;
        std::shared_ptr<libzarn::CImage> spBackground;
        // The root itself stands for the background when the pattern is missing.
        std::shared_ptr<libzarn::IDisplayObject> spBackgroundObject;
        std::shared_ptr<libzarn::CImage> spImage;
        std::shared_ptr<libzarn::CPackedFrameAnimation> spAnimation;
        std::shared_ptr<libzarn::IDisplayObject> spTextContainer;
        std::shared_ptr<libzarn::CTextField> spText;
        std::shared_ptr<libzarn::CImage> spTextBackground;
    };

    // Looks up the chat service, the file cache and the shared assets manager.
    CKtvPokerTablePlayerEmotionWidget();
    // Drops the pending download and waits for an answer that is being handed in.
    ~CKtvPokerTablePlayerEmotionWidget() override;
    CKtvPokerTablePlayerEmotionWidget(const CKtvPokerTablePlayerEmotionWidget&) = delete;
    CKtvPokerTablePlayerEmotionWidget& operator=(const CKtvPokerTablePlayerEmotionWidget&) = delete;

    // While shown: the root's timer or a click on it hides (consumed); the animation's stop hides unless the
    // record keeps it visible (consumed); 109026 false without sender hides (passed on). The download answer of
    // the newest request is consumed. Everything else is passed on.
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    // False without the chat service, the assets manager, a container or its stage.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bShown; }
    // Showing does nothing (false); hiding a shown emote resets it (true).
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(Orientation eOrientation) override;
    void OnOrientationChanged(Orientation eOrientation, libzarn::IStage* pStage) override;
    // An id or seconds below 1 hide (false); an unknown id keeps the current emote (false). True when the emote is
    // shown now or will be on its download's answer. Seconds above 60 count as 60.
    virtual bool ShowEmotion(int32_t nAssetId, int32_t nSeconds);
    // The seat's entry for an "emote" message's payload ("assetid", "showtime"; the chat service's visibility time
    // when "showtime" is missing). False for a payload without an asset id, as for ShowEmotion.
    virtual bool ShowEmotionFromPayload(const CKtvVariant& payload);
    virtual void SetExpectedContainerObject(const std::shared_ptr<libzarn::IDisplayObject>& spContainer);
    virtual void SetPlayerHorzMirroredView(bool bMirrored);
    // True when a set for the stage exists afterwards.
    virtual bool AssignObjects(libzarn::IStage* pStage);
    virtual void ResetActiveDisplayObjects();
    virtual void HideActiveDisplayObjectsByAssetType(int32_t nType);

    // Read back by tests.
    const SDisplayObjectsSet* GetCurrentSet() const { return m_sets.Current(); }
    const SAssetRecord& GetCurrentRecord() const { return m_record; }
    int32_t GetDisplayTimeMs() const { return m_nDisplayTimeMs; }
    bool IsMirrored() const { return m_bMirrored; }
    // A download was asked for and its answer has not been handed in yet.
    bool IsDownloadPending() const;

private:
    // What a download answered, copied on the file cache's thread.
    struct SDownloaded {
        TKtvString<char> strPath;
        std::vector<uint8_t> vecData;
    };

    enum class eLoad { LOADED, REQUESTED, FAILED };

    // The animation of the record from the assets manager, the local file or a download.
    eLoad LoadAnimation(SDisplayObjectsSet& set, const SAssetRecord& record);
    bool ShowImage(SDisplayObjectsSet& set, const SAssetRecord& record);
    bool RequestDownload(const SDisplayObjectsSet& set, const SAssetRecord& record);
    void CancelDownload();
    void StartAnimation(libzarn::CPackedFrameAnimation& animation, int32_t nRepeat);
    // Arms the root's timer with the time left and shows the root; a new start also takes the start time.
    void StartDisplay(SDisplayObjectsSet& set, int64_t nTimeLeftMs, bool bNewStart);
    void OnCachedFileDataResponse(uint64_t uSerial);
    void RebuildAfterOrientationChange();
    void ReadConfiguration(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions);
    void HideNow();

    IKtvPokerTableChatService* m_pChatService = nullptr;
    IKtvCachedFilesService* m_pCachedFiles = nullptr;
    libzarn::CAssetsManager* m_pAssets = nullptr;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bShown = false;
    bool m_bMirrored = false;
    TKtvStageRecords<SDisplayObjectsSet> m_sets;
    std::shared_ptr<libzarn::IDisplayObject> m_spExpectedContainer;
    CKtvVariant m_config;
    std::chrono::steady_clock::time_point m_startTime{};
    int32_t m_nDisplayTimeMs = 0;
    SAssetRecord m_record;

    // The newest download: its serial (0 when none is pending), the record that travels with it, and the callback
    // the file cache holds weakly (dropping it cancels the request).
    uint64_t m_uLastSerial = 0;
    uint64_t m_uPendingSerial = 0;
    SAssetRecord m_pendingRecord;
    std::shared_ptr<IKtvCachedFilesService::RequestedCachedFileCallback> m_spCallback;
    // Answers handed in on the cache's thread, by serial, until the stage's message takes them.
    mutable std::mutex m_mutexAnswers;
    std::vector<std::pair<uint64_t, SDownloaded>> m_vecAnswers;
    // Answer callbacks reach the widget only while it lives.
    CKtvLifeToken m_life;
};

} // namespace ktvpokerlib
