/*
 * Shows the equity of an all-in hand as points joined by segments, built from configured layouts.
 * Create only reads settings; the first Show(true) on a stage builds that stage's display set,
 * which is kept and reused when the screen turns back. Show(true) and a rotation draw every usable
 * street of the stored map at once, while a card event or StartAnimation wipes in the segment of
 * the current street. The wipe's end is posted as a message and comes back through OnMessage,
 * which then shows the point. The map has to be set before Show(true), because hiding the graph
 * forgets it.
 */
#include "pokerlib/table/handinfo/CKtvPokerTableEquityGraph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "framework/animation/CTween.h"
#include "framework/animation/CTweenTransitions.h"
#include "framework/animation/IJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/base/SColor.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/table/state/CKtvPokerTableSettingsCache.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

namespace {

constexpr const char* CLIP_AREA_RIGHT = "clipAreaRight";

// With no device object the answer is landscape, so the definition and the config block are chosen
// by the same rule in BuildGraph and ReadElements.
bool IsLandscape()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return !pDevice || pDevice->GetDeviceOrientation() == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
}

// A finite float read from a definition value; the default for anything else.
float FiniteFloat(const CKtvVariant* pValue, float fDefault)
{
    const double d = dbread::Double(pValue, fDefault);
    return std::isfinite(d) ? static_cast<float>(d) : fDefault;
}

// The fraction is relative to the parent and may be negative: an equity of 30 arrives here as
// -0.2. The present layout parameters are copied first so that the object's other settings, such
// as the width set by UpdateLineProperties, survive.
void SetBottomMargin(libzarn::IDisplayObject& object, float fFraction)
{
    const libzarn::CLayoutParams* pParams = object.GetLayoutParams();
    libzarn::CLayoutParams params = pParams ? *pParams : libzarn::CLayoutParams();
    params.m_nMarginModeBottom = libzarn::CLayoutParams::MARGIN_PERCENT_OF_PARENT;
    params.m_fMarginValueBottom = fFraction;
    object.SetLayoutParams(params);
    object.RequestLayout();
}

void SetVisible(libzarn::IDisplayObject* pObject, bool bVisible)
{
    if (pObject)
        pObject->SetVisible(bVisible);
}

} // namespace

CKtvPokerTableEquityGraph::CKtvPokerTableEquityGraph(IKtvPokerTable* pTable) : m_pTable(pTable) {}

// The life token ends before anything else, so that a completion on the render thread can no
// longer post for this graph. The juggler may still share the tween, which is why it is also
// marked as dropped.
CKtvPokerTableEquityGraph::~CKtvPokerTableEquityGraph()
{
    m_lifeToken.End();
    if (m_spTween)
        m_spTween->SetDropped(true);
}

// All checks come before the first member is written, so a false result leaves the graph as it
// was. The definitions are kept as a plain pointer and read again when a stage's graph is built;
// they must outlive this object.
bool CKtvPokerTableEquityGraph::Create(const ObjectPtr& spContainer, CKtvObject* pDefinitions)
{
    libzarn::IStage* pStage = spContainer ? spContainer->GetStage() : nullptr;
    const char* pszId = spContainer ? spContainer->GetID() : nullptr;
    if (!pStage || !pDefinitions || pDefinitions->GetParameters().empty() || !pszId || !*pszId)
        return false;
    CKtvVariant config;
    if (!pDefinitions->GetParameter("tableAllInEquityGraphConfig", config))
        return false;
    // The duration is held between 0 and 60000: a configured 90000 becomes 60000 and -5 becomes 0.
    // Without the entry it stays 0.
    if (const CKtvVariant* pDuration = dbread::Find(config, "tweenDuration"))
        m_llTweenDuration = std::clamp<int64_t>(dbread::Int64(pDuration), 0, MAX_TWEEN_DURATION);
    if (const CKtvVariant* pColor = dbread::Find(config, "equityWinningColor"))
        m_uWinningColor = dbread::UInt(pColor);
    if (const CKtvVariant* pColor = dbread::Find(config, "equityLosingColor"))
        m_uLosingColor = dbread::UInt(pColor);
    m_strContainerId = Str(pszId);
    m_pDefinitions = pDefinitions;
    m_pStage = pStage;
    return true;
}

