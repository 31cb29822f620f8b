/*
 * Drives one Game Lab section tile: it reads a section's description from a variant, finds the
 * tile's child objects on a stage and paints them by the player's loyalty level. Create stores the
 * child patterns and binds the first stage; Show(true) binds the stage again, reads a section if
 * none is held, then runs the static and the dynamic update. Objects are kept in one set per stage
 * and the updates work on the current set, so AssignObjects has to run before them. Clicks leave
 * as a message carrying the section type.
 */
#include "client/lobby/playerProfile/gameLab/CGameLabSectionWidgetCtrl.h"

#include <algorithm>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/base/SColor.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/CPackedFrameAnimation.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBGameLabDataTable.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/text/KtvStringUtils.h"

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CKtvStageLock;
using ktvpokerlib::IKtvPokerDBGameLabDataTable;

namespace {

// Gives null when the root, the key or a non-empty string pattern is missing, so a layout may
// leave out optional children. The display tree owns the result.
libzarn::IDisplayObject* ByPattern(libzarn::IDisplayObject* pRoot, const CKtvVariant& patterns, const char* pszKey)
{
    const CKtvVariant* pPattern = dbread::IsMap(&patterns) ? dbread::Find(patterns, pszKey) : nullptr;
    if (!pRoot || !pPattern || pPattern->GetType() != CKtvVariant::Type::STRING || pPattern->AsString().empty())
        return nullptr;
    return libzarn::CDisplayObject::GetChildByIndexPattern(pRoot, pPattern->AsString()).get();
}

template <typename T>
T* As(libzarn::IDisplayObject* pObject, libzarn::eDisplayObjectInterfaces eInterface)
{
    return pObject ? static_cast<T*>(pObject->QueryInterface(eInterface)) : nullptr;
}

libzarn::IDisplayObject* ObjectOf(libzarn::IImage* pImage)
{
    return dynamic_cast<libzarn::IDisplayObject*>(pImage);
}

void SetVisibleIfAny(libzarn::IDisplayObject* pObject, bool bVisible)
{
    if (pObject)
        pObject->SetVisible(bVisible);
}

TKtvString<char> Text(const CKtvVariant& map, const char* pszKey)
{
    const CKtvVariant* pValue = dbread::Find(map, pszKey);
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING ? pValue->AsString() : TKtvString<char>();
}

} // namespace

CGameLabSectionWidgetCtrl::CGameLabSectionWidgetCtrl()
{
    if (const std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> spDB = CKtvPokerLibApplicationFactory::GetAppDatabase())
        m_pGameLabTable = ktvpokerlib::QueryAppDBTable<IKtvPokerDBGameLabDataTable>(*spDB);
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLocalizer = pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
}

CGameLabSectionWidgetCtrl::~CGameLabSectionWidgetCtrl() = default;

