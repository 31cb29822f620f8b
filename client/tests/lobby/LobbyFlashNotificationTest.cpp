// The server's flash notifications as the lobby reads them: only "flash" popups scoped to "all" or "lobby" with a
// message, every value read by its kind (a wrong kind drops the notification), and the player's jurisdiction and
// country excluded; the toast made of one, and the priority errors the server's error codes name.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "client/lobby/CTalvekLobby.h"
#include "shared/json/KtvJsonFunctions.h"

namespace {

// Parses one JSON text and runs it through the lobby's reader with fixed arguments: "promo" comes
// back as the record's sub-kind, "FR" is matched against props.excluded and "DE" against
// props.excludedcountries. The rows below rely on these values, so changing one here changes which
// exclusions apply.
std::optional<CTalvekLobby::SFlashNotification> Read(const char* pszJson)
{
    const CKtvObject object = KtvJsonParse(pszJson);
    // The reader takes a variant map while the parser returns an object, so the top-level members
    // are copied over one by one under their own keys.
    CKtvVariant payLoad{CKtvVariant::VariantMap()};
    for (const auto& [strKey, spValue] : object.GetParameters())
        payLoad.AddToMap(strKey.c_str(), *spValue);
    return CTalvekLobby::ReadFlashNotification(payLoad, "promo", "FR", "DE");
}

TEST(LobbyFlashNotification, OnlyLobbyFlashesWithAMessageOfIntegersAreShown)
{
    // Most rows differ from the accepted first row in one detail, so a failure points at one rule.
    // One matching scope among several is enough, as in ["all", "table"], and the scope may also
    // stand beside "popup" instead of inside it. The ["ES"] row shows that an exclusion list alone
    // drops nothing; it has to name the player's value.
    const struct {
        const char* pszJson;
        bool bShown;
    } rows[] = {
        {R"({"popup": {"type": "flash", "scope": ["lobby"]}, "msg": [12, 13]})", true},
        {R"({"popup": {"type": "flash", "scope": ["all", "table"]}, "msg": [12]})", true},
        {R"({"popup": {"type": "flash"}, "scope": ["lobby"], "msg": [12]})", true},
        {R"({"popup": {"type": "flash", "scope": ["table"]}, "msg": [12]})", false},
        {R"({"popup": {"type": "flash", "scope": []}, "msg": [12]})", false},
        {R"({"popup": {"type": "flash", "scope": "lobby"}, "msg": [12]})", false},
        {R"({"popup": {"type": "flash", "scope": [1]}, "msg": [12]})", false},
        {R"({"popup": {"type": "modal", "scope": ["lobby"]}, "msg": [12]})", false},
        {R"({"popup": {"type": "flash", "scope": ["lobby"]}})", false},
        {R"({"popup": {"type": "flash", "scope": ["lobby"]}, "msg": []})", false},
        {R"({"popup": {"type": "flash", "scope": ["lobby"]}, "msg": ["12"]})", false},
        {R"({"popup": {"type": "flash", "scope": ["lobby"]}, "msg": [12, {"a": 1}]})", false},
        {R"({"popup": {"type": "flash", "scope": ["lobby"]}, "msg": [12], "props": {"ph": ["x", 2]}})", false},
        {R"({"popup": {"type": "flash", "scope": ["lobby"]}, "msg": [12], "clientFlashNotificationId": "9"})", false},
        {R"({"popup": {"type": "flash", "scope": ["lobby"]}, "msg": [12], "props": {"excluded": ["FR"]}})", false},
        {R"({"popup": {"type": "flash", "scope": ["lobby"]}, "msg": [12], "props": {"excluded": ["ES"]}})", true},
        {R"({"popup": {"type": "flash", "scope": ["lobby"]}, "msg": [12], "props": {"excludedcountries": ["DE"]}})",
         false},
        {R"({"popup": {"type": "flash", "scope": ["lobby"]}, "msg": [12], "props": {"excludedcountries": "DE"}})",
         false},
        {R"({"popup": "flash", "msg": [12]})", false},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the streamed JSON identifies the
    // row that failed.
    for (const auto& row : rows)
        EXPECT_EQ(Read(row.pszJson).has_value(), row.bShown) << row.pszJson;
}

TEST(LobbyFlashNotification, TheRecordHoldsTheValuesKindIdAndPlaceholders)
{
    const auto record = Read(R"({"popup": {"type": "flash", "scope": ["all"]}, "msg": [12, 13],
        "props": {"ph": ["Ann", "5"]}, "clientFlashNotificationId": 77})");
    // The lines below dereference the optional, so the test has to stop here if it is empty.
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->nMessage, 12);
    // The second message is optional; -1 stands in for a missing one, so its absence fails the
    // comparison instead of reading an empty optional.
    EXPECT_EQ(record->nSecondMessage.value_or(-1), 13);
    EXPECT_EQ(std::string(record->strSubKind), "promo");
    // Guards the index below: with fewer than two placeholders, reading element 1 would be out of
    // bounds.
    ASSERT_EQ(record->vecPlaceholders.size(), 2u);
    EXPECT_EQ(std::string(record->vecPlaceholders[1]), "5");
    EXPECT_EQ(record->nId, 77);
}

