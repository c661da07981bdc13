// The online update on a private copy of the sample edition: the program started up to its
// main window on the DVD, an update site over loopback HTTPS serving a version file, an
// updater signed by the minisign tool at test time and its signature, the settings that
// name that site, its key and its authority, a fake runner that writes down what it is
// given, and the browser replaced by a recorder.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/ApriSito.h"
#include "common/LogFile.h"
#include "common/MessagePresenter.h"
#include "platform/registry/Registry.h"
#include "platform/system/Drives.h"
#include "shell/FrmMenu2002.h"
#include "shell/principale/PrincipaleFixture.h"
#include "startup/ModGloMoravent.h"
#include "support/Attese.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempDir.h"
#include "update/FrmAggiornamentoOnLine.h"

namespace vek::test {

// Passes over every reported failure ("Ignora l'errore") unless the test scripted another
// answer.
class UtenteAggiornamento : public ScriptedMessagePresenter {
public:
    std::optional<std::int32_t> MostraMessaggio(const RichiestaMessaggio& richiesta) override {
        return ScriptedMessagePresenter::MostraMessaggio(richiesta).value_or(vbIgnore);
    }
    std::optional<std::int32_t> MsgBox(std::string_view testo, std::int32_t stile, std::string_view titolo) override {
        return ScriptedMessagePresenter::MsgBox(testo, stile, titolo).value_or(vbOK);
    }
};

inline constexpr const char* kDomandaAggiornamento =
    "E' stata trovata sul sito internet una versione dell'enciclopedia più aggiornata.\r\n\r\n"
    "Versione attuale = '01.00.00.00'.\r\n"
    "Versione aggiornata = '01.00.00.01'\r\n\r\n"
    "Si desidera effettuare l'aggiornamento?";
inline constexpr const char* kAvvisoAggiornamento =
    "E' stata scaricata da internet una versione più aggiornata dell'enciclopedia.\r\n"
    "E' necessario uscire dal programma ed eseguire l'aggiornamento.";

// The updater and its signatures, made once per test.
class AggiornamentoFirmato {
public:
    AggiornamentoFirmato() {
        for (std::size_t i = 0; i < kDimensione; ++i) m_corpo.push_back(static_cast<char>((i * 2654435761u) >> 24));
        WriteText(m_dir / "setupupd.exe", m_corpo);
        Esegui("minisign -G -W -p '" + P("k.pub") + "' -s '" + P("k.sec") + "'");
        Esegui("minisign -G -W -p '" + P("altra.pub") + "' -s '" + P("altra.sec") + "'");
        Esegui("minisign -S -s '" + P("k.sec") + "' -m '" + P("setupupd.exe") + "'");
        Esegui("minisign -S -s '" + P("altra.sec") + "' -m '" + P("setupupd.exe") + "' -x '" + P("altra.minisig") + "'");
    }
    static constexpr std::size_t kDimensione = 300000;
    const std::string& Corpo() const { return m_corpo; }
    // The key's base64 line, as the settings hold it.
    std::string Chiave() const {
        const std::string pub = ReadText(m_dir / "k.pub");
        const std::size_t riga = pub.find('\n') + 1;
        return pub.substr(riga, pub.find('\n', riga) - riga);
    }
    std::string Firma() const { return ReadText(m_dir / "setupupd.exe.minisig"); }
    std::string FirmaDiUnAltro() const { return ReadText(m_dir / "altra.minisig"); }

private:
    std::string P(const std::string& nome) const { return (m_dir / nome).string(); }
    static void Esegui(const std::string& comando) {
        if (std::system((comando + " >/dev/null 2>&1").c_str()) != 0) throw std::runtime_error(comando);
    }
    TempDir m_dir;
    std::string m_corpo;
};

class AggiornamentoFixture : public PrincipaleFixture {
protected:
    void SetUp() override {
        Avvia(9);
        MostraPrincipale();
        SetMessagePresenter(&utente);
        SetApriUrl([this](std::string_view url) {
            indirizzi.emplace_back(url);
            return true;
        });
        installazione = system::ResolvePath(PathDirectoryMoravent2001());
        Imposta(kSettingSitoQuendarMoravent, "https://www.example.it");
    }
    void TearDown() override {
        SetApriUrl({});
        SetMessagePresenter(nullptr);
        PrincipaleFixture::TearDown();
    }

    // The site over HTTPS with the version `versione`, the updater and its signature (each
    // route can be changed afterwards), and the settings that name it.
    void Sito(const std::string& versione = "1.0.0001") {
        server = std::make_unique<LoopbackHttpServer>(ServerTls::Valid);
        Route release;
        release.body = versione;
        server->Add("/upd2002/release.txt", release);
        Route exe;
        exe.body = firmato.Corpo();
        exe.pieces = {1000, 7000, 333};
        server->Add("/upd2002/setupupd.exe", exe);
        Route firma;
        firma.body = firmato.Firma();
        server->Add("/upd2002/setupupd.exe.minisig", firma);
        Imposta(registry::setting::kUpdateSite, server->Url("/"));
        Imposta(registry::setting::kUpdateKey, firmato.Chiave());
        Imposta(registry::setting::kUpdateCaFile, server->CaFile().string());
    }
    static void Imposta(std::string_view nome, const std::string& valore) {
        ASSERT_EQ(registry::Default().SetSetting(nome, valore), registry::RegStatus::Ok);
    }
    // A runner that writes its arguments into `segno`.
    std::filesystem::path Esecutore() {
        const auto script = env.Root() / "esecutore.sh";
        test::EsecutoreCheSegna(script, segno);
        Imposta(registry::setting::kExeRunner, script.string());
        return script;
    }
    // The paths asked of the site so far.
    std::vector<std::string> Richieste() const {
        std::vector<std::string> percorsi;
        if (!server) return percorsi;
        for (const std::string& testa : server->Requests()) {
            const std::size_t inizio = testa.find(' ') + 1;
            percorsi.push_back(testa.substr(inizio, testa.find(' ', inizio) - inizio));
        }
        return percorsi;
    }
    // The log's text, wherever start-up put it.
    std::string Registro() const {
        std::string tutto;
        for (const auto& f : {installazione / std::string(kNomeFileLog), LogFile(), FallbackLogFile()}) {
            if (std::filesystem::exists(f)) tutto += ReadText(f);
        }
        return tutto;
    }
    // The check as the main menu starts it.
    void AggiornamentoDalMenu() {
        FrmMenu2002& menu = FrmMenu2002::Instance();
        menu.Move(0, 0);
        menu.Mostra(true);
        driver->Pump();
        menu.ZELmenu_ItemClick(30);  // the update row, as the DVD counts its rows
        driver->Pump();
    }
    bool FinestraCaricata() const {
        return FrmAggiornamentoOnLine::HasInstance() && FrmAggiornamentoOnLine::Instance().IsLoaded();
    }

    UtenteAggiornamento utente;
    AggiornamentoFirmato firmato;
    std::unique_ptr<LoopbackHttpServer> server;
    std::vector<std::string> indirizzi;
    std::filesystem::path installazione;
    const std::filesystem::path segno = env.Root() / "esecutore-eseguito.txt";
};

}  // namespace vek::test
