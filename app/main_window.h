#pragma once
// MainWindow "砚舟网盘客户端v2.1修正版": the eight-page tab control, the pop-up menus of its
// lists, the hidden stores and the log. Its creation sequence puts the sign-in window first;
// when it closes, the program sends its last request and ends.
#include <QWidget>
#include <functional>
#include <memory>

namespace yz {

struct Context;
class FileBrowser;
class TextStores;

class MainWindow : public QWidget {
    Q_OBJECT
  public:
    explicit MainWindow(Context& state, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The creation sequence: the sign-in window modally, then the folder list on a worker, the
    // first file page and the page chooser. False when nobody signed in: nothing was loaded and
    // the program is ending.
    bool Start();

    FileBrowser& Browser() const;
    TextStores& Stores() const;

    // The watchdog's way out: the normal closing path (last request included), then the end of
    // the program even if other windows are open.
    void CloseAndEndProgram();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void ConnectMenus();
    void SendClosingRead();

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace yz
