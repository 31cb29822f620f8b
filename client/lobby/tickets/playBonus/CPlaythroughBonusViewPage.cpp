/*
 * Builds the bonus page from a layout definition, fills it from the bonus table and tears it down
 * while callbacks may still be running. Create only stores the definitions, the stage and the
 * limits; the display objects are made on the first Show and cached per stage. Show then runs in a
 * fixed order: read the records, inform the list provider, attach it, load the texts, draw, and
 * only then reveal the root. Drawing works on m_pCurrentSet, whose raw pointers refer to objects
 * in the stage's tree, so it happens under the stage lock. The destructor cuts the callbacks off
 * through the shared lifeline.
 */
#include "client/lobby/tickets/playBonus/CPlaythroughBonusViewPage.h"

#include <ctime>

#include "client/lobby/tickets/playBonus/CPlaythroughBonusViewPageListDataProvider.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/controls/CButton.h"
#include "framework/displayobj/lists/CPagerStrip.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/CStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/http/CKtvHttpListener2.h"
#include "shared/text/KtvStringUtils.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using Page = CPlaythroughBonusViewPage;
using Helpers = ktvpokerlib::CKtvPokerLibHelpersCollection;

namespace {

// The latest expiry split into calendar fields: the end of year 9999.
constexpr uint64_t LATEST_CALENDAR_SECOND = 253402300799ull;
// The middle dot between the unlocked and the remaining sum, in UTF-8.
constexpr const char* MIDDLE_DOT = " \xC2\xB7 ";

// Falls back to landscape when there is no device instance, so a layout can still be chosen.
libzarn::IDevice::eDeviceOrientation DeviceOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? pDevice->GetDeviceOrientation() : libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
}

// Accepts null because a layout may omit any of the looked-up objects; callers pass the set's
// pointers on unchecked.
void SetVisible(libzarn::IDisplayObject* pObject, bool bVisible)
{
    if (pObject)
        pObject->SetVisible(bVisible);
}

void SetText(libzarn::CTextField* pText, const TKtvString<char>& strText)
{
    if (pText)
        pText->SetText(strText);
}

// A configured limit as a whole number, saturated to 32 bits; 0 when absent or not a number.
int64_t Limit(const CKtvVariant* pValue)
{
    if (!dbread::IsNumber(pValue))
        return 0;
    const int64_t ll = dbread::Int64(pValue);
    return ll > INT32_MAX ? INT32_MAX : (ll < INT32_MIN ? INT32_MIN : ll);
}

} // namespace

// Creates no display objects. Any of the lookups below may leave a null pointer: Create refuses to
// work without the bonus table, while the localizer, token data and app config are tested where
// they are used.
Page::CPlaythroughBonusViewPage()
    : m_strLangIdExpiresOn("myProfile.frontPage.bonusExpiresOnLabel"),
      m_strLangIdExpiresIn("myProfile.frontPage.bonusExpiresInLabel"),
      m_strLangIdLessDays("myProfile.frontPage.bonusExpiresInLessDaysValue"),
      m_strLangIdLessHours("myProfile.frontPage.bonusExpiresInLessHoursValue"),
      m_strLangIdMonthPrefix("common.text.monthAbbrev.month"),
      m_strLangIdStepsCompleted("myProfile.frontPage.bonusStepsCompletedLabel"),
      m_strLangIdUnlocked("myProfile.frontPage.bonusUnlocked"), m_strLangIdRemaining("myProfile.frontPage.bonusRemaining"),
      m_spFormatter(CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter()),
      m_spLifeline(std::make_shared<SLifeline>())
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    m_pLocalizer = pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr;
    const auto spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    namespace vl = ktvpokerlib::viewlookups;
    m_pBonusTable = vl::QueryTable<ktvpokerlib::IKtvPokerDBPlaythroughBonusTable>(spDatabase);
    m_pTokenData = vl::QueryTable<ktvpokerlib::IKtvPokerTokenData>(spDatabase);
    m_pAppConfig = vl::QueryTable<ktvpokerlib::IKtvCommonDBAppConfigTable>(spDatabase);
    // Callbacks hold the lifeline rather than the page, so they can find out that the page has
    // gone.
    m_spLifeline->pPage = this;
}

