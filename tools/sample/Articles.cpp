// The encyclopedia articles of the sample edition, eight subjects of eight articles,
// one subject per CD. Markup: paragraphs end at a newline; "== ", "=== ", "==== " open a
// chapter, sub-chapter or paragraph heading; {L:n|text} links article n; {A:PREF:code|text}
// links an atlas or anthology page; {M:code} shows a medium; {F:F1:code|text} is a formula;
// *text* is italic. The texts of the atlases' and anthologies' first pages and maps lie also
// on the disc whose round menu opens that atlas (the art atlas 3, the anthologies 4, the
// thematic maps 5, the historical atlas 6); the texts of their other pages and maps stay on
// their own subject's disc, and the first texts of the art atlas and the historical atlas
// link one of those pages and maps.
#include "Content.h"

namespace vek::sample {

namespace {

// Disc 1: letteratura.
const Article kLetteratura[] = {
    {101, Disc(1) | Disc(4), "Divina Commedia", "001.001.001",
     "Poema in terzine scritto da {L:102|Dante Alighieri} tra il 1304 e il 1321, considerato il capolavoro della "
     "letteratura italiana.\n"
     "== Struttura dell'opera\n"
     "Il poema è diviso in tre cantiche, *Inferno*, *Purgatorio* e *Paradiso*, di trentatré canti ciascuna; un canto "
     "introduttivo porta il totale a cento. Il metro è la terzina incatenata di endecasillabi.\n"
     "{M:10101}\n"
     "== Il viaggio\n"
     "Il poeta, smarrito in una selva oscura, è guidato da Virgilio attraverso l'Inferno e il Purgatorio e da Beatrice "
     "nel Paradiso. Il viaggio è anche un'allegoria del cammino dell'anima verso la salvezza.\n"
     "=== La lingua\n"
     "La scelta del volgare fiorentino contribuì in modo decisivo alla nascita della lingua italiana, come ricorda "
     "anche la voce {L:104|Sonetto}."},
    {102, Disc(1) | Disc(4), "Dante Alighieri", "001.001.001",
     "Poeta fiorentino (1265-1321), autore della {L:101|Divina Commedia} e padre della lingua italiana.\n"
     "== La vita\n"
     "Partecipò alla vita politica del Comune di Firenze tra i guelfi bianchi; esiliato nel 1302, non tornò più in "
     "patria e morì a Ravenna.\n"
     "{M:10102}\n"
     "== Le opere minori\n"
     "Oltre al poema scrisse la *Vita nuova*, il *Convivio*, il trattato latino *De vulgari eloquentia* e la "
     "*Monarchia*. La sua lezione fu raccolta da {L:103|Francesco Petrarca} e da {L:105|Giovanni Boccaccio}."},
    {103, Disc(1), "Francesco Petrarca", "001.001.001",
     "Poeta e umanista (1304-1374), nato ad Arezzo, maestro della lirica d'amore europea.\n"
     "== Il Canzoniere\n"
     "I *Rerum vulgarium fragmenta*, raccolta di 366 componimenti dedicati a Laura, fissarono per secoli il modello "
     "del {L:104|sonetto} e della canzone.\n"
     "{M:10103}\n"
     "== L'umanista\n"
     "Ricercatore instancabile di codici antichi, Petrarca riscoprì le lettere di Cicerone e preparò la strada al "
     "{L:201|Rinascimento}."},
    {104, Disc(1), "Sonetto", "001.001.002",
     "Componimento poetico di quattordici versi endecasillabi, nato in Sicilia nel Duecento.\n"
     "== La forma\n"
     "Il sonetto si compone di due quartine e due terzine; lo schema delle rime più comune è ABAB ABAB CDE CDE.\n"
     "=== Fortuna del sonetto\n"
     "Portato alla perfezione da {L:103|Petrarca}, il sonetto si diffuse in tutta Europa e fu usato anche da "
     "Shakespeare e da {L:107|Leopardi} nelle prove giovanili."},
    {105, Disc(1), "Giovanni Boccaccio", "001.001.001",
     "Scrittore toscano (1313-1375), autore del *Decameron*.\n"
     "== Il Decameron\n"
     "Dieci giovani, fuggiti da Firenze durante la peste del 1348, si raccontano cento novelle in dieci giornate. "
     "L'opera è il modello della prosa narrativa italiana.\n"
     "{M:10105}\n"
     "== Il commentatore di Dante\n"
     "Boccaccio fu il primo a tenere pubbliche letture della {L:101|Commedia}, alla quale diede l'aggettivo divina."},
    {106, Disc(1), "Alessandro Manzoni", "001.001.003",
     "Scrittore milanese (1785-1873), autore dei *Promessi sposi*, il più celebre {L:108|romanzo storico} italiano.\n"
     "== I Promessi sposi\n"
     "Ambientato in Lombardia tra il 1628 e il 1630, narra le vicende di Renzo e Lucia ostacolati da don Rodrigo. "
     "L'edizione definitiva del 1840 fu riscritta nel fiorentino parlato.\n"
     "{M:10106}\n"
     "== Le altre opere\n"
     "Compose inni sacri, odi civili come *Il cinque maggio* e le tragedie *Il conte di Carmagnola* e *Adelchi*."},
    {107, Disc(1), "Giacomo Leopardi", "001.001.003",
     "Poeta e pensatore (1798-1837), nato a Recanati, tra i maggiori della letteratura moderna.\n"
     "== I Canti\n"
     "La raccolta comprende idilli come *L'infinito* e *La sera del dì di festa* e le grandi canzoni del periodo "
     "pisano-recanatese.\n"
     "{M:10107}\n"
     "== Il pensiero\n"
     "Nello *Zibaldone* e nelle *Operette morali* Leopardi sviluppò una riflessione sull'infelicità umana e sulla "
     "natura matrigna."},
    {108, Disc(1), "Romanzo storico", "001.001.003",
     "Genere narrativo che ambienta vicende inventate in un'epoca storica ricostruita con cura.\n"
     "== Origini\n"
     "Nato in Scozia con Walter Scott, il genere ebbe in Italia il suo capolavoro con {L:106|Alessandro Manzoni}.\n"
     "== Caratteri\n"
     "Il romanzo storico unisce personaggi umili e figure reali, e usa il passato per parlare dei problemi del "
     "presente, come fece la letteratura del {L:306|Risorgimento}."},
};

// Disc 2: arte.
const Article kArte[] = {
    {201, Disc(2) | Disc(3), "Rinascimento", "002.001.001",
     "Stagione artistica e culturale nata a Firenze all'inizio del Quattrocento e diffusa poi in tutta Europa.\n"
     "== I caratteri\n"
     "Il Rinascimento riscopre l'arte classica, pone l'uomo al centro del mondo e fonda la rappresentazione sulla "
     "{L:205|prospettiva}.\n"
     "{M:20201}\n"
     "== I protagonisti\n"
     "Brunelleschi, Donatello e Masaccio aprirono la strada; seguirono {L:203|Leonardo} e {L:204|Michelangelo}. "
     "Si veda anche la pagina dell'{A:AART:0001|atlante dell'arte}, e quella dedicata all'{A:AART:0002|affresco}."},
    {202, Disc(2), "Affresco", "002.001.002",
     "Tecnica pittorica in cui i colori, sciolti in acqua, sono stesi sull'intonaco ancora fresco.\n"
     "== La tecnica\n"
     "Seccando, la calce fissa i pigmenti in modo durevole. Il pittore lavora per *giornate*, cioè per porzioni di "
     "intonaco che riesce a dipingere prima che si asciughino.\n"
     "{M:20202}\n"
     "== Grandi cicli\n"
     "Celebri sono gli affreschi di Giotto a Padova e quelli di {L:204|Michelangelo} nella Cappella Sistina."},
    {203, Disc(2) | Disc(5), "Leonardo da Vinci", "002.001.001",
     "Pittore, scienziato e inventore (1452-1519), figura simbolo del {L:201|Rinascimento}.\n"
     "== Il pittore\n"
     "Tra le sue opere più note sono *La Gioconda* e il *Cenacolo* di Milano, dove sperimentò una tecnica a secco "
     "che si rivelò fragile.\n"
     "{M:20203}\n"
     "== Lo scienziato\n"
     "Nei suoi codici studiò anatomia, idraulica e volo, con disegni di macchine che anticipano la "
     "{L:801|tecnologia} dei secoli successivi."},
    {204, Disc(2), "Michelangelo Buonarroti", "002.001.001",
     "Scultore, pittore e architetto (1475-1564), tra i massimi artisti di ogni tempo.\n"
     "== Lo scultore\n"
     "Il *David* di Firenze e la *Pietà* vaticana mostrano la sua capacità di liberare la figura dal blocco di "
     "marmo.\n"
     "{M:20204}\n"
     "== La Cappella Sistina\n"
     "Tra il 1508 e il 1512 dipinse ad {L:202|affresco} la volta della cappella; più tardi vi aggiunse il *Giudizio "
     "universale*."},
    {205, Disc(2) | Disc(5), "Prospettiva", "002.001.002",
     "Metodo geometrico per rappresentare su una superficie piana gli oggetti nello spazio.\n"
     "== La prospettiva lineare\n"
     "Le rette parallele convergono in un punto di fuga posto sulla linea dell'orizzonte; le dimensioni diminuiscono "
     "con la distanza secondo un rapporto costante.\n"
     "{F:F1:0001|d' = d / k}\n"
     "== Storia\n"
     "Formulata da Brunelleschi e descritta da Leon Battista Alberti, divenne lo strumento del "
     "{L:201|Rinascimento}."},
    {206, Disc(2), "Impressionismo", "002.001.003",
     "Movimento pittorico nato in Francia negli anni Settanta dell'Ottocento.\n"
     "== La pittura en plein air\n"
     "Gli impressionisti dipingevano all'aperto, con pennellate rapide e colori puri, per cogliere la luce del "
     "momento.\n"
     "{M:20206}\n"
     "== I maestri\n"
     "Monet, Renoir, Degas e Pissarro esposero insieme per la prima volta a Parigi nel 1874."},
    {207, Disc(2), "Barocco", "002.001.003",
     "Stile artistico del Seicento, nato a Roma, che cerca la meraviglia e il movimento.\n"
     "== Caratteri\n"
     "Linee curve, contrasti di luce e grandi scenografie coinvolgono lo spettatore. Roma fu trasformata da Bernini e "
     "Borromini.\n"
     "{M:20207}\n"
     "== La musica barocca\n"
     "Nello stesso periodo nacque il {L:701|melodramma}."},
    {208, Disc(2), "Mosaico", "002.001.002",
     "Decorazione ottenuta accostando piccoli pezzi di pietra, vetro o ceramica, le tessere.\n"
     "== Storia\n"
     "Diffuso nel mondo greco e romano per i pavimenti, il mosaico divenne nell'arte bizantina il mezzo per "
     "rivestire di luce le pareti delle chiese.\n"
     "{M:20208}\n"
     "== Ravenna\n"
     "I mosaici di San Vitale e di Sant'Apollinare fanno di Ravenna la capitale del mosaico in Occidente."},
};

// Disc 3: storia.
const Article kStoria[] = {
    {301, Disc(3), "Impero romano", "003.001.001",
     "Lo Stato romano dall'età di Augusto (27 a.C.) alla caduta dell'Occidente nel 476.\n"
     "== La nascita\n"
     "Dopo le guerre civili che seguirono la morte di {L:302|Giulio Cesare}, Ottaviano assunse il titolo di Augusto.\n"
     "{M:30301}\n"
     "== L'apogeo\n"
     "Con Traiano l'impero raggiunse la massima estensione, dalla Britannia alla Mesopotamia; una rete di strade "
     "collegava le province, come mostra la {A:ASTO:CR203|carta dell'impero}.\n"
     "== La caduta\n"
     "Crisi economiche e pressioni dei popoli germanici portarono alla deposizione di Romolo Augustolo."},
    {302, Disc(3), "Giulio Cesare", "003.001.001",
     "Generale e uomo politico romano (100-44 a.C.).\n"
     "== La conquista della Gallia\n"
     "Tra il 58 e il 50 a.C. sottomise la Gallia, narrando la guerra nei *Commentarii*.\n"
     "{M:30302}\n"
     "== La dittatura\n"
     "Passato il Rubicone nel 49 a.C., vinse Pompeo e divenne dittatore; fu ucciso alle Idi di marzo. La sua morte "
     "aprì la strada all'{L:301|impero}."},
    {303, Disc(3), "Medioevo", "003.001.002",
     "Periodo della storia europea compreso tra la caduta dell'Impero romano d'Occidente (476) e la scoperta "
     "dell'America (1492).\n"
     "== Alto Medioevo\n"
     "Regni romano-barbarici, monasteri e feudalesimo caratterizzano i secoli fino al Mille.\n"
     "== Basso Medioevo\n"
     "Rinascono le città e i commerci; in Italia nascono i {L:304|Comuni}, in Oriente si combattono le "
     "{L:305|Crociate}.\n"
     "{M:30303}"},
    {304, Disc(3), "Comuni italiani", "003.001.002",
     "Forme di governo cittadino sorte nell'Italia centro-settentrionale tra l'XI e il XII secolo.\n"
     "== Le istituzioni\n"
     "Il Comune era retto da consoli e poi da un podestà forestiero; le arti riunivano mercanti e artigiani.\n"
     "{M:30304}\n"
     "== Lo scontro con l'impero\n"
     "La Lega lombarda sconfisse Federico Barbarossa a Legnano nel 1176."},
    {305, Disc(3), "Crociate", "003.001.002",
     "Spedizioni militari dei cristiani d'Occidente verso la Terrasanta tra il 1096 e il 1291.\n"
     "== La prima crociata\n"
     "Bandita da papa Urbano II a Clermont, si concluse con la presa di Gerusalemme nel 1099.\n"
     "{M:30305}\n"
     "== Le conseguenze\n"
     "Le crociate favorirono i commerci delle repubbliche marinare, tra cui la {L:308|Repubblica di Venezia}."},
    {306, Disc(3), "Risorgimento", "003.001.003",
     "Il movimento politico e culturale che portò all'unità d'Italia, proclamata nel 1861.\n"
     "== Le tappe\n"
     "Moti del 1820-21 e del 1831, rivoluzioni del 1848, seconda guerra d'indipendenza, spedizione dei Mille.\n"
     "{M:30306}\n"
     "== I protagonisti\n"
     "Mazzini, Garibaldi e Cavour rappresentano le anime democratica e moderata del movimento. Sul piano culturale "
     "vi contribuirono {L:106|Manzoni} e {L:702|Verdi}."},
    {307, Disc(3), "Rivoluzione francese", "003.001.003",
     "La rivoluzione che tra il 1789 e il 1799 abbatté l'antico regime in Francia.\n"
     "== Gli eventi\n"
     "Dalla presa della Bastiglia (14 luglio 1789) alla Repubblica, al Terrore, fino al colpo di Stato di Napoleone.\n"
     "{M:30307}\n"
     "== L'eredità\n"
     "La *Dichiarazione dei diritti dell'uomo e del cittadino* affermò libertà e uguaglianza davanti alla legge."},
    {308, Disc(3) | Disc(4) | Disc(6), "Repubblica di Venezia", "003.001.002",
     "Stato indipendente durato dal IX secolo al 1797, potenza marinara del {L:402|Mediterraneo}.\n"
     "== Il governo\n"
     "Alla guida era il doge, eletto a vita, affiancato dal Maggior Consiglio e dal Consiglio dei Dieci.\n"
     "{M:30308}\n"
     "== I commerci\n"
     "Le galere veneziane collegavano l'Europa al Levante; dopo le {L:305|Crociate} Venezia controllò basi in "
     "tutto l'Egeo, come mostra la {A:ASTO:TE322|carta delle crociate}."},
};

// Disc 4: geografia.
const Article kGeografia[] = {
    {401, Disc(4) | Disc(5), "Alpi", "004.001.001",
     "La più alta catena montuosa d'Europa, che chiude a nord la penisola italiana.\n"
     "== Estensione\n"
     "L'arco alpino corre per circa 1200 km dal colle di Cadibona al passo di Vrata; la vetta più alta è il Monte "
     "Bianco, 4808 m.\n"
     "{M:40401}\n"
     "== Ghiacciai e fiumi\n"
     "Dai ghiacciai alpini nascono i grandi fiumi, tra cui il {L:403|Po}. Vedi anche la "
     "{A:AGEO:0003|carta dell'Italia}."},
    {402, Disc(4), "Mar Mediterraneo", "004.001.002",
     "Mare interno tra Europa, Asia e Africa, collegato all'oceano Atlantico dallo stretto di Gibilterra.\n"
     "== Caratteri\n"
     "Ha una superficie di circa 2,5 milioni di km²; le acque sono calde e salate, con maree deboli.\n"
     "{M:40402}\n"
     "== Le isole\n"
     "Le maggiori sono la {L:405|Sicilia} e la {L:406|Sardegna}. Il clima delle coste è il {L:408|clima "
     "mediterraneo}."},
    {403, Disc(4), "Po", "004.001.001",
     "Il fiume più lungo d'Italia (652 km), che nasce dal Monviso e sfocia nel mare Adriatico.\n"
     "== Il bacino\n"
     "Raccoglie le acque di {L:401|Alpi} e Appennini e attraversa la Pianura Padana, la regione agricola più ricca "
     "del paese.\n"
     "{M:40403}\n"
     "== Il delta\n"
     "Il delta, in continua crescita, è oggi un parco naturale ricco di uccelli acquatici."},
    {404, Disc(4), "Appennini", "004.001.001",
     "Catena montuosa che percorre la penisola italiana per circa 1200 km, dalla Liguria alla Calabria.\n"
     "== Le vette\n"
     "La cima più alta è il Corno Grande del Gran Sasso (2912 m).\n"
     "{M:40404}\n"
     "== Ambiente\n"
     "Boschi di faggio e di quercia ospitano il {L:603|lupo appenninico}."},
    {405, Disc(4), "Sicilia", "004.001.002",
     "La più grande isola del {L:402|Mediterraneo} (25 711 km²), regione autonoma italiana.\n"
     "== Territorio\n"
     "È in gran parte collinare; a est si alza l'Etna, il {L:407|vulcano} attivo più alto d'Europa.\n"
     "{M:40405}\n"
     "== Storia\n"
     "Greci, Romani, Arabi, Normanni e Spagnoli vi hanno lasciato monumenti e tradizioni."},
    {406, Disc(4), "Sardegna", "004.001.002",
     "Seconda isola del {L:402|Mediterraneo} per estensione, regione autonoma italiana.\n"
     "== Territorio\n"
     "Le rocce antichissime formano altopiani e coste alte; le spiagge sono tra le più belle d'Europa.\n"
     "{M:40406}\n"
     "== I nuraghi\n"
     "Le torri di pietra dell'età del bronzo sono il simbolo della civiltà nuragica."},
    {407, Disc(4) | Disc(5), "Vulcano", "004.001.003",
     "Apertura della crosta terrestre da cui escono lava, gas e ceneri.\n"
     "== Come si forma\n"
     "Il magma risale dal mantello e si accumula in una camera magmatica; quando la pressione supera la resistenza "
     "delle rocce avviene l'eruzione.\n"
     "{M:40407}\n"
     "== I vulcani italiani\n"
     "Etna, Vesuvio, Stromboli e Vulcano sono attivi; l'isola di Vulcano ha dato il nome a tutti gli altri."},
    {408, Disc(4), "Clima mediterraneo", "004.001.003",
     "Clima temperato con estati calde e asciutte e inverni miti e piovosi.\n"
     "== Diffusione\n"
     "È tipico delle coste del {L:402|Mar Mediterraneo} ma anche della California, del Cile e del Sudafrica.\n"
     "{M:40408}\n"
     "== Vegetazione\n"
     "La macchia mediterranea comprende lecci, ulivi, mirti e lentischi, adattati alla siccità estiva."},
};

// Disc 5: scienze.
const Article kScienze[] = {
    {501, Disc(5), "Atomo", "005.001.001",
     "La più piccola parte di un elemento chimico che ne conserva le proprietà.\n"
     "== La struttura\n"
     "L'atomo è formato da un nucleo di protoni e neutroni attorno al quale si muovono gli elettroni.\n"
     "{M:50501}\n"
     "== Storia dell'idea\n"
     "Ipotizzato da Democrito, l'atomo fu studiato scientificamente da Dalton, Thomson, Rutherford e Bohr."},
    {502, Disc(5), "Gravitazione universale", "005.001.001",
     "La forza con cui due corpi dotati di massa si attraggono.\n"
     "== La legge di Newton\n"
     "La forza è proporzionale al prodotto delle masse e inversamente proporzionale al quadrato della distanza.\n"
     "{F:F2:0002|F = G m1 m2 / r²}\n"
     "{M:50502}\n"
     "== Dopo Newton\n"
     "La teoria della relatività generale di Einstein descrive la gravità come curvatura dello spazio-tempo. I moti "
     "del {L:507|sistema solare} ne sono la prova più nota."},
    {503, Disc(5) | Disc(6), "Cellula", "005.001.002",
     "L'unità fondamentale di tutti gli esseri viventi.\n"
     "== Procarioti ed eucarioti\n"
     "Le cellule dei batteri non hanno nucleo; quelle di piante, animali e funghi hanno un nucleo che contiene il "
     "DNA.\n"
     "{M:50503}\n"
     "== Gli organuli\n"
     "Mitocondri, ribosomi e, nelle piante, cloroplasti svolgono le funzioni vitali; nei cloroplasti avviene la "
     "{L:504|fotosintesi}."},
    {504, Disc(5) | Disc(6), "Fotosintesi", "005.001.002",
     "Il processo con cui le piante verdi producono zuccheri dall'acqua e dall'anidride carbonica usando la luce.\n"
     "== L'equazione\n"
     "Sei molecole di anidride carbonica e sei di acqua danno una molecola di glucosio e sei di ossigeno.\n"
     "{F:F1:0003|6 CO2 + 6 H2O = C6H12O6 + 6 O2}\n"
     "{M:50504}\n"
     "== Importanza\n"
     "Dalla fotosintesi dipende l'ossigeno dell'atmosfera e la catena alimentare di ogni {L:601|ecosistema}."},
    {505, Disc(5), "Teorema di Pitagora", "005.001.003",
     "In un triangolo rettangolo il quadrato costruito sull'ipotenusa è uguale alla somma dei quadrati costruiti sui "
     "cateti.\n"
     "== Enunciato\n"
     "Se a e b sono i cateti e c l'ipotenusa, vale la relazione che segue.\n"
     "{F:F1:0004|a² + b² = c²}\n"
     "{M:50505}\n"
     "== Storia\n"
     "Noto già ai Babilonesi, il teorema è attribuito alla scuola di Pitagora di Crotone (VI secolo a.C.)."},
    {506, Disc(5) | Disc(8), "Energia", "005.001.001",
     "La capacità di un corpo o di un sistema di compiere un lavoro.\n"
     "== Le forme\n"
     "Energia cinetica, potenziale, termica, chimica, elettrica e nucleare si trasformano l'una nell'altra.\n"
     "{M:50506}\n"
     "== La conservazione\n"
     "In un sistema isolato l'energia totale resta costante. Le fonti rinnovabili, come l'{L:808|energia solare}, "
     "sono oggi al centro della ricerca."},
    {507, Disc(5), "Sistema solare", "005.001.003",
     "L'insieme del Sole e dei corpi celesti che gli ruotano attorno.\n"
     "== I pianeti\n"
     "Mercurio, Venere, Terra e Marte sono rocciosi; Giove, Saturno, Urano e Nettuno sono giganti gassosi.\n"
     "{M:50507}\n"
     "== Le leggi dei moti\n"
     "Keplero descrisse le orbite ellittiche; Newton le spiegò con la {L:502|gravitazione universale}."},
    {508, Disc(5) | Disc(3), "Galileo Galilei", "005.001.003",
     "Scienziato pisano (1564-1642), fondatore del metodo sperimentale.\n"
     "== Il cannocchiale\n"
     "Nel 1609 puntò il cannocchiale verso il cielo e scoprì i satelliti di Giove e le fasi di Venere.\n"
     "{M:50508}\n"
     "== Il processo\n"
     "Sostenitore del sistema copernicano, fu processato nel 1633 e costretto all'abiura. Le sue scoperte "
     "cambiarono l'idea del {L:507|sistema solare}."},
};

// Disc 6: natura.
const Article kNatura[] = {
    {601, Disc(6), "Ecosistema", "006.001.001",
     "L'insieme degli organismi viventi e dell'ambiente fisico in cui vivono, legati da scambi di materia ed energia.\n"
     "== Produttori e consumatori\n"
     "Le piante, con la {L:504|fotosintesi}, producono sostanza organica; gli erbivori e i carnivori la consumano; "
     "i decompositori la restituiscono al suolo.\n"
     "{M:60601}\n"
     "== Equilibrio\n"
     "Un ecosistema sano mantiene un equilibrio dinamico che la {L:608|biodiversità} rende più stabile."},
    {602, Disc(6), "Bosco di latifoglie", "006.001.001",
     "Formazione forestale di alberi a foglia larga, tipica dei climi temperati.\n"
     "== Le specie\n"
     "Faggi, castagni, carpini e la {L:607|quercia} dominano i boschi italiani di collina e di montagna.\n"
     "{M:60602}\n"
     "== Le stagioni\n"
     "In autunno gli alberi perdono le foglie, che formano uno strato di humus fertile."},
    {603, Disc(6), "Lupo appenninico", "006.001.002",
     "Sottospecie del lupo grigio che vive sugli {L:404|Appennini} e sulle Alpi occidentali.\n"
     "== Aspetto\n"
     "Pesa tra 25 e 35 kg e ha il mantello grigio fulvo con bande scure sulle zampe anteriori.\n"
     "{M:60603}\n"
     "== Protezione\n"
     "Ridotto a poche centinaia di esemplari negli anni Settanta, è oggi in ripresa grazie alla tutela legale e ai "
     "{L:605|parchi nazionali}."},
    {604, Disc(6), "Aquila reale", "006.001.002",
     "Grande rapace diurno delle montagne dell'emisfero boreale.\n"
     "== Caratteri\n"
     "L'apertura alare supera i due metri; caccia marmotte, lepri e giovani camosci.\n"
     "{M:60604}\n"
     "== Il nido\n"
     "Costruisce grandi nidi su pareti rocciose e li riutilizza per molti anni."},
    {605, Disc(6), "Parco nazionale", "006.001.003",
     "Area protetta istituita dallo Stato per conservare ambienti naturali di grande valore.\n"
     "== In Italia\n"
     "Il Parco nazionale del Gran Paradiso (1922) e quello d'Abruzzo (1923) sono i più antichi.\n"
     "{M:60605}\n"
     "== Finalità\n"
     "I parchi tutelano specie come lo stambecco, l'orso e il {L:603|lupo}, e promuovono un turismo rispettoso."},
    {606, Disc(6), "Delfino", "006.001.002",
     "Mammifero marino dei cetacei odontoceti, diffuso in tutti i mari.\n"
     "== Intelligenza\n"
     "Comunica con fischi e si orienta con l'ecolocalizzazione; vive in gruppi sociali.\n"
     "{M:60606}\n"
     "== Nel Mediterraneo\n"
     "Il tursiope e la stenella sono le specie più comuni del {L:402|Mediterraneo}."},
    {607, Disc(6), "Quercia", "006.001.001",
     "Albero del genere *Quercus*, longevo e dal legno robusto.\n"
     "== Le specie italiane\n"
     "Roverella, farnia, cerro, leccio e sughera sono le querce più diffuse nel nostro paese.\n"
     "{M:60607}\n"
     "== Simbolo\n"
     "Fin dall'antichità la quercia è simbolo di forza; le sue ghiande nutrono molti animali del "
     "{L:602|bosco}."},
    {608, Disc(6), "Biodiversità", "006.001.003",
     "La varietà degli organismi viventi, delle specie e degli ecosistemi della Terra.\n"
     "== I livelli\n"
     "Si distinguono la diversità genetica, quella delle specie e quella degli {L:601|ecosistemi}.\n"
     "{M:60608}\n"
     "== Le minacce\n"
     "Distruzione degli habitat, inquinamento e specie invasive riducono la biodiversità."},
};

// Disc 7: musica e spettacolo.
const Article kMusica[] = {
    {701, Disc(7), "Melodramma", "007.001.001",
     "Opera teatrale in cui il testo, il libretto, è interamente cantato con accompagnamento d'orchestra.\n"
     "== Le origini\n"
     "Nacque a Firenze alla fine del Cinquecento, agli inizi della {A:AMUS:0240|musica barocca}; l'*Orfeo* di "
     "Monteverdi (1607) ne è il primo capolavoro.\n"
     "{M:70701}\n"
     "== L'Ottocento\n"
     "Rossini, Bellini, Donizetti e {L:702|Verdi} portarono il melodramma italiano in tutto il mondo."},
    {702, Disc(7) | Disc(3), "Giuseppe Verdi", "007.001.001",
     "Compositore (1813-1901), nato a Busseto, il maggiore operista italiano dell'Ottocento.\n"
     "== Le opere\n"
     "*Nabucco*, *Rigoletto*, *Il trovatore*, *La traviata*, *Aida* e *Otello* sono tra i titoli più rappresentati.\n"
     "{M:70702}\n"
     "== Verdi e il Risorgimento\n"
     "Il coro *Va', pensiero* divenne un simbolo del {L:306|Risorgimento}."},
    {703, Disc(7), "Opera buffa", "007.001.001",
     "Genere comico del {L:701|melodramma}, nato a Napoli nel Settecento.\n"
     "== Caratteri\n"
     "Personaggi borghesi e popolari, intrecci vivaci e recitativi veloci distinguono l'opera buffa dall'opera seria.\n"
     "{M:70703}\n"
     "== Capolavori\n"
     "*La serva padrona* di Pergolesi e *Il barbiere di Siviglia* di Rossini."},
    {704, Disc(7), "Violino", "007.001.002",
     "Strumento ad arco con quattro corde accordate per quinte, il più acuto della sua famiglia.\n"
     "== La liuteria\n"
     "A Cremona, tra Seicento e Settecento, Amati, Guarneri e Stradivari costruirono i violini più pregiati.\n"
     "{M:70704}\n"
     "== Nell'orchestra\n"
     "I violini formano la sezione più numerosa dell'{L:705|orchestra sinfonica}."},
    {705, Disc(7), "Orchestra sinfonica", "007.001.002",
     "Grande complesso strumentale diretto da un direttore d'orchestra.\n"
     "== Le sezioni\n"
     "Archi, legni, ottoni e percussioni siedono in un ordine fisso davanti al podio.\n"
     "{M:70705}\n"
     "== Storia\n"
     "Nata nel Settecento, l'orchestra crebbe nell'Ottocento fino a superare i cento esecutori."},
    {706, Disc(7), "Cinema neorealista", "007.001.003",
     "Corrente del cinema italiano del dopoguerra, attenta alla vita della gente comune.\n"
     "== Caratteri\n"
     "Riprese in esterni, attori non professionisti e storie quotidiane segnarono una svolta nel linguaggio del "
     "cinema.\n"
     "{M:70706}\n"
     "== I film\n"
     "*Roma città aperta* (1945) e *Ladri di biciclette* (1948) sono i titoli più famosi."},
    {707, Disc(7) | Disc(4), "Teatro greco", "007.001.003",
     "Il teatro nato ad Atene nel V secolo a.C. durante le feste in onore di Dioniso.\n"
     "== Tragedia e commedia\n"
     "Eschilo, Sofocle ed Euripide scrissero tragedie; Aristofane fu il maestro della commedia.\n"
     "{M:70707}\n"
     "== L'edificio\n"
     "La cavea semicircolare, l'orchestra e la scena: in Italia ne restano esempi a Siracusa e a Taormina, in "
     "{L:405|Sicilia}."},
    {708, Disc(7), "Canzone napoletana", "007.001.001",
     "Tradizione musicale in dialetto napoletano, nota in tutto il mondo.\n"
     "== L'età d'oro\n"
     "Tra Ottocento e Novecento nacquero canzoni come *Funiculì funiculà* e *'O sole mio*.\n"
     "Molte si ascoltano negli {A:AMUS:0016|ascolti guidati} dell'atlante.\n"
     "{M:70708}\n"
     "== La festa di Piedigrotta\n"
     "Ogni anno la festa presentava le canzoni nuove, diffuse poi dai cantanti e dai posteggiatori."},
};

// Disc 8: tecnologia.
const Article kTecnologia[] = {
    {801, Disc(8), "Macchina a vapore", "008.001.001",
     "Macchina che trasforma in lavoro meccanico l'energia termica del vapore acqueo.\n"
     "== L'invenzione\n"
     "Perfezionata da James Watt nel 1769, fu il motore della rivoluzione industriale.\n"
     "{M:80801}\n"
     "== Applicazioni\n"
     "Mosse telai, pompe, navi e locomotive della {L:807|ferrovia}."},
    {802, Disc(8), "Telegrafo", "008.001.002",
     "Sistema per trasmettere messaggi a distanza per mezzo di segnali elettrici.\n"
     "== Il codice Morse\n"
     "Punti e linee rappresentano lettere e numeri; la prima linea fu inaugurata negli Stati Uniti nel 1844.\n"
     "{M:80802}\n"
     "== Il telegrafo senza fili\n"
     "Marconi trasmise segnali senza fili, aprendo la strada alla {L:803|radio}."},
    {803, Disc(8), "Radio", "008.001.002",
     "Mezzo di comunicazione che trasmette suoni per mezzo di onde elettromagnetiche.\n"
     "== Le origini\n"
     "Dopo gli esperimenti di Marconi (1895) la radio divenne negli anni Venti un mezzo di diffusione di massa.\n"
     "{M:80803}\n"
     "== In Italia\n"
     "Le trasmissioni regolari iniziarono nel 1924; la radio diffuse musica, notizie e sport."},
    {804, Disc(8), "Automobile", "008.001.001",
     "Veicolo a motore con quattro ruote per il trasporto di persone.\n"
     "== Il motore a scoppio\n"
     "Il motore a combustione interna, messo a punto alla fine dell'Ottocento, rese possibile l'auto moderna.\n"
     "{M:80804}\n"
     "== L'industria\n"
     "La produzione in serie, avviata da Ford nel 1913, rese l'automobile un bene diffuso."},
    {805, Disc(8), "Computer", "008.001.003",
     "Macchina elettronica che elabora dati seguendo le istruzioni di un programma.\n"
     "== Le generazioni\n"
     "Dalle valvole ai transistor, dai circuiti integrati ai microprocessori, i computer sono diventati sempre più "
     "piccoli e potenti.\n"
     "{M:80805}\n"
     "== Le reti\n"
     "Collegati tra loro, i computer formano reti come {L:806|Internet}."},
    {806, Disc(8), "Internet", "008.001.003",
     "La rete mondiale che collega milioni di {L:805|computer}.\n"
     "== Le origini\n"
     "Nata da un progetto militare statunitense alla fine degli anni Sessanta, si è aperta al pubblico negli anni "
     "Novanta.\n"
     "{M:80806}\n"
     "== Il World Wide Web\n"
     "Le pagine collegate da link, ideate al CERN di Ginevra nel 1991, hanno reso semplice la navigazione."},
    {807, Disc(8), "Ferrovia", "008.001.001",
     "Sistema di trasporto su rotaie di treni trainati da locomotive.\n"
     "== In Italia\n"
     "La prima linea, Napoli-Portici, fu inaugurata nel 1839.\n"
     "{M:80807}\n"
     "== La trazione\n"
     "Alla locomotiva a {L:801|vapore} seguirono quella elettrica e quella diesel."},
    {808, Disc(8) | Disc(6), "Energia solare", "008.001.003",
     "L'{L:506|energia} che la Terra riceve dal Sole sotto forma di luce e calore.\n"
     "== Le tecnologie\n"
     "I pannelli termici scaldano l'acqua; le celle fotovoltaiche trasformano la luce in corrente elettrica.\n"
     "{M:80808}\n"
     "== Una fonte rinnovabile\n"
     "Pulita e inesauribile, contribuisce a ridurre le emissioni che alterano il clima."},
};

// The long article of disc 1: every kind of heading and media line, small capitals and
// text sizes, empty paragraphs, and enough chapters to pass 20,000 bytes.
std::string GuidaAllaLettura() {
    // The article is built by appending to one string. A newline ends a paragraph and headings are
    // recognised at the start of one, so each appended piece must finish with a newline or the
    // next heading would become ordinary text. The text before the first "== " belongs to no
    // chapter. The link {L:109:1.1.1|...} addresses chapter, sub-chapter and paragraph by position
    // counted from 1, here the heading "Il paragrafo" of this same article. Inserting a heading
    // before it would silently change what the link reaches. The double backslash is one character
    // in the text, and the lone brace in that heading opens no markup item.
    std::string b =
        "Guida alla lettura dell'opera: come si leggono le voci, i titoli, le immagini e i collegamenti. Per "
        "segnalazioni scrivere a redazione@moravent.it indicando la voce.\n"
        "== Titoli e sottotitoli\n"
        "Ogni voce si divide in capitoli, sottocapitoli e paragrafi, come questa.\n"
        "=== Il sottocapitolo\n"
        "Il sottocapitolo raccoglie i paragrafi di un capitolo.\n"
        "==== Il paragrafo\n"
        "Il paragrafo è il livello più piccolo.\n"
        "==== Segni speciali: { graffa, \\ barra rovescia, città e perché\n"
        "Un titolo può contenere graffe, barre rovesce e lettere accentate.\n"
        "{E}\n"
        "Il paragrafo qui sopra è vuoto; il rimando al {L:109:1.1.1|paragrafo del primo capitolo} porta a un punto "
        "preciso di una voce, come quello al {L:101:2|secondo capitolo della Divina Commedia}.\n"
        "== Maiuscoletto e corpi\n"
        "Il {R:scaps}maiuscoletto si apre e si chiude{R:scaps0} nel testo, oppure forma un "
        "{(}{R:scaps}gruppo in maiuscoletto{)} a sé.\n"
        "Il testo cambia corpo: {R:fs16}piccolo, {R:fs20}normale, {R:fs28}grande, {R:fs40}grandissimo{R:fs20} e "
        "di nuovo normale; {(}{R:fs24}{R:scaps}un gruppo grande in maiuscoletto{)} e la fine.\n"
        "== Le immagini\n"
        "Un'immagine che il catalogo non pone su alcun disco non compare:\n";
    // The medium number comes from a shared constant rather than being typed into the text, so the
    // article follows the constant if it changes. Starting from a std::string is what allows the
    // pieces to be joined with +, since two character pointers cannot be added. The sentence just
    // before says that this image does not appear, so the line has to stay directly below it and
    // the constant must keep naming a medium that is on no disc.
    b += std::string("{M:") + kMediumWithoutPresence + "}\n";
    // Each sentence describes the lines that follow it, so they have to move together. Medium
    // 40401 is repeated with an identical caption, which means a number can occur more than once
    // in an article and cannot serve as a unique key within it. According to the text it is only
    // on the geography disc, while this article is marked for disc 1, so it covers an image that
    // has to come from elsewhere. The two {E} lines in a row are separate empty paragraphs, and
    // 10101 is the contrasting case of an image on the article's own disc.
    b +=
        "Due volte la stessa immagine, che sta soltanto sul disco della geografia:\n"
        "{M:40401|Le Alpi viste dal satellite}\n"
        "{M:40401|Le Alpi viste dal satellite}\n"
        "{E}\n"
        "{E}\n"
        "Dopo le due righe vuote riprende il testo, con l'immagine di questo disco:\n"
        "{M:10101}\n";
    // These titles become chapters 4 to 15, because three chapters are written out above: "Titoli
    // e sottotitoli", "Maiuscoletto e corpi" and "Le immagini". A link that addresses a chapter by
    // position depends on this order; for instance {L:109:5.2|...} would mean the second part of
    // "Il sommario". New titles are best added at the end, where they leave the existing positions
    // unchanged. The array holds pointers to string literals, so it owns nothing and needs no
    // clean-up.
    static const char* const kCapitoli[] = {"La ricerca", "Il sommario", "I collegamenti", "La stampa",
                                            "La copia", "Gli atlanti", "La cronologia", "I dizionari",
                                            "Le mediateche", "I percorsi", "L'aiuto", "Le impostazioni"};
    // The loop takes its bounds from the array, so adding a title needs no other change. With
    // twelve titles and four parts each it produces 48 sub-chapters, which give the article its
    // length; removing titles or parts shortens it accordingly.
    for (const char* capitolo : kCapitoli) {
        // The chapter heading is followed directly by the first sub-chapter heading, with no text
        // of its own in between. Whatever reads the markup therefore has to accept a chapter whose
        // first paragraph is already another heading. The conversion to std::string is needed
        // because the prefix and the title are both plain character pointers.
        b += std::string("== ") + capitolo + "\n";
        // Counting starts at 1 so that the number shown in a heading equals its position in the
        // chapter: "Parte 3" is the third sub-chapter, the one a link would address as n.3.
        for (int k = 1; k <= 4; ++k) {
            // The same four headings return in every chapter, so a heading's text does not
            // identify a sub-chapter in this article; only its position, or the chapter title
            // together with the part, does.
            b += "=== Parte " + std::to_string(k) + "\n";
            // The paragraphs differ only in the chapter title, so the result is the same on every
            // run. The title is turned into a std::string before it is joined to the literals on
            // either side, which as bare pointers could not be added. Each paragraph links 101,
            // which is marked for discs 1 and 4, and 201, which is marked for discs 2 and 3. As
            // this article is on disc 1, every part offers one link to an article of the same disc
            // and one to an article of another. In total the loop adds 96 links, 48 to each
            // target.
            b += "La voce \"" + std::string(capitolo) +
                 "\" spiega una funzione dell'opera: si apre dal menu principale, mostra il suo contenuto in una "
                 "finestra propria e rimanda, quando serve, alle altre voci, come la {L:101|Divina Commedia} o il "
                 "{L:201|Rinascimento}. Ogni finestra si chiude con il suo pulsante e ricorda dove era stata "
                 "lasciata.\n";
        }
    }
    // The text ends with the newline of the last part, so it closes with a complete paragraph like
    // the pieces before it.
    return b;
}

// Gathers the articles into one list: eight groups of eight in disc order, then the two special
// ones, 66 in all. The list is not sorted by number, since 109 comes after 808, so a lookup by
// number has to scan it or build its own index. Nothing here checks for duplicate numbers or for
// links to an article that does not exist; whoever adds an entry has to keep the numbers unique
// and the {L:...} targets valid.
std::vector<Article> Collect() {
    // Filled by copying from the constant arrays, so the result holds its own elements and the
    // arrays stay unchanged.
    std::vector<Article> all;
    // In this braced list the arrays decay to pointers, so group no longer knows how many elements
    // it points to. That is why the inner loop uses a fixed count. The order of the names decides
    // the order of the articles, subject by subject from disc 1 to disc 8, and a new subject array
    // has no effect until it is named here.
    for (const auto* group : {kLetteratura, kArte, kStoria, kGeografia, kScienze, kNatura, kMusica, kTecnologia}) {
        // Each array must hold exactly eight articles. A ninth would be left out without any
        // message, and with only seven the loop would read past the end of the array. Articles
        // beyond the eight are therefore appended separately, as is done below. The position in
        // the array plays no further part: an article is identified by the number written in its
        // own entry.
        for (int i = 0; i < 8; ++i) all.push_back(group[i]);
    }
    // This is the ninth article of the first subject, added here because the loop above takes only
    // eight per array and because its body is assembled at run time. Its number continues the
    // series after 108. It is marked for disc 1 alone, and its fourth field has the same value as
    // that of 101, 102, 103 and 105, so that field does not identify an article by itself. The
    // self-link in the body relies on the number 109, so the two must be changed together.
    all.push_back({109, Disc(1), "Guida alla lettura", "001.001.001", GuidaAllaLettura()});
    // The only entry marked with Disc(9), the position that DiscSubject names "DVD". The articles
    // of the eight subjects do not carry that flag, although the text says the DVD gathers all the
    // discs, so a plain test for the Disc(9) flag finds this article alone. The number 990 lies
    // outside the pattern of the others, where the hundreds digit is the number of the subject's
    // disc: 603 belongs to disc 6. Its link leads to 109, which is marked only for disc 1, so the
    // target is an article without the DVD flag.
    all.push_back({990, Disc(9), "Opera su DVD", "001.001.001",
                   "Voce presente soltanto sul DVD, che raccoglie tutti i dischi dell'opera.\n"
                   "== Il DVD\n"
                   "Il DVD contiene i testi, le immagini e gli atlanti di tutti i CD, come la {L:109|guida alla "
                   "lettura}."});
    // Returned by value; the local vector is moved or built in place, so the long texts are not
    // copied a second time.
    return all;
}

}  // namespace

// Callers receive a reference to one shared list that lives until the program ends, so they may
// keep pointers to its elements: the vector is constant and never reallocates after it has been
// built. It should not be called from the static initialisers of another source file, because the
// article arrays are namespace-scope objects of this one and may not have been set up at that
// point.
const std::vector<Article>& Articles() {
    // Collect runs on the first call only, and later calls return the same object. The language
    // guarantees that this initialisation happens once even if several threads arrive together. If
    // Collect throws, the list counts as not initialised and the next call tries again.
    static const std::vector<Article> all = Collect();
    return all;
}

// Accepts any number: outside 1 to 9 the result is an empty string and never null, so a caller can
// use it as text without a check. The returned pointer refers to a string literal, stays valid for
// the whole run and must not be freed.
const char* DiscSubject(int disc) {
    // Slot 0 is a filler that lets the disc number serve directly as the index: 1 gives
    // "Letteratura", 6 gives "Natura" and 9 gives "DVD". The order matches the hundreds digit of
    // the article numbers, so article 702 belongs to "Musica e spettacolo". Reordering the names
    // would attach them to the wrong discs without any error.
    static const char* const kSubjects[] = {"",        "Letteratura", "Arte",    "Storia",     "Geografia",
                                            "Scienze", "Natura",      "Musica e spettacolo", "Tecnologia", "DVD"};
    // Both limits are tested before the array is read, so 0, -1 and 10 never reach it. The upper
    // limit is written by hand: a tenth subject needs a new table entry and a change here, and
    // raising the limit alone would read past the end of the table.
    return disc >= 1 && disc <= 9 ? kSubjects[disc] : "";
}

}  // namespace vek::sample
