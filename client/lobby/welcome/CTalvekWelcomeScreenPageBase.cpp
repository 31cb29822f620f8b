/*
 * Builds one welcome-screen page from named definitions and keeps a separate set of display
 * objects for portrait and landscape. SetCreationParams has to come before Create, because Create
 * takes its definition prefixes from those parameters. Create reads the configurations first, then
 * builds the faces and the content, and last selects the set for the current orientation. From
 * then on m_pPageSet and m_pBookmarkSet point at the selected sets, and Show and
 * OnOrientationChanged select again before they refresh the title and the content.
 */
#include "client/lobby/welcome/CTalvekWelcomeScreenPageBase.h"

#include "client/lobby/pages/CLobbyOrientationTrees.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;

namespace {

// The order has to match eRangeList: Create uses one index both for the key here and for the slot
// in m_ranges, so a swapped entry would play the wrong animation.
constexpr const char* RANGE_LIST_KEYS[] = {
    "ratioRangesAnimationPageChangeByBookmarkTouchPageBecomesVisible",
    "ratioRangesAnimationPageChangeByBookmarkTouchPageHides",
    "ratioRangesAnimationIntermediatePageChangeByBookmarkTouch",
    "ratioRangesAnimationPageChangeBySwipePageBecomesVisible",
    "ratioRangesAnimationPageChangeBySwipePageHides",
};

} // namespace

CTalvekWelcomeScreenPageBase::CTalvekWelcomeScreenPageBase()
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLocalizer = pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
}

CTalvekWelcomeScreenPageBase::~CTalvekWelcomeScreenPageBase() = default;

int CTalvekWelcomeScreenPageBase::DeviceOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation())
                   : static_cast<int>(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
}

bool CTalvekWelcomeScreenPageBase::IsDesktopDevice()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    // No device counts as the desktop, which makes ReadPatterns content with landscape patterns
    // alone.
    return !pDevice || pDevice->GetDeviceType() == libzarn::IDevice::DEVICE_TYPE_DESKTOP;
}

libzarn::ITextField* CTalvekWelcomeScreenPageBase::TextFieldOf(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::ITextField*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                   : nullptr;
}

std::shared_ptr<libzarn::IDisplayObject> CTalvekWelcomeScreenPageBase::ChildByPattern(libzarn::IDisplayObject* pRoot,
                                                                                       const CKtvVariant& patterns,
                                                                                       const char* pszKey)
{
    if (!pRoot || !dbread::IsMap(&patterns))
        return nullptr;
    // A missing key or an empty pattern gives an empty result without searching the tree.
    const TKtvString<char> strPattern = dbread::String(dbread::Find(patterns, pszKey));
    return strPattern.empty() ? nullptr : libzarn::CDisplayObject::GetChildByIndexPattern(pRoot, strPattern);
}

bool CTalvekWelcomeScreenPageBase::Definition(const TKtvString<char>& strName, CKtvVariant& out) const
{
    // When the parameter exists but is not a map, out may already have been written, so callers
    // use it only after true.
    return m_pDefinitions && m_pDefinitions->GetParameter(strName, out) && dbread::IsMap(&out);
}

TKtvString<char> CTalvekWelcomeScreenPageBase::CreationText(const char* pszKey) const
{
    return dbread::String(dbread::Find(m_varCreationParams, pszKey));
}

void CTalvekWelcomeScreenPageBase::SetCreationParams(const CKtvVariant& params)
{
    m_varCreationParams.CopyFrom(params);
}

bool CTalvekWelcomeScreenPageBase::ReadPatterns(const CKtvVariant& configuration, PerOrientationPatterns& patterns) const
{
    const CKtvVariant* pPatterns = dbread::Find(configuration, "childrenPatterns");
    if (!dbread::IsMap(pPatterns))
        return false;
    const CKtvVariant* pLandscape = dbread::Find(*pPatterns, "landscape");
    if (!dbread::IsMap(pLandscape))
        return false;
    // Landscape is required everywhere. OrientationIndex(2) is entry 1; on the desktop entry 0
    // stays as it was, since portrait is not read there.
    patterns[OrientationIndex(2)].CopyFrom(*pLandscape);
    if (IsDesktopDevice())
        return true;
    const CKtvVariant* pPortrait = dbread::Find(*pPatterns, "portrait");
    if (!dbread::IsMap(pPortrait))
        return false;
    patterns[OrientationIndex(1)].CopyFrom(*pPortrait);
    return true;
}

