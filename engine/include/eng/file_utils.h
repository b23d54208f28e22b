// Finding the game's files. Every name the game uses ("Coins.png",
// "TileMaps/Level64.tmx") is looked up in the asset folder: first in its size
// folder ("27" or "54") when one is set, then in the folder itself. Names are
// relative and may hold subfolders; a name that is absolute or has a ".."
// component is refused, so no name can reach outside the asset folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "eng/load_result.h"

namespace eng {

using Bytes = std::vector<uint8_t>;

// The largest file any loader reads whole.
inline constexpr size_t kMaxFileBytes = size_t(256) << 20;

class FileUtils {
public:
    static FileUtils& shared();

    // The asset folder; "." by default.
    void setAssetRoot(const std::string& root);
    const std::string& assetRoot() const { return root_; }
    // The size folder below the asset folder, searched first; empty for none.
    void setSizeFolder(const std::string& folder);
    const std::string& sizeFolder() const { return sizeFolder_; }

    // The path of an existing regular file for a game name, or empty.
    std::string fullPathForName(const std::string& name) const;
    bool isFileFound(const std::string& name) const { return !fullPathForName(name).empty(); }

    // The whole file, or "NAME: file not found" / "NAME: not a safe file name" / a read error.
    LoadResult<Bytes> readFile(const std::string& name) const;

    // A name with no empty, "." or ".." component, not absolute, no NUL.
    static bool isSafeName(const std::string& name);
    // Collapses "." and "a/.." components; empty when the name is absolute or
    // climbs above its start.
    static std::string normalizeName(const std::string& name);
    // The name of `relative` as seen from the folder of `baseName`
    // ("maps/a.tmx" + "../tiles.png" -> "tiles.png"); empty when it would
    // leave the asset folder.
    static std::string resolveRelative(const std::string& baseName, const std::string& relative);
    // The folder part of a name, with its trailing slash ("a/b/c.png" -> "a/b/").
    static std::string folderOf(const std::string& name);

    // Reads a file by its path on disk, refusing files above `maxBytes`.
    static LoadResult<Bytes> readPath(const std::string& path, size_t maxBytes = kMaxFileBytes);

private:
    FileUtils() = default;
    std::string root_ = ".";
    std::string sizeFolder_;
};

}  // namespace eng
