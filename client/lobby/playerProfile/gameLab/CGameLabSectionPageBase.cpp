// The page base's creation from its parameters and definitions, its objects, its generic texts, the locked
// state, the data requests and the messages it answers.

#include "client/lobby/playerProfile/gameLab/CGameLabSectionPageBase.h"

#include "client/lobby/pages/CLobbyOrientationTrees.h"

#include <algorithm>
#include <cstdint>

#include "framework/animation/IJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBGameLabDataTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/services/sounds/IKtvPokerSoundsManager.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/text/KtvStringUtils.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CKtvStageLock;
using ktvpokerlib::IKtvPokerDBGameLabDataTable;

namespace {

// Create reads the list under entry n into m_ranges[n], so the order here decides which animation
// each slot serves. There must be at least LIST_COUNT entries, as that is the loop's bound.
constexpr const char* RANGE_LIST_KEYS[] = {
    "ratioRangesAnimationPageChangeByBookmarkTouchPageBecomesVisible",
    "ratioRangesAnimationPageChangeByBookmarkTouchPageHides",
    "ratioRangesAnimationIntermediatePageChangeByBookmarkTouch",
    "ratioRangesAnimationPageChangeBySwipePageBecomesVisible",
    "ratioRangesAnimationPageChangeBySwipePageHides",
};
constexpr const char* LEVEL_TEXT_ID = "common.text.levelAbrrevWithNumber";

// A text field interface has no visibility of its own here, so this casts across to the display
// object behind it. A null field gives null, which SetVisibleIfAny accepts.
libzarn::IDisplayObject* ObjectOf(libzarn::ITextField* pText)
{
    return dynamic_cast<libzarn::IDisplayObject*>(pText);
}

void SetVisibleIfAny(libzarn::IDisplayObject* pObject, bool bVisible)
{
    if (pObject)
        pObject->SetVisible(bVisible);
}

// A language id into a text field that is then shown; an empty id hides it.
void SetLangIdOrHide(libzarn::ITextField* pText, const TKtvString<char>& strLangId)
{
    if (!pText)
        return;
    if (!strLangId.empty())
        pText->SetTextLangId(strLangId);
    SetVisibleIfAny(ObjectOf(pText), !strLangId.empty());
}

} // namespace

// Each source is optional: a failed lookup leaves its member as it was, and the methods that use
// the table, localizer or sounds manager test for null first.
CGameLabSectionPageBase::CGameLabSectionPageBase()
{
    if (const std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> spDB = CKtvPokerLibApplicationFactory::GetAppDatabase()) {
        m_pGameLabTable = ktvpokerlib::QueryAppDBTable<IKtvPokerDBGameLabDataTable>(*spDB);
        CKtvVariant value;
        // The replay flag is changed only when the setting exists and holds a scalar; otherwise
        // its default stays.
        if (auto* pConfig = ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvCommonDBAppConfigTable>(*spDB);
            pConfig && pConfig->GetValue("enableReplayerHandHistorySerializedData", value) && dbread::IsScalar(&value))
            m_bReplayEnabled = dbread::Bool(&value);
    }
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLocalizer = pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
    m_spCurrencyFormatter = CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
    // The service comes back as a bare void pointer, so the cast below is right only while it
    // names the same interface as the requested id.
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IKtvPokerSoundsManager::IID, &pService))
        m_pSoundsManager = static_cast<ktvpokerlib::IKtvPokerSoundsManager*>(pService);
}

// The life token ends before the repeat call is dropped, so a callback still holding its weak
// token does not run on a page being destroyed.
CGameLabSectionPageBase::~CGameLabSectionPageBase()
{
    m_life.End();
    m_spRepeatCall.reset();
}

int CGameLabSectionPageBase::DeviceOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation())
                   : static_cast<int>(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
}

