#pragma once
// A speech-bubble hint pointing at one lobby object to announce a new feature: shown after login while the client
// configuration switches it on, inside its date window and until the player has seen it (a user setting per
// feature id); placed next to its object after each layout pass of the stage.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CEventListener;
class CLayoutParams;
} // namespace libzarn

namespace ktvpokerlib {
class IKtvCommonDBUserSettingsTable;
}

class CTalvekLobbyNewFeatureInfoBalloon : public libzarn::IWindowMessageCallback,
                                          public ktvpokerlib::IKtvAppCommonUIView {
public:
    static constexpr int GM_KTVPOKER_NEW_FEATURE_INFO_BALLOON_SHOWN = 210282;
    static constexpr int GM_KTVPOKER_NEW_FEATURE_INFO_BALLOON_HIDDEN = 210283;
    static constexpr const char* KEY_CONFIG_DEF_ID = "configDefId";
    static constexpr const char* DEFAULT_ACTIVATION_KEY = "showLobbyNewFeatureInfoBalloon";
    static constexpr const char* DEFAULT_SETTING_KEY_FORMAT = "offeredNewFeatureViewedByPlayer%d";
    static constexpr const char* SUFFIX_TEXT = "TextInfo";
    // A relative offset counts at most this many stage sizes.
    static constexpr float MAX_OFFSET_STAGE_SIZES = 4.0f;

    // A layout offset: pixels, or a fraction of the stage's width or height.
    struct SOffset {
        int nPixels = 0;
        float fFraction = 0.0f;
        int nRelativeTo = 0; // 0 pixels, 1 stage width, 2 stage height
    };

    CTalvekLobbyNewFeatureInfoBalloon();
    ~CTalvekLobbyNewFeatureInfoBalloon() override;
    CTalvekLobbyNewFeatureInfoBalloon(const CTalvekLobbyNewFeatureInfoBalloon&) = delete;
    CTalvekLobbyNewFeatureInfoBalloon& operator=(const CTalvekLobbyNewFeatureInfoBalloon&) = delete;

    // Fails without container, definitions, stage, id, configuration entry or a feature id above 0, without the
    // database's settings and configuration tables, when the activation value is missing or false, and when the
    // setting key format is not one "%d".
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override;
    // Showing is refused before the start, after the finish, once viewed, or when the availability filter fails.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;

    int GetFeatureId() const;
    TKtvString<char> GetViewedSettingKey() const;
    TKtvString<char> GetTextLangId() const;
    // The key a format gives for the feature id: false unless the format holds exactly one "%d" (and any "%%").
    static bool FormatFeatureKey(const TKtvString<char>& strFormat, int nFeatureId, TKtvString<char>& strOut);
    // The offset in pixels for a stage size, relative offsets clamped to the stage sizes allowed.
    static int OffsetPixels(const SOffset& offset, int nStageWidth, int nStageHeight);
    // The balloon's position beside the linked object (stage coordinates), before the offsets.
    static void PlaceBeside(const libzarn::TRect<int>& rcLinked, const libzarn::TRect<int>& rcArrow,
                            const libzarn::TRect<int>& rcRoot, int& nX, int& nY);

protected:
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void PrepareBalloonForReposition();

private:
    struct __SDisplayObjectsSet__ {
        std::weak_ptr<libzarn::IDisplayObject> wpRoot;
        std::weak_ptr<libzarn::IDisplayObject> wpArrow;
        std::weak_ptr<libzarn::IDisplayObject> wpLinked;
        std::weak_ptr<libzarn::IDisplayObject> wpText;
        SOffset offsetX;
        SOffset offsetY;
    };
    struct SLifeline {
        std::mutex mutex;
        CTalvekLobbyNewFeatureInfoBalloon* pBalloon = nullptr;
    };

    void ReadConfiguration(const CKtvVariant& config);
    // The "portrait" or "landscape" map of a configuration, through its "desktop" or "mobile" map when present.
    const CKtvVariant* ForCurrentDevice(const CKtvVariant* pConfig) const;
    bool IsShowAllowed();
    void RemoveListener();
    void SetRootVisible(bool bVisible);
    // Runs in the stage's layout pass, under the stage lock.
    void OnStageLayoutRecalculated();

    std::atomic<libzarn::IStage*> m_pStage{nullptr};
    TKtvString<char> m_strPrefix;
    mutable std::recursive_mutex m_mutex;
    bool m_bVisible = false;
    int32_t m_nFeatureId = 0;
    int32_t m_nClickMessage = 0;
    int32_t m_nViewedMessage = 0;
    TKtvString<char> m_strSettingKey;
    TKtvString<char> m_strTextLangId;
    uint64_t m_ullStart = 0;
    uint64_t m_ullFinish = 0;
    CKtvVariant m_varAvailabilityFilter;
    CKtvVariant m_varArrow;
    CKtvVariant m_varMainContainer;
    TKtvString<char> m_strLinkedObjectId;
    ktvpokerlib::IKtvCommonDBUserSettingsTable* m_pUserSettings = nullptr;
    ktvpokerlib::TKtvStageRecords<__SDisplayObjectsSet__> m_records;
    std::shared_ptr<libzarn::CEventListener> m_spLayoutListener;
    libzarn::IStage* m_pListenerStage = nullptr;
    std::shared_ptr<SLifeline> m_spLifeline = std::make_shared<SLifeline>();
};
