// The bundle's updater helper:
//   ketrapoker-updater --wait-pid <pid> --package <path> --target <bundle dir>
//   ketrapoker-updater --dry-run --package <path>      (check and unpack into a temporary folder, printed)

#include <cstdio>

#include "client/updater/CUpdaterHelper.h"

int main(int argc, char** argv)
{
    CUpdaterHelper::SOptions options;
    if (!CUpdaterHelper::ParseArguments(argc - 1, argv + 1, options)) {
        fprintf(stderr, "usage: ketrapoker-updater --wait-pid <pid> --package <path> --target <bundle dir>\n"
                        "       ketrapoker-updater --dry-run --package <path>\n");
        return CUpdaterHelper::eUsage;
    }
    std::string unpackedTo;
    const CUpdaterHelper::eResult result = CUpdaterHelper::Run(options, unpackedTo);
    if (!unpackedTo.empty())
        printf("unpacked: %s\n", unpackedTo.c_str());
    if (result != CUpdaterHelper::eOk)
        fprintf(stderr, "ketrapoker-updater: failed (%d)\n", static_cast<int>(result));
    return result;
}