// Must give the same answer as CLobbyOrientationTrees::IsDesktopDevice: ReadPatterns skips
// portrait patterns by this one, and the tree builder skips portrait trees by the other.
bool CGameLabSectionPageBase::IsDesktopDevice()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return !pDevice || pDevice->GetDeviceType() == libzarn::IDevice::DEVICE_TYPE_DESKTOP;
}

// The interface id and the cast type belong together, since QueryInterface's result is cast
// without a check. Null means no object, or one that offers no text field.
libzarn::ITextField* CGameLabSectionPageBase::TextFieldOf(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::ITextField*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                   : nullptr;
}

// Finds a child by the pattern stored under pszKey. A missing, non-string or empty pattern gives
// null, which makes every object looked up this way optional. The result is a bare pointer that
// owns nothing, so it is good only while the tree keeps the child.
libzarn::IDisplayObject* CGameLabSectionPageBase::ChildByPattern(libzarn::IDisplayObject* pRoot,
                                                                 const CKtvVariant& patterns, const char* pszKey)
{
    if (!pRoot || !dbread::IsMap(&patterns))
        return nullptr;
    const CKtvVariant* pPattern = dbread::Find(patterns, pszKey);
    if (!pPattern || pPattern->GetType() != CKtvVariant::Type::STRING || pPattern->AsString().empty())
        return nullptr;
    return libzarn::CDisplayObject::GetChildByIndexPattern(pRoot, pPattern->AsString()).get();
}

bool CGameLabSectionPageBase::Definition(const TKtvString<char>& strName, CKtvVariant& out) const
{
    return m_pDefinitions && m_pDefinitions->GetParameter(strName, out) && dbread::IsMap(&out);
}

// A parameter that is missing or not a string reads as empty, so callers need only one test for
// "not given".
TKtvString<char> CGameLabSectionPageBase::CreationText(const char* pszKey) const
{
    const CKtvVariant* pValue = dbread::Find(m_varCreationParams, pszKey);
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING ? pValue->AsString() : TKtvString<char>();
}

// Has to come before Create, which refuses parameters that are not a map or are empty.
void CGameLabSectionPageBase::SetCreationParams(const CKtvVariant& params)
{
    m_varCreationParams.CopyFrom(params);
}

// Landscape patterns are required everywhere, portrait ones only off the desktop. On a missing
// portrait map the result is false although the landscape patterns have already been copied.
bool CGameLabSectionPageBase::ReadPatterns(const CKtvVariant& configuration, PerOrientationPatterns& patterns) const
{
    const CKtvVariant* pPatterns = dbread::Find(configuration, "childrenPatterns");
    const CKtvVariant* pLandscape = dbread::IsMap(pPatterns) ? dbread::Find(*pPatterns, "landscape") : nullptr;
    if (!dbread::IsMap(pLandscape))
        return false;
    // AssignObjects uses one index for both patterns and roots, so OrientationIndex(2) must be the
    // entry where the tree builder puts landscape, which is 1.
    patterns[OrientationIndex(2)].CopyFrom(*pLandscape);
    if (IsDesktopDevice())
        return true;
    const CKtvVariant* pPortrait = dbread::Find(*pPatterns, "portrait");
    if (!dbread::IsMap(pPortrait))
        return false;
    patterns[OrientationIndex(1)].CopyFrom(*pPortrait);
    return true;
}

// Only a numeric level and the base and bookmark prefixes are required. Names and titles may be
// empty, in which case UpdateStaticGenericUI hides their fields.
bool CGameLabSectionPageBase::ReadCreationParams()
{
    const CKtvVariant& params = m_varCreationParams;
    const CKtvVariant* pLevel = dbread::Find(params, "level");
    if (!dbread::IsNumber(pLevel))
        return false;
    m_nPageLevel = dbread::Int(pLevel);
    m_nSectionType = dbread::Int(dbread::Find(params, "sectionType"));
    m_nSectionSubType = dbread::Int(dbread::Find(params, "sectionSubType"));
    m_strSectionNameLangId = CreationText("sectionNameLangId");
    m_strPageTitleLangId = CreationText("pageTitleLangId");
    m_strPageSubTitleLangId = CreationText("pageSubTitleLangId");
    return !CreationText("prefixPageBaseDefId").empty() && !CreationText("prefixPageBookmarkDefId").empty();
}

