#pragma once
// A welcome-screen page built from definitions: full page and bookmark faces per orientation, a content hook for
// subclasses, the bookmark title, and page-change animations driven by ratio-range lists. Message thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "client/lobby/welcome/ITalvekWelcomeScreenPage.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CLangLocalizer;
class IStage;
class ITextField;
} // namespace libzarn

class CTalvekWelcomeScreenPageBase : public ITalvekWelcomeScreenPage {
public:
    static constexpr int GM_KTVPOKER_WELCOME_SCREEN_CLOSED = 210291;
    static constexpr int ZRM_LCLICK_END = 514;
    static constexpr int ZRM_LANGUAGE_CHANGED = 4108;
    // Channels of the ratio records.
    static constexpr int CHANNEL_MAIN_BACKGROUND_ALPHA = 0;
    static constexpr int CHANNEL_CLOSE_BUTTON_ALPHA = 4;
    static constexpr int CHANNEL_PAGE_ALPHA = 8;
    static constexpr int CHANNEL_BOOKMARK_ALPHA = 9;
    static constexpr int CHANNEL_FAKE_BACKGROUND_ALPHA = 10;
    static constexpr int CHANNEL_FAKE_BACKGROUND_SLIDE = 11;
    // The slide's offset is at most this many stage widths either way.
    static constexpr double MAX_SLIDE_STAGE_WIDTHS = 8.0;

    struct SAnimationRatioRangeRecord {
        int32_t nChannel = -1;
        float fRangeStart = -1.0f;
        float fRangeEnd = -1.0f;
        float fRangeLength = -1.0f;
        bool bReverseRatio = false;
        CKtvVariant value;
        std::function<double(double)> fnTransition;
    };
    using RatioRanges = std::array<std::vector<SAnimationRatioRangeRecord>, 2>;
    enum eRangeList : int {
        LIST_BOOKMARK_TOUCH_VISIBLE = 0,
        LIST_BOOKMARK_TOUCH_HIDES,
        LIST_INTERMEDIATE,
        LIST_SWIPE_VISIBLE,
        LIST_SWIPE_HIDES,
        LIST_COUNT,
    };

    CTalvekWelcomeScreenPageBase();
    ~CTalvekWelcomeScreenPageBase() override;
    CTalvekWelcomeScreenPageBase(const CTalvekWelcomeScreenPageBase&) = delete;
    CTalvekWelcomeScreenPageBase& operator=(const CTalvekWelcomeScreenPageBase&) = delete;

    // 514 from the close button posts 210291 (0); 4108 without sender refreshes the title (-1). Only while shown.
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    // False on any missing container, definitions, creation parameter, configuration or face.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // Always true; showing a hidden page refreshes it and broadcasts the show id, hiding the hide id.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation) override {}
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    std::shared_ptr<libzarn::IDisplayObject> GetPageContainerDisplayObjectPtr() override;
    std::shared_ptr<libzarn::IDisplayObject> GetPageBookmarkDisplayObjectPtr() override;
    void SetCreationParams(const CKtvVariant& params) override;
    void OnBookmarkSelectionStarted(int, int, bool) override {}
    void OnAnimationStartedPageChangeByBookmarkTouch(bool becomesVisible, bool forward) override;
    void OnAnimationProgressPageChangeByBookmarkTouch(bool becomesVisible, bool forward, bool intermediate,
                                                      float ratio) override;
    void OnAnimationFinishedPageChangeByBookmarkTouch(bool becomesVisible, bool forward) override;
    void OnAnimationStartedPageChangeBySwipe(bool becomesVisible, bool forward) override;
    void OnAnimationProgressPageChangeBySwipe(bool becomesVisible, bool forward, float ratio) override;
    void OnAnimationFinishedPageChangeBySwipe(bool becomesVisible, bool forward) override;
    bool GetDoNotShowCheckBoxTextLabel(TKtvString<char>&) override { return false; }

    // Read-outs for tests.
    const RatioRanges& GetRatioRanges(eRangeList eList) const { return m_ranges[eList]; }
    float GetLastRatio() const { return m_fLastRatio; }