// Stores the data without drawing. The new values become visible with the next Show(true),
// rotation, StartAnimation or card event that uses them.
void CKtvPokerTableEquityGraph::SetEquityMap(const EquityMap* pMap)
{
    m_bHasMap = pMap != nullptr;
    m_mapEquity = pMap ? *pMap : EquityMap();
}

std::optional<CKtvPokerTableEquityGraph::EquityEntry> CKtvPokerTableEquityGraph::Entry(int32_t nStreet) const
{
    if (!m_bHasMap)
        return std::nullopt;
    // NaN is tested before the clamp because a clamp lets NaN through. Values outside the range
    // are kept but limited, so 100.4 counts as 100, and the colour code is passed on unchanged.
    auto it = m_mapEquity.find(nStreet);
    if (it == m_mapEquity.end() || std::isnan(it->second.first))
        return std::nullopt;
    return EquityEntry(std::clamp(it->second.first, 0.0f, 100.0f), it->second.second);
}

// The two special labels keep a nearly decided hand from reading as decided: 99.6 gives ">99%" and
// 0.4 gives "<1%", where rounding would give "100%" and "0%". Values within 0.001 of either end do
// count as decided, so 99.9995 gives "100%". NaN gives "0%".
CKtvPokerTableEquityGraph::Str CKtvPokerTableEquityGraph::EquityLabel(float fEquity)
{
    const double d = std::isnan(fEquity) ? 0.0 : std::clamp(static_cast<double>(fEquity), 0.0, 100.0);
    if (d > 99.0 && d < 99.999)
        return ">99%";
    if (d < 1.0 && d > 0.001)
        return "<1%";
    char szText[16];
    // Adding zero turns a negative zero (which the clamp lets through) into "0%", not "-0%".
    std::snprintf(szText, sizeof(szText), "%.0f%%", std::round(d) + 0.0);
    return Str(szText);
}

bool CKtvPokerTableEquityGraph::SegmentShape(float fFrom, float fTo, float fMaxWidth, float fMaxHeight, SSegment& out)
{
    if (!(fMaxWidth > 0.0f) || !std::isfinite(fMaxWidth) || !std::isfinite(fMaxHeight) || !std::isfinite(fFrom) ||
        !std::isfinite(fTo))
        return false;
    // The rise is the equity difference as a share of the graph's height, and the width is the
    // hypotenuse, so that the rotated segment still spans the full horizontal distance. From 50 to
    // 100 with width 0.25 and height 0.5 the rise is 0.25, the rotation -45 degrees and the length
    // about 0.354. A falling equity gives a positive rotation.
    const double dRise = (static_cast<double>(fTo) - fFrom) * fMaxHeight / 100.0;
    out.fRotation = static_cast<float>(-360.0 * 0.5 * std::atan(dRise / fMaxWidth) / 3.1415927);
    out.fWidth = static_cast<float>(std::sqrt(static_cast<double>(fMaxWidth) * fMaxWidth + dRise * dRise));
    return true;
}

// Replaces the placeholder with a graph created from the definition for the present orientation,
// whose name is the placeholder's "configurationDefId" plus "Landscape" or "Portrait". On null the
// placeholder is still in place, since all checks come before the swap.
CKtvPokerTableEquityGraph::ObjectPtr CKtvPokerTableEquityGraph::BuildGraph(libzarn::IStage* pStage,
                                                                          const ObjectPtr& spPlaceholder)
{
    const Str strDefId = dbread::String(dbread::Find(spPlaceholder->GetTag(), "configurationDefId")) +
                         (IsLandscape() ? "Landscape" : "Portrait");
    CKtvVariant definition;
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    libzarn::IDisplayObject* pParent = spPlaceholder->GetParent();
    if (!pCreator || !pParent || !m_pDefinitions->GetParameter(strDefId, definition) ||
        definition.GetType() != CKtvVariant::Type::MAP)
        return nullptr;
    ObjectPtr spGraph = pCreator->CreateDisplayObjectFromDefWithChildren(definition);
    if (!spGraph)
        return nullptr;
    // The index is read before the removal, as the placeholder has none afterwards. The new graph
    // takes over both the position and the container's ID, so later lookups by that ID find the
    // graph. The caller's shared pointer keeps the placeholder alive meanwhile.
    const int nIndex = pParent->GetChildIndex(spPlaceholder.get());
    pParent->RemoveChild(spPlaceholder.get(), false);
    spGraph->SetID(std::string(m_strContainerId.c_str()));
    pParent->AddChildAt(spGraph, std::max(nIndex, 0), true);
    (void)pStage;
    return spGraph;
}

