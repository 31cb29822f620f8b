// The sports predictor predictions view: its configuration by campaign category, the objects of each stage, showing
// and hiding with the team textures, the leg selector and the messages of the player and of the item.

#include "pokerlib/ui/promotions/sportspredictor/CSportsPredictorPromoPredictionsView.h"

#include <algorithm>
#include <string>

#include "framework/animation/IJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "framework/tools/KtvPrintfPattern.h"
#include "framework/window/IWindow.h"
#include "framework/window/IWindowsManager.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/promotions/sportspredictor/SportsPredictorViewObjects.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

using namespace sportspredictor;

// Builds the view from configuration, keeps one set of display objects per stage and ties texture
// loading to visibility. Create must succeed first, since Show does nothing without a stage.
// Showing cancels a waiting unload or starts loading, refreshes the leg count, assigns the stage's
// objects and then selects a leg; hiding clears the texts and picks and unloads the textures now
// or later. An orientation change takes the same path through AssignObjects and SelectLeg but
// keeps the picks. The methods share m_pSet, the current stage's objects, and m_llGeneration,
// which tells a current delayed unload from an outdated one.
CSportsPredictorPromoPredictionsView::CSportsPredictorPromoPredictionsView(Item* pItem) : m_pItem(pItem) {}

namespace {

// Gives null when any link from the boss to the root window is missing; ScheduleUnload then
// unloads at once instead of waiting.
libzarn::IJuggler* SportsPredictorRootJuggler()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::IWindowsManager* pManager = pBoss ? pBoss->GetWindowsManager() : nullptr;
    libzarn::IWindow* pRoot = pManager ? pManager->GetRootWindow() : nullptr;
    return pRoot ? pRoot->GetJuggler() : nullptr;
}

} // namespace

// A pending unloading's call finds the view's token gone and posts nothing; it is taken off the root window's
// juggler, which lives on (another juggler may be gone already).
CSportsPredictorPromoPredictionsView::~CSportsPredictorPromoPredictionsView()
{
    // The root juggler is fetched through the free function because a virtual call made in a
    // destructor does not reach a derived GetUnloadJuggler. The stored pointer is compared before
    // it is used, so a juggler other than the root window's is never dereferenced here.
    if (m_spUnloadCall && m_pUnloadJuggler && m_pUnloadJuggler == SportsPredictorRootJuggler())
        m_pUnloadJuggler->Remove(m_spUnloadCall);
}

bool CSportsPredictorPromoPredictionsView::Create(const std::shared_ptr<libzarn::IDisplayObject>& spPlaceholder,
                                                  CKtvObject* pDefinitions)
{
    // A set m_pStage marks a view already created, so a second call is refused. Members are
    // written only after the last check, which leaves a failed call without effect and free to be
    // repeated.
    if (!spPlaceholder || !pDefinitions || m_pStage || !m_pItem)
        return false;
    const TKtvString<char> strConfigurationId = dbread::String(dbread::Find(spPlaceholder->GetTag(), "configurationDefId"));
    CKtvVariant configuration;
    if (strConfigurationId.empty() || !pDefinitions->GetParameter(strConfigurationId, configuration) ||
        !dbread::IsMap(&configuration))
        return false;
    const CKtvVariant* pLayouts = dbread::Find(configuration, "viewLayoutCreateData");
    if (!dbread::IsMap(pLayouts) || !dbread::Find(*pLayouts, m_pItem->GetCampaignCategorySafe().c_str()))
        return false;
    // The view is found again by its identifier on every stage, and speaks to its stage.
    libzarn::IStage* pStage = spPlaceholder->GetStage();
    const char* pszId = spPlaceholder->GetID();
    if (!pStage || !pszId || !*pszId)
        return false;
    m_varConfiguration = configuration;
    m_varLayouts = *pLayouts;
    if (const CKtvVariant* pTextures = dbread::Find(configuration, "textures"))
        m_varTextures = *pTextures;
    m_strAssetsGroup = dbread::String(dbread::Find(configuration, "assetsGroupName"));
    m_bKeepAssetsOnLogout = dbread::Bool(dbread::Find(configuration, "keepAssetsOnLogout"), false);
    // Seconds, held to an hour so that the milliseconds never overflow; a delay of a second or less unloads at once.
    const int64_t llDelay = dbread::Int64(dbread::Find(configuration, "delayAssetsUnloading"), 0);
    // A configured -5 or 1 gives 0, 30 stays 30, and 7200 becomes 3600, which ScheduleUnload later
    // turns into 3,600,000 milliseconds.
    m_llUnloadDelayS = llDelay <= 1 ? 0 : std::min<int64_t>(llDelay, MAX_UNLOAD_DELAY_S);
    // Keeping assets on logout is tied to a delayed unload, so the flag does not survive a delay
    // of 0.
    if (m_llUnloadDelayS == 0)
        m_bKeepAssetsOnLogout = false;
    m_strContainerId = pszId;
    m_pStage = pStage;
    m_pDefinitions = pDefinitions;
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance()) {
        m_pAssetsManager = pBoss->GetSharedAssetsManager();
        m_pLocalizer = pBoss->GetLangLocalizer(nullptr);
    }
    // From here on m_vecPicks holds one list per leg; ReadLegsCount and the hiding branch of Show
    // keep its size equal to m_nLegsCount.
    m_nLegsCount = std::max<int32_t>(0, m_pItem->GetLegsCount());
    m_vecPicks.assign(static_cast<size_t>(m_nLegsCount), {});
    return true;
}

