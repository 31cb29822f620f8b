#pragma once
// IKtvPokerTableHUDService: statistics of the players at the user's tables, the user's notes and tags on players,
// tournament note subscriptions and the HUD display mode, as the seats, table widgets and tournament lobby ask.

#include <cstdint>
#include <vector>

#include "pokerlib/services/IKtvPokerLibService.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class IKtvPokerTableHUDService : public IKtvPokerLibService {
public:
    static constexpr const char* IID = "75804d80-0803-4d11-b647-ffcb372dd8cd";

    // Broadcasts. Payload {"tid": uint64, "aliases": [string]}.
    static constexpr int ZRM_KTVPOKERLIB_HUD_STATS_UPDATED = 109106;
    // Payload {"aliases": [string]}.
    static constexpr int ZRM_KTVPOKERLIB_HUD_NOTES_UPDATED = 109107;
    // Payload: the new value of "hudFeatureUIMode".
    static constexpr int ZRM_KTVPOKERLIB_HUD_MODE_CHANGED = 109108;
    // Payload: the new value of "showHUDIconOnTable".
    static constexpr int ZRM_KTVPOKERLIB_HUD_AVAILABILITY_CHANGED = 109109;
    // Received. Payload: the wanted mode, or nothing to switch the HUD back on.
    static constexpr int ZRM_KTVPOKERLIB_HUD_SET_MODE_REQUEST = 109110;

    enum eHUDUIMode : int32_t {
        HUD_UI_MODE_OFF = 0,
        HUD_UI_MODE_1 = 1,
        HUD_UI_MODE_2 = 2,
    };

    // One player's figures at one table; -1.0 stands for a value the server does not have.
    struct SPlayerStats {
        // Level 1.
        uint32_t uHands = 0;
        // Negative: no tag.
        int32_t nProfileTag = -1;
        float fVpip = -1.0f;
        float fPfr = -1.0f;
        float fXbet = -1.0f;
        float fAl = -1.0f;
        float f3bet = -1.0f;
        // Level 2.
        float fAts = -1.0f;
        float fF3b = -1.0f;
        float fCb = -1.0f;
        float fFcb = -1.0f;
        float fTcb = -1.0f;
        float fFtcb = -1.0f;
        float fRcb = -1.0f;
        float fWsd = -1.0f;
    };

    using AliasList = std::vector<TKtvString<char>>;

    // "hudFeatureUIMode": 0 and 2 as stored, any other value (or none) 1.
    virtual eHUDUIMode GetHUDUIMode() = 0;
    // Stores the mode in the user settings; switching off also keeps the mode it switched off from.
    virtual void SetHUDUIMode(int32_t nMode) = 0;
    // "showHUDIconOnTable", true when missing.
    virtual bool IsShowHUDIconOnTable() = 0;
    virtual bool IsSubscribedToTable(uint64_t uTableId) = 0;
    // True at once for a table whose statistics are held; otherwise the result of sending the subscription.
    virtual bool SubscribeToTable(uint64_t uTableId, const AliasList& vecAliases,
                                  const TKtvString<char>& strGameType) = 0;
    // Counted per tournament: the first subscription and the last unsubscription go to the server.
    virtual bool SubscribeToMTT(uint64_t uTournamentId, bool bUnsubscribe) = 0;
    // Asks for the notes of the aliases without one; true when every alias has one already.
    virtual bool RequestPlayersInfo(const AliasList& vecAliases) = 0;
    // The stored figures; with bLevel2 the level-2 figures are asked for as well (answered with 109106).
    virtual bool GetPlayerStats(uint64_t uTableId, const TKtvString<char>& strAlias, bool bLevel2,
                                SPlayerStats& statsOut) = 0;
    // The stored note and tag; without one and with bRequest the note is asked for (answered with 109107).
    virtual bool GetPlayerNoteAndTag(const TKtvString<char>& strAlias, bool bRequest, TKtvString<char>& strNoteOut,
                                     int32_t& nTagOut) = 0;
    // The setters only send: the stored note and tag change when the server answers.
    virtual bool SetPlayerTag(const TKtvString<char>& strAlias, int32_t nTag) = 0;
    virtual bool SetPlayerNote(const TKtvString<char>& strAlias, const TKtvString<char>& strNote) = 0;
    // The configured colour (0xAARRGGBB) of the tag index; 0 outside the list.
    virtual uint32_t GetProfileTagColor(int32_t nTag) = 0;
};

} // namespace ktvpokerlib
