// The last-played cash game tile: its texts, the pool refresh and the click.

#include "client/lobby/dashboard/widgets/CDashboardWidgetControlLastPlayedCashGame.h"

#include <string>

#include "client/services/dashboard/DashboardMessageIds.h"
#include "client/services/dashboard/IKtvPokerDashboardViewServiceWidgetProvider.h"
#include "client/services/dashboard/providers/DashboardValueReaders.h"
#include "client/services/dashboard/providers/IDashboardWidgetProviderLastPlayedGame.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTable.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

namespace dbread = ktvpokerlib::dbread;

namespace {

// Whether the pools message's id list names the game.
bool PoolsNameGame(const CKtvVariant& payload, uint32_t uGame)
{
    // A payload that is not a list names no game, so the caller leaves the counter as it is.
    if (!dbread::IsVector(&payload))
        return false;
    for (const auto& spId : payload.AsVector())
        if (dashboard::GameIdOf(spId.get()) == uGame)
            return true;
    return false;
}

} // namespace

// The table is kept as a raw pointer that this class never frees, so it must outlive the tile.
// Without a database it stays null, and the tile then never finds a game to show.
CDashboardWidgetControlLastPlayedCashGame::CDashboardWidgetControlLastPlayedCashGame()
    : m_spFormatter(CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter())
{
    if (const std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> spDb = CKtvPokerLibApplicationFactory::GetAppDatabase())
        m_pCashGames = ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvPokerDBCashGamesTable>(*spDb);
}

CDashboardWidgetControlLastPlayedCashGame::~CDashboardWidgetControlLastPlayedCashGame() = default;

bool CDashboardWidgetControlLastPlayedCashGame::ReadConfigurationValues(const CKtvVariant& configuration)
{
    if (!CDashboardViewWidgetControlBase::ReadConfigurationValues(configuration))
        return false;
    void* pInterface = nullptr;
    // The interface is needed to learn the game id, so a provider without it fails the
    // configuration.
    if (!m_pProvider || !m_pProvider->QueryInterface(IDashboardWidgetProviderLastPlayedGame::IID, &pInterface))
        return false;
    m_pLastPlayedProvider = static_cast<IDashboardWidgetProviderLastPlayedGame*>(pInterface);
    return true;
}

std::unique_ptr<CDashboardViewWidgetControlBase::SDisplayObjectsSet>
CDashboardWidgetControlLastPlayedCashGame::CreateDisplayObjectsSet()
{
    return std::make_unique<SCashGameSet>();
}

void CDashboardWidgetControlLastPlayedCashGame::AssignAdditionalObjects(libzarn::IStage*,
                                                                        libzarn::IDevice::eDeviceOrientation,
                                                                        SDisplayObjectsSet& set)
{
    // CreateDisplayObjectsSet makes the set as an SCashGameSet, which is what allows this cast.
    auto& cashSet = static_cast<SCashGameSet&>(set);
    cashSet.spBuyIn = FindTextBelowRoot("TextBuyInValue");
    cashSet.spName = FindTextBelowRoot("TextGameName");
    cashSet.spPlayers = FindTextBelowRoot("TextPlayersCount");
}

// UpdateWidgetControlUI passes the record it has just read; the pools message passes null, and the
// record is then looked up by m_uShownGame.
void CDashboardWidgetControlLastPlayedCashGame::UpdatePlayersCounter(
    const ktvpokerlib::__SCashGameDBTableRecord__* pRecord)
{
    if (!m_pSet)
        return;
    const std::shared_ptr<libzarn::CTextField>& spPlayers = static_cast<SCashGameSet*>(m_pSet)->spPlayers;
    // With neither a record nor a way to find one the text is left alone. A lookup that is tried
    // and fails does write a count, namely 0.
    if (!spPlayers || (!pRecord && (m_uShownGame == 0 || !m_pCashGames)))
        return;
    // Declared outside the lookup because pRecord may point at it until the count has been read.
    ktvpokerlib::__SCashGameDBTableRecord__ found;
    if (!pRecord && m_pCashGames->GetCashGameRecord(m_uShownGame, found))
        pRecord = &found;
    // The players are the sum of both pool counts, so 3 and 4 show as "7". Each is widened first
    // so that the sum cannot overflow the narrower type.
    const int64_t llPlayers = pRecord ? static_cast<int64_t>(pRecord->m_arrPoolCounts[0]) +
                                            static_cast<int64_t>(pRecord->m_arrPoolCounts[1])
                                      : 0;
    spPlayers->SetText(std::to_string(llPlayers).c_str());
}

