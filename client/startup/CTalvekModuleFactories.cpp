#include "client/startup/CTalvekModuleFactories.h"

#include "client/app/CTalvekApp.h"
#include "client/cip/CKtvCIPWebGame.h"
#include "client/lobby/CTalvekLobby.h"
#include "client/startup/CTalvekStartupGameModule.h"
#include "client/tables/CCashGameTable.h"
#include "client/tables/CMttPokerTable.h"
#include "client/tables/CReplayerTable.h"
#include "client/tables/CSngPokerTable.h"
#include "client/tables/CVortan20CashGameTable.h"
#include "client/tables/CZentrixTable.h"
#include "pokerlib/table/emote/CKtvPokerTableSeatEmotionWidgetView.h"
#include "pokerlib/table/mtt/player/CPlayerBountyBadge.h"

void CTalvekModuleFactories::RegisterBuiltModules()
{
    CTalvekApp::SetGameModuleFactory(CTalvekStartupGameModule::GetGameModuleName(),
                                     &CTalvekStartupGameModule::CreateKtvPokerStartupGameModule);
    CTalvekApp::SetGameModuleFactory(CTalvekLobby::GetGameModuleName(), &CTalvekLobby::CreateKtvPokerLobbyGameModule);
    CTalvekApp::SetGameModuleFactory(CSngPokerTable::GetGameModuleName(), &CSngPokerTable::CreateSngPokerTableGameModule);
    CTalvekApp::SetGameModuleFactory(CMttPokerTable::GetGameModuleName(), &CMttPokerTable::CreateMttPokerTableGameModule);
    // The cash, multiplier, replayer and levelled cash tables.
    CTalvekApp::SetGameModuleFactory(CCashGameTable::GetGameModuleName(), &CCashGameTable::CreateCashGameTableGameModule);
    CTalvekApp::SetGameModuleFactory(CZentrixTable::GetGameModuleName(), &CZentrixTable::CreateZentrixTableGameModule);
    CTalvekApp::SetGameModuleFactory(CReplayerTable::GetGameModuleName(), &CReplayerTable::CreateReplayerTableGameModule);
    CTalvekApp::SetGameModuleFactory(CVortan20CashGameTable::GetGameModuleName(),
                                     &CVortan20CashGameTable::CreateVortan20CashGameTableGameModule);
    // Web casino games, each in a window of its own.
    CTalvekApp::SetGameModuleFactory(CKtvCIPWebGame::GetGameModuleName(), &CKtvCIPWebGame::CreateKtvCIPWebGameModule);
    // The tables' seats show their players' emotes with the emotion widget.
    ktvpokerlib::CKtvPokerTableSeatEmotionWidgetView::Install();
    // The seats of bounty tournaments show their players' bounties on the text badge.
    ktvpokerlib::CPlayerBountyBadge::Install();
}
