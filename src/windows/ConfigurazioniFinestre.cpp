// The window manager's tables.
#include "windows/ConfigurazioniFinestre.h"

#include "shell/TipiAmbiente.h"
#include "windows/TipiFinestra.h"

namespace vek {
namespace {

using P = DefinizionePulsanteToolbar;

// Answers, for a window type and where it matters a sub-type, how the window's frame is set up,
// which toolbar buttons close and maximise it, and which environment it belongs to. ApriFinestra
// applies only the values set in a configuration and leaves the rest of the frame as it was.
// Buttons are numbered from 1 in their order in `pulsanti`, and RegolaPulsantiPerTipo and
// IndicePulsanteMassimizza refer to them by that number, so adding, removing or moving a button
// means revising those tables too.
const P kCopia{10, 4, 0, 1, "Copia"};
const P kStampa{9, 4, 0, 1, "Stampa"};

// Works on its own copy, so the shared kCopia and kStampa keep group 1 for the article inside the
// human-body atlas, which uses them as they stand.
P Con(P p, std::int32_t gruppo) {
    p.CodiceGruppo = gruppo;
    return p;
}

// "Chiudi" goes last so that "Ingrandisci finestra" is button 3 with or without it, the number
// both button tables give for an article; "Chiudi", when present, is button 4.
std::vector<P> PulsantiLemma(bool con_chiudi) {
    std::vector<P> v{Con(kCopia, 6), Con(kStampa, 6), {4, 4, 0, 7, "Ingrandisci finestra"}};
    if (con_chiudi) v.push_back({5, 4, 0, 7, "Chiudi"});
    return v;
}

// The full-screen button is the eighth, and the free-standing media window appends "Chiudi" as the
// ninth. A button inserted before them would shift the 8 and 9 that RegolaPulsantiPerTipo gives
// for this type.
std::vector<P> PulsantiMediaIncorporata() {
    return {{6, 4, 1, 1, "Didascalia"},  {1, 4, 0, 2, "Media precedente"}, {2, 4, 0, 2, "Media seguente"},
            {7, 4, 3, 3, "Zoom out"},    {8, 4, 3, 3, "Zoom in"},          {10, 4, 0, 4, "Copia"},
            {9, 4, 0, 5, "Stampa"},      {4, 4, 0, 6, "Mostra a tutto schermo"}};
}

// Maximise is button 1 and close button 2, as the button tables expect of the types that use this
// pair. `stati_chiudi` changes the second value of "Chiudi" alone; only the thematic paths pass
// their own, 5.
std::vector<P> IngrandisciChiudi(std::int32_t gruppo, std::int32_t stati_chiudi = 4) {
    return {{4, 4, 0, gruppo, "Ingrandisci finestra"}, {5, stati_chiudi, 0, gruppo, "Chiudi"}};
}

std::vector<P> SoloChiudi() { return {{5, 4, 0, 1, "Chiudi"}}; }

// The anthologies' pages are searched for passages, the atlases' for topics.
bool IsAntologia(std::int32_t tipo_finestra) {
    return tipo_finestra == kFinestraAntologiaPoesia || tipo_finestra == kFinestraAntologiaTeatro;
}

}  // namespace

bool TipoFinestraConfigurabile(std::int32_t tipo) {
    // The sub-type changes what a configuration holds but never whether there is one, so one fixed
    // sub-type is enough to ask with.
    return ConfigurazionePerTipo(tipo, kSottoTipoQualsiasi).has_value();
}

std::optional<ConfigurazioneFinestra> ConfigurazionePerTipo(std::int32_t tipo, std::int32_t sottotipo) {
    ConfigurazioneFinestra c;
    // A margin of 0 still counts as set: Configura then reserves the height of the menu bar plus
    // this value above the window. Left unset, that call would be skipped.
    c.margine_sopra_extra = 0;
    switch (tipo) {
        case kFinestraLemma:
            c.margine_sopra_extra = 2;
            // Inside the human-body atlas or the thematic paths the article is a fixed pane: it
            // cannot be moved or resized and has no close button. With any other sub-type it is a
            // free-standing window.
            if (sottotipo == kFinestraAtlanteCorpoUmano) {
                c.titolo = "   ATLANTE DEL CORPO UMANO";
                c.bacchettone = "";
                c.mostra_barra_finestra = false;
                c.pulsanti = {kCopia, kStampa};
                c.spostamento = false;
                c.resize = false;
            } else if (sottotipo == kFinestraPercorsiTematici) {
                c.titolo = "";
                c.bacchettone = "";
                c.mostra_barra_sotto = false;
                c.pulsanti = PulsantiLemma(false);
                c.spostamento = false;
                c.resize = false;
            } else {
                // The help is an ordinary article window under another title: kFinestraHelpInLinea
                // serves here as a sub-type, and as a type it has no configuration.
                c.titolo = sottotipo == kFinestraHelpInLinea ? "HELP IN LINEA" : " ";
                c.bacchettone = " ";
                c.mostra_barra_sotto = true;
                c.pulsanti = PulsantiLemma(true);
                c.spostamento = true;
                c.resize = true;
                // Configura applies `stato` only to the geopolitical and historical atlases, the
                // thematic maps and the codes. For the free-standing article ApriLemma sets state
                // 0 itself.
                c.stato = 0;
            }
            return c;
        case kFinestraStruttura:
        case kFinestraIndiceAtlanti:
            c.titolo = "INDICE";
            c.bacchettone = "";
            if (sottotipo == kFinestraAtlanteCorpoUmano) {
                c.mostra_barra_finestra = false;
                // No button list is given here, so Configura adds no buttons and only hides the
                // toolbar.
                c.toolbar_visibile = false;
                c.spostamento = false;
                c.resize = false;
            } else {
                c.toolbar_visibile = true;
                c.pulsanti = IngrandisciChiudi(1);
            }
            return c;
        case kFinestraMedia:
            c.titolo = " ";
            if (sottotipo == kFinestraAtlanteCorpoUmano) {
                c.bacchettone = "";
                c.mostra_barra_finestra = false;
                c.pulsanti = {{1, 4, 0, 1, "Argomento precedente"}, {2, 4, 0, 2, "Argomento seguente"}};
                c.spostamento = false;
                c.resize = false;
            } else {
                c.bacchettone = " ";
                c.pulsanti = PulsantiMediaIncorporata();
                // Embedded in a thematic path or a media library, the window stays where its host
                // puts it. One flag rules the close button, moving and resizing, so the three
                // cannot disagree.
                const bool incorporata =
                    sottotipo == kFinestraPercorsiTematici || sottotipo == kSottoTipoMediaInMediateca;
                if (!incorporata) c.pulsanti.push_back({5, 4, 0, 7, "Chiudi"});
                c.spostamento = !incorporata;
                c.resize = !incorporata;
            }
            return c;
        case kFinestraAtlanteGeopolitico:
            c.titolo = "   ATLANTE GEOPOLITICO";
            c.bacchettone = "";
            c.pulsanti = {{13, 4, 1, 1, "Indice"}, {12, 4, 1, 2, "Ricerca nell'Atlante"}, Con(kCopia, 3),
                          Con(kStampa, 4), {5, 4, 0, 5, "Chiudi"}};
            c.stato = 2;
            // With false, Configura skips SetSottoTipoFinestra, so the sub-type the caller passed
            // is not written to the frame here.
            c.imposta_sottotipo = false;
            return c;
        case kFinestraAtlanteStorico:
        case kFinestraCarteTematiche:
            c.titolo = tipo == kFinestraAtlanteStorico ? "   ATLANTE STORICO" : "   CARTE TEMATICHE";
            c.bacchettone = " ";
            // Two pixels beyond the menu bar stay free above. The default height in
            // PosizionaAlPredefinito is the screen's less this whole margin, so a change here also
            // changes the window's size.
            c.margine_sopra_extra = 2;
            if (tipo == kFinestraAtlanteStorico) {
                c.pulsanti = {{11, 4, 1, 1, "Documento correlato"}, {13, 4, 1, 2, "Indice"},
                              {14, 4, 1, 3, "Media correlati"},     {12, 4, 1, 4, "Ricerca nell'Atlante"},
                              {7, 4, 3, 5, "Zoom out"},             {8, 4, 3, 6, "Zoom in"},
                              Con(kCopia, 7),                       Con(kStampa, 8),
                              {5, 4, 0, 9, "Chiudi"}};
            } else {
                c.pulsanti = {{11, 4, 1, 1, "Documento correlato"}, {13, 4, 1, 2, "Indice"},
                              {7, 4, 3, 3, "Zoom out"},             {8, 4, 3, 4, "Zoom in"},
                              Con(kCopia, 5),                       Con(kStampa, 6),
                              {5, 4, 0, 7, "Chiudi"}};
            }
            c.stato = 2;
            // Needs "Documento correlato" to stay first: Configura puts button 1 into state 2 once
            // the buttons are added, and raises an error if there is none.
            c.primo_pulsante_premuto = true;
            c.imposta_sottotipo = false;
            return c;
        case kFinestraAtlanteCorpoUmano:
            c.titolo = "   ATLANTE DEL CORPO UMANO";
            c.bacchettone = "";
            c.pulsanti = SoloChiudi();
            c.spostamento = false;
            c.resize = false;
            c.imposta_sottotipo = false;
            return c;
        case kFinestraAtlanteStandard:
            c.titolo = "";
            c.bacchettone = "";
            // The sub-type is the window type of the atlas or anthology the page belongs to; here
            // it changes only the wording of the search button.
            c.pulsanti = {{12, 4, 1, 1, IsAntologia(sottotipo) ? "Ricerca nell'Antologia" : "Ricerca nell'Atlante"},
                          {10, 4, 0, 2, "Copia testo"},
                          {9, 4, 0, 3, "Stampa testo"},
                          {5, 4, 0, 4, "Chiudi"}};
            c.spostamento = false;
            c.resize = false;
            c.bordo_px = 0;
            c.bordo_destro_px = 15;
            c.bordo_sinistro_px = 15;
            c.stato = 0;
            return c;
        case kFinestraDizionari:
        case kFinestraGlossari:
            c.titolo = tipo == kFinestraDizionari ? "DIZIONARI" : "GLOSSARI";
            c.bacchettone = "";
            if (tipo == kFinestraDizionari) {
                c.mostra_barra_sotto = true;
                c.titolo_barra_sotto =
                    "Un doppio clic su una qualsiasi parola del testo attiva la ricerca nel dizionario";
                c.minima_px = 600;
            }
            c.pulsanti = IngrandisciChiudi(1);
            c.imposta_sottotipo = false;
            return c;
        case kFinestraPercorsiTematici:
            c.titolo = "PERCORSI TEMATICI";
            c.bacchettone = "";
            c.pulsanti = IngrandisciChiudi(2, 5);
            c.imposta_sottotipo = false;
            return c;
        case kFinestraCronologia:
            c.titolo = "CRONOLOGIA";
            c.bacchettone = "";
            c.pulsanti = IngrandisciChiudi(1);
            c.imposta_sottotipo = false;
            return c;
        case kFinestraLineeDelTempo:
            c.titolo = "";
            c.bacchettone = "";
            c.pulsanti = SoloChiudi();
            // Configura does not apply this for the timelines; ApriFinestraAmbiente sets state 2
            // itself, after placing the window.
            c.stato = 2;
            c.imposta_sottotipo = false;
            return c;
        case kFinestraRisultatoRicerca:
            c.titolo = "RISULTATO DELLA RICERCA";
            c.bacchettone = " ";
            c.pulsanti = SoloChiudi();
            c.imposta_sottotipo = false;
            return c;
        case kFinestraRicercaAtlante:
            // The title names the environment searched; the window manager writes it.
            c.bacchettone = "";
            c.pulsanti = SoloChiudi();
            c.stato = 0;
            return c;
        case kFinestraCodici:
            c.titolo = "CODICI";
            c.bacchettone = "";
            c.pulsanti = {{12, 4, 1, 1, "Ricerca nei codici"}, {1, 4, 0, 2, "Argomento precedente"},
                          {2, 4, 0, 3, "Argomento successivo"}, Con(kCopia, 4),
                          Con(kStampa, 5),                      {5, 4, 0, 6, "Chiudi"}};
            c.stato = 2;
            c.imposta_sottotipo = false;
            return c;
        case kFinestraReteDelSapere:
            c.titolo = "RETE DEL SAPERE";
            c.bacchettone = "";
            c.pulsanti = SoloChiudi();
            c.imposta_sottotipo = false;
            return c;
        case kFinestraAudiotecaLetteraria:
        case kFinestraCapolavoriPittura:
        case kFinestraVisiteArcheologiche:
        case kFinestraMappeDinamiche: {
            static const char* const kTitoli[] = {"Audioteca Letteraria", "Capolavori della Pittura",
                                                  "Visite Archeologiche", "Atlante Storico - Mappe Dinamiche"};
            // The four type constants must stay consecutive and in the order of the titles:
            // kFinestraVisiteArcheologiche lies 2 after the first and so takes "Visite
            // Archeologiche". A gap or another order would pick a wrong title or read past the
            // array.
            c.titolo = kTitoli[tipo - kFinestraAudiotecaLetteraria];
            c.bacchettone = "";
            c.pulsanti = SoloChiudi();
            c.imposta_sottotipo = false;
            return c;
        }
        default:
            return std::nullopt;
    }
}

// A rule holds the number of the close button, what closing does, and the number of the maximise
// button, 0 for none. No sub-type is asked for: the numbers fit the fullest button set of the
// type, so an article without "Chiudi" simply has no button 4.
std::optional<RegolaPulsanti> RegolaPulsantiPerTipo(std::int32_t tipo) {
    using A = AzioneChiusura;
    switch (tipo) {
        case kFinestraLemma: return RegolaPulsanti{4, A::NascondiLemma, 3};
        case kFinestraStruttura:
        case kFinestraIndiceAtlanti: return RegolaPulsanti{2, A::NascondiStruttura, 1};
        case kFinestraMedia: return RegolaPulsanti{9, A::NascondiMedia, 8};
        case kFinestraAtlanteGeopolitico: return RegolaPulsanti{5, A::DisabilitaEAccoda, 0};
        case kFinestraAtlanteStorico: return RegolaPulsanti{9, A::DisabilitaEAccoda, 0};
        case kFinestraCarteTematiche: return RegolaPulsanti{7, A::DisabilitaEAccoda, 0};
        // The atlas text's "Chiudi" is its fourth button; it has no maximise button.
        case kFinestraAtlanteStandard: return RegolaPulsanti{4, A::AccodaSfondoAtlanti, 0};
        case kFinestraDizionari:
        case kFinestraGlossari:
        case kFinestraPercorsiTematici:
        case kFinestraCronologia: return RegolaPulsanti{2, A::DisabilitaEAccoda, 1};
        // Close-only windows: their one button closes them.
        case kFinestraLineeDelTempo:
        case kFinestraRisultatoRicerca:
        case kFinestraRicercaAtlante:
        case kFinestraReteDelSapere:
        case kFinestraAudiotecaLetteraria:
        case kFinestraCapolavoriPittura:
        case kFinestraVisiteArcheologiche:
        case kFinestraMappeDinamiche: return RegolaPulsanti{1, A::DisabilitaEAccoda, 0};
        case kFinestraCodici: return RegolaPulsanti{6, A::DisabilitaEAccoda, 0};
        default: return std::nullopt;
    }
}

// Must be kept in step with the third value of the rules above: 3 for the article, 1 for the
// maximise and close pairs. A type without a maximise button, or an unknown one, gives 0.
std::int32_t IndicePulsanteMassimizza(std::int32_t tipo, std::int32_t sottotipo) {
    switch (tipo) {
        case kFinestraLemma: return 3;
        case kFinestraStruttura:
        case kFinestraIndiceAtlanti:
        case kFinestraDizionari:
        case kFinestraGlossari:
        case kFinestraPercorsiTematici:
        case kFinestraCronologia: return 1;
        case kFinestraMedia: return sottotipo == kFinestraAtlanteCorpoUmano ? 3 : 8;
        default: return 0;
    }
}

// The two kinds of "none" differ: kNessunAmbiente is for a listed type that belongs to no
// environment, such as the index or a media window, while nullopt means the type is not listed
// here, as with the codes.
std::optional<std::int32_t> TipoAmbientePerTipoFinestra(std::int32_t tipo) {
    switch (tipo) {
        case kFinestraLemma: return kAmbienteLemma;
        case kFinestraHelpInLinea: return kAmbienteHelpInLinea;
        case kFinestraStruttura:
        case kFinestraIndiceAtlanti:
        case kFinestraMedia:
        case kFinestraAvviso:
        case kFinestraAtlanteStandard: return kNessunAmbiente;
        case kFinestraAtlanteGeopolitico: return kAmbienteAtlanteGeopolitico;
        case kFinestraAtlanteStorico: return kAmbienteAtlanteStoria;
        case kFinestraAtlanteCorpoUmano: return kAmbienteAtlanteCorpoUmano;
        case kFinestraAtlanteMusica: return kAmbienteAtlanteMusica;
        case kFinestraAtlanteArte: return kAmbienteAtlanteArte;
        case kFinestraAntologiaPoesia: return kAmbienteAntologiaPoesia;
        case kFinestraAntologiaTeatro: return kAmbienteAntologiaTeatro;
        case kFinestraDizionari: return kAmbienteDizionari;
        case kFinestraGlossari: return kAmbienteGlossari;
        case kFinestraPercorsiTematici: return kAmbientePercorsiTematici;
        case kFinestraCronologia: return kAmbienteCronologia;
        case kFinestraLineeDelTempo: return kAmbienteLineeDelTempo;
        case kFinestraRisultatoRicerca: return kAmbienteRisultatoRicerca;
        case kFinestraRicercaAtlante: return kAmbienteRicerca;
        default: return std::nullopt;
    }
}

// The sub-type is the atlas being searched; ApriRicercaAtlante puts this text on
// PulsanteZelVaiAlLemma. A sub-type that is neither the geopolitical atlas nor an anthology, even
// an unknown one, gets the general wording.
std::string CaptionVaiAlLemma(std::int32_t sottotipo) {
    if (sottotipo == kFinestraAtlanteGeopolitico) return " VAI AL TOPONIMO ";
    if (IsAntologia(sottotipo)) return " VAI AL BRANO ";
    return " VAI ALL'ARGOMENTO ";
}

}  // namespace vek
