#pragma once
// The requests of the HUD statistics and notes service, sent to "hudjid" on the master connection. True when
// queued; false when an argument check failed (nothing sent) or the connection manager refused. A negative player
// tag stands for no tag and is never sent.

#include <cstdint>
#include <vector>

#include "shared/text/TKtvString.h"

namespace pokerapi::hud {

bool SubscribeToTable(uint64_t nTableId, const std::vector<TKtvString<char>>& vecAliases,
                      const TKtvString<char>& strGameType);
bool GetLevel2Stats(uint64_t nTableId, const TKtvString<char>& strAlias);
bool GetNotes(const std::vector<TKtvString<char>>& vecAliases);
bool GetNote(const TKtvString<char>& strAlias);
bool SetNote(const TKtvString<char>& strAlias, const TKtvString<char>& strNote, int32_t nTag);
bool SetTag(const TKtvString<char>& strAlias, int32_t nTag);
bool SubscribeToMTT(uint64_t nTournamentId, bool bUnsubscribe);

} // namespace pokerapi::hud
