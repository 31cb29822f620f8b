// The table slide menu: the filter values taken from the table, the window and
// the databases, and the item clicks with full-screen actions and the payload
// that names the table's game module.

#include "pokerlib/ui/menus/CKtvPokerPlayTableSlideMenu.h"

#include "framework/app/FrameworkMessageIds.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/promotions/IKtvPokerDBLeaderboardsTable.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/menus/CKtvPokerPlayTableSlideMenuDataProvider.h"

namespace ktvpokerlib {

namespace {

using Provider = CKtvPokerPlayTableSlideMenuDataProvider;

// Turns the state of the table, the window and the databases into a map of filter values and hands
// it to the provider, which decides what is shown. Full-screen and rebuy messages run that path
// again for a visible, bound menu. A click goes the other way: the provider fills a record for the
// position, and its link, click action and message are carried out in that order before the menu
// is hidden.
template <typename TTable>
TTable* AppTable()
{
    const std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    return spDatabase ? QueryAppDBTable<TTable>(*spDatabase) : nullptr;
}

libzarn::IWindow* WindowOf(libzarn::IStage* pStage)
{
    return pStage ? pStage->GetWindowDevice() : nullptr;
}

} // namespace

CKtvPokerPlayTableSlideMenu::CKtvPokerPlayTableSlideMenu(IKtvPokerTable* pTable) : m_pTable(pTable) {}

bool CKtvPokerPlayTableSlideMenu::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                         CKtvObject* pDefinitions)
{
    // The null test comes first, so the base builds nothing without a table, and the methods that
    // read m_pTable later rely on this and do not test it again.
    return m_pTable && CKtvGenericSlideMenu::Create(container, pDefinitions);
}

std::shared_ptr<CKtvGenericSlideMenuDataProvider> CKtvPokerPlayTableSlideMenu::CreateDataProvider()
{
    // Must stay this class or one derived from it: OnListViewItemClicked casts the provider back
    // and ignores the click when the cast fails.
    return std::make_shared<Provider>();
}

int CKtvPokerPlayTableSlideMenu::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data)
{
    if (nId == libzarn::ZRM_WINDOW_ENTERED_FULL_SCREEN || nId == libzarn::ZRM_WINDOW_EXITED_FULL_SCREEN ||
        nId == ZRM_KTVPOKERLIB_MTT_REBUY_ADDON_STATE) {
        // Taken before the visibility and binding tests, so that the tests and the refilter run
        // under the same stage lock. These messages do not reach the base handler.
        CKtvStageLock stageLock(Stage());
        if (GetVisible() && IsBound())
            SetupFilters();
        return MESSAGE_PASSED_ON;
    }
    return CKtvGenericSlideMenu::OnMessage(pTarget, nId, data);
}

void CKtvPokerPlayTableSlideMenu::SetupFilters()
{
    std::shared_ptr<CKtvGenericSlideMenuDataProvider> spProvider = GetDataProvider();
    if (!spProvider)
        return;
    // An unbound menu is still filtered below, with whatever values the provider already holds.
    if (IsBound())
        spProvider->SetFilterValues(BuildFilterValues(), true);
    spProvider->UpdateItemsByFilter();
}

CKtvVariant CKtvPokerPlayTableSlideMenu::BuildFilterValues() const
{
    CKtvVariant values;
    libzarn::IWindow* pWindow = WindowOf(Stage());
    // All five values are written on every call, with false or an empty text when the window or
    // token data is missing. The provider keeps its old state for absent keys, so a value left out
    // here would linger from an earlier pass.
    values.AddToMap(Provider::VALUE_FULLSCREEN_ON, pWindow && pWindow->IsFullscreenMode());
    AddTableKind(values);
    IKtvPokerTokenData* pToken = AppTable<IKtvPokerTokenData>();
    values.AddToMap(Provider::VALUE_JURISDICTION, pToken ? pToken->GetJurisdiction() : TKtvString<char>());
    return values;
}

