// The advanced break popup's creation, configuration, showing and hiding, the counter and the game texts.

#include "pokerlib/table/tournament/CKtvPokerMttBreakAdvancedPopup.h"

#include <algorithm>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/controls/CButton.h"
#include "framework/displayobj/pages/CPageSwitch.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserLocalSettingsTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/table/mtt/MttTableMessageIds.h"
#include "pokerlib/table/tournament/IKtvPokerMttBreakAdvancedPopupPage.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/ui/status/CKtvClockTextControl.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokerlib {

namespace {

using viewlookups::AsText;
using viewlookups::SetVisible;

// Runs the break popup's life: it reads the settings, binds the display objects of the current
// stage, opens, counts down and closes. Create must come first, since Show does nothing without a
// stage. Show(true) fetches the break's end, collects the sub-pages, attaches the page adapter and
// hands the end to SetCounterEndTime, which starts the root's timer. Ticks then run until
// IsBreakOver turns true and Show(false) takes the adapter and the timer away. An orientation
// change moves both from the old stage to the new one.
uint64_t NonNegative(const CKtvVariant* pValue, uint64_t uDefault)
{
    if (!dbread::IsNumber(pValue))
        return uDefault;
    const int64_t nValue = dbread::Int64(pValue);
    // A negative number becomes 0 instead of wrapping: -5 cast straight to uint64_t would be an
    // enormous time.
    return nValue > 0 ? static_cast<uint64_t>(nValue) : 0;
}

uint32_t Color(const CKtvVariant* pValue, uint32_t uDefault)
{
    if (!dbread::IsNumber(pValue))
        return uDefault;
    // Clamped before the narrowing cast, which would otherwise keep just the low 32 bits:
    // 0x1FFFFFFFF becomes 0xFFFFFFFF and -1 becomes 0.
    return static_cast<uint32_t>(std::clamp<int64_t>(dbread::Int64(pValue), 0, UINT32_MAX));
}

int32_t PageId(const CKtvVariant* pValue, int32_t nDefault)
{
    if (!dbread::IsNumber(pValue))
        return nDefault;
    return static_cast<int32_t>(std::clamp<int64_t>(dbread::Int64(pValue), INT32_MIN, INT32_MAX));
}

} // namespace

CKtvPokerMttBreakAdvancedPopup::CKtvPokerMttBreakAdvancedPopup()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    m_pLangLocalizer = pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr;
    const std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    m_pTournamentsTable = viewlookups::QueryTable<IKtvPokerDBTournamentsDataTable>(spDatabase);
    m_pLocalSettings = viewlookups::QueryTable<IKtvCommonDBUserLocalSettingsTable>(spDatabase);
    m_pTablesManager = viewlookups::QueryService<IKtvPokerTablesManager>();
    if (m_pTablesManager) {
        int64_t nLimit = m_pTablesManager->GetMaxAllowedOpenedTablesLimit();
        const int32_t nSpecific = m_pTablesManager->GetSpecificTablesLimitValue();
        // -1 stands for no specific limit. Otherwise the smaller one wins: 8 with a specific 4
        // gives 4, with a specific 12 it stays 8. Without a tables manager the limit remains 0, so
        // ChooseInitialPage finds no room for another table.
        if (nSpecific != -1 && nSpecific < nLimit)
            nLimit = nSpecific;
        m_nOpenedTablesLimit = static_cast<int32_t>(std::clamp<int64_t>(nLimit, INT32_MIN, INT32_MAX));
    }
}

CKtvPokerMttBreakAdvancedPopup::~CKtvPokerMttBreakAdvancedPopup()
{
    // A page switch that still holds the adapter (the stage may outlive the popup) asks it for nothing more.
    if (m_spAdapter)
        m_spAdapter->Detach();
    // Destroys the pages while the clock, the stage records and the sub-page data still exist.
    // These are declared after m_vecPages, so the implicit order would destroy them first.
    m_vecPages.clear();
}

TKtvString<char> CKtvPokerMttBreakAdvancedPopup::Localized(const char* pszKey) const
{
    // Without a localizer the key itself serves as the text.
    return m_pLangLocalizer ? m_pLangLocalizer->GetText(pszKey, false) : TKtvString<char>(pszKey);
}

