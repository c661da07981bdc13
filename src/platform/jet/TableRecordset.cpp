// Table-type recordsets: a table walked in the order of its current index. Seek "=" on
// full keys is one indexed SQLite lookup; walking and the other comparisons use the
// index order read once into memory (rowids and keys) and read again after any change
// made through the layer.
#include <algorithm>
#include <cctype>

#include "platform/jet/JetErrors.h"
#include "platform/jet/detail/Collation.h"
#include "platform/jet/detail/JetSql.h"
#include "platform/jet/detail/Recordsets.h"

namespace vek::jet::detail {
namespace {

// Walks a table with a cursor that is a state (m_where) and a rowid, not a position. Relative
// moves turn the rowid into a position through m_order, the in-memory list of rowids and index
// keys, and turn the new position back into a rowid with GoTo. Field values are read later:
// GetField loads m_row when the row was not yet read or the connection's generation has moved on.
// Edit and AddNew open a buffer that SetField fills and Update writes, and the write ends with
// Touch. OpenTableRecordset puts a new recordset on its first record before handing it out.
constexpr const char* kSource = "DAO.Recordset";

[[noreturn]] void Raise(int number, const std::string& what) { throw VbError(number, kSource, what); }

// m_rowid names the current record only while m_where is Row, and even then m_deleted may say that
// this record is gone. m_order and m_row are caches, each stamped with the generation it was read
// at, so compare that stamp with the connection's before using either.
class TableRecordset final : public Recordset {
public:
    TableRecordset(std::shared_ptr<Connection> conn, std::string table)
        : m_conn(std::move(conn)), m_table(std::move(table)) {
        m_cols = m_conn->Columns(m_table);
        for (std::size_t i = 0; i < m_cols.size(); ++i) {
            m_names.Add(m_cols[i].name, static_cast<int>(i));
            // Fields answer to their bare name and to the name with the table in front: field Nome
            // of table Clienti is found as "Nome" and as "Clienti.Nome".
            m_names.Add(m_table + "." + m_cols[i].name, static_cast<int>(i));
            if (i) m_select += ", ";
            // The column list is built in the order of m_cols, which lets LoadRow and SeekEqual
            // pair result columns with fields by number alone.
            m_select += QuoteIdentifier(m_cols[i].name);
        }
        m_quoted = QuoteIdentifier(m_table);
    }

    RecordsetType Type() const override { return RecordsetType::Table; }
    // Only the flag is set: the shared connection is held until the object is destroyed, and
    // methods that call Check raise from here on.
    void Close() override { m_closed = true; }

    void MoveFirst() override { MoveTo(0, /*forward=*/true, /*raise_when_empty=*/true); }
    void MoveLast() override {
        Check();
        const Order& o = EnsureOrder();
        if (o.rowids.empty()) RaiseNoCurrentRecord();
        GoTo(o.rowids.size() - 1);
    }
    // From before the first record it goes to position 0, and past the last one it sets EOF. A
    // further MoveNext at EOF raises, as does one with no position at all, such as after a failed
    // Seek.
    void MoveNext() override {
        Check();
        EndEdit();
        const Order& o = EnsureOrder();
        std::size_t next = 0;
        switch (m_where) {
        case Where::Eof: case Where::None: RaiseNoCurrentRecord();
        case Where::Bof: next = 0; break;
        // After Delete the order is read again without the record, so the one that followed it has
        // slid into its place. With position 2 of 0 to 4 deleted, the next record is at 2, not 3.
        case Where::Row: next = m_deleted ? m_deleted_pos : CurrentPosition() + 1; break;
        }
        if (next >= o.rowids.size()) return SetEof();
        GoTo(next);
    }
    void MovePrevious() override {
        Check();
        EndEdit();
        const Order& o = EnsureOrder();
        std::size_t pos = 0;
        switch (m_where) {
        case Where::Bof: case Where::None: RaiseNoCurrentRecord();
        case Where::Eof: pos = o.rowids.size(); break;
        // The deleted record's old position works here too, since one is subtracted below: after
        // deleting position 2 the previous record is at 1.
        case Where::Row: pos = m_deleted ? m_deleted_pos : CurrentPosition(); break;
        }
        if (pos == 0) return SetBof();
        GoTo(pos - 1);
    }
    // On an empty table both ends are true at once, whichever of the two states the cursor is in.
    // m_empty carries that knowledge, because m_where can hold just one of them.
    bool Eof() const override { return m_where == Where::Eof || (m_where == Where::Bof && m_empty); }
    bool Bof() const override { return m_where == Where::Bof || (m_where == Where::Eof && m_empty); }

