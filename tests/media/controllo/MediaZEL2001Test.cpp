// The media control against the scripted engines: the type setters, the player chosen for
// each type, each child created once, FinePlay relayed once, the stop of the medium on
// show, the stop of other windows' media, and bad files of every type (the players'
// reports, none for a panorama, nothing shown). A picture shown in the control is saved
// as media-controllo-immagine.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "FakeFlashPlayer.h"
#include "FakePanoramaPlayer.h"
#include "FakeSoundPlayer.h"
#include "FakeVideoPlayer.h"
#include "common/ErrorReporter.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "maps/CartaInterattivaZEL2.h"
#include "media/FilmatoZEL2001.h"
#include "media/FlashZEL2001.h"
#include "media/MediaZEL2001.h"
#include "media/QtvrZEL2001.h"
#include "media/SonoroZEL2001.h"
#include "mediawindows/SpreadZEL2001.h"
#include "platform/forms/Application.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Variant.h"
#include "platform/gfx/Gfx.h"
#include "startup/ControlliSchermo.h"
#include "support/HeadlessDriver.h"
#include "support/ProgramFixture.h"
#include "support/TempDir.h"

namespace vek::test {
namespace {

namespace fs = std::filesystem;

// A bare window that differs from the base form by nothing but its name, so a test can open
// several side by side and tell them apart.
class FormMedia : public forms::Form {
public:
    explicit FormMedia(const std::string& nome) : forms::Form(nome) { SetName(nome); }
};

// The fixture owns one scripted engine of each kind and hands it to whatever player a control
// creates. Two controls made in one test therefore share the same video engine, and the tests rely
// on this: what one window's control does to the other window's video is read from that single
// engine.
class MediaZEL2001Test : public ::testing::Test, public TestProgram {
protected:
    MediaZEL2001Test() {
        // The lambdas read the member when they are called, not when they are set. A test can
        // therefore put a fresh engine in `video` and the controls it makes afterwards get that
        // one, without setting the creator again.
        ImpostaCreatoreMotoreVideo([this] { return video; });
        ImpostaCreatoreMotoreFlash([this] { return flash; });
        ImpostaCreatoreMotoreQtvr([this] { return qtvr; });
        ImpostaCreatoreMotoreSonoro([this] { return sonoro; });
        // The one modal window tolerated is FrmSafeDoEvents; any other throws, so an unexpected
        // box fails the test instead of waiting for a click.
        driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form& modal) {
            if (modal.Name() != "FrmSafeDoEvents") throw std::runtime_error("unexpected modal " + modal.Name());
        });
        // Measures are in twips, 15 to the pixel, so this window is 9600 x 7200 twips for 640 x
        // 480 pixels.
        form->Move(0, 0, 640 * 15, 480 * 15);
        form->Show();
        media = NuovoControllo(*form);
        // One byte is content enough, as the scripted engines answer from the tables filled below.
        // These are keyed by the full path, so a test must pass exactly the string that File
        // returned.
        filmato = File("30302.AVI", "x");
        animazione = File("50501.SWF", "x");
        panorama = File("ACOR01.MOV", "x");
        suono = File("10107.MP3", "x");
        sonoro->frames_by_file[suono] = 100;
        // Width, height and length of the clip. A test that needs another shape or length
        // overwrites this entry before it shows the file.
        video->clips[filmato] = {320, 240, 3000};
        flash->frames_by_file[animazione] = 40;
        qtvr->movie_width = 400;
        qtvr->movie_height = 300;
        // A 200 x 100 picture, blue on the left, yellow on the right.
        gfx::Bitmap bmp(200, 100);
        gfx::Dc dc(bmp);
        dc.FillRect(gfx::Rect::FromXYWH(0, 0, 100, 100), gfx::Rgb(0, 0, 255));
        dc.FillRect(gfx::Rect::FromXYWH(100, 0, 100, 100), gfx::Rgb(255, 255, 0));
        immagine = (dir.Path() / "10101.BMP").string();
        gfx::SaveBmp(bmp, immagine);
    }
    // The creators hold a pointer to this fixture, so they are emptied before its members go. The
    // QuickTime flag is a global that one test turns on; resetting it here, not in that test,
    // keeps it from reaching the next test even when an ASSERT ends the test early.
    ~MediaZEL2001Test() override {
        ImpostaCreatoreMotoreVideo({});
        ImpostaCreatoreMotoreFlash({});
        ImpostaCreatoreMotoreQtvr({});
        ImpostaCreatoreMotoreSonoro({});
        gQuickTimeDisponibile = false;
    }

    // Places a control of 6000 x 4500 twips, which is 400 x 300 pixels, at the window's corner.
    // The controls made here all raise the same counter, so `fine_play` is a sum over them and not
    // the count of one control.
    std::shared_ptr<MediaZEL2001> NuovoControllo(forms::Form& f) {
        auto m = f.Add<MediaZEL2001>("MediaZEL");
        m->Move(0, 0, 6000, 4500);
        m->FinePlay = [this] { ++fine_play; };
        return m;
    }
    std::string File(const std::string& nome, const std::string& contenuto) {
        const fs::path p = dir.Path() / nome;
        std::ofstream(p, std::ios::binary) << contenuto;
        return p.string();
    }
    // The host's steps: settings with AutoRefresh off, then one Aggiorna, whose answer it
    // gives: false when the host's road must end.
    static bool Mostra(MediaZEL2001& m, const std::string& tipo, const std::string& sotto_tipo,
                       const std::string& file1, const std::string& file2 = "") {
        // With AutoRefresh off the setters can be called one after the other on a half-described
        // medium; the single Aggiorna at the end shows it when type, sub-type and files agree.
        m.SetAutoRefresh(false);
        EXPECT_TRUE(m.SetTipoOggetto(tipo));
        // The sub-type has to follow the type, because setting the type puts the sub-type back to
        // 49. In the other order a Flash animation, \"53\" with \"50\", would be taken for a
        // video.
        EXPECT_TRUE(m.SetSottoTipoOggetto(sotto_tipo));
        m.SetMostraBarraAvanzamento(false);
        EXPECT_TRUE(m.SetNomeFile1(file1));
        EXPECT_TRUE(m.SetNomeFile2(file2));
        m.SetAutoRefresh(true);
        // A setter that answers false fails the test on the spot, but Aggiorna's answer is handed
        // back: the tests that close the window during a report expect false here.
        return static_cast<bool>(m.Aggiorna());
    }
    // A child that was not created yet counts as not visible, so callers need no null check of
    // their own.
    static bool Visibile(const forms::Control* c) { return c != nullptr && c->Visible(); }

