/*
 * Runs the welcome screen: it filters the configured pages, shows them in an accordion and records
 * in the user settings what was seen or switched off. Create stores the configuration; Show builds
 * the page list, finds the display objects of the stage and attaches the adapter, while
 * GetPageInstance creates pages on demand. The current index of the accordion drives the arrows,
 * the checkbox and the settings. An orientation change detaches the adapter, switches to the
 * object set of the new stage and restores the index.
 */
#include "client/lobby/welcome/CTalvekWelcomeScreen.h"

#include <algorithm>

#include "client/lobby/welcome/CTalvekWelcomeScreenAccordionPagesAdapter.h"
#include "client/lobby/welcome/CTalvekWelcomeScreenDailySpecialsPage.h"
#include "client/lobby/welcome/CTalvekWelcomeScreenPageBase.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/displayobject/controls/CCheckBox2Frame.h"
#include "pokerlib/displayobject/accordion/CGameLabSectionPagesAccordion.h"
#include "pokerlib/services/promotions/IDailySpecialsPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;

namespace {

constexpr int ZRM_LCLICK_END = 514;

TKtvString<char> EntryText(const CKtvVariant& entry, const char* pszKey)
{
    return dbread::String(dbread::Find(entry, pszKey));
}

// Strict about the type: a missing key, a number 1 or a string "true" all count as false.
bool EntryFlag(const CKtvVariant& entry, const char* pszKey)
{
    const CKtvVariant* pValue = dbread::Find(entry, pszKey);
    return pValue && pValue->GetType() == CKtvVariant::Type::BOOL && pValue->AsBool();
}

// Null is allowed, so a layout may leave out optional objects such as the arrows or the touch
// cover.
void SetVisible(const std::shared_ptr<libzarn::IDisplayObject>& spObject, bool bVisible)
{
    if (spObject)
        spObject->SetVisible(bVisible);
}

} // namespace

CTalvekWelcomeScreen::CTalvekWelcomeScreen()
{
    m_spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    void* pTable = nullptr;
    if (m_spDatabase && m_spDatabase->QueryAppDBTable(ktvpokerlib::IKtvCommonDBUserSettingsTable::IID, &pTable))
        m_pUserSettings = static_cast<ktvpokerlib::IKtvCommonDBUserSettingsTable*>(pTable);
    void* pService = nullptr;
    // Without the helper service there is no provider item, so ActiveEventId gives 0 and no page
    // counts as switched off.
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IPromotionsHelperService::IID, &pService) ||
        !pService)
        return;
    m_pPromotionsHelper = static_cast<ktvpokerlib::IPromotionsHelperService*>(pService);
    using Item = ktvpokerlib::IDailySpecialsPromotionProviderItem;
    void* pItem = nullptr;
    if (m_pPromotionsHelper->QueryProviderItem(Item::IID, false, &pItem))
        m_pProviderItem = static_cast<Item*>(pItem);
    // The lookup by id runs after the one by interface, and its result replaces the earlier one
    // when an item with that id is found.
    if (ktvpokerlib::IPromotionProviderItem* pGeneric =
            m_pPromotionsHelper->GetPromotionProviderItemById(Item::PROVIDER_ITEM_ID, false))
        m_pProviderItem = static_cast<Item*>(pGeneric->QueryProviderItemInterface(Item::IID));
}

// The listeners capture this and the adapter is built with it, while an accordion is shared and
// can outlive the screen. Both are taken off here, so that no later event reaches a destroyed
// object. The adapter is removed only if it is still this screen's own.
CTalvekWelcomeScreen::~CTalvekWelcomeScreen()
{
    for (auto& [pStage, set] : m_mapObjectsSets) {
        if (!set.spAccordion)
            continue;
        if (m_spChangeStartedListener)
            set.spAccordion->RemoveEventListener(m_spChangeStartedListener);
        if (m_spChangeFinishedListener)
            set.spAccordion->RemoveEventListener(m_spChangeFinishedListener);
        if (set.spAccordion->GetPagesAdapter() == m_spAdapter)
            set.spAccordion->SetPagesAdapter(nullptr);
    }
}

