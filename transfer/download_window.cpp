#include "transfer/download_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "transfer/download_manager.h"
#include "transfer/download_progress.h"
#include "transfer/task_param.h"
#include "ui/place.h"
#include "ui/qt_gbk.h"

namespace yz {

DownloadWindow::DownloadWindow(DownloadManager& manager, QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_manager(manager),
      m_totalSize(std::make_shared<std::atomic<int64_t>>(0)) {
    setObjectName(QStringLiteral("DownloadWindow"));
    setWindowTitle(QString());
    setGeometry(50, 50, 380, 250);
    m_address = Place<QLineEdit>(this, "编辑框1", {24, 16, 320, 24});
    m_download = PlaceButton(this, "按钮1", {32, 48, 80, 32}, "下载");
    m_progress = Place<QProgressBar>(this, "进度条", {16, 112, 360, 18});
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_label = PlaceLabel(this, "标签", {16, 152, 336, 32}, "等候指令……");
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("时钟"));
    m_timer->setInterval(1000);
    connect(m_download, &QPushButton::clicked, this, &DownloadWindow::StartDownload);
    connect(m_timer, &QTimer::timeout, this, &DownloadWindow::ShowDownloadProgress);
    m_timer->start();
}

DownloadWindow::~DownloadWindow() = default;

void DownloadWindow::OpenDownloadWindow() {
    show();
    raise();
    activateWindow();
}

void DownloadWindow::closeEvent(QCloseEvent* event) {
    hide();
    event->ignore();
}

int32_t DownloadWindow::OnDownloadEvent(const std::shared_ptr<std::atomic<int64_t>>& totalSize,
                                        int32_t code, int32_t, int64_t value, int32_t, int32_t) {
    if (code == kEventTotalSize) totalSize->store(value);
    return 0;
}

void DownloadWindow::StartDownload() {
    TaskParam task;
    task.Kind = kTaskKindHttpDownload;
    task.Address =
        QStringToGbk(QString::fromStdString(TrimDownloadAddress(m_address->text().toStdString())));
    task.StopWait = 1000;
    task.Connections = 3;
    task.LocalPath = QDir::currentPath().toStdString() + "/";
    task.ConnectTimeout = 5000;
    task.SendTimeout = 5001;
    task.ReplyTimeout = 10000;
    task.ReceiveBlock = 10240;
    // The event holds the counter, not the window: it may come after the window has gone.
    task.OnEvent = [total = m_totalSize](int32_t code, int32_t number, int64_t value, int32_t a,
                                         int32_t b) {
        return OnDownloadEvent(total, code, number, value, a, b);
    };
    // Ignored by the manager while it holds a download.
    m_manager.AddTask(task);
}

void DownloadWindow::ShowDownloadProgress() {
    const DownloadProgressView view =
        DownloadProgressOf(m_manager.BytesReceived(), m_totalSize->load());
    m_label->setText(QString::fromStdString(view.label));
    m_progress->setValue(view.bar);
}

DownloadWindow* OpenDownloadWindow(DownloadWindow* existing, DownloadManager& manager,
                                   QWidget* owner) {
    DownloadWindow* window = existing ? existing : new DownloadWindow(manager, owner);
    window->OpenDownloadWindow();
    return window;
}

}  // namespace yz
