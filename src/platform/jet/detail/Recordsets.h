// The two kinds of recordset behind the public interface, and what they share.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/jet/Recordset.h"
#include "platform/jet/detail/Connection.h"

namespace vek::jet::detail {

std::unique_ptr<Recordset> OpenTableRecordset(std::shared_ptr<Connection> conn, const std::string& table);
// `sql` is already SQLite SQL; `params` fill its placeholders.
std::unique_ptr<Recordset> OpenQueryRecordset(std::shared_ptr<Connection> conn, const std::string& sql,
                                              const std::vector<Value>& params, RecordsetType type);

// SQLite's order of values (Null, numbers, text, bytes) with Jet's text comparison.
int CompareValues(const Value& a, const Value& b);

// A value converted to what a column of `type` holds (VB's rules; 13 or 6 on failure).
Value CoerceTo(const Value& v, DataType type);

// Field names matched without regard to case; "Table.Field" as a second name.
class FieldNames {
public:
    void Add(const std::string& name, int ordinal);
    int Find(std::string_view name) const;  // -1 when unknown

private:
    static std::string Key(std::string_view name);
    std::unordered_map<std::string, int> m_map;
};

[[noreturn]] void RaiseNotSupported();
[[noreturn]] void RaiseNoCurrentRecord();

}  // namespace vek::jet::detail
