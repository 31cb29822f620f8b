// The villains bar of the levelled flip ladder: its items, avatars, highlights and the kept avatars.

#include "client/games/tumblo/vortanFlips/CKtvVortanFlipsPrizeLadderCtrl.h"

#include <algorithm>
#include <string>

#include "client/games/tumblo/data/CKtvTumbloPromoGameDataStorage.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "shared/variant/CKtvObject.h"

namespace ketra_tumblo {

namespace dbread = ktvpokerlib::dbread;

namespace {

// Answers null when the root is missing or the pattern is absent or not a string, so a layout may
// leave out parts of a villain.
std::shared_ptr<libzarn::IDisplayObject> ChildAt(libzarn::IDisplayObject* pRoot, const CKtvVariant& patterns,
                                                 const char* pszKey)
{
    const CKtvVariant* pPattern = dbread::Find(patterns, pszKey);
    if (!pRoot || !pPattern || pPattern->GetType() != CKtvVariant::Type::STRING)
        return nullptr;
    return libzarn::CDisplayObject::GetChildByIndexPattern(pRoot, pPattern->AsString());
}

// A failed query gives null, and the ladder then works without the kept-avatars flag; every use of
// the pointer checks for that.
ktvpokerlib::IKtvPokerTextureServices* LookUpTextureServices()
{
    void* pService = nullptr;
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IKtvPokerTextureServices::IID,
                                                                 &pService))
        return nullptr;
    return static_cast<ktvpokerlib::IKtvPokerTextureServices*>(pService);
}

} // namespace

std::unique_ptr<CKtvTumbloPrizeLadderCtrl> CKtvVortanFlipsPrizeLadderCtrl::CreateVortanLadder()
{
    return std::make_unique<CKtvVortanFlipsPrizeLadderCtrl>();
}

CKtvVortanFlipsPrizeLadderCtrl::CKtvVortanFlipsPrizeLadderCtrl() : m_pTextureServices(LookUpTextureServices()) {}

CKtvVortanFlipsPrizeLadderCtrl::~CKtvVortanFlipsPrizeLadderCtrl()
{
    // Destroyed between the two halves of an orientation change: the flag this ladder set goes off again.
    if (m_bAvatarsKeptOnRequest && m_pTextureServices)
        m_pTextureServices->SetKeepNonUsedAvatars(false);
}

bool CKtvVortanFlipsPrizeLadderCtrl::ReadAdditionalConfiguration(const CKtvVariant& configuration,
                                                                 CKtvObject* pDefinitions)
{
    // A missing or non-numeric entry leaves the colour at its current value, which is the member's
    // default on the first read.
    const auto fnColor = [&](const char* pszKey, uint32_t& uColor) {
        if (const CKtvVariant* p = dbread::Find(configuration, pszKey); dbread::IsNumber(p))
            uColor = dbread::UInt(p, uColor);
    };
    fnColor("colorVillainItemNormal", m_uColorVillainNormal);
    fnColor("colorVillaiItemCurrent", m_uColorVillainCurrent);
    if (const CKtvVariant* p = dbread::Find(configuration, "avatarIdVillainTop"); dbread::IsNumber(p))
        m_nAvatarIdTop = static_cast<int>(dbread::Int64(p, m_nAvatarIdTop));
    if (const CKtvVariant* p = dbread::Find(configuration, "avatatIdVillainLowest"); dbread::IsNumber(p))
        m_nAvatarIdLowest = static_cast<int>(dbread::Int64(p, m_nAvatarIdLowest));
    // Done after both ids are read, so the lowest never exceeds the top. With a configured top of
    // 5100 and no lowest, the default 5200 comes down to 5100 and every villain gets that avatar.
    m_nAvatarIdLowest = std::min(m_nAvatarIdLowest, m_nAvatarIdTop);
    m_strVillainsBarId = dbread::String(dbread::Find(configuration, "villainsBarUIControlId"));
    const TKtvString<char> strPrefix =
        dbread::String(dbread::Find(configuration, "villainsBarUIControlItemDefPrefix"));
    // The prefix is completed with the orientation's name: a prefix of "Item" looks up
    // "ItemPortrait" and "ItemLandscape" among the definitions.
    if (!strPrefix.empty() && pDefinitions) {
        pDefinitions->GetParameter(strPrefix + "Portrait", m_varVillainItemPortrait);
        pDefinitions->GetParameter(strPrefix + "Landscape", m_varVillainItemLandscape);
    }
    // This one map of patterns serves every later lookup, whatever the orientation; without it the
    // map is left as it was and no entry is copied.
    if (const CKtvVariant* pPatterns = dbread::Find(configuration, "itemChildrenPatterns"); dbread::IsMap(pPatterns))
        if (const CKtvVariant* pLandscape = dbread::Find(*pPatterns, "landscape"); dbread::IsMap(pLandscape))
            m_varPatterns.CopyFrom(*pLandscape);
    return true;
}

