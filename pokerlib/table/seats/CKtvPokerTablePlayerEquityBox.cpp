/*
 * Shows a player's all-in equity beside the seat as a percentage on a coloured image. Create
 * copies the definitions, Configure stores position and label side for each orientation, and the
 * display objects are looked up when an orientation is first used. The seat hands over a record,
 * asks whether the conditions hold, then shows and labels the box in that order, since hiding it
 * drops the record. While it is shown, card messages move the street forward, and the label takes
 * the newest equity known up to that street.
 */
#include "pokerlib/table/seats/CKtvPokerTablePlayerEquityBox.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/app/CDevice.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/table/state/CKtvPokerTableSettingsCache.h"
#include "shared/variant/CKtvObject.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

// Shared by all boxes. It is recursive because Create holds it while calling
// ReadConfigurationValues, which locks it again.
std::recursive_mutex CKtvPokerTablePlayerEquityBox::ms_mutexMapsGuard;

namespace {

// These limits keep a scaled size positive and within what an unsigned short holds.
constexpr float kMinFontSize = 1.0f;
constexpr float kMaxFontSize = 512.0f;

// Without a device object the box behaves as in landscape.
int DeviceOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation())
                   : static_cast<int>(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
}

// The key in the first map, else in the second.
const CKtvVariant* EitherKey(const CKtvVariant* pFirst, const CKtvVariant* pSecond, const char* pszKey)
{
    const CKtvVariant* pValue = pFirst ? dbread::Find(*pFirst, pszKey) : nullptr;
    // The second map is asked when the first lacks the key. A key present in the first hides the
    // second's, even if its value turns out to be unusable.
    if (!pValue && pSecond)
        pValue = dbread::Find(*pSecond, pszKey);
    return pValue;
}

std::shared_ptr<libzarn::IDisplayObject> ByPattern(libzarn::IDisplayObject* pRoot, const CKtvVariant& layout,
                                                   const char* pszKey)
{
    const CKtvVariant* pPattern = dbread::Find(layout, pszKey);
    if (!pRoot || !pPattern || pPattern->GetType() != CKtvVariant::Type::STRING)
        return nullptr;
    return libzarn::CDisplayObject::GetChildByIndexPattern(pRoot, pPattern->AsString());
}

} // namespace

CKtvPokerTablePlayerEquityBox::CKtvPokerTablePlayerEquityBox(IKtvPokerTable* pTable) : m_pTable(pTable) {}

CKtvPokerTablePlayerEquityBox::~CKtvPokerTablePlayerEquityBox() = default;

// Follows the cards as they appear on the table, so the equity changes with the board and not as
// soon as the record arrives. Each path returns -1.
int CKtvPokerTablePlayerEquityBox::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant&)
{
    if (!m_bShown || !m_pStage || !pTarget || !m_pSet)
        return -1;
    int32_t nStreet = -1;
    if (nId == ZRM_KTVPOKERLIB_CARDS_CONTAINER_EVENT_1)
        nStreet = 1;
    else if (nId == ZRM_KTVPOKERLIB_CARDS_CONTAINER_EVENT_2)
        nStreet = 2;
    else if (nId == ZRM_KTVPOKERLIB_CARDS_CONTAINER_EVENT_3)
        nStreet = 3;
    // The street moves forward and not back: with 1 shown, event 2 updates the label, and a
    // repeated event 2 or a late event 1 does nothing. Other messages leave nStreet at -1.
    if (nStreet > m_nShownStreet) {
        m_nShownStreet = nStreet;
        CKtvStageLock lock(m_pStage);
        UpdateLabel();
    }
    return -1;
}

