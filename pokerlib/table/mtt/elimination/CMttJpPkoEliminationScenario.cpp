/*
 * Plays queued eliminations one after another, driven by messages posted to the stage. Start fills
 * the queue and posts NEXT with the front item; OnMessage hands that item to the animation scene,
 * and a closed notice from scene or popup drops the front and posts NEXT again, until the empty
 * queue leads to Stop. The item on display stays at the front, so the queue size includes it.
 * Create has to come before Start, because it supplies the stage for the posts and the id by which
 * the container is found on each stage.
 */
#include "pokerlib/table/mtt/elimination/CMttJpPkoEliminationScenario.h"

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/mtt/elimination/CMttJpPkoEliminationAnimationScene.h"
#include "pokerlib/table/mtt/elimination/CMttJpPkoEliminationPopup.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

namespace {

// Reads one number from the record's nested "mpko" map. A record that is no map, a missing "mpko"
// or a value that is not a number all give null, so callers test one pointer.
const CKtvVariant* MpkoValue(const CKtvVariant& record, const char* pszKey)
{
    const CKtvVariant* pMpko = dbread::IsMap(&record) ? dbread::Find(record, "mpko") : nullptr;
    const CKtvVariant* pValue = dbread::IsMap(pMpko) ? dbread::Find(*pMpko, pszKey) : nullptr;
    return dbread::IsNumber(pValue) ? pValue : nullptr;
}

} // namespace

CMttJpPkoEliminationScenario::CMttJpPkoEliminationScenario(IKtvPokerTable* pTable) : m_pTable(pTable) {}

// The scene and the popup go with the scenario without closing: a close would post to a stage that may already
// be gone with the table.
CMttJpPkoEliminationScenario::~CMttJpPkoEliminationScenario() = default;

bool CMttJpPkoEliminationScenario::Create(const ObjectPtr& spContainer, CKtvObject* pDefinitions)
{
    // The id is required because the container itself is not kept: AssignObjects looks it up again
    // by this id on whichever stage is current.
    if (!spContainer || !pDefinitions || !spContainer->GetStage() || !spContainer->GetID() || !*spContainer->GetID())
        return false;
    m_strContainerId = spContainer->GetID();
    m_pDefinitions = pDefinitions;
    m_pStage = spContainer->GetStage();
    return true;
}

bool CMttJpPkoEliminationScenario::Show(bool /*bShow*/) { return false; }

bool CMttJpPkoEliminationScenario::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return false;
    // A stage seen before is just selected again without a lookup. This is what makes turning back
    // to an earlier orientation cheap.
    if (__SDisplayObjectsSet__* pSet = m_sets.Find(pStage); pSet && pSet->spContainer) {
        m_sets.Select(pStage);
        return true;
    }
    // If the lookup fails, the earlier selection stays in place and the caller gets false.
    ObjectPtr spContainer = pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()));
    if (!spContainer)
        return false;
    m_sets.Select(pStage).spContainer = spContainer;
    return true;
}

// Null until AssignObjects has selected a stage with a container, so callers test the pointer
// before using it.
const CMttJpPkoEliminationScenario::ObjectPtr* CMttJpPkoEliminationScenario::Container() const
{
    const __SDisplayObjectsSet__* pSet = m_sets.Current();
    return pSet && pSet->spContainer ? &pSet->spContainer : nullptr;
}

bool CMttJpPkoEliminationScenario::IsBetterWinner(const CKtvVariant& stored, const CKtvVariant& candidate)
{
    const CKtvVariant* pStoredLevel = MpkoValue(stored, "level");
    const CKtvVariant* pNewLevel = MpkoValue(candidate, "level");
    // Without both levels there is nothing to compare, and the stored record stays.
    if (!pStoredLevel || !pNewLevel)
        return false;
    const int64_t llStored = dbread::Int64(pStoredLevel);
    const int64_t llNew = dbread::Int64(pNewLevel);
    // The level decides alone when it differs: a candidate of level 4 replaces a stored level 3
    // whatever their "avg". At level 3 against 3, an "avg" of 150 replaces 100, while 100 against
    // 100 keeps the stored record.
    if (llStored != llNew)
        return llStored < llNew;
    const CKtvVariant* pStoredAvg = MpkoValue(stored, "avg");
    const CKtvVariant* pNewAvg = MpkoValue(candidate, "avg");
    return pStoredAvg && pNewAvg && dbread::Int64(pStoredAvg) < dbread::Int64(pNewAvg);
}

// Merges the item's winners into the map by alias, so a player who wins several eliminations of
// the sequence ends up with one record, the best by IsBetterWinner. Winners without a string alias
// are passed over.
void CMttJpPkoEliminationScenario::AddEliminationWinnersForLevelUp(const CKtvVariant& item)
{
    const CKtvVariant* pWinners = dbread::IsMap(&item) ? dbread::Find(item, "winners") : nullptr;
    if (!dbread::IsVector(pWinners))
        return;
    for (const auto& spWinner : pWinners->AsVector()) {
        const CKtvVariant* pAlias = dbread::IsMap(spWinner.get()) ? dbread::Find(*spWinner, "alias") : nullptr;
        if (!pAlias || pAlias->GetType() != CKtvVariant::Type::STRING)
            continue;
        auto it = m_mapLevelUpWinners.find(pAlias->AsString());
        if (it == m_mapLevelUpWinners.end())
            m_mapLevelUpWinners.emplace(pAlias->AsString(), *spWinner);
        else if (IsBetterWinner(it->second, *spWinner))
            it->second = *spWinner;
    }
}

