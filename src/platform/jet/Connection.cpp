// The SQLite side of the layer: opening with Jet's modes, statements, the index
// catalogue, transactions, the kept password, and the one mapping of SQLite result
// codes to Jet error numbers.
#include "platform/jet/detail/Connection.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/base/RegularFile.h"
#include "platform/jet/JetErrors.h"
#include "platform/jet/detail/Collation.h"
#include "platform/jet/detail/JetSql.h"

namespace vek::jet::detail {
namespace {

// Raise puts this source on each VbError it throws, so callers see one source for opening, SQL and
// transaction errors alike.
constexpr const char* kSource = "DAO.Database";

// Never returns, which is why callers can leave out a return or a fallthrough guard after it.
[[noreturn]] void Raise(int number, const std::string& what) { throw VbError(number, kSource, what); }

// Closing any descriptor of a file drops every POSIX lock the process holds on it,
// SQLite's included; so the descriptors that carry our open-mode locks are closed only
// when no connection of the process still uses that file.
struct LockRegistry {
    // `users` counts the connections holding a descriptor of the file, and `idle` lists the
    // unlocked descriptors left by closed ones. With A on 5 and B on 6, closing A gives users 1
    // and idle {5}; closing B gives users 0, so 5 and 6 are closed together and the entry goes.
    struct Entry {
        int users = 0;
        std::vector<int> idle;
    };
    // Keyed by device and inode rather than by path, so two paths that lead to one file share an
    // entry. The key here is that of the lock file, which may differ from the SQLite file used as
    // key in `connections`.
    std::map<std::pair<dev_t, ino_t>, Entry> files;
    // Connections by the SQLite file they read, so a writer can end the others' reads.
    std::multimap<std::pair<dev_t, ino_t>, Connection*> connections;

    // Guards both maps. It is not recursive: code that holds it must not call ReleaseLock,
    // TakeLockDescriptor, BeforeWrite or Close, which take it themselves.
    std::mutex mutex;

