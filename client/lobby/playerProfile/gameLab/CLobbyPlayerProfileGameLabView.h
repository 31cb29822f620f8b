/*
 * Turns button messages, table updates and tween completions into moves between a main view and
 * one section's pages. OnMessage is the common entry for messages; its private helpers treat page
 * forwarding, sender messages and broadcasts separately, and the navigation methods work on the
 * current section, sub-section and page. Display objects are kept in one set per stage, with
 * m_pCurrentSet naming the one in use, while pages are cached by internal id across locations.
 * AssignObjects has to succeed before anything may rely on the current set. Visited locations go
 * through the settings keys, so they can be read back later.
 */
#pragma once
// The Game Lab of the player profile (lobby child view 7): a main view of section tiles and the loyalty level, and
// a section view of one section's pages in the bookmarked accordion with its sub-sections list, info popup and
// sounds; asks the Game Lab table for the player's data on show and every configured interval. Message thread.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "client/lobby/container/ILobbySDIContainerChildView.h"
#include "pokerlib/db/CKtvLifeToken.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

// Forward declarations suffice for the pointers below, but std::unique_ptr needs the complete type
// wherever it destroys its object. Code that resets or erases widgets or pages must therefore
// include their full headers.
class CGameLabAccordionPagesAdapter;
class CGameLabSectionWidgetCtrl;
class CGameLabSubSectionsListAdapter;
class IGameLabSectionPage;

namespace libzarn {
class CEventListener;
class CLangLocalizer;
class CListView;
class CTween;
class IAnimateable;
class IJuggler;
class IStage;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {
class CGameLabSectionPagesAccordion;
class IKtvCommonDBUserSettingsTable;
class IKtvPokerDBGameLabDataTable;
class IKtvPokerSoundsManager;
} // namespace ktvpokerlib

class CLobbyPlayerProfileGameLabView : public ILobbySDIContainerChildView {
public:
    static constexpr int VIEW_TYPE = 7;
    // GM_ and ZRM_ ids all travel as plain ints through the same nMessageId parameter, so a new id
    // must differ from the values in both groups.
    static constexpr int GM_KTVPOKER_PROFILE_GAME_LAB_VIEW_SHOWN = 210271;
    static constexpr int GM_KTVPOKER_PROFILE_GAME_LAB_VIEW_HIDDEN = 210272;
    static constexpr int GM_KTVPOKER_GAME_LAB_SECTION_SELECTED = 210273;
    static constexpr int GM_KTVPOKER_GAME_LAB_INFO_BUTTON = 210278;
    static constexpr int GM_KTVPOKER_GAME_LAB_INFO_HIDE_REQUEST = 210279;
    static constexpr int GM_KTVPOKER_GAME_LAB_VIEW_EVENT = 210310;
    static constexpr int ZRM_KTVPOKERLIB_AMBIENT_SOUND_SETTING_CHANGED = 109092;
    static constexpr int ZRM_TALVEK_GAME_LAB_AMBIENT_SOUND = 208392;
    static constexpr int ZRM_KTVPOKERLIB_ACTIVE_GAME_MODULE_CHANGED = 110211;
    static constexpr int ZRM_KTVPOKERLIB_OPEN_GAME_LAB = 110277;
    static constexpr int ZRM_KTVPOKERLIB_GAME_LAB_ACCORDION_CHANGED = 110320;
    static constexpr const char* LEVEL_TEXT_ID = "common.text.levelAbrrevWithNumber";
    // Takes three numbers, each as at least two lower-case hex digits with zero padding: 1, 10 and
    // 2 give "gameLab.infoPopupText.010a02". A value above 255 would need more digits and produce
    // an id of another length.
    static constexpr const char* INFO_TEXT_FORMAT = "gameLab.infoPopupText.%02x%02x%02x";
    // The main view's layout margins as tween properties: left, top, right, bottom.
    static constexpr const char* MARGIN_PROPERTIES[4] = {"layout_marginLeft", "layout_marginTop", "layout_marginRight",
                                                         "layout_marginBottom"};