// Everything is checked before the first member is written, so a failed call leaves the screen as
// it was. The id of the container is kept rather than the container, because ReplaceLayout may
// swap that object. The definitions are held as a raw pointer and must outlive the screen.
bool CTalvekWelcomeScreen::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions)
{
    if (!container || !container->GetStage() || !pDefinitions)
        return false;
    CKtvVariant configuration;
    if (!pDefinitions->GetParameter(CONFIGURATION_ID, configuration) || !dbread::IsMap(&configuration) ||
        !dbread::Find(configuration, "pages"))
        return false;
    const char* pszId = container->GetID();
    if (!pszId || !*pszId)
        return false;
    m_varConfiguration = configuration;
    m_strScreenLayoutPrefix = EntryText(configuration, "prefixScreenLayoutCreateDefId");
    m_strPageBasePrefix = EntryText(configuration, "prefixPageBaseDefId");
    m_strPageBookmarkPrefix = EntryText(configuration, "prefixPageBookmarkDefId");
    m_strContainerId = pszId;
    m_spAdapter = std::make_shared<CTalvekWelcomeScreenAccordionPagesAdapter>(this);
    m_pDefinitions = pDefinitions;
    m_pStage = container->GetStage();
    return true;
}

// Has to be called before Show(true): it is ignored while the screen is visible, and both hiding
// and a failed show clear the parameters.
void CTalvekWelcomeScreen::SetShowParams(const CKtvVariant& params)
{
    if (!m_bVisible)
        m_varShowParams.CopyFrom(params);
}

std::vector<std::string> CTalvekWelcomeScreen::GetAvailablePageIds() const
{
    std::vector<std::string> vecIds;
    for (const SAvailablePage& page : m_vecAvailablePages)
        vecIds.push_back(page.strId);
    return vecIds;
}

int64_t CTalvekWelcomeScreen::TodayStart()
{
    return ktvpokerlib::CDateTimeUtil::GetDayStartValue(ktvpokerlib::CDateTimeUtil::GetTimestamp());
}

int32_t CTalvekWelcomeScreen::ActiveEventId() const
{
    return m_pProviderItem ? m_pProviderItem->GetCurrentlyActiveEventId() : 0;
}

bool CTalvekWelcomeScreen::VectorContains(const CKtvVariant& value, int64_t nEventId)
{
    if (!dbread::IsVector(&value))
        return false;
    return std::any_of(value.AsVector().begin(), value.AsVector().end(), [nEventId](const auto& spElement) {
        return spElement && dbread::IsNumber(spElement.get()) && dbread::Int64(spElement.get()) == nEventId;
    });
}

// Needs m_pUserSettings to be set; BuildAvailablePagesList checks that before calling. The stored
// value is the day start written by StoreShowTime, so the test is for the same day, not for 24
// hours passed. A negative day start counts as not shown.
bool CTalvekWelcomeScreen::IsShownToday(const CKtvVariant& entry) const
{
    const TKtvString<char> strKey = EntryText(entry, "settingsKeyShowTime");
    CKtvVariant value;
    if (strKey.empty() || !m_pUserSettings->GetValue(strKey, value) || !dbread::IsNumber(&value))
        return false;
    const int64_t nToday = TodayStart();
    return nToday >= 0 && dbread::Int64(&value, -1) == nToday;
}

// The setting holds event ids, so a page is switched off per event. With 7 stored and event 7
// active the page is off; once event 8 becomes active it is offered again. Without an active event
// the answer is false.
bool CTalvekWelcomeScreen::IsSwitchedOff(const CKtvVariant& entry) const
{
    const int32_t nEvent = ActiveEventId();
    const TKtvString<char> strKey = EntryText(entry, "settingsKeyDoNotShow");
    CKtvVariant value;
    return nEvent > 0 && !strKey.empty() && m_pUserSettings->GetValue(strKey, value) && VectorContains(value, nEvent);
}