// Needs a container that is on a stage and has an ID. AssignObjects later finds the root on the
// stage by that ID, so the container itself is not kept.
bool CKtvPokerTablePlayerEquityBox::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                           CKtvObject* pDefinitions)
{
    if (!spContainer || !spContainer->GetStage() || !pDefinitions)
        return false;
    const char* pszId = spContainer->GetID();
    if (!pszId || !*pszId)
        return false;
    CKtvVariant config;
    if (!pDefinitions->GetParameter("defEquityBoxConfig", config) || !dbread::IsMap(&config))
        return false;
    const CKtvVariant* pPatterns = dbread::Find(config, "childrenPatterns");
    if (!dbread::IsMap(pPatterns))
        return false;
    {
        // The definitions may be read by other tables at the same time; this box keeps its own copies.
        std::lock_guard<std::recursive_mutex> lock(ms_mutexMapsGuard);
        auto spPatterns = std::make_shared<CKtvVariant>();
        spPatterns->CopyFrom(*pPatterns);
        m_spChildrenPatterns = std::move(spPatterns);
        ReadConfigurationValues(config);
    }
    m_strContainerId = pszId;
    m_pStage = spContainer->GetStage();
    // Comes last, since it needs the stage, the container's ID and the patterns. The result is not
    // used: Configure places the objects once positions are known.
    AssignObjects(DeviceOrientation());
    return true;
}

// Builds a new colour map and then replaces the old one as a whole. Without a "colors" map the
// result is empty, and UpdateLabel uses its default colour.
void CKtvPokerTablePlayerEquityBox::ReadConfigurationValues(const CKtvVariant& config)
{
    std::lock_guard<std::recursive_mutex> lock(ms_mutexMapsGuard);
    auto spColors = std::make_shared<LabelColors>();
    if (const CKtvVariant* pColors = dbread::Find(config, "colors"); dbread::IsMap(pColors)) {
        for (const auto& [key, spValue] : pColors->AsMap()) {
            char* pEnd = nullptr;
            const long nIndex = std::strtol(key.c_str(), &pEnd, 10);
            // The whole key has to be a decimal number: "3" is taken, while "3x" and an empty key
            // are skipped, as is a value that is not a number.
            if (pEnd == key.c_str() || *pEnd != '\0' || !dbread::IsNumber(spValue.get()))
                continue;
            (*spColors)[static_cast<int32_t>(nIndex)] = dbread::UInt(spValue.get());
        }
    }
    m_spLabelColors = std::move(spColors);
}

// The entries are held by pointer, so the address kept in m_pConfig stays valid when another
// orientation is added to the map.
CKtvPokerTablePlayerEquityBox::__SPlayerConfigData__& CKtvPokerTablePlayerEquityBox::ConfigFor(int nOrientation)
{
    std::unique_ptr<__SPlayerConfigData__>& spConfig = m_mapConfigs[nOrientation];
    if (!spConfig)
        spConfig = std::make_unique<__SPlayerConfigData__>();
    return *spConfig;
}

// Makes the orientation's set current and looks its objects up once. True means there was nothing
// to look up; false means the lookup was just tried, and the caller should then place the objects
// with ConfigureDisplayObjects.
bool CKtvPokerTablePlayerEquityBox::AssignObjects(int nOrientation)
{
    __SPlayerConfigData__& config = ConfigFor(nOrientation);
    std::unique_ptr<__SPlayerDisplayObjectsSet__>& spSet = m_mapSets[nOrientation];
    if (!spSet)
        spSet = CreatePlayerDisplayObjectsSet();
    m_pConfig = &config;
    m_pSet = spSet.get();
    if (spSet->m_spRoot || !m_pStage || !m_spChildrenPatterns)
        return true;
    const char* pszLayout = DeviceOrientation() == 2 ? "Landscape" : "Portrait";
    const CKtvVariant* pLayout = dbread::Find(*m_spChildrenPatterns, pszLayout);
    // If the root is not on the stage yet, m_spRoot stays null and the next call tries again.
    spSet->m_spRoot = m_pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()));
    if (!spSet->m_spRoot)
        return false;
    // An empty layout makes both lookups below give null, so a missing layout leaves a box without
    // image or label instead of failing.
    const CKtvVariant& layout = pLayout ? *pLayout : CKtvVariant::ms_varEmpty;
    spSet->m_spImage =
        std::dynamic_pointer_cast<libzarn::CImage>(ByPattern(spSet->m_spRoot.get(), layout, "equityImage"));
    spSet->m_spLabel =
        std::dynamic_pointer_cast<libzarn::CTextField>(ByPattern(spSet->m_spRoot.get(), layout, "equityText"));
    if (spSet->m_spLabel) {
        // OnStageScaleChange multiplies this stored size and not the current one, so repeated
        // scale changes do not add up.
        config.m_uBaseFontSize = spSet->m_spLabel->GetFontSize();
        if (const CKtvVariant* pFactor = dbread::Find(spSet->m_spLabel->GetTag(), "resizeFactor");
            dbread::IsNumber(pFactor)) {
            // A factor that is not finite becomes 0, which means no resizing; others are held
            // between -100 and 100.
            const double dFactor = dbread::Double(pFactor);
            config.m_fResizeFactor = std::isfinite(dFactor) ? static_cast<float>(std::clamp(dFactor, -100.0, 100.0))
                                                            : 0.0f;
        }
    }
    AssignAdditionalObjects(*spSet, layout);
    return false;
}

