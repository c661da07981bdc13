// Clicks at the screen's centre around the intro, made on a real X display: the whole program
// on disc 4 with its own SDL window on a private Xvfb of the screen's size, on a real clock,
// and the presses made by the X server (XTest) and timed by it, never given a time by the
// test. A press is the window's it was made on, on the screen shown then, however late the
// program reads it: made on the intro and read once the main window has come in its place
// (the program kept from reading its input, its timers and its drawing going on), or made as
// the intro goes before the main window is shown, it opens nothing of the round menu's band
// under the pointer ("Antologia della poesia"); made once the main window shows, it opens it.
// The main window is first presented whole, its round menu drawn: until then the intro's last
// frame stays on the screen, and a click made on it opens nothing; a pair begun on the intro
// as it goes and ended on the main window just presented is the intro's double click, kept.
// The program is busy from its start (it reads no input until the intro plays), so the first
// input it reads waited: the display's time is learnt from the display itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "ProgrammaSuDisco.h"
#include "controls/ZELMenu2001.h"
#include "platform/display/Display.h"
#include "platform/display/EventTimes.h"
#include "platform/forms/Application.h"
#include "platform/forms/Clock.h"
#include "platform/forms/detail/InputRouter.h"
#include "platform/player/detail/LoneThread.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModHistoryZEL.h"
#include "startup/FrmSiglaIniziale.h"
#include "support/Attese.h"
#include "support/PrivateXServer.h"

namespace vek {
namespace {

// The real clock, which the test may move on at once: as if the program had been busy that
// long, its timers then due. It may also stand still a while, and then go on from where it
// stood, as if what the program did meanwhile had taken no time.
class OrologioCheSalta : public forms::Clock {
public:
    std::int64_t NowMs() const override { return m_reale.NowMs() + Scarto(); }
    double SecondsSinceMidnight() const override {
        return m_reale.SecondsSinceMidnight() + static_cast<double>(Scarto()) / 1000.0;
    }
    bool IsVirtual() const override { return false; }
    void Avanza(std::int64_t ms) { m_avanti += ms; }
    // Stands still just past now, until Riparti.
    void Ferma() { m_fermo = NowMs() + 1; }
    void Riparti() {
        m_avanti = m_fermo.load() - m_reale.NowMs();
        m_fermo = kInCammino;
    }

private:
    static constexpr std::int64_t kInCammino = -1;
    // From the real clock to this one.
    std::int64_t Scarto() const {
        const std::int64_t fermo = m_fermo.load();
        return fermo == kInCammino ? m_avanti.load() : fermo - m_reale.NowMs();
    }

    forms::RealClock m_reale;
    std::atomic<std::int64_t> m_avanti{0};
    std::atomic<std::int64_t> m_fermo{kInCammino};
};

// SDL's window, whose input the program may be kept from reading (nothing reads it: it waits
// at the X server's connection), which counts the input it hands on and lets the test act
// just before the screen changes.
class InputTrattenuto : public display::Backend {
public:
    explicit InputTrattenuto(std::unique_ptr<display::Backend> sdl) : m_sdl(std::move(sdl)) {}

    void Trattieni(bool trattieni) { m_trattenuto = trattieni; }
    int Letti(display::InputEvent::Type tipo) const { return m_letti[static_cast<std::size_t>(tipo)]; }
    // Runs `prima` before each change of the screen reaches the user's eyes, and `dopo` once it
    // has; each is given the change.
    using Cambio = std::function<void(const std::vector<display::ScreenPiece>&)>;
    void PrimaDiMostrare(Cambio prima) { m_prima_di_mostrare = std::move(prima); }
    void DopoAverMostrato(Cambio dopo) { m_dopo_aver_mostrato = std::move(dopo); }

