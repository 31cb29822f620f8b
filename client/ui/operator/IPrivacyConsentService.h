#pragma once
// The player's privacy consent as operator pages need it: whether consent is being tracked, the accepted
// categories and the tracking id. Looked up by interface id through the application factory.

#include <map>

#include "shared/text/TKtvString.h"

class IPrivacyConsentService {
public:
    static constexpr const char* IID = "3dd41bb8-63dc-46e4-aa95-1bc7fb38e2bf";

    virtual ~IPrivacyConsentService() = default;

    virtual bool IsActive() const = 0;
    // Category name -> accepted.
    virtual std::map<TKtvString<char>, bool> GetConsentCategories() const = 0;
    // True and the id when the player has one.
    virtual bool GetTrackingId(TKtvString<char>& strId) const = 0;
};