    std::int64_t RecordCount() override {
        Check();
        // An order that is still current already knows the count. Otherwise count(*) is asked for,
        // which spares reading rowids and keys into memory just to count them.
        if (m_order.valid && m_order.generation == m_conn->generation())
            return static_cast<std::int64_t>(m_order.rowids.size());
        Statement st = m_conn->Prepare("SELECT count(*) FROM " + m_quoted);
        st.Step();
        return st.ColumnInt(0);
    }
    std::int64_t AbsolutePosition() override {
        Check();
        if (m_where != Where::Row || m_deleted) return -1;
        return static_cast<std::int64_t>(CurrentPosition());
    }
    void SetAbsolutePosition(std::int64_t position) override {
        Check();
        const Order& o = EnsureOrder();
        if (position < 0 || position >= static_cast<std::int64_t>(o.rowids.size()))
            Raise(err::kInvalidArgument, "Argomento non valido.");
        GoTo(static_cast<std::size_t>(position));
    }
    // The bookmark is the rowid itself, so it does not depend on the current index and can be used
    // on a clone of this recordset.
    Bookmark GetBookmark() const override {
        Check();
        if (m_where != Where::Row || m_deleted) RaiseNoCurrentRecord();
        return m_rowid;
    }
    void SetBookmark(Bookmark bookmark) override {
        Check();
        EndEdit();
        m_where = Where::Row;
        m_rowid = bookmark;
        m_deleted = false;
        // The row is read at once to prove that the bookmark still names a record. If it does not,
        // the cursor is left without a position rather than on a rowid that is not there.
        if (!LoadRow()) {
            m_where = Where::None;
            Raise(3159, "Segnalibro non valido.");
        }
    }
    // The clone shares the connection and takes over the index, but reads its own order and starts
    // without a current record, so it must be positioned before fields are read.
    std::unique_ptr<Recordset> Clone() override {
        Check();
        auto clone = std::make_unique<TableRecordset>(m_conn, m_table);
        clone->m_index = m_index;
        clone->m_key_ordinals = m_key_ordinals;
        clone->m_where = Where::None;
        return clone;
    }

    // Selecting an index also moves to the first record in its order. An unknown name raises after
    // the loop and leaves the earlier index in force.
    void SetIndex(std::string_view jet_name) override {
        Check();
        EndEdit();
        for (const IndexInfo& info : m_conn->Indexes(m_table)) {
            if (!SameName(info.jet_name, jet_name)) continue;
            // The same index again keeps the order already read: callers that set the
            // index before every Seek pay for it once.
            if (m_index && m_index->jet_name == info.jet_name) {
                // A stale order is not rebuilt here: FirstCheap finds the first record with one
                // small query, and the full read waits until a move or a Seek needs it.
                if (!m_order.valid || m_order.generation != m_conn->generation()) {
                    FirstCheap();
                } else if (m_order.rowids.empty()) {
                    m_empty = true;
                    SetEof();
                } else {
                    m_empty = false;
                    GoTo(0);
                }
                return;
            }
            m_index = info;
            m_key_ordinals.clear();
            for (const IndexKey& k : info.keys) m_key_ordinals.push_back(m_names.Find(k.column));
            // The generation does not change when the index does, so the order must be marked
            // invalid by hand. The cached Seek statements name the old index's columns and have to
            // go as well.
            m_order.valid = false;
            m_seek_sql.clear();
            FirstCheap();
            return;
        }
        Raise(err::kNotAnIndex, "'" + std::string(jet_name) + "' non è un indice della tabella.");
    }
    std::string Index() const override { return m_index ? m_index->jet_name : std::string(); }

