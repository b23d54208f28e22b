/*
 * Checks how file names are accepted, joined and looked up under an asset root. The first test
 * works on name strings alone and needs no files. The FileLookup tests write small files through
 * the fixture, then ask the shared FileUtils for paths, bytes and error texts. The size folder is
 * shared state: once set, it changes the lookups that follow.
 */
#include <gtest/gtest.h>

#include "asset_test_util.h"
#include "eng/file_utils.h"

using namespace eng;

TEST(FileNames, UnsafeNamesAreRefusedAndRelativeNamesResolveInsideTheFolder) {
    for (const char* bad : {"", "/etc/passwd", "../secret.png", "a/../../b.png", "a//b.png", "./a.png", "a/."})
        EXPECT_FALSE(FileUtils::isSafeName(bad)) << bad;
    // Dots are refused only as a whole path part: "..x.png" merely starts with two and passes.
    for (const char* good : {"Coins.png", "TileMaps/Level64.tmx", "a b/c d.png", "..x.png"})
        EXPECT_TRUE(FileUtils::isSafeName(good)) << good;

    const struct {
        const char *base, *rel, *want;
    } cases[] = {
        {"World_1.plist", "World_1.png", "World_1.png"},
        {"sheets/World_1.plist", "World_1.png", "sheets/World_1.png"},
        {"TileMaps/Level64.tmx", "../tiles/set.tsx", "tiles/set.tsx"},
        {"TileMaps/Level64.tmx", "./a/./b.png", "TileMaps/a/b.png"},
        {"Level1.tmx", "../outside.png", ""},
        {"a/b.tmx", "../../outside.png", ""},
        {"a/b.tmx", "/abs.png", ""},
    };
    // The base's file name is dropped first, then each ".." takes one folder off: TileMaps plus
    // "../tiles/set.tsx" gives "tiles/set.tsx". A ".." with no folder left gives an empty result.
    for (const auto& c : cases) EXPECT_EQ(FileUtils::resolveRelative(c.base, c.rel), c.want) << c.base << " " << c.rel;
}

class FileLookup : public asset_test::AssetFixture {};

TEST_F(FileLookup, SizeFolderComesFirstThenTheFolderItself) {
    writeText("27/Coins.png", "small");
    writeText("Coins.png", "plain");
    writeText("TileMaps/Level64.tmx", "map");
    writeText("Only.png", "only");

    FileUtils& fu = FileUtils::shared();
    fu.setSizeFolder("27");
    EXPECT_EQ(fu.fullPathForName("Coins.png"), path("27/Coins.png"));
    EXPECT_EQ(fu.fullPathForName("Only.png"), path("Only.png"));
    EXPECT_EQ(fu.fullPathForName("TileMaps/Level64.tmx"), path("TileMaps/Level64.tmx"));
    // No "54" folder was written, so the lookup falls back to the folder itself.
    fu.setSizeFolder("54");
    EXPECT_EQ(fu.fullPathForName("Coins.png"), path("Coins.png"));
    fu.setSizeFolder("");
    EXPECT_EQ(fu.fullPathForName("Coins.png"), path("Coins.png"));

    LoadResult<Bytes> bytes = fu.readFile("TileMaps/Level64.tmx");
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    EXPECT_EQ(std::string(bytes.value().begin(), bytes.value().end()), "map");
}

TEST_F(FileLookup, MissingFoldersAndEscapesGiveClearErrors) {
    writeText("Folder/x.txt", "x");
    const struct {
        const char* name;
        const char* fault;
    } cases[] = {
        {"Missing.png", "Missing.png: file not found"},
        {"Folder", "Folder: file not found"},  // a folder is not a file
        {"../outside.png", "../outside.png: not a safe file name"},
        {"/etc/hostname", "/etc/hostname: not a safe file name"},
    };
    for (const auto& c : cases) {
        LoadResult<Bytes> r = FileUtils::shared().readFile(c.name);
        ASSERT_FALSE(r.ok()) << c.name;
        EXPECT_EQ(r.error(), c.fault);
    }
}
