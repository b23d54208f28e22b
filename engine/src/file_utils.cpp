/*
 * Turns asset names, relative to one root folder, into paths on disk and reads whole files into
 * memory. A lookup checks the name, tries the size folder under the root and then the root itself,
 * so a size-specific file hides the plain one. readFile goes through that lookup, while readPath
 * opens the path it is given without a name check. The root and the size folder are state of the
 * shared instance, and changing them affects later lookups only.
 */
#include "eng/file_utils.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "eng/log.h"

namespace eng {
namespace {

// Empty parts are kept: "a//b" gives "a", "", "b", and "a/" gives "a", "". The <= in the loop
// yields that last empty part, which lets isSafeName refuse a trailing slash.
std::vector<std::string> splitComponents(const std::string& name) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        parts.push_back(name.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

}  // namespace

FileUtils& FileUtils::shared() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setAssetRoot(const std::string& root) { root_ = root.empty() ? std::string(".") : root; }

// An empty folder turns the size lookup off. A refused one does the same, rather than leaving the
// former folder in force.
void FileUtils::setSizeFolder(const std::string& folder) {
    if (!folder.empty() && !isSafeName(folder)) {
        log("size folder refused: %s", folder.c_str());
        sizeFolder_.clear();
        return;
    }
    sizeFolder_ = folder;
}

bool FileUtils::isSafeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos) return false;
    for (const std::string& part : splitComponents(name)) {
        if (part.empty() || part == "." || part == "..") return false;
    }
    return true;
}

// Tidies what isSafeName would refuse: "a/../b/./c" becomes "b/c". In "a/../../b" the second ".."
// has nothing left to pop, so the result is empty, which callers take as failure.
std::string FileUtils::normalizeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos) return {};
    std::vector<std::string> kept;
    for (const std::string& part : splitComponents(name)) {
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (kept.empty()) return {};
            kept.pop_back();
            continue;
        }
        kept.push_back(part);
    }
    std::string out;
    for (const std::string& part : kept) {
        if (!out.empty()) out += '/';
        out += part;
    }
    return out;
}

// Keeps the slash so that a relative name can be appended directly: "ui/a.plist" gives "ui/", and
// "a.plist" gives an empty string.
std::string FileUtils::folderOf(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

std::string FileUtils::resolveRelative(const std::string& baseName, const std::string& relative) {
    if (relative.empty() || relative.front() == '/') return {};
    return normalizeName(folderOf(baseName) + relative);
}

std::string FileUtils::fullPathForName(const std::string& name) const {
    if (!isSafeName(name)) return {};
    if (!sizeFolder_.empty()) {
        const std::string sized = joinPath(joinPath(root_, sizeFolder_), name);
        if (isRegularFile(sized)) return sized;
    }
    const std::string plain = joinPath(root_, name);
    if (isRegularFile(plain)) return plain;
    return {};
}

LoadResult<Bytes> FileUtils::readFile(const std::string& name) const {
    if (!isSafeName(name)) return LoadResult<Bytes>::failure(name + ": not a safe file name");
    const std::string path = fullPathForName(name);
    if (path.empty()) return LoadResult<Bytes>::failure(name + ": file not found");
    LoadResult<Bytes> r = readPath(path);
    if (!r) return LoadResult<Bytes>::failure(name + ": " + r.error());
    return r;
}

LoadResult<Bytes> FileUtils::readPath(const std::string& path, size_t maxBytes) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return LoadResult<Bytes>::failure(format("cannot open %s: %s", path.c_str(), std::strerror(errno)));
    Bytes data;
    struct stat st {};
    // The reported size serves only to refuse early and to reserve memory. The loop below applies
    // maxBytes again to the bytes that really arrive.
    if (::fstat(fileno(f), &st) == 0 && st.st_size > 0) {
        if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
            std::fclose(f);
            return LoadResult<Bytes>::failure(format("%s is too large (%lld bytes)", path.c_str(),
                                                     static_cast<long long>(st.st_size)));
        }
        data.reserve(static_cast<size_t>(st.st_size));
    }
    // Read in chunks: the file may grow or shrink while we read it.
    unsigned char chunk[65536];
    for (;;) {
        const size_t n = std::fread(chunk, 1, sizeof chunk, f);
        if (n > 0) {
            if (data.size() + n > maxBytes) {
                std::fclose(f);
                return LoadResult<Bytes>::failure(format("%s is too large", path.c_str()));
            }
            data.insert(data.end(), chunk, chunk + n);
        }
        // A short read means either the end of the file or an error; ferror tells them apart, and
        // must be asked before fclose.
        if (n < sizeof chunk) break;
    }
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return LoadResult<Bytes>::failure(format("read error in %s", path.c_str()));
    return LoadResult<Bytes>::success(std::move(data));
}

}  // namespace eng