// Reads the page's own configuration into the page patterns, the trigger ids and the broadcast ids, then hands
// it (or the base configuration standing in) to ReadAdditionalConfigurationData.
bool CGameLabSectionPageBase::ReadPageConfiguration(const CKtvVariant& baseConfiguration, bool& bFailed)
{
    // Set before the first exit, so every early return reports failure; it is cleared only at the
    // end.
    bFailed = true;
    const TKtvString<char> strPagePrefix = CreationText("prefixPageDefId");
    CKtvVariant pageConfiguration;
    // A prefix "X" asks for "XConfiguration". Having none is not an error: the page then has no
    // patterns, triggers or notice ids read here, and the base configuration goes to the
    // additional reader instead.
    const bool bOwn = !strPagePrefix.empty() && Definition(strPagePrefix + "Configuration", pageConfiguration);
    if (bOwn) {
        if (!ReadPatterns(pageConfiguration, m_pagePatterns))
            return false;
        const CKtvVariant* pTriggers = dbread::Find(pageConfiguration, "broadcastedMessagesRequestDataUpdate");
        for (size_t n = 0; n < dbread::VectorSize(pTriggers); ++n) {
            const CKtvVariant* pId = dbread::At(*pTriggers, n);
            // Only ids from 1 to INT32_MAX are kept, so the narrowing cast cannot change one: 0
            // and 3000000000 are both skipped.
            if (dbread::IsNumber(pId) && dbread::Int64(pId) > 0 && dbread::Int64(pId) <= INT32_MAX)
                m_vecTriggerIds.push_back(static_cast<int32_t>(dbread::Int64(pId)));
        }
        m_nShowNotificationId = dbread::Int(dbread::Find(pageConfiguration, "broadcastPageShowNotificationMessageId"));
        m_nHideNotificationId = dbread::Int(dbread::Find(pageConfiguration, "broadcastPageHideNotificationMessageId"));
    }
    if (!ReadAdditionalConfigurationData(bOwn ? pageConfiguration : baseConfiguration))
        return false;
    bFailed = false;
    return true;
}

// Brings the page up in a fixed order: parameters, configurations, display trees, injected
// content, then the object sets and their texts. Any missing required piece stops it with false,
// and what was read up to then stays in the members. SetCreationParams must have been called
// before.
bool CGameLabSectionPageBase::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                     CKtvObject* pDefinitions)
{
    if (!container || !pDefinitions || !dbread::IsMap(&m_varCreationParams) || m_varCreationParams.AsMap().empty() ||
        !ReadCreationParams())
        return false;
    m_pDefinitions = pDefinitions;
    const TKtvString<char> strBasePrefix = CreationText("prefixPageBaseDefId");
    const TKtvString<char> strBookmarkPrefix = CreationText("prefixPageBookmarkDefId");
    CKtvVariant bookmarkConfiguration;
    CKtvVariant baseConfiguration;
    if (!Definition(strBookmarkPrefix + "Configuration", bookmarkConfiguration) ||
        !ReadPatterns(bookmarkConfiguration, m_bookmarkPatterns) ||
        !Definition(strBasePrefix + "Configuration", baseConfiguration) ||
        !ReadPatterns(baseConfiguration, m_basePatterns))
        return false;
    // The range lists are optional; a missing one leaves its slot as it was.
    for (int nList = 0; nList < LIST_COUNT; ++nList) {
        if (const CKtvVariant* pList = dbread::Find(baseConfiguration, RANGE_LIST_KEYS[nList]))
            ReadAnimationRatioRanges(*pList, m_ranges[nList]);
    }
    const CKtvVariant* pPeriod = dbread::Find(baseConfiguration, "timeoutRequestPageDataUpdate");
    // A missing or negative period must not start a timer: -5 becomes 0, and Show repeats requests
    // only for periods above 0.
    m_nRequestPeriodSeconds = std::max(0, dbread::Int(pPeriod));
    bool bFailed = false;
    // The order matters: injected content may rely on the page configuration, and it must exist
    // before AssignObjects calls AssignInjectableObjects.
    if (!ReadPageConfiguration(baseConfiguration, bFailed) || !BuildTrees(strBasePrefix, strBookmarkPrefix) ||
        !CreateInjectableObjects(pDefinitions))
        return false;
    m_pStage = container->GetStage();
    // The updates below write through the sets chosen here, so the objects must be assigned first.
    AssignObjects(DeviceOrientation());
    UpdateStaticGenericUI();
    UpdatePageContentUI();
    // Sets the locked look at once from the table's level; without a table the look stays as the
    // definitions made it.
    if (m_pGameLabTable)
        OnLoyaltyLevelUpdated(m_pGameLabTable->GetLoyaltyLevel());
    return true;
}

