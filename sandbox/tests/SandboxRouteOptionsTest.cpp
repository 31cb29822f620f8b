// The route options of the sandbox's HTTPS services, through a real HTTPS client on loopback: prefix routes,
// bodies from a file with range requests, HEAD answered by GET routes, a connection closed without an answer, and
// the route definitions the control interface refuses.

#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace ktvsandbox {
namespace {

// `code` is the transport result and `status` the HTTP one. They are independent: a 404 still has
// `CURLE_OK`, and a connection closed without a response leaves `status` at 0.
struct SAnswer {
  CURLcode code = CURLE_OK;
  long status = 0;
  std::string headers;  // lower-cased
  std::string body;
};

// libcurl calls this for body and header data alike, possibly many times per transfer, so it
// appends. It must return the full byte count, since any other value makes libcurl abort the
// transfer. `out` has to point to a `std::string`, because the type is lost through `void*`.
size_t Append(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

// Each test gets a fresh fixture, but the owner comes from the process id, so tests run in one
// process share owner and prefix. With pid 4711 the owner is `options-4711` and paths start with
// `/t/options-4711`. Two processes running at once therefore keep their routes apart.
class SandboxRouteOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    owner = "options-" + std::to_string(getpid());
    prefix = "/t/" + owner;
  }
  // Removal goes by owner, so it covers the routes a test added even when an assertion ended it
  // early. A route left behind could answer a later test in this process, which uses the same
  // prefix.
  void TearDown() override { control.RemoveHttpRoutes(owner); }

  // `members` is raw JSON text without the outer braces, spliced in behind the owner. Callers must
  // quote their own strings with `Quote`.
  void AddRoute(const std::string& members) {
    control.AddHttpRoutes("[{\"owner\":" + CSandboxControl::Quote(owner) + "," + members + "}]");
  }
  // The control interface's answer to a route definition: 200 or the error text.
  std::string TryAddRoute(const std::string& members) {
    // The text "200" is a literal for "nothing was thrown", not a status read from the service.
    // Only `std::runtime_error` is turned into text; another exception type would fail the test.
    try {
      AddRoute(members);
      return "200";
    } catch (const std::runtime_error& error) {
      return error.what();
    }
  }
  // Each call uses a handle of its own, so no option, such as a range or `NOBODY`, carries over to
  // the next request. HTTP error statuses are not turned into curl errors, so callers check `code`
  // and `status` separately.
  SAnswer Fetch(const std::string& method, const std::string& path, const std::string& range = "") {
    SAnswer answer;
    CURL* curl = curl_easy_init();
    const std::string url = state.httpsBase + path;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Certificate checking stays on, with the sandbox's CA file as the trust source, so a server
    // certificate that doesn't verify shows up in `code`.
    curl_easy_setopt(curl, CURLOPT_CAINFO, state.caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    // HEAD needs `NOBODY`: with only the method name replaced, curl would go on waiting for the
    // body that Content-Length announces.
    if (method == "HEAD")
      curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    else
      curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    // curl adds the unit itself, so "0-9" is sent as `bytes=0-9`. An empty string sends no Range
    // header at all.
    if (!range.empty()) curl_easy_setopt(curl, CURLOPT_RANGE, range.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Append);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &answer.headers);
    answer.code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    curl_easy_cleanup(curl);
    // Values are lowered along with names, so tests must search in lower case: `X-Kind: ping` is
    // found as "x-kind: ping". The cast to `unsigned char` matters because `tolower` is undefined
    // for negative values.
    for (char& c : answer.headers) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return answer;
  }
  // A scratch file of n bytes, byte i being i modulo 251.
  std::string MakeFile(const std::string& name, size_t n) {
    const std::filesystem::path folder = std::filesystem::path(KTV_SANDBOX_SCRATCH_DIR) / owner;
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / name;
    // `name` may hold subfolders, as in "sub/inner.bin", so the parent is created separately from
    // the owner's folder.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    // The pattern repeats every 251 bytes, which is no divisor of sizes such as 256 or 4096, so
    // data shifted by a block of that size compares unequal. Byte 150000, for example, is 153. The
    // stream is flushed and closed on return, before a caller can register the file.
    for (size_t i = 0; i < n; ++i) out.put(static_cast<char>(i % 251));
    return file.string();
  }
  // The expected content for the half-open span from `from` up to but excluding `to`. It must use
  // the same formula as `MakeFile`.
  static std::string Bytes(size_t from, size_t to) {
    std::string bytes;
    for (size_t i = from; i < to; ++i) bytes.push_back(static_cast<char>(i % 251));
    return bytes;
  }

