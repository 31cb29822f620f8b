// The executable's folder: the real folder of the running program, and STANDIN_BUNDLE_DIR in its place only where
// the build lets it (a test build), so that in any other build the environment cannot choose the updater helper or
// the bundle's operator profile.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "client/platform/CExecutableFolder.h"
#include "client/platform/CTestBuild.h"
#include "client/tests/support/CScopedEnvironment.h"

namespace {

namespace fs = std::filesystem;

TEST(ExecutableFolderTest, OnlyATestBuildLetsTheEnvironmentNameTheBundle)
{
    ktvclienttest::CScopedEnvironment env;
    const std::string real = fs::read_symlink("/proc/self/exe").parent_path().string();
    env.Set(CExecutableFolder::OVERRIDE_VARIABLE, "/elsewhere/bundle");
    EXPECT_EQ(CExecutableFolder::Find(false), real) << "a release build ignores the variable";
    EXPECT_EQ(CExecutableFolder::Find(true), "/elsewhere/bundle");
    ASSERT_TRUE(CTestBuild::IsTestBuild()) << "the tests run in a test build";
    EXPECT_EQ(CExecutableFolder::Find(), "/elsewhere/bundle");
    env.Set(CExecutableFolder::OVERRIDE_VARIABLE, "");
    EXPECT_EQ(CExecutableFolder::Find(true), real) << "an empty variable names nothing";
    env.Unset(CExecutableFolder::OVERRIDE_VARIABLE);
    EXPECT_EQ(CExecutableFolder::Find(true), real);
}

} // namespace