// Collects the movable parts of the graph through the child patterns of the "<container id>Config"
// entry. If the elements object or the block for this orientation is missing, the set stays empty
// and the drawing methods find nothing to draw.
void CKtvPokerTableEquityGraph::ReadElements(libzarn::IStage* pStage, __SDisplayObjectsSet__& set)
{
    const std::string strId(m_strContainerId.c_str());
    ObjectPtr spElements = pStage->GetDisplayObjectPtr(strId + "Elements");
    CKtvVariant config;
    if (!spElements || !m_pDefinitions->GetParameter(Str((strId + "Config").c_str()), config))
        return;
    const CKtvVariant* pBlock = dbread::Find(config, IsLandscape() ? "landscape" : "portrait");
    if (!dbread::IsMap(pBlock))
        return;
    const CKtvVariant* pPatterns = dbread::Find(*pBlock, "childrenPatterns");
    const CKtvVariant* pLines = pPatterns ? dbread::Find(*pPatterns, "equityLineContainers") : nullptr;
    const Str strLine = pPatterns ? dbread::String(dbread::Find(*pPatterns, "equityLine")) : Str();
    for (size_t i = 0; i < dbread::VectorSize(pLines); ++i) {
        ObjectPtr spLine =
            libzarn::CDisplayObject::GetChildByIndexPattern(spElements.get(), dbread::String(dbread::At(*pLines, i)));
        auto spImage = spLine ? std::dynamic_pointer_cast<libzarn::CImage>(
                                    libzarn::CDisplayObject::GetChildByIndexPattern(spLine.get(), strLine))
                              : nullptr;
        // Container and image are added together or not at all, so one index fits both lists.
        // UpdateLineProperties checks only the image list before it uses the container at the same
        // index.
        if (spImage) {
            set.vecLineContainers.push_back(spLine);
            set.vecLineImages.push_back(spImage);
        }
    }
    const CKtvVariant* pPoints = pPatterns ? dbread::Find(*pPatterns, "equityPointContainers") : nullptr;
    const Str strDot = pPatterns ? dbread::String(dbread::Find(*pPatterns, "equityDot")) : Str();
    const Str strText = pPatterns ? dbread::String(dbread::Find(*pPatterns, "equityText")) : Str();
    for (size_t i = 0; i < dbread::VectorSize(pPoints); ++i) {
        ObjectPtr spPoint =
            libzarn::CDisplayObject::GetChildByIndexPattern(spElements.get(), dbread::String(dbread::At(*pPoints, i)));
        if (!spPoint)
            continue;
        auto spDot = std::dynamic_pointer_cast<libzarn::CImage>(
            libzarn::CDisplayObject::GetChildByIndexPattern(spPoint.get(), strDot));
        auto spLabel = std::dynamic_pointer_cast<libzarn::CTextField>(
            libzarn::CDisplayObject::GetChildByIndexPattern(spPoint.get(), strText));
        // A point needs both its dot and its label; SetPointVisibility uses the two without a null
        // test.
        if (spDot && spLabel)
            set.vecPoints.emplace_back(spDot, spLabel);
    }
    // The line sizes are configured in percent and kept as fractions, so 40 becomes 0.4. The text
    // offset is taken as it stands, since it is added to or subtracted from a margin fraction.
    set.fLineMaxHeight = FiniteFloat(dbread::Find(*pBlock, "lineMaxHeight"), 0.0f) / 100.0f;
    set.fLineMaxWidth = FiniteFloat(dbread::Find(*pBlock, "lineMaxWidth"), 0.0f) / 100.0f;
    set.fTextVerticalOffset = FiniteFloat(dbread::Find(*pBlock, "textVerticalOffsetPercent"), 0.0f);
}

