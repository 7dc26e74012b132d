// FTP upload, then registration: the file found in the FTP folder is listed with its real size,
// its page gives its real MD5 and its download gives its bytes.
#include <gmock/gmock.h>

#include <filesystem>

#include "net/encoding.h"
#include "net/text.h"
#include "net/web_request.h"
#include "tests/service/service_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/ftp_upload.h"
#include "tests/support/local_ftp.h"
#include "tests/support/md5_hex.h"
#include "tests/support/temp_folder.h"

namespace yz::test {
namespace {

// Runs its own service over a temporary data folder that an FTP server also serves, so uploads
// land where registration looks for them.
class UploadRegistrationTest : public ServiceTest {
  public:
    // The data folder is created first, because both the FTP server and the service are given its
    // path. Setting it replaces the base fixture's service for this suite.
    static void SetUpTestSuite() {
        s_data = std::make_unique<TempFolder>();
        s_ftp = std::make_unique<LocalFtpServer>(s_data->Path());
        s_service =
            std::make_unique<LocalService>(std::vector<std::string>{"--data", s_data->Path()});
        SetRequestTimeouts(5, 5);
    }
    // Tears down in the reverse order, so the folder outlives both servers that use it.
    static void TearDownTestSuite() {
        s_service.reset();
        s_ftp.reset();
        s_data.reset();
    }

  protected:
    // The base SetUp resets the service to its seed, so a key from an earlier test is gone and a
    // fresh sign-in is needed for each test.
    void SetUp() override {
        ServiceTest::SetUp();
        ASSERT_TRUE(s_ftp && s_ftp->Running());
        m_key = SignIn("demo", "demo123").second;
        ASSERT_FALSE(m_key.empty());
    }

    // Sends `content` by FTP under the name bytes given, as the client's upload queue does.
    void Upload(const std::string& name, const std::string& content) {
        // The source file is one fixed path in this test's own temporary folder, overwritten by
        // each upload.
        const std::string source = m_local.Path() + "/source";
        WriteFile(source, content);
        // The name bytes are escaped for the FTP address, so GBK or UTF-8 names arrive unchanged
        // on the server.
        const auto result = FtpUploadFile(s_ftp->WebAddress(FtpNameEscaped(name)), source);
        ASSERT_TRUE(result.ok) << result.error;
    }
    // The raw name bytes go into wjdl as they are, unescaped, together with the key and the target
    // folder id.
    std::string Register(const std::string& rawName, const std::string& key, int folder) {
        return WebRequestText(
            Url("/tjwj.php?wjdl=" + rawName + "&bsm=" + key + "&mlid=" + std::to_string(folder)));
    }
    // An upload waits under "web" in the data folder until a registration takes it away.
    bool InInbox(const std::string& name) {
        return std::filesystem::exists(s_data->Path() + "/web/" + name);
    }

    // Shared by every test in the suite and set up once. m_local and m_key belong to each test.
    static std::unique_ptr<TempFolder> s_data;
    static std::unique_ptr<LocalFtpServer> s_ftp;
    TempFolder m_local;
    std::string m_key;
};

std::unique_ptr<TempFolder> UploadRegistrationTest::s_data;
std::unique_ptr<LocalFtpServer> UploadRegistrationTest::s_ftp;

TEST_F(UploadRegistrationTest, RegisteredFileShowsItsRealSizeMd5AndBytes) {
    struct Case {
        const char* label;
        std::string uploadedAs;    // name bytes on the FTP server
        std::string registeredAs;  // name bytes in wjdl
        std::string shown;         // the name as the list shows it, here in UTF-8
        size_t size;
        std::string sizeText;  // what the file page shows after "大小"
    };
    // Sizes of 1024 and up are shown in larger units with two decimals: 3000/1024 = 2.93KB and
    // 1536000/1024/1024 = 1.46MB. Below 1024 they stay in bytes, as in 1000B and 5B. Mixed GBK and
    // UTF-8 names show that registration finds the upload in either encoding.
    const std::vector<Case> cases{
        {"GBK session", Gbk("报告 1.txt"), Gbk("报告 1.txt"), "报告 1.txt", 1000, "：1000B"},
        {"QQ session, UTF-8 both ways", "周报.xlsx", "周报.xlsx", "周报.xlsx", 1'536'000,
         "：1.46MB"},
        {"UTF-8 registration finds a GBK upload", Gbk("方案.pptx"), "方案.pptx", "方案.pptx", 3000,
         "：2.93KB"},
        {"GBK registration finds a UTF-8 upload", "合同.pdf", Gbk("合同.pdf"), "合同.pdf", 5,
         "：5B"},
        {"empty file", "empty.txt", "empty.txt", "empty.txt", 0, "：0B"},
    };
    // ++salt gives each case different random content (salts 1 to 5), so an MD5 or download from
    // the wrong file would not match.
    unsigned salt = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string content = RandomBytes(c.size, ++salt);
        Upload(c.uploadedAs, content);
        EXPECT_THAT(Register(c.registeredAs, m_key, 11),
                    testing::HasSubstr("INSERT INTO `wenjian`"));
        // A successful registration moves the file out of the FTP folder.
        EXPECT_FALSE(InInbox(c.uploadedAs));

        // The newest file is listed first, so rows[0] is the one just registered into folder 11.
        const auto rows = FileRows(Get("/wdwj.php?pid=1001&ml=11"));
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows[0].text, Gbk(c.shown));
        const std::string page = Get("/ym.php?pid=" + std::to_string(rows[0].id));
        EXPECT_EQ(TextBetween(page, "MD5:", "<"), Md5Hex(content));
        // The size text runs from the GBK "大小" to "&nbsp;". It is converted to UTF-8 to compare
        // with the case's text.
        EXPECT_EQ(GbkToUtf8(TextBetween(page, Gbk("大小"), "&nbsp;")), c.sizeText);
        const std::string address = TextBetween(page, Gbk("下载地址："), "<");
        EXPECT_EQ(ReadPage(Url("/up/" + address)), content);
    }
}

