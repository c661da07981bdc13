// The environments (the kinds of content window) and how one is opened, positioned and
// closed. The catalogue is fixed tables; the opener is the one entry through which
// anything is shown; the closers make room before an environment opens.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/Avanti.h"
#include "shell/EsitoApertura.h"
#include "startup/CambioCD.h"

namespace vek::forms {
class Form;
}

namespace vek {

// ---- Catalogue ----

// The name of an environment type; a type without one gives "Ambiente " & n & " Non codificato".
std::string AMBIENTE_DescrizioneAmbiente(std::int32_t tipo_ambiente);
// The environment an object prefix leads to (exact, case-sensitive); 1 when none.
std::int32_t AMBIENTE_AmbienteDaPrefisso(const std::string& prefisso);
// The discs that hold an environment (ascending, ending with 9), or {99} for any disc, or
// {0} for no disc rule. Type 28 is refined by its timeline (sub-environment 29 to 35).
std::vector<std::int32_t> AMBIENTE_DaTipoAmbienteACD(std::int32_t tipo_ambiente, std::int32_t sotto_ambiente);
bool AMBIENTE_isAmbientePresenteIn(std::int32_t numero_cd, std::int32_t tipo_ambiente, std::int32_t sotto_ambiente);
// The share of free resources (percent) the environment needs before it opens.
float AMBIENTE_PercentualeRisorseCheServonoPerAprireQuestoAmbiente(std::int32_t tipo_ambiente);
// Makes a disc that holds the environment current: Pronto when one is (any disc will do),
// Rifiutato when refused or without a rule (said in a box), Interrotto when the change's
// pass of the loop began the program's end.
EsitoCambioCD AMBIENTE_RichiestaCDCorretto(std::int32_t tipo_ambiente, std::int32_t sotto_ambiente);
// Makes a disc that holds the object current; Pronto when the object is not in the catalogue.
EsitoCambioCD AMBIENTE_RichiestaCDCorrettoDaPrefissoECodice(const std::string& prefisso, const std::string& codice);
// Whether the disc in use holds the object, so that opening it asks for no other disc (the
// DVD holds everything; an object outside the catalogue is bound to no disc).
bool AMBIENTE_OggettoSulCDCorrente(const std::string& prefisso, const std::string& codice);

// ---- Opener and positioning ----

// Opens (or reuses) the environment's window and positions it on the object `codice`
// (empty: no positioning). `finestra_chiamante` null means none (the main window owns).
// `non_usato` is handed on and ignored. NonAperto when the free resources or the disc were
// not obtained, or the positioning failed; Interrotto when a pass of the loop on the way
// closed the window at work (the window just put up, or the one a text card was asked for)
// or began the program's end.
EsitoApertura AMBIENTE_ApriAmbiente(std::int32_t eAmbiente, const std::string& sCodice, bool aggiungi_history,
                                    std::int32_t eSottoAmbiente, forms::Form* finestra_chiamante,
                                    const std::string& non_usato, const std::string& sPrefisso,
                                    const std::string& sStringaHilight);
// What positioning an environment on one object answers.
enum class [[nodiscard]] EsitoPosizionamento {
    Posizionato,     // the object is on show
    NonPosizionato,  // the article window stayed hidden
    Interrotto,      // a pass of the loop on the way closed the window at work or began the
                     // program's end: the caller returns at once
};

// Moves an open environment to one object; records history where the environment is
// not recorded elsewhere.
EsitoPosizionamento AMBIENTE_AmbienteVaiA(std::int32_t tipo_ambiente, const std::string& codice,
                                          bool aggiungi_history, std::int32_t sotto_ambiente,
                                          forms::Form* finestra_chiamante, const std::string& non_usato,
                                          const std::string& prefisso, const std::string& stringa_hilight);

// A text (prefix and code) for which the reader has put in another disc, while the question
// closed the window that asked for it: it opens as an article once the event under way is
// over, as a link to it would open it, and is recorded as that step.
void AMBIENTE_ApriTestoComeArticolo(const std::string& prefisso, const std::string& codice);

// A map or image code read as a whole number (the whole text, rounded as the old runtime
// does); nothing when the text is not a number that fits.
std::optional<std::int32_t> AMBIENTE_CodiceComeNumero(const std::string& codice);

// One call of the opener, as tests see it.
struct RichiestaAmbiente {
    std::int32_t ambiente = 0;
    std::string codice;
    bool aggiungi_history = false;
    std::int32_t sotto_ambiente = -99;
    forms::Form* finestra_chiamante = nullptr;
    std::string prefisso;
    std::string hilight;
};
// Replaces the opener for tests of its callers (menus, links, history, lists); an empty
// function restores the real one.
void SetApertoreAmbienti(std::function<EsitoApertura(const RichiestaAmbiente&)> apertore);

// ---- Closing ----

// Prepares one environment window for closing (trace lines; the windows that must outlive
// it get the main window as owner). Does not unload it.
void AMBIENTE_ChiudiAmbiente(std::int32_t tipo_ambiente, forms::Form* finestra);
// Gives `finestra` the main window as owner, without showing a hidden window. Null: nothing.
void ScollegaFormDalPadre(forms::Form* finestra);
bool AMBIENTE_IsAmbienteMassimizzato(std::int32_t tipo_ambiente);
// Closes the maximised environments other than `tipo_ambiente` (when that one is maximised)
// and the hidden article and media windows, waiting for each. Answers whether the caller may
// go on: false once a wait met the program's end, and nothing more is closed.
Avanti AMBIENTE_ChiudiAmbientiMassimizzatiApertiTranneQuesto(std::int32_t tipo_ambiente);

// What the resource closer answers.
enum class [[nodiscard]] EsitoRisorse {
    Bastano,     // the free resources are enough, or the window asked for is there to be reused
    Scarse,      // every window it may close is closed, and they are still too few
    Interrotto,  // a wait on the way met the program's end: the caller returns at once
};
// Closes windows in a fixed order while free resources stay below what `tipo_ambiente`
// needs (`percentuale` -1: the catalogue's figure), never the window of `da_non_scaricare`.
EsitoRisorse AMBIENTE_ChiudiAmbientiPerLiberareRisorsePerAprireQuesto(std::int32_t tipo_ambiente, float percentuale,
                                                                      std::int32_t da_non_scaricare);
void AMBIENTE_ChiudiAtlantiAperti(std::int32_t tipo_ambiente);

}  // namespace vek
