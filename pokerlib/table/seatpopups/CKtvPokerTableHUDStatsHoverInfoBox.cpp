/*
 * Fills and places the box for one statistic of one seat. Create checks the container and reads
 * colours, text ids and offsets, but makes no display object; AssignObjects does that on the first
 * Show(true) for a stage and caches the result under that stage. SetShowParams has to come before
 * Show(true), because the stored payload supplies the text, the seat and the anchor. Show(true)
 * leaves the box transparent with a listener armed, and OnStageLayoutRecalculated finishes the
 * work over the next two layout events.
 */
#include "pokerlib/table/seatpopups/CKtvPokerTableHUDStatsHoverInfoBox.h"

#include <algorithm>
#include <cmath>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventDispatcher.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

using Str = TKtvString<char>;

// Indexed by the payload's statIdx, in step with kDescriptionKeys: 0 is VPIP, 1 is PFR, 2 is
// 3-bet. Create walks both arrays up to STATISTICS_COUNT, so a new statistic needs an entry in
// each.
constexpr const char* kColorKeys[] = {"colorVpip", "colorPfr", "color3bet"};
constexpr const char* kDescriptionKeys[] = {"langIdDescriptionVpip", "langIdDescriptionPfr", "langIdDescription3bet"};

// Returns a pointer into the definitions, or null when the name is not there; it is valid no
// longer than the entry itself.
const CKtvVariant* DefinitionsEntry(const CKtvObject& definitions, const char* pszName)
{
    const auto& params = definitions.GetParameters();
    const auto it = params.find(Str(pszName));
    return it == params.end() ? nullptr : it->second.get();
}

// A finite number of the payload, or none (missing, not a number, NaN or infinite).
bool FiniteNumber(const CKtvVariant& payload, const char* pszKey, float& fOut)
{
    const CKtvVariant* pValue = dbread::Find(payload, pszKey);
    if (!dbread::IsNumber(pValue))
        return false;
    const double dValue = dbread::Double(pValue);
    if (!std::isfinite(dValue))
        return false;
    fOut = static_cast<float>(dValue);
    return true;
}

// The anchor's pixel on an axis of the given length; the product clamped into the stage before truncating, so no
// value from outside overflows an int.
int AnchorPixel(float fFraction, int nLength)
{
    // With a length of 1000, 0.25 gives 250, 5.0 is held at 1001 and -2.0 at -1.
    const float fPixel = fFraction * static_cast<float>(nLength);
    if (!std::isfinite(fPixel))
        return 0;
    return static_cast<int>(std::clamp(fPixel, -1.0f, static_cast<float>(nLength) + 1.0f));
}

} // namespace

CKtvPokerTableHUDStatsHoverInfoBox::~CKtvPokerTableHUDStatsHoverInfoBox() = default;

void CKtvPokerTableHUDStatsHoverInfoBox::SetShowParams(const CKtvVariant& payload)
{
    m_varShowParams.CopyFrom(payload);
}

bool CKtvPokerTableHUDStatsHoverInfoBox::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                                CKtvObject* pDefinitions)
{
    // Device types other than 1 are refused, while a missing device object is let through.
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    if ((pDevice && pDevice->GetDeviceType() != 1) || !container || !pDefinitions || !container->GetStage())
        return false;
    const Str strId = container->GetID() ? Str(container->GetID()) : Str();
    if (strId.empty())
        return false;
    const CKtvVariant* pConfig = DefinitionsEntry(*pDefinitions, "defTableHUDElementsConfiguration");
    if (!dbread::IsMap(pConfig))
        return false;
    // Members are written from here on, after the last check, so a refused Create leaves the
    // object as it was.
    m_strContainerId = strId;
    m_pStage = container->GetStage();
    // AssignObjects reads the box definition through this pointer at a later show, so the
    // definitions must outlive this object.
    m_pDefinitions = pDefinitions;
    // A colour or text id that is missing or of the wrong type is skipped and does not make Create
    // fail.
    for (size_t i = 0; i < STATISTICS_COUNT; ++i) {
        if (const CKtvVariant* pColor = dbread::Find(*pConfig, kColorKeys[i]); dbread::IsNumber(pColor))
            m_aColors[i] = dbread::UInt(pColor);
        if (const CKtvVariant* pId = dbread::Find(*pConfig, kDescriptionKeys[i]);
            pId && pId->GetType() == CKtvVariant::Type::STRING)
            m_aDescriptionIds[i] = pId->AsString();
    }
    // Offsets are configured in hundredths of the stage size: 5 becomes 0.05, which PlaceBox adds
    // to the normalized anchor.
    float fOffset = 0.0f;
    if (FiniteNumber(*pConfig, "hoverInfoBoxOffsetX", fOffset))
        m_fOffsetX = fOffset / 100.0f;
    if (FiniteNumber(*pConfig, "hoverInfoBoxOffsetY", fOffset))
        m_fOffsetY = fOffset / 100.0f;
    return true;
}

