// The start-up data corrections.
#include "startup/PatchDatabase.h"

#include "common/FailureProtocol.h"
#include "common/TextHelpers.h"
#include "platform/base/VbError.h"
#include "platform/jet/Database.h"
#include "startup/CfgDatabase.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vek {
namespace {

using jet::Value;

// Corrects the records of the installed databases at start-up, finding each row by key and writing
// only what differs. ApplicaPatchDellUltimoMinutoAlDatabase hands six steps to RunSteps: the first
// works on 0_Cronol.mdb, the other five on the main database behind gDatabaseSuHD, which must be
// open, each in a transaction of its own. The steps share the small functions that seek a record,
// write it if needed and answer whether they wrote. That answer drives the lists: when the first
// entry writes nothing, the rest of its list is skipped, which keeps later starts short.
constexpr std::string_view kRoutine = "ApplicaPatchDellUltimoMinutoAlDatabase";

// Answers false both when the row is missing and when the field already holds the value; true
// means that a record was really written. The key values must follow the fields of the index set
// on rs.
bool ModificaSeDevi(jet::Recordset& rs, const std::vector<Value>& chiave, std::string_view campo,
                    std::string_view valore) {
    rs.Seek("=", chiave);
    if (rs.NoMatch()) return false;
    // A Null field reads as the empty text.
    if (rs.GetField(campo).AsString() == valore) return false;
    // Edit opens the current record for change and Update stores it; a SetField without this pair
    // around it would not reach the table.
    rs.Edit();
    rs.SetField(campo, Value(std::string(valore)));
    rs.Update();
    return true;
}

// Raises error 91, as Visual Basic does for an unset object, instead of following a null pointer.
jet::Database& Principale() {
    if (!gDatabaseSuHD) throw VbError(91, std::string(kRoutine), "Variabile oggetto non impostata");
    return *gDatabaseSuHD;
}

// Seek needs a table-type recordset with a current index, so both are set up together here. The
// index chosen fixes how many key values later Seek calls pass, and in which order.
std::unique_ptr<jet::Recordset> Tabella(jet::Database& db, const char* nome, const char* indice) {
    auto rs = db.OpenRecordset(nome, jet::RecordsetType::Table);
    rs->SetIndex(indice);
    return rs;
}

// One group of corrections in one transaction of the main database.
void InTransazione(const std::function<void()>& correzioni) {
    jet::Database& db = Principale();
    db.BeginTrans();
    try {
        correzioni();
        // The commit stands inside the try, so a commit that fails is rolled back as well.
        db.CommitTrans();
    } catch (const VbError&) {
        // The rollback runs under IgnoraErrori so that the error rethrown below is the one from
        // the corrections, not one from the rollback.
        IgnoraErrori([&] { db.Rollback(); });
        throw;
    }
}

// Only spaces are trimmed, not tabs. In "  Le Crociate " the first letter is at 2 and the last at
// 12, so 11 characters are kept. A title of spaces alone finds no start and is normalised as empty
// text.
std::string Normalizzato(std::string_view titolo) {
    const auto inizio = titolo.find_first_not_of(' ');
    const auto fine = titolo.find_last_not_of(' ');
    return FUNCVB_Normalize(inizio == std::string_view::npos ? std::string_view()
                                                             : titolo.substr(inizio, fine - inizio + 1));
}

// What the two texts hold depends on the list: the first is the code that finds the record, the
// second the value to link or store.
struct Coppia {
    const char* a;
    const char* b;
};

// Page code and object code. The first row decides whether the list is applied at all, and the
// order counts for repeated pages too: 0169 comes with 30001 and later with 30044, so it gets both
// links, but its second button ends on 30044.
constexpr Coppia kPagineMusica[] = {
    {"0193", "30001"}, {"0112", "30001"}, {"0130", "30001"}, {"0169", "30001"}, {"0055", "30005"},
    {"0198", "30006"}, {"0191", "30012"}, {"0209", "30012"}, {"0146", "30016"}, {"0134", "30019"},
    {"0131", "30024"}, {"0385", "30025"}, {"0054", "30025"}, {"0019", "30029"}, {"0020", "30030"},
    {"0007", "30031"}, {"0015", "30033"}, {"0169", "30044"}, {"0216", "30044"}, {"0372", "30050"},
    {"0113", "30504"}, {"0201", "30504"}, {"0294", "30504"}, {"0298", "30505"}, {"0107", "30509"},
    {"0110", "30510"}, {"0135", "30512"}, {"0094", "30525"}, {"0109", "30526"}, {"0018", "30527"},
    {"0140", "30530"}, {"0137", "30533"}, {"0150", "30534"}, {"0148", "30538"}, {"0017", "30549"},
    {"0299", "30551"}, {"0097", "30556"}, {"0309", "30561"}, {"0190", "30569"}, {"0206", "30569"},
    {"0412", "30571"}, {"0187", "30573"}, {"0220", "30573"}, {"0218", "30581"}, {"0171", "30581"},
    {"0163", "30582"}, {"0274", "30583"}, {"0186", "31045"}, {"0213", "31045"}, {"0117", "30046"},
    {"0182", "30046"}, {"0277", "30046"}, {"0166", "31041"}, {"0214", "31041"}, {"0409", "31041"},
};

// Media code and the code of its supporting picture. Pictures may repeat, as 10690 does for four
// items, but the media codes are keys and occur once. The 33873 row must stay first, as it tells
// whether the list was already applied.
constexpr Coppia kImmaginiDiSupporto[] = {
    {"33873", "29629"}, {"33874", "29637"}, {"33875", "29636"}, {"33876", "29663"}, {"33877", "29669"},
    {"33878", "29667"}, {"33871", "29710"}, {"33866", "18331"}, {"33867", "10690"}, {"33865", "21306"},
    {"33868", "10690"}, {"33869", "29712"}, {"33870", "10690"}, {"33872", "10690"}, {"33857", "20339"},
    {"33856", "21885"}, {"33858", "20916"}, {"33862", "16080"}, {"33863", "16080"}, {"33864", "16080"},
    {"33859", "23429"}, {"33860", "23429"}, {"33861", "23429"},
};

// The media-library titles this program knows. The items whose titles name persons are
// content data of the work and are left as the discs hold them.
struct Titolo {
    std::int32_t id;
    const char* titolo;
};
// Id 23 must stay first: CorreggiMediateche leaves the list when that title needs no change. Id 85
// also receives an author code there.
constexpr Titolo kTitoliMediateche[] = {
    {23, "Cattedrale di Salisbury"},      {53, "L'occhio come un pallone bizzarro"},
    {61, "La zattera della Medusa"},      {63, "Le déjeuner sur l'herbe"},
    {66, "Les démoiselles d'Avignon"},    {79, "Nave nave moe"},
    {85, "Aspen Winter Jazz"},
};

struct NuovaVoce {
    std::int32_t id;
    const char* titolo;
    const char* codice_media;
};
// The ids have gaps, 160 and 163 being absent, so each row carries its own id and media code
// rather than counting them up.
constexpr NuovaVoce kMappeDinamiche[] = {
    {155, "Roma contro Cartagine", "55055"},
    {156, "Le grandi esplorazioni", "55056"},
    {157, "Le Crociate", "55057"},
    {158, "L\u2019epopea dei Mongoli", "55058"},
    {159, "L'Europa: dalla guerra fredda all\u2019euro", "55059"},
    {161, "Nascita e crollo dell\u2019impero romano", "55061"},
    {162, "L\u2019espansione dell\u2019Islam", "55062"},
    {164, "La conquista del West", "55064"},
};

// A list entered through its first entry: the rest only when the first one wrote.
template <class T, std::size_t N, class F>
void ListaDaPrimaVoce(const T (&lista)[N], F&& applica) {
    // The function passed in must answer true only when it wrote. False on the first entry,
    // because it is already right or because its record is missing, leaves the rest untouched;
    // after a first success the later answers are ignored.
    if (!applica(lista[0])) return;
    for (std::size_t i = 1; i < N; ++i) applica(lista[i]);
}

// Works in a database of its own, so InTransazione, which covers only the main one, does not
// apply. A single delete needs no grouping.
void CorreggiCronologia() {
    std::unique_ptr<jet::Database> cronologia;
    bool sola_lettura = false;
    ApriDatabase(cronologia, "0_Cronol.mdb", sola_lettura);
    // Turns a database that did not open into error 91 before the first use of the pointer.
    if (!cronologia) throw VbError(91, std::string(kRoutine), "Variabile oggetto non impostata");
    auto rs = Tabella(*cronologia, "Cronologia", "Contatore");
    rs->Seek("=", {Value::Long(22188)});
    // Once deleted, the record is no longer found, so a repeated run changes nothing.
    if (!rs->NoMatch()) rs->Delete();
    rs->Close();
    cronologia->Close();
}

void CorreggiAtlanteMusica() {
    InTransazione([] {
        jet::Database& db = Principale();
        auto collegati = Tabella(db, "ATLA_OggettiCollegati", "CodiceUnivoco");
        collegati->Seek("=", {Value("AMUS"), Value("0226"), Value("M"), Value("33887")});
        // This one link stands for the whole copy below: when it is present, the pages are not
        // walked again.
        if (collegati->NoMatch()) {
            auto pagine = db.OpenRecordset(
                "SELECT * From ATLA_StrutturaPagina WHERE (((ATLA_StrutturaPagina.Prefisso)='AMUS') AND "
                "((ATLA_StrutturaPagina.PrefissoPulsante2)='M'));",
                jet::RecordsetType::Dynaset);
            // Each page whose second button leads to an M object gets a matching link record. The
            // four values read here serve both as the search key and as the contents of the new
            // row.
            while (!pagine->Eof()) {
                const std::vector<Value> chiave = {pagine->GetField("Prefisso"), pagine->GetField("Codice"),
                                                   pagine->GetField("PrefissoPulsante2"),
                                                   pagine->GetField("CodicePulsante2")};
                // A link already present would only fail on its key: pass it over.
                collegati->Seek("=", chiave);
                if (collegati->NoMatch()) {
                    collegati->AddNew();
                    // The page's own key fills the atlas half of the link, and its second button
                    // the object half.
                    collegati->SetField("PrefissoAtlante", chiave[0]);
                    collegati->SetField("CodiceAtlante", chiave[1]);
                    collegati->SetField("PrefissoOggetto", chiave[2]);
                    collegati->SetField("CodiceOggetto", chiave[3]);
                    collegati->SetField("MostraDidascalia", Value(true));
                    collegati->Update();
                }
                pagine->MoveNext();
            }
            pagine->Close();
        }
        // Opened again as an indexed table because the function below seeks pages by key; the
        // dynaset above was only for walking through them.
        auto pagine = Tabella(db, "ATLA_StrutturaPagina", "CodiceConPrefisso");
        ListaDaPrimaVoce(kPagineMusica, [&](const Coppia& c) {
            return AggiungiRecordAtlaOggettiCollegatiSeDevi(*collegati, *pagine, "AMUS", c.a, "M", c.b, true);
        });
    });
}

void CorreggiPresenzaCD() {
    InTransazione([] {
        auto rs = Tabella(Principale(), "OGGE_TabellaPivot", "CodiceConPrefisso");
        // Unlike the lists, the two PERC records are each checked on their own, so neither depends
        // on the other having been written.
        const auto percorso = [&](const char* codice, const char* presenza, bool anche_cd3) {
            rs->Seek("=", {Value("PERC"), Value(codice)});
            if (rs->NoMatch()) return;
            const Value& attuale = rs->GetField("PresenzaCD");
            // A Null presence is left alone, as the stored value decides.
            if (attuale.IsNull() || attuale.AsText() == presenza) return;
            rs->Edit();
            rs->SetField("PresenzaCD", Value(presenza));
            // A presence text has nine places, with a digit at the place of its own number and N
            // elsewhere. "NNN4NNN89" has N at places 3 and 7, so both counters are cleared;
            // "NN3NNNN89" keeps its 3, so only CounterCD7 is.
            if (anche_cd3) rs->SetField("CounterCD3", Value::Null());
            rs->SetField("CounterCD7", Value::Null());
            rs->Update();
        };
        percorso("001303000000000", "NNN4NNN89", true);
        percorso("001401000000000", "NN3NNNN89", false);
        static constexpr const char* kTimeline[] = {"0001", "0002", "0003", "0004", "0005",
                                                    "0006", "0007", "0008", "0009", "0010"};
        // Code 0001 decides for all ten: if its PresenzaCD is already "NNNNN6N89", the others are
        // not looked at.
        ListaDaPrimaVoce(kTimeline, [&](const char* codice) {
            return ModificaRecordOggeTabellaPivotSeDevi(*rs, "TSTO", codice, "PresenzaCD", "NNNNN6N89");
        });
        static constexpr Coppia kCarte[] = {
            {"40056", "NN3NN6NN9"}, {"40058", "NN3NN6NN9"}, {"40061", "NN3NN6NN9"}, {"40062", "NN34N6NN9"}};
        ListaDaPrimaVoce(kCarte, [&](const Coppia& c) {
            return ModificaRecordOggeTabellaPivotSeDevi(*rs, "M", c.a, "PresenzaCD", c.b);
        });
    });
}

void CorreggiScalaSport() {
    InTransazione([] {
        auto rs = Tabella(Principale(), "TLIN_Immagini", "CodiceConPrefisso");
        rs->Seek("=", {Value("TDSP"), Value("0001")});
        // Record 0001 speaks for both rows, since the two are added in one transaction and so are
        // stored together or not at all.
        if (!rs->NoMatch()) return;
        for (const auto& [codice, immagine] : {Coppia{"0001", "TDat09.jpg"}, Coppia{"0002", "TDat10.jpg"}}) {
            rs->AddNew();
            rs->SetField("Prefisso", Value("TDSP"));
            rs->SetField("Codice", Value(codice));
            rs->SetField("NomeFileImmagine", Value(immagine));
            rs->Update();
        }
    });
}

void CorreggiImmaginiDiSupporto() {
    InTransazione([] {
        auto rs = Tabella(Principale(), "MEDI_Mediateca", "CodiceConPrefisso");
        // The first pair sets ImmagineDiSupporto of item 33873 to 29629; if it is already so, the
        // remaining items are not read.
        ListaDaPrimaVoce(kImmaginiDiSupporto, [&](const Coppia& c) {
            return ModificaRecordMediMediatecaSeDevi(*rs, "M", c.a, "ImmagineDiSupporto", c.b);
        });
    });
}

void CorreggiMediateche() {
    InTransazione([] {
        auto rs = Tabella(Principale(), "Mediateche", "Id");
        bool prima = true;
        // ListaDaPrimaVoce does not fit here, because one entry can write up to three fields while
        // only the title of the first entry decides whether to go on.
        for (const Titolo& t : kTitoliMediateche) {
            const bool scritto = ModificaRecordMediatecheSeDevi(*rs, t.id, "Titolo", t.titolo);
            // Only the first title can end the loop. A later title that is already right still has
            // its normalised form checked.
            if (prima && !scritto) break;
            prima = false;
            // The normalised title is derived from the new one, so the two fields stay in step.
            ModificaRecordMediatecheSeDevi(*rs, t.id, "TitoloNormalizzato", Normalizzato(t.titolo));
            if (t.id == 85) ModificaRecordMediatecheSeDevi(*rs, 85, "CodiceAutore", "497873000000000");
        }
        // This list has a first entry of its own, id 155, so it is tried even when the titles
        // above were left early.
        ListaDaPrimaVoce(kMappeDinamiche, [&](const NuovaVoce& v) {
            return InserisciRecordMediatecheSeDevi(
                *rs, v.id,
                {Value("ASMD"), Value(v.titolo), Value(Normalizzato(v.titolo)), Value("M"), Value(v.codice_media),
                 Value::Null(), Value::Null(), Value::Null(), Value::Null()});
        });
    });
}

}  // namespace

