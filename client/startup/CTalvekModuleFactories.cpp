#include "client/startup/CTalvekModuleFactories.h"

#include "client/app/CTalvekApp.h"
#include "client/lobby/CTalvekLobby.h"
#include "client/startup/CTalvekStartupGameModule.h"
#include "client/tables/CMttPokerTable.h"
#include "client/tables/CSngPokerTable.h"

void CTalvekModuleFactories::RegisterBuiltModules()
{
    CTalvekApp::SetGameModuleFactory(CTalvekStartupGameModule::GetGameModuleName(),
                                     &CTalvekStartupGameModule::CreateKtvPokerStartupGameModule);
    CTalvekApp::SetGameModuleFactory(CTalvekLobby::GetGameModuleName(), &CTalvekLobby::CreateKtvPokerLobbyGameModule);
    CTalvekApp::SetGameModuleFactory(CSngPokerTable::GetGameModuleName(), &CSngPokerTable::CreateSngPokerTableGameModule);
    CTalvekApp::SetGameModuleFactory(CMttPokerTable::GetGameModuleName(), &CMttPokerTable::CreateMttPokerTableGameModule);
}
