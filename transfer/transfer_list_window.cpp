/*
 * Builds the transfer list window and repaints it from each TransferListSnapshot handed to Show.
 * The table has one row per UploadRow in snapshot order, and each row's name cell carries the file
 * id, so selection, the row buttons and the actions all work by id rather than by row number.
 * Clicks leave only through the TransferListActions callbacks given at construction. m_rows
 * mirrors the last snapshot for StateOf and UpdateRowButtons, and m_logShown counts the log bytes
 * already in the text box, so each tick adds only the new tail.
 */
#include "transfer/transfer_list_window.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "transfer/transfer_figures.h"
#include "transfer/upload_rules.h"

namespace yz {
namespace {

enum Column { kName, kSize, kState, kPercent, kSpeed, kRemaining, kColumns };

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

// A queued row shows 0%, a failed one the share it reached and a sending one the live share; every
// other state (registering, done, verified, verify failed) shows 100%.
int PercentOf(const UploadRow& row) {
    if (row.state == UploadState::Queued || row.state == UploadState::Failed) {
        return row.state == UploadState::Failed ? UploadPercent(row.sent, row.size) : 0;
    }
    if (row.state == UploadState::Sending) return UploadPercent(row.sent, row.size);
    return 100;
}

// Buttons with room around their captions; the style's own padding leaves them cramped.
QPushButton* Button(const char* caption, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setMinimumWidth(button->sizeHint().width() + 24);
    return button;
}

// A cell is made on first use without the editable flag, so each item stays read-only; its text is
// set only when it differs, so unchanged cells are not repainted on every tick.
void SetCell(QTableWidget* table, int row, int column, const QString& text) {
    QTableWidgetItem* item = table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        if (column != kName) item->setTextAlignment(Qt::AlignCenter);
        table->setItem(row, column, item);
    }
    if (item->text() != text) item->setText(text);
}

}  // namespace

TransferListWindow::TransferListWindow(TransferListActions actions, QWidget* owner)
    : QWidget(owner, Qt::Window), m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("TransferListWindow"));
    setWindowTitle(QStringLiteral("传输列表"));
    resize(720, 560);

    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    m_folder = new QLabel(this);
    m_changeFolder = Button("更改文件夹…", this);
    m_add = Button("添加文件…", this);
    m_start = Button("开始上传", this);
    top->addWidget(m_folder, 1);
    top->addWidget(m_changeFolder);
    top->addSpacing(16);
    top->addWidget(m_add);
    top->addWidget(m_start);
    layout->addLayout(top);

    m_table = new QTableWidget(0, kColumns, this);
    m_table->setHorizontalHeaderLabels({QStringLiteral("文件名"), QStringLiteral("大小"),
                                        QStringLiteral("状态"), QStringLiteral("进度"),
                                        QStringLiteral("速度"), QStringLiteral("剩余时间")});
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(kName, QHeaderView::Stretch);
    // Every column but the name has a fixed width; the name column takes whatever width remains
    // when the window is resized.
    for (int column = kSize; column < kColumns; ++column) {
        m_table->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Fixed);
        m_table->setColumnWidth(column, column == kRemaining ? 96 : 80);
    }
    layout->addWidget(m_table, 3);

    auto* rowActions = new QHBoxLayout;
    m_remove = Button("移除", this);
    m_retry = Button("重试", this);
    m_openFolder = Button("打开所在文件夹", this);
    rowActions->addWidget(new QLabel(QStringLiteral("选中的文件："), this));
    rowActions->addWidget(m_remove);
    rowActions->addWidget(m_retry);
    rowActions->addWidget(m_openFolder);
    rowActions->addStretch(1);
    layout->addLayout(rowActions);

    auto* download = new QGroupBox(QStringLiteral("下载任务"), this);
    auto* downloadLayout = new QHBoxLayout(download);
    m_downloadLabel = new QLabel(QStringLiteral("没有下载任务"), download);
    m_downloadBar = new QProgressBar(download);
    m_downloadBar->setRange(0, 100);
    m_downloadBar->setValue(0);
    m_downloadBar->setTextVisible(false);
    m_downloadBar->setEnabled(false);
    downloadLayout->addWidget(m_downloadLabel, 1);
    downloadLayout->addWidget(m_downloadBar, 2);
    layout->addWidget(download);

    layout->addWidget(new QLabel(QStringLiteral("软件日志："), this));
    m_log = new QPlainTextEdit(this);
    m_log->setReadOnly(true);
    layout->addWidget(m_log, 2);

    // Wraps a row action so that it runs only with a selected id and a set callback; the callback
    // is copied when it is connected, so m_actions must be complete by then.
    const auto withSelected = [this](const std::function<void(uint64_t)>& action) {
        return [this, action] {
            if (const auto id = SelectedId(); id && action) action(*id);
        };
    };
    connect(m_add, &QPushButton::clicked, this, [this] {
        if (m_actions.addFiles) m_actions.addFiles();
    });
    connect(m_start, &QPushButton::clicked, this, [this] {
        if (m_actions.startUploads) m_actions.startUploads();
    });
    connect(m_changeFolder, &QPushButton::clicked, this, [this] {
        if (m_actions.changeFolder) m_actions.changeFolder();
    });
    connect(m_remove, &QPushButton::clicked, this, withSelected(m_actions.remove));
    connect(m_retry, &QPushButton::clicked, this, withSelected(m_actions.retry));
    connect(m_openFolder, &QPushButton::clicked, this, withSelected(m_actions.openFolder));
    // UpdateRowButtons runs on each selection change, and once now, so the row buttons start
    // disabled while nothing is selected.
    connect(m_table, &QTableWidget::itemSelectionChanged, this,
            &TransferListWindow::UpdateRowButtons);
    UpdateRowButtons();
}

