#pragma once
// The main window's hidden text stores (scraping patterns and markers of the account pages),
// one typed field each. Texts are GBK; every use reads the store again, so changing a store
// changes what the code looks for. Any thread.
#include <array>
#include <mutex>
#include <string>

namespace yz {

// Each store under the form name of the edit box it stands for.
enum class TextStore {
    SecurityQuestionStart,  // 编辑框8: security question, page "帐号安全"
    PayoutAccountStart,     // 编辑框14: payout account, page "佣金提现"
    HolderNameStart,        // 编辑框15: holder's name
    EmailStart,             // 编辑框16: e-mail
    WithdrawRecordPattern,  // 编辑框17: one withdrawal record (regular expression)
    Button11CaptionStart,   // 编辑框18
    Button12CaptionStart,   // 编辑框19
    Label30CaptionStart,    // 编辑框20
    Button13CaptionStart,   // 编辑框21
    Label31CaptionStart,    // 编辑框22
    Button14CaptionStart,   // 编辑框23
    DiskPasswordStart,      // 编辑框26: text of 编辑框24
    DiskNoticeStart,        // 编辑框27: text of 编辑框25
    Button19CaptionStart,   // 编辑框30
    AnnouncementListStart,  // 编辑框31
    AnnouncementListEnd,    // 编辑框32
    Count
};

class TextStores {
  public:
    // Starts with the design-time texts.
    TextStores();

    std::string Text(TextStore store) const;
    void SetText(TextStore store, std::string gbk);

  private:
    mutable std::mutex m_mutex;
    std::array<std::string, static_cast<size_t>(TextStore::Count)> m_texts;
};

}  // namespace yz