// The order of this list is the page order, and its positions are the accordion's page indexes.
// Entries that are null, not a map, empty or without an id are dropped. Without a settings table,
// neither the shown-today nor the switched-off test applies.
void CTalvekWelcomeScreen::BuildAvailablePagesList()
{
    m_vecAvailablePages.clear();
    const CKtvVariant* pPages = dbread::Find(m_varConfiguration, "pages");
    if (!dbread::IsVector(pPages))
        return;
    for (const auto& spEntry : pPages->AsVector()) {
        if (!spEntry || !dbread::IsMap(spEntry.get()) || spEntry->AsMap().empty())
            continue;
        const std::string strId = EntryText(*spEntry, "id").c_str();
        if (strId.empty())
            continue;
        if (m_pUserSettings) {
            // Each reason to skip has its own override flag: forceShowForToday doesn't bring back
            // a page that was switched off, and forceShowForDoNotShow doesn't bring back one
            // already shown today.
            if (IsShownToday(*spEntry) && !EntryFlag(*spEntry, "forceShowForToday"))
                continue;
            if (IsSwitchedOff(*spEntry) && !EntryFlag(*spEntry, "forceShowForDoNotShow"))
                continue;
        }
        // Reuses a page created during an earlier show. Otherwise the pointer stays null until
        // GetPageInstance creates the page.
        auto it = m_mapPageInstances.find(strId);
        m_vecAvailablePages.push_back({strId, spEntry, it == m_mapPageInstances.end() ? nullptr : it->second.get()});
    }
}

// Returns true only if the visibility changed; a repeated call, a missing stage or a failed show
// gives false.
bool CTalvekWelcomeScreen::Show(bool bShow)
{
    if (!m_pStage || bShow == m_bVisible)
        return false;
    // A local copy ensures that the stage unlocked is the one that was locked.
    libzarn::IStage* pStage = m_pStage;
    pStage->Lock();
    if (bShow) {
        BuildAvailablePagesList();
        if (!m_vecAvailablePages.empty())
            AssignObjects(pStage, CTalvekWelcomeScreenPageBase::DeviceOrientation());
        // The pages, the box and the settings all follow the accordion's page: without it nothing is shown.
        if (m_vecAvailablePages.empty() || !m_pCurrentSet || !m_pCurrentSet->spAccordion || !m_pCurrentSet->spContainer) {
            m_vecAvailablePages.clear();
            m_varShowParams = CKtvVariant();
            pStage->Unlock();
            return false;
        }
        // The page list and the object set must be ready before the adapter is attached, as the
        // pages come from that list.
        m_pCurrentSet->spAccordion->SetPagesAdapter(m_spAdapter);
        m_pCurrentSet->spAccordion->SetCurrentPageIndex(0);
        // Also records the first page as shown today, which keeps it out of the next list unless
        // forceShowForToday is set.
        UpdateControlsVisibility();
        m_pCurrentSet->spContainer->SetVisible(true);
    } else {
        m_varShowParams = CKtvVariant();
        // Must run before the list is cleared, because it finds the pages through that list. The
        // instances stay in m_mapPageInstances for the next show.
        HidePages();
        if (m_pCurrentSet && m_pCurrentSet->spAccordion)
            m_pCurrentSet->spAccordion->SetPagesAdapter(nullptr);
        m_vecAvailablePages.clear();
        if (m_pCurrentSet)
            SetVisible(m_pCurrentSet->spContainer, false);
    }
    m_bVisible = bShow;
    pStage->Unlock();
    // The XOR flips the lowest bit when the screen was shown, so the shown and hidden ids must
    // form a pair that differs in that bit alone: a hidden id of 100 would give 101 for shown. The
    // message is posted after the unlock, with m_bVisible already updated.
    pStage->PostFrameworkMessage(GM_KTVPOKER_WELCOME_SCREEN_HIDDEN ^ (m_bVisible ? 1 : 0), CKtvVariant());
    return true;
}

void CTalvekWelcomeScreen::HidePages()
{
    for (const SAvailablePage& page : m_vecAvailablePages) {
        if (page.pPage)
            page.pPage->Show(false);
    }
}

// An empty suffix finds the container itself; the other objects are named by the container id plus
// their suffix.
std::shared_ptr<libzarn::IDisplayObject> CTalvekWelcomeScreen::Find(libzarn::IStage* pStage, const char* pszSuffix) const
{
    return pStage->GetDisplayObjectPtr(m_strContainerId + pszSuffix);
}

