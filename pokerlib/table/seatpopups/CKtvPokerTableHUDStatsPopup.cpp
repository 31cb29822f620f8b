/*
 * Shows one player's HUD figures, note and tag on two pages and hands the user's edits to the HUD
 * service. The calls come in the order Create, SetPlayerLocalIndex, Show(true); showing looks up
 * the objects of the current stage, reads the player from the service and paints both pages. While
 * the popup is open, OnMessage turns clicks, the note box's loss of focus and the service's
 * notices into updates. The alias, the stored note and the selected tag index are shared state: a
 * typed note has to be stored before the alias changes, and a marker hidden before the index
 * moves.
 */
#include "pokerlib/table/seatpopups/CKtvPokerTableHUDStatsPopup.h"

#include <algorithm>
#include <cmath>

#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/base/TRect.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/IEditBox.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/ui/controls/CKtvInfoBubbleCtrl.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/text/KtvStringUtils.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

using Str = TKtvString<char>;
using Stats = IKtvPokerTableHUDService::SPlayerStats;

// Every object of the popup by the suffix after the container id.
constexpr const char* kObjectSuffixes[] = {
    "InnerContainer", "ButtonClose", "PlayerAvatar", "TextPlayerAlias", "ContainerTagsAndNotesHeader",
    "ContainerHeroPlayerHeader", "ContainerVillainPlayerHeader", "TabPageHUD", "TabPageNotesTags", "InfoBubbleView",
    "ContainerPageHUD", "ContainerPageNotesTags",
    "HUDPageModeStandard", "HUDPageModeAdvanced", "HUDPageModeOff",
    "HUDPageContainerViewStandardMode", "HUDPageLabelStdVPIP", "HUDPageTextVPIP", "HUDPageTextVPIPValue",
    "HUDPageLabelStdAF", "HUDPageTextAF", "HUDPageTextAFValue", "HUDPageLabelStdHands", "HUDPageTextHandsCount",
    "HUDPageLabelStdCrest", "HUDPageImageCrest",
    "HUDPageContainerViewAdvancedMode", "HUDPageLabelAdvVPIP", "HUDPageTextAdvVPIP", "HUDPageTextAdvVPIPValue",
    "HUDPageProgressAdvVPIP", "HUDPageLabelAdvAF", "HUDPageTextAdvAF", "HUDPageTextAdvAFValue", "HUDPageProgressAdvAF",
    "HUDPageLabelAdvHands", "HUDPageTextAdvHandsCount",
    "HUDPageLabelAdvPFR", "HUDPageTextAdvPFRValue", "HUDPageProgressAdvPFR",
    "HUDPageLabelAdvATS", "HUDPageTextAdvATSValue", "HUDPageProgressAdvATS",
    "HUDPageLabelAdv3BET", "HUDPageTextAdv3BETValue", "HUDPageProgressAdv3BET",
    "HUDPageLabelAdvF3B", "HUDPageTextAdvF3BValue", "HUDPageProgressAdvF3B",
    "HUDPageLabelAdvFlopCB", "HUDPageTextAdvFlopCBValue", "HUDPageProgressAdvFlopCB",
    "HUDPageLabelAdvFlopFCB", "HUDPageTextAdvFlopFCBValue", "HUDPageProgressAdvFlopFCB",
    "HUDPageLabelAdvTurnCB", "HUDPageTextAdvTurnCBValue", "HUDPageProgressAdvTurnCB",
    "HUDPageLabelAdvTurnFCB", "HUDPageTextAdvTurnFCBValue", "HUDPageProgressAdvTurnFCB",
    "HUDPageLabelAdvRiverCB", "HUDPageTextAdvRiverCBValue", "HUDPageProgressAdvRiverCB",
    "HUDPageLabelAdvRiverWTSD", "HUDPageTextAdvRiverWTSDValue", "HUDPageProgressAdvRiverWTSD",
    "PageNotesTagsEditNote"};

// Ties one figure of the service to the objects that display it, so UpdateHUDPageUI can paint all
// statistics in one loop. The member pointer picks the figure out of m_stats, and the names are
// suffixes for Object and Text.
struct SStatRow {
    float Stats::*pValue;
    // Null for a statistic that has no field in the standard view; the advanced field and the bar
    // are used without such a check, so each row must name them.
    const char* pszText;
    const char* pszAdvancedText;
    const char* pszBar;
};

