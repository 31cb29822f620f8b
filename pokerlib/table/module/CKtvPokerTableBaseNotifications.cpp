// Notifications the server pushes through the table's connection with a "popup" block: shown only by the tables
// its scope addresses and to users no exclusion list names, as an application modal box or a toast on the table's
// own toasts popup, made on its modal stage when the first toast comes.

#include <string>

#include "framework/assets/CLangLocalizer.h"
#include "framework/stage/CStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerDBServerNotificationHelperTable.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/notifications/CKtvPokerSystemNotificationsPopup.h"

namespace ktvpokerlib {

namespace {

// Turns one pushed payload into at most one visible notice. HandleScopedNotifyEvent runs its
// filters first, in the order scope, message shape, table type and exclusions, so a payload that
// is dropped creates no UI. What passes goes either to ShowModalNotification, which resolves the
// text itself, or into a record of ids and placeholders for the toasts popup. That popup is shared
// state under m_mutexMessageHandlers, and it has to be created before a record is added.
constexpr int kMultiplierSngTableType = 3;
constexpr int32_t kSubjectHiddenOnMultiplierTables = 3;

// Accepts null, so the result of a lookup can be tested directly before AsString is called on it.
bool IsText(const CKtvVariant* pValue)
{
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING;
}

} // namespace

// False means the payload has no "popup" or no "scope" and was not taken here. True means it was
// consumed, even when a filter dropped it or its type is neither "modal" nor "flash".
bool CKtvPokerTableBase::HandleScopedNotifyEvent(const CKtvVariant& payload, const Str& strSubKind)
{
    const CKtvVariant* pPopup = dbread::Find(payload, "popup");
    if (!pPopup)
        return false;
    const CKtvVariant* pType = dbread::Find(*pPopup, "type");
    const Str strType = IsText(pType) ? pType->AsString() : Str();
    const CKtvVariant* pScope = dbread::Find(*pPopup, "scope");
    if (!pScope)
        return false;
    if (!IsScopeForThisTable(*pScope))
        return true;
    const CKtvVariant* pMsg = dbread::Find(payload, "msg");
    if (!dbread::IsVector(pMsg))
        return true;
    const int32_t nSubjectId = dbread::Int(dbread::At(*pMsg, 0));
    // The body id is optional: [12, 40] gives subject 12 and body 40, while [12] gives body 0,
    // which makes a modal box take its text from the props instead.
    const int32_t nBodyId = dbread::VectorSize(pMsg) >= 2 ? dbread::Int(dbread::At(*pMsg, 1)) : 0;
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    // The two constants are both 3 but unrelated: one is compared with the table's type, the other
    // with the first element of "msg".
    if (pState && pState->GetTableType() == kMultiplierSngTableType && nSubjectId == kSubjectHiddenOnMultiplierTables)
        return true;
    CKtvVariant::VariantVector vecPlaceholders;
    const CKtvVariant* pProps = dbread::Find(payload, "props");
    if (pProps) {
        if (IsExcludedUser(dbread::Find(*pProps, "excluded"), dbread::Find(*pProps, "excludedcountries")))
            return true;
        if (const CKtvVariant* pPh = dbread::Find(*pProps, "ph"); dbread::IsVector(pPh))
            vecPlaceholders = pPh->AsVector();
    }
    if (strType == "modal") {
        ShowModalNotification(pProps, nBodyId, vecPlaceholders);
    } else if (strType == "flash") {
        // Must come before AddSystemNotification, which discards the record when there is no
        // popup.
        CreateSystemNotificationPopupUIObject();
        CKtvVariant::VariantMap record;
        record["clientFlashNotificationId"] = std::make_shared<CKtvVariant>(
            static_cast<long long>(dbread::Int64(dbread::Find(payload, "clientFlashNotificationId"))));
        record["idBody"] = std::make_shared<CKtvVariant>(static_cast<int>(nBodyId));
        record["idSubject"] = std::make_shared<CKtvVariant>(static_cast<int>(nSubjectId));
        record["placeHolders"] = std::make_shared<CKtvVariant>(vecPlaceholders);
        record["result"] = std::make_shared<CKtvVariant>(strSubKind);
        record["textSubject"] = std::make_shared<CKtvVariant>(Str());
        record["textBody"] = std::make_shared<CKtvVariant>(Str());
        record["playSound"] = std::make_shared<CKtvVariant>(true);
        AddSystemNotification(CKtvVariant(std::move(record)));
    }
    return true;
}

// Matches scopes shaped like ["all"] or ["tables", ["17", "42"]]; the second reaches only the
// tables whose instance is "17" or "42". When the table does not handle all-scoped events, "all"
// falls through to the "tables" test and fails there.
bool CKtvPokerTableBase::IsScopeForThisTable(const CKtvVariant& scope)
{
    const CKtvVariant* pFirst = dbread::At(scope, 0);
    if (!IsText(pFirst))
        return false;
    const Str& strFirst = pFirst->AsString();
    if ((strFirst == "all" || strFirst == "alltables") && CanTableHandleAllScopedNotifyEvents())
        return true;
    const CKtvVariant* pTables = dbread::At(scope, 1);
    if (strFirst != "tables" || !dbread::IsVector(pTables))
        return false;
    const Str strInstance = GetTableInstance();
    // Null and non-scalar entries are skipped, and the rest are compared as text with the
    // instance.
    for (const auto& spEntry : pTables->AsVector())
        if (spEntry && dbread::IsScalar(spEntry.get()) && dbread::String(spEntry.get()) == strInstance)
            return true;
    return false;
}

void CKtvPokerTableBase::ShowModalNotification(const CKtvVariant* pProps, int32_t nBodyId,
                                               const CKtvVariant::VariantVector& vecTags)
{
    Str strText;
    // Id 7 looks up "srv.notify.body.7", and that key itself is shown when there is no localizer.
    // Ids below 1 use the "body" of the props; without props the text stays empty.
    if (nBodyId >= 1) {
        // The key is built from the number alone: no server text becomes a format.
        const Str strKey = Str("srv.notify.body.") + std::to_string(nBodyId).c_str();
        strText = m_pLangLocalizer ? m_pLangLocalizer->GetText(strKey, true) : strKey;
    } else if (pProps) {
        strText = dbread::String(dbread::Find(*pProps, "body"));
    }
    if (!vecTags.empty())
        strText = FormatStringWithTags(strText.c_str(), vecTags);
    SModalMessageBoxShowData data;
    data.strText = strText;
    data.nButtons = 1;
    ShowAppModalMessageBox(data);
}

// Can be called for every toast: once the popup exists, the call returns early and keeps it,
// whatever the orientation is by then.
void CKtvPokerTableBase::CreateSystemNotificationPopupUIObject()
{
    // The handlers' lock before the stage's, as a message's handling takes them.
    std::lock_guard<std::recursive_mutex> handlersLock(m_mutexMessageHandlers);
    if (m_spSystemNotificationsPopup)
        return;
    auto* pStage = dynamic_cast<libzarn::CStage*>(GetActiveModalStageByCurrentOrientation());
    if (!pStage)
        return;
    auto spPopup = std::make_shared<CKtvPokerSystemNotificationsPopup>();
    spPopup->SetLocationScope(IKtvPokerDBServerNotificationHelperTable::SCOPE_OPTION_TABLE);
    CKtvStageLock stageLock(pStage);
    // The member is set only on success, so after a failure the next toast tries again.
    if (CreateRegisteredView(pStage, "genericServerNotificationsPopup", spPopup, spPopup, TABLE_STAGE_MODAL))
        m_spSystemNotificationsPopup = spPopup;
}

bool CKtvPokerTableBase::AddSystemNotification(const CKtvVariant& record)
{
    std::shared_ptr<CKtvPokerSystemNotificationsPopup> spPopup;
    {
        // The pointer is copied under the lock and used after this hold on it ends; the copy keeps
        // the popup alive during AddNotification even if the member is reset meanwhile.
        std::lock_guard<std::recursive_mutex> lock(m_mutexMessageHandlers);
        spPopup = m_spSystemNotificationsPopup;
    }
    return spPopup && spPopup->AddNotification(record);
}

} // namespace ktvpokerlib