int CSportsPredictorPromoPredictionsView::DeviceOrientation() const
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation())
                   : static_cast<int>(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
}

libzarn::IJuggler* CSportsPredictorPromoPredictionsView::GetUnloadJuggler() const
{
    return SportsPredictorRootJuggler();
}

// The category is asked of the item at each call. The result points into m_varLayouts, so it must
// not be kept across a change of that member.
const CKtvVariant* CSportsPredictorPromoPredictionsView::CategoryLayout() const
{
    if (!m_pItem || !dbread::IsMap(&m_varLayouts))
        return nullptr;
    const CKtvVariant* pLayout = dbread::Find(m_varLayouts, m_pItem->GetCampaignCategorySafe().c_str());
    return dbread::IsMap(pLayout) ? pLayout : nullptr;
}

// The two flags behave differently. The texture format counts as read once a non-empty one is met,
// so a layout without it leaves the next stage free to try again. The property maps are read from
// the first layout given, and entries that are not maps leave their members empty.
void CSportsPredictorPromoPredictionsView::ReadLayoutOnce(const CKtvVariant& layout)
{
    if (!m_bTextureFormatRead) {
        // The team number is the format's only value: any other conversion leaves the team image without texture.
        const TKtvString<char> strFormat = dbread::String(dbread::Find(layout, "textureFormatTeam"));
        static constexpr libzarn::EKtvPrintfValue kOneInteger[] = {libzarn::EKtvPrintfValue::INTEGER};
        if (!strFormat.empty()) {
            // Set before the pattern is checked, so a refused pattern stays refused and is not
            // tested again for later stages.
            m_bTextureFormatRead = true;
            if (!libzarn::KtvNormalizePrintfPattern(strFormat, kOneInteger, &m_strTextureFormatTeam))
                m_strTextureFormatTeam.clear();
        }
    }
    if (m_bPropsRead)
        return;
    m_bPropsRead = true;
    const auto read = [&layout](const char* pszKey, CKtvVariant& out) {
        if (const CKtvVariant* pValue = dbread::Find(layout, pszKey); dbread::IsMap(pValue))
            out = *pValue;
    };
    read("normalTeamObjProps", m_varNormalTeamProps);
    read("winningTeamObjProps", m_varWinningTeamProps);
    read("defeatedTeamObjProps", m_varDefeatedTeamProps);
    read("normalItemSelectionProps", m_varNormalSelectionProps);
    read("confirmedItemSelectionProps", m_varConfirmedSelectionProps);
}

