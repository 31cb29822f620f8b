// The features legend popup: its definitions, the entries of a tournament placed two per row, the rebuild on a new
// tournament or language, and the placement at the top or the bottom of the stage after the layout settles.

#include "client/lobby/mtt/CLobbyMttSpecificLegendView.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "client/lobby/mtt/CTalvekLobbyMttSpecific.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CKtvStageLock;
using Legend = CLobbyMttSpecificLegendView;

namespace {

// Every message goes back with this value, handled here or not, so the popup never claims one for
// itself.
constexpr int LEGEND_PASSED_ON = -1;
constexpr int LANDSCAPE = 2;

// The result is borrowed from the definitions object's parameter map and must not be kept beyond
// it, which is why ReadDefinitions copies the row layouts. Null stands for no definitions, no such
// name, or a name stored without a value.
const CKtvVariant* DefinitionEntry(CKtvObject* pDefinitions, const char* pszName)
{
    if (!pDefinitions)
        return nullptr;
    const auto it = pDefinitions->GetParameters().find(pszName);
    return it != pDefinitions->GetParameters().end() ? it->second.get() : nullptr;
}

// Elements that are null or not strings are skipped, and a record whose tag list is missing or is
// not a vector simply has no tags. The comparison is exact, so "Turbo" does not match "turbo".
bool HasTag(const CKtvVariant& record, const char* pszTag)
{
    const CKtvVariant* pTags = dbread::Find(record, "tournamentTags");
    if (!dbread::IsVector(pTags))
        return false;
    for (const auto& spTag : pTags->AsVector())
        if (spTag && spTag->GetType() == CKtvVariant::Type::STRING && dbread::String(spTag.get()) == pszTag)
            return true;
    return false;
}

} // namespace

Legend::~CLobbyMttSpecificLegendView()
{
    // The listener's callback captures this object, so it has to be off the stage before the
    // members go.
    RemoveLayoutListener();
}

// Fails without touching any member when the container, its stage, its id or the definitions are
// missing. On success the container is left hidden, and m_pStage is set, which Show requires. The
// tournaments table, the partner id and the localizer are optional: without them the later steps
// work with an empty record, an empty id or no texts.
bool Legend::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions)
{
    if (!container || !pDefinitions || !container->GetStage())
        return false;
    const char* pszId = container->GetID();
    if (!pszId || !*pszId)
        return false;
    // Stored before AssignObjects runs, because the popup and its rows container are looked up on
    // the stage by this id.
    m_strContainerId = pszId;
    container->SetVisible(false);
    // Clears both orientation records before ReadDefinitions fills them. They are assigned in
    // place within the array, so pointers to its elements stay valid.
    m_records = {};
    ReadDefinitions(pDefinitions);
    m_pTournaments = ktvpokerlib::viewlookups::QueryTable<ktvpokerlib::IKtvPokerDBTournamentsDataTable>(
        CKtvPokerLibApplicationFactory::GetAppDatabase());
    if (ktvpokerlib::CKtvPokerLibApp* pApp = ktvpokerlib::CKtvPokerLibApp::GetPokerLibApp())
        m_strPartnerId = pApp->GetAppPartnerId();
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLocalizer = pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
    libzarn::IStage* pStage = container->GetStage();
    CKtvStageLock lock(pStage);
    AssignObjects(pStage);
    m_pStage = pStage;
    return true;
}

