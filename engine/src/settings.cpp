#include "eng/settings.h"

#include <sqlite3.h>

#include <cctype>
#include <climits>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>

#include "eng/log.h"

// The file is an SQLite database in WAL mode with synchronous=FULL: a flush
// appends its pages to the log and syncs it once, and a commit is complete
// only when its last frame is written, so a kill or a power cut at any moment
// leaves exactly the last finished flush (the rollback journal gives the same
// guarantee with three syncs per commit instead of one). The log and its index
// live beside the file as "<path>-wal" and "<path>-shm".

namespace eng {
namespace {

// Marks the file as ours ("MBst"), so a foreign database is not mistaken for a store.
constexpr int kApplicationId = 0x4d427374;
constexpr int kSchemaVersion = 1;

bool isDamageCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string errorText(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    if (db) {
        const char* detail = sqlite3_errmsg(db);
        if (detail && text != detail) text += std::string(": ") + detail;
    }
    return text;
}

// Runs statements that return nothing (or rows nobody needs).
int exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Runs a one-row query; the first column is handed to take.
template <class F>
int queryOne(sqlite3* db, const char* sql, F take) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        take(stmt);
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

std::string timeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// Renames the file and its companions to a free "<path>.broken-<time>" name.
// The companions go first: an old log left beside a new file would be
// replayed into it.
bool moveAside(const std::string& path, std::string& movedTo) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string base = path + ".broken-" + timeStamp();
    std::string target = base;
    for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) {
        target = base + "-" + std::to_string(n);
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::string from = path + suffix;
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, target + suffix, ec);
        if (ec) {
            log("settings: cannot move %s aside: %s", from.c_str(), ec.message().c_str());
            return false;
        }
    }
    fs::rename(path, target, ec);
    if (ec) {
        log("settings: cannot move %s aside: %s", path.c_str(), ec.message().c_str());
        return false;
    }
    movedTo = target;
    return true;
}

// Text a typed read takes as a number: a whole decimal number ("-12") or a
// boolean ("true", "false"), nothing around it.
std::optional<int64_t> numberInText(const std::string& text) {
    if (text == "true") return 1;
    if (text == "false") return 0;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i >= text.size() || text.size() - i > 10) return std::nullopt;
    int64_t n = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        n = n * 10 + (text[i] - '0');
    }
    return text[0] == '-' ? -n : n;
}

