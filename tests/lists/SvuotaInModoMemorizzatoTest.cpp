// Emptying a list into stored mode in one call: every search starts so. The result must be
// what SetVirtualMode(false) followed by Clear() gives, from any list a search can meet:
// the screen, the list's own image, its state and the events it raised, after each of a
// run of searches.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "ListeProva.h"
#include "platform/forms/Application.h"

namespace vek::lists {
namespace {

using testsupport::HeadlessDriver;

int Tpp() { return forms::Application::Get().TwipsPerPixel(); }

enum class Svuota { InDuePassi, InUnaChiamata };

// All that a search leaves behind.
struct Istantanea {
    std::vector<std::uint32_t> schermo;
    std::vector<std::uint32_t> immagine;
    bool bold = false;
    gfx::Color testo = 0;
    gfx::Color sfondo = 0;
    double x = 0, y = 0;
    bool ridisponi = false;
    bool virtuale = false;
    bool auto_refresh = false;
    std::vector<std::int32_t> numeri;  // counts, windows and the scroll bar
    std::vector<std::string> righe;
    std::vector<std::string> eventi;

    bool operator==(const Istantanea&) const = default;
};

// A list on its own form with an owner that fills the rows it is asked for, as the search
// window does: record r reads "Voce r", pressed when it is the pressed record.
class Banco {
public:
    explicit Banco(HeadlessDriver& driver) : m_driver(driver) {
        form = prova::NuovaForm(320, 240);
        lista = form->Add<ListaZEL2001>("ListaZELFulcrum");
        lista->Move(10 * Tpp(), 10 * Tpp(), 260 * Tpp(), 10 * 17 * Tpp());  // ten rows
        prova::Prepara(*lista, *form, prova::ColoriDisco());
        lista->vRichiestaItem = [this](std::int32_t primo, std::int32_t numero, std::int32_t premuto) {
            eventi.push_back("richiesta " + std::to_string(primo) + " " + std::to_string(numero) + " " +
                             std::to_string(premuto));
            for (std::int32_t i = 1; i <= numero; ++i) {
                const std::int32_t record = primo + i - 1;
                if (record > totali) {
                    lista->ModificaDatoItem(i, 3, "", 0, "", i, "");
                    continue;
                }
                lista->ModificaDatoItem(i, record == premuto ? 2 : 0, "Voce " + std::to_string(record),
                                        static_cast<std::int16_t>(1 + record % 3), "L", i, std::to_string(record));
            }
        };
        lista->SelezioneItem = [this](std::int32_t index, std::int32_t stato, const std::string& testo,
                                      std::int16_t, const std::string&, double, const std::string&) {
            eventi.push_back("selezione " + std::to_string(index) + " " + std::to_string(stato) + " " + testo);
        };
        m_driver.Pump();
    }
    ~Banco() { form->Unload(); }

    // A search: the list emptied, then, when there are hits, the first screen of them.
    void Cerca(std::int32_t risultati, Svuota modo) {
        if (modo == Svuota::InDuePassi) {
            lista->SetVirtualMode(false);
            lista->Clear();
        } else {
            lista->SvuotaInModoMemorizzato();
        }
        totali = risultati;
        if (risultati > 0) {
            lista->SetAutoRefresh(false);
            lista->SetVirtualMode(true);
            lista->SetvNumrecordTotali(risultati);
            EXPECT_TRUE(lista->SetvItemCorrente(1));
            lista->SetAutoRefresh(true);
            lista->Refresh();
        }
    }