void CKtvPokerPlayTableSlideMenu::AddTableKind(CKtvVariant& values) const
{
    TKtvString<char> strKind;
    bool bBuyIn = false;
    bool bLeaderboard = false;
    // The order decides: a replayer table is "replay" even if it is also being watched. The replay
    // and rail branches never read the table type and leave both flags false.
    if (m_pTable->IsReplayerTable()) {
        strKind = "replay";
    } else if (m_pTable->IsSpectatingTable()) {
        strKind = "rail";
    } else if (m_pTable->GetCurrentTableState()) {
        // A table without a state yet is of no kind: no kind's items, no buy-in, no
        // leaderboard.
        const ePokerTableTypes eType = m_pTable->GetCurrentTableType();
        IKtvPokerDBLeaderboardsTable* pLeaderboards = AppTable<IKtvPokerDBLeaderboardsTable>();
        // Read once for all table types before the switch; the default branch takes it back.
        bLeaderboard = pLeaderboards && pLeaderboards->HasActiveLeaderboards(static_cast<int>(eType));
        switch (eType) {
        case POKER_TABLE_TYPE_CASH:
            strKind = "cash";
            bBuyIn = m_pTable->GetTableParameters().m_uTableId != 0;
            break;
        case POKER_TABLE_TYPE_MTT:
            strKind = "mtt";
            // Either offer is enough: a tournament with only the add-on open gives "mtt" with the
            // buy-in flag true, and when both offers end the flag turns false.
            bBuyIn = m_pTable->IsMttRebuyAvailable() || m_pTable->IsMttAddonAvailable();
            break;
        case POKER_TABLE_TYPE_SNG:
            strKind = "sng";
            break;
        case POKER_TABLE_TYPE_ZENTRIX:
            strKind = "zentrix";
            break;
        default:
            // A type without a case ends like a table without state: no kind and both flags false,
            // whatever the leaderboards table answered.
            bLeaderboard = false;
            break;
        }
    }
    values.AddToMap(Provider::VALUE_BUY_IN, bBuyIn);
    values.AddToMap(Provider::VALUE_LEADERBOARD, bLeaderboard);
    values.AddToMap(Provider::VALUE_TABLE_TYPE, strKind);
}

void CKtvPokerPlayTableSlideMenu::OnListViewItemClicked(int nPosition)
{
    auto spProvider = std::dynamic_pointer_cast<Provider>(GetDataProvider());
    if (!spProvider)
        return;
    // The record starts with action id 0 and empty texts, which the tests below read as nothing to
    // do. It is filled under the provider's lock, but the actions run after that lock is released.
    __SPokerPlayTableSlideMenuActionData__ data;
    if (!spProvider->GetItemActionExtendedData(nPosition, data))
        return;
    bool bClose = false;
    if (!data.linkId.empty()) {
        CKtvPokerLibApplicationFactory::OpenAppLink(data.linkId, false);
        bClose = true;
    }
    if (!data.clickAction.empty()) {
        RunClickAction(data.clickAction);
        // The menu closes for every non-empty click action, including a name that RunClickAction
        // does not know and ignores.
        bClose = true;
    }
    // Only positive ids are sent. An item with a link and action id 12 opens the link, sends 12
    // and closes; an item with id 0 and no link or click action leaves the menu open.
    if (data.actionId > 0) {
        SendItemAction(data.actionId, data.broadcastAction, BuildPayload(data.actionParams, data.actionDynamicParams));
        bClose = true;
    }
    if (bClose)
        Show(false);
}

void CKtvPokerPlayTableSlideMenu::RunClickAction(const TKtvString<char>& strClickAction) const
{
    libzarn::IWindow* pWindow = WindowOf(Stage());
    // The window may switch later, on its own thread; it then posts 4103 or 4104.
    if (pWindow && strClickAction == CLICK_FULLSCREEN_ON)
        pWindow->EnterToFullScreenMode();
    else if (pWindow && strClickAction == CLICK_FULLSCREEN_OFF)
        pWindow->ExitFromFullScreenMode();
}

CKtvVariant CKtvPokerPlayTableSlideMenu::BuildPayload(const CKtvVariant& params, const CKtvVariant& dynamicParams) const
{
    // Works on its own variant, which is returned unchanged when the dynamic parameters are absent
    // or not a list.
    CKtvVariant payload = params;
    if (!dbread::IsVector(&dynamicParams))
        return payload;
    for (const auto& spName : dynamicParams.AsVector()) {
        // Only the game module name is filled in; other names are skipped. Params with a = 1, the
        // names "gameModuleId" and "x", and module id 7 give a = 1 and gameModuleId = 7.
        if (!spName || spName->GetType() != CKtvVariant::Type::STRING || spName->AsString() != DYNAMIC_GAME_MODULE_ID)
            continue;
        // A payload that is not a map cannot carry the id; it becomes one.
        if (payload.GetType() != CKtvVariant::Type::MAP)
            payload = CKtvVariant();
        payload.AddToMap(DYNAMIC_GAME_MODULE_ID,
                         static_cast<long long>(m_pTable->GetTableParameters().m_nGameModuleId));
    }
    return payload;
}

} // namespace ktvpokerlib