    // Keys may be fewer than the index has columns; they are then compared as a prefix. No match
    // sets m_nomatch and leaves no current record, so callers must test NoMatch before reading
    // fields.
    void Seek(std::string_view comparison, const std::vector<Value>& raw_keys) override {
        Check();
        EndEdit();
        if (!m_index) Raise(err::kOperationInvalidWithoutIndex, "Operazione non valida senza un indice corrente.");
        enum class Op { Eq, Ge, Gt, Le, Lt } op;
        if (comparison == "=") op = Op::Eq;
        else if (comparison == ">=") op = Op::Ge;
        else if (comparison == ">") op = Op::Gt;
        else if (comparison == "<=") op = Op::Le;
        else if (comparison == "<") op = Op::Lt;
        else Raise(err::kInvalidArgument, "Argomento non valido.");
        if (raw_keys.empty() || raw_keys.size() > m_key_ordinals.size()) Raise(err::kInvalidArgument, "Argomento non valido.");
        std::vector<Value> keys;
        // Keys take the type of their index column first, so that a number passed as text is
        // compared as a number in a numeric column.
        for (std::size_t i = 0; i < raw_keys.size(); ++i)
            keys.push_back(CoerceTo(raw_keys[i], m_cols[static_cast<std::size_t>(m_key_ordinals[i])].type));
        const bool any_null = std::any_of(keys.begin(), keys.end(), [](const Value& v) { return v.IsNull(); });
        // A Null key cannot use the SQL path, because "column = NULL" is never true in SQLite.
        // Such a Seek goes on to the search in memory.
        if (op == Op::Eq && !any_null) return SeekEqual(keys);

        const Order& o = EnsureOrder();
        auto cmp = [&](std::size_t row) {  // row's key prefix against `keys`, in index order
            for (std::size_t i = 0; i < keys.size(); ++i) {
                int c = CompareValues(o.keys[row * m_key_ordinals.size() + i], keys[i]);
                // The sign is turned for descending columns so that a negative result means
                // "earlier in the index". The binary searches below need this comparison to agree
                // with the order in which SQLite returned the rows.
                if (m_index->keys[i].descending) c = -c;
                if (c) return c;
            }
            return 0;
        };
        // First row not before the keys, and first row after them.
        auto lower = [&] {
            std::size_t lo = 0, hi = o.rowids.size();
            while (lo < hi) {
                const std::size_t mid = (lo + hi) / 2;
                if (cmp(mid) < 0) lo = mid + 1; else hi = mid;
            }
            return lo;
        };
        auto upper = [&] {
            std::size_t lo = 0, hi = o.rowids.size();
            while (lo < hi) {
                const std::size_t mid = (lo + hi) / 2;
                if (cmp(mid) <= 0) lo = mid + 1; else hi = mid;
            }
            return lo;
        };
        std::ptrdiff_t found = -1;
        const auto n = static_cast<std::ptrdiff_t>(o.rowids.size());
        // With ascending keys 10, 20, 20, 30 and a Seek for 20, lower() is 1 and upper() is 3. So
        // ">=" finds position 1, ">" finds 3, "<=" finds 2 and "<" finds 0.
        switch (op) {
        case Op::Eq: { const std::size_t l = lower(); if (l < o.rowids.size() && cmp(l) == 0) found = static_cast<std::ptrdiff_t>(l); break; }
        case Op::Ge: found = static_cast<std::ptrdiff_t>(lower()); break;
        case Op::Gt: found = static_cast<std::ptrdiff_t>(upper()); break;
        case Op::Le: found = static_cast<std::ptrdiff_t>(upper()) - 1; break;
        case Op::Lt: found = static_cast<std::ptrdiff_t>(lower()) - 1; break;
        }
        // Both ends can be overshot: with the same keys, ">" 30 gives 4, one past the last row,
        // and "<" 10 gives -1.
        if (found < 0 || found >= n) {
            m_nomatch = true;
            m_where = Where::None;
            return;
        }
        m_nomatch = false;
        GoTo(static_cast<std::size_t>(found));
    }
    bool NoMatch() const override { return m_nomatch; }

    void FindFirst(std::string_view, const std::vector<Value>&) override { RaiseNotSupported(); }
    void FindLast(std::string_view, const std::vector<Value>&) override { RaiseNotSupported(); }
    void FindNext(std::string_view, const std::vector<Value>&) override { RaiseNotSupported(); }
    void FindPrevious(std::string_view, const std::vector<Value>&) override { RaiseNotSupported(); }
    void SetSort(std::string_view) override { RaiseNotSupported(); }
    std::unique_ptr<Recordset> OpenRecordset() override { RaiseNotSupported(); }