// "file:<path>?immutable=1": read without locks or a log, for a file in a
// folder where neither can be made.
std::string immutableUri(const std::string& path) {
    std::string uri = "file:";
    for (const unsigned char ch : path) {
        const bool plain = std::isalnum(ch) || ch == '/' || ch == '.' || ch == '-' || ch == '_' || ch == '~';
        uri += plain ? std::string(1, char(ch)) : format("%%%02X", ch);
    }
    return uri + "?immutable=1";
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const void* bytes = sqlite3_column_blob(stmt, column);
    return std::string(bytes ? static_cast<const char*>(bytes) : "",
                       static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

void onOneLine(std::string& text) {
    for (char& ch : text) {
        if (ch == '\n') ch = ' ';
    }
}

}  // namespace

Settings& Settings::shared() {
    static Settings store;
    return store;
}

Settings::~Settings() {
    closeFile();
}

bool Settings::open(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    closeFile();
    values_.clear();
    dirtyKeys_.clear();
    loggedKeys_.clear();

    std::string why;
    const Found found = examine(path, values_, why);
    if (found == Found::Failed) {
        log("settings: cannot open %s (%s); keeping settings in memory only", path.c_str(), why.c_str());
        values_.clear();
        return false;
    }
    if (found == Found::Damaged) {
        values_.clear();
        std::string movedTo;
        if (!moveAside(path, movedTo)) {
            log("settings: %s is not a usable settings file (%s); keeping settings in memory only",
                path.c_str(), why.c_str());
            return false;
        }
        log("settings: %s is not a usable settings file (%s); moved aside to %s, starting empty",
            path.c_str(), why.c_str(), movedTo.c_str());
    }

    const bool fresh = found != Found::Store;
    if (openWriter(path, fresh, why) == OpenResult::Ok) return true;
    if (found == Found::Store) {
        // Read, but not writable: the values count, the changes stay here.
        log("settings: %s cannot be written (%s); using its values, changes stay in memory", path.c_str(),
            why.c_str());
        path_ = path;
        readOnly_ = true;
        return true;
    }
    log("settings: cannot open %s (%s); keeping settings in memory only", path.c_str(), why.c_str());
    values_.clear();
    return false;
}

// Opened read-only and never checkpointed on close, so neither the file nor a
// log beside it changes, whatever is found: a file that is moved aside is the
// file that was there. (A write cut short in the old journal mode is the one
// exception: SQLite must roll it back before anything can read the file.)
Settings::Found Settings::examine(const std::string& path, Values& into, std::string& why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(path, ec)) return ec ? (why = ec.message(), Found::Failed) : Found::Missing;
    const std::string companions[] = {path + "-wal", path + "-shm"};
    bool found[2];
    for (int i = 0; i < 2; ++i) found[i] = fs::exists(companions[i], ec);

    int rc = SQLITE_OK;
    Found result = readFile(path, Reading::ReadOnly, into, why, rc);
    // A folder that is read-only cannot take the log's index. With no log
    // beside it the file holds everything, and it can be read as it lies.
    const bool noCompanions = rc == SQLITE_READONLY_DIRECTORY || (rc & 0xff) == SQLITE_CANTOPEN;
    if (result == Found::Failed && noCompanions && !found[0]) {
        into.clear();
        result = readFile(path, Reading::AsItLies, into, why, rc);
    }
    // A file in the old journal mode with a write cut short: only a writer
    // can roll the journal back (SQLite's own recovery, which leaves the
    // last commit) before the file can be read at all.
    if (result == Found::Failed && rc == SQLITE_READONLY_ROLLBACK) {
        into.clear();
        result = readFile(path, Reading::RollingBack, into, why, rc);
    }
    if (result == Found::Damaged) {
        // What the reading made goes, so only what was found is moved aside.
        for (int i = 0; i < 2; ++i) {
            if (!found[i]) fs::remove(companions[i], ec);
        }
    }
    return result;
}

Settings::Found Settings::readFile(const std::string& path, Reading how, Values& into, std::string& why,
                                   int& rc) {
    sqlite3* db = nullptr;
    auto done = [&](Found found) {
        if (rc != SQLITE_OK) why = errorText(db, rc);
        sqlite3_close(db);
        if (found == Found::Failed && isDamageCode(rc)) return Found::Damaged;
        return found;
    };
    const bool asItLies = how == Reading::AsItLies;
    const int access = (how == Reading::RollingBack ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) |
                       (asItLies ? SQLITE_OPEN_URI : 0) | SQLITE_OPEN_NOMUTEX;
    const std::string name = asItLies ? immutableUri(path) : path;
    rc = sqlite3_open_v2(name.c_str(), &db, access, nullptr);
    if (rc != SQLITE_OK) return done(Found::Failed);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, 1000);

    int appId = -1;
    int tables = -1;
    rc = queryOne(db, "PRAGMA application_id", [&](sqlite3_stmt* s) { appId = sqlite3_column_int(s, 0); });
    if (rc == SQLITE_OK) {
        rc = queryOne(db, "SELECT count(*) FROM sqlite_schema",
                      [&](sqlite3_stmt* s) { tables = sqlite3_column_int(s, 0); });
    }
    if (rc != SQLITE_OK) return done(Found::Failed);
    if (appId == 0 && tables == 0) return done(Found::Empty);
    if (appId != kApplicationId) {
        why = "not a settings store";
        return done(Found::Damaged);
    }

    std::string check;
    rc = queryOne(db, "PRAGMA quick_check(1)", [&](sqlite3_stmt* s) {
        if (const unsigned char* t = sqlite3_column_text(s, 0)) check = reinterpret_cast<const char*>(t);
    });
    if (rc != SQLITE_OK) return done(Found::Failed);
    if (check != "ok") {
        onOneLine(check);
        why = "integrity check: " + check;
        return done(Found::Damaged);
    }

    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM settings", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        // Ours by its id but without the table: not something we wrote.
        if ((rc & 0xff) == SQLITE_ERROR) rc = SQLITE_CORRUPT;
        return done(Found::Failed);
    }
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (sqlite3_column_type(stmt, 0) == SQLITE_NULL) continue;
        Value v;
        const int type = sqlite3_column_int(stmt, 1);
        switch (sqlite3_column_type(stmt, 2)) {
            case SQLITE_INTEGER:
                v.type = type == static_cast<int>(Type::Bool) ? Type::Bool : Type::Int;
                v.number = sqlite3_column_int64(stmt, 2);
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB:
            case SQLITE_FLOAT:
                // Kept as text; a typed read decides what it can use.
                v.type = Type::String;
                v.text = columnText(stmt, 2);
                break;
            default:
                continue;  // no value: the key reads as missing
        }
        into[columnText(stmt, 0)] = std::move(v);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        into.clear();
        return done(Found::Failed);
    }
    rc = SQLITE_OK;
    return done(Found::Store);
}