void CKtvPokerTablePlayerEquityBox::AssignAdditionalObjects(__SPlayerDisplayObjectsSet__&, const CKtvVariant&) {}

std::unique_ptr<CKtvPokerTablePlayerEquityBox::__SPlayerDisplayObjectsSet__>
CKtvPokerTablePlayerEquityBox::CreatePlayerDisplayObjectsSet()
{
    return std::make_unique<__SPlayerDisplayObjectsSet__>();
}

// Index 0 or 1 becomes the map key 1 or 2. Values missing from both maps leave the earlier
// configuration in place.
void CKtvPokerTablePlayerEquityBox::Configure(unsigned long uOrientationIndex, const CKtvVariant* pFirst,
                                              const CKtvVariant* pSecond)
{
    if (uOrientationIndex > 1)
        return;
    const int nOrientation = static_cast<int>(uOrientationIndex) + 1;
    __SPlayerConfigData__& config = ConfigFor(nOrientation);
    // The equity key is tried in both maps before the chips key is tried in either, so an
    // "equity_pos" in the second map wins over a "chips_pos" in the first.
    const CKtvVariant* pPos = EitherKey(pFirst, pSecond, "equity_pos");
    if (!pPos)
        pPos = EitherKey(pFirst, pSecond, "chips_pos");
    // Both coordinates must be numbers, or the former position is kept; a half-valid pair does not
    // move one axis alone.
    if (pPos && dbread::IsNumber(dbread::At(*pPos, 0)) && dbread::IsNumber(dbread::At(*pPos, 1))) {
        config.m_nPosX = dbread::Int(dbread::At(*pPos, 0));
        config.m_nPosY = dbread::Int(dbread::At(*pPos, 1));
    }
    const CKtvVariant* pSide = EitherKey(pFirst, pSecond, "equity_label_side");
    if (!pSide)
        pSide = EitherKey(pFirst, pSecond, "chips_label_side");
    // Any text other than "left" puts the label on the right; a value that is not text changes
    // nothing.
    if (pSide && pSide->GetType() == CKtvVariant::Type::STRING)
        config.m_bLabelLeft = pSide->AsString() == "left";
    // Takes effect now if this orientation's objects exist. Otherwise the values wait until Show
    // or an orientation change looks the objects up.
    ConfigureDisplayObjects(nOrientation);
}

void CKtvPokerTablePlayerEquityBox::ConfigureDisplayObjects(int nOrientation)
{
    auto itSet = m_mapSets.find(nOrientation);
    auto itConfig = m_mapConfigs.find(nOrientation);
    if (itSet == m_mapSets.end() || itConfig == m_mapConfigs.end() || !itSet->second->m_spRoot)
        return;
    const __SPlayerConfigData__& config = *itConfig->second;
    itSet->second->m_spRoot->SetPos(config.m_nPosX, config.m_nPosY);
    // The anchor decides to which side the image extends from its position: 1 ties it to the right
    // edge, 0 to the left.
    if (itSet->second->m_spImage)
        itSet->second->m_spImage->SetAnchorPointX(config.m_bLabelLeft ? 1.0f : 0.0f);
}