// A new statistic needs a row here and its suffixes in kObjectSuffixes as well, because Object
// finds nothing that AssignObjects did not look up.
constexpr SStatRow kStatRows[] = {
    {&Stats::fVpip, "HUDPageTextVPIPValue", "HUDPageTextAdvVPIPValue", "HUDPageProgressAdvVPIP"},
    {&Stats::fAl, "HUDPageTextAFValue", "HUDPageTextAdvAFValue", "HUDPageProgressAdvAF"},
    {&Stats::fPfr, nullptr, "HUDPageTextAdvPFRValue", "HUDPageProgressAdvPFR"},
    {&Stats::fAts, nullptr, "HUDPageTextAdvATSValue", "HUDPageProgressAdvATS"},
    {&Stats::f3bet, nullptr, "HUDPageTextAdv3BETValue", "HUDPageProgressAdv3BET"},
    {&Stats::fF3b, nullptr, "HUDPageTextAdvF3BValue", "HUDPageProgressAdvF3B"},
    {&Stats::fCb, nullptr, "HUDPageTextAdvFlopCBValue", "HUDPageProgressAdvFlopCB"},
    {&Stats::fFcb, nullptr, "HUDPageTextAdvFlopFCBValue", "HUDPageProgressAdvFlopFCB"},
    {&Stats::fTcb, nullptr, "HUDPageTextAdvTurnCBValue", "HUDPageProgressAdvTurnCB"},
    {&Stats::fFtcb, nullptr, "HUDPageTextAdvTurnFCBValue", "HUDPageProgressAdvTurnFCB"},
    {&Stats::fRcb, nullptr, "HUDPageTextAdvRiverCBValue", "HUDPageProgressAdvRiverCB"},
    {&Stats::fWsd, nullptr, "HUDPageTextAdvRiverWTSDValue", "HUDPageProgressAdvRiverWTSD"},
};

// The position is the mode number exchanged with the service: 0 is off, 1 standard, 2 advanced.
// OnClick sends the index and UpdateHUDModeUI compares with it, so the order matters.
constexpr const char* kModeObjects[] = {"HUDPageModeOff", "HUDPageModeStandard", "HUDPageModeAdvanced"};

// Objects of the popup a press may land on without closing it.
constexpr const char* kInsideObjects[] = {"InnerContainer", "ButtonClose", "TabPageHUD", "TabPageNotesTags",
                                          "HUDPageModeStandard", "HUDPageModeAdvanced", "HUDPageModeOff",
                                          "PageNotesTagsEditNote"};

// Picks the child path configured for the orientation. The default is returned when the
// configuration or the key is missing, and also when the entry chosen for the orientation is not a
// string.
Str PathOfOrientation(const CKtvVariant* pConfig, const char* pszKey, int nOrientation, const char* pszDefault)
{
    const CKtvVariant* pPaths = pConfig ? dbread::Find(*pConfig, pszKey) : nullptr;
    if (!pPaths)
        return pszDefault;
    const CKtvVariant* pPath = CKtvPokerLibHelpersCollection::GetDefinitionByOrientationFromVarPointer(pPaths, nOrientation);
    return pPath && pPath->GetType() == CKtvVariant::Type::STRING ? pPath->AsString() : Str(pszDefault);
}

// A missing device object counts as a desktop. The answer decides whether SelectPage manages the
// keyboard focus of the note box.
bool IsDesktop()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return !pDevice || pDevice->GetDeviceType() == 1;
}

} // namespace

CKtvPokerTableHUDStatsPopup::CKtvPokerTableHUDStatsPopup(IKtvPokerTable* pTable) : m_pTable(pTable)
{
    // Looked up once and kept for the popup's lifetime; Create refuses to go on when there is no
    // service.
    m_pHudService = viewlookups::QueryService<IKtvPokerTableHUDService>();
}

CKtvPokerTableHUDStatsPopup::~CKtvPokerTableHUDStatsPopup() = default;

// Uses the table without a null check, so callers must have made sure that there is one: Create
// tests the pointer first, and ReadPlayerData stops on an empty alias, which is what a missing
// table leaves.
bool CKtvPokerTableHUDStatsPopup::IsReplayOrSpectating() const
{
    return m_pTable->IsReplayerTable() || m_pTable->IsSpectatingTable();
}

bool CKtvPokerTableHUDStatsPopup::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                         CKtvObject* pDefinitions)
{
    if (!m_pTable || !m_pHudService || !container || !pDefinitions || !container->GetStage())
        return false;
    // A replayed or spectated table needs no subscription, since ReadPlayerData takes only the
    // note and the tag from the service there.
    if (!IsReplayOrSpectating() && !m_pHudService->IsSubscribedToTable(m_pTable->GetTableParameters().m_uTableId))
        return false;
    const Str strId = container->GetID() ? Str(container->GetID()) : Str();
    if (strId.empty())
        return false;
    // The container names its own configuration through its tag. The key must be spelled exactly
    // as it is here, or the lookup fails and Create with it.
    const CKtvVariant* pConfigId = dbread::Find(container->GetTag(), "configuraionDefId");
    if (!pConfigId || pConfigId->GetType() != CKtvVariant::Type::STRING)
        return false;
    const auto& params = pDefinitions->GetParameters();
    const auto it = params.find(pConfigId->AsString());
    if (it == params.end() || !dbread::IsMap(it->second.get()))
        return false;
    m_strContainerId = strId;
    // Points into the definitions and is read again at every painting, so the definitions must
    // outlive the popup.
    m_pConfig = it->second.get();
    // Maps a position on the tag page to the service's tag number. With the list 0, 3, 1 the
    // object at position 1 stands for tag 3. A configuration without the list leaves the order as
    // it was.
    if (const CKtvVariant* pOrder = dbread::Find(*m_pConfig, "tagImagesOrderMapping"); dbread::IsVector(pOrder)) {
        m_vecTagOrder.clear();
        for (const auto& spTag : pOrder->AsVector())
            m_vecTagOrder.push_back(dbread::Int(spTag.get(), -1));
    }
    if (m_strTagTexturePrefix.empty())
        m_strTagTexturePrefix = dbread::String(dbread::Find(*m_pConfig, "prefixTagTexture"));
    m_pStage = container->GetStage();
    return true;
}

