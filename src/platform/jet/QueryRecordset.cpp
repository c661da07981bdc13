// Dynasets and snapshots: the rows of an SQL query, read once when opened, walked in
// memory, searched with Jet criteria evaluated by SQLite one row at a time.
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/jet/JetErrors.h"
#include "platform/jet/detail/Collation.h"
#include "platform/jet/detail/JetSql.h"
#include "platform/jet/detail/Recordsets.h"

namespace vek::jet::detail {
namespace {

constexpr const char* kSource = "DAO.Recordset";

[[noreturn]] void Raise(int number, const std::string& what) { throw VbError(number, kSource, what); }

// The result of one query. Once a recordset holds it, it is const and may be shared by clones, so
// a new order needs a copy. Each row has one value per entry of `cols`, in the same order.
struct RowSet {
    std::vector<ColumnInfo> cols;
    FieldNames names;
    std::vector<std::vector<Value>> rows;
    std::string sql;
    std::vector<Value> params;
};

// Orders values of different kinds for CompareValues: Null first, then everything numeric (dates
// and booleans fall under the default), then text, then binary.
int Rank(const Value& v) {
    switch (v.kind()) {
    case Value::Kind::Null: return 0;
    case Value::Kind::Text: return 2;
    case Value::Kind::Binary: return 3;
    default: return 1;
    }
}

// A cursor over a shared RowSet. `m_pos` is the whole navigation state: 0 to Count()-1 is a row,
// -1 is before the first, Count() is after the last, and kNone means no position has been given
// yet.
class QueryRecordset final : public Recordset {
public:
    // Leaves the position at kNone; whoever creates the object sets it, as OpenRecordset and
    // OpenQueryRecordset do.
    QueryRecordset(std::shared_ptr<Connection> conn, std::shared_ptr<const RowSet> rows, RecordsetType type)
        : m_conn(std::move(conn)), m_rows(std::move(rows)), m_type(type) {}

    RecordsetType Type() const override { return m_type; }
    void Close() override { m_closed = true; }

    void MoveFirst() override {
        Check();
        if (Count() == 0) RaiseNoCurrentRecord();
        m_pos = 0;
    }
    void MoveLast() override {
        Check();
        if (Count() == 0) RaiseNoCurrentRecord();
        m_pos = Count() - 1;
    }
    void MoveNext() override {
        Check();
        // kNone needs its own test because it is negative and would pass the first one. From the
        // last of 3 rows (2) the move reaches 3, which is EOF; the next call raises.
        if (m_pos >= Count() || m_pos == kNone) RaiseNoCurrentRecord();
        ++m_pos;
    }
    void MovePrevious() override {
        Check();
        // From row 0 the move reaches -1, which is BOF; a further call raises instead of going
        // lower.
        if (m_pos < 0 || m_pos == kNone) RaiseNoCurrentRecord();
        --m_pos;
    }
    // With no rows EOF and BOF are both true, whether the position is -1 or 0. A fresh clone at
    // kNone reports neither.
    bool Eof() const override { return m_pos == Count() || (Count() == 0 && m_pos != kNone); }
    bool Bof() const override { return m_pos == -1 || (Count() == 0 && m_pos != kNone); }
    std::int64_t RecordCount() override {
        Check();
        return Count();
    }
    std::int64_t AbsolutePosition() override {
        Check();
        return OnRow() ? m_pos : -1;
    }
    void SetAbsolutePosition(std::int64_t position) override {
        Check();
        if (position < 0 || position >= Count()) Raise(err::kInvalidArgument, "Argomento non valido.");
        m_pos = position;
    }
    // A bookmark is the plain row index. It carries over to clones, which share the same RowSet,
    // but not to a recordset from OpenRecordset whose rows were sorted differently.
    Bookmark GetBookmark() const override {
        Check();
        if (!OnRow()) RaiseNoCurrentRecord();
        return m_pos;
    }
    void SetBookmark(Bookmark bookmark) override {
        Check();
        if (bookmark < 0 || bookmark >= Count()) Raise(3159, "Segnalibro non valido.");
        m_pos = bookmark;
    }
    // Shares the rows without copying them. The sort text and the NoMatch state are not passed on.
    std::unique_ptr<Recordset> Clone() override {
        Check();
        auto clone = std::make_unique<QueryRecordset>(m_conn, m_rows, m_type);
        clone->m_pos = kNone;
        return clone;
    }