CKtvTumbloPrizeLadderCtrl::__SDisplayObjectsSet__* CKtvVortanFlipsPrizeLadderCtrl::CreateDisplayObjectsSet()
{
    // The static casts in GetVillainsBar and AssignAdditionalObjects rely on every set of this
    // ladder being made here.
    return new __SVortanFlipsDisplayObjectsSet__();
}

CKtvTumbloPrizeLadderCtrl::__SItemDisplayObjectsSet__* CKtvVortanFlipsPrizeLadderCtrl::CreateItemDisplayObjectsSet()
{
    // GetVillain and the item methods cast to this type without a check, so an item of another
    // type must not enter the set.
    return new __SVortanFlipsItemDisplayObjectsSet__();
}

libzarn::IDisplayObject* CKtvVortanFlipsPrizeLadderCtrl::GetVillainsBar() const
{
    const auto* pSet = static_cast<const __SVortanFlipsDisplayObjectsSet__*>(GetCurrentSet());
    return pSet ? pSet->pVillainsBar : nullptr;
}

void CKtvVortanFlipsPrizeLadderCtrl::AssignAdditionalObjects(libzarn::IStage* pStage,
                                                             libzarn::IDevice::eDeviceOrientation,
                                                             __SDisplayObjectsSet__* pBaseSet)
{
    auto* pSet = static_cast<__SVortanFlipsDisplayObjectsSet__*>(pBaseSet);
    if (!pSet || !pStage)
        return;
    // With no configured id the bar stays null, and the villain parts are then searched for inside
    // the tickets.
    if (!m_strVillainsBarId.empty())
        pSet->pVillainsBar = pStage->GetDisplayObject(std::string(m_strVillainsBarId));
    libzarn::IDisplayObject* pItems = nullptr;
    if (pSet->pVillainsBar) {
        std::shared_ptr<libzarn::IDisplayObject> spItems =
            ChildAt(pSet->pVillainsBar, m_varPatterns, "containerVillainsItems");
        // A bar without a separate items container takes the villains directly.
        pItems = spItems ? spItems.get() : pSet->pVillainsBar;
    }
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    // Villains are built only when there is a place to put them, a creator and a definition map;
    // otherwise the loop below still runs to bind parts found in the tickets.
    const bool bBuild = pItems && pCreator && dbread::IsMap(&m_varVillainItemLandscape);
    for (size_t i = 0; i < pSet->vecItems.size(); ++i) {
        auto* pItem = static_cast<__SVortanFlipsItemDisplayObjectsSet__*>(pSet->vecItems[i]);
        std::shared_ptr<libzarn::IDisplayObject> spVillain =
            bBuild ? pCreator->CreateDisplayObjectFromDefWithChildren(m_varVillainItemLandscape) : nullptr;
        if (spVillain) {
            // The whole created object is the indicator by default; the pattern lookup below
            // replaces it when it finds a dedicated container.
            pItem->pVillainIndicator = spVillain.get();
            // Inserting at index 0 puts each villain before the earlier ones: three tickets end up
            // in the child order 2, 1, 0. The raw pointers kept in the item are usable only as
            // long as the container holds the object.
            pItems->AddChildAt(spVillain, 0, true);
        }
        // A villain that was not built falls back to the item's ticket as the root of all the
        // lookups below.
        libzarn::IDisplayObject* pRoot = spVillain ? spVillain.get() : pItem->spTicket.get();
        if (auto sp = ChildAt(pRoot, m_varPatterns, "itemContainerVillainIndicator"))
            pItem->pVillainIndicator = sp.get();
        // The cast yields null both for a missing child and for one of another kind, so the users
        // of these pointers test them first.
        pItem->pCurrentLevelHighlight =
            dynamic_cast<libzarn::CImage*>(ChildAt(pRoot, m_varPatterns, "itemImageVillainCurrentLevelHighlight").get());
        pItem->pAvatar =
            dynamic_cast<ktvpokerlib::CKtvPokerAvatar*>(ChildAt(pRoot, m_varPatterns, "itemVillainAvatar").get());
        pItem->pAvatarBackground = ChildAt(pRoot, m_varPatterns, "itemImageVillainAvatarBackground").get();
        pItem->pWonLevelIndicator =
            dynamic_cast<libzarn::CImage*>(ChildAt(pRoot, m_varPatterns, "itemImageVillainWonLevelIndicator").get());
        // Each item gets its own reference value starting at 1, so item 0 has 1 and item 4 has 5.
        // Equal values would let the stencil of one villain pass for another's.
        if (auto spStencil = ChildAt(pRoot, m_varPatterns, "itemContainerRenderUseStencil"))
            spStencil->SetStencilReferenceValue(static_cast<int>(i) + 1);
    }
}