// Names that leave or name the FTP folder, an empty name and a key the service never issued are
// all refused. The refusal is seen as no INSERT in the answer.
TEST_F(UploadRegistrationTest, RefusesWhatIsNotInTheFtpFolder) {
    Upload("here.txt", "abc");
    struct Case {
        const char* label;
        std::string name;
        std::string key;
    };
    const std::vector<Case> cases{
        {"never uploaded", "missing.txt", m_key},
        {"outside the folder", "../web/here.txt", m_key},
        {"the folder itself", "..", m_key},
        {"a path below it", "sub/here.txt", m_key},
        {"no name", "", m_key},
        {"unknown key", "here.txt", "nokey"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_THAT(Register(c.name, c.key, 0), testing::Not(testing::HasSubstr("INSERT INTO")));
    }
    // The refused attempts left the uploaded file where it was.
    EXPECT_TRUE(InInbox("here.txt"));
    // 128 is the id at the top of folder 0 in the seed, so no refused attempt added a row.
    EXPECT_EQ(FileRows(Get("/wdwj.php?pid=1001&ml=0")).front().id, 128);  // nothing new listed
    // A name registered once is gone from the folder: a second registration finds nothing.
    EXPECT_THAT(Register("here.txt", m_key, 0), testing::HasSubstr("INSERT INTO `wenjian`"));
    // The first registration moved here.txt away, so the same request now finds nothing.
    EXPECT_THAT(Register("here.txt", m_key, 0), testing::Not(testing::HasSubstr("INSERT INTO")));
}

// Two uploads under one GBK name are each registered into folder 14. The first file must keep its
// own bytes and MD5.
TEST_F(UploadRegistrationTest, ALaterUploadUnderTheSameNameLeavesTheFirstFileAlone) {
    const std::string first = RandomBytes(70'000, 1);
    const std::string second = RandomBytes(20'000, 2);
    std::vector<int> ids;
    for (const auto* content : {&first, &second}) {
        Upload(Gbk("同名.bin"), *content);
        ASSERT_THAT(Register(Gbk("同名.bin"), m_key, 14), testing::HasSubstr("INSERT INTO"));
        // The front row is the file just registered, which gives one id per upload.
        ids.push_back(FileRows(Get("/wdwj.php?pid=1001&ml=14")).front().id);
    }
    ASSERT_NE(ids[0], ids[1]);
    // Downloads are addressed as the id followed by "_x". The second file therefore has its own
    // address and does not overwrite the first.
    EXPECT_EQ(ReadPage(Url("/up/" + std::to_string(ids[0]) + "_x")), first);
    EXPECT_EQ(ReadPage(Url("/up/" + std::to_string(ids[1]) + "_x")), second);
    EXPECT_EQ(TextBetween(Get("/ym.php?pid=" + std::to_string(ids[0])), "MD5:", "<"),
              Md5Hex(first));
}

// Folder 21 belongs to user 1002, not to demo. The file goes to demo's folder 0, and 1002's folder
// keeps its two seeded rows.
TEST_F(UploadRegistrationTest, UnknownFolderRegistersIntoTheDefaultFolder) {
    Upload("stray.txt", "x");
    EXPECT_THAT(Register("stray.txt", m_key, 21), testing::HasSubstr("INSERT INTO"));  // 砚舟用户's
    EXPECT_EQ(FileRows(Get("/wdwj.php?pid=1001&ml=0")).front().text, "stray.txt");
    EXPECT_EQ(FileRows(Get("/wdwj.php?pid=1002&ml=21")).size(), 2u);
}

}  // namespace
}  // namespace yz::test
