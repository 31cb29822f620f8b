// The cup series page: configuration, objects per stage, the accordion, the detail blocks from the tournaments
// table, the schedule and header buttons, the textures' loading and orientation changes.

#include "pokerlib/ui/promotions/frenchCup/CFrenchCupPromoViewPage.h"

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/promotions/CCombinedPromotionsView.h"
#include "pokerlib/ui/promotions/frenchCup/CFrenchCupPromoFullViewPopup.h"
#include "pokerlib/ui/promotions/pages/CPromotionPageObjects.h"
#include "pokerlib/utils/CKtvActingMessageIds.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

using Objects = CPromotionPageObjects;

// Runs a promotion page made of an accordion and blocks of tournament facts, with one definition
// for portrait and one for landscape. Create checks the definitions, reads the configuration and
// starts the texture loading, while the page's objects are assigned only when it is shown or the
// orientation changes while visible. The facts come from the tournaments table through a cache
// keyed by stage name. m_nExpanded keeps the open item's index through hiding and orientation
// changes, so the item can be opened again. Messages go to the visible page first, then to the
// loader and last to the full view popup.
float FloatOr(const CKtvVariant& map, const char* pszKey, float fDefault)
{
    const CKtvVariant* pValue = dbread::Find(map, pszKey);
    return dbread::IsNumber(pValue) ? pValue->AsFloat() : fDefault;
}

// Missing patterns, a missing key and a value that is no string all give an empty string. Create
// relies on this to fall back to its default prefix.
TKtvString<char> PathOf(const CKtvVariant* pPatterns, const char* pszKey)
{
    const CKtvVariant* pValue = dbread::IsMap(pPatterns) ? dbread::Find(*pPatterns, pszKey) : nullptr;
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING ? pValue->AsString() : TKtvString<char>();
}

} // namespace

// A tournament that is no map gives an untouched STourInfo. The bounty is nested one level deeper
// than the other values, under "value" in its own map.
CFrenchCupPromoViewPage::STourInfo CFrenchCupPromoViewPage::TourInfoFrom(const CKtvVariant& tournament)
{
    STourInfo info;
    if (!dbread::IsMap(&tournament))
        return info;
    info.nStartTime = dbread::Int64(dbread::Find(tournament, "time"));
    info.nBuyIn = dbread::Int64(dbread::Find(tournament, "buyIn"));
    info.nMaxPlayers = dbread::Int(dbread::Find(tournament, "maximumPlayers"));
    if (const CKtvVariant* pBounty = dbread::Find(tournament, "bounty"); dbread::IsMap(pBounty))
        info.nBounty = dbread::Int64(dbread::Find(*pBounty, "value"));
    return info;
}

CFrenchCupPromoViewPage::CFrenchCupPromoViewPage() = default;

CFrenchCupPromoViewPage::~CFrenchCupPromoViewPage() = default;