    void SetIndex(std::string_view) override { RaiseNotSupported(); }
    std::string Index() const override { return {}; }
    void Seek(std::string_view, const std::vector<Value>&) override { RaiseNotSupported(); }
    bool NoMatch() const override { return m_nomatch; }

    void FindFirst(std::string_view c, const std::vector<Value>& p) override { Find(c, p, 0, +1); }
    void FindLast(std::string_view c, const std::vector<Value>& p) override { Find(c, p, Count() - 1, -1); }
    void FindNext(std::string_view c, const std::vector<Value>& p) override {
        // Starts one past the current row, or at row 0 from BOF. From EOF or with no position it
        // starts at Count(), so Find's loop does not run and NoMatch becomes true.
        Find(c, p, OnRow() ? m_pos + 1 : (m_pos == -1 ? 0 : Count()), +1);
    }
    void FindPrevious(std::string_view c, const std::vector<Value>& p) override {
        // The mirror of FindNext: from EOF it starts at the last row, from BOF or with no position
        // at -1, where nothing is searched.
        Find(c, p, OnRow() ? m_pos - 1 : (m_pos == Count() ? Count() - 1 : -1), -1);
    }

    // Only stores the text. An unknown field in it is reported later, when OpenRecordset parses
    // it.
    void SetSort(std::string_view sort) override {
        Check();
        m_sort = std::string(sort);
    }
    std::unique_ptr<Recordset> OpenRecordset() override {
        Check();
        // A full copy of the rows, so sorting it leaves this recordset's order, and the bookmarks
        // of its clones, as they were.
        auto sorted = std::make_shared<RowSet>(*m_rows);
        if (!m_sort.empty()) SortRows(*sorted);
        auto rs = std::make_unique<QueryRecordset>(m_conn, std::move(sorted), m_type);
        rs->m_pos = rs->Count() ? 0 : -1;
        return rs;
    }

    int FieldCount() const override { return static_cast<int>(m_rows->cols.size()); }
    const std::string& FieldName(int ordinal) const override { return m_rows->cols[CheckOrdinal(ordinal)].name; }
    // Uses the declared type when the column has one. Otherwise the first value that is not Null
    // decides, so a column holding Null, Null, 2.5 is a Double; a column of Nulls alone, or with
    // no rows, is Text.
    DataType FieldType(int ordinal) const override {
        const ColumnInfo& c = m_rows->cols[CheckOrdinal(ordinal)];
        if (c.known_type) return c.type;
        for (const auto& row : m_rows->rows) {
            switch (row[static_cast<std::size_t>(ordinal)].kind()) {
            // This `continue` belongs to the loop over the rows, so a Null passes the question on
            // to the next row.
            case Value::Kind::Null: continue;
            case Value::Kind::Long: return DataType::Long;
            case Value::Kind::Double: return DataType::Double;
            case Value::Kind::Binary: return DataType::Binary;
            default: return DataType::Text;
            }
        }
        return DataType::Text;
    }
    int FieldOrdinal(std::string_view name) const override {
        const int i = m_rows->names.Find(name);
        if (i < 0) Raise(err::kItemNotFound, "Elemento non trovato nell'insieme: '" + std::string(name) + "'.");
        return i;
    }
    // The reference points into the shared RowSet, so it must not outlive the last recordset that
    // holds those rows. A bad ordinal is reported before a missing current record.
    const Value& GetField(int ordinal) const override {
        Check();
        const std::size_t i = CheckOrdinal(ordinal);
        if (!OnRow()) RaiseNoCurrentRecord();
        return m_rows->rows[static_cast<std::size_t>(m_pos)][i];
    }

    // Rows of a query are read when it opens; changing them goes through the tables.
    void Edit() override { RaiseReadOnly(); }
    void AddNew() override { RaiseReadOnly(); }
    void SetField(int, const Value&) override { RaiseReadOnly(); }
    void Update() override { RaiseReadOnly(); }
    // Nothing can be pending, since Edit and AddNew raise, so there is nothing to undo.
    void CancelUpdate() override {}
    void Delete() override { RaiseReadOnly(); }

    std::int64_t Count() const { return static_cast<std::int64_t>(m_rows->rows.size()); }