// Fills record 0 for portrait and record 1 for landscape. The row layouts come from entries of
// their own and are read first, so they are kept even when the config entry is missing or not a
// map; the icon names and child paths then stay as they were.
void Legend::ReadDefinitions(CKtvObject* pDefinitions)
{
    if (const CKtvVariant* pRow = DefinitionEntry(pDefinitions, ROW_PORTRAIT_ENTRY))
        m_records[0].rowLayout = *pRow;
    if (const CKtvVariant* pRow = DefinitionEntry(pDefinitions, ROW_LANDSCAPE_ENTRY))
        m_records[1].rowLayout = *pRow;
    const CKtvVariant* pConfig = DefinitionEntry(pDefinitions, CONFIG_ENTRY);
    if (!dbread::IsMap(pConfig))
        return;
    // The order must match eIcon, because the index of a key is the index of its icon in
    // m_arrIcons: "omaha" is at 5, as is ICON_OMAHA. A new icon needs its key at the same position
    // here.
    static constexpr std::array<const char*, ICON_COUNT> KEYS = {
        "flip", "hyper", "qualifier", "slow", "turbo", "omaha", "texas", "twitch", "promo", "bounty", "bountyJPPKO",
        "estimate", "phased"};
    const CKtvVariant* pTextures = dbread::Find(*pConfig, "textures");
    const CKtvVariant* pIcons = pTextures ? dbread::Find(*pTextures, "statusIcons") : nullptr;
    for (size_t n = 0; pIcons && n < ICON_COUNT; ++n)
        m_arrIcons[n] = dbread::String(dbread::Find(*pIcons, KEYS[n])).c_str();
    const CKtvVariant* pPatterns = dbread::Find(*pConfig, "childrenPatterns");
    for (size_t n = 0; pPatterns && n < m_records.size(); ++n) {
        const CKtvVariant* pKind = dbread::Find(*pPatterns, n == 0 ? "portrait" : "landscape");
        if (!pKind)
            continue;
        // Both paths start from a cell, not from its row: PlaceEntry follows them down from the
        // cell it fills.
        ktvpokerlib::CKtvPokerLibHelpersCollection::ParseStringPathIntoIntArray(
            dbread::String(dbread::Find(*pKind, "icon")), m_records[n].vecIconPath);
        ktvpokerlib::CKtvPokerLibHelpersCollection::ParseStringPathIntoIntArray(
            dbread::String(dbread::Find(*pKind, "text")), m_records[n].vecTextPath);
    }
}

// Only the orientation value 2 selects landscape and any other value portrait; with no device
// object, landscape is used.
void Legend::SelectCurrentRecord()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    const bool bLandscape = !pDevice || static_cast<int>(pDevice->GetDeviceOrientation()) == LANDSCAPE;
    m_pCurrentRecord = &m_records[bLandscape ? 1 : 0];
}

// Points m_pCurrentRecord at the device's orientation and m_pCurrentSet at the stage's objects.
// The objects are looked up once per stage and then reused; while the popup has not been found,
// each call tries again. The record is selected first because the margin below is written into it.
void Legend::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    SelectCurrentRecord();
    std::unique_ptr<__SDisplayObjectsSet__>& upSet = m_mapObjectsSets[pStage];
    if (!upSet)
        upSet = std::make_unique<__SDisplayObjectsSet__>();
    if (!upSet->spPopup) {
        upSet->spPopup = pStage->GetDisplayObjectPtr(m_strContainerId);
        // The rows container is a separate object whose id is the popup's id with this suffix.
        upSet->spRows = pStage->GetDisplayObjectPtr(m_strContainerId + "TournamentSpecific");
        if (upSet->spPopup) {
            const CKtvVariant& tag = upSet->spPopup->GetTag();
            const CKtvVariant* pMargin = tag.GetType() == CKtvVariant::Type::MAP ? dbread::Find(tag, "stickByTopMargin")
                                                                                 : nullptr;
            // A margin that is not a finite number becomes 0, which turns off the placement after
            // layout, since Show and OnOrientationChanged install the listener only for a margin
            // above 0.
            const double dMargin = dbread::Double(pMargin);
            m_pCurrentRecord->fStickByTopMargin = std::isfinite(dMargin) ? static_cast<float>(dMargin) : 0.0f;
        }
    }
    m_pCurrentSet = upSet.get();
}