    // Which page class serves a location of the directory.
    enum class ePageClass {
        SectionPageBase,
        SchoolSectionPageBase,
        SchoolSectionTexasLevel2Page,
        SchoolSectionTexasLevel4Page,
        AchievementsLevelPage,
        HoFLevelPage,
        SectionZentrixPage,
        SectionMttPage,
        Vortan20Level1Page,
        Vortan20Level2Page,
    };
    // Makes the page of a class for a location (the page index is passed for the level classes); a class without
    // a factory is served by CGameLabSectionPageBase.
    using PageFactory = std::function<std::unique_ptr<IGameLabSectionPage>(int32_t nPageIndex)>;

    // Only spRoot and spAccordion share ownership. The other fields are plain pointers that keep
    // nothing alive, so they must not be used after the objects they point to have gone. All start
    // null, and code using a set has to allow for a field that was not filled.
    struct __SDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        libzarn::IDisplayObject* pMainView = nullptr;
        libzarn::ITextField* pLevelText = nullptr;
        libzarn::IDisplayObject* pCloseButton = nullptr;
        libzarn::IDisplayObject* pSectionView = nullptr;
        libzarn::CListView* pSubSectionsList = nullptr;
        libzarn::IDisplayObject* pSectionCloseButton = nullptr;
        libzarn::IDisplayObject* pHomeButton = nullptr;
        std::shared_ptr<ktvpokerlib::CGameLabSectionPagesAccordion> spAccordion;
        libzarn::IDisplayObject* pTouchCover = nullptr;
        libzarn::IDisplayObject* pInfoPopup = nullptr;
        libzarn::ITextField* pInfoPopupText = nullptr;
        libzarn::IDisplayObject* pNextPageButton = nullptr;
        libzarn::IDisplayObject* pPrevPageButton = nullptr;
    };