bool ModificaRecordMediMediatecaSeDevi(jet::Recordset& rs, std::string_view prefisso, std::string_view codice,
                                       std::string_view campo, std::string_view valore) {
    // The key is prefix, then code, so the caller must have set an index on those two fields in
    // that order, as Tabella does with CodiceConPrefisso.
    return ModificaSeDevi(rs, {Value(std::string(prefisso)), Value(std::string(codice))}, campo, valore);
}

bool ModificaRecordOggeTabellaPivotSeDevi(jet::Recordset& rs, std::string_view prefisso, std::string_view codice,
                                          std::string_view campo, std::string_view valore) {
    return ModificaSeDevi(rs, {Value(std::string(prefisso)), Value(std::string(codice))}, campo, valore);
}

bool ModificaRecordMediatecheSeDevi(jet::Recordset& rs, std::int32_t id, std::string_view campo,
                                    std::string_view valore) {
    // The key is a single Long, matching the Id index that CorreggiMediateche sets.
    return ModificaSeDevi(rs, {Value::Long(id)}, campo, valore);
}

// Needs both recordsets open as tables, with the four-field link index on the first and the prefix
// and code index on the second.
bool AggiungiRecordAtlaOggettiCollegatiSeDevi(jet::Recordset& collegati, jet::Recordset& pagine,
                                              std::string_view prefisso_atlante, std::string_view codice_pagina,
                                              std::string_view prefisso_oggetto, std::string_view codice_oggetto,
                                              bool mostra_didascalia) {
    const Value atlante{std::string(prefisso_atlante)}, pagina{std::string(codice_pagina)};
    const Value oggetto{std::string(prefisso_oggetto)}, codice{std::string(codice_oggetto)};
    collegati.Seek("=", {atlante, pagina, oggetto, codice});
    // With the link already there, the page is left alone too, so a button changed since then is
    // not overwritten.
    if (!collegati.NoMatch()) return false;
    collegati.AddNew();
    collegati.SetField("PrefissoAtlante", atlante);
    collegati.SetField("CodiceAtlante", pagina);
    collegati.SetField("PrefissoOggetto", oggetto);
    collegati.SetField("CodiceOggetto", codice);
    collegati.SetField("MostraDidascalia", Value(mostra_didascalia));
    collegati.Update();
    pagine.Seek("=", {atlante, pagina});
    // The answer stays true although no page was found: it reports that the link was written, and
    // ListaDaPrimaVoce relies on that.
    if (pagine.NoMatch()) return true;
    pagine.Edit();
    // Replaces whatever the second button held with the object just linked.
    pagine.SetField("PrefissoPulsante2", oggetto);
    pagine.SetField("CodicePulsante2", codice);
    pagine.Update();
    return true;
}