// False means that the swap could not be tried for lack of a parent, creator or definitions. A
// missing layout definition, or one that yields no object, gives true and leaves the existing
// container in use. Orientation 2 takes the landscape definition, every other value the portrait
// one.
bool CTalvekWelcomeScreen::ReplaceLayout(libzarn::IStage* pStage, int nOrientation)
{
    std::shared_ptr<libzarn::IDisplayObject> spPlaceholder = Find(pStage, "");
    libzarn::IDisplayObject* pParent = spPlaceholder ? spPlaceholder->GetParent() : nullptr;
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    if (!pParent || !pCreator || !m_pDefinitions)
        return false;
    CKtvVariant definition;
    const TKtvString<char> strName = m_strScreenLayoutPrefix + (nOrientation == 2 ? "Landscape" : "Portrait");
    if (!m_pDefinitions->GetParameter(strName, definition) || !dbread::IsMap(&definition))
        return true;
    // The new layout has to carry the container id, because AssignObjects looks it up by that id
    // right afterwards.
    if (std::shared_ptr<libzarn::IDisplayObject> spLayout = pCreator->CreateDisplayObjectFromDefWithChildren(definition))
        pParent->ReplaceChild(spPlaceholder.get(), spLayout, true);
    return true;
}

// Keeps one object set per stage, and a set whose container was found is reused as it is. If the
// container was missing, the next call repeats the lookups without replacing the layout again.
// m_pCurrentSet points into the map, so the current entry must not be erased.
void CTalvekWelcomeScreen::AssignObjects(libzarn::IStage* pStage, int nOrientation)
{
    if (!pStage)
        return;
    auto it = m_mapObjectsSets.find(pStage);
    if (it != m_mapObjectsSets.end() && it->second.spContainer) {
        m_pCurrentSet = &it->second;
        return;
    }
    if (it == m_mapObjectsSets.end()) {
        if (!m_strScreenLayoutPrefix.empty() && !ReplaceLayout(pStage, nOrientation))
            return;
        it = m_mapObjectsSets.emplace(pStage, SDisplayObjectsSet()).first;
    }
    SDisplayObjectsSet& set = it->second;
    set.spContainer = Find(pStage, "");
    if (set.spContainer) {
        set.spCloseButton = Find(pStage, "ButtonClose");
        set.spPrevPageButton = Find(pStage, "ButtonPrevPage");
        set.spNextPageButton = Find(pStage, "ButtonNextPage");
        set.spTouchCover = Find(pStage, "PreventTouchCover");
        set.spAccordion = std::dynamic_pointer_cast<ktvpokerlib::CGameLabSectionPagesAccordion>(Find(pStage, "AccordionCtrl"));
        set.spCheckBox = std::dynamic_pointer_cast<ktvpokerlib::CCheckBox2Frame>(Find(pStage, "CheckboxDoNotShow"));
        set.spCheckBoxLabel = Find(pStage, "TextLabelCheckboxDoNotShow");
        // Drops a label that is not a text field, so that UpdateControlsVisibility can use the
        // queried interface without a null check.
        if (set.spCheckBoxLabel && !set.spCheckBoxLabel->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
            set.spCheckBoxLabel.reset();
        // Reached once per set, since later calls return early above; the listeners are therefore
        // not added twice.
        if (set.spAccordion)
            AddAccordionListeners(set.spAccordion.get());
    }
    m_pCurrentSet = &set;
}

// One pair of listeners serves the accordions of all stages. Keeping the same two objects lets the
// destructor remove them from every set.
void CTalvekWelcomeScreen::AddAccordionListeners(ktvpokerlib::CGameLabSectionPagesAccordion* pAccordion)
{
    using Accordion = ktvpokerlib::CGameLabSectionPagesAccordion;
    if (!m_spChangeStartedListener) {
        m_spChangeStartedListener =
            libzarn::CEventListener::Create(Accordion::EVENT_PAGE_CHANGE_STARTED, [this](libzarn::IEvent*) { OnPageChangeStarted(); });
        m_spChangeFinishedListener =
            libzarn::CEventListener::Create(Accordion::EVENT_PAGE_CHANGE_FINISHED, [this](libzarn::IEvent*) { OnPageChangeFinished(); });
    }
    pAccordion->AddEventListener(m_spChangeStartedListener);
    pAccordion->AddEventListener(m_spChangeFinishedListener);
}

void CTalvekWelcomeScreen::OnPageChangeStarted()
{
    if (!m_pCurrentSet)
        return;
    // While the accordion moves, the cover is up and the arrows and checkbox are hidden, so they
    // can't act on an index that is still changing. OnPageChangeFinished reverses this.
    SetVisible(m_pCurrentSet->spTouchCover, true);
    SetVisible(m_pCurrentSet->spPrevPageButton, false);
    SetVisible(m_pCurrentSet->spNextPageButton, false);
    if (m_pCurrentSet->spCheckBox)
        m_pCurrentSet->spCheckBox->SetVisible(false);
}

void CTalvekWelcomeScreen::OnPageChangeFinished()
{
    if (!m_pCurrentSet)
        return;
    SetVisible(m_pCurrentSet->spTouchCover, false);
    UpdateControlsVisibility();
}

// Creates a page the first time it is asked for and remembers it by id, so two entries with the
// same id share one instance. If Create fails, nothing is stored and the next call tries again.
ITalvekWelcomeScreenPage* CTalvekWelcomeScreen::GetPageInstance(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetAvailablePagesCount())
        return nullptr;
    SAvailablePage& record = m_vecAvailablePages[static_cast<size_t>(nIndex)];
    if (record.pPage)
        return record.pPage;
    if (auto it = m_mapPageInstances.find(record.strId); it != m_mapPageInstances.end())
        return record.pPage = it->second.get();
    std::unique_ptr<ITalvekWelcomeScreenPage> upPage;
    if (record.strId == DAILY_SPECIALS_PAGE_ID)
        upPage = std::make_unique<CTalvekWelcomeScreenDailySpecialsPage>();
    else
        upPage = std::make_unique<CTalvekWelcomeScreenPageBase>();
    CKtvVariant params;
    if (record.spEntry && dbread::IsMap(record.spEntry.get()) && !record.spEntry->AsMap().empty()) {
        // The prefixes given in the entry win; those of the screen fill in just the missing ones.
        params.CopyFrom(*record.spEntry);
        if (!params.KeyExists("prefixPageBaseDefId"))
            params.AddToMap("prefixPageBaseDefId", m_strPageBasePrefix);
        if (!params.KeyExists("prefixPageBookmarkDefId"))
            params.AddToMap("prefixPageBookmarkDefId", m_strPageBookmarkPrefix);
    }
    upPage->SetCreationParams(params);
    std::shared_ptr<libzarn::IDisplayObject> spAccordion = m_pCurrentSet ? m_pCurrentSet->spAccordion : nullptr;
    if (!upPage->Create(spAccordion, m_pDefinitions))
        return nullptr;
    // The raw pointer is taken before the move. The map owns the page, so the pointer in the list
    // stays valid as long as the map entry does.
    record.pPage = upPage.get();
    m_mapPageInstances[record.strId] = std::move(upPage);
    return record.pPage;
}

