/*
 * Plays the scene for one elimination: a text, a spine animation and colour chosen by the loser's
 * bounty level, and an animated win amount. Create must succeed first, since it supplies the
 * configuration, the definitions and the stage. ShowEliminationData then selects or builds the
 * display objects for that stage, stores the item, fills the objects and restarts their
 * animations. The objects are kept in one set per stage, and the other methods work on the current
 * set. Progress is reported as framework messages posted to the stage.
 */
#include "pokerlib/table/mtt/elimination/CMttJpPkoEliminationAnimationScene.h"
#include "pokerlib/table/mtt/elimination/CMttJpPkoEliminationItem.h"

#include <algorithm>
#include <cmath>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/animations/ITweenAnimation.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/platform/CSpineAnimation.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/mtt/player/CMttJpPkoLevelFormat.h"
#include "pokerlib/table/mtt/player/CMttTablePlayerContainer.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

// The result is a bare pointer into the object, so each set stores the shared pointer beside it to
// keep it valid.
libzarn::IAnimation* AnimationOf(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    return spObject ? static_cast<libzarn::IAnimation*>(spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION))
                    : nullptr;
}

// Without a device the layout falls back to landscape.
int DeviceOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation())
                   : static_cast<int>(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
}

// Stops, rewinds and plays, so an animation still running from the previous item begins again at
// nFrame. Null is accepted, which lets callers pass parts the layout does not have.
void Restart(libzarn::IAnimation* pAnimation, int nFrame)
{
    if (!pAnimation)
        return;
    pAnimation->Play(false);
    pAnimation->ShowFrame(nFrame);
    pAnimation->Play(true);
}

float ReadFloat(const CKtvVariant& config, const char* pszKey, float fDefault)
{
    const CKtvVariant* pValue = dbread::Find(config, pszKey);
    return dbread::IsNumber(pValue) ? static_cast<float>(dbread::Double(pValue)) : fDefault;
}

} // namespace

CMttJpPkoEliminationAnimationScene::CMttJpPkoEliminationAnimationScene(IKtvPokerTable* pTable) : m_pTable(pTable) {}

CMttJpPkoEliminationAnimationScene::~CMttJpPkoEliminationAnimationScene() = default;

// Succeeds once; a second call returns false. After a failure m_bCreated is still false, so the
// call can be repeated.
bool CMttJpPkoEliminationAnimationScene::Create(const ObjectPtr& spContainer, CKtvObject* pDefinitions)
{
    if (!spContainer || !pDefinitions || m_bCreated || !spContainer->GetStage())
        return false;
    m_spParentContainer = spContainer;
    CKtvVariant config;
    if (!pDefinitions->GetParameter(CONFIG_ID, config) || !dbread::IsMap(&config))
        return false;
    // Checked here because ReadConfiguration dereferences this entry without a test of its own.
    const CKtvVariant* pDurations = dbread::Find(config, "animationWinAmountFrameDurations");
    if (dbread::VectorSize(pDurations) == 0)
        return false;
    ReadConfiguration(config);
    // Kept as a bare pointer and read again when AssignObjects builds a layout, so the definitions
    // must still exist then.
    m_pDefinitions = pDefinitions;
    m_pStage = spContainer->GetStage();
    m_bCreated = true;
    return true;
}

// An absent prefix, list or time leaves the member's present value, while the frame number falls
// back to 0 and skipping to true.
void CMttJpPkoEliminationAnimationScene::ReadConfiguration(const CKtvVariant& config)
{
    const Str strPrefix = dbread::String(dbread::Find(config, "defPrefixAnimation"));
    if (!strPrefix.empty())
        m_strDefPrefix = strPrefix;
    if (const CKtvVariant* p = dbread::Find(config, "spineAnimationIdsByLevel"); dbread::IsVector(p))
        m_varSpineAnimationIdsByLevel = *p;
    if (const CKtvVariant* p = dbread::Find(config, "colorAnimatedWinAmountByLevel"); dbread::IsVector(p))
        m_varColorAnimatedWinAmountByLevel = *p;
    m_varWinAmountFrameDurations = *dbread::Find(config, "animationWinAmountFrameDurations");
    m_nNextActivityFrameNo = dbread::Int(dbread::Find(config, "nextActivityFrameNo"), 0);
    m_bEnableSkipActivity = dbread::Bool(dbread::Find(config, "enableSkipActivity"), true);
    m_fTextAppearsTime = ReadFloat(config, "animationWinAmountTextAppearsTime", m_fTextAppearsTime);
    m_fWinAppearsTime = ReadFloat(config, "animationWinAmountWinAppearsTime", m_fWinAppearsTime);
    m_fWinDisappearsTime = ReadFloat(config, "animationWinAmountWinDisappearsTime", m_fWinDisappearsTime);
}

