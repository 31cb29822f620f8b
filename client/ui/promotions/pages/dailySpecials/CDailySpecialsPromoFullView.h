/*
 * Declares a view that its owner creates once inside a container and then shows, hides and turns
 * with the device by forwarding calls to it. Create has to succeed first; SetShowParams has to
 * come before Show(true), because parameters are ignored while the view is visible. Display
 * objects are grouped into one set per stage, and a raw pointer marks the set in use. Selection
 * state, the week's records and the colours and scales read from configuration belong to the view
 * itself, so they are shared by all sets.
 */
#pragma once
// The week view of the daily-specials promotion: one banner item per weekday (Monday first), today's header in its
// own colours, one selected day with its event's name, description, hours and read-more link.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/services/promotions/IDailySpecialsPromotionProviderItem.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;

namespace libzarn {
class CEventListener;
class CImage;
class CTween;
class IAnimation;
class IFragmentFilter;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {
class IPromotionsHelperService;
} // namespace ktvpokerlib

class CDailySpecialsPromoFullView : public ktvpokerlib::IKtvAppCommonUIView, public libzarn::IWindowMessageCallback {
public:
    static constexpr int ZRM_KTVPOKERLIB_DAILY_SPECIALS_FULL_VIEW_SHOWN = 210296;
    static constexpr int ZRM_KTVPOKERLIB_DAILY_SPECIALS_FULL_VIEW_HIDDEN = 210297;
    static constexpr int ZRM_KTVPOKERLIB_DAILY_SPECIALS_EVENTS_UPDATED = 109033;
    static constexpr int ZRM_KTVPOKERLIB_DAILY_SPECIALS_VIEW_UPDATE = 109035;
    static constexpr int ZRM_KTVPOKERLIB_SETTINGS_CHANGED = 108694;

    using EventRecord = ktvpokerlib::IDailySpecialsPromotionProviderItem::EventRecord;

    // The display objects of one weekday's banner. The shared pointers keep their objects alive,
    // while pAnimation is a raw pointer that owns nothing, so it must not be used after the object
    // behind it has gone.
    struct SDayItem {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::IDisplayObject> spAnimationHolder;
        libzarn::IAnimation* pAnimation = nullptr;
        std::shared_ptr<libzarn::IDisplayObject> spNoEvent;
        std::shared_ptr<libzarn::IDisplayObject> spGlow;
        std::shared_ptr<libzarn::IDisplayObject> spBanner;
        std::shared_ptr<libzarn::IDisplayObject> spBannerHeader;
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecDecorativeLines;
        std::shared_ptr<libzarn::IDisplayObject> spHeaderText;
        std::shared_ptr<libzarn::IDisplayObject> spDescriptionText;
        std::shared_ptr<libzarn::IDisplayObject> spLabelText;
    };
    // The named objects of one stage; any may be missing.
    struct __SDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::IDisplayObject> spOuterQuad;
        std::shared_ptr<libzarn::IDisplayObject> spCloseButton;
        std::shared_ptr<libzarn::IDisplayObject> spSelectedEventDataLayout;
        std::shared_ptr<libzarn::IDisplayObject> spSelectedEventName;
        std::shared_ptr<libzarn::IDisplayObject> spSelectedEventDescription;
        std::shared_ptr<libzarn::IDisplayObject> spReadMoreLink;
        std::vector<SDayItem> vecItems;
    };

    CDailySpecialsPromoFullView();
    ~CDailySpecialsPromoFullView() override;
    // Copying is ruled out because the view has an identity: m_spLifeline is typed to hold a
    // view's address, and m_mapSets owns its sets through unique_ptr, which cannot be copied
    // either.
    CDailySpecialsPromoFullView(const CDailySpecialsPromoFullView&) = delete;
    CDailySpecialsPromoFullView& operator=(const CDailySpecialsPromoFullView&) = delete;

    // False without container or definitions, when created before, without the daily-specials provider item, a
    // configuration named by the container tag's "configurationDefId", a container id or a stage.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // The page calls this with true right after SetShowParams, and with false when the page itself
    // is hidden.
    bool Show(bool bShow) override;
    // The page forwards both orientation calls even while it is hidden itself, so they can arrive
    // when this view is not visible.
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    // The page returns this result as its own for messages it passes on, so the value decides how
    // the message counts for the page's caller too.
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;

    // Ignored while visible; an int "eventId" becomes the day to open on.
    virtual void SetShowParams(const CKtvVariant& payload);

