// The hand-history tab's objects, showing and hiding, the filters and their labels, the sort headers, the waiting
// screen and the search field's background that follows the field.

#include "client/lobby/history/CLobbyHistoryViewPageHandHistoryTabView.h"

#include "client/lobby/history/CHistoryViewFilterGamesPopup.h"
#include "client/lobby/history/CLobbyHistoryViewPageBase.h"
#include "client/lobby/history/HistoryMessageIds.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/layouts/CScrollLayout.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/text/CEditBox.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/services/export/IKtvPokerHandHistoryExportService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using Tab = CLobbyHistoryViewPageHandHistoryTabView;

namespace {

// An object of another type than T counts as missing, because the cast then gives null as well.
// pStage must not be null.
template <typename T>
T* Find(libzarn::IStage* pStage, const std::string& strName, libzarn::IDisplayObject* pRoot)
{
    return dynamic_cast<T*>(pStage->GetDisplayObject(TKtvString<char>(strName.c_str()), pRoot));
}

// Accepts null, so the result of a lookup can be passed straight in. An empty string still counts
// as text.
bool IsText(const CKtvVariant* pValue)
{
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING;
}

void SetVisible(libzarn::IDisplayObject* pObject, bool bVisible)
{
    if (pObject)
        pObject->SetVisible(bVisible);
}

} // namespace

// Both sources are optional. Without the export service its pointer stays null, and without the
// config table the service base stays empty and the replayer flag false.
Tab::CLobbyHistoryViewPageHandHistoryTabView(CLobbyHistoryViewPageBase* pPage) : m_pPage(pPage)
{
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IKtvPokerHandHistoryExportService::IID,
                                                                &pService))
        m_pExportService = static_cast<ktvpokerlib::IKtvPokerHandHistoryExportService*>(pService);
    if (std::shared_ptr<ktvpokerlib::IKtvCommonDBAppConfigTable> spConfig =
            ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableAppConfig()) {
        CKtvVariant value;
        // The variant is reused for both keys, so it is read only after a successful GetValue;
        // otherwise the first key's value could be taken for the second's.
        if (spConfig->GetValue("pokercapi", value))
            m_strServiceBase = dbread::String(&value);
        if (spConfig->GetValue("enableReplayerHandHistorySerializedData", value))
            m_bReplayerSerializedData = dbread::Bool(&value);
    }
}

Tab::~CLobbyHistoryViewPageHandHistoryTabView()
{
    // The stage may have gone first (its tree at shut-down): it is locked below only while it still lives.
    const std::shared_ptr<libzarn::IStage> spStage = m_weakStage.Lock();
    // The raw pointer becomes null when the stage is gone, so the clean-up below cannot reach a
    // dead stage through it. spStage keeps a living one alive to the end of the destructor.
    m_pStage = spStage.get();
    AbortDetailsRequest();
    m_life.End();
    m_spLayoutListener.reset();
    // The list view may hold the provider longer than the tab lives.
    if (m_spProvider)
        m_spProvider->DetachOwner();
}

// Without a device object the fixed orientation value 2 is used, so callers get a result in either
// case.
libzarn::IDevice::eDeviceOrientation Tab::DeviceOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? pDevice->GetDeviceOrientation() : static_cast<libzarn::IDevice::eDeviceOrientation>(2);
}

// Without an application object or a localizer the key itself is returned, so a label shows the
// key and not a blank.
TKtvString<char> Tab::Localized(const char* pszKey) const
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CLangLocalizer* pLocalizer = pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr;
    return pLocalizer ? pLocalizer->GetText(pszKey, true) : TKtvString<char>(pszKey);
}

TKtvString<char> Tab::ErrorText() const
{
    return Localized("lobby.historyView.errorOccuried") + "\n" + Localized("lobby.historyView.tapMessageToContinue");
}