// Makes the set of this stage the current one, building it on first use. A set is stored even if
// the build fails, so the build is tried once per stage. The sets are held by pointer in the map,
// which keeps m_pSet valid when further stages are added.
void CKtvPokerTableEquityGraph::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage || !m_pDefinitions)
        return;
    std::unique_ptr<__SDisplayObjectsSet__>& upSet = m_mapDisplaySets[pStage];
    if (!upSet) {
        upSet = std::make_unique<__SDisplayObjectsSet__>();
        const std::string strId(m_strContainerId.c_str());
        if (ObjectPtr spPlaceholder = pStage->GetDisplayObjectPtr(strId)) {
            if (BuildGraph(pStage, spPlaceholder))
                ReadElements(pStage, *upSet);
        }
        // Looked up again because BuildGraph may have put a new object under this ID. If it did
        // not, the placeholder itself serves as the container.
        upSet->spContainer = pStage->GetDisplayObjectPtr(strId);
        // Whatever the layout shows at first, no point or segment is drawn before its equity is known.
        m_pSet = upSet.get();
        ResetDisplayObjects();
    }
    m_pSet = upSet.get();
}

// Returns false when nothing changes. When showing, m_bVisible is set before the drawing because
// UpdateGraphToPresent copies it to the container.
bool CKtvPokerTableEquityGraph::Show(bool bVisible)
{
    if (bVisible == m_bVisible)
        return false;
    CKtvStageLock lock(m_pStage);
    m_bVisible = bVisible;
    if (bVisible) {
        AssignObjects(m_pStage);
        UpdateGraphToPresent();
        CKtvPokerDataTableState* pState = m_pTable ? m_pTable->GetCurrentTableState() : nullptr;
        // Starting from the table's street keeps a card event for a street already reached from
        // starting a wipe. Without a table state the count starts at 0.
        m_nCurrentStreet = pState ? std::clamp(pState->GetStreet(), 0, 3) : 0;
    } else {
        // The wipe is dropped rather than finished, so no point appears while the graph is being
        // hidden. This has to happen before the objects are reset, or the tween could go on
        // changing the clip.
        EndTween(true);
        m_nCurrentStreet = 0;
        ResetDisplayObjects();
        SetEquityMap(nullptr);
    }
    if (m_pSet)
        SetVisible(m_pSet->spContainer.get(), bVisible);
    return true;
}

void CKtvPokerTableEquityGraph::StartAnimation()
{
    if (!m_pSet || m_nCurrentStreet <= 0 || m_pSet->vecLineContainers.size() < static_cast<size_t>(m_nCurrentStreet))
        return;
    // Street n is reached by segment n - 1: street 2 uses container 1. A segment that is visible
    // is already drawn or being wiped in, so it is not started again.
    const ObjectPtr& spLine = m_pSet->vecLineContainers[static_cast<size_t>(m_nCurrentStreet - 1)];
    if (spLine && !spLine->GetVisible()) {
        CKtvStageLock lock(m_pStage);
        StartGraphAnimation();
    }
}

// A clip of 1 hides the whole segment and 0 shows all of it; the wipe runs from 1 to 0. An index
// without a container is ignored.
void CKtvPokerTableEquityGraph::SetClip(size_t nLine, float fClip)
{
    if (m_pSet && nLine < m_pSet->vecLineContainers.size() && m_pSet->vecLineContainers[nLine])
        m_pSet->vecLineContainers[nLine]->SetPropertyValue(CLIP_AREA_RIGHT, CKtvVariant(fClip));
}