// Affects only roots built afterwards. Those already built stay under their old parent, and
// m_pStage does not change.
void CMttJpPkoEliminationAnimationScene::SetParentContainer(const ObjectPtr& spParent)
{
    if (spParent)
        m_spParentContainer = spParent;
}

// Builds the objects at the first call for a stage and just selects them later, so the orientation
// counts only for that first build. On failure no set is added.
bool CMttJpPkoEliminationAnimationScene::AssignObjects(libzarn::IStage* pStage, int nOrientation)
{
    if (!pStage)
        return false;
    if (m_sets.Find(pStage)) {
        m_sets.Select(pStage);
        return true;
    }
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    CKtvVariant layout;
    // Any orientation other than landscape uses the "Portrait" definition.
    const Str strName = m_strDefPrefix + (nOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE ? "Landscape" : "Portrait");
    if (!pCreator || !m_pDefinitions || !m_spParentContainer || !m_pDefinitions->GetParameter(strName, layout) ||
        !dbread::IsMap(&layout) || layout.AsMap().empty())
        return false;
    ObjectPtr spRoot = pCreator->CreateDisplayObjectFromDefWithChildren(layout);
    if (!spRoot)
        return false;
    // Taken from the first root that has an id and then kept. Children are looked up as this id
    // plus a suffix, so root "abc" needs a child "abcSpine", and a layout built later must use the
    // same prefix.
    if (m_strSceneId.empty() && spRoot->GetID())
        m_strSceneId = spRoot->GetID();
    // Hidden before it joins the stage, so that it is not seen until ShowEliminationData has
    // filled it.
    spRoot->SetVisible(false);
    // Must come before the lookups below, which search the stage and not the new root.
    m_spParentContainer->AddChild(spRoot, true);
    __SDisplayObjectsSet__& set = m_sets.Select(pStage);
    auto find = [&](const char* pszSuffix) { return pStage->GetDisplayObjectPtr(std::string((m_strSceneId + pszSuffix).c_str())); };
    set.spRoot = spRoot;
    // A part that is missing or of another class ends up null here, so code using the set has to
    // test each one.
    set.spSpine = std::dynamic_pointer_cast<CSpineAnimation>(find("Spine"));
    set.spEliminatedTextObject = find("AnimationEliminatedText");
    set.pEliminatedText = AnimationOf(set.spEliminatedTextObject);
    set.spEliminationText = std::dynamic_pointer_cast<libzarn::CTextField>(find("TextElimination"));
    set.spWinAmountObject = find("AnimationWinAmount");
    set.pWinAmount = AnimationOf(set.spWinAmountObject);
    // The same object is asked for two interfaces: one to play it, the other to reach its tweens.
    set.pWinAmountTweens = set.spWinAmountObject ? static_cast<libzarn::ITweenAnimation*>(set.spWinAmountObject->QueryInterface(
                                                       libzarn::DISPLAY_OBJECT_INTERFACE_TWEEN_ANIMATION))
                                                 : nullptr;
    set.spWinAmountText = std::dynamic_pointer_cast<libzarn::CTextField>(find("TextWinAmount"));
    set.spScanLines = std::dynamic_pointer_cast<CSpineAnimation>(find("SpineScanLines"));
    set.spLevelUpDelayObject = find("AniLevelUpDelayCall");
    set.pLevelUpDelay = AnimationOf(set.spLevelUpDelayObject);
    return true;
}

// Holds the stage lock for the whole call, so the objects are changed and shown as one step.
bool CMttJpPkoEliminationAnimationScene::ShowEliminationData(const CKtvVariant& item)
{
    CKtvStageLock lock(m_pStage);
    // An item it cannot show still moves the sequence on.
    if (!dbread::IsMap(&item) || item.AsMap().empty() || !AssignObjects(m_pStage, DeviceOrientation())) {
        Post(ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_SCENE_CLOSED, CKtvVariant());
        return false;
    }
    m_varElimination = item;
    ++m_uItemSerial;
    m_bLevelUpPosted = false;
    const CKtvVariant* pValue = dbread::Find(item, "value");
    // A value that is absent or not a number counts as 0.
    m_nWinAmount = dbread::IsNumber(pValue) ? dbread::Int64(pValue) : 0;
    // Needs m_nWinAmount from above, and comes before DisplayData, which restarts the win amount
    // animation.
    CreateTweensAnimationWinAmount();
    DisplayData(true);
    m_bShown = true;
    // Current() cannot be null here, because AssignObjects has just selected a set.
    m_sets.Current()->spRoot->SetVisible(true);
    Post(ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_SCENE_DATA, CKtvVariant());
    __SDisplayObjectsSet__* pSet = m_sets.Current();
    // Tested after DisplayData, which is what starts the spine. When the layout has no spine or it
    // did not start, the close is armed separately.
    if (!pSet->spSpine || !pSet->spSpine->IsPlaying())
        ArmCloseWithoutSpine();
    return true;
}

