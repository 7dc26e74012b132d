#include "account/withdraw_record_window.h"

#include <QPlainTextEdit>

#include "account/withdraw_records.h"
#include "ui/place.h"
#include "ui/qt_gbk.h"

namespace yz {

WithdrawRecordWindow::WithdrawRecordWindow(WithdrawRecords& records, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("提现记录"));
    setGeometry(50, 50, 271, 228);
    m_box = Place<QPlainTextEdit>(this, "编辑框1", {16, 14, 232, 168});
    FillWithdrawRecords(records);
}

void WithdrawRecordWindow::FillWithdrawRecords(WithdrawRecords& records) {
    // One snapshot, taken under the list's lock: a load running meanwhile cannot show half.
    std::string text;
    for (const std::string& record : records.Snapshot()) text += record + "\r\n";
    m_box->setPlainText(GbkToQString(text));
}

}  // namespace yz