void CKtvPokerTableHUDStatsHoverInfoBox::AssignObjects(libzarn::IStage* pStage, int nOrientation)
{
    if (!pStage)
        return;
    // Coming back to a stage already seen selects its set again instead of adding a second box to
    // the container.
    if (const auto it = m_mapSets.find(pStage); it != m_mapSets.end()) {
        m_pSet = it->second.get();
        return;
    }
    const std::shared_ptr<libzarn::IDisplayObject> spContainer =
        pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()));
    if (!spContainer)
        return;
    m_pSet = nullptr;
    const CKtvVariant* pDefinition = DefinitionsEntry(
        *m_pDefinitions, nOrientation == 2 ? "defTableHudElementsStatHoverInfoBoxLandscape"
                                           : "defTableHudElementsStatHoverInfoBoxPortrait");
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    if (!dbread::IsMap(pDefinition) || pDefinition->AsMap().empty() || !pCreator)
        return;
    std::shared_ptr<libzarn::IDisplayObject> spBox = pCreator->CreateDisplayObjectFromDefWithChildren(*pDefinition);
    if (!spBox)
        return;
    // The id of the first box made stays the prefix for finding children in boxes made later for
    // other stages, so the portrait and landscape definitions must agree on it.
    if (m_strBoxObjectName.empty() && spBox->GetID())
        m_strBoxObjectName = spBox->GetID();
    spBox->SetVisible(false);
    // The child lookups below go through the stage, so the box has to be part of it first.
    spContainer->AddChild(spBox, true);
    auto upSet = std::make_unique<SObjects>();
    upSet->spRoot = spBox;
    upSet->spImage = pStage->GetDisplayObjectPtr(std::string((m_strBoxObjectName + "Image").c_str()));
    upSet->spValueText = pStage->GetDisplayObjectPtr(std::string((m_strBoxObjectName + "ValueText").c_str()));
    if (!viewlookups::AsText(upSet->spValueText.get()))
        upSet->spValueText.reset();
    upSet->spDescriptionText = pStage->GetDisplayObjectPtr(std::string((m_strBoxObjectName + "DescriptionText").c_str()));
    if (!viewlookups::AsText(upSet->spDescriptionText.get()))
        upSet->spDescriptionText.reset();
    m_pSet = upSet.get();
    m_mapSets[pStage] = std::move(upSet);
}

