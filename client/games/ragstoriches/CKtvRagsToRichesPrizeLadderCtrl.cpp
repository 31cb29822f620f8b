// The prize ladder's rungs, prize names, rung states and the animated climb.

#include "client/games/ragstoriches/CKtvRagsToRichesPrizeLadderCtrl.h"

#include <algorithm>
#include <string>

#include "client/games/ragstoriches/CKtvRagsToRichesPromoGameDataStorage.h"
#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/text/KtvStringUtils.h"
#include "shared/variant/CKtvObject.h"

namespace ketra_ragstoriches {

namespace dbread = ktvpokerlib::dbread;

namespace {

// Draws a ladder of prizes and moves its highlight upwards as a round advances. Create reads the
// colours and finds the rungs on the container's stage, RefreshData fills in the prize names from
// the storage, and SetActiveLevel marks rungs as passed and active, on request after a progress
// animation. When that animation stops, OnMessage marks the rung it led to. Rung objects are
// cached per stage while the active level is shared between stages, which lets a new layout be
// brought to the same rung after an orientation change. The storage must be in place before
// Create, which refuses without it.
libzarn::IDevice::eDeviceOrientation DeviceOrientation()
{
    return libzarn::CDevice::GetInstance()->GetDeviceOrientation();
}

template <typename T>
T* InterfaceOf(libzarn::IDisplayObject* pObject, libzarn::eDisplayObjectInterfaces eInterface)
{
    return pObject ? static_cast<T*>(pObject->QueryInterface(eInterface)) : nullptr;
}

libzarn::ITextField* TextFieldOf(libzarn::IDisplayObject* pObject)
{
    return InterfaceOf<libzarn::ITextField>(pObject, libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD);
}

// A text object takes the colour as its font colour, any other object as its own colour.
void PaintText(libzarn::IDisplayObject* pObject, uint32_t uColor)
{
    if (!pObject)
        return;
    if (libzarn::ITextField* pText = TextFieldOf(pObject))
        pText->SetFontColor(libzarn::SColor(uColor));
    else
        pObject->SetColor(libzarn::SColor(uColor));
}

// The first of the keys the tag holds as a number, else the fallback.
uint32_t TagColor(const CKtvVariant& tag, std::initializer_list<const char*> keys, uint32_t uFallback)
{
    if (!dbread::IsMap(&tag))
        return uFallback;
    for (const char* pszKey : keys)
        if (const CKtvVariant* p = dbread::Find(tag, pszKey); dbread::IsNumber(p))
            return dbread::UInt(p, uFallback);
    return uFallback;
}

libzarn::IDisplayObject* FindOn(libzarn::IStage* pStage, const TKtvString<char>& strId)
{
    return pStage->GetDisplayObject(std::string(strId));
}

void ShowLastFrame(libzarn::IAnimation* pAnimation)
{
    // The last frame is the count less one, so 20 frames give frame 19; an animation reporting
    // none is held at frame 0.
    if (pAnimation)
        pAnimation->ShowFrame(std::max(0, pAnimation->GetFrameCount() - 1));
}

} // namespace

bool CKtvRagsToRichesPrizeLadderCtrl::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                             CKtvObject* pDefinitions)
{
    if (!container || m_pStage || !m_pStorage || !pDefinitions)
        return false;
    libzarn::IStage* pStage = container->GetStage();
    const char* pszId = container->GetID();
    if (!pStage || !pszId || !*pszId)
        return false;
    CKtvVariant configuration;
    if (!pDefinitions->GetParameter(TKtvString<char>(pszId) + "Configuration", configuration))
        return false;
    m_strContainerId = pszId;
    // The colours must be read before AssignObjects, which paints each rung it finds with them.
    ReadColors(configuration);
    m_pStage = pStage;
    ktvpokerlib::CKtvStageLock lock(pStage);
    AssignObjects(pStage, DeviceOrientation());
    // The starting visibility is taken from the layout, because Show compares with it and ignores
    // a call that changes nothing.
    m_bVisible = m_pCurrent && m_pCurrent->pContainer && m_pCurrent->pContainer->GetVisible();
    return true;
}

void CKtvRagsToRichesPrizeLadderCtrl::ReadColors(const CKtvVariant& configuration)
{
    // The current value is passed as the fallback, so a key that is missing or not a number keeps
    // the default colour.
    const auto fnColor = [&](const char* pszKey, uint32_t& uColor) {
        uColor = TagColor(configuration, {pszKey}, uColor);
    };
    fnColor("colorItemImageNormal", m_uImageNormal);
    fnColor("colorItemImageActive", m_uImageActive);
    fnColor("colorItemImagePassed", m_uImagePassed);
    fnColor("colorItemTextNormal", m_uTextNormal);
    fnColor("colorItemTextActive", m_uTextActive);
    fnColor("colorItemTextPassed", m_uTextPassed);
}