CMttJpPkoEliminationAnimationScene::Str CMttJpPkoEliminationAnimationScene::FormatAmount(int64_t nAmount) const
{
    return CMttJpPkoEliminationItem::FormatAmount(nAmount);
}

CMttJpPkoEliminationAnimationScene::Str CMttJpPkoEliminationAnimationScene::DisplayText() const
{
    using Item = CMttJpPkoEliminationItem;
    return Item::Compose(Item::AnyTourWin(m_varElimination) ? Item::KEY_ELIMINATED_SELF : Item::KEY_ELIMINATION,
                         m_varElimination, FormatAmount(m_nWinAmount));
}

// Gives a zero-based index, so level 3 becomes 2. The level in the item wins; otherwise the
// loser's seat is found by alias, and 0 is returned when there is no such seat or it is of another
// class.
int32_t CMttJpPkoEliminationAnimationScene::LevelIndexOfLoser() const
{
    const CKtvVariant* pLoser = dbread::Find(m_varElimination, "loser");
    if (!dbread::IsMap(pLoser))
        return 0;
    if (dbread::Find(*pLoser, "level"))
        return CMttJpPkoLevelFormat::LevelOf(*pLoser) - 1;
    const Str strAlias = dbread::String(dbread::Find(*pLoser, "alias"));
    std::shared_ptr<CKtvPokerTablePlayerContainer> spSeat;
    if (strAlias.empty() || !m_pTable || !m_pTable->GetPlayerContainer(strAlias, spSeat))
        return 0;
    const auto* pMtt = dynamic_cast<const CMttTablePlayerContainer*>(spSeat.get());
    if (!pMtt)
        return 0;
    const int32_t nLevel = pMtt->GetPlayerJPPKOBountyLevel();
    // Level 0 shares index 0 with level 1, which avoids an index of -1.
    return nLevel == 0 ? 0 : nLevel - 1;
}

// With bAnimate false the text, spine id and colour are still updated, but nothing is restarted.
void CMttJpPkoEliminationAnimationScene::DisplayData(bool bAnimate)
{
    __SDisplayObjectsSet__* pSet = m_sets.Current();
    if (!pSet)
        return;
    if (pSet->spEliminationText) {
        pSet->spEliminationText->SetText(DisplayText());
        if (bAnimate) {
            Restart(pSet->pEliminatedText, 0);
            Restart(pSet->pLevelUpDelay, 0);
        }
    }
    m_nLevelIndex = LevelIndexOfLoser();
    if (pSet->spSpine) {
        Str strId = DEFAULT_SPINE_ID;
        // An index outside the list keeps the default id: with five entries, indexes 0 to 4 pick
        // an entry and 5 does not. An empty entry leaves the spine as it is.
        if (m_nLevelIndex >= 0 && static_cast<size_t>(m_nLevelIndex) < dbread::VectorSize(&m_varSpineAnimationIdsByLevel))
            strId = dbread::String(dbread::At(m_varSpineAnimationIdsByLevel, static_cast<size_t>(m_nLevelIndex)));
        // The order of the tests matters: the id is set even when bAnimate is false, and the
        // restart happens only if the spine accepted it.
        if (!strId.empty() && pSet->spSpine->SetSpineAnimationId(strId) && bAnimate)
            Restart(pSet->spSpine.get(), 0);
    }
    // Uses the level index worked out above. When the list yields no colour for it, the field
    // keeps the one it has.
    if (pSet->spWinAmountText)
        if (const auto uColor = CMttJpPkoLevelFormat::ColorAt(&m_varColorAnimatedWinAmountByLevel, m_nLevelIndex))
            pSet->spWinAmountText->SetFontColor(libzarn::SColor(*uColor));
    if (bAnimate) {
        Restart(pSet->spScanLines.get(), 0);
        Restart(pSet->pWinAmount, 0);
    }
}

// Empties the texts of the current set only; sets built for other stages keep theirs.
void CMttJpPkoEliminationAnimationScene::ClearDisplayObjects()
{
    if (__SDisplayObjectsSet__* pSet = m_sets.Current()) {
        if (pSet->spEliminationText)
            pSet->spEliminationText->SetText("");
        if (pSet->spWinAmountText)
            pSet->spWinAmountText->SetText("");
    }
}

// Does nothing while there is no stage, as before a successful Create.
void CMttJpPkoEliminationAnimationScene::Post(int nId, const CKtvVariant& payload)
{
    if (m_pStage)
        m_pStage->PostFrameworkMessage(nId, payload);
}

} // namespace ktvpokerlib
