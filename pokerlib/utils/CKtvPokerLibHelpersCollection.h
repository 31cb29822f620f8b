#pragma once
// The library's shared static helpers: look-ups of database tables and services, game-type texts, chip amounts in
// big blinds, tournament times and level lengths, small conversions, jurisdiction checks, the daily-specials join
// action, stage helpers and the availability filter of definitions. Tables, services, the currency formatter and the
// localizer are looked up on every call (nothing dangles when the application re-creates them); any thread.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "pokerlib/db/tables/promotions/IKtvPokerDBDailySpecialsPromo.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/utils/CKtvPokerTicketHelper.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CLangLocalizer;
class IDisplayObject;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvPokerCurrencyFormatter;
class CKtvPokerSNGQueueRecord;
class IKtvAppGlobalThemeService;
class IKtvCommonDBAppConfigTable;
class IKtvCommonDBUserSettingsTable;
class IKtvPokerDBCashGamesTable;
class IKtvPokerDBTournamentsDataTable;
class IKtvPokerGamesExclusionByJurisdictionHelperTable;
class IKtvPokerTokenData;
class IPromotionsHelperService;
struct __SCashGameDBTableRecord__;

class CKtvPokerLibHelpersCollection {
public:
    using Str = TKtvString<char>;
    using DailySpecialsEvent = IKtvPokerDBDailySpecialsPromo::SKtvPokerDBDailySpecialsPromoEventRecord;

    static inline const Str ms_strSpaceSymbol{" "};
    static inline const Str ms_strNonBreakSpace{"\xC2\xA0"};
    static inline const Str ms_strKeywordPortrait{"portrait"};
    static inline const Str ms_strKeywordLandscape{"landscape"};
    static inline const Str ms_strKeywordPortraitStartsWithCapital{"Portrait"};
    static inline const Str ms_strKeywordLandscapeStartsWithCapital{"Landscape"};
    static inline const Str ms_strKeywordDesktop{"desktop"};
    static inline const Str ms_strKeywordMobile{"mobile"};
    // A promotion or mission without progress to show.
    static constexpr std::pair<int32_t, int32_t> ms_pairNotSupportedPromoOrMissionProgress{-1, -1};

    // Tables of the application database, each holding the database alive while held; null without one.
    static std::shared_ptr<IKtvPokerTokenData> GetDBTableToken();
    static std::shared_ptr<IKtvCommonDBAppConfigTable> GetDBTableAppConfig();
    static std::shared_ptr<IKtvCommonDBUserSettingsTable> GetDBTableUserSettings();
    static std::shared_ptr<IKtvPokerGamesExclusionByJurisdictionHelperTable> GetDBTableGamesExclusionByJurisdictionHelper();
    static std::shared_ptr<IKtvPokerDBDailySpecialsPromo> GetDBTableDailySpecialsPromo();
    static std::shared_ptr<IKtvPokerDBCashGamesTable> GetDBCashGamesTable();
    static std::shared_ptr<IKtvPokerDBTournamentsDataTable> GetDBTournamentsDataTable();
    // Services registered with the application factory (they live until the application ends); null when absent.
    static IKtvAppGlobalThemeService* GetAppGlobalThemeService();
    static IPromotionsHelperService* GetPromotionsHelperService();
    static CKtvPokerTicketHelper& GetPokerTicketHelper() { return m_ticketHelper; }
    static CKtvPokerTicketHelper* GetPokerTicketHelperPtr() { return &m_ticketHelper; }

    // Game types.
    static void GetCashGameGameTypeStringByCashGameData(const __SCashGameDBTableRecord__& record, Str& strOut,
                                                        libzarn::CLangLocalizer* pLocalizer);
    static const Str& GetGameTypeLangIdByBettingStructure(const Str& strStructure, bool bShort);
    static Str GetZenTrixGameTypeStringFromTags(const CKtvVariant::VariantVector& tags,
                                                libzarn::CLangLocalizer* pLocalizer);