Settings::OpenResult Settings::openWriter(const std::string& path, bool fresh, std::string& why) {
    auto fail = [&](int rc) {
        why = errorText(db_, rc);
        closeFile();
        return OpenResult::Failed;
    };

    int rc = sqlite3_open_v2(path.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 1000);
    if (sqlite3_db_readonly(db_, "main") == 1) return fail(SQLITE_READONLY);

    std::string mode;
    rc = queryOne(db_, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* s) {
        if (const unsigned char* t = sqlite3_column_text(s, 0)) mode = reinterpret_cast<const char*>(t);
    });
    if (rc != SQLITE_OK) return fail(rc);
    if (mode != "wal") log("settings: %s keeps journal mode %s", path.c_str(), mode.c_str());
    rc = exec(db_, "PRAGMA synchronous=FULL");
    if (rc != SQLITE_OK) return fail(rc);

    if (fresh) {
        // One transaction, so a kill during creation leaves a file that still reads as fresh.
        const std::string create =
            "BEGIN IMMEDIATE;"
            "PRAGMA application_id=" +
            std::to_string(kApplicationId) +
            ";"
            "PRAGMA user_version=" +
            std::to_string(kSchemaVersion) +
            ";"
            "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL,"
            " type INTEGER NOT NULL, value) WITHOUT ROWID;"
            "COMMIT;";
        rc = exec(db_, create.c_str());
        if (rc != SQLITE_OK) {
            exec(db_, "ROLLBACK");
            return fail(rc);
        }
    }

    rc = sqlite3_prepare_v3(db_, "INSERT OR REPLACE INTO settings(key, type, value) VALUES(?1, ?2, ?3)", -1,
                            SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    path_ = path;
    return OpenResult::Ok;
}

void Settings::closeFile() {
    if (upsert_) {
        sqlite3_finalize(upsert_);
        upsert_ = nullptr;
    }
    if (db_) {
        const int rc = sqlite3_close(db_);
        if (rc != SQLITE_OK) log("settings: closing %s: %s", path_.c_str(), sqlite3_errstr(rc));
        db_ = nullptr;
    }
    path_.clear();
    readOnly_ = false;
}

void Settings::close() {
    std::lock_guard<std::mutex> lock(mutex_);
    closeFile();
    values_.clear();
    dirtyKeys_.clear();
    loggedKeys_.clear();
}

bool Settings::isOpen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return !path_.empty();
}

bool Settings::isReadOnly() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return readOnly_;
}

std::string Settings::path() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return path_;
}