void CKtvPokerTableHUDStatsPopup::AssignObjects(libzarn::IStage* pStage, int nOrientation)
{
    if (!pStage)
        return;
    // The set has to be selected before anything else, because NoteBox and Object below read the
    // current set. A set whose root was found is complete and is used again as it stands; one
    // without a root is tried again at the next call.
    SObjects& set = m_sets.Select(pStage);
    if (set.spRoot)
        return;
    set.spRoot = pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()));
    if (!set.spRoot)
        return;
    for (const char* pszSuffix : kObjectSuffixes)
        if (auto spObject = pStage->GetDisplayObjectPtr(std::string((m_strContainerId + pszSuffix).c_str())))
            set.mapObjects[pszSuffix] = spObject;
    // An object with the avatar's id but another type is dropped from the map, so it is treated
    // like one that does not exist.
    if (auto itAvatar = set.mapObjects.find("PlayerAvatar");
        itAvatar != set.mapObjects.end() && !dynamic_cast<CKtvPokerAvatar*>(itAvatar->second.get()))
        set.mapObjects.erase(itAvatar);
    if (libzarn::IEditBox* pNote = NoteBox()) {
        // The configured length is held between 0 and 100000, so a negative or huge number does
        // not reach the edit box.
        if (const CKtvVariant* pMax = dbread::Find(*m_pConfig, "noteMaxLength"); dbread::IsNumber(pMax))
            pNote->SetMaxChars(std::clamp(dbread::Int(pMax), 0, 100000));
    }
    const Str strImagePath = PathOfOrientation(m_pConfig, "patternTagObjectImage", nOrientation, "1");
    const Str strMarkerPath = PathOfOrientation(m_pConfig, "patternTagObjectSelected", nOrientation, "2");
    // Tag objects are numbered from 0 without gaps, and the first missing number ends the search:
    // with 0, 1 and 3 on the stage, 3 is not found.
    for (int i = 0;; ++i) {
        auto spTag = pStage->GetDisplayObjectPtr(KtvFormatString("%sObjTag%d", (m_strContainerId + "PageNotesTags").c_str(), i));
        if (!spTag)
            break;
        auto spImage = libzarn::CDisplayObject::GetChildByIndexPattern(spTag.get(), strImagePath);
        auto* pImage = dynamic_cast<libzarn::CImage*>(spImage.get());
        // Position 0 keeps the image it was defined with. The others get the prefix followed by
        // their tag number, so with the order 0, 3, 1 position 1 gets the prefix and 3. A position
        // beyond the list keeps its own image too.
        if (pImage && i >= 1 && static_cast<size_t>(i) < m_vecTagOrder.size() && !m_strTagTexturePrefix.empty())
            pImage->SetTexture(std::string(
                KtvFormatString("%s%d", m_strTagTexturePrefix.c_str(), m_vecTagOrder[static_cast<size_t>(i)]).c_str()));
        // Both vectors grow together, even when no marker was found, so that one index addresses a
        // tag and its marker.
        set.vecTags.push_back(spTag);
        set.vecMarkers.push_back(libzarn::CDisplayObject::GetChildByIndexPattern(spTag.get(), strMarkerPath));
    }
    // The bubble is created once and shared by all stages, while its targets are registered anew
    // for the objects of each new set.
    if (!m_upInfoBubble) {
        if (libzarn::IDisplayObject* pView = Object("InfoBubbleView")) {
            auto upBubble = std::make_unique<CKtvInfoBubbleCtrl>();
            if (upBubble->Create(pView->GetSelfDisplayObjectPtr(), nullptr))
                m_upInfoBubble = std::move(upBubble);
        }
    }
    if (m_upInfoBubble)
        if (const CKtvVariant* pTargets = dbread::Find(*m_pConfig, "infoBubbleTargets"))
            CKtvInfoBubbleCtrl::RegisterInfoBubbleTargetObjects(m_upInfoBubble.get(), set.spRoot.get(), *pTargets);
}

// Looks in the set of the current stage, so the same suffix gives another object after a change of
// stage. Null means that no set is selected or that the layout lacks the object; callers have to
// expect both.
libzarn::IDisplayObject* CKtvPokerTableHUDStatsPopup::Object(const char* pszSuffix) const
{
    const SObjects* pSet = m_sets.Current();
    if (!pSet)
        return nullptr;
    const auto it = pSet->mapObjects.find(pszSuffix);
    return it == pSet->mapObjects.end() ? nullptr : it->second.get();
}