// Returns whether anything changed. Showing a shown box again does not reset its street.
bool CKtvPokerTablePlayerEquityBox::Show(bool bShow)
{
    if (bShow == m_bShown)
        return false;
    if (bShow) {
        CKtvStageLock lock(m_pStage);
        const int nOrientation = DeviceOrientation();
        if (!AssignObjects(nOrientation))
            ConfigureDisplayObjects(nOrientation);
        // Starts from the cards lying on the table; OnMessage moves it on from there.
        m_nShownStreet = StreetFromBoard();
    } else {
        // Hiding forgets the street and the record, so UpdatePlayerState has to run again before
        // the next label.
        m_nShownStreet = 0;
        m_spPlayer.reset();
    }
    if (m_pSet && m_pSet->m_spRoot)
        m_pSet->m_spRoot->SetVisible(bShow);
    m_bShown = bShow;
    return true;
}

int32_t CKtvPokerTablePlayerEquityBox::TableStreet() const
{
    CKtvPokerDataTableState* pState = m_pTable ? m_pTable->GetCurrentTableState() : nullptr;
    return pState ? pState->GetStreet() : 0;
}

// The state can be ahead of the cards still being dealt. With street 2 and the turn card not yet
// dealt it gives 1, so the label does not reveal the next equity early. Street 4 counts as 3.
int32_t CKtvPokerTablePlayerEquityBox::StreetFromBoard() const
{
    const int32_t nStreet = TableStreet();
    if (!m_pTable)
        return nStreet == 4 ? 3 : nStreet;
    switch (nStreet) {
    case 1:
        return m_pTable->IsFlopCardsDealt() ? 1 : 0;
    case 2:
        return m_pTable->IsTurnCardDealt() ? 2 : 1;
    case 3:
        return m_pTable->IsRiverCardDealt() ? 3 : 2;
    case 4:
        return 3;
    default:
        return nStreet;
    }
}

// m_bShown is left as it is, which is how OnOrientationChanged knows that the box has to appear
// again.
void CKtvPokerTablePlayerEquityBox::OnBeforeOrientationChanged(Orientation)
{
    if (m_pSet && m_pSet->m_spRoot)
        m_pSet->m_spRoot->SetVisible(false);
}

void CKtvPokerTablePlayerEquityBox::OnOrientationChanged(Orientation eOrientation, libzarn::IStage* pStage)
{
    // Stored even while the box is hidden, because a later Show locks this stage and looks objects
    // up on it.
    m_pStage = pStage;
    if (!m_bShown)
        return;
    const int nOrientation = static_cast<int>(eOrientation);
    if (!AssignObjects(nOrientation))
        ConfigureDisplayObjects(nOrientation);
    UpdateLabel();
    if (m_pSet && m_pSet->m_spRoot)
        m_pSet->m_spRoot->SetVisible(true);
}

void CKtvPokerTablePlayerEquityBox::OnStageScaleChange(float fScale)
{
    m_fStageScale = fScale;
    if (!m_pSet || !m_pSet->m_spLabel || !m_pConfig)
        return;
    // Text changes size on stages scaled below 1: with base size 20, resize factor 0.5 and scale
    // 0.5, the factor is 0.5 * 0.5 + 1 = 1.25 and the size 25. At scale 1 or more, or one that is
    // not finite, the base size is used.
    const float fFactor =
        std::isfinite(fScale) && fScale < 1.0f ? (1.0f - fScale) * m_pConfig->m_fResizeFactor + 1.0f : 1.0f;
    // Clamped before the cast, because a negative resize factor can bring the product below zero.
    const float fSize = std::clamp(static_cast<float>(m_pConfig->m_uBaseFontSize) * fFactor, kMinFontSize, kMaxFontSize);
    m_pSet->m_spLabel->SetFontSize(static_cast<unsigned short>(fSize));
}