bool CGameLabSectionPageBase::BuildTrees(const TKtvString<char>& strBasePrefix,
                                         const TKtvString<char>& strBookmarkPrefix)
{
    // The lookup captures this, which is fine because Build calls it only before returning.
    return CLobbyOrientationTrees::Build([this](const TKtvString<char>& strName,
                                                CKtvVariant& out) { return Definition(strName, out); },
                                         {{strBasePrefix, &m_pageRoots}, {strBookmarkPrefix, &m_bookmarkRoots}});
}

// Builds the page's own content from its "prefixPageDefId" into m_contentRoots, by the same
// landscape and portrait rules as the base trees. Unlike in ReadPageConfiguration, an empty prefix
// is a failure here.
bool CGameLabSectionPageBase::CreateInjectableObjectsGeneric(CKtvObject* pDefinitions)
{
    const TKtvString<char> strPrefix = CreationText("prefixPageDefId");
    if (!pDefinitions || strPrefix.empty())
        return false;
    return CLobbyOrientationTrees::Build(
        [pDefinitions](const TKtvString<char>& strName, CKtvVariant& out) {
            return pDefinitions->GetParameter(strName, out) && dbread::IsMap(&out);
        },
        {{strPrefix, &m_contentRoots}});
}

// Points the page at the object sets of one orientation. Each set is filled the first time its
// orientation is used and then kept, so later turns do no child lookups. The set pointers are
// non-null afterwards even if that orientation has no tree; its members are then null, which is
// why users test each one.
void CGameLabSectionPageBase::AssignObjects(int nOrientation)
{
    const size_t k = OrientationIndex(nOrientation);
    __SDisplayBookmarkObjectsSet__& bookmark = m_bookmarkSets[k];
    // A non-null pRoot doubles as the mark that this set has been filled.
    if (!bookmark.pRoot && m_bookmarkRoots[k]) {
        bookmark.pRoot = m_bookmarkRoots[k].get();
        const CKtvVariant& patterns = m_bookmarkPatterns[k];
        bookmark.pTextCurrentLevel = TextFieldOf(ChildByPattern(bookmark.pRoot, patterns, "textCurrentLevel"));
        bookmark.pTextPageTitle = TextFieldOf(ChildByPattern(bookmark.pRoot, patterns, "textPageTitle"));
    }
    m_pBookmarkSet = &bookmark;
    __SDisplayBasePageObjectsSet__& base = m_baseSets[k];
    if (!base.pRoot && m_pageRoots[k]) {
        base.pRoot = m_pageRoots[k].get();
        const CKtvVariant& p = m_basePatterns[k];
        libzarn::IDisplayObject* pRoot = base.pRoot;
        base.pMainBackground = ChildByPattern(pRoot, p, "pageMainBackground");
        base.pFakeBackground = ChildByPattern(pRoot, p, "pageFakeBackground");
        base.pButtonInfo = ChildByPattern(pRoot, p, "buttonInfo");
        base.pContainerPageTitle = ChildByPattern(pRoot, p, "containerPageTitle");
        base.pContainerDecorativePageTitle = ChildByPattern(pRoot, p, "containerDecorativePageTitle");
        base.pTextSectionName = TextFieldOf(ChildByPattern(pRoot, p, "textSectionName"));
        base.pTextCurrentLevel = TextFieldOf(ChildByPattern(pRoot, p, "textCurrentLevel"));
        base.pTextPageTitle = TextFieldOf(ChildByPattern(pRoot, p, "textPageTitle"));
        base.pTextPageSubTitle = TextFieldOf(ChildByPattern(pRoot, p, "textPageSubTitle"));
        base.pContainerDecorationCorners = ChildByPattern(pRoot, p, "containerDecorationCorners");
        if (libzarn::IDisplayObject* pCorners = ChildByPattern(pRoot, p, "animationDecorationCorners"))
            base.pAnimationDecorationCorners =
                static_cast<libzarn::IAnimation*>(pCorners->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION));
        base.pContainerContentInjection = ChildByPattern(pRoot, p, "containerContentInjection");
        base.pContainerLockedStateDefault = ChildByPattern(pRoot, p, "containerLockedStateDefault");
    }
    m_pBaseSet = &base;
    // Stored before the injected part is assigned, so an override can already read the new index.
    m_nCurrentOrientationIndex = k;
    AssignInjectableObjects(nOrientation);
}