bool CTalvekWelcomeScreenPageBase::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                          CKtvObject* pDefinitions)
{
    if (!container || !pDefinitions || !dbread::IsMap(&m_varCreationParams) || m_varCreationParams.AsMap().empty())
        return false;
    // Definition looks names up through this pointer, so it is set before the first lookup, and
    // each failure below sets it back to null. It is a plain pointer and does not keep the
    // definitions alive.
    m_pDefinitions = pDefinitions;
    m_strPageTitleLangId = CreationText("pageTitleLangId");
    const TKtvString<char> strBasePrefix = CreationText("prefixPageBaseDefId");
    const TKtvString<char> strBookmarkPrefix = CreationText("prefixPageBookmarkDefId");
    CKtvVariant bookmarkConfiguration;
    CKtvVariant pageConfiguration;
    // The names are the prefix plus a suffix: a prefix "abc" looks up "abcConfiguration". Both the
    // bookmark and the page configuration must exist and carry patterns, or the page is not
    // created.
    if (strBasePrefix.empty() || strBookmarkPrefix.empty() ||
        !Definition(strBookmarkPrefix + "Configuration", bookmarkConfiguration) ||
        !ReadPatterns(bookmarkConfiguration, m_bookmarkPatterns) ||
        !Definition(strBasePrefix + "Configuration", pageConfiguration) ||
        !ReadPatterns(pageConfiguration, m_pagePatterns)) {
        m_pDefinitions = nullptr;
        return false;
    }
    for (int nList = 0; nList < LIST_COUNT; ++nList) {
        // A missing list is no error: its ranges stay empty and that kind of change drives no
        // channels.
        if (const CKtvVariant* pList = dbread::Find(pageConfiguration, RANGE_LIST_KEYS[nList]))
            ReadAnimationRatioRanges(*pList, m_ranges[nList]);
    }
    CKtvVariant contentConfiguration;
    const TKtvString<char> strContentPrefix = CreationText("prefixPageDefId");
    const bool bContent =
        !strContentPrefix.empty() && Definition(strContentPrefix + "Configuration", contentConfiguration);
    // Content is optional, but a content configuration that does exist must have valid patterns.
    // Without one both notification ids stay 0, which Broadcast ignores.
    if (bContent) {
        if (!ReadPatterns(contentConfiguration, m_contentPatterns)) {
            m_pDefinitions = nullptr;
            return false;
        }
        m_nShowNotificationId = dbread::Int(dbread::Find(contentConfiguration, "broadcastPageShowNotificationMessageId"));
        m_nHideNotificationId = dbread::Int(dbread::Find(contentConfiguration, "broadcastPageHideNotificationMessageId"));
    }
    // The order matters to subclasses: their additional data is read before the faces are built,
    // and their injectable objects come after the faces. The hook gets the content configuration
    // if there is one, else the page's.
    if (!ReadAdditionalConfigurationData(bContent ? contentConfiguration : pageConfiguration) || !CreateFaces() ||
        !CreateInjectableObjects(pDefinitions)) {
        m_pDefinitions = nullptr;
        return false;
    }
    m_pStage = container->GetStage();
    // Needs the roots built above, since the children are searched for beneath them.
    AssignObjects(DeviceOrientation());
    return true;
}

bool CTalvekWelcomeScreenPageBase::CreateFaces()
{
    return CLobbyOrientationTrees::Build([this](const TKtvString<char>& strName,
                                                CKtvVariant& out) { return Definition(strName, out); },
                                         {{CreationText("prefixPageBookmarkDefId"), &m_bookmarkRoots},
                                          {CreationText("prefixPageBaseDefId"), &m_pageRoots}});
}

bool CTalvekWelcomeScreenPageBase::CreateInjectableObjectsGeneric(CKtvObject* pDefinitions)
{
    const TKtvString<char> strPrefix = CreationText("prefixPageDefId");
    // Unlike Create, which accepts a page without a content prefix, this fails on an empty one, so
    // a subclass should call it only when content is required.
    if (!pDefinitions || strPrefix.empty())
        return false;
    return CLobbyOrientationTrees::Build(
        [pDefinitions](const TKtvString<char>& strName, CKtvVariant& out) {
            return pDefinitions->GetParameter(strName, out) && dbread::IsMap(&out);
        },
        {{strPrefix, &m_contentRoots}});
}