void CKtvPokerTableEquityGraph::StartGraphAnimation()
{
    const int32_t nStreet = m_nCurrentStreet;
    // A segment needs the equity at both ends. When the previous street has none, as for street 0
    // or when the map starts later, only the point is shown.
    if (nStreet <= 0 || !m_bHasMap || !Entry(nStreet - 1)) {
        SetPointVisibility(nStreet);
        return;
    }
    if (!m_pSet)
        return;
    const size_t nLine = static_cast<size_t>(nStreet - 1);
    if (nLine < m_pSet->vecLineContainers.size() && m_pSet->vecLineContainers[nLine]->GetVisible())
        return;
    if (!Entry(nStreet))
        return;
    // A wipe still running (a fast run-out) ends first, its point shown, before the next one starts.
    EndTween(false);
    UpdateLineProperties(nStreet);
    // UpdateLineProperties makes the container visible only if it could shape the segment, so the
    // visibility serves as its result. If it failed, the point appears without a wipe.
    if (nLine >= m_pSet->vecLineContainers.size() || !m_pSet->vecLineContainers[nLine]->GetVisible()) {
        SetPointVisibility(nStreet);
        return;
    }
    const ObjectPtr& spLine = m_pSet->vecLineContainers[nLine];
    libzarn::IWindow* pWindow = m_pStage ? m_pStage->GetWindowDevice() : nullptr;
    libzarn::IJuggler* pJuggler = pWindow ? pWindow->GetJuggler() : nullptr;
    // With no juggler to run the tween, the end state is set at once: the whole segment and its
    // point.
    if (!pJuggler) {
        SetClip(nLine, 0.0f);
        SetPointVisibility(nStreet);
        return;
    }
    SetClip(nLine, 1.0f);
    auto spTween = std::make_shared<libzarn::CTween>(spLine, m_llTweenDuration,
                                                     std::string(libzarn::CTweenTransitions::LINEAR.c_str()));
    // The callback captures the weak token and the stage but not this object, because it may run
    // after the graph is gone.
    const CKtvLifeToken::Weak life = m_lifeToken.GetWeak();
    libzarn::IStage* pStage = m_pStage;
    CKtvVariant::VariantMap payload;
    // The street tells OnWipeDone which point to show, and the generation lets it recognise a
    // message from a wipe that was dropped in the meantime.
    payload["street"] = std::make_shared<CKtvVariant>(static_cast<int>(nStreet));
    payload["generation"] = std::make_shared<CKtvVariant>(static_cast<int>(m_nGeneration));
    // The juggler runs on the render thread: the completion only tells the message thread.
    spTween->RegisterCompleteCallback(
        [life, pStage](const CKtvVariant& args) {
            life.RunIfAlive(
                [&] { pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_EQUITY_GRAPH_INTERNAL_WIPE_DONE, args); });
        },
        CKtvVariant(std::move(payload)));
    spTween->Animate(CLIP_AREA_RIGHT, CKtvVariant(0.0f));
    spTween->SetWriteLock(pStage);
    // The members are set before the juggler gets the tween, so they already describe this wipe
    // when it starts to run.
    m_spTween = spTween;
    m_nTweenStreet = nStreet;
    pJuggler->Add(spTween);
}

// The members are cleared first, so the graph no longer counts this wipe as running while the
// local pointer keeps the tween alive to the end of the method.
void CKtvPokerTableEquityGraph::EndTween(bool bDrop)
{
    std::shared_ptr<libzarn::CTween> spTween = std::move(m_spTween);
    const int32_t nStreet = m_nTweenStreet;
    m_nTweenStreet = -1;
    if (!spTween)
        return;
    libzarn::IWindow* pWindow = m_pStage ? m_pStage->GetWindowDevice() : nullptr;
    if (libzarn::IJuggler* pJuggler = pWindow ? pWindow->GetJuggler() : nullptr)
        pJuggler->Remove(spTween);
    if (bDrop) {
        spTween->SetDropped(true);
        // A completion message may already be waiting. It carries the old number, for example 0
        // against the new 1, so OnWipeDone ignores it.
        ++m_nGeneration;
        return;
    }
    if (!spTween->IsComplete())
        spTween->FinishTweenManually();
    SetPointVisibility(nStreet);
}

void CKtvPokerTableEquityGraph::OnWipeDone(const CKtvVariant& payload)
{
    if (!m_bVisible || !m_bHasMap || dbread::Int(dbread::Find(payload, "generation"), -1) != m_nGeneration)
        return;
    const int32_t nStreet = dbread::Int(dbread::Find(payload, "street"), -1);
    CKtvStageLock lock(m_pStage);
    // A wipe finished early by EndTween keeps its generation, so its message may still be accepted
    // while the next wipe runs. If it reports street 1 while street 2 is running, the street test
    // keeps the newer tween, and showing point 1 again changes nothing.
    if (nStreet == m_nTweenStreet) {
        m_spTween.reset();
        m_nTweenStreet = -1;
    }
    SetPointVisibility(nStreet);
}