    // Far from -1 and Count(), so "no position" cannot be confused with BOF or EOF. It must not be
    // stepped: subtracting 1 from it would overflow.
    static constexpr std::int64_t kNone = INT64_MIN;
    std::int64_t m_pos = kNone;

private:
    bool OnRow() const { return m_pos >= 0 && m_pos < Count(); }
    void Check() const {
        if (m_closed) Raise(err::kObjectClosed, "Oggetto non valido o non più impostato.");
        // Called for its effect, with the result dropped: this is how a recordset notices that its
        // database has been closed although it still holds the connection.
        m_conn->db();
    }
    std::size_t CheckOrdinal(int ordinal) const {
        if (ordinal < 0 || ordinal >= static_cast<int>(m_rows->cols.size()))
            Raise(err::kItemNotFound, "Elemento non trovato nell'insieme.");
        return static_cast<std::size_t>(ordinal);
    }
    // Checks first, so that a closed recordset reports that it is closed rather than read-only.
    [[noreturn]] void RaiseReadOnly() const {
        Check();
        Raise(err::kReadOnly, "Impossibile aggiornare. Il database o l'oggetto è di sola lettura.");
    }

    // Tests rows from `from` in steps of +1 or -1 until one matches or the range ends. The
    // criteria are translated and prepared once; only the field values change from row to row. An
    // empty recordset gives no match.
    void Find(std::string_view criteria, const std::vector<Value>& params, std::int64_t from, int step) {
        Check();
        // Turns the field names in the criteria into column ordinals, with -1 for an unknown name;
        // `t.fields` then lists the columns whose values must be bound.
        const TranslatedCriteria t = TranslateCriteria(criteria, [this](const std::string& name) {
            return m_rows->names.Find(name);
        });
        if (t.parameters != static_cast<int>(params.size()))
            Raise(err::kTooFewParameters, "Parametri insufficienti. Previsto " + std::to_string(t.parameters) + ".");
        // The CASE turns a NULL result into 0, so a comparison with a Null field counts as no
        // match.
        Statement st = m_conn->Prepare("SELECT CASE WHEN (" + t.expression + ") THEN 1 ELSE 0 END");
        st.BindAll(params);
        for (std::int64_t i = from; i >= 0 && i < Count(); i += step) {
            const auto& row = m_rows->rows[static_cast<std::size_t>(i)];
            // The caller's parameters take the first places and the field values follow: with 2
            // parameters, the first field is bound at 3.
            for (std::size_t f = 0; f < t.fields.size(); ++f)
                st.Bind(t.parameters + 1 + static_cast<int>(f), row[static_cast<std::size_t>(t.fields[f])]);
            const bool hit = st.Step() && st.ColumnInt(0) != 0;
            // SQLite refuses new bindings on a statement that has been stepped and not reset. A
            // reset keeps the existing bindings, so `params` need binding only once.
            sqlite3_reset(st.get());
            if (hit) {
                m_nomatch = false;
                m_pos = i;
                return;
            }
        }
        // `m_pos` is left alone, so a failed search keeps the current record.
        m_nomatch = true;
    }

    // Parses `m_sort` into keys, then sorts by them. "[Codice] DESC, Titolo" gives Codice
    // descending, then Titolo ascending. An unknown field raises before any row has moved.
    void SortRows(RowSet& rows) const {
        struct Key {
            int ordinal;
            bool descending;
        };
        std::vector<Key> keys;
        std::size_t pos = 0;
        const std::string& s = m_sort;
        while (pos < s.size()) {
            std::size_t end = s.find(',', pos);
            if (end == std::string::npos) end = s.size();
            std::string part = s.substr(pos, end - pos);
            // Steps over the comma; after the last part it goes past the end of the string, which
            // ends the loop.
            pos = end + 1;
            auto trim = [](std::string& x) {
                // For a part made of blanks alone the search gives npos and everything is erased;
                // the next line then copes with the empty string, because npos + 1 is 0.
                x.erase(0, x.find_first_not_of(" \t"));
                x.erase(x.find_last_not_of(" \t") + 1);
            };
            trim(part);
            if (part.empty()) continue;
            bool descending = false;
            // Only a last word that is ASC or DESC is cut off, so a field named "Anno Uscita"
            // keeps both words.
            const std::size_t blank = part.find_last_of(' ');
            if (blank != std::string::npos) {
                std::string word = part.substr(blank + 1);
                for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                if (word == "DESC" || word == "ASC") {
                    descending = word == "DESC";
                    part.resize(blank);
                    trim(part);
                }
            }
            if (part.size() > 2 && part.front() == '[' && part.back() == ']') part = part.substr(1, part.size() - 2);
            const int ordinal = rows.names.Find(part);
            if (ordinal < 0) Raise(err::kItemNotFound, "Elemento non trovato nell'insieme: '" + part + "'.");
            keys.push_back({ordinal, descending});
        }
        // The first key that differs decides. Being stable, the sort leaves rows equal on all keys
        // in the order the query gave them.
        std::stable_sort(rows.rows.begin(), rows.rows.end(), [&](const auto& a, const auto& b) {
            for (const Key& k : keys) {
                int c = CompareValues(a[static_cast<std::size_t>(k.ordinal)], b[static_cast<std::size_t>(k.ordinal)]);
                if (k.descending) c = -c;
                if (c) return c < 0;
            }
            return false;
        });
    }