void CKtvVortanFlipsPrizeLadderCtrl::SetupItemAdditionalData(int nIndex, __SItemDisplayObjectsSet__* pBaseItem,
                                                             const SKtvTumbloPromoGamePrizeTableRecord&)
{
    auto* pItem = static_cast<__SVortanFlipsItemDisplayObjectsSet__*>(pBaseItem);
    if (!pItem)
        return;
    // The index of the first won item; a negative value means nothing is won yet.
    const int nWonStart = GetWonStart();
    const int nCount = CurrentPrizeCount();
    // Ids fall by one per step and stop at the lowest. With the defaults, index 0 gets 5209, index
    // 3 gets 5206, and index 9 and everything after it get 5200.
    if (pItem->pAvatar)
        pItem->pAvatar->SetAvatarId(std::max(m_nAvatarIdTop - nIndex, m_nAvatarIdLowest));
    if (pItem->pWonLevelIndicator)
        pItem->pWonLevelIndicator->SetVisible(nWonStart >= 0 && nIndex >= nWonStart);
    // The current level is the item just above the first won one, or the last item while nothing
    // is won. With five prizes, no win marks index 4, a won start of 3 marks index 2, and a won
    // start of 0 marks none.
    const bool bCurrent =
        (nIndex < nCount - 1 && nIndex == nWonStart - 1) || (nIndex == nCount - 1 && nWonStart < 0);
    if (pItem->pCurrentLevelHighlight)
        pItem->pCurrentLevelHighlight->SetVisible(bCurrent);
    if (pItem->pAvatarBackground)
        pItem->pAvatarBackground->SetColor(libzarn::SColor(bCurrent ? m_uColorVillainCurrent : m_uColorVillainNormal));
    // Undoes OnPrizeItemBecomingHidden when an item comes into use again.
    if (pItem->pVillainIndicator)
        pItem->pVillainIndicator->SetVisible(true);
}

void CKtvVortanFlipsPrizeLadderCtrl::OnPrizeItemBecomingHidden(int nIndex)
{
    // The villain may sit in the bar, outside its ticket, so it has to be hidden separately. It is
    // kept for the next SetupItemAdditionalData.
    if (const __SVortanFlipsItemDisplayObjectsSet__* pItem = GetVillain(static_cast<size_t>(nIndex));
        pItem && pItem->pVillainIndicator)
        pItem->pVillainIndicator->SetVisible(false);
}

void CKtvVortanFlipsPrizeLadderCtrl::ResetAvatars()
{
    // The ticket count bounds the index, which is why the result of GetVillain is used without a
    // null check.
    for (size_t i = 0; i < GetTicketsCount(); ++i)
        if (ktvpokerlib::CKtvPokerAvatar* pAvatar = GetVillain(i)->pAvatar)
            pAvatar->ResetAvatar();
}

void CKtvVortanFlipsPrizeLadderCtrl::ShowVillainsBar(bool bShow)
{
    if (libzarn::IDisplayObject* pBar = GetVillainsBar())
        pBar->SetVisible(bShow);
}

void CKtvVortanFlipsPrizeLadderCtrl::OnControlBecomingVisible()
{
    // Showing the ladder again brings its bar back, so the bar is never lost after hiding.
    ShowVillainsBar(true);
}

void CKtvVortanFlipsPrizeLadderCtrl::OnControlBecomingHidden()
{
    // The bar is hidden first, so the avatars are reset when already out of sight.
    ShowVillainsBar(false);
    ResetAvatars();
}

void CKtvVortanFlipsPrizeLadderCtrl::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    CKtvTumbloPrizeLadderCtrl::OnBeforeOrientationChanged(eOrientation);
    // A ladder that is not showing has no bar to hide and raises no flag.
    if (!GetVisible() || !GetCurrentSet())
        return;
    ShowVillainsBar(false);
    // The flag is raised only if it was off, and that is remembered, so a setting made elsewhere
    // is not switched off afterwards. This comes before ResetAvatars, so the avatars it lets go of
    // are already covered by the flag.
    if (m_pTextureServices && !m_pTextureServices->GetKeepNonUsedAvatarsFlagValue()) {
        m_pTextureServices->SetKeepNonUsedAvatars(true);
        m_bAvatarsKeptOnRequest = true;
    }
    ResetAvatars();
}

void CKtvVortanFlipsPrizeLadderCtrl::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                          libzarn::IStage* pStage)
{
    CKtvTumbloPrizeLadderCtrl::OnOrientationChanged(eOrientation, pStage);
    if (!GetVisible())
        return;
    ShowVillainsBar(true);
    // Lowered only after the base handler has run for the new orientation, and only if this ladder
    // raised it.
    if (m_bAvatarsKeptOnRequest && m_pTextureServices)
        m_pTextureServices->SetKeepNonUsedAvatars(false);
    // Cleared so that the destructor does not lower the flag a second time.
    m_bAvatarsKeptOnRequest = false;
}

} // namespace ketra_tumblo
