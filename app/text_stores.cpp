/*
 * Keeps the named text stores in a map guarded by a mutex, seeded by the constructor with their
 * starting texts. Text and SetText each lock for a single lookup or write, so callers on any
 * thread get a copy rather than a reference into the map.
 */
#include "app/text_stores.h"

#include "net/encoding.h"

namespace yz {

// Only the two entries holding Chinese text pass through Gbk; the rest are ASCII, whose bytes are
// the same in GBK.
TextStores::TextStores()
    : m_texts{
          {"编辑框8", "id=\"dan\" value=\""},
          {"编辑框14", "name=\"dlmm\" value=\""},
          {"编辑框15", "name=\"dlzh\" value=\""},
          {"编辑框16", "name=\"lxyx\" value=\""},
          {"编辑框17",
           "<div style=\"margin-top:5px;\">.*?&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;.*?&nbsp;.*?</div>"},
          {"编辑框18", "id=\"btn3\" style=\"width:325px;\">"},
          {"编辑框19", "id=\"qxbtn2\" style=\"width:325px;\">"},
          {"编辑框20", "<p id=\"xdan4\">"},
          {"编辑框21", "id=\"xbtn2\" style=\"width:325px;\">"},
          {"编辑框22", "<p id=\"dan4\">"},
          {"编辑框23", "id=\"btn2\" style=\"width:325px;\">"},
          {"编辑框26", "id=\"fwmm\" value=\""},
          {"编辑框27", "id=\"body\" cols=\"60\" rows=\"10\">"},
          {"编辑框30", "id=\"btn3qzsf\" style=\"width:325px;\">"},
          {"编辑框31", Gbk("公告列表：</div>")},
          {"编辑框32", Gbk("<div title=\"关闭窗口\" style=\"float: left;cursor:pointer\" "
                           "id=\"hcid1\">关闭窗口</div>")},
      } {}

std::string TextStores::Text(const std::string& name) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_texts.find(name);
    return it == m_texts.end() ? std::string() : it->second;
}

void TextStores::SetText(const std::string& name, const std::string& gbk) {
    std::lock_guard lock(m_mutex);
    // operator[] adds a name that was no store yet, so Text finds it afterwards.
    m_texts[name] = gbk;
}

}  // namespace yz