// Besides setting the controls, this marks the current page as shown today, so a call has a
// lasting effect. With three pages, index 0 shows the next arrow, 1 both arrows and 2 the previous
// one; an empty list shows neither.
void CTalvekWelcomeScreen::UpdateControlsVisibility()
{
    if (!m_pCurrentSet)
        return;
    SDisplayObjectsSet& set = *m_pCurrentSet;
    const int n = GetAvailablePagesCount();
    const int i = set.spAccordion ? set.spAccordion->GetCurrentPageIndex() : 0;
    SetVisible(set.spPrevPageButton, n >= 1 && (!set.spAccordion || i > 0));
    SetVisible(set.spNextPageButton, n >= 1 && (!set.spAccordion || i < n - 1));
    if (i < 0 || i >= n) {
        if (set.spCheckBox)
            set.spCheckBox->SetVisible(false);
        return;
    }
    const SAvailablePage& record = m_vecAvailablePages[static_cast<size_t>(i)];
    if (record.pPage && set.spCheckBox) {
        TKtvString<char> strLabel;
        // The checkbox is visible only if the layout has a label for it and the page supplies a
        // text.
        const bool bLabel = set.spCheckBoxLabel && record.pPage->GetDoNotShowCheckBoxTextLabel(strLabel);
        if (bLabel) {
            static_cast<libzarn::ITextField*>(set.spCheckBoxLabel->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                ->SetText(strLabel);
        }
        set.spCheckBox->SetVisible(bLabel);
    }
    if (!m_pUserSettings || !record.spEntry)
        return;
    // Happens for the page the accordion stands on. Pages the user did not reach are not marked
    // and can still appear later the same day.
    StoreShowTime(*record.spEntry);
    if (set.spCheckBox)
        set.spCheckBox->SetSelectedState(IsTickedForEntry(record));
}

void CTalvekWelcomeScreen::StoreShowTime(const CKtvVariant& entry)
{
    const TKtvString<char> strKey = EntryText(entry, "settingsKeyShowTime");
    // The check for a negative day start must come before the cast, which would turn -1 into a
    // huge unsigned number.
    const int64_t nToday = TodayStart();
    if (!strKey.empty() && nToday >= 0)
        m_pUserSettings->SetValue(strKey, CKtvVariant(static_cast<uint64_t>(nToday)));
}

// Switched-off pages are normally left out of the list, so a tick is seen on pages forced in by
// forceShowForDoNotShow or switched off while the screen is open.
bool CTalvekWelcomeScreen::IsTickedForEntry(const SAvailablePage& record) const
{
    return record.strId != DAILY_SPECIALS_PROVIDER_ID && record.spEntry && IsSwitchedOff(*record.spEntry);
}

// Returns 0 for a handled message and -1 for one that nobody took. The screen's own controls come
// first, and what they don't use is offered to the pages.
int CTalvekWelcomeScreen::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload)
{
    if (!m_bVisible || !m_pCurrentSet || !m_pStage)
        return -1;
    SDisplayObjectsSet& set = *m_pCurrentSet;
    if (nId == ktvpokerlib::ZRM_KTVPOKERLIB_GAME_LAB_ACCORDION_CHANGED && pSender && pSender == set.spAccordion.get()) {
        UpdateControlsVisibility();
        return 0;
    }
    // The sender must not be null: a control missing from the layout is null too, and the two
    // would compare as equal. A click on the container itself closes the screen, just like the
    // close button.
    if (nId == ZRM_LCLICK_END && pSender) {
        if (pSender == set.spCloseButton.get() || pSender == set.spContainer.get()) {
            Show(false);
            return 0;
        }
        if ((pSender == set.spPrevPageButton.get() || pSender == set.spNextPageButton.get()) && set.spAccordion) {
            m_pStage->Lock();
            const int i = set.spAccordion->GetCurrentPageIndex();
            // The new index is not checked against the range here; UpdateControlsVisibility hides
            // the previous arrow on the first page and the next arrow on the last.
            set.spAccordion->SetCurrentPageIndex(pSender == set.spPrevPageButton.get() ? i - 1 : i + 1);
            UpdateControlsVisibility();
            m_pStage->Unlock();
            return 0;
        }
        if (pSender == set.spCheckBox.get()) {
            OnCheckBoxClicked();
            return 0;
        }
    }
    return OfferToPages(pSender, nId, payload);
}

