#pragma once
// WithdrawRecordWindow "提现记录": the withdrawals of the last load of page "佣金提现", one per
// line in its 编辑框1. Made anew for each showing; keeps no state of its own. Window thread.
#include <QDialog>

class QPlainTextEdit;

namespace yz {

class WithdrawRecords;

class WithdrawRecordWindow : public QDialog {
    Q_OBJECT
  public:
    explicit WithdrawRecordWindow(WithdrawRecords& records, QWidget* parent = nullptr);

    QPlainTextEdit* RecordBox() const { return m_box; }

  private:
    void FillWithdrawRecords(WithdrawRecords& records);

    QPlainTextEdit* m_box;
};

}  // namespace yz
