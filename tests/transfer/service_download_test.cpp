// Downloads from the service's "/up/" as the stand-alone downloader and the download window
// make them: the file's MD5 on the service's page must be the MD5 of what lands on disk.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/local_service.h"
#include "tests/support/md5_hex.h"
#include "tests/support/service_file.h"
#include "tests/support/temp_folder.h"
#include "tests/transfer/transfer_fixture.h"
#include "transfer/download_manager.h"

namespace yz {
namespace {

TEST(ServiceDownloadTest, FilesOfTheServiceArriveWithTheirMd5WithAndWithoutRanges) {
    for (const bool ranges : {true, false}) {
        SCOPED_TRACE(ranges ? "ranges" : "no ranges");
        test::TempFolder data;
        test::TempFolder saved;
        std::vector<std::string> args{"--data", data.Path()};
        if (!ranges) args.push_back("--no-ranges");
        test::LocalService service(args);
        ASSERT_TRUE(service.Running());
        for (const size_t size : {size_t{0}, size_t{5}, size_t{2 * 1024 * 1024 + 1}}) {
            SCOPED_TRACE(size);
            // A blank in the name reaches the address as it is, as the file page shows it.
            const std::string name = "s" + std::to_string(size) + (size == 5 ? " a b.bin" : ".bin");
            const auto made = test::MakeServiceFile(service, name, static_cast<int64_t>(size));
            ASSERT_TRUE(made);
            const auto end = test::DownloadToEnd(service.Base() + "/up/" + made->id + "_" + name,
                                                 saved.Path(), 3);
            ASSERT_TRUE(end);
            EXPECT_EQ(end->a, 1);
            // The name is the one the service gives in Content-Disposition.
            const std::string bytes = test::ReadFile(saved.Path() + "/" + name);
            EXPECT_EQ(bytes.size(), size);
            EXPECT_EQ(test::Md5Hex(bytes), made->md5);
        }
    }
}

}  // namespace
}  // namespace yz