    int FieldCount() const override { return static_cast<int>(m_cols.size()); }
    const std::string& FieldName(int ordinal) const override { return m_cols.at(CheckOrdinal(ordinal)).name; }
    DataType FieldType(int ordinal) const override { return m_cols.at(CheckOrdinal(ordinal)).type; }
    int FieldOrdinal(std::string_view name) const override {
        const int i = m_names.Find(name);
        if (i < 0) Raise(err::kItemNotFound, "Elemento non trovato nell'insieme: '" + std::string(name) + "'.");
        return i;
    }
    const Value& GetField(int ordinal) const override {
        Check();
        const std::size_t i = CheckOrdinal(ordinal);
        // While an edit is open the buffer answers, so values just set are visible before Update,
        // and a new record can be read even with no current record.
        if (m_mode != Mode::None) return m_buffer[i];
        if (m_where != Where::Row) RaiseNoCurrentRecord();
        if (m_deleted) Raise(err::kRecordDeleted, "Record eliminato.");
        // A change made through the connection since the row was read forces a reload, which also
        // reveals that the record has been deleted meanwhile.
        if (m_row_generation != m_conn->generation() && !LoadRow()) Raise(err::kRecordDeleted, "Record eliminato.");
        return m_row[i];
    }

    void Edit() override {
        CheckWritable();
        if (m_where != Where::Row || m_deleted) RaiseNoCurrentRecord();
        // Called for its effect, not its value: with no edit open it brings m_row up to date, or
        // raises if the record is gone, before the row is copied to the buffer.
        GetField(0);
        m_buffer = m_row;
        m_dirty.assign(m_cols.size(), false);
        m_mode = Mode::Edit;
    }
    // The cursor does not move, neither here nor in Update: after the insert the current record is
    // still the one that was current before.
    void AddNew() override {
        CheckWritable();
        m_buffer.assign(m_cols.size(), Value::Null());
        m_dirty.assign(m_cols.size(), false);
        m_mode = Mode::AddNew;
    }
    void SetField(int ordinal, const Value& value) override {
        Check();
        const std::size_t i = CheckOrdinal(ordinal);
        if (m_mode == Mode::None) Raise(err::kUpdateWithoutAddNewOrEdit, "Update o CancelUpdate senza AddNew o Edit.");
        m_buffer[i] = CoerceTo(value, m_cols[i].type);
        m_dirty[i] = true;
    }
    // Only fields passed to SetField are written. An edit thus leaves other columns as they are in
    // the table, and an insert leaves them to the defaults SQLite has for them.
    void Update() override {
        CheckWritable();
        if (m_mode == Mode::None) Raise(err::kUpdateWithoutAddNewOrEdit, "Update o CancelUpdate senza AddNew o Edit.");
        std::vector<Value> values;
        std::string sql;
        if (m_mode == Mode::Edit) {
            for (std::size_t i = 0; i < m_cols.size(); ++i) {
                if (!m_dirty[i]) continue;
                sql += (values.empty() ? "" : ", ") + QuoteIdentifier(m_cols[i].name) + " = ?";
                values.push_back(m_buffer[i]);
            }
            if (!values.empty()) {
                Statement st = m_conn->Prepare("UPDATE " + m_quoted + " SET " + sql + " WHERE rowid = ?");
                st.BindAll(values);
                // The rowid comes after the field values: with two changed fields they are
                // parameters 1 and 2, and the rowid is 3.
                st.BindInt64(static_cast<int>(values.size()) + 1, m_rowid);
                st.Step();
            }
        } else {
            std::string names, marks;
            for (std::size_t i = 0; i < m_cols.size(); ++i) {
                if (!m_dirty[i]) continue;
                names += (values.empty() ? "" : ", ") + QuoteIdentifier(m_cols[i].name);
                marks += values.empty() ? "?" : ", ?";
                values.push_back(m_buffer[i]);
            }
            Statement st = m_conn->Prepare(values.empty() ? "INSERT INTO " + m_quoted + " DEFAULT VALUES"
                                                          : "INSERT INTO " + m_quoted + " (" + names + ") VALUES (" + marks + ")");
            st.BindAll(values);
            st.Step();
        }
        // The mode is cleared after the statement has run, so if that throws, the edit stays open
        // with its buffer.
        m_mode = Mode::None;
        m_conn->Touch();
    }
    void CancelUpdate() override {
        Check();
        m_mode = Mode::None;
    }
    void Delete() override {
        CheckWritable();
        if (m_mode != Mode::None) m_mode = Mode::None;
        if (m_where != Where::Row || m_deleted) RaiseNoCurrentRecord();
        // The position must be taken before the row goes, since looking it up afterwards would
        // raise. MoveNext and MovePrevious continue from it.
        const std::size_t pos = CurrentPosition();
        Statement st = m_conn->Prepare("DELETE FROM " + m_quoted + " WHERE rowid = ?1");
        st.BindInt64(1, m_rowid);
        st.Step();
        m_conn->Touch();
        m_deleted = true;
        m_deleted_pos = pos;
    }