// The orientation picks the definition only when a stage is met for the first time; a stage
// already in m_mapSets keeps its tree. The new tree has to replace the placeholder before
// FindNamedObjects runs, because both are looked up by the same container identifier. When no tree
// can be built, the placeholder stays in its place.
void CSportsPredictorPromoPredictionsView::AssignObjects(libzarn::IStage* pStage, int nOrientation)
{
    if (!pStage)
        return;
    m_nOrientation = nOrientation;
    auto it = m_mapSets.find(pStage);
    if (it == m_mapSets.end()) {
        const CKtvVariant* pLayout = CategoryLayout();
        const TKtvString<char> strPrefix = pLayout ? dbread::String(dbread::Find(*pLayout, "defViewPrefix")) : "";
        if (strPrefix.empty())
            return;
        ReadLayoutOnce(*pLayout);
        std::shared_ptr<libzarn::IDisplayObject> spPlaceholder = FindOn(pStage, m_strContainerId);
        if (!spPlaceholder)
            return;
        std::shared_ptr<libzarn::IDisplayObject> spTree =
            BuildFromDefinition(m_pDefinitions, strPrefix + OrientationSuffix(nOrientation));
        if (spTree && spPlaceholder->GetParent())
            spPlaceholder->GetParent()->ReplaceChild(spPlaceholder.get(), spTree, true);
        // The map owns the set and m_pSet merely borrows it; the pointer stays valid when further
        // stages are added.
        it = m_mapSets.emplace(pStage, std::make_unique<__SDisplayObjectsSet__>()).first;
    }
    m_pSet = it->second.get();
    // The root doubles as the mark of a finished lookup: a set whose root was not found is
    // searched again at the next call.
    if (!m_pSet->spRoot)
        FindNamedObjects(pStage);
}

// Needs m_pSet to be set by the caller. Each name is the container identifier followed by a
// suffix, so a container "Preds" has its close button under "PredsButtonClose".
void CSportsPredictorPromoPredictionsView::FindNamedObjects(libzarn::IStage* pStage)
{
    __SDisplayObjectsSet__& set = *m_pSet;
    set.spRoot = FindOn(pStage, m_strContainerId);
    if (!set.spRoot)
        return;
    libzarn::IDisplayObject* pRoot = set.spRoot.get();
    const auto find = [&](const char* pszSuffix) { return FindOn(pStage, m_strContainerId + pszSuffix, pRoot); };
    set.spButtonClose = find("ButtonClose");
    set.spBackground = KeepImage(find("Background"));
    set.spMissionIncompleted = find("ContainerMissionIncompleted");
    set.spLegSelector = find("ContainerLegSelector");
    set.spConfirmation = find("ContainerConfirmation");
    set.spButtonConfirm = find("ButtonConfirm");
    set.spWaiting = find("ContainerWaitingForConfirmation");
    set.spError = find("ContainerConfirmationError");
    set.spTextTitle = KeepText(find("TextTitle"));
    set.spTextLegs = KeepText(find("TextLegs"));
    set.spTextDescription = KeepText(find("TextDescription"));
    set.spTextDescription2 = KeepText(find("TextDescription2"));
    set.pConfirmLabel = TextOf(set.spButtonConfirm.get());
    set.spTextWaiting = KeepText(find("TextWaitingForConfirmation"));
    set.spTextError = KeepText(find("TextConfirmationError"));
    set.spTextMissionIncomplete = KeepText(find("TextMissionIncomplete"));
    // Leg containers must be numbered from 0 without gaps. With containers 0, 1 and 3 the loop
    // stops at 2 and the last one is never found.
    for (int n = 0;; ++n) {
        const std::string strIndex = std::to_string(n);
        std::shared_ptr<libzarn::IDisplayObject> spLeg = find(("ContainerButtonLeg" + strIndex).c_str());
        if (!spLeg)
            break;
        spLeg->SetVisible(n < m_nLegsCount);
        set.vecLegContainers.push_back(spLeg);
        std::shared_ptr<libzarn::IDisplayObject> spButton = find(("ButtonLeg" + strIndex).c_str());
        if (spButton)
            spButton->SetSelectedState(false);
        // A missing button is stored as null on purpose: it keeps vecLegButtons and
        // vecLegContainers on the same index, the leg number.
        set.vecLegButtons.push_back(spButton);
    }
    set.spEventItems = find("ContainerEventItems");
}