void CTalvekWelcomeScreenPageBase::AssignObjects(int nOrientation)
{
    const size_t k = OrientationIndex(nOrientation);
    SDisplayBookmarkObjectsSet& bookmark = m_bookmarkSets[k];
    // The children are looked up once per orientation, when its root is first seen; later calls
    // only move the current pointer. Without a root the set is still selected, with empty members,
    // so its users check each member for null.
    if (!bookmark.spRoot && m_bookmarkRoots[k]) {
        bookmark.spRoot = m_bookmarkRoots[k];
        // The shared pointer to the child ends with this statement, so pTitle owns nothing and is
        // valid only while the text field is kept alive elsewhere.
        bookmark.pTitle = TextFieldOf(ChildByPattern(bookmark.spRoot.get(), m_bookmarkPatterns[k], "textPageTitle").get());
    }
    m_pBookmarkSet = &bookmark;
    SDisplayBasePageObjectsSet& page = m_pageSets[k];
    if (!page.spRoot && m_pageRoots[k]) {
        page.spRoot = m_pageRoots[k];
        const CKtvVariant& patterns = m_pagePatterns[k];
        page.spMainBackground = ChildByPattern(page.spRoot.get(), patterns, "pageMainBackground");
        page.spFakeBackground = ChildByPattern(page.spRoot.get(), patterns, "pageFakeBackground");
        page.spCloseButton = ChildByPattern(page.spRoot.get(), patterns, "buttonClose");
        page.spContentInjection = ChildByPattern(page.spRoot.get(), patterns, "containerContentInjection");
    }
    m_pPageSet = &page;
    // Runs last, so an override finds m_pPageSet and its content container already switched to the
    // new orientation.
    AssignInjectableObjects(nOrientation);
}

std::shared_ptr<libzarn::IDisplayObject> CTalvekWelcomeScreenPageBase::GetPageContainerDisplayObjectPtr()
{
    return m_pageRoots[OrientationIndex(DeviceOrientation())];
}

std::shared_ptr<libzarn::IDisplayObject> CTalvekWelcomeScreenPageBase::GetPageBookmarkDisplayObjectPtr()
{
    return m_bookmarkRoots[OrientationIndex(DeviceOrientation())];
}

void CTalvekWelcomeScreenPageBase::Broadcast(int32_t nId) const
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (nId > 0 && pBoss)
        pBoss->BroadcastFrameworkMessage(nId, CKtvVariant());
}

bool CTalvekWelcomeScreenPageBase::Show(bool bShow)
{
    // Only a real change refreshes and broadcasts; repeating the current state does neither. The
    // objects are selected again because the orientation may differ from when they were last
    // assigned.
    if (bShow && !m_bVisible) {
        AssignObjects(DeviceOrientation());
        UpdateStaticGenericUI();
        UpdatePageContentUI();
        Broadcast(m_nShowNotificationId);
    } else if (!bShow && m_bVisible) {
        Broadcast(m_nHideNotificationId);
    }
    // Set after the broadcast, so code that runs within it still reads the previous state.
    m_bVisible = bShow;
    return true;
}

void CTalvekWelcomeScreenPageBase::UpdateStaticGenericUI()
{
    if (!m_pBookmarkSet || !m_pBookmarkSet->pTitle)
        return;
    libzarn::ITextField* pTitle = m_pBookmarkSet->pTitle;
    // Visibility belongs to IDisplayObject, so it is reached by a cross cast, which gives null if
    // the text field's object does not implement it.
    auto* pObject = dynamic_cast<libzarn::IDisplayObject*>(pTitle);
    if (!m_strPageTitleLangId.empty())
        pTitle->SetTextLangId(m_strPageTitleLangId);
    // Without a language id the title is hidden and its text is left untouched.
    if (pObject)
        pObject->SetVisible(!m_strPageTitleLangId.empty());
}

int CTalvekWelcomeScreenPageBase::OnCloseButtonClicked(const CKtvVariant&)
{
    if (m_pStage)
        m_pStage->PostFrameworkMessage(GM_KTVPOKER_WELCOME_SCREEN_CLOSED, CKtvVariant());
    return 0;
}

int CTalvekWelcomeScreenPageBase::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload)
{
    if (!m_bVisible || !m_pPageSet)
        return -1;
    // The sender is compared with the button of the selected orientation only, so a click from the
    // other orientation's button is not taken as a close.
    if (nId == ZRM_LCLICK_END && pSender && pSender == m_pPageSet->spCloseButton.get())
        return OnCloseButtonClicked(payload);
    if (nId == ZRM_LANGUAGE_CHANGED && !pSender) {
        // The stage is locked around the whole refresh, including whatever an override of
        // OnAppLanguageChanged updates, and each Lock is matched by an Unlock under the same
        // check.
        if (m_pStage)
            m_pStage->Lock();
        OnAppLanguageChanged();
        if (m_pStage)
            m_pStage->Unlock();
    }
    return -1;
}

void CTalvekWelcomeScreenPageBase::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                        libzarn::IStage* pStage)
{
    // The stage is replaced before the objects are assigned, so overrides of the assign and update
    // hooks already see the new one. This also runs while the page is hidden.
    m_pStage = pStage;
    AssignObjects(static_cast<int>(eOrientation));
    UpdateStaticGenericUI();
    UpdatePageContentUI();
}
