/*
 * Runs a modal box for one stored error code: SetCurrentErrorCode stores it, Show(true) displays
 * it and Show(false) clears it. The text and the button's link come from a configuration map that
 * Create copies, keyed by the code's number. Broadcast messages can close the box too, either when
 * a box was hidden or when a time limit has arrived. Objects are bound per stage, after an
 * optional replacement of the layout for the orientation.
 */
#include "pokerlib/ui/compliance/CPriorityErrorsFrMessageBox.h"

#include <cstdio>
#include <cstring>

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerDBTimeLimitFr.h"
#include "pokerlib/ui/compliance/OrientationLayout.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

struct SCodeText {
    const char* pszText;
    CPriorityErrorsFrMessageBox::ePriorityErrorCodes eCode;
};

// Two texts lead to the same time-limit code; the other codes have one text each.
constexpr SCodeText kCodeTexts[] = {
    {"FR_TIMELIMIT_NOT_SET", CPriorityErrorsFrMessageBox::PRIORITY_ERROR_TIMELIMIT_NOT_SET},
    {"TIMELIMIT_NOT_SET", CPriorityErrorsFrMessageBox::PRIORITY_ERROR_TIMELIMIT_NOT_SET},
    {"BETLIMIT_NOT_SET", CPriorityErrorsFrMessageBox::PRIORITY_ERROR_BETLIMIT_NOT_SET},
    {"PLAYER_SELF_EXCLUDED", CPriorityErrorsFrMessageBox::PRIORITY_ERROR_PLAYER_SELF_EXCLUDED},
    {"LOSS_LIMIT_EXCEEDED", CPriorityErrorsFrMessageBox::PRIORITY_ERROR_LOSS_LIMIT_EXCEEDED},
    {"LOSSLIMIT_NOT_SET", CPriorityErrorsFrMessageBox::PRIORITY_ERROR_LOSSLIMIT_NOT_SET},
};

} // namespace

CPriorityErrorsFrMessageBox::CPriorityErrorsFrMessageBox()
    : m_spDatabase(CKtvPokerLibApplicationFactory::GetAppDatabase())
{
    // The query hands the table back as an untyped pointer, so the cast below has to name the same
    // interface as the IID. Without a table IsTimeLimitSet reports false, and a time-limit error
    // can still be shown.
    void* pTable = nullptr;
    if (m_spDatabase && m_spDatabase->QueryAppDBTable(IKtvPokerDBTimeLimitFr::IID, &pTable))
        m_pTimeLimitTable = static_cast<IKtvPokerDBTimeLimitFr*>(pTable);
}

CPriorityErrorsFrMessageBox::~CPriorityErrorsFrMessageBox() = default;

CPriorityErrorsFrMessageBox::ePriorityErrorCodes CPriorityErrorsFrMessageBox::GetPriorityErrorCode(
    const char* pszErrorCode)
{
    if (!pszErrorCode)
        return PRIORITY_ERROR_NONE;
    // Compares whole strings, case included: "BETLIMIT_NOT_SET" gives 2, while "betlimit_not_set"
    // matches no entry and gives 0.
    for (const SCodeText& entry : kCodeTexts) {
        if (std::strcmp(entry.pszText, pszErrorCode) == 0)
            return entry.eCode;
    }
    return PRIORITY_ERROR_NONE;
}

bool CPriorityErrorsFrMessageBox::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                         CKtvObject* pDefinitions)
{
    libzarn::IStage* pStage = container ? container->GetStage() : nullptr;
    if (!pStage || !pDefinitions || !container->GetID() || !*container->GetID())
        return false;
    const CKtvVariant& tag = container->GetTag();
    const CKtvVariant* pPrefix = dbread::IsMap(&tag) ? dbread::Find(tag, "viewLayoutCreateDefIdPrefix") : nullptr;
    // Kept apart from the string, so a prefix that is present but empty still asks for a layout
    // replacement.
    m_bHasLayoutDefIdPrefix = pPrefix != nullptr;
    m_strLayoutDefIdPrefix = dbread::String(pPrefix);
    CKtvVariant configuration;
    // The configuration is optional: without it Create still succeeds, and CodeEntry finds nothing
    // for any code.
    if (pDefinitions->GetParameter(CONFIGURATION_PARAMETER, configuration) && dbread::IsMap(&configuration)) {
        if (const CKtvVariant* pVariables = dbread::Find(configuration, "errorCodeVariables"); dbread::IsMap(pVariables))
            m_varErrorCodeVariables.CopyFrom(*pVariables);
    }
    m_strContainerId = container->GetID();
    m_pDefinitions = pDefinitions;
    m_pStage = pStage;
    return true;
}