// Works once per page. All checks come before the first member is written, so a refused call
// leaves the page as it was and can be repeated.
bool CFrenchCupPromoViewPage::Create(IPromotionProviderItem* pItem,
                                     const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions)
{
    if (!pItem || !pDefinitions || !spContainer || m_bCreated || !spContainer->GetID() || !*spContainer->GetID())
        return false;
    const CKtvVariant* pCustom = pItem->GetPromotionProviderItemCustomDefData();
    TKtvString<char> strPrefix = PathOf(pCustom, "containerDefPrefix");
    if (strPrefix.empty())
        strPrefix = "defFrenchCupPromoView";
    const CKtvVariant configuration = Objects::Definition(pDefinitions, strPrefix + "Configuration");
    if (!dbread::IsMap(&configuration))
        return false;
    const CKtvVariant landscape = Objects::Definition(pDefinitions, strPrefix + "Landscape");
    const CKtvVariant portrait = Objects::Definition(pDefinitions, strPrefix + "Portrait");
    // Landscape is required everywhere, while a missing portrait definition is accepted only on
    // device type 1.
    if (landscape.GetType() == CKtvVariant::Type::NONE ||
        (portrait.GetType() == CKtvVariant::Type::NONE && Objects::DeviceType() != 1))
        return false;
    // Portrait must be at 0 and landscape at 1, the positions AssignObjects reads.
    m_aDefinitions[0] = portrait;
    m_aDefinitions[1] = landscape;
    ReadConfiguration(configuration);
    // The item is kept as a plain pointer and asked again for the banner, so it must outlive the
    // page.
    m_pItem = pItem;
    m_pLocalizer = Objects::DefaultLocalizer();
    m_spFormatter = CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
    m_strContainerId = spContainer->GetID();
    m_pStage = spContainer->GetStage();
    // The loader exists only when there are textures to load, and HandleLoaderNotice deletes it
    // when its notice arrives. Owner and list are set before the loading starts.
    if (const CKtvVariant* pTextures = dbread::Find(configuration, "textures"); dbread::VectorSize(pTextures) > 0) {
        m_upLoader = std::make_unique<CCachedAssetsLoadingHelper>();
        m_upLoader->SetMessageOwnerObject(m_pStage);
        m_upLoader->SetTexturesList(pTextures->AsVector());
        m_upLoader->StartEnqueueAssetsByCachedFileService();
    }
    m_pDefinitions = pDefinitions;
    m_bCreated = true;
    return true;
}

// Reads the page's configuration first and the application's settings last, so that the settings
// win where both give tags.
void CFrenchCupPromoViewPage::ReadConfiguration(const CKtvVariant& configuration)
{
    m_configuration = configuration;
    // The names refer to the next action: "to close" is the indicator's angle while the item is
    // open, 180 by default, and "to open" its angle while closed, 0 by default.
    m_fRotationToOpen = FloatOr(configuration, "expandDetailIndicatorRotationToOpen", 0.0f);
    m_fRotationToClose = FloatOr(configuration, "expandDetailIndicatorRotationToClose", 180.0f);
    if (const CKtvVariant* pTags = dbread::Find(configuration, "tournamentTags"); dbread::IsMap(pTags)) {
        if (const CKtvVariant* pQuarter = dbread::Find(*pTags, "tagsQuarterFinal"))
            m_quarterFinalTags = *pQuarter;
        if (const CKtvVariant* pFinal = dbread::Find(*pTags, "tagsFinal"))
            m_finalTags = *pFinal;
    }
    // An id that is no number leaves the member's value as it was.
    if (const CKtvVariant* pId = dbread::Find(configuration, "messageIdPageHeaderCustomButton"); dbread::IsNumber(pId))
        m_nHeaderMessageId = pId->AsInt();
    m_strLabelLangId = dbread::String(dbread::Find(configuration, "langIdPageHeaderCustomButtonLabel"));
    if (const CKtvVariant* pSchedule = dbread::Find(configuration, "frenchCupTournamentScheduleTabTags"))
        m_scheduleTags = *pSchedule;
    CKtvVariant* pAppBlock = nullptr;
    if (std::shared_ptr<IKtvCommonDBAppConfigTable> spConfig = CKtvPokerLibHelpersCollection::GetDBTableAppConfig();
        spConfig && spConfig->GetValueRaw("promotionFrenchCup", pAppBlock) && dbread::IsMap(pAppBlock)) {
        // Each tag set is replaced on its own: a settings block with only "tagsFinal" leaves the
        // quarter final tags from the page's configuration in force.
        if (const CKtvVariant* pQuarter = dbread::Find(*pAppBlock, "tagsQuarterFinal"))
            m_quarterFinalTags = *pQuarter;
        if (const CKtvVariant* pFinal = dbread::Find(*pAppBlock, "tagsFinal"))
            m_finalTags = *pFinal;
    }
}