Page::~CPlaythroughBonusViewPage()
{
    // Stage lock, then the lifeline: the order every callback takes them in. A callback under way finishes first;
    // one that comes later finds no page.
    {
        std::shared_ptr<libzarn::IStage> spStage;
        {
            // Held just long enough to copy the stage reference. Keeping this mutex while waiting
            // for the stage lock would reverse the lock order and could deadlock with a callback.
            std::lock_guard<std::mutex> guard(m_spLifeline->mutex);
            spStage = m_spLifeline->wpStage.lock();
        }
        // spStage is declared outside this lock, so the stage stays alive until the lock has been
        // released.
        ktvpokerlib::CKtvStageLock lock(spStage.get());
        std::lock_guard<std::mutex> lifeline(m_spLifeline->mutex);
        m_spLifeline->pPage = nullptr;
        // The objects belong to the stage's tree: once the stage is gone they are too.
        if (spStage && m_bVisible && m_pCurrentSet && m_pCurrentSet->pStepsList)
            m_pCurrentSet->pStepsList->SetDataProvider(nullptr);
        // The steps list shares ownership of the provider, which can therefore outlive the page;
        // its raw page pointer has to be cleared here.
        if (m_spProvider)
            m_spProvider->ForgetPage();
        m_spLayoutListener.reset();
    }
    // Outside the stage lock: a callback waiting for it must be able to end before the listener may go.
    if (m_spCancelListener) {
        // Abort first, then empty both callbacks, then give up the reference, so the listener does
        // not go back with this page's handlers still attached.
        m_spCancelListener->AbortOperation();
        m_spCancelListener->SetHttpRequestCompleteCallback({});
        m_spCancelListener->SetHttpRequestErrorCallback({});
        m_spCancelListener.reset();
    }
    m_spRetiredLayoutListener.reset();
}

TKtvString<char> Page::Localised(const char* pszLabel) const
{
    return m_pLocalizer ? m_pLocalizer->GetText(pszLabel, false) : TKtvString<char>();
}

// Takes over limits only when they make sense together; a rejected value leaves the earlier one
// standing. Hours must be positive, and the days must span more than the hours limit just settled.
// With 48 hours, 2 days is refused (48 > 48 is false) and 3 days is accepted (72 > 48). The hours
// therefore have to be applied first. Limit caps its result to 32 bits, so the multiplication by
// 24 cannot overflow.
void Page::ApplyLimits(int64_t llDays, int64_t llHours)
{
    if (llHours > 0)
        m_nHoursLimit = static_cast<int32_t>(llHours);
    if (llDays * 24 > m_nHoursLimit)
        m_nDaysLimit = static_cast<int32_t>(llDays);
}

void Page::ReadAppConfigLimits()
{
    if (!m_pAppConfig)
        return;
    // The pointers start as null so that a key the table does not fill in counts as absent and
    // yields 0, which ApplyLimits ignores.
    CKtvVariant* pDays = nullptr;
    CKtvVariant* pHours = nullptr;
    m_pAppConfig->GetValueRaw("playthroughBonusExpirationLabelDaysLimit", pDays);
    m_pAppConfig->GetValueRaw("playthroughBonusExpirationLabelHoursLimit", pHours);
    ApplyLimits(Limit(pDays), Limit(pHours));
}