    // Members are destroyed in reverse order, so the order here matters: the control's pointer and
    // the window go first, then the engines, then the driver, and the folder with the media files
    // last.
    TempDir dir;
    testsupport::HeadlessDriver driver;
    std::shared_ptr<testsupport::FakeVideoPlayer> video = std::make_shared<testsupport::FakeVideoPlayer>();
    std::shared_ptr<testsupport::FakeFlashPlayer> flash = std::make_shared<testsupport::FakeFlashPlayer>();
    std::shared_ptr<testsupport::FakeSoundPlayer> sonoro = std::make_shared<testsupport::FakeSoundPlayer>();
    std::shared_ptr<testsupport::FakePanoramaPlayer> qtvr = std::make_shared<testsupport::FakePanoramaPlayer>();
    std::shared_ptr<FormMedia> form = std::make_shared<FormMedia>("FrmProvaMedia");
    std::shared_ptr<MediaZEL2001> media;
    std::string filmato, animazione, panorama, immagine, suono;
    int fine_play = 0;
};

// Checks a control nobody has configured: the children are made on demand, so the list is empty
// and the accessors that would return one give null.
TEST_F(MediaZEL2001Test, CreationLeavesNoChildAndTheDocumentedDefaults) {
    EXPECT_TRUE(media->Children().empty());
    EXPECT_FALSE(media->AutoRefresh());
    EXPECT_TRUE(media->AutoPlay());
    EXPECT_TRUE(media->MostraBarraAvanzamento());
    EXPECT_EQ(media->TipoMediaAttivo(), 0);
    EXPECT_EQ(media->TipoControllo(), "MediaZEL");
    EXPECT_EQ(media->ScaleLeft(), 0);
    EXPECT_EQ(media->ScaleTop(), 0);
    // The inner measures equal the outer ones given to Move, so a child placed at 0, 0 with these
    // sizes covers the whole control.
    EXPECT_EQ(media->ScaleWidth(), 6000);
    EXPECT_EQ(media->ScaleHeight(), 4500);
    EXPECT_EQ(media->ObjMediaCorrente(), nullptr);
    EXPECT_EQ(media->ObjQtvrZEL(), nullptr);
    EXPECT_EQ(media->stato(), 0);
    EXPECT_EQ(media->Posizione(), 0);
}

// The window manager prepares a media window through these two members, by name.
TEST_F(MediaZEL2001Test, AutoRefreshAndTheButtonStripAreReachedByName) {
    auto striscia = form->Add<forms::PictureBox>("PicStriscia");
    media->SetMember("AutoRefresh", forms::Variant(true));
    EXPECT_TRUE(media->AutoRefresh());
    EXPECT_TRUE(forms::CBool(media->GetMember("AutoRefresh")));
    media->SetMember("AutoRefresh", forms::Variant(false));
    EXPECT_FALSE(media->AutoRefresh());
    // The cast makes the Variant hold the strip as a plain control, the type in which CObj gives
    // it back below. Comparing the raw pointers then shows it is the same object and not a copy.
    media->SetMember("PictureBoxContenentePulsanti", forms::Variant(std::static_pointer_cast<forms::Control>(striscia)));
    EXPECT_EQ(media->PictureBoxContenentePulsanti(), striscia);
    EXPECT_EQ(forms::CObj(media->GetMember("PictureBoxContenentePulsanti")).get(), striscia.get());
    // An empty Variant is how a caller working by name takes the strip away again; the typed
    // getter then answers null.
    media->SetMember("PictureBoxContenentePulsanti", forms::Variant());
    EXPECT_EQ(media->PictureBoxContenentePulsanti(), nullptr);
}

// A type is kept as a character code: \"5\" and \"53\" both give 53, the code of '5', and a
// leading blank is ignored. Read back as text it is \"5\" whichever form was given. Sub-types
// follow the same rule, so \"2\" gives 50.
TEST_F(MediaZEL2001Test, TheTypeResetsTheSubTypeAndCreatesItsChildWithoutRepainting) {
    for (const std::string tipo : {"53", "5", " 53"}) {
        // The sub-type is moved off its default at the start of each round; otherwise the 49
        // expected after the type is set would prove nothing from the second round on.
        ASSERT_TRUE(media->SetSottoTipoOggetto("2"));
        ASSERT_EQ(media->SottoTipoMediaAttivo(), 50);
        ASSERT_TRUE(media->SetTipoOggetto(tipo));
        EXPECT_EQ(media->TipoMediaAttivo(), 53) << tipo;
        EXPECT_EQ(media->SottoTipoMediaAttivo(), 49) << tipo;
        EXPECT_EQ(media->TipoOggetto(), "5");
    }
    // The type can also be given as a number, which takes another road into the setter than the
    // strings above but must end in the same code.
    ASSERT_TRUE(media->SetTipoOggetto(53));
    EXPECT_EQ(media->TipoMediaAttivo(), 53);
    // "5" with sub-type "1" at that moment: the video child, hidden, nothing opened.
    ASSERT_NE(media->FilmatoZEL(), nullptr);
    EXPECT_FALSE(media->FilmatoZEL()->Visible());
    EXPECT_EQ(media->FlashZEL(), nullptr);
    EXPECT_TRUE(video->FileName().empty());
    // A blank sub-type, of whatever length, falls back to 49 as if none had been chosen.
    for (const char* vuoto : {"", " ", "   "}) {
        ASSERT_TRUE(media->SetSottoTipoOggetto(vuoto));
        EXPECT_EQ(media->SottoTipoOggetto(), "49") << '"' << vuoto << '"';
    }
    ASSERT_TRUE(media->SetSottoTipoOggetto("50"));
    EXPECT_EQ(media->SottoTipoOggetto(), "50");
    EXPECT_EQ(media->FlashZEL(), nullptr) << "the sub-type creates nothing";
    // Colours read back exactly.
    ASSERT_TRUE(media->SetColorePulsanti(0x123456));
    // Button colour and background get different values, so a mix-up between the two would show.
    ASSERT_TRUE(media->SetBackColor(0xFEDCBA));
    EXPECT_EQ(media->ColorePulsanti(), 0x123456u);
    EXPECT_EQ(media->BackColor(), 0xFEDCBAu);
    EXPECT_TRUE(user.showings.empty());
}

