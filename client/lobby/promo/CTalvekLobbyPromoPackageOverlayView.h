/*
 * Draws a package of promotions as a row of items over a shared calendar strip, and swaps the
 * strip for a details panel when an item is selected. UpdateUIStaticElements lays out what follows
 * from the configuration and the periods, UpdateUIDynamicElements refreshes what depends on the
 * clock, and SelectItem moves scale, glow and z-order between items before it shows the details.
 * These steps share m_pSet, the display objects in use, and m_pPackageConfig; both update methods
 * return at once while either is null. UpdateUIStaticElements also stores the orientation by which
 * banners and glows are chosen.
 */
#pragma once
// The promotion package overlay (child view 16 of the lobby's container): the active package's items, a calendar
// strip of their periods and a details panel of the selected item. Message thread only; work holds the stage lock.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "client/lobby/container/ILobbySDIContainerChildView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CAssetsManager;
class CImage;
class CLangLocalizer;
class CTextField;
class CTween;
class IAnimateable;
class IDisplayObject;
class IFragmentFilter;
class IJuggler;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {
class CCachedAssetsLoadingHelper;
class CRepeatedObjectLayout;
class IPromotionProviderItem;
class IPromotionsHelperService;
class IPromotionsPackageService;
} // namespace ktvpokerlib

class CTalvekLobbyPromoPackageOverlayView : public ILobbySDIContainerChildView {
public:
    static constexpr int ZRM_LCLICK_END = 514;
    static constexpr int ZRM_LANGUAGE_CHANGED = 4108;
    static constexpr int ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED = 108992;
    static constexpr int ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_SHOW_ITEM = 110255;
    static constexpr int GM_KTVPOKER_PROMO_PACKAGE_OVERLAY_EVENT = 210331;
    static constexpr int GM_KTVPOKER_PROMO_PACKAGE_OVERLAY_VIEW_SHOWN = 210332;
    static constexpr int GM_KTVPOKER_PROMO_PACKAGE_OVERLAY_VIEW_HIDDEN = 210333;
    // Posted to the view's own host by its delayed asset work, so that the work runs on the message thread.
    static constexpr int GM_KTVPOKER_PROMO_PACKAGE_OVERLAY_DELAYED_ASSETS = 210334;
    // A changed asset group is loaded this long after the old one was unloaded.
    static constexpr long long RELOAD_DELAY_MS = 500;
    // Bounds of the configured sizes.
    static constexpr int64_t MAX_TIMELINE_UNITS = 400;
    // Caps both the date overlap and the timeline unit. At the cap the product with 86400 is
    // 315360000 seconds, so the day arithmetic cannot overflow 64 bits.
    static constexpr int64_t MAX_DAYS_VALUE = 3650;
    static constexpr int64_t MAX_UNLOAD_DELAY_S = 3600;

    // Ids a details button never posts: none above 0 and int, and those that act (log out, close, open a table,
    // leave) rather than show.
    static bool IsRefusedDetailsMessageId(int64_t nId);

    // One end of an item's period on the strip. The Shown flags are the result that PlaceItem
    // reads; the Allowed flags are working state of ResolveTimelineMarks. An Allowed flag starts
    // true and, once cleared, is not set again, which keeps a later comparison from bringing back
    // a label that an earlier one removed.
    struct __STimelineIndicatorsVisibilityData__ {
        // Position in the vector of periods handed to ResolveTimelineMarks, which must equal the
        // package item index, since PlaceItem looks its marks up by it.
        int32_t nItemIndex = 0;
        // The day's first second in UTC, not a count of days.
        uint64_t nDay = 0;
        bool bIsStart = false;
        bool bMarkerShown = false;
        bool bDateShown = false;
        bool bMarkerAllowed = true;
        bool bDateAllowed = true;
    };
    // Two marks per item (start, then end) with the overlapping date labels resolved; overlap in days.
    static std::vector<__STimelineIndicatorsVisibilityData__>
    ResolveTimelineMarks(const std::vector<std::pair<uint64_t, uint64_t>>& vecPeriods, int64_t nOverlapDays);
    // floor(span / unit + 0.5) within 0 .. MAX_TIMELINE_UNITS.
    static int TimelineUnits(int64_t nSpanSeconds, int64_t nUnitDays);