// Makes the stage's set the current one and fills it once. Rungs found earlier are not searched
// for or repainted again, so they still carry the state they were left in.
void CKtvRagsToRichesPrizeLadderCtrl::AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation)
{
    if (!pStage)
        return;
    std::unique_ptr<SDisplayObjectsSet>& upSet = m_mapObjects[pStage];
    if (!upSet)
        upSet = std::make_unique<SDisplayObjectsSet>();
    m_pCurrent = upSet.get();
    if (upSet->pContainer)
        return;
    upSet->pContainer = pStage->GetDisplayObject(std::string(m_strContainerId));
    if (!upSet->pContainer)
        return;
    const char* pszId = m_strContainerId.c_str();
    // Rungs are numbered from 0 without gaps, and the first missing one ends the search: with
    // items 0 to 5 and 7 in the layout, six rungs are used and 7 is ignored.
    for (int n = 0; n < MAX_ITEMS; ++n) {
        libzarn::IDisplayObject* pItem = FindOn(pStage, KtvFormatString("%sItemLevel%d", pszId, n));
        if (!pItem)
            break;
        SLevelObjects item;
        // Only the item itself is required. The other parts of a rung may be null and are checked
        // wherever they are used.
        item.pItem = pItem;
        item.pBackground = FindOn(pStage, KtvFormatString("%sItemLevelBack%d", pszId, n));
        item.pProgress = FindOn(pStage, KtvFormatString("%sProgressLevel%d", pszId, n));
        item.pProgressAnimation =
            InterfaceOf<libzarn::IAnimation>(item.pProgress, libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION);
        item.pLabel = FindOn(pStage, KtvFormatString("%sTextLevel%d", pszId, n));
        item.pPrizeText = TextFieldOf(FindOn(pStage, KtvFormatString("%sTextPrizeLevel%d", pszId, n)));
        if (item.pBackground)
            item.pBackground->SetColor(libzarn::SColor(m_uImageNormal));
        if (item.pProgressAnimation)
            item.pProgressAnimation->ShowFrame(0);
        PaintText(item.pLabel, m_uTextNormal);
        upSet->vecItems.push_back(item);
    }
}

bool CKtvRagsToRichesPrizeLadderCtrl::Show(bool bShow)
{
    if (!m_pStage || !m_pCurrent || bShow == m_bVisible)
        return false;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    if (bShow) {
        AssignObjects(m_pStage, DeviceOrientation());
        // The names are filled in before the container appears; -1 leaves the choice of tier to
        // the storage.
        RefreshData(-1);
    }
    if (m_pCurrent->pContainer)
        m_pCurrent->pContainer->SetVisible(bShow);
    m_bVisible = bShow;
    return true;
}

int CKtvRagsToRichesPrizeLadderCtrl::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant&)
{
    if (nId != libzarn::ZRM_ANIMATION_STOPPED || !pTarget || !m_bVisible || !m_pCurrent)
        return MESSAGE_PASSED_ON;
    // The sender is recognised by its display object, so the stop of an animation outside the
    // ladder is passed on.
    const std::vector<SLevelObjects>& vecItems = m_pCurrent->vecItems;
    for (size_t i = 0; i < vecItems.size(); ++i) {
        if (vecItems[i].pProgress != pTarget)
            continue;
        ktvpokerlib::CKtvStageLock lock(m_pStage);
        // The progress of a rung leads to the one above it: when progress 2 stops, rung 3 becomes
        // active. Above the top rung there is nothing to mark, and SetItemState ignores the
        // number.
        SetLevelItemAsActive(static_cast<int>(i) + 1);
        // The rung reached is kept, so that a later re-layout shows it again.
        m_nActiveLevel = static_cast<int>(i) + 1;
        return MESSAGE_CONSUMED;
    }
    return MESSAGE_PASSED_ON;
}

