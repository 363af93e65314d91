/*
 * Checks two lookups against real files: whether a path counts as an existing file, and which
 * spelling on disk a vendor file name resolves to. The fixture provides a temporary directory with
 * an empty file and a folder, and tests add what else they need. VendorFilePath returns a path
 * either way, so whether the file is there is left to FileExists.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "common/core/FileExists.h"
#include "support/TempDir.h"

using common::FileExists;
using common::VendorFilePath;

class FileExistsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(dir.File("Brandsheet.Cut")) << "";
        std::filesystem::create_directory(dir.File("folder"));
    }
    TempDir dir;
};

TEST_F(FileExistsTest, OnlyAFileThatOpensCounts) {
    const std::string file = dir.File("Brandsheet.Cut");
    const std::string folder = dir.File("folder");
    const struct {
        std::string path;
        bool exists;
    } cases[] = {
        {file, true},         {file + "/", true},  // one trailing separator is dropped
        {file + "//", false},                      // only one
        {folder, false},      {folder + "/", false}, {dir.File("missing"), false},
        {"", false},          {"/", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileExists(c.path), c.exists) << '"' << c.path << '"';
    }
}

// Opening a FIFO for reading normally blocks until a writer opens the other end, and none does
// here. A check that waited would hang the test instead of failing it.
TEST_F(FileExistsTest, APipeWithoutWriterDoesNotHoldItUp) {
    const std::string pipe = dir.File("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_TRUE(FileExists(pipe));
}

TEST_F(FileExistsTest, VendorFilesAreFoundWhateverTheirLetterCase) {
    std::ofstream(dir.File("BRANDMARK.BMP")) << "x";
    const std::string folder = dir.Path().string();
    EXPECT_EQ(VendorFilePath(folder, "Brandmark.Bmp"), folder + "/BRANDMARK.BMP");
    EXPECT_EQ(VendorFilePath(folder, "Brandsheet.Cut"), folder + "/Brandsheet.Cut");
    // None there: the name as written, which FileExists then reports missing.
    EXPECT_EQ(VendorFilePath(folder, "Brandsheet.Bmp"), folder + "/Brandsheet.Bmp");
    EXPECT_EQ(VendorFilePath(folder + "/nowhere", "Brandmark.Bmp"),
              folder + "/nowhere/Brandmark.Bmp");
}

TEST_F(FileExistsTest, OfSeveralSpellingsTheSameOneIsTakenEveryTime) {
    std::ofstream(dir.File("brandmark.bmp")) << "x";
    std::ofstream(dir.File("BrandMark.BMP")) << "x";
    const std::string folder = dir.Path().string();
    // Neither spelling equals the requested one, and a directory lists its entries in no set
    // order. The expected name comes first in byte order, since 'B' is 0x42 and 'b' is 0x62.
    EXPECT_EQ(VendorFilePath(folder, "Brandmark.Bmp"), folder + "/BrandMark.BMP");
}