    Istantanea Fotografa() {
        m_driver.Pump();
        Istantanea f;
        const gfx::Bitmap& schermo = m_driver.Screen();
        f.schermo.assign(schermo.Data(), schermo.Data() + static_cast<std::size_t>(schermo.Width()) * schermo.Height());
        const forms::Picture immagine = lista->Image();
        if (immagine) {
            f.immagine.assign(immagine->Data(),
                              immagine->Data() + static_cast<std::size_t>(immagine->Width()) * immagine->Height());
        }
        f.bold = lista->Font().bold;
        f.testo = lista->ForeColor();
        f.sfondo = lista->BackColor();
        f.x = lista->CurrentX();
        f.y = lista->CurrentY();
        f.ridisponi = lista->RidisponiScrollbar();
        f.virtuale = lista->VirtualMode();
        f.auto_refresh = lista->AutoRefresh();
        const controls::ScrollbarZel2001& sb = lista->ScrollbarZelV();
        f.numeri = {lista->NumItem(),        lista->IndicePrimoItemVisibile(), lista->ItemCorrente(),
                    lista->vNumrecordTotali(), lista->vPrimoItemVisibile(),    lista->vItemCorrente(),
                    lista->vItemPremuto(),     sb.Visible() ? 1 : 0,           sb.Min(),
                    sb.Max(),                  sb.Value(),                     sb.LargeChange(),
                    static_cast<std::int32_t>(sb.Left()), static_cast<std::int32_t>(sb.Top()),
                    static_cast<std::int32_t>(sb.Height())};
        for (std::int32_t i = 1; i <= 12; ++i) {
            f.righe.push_back(std::to_string(lista->StatoItem(i)) + " " + lista->testo(i) + " " +
                              lista->ItemDataStringa(i));
        }
        f.eventi = std::move(eventi);
        eventi.clear();
        return f;
    }

