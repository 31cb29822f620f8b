#pragma once
// The downloaded client configuration as the library reads it: top-level keys to values, the operator's page
// addresses of the links file, and the feature switches. Any thread; the values stay owned by the table. The
// operations beyond the two readers answer as a table without a download would, so readers may stand in for it.

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvCommonDBAppConfigTable {
public:
    static constexpr const char* IID = "dc21a8cd-8ec5-465e-9a6c-5bebb4cfee4e";

    virtual ~IKtvCommonDBAppConfigTable() = default;

    // Replaces the configuration by a JSON text (local defaults filling its gaps); false, nothing changed, for a
    // text without any key.
    virtual bool Update(const TKtvString<char>&) { return false; }
    // Downloads the links file of the player's language.
    virtual void UpdateLinks() {}
    // True and a copy of the value when the configuration holds the key; false, out untouched, otherwise.
    virtual bool GetValue(const TKtvString<char>& strKey, CKtvVariant& value) = 0;
    // The same without copying: a pointer into the table's configuration.
    virtual bool GetValueRaw(const TKtvString<char>& strKey, CKtvVariant*& pValue) = 0;
    // The key from the links file when it holds it, else from the configuration.
    virtual bool GetLink(const TKtvString<char>& strKey, CKtvVariant& value) { return GetValue(strKey, value); }
    virtual bool IsSngEnabled() { return true; }
    virtual bool IsSngTypeEnabled(const TKtvString<char>&) { return true; }
    virtual bool IsVortanEnabled() { return true; }
    // Sets a key of the current configuration until the next Update.
    virtual void AddCustomParameter(const TKtvString<char>&, const CKtvVariant&) {}
    // The local defaults: the "appConfig" block of the tables' configuration.
    virtual void Configure(const CKtvVariant&) {}
    virtual void SetBroadcastLoadedMessageId(int) {}
};

} // namespace ktvpokerlib