// Fails without a stage or a non-empty container ID, because the ID is the prefix of the child
// names looked up later. A null pDefinitions leaves the defaults in force; otherwise the raw
// pointer is kept and must stay valid while the popup uses it.
bool CKtvPokerMttBreakAdvancedPopup::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                            CKtvObject* pDefinitions)
{
    libzarn::IStage* pStage = container ? container->GetStage() : nullptr;
    if (!pStage || !container->GetID() || !*container->GetID())
        return false;
    m_strBaseName = container->GetID();
    CKtvVariant configuration;
    if (pDefinitions && pDefinitions->GetParameter("defMttBreakAdvancedPopupConfiguration", configuration))
        ReadConfigurationData(configuration);
    CKtvStageLock lock(pStage);
    container->SetVisible(false);
    AssignObjects(pStage);
    m_pStage = pStage;
    m_pDefinitions = pDefinitions;
    m_spAdapter = std::make_shared<CPageSwitchAdapter>(this);
    // Comes last because it reads m_pStage, m_strBaseName and m_pDefinitions. No page is made
    // here; sub-pages are collected by the first Show(true) that finds the break still running.
    CreateUIElements();
    return true;
}

// The readers get the member's present value as their default, so a missing or non-numeric setting
// leaves it unchanged.
void CKtvPokerMttBreakAdvancedPopup::ReadConfigurationData(const CKtvVariant& configuration)
{
    m_uAutoCloseLead = NonNegative(dbread::Find(configuration, "autoCloseBeforeBreakEndsTime"), m_uAutoCloseLead);
    if (const CKtvVariant* pSetup = dbread::Find(configuration, "subPagesSetupData")) {
        const CKtvVariant* pPages = dbread::Find(*pSetup, "supportedPages");
        if (pPages && pPages->GetType() == CKtvVariant::Type::VECTOR) {
            // SetupAvailablePages stores pointers to values found through this member, so it must
            // not be replaced once the sub-pages are built.
            m_varSupportedPages = *pPages;
            m_bHasSupportedPages = true;
        }
    }
    m_nDefaultPageId = PageId(dbread::Find(configuration, "defaultPageUniqueId"), m_nDefaultPageId);
    m_nFirstBreakPageId = PageId(dbread::Find(configuration, "firstBreakOfSessionPageUniqueId"), m_nFirstBreakPageId);
    m_uCounterDefaultColor = Color(dbread::Find(configuration, "counterDefaultColor"), m_uCounterDefaultColor);
    m_uCounterCloseToEndColor =
        Color(dbread::Find(configuration, "counterCloseToBreakEndsColor"), m_uCounterCloseToEndColor);
    m_uColorThreshold = NonNegative(dbread::Find(configuration, "timeLeftOfBreakWhenCounterChangesColor"),
                                    m_uColorThreshold);
}

void CKtvPokerMttBreakAdvancedPopup::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    __SDisplayObjectsSet__& set = m_sets.Select(pStage);
    // Lookups run once per stage record. The flag is set even if objects are missing, so a null
    // found now stays null and users of the set have to check for it.
    if (!set.bBound) {
        set.bBound = true;
        const std::string strBase = m_strBaseName.c_str();
        // With the base name "BreakPopup", the suffix "ExitButton" looks up
        // "BreakPopupExitButton".
        const auto child = [&](const char* pszSuffix) { return pStage->GetDisplayObject(strBase + pszSuffix); };
        set.pRoot = pStage->GetDisplayObject(strBase);
        set.pExitButton = child("ExitButton");
        set.pPageSwitch = dynamic_cast<libzarn::CPageSwitch*>(child("PageSwitch"));
        set.pInfoTextObject = child("InfoText");
        set.pInfoText = AsText(set.pInfoTextObject);
        set.pTextCounterObject = child("TextCounter");
        set.pTextCounter = AsText(set.pTextCounterObject);
        set.pTextGameTypeInfo = AsText(child("TextGameTypeInfo"));
        set.pTextGameStakeInfo = AsText(child("TextGameStakeInfo"));
        set.pContainerPageButtons = child("ContainerPageButtons");
        for (size_t i = 0; i < MAX_PAGES; ++i) {
            auto* pButton = dynamic_cast<libzarn::CButton*>(child(("SelectPageButton" + std::to_string(i)).c_str()));
            // Button names must be numbered without a gap: with 0, 1 and 3 on the stage, the
            // search ends at 2 and button 3 is not used.
            if (!pButton)
                break;
            set.vecSelectPageButtons.push_back(pButton);
        }
    }
    m_pSet = &set;
}

