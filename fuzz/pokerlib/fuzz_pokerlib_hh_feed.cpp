// Fuzzes the "hhfeed" pushes through the hand-history feeder. Byte 0 picks how the file is named (bit 0: "filename",
// else "timestamp" with "instance") and how the hand travels (bits 1-2: the rest as Base64 text as it is, a zlib
// stream of it, that stream cut short, or that stream with one byte flipped); the input up to its first newline is
// the name or instance, the rest the hand. Checks: no abort or UB; nothing is written outside the feeder folder, no
// file is left beside the hand files, and a file holds at most one bounded hand and its separator.

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/crypt/KtvCrypt.h"
#include "pokerlib/tests/services/handhistory/support/CHandHistoryExportFixture.h"
#include "shared/files/CKtvBlob.h"

namespace {

namespace fs = std::filesystem;
using Service = ktvpokerlib::CKtvPokerHandHistoryExportService;

const CFuzzCheck Check("hh feed");
constexpr size_t MAX_INPUT_BYTES = 64 * 1024;

std::string Base64(const std::string& strBytes)
{
    CKtvBlob blob;
    blob.m_vecData.assign(strBytes.begin(), strBytes.end());
    TKtvString<char> strOut;
    ktvpokerlib::crypt::KtvCryptBinaryToBase64(blob, strOut);
    return strOut.c_str();
}

std::string Compressed(const std::string& strText)
{
    uLongf nSize = compressBound(static_cast<uLong>(strText.size()));
    std::vector<Bytef> vecOut(nSize);
    compress(vecOut.data(), &nSize, reinterpret_cast<const Bytef*>(strText.data()), static_cast<uLong>(strText.size()));
    return std::string(reinterpret_cast<const char*>(vecOut.data()), nSize);
}

std::string HandText(uint8_t nMode, const std::string& strHand)
{
    switch ((nMode >> 1) & 3) {
    case 0: return strHand;
    case 1: return Base64(Compressed(strHand));
    case 2: {
        const std::string strStream = Compressed(strHand);
        return Base64(strStream.substr(0, strStream.size() / 2));
    }
    default: {
        std::string strStream = Compressed(strHand);
        strStream[strStream.size() / 2] ^= 0x5a;
        return Base64(strStream);
    }
    }
}

struct SScratch {
    fs::path root = fs::path(KTV_FUZZ_SCRATCH_DIR);
    fs::path docs = root / "docs";
    fs::path feeder = docs / "History/Exports/Automatic";
};

size_t CountEntries(const fs::path& folder)
{
    std::error_code error;
    size_t nCount = 0;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        ++nCount;
    return nCount;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1 || nSize > MAX_INPUT_BYTES)
        return 0;
    static const SScratch scratch;
    std::error_code error;
    fs::remove_all(scratch.root, error);
    fs::create_directories(scratch.root, error);
    const uint8_t nMode = pData[0];
    const std::string strInput(reinterpret_cast<const char*>(pData + 1), nSize - 1);
    const size_t nNewline = strInput.find('\n');
    const std::string strName = strInput.substr(0, nNewline);
    const std::string strHand = nNewline == std::string::npos ? std::string() : strInput.substr(nNewline + 1);

    ktvpokertest::CTestExportService service;
    service.m_strDocuments = scratch.docs.string() + "/";
    Check(service.InitializeService(CKtvVariant()), "the service is made");
    CKtvVariant payLoad(CKtvVariant::VariantMap{});
    if (nMode & 1) {
        payLoad.AddToMap("filename", TKtvString<char>(strName));
    } else {
        payLoad.AddToMap("timestamp", static_cast<unsigned long long>(1800000000ULL + strName.size() * 86400ULL));
        payLoad.AddToMap("instance", TKtvString<char>(strName));
    }
    payLoad.AddToMap("hh", TKtvString<char>(HandText(nMode, strHand)));
    CKtvVariant data(CKtvVariant::VariantMap{});
    data.AddToMap("tags", CKtvVariant(CKtvVariant::VariantVector{std::make_shared<CKtvVariant>("hhfeed")}));
    data.AddToMap("payLoad", payLoad);
    CKtvVariant message(CKtvVariant::VariantMap{});
    message.AddToMap("data", data);
    service.HandleFeedMessage(message);

    // The scratch folder holds the documents folder and nothing else; below it only the two export folders and at
    // most one hand file in the feeder folder.
    Check(CountEntries(scratch.root) == CountEntries(scratch.docs) + 1, "nothing beside the documents folder");
    const size_t nFeeder = CountEntries(scratch.feeder);
    Check(CountEntries(scratch.docs) == 4 + nFeeder, "nothing outside the two export folders");
    Check(nFeeder <= 1, "at most one hand file");
    const std::string strTarget = service.GetFeederFilePath(payLoad).c_str();
    for (const auto& entry : fs::directory_iterator(scratch.feeder, error)) {
        Check(entry.is_regular_file(), "a plain file");
        Check(entry.path().string() == strTarget, "only the hand's own file, no temporary one left");
        Check(entry.file_size() <= Service::MAX_INFLATED_HAND_BYTES + 3, "a bounded hand");
    }
    return 0;
}