    gfx::Size ScreenSize() const override { return m_sdl->ScreenSize(); }
    void PresentPieces(const std::vector<display::ScreenPiece>& pieces) override {
        if (m_prima_di_mostrare) m_prima_di_mostrare(pieces);
        m_sdl->PresentPieces(pieces);
        if (m_dopo_aver_mostrato) m_dopo_aver_mostrato(pieces);
    }
    std::optional<display::InputEvent> PollEvent() override {
        if (m_trattenuto) return std::nullopt;
        return Contato(m_sdl->PollEvent());
    }
    std::optional<display::InputEvent> WaitEvent(int timeout_ms) override {
        if (!m_trattenuto) return Contato(m_sdl->WaitEvent(timeout_ms));
        std::this_thread::sleep_for(std::chrono::milliseconds(std::clamp(timeout_ms, 0, kFettaMs)));
        return std::nullopt;
    }
    void Wake() override { m_sdl->Wake(); }
    void SetCursor(const display::CursorShape& shape) override { m_sdl->SetCursor(shape); }
    bool IsHeadless() const override { return false; }
    void SetTimeSource(TimeSource now_ms) override { m_sdl->SetTimeSource(std::move(now_ms)); }
    display::Clipboard& GetClipboard() override { return m_sdl->GetClipboard(); }
    void SetClipboard(std::shared_ptr<display::Clipboard> clipboard) override {
        m_sdl->SetClipboard(std::move(clipboard));
    }

private:
    static constexpr int kFettaMs = 10;

    std::optional<display::InputEvent> Contato(std::optional<display::InputEvent> e) {
        if (e) ++m_letti[static_cast<std::size_t>(e->type)];
        return e;
    }

    std::unique_ptr<display::Backend> m_sdl;
    Cambio m_prima_di_mostrare;
    Cambio m_dopo_aver_mostrato;
    bool m_trattenuto = false;
    std::array<int, static_cast<std::size_t>(display::InputEvent::Type::Quit) + 1> m_letti{};
};

// The screen's pixel at a point (0x00RRGGBB, as the pictures keep theirs), where it is known.
using PixelDelloSchermo = std::function<std::optional<gfx::Color>(gfx::Point)>;

// Whether the screen shows the main window's round menu: its picture, in its normal or its
// highlighted state, at nearly every point of the menu's rectangle (one point in eight each way).
bool MenuTondoMostrato(const PixelDelloSchermo& pixel) {
    if (!FrmPrincipale::HasInstance() || !FrmPrincipale::Instance().IsLoaded()) return false;
    const controls::ZELMenu2001& menu = *FrmPrincipale::Instance().ZELMnuElementoCentrale();
    const forms::Picture normale = menu.GetPicture(0);
    const forms::Picture evidenziato = menu.GetPicture(2);
    const gfx::Rect r = menu.ScreenRect();
    if (!normale || !evidenziato || r.IsEmpty()) return false;
    constexpr int kPasso = 8;
    constexpr std::uint32_t kRgb = 0xFFFFFF;
    int punti = 0;
    int uguali = 0;
    for (int y = r.top; y < r.bottom; y += kPasso) {
        for (int x = r.left; x < r.right; x += kPasso) {
            const std::optional<gfx::Color> c = pixel({x, y});
            if (!c) return false;
            ++punti;
            const auto uguale = [&](const forms::Picture& p) {
                const int px = x - r.left;
                const int py = y - r.top;
                return px < p->Width() && py < p->Height() && ((*c ^ p->Row(py)[px]) & kRgb) == 0;
            };
            if (uguale(normale) || uguale(evidenziato)) ++uguali;
        }
    }
    return punti > 0 && uguali * 10 >= punti * 9;
}

// The pixel a change of the screen brings at a point, if it brings one there.
PixelDelloSchermo NelCambio(const std::vector<display::ScreenPiece>& pezzi, gfx::Size schermo) {
    return [&pezzi, schermo](gfx::Point p) -> std::optional<gfx::Color> {
        for (const display::ScreenPiece& pezzo : pezzi) {
            if (pezzo.Visible({0, 0, schermo.cx, schermo.cy}).Contains(p)) return *pezzo.At(p.x, p.y);
        }
        return std::nullopt;
    };
}

}  // namespace
}  // namespace vek