// Relies on OnMessage having checked m_pCurrentSet. The state read from the checkbox is stored as
// the user's choice for the active event; without an active event there is no id to store, so
// nothing is written.
void CTalvekWelcomeScreen::OnCheckBoxClicked()
{
    SDisplayObjectsSet& set = *m_pCurrentSet;
    const int i = set.spAccordion ? set.spAccordion->GetCurrentPageIndex() : -1;
    if (i < 0 || i >= GetAvailablePagesCount() || !m_pUserSettings || !set.spCheckBox)
        return;
    const SAvailablePage& record = m_vecAvailablePages[static_cast<size_t>(i)];
    const bool bTicked = set.spCheckBox->GetSelectedState();
    const int32_t nEvent = ActiveEventId();
    if (!record.spEntry || record.strId == DAILY_SPECIALS_PROVIDER_ID || nEvent <= 0)
        return;
    const TKtvString<char> strKey = EntryText(*record.spEntry, "settingsKeyDoNotShow");
    if (!strKey.empty())
        StoreDoNotShow(strKey, nEvent, bTicked);
}

void CTalvekWelcomeScreen::StoreDoNotShow(const TKtvString<char>& strKey, int32_t nEventId, bool bTicked)
{
    CKtvVariant value;
    if (!m_pUserSettings->GetValue(strKey, value)) {
        // Unticking with no stored value has nothing to remove, so no empty list is written.
        if (!bTicked)
            return;
        CKtvVariant fresh;
        fresh.AddToVector(static_cast<int>(nEventId));
        m_pUserSettings->SetValue(strKey, fresh);
        return;
    }
    CKtvVariant::VariantVector vecIds;
    // A stored value that is not a vector counts as an empty list and is overwritten below.
    if (dbread::IsVector(&value))
        vecIds = value.AsVector();
    auto itFound = std::find_if(vecIds.begin(), vecIds.end(), [nEventId](const auto& spElement) {
        return spElement && dbread::IsNumber(spElement.get()) && dbread::Int64(spElement.get()) == nEventId;
    });
    // New ids go to the end, which makes the front the oldest and the part cut off when the list
    // is too long. Ticking 9 in a list of 5 and 7 gives 5, 7, 9; ticking 5 again changes nothing
    // and doesn't move it.
    if (itFound != vecIds.end() && !bTicked)
        vecIds.erase(itFound);
    else if (itFound == vecIds.end() && bTicked)
        vecIds.push_back(std::make_shared<CKtvVariant>(static_cast<int>(nEventId)));
    // Synced settings stay small: only the newest ids are kept.
    if (vecIds.size() > MAX_DO_NOT_SHOW_EVENTS)
        vecIds.erase(vecIds.begin(), vecIds.end() - static_cast<std::ptrdiff_t>(MAX_DO_NOT_SHOW_EVENTS));
    CKtvVariant stored;
    stored.CopyFrom(vecIds);
    m_pUserSettings->SetValue(strKey, stored);
}

