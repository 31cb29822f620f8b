/*
 * Fills and toggles the view a player sees while a table still lacks players. Create reads the
 * settings and gathers the stage's display objects into a set. The setters then store the game id,
 * table type and queue numbers, and any redraw they do happens only while the view is visible.
 * Show and OnOrientationChanged rebuild the whole content through RunShowingSteps, so values
 * stored while hidden reach the screen then. Sets are kept per stage, and m_pSet points at the one
 * the update methods work on. Create has to succeed before Show does anything.
 */
#include "pokerlib/table/widgets/CKtvPokerTablePlayersWaitingScreen.h"

#include <algorithm>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/PokerTableTypes.h"
#include "pokerlib/db/tables/account/IKtvPokerDBPlayerProfileTable.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

// Gives null for a null object as well as for one without the image interface; AssignObjects
// relies on that answer to find the end of the seat row.
libzarn::IImage* ImageOf(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::IImage*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
                   : nullptr;
}

} // namespace

CKtvPokerTablePlayersWaitingScreen::CKtvPokerTablePlayersWaitingScreen()
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLangLocalizer = pBoss->GetLangLocalizer(nullptr);
    // The database is held as a shared pointer because the three raw table pointers below are
    // queried from it. Each of them is checked for null where it is used.
    m_spAppDB = CKtvPokerLibApplicationFactory::GetAppDatabase();
    m_pSngQueuesTable = viewlookups::QueryTable<IKtvPokerDBSNGQueuesTable>(m_spAppDB);
    m_pCashGamesTable = viewlookups::QueryTable<IKtvPokerDBCashGamesTable>(m_spAppDB);
    m_pProfileTable = viewlookups::QueryTable<IKtvPokerDBPlayerProfileTable>(m_spAppDB);
}

CKtvPokerTablePlayersWaitingScreen::~CKtvPokerTablePlayersWaitingScreen() = default;

bool CKtvPokerTablePlayersWaitingScreen::Create(const ObjectPtr& spContainer, CKtvObject* pDefinitions)
{
    libzarn::IStage* pStage = spContainer ? spContainer->GetStage() : nullptr;
    const char* pszId = spContainer ? spContainer->GetID() : nullptr;
    if (!pStage || !pszId || !*pszId)
        return false;
    // Must be stored before AssignObjects runs, since every child is looked up by this id plus a
    // suffix, such as the id followed by "QueueText".
    m_strContainerId = Str(pszId);
    spContainer->SetVisible(false);
    m_bVisible = false;
    ReadConfiguration(spContainer, pDefinitions);
    m_pStage = pStage;
    AssignObjects(pStage);
    return true;
}

void CKtvPokerTablePlayersWaitingScreen::ReadConfiguration(const ObjectPtr& spContainer, CKtvObject* pDefinitions)
{
    // The container's tag names the parameter that holds this screen's settings. If the tag, the
    // parameter or its map is absent, the members keep their empty defaults and Create still
    // succeeds.
    const CKtvVariant* pName = dbread::Find(spContainer->GetTag(), "confVarName");
    CKtvVariant block;
    if (!pDefinitions || !dbread::IsScalar(pName) || !pDefinitions->GetParameter(dbread::String(pName), block) ||
        !dbread::IsMap(&block))
        return;
    if (const CKtvVariant* pTextures = dbread::Find(block, "textures"); dbread::IsMap(pTextures)) {
        m_strWaitingTexture = dbread::String(dbread::Find(*pTextures, "waitingPlayer"));
        m_strJoinedTexture = dbread::String(dbread::Find(*pTextures, "joinedPlayer"));
    }
    if (const CKtvVariant* pSeats = dbread::Find(block, "playerSeatsConf"); dbread::IsMap(pSeats))
        m_varSeatsConf = *pSeats;
    if (const CKtvVariant* pTexts = dbread::Find(block, "waitingText"); dbread::IsMap(pTexts))
        m_varWaitingText = *pTexts;
}

std::unique_ptr<CKtvPokerTablePlayersWaitingScreen::__SDisplayObjectsSet__>
CKtvPokerTablePlayersWaitingScreen::CreateDisplayObjectsSet()
{
    return std::make_unique<__SDisplayObjectsSet__>();
}

