// The search window, shown under the main window's menu bar while the user types in the
// quick-search box: the alphabetical index of the catalogue ("Risultato della ricerca"),
// the full-text hits ("Si trova anche in..."), "Vai all'elemento selezionato" and the
// latching "Ricerca Avanzata" that shows the advanced filter beside it. Borderless, no
// frame, a drawn one-pixel border. Loaded hidden at start and kept until the program ends.
//
// At most one of the two lists shows its current row highlighted. A chosen object opens
// in its environment after the window has hidden itself; a full-text hit opens with the
// searched words highlighted.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/Avanti.h"
#include "platform/forms/Form.h"
#include "platform/jet/Value.h"

namespace vek::controls {
class PulsanteZel2001;
}
namespace vek::forms {
class Label;
}
namespace vek::lists {
class ListaZEL2001;
}

namespace vek {

// The index list's current row as its selection events reported it.
struct RigaCorrenteIndice {
    std::int32_t stato = 0;
    std::string testo;
    std::string CDCollegati;  // the prefix
    double ItemDataNumerico = 0;  // the record number
    std::string ItemDataStringa;  // the code
};

// The full-text list's current hit.
struct RisultatoCorrenteFulcrum {
    std::string codice;
    std::string prefisso;  // "00000" for an object the catalogue lacks
    std::string testo;
};

// The two connection texts of the full-text engine, settings of the program.
inline constexpr std::string_view kSettingFulcrumOrigine = "FullTextSource";
inline constexpr std::string_view kSettingFulcrumPassword = "FullTextPassword";

class FrmRicerca2002 : public forms::Form {
public:
    FrmRicerca2002();
    ~FrmRicerca2002() override;

    // The default instance (created on first use, not loaded).
    static FrmRicerca2002& Instance();
    static bool HasInstance();

    // Positions the index list on `sTesto` and empties the full-text list.
    // Positions the index list on the text, making its row current, which shows it: the
    // answer says whether the caller may go on.
    Avanti CercaTesto(const std::string& sTesto);
    // Fills the full-text list with the objects whose text holds `sTesto`. When the index
    // list wrote its current row into the box, the row's title is searched instead.
    // Runs the loop (a lazy build of the disc's index): false when the caller must stop.
    Avanti CercaTestoInFulcrum(const std::string& sTesto);
    // The disc change (also the whole of the load): colours, engine connection, the index
    // rebuilt unfiltered. The connection runs the loop: false when the caller must stop.
    Avanti CambioCD();
    // Does nothing.
    void AggiornaAltezzaListe();
    // Rebuilds the index: the catalogue table through the counter index `sIndice` ("" is
    // "CounterCD9") when `sSql` is empty, else the rows of the query `sSql`, whose `?`
    // take `parametri` in order. Forgets the current row; a non-empty quick-search box
    // positions the new list on its text. The list's first row is made current, which shows
    // it: the answer says whether the caller may go on.
    Avanti InizializzaRicercaIndice(const std::string& sSql, const std::string& sIndice,
                                    const std::vector<jet::Value>& parametri = {});
    // Shows the advanced filter beside the window (True), or resets and hides it (False).
    // Shows the filter, or clears it (which rebuilds the index) and hides it: the answer says
    // whether the caller may go on.
    Avanti ApriFinestraRicercaAvanzata(bool bShow);
    // Opens the object of the index list's current row; nothing when no row is current.
    Avanti ApriOggettoAllaRigaCorrenteDellaPrimaLista();
    // Opens the full-text list's current hit, with the typed words highlighted.
    Avanti ApriOggettoAllaRigaCorrenteDellaListaFulcrum();
    // Hides the search and opens the object in its environment.
    // Opening an object answers whether the caller may go on.
    Avanti ApriOggetto(const std::string& sPrefisso, const std::string& sCodice, const std::string& sStringaHilight);

    // The controls; null before the window is loaded.
    controls::PulsanteZel2001* PulsanteZelRicercaAvanzata() const;
    controls::PulsanteZel2001* PulsanteZelVaiA() const;
    lists::ListaZEL2001* ListaZEL() const;
    lists::ListaZEL2001* ListaZELFulcrum() const;
    forms::Label* Label1(int index) const;

    // What the window holds now.
    const RigaCorrenteIndice& RigaCorrente() const;
    const RisultatoCorrenteFulcrum& RisultatoCorrente() const;
    // Hits of the last query, and those the list shows.
    std::int32_t RisultatiFulcrum() const;
    std::int32_t RisultatiFulcrumInUso() const;
    bool FulcrumHaIlFuoco() const;

protected:
    void Design() override;
    void Wire() override;

private:
    void Form_Activate();
    void Form_KeyDown(int& key_code);
    void Form_Resize();
    void Form_Unload();
    // Runs passes of the loop on the way: the answer says whether the caller may go on.
    Avanti ConnettiMotoreFulcrum();
    void SpegniItemCorrenteLista(lists::ListaZEL2001& lista);
    void ChiudiRicercaInIndice();
    Avanti RicAvaQueryFulcrum(const std::string& sWhere);
    void VaiAlLemma(const std::string& prefisso, const std::string& codice);
    // The words a query searches and a hit highlights for the box's text.
    std::string ParoleDaCercare(const std::string& testo_casella);
    void PulsanteZelRicercaAvanzata_MouseDown();
    void ListaZEL_vRichiestaItem(std::int32_t IndicePrimo, std::int32_t NumeroItemRichiesti,
                                 std::int32_t IndiceItemCorrentementePremuto);
    void ListaZEL_SelezioneItem(std::int32_t stato, const std::string& testo, const std::string& CDCollegati,
                                double ItemDataNumerico, const std::string& ItemDataStringa);
    void ListaZEL_ConfermaSelezione(std::int32_t stato, const std::string& testo, const std::string& CDCollegati,
                                    double ItemDataNumerico, const std::string& ItemDataStringa);
    void ListaZELFulcrum_GotFocus();
    void ListaZELFulcrum_LostFocus();
    void ListaZELFulcrum_vRichiestaItem(std::int32_t IndicePrimo, std::int32_t NumeroItemRichiesti,
                                        std::int32_t IndiceItemCorrentementePremuto);
    void ListaZELFulcrum_SelezioneItem(const std::string& testo, const std::string& CDCollegati,
                                       const std::string& ItemDataStringa);
    void ListaZELFulcrum_ConfermaSelezione(const std::string& testo, const std::string& CDCollegati,
                                           const std::string& ItemDataStringa);

    struct Stato;
    std::unique_ptr<Stato> m;
};

}  // namespace vek