// Prepares the page once; a second call fails because m_pStage is already set. SetCreationParams
// has to come first, since the layout prefix is read from those parameters. Each refusal happens
// before m_pStage is assigned, so a failed call leaves the page uncreated and Show keeps returning
// false.
bool Page::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions)
{
    if (!spContainer || !pDefinitions || m_pStage || !m_pBonusTable)
        return false;
    m_strContainerId = spContainer->GetID() ? spContainer->GetID() : "";
    if (m_strContainerId.empty())
        return false;
    if (const CKtvVariant* pPrefix = dbread::Find(m_varCreationParams, "pageContainerDefPrefix"))
        m_strLayoutPrefix = dbread::String(pPrefix);
    if (m_strLayoutPrefix.empty())
        return false;
    m_spProvider = std::make_shared<CPlaythroughBonusViewPageListDataProvider>(this);
    if (!m_spProvider->Initialize(pDefinitions, m_strLayoutPrefix)) {
        m_spProvider.reset();
        return false;
    }
    // Kept as a raw pointer and read again when AssignObjects builds a layout, so the definitions
    // must outlive the page.
    m_pDefinitions = pDefinitions;
    m_pStage = spContainer->GetStage();
    // The weak reference lets the destructor find out whether the stage still exists, which the
    // raw m_pStage cannot tell.
    if (auto* pCStage = dynamic_cast<libzarn::CStage*>(m_pStage)) {
        std::lock_guard<std::mutex> guard(m_spLifeline->mutex);
        m_spLifeline->wpStage = pCStage->weak_from_this();
    }
    CKtvVariant configuration;
    if (pDefinitions->GetParameter(m_strLayoutPrefix + "Configuration", configuration)) {
        ApplyLimits(Limit(dbread::Find(configuration, "expirationLabelDaysLimit")),
                    Limit(dbread::Find(configuration, "expirationLabelHoursLimit")));
        if (const CKtvVariant* pExclusion = dbread::Find(configuration, "disableCancelBonusByJurisdiction")) {
            // A copy of its own, because the configuration variant is local to this method.
            m_varCancelExclusion = CKtvVariant().CopyFrom(*pExclusion);
            m_bHasCancelExclusion = true;
        }
    }
    // Runs after the layout's configuration, so acceptable app config limits override those from
    // the layout.
    ReadAppConfigLimits();
    return true;
}