// Makes the stage's set current and fills it once. A set whose container was not found is searched
// again on the next call, which is why Show calls this again before drawing.
void CKtvPokerTablePlayersWaitingScreen::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    std::unique_ptr<__SDisplayObjectsSet__>& upSet = m_mapDisplaySets[pStage];
    if (!upSet)
        upSet = CreateDisplayObjectsSet();
    __SDisplayObjectsSet__& set = *upSet;
    // The map owns the set through a unique_ptr and nothing erases entries, so this raw pointer
    // stays valid when sets for other stages are added.
    m_pSet = &set;
    if (set.spContainer)
        return;
    const std::string strBase(m_strContainerId.c_str());
    auto find = [pStage, &strBase](const char* pszSuffix) { return pStage->GetDisplayObjectPtr(strBase + pszSuffix); };
    set.spContainer = pStage->GetDisplayObjectPtr(strBase);
    // The text fields and the avatar are kept as raw pointers, so the set does not share in owning
    // them; only the container, the game info container and the seats are held by shared pointers.
    set.pQueueText = viewlookups::AsText(find("QueueText").get());
    set.spGameInfoContainer = find("GameInfoContainer");
    set.pGameTypeText = viewlookups::AsText(find("GameTypeText").get());
    set.pGameStakeText = viewlookups::AsText(find("GameStakeText").get());
    set.pHeroAvatar = dynamic_cast<CKtvPokerAvatar*>(find("HeroPlayer").get());
    viewlookups::SetVisible(find("ButtonClose").get(), false);
    // A repeated search after a missing container would otherwise append the same seats a second
    // time.
    set.vecSeats.clear();
    // Seats must be numbered without gaps from 0: with PlayerSit0, PlayerSit1 and PlayerSit3 on
    // the stage, the row ends at two seats. An object that is not an image ends it too.
    for (int i = 0;; ++i) {
        ObjectPtr spSeat = find(("PlayerSit" + std::to_string(i)).c_str());
        if (!ImageOf(spSeat.get()))
            break;
        set.vecSeats.push_back(std::move(spSeat));
    }
    // Runs last so that a subclass finds the common members already filled. The set passed is the
    // one its own CreateDisplayObjectsSet made.
    AssignAdditionalObjects(pStage, &set);
}

// Returns true only when the visibility really changed. The content is rebuilt before the
// container is made visible, so outdated seats or texts are not shown first.
bool CKtvPokerTablePlayersWaitingScreen::Show(bool bVisible)
{
    if (bVisible == m_bVisible || !m_pSet)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bVisible) {
        AssignObjects(m_pStage);
        RunShowingSteps();
    }
    m_bVisible = bVisible;
    if (m_pSet)
        viewlookups::SetVisible(m_pSet->spContainer.get(), bVisible);
    return true;
}

void CKtvPokerTablePlayersWaitingScreen::RunShowingSteps()
{
    SetupHeroPlayer();
    SetupPlayersSits();
    UpdateWaitingText();
    UpdateGameInfoTexts();
    UpdateAdditionalUIElements();
}

void CKtvPokerTablePlayersWaitingScreen::SetGameIdAndType(uint32_t uGameId, int32_t nTableType)
{
    // The id alone decides whether there is anything new; a repeated id returns before the tables
    // are read.
    if (uGameId == m_uGameId)
        return;
    m_nTableType = nTableType;
    m_uGameId = uGameId;
    // Stays 0 when no record is found, and PlanSeats then hides every seat unless a number of
    // players to start is set.
    m_nSeats = 0;
    if (nTableType == POKER_TABLE_TYPE_CASH && m_pCashGamesTable) {
        __SCashGameDBTableRecord__ record;
        // The cap comes before the cast so that a large unsigned value cannot turn negative:
        // 4294967295 becomes 2147483647.
        if (m_pCashGamesTable->GetCashGameRecord(uGameId, record))
            m_nSeats = static_cast<int32_t>(std::min<uint32_t>(record.m_uExtraValue, INT32_MAX));
    } else if (nTableType == POKER_TABLE_TYPE_SNG && m_pSngQueuesTable) {
        if (auto spQueue = m_pSngQueuesTable->GetQueueById(uGameId))
            m_nSeats = static_cast<int32_t>(std::min<uint32_t>(spQueue->GetMinimumPlayers(), INT32_MAX));
    }
    if (!m_bVisible)
        return;
    CKtvStageLock lock(m_pStage);
    UpdateGameInfoTexts();
}

void CKtvPokerTablePlayersWaitingScreen::UpdatePlayersQueueInfo(int32_t nA, int32_t nB)
{
    // Repeated numbers cost no redraw. New ones are stored even while hidden, and the next Show
    // draws them.
    if (nA == m_nQueueA && nB == m_nQueueB)
        return;
    m_nQueueA = nA;
    m_nQueueB = nB;
    if (!m_bVisible)
        return;
    CKtvStageLock lock(m_pStage);
    SetupPlayersSits();
    UpdateWaitingText();
}