    // Never destroyed: a database held by a static object may close at exit, after the
    // statics built before it are gone.
    static LockRegistry& Get() {
        static auto* r = new LockRegistry;
        return *r;
    }
};

// `fd` must be open, since the device and inode are read from the descriptor itself.
std::pair<dev_t, ino_t> FileKey(int fd) {
    struct stat st {};
    fstat(fd, &st);
    return {st.st_dev, st.st_ino};
}

// Gives back what TakeLockDescriptor handed out; a negative `fd` means there is nothing to give
// back. The descriptor is either parked as idle or closed with all the others once the last user
// has gone.
void ReleaseLock(int fd) {
    if (fd < 0) return;
    // Unlocked explicitly because the descriptor may stay open for a long time as idle, and the
    // open-mode lock would otherwise last as long as it does.
    flock(fd, LOCK_UN);
    auto& reg = LockRegistry::Get();
    std::lock_guard<std::mutex> guard(reg.mutex);
    // The key is taken while `fd` is open: once the descriptors are closed it names
    // nothing, and an entry left behind would close their numbers again later, when they
    // belong to other files.
    const auto key = FileKey(fd);
    auto& e = reg.files[key];
    e.idle.push_back(fd);
    // The count falls only after `fd` has joined the idle list, so the last user closes its own
    // descriptor in the same loop as the older ones.
    if (--e.users <= 0) {
        for (int f : e.idle) ::close(f);
        reg.files.erase(key);
    }
}

// A descriptor for `path`'s open-mode lock, counted as one more user of the file. A
// descriptor a closed connection left idle is taken again before a new one is opened:
// while the file stays in use none of them may be closed, so opening one per connection
// would pile them up over a session of opening and closing the same database.
int TakeLockDescriptor(const std::string& path) {
    auto& reg = LockRegistry::Get();
    struct stat st {};
    // A failed stat is not reported here: the open below fails in its turn and gives the -1 that
    // the caller turns into an error.
    if (stat(path.c_str(), &st) == 0) {
        std::lock_guard<std::mutex> guard(reg.mutex);
        const auto it = reg.files.find({st.st_dev, st.st_ino});
        if (it != reg.files.end() && !it->second.idle.empty()) {
            // An idle descriptor carries no lock, because ReleaseLock dropped it before parking
            // it; the caller locks it afresh in the mode it needs.
            const int fd = it->second.idle.back();
            it->second.idle.pop_back();
            it->second.users++;
            return fd;
        }
    }
    // Opened without waiting, and only a regular file: a FIFO in the database's place is
    // refused at once.
    RegularFile file;
    // Nothing has been counted yet at this point, so a caller that gets -1 has nothing to release.
    if (!file.Open(path)) return -1;
    const int fd = file.Release();
    std::lock_guard<std::mutex> guard(reg.mutex);
    // Creates the entry with zero users when the file is new to the process, then counts this one.
    reg.files[FileKey(fd)].users++;
    return fd;
}

std::string Upper(std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char holds for bytes from 0x80 up wherever char is signed.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// SHA-256 (FIPS 180-4), for the kept password only.
struct Sha256 {
    std::array<std::uint32_t, 8> h{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                   0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    static std::uint32_t Rot(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }
    // Folds 64 bytes at `p` into the running state `h`. Blocks must be fed in order, because each
    // one starts from the state the previous one left.
    void Block(const unsigned char* p) {
        static const std::uint32_t k[64] = {
            0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
            0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
            0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
            0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
            0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
            0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
            0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
            0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
        std::uint32_t w[64];
        for (int i = 0; i < 16; ++i)
            w[i] = (std::uint32_t(p[4 * i]) << 24) | (std::uint32_t(p[4 * i + 1]) << 16) |
                   (std::uint32_t(p[4 * i + 2]) << 8) | std::uint32_t(p[4 * i + 3]);
        // Stretches the 16 message words to 64. Each new word needs those 2, 7, 15 and 16 places
        // back, so they can only be filled upwards.
        for (int i = 16; i < 64; ++i) {
            const std::uint32_t s0 = Rot(w[i - 15], 7) ^ Rot(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const std::uint32_t s1 = Rot(w[i - 2], 17) ^ Rot(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        // Works on copies, because the state from before this block is added back in at the end.
        std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
        for (int i = 0; i < 64; ++i) {
            const std::uint32_t t1 = hh + (Rot(e, 6) ^ Rot(e, 11) ^ Rot(e, 25)) + ((e & f) ^ (~e & g)) + k[i] + w[i];
            const std::uint32_t t2 = (Rot(a, 2) ^ Rot(a, 13) ^ Rot(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            // The order matters: every variable is taken from its neighbour before that neighbour
            // is overwritten, and `e` and `a` use t1 and t2, computed from the old values.
            hh = g; g = f; f = e; e = d + t1; d = c; c = b; b = a; a = t1 + t2;
        }
        h[0] += a; h[1] += b; h[2] += c; h[3] += d; h[4] += e; h[5] += f; h[6] += g; h[7] += hh;
    }
};

// Written beside the hash by SetPassword, and CheckPassword reads it back from the database.
// Changing it therefore leaves stored passwords working, but changes the bytes of newly built
// databases.
constexpr const char* kPasswordSalt = "vek2002-jet-1";

}  // namespace

// Returns 64 lower-case hex digits. The input is padded in a copy to whole 64-byte blocks and run
// through Sha256::Block one block at a time.
std::string Sha256Hex(const std::string& data) {
    Sha256 s;
    std::string m = data;
    const std::uint64_t bits = static_cast<std::uint64_t>(data.size()) * 8;
    // One marker byte, zeros up to 56 modulo 64, then 8 length bytes. Three bytes of data become
    // 3+1+52+8 = 64, one block; 56 bytes no longer leave room for the length and become 56+1+63+8
    // = 128, two blocks.
    m += static_cast<char>(0x80);
    while (m.size() % 64 != 56) m += '\0';
    // The length counts the bits of the original data, not of the padded copy, and goes in with
    // its highest byte first.
    for (int i = 7; i >= 0; --i) m += static_cast<char>((bits >> (8 * i)) & 0xFF);
    for (std::size_t i = 0; i < m.size(); i += 64) s.Block(reinterpret_cast<const unsigned char*>(m.data() + i));
    static const char* const kHex = "0123456789abcdef";
    std::string out;
    for (std::uint32_t v : s.h)
        for (int i = 28; i >= 0; i -= 4) out += kHex[(v >> i) & 15];
    return out;
}

// Picks the password out of a connect string of parts split by semicolons: ";PWD=abc" gives an
// empty part, which is skipped, and then "abc". The result is empty when there is no PWD part, so
// callers cannot tell that from an empty password.
std::string PasswordFromConnect(const std::string& connect) {
    std::size_t pos = 0;
    while (pos <= connect.size()) {
        std::size_t end = connect.find(';', pos);
        // The last part needs no closing semicolon. Setting pos to end + 1 then takes it past the
        // size and ends the loop.
        if (end == std::string::npos) end = connect.size();
        const std::string part = connect.substr(pos, end - pos);
        const std::size_t eq = part.find('=');
        if (eq != std::string::npos) {
            std::string key = part.substr(0, eq);
            // Spaces are trimmed around the key only; the value is kept exactly, so "pwd = abc"
            // yields " abc". On a key of blanks alone find_first_not_of gives npos and the whole
            // key is erased.
            key.erase(0, key.find_first_not_of(' '));
            key.erase(key.find_last_not_of(' ') + 1);
            // Only the first equals sign splits the part, so "PWD=a=b" yields "a=b". A semicolon
            // cannot be part of the password, since it ends the part.
            if (Upper(key) == "PWD") return part.substr(eq + 1);
        }
        pos = end + 1;
    }
    return {};
}

// Maps a declared column type to a DataType by its first word, ignoring case. Columns uses the
// empty result, given for an unknown or missing declaration, to mark the type as not known.
std::optional<DataType> TypeFromDeclaration(const std::string& decl) {
    std::string d = Upper(decl);
    // Drops the size and whatever follows the type name: "VARCHAR(50) COLLATE JET" is compared as
    // "VARCHAR".
    const std::size_t cut = d.find_first_of(" (");
    if (cut != std::string::npos) d.resize(cut);
    if (d == "BOOLEAN" || d == "BIT" || d == "YESNO") return DataType::Boolean;
    if (d == "BYTE" || d == "TINYINT") return DataType::Byte;
    if (d == "SMALLINT" || d == "SHORT") return DataType::Integer;
    if (d == "INTEGER" || d == "INT" || d == "LONG") return DataType::Long;
    if (d == "COUNTER" || d == "AUTOINCREMENT") return DataType::Counter;
    if (d == "DOUBLE" || d == "REAL" || d == "FLOAT" || d == "SINGLE" || d == "CURRENCY" || d == "NUMERIC")
        return DataType::Double;
    if (d == "DATETIME" || d == "DATE") return DataType::Date;
    if (d == "VARCHAR" || d == "TEXT" || d == "CHAR") return DataType::Text;
    if (d == "LONGTEXT" || d == "MEMO") return DataType::Memo;
    if (d == "BLOB" || d == "LONGBINARY" || d == "BINARY") return DataType::Binary;
    return std::nullopt;
}

// Each spelling written here must be one TypeFromDeclaration maps back to the same DataType,
// because the declaration in the schema is where Columns reads the type from.
std::string DeclarationOf(const FieldDef& f) {
    std::string d;
    switch (f.type) {
    case DataType::Boolean: d = "BOOLEAN"; break;
    case DataType::Byte: d = "BYTE"; break;
    case DataType::Integer: d = "SMALLINT"; break;
    case DataType::Long: d = "INTEGER"; break;
    case DataType::Counter: d = "COUNTER"; break;
    case DataType::Double: d = "DOUBLE"; break;
    case DataType::Date: d = "DATETIME"; break;
    // A size of zero or less means none was given and becomes 255. The collation is part of the
    // column, so comparisons and indexes on it use JET unless told otherwise.
    case DataType::Text: d = "VARCHAR(" + std::to_string(f.size > 0 ? f.size : 255) + ") COLLATE JET"; break;
    case DataType::Memo: d = "LONGTEXT COLLATE JET"; break;
    case DataType::Binary: d = "BLOB"; break;
    }
    if (f.required) d += " NOT NULL";
    return d;
}

// --- Statement -------------------------------------------------------------------

Statement::~Statement() {
    if (!m_stmt) return;
    if (m_in_use) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        *m_in_use = false;
    } else {
        sqlite3_finalize(m_stmt);
    }
}

// Binds by the kind of the value, not by the type of the target column. Indexes count from 1, as
// in SQLite, and a failed bind is thrown through Connection::Fail.
void Statement::Bind(int index, const Value& v) {
    int rc = SQLITE_OK;
    switch (v.kind()) {
    case Value::Kind::Null: rc = sqlite3_bind_null(m_stmt, index); break;
    // True is stored as -1, the Basic value, so SQL that compares a column with -1 matches. Column
    // accepts any nonzero number as True when reading.
    case Value::Kind::Boolean: rc = sqlite3_bind_int64(m_stmt, index, v.RawInt() ? -1 : 0); break;
    case Value::Kind::Byte: case Value::Kind::Integer: case Value::Kind::Long:
        rc = sqlite3_bind_int64(m_stmt, index, v.RawInt());
        break;
    case Value::Kind::Double: case Value::Kind::Date: rc = sqlite3_bind_double(m_stmt, index, v.RawDouble()); break;
    case Value::Kind::Text:
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once. Callers bind temporaries, as in
        // BindAll({Value(name)}), that are gone before Step runs. The explicit size keeps embedded
        // zero bytes.
        rc = sqlite3_bind_text(m_stmt, index, v.RawText().data(), static_cast<int>(v.RawText().size()), SQLITE_TRANSIENT);
        break;
    case Value::Kind::Binary:
        rc = sqlite3_bind_blob(m_stmt, index, v.RawText().data(), static_cast<int>(v.RawText().size()), SQLITE_TRANSIENT);
        break;
    }
    if (rc != SQLITE_OK) m_conn->Fail(rc);
}

void Statement::BindInt64(int index, std::int64_t v) {
    const int rc = sqlite3_bind_int64(m_stmt, index, v);
    if (rc != SQLITE_OK) m_conn->Fail(rc);
}

// values[0] goes to parameter `first`, values[1] to the next, and so on; parameters beyond the
// list are left as they were.
void Statement::BindAll(const std::vector<Value>& values, int first) {
    for (std::size_t i = 0; i < values.size(); ++i) Bind(first + static_cast<int>(i), values[i]);
}

// True means a row is ready to read, false that the statement has finished. Any other result is
// thrown, so there is no error code for the caller to check.
bool Statement::Step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    m_conn->Fail(rc);
}

// Rewinds the statement so it can be bound and run again; the bound values stay. The result is
// ignored because it only repeats the error of the last Step.
void Statement::Reset() { sqlite3_reset(m_stmt); }

int Statement::ColumnCount() const { return sqlite3_column_count(m_stmt); }

std::int64_t Statement::ColumnInt(int i) const { return sqlite3_column_int64(m_stmt, i); }

// With a known declared type the value is converted to that type; otherwise SQLite's storage class
// for this very row decides, so one column may then yield different kinds from row to row.
Value Statement::Column(int i, const ColumnInfo* info) const {
    const int storage = sqlite3_column_type(m_stmt, i);
    // Tested before any conversion, because SQLite reads NULL as 0 through the numeric calls and a
    // missing value would come back as False or zero.
    if (storage == SQLITE_NULL) return Value::Null();
    auto text = [&] {
        return std::string(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i)),
                           static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, i)));
    };
    if (info && info->known_type) {
        switch (info->type) {
        case DataType::Boolean: return Value::Boolean(sqlite3_column_int64(m_stmt, i) != 0);
        case DataType::Byte: return Value::Byte(static_cast<std::uint8_t>(sqlite3_column_int64(m_stmt, i)));
        case DataType::Integer: return Value::Integer(static_cast<std::int16_t>(sqlite3_column_int64(m_stmt, i)));
        case DataType::Long: case DataType::Counter:
            // SQLite may hold something other than an integer in such a column. A stored 1.5 is
            // not cut to 1 but falls through to the storage switch and comes back as a Double.
            if (storage == SQLITE_INTEGER) return Value::Long(static_cast<std::int32_t>(sqlite3_column_int64(m_stmt, i)));
            break;
        case DataType::Double: return Value::Double(sqlite3_column_double(m_stmt, i));
        case DataType::Date: return Value::Date(OleDate{sqlite3_column_double(m_stmt, i)});
        case DataType::Text: case DataType::Memo: return Value::Text(text());
        case DataType::Binary:
            return Value::Binary(std::string(static_cast<const char*>(sqlite3_column_blob(m_stmt, i)),
                                             static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, i))));
        }
    }
    switch (storage) {
    case SQLITE_INTEGER: {
        const std::int64_t n = sqlite3_column_int64(m_stmt, i);
        // SQLite integers have 64 bits and Long has 32. 100000 comes back as a Long, while
        // 3000000000 is over the limit of 2147483647 and comes back as a Double.
        if (n >= INT32_MIN && n <= INT32_MAX) return Value::Long(static_cast<std::int32_t>(n));
        return Value::Double(static_cast<double>(n));
    }
    case SQLITE_FLOAT: return Value::Double(sqlite3_column_double(m_stmt, i));
    case SQLITE_BLOB:
        return Value::Binary(std::string(static_cast<const char*>(sqlite3_column_blob(m_stmt, i)),
                                         static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, i))));
    default: return Value::Text(text());
    }
}