// The box shares ownership, so the record lives at least until another replaces it or the box is
// hidden.
void CKtvPokerTablePlayerEquityBox::UpdatePlayerState(const std::shared_ptr<CKtvPokerTableDataPlayerState>& spPlayer)
{
    m_spPlayer = spPlayer;
}

// Tests the record given to UpdatePlayerState, so that call has to come first. The equity stays
// hidden until the players' actions for the hand are finished, and a missing table, record,
// settings cache or state counts as no.
bool CKtvPokerTablePlayerEquityBox::CheckShowConditions()
{
    if (!m_pTable || !m_spPlayer)
        return false;
    const CKtvPokerTableSettingsCache* pSettings = m_pTable->GetCachedSettings();
    CKtvPokerDataTableState* pState = m_pTable->GetCurrentTableState();
    return pSettings && pSettings->GetShowAllInEquity() && pState && !m_spPlayer->GetAllInEquity().empty() &&
           pState->IsAllPlayersActionsForHandFinished();
}

// Keeps near-certain results from looking certain: 99.4 gives ">99%" and 0.4 gives "<1%", while
// 99.9995 gives "100%" and 0.0005 gives "0%". The value must be finite, which UpdateLabel checks
// first.
TKtvString<char> CKtvPokerTablePlayerEquityBox::FormatEquity(float fEquity)
{
    const double dEquity = std::clamp(static_cast<double>(fEquity), 0.0, 100.0);
    if (dEquity > 99.0 && dEquity < 99.999)
        return TKtvString<char>(">99%");
    if (dEquity < 1.0 && dEquity > 0.001)
        return TKtvString<char>("<1%");
    // The rounded whole percent written directly: the same text as "%.0f%%", without the floating-point printer.
    char szText[8];
    // One byte is held back for the percent sign. The longest result, "100%", takes four of the
    // eight, and the text has no terminator, so its length is passed on.
    char* pEnd = std::to_chars(szText, szText + sizeof(szText) - 1, static_cast<int>(std::round(dEquity))).ptr;
    *pEnd = '%';
    return TKtvString<char>(std::string(szText, static_cast<size_t>(pEnd + 1 - szText)));
}

void CKtvPokerTablePlayerEquityBox::UpdateLabel()
{
    // A one-time request to take the street from the table state instead of the messages; it is
    // cleared once served.
    if (m_bStreetFromTable) {
        const int32_t nStreet = TableStreet();
        m_nShownStreet = nStreet == 4 ? 3 : nStreet;
        m_bStreetFromTable = false;
    }
    if (!m_spPlayer)
        return;
    // The record of the street shown, else the latest before it: a street the server sent no equity for (the
    // showdown of a hand that went all-in earlier) keeps the equity last known rather than an empty label.
    const auto mapEquity = m_spPlayer->GetAllInEquity();
    // upper_bound finds the first entry after the street shown, and the step back gives the latest
    // one up to it. With entries for 0 and 1 and street 3 shown, that is entry 1. With a single
    // entry for 2 and street 1 shown there is none, and the label stays as it was.
    auto it = mapEquity.upper_bound(m_nShownStreet);
    if (it == mapEquity.begin())
        return;
    --it;
    // Such a value cannot be written as a percentage, so the box is hidden. Show(false) releases
    // the record, but mapEquity is a local copy and is unaffected.
    if (!std::isfinite(it->second.first)) {
        Show(false);
        return;
    }
    uint32_t uColor = DEFAULT_BACKGROUND_COLOR;
    // The second part of the entry is the key into the configured colours. One without a colour
    // keeps the default; a configured colour is made opaque.
    if (m_spLabelColors)
        if (const auto itColor = m_spLabelColors->find(it->second.second); itColor != m_spLabelColors->end())
            uColor = itColor->second | 0xFF000000u;
    if (!m_pSet)
        return;
    if (m_pSet->m_spLabel)
        m_pSet->m_spLabel->SetText(FormatEquity(it->second.first));
    if (m_pSet->m_spImage)
        m_pSet->m_spImage->SetColor(libzarn::SColor(uColor));
}

} // namespace ktvpokerlib