// Makes m_pCurrentSet the set of objects for this stage, building it on first use. A stage already
// in the map returns its cached set whatever orientation is passed. On any failure m_pCurrentSet
// stays null and nothing is cached, so drawing is skipped and the next call tries again.
void Page::AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (!pStage)
        return;
    if (auto it = m_mapSets.find(pStage); it != m_mapSets.end()) {
        m_pCurrentSet = it->second.get();
        return;
    }
    m_pCurrentSet = nullptr;
    const TKtvString<char> strName = m_strLayoutPrefix + (eOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE
                                                              ? Helpers::ms_strKeywordLandscapeStartsWithCapital
                                                              : Helpers::ms_strKeywordPortraitStartsWithCapital);
    CKtvVariant definition;
    if (!m_pDefinitions || !m_pDefinitions->GetParameter(strName, definition) || !dbread::IsMap(&definition) ||
        definition.AsMap().empty())
        return;
    libzarn::IDisplayObject* pContainer = pStage->GetDisplayObject(std::string(m_strContainerId.c_str()));
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    if (!pContainer || !pCreator)
        return;
    const std::shared_ptr<libzarn::IDisplayObject> spRoot = pCreator->CreateDisplayObjectFromDefWithChildren(definition);
    if (!spRoot)
        return;
    // The id of the first root built becomes the prefix for the lookups on every stage, so the
    // root ids of both orientations' layouts have to agree.
    if (m_strObjectIdPrefix.empty())
        m_strObjectIdPrefix = spRoot->GetID() ? spRoot->GetID() : "";
    // Hidden until Show has filled in the texts, so that no half-drawn page appears.
    spRoot->SetVisible(false);
    pContainer->AddChild(spRoot, true);
    auto upSet = std::make_unique<__SDisplayObjectsSet__>();
    __SDisplayObjectsSet__& set = *upSet;
    set.pRoot = spRoot.get();
    // Moving the unique_ptr does not move the object it owns, so the reference "set" stays valid
    // below.
    m_mapSets[pStage] = std::move(upSet);
    SubscribeToStageLayoutRecalculatedEvent(pStage);
    const auto find = [&](const char* pszSuffix) {
        return pStage->GetDisplayObject(m_strObjectIdPrefix + pszSuffix, spRoot.get());
    };
    set.pButtonClose = find("ButtonClose");
    set.pContainerActiveBonus = find("ContainerActiveBonus");
    set.pContainerNoActiveBonus = find("ContainerNoActiveBonus");
    set.pContainerUpcomingBonuses = find("ContainerUpcomingBonuses");
    set.pTextInfoChallenges = find("TextInfoChallenges");
    set.pTextInfoLoyalty = find("TextInfoLoyalty");
    // The cast gives null both for a missing object and for one of another type; either way that
    // text is simply not written.
    set.pTextExpires = dynamic_cast<libzarn::CTextField*>(find("TextExpires"));
    set.pTextTotalReward = dynamic_cast<libzarn::CTextField*>(find("TextTotalReward"));
    set.pTextTotalSteps = dynamic_cast<libzarn::CTextField*>(find("TextTotalSteps"));
    set.pTextFinishedSteps = dynamic_cast<libzarn::CTextField*>(find("TextFinishedSteps"));
    set.pTextRewardUnlockedAvailable = dynamic_cast<libzarn::CTextField*>(find("TextRewardUnlockedAvailable"));
    set.pButtonCancelBonus = dynamic_cast<libzarn::CButton*>(find("ButtonCancelBonus"));
    // Collects the numbered texts from 0 up to the first gap: with numbers 0, 1 and 3 in the
    // layout, only 0 and 1 are used.
    for (int n = 0;; ++n) {
        auto* pText = dynamic_cast<libzarn::CTextField*>(
            pStage->GetDisplayObject(KtvFormatString("%sTextUpcomingBonus%d", m_strObjectIdPrefix.c_str(), n), spRoot.get()));
        if (!pText)
            break;
        set.vecTextUpcomingBonus.push_back(pText);
    }
    set.pStepsList = dynamic_cast<libzarn::CPagerStrip*>(find("StepsList"));
    set.pTextInfoChallenges2 = find("TextInfoChallenges2");
    set.pTextInfoLoyalty2 = find("TextInfoLoyalty2");
    m_pCurrentSet = &set;
}

// Recomputed on each show, because the jurisdiction can differ from the last time. A list forbids
// cancelling in the jurisdictions it names, the string "all" forbids it everywhere, and any other
// value allows it. Without a configured exclusion the flag keeps its initial true.
void Page::UpdateCancelAllowed()
{
    if (!m_bHasCancelExclusion)
        return;
    m_bCancelAllowed = true;
    if (m_varCancelExclusion.GetType() == CKtvVariant::Type::VECTOR) {
        const TKtvString<char> strJurisdiction = m_pTokenData ? m_pTokenData->GetJurisdiction() : TKtvString<char>();
        for (const auto& spEntry : m_varCancelExclusion.AsVector())
            if (spEntry && spEntry->GetType() == CKtvVariant::Type::STRING && spEntry->AsString() == strJurisdiction)
                m_bCancelAllowed = false;
    } else if (m_varCancelExclusion.GetType() == CKtvVariant::Type::STRING && m_varCancelExclusion.AsString() == "all") {
        m_bCancelAllowed = false;
    }
}

void Page::AttachProvider(bool bAttach)
{
    if (m_pCurrentSet && m_pCurrentSet->pStepsList)
        m_pCurrentSet->pStepsList->SetDataProvider(bAttach ? m_spProvider : nullptr);
}