// Writes the prize names of one tier and leaves the rung states alone. A negative tier stands for
// the storage's current round tier, and a tier without items leaves the old names in place.
void CKtvRagsToRichesPrizeLadderCtrl::RefreshData(int nTier)
{
    if (!m_pCurrent || !m_pCurrent->pContainer || !m_pStorage)
        return;
    if (nTier < 0)
        nTier = m_pStorage->GetGameRoundTierWithManualValue();
    const int nCount = m_pStorage->GetPrizeTableItemsCount(nTier);
    if (nCount < 1)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    // Both the table and the layout limit the loop: 6 items on 5 rungs fill rungs 1 to 4. Rungs
    // beyond the table keep the text they had.
    const std::vector<SLevelObjects>& vecItems = m_pCurrent->vecItems;
    // Rung 0 is the climb's start: it shows no prize.
    for (int i = 1; i < nCount && static_cast<size_t>(i) < vecItems.size(); ++i)
        if (libzarn::ITextField* pText = vecItems[static_cast<size_t>(i)].pPrizeText)
            pText->SetText(m_pStorage->GetPrizeTableItem(nTier, i));
}

// Marks the rungs below nLevel as passed and nLevel as active. Rungs above it are not reset, so a
// step down needs ClearItemsProgress first. Level 3 with animation marks 0, 1 and 2 as passed,
// starts progress 2 and returns; OnMessage then marks rung 3 and stores the level.
void CKtvRagsToRichesPrizeLadderCtrl::SetActiveLevel(int nLevel, bool bAnimate)
{
    const int nCount = m_pCurrent ? static_cast<int>(m_pCurrent->vecItems.size()) : 0;
    if (nCount >= 1 && nLevel >= 0) {
        ktvpokerlib::CKtvStageLock lock(m_pStage);
        // A level beyond the top is cut to the rungs there are: level 8 on 6 rungs marks 0 to 5 as
        // passed and none as active.
        for (int i = 0; i <= std::min(nLevel, nCount - 1); ++i) {
            if (i < nLevel)
                SetLevelItemAsPassed(i);
            libzarn::IAnimation* pProgress = m_pCurrent->vecItems[static_cast<size_t>(i)].pProgressAnimation;
            // Only the last stretch below the target is animated; marking a rung as passed has
            // already filled the progress leading up to it.
            if (i == nLevel - 1 && bAnimate && pProgress) {
                pProgress->ShowFrame(0);
                // A progress that cannot run marks the rung at once.
                if (pProgress->Play(true))
                    return;
            }
            if (i == nLevel)
                SetLevelItemAsActive(nLevel);
        }
    }
    // The level is stored even when there is no rung to mark, for a later layout to apply. An
    // animated climb that started has returned before this and leaves the storing to OnMessage.
    m_nActiveLevel = nLevel;
}

// Unlike SetActiveLevel, this marks the given rung itself as passed: level 2 turns rungs 0, 1 and
// 2 to passed, and none of them stays active. The second argument has no effect.
void CKtvRagsToRichesPrizeLadderCtrl::ShowPrizeWin(int nLevel, bool)
{
    if (!m_pCurrent || m_pCurrent->vecItems.empty() || nLevel < 0)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    const int nTop = static_cast<int>(m_pCurrent->vecItems.size()) - 1;
    for (int i = 0; i <= std::min(nLevel, nTop); ++i)
        SetLevelItemAsPassed(i);
}

// Resets the look of the rungs but not m_nActiveLevel, which OnOrientationChanged applies right
// afterwards.
void CKtvRagsToRichesPrizeLadderCtrl::ClearItemsProgress()
{
    if (!m_pCurrent || !m_pCurrent->pContainer)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    for (size_t i = 0; i < m_pCurrent->vecItems.size(); ++i)
        SetLevelItemAsNormal(static_cast<int>(i));
}

void CKtvRagsToRichesPrizeLadderCtrl::SetLevelItemAsActive(int nItem)
{
    SetItemState(nItem, eItemState::Active);
}

void CKtvRagsToRichesPrizeLadderCtrl::SetLevelItemAsPassed(int nItem)
{
    SetItemState(nItem, eItemState::Passed);
}

void CKtvRagsToRichesPrizeLadderCtrl::SetLevelItemAsNormal(int nItem)
{
    SetItemState(nItem, eItemState::Normal);
}

