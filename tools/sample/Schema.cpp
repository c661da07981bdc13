// Tables, fields and indexes of every database the program reads, with the names the
// program uses for them. Field order is the ordinal order some readers walk.
#include "Schema.h"

namespace vek::sample {

namespace {

using T = JetType;

// The helpers fill FieldDef by position: name, type, size, required. 255 is the largest size of a
// Jet Text field; longer content needs Memo, whose size stays 0 because size counts only for Text.
FieldDef Txt(std::string name, int size = 255) { return {std::move(name), T::Text, size, false}; }
FieldDef Memo(std::string name) { return {std::move(name), T::Memo, 0, false}; }
FieldDef Lng(std::string name) { return {std::move(name), T::Long, 0, false}; }
FieldDef Int(std::string name) { return {std::move(name), T::Integer, 0, false}; }
FieldDef Bool(std::string name) { return {std::move(name), T::Boolean, 0, false}; }
// Not marked required: the database layer numbers a new record after it is inserted.
FieldDef Counter(std::string name) { return {std::move(name), T::Counter, 0, false}; }
// Prefix and Code together name an object. Sharing their widths of 10 and 15 keeps a column that
// refers to an object as wide as the key it refers to, so a change here reaches all those tables
// at once.
FieldDef Prefix(std::string name) { return Txt(std::move(name), 10); }
FieldDef Code(std::string name) { return Txt(std::move(name), 15); }

// The two trailing flags are unique and primary. The index name is independent of its columns: it
// may repeat the name of one column while the key covers several.
IndexDef Primary(std::string name, std::vector<std::string> cols) {
    return {std::move(name), std::move(cols), true, true};
}
IndexDef Unique(std::string name, std::vector<std::string> cols) {
    return {std::move(name), std::move(cols), true, false};
}
// Neither unique nor primary, so many rows may share a key value.
IndexDef Plain(std::string name, std::vector<std::string> cols) {
    return {std::move(name), std::move(cols), false, false};
}

// The five fixed fields take ordinals 0 to 4, and the loop appends the counters after them, so
// CounterCDn lands at ordinal 4 + n: CounterCD1 at 5, CounterCD9 at 13. A field inserted before
// them shifts them all.
TableDef Pivot() {
    TableDef t{"OGGE_TabellaPivot",
               {Prefix("Prefisso"), Code("Codice"), Txt("Titolo"), Txt("TitoloNormalizzato"),
                Txt("PresenzaCD", 9)},
               {Primary("CodiceConPrefisso", {"Prefisso", "Codice"}),
                Plain("TitoloNormalizzato", {"TitoloNormalizzato"})}};
    // Each pass adds a field and an index of the same name over that field alone, giving fourteen
    // fields and eleven indexes in the end.
    for (int n = 1; n <= 9; ++n) {
        const std::string name = "CounterCD" + std::to_string(n);
        t.fields.push_back(Lng(name));
        t.indexes.push_back(Plain(name, {name}));
    }
    return t;
}

DatabaseSchema MakeMain() {
    DatabaseSchema db;
    db.file_name = "0_VEK2002.mdb";
    db.tables.push_back(Pivot());
    db.tables.push_back(
        {"MEDI_Mediateca",
         {Prefix("Prefisso"), Code("Codice"), Txt("TipoLivello1", 1), Txt("SottoTipoLivello1", 1),
          Txt("ImmagineDiSupporto", 50), Memo("Didascalia")},
         {Primary("CodiceConPrefisso", {"Prefisso", "Codice"})}});
    // The key spans both ends of the relation, so a container can hold a given object once, while
    // either end may appear in many rows. The plain indexes serve lookups from each side, by
    // object code or by parent code. Each is named after one column but starts with the matching
    // prefix column, so a search must give prefix and code in that order. The first repeats the
    // start of the primary key, yet must exist under its own name because the program selects
    // indexes by name.
    db.tables.push_back(
        {"OGGE_Relazioni",
         {Prefix("PrefissoOggettoContenitore"), Code("CodiceOggettoContenitore"),
          Prefix("PrefissoOggettoContenuto"), Code("CodiceOggettoContenuto"),
          Code("CodicePadreContenitore"), Code("CodicePadreContenuto")},
         {Primary("CodiceConPrefisso", {"PrefissoOggettoContenitore", "CodiceOggettoContenitore",
                                        "PrefissoOggettoContenuto", "CodiceOggettoContenuto"}),
          Plain("CodiceOggettoContenitore", {"PrefissoOggettoContenitore", "CodiceOggettoContenitore"}),
          Plain("CodiceOggettoContenuto", {"PrefissoOggettoContenuto", "CodiceOggettoContenuto"}),
          Plain("CodicePadreContenitore", {"PrefissoOggettoContenitore", "CodicePadreContenitore"}),
          Plain("CodicePadreContenuto", {"PrefissoOggettoContenuto", "CodicePadreContenuto"})}});
    // Numbered references are stored as prefix and code side by side. Text n sits at ordinals 2n +
    // 1 and 2n + 2, and button n at 2n + 7 and 2n + 8, so text 2 is at 5 and 6 and button 2 at 11
    // and 12. Reordering the columns would break a reader that walks them by position.
    db.tables.push_back(
        {"ATLA_StrutturaPagina",
         {Prefix("Prefisso"), Code("Codice"), Txt("Livello", 50), Prefix("PrefissoTesto1"),
          Code("CodiceTesto1"), Prefix("PrefissoTesto2"), Code("CodiceTesto2"), Prefix("PrefissoTesto3"),
          Code("CodiceTesto3"), Prefix("PrefissoPulsante1"), Code("CodicePulsante1"),
          Prefix("PrefissoPulsante2"), Code("CodicePulsante2"), Prefix("PrefissoPulsante3"),
          Code("CodicePulsante3"), Txt("NomeFileFortuna", 50), Txt("NomeFileScritti", 50), Txt("Media", 50)},
         {Primary("CodiceConPrefisso", {"Prefisso", "Codice"}), Plain("Livello", {"Prefisso", "Livello"})}});
    // The index over all four reference columns is called CodiceUnivoco here, not
    // CodiceConPrefisso as in the other tables keyed by prefix and code.
    db.tables.push_back(
        {"ATLA_OggettiCollegati",
         {Prefix("PrefissoAtlante"), Code("CodiceAtlante"), Prefix("PrefissoOggetto"), Code("CodiceOggetto"),
          Bool("MostraDidascalia")},
         {Primary("CodiceUnivoco", {"PrefissoAtlante", "CodiceAtlante", "PrefissoOggetto", "CodiceOggetto"})}});
    db.tables.push_back({"ATLA_StrutturaAtlante",
                         {Prefix("Prefisso"), Txt("Pulsante1", 50), Txt("Pulsante2", 50), Txt("Pulsante3", 50),
                          Txt("Testo1"), Txt("Testo2"), Txt("Testo3")},
                         {Primary("Prefisso", {"Prefisso"})}});
    // Codice holds 4 characters in the two TLIN tables, not the usual 15, so a longer object code
    // does not fit here.
    db.tables.push_back({"TLIN_Immagini",
                         {Prefix("Prefisso"), Txt("Codice", 4), Txt("NomeFileImmagine", 50)},
                         {Primary("CodiceConPrefisso", {"Prefisso", "Codice"})}});
    // CodiceArea extends the key of TLIN_Immagini, so one image can have many areas, each numbered
    // once. The target is stored code first and prefix second, the reverse of the other tables,
    // which matters to anything reading by ordinal.
    db.tables.push_back({"TLIN_Link",
                         {Prefix("Prefisso"), Txt("Codice", 4), Int("CodiceArea"), Memo("CoordinateVertici"),
                          Code("LinkTarget"), Prefix("PrefissoLinkTarget"), Int("LinkType")},
                         {Primary("CodiceConPrefisso", {"Prefisso", "Codice", "CodiceArea"})}});
    // The only table with a Counter field: its rows have no natural key, so Id identifies them.
    // PrefissoAmbiente is indexed without being unique, since many rows may belong to one value.
    db.tables.push_back({"Mediateche",
                         {Counter("Id"), Prefix("PrefissoAmbiente"), Txt("Titolo"), Txt("TitoloNormalizzato"),
                          Prefix("PrefissoMedia"), Code("CodiceMedia"), Prefix("PrefissoAutore"),
                          Code("CodiceAutore"), Prefix("PrefissoOpera"), Code("CodiceOpera")},
                         {Primary("Id", {"Id"}), Plain("PrefissoAmbiente", {"PrefissoAmbiente"})}});
    // The whole row is the key: an object may carry several themes, but the same theme only once.
    db.tables.push_back({"OGGE_Temi",
                         {Prefix("Prefisso"), Code("Codice"), Txt("Livello1", 3), Txt("Livello2", 3),
                          Txt("Livello3", 3)},
                         {Primary("CodiceConPrefisso", {"Prefisso", "Codice", "Livello1", "Livello2", "Livello3"})}});
    db.tables.push_back({"OGGE_TemiPerGlossario",
                         {Txt("Livello1", 3), Txt("Livello2", 3), Txt("Livello3", 3)},
                         {Primary("Livelli", {"Livello1", "Livello2", "Livello3"})}});
    db.tables.push_back({"TEMI_Livello1",
                         {Txt("Livello1", 3), Txt("Descrizione", 100), Int("Ordinamento")},
                         {Primary("Livello1", {"Livello1"})}});
    // A second-level code is unique only within its first level: ("01", "02") and ("02", "02") can
    // both exist. TEMI_Livello3 extends this by one more column, so a lookup needs the codes of
    // all the levels above. Ordinamento has no index in these tables, and nothing here keeps its
    // values distinct.
    db.tables.push_back({"TEMI_Livello2",
                         {Txt("Livello1", 3), Txt("Livello2", 3), Txt("Descrizione", 100), Int("Ordinamento")},
                         {Primary("Livello2", {"Livello1", "Livello2"})}});
    db.tables.push_back({"TEMI_Livello3",
                         {Txt("Livello1", 3), Txt("Livello2", 3), Txt("Livello3", 3), Txt("Descrizione", 100),
                          Int("Ordinamento")},
                         {Primary("Livello3", {"Livello1", "Livello2", "Livello3"})}});
    // Uses the column names of the pivot table but has only CounterCD9, which falls at ordinal 5
    // instead of 13 and has no index. Code shared between the two tables must therefore address it
    // by name and cannot seek on it.
    db.tables.push_back({"OGGE_Glossario",
                         {Prefix("Prefisso"), Code("Codice"), Txt("Titolo"), Txt("TitoloNormalizzato"),
                          Txt("PresenzaCD", 9), Lng("CounterCD9")},
                         {Primary("CodiceConPrefisso", {"Prefisso", "Codice"}),
                          Plain("TitoloNormalizzato", {"TitoloNormalizzato"})}});
    // Read only by routines nothing calls; kept so the catalogue is complete.
    db.tables.push_back({"Tabella_Dei_Media",
                         {Txt("Tipo", 1), Txt("Ogg1", 15), Txt("Ogg2", 15), Txt("Tit_Corto", 100)},
                         {Plain("Ogg2", {"Tipo", "Ogg2"})}});
    // AGeo.mdb and ASto.mdb also have a table called Immagini, each with different columns, so a
    // table name means something only together with its database.
    db.tables.push_back({"Immagini",
                         {Lng("Codice"), Code("LinkTarget"), Txt("Descrizione")},
                         {Primary("Codice", {"Codice"})}});
    db.tables.push_back({"LinkTimeline",
                         {Code("LinkTarget"), Txt("DescrizioneLink")},
                         {Plain("LinkTarget", {"LinkTarget"})}});
    return db;
}

DatabaseSchema MakeChronology() {
    DatabaseSchema db;
    db.file_name = "0_Cronol.mdb";
    // Contatore is a plain Long, not a Counter, so whoever writes a row must supply a distinct
    // value. Anno allows duplicates because several events can share a year.
    db.tables.push_back({"Cronologia",
                         {Lng("Contatore"), Lng("Anno"), Memo("Testo_Evento")},
                         {Primary("Contatore", {"Contatore"}), Plain("Anno", {"Anno"})}});
    db.tables.push_back({"Tabtematica", {Txt("Cmon", 10), Txt("Tmon", 100)}, {Plain("Cmon", {"Cmon"})}});
    return db;
}

// The two dictionary tables get the same shape from here, so they cannot drift apart. The index on
// VoceNormalizzata is not unique: different headwords may normalise to the same text.
TableDef DictionaryTable(std::string name) {
    // "Parole" covers the normalised headword; Contatore follows its order.
    return {std::move(name),
            {Lng("Contatore"), Txt("Voce", 100), Txt("VoceNormalizzata", 100), Memo("Corpo")},
            {Primary("PrimaryKey", {"Contatore"}), Plain("Parole", {"VoceNormalizzata"})}};
}

DatabaseSchema MakeDictionary() {
    DatabaseSchema db;
    db.file_name = "0_Dizion.mdb";
    db.tables.push_back(DictionaryTable("Tabella_Dizionario_Italiano"));
    db.tables.push_back(DictionaryTable("Tabella_Sinonimi_Contrari"));
    return db;
}

// The file name is a pattern, not a real name: "<n>" must be replaced by the disc number before a
// file is opened, giving for example "3_Lemmario.mdb". One schema thus describes the index of
// every disc.
DatabaseSchema MakeArticleIndex() {
    DatabaseSchema db;
    db.file_name = "<n>_Lemmario.mdb";
    db.tables.push_back({"Lemmario",
                         {Prefix("Prefisso"), Code("Codice"), Lng("StartOffset"), Lng("LenTestoCompresso"),
                          Lng("LenTestoDecompresso")},
                         {Primary("CodiceConPrefisso", {"Prefisso", "Codice"})}});
    return db;
}

DatabaseSchema MakeGeographic() {
    DatabaseSchema db;
    db.file_name = "AGeo.mdb";
    db.tables.push_back({"Immagini",
                         {Lng("Codice"), Txt("Descrizione", 100), Txt("NomeFileImmagine", 50), Txt("Livello", 50),
                          Code("LinkTarget")},
                         {Primary("Codice", {"Codice"}), Plain("Livello", {"Livello"})}});
    // Areas are numbered per image, so (3, 1) and (4, 1) are different rows even though the
    // primary index is called CodiceArea. LinkTarget is 30 characters wide here and has no prefix
    // column beside it.
    db.tables.push_back({"LinkSuImmagini",
                         {Lng("CodiceImmagine"), Lng("CodiceArea"), Memo("CoordinateVertici"),
                          Txt("DescrizioneLink", 100), Int("LinkType"), Txt("LinkTarget", 30)},
                         {Primary("CodiceArea", {"CodiceImmagine", "CodiceArea"}),
                          Plain("descrizione", {"DescrizioneLink"})}});
    // Descrizione is unique without being the primary key, so a name leads to exactly one image
    // and area, and a second row with the same name is refused.
    db.tables.push_back({"ElementiGeografici",
                         {Txt("Descrizione", 100), Lng("CodiceImmagine"), Lng("CodiceArea")},
                         {Unique("Descrizione", {"Descrizione"})}});
    return db;
}

DatabaseSchema MakeHistorical() {
    DatabaseSchema db;
    db.file_name = "ASto.mdb";
    db.tables.push_back({"Struttura",
                         {Lng("Codice"), Txt("Descrizione", 100), Code("CodiceTesto"), Prefix("PrefissoTesto"),
                          Txt("CodicePerCarta", 20)},
                         {Primary("Codice", {"Codice"})}});
    // One row per map; the saved queries below select a structure type from it.
    db.tables.push_back({"Carte",
                         {Lng("Codice"), Txt("Tipologia", 2), Txt("Livello", 50), Txt("DescrizioneStruttura", 100),
                          Txt("NomeFileTesto", 50), Txt("NomeFileLegenda", 50), Txt("NomeFileTavolaSinottica", 50)},
                         {Primary("Codice", {"Codice"})}});
    // One map has many layers, told apart by CodiceDescrizioneLayer within the same Codice. The
    // saved queries below name these columns in their SQL, so a rename must be made in both
    // places.
    db.tables.push_back({"Layers",
                         {Lng("Codice"), Lng("CodiceDescrizioneLayer"), Txt("NomeFileImmagineLayer", 50),
                          Int("NumPulsante"), Bool("Trasparenza"), Bool("VisibilitàIniziale"),
                          Txt("DescrizioneForzata", 100)},
                         {Primary("CodiceLayer", {"Codice", "CodiceDescrizioneLayer"})}});
    db.tables.push_back({"DescrizioneLayer",
                         {Int("NumPulsante"), Txt("DescrizioneLayer", 100), Lng("OrdineVisualizzazione")},
                         {Primary("NumPulsante", {"NumPulsante"})}});
    // Without a unique index, one CodicePerCarta can list several media. Its width of 20 matches
    // the column of the same name in Struttura.
    db.tables.push_back({"Immagini",
                         {Txt("CodicePerCarta", 20), Code("CodiceMedia")},
                         {Plain("CodicePerCarta", {"CodicePerCarta"})}});
    const std::pair<const char*, const char*> kTypes[] = {
        {"Geografico", "GE"}, {"Tematico", "TE"}, {"Cronologico", "CR"}, {"Altro", "AL"}};
    // Each type yields two queries, eight in all. For "Tematico" they are
    // StrutturaApertaTematicoFinoPrimoLayer and StrutturaApertaTematico, both filtered on 'TE'.
    for (const auto& [word, type] : kTypes) {
        // The leading space is needed: the clause is glued straight onto the last word of each
        // statement, and without it "Carte" would run into "WHERE".
        const std::string where = std::string(" WHERE Carte.Tipologia = '") + type + "'";
        // Reads Carte alone, so it returns one row per map, including maps that have no layers.
        db.queries.push_back(
            {std::string("StrutturaAperta") + word + "FinoPrimoLayer",
             "SELECT Carte.Codice, Carte.DescrizioneStruttura, Carte.Livello, Carte.NomeFileTesto FROM Carte" +
                 where});
        // The inner join returns one row per layer and repeats the map's columns: a map with three
        // layers gives three rows, and a map with none is absent. No ORDER BY is given, so the row
        // order is not fixed.
        db.queries.push_back(
            {std::string("StrutturaAperta") + word,
             "SELECT Carte.Codice, Carte.Livello, Layers.CodiceDescrizioneLayer, Carte.DescrizioneStruttura, "
             "Layers.NomeFileImmagineLayer, Carte.NomeFileLegenda, Carte.NomeFileTavolaSinottica, "
             "Layers.NumPulsante, Layers.Trasparenza, Layers.[VisibilitàIniziale], Layers.DescrizioneForzata "
             "FROM Carte INNER JOIN Layers ON Carte.Codice = Layers.Codice" +
                 where});
    }
    return db;
}

DatabaseSchema MakeThematic() {
    DatabaseSchema db;
    db.file_name = "ctem.mdb";
    // Codice has a plain index and the table has no primary key, so codes may repeat, unlike in
    // the Struttura table of ASto.mdb.
    db.tables.push_back({"Struttura",
                         {Lng("Codice"), Txt("Descrizione", 100), Txt("Livello", 50), Txt("NomeFileCarta", 50),
                          Txt("NomeFileLegenda", 50), Txt("TitoloCartaELegenda", 100), Code("CodiceTesto"),
                          Prefix("PrefissoTesto")},
                         {Plain("Codice", {"Codice"})}});
    return db;
}

DatabaseSchema MakeHumanBody() {
    DatabaseSchema db;
    db.file_name = "ACOR.mdb";
    db.tables.push_back({"Struttura",
                         {Lng("Ctr"), Int("Livello"), Txt("Descrizione", 100), Txt("FileQTVR", 50),
                          Lng("ID2Iniziale")},
                         {Primary("Ctr", {"Ctr"})}});
    // The primary index is named ID but covers ID and ID2, so ID alone can match several rows.
    db.tables.push_back({"Lemmi",
                         {Lng("ID"), Lng("ID2"), Txt("ToolTip", 100), Memo("Corpo")},
                         {Primary("ID", {"ID", "ID2"})}});
    return db;
}

}  // namespace

// Compares names exactly, including case, and looks at tables only, so the name of a saved query
// gives nullptr. The pointer leads into the tables vector and stays valid only while that vector
// is left unchanged.
const TableDef* DatabaseSchema::Find(const std::string& table) const {
    for (const auto& t : tables) {
        if (t.name == table) return &t;
    }
    return nullptr;
}

// Each accessor builds its schema on the first call and returns the same object afterwards. The
// language makes that first construction thread-safe, and building on demand avoids depending on
// the initialisation order of other static objects. The references stay valid until static objects
// are destroyed at exit.
const DatabaseSchema& MainDatabaseSchema() { static const DatabaseSchema s = MakeMain(); return s; }
const DatabaseSchema& ChronologyDatabaseSchema() { static const DatabaseSchema s = MakeChronology(); return s; }
const DatabaseSchema& DictionaryDatabaseSchema() { static const DatabaseSchema s = MakeDictionary(); return s; }
const DatabaseSchema& ArticleIndexSchema() { static const DatabaseSchema s = MakeArticleIndex(); return s; }
const DatabaseSchema& GeographicAtlasSchema() { static const DatabaseSchema s = MakeGeographic(); return s; }
const DatabaseSchema& HistoricalAtlasSchema() { static const DatabaseSchema s = MakeHistorical(); return s; }
const DatabaseSchema& ThematicMapsSchema() { static const DatabaseSchema s = MakeThematic(); return s; }
const DatabaseSchema& HumanBodyAtlasSchema() { static const DatabaseSchema s = MakeHumanBody(); return s; }

// The pointers refer to the accessors' static objects, so the caller must not delete them. The
// three installation databases come first, then the five kept on each disc. A caller that opens
// files by file_name must handle the "<n>" pattern of the article index.
std::vector<const DatabaseSchema*> AllSchemas() {
    return {&MainDatabaseSchema(),   &ChronologyDatabaseSchema(), &DictionaryDatabaseSchema(),
            &ArticleIndexSchema(),   &GeographicAtlasSchema(),    &HistoricalAtlasSchema(),
            &ThematicMapsSchema(),   &HumanBodyAtlasSchema()};
}

}  // namespace vek::sample