void CKtvPokerMttBreakAdvancedPopup::CreateUIElements()
{
    if (!m_pStage)
        return;
    auto spClock = std::make_shared<CKtvClockTextControl>();
    // The clock is optional: if it cannot be created, m_spClock stays null and its users skip it.
    if (spClock->Create(m_pStage->GetDisplayObjectPtr(m_strBaseName + "ClockControl"), m_pDefinitions))
        m_spClock = std::move(spClock);
}

void CKtvPokerMttBreakAdvancedPopup::SetGameStakeText(const TKtvString<char>& strText)
{
    // Stored even before Create, so that the UpdateUI call in Show can draw it later.
    m_strStake = strText;
    if (!m_pStage)
        return;
    CKtvStageLock lock(m_pStage);
    UpdateUI();
}

void CKtvPokerMttBreakAdvancedPopup::UpdateTournamentData()
{
    CKtvVariant record;
    if (!m_pTournamentsTable || !m_pTournamentsTable->GetTournamentData(m_uTournamentId, record))
        return;
    const CKtvVariant* pEnds = dbread::Find(record, "breakEnds");
    // Without a record or a positive end, m_uEndTime keeps its last value; 0 means that no end is
    // known yet.
    if (dbread::IsNumber(pEnds) && dbread::Int64(pEnds) > 0)
        m_uEndTime = dbread::UInt64(pEnds);
}

void CKtvPokerMttBreakAdvancedPopup::UpdateUI()
{
    // The game text is looked up while it is still empty and then reused, which spares a table
    // query on later updates.
    if (m_strGameType.empty() && m_pTournamentsTable) {
        CKtvVariant record;
        if (m_pTournamentsTable->GetTournamentData(m_uTournamentId, record)) {
            // Any value of "game" other than the string "Omaha" gives the Texas text; a record
            // without the field leaves the text empty.
            if (const CKtvVariant* pGame = dbread::Find(record, "game"))
                m_strGameType = Localized(pGame->GetType() == CKtvVariant::Type::STRING && pGame->AsString() == "Omaha"
                                              ? "common.gameType.omaha"
                                              : "common.gameType.texas");
        }
    }
    if (!m_pSet)
        return;
    if (m_pSet->pTextGameTypeInfo)
        m_pSet->pTextGameTypeInfo->SetText(m_strGameType);
    if (m_pSet->pTextGameStakeInfo)
        m_pSet->pTextGameStakeInfo->SetText(m_strStake);
}

// With an end of 1000 and a lead of 30, the break is over from 970 on, or from 1000 if the popup
// was opened manually. The boundary itself already counts as over.
bool CKtvPokerMttBreakAdvancedPopup::IsBreakOver(uint64_t uEnd) const
{
    const int64_t nNow = CDateTimeUtil::GetTimestamp();
    // Capped first, since a value above INT64_MAX would turn negative in the cast and look like a
    // break long past.
    const int64_t nEnd = static_cast<int64_t>(std::min<uint64_t>(uEnd, INT64_MAX));
    if (m_bOpenedManually)
        return nNow >= nEnd;
    // Signed: a lead longer than the end itself only means the break is over.
    const int64_t nLead = static_cast<int64_t>(std::min<uint64_t>(m_uAutoCloseLead, INT64_MAX));
    return nNow >= nEnd - std::min(nLead, nEnd);
}

void CKtvPokerMttBreakAdvancedPopup::SetCounterEndTime(uint64_t uEnd)
{
    if (!m_pSet || !m_pSet->pRoot)
        return;
    // An end of 0 is the request to close, which OnTimerTick uses. An end already reached closes
    // as well and is not stored.
    if (uEnd == 0 || IsBreakOver(uEnd)) {
        Show(false);
        return;
    }
    m_uEndTime = uEnd;
    CKtvStageLock lock(m_pStage);
    m_pSet->pRoot->SetTimer(TIMER_MS, true);
    // Draws the counter at once instead of leaving it blank or stale until the first timer
    // message; it needs m_uEndTime to be set already.
    OnTimerTick();
}

