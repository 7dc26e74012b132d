// Moving through the pages of the file list: what goes out to the service, what the stores
// hold and what the page combo shows.
#include <gtest/gtest.h>

#include <QListWidget>
#include <functional>
#include <ostream>

#include "browser/paging.h"
#include "tests/browser/browser_fixture.h"

namespace yz::test {
namespace {

class FilePagingTest : public BrowserTest {
  protected:
    void SetUp() override {
        BrowserTest::SetUp();
        // The combo timer is driven by hand here; one test runs it for real.
        m_panel->timer->stop();
        m_panel->browser->SetPageAddress(FileListAddress(Base(), m_session.UserNo()));
        m_panel->browser->LoadFilePage();
        TakeRequests();
    }

    // The file pages requested since the last call, as "/wdwj.php?..." targets.
    std::vector<std::string> FilePagesRequested() {
        std::vector<std::string> pages;
        for (const std::string& r : TakeRequests()) {
            const size_t at = r.find("/wdwj.php");
            if (at != std::string::npos) pages.push_back(r.substr(at, r.find(' ', at) - at));
        }
        return pages;
    }

    std::string Page(int folder, const std::string& index) const {
        return "/wdwj.php?pid=1001&ml=" + std::to_string(folder) + "&yms=" + index;
    }
};

TEST_F(FilePagingTest, NextPagePastTheLastPageAsksAnywayAndTheComboShowsTheLast) {
    BrowserPanel& p = *m_panel;
    p.browser->SetPageIndex("2");  // the last of the default folder's three pages
    p.nextPage->click();
    EXPECT_EQ(FilePagesRequested(), std::vector<std::string>{Page(0, "3")});
    EXPECT_EQ(p.browser->PageIndex(), "3");
    EXPECT_EQ(p.browser->PageAddress(), Base() + Page(0, "3"));
    EXPECT_EQ(p.FileCount(), 0);
    p.browser->SyncPageCombo();
    EXPECT_EQ(p.pageCombo->currentText().toStdString(), "2");
}

TEST_F(FilePagingTest, FirstPageLeavesTheIndexAndTheTimerShowsItAgain) {
    BrowserPanel& p = *m_panel;
    m_session.SetCurrentFolderId(11);  // 45 files: five pages
    p.browser->SetPageIndex("3");
    p.firstPage->click();
    EXPECT_EQ(FilePagesRequested(), std::vector<std::string>{Page(11, "0")});
    EXPECT_EQ(p.ComboTexts(), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
    EXPECT_EQ(p.pageCombo->currentText().toStdString(), "0");
    EXPECT_EQ(p.browser->PageIndex(), "3");

    // Within a second the timer shows the index store's page again, and loads nothing.
    p.timer->start(1000);
    EXPECT_TRUE(WaitUntil([&] { return p.pageCombo->currentIndex() == 3; }));
    p.timer->stop();
    EXPECT_EQ(p.pageCombo->currentText().toStdString(), "3");
    EXPECT_TRUE(FilePagesRequested().empty());

    // "下一页" counts from the index store, not from the page shown.
    p.nextPage->click();
    EXPECT_EQ(FilePagesRequested(), std::vector<std::string>{Page(11, "4")});
    EXPECT_EQ(p.browser->PageIndex(), "4");
    ASSERT_EQ(p.FileCount(), 5);  // the last page: files 205 down to 201
    EXPECT_EQ(p.fileList->item(0)->data(Qt::UserRole).toInt(), 205);
}

TEST_F(FilePagingTest, ALoadLeavesThePageComboWithoutASelection) {
    BrowserPanel& p = *m_panel;
    EXPECT_EQ(p.ComboTexts(), (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(p.pageCombo->currentIndex(), -1);

    // Whatever the combo showed before, the refill shows nothing until someone selects.
    p.browser->SetPageIndex("1");
    const struct {
        const char* what;
        std::function<void()> load;
    } loads[] = {
        {"下一页", [&] { p.nextPage->click(); }},
        {"上一页", [&] { p.previousPage->click(); }},
        {"跳转", [&] { p.jump->click(); }},
        {"page pick",
         [&] {
             p.pageCombo->setCurrentIndex(2);
             emit p.pageCombo->activated(2);
         }},
        {"reload", [&] { p.browser->LoadFilePage(); }},
    };
    for (const auto& l : loads) {
        p.browser->SyncPageCombo();
        ASSERT_NE(p.pageCombo->currentIndex(), -1) << l.what;
        l.load();
        EXPECT_EQ(p.ComboTexts().size(), 3u) << l.what;
        EXPECT_EQ(p.pageCombo->currentIndex(), -1) << l.what;
    }

    // "首页" and the timer select after their load.
    p.firstPage->click();
    EXPECT_EQ(p.pageCombo->currentText().toStdString(), "0");
    p.browser->SyncPageCombo();
    EXPECT_EQ(p.pageCombo->currentText().toStdString(), "1");
}

TEST_F(FilePagingTest, PreviousPageAtTheFirstPageSendsNothing) {
    BrowserPanel& p = *m_panel;
    const std::string address = p.browser->PageAddress();
    for (const char* index : {"0", "-3", "abc"}) {
        p.browser->SetPageIndex(index);
        p.previousPage->click();
        EXPECT_TRUE(FilePagesRequested().empty()) << index;
        EXPECT_EQ(p.browser->PageIndex(), index);
        EXPECT_EQ(p.browser->PageAddress(), address);
    }
    p.browser->SetPageIndex("2");
    p.previousPage->click();
    EXPECT_EQ(FilePagesRequested(), std::vector<std::string>{Page(0, "1")});
    EXPECT_EQ(p.browser->PageIndex(), "1");
}

TEST_F(FilePagingTest, AFolderPickedInTheListShowsItsFilesButPagingStaysWithTheCurrentFolder) {
    BrowserPanel& p = *m_panel;
    p.browser->LoadFolderList();  // selects 我的文档 by program: no file page
    EXPECT_TRUE(FilePagesRequested().empty());

    p.ShowLists();
    ClickEntry(p.folderList, 2);  // the user picks 图片 (id 12)
    EXPECT_EQ(FilePagesRequested(), std::vector<std::string>{"/wdwj.php?pid=1001&ml=12"});
    EXPECT_EQ(p.FileCount(), 5);
    EXPECT_EQ(m_session.CurrentFolderId(), 0);
    EXPECT_EQ(p.browser->PageIndex(), "0");

    p.nextPage->click();
    EXPECT_EQ(FilePagesRequested(), std::vector<std::string>{Page(0, "1")});
}

TEST_F(FilePagingTest, APickInThePageComboLoadsThatPageAndKeepsTheIndex) {
    BrowserPanel& p = *m_panel;
    m_session.SetCurrentFolderId(0);
    p.pageCombo->setCurrentIndex(2);
    emit p.pageCombo->activated(2);
    EXPECT_EQ(FilePagesRequested(), std::vector<std::string>{Page(0, "2")});
    EXPECT_EQ(p.browser->PageIndex(), "0");
    EXPECT_EQ(p.FileCount(), 8);

    // A selection by program is no pick.
    p.browser->SetPageIndex("1");
    p.browser->SyncPageCombo();
    EXPECT_EQ(p.pageCombo->currentIndex(), 1);
    EXPECT_TRUE(FilePagesRequested().empty());
}

TEST_F(FilePagingTest, JumpLoadsThePageOfTheIndexStore) {
    BrowserPanel& p = *m_panel;
    m_session.SetCurrentFolderId(12);
    p.browser->SetPageIndex("7");
    p.jump->click();
    EXPECT_EQ(FilePagesRequested(), std::vector<std::string>{Page(12, "7")});
}

TEST_F(FilePagingTest, TheRowPatternIsReadFromItsStoreAtEveryLoad) {
    BrowserPanel& p = *m_panel;
    ASSERT_EQ(p.FileCount(), 10);
    const std::string pattern = p.browser->FileRowPattern();
    p.browser->SetFileRowPattern("<no such row>");
    p.browser->LoadFilePage();
    EXPECT_EQ(p.FileCount(), 0);
    EXPECT_EQ(p.ComboTexts().size(), 3u);  // the page count does not depend on it
    p.browser->SetFileRowPattern(pattern);
    p.browser->LoadFilePage();
    EXPECT_EQ(p.FileCount(), 10);
}

TEST_F(FilePagingTest, AnUnreadablePageEmptiesListAndComboAndStillLogs) {
    BrowserPanel& p = *m_panel;
    p.log.clear();
    p.browser->SetPageAddress("http://127.0.0.1:1/wdwj.php?pid=1001");
    p.browser->LoadFilePage();
    EXPECT_EQ(p.FileCount(), 0);
    EXPECT_EQ(p.pageCombo->count(), 0);
    EXPECT_EQ(p.log, std::vector<std::string>{"获取指定目录文件完毕。\r\n"});
    p.browser->SyncPageCombo();  // nothing to select, nothing breaks
    EXPECT_EQ(p.pageCombo->currentIndex(), -1);
}

// What counts as the user's pick in the folder list: a click on an entry, even the one already
// selected, or a key that moves the selection; each shows the folder's first page once.
// Selections the program makes show nothing.
struct FolderPickCase {
    const char* name;
    void (*act)(QListWidget* folders);  // starts with 我的文档 (row 1) selected by the load
    std::vector<std::string> pages;
    int files;  // in the file list afterwards
    friend void PrintTo(const FolderPickCase& c, std::ostream* os) { *os << c.name; }
};

class FolderPicks : public FilePagingTest, public testing::WithParamInterface<FolderPickCase> {};

TEST_P(FolderPicks, ShowTheFolderOnceOrNotAtAll) {
    const FolderPickCase& c = GetParam();
    BrowserPanel& p = *m_panel;
    p.browser->LoadFolderList();
    p.ShowLists();
    ASSERT_EQ(p.folderList->currentRow(), 1);
    ASSERT_EQ(p.FileCount(), 10);  // the default listing of the start
    FilePagesRequested();

    c.act(p.folderList);
    EXPECT_EQ(FilePagesRequested(), c.pages);
    EXPECT_EQ(p.FileCount(), c.files);
    EXPECT_EQ(m_session.CurrentFolderId(), 0);
    EXPECT_EQ(p.browser->PageIndex(), "0");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FolderPicks,
    testing::Values(FolderPickCase{"ClickOnTheSelectedEntry",
                                   [](QListWidget* l) { ClickEntry(l, 1); },
                                   {"/wdwj.php?pid=1001&ml=11"},
                                   10},
                    FolderPickCase{"ClickOnAnotherEntry",
                                   [](QListWidget* l) { ClickEntry(l, 3); },
                                   {"/wdwj.php?pid=1001&ml=13"},
                                   3},
                    FolderPickCase{"KeyDown",
                                   [](QListWidget* l) { PressKey(l, Qt::Key_Down); },
                                   {"/wdwj.php?pid=1001&ml=12"},
                                   5},
                    FolderPickCase{"KeyUp",
                                   [](QListWidget* l) { PressKey(l, Qt::Key_Up); },
                                   {"/wdwj.php?pid=1001&ml=0"},
                                   10},
                    // Ctrl takes the selection away: there is no folder to show.
                    FolderPickCase{"CtrlClickOnTheSelectedEntry",
                                   [](QListWidget* l) { ClickEntry(l, 1, Qt::ControlModifier); },
                                   {},
                                   10},
                    FolderPickCase{"ClickBelowTheEntries",
                                   [](QListWidget* l) {
                                       ClickAt(l, {20, l->viewport()->height() - 5});
                                   },
                                   {},
                                   10},
                    FolderPickCase{
                        "ProgramSelection", [](QListWidget* l) { l->setCurrentRow(3); }, {}, 10},
                    FolderPickCase{"ProgramSelectionAfterAKeyThatMovedNothing",
                                   [](QListWidget* l) {
                                       PressKey(l, Qt::Key_Shift);
                                       l->setCurrentRow(3);
                                   },
                                   {},
                                   10}),
    [](const testing::TestParamInfo<FolderPickCase>& info) { return info.param.name; });

}  // namespace
}  // namespace yz::test
