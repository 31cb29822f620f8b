#include "pokerlib/table/variants/CZentrixTableLibBase.h"

#include "framework/stage/CStage.h"
#include "pokerlib/table/variants/zentrix/CZentrixLottery.h"
#include "pokerlib/table/variants/zentrix/CZentrixTablePromoViews.h"

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace ktvpokerlib {

namespace {

constexpr size_t kLastPlayedKept = 5;

} // namespace

void CZentrixTableLibBase::CreateGameStageUIElements(libzarn::CStage* pStage)
{
    CSngPokerTableLibBase::CreateGameStageUIElements(pStage);
    CreatePromoViews();
    if (!pStage || m_spZentrixLottery)
        return;
    auto spLottery = std::make_shared<CZentrixLottery>(this);
    if (!spLottery->Create(FindLayoutObject(pStage, "ktvpokerJPSNGLotteryGameGroup"), &m_objModuleDef))
        return;
    m_spZentrixLottery = spLottery;
    RegisterCommonUIView(m_spZentrixLottery);
    RegisterMessageHandlerUIElement(m_spZentrixLottery);
}

void CZentrixTableLibBase::DestroyUIComponents()
{
    if (m_spZentrixLottery)
        m_spZentrixLottery->Stop();
    m_spZentrixLottery.reset();
    if (m_spPromoViews)
        m_spPromoViews->Reset();
    CSngPokerTableLibBase::DestroyUIComponents();
}

bool CZentrixTableLibBase::StoreLastPlayedGameInformationInt(const Str& strKey, int64_t llGameId)
{
    if (strKey.size() <= 5 || llGameId <= 0)
        return false;
    std::shared_ptr<IKtvCommonDBUserSettingsTable> spSettings = CKtvPokerLibHelpersCollection::GetDBTableUserSettings();
    if (!spSettings)
        return false;
    CKtvVariant stored;
    spSettings->GetValue(strKey, stored);
    CKtvVariant list;
    list.Reset(CKtvVariant::Type::VECTOR);
    CKtvVariant entry;
    entry.AddToMap("gameId", static_cast<long long>(llGameId));
    entry.AddToMap("time", static_cast<long long>(CDateTimeUtil::GetTimestamp()));
    list.AddToVector(entry);
    bool bDropped = false;
    if (stored.GetType() == CKtvVariant::Type::VECTOR) {
        for (const std::shared_ptr<CKtvVariant>& spOld : stored.AsVector()) {
            if (list.GetSize() >= kLastPlayedKept)
                break;
            if (!spOld)
                continue;
            if (!bDropped && dbread::Int64(dbread::Find(*spOld, "gameId")) == llGameId) {
                bDropped = true;
                continue;
            }
            list.AddToVector(spOld);
        }
    }
    spSettings->SetValue(strKey, list);
    return true;
}

} // namespace ktvpokerlib