// A refused id is reported as -1. OnVisibleMessage makes the same check, so such an id neither
// reaches the header button nor opens the full view.
int CFrenchCupPromoViewPage::GetCustomButtonMessageId() const
{
    return CKtvActingMessageIds::IsRefused(m_nHeaderMessageId) ? -1 : m_nHeaderMessageId;
}

const TKtvString<char>& CFrenchCupPromoViewPage::GetCustomButtonLabelText() const
{
    // The text is localized on each call, so it follows a change of language. The returned
    // reference is to a member that the next call overwrites.
    m_strLabel = Objects::Localized(m_pLocalizer, m_strLabelLangId);
    return m_strLabel;
}

bool CFrenchCupPromoViewPage::GetPageBannerDefinition(CKtvVariant& out)
{
    return m_pItem && Objects::CopyBannerDefinition(m_pItem->GetPromotionProviderItemCustomDefData(), out);
}

// m_pObjects can be null afterwards, so callers check it before use. The search for the parts runs
// only when AssignSet asks for it through bFind.
void CFrenchCupPromoViewPage::AssignObjects(libzarn::IStage* pStage, int nOrientation)
{
    bool bFind = false;
    m_pObjects = Objects::AssignSet(m_mapObjects, pStage, m_strContainerId, m_aDefinitions[nOrientation == 2 ? 1 : 0],
                                    m_strRootId, bFind);
    if (m_pObjects && bFind)
        FindObjects(*m_pObjects, nOrientation);
}

// Numbered containers are found by id under the root, but the parts inside them by a path from
// their container, and these paths differ between landscape and portrait. Without patterns the
// paths are empty.
void CFrenchCupPromoViewPage::FindObjects(SObjects& objects, int nOrientation)
{
    libzarn::IDisplayObject* pRoot = objects.spRoot.get();
    const CKtvVariant* pAll = dbread::Find(m_configuration, "itemChildrenPatterns");
    const CKtvVariant* pPatterns = dbread::IsMap(pAll) ? dbread::Find(*pAll, nOrientation == 2 ? "landscape" : "portrait")
                                                       : nullptr;
    auto find = [&](const char* pszSuffix) { return Objects::Find(pRoot, m_strRootId + pszSuffix); };
    objects.spOpenFullView = find("OpenFullViewButton");
    objects.spSeeTournaments = find("SeeTournamentsButton");
    objects.spSeeQualifiers = find("SeeQualifiersButton");
    objects.spLogo = find("ImageFrenchCupLogo");
    objects.vecItems.clear();
    // Numbers start at 0 without gaps, since the first missing one ends the list. The position in
    // vecItems is therefore the item's number, which m_nExpanded stores.
    for (int n = 0;; ++n) {
        SItem item;
        item.spContainer = Objects::Find(pRoot, Objects::Numbered(m_strRootId + "ItemContainer", n));
        if (!item.spContainer)
            break;
        item.spContent = Objects::ChildAt(item.spContainer.get(), PathOf(pPatterns, "containerContent"));
        item.spIndicator = Objects::ChildAt(item.spContainer.get(), PathOf(pPatterns, "indicatorExpandDetails"));
        objects.vecItems.push_back(std::move(item));
    }
    objects.mapDetails.clear();
    // The detail blocks have their own numbering, independent of the items. They are keyed by the
    // block object because its tag later tells which tournament stage it shows.
    for (int n = 0;; ++n) {
        std::shared_ptr<libzarn::IDisplayObject> spBlock =
            Objects::Find(pRoot, Objects::Numbered(m_strRootId + "DetailedInfoContainer", n));
        if (!spBlock)
            break;
        SDetail& detail = objects.mapDetails[spBlock];
        detail.spDate = Objects::ChildAt(spBlock.get(), PathOf(pPatterns, "textDateValue"));
        detail.spBuyIn = Objects::ChildAt(spBlock.get(), PathOf(pPatterns, "textBuyinValue"));
        detail.spPlayers = Objects::ChildAt(spBlock.get(), PathOf(pPatterns, "textPlayersValue"));
        detail.spBounty = Objects::ChildAt(spBlock.get(), PathOf(pPatterns, "textBountyValue"));
    }
}