bool Tab::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions)
{
    // m_spProvider doubles as the "already created" mark. The container must be on a stage by now,
    // since that stage becomes the tab's own.
    if (!spContainer || !pDefinitions || m_spProvider || !spContainer->GetStage())
        return false;
    const TKtvString<char> strPrefix =
        dbread::String(dbread::Find(m_varCreationParams, "handHistoryContainerDefPrefix"));
    const CKtvVariant* pProviderPrefix = dbread::Find(m_varCreationParams, "handsListDataProviderPrefix");
    if (strPrefix.empty() || !IsText(pProviderPrefix))
        return false;
    const TKtvString<char> strListId =
        dbread::String(dbread::Find(m_varCreationParams, "tableTypesSelectorTypesListDefId"));
    // The list of table types is optional: when it is absent the pointer stays null and the table
    // type label is left empty.
    if (!strListId.empty() && pDefinitions->GetParameter(strListId, m_varTableTypesList))
        m_pTableTypesList = &m_varTableTypesList;
    // The provider gets a bare pointer to the tab, which is why the destructor has to detach it.
    auto spProvider = std::make_shared<CLobbyHistoryPageHandsListDataProvider>(this);
    if (!spProvider->Initialize(pDefinitions, dbread::String(pProviderPrefix)))
        return false;
    // These members are set only after the provider has initialised, so after a failed Create
    // m_spProvider is still null and Create can be called again.
    m_strContainerPrefix = strPrefix;
    m_spProvider = std::move(spProvider);
    m_pDefinitions = pDefinitions;
    m_pStage = spContainer->GetStage();
    m_weakStage.Set(m_pStage);
    return true;
}

// Sets are built once per stage and then reused, so the orientation counts only at the first build
// for a stage. A failed build leaves the current set null and is not stored, so the next call
// tries again.
void Tab::AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (!pStage)
        return;
    if (const auto it = m_mapObjectSets.find(pStage); it != m_mapObjectSets.end()) {
        m_pCurrentSet = it->second.get();
        return;
    }
    m_pCurrentSet = BuildObjectsSet(pStage, eOrientation);
}

Tab::__SDisplayObjectsSet__* Tab::BuildObjectsSet(libzarn::IStage* pStage,
                                                   libzarn::IDevice::eDeviceOrientation eOrientation)
{
    std::shared_ptr<libzarn::IDisplayObject> spRoot =
        m_pPage ? m_pPage->CreateTabRoot(m_pDefinitions, m_strContainerPrefix, eOrientation) : nullptr;
    if (!spRoot)
        return nullptr;
    // The prefix must be known before FindObjects, which puts it before each name: a root id "hh"
    // makes it look for "hhFilterDay". It is taken from the first root that has an id and then
    // kept, so the roots of later stages must name their objects with the same prefix.
    if (m_strObjectNamePrefix.empty() && spRoot->GetID())
        m_strObjectNamePrefix = spRoot->GetID();
    auto upSet = std::make_unique<__SDisplayObjectsSet__>();
    // Only a raw pointer is kept and spRoot ends with this function, so the root must be owned
    // elsewhere for as long as the set is used.
    upSet->m_pRoot = spRoot.get();
    FindObjects(*upSet, pStage);
    if (upSet->m_pHandsList && upSet->m_pHandsListScrollBar)
        upSet->m_pHandsList->SetExternalScrollbar(upSet->m_pHandsListScrollBar->GetSelfDisplayObjectPtr());
    SetVisible(upSet->m_pDetailsCopyButton, true);
    // The padding is only ever switched on here. Without an enabled exporter it keeps the
    // visibility its definition gave it.
    if (m_pExportService && m_pExportService->IsExporterEnabled())
        SetVisible(Find<libzarn::IDisplayObject>(pStage, std::string(m_strObjectNamePrefix.c_str()) + "TabControlPadding",
                                                 upSet->m_pRoot),
                   true);
    // Taken before the move, which empties upSet. The set itself stays at the same address, so the
    // pointer remains valid.
    __SDisplayObjectsSet__* pSet = upSet.get();
    m_mapObjectSets[pStage] = std::move(upSet);
    return pSet;
}