// Colours one rung for its state and sets the progress that belongs to that state. Numbers outside
// the ladder are ignored, so callers may pass a rung beyond the top.
void CKtvRagsToRichesPrizeLadderCtrl::SetItemState(int nItem, eItemState eState)
{
    if (!m_pCurrent || nItem < 0 || static_cast<size_t>(nItem) >= m_pCurrent->vecItems.size())
        return;
    const SLevelObjects& item = m_pCurrent->vecItems[static_cast<size_t>(nItem)];
    const CKtvVariant& tag = item.pItem->GetTag();
    struct SKeys {
        uint32_t uImage, uText;
        const char *pszText, *pszPrize, *pszSpecial;
    };
    // Each state brings two configured colours as fallbacks and the tag keys by which a single
    // rung can override its text colours. The background has no override.
    const SKeys keys = eState == eItemState::Active   ? SKeys{m_uImageActive, m_uTextActive, "activeTextColor",
                                                              "activePrizeTextColor", "activeColor"}
                       : eState == eItemState::Passed ? SKeys{m_uImagePassed, m_uTextPassed, "passedTextColor",
                                                              "passedPrizeTextColor", "passedColor"}
                                                      : SKeys{m_uImageNormal, m_uTextNormal, "normalTextColor",
                                                              "normalPrizeTextColor", "normalColor"};
    if (item.pBackground)
        item.pBackground->SetColor(libzarn::SColor(keys.uImage));
    PaintText(item.pLabel, TagColor(tag, {keys.pszText}, keys.uText));
    // A normal rung empties its own progress, the stretch above it. An active or passed one fills
    // the stretch below, so rung 3 fills progress 2; rung 0 has no stretch below.
    if (eState == eItemState::Normal) {
        if (item.pProgressAnimation)
            item.pProgressAnimation->ShowFrame(0);
    } else if (nItem > 0) {
        ShowLastFrame(m_pCurrent->vecItems[static_cast<size_t>(nItem) - 1].pProgressAnimation);
    }
    // The prize text looks for its own colour in the tag first, then for the label's, then takes
    // the configured one.
    if (item.pPrizeText)
        item.pPrizeText->SetFontColor(libzarn::SColor(TagColor(tag, {keys.pszPrize, keys.pszText}, keys.uText)));
    if (const CKtvVariant* pPaths = dbread::IsMap(&tag) ? dbread::Find(tag, "specialColorItems") : nullptr)
        HandleSpecialItemsColors(item.pItem, *pPaths, keys.pszSpecial);
}

// Recolours the children that the rung's tag lists by path, each from its own tag. There is no
// fallback here: a child without a number under the state's key keeps its present colour.
void CKtvRagsToRichesPrizeLadderCtrl::HandleSpecialItemsColors(libzarn::IDisplayObject* pItem,
                                                               const CKtvVariant& paths, const char* pszKey)
{
    if (!pItem || !dbread::IsVector(&paths))
        return;
    for (const auto& spPath : paths.AsVector()) {
        // Entries that are not strings, and paths that lead to no child, are skipped without
        // ending the loop.
        if (!spPath || spPath->GetType() != CKtvVariant::Type::STRING)
            continue;
        const auto spChild = libzarn::CDisplayObject::GetChildByIndexPattern(pItem, spPath->AsString());
        if (!spChild)
            continue;
        const CKtvVariant& childTag = spChild->GetTag();
        const CKtvVariant* pColor = dbread::IsMap(&childTag) ? dbread::Find(childTag, pszKey) : nullptr;
        if (dbread::IsNumber(pColor))
            spChild->SetColor(libzarn::SColor(dbread::UInt(pColor)));
    }
}

void CKtvRagsToRichesPrizeLadderCtrl::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bVisible || !m_pCurrent)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    const std::vector<SLevelObjects>& vecItems = m_pCurrent->vecItems;
    for (size_t i = 0; i < vecItems.size(); ++i) {
        libzarn::IAnimation* pProgress = vecItems[i].pProgressAnimation;
        // A running climb is stopped here because its end would otherwise be awaited on the layout
        // being left; SetActiveLevel starts one progress per call.
        if (pProgress && pProgress->IsPlaying()) {
            pProgress->Play(false);
            pProgress->ShowFrame(0);
            // The climb that was running counts as done: the new layout shows the rung it was heading for.
            m_nActiveLevel = static_cast<int>(i) + 1;
            break;
        }
    }
    // m_bVisible stays true while the container is hidden, which is how OnOrientationChanged knows
    // to show the ladder again.
    if (m_pCurrent->pContainer)
        m_pCurrent->pContainer->SetVisible(false);
}

void CKtvRagsToRichesPrizeLadderCtrl::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                           libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    // The stage is taken over for a hidden ladder as well, since the next Show assigns its objects
    // from it.
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    ktvpokerlib::CKtvStageLock lock(pStage);
    AssignObjects(pStage, eOrientation);
    RefreshData(-1);
    // The set of this stage may still show an older climb, and SetActiveLevel does not reset rungs
    // above its level, so all are cleared first.
    ClearItemsProgress();
    // Without animation the stored rung is marked at once, before the container becomes visible.
    SetActiveLevel(m_nActiveLevel, false);
    if (m_pCurrent && m_pCurrent->pContainer)
        m_pCurrent->pContainer->SetVisible(true);
}

} // namespace ketra_ragstoriches