// Goes by the device's orientation now, not by m_nCurrentOrientationIndex, so the two can differ
// until OnOrientationChanged has run. The returned address is never null, but the shared pointer
// there can be empty, as for portrait on a desktop.
const std::shared_ptr<libzarn::IDisplayObject>* CGameLabSectionPageBase::GetPageContainerDisplayObjectPtr()
{
    return &m_pageRoots[OrientationIndex(DeviceOrientation())];
}

const std::shared_ptr<libzarn::IDisplayObject>* CGameLabSectionPageBase::GetPageBookmarkDisplayObjectPtr()
{
    return &m_bookmarkRoots[OrientationIndex(DeviceOrientation())];
}

void CGameLabSectionPageBase::SetLevelText(libzarn::ITextField* pText) const
{
    if (!pText)
        return;
    // Without a localizer the text id itself serves as the format. For level 3 the number is first
    // turned into "3" and then passed in as the format's argument.
    const TKtvString<char> strFormat = m_pLocalizer ? m_pLocalizer->GetText(LEVEL_TEXT_ID, true) : LEVEL_TEXT_ID;
    pText->SetText(FormatStringWithTags(strFormat.c_str(), KtvFormatString("%d", m_nPageLevel).c_str()));
}

// Rewrites the texts that depend only on the creation parameters and language. It touches just the
// current orientation's sets, so it has to run again after each AssignObjects.
void CGameLabSectionPageBase::UpdateStaticGenericUI()
{
    if (m_pBaseSet) {
        SetLevelText(m_pBaseSet->pTextCurrentLevel);
        SetLangIdOrHide(m_pBaseSet->pTextSectionName, m_strSectionNameLangId);
        SetLangIdOrHide(m_pBaseSet->pTextPageTitle, m_strPageTitleLangId);
        SetLangIdOrHide(m_pBaseSet->pTextPageSubTitle, m_strPageSubTitleLangId);
    }
    if (m_pBookmarkSet) {
        SetLevelText(m_pBookmarkSet->pTextCurrentLevel);
        SetLangIdOrHide(m_pBookmarkSet->pTextPageTitle, m_strPageTitleLangId);
    }
}