// --- Connection ------------------------------------------------------------------

std::shared_ptr<Connection> Connection::Open(const std::string& sqlite_path, const std::string& lock_path,
                                             const std::string& display_name, bool exclusive,
                                             bool read_only, bool create) {
    // From here on any throw destroys `c`, whose destructor runs Close and gives back whatever was
    // acquired so far.
    std::shared_ptr<Connection> c(new Connection);
    c->m_name = display_name;
    c->m_read_only = read_only;
    // SQLite quietly falls back to read-only when asked to open a write-protected file for
    // writing, and the error would then show only at the first update. Skipped for `create`, when
    // the file may not exist yet.
    if (!create && !read_only && access(lock_path.c_str(), W_OK) != 0)
        Raise(err::kCantOpenFile, "Impossibile aprire il file '" + display_name +
                                      "' in scrittura: è di sola lettura o mancano le autorizzazioni.");
    int flags = read_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (create) flags |= SQLITE_OPEN_CREATE;
    // NOMUTEX leaves out SQLite's own locking of the connection, so two threads must not use one
    // connection at the same time. EXRESCODE gives the extended codes that Fail tells constraints
    // apart by.
    flags |= SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(sqlite_path.c_str(), &db, flags, nullptr);
    c->m_db = db;
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it must still be closed.
        // Clearing m_db keeps Close from closing it twice.
        sqlite3_close(db);
        c->m_db = nullptr;
        Raise(err::kCantOpenDatabase, "Impossibile aprire il database '" + display_name + "'.");
    }
    const int fd = TakeLockDescriptor(lock_path);
    if (fd < 0) Raise(err::kFileNotFound, "Impossibile trovare il file '" + display_name + "'.");
    // Stored before locking, so that Close also returns the descriptor to the registry when the
    // lock is refused just below.
    c->m_lock_fd = fd;
    // Shared opens coexist, while an exclusive one excludes all others. Separately opened
    // descriptors conflict even within one process, so this holds between two connections here
    // too. LOCK_NB makes a conflict fail at once instead of waiting.
    if (flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0)
        Raise(err::kAlreadyInUse, "Impossibile utilizzare '" + display_name + "': il file è già in uso.");
    sqlite3_extended_result_codes(db, 1);
    // Lets SQLite retry for up to a second when another connection holds a lock, before the busy
    // code reaches Fail.
    sqlite3_busy_timeout(db, 1000);
    RegisterJetFunctions(db);
    // Seeks wander over the whole table; keep more of it than SQLite's default 2 MB.
    c->Exec("PRAGMA cache_size = -32768");
    struct stat st {};
    if (stat(sqlite_path.c_str(), &st) == 0) {
        c->m_file = {st.st_dev, st.st_ino};
        std::lock_guard<std::mutex> guard(LockRegistry::Get().mutex);
        // From now on a writer on the same file reaches this connection through BeforeWrite. The
        // plain pointer stays valid because Close removes it before anything else.
        LockRegistry::Get().connections.emplace(c->m_file, c.get());
    }
    // Reading the schema is what tells a damaged or foreign file from a database.
    c->Prepare("SELECT count(*) FROM sqlite_master", false).Step();
    return c;
}

