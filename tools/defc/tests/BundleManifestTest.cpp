// The bundle's content-validation manifest and the language-file check: one group per assets folder with every
// file below it and its digest, in a fixed order; language texts that are not one object of texts are refused.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "shared/json/KtvJsonFunctions.h"
#include "tools/defc/CBundleManifest.h"
#include "tools/defc/CJsonTextCheck.h"

namespace {

namespace fs = std::filesystem;

TEST(BundleManifest, OneGroupPerFolderWithEveryFileAndItsDigest)
{
    // The process id keeps test programs that run side by side apart, and the remove clears what
    // an earlier run with the same id may have left.
    const fs::path dir = fs::temp_directory_path() / ("ktv-manifest-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "assets/startup/language");
    fs::create_directories(dir / "assets/fonts");
    // Each stream is a temporary that closes at the end of its statement, so the contents are on
    // disk before Build reads them.
    std::ofstream(dir / "assets/startup/startup.rdf.bin") << "abc";
    std::ofstream(dir / "assets/startup/language/en_US.txt") << "";
    std::ofstream(dir / "assets/fonts/a.ttf") << "abc";
    std::ofstream(dir / "Info.json") << "{}"; // outside assets/: not listed

    std::string strJson, strError;
    ASSERT_TRUE(CBundleManifest::Build(dir.string(), strJson, strError)) << strError;
    const CKtvObject manifest = KtvJsonParse(strJson.c_str());
    CKtvObject startup;
    ASSERT_TRUE(manifest.GetChild("startup", startup)) << strJson;
    TKtvString<char> strFolder;
    ASSERT_TRUE(startup.GetParameter("folder", strFolder));
    EXPECT_EQ(strFolder, "startup");
    CKtvVariant files;
    ASSERT_TRUE(startup.GetParameter("files", files));
    ASSERT_EQ(files.GetSize(), 2u);
    // The sub-folder's file comes first because the paths are sorted and "language" is less than
    // "startup.rdf.bin".
    EXPECT_EQ(files.VectorAt(0)->GetFromMap("file")->AsString(), "language/en_US.txt");
    EXPECT_EQ(files.VectorAt(0)->GetFromMap("csum")->AsString(), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(files.VectorAt(1)->GetFromMap("file")->AsString(), "startup.rdf.bin");
    // The digest of the three bytes "abc", written above without a line end.
    EXPECT_EQ(files.VectorAt(1)->GetFromMap("csum")->AsString(), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_TRUE(files.VectorAt(1)->GetFromMap("mandatory")->AsBool());
    // Only "fonts" and "startup" may appear, which also shows that Info.json beside "assets" made
    // no entry.
    EXPECT_EQ(manifest.GetParameters().size(), 2u) << strJson;

    std::string strAgain;
    ASSERT_TRUE(CBundleManifest::Build(dir.string(), strAgain, strError));
    EXPECT_EQ(strAgain, strJson) << "the same bundle gives the same manifest";
    fs::remove_all(dir);
    // With the tree gone, "assets" is no longer a folder. Successful builds do not touch strError,
    // so the text tested next comes from this call.
    EXPECT_FALSE(CBundleManifest::Build(dir.string(), strJson, strError));
    EXPECT_FALSE(strError.empty());
}

TEST(JsonTextCheck, OnlyOneObjectOfTextsPasses)
{
    struct SCase {
        const char* pszText;
        bool bOk;
    };
    // An empty object passes because it has no label to refuse. {"a": ["x"]} fails although its
    // element is a text, since only objects may nest. The two last rows are a second object after
    // the first and a missing closing brace.
    const SCase cases[] = {
        {"{\"a\": {\"b\": \"x\"}, \"c\": \"y\"}", true},
        {"\xEF\xBB\xBF{\"a\": \"x\"}", true},
        {"{}", true},
        {"", false},
        {"[\"a\"]", false},
        {"{\"a\": 1}", false},
        {"{\"a\": [\"x\"]}", false},
        {"{\"a\": \"x\"} {\"b\": \"y\"}", false},
        {"{\"a\": \"x\"", false},
    };
    for (const SCase& c : cases) {
        CKtvObject object;
        std::string strError;
        EXPECT_EQ(CJsonTextCheck::Check(c.pszText, object, strError), c.bOk) << c.pszText << ": " << strError;
    }
    CKtvObject object;
    std::string strError;
    ASSERT_TRUE(CJsonTextCheck::Check("{\"a\": {\"b\": \"x\", \"c\": {\"d\": \"y\"}}, \"e\": \"z\"}", object, strError));
    std::vector<std::string> labels;
    CJsonTextCheck::CollectLabels(object, labels);
    // Only leaves are listed, so "a" and "a.c" do not appear. The keys already stand in
    // alphabetical order in the text, so this does not tell sorted order from text order.
    EXPECT_EQ(labels, (std::vector<std::string>{"a.b", "a.c.d", "e"}));
}

} // namespace