bool CKtvPokerTableHUDStatsHoverInfoBox::Show(bool bShow)
{
    if (!m_pStage)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow) {
        libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
        AssignObjects(m_pStage, pDevice ? static_cast<int>(pDevice->GetDeviceOrientation()) : 2);
        if (m_pSet) {
            if (const CKtvVariant* pValue = dbread::Find(m_varShowParams, "value"))
                if (libzarn::ITextField* pText = viewlookups::AsText(m_pSet->spValueText.get()))
                    pText->SetText(dbread::String(pValue));
            // A missing or out-of-range index leaves the colour mark and the description as the
            // last show set them.
            const CKtvVariant* pStat = dbread::Find(m_varShowParams, "statIdx");
            const int64_t nStat = dbread::IsNumber(pStat) ? dbread::Int64(pStat) : -1;
            if (nStat >= 0 && nStat < STATISTICS_COUNT) {
                if (m_pSet->spImage)
                    m_pSet->spImage->SetColor(m_aColors[static_cast<size_t>(nStat)]);
                if (libzarn::ITextField* pText = viewlookups::AsText(m_pSet->spDescriptionText.get()))
                    pText->SetTextLangId(m_aDescriptionIds[static_cast<size_t>(nStat)]);
            }
        }
        if (const CKtvVariant* pSeat = dbread::Find(m_varShowParams, "clientSeatIdx"); dbread::IsNumber(pSeat))
            m_nClientSeatIndex = dbread::Int(pSeat, -1);
        // A repeated Show(true) replaces the listener and starts the two layout passes again.
        m_spLayoutListener = libzarn::CEventListener::Create(libzarn::CEvent::EVENT_STAGE_LAYOUT_RECALCULATED,
                                                             [this](libzarn::IEvent*) { OnStageLayoutRecalculated(); });
        if (auto* pDispatcher = dynamic_cast<libzarn::CEventDispatcher*>(m_pStage))
            pDispatcher->AddEventListener(m_spLayoutListener);
        // Margins left from the last position are zeroed, so that they do not influence the
        // measured width PlaceBox relies on.
        if (m_pSet) {
            if (libzarn::CLayoutParams* pParams = m_pSet->spRoot->GetLayoutParams()) {
                libzarn::CLayoutParams params(*pParams);
                params.m_nMarginModeLeft = params.m_nMarginModeTop = params.m_nMarginModeRight =
                    params.m_nMarginModeBottom = libzarn::CLayoutParams::MARGIN_PIXELS;
                params.m_nMarginLeft = params.m_nMarginTop = params.m_nMarginRight = params.m_nMarginBottom = 0;
                m_pSet->spRoot->SetLayoutParams(params);
            }
            // The box is made visible below while it still lacks its place, so transparency is
            // what conceals it until the second pass.
            m_pSet->spRoot->SetAlpha(0.0f);
            m_pSet->spRoot->RequestLayout();
        }
        m_bPlacementPending = true;
    } else {
        m_spLayoutListener.reset();
    }
    if (m_pSet) {
        m_bVisible = bShow;
        m_pSet->spRoot->SetVisible(bShow);
    }
    return true;
}

void CKtvPokerTableHUDStatsHoverInfoBox::OnStageLayoutRecalculated()
{
    // Show(false) drops the listener; an event arriving after that must not bring the box back.
    if (!m_spLayoutListener)
        return;
    // On the first event the box has its measured size, and PlaceBox sets the margins and asks for
    // another layout. On the second the margins are in effect, so the box turns opaque and stops
    // listening.
    if (m_bPlacementPending) {
        PlaceBox();
    } else {
        if (m_pSet)
            m_pSet->spRoot->SetAlpha(1.0f);
        m_spLayoutListener.reset();
    }
    m_bPlacementPending = false;
}

void CKtvPokerTableHUDStatsHoverInfoBox::PlaceBox()
{
    libzarn::CLayoutParams* pParams = m_pSet ? m_pSet->spRoot->GetLayoutParams() : nullptr;
    if (!pParams)
        return;
    const int nW = m_pStage->GetWidth();
    const int nH = m_pStage->GetHeight();
    libzarn::CLayoutParams params(*pParams);
    float fValue = 0.0f;
    // Margins stay inside the stage: a box wider than the stage, or an anchor outside it, is held at an edge.
    if (FiniteNumber(m_varShowParams, "normalizedX", fValue)) {
        // On a stage 1000 wide, a box of 200 anchored at 0.75 gets a left margin of 750; anchored
        // at 0.9 it is held at 800, which keeps its right edge on the stage.
        const int nLeft = std::min(nW - m_pSet->spRoot->GetMeasuredWidth(), AnchorPixel(fValue + m_fOffsetX, nW));
        params.m_nMarginLeft = std::max(0, nLeft);
        params.m_nMarginRight = 0;
    }
    if (FiniteNumber(m_varShowParams, "normalizedY", fValue)) {
        params.m_nMarginTop = 0;
        // The vertical anchor becomes a distance from the bottom: on a stage 600 high, 0.25 is
        // pixel 150 and gives a bottom margin of 450.
        params.m_nMarginBottom = std::max(0, nH - AnchorPixel(fValue + m_fOffsetY, nH));
    }
    m_pSet->spRoot->SetLayoutParams(params);
    m_pSet->spRoot->RequestLayout();
}

int CKtvPokerTableHUDStatsHoverInfoBox::OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant& payload)
{
    // The payload is the seat number itself, compared with the seat of the last show. The result
    // is -1 even when the box closes, so the message is not claimed.
    if (m_bVisible && m_pSet && nId == ZRM_KTVPOKERLIB_TABLE_SEAT_EMPTIED && dbread::IsNumber(&payload) &&
        dbread::Int(&payload, -1) == m_nClientSeatIndex)
        Show(false);
    return -1;
}

} // namespace ktvpokerlib