// Nothing is reported when an object is not found: its pointer stays null, and the code that uses
// the set checks for that. A layout may therefore leave out parts of the tab.
void Tab::FindObjects(__SDisplayObjectsSet__& set, libzarn::IStage* pStage)
{
    const std::string n = m_strObjectNamePrefix.c_str();
    libzarn::IDisplayObject* pRoot = set.m_pRoot;
    set.m_pFilterDayButton = Find<libzarn::IDisplayObject>(pStage, n + "FilterDay", pRoot);
    set.m_pFilterDayText = Find<libzarn::CTextField>(pStage, n + "FilterDayText", pRoot);
    set.m_pFilterGameButton = Find<libzarn::IDisplayObject>(pStage, n + "FilterBuyIn", pRoot);
    set.m_pFilterGameText = Find<libzarn::CTextField>(pStage, n + "FilterBuyInText", pRoot);
    set.m_pSearchLayout = Find<libzarn::IDisplayObject>(pStage, n + "LayoutHandIdSearch", pRoot);
    set.m_pSearchBackground = Find<libzarn::IDisplayObject>(pStage, n + "BackgroundHandIdSearch", pRoot);
    set.m_pHandIdInput = Find<libzarn::CEditBox>(pStage, n + "HandIdInput", pRoot);
    set.m_pSearchButton = Find<libzarn::IDisplayObject>(pStage, n + "FilterButtonHandIdSearch", pRoot);
    set.m_pTableTypeButton = Find<libzarn::IDisplayObject>(pStage, n + "FilterButtonTableTypeSelector", pRoot);
    set.m_pTableTypeText = Find<libzarn::CTextField>(pStage, n + "FilterTextTableTypeSelector", pRoot);
    // Columns are numbered from 0 without gaps, and the first missing number ends the search: with
    // columns 0, 1 and 3 defined, only 0 and 1 are found. The position in the vector is the column
    // index used for sorting.
    for (int i = 0;; ++i) {
        libzarn::IDisplayObject* pHeader =
            Find<libzarn::IDisplayObject>(pStage, n + "HeaderSortableColumn" + std::to_string(i), pRoot);
        if (!pHeader)
            break;
        set.m_vecSortableHeaders.push_back(pHeader);
    }
    // Indicators pair with headers by index, but the two vectors may differ in length;
    // SetIndicator checks for that.
    for (int i = 0;; ++i) {
        auto* pIndicator = Find<libzarn::CImage>(pStage, n + "ColumnSortOrderIndicator" + std::to_string(i), pRoot);
        if (!pIndicator)
            break;
        set.m_vecSortIndicators.push_back(pIndicator);
    }
    set.m_pHandsList = Find<libzarn::CListView>(pStage, n + "HandsList", pRoot);
    set.m_pHandsListScrollBar = Find<libzarn::IDisplayObject>(pStage, n + "HandsListScrollBar", pRoot);
    set.m_bSeparatedDetails = dbread::Bool(dbread::Find(pRoot->GetTag(), "separatedHandHistoryDetailsView"));
    set.m_pDetailsView = Find<libzarn::IDisplayObject>(pStage, n + "HandDetailsView", pRoot);
    set.m_pDetailsHeader = Find<libzarn::IDisplayObject>(pStage, n + "HandItemContainer", pRoot);
    set.m_pDetailsCloseButton = Find<libzarn::IDisplayObject>(pStage, n + "DetailsViewButtonClose", pRoot);
    set.m_pDetailsReplayButton = Find<libzarn::IDisplayObject>(pStage, n + "DetailsViewButtonOpenReplayer", pRoot);
    set.m_pDetailsCopyButton = Find<libzarn::IDisplayObject>(pStage, n + "DetailsViewButtonCopy", pRoot);
    set.m_pDetailsScrollArea = Find<libzarn::CScrollLayout>(pStage, n + "DetailsViewList", pRoot);
    set.m_pDetailsText = Find<libzarn::CTextField>(pStage, n + "DetailsViewTextDetails", pRoot);
    set.m_pPrevHandButton = Find<libzarn::IDisplayObject>(pStage, n + "DetailsButtonPrevHand", pRoot);
    set.m_pNextHandButton = Find<libzarn::IDisplayObject>(pStage, n + "DetailsButtonNextHand", pRoot);
    set.m_pWaitingContainer = Find<libzarn::IDisplayObject>(pStage, n + "WaitingContainer", pRoot);
    // The animation is reached through its interface and not by a cast to a class, so any display
    // object that offers the interface will do.
    if (libzarn::IDisplayObject* pAnimation = Find<libzarn::IDisplayObject>(pStage, n + "WaitingAnimation", pRoot))
        set.m_pWaitingAnimation =
            static_cast<libzarn::IAnimation*>(pAnimation->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION));
    set.m_pWaitingText = Find<libzarn::CTextField>(pStage, n + "WaitingText", pRoot);
}