// SetCreateParams must come first, as empty params end the call. The patterns are checked before
// the container is looked up on the stage by its id.
bool CGameLabSectionWidgetCtrl::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*)
{
    if (!dbread::IsMap(&m_varCreateParams) || m_varCreateParams.AsMap().empty() || !container ||
        !container->GetStage() || !container->GetID() || !*container->GetID())
        return false;
    m_strContainerId = container->GetID();
    // The result is not tested: params without a section leave the type at 0, and Show then reads
    // the section from the show params.
    ReadSectionParams(m_varCreateParams);
    const CKtvVariant* pItem = dbread::Find(m_varCreateParams, "sectionItemCreateParams");
    const CKtvVariant* pPatterns = dbread::IsMap(pItem) ? dbread::Find(*pItem, "childrenPatterns") : nullptr;
    const CKtvVariant* pLandscape = dbread::IsMap(pPatterns) ? dbread::Find(*pPatterns, "landscape") : nullptr;
    if (!dbread::IsMap(pLandscape))
        return false;
    m_landscapePatterns.CopyFrom(*pLandscape);
    // A desktop can do without portrait patterns. On another device type their absence fails the
    // call and the landscape copy is dropped again; with no device object the widget goes on with
    // landscape alone.
    if (const CKtvVariant* pPortrait = dbread::Find(*pPatterns, "portrait"); dbread::IsMap(pPortrait)) {
        m_portraitPatterns.CopyFrom(*pPortrait);
    } else {
        libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
        if (pDevice && pDevice->GetDeviceType() != libzarn::IDevice::DEVICE_TYPE_DESKTOP) {
            m_landscapePatterns = CKtvVariant();
            return false;
        }
    }
    if (const CKtvVariant* pColors = dbread::Find(*pItem, "colors"); dbread::IsMap(pColors)) {
        m_uLockedColor = dbread::UInt(dbread::Find(*pColors, "mainViewSectionLevelIndicatorLocked"), m_uLockedColor);
        m_uUnlockedColor =
            dbread::UInt(dbread::Find(*pColors, "mainViewSectionLevelIndicatorUnlocked"), m_uUnlockedColor);
    }
    if (const TKtvString<char> strLocked = Text(*pItem, "textureLockedSection"); !strLocked.empty())
        m_strLockedTexture = strLocked;
    m_pStage = container->GetStage();
    AssignObjects(m_pStage);
    if (!m_pCurrentSet || !m_pCurrentSet->pContainer)
        return false;
    // Visibility starts from the layout. Show returns early when the state would not change, so
    // the first Show(true) reads a section and paints the tile just when the layout holds it
    // hidden.
    m_bVisible = m_pCurrentSet->pContainer->GetVisible();
    return true;
}

libzarn::IDisplayObject* CGameLabSectionWidgetCtrl::GetContainerDisplayObject() const
{
    return m_pCurrentSet ? m_pCurrentSet->pContainer : nullptr;
}

void CGameLabSectionWidgetCtrl::SetEnabled(bool bEnabled)
{
    if (bEnabled == m_bEnabled)
        return;
    m_bEnabled = bEnabled;
    if (libzarn::IDisplayObject* pContainer = GetContainerDisplayObject())
        pContainer->SetEnabled(bEnabled);
}

// Puts the section type back to 0, the value that makes the next Show(true) read the show params.
// Those are emptied here too, so SetShowParams has to be called again before that Show.
void CGameLabSectionWidgetCtrl::ResetSectionData()
{
    m_nSectionType = 0;
    m_nLevelToUnlock = 1;
    m_llPagesCount = 0;
    m_llSubSectionsCount = 1;
    m_strIcon.clear();
    m_strIconAnimationId.clear();
    m_strLockedTexture.clear();
    m_strSectionName.clear();
    m_strSectionNameLangId.clear();
    m_varShowParams = CKtvVariant();
}

// Checks the type and finds the page list before it writes a member, so a false result leaves the
// earlier data as it was. Pages listed directly win over subSections and count as one sub-section.
bool CGameLabSectionWidgetCtrl::ReadSectionParams(const CKtvVariant& section)
{
    const CKtvVariant* pType = dbread::Find(section, "type");
    if (!dbread::IsNumber(pType))
        return false;
    const CKtvVariant* pPages = dbread::Find(section, "pages");
    const CKtvVariant* pSubSections = dbread::Find(section, "subSections");
    if (!pPages && !pSubSections)
        return false;
    int64_t llSubSections = 1;
    // The first sub-section's page count stands for the others: three sub-sections whose first has
    // 4 pages give 4 * 3 = 12 indicators. An empty list, or a first entry without pages, fails the
    // read.
    if (!pPages) {
        const CKtvVariant* pFirst = dbread::VectorSize(pSubSections) > 0 ? dbread::At(*pSubSections, 0) : nullptr;
        pPages = dbread::IsMap(pFirst) ? dbread::Find(*pFirst, "pages") : nullptr;
        if (!pPages)
            return false;
        llSubSections = static_cast<int64_t>(dbread::VectorSize(pSubSections));
    }
    m_nSectionType = dbread::Int(pType);
    m_llPagesCount = static_cast<int64_t>(dbread::VectorSize(pPages));
    m_llSubSectionsCount = llSubSections;
    // From here on, absent fields keep their previous values, so a tile given another section
    // without ResetSectionData could keep parts of the old one.
    if (const CKtvVariant* pLevel = dbread::Find(section, "levelToUnlock"); dbread::IsNumber(pLevel))
        m_nLevelToUnlock = dbread::Int(pLevel);
    for (auto [pszKey, pField] : {std::pair{"icon", &m_strIcon}, std::pair{"iconAnimationId", &m_strIconAnimationId},
                                  std::pair{"sectionName", &m_strSectionName},
                                  std::pair{"sectionNameLangId", &m_strSectionNameLangId}}) {
        if (const CKtvVariant* pValue = dbread::Find(section, pszKey); pValue && pValue->GetType() == CKtvVariant::Type::STRING)
            *pField = pValue->AsString();
    }
    return true;
}

