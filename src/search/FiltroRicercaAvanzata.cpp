// The advanced filter's kinds, theme tree and query text.
#include "search/FiltroRicercaAvanzata.h"

#include "common/TextHelpers.h"
#include "common/VbFunctions.h"

namespace vek {

// Supplies the choices of the advanced filter, turns theme rows into tree entries, and turns the
// chosen kind, theme and disc into a query or a bare index name. VociAlberoTemi puts the "all
// themes" entry first and builds each further entry from a row and its successor.
// CostruisciRichiestaFiltro works from the codes alone: a kind starting with "M" is a media type,
// matched by its second character, and another non-empty kind is an object prefix. Chosen values
// travel as parameters beside the SQL text, in the order of its question marks.
const std::array<TipoOggettoFiltro, kNumeroTipiOggetto> kTipiOggettoFiltro = {{
    {"Tutti", ""},
    {"Lemmi", "L"},
    {"Animazioni", "M5"},
    {"Audio", "M3"},
    {"Bandiere", "MA"},
    {"Cartine", "M7"},
    {"Discorsi Celebri", "M9"},
    {"Filmati", "M4"},
    {"Immagini", "M1"},
    {"Inni", "MB"},
    {"Tabelle", "M6"},
    {"Visite Virtuali", "MQ"},
    {"Antologia Poesia", "APOE"},
    {"Antologia Teatro", "ATEA"},
    {"Atlante Arte", "AART"},
    {"Atlante Musica", "AMUS"},
    {"Atlante Storia", "ASTO"},
    {"Percorsi", "PERC"},
}};

const std::array<SceltaDiscoFiltro, 2> kSceltaDischiFiltro = {{
    {"Tutti i CD", kFiltroTuttiICD},
    {"CD Corrente", kFiltroCDCorrente},
}};

// The order matters beyond display: VoceTema decides whether a theme has children by looking only
// at the next row, so a parent must come directly before its descendants.
const char* const kSqlTemiFiltro =
    "SELECT TEMI_Livello1.Livello1, TEMI_Livello1.Descrizione, TEMI_Livello1.Ordinamento, TEMI_Livello2.Livello2, "
    "TEMI_Livello2.Descrizione, TEMI_Livello2.Ordinamento, TEMI_Livello3.Livello3, TEMI_Livello3.Descrizione, "
    "TEMI_Livello3.Ordinamento FROM (TEMI_Livello1 INNER JOIN TEMI_Livello2 ON TEMI_Livello1.Livello1 = "
    "TEMI_Livello2.Livello1) INNER JOIN TEMI_Livello3 ON (TEMI_Livello1.Livello1 = TEMI_Livello3.Livello1) AND "
    "(TEMI_Livello2.Livello2 = TEMI_Livello3.Livello2) AND (TEMI_Livello2.Livello1 = TEMI_Livello3.Livello1) "
    "ORDER BY TEMI_Livello1.Ordinamento, TEMI_Livello2.Ordinamento, TEMI_Livello3.Ordinamento;";

namespace {

constexpr const char* kLivelloAssente = "00";

// The pieces of the query, blanks included: where two meet the text holds two or three
// blanks, as the search window has always received it.
constexpr const char* kCampiCatalogo =
    "OGGE_TabellaPivot.Prefisso, OGGE_TabellaPivot.Codice, OGGE_TabellaPivot.PresenzaCD, OGGE_TabellaPivot.Titolo, "
    "OGGE_TabellaPivot.TitoloNormalizzato, OGGE_TabellaPivot.CounterCD9";
const std::string kSelectSenzaTema = std::string(" SELECT ") + kCampiCatalogo + "  ";
const std::string kSelectTemaETipo = std::string("SELECT DISTINCT ") + kCampiCatalogo + " ";
const std::string kSelectTemaSenzaTipo = std::string(" SELECT DISTINCT ") + kCampiCatalogo + " ";
constexpr const char* kFromCatalogo = " FROM OGGE_TabellaPivot ";
constexpr const char* kFromCatalogoEMedia =
    " FROM OGGE_TabellaPivot LEFT JOIN MEDI_Mediateca ON (OGGE_TabellaPivot.Codice = MEDI_Mediateca.Codice) AND "
    "(OGGE_TabellaPivot.Prefisso = MEDI_Mediateca.Prefisso) ";
// The left join keeps objects without a media record. Prefix kinds such as "APOE" use this clause
// too and put no condition on the media table.
constexpr const char* kFromCatalogoMediaETemi =
    " FROM (OGGE_TabellaPivot LEFT JOIN MEDI_Mediateca ON (OGGE_TabellaPivot.Codice = MEDI_Mediateca.Codice) AND "
    "(OGGE_TabellaPivot.Prefisso = MEDI_Mediateca.Prefisso)) INNER JOIN OGGE_Temi ON (OGGE_TabellaPivot.Codice = "
    "OGGE_Temi.Codice) AND (OGGE_TabellaPivot.Prefisso = OGGE_Temi.Prefisso) ";
// This lists two tables without a join condition, so it must go together with
// kCondizioneUnioneTemi; otherwise every object would be paired with every theme row.
constexpr const char* kFromCatalogoETemi = " From OGGE_TabellaPivot, OGGE_Temi ";
constexpr const char* kCondizioneTipoMedia = " (MEDI_Mediateca.TipoLivello1 = ?) ";
constexpr const char* kCondizionePrefisso = " (OGGE_TabellaPivot.Prefisso = ?) ";
constexpr const char* kCondizioneUnioneTemi =
    " (OGGE_TabellaPivot.Prefisso=[OGGE_Temi].[Prefisso] AND OGGE_TabellaPivot.Codice=[OGGE_Temi].[Codice]) ";
constexpr const char* kCondizioneLivello1 = " OGGE_Temi.Livello1=? ";
constexpr const char* kCondizioneLivello2 = "AND OGGE_Temi.Livello2= ? ";
constexpr const char* kCondizioneLivello3 = "AND  OGGE_Temi.Livello3= ? ";
constexpr const char* kCondizioneTuttiIDischi = " (CounterCD9 >0)";
constexpr const char* kCongiunzione = " AND ";
constexpr const char* kWhere = " WHERE ";
constexpr const char* kOrdine = " ORDER BY OGGE_TabellaPivot.CounterCD9;";

// Mid$(testo, inizio, lunghezza) with inizio from 1: what there is of it.
std::string Mid(const std::string& testo, std::size_t inizio, std::size_t lunghezza) {
    if (inizio - 1 >= testo.size()) return {};
    return testo.substr(inizio - 1, lunghezza);
}

// The same name serves as the index when there is no query and as the column tested in the
// condition. Being a name, it is written into the SQL text and not passed as a parameter.
std::string IndiceDelDisco(int disco) { return "CounterCD" + std::to_string(disco); }

}  // namespace

// The deepest level is tested first, so a level-3 code other than "00" decides alone, whatever
// level 2 holds.
int LivelloTema(const RigaTemaFiltro& riga) {
    if (riga.livello3 != kLivelloAssente) return 3;
    if (riga.livello2 != kLivelloAssente) return 2;
    return 1;
}

VoceTemaFiltro VoceTuttiITemi() {
    VoceTemaFiltro v;
    v.Livello = 1;
    v.StatoSottolivello = 0;
    v.Visible = true;
    v.testo = kTestoTuttiITemi;
    return v;
}

// The entry shows the name of its own level, while ItemDataStringa carries the full code, the
// names down to that level and, after "@#", that level's sort value. Codes 01, 02, 00 named "Arte"
// and "Pittura" with second sort value 5 give the text "Pittura" and "010200 - Arte - Pittura@#5".
// Only level-1 entries start visible.
VoceTemaFiltro VoceTema(const RigaTemaFiltro& riga, const std::optional<RigaTemaFiltro>& successiva) {
    const std::string codice = riga.livello1 + riga.livello2 + riga.livello3;
    const int livello = LivelloTema(riga);
    const std::string d1 = TrimSpazi(riga.descrizione1);
    const std::string d2 = TrimSpazi(riga.descrizione2);
    const std::string d3 = TrimSpazi(riga.descrizione3);
    VoceTemaFiltro v;
    v.Livello = livello;
    v.Visible = livello == 1;
    std::string stringa = codice + " - " + d1;
    std::string ordinamento = riga.ordinamento1;
    v.testo = d1;
    if (livello >= 2) {
        stringa += " - " + d2;
        ordinamento = riga.ordinamento2;
        v.testo = d2;
    }
    if (livello == 3) {
        stringa += " - " + d3;
        ordinamento = riga.ordinamento3;
        v.testo = d3;
    }
    v.ItemDataStringa = stringa + "@#" + ordinamento;
    // The numeric form loses leading zeros: "010200" becomes 10200.
    v.ItemDataNumerico = vb::Val(codice);
    // 2 marks an entry with deeper entries right after it, 0 one without; the last row has no
    // successor and gets 0.
    v.StatoSottolivello = successiva && LivelloTema(*successiva) > livello ? 2 : 0;
    return v;
}

std::vector<VoceTemaFiltro> VociAlberoTemi(const std::vector<RigaTemaFiltro>& righe) {
    std::vector<VoceTemaFiltro> voci{VoceTuttiITemi()};
    for (std::size_t i = 0; i < righe.size(); ++i) {
        std::optional<RigaTemaFiltro> successiva;
        if (i + 1 < righe.size()) successiva = righe[i + 1];
        voci.push_back(VoceTema(righe[i], successiva));
    }
    return voci;
}

// Conditions and parameters are appended in step, because the question marks are matched by
// position; moving one without the other would bind values to the wrong column. Kind "M5" with
// theme "010200" gives the parameters "5", "01", "02".
RichiestaIndiceFiltro CostruisciRichiestaFiltro(const std::string& tipo, const std::string& tema,
                                                const std::string& cd, int disco_corrente) {
    const bool tutti_i_dischi = cd == kFiltroTuttiICD;
    const bool tipo_media = !tipo.empty() && tipo[0] == 'M';
    RichiestaIndiceFiltro r;
    std::string condizioni;
    if (!tipo.empty()) {
        if (tipo_media) {
            condizioni = kCondizioneTipoMedia;
            r.parametri.emplace_back(Mid(tipo, 2, 1));
        } else {
            condizioni = kCondizionePrefisso;
            r.parametri.emplace_back(tipo);
        }
    }
    std::string testa;
    if (!tema.empty()) {
        if (!tipo.empty()) {
            // Both theme queries select DISTINCT, since an object can have several theme rows
            // under one choice: "010000" matches rows for 01/01 and 01/02 alike, and the object
            // would otherwise be listed twice.
            testa = kSelectTemaETipo + kFromCatalogoMediaETemi;
        } else {
            testa = kSelectTemaSenzaTipo + kFromCatalogoETemi;
            condizioni += kCondizioneUnioneTemi;
        }
        // Something always stands before this AND: the kind's condition, or the theme join when no
        // kind is chosen.
        condizioni += kCongiunzione;
        condizioni += " (";
        condizioni += kCondizioneLivello1;
        r.parametri.emplace_back(Mid(tema, 1, 2));
        // `tema` is expected as three two-character codes with "00" for a level left open. A
        // shorter text yields an empty piece, which differs from "00" and so adds a condition on
        // an empty value.
        if (const std::string l2 = Mid(tema, 3, 2); l2 != kLivelloAssente) {
            condizioni += kCondizioneLivello2;
            r.parametri.emplace_back(l2);
        }
        if (const std::string l3 = Mid(tema, 5, 2); l3 != kLivelloAssente) {
            condizioni += kCondizioneLivello3;
            r.parametri.emplace_back(l3);
        }
        condizioni += ") ";
    } else {
        // Without a theme, the media table is joined only when the kind's condition refers to it.
        testa = kSelectSenzaTema + (tipo_media ? kFromCatalogoEMedia : kFromCatalogo);
    }
    if (condizioni.empty()) {
        // Neither kind nor theme: no query, only the index of the set or of the disc.
        r.indice = tutti_i_dischi ? std::string() : IndiceDelDisco(disco_corrente);
        return r;
    }
    condizioni += kCongiunzione;
    condizioni += tutti_i_dischi ? std::string(kCondizioneTuttiIDischi) : " (" + IndiceDelDisco(disco_corrente) + " >0)";
    // The disc changes only the condition; the sort stays on CounterCD9 even when a single disc is
    // selected.
    r.sql = testa + kWhere + condizioni + kOrdine;
    return r;
}

}  // namespace vek
