/*
 * Fills the waiting texts on the layout stage from strings this object keeps itself, so that they
 * can be written again after a change of stage. Create and OnOrientationChanged supply the stage,
 * AssignObjects looks up its objects and makes their set current, and ShowObjects and
 * ApplyInfoTexts write the strings into that set. SetQueueText and SetZentrixGameId change the
 * strings and touch the screen only while the view is visible. Show and the orientation handlers
 * hold a stage lock while they work on the objects.
 */
#include "pokerlib/table/variants/zentrix/CZentrixLotteryWaitingScreenLayoutUI.h"

#include <string>

#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/lobby/CKtvPokerSNGQueueRecord.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

namespace ktvpokerlib {

namespace {

std::shared_ptr<libzarn::ITextField> TextFieldOf(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    // The returned pointer shares ownership with the display object but points at its text
    // interface, so holding the field alone keeps the whole object alive.
    libzarn::ITextField* pField = viewlookups::AsText(spObject.get());
    return pField ? std::shared_ptr<libzarn::ITextField>(spObject, pField) : nullptr;
}

void SetTextOf(const std::shared_ptr<libzarn::ITextField>& spField, const TKtvString<char>& strText)
{
    if (spField)
        spField->SetText(strText);
}

TKtvString<char> Localised(const char* pszKey)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CLangLocalizer* pLocalizer =
        pBoss ? pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID) : nullptr;
    // Without a localizer the key itself becomes the text, for example "common.gameType.omaha".
    return pLocalizer ? pLocalizer->GetText(pszKey, true) : TKtvString<char>(pszKey);
}

} // namespace

CZentrixLotteryWaitingScreenLayoutUI::CZentrixLotteryWaitingScreenLayoutUI()
    : m_pQueuesTable(viewlookups::QueryTable<IKtvPokerDBSNGQueuesTable>(CKtvPokerLibApplicationFactory::GetAppDatabase()))
{
}

CZentrixLotteryWaitingScreenLayoutUI::~CZentrixLotteryWaitingScreenLayoutUI() = default;

bool CZentrixLotteryWaitingScreenLayoutUI::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                                  CKtvObject* /*pDefinitions*/)
{
    // The container only leads to the stage; the objects are then found on that stage by their
    // ids.
    if (!spContainer || !spContainer->GetStage())
        return false;
    m_bVisible = false;
    m_pStage = spContainer->GetStage();
    AssignObjects(m_pStage);
    return true;
}

bool CZentrixLotteryWaitingScreenLayoutUI::Show(bool bShow)
{
    if (!m_pStage || bShow == m_bVisible)
        return false;
    CKtvStageLock lock(m_pStage);
    // ShowObjects works on the current set, so the set has to be chosen first. For a stage already
    // bound this is just a map lookup.
    if (bShow)
        AssignObjects(m_pStage);
    m_bVisible = bShow;
    ShowObjects(bShow);
    return true;
}

void CZentrixLotteryWaitingScreenLayoutUI::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bVisible)
        return;
    CKtvStageLock lock(m_pStage);
    // m_bVisible stays true here although the objects are hidden: OnOrientationChanged reads it to
    // decide whether to show them on the new stage.
    ShowObjects(false);
}

void CZentrixLotteryWaitingScreenLayoutUI::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation,
                                                                libzarn::IStage* pStage)
{
    // Stored even while hidden, so that a later Show binds the new stage and not the old one.
    m_pStage = pStage;
    if (!m_pStage || !m_bVisible)
        return;
    CKtvStageLock lock(m_pStage);
    AssignObjects(m_pStage);
    ShowObjects(true);
}

int CZentrixLotteryWaitingScreenLayoutUI::OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&)
{
    return -1;
}

void CZentrixLotteryWaitingScreenLayoutUI::SetQueueText(const TKtvString<char>& strText)
{
    if (!m_pStage || !m_pCurrentSet || !m_pCurrentSet->queueTextField)
        return;
    m_strQueueText = strText;
    // While hidden the text is only stored; ShowObjects writes it at the next Show(true).
    if (m_bVisible)
        m_pCurrentSet->queueTextField->SetText(m_strQueueText);
}