    // Chips and prizes; amounts in hundredths as the currency formatter writes them.
    // With a big-blind form, chips in hundredths against a big blind in whole chips; without one (format 0), chips
    // and big blind in one unit, answered as the whole count of big blinds.
    static Str GetTournamentChipsValueInBB(int64_t nChips, int64_t nBigBlind, IKtvPokerTable::eSpecialChipsFormat eFormat);
    static Str GetCentsChipsValueInBB(int64_t nCents, int64_t nBigBlind, IKtvPokerTable::eSpecialChipsFormat eFormat);
    static Str RoundAndApplyBBFormat(int64_t nValue, IKtvPokerTable::eSpecialChipsFormat eFormat, bool bWholeChips);
    static int64_t RoundChipsStackSizeValue(int64_t nChips);
    static int64_t GetJPSNGPrizepoolValue(uint32_t nMultiplier, int64_t nBuyIn, const CKtvPokerSNGQueueRecord* pRecord);

    // Tournament times.
    static bool HasTournamentStarted(const CKtvVariant& data);
    static void FormatTournamentTimeDuration(int nSeconds, const Str& strHoursUnit, const Str& strMinutesUnit,
                                             Str& strOut);
    static Str FormatTimestampWithMonthAbbrev(uint64_t nTimestamp, const Str* pMonthNames, size_t nMonthNames,
                                              int nOffsetSeconds, libzarn::CLangLocalizer* pLocalizer);
    static Str GetTourStartingTimeStringWithMonthAbbrev(const CKtvVariant& data, int nOffsetSeconds,
                                                        libzarn::CLangLocalizer* pLocalizer);
    static Str GetTourStartingTimeStringWithMonthAbbrev(uint64_t nTournamentId, int nOffsetSeconds,
                                                        libzarn::CLangLocalizer* pLocalizer);
    static Str GetTournamentLevelLengthString(int nLength, bool bInSeconds, libzarn::CLangLocalizer* pLocalizer,
                                              int nThreshold);
    static Str GetTournamentLevelLengthString(int nFrom, int nTo, bool bInSeconds, libzarn::CLangLocalizer* pLocalizer,
                                              int nThreshold);

    // Conversions and parsing of server strings.
    static bool VectorizeCards(const Str& strCards, std::vector<Str>& vecOut);
    static void ParseStringPathIntoIntArray(const Str& strPath, std::vector<uint64_t>& vecOut);
    static CKtvVariant ConvertStringVectorToVariant(const std::vector<Str>& vecStrings);
    static std::vector<Str> ConvertValueVectorToStringVector(const CKtvVariant::VariantVector& vecValues);

    // Jurisdiction, promotions, actions.
    static bool IsCurrentJurisdictionExcludedByAppConfig(const Str& strKey);
    static bool IsPromotionsJurisdictionMonetary();
    static bool PrepareDailySpecialsPromoJoinActionFrameworkMessageData(const DailySpecialsEvent* pRecord,
                                                                         int& nMessageId, CKtvVariant& data);
    static void PostXmppTestMessage(const CKtvVariant& payload, const Str& strTag, const Str& strSubTag,
                                    bool bHandMessage);

    // Stages and display objects.
    static void LockStage(libzarn::IStage* pStage);
    static void UnlockStage(libzarn::IStage* pStage);
    static void ResetWindowFocusedObject(libzarn::IStage* pStage, bool bSkipOnDesktop);
    static bool ApplyObjectPropertiesFromDef(libzarn::IDisplayObject* pObject, const CKtvVariant& definition,
                                             bool bSetVisibility);
    // The entry for the orientation (1 portrait, 2 landscape) of a list of definitions; a single entry serves
    // every orientation; an orientation outside the list gives the shared empty value.
    static const CKtvVariant* GetDefinitionByOrientationFromVarPointer(const CKtvVariant* pDefinitions,
                                                                       int nOrientation);
    static bool IsOneWindowModeSupportedByCurrentApp() { return false; }

    // Whether a definition's "availabilityFilter" lets its object exist: every entry must pass (bAll) or one.
    static bool IsPassedAvailabilityFilter(const CKtvVariant& filter, bool bAll);

    CKtvPokerLibHelpersCollection() = delete;

private:
    static CKtvPokerTicketHelper m_ticketHelper;
};

} // namespace ktvpokerlib