    std::shared_ptr<forms::Form> form;
    std::shared_ptr<ListaZEL2001> lista;
    std::int32_t totali = 0;
    std::vector<std::string> eventi;

private:
    HeadlessDriver& m_driver;
};

struct Caso {
    const char* nome;
    // Brings the list to where the first search finds it.
    std::function<void(Banco&)> prepara;
    std::vector<std::int32_t> ricerche;  // hits of each search in turn; 0: none
};

void Nulla(Banco&) {}

// A window of a hundred records, the scroll bar shown, as a search leaves it.
void Cento(Banco& b) { b.Cerca(100, Svuota::InDuePassi); }

std::vector<Istantanea> Esegui(HeadlessDriver& driver, const Caso& caso, Svuota modo) {
    Banco banco(driver);
    caso.prepara(banco);
    banco.Fotografa();  // the events of the preparation are not the search's
    std::vector<Istantanea> foto;
    for (const std::int32_t risultati : caso.ricerche) {
        banco.Cerca(risultati, modo);
        foto.push_back(banco.Fotografa());
    }
    return foto;
}

TEST(SvuotaInModoMemorizzato, LeavesWhatTheModeChangeAndClearLeave) {
    HeadlessDriver driver{gfx::Size{320, 240}};
    const Caso casi[] = {
        {"a new list", Nulla, {100, 3, 0, 100}},
        {"the scroll bar hides", Cento, {3}},
        {"no hits after a full list", Cento, {0, 0, 5}},
        {"the scroll bar appears", [](Banco& b) { b.Cerca(3, Svuota::InDuePassi); }, {100}},
        {"a single hit", Cento, {1, 1}},
        {"the last window of the records", [](Banco& b) {
             Cento(b);
             EXPECT_TRUE(b.lista->SetvItemCorrente(97));
         }, {0, 12}},
        {"rows written after the last paint", [](Banco& b) {
             // The stored-mode paint is the first to show them: its boldness and text colour
             // are the pressed row's.
             Cento(b);
             b.lista->ModificaDatoItem(10, 2, "Premuta", 1, "L", 10, "x");
         }, {0, 4}},
        {"a row of an unknown state last", [](Banco& b) {
             Cento(b);
             b.lista->ModificaDatoItem(9, 2, "Premuta", 1, "L", 9, "x");
             b.lista->ModificaDatoItem(10, 7, "Altra", 0, "L", 10, "y");
         }, {0}},
        {"a list shrunk since its last search", [](Banco& b) {
             Cento(b);
             b.lista->SetHeight(6 * 17 * Tpp());
         }, {4, 0, 100}},
        {"a list grown while it does not repaint", [](Banco& b) {
             b.Cerca(12, Svuota::InDuePassi);
             b.lista->SetAutoRefresh(false);
             b.lista->SetHeight(13 * 17 * Tpp());
             b.lista->SetAutoRefresh(true);
         }, {0, 12}},
        {"a virtual list that does not repaint", [](Banco& b) {
             Cento(b);
             b.lista->SetAutoRefresh(false);
         }, {0}},
        {"a stored list with a scroll bar", [](Banco& b) {
             for (int i = 1; i <= 15; ++i) b.lista->AggiungiDatoItem(0, "Riga " + std::to_string(i), 2, "L", i, "");
             b.lista->SetAutoRefresh(true);
             b.lista->Refresh();
         }, {0, 6}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const std::vector<Istantanea> attese = Esegui(driver, caso, Svuota::InDuePassi);
        const std::vector<Istantanea> ottenute = Esegui(driver, caso, Svuota::InUnaChiamata);
        ASSERT_EQ(ottenute.size(), attese.size());
        for (std::size_t i = 0; i < attese.size(); ++i) {
            SCOPED_TRACE("search " + std::to_string(i + 1));
            EXPECT_TRUE(ottenute[i].schermo == attese[i].schermo);
            EXPECT_TRUE(ottenute[i].immagine == attese[i].immagine);
            EXPECT_EQ(ottenute[i].bold, attese[i].bold);
            EXPECT_EQ(ottenute[i].testo, attese[i].testo);
            EXPECT_EQ(ottenute[i].sfondo, attese[i].sfondo);
            EXPECT_EQ(ottenute[i].x, attese[i].x);
            EXPECT_EQ(ottenute[i].y, attese[i].y);
            EXPECT_EQ(ottenute[i].ridisponi, attese[i].ridisponi);
            EXPECT_EQ(ottenute[i].virtuale, attese[i].virtuale);
            EXPECT_EQ(ottenute[i].auto_refresh, attese[i].auto_refresh);
            EXPECT_EQ(ottenute[i].numeri, attese[i].numeri);
            EXPECT_EQ(ottenute[i].righe, attese[i].righe);
            EXPECT_EQ(ottenute[i].eventi, attese[i].eventi);
        }
    }
}

// The held paint draws nothing, and paints after it draw again.
TEST(SvuotaInModoMemorizzato, DrawsOnlyWhatClearDraws) {
    HeadlessDriver driver{gfx::Size{320, 240}};
    Banco banco(driver);
    Cento(banco);
    const int prima = banco.lista->RepaintCount();
    banco.lista->SvuotaInModoMemorizzato();
    EXPECT_EQ(banco.lista->RepaintCount(), prima);
    EXPECT_FALSE(banco.lista->ScrollbarZelV().Visible());
    EXPECT_FALSE(banco.lista->RidisponiScrollbar());
    banco.lista->AggiungiDatoItem(0, "Dopo", 1, "L", 1, "");
    banco.lista->Refresh();
    EXPECT_EQ(banco.lista->RepaintCount(), prima + 1);
    banco.Fotografa();
    // The new row is drawn: its text stands out from the row's background.
    const gfx::Point riga = prova::PuntoRiga(*banco.lista, banco.lista->AltezzaItem(), 1, 0);
    const gfx::Color sfondo = driver.PixelAt(riga.x + 200, riga.y);
    bool testo = false;
    for (int x = riga.x + prova::kCella + 2; x < riga.x + 120; ++x) {
        for (int y = riga.y - 5; y <= riga.y + 5; ++y) testo = testo || driver.PixelAt(x, y) != sfondo;
    }
    EXPECT_TRUE(testo);
}

}  // namespace
}  // namespace vek::lists
