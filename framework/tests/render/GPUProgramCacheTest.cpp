/*
 * Checks how CGPUProgramCache turns registered definitions into programs, using a test driver that
 * counts builds and logs deletions. Definitions go into a process-wide registry first, the driver
 * builds the matching ones when it is initialised, and lookups by name then return the stored
 * programs. The tests also cover fallbacks for definitions that do not build, programs added at
 * run time, and the cache's ownership of what it holds. Since the registry outlives each test,
 * registration has to come before Initialize and names must not be shared between tests.
 */
#include "framework/render/CGPUProgramCache.h"
#include "framework/render/CGPUProgramDefinitionsRegistrator.h"
#include "framework/tests/render/support/CTestVideoDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

using libzarn::CGPUProgramCache;
using libzarn::CGPUProgramDefinition;
using libzarn::CGPUProgramDefinitionsRegistrator;
using libzarn::IGPUProgram;
using libzarn::test::CTestGPUProgram;
using libzarn::test::CTestVideoDriver;
using DefinitionPtr = std::shared_ptr<CGPUProgramDefinition>;

// Definitions for the test driver's type only, so that the process-wide registry's other entries never build here
// and these never build for other drivers. Names are unique per test.
DefinitionPtr Definition(const std::string& name, const std::string& vertex, const std::string& fragment,
                         int supportedDrivers = CGPUProgramDefinition::SUPPORTED_DRIVER_TYPE_7)
{
    auto spDefinition = std::make_shared<CGPUProgramDefinition>();
    spDefinition->SetGPUProgramName(name);
    spDefinition->SetVertexProgramSources(vertex);
    spDefinition->SetFragmentProgramSources(fragment);
    spDefinition->SetSupportedDriverType(supportedDrivers);
    return spDefinition;
}

// A failed assertion here ends only this helper, not the test that called it.
void Register(const DefinitionPtr& spDefinition)
{
    ASSERT_TRUE(CGPUProgramDefinitionsRegistrator::GetInstance()->RegisterDefinition(spDefinition));
}

// Gives null both when the name is unknown and when the program is of another class, so a non-null
// check covers the two at once.
CTestGPUProgram* Program(CTestVideoDriver& driver, const std::string& name)
{
    return dynamic_cast<CTestGPUProgram*>(driver.GetGPUProgram(name));
}

// The log identifies a program by its vertex text, so that text has to be unique to the program
// being asked about.
bool WasDeleted(const CTestVideoDriver& driver, const std::string& vertex)
{
    auto log = driver.GetDeletedPrograms();
    return std::find(log->begin(), log->end(), vertex) != log->end();
}

TEST(GPUProgramCacheTest, ProgramsAreBuiltOnceWhenTheDriverInitialisesAndFoundByName)
{
    auto spSprite = Definition("CacheTest.Once.Sprite", "once_sprite_vertex", "once_sprite_fragment");
    // A value set on the definition that must arrive at the built program, checked below through
    // GetMaxSamplers2DCount.
    spSprite->SetMaxSamplersCount(4);
    Register(spSprite);
    Register(Definition("CacheTest.Once.Quad", "once_quad_vertex", "once_quad_fragment"));
    // Registered like the others but for type 6 only, so the default driver must pass over it.
    Register(Definition("CacheTest.Once.Other", "once_other_vertex", "once_other_fragment",
                        CGPUProgramDefinition::SUPPORTED_DRIVER_TYPE_6));

    CTestVideoDriver driver;
    EXPECT_EQ(driver.GetGPUProgram("CacheTest.Once.Sprite"), nullptr) << "nothing before Initialize";
    ASSERT_TRUE(driver.Initialize(nullptr, nullptr));
    CTestGPUProgram* pSprite = Program(driver, "CacheTest.Once.Sprite");
    ASSERT_NE(pSprite, nullptr);
    EXPECT_EQ(pSprite->GetVertex(), "once_sprite_vertex");
    EXPECT_EQ(pSprite->GetFragment(), "once_sprite_fragment");
    EXPECT_EQ(pSprite->GetMaxSamplers2DCount(), 4);
    ASSERT_NE(Program(driver, "CacheTest.Once.Quad"), nullptr);
    EXPECT_EQ(driver.GetGPUProgram("CacheTest.Once.Other"), nullptr) << "written for another driver type";
    EXPECT_EQ(driver.GetGPUProgram("CacheTest.Once.Missing"), nullptr);

    // Repeated lookups must return the very same object, and the build count of 1 shows that none
    // of them built it again.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Program(driver, "CacheTest.Once.Sprite"), pSprite);
    EXPECT_EQ(driver.GetProgramBuilds("once_sprite_vertex"), 1);

    // Reads the same registry with the opposite result: the type 6 definition is built and the
    // sprite is left out.
    CTestVideoDriver typeSix(6);
    ASSERT_TRUE(typeSix.Initialize(nullptr, nullptr));
    EXPECT_NE(typeSix.GetGPUProgram("CacheTest.Once.Other"), nullptr);
    EXPECT_EQ(typeSix.GetGPUProgram("CacheTest.Once.Sprite"), nullptr);
}