    // The first record in the current order, without reading the whole order.
    void FirstCheap() {
        Statement st = m_conn->Prepare("SELECT rowid FROM " + m_quoted + OrderBy() + " LIMIT 1");
        m_deleted = false;
        if (!st.Step()) {
            m_empty = true;
            m_where = Where::Eof;
            return;
        }
        m_empty = false;
        m_where = Where::Row;
        m_rowid = st.ColumnInt(0);
        // No row has been read yet; this value, which GoTo sets too, differs from the connection's
        // generation and makes GetField load the row on first use.
        m_row_generation = ~std::uint64_t{0};
    }

private:
    // None means no position at all: MoveNext and MovePrevious raise, while MoveFirst, MoveLast,
    // Seek or a bookmark set one again.
    enum class Where { Bof, Eof, Row, None };
    enum class Mode { None, Edit, AddNew };
    struct Order {
        bool valid = false;
        std::uint64_t generation = 0;
        std::vector<std::int64_t> rowids;
        // With two keys per row, key 1 of row 3 is at 3 * 2 + 1 = 7.
        std::vector<Value> keys;  // rowids.size() x key count, row by row
        std::vector<std::pair<std::int64_t, std::size_t>> by_rowid;
    };

    void Check() const {
        if (m_closed) Raise(err::kObjectClosed, "Oggetto non valido o non più impostato.");
        m_conn->db();
    }
    void CheckWritable() const {
        Check();
        if (m_conn->read_only()) Raise(err::kReadOnly, "Impossibile aggiornare. Il database o l'oggetto è di sola lettura.");
    }
    std::size_t CheckOrdinal(int ordinal) const {
        if (ordinal < 0 || ordinal >= static_cast<int>(m_cols.size()))
            Raise(err::kItemNotFound, "Elemento non trovato nell'insieme.");
        return static_cast<std::size_t>(ordinal);
    }
    // Moving away from a record drops an edit in progress, as DAO does.
    void EndEdit() { m_mode = Mode::None; }

    // The rowid at the end settles ties, so FirstCheap, EnsureOrder and SeekEqual agree on which
    // of several equal keys comes first. One descending key A gives "A DESC, rowid DESC"; A
    // descending with B ascending gives "A DESC, B, rowid".
    std::string OrderBy() const {
        if (!m_index) return " ORDER BY rowid";
        const bool all_descending = std::all_of(m_index->keys.begin(), m_index->keys.end(),
                                                [](const IndexKey& k) { return k.descending; });
        std::string s = " ORDER BY ";
        for (const IndexKey& k : m_index->keys) s += QuoteIdentifier(k.column) + (k.descending ? " DESC, " : ", ");
        return s + (all_descending ? "rowid DESC" : "rowid");
    }

    const Order& EnsureOrder() {
        if (m_order.valid && m_order.generation == m_conn->generation()) return m_order;
        // Built aside and moved in when complete, so a failure halfway leaves no partly filled
        // order behind.
        Order o;
        std::string sql = "SELECT rowid";
        if (m_index)
            for (const IndexKey& k : m_index->keys) sql += ", " + QuoteIdentifier(k.column);
        Statement st = m_conn->Prepare(sql + " FROM " + m_quoted + OrderBy());
        const std::size_t nkeys = m_index ? m_index->keys.size() : 0;
        while (st.Step()) {
            o.rowids.push_back(st.ColumnInt(0));
            for (std::size_t k = 0; k < nkeys; ++k)
                o.keys.push_back(st.Column(static_cast<int>(k + 1), &m_cols[static_cast<std::size_t>(m_key_ordinals[k])]));
        }
        o.by_rowid.reserve(o.rowids.size());
        for (std::size_t i = 0; i < o.rowids.size(); ++i) o.by_rowid.emplace_back(o.rowids[i], i);
        std::sort(o.by_rowid.begin(), o.by_rowid.end());
        o.valid = true;
        o.generation = m_conn->generation();
        m_order = std::move(o);
        m_empty = m_order.rowids.empty();
        return m_order;
    }

