// Table, field and index definitions: what a database built through this layer is made
// of, and what the layer reports of an existing one.
#pragma once

#include <string>
#include <vector>

namespace vek::jet {

// Jet field types. Counter is a Long that numbers new records by itself but also
// accepts an explicit value. Memo is long text. Binary holds OLE objects of imported
// files as bytes.
enum class DataType { Boolean, Byte, Integer, Long, Counter, Double, Date, Text, Memo, Binary };

struct FieldDef {
    std::string name;
    DataType type = DataType::Text;
    int size = 0;           // Text: the maximum number of characters (0 = 255)
    bool required = false;  // NOT NULL
};

struct IndexKey {
    std::string column;
    bool descending = false;
};

struct IndexDef {
    std::string name;  // the Jet name, unique per table, matched without regard to case
    std::vector<IndexKey> keys;
    bool primary = false;  // implies unique
    bool unique = false;
};

struct TableDef {
    std::string name;
    std::vector<FieldDef> fields;
    std::vector<IndexDef> indexes;
};

}  // namespace vek::jet