    // The event's hours into the localised text: "{0}" start with zone, "{1}" end with zone, "{2}" "start-end".
    static TKtvString<char> FormatEventHours(const TKtvString<char>& strText, int64_t nFrom, int64_t nTo);
    // Monday 0 to Sunday 6 of the server's day.
    static int TodayIndex();

    int GetSelectedIndex() const { return m_nSelectedIndex; }
    int GetPendingEventId() const { return m_nPendingEventId; }
    // The returned set stays owned by m_mapSets; the pointer is null until a set has been chosen,
    // so callers have to check it.
    const __SDisplayObjectsSet__* GetCurrentSet() const { return m_pCurrentSet; }

protected:
    virtual void AssignObjects(libzarn::IStage* pStage, int nOrientation);
    virtual void UpdateViewData(int nOrientation);
    virtual void SelectItem(int nIndex, bool bForced);
    virtual void OnReadMoreLinkClicked();
    virtual void UpdateWeekEventsData();
    virtual bool StartShowViewAnimation();
    virtual void UpdateEventDescriptionText(int nIndex);

private:
    void ReadConfiguration(const CKtvVariant& configuration);
    void ReadGlowFilters(const CKtvVariant* pDefinition);
    void AssignItems(__SDisplayObjectsSet__& set, int nOrientation);
    void UpdateItem(SDayItem& item, const EventRecord& record, bool bToday);
    // The tween slot is passed by reference so that the same code can serve both the item being
    // selected and the one being deselected, each with its own tween member.
    void ApplyItemState(SDayItem& item, bool bSelected, std::shared_ptr<libzarn::CTween>& spTween);
    void FinishTweens(bool bRemove);
    void MakeInitialSelection();
    bool IsMonetary() const;
    TKtvString<char> EventLangId(const char* pszMonetary, const char* pszNonMonetary, int32_t nEventId) const;
    // What "eventsData" gives an event (its own entry, else the "default" one), read once per event id.
    struct SEventLook {
        bool bData = false;
        uint32_t uLines = 0;
        uint32_t uLabel = 0;
        bool bLabelLangId = false;
        TKtvString<char> strLabelLangId;
    };
    const SEventLook& EventLook(int32_t nEventId);
    const std::shared_ptr<libzarn::IFragmentFilter>& CurrentGlowFilter() const;
    bool IsValidItem(int nIndex) const;

    libzarn::IStage* m_pStage = nullptr;
    TKtvString<char> m_strContainerId;
    bool m_bVisible = false;
    CKtvVariant m_varConfiguration;
    // Borrowed, not owned: the definitions object has to outlive the view.
    const CKtvObject* m_pDefinitions = nullptr;
    // Weekday index from 0 for Monday to 6 for Sunday; -1 stands for no selection.
    int32_t m_nSelectedIndex = -1;
    // Event id to open on, taken from the show parameters; -1 means none was requested.
    int32_t m_nPendingEventId = -1;
    CKtvVariant m_varLayoutPrefix;
    CKtvVariant m_varEventsData;
    // Entries of a std::map do not move when others are inserted, so a reference to one look stays
    // valid while more are cached. That matters because EventLook returns by reference.
    std::map<int32_t, SEventLook> m_mapEventLooks;
    uint32_t m_uColorHeaderNormal = 0;
    uint32_t m_uColorHeaderTextNormal = 0;
    uint32_t m_uColorHeaderToday = 0;
    uint32_t m_uColorHeaderTextToday = 0;
    float m_fScaleNormal = 1.0f;
    float m_fScaleSelected = 1.1f;
    int32_t m_nZOrderNormal = 0;
    int32_t m_nZOrderSelected = 0;
    int32_t m_nTweenTime = 200;
    // Keyed by stage. The unique_ptr keeps each set at a fixed address, so m_pCurrentSet survives
    // the adding of further stages, but erasing the current stage's entry would leave it dangling.
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapSets;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
    std::shared_ptr<libzarn::IFragmentFilter> m_spGlowFilters[2];
    std::shared_ptr<libzarn::CTween> m_spSelectTween;
    std::shared_ptr<libzarn::CTween> m_spDeselectTween;
    std::vector<EventRecord> m_vecWeek;
    std::shared_ptr<libzarn::CEventListener> m_spReadMoreListener;
    ktvpokerlib::IDailySpecialsPromotionProviderItem* m_pDailyItem = nullptr;
    ktvpokerlib::IPromotionsHelperService* m_pPromotions = nullptr;
    // Holder for the view's own address, meant for callbacks that keep a weak_ptr to it: once the
    // view is gone, lock() yields null instead of a dangling pointer. As the last member it is
    // destroyed first, before the listener and the tweens.
    std::shared_ptr<CDailySpecialsPromoFullView*> m_spLifeline;
};
