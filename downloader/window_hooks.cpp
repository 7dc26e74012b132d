/*
 * Hands the downloader's hook set-up to window_dispatch::Install alone.
 */
#include "downloader/window_hooks.h"

#include "ui/window_dispatch.h"

namespace yz {

void InstallDownloaderHooks() { window_dispatch::Install(); }

}  // namespace yz