void CGameLabSectionWidgetCtrl::FillSet(__SDisplayObjectsSet__& set, const CKtvVariant& patterns)
{
    libzarn::IDisplayObject* pRoot = set.pContainer;
    set.pIconImage = As<libzarn::IImage>(ByPattern(pRoot, patterns, "imageSectionIcon"), libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE);
    set.pIconAnimation = dynamic_cast<libzarn::CPackedFrameAnimation*>(ByPattern(pRoot, patterns, "animationSectionIcon"));
    set.pSectionName =
        As<libzarn::ITextField>(ByPattern(pRoot, patterns, "textSectionName"), libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD);
    set.pUnlockInfo = ByPattern(pRoot, patterns, "containerUnlockInfo");
    set.pLevelToUnlock =
        As<libzarn::ITextField>(ByPattern(pRoot, patterns, "textLevelToUnlock"), libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD);
    set.pDisabledCover = ByPattern(pRoot, patterns, "coverDisabled");
    set.vecPageIndicators.clear();
    if (libzarn::IDisplayObject* pItems = ByPattern(pRoot, patterns, "containerPagesItems")) {
        // Child order becomes the indicator order that both update methods rely on. The pointers
        // are borrowed, so the container must keep its children.
        for (int n = 0; n < pItems->GetChildrenCount(); ++n) {
            if (std::shared_ptr<libzarn::IDisplayObject> spChild = pItems->GetChildAt(n))
                set.vecPageIndicators.push_back(spChild.get());
        }
    }
}

// Makes the stage's set current, building it on the first visit. If the container is not found,
// the set stays current without one and the next call searches again.
void CGameLabSectionWidgetCtrl::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    std::unique_ptr<__SDisplayObjectsSet__>& upSet = m_sets[pStage];
    if (!upSet)
        upSet = std::make_unique<__SDisplayObjectsSet__>();
    m_pCurrentSet = upSet.get();
    if (m_pCurrentSet->pContainer)
        return;
    m_pCurrentSet->pContainer = pStage->GetDisplayObject(std::string(m_strContainerId.c_str()));
    if (!m_pCurrentSet->pContainer)
        return;
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    // The device's orientation, not the stage, picks the patterns, so the device must already
    // report the new orientation when a new stage is bound.
    const bool bLandscape = !pDevice || pDevice->GetDeviceOrientation() == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    CKtvVariant& patterns = bLandscape ? m_landscapePatterns : m_portraitPatterns;
    FillSet(*m_pCurrentSet, patterns);
    // The patterns are released once used. This counts on one stage per orientation: a later visit
    // finds the filled set and needs no patterns.
    patterns = CKtvVariant();
}

int CGameLabSectionWidgetCtrl::LoyaltyLevel() const
{
    return m_pGameLabTable ? m_pGameLabTable->GetLoyaltyLevel() : 0;
}