    CLobbyPlayerProfileGameLabView();
    // Defined out of line because the widget and page types are incomplete here, and destroying
    // their unique_ptr containers needs the full types. The destructor body runs before any member
    // is destroyed, so m_life is still in place during it. Members then go in reverse order of
    // declaration; a new member belongs above m_life, or it would be destroyed before the token
    // has ended.
    ~CLobbyPlayerProfileGameLabView() override;
    // A copy would make no sense: widgets, pages and sets have a single owner, and m_pCurrentSet
    // and m_vecPagesInOrder point at objects owned by this very instance.
    CLobbyPlayerProfileGameLabView(const CLobbyPlayerProfileGameLabView&) = delete;
    CLobbyPlayerProfileGameLabView& operator=(const CLobbyPlayerProfileGameLabView&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    // Only stores the parameters; nothing on screen changes until another method reads them.
    void SetCreationParams(const CKtvVariant& params) override { m_varCreationParams.CopyFrom(params); }
    void SetShowParams(const CKtvVariant& params) override { m_varShowParams.CopyFrom(params); }
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    // Brings the stage along because display sets are looked up by stage: a stage seen before can
    // get its existing set back, while a new one needs its objects built.
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    // 1: the stage had its set; 0: just built; -1: failed (the current set is then null).
    virtual int AssignObjects(libzarn::IStage* pStage, int nOrientation);
    virtual void GetLoyaltyData();
    virtual void UpdateViewUI();
    virtual void CalculateCachedCountValues();
    virtual void SwitchToCurrentSectionViewStatically(int nOrientation);
    // The four floats are outputs in the order of MARGIN_PROPERTIES. This overload starts from a
    // section type and the next from a display object. A subclass overriding just one of them
    // hides the other by name, unless it adds a using declaration.
    virtual bool CalculateMainViewTargetMarginsForTransition(int32_t nSectionType, int nOrientation, float& fLeft,
                                                             float& fTop, float& fRight, float& fBottom);
    virtual void CalculateMainViewTargetMarginsForTransition(libzarn::IDisplayObject* pObject, int nOrientation,
                                                             float& fLeft, float& fTop, float& fRight, float& fBottom);
    // The page of a location, made and created on first use; null when it cannot be made.
    virtual IGameLabSectionPage* GetPageInstance(int32_t nSection, int32_t nSubSection, int32_t nPageIndex);
    // Supplies the key of m_pages, so it must give a different number for each location; two
    // locations with the same id would share one cached page. It also settles the order in which
    // messages are forwarded to the pages.
    virtual uint32_t BuildPageInternalId(int32_t nSection, int32_t nSubSection, int32_t nPageIndex) const;
    virtual void ResetMainViewToDefaultState();
    virtual TKtvString<char> GetCurrentSectionSubSectionLangId(int32_t nPosition) const;
    virtual int32_t GetCodedSubSectionForSettingsKey(int32_t nSection) const;
    virtual int32_t GetCodedPageLocationForSettingsKey(int32_t nSection, int32_t nSubSection) const;
    virtual int32_t GetLastVisitedSectionIndexFromSettings() const;
    virtual int32_t GetLastVisitedSubSectionIndexFromSettings(int32_t nSection) const;
    // Needs the sub-section as well as the section because the last page is remembered for each
    // pair: returning to another sub-section does not have to land on the same page number.
    virtual int32_t GetLastVisitedPageIndexFromSettings(int32_t nSection, int32_t nSubSection) const;
    virtual void SetupAvailableWidgets();
    virtual void ShowInfoPopupByCurrentLocation(bool bShow, libzarn::IDisplayObject* pSender);
    virtual void PlayAmbientSound(bool bRestart);
    virtual void StopAmbientSound();
    virtual void UpdateNavigationControlsVisibility(bool bShow);
    virtual void ShowOrSelectSpecificSectionAndPage(int32_t nSection, int32_t nSubSection, int32_t nPageIndex);

    // The directory's class table.
    static ePageClass PageClassForLocation(int32_t nSection, int32_t nSubSection, int32_t nPageIndex);
    static const char* PageClassName(ePageClass eClass);
    // Static, so a registration applies to all instances of the view. Pages are made on first use
    // and then cached, so a factory registered later has no effect on a page already in m_pages.
    // The factory receives only the page index; section and sub-section must be implied by the
    // class it is registered for.
    static void RegisterPageFactory(ePageClass eClass, PageFactory fnFactory);

    // Read-outs for the adapters and tests.
    int32_t GetCurrentSection() const { return m_nCurrentSection; }
    int32_t GetCurrentSubSection() const { return m_nCurrentSubSection; }
    int32_t GetSubSectionsCount() const { return m_nSubSectionsCount; }
    int32_t GetPagesCount() const { return m_nPagesCount; }
    int32_t GetLoyaltyLevel() const { return m_nLoyaltyLevel; }
    // Returns the field without conversion, so a change to the unit stored in
    // m_nDataUpdateInterval would also change what callers see here.
    int32_t GetDataUpdateIntervalMinutes() const { return m_nDataUpdateInterval; }
    // Tests only whether a polling call is held, so whoever stops the poll must also reset
    // m_spPollingCall or this keeps returning true.
    bool IsPolling() const { return static_cast<bool>(m_spPollingCall); }
    int64_t GetAmbientSoundHandle() const { return m_llAmbientSoundHandle; }
    // Hands out the container itself, not a copy. References to its elements can become invalid
    // when widgets are added or removed, so callers should not keep them. The const applies to the
    // pointers, not to the widgets behind them.
    const std::vector<std::unique_ptr<CGameLabSectionWidgetCtrl>>& GetSectionWidgets() const { return m_vecWidgets; }
    const std::map<uint32_t, std::unique_ptr<IGameLabSectionPage>>& GetCachedPages() const { return m_pages; }
    // Null until a set has been assigned and again after AssignObjects fails, so test it before
    // use.
    const __SDisplayObjectsSet__* GetCurrentSet() const { return m_pCurrentSet; }
    const CKtvVariant* GetSectionConfiguration(int32_t nSection) const;
    const std::shared_ptr<CGameLabSubSectionsListAdapter>& GetSubSectionsListAdapter() const { return m_spListAdapter; }
    const std::shared_ptr<CGameLabAccordionPagesAdapter>& GetAccordionAdapter() const { return m_spAccordionAdapter; }
    libzarn::IStage* GetStage() const { return m_pStage; }

protected:
    // The juggler of the stage's window, where the data poll runs.
    virtual libzarn::IJuggler* GetPollingJuggler() const;

private:
    void ReadConfiguration(const CKtvVariant& configuration);
    void FindObjects(__SDisplayObjectsSet__& set) const;
    void MakeSectionWidgets(libzarn::IStage* pStage);
    void MakeAccordionListeners(ktvpokerlib::CGameLabSectionPagesAccordion& accordion);
    // Serves both ends of a page change: bStarted tells the start from the finish, for which there
    // are two separate listeners.
    void OnPageChangeEdge(bool bStarted);
    void StartPolling();
    // Orientations count from 1 while the array counts from 0: for orientation 2 the right margin
    // lies in m_aStoredMargins[1][2]. Orientation 0 would fall outside the array, so only 1 and 2
    // are valid.
    void StoreMargins(int nOrientation);
    void HideSectionView();
    int ForwardMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload);
    // bHandled is separate from the returned int, so a handled message whose result is 0 can be
    // told from one that was not handled at all.
    int OnSenderMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload, bool& bHandled);
    int OnBroadcastMessage(int nMessageId, const CKtvVariant& payload, bool& bHandled);
    void PlaceInfoPopup(const CKtvVariant& tag, const std::array<int, 4>& bounds);
    // Returns no handle, so a sound started here cannot be stopped through this view later, unlike
    // the ambient sound, whose handle is kept.
    void PlayOnce(const TKtvString<char>& strSoundId) const;
    // Navigation.
    void OnSectionSelected(const CKtvVariant& payload);
    void CloseSection();
    void OnSubSectionChosen(const CKtvVariant& payload);
    void BrowsePage(int nStep);
    void OnAccordionPageChanged(const CKtvVariant& payload);
    void OnOpenRequest(const CKtvVariant& payload);
    void AttachSectionAdapters();
    // Transitions: each completion runs its step under the stage lock while the view lives.
    std::shared_ptr<libzarn::CTween> MakeViewTween(libzarn::IDisplayObject* pObject, int32_t nTime, size_t nEasing) const;
    std::shared_ptr<libzarn::CTween> MakeZoomIntoTween(libzarn::IDisplayObject* pTile);
    // Adapts a step without parameters to a callback that receives a variant. The step never sees
    // that payload, so whatever it needs must already be in the members when the tween ends.
    std::function<void(const CKtvVariant&)> StepCallback(void (CLobbyPlayerProfileGameLabView::*pfnStep)());
    void CrossFadeToSectionView();
    void OnMainViewFadedOut();
    void OnSectionViewFadedIn();
    // Works on a tween supplied by the caller and, being const, cannot store it in
    // m_spMainViewTween itself.
    void AnimateMainViewBack(libzarn::CTween& tween) const;
    void OnSectionViewFadedOut();
    void OnMainViewFadedIn();
    void OnMainViewZoomedBack();
    void PlaceMainViewZoomed();
    // Const covers only this object's own fields; the call can still change stored settings
    // through the table pointer.
    void WriteSetting(const TKtvString<char>& strKey, const CKtvVariant& value) const;
    TKtvString<char> SubSectionKey(int32_t nSection) const;
    TKtvString<char> PageKey(int32_t nSection, int32_t nSubSection) const;
    // Success is reported apart from the value, so a stored 0 is not mistaken for a missing
    // setting.
    bool ReadSetting(const TKtvString<char>& strKey, int32_t& nOut) const;
    // Passes ownership to the caller and, being const, cannot add the page to the cache; that is
    // left to GetPageInstance.
    std::unique_ptr<IGameLabSectionPage> MakePage(int32_t nSection, int32_t nSubSection, int32_t nPageIndex) const;
    // bHas tells a location without creation parameters from one whose parameters are merely
    // empty.
    CKtvVariant PageCreationParams(int32_t nSection, int32_t nSubSection, int32_t nPageIndex, bool& bHas) const;
    const CKtvVariant* SubSectionEntry(const CKtvVariant& section, int32_t nSubSection) const;

    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strIdPrefix;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    // A plain pointer that does not keep the definitions alive.
    CKtvObject* m_pDefinitions = nullptr;
    CKtvVariant m_varShowParams;
    CKtvVariant m_varCreationParams;
    TKtvString<char> m_strPageContainerPrefix;
    CKtvVariant m_configuration;
    std::shared_ptr<libzarn::IAnimateable> m_spPollingCall;
    int32_t m_nDataUpdateInterval = 0;
    TKtvString<char> m_strPageBasePrefix;
    TKtvString<char> m_strPageBookmarkPrefix;
    std::map<int32_t, std::shared_ptr<CKtvVariant>> m_sectionConfigurations;
    int32_t m_nLoyaltyLevel = 0;
    std::shared_ptr<CGameLabSubSectionsListAdapter> m_spListAdapter;
    std::shared_ptr<CGameLabAccordionPagesAdapter> m_spAccordionAdapter;
    // Starts at -1, meaning no section, which leaves 0 free as a section index. Check for it
    // before using the value in a lookup or a settings key.
    int32_t m_nCurrentSection = -1;
    int32_t m_nCurrentSubSection = 0;
    // Starts at 1 rather than 0, so sub-section 0, the default above, is within the count from the
    // start.
    int32_t m_nSubSectionsCount = 1;
    int32_t m_nPagesCount = 0;
    int64_t m_llAmbientSoundHandle = -1;
    std::vector<std::unique_ptr<CGameLabSectionWidgetCtrl>> m_vecWidgets;
    // Owns the pages, while m_vecPagesInOrder holds plain pointers to the same objects, so both
    // must change together. A page made late may belong in the middle: after ids 5 and 9, adding 7
    // gives the order 5, 7, 9. Removing a page here without dropping its pointer there would leave
    // the forwarding with a dangling one.
    std::map<uint32_t, std::unique_ptr<IGameLabSectionPage>> m_pages;
    // The cached pages in internal-id order, as the forwarding walks them.
    std::vector<IGameLabSectionPage*> m_vecPagesInOrder;
    // Each set is allocated separately, so m_pCurrentSet stays valid while sets for other stages
    // are added. Erasing the current one requires m_pCurrentSet to be changed too. The stage
    // pointer used as key does not keep the stage alive.
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_sets;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
    ktvpokerlib::IKtvPokerDBGameLabDataTable* m_pGameLabTable = nullptr;
    ktvpokerlib::IKtvCommonDBUserSettingsTable* m_pSettingsTable = nullptr;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
    ktvpokerlib::IKtvPokerSoundsManager* m_pSoundsManager = nullptr;
    std::array<int32_t, 4> m_anTransitionTimes{300, 300, 400, 50};
    bool m_bAnimationsTogether = true;
    // Six names stand against four times, so the two arrays cannot share one index. By default 0,
    // 4 and 5 are easeIn, and 1 to 3 are easeOut.
    std::array<TKtvString<char>, 6> m_astrTransitionNames{"easeIn", "easeOut", "easeOut", "easeOut", "easeIn", "easeIn"};
    std::shared_ptr<libzarn::CTween> m_spMainViewTween;
    std::shared_ptr<libzarn::CTween> m_spSectionViewTween;
    // Per orientation (index orientation - 1): left, top, right, bottom.
    std::array<std::array<float, 4>, 2> m_aStoredMargins{};
    // Equal factors on both axes keep the proportions; at 2.0 by 2.0 an area of 300 by 200 is
    // drawn as 600 by 400.
    std::array<double, 2> m_adZoomScaleX{2.0, 2.0};
    std::array<double, 2> m_adZoomScaleY{2.0, 2.0};
    std::shared_ptr<libzarn::CEventListener> m_spLayoutListener;
    std::shared_ptr<libzarn::CEventListener> m_spPageChangeStartedListener;
    std::shared_ptr<libzarn::CEventListener> m_spPageChangeFinishedListener;
    libzarn::IDisplayObject* m_pInfoPopupSender = nullptr;
    TKtvString<char> m_strSoundFeatureId = "gamelab";
    TKtvString<char> m_strAmbientSoundId = "gamelabAmbient";
    TKtvString<char> m_strEnterSectionSoundId = "gamelabEnterSection";
    TKtvString<char> m_strExitSectionSoundId = "gamelabExitSection";
    TKtvString<char> m_strSubSectionChangeSoundId = "gamelabSectionSubTypeSwitchStart";
    // Complete as it stands, since there is one last section; the two formats below need numbers
    // filled in, as SubSectionKey and PageKey take them.
    TKtvString<char> m_strLastSectionKey;
    TKtvString<char> m_strSubSectionKeyFormat;
    TKtvString<char> m_strPageKeyFormat;
    // Ends first: a poll or listener that runs meanwhile finishes before the members go.
    ktvpokerlib::CKtvLifeToken m_life;
};