// Last: Xlib's macros (None, Bool, Expose, CursorShape...) would break the code above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include "support/XPeer.h"

namespace vek {
namespace {

constexpr const char* kSchermoX = "1024x768x24";  // the program's default screen
constexpr gfx::Point kCentro{512, 384};
constexpr int kTastoSinistro = 1;  // the X server's first button

// How long after the clicks the program reads them, in the rows that read late, as a reader
// saw it in use. The program's clock is moved on at once while the server's own clock goes on
// as it does, so the link of the two clocks the program asked for at its start must still be
// trusted then: one asked afresh would not know of the move.
constexpr std::int64_t kLettiDopoMs = 25000;
static_assert(kLettiDopoMs < display::EventTimes::kLinkLifetimeMs, "no link is asked afresh at the late read");
// From one press of a pair to the next, asked of the server.
constexpr unsigned long kTraLePressioniMs = 400;
// From the main window's showing to a click made on it.
constexpr unsigned long kDopoLaPrincipaleMs = 100;
// From a click made as the intro goes to the main window's reaching the screen, the least
// a reader in use saw.
constexpr auto kPrimaDellaPrincipale = std::chrono::milliseconds(20);
// The program busy from its start, its input unread, this long into the intro.
constexpr auto kAvvioOccupato = std::chrono::milliseconds(800);
// What a click opens, it opens within this much of the program's time.
constexpr std::int64_t kApreEntroMs = 1500;
// A pair begun on the intro as it goes: from press to press, asked of the server.
constexpr std::int64_t kCoppiaMs = 350;
static_assert(kCoppiaMs < forms::detail::InputRouter::kDoubleClickMs, "the pair is a double click");
// From the main window's presentation to a click made on it.
constexpr unsigned long kDopoLaPresentazioneMs = 300;

// When the clicks are made, and when the program reads them.
enum class Quando {
    SullaSiglaLettiTardi,       // on the intro, read kLettiDopoMs later, the main window up
    TraSiglaEPrincipale,        // as the intro goes, before the main window reaches the screen
    DopoLaPrincipale,           // kDopoLaPrincipaleMs after the main window shows
    SullUltimoFotogramma,       // on the intro's last frame, just before the main window's round menu shows
    CoppiaDallaSiglaCheVa,      // the first press so, the second kCoppiaMs later, once the main window shows
    DopoLaPresentazione,        // kDopoLaPresentazioneMs after the main window's round menu shows
};

struct Riga {
    const char* nome;
    Quando quando;
    int clic;   // clicks made, kTraLePressioniMs from press to press (but the pair begun as the intro goes)
    bool apre;  // the round menu's band opens
};
void PrintTo(const Riga& r, std::ostream* os) { *os << r.nome; }

const Riga kRighe[] = {
    {"coppia_sulla_sigla_letta_tardi", Quando::SullaSiglaLettiTardi, 2, false},
    {"clic_sulla_sigla_letto_tardi", Quando::SullaSiglaLettiTardi, 1, false},
    {"clic_tra_la_sigla_e_la_principale", Quando::TraSiglaEPrincipale, 1, false},
    {"clic_sulla_principale", Quando::DopoLaPrincipale, 1, true},
    {"clic_sull_ultimo_fotogramma_della_sigla", Quando::SullUltimoFotogramma, 1, false},
    {"coppia_dalla_sigla_che_va_alla_principale", Quando::CoppiaDallaSiglaCheVa, 2, false},
    {"clic_dopo_la_presentazione_della_principale", Quando::DopoLaPresentazione, 1, true},
};

class ClicSullaSiglaSuXTest : public test::ProgrammaSuDisco, public ::testing::WithParamInterface<Riga> {
protected:
    void SetUp() override {
        VEK_TAKE_SDLS_X_SERVER(kSchermoX);
        ProgrammaSuDisco::SetUp();
        m_peer = test::OpenUser(test::SdlsXServer::Name(), m_pressioni);
        ASSERT_NE(m_peer, nullptr) << "no connection to the server that makes input and hears its times";
        // The focus follows the pointer, as on a server no window manager runs on; the pointer
        // waits still at the screen's centre, where the window comes.
        XSetInputFocus(m_peer, PointerRoot, RevertToPointerRoot, CurrentTime);
        XTestFakeMotionEvent(m_peer, -1, kCentro.x, kCentro.y, 0);
        XSync(m_peer, False);

        auto input = std::make_unique<InputTrattenuto>(display::MakeSdlBackend(display::Settings{}));
        auto orologio = std::make_unique<OrologioCheSalta>();
        m_input = input.get();
        m_orologio = orologio.get();
        m_input->Trattieni(true);
        m_input->DopoAverMostrato([this](const std::vector<display::ScreenPiece>& pezzi) { Mostrato(pezzi); });
        forms::Application::Initialize(std::move(input), std::move(orologio));
    }
    void TearDown() override {
        if (m_input) m_input->Trattieni(false);
        EXPECT_TRUE(player::detail::WaitForLoneThreads(test::kGuardiaAttesa)) << "a reading thread did not end";
        ProgrammaSuDisco::TearDown();
        forms::Application::Shutdown();
        if (m_peer) XCloseDisplay(m_peer);
    }

