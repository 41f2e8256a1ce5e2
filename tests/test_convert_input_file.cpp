#include "convert/Files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <utime.h>

namespace gbcode::convert {
namespace {

class InputFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "gbcode-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        path_ = folder_ + "/a.c";
        std::ofstream(path_, std::ios::binary) << "/* \xB0\xA1 */\n";
        ASSERT_EQ(::stat(path_.c_str(), &status_), 0);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string folder_;
    std::string path_;
    struct stat status_ {};
};

// A file written to while it is converted is not one content: what was read of it is
// not kept. A file only read is unchanged.
TEST_F(InputFileTest, ChangedOnlyWhenWrittenToSinceItWasOpened) {
    const InputFile read(path_, status_);
    char bytes[8];
    EXPECT_EQ(read.ReadAt(0, bytes, sizeof bytes), sizeof bytes);
    EXPECT_FALSE(read.Changed());

    const InputFile truncated(path_, status_);
    std::filesystem::resize_file(path_, 3);
    EXPECT_TRUE(truncated.Changed());

    // The same size, written within the same second: the times in nanoseconds tell.
    const InputFile rewritten(path_, status_);
    std::ofstream(path_, std::ios::binary | std::ios::in) << "xyz";
    EXPECT_TRUE(rewritten.Changed());
}

} // namespace
} // namespace gbcode::convert