Connection::~Connection() { Close(); }

// May be called more than once: the destructor calls it again after an explicit Close and then
// finds an empty cache, no handle and a descriptor of -1.
void Connection::Close() {
    {
        // Leaving the registry comes first, so that no writer calls EndRead on a connection being
        // taken apart. The block ends the guard early, because ReleaseLock below takes the same
        // mutex.
        std::lock_guard<std::mutex> guard(LockRegistry::Get().mutex);
        auto& conns = LockRegistry::Get().connections;
        for (auto it = conns.begin(); it != conns.end();) it = it->second == this ? conns.erase(it) : std::next(it);
    }
    for (auto& [sql, cached] : m_cache) sqlite3_finalize(cached.stmt);
    m_cache.clear();
    if (m_db) {
        // Unlike sqlite3_close, the v2 form accepts a handle that still has open statements and
        // frees it when the last one is finalized.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    // Only after the database is closed: this may close descriptors of the file, which would drop
    // the locks SQLite still held on it.
    ReleaseLock(m_lock_fd);
    m_lock_fd = -1;
}

// The way to the handle for code that needs an open database; after Close it raises kObjectClosed
// instead of passing null to SQLite.
sqlite3* Connection::db() const {
    if (!m_db) Raise(err::kObjectClosed, "Oggetto non valido o non più impostato.");
    return m_db;
}

// Reads keep one read transaction open between statements: without it SQLite locks,
// looks for a hot journal and rereads the header for every statement, which costs more
// than a seek itself. Any write first ends it, here and in every other connection of
// the process on the same file.
void Connection::BeginRead() {
    // Does nothing inside a transaction, whether one of ours (m_depth) or one started by SQL
    // (autocommit off), as reads are already covered there. A failed BEGIN is not an error:
    // m_reading stays false and the statement runs on its own.
    if (m_reading || m_depth > 0 || !m_db || !sqlite3_get_autocommit(m_db)) return;
    if (sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK) m_reading = true;
}

void Connection::EndRead() {
    if (!m_reading) return;
    m_reading = false;
    // SQLite ends a transaction by itself after some errors, so autocommit is asked first; a
    // COMMIT with nothing open would fail.
    if (m_db && !sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
}

// Must run before anything that writes. An open read in another connection would hold the writer
// off until the busy timeout, and our own would turn the write into part of the read transaction.
void Connection::BeforeWrite() {
    EndRead();
    std::lock_guard<std::mutex> guard(LockRegistry::Get().mutex);
    auto& conns = LockRegistry::Get().connections;
    const auto range = conns.equal_range(m_file);
    // The registry mutex is held throughout, so what is called on the other connections here must
    // not take it.
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second == this) continue;
        it->second->EndRead();
        it->second->Touch();  // what its recordsets keep of the file is about to be stale
    }
}