// Zero and the id already held are ignored, so repeating a tournament does not ask for a rebuild.
// Only the record of the present orientation is marked, and the rows stay as they are until
// UpdateLegendView next runs, for instance from Show.
void Legend::SetTournamentId(uint64_t nTournamentId)
{
    SelectCurrentRecord();
    if (nTournamentId != 0 && nTournamentId != m_pCurrentRecord->nTournamentId) {
        m_pCurrentRecord->nTournamentId = nTournamentId;
        m_pCurrentRecord->bNeedsRebuild = true;
    }
}

// Returns false when nothing changes: the popup is already in the wanted state or Create has not
// given it a stage. The objects are taken and the rows filled before the popup is made visible, so
// it does not appear with the previous tournament's entries.
bool Legend::Show(bool bShow)
{
    if (bShow == m_bVisible || !m_pStage)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow) {
        AssignObjects(m_pStage);
        UpdateLegendView();
        if (m_pCurrentRecord && m_pCurrentRecord->fStickByTopMargin > 0.0f) {
            m_nLayoutPasses = 0;
            InstallLayoutListener();
            // The popup must take part in layout for its height to be known, so it is made visible
            // but fully transparent. RecalculateLegendViewGravity restores the alpha after the
            // first layout pass.
            if (m_pCurrentSet && m_pCurrentSet->spPopup)
                m_pCurrentSet->spPopup->SetAlpha(0.0f);
        }
    } else {
        RemoveLayoutListener();
    }
    if (m_pCurrentSet && m_pCurrentSet->spPopup)
        m_pCurrentSet->spPopup->SetVisible(bShow);
    m_bVisible = bShow;
    return true;
}

// Any earlier listener is removed first, so at most one is registered through this object.
void Legend::InstallLayoutListener()
{
    RemoveLayoutListener();
    m_spLayoutListener = libzarn::CEventListener::Create(libzarn::CEvent::EVENT_STAGE_LAYOUT_RECALCULATED,
                                                         [this](libzarn::IEvent*) { RecalculateLegendViewGravity(); });
    if (m_pStage)
        m_pStage->AddEventListener(m_spLayoutListener);
}

// Uses the current m_pStage, so it has to run before that pointer moves to another stage;
// OnBeforeOrientationChanged sees to this on a turn. Calling it with no listener does nothing.
void Legend::RemoveLayoutListener()
{
    if (m_spLayoutListener && m_pStage)
        m_pStage->RemoveEventListener(m_spLayoutListener);
    m_spLayoutListener.reset();
}

// Runs once per showing, on the first layout pass, when the popup's height is known. It picks the
// top or the bottom, requests a layout with the new parameters and removes its own listener, so
// the layout it asks for does not bring it back here.
void Legend::RecalculateLegendViewGravity()
{
    libzarn::IDisplayObject* pPopup = m_pCurrentSet ? m_pCurrentSet->spPopup.get() : nullptr;
    ++m_nLayoutPasses;
    const float fMargin = m_pCurrentRecord ? m_pCurrentRecord->fStickByTopMargin : 0.0f;
    if (pPopup && m_pStage && fMargin > 0.0f && m_nLayoutPasses == 1 && pPopup->GetLayoutParams()) {
        libzarn::CLayoutParams params = *pPopup->GetLayoutParams();
        const bool bViewportWidth = params.m_nMarginModeTop == libzarn::CLayoutParams::MARGIN_VIEWPORT_WIDTH;
        // The margin is a fraction of the stage's width or height, depending on the margin mode.
        // On a stage of 1000 by 800 with margin 0.25 in width mode this gives 250. A popup 400
        // high with a bottom margin of 20 leaves room for 380, so it goes to the top; one 600 high
        // leaves 180, so it goes to the bottom.
        const double dFromTop = static_cast<double>(fMargin) * (bViewportWidth ? m_pStage->GetWidth() : m_pStage->GetHeight());
        const double dRoom = static_cast<double>(m_pStage->GetHeight()) - pPopup->GetHeight() - params.m_nMarginBottom;
        // A negative gravity is replaced by 0, since its set high bits would otherwise survive the
        // masking below.
        const int nGravity = params.m_nGravity < 0 ? 0 : params.m_nGravity;
        const bool bBottom = dFromTop >= dRoom;
        // Only the vertical bits are replaced and the horizontal ones are kept: 0x31 becomes 0x51
        // for the bottom.
        params.m_nGravity = (nGravity & ~GRAVITY_VERTICAL_MASK) | (bBottom ? GRAVITY_BOTTOM : GRAVITY_TOP);
        params.m_fMarginValueTop = bBottom ? 0.0f : fMargin;
        params.m_bRelativeMarginsChanged = true;
        pPopup->SetLayoutParams(params);
        pPopup->RequestLayout();
    }
    // Placed: visible now, without waiting for a further layout pass that may never come.
    if (pPopup)
        pPopup->SetAlpha(1.0f);
    RemoveLayoutListener();
}