// The table gives types both as characters and as codes, \"4\" and \"52\" or \"Q\" and \"81\", and
// comes back to the Flash animation and the panorama after other media. A child has to be found
// again and shown, not made a second time.
TEST_F(MediaZEL2001Test, EachTypeIsShownByItsOwnChildAndHidesTheOthers) {
    struct Caso {
        const char* tipo;
        const char* sotto_tipo;
        std::string* file;
        const char* figlio;
    } const casi[] = {
        {"52", "49", &filmato, "FilmatoZEL"}, {"4", "2", &filmato, "FilmatoZEL"},
        {"53", "50", &animazione, "FlashZEL"}, {"5", "1", &filmato, "FilmatoZEL"},
        {"Q", "32", &panorama, "QtvrZEL"},     {"1", "32", &immagine, "CartaInterattivaZEL"},
        {"53", "50", &animazione, "FlashZEL"}, {"81", "32", &panorama, "QtvrZEL"},
    };
    for (const Caso& c : casi) {
        Mostra(*media, c.tipo, c.sotto_tipo, *c.file);
        // What an engine or a read finishes later arrives through the message loop, so the loop
        // runs before anyone looks at what is visible.
        driver.Pump();
        int visibili = 0;
        // The name check inside the loop and the count after it work together: the first says that
        // no wrong child is visible, the second that the right one is, since zero visible children
        // would pass the first.
        for (const auto& figlio : media->Children()) {
            if (!figlio->Visible()) continue;
            ++visibili;
            EXPECT_EQ(figlio->Name(), c.figlio) << c.tipo << '/' << c.sotto_tipo;
        }
        // The engine of that child was handed the file.
        const std::string nome = c.figlio;
        if (nome == "FilmatoZEL") {
            EXPECT_EQ(video->FileName(), *c.file);
        }
        if (nome == "FlashZEL") {
            EXPECT_EQ(flash->Movie(), *c.file);
        }
        if (nome == "QtvrZEL") {
            EXPECT_EQ(qtvr->File(), *c.file);
        }
        EXPECT_EQ(visibili, 1) << c.tipo << '/' << c.sotto_tipo;
    }
    // Each child created once, in the order first needed (the Flash run also made a video
    // child, as "5" begins with sub-type "1").
    std::vector<std::string> nomi;
    // The children are compared as a list with its order, so both a duplicate and a child made too
    // early would show up.
    for (const auto& figlio : media->Children()) nomi.push_back(figlio->Name());
    EXPECT_EQ(nomi, (std::vector<std::string>{"FilmatoZEL", "FlashZEL", "QtvrZEL", "CartaInterattivaZEL"}));
    EXPECT_EQ(media->ObjQtvrZEL(), media->QtvrZEL());
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(MediaZEL2001Test, AVideoFillsTheWidthCentredAndItsEndIsRelayedOnce) {
    // The clip is 640 x 240 in a control of 6000 x 4500: at full width its height is 6000 * 240 /
    // 640 = 2250, and centring leaves (4500 - 2250) / 2 = 1125 above it.
    video->clips[filmato] = {640, 240, 1000};
    Mostra(*media, "4", "1", filmato);
    driver.Pump();
    FilmatoZEL2001* player = media->FilmatoZEL();
    ASSERT_TRUE(Visibile(player));
    EXPECT_EQ(player->Left(), 0);
    EXPECT_EQ(player->Top(), 1125);
    EXPECT_EQ(player->Width(), 6000);
    EXPECT_EQ(player->Height(), 2250);
    // A resize refits it.
    media->Move(0, 0, 3000, 4500);
    // At half the width the height is 1125, which leaves 1687.5 twips above. That is no whole
    // number of pixels, hence the tolerance of one pixel, 15 twips, on the next line.
    EXPECT_EQ(player->Width(), 3000);
    EXPECT_NEAR(player->Top(), (4500 - 1125) / 2, 15);  // to the pixel
    // The clip is 1000 long and is played for 1500, well past its end, yet the end must be relayed
    // a single time.
    video->PlayFor(1500);
    driver.Pump();
    EXPECT_EQ(fine_play, 1);
    // Zoom and pan do nothing to a video; the read-outs answer 0.
    media->ZoomIn();
    media->Up();
    EXPECT_EQ(media->ZoomLevel(), 0);
    EXPECT_EQ(media->MaxZoomLevel(), 0);
    EXPECT_EQ(media->iWidth(), 0);
    EXPECT_EQ(media->ObjMediaCorrente(), nullptr);
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(MediaZEL2001Test, TheStopClosesTheMediumOfTheCurrentTypeAndByNameClosesToo) {
    Mostra(*media, "4", "1", filmato);
    driver.Pump();
    // The loop has run, so the video is really open; without this check the one after the stop
    // could pass on a video that had not started.
    ASSERT_TRUE(video->IsOpen());
    media->CallMethod("SpegniMediaAttivoSulCD");  // no argument: close as well
    EXPECT_FALSE(video->IsOpen());
    // A panorama's stop closes it and leaves it visible.
    Mostra(*media, "Q", "1", panorama);
    ASSERT_TRUE(Visibile(media->QtvrZEL()));
    ASSERT_TRUE(media->QtvrZEL()->QtvrAperto());
    ASSERT_TRUE(media->SpegniMediaAttivoSulCD());
    EXPECT_FALSE(media->QtvrZEL()->QtvrAperto());
    EXPECT_TRUE(media->QtvrZEL()->Visible());
    // A picture's stop does nothing; a type whose child was never made does nothing.
    Mostra(*media, "1", "1", immagine);
    driver.Pump();
    ASSERT_TRUE(media->SpegniMediaAttivoSulCD());
    EXPECT_TRUE(Visibile(media->CartaInterattivaZEL()));
    // A second, untouched control has no child at all. Its type is set by the code alone, so the
    // stop finds type '4' without a player and must still answer true, as must closing a panorama
    // it does not have.
    auto nuovo = NuovoControllo(*form);
    ASSERT_TRUE(nuovo->SetTipoMediaAttivo('4'));
    ASSERT_TRUE(nuovo->SpegniMediaAttivoSulCD());
    EXPECT_TRUE(nuovo->ChiudiQtvr());
    EXPECT_TRUE(user.showings.empty());
}

// The colour painter (a disc change) refreshes a control whose AutoRefresh is on, and cannot
// be told whether to go on: the painting runs no pass of the loop, and the medium is shown
// again, in the new colours, at the loop's next turn, unless its window has gone by then.
TEST_F(MediaZEL2001Test, TheColourPainterRunsNoLoopAndTheMediumComesBackAtTheLoopsNextTurn) {
    struct Caso {
        const char* nome;
        bool chiusa_prima_del_turno;
    };
    const Caso casi[] = {{"window_still_there", false}, {"window_closed_before_the_turn", true}};
    // Counts the opens in the call record of whichever engine `video` points to at that moment, so
    // it follows the replacement made in each round.
    auto aperture = [this] { return std::count(video->calls.begin(), video->calls.end(), "Command=4"); };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // The engine is replaced before the window and its control are made, so this round's
        // player gets it and the counts start from an empty record.
        video = std::make_shared<testsupport::FakeVideoPlayer>();
        video->clips[filmato] = {320, 240, 3000};
        auto finestra = std::make_shared<FormMedia>("FrmVideo");
        finestra->Show();
        auto controllo = NuovoControllo(*finestra);
        ASSERT_TRUE(Mostra(*controllo, "4", "1", filmato));
        driver.Pump();
        const auto prima = aperture();
        bool passo = false;
        // A marker left in the loop's queue: any pass of the loop during the painting would run it
        // and set the flag. It refers to a local of this round, so the Pump below has to run it
        // before the round ends.
        forms::Application::Get().Post([&passo] { passo = true; });
        TipoColoriCD colori;
        colori.ColorePrincipale = gfx::Rgb(200, 10, 10);
        ImpostaColoriOggettoConColoriCD(*controllo, colori, false);
        EXPECT_FALSE(passo) << "the painting ran a pass of the loop";
        EXPECT_EQ(aperture(), prima);
        EXPECT_TRUE(controllo->AutoRefresh());
        // Closed after the painting has asked for the new showing but before the loop turns: the
        // pending step must then find nothing to do.
        if (caso.chiusa_prima_del_turno) finestra->Unload();
        driver.Pump();
        EXPECT_TRUE(passo);
        if (caso.chiusa_prima_del_turno) {
            // The marker did run, so the loop turned; the unchanged count therefore means the step
            // for the closed window opened nothing.
            EXPECT_EQ(aperture(), prima);
        } else {
            EXPECT_EQ(aperture(), prima + 2) << "measured and opened again";
            EXPECT_EQ(controllo->FilmatoZEL()->ColoreCD(), static_cast<std::int32_t>(gfx::Rgb(200, 10, 10)));
            finestra->Unload();
        }
    }
}

// Both windows' players use the fixture's one video engine. A panorama has an engine of its own,
// so when the video is found closed after it is shown, the control in this window must have
// reached the one in the other.
TEST_F(MediaZEL2001Test, APlayerShownStopsAnotherWindowsVideoAndAPictureOnlyControlStopsNothing) {
    auto altra = std::make_shared<FormMedia>("FrmAltraMedia");
    altra->Move(640 * 15, 0, 6000, 4500);  // beside the first window
    altra->Show();
    auto altro = NuovoControllo(*altra);
    Mostra(*altro, "4", "1", filmato);
    driver.Pump();
    ASSERT_TRUE(video->IsOpen());

    // A control that has only ever shown pictures leaves the video alone.
    auto immagini = NuovoControllo(*form);
    // The fixture already placed a control called MediaZEL in this window, so this one gets
    // another name.
    immagini->SetName("Immagini");
    Mostra(*immagini, "1", "1", immagine);
    EXPECT_TRUE(video->IsOpen());

    // A panorama in this window's control stops and closes the other window's video,
    // which stays visible.
    Mostra(*media, "Q", "1", panorama);
    EXPECT_FALSE(video->IsOpen());
    EXPECT_TRUE(Visibile(altro->FilmatoZEL()));
    EXPECT_TRUE(Visibile(media->QtvrZEL()));
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(MediaZEL2001Test, MissingFilesShowNothingAndReportNothing) {
    const std::string manca = (dir.Path() / "manca.xyz").string();
    for (const char* tipo : {"1", "4", "5", "6", "Q", "A"}) {
        // Type \"5\" is tried with sub-type \"2\" so that the missing file goes to the Flash child
        // and not to the video child that type \"4\" already covers. The std::string makes this a
        // comparison of text; two plain char pointers would compare addresses.
        Mostra(*media, tipo, tipo == std::string("5") ? "2" : "1", manca);
        driver.Pump();
        for (const auto& figlio : media->Children())
            EXPECT_FALSE(figlio->Visible()) << tipo << ": " << figlio->Name();
    }
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(MediaZEL2001Test, EmptyOrDamagedPicturesAreReportedAndNothingIsDrawn) {
    for (const std::string& file : {File("vuota.JPG", ""), File("rotta.JPG", "not a picture at all")}) {
        // The record of reports lasts for the whole test, so it is emptied in each round to make
        // the count of one belong to this file.
        user.showings.clear();
        // The answer is queued before the picture is shown, since the report may come while Mostra
        // is still running.
        user.Answer(kRispostaContinua);
        Mostra(*media, "1", "1", file);
        driver.Pump();
        EXPECT_EQ(user.showings.size(), 1u) << file;
        ASSERT_NE(media->CartaInterattivaZEL(), nullptr);
        EXPECT_EQ(media->CartaInterattivaZEL()->PictureBoxPerCopiaeStampa().GetPicture(), nullptr) << file;
    }
}

TEST_F(MediaZEL2001Test, EmptyOrDamagedPanoramasAreNotReportedByTheControl) {
    // The scripted engine opens anything; the control adds no report of its own.
    for (const std::string& file : {File("vuoto.MOV", ""), File("rotto.MOV", "xx")}) {
        Mostra(*media, "Q", "1", file);
        // The file exists, if empty or too short, so the control passes it on to the engine; a
        // path that does not exist is handled earlier and shows nothing.
        EXPECT_EQ(qtvr->File(), file);
    }
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(MediaZEL2001Test, APictureFitsTheControlZoomsByFivePointsAndIsSaved) {
    media->Move(0, 0, 1500, 1500);  // 100 x 100 pixels: the 200 x 100 picture at 50 %
    Mostra(*media, "1", "32", immagine);
    driver.Pump();
    CartaInterattivaZEL2* carta = media->CartaInterattivaZEL();
    ASSERT_TRUE(Visibile(carta));
    // The width decides the fit: 100 pixels of room over 200 of picture is 50 %, which gives the
    // 100 x 50 checked below. The level found at opening is kept apart from the current one, which
    // the zoom then moves.
    EXPECT_FLOAT_EQ(media->ZoomLevel(), 50);
    EXPECT_FLOAT_EQ(media->ZoomLevelPecentualeInApertura(), 50);
    EXPECT_EQ(media->iWidth(), 100);
    EXPECT_EQ(media->iHeight(), 50);
    EXPECT_EQ(media->MaxZoomLevel(), 300);
    EXPECT_EQ(media->MinZoomLevel(), 30);
    EXPECT_EQ(media->ObjMediaCorrente(), carta);
    media->ZoomIn();
    // From 50 one step in gives 55, and two steps out give 45, below the fitted level but above
    // the minimum of 30.
    EXPECT_FLOAT_EQ(media->ZoomLevel(), 55);
    media->ZoomOut();
    media->ZoomOut();
    EXPECT_FLOAT_EQ(media->ZoomLevel(), 45);
    driver.App().PaintNow();
    // Saved at 45 %, after the zoom steps, so the image shows the picture a little smaller than
    // the control.
    driver.SaveScreenshotNamed("media-controllo-immagine");
    // Type "8": the picture is emptied and hidden.
    Mostra(*media, "8", "1", immagine);
    // The child stays in existence when hidden, so the pointer taken above is still good; the
    // control however no longer offers it as its current medium.
    EXPECT_FALSE(carta->Visible());
    EXPECT_EQ(media->ObjMediaCorrente(), nullptr);
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(MediaZEL2001Test, APanoramaTakesTheCommandsStepByStepAndItsEventsAreRelayed) {
    Mostra(*media, "Q", "1", panorama);
    int eventi = 0;
    std::int32_t tipo_evento = 0;
    // The handler keeps the event's first argument, to show that it passes through the control
    // unchanged.
    media->QTVREvent = [&](std::int32_t t, std::int32_t, std::int32_t, float) {
        ++eventi;
        tipo_evento = t;
    };
    const float fov = qtvr->FieldOfView();
    media->ZoomIn();
    // For a panorama zooming in means a narrower field of view. A step out then has to return to
    // exactly the starting value, so both steps are of the same size.
    EXPECT_LT(qtvr->FieldOfView(), fov);
    media->ZoomOut();
    EXPECT_FLOAT_EQ(qtvr->FieldOfView(), fov);
    const float tilt = qtvr->Tilt();
    media->Up();
    // Only a change is asked for, not its sign, so the test does not fix which way the engine
    // counts its angles.
    EXPECT_NE(qtvr->Tilt(), tilt);
    const float pan = qtvr->Pan();
    media->Destra();
    EXPECT_NE(qtvr->Pan(), pan);
    // The zoom read-out belongs to pictures; a panorama answers 0 as a video does, even after it
    // has been zoomed.
    EXPECT_EQ(media->ZoomLevel(), 0);
    qtvr->Fire(1, 150);
    EXPECT_EQ(eventi, 1);
    EXPECT_EQ(tipo_evento, 1);
    // This call also hides the panorama, unlike the stop of the active medium, which closes it and
    // leaves its child visible.
    EXPECT_TRUE(media->ChiudiQtvr());
    EXPECT_FALSE(media->QtvrZEL()->Visible());
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(MediaZEL2001Test, ADoubleClickOnTheControlOrOnItsPictureRaisesOneDblClick) {
    int doppi = 0;
    media->DblClick = [&] { ++doppi; };
    // The middle of the 400 x 300 pixel control while it has no child, so the click lands on the
    // control itself.
    driver.DoubleClick({200, 150});  // the control's own surface
    EXPECT_EQ(doppi, 1);
    media->Move(0, 0, 1500, 1500);
    Mostra(*media, "1", "1", immagine);
    driver.Pump();
    // The control is now 100 x 100 pixels and this is its middle. The child covers the control's
    // surface here, so the click has to be relayed; a total of two shows that it is not raised by
    // child and control both.
    driver.DoubleClick({50, 50});  // on the picture
    EXPECT_EQ(doppi, 2);
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(MediaZEL2001Test, ATableFillsTheControlAndAPictureShownAfterItHidesIt) {
    const std::string tabella = File("60601.XLS", "x");
    Mostra(*media, "6", "1", tabella);
    driver.Pump();
    SpreadZEL2001* spread = media->SpreadZEL();
    ASSERT_TRUE(Visibile(spread));
    EXPECT_EQ(spread->Width(), 6000);
    EXPECT_EQ(spread->Height(), 4500);
    // For a table the current medium is the sheet inside the child, not the child itself as with a
    // picture or a sound.
    EXPECT_EQ(media->ObjMediaCorrente(), spread->Spread());
    ASSERT_TRUE(media->SpegniMediaAttivoSulCD());
    EXPECT_TRUE(spread->Visible()) << "the stop leaves a table alone";
    Mostra(*media, "1", "1", immagine);
    // Checked without running the loop: the table is hidden as part of showing the picture, not
    // when the picture has arrived.
    EXPECT_FALSE(spread->Visible());
    EXPECT_TRUE(user.showings.empty());
}

// The report is answered with Continua, so the failing step is passed over and the rest of the
// setter goes on. That is why the old type 'Q' survives while the sub-type still drops from 50 to
// 49, and why the setter answers true.
TEST_F(MediaZEL2001Test, AnEmptyTypeIsReportedAndTheTypeKeepsItsValue) {
    ASSERT_TRUE(media->SetTipoOggetto("Q"));
    ASSERT_TRUE(media->SetSottoTipoOggetto("50"));
    user.Answer(kRispostaContinua);
    ASSERT_TRUE(media->SetTipoOggetto(""));
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_EQ(media->TipoMediaAttivo(), 'Q');
    EXPECT_EQ(media->SottoTipoMediaAttivo(), 49) << "the later steps ran";
}

TEST_F(MediaZEL2001Test, ASoundPlaysUnderItsPictureStopsAnotherWindowsVideoAndIsStoppedByType) {
    auto altra = std::make_shared<FormMedia>("FrmAltraMedia");
    altra->Move(640 * 15, 0, 6000, 4500);  // beside the first window
    altra->Show();
    auto altro = NuovoControllo(*altra);
    Mostra(*altro, "4", "1", filmato);
    driver.Pump();
    ASSERT_TRUE(video->IsOpen());

    // For a sound the first file is the sound and the second the picture to show with it.
    Mostra(*media, "3", "32", suono, immagine);
    driver.Pump();
    SonoroZEL2001* player = media->SonoroZEL();
    ASSERT_TRUE(Visibile(player));
    EXPECT_FALSE(video->IsOpen()) << "the other window's video was stopped and closed";
    ASSERT_NE(media->CartaInterattivaZEL(), nullptr) << "the picture child comes with a sound";
    // The control's own picture child is made but stays hidden: the picture under a sound is drawn
    // by another one, inside the sound player, checked further down.
    EXPECT_FALSE(media->CartaInterattivaZEL()->Visible());
    // The names cross over on the way: the control's first file becomes the player's second and
    // the other way round. Keep this in mind when following a path from one class to the other.
    EXPECT_EQ(player->NomeFile2(), suono);
    EXPECT_EQ(player->NomeFile1(), immagine);
    EXPECT_EQ(sonoro->OpenFile(), suono);
    EXPECT_TRUE(sonoro->IsPlaying());
    EXPECT_EQ(media->ObjMediaCorrente(), player);
    // The picture would fit at twice its size, 400 over 200, but the fit does not enlarge it
    // beyond 100 %.
    EXPECT_FLOAT_EQ(media->ZoomLevel(), 100) << "a 200 x 100 picture in 400 x 300 pixels";
    EXPECT_EQ(media->iWidth(), 200);
    EXPECT_TRUE(player->CartaInterattiva().Visible());
    driver.Pump();
    driver.App().PaintNow();
    driver.SaveScreenshotNamed("media-controllo-suono");
    // Its end is not relayed; the stop by type closes it.
    sonoro->AdvanceFrames(200);
    driver.Pump();
    EXPECT_EQ(fine_play, 0);
    // The same sound is shown again after it has ended and must play from the start, which gives
    // the stop below something to close.
    Mostra(*media, "3", "32", suono, immagine);
    ASSERT_TRUE(sonoro->IsPlaying());
    ASSERT_TRUE(media->SpegniMediaAttivoSulCD());
    EXPECT_FALSE(sonoro->IsPlaying());
    // A missing sound: the player shown without its sound, nothing reported.
    Mostra(*media, "3", "32", (dir.Path() / "manca.MP3").string(), immagine);
    EXPECT_TRUE(Visibile(player));
    // The empty name marks that the player has no sound to play, while its picture still shows.
    EXPECT_EQ(player->NomeFile2(), "");
    EXPECT_TRUE(user.showings.empty());
}

// The engines open without waiting. While an open is under way the reader may close the
// window, show another medium in the control, or stop the medium; what followed the open
// then never runs, even when the engine tells the open's end after all, and nothing of
// what went is touched (the sanitizer build sees any use of it). Left alone, the open's
// end shows the medium and plays it.
TEST_F(MediaZEL2001Test, WhatTheReaderDoesWhileAMediumOpensHolds) {
    enum class Azione { Niente, Immagine, Stop, ChiusuraFinestra };
    struct Genere {
        const char* nome;
        const char* tipo;
        const char* sotto_tipo;
        std::string* file;
    } const generi[] = {
        {"video", "52", "49", &filmato},
        {"animazione", "53", "50", &animazione},
        {"suono", "51", "32", &suono},
        {"panorama", "81", "32", &panorama},
    };
    const Azione azioni[] = {Azione::Niente, Azione::Immagine, Azione::Stop, Azione::ChiusuraFinestra};
    for (const Genere& g : generi) {
        for (Azione azione : azioni) {
            SCOPED_TRACE(std::string(g.nome) + " " + std::to_string(static_cast<int>(azione)));
            // Each combination of medium and action starts from new engines, so no call, flag or
            // held open of the round before can be taken for one of this round.
            video = std::make_shared<testsupport::FakeVideoPlayer>();
            flash = std::make_shared<testsupport::FakeFlashPlayer>();
            sonoro = std::make_shared<testsupport::FakeSoundPlayer>();
            qtvr = std::make_shared<testsupport::FakePanoramaPlayer>();
            video->clips[filmato] = {320, 240, 3000};
            flash->frames_by_file[animazione] = 40;
            sonoro->frames_by_file[suono] = 100;
            qtvr->movie_width = 400;
            qtvr->movie_height = 300;
            gQuickTimeDisponibile = true;
            // All four engines share this base, so holding an open and ending it are written once
            // for all of them.
            testsupport::FakeOpen* apertura = nullptr;
            std::function<void()> fine_tarda;  // the engine's end, told by hand
            const std::string tipo = g.tipo;
            if (tipo == "52") {
                apertura = video.get();
                // The copy of the pointer keeps the engine alive after the window and its player
                // have gone. The handler may have been taken off by then, so it is tested before
                // the call.
                fine_tarda = [v = video] { if (v->OpenEnded) v->OpenEnded(); };
            } else if (tipo == "53") {
                apertura = flash.get();
                fine_tarda = [f = flash] { if (f->OpenEnded) f->OpenEnded(); };
            } else if (tipo == "51") {
                apertura = sonoro.get();
                // The sound engine's end carries a result, and 0 means that the file opened.
                fine_tarda = [s = sonoro] { if (s->OpenEnded) s->OpenEnded(0); };
            } else {
                apertura = qtvr.get();
                fine_tarda = [q = qtvr] { if (q->OpenEnded) q->OpenEnded(); };
            }
            // Set before the medium is shown, or the open would be over by the time the reader's
            // action comes.
            apertura->hold_opens = true;
            auto finestra = std::make_shared<FormMedia>("FrmProvaAttesa");
            finestra->Move(0, 0, 640 * 15, 480 * 15);
            finestra->Show();
            std::shared_ptr<MediaZEL2001> controllo = NuovoControllo(*finestra);
            // A weak pointer does not keep the control alive, so it can tell afterwards whether
            // anything else does.
            std::weak_ptr<MediaZEL2001> debole = controllo;
            Mostra(*controllo, g.tipo, g.sotto_tipo, *g.file, tipo == "51" ? immagine : "");
            ASSERT_TRUE(apertura->OpenHeld()) << "the open returned at once, still under way";
            switch (azione) {
                case Azione::Niente: break;
                case Azione::Immagine: Mostra(*controllo, "1", "32", immagine); break;
                case Azione::Stop: ASSERT_TRUE(controllo->SpegniMediaAttivoSulCD()); break;
                // The test gives up its own two pointers as well; with either of them kept, the
                // control would live on and the check on its end would say nothing.
                case Azione::ChiusuraFinestra:
                    finestra->Unload();
                    controllo.reset();
                    finestra.reset();
                    break;
            }
            driver.Pump();
            // A video is opened twice: measured, then played.
            for (int fine = 0; fine < 3 && apertura->OpenHeld(); ++fine) {
                apertura->EndOpen();
                driver.Pump();
            }
            // Told by hand when the reader has acted, since the open given up may no longer be
            // held and the loop above would then have told nothing. With no action the real end
            // has already come through EndOpen.
            if (azione != Azione::Niente) fine_tarda();
            driver.Pump();
            // The message is put together when the check fails, so front() is not called on an
            // empty record.
            EXPECT_TRUE(user.showings.empty()) << user.showings.front().richiesta.messaggio;
            if (azione == Azione::ChiusuraFinestra) {
                EXPECT_TRUE(debole.expired()) << "nothing keeps the control that went";
                // The control and the window are gone in this case, so nothing below may be
                // reached.
                continue;
            }
            ASSERT_TRUE(controllo);
            if (azione == Azione::Niente) {
                // The medium opened, and plays (a panorama shows, fitted).
                if (tipo == "52") {
                    EXPECT_TRUE(video->Playing());
                }
                if (tipo == "53") {
                    EXPECT_TRUE(flash->Playing());
                }
                if (tipo == "51") {
                    EXPECT_TRUE(sonoro->IsPlaying());
                }
                if (tipo == "81") {
                    // The panorama's engine is judged by its last recorded call, the end of the
                    // steps that show it. The test for an empty record keeps back() from being
                    // called on nothing.
                    EXPECT_EQ(qtvr->calls.empty() ? "" : qtvr->calls.back(), "Switch13=0");
                }
                finestra->Unload();
                continue;
            }
            EXPECT_FALSE(video->Playing());
            EXPECT_FALSE(flash->Playing());
            EXPECT_FALSE(sonoro->IsPlaying());
            // Children that were not made are null and skipped. Visibility is asked after a
            // picture alone, because a stop may leave its player visible, as it does with a
            // panorama.
            for (forms::Control* player : {static_cast<forms::Control*>(controllo->FilmatoZEL()),
                                           static_cast<forms::Control*>(controllo->FlashZEL()),
                                           static_cast<forms::Control*>(controllo->QtvrZEL())}) {
                if (player && azione == Azione::Immagine) {
                    EXPECT_FALSE(player->Visible()) << "nothing shows over the picture";
                }
            }
            if (azione == Azione::Immagine) {
                EXPECT_TRUE(Visibile(controllo->CartaInterattivaZEL()));
            }
            finestra->Unload();
        }
    }
}

// A medium the engine would not open is reported; Riprova opens it again, as a new open,
// and a window the reader closed while the report was up gets no more of it: no open, no
// second box.
struct CasoRiprova {
    const char* nome;
    bool chiusa;  // the window closed while the report is up
    // Taken in order, one for each report expected, so their number equals `riquadri`.
    std::deque<std::optional<std::int32_t>> risposte;
    bool leggibile;        // the file opens at the retry
    int aperture;          // opens of the file
    std::size_t riquadri;  // reports shown
};

TEST_F(MediaZEL2001Test, ASoundTheEngineRefusedIsOpenedAgainOnRiprovaUnlessItsWindowWasClosed) {
    const CasoRiprova casi[] = {
        {"opened_at_the_retry", false, {kRispostaRiprova}, true, 2, 1},
        {"refused_again", false, {kRispostaRiprova, kRispostaContinua}, false, 2, 2},
        {"window_closed_during_the_report", true, {kRispostaRiprova}, true, 1, 1},
        {"window_closed_and_passed_over", true, {kRispostaContinua}, true, 1, 1},
    };
    for (const CasoRiprova& caso : casi) {
        SCOPED_TRACE(caso.nome);
        sonoro = std::make_shared<testsupport::FakeSoundPlayer>();
        sonoro->frames_by_file[suono] = 100;
        // The engine's results for the first and the second open: 1 refuses, 0 opens. The first is
        // refused in all the cases, and the file's state decides the second.
        sonoro->open_answers = {1, caso.leggibile ? 0 : 1};
        auto finestra = std::make_shared<FormMedia>("FrmSuono");
        finestra->Show();
        auto controllo = NuovoControllo(*finestra);
        user.showings.clear();
        for (const auto& r : caso.risposte) user.Answer(r);
        // Runs while the report is on screen, so the window is already closed when the queued
        // answer is taken.
        if (caso.chiusa) user.WhileShown([&finestra] { finestra->Unload(); });
        // The report comes up inside Mostra, so its result already tells the host: false when the
        // window went, whichever button was chosen, and true otherwise, even if the sound was
        // refused twice.
        EXPECT_EQ(Mostra(*controllo, "3", "32", suono, immagine), !caso.chiusa);
        driver.Pump();
        EXPECT_EQ(sonoro->opens, caso.aperture);
        ASSERT_EQ(user.showings.size(), caso.riquadri);
        // The report names the step that failed, which shows that the refusal was met when the
        // sound was started.
        EXPECT_NE(user.showings[0].richiesta.messaggio.find("EseguiPlayDaInizio"), std::string::npos);
        const bool suona = !caso.chiusa && caso.leggibile;
        EXPECT_EQ(sonoro->IsPlaying(), suona);
        if (suona) {
            EXPECT_EQ(controllo->SonoroZEL()->StatoRiproduzione(), RiproduttoreMedia::kInRiproduzione);
        }
        if (!caso.chiusa) finestra->Unload();
    }
}

TEST_F(MediaZEL2001Test, AVideoThatDidNotOpenIsOpenedAgainOnRiprovaUnlessItsWindowWasClosed) {
    // The file exists on disk but the engine has no clip for it, so it gets past the check for
    // missing files and fails at the open.
    const std::string mancante = File("40499.AVI", "x");
    auto aperture = [this] { return std::count(video->calls.begin(), video->calls.end(), "Command=4"); };
    // The measure opens the file, and once it is measured the play opens it again: a video
    // refused again is reported by both.
    const CasoRiprova casi[] = {
        {"opened_at_the_retry", false, {kRispostaRiprova}, true, 3, 1},
        {"refused_again", false, {kRispostaRiprova, kRispostaContinua, kRispostaContinua}, false, 3, 3},
        {"window_closed_during_the_report", true, {kRispostaRiprova}, true, 1, 1},
        {"window_closed_and_passed_over", true, {kRispostaContinua}, true, 1, 1},
    };
    // When the retry succeeds, the opens are the refused measure, the repeated measure and the
    // play: three, with one report. When it fails, the same three opens are all refused and give
    // three reports, which is why that case queues one Riprova and two Continua.
    for (const CasoRiprova& caso : casi) {
        SCOPED_TRACE(caso.nome);
        video = std::make_shared<testsupport::FakeVideoPlayer>();
        auto finestra = std::make_shared<FormMedia>("FrmVideo");
        finestra->Show();
        auto controllo = NuovoControllo(*finestra);
        user.showings.clear();
        for (const auto& r : caso.risposte) user.Answer(r);
        // While the report is up the reader puts the file right, or closes the window.
        user.WhileShown([&] {
            if (caso.leggibile) video->clips[mancante] = {320, 240, 3000};
            if (caso.chiusa) finestra->Unload();
        });
        EXPECT_EQ(Mostra(*controllo, "4", "1", mancante), !caso.chiusa);
        driver.Pump();
        ASSERT_EQ(user.showings.size(), caso.riquadri);
        // The first report comes from the measure, which is the first to open the file; the play
        // is reached later.
        EXPECT_NE(user.showings[0].richiesta.messaggio.find("CalcolaDimensioniOriginaliMedia"), std::string::npos);
        EXPECT_EQ(aperture(), caso.aperture);
        EXPECT_EQ(video->Playing(), !caso.chiusa && caso.leggibile);
        // In the other cases the window was unloaded during the report and must not be unloaded
        // twice.
        if (!caso.chiusa) finestra->Unload();
    }
}

}  // namespace
}  // namespace vek::test