// Shows the point of a street if its equity is known and the layout has a point for it; otherwise
// nothing happens.
void CKtvPokerTableEquityGraph::SetPointVisibility(int32_t nStreet)
{
    const std::optional<EquityEntry> entry = Entry(nStreet);
    if (!entry || !m_pSet || nStreet < 0 || static_cast<size_t>(nStreet) >= m_pSet->vecPoints.size())
        return;
    // Callers such as Show already hold a lock on this stage, so the lock must allow nesting on
    // one thread.
    CKtvStageLock lock(m_pStage);
    auto& [spDot, spLabel] = m_pSet->vecPoints[static_cast<size_t>(nStreet)];
    spDot->SetVisible(true);
    spLabel->SetVisible(true);
    spLabel->SetText(EquityLabel(entry->first));
    // An equity of 50 gives margin 0, 75 gives 0.25 and 20 gives -0.3. A positive offset moves the
    // label towards the 50 percent level on either side: with 0.1 the labels for 75 and 20 go to
    // 0.15 and -0.2.
    const float fDot = entry->first / 100.0f - 0.5f;
    SetBottomMargin(*spDot, fDot);
    const float fOffset = m_pSet->fTextVerticalOffset;
    SetBottomMargin(*spLabel, fDot >= 0.0f ? fDot - fOffset : fDot + fOffset);
}

// Shapes, places and colours the segment that ends at this street, then makes its container
// visible. It leaves the clip alone; the caller decides between a wipe and showing the segment at
// once.
void CKtvPokerTableEquityGraph::UpdateLineProperties(int32_t nStreet)
{
    const std::optional<EquityEntry> to = Entry(nStreet);
    const std::optional<EquityEntry> from = Entry(nStreet - 1);
    if (!to || !from || !m_pSet || nStreet < 1 || static_cast<size_t>(nStreet - 1) >= m_pSet->vecLineImages.size())
        return;
    const size_t nLine = static_cast<size_t>(nStreet - 1);
    SSegment segment;
    if (!SegmentShape(from->first, to->first, m_pSet->fLineMaxWidth, m_pSet->fLineMaxHeight, segment)) {
        if (!m_bZeroWidthLogged)
            KtvLogDebug("equity graph: line width %f draws no segment", static_cast<double>(m_pSet->fLineMaxWidth));
        m_bZeroWidthLogged = true;
        return;
    }
    libzarn::CImage& image = *m_pSet->vecLineImages[nLine];
    image.SetRotation(segment.fRotation);
    const libzarn::CLayoutParams* pParams = image.GetLayoutParams();
    libzarn::CLayoutParams params = pParams ? *pParams : libzarn::CLayoutParams();
    params.m_nWidth = libzarn::CLayoutParams::FRACTION_OF_PARENT;
    params.m_fWidthFraction = segment.fWidth;
    image.SetLayoutParams(params);
    // The segment starts at the height of the earlier street's dot, by the same formula as in
    // SetPointVisibility; the rotation then leads it to the later one.
    SetBottomMargin(image, from->first / 100.0f - 0.5f);
    const auto colorOf = [this](int32_t nCode) {
        return libzarn::SColor(nCode == CKtvPokerTableDataPlayerState::EQUITY_COLOR_WINNING ? m_uWinningColor
                                                                                             : m_uLosingColor);
    };
    const bool bFromWinning = from->second == CKtvPokerTableDataPlayerState::EQUITY_COLOR_WINNING;
    const bool bToWinning = to->second == CKtvPokerTableDataPlayerState::EQUITY_COLOR_WINNING;
    // Any code other than the winning one takes the losing colour, so two different codes that are
    // both not winning still give a single colour. When the sides differ, vertices 0 and 2 take
    // the earlier street's colour and 1 and 3 the later one's.
    if (bFromWinning == bToWinning) {
        image.SetColor(colorOf(to->second));
    } else {
        image.SetVertexColor(0, colorOf(from->second));
        image.SetVertexColor(2, colorOf(from->second));
        image.SetVertexColor(1, colorOf(to->second));
        image.SetVertexColor(3, colorOf(to->second));
    }
    m_pSet->vecLineContainers[nLine]->SetVisible(true);
}