// Returns a pointer into the cache, which the caller doesn't own. Failures are not cached: without
// a table or a matching tournament the result is null, and the next call asks again.
const CFrenchCupPromoViewPage::STourInfo* CFrenchCupPromoViewPage::TourInfo(const TKtvString<char>& strStage)
{
    if (auto it = m_mapTourInfo.find(strStage); it != m_mapTourInfo.end())
        return &it->second;
    std::shared_ptr<IKtvPokerDBTournamentsDataTable> spTable = CKtvPokerLibHelpersCollection::GetDBTournamentsDataTable();
    if (!spTable)
        return nullptr;
    CKtvVariant filter;
    // The filter is made an empty map first; only "qFinal" and "final" add tags to it.
    filter.CopyFrom(CKtvVariant::VariantMap());
    if (strStage == "qFinal")
        filter.AddToMap("tags", m_quarterFinalTags);
    else if (strStage == "final")
        filter.AddToMap("tags", m_finalTags);
    std::vector<CKtvVariant> vecTournaments;
    spTable->GetMttValidList(filter, vecTournaments);
    if (vecTournaments.empty())
        return nullptr;
    // When several tournaments match, the first in the table's list stands for the stage.
    return &(m_mapTourInfo[strStage] = TourInfoFrom(vecTournaments.front()));
}

void CFrenchCupPromoViewPage::FillDetail(const SDetail& detail, const STourInfo& info)
{
    // Without a start time nothing is written at all and the block keeps the texts it had. The
    // other values are each written only when above zero, so a missing bounty leaves its field
    // unchanged while the date is still set.
    if (info.nStartTime <= 0)
        return;
    Objects::SetText(detail.spDate.get(), CKtvPokerLibHelpersCollection::FormatTimestampWithMonthAbbrev(
                                              static_cast<uint64_t>(info.nStartTime), nullptr, 0, 86400, m_pLocalizer));
    if (info.nBuyIn > 0 && m_spFormatter)
        Objects::SetText(detail.spBuyIn.get(), m_spFormatter->FormatEuro(info.nBuyIn, libzarn::FORMAT_AMOUNT_AUTO));
    if (info.nMaxPlayers > 0)
        Objects::SetText(detail.spPlayers.get(), std::to_string(info.nMaxPlayers).c_str());
    if (info.nBounty > 0 && m_spFormatter)
        Objects::SetText(detail.spBounty.get(), m_spFormatter->FormatEuro(info.nBounty, libzarn::FORMAT_AMOUNT_AUTO_GROUPED));
}

// Runs on showing, after an orientation change and on a language change, the last because the date
// text depends on the localizer. Blocks whose tag names no stage are skipped.
void CFrenchCupPromoViewPage::SetupDetailedInfoTexts()
{
    if (!m_pObjects)
        return;
    for (const auto& [spBlock, detail] : m_pObjects->mapDetails) {
        const CKtvVariant& tag = spBlock->GetTag();
        const CKtvVariant* pStage = dbread::IsMap(&tag) ? dbread::Find(tag, "detailedInfoTournamentStage") : nullptr;
        if (!pStage || pStage->GetType() != CKtvVariant::Type::STRING)
            continue;
        if (const STourInfo* pInfo = TourInfo(pStage->AsString()))
            FillDetail(detail, *pInfo);
    }
}

// Changes only what is seen and leaves m_nExpanded alone, which lets hiding and orientation
// changes close an item and still remember it. An index beyond the current layout's items is
// ignored.
void CFrenchCupPromoViewPage::SetItemOpen(size_t nIndex, bool bOpen)
{
    if (!m_pObjects || nIndex >= m_pObjects->vecItems.size())
        return;
    const SItem& item = m_pObjects->vecItems[nIndex];
    Objects::SetVisible(item.spContent.get(), bOpen);
    if (item.spIndicator)
        item.spIndicator->SetRotation(bOpen ? m_fRotationToClose : m_fRotationToOpen);
}

