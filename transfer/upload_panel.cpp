/*
 * Wires the main window's upload controls to an Uploader the panel owns. The uploader's view
 * callbacks and the queue's change listener hand their widget work to Post, and QPointer guards
 * are checked before any widget is touched. The queue list is rebuilt from the queue's entries on
 * each change, with each file id stored in Qt::UserRole. The buttons, the speed timer and the two
 * menu actions call the panel's methods, and the FTP boxes update the uploader's settings on every
 * edit.
 */
#include "transfer/upload_panel.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>

#include "core/config.h"
#include "core/context.h"
#include "core/window_thread.h"
#include "transfer/upload_rules.h"
#include "transfer/uploader.h"
#include "ui/entry_list.h"
#include "ui/qt_gbk.h"
#include "ui/right_press.h"

namespace yz {
namespace {

constexpr int kUploadTimerMs = 1000;
constexpr const char* kChooseTitle = "请选择文件";
constexpr const char* kChooseFilter = "所有文件（*.*）";

std::vector<std::string> ChooseWithDialog(const std::string& title, const std::string& filter,
                                          const std::string& startFolder) {
    QFileDialog dialog(nullptr, QString::fromStdString(title), QString::fromStdString(startFolder));
    // ExistingFiles lets the user pick several files but no folders; a cancelled dialog gives an
    // empty list, which ChooseUploadFiles treats as nothing chosen.
    dialog.setFileMode(QFileDialog::ExistingFiles);
    // Qt reads a filter's patterns from ASCII parentheses; the caption stays as it is.
    dialog.setNameFilter(QString::fromStdString(filter) + QStringLiteral(" (*)"));
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    std::vector<std::string> paths;
    if (dialog.exec() != QDialog::Accepted) return paths;
    for (const QString& path : dialog.selectedFiles()) paths.push_back(path.toStdString());
    return paths;
}

}  // namespace

struct UploadPanel::Impl {
    Context& context;
    UploadPanelControls controls;
    FileChooser chooser = ChooseWithDialog;
    std::unique_ptr<Uploader> uploader;
};

UploadPanel::UploadPanel(Context& context, UploadPanelControls controls,
                         std::function<void(const std::string&)> showFolderFirstPage,
                         QObject* parent)
    : QObject(parent), m_impl(new Impl{context, controls, ChooseWithDialog, nullptr}) {
    const UploadPanelControls& c = m_impl->controls;
    // Guards for the widgets that the view callbacks touch; a widget taken down before a posted
    // call runs is skipped.
    QPointer<QProgressBar> bar(c.progress);
    QPointer<QTimer> timer(c.uploadSpeedTimer);
    QPointer<QPushButton> button(c.uploadButton);
    QPointer<QLineEdit> pathBox(c.uploadPath);
    UploaderView view;
    // When a file starts sending, the bar resets, the path box shows the file, the 1 s timer
    // starts driving ShowUploadProgress, and the upload button stays disabled until the queue goes
    // idle.
    view.sending = [bar, timer, button, pathBox](const std::string& path) {
        Post([bar, timer, button, pathBox, path] {
            if (bar) bar->setValue(0);
            if (pathBox) pathBox->setText(QString::fromStdString(path));
            if (timer) timer->start(kUploadTimerMs);
            if (button) button->setEnabled(false);
        });
    };
    // When the queue goes idle, the bar resets, the timer stops and the upload button is enabled
    // again.
    view.idle = [bar, timer, button] {
        Post([bar, timer, button] {
            if (bar) bar->setValue(0);
            if (timer) timer->stop();
            if (button) button->setEnabled(true);
        });
    };
    view.showFolderFirstPage = std::move(showFolderFirstPage);
    m_impl->uploader = std::make_unique<Uploader>(context, std::move(view));

    // A Qt bar never set reads -1; the queue's bar starts at 0.
    if (c.progress) {
        c.progress->setRange(0, 100);
        c.progress->setValue(0);
    }
    // Hands the three FTP boxes' current texts to the uploader, with an empty string for any box
    // that is absent; it runs once now and again on every edit.
    const auto readSettings = [this] {
        const UploadPanelControls& k = m_impl->controls;
        m_impl->uploader->SetFtpSettings(
            {k.ftpHost ? k.ftpHost->text().toStdString() : "",
             k.ftpUser ? k.ftpUser->text().toStdString() : "",
             k.ftpPassword ? k.ftpPassword->text().toStdString() : ""});
    };
    readSettings();
    for (QLineEdit* box : {c.ftpHost, c.ftpUser, c.ftpPassword}) {
        if (box) connect(box, &QLineEdit::textChanged, this, readSettings);
    }

    QPointer<UploadPanel> self(this);
    // A queue change repaints the list later through Post; the guard drops the repaint if the
    // panel is gone by then.
    m_impl->uploader->Queue().SetChangeListener([self] {
        Post([self] {
            if (self) self->ShowQueue();
        });
    });
    RightPressKeepsSelection::Install(c.uploadQueue);
    if (c.chooseFilesButton) {
        connect(c.chooseFilesButton, &QPushButton::clicked, this, [this] { ChooseUploadFiles(); });
    }
    if (c.uploadButton) {
        connect(c.uploadButton, &QPushButton::clicked, this, [this] { StartUploads(); });
    }
    if (c.uploadSpeedTimer) {
        connect(c.uploadSpeedTimer, &QTimer::timeout, this, [this] { ShowUploadProgress(); });
    }
    if (c.removeQueuedItem) {
        connect(c.removeQueuedItem, &QAction::triggered, this, [this] { RemoveQueuedFile(); });
    }
    if (c.uploadHereItem) {
        connect(c.uploadHereItem, &QAction::triggered, this, [this] { UploadToFolder(); });
    }
}

UploadPanel::~UploadPanel() {
    // The listener is cleared first, so queue changes during the uploader's teardown no longer
    // reach this panel.
    m_impl->uploader->Queue().SetChangeListener({});
    // Stops a running upload before the controls and the panel go.
    m_impl->uploader.reset();
}

Uploader& UploadPanel::Queue() const { return *m_impl->uploader; }

void UploadPanel::SetFileChooser(FileChooser chooser) { m_impl->chooser = std::move(chooser); }

void UploadPanel::ChooseUploadFiles() {
    // The chooser opens in the folder of the last upload, as reported by the uploader.
    const std::vector<std::string> paths =
        m_impl->chooser(kChooseTitle, kChooseFilter, m_impl->uploader->LastUploadFolder());
    if (paths.empty()) return;
    // The dialog leaves the process in the chosen files' folder; the download window saves
    // there.
    QDir::setCurrent(QString::fromStdString(FolderOfPath(paths.front())));
    m_impl->uploader->Queue().Append(paths);
}

void UploadPanel::StartUploads() { m_impl->uploader->StartUploads(); }

void UploadPanel::ShowUploadProgress() {
    if (m_impl->controls.progress) {
        m_impl->controls.progress->setValue(m_impl->uploader->ProgressPercent());
    }
}

void UploadPanel::RemoveQueuedFile() {
    QListWidget* list = m_impl->controls.uploadQueue;
    if (!list || list->selectedItems().isEmpty()) return;
    // The list row is used as the queue index; the two match because ShowQueue lists the entries
    // in queue order.
    m_impl->uploader->Queue().RemoveAt(list->row(list->selectedItems().front()));
}

void UploadPanel::UploadToFolder() {
    const UploadPanelControls& c = m_impl->controls;
    // Switches to the first tab before loading the upload page into the browser.
    if (c.tabs) c.tabs->setCurrentIndex(0);
    // Without a folder list the folder id is -1; the address carries the account key and that id.
    const int id = c.folderList ? SelectedValue(c.folderList) : -1;
    const std::string address = ServiceBase() +
                                "/sc/index1.php?zh=" + m_impl->context.session.AccountKey() +
                                "&ml=" + std::to_string(id);
    if (c.uploadBrowser) c.uploadBrowser->setUrl(QUrl(GbkToQString(address)));
}

void UploadPanel::ShowQueue() {
    QListWidget* list = m_impl->controls.uploadQueue;
    if (!list) return;
    // The entry the user selected stays selected while it is in the queue; no other entry
    // becomes selected in its place, so a second "删除" cannot hit a file not chosen.
    const QList<QListWidgetItem*> chosen = list->selectedItems();
    const qulonglong selectedId =
        chosen.isEmpty() ? 0 : chosen.front()->data(Qt::UserRole).toULongLong();
    const QSignalBlocker blocker(list);
    // The list is cleared and refilled each time; the blocker keeps selection signals quiet while
    // this happens.
    list->clear();
    for (const QueuedFile& file : m_impl->uploader->Queue().Entries()) {
        auto* item = new QListWidgetItem(QString::fromStdString(file.path), list);
        item->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(file.id));
        // A selected id of 0 stands for no selection here, so no entry is reselected.
        if (selectedId != 0 && file.id == selectedId) item->setSelected(true);
    }
}

}  // namespace yz