// Three forms of definition are compared. Sources given with a length plus extra data, and text
// sources plus extra data, both use the byte array creation; text sources alone use the other one.
TEST(GPUProgramCacheTest, TheDefinitionDecidesWhichCreationIsUsed)
{
    auto spBlob = Definition("CacheTest.Forms.Blob", "", "");
    const char vertexBytes[] = "blob_vertex_bytes";
    const char fragmentBytes[] = "blob_fragment_bytes";
    // Replaces the empty text given above. The length from strlen leaves out the terminating zero,
    // so the stored vertex compares equal to the plain text.
    spBlob->SetVertexProgramSources(vertexBytes, std::strlen(vertexBytes));
    spBlob->SetFragmentProgramSources(fragmentBytes, std::strlen(fragmentBytes));
    spBlob->SetGPUProgramExtraData("{\"vs_input\": []}");
    Register(spBlob);
    auto spExtra = Definition("CacheTest.Forms.Extra", "extra_vertex_name", "extra_fragment_name");
    // The extra data alone makes the difference here: without it this definition would have the
    // same form as Texts below.
    spExtra->SetGPUProgramExtraData("{\"fs_cbuffer\": []}");
    Register(spExtra);
    Register(Definition("CacheTest.Forms.Texts", "texts_vertex_name", "texts_fragment_name"));

    CTestVideoDriver driver;
    ASSERT_TRUE(driver.Initialize(nullptr, nullptr));
    CTestGPUProgram* pBlob = Program(driver, "CacheTest.Forms.Blob");
    ASSERT_NE(pBlob, nullptr);
    EXPECT_TRUE(pBlob->IsFromByteArrays());
    EXPECT_EQ(pBlob->GetVertex(), vertexBytes);
    EXPECT_EQ(pBlob->GetFragment(), fragmentBytes);
    EXPECT_EQ(pBlob->GetExtraData(), "{\"vs_input\": []}");
    CTestGPUProgram* pExtra = Program(driver, "CacheTest.Forms.Extra");
    ASSERT_NE(pExtra, nullptr);
    EXPECT_TRUE(pExtra->IsFromByteArrays());
    EXPECT_EQ(pExtra->GetVertex(), "extra_vertex_name");
    EXPECT_EQ(pExtra->GetExtraData(), "{\"fs_cbuffer\": []}");
    CTestGPUProgram* pTexts = Program(driver, "CacheTest.Forms.Texts");
    ASSERT_NE(pTexts, nullptr);
    EXPECT_FALSE(pTexts->IsFromByteArrays());
    EXPECT_EQ(pTexts->GetFragment(), "texts_fragment_name");
}

TEST(GPUProgramCacheTest, AFailingDefinitionFallsBackToEveryAlternativeThatBuilds)
{
    // In these tests the sources with "broken" in their text are the ones expected not to build,
    // which is what sends the cache to the alternatives.
    auto spMain = Definition("CacheTest.Alternatives.Main", "alternatives_broken_vertex", "main_fragment");
    spMain->AddAlternativeProgramDefinition(
        Definition("CacheTest.Alternatives.Fallback", "alternatives_first_vertex", "first_fragment"));
    // Sits between two usable alternatives to show that an unsuitable one is skipped without
    // ending the walk through the list.
    spMain->AddAlternativeProgramDefinition(Definition("CacheTest.Alternatives.Fallback", "alternatives_unfit_vertex",
                                                       "unfit_fragment", CGPUProgramDefinition::SUPPORTED_DRIVER_TYPE_5));
    spMain->AddAlternativeProgramDefinition(
        Definition("CacheTest.Alternatives.Fallback", "alternatives_second_vertex", "second_fragment"));
    Register(spMain);

    CTestVideoDriver driver;
    ASSERT_TRUE(driver.Initialize(nullptr, nullptr));
    // The failed definition's own name stays unknown; a fallback is found only under the name it
    // carries itself.
    EXPECT_EQ(driver.GetGPUProgram("CacheTest.Alternatives.Main"), nullptr);
    // All three alternatives share this name. The first is built and stored, the second is
    // skipped, and the third is built and takes the place of the first, which is deleted.
    CTestGPUProgram* pFallback = Program(driver, "CacheTest.Alternatives.Fallback");
    ASSERT_NE(pFallback, nullptr);
    EXPECT_EQ(pFallback->GetVertex(), "alternatives_second_vertex") << "a later alternative replaces an earlier one";
    EXPECT_TRUE(WasDeleted(driver, "alternatives_first_vertex"));
    EXPECT_EQ(driver.GetProgramBuilds("alternatives_unfit_vertex"), 0) << "an alternative for another driver";
}