// Keeps at most one item open. With item 2 open, a click on item 0 closes 2 and opens 0; a second
// click on item 0 closes it and sets m_nExpanded to -1.
void CFrenchCupPromoViewPage::ToggleItem(size_t nIndex)
{
    CKtvStageLock lock(m_pStage);
    // The sign is tested before the cast because -1 would turn into a huge unsigned index.
    if (m_nExpanded >= 0 && static_cast<size_t>(m_nExpanded) == nIndex) {
        SetItemOpen(nIndex, false);
        m_nExpanded = -1;
        return;
    }
    if (m_nExpanded >= 0)
        SetItemOpen(static_cast<size_t>(m_nExpanded), false);
    m_nExpanded = static_cast<int32_t>(nIndex);
    SetItemOpen(nIndex, true);
}

// The popup is made on first use and kept only if its Create succeeds, so a failed attempt is
// repeated at the next click. Once made, it is reused for later openings.
void CFrenchCupPromoViewPage::OpenFullView()
{
    CKtvStageLock lock(m_pStage);
    if (!m_spPopup && m_pStage) {
        auto spPopup = std::make_shared<CFrenchCupPromoFullViewPopup>();
        std::shared_ptr<libzarn::IDisplayObject> spPlaceholder = m_pStage->GetDisplayObjectPtr(std::string("frenchCupFullViewPopup"));
        if (spPlaceholder && spPopup->Create(spPlaceholder, m_pDefinitions))
            m_spPopup = std::move(spPopup);
    }
    if (m_spPopup)
        m_spPopup->Show(true);
}

// The schedule gets its filter tags first, and then the promotions view is told to hide.
void CFrenchCupPromoViewPage::OpenSchedule()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (!pBoss)
        return;
    CKtvVariant payload;
    payload.AddToMap("tags", m_scheduleTags);
    pBoss->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_MTT_SCHEDULE_FILTER, payload);
    pBoss->BroadcastFrameworkMessage(CCombinedPromotionsView::ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_HIDE, CKtvVariant());
}

bool CFrenchCupPromoViewPage::Show(bool bShow)
{
    if (bShow == m_bVisible)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow) {
        AssignObjects(m_pStage, Objects::DeviceOrientation());
        // m_bVisible is still false here, so a later Show(true) isn't refused as a repetition and
        // tries again.
        if (!m_pObjects)
            return false;
        SetupDetailedInfoTexts();
    } else if (m_spPopup) {
        // Hiding the page also closes its full view, which would otherwise stay open without the
        // page.
        m_spPopup->Show(false);
    }
    if (m_pObjects) {
        Objects::SetVisible(m_pObjects->spRoot.get(), bShow);
        // On hiding, the open item is closed in the layout but its index is kept, so the next
        // showing opens it again.
        if (m_nExpanded >= 0)
            SetItemOpen(static_cast<size_t>(m_nExpanded), bShow);
    }
    m_bVisible = bShow;
    return true;
}

// Hides the old layout while m_pObjects still refers to it. m_bVisible and m_nExpanded stay as
// they are, for OnOrientationChanged to restore the page from them.
void CFrenchCupPromoViewPage::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (m_bVisible && m_pObjects) {
        CKtvStageLock lock(m_pStage);
        Objects::SetVisible(m_pObjects->spRoot.get(), false);
        if (m_nExpanded >= 0)
            SetItemOpen(static_cast<size_t>(m_nExpanded), false);
    }
    if (m_spPopup)
        m_spPopup->OnBeforeOrientationChanged(eOrientation);
}