libzarn::ITextField* CKtvPokerTableHUDStatsPopup::Text(const char* pszSuffix) const
{
    return viewlookups::AsText(Object(pszSuffix));
}

libzarn::IDisplayObject* CKtvPokerTableHUDStatsPopup::NoteBoxObject() const
{
    return Object("PageNotesTagsEditNote");
}

libzarn::IEditBox* CKtvPokerTableHUDStatsPopup::NoteBox() const
{
    libzarn::IDisplayObject* pObject = NoteBoxObject();
    // The interface arrives untyped, so the cast is right only as long as the requested id is that
    // of IEditBox.
    return pObject ? static_cast<libzarn::IEditBox*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_EDIT_BOX))
                   : nullptr;
}

void CKtvPokerTableHUDStatsPopup::CachePlayerData()
{
    // Cleared before the lookup, so an index of -1 or a seat without data leaves an empty alias.
    // That is the sign for "no player" on which ReadPlayerData, StoreTypedNote and OnNotesUpdated
    // stop.
    m_strAlias.clear();
    m_nAvatarId = 0;
    m_bLocalPlayer = false;
    CKtvPokerDataTableState* pState = m_pTable ? m_pTable->GetCurrentTableState() : nullptr;
    const auto spSeat = pState && m_nPlayerLocalIndex >= 0 ? pState->GetPlayerData(m_nPlayerLocalIndex) : nullptr;
    if (!spSeat)
        return;
    m_strAlias = spSeat->GetScreenName();
    m_nAvatarId = spSeat->GetAvatarId();
    m_bLocalPlayer = spSeat->IsLocalPlayer();
}

// The reverse of m_vecTagOrder: with the order 0, 3, 1, tag 3 gives 1 and tag 7 gives -1. If a tag
// is listed twice, the first position wins.
int32_t CKtvPokerTableHUDStatsPopup::TagPosition(int32_t nTag) const
{
    const auto it = std::find(m_vecTagOrder.begin(), m_vecTagOrder.end(), nTag);
    return it == m_vecTagOrder.end() ? -1 : static_cast<int32_t>(it - m_vecTagOrder.begin());
}

void CKtvPokerTableHUDStatsPopup::ReadPlayerData(bool bRequest)
{
    if (m_strAlias.empty() || !m_pHudService)
        return;
    // The request flag is passed on for the figures only while the popup is still hidden, which
    // holds during Show because m_bVisible is set at its end. A change of player in an open popup
    // therefore passes false here, but still true for the note.
    if (!IsReplayOrSpectating())
        m_pHudService->GetPlayerStats(m_pTable->GetTableParameters().m_uTableId, m_strAlias, bRequest && !m_bVisible,
                                      m_stats);
    int32_t nTag = -1;
    if (m_pHudService->GetPlayerNoteAndTag(m_strAlias, bRequest, m_strNote, nTag)) {
        // A tag that has no position on the page leaves the selection alone, so callers that
        // change the player reset the index to 0 beforehand.
        if (const int32_t nPosition = TagPosition(nTag); nPosition >= 0)
            m_nSelectedTagIndex = nPosition;
    }
}

void CKtvPokerTableHUDStatsPopup::RequestPlayerStatsData()
{
    ReadPlayerData(true);
}

void CKtvPokerTableHUDStatsPopup::UpdatePlayerUI()
{
    if (auto* pAvatar = dynamic_cast<CKtvPokerAvatar*>(Object("PlayerAvatar"))) {
        // An avatar id of 0 stands for none; CachePlayerData leaves it so when the seat has no
        // data.
        if (m_nAvatarId != 0)
            pAvatar->SetAvatarId(m_nAvatarId);
        else
            pAvatar->ResetAvatar();
    }
    if (libzarn::ITextField* pAlias = Text("TextPlayerAlias"))
        pAlias->SetText(m_strAlias);
    // One header of three is shown: 1 for a replayed or spectated table, whoever the player is,
    // otherwise 0 for the local player and 2 for an opponent.
    const int nHeader = IsReplayOrSpectating() ? 1 : (m_bLocalPlayer ? 0 : 2);
    viewlookups::SetVisible(Object("ContainerTagsAndNotesHeader"), nHeader == 1);
    viewlookups::SetVisible(Object("ContainerHeroPlayerHeader"), nHeader == 0);
    viewlookups::SetVisible(Object("ContainerVillainPlayerHeader"), nHeader == 2);
}

CKtvPokerTableHUDStatsPopup::Str CKtvPokerTableHUDStatsPopup::FormatPercentValue(float fValue)
{
    // Written as a negated comparison so that NaN, which fails every comparison, gives the dash
    // along with negative numbers.
    if (!(fValue >= 0.0f))
        return "-";
    // The largest float that still fits an int; converting a greater one would be undefined. The
    // fraction is cut, not rounded: 33.9 gives 33%.
    const float fHeld = std::min(fValue, 2147483520.0f);
    return KtvFormatString("%d%%", static_cast<int>(fHeld));
}