  // Members are built in declaration order, and `control` is constructed from `state`, so `state`
  // must stay above it.
  CSandboxState state = CSandboxState::Load();
  CSandboxControl control{state};
  std::string owner;
  std::string prefix;
};

TEST_F(SandboxRouteOptionsTest, APrefixRouteAnswersEveryPathBelowItAndAnExactRouteAddedLaterWins) {
  AddRoute("\"prefix\":" + CSandboxControl::Quote(prefix + "/contentval/") + ",\"body\":\"any manifest\"");
  AddRoute("\"path\":" + CSandboxControl::Quote(prefix + "/contentval/cval-2.json") + ",\"json\":{\"v\":2}");
  struct SCase {
    std::string path;
    long status;
    std::string body;
  };
  // The query plays no part in matching, so "?x=1" still reaches the prefix route. The last two
  // paths miss because the prefix ends in a slash: neither "/contentvalx" nor the bare
  // "/contentval" starts with it.
  const SCase cases[] = {{prefix + "/contentval/cval-1.json?x=1", 200, "any manifest"},
                         {prefix + "/contentval/deeper/file.txt", 200, "any manifest"},
                         {prefix + "/contentval/cval-2.json", 200, "{\"v\":2}"},
                         {prefix + "/contentvalx", 404, ""},
                         {prefix + "/contentval", 404, ""}};
  for (const SCase& c : cases) {
    const SAnswer answer = Fetch("GET", c.path);
    ASSERT_EQ(answer.code, CURLE_OK) << c.path;
    EXPECT_EQ(answer.status, c.status) << c.path;
    if (c.status == 200) {
      EXPECT_EQ(answer.body, c.body) << c.path;
    }
  }
  // The record is looked up by the path without its query, which is kept in a field of its own.
  const std::vector<SSandboxHttpRecord> records = control.HttpRequests(
      {{"path", prefix + "/contentval/cval-1.json"}}, 1, std::chrono::milliseconds(5000));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].method, "GET");
  EXPECT_EQ(records[0].query, "x=1");
  EXPECT_GT(records[0].seq, 0);
  EXPECT_FALSE(records[0].headers.empty());
}

TEST_F(SandboxRouteOptionsTest, AHeadIsAnsweredByAGetRouteWithItsHeadersAndNoBody) {
  AddRoute("\"path\":" + CSandboxControl::Quote(prefix + "/ping") + ",\"body\":\"pong!\",\"headers\":{\"X-Kind\":\"ping\"}");
  // The same path answers POST only, so a HEAD to it finds no GET route and gets 404.
  AddRoute("\"method\":\"POST\",\"path\":" + CSandboxControl::Quote(prefix + "/post-only") + ",\"body\":\"posted\"");
  const SAnswer head = Fetch("HEAD", prefix + "/ping");
  ASSERT_EQ(head.code, CURLE_OK);
  EXPECT_EQ(head.status, 200);
  EXPECT_TRUE(head.body.empty());
  // The length is that of "pong!", the body a GET would receive, although no body bytes arrive
  // here.
  EXPECT_NE(head.headers.find("content-length: 5"), std::string::npos) << head.headers;
  EXPECT_NE(head.headers.find("x-kind: ping"), std::string::npos) << head.headers;
  EXPECT_EQ(Fetch("GET", prefix + "/ping").body, "pong!");
  EXPECT_EQ(Fetch("HEAD", prefix + "/post-only").status, 404) << "only GET routes answer HEAD";
  const std::vector<SSandboxHttpRecord> heads = control.HttpRequests(
      {{"method", "HEAD"}, {"path", prefix + "/ping"}}, 1, std::chrono::milliseconds(5000));
  EXPECT_EQ(heads.size(), 1u) << "HEAD requests are recorded as such";
}