    // Runs the program's loop until `fatto`, up to the tests' guard.
    static bool GiraFinche(const std::function<bool()>& fatto) {
        const auto guardia = std::chrono::steady_clock::now() + test::kGuardiaAttesa;
        for (;;) {
            forms::Application::Get().DoEvents();
            forms::Application::Get().FreeReleasedAtTop();
            if (fatto()) return true;
            if (std::chrono::steady_clock::now() > guardia) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    static bool GiraPer(std::chrono::milliseconds quanto) {
        const auto fine = std::chrono::steady_clock::now() + quanto;
        return GiraFinche([fine] { return std::chrono::steady_clock::now() >= fine; });
    }
    static bool SiglaSulloSchermo() {
        return FrmSiglaIniziale::HasInstance() && FrmSiglaIniziale::Instance().IsLoaded() &&
               FrmSiglaIniziale::Instance().Visible();
    }
    // A pass of the loop ends by drawing the screen: once it has shown the main window, that
    // window is on the user's screen.
    static bool PrincipaleSulloSchermo() {
        return FrmPrincipale::HasInstance() && FrmPrincipale::Instance().IsLoaded() &&
               FrmPrincipale::Instance().Visible() && !SiglaSulloSchermo();
    }

    // The user clicks `clic` times where the pointer is, the first press `ritardo_ms` after what
    // the server did before; back once the server has made them.
    void Clic(int clic, unsigned long ritardo_ms = 0) {
        for (int i = 0; i < clic; ++i) {
            XTestFakeButtonEvent(m_peer, kTastoSinistro, True, i == 0 ? ritardo_ms : kTraLePressioniMs);
            XTestFakeButtonEvent(m_peer, kTastoSinistro, False, 0);
        }
        const std::vector<unsigned long> tempi = m_pressioni.Made();
        m_tempi.insert(m_tempi.end(), tempi.begin(), tempi.end());
        m_fatti += static_cast<int>(tempi.size());
    }

    // A change of the screen has reached the user's eyes.
    void Mostrato(const std::vector<display::ScreenPiece>& pezzi) {
        const bool principale = FrmPrincipale::HasInstance() && FrmPrincipale::Instance().IsLoaded() &&
                                FrmPrincipale::Instance().Visible();
        if (principale && !m_primo_fotogramma && NelCambio(pezzi, kSchermo)(kCentro)) {
            m_primo_fotogramma = true;
            m_primo_con_il_menu = MenuTondoMostrato(PixelDelServer());
        }
        if (!m_menu_mostrato && MenuTondoMostrato(NelCambio(pezzi, kSchermo))) {
            m_menu_mostrato = true;
            if (m_al_menu) m_al_menu();
        }
    }
    // The X server's own pixels of the screen, as the user sees them.
    PixelDelloSchermo PixelDelServer() {
        XImage* immagine = XGetImage(m_peer, DefaultRootWindow(m_peer), 0, 0, static_cast<unsigned>(kSchermo.cx),
                                     static_cast<unsigned>(kSchermo.cy), AllPlanes, ZPixmap);
        if (!immagine) return [](gfx::Point) { return std::optional<gfx::Color>(); };
        std::shared_ptr<XImage> tenuta(immagine, [](XImage* i) { XDestroyImage(i); });
        return [tenuta](gfx::Point p) -> std::optional<gfx::Color> {
            return static_cast<gfx::Color>(XGetPixel(tenuta.get(), p.x, p.y));
        };
    }

    static constexpr gfx::Size kSchermo{1024, 768};

    ::Display* m_peer = nullptr;
    test::ServerPressTimes m_pressioni;
    InputTrattenuto* m_input = nullptr;
    OrologioCheSalta* m_orologio = nullptr;
    int m_fatti = 0;  // the presses the server made
    std::vector<unsigned long> m_tempi;  // ...at these times of its own
    bool m_primo_fotogramma = false;   // the main window's first frame has reached the screen
    bool m_primo_con_il_menu = false;  // ...its round menu drawn, on the server's own screen
    bool m_menu_mostrato = false;      // the round menu has reached the screen
    std::function<void()> m_al_menu;   // run once it has, just after
};

TEST_P(ClicSullaSiglaSuXTest, AClickIsTheWindowsItWasMadeOnOnTheScreenShownThen) {
    const Riga& r = GetParam();
    DriveD(4);
    ASSERT_TRUE(Main("vek2002"));
    ASSERT_TRUE(GiraFinche(SiglaSulloSchermo)) << "the intro plays";
    const int passi = gIndiceHistoryMassimo;
    using T = display::InputEvent::Type;

    switch (r.quando) {
        case Quando::SullaSiglaLettiTardi:
            Clic(r.clic);
            m_orologio->Avanza(kLettiDopoMs);
            ASSERT_TRUE(GiraFinche(PrincipaleSulloSchermo)) << "the intro ended on its own";
            break;
        case Quando::TraSiglaEPrincipale:
            ASSERT_TRUE(GiraPer(kAvvioOccupato));
            ASSERT_TRUE(SiglaSulloSchermo()) << "the intro still plays";
            m_input->Trattieni(false);
            // The intro's unload makes the main window, which reaches the screen a while after
            // the click: the intro is what the user sees as the click is made.
            m_input->PrimaDiMostrare([this, r, fatto = false](const std::vector<display::ScreenPiece>&) mutable {
                if (fatto || !FrmPrincipale::HasInstance() || !FrmPrincipale::Instance().Visible()) return;
                fatto = true;
                Clic(r.clic);
                std::this_thread::sleep_for(kPrimaDellaPrincipale);
            });
            ASSERT_TRUE(GiraFinche(PrincipaleSulloSchermo)) << "the intro ended on its own";
            m_input->PrimaDiMostrare({});
            break;
        case Quando::DopoLaPrincipale:
            m_input->Trattieni(false);
            ASSERT_TRUE(GiraFinche(PrincipaleSulloSchermo)) << "the intro ended on its own";
            Clic(r.clic, kDopoLaPrincipaleMs);
            break;
        case Quando::SullUltimoFotogramma:
            m_input->Trattieni(false);
            // The change that brings the round menu waits while the click is made, on the frame
            // the screen still shows; the program reads it once the menu shows.
            m_input->PrimaDiMostrare([this, r, fatto = false](const std::vector<display::ScreenPiece>& pezzi) mutable {
                if (fatto || !MenuTondoMostrato(NelCambio(pezzi, kSchermo))) return;
                fatto = true;
                Clic(r.clic);
                m_input->Trattieni(true);
                std::this_thread::sleep_for(kPrimaDellaPrincipale);
            });
            ASSERT_TRUE(GiraFinche([&] { return m_menu_mostrato && PrincipaleSulloSchermo(); }));
            m_input->PrimaDiMostrare({});
            break;
        case Quando::CoppiaDallaSiglaCheVa: {
            m_input->Trattieni(false);
            // The first press as the round menu is about to show, the second kCoppiaMs after it by
            // the server. The program's clock stands still from just after the first until the
            // menu has reached the screen: however long the server and the program take to show
            // it, the program shows it before the second press by its clock, as when the screen
            // changes at once.
            m_input->PrimaDiMostrare([&, fatto = false](const std::vector<display::ScreenPiece>& pezzi) mutable {
                if (fatto || !MenuTondoMostrato(NelCambio(pezzi, kSchermo))) return;
                fatto = true;
                Clic(1);
                m_orologio->Ferma();
                XTestFakeButtonEvent(m_peer, kTastoSinistro, True, static_cast<unsigned long>(kCoppiaMs));
                XTestFakeButtonEvent(m_peer, kTastoSinistro, False, 0);
                const std::vector<unsigned long> seconda = m_pressioni.Made();
                m_tempi.insert(m_tempi.end(), seconda.begin(), seconda.end());
                m_fatti += static_cast<int>(seconda.size());
                m_input->Trattieni(true);
            });
            m_al_menu = [&] { m_orologio->Riparti(); };
            ASSERT_TRUE(GiraFinche([&] { return m_menu_mostrato && PrincipaleSulloSchermo(); }));
            m_input->PrimaDiMostrare({});
            m_al_menu = {};
            ASSERT_EQ(m_tempi.size(), 2u);
            const std::int64_t coppia = static_cast<std::int64_t>(m_tempi[1] - m_tempi[0]);
            EXPECT_GE(coppia, kCoppiaMs);
            ASSERT_LT(coppia, forms::detail::InputRouter::kDoubleClickMs) << "the presses pair by the server's times";
            break;
        }
        case Quando::DopoLaPresentazione:
            m_input->Trattieni(false);
            ASSERT_TRUE(GiraFinche([&] { return m_menu_mostrato && PrincipaleSulloSchermo(); }));
            Clic(r.clic, kDopoLaPresentazioneMs);
            break;
    }
    EXPECT_TRUE(m_primo_fotogramma && m_primo_con_il_menu) << "the main window is first presented with its round menu";
    ASSERT_EQ(m_fatti, r.clic);
    const std::vector<std::string> schermo = test::FinestreEAttiva();
    m_input->Trattieni(false);
    ASSERT_TRUE(GiraFinche([&] { return m_input->Letti(T::MouseUp) == r.clic; })) << "the clicks were read";
    const auto aperto = [&] {
        return gIndiceHistoryMassimo != passi || test::FinestreEAttiva() != schermo || !Messaggi().empty();
    };
    m_orologio->Avanza(kApreEntroMs);
    if (r.apre) {
        EXPECT_TRUE(GiraFinche(aperto)) << "a click made on the main window opens what it is on";
        return;
    }
    ASSERT_TRUE(GiraPer(std::chrono::milliseconds(kApreEntroMs)));
    EXPECT_EQ(gIndiceHistoryMassimo, passi) << "no environment opened";
    EXPECT_EQ(test::FinestreEAttiva(), schermo);
    for (const std::string& m : Messaggi()) ADD_FAILURE() << m;
}

INSTANTIATE_TEST_SUITE_P(ClicSullaSiglaSuXTest, ClicSullaSiglaSuXTest, ::testing::ValuesIn(kRighe),
                         [](const ::testing::TestParamInfo<Riga>& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace vek