    // Looks up the rowid in by_rowid, which is sorted by rowid. For an order of rowids 7, 3, 9 it
    // holds (3,1), (7,0), (9,2), so rowid 3 gives position 1. Pairing the rowid with 0, the lowest
    // position, makes lower_bound stop at its entry.
    std::size_t CurrentPosition() {
        const Order& o = EnsureOrder();
        auto it = std::lower_bound(o.by_rowid.begin(), o.by_rowid.end(), std::make_pair(m_rowid, std::size_t{0}));
        if (it == o.by_rowid.end() || it->first != m_rowid) Raise(err::kRecordDeleted, "Record eliminato.");
        return it->second;
    }

    void MoveTo(std::size_t pos, bool, bool raise_when_empty) {
        Check();
        EndEdit();
        const Order& o = EnsureOrder();
        if (o.rowids.empty()) {
            if (raise_when_empty) RaiseNoCurrentRecord();
            m_where = Where::Eof;
            return;
        }
        GoTo(pos);
    }

    // Needs a current m_order and a position inside it; neither is checked here, so callers call
    // EnsureOrder and test the range first.
    void GoTo(std::size_t pos) {
        m_where = Where::Row;
        m_rowid = m_order.rowids[pos];
        m_deleted = false;
        m_row_generation = ~std::uint64_t{0};
    }
    void SetEof() {
        m_where = Where::Eof;
        m_deleted = false;
    }
    void SetBof() {
        m_where = Where::Bof;
        m_deleted = false;
    }

    // Returns false when the rowid no longer exists, leaving m_row and its generation as they
    // were. It is const because GetField is, hence the mutable row cache.
    bool LoadRow() const {
        Statement st = m_conn->Prepare("SELECT " + m_select + " FROM " + m_quoted + " WHERE rowid = ?1");
        st.BindInt64(1, m_rowid);
        if (!st.Step()) return false;
        m_row.resize(m_cols.size());
        for (std::size_t i = 0; i < m_cols.size(); ++i) m_row[i] = st.Column(static_cast<int>(i), &m_cols[i]);
        m_row_generation = m_conn->generation();
        return true;
    }

    // Finds the first match in index order and reads its fields in the same query, so the GetField
    // calls that follow need no second one. The SQL text depends on the number of keys alone and
    // is kept in the slot of that number.
    void SeekEqual(const std::vector<Value>& keys) {
        if (m_seek_sql.size() <= keys.size()) m_seek_sql.resize(keys.size() + 1);
        std::string& sql = m_seek_sql[keys.size()];
        if (sql.empty()) {
            sql = "SELECT rowid, " + m_select + " FROM " + m_quoted + " WHERE ";
            for (std::size_t i = 0; i < keys.size(); ++i)
                sql += (i ? " AND " : "") + QuoteIdentifier(m_index->keys[i].column) + " = ?";
            sql += OrderBy() + " LIMIT 1";
        }
        Statement st = m_conn->Prepare(sql);
        st.BindAll(keys);
        if (!st.Step()) {
            m_nomatch = true;
            m_where = Where::None;
            return;
        }
        m_nomatch = false;
        m_where = Where::Row;
        m_deleted = false;
        m_rowid = st.ColumnInt(0);
        m_row.resize(m_cols.size());
        // Column 0 is the rowid here, so fields start at 1, unlike in LoadRow.
        for (std::size_t i = 0; i < m_cols.size(); ++i) m_row[i] = st.Column(static_cast<int>(i + 1), &m_cols[i]);
        m_row_generation = m_conn->generation();
    }

    std::shared_ptr<Connection> m_conn;
    std::string m_table;
    std::string m_quoted;
    std::string m_select;
    std::vector<ColumnInfo> m_cols;
    FieldNames m_names;
    std::optional<IndexInfo> m_index;
    std::vector<int> m_key_ordinals;
    std::vector<std::string> m_seek_sql;  // Seek "=" by number of keys
    Order m_order;
    bool m_empty = false;
    Where m_where = Where::None;
    std::int64_t m_rowid = 0;
    bool m_deleted = false;
    std::size_t m_deleted_pos = 0;
    mutable std::vector<Value> m_row;
    mutable std::uint64_t m_row_generation = ~std::uint64_t{0};
    bool m_nomatch = false;
    Mode m_mode = Mode::None;
    std::vector<Value> m_buffer;
    std::vector<bool> m_dirty;
    bool m_closed = false;
};

}  // namespace

std::unique_ptr<Recordset> OpenTableRecordset(std::shared_ptr<Connection> conn, const std::string& table) {
    auto rs = std::make_unique<TableRecordset>(std::move(conn), table);
    rs->FirstCheap();
    return rs;
}

}  // namespace vek::jet::detail
