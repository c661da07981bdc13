// Whether an object has related objects, and the pop-up list of them.
#include "shell/ListaCollegamenti.h"

#include <algorithm>
#include <memory>

#include "common/CodaUnload.h"
#include "common/ColoriCD.h"
#include "common/FailureProtocol.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "common/TextHelpers.h"
#include "controls/PulsanteZel2001.h"
#include "lists/ListaZEL2001.h"
#include "platform/forms/Application.h"
#include "platform/jet/Database.h"
#include "shell/FrmListaGenerica.h"
#include "shell/FrmPrincipale.h"
#include "shell/Mod2000Oggetti.h"
#include "shell/ModAmbienti.h"
#include "startup/CfgDatabase.h"
#include "startup/StartupGlobals.h"
#include "windows/ModFinestre.h"

namespace vek {

namespace {

// The four indexes of the relation table, each over a prefix field and a code field, and
// the prefix field of the object at the other end of the relation.
struct IndiceRelazioni {
    const char* nome;
    const char* campo_prefisso;
    const char* campo_codice;
    const char* altro_prefisso;
};
constexpr IndiceRelazioni kIndiciRelazioni[] = {
    {"CodiceOggettoContenitore", "PrefissoOggettoContenitore", "CodiceOggettoContenitore", "PrefissoOggettoContenuto"},
    {"CodiceOggettoContenuto", "PrefissoOggettoContenuto", "CodiceOggettoContenuto", "PrefissoOggettoContenitore"},
    {"CodicePadreContenitore", "PrefissoOggettoContenitore", "CodicePadreContenitore", "PrefissoOggettoContenuto"},
    {"CodicePadreContenuto", "PrefissoOggettoContenuto", "CodicePadreContenuto", "PrefissoOggettoContenitore"},
};

constexpr const char* kLivelloArticolo = "000000000";

// Atlas text cards: prefixes beginning with "AT", except the theatre anthology's pages.
bool IsSchedaTestoAtlante(const std::string& prefisso_maiuscolo) {
    return prefisso_maiuscolo.starts_with("AT") && prefisso_maiuscolo != "ATEA";
}

bool ArticoloOPercorso(const std::string& prefisso) { return prefisso == "L" || prefisso == "PERC"; }

jet::Recordset& Relazioni() {
    if (!gRsOggeRelazioni) {
        throw VbError(91, "IsListaCollegamentiUtile", "Variabile oggetto o variabile del blocco With non impostata");
    }
    return *gRsOggeRelazioni;
}

// Counts the rows after the one the seek found, in index order. The counter starts at
// minus twice the threshold, so 3 x soglia rows of the same object must follow.
bool ContaRigheSeguenti(jet::Recordset& rs, const IndiceRelazioni& indice, const std::string& prefisso,
                        const std::string& codice, std::int32_t soglia) {
    const std::string p = UCase(prefisso);
    const std::string c = UCase(codice);
    std::int32_t contatore = -2 * soglia;
    while (contatore < soglia) {
        rs.MoveNext();
        if (rs.Eof()) return false;
        if (IsSchedaTestoAtlante(UCase(rs[indice.altro_prefisso].AsString()))) continue;
        if (UCase(rs[indice.campo_prefisso].AsString()) != p || UCase(rs[indice.campo_codice].AsString()) != c) {
            return false;
        }
        ++contatore;
    }
    return true;
}

// The catalogue title of an article-level row, or `titolo` when the catalogue has no row
// for it (the query's own title is kept then).
std::string TitoloArticolo(const std::string& prefisso, const std::string& codice, const std::string& titolo) {
    if (!gRsOggeTabellaPivot) return titolo;
    jet::Recordset& rs = *gRsOggeTabellaPivot;
    rs.SetIndex("CodiceConPrefisso");
    rs.Seek("=", {jet::Value(prefisso), jet::Value(codice)});
    if (rs.NoMatch()) return titolo;
    return rs["Titolo"].AsString();
}

// 0 when the presence string names the current disc in its own place, 3 otherwise.
std::int32_t StatoDaPresenza(const std::string& presenza, std::int32_t numero_cd) {
    const std::size_t at = presenza.find(std::to_string(numero_cd));
    return at != std::string::npos && static_cast<std::int32_t>(at) + 1 == numero_cd ? 0 : 3;
}

}  // namespace

bool IsListaCollegamentiUtile(const std::string& prefisso, const std::string& codice, std::int32_t soglia) {
    bool utile = false;
    RunSteps("IsListaCollegamentiUtile", {
        [&] { return prefisso == "ACOR" ? Flow::Exit : Flow::Next; },
        [&] {
            jet::Recordset& rs = Relazioni();
            for (const IndiceRelazioni& indice : kIndiciRelazioni) {
                if (utile) break;
                rs.SetIndex(indice.nome);
                rs.Seek("=", {jet::Value(prefisso), jet::Value(codice)});
                if (rs.NoMatch()) continue;
                utile = soglia <= 0 ? true : ContaRigheSeguenti(rs, indice, prefisso, codice, soglia);
            }
        },
    });
    return utile;
}

std::string CodiceLivelloArticolo(const std::string& prefisso, const std::string& codice) {
    if (!ArticoloOPercorso(prefisso)) return codice;
    return codice.substr(0, 6) + kLivelloArticolo;
}

const std::string& QueryCollegamenti() {
    static const std::string query =
        "SELECT OGGE_TabellaPivot.Prefisso, OGGE_TabellaPivot.Codice, OGGE_TabellaPivot.TitoloNormalizzato,"
        "OGGE_TabellaPivot.Titolo, OGGE_TabellaPivot.PresenzaCD "
        " FROM OGGE_TabellaPivot INNER JOIN OGGE_Relazioni ON (OGGE_TabellaPivot.Codice = "
        "OGGE_Relazioni.CodicePadreContenitore) AND (OGGE_TabellaPivot.Prefisso = "
        "OGGE_Relazioni.PrefissoOggettoContenitore) "
        " WHERE (((OGGE_Relazioni.PrefissoOggettoContenuto) = ?) And ((OGGE_Relazioni.CodicePadreContenuto) = ?)) "
        " UNION "
        " SELECT OGGE_TabellaPivot.Prefisso, OGGE_TabellaPivot.Codice, OGGE_TabellaPivot.TitoloNormalizzato,"
        "OGGE_TabellaPivot.Titolo, OGGE_TabellaPivot.PresenzaCD "
        " FROM OGGE_TabellaPivot INNER JOIN OGGE_Relazioni ON (OGGE_TabellaPivot.Codice = "
        "OGGE_Relazioni.CodicePadreContenuto) AND (OGGE_TabellaPivot.Prefisso = "
        "OGGE_Relazioni.PrefissoOggettoContenuto) "
        " WHERE (((OGGE_Relazioni.PrefissoOggettoContenitore) = ?) And ((OGGE_Relazioni.CodicePadreContenitore) = ?))"
        " ORDER BY OGGE_TabellaPivot.TitoloNormalizzato";
    return query;
}

std::vector<jet::Value> ParametriQueryCollegamenti(const std::string& prefisso, const std::string& codice) {
    const std::string livello = CodiceLivelloArticolo(prefisso, codice);
    return {jet::Value(prefisso), jet::Value(livello), jet::Value(prefisso), jet::Value(livello)};
}

std::vector<VoceCollegamento> RigheCollegamenti(const std::string& prefisso, const std::string& codice,
                                                std::int32_t numero_cd) {
    std::vector<VoceCollegamento> righe;
    std::unique_ptr<jet::Recordset> rs;
    RunSteps("ApriListaCollegamenti", {
        [&] {
            if (!gDatabaseSuHD) {
                throw VbError(91, "ApriListaCollegamenti", "Variabile oggetto o variabile del blocco With non impostata");
            }
            rs = gDatabaseSuHD->OpenRecordset(QueryCollegamenti(), ParametriQueryCollegamenti(prefisso, codice),
                                              jet::RecordsetType::Dynaset);
        },
        [&] {
            if (!rs) return Flow::Exit;
            // The objects already listed. Paragraphs of one article collapse into one row;
            // a path and an article that share a code number stay two objects.
            std::vector<std::pair<std::string, std::string>> aggiunti;
            for (; !rs->Eof() && static_cast<std::int32_t>(righe.size()) < kMaxRigheCollegamenti; rs->MoveNext()) {
                VoceCollegamento voce;
                voce.stato = StatoDaPresenza((*rs)["PresenzaCD"].AsString(), numero_cd);
                voce.prefisso = (*rs)["Prefisso"].AsString();
                voce.codice = (*rs)["Codice"].AsString();
                voce.testo = (*rs)["Titolo"].AsString();
                voce.icona = RitornaIconaDaPrefissoECodiceOggetto(voce.prefisso, voce.codice);
                const std::string& q = voce.prefisso;
                if (q.starts_with("A")) {
                    if (IsSchedaTestoAtlante(q)) continue;
                    voce.testo += " - " + AMBIENTE_DescrizioneAmbiente(AMBIENTE_AmbienteDaPrefisso(q));
                }
                if (ArticoloOPercorso(q)) {
                    if (voce.codice.size() < 15 || voce.codice.compare(6, 9, kLivelloArticolo) != 0) {
                        voce.codice = voce.codice.substr(0, 6) + kLivelloArticolo;
                    }
                    if (std::find(aggiunti.begin(), aggiunti.end(), std::pair(q, voce.codice)) != aggiunti.end()) {
                        continue;
                    }
                    voce.testo = TitoloArticolo(q, voce.codice, voce.testo);
                }
                aggiunti.emplace_back(q, voce.codice);
                righe.push_back(std::move(voce));
            }
            return Flow::Next;
        },
    });
    return righe;
}

PosizionePopup PosizioneListaCollegamenti(std::int32_t left, std::int32_t top, std::int32_t larghezza,
                                          std::int32_t altezza, std::int32_t scale_width,
                                          std::int32_t scale_height, std::int32_t top_minimo) {
    if (left + larghezza > scale_width) left = scale_width - larghezza;
    if (top + altezza > scale_height) top = scale_height - altezza;
    // A pop-up larger than the main window keeps its top-left corner on the screen.
    left = std::max(left, 0);
    top = std::max(top, top_minimo);
    return {left, top};
}

namespace {

// Unloads the pop-up now. One that lost the activation waits in the unload queue: the queue
// is drained first, so that its late turn does not close a list opened after this.
void ScaricaPopup(FrmListaGenerica& popup) {
    if (IsFinestraInCodaDiUnloadPerSP4(popup)) {
        bool principale_scaricata = false;
        SvuotaCodaDiUnload(principale_scaricata);
    }
    if (IsFinestraLoaded(&popup)) popup.Unload();
}

}  // namespace

bool ApriListaCollegamenti(std::string prefisso, std::string codice, controls::PulsanteZel2001& pulsante) {
    bool mostrata = false;
    std::vector<VoceCollegamento> righe;
    FrmListaGenerica& popup = FrmListaGenerica::Instance();
    FrmPrincipale* principale =
        FrmPrincipale::HasInstance() && IsFinestraLoaded(&FrmPrincipale::Instance()) ? &FrmPrincipale::Instance() : nullptr;
    // A press that released the latch of the button whose list is open closes the list.
    if (pulsante.stato() != 2 && popup.PulsanteCollegato() == &pulsante) {
        RunStep("ApriListaCollegamenti", [&] { ScaricaPopup(popup); });
        return false;
    }
    RunSteps("ApriListaCollegamenti", {
        [&] { righe = RigheCollegamenti(prefisso, codice, gNumeroCDCorrente); },
        [&] { popup.SetAzione(2); },
        [&] { ScaricaPopup(popup); },
        [&] {
            lists::ListaZEL2001& lista = popup.ListaZEL();
            if (principale) {
                lista.SetPictureBoxContenenteIconeAggiuntive(principale->PicIconeMedia());
                lista.SetPictureBoxContenentePulsanti(principale->PicPulsantiIconeVarie());
            }
            lista.SetAltezzaPulsantiInPixel(17);
            lista.SetLarghezzaPulsantiInPixel(17);
            lista.SetPermettiClickSuStatoDisabilitato(true);
            ImpostaColoriOggettoConColoriCD(lista, ColoriCDCorrenti(), false);
        },
        [&] {
            lists::ListaZEL2001& lista = popup.ListaZEL();
            for (const VoceCollegamento& voce : righe) {
                lista.AggiungiDatoItem(voce.stato, voce.testo, voce.icona, voce.prefisso, 0, voce.codice);
                mostrata = true;
            }
        },
        [&] {
            if (!mostrata) return Flow::Exit;
            popup.AutosizeDaDimensioniLista();
            popup.SetPulsanteCollegato(&pulsante);
            return Flow::Next;
        },
        [&] {
            const forms::Application& app = forms::Application::Get();
            const int tpp = app.TwipsPerPixel();
            // The button's own place on the screen: the main window covers the screen from
            // its top-left corner, so screen twips are the main window's.
            const gfx::Rect sotto = pulsante.ScreenRect();
            const std::int32_t scale_width =
                principale ? static_cast<std::int32_t>(principale->ScaleWidth()) : app.ScreenSize().cx * tpp;
            const std::int32_t scale_height =
                principale ? static_cast<std::int32_t>(principale->ScaleHeight()) : app.ScreenSize().cy * tpp;
            const std::int32_t barra = principale ? principale->GlAltezzaBarraMenu : 0;
            const PosizionePopup pos = PosizioneListaCollegamenti(sotto.left * tpp, sotto.bottom * tpp, popup.Width(),
                                                                  popup.Height(), scale_width, scale_height, barra);
            popup.Move(pos.left, pos.top);
        },
        [&] {
            popup.Show(forms::Modal::No, principale);
            popup.ZOrder(forms::vbBringToFront);
            popup.ListaZEL().Refresh();
        },
    });
    if (!mostrata) RunStep("ApriListaCollegamenti", [&] { pulsante.Setstato(0); });
    return mostrata;
}

}  // namespace vek