// The selector appears from two legs on. With five containers in the layout and three legs,
// containers 0 to 2 are shown and 3 and 4 hidden. It runs again at each showing because the leg
// count may have changed since the objects were found.
void CSportsPredictorPromoPredictionsView::UpdateLegsSelectorVisibility()
{
    if (!m_pSet)
        return;
    SetShown(m_pSet->spLegSelector, m_pItem && m_pItem->GetLegsCount() >= 2);
    for (size_t n = 0; n < m_pSet->vecLegContainers.size(); ++n)
        SetShown(m_pSet->vecLegContainers[n], static_cast<int32_t>(n) < m_nLegsCount);
}

bool CSportsPredictorPromoPredictionsView::ReadLegsCount()
{
    const int32_t nLegs = m_pItem ? std::max<int32_t>(0, m_pItem->GetLegsCount()) : 0;
    if (nLegs == m_nLegsCount)
        return false;
    m_nLegsCount = nLegs;
    // Going from 2 legs to 4 keeps the first two pick lists and adds two empty ones; going from 4
    // to 2 with leg 3 selected drops the last two and selects leg 0.
    m_vecPicks.resize(static_cast<size_t>(nLegs));
    if (m_nSelectedLeg >= nLegs)
        m_nSelectedLeg = 0;
    return true;
}

// An index outside 0 to m_nLegsCount - 1 is ignored, so with no legs nothing is requested or
// drawn. The old button is found through m_nSelectedLeg and must be released before that member is
// overwritten. Selecting the current leg again releases and presses the same button, which ends
// selected.
void CSportsPredictorPromoPredictionsView::SelectLeg(int32_t nLeg, bool bRequest, bool bUpdate)
{
    if (nLeg < 0 || nLeg >= m_nLegsCount)
        return;
    if (bRequest && m_pItem)
        m_pItem->RequestLegData(nLeg);
    if (m_pSet) {
        // A layout may have fewer buttons than the campaign has legs, and a slot may be null; both
        // give null here, and the leg is still selected without a button.
        const auto button = [this](int32_t n) -> libzarn::IDisplayObject* {
            return n >= 0 && static_cast<size_t>(n) < m_pSet->vecLegButtons.size()
                       ? m_pSet->vecLegButtons[static_cast<size_t>(n)].get()
                       : nullptr;
        };
        if (libzarn::IDisplayObject* pPrevious = button(m_nSelectedLeg))
            pPrevious->SetSelectedState(false);
        if (libzarn::IDisplayObject* pButton = button(nLeg))
            pButton->SetSelectedState(true);
    }
    m_nSelectedLeg = nLeg;
    if (bUpdate)
        UpdateLegData(nLeg);
}

// Changes the buttons' look but leaves m_nSelectedLeg alone, so the next SelectLeg call from Show
// or OnOrientationChanged brings back the same leg.
void CSportsPredictorPromoPredictionsView::UnselectLegsButtons()
{
    if (!m_pSet)
        return;
    for (const std::shared_ptr<libzarn::IDisplayObject>& spButton : m_pSet->vecLegButtons) {
        if (spButton)
            spButton->SetSelectedState(false);
    }
}

void CSportsPredictorPromoPredictionsView::CleanTextObjects()
{
    if (!m_pSet)
        return;
    SetText(m_pSet->spTextDescription, "");
    for (__SEventItemDisplayObjectsSet__& slot : m_pSet->vecEventItems) {
        SetText(slot.spEventTime, "");
        for (const std::shared_ptr<libzarn::IDisplayObject>& spText : slot.vecTeamTexts)
            SetText(spText, "");
    }
}

