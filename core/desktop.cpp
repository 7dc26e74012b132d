/*
 * The installed presenter and browser opener share one mutex; each call copies its function out
 * under the lock and runs it after release, so a message box that waits for an answer never holds
 * the lock.
 */
#include "core/desktop.h"

#include <cstdio>
#include <mutex>

namespace yz {
namespace {

std::mutex g_mutex;
MessagePresenter g_presenter;
std::function<void(const std::string&)> g_opener;

}  // namespace

bool ShowMessage(MessageKind kind, const std::string& text, const std::string& title) {
    MessagePresenter presenter;
    {
        std::lock_guard lock(g_mutex);
        presenter = g_presenter;
    }
    if (presenter) return presenter(kind, text, title);
    // Without a window system nobody can answer: report on stderr and take it as "No".
    std::fprintf(stderr, "%s %s\n", title.c_str(), text.c_str());
    // Info comes back true (dismissed) and Question false (No).
    return kind == MessageKind::Info;
}

void SetMessagePresenter(MessagePresenter presenter) {
    std::lock_guard lock(g_mutex);
    g_presenter = std::move(presenter);
}

void OpenInDefaultBrowser(const std::string& address) {
    std::function<void(const std::string&)> opener;
    {
        std::lock_guard lock(g_mutex);
        opener = g_opener;
    }
    // With no opener installed the address is dropped.
    if (opener) opener(address);
}

void SetBrowserOpener(std::function<void(const std::string& address)> opener) {
    std::lock_guard lock(g_mutex);
    g_opener = std::move(opener);
}

}  // namespace yz