TEST(GPUProgramCacheTest, AlternativesLeadingBackAreNotFollowedAgain)
{
    auto spFirst = Definition("CacheTest.Cycle.First", "cycle_broken_first", "first_fragment");
    auto spSecond = Definition("CacheTest.Cycle.Second", "cycle_broken_second", "second_fragment");
    // Builds two loops: the first definition lists itself, and it also leads to the second, which
    // leads back. As none of them builds, each alternative is tried, and Initialize must still
    // return.
    spFirst->AddAlternativeProgramDefinition(spFirst);
    spFirst->AddAlternativeProgramDefinition(spSecond);
    spSecond->AddAlternativeProgramDefinition(spFirst);
    Register(spFirst);

    CTestVideoDriver driver;
    ASSERT_TRUE(driver.Initialize(nullptr, nullptr));
    EXPECT_EQ(driver.GetGPUProgram("CacheTest.Cycle.First"), nullptr);
    EXPECT_EQ(driver.GetGPUProgram("CacheTest.Cycle.Second"), nullptr);
}

TEST(GPUProgramCacheTest, QueryCreateBuildsANamedProgramOnlyFromSoundArguments)
{
    CTestVideoDriver driver;
    // The cache comes into being with Initialize, so even sound arguments are refused before it.
    EXPECT_FALSE(driver.QueryCreateGPUProgramWithByteArrays("query_vertex", "query_fragment", "CacheTest.Query", false))
        << "no cache yet";
    ASSERT_TRUE(driver.Initialize(nullptr, nullptr));
    // Each entry spoils one argument and keeps the other two sound, so a refusal can be traced to
    // that argument. The lengths lie just below the limits: 9 characters for a source and 4 for a
    // name.
    struct Case {
        const char* vertex;
        const char* fragment;
        const char* name;
        const char* what;
    } refused[] = {
        {"123456789", "query_fragment", "CacheTest.Query", "9-character vertex text"},
        {"query_vertex", "123456789", "CacheTest.Query", "9-character fragment text"},
        {"query_vertex", "query_fragment", "Quer", "4-character name"},
        {nullptr, "query_fragment", "CacheTest.Query", "no vertex text"},
        {"query_vertex", nullptr, "CacheTest.Query", "no fragment text"},
        {"query_vertex", "query_fragment", nullptr, "no name"},
    };
    for (const Case& c : refused)
        EXPECT_FALSE(driver.QueryCreateGPUProgramWithByteArrays(c.vertex, c.fragment, c.name, false)) << c.what;
    // None of the refused calls may have stored anything under the name they shared.
    EXPECT_EQ(driver.GetGPUProgram("CacheTest.Query"), nullptr);

    // True means only that the arguments were accepted. A caller who needs the program has to look
    // it up, as the next check does.
    EXPECT_TRUE(driver.QueryCreateGPUProgramWithByteArrays("query_broken_vertex", "query_fragment", "CacheTest.Query",
                                                           false))
        << "a program that does not build still answers true";
    EXPECT_EQ(driver.GetGPUProgram("CacheTest.Query"), nullptr);

    // The shortest accepted values: a 10-character vertex text and a 5-character name, each one
    // character longer than the refused ones above.
    ASSERT_TRUE(driver.QueryCreateGPUProgramWithByteArrays("1234567890", "query_fragment", "Query", false));
    CTestGPUProgram* pProgram = Program(driver, "Query");
    ASSERT_NE(pProgram, nullptr);
    EXPECT_EQ(pProgram->GetVertex(), "1234567890");
    // A name already in use is refused before anything is built, hence the build count of 0 for
    // the new vertex text.
    EXPECT_FALSE(driver.QueryCreateGPUProgramWithByteArrays("query_other_vertex", "query_fragment", "Query", false));
    EXPECT_EQ(Program(driver, "Query"), pProgram) << "an existing program is never replaced";
    EXPECT_EQ(driver.GetProgramBuilds("query_other_vertex"), 0);
}