// False means that nothing was done: the tab is already in the wanted state, or there is no stage
// because Create has not succeeded.
bool Tab::Show(bool bShow)
{
    if (bShow == m_bVisible || !m_pStage)
        return false;
    bool bRequest = false;
    {
        ktvpokerlib::CKtvStageLock lock(m_pStage);
        if (bShow)
            bRequest = ShowObjects();
        else
            HideObjects();
        // Set after the objects are ready. Until then the layout handler sees the tab as hidden
        // and returns early.
        m_bVisible = bShow;
    }
    // The list asks for its pages with the stage unlocked: lending a listener may wait for an answer that needs it.
    if (bRequest)
        RequestHandsList();
    return true;
}

// Runs under the stage lock taken by Show. The result tells Show whether to request hands, which
// needs both a list object and a provider.
bool Tab::ShowObjects()
{
    const libzarn::IDevice::eDeviceOrientation eOrientation = DeviceOrientation();
    AssignObjects(m_pStage, eOrientation);
    SubscribeToStageLayoutRecalculatedEvent(m_pStage);
    // 0 means that no day was picked yet. A picked day survives hiding, so the tab opens on it
    // again.
    if (m_uSelectedDate == 0)
        m_uSelectedDate = CLobbyHistoryPageHandsListDataProvider::GetTodayStart();
    // Applied at each showing: a numeric "tableType" in the show parameters replaces the type that
    // was selected before the tab was hidden.
    if (const CKtvVariant* pType = dbread::Find(m_varShowParams, "tableType"); dbread::IsNumber(pType))
        m_nTableType = dbread::Int(pType);
    UpdateFilterLabels();
    // The column is worked out again from the stored sort value, because the headers of this
    // stage's set may be in another order than those of the previous one.
    SetupSortByColumn(GetSortByColumnIndexByInternalValue(m_nSortValue));
    const bool bList = m_pCurrentSet && m_pCurrentSet->m_pHandsList && m_spProvider;
    if (bList) {
        // The provider gets its sort order before it is attached, so the list does not start with
        // rows in an outdated order.
        m_spProvider->SetSortParameters(m_nSortValue, m_bSortReversed);
        // When the orientation call returns false, the observers are notified here instead.
        if (!m_spProvider->NotifyOrientationChanged(static_cast<int>(eOrientation)))
            m_spProvider->NotifyObserversOnChanged();
        m_pCurrentSet->m_pHandsList->SetDataProvider(m_spProvider);
        m_pCurrentSet->m_pHandsList->SetVisible(true);
    }
    ShowStoredDetailsText();
    SetVisible(m_pCurrentSet ? m_pCurrentSet->m_pRoot : nullptr, true);
    return bList;
}