// A language change is applied at once only while the popup is shown. A hidden popup is left
// alone, because Show calls UpdateLegendView itself.
int Legend::OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant&)
{
    if (nId == ZRM_LANGUAGE_CHANGED && m_bVisible && m_pStage) {
        CKtvStageLock lock(m_pStage);
        UpdateLegendView();
    }
    return LEGEND_PASSED_ON;
}

// First half of a turn, while m_pStage is still the old stage: the listener is taken off it and
// the popup there is hidden. m_bVisible stays true on purpose, as it tells OnOrientationChanged to
// show the popup again.
void Legend::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bVisible)
        return;
    RemoveLayoutListener();
    if (m_pCurrentSet && m_pCurrentSet->spPopup)
        m_pCurrentSet->spPopup->SetVisible(false);
}

void Legend::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    // Taken even while the popup is hidden, so that a later Show works on the new stage.
    m_pStage = pStage;
    if (!m_pStage || !m_bVisible)
        return;
    CKtvStageLock lock(m_pStage);
    // Read before AssignObjects, which moves m_pCurrentRecord to the other orientation's record.
    // The id is then carried over, so the player sees the same tournament after the turn.
    const uint64_t nTournamentId = m_pCurrentRecord ? m_pCurrentRecord->nTournamentId : 0;
    AssignObjects(m_pStage);
    if (m_pCurrentRecord->nTournamentId != nTournamentId) {
        m_pCurrentRecord->nTournamentId = nTournamentId;
        m_pCurrentRecord->bNeedsRebuild = true;
    }
    UpdateLegendView();
    if (m_pCurrentRecord->fStickByTopMargin > 0.0f) {
        m_nLayoutPasses = 0;
        InstallLayoutListener();
    }
    if (m_pCurrentSet && m_pCurrentSet->spPopup)
        m_pCurrentSet->spPopup->SetVisible(true);
}

// Matches the popup object itself by pointer; a press reported for one of its children gives
// false.
bool Legend::IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pPressed)
{
    return m_pCurrentSet && pPressed && m_pCurrentSet->spPopup.get() == pPressed;
}

// True only when the record has a link of this kind that ReadPartnerLink resolves to a non-empty
// text for the app's partner id.
bool Legend::HasPartnerLink(const CKtvVariant& record, const char* pszKind) const
{
    const CKtvVariant* pLinks = dbread::Find(record, "extraLinks");
    return pLinks && !CTalvekLobbyMttSpecific::ReadPartnerLink(dbread::Find(*pLinks, pszKind), m_strPartnerId).empty();
}

