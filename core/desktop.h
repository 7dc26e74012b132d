#pragma once
// The desktop services the logic needs, as seams: message boxes and the default web browser.
// The app installs the real ones (Qt message boxes on the window thread, QDesktopServices);
// tests install recorders. Texts here are UTF-8 display texts.
#include <functional>
#include <string>

namespace yz {

enum class MessageKind { Info, Question };

inline constexpr const char* kMessageTitle = "信息：";

// Shows a message box with no owner window. For a question (Yes and No) returns true on Yes;
// for an information box (OK) returns true once it was dismissed. Any thread may call it; it
// returns when the box has been answered.
bool ShowMessage(MessageKind kind, const std::string& text,
                 const std::string& title = kMessageTitle);
inline void ShowInfo(const std::string& text) { ShowMessage(MessageKind::Info, text); }
inline bool AskYesNo(const std::string& text) { return ShowMessage(MessageKind::Question, text); }

using MessagePresenter =
    std::function<bool(MessageKind kind, const std::string& text, const std::string& title)>;
void SetMessagePresenter(MessagePresenter presenter);

// Opens an address in the user's default web browser.
void OpenInDefaultBrowser(const std::string& address);
void SetBrowserOpener(std::function<void(const std::string& address)> opener);

}  // namespace yz