    // Index of an orientation's entry: 0 portrait, 1 landscape.
    static size_t OrientationIndex(int nOrientation) { return nOrientation == 1 ? 0 : 1; }
    // The current device orientation (2 without a device) and whether the device is the desktop.
    static int DeviceOrientation();
    static bool IsDesktopDevice();

protected:
    struct SDisplayBasePageObjectsSet {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::IDisplayObject> spMainBackground;
        std::shared_ptr<libzarn::IDisplayObject> spFakeBackground;
        std::shared_ptr<libzarn::IDisplayObject> spCloseButton;
        std::shared_ptr<libzarn::IDisplayObject> spContentInjection;
    };
    struct SDisplayBookmarkObjectsSet {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        libzarn::ITextField* pTitle = nullptr;
    };
    using PerOrientationObjects = std::array<std::shared_ptr<libzarn::IDisplayObject>, 2>;
    using PerOrientationPatterns = std::array<CKtvVariant, 2>;

    virtual void AssignObjects(int nOrientation);
    virtual int OnCloseButtonClicked(const CKtvVariant& payload);
    virtual bool CreateInjectableObjects(CKtvObject*) { return true; }
    virtual void AssignInjectableObjects(int) {}
    virtual void UpdateStaticGenericUI();
    virtual void UpdatePageContentUI() {}
    virtual void OnAppLanguageChanged() { UpdateStaticGenericUI(); }
    virtual bool ReadAdditionalConfigurationData(const CKtvVariant&) { return true; }
    // Builds the content roots from "prefixPageDefId" + "Landscape" (and "Portrait" off the desktop).
    virtual bool CreateInjectableObjectsGeneric(CKtvObject* pDefinitions);
    virtual void ReadAnimationRatioRanges(const CKtvVariant& list, RatioRanges& ranges);
    virtual void AnimateChannelByRatioPageChange(const SAnimationRatioRangeRecord& record, bool forward, float ratio);

    // The definition of that name when it is a map.
    bool Definition(const TKtvString<char>& strName, CKtvVariant& out) const;
    // The creation parameter of that name when it is a non-empty text, else empty.
    TKtvString<char> CreationText(const char* pszKey) const;
    // A child of a face root by the pattern under the key of a patterns map, or empty.
    static std::shared_ptr<libzarn::IDisplayObject> ChildByPattern(libzarn::IDisplayObject* pRoot,
                                                                   const CKtvVariant& patterns, const char* pszKey);
    static libzarn::ITextField* TextFieldOf(libzarn::IDisplayObject* pObject);

    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    CKtvObject* m_pDefinitions = nullptr;
    CKtvVariant m_varCreationParams;
    TKtvString<char> m_strPageTitleLangId;
    int32_t m_nShowNotificationId = 0;
    int32_t m_nHideNotificationId = 0;
    std::array<SDisplayBasePageObjectsSet, 2> m_pageSets;
    SDisplayBasePageObjectsSet* m_pPageSet = nullptr;
    std::array<SDisplayBookmarkObjectsSet, 2> m_bookmarkSets;
    SDisplayBookmarkObjectsSet* m_pBookmarkSet = nullptr;
    PerOrientationObjects m_pageRoots;
    PerOrientationObjects m_bookmarkRoots;
    PerOrientationObjects m_contentRoots;
    PerOrientationPatterns m_pagePatterns;
    PerOrientationPatterns m_bookmarkPatterns;
    PerOrientationPatterns m_contentPatterns;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
    std::array<RatioRanges, LIST_COUNT> m_ranges;
    float m_fLastRatio = 0.0f;
    float m_fSavedBackgroundAlpha = 1.0f;

private:
    bool ReadPatterns(const CKtvVariant& configuration, PerOrientationPatterns& patterns) const;
    bool CreateFaces();
    void StartChange(bool forward, bool bookmarkTouch, bool becomesVisible);
    void RunRanges(eRangeList eList, bool forward, float ratio);
    void Broadcast(int32_t nId) const;
};