    CTalvekLobbyPromoPackageOverlayView();
    ~CTalvekLobbyPromoPackageOverlayView() override;
    CTalvekLobbyPromoPackageOverlayView(const CTalvekLobbyPromoPackageOverlayView&) = delete;
    CTalvekLobbyPromoPackageOverlayView& operator=(const CTalvekLobbyPromoPackageOverlayView&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    void SetCreationParams(const CKtvVariant& params) override;
    void SetShowParams(const CKtvVariant& params) override;
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spHost, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual void AssignObjects(libzarn::IStage* pStage, int nOrientation);
    virtual bool ReadPackageConfiguration();
    virtual bool ReadAssetsParameters(const CKtvVariant& assets);
    virtual void LoadAssets();
    virtual void UnloadAssets(bool bClearParameters, const TKtvString<char>& strGroup);
    void DestroyAssetsLoaderHelper();
    virtual void FillTexturesListForLoad(const CKtvVariant& records, std::vector<std::shared_ptr<CKtvVariant>>& vecOut);
    // Needed again after a change of package, configuration or orientation. It leaves the today
    // marker and the status texts alone; those belong to UpdateUIDynamicElements.
    virtual void UpdateUIStaticElements(int nOrientation);
    // Cheap enough in scope to repeat as time passes: it touches the today marker and the status
    // fields and resolves no marks.
    virtual void UpdateUIDynamicElements();
    // An index past the last item ends as -1, no selection. bForce repeats the visual change even
    // when the index is unchanged; the details are refreshed in either case.
    virtual void SelectItem(int nIndex, bool bForce);
    virtual void ShowItemDetailsView(int nIndex);

    // What tests and tools read.
    int GetSelectedItem() const { return m_nSelectedItem; }
    const TKtvString<char>& GetAssetsGroupName() const { return m_strGroupName; }
    // Tests the pending call alone and does not look at m_bDelayedLoad.
    bool IsAssetsLoadPending() const { return static_cast<bool>(m_spDelayedCall); }
    bool HasAssetsLoader() const { return static_cast<bool>(m_upLoader); }
    int64_t GetUnloadDelaySeconds() const { return m_nUnloadDelay; }
    bool GetKeepAssetsOnLogout() const { return m_bKeepAssetsOnLogout; }

protected:
    // The juggler of the delayed asset work: the host window's.
    virtual libzarn::IJuggler* GetDelayJuggler() const;
    // The jurisdiction question asked on every showing.
    virtual bool IsJurisdictionMonetary() const;

private:
    // Objects of one item. The single pointers may be null and are tested before use.
    struct __SItemDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        // Preferred over spRoot as the target of scaling and z-order; spRoot takes its place when
        // this is null.
        std::shared_ptr<libzarn::IDisplayObject> spAnimationParent;
        std::shared_ptr<libzarn::CImage> spBanner;
        std::shared_ptr<libzarn::CImage> spBannerHeader;
        // Must hold no null entries: PlaceItem colors the lines without testing them.
        std::vector<std::shared_ptr<libzarn::CImage>> vecDecorativeLines;
        std::shared_ptr<libzarn::CTextField> spStatus;
        std::shared_ptr<libzarn::CTextField> spTitle;
        std::shared_ptr<libzarn::CTextField> spDescription;
    };
    // The per-item vectors run parallel, indexed by package item. vecItems limits how many items
    // are shown; the bar, marker and text vectors may be shorter, so their sizes are checked
    // before indexing.
    struct __SDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::IDisplayObject> spClose;
        std::shared_ptr<libzarn::CImage> spHeaderImage;
        std::shared_ptr<libzarn::CTextField> spHeaderText;
        std::shared_ptr<libzarn::CImage> spBackground;
        std::shared_ptr<libzarn::CTextField> spInfoTip;
        std::shared_ptr<libzarn::IDisplayObject> spTimelines;
        std::shared_ptr<libzarn::IDisplayObject> spToday;
        std::shared_ptr<ktvpokerlib::CRepeatedObjectLayout> spScale;
        std::vector<__SItemDisplayObjectsSet__> vecItems;
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecBars;
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecStartMarkers;
        std::vector<std::shared_ptr<libzarn::CTextField>> vecStartTexts;
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecEndMarkers;
        std::vector<std::shared_ptr<libzarn::CTextField>> vecEndTexts;
        // Without this panel ShowItemDetailsView returns early, so the timelines and the tip are
        // not switched either.
        std::shared_ptr<libzarn::IDisplayObject> spDetails;
        std::shared_ptr<libzarn::IDisplayObject> spDetailsButton;
        std::shared_ptr<libzarn::CTextField> spDetailsName;
        std::shared_ptr<ktvpokerlib::CRepeatedObjectLayout> spDetailsScale;
        std::shared_ptr<libzarn::IDisplayObject> spDetailsBar;
        std::shared_ptr<libzarn::IDisplayObject> spDetailsStart;
        std::shared_ptr<libzarn::CTextField> spDetailsStartText;
        std::shared_ptr<libzarn::IDisplayObject> spDetailsEnd;
        std::shared_ptr<libzarn::CTextField> spDetailsEndText;
        std::shared_ptr<libzarn::IDisplayObject> spDetailsToday;
        // Entries must not be null. The number of fields limits how many detail lines appear;
        // surplus configured lines are dropped.
        std::vector<std::shared_ptr<libzarn::CTextField>> vecDetailsInfo;
    };
    // Look of one item state. A non-empty strLangId wins over strText.
    struct SStatus {
        TKtvString<char> strLangId;
        TKtvString<char> strText;
        uint32_t uColor = 0;
    };
    // The package period with its length; valid only with a positive length.
    struct SPeriod {
        uint64_t nStart = 0;
        uint64_t nEnd = 0;
        // Must be checked before dividing by nEnd - nStart: the difference is unsigned and would
        // be zero or wrap around for an invalid period.
        bool bValid = false;
    };

    std::shared_ptr<libzarn::IDisplayObject> Find(libzarn::IStage* pStage, const TKtvString<char>& strSuffix) const;
    void FindItems(libzarn::IStage* pStage, __SDisplayObjectsSet__& set, int nOrientation);
    void FindIndexed(libzarn::IStage* pStage, __SDisplayObjectsSet__& set);
    const CKtvVariant* Config(const char* pszKey) const;
    const CKtvVariant* ItemConfig(int nIndex) const;
    TKtvString<char> ItemPromotionId(int nIndex) const;
    // Null when the item has no promotion id, when there is no helper service, or when the helper
    // finds nothing.
    ktvpokerlib::IPromotionProviderItem* ItemPromotion(int nIndex, bool bOnlyActive) const;
    bool IsItemNonMonetary(int nIndex) const;
    TKtvString<char> ItemTitle(const CKtvVariant& item) const;
    TKtvString<char> DateText(uint64_t nTime) const;
    SPeriod PackagePeriod() const;
    int ShownItemsCount() const;
    void ReadStatuses();
    void ResetStatuses();
    void ApplyHeader(int nOrientation);
    void PlaceItem(int nIndex, const SPeriod& period,
                   const std::vector<__STimelineIndicatorsVisibilityData__>& vecMarks);
    void PlaceDetailsTimeline(int nIndex, const CKtvVariant& item);
    void PlaceToday(const std::shared_ptr<libzarn::IDisplayObject>& spMarker, const SPeriod& period) const;
    void ApplyGlow(const __SItemDisplayObjectsSet__& item, bool bOn);
    std::shared_ptr<libzarn::CTween> ScaleItem(const __SItemDisplayObjectsSet__& item, float fScale);
    void StopTweens();
    void CancelDelayedCall();
    void ScheduleDelayed(bool bLoad, long long llDelayMs);
    void OnDelayedAssets(const CKtvVariant& payload);
    int OnDetailsClicked();
    bool IsOwnLoaderNotice(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) const;
    int OnHiddenMessage(int nMessageId);
    bool IsItemRoot(libzarn::IDisplayObject* pSender, int& nIndexOut) const;

    TKtvString<char> m_strHostId;
    TKtvString<char> m_strRootId;
    libzarn::IStage* m_pStage = nullptr;
    std::atomic<bool> m_bVisible{false};
    CKtvObject* m_pDefinitions = nullptr;
    CKtvVariant m_varShowParams;
    CKtvVariant m_varCreationParams;
    TKtvString<char> m_strDefPrefix;
    // Key under which an item's display settings are read. While it is empty, ItemConfig returns
    // null and PlaceItem changes nothing.
    TKtvString<char> m_strPropsKey;
    const CKtvVariant* m_pPackageConfig = nullptr;
    TKtvString<char> m_strGroupName;
    CKtvVariant m_varTextures;
    bool m_bKeepAssetsOnLogout = false;
    int64_t m_nUnloadDelay = 0;
    bool m_bLastMonetary = true;
    // Negative means that no item is selected.
    int m_nSelectedItem = -1;
    // 2 is landscape; other values are treated as portrait.
    int m_nOrientation = 2;
    float m_fScaleNormal = 1.0f;
    float m_fScaleSelected = 1.1f;
    int32_t m_nZOrderNormal = 0;
    int32_t m_nZOrderSelected = 0;
    // Below 1 no selection tween is created.
    int32_t m_nSelectTimeMs = 200;
    // Indexed by item state: 0 before the start, 1 while running, 2 after the end.
    SStatus m_aStatus[3];
    // Distance in days up to which two date labels count as overlapping; clamped to at least 1
    // when used.
    int64_t m_nOverlapDays = 1;
    int64_t m_nUnitDays = 1;
    // Selection glow by orientation: 1 for landscape, 0 otherwise.
    std::shared_ptr<libzarn::IFragmentFilter> m_aGlow[2];
    // Both tweens are kept so that StopTweens can take them out of the juggler by pointer.
    std::shared_ptr<libzarn::CTween> m_spSelectTween;
    std::shared_ptr<libzarn::CTween> m_spDeselectTween;
    ktvpokerlib::IPromotionsPackageService* m_pPackageService = nullptr;
    ktvpokerlib::IPromotionsHelperService* m_pPromotionsHelper = nullptr;
    // When null, titles and month names fall back to their raw text keys.
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
    libzarn::CAssetsManager* m_pAssetsManager = nullptr;
    std::shared_ptr<libzarn::IAnimateable> m_spDelayedCall;
    // Matches a delayed post to the call that is still pending; a cancelled call's post is dropped.
    int64_t m_nDelayedToken = 0;
    bool m_bDelayedLoad = false;
    std::unique_ptr<ktvpokerlib::CCachedAssetsLoadingHelper> m_upLoader;
    libzarn::IStage* m_pLoaderStage = nullptr;
    std::weak_ptr<libzarn::IDisplayObject> m_wpHost;
    // The sets are held by pointer, so a set keeps its address while other entries come and go; a
    // raw pointer to it dies with its own entry.
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapSets;
    __SDisplayObjectsSet__* m_pSet = nullptr;
};
