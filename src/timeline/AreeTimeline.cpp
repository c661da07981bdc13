// The sensitive areas of a timeline strip and the links they open.
#include "timeline/AreeTimeline.h"

#include <limits>
#include <vector>

#include "common/FailureProtocol.h"
#include "common/LogFile.h"
#include "maps/AreeCarta.h"
#include "maps/CartaInterattivaZEL2.h"
#include "platform/base/VbFunctions.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "shell/FrmPrincipale.h"

namespace vek {

namespace {

// Turns the link rows of a picture pair into clickable rectangles on the strip, and opens the
// article of a clicked one. InizializzaAreeStriscia queries the rows, empties the area list and
// passes the rows one by one to AggiungiAreaDellaRiga, which checks the fields, shifts the corners
// and looks up the title. AREA_Init has to come before the first row is added. Rows left out leave
// a line in the log, and the recordset remains with the caller in rs_link.
constexpr std::string_view kRoutine = "InizializzaLinkSuImmagini";
constexpr std::int64_t kLarghezzaImmagine = 2000;  // px: the pair's second picture starts here

// A whole number of 32 bits from a piece of the vertex text, as the map control reads one.
std::optional<std::int32_t> NumeroVertice(std::string_view pezzo) { return maps::NumeroVertice(std::string(pezzo)); }

// Gives empty text when the field cannot be read, so a log line about a damaged row can still be
// written.
std::string Campo(const jet::Recordset& rs, std::string_view nome) {
    std::string testo;
    IgnoraErrori([&] { testo = rs[nome].AsString(); });
    return testo;
}

void LogArea(const jet::Recordset& rs, std::string_view cosa, std::string_view motivo) {
    ScriviLogFile(std::string(cosa) + " (linea del tempo " + Campo(rs, "Prefisso") + ", immagine " +
                  Campo(rs, "Codice") + ", area " + Campo(rs, "CodiceArea") + "): " + std::string(motivo));
}

// The catalogue's title of the row's target; empty (and a log line) when it has none.
std::string TitoloDelBersaglio(const jet::Recordset& rs, jet::Recordset* catalogo) {
    // Without a catalogue the title is empty and nothing is logged, unlike a target that was
    // looked for and not found.
    if (!catalogo) return {};
    const std::string prefisso = rs["PrefissoLinkTarget"].AsString();
    const std::string bersaglio = rs["LinkTarget"].AsString();
    // Seek works on the current index, so the index is set first; the two values match its prefix
    // and code.
    catalogo->SetIndex("CodiceConPrefisso");
    catalogo->Seek("=", {jet::Value(prefisso), jet::Value(bersaglio)});
    if (catalogo->NoMatch()) {
        LogArea(rs, "Area senza titolo", "oggetto " + prefisso + " " + bersaglio + " non presente nel catalogo");
        return {};
    }
    return (*catalogo)["Titolo"].AsString();
}

// Adds the current row's area to the strip, or leaves it out with a log line.
void AggiungiAreaDellaRiga(CartaInterattivaZEL2& carta, const jet::Recordset& rs, std::int32_t codice,
                           jet::Recordset* catalogo) {
    const jet::Value& codice_area = rs["CodiceArea"];
    if (codice_area.IsNull() || !codice_area.IsNumeric()) {
        LogArea(rs, "Area tralasciata", "codice area mancante");
        return;
    }
    // The row's own picture number is needed to tell the first picture of the pair from the
    // second.
    const std::optional<std::int32_t> immagine = NumeroVertice(rs["Codice"].AsString());
    if (!immagine) {
        LogArea(rs, "Area tralasciata", "codice immagine illeggibile");
        return;
    }
    const std::optional<AngoliArea> angoli = LeggiAngoliArea(rs["CoordinateVertici"].AsString());
    if (!angoli) {
        LogArea(rs, "Area tralasciata", "meno di sei coordinate leggibili");
        return;
    }
    // For a strip starting at 12, a row of picture 13 is shifted by 2000 * (13 - 12) = 2000, so x1
    // = 350 becomes 2350; a row of picture 12 is not shifted. The sum is made in 64 bits so that
    // large values cannot overflow before the range test.
    const std::int64_t scostamento = kLarghezzaImmagine * (static_cast<std::int64_t>(*immagine) - codice);
    const std::int64_t x1 = angoli->x1 + scostamento, x3 = angoli->x3 + scostamento;
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    // Only the x values are tested, because the y values are not shifted. After this the casts
    // back to 32 bits lose nothing.
    if (x1 < kMin || x1 > kMax || x3 < kMin || x3 > kMax) {
        LogArea(rs, "Area tralasciata", "coordinate fuori intervallo");
        return;
    }
    std::int16_t tipo = 0;
    const jet::Value& link_type = rs["LinkType"];
    // A null link type leaves the type at 0.
    if (!link_type.IsNull()) tipo = vb::CInt(link_type.AsDouble());
    const std::string titolo = TitoloDelBersaglio(rs, catalogo);
    // The area is registered under the strip's first picture, even when the row belongs to the
    // second.
    carta.AREA_AddAreaQuadrata(codice, codice_area.AsLong(), static_cast<std::int32_t>(x1), angoli->y1,
                               static_cast<std::int32_t>(x3), angoli->y3, titolo, tipo, rs["LinkTarget"].AsString());
}

}  // namespace

// Reads at most six numbers and ignores the text after them. "10,20,110,20,110,80" gives x1 = 10,
// y1 = 20, x3 = 110, y3 = 80; the second corner is read but not used.
std::optional<AngoliArea> LeggiAngoliArea(std::string_view coordinate_vertici) {
    std::vector<std::int32_t> numeri;
    std::size_t inizio = 0;
    while (numeri.size() < 6) {
        const std::size_t virgola = coordinate_vertici.find(',', inizio);
        const std::string_view pezzo =
            coordinate_vertici.substr(inizio, virgola == std::string_view::npos ? std::string_view::npos : virgola - inizio);
        const std::optional<std::int32_t> n = NumeroVertice(pezzo);
        if (!n) return std::nullopt;
        numeri.push_back(*n);
        // The last piece has no comma after it. The count below then decides whether six numbers
        // were found.
        if (virgola == std::string_view::npos) break;
        inizio = virgola + 1;
    }
    if (numeri.size() < 6) return std::nullopt;
    return AngoliArea{numeri[0], numeri[1], numeri[4], numeri[5]};
}

void InizializzaAreeStriscia(CartaInterattivaZEL2& carta, jet::Database& database, std::string_view prefisso,
                             std::int32_t codice, jet::Recordset* catalogo, std::unique_ptr<jet::Recordset>& rs_link) {
    RunSteps(kRoutine, {
        [&] {
            // The strip's code and the pair's two codes are bound, never pasted into the text.
            rs_link = database.OpenRecordset(
                "SELECT * FROM TLIN_Link WHERE Prefisso = ? AND (Codice = ? OR Codice = ?) ORDER BY CodiceArea",
                {jet::Value(std::string(prefisso)), jet::Value(vb::Format(static_cast<double>(codice), "0000")),
                 jet::Value(vb::Format(static_cast<double>(codice) + 1, "0000"))});
        },
        // An empty result has no first row: the strip is then left without areas.
        [&] {
            if (rs_link) IgnoraErrori([&] { rs_link->MoveFirst(); });
        },
        [&] { carta.AREA_Init(); },
        [&] {
            if (!rs_link) return;
            jet::Recordset& rs = *rs_link;
            while (!rs.Eof()) {
                // Each row has a step of its own, so a failure in one is reported and the loop
                // goes on with the next.
                RunStep(kRoutine, [&] { AggiungiAreaDellaRiga(carta, rs, codice, catalogo); });
                bool avanti = false;
                RunStep(kRoutine, [&] {
                    rs.MoveNext();
                    // Reached only when the move succeeded. Without this check a failing MoveNext
                    // would leave the loop on the same row for ever.
                    avanti = true;
                });
                if (!avanti) break;
            }
        },
    });
}

void ApriLinkAreaTimeline(const std::string& LinkTarget) {
    RunStep("OCXCartaInterattiva_ClickSuAreaSensibile", [&] {
        std::int32_t sotto_ambiente = 1;
        FrmPrincipale::Instance().ClickSuLink("L", LinkTarget, 1, sotto_ambiente);
    });
}

}  // namespace vek