// Undoes ShowObjects under the same lock: running requests are cancelled and the list lets go of
// the provider. The day, the table type and the sort order are kept for the next showing, while
// the typed hand id and the game filter are cleared.
void Tab::HideObjects()
{
    SetVisible(m_pCurrentSet ? m_pCurrentSet->m_pRoot : nullptr, false);
    AbortDetailsRequest();
    m_spLayoutListener.reset();
    HideHandDetailsView();
    if (m_pCurrentSet && m_pCurrentSet->m_pHandIdInput)
        m_pCurrentSet->m_pHandIdInput->SetText("");
    if (m_spProvider)
        m_spProvider->CancelActivities();
    if (m_pCurrentSet && m_pCurrentSet->m_pHandsList)
        m_pCurrentSet->m_pHandsList->SetDataProvider(nullptr);
    if (m_upGamesPopup) {
        m_upGamesPopup->Show(false);
        ResetGameFilter();
    }
}

// The popup's choice and m_nGameFilter have to be reset together: the label takes its text from
// the popup but decides by the number whether to show it.
void Tab::ResetGameFilter()
{
    if (m_upGamesPopup)
        m_upGamesPopup->ResetFilter();
    m_nGameFilter = 0;
}

// The text belongs to the tab and not to the field, so it can be put into whichever stage's set is
// current.
void Tab::ShowStoredDetailsText()
{
    if (m_pCurrentSet && m_pCurrentSet->m_pDetailsText)
        m_pCurrentSet->m_pDetailsText->SetText(m_strDetailsText);
}

void Tab::RequestHandsList()
{
    if (!m_spProvider)
        return;
    CKtvVariant payload;
    // "buyIn" is sent only once the popup exists, and is then 0 when no game is chosen. Before
    // that the request holds just the table type (-1 when none was set) and the day.
    if (m_upGamesPopup)
        payload.AddToMap("buyIn", static_cast<int>(m_nGameFilter));
    payload.AddToMap("tableType", static_cast<int>(m_nTableType));
    payload.AddToMap("selectedDate", static_cast<unsigned long long>(m_uSelectedDate));
    // The waiting screen appears only when RequestData returns true; otherwise the filters stay
    // usable.
    if (m_spProvider->RequestData(payload))
        ShowWaitingScreen(Localized("lobby.historyView.retrievingHandsData"), true);
}

void Tab::UpdateFilterLabels()
{
    if (!m_pCurrentSet)
        return;
    // The pattern writes day, month and four-digit year, so 5 March 2024 reads 05.03.2024.
    if (m_pCurrentSet->m_pFilterDayText)
        m_pCurrentSet->m_pFilterDayText->SetText(ktvpokerlib::CDateTimeUtil::FormatTimestamp(
            static_cast<int64_t>(m_uSelectedDate), "%d.%m.%Y", true, false, true));
    // A filter of 0 means that no game is chosen, and the general buy-in caption is shown. The
    // popup is checked too, since the text comes from it.
    if (m_pCurrentSet->m_pFilterGameText)
        m_pCurrentSet->m_pFilterGameText->SetText(m_nGameFilter != 0 && m_upGamesPopup
                                                      ? m_upGamesPopup->GetSelectedFilterText()
                                                      : Localized("jpSNGMainSelectionView.pageSelectGame.label.buyIn"));
    if (!m_pCurrentSet->m_pTableTypeText)
        return;
    TKtvString<char> strLabel;
    // Looks for the entry whose "tableType" equals the current type; a "langId" takes precedence
    // over a plain "text". The loop does not stop at a match, so the last of several equal entries
    // wins, and with no match the label becomes empty.
    if (dbread::IsVector(m_pTableTypesList))
        for (const auto& spItem : m_pTableTypesList->AsVector()) {
            const CKtvVariant* pType = spItem ? dbread::Find(*spItem, "tableType") : nullptr;
            if (!dbread::IsNumber(pType) || dbread::Int(pType) != m_nTableType)
                continue;
            if (const CKtvVariant* pLangId = dbread::Find(*spItem, "langId"); IsText(pLangId))
                strLabel = Localized(dbread::String(pLangId).c_str());
            else
                strLabel = dbread::String(dbread::Find(*spItem, "text"));
        }
    m_pCurrentSet->m_pTableTypeText->SetText(strLabel);
}

