// The updater's download when the installation folder says no: a folder that cannot be
// written, an earlier updater that cannot be removed, and a failure inside the signature
// check that the reader passes over. Each is reported under the download's routine; none
// ends the program, and nothing unverified is ever started.
#include "AggiornamentoFixture.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "common/FrmAttendere.h"
#include "update/CWinInet.h"

namespace vek {
namespace {

namespace fs = std::filesystem;

// Makes a file or folder unchangeable for as long as it lives: read-only permissions for an
// ordinary user, the immutable attribute for root (whom permissions do not stop).
class Bloccato {
public:
    explicit Bloccato(fs::path percorso) : m_percorso(std::move(percorso)) {
        if (::geteuid() != 0) {
            m_permessi = fs::status(m_percorso).permissions();
            fs::permissions(m_percorso, fs::perms::owner_read | fs::perms::owner_exec);
            m_bloccato = true;
            return;
        }
        m_bloccato = Attributo(true);
    }
    ~Bloccato() {
        if (!m_bloccato) return;
        if (::geteuid() != 0) {
            fs::permissions(m_percorso, m_permessi);
        } else {
            Attributo(false);
        }
    }
    Bloccato(const Bloccato&) = delete;
    Bloccato& operator=(const Bloccato&) = delete;
    bool Riuscito() const { return m_bloccato; }

private:
    bool Attributo(bool acceso) {
        const int fd = ::open(m_percorso.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd < 0) return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = acceso ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }

    fs::path m_percorso;
    fs::perms m_permessi = fs::perms::none;
    bool m_bloccato = false;
};

class AggiornamentoCartellaTest : public test::AggiornamentoFixture {
protected:
    void SetUp() override {
        AggiornamentoFixture::SetUp();
        Imposta(registry::setting::kExeRunner, "");
        Sito();
        test::WriteText(Aggiornamento(), "aggiornamento precedente");
    }
    fs::path Aggiornamento() const { return installazione / "setupupd.exe"; }
    fs::path Precedente() const { return installazione / "Oldsetupupd.exe"; }
    // The reports shown so far for `routine`, by their number.
    std::vector<std::string> Segnalazioni(const std::string& routine) const {
        std::vector<std::string> trovate;
        const std::string testa = "Routine: <" + routine + "> - Codice problema = <";
        for (const auto& s : utente.showings) {
            const std::string& m = s.richiesta.messaggio;
            if (m.rfind(testa, 0) == 0) trovate.push_back(m.substr(testa.size(), m.find('>', testa.size()) - testa.size()));
        }
        return trovate;
    }
    bool Avviato() const { return fs::exists(segno); }
};

TEST_F(AggiornamentoCartellaTest, AFolderThatCannotBeWrittenIsReportedAndNothingIsDownloadedOrStarted) {
    Esecutore();
    fs::remove(Precedente());
    Bloccato cartella(installazione);
    if (!cartella.Riuscito()) GTEST_SKIP() << "cannot make " << installazione << " unwritable here";
    utente.Answer(vbYes);
    AggiornamentoDalMenu();
    // The rename of the earlier updater, then the download that cannot be written.
    EXPECT_EQ(Segnalazioni("AggDownloadExeAggiornamento"), std::vector<std::string>{"75"});
    EXPECT_EQ(Segnalazioni("GetUrl").size(), 1u);
    EXPECT_NE(Registro().find("aggiornamento non ricevuto"), std::string::npos) << Registro();
    EXPECT_EQ(test::ReadText(Aggiornamento()), "aggiornamento precedente");
    EXPECT_FALSE(fs::exists(Precedente()));
    EXPECT_FALSE(FinestraCaricata());
    EXPECT_FALSE(FrmAttendere::HasInstance() && FrmAttendere::Instance().Visible());
    EXPECT_FALSE(Avviato());
}

TEST_F(AggiornamentoCartellaTest, AnEarlierUpdaterThatCannotBeRemovedIsReportedAndTheProgramGoesOn) {
    test::WriteText(Precedente(), "aggiornamento di prima");
    Bloccato precedente(Precedente());
    if (!precedente.Riuscito()) GTEST_SKIP() << "cannot make " << Precedente() << " unremovable here";
    utente.Answer(vbYes);
    AggiornamentoDalMenu();
    // Its removal, then the rename over it; passed over, the verified updater comes in and
    // its start (there is no runner) is reported too.
    EXPECT_EQ(Segnalazioni("AggDownloadExeAggiornamento"), (std::vector<std::string>{"75", "75"}));
    EXPECT_EQ(test::ReadText(Precedente()), "aggiornamento di prima");
    EXPECT_EQ(test::ReadText(Aggiornamento()), firmato.Corpo());
    EXPECT_EQ(Segnalazioni("EseguiCollegamento").size(), 1u);
    EXPECT_FALSE(FinestraCaricata());
}

TEST_F(AggiornamentoCartellaTest, AFailureInsideTheSignatureCheckPassedOverStartsNothing) {
    Esecutore();
    // While the signature is read the installation's drive goes away, so the check that
    // follows fails; the report puts the drive back before the reader passes over it.
    registry::Registry senza_dischi(env.Root() / "senza-dischi.ini");
    int inizi = 0;
    utente.Answer(vbYes);
    utente.WhileShown([&] {
        CWinInet& connessione = *FrmAggiornamentoOnLine::Instance().moConnection();
        auto init = connessione.ProgressInit;
        connessione.ProgressInit = [&, init](std::int32_t n) {
            init(n);
            if (++inizi != 2) return;
            system::SetDrives(std::make_unique<system::DriveMap>(senza_dischi));
            utente.WhileShown([&] { system::SetDrives(system::DriveMap::OverDefaultSettings(env.Root() / "mounts")); });
        };
    });
    AggiornamentoDalMenu();
    ASSERT_EQ(inizi, 2);
    EXPECT_EQ(Segnalazioni("AggDownloadExeAggiornamento"), std::vector<std::string>{"76"});
    EXPECT_NE(Registro().find("firma non verificata"), std::string::npos) << Registro();
    EXPECT_FALSE(fs::exists(Aggiornamento()));
    EXPECT_EQ(test::ReadText(Precedente()), "aggiornamento precedente");
    EXPECT_FALSE(FinestraCaricata());
    EXPECT_FALSE(Avviato());
    // The notice that the update is ready never came.
    for (const auto& s : utente.showings) EXPECT_NE(s.richiesta.messaggio, test::kAvvisoAggiornamento);
}

}  // namespace
}  // namespace vek