void CKtvPokerMttBreakAdvancedPopup::OnTimerTick()
{
    if (m_uEndTime == 0 || IsBreakOver(m_uEndTime)) {
        SetCounterEndTime(0);
        return;
    }
    if (!m_pSet || !m_pSet->pTextCounter)
        return;
    // The counter shows the time to the break's real end; the lead only decides when the popup closes.
    const int64_t nEnd = static_cast<int64_t>(std::min<uint64_t>(m_uEndTime, INT64_MAX));
    const int64_t nLeft = std::max<int64_t>(0, nEnd - CDateTimeUtil::GetTimestamp());
    m_pSet->pTextCounter->SetText(CDateTimeUtil::FormatTimeLeft(nLeft, false, true));
    m_pSet->pTextCounterObject->SetVisible(true);
    // The threshold is inclusive: with 59, the counter has its default colour at 60 left and the
    // closing colour from 59 down. With a lead of 30 as well, the popup closes once 30 are left.
    const bool bClose = static_cast<uint64_t>(nLeft) <= m_uColorThreshold;
    m_pSet->pTextCounterObject->SetColor(
        libzarn::SColor(OpaqueColor(bClose ? m_uCounterCloseToEndColor : m_uCounterDefaultColor)));
}

// Returns false if the state already matches, before Create has set a stage, or if the break is
// over. With an unknown end the popup opens without a running counter and stays until it is closed
// by other means.
bool CKtvPokerMttBreakAdvancedPopup::Show(bool bShow)
{
    if (bShow == m_bShown || !m_pStage)
        return false;
    CKtvStageLock lock(m_pStage);
    if (!bShow) {
        // The manual mode lasts for one opening, so the next automatic one uses the lead again.
        m_bOpenedManually = false;
        m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_MTT_BREAK_ADVANCED_POPUP_CLOSED, CKtvVariant());
        if (m_pSet && m_pSet->pPageSwitch)
            m_pSet->pPageSwitch->SetPageSwitchAdapter(nullptr);
        if (m_pSet && m_pSet->pRoot) {
            m_pSet->pRoot->SetTimer(0, false);
            m_pSet->pRoot->SetVisible(false);
        }
        m_bShown = false;
        return true;
    }
    // Binds the current stage's objects first: the code below uses m_pSet without a null check,
    // relying on m_pStage being set.
    AssignObjects(m_pStage);
    UpdateTournamentData();
    // Visibility is decided once the end is known: a break already over (for this opening) shows nothing.
    if (m_uEndTime != 0 && IsBreakOver(m_uEndTime))
        return false;
    // The sub-pages must exist before the adapter is attached, because the adapter takes its page
    // count from them, and before the buttons, which take their textures from them.
    SetupAvailablePages();
    SetupButtons();
    if (m_spAdapter && m_pSet->pPageSwitch) {
        m_pSet->pPageSwitch->SetPageSwitchAdapter(m_spAdapter);
        ChooseInitialPage();
    }
    UpdateUI();
    m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_MTT_BREAK_ADVANCED_POPUP_OPENED, CKtvVariant());
    SetVisible(m_pSet->pRoot, true);
    // Set before SetCounterEndTime: if the break ends at this very moment, that call runs
    // Show(false), which would do nothing while m_bShown is still false.
    m_bShown = true;
    if (m_uEndTime != 0)
        SetCounterEndTime(m_uEndTime);
    return true;
}