// AddGPUProgram replaces what is stored under a name, whereas QueryCreateGPUProgramWithByteArrays
// refuses a name already taken.
TEST(GPUProgramCacheTest, AddingReplacesADifferentProgramButKeepsTheSameOne)
{
    CTestVideoDriver driver;
    ASSERT_TRUE(driver.Initialize(nullptr, nullptr));
    CGPUProgramCache* pCache = driver.GetProgramCache();
    ASSERT_NE(pCache, nullptr);
    IGPUProgram* pFirst = driver.CreateGPUProgramWithByteArrays("add_first_vertex", "add_fragment", false);
    pCache->AddGPUProgram(pFirst, "CacheTest.Add");
    // Adding the stored program again must not count as a replacement, since deleting the old one
    // would then delete the new one too.
    pCache->AddGPUProgram(pFirst, "CacheTest.Add");
    EXPECT_EQ(pCache->GetGPUProgram("CacheTest.Add"), pFirst);
    EXPECT_FALSE(WasDeleted(driver, "add_first_vertex"));
    // Null is ignored: it neither clears the entry nor deletes its program.
    pCache->AddGPUProgram(nullptr, "CacheTest.Add");
    EXPECT_EQ(pCache->GetGPUProgram("CacheTest.Add"), pFirst);
    IGPUProgram* pSecond = driver.CreateGPUProgramWithByteArrays("add_second_vertex", "add_fragment", false);
    // A different program takes over the name and the old one is deleted, so pFirst must not be
    // used from here on.
    pCache->AddGPUProgram(pSecond, "CacheTest.Add");
    EXPECT_EQ(pCache->GetGPUProgram("CacheTest.Add"), pSecond);
    EXPECT_TRUE(WasDeleted(driver, "add_first_vertex"));

    // Recreate passes the call on to the stored program, once, and keeps the same object.
    EXPECT_TRUE(pCache->Recreate());
    EXPECT_EQ(dynamic_cast<CTestGPUProgram*>(pSecond)->GetReCreateCalls(), 1);
}

TEST(GPUProgramCacheTest, TheCacheOwnsItsProgramsAndDeletesThemWithTheDriver)
{
    Register(Definition("CacheTest.Owner", "owner_vertex", "owner_fragment"));
    // Declared outside the block and shared with the driver, so the log can still be read after
    // the driver and its cache are gone.
    std::shared_ptr<const CTestGPUProgram::DeletionLog> log;
    {
        CTestVideoDriver driver;
        ASSERT_TRUE(driver.Initialize(nullptr, nullptr));
        ASSERT_NE(driver.GetGPUProgram("CacheTest.Owner"), nullptr);
        log = driver.GetDeletedPrograms();
        // Zero while the driver lives and exactly one after it: the program is deleted with the
        // driver, and not twice.
        EXPECT_EQ(std::count(log->begin(), log->end(), "owner_vertex"), 0);
    }
    EXPECT_EQ(std::count(log->begin(), log->end(), "owner_vertex"), 1);
}

TEST(GPUProgramCacheTest, ACacheWithoutDriverBuildsAndKeepsNothing)
{
    // Serves only to create a program and to log its deletion; the cache under test is not
    // connected to it.
    CTestVideoDriver driver;
    CGPUProgramCache cache(nullptr);
    EXPECT_FALSE(cache.Init());
    EXPECT_FALSE(cache.Recreate());
    // Handing over a program passes on its ownership even when the cache cannot keep it, so the
    // cache has to delete it and the caller must not touch it again.
    cache.AddGPUProgram(driver.CreateGPUProgramWithByteArrays("orphan_vertex", "orphan_fragment", false),
                        "CacheTest.Orphan");
    EXPECT_EQ(cache.GetGPUProgram("CacheTest.Orphan"), nullptr);
    EXPECT_TRUE(WasDeleted(driver, "orphan_vertex")) << "what cannot be cached is not leaked";
}

} // namespace