// The locked panel and the info button exclude each other: a locked page offers no info button.
void CGameLabSectionPageBase::ShowPageLockedState(bool bLocked)
{
    if (!m_pBaseSet)
        return;
    SetVisibleIfAny(m_pBaseSet->pContainerLockedStateDefault, bLocked);
    SetVisibleIfAny(m_pBaseSet->pButtonInfo, !bLocked);
}

// A page is locked below its own level: for page level 3, loyalty level 2 locks it and 3 opens it.
// The level is stored so that OnOrientationChanged can apply the same state to the other set.
void CGameLabSectionPageBase::OnLoyaltyLevelUpdated(int nLevel)
{
    m_nLoyaltyLevel = nLevel;
    ShowPageLockedState(nLevel < m_nPageLevel);
}

// Prefers the table's present value; the stored level only stands in when there is no table.
int CGameLabSectionPageBase::TableLoyaltyLevel() const
{
    return m_pGameLabTable ? m_pGameLabTable->GetLoyaltyLevel() : m_nLoyaltyLevel;
}

// Sends nothing without a table or while the page is locked, so callers need not test either. The
// request names the page by section type, sub-type and level.
void CGameLabSectionPageBase::RequestPageDataUpdate()
{
    if (!m_pGameLabTable || IsLocked())
        return;
    m_pGameLabTable->RequestPageSpecificDataUpdate(m_nSectionType, m_nSectionSubType, m_nPageLevel);
}

// The juggler is reached through stage and window, and a gap at either step gives null, so no
// repeating request is started.
libzarn::IJuggler* CGameLabSectionPageBase::GetRepeatJuggler() const
{
    libzarn::IWindow* pWindow = m_pStage ? m_pStage->GetWindowDevice() : nullptr;
    return pWindow ? pWindow->GetJuggler() : nullptr;
}

void CGameLabSectionPageBase::StartRepeatingRequest()
{
    libzarn::IJuggler* pJuggler = GetRepeatJuggler();
    if (!pJuggler)
        return;
    // The callback captures a raw this, so it also carries a weak life token and does its work
    // only while the page is alive.
    const ktvpokerlib::CKtvLifeToken::Weak life = m_life.GetWeak();
    m_spRepeatCall = pJuggler->RepeatCall(
        [this, life](const CKtvVariant&) { life.RunIfAlive([this] { RequestPageDataUpdate(); }); },
        static_cast<long long>(m_nRequestPeriodSeconds) * 1000, 0, CKtvVariant());
}

void CGameLabSectionPageBase::Broadcast(int32_t nId, const CKtvVariant& payload) const
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    // An id of 0 or less means there is no message to send.
    if (nId > 0 && pBoss)
        pBoss->BroadcastFrameworkMessage(nId, payload);
}

// Calling Show(true) again on a visible page asks for fresh data and rechecks the lock, but the
// show and hide notices go out only on a real change. The result is true in every case.
bool CGameLabSectionPageBase::Show(bool bShow)
{
    const bool bChanged = bShow != m_bVisible;
    if (bShow) {
        if (m_pGameLabTable) {
            RequestPageDataUpdate();
            OnLoyaltyLevelUpdated(m_pGameLabTable->GetLoyaltyLevel());
            // The timer is the fallback for pages without trigger messages, and the handle test
            // keeps a repeated Show(true) from starting a second one.
            if (m_vecTriggerIds.empty() && m_nRequestPeriodSeconds > 0 && !m_spRepeatCall)
                StartRepeatingRequest();
        }
        if (bChanged)
            Broadcast(m_nShowNotificationId, CKtvVariant());
    } else {
        // Dropping the handle also lets the next Show(true) start a new repeat call.
        m_spRepeatCall.reset();
        if (bChanged)
            Broadcast(m_nHideNotificationId, CKtvVariant());
    }
    // Updated last, so anything the broadcast runs at once still sees the previous state.
    m_bVisible = bShow;
    return true;
}

