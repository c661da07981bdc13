/*
 * Builds small Italian tables as rows of strings and writes one to disk for a medium code.
 * MakeTableFile picks the table: most codes have a builder whose sheets go to MakeWorkbook, while
 * the text table and the shortened workbook end in WriteBytes. Cells share one notation: a decimal
 * comma, "@" before an ISO date, and "=formula|result" for a formula. The result is worked out
 * here beside the formula, so a change to one needs the same change to the other. Figures are
 * constants or simple arithmetic, so the cell contents are the same on each run.
 */
#include "WorkbookTables.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "ExternalTools.h"

namespace vek::sample {

namespace {

using Rows = std::vector<std::vector<std::string>>;

// A number with `decimals` decimals and a decimal comma.
std::string Decimal(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    for (auto& ch : text) {
        // printf writes a point in the default C locale; the tables use the Italian comma, so
        // 165.9 becomes "165,9".
        if (ch == '.') ch = ',';
    }
    return text;
}

std::string Integer(long long value) { return std::to_string(value); }

// An ISO date of 2001 from its day of the year (1 to 365).
std::string Day2001(int day) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Whole months are taken off until the rest fits: day 60 loses 31, then 28, which leaves 1
    // with month at 2, so the text is "2001-03-01". The index counts from 0, hence the + 1 when
    // printing.
    int month = 0;
    while (day > kDays[month]) day -= kDays[month++];
    char buffer[32];  // room for any two numbers, which the compiler cannot bound
    std::snprintf(buffer, sizeof buffer, "2001-%02d-%02d", month + 1, day);
    return buffer;
}

// Bare rows rather than a sheet, for the MakeWorkbook call that takes a sheet name; they serve
// both the fallback table and the one cut in half.
Rows Palermo() {
    return {{"Mese", "Temperatura media (°C)", "Pioggia (mm)"},
            {"Gennaio", "11,5", "71"},   {"Febbraio", "11,8", "66"}, {"Marzo", "13,2", "58"},
            {"Aprile", "15,4", "43"},    {"Maggio", "19,1", "24"},   {"Giugno", "23,0", "11"},
            {"Luglio", "26,1", "4"},     {"Agosto", "26,6", "13"},   {"Settembre", "24,1", "40"},
            {"Ottobre", "20,2", "78"},   {"Novembre", "16,0", "91"}, {"Dicembre", "12,9", "78"}};
}

WorkbookSheet Regions() {
    struct Region {
        const char* name;
        long long people;
        long long area;
    };
    static const Region kRegions[] = {
        {"Piemonte", 4214677, 25399},        {"Valle d'Aosta", 119548, 3263},
        {"Lombardia", 9032554, 23861},       {"Trentino-Alto Adige", 940016, 13607},
        {"Veneto", 4527694, 18391},          {"Friuli-Venezia Giulia", 1183764, 7855},
        {"Liguria", 1571783, 5416},          {"Emilia-Romagna", 3983346, 22124},
        {"Toscana", 3497806, 22997},         {"Umbria", 825826, 8456},
        {"Marche", 1470581, 9366},           {"Lazio", 5112413, 17207},
        {"Abruzzo", 1262392, 10794},         {"Molise", 320601, 4438},
        {"Campania", 5701931, 13595},        {"Puglia", 4020707, 19362},
        {"Basilicata", 597768, 9992},        {"Calabria", 2011466, 15081},
        {"Sicilia", 4968991, 25711},         {"Sardegna", 1631880, 24090},
    };
    WorkbookSheet sheet{"Regioni", {}, {24, 14, 14, 16}, 0};
    sheet.rows.push_back({"Popolazione delle regioni italiane al censimento del 2001"});
    sheet.rows.push_back({"Regione", "Abitanti", "Superficie (km²)", "Densità (ab./km²)"});
    long long people = 0, area = 0;
    for (const auto& r : kRegions) {
        // The 10.0 forces floating-point division; two long long values would drop the fraction.
        // Piemonte gives 4214677 / 25399 = 165.94, scaled to 1659.4, rounded to 1659 and written
        // as "165,9", the same one-decimal rounding as the ROUND in the total row.
        sheet.rows.push_back({r.name, Integer(r.people), Integer(r.area),
                              Decimal(std::round(10.0 * r.people / r.area) / 10, 1)});
        people += r.people;
        area += r.area;
    }
    // The title and header fill rows 1 and 2, so the 20 regions take rows 3 to 22 and the total
    // goes in row 23. Another row above the regions would shift these offsets and the B3 and C3 in
    // the sums.
    const std::string last = std::to_string(2 + std::size(kRegions));  // Excel row of the last region
    const std::string total = std::to_string(3 + std::size(kRegions));
    sheet.rows.push_back({"Italia", "=SUM(B3:B" + last + ")|" + Integer(people),
                          "=SUM(C3:C" + last + ")|" + Integer(area),
                          "=ROUND(B" + total + "/C" + total + ",1)|" +
                              Decimal(std::round(10.0 * people / area) / 10, 1)});
    return sheet;
}

WorkbookSheet Dates() {
    struct Event {
        const char* what;
        const char* when;
        int year;
    };
    static const Event kEvents[] = {
        {"Referendum istituzionale", "1946-06-02", 1946},
        {"Entrata in vigore della Costituzione", "1948-01-01", 1948},
        {"Firma dei Trattati di Roma", "1957-03-25", 1957},
        {"Apertura delle Olimpiadi di Roma", "1960-08-25", 1960},
        {"Prima elezione del Parlamento europeo", "1979-06-10", 1979},
        {"Monete e banconote in euro", "2002-01-01", 2002},
    };
    WorkbookSheet sheet{"Date", {{"Evento", "Data", "Anni al 2002"}}, {40, 12, 14}, 0};
    // Excel counts rows from 1 and the header holds the first, so the first event's formula is
    // "=2002-YEAR(B2)" with the result 56. The result comes from the year field and the formula
    // from the date, so the two fields of an event must agree.
    int row = 2;
    for (const auto& e : kEvents) {
        sheet.rows.push_back({e.what, std::string("@") + e.when,
                              "=2002-YEAR(B" + std::to_string(row++) + ")|" + Integer(2002 - e.year)});
    }
    return sheet;
}

WorkbookSheet WideRain() {
    static const char* const kCities[] = {"Torino", "Milano",  "Venezia", "Genova",  "Bologna", "Firenze",
                                          "Roma",   "Napoli", "Bari",    "Palermo", "Cagliari", "Trieste"};
    static const char* const kMonths[] = {"gen", "feb", "mar", "apr", "mag", "giu",
                                          "lug", "ago", "set", "ott", "nov", "dic"};
    WorkbookSheet sheet{"Piogge", {}, {}, 0};
    std::vector<std::string> header = {"Città"};
    for (int year = 1999; year <= 2001; ++year) {
        for (const char* m : kMonths) header.push_back(std::string(m) + " " + std::to_string(year));
    }
    header.push_back("Aggiornato al");
    sheet.rows.push_back(header);
    int c = 0;
    for (const char* city : kCities) {
        std::vector<std::string> row = {city};
        // 36 is the three years of twelve months in the header. The remainder keeps values between
        // 20 and 129 and scatters them: Torino starts 20, 73, 126, 69.
        for (int k = 0; k < 36; ++k) row.push_back(Integer(20 + (c * 37 + k * 53) % 110));
        // The remainder keeps the month to one digit, as the fixed "0" before it needs; Palermo,
        // at index 9, starts again from January.
        row.push_back("@2002-0" + std::to_string(1 + c % 9) + "-15");
        sheet.rows.push_back(row);
        ++c;
    }
    return sheet;
}

WorkbookSheet TallTemperatures() {
    WorkbookSheet sheet{"Roma 2001", {{"Giorno", "Minima (°C)", "Massima (°C)"}}, {14, 12, 12}, 0};
    for (int day = 1; day <= 365; ++day) {
        // A smooth year with a small daily wobble, the same from run to run.
        const double season = -std::cos((day - 15) * 2 * 3.14159265358979 / 365);
        // Multiplying before the remainder jumps about the 23 possible steps, giving -1.1 to 1.1
        // degrees. On day 15 the remainder is 13, so the wobble is 0.2, the low 3.2 and the high
        // 10.2.
        const double wobble = ((day * 7919) % 23 - 11) / 10.0;
        const double low = 10.5 + 7.5 * season + wobble;
        sheet.rows.push_back({"@" + Day2001(day), Decimal(low, 1), Decimal(low + 8.5 + 1.5 * season, 1)});
    }
    return sheet;
}

WorkbookSheet Peaks() {
    return {"Vette",
            {{"Vetta", "Altezza (m)"}, {"Monte Bianco", "4808"}, {"Monte Rosa", "4634"}, {"Cervino", "4478"}},
            {18, 12},
            0};
}

std::vector<WorkbookSheet> Lakes() {
    return {{"Laghi",
             {{"Lago", "Superficie (km²)", "Profondità massima (m)"},
              {"Garda", "369,98", "346"},
              {"Maggiore", "212,51", "372"},
              {"Como", "145,9", "425"},
              {"Trasimeno", "128", "6,3"},
              {"Bolsena", "113,55", "151"}},
             {14, 18, 22},
             0},
            {"Fonti", {{"Dati indicativi raccolti per questa tabella"}, {"Questo foglio non viene mostrato"}}, {}, -1}};
}

void WriteBytes(const std::filesystem::path& out, const std::string& bytes) {
    // Binary mode keeps the bytes as given; text mode on Windows would expand each "\n" and so
    // alter both the CRLF text and the workbook data.
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // This also catches a file that could not be opened, since writing to a failed stream leaves
    // it failed.
    if (!file) throw std::runtime_error("cannot write " + out.string());
}

}  // namespace

