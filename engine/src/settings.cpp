#include "eng/settings.h"

#include <sqlite3.h>

#include <climits>
#include <ctime>
#include <filesystem>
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

    std::string why;
    OpenResult result = openFile(path, why);
    if (result == OpenResult::Damaged) {
        std::string movedTo;
        if (!moveAside(path, movedTo)) {
            log("settings: %s is not a usable settings file (%s); keeping settings in memory only",
                path.c_str(), why.c_str());
            return false;
        }
        log("settings: %s is not a usable settings file (%s); moved aside to %s, starting empty",
            path.c_str(), why.c_str(), movedTo.c_str());
        values_.clear();
        result = openFile(path, why);
    }
    if (result != OpenResult::Ok) {
        log("settings: cannot open %s (%s); keeping settings in memory only", path.c_str(), why.c_str());
        values_.clear();
        return false;
    }
    return true;
}

Settings::OpenResult Settings::openFile(const std::string& path, std::string& why) {
    auto fail = [&](int rc) {
        why = errorText(db_, rc);
        closeFile();
        return isDamageCode(rc) ? OpenResult::Damaged : OpenResult::Failed;
    };

    int rc = sqlite3_open_v2(path.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 1000);

    int appId = -1;
    int tables = -1;
    rc = queryOne(db_, "PRAGMA application_id", [&](sqlite3_stmt* s) { appId = sqlite3_column_int(s, 0); });
    if (rc == SQLITE_OK) {
        rc = queryOne(db_, "SELECT count(*) FROM sqlite_schema",
                      [&](sqlite3_stmt* s) { tables = sqlite3_column_int(s, 0); });
    }
    if (rc != SQLITE_OK) return fail(rc);

    const bool fresh = appId == 0 && tables == 0;
    if (!fresh && appId != kApplicationId) {
        why = "not a settings store";
        closeFile();
        return OpenResult::Damaged;
    }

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
    } else {
        std::string check;
        rc = queryOne(db_, "PRAGMA quick_check(1)", [&](sqlite3_stmt* s) {
            if (const unsigned char* t = sqlite3_column_text(s, 0)) check = reinterpret_cast<const char*>(t);
        });
        if (rc != SQLITE_OK) return fail(rc);
        if (check != "ok") {
            for (char& ch : check) {
                if (ch == '\n') ch = ' ';
            }
            why = "integrity check: " + check;
            closeFile();
            return OpenResult::Damaged;
        }

        sqlite3_stmt* stmt = nullptr;
        rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM settings", -1, &stmt, nullptr);
        if (rc != SQLITE_OK) {
            // Ours by its id but without the table: not something we wrote.
            if ((rc & 0xff) == SQLITE_ERROR) rc = SQLITE_CORRUPT;
            return fail(rc);
        }
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const char* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            if (!key) continue;
            Value v;
            const int type = sqlite3_column_int(stmt, 1);
            const int stored = sqlite3_column_type(stmt, 2);
            if ((type == 0 || type == 1) && stored == SQLITE_INTEGER) {
                v.type = type == 0 ? Type::Int : Type::Bool;
                v.number = sqlite3_column_int64(stmt, 2);
            } else if (type == 2 && (stored == SQLITE_TEXT || stored == SQLITE_BLOB)) {
                v.type = Type::String;
                const void* bytes = sqlite3_column_blob(stmt, 2);
                v.text.assign(bytes ? static_cast<const char*>(bytes) : "",
                              static_cast<size_t>(sqlite3_column_bytes(stmt, 2)));
            } else {
                continue;  // a row we never write; readers get their default
            }
            values_[std::string(key, static_cast<size_t>(sqlite3_column_bytes(stmt, 0)))] = std::move(v);
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) {
            values_.clear();
            return fail(rc);
        }
    }

    rc = sqlite3_prepare_v3(db_, "INSERT OR REPLACE INTO settings(key, type, value) VALUES(?1, ?2, ?3)", -1,
                            SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    if (rc != SQLITE_OK) {
        values_.clear();
        return fail(rc);
    }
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
}

void Settings::close() {
    std::lock_guard<std::mutex> lock(mutex_);
    closeFile();
    values_.clear();
    dirtyKeys_.clear();
}

bool Settings::isOpen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return db_ != nullptr;
}

std::string Settings::path() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return path_;
}

const Settings::Value* Settings::find(const std::string& key, Type type) const {
    const auto it = values_.find(key);
    if (it == values_.end() || it->second.type != type) return nullptr;
    return &it->second;
}

int Settings::getInt(const std::string& key, int def) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Value* v = find(key, Type::Int);
    if (!v || v->number < INT_MIN || v->number > INT_MAX) return def;
    return static_cast<int>(v->number);
}

bool Settings::getBool(const std::string& key, bool def) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Value* v = find(key, Type::Bool);
    return v ? v->number != 0 : def;
}

std::string Settings::getString(const std::string& key, const std::string& def) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Value* v = find(key, Type::String);
    return v ? v->text : def;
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