void CZentrixLotteryWaitingScreenLayoutUI::SetZentrixGameId(uint32_t uQueueId)
{
    // The record is read once per change of id. The id starts at 0, so passing 0 to a new object
    // does nothing.
    if (uQueueId == m_uQueueId)
        return;
    m_uQueueId = uQueueId;
    // Cleared before the lookup so that no text of the previous queue survives an unknown id. A
    // game other than the two below leaves the type empty while the stake is still filled.
    m_strGameTypeText = TKtvString<char>();
    m_strStakeText = TKtvString<char>();
    std::shared_ptr<CKtvPokerSNGQueueRecord> spRecord = m_pQueuesTable ? m_pQueuesTable->GetQueueById(uQueueId) : nullptr;
    if (spRecord) {
        const TKtvString<char> strGame = spRecord->GetGame();
        if (strGame == "HoldEm")
            m_strGameTypeText = Localised("common.gameType.texas");
        else if (strGame == "Omaha")
            m_strGameTypeText = Localised("common.gameType.omaha");
        // Without a formatter the buy-in appears as plain digits from std::to_string, with no
        // currency formatting.
        std::shared_ptr<CKtvPokerCurrencyFormatter> spFormatter = CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
        const TKtvString<char> strBuyIn =
            spFormatter ? spFormatter->FormatEuro(spRecord->GetBuyIn(), libzarn::FORMAT_AMOUNT_AUTO_GROUPED)
                        : TKtvString<char>(std::to_string(spRecord->GetBuyIn()).c_str());
        m_strStakeText = strBuyIn + " " + Localised("common.tableType.jpsng");
    }
    if (m_bVisible)
        ApplyInfoTexts();
}

void CZentrixLotteryWaitingScreenLayoutUI::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    // The map owns each set through a unique_ptr, so m_pCurrentSet stays valid when further stages
    // are added.
    std::unique_ptr<__SDisplayObjectsSet__>& upSet = m_mapDisplayObjectsSets[pStage];
    if (!upSet)
        upSet = std::make_unique<__SDisplayObjectsSet__>();
    __SDisplayObjectsSet__& set = *upSet;
    // queueText marks the set as bound. As long as the stage has no such object, each call repeats
    // all the lookups.
    if (!set.queueText) {
        set.queueText = pStage->GetDisplayObjectPtr(std::string("jpsngWaitingQueueText"));
        set.queueTextField = TextFieldOf(set.queueText);
        // The screen offers no way out of the queue: its close button stays hidden.
        viewlookups::SetVisible(pStage->GetDisplayObject(std::string("jpsng_button_close_lottery_waiting_screen")),
                                false);
        set.gameTypeStakeInfo = pStage->GetDisplayObjectPtr(std::string("jpsngLotteryGameTypeStakeInfo"));
        set.gameTypeTextField = TextFieldOf(pStage->GetDisplayObjectPtr(std::string("jpsngLotteryTextGameTypeInfo")));
        set.stakeTextField = TextFieldOf(pStage->GetDisplayObjectPtr(std::string("jpsngLotteryTextGameStakeInfo")));
    }
    m_pCurrentSet = &set;
}

void CZentrixLotteryWaitingScreenLayoutUI::ShowObjects(bool bShow)
{
    if (!m_pStage || !m_pCurrentSet)
        return;
    __SDisplayObjectsSet__& set = *m_pCurrentSet;
    if (set.queueText) {
        // The text goes in before the object becomes visible, so an outdated string is not shown
        // first.
        if (bShow)
            SetTextOf(set.queueTextField, m_strQueueText);
        set.queueText->SetVisible(bShow);
    }
    if (bShow)
        ApplyInfoTexts();
    if (set.gameTypeStakeInfo)
        set.gameTypeStakeInfo->SetVisible(bShow);
}

void CZentrixLotteryWaitingScreenLayoutUI::ApplyInfoTexts()
{
    if (!m_pCurrentSet)
        return;
    // Empty strings are written as well, which clears the texts of an earlier queue.
    SetTextOf(m_pCurrentSet->gameTypeTextField, m_strGameTypeText);
    SetTextOf(m_pCurrentSet->stakeTextField, m_strStakeText);
}

} // namespace ktvpokerlib