// Each code here needs its own branch in MakeTableFile, otherwise its caption would come with the
// Palermo table.
const std::vector<std::pair<std::string, std::string>>& TableMedia() {
    static const std::vector<std::pair<std::string, std::string>> kMedia = {
        {"40409", "Tabella: popolazione delle regioni italiane"},
        {"40410", "Tabella: date della storia della Repubblica"},
        {"40411", "Tabella: piogge mensili di dodici città"},
        {"40412", "Tabella: temperature giornaliere di Roma nel 2001"},
        {"40413", "Tabella: le tre vette più alte"},
        {"40414", "Tabella: i laghi maggiori"},
        {"40415", "Tabella: dati in un file di testo"},
        {"40416", "Tabella: un file danneggiato"},
    };
    return kMedia;
}

void MakeTableFile(const std::string& code, const std::filesystem::path& out) {
    if (code == "40409") return MakeWorkbook(out, {Regions()});
    if (code == "40410") return MakeWorkbook(out, {Dates()});
    if (code == "40411") return MakeWorkbook(out, {WideRain()});
    if (code == "40412") return MakeWorkbook(out, {TallTemperatures()});
    if (code == "40413") return MakeWorkbook(out, {Peaks()});
    if (code == "40414") return MakeWorkbook(out, Lakes());
    if (code == "40415") return WriteBytes(out, "Regione;Abitanti\r\nPiemonte;4214677\r\nLombardia;9032554\r\n");
    if (code == "40416") {
        // A workbook cut in the middle, as a damaged copy leaves it.
        MakeWorkbook(out, "Palermo", Palermo());
        std::ifstream in(out, std::ios::binary);
        // The extra parentheses round the first iterator make this a string object; without them
        // the line would declare a function.
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The reader must let go of the file before WriteBytes truncates and rewrites the same
        // path.
        in.close();
        return WriteBytes(out, bytes.substr(0, bytes.size() / 2));
    }
    // Any code without a branch above ends here, "40408" included, so an unknown code yields the
    // Palermo table and not an error.
    MakeWorkbook(out, "Palermo", Palermo());
}

}  // namespace vek::sample