std::string Settings::copyAside(const std::string& label) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (path_.empty()) {
        log("settings: no settings file to copy");
        return {};
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string base = path_ + "." + label + "-" + timeStamp();
    std::string target = base;
    for (int n = 2; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);

    // The backup reads through this store's own connection (a read-only
    // store has none: a plain copy of the file, which no one is writing).
    bool copied = false;
    std::string why;
    if (db_) {
        sqlite3* to = nullptr;
        int rc = sqlite3_open_v2(target.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_backup* backup = sqlite3_backup_init(to, "main", db_, "main");
            rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(to);
            if (backup) sqlite3_backup_finish(backup);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        if (rc != SQLITE_OK) why = errorText(to, rc);
        if (sqlite3_close(to) != SQLITE_OK && rc == SQLITE_OK) why = "closing the copy failed";
        copied = rc == SQLITE_OK && why.empty();
    } else {
        copied = fs::copy_file(path_, target, ec);
        if (!copied) why = ec.message();
    }
    if (!copied) {
        log("settings: cannot copy %s to %s: %s", path_.c_str(), target.c_str(), why.c_str());
        fs::remove(target, ec);
        return {};
    }
    return target;
}

const Settings::Value* Settings::find(const std::string& key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

template <class T>
T Settings::unreadable(const std::string& key, const char* wanted, const T& def) const {
    if (loggedKeys_.insert(key).second)
        log("settings: \"%s\" holds no %s; reading it as its default", key.c_str(), wanted);
    return def;
}

int Settings::getInt(const std::string& key, int def) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Value* v = find(key);
    if (!v) return def;
    const std::optional<int64_t> n = v->type == Type::String ? numberInText(v->text) : v->number;
    if (!n || *n < INT_MIN || *n > INT_MAX) return unreadable(key, "whole number", def);
    return static_cast<int>(*n);
}

bool Settings::getBool(const std::string& key, bool def) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Value* v = find(key);
    if (!v) return def;
    const std::optional<int64_t> n = v->type == Type::String ? numberInText(v->text) : v->number;
    if (!n) return unreadable(key, "boolean", def);
    return *n != 0;
}

std::string Settings::getString(const std::string& key, const std::string& def) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Value* v = find(key);
    if (!v) return def;
    if (v->type != Type::String) return unreadable(key, "text", def);
    return v->text;
}

void Settings::set(const std::string& key, Type type, int64_t number, const std::string* text) {
    std::lock_guard<std::mutex> lock(mutex_);
    Value& v = values_[key];
    v.type = type;
    v.number = number;
    if (text) {
        v.text = *text;
    } else {
        v.text.clear();
    }
    if (!v.dirty) {
        v.dirty = true;
        dirtyKeys_.push_back(key);
    }
}

void Settings::setInt(const std::string& key, int value) {
    set(key, Type::Int, value, nullptr);
}

void Settings::setBool(const std::string& key, bool value) {
    set(key, Type::Bool, value ? 1 : 0, nullptr);
}

void Settings::setString(const std::string& key, const std::string& value) {
    set(key, Type::String, 0, &value);
}

size_t Settings::pendingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return dirtyKeys_.size();
}

bool Settings::flush() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (dirtyKeys_.empty()) return true;
    auto markClean = [&] {
        for (const std::string& key : dirtyKeys_) values_[key].dirty = false;
        dirtyKeys_.clear();
    };
    if (readOnly_) {
        log("settings: %s cannot be written; %zu changes kept in memory", path_.c_str(), dirtyKeys_.size());
        return false;
    }
    if (!db_) {
        markClean();
        return true;
    }

    int rc = exec(db_, "BEGIN IMMEDIATE");
    for (size_t i = 0; rc == SQLITE_OK && i < dirtyKeys_.size(); ++i) {
        const std::string& key = dirtyKeys_[i];
        const Value& v = values_[key];
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, static_cast<int>(v.type));
        if (v.type == Type::String) {
            sqlite3_bind_text(upsert_, 3, v.text.data(), static_cast<int>(v.text.size()), SQLITE_STATIC);
        } else {
            sqlite3_bind_int64(upsert_, 3, v.number);
        }
        rc = sqlite3_step(upsert_);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
    }
    if (rc == SQLITE_OK) rc = exec(db_, "COMMIT");
    if (rc != SQLITE_OK) {
        log("settings: flush to %s failed (%s); %zu changes kept for the next flush", path_.c_str(),
            errorText(db_, rc).c_str(), dirtyKeys_.size());
        if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
        return false;
    }
    markClean();
    return true;
}

}  // namespace eng