void CKtvPokerTableEquityGraph::ResetDisplayObjects()
{
    if (!m_pSet)
        return;
    for (size_t i = 0; i < m_pSet->vecLineContainers.size(); ++i) {
        // Besides being hidden, each segment is clipped completely, so that its next wipe starts
        // from nothing.
        SetClip(i, 1.0f);
        m_pSet->vecLineContainers[i]->SetVisible(false);
    }
    for (auto& [spDot, spLabel] : m_pSet->vecPoints) {
        spDot->SetVisible(false);
        spLabel->SetVisible(false);
    }
}

void CKtvPokerTableEquityGraph::UpdateGraphToPresent()
{
    if (!m_pSet)
        return;
    bool bFirst = true;
    // The map is ordered by street, so the first usable entry gives only a point and later ones
    // also a segment. With streets 0, 1 and 2 known, three points and segments 0 and 1 appear
    // without animation. UpdateLineProperties skips a segment whose previous street is missing.
    for (const auto& [nStreet, entry] : m_mapEquity) {
        if (!Entry(nStreet))
            continue;
        SetPointVisibility(nStreet);
        if (!bFirst && nStreet >= 1) {
            UpdateLineProperties(nStreet);
            SetClip(static_cast<size_t>(nStreet - 1), 0.0f);
        }
        bFirst = false;
    }
    SetVisible(m_pSet->spContainer.get(), m_bVisible);
}

int CKtvPokerTableEquityGraph::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload)
{
    // Handled before the target test, so the completion does not depend on a target. It is private
    // to the graph and therefore consumed; the messages below are passed on to other listeners.
    if (nId == ZRM_KTVPOKERLIB_EQUITY_GRAPH_INTERNAL_WIPE_DONE) {
        OnWipeDone(payload);
        return 0;
    }
    if (!pTarget || !m_bVisible)
        return MESSAGE_PASSED_ON;
    switch (nId) {
    case ZRM_KTVPOKERLIB_TABLE_GAME_READY: {
        CKtvPokerTableSettingsCache* pSettings = m_pTable ? m_pTable->GetCachedSettings() : nullptr;
        if (pSettings && !pSettings->GetShowAllInEquity())
            Show(false);
        break;
    }
    case ZRM_KTVPOKERLIB_CARDS_CONTAINER_EVENT_1:
    case ZRM_KTVPOKERLIB_CARDS_CONTAINER_EVENT_2:
    case ZRM_KTVPOKERLIB_CARDS_CONTAINER_EVENT_3: {
        // Relies on the three IDs being consecutive: the second event gives street 2. A repeated
        // or earlier street is ignored, so a segment is not wiped in twice.
        const int32_t nStreet = nId - ZRM_KTVPOKERLIB_CARDS_CONTAINER_EVENT_1 + 1;
        if (nStreet > m_nCurrentStreet) {
            m_nCurrentStreet = nStreet;
            CKtvStageLock lock(m_pStage);
            StartGraphAnimation();
        }
        break;
    }
    case ZRM_KTVPOKERLIB_TABLE_HERO_IN_PLAY_CHANGED:
        if (payload.GetType() == CKtvVariant::Type::BOOL && payload.AsBool())
            Show(false);
        break;
    default:
        break;
    }
    return MESSAGE_PASSED_ON;
}

// Clears the old layout but leaves m_bVisible true, which tells OnOrientationChanged to draw the
// graph again. The wipe ends first because it animates a container of the old stage.
void CKtvPokerTableEquityGraph::OnBeforeOrientationChanged(eDeviceOrientation)
{
    if (!m_bVisible)
        return;
    CKtvStageLock lock(m_pStage);
    EndTween(false);
    ResetDisplayObjects();
    if (m_pSet)
        SetVisible(m_pSet->spContainer.get(), false);
}

void CKtvPokerTableEquityGraph::OnOrientationChanged(eDeviceOrientation, libzarn::IStage* pStage)
{
    // The stage is stored even while the graph is hidden, so that a later Show builds or picks the
    // set for the right one.
    m_pStage = pStage;
    if (!m_bVisible || !pStage)
        return;
    CKtvStageLock lock(pStage);
    AssignObjects(pStage);
    UpdateGraphToPresent();
}

} // namespace ktvpokerlib
