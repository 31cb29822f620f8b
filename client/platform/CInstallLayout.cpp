/*
 * Compares two resolved paths, the bundle's and that of the link beside it, and explains the first
 * mismatch in strWhy.
 */
#include "client/platform/CInstallLayout.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

bool CInstallLayout::Check(const std::string& bundleDir, std::string& strWhy)
{
    strWhy.clear();
    std::error_code ec;
    // canonical resolves links: with current pointing at v2, a path given as /opt/app/current
    // becomes /opt/app/v2, and its parent is the install folder /opt/app.
    const fs::path bundle = bundleDir.empty() ? fs::path() : fs::canonical(bundleDir, ec);
    if (bundle.empty() || ec || !fs::is_directory(bundle, ec)) {
        strWhy = "the client's folder " + bundleDir + " cannot be found";
        return false;
    }
    const fs::path link = bundle.parent_path() / CURRENT_LINK;
    const std::string strLayout = " (an updatable install starts the client through " + link.string() +
                                  ", a link to its version's folder)";
    // symlink_status looks at the entry itself; plain status would follow the link and never
    // report one.
    if (!fs::is_symlink(fs::symlink_status(link, ec))) {
        strWhy = "the client's folder " + bundle.string() + " has no link " + CURRENT_LINK + " beside it" + strLayout;
        return false;
    }
    // A link to /opt/app/v3 fails while the client runs from /opt/app/v2, and a dangling link
    // fails through ec.
    const fs::path target = fs::canonical(link, ec);
    if (ec || target != bundle) {
        strWhy = "the client runs from " + bundle.string() + ", not from the folder " + link.string() +
                 " points at" + strLayout;
        return false;
    }
    return true;
}
