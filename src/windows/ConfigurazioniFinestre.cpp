// The window manager's tables.
#include "windows/ConfigurazioniFinestre.h"

namespace vek {
namespace {

using P = DefinizionePulsanteToolbar;

const P kCopia{10, 4, 0, 1, "Copia"};
const P kStampa{9, 4, 0, 1, "Stampa"};

P Con(P p, std::int32_t gruppo) {
    p.CodiceGruppo = gruppo;
    return p;
}

std::vector<P> PulsantiLemma(bool con_chiudi) {
    std::vector<P> v{Con(kCopia, 6), Con(kStampa, 6), {4, 4, 0, 7, "Ingrandisci finestra"}};
    if (con_chiudi) v.push_back({5, 4, 0, 7, "Chiudi"});
    return v;
}

std::vector<P> PulsantiMediaIncorporata() {
    return {{6, 4, 1, 1, "Didascalia"},  {1, 4, 0, 2, "Media precedente"}, {2, 4, 0, 2, "Media seguente"},
            {7, 4, 3, 3, "Zoom out"},    {8, 4, 3, 3, "Zoom in"},          {10, 4, 0, 4, "Copia"},
            {9, 4, 0, 5, "Stampa"},      {4, 4, 0, 6, "Mostra a tutto schermo"}};
}

std::vector<P> IngrandisciChiudi(std::int32_t gruppo, std::int32_t stati_chiudi = 4) {
    return {{4, 4, 0, gruppo, "Ingrandisci finestra"}, {5, stati_chiudi, 0, gruppo, "Chiudi"}};
}

std::vector<P> SoloChiudi() { return {{5, 4, 0, 1, "Chiudi"}}; }

}  // namespace

bool TipoFinestraConfigurabile(std::int32_t tipo) {
    switch (tipo) {
        case 2: case 5: case 6: case 7: case 10: case 11: case 12: case 13: case 14:
        case 19: case 20: case 21: case 22: case 23: case 24: case 25: case 26:
        case 28: case 29: case 30: case 31: case 32:
            return true;
        default:
            return false;
    }
}

std::optional<ConfigurazioneFinestra> ConfigurazionePerTipo(std::int32_t tipo, std::int32_t sottotipo) {
    ConfigurazioneFinestra c;
    c.margine_sopra_extra = 0;
    switch (tipo) {
        case 2:
            c.margine_sopra_extra = 2;
            if (sottotipo == 13) {
                c.titolo = "   ATLANTE DEL CORPO UMANO";
                c.bacchettone = "";
                c.mostra_barra_finestra = false;
                c.pulsanti = {kCopia, kStampa};
                c.spostamento = false;
                c.resize = false;
            } else if (sottotipo == 21) {
                c.titolo = "";
                c.bacchettone = "";
                c.mostra_barra_sotto = false;
                c.pulsanti = PulsantiLemma(false);
                c.spostamento = false;
                c.resize = false;
            } else {
                c.titolo = sottotipo == 4 ? "HELP IN LINEA" : " ";
                c.bacchettone = " ";
                c.mostra_barra_sotto = true;
                c.pulsanti = PulsantiLemma(true);
                c.spostamento = true;
                c.resize = true;
                c.stato = 0;
            }
            return c;
        case 5:
        case 6:
            c.titolo = "INDICE";
            c.bacchettone = "";
            if (sottotipo == 13) {
                c.mostra_barra_finestra = false;
                c.toolbar_visibile = false;
                c.spostamento = false;
                c.resize = false;
            } else {
                c.toolbar_visibile = true;
                c.pulsanti = IngrandisciChiudi(1);
            }
            return c;
        case 7:
            c.titolo = " ";
            if (sottotipo == 13) {
                c.bacchettone = "";
                c.mostra_barra_finestra = false;
                c.pulsanti = {{1, 4, 0, 1, "Argomento precedente"}, {2, 4, 0, 2, "Argomento seguente"}};
                c.spostamento = false;
                c.resize = false;
            } else {
                c.bacchettone = " ";
                c.pulsanti = PulsantiMediaIncorporata();
                const bool incorporata = sottotipo == 21 || sottotipo == 8;
                if (!incorporata) c.pulsanti.push_back({5, 4, 0, 7, "Chiudi"});
                c.spostamento = !incorporata;
                c.resize = !incorporata;
            }
            return c;
        case 10:
            c.titolo = "   ATLANTE GEOPOLITICO";
            c.bacchettone = "";
            c.pulsanti = {{13, 4, 1, 1, "Indice"}, {12, 4, 1, 2, "Ricerca nell'Atlante"}, Con(kCopia, 3),
                          Con(kStampa, 4), {5, 4, 0, 5, "Chiudi"}};
            c.stato = 2;
            c.imposta_sottotipo = false;
            return c;
        case 11:
        case 12:
            c.titolo = tipo == 11 ? "   ATLANTE STORICO" : "   CARTE TEMATICHE";
            c.bacchettone = " ";
            c.margine_sopra_extra = 2;
            if (tipo == 11) {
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
            c.primo_pulsante_premuto = true;
            c.imposta_sottotipo = false;
            return c;
        case 13:
            c.titolo = "   ATLANTE DEL CORPO UMANO";
            c.bacchettone = "";
            c.pulsanti = SoloChiudi();
            c.spostamento = false;
            c.resize = false;
            c.imposta_sottotipo = false;
            return c;
        case 14:
            c.titolo = "";
            c.bacchettone = "";
            c.pulsanti = {{12, 4, 1, 1,
                           (sottotipo == 17 || sottotipo == 18) ? "Ricerca nell'Antologia" : "Ricerca nell'Atlante"},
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
        case 19:
        case 20:
            c.titolo = tipo == 19 ? "DIZIONARI" : "GLOSSARI";
            c.bacchettone = "";
            if (tipo == 19) {
                c.mostra_barra_sotto = true;
                c.titolo_barra_sotto =
                    "Un doppio clic su una qualsiasi parola del testo attiva la ricerca nel dizionario";
                c.minima_px = 600;
            }
            c.pulsanti = IngrandisciChiudi(1);
            c.imposta_sottotipo = false;
            return c;
        case 21:
            c.titolo = "PERCORSI TEMATICI";
            c.bacchettone = "";
            c.pulsanti = IngrandisciChiudi(2, 5);
            c.imposta_sottotipo = false;
            return c;
        case 22:
            c.titolo = "CRONOLOGIA";
            c.bacchettone = "";
            c.pulsanti = IngrandisciChiudi(1);
            c.imposta_sottotipo = false;
            return c;
        case 23:
            c.titolo = "";
            c.bacchettone = "";
            c.pulsanti = SoloChiudi();
            c.stato = 2;
            c.imposta_sottotipo = false;
            return c;
        case 24:
            c.titolo = "RISULTATO DELLA RICERCA";
            c.bacchettone = " ";
            c.pulsanti = SoloChiudi();
            c.imposta_sottotipo = false;
            return c;
        case 25:
            // The title names the environment searched; the window manager writes it.
            c.bacchettone = "";
            c.pulsanti = SoloChiudi();
            c.stato = 0;
            return c;
        case 26:
            c.titolo = "CODICI";
            c.bacchettone = "";
            c.pulsanti = {{12, 4, 1, 1, "Ricerca nei codici"}, {1, 4, 0, 2, "Argomento precedente"},
                          {2, 4, 0, 3, "Argomento successivo"}, Con(kCopia, 4),
                          Con(kStampa, 5),                      {5, 4, 0, 6, "Chiudi"}};
            c.stato = 2;
            c.imposta_sottotipo = false;
            return c;
        case 28:
            c.titolo = "RETE DEL SAPERE";
            c.bacchettone = "";
            c.pulsanti = SoloChiudi();
            c.imposta_sottotipo = false;
            return c;
        case 29:
        case 30:
        case 31:
        case 32: {
            static const char* const kTitoli[] = {"Audioteca Letteraria", "Capolavori della Pittura",
                                                  "Visite Archeologiche", "Atlante Storico - Mappe Dinamiche"};
            c.titolo = kTitoli[tipo - 29];
            c.bacchettone = "";
            c.pulsanti = SoloChiudi();
            c.imposta_sottotipo = false;
            return c;
        }
        default:
            return std::nullopt;
    }
}

std::optional<RegolaPulsanti> RegolaPulsantiPerTipo(std::int32_t tipo) {
    using A = AzioneChiusura;
    switch (tipo) {
        case 2: return RegolaPulsanti{4, A::NascondiLemma, 3};
        case 5:
        case 6: return RegolaPulsanti{2, A::NascondiStruttura, 1};
        case 7: return RegolaPulsanti{9, A::NascondiMedia, 8};
        case 10: return RegolaPulsanti{5, A::DisabilitaEAccoda, 0};
        case 11: return RegolaPulsanti{9, A::DisabilitaEAccoda, 0};
        case 12: return RegolaPulsanti{7, A::DisabilitaEAccoda, 0};
        // The atlas text's "Chiudi" is its fourth button; it has no maximise button.
        case 14: return RegolaPulsanti{4, A::AccodaSfondoAtlanti, 0};
        case 19:
        case 20:
        case 21:
        case 22: return RegolaPulsanti{2, A::DisabilitaEAccoda, 1};
        // Close-only windows: their one button closes them.
        case 23:
        case 24:
        case 25:
        case 28:
        case 29:
        case 30:
        case 31:
        case 32: return RegolaPulsanti{1, A::DisabilitaEAccoda, 0};
        case 26: return RegolaPulsanti{6, A::DisabilitaEAccoda, 0};
        default: return std::nullopt;
    }
}

std::int32_t IndicePulsanteMassimizza(std::int32_t tipo, std::int32_t sottotipo) {
    switch (tipo) {
        case 2: return 3;
        case 5: case 6: case 19: case 20: case 21: case 22: return 1;
        case 7: return sottotipo == 13 ? 3 : 8;
        default: return 0;
    }
}

std::optional<std::int32_t> TipoAmbientePerTipoFinestra(std::int32_t tipo) {
    switch (tipo) {
        case 2: return 1;
        case 4: return 48;
        case 5: case 6: case 7: case 9: case 14: return -99;
        case 10: return 6;
        case 11: return 10;
        case 13: return 15;
        case 15: return 8;
        case 16: return 13;
        case 17: return 17;
        case 18: return 19;
        case 19: return 24;
        case 20: return 25;
        case 21: return 26;
        case 22: return 27;
        case 23: return 28;
        case 24: return 47;
        case 25: return 22;
        default: return std::nullopt;
    }
}

std::string CaptionVaiAlLemma(std::int32_t sottotipo) {
    if (sottotipo == 10) return " VAI AL TOPONIMO ";
    if (sottotipo == 17 || sottotipo == 18) return " VAI AL BRANO ";
    return " VAI ALL'ARGOMENTO ";
}

}  // namespace vek