// Compiles one statement and sets up the right transaction state for it. With `cache` set the
// compiled form is kept under its SQL text and reused, which is why values belong in parameters
// rather than in the text.
Statement Connection::Prepare(const std::string& sql, bool cache) {
    sqlite3* handle = db();
    if (cache) {
        auto it = m_cache.find(sql);
        // A cached statement serves one user at a time. If the same SQL is asked for while it is
        // running, a second copy is compiled below, so the two cannot disturb each other's
        // position or values.
        if (it != m_cache.end() && !it->second.in_use) {
            it->second.in_use = true;
            if (sqlite3_stmt_readonly(it->second.stmt)) BeginRead();
            else BeforeWrite();
            return Statement(this, it->second.stmt, &it->second.in_use);
        }
    }
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    // Compiles only the first statement of the text and leaves `tail` at what follows it.
    const int rc = sqlite3_prepare_v2(handle, sql.c_str(), static_cast<int>(sql.size()), &stmt, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        Fail(rc, sql);
    }
    // Text that is empty or only a comment compiles without error but yields no statement.
    if (!stmt) Raise(err::kSyntaxError, "Istruzione SQL non valida.");
    while (tail && *tail && (std::isspace(static_cast<unsigned char>(*tail)) || *tail == ';')) ++tail;
    // "SELECT 1; " passes, since blanks and semicolons were skipped; "SELECT 1; SELECT 2" is
    // refused, because the second statement would otherwise be dropped without a word.
    if (tail && *tail) {
        sqlite3_finalize(stmt);
        Raise(err::kTrailingCharacters, "Sono stati trovati caratteri dopo la fine dell'istruzione SQL.");
    }
    if (sqlite3_stmt_readonly(stmt)) BeginRead();
    else BeforeWrite();
    // Stops adding at 256 entries; nothing is evicted. A copy that is not added, because the cache
    // is full or its SQL is already there, gets no flag and is finalized by its Statement.
    if (cache && m_cache.find(sql) == m_cache.end() && m_cache.size() < 256) {
        auto& slot = m_cache[sql];
        slot.stmt = stmt;
        slot.in_use = true;
        // The Statement keeps the address of the entry's flag, so an entry must neither move nor
        // be erased while in use.
        return Statement(this, stmt, &slot.in_use);
    }
    return Statement(this, stmt, nullptr);
}

// For SQL without parameters or results. It is treated as a write whatever it does, so it ends the
// open reads, and it may hold several statements.
void Connection::Exec(const std::string& sql) {
    BeforeWrite();
    char* msg = nullptr;
    const int rc = sqlite3_exec(db(), sql.c_str(), nullptr, nullptr, &msg);
    // The message is freed unread because Fail takes the text from the connection.
    sqlite3_free(msg);
    if (rc != SQLITE_OK) Fail(rc, sql);
}