void CKtvPokerTablePlayersWaitingScreen::SetPlayersNumberToStartGame(int32_t nPlayers)
{
    // Only stores the number. To have it reflected at once, set it before the
    // UpdatePlayersQueueInfo call that brings new numbers.
    m_nPlayersToStart = nPlayers;
}

int CKtvPokerTablePlayersWaitingScreen::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant&)
{
    // Only messages without a sender are handled. While hidden nothing needs refreshing, because
    // Show rebuilds all of it. The message is passed on even when it was handled here.
    if (!m_bVisible || !m_pStage || pSender)
        return MESSAGE_PASSED_ON;
    if (nId == libzarn::ZRM_LANGUAGE_CHANGED) {
        CKtvStageLock lock(m_pStage);
        UpdateWaitingText();
        UpdateGameInfoTexts();
        UpdateAdditionalUIElements();
    } else if (nId == ZRM_KTVPOKERLIB_PLAYER_PROFILE_UPDATED) {
        CKtvStageLock lock(m_pStage);
        SetupHeroPlayer();
    }
    return MESSAGE_PASSED_ON;
}

void CKtvPokerTablePlayersWaitingScreen::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    // m_bVisible is left true on purpose of the pair: OnOrientationChanged reads it to decide
    // whether to show the container again on the new stage.
    if (m_bVisible && m_pSet)
        viewlookups::SetVisible(m_pSet->spContainer.get(), false);
}

void CKtvPokerTablePlayersWaitingScreen::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation,
                                                              libzarn::IStage* pStage)
{
    // Stored even while hidden, so that a later Show gathers its objects from the new stage.
    m_pStage = pStage;
    if (!m_bVisible || !pStage)
        return;
    CKtvStageLock lock(pStage);
    AssignObjects(pStage);
    RunShowingSteps();
    if (m_pSet)
        viewlookups::SetVisible(m_pSet->spContainer.get(), true);
}

void CKtvPokerTablePlayersWaitingScreen::SetupHeroPlayer()
{
    if (m_pSet && m_pProfileTable && m_pSet->pHeroAvatar)
        m_pSet->pHeroAvatar->SetAvatarId(m_pProfileTable->GetPlayerAvatarId());
}

// Walks the images from left to right, with j counting the seats given out so far. The hero has no
// seat image, hence the minus one in both limits. Of the needed seats, the last llB are still
// awaited and those before them have joined. With 6 seats, 4 players to start, llB 1, no order
// list and 5 images, needed is 3 and others is 5: images 0 and 1 are joined, images 2 to 4
// waiting.
std::vector<CKtvPokerTablePlayersWaitingScreen::eSeatLook>
CKtvPokerTablePlayersWaitingScreen::PlanSeats(const CKtvVariant* pOrder, int64_t llSeats, int64_t llPlayersToStart,
                                              int64_t llB, size_t nImages)
{
    std::vector<eSeatLook> vecLooks(nImages, SEAT_HIDDEN);
    const size_t nOrder = dbread::VectorSize(pOrder);
    const int64_t llOthers = llSeats - 1;
    // Without a positive number of players to start, the table has to fill completely.
    const int64_t llNeeded = llPlayersToStart > 0 ? llPlayersToStart - 1 : llSeats - 1;
    int64_t j = 0;
    for (size_t i = 0; i < nImages; ++i) {
        if (nOrder > 0) {
            if (static_cast<size_t>(j) >= nOrder)
                break;
            // Image i is skipped until it reaches the j-th listed index, so the list should
            // ascend: {1, 3} uses images 1 and 3, while {3, 1} uses 3 and then 4.
            if (static_cast<int64_t>(i) < dbread::Int64(dbread::At(*pOrder, static_cast<size_t>(j))))
                continue;
        }
        // A negative llB, the value before any queue numbers arrive, marks every needed seat as
        // waiting.
        if (j < llNeeded)
            vecLooks[i] = llNeeded - j > llB && llB >= 0 ? SEAT_JOINED : SEAT_WAITING;
        else if (j >= llOthers)
            break;
        else
            vecLooks[i] = SEAT_WAITING;
        ++j;
    }
    return vecLooks;
}