TEST_F(SandboxRouteOptionsTest, AFileBodyServesItsBytesAndRanges) {
  constexpr size_t kSize = 300000;
  const std::string file = MakeFile("package.tar.gz", kSize);
  AddRoute("\"path\":" + CSandboxControl::Quote(prefix + "/update/package.tar.gz") + ",\"file\":" +
           CSandboxControl::Quote(file));
  // Registering a file that doesn't exist is accepted, as `AddRoute` would throw otherwise. The
  // absence shows only on fetching, as a 404.
  AddRoute("\"path\":" + CSandboxControl::Quote(prefix + "/update/missing") + ",\"file\":" +
           CSandboxControl::Quote(file + ".missing"));
  const std::string path = prefix + "/update/package.tar.gz";

  const SAnswer whole = Fetch("GET", path);
  ASSERT_EQ(whole.code, CURLE_OK);
  EXPECT_EQ(whole.status, 200);
  // Comparing inside `EXPECT_TRUE` keeps a failure from printing 300000 binary bytes; the size
  // received is reported instead.
  EXPECT_TRUE(whole.body == Bytes(0, kSize)) << "the file's bytes, " << whole.body.size() << " received";

  struct SCase {
    std::string range;
    long status;
    size_t from, to;
  };
  // The last valid offset is 299999, so that range yields one byte, while a start at 300000 lies
  // past the end and gives 416.
  const SCase cases[] = {{"150000-", 206, 150000, kSize},
                         {"0-9", 206, 0, 10},
                         {"299999-", 206, 299999, kSize},
                         {"300000-", 416, 0, 0}};
  for (const SCase& c : cases) {
    const SAnswer part = Fetch("GET", path, c.range);
    ASSERT_EQ(part.code, CURLE_OK) << c.range;
    EXPECT_EQ(part.status, c.status) << c.range;
    if (c.status == 206) {
      EXPECT_TRUE(part.body == Bytes(c.from, c.to)) << c.range << ": " << part.body.size() << " bytes";
      // Content-Range names an inclusive last byte while `to` is exclusive, hence the minus one:
      // "150000-" gives "bytes 150000-299999/300000".
      EXPECT_NE(part.headers.find("content-range: bytes " + std::to_string(c.from) + "-" + std::to_string(c.to - 1) +
                                  "/" + std::to_string(kSize)),
                std::string::npos)
          << part.headers;
    }
  }
  const SAnswer head = Fetch("HEAD", path);
  EXPECT_EQ(head.status, 200);
  EXPECT_NE(head.headers.find("content-length: " + std::to_string(kSize)), std::string::npos) << head.headers;
  EXPECT_TRUE(head.body.empty());
  EXPECT_EQ(Fetch("GET", prefix + "/update/missing").status, 404);
}

TEST_F(SandboxRouteOptionsTest, AFolderRouteServesTheFilesBelowItAndRefusesParentParts) {
  const std::string file = MakeFile("sub/inner.bin", 300);
  // Two steps up from "sub/inner.bin" lead to the scratch folder named after the owner, which
  // becomes the served root.
  const std::string folder = std::filesystem::path(file).parent_path().parent_path().string();
  AddRoute("\"prefix\":" + CSandboxControl::Quote(prefix + "/cdn/") + ",\"dir\":" + CSandboxControl::Quote(folder));
  struct SCase {
    std::string path;
    long status;
  };
  // The "%2e%2e" path would lead back to the existing inner.bin if it were followed, so its 400
  // shows a refusal and not a missing file. "%5c" is an encoded backslash. A folder itself gives
  // 404, not a listing.
  const SCase cases[] = {{prefix + "/cdn/sub/inner.bin", 200},
                         {prefix + "/cdn/sub/missing.bin", 404},
                         {prefix + "/cdn/sub", 404},
                         {prefix + "/cdn/%2e%2e/" + owner + "/sub/inner.bin", 400},
                         {prefix + "/cdn/sub/%5cinner.bin", 400}};
  for (const SCase& c : cases) {
    const SAnswer answer = Fetch("GET", c.path);
    EXPECT_EQ(answer.status, c.status) << c.path;
    if (c.status == 200) {
      EXPECT_TRUE(answer.body == Bytes(0, 300));
      EXPECT_NE(answer.headers.find("etag: \""), std::string::npos) << answer.headers;
    }
  }
}