float CKtvPokerTableHUDStatsPopup::ProgressBarClipRight(float fValue)
{
    // Negative values and NaN count as 0 and give 1.0. A value of 25 gives 0.75, 100 gives 0, and
    // 150 is held at 0 instead of becoming -0.5.
    const float fValid = fValue >= 0.0f ? fValue : 0.0f;
    return std::clamp(1.0f - fValid / 100.0f, 0.0f, 1.0f);
}

void CKtvPokerTableHUDStatsPopup::UpdateTextFieldWithPercentValue(libzarn::ITextField* pText, float fValue)
{
    if (pText)
        pText->SetText(FormatPercentValue(fValue));
}

void CKtvPokerTableHUDStatsPopup::UpdateProgressBarWithPercentValue(libzarn::IDisplayObject* pBar, float fValue)
{
    if (!pBar)
        return;
    // The current area is read first so that its other three edges are kept.
    libzarn::TRect<float> area = pBar->GetClipRectArea();
    area.right = ProgressBarClipRight(fValue);
    pBar->SetClipRectArea(area);
}

// Paints the standard and the advanced view from m_stats whatever the mode is, so UpdateHUDModeUI
// can switch between them by visibility alone.
void CKtvPokerTableHUDStatsPopup::UpdateHUDPageUI()
{
    const Str strHands = KtvFormatString("%u", m_stats.uHands);
    for (const char* pszName : {"HUDPageTextHandsCount", "HUDPageTextAdvHandsCount"})
        if (libzarn::ITextField* pText = Text(pszName))
            pText->SetText(strHands);
    // Profiles are keyed by the tag number written as text, so tag 2 is looked up under "2".
    // Without an entry the crest is hidden.
    const CKtvVariant* pProfiles = m_pConfig ? dbread::Find(*m_pConfig, "profileTagsData") : nullptr;
    const CKtvVariant* pProfile =
        pProfiles ? dbread::Find(*pProfiles, KtvFormatString("%d", m_stats.nProfileTag).c_str()) : nullptr;
    const Str strVpipId = pProfile ? dbread::String(dbread::Find(*pProfile, "langIdVPIP")) : Str();
    const Str strAfId = pProfile ? dbread::String(dbread::Find(*pProfile, "langIdAF")) : Str();
    for (const char* pszName : {"HUDPageTextVPIP", "HUDPageTextAdvVPIP"})
        if (libzarn::ITextField* pText = Text(pszName))
            pText->SetTextLangId(strVpipId);
    for (const char* pszName : {"HUDPageTextAF", "HUDPageTextAdvAF"})
        if (libzarn::ITextField* pText = Text(pszName))
            pText->SetTextLangId(strAfId);
    if (libzarn::IDisplayObject* pCrest = Object("HUDPageImageCrest")) {
        if (m_pHudService)
            pCrest->SetColor(m_pHudService->GetProfileTagColor(m_stats.nProfileTag));
        pCrest->SetVisible(pProfile != nullptr);
    }
    for (const SStatRow& row : kStatRows) {
        const float fValue = m_stats.*(row.pValue);
        if (row.pszText)
            UpdateTextFieldWithPercentValue(Text(row.pszText), fValue);
        UpdateTextFieldWithPercentValue(Text(row.pszAdvancedText), fValue);
        UpdateProgressBarWithPercentValue(Object(row.pszBar), fValue);
    }
}

void CKtvPokerTableHUDStatsPopup::SetMarkerVisible(int32_t nIndex, bool bVisible)
{
    const SObjects* pSet = m_sets.Current();
    // The selected index may lie beyond the tag objects this stage has, so it is checked against
    // the markers before use.
    if (pSet && nIndex >= 0 && static_cast<size_t>(nIndex) < pSet->vecMarkers.size())
        viewlookups::SetVisible(pSet->vecMarkers[static_cast<size_t>(nIndex)].get(), bVisible);
}

// Turns on the marker of the selected tag but hides no other; whoever moves the index has to hide
// the old one first. bKeepNote is for a change of orientation, where the box is given the saved
// typed text instead of the stored note.
void CKtvPokerTableHUDStatsPopup::UpdateNotesTagsPageUI(bool bKeepNote)
{
    SetMarkerVisible(m_nSelectedTagIndex, true);
    if (!bKeepNote)
        if (libzarn::IEditBox* pNote = NoteBox())
            pNote->SetText(m_strNote);
}

void CKtvPokerTableHUDStatsPopup::UpdateHUDModeUI()
{
    if (!m_pHudService)
        return;
    const int nMode = m_pHudService->GetHUDUIMode();
    for (int i = 0; i < 3; ++i)
        if (libzarn::IDisplayObject* pMode = Object(kModeObjects[i]))
            pMode->SetSelectedState(i == nMode);
    // In mode 0 neither view is visible, and just the mode buttons show the state.
    viewlookups::SetVisible(Object("HUDPageContainerViewStandardMode"), nMode == 1);
    viewlookups::SetVisible(Object("HUDPageContainerViewAdvancedMode"), nMode == 2);
}