// Asks the created pages in list order, not just the current one, and stops at the first that
// returns 0. Pages without an instance are skipped.
int CTalvekWelcomeScreen::OfferToPages(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload)
{
    libzarn::IStage* pStage = m_pStage;
    pStage->Lock();
    int nResult = -1;
    for (const SAvailablePage& page : m_vecAvailablePages) {
        if (page.pPage && page.pPage->OnMessage(pSender, nId, payload) == 0) {
            nResult = 0;
            break;
        }
    }
    pStage->Unlock();
    return nResult;
}

void CTalvekWelcomeScreen::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (!m_bVisible)
        return;
    for (const SAvailablePage& page : m_vecAvailablePages) {
        if (page.pPage)
            page.pPage->OnBeforeOrientationChanged(eOrientation);
    }
    if (!m_pCurrentSet)
        return;
    if (m_pCurrentSet->spAccordion) {
        // During a page change the target index is saved instead of the current one: moving from
        // page 1 to 2 saves 2. A negative next index falls back to the current page. The index is
        // read before the adapter is removed, while the accordion still has its pages.
        const int nNext = m_pCurrentSet->spAccordion->GetNextCurrentPageIndex();
        m_nSavedPageIndex = nNext >= 0 ? nNext : m_pCurrentSet->spAccordion->GetCurrentPageIndex();
        m_pCurrentSet->spAccordion->SetPagesAdapter(nullptr);
    }
    SetVisible(m_pCurrentSet->spContainer, false);
}

void CTalvekWelcomeScreen::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage)
{
    // Stored even while the screen is hidden, so that the next Show works on the new stage. A null
    // stage makes Show and OnMessage do nothing.
    m_pStage = pStage;
    if (!m_bVisible || !pStage)
        return;
    AssignObjects(pStage, static_cast<int>(eOrientation));
    if (m_pCurrentSet && m_pCurrentSet->spAccordion) {
        // The page list was not rebuilt, so the saved index still refers to the same page. The
        // adapter has to be back before the index is set.
        m_pCurrentSet->spAccordion->SetPagesAdapter(m_spAdapter);
        m_pCurrentSet->spAccordion->SetCurrentPageIndex(m_nSavedPageIndex);
    }
    UpdateControlsVisibility();
    for (const SAvailablePage& page : m_vecAvailablePages) {
        if (page.pPage)
            page.pPage->OnOrientationChanged(eOrientation, pStage);
    }
    // The container is shown last, once the accordion, controls and pages have been updated for
    // the new orientation.
    if (m_pCurrentSet)
        SetVisible(m_pCurrentSet->spContainer, true);
}
