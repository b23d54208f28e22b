// The settings store: typed key-value pairs (integer, boolean, string) that
// survive between runs in an SQLite file.
//
// Reads and writes work on memory; flush() writes every key changed since the
// last flush in one transaction. A process that dies before flush() loses
// those writes, and close() drops them too (the game flushes after each group
// of writes; the language and version entries rely on the next one).
//
// Before open() (and after close()) the store lives in memory only, which is
// what tests that never open a file get. Every call may come from any thread
// (the Java side's entries write from their own).
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class Settings {
public:
    // The store every part of the game uses.
    static Settings& shared();

    Settings() = default;
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;
    ~Settings();

    // Loads the store at path (created when missing) in place of whatever is
    // in memory. A file that is damaged or is not a settings store is renamed
    // to "<path>.broken-<YYYYmmdd-HHMMSS>" (its -wal/-journal files with it),
    // logged, and the store starts empty. Returns false when no file could be
    // used (folder missing, file locked or unreadable, rename refused): the
    // store then works in memory only and nothing on disk is touched.
    bool open(const std::string& path);

    // Closes the file without flushing; leaves an empty memory-only store.
    void close();

    bool isOpen() const;
    std::string path() const;

    // A key that is missing or holds another type gives the default.
    int getInt(const std::string& key, int def = 0) const;
    bool getBool(const std::string& key, bool def = false) const;
    std::string getString(const std::string& key, const std::string& def = "") const;

    // Seen by reads at once; on disk after the next flush().
    void setInt(const std::string& key, int value);
    void setBool(const std::string& key, bool value);
    void setString(const std::string& key, const std::string& value);

    // Writes the changed keys in one transaction. Returns false when the
    // write failed (logged; the keys stay changed and the next flush tries
    // again). Without a file it only reports success.
    bool flush();

    // Keys changed since the last successful flush.
    size_t pendingCount() const;

private:
    enum class Type : uint8_t { Int = 0, Bool = 1, String = 2 };
    struct Value {
        Type type = Type::Int;
        bool dirty = false;
        int64_t number = 0;
        std::string text;
    };

    void set(const std::string& key, Type type, int64_t number, const std::string* text);
    const Value* find(const std::string& key, Type type) const;

    enum class OpenResult { Ok, Damaged, Failed };
    OpenResult openFile(const std::string& path, std::string& why);
    void closeFile();

    mutable std::mutex mutex_;
    std::unordered_map<std::string, Value> values_;
    std::vector<std::string> dirtyKeys_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::string path_;
};

}  // namespace eng
