#pragma once
// Installs the desktop hooks the Qt-free logic calls: the event pump, the window-thread
// dispatcher, Qt message boxes, the default web browser and the cookie bridge to the embedded
// browsers. Needs the QApplication; call it on the window thread.
namespace yz {

void InstallDesktopHooks();

}  // namespace yz
