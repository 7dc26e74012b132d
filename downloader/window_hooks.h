#pragma once
// The downloader's own way from its workers to its window thread (the client's hooks bring the
// web engine along, which this program does without). Needs the QApplication; call it on the
// window thread.
namespace yz {

void InstallDownloaderHooks();

}  // namespace yz