// Closing only hides the window; ignoring the event keeps the widget alive, so the centre's
// pointer to it and the table stay valid for the next open.
void TransferListWindow::closeEvent(QCloseEvent* event) {
    hide();
    event->ignore();
}

void TransferListWindow::Show(const TransferListSnapshot& snapshot) {
    m_folder->setText(QStringLiteral("上传到：") + Utf8(snapshot.uploadFolder));

    // The selection is read as a file id before the rows are replaced, so it can follow the file
    // to its new row.
    const std::optional<uint64_t> selected = SelectedId();
    m_rows = snapshot.rows;
    // Blocks itemSelectionChanged while the table is rebuilt; UpdateRowButtons is called once by
    // hand at the end instead.
    const QSignalBlocker blocker(m_table);
    // setRowCount keeps the items of rows that remain, so SetCell mostly updates text in place.
    m_table->setRowCount(static_cast<int>(m_rows.size()));
    for (int r = 0; r < static_cast<int>(m_rows.size()); ++r) {
        const UploadRow& row = m_rows[r];
        SetCell(m_table, r, kName, Utf8(FileNameOfPath(row.path)));
        // SetCell on the line above has made the name item, so item() is not null here.
        m_table->item(r, kName)->setToolTip(Utf8(row.path));
        m_table->item(r, kName)->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(row.id));
        SetCell(m_table, r, kSize, Utf8(FormatBytes(row.size)));
        SetCell(m_table, r, kState, Utf8(UploadStateText(row.state)));
        SetCell(m_table, r, kPercent, QString::number(PercentOf(row)) + QStringLiteral("%"));
        const bool sending = row.state == UploadState::Sending;
        // Speed and remaining time are shown only while sending. For example, a size of 8 MB with
        // 2 MB sent at 2 MB/s leaves 6 MB and shows "3 秒".
        SetCell(m_table, r, kSpeed, sending ? Utf8(FormatSpeed(row.speed)) : QString());
        SetCell(m_table, r, kRemaining,
                sending ? Utf8(FormatRemaining(row.size - row.sent, row.speed)) : QString());
        const bool chosen = selected && *selected == row.id;
        if (chosen != m_table->item(r, kName)->isSelected()) m_table->selectRow(r);
    }
    if (selected && !SelectedId()) m_table->clearSelection();
    UpdateRowButtons();

    if (snapshot.downloadPercent) {
        m_downloadLabel->setText(QStringLiteral("正在下载：") +
                                 QString::number(*snapshot.downloadPercent) +
                                 QStringLiteral("%  ") + Utf8(FormatSpeed(snapshot.downloadSpeed)));
        m_downloadBar->setValue(*snapshot.downloadPercent);
        m_downloadBar->setTextVisible(true);
        m_downloadBar->setEnabled(true);
    } else {
        // An idle bar at "0%" would read as a download that does not move.
        m_downloadLabel->setText(QStringLiteral("没有下载任务"));
        m_downloadBar->setValue(0);
        m_downloadBar->setTextVisible(false);
        m_downloadBar->setEnabled(false);
    }

    // Follows new lines; what is already there stays, so a selection in it is not lost.
    if (snapshot.log.size() != m_logShown) {
        QScrollBar* bar = m_log->verticalScrollBar();
        // Whether the view was at the bottom is read before the text changes, and only then does
        // the view follow the new lines.
        const bool atEnd = bar->value() == bar->maximum();
        // The log only grows; a shorter one is a new log.
        if (snapshot.log.size() > m_logShown) {
            m_log->moveCursor(QTextCursor::End);
            // Appends only the bytes past m_logShown: with 120 bytes shown and a 150-byte log, the
            // last 30 bytes are added.
            m_log->insertPlainText(Utf8(snapshot.log.substr(m_logShown)));
        } else {
            m_log->setPlainText(Utf8(snapshot.log));
        }
        m_logShown = snapshot.log.size();
        if (atEnd) bar->setValue(bar->maximum());
    }
}

QString TransferListWindow::StateOf(uint64_t id) const {
    for (const UploadRow& row : m_rows) {
        if (row.id == id) return Utf8(UploadStateText(row.state));
    }
    return {};
}

// selectedItems lists every cell of the selected row; only the name cell carries the id in
// Qt::UserRole.
std::optional<uint64_t> TransferListWindow::SelectedId() const {
    const QList<QTableWidgetItem*> items = m_table->selectedItems();
    for (QTableWidgetItem* item : items) {
        if (item->column() == kName) return item->data(Qt::UserRole).toULongLong();
    }
    return std::nullopt;
}

void TransferListWindow::UpdateRowButtons() {
    std::optional<UploadState> state;
    if (const auto id = SelectedId()) {
        for (const UploadRow& row : m_rows) {
            if (row.id == *id) state = row.state;
        }
    }
    // With no selection the optional is empty and every comparison is false, so all three buttons
    // are disabled; remove is only for queued files, retry for either failure, and open folder for
    // finished ones.
    m_remove->setEnabled(state == UploadState::Queued);
    m_retry->setEnabled(state == UploadState::Failed || state == UploadState::VerifyFailed);
    m_openFolder->setEnabled(state && IsFinished(*state));
}

}  // namespace yz