bool CPriorityErrorsFrMessageBox::IsTimeLimitSet() const
{
    return m_pTimeLimitTable && m_pTimeLimitTable->IsTimeLimitSet();
}

bool CPriorityErrorsFrMessageBox::SetCurrentErrorCode(int32_t nCode)
{
    if (!m_pStage)
        return false;
    CKtvStageLock lock(m_pStage);
    // A missing time limit holds its place until the box closes: with 1 stored, a 3 is refused;
    // with 3 stored, a 1 replaces it as long as no limit is set.
    if (m_eCurrentErrorCode == PRIORITY_ERROR_TIMELIMIT_NOT_SET || m_eCurrentErrorCode == nCode)
        return false;
    if (nCode == PRIORITY_ERROR_TIMELIMIT_NOT_SET && IsTimeLimitSet())
        return false;
    m_eCurrentErrorCode = nCode;
    return true;
}

bool CPriorityErrorsFrMessageBox::Show(bool bShow)
{
    if (!m_pStage || m_bVisible == bShow)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow) {
        // The limit is checked again here because it may have been set since the code was stored.
        if (m_eCurrentErrorCode == PRIORITY_ERROR_NONE ||
            (m_eCurrentErrorCode == PRIORITY_ERROR_TIMELIMIT_NOT_SET && IsTimeLimitSet()))
            return false;
        // Binding comes first, as UpdateInfoText writes to the text field of the bound set.
        AssignObjects(m_pStage);
        UpdateInfoText();
    } else {
        // Clearing the code lets SetCurrentErrorCode accept the next one, even the same code
        // again.
        m_eCurrentErrorCode = PRIORITY_ERROR_NONE;
    }
    if (m_pDisplayObjects && m_pDisplayObjects->pContainer)
        m_pDisplayObjects->pContainer->SetVisible(bShow);
    // Must change before the broadcast: OnMessage answers the hidden message with Show(false),
    // which returns at once when the box already counts as hidden.
    m_bVisible = bShow;
    Broadcast(bShow ? ZRM_KTVPOKERLIB_PRIORITY_ERRORS_FR_MSG_BOX_SHOWN : ZRM_KTVPOKERLIB_PRIORITY_ERRORS_FR_MSG_BOX_HIDDEN,
              CKtvVariant());
    return true;
}

const CKtvVariant* CPriorityErrorsFrMessageBox::CodeEntry() const
{
    if (!dbread::IsMap(&m_varErrorCodeVariables))
        return nullptr;
    // The map is keyed by decimal text, so code 4 is looked up as "4". The longest 32-bit value,
    // "-2147483648", needs 12 bytes with its terminator and fits.
    char szKey[16];
    std::snprintf(szKey, sizeof(szKey), "%d", static_cast<int>(m_eCurrentErrorCode));
    const CKtvVariant* pEntry = dbread::Find(m_varErrorCodeVariables, szKey);
    // The result points into m_varErrorCodeVariables and is not owned by the caller.
    return dbread::IsMap(pEntry) ? pEntry : nullptr;
}