// Returns false when nothing changes or when Create has not set a stage. A missing layout does not
// stop it: the page then counts as visible, and the shown message still goes out, with nothing
// drawn.
bool Page::Show(bool bShow)
{
    if (bShow == m_bVisible || !m_pStage)
        return false;
    {
        ktvpokerlib::CKtvStageLock lock(m_pStage);
        m_spRetiredLayoutListener.reset();
        if (bShow) {
            pokerapi::GetBonuses();
            UpdateCancelAllowed();
            const libzarn::IDevice::eDeviceOrientation eOrientation = DeviceOrientation();
            AssignObjects(m_pStage, eOrientation);
            // The provider learns the records and the orientation before it is attached, so the
            // strip starts out with current data.
            UpdateBonusRecord();
            if (m_spProvider)
                m_spProvider->NotifyOrientationChanged(eOrientation);
            AttachProvider(true);
            UpdateLanguage(false);
            UpdatePageUI();
            // Completed steps serve as a zero-based index, so 3 finished steps centre on index 3,
            // the fourth step. The minimum only protects the cast and does not limit the value to
            // the number of steps; -1 stands for no active bonus.
            m_nCenterIndex = m_activeBonus.m_uId != 0 ? static_cast<int32_t>(std::min<uint32_t>(
                                                            m_activeBonus.m_uCompletedSteps, INT32_MAX))
                                                      : -1;
        }
        if (m_pCurrentSet)
            SetVisible(m_pCurrentSet->pRoot, bShow);
        m_bVisible = bShow;
        if (!bShow) {
            ClearBonuses();
            DropLayoutListener();
            AttachProvider(false);
        }
    }
    // Posted after the stage lock has been released and with m_bVisible already updated.
    m_pStage->PostFrameworkMessage(bShow ? GM_KTVPOKER_PLAYTHROUGH_BONUS_VIEW_PAGE_SHOWN
                                         : GM_KTVPOKER_PLAYTHROUGH_BONUS_VIEW_PAGE_HIDDEN,
                                   CKtvVariant::ms_varEmpty);
    return true;
}

void Page::ClearBonuses()
{
    m_activeBonus.Reset();
    m_vecUpcomingBonuses.clear();
}

// Clears first, so that nothing from the previous read lingers when the table fills in nothing.
// The provider is informed even then, and so drops its old steps too.
void Page::UpdateBonusRecord()
{
    ClearBonuses();
    if (m_pBonusTable) {
        m_pBonusTable->GetActiveBonus(m_activeBonus);
        m_pBonusTable->GetUpcomingBonuses(m_vecUpcomingBonuses);
    }
    if (m_spProvider)
        m_spProvider->OnBonusRecordUpdated(m_activeBonus);
}

void Page::UpdateLanguage(bool bForce)
{
    if (!m_pLocalizer)
        return;
    const TKtvString<char> strLanguage = m_pLocalizer->GetLoadedLanguage();
    // Localised texts are cached; unless forced, they are fetched again only when the loaded
    // language has changed.
    if (!bForce && strLanguage == m_strLoadedLanguage)
        return;
    m_strLoadedLanguage = strLanguage;
    m_strExpiresOn = Localised(m_strLangIdExpiresOn.c_str());
    m_strExpiresIn = Localised(m_strLangIdExpiresIn.c_str());
    m_strLessDays = Localised(m_strLangIdLessDays.c_str());
    m_strLessHours = Localised(m_strLangIdLessHours.c_str());
    // Month text ids count from 1 while the array counts from 0, to match tm_mon in FormatExpiry:
    // "month2" lands at index 1.
    for (int n = 0; n < 12; ++n)
        m_astrMonths[n] = Localised(KtvFormatString("%s%d", m_strLangIdMonthPrefix.c_str(), n + 1).c_str());
    m_strStepsCompleted = Localised(m_strLangIdStepsCompleted.c_str());
    m_strUnlocked = Localised(m_strLangIdUnlocked.c_str());
    m_strRemaining = Localised(m_strLangIdRemaining.c_str());
}

