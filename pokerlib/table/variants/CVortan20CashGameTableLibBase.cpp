/*
 * Settles which background and big-pot threshold a cash table uses, answers whether board cards
 * are dealt, and builds this variant's seats, buy-in popup and waiting screen. Configuration goes
 * through the base reader first and then ApplyStakesTheme, which leaves its results in two
 * members; GetTableBackgroundId returns one of them. Board queries go to the copied card container
 * while it is visible and to the base table otherwise. The static helpers decide from their
 * arguments alone and touch no table state.
 */
#include "pokerlib/table/variants/CVortan20CashGameTableLibBase.h"

#include <charconv>
#include <string>

#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/CStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/table/cards/CKtvPokerTableCardsContainer.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackPotBase.h"
#include "pokerlib/table/mtt/CKtvLastPlayedGamesRecord.h"
#include "pokerlib/table/state/CKtvPokerTableTagData.h"
#include "pokerlib/table/variants/vortan20/CVortan20CashGameBuyInPopup.h"
#include "pokerlib/table/variants/vortan20/CVortan20StakesThemes.h"
#include "pokerlib/table/variants/vortan20/CVortan20TablePlayersWaitingScreen.h"
#include "pokerlib/table/variants/vortan20/player/CVortan20TablePlayerContainer.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace ktvpokerlib {

namespace {

// The application-wide key is tried first; the key below is read from the table's own
// configuration only if the first yields no number.
constexpr const char* kAppThresholdKey = "vortan20BigPotPostFlopTotalPotValueBBScenarioActivaton";
constexpr const char* kBlockThresholdKey = "bigPotPostFlopTotalPotValueBBScenarioActivaton";

// Accepts a key only if the whole text is a decimal number that fits 32 bits: "6" gives 6, while
// "", "6x", "-6" and "4294967296" are refused. For "6x" uOut is already 6 when false is returned,
// so use it only after a true result.
bool ReadCountKey(const std::string& strKey, uint32_t& uOut)
{
    const char* pBegin = strKey.data();
    const char* pEnd = pBegin + strKey.size();
    const std::from_chars_result result = std::from_chars(pBegin, pEnd, uOut, 10);
    return pBegin != pEnd && result.ec == std::errc() && result.ptr == pEnd;
}

} // namespace

// The base constructors have already run, so m_bDesktop holds the value they left. The path is
// chosen once here and does not follow later changes of the flag.
CVortan20CashGameTableLibBase::CVortan20CashGameTableLibBase()
{
    // The desktop client always runs the desktop layout.
    m_strTableDefPath = m_bDesktop ? "app:/assets/table/vortan20CashGameTable-Desktop.rdf.bin"
                                   : "app:/assets/table/vortan20CashGameTable.rdf.bin";
}

CVortan20CashGameTableLibBase::~CVortan20CashGameTableLibBase() = default;

std::shared_ptr<libzarn::IGameModule> CVortan20CashGameTableLibBase::CreateVortan20CashGameTableLibBaseGameModule()
{
    return std::make_shared<CVortan20CashGameTableLibBase>();
}

// The result points into seatConfigs and is not owned by the caller, so it lasts only as long as
// that map keeps the entry.
const CKtvVariant* CVortan20CashGameTableLibBase::FindSeatConfigEntry(const CKtvVariant& seatConfigs, uint32_t uPlayers)
{
    if (seatConfigs.GetType() != CKtvVariant::Type::MAP)
        return nullptr;
    // The map's own order is the keys' text order: with keys "10" and "6", four players take the entry of 10.
    for (const auto& [strKey, spEntry] : seatConfigs.AsMap()) {
        uint32_t uKey = 0;
        // With keys "6" and "9", seven players skip 6 and get the entry of 9. An empty entry is
        // passed over even if its key would fit, and the search goes on.
        if (spEntry && ReadCountKey(std::string(strKey.c_str()), uKey) && uKey >= uPlayers)
            return spEntry.get();
    }
    // Also reached when the count exceeds each numeric key, such as ten players with keys "6" and
    // "9"; callers must handle null.
    return nullptr;
}

bool CVortan20CashGameTableLibBase::IsBigPotThresholdReached(int64_t llPotsTotal, int64_t llBigBlind,
                                                             int64_t llThresholdBB)
{
    // The blind is tested before the division, which would otherwise divide by zero. Division
    // drops the remainder: with a blind of 100 and a threshold of 10, pots of 995 give 9 and fail,
    // pots of 1000 give 10 and pass. A threshold below 1 turns the trigger off.
    return llThresholdBB >= 1 && llBigBlind > 0 && llPotsTotal / llBigBlind >= llThresholdBB;
}

bool CVortan20CashGameTableLibBase::HasPotContributions(const CKtvPokerTableTagData* pTag)
{
    if (!pTag)
        return false;
    uint64_t uSum = 0;
    for (const std::shared_ptr<CKtvVariant>& spPot : pTag->GetPotContributions()) {
        // A missing or non-list pot is skipped without spoiling the total of the others.
        if (!spPot || spPot->GetType() != CKtvVariant::Type::VECTOR)
            continue;
        for (const std::shared_ptr<CKtvVariant>& spValue : spPot->AsVector())
            uSum += dbread::UInt64(spValue.get());
    }
    // The unsigned sum wraps at 64 bits and is judged as signed, so a total of 2^63 or more counts
    // as negative and gives false.
    return static_cast<int64_t>(uSum) > 0;
}

void CVortan20CashGameTableLibBase::ReadAdditionalCommonConfigValues(const CKtvVariant& config)
{
    // The base reads first, so the theme and threshold are applied on top of whatever it has set.
    CCashGameTableLibBase::ReadAdditionalCommonConfigValues(config);
    ApplyStakesTheme(config);
}