// Returns true only when the visibility really changed, so repeated calls neither load twice nor
// post a second message.
bool CSportsPredictorPromoPredictionsView::Show(bool bShow)
{
    if (!m_pStage || bShow == m_bVisible)
        return false;
    if (bShow) {
        {
            CKtvStageLock lock(m_pStage);
            // The textures of the last showing are still there while their unloading waits.
            if (m_spUnloadCall)
                CancelUnload();
            else
                LoadTextures();
            // Makes older unload messages outdated, even one already posted. The first showing
            // gives 1, hiding with a delay schedules under 2, and showing again moves to 3, so a
            // message carrying 2 no longer matches.
            ++m_llGeneration;
            // The count comes before the objects and the selection, since FindNamedObjects,
            // UpdateLegsSelectorVisibility and SelectLeg all measure against m_nLegsCount.
            ReadLegsCount();
            AssignObjects(m_pStage, DeviceOrientation());
            UpdateLegsSelectorVisibility();
            SelectLeg(m_nSelectedLeg, true, true);
            if (m_pSet)
                SetShown(m_pSet->spRoot, true);
            m_bVisible = true;
        }
        // Posted after the block that holds the stage lock has ended, and after m_bVisible is set,
        // so a receiver reading GetVisible sees the new state.
        m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_PROMO_PREDICTIONS_VIEW_SHOWN, CKtvVariant());
        return true;
    }
    {
        CKtvStageLock lock(m_pStage);
        CleanTextObjects();
        UnselectLegsButtons();
        // Picks not confirmed are lost with the view; an answer still awaited no longer concerns the player.
        m_vecPicks.assign(static_cast<size_t>(m_nLegsCount), {});
        m_nWaitingLeg = -1;
        if (m_pSet) {
            SetShown(m_pSet->spError, false);
            SetShown(m_pSet->spWaiting, false);
            SetShown(m_pSet->spRoot, false);
        }
        m_bVisible = false;
    }
    // A loader is told to abort before it is destroyed. The group is unloaded here only when there
    // is no loader, and textures without a group name are left where they are.
    if (m_upLoader) {
        m_upLoader->AbortLoadingProcess();
        DestroyAssetsLoaderHelper();
    } else if (!m_strAssetsGroup.empty()) {
        if (m_llUnloadDelayS == 0)
            UnloadTexturesNow();
        else
            ScheduleUnload();
    }
    m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_PROMO_PREDICTIONS_VIEW_HIDDEN, CKtvVariant());
    return true;
}

void CSportsPredictorPromoPredictionsView::UnloadTexturesNow()
{
    if (!m_strAssetsGroup.empty())
        RemoveAssetsGroup();
}

void CSportsPredictorPromoPredictionsView::RemoveAssetsGroup()
{
    if (m_pAssetsManager)
        m_pAssetsManager->RemoveGroupResources(m_strAssetsGroup, false);
}

void CSportsPredictorPromoPredictionsView::ScheduleUnload()
{
    CancelUnload();
    libzarn::IJuggler* pJuggler = GetUnloadJuggler();
    // The target is held weakly so that a waiting call does not keep the display tree alive. The
    // stage stands in when no root was found; with neither, nobody could receive the message, so
    // the textures go at once.
    std::weak_ptr<libzarn::IDisplayObject> wpTarget;
    if (m_pSet && m_pSet->spRoot)
        wpTarget = m_pSet->spRoot;
    else if (m_pStage)
        wpTarget = m_pStage->GetSelfDisplayObjectPtr();
    if (!pJuggler || wpTarget.expired()) {
        UnloadTexturesNow();
        return;
    }
    // The juggler runs on the render thread: the call only posts, and the message thread unloads when this
    // generation is still the last one, that is when the view was not shown again in between.
    const int64_t llGeneration = ++m_llGeneration;
    // Remembered because the call must later be removed from the juggler it was added to, whatever
    // GetUnloadJuggler returns by then.
    m_pUnloadJuggler = pJuggler;
    std::weak_ptr<int> wpAlive = m_spAlive;
    // The lambda captures weak pointers and the generation by value, and deliberately not this: it
    // runs on another thread and may run after the view is destroyed.
    m_spUnloadCall = pJuggler->DelayCall(
        [wpTarget, wpAlive, llGeneration](const CKtvVariant&) {
            std::shared_ptr<libzarn::IDisplayObject> spTarget = wpTarget.lock();
            if (spTarget && !wpAlive.expired())
                spTarget->PostFrameworkMessage(ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_PROMO_PREDICTIONS_VIEW_UNLOAD,
                                               CKtvVariant(static_cast<long long>(llGeneration)));
        },
        static_cast<long long>(m_llUnloadDelayS * 1000), CKtvVariant::ms_varEmpty);
}

// Can be called with nothing pending. It cannot recall a message already posted; the generation
// number deals with that case.
void CSportsPredictorPromoPredictionsView::CancelUnload()
{
    if (m_spUnloadCall && m_pUnloadJuggler)
        m_pUnloadJuggler->Remove(m_spUnloadCall);
    m_spUnloadCall.reset();
    m_pUnloadJuggler = nullptr;
}

