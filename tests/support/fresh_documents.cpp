#include "tests/support/fresh_documents.h"

#include "core/config.h"

namespace yz::test {

FreshDocuments::FreshDocuments() : m_previous(CurrentConfig().documentsDir) {
    Config config = CurrentConfig();
    config.documentsDir = Path();
    SetConfig(std::move(config));
}

FreshDocuments::~FreshDocuments() {
    Config config = CurrentConfig();
    config.documentsDir = m_previous;
    SetConfig(std::move(config));
}

std::string FreshDocuments::Path() const { return m_dir.path().toStdString(); }

}  // namespace yz::test