// bForce repaints a page that is already the selected one. That is needed when the objects belong
// to another stage or when the wish to focus the editor has changed, since the page number alone
// shows neither.
void CKtvPokerTableHUDStatsPopup::SelectPage(int nPage, bool bForce)
{
    if (!m_sets.Current() || (!bForce && nPage == m_nSelectedPage))
        return;
    if (libzarn::IDisplayObject* pTab = Object("TabPageHUD"))
        pTab->SetSelectedState(nPage == 0);
    viewlookups::SetVisible(Object("ContainerPageHUD"), nPage == 0);
    if (libzarn::IDisplayObject* pTab = Object("TabPageNotesTags"))
        pTab->SetSelectedState(nPage == 1);
    viewlookups::SetVisible(Object("ContainerPageNotesTags"), nPage == 1);
    m_nSelectedPage = nPage;
    libzarn::IDisplayObject* pNoteObject = NoteBoxObject();
    libzarn::IEditBox* pNote = NoteBox();
    if (!IsDesktop() || !pNoteObject || !pNote)
        return;
    const bool bFocus = nPage == 1 && m_bFocusNoteEditor;
    // Focus is touched only when it differs, so selecting the page again does not move the cursor
    // of somebody who is typing.
    if (pNoteObject->GetFocusedState() != bFocus) {
        pNoteObject->SetFocusedState(bFocus);
        if (bFocus)
            pNote->MoveCursorToPos(-1);
    }
}

// Negative indices and the player already set are ignored; the index goes back to -1 through
// Show(false). While the popup is hidden just the seat data is cached, and Show does the reading
// and painting.
void CKtvPokerTableHUDStatsPopup::SetPlayerLocalIndex(int nIndex)
{
    if (nIndex < 0 || nIndex == m_nPlayerLocalIndex)
        return;
    // A note typed for the player shown so far is that player's.
    if (m_bVisible)
        StoreTypedNote();
    m_nPlayerLocalIndex = nIndex;
    CachePlayerData();
    if (!m_bVisible)
        return;
    // The previous player's figures, note and tag are not this one's.
    m_stats = IKtvPokerTableHUDService::SPlayerStats();
    m_strNote.clear();
    {
        CKtvStageLock lock(m_pStage);
        SetMarkerVisible(m_nSelectedTagIndex, false);
        // ReadPlayerData moves the index only for a tag it can place, so without this reset the
        // new player could inherit the previous one's tag.
        m_nSelectedTagIndex = 0;
    }
    RequestPlayerStatsData();
    CKtvStageLock lock(m_pStage);
    UpdatePlayerUI();
    UpdateHUDPageUI();
    UpdateNotesTagsPageUI(false);
}

// On a hidden popup the page is merely remembered and opened by the next Show(true). On a visible
// one the selection is forced, so a changed focus wish takes effect even if the notes page is
// already open.
void CKtvPokerTableHUDStatsPopup::ShowTagNotesPage(bool bFocusEditor)
{
    m_bFocusNoteEditor = bFocusEditor;
    if (m_bVisible) {
        CKtvStageLock lock(m_pStage);
        SelectPage(1, true);
    } else {
        m_nSelectedPage = 1;
    }
}

bool CKtvPokerTableHUDStatsPopup::IsNoteTextControlInEditMode()
{
    libzarn::IDisplayObject* pNote = NoteBoxObject();
    return m_bVisible && pNote && pNote->GetFocusedState();
}

// Called on loss of focus, on a change of player and on closing. m_strNote is brought up to date
// along with the service, so a second call in a row finds the text equal and sends nothing.
void CKtvPokerTableHUDStatsPopup::StoreTypedNote()
{
    libzarn::IEditBox* pNote = NoteBox();
    if (!pNote || !m_pHudService || m_strAlias.empty() || pNote->GetText() == m_strNote)
        return;
    m_strNote = pNote->GetText();
    m_pHudService->SetPlayerNote(m_strAlias, m_strNote);
}