bool CMttJpPkoEliminationScenario::Start(const CKtvVariant& eliminations)
{
    if (!dbread::IsVector(&eliminations) || eliminations.AsVector().empty())
        return false;
    CKtvStageLock lock(m_pStage);
    for (const auto& spItem : eliminations.AsVector()) {
        // The shown item counts too: with 250 items held, a vector of 10 adds 6 and the other 4
        // are dropped, together with their winners.
        if (m_vecEliminations.size() >= MAX_QUEUED_ITEMS)
            break;
        // A null entry is queued as an empty variant, so the queue holds no null pointers and its
        // items can be dereferenced unchecked.
        m_vecEliminations.push_back(std::make_shared<CKtvVariant>(spItem ? *spItem : CKtvVariant()));
        AddEliminationWinnersForLevelUp(*m_vecEliminations.back());
    }
    // A running sequence reaches the added items through its closed notices; posting NEXT here
    // would show an item over the current one.
    if (m_bRunning)
        return true;
    AssignObjects(m_pStage);
    // Must be set before the next call, which does nothing while the scenario is not running.
    m_bRunning = true;
    ShowNextJpPkoEliminationItem(ZRM_KTVPOKERLIB_MTT_BOUNTY_ELIMINATION_SCENE);
    if (const ObjectPtr* pContainer = Container())
        (*pContainer)->SetVisible(true);
    m_bShown = true;
    return true;
}

// Moves the sequence on according to the reason. The start reason posts the front item and leaves
// it queued; the two closed reasons first remove the item just shown. Other reasons change
// nothing.
void CMttJpPkoEliminationScenario::ShowNextJpPkoEliminationItem(int nReason)
{
    if (!m_bRunning)
        return;
    CKtvStageLock lock(m_pStage);
    if (nReason == ZRM_KTVPOKERLIB_MTT_BOUNTY_ELIMINATION_SCENE) {
        if (!m_vecEliminations.empty())
            Post(ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_NEXT, *m_vecEliminations.front());
        return;
    }
    if (nReason != ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_SCENE_CLOSED &&
        nReason != ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_POPUP_CLOSED)
        return;
    // With two items queued, the first close leaves one and posts it, and the second close leaves
    // none and ends the sequence.
    if (!m_vecEliminations.empty())
        m_vecEliminations.erase(m_vecEliminations.begin());
    if (!m_vecEliminations.empty())
        Post(ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_NEXT, *m_vecEliminations.front());
    else
        Stop();
}

void CMttJpPkoEliminationScenario::Stop()
{
    if (!m_bRunning)
        return;
    CKtvStageLock lock(m_pStage);
    // Queue and running flag are reset before the children are hidden, so a closed notice caused
    // by hiding them finds nothing to advance.
    m_vecEliminations.clear();
    m_mapLevelUpWinners.clear();
    m_bRunning = false;
    if (m_pEliminationPopup)
        m_pEliminationPopup->Show(false);
    if (m_pAnimationScene)
        m_pAnimationScene->Show(false);
    if (const ObjectPtr* pContainer = Container())
        (*pContainer)->SetVisible(false);
    m_bShown = false;
}

// Runs when the scene reports an item done, and posts the collected winners as one vector if that
// item is the last one.
void CMttJpPkoEliminationScenario::BroadcastLevelUpWinners()
{
    CKtvStageLock lock(m_pStage);
    // The item on display is still queued, so a size of 1 means nothing follows it. If more items
    // were added meanwhile, the winners wait for the new last item.
    if (m_vecEliminations.size() != 1)
        return;
    CKtvVariant::VariantVector vecWinners;
    for (const auto& [strAlias, record] : m_mapLevelUpWinners)
        vecWinners.push_back(std::make_shared<CKtvVariant>(record));
    // Emptied before posting, so a repeated done notice for the same item finds no winners and
    // posts nothing.
    m_mapLevelUpWinners.clear();
    if (!vecWinners.empty())
        Post(ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_FINISHED, CKtvVariant(std::move(vecWinners)));
}

// Creates the scene at the first item and keeps it for later ones, updating its parent because the
// container may belong to another stage by then.
void CMttJpPkoEliminationScenario::ShowInScene(const CKtvVariant& item)
{
    const ObjectPtr* pContainer = Container();
    if (!m_pAnimationScene) {
        m_pAnimationScene = std::make_unique<CMttJpPkoEliminationAnimationScene>(m_pTable);
        if (!pContainer || !m_pAnimationScene->Create(*pContainer, m_pDefinitions)) {
            m_pAnimationScene.reset();
            // Without a scene no closed notice would ever come for this item, so it is treated as
            // closed at once and the queue goes on instead of standing still.
            ShowNextJpPkoEliminationItem(ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_SCENE_CLOSED);
            return;
        }
    }
    if (pContainer)
        m_pAnimationScene->SetParentContainer(*pContainer);
    m_pAnimationScene->ShowEliminationData(item);
}

