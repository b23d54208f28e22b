/*
 * Tests the settings store, which keeps typed values in memory and writes them to a SQLite file on
 * flush. The tests cover conversion between types, what survives a reopen, and folders or files
 * that cannot be used. Several tests open the same file through SQLite directly, to plant odd
 * rows, hold a lock or damage pages, and then check what the store makes of it. Two tests fork:
 * one to run without write permission, one to kill a writer in the middle of its work. Log lines
 * are counted as well, since a problem should be reported once and normal recovery not at all.
 */
#include "eng/settings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "eng/log.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// A fresh folder per test, removed afterwards.
struct TempDir {
    fs::path path;
    TempDir() {
        // mkdtemp replaces the X characters in place, so it needs a writable string and not a
        // literal.
        std::string tmpl = (fs::temp_directory_path() / "mb-settings-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        // Bare file names, in whatever order the file system lists them; tests that compare
        // several must sort them or search.
        for (const auto& e : fs::directory_iterator(path)) out.push_back(e.path().filename().string());
        return out;
    }
};

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads raw bytes, zeros included. A file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs `body` in a child process for which `dir` is read-only (root, who
// writes anywhere, becomes an unprivileged user there). Returns what the
// child reports: empty when every check held.
std::string inReadOnlyFolder(const fs::path& dir, const std::function<std::string()>& body) {
    // Write permission is taken from the folder itself, so no file can be created in it, including
    // those that SQLite puts beside a database.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    int report[2];
    if (pipe(report) != 0) return "no pipe";
    const pid_t pid = fork();
    if (pid < 0) return "no fork";
    if (pid == 0) {
        close(report[0]);
        std::string result;
        // The group must go first: once the user id is dropped, the process may no longer change
        // its group.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) result = "cannot drop root";
        if (result.empty()) result = body();
        if (!result.empty() && write(report[1], result.data(), result.size()) < 0) _exit(2);
        // _exit ends the child without running the exit handlers and buffered output it inherited
        // from the test program.
        _exit(0);
    }
    // The parent must close its own copy of the write end, or the read loop below would never see
    // the end of the data.
    close(report[1]);
    std::string result;
    char buf[256];
    // Reading comes before waitpid, because a child with a report larger than the pipe's buffer
    // would block until someone reads it.
    for (ssize_t n; (n = read(report[0], buf, sizeof buf)) > 0;) result.append(buf, size_t(n));
    close(report[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) result += " (the child failed)";
    // Write permission is added back so that the folder can be emptied and removed afterwards.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    return result;
}

}  // namespace

TEST(Settings, ReadsGiveTheirDefaultForMissingKeysAndOtherTypes) {
    Settings s;  // never opened: memory only
    s.setInt("lives", 5);
    s.setBool("Sound", true);
    s.setString("Language", "GER");
    s.setString("empty", "");

    struct Case {
        const char* key;
        int i, iDef;
        bool b, bDef;
        std::string str, sDef;
    };
    // Each row lists the expected result and then the default passed in, for int, bool and string
    // in turn. "Language" has no numeric reading, so its int and bool results are the defaults 9
    // and true.
    const Case cases[] = {
        {"missing", 0, 0, false, false, "", ""},     // implicit defaults
        {"missing", 7, 7, true, true, "x", "x"},     // explicit defaults
        {"lives", 5, -1, true, true, "d", "d"},      // int: true when not 0; no text
        {"Sound", 1, 9, true, false, "d", "d"},      // bool: 1 as a number; no text
        {"Language", 9, 9, true, true, "GER", "d"},  // string
        {"empty", 9, 9, false, false, "", "d"},      // an empty string is a value, not missing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(s.getInt(c.key, c.iDef), c.i);
        EXPECT_EQ(s.getBool(c.key, c.bDef), c.b);
        EXPECT_EQ(s.getString(c.key, c.sDef), c.str);
    }
    EXPECT_EQ(s.getInt("missing"), 0);
    EXPECT_FALSE(s.getBool("missing"));
    EXPECT_EQ(s.getString("missing"), "");

    // A write of another type replaces the key's type.
    s.setBool("lives", false);
    // The stored false reads as 0 and not as the default 42, because the key exists.
    EXPECT_EQ(s.getInt("lives", 42), 0);
    EXPECT_FALSE(s.getBool("lives", true));
    s.setString("lives", "five");
    EXPECT_EQ(s.getInt("lives", 42), 42);

    // Memory only: flush succeeds and keeps the values; close empties the store.
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(s.getString("Language"), "GER");
    s.close();
    EXPECT_EQ(s.getString("Language", "none"), "none");
}

TEST(Settings, TypedReadsTakeCleanNumbersAndBooleanTextAndLogTheRestOnce) {
    struct Case {
        const char* text;
        int asInt;   // kDefault: the default
        int asBool;  // 1, 0 or kDefault
    };
    // None of the texts stands for -7, so this result can only be the default.
    constexpr int kDefault = -7;
    const Case cases[] = {
        {"1", 1, 1},         {"0", 0, 0},         {"-12", -12, 1},      {"2147483647", INT_MAX, 1},
        {"true", 1, 1},      {"false", 0, 0},     {"", kDefault, kDefault}, {" 1", kDefault, kDefault},
        {"1.5", kDefault, kDefault}, {"1x", kDefault, kDefault}, {"yes", kDefault, kDefault},
        {"TRUE", kDefault, kDefault}, {"99999999999", kDefault, kDefault},
    };
    Settings s;
    LogCapture logs;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        // Each text gets its own key, so that log lines can be assigned to their case.
        const std::string key = std::string("key ") + c.text;
        s.setString(key, c.text);
        // The second round repeats all reads of the key: six reads of a bad text must still leave
        // a single log line.
        for (int read = 0; read < 2; ++read) {
            EXPECT_EQ(s.getInt(key, kDefault), c.asInt);
            // Two reads with opposite defaults show where the result came from. Equal answers mean
            // that the text decided; different ones, as for "yes", mean that the default was
            // returned each time.
            const bool a = s.getBool(key, true), b = s.getBool(key, false);
            EXPECT_EQ(a == b ? int(a) : kDefault, c.asBool);
        }
        const bool bad = c.asInt == kDefault;
        size_t lines = 0;
        for (const std::string& line : logs.lines())
            lines += line.find("\"" + key + "\"") != std::string::npos;
        EXPECT_EQ(lines, bad ? 1u : 0u) << logs.joined();
    }
    // A number is no text: the default, logged once.
    s.setInt("Points", 5);
    EXPECT_EQ(s.getString("Points", "none"), "none");
    EXPECT_TRUE(logs.contains("\"Points\"")) << logs.joined();
    // A key that was never set is a normal case and is not logged.
    EXPECT_EQ(s.getInt("missing", 3), 3);
    EXPECT_FALSE(logs.contains("missing"));
}

TEST(Settings, RowsOfAnotherTypeInTheFileAreReadAsTheirValues) {
    TempDir dir;
    const std::string path = dir.file("settings.db");
    {
        Settings s;
        // The store makes its own table here, so that the rows added below meet the real columns.
        ASSERT_TRUE(s.open(path));
        s.setInt("Points", 10);
        ASSERT_TRUE(s.flush());
    }
    // Values as another program (or a damaged copy) might leave them.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO settings VALUES('VersionA', 0, '1'), ('Sound', 1, 'true'),"
                           " ('Coins', 0, 12.5), ('Language', 2, 7), ('Nothing', 0, NULL), ('Music', 9, 1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    LogCapture logs;
    Settings s;
    ASSERT_TRUE(s.open(path));
    EXPECT_EQ(s.getInt("VersionA"), 1);
    EXPECT_TRUE(s.getBool("Sound"));
    // 12.5 is not cut to 12: a number that is not whole counts as unreadable, gives the default
    // and is logged.
    EXPECT_EQ(s.getInt("Coins", -1), -1);
    EXPECT_EQ(s.getInt("Language"), 7);
    EXPECT_EQ(s.getString("Language", "none"), "none");
    // NULL gives the default as well, but without a log line, as the count at the end shows.
    EXPECT_EQ(s.getInt("Nothing", -1), -1);
    EXPECT_TRUE(s.getBool("Music"));
    EXPECT_EQ(s.getInt("Points"), 10);
    EXPECT_EQ(logs.lines().size(), 2u) << logs.joined();  // "Coins" and "Language"
}

TEST(Settings, FlushedValuesSurviveReopenAndUnflushedOnesDoNot) {
    TempDir dir;
    const std::string path = dir.file("settings.db");
    // Pasted into the text of an SQL statement, this key would end the literal and drop the table.
    // It reads back only if keys are passed as data.
    const std::string quoteKey = "x'); DROP TABLE settings; --";
    // The literal is split because a hex escape takes in as many hex digits as follow, and the "e"
    // after \x9F would become part of it.
    const std::string accented =
        "Gr\xC3\xBC\xC3\x9F"
        "e \xC3\xA0 bient\xC3\xB4t";
    // The explicit length keeps the zero byte and the "b" behind it; without it the string would
    // end after "a".
    const std::string withNul("a\0b", 3);
    {
        Settings s;
        ASSERT_TRUE(s.open(path));
        s.setInt("min", INT_MIN);
        s.setInt("max", INT_MAX);
        s.setBool("realStart", true);
        s.setBool("off", false);
        s.setString("AGoldtoepfe", std::string(66, '0'));
        s.setString(quoteKey, accented);
        s.setString(withNul, withNul);
        s.setInt("changed", 1);
        // Eight different keys were set since the store was opened, and each counts once until it
        // is flushed.
        EXPECT_EQ(s.pendingCount(), 8u);
        ASSERT_TRUE(s.flush());
        EXPECT_EQ(s.pendingCount(), 0u);
        s.setInt("changed", 2);  // rewritten, then flushed again
        ASSERT_TRUE(s.flush());
        s.setString("Language", "ENG");  // never flushed
        s.setInt("changed", 3);
        // Closing does not flush: after the reopen "changed" is 2, not 3, and "Language" is
        // missing.
        s.close();
    }
    Settings s;
    ASSERT_TRUE(s.open(path));
    EXPECT_EQ(s.getInt("min"), INT_MIN);
    EXPECT_EQ(s.getInt("max"), INT_MAX);
    EXPECT_TRUE(s.getBool("realStart"));
    EXPECT_FALSE(s.getBool("off", true));
    EXPECT_EQ(s.getString("AGoldtoepfe"), std::string(66, '0'));
    EXPECT_EQ(s.getString(quoteKey), accented);
    EXPECT_EQ(s.getString(withNul), withNul);
    EXPECT_EQ(s.getInt("changed"), 2);
    EXPECT_EQ(s.getString("Language", "none"), "none");
    EXPECT_EQ(s.getString("max", "none"), "none");  // types survive too: a number is no text
}

TEST(Settings, OpenReplacesMemoryAndAMissingFolderKeepsTheStoreInMemory) {
    TempDir dir;
    LogCapture logs;
    Settings s;
    s.setInt("before", 1);
    EXPECT_FALSE(s.open(dir.file("no/such/folder/settings.db")));
    EXPECT_NE(logs.joined().find("memory only"), std::string::npos) << logs.joined();
    EXPECT_FALSE(s.isOpen());
    // Even a failed open discards what was in memory before it, so the earlier value is gone.
    EXPECT_EQ(s.getInt("before"), 0);
    s.setInt("after", 2);
    // Without a file there is nothing to write, and flush counts that as success. The folder must
    // stay empty.
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(s.getInt("after"), 2);
    EXPECT_TRUE(dir.names().empty());
}

TEST(Settings, AStoreInAReadOnlyFolderGivesItsValuesAndKeepsChangesInMemory) {
    TempDir dir;
    const std::string path = dir.file("settings.db");
    {
        // The store goes out of scope before the folder is made read-only, so its own closing work
        // can still be written.
        Settings s;
        ASSERT_TRUE(s.open(path));
        s.setInt("AtempPoints", 1234);
        s.setString("Language", "GER");
        ASSERT_TRUE(s.flush());
    }
    const std::string before = readBytes(path);
    const std::string report = inReadOnlyFolder(dir.path, [&]() -> std::string {
        LogCapture logs;
        Settings s;
        if (!s.open(path)) return "not opened: " + logs.joined();
        if (!s.isOpen() || !s.isReadOnly()) return "not read-only";
        if (s.getInt("AtempPoints") != 1234 || s.getString("Language") != "GER") return "values not read";
        if (logs.lines().size() != 1 || !logs.contains("cannot be written")) return "open said: " + logs.joined();
        s.setInt("AtempPoints", 99);
        // Both calls must fail, and each adds a log line: with the one from open that makes three.
        if (s.flush() || s.flush()) return "a flush succeeded";
        if (logs.lines().size() != 3) return "each failed flush logs once: " + logs.joined();
        if (s.getInt("AtempPoints") != 99 || s.pendingCount() != 1) return "the change was lost";
        return {};
    });
    EXPECT_EQ(report, "");
    EXPECT_EQ(readBytes(path), before);
    // An exact list of names also rules out companion files and a copy moved aside.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"settings.db"});
}

TEST(Settings, AWriteCutShortInTheOldJournalModeReadsAsTheLastCommit) {
    TempDir dir;
    const std::string source = dir.file("source.db"), path = dir.file("settings.db");
    {
        Settings s;
        ASSERT_TRUE(s.open(source));
        // 300 rows of 100 characters are far more than fits into the one-page cache set below.
        for (int i = 0; i < 300; ++i) s.setString("key" + std::to_string(i), std::string(100, 'v'));
        ASSERT_TRUE(s.flush());
    }
    // A copy taken in the middle of a write that spills to the file: what a
    // kill leaves, the journal still beside it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(source.c_str(), &db), SQLITE_OK);
    // With so small a cache SQLite must write changed pages to the file before the transaction
    // ends, and the rollback journal holds their old contents. There is no COMMIT, so the file is
    // left half changed.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA cache_size=1; BEGIN;"
                               "UPDATE settings SET value = 'changed'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The journal must exist at this point, or the copy would not be that of an interrupted write.
    ASSERT_TRUE(fs::exists(source + "-journal"));
    fs::copy_file(source, path);
    fs::copy_file(source + "-journal", path + "-journal");
    // The rollback touches only the source; both copies were taken before it.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);

    LogCapture logs;
    Settings s;
    ASSERT_TRUE(s.open(path)) << logs.joined();
    // The first and the last key must have their old values. SQLite finds the journal beside the
    // copy and undoes the unfinished update when the file is opened.
    EXPECT_EQ(s.getString("key0"), std::string(100, 'v'));
    EXPECT_EQ(s.getString("key299"), std::string(100, 'v'));
    EXPECT_FALSE(logs.contains("moved aside")) << logs.joined();
}

TEST(Settings, AFailedFlushReportsFailureAndKeepsTheChangesForTheNextOne) {
    TempDir dir;
    const std::string path = dir.file("settings.db");
    Settings s;
    ASSERT_TRUE(s.open(path));
    s.setInt("Points", 100);

    // Another process holds the write lock (a second copy of the game, say).
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without changing anything, so that the flush
    // below meets a locked file.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture logs;
        EXPECT_FALSE(s.flush());
        EXPECT_TRUE(logs.contains("flush")) << logs.joined();
    }
    EXPECT_EQ(s.pendingCount(), 1u);
    EXPECT_EQ(s.getInt("Points"), 100);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // Nothing is set again here: the change that failed to go out is still pending, and this flush
    // writes it.
    EXPECT_TRUE(s.flush());
    s.close();
    // Closing and opening again makes sure that the value is read from the file and not from
    // memory.
    ASSERT_TRUE(s.open(path));
    EXPECT_EQ(s.getInt("Points"), 100);
}