// Sets what depends on the section alone. A language id wins over the literal name. With 12
// indicators laid out and a total of 8 pages, indices 0 to 7 are shown and 8 to 11 hidden.
void CGameLabSectionWidgetCtrl::UpdateWidgetStaticUI()
{
    if (!m_pCurrentSet)
        return;
    if (libzarn::ITextField* pName = m_pCurrentSet->pSectionName) {
        if (!m_strSectionNameLangId.empty())
            pName->SetTextLangId(m_strSectionNameLangId);
        else
            pName->SetText(m_strSectionName);
    }
    const int64_t llTotal = m_llPagesCount * m_llSubSectionsCount;
    const std::vector<libzarn::IDisplayObject*>& indicators = m_pCurrentSet->vecPageIndicators;
    for (size_t n = 0; n < indicators.size(); ++n)
        indicators[n]->SetVisible(static_cast<int64_t>(n) < llTotal);
    UpdateLevelToUnlockText();
}

void CGameLabSectionWidgetCtrl::UpdateLevelToUnlockText()
{
    if (!m_pCurrentSet || !m_pCurrentSet->pLevelToUnlock)
        return;
    const TKtvString<char> strFormat = m_pLocalizer ? m_pLocalizer->GetText(LEVEL_TEXT_ID, true) : LEVEL_TEXT_ID;
    m_pCurrentSet->pLevelToUnlock->SetText(
        FormatStringWithTags(strFormat.c_str(), KtvFormatString("%d", m_nLevelToUnlock).c_str()));
}

// Compares the loyalty level with m_nLevelToUnlock and lets that one result decide touch, cover,
// unlock info and icon. Without the data table the tile stays as it is.
void CGameLabSectionWidgetCtrl::UpdateWidgetDynamicUI()
{
    if (!m_pGameLabTable || !m_pCurrentSet)
        return;
    const int64_t L = LoyaltyLevel();
    const bool bLocked = L < m_nLevelToUnlock;
    __SDisplayObjectsSet__& set = *m_pCurrentSet;
    if (set.pContainer)
        set.pContainer->SetTouchable(!bLocked);
    SetVisibleIfAny(set.pUnlockInfo, bLocked);
    SetVisibleIfAny(set.pDisabledCover, bLocked);
    if (set.pIconImage)
        set.pIconImage->SetTexture(std::string((bLocked ? m_strLockedTexture : m_strIcon).c_str()));
    if (!bLocked && set.pIconAnimation && !m_strIconAnimationId.empty())
        set.pIconAnimation->SetAnimationFileAssetId(m_strIconAnimationId);
    const int64_t T = m_llPagesCount * m_llSubSectionsCount;
    // Each level from the unlocking one on opens one page per sub-section, and the indicators fill
    // from the end. Level 5, unlock level 3, 4 pages and 2 sub-sections give T = 8 and U = (5 - 3
    // + 1) * 2 = 6: indices 0 and 1 get the locked colour, 2 to 7 the unlocked one. In a locked
    // section U is 0 or less, so the locked colour covers them all.
    const int64_t U = (L - m_nLevelToUnlock + 1) * m_llSubSectionsCount;
    const int64_t llShown = std::min<int64_t>(T, static_cast<int64_t>(set.vecPageIndicators.size()));
    for (int64_t i = 0; i < llShown; ++i)
        set.vecPageIndicators[static_cast<size_t>(i)]->SetColor(libzarn::SColor(U < T - i ? m_uLockedColor : m_uUnlockedColor));
}

// m_bVisible is switched last, so a failed read leaves the tile hidden and a later Show(true) can
// try again.
bool CGameLabSectionWidgetCtrl::Show(bool bShow)
{
    if (!m_pStage || !m_pCurrentSet || bShow == m_bVisible)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow) {
        // The stage may have changed while the tile was hidden, since OnOrientationChanged then
        // just stores it; the set catches up here.
        AssignObjects(m_pStage);
        if (m_nSectionType == 0 && !ReadSectionParams(m_varShowParams))
            return false;
        UpdateWidgetStaticUI();
        UpdateWidgetDynamicUI();
    }
    SetVisibleIfAny(GetContainerDisplayObject(), bShow);
    m_bVisible = bShow;
    return true;
}