// Throws on every path, which lets Step end without a return. The exact extended codes are tried
// first, then the primary code.
void Connection::Fail(int rc, const std::string& /*context*/) const {
    // Read first, before another SQLite call can replace it. Without a handle only the general
    // text for the code is available.
    const std::string message = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
    // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT, 517, gives 5,
    // which is SQLITE_BUSY.
    const int primary = rc & 0xFF;
    switch (rc) {
    case SQLITE_CONSTRAINT_UNIQUE: case SQLITE_CONSTRAINT_PRIMARYKEY:
        Raise(err::kDuplicateKey, "Le modifiche richieste non sono state apportate perché creerebbero valori "
                                  "duplicati nell'indice o nella chiave primaria.");
    case SQLITE_CONSTRAINT_NOTNULL:
        Raise(err::kFieldRequired, "Il campo deve contenere un valore (" + message + ").");
    default: break;
    }
    switch (primary) {
    case SQLITE_NOTADB: case SQLITE_CORRUPT:
        Raise(err::kCantOpenDatabase, "Impossibile aprire il database '" + m_name +
                                          "'. Il file non è un database riconosciuto o è danneggiato.");
    case SQLITE_CANTOPEN:
        Raise(err::kCantOpenDatabase, "Impossibile aprire il database '" + m_name + "'.");
    case SQLITE_READONLY:
        Raise(err::kReadOnly, "Impossibile aggiornare. Il database o l'oggetto è di sola lettura.");
    case SQLITE_BUSY: case SQLITE_LOCKED:
        Raise(err::kAlreadyInUse, "Impossibile utilizzare '" + m_name + "': il file è già in uso.");
    case SQLITE_FULL:
        Raise(3026, "Spazio insufficiente sul disco.");
    case SQLITE_IOERR:
        Raise(err::kDiskOrNetworkError, "Errore del disco o della rete.");
    case SQLITE_CONSTRAINT:
        Raise(err::kDuplicateKey, "Modifica non consentita: " + message + ".");
    case SQLITE_RANGE:
        Raise(err::kTooFewParameters, "Parametri insufficienti.");
    case SQLITE_ERROR:
        // SQLite reports all these cases under the one code SQLITE_ERROR, so only the start of the
        // message tells them apart; rfind with position 0 tests just the prefix.
        if (message.rfind("no such table", 0) == 0)
            Raise(err::kCantFindTable, "Impossibile trovare la tabella o la query di input (" + message + ").");
        // Jet takes a name it cannot resolve for a parameter without a value, hence the error
        // about parameters rather than about a column.
        if (message.rfind("no such column", 0) == 0)
            Raise(err::kTooFewParameters, "Parametri insufficienti (" + message + ").");
        Raise(err::kSyntaxError, "Errore di sintassi nella query (" + message + ").");
    default:
        Raise(3000, "Errore del motore di database (" + message + ").");
    }
}

