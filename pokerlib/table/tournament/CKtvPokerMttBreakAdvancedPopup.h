/*
 * Declares a popup that combines a countdown with pages made on demand. The configuration yields
 * sub-page records, the page switch asks the nested adapter for a page by index, and the popup has
 * the subclass create it on first request and then keeps it. Display objects are held in one set
 * per stage, with m_pSet pointing at the set in use. Create comes before Show, and SetTournamentId
 * and SetOpenedManually before the Show(true) they are meant for, because that call reads both
 * values.
 */
#pragma once
// The advanced break popup of a tournament table: a counter that changes colour near the break's end, the game
// and stakes, and configured tab pages that a subclass creates; closes at the break's end (less a lead time).

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/displayobj/pages/IPageSwitchAdapter.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CButton;
class CLangLocalizer;
class CPageSwitch;
class IDisplayObject;
class IStage;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvClockTextControl;
class IKtvCommonDBUserLocalSettingsTable;
class IKtvPokerDBTournamentsDataTable;
class IKtvPokerMttBreakAdvancedPopupPage;
class IKtvPokerTablesManager;

// A subclass has to supply CreateNewSubPageInstance; the other protected methods have working
// defaults it can override. The popup owns its pages, while the stage, tables, definitions and
// display objects are raw pointers it does not delete.
class CKtvPokerMttBreakAdvancedPopup : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    static constexpr int TIMER_MS = 500;
    // Has no alpha, so OpaqueColor turns it into 0xFFFFFFFF when drawn; the closing colour below
    // already has alpha 0xFF and is used unchanged.
    static constexpr uint32_t DEFAULT_COUNTER_COLOR = 0x00FFFFFF;
    static constexpr uint32_t DEFAULT_CLOSE_TO_END_COLOR = 0xFFFF0000;
    static constexpr uint64_t DEFAULT_COLOR_THRESHOLD_SECONDS = 59;
    // Most pages a configuration may list and most select-page buttons looked for.
    static constexpr size_t MAX_PAGES = 64;
    // Key of a boolean in the local settings. It must be stored as false for the first-break page
    // to be considered; ChooseInitialPage then sets it to true.
    static constexpr const char* FIRST_BREAK_SETTING = "firstmttbreakofthesessionopened";

    // One accepted entry of the configured page list. Its place in m_vecSubPages is the page index
    // used throughout, which can be lower than nPosition, the place in the configured list: if
    // entry 0 is filtered out, entry 1 gets page index 0.
    struct __SSubPageData__ {
        int32_t nKind = 0;
        int32_t nPosition = 0;
        TKtvString<char> strText;
        TKtvString<char> strInfoTextLangId;
        CKtvVariant creationParams;
        CKtvVariant showParams;
        // Points to a value reached through m_varSupportedPages and not owned here; null if the
        // entry has no button properties.
        const CKtvVariant* pSelectButtonProperties = nullptr;
    };

    // The objects found on one stage, not owned. A member is null if the stage has no such object
    // or it is of another type.
    struct __SDisplayObjectsSet__ {
        libzarn::IDisplayObject* pRoot = nullptr;
        libzarn::IDisplayObject* pExitButton = nullptr;
        libzarn::CPageSwitch* pPageSwitch = nullptr;
        libzarn::IDisplayObject* pInfoTextObject = nullptr;
        libzarn::ITextField* pInfoText = nullptr;
        libzarn::IDisplayObject* pTextCounterObject = nullptr;
        libzarn::ITextField* pTextCounter = nullptr;
        libzarn::ITextField* pTextGameTypeInfo = nullptr;
        libzarn::ITextField* pTextGameStakeInfo = nullptr;
        libzarn::IDisplayObject* pContainerPageButtons = nullptr;
        std::vector<libzarn::CButton*> vecSelectPageButtons;
        // The buttons that have a normal texture, in their original order. SetupButtons rebuilds
        // the list, and clicks are matched against it.
        std::vector<libzarn::CButton*> vecShownSelectPageButtons;
        bool bBound = false;
    };

    // Stands between the page switch and the popup and is shared by both, so it can outlive the
    // popup. After Detach it reports 0 pages and returns null containers.
    class CPageSwitchAdapter : public libzarn::IPageSwitchAdapter {
    public:
        explicit CPageSwitchAdapter(CKtvPokerMttBreakAdvancedPopup* pPopup) : m_pPopup(pPopup) {}
        int GetPagesCount() override;
        std::shared_ptr<libzarn::IDisplayObject> GetPageContainerInstance(int index) override;
        void DetachPage(int index, const std::shared_ptr<libzarn::IDisplayObject>& page) override;
        // The popup is gone: no pages from now on.
        void Detach() { m_pPopup = nullptr; }

    private:
        CKtvPokerMttBreakAdvancedPopup* m_pPopup;
    };

    CKtvPokerMttBreakAdvancedPopup();
    // Defined in the .cpp, where the page type is complete: the unique_ptr members could not
    // delete a type that is merely forward-declared here.
    ~CKtvPokerMttBreakAdvancedPopup() override;
    // A copy would share an adapter that points back to the first popup, so copying is ruled out.
    CKtvPokerMttBreakAdvancedPopup(const CKtvPokerMttBreakAdvancedPopup&) = delete;
    CKtvPokerMttBreakAdvancedPopup& operator=(const CKtvPokerMttBreakAdvancedPopup&) = delete;

    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    // Tells the logical state: during an orientation change it stays true although the root is
    // hidden.
    bool GetVisible() const override { return m_bShown; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;

    virtual int GetPagesCount() const { return static_cast<int>(m_vecSubPages.size()); }
    // Just stores the ID; the tournament's data is read at the next opening or orientation change.
    virtual void SetTournamentId(uint64_t uTournamentId) { m_uTournamentId = uTournamentId; }
    // Has to be set before Show(true), which already uses it to decide whether the break is over.
    // Closing resets it.
    virtual void SetOpenedManually(bool bManually) { m_bOpenedManually = bManually; }
    virtual void SetGameStakeText(const TKtvString<char>& strText);

    uint64_t GetTournamentId() const { return m_uTournamentId; }
    bool IsOpenedManually() const { return m_bOpenedManually; }
    int32_t GetCurrentPageIndex() const { return m_nCurrentIndex; }
    uint64_t GetCounterEndTime() const { return m_uEndTime; }
    uint64_t GetAutoCloseLead() const { return m_uAutoCloseLead; }
    uint32_t GetCounterDefaultColor() const { return m_uCounterDefaultColor; }
    uint32_t GetCounterCloseToEndColor() const { return m_uCounterCloseToEndColor; }
    const std::vector<__SSubPageData__>& GetSubPages() const { return m_vecSubPages; }
    size_t GetCreatedPagesCount() const { return m_vecPages.size(); }
    int32_t GetOpenedTablesLimit() const { return m_nOpenedTablesLimit; }
    // A colour of the configuration as drawn: a colour without alpha is opaque.
    static uint32_t OpaqueColor(uint32_t uColor) { return (uColor >> 24) == 0 ? (uColor | 0xFF000000u) : uColor; }

protected:
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void OnTimerTick();
    // Stores the end and starts the timer, or closes the popup for 0 or an end already reached.
    virtual void SetCounterEndTime(uint64_t uEnd);
    virtual void SetupButtons();
    virtual void SetButtonHighlightState(int nIndex, bool bState);
    virtual void UpdateButtonsHighlightStates(int nIndex);
    virtual void CreateUIElements();
    virtual void UpdateUI();
    virtual void UpdateTournamentData();
    virtual void ReadConfigurationData(const CKtvVariant& configuration);
    // The popup takes ownership of the returned page. Null counts as a permanent failure for that
    // sub-page.
    virtual IKtvPokerMttBreakAdvancedPopupPage* CreateNewSubPageInstance(const __SSubPageData__& record) = 0;
    virtual void SelectPage(int nIndex);
    virtual void SetupAvailablePages();
    // Called each time the page switch asks for the page, just before SetShowParams, so a subclass
    // can add current values to the parameters.
    virtual void SetupPageShowParamsBeforePageShow(const __SSubPageData__& /*record*/, CKtvVariant& /*params*/) {}

    // For subclasses: where pages are created and with what.
    libzarn::IDisplayObject* GetPagesParent() const;
    CKtvObject* GetDefinitions() const { return m_pDefinitions; }

private:
    friend class CPageSwitchAdapter;
    std::shared_ptr<libzarn::IDisplayObject> PageContainer(int nIndex);
    void DetachPageAt(int nIndex);
    IKtvPokerMttBreakAdvancedPopupPage* PageFor(int nIndex) const;
    // Whether the break counts as over at this moment (the lead applies unless opened manually).
    bool IsBreakOver(uint64_t uEnd) const;
    void ChooseInitialPage();
    int PositionOfKind(int32_t nKind) const;
    void ShowInfoText(int nIndex);
    TKtvString<char> Localized(const char* pszKey) const;

    IKtvPokerDBTournamentsDataTable* m_pTournamentsTable = nullptr;
    IKtvPokerTablesManager* m_pTablesManager = nullptr;
    IKtvCommonDBUserLocalSettingsTable* m_pLocalSettings = nullptr;
    uint64_t m_uTournamentId = 0;
    int32_t m_nOpenedTablesLimit = 0;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bShown = false;
    TKtvString<char> m_strBaseName;
    bool m_bOpenedManually = false;
    CKtvObject* m_pDefinitions = nullptr;
    // End of the break on the same time scale as CDateTimeUtil::GetTimestamp; 0 while unknown.
    uint64_t m_uEndTime = 0;
    // Index into m_vecSubPages, or -1 if no page is current. It survives closing, so the next
    // opening can return to the same page.
    int32_t m_nCurrentIndex = -1;
    uint64_t m_uAutoCloseLead = 0;
    uint32_t m_uCounterDefaultColor = DEFAULT_COUNTER_COLOR;
    uint32_t m_uCounterCloseToEndColor = DEFAULT_CLOSE_TO_END_COLOR;
    uint64_t m_uColorThreshold = DEFAULT_COLOR_THRESHOLD_SECONDS;
    std::vector<std::unique_ptr<IKtvPokerMttBreakAdvancedPopupPage>> m_vecPages;
    // Runs parallel to m_vecPages, in order of creation: if page 2 is opened before page 0, this
    // holds {2, 0}. Both lists must grow together, or PageFor returns the wrong page.
    std::vector<int32_t> m_vecPageIndexes;
    // Sub-pages whose page could not be created: not tried again while the popup lives.
    std::vector<int32_t> m_vecFailedPageIndexes;
    std::shared_ptr<CKtvClockTextControl> m_spClock;
    TKtvStageRecords<__SDisplayObjectsSet__> m_sets;
    __SDisplayObjectsSet__* m_pSet = nullptr;
    CKtvVariant m_varSupportedPages;
    bool m_bHasSupportedPages = false;
    std::shared_ptr<CPageSwitchAdapter> m_spAdapter;
    std::vector<__SSubPageData__> m_vecSubPages;
    // True after the first attempt, even if that gave no pages; the list is not rebuilt.
    bool m_bSubPagesBuilt = false;
    int32_t m_nFirstBreakPageId = 0;
    int32_t m_nDefaultPageId = 0;
    TKtvString<char> m_strGameType;
    TKtvString<char> m_strStake;
    libzarn::CLangLocalizer* m_pLangLocalizer = nullptr;
    // True between the two orientation calls; meanwhile DetachPageAt does nothing.
    bool m_bOrientationChanging = false;
};

} // namespace ktvpokerlib
