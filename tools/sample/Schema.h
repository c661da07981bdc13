// The shape of every table of the sample edition's databases, as data: tables with
// their fields (Jet types), their Jet-named indexes with key columns, and the saved
// queries a database holds. The database writer turns it into files through the
// database layer; the read-back test checks the files against it.
#pragma once

#include <string>
#include <vector>

namespace vek::sample {

// Jet field types the databases use.
enum class JetType {
    Text,     // up to `size` characters
    Memo,     // long text
    Byte,
    Integer,  // 16-bit
    Long,     // 32-bit
    Counter,  // 32-bit AutoNumber that also takes explicit values
    Double,
    Boolean,
    Date,
};

struct FieldDef {
    std::string name;
    JetType type = JetType::Text;
    int size = 0;           // characters, Text only
    bool required = false;  // NOT NULL
};

struct IndexDef {
    std::string name;                  // the Jet index name, as the program sets it
    std::vector<std::string> columns;  // key columns in order
    bool unique = false;
    bool primary = false;
};

struct TableDef {
    std::string name;
    std::vector<FieldDef> fields;  // in ordinal order, which callers may rely on
    std::vector<IndexDef> indexes;
};

// A saved query: stored SQL the program names in FROM.
struct QueryDef {
    std::string name;
    std::string sql;
};

struct DatabaseSchema {
    std::string file_name;  // bare name, e.g. "0_VEK2002.mdb"; "<n>" in a per-disc name
    std::vector<TableDef> tables;
    std::vector<QueryDef> queries;

    const TableDef* Find(const std::string& table) const;
};

// The databases of the installation's "Mdb" folder.
const DatabaseSchema& MainDatabaseSchema();        // "0_VEK2002.mdb"
const DatabaseSchema& ChronologyDatabaseSchema();  // "0_Cronol.mdb"
const DatabaseSchema& DictionaryDatabaseSchema();  // "0_Dizion.mdb"
// The databases of each disc.
const DatabaseSchema& ArticleIndexSchema();        // "<n>_Lemmario.mdb"
const DatabaseSchema& GeographicAtlasSchema();     // "AGeo.mdb"
const DatabaseSchema& HistoricalAtlasSchema();     // "ASto.mdb"
const DatabaseSchema& ThematicMapsSchema();        // "ctem.mdb"
const DatabaseSchema& HumanBodyAtlasSchema();      // "ACOR.mdb"

std::vector<const DatabaseSchema*> AllSchemas();

}  // namespace vek::sample
