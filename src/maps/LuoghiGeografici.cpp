// The places table of the geographic atlas and its companion database.
#include "maps/LuoghiGeografici.h"

#include <unistd.h>

#include "common/LogFile.h"
#include "platform/base/CacheKey.h"
#include "platform/base/TemporaryFiles.h"
#include "platform/base/VbError.h"
#include "platform/jet/Database.h"

namespace vek {

namespace {

// The unique index on Descrizione does two jobs: AggiungiLuogo seeks the text through it, and
// RiempiElementiGeografici selects it by this name, so renaming it here means renaming it there.
jet::TableDef DefinizioneElementiGeografici() {
    jet::TableDef t;
    t.name = "ElementiGeografici";
    t.fields = {{"Descrizione", jet::DataType::Text, 100}, {"CodiceImmagine", jet::DataType::Long},
                {"CodiceArea", jet::DataType::Long}};
    jet::IndexDef indice;
    indice.name = "Descrizione";
    indice.keys = {{"Descrizione"}};
    indice.unique = true;
    t.indexes = {indice};
    return t;
}

// Adds the row unless the index already holds the text (compared as the index compares).
void AggiungiLuogo(jet::Recordset& luoghi, const std::string& testo, const jet::Value& codice_immagine,
                   const jet::Value& codice_area) {
    // Seek works on the recordset's current index, so the caller must have set Descrizione on
    // `luoghi` first. The first row added with a text wins: a later one with the same text is
    // dropped along with its codes.
    luoghi.Seek("=", {jet::Value::Text(testo)});
    if (!luoghi.NoMatch()) return;
    luoghi.AddNew();
    luoghi.SetField("Descrizione", jet::Value::Text(testo));
    luoghi.SetField("CodiceImmagine", codice_immagine);
    luoghi.SetField("CodiceArea", codice_area);
    luoghi.Update();
}

}  // namespace

// Areas are added before map titles, so when both give the same text the area's row is the one
// that stays. Both recordsets of the source are opened as tables because SetIndex and Seek need
// that type.
void RiempiElementiGeografici(jet::Database& sorgente, jet::Database& destinazione) {
    auto aree = sorgente.OpenRecordset("LinkSuImmagini", jet::RecordsetType::Table);
    aree->SetIndex("descrizione");
    auto mappe = sorgente.OpenRecordset("Immagini", jet::RecordsetType::Table);
    mappe->SetIndex("Codice");
    auto luoghi = destinazione.OpenRecordset("ElementiGeografici", jet::RecordsetType::Table);
    luoghi->SetIndex("Descrizione");

    // Bof and Eof true together mean a table with no rows, where there is no first row to move to.
    if (!(aree->Bof() && aree->Eof())) aree->MoveFirst();
    for (; !aree->Eof(); aree->MoveNext()) {
        const jet::Value& tipo = aree->GetField("LinkType");
        // Only areas of link type 2 become places; a null or non-numeric type is passed over
        // without a log line. The null test comes first so that AsDouble is reached only with a
        // number.
        if (tipo.IsNull() || !tipo.IsNumeric() || tipo.AsDouble() != 2) continue;
        const jet::Value codice_immagine = aree->GetField("CodiceImmagine");
        const jet::Value codice_area = aree->GetField("CodiceArea");
        const jet::Value& testo = aree->GetField("DescrizioneLink");
        // An empty or blank text names no place: it would give the nameless " [map]".
        if (testo.IsNull() || testo.AsText().find_first_not_of(' ') == std::string::npos) {
            ScriviLogFile("Luogo tralasciato: area " + codice_area.AsString() + " della mappa " +
                          codice_immagine.AsString() + " senza descrizione");
            continue;
        }
        bool trovata = false;
        // A null map code is not sought at all; `trovata` stays false and the area is logged and
        // skipped like one whose map does not exist.
        if (!codice_immagine.IsNull()) {
            mappe->Seek("=", {codice_immagine});
            trovata = !mappe->NoMatch();
        }
        if (!trovata) {
            ScriviLogFile("Link immagine non trovato: " + codice_immagine.AsString() + " (area " +
                          codice_area.AsString() + ")");
            continue;
        }
        // The seek has left `mappe` on the area's map, so its title can be read directly: text
        // "Roma" on the map "Italia" gives "Roma [Italia]".
        AggiungiLuogo(*luoghi, testo.AsText() + " [" + mappe->GetField("Descrizione").AsString() + "]", codice_immagine,
                      codice_area);
    }

    // The seeks above have moved this cursor about, so the second pass must start again from the
    // first row.
    if (!(mappe->Bof() && mappe->Eof())) mappe->MoveFirst();
    for (; !mappe->Eof(); mappe->MoveNext()) {
        const jet::Value& titolo = mappe->GetField("Descrizione");
        if (titolo.IsNull()) continue;
        // Area code -1 marks a row that stands for the whole map and not for one of its areas.
        AggiungiLuogo(*luoghi, titolo.AsText(), mappe->GetField("Codice"), jet::Value::Long(-1));
    }
    luoghi->Close();
}

// Only works out the path; nothing is created or checked on disk. ApriCompagnoLuoghi composes the
// same name on its own, so the two must change together.
std::filesystem::path PercorsoCompagnoLuoghi(const std::filesystem::path& percorso_atlante) {
    const auto key = cache::KeyOf(percorso_atlante);
    if (!key) return {};
    return cache::Folder() / ("AGeo-" + key->stem + ".mdb");
}

std::unique_ptr<jet::Database> ApriCompagnoLuoghi(jet::Database& sorgente, const std::filesystem::path& percorso_atlante) {
    const auto key = cache::KeyOf(percorso_atlante);
    if (!key) throw VbError(3024, "InizializzaTabellaElementiGeografici", "Impossibile trovare il file '" + percorso_atlante.string() + "'.");
    const std::filesystem::path cartella = cache::Folder();
    const std::filesystem::path compagno = cartella / ("AGeo-" + key->stem + ".mdb");
    std::error_code ec;
    // Existence is the only test made: the name carries the key of the atlas file, and a companion
    // gets this name only once it is complete.
    if (!std::filesystem::exists(compagno, ec)) {
        std::filesystem::create_directories(cartella, ec);
        // Built under a name of its own, then moved into place whole: a run that stops
        // half-way leaves no companion that looks finished.
        const std::filesystem::path provvisorio =
            cartella / ("AGeo-" + key->stem + ".tmp" + std::to_string(::getpid()) + ".mdb");
        // An earlier run with the same process number may have left a file under this name.
        std::filesystem::remove(provvisorio, ec);
        const TemporaryFileName named(provvisorio.string());
        try {
            auto db = jet::Database::Create(provvisorio.string(), "");
            db->CreateTable(DefinizioneElementiGeografici());
            // The rows go in as one transaction, and the database is closed before its file is
            // renamed.
            db->BeginTrans();
            RiempiElementiGeografici(sorgente, *db);
            db->CommitTrans();
            db->Close();
        } catch (const VbError&) {
            std::filesystem::remove(provvisorio, ec);
            throw;
        }
        // Both names are in the same folder, so the rename swaps the file in as one step and
        // replaces a companion that another process may have put there meanwhile.
        std::filesystem::rename(provvisorio, compagno, ec);
        if (ec) {
            std::filesystem::remove(provvisorio, ec);
            throw VbError(3051, "InizializzaTabellaElementiGeografici",
                          "Impossibile aprire il file '" + compagno.string() + "'.");
        }
        // The companions of older versions of the same file go.
        const std::string prefisso = "AGeo-" + key->source_hash + "-";
        for (const auto& e : std::filesystem::directory_iterator(cartella, ec)) {
            const std::string n = e.path().filename().string();
            // The hash in the prefix is shared by the versions of one source file. Names with
            // ".tmp" are left alone, since another process may still be building them, and so is
            // the companion just made.
            if (n.rfind(prefisso, 0) == 0 && n.find(".tmp") == std::string::npos && e.path() != compagno) {
                // An old companion that cannot be removed simply stays; it does not stop the new
                // one from being opened.
                std::error_code ignorato;
                std::filesystem::remove(e.path(), ignorato);
            }
        }
    }
    return jet::Database::Open(compagno.string(), jet::Exclusive::No, jet::ReadOnly::Yes, "");
}

}  // namespace vek