// The texts are filled only when the game changes, with m_uShownGame as the memory of what is
// drawn. The hooks that reset it to 0 on hiding and before an orientation change therefore force a
// full refill at the next update.
void CDashboardWidgetControlLastPlayedCashGame::UpdateWidgetControlUI()
{
    CDashboardViewWidgetControlBase::UpdateWidgetControlUI();
    if (!m_pSet)
        return;
    const auto& set = *static_cast<SCashGameSet*>(m_pSet);
    const uint32_t uGame = m_pLastPlayedProvider ? m_pLastPlayedProvider->GetGameId() : 0;
    if (uGame != m_uShownGame) {
        ktvpokerlib::__SCashGameDBTableRecord__ record;
        if (uGame != 0 && m_pCashGames && m_pCashGames->GetCashGameRecord(uGame, record)) {
            if (m_spFormatter)
                SetTextOf(set.spBuyIn, m_spFormatter->FormatEuro(record.m_llMaxBuyIn, libzarn::FORMAT_AMOUNT_AUTO));
            SetTextOf(set.spName, record.m_strName);
            // The id is stored only once its record was found. If the provider names game 42 and
            // the table lacks it, this stays 0, so 42 still differs from it and a later list
            // update tries again.
            m_uShownGame = uGame;
            UpdatePlayersCounter(&record);
        } else {
            m_uShownGame = 0;
        }
    }
    if (set.spRoot) {
        // The base update has just run, and this can only take touch away from what it left, never
        // grant it.
        set.spRoot->SetTouchable(set.spRoot->GetTouchable() && m_uShownGame != 0);
        set.spRoot->SetVisible(m_uShownGame != 0);
    }
}

int CDashboardWidgetControlLastPlayedCashGame::OnMessage(libzarn::IDisplayObject* pSender, int nId,
                                                         const CKtvVariant& payload)
{
    // Only messages without a sender are considered here, and only while the tile is visible,
    // since a hidden tile refills on its next update anyway.
    if (!pSender && m_bVisible && m_pSet) {
        if (nId == dashboard::ZRM_KTVPOKERLIB_CASH_GAMES_POOLS_UPDATED && m_uShownGame != 0 &&
            PoolsNameGame(payload, m_uShownGame)) {
            // A pools change affects nothing but the player count, so the other texts are not
            // touched. The lock ends with this branch, before the base handles the message.
            ktvpokerlib::CKtvStageLock lock(m_pStage);
            // Null makes the counter read the shown game's record again, since the message
            // supplies only ids.
            UpdatePlayersCounter(nullptr);
        } else if (nId == dashboard::ZRM_KTVPOKERLIB_CASH_GAMES_LIST_UPDATED && m_pLastPlayedProvider &&
                   m_pLastPlayedProvider->GetGameId() != m_uShownGame) {
            // The list update matters only if the provider's game is not the one drawn, either
            // because it changed or because its record was not found before.
            ktvpokerlib::CKtvStageLock lock(m_pStage);
            UpdateWidgetControlUI();
        }
    }
    // The base receives the message whether or not it was used above.
    return CDashboardViewWidgetControlBase::OnMessage(pSender, nId, payload);
}

int CDashboardWidgetControlLastPlayedCashGame::OnWidgetClickMessageHandler(const CKtvVariant&)
{
    // Without a click message or a shown game there is nothing to open, so the click does nothing.
    if (m_nClickMessageId <= 0 || m_uShownGame == 0)
        return 0;
    CKtvVariant payload{CKtvVariant::VariantMap()};
    // The configured click parameter only selects the key by containing "cashGameId"; its value is
    // not used. For game 42 the payload is cashGameId 42 with that key present and selectGameId 42
    // otherwise.
    const bool bOpenTable = dbread::IsMap(&m_varClickMessageParam) && m_varClickMessageParam.KeyExists("cashGameId");
    payload.AddToMap(bOpenTable ? "cashGameId" : "selectGameId", static_cast<unsigned int>(m_uShownGame));
    PostFrameworkClickMessage(m_nClickMessageId, payload);
    return 0;
}
