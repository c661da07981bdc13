// The theme tables as the discs hold them, and the theme rows that tell the advanced
// search filter's choices apart. Runs over the rows already built, so it can be applied to
// content that already has them in this shape: it changes nothing twice.
#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>

#include "Content.h"
#include "Tables.h"

namespace vek::sample {

namespace {

using jet::Value;

constexpr const char* kAbsent = "00";
const char* const kLevelFields[] = {"Livello1", "Livello2", "Livello3"};

Value* Field(Row& row, const std::string& name) {
    for (auto& [n, v] : row) {
        if (n == name) return &v;
    }
    return nullptr;
}

std::string TextOf(const Row& row, const std::string& name) {
    for (const auto& [n, v] : row) {
        if (n == name) return v.IsNull() ? std::string() : v.AsText();
    }
    return {};
}

// Level codes are two characters, "00" where a theme has no such level.
void TwoCharacterCodes(TableRows& table, int levels) {
    for (auto& row : table.rows) {
        for (int l = 0; l < levels; ++l) {
            Value* v = Field(row, kLevelFields[l]);
            std::string code = v && !v->IsNull() ? v->AsText() : std::string();
            if (code.size() == 3 && code[0] == '0') code = code.substr(1);
            if (code.empty()) code = kAbsent;
            if (v) {
                *v = Value::Text(code);
            } else {
                row.emplace_back(kLevelFields[l], Value::Text(code));
            }
        }
    }
}

bool Has(const TableRows& table, const std::string& l1, const std::string& l2, const std::string& l3, int levels) {
    for (const auto& row : table.rows) {
        if (TextOf(row, "Livello1") != l1) continue;
        if (levels >= 2 && TextOf(row, "Livello2") != l2) continue;
        if (levels >= 3 && TextOf(row, "Livello3") != l3) continue;
        return true;
    }
    return false;
}

Row ThemeRow(const std::string& l1, const std::string& l2, const std::string& l3, const std::string& description,
             int order) {
    return {{"Livello1", Value::Text(l1)},
            {"Livello2", Value::Text(l2)},
            {"Livello3", Value::Text(l3)},
            {"Descrizione", Value::Text(description)},
            {"Ordinamento", Value::Integer(static_cast<std::int16_t>(order))}};
}

// A level-1 or level-2 theme is a row of the join of the three level tables too: its
// absent lower levels "00", ordered before its sub-themes.
void UpperLevelRows(DatabaseContent& db) {
    TableRows& level1 = db.Table("TEMI_Livello1");
    TableRows& level2 = db.Table("TEMI_Livello2");
    TableRows& level3 = db.Table("TEMI_Livello3");
    std::vector<Row> add2, add3;
    for (const auto& row : level1.rows) {
        const std::string l1 = TextOf(row, "Livello1");
        const std::string d = TextOf(row, "Descrizione");
        if (!Has(level2, l1, kAbsent, "", 2)) {
            Row r = ThemeRow(l1, kAbsent, "", d, 0);
            r.erase(r.begin() + 2);  // TEMI_Livello2 has no third level
            add2.push_back(std::move(r));
        }
        if (!Has(level3, l1, kAbsent, kAbsent, 3)) add3.push_back(ThemeRow(l1, kAbsent, kAbsent, d, 0));
    }
    for (const auto& row : level2.rows) {
        const std::string l2 = TextOf(row, "Livello2");
        if (l2 == kAbsent) continue;
        const std::string l1 = TextOf(row, "Livello1");
        if (!Has(level3, l1, l2, kAbsent, 3)) add3.push_back(ThemeRow(l1, l2, kAbsent, TextOf(row, "Descrizione"), 0));
    }
    for (auto& r : add2) level2.rows.push_back(std::move(r));
    for (auto& r : add3) level3.rows.push_back(std::move(r));
}

// Objects of the catalogue tagged with more themes: a path and an animation (neither kind
// had a theme), an article with a second theme under the same level-1 theme (listed once
// for it), and a level-3 theme whose name the tables keep between blanks.
struct ExtraTheme {
    const char* prefix;
    std::string code;
    const char* l1;
    const char* l2;
    const char* l3;
};

void FilterRows(DatabaseContent& db) {
    TableRows& level3 = db.Table("TEMI_Livello3");
    if (!Has(level3, "02", "01", "04", 3)) level3.rows.push_back(ThemeRow("02", "01", "04", "  Arte sacra  ", 4));

    const ExtraTheme kExtra[] = {
        {"PERC", "001301000000000", "03", "01", "01"},
        {"PERC", "001301000000000", "03", "01", "02"},
        {"PERC", "001303000000000", "04", "01", "02"},
        {"M", "55052", "03", "01", "03"},
        {"L", ArticleCode(208), "02", "01", "04"},
    };
    std::set<std::tuple<std::string, std::string>> catalogue;
    for (const auto& o : CatalogueObjects()) catalogue.insert({o.prefix, o.code});
    TableRows& themes = db.Table("OGGE_Temi");
    for (const auto& e : kExtra) {
        if (!catalogue.count({e.prefix, e.code})) {
            throw std::logic_error(std::string("theme for an object not in the catalogue: ") + e.prefix + e.code);
        }
        const bool present = std::any_of(themes.rows.begin(), themes.rows.end(), [&](const Row& r) {
            return TextOf(r, "Prefisso") == e.prefix && TextOf(r, "Codice") == e.code &&
                   TextOf(r, "Livello1") == e.l1 && TextOf(r, "Livello2") == e.l2 && TextOf(r, "Livello3") == e.l3;
        });
        if (present) continue;
        themes.rows.push_back({{"Prefisso", Value::Text(e.prefix)},
                               {"Codice", Value::Text(e.code)},
                               {"Livello1", Value::Text(e.l1)},
                               {"Livello2", Value::Text(e.l2)},
                               {"Livello3", Value::Text(e.l3)}});
    }
}

}  // namespace

void CompleteThemeRows(DatabaseContent& db) {
    TwoCharacterCodes(db.Table("OGGE_Temi"), 3);
    TwoCharacterCodes(db.Table("OGGE_TemiPerGlossario"), 3);
    TwoCharacterCodes(db.Table("TEMI_Livello1"), 1);
    TwoCharacterCodes(db.Table("TEMI_Livello2"), 2);
    TwoCharacterCodes(db.Table("TEMI_Livello3"), 3);
    UpperLevelRows(db);
    FilterRows(db);
}

}  // namespace vek::sample