// Puts the old stage's tile back to its still icon and hides it. m_bVisible stays true, which
// tells OnOrientationChanged to show the tile on the new stage.
void CGameLabSectionWidgetCtrl::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bVisible || !m_pCurrentSet)
        return;
    if (libzarn::CPackedFrameAnimation* pAnimation = m_pCurrentSet->pIconAnimation) {
        pAnimation->Play(false);
        pAnimation->SetVisible(false);
        pAnimation->ResetAnimationFileData();
    }
    SetVisibleIfAny(ObjectOf(m_pCurrentSet->pIconImage), true);
    SetVisibleIfAny(m_pCurrentSet->pContainer, false);
}

// Also works as a plain refresh: for a stage already bound, AssignObjects keeps the set and the
// two updates repaint it. The enabled flag is applied again because SetEnabled reaches the current
// container alone.
void CGameLabSectionWidgetCtrl::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    AssignObjects(pStage);
    UpdateWidgetStaticUI();
    UpdateWidgetDynamicUI();
    if (libzarn::IDisplayObject* pContainer = GetContainerDisplayObject()) {
        pContainer->SetEnabled(m_bEnabled);
        pContainer->SetVisible(true);
    }
}

// The current set and its animation must be non-null; OnMessage checks both before the call. Frame
// 0 is shown before playing and after stopping, so a hover starts and ends on the same picture.
// Without an icon image there is nothing to swap with, and the animation's visibility is left
// alone.
void CGameLabSectionWidgetCtrl::ShowIconAnimation(bool bPlay)
{
    libzarn::CPackedFrameAnimation* pAnimation = m_pCurrentSet->pIconAnimation;
    CKtvStageLock lock(m_pStage);
    if (bPlay) {
        pAnimation->ShowFrame(0);
        pAnimation->Play(true);
    } else {
        pAnimation->Play(false);
        pAnimation->ShowFrame(0);
    }
    if (libzarn::IDisplayObject* pImage = ObjectOf(m_pCurrentSet->pIconImage)) {
        pAnimation->SetVisible(bPlay);
        pImage->SetVisible(!bPlay);
    }
}

// Gives 0 for a mouse message handled on this container and -1 otherwise. Messages without a
// sender give -1 even when they are acted on.
int CGameLabSectionWidgetCtrl::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant&)
{
    if (!m_bVisible || !m_pCurrentSet)
        return -1;
    if (pSender) {
        if (pSender != m_pCurrentSet->pContainer)
            return -1;
        libzarn::CPackedFrameAnimation* pAnimation = m_pCurrentSet->pIconAnimation;
        const bool bAnimation = pAnimation && pAnimation->HasValidAnimation();
        switch (nId) {
        case libzarn::ZRM_LCLICK_END:
            if (m_pStage)
                m_pStage->PostFrameworkMessage(GM_KTVPOKER_GAME_LAB_SECTION_SELECTED, CKtvVariant(m_nSectionType));
            return 0;
        case libzarn::ZRM_MOUSE_OVER:
            if (m_pGameLabTable && LoyaltyLevel() >= m_nLevelToUnlock && bAnimation)
                ShowIconAnimation(true);
            return 0;
        case libzarn::ZRM_MOUSE_LEAVE:
        case libzarn::ZRM_LCLICK:
            if (bAnimation)
                ShowIconAnimation(false);
            return 0;
        default:
            return -1;
        }
    }
    if (nId == IKtvPokerDBGameLabDataTable::ZRM_KTVPOKERLIB_GAME_LAB_LOYALTY_LEVEL_CHANGED) {
        CKtvStageLock lock(m_pStage);
        UpdateWidgetDynamicUI();
        UpdateLevelToUnlockText();
    } else if (nId == libzarn::ZRM_LANGUAGE_CHANGED) {
        CKtvStageLock lock(m_pStage);
        UpdateLevelToUnlockText();
    }
    return -1;
}
