/*
 * Supplies the cash-game part of each ticket cell: the name, the label image and the status line.
 * Initialize checks the layout definitions before handing over to the base class, and the
 * localised texts are read from the configuration step and again on each change notice. StatusLine
 * then picks one of those texts for a record, or null when the line is to be hidden. Since it
 * returns pointers to stored strings, the texts must not be replaced while a cell is being filled.
 */
#include "client/lobby/tickets/cashGames/CCashGamesTicketsListViewDataProvider.h"

#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/db/DBValueReaders.h"
#include "shared/text/KtvStringUtils.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using Provider = CCashGamesTicketsListViewDataProvider;

namespace {

// These values are compared with a record's nStatus, so they must match the statuses the page puts
// into its stacks.
constexpr int32_t STATUS_ACTIVE = 0;
constexpr int32_t STATUS_INPLAY = 1;
constexpr int32_t STATUS_CLEARED = 2;
constexpr int32_t STATUS_EXPIRED = 3;

bool IsFilledMap(const CKtvObject& definitions, const TKtvString<char>& strName)
{
    CKtvVariant value;
    // A missing entry, one that is not a map and an empty map all count as not filled.
    return definitions.GetParameter(strName, value) && dbread::IsMap(&value) && !value.AsMap().empty();
}

} // namespace

Provider::CCashGamesTicketsListViewDataProvider(CTournamentTicketsViewPage* pPage)
    : CTournamentTicketsListViewDataProvider(pPage)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    // Without the application object the localizer stays null, and Localised then returns empty
    // texts.
    m_pLocalizer = pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr;
}

bool Provider::Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix)
{
    // Missing or empty definitions and an empty prefix fail without a log line.
    if (!pDefinitions || pDefinitions->GetParameters().empty() || strPrefix.empty())
        return false;
    CKtvVariant config;
    if (!pDefinitions->GetParameter(strPrefix + "DataProviderConfig", config)) {
        KtvLogDebug("[CCashGamesTicketsListViewDataProvider::Initialize] Config not found");
        return false;
    }
    if (!IsFilledMap(*pDefinitions, strPrefix + "ItemLandscape")) {
        KtvLogDebug("[CCashGamesTicketsListViewDataProvider::Initialize] Item layout definition for Landscape missed or "
                    "it is empty");
        return false;
    }
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    // Only a desktop device may do without the portrait layout; when no device is available the
    // layout is required.
    if (!IsFilledMap(*pDefinitions, strPrefix + "ItemPortrait") &&
        (!pDevice || pDevice->GetDeviceType() != libzarn::IDevice::DEVICE_TYPE_DESKTOP)) {
        KtvLogDebug("[CCashGamesTicketsListViewDataProvider::Initialize] Item layout definition for Portrait missed or "
                    "it is empty");
        return false;
    }
    return CTournamentTicketsListViewDataProvider::Initialize(pDefinitions, strPrefix);
}

TKtvString<char> Provider::Localised(const char* pszLabel) const
{
    return m_pLocalizer ? m_pLocalizer->GetText(pszLabel, false) : TKtvString<char>();
}

void Provider::ReadCategoryConfig(const CKtvVariant& config)
{
    // A configuration without this key keeps the id already held.
    if (const CKtvVariant* pLangId = dbread::Find(config, "langIdFlopsLeft"))
        m_strFlopsLeftLangId = dbread::String(pLangId);
    ReadLanguageTexts();
}

void Provider::ReadLanguageTexts()
{
    // With no id there is nothing to look up, so the template keeps its value.
    if (!m_strFlopsLeftLangId.empty())
        m_strFlopsLeftTemplate = Localised(m_strFlopsLeftLangId.c_str());
    m_strExpiredText = Localised("myProfile.ticketList.expired");
    m_strCompleteText = Localised("myProfile.ticketList.complete");
}

void Provider::NotifyObserversOnChanged()
{
    // The texts are refreshed first so that observers laying out rows in the base call see the new
    // language.
    ReadLanguageTexts();
    CTournamentTicketsListViewDataProvider::NotifyObserversOnChanged();
}

void Provider::FillCategoryChildren(libzarn::IDisplayObject* /*pCell*/,
                                    const CTournamentTicketsViewPage::__STicketItemData__& record)
{
    if (libzarn::IDisplayObject* pImage = Child(SLOT_CASH_GAME_LABEL))
        pImage->SetVisible(!record.strGameLabel.empty());
    // The game label takes precedence, and a stack without one shows the ticket's own name.
    if (libzarn::CTextField* pName = Text(SLOT_NAME))
        ShowText(pName, record.strGameLabel.empty() ? record.strName : record.strGameLabel);
    if (libzarn::CTextField* pLine = Text(SLOT_FLOPS_LEFT)) {
        const TKtvString<char>* pText = StatusLine(record.nStatus, record.nFlopsLeft);
        if (pText)
            ShowText(pLine, *pText);
        // Visibility is set both ways, so a cell reused for another record does not keep the
        // earlier state.
        pLine->SetVisible(pText != nullptr);
    }
}

const TKtvString<char>* Provider::StatusLine(int32_t nStatus, int32_t nFlopsLeft)
{
    // Expired and cleared are tested before the flops count, so such tickets show their text even
    // with 0 flops left.
    if (nStatus == STATUS_EXPIRED)
        return &m_strExpiredText;
    if (nStatus == STATUS_CLEARED)
        return &m_strCompleteText;
    // An active or in-play ticket with no flops left has no status line, nor has one with an
    // unlisted status.
    if ((nStatus != STATUS_ACTIVE && nStatus != STATUS_INPLAY) || nFlopsLeft == 0)
        return nullptr;
    return &Kept(KEPT_MEMBER, static_cast<uint64_t>(static_cast<int64_t>(nFlopsLeft)), [this, nFlopsLeft] {
        // The temporary string lives until the whole expression ends, so its c_str() stays valid
        // during formatting.
        return FormatStringWithTags(m_strFlopsLeftTemplate.c_str(), std::to_string(nFlopsLeft).c_str());
    });
}