// A child writes numbered groups of keys and flushes them in a loop; it is
// killed at random moments, and each time the file must hold one whole group.
TEST(Settings, KilledWriterLeavesExactlyTheLastCompleteFlush) {
    TempDir dir;
    const std::string path = dir.file("kill.db");
    constexpr int kKills = 220;
    constexpr int kKeys = 40;
    auto text = [](int group, int key) {
        // The text names both its group and its key, so a value left over from another group or
        // stored under the wrong key is recognised.
        return "group " + std::to_string(group) + " key " + std::to_string(key) + std::string(60, '.');
    };

    const unsigned seed = std::random_device{}();
    // A failure message shows the seed, so that the same sequence of waits can be used again.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    // The writer reports each completed flush through a pipe; each kill waits
    // for 0 to 2 of them and then a random part of a flush, so the kills land
    // in every phase however fast or loaded the machine is.
    std::uniform_int_distribution<int> flushesBeforeKill(0, 2);
    std::uniform_int_distribution<int> delayUs(0, 3000);

    int last = 0;
    int advanced = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        int reports[2];
        ASSERT_EQ(pipe(reports), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(reports[0]);
            Settings s;
            if (!s.open(path)) _exit(3);
            // Each writer goes on from the last group in the file, so the numbers keep rising from
            // one kill to the next.
            int group = s.getInt("group");
            // The time limit ends a writer that is left without a parent, for instance when an
            // assertion stops the test before the kill.
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (std::chrono::steady_clock::now() < end) {
                ++group;
                for (int k = 0; k < kKeys; ++k) {
                    s.setInt("n" + std::to_string(k), group);
                    s.setString("s" + std::to_string(k), text(group, k));
                    // Each flag flips from one group to the next, so a flag from the neighbouring
                    // group is always wrong.
                    s.setBool("b" + std::to_string(k), (group + k) % 2 == 1);
                }
                s.setInt("group", group);
                if (!s.flush()) _exit(4);
                // The byte is sent only after flush has returned, so each byte the parent reads
                // stands for one complete flush.
                const char done = 1;
                if (write(reports[1], &done, 1) != 1) _exit(5);
            }
            _exit(0);
        }
        // With the parent's write end closed, a writer that dies early makes the read below return
        // 0, and the test fails instead of hanging.
        close(reports[1]);
        for (int n = flushesBeforeKill(rng); n > 0; --n) {
            char done = 0;
            ASSERT_EQ(read(reports[0], &done, 1), 1) << "writer died before its flush, kill " << kill;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(pid, SIGKILL);
        close(reports[0]);
        int status = 0;
        // Waiting for the writer to be gone also means that its file locks are released before the
        // store is opened here.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // A writer that stopped by itself shows its exit code in the status: 3 for a failed open,
        // 4 for a failed flush, 5 for a failed report.
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended by itself, status " << status;

        LogCapture logs;
        Settings s;
        ASSERT_TRUE(s.open(path)) << "after kill " << kill;
        // Leftovers of a killed writer are a normal state, so opening the file must recover
        // without a word in the log.
        ASSERT_TRUE(logs.lines().empty()) << "after kill " << kill << ": " << logs.joined();
        const int group = s.getInt("group", -1);
        // No group at all is allowed only as long as none was ever seen, and then no single key of
        // a group may be there either.
        if (group == -1) {
            ASSERT_EQ(last, 0) << "the store lost its groups after kill " << kill;
            ASSERT_EQ(s.getInt("n0", -1), -1);
            continue;
        }
        // The number may stay the same when the kill came before the next commit, but it must
        // never go back.
        ASSERT_GE(group, last) << "after kill " << kill;
        if (group > last) ++advanced;
        last = group;
        for (int k = 0; k < kKeys; ++k) {
            ASSERT_EQ(s.getInt("n" + std::to_string(k), -1), group) << "key " << k << " after kill " << kill;
            ASSERT_EQ(s.getString("s" + std::to_string(k)), text(group, k)) << "after kill " << kill;
            ASSERT_EQ(s.getBool("b" + std::to_string(k), k % 2 == 0), (group + k) % 2 == 1)
                << "after kill " << kill;
        }
    }
    // A third of the kills wait for no flush; the rest see the store move on.
    EXPECT_GT(advanced, kKills / 2) << "last group " << last;
    for (const std::string& name : dir.names()) EXPECT_EQ(name.find(".broken"), std::string::npos) << name;
}