bool Tab::SetupSortByColumn(uint64_t uColumn)
{
    if (!m_pCurrentSet || m_pCurrentSet->m_vecSortableHeaders.empty())
        return false;
    bool bResult = true;
    // With three headers, index 5 falls back to column 0, not reversed, and the result is false.
    if (uColumn >= m_pCurrentSet->m_vecSortableHeaders.size()) {
        uColumn = 0;
        m_bSortReversed = false;
        bResult = false;
    }
    m_uSortColumnIndex = uColumn;
    const CKtvVariant* pValue =
        dbread::Find(m_pCurrentSet->m_vecSortableHeaders[uColumn]->GetTag(), "sortByInternalValue");
    // Only the sort values 0 to 2 are accepted. A header tagged 7 switches to column 0, value 0,
    // not reversed. The result stays true in that case, because it reports on the index and not on
    // the tag.
    if (dbread::IsNumber(pValue) && dbread::Int(pValue) >= 0 && dbread::Int(pValue) < 3) {
        m_nSortValue = dbread::Int(pValue);
    } else {
        m_uSortColumnIndex = 0;
        m_nSortValue = 0;
        m_bSortReversed = false;
    }
    // Shows the new indicator but hides no other, so a caller that changes the column must hide
    // the old one first.
    SetIndicator(m_uSortColumnIndex, true);
    return bResult;
}

// The flip follows m_bSortReversed, so the direction must be set before this call. A column
// without an indicator is skipped.
void Tab::SetIndicator(uint64_t uColumn, bool bVisible)
{
    if (!m_pCurrentSet || uColumn >= m_pCurrentSet->m_vecSortIndicators.size())
        return;
    libzarn::CImage* pIndicator = m_pCurrentSet->m_vecSortIndicators[uColumn];
    pIndicator->SetFlipTextureV(m_bSortReversed);
    pIndicator->SetVisible(bVisible);
}

// The reverse of the tag lookup in SetupSortByColumn: with headers tagged 2, 0, 1 the value 1
// gives index 2. A value found on no header gives 0, the same as a match on the first column.
uint64_t Tab::GetSortByColumnIndexByInternalValue(int32_t nValue)
{
    if (!m_pCurrentSet)
        return 0;
    for (size_t i = 0; i < m_pCurrentSet->m_vecSortableHeaders.size(); ++i) {
        const CKtvVariant* pValue = dbread::Find(m_pCurrentSet->m_vecSortableHeaders[i]->GetTag(), "sortByInternalValue");
        if (dbread::IsNumber(pValue) && dbread::Int(pValue) == nValue)
            return i;
    }
    return 0;
}

void Tab::OnSortHeaderClick(uint64_t uColumn)
{
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    // A click on the current column turns the direction round; a click on another column normally
    // keeps the direction and changes only the sort value.
    if (uColumn == m_uSortColumnIndex) {
        m_bSortReversed = !m_bSortReversed;
        SetIndicator(uColumn, true);
    } else {
        // Must come before SetupSortByColumn, which overwrites the index of the old column.
        SetIndicator(m_uSortColumnIndex, false);
        SetupSortByColumn(uColumn);
    }
    if (m_spProvider) {
        m_spProvider->SetSortParameters(m_nSortValue, m_bSortReversed);
        // The selection is a row position, and after sorting another hand may stand there, so it
        // is cleared. The observers are told last, when the order and the selection are both set.
        m_spProvider->SetSelectedRow(-1);
        m_spProvider->NotifyObserversOnChanged();
    }
}

// Covers the filter buttons, the search field and the list. The sort headers and the details
// buttons are not included.
void Tab::SetFiltersTouchable(bool bTouchable)
{
    if (!m_pCurrentSet)
        return;
    for (libzarn::IDisplayObject* pButton : {m_pCurrentSet->m_pFilterGameButton, m_pCurrentSet->m_pFilterDayButton,
                                             m_pCurrentSet->m_pSearchButton, m_pCurrentSet->m_pTableTypeButton})
        if (pButton)
            pButton->SetTouchable(bTouchable);
    if (m_pCurrentSet->m_pHandIdInput)
        m_pCurrentSet->m_pHandIdInput->SetEnabled(bTouchable);
    if (m_pCurrentSet->m_pHandsList)
        m_pCurrentSet->m_pHandsList->SetEnabled(bTouchable);
}

