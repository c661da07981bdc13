// The rows of every database of the sample edition, built from the content, and the
// writer that makes the files through the database layer.
#pragma once

#include <deque>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/jet/Schema.h"
#include "platform/jet/Value.h"
#include "Schema.h"

namespace vek::sample {

class ArticleLibrary;

// One record: field name and value; fields left out are Null.
using Row = std::vector<std::pair<std::string, jet::Value>>;

struct TableRows {
    std::string table;
    std::vector<Row> rows;
};

struct DatabaseContent {
    const DatabaseSchema* schema = nullptr;
    std::deque<TableRows> tables;  // references to rows stay valid as tables are added
    TableRows& Table(const std::string& name);
};

DatabaseContent MainDatabaseContent();
DatabaseContent ChronologyContent();
DatabaseContent DictionaryContent();
DatabaseContent ArticleIndexContent(const ArticleLibrary& library);
DatabaseContent GeographicAtlasContent();
DatabaseContent HistoricalAtlasContent();
DatabaseContent ThematicMapsContent();
DatabaseContent HumanBodyAtlasContent();

// One item of the human-body atlas: its code, tree level, text, panorama file (in the
// atlas's folder), the panorama's id and the ids of the panorama's hot spots.
struct HumanBodyItem {
    int ctr;
    int level;
    const char* description;
    const char* panorama;
    int panorama_id;
    std::vector<std::uint8_t> hot_spots;
};
const std::vector<HumanBodyItem>& HumanBodyItems();

// A map of the historical atlas: its number, structure type, outline level, description,
// text (0: none), legend and synoptic table, media key, and the layer buttons it has a row
// for (a button number the toolbar lacks stands for a missing layer). An empty picture
// name is a map without a picture.
struct HistoricalMap {
    int code;
    const char* type;
    const char* level;
    const char* description;
    int article;
    bool legend, synoptic;
    const char* media_key;
    std::vector<int> buttons;
    bool picture = true;
};
const std::vector<HistoricalMap>& HistoricalMaps();
// The layer buttons: description, drawing position and whether the layer is opaque.
struct HistoricalLayerButton {
    const char* description;
    int position;
    bool opaque;
};
const std::vector<HistoricalLayerButton>& HistoricalLayerButtons();

// A table of the schema as the database layer creates it.
jet::TableDef JetTable(const TableDef& table);

// Creates the file (which must not exist) with every table, index and saved query of the
// schema, then adds the rows in order. Throws VbError on failure.
void WriteDatabase(const DatabaseContent& content, const std::filesystem::path& file);

// The discs that hold each catalogue object, keyed "prefix|code"; what the presence
// strings say once the start-up corrections have run.
struct CatalogueObject {
    std::string prefix;
    std::string code;
    std::string title;
    unsigned discs = 0;           // DiscSet
    std::string stored_presence;  // as the discs hold it (before the corrections)
};
const std::vector<CatalogueObject>& CatalogueObjects();

// Texts in the article store: articles (prefix "L"), glossary entries (articles too)
// and thematic paths ("PERC"), each with the discs that hold it.
struct StoredText {
    std::string prefix;
    std::string code;
    std::string title;
    unsigned discs = 0;
    std::string body_markup;
};
std::vector<StoredText> StoredTexts();

// The caption of a medium, for media tags.
std::string MediumCaption(const std::string& code);

// Gives the theme tables of the main database two-character level codes ("00" for an
// absent level) and a row of the three-table join for every level-1 and level-2 theme,
// then adds the themes that set the advanced filter's choices apart. Idempotent.
void CompleteThemeRows(DatabaseContent& db);

}  // namespace vek::sample
