// The version file and the application's version: the first line of the input is the application's version, the
// rest the document. The decision must equal a plain reference model (its own version comparison over digit runs,
// the outcome rules written out), an offered download is always https, and the package name is always plain.

#include <cjson/cJSON.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/support/CFuzzCheck.h"
#include "client/startup/update/CUpdatePackageName.h"
#include "client/startup/update/CUpdateVersionDecision.h"

namespace {

using D = CUpdateVersionDecision;

const CFuzzCheck Check("version file");

// Splits a version into digit runs at the dots, with leading zeros stripped, so "1.02" gives "1"
// and "2" and a zero part becomes an empty string. Returns false for empty text, any character
// other than a digit or dot, and an empty part; parts may then be half filled.
bool SplitLegal(const std::string& text, std::vector<std::string>& parts)
{
    parts.clear();
    if (text.empty())
        return false;
    std::string part;
    // The index runs one past the end so that the last part is stored by the same branch as those
    // before a dot.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '.') {
            // One trailing dot is allowed after a stored part: "1." passes, while ".", ".1", "1.."
            // and "1..2" fail.
            if (part.empty() && !(i == text.size() && !parts.empty() && text.back() == '.'))
                return false;
            if (!part.empty()) {
                const size_t nonZero = part.find_first_not_of('0');
                parts.push_back(nonZero == std::string::npos ? std::string() : part.substr(nonZero));
            }
            part.clear();
        } else if (text[i] >= '0' && text[i] <= '9') {
            part += text[i];
        } else {
            return false;
        }
    }
    return true;
}

// 1 when b is newer than a.
int ReferenceCompare(const std::string& a, const std::string& b)
{
    std::vector<std::string> pa, pb;
    const bool bLegalA = SplitLegal(a, pa);
    const bool bLegalB = SplitLegal(b, pb);
    // A legal version beats an illegal one, and two illegal ones count as equal.
    if (!bLegalA || !bLegalB)
        return bLegalA == bLegalB ? 0 : (bLegalB ? 1 : -1);
    // The shorter version is padded with empty strings, which is also how zero is stored, so "1"
    // equals "1.0".
    for (size_t i = 0; i < pa.size() || i < pb.size(); ++i) {
        const std::string x = i < pa.size() ? pa[i] : std::string();
        const std::string y = i < pb.size() ? pb[i] : std::string();
        // Without leading zeros the longer run is the larger number, so 10 beats 9 and runs of any
        // length compare without integer overflow. Text order decides only between equal lengths.
        if (x.size() != y.size())
            return x.size() < y.size() ? 1 : -1;
        if (x != y)
            return x < y ? 1 : -1;
    }
    return 0;
}

bool ReferenceSecure(const std::string& url)
{
    std::string scheme = url.substr(0, 8);
    for (char& c : scheme)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return scheme == "https://" && url.size() > 8 && url[8] != '/' && url[8] != '?' && url[8] != '#';
}

// The order of the tests matters: an entry with both download and md5 is settled by its download
// address alone, so an insecure one never falls back to the web page.
D::eOutcome ReferenceOutcome(const D::SResult& result, const std::string& app)
{
    const D::SEntry& e = result.entry;
    if (!result.bHasEntry || e.version.empty())
        return D::eNoEntry;
    if (ReferenceCompare(app, e.version) != 1)
        return D::eNotNewer;
    if (!e.download.empty() && !e.md5.empty())
        return ReferenceSecure(e.download) ? D::eOfferDownload : D::eInsecureAddress;
    return e.url.empty() ? D::eNoUpdateData : D::eOfferWebPage;
}

bool IsPlain(const std::string& name)
{
    // Refusing a leading dot also rules out "." and "..".
    if (name.empty() || name.size() > CUpdatePackageName::kMaxLength || name[0] == '.')
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
              c == '-'))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const std::string input(reinterpret_cast<const char*>(pData), nSize);
    const size_t newline = input.find('\n');
    // The application's version is a C text (from the bundle's information dictionary).
    std::string app = newline == std::string::npos ? std::string() : input.substr(0, newline);
    // Cuts at the first NUL; without one, find returns npos and the whole line stays.
    app = app.substr(0, app.find('\0'));
    // Without a newline the whole input is the document and the application's version is empty,
    // hence older than any legal version.
    const std::string body = newline == std::string::npos ? input : input.substr(newline + 1);

    const D::SResult result = D::Decide(body, app);
    if (result.outcome == D::eConfigError) {
        // Parsed by length because the body may contain NULs. A failed parse gives null, which is
        // not an object and so satisfies the check below.
        std::unique_ptr<cJSON, decltype(&cJSON_Delete)> spRoot(cJSON_ParseWithLength(body.data(), body.size()),
                                                               &cJSON_Delete);
        Check(!cJSON_IsObject(spRoot.get()) ||
                  !cJSON_IsArray(cJSON_GetObjectItemCaseSensitive(spRoot.get(), "versions")),
              "a config error only for a document without a versions array");
        Check(!result.bHasEntry, "no entry with a config error");
    } else {
        Check(result.outcome == ReferenceOutcome(result, app), "the decision equals the reference model");
    }
    if (result.outcome == D::eOfferDownload)
        Check(D::IsSecureAddress(result.entry.download), "a download is offered only over https");
    Check(result.entry.url.empty() || D::IsSecureAddress(result.entry.url), "a web page is only https");
    Check(IsPlain(CUpdatePackageName::FromDownloadUrl(result.entry.download)), "the package name is plain");
    // The raw document stands in for an address here, so the name rules also meet text that is no
    // URL.
    Check(IsPlain(CUpdatePackageName::FromDownloadUrl(body)), "any text gives a plain name");
    return 0;
}