bool InserisciRecordMediatecheSeDevi(jet::Recordset& rs, std::int32_t id, const std::array<jet::Value, 9>& valori) {
    rs.Seek("=", {Value::Long(id)});
    // An id already in the table is never overwritten, even if its other fields differ from the
    // values given.
    if (!rs.NoMatch()) return false;
    rs.AddNew();
    rs.SetField(0, Value::Long(id));
    // Fields are filled by position: field 0 is the id and value i-1 goes to field i. For id 157
    // the title "Le Crociate" lands in field 2 and the code 55057 in field 5. The double limit
    // leaves out surplus values when the table has fewer fields, and surplus fields when it has
    // more.
    for (int i = 1; i < rs.FieldCount() && i <= static_cast<int>(valori.size()); ++i) {
        rs.SetField(i, valori[static_cast<std::size_t>(i - 1)]);
    }
    rs.Update();
    return true;
}

void ApplicaPatchDellUltimoMinutoAlDatabase() {
    // Each step opens the recordsets it needs and ends its own transaction, so none relies on an
    // object left open by the one before.
    RunSteps(kRoutine, {
        [] { CorreggiCronologia(); },
        [] { CorreggiAtlanteMusica(); },
        [] { CorreggiPresenzaCD(); },
        [] { CorreggiScalaSport(); },
        [] { CorreggiImmaginiDiSupporto(); },
        [] { CorreggiMediateche(); },
    });
}

}  // namespace vek