int CPriorityErrorsFrMessageBox::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload)
{
    if (!m_pStage || !m_pDisplayObjects || !m_bVisible)
        return -1;
    if (pSender) {
        if (nId != libzarn::ZRM_LCLICK_END || pSender != m_pDisplayObjects->pButtonOK)
            return -1;
        // The link is read before Show(false), which resets the code to 0 and would make CodeEntry
        // look for another entry.
        const CKtvVariant* pEntry = CodeEntry();
        const CKtvVariant* pLink = pEntry ? dbread::Find(*pEntry, "deepLinkId") : nullptr;
        if (dbread::IsScalar(pLink))
            CKtvPokerLibApplicationFactory::OpenAppLink(dbread::String(pLink), false);
        Show(false);
        return 0;
    }
    // The hidden message of another such box closes this one as well.
    if (nId == ZRM_KTVPOKERLIB_PRIORITY_ERRORS_FR_MSG_BOX_HIDDEN) {
        Show(false);
    } else if (nId == ZRM_KTVPOKERLIB_TIME_LIMIT_UPDATED && m_eCurrentErrorCode == PRIORITY_ERROR_TIMELIMIT_NOT_SET) {
        const CKtvVariant* pLimit = dbread::IsMap(&payload) ? dbread::Find(payload, "timelimit") : nullptr;
        // Only a limit other than zero closes the box: a "timelimit" of 0 leaves it open, a 3
        // closes it.
        if (pLimit && pLimit->GetType() != CKtvVariant::Type::NONE && dbread::UInt64(pLimit) != 0)
            Show(false);
    }
    // Messages without a sender end in -1 even if they closed the box; 0 is returned for the
    // button's click alone.
    return -1;
}

void CPriorityErrorsFrMessageBox::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (m_bVisible && m_pDisplayObjects && m_pDisplayObjects->pContainer)
        m_pDisplayObjects->pContainer->SetVisible(false);
}

void CPriorityErrorsFrMessageBox::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation,
                                                       libzarn::IStage* pStage)
{
    // Stored for a hidden box too, since a later Show(true) binds to this stage.
    m_pStage = pStage;
    if (!m_bVisible || !pStage)
        return;
    CKtvStageLock lock(pStage);
    AssignObjects(pStage);
    // Each stage has its own text field, so the text must be set again after a move.
    UpdateInfoText();
    if (m_pDisplayObjects && m_pDisplayObjects->pContainer)
        m_pDisplayObjects->pContainer->SetVisible(true);
}

void CPriorityErrorsFrMessageBox::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    auto it = m_mapDisplayObjects.find(pStage);
    if (it == m_mapDisplayObjects.end()) {
        // The layout is replaced before the first lookup on a stage, so that the lookups find the
        // new objects. A failed replacement adds no entry to the map, and the next call tries
        // again.
        if (m_bHasLayoutDefIdPrefix &&
            !compliance::ReplaceWithOrientationLayout(*pStage, m_strContainerId, m_strLayoutDefIdPrefix, m_pDefinitions))
            return;
        it = m_mapDisplayObjects.emplace(pStage, std::make_unique<__SDisplayObjectsSet__>()).first;
    }
    __SDisplayObjectsSet__& set = *it->second;
    if (!set.pContainer) {
        const std::string strId = m_strContainerId.c_str();
        set.pContainer = pStage->GetDisplayObject(strId);
        set.pButtonOK = pStage->GetDisplayObject(strId + "ButtonOK");
        // An object of another type gives null here, and UpdateInfoText then skips it.
        set.pInfoText = dynamic_cast<libzarn::CTextField*>(pStage->GetDisplayObject(strId + "InfoText"));
    }
    m_pDisplayObjects = &set;
}

void CPriorityErrorsFrMessageBox::UpdateInfoText()
{
    if (!m_pDisplayObjects || !m_pDisplayObjects->pInfoText)
        return;
    const CKtvVariant* pEntry = CodeEntry();
    const CKtvVariant* pLangId = pEntry ? dbread::Find(*pEntry, "infoTextLangId") : nullptr;
    // Without a configured language id the field keeps the text it has.
    if (dbread::IsScalar(pLangId))
        m_pDisplayObjects->pInfoText->SetTextLangId(dbread::String(pLangId));
}

void CPriorityErrorsFrMessageBox::Broadcast(int nId, const CKtvVariant& payload)
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(nId, payload);
}

} // namespace ktvpokerlib
