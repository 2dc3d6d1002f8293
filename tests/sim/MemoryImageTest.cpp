/*
 * Checks the simulator's memory image: DefaultMemory gives a fixed set of nonzero bytes over
 * zeros, and LoadMemoryFile copies bytes from a file of an accepted size. For any other size, or a
 * missing file, it fails with an error naming the path and leaves the Memory as it was.
 * MemoryFileTest creates a temporary file per test in SetUp, write() fills it, and TearDown
 * removes it.
 */
#include "sim/MemoryImage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>
#include <vector>

using namespace hlsim;

namespace {

TEST(MemoryImageTest, DefaultMemoryIsAFreshSetupWithoutRecords)
{
    const Memory m = DefaultMemory();
    const std::vector<std::pair<int, std::uint8_t>> set = {
        {0, 0x0E},  {1, 0xE8},  {6, 0xE8},  {7, 0xFD},  {8, 0x2C},  {11, 0xE8}, {12, 0xFD},
        {17, 0x6B}, {18, 0x65}, {19, 0x16}, {20, 0xC0}, {21, 0xA8}, {33, 0x5A}, {34, 0x61},
    };
    // Value-initialized, so every byte not listed in set must be zero in the default memory.
    Memory expected{};
    for (auto [offset, value] : set)
        expected[offset] = value;
    EXPECT_EQ(m, expected);
}

class MemoryFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/hlsim-memory-XXXXXX";
        // mkstemp fills in the XXXXXX of name, which then holds the path; the descriptor is closed
        // because write() reopens the file by path.
        const int fd = mkstemp(name);
        ASSERT_GE(fd, 0);
        close(fd);
        path_ = name;
    }
    void TearDown() override { std::remove(path_.c_str()); }
    // A file of `size` bytes, byte i holding (i % 251) + 1: never zero, so a cut shows.
    void write(std::size_t size)
    {
        std::FILE* f = std::fopen(path_.c_str(), "wb");
        for (std::size_t i = 0; i < size; ++i)
            std::fputc(static_cast<int>(i % 251 + 1), f);
        std::fclose(f);
    }
    std::string path_;
};

TEST_F(MemoryFileTest, AcceptedSizesGiveTheirMemoryBytes)
{
    struct Case {
        std::size_t size;
        std::size_t bytesTaken; // the rest of the memory is zero
    };
    // An 8192-byte file fills the memory, a 59492-byte one gives its first 8192 bytes, and a
    // 562-byte one gives its first 512, with the default bytes past those cleared to zero.
    for (const Case& c : {Case{8192, 8192}, Case{59492, 8192}, Case{562, 512}}) {
        write(c.size);
        Memory m = DefaultMemory();
        std::string error;
        ASSERT_TRUE(LoadMemoryFile(path_, &m, &error)) << c.size << error;
        for (std::size_t i = 0; i < m.size(); ++i)
            ASSERT_EQ(m[i], i < c.bytesTaken ? i % 251 + 1 : 0) << c.size << " at " << i;
    }
}

TEST_F(MemoryFileTest, OtherSizesAreRefusedAndLeaveTheMemoryAlone)
{
    // Each accepted size, one byte short or one byte over, is refused, and so is 512, even though
    // a 562-byte file yields 512 bytes.
    for (std::size_t size : {0, 1, 512, 561, 563, 8191, 8193, 59491, 59493, 70000}) {
        write(size);
        Memory m = DefaultMemory();
        std::string error;
        EXPECT_FALSE(LoadMemoryFile(path_, &m, &error)) << size;
        EXPECT_NE(error.find(path_), std::string::npos) << error;
        EXPECT_NE(error.find("8192"), std::string::npos) << error;
        EXPECT_EQ(m, DefaultMemory()) << size;
    }
}

TEST_F(MemoryFileTest, MissingFileIsRefused)
{
    Memory m = DefaultMemory();
    std::string error;
    EXPECT_FALSE(LoadMemoryFile("/nonexistent-dir/memory.hld", &m, &error));
    EXPECT_NE(error.find("/nonexistent-dir/memory.hld"), std::string::npos) << error;
    EXPECT_EQ(m, DefaultMemory());
}

} // namespace
