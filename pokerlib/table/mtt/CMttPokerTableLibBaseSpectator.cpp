// The hero's seat of a tournament table turned into a spectator seat: seat 0's configuration replaced from the
// table's spectator data (in a copy of the definitions' variables, never the shared ones), its display object
// rebuilt from the spectator template of the orientation, seat 0 made again on it, and the hero's own controls
// released.

#include "pokerlib/table/mtt/CMttPokerTableLibBase.h"

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/CStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/actionui/CKtvPokerTableManualTimeBankButton.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackPlayer.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"

namespace ktvpokerlib {

namespace {

constexpr const char* kSeatConfig = "playerSeatConfig";
constexpr const char* kSpectatorLayouts = "mttHeroPlayerConversionToSpectatorSeatsLayoutsData";
constexpr const char* kSpectatorTemplate = "mttHeroPlayerConversionToSpectatorTemplate";

} // namespace

bool CMttPokerTableLibBase::HasSpectatorSeatData() const
{
    const CKtvVariant* pTemplate = dbread::Find(m_varModuleData, kSpectatorTemplate);
    return !m_vecPlayerContainers.empty() && dbread::IsMap(dbread::Find(m_varModuleData, kSeatConfig)) &&
           dbread::IsMap(dbread::Find(m_varModuleData, kSpectatorLayouts)) && dbread::VectorSize(pTemplate) == 2;
}

void CMttPokerTableLibBase::ConvertHeroPlayerLayoutToMttSpectatorMode()
{
    if (!HasSpectatorSeatData())
        return;
    CKtvVariant copy;
    copy.CopyFrom(m_varModuleData);
    m_varModuleData = std::move(copy);
    CKtvVariant* pSeatConfig = m_varModuleData.GetFromMap(kSeatConfig);
    const CKtvVariant* pLayouts = dbread::Find(m_varModuleData, kSpectatorLayouts);
    for (const auto& [strKey, spLayout] : pLayouts->AsMap()) {
        CKtvVariant* pConfigs = pSeatConfig->KeyExists(strKey.c_str()) ? pSeatConfig->GetFromMap(strKey.c_str()) : nullptr;
        if (spLayout && pConfigs && dbread::VectorSize(pConfigs) > 0)
            pConfigs->AsVector()[0] = std::make_shared<CKtvVariant>(*spLayout);
    }
    const CKtvVariant* pTemplate = dbread::Find(m_varModuleData, kSpectatorTemplate);
    // Index 0 is the portrait template, 1 the landscape one.
    const size_t nIndex = m_eDeviceOrientation == ORIENTATION_PORTRAIT ? 0 : 1;
    if (libzarn::IStage* pStage = GetActiveGameStageByCurrentOrientation())
        RebuildSpectatorSeat(static_cast<libzarn::CStage*>(pStage), *dbread::At(*pTemplate, nIndex), true);
    // The other orientation's stage gets its object only; no seat is made there.
    libzarn::CStage* pOther = m_eDeviceOrientation == ORIENTATION_PORTRAIT ? m_pMainStage : m_pSecondaryStage;
    const CKtvVariant* pOtherTemplate = dbread::At(*pTemplate, 1 - nIndex);
    if (pOther && pOther != GetActiveGameStageByCurrentOrientation() && pOtherTemplate &&
        !IsEmptyPayload(*pOtherTemplate))
        RebuildSpectatorSeat(pOther, *pOtherTemplate, false);
    // The loyalty, promotion, side bar, bingo and HUD views of the layout stage come with their features.
}

void CMttPokerTableLibBase::RebuildSpectatorSeat(libzarn::CStage* pStage, const CKtvVariant& templ, bool bMakeSeat)
{
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    std::shared_ptr<libzarn::IDisplayObject> spNew = pCreator ? pCreator->CreateDisplayObjectFromDefWithChildren(templ)
                                                              : nullptr;
    pStage->Lock();
    std::shared_ptr<libzarn::IDisplayObject> spOld = pStage->GetDisplayObjectPtr(std::string("tablePlayerPos0"));
    libzarn::IDisplayObject* pParent = spOld ? spOld->GetParent() : nullptr;
    if (spOld && pParent && spNew) {
        const int nAt = pParent->GetChildIndex(spOld.get());
        if (bMakeSeat && m_vecPlayerContainers.front()) {
            m_vecPlayerContainers.front()->Show(false);
            m_vecPlayerContainers.front().reset();
        }
        pParent->RemoveChild(spOld.get(), false);
        spNew->SetID("tablePlayerPos0");
        pParent->AddChildAt(spNew, nAt, true);
        if (bMakeSeat)
            MakeSpectatorSeat(pStage);
    }
    if (bMakeSeat && m_spTimeBankButton) {
        m_spTimeBankButton->Show(false);
        m_spTimeBankButton.reset();
    }
    // The hand-strength control comes with its feature.
    pStage->Unlock();
}

void CMttPokerTableLibBase::MakeSpectatorSeat(libzarn::CStage* pStage)
{
    std::shared_ptr<CKtvPokerTablePlayerContainer> spSeat = CreatePlayerContainer(0, pStage);
    if (!spSeat)
        return;
    if (auto spHandler = std::dynamic_pointer_cast<libzarn::IWindowMessageCallback>(spSeat))
        RegisterMessageHandlerUIElement(spHandler);
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    const auto spPlayer = pState ? pState->GetPlayerData(0) : nullptr;
    spSeat->SetLocalIndex(spPlayer ? spPlayer->GetClientSideSeatPosition() : 0);
    spSeat->AttachDealerButton(pStage->GetDisplayObjectPtr(std::string("tableDealerButton")));
    if (m_spPotPositions && !m_spPotPositions->empty()) {
        spSeat->SetPotCoordinates(m_spPotPositions->front());
        // As at every other seat, the bet flies into every pot: the stack takes the whole list.
        if (CKtvPokerTableChipStackPlayer* pBetStack = spSeat->GetPotStack())
            pBetStack->SetPotCoordinates(*m_spPotPositions);
    }
    m_vecPlayerContainers.front() = spSeat;
    if (pState)
        ReconfigurePlayers(pState->GetSeatsCount());
}

} // namespace ktvpokerlib
