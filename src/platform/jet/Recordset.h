// DAO recordsets: table-type (a table in the order of its current index, with Seek),
// dynasets and snapshots (rows of an SQL query, with Find). Both navigate alike.
// A recordset keeps its database's connection alive, but raises 3420 once the
// database is closed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/jet/Schema.h"
#include "platform/jet/Value.h"

namespace vek::jet {

enum class RecordsetType { Default = 0, Table = 1, Dynaset = 2, Snapshot = 4 };

// Identifies a record of a recordset and of its clones.
using Bookmark = std::int64_t;

class Recordset {
public:
    virtual ~Recordset() = default;

    virtual RecordsetType Type() const = 0;
    virtual void Close() = 0;

    // Navigation. After opening, the first record is current (EOF and BOF when empty).
    // MoveNext at EOF and MovePrevious at BOF raise 3021.
    virtual void MoveFirst() = 0;
    virtual void MoveLast() = 0;
    virtual void MoveNext() = 0;
    virtual void MovePrevious() = 0;
    virtual bool Eof() const = 0;
    virtual bool Bof() const = 0;
    // Records in the recordset (exact at any time: a superset of DAO's guarantee, which
    // is exact after MoveLast).
    virtual std::int64_t RecordCount() = 0;
    // 0-based position of the current record; -1 with none. Setting it out of range: 3001.
    virtual std::int64_t AbsolutePosition() = 0;
    virtual void SetAbsolutePosition(std::int64_t position) = 0;
    virtual Bookmark GetBookmark() const = 0;  // 3021 with no current record
    virtual void SetBookmark(Bookmark bookmark) = 0;
    // A second recordset over the same records, sharing bookmarks; no current record
    // until it is moved (DAO's rule).
    virtual std::unique_ptr<Recordset> Clone() = 0;

    // Table-type only (3251 otherwise). SetIndex takes a Jet index name of the table in
    // any letter case (3800 when the table has none by that name) and makes the first
    // record in its order current. Seek compares with "=", ">=", ">", "<=" or "<"
    // against up to as many keys as the index has; "=", ">=" and ">" land on the first
    // match in index order, "<=" and "<" on the last. NoMatch tells whether it found one;
    // after a match MoveNext/MovePrevious go on in index order.
    virtual void SetIndex(std::string_view jet_name) = 0;
    virtual std::string Index() const = 0;
    virtual void Seek(std::string_view comparison, const std::vector<Value>& keys) = 0;
    virtual bool NoMatch() const = 0;

    // Dynasets and snapshots only (3251 otherwise). `criteria` is a Jet expression
    // ("Codice ='0012'", "TitoloNormalizzato >= ?") whose `?` take `params` in order.
    // FindFirst/FindLast search from the ends, FindNext/FindPrevious from the current
    // record; with no match NoMatch is true and the current record stays.
    virtual void FindFirst(std::string_view criteria, const std::vector<Value>& params = {}) = 0;
    virtual void FindLast(std::string_view criteria, const std::vector<Value>& params = {}) = 0;
    virtual void FindNext(std::string_view criteria, const std::vector<Value>& params = {}) = 0;
    virtual void FindPrevious(std::string_view criteria, const std::vector<Value>& params = {}) = 0;
    // Sort ("Field [ASC|DESC], ...") applies to the recordset that OpenRecordset then
    // opens from this one, as in DAO.
    virtual void SetSort(std::string_view sort) = 0;
    virtual std::unique_ptr<Recordset> OpenRecordset() = 0;

    // Fields of the current record. Names match without regard to case; a column name
    // two tables of a query share is known as "Table.Field", as Jet names it. 3265 for an
    // unknown name or ordinal, 3021 with no current record.
    virtual int FieldCount() const = 0;
    virtual const std::string& FieldName(int ordinal) const = 0;
    virtual DataType FieldType(int ordinal) const = 0;
    virtual int FieldOrdinal(std::string_view name) const = 0;  // 3265 when unknown
    virtual const Value& GetField(int ordinal) const = 0;
    const Value& GetField(std::string_view name) const { return GetField(FieldOrdinal(name)); }
    const Value& operator[](std::string_view name) const { return GetField(name); }
    const Value& operator[](int ordinal) const { return GetField(ordinal); }

    // Changes: Edit or AddNew, then SetField, then Update (or CancelUpdate). SetField
    // outside them raises 3020. Delete removes the current record (3167 when read
    // afterwards, until moved). After the Update of an AddNew the current record is the
    // one that was current before. 3022 duplicate key, 3027 read-only.
    virtual void Edit() = 0;
    virtual void AddNew() = 0;
    virtual void SetField(int ordinal, const Value& value) = 0;
    void SetField(std::string_view name, const Value& value) { SetField(FieldOrdinal(name), value); }
    virtual void Update() = 0;
    virtual void CancelUpdate() = 0;
    virtual void Delete() = 0;
};

}  // namespace vek::jet
