#pragma once
// Small named blobs kept in the platform's secure storage (the Secret Service), under "<bundle id>-<key>", and,
// for when no secure storage answers, software protection: AES-256-GCM with a per-user key, and Base64.

#include "shared/files/CKtvBlob.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib::crypt {

// Whether the secure storage answers (probed at first use, at most two seconds; a late answer still counts).
bool IsSecurityStorageAvailable();
// True and the blob stored under the key; false, out blob untouched, when there is none. A run that found no
// secure storage probes again before answering false, so a keyring that was slow at start is still read. A caller
// that also keeps software-protected copies looks there as well on false, whatever the storage answers now: items
// stored while it was not available are there.
bool GetDataFromSecurityStorage(const TKtvString<char>& strKey, CKtvBlob& blob);
// Stores or replaces the blob under the key; false, and a line in the application's log, when it was not stored.
bool StoreDataInSecurityStorage(const TKtvString<char>& strKey, const CKtvBlob& blob);

// The same for a given bundle identifier (the functions above use the running application's).
bool GetDataFromSecurityStorage(const TKtvString<char>& strBundleId, const TKtvString<char>& strKey, CKtvBlob& blob);
bool StoreDataInSecurityStorage(const TKtvString<char>& strBundleId, const TKtvString<char>& strKey,
                                const CKtvBlob& blob);
// The account text of a key: "<bundle id>-<key>".
TKtvString<char> MakeAccount(const TKtvString<char>& strBundleId, const TKtvString<char>& strKey);

// Encrypts the input for this user (nonce, tag and cipher text in the out blob); the name is bound as extra data.
// False, nothing written, when the key file cannot be had (told in the application's log).
bool KtvCryptProtectData(const TKtvString<char>& strName, const CKtvBlob& input, CKtvBlob& output);
// Decrypts what KtvCryptProtectData gave under the same name; false, nothing written, on any mismatch.
bool KtvCryptUnprotectData(const TKtvString<char>& strName, const CKtvBlob& input, CKtvBlob& output);
bool KtvCryptBinaryToBase64(const CKtvBlob& blob, TKtvString<char>& strOut);
// False, nothing written, for text that is not Base64.
bool KtvCryptBase64ToBinaryProtectData(const TKtvString<char>& strText, CKtvBlob& blob);

// The per-user key file: "$XDG_DATA_HOME/<bundle id>/securestorage.key" (or ~/.local/share/...).
TKtvString<char> GetProtectionKeyFile();

} // namespace ktvpokerlib::crypt
