/*
 * Stores live in an array indexed by the enum's value, all behind one mutex; Text returns a copy,
 * so a pattern in use cannot change under its caller when another thread calls SetText.
 */
#include "core/text_stores.h"

#include "net/encoding.h"

namespace yz {
namespace {

// Count is the array's size, so every real store gives an index in range.
size_t Index(TextStore store) { return static_cast<size_t>(store); }

}  // namespace

TextStores::TextStores() {
    // All sixteen stores get a text here; only the two announcement markers contain Chinese, so
    // only they go through Gbk, as every store holds GBK text.
    const auto set = [this](TextStore store, std::string text) {
        m_texts[Index(store)] = std::move(text);
    };
    set(TextStore::SecurityQuestionStart, "id=\"dan\" value=\"");
    set(TextStore::PayoutAccountStart, "name=\"dlmm\" value=\"");
    set(TextStore::HolderNameStart, "name=\"dlzh\" value=\"");
    set(TextStore::EmailStart, "name=\"lxyx\" value=\"");
    set(TextStore::WithdrawRecordPattern,
        "<div style=\"margin-top:5px;\">.*?&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;.*?&nbsp;.*?</div>");
    set(TextStore::Button11CaptionStart, "id=\"btn3\" style=\"width:325px;\">");
    set(TextStore::Button12CaptionStart, "id=\"qxbtn2\" style=\"width:325px;\">");
    set(TextStore::Label30CaptionStart, "<p id=\"xdan4\">");
    set(TextStore::Button13CaptionStart, "id=\"xbtn2\" style=\"width:325px;\">");
    set(TextStore::Label31CaptionStart, "<p id=\"dan4\">");
    set(TextStore::Button14CaptionStart, "id=\"btn2\" style=\"width:325px;\">");
    set(TextStore::DiskPasswordStart, "id=\"fwmm\" value=\"");
    set(TextStore::DiskNoticeStart, "id=\"body\" cols=\"60\" rows=\"10\">");
    set(TextStore::Button19CaptionStart, "id=\"btn3qzsf\" style=\"width:325px;\">");
    set(TextStore::AnnouncementListStart, Gbk("公告列表：</div>"));
    set(TextStore::AnnouncementListEnd,
        Gbk("<div title=\"关闭窗口\" style=\"float: left;cursor:pointer\" "
            "id=\"hcid1\">关闭窗口</div>"));
}

std::string TextStores::Text(TextStore store) const {
    std::lock_guard lock(m_mutex);
    return m_texts[Index(store)];
}

void TextStores::SetText(TextStore store, std::string gbk) {
    std::lock_guard lock(m_mutex);
    // The caller's text was copied into the parameter before the lock, so only a move happens
    // while holding it.
    m_texts[Index(store)] = std::move(gbk);
}

}  // namespace yz
