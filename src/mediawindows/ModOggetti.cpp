// Media sequences, the shared reading of a medium's row and the layout of a media window
// for each kind of medium.
#include "mediawindows/ModOggetti.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "articles/ModLemma.h"
#include "articles/VekTextCtrl.h"
#include "common/ColoriCD.h"
#include "common/FailureProtocol.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "common/MessagePresenter.h"
#include "common/ModDoEvents.h"
#include "common/TextHelpers.h"
#include "media/MediaZEL2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "mediawindows/ModOggettiMultimediali.h"
#include "platform/base/VbError.h"
#include "platform/base/VbFunctions.h"
#include "platform/forms/AppObject.h"
#include "platform/forms/Constants.h"
#include "platform/jet/Recordset.h"
#include "shell/Mod2000Oggetti.h"
#include "startup/CfgDatabase.h"
#include "startup/ModGloMoravent.h"
#include "startup/StartupGlobals.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/TipiFinestra.h"

namespace vek {

namespace {

// Finds a medium's row in the media table, turns it into file names and drives a media window
// through showing it. The showing is a chain of steps run by RunSteps over shared locals: a step
// that answers Flow::Exit ends the chain, and `esito` holds what the caller is told. Settings go
// into the media control while its refresh is off, then a single refresh reads the medium. Since
// that read runs the message loop, the window is checked again before it is used further. The
// window also remembers its size from before a Flash animation, which the layout functions save
// and give back.
constexpr std::int32_t kSottoTipoMediaSingola = kFinestraMedia;
constexpr std::int32_t kAltezzaMinimaFlash = 3000;
constexpr double kProporzioneFlash = 1.3;
constexpr const char* kRoutineOggetto = "OGGETTI_MostraOggetto";
constexpr const char* kPrefissoMedia = "M";
constexpr const char* kTipoSuono = "51";
constexpr const char* kTipoAnimazione = "53";
constexpr const char* kSottoTipoFlash = "50";

// The decimal character code of a text's first character.
std::string CodiceCarattere(const std::string& testo) {
    // The text must not be empty, as front() has no character to give then. The unsigned cast
    // keeps characters above 127 from turning into negative numbers. A text starting with "3"
    // gives "51", the form the type constants above are written in.
    return std::to_string(static_cast<unsigned char>(testo.front()));
}

// A control of a window that is not set up fails as the old code did on it.
template <class T>
T& Controllo(T* controllo, const char* routine = kRoutineOggetto) {
    if (controllo == nullptr) {
        throw VbError(91, routine, "Variabile oggetto o variabile del blocco With non impostata");
    }
    return *controllo;
}

// The old runtime's rounding: to the nearest, halves to even.
std::int32_t Arrotonda(double valore) { return static_cast<std::int32_t>(std::nearbyint(valore)); }

// The current disc's colours; a disc number outside the table fails as an index would.
const TipoColoriCD& ColoriDelDiscoCorrente() {
    if (gNumeroCDCorrente < 0 || gNumeroCDCorrente >= static_cast<std::int16_t>(gColoriCD.size())) {
        throw VbError(9, kRoutineOggetto, "Indice non compreso nell'intervallo");
    }
    return gColoriCD[static_cast<std::size_t>(gNumeroCDCorrente)];
}

// Gives the window `width` by `height` where it stands, moved up and left as far as it takes
// to stay on the screen, in one move.
void SpostaSulloSchermo(FrmFinestraMedia& finestra, std::int32_t width, std::int32_t height) {
    std::int32_t left = finestra.Left();
    std::int32_t top = finestra.Top();
    const std::int32_t schermo_h = forms::Screen().Height();
    const std::int32_t schermo_w = forms::Screen().Width();
    // Only the bottom and right edges are tested, so a window that already fits keeps its place.
    // With a screen 12000 high, a top of 9000 and a height of 4000, the top becomes 8000.
    if (top + height > schermo_h) top = schermo_h - height;
    if (left + width > schermo_w) left = schermo_w - width;
    finestra.Move(left, top, width, height);
}

}  // namespace

std::optional<MedioDellaMediateca> CercaMedioNellaMediateca(const std::string& prefisso, const std::string& codice,
                                                            std::string_view routine) {
    if (!gRsMediMediateca) {
        throw VbError(91, std::string(routine), "Variabile oggetto o variabile del blocco With non impostata");
    }
    jet::Recordset& rs = *gRsMediMediateca;
    // Seek searches the recordset's current index, so the index is chosen first, and the key
    // values follow its order: prefix, then code. The search moves the current record of the
    // shared recordset.
    rs.SetIndex("CodiceConPrefisso");
    rs.Seek("=", {jet::Value(prefisso), jet::Value(codice)});
    if (rs.NoMatch()) return std::nullopt;
    MedioDellaMediateca m;
    m.codice = rs["Codice"].AsString();
    const std::string tipo = rs["TipoLivello1"].AsString();
    // An empty type is raised as an error rather than returned as "not found", so callers can tell
    // a missing row from an unreadable one. It also guards CodiceCarattere, which needs a first
    // character.
    if (tipo.empty()) throw VbError(5, std::string(routine), "Chiamata di routine o argomento non validi");
    m.tipo = CodiceCarattere(tipo);
    // The added space gives CodiceCarattere something to read when the sub-type is empty, which
    // then becomes "32". A sub-type with text is unaffected, since only its first character
    // counts.
    m.sotto_tipo = CodiceCarattere(rs["SottoTipoLivello1"].AsString() + " ");
    m.supporto = rs["ImmagineDiSupporto"].AsString();
    m.didascalia = TrimSpazi(rs["Didascalia"].AsString());
    return m;
}

std::string EstensioneMedio(const std::string& tipo, const std::string& sotto_tipo, int quale) {
    // `quale` is 1 for the medium's main file and 2 for its supporting picture. When no extension
    // is known the result is empty, so callers can append it without a test.
    return RitornaEstensioneDaTipoFile(static_cast<std::int32_t>(vb::Val(tipo)),
                                       static_cast<std::int32_t>(vb::Val(sotto_tipo)), static_cast<std::int16_t>(quale))
        .value_or("");
}

Avanti OGGETTI_MostraOggetti(const std::optional<std::vector<std::string>>& codici, FrmFinestraMedia& finestra) {
    Avanti avanti = true;
    RunSteps("OGGETTI_MostraOggetti", {[&] {
                 // A missing sequence and an empty one are treated alike: the window is hidden,
                 // not unloaded, its linked button is dropped, and the answer stays true so the
                 // caller goes on.
                 if (!codici || codici->empty()) {
                     finestra.SetVisible(false);
                     finestra.SetPulsanteCollegato(nullptr);
                     return;
                 }
                 avanti = finestra.SetArrayDiMedia(*codici);
             }});
    return avanti;
}

EsitoMostraMedia OGGETTI_MostraOggetto(const std::string& prefisso, const std::string& codice,
                                       FrmFinestraMedia& finestra) {
    // This is the answer when the first step finds no row and leaves; the later ways out overwrite
    // it.
    EsitoMostraMedia esito = EsitoMostraMedia::NonTrovato;
    std::optional<MedioDellaMediateca> medio;
    std::optional<std::int16_t> puntatore;
    std::string tipo;
    std::string file1;
    std::string file2;
    // The medium's read runs the loop, which may close the window or show another medium
    // in it: the road then ends, touching the window no more.
    std::optional<OspiteDelMedia::Lettura> lettura;
    const auto interrotto = [&] {
        // The pointer is restored only if it was saved, so this can end the chain from a step
        // before or after the hourglass appears.
        if (puntatore) Presenter().SetMousePointer(*puntatore);
        esito = EsitoMostraMedia::Interrotto;
        return Flow::Exit;
    };
    const auto dopo_la_lettura = [&] {
        // `lettura` is still empty if the refresh step failed before marking its read; there is
        // then nothing to compare and the chain goes on.
        if (!lettura || lettura->Presente()) return Flow::Next;
        return interrotto();
    };
    RunSteps(kRoutineOggetto, {
        [&] {
            medio = CercaMedioNellaMediateca(prefisso, codice, kRoutineOggetto);
            return medio ? Flow::Next : Flow::Exit;
        },
        [&] {
            // A row that could not be read (its failure reported and passed over, a row
            // without a type for one) shows nothing: the window keeps what it shows.
            if (medio) return Flow::Next;
            esito = EsitoMostraMedia::Rifiutato;
            return Flow::Exit;
        },
        [&] {
            // The old pointer is saved before the hourglass replaces it, because both the normal
            // end and `interrotto` put this value back.
            puntatore = Presenter().MousePointer();
            Presenter().SetMousePointer(forms::vbHourglass);
        },
        [&] {
            tipo = medio->tipo;
            // The call receives `tipo` itself, not a copy, so if it changes the type, the later
            // steps work with the changed one. The extension is worked out before the call is
            // entered, from the type as the row gave it.
            file1 = NomeFileMediaCompletoDaTipoMediaENomeFile(
                tipo, medio->codice + EstensioneMedio(tipo, medio->sotto_tipo, 1));
        },
        [&] {
            if (!medio->supporto.empty()) {
                // The supporting picture never changes the medium's type.
                std::string tipo_copia = tipo;
                file2 = NomeFileMediaCompletoDaTipoMediaENomeFile(
                    tipo_copia, medio->supporto + EstensioneMedio(tipo, medio->sotto_tipo, 2));
            } else if (tipo == kTipoSuono) {
                // A sound without its own picture is shown over the sound preview.
                file2 = RitornaPathNameCompletoDaNomeFile(NomeFilePreview(tipo));
            }
        },
        [&] {
            // A loaded window is reused where it stands; only one opened here takes the saved
            // rectangle.
            if (IsFinestraLoaded(&finestra)) return Flow::Next;
            forms::Form* proprietaria = nullptr;
            return ApriFinestra(finestra, kFinestraMedia, -1, proprietaria, nullptr, kSottoTipoMediaSingola, false,
                                gPosizioneFinestraMedia.Left, gPosizioneFinestraMedia.Top,
                                gPosizioneFinestraMedia.Width, gPosizioneFinestraMedia.Height)
                       ? Flow::Next
                       : interrotto();
        },
        [&] { CorniceDi(finestra).SetTitoloBacchettone(RitornaNomeOggettoDaPrefissoECodice(kPrefissoMedia, codice)); },
        [&] { Controllo(finestra.VekTextDida()).SetTestoRTF(TrasformaTestoInRTF(medio->didascalia, true)); },
        [&] {
            MediaZEL2001& media = Controllo(finestra.MediaZEL());
            // Refresh stays off while the type, layout, files and colours are set, so that the
            // medium is read once, with all of them in place.
            media.SetAutoRefresh(false);
            // Nothing is refreshed while AutoRefresh is off; a stop all the same ends the road.
            if (!media.SetTipoOggetto(tipo) || !media.SetSottoTipoOggetto(medio->sotto_tipo)) return interrotto();
            // This is provisional: for a Flash animation the layout step sets the bar again
            // according to the window's sub-type.
            media.SetMostraBarraAvanzamento(true);
            return Flow::Next;
        },
        [&] { ImpostaLayoutDelMedio(finestra, tipo, medio->sotto_tipo); },
        [&] {
            MediaZEL2001& media = Controllo(finestra.MediaZEL());
            if (!media.SetNomeFile1(file1) || !media.SetNomeFile2(file2)) return interrotto();
            return Flow::Next;
        },
        [&] { ImpostaColoriOggettoConColoriCD(Controllo(finestra.MediaZEL()), ColoriDelDiscoCorrente(), false); },
        [&] {
            MediaZEL2001& media = Controllo(finestra.MediaZEL());
            // The read is marked before the refresh starts, since the loop runs inside Aggiorna. A
            // mark taken afterwards could not reveal that another medium had been shown meanwhile.
            lettura = finestra.IniziaLettura();
            media.SetAutoRefresh(true);
            return media.Aggiorna() ? Flow::Next : interrotto();
        },
        dopo_la_lettura,
        [&] {
            // The window is shown and given its index and code only after the check, so an
            // interrupted showing does not overwrite the code of the medium that took its place.
            // SafeDoEvents then runs the loop once more, hence the second check.
            finestra.SetVisible(true);
            finestra.SetIndiceArrayDeiMedia(1);
            finestra.SetCodiceDelMediaCorrente(codice);
            finestra.Show(forms::Modal::No, nullptr);
        },
        [&] { return SafeDoEvents(1, finestra) ? Flow::Next : interrotto(); },
        dopo_la_lettura,
        [&] {
            if (puntatore) Presenter().SetMousePointer(*puntatore);
        },
        [&] { esito = EsitoMostraMedia::Mostrato; },
    });
    return esito;
}

void resizeMediaperFlash(FrmFinestraMedia& finestra) {
    RunSteps("resizeMediaperFlash", {[&] {
                 FinestraZEL2001* cornice = finestra.FinestraZEL();
                 MediaZEL2001* media = finestra.MediaZEL();
                 if (cornice == nullptr || media == nullptr) {
                     throw VbError(91, "resizeMediaperFlash", "Variabile oggetto o variabile del blocco With non impostata");
                 }
                 const std::int32_t sottotipo = cornice->SottoTipoFinestra();
                 // The sub-type decides the bar for every window, but only the standalone media
                 // window is resized below; the others keep their size.
                 media->SetMostraBarraAvanzamento(sottotipo == kSottoTipoMediaInMediateca);
                 if (sottotipo != kSottoTipoMediaSingola) return;
                 // The size of the window's own, kept through a run of animations.
                 if (!finestra.DimensioniPrimaDelFlash()) {
                     // Saved only when nothing is saved yet; otherwise a second animation in a row
                     // would record the size the first one had forced.
                     finestra.SetDimensioniPrimaDelFlash(
                         FrmFinestraMedia::Dimensioni{finestra.Width(), finestra.Height()});
                 }
                 // The window is made 1.3 times as high as it is wide, starting from its height. A
                 // height of 2600 is raised to 3000, giving a width of 2308 and again a height of
                 // 3000. The height is recomputed last because the minimum width may have widened
                 // the window: a width raised to 3900 needs 5070.
                 std::int32_t height = std::max(finestra.Height(), kAltezzaMinimaFlash);
                 std::int32_t width = Arrotonda(height / kProporzioneFlash);
                 width = std::max(width, cornice->DimensioneOrizzontaleMinimaInPixel());
                 height = Arrotonda(width * kProporzioneFlash);
                 SpostaSulloSchermo(finestra, width, height);
             }});
}

void ImpostaLayoutDelMedio(FrmFinestraMedia& finestra, const std::string& tipo, const std::string& sotto_tipo) {
    // Type and sub-type must both match; an animation of another sub-type is laid out like the
    // other media.
    if (tipo == kTipoAnimazione && sotto_tipo == kSottoTipoFlash) {
        resizeMediaperFlash(finestra);
        return;
    }
    RunSteps("ImpostaLayoutDelMedio", {
        [&] { Controllo(finestra.MediaZEL(), "ImpostaLayoutDelMedio").SetMostraBarraAvanzamento(true); },
        [&] {
            // A size is present only if an animation resized the window earlier; without one the
            // window is left as it is.
            const std::optional<FrmFinestraMedia::Dimensioni> propria = finestra.DimensioniPrimaDelFlash();
            if (!propria) return;
            // `propria` is a copy, so the saved size can be cleared before the move. Even if the
            // move fails, the next animation then saves the window's size afresh.
            finestra.SetDimensioniPrimaDelFlash(std::nullopt);
            SpostaSulloSchermo(finestra, propria->larghezza, propria->altezza);
        },
    });
}

}  // namespace vek