TEST(Settings, AFileThatIsNotAUsableStoreIsMovedAsideAndTheStoreStartsEmpty) {
    // A sound SQLite file that lacks the settings table: it opens, but is not a store.
    auto foreignDatabase = [](const std::string& path) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    };
    // A store of 200 keys; `after` runs SQL on it (its log left unmerged)
    // before the table's pages are scribbled over, the header kept intact.
    auto damagedStore = [](const char* after) {
        return [after](const std::string& path) {
            {
                Settings s;
                s.open(path);
                for (int i = 0; i < 200; ++i) s.setString("key" + std::to_string(i), std::string(100, 'v'));
                s.flush();
                s.close();
            }
            if (after) {
                sqlite3* db = nullptr;
                sqlite3_open(path.c_str(), &db);
                // Closing the last connection normally merges the log into the database and
                // deletes it. This option leaves the -wal file in place, so the case starts with a
                // damaged file and its log.
                sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
                sqlite3_exec(db, after, nullptr, nullptr, nullptr);
                sqlite3_close(db);
            }
            std::string bytes = readBytes(path);
            // The first 4096 bytes are left alone, so the file still begins like a proper
            // database. Beyond them every seventh byte is overwritten.
            for (size_t i = 4096 + 16; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(0xA5 ^ (i & 0xff));
            writeBytes(path, bytes);
        };
    };
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    // The truncated header is the 16-byte mark at the start of an SQLite file, its final zero
    // included, with nothing after it.
    const Case cases[] = {
        {"text file", [](const std::string& p) { writeBytes(p, "Language=GER\nSound=1\n"); }},
        {"truncated header",
         [](const std::string& p) { writeBytes(p, std::string("SQLite format 3\0", 16)); }},
        {"other database", foreignDatabase},
        {"damaged pages", damagedStore(nullptr)},
        {"damaged pages with a log beside",
         damagedStore("UPDATE settings SET value = 'w' WHERE key = 'key7'")},
        {"damaged pages in rollback mode", damagedStore("PRAGMA journal_mode=DELETE")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("settings.db");
        c.make(path);
        // The bytes are kept before the store sees the file, so that the copy set aside can be
        // compared with them.
        const std::string original = readBytes(path);
        const bool withLog = fs::exists(path + "-wal");
        const std::string originalLog = withLog ? readBytes(path + "-wal") : "";

        LogCapture logs;
        Settings s;
        ASSERT_TRUE(s.open(path));
        EXPECT_EQ(s.getString("key0", "none"), "none");
        ASSERT_EQ(logs.lines().size(), 1u) << logs.joined();
        EXPECT_NE(logs.lines()[0].find("moved aside"), std::string::npos) << logs.lines()[0];

        std::string moved;
        for (const std::string& name : dir.names()) {
            const bool companion = name.find("-wal") != std::string::npos || name.find("-shm") != std::string::npos;
            // rfind with position 0 tests for a prefix. The -wal and -shm files share it and are
            // left out, so that moved names the database itself.
            if (name.rfind("settings.db.broken-", 0) == 0 && !companion) moved = name;
        }
        ASSERT_FALSE(moved.empty());
        EXPECT_NE(logs.lines()[0].find(moved), std::string::npos);
        // Set aside as it was, its log with it.
        EXPECT_TRUE(readBytes(dir.file(moved)) == original);
        // SQLite finds a log by the name of its database, so the log must take the new name as
        // well to stay usable.
        EXPECT_EQ(fs::exists(dir.file(moved + "-wal")), withLog);
        EXPECT_TRUE(!withLog || readBytes(dir.file(moved + "-wal")) == originalLog);

        // The new store works and keeps its values.
        s.setInt("VersionA", 1);
        ASSERT_TRUE(s.flush());
        s.close();
        ASSERT_TRUE(s.open(path));
        EXPECT_EQ(s.getInt("VersionA"), 1);
        // The reopen adds no line, so the new file was accepted as a store and not moved aside in
        // its turn.
        EXPECT_EQ(logs.lines().size(), 1u) << logs.joined();
    }
}

TEST(Settings, ASecondBrokenFileGetsItsOwnName) {
    TempDir dir;
    const std::string path = dir.file("settings.db");
    LogCapture logs;
    for (int i = 0; i < 2; ++i) {
        // The second round writes over the store created in the first. The number in the text
        // shows whether one broken file replaced the other.
        writeBytes(path, "not a database " + std::to_string(i));
        Settings s;
        ASSERT_TRUE(s.open(path));
    }
    std::vector<std::string> contents;
    for (const std::string& name : dir.names()) {
        if (name.find(".broken-") != std::string::npos) contents.push_back(readBytes(dir.file(name)));
    }
    // The folder is listed in no fixed order, so the contents are sorted before they are compared.
    std::sort(contents.begin(), contents.end());
    ASSERT_EQ(contents.size(), 2u);
    EXPECT_EQ(contents[0], "not a database 0");
    EXPECT_EQ(contents[1], "not a database 1");
}