// The order of the checks is the order on screen. The game entry is always added, and any game
// other than exactly "Omaha" counts as Texas, so a record that is not a map gives that one entry.
// An Omaha record tagged "turbo" with an estimate of 3600 seconds and no links or bounty gives
// three: game, speed, estimate.
std::vector<Legend::SEntry> Legend::BuildEntries(const CKtvVariant& record) const
{
    auto fnText = [this](const char* pszKey) {
        return std::string(m_pLocalizer ? m_pLocalizer->GetText(pszKey, false).c_str() : "");
    };
    auto fnSpeed = [&fnText](const char* pszKey) { return fnText("schedule.speed") + ": " + fnText(pszKey); };
    const bool bMap = record.GetType() == CKtvVariant::Type::MAP;
    const bool bOmaha = bMap && dbread::String(dbread::Find(record, "game")) == "Omaha";
    const bool bBounty =
        bMap && record.KeyExists(ktvpokerlib::IKtvPokerDBTournamentsDataTable::LIB_TOURNAMENT_TAG_BOUNTY);
    // Counts only together with the bounty key, and then replaces the plain bounty entry rather
    // than adding a second one.
    const bool bMystery = bBounty && dbread::Bool(dbread::Find(record, "mysteryProgressive"));
    std::vector<SEntry> vec;
    if (bMap && HasPartnerLink(record, "twitch"))
        vec.push_back({m_arrIcons[ICON_TWITCH], fnText("mttSchedule.legendView.twitch")});
    if (bMap && HasPartnerLink(record, "promo"))
        vec.push_back({m_arrIcons[ICON_PROMO], fnText("specificMttLobby.legendView.promotion")});
    vec.push_back({m_arrIcons[bOmaha ? ICON_OMAHA : ICON_TEXAS],
                   fnText("table.buyin.gameType") + "\n" +
                       fnText(bOmaha ? "common.gameType.omaha" : "common.gameType.texas")});
    if (!bMap)
        return vec;
    if (HasTag(record, "satellite"))
        vec.push_back({m_arrIcons[ICON_QUALIFIER], fnText("specificMttLobby.legendView.qualifier")});
    if (HasTag(record, "phase"))
        vec.push_back({m_arrIcons[ICON_PHASED], fnText("specificMttLobby.legendView.phased")});
    // The four speed tags are tested independently, so a tournament carrying two of them gets two
    // entries.
    for (const auto& [pszTag, eIcon, pszKey] : {std::tuple{"turbo", ICON_TURBO, "schedule.turbo"},
                                               std::tuple{"flip", ICON_FLIP, "schedule.flip"},
                                               std::tuple{"hyper", ICON_HYPER, "schedule.hyper"},
                                               std::tuple{"slow", ICON_SLOW, "scheduleFilter.slow"}})
        if (HasTag(record, pszTag))
            vec.push_back({m_arrIcons[eIcon], fnSpeed(pszKey)});
    if (bBounty)
        vec.push_back({m_arrIcons[bMystery ? ICON_BOUNTY_JPPKO : ICON_BOUNTY],
                       fnText(bMystery ? "specificMttLobby.legendView.bountyJPPKO" : "specificMttLobby.legendView.bounty")});
    if (dbread::Int64(dbread::Find(record, "durationEstimateSeconds")) > 0)
        vec.push_back({m_arrIcons[ICON_ESTIMATE], fnText("specificMttLobby.legendView.estimate")});
    return vec;
}

// A pending rebuild goes straight to the rows. Otherwise the loaded language is compared with the
// one stored in this orientation's record, and an equal language leaves the rows untouched.
void Legend::UpdateLegendView()
{
    if (!m_pCurrentRecord)
        return;
    if (!m_pCurrentRecord->bNeedsRebuild) {
        const TKtvString<char> strLanguage = m_pLocalizer ? m_pLocalizer->GetLoadedLanguage() : TKtvString<char>();
        if (strLanguage == m_pCurrentRecord->strLanguage)
            return;
        m_pCurrentRecord->strLanguage = strLanguage;
    }
    RebuildRows();
    m_pCurrentRecord->bNeedsRebuild = false;
}

