#pragma once
// The play-again popup's definition for tests: every object the popup binds under the container's id, the trophy
// coloured by three places (gold, silver, bronze), the payment buttons as check boxes.

#include <cstdint>
#include <string>

namespace ktvpokertest {

inline constexpr uint32_t PLAY_AGAIN_FIRST = 0xFFFFD700, PLAY_AGAIN_SECOND = 0xFFC0C0C0, PLAY_AGAIN_THIRD = 0xFFCD7F32;

inline std::string PlayAgainLayout(const std::string& strId)
{
    auto object = [&strId](const char* pszType, const char* pszSuffix, const char* pszExtra = "") {
        return std::string(R"(, {"type": ")") + pszType + R"(", "id": ")" + strId + pszSuffix +
               R"(", "width": 20, "height": 20)" + pszExtra + "}";
    };
    std::string str = R"({"type": "group", "id": ")" + strId +
                      R"(", "width": 320, "height": 240, "visible": false, "children": [{"type": "group"})";
    str += object("image", "TrorphyImage", R"(, "tag": {"placeColors": [4294956800, 4290822336, 4291657522]})");
    for (const char* pszText : {"PlacePlayAgainText", "YouWonAmountText", "TextBuyInValue"})
        str += object("text", pszText);
    for (const char* pszBox : {"PaymentMethodCashButton", "PaymentMethodTicketButton"})
        str += object("checkbox2", pszBox, R"(, "touchable": true)");
    for (const char* pszSuffix :
         {"TrorphyLayout", "YouWonTournamentText", "PlayAgainLayout", "PlayAgainQuestionText", "ContainerButtons",
          "ButtonYes", "ButtonNo", "ReplayerContainer", "ReplayerStartLayout", "BonusTimePromoContainer",
          "BonusTimePromoButtonPlay", "ContainerBuyIn", "PaymentMethodSubLayout", "ButtonBuyInConfirm",
          "ButtonBuyInCancel"})
        str += object("group", pszSuffix);
    return str + "]}";
}

} // namespace ktvpokertest
