// The settings store: typed key-value pairs (integer, boolean, string) that
// survive between runs in an SQLite file.
//
// Reads and writes work on memory; flush() writes every key changed since the
// last flush in one transaction. A process that dies before flush() loses
// those writes, and close() drops them too (the game flushes after each group
// of writes; the language and version entries rely on the next one).
//
// A file that can be read but not written (a read-only folder, say) still
// gives its values; every flush then fails, is logged, and the changes stay
// in memory for as long as the process runs.
//
// Before open() (and after close()) the store lives in memory only, which is
// what tests that never open a file get. Every call may come from any thread
// (the Java side's entries write from their own).
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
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
    // in memory. An existing file is first checked and read on a connection
    // that writes nothing. A file that is damaged or is not a settings store
    // is renamed, exactly as found, to "<path>.broken-<YYYYmmdd-HHMMSS>" (its
    // -wal/-shm/-journal files with it), logged, and the store starts empty.
    // A good file that cannot be written is used read-only (logged). Returns
    // false when no file could be used (folder missing, file locked or
    // unreadable, rename refused): the store then works in memory only and
    // nothing on disk is touched.
    bool open(const std::string& path);

    // Closes the file without flushing; leaves an empty memory-only store.
    void close();

    // A file backs the store (perhaps read-only).
    bool isOpen() const;
    bool isReadOnly() const;
    std::string path() const;

    // Copies the file as it is now (the last flush; pending changes are not
    // in it) to "<path>.<label>-<YYYYmmdd-HHMMSS>" and returns that name.
    // Empty, with the reason logged, when there is no file or the copy fails.
    std::string copyAside(const std::string& label);

    // A missing key gives the default. Numbers and booleans read each other
    // (true is 1), and text that is a whole number or "true"/"false" reads
    // as that number; anything else a key holds gives the default, and the
    // key is logged once.
    int getInt(const std::string& key, int def = 0) const;
    bool getBool(const std::string& key, bool def = false) const;
    std::string getString(const std::string& key, const std::string& def = "") const;

    // Seen by reads at once; on disk after the next flush().
    void setInt(const std::string& key, int value);
    void setBool(const std::string& key, bool value);
    void setString(const std::string& key, const std::string& value);

    // Writes the changed keys in one transaction. Returns false when the
    // write failed or the file is read-only (each such flush logs one line;
    // the keys stay changed and the next flush tries again). Without a file
    // it only reports success.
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

    using Values = std::unordered_map<std::string, Value>;

    void set(const std::string& key, Type type, int64_t number, const std::string* text);
    const Value* find(const std::string& key) const;
    // The default, with the key logged the first time it holds the wrong thing.
    template <class T>
    T unreadable(const std::string& key, const char* wanted, const T& def) const;

    enum class Found { Missing, Empty, Store, Damaged, Failed };
    static Found examine(const std::string& path, Values& into, std::string& why);
    // One reading on its own connection; `rc` is its last SQLite result.
    enum class Reading { ReadOnly, AsItLies, RollingBack };
    static Found readFile(const std::string& path, Reading how, Values& into, std::string& why, int& rc);
    enum class OpenResult { Ok, Failed };
    OpenResult openWriter(const std::string& path, bool fresh, std::string& why);
    void closeFile();

    mutable std::mutex mutex_;
    Values values_;
    std::vector<std::string> dirtyKeys_;
    mutable std::unordered_set<std::string> loggedKeys_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::string path_;
    bool readOnly_ = false;
};

}  // namespace eng