// Writes as many names as there are text objects. The caller guarantees m_pCurrentSet.
void Page::UpdateUpcomingTexts()
{
    if (!m_pCurrentSet->pContainerUpcomingBonuses)
        return;
    const std::vector<libzarn::CTextField*>& vecTexts = m_pCurrentSet->vecTextUpcomingBonus;
    const size_t nBonuses = m_vecUpcomingBonuses.size();
    const size_t nShown = std::min(nBonuses, vecTexts.size());
    for (size_t j = 0; j < nShown; ++j) {
        // The comma depends on the number of bonuses, not of texts. Two bonuses give "A," and "B";
        // five bonuses in three texts leave a comma after the third as well, a hint that more
        // follow.
        const bool bComma = nBonuses > 1 && j + 1 != nBonuses;
        vecTexts[j]->SetText(m_vecUpcomingBonuses[j].m_strName + (bComma ? "," : ""));
        vecTexts[j]->SetVisible(true);
    }
    // With no bonuses the texts are left alone, since the whole container is hidden below.
    for (size_t j = nShown; j < vecTexts.size() && nBonuses > 0; ++j)
        vecTexts[j]->SetVisible(false);
    m_pCurrentSet->pContainerUpcomingBonuses->SetVisible(nBonuses > 0);
}

// Splits the step values at the completed count: values 10, 20 and 30 with 2 steps completed give
// 30 unlocked, 30 remaining and 60 in total. A completed count above the number of steps puts
// everything into the unlocked sum.
void Page::UpdateSums()
{
    // Saturated: rewards are server numbers.
    int64_t llUnlocked = 0;
    int64_t llRemaining = 0;
    const auto add = [](int64_t& llSum, int64_t llValue) {
        // An overflowing addition leaves a wrapped sum, which is replaced here. Only a positive
        // value can overflow upwards, so its sign selects the bound.
        if (__builtin_add_overflow(llSum, llValue, &llSum))
            llSum = llValue > 0 ? INT64_MAX : INT64_MIN;
    };
    for (size_t i = 0; i < m_activeBonus.m_vecSteps.size(); ++i)
        add(i < m_activeBonus.m_uCompletedSteps ? llUnlocked : llRemaining,
            CPlaythroughBonusViewPageListDataProvider::StepValue(m_activeBonus.m_vecSteps[i], 1));
    int64_t llTotal = llUnlocked;
    add(llTotal, llRemaining);
    const auto euro = [this](int64_t ll) {
        return m_spFormatter ? m_spFormatter->FormatEuro(ll, libzarn::FORMAT_AMOUNT_AUTO_GROUPED) : TKtvString<char>();
    };
    SetText(m_pCurrentSet->pTextTotalReward, euro(llTotal));
    SetText(m_pCurrentSet->pTextFinishedSteps, KtvFormatString("%u", m_activeBonus.m_uCompletedSteps));
    SetText(m_pCurrentSet->pTextTotalSteps,
            FormatStringWithTags(m_strStepsCompleted.c_str(),
                                 KtvFormatString("%zu", m_activeBonus.m_vecSteps.size()).c_str()));
    SetText(m_pCurrentSet->pTextRewardUnlockedAvailable,
            FormatStringWithTags(m_strUnlocked.c_str(), euro(llUnlocked).c_str()) + MIDDLE_DOT +
                FormatStringWithTags(m_strRemaining.c_str(), euro(llRemaining).c_str()));
}