// Builds the popup on first use and reuses it like the scene. A popup that cannot be created is
// dropped again, so the next step tries anew.
void CMttJpPkoEliminationScenario::ShowInPopup(const CKtvVariant& item)
{
    const ObjectPtr* pContainer = Container();
    if (!m_pEliminationPopup) {
        m_pEliminationPopup = std::make_unique<CMttJpPkoEliminationPopup>();
        if (!pContainer || !m_pEliminationPopup->Create(*pContainer, m_pDefinitions)) {
            m_pEliminationPopup.reset();
            return;
        }
    }
    if (pContainer)
        m_pEliminationPopup->SetParentContainer(*pContainer);
    m_pEliminationPopup->ShowEliminationData(item);
}

// Asks the popup first and the scene second; the first to return 0 consumes the message, and -1
// means that neither wanted it.
int CMttJpPkoEliminationScenario::OfferToChildren(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload)
{
    if (m_pEliminationPopup && m_pEliminationPopup->OnMessage(pSender, nId, payload) == 0)
        return 0;
    if (m_pAnimationScene && m_pAnimationScene->OnMessage(pSender, nId, payload) == 0)
        return 0;
    return -1;
}

int CMttJpPkoEliminationScenario::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload)
{
    const ObjectPtr* pContainer = Container();
    // While hidden or without a container, nothing is consumed and the children are not asked
    // either.
    if (!m_bShown || !pContainer)
        return -1;
    // Messages without a sender skip the scenario's own cases, so its sequence steps are accepted
    // only from a sender.
    if (!pSender)
        return OfferToChildren(pSender, nId, payload);
    switch (nId) {
    case ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_NEXT:
        ShowInScene(payload);
        return 0;
    case ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_SCENE_CLOSED:
    case ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_POPUP_CLOSED:
        // The queue advances before the children see the notice. This may run Stop, which hides
        // the children but does not destroy them, so they can still be offered the message.
        ShowNextJpPkoEliminationItem(nId);
        return OfferToChildren(pSender, nId, payload);
    case ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_SCENE_DONE:
        BroadcastLevelUpWinners();
        return 0;
    case ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_STEP:
        ShowInPopup(payload);
        return 0;
    case libzarn::ZRM_LCLICK_END:
        // Only a click on the container itself counts; clicks on other objects go to the children.
        // A visible popup takes the click before the scene, so one click closes the popup and the
        // next can skip the scene.
        if (pSender != pContainer->get())
            break;
        if (m_pEliminationPopup && m_pEliminationPopup->GetVisible())
            m_pEliminationPopup->Show(false);
        else if (m_pAnimationScene && m_pAnimationScene->GetVisible())
            m_pAnimationScene->SkipActivity();
        return 0;
    default:
        break;
    }
    return OfferToChildren(pSender, nId, payload);
}

void CMttJpPkoEliminationScenario::OnBeforeOrientationChanged(Orientation eOrientation)
{
    if (m_pEliminationPopup)
        m_pEliminationPopup->OnBeforeOrientationChanged(eOrientation);
    if (m_pAnimationScene)
        m_pAnimationScene->OnBeforeOrientationChanged(eOrientation);
    // The container is hidden but m_bShown stays true, which is how OnOrientationChanged knows to
    // show the new stage's container.
    if (const ObjectPtr* pContainer = Container(); m_bShown && pContainer)
        (*pContainer)->SetVisible(false);
}

void CMttJpPkoEliminationScenario::OnOrientationChanged(Orientation eOrientation, libzarn::IStage* pStage)
{
    // Set even when null; Post then drops its messages and AssignObjects fails.
    m_pStage = pStage;
    if (m_bShown && AssignObjects(pStage)) {
        // Dereferencing is sound here because AssignObjects has just selected a record with a
        // container. The children get their new parent before they are told of the orientation
        // below.
        const ObjectPtr& spContainer = *Container();
        spContainer->SetVisible(true);
        if (m_pAnimationScene)
            m_pAnimationScene->SetParentContainer(spContainer);
        if (m_pEliminationPopup)
            m_pEliminationPopup->SetParentContainer(spContainer);
    }
    if (m_pEliminationPopup)
        m_pEliminationPopup->OnOrientationChanged(eOrientation, pStage);
    if (m_pAnimationScene)
        m_pAnimationScene->OnOrientationChanged(eOrientation, pStage);
}

void CMttJpPkoEliminationScenario::Post(int nId, const CKtvVariant& payload)
{
    if (m_pStage)
        m_pStage->PostFrameworkMessage(nId, payload);
}

} // namespace ktvpokerlib