void CVortan20CashGameTableLibBase::ApplyStakesTheme(const CKtvVariant& config)
{
    const CKtvVariant* pStakes = dbread::Find(config, "stakesThemedData");
    // Without this block both members keep their values, even if the configuration carries a
    // threshold of its own.
    if (!pStakes)
        return;
    const CVortan20StakesThemes::ThemeMap mapThemes = CVortan20StakesThemes::Parse(*pStakes);
    IKtvPokerDBCashGamesTable* pCashGames = m_pAppDB ? QueryAppDBTable<IKtvPokerDBCashGamesTable>(*m_pAppDB) : nullptr;
    __SCashGameDBTableRecord__ record;
    // The cheap checks come first, so the game's record is fetched only if there are themes to
    // choose from. Any failure here skips just the background; the threshold below is still read.
    if (!mapThemes.empty() && pCashGames && m_spParameters &&
        pCashGames->GetCashGameRecord(static_cast<uint32_t>(m_spParameters->m_nCashGameId), record)) {
        const CKtvVariant* pTheme = CVortan20StakesThemes::Select(mapThemes, record.m_llMinBuyIn);
        // A theme without a numeric background leaves the previous id, at first
        // kDefaultBackgroundId, in place.
        if (const CKtvVariant* pBackground = pTheme ? dbread::Find(*pTheme, "backgroundId") : nullptr;
            dbread::IsNumber(pBackground))
            m_nThemedBackgroundId = dbread::Int(pBackground);
    }
    IKtvCommonDBAppConfigTable* pAppConfig = m_pAppDB ? QueryAppDBTable<IKtvCommonDBAppConfigTable>(*m_pAppDB) : nullptr;
    CKtvVariant appValue;
    // Any number from the application settings wins, zero included: 0 there and 50 in the block
    // gives 0, which IsBigPotThresholdReached treats as off. If neither source has a number, the
    // current threshold stays.
    if (pAppConfig && pAppConfig->GetValue(kAppThresholdKey, appValue) && dbread::IsNumber(&appValue))
        m_nBigPotSceneThresholdBB = dbread::Int64(&appValue);
    else if (const CKtvVariant* pBlock = dbread::Find(config, kBlockThresholdKey); dbread::IsNumber(pBlock))
        m_nBigPotSceneThresholdBB = dbread::Int64(pBlock);
}

int32_t CVortan20CashGameTableLibBase::GetTableBackgroundId(const CKtvVariant&)
{
    // The argument is ignored on purpose of the override: only the stakes theme moves the id away
    // from its default.
    return m_nThemedBackgroundId;
}

bool CVortan20CashGameTableLibBase::IsCashGameRebuyAvailableByPlayerStack()
{
    // While the all-in stage runs the answer is no, and the base check is not even called.
    return !m_bAllInStageActive && CCashGameTableLibBase::IsCashGameRebuyAvailableByPlayerStack();
}

bool CVortan20CashGameTableLibBase::IsFlopCardsDealt()
{
    // A visible copy has the final word: if it says the flop is not dealt, the base board is not
    // consulted. The null test must come first, since the copy may not exist.
    if (m_pTableCardsContainerCopy && m_pTableCardsContainerCopy->GetVisible())
        return m_pTableCardsContainerCopy->IsFlopCardsDealt();
    return CCashGameTableLibBase::IsFlopCardsDealt();
}

bool CVortan20CashGameTableLibBase::IsTurnCardDealt()
{
    if (m_pTableCardsContainerCopy && m_pTableCardsContainerCopy->GetVisible())
        return m_pTableCardsContainerCopy->IsTurnCardDealt();
    return CCashGameTableLibBase::IsTurnCardDealt();
}

bool CVortan20CashGameTableLibBase::IsRiverCardDealt()
{
    // Visibility is checked anew in each of these three queries, so flop, turn and river answers
    // describe the same board only while the copy's visibility does not change between them.
    if (m_pTableCardsContainerCopy && m_pTableCardsContainerCopy->GetVisible())
        return m_pTableCardsContainerCopy->IsRiverCardDealt();
    return CCashGameTableLibBase::IsRiverCardDealt();
}

void CVortan20CashGameTableLibBase::OnStoreLastPlayedGameInformation()
{
    // The game id comes from the parameters, so without them nothing is recorded.
    if (m_spParameters)
        CKtvLastPlayedGamesRecord::Store(CKtvPokerLibHelpersCollection::GetDBTableUserSettings().get(),
                                         "lastPlayedVortan20", m_spParameters->m_nCashGameId,
                                         static_cast<uint64_t>(CDateTimeUtil::GetTimestamp()));
}

std::shared_ptr<CKtvPokerTablePlayerContainer> CVortan20CashGameTableLibBase::CreatePlayerContainer(int32_t nIndex,
                                                                                                  libzarn::CStage* pStage)
{
    // The seat receives a plain pointer to this table, which does not keep the table alive. The
    // base's SetUpPlayerContainer then takes the new seat with its index and stage, and its result
    // is what callers get.
    return SetUpPlayerContainer(std::make_shared<CVortan20TablePlayerContainer>(this), nIndex, pStage);
}

std::shared_ptr<CKtvPokerCashGameBuyInPopup> CVortan20CashGameTableLibBase::MakeBuyInPopup()
{
    return std::make_shared<CVortan20CashGameBuyInPopup>(this);
}

std::shared_ptr<CKtvPokerTablePlayersWaitingScreen> CVortan20CashGameTableLibBase::MakePlayersWaitingScreen()
{
    // Unlike the seat and the buy-in popup, this screen is built without a pointer to the table.
    return std::make_shared<CVortan20TablePlayersWaitingScreen>();
}

} // namespace ktvpokerlib