// Chooses between hours left, days left and a calendar date. The hours limit is tested first, so
// it wins where both apply. An expiry already reached, or one beyond both limits, shows the date
// with the "expires on" label.
TKtvString<char> Page::FormatExpiry(uint64_t ullExpiry, int64_t llNow) const
{
    TKtvString<char> strLabel = m_strExpiresIn;
    TKtvString<char> strValue;
    // A negative clock value counts as 0, because the cast would otherwise turn it into a huge
    // time and make every bonus look expired.
    const uint64_t ullNow = llNow < 0 ? 0 : static_cast<uint64_t>(llNow);
    if (ullExpiry > ullNow) {
        const uint64_t ullLeft = ullExpiry - ullNow;
        const uint64_t ullHours = m_nHoursLimit > 0 ? static_cast<uint64_t>(m_nHoursLimit) * 3600 : 0;
        const uint64_t ullDays = m_nDaysLimit > 0 ? static_cast<uint64_t>(m_nDaysLimit) * 86400 : 0;
        // Rounded up, so a started hour counts in full: 90001 seconds left give (90001 + 3599) /
        // 3600 = 26. Exactly 48 hours left is no longer below the default limit and goes to the
        // days branch, which gives 2.
        if (ullLeft < ullHours)
            strValue = FormatStringWithTags(m_strLessHours.c_str(), KtvFormatString("%llu", static_cast<unsigned long long>((ullLeft + 3599) / 3600)).c_str());
        else if (ullLeft < ullDays)
            strValue = FormatStringWithTags(m_strLessDays.c_str(), KtvFormatString("%llu", static_cast<unsigned long long>((ullLeft + 86399) / 86400)).c_str());
    }
    // Also reached when the formatted hours or days text came out empty, so the line still shows a
    // date.
    if (strValue.empty()) {
        // The cap keeps a huge server value from turning negative in time_t and the year within
        // four digits.
        const time_t tExpiry = static_cast<time_t>(std::min(ullExpiry, LATEST_CALENDAR_SECOND));
        struct tm fields {};
        // The fields are in UTC, so the day shown can differ from the player's local date. Second
        // 2678400 is 1 February 1970: tm_mon is 1 and picks the second month text.
        if (gmtime_r(&tExpiry, &fields) && fields.tm_mon >= 0 && fields.tm_mon < 12)
            strValue = KtvFormatString("%s %d", m_astrMonths[fields.tm_mon].c_str(), fields.tm_mday);
        strLabel = m_strExpiresOn;
    }
    return KtvFormatString("%s %s", strLabel.c_str(), strValue.c_str());
}

void Page::UpdateVisibility()
{
    __SDisplayObjectsSet__& set = *m_pCurrentSet;
    const bool bActive = m_activeBonus.m_uId != 0;
    SetVisible(set.pContainerActiveBonus, bActive);
    SetVisible(set.pContainerNoActiveBonus, !bActive);
    if (set.pButtonCancelBonus) {
        set.pButtonCancelBonus->SetVisible(bActive && m_bCancelAllowed);
        // Stays disabled while the confirmation box is up or while this very bonus is being
        // cancelled, so a redraw cannot offer a second cancellation. A different active bonus gets
        // an enabled button.
        if (bActive && m_bCancelAllowed)
            set.pButtonCancelBonus->SetEnabled(!m_bConfirming && m_activeBonus.m_uId != m_uCancellingBonusId);
    }
    // Type 1 shows the challenges infos and type 2 the loyalty infos; any other type, or missing
    // token data, hides all four.
    const int32_t nLoyalty = m_pTokenData ? m_pTokenData->GetLoyaltyType() : 0;
    SetVisible(set.pTextInfoChallenges, nLoyalty == 1);
    SetVisible(set.pTextInfoChallenges2, nLoyalty == 1);
    SetVisible(set.pTextInfoLoyalty, nLoyalty == 2);
    SetVisible(set.pTextInfoLoyalty2, nLoyalty == 2);
}

void Page::UpdatePageUI()
{
    // The one check for a missing layout; the update helpers called below dereference
    // m_pCurrentSet without testing it.
    if (!m_pCurrentSet)
        return;
    // Show calls this with the lock already held, so the stage lock has to be re-entrant on one
    // thread.
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    // Without an active bonus the old texts stay as they are, because UpdateVisibility hides the
    // container of the active bonus.
    if (m_activeBonus.m_uId != 0) {
        UpdateUpcomingTexts();
        UpdateSums();
        SetText(m_pCurrentSet->pTextExpires,
                FormatExpiry(m_activeBonus.m_ullExpires, ktvpokerlib::CDateTimeUtil::GetTimestamp()));
    }
    UpdateVisibility();
}