bool CKtvPokerTableHUDStatsPopup::Show(bool bShow)
{
    if (bShow == m_bVisible || !m_pStage)
        return false;
    // A player must have been chosen first; closing clears the choice, so each opening needs a new
    // SetPlayerLocalIndex.
    if (bShow && m_nPlayerLocalIndex < 0)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow) {
        libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
        // Comes before the painting steps, which find their objects through the set selected here.
        AssignObjects(m_pStage, pDevice ? static_cast<int>(pDevice->GetDeviceOrientation()) : 2);
        RequestPlayerStatsData();
        UpdatePlayerUI();
        UpdateHUDPageUI();
        UpdateNotesTagsPageUI(false);
        if (m_upInfoBubble) {
            m_upInfoBubble->SetParentOwnerObject(m_sets.Current() ? m_sets.Current()->spRoot.get() : nullptr);
            m_upInfoBubble->ActivateControl(true, IsDesktop());
        }
        SelectPage(m_nSelectedPage, true);
        UpdateHUDModeUI();
    } else {
        // A note typed and not yet stored (the popup closed before the box lost the focus) is kept.
        StoreTypedNote();
        if (m_upInfoBubble) {
            m_upInfoBubble->Show(false);
            m_upInfoBubble->ActivateControl(false, true);
        }
        // From here the player is forgotten. The typed note had to be stored above, because
        // CachePlayerData with index -1 empties the alias it is stored under.
        m_nPlayerLocalIndex = -1;
        // The next opening starts on the HUD page with editor focus allowed, unless
        // ShowTagNotesPage says otherwise in between.
        m_nSelectedPage = 0;
        m_bFocusNoteEditor = true;
        SetMarkerVisible(m_nSelectedTagIndex, false);
        m_nSelectedTagIndex = 0;
        m_strNote.clear();
        CachePlayerData();
        if (auto* pAvatar = dynamic_cast<CKtvPokerAvatar*>(Object("PlayerAvatar")))
            pAvatar->ResetAvatar();
        if (libzarn::IEditBox* pNote = NoteBox())
            pNote->SetText(Str());
    }
    if (const SObjects* pSet = m_sets.Current())
        viewlookups::SetVisible(pSet->spRoot.get(), bShow);
    // Set after all the work above: ReadPlayerData tells an opening popup from an open one by this
    // flag.
    m_bVisible = bShow;
    m_pStage->PostFrameworkMessage(bShow ? ZRM_KTVPOKERLIB_TABLE_HUD_STATS_POPUP_SHOWN : ZRM_KTVPOKERLIB_TABLE_HUD_STATS_POPUP_HIDDEN,
                                   CKtvVariant());
    return true;
}

void CKtvPokerTableHUDStatsPopup::CloseItemByOneTouchLayer()
{
    Show(false);
}

// Compares the pressed object itself and not its parents, so a control of the popup has to be
// covered by one of the three searches to keep it open when pressed.
bool CKtvPokerTableHUDStatsPopup::IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pPressed)
{
    const SObjects* pSet = m_sets.Current();
    if (!pSet || !pPressed)
        return false;
    for (const char* pszName : kInsideObjects)
        if (Object(pszName) == pPressed)
            return true;
    // The labels of the statistics are recognised by the start of their suffix, so a new label
    // named in the same way is covered without an entry in kInsideObjects.
    for (const auto& [strName, spObject] : pSet->mapObjects)
        if (spObject.get() == pPressed &&
            (strName.rfind("HUDPageLabelStd", 0) == 0 || strName.rfind("HUDPageLabelAdv", 0) == 0))
            return true;
    for (const auto& spTag : pSet->vecTags)
        if (spTag.get() == pPressed)
            return true;
    return false;
}

// Relies on OnMessage having checked that the sender is not null and that a set is current: a null
// sender would match a missing object, and the set is used below without a test. Returns 0 for a
// click it handled and -1 otherwise.
int CKtvPokerTableHUDStatsPopup::OnClick(libzarn::IDisplayObject* pSender)
{
    if (pSender == Object("ButtonClose")) {
        Show(false);
        return 0;
    }
    for (int nPage = 0; nPage < 2; ++nPage) {
        if (pSender == Object(nPage == 0 ? "TabPageHUD" : "TabPageNotesTags")) {
            CKtvStageLock lock(m_pStage);
            SelectPage(nPage, false);
            return 0;
        }
    }
    for (int nMode = 0; nMode < 3; ++nMode) {
        if (pSender == Object(kModeObjects[nMode])) {
            // The buttons are not repainted here. The service's mode notice does that through
            // OnMessage, so a mode changed elsewhere is followed in the same way.
            if (m_pHudService)
                m_pHudService->SetHUDUIMode(nMode);
            return 0;
        }
    }
    const SObjects* pSet = m_sets.Current();
    for (size_t i = 0; i < pSet->vecTags.size(); ++i) {
        if (pSet->vecTags[i].get() != pSender)
            continue;
        const auto nIndex = static_cast<int32_t>(i);
        // A click on the selected tag, or on one beyond the order list, changes nothing but still
        // counts as handled.
        if (i < m_vecTagOrder.size() && nIndex != m_nSelectedTagIndex) {
            {
                CKtvStageLock lock(m_pStage);
                SetMarkerVisible(m_nSelectedTagIndex, false);
                m_nSelectedTagIndex = nIndex;
                SetMarkerVisible(nIndex, true);
            }
            // The service gets the tag number, not the position: with the order 0, 3, 1 a click on
            // position 1 sends 3.
            if (m_pHudService)
                m_pHudService->SetPlayerTag(m_strAlias, m_vecTagOrder[i]);
        }
        return 0;
    }
    return -1;
}

