#pragma once
// The main window's hidden text stores (scraping patterns and markers), kept as plain fields by
// their form names. Texts are GBK; every use reads the store again, so changing a store
// changes what the code looks for. Any thread.
#include <map>
#include <mutex>
#include <string>

namespace yz {

class TextStores {
  public:
    // Starts with the design-time texts of MainWindow's stores.
    TextStores();

    // The store's text; empty for a name that is no store.
    std::string Text(const std::string& name) const;
    void SetText(const std::string& name, const std::string& gbk);

  private:
    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_texts;
};

}  // namespace yz