void Tab::ShowWaitingScreen(const TKtvString<char>& strText, bool bAnimate)
{
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    // Checked before anything is disabled: without a waiting container the filters stay usable, as
    // no screen would explain why they are blocked.
    if (!m_pCurrentSet || !m_pCurrentSet->m_pWaitingContainer)
        return;
    SetFiltersTouchable(false);
    if (m_pCurrentSet->m_pWaitingText)
        m_pCurrentSet->m_pWaitingText->SetText(strText);
    if (libzarn::IAnimation* pAnimation = m_pCurrentSet->m_pWaitingAnimation) {
        // Rewound first, so the animation starts from its beginning, or stands still on frame 0
        // when bAnimate is false, as for an error message.
        pAnimation->ShowFrame(0);
        pAnimation->Play(bAnimate);
    }
    m_pCurrentSet->m_pWaitingContainer->SetVisible(true);
}

// Ends what ShowWaitingScreen began and returns under the same condition, so disabling and
// enabling stay paired.
void Tab::HideWaitingScreen()
{
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    if (!m_pCurrentSet || !m_pCurrentSet->m_pWaitingContainer)
        return;
    SetFiltersTouchable(true);
    m_pCurrentSet->m_pWaitingContainer->SetVisible(false);
    if (libzarn::IAnimation* pAnimation = m_pCurrentSet->m_pWaitingAnimation)
        pAnimation->Play(false);
}

// Comes from the answer's thread. On success it only posts a message to the stage and touches no
// display object; the waiting screen is not hidden here. An error is shown at once, under the lock
// that ShowWaitingScreen takes.
void Tab::OnHandsListDataUpdatedAdapterNotify(bool bError)
{
    if (!m_pStage)
        return;
    if (bError)
        ShowWaitingScreen(ErrorText(), false);
    else
        m_pStage->PostFrameworkMessage(talveklobby::GM_KTVPOKER_HAND_HISTORY_LIST_UPDATED, CKtvVariant());
}

// Holds one listener at a time: while one is set, a call does nothing, even for another stage. The
// old listener must be released before the tab can follow a new stage.
void Tab::SubscribeToStageLayoutRecalculatedEvent(libzarn::IStage* pStage)
{
    if (m_spLayoutListener || !pStage)
        return;
    // The callback captures a bare this, so it must not run once the tab is gone. The tab drops
    // its reference on hiding and in the destructor.
    m_spLayoutListener = libzarn::CEventListener::Create(
        libzarn::CEvent::EVENT_STAGE_LAYOUT_RECALCULATED,
        [this](libzarn::IEvent* pEvent) { OnStageLayoutRecalculatedEventHandler(pEvent); });
    pStage->AddEventListener(m_spLayoutListener);
}

void Tab::OnStageLayoutRecalculatedEventHandler(libzarn::IEvent* /*pEvent*/)
{
    if (!m_bVisible || !m_pCurrentSet || !m_pCurrentSet->m_pSearchLayout || !m_pCurrentSet->m_pSearchBackground ||
        !m_pCurrentSet->m_pHandIdInput)
        return;
    // The background takes its place from the finished layout: an input at x 120 with width 200
    // gives the background the same two values. Height and vertical position are left alone.
    m_pCurrentSet->m_pSearchBackground->SetPosX(m_pCurrentSet->m_pHandIdInput->GetPosX());
    m_pCurrentSet->m_pSearchBackground->SetWidth(m_pCurrentSet->m_pHandIdInput->GetWidth());
}

// Takes no stage lock itself, unlike the waiting screen methods.
void Tab::SetListVisible(bool bVisible)
{
    if (m_pCurrentSet && m_pCurrentSet->m_pHandsList)
        m_pCurrentSet->m_pHandsList->SetVisible(bVisible);
}
