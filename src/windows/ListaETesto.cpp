#include "windows/ListaETesto.h"

#include <string>

#include "articles/VekTextCtrl.h"
#include "common/FailureProtocol.h"
#include "common/FormAttivo.h"
#include "lists/ListaZEL2001.h"
#include "platform/forms/Form.h"
#include "platform/forms/TextBox.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "startup/CfgDatabase.h"
#include "windows/FinestraZEL2001.h"
#include "windows/GeometriaListaETesto.h"
#include "windows/SplitterZEL2001.h"

namespace vek {

namespace {

// VB's "Object variable not set", for a table asked of a database that did not open.
VbError OggettoNonImpostato(std::string_view routine) {
    return VbError(91, std::string(routine), "Variabile oggetto o variabile del blocco With non impostata");
}

}  // namespace

ControlliListaETesto AggiungiListaETesto(FinestraZEL2001& cornice, const RettangoloTwips& lista,
                                         std::int32_t altezza_testo) {
    ControlliListaETesto c;
    c.lista = cornice.Add<lists::ListaZEL2001>("ListaZEL");
    c.lista->Move(lista.left, lista.top, lista.width, lista.height);
    const std::int32_t alto_splitter = lista.top + lista.height + 20;
    c.splitter = cornice.Add<SplitterZEL2001>("SplitterZEL");
    c.splitter->SetOrientamento(0);
    c.splitter->Move(lista.left, alto_splitter, lista.width, 30);
    c.testo = cornice.Add<VekTextCtrl>("VekTextDida");
    c.testo->Move(lista.left, alto_splitter + 30, lista.width, altezza_testo);
    return c;
}

TabellaDellaLista::TabellaDellaLista() = default;

TabellaDellaLista::~TabellaDellaLista() = default;

Avanti TabellaDellaLista::Apri(std::string_view routine, std::string_view nome_file, const ApriTabella& apri,
                               lists::ListaZEL2001& lista, const std::shared_ptr<forms::TextBox>& casella) {
    Avanti avanti = true;
    RunSteps(routine, {
        [&] {
            bool sola_lettura = true;
            ApriDatabase(m_db, nome_file, sola_lettura);
        },
        [&] {
            if (!m_db) throw OggettoNonImpostato(routine);
            // Kept only when whole: a table of another shape is reported once, by `apri`.
            m_rs = apri(*m_db);
        },
        [&] {
            // Nothing more to do without a table: one report is enough.
            if (!m_rs) return Flow::Exit;
            // An empty table has no last record to move to.
            if (m_rs->RecordCount() > 0) {
                m_rs->MoveLast();
                m_rs->MoveFirst();
            }
            return Flow::Next;
        },
        [&] {
            lista.SetAutoRefresh(false);
            lista.SetVirtualMode(true);
            if (casella) lista.SetvTextBoxCollegato(casella);
            lista.SetvNumrecordTotali(static_cast<std::int32_t>(m_rs->RecordCount()));
            // Asks for the first rows and shows the first row's text.
            avanti = lista.SetvItemCorrente(1);
            if (!avanti) return;
            lista.SetAutoRefresh(true);
            lista.Refresh();
        },
    });
    return avanti;
}

void TabellaDellaLista::Chiudi(lists::ListaZEL2001* lista) {
    if (lista) IgnoraErrori([&] { lista->SetVirtualMode(false); });
    if (m_rs) IgnoraErrori([&] { m_rs->Close(); });
    m_rs.reset();
    if (m_db) IgnoraErrori([&] { m_db->Close(); });
    m_db.reset();
}

void AttivaListaETesto(forms::Form& form, bool& aperta, std::initializer_list<Step> alla_prima,
                       const std::function<FinestraZEL2001*()>& cornice) {
    RunSteps("Form_Activate", {
        [&] { ImpostaFormAttivo(form); },
        [&]() -> Flow {
            if (aperta) return Flow::Next;
            aperta = true;
            // A first step that ran the loop and answered a stop ends the activation.
            return RunSteps("Form_Activate", alla_prima);
        },
        [&] {
            if (FinestraZEL2001* f = cornice()) f->Activate();
        },
    });
}

void SpostaSplitterListaETesto(const forms::Form& form, forms::Control& testo, std::int32_t NewPosY,
                               const std::function<void()>& ridisponi) {
    RunSteps("SplitterZEL_EseguitoSpostamento", {
        [&] { testo.Move(testo.Left(), testo.Top(), testo.Width(), AltezzaTestoDopoSpostamento(form.Height(), NewPosY)); },
        [&] { ridisponi(); },
    });
}

}  // namespace vek