void CFrenchCupPromoViewPage::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                   libzarn::IStage* pStage)
{
    // The popup is told even when the page is hidden, because it is kept between openings and
    // needs the new stage for the next one.
    if (m_spPopup)
        m_spPopup->OnOrientationChanged(eOrientation, pStage);
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    CKtvStageLock lock(m_pStage);
    AssignObjects(m_pStage, static_cast<int>(eOrientation));
    if (!m_pObjects)
        return;
    // The new stage can have its own detail blocks, so the texts are filled before the root
    // becomes visible.
    SetupDetailedInfoTexts();
    Objects::SetVisible(m_pObjects->spRoot.get(), true);
    if (m_nExpanded >= 0)
        SetItemOpen(static_cast<size_t>(m_nExpanded), true);
}

// Recognizes the end of this page's own texture loading in two forms: a notice with a sender,
// whose payload is the loader's address, and a framework notice without sender, whose payload is
// the transaction number. Notices about other loaders don't match and are left to other receivers.
bool CFrenchCupPromoViewPage::HandleLoaderNotice(libzarn::IDisplayObject* pSender, int nMessageId,
                                                 const CKtvVariant& payload)
{
    if (!m_upLoader)
        return false;
    bool bOwn = false;
    if (pSender && nMessageId == CCachedAssetsLoadingHelper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE) {
        // The address in the payload is only compared and never followed.
        bOwn = (pSender == m_pStage || pSender->GetStage() == m_pStage) &&
               payload.GetType() == CKtvVariant::Type::VOID_P && payload.AsVoidP() == static_cast<void*>(m_upLoader.get());
    } else if (!pSender && (nMessageId == libzarn::ZRM_ASSETS_LOAD_COMPLETED || nMessageId == libzarn::ZRM_ASSETS_LOAD_CANCELED)) {
        const int64_t nTransaction = m_upLoader->GetTransactionId();
        // Requiring a number above zero keeps a payload of 0 from matching a loader that has no
        // transaction yet.
        bOwn = dbread::IsNumber(&payload) && nTransaction > 0 && dbread::Int64(&payload) == nTransaction;
    }
    if (bOwn)
        m_upLoader.reset();
    return bOwn;
}

// The caller must make sure that m_pObjects is set, since the click branch uses it unchecked.
int CFrenchCupPromoViewPage::OnVisibleMessage(libzarn::IDisplayObject* pSender, int nMessageId)
{
    if (pSender && nMessageId == m_nHeaderMessageId && !CKtvActingMessageIds::IsRefused(m_nHeaderMessageId)) {
        OpenFullView();
        return MESSAGE_CONSUMED;
    }
    if (pSender && nMessageId == libzarn::ZRM_LCLICK_END) {
        if (pSender == m_pObjects->spSeeTournaments.get() || pSender == m_pObjects->spSeeQualifiers.get()) {
            OpenSchedule();
            return MESSAGE_CONSUMED;
        }
        for (size_t n = 0; n < m_pObjects->vecItems.size(); ++n) {
            if (m_pObjects->vecItems[n].spContainer.get() == pSender) {
                ToggleItem(n);
                return MESSAGE_CONSUMED;
            }
        }
    }
    // The language notice isn't consumed, so the popup and other receivers still get it after the
    // texts are renewed.
    if (!pSender && nMessageId == libzarn::ZRM_LANGUAGE_CHANGED) {
        CKtvStageLock lock(m_pStage);
        SetupDetailedInfoTexts();
    }
    return MESSAGE_PASSED_ON;
}

// Clicks and the header button count only while the page is visible, but loader notices are
// handled while hidden too, since loading starts in Create.
int CFrenchCupPromoViewPage::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    if (m_bVisible && m_pObjects && OnVisibleMessage(pSender, nMessageId) == MESSAGE_CONSUMED)
        return MESSAGE_CONSUMED;
    if (HandleLoaderNotice(pSender, nMessageId, payload))
        return MESSAGE_CONSUMED;
    if (m_spPopup)
        return m_spPopup->OnMessage(pSender, nMessageId, payload) == MESSAGE_CONSUMED ? MESSAGE_CONSUMED : MESSAGE_PASSED_ON;
    return MESSAGE_PASSED_ON;
}

} // namespace ktvpokerlib