void CKtvPokerMttBreakAdvancedPopup::ChooseInitialPage()
{
    const int64_t nOpened =
        m_pTablesManager ? static_cast<int64_t>(m_pTablesManager->GetOpenedTablesCount(false, false)) : 0;
    // There is room while fewer tables are open than the limit: with a limit of 4, 3 open tables
    // leave room and 4 do not.
    const bool bRoom = m_nOpenedTablesLimit > nOpened;
    CKtvVariant setting;
    const bool bKnown = m_pLocalSettings && m_pLocalSettings->GetValue(FIRST_BREAK_SETTING, setting) &&
                        dbread::IsScalar(&setting);
    int nPosition = -1;
    // A stored false marks the first break as still to come; a missing setting does not. Writing
    // true makes later openings take the other branches.
    if (bKnown && !dbread::Bool(&setting)) {
        nPosition = PositionOfKind(bRoom ? m_nFirstBreakPageId : m_nDefaultPageId);
        m_pLocalSettings->SetValue(FIRST_BREAK_SETTING, CKtvVariant(true));
    } else if (bRoom && m_nCurrentIndex >= 0 && m_nCurrentIndex < GetPagesCount()) {
        // Returns to the page last current, provided there is room for another table; otherwise
        // the default page is chosen.
        nPosition = m_nCurrentIndex;
    } else {
        nPosition = PositionOfKind(m_nDefaultPageId);
    }
    // PositionOfKind gives 0 even for an empty list, so without this check index 0 would become
    // current with no page behind it.
    if (GetPagesCount() == 0)
        return;
    SelectPage(nPosition);
    // UpdateButtonsHighlightStates would not do here: it returns early for an unchanged index, yet
    // SetupButtons has just cleared the highlights.
    SetButtonHighlightState(nPosition, true);
    m_nCurrentIndex = nPosition;
    ShowInfoText(nPosition);
}

// Gives the index in m_vecSubPages, not in the configured list. The first match wins if a kind is
// repeated, and an unknown kind falls back to 0.
int CKtvPokerMttBreakAdvancedPopup::PositionOfKind(int32_t nKind) const
{
    for (size_t i = 0; i < m_vecSubPages.size(); ++i)
        if (m_vecSubPages[i].nKind == nKind)
            return static_cast<int>(i);
    return 0;
}

void CKtvPokerMttBreakAdvancedPopup::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    // Set before the adapter is removed, so that DetachPageAt ignores detach calls and pages are
    // not hidden by the change of stage.
    m_bOrientationChanging = true;
    if (m_spClock)
        m_spClock->OnBeforeOrientationChanged(eOrientation);
    for (auto& upPage : m_vecPages)
        upPage->OnBeforeOrientationChanged(eOrientation);
    if (!m_bShown || !m_pSet)
        return;
    SetVisible(m_pSet->pRoot, false);
    if (m_pSet->pPageSwitch)
        m_pSet->pPageSwitch->SetPageSwitchAdapter(nullptr);
    SetButtonHighlightState(m_nCurrentIndex, false);
    // Stops ticks from the old stage's root; SetCounterEndTime starts the timer on the new root.
    if (m_pSet->pRoot)
        m_pSet->pRoot->SetTimer(0, false);
}

void CKtvPokerMttBreakAdvancedPopup::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                          libzarn::IStage* pStage)
{
    if (m_spClock)
        m_spClock->OnOrientationChanged(eOrientation, pStage);
    if (pStage) {
        m_pStage = pStage;
        for (auto& upPage : m_vecPages)
            upPage->OnOrientationChanged(eOrientation, pStage);
        // A hidden popup needs no more than the new stage pointer, since Show(true) binds the
        // objects itself.
        if (m_bShown) {
            CKtvStageLock lock(pStage);
            AssignObjects(pStage);
            if (m_spAdapter && m_pSet->pPageSwitch) {
                m_pSet->pPageSwitch->SetPageSwitchAdapter(m_spAdapter);
                SelectPage(m_nCurrentIndex);
                SetupButtons();
                // Follows SetupButtons, which deselects the buttons it shows.
                SetButtonHighlightState(m_nCurrentIndex, true);
            }
            UpdateTournamentData();
            UpdateUI();
            SetVisible(m_pSet->pRoot, true);
            // Restarts the timer on the new root, or closes the popup if the break ended during
            // the change.
            if (m_uEndTime != 0)
                SetCounterEndTime(m_uEndTime);
        }
    }
    // Reset even without a new stage, or later detach calls would go on being ignored.
    m_bOrientationChanging = false;
}

} // namespace ktvpokerlib
