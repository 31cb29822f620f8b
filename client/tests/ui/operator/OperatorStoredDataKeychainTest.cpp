// The login page's stored data in the real keychain: a private Secret Service on its own bus (run only there).
// A value the page stores is read back through the page's function, filed under "webPageUserData-<key>" and never
// under the bare key, replaced by a second store and kept when the page stores an empty value.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "client/ui/operator/COperatorWebViewCtrl.h"
#include "pokerlib/crypt/KtvCrypt.h"
#include "shared/files/CKtvBlob.h"

// GLib and its bus thread synchronise in ways ThreadSanitizer cannot see (it is not built with it); only reports
// from inside those libraries are left out.
extern "C" const char* __tsan_default_suppressions()
{
    return "called_from_lib:libglib-2.0.so.0\n"
           "called_from_lib:libgio-2.0.so.0\n"
           "called_from_lib:libgobject-2.0.so.0\n"
           "called_from_lib:libsecret-1.so.0\n"
           "race:libglib-2.0.so.0\n"
           "race:libgio-2.0.so.0\n"
           "race:libgobject-2.0.so.0\n"
           "race:libsecret-1.so.0\n";
}

namespace {

using Ctrl = COperatorWebViewCtrl;

std::string Stored(const char* pszName)
{
    CKtvBlob blob;
    if (!ktvpokerlib::crypt::GetDataFromSecurityStorage(pszName, blob))
        return "<none>";
    return std::string(reinterpret_cast<const char*>(blob.GetData()), blob.GetSize());
}

TEST(OperatorStoredDataKeychain, APagesValueRoundTripsThroughTheKeychainUnderItsOwnName)
{
    const char* pszExpect = std::getenv("KTV_EXPECT_SECRET_SERVICE");
    if (!pszExpect || std::string(pszExpect) != "1")
        GTEST_SKIP() << "runs on the private Secret Service only";
    ASSERT_TRUE(ktvpokerlib::crypt::IsSecurityStorageAvailable());
    auto spCtrl = std::dynamic_pointer_cast<Ctrl>(Ctrl::Create());
    ASSERT_NE(spCtrl, nullptr);
    spCtrl->SetViewType(Ctrl::VIEW_TYPE_LOGIN_PAGE);
    EXPECT_EQ(spCtrl->OnJSCallbackKetraPokerGetStoredData("token"), "") << "never stored";
    spCtrl->OnJSCallbackKetraPokerSetStoredData("token", "first value");
    EXPECT_EQ(spCtrl->OnJSCallbackKetraPokerGetStoredData("token"), "first value");
    spCtrl->OnJSCallbackKetraPokerSetStoredData("token", "second");
    spCtrl->OnJSCallbackKetraPokerSetStoredData("token", "");
    EXPECT_EQ(spCtrl->OnJSCallbackKetraPokerGetStoredData("token"), "second");
    EXPECT_EQ(Stored("webPageUserData-token"), std::string("second") + '\0');
    EXPECT_EQ(Stored("token"), "<none>") << "a page never reaches the application's own items";
    // A second control (the next login page) reads what the first stored.
    auto spNext = std::dynamic_pointer_cast<Ctrl>(Ctrl::Create());
    EXPECT_EQ(spNext->OnJSCallbackKetraPokerGetStoredData("token"), "second");
}

} // namespace
