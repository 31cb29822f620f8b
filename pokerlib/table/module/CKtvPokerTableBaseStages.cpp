// The table's stages on its window: the modal stage, the viewport inside the window or the tile (the supported
// ratios, the compliance strip of the one window), the layout and modal stages sized to it and the laid-out game
// stage keeping its designed units scaled into it, the tile area given from the tiling managers' thread, window
// resizes, and the retry at the next frame start of a change that met the orientation lock.

#include <algorithm>
#include <cmath>
#include <mutex>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/layouts/ILayout.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"
#include "pokerlib/table/IKtvPokerAppOneWindowModeManager.h"
#include "pokerlib/table/background/CKtvPokerTableBackgroundCtrl.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"

namespace ktvpokerlib {

namespace {

constexpr int32_t kModalZOrderWithoutOneWindow = 100;
constexpr int32_t kAdditionalTypeZOrderWithoutLayout = 3;
constexpr const char* kGameStageMainContainer = "pokerTableGameStageMainContainer";

// The stretched images under the object cut their borders again: a border's width follows the stage's size (or
// its viewport's once the stage stops laying out), which a later sizing changes without the image's own size.
void RelayScaledImages(const libzarn::IDisplayObject& object)
{
    const int nChildren = object.GetChildrenCount();
    for (int i = 0; i < nChildren; ++i) {
        const std::shared_ptr<libzarn::IDisplayObject> spChild = object.GetChildAt(i);
        if (!spChild)
            continue;
        if (auto* pImage = dynamic_cast<libzarn::CImage*>(spChild.get()))
            pImage->UpdateScaledImageBySize();
        RelayScaledImages(*spChild);
    }
}

void SizeStage(libzarn::IStage* pStage, const libzarn::TRect<int>& rcViewport)
{
    if (!pStage)
        return;
    pStage->Lock();
    pStage->SetSize(rcViewport.right - rcViewport.left, rcViewport.bottom - rcViewport.top);
    pStage->SetViewport(rcViewport);
    pStage->RequestLayout();
    // Whether the stage laid its images out before this size or after it, their borders are those of this size.
    RelayScaledImages(*pStage);
    pStage->Unlock();
}

// The main container's children that fill it (the backdrop) take its new size: the stage no longer lays them out.
void FillMainContainer(libzarn::IStage& stage, const libzarn::TSize<int>& size)
{
    const std::shared_ptr<libzarn::IDisplayObject> spMain = stage.GetDisplayObjectPtr(kGameStageMainContainer);
    if (!spMain)
        return;
    spMain->SetSize(size);
    const int nChildren = spMain->GetChildrenCount();
    for (int i = 0; i < nChildren; ++i) {
        const std::shared_ptr<libzarn::IDisplayObject> spChild = spMain->GetChildAt(i);
        const libzarn::CLayoutParams* pParams = spChild ? spChild->GetLayoutParams() : nullptr;
        if (!pParams || dynamic_cast<libzarn::ILayout*>(spChild.get()) ||
            pParams->m_nWidth != libzarn::CLayoutParams::MATCH_PARENT ||
            pParams->m_nHeight != libzarn::CLayoutParams::MATCH_PARENT)
            continue;
        spChild->SetSize(size);
    }
}

} // namespace

libzarn::TSize<int> CKtvPokerTableBase::GameStageSizeForViewport(const libzarn::TRect<int>& rcViewport,
                                                                 const libzarn::TSize<int>& sizeDesigned)
{
    const int nWidth = rcViewport.right - rcViewport.left;
    const int nHeight = rcViewport.bottom - rcViewport.top;
    if (nWidth <= 0 || nHeight <= 0 || sizeDesigned.width <= 0 || sizeDesigned.height <= 0)
        return libzarn::TSize<int>(std::max(nWidth, 0), std::max(nHeight, 0));
    const double dScale = std::min(static_cast<double>(nWidth) / sizeDesigned.width,
                                   static_cast<double>(nHeight) / sizeDesigned.height);
    const auto units = [dScale](int nPixels, int nDesigned) {
        return std::max(nDesigned, static_cast<int>(std::lround(nPixels / dScale)));
    };
    return libzarn::TSize<int>(units(nWidth, sizeDesigned.width), units(nHeight, sizeDesigned.height));
}

libzarn::TPoint<int> CKtvPokerTableBase::GameGroupOriginForStage(const libzarn::TSize<int>& sizeStage,
                                                                 const libzarn::TSize<int>& sizeDesigned)
{
    // The felt's rule: its pivot at the middle of the stage's width, and a quarter of the extra height above it.
    const int x = (sizeStage.width >> 1) - (sizeDesigned.width >> 1);
    const int y = ((sizeStage.height >> 1) - (sizeDesigned.height >> 1)) >> 1;
    return libzarn::TPoint<int>(x, y);
}

void CKtvPokerTableBase::SizeGameStage(libzarn::CStage* pStage, const libzarn::TRect<int>& rcViewport,
                                       const libzarn::TSize<int>& sizeDesigned)
{
    if (!pStage)
        return;
    if (!pStage->IsDisabledStageLayoutMode()) {
        SizeStage(pStage, rcViewport);
        return;
    }
    // Once its felt is laid out, the game stage keeps its designed units and the viewport scales them to the
    // window, so the felt, the seats, the board and the bets keep their places relative to each other.
    pStage->Lock();
    const libzarn::TSize<int> size = GameStageSizeForViewport(rcViewport, sizeDesigned);
    pStage->SetSize(size);
    pStage->SetViewport(rcViewport);
    FillMainContainer(*pStage, size);
    if (pStage == m_pMainStage && m_spGameGroup)
        m_spGameGroup->SetPos(GameGroupOriginForStage(size, sizeDesigned));
    RelayScaledImages(*pStage);
    pStage->Unlock();
}

void CKtvPokerTableBase::CalculateValidLayoutStageSizeAndViewport(const libzarn::TRect<int>& rcArea,
                                                                  libzarn::TRect<int>& rcViewport)
{
    CKtvAppGameModuleBase::CalculateValidLayoutStageSizeAndViewport(rcArea, rcViewport);
    if (rcViewport.right < rcViewport.left || rcViewport.bottom < rcViewport.top)
        return;
    if (m_bTiled.load() || !m_spOneWindowModeManager || !m_pJurisdictionService ||
        !m_pJurisdictionService->IsComplianceBarRequiredOnTables())
        return;
    // The ratio is downloaded configuration: outside [0, 0.5] (or not a number) it would turn the viewport over.
    float fRatio = m_pJurisdictionService->GetComplianceRelatedHeight(static_cast<int32_t>(m_eDeviceOrientation));
    fRatio = std::isnan(fRatio) ? 0.0f : std::clamp(fRatio, 0.0f, kMaxComplianceRatio);
    const int64_t nAreaHeight = static_cast<int64_t>(rcArea.bottom) - rcArea.top;
    const int64_t nStrip = static_cast<int64_t>(static_cast<float>(nAreaHeight) * fRatio);
    rcViewport.top = static_cast<int>(std::min<int64_t>(rcViewport.top + nStrip, rcViewport.bottom));
}

void CKtvPokerTableBase::SetupStagesSizeByViewport(const libzarn::TRect<int>& rcViewport, bool bIncludeModal)
{
    SizeGameStage(m_pMainStage, rcViewport, DesignedLandscapeSize());
    SizeGameStage(m_pSecondaryStage, rcViewport, DesignedPortraitSize());
    SizeStage(m_spLayoutStageLandscape.get(), rcViewport);
    if (bIncludeModal)
        SizeStage(m_spModalStageLandscape.get(), rcViewport);
    // A game-mode additional-type stage keeps the designed size it was made with.
    if (m_spAdditionalTypeStageLandscape && !m_spAdditionalTypeStageLandscape->IsDisabledStageLayoutMode())
        SizeStage(m_spAdditionalTypeStageLandscape.get(), rcViewport);
    // The background is centred on the game stage's new size.
    if (m_spBackgroundCtrl)
        m_spBackgroundCtrl->OnStageResizedNotify();
}

void CKtvPokerTableBase::SetTileableGameModuleArea(const libzarn::TRect<int>& rcArea)
{
    // Called by the tiling managers on their thread: only the message thread changes the table.
    CKtvVariant::VariantMap map;
    map["l"] = std::make_shared<CKtvVariant>(rcArea.left);
    map["t"] = std::make_shared<CKtvVariant>(rcArea.top);
    map["r"] = std::make_shared<CKtvVariant>(rcArea.right);
    map["b"] = std::make_shared<CKtvVariant>(rcArea.bottom);
    PostToMainStage(ZRM_KTVPOKERLIB_TABLE_INTERNAL_TILE_AREA, CKtvVariant(std::move(map)));
}

void CKtvPokerTableBase::ApplyTileableArea(const libzarn::TRect<int>& rcArea)
{
    m_rcTileableArea = rcArea;
    libzarn::TRect<int> rcUsed = rcArea;
    if (rcArea.right == rcArea.left && rcArea.bottom == rcArea.top) {
        libzarn::IWindow* pWindow = m_pMainStage ? m_pMainStage->GetWindowDevice() : nullptr;
        rcUsed = pWindow ? libzarn::TRect<int>(0, 0, pWindow->GetWidth(), pWindow->GetHeight()) : rcArea;
    } else {
        m_bTiled.store(true);
        if (!CheckAndProceedWithOrientationChange()) {
            DeferToNextFrame(true);
            return;
        }
    }
    libzarn::TRect<int> rcViewport;
    CalculateValidLayoutStageSizeAndViewport(rcUsed, rcViewport);
    SetupStagesSizeByViewport(rcViewport, true);
}

void CKtvPokerTableBase::OnStageResize(libzarn::IEvent* pEvent)
{
    if (!CheckAndProceedWithOrientationChange()) {
        DeferToNextFrame(false);
        return;
    }
    if (m_bTiled.load())
        return;
    libzarn::TSize<int> size;
    if (pEvent) {
        if (const auto* pSize = static_cast<const libzarn::TSize<int>*>(pEvent->GetUserData()))
            size = *pSize;
    } else if (libzarn::IWindow* pWindow = m_pMainStage ? m_pMainStage->GetWindowDevice() : nullptr) {
        size = pWindow->GetSize();
    }
    libzarn::TRect<int> rcViewport;
    CalculateValidLayoutStageSizeAndViewport(libzarn::TRect<int>(0, 0, size.width, size.height), rcViewport);
    SetupStagesSizeByViewport(rcViewport, true);
}

bool CKtvPokerTableBase::DeferToNextFrame(bool bTileArea)
{
    libzarn::IWindow* pWindow = m_pMainStage ? m_pMainStage->GetWindowDevice() : nullptr;
    if (!pWindow)
        return false;
    std::shared_ptr<libzarn::CEventListener> spOld;
    std::lock_guard<std::mutex> lock(m_mutexDelays);
    const uint64_t uGeneration = ++m_uStagesRetryGeneration;
    CKtvLifeToken::Weak wpToken = m_lifeToken.GetWeak();
    // The listener runs on the render thread: it leaves its slot (held here while it runs) and only posts.
    auto spListener = libzarn::CEventListener::Create(
        libzarn::IWindow::EVENT_RENDER_FRAME_STARTED, [this, wpToken, uGeneration, bTileArea](libzarn::IEvent*) {
            wpToken.RunIfAlive([&] {
                std::shared_ptr<libzarn::CEventListener> spSelf;
                {
                    std::lock_guard<std::mutex> slotLock(m_mutexDelays);
                    if (uGeneration != m_uStagesRetryGeneration)
                        return;
                    spSelf = std::move(m_spDeferredResizeListener);
                }
                CKtvVariant::VariantMap map;
                map["generation"] = std::make_shared<CKtvVariant>(static_cast<unsigned long long>(uGeneration));
                map["tile"] = std::make_shared<CKtvVariant>(bTileArea);
                PostToMainStage(ZRM_KTVPOKERLIB_TABLE_INTERNAL_STAGES_RETRY, CKtvVariant(std::move(map)));
            });
        });
    spOld = std::move(m_spDeferredResizeListener);
    m_spDeferredResizeListener = spListener;
    pWindow->AddEventListener(spListener);
    return true;
}

void CKtvPokerTableBase::OnStagesRetryDue(const CKtvVariant& payload)
{
    {
        std::lock_guard<std::mutex> lock(m_mutexDelays);
        if (dbread::UInt64(dbread::Find(payload, "generation")) != m_uStagesRetryGeneration)
            return;
    }
    if (dbread::Bool(dbread::Find(payload, "tile")))
        ApplyTileableArea(m_rcTileableArea);
    else
        OnStageResize(nullptr);
}

std::shared_ptr<libzarn::IStage> CKtvPokerTableBase::CreateLandscapeTableStage(const char* pszStructure,
                                                                                int32_t nZOrder,
                                                                                const bool* pDisableLayoutMode)
{
    libzarn::IWindow* pWindow = m_pMainStage ? m_pMainStage->GetWindowDevice() : nullptr;
    auto* pStage = dynamic_cast<libzarn::CStage*>(pWindow ? pWindow->CreateWindowStage() : nullptr);
    if (!pStage)
        return nullptr;
    pStage->Lock();
    pStage->SetVisible(false);
    CKtvVariant structure;
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    if (pCreator && m_objModuleDef.GetParameter(pszStructure, structure) &&
        structure.GetType() == CKtvVariant::Type::VECTOR)
        pCreator->CreateStuctureFromDefFile(pStage, structure);
    if (pDisableLayoutMode)
        pStage->DisableStageLayoutMode(*pDisableLayoutMode);
    pStage->SetInUse(true);
    pStage->SetLayoutDesignedSize(m_layoutLandscape.nLong, m_layoutLandscape.nShort);
    pStage->SetLayoutDesignedAspectRatio(m_fDesignedAspectRatioLandscape);
    pStage->SetLocalZOrder(nZOrder);
    pStage->Unlock();
    return pStage->shared_from_this();
}

void CKtvPokerTableBase::CreateTableModalStages()
{
    m_spModalStageLandscape = CreateLandscapeTableStage(
        "stageModalLandscape",
        m_spOneWindowModeManager ? m_spOneWindowModeManager->GetWorkStageZOrder() + 1 : kModalZOrderWithoutOneWindow,
        nullptr);
    // The desktop has no portrait modal stage.
}

void CKtvPokerTableBase::CreateTableAdditionalTypeStages()
{
    const CKtvVariant* pPrefix = dbread::Find(m_varModuleData, "stageAdditionalTypePrefixDef");
    if (!pPrefix || pPrefix->GetType() != CKtvVariant::Type::STRING)
        return;
    const CKtvVariant* pGame = dbread::Find(m_varModuleData, "stageAdditionalTypeGame");
    const bool bGame = !pGame || pGame->GetType() != CKtvVariant::Type::BOOL || dbread::Bool(pGame);
    CKtvVariant structure;
    const Str strName = pPrefix->AsString() + "Landscape";
    if (!m_objModuleDef.GetParameter(strName.c_str(), structure) || structure.GetType() != CKtvVariant::Type::VECTOR)
        return;
    int32_t nZOrder = kAdditionalTypeZOrderWithoutLayout;
    if (m_spLayoutStageLandscape) {
        m_spLayoutStageLandscape->Lock();
        nZOrder = m_spLayoutStageLandscape->GetLocalZOrder() + 1;
        m_spLayoutStageLandscape->Unlock();
    }
    m_spAdditionalTypeStageLandscape = CreateLandscapeTableStage(strName.c_str(), nZOrder, &bGame);
    // The desktop has no portrait additional-type stage.
}

libzarn::IStage* CKtvPokerTableBase::GetActiveGameStageByCurrentOrientation()
{
    return m_pSecondaryStage && m_eDeviceOrientation == ORIENTATION_PORTRAIT ? m_pSecondaryStage : m_pMainStage;
}

libzarn::IStage* CKtvPokerTableBase::GetActiveModalStageByCurrentOrientation()
{
    return m_spModalStageLandscape.get();
}

void CKtvPokerTableBase::ShowStagesByDeviceOrientation(eDeviceOrientation eOrientation)
{
    CKtvAppGameModuleBase::ShowStagesByDeviceOrientation(eOrientation);
    if (!m_bStagesShown)
        return;
    // The desktop's layout, additional-type and modal stages are all landscape ones: a portrait game stage in use
    // hides them.
    const bool bShow = eOrientation != ORIENTATION_PORTRAIT || !m_pSecondaryStage;
    for (libzarn::IStage* pStage :
         {m_spLayoutStageLandscape.get(), m_spAdditionalTypeStageLandscape.get(), m_spModalStageLandscape.get()}) {
        if (!pStage)
            continue;
        pStage->Lock();
        pStage->SetInUse(true);
        pStage->SetVisible(bShow);
        pStage->Unlock();
    }
}

} // namespace ktvpokerlib
