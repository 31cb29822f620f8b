// The login page's stored data: read from and written to the keychain under "webPageUserData-<key>", with the
// software-protected local setting of the same name when the keychain does not answer.

#include <cstring>

#include "client/ui/operator/COperatorWebViewCtrl.h"
#include "pokerlib/crypt/KtvCrypt.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserLocalSettingsTable.h"
#include "shared/files/CKtvBlob.h"

using Str = TKtvString<char>;

namespace {

CKtvBlob BlobOf(const std::string& strBytes)
{
    CKtvBlob blob(static_cast<unsigned long>(strBytes.size()));
    if (!strBytes.empty())
        std::memcpy(blob.GetData(), strBytes.data(), strBytes.size());
    return blob;
}

// The blob's text up to its first zero byte or its end.
std::string TextOf(const CKtvBlob& blob)
{
    const char* pBytes = reinterpret_cast<const char*>(blob.GetData());
    const size_t nSize = blob.GetSize();
    const void* pZero = nSize ? std::memchr(pBytes, 0, nSize) : nullptr;
    return std::string(pBytes, pZero ? static_cast<const char*>(pZero) - pBytes : nSize);
}

COperatorWebViewCtrl::SSecureStorage KeychainStorage()
{
    COperatorWebViewCtrl::SSecureStorage storage;
    storage.fnAvailable = [] { return ktvpokerlib::crypt::IsSecurityStorageAvailable(); };
    storage.fnGet = [](const Str& strKey, std::string& strOut) {
        CKtvBlob blob;
        if (!ktvpokerlib::crypt::GetDataFromSecurityStorage(strKey, blob))
            return false;
        strOut = TextOf(blob);
        return true;
    };
    storage.fnStore = [](const Str& strKey, const std::string& strBlob) {
        return ktvpokerlib::crypt::StoreDataInSecurityStorage(strKey, BlobOf(strBlob));
    };
    return storage;
}

} // namespace

bool COperatorWebViewCtrl::IsStoredDataKey(const std::string& strKey)
{
    if (strKey.empty() || strKey.size() > MAX_STORED_KEY_LENGTH)
        return false;
    for (const char c : strKey) {
        const bool bPlain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                            c == '_' || c == '-';
        if (!bPlain)
            return false;
    }
    return true;
}

std::string COperatorWebViewCtrl::OnJSCallbackKetraPokerGetStoredData(std::string strKey)
{
    if (!IsStoredDataKey(strKey))
        return std::string();
    const Str strName = Str(STORED_DATA_PREFIX) + strKey.c_str();
    const SSecureStorage storage = m_storage.fnGet ? m_storage : KeychainStorage();
    std::string strValue;
    if (storage.fnAvailable() && storage.fnGet(strName, strValue))
        return strValue;
    if (ReadFallbackData(strName, strValue))
        return strValue;
    return std::string();
}

void COperatorWebViewCtrl::OnJSCallbackKetraPokerSetStoredData(std::string strKey, std::string strValue)
{
    if (!IsStoredDataKey(strKey) || strValue.empty() || strValue.size() > MAX_STORED_VALUE_BYTES)
        return;
    const Str strName = Str(STORED_DATA_PREFIX) + strKey.c_str();
    std::string strBlob = strValue;
    strBlob.push_back('\0');
    const SSecureStorage storage = m_storage.fnGet ? m_storage : KeychainStorage();
    if (storage.fnAvailable()) {
        storage.fnStore(strName, strBlob);
        return;
    }
    StoreFallbackData(strName, strBlob);
}

bool COperatorWebViewCtrl::ReadFallbackData(const Str& strName, std::string& strOut) const
{
    CKtvVariant value;
    if (!m_pLocalSettings || !m_pLocalSettings->GetValue(strName, value) ||
        value.GetType() != CKtvVariant::Type::STRING || value.AsString().empty())
        return false;
    CKtvBlob protectedBytes;
    CKtvBlob plain;
    if (!ktvpokerlib::crypt::KtvCryptBase64ToBinaryProtectData(value.AsString(), protectedBytes) ||
        !ktvpokerlib::crypt::KtvCryptUnprotectData(strName, protectedBytes, plain))
        return false;
    strOut = TextOf(plain);
    return true;
}

void COperatorWebViewCtrl::StoreFallbackData(const Str& strName, const std::string& strBlob) const
{
    if (!m_pLocalSettings)
        return;
    CKtvBlob protectedBytes;
    Str strText;
    if (ktvpokerlib::crypt::KtvCryptProtectData(strName, BlobOf(strBlob), protectedBytes) &&
        ktvpokerlib::crypt::KtvCryptBinaryToBase64(protectedBytes, strText))
        m_pLocalSettings->SetValue(strName, CKtvVariant(strText));
}