namespace {

bool IsAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

// SQLite matches names without regard to ASCII case only; a name with other letters is
// looked for again with Jet's folding, so "UMSÄTZE" finds "Umsätze".
std::optional<std::string> Connection::ObjectName(const char* type, const std::string& name) const {
    // Looking up changes nothing the caller can see, but Prepare fills the cache and may open the
    // read transaction, so it is not const.
    auto* self = const_cast<Connection*>(this);
    // Hides the layer's own tables and SQLite's from callers. GLOB is used because in LIKE the
    // underscore would match any character.
    const std::string user_objects = "name NOT GLOB 'vek_jet_*' AND name NOT GLOB 'sqlite_*'";
    {
        Statement st = self->Prepare("SELECT name FROM sqlite_master WHERE type = ?1 AND name = ?2 COLLATE NOCASE AND " +
                                     user_objects);
        st.BindAll({Value(type), Value(name)});
        // Gives the spelling in the schema, not the one asked for: "orders" returns "Orders" if
        // that is how it was created.
        if (st.Step()) return st.Column(0).RawText();
    }
    // For a plain ASCII name the NOCASE search above has already settled the matter, so the full
    // scan is saved.
    if (IsAscii(name)) return std::nullopt;
    Statement all = self->Prepare("SELECT name FROM sqlite_master WHERE type = ?1 AND " + user_objects);
    all.Bind(1, Value(type));
    while (all.Step())
        if (SameName(all.Column(0).RawText(), name)) return all.Column(0).RawText();
    return std::nullopt;
}

std::optional<std::string> Connection::TableName(const std::string& name) const { return ObjectName("table", name); }

std::optional<std::string> Connection::QueryName(const std::string& name) const { return ObjectName("view", name); }

// Finds the stored spelling of a name that may be a table, a query or a column, in that order.
// Nothing is returned for ASCII names or when no match is found, so the caller keeps its own
// spelling.
std::optional<std::string> Connection::StoredName(const std::string& name) const {
    if (IsAscii(name)) return std::nullopt;  // SQLite finds these itself
    if (auto table = TableName(name)) return table;
    if (auto query = QueryName(name)) return query;
    auto* self = const_cast<Connection*>(this);
    // The names are collected and the statement released before Columns runs further queries for
    // each object.
    std::vector<std::string> objects;
    {
        Statement st = self->Prepare("SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND "
                                     "name NOT GLOB 'vek_jet_*' AND name NOT GLOB 'sqlite_*'");
        while (st.Step()) objects.push_back(st.Column(0).RawText());
    }
    for (const std::string& object : objects) {
        try {
            for (const ColumnInfo& c : Columns(object))
                if (SameName(c.name, name)) return c.name;
        } catch (const VbError&) {
            // A view that no longer runs has no columns to offer.
        }
    }
    return std::nullopt;
}

// The columns in table order, for tables and views alike. The name is bound as a parameter, so it
// needs no quoting; an unknown name gives an empty list, not an error.
std::vector<ColumnInfo> Connection::Columns(const std::string& table) const {
    auto* self = const_cast<Connection*>(this);
    Statement st = self->Prepare("SELECT name, type, \"notnull\" FROM pragma_table_info(?1)");
    st.Bind(1, Value(table));
    std::vector<ColumnInfo> out;
    while (st.Step()) {
        ColumnInfo c;
        c.name = st.Column(0).AsString();
        const auto type = TypeFromDeclaration(st.Column(1).AsString());
        c.known_type = type.has_value();
        // Text is only a filler when known_type is false; Statement::Column then ignores it and
        // goes by storage.
        c.type = type.value_or(DataType::Text);
        c.required = st.ColumnInt(2) != 0;
        out.push_back(std::move(c));
    }
    return out;
}

// Rebuilds each index from its catalogue rows, one row per key column. An index on A and B
// descending has two rows and becomes one IndexInfo with two keys.
std::vector<IndexInfo> Connection::Indexes(const std::string& table) const {
    std::vector<IndexInfo> out;
    auto* self = const_cast<Connection*>(this);
    {
        // The catalogue is created on first need. Without this test, a database that has none
        // would fail on the query below instead of reporting no indexes.
        Statement exists = self->Prepare("SELECT 1 FROM sqlite_master WHERE type='table' AND name='vek_jet_indexes'");
        if (!exists.Step()) return out;
    }
    Statement st = self->Prepare(
        "SELECT IndexName, SqliteName, ColumnName, Descending, IsPrimary, IsUnique FROM vek_jet_indexes "
        "WHERE TableName = ?1 COLLATE NOCASE ORDER BY rowid");
    st.Bind(1, Value(table));
    while (st.Step()) {
        const std::string name = st.Column(0).AsString();
        // The first row of an index creates its entry and later rows only add keys. Rows come in
        // insertion order, which CreateIndex makes the order of the keys.
        auto it = std::find_if(out.begin(), out.end(), [&](const IndexInfo& i) { return i.jet_name == name; });
        if (it == out.end()) {
            out.push_back({name, st.Column(1).AsString(), {}, st.ColumnInt(4) != 0, st.ColumnInt(5) != 0});
            it = out.end() - 1;
        }
        it->keys.push_back({st.Column(2).AsString(), st.ColumnInt(3) != 0});
    }
    return out;
}

// Can be called at any time, as existing tables are left alone. vek_jet_info holds the password
// entries and, under "query:" plus the name, the Jet text of queries.
void Connection::EnsureCatalogue() {
    Exec("CREATE TABLE IF NOT EXISTS vek_jet_indexes (TableName TEXT NOT NULL, IndexName TEXT NOT NULL, "
         "SqliteName TEXT NOT NULL, Position INTEGER NOT NULL, ColumnName TEXT NOT NULL, "
         "Descending INTEGER NOT NULL, IsPrimary INTEGER NOT NULL, IsUnique INTEGER NOT NULL)");
    Exec("CREATE TABLE IF NOT EXISTS vek_jet_info (Key TEXT PRIMARY KEY, Value TEXT)");
}

// Table, counter helpers and indexes are made in one savepoint: either all of it exists afterwards
// or none.
void Connection::CreateTable(const TableDef& def) {
    if (def.name.empty() || def.fields.empty()) Raise(err::kInvalidArgument, "Definizione di tabella non valida.");
    // Tables and queries share one set of names. Checking here also catches names that differ only
    // in the case of non-ASCII letters, which SQLite would accept as two.
    if (TableName(def.name) || QueryName(def.name)) Raise(err::kTableExists, "La tabella '" + def.name + "' esiste già.");
    Begin();
    try {
        EnsureCatalogue();
        std::string sql = "CREATE TABLE " + QuoteIdentifier(def.name) + " (";
        for (std::size_t i = 0; i < def.fields.size(); ++i) {
            if (i) sql += ", ";
            sql += QuoteIdentifier(def.fields[i].name) + " " + DeclarationOf(def.fields[i]);
        }
        Exec(sql + ")");
        for (const FieldDef& f : def.fields) {
            if (f.type != DataType::Counter) continue;
            // A counter numbers a new record after the highest so far unless given a value;
            // the hidden index keeps finding that highest cheap.
            const std::string t = QuoteIdentifier(def.name), c = QuoteIdentifier(f.name);
            // Not entered in vek_jet_indexes, so Indexes does not report it. The trigger runs
            // after the insert, when the new row still holds NULL and MAX passes over it: with a
            // highest value of 7 the record gets 8, in an empty table 1.
            Exec("CREATE INDEX " + QuoteIdentifier(def.name + "__vek_counter_" + f.name) + " ON " + t + " (" + c + ")");
            Exec("CREATE TRIGGER " + QuoteIdentifier(def.name + "__vek_counter_" + f.name) + " AFTER INSERT ON " + t +
                 " WHEN NEW." + c + " IS NULL BEGIN UPDATE " + t + " SET " + c + " = (SELECT COALESCE(MAX(" + c +
                 "), 0) + 1 FROM " + t + ") WHERE rowid = NEW.rowid; END");
        }
        // Each call opens a savepoint of its own inside this one, so a failing index undoes the
        // table as well.
        for (const IndexDef& index : def.indexes) CreateIndex(def.name, index);
        Commit();
    } catch (...) {
        Rollback();
        throw;
    }
    Touch();
}

// Creates the SQLite index and records it in the catalogue, where the Jet name, the key order and
// the primary flag are kept. All checks come before the savepoint, so a refused definition needs
// no rollback.
void Connection::CreateIndex(const std::string& table, const IndexDef& def) {
    const auto stored = TableName(table);
    if (!stored) Raise(err::kCantFindTable, "Impossibile trovare la tabella '" + table + "'.");
    if (def.name.empty() || def.keys.empty()) Raise(err::kInvalidArgument, "Definizione di indice non valida.");
    const auto columns = Columns(*stored);
    // Keys name their columns as stored: SQLite would take an unmatched quoted name for
    // a text constant and index that.
    std::vector<IndexKey> keys;
    for (const IndexKey& k : def.keys) {
        const auto column = std::find_if(columns.begin(), columns.end(), [&](const ColumnInfo& c) {
            return SameName(c.name, k.column);
        });
        if (column == columns.end()) Raise(err::kItemNotFound, "Elemento non trovato nell'insieme: campo '" + k.column + "'.");
        keys.push_back({column->name, k.descending});
    }
    for (const IndexInfo& i : Indexes(*stored))
        if (SameName(i.jet_name, def.name))
            Raise(3284, "Esiste già un indice '" + def.name + "' nella tabella '" + *stored + "'.");
    EnsureCatalogue();
    const bool all_descending = std::all_of(keys.begin(), keys.end(), [](const IndexKey& k) { return k.descending; });
    // SQLite wants index names unique in the whole database, while here they need only be unique
    // in their table. "ByDate" on "Orders" becomes "Orders__ByDate".
    const std::string sqlite_name = *stored + "__" + def.name;
    std::string sql = std::string("CREATE ") + (def.unique || def.primary ? "UNIQUE " : "") + "INDEX " +
                      QuoteIdentifier(sqlite_name) + " ON " + QuoteIdentifier(*stored) + " (";
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i) sql += ", ";
        // An index wholly descending is kept ascending and read backwards.
        sql += QuoteIdentifier(keys[i].column) + (keys[i].descending != all_descending ? " DESC" : "");
    }
    Begin();
    try {
        Exec(sql + ")");
        Statement ins = Prepare("INSERT INTO vek_jet_indexes VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)", false);
        // One row per key, inserted in key order, which Indexes relies on.
        for (std::size_t i = 0; i < keys.size(); ++i) {
            ins.BindAll({Value(*stored), Value(def.name), Value(sqlite_name), Value(static_cast<int>(i)),
                         Value(keys[i].column), Value(keys[i].descending ? 1 : 0),
                         Value(def.primary ? 1 : 0), Value(def.unique || def.primary ? 1 : 0)});
            ins.Step();
            // A statement that has been stepped must be reset before it takes new values, or the
            // next bind fails.
            sqlite3_reset(ins.get());
        }
        Commit();
    } catch (...) {
        Rollback();
        throw;
    }
    Touch();
}