void CKtvPokerTableHUDStatsPopup::OnNotesUpdated(const CKtvVariant& payload)
{
    const CKtvVariant* pAliases = dbread::Find(payload, "aliases");
    if (!dbread::IsVector(pAliases) || m_strAlias.empty())
        return;
    const auto& vecAliases = pAliases->AsVector();
    // The notice lists several aliases and may concern other players; entries that are null or not
    // strings are passed over.
    const bool bOurs = std::any_of(vecAliases.begin(), vecAliases.end(), [this](const auto& spAlias) {
        return spAlias && spAlias->GetType() == CKtvVariant::Type::STRING && spAlias->AsString() == m_strAlias;
    });
    if (!bOurs || !m_pHudService)
        return;
    CKtvStageLock lock(m_pStage);
    int32_t nTag = -1;
    // The arrival of a note never asks for it again: a player without a note would bring the same answer back.
    m_pHudService->GetPlayerNoteAndTag(m_strAlias, false, m_strNote, nTag);
    const int32_t nPosition = TagPosition(nTag);
    // The old marker goes off before the index moves, and UpdateNotesTagsPageUI then turns the new
    // one on. An unknown tag keeps the present selection.
    if (nPosition >= 0 && nPosition != m_nSelectedTagIndex) {
        SetMarkerVisible(m_nSelectedTagIndex, false);
        m_nSelectedTagIndex = nPosition;
    }
    UpdateNotesTagsPageUI(false);
}

int CKtvPokerTableHUDStatsPopup::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload)
{
    // A hidden popup reacts to nothing, since Show(true) reads everything afresh.
    if (!m_bVisible || !m_sets.Current())
        return -1;
    // The bubble is asked first, and a message it handles goes no further.
    if (m_upInfoBubble && m_upInfoBubble->OnMessage(pSender, nId, payload) == 0)
        return 0;
    if (nId == libzarn::ZRM_EN_KILLFOCUS && pSender && pSender == NoteBoxObject()) {
        StoreTypedNote();
        return 0;
    }
    if (nId == libzarn::ZRM_LCLICK_END && pSender)
        return OnClick(pSender);
    // The service's notices are expected without a sender, so a message from some other object
    // ends here.
    if (pSender)
        return -1;
    if (nId == IKtvPokerTableHUDService::ZRM_KTVPOKERLIB_HUD_MODE_CHANGED) {
        CKtvStageLock lock(m_pStage);
        UpdateHUDModeUI();
    } else if (nId == IKtvPokerTableHUDService::ZRM_KTVPOKERLIB_HUD_NOTES_UPDATED) {
        OnNotesUpdated(payload);
    } else if (nId == IKtvPokerTableHUDService::ZRM_KTVPOKERLIB_HUD_STATS_UPDATED && m_pTable &&
               dbread::UInt64(dbread::Find(payload, "tid")) == m_pTable->GetTableParameters().m_uTableId) {
        CKtvStageLock lock(m_pStage);
        // Reads without requesting, since this is already the answer; a request here could bring
        // on the next notice. The final -1 leaves the notices unclaimed.
        ReadPlayerData(false);
        UpdateHUDPageUI();
    }
    return -1;
}

// Runs while the old stage's set is still the current one: it takes the typed text out of that set
// and puts its avatar, marker and visibility back, because the set is used again if that stage
// returns.
void CKtvPokerTableHUDStatsPopup::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (!m_bVisible)
        return;
    if (m_upInfoBubble)
        m_upInfoBubble->OnBeforeOrientationChanged(eOrientation);
    const SObjects* pSet = m_sets.Current();
    if (!pSet)
        return;
    if (auto* pAvatar = dynamic_cast<CKtvPokerAvatar*>(Object("PlayerAvatar")))
        pAvatar->ResetAvatar();
    SetMarkerVisible(m_nSelectedTagIndex, false);
    if (libzarn::IDisplayObject* pNoteObject = NoteBoxObject()) {
        pNoteObject->SetFocusedState(false);
        // The text may differ from m_strNote because it has not been stored yet, so it is kept
        // apart until the new stage has its box.
        if (libzarn::IEditBox* pNote = NoteBox())
            m_strSavedNote = pNote->GetText();
    }
    viewlookups::SetVisible(pSet->spRoot.get(), false);
}

void CKtvPokerTableHUDStatsPopup::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                       libzarn::IStage* pStage)
{
    // Taken over even when the popup is hidden, so that the next Show works on the new stage.
    m_pStage = pStage;
    if (m_upInfoBubble)
        m_upInfoBubble->OnOrientationChanged(eOrientation, pStage);
    if (!m_bVisible)
        return;
    // Selects or builds the new stage's set. The player's data is still in the members, so the
    // painting below needs nothing from the service but the mode and the crest colour.
    AssignObjects(pStage, static_cast<int>(eOrientation));
    UpdatePlayerUI();
    UpdateHUDPageUI();
    UpdateNotesTagsPageUI(true);
    SelectPage(m_nSelectedPage, true);
    UpdateHUDModeUI();
    // The saved text goes into the new box while m_strNote stays as it was, so StoreTypedNote
    // still sees a difference and stores an unsaved note later.
    if (libzarn::IEditBox* pNote = NoteBox())
        pNote->SetText(m_strSavedNote);
    const SObjects* pSet = m_sets.Current();
    if (m_upInfoBubble)
        m_upInfoBubble->SetParentOwnerObject(pSet ? pSet->spRoot.get() : nullptr);
    // Shown last, once the new objects carry the player's data.
    if (pSet)
        viewlookups::SetVisible(pSet->spRoot.get(), true);
}

} // namespace ktvpokerlib