// Queues just the textures the assets manager lacks, the common ones first and then those of the
// item's category. With three common textures, two of them present, and two missing category
// textures, three are queued.
void CSportsPredictorPromoPredictionsView::LoadTextures()
{
    if (!dbread::IsMap(&m_varTextures) || m_varTextures.AsMap().empty())
        return;
    CCachedAssetsLoadingHelper::AssetList vecKept;
    const auto collect = [&](const CKtvVariant* pList) {
        if (!dbread::IsVector(pList))
            return;
        for (const std::shared_ptr<CKtvVariant>& spDescriptor : pList->AsVector()) {
            const TKtvString<char> strId = spDescriptor && dbread::IsMap(spDescriptor.get())
                                               ? dbread::String(dbread::Find(*spDescriptor, "id"))
                                               : TKtvString<char>();
            if (strId.empty())
                continue;
            if (m_pAssetsManager && (m_pAssetsManager->GetTexture(strId) || m_pAssetsManager->GetTextureAtlas(strId)))
                continue;
            // The group name goes into a new variant rather than through the configuration's own
            // pointer, as m_varTextures is read again at later showings.
            auto spKept = std::make_shared<CKtvVariant>(*spDescriptor);
            if (!m_strAssetsGroup.empty())
                spKept->AddToMap("group", m_strAssetsGroup);
            vecKept.push_back(std::move(spKept));
        }
    };
    collect(dbread::Find(m_varTextures, "common"));
    if (m_pItem)
        collect(dbread::Find(m_varTextures, m_pItem->GetCampaignCategorySafe().c_str()));
    // With nothing missing no loader is created, so a later hiding goes straight to the unloading
    // branch.
    if (vecKept.empty())
        return;
    // An existing loader is reused. The stage it was given is recorded apart, because
    // OnOrientationChanged can replace m_pStage while the loader lives on.
    if (!m_upLoader) {
        m_upLoader = std::make_unique<CCachedAssetsLoadingHelper>();
        m_upLoader->SetMessageOwnerObject(m_pStage);
        m_pLoaderStage = m_pStage;
    }
    m_upLoader->SetTexturesList(std::move(vecKept));
    m_upLoader->StartEnqueueAssetsByCachedFileService();
}

void CSportsPredictorPromoPredictionsView::DestroyAssetsLoaderHelper()
{
    m_upLoader.reset();
    m_pLoaderStage = nullptr;
}

TKtvString<char> CSportsPredictorPromoPredictionsView::ViewString(const char* pszKey) const
{
    return m_pItem ? m_pItem->GetTranslatedCampaignString("sportspredictor.predictionsView", pszKey) : TKtvString<char>();
}

// Unlike hiding through Show, this keeps m_bVisible, the picks and the awaited leg, because the
// view returns on the next stage. The panel states are saved here since that stage may have its
// own set of objects.
void CSportsPredictorPromoPredictionsView::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bVisible || !m_pSet)
        return;
    CleanTextObjects();
    UnselectLegsButtons();
    m_bSavedErrorVisible = IsShown(m_pSet->spError);
    m_bSavedWaitingVisible = IsShown(m_pSet->spWaiting);
    SetShown(m_pSet->spRoot, false);
}

// A hidden view just takes over the new stage; its objects are assigned at the next Show. A
// visible one is filled again without a new request for the leg's data.
void CSportsPredictorPromoPredictionsView::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                                libzarn::IStage* pStage)
{
    if (pStage)
        m_pStage = pStage;
    if (!m_bVisible)
        return;
    AssignObjects(m_pStage, static_cast<int>(eOrientation));
    UpdateLegsSelectorVisibility();
    SelectLeg(m_nSelectedLeg, false, true);
    if (!m_pSet)
        return;
    // Restored after SelectLeg so that the saved panel states have the last word over the refill;
    // the root is shown last, once its contents are ready.
    SetShown(m_pSet->spError, m_bSavedErrorVisible);
    SetShown(m_pSet->spWaiting, m_bSavedWaitingVisible);
    SetShown(m_pSet->spRoot, true);
}

} // namespace ktvpokerlib
