// Every SQL text the program sends, run on a small database of the program's own tables,
// each answering the rows Jet answers. Outside values go in through "?".
#include "TestDb.h"

namespace vek::jet {
namespace {

using testing::ExpectVbError;
using testing::TempDir;

// The size is the third member of FieldDef. Prefix columns in the catalogue pass 4, most codes 12
// and titles 100; a column given without a size holds 50 characters.
FieldDef T(const char* name, int size = 50) { return {name, DataType::Text, size}; }
// A Long column names no size, so the third member of FieldDef keeps its default.
FieldDef L(const char* name) { return {name, DataType::Long}; }

// Builds the tables, indexes and two saved queries that the tests below query, in one database
// file inside `dir`. The caller owns the result and must declare `dir` first, so that the database
// is destroyed before its folder is removed. Expected rows and counts in the tests are written
// against exactly these inserts: adding a row to OGGE_TabellaPivot, Struttura or TLIN_Immagini
// changes a RecordCount checked further down.
std::unique_ptr<Database> MakeCatalogue(const TempDir& dir) {
    auto db = Database::Create(dir.File("0_VEK2002.mdb"), testing::kConnect);
    TableDef pivot{"OGGE_TabellaPivot", {T("Prefisso", 4), T("Codice", 12), T("Titolo", 100), T("TitoloNormalizzato", 100), T("PresenzaCD", 9)}, {}};
    // Adds CounterCD1 to CounterCD9 after the five text columns. SELECT * therefore gives fourteen
    // fields, which is why the expected row for Percorso has eight empty counters before its final
    // 5.
    for (int n = 1; n <= 9; ++n) pivot.fields.push_back({"CounterCD" + std::to_string(n), DataType::Long});
    // The key needs both fields, because L 0001, M 0001 and AMUS 0001 share a code. The rollback
    // test selects this index by name and seeks with a prefix and a code, in that order.
    pivot.indexes.push_back({"CodiceConPrefisso", {{"Prefisso"}, {"Codice"}}, true, true});
    db->CreateTable(pivot);
    // Eight rows. The seven named columns leave the other counters Null. CounterCD9 runs 3, 2, 1
    // over the L rows so that sorting by it differs from insertion order, and it is Null on Altro
    // and Musica, which keeps those two out of the "CounterCD9 >0" filters. CounterCD3 is set on
    // Roma and Mappa alone.
    db->Execute("INSERT INTO OGGE_TabellaPivot (Prefisso, Codice, Titolo, TitoloNormalizzato, PresenzaCD, CounterCD3, CounterCD9) VALUES "
                "('L', '0001', 'Roma', 'roma', '123NNNNN9', 1, 3), "
                "('L', '0002', 'Èra', 'èra', 'NNNNNNNN9', NULL, 2), "
                "('L', '0003', 'Etna', 'etna', 'NNNNNNNN9', NULL, 1), "
                "('M', '0001', 'Mappa', 'mappa', 'N2NNNNNN9', 2, 4), "
                "('PERC', '1000000000', 'Percorso', 'percorso', 'NNNNNNNN9', NULL, 5), "
                "('PERC', '1000000001', 'Sottopercorso', 'sottopercorso', 'NNNNNNNN9', NULL, 6), "
                "('PERC', '2000000000', 'Altro', 'altro', '12NNNNNNN', NULL, NULL), "
                "('AMUS', '0001', 'Musica', 'musica', 'NNNNNNNN9', NULL, NULL)");
    // The related-objects query joins through the two CodicePadre columns and not through the
    // CodiceOggetto ones, so those are the values that decide its result. The index covers the
    // container side and is not unique, since one container may hold several objects.
    db->CreateTable({"OGGE_Relazioni", {T("PrefissoOggettoContenitore", 4), T("CodiceOggettoContenitore", 12), T("PrefissoOggettoContenuto", 4),
                                        T("CodiceOggettoContenuto", 12), T("CodicePadreContenitore", 12), T("CodicePadreContenuto", 12)},
                     {{"CodicePadreContenitore", {{"PrefissoOggettoContenitore"}, {"CodicePadreContenitore"}}, false, false}}});
    db->Execute("INSERT INTO OGGE_Relazioni VALUES "
                "('L', '0001', 'M', '0001', '0001', '0001'), "   // Roma contains Mappa
                "('M', '0001', 'L', '0003', '0001', '0003'), "   // Mappa contains Etna
                "('l', '0002', 'M', '0001', '0002', '0001')");   // Èra contains Mappa (prefix in lower case)
    db->CreateTable({"MEDI_Mediateca", {T("Prefisso", 4), T("Codice", 12), T("TipoLivello1", 1), T("SottoTipoLivello1", 1), T("ImmagineDiSupporto"), {"Didascalia", DataType::Memo}},
                     {{"CodiceConPrefisso", {{"Prefisso"}, {"Codice"}}, true, true}}});
    // Only Mappa has a media row. A LEFT JOIN from the pivot table gives Null for the other seven
    // objects, and a condition on TipoLivello1 then drops them.
    db->Execute("INSERT INTO MEDI_Mediateca VALUES ('M', '0001', 'I', NULL, 'img1', 'Una mappa')");
    db->CreateTable({"OGGE_Temi", {T("Prefisso", 4), T("Codice", 12), T("Livello1", 2), T("Livello2", 2), T("Livello3", 2)}, {}});
    // Roma and Mappa share the first two levels and differ in the third, so a filter on level 1 =
    // '01' finds both while one on 01, 01, 01 finds Roma alone. Etna sits under '02'.
    db->Execute("INSERT INTO OGGE_Temi VALUES ('L', '0001', '01', '01', '01'), ('M', '0001', '01', '01', '02'), ('L', '0003', '02', '01', '01')");
    db->CreateTable({"TEMI_Livello1", {T("Livello1", 2), T("Descrizione"), L("Ordinamento")}, {}});
    db->CreateTable({"TEMI_Livello2", {T("Livello1", 2), T("Livello2", 2), T("Descrizione"), L("Ordinamento")}, {}});
    db->CreateTable({"TEMI_Livello3", {T("Livello1", 2), T("Livello2", 2), T("Livello3", 2), T("Descrizione"), L("Ordinamento")}, {}});
    // Ordinamento runs against the codes: '02' comes first with 1 and '01' second with 2. A theme
    // tree sorted by code instead of by Ordinamento would therefore fail its case.
    db->Execute("INSERT INTO TEMI_Livello1 VALUES ('01', 'Storia', 2), ('02', 'Geografia', 1)");
    db->Execute("INSERT INTO TEMI_Livello2 VALUES ('01', '01', 'Antica', 1), ('02', '01', 'Vulcani', 1)");
    // Within 01/01 the order is reversed as well, so Carte (1) must come before Roma antica (2)
    // although its code is higher.
    db->Execute("INSERT INTO TEMI_Livello3 VALUES ('01', '01', '01', 'Roma antica', 2), ('01', '01', '02', 'Carte', 1), ('02', '01', '01', 'Sicilia', 1)");
    db->CreateTable({"OGGE_TemiPerGlossario", {T("Livello1", 2), T("Livello2", 2), T("Livello3", 2)}, {}});
    // Theme 01/01/02 is left out, so the glossary theme list has two rows where TEMI_Livello3 has
    // three.
    db->Execute("INSERT INTO OGGE_TemiPerGlossario VALUES ('01', '01', '01'), ('02', '01', '01')");
    db->CreateTable({"OGGE_Glossario", {T("Prefisso", 4), T("Codice", 12), T("Titolo", 100), T("TitoloNormalizzato", 100), T("PresenzaCD", 9), L("CounterCD9")}, {}});
    // Etna has a Null CounterCD9 and belongs to theme 02, so the glossary case for 01/01 is left
    // with Roma.
    db->Execute("INSERT INTO OGGE_Glossario VALUES ('L', '0001', 'Roma', 'roma', '123NNNNN9', 3), ('L', '0003', 'Etna', 'etna', 'NNNNNNNN9', NULL)");
    db->CreateTable({"ATLA_StrutturaPagina", {T("Prefisso", 4), T("Codice", 12), T("Titolo", 100), L("Livello"), T("PrefissoPulsante2", 4), T("CodicePulsante2", 12)},
                     {{"CodiceConPrefisso", {{"Prefisso"}, {"Codice"}}, false, false}, {"Livello", {{"Prefisso"}, {"Livello"}}, false, false}}});
    // Page two has its prefix in lower case and the lowest Livello, and page three has Null in
    // both button columns. The start-up query compares PrefissoPulsante2 with 'M', which Null does
    // not satisfy, so it returns page one alone. Joins with the pivot table also give one page,
    // because the pivot table has a single AMUS row, 0001.
    db->Execute("INSERT INTO ATLA_StrutturaPagina VALUES ('AMUS', '0001', 'Pagina uno', 2, 'M', '0001'), ('amus', '0002', 'Pagina due', 1, 'L', '0001'), "
                "('AMUS', '0003', 'Pagina tre', 3, NULL, NULL)");
    db->CreateTable({"ATLA_OggettiCollegati", {T("PrefissoAtlante", 4), T("CodiceAtlante", 12), T("PrefissoOggetto", 4), T("CodiceOggetto", 12), {"MostraDidascalia", DataType::Boolean}}, {}});
    db->Execute("INSERT INTO ATLA_OggettiCollegati VALUES ('AMUS', '0002', 'L', '0001', True), ('AMUS', '0001', 'M', '0001', False)");
    db->CreateTable({"ATLA_StrutturaAtlante", {T("Prefisso", 4), T("Pulsante1"), T("Testo1")}, {}});
    db->Execute("INSERT INTO ATLA_StrutturaAtlante VALUES ('AMUS', 'P1', 'T1'), ('AGEO', 'G1', 'GT1')");
    db->CreateTable({"Mediateche", {{"Id", DataType::Counter}, T("PrefissoAmbiente", 4), T("Titolo"), T("TitoloNormalizzato")}, {}});
    // Id is not in the column list, so the counter fills it in insertion order: Zeta 1, Alfa 2,
    // Beta 3. Sorting AMUS by title then gives Id 2 before Id 1.
    db->Execute("INSERT INTO Mediateche (PrefissoAmbiente, Titolo, TitoloNormalizzato) VALUES ('AMUS', 'Zeta', 'zeta'), ('AMUS', 'Alfa', 'alfa'), ('AGEO', 'Beta', 'beta')");
    db->CreateTable({"TLIN_Immagini", {T("Prefisso", 4), T("Codice", 4), T("NomeFileImmagine")}, {}});
    db->Execute("INSERT INTO TLIN_Immagini VALUES ('TST', '0001', 'a.bmp'), ('tst', '0002', 'b.bmp'), ('TAR', '0001', 'c.bmp')");
    db->CreateTable({"TLIN_Link", {T("Prefisso", 4), T("Codice", 4), L("CodiceArea"), T("LinkTarget")}, {}});
    // CodiceArea falls as Codice rises in the TST rows, so the timeline case must return 0001
    // (area 1) before 0002 (area 2). Row 0003 matches the prefix but neither of the two codes
    // asked for.
    db->Execute("INSERT INTO TLIN_Link VALUES ('TST', '0002', 2, 'x'), ('TST', '0001', 1, 'y'), ('TST', '0003', 0, 'z'), ('TAR', '0001', 0, 'w')");
    db->CreateTable({"Immagini", {L("Codice"), T("Descrizione"), L("Livello"), T("LinkTarget"), T("CodicePerCarta", 8)}, {}});
    // -1 is an ordinary key here, and LinkSuImmagini refers to it. 'C1' and 'c1' differ in case
    // alone, so a search on CodicePerCarta must return both Mondo and Francia.
    db->Execute("INSERT INTO Immagini VALUES (-1, 'Mondo', 0, NULL, 'C1'), (7, 'Italia', 1, 'L0001', 'C2'), (8, 'Francia', 1, NULL, 'c1')");
    db->CreateTable({"LinkSuImmagini", {L("CodiceImmagine"), L("CodiceArea"), T("DescrizioneLink")}, {}});
    db->Execute("INSERT INTO LinkSuImmagini VALUES (-1, 1, 'Europa'), (7, 2, 'Lazio'), (-1, 3, 'Asia')");
    db->CreateTable({"ElementiGeografici", {T("Descrizione"), L("CodiceImmagine"), L("CodiceArea")}, {}});
    // The three names tell a language-aware sort from a sort by character code. With case and
    // accent set aside they order as adige, alpi, tevere; by character code 'Tevere' would come
    // first and 'Àdige' last.
    db->Execute("INSERT INTO ElementiGeografici VALUES ('Tevere', 7, 2), ('alpi', -1, -1), ('Àdige', 7, 3)");
    db->CreateTable({"Struttura", {L("Codice"), T("Descrizione"), L("Livello"), L("Ctr"), T("NomeFileTesto")}, {}});
    // NomeFileTesto holds an empty text, a file name and Null. The condition <> '' keeps just row
    // 2: the empty text equals '', and a comparison with Null does not yield true.
    db->Execute("INSERT INTO Struttura VALUES (1, 'Zona', 1, 2, ''), (2, 'area', 2, 1, 'a.rtf'), (3, 'Bosco', 1, 3, NULL)");
    db->CreateTable({"DescrizioneLayer", {L("NumPulsante"), T("DescrizioneLayer")}, {}});
    // The row numbered 0 is there to be dropped by "NumPulsante > 0".
    db->Execute("INSERT INTO DescrizioneLayer VALUES (2, 'Fiumi'), (0, 'Nascosto'), (1, 'Città')");
    db->CreateTable({"Layers", {L("Codice"), L("Livello"), T("CodiceDescrizioneLayer"), T("NomeFileImmagineLayer")}, {}});
    // Two layers share Codice 1 and Livello 1, so the second sort key decides between them: 'a'
    // must come before 'Z', which a sort by character code would reverse.
    db->Execute("INSERT INTO Layers VALUES (1, 2, 'B', 'l1.gif'), (1, 1, 'Z', 'l2.gif'), (1, 1, 'a', 'l3.gif'), (2, 1, 'A', 'l4.gif')");
    // A saved query that later cases read like a table. It renames Descrizione to
    // DescrizioneStruttura, the name those cases sort by, and it leaves out Ctr, so its rows have
    // four fields where Struttura has five.
    db->CreateQuery("StrutturaApertaGeograficoFinoPrimoLayer",
                    "SELECT Struttura.Codice, Struttura.Descrizione AS DescrizioneStruttura, Struttura.Livello, Struttura.NomeFileTesto FROM Struttura;");
    // The derived table has one row, so the comma join adds a constant column to each layer
    // without multiplying the rows. The constant True reads back as -1, while a stored Boolean
    // column such as MostraDidascalia reads back as True or False.
    db->CreateQuery("LayerGeografico", "SELECT Layers.*, [VisibilitàIniziale] FROM Layers, (SELECT True AS VisibilitàIniziale);");
    db->CreateTable({"Lemmi", {L("ID"), L("ID2"), T("ToolTip")}, {}});
    db->Execute("INSERT INTO Lemmi VALUES (1, 20, 'b'), (1, 10, 'a'), (2, 5, 'c')");
    db->CreateTable({"Tabella_Dei_Media", {T("Tipo", 1), T("Ogg1"), T("Ogg2", 4), T("Tit_Corto")}, {}});
    db->Execute("INSERT INTO Tabella_Dei_Media VALUES ('I', 'x', '0001', 'uno'), ('i', 'y', '0001', 'due'), ('V', 'z', '0001', 'tre')");
    db->CreateTable({"LinkTimeline", {T("LinkTarget"), T("DescrizioneLink")}, {}});
    db->Execute("INSERT INTO LinkTimeline VALUES ('L0001', 'Roma'), ('l0001', 'roma bis')");
    db->CreateTable({"Tabtematica", {T("Cmon"), T("Tmon")}, {}});
    // The row ('01', 'a') is there twice, so the DISTINCT case must return two rows out of three.
    db->Execute("INSERT INTO Tabtematica VALUES ('02', 'b'), ('01', 'a'), ('01', 'a')");
    return db;
}

// Reads from the current record to the end and leaves the recordset at Eof, so a second call on it
// would return nothing. An empty recordset gives an empty vector. A row with the fields 7, 2 and
// Lazio becomes "7|2|Lazio".
std::vector<std::string> Rows(Recordset& rs) {
    std::vector<std::string> out;
    for (; !rs.Eof(); rs.MoveNext()) {
        std::string row;
        // The separator goes before each field but the first, so a trailing empty field still
        // shows as a final "|". Null and empty text look the same here: in the Struttura cases
        // Bosco (Null) and Zona (empty) both end that way. A case that must tell them apart needs
        // a condition in its SQL.
        for (int i = 0; i < rs.FieldCount(); ++i) row += (i ? "|" : "") + rs.GetField(i).AsString();
        out.push_back(row);
    }
    return out;
}

// One query with its input and its expected answer. Both lists are positional.
struct SqlCase {
    std::string sql;
    // Values for the "?" markers in the order they appear in the text; empty when there are none.
    std::vector<Value> params;
    // Compared as a sequence, so row order counts even for queries without ORDER BY. Those cases
    // expect insertion order.
    std::vector<std::string> rows;
};

// Expected rows of the filter cases follow this column order: PresenzaCD comes before Titolo and
// CounterCD9 is last. Changing the list means rewriting those strings.
const std::string kPivotList = "OGGE_TabellaPivot.Prefisso, OGGE_TabellaPivot.Codice, OGGE_TabellaPivot.PresenzaCD, "
                               "OGGE_TabellaPivot.Titolo, OGGE_TabellaPivot.TitoloNormalizzato, OGGE_TabellaPivot.CounterCD9";
// The first half finds the containers of an object and the second its contents, so the same prefix
// and code are passed twice. For M 0001 the first half gives Roma and Èra and the second gives
// Etna. UNION without ALL also merges an object found by both halves, and the ORDER BY at the end
// sorts the combined result.
const std::string kRelated =
    std::string("SELECT OGGE_TabellaPivot.Prefisso, OGGE_TabellaPivot.Codice, OGGE_TabellaPivot.TitoloNormalizzato,OGGE_TabellaPivot.Titolo, OGGE_TabellaPivot.PresenzaCD ") +
    " FROM OGGE_TabellaPivot INNER JOIN OGGE_Relazioni ON (OGGE_TabellaPivot.Codice = OGGE_Relazioni.CodicePadreContenitore) AND (OGGE_TabellaPivot.Prefisso = OGGE_Relazioni.PrefissoOggettoContenitore) " +
    " WHERE (((OGGE_Relazioni.PrefissoOggettoContenuto) = ?) And ((OGGE_Relazioni.CodicePadreContenuto) = ?)) " + " UNION " +
    " SELECT OGGE_TabellaPivot.Prefisso, OGGE_TabellaPivot.Codice, OGGE_TabellaPivot.TitoloNormalizzato,OGGE_TabellaPivot.Titolo, OGGE_TabellaPivot.PresenzaCD " +
    " FROM OGGE_TabellaPivot INNER JOIN OGGE_Relazioni ON (OGGE_TabellaPivot.Codice = OGGE_Relazioni.CodicePadreContenuto) AND (OGGE_TabellaPivot.Prefisso = OGGE_Relazioni.PrefissoOggettoContenuto) " +
    " WHERE (((OGGE_Relazioni.PrefissoOggettoContenitore) = ?) And ((OGGE_Relazioni.CodicePadreContenitore) = ?))" +
    " ORDER BY OGGE_TabellaPivot.TitoloNormalizzato";

// The cases are all SELECTs, so they can share one database and their order does not matter. Text
// parameters are often given in another case than the stored value ("i" for 'I', "amus" for
// 'AMUS') to check that equality ignores case in bound values as well as in joins.
TEST(Translation, EverySqlTextOfTheProgramAnswersAsJet) {
    TempDir dir;
    auto db = MakeCatalogue(dir);
    const std::vector<SqlCase> cases = {
        // Start-up corrections.
        {"SELECT * From ATLA_StrutturaPagina WHERE (((ATLA_StrutturaPagina.Prefisso)='AMUS') AND ((ATLA_StrutturaPagina.PrefissoPulsante2)='M'));",
         {}, {"AMUS|0001|Pagina uno|2|M|0001"}},
        // Related objects: containers and contents of Mappa, by title ("èra" sorts as "era");
        // text equality ignores case.
        {kRelated, {"M", "0001", "M", "0001"}, {"L|0002|èra|Èra|NNNNNNNN9", "L|0003|etna|Etna|NNNNNNNN9", "L|0001|roma|Roma|123NNNNN9"}},
        // Theme tree, nested joins ordered by the three levels.
        {"SELECT TEMI_Livello1.Livello1, TEMI_Livello1.Descrizione, TEMI_Livello1.Ordinamento, TEMI_Livello2.Livello2, TEMI_Livello2.Descrizione, TEMI_Livello2.Ordinamento, TEMI_Livello3.Livello3, TEMI_Livello3.Descrizione, TEMI_Livello3.Ordinamento FROM (TEMI_Livello1 INNER JOIN TEMI_Livello2 ON TEMI_Livello1.Livello1 = TEMI_Livello2.Livello1) INNER JOIN TEMI_Livello3 ON (TEMI_Livello1.Livello1 = TEMI_Livello3.Livello1) AND (TEMI_Livello2.Livello2 = TEMI_Livello3.Livello2) AND (TEMI_Livello2.Livello1 = TEMI_Livello3.Livello1) ORDER BY TEMI_Livello1.Ordinamento, TEMI_Livello2.Ordinamento, TEMI_Livello3.Ordinamento;",
         {}, {"02|Geografia|1|01|Vulcani|1|01|Sicilia|1", "01|Storia|2|01|Antica|1|02|Carte|1", "01|Storia|2|01|Antica|1|01|Roma antica|2"}},
        // Filter: all objects present on disc 9, by counter.
        {" SELECT " + kPivotList + "   FROM OGGE_TabellaPivot  WHERE  (CounterCD9 >0) ORDER BY OGGE_TabellaPivot.CounterCD9;", {},
         {"L|0003|NNNNNNNN9|Etna|etna|1", "L|0002|NNNNNNNN9|Èra|èra|2", "L|0001|123NNNNN9|Roma|roma|3", "M|0001|N2NNNNNN9|Mappa|mappa|4",
          "PERC|1000000000|NNNNNNNN9|Percorso|percorso|5", "PERC|1000000001|NNNNNNNN9|Sottopercorso|sottopercorso|6"}},
        // Filter by type, with the media table.
        {"SELECT DISTINCT " + kPivotList + "  FROM OGGE_TabellaPivot LEFT JOIN MEDI_Mediateca ON (OGGE_TabellaPivot.Codice = MEDI_Mediateca.Codice) AND (OGGE_TabellaPivot.Prefisso = MEDI_Mediateca.Prefisso)  WHERE  (MEDI_Mediateca.TipoLivello1 = ?)  AND  (CounterCD3 >0) ORDER BY OGGE_TabellaPivot.CounterCD9;",
         {"i"}, {"M|0001|N2NNNNNN9|Mappa|mappa|4"}},
        // Filter by theme and type.
        {"SELECT DISTINCT " + kPivotList + "  FROM (OGGE_TabellaPivot LEFT JOIN MEDI_Mediateca ON (OGGE_TabellaPivot.Codice = MEDI_Mediateca.Codice) AND (OGGE_TabellaPivot.Prefisso = MEDI_Mediateca.Prefisso)) INNER JOIN OGGE_Temi ON (OGGE_TabellaPivot.Codice = OGGE_Temi.Codice) AND (OGGE_TabellaPivot.Prefisso = OGGE_Temi.Prefisso)  WHERE  (OGGE_TabellaPivot.Prefisso = ?)  AND  ( OGGE_Temi.Livello1=? AND OGGE_Temi.Livello2= ? AND  OGGE_Temi.Livello3= ? )  AND  (CounterCD9 >0) ORDER BY OGGE_TabellaPivot.CounterCD9;",
         {"l", "01", "01", "01"}, {"L|0001|123NNNNN9|Roma|roma|3"}},
        // Filter by theme without type: the old comma join.
        {" SELECT DISTINCT " + kPivotList + "  From OGGE_TabellaPivot, OGGE_Temi  WHERE  (OGGE_TabellaPivot.Prefisso=[OGGE_Temi].[Prefisso] AND OGGE_TabellaPivot.Codice=[OGGE_Temi].[Codice])  AND  ( OGGE_Temi.Livello1=? )  AND  (CounterCD9 >0) ORDER BY OGGE_TabellaPivot.CounterCD9;",
         {"01"}, {"L|0001|123NNNNN9|Roma|roma|3", "M|0001|N2NNNNNN9|Mappa|mappa|4"}},
        // Glossary themes.
        {"SELECT OGGE_TemiPerGlossario.Livello1, TEMI_Livello1.Descrizione, OGGE_TemiPerGlossario.Livello2, TEMI_Livello2.Descrizione, OGGE_TemiPerGlossario.Livello3, TEMI_Livello3.Descrizione  FROM (TEMI_Livello2 INNER JOIN (OGGE_TemiPerGlossario INNER JOIN TEMI_Livello1 ON OGGE_TemiPerGlossario.Livello1 = TEMI_Livello1.Livello1) ON (TEMI_Livello2.Livello2 = OGGE_TemiPerGlossario.Livello2) AND (TEMI_Livello2.Livello1 = OGGE_TemiPerGlossario.Livello1)) INNER JOIN TEMI_Livello3 ON (OGGE_TemiPerGlossario.Livello3 = TEMI_Livello3.Livello3) AND (OGGE_TemiPerGlossario.Livello2 = TEMI_Livello3.Livello2) AND (OGGE_TemiPerGlossario.Livello1 = TEMI_Livello3.Livello1) ORDER BY OGGE_TemiPerGlossario.Livello1;",
         {}, {"01|Storia|01|Antica|01|Roma antica", "02|Geografia|01|Vulcani|01|Sicilia"}},
        // Glossary entries.
        {" SELECT DISTINCT OGGE_Glossario.Prefisso, OGGE_Glossario.Codice, OGGE_Glossario.Titolo, OGGE_Glossario.TitoloNormalizzato, OGGE_Glossario.PresenzaCD, OGGE_Glossario.CounterCD9 FROM (OGGE_Glossario INNER JOIN OGGE_Temi ON (OGGE_Glossario.Codice = OGGE_Temi.Codice) AND (OGGE_Glossario.Prefisso = OGGE_Temi.Prefisso)) INNER JOIN OGGE_TemiPerGlossario ON (OGGE_Temi.Livello3 = OGGE_TemiPerGlossario.Livello3) AND (OGGE_Temi.Livello2 = OGGE_TemiPerGlossario.Livello2) AND (OGGE_Temi.Livello1 = OGGE_TemiPerGlossario.Livello1)  WHERE (((OGGE_Glossario.CounterCD9) Is Not Null)) AND   ( ((OGGE_Temi.Livello1)=?)  AND ((OGGE_Temi.Livello2)=?) ) ORDER BY OGGE_Glossario.TitoloNormalizzato;",
         {"01", "01"}, {"L|0001|Roma|roma|123NNNNN9|3"}},
        // Geographic atlas.
        {"Select * from  ElementiGeografici order by Descrizione", {}, {"Àdige|7|3", "alpi|-1|-1", "Tevere|7|2"}},
        {"SELECT * FROM LinkSuImmagini WHERE CodiceImmagine = -1", {}, {"-1|1|Europa", "-1|3|Asia"}},
        {"SELECT * FROM Immagini WHERE Codice = 7", {}, {"7|Italia|1|L0001|C2"}},
        {"Select * from Immagini order by Livello", {}, {"-1|Mondo|0||C1", "7|Italia|1|L0001|C2", "8|Francia|1||c1"}},
        {"Select * From Mediateche Where PrefissoAmbiente = ? Order by TitoloNormalizzato", {"amus"}, {"2|AMUS|Alfa|alfa", "1|AMUS|Zeta|zeta"}},
        // Historical atlas: saved queries read as tables.
        {"Select * from StrutturaApertaGeograficoFinoPrimoLayer Where (NomeFileTesto <> '') order by DescrizioneStruttura", {}, {"2|area|2|a.rtf"}},
        {"Select * from StrutturaApertaGeograficoFinoPrimoLayer order by DescrizioneStruttura", {}, {"2|area|2|a.rtf", "3|Bosco|1|", "1|Zona|1|"}},
        {"Select * from LayerGeografico Where Codice = 1 order by Livello, CodiceDescrizioneLayer", {}, {"1|1|a|l3.gif|-1", "1|1|Z|l2.gif|-1", "1|2|B|l1.gif|-1"}},
        {"Select * from Struttura Where Codice = 2 order by Descrizione", {}, {"2|area|2|1|a.rtf"}},
        {"Select * from Struttura order by Descrizione", {}, {"2|area|2|1|a.rtf", "3|Bosco|1|3|", "1|Zona|1|2|"}},
        {"Select * from DescrizioneLayer Where NumPulsante > 0 order by NumPulsante", {}, {"1|Città", "2|Fiumi"}},
        {"Select * from Immagini Where CodicePerCarta = ?", {"C1"}, {"-1|Mondo|0||C1", "8|Francia|1||c1"}},
        {"Select * from Struttura order by Ctr", {}, {"2|area|2|1|a.rtf", "1|Zona|1|2|", "3|Bosco|1|3|"}},
        {"select * from Lemmi order by ID2", {}, {"2|5|c", "1|10|a", "1|20|b"}},
        // Object atlases.
        {"SELECT OGGE_TabellaPivot.Titolo, ATLA_StrutturaPagina.*  FROM OGGE_TabellaPivot INNER JOIN ATLA_StrutturaPagina ON (OGGE_TabellaPivot.Codice = ATLA_StrutturaPagina.Codice) AND (OGGE_TabellaPivot.Prefisso = ATLA_StrutturaPagina.Prefisso)  WHERE OGGE_TabellaPivot.Prefisso = ?  ORDER BY ATLA_StrutturaPagina.Livello; ",
         {"AMUS"}, {"Musica|AMUS|0001|Pagina uno|2|M|0001"}},
        {"SELECT OGGE_TabellaPivot.Titolo,OGGE_TabellaPivot.TitoloNormalizzato, ATLA_StrutturaPagina.*  FROM OGGE_TabellaPivot INNER JOIN ATLA_StrutturaPagina ON (OGGE_TabellaPivot.Codice = ATLA_StrutturaPagina.Codice) AND (OGGE_TabellaPivot.Prefisso = ATLA_StrutturaPagina.Prefisso)  WHERE OGGE_TabellaPivot.Prefisso = ?  ORDER BY OGGE_TabellaPivot.TitoloNormalizzato; ",
         {"amus"}, {"Musica|musica|AMUS|0001|Pagina uno|2|M|0001"}},
        {"SELECT * FROM ATLA_OggettiCollegati  WHERE ATLA_OggettiCollegati.PrefissoAtlante = ?  ORDER BY CodiceAtlante;", {"AMUS"},
         {"AMUS|0001|M|0001|False", "AMUS|0002|L|0001|True"}},
        {"SELECT * FROM ATLA_StrutturaAtlante  WHERE Prefisso = ?;", {"AMUS"}, {"AMUS|P1|T1"}},
        {"Select * from Mediateche", {}, {"1|AMUS|Zeta|zeta", "2|AMUS|Alfa|alfa", "3|AGEO|Beta|beta"}},
        {"SELECT * FROM Tabella_Dei_Media Where Tipo = ? and Ogg2 = ?", {"I", "0001"}, {"I|x|0001|uno", "i|y|0001|due"}},
        // Timeline.
        {"SELECT * FROM TLIN_Immagini WHERE Prefisso = ?", {"TST"}, {"TST|0001|a.bmp", "tst|0002|b.bmp"}},
        {"Select * from TLIN_Link WHERE Prefisso = ? AND (Codice=? or Codice=?) order by CodiceArea", {"TST", "0001", "0002"},
         {"TST|0001|1|y", "TST|0002|2|x"}},
        {"SELECT * FROM LinkTimeline WHERE LinkTarget = ?", {"L0001"}, {"L0001|Roma", "l0001|roma bis"}},
        // Paths: Jet's LIKE wildcards and the Like('...') form.
        {"SELECT * FROM OGGE_TabellaPivot Where Prefisso = 'PERC' AND Codice Like('*000000000') AND PresenzaCD like ? order by Codice;", {"????????9"},
         {"PERC|1000000000|Percorso|percorso|NNNNNNNN9|||||||||5"}},
        {"SELECT DISTINCT Tabtematica.Cmon, Tabtematica.Tmon From Tabtematica ORDER BY Tabtematica.Cmon;", {}, {"01|a", "02|b"}},
    };
    for (const SqlCase& c : cases) {
        // Adds the SQL text to a failure message; without it the loop would not show which case
        // failed.
        SCOPED_TRACE(c.sql);
        auto rs = db->OpenRecordset(c.sql, c.params);
        // EXPECT rather than ASSERT lets the remaining cases run after a mismatch. An exception
        // from OpenRecordset still ends the whole test.
        EXPECT_EQ(Rows(*rs), c.rows);
    }
}

// Stores and searches text that looks like SQL, through parameters. The values must come back
// unchanged and the table must still be there at the end.
TEST(Translation, OutsideValuesWithQuotesStayValues) {
    TempDir dir;
    auto db = MakeCatalogue(dir);
    // The second value is exactly four characters, the full width of Codice.
    db->Execute("INSERT INTO TLIN_Immagini VALUES (?, ?, ?)", {"O'", "' OR", "x'); DROP TABLE TLIN_Immagini; --"});
    // The first case also changes the case of both values, which must still match. In the third,
    // the "?" inside quotes is plain text, so the query takes a single parameter: '?' followed by
    // O' and then '''?' (an apostrophe and a question mark) gives ?O''?. The last case writes the
    // apostrophe inside double quotes, where it needs no doubling.
    const std::vector<SqlCase> cases = {
        {"SELECT NomeFileImmagine FROM TLIN_Immagini WHERE Prefisso = ? AND Codice = ?", {"o'", "' or"}, {"x'); DROP TABLE TLIN_Immagini; --"}},
        {"SELECT Codice FROM TLIN_Immagini WHERE Prefisso = ? ORDER BY Codice", {"' OR '1'='1"}, {}},
        {"SELECT '?' & Prefisso & '''?' FROM TLIN_Immagini WHERE Prefisso = ?", {"O'"}, {"?O''?"}},
        {"SELECT Codice FROM TLIN_Immagini WHERE Prefisso = \"O'\"", {}, {"' OR"}},
    };
    for (const SqlCase& c : cases) {
        SCOPED_TRACE(c.sql);
        // The temporary returned by OpenRecordset lives until the end of this full expression, so
        // Rows can read through the reference.
        EXPECT_EQ(Rows(*db->OpenRecordset(c.sql, c.params)), c.rows);
    }
    // Three rows from the catalogue plus the one inserted here. A bare table name is accepted in
    // place of a SELECT.
    EXPECT_EQ(db->OpenRecordset("TLIN_Immagini")->RecordCount(), 4);
}

// Covers operators, wildcards, comparisons and literals whose meaning differs from other SQL
// dialects. Equality and Like ignore case but keep accents apart: 'èRA' finds Èra, while 'ERA' and
// 'e*' do not. Range comparison follows the sort order instead, so >= 'e' AND < 'f' includes Èra.
TEST(Translation, JetExpressionsAnswerAsJet) {
    TempDir dir;
    auto db = MakeCatalogue(dir);
    // In the first case Null joins as empty text and True as -1. In the second, & binds more
    // loosely than + and *, so 3 & 6 gives 36. Dates count days from 30 December 1899: 31 December
    // is 1, and noon on 1 January 1900 is 2.5. The pattern '####' admits four-digit codes and so
    // drops the ten-digit PERC rows, and '?[!o]*' drops Roma for its second letter.
    const std::vector<SqlCase> cases = {
        {"SELECT 'a' & Null & 1 & 2.5 & True", {}, {"a12.5-1"}},
        {"SELECT 1 + 2 & 3 * 2", {}, {"36"}},
        {"SELECT Titolo FROM OGGE_TabellaPivot WHERE Titolo Like 'e*' ORDER BY Titolo", {}, {"Etna"}},
        {"SELECT Titolo FROM OGGE_TabellaPivot WHERE Titolo Like '[È-F]*' ORDER BY Titolo", {}, {"Èra"}},
        {"SELECT Titolo FROM OGGE_TabellaPivot WHERE Codice Like '####' AND Titolo Like '?[!o]*' ORDER BY Titolo", {}, {"Èra", "Etna", "Mappa", "Musica"}},
        {"SELECT Titolo FROM OGGE_TabellaPivot WHERE Titolo >= 'e' AND Titolo < 'f' ORDER BY Titolo", {}, {"Èra", "Etna"}},
        {"SELECT Titolo FROM OGGE_TabellaPivot WHERE Titolo = 'ERA'", {}, {}},
        {"SELECT Titolo FROM OGGE_TabellaPivot WHERE Titolo = 'èRA'", {}, {"Èra"}},
        {"SELECT [Titolo] FROM [OGGE_TabellaPivot] WHERE [Prefisso] = \"M\"", {}, {"Mappa"}},
        {"SELECT Codice FROM ATLA_OggettiCollegati AS a, (SELECT 1 AS Codice) WHERE a.MostraDidascalia = True", {}, {"1"}},
        {"SELECT CodiceAtlante FROM ATLA_OggettiCollegati WHERE MostraDidascalia = False", {}, {"0001"}},
        {"SELECT #12/31/1899# + 0, #1900-01-01 12:00:00#, 7 Mod 4", {}, {"1|2.5|3"}},
        {"SELECT Descrizione FROM ElementiGeografici ORDER BY Descrizione DESC", {}, {"Tevere", "alpi", "Àdige"}},
        {"SELECT DISTINCTROW Cmon FROM Tabtematica ORDER BY Cmon", {}, {"01", "02"}},
    };
    for (const SqlCase& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(Rows(*db->OpenRecordset(c.sql, c.params)), c.rows);
    }
}

// Checks that a faulty text raises the right error number and that no part of it has run.
TEST(Translation, BadSqlIsAClearErrorAndChangesNothing) {
    TempDir dir;
    auto db = MakeCatalogue(dir);
    // An unknown column is reported as a missing parameter, because Jet takes a name it cannot
    // resolve for one. A single word is looked up as a table name, hence the table error for the
    // bare "Inesistente", while the empty text is a syntax error. A semicolon may end a statement,
    // as in many cases above, but text after it is refused.
    const struct {
        const char* sql;
        int number;
    } cases[] = {
        {"SELECT * FROM Struttura WHERE Descrizione = 'aperta", err::kSyntaxError},
        {"SELECT * FROM Struttura WHERE Descrizione = \"aperta", err::kSyntaxError},
        {"SELECT * FROM [Struttura WHERE Codice = 1", err::kSyntaxError},
        {"SELECT * FROM Struttura WHERE Codice = #31/31/2001#", err::kSyntaxError},
        {"SELECT * FROM Struttura WHERE (Codice = 1", err::kSyntaxError},
        {"SELEZIONA * DA Struttura", err::kSyntaxError},
        {"SELECT * FROM Inesistente", err::kCantFindTable},
        {"SELECT Inesistente FROM Struttura", err::kTooFewParameters},
        {"SELECT * FROM Struttura; DELETE FROM Struttura", err::kTrailingCharacters},
        {"Inesistente", err::kCantFindTable},
        {"", err::kSyntaxError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        // The error must come from OpenRecordset itself, since the lambda reads no rows.
        ExpectVbError(c.number, [&] { db->OpenRecordset(c.sql); });
    }
    // The first DELETE is valid by itself, so the whole text has to be checked before any of it
    // runs.
    ExpectVbError(err::kTrailingCharacters, [&] { db->Execute("DELETE FROM Struttura WHERE Codice = 1; DELETE FROM Struttura"); });
    // A marker without a value is an error; it is not treated as Null.
    ExpectVbError(err::kTooFewParameters, [&] { db->Execute("DELETE FROM Struttura WHERE Codice = ?"); });
    // Struttura still has its three rows. Had the first DELETE above been carried out, there would
    // be two.
    EXPECT_EQ(db->OpenRecordset("Struttura")->RecordCount(), 3);
    // A doubled apostrophe inside a literal is legal.
    EXPECT_EQ(Rows(*db->OpenRecordset("SELECT 'L''isola' AS x")), std::vector<std::string>{"L'isola"});
}

// Uses one recordset, opened before the transaction, to watch changes made through Execute and
// through the recordset itself, and then their undoing.
TEST(Translation, RollbackUndoesChangesAndRecordsetsSeeIt) {
    TempDir dir;
    auto db = MakeCatalogue(dir);
    // Opened by table name rather than by SELECT, because SetIndex and Seek work on an index of
    // the table.
    auto rs = db->OpenRecordset("OGGE_TabellaPivot");
    rs->SetIndex("CodiceConPrefisso");
    db->BeginTrans();
    // Execute returns the number of rows affected, here the three PERC rows.
    EXPECT_EQ(db->Execute("DELETE FROM OGGE_TabellaPivot WHERE Prefisso = ?", {"PERC"}), 3);
    // The new record is filled between AddNew and Update; it is Update that stores it.
    rs->AddNew();
    rs->SetField("Prefisso", "Z");
    rs->SetField("Codice", "9");
    rs->Update();
    // 8 rows less 3 deleted plus 1 added. The recordset sees both changes without being reopened.
    EXPECT_EQ(rs->RecordCount(), 6);
    db->Rollback();
    // The count alone could hide a wrong mix of rows, so the two seeks below check that the added
    // row is gone and a deleted one is back.
    EXPECT_EQ(rs->RecordCount(), 8);
    // Key values follow the field order of the index chosen above: Prefisso, then Codice.
    rs->Seek("=", {"Z", "9"});
    EXPECT_TRUE(rs->NoMatch());
    rs->Seek("=", {"PERC", "1000000000"});
    EXPECT_FALSE(rs->NoMatch());
    db->BeginTrans();
    db->Execute("DELETE FROM Lemmi");
    db->CommitTrans();
    EXPECT_EQ(db->OpenRecordset("Lemmi")->RecordCount(), 0);
    // CommitTrans has closed the transaction, so there is nothing left to roll back and the call
    // must fail.
    ExpectVbError(err::kTransactionError, [&] { db->Rollback(); });
}

}  // namespace
}  // namespace vek::jet
