// Titles, icons and the standard buttons of catalogued objects.
#include "shell/Mod2000Oggetti.h"

#include "common/ColoriCD.h"
#include "common/FailureProtocol.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "controls/PulsanteZel2001.h"
#include "platform/forms/Form.h"
#include "platform/jet/Recordset.h"
#include "startup/CfgDatabase.h"

namespace vek {

namespace {

// Both look-ups below select this index before their Seek, and both pass the key values in the
// order prefix, code.
constexpr const char* kIndiceCodiceConPrefisso = "CodiceConPrefisso";

// A resident recordset that start-up has not opened is the old "object variable not set".
jet::Recordset& Residente(std::unique_ptr<jet::Recordset>& rs, const char* routine) {
    // The pointer is tested before it is dereferenced, so an unopened recordset surfaces as error
    // 91 under the caller's routine name.
    if (!rs) throw VbError(91, routine, "Variabile oggetto o variabile del blocco With non impostata");
    return *rs;
}

// Applies the twelve settings of the Link button and of the stand-alone button.
void ImpostaPulsante(const char* routine, controls::PulsanteZel2001& b, const std::string& caption,
                     std::int32_t tipo) {
    // Refreshing is switched off before the first setting and on again after the last, so the
    // button is not repainted for each change. A new setting belongs between those two calls.
    RunSteps(routine, {
        [&] { b.SetAutoRefresh(false); },
        [&] { b.SetFontName("Vek"); },
        [&] { b.SetFontSize(10); },
        [&] { b.SetCaption(caption); },
        [&] { b.SetLarghezzaBordoInPixel(3); },
        [&] { b.SetAltezzaInPixel(21); },
        [&] { b.SetModo3D(true); },
        [&] { ImpostaColoriOggettoConColoriCD(b, ColoriCDCorrenti(), false); },
        [&] { b.SetTipoPulsante(tipo); },
        [&] { b.SetGestioneDirettaMouse(true); },
        [&] { b.SetAutoRefresh(true); },
        [&] { b.Refresh(); },
    });
}

}  // namespace

std::string RitornaNomeOggettoDaPrefissoECodice(const std::string& prefisso, const std::string& codice) {
    std::string titolo;
    RunSteps("RitornaNomeOggettoDaPrefissoECodice", {
        [&] {
            jet::Recordset& rs = Residente(gRsOggeTabellaPivot, "RitornaNomeOggettoDaPrefissoECodice");
            // The recordset is shared and Seek works on the index currently selected, so the index
            // is set again before each search.
            rs.SetIndex(kIndiceCodiceConPrefisso);
            rs.Seek("=", {jet::Value(prefisso), jet::Value(codice)});
            // After a failed Seek there is no valid current row, so this test has to come before
            // Titolo is read.
            if (rs.NoMatch()) return Flow::Exit;
            // A title missing in the data is shown as no title rather than reported.
            titolo = rs["Titolo"].AsString();
            return Flow::Next;
        },
    });
    return titolo;
}

std::int16_t IconaDaTipoMedia(char tipo) {
    // The numbers do not follow the characters: '6' gives 8, 'Q' gives 3, and '1' and '2' share 2.
    switch (tipo) {
        case '3': return 1;
        case '1':
        case '2': return 2;
        case 'Q': return 3;
        case '4': return 4;
        case '5': return 5;
        case '6': return 8;
        case '7': return 9;
        case 'A': return 10;
        case 'B': return 11;
        case '9': return 12;
        default: return 0;
    }
}

std::int16_t RitornaIconaDaPrefissoECodiceOggetto(const std::string& prefisso, const std::string& codice) {
    std::int16_t icona = 0;
    RunSteps("RitornaIconaDaPrefissoECodiceOggetto", {
        [&] {
            // Only this branch uses the code and a recordset; the others decide from the prefix
            // alone.
            if (prefisso == "M") {
                jet::Recordset& rs = Residente(gRsMediMediateca, "RitornaIconaDaPrefissoECodiceOggetto");
                rs.SetIndex(kIndiceCodiceConPrefisso);
                rs.Seek("=", {jet::Value(prefisso), jet::Value(codice)});
                if (rs.NoMatch()) return;
                // A medium without a type has no icon; it is a gap in the data, not a failure.
                const std::string tipo = rs["TipoLivello1"].AsString();
                // Only the first character counts, and front() needs a string that is not empty.
                if (!tipo.empty()) icona = IconaDaTipoMedia(tipo.front());
            } else if (prefisso == "L") {
                icona = 13;
            } else if (prefisso == "T") {
                icona = 15;
            } else if (prefisso == "PERC") {
                icona = 16;
            } else if (!prefisso.empty() && prefisso.front() == 'A') {
                // This test comes last and looks at one letter only: "AGEO" and "ATEA" both give
                // 14, while "CTEM" matches no branch and keeps 0.
                icona = 14;
            }
        },
    });
    return icona;
}

forms::Form* FormParentDiUnOggetto(forms::Control* oggetto) {
    forms::Form* form = nullptr;
    RunSteps("FormParentDiUnOggetto", {
        [&] {
            // The walk starts at the object itself, so a window is returned at once. A null object
            // skips the loop and ends in the error below.
            for (forms::Control* c = oggetto; c; c = c->Parent()) {
                if (auto* f = dynamic_cast<forms::Form*>(c)) {
                    form = f;
                    return;
                }
            }
            throw VbError(91, "FormParentDiUnOggetto", "Variabile oggetto o variabile del blocco With non impostata");
        },
    });
    return form;
}

void InizializzaPulsanteLink(controls::PulsanteZel2001& pulsante) {
    // Type 1 makes the latching button; the stand-alone button passes 0.
    ImpostaPulsante("InizializzaPulsanteLink", pulsante, "Link", 1);
}

void InizializzaPulsanteSingolo(controls::PulsanteZel2001& pulsante, const std::string& caption) {
    ImpostaPulsante("InizializzaPulsanteSingolo", pulsante, caption, 0);
}

}  // namespace vek
