// The picture control's pictures: colour-keyed layers, the masked blit, the zoom and what
// each level shows on the screen, the memory the control holds, bad pictures and bad zooms,
// and the cache of decoded pictures.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <filesystem>
#include <thread>
#include <utility>

#include "CartaFixture.h"
#include "ErrorOf.h"
#include "FifoSenzaScrittore.h"
#include "TempDir.h"
#include "maps/ZoomCarta.h"
#include "platform/forms/Label.h"

namespace vek {
namespace {

using test::kTpp;

constexpr gfx::Color kRosso = gfx::Rgb(220, 0, 0);
constexpr gfx::Color kVerde = gfx::Rgb(0, 180, 0);
constexpr gfx::Color kBlu = gfx::Rgb(0, 0, 200);
constexpr gfx::Color kBianco = gfx::Rgb(255, 255, 255);

class CartaImmaginiTest : public test::CartaFixture {
protected:
    // A layer: white, with a coloured square at (x, y), s pixels wide.
    std::string Livello(const std::string& nome, int w, int h, int x, int y, int s, gfx::Color c,
                        gfx::Color fondo = kBianco) {
        gfx::Bitmap b(w, h, fondo);
        gfx::Dc(b).FillRect(gfx::Rect::FromXYWH(x, y, s, s), c);
        return ImmaginePiena(nome, b);
    }
    const gfx::Bitmap& Composta(CartaInterattivaZEL2& c) { return c.PictureBoxPerCopiaeStampa().ImageBitmap(); }
    // Each load of the control of `file`: opaque, as a layer, as both halves of a pan; the
    // reader goes on past each failure.
    void CaricaInOgniModo(CartaInterattivaZEL2& c, const std::string& file) {
        user.Answer(kRispostaContinua);
        c.ApriImmagineNonTrasparente(file, true, true);
        user.Answer(kRispostaContinua);
        c.ApriImmagineTrasparente(file);
        user.Answer(kRispostaContinua);
        user.Answer(kRispostaContinua);
        c.ApriImmaginiPanningVirtuale(file, file);
    }
};

TEST_F(CartaImmaginiTest, LayersAreDrawnOverTheBaseLeavingOutTheirKeyColour) {
    const std::string base = ImmaginePiena("base.bmp", gfx::Bitmap(200, 100, kVerde));
    auto c = Carta(300, 200, base);
    struct Case {
        const char* nome;
        std::string file;
        gfx::Point dentro, fuori;  // a pixel the layer paints, one it leaves
    } cases[] = {
        {"a smaller layer covers the top-left part", Livello("l1.bmp", 50, 40, 10, 10, 10, kRosso), {12, 12}, {60, 50}},
        {"a larger layer is cut at the base's edges", Livello("l2.bmp", 400, 300, 195, 95, 30, kBlu), {199, 99}, {150, 50}},
    };
    for (const Case& k : cases) {
        c->ApriImmagineTrasparente(k.file);
        EXPECT_NE(Composta(*c).GetPixel(k.dentro.x, k.dentro.y), kVerde) << k.nome;
        EXPECT_EQ(Composta(*c).GetPixel(k.fuori.x, k.fuori.y), kVerde) << k.nome;
    }
    EXPECT_EQ(Composta(*c).Width(), 200);
    // Layers add up, each over the ones before; the picture and the name stay the base's.
    EXPECT_EQ(Composta(*c).GetPixel(12, 12), kRosso);
    EXPECT_EQ(c->Picture()->GetPixel(12, 12), kVerde);
    EXPECT_EQ(c->NomeFileImmagineCorrenteNonTrasparente(), base);
    // An opaque load starts the composed picture afresh.
    c->ApriImmagineNonTrasparente(base);
    EXPECT_EQ(Composta(*c).GetPixel(12, 12), kVerde);
}

TEST_F(CartaImmaginiTest, TheKeyColourByReference) {
    auto c = Carta(300, 200, ImmaginePiena("base.bmp", gfx::Bitmap(200, 100, kVerde)));
    const std::string rosso_su_blu = Livello("l.bmp", 40, 40, 5, 5, 10, kRosso, kBlu);
    std::int32_t colore = -1;
    c->ApriImmagineTrasparente(rosso_su_blu, false, colore);
    EXPECT_EQ(colore, 16777215);  // white, written back
    EXPECT_EQ(Composta(*c).GetPixel(30, 30), kBlu);  // blue is not the key
    c->ApriImmagineNonTrasparente(c->NomeFileImmagineCorrenteNonTrasparente());
    std::int32_t blu = static_cast<std::int32_t>(kBlu);
    c->ApriImmagineTrasparente(rosso_su_blu, true, blu);
    EXPECT_EQ(blu, static_cast<std::int32_t>(kBlu));
    EXPECT_EQ(Composta(*c).GetPixel(30, 30), kVerde);
    EXPECT_EQ(Composta(*c).GetPixel(6, 6), kRosso);
}

TEST_F(CartaImmaginiTest, TheMaskedBlitLeavesItsArgumentsAsItFoundThem) {
    auto c = Carta(300, 200, ImmaginePiena("base.bmp", gfx::Bitmap(200, 100, kVerde)));
    gfx::Bitmap sorgente(20, 20, kBianco);
    sorgente.SetPixel(3, 4, kRosso);
    const gfx::Bitmap prima = sorgente;
    forms::PictureBox& dest = c->PictureBoxPerCopiaeStampa();
    dest.SetScaleMode(forms::vbTwips);
    c->TransparentBlt(&dest, &sorgente, 50, 60, 16777215);
    EXPECT_EQ(dest.ScaleMode(), forms::vbTwips);
    EXPECT_EQ(Composta(*c).GetPixel(53, 64), kRosso);
    EXPECT_EQ(Composta(*c).GetPixel(52, 64), kVerde);
    EXPECT_EQ(sorgente.GetPixel(3, 4), prima.GetPixel(3, 4));
    EXPECT_EQ(sorgente.GetPixel(0, 0), kBianco);
    // Anything but a picture box is passed over.
    auto etichetta = std::make_shared<forms::Label>();
    c->TransparentBlt(etichetta.get(), &sorgente, 0, 0, 0);
    c->TransparentBlt(nullptr, &sorgente, 0, 0, 0);
    c->TransparentBlt(&dest, nullptr, 0, 0, 0);
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(CartaImmaginiTest, StoredOnlyMembersChangeNothing) {
    auto c = Carta(200, 150, ImmaginePiena("base.bmp", gfx::Bitmap(400, 300, kVerde)));
    const int left = c->PicPanning().Left(), disegni = c->Disegni();
    c->ScrollUpDown(500);
    c->SetToolTipText("testo");
    c->SetPosMinX(10);
    c->SetPosMinY(10);
    c->SetMaxWidth(10);
    c->SetMaxHeight(10);
    EXPECT_EQ(c->PicPanning().Left(), left);
    EXPECT_EQ(c->Disegni(), disegni);
    EXPECT_EQ(c->TipoControllo(), "CartaInterattivaZEL");
    // The size the drawing centres in, with no drawing now.
    c->SetMaxDimensioneControllo(9000, 6000);
    EXPECT_EQ(c->Disegni(), disegni);
    c->Refresh();
    EXPECT_EQ(c->PicPanning().Left(), (9000 - 6000) / 2);
}

TEST_F(CartaImmaginiTest, ZoomEdges) {
    auto c = Carta(200, 150);
    int eventi_resize = 0;
    std::int32_t rx = 0, ry = 0;
    c->ResizeTroppoGrande = [&](std::int32_t& x, std::int32_t& y) {
        ++eventi_resize;
        rx = x;
        ry = y;
    };
    // Before any picture the zoom changes and draws, silently.
    const int disegni = c->Disegni();
    c->ZoomIn();
    EXPECT_FLOAT_EQ(c->ZoomLevelPercentuale(), 105);
    EXPECT_GT(c->Disegni(), disegni);
    EXPECT_EQ(eventi_resize, 0);
    c->SetZoomLevelPercentuale(100);
    // 200 x 150 pixels: exactly the control.
    c->ApriImmagineNonTrasparente(ImmaginePiena("uguale.bmp", gfx::Bitmap(200, 150, kVerde)), true, true);
    EXPECT_FALSE(c->Trascinabile());
    EXPECT_EQ(c->PicPanning().MousePointer(), forms::vbDefault);
    c->ZoomIn();
    EXPECT_TRUE(c->Trascinabile());
    EXPECT_EQ(c->PicPanning().MouseIcon(), c->ManoAperta());
    // 3000 x 2010 twips at 150 %: the zoomed size.
    c->SetZoomLevelPercentuale(100);
    c->ApriImmagineNonTrasparente(ImmaginePiena("tremila.bmp", gfx::Bitmap(200, 134, kVerde)), true, true);
    eventi_resize = 0;
    c->SetZoomLevelPercentuale(150);
    EXPECT_EQ(eventi_resize, 1);
    EXPECT_EQ(rx, 4500);
    EXPECT_EQ(ry, 3015);
    // A dragged picture is centred again by a zoom step.
    c->Scroll(-105, -105);
    c->ZoomIn();
    EXPECT_EQ(c->PicPanning().Left(), maps::PosizioneCentrata(c->Width(), 3000, 1.55f));
    // The buttons' steps and bounds, each change reported, none at a bound.
    struct Passo {
        float da;
        bool in;
        float argomento;
        float a;
        int eventi;
    } passi[] = {
        {100, true, -1, 105, 1}, {298, true, -1, 300, 1}, {300, true, -1, 300, 0}, {33, false, -1, 30, 1},
        {30, false, -1, 30, 0},  {100, false, 100, 70, 1}, {100, false, 31, 30, 1}, {100, false, 25, 25, 1},
    };
    for (const Passo& k : passi) {
        c->SetZoomLevelPercentuale(k.da);
        eventi_resize = 0;
        if (k.in) {
            c->ZoomIn(k.argomento);
        } else {
            c->ZoomOut(k.argomento);
        }
        EXPECT_FLOAT_EQ(c->ZoomLevelPercentuale(), k.a) << k.da << (k.in ? " in " : " out ") << k.argomento;
        EXPECT_EQ(eventi_resize, k.eventi) << k.da << (k.in ? " in " : " out ") << k.argomento;
    }
}

TEST_F(CartaImmaginiTest, AZoomOfNothingIsRefused) {
    auto c = Carta(200, 150, ImmaginePiena("base.bmp", gfx::Bitmap(400, 300, kVerde)));
    for (float z : {0.0f, -50.0f, std::nanf("")}) {
        user.Answer(kRispostaContinua);
        c->SetZoomLevelPercentuale(z);
        EXPECT_FLOAT_EQ(c->ZoomLevelPercentuale(), 100) << z;
    }
    EXPECT_EQ(user.showings.size(), 3u);
    user.showings.clear();
    // The argument form of ZoomOut below the table asks for the argument itself.
    user.Answer(kRispostaContinua);
    c->ZoomOut(0);
    EXPECT_FLOAT_EQ(c->ZoomLevelPercentuale(), 100);
    c->ZoomOut(25);
    EXPECT_FLOAT_EQ(c->ZoomLevelPercentuale(), 25);
    user.showings.clear();
}

TEST_F(CartaImmaginiTest, ADamagedOrMissingPictureKeepsTheOldOne) {
    const std::string buona = ImmaginePiena("base.bmp", gfx::Bitmap(300, 200, kVerde));
    const std::string rotta = (env.Root() / "rotta.jpg").string();
    {
        std::ofstream f(rotta, std::ios::binary);
        f << "\xFF\xD8\xFF\xE0 not really a picture";
    }
    const std::string troncata = (env.Root() / "troncata.bmp").string();
    {
        const auto dati = gfx::EncodeBmp(gfx::Bitmap(300, 200, kRosso));
        std::ofstream f(troncata, std::ios::binary);
        f.write(reinterpret_cast<const char*>(dati.data()), static_cast<std::streamsize>(dati.size() / 2));
    }
    const std::string mancante = (env.Root() / "manca.bmp").string();
    auto c = Carta(200, 150, buona);
    for (const std::string& f : {rotta, troncata, mancante}) {
        CaricaInOgniModo(*c, f);
        EXPECT_EQ(c->Picture()->GetPixel(5, 5), kVerde) << f;
        EXPECT_EQ(Composta(*c).GetPixel(5, 5), kVerde) << f;
        EXPECT_NE(c->PicPanning().MousePointer(), forms::vbHourglass);
    }
    EXPECT_GE(user.showings.size(), 9u);
    user.showings.clear();
}

// A FIFO nobody writes to where a picture is expected: the cache and each load of the control
// tell a read error at once (nothing waits for a writer), and the control keeps its picture.
TEST_F(CartaImmaginiTest, AFifoInPlaceOfAPictureIsAReadErrorAndNothingWaits) {
    const std::string buona = ImmaginePiena("base.bmp", gfx::Bitmap(300, 200, kVerde));
    test::FifoSenzaScrittore fifo(env.Root() / "fifo.bmp");
    const std::string f = fifo.Percorso().string();
    auto c = Carta(200, 150, buona);
    user.showings.clear();
    int errore_cache = 0;
    EXPECT_TRUE(fifo.Ritorna([&] {
        errore_cache = test::ErrorOf([&] { maps::CacheImmaginiCarta::Globale().Carica(f); });
        CaricaInOgniModo(*c, f);
    })) << "a load waited for a writer";
    EXPECT_EQ(errore_cache, vberr::kDeviceIoError);
    EXPECT_EQ(c->Picture()->GetPixel(5, 5), kVerde);
    EXPECT_EQ(Composta(*c).GetPixel(5, 5), kVerde);
    ASSERT_GE(user.showings.size(), 3u);
    for (const auto& s : user.showings) {
        EXPECT_NE(s.richiesta.messaggio.find("<" + std::to_string(vberr::kDeviceIoError) + ">"), std::string::npos)
            << s.richiesta.messaggio;
    }
    user.showings.clear();
}

TEST_F(CartaImmaginiTest, EachZoomShowsThePictureOnTheScreen) {
    // A picture of four coloured quarters, 240 x 160.
    gfx::Bitmap b(240, 160, kVerde);
    gfx::Dc dc(b);
    dc.FillRect({0, 0, 120, 80}, kRosso);
    dc.FillRect({120, 80, 240, 160}, kBlu);
    auto c = Carta(400, 300, ImmaginePiena("quarti.bmp", b));
    struct Case {
        float zoom;
    } cases[] = {{30}, {50}, {75}, {100}, {150}, {300}};
    for (const Case& k : cases) {
        c->SetZoomLevelPercentuale(k.zoom);
        c->Scroll(0, 0);  // the picture's corner on the viewport's
        driver.Pump();
        const gfx::Point o = c->PicContenitorePanning().ScreenOrigin();
        const int q = static_cast<int>(60 * k.zoom / 100);  // the middle of the first quarter
        EXPECT_EQ(driver.PixelAt(o.x + q, o.y + q * 2 / 3), kRosso) << k.zoom;
        if (3 * q < 400 && 3 * q * 2 / 3 < 300) {
            EXPECT_EQ(driver.PixelAt(o.x + 3 * q, o.y + 3 * q * 2 / 3), kBlu) << k.zoom;
        }
    }
}

TEST_F(CartaImmaginiTest, PanningNeverShiftsThePixels) {
    gfx::Bitmap b(300, 200, kBianco);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) b.SetPixel(x, y, gfx::Rgb(x % 256, y, (x * 7 + y * 3) % 256));
    auto c = Carta(200, 150, ImmaginePiena("rumore.bmp", b));
    c->SetZoomLevelPercentuale(150);
    c->Scroll(0, 0);
    driver.Pump();
    const gfx::Point o = c->PicContenitorePanning().ScreenOrigin();
    std::vector<gfx::Color> riga;
    for (int x = 100; x < 160; ++x) riga.push_back(driver.PixelAt(o.x + x, o.y + 50));
    // 37 pixels to the left: what was at x now lies at x - 37.
    c->Scroll(-37 * kTpp, 0);
    driver.Pump();
    for (int x = 100; x < 160; ++x) ASSERT_EQ(driver.PixelAt(o.x + x - 37, o.y + 50), riga[x - 100]) << x;
    // The whole zoomed picture for copy, made only when asked.
    forms::Picture intera = c->ImmagineVisibile();
    ASSERT_TRUE(intera);
    EXPECT_EQ(intera->Width(), 450);
    EXPECT_EQ(intera->GetPixel(100, 50), riga[0]);
}

// After each drag the screen is the one a repaint of the whole form gives: at every zoom,
// in every direction, after a resize, and after a layer drawn without being shown.
TEST_F(CartaImmaginiTest, ADragShowsWhatAWholeRepaintShows) {
    gfx::Bitmap b(600, 400);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 600; ++x) b.SetPixel(x, y, gfx::Rgb(x % 256, (y * 3) % 256, (x * 7 + y * 5) % 256));
    const std::string mappa = ImmaginePiena("rumore.bmp", b);
    const std::string livello = Livello("lago.bmp", 600, 400, 10, 10, 380, kBlu);
    auto ridisegnata = [&] {
        form->Invalidate();
        driver.Pump();
        return driver.Screen();
    };
    auto uguali = [](const gfx::Bitmap& a, const gfx::Bitmap& z) {
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                if (a.GetPixel(x, y) != z.GetPixel(x, y)) return testing::AssertionFailure() << "at " << x << ", " << y;
        return testing::AssertionSuccess();
    };
    struct Case {
        const char* cosa;
        float zoom;
        std::function<void(CartaInterattivaZEL2&)> prima;
    };
    const Case cases[] = {
        {"at 50 %", 50, nullptr},
        {"at 100 %", 100, nullptr},
        {"at 150 %", 150, nullptr},
        {"at 300 %", 300, nullptr},
        {"after a resize", 150, [](CartaInterattivaZEL2& c) { c.Move(20 * kTpp, 20 * kTpp, 170 * kTpp, 190 * kTpp); }},
        {"after a layer not shown", 150,
         [&](CartaInterattivaZEL2& c) { c.ApriImmagineTrasparente(livello, false); }},
        {"after a picture not shown", 150,
         [&](CartaInterattivaZEL2& c) { c.ApriImmagineNonTrasparente(livello, false, false); }},
    };
    const std::pair<gfx::Point, gfx::Point> trascinamenti[] = {
        {{120, 100}, {97, 100}}, {{100, 100}, {100, 89}}, {{100, 100}, {109, 107}}, {{100, 100}, {104, 100}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.cosa);
        auto c = Carta(200, 150, mappa);
        c->SetZoomLevelPercentuale(k.zoom);
        c->Scroll(-40 * kTpp, -30 * kTpp);
        driver.Pump();
        if (k.prima) k.prima(*c);
        driver.Pump();
        for (const auto& [da, a] : trascinamenti) {
            const std::int32_t left = c->PosPanningLeft(), top = c->PosPanningTop();
            driver.AdvanceClock(1000);  // a press, not a double click
            driver.Drag(da, a);
            driver.Pump();
            EXPECT_TRUE(left != c->PosPanningLeft() || top != c->PosPanningTop()) << da.x << " -> " << a.x;
            const gfx::Bitmap trascinata = driver.Screen();
            EXPECT_TRUE(uguali(trascinata, ridisegnata())) << da.x << ", " << da.y << " -> " << a.x << ", " << a.y;
        }
        form->RemoveChild(*c);
        driver.Pump();
    }
}

// A host scrolling the map after drawing on it without showing it: the scroll shows the
// whole picture as it now is, not the old one moved with a strip of the new.
TEST_F(CartaImmaginiTest, AScrollAfterADrawingNotShownShowsAllOfIt) {
    const std::string mappa = Immagine("mappa.bmp", 600, 400, gfx::Rgb(230, 220, 180), gfx::Rgb(120, 120, 200));
    const std::string livello = Livello("lago.bmp", 600, 400, 10, 10, 380, kBlu);
    struct Case {
        const char* cosa;
        std::function<void(CartaInterattivaZEL2&)> disegna;
    };
    const Case cases[] = {
        {"a layer", [&](CartaInterattivaZEL2& c) { c.ApriImmagineTrasparente(livello, false); }},
        {"a picture", [&](CartaInterattivaZEL2& c) { c.ApriImmagineNonTrasparente(livello, false, false); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.cosa);
        auto c = Carta(200, 150, mappa);
        c->SetZoomLevelPercentuale(150);
        c->Scroll(-40 * kTpp, -30 * kTpp);
        driver.Pump();
        k.disegna(*c);
        driver.Pump();
        c->Scroll(-45 * kTpp, -30 * kTpp);
        driver.Pump();
        const gfx::Point o = c->PicContenitorePanning().ScreenOrigin();
        for (const gfx::Point p : {gfx::Point{10, 10}, gfx::Point{100, 75}, gfx::Point{190, 140}}) {
            EXPECT_EQ(driver.PixelAt(o.x + p.x, o.y + p.y), kBlu) << p.x << ", " << p.y;
        }
        form->RemoveChild(*c);
        driver.Pump();
    }
}

TEST_F(CartaImmaginiTest, ALayerAtOneHundredAndFiftyPercent) {
    const std::string base = Immagine("mappa.bmp", 400, 300, gfx::Rgb(230, 220, 180), gfx::Rgb(120, 120, 200));
    auto c = Carta(360, 270, base);
    c->ApriImmagineTrasparente(Livello("fiume.bmp", 400, 300, 100, 100, 60, kBlu), false);
    c->ApriImmagineTrasparente(Livello("citta.bmp", 200, 200, 150, 60, 20, kRosso), false);
    c->Refresh();
    c->SetZoomLevelPercentuale(150);
    driver.Pump();
    driver.SaveScreenshotNamed("carta_livello_150");
    const gfx::Point o = c->PicPanning().ScreenOrigin();
    EXPECT_EQ(driver.PixelAt(o.x + 195, o.y + 195), kBlu);
    EXPECT_EQ(driver.PixelAt(o.x + 235, o.y + 100), kRosso);
}

TEST_F(CartaImmaginiTest, TheControlHoldsLittleAboveOneHundredPercent) {
    const std::string grande = ImmaginePiena("grande.bmp", gfx::Bitmap(2400, 1800, kVerde));
    auto c = Carta(800, 560, grande);
    const std::size_t intera = 2400u * 1800u * 4u;
    struct Case {
        float zoom;
        std::size_t massimo;
    } cases[] = {{300, 2 * intera}, {150, 2 * intera}, {100, 4 * intera}, {50, 2 * intera + intera / 4 + 1}};
    for (const Case& k : cases) {
        c->SetZoomLevelPercentuale(k.zoom);
        driver.Pump();
        EXPECT_LE(c->ByteBitmap(), k.massimo) << k.zoom;
        EXPECT_LT(c->ByteBitmap(), 60u * 1024u * 1024u) << k.zoom;
    }
}

TEST(CacheImmaginiCartaTest, DecodesOnceAndReadsAChangedFileAgain) {
    test::TempDir dir;
    const std::string a = (dir.Path() / "a.bmp").string();
    const std::string b = (dir.Path() / "b.bmp").string();
    gfx::SaveBmp(gfx::Bitmap(100, 100, kVerde), a);
    gfx::SaveBmp(gfx::Bitmap(100, 100, kRosso), b);
    maps::CacheImmaginiCarta cache(100u * 100u * 4u * 2u);
    forms::Picture p1 = cache.Carica(a);
    forms::Picture p2 = cache.Carica(a);
    EXPECT_EQ(p1.get(), p2.get());
    EXPECT_EQ(cache.Decodifiche(), 1u);
    // Changed on disc (another size): decoded afresh.
    gfx::SaveBmp(gfx::Bitmap(120, 100, kBlu), a);
    forms::Picture p3 = cache.Carica(a);
    EXPECT_EQ(p3->Width(), 120);
    EXPECT_EQ(p3->GetPixel(0, 0), kBlu);
    EXPECT_EQ(cache.Decodifiche(), 2u);
    EXPECT_EQ(p1->GetPixel(0, 0), kVerde);  // a holder keeps the old picture
    // The same size, a later time.
    std::filesystem::last_write_time(a, std::filesystem::last_write_time(a) + std::chrono::seconds(5));
    cache.Carica(a);
    EXPECT_EQ(cache.Decodifiche(), 3u);
    // Past the limit the least recently used goes.
    cache.Carica(b);
    EXPECT_EQ(cache.Decodifiche(), 4u);
    EXPECT_LE(cache.Byte(), 100u * 100u * 4u * 2u);
    EXPECT_EQ(cache.Voci(), 1u);
    cache.Carica(b);
    EXPECT_EQ(cache.Decodifiche(), 4u);
    // A missing file fails as the loader does, and is not remembered.
    EXPECT_THROW(cache.Carica((dir.Path() / "manca.bmp").string()), VbError);
    std::filesystem::remove(b);
    EXPECT_THROW(cache.Carica(b), VbError);
}

TEST_F(CartaImmaginiTest, APairDecodesEachFileOnce) {
    const std::string p1 = Immagine("p1.bmp", 300, 100, kVerde);
    const std::string p2 = Immagine("p2.bmp", 300, 100, kRosso);
    auto c = Carta(200, 100);
    const std::size_t prima = maps::CacheImmaginiCarta::Globale().Decodifiche();
    c->ApriImmaginiPanningVirtuale(p1, p2);
    c->ApriImmaginiPanningVirtuale(p1, p2);
    EXPECT_EQ(maps::CacheImmaginiCarta::Globale().Decodifiche() - prima, 2u);
}

}  // namespace
}  // namespace vek
