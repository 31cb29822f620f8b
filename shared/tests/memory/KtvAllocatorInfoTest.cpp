// The allocator the build chose is the one the test program really runs on.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "shared/memory/KtvAllocatorInfo.h"

using ::testing::StartsWith;

TEST(KtvAllocatorInfo, NamesTheAllocatorTheBuildLinked)
{
    std::string const strName = KtvAllocatorName();
#if defined(KTV_ALLOCATOR_MIMALLOC)
    // Linked but not in use (dropped as unneeded, or losing to the C library's malloc) would name glibc here.
    EXPECT_THAT(strName, StartsWith("mimalloc "));
#else
    EXPECT_THAT(strName, ::testing::Not(StartsWith("mimalloc")));
    EXPECT_FALSE(strName.empty());
#endif
}