// Fills cells in order, with cell k in row k / 2 at position k % 2. Existing rows are reused and
// missing ones are made from the orientation's layout; surplus ones are hidden, not removed. With
// three entries and no rows, k = 0 and k = 2 each create a row, the cell count grows to 4, and k =
// 3 hides the empty second cell.
void Legend::RebuildRows()
{
    libzarn::IDisplayObject* pRows = m_pCurrentSet ? m_pCurrentSet->spRows.get() : nullptr;
    if (!pRows || !m_pLocalizer)
        return;
    CKtvVariant record;
    if (m_pTournaments)
        m_pTournaments->GetTournamentData(m_pCurrentRecord->nTournamentId, record);
    const std::vector<SEntry> vecEntries = BuildEntries(record);
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    // Rows made in this pass count too, so a new row's unused second cell is hidden as well.
    auto fnCells = [pRows, &vecEntries] {
        return std::max(2 * static_cast<size_t>(std::max(pRows->GetChildrenCount(), 0)), vecEntries.size());
    };
    for (size_t k = 0; k < fnCells(); ++k) {
        std::shared_ptr<libzarn::IDisplayObject> spRow = pRows->GetChildAt(static_cast<int>(k / 2));
        if (!spRow) {
            if (!pCreator || m_pCurrentRecord->rowLayout.GetType() != CKtvVariant::Type::MAP)
                break;
            spRow = pCreator->CreateDisplayObjectFromDefWithChildren(m_pCurrentRecord->rowLayout);
            // A row must have two cells. If one cannot be made, the loop ends and the remaining
            // entries are not shown.
            if (!spRow || spRow->GetChildrenCount() < 2)
                break;
            pRows->AddChild(spRow, true);
        }
        const int nCell = static_cast<int>(k % 2);
        if (k < vecEntries.size()) {
            PlaceEntry(spRow.get(), nCell, &vecEntries[k]);
        } else if (nCell == 0) {
            spRow->SetVisible(false);
            // Skips the second cell, as the whole row is hidden. With one entry and two old rows,
            // k = 1 hides a cell, k = 2 hides row 1 and the loop ends at 4.
            ++k;
        } else {
            PlaceEntry(spRow.get(), nCell, nullptr);
        }
    }
}

// A null entry hides the cell alone. Otherwise the icon and the text are set independently, so a
// cell whose layout lacks one of them still shows the other.
void Legend::PlaceEntry(libzarn::IDisplayObject* pRow, int nCell, const SEntry* pEntry)
{
    std::shared_ptr<libzarn::IDisplayObject> spCell = pRow->GetChildAt(nCell);
    if (!spCell)
        return;
    if (!pEntry) {
        spCell->SetVisible(false);
        return;
    }
    // The stored paths hold uint64_t, while the child lookup is given vectors of size_t, so the
    // elements are converted by copying.
    std::vector<size_t> vecIcon(m_pCurrentRecord->vecIconPath.begin(), m_pCurrentRecord->vecIconPath.end());
    std::vector<size_t> vecText(m_pCurrentRecord->vecTextPath.begin(), m_pCurrentRecord->vecTextPath.end());
    auto spIcon = libzarn::CDisplayObject::GetChildByIntArrayPattern(spCell.get(), vecIcon);
    auto spText = libzarn::CDisplayObject::GetChildByIntArrayPattern(spCell.get(), vecText);
    if (auto* pImage = spIcon ? static_cast<libzarn::IImage*>(
                                    spIcon->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
                              : nullptr)
        pImage->SetTexture(pEntry->strIcon);
    if (libzarn::ITextField* pText = ktvpokerlib::viewlookups::AsText(spText.get()))
        pText->SetText(pEntry->strText.c_str());
    spCell->SetVisible(true);
    // An earlier rebuild with fewer entries may have hidden the whole row, so filling a cell must
    // show the row as well.
    pRow->SetVisible(true);
}