TEST_F(SandboxRouteOptionsTest, AFileRouteWithARangeStatusRefusesOnlyRanges) {
  const std::string file = MakeFile("norange.tar.gz", 1000);
  const std::string path = prefix + "/update/norange.tar.gz";
  AddRoute("\"path\":" + CSandboxControl::Quote(path) + ",\"file\":" + CSandboxControl::Quote(file) +
           ",\"rangeStatus\":500");
  const SAnswer whole = Fetch("GET", path);
  EXPECT_EQ(whole.status, 200);
  EXPECT_TRUE(whole.body == Bytes(0, 1000));
  // The same route has just served the whole file with 200, so the 500 comes from the Range header
  // alone.
  const SAnswer part = Fetch("GET", path, "500-");
  EXPECT_EQ(part.status, 500);
  EXPECT_TRUE(part.body.empty());
}

TEST_F(SandboxRouteOptionsTest, AResetRouteClosesWithoutAnAnswer) {
  AddRoute("\"prefix\":" + CSandboxControl::Quote(prefix + "/reset/") + ",\"reset\":true");
  // `CURLE_GOT_NOTHING` means the connection ended without a single response byte, which sets it
  // apart from an error status or a timeout.
  EXPECT_EQ(Fetch("GET", prefix + "/reset/ping").code, CURLE_GOT_NOTHING);
  EXPECT_EQ(Fetch("HEAD", prefix + "/reset/ping").code, CURLE_GOT_NOTHING);
}

TEST_F(SandboxRouteOptionsTest, TheControlInterfaceRefusesMalformedRouteOptions) {
  // Already a quoted JSON string, so the cases splice it in as the value of either "path" or
  // "prefix".
  const std::string path = CSandboxControl::Quote(prefix + "/x");
  struct SCase {
    std::string members;
    const char* why;
  };
  // The files under /tmp needn't exist, since a missing file is no ground for refusing a route;
  // each row is refused for the reason in `why`.
  const SCase cases[] = {{"\"path\":" + path + ",\"prefix\":" + path + ",\"body\":\"\"", "both path and prefix"},
                         {"\"body\":\"\"", "neither path nor prefix"},
                         {"\"prefix\":\"t/no-slash\",\"body\":\"\"", "a prefix without the leading slash"},
                         {"\"prefix\":\"/_sandbox/http\",\"body\":\"\"", "a prefix inside the control interface"},
                         {"\"path\":" + path + ",\"file\":\"relative/file\"", "a relative file"},
                         {"\"path\":" + path + ",\"file\":\"/tmp/f\",\"shortBy\":3", "a short file"},
                         {"\"path\":" + path + ",\"body\":\"\",\"rangeStatus\":500", "a range status without a file"},
                         {"\"path\":" + path + ",\"file\":\"/tmp/f\",\"rangeStatus\":7", "a range status out of range"},
                         {"\"path\":" + path + ",\"dir\":\"/tmp\"", "a folder on an exact path"},
                         {"\"prefix\":" + path + ",\"dir\":\"relative\"", "a relative folder"},
                         {"\"prefix\":" + path + ",\"dir\":\"/tmp\",\"file\":\"/tmp/f\"", "a folder and a file"}};
  for (const SCase& c : cases)
    EXPECT_NE(TryAddRoute(c.members).find("HTTP 400"), std::string::npos) << c.why;
}

}  // namespace
}  // namespace ktvsandbox