// The other orientation has its own trees, whose fields may never have been written, so texts,
// content and locked state are all applied again after the switch.
void CGameLabSectionPageBase::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                   libzarn::IStage* pStage)
{
    m_pStage = pStage;
    AssignObjects(static_cast<int>(eOrientation));
    UpdateStaticGenericUI();
    UpdatePageContentUI();
    OnLoyaltyLevelUpdated(m_nLoyaltyLevel);
}

// Posts the request from the button itself, and returns -1 so that a click is still passed on.
int CGameLabSectionPageBase::OnInfoButtonClicked(const CKtvVariant& payload)
{
    if (m_pBaseSet && m_pBaseSet->pButtonInfo)
        m_pBaseSet->pButtonInfo->PostFrameworkMessage(GM_KTVPOKER_GAME_LAB_INFO_BUTTON, payload);
    return -1;
}

void CGameLabSectionPageBase::OpenReplayerTable(uint64_t llHandId)
{
    if (llHandId == 0)
        return;
    // The payload is a nested map: the hand id at the top, and the place the replayer was opened
    // from under "specific".
    CKtvVariant::VariantMap specific{{"replayerOpenFrom", std::make_shared<CKtvVariant>("gamelab")}};
    CKtvVariant::VariantMap payload{{"handId", std::make_shared<CKtvVariant>(static_cast<unsigned long long>(llHandId))},
                                    {"specific", std::make_shared<CKtvVariant>(std::move(specific))}};
    Broadcast(ZRM_KTVPOKERLIB_OPEN_REPLAYER_TABLE, CKtvVariant(std::move(payload)));
}

// Messages with a sender come from display objects, and only the info button's count; those
// without one are broadcasts. Broadcasts always return -1, so other receivers can have them too. A
// hidden page reacts to neither.
int CGameLabSectionPageBase::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload)
{
    if (!m_bVisible || !m_pBaseSet)
        return -1;
    if (pSender) {
        if (pSender != m_pBaseSet->pButtonInfo)
            return -1;
        switch (nId) {
        // Hovering opens the info as a click does, but is reported as handled with 0, while the
        // click returns -1.
        case libzarn::ZRM_MOUSE_OVER:
            OnInfoButtonClicked(payload);
            return 0;
        case libzarn::ZRM_MOUSE_LEAVE:
            pSender->PostFrameworkMessage(GM_KTVPOKER_GAME_LAB_INFO_HIDE_REQUEST, payload);
            return 0;
        case libzarn::ZRM_LCLICK_END:
            return OnInfoButtonClicked(payload);
        default:
            return -1;
        }
    }
    switch (nId) {
    case libzarn::ZRM_LANGUAGE_CHANGED: {
        CKtvStageLock lock(m_pStage);
        OnAppLanguageChanged();
        break;
    }
    case IKtvPokerDBGameLabDataTable::ZRM_KTVPOKERLIB_GAME_LAB_PAGE_DATA_UPDATED: {
        CKtvStageLock lock(m_pStage);
        UpdatePageContentUI();
        break;
    }
    case IKtvPokerDBGameLabDataTable::ZRM_KTVPOKERLIB_GAME_LAB_LOYALTY_LEVEL_CHANGED: {
        {
            CKtvStageLock lock(m_pStage);
            OnLoyaltyLevelUpdated(dbread::Int(&payload, m_nLoyaltyLevel));
        }
        RequestPageDataUpdate();
        break;
    }
    default:
        // The configured trigger ids are only known at run time, so they cannot be switch cases; a
        // matching message asks for new page data.
        if (std::find(m_vecTriggerIds.begin(), m_vecTriggerIds.end(), nId) != m_vecTriggerIds.end())
            RequestPageDataUpdate();
        break;
    }
    return -1;
}

void CGameLabSectionPageBase::PlaySound(const char* pszSoundId) const
{
    // Sound is optional: without the manager the call does nothing.
    if (m_pSoundsManager)
        m_pSoundsManager->PlayRegisteredFeatureSound(SOUND_FEATURE, pszSoundId, m_pStage, false, -1, 1.0f, false);
}