    std::shared_ptr<Connection> m_conn;
    std::shared_ptr<const RowSet> m_rows;
    RecordsetType m_type;
    bool m_nomatch = false;
    bool m_closed = false;
    std::string m_sort;
};

}  // namespace

std::string FieldNames::Key(std::string_view name) { return FoldName(name); }

// `emplace` does not replace an existing entry, so when a name is added twice the first column
// keeps it.
void FieldNames::Add(const std::string& name, int ordinal) { m_map.emplace(Key(name), ordinal); }

// Drops brackets wherever they stand, so "[Libri].[Titolo]" finds "Libri.Titolo". Returns -1 for
// an unknown name and leaves raising to the caller.
int FieldNames::Find(std::string_view name) const {
    std::string_view n = name;
    std::string unbracketed;
    if (n.find('[') != std::string_view::npos) {
        for (char c : n)
            if (c != '[' && c != ']') unbracketed += c;
        n = unbracketed;
    }
    const auto it = m_map.find(Key(n));
    return it == m_map.end() ? -1 : it->second;
}

void RaiseNotSupported() { Raise(err::kNotSupported, "Operazione non supportata per questo tipo di oggetto."); }
void RaiseNoCurrentRecord() { Raise(err::kNoCurrentRecord, "Nessun record corrente."); }

// Gives -1, 0 or 1. Values of different rank are ordered by rank alone, so the number 9 comes
// before the text "1". Two Nulls are equal, which a sort needs, unlike in SQL.
int CompareValues(const Value& a, const Value& b) {
    const int ra = Rank(a), rb = Rank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    switch (ra) {
    case 0: return 0;
    case 1: {
        const bool ia = a.kind() != Value::Kind::Double && a.kind() != Value::Kind::Date;
        const bool ib = b.kind() != Value::Kind::Double && b.kind() != Value::Kind::Date;
        // Two integers are compared as integers, because large ones lose digits as doubles:
        // 9007199254740993 and 9007199254740992 would come out equal.
        if (ia && ib) return a.RawInt() < b.RawInt() ? -1 : a.RawInt() > b.RawInt() ? 1 : 0;
        const double da = ia ? static_cast<double>(a.RawInt()) : a.RawDouble();
        const double db = ib ? static_cast<double>(b.RawInt()) : b.RawDouble();
        return da < db ? -1 : da > db ? 1 : 0;
    }
    case 2: return JetCompare(a.RawText(), b.RawText());
    default: {
        const int c = a.RawText().compare(b.RawText());
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    }
}

// Converts a value to a column's type. Null passes through for every type, and a type with no case
// below gets the value back unchanged.
Value CoerceTo(const Value& v, DataType type) {
    if (v.IsNull()) return v;
    switch (type) {
    case DataType::Boolean: return Value::Boolean(v.AsBool());
    case DataType::Byte: {
        const std::int32_t n = v.AsLong();
        // Checked before the cast, which would otherwise wrap: 256 would become 0.
        if (n < 0 || n > 255) throw VbError(vberr::kOverflow, kSource, "Overflow");
        return Value::Byte(static_cast<std::uint8_t>(n));
    }
    case DataType::Integer: {
        const std::int32_t n = v.AsLong();
        // The same guard for 16 bits: 32767 fits, 32768 raises.
        if (n < INT16_MIN || n > INT16_MAX) throw VbError(vberr::kOverflow, kSource, "Overflow");
        return Value::Integer(static_cast<std::int16_t>(n));
    }
    case DataType::Long: case DataType::Counter: return Value::Long(v.AsLong());
    case DataType::Double: return Value::Double(v.AsDouble());
    case DataType::Date: return Value::Date(v.AsDate());
    case DataType::Text: case DataType::Memo: return Value::Text(v.AsText());
    case DataType::Binary: return v.kind() == Value::Kind::Binary ? v : Value::Binary(v.AsText());
    }
    return v;
}

// Runs the query to its end and builds a recordset over the rows in memory, so later changes to
// the tables do not show in it.
std::unique_ptr<Recordset> OpenQueryRecordset(std::shared_ptr<Connection> conn, const std::string& sql,
                                              const std::vector<Value>& params, RecordsetType type) {
    auto rows = std::make_shared<RowSet>();
    rows->sql = sql;
    rows->params = params;
    {
        // The inner block ends the statement's life before `conn` is moved into the recordset
        // below.
        Statement st = conn->Prepare(sql);
        const int expected = sqlite3_bind_parameter_count(st.get());
        // SQLite would treat an unbound parameter as NULL and quietly return wrong rows, so a
        // different count raises here.
        if (expected != static_cast<int>(params.size()))
            throw VbError(err::kTooFewParameters, kSource,
                          "Parametri insufficienti. Previsto " + std::to_string(expected) + ".");
        // Tested before the first Step, so a statement that writes is refused without having run.
        if (!sqlite3_stmt_readonly(st.get()))
            throw VbError(err::kInvalidArgument, kSource, "Non è una query di selezione.");
        st.BindAll(params);
        const int n = st.ColumnCount();
        std::vector<std::string> tables(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            ColumnInfo c;
            c.name = sqlite3_column_name(st.get(), i);
            // A view names the second of two equal column names "name:1"; Jet knows it by
            // its own name (and then by "Table.Field").
            const char* origin = sqlite3_column_origin_name(st.get(), i);
            // With origin "Nome", "Nome:1" is cut to "Nome". The name stays whole when the part
            // before the colon is not the origin, or when something other than digits follows it.
            const std::size_t colon = c.name.rfind(':');
            if (origin && colon != std::string::npos && c.name.compare(0, colon, origin) == 0 &&
                c.name.find_first_not_of("0123456789", colon + 1) == std::string::npos)
                c.name.resize(colon);
            // Null for an expression such as a sum. The column then has no known type, and
            // FieldType looks at the values instead.
            const char* decl = sqlite3_column_decltype(st.get(), i);
            const auto t = decl ? TypeFromDeclaration(decl) : std::nullopt;
            c.known_type = t.has_value();
            c.type = t.value_or(DataType::Text);
            const char* table = sqlite3_column_table_name(st.get(), i);
            tables[static_cast<std::size_t>(i)] = table ? table : "";
            rows->cols.push_back(std::move(c));
        }
        // A column name two tables share is known only as "Table.Field", as Jet names it.
        std::vector<std::string> lowered;
        // Taken before the loop below renames columns. Counting in `cols` itself would miss the
        // second of two equal names once the first had become "Table.Field".
        for (const ColumnInfo& c : rows->cols) lowered.push_back(FoldName(c.name));
        for (int i = 0; i < n; ++i) {
            ColumnInfo& c = rows->cols[static_cast<std::size_t>(i)];
            // If Autori and Libri both have Nome, the count is 2: the columns become "Autori.Nome"
            // and "Libri.Nome", and plain "Nome" is not registered. A Titolo found once answers to
            // both "Libri.Titolo" and "Titolo". A column without a table keeps its plain name even
            // when it is shared.
            const auto same = std::count(lowered.begin(), lowered.end(), lowered[static_cast<std::size_t>(i)]);
            const std::string& table = tables[static_cast<std::size_t>(i)];
            if (!table.empty()) rows->names.Add(table + "." + c.name, i);
            if (same > 1 && !table.empty()) c.name = table + "." + c.name;
            else rows->names.Add(c.name, i);
        }
        while (st.Step()) {
            std::vector<Value> row(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) row[static_cast<std::size_t>(i)] = st.Column(i, &rows->cols[static_cast<std::size_t>(i)]);
            rows->rows.push_back(std::move(row));
        }
    }
    auto rs = std::make_unique<QueryRecordset>(std::move(conn), std::move(rows),
                                               type == RecordsetType::Snapshot ? RecordsetType::Snapshot : RecordsetType::Dynaset);
    // Starts on the first row, or at -1 when there is none, where Eof and Bof are both true.
    rs->m_pos = rs->Count() ? 0 : -1;
    return rs;
}

}  // namespace vek::jet::detail