void CKtvPokerTablePlayersWaitingScreen::SetupPlayersSits()
{
    if (!m_pSet)
        return;
    // Order lists are keyed by the seat count as text, such as "6". Without a list for that count
    // the images are used one after another.
    const CKtvVariant* pOrder = dbread::Find(m_varSeatsConf, std::to_string(m_nSeats).c_str());
    const std::vector<eSeatLook> vecLooks =
        PlanSeats(dbread::IsVector(pOrder) ? pOrder : nullptr, m_nSeats, m_nPlayersToStart, m_nQueueB,
                  m_pSet->vecSeats.size());
    // PlanSeats returns one look per image, so both vectors share the index. A hidden seat keeps
    // its old texture, which is replaced before it is shown again.
    for (size_t i = 0; i < vecLooks.size(); ++i) {
        libzarn::IDisplayObject* pSeat = m_pSet->vecSeats[i].get();
        if (vecLooks[i] != SEAT_HIDDEN)
            if (libzarn::IImage* pImage = ImageOf(pSeat))
                pImage->SetTexture(std::string(
                    (vecLooks[i] == SEAT_JOINED ? m_strJoinedTexture : m_strWaitingTexture).c_str()));
        pSeat->SetVisible(vecLooks[i] != SEAT_HIDDEN);
    }
}

CKtvPokerTablePlayersWaitingScreen::Str CKtvPokerTablePlayersWaitingScreen::Localized(const Str& strKey) const
{
    // Without a localizer the key itself becomes the text.
    return m_pLangLocalizer ? m_pLangLocalizer->GetText(strKey, true) : strKey;
}

void CKtvPokerTablePlayersWaitingScreen::UpdateWaitingText()
{
    if (!m_pSet || !m_pSet->pQueueText)
        return;
    const Str strKey = dbread::String(dbread::Find(m_varWaitingText, std::to_string(m_nTableType).c_str()));
    const Str strFormat = Localized(strKey);
    CKtvVariant::VariantVector vecTags;
    // The tag order must match the configured text: a cash text gets the first queue number and
    // then the second, whereas other types get only the second, as their first tag.
    if (m_nTableType == POKER_TABLE_TYPE_CASH)
        vecTags.push_back(std::make_shared<CKtvVariant>(Str(std::to_string(m_nQueueA))));
    vecTags.push_back(std::make_shared<CKtvVariant>(Str(std::to_string(m_nQueueB))));
    m_pSet->pQueueText->SetText(FormatStringWithTags(strFormat.c_str(), vecTags));
}

void CKtvPokerTablePlayersWaitingScreen::UpdateGameInfoTexts()
{
    if (!m_pSet)
        return;
    if (m_nTableType == POKER_TABLE_TYPE_CASH)
        UpdateCashGameTexts();
    else if (m_nTableType == POKER_TABLE_TYPE_SNG)
        UpdateSngTexts();
}

// Expects m_pSet to be set, which UpdateGameInfoTexts has checked. If the record is missing, the
// old texts stay.
void CKtvPokerTablePlayersWaitingScreen::UpdateCashGameTexts()
{
    __SCashGameDBTableRecord__ record;
    if (!m_pCashGamesTable || !m_pCashGamesTable->GetCashGameRecord(m_uGameId, record))
        return;
    if (m_pSet->pGameTypeText)
        m_pSet->pGameTypeText->SetText(Localized("handHistory." + record.m_strVariant + record.m_strGame));
    if (m_pSet->pGameStakeText)
        m_pSet->pGameStakeText->SetText(record.m_strName);
}

void CKtvPokerTablePlayersWaitingScreen::UpdateSngTexts()
{
    auto spQueue = m_pSngQueuesTable ? m_pSngQueuesTable->GetQueueById(m_uGameId) : nullptr;
    if (!spQueue)
        return;
    const Str strGame = spQueue->GetGame();
    // A game other than these two gives an empty text instead of an untranslated key.
    if (m_pSet->pGameTypeText)
        m_pSet->pGameTypeText->SetText(strGame == "HoldEm"  ? Localized("common.gameType.texas")
                                       : strGame == "Omaha" ? Localized("common.gameType.omaha")
                                                            : Str());
    if (!m_pSet->pGameStakeText)
        return;
    const auto spFormatter = CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
    const Str strBuyIn = spFormatter ? spFormatter->FormatEuro(spQueue->GetBuyIn(), libzarn::FORMAT_AMOUNT_AUTO_GROUPED)
                                    : Str(std::to_string(spQueue->GetBuyIn()));
    // The minimum player count is part of the key, so 6 players look up "common.tableType.sng6".
    const Str strKind = Localized(Str("common.tableType.sng" + std::to_string(spQueue->GetMinimumPlayers())));
    m_pSet->pGameStakeText->SetText(strKind + " " + strBuyIn);
}

} // namespace ktvpokerlib
