#pragma once
// The app rating service as views see it: looked up by interface id; it judges a custom rating, records a refusal
// and starts the device's own store rating. It broadcasts the request to rate and its verdict as framework messages.

#include "pokerlib/services/IKtvPokerLibService.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class IKtvAppRatingService : public IKtvPokerLibService {
public:
    static constexpr const char* IID = "1da7e04e-83a9-4f25-8a96-ad2dffc1afa4";

    // Broadcast when the service finds a good moment to ask for a rating; empty payload.
    static constexpr int ZRM_KTVPOKERLIB_APP_RATING_REQUEST = 109023;
    // Broadcast after SubmitCustomRating: {"ratingValue" (int), "isGoodRating" (bool), "systemRatingAllowed" (bool)}.
    static constexpr int ZRM_KTVPOKERLIB_APP_RATING_SUBMITTED = 109024;
    // Broadcast after DismissCustomRating: {"custom" (bool)}.
    static constexpr int ZRM_KTVPOKERLIB_APP_RATING_DISMISSED = 109025;

    ~IKtvAppRatingService() override = default;

    // False on the desktop.
    virtual bool IsDeviceSystemRatingSupported() = 0;
    // Starts the device's own store rating where the device supports it; false where it does not.
    virtual bool StartDeviceSystemRatingProcedure() = 0;
    // Judges a rating from 1 to 5 while custom rating is active and answers with 109024; other ratings are ignored.
    virtual void SubmitCustomRating(int nRating) = 0;
    // Records the user's refusal while custom rating is active and answers with 109025.
    virtual void DismissCustomRating() = 0;
    // Fills the questionnaire address and answers true while custom rating is active and an address is configured;
    // otherwise leaves the text as it is and answers false.
    virtual bool GetCustomRatingQuestionnaireUrl(TKtvString<char>& out) = 0;
};

} // namespace ktvpokerlib