TEST(LobbyFlashToast, TheToastTakesTheMessageIdsPlaceholdersKindAndId)
{
    // The record is filled by hand, so the conversion is checked independently of the JSON reader.
    CTalvekLobby::SFlashNotification record;
    record.nMessage = 12;
    record.nSecondMessage = 34;
    record.strSubKind = "system";
    record.vecPlaceholders = {"Anna", "7"};
    record.nId = 6;
    const auto toast = CTalvekLobby::ToSystemNotification(record);
    ASSERT_TRUE(toast.has_value());
    EXPECT_EQ(toast->idSubject, 12);
    EXPECT_EQ(toast->idBody, 34);
    EXPECT_EQ(toast->clientFlashNotificationId, 6);
    EXPECT_EQ(std::string(toast->result), "system");
    ASSERT_EQ(toast->placeHolders.size(), 2u);
    EXPECT_EQ(std::string(toast->placeHolders[1]->AsString()), "7");
    // The same record is reused with its first message still 12, so only the body id should
    // change.
    record.nSecondMessage.reset();
    EXPECT_EQ(CTalvekLobby::ToSystemNotification(record)->idBody, 0) << "no second value: no body id";
    // 2^40 is 1099511627776, far above the 32-bit maximum of 2147483647. The int64_t is needed
    // before the shift, since shifting a 32-bit int by 40 is undefined.
    record.nMessage = int64_t{1} << 40;
    EXPECT_FALSE(CTalvekLobby::ToSystemNotification(record).has_value()) << "an id the toast cannot hold";
}

TEST(LobbyPriorityErrors, EachServerErrorCodeNamesItsPriorityError)
{
    // Two codes share priority error 1, with and without the "FR_" prefix. Unknown and empty codes
    // give 0, and the lower-case row gives 0 as well because matching is case-sensitive.
    const std::pair<const char*, int32_t> cases[] = {
        {"FR_TIMELIMIT_NOT_SET", 1}, {"TIMELIMIT_NOT_SET", 1}, {"BETLIMIT_NOT_SET", 2}, {"PLAYER_SELF_EXCLUDED", 3},
        {"LOSS_LIMIT_EXCEEDED", 4}, {"LOSSLIMIT_NOT_SET", 5}, {"UNHANDLED", 0}, {"", 0}, {"betlimit_not_set", 0},
    };
    for (const auto& [pszCode, nExpected] : cases)
        EXPECT_EQ(CTalvekLobby::PriorityErrorCode(pszCode), nExpected) << pszCode;
}

} // namespace