// Stores the query as a view in SQLite's dialect and keeps the Jet text beside it. The savepoint
// takes the view back if the probe refuses it.
void Connection::CreateView(const std::string& name, const std::string& sql, const std::string& jet_sql) {
    Begin();
    try {
        Exec("CREATE VIEW " + QuoteIdentifier(name) + " AS " + sql);
        // SQLite takes a view over a missing table or function until it is used; refuse it now.
        { Statement probe = Prepare("SELECT * FROM " + QuoteIdentifier(name), false); }
        EnsureCatalogue();
        // REPLACE lets a query reuse a name whose old Jet text is still in the table.
        Statement keep = Prepare("INSERT OR REPLACE INTO vek_jet_info VALUES (?1, ?2)", false);
        keep.BindAll({Value("query:" + name), Value(jet_sql)});
        keep.Step();
        Commit();
    } catch (...) {
        Rollback();
        throw;
    }
    Touch();
}

// Transactions nest as savepoints named by depth: vek_t1, then vek_t2 within it. Exec ends the
// open read first, so the outermost savepoint starts the transaction itself and its release really
// commits.
void Connection::Begin() {
    Exec("SAVEPOINT vek_t" + std::to_string(m_depth + 1));
    // Raised only after the savepoint exists, so a failed Begin leaves the depth matching SQLite's
    // stack.
    ++m_depth;
}

void Connection::Commit() {
    if (m_depth == 0) Raise(err::kTransactionError, "Commit o Rollback senza BeginTrans.");
    // Releasing an inner level only merges it into the one outside; releasing vek_t1 writes to
    // disk. If that fails the depth is unchanged, so a Rollback can still follow.
    Exec("RELEASE vek_t" + std::to_string(m_depth));
    --m_depth;
}

void Connection::Rollback() {
    if (m_depth == 0) Raise(err::kTransactionError, "Commit o Rollback senza BeginTrans.");
    const std::string name = "vek_t" + std::to_string(m_depth);
    Exec("ROLLBACK TO " + name);
    // ROLLBACK TO undoes the changes but leaves the savepoint open, so it has to be released as
    // well to leave the level.
    Exec("RELEASE " + name);
    --m_depth;
    Touch();
}

void Connection::SetPassword(const std::string& password) {
    EnsureCatalogue();
    // Old entries go first in any case: Key is the primary key, so the insert below would collide
    // with them, and for an empty password this removal is all there is to do.
    Exec("DELETE FROM vek_jet_info WHERE Key IN ('pwd_salt', 'pwd_hash')");
    if (password.empty()) return;
    // A fixed salt: the password is a setting kept in plain text anyway, and a database
    // built twice from the same content must come out byte for byte the same.
    const std::string salt = kPasswordSalt;
    Statement st = Prepare("INSERT INTO vek_jet_info VALUES ('pwd_salt', ?1), ('pwd_hash', ?2)", false);
    st.BindAll({Value(salt), Value(Sha256Hex(salt + password))});
    st.Step();
}

// True also when no password is set, whatever was passed. Salt and password must be joined in the
// same order as in SetPassword.
bool Connection::CheckPassword(const std::string& password) const {
    auto* self = const_cast<Connection*>(this);
    {
        Statement exists = self->Prepare("SELECT 1 FROM sqlite_master WHERE type='table' AND name='vek_jet_info'", false);
        if (!exists.Step()) return true;
    }
    Statement st = self->Prepare(
        "SELECT (SELECT Value FROM vek_jet_info WHERE Key='pwd_salt'), (SELECT Value FROM vek_jet_info WHERE Key='pwd_hash')",
        false);
    // A SELECT without FROM yields exactly one row, with NULL for a missing entry, so the result
    // of Step needs no test.
    st.Step();
    const Value salt = st.Column(0), hash = st.Column(1);
    if (hash.IsNull()) return true;
    return Sha256Hex(salt.AsString() + password) == hash.AsString();
}

}  // namespace vek::jet::detail
