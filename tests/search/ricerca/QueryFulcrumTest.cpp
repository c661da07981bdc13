// The full-text query texts, the answer to each error state of the engine and the lone-hit
// rule.
#include <gtest/gtest.h>

#include <ostream>

#include "search/QueryFulcrum.h"

namespace vek {
namespace {

// Compares complete strings and returned values, with no engine, disc or window opened. The
// condition built from the typed words is handed on to the count query and the row query, so the
// quoting checked first is what both statements carry. A failed query is then followed from its
// state to an answer, driven by a table of states and two flags, and to the text of its box. Last
// comes the number of hits to show, which depends on the object current in the index.
TEST(QueryFulcrumTest, TheWordsGoBetweenQuotesAsTypedWithApostrophesDoubled) {
    EXPECT_EQ(CondizioneFulcrum("roma"), " Where TESTO CONTAINS ( 'roma' ) ");
    // Blanks at both ends and the double blank inside stay as typed; only the apostrophe changes,
    // from l'aquila to l''aquila.
    EXPECT_EQ(CondizioneFulcrum(" l'aquila  reale "), " Where TESTO CONTAINS ( ' l''aquila  reale ' ) ");
    // The apostrophe after x is doubled, so it does not end the literal: the bracket, the or and
    // the dashes remain searched text inside the quotes.
    EXPECT_EQ(CondizioneFulcrum("x' ) or 1=1 --"), " Where TESTO CONTAINS ( 'x'' ) or 1=1 --' ) ");
}

TEST(QueryFulcrumTest, BothQueriesNameTheDiscsTableWithTwoBlanksBeforeWhere) {
    const std::string where = CondizioneFulcrum("roma");
    // The condition already begins with a blank and the query adds its own, hence two before
    // Where. The disc number goes into the table name: 3 gives Vekcd3.
    EXPECT_EQ(QueryConteggioFulcrum(3, where), "Select count(*) as TOTALE From Vekcd3  Where TESTO CONTAINS ( 'roma' ) ");
    EXPECT_EQ(QueryRigheFulcrum(9, where),
              "Select CodiceOggetto, TipoOggetto, Temi From Vekcd9  Where TESTO CONTAINS ( 'roma' ) ");
}

struct CasoStato {
    const char* stato;
    bool no_errore_odbc;
    bool sviluppo;
    AzioneErroreFulcrum azione;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CasoStato; without it a failing case would be printed as raw bytes.
void PrintTo(const CasoStato& c, std::ostream* os) {
    *os << c.stato << (c.no_errore_odbc ? " NOERROREODBC" : "") << (c.sviluppo ? " sviluppo" : "");
}

class AzioneDaStatoTest : public ::testing::TestWithParam<CasoStato> {};

TEST_P(AzioneDaStatoTest, EachStateHasItsAnswer) {
    const CasoStato& c = GetParam();
    EXPECT_EQ(AzioneDaStatoFulcrum(c.stato, c.no_errore_odbc, c.sviluppo), c.azione) << c.stato;
}

using A = AzioneErroreFulcrum;
// The first three states are given with no_errore_odbc both off and on, and the answer is the
// same: the flag does not silence them. For 80900 it does, and it wins over sviluppo: with both
// set the answer is Niente, not MessaggioSviluppo.
INSTANTIATE_TEST_SUITE_P(Stati, AzioneDaStatoTest,
                         ::testing::Values(CasoStato{"37000", false, false, A::AvvisoSintassi},
                                           CasoStato{"37000", true, false, A::AvvisoSintassi},
                                           CasoStato{"80923", false, false, A::AvvisoGenerica},
                                           CasoStato{"80923", true, false, A::AvvisoGenerica},
                                           CasoStato{"80946", false, false, A::RichiestaDisco},
                                           CasoStato{"80946", true, false, A::RichiestaDisco},
                                           // Any other failure is told as what it is.
                                           CasoStato{"80900", false, false, A::MessaggioErrore},
                                           CasoStato{"S1000", false, false, A::MessaggioErrore},
                                           CasoStato{"80900", false, true, A::MessaggioSviluppo},
                                           CasoStato{"80900", true, false, A::Niente},
                                           CasoStato{"80900", true, true, A::Niente}));

TEST(QueryFulcrumTest, TheErrorBoxesCarryCodeStateAndText) {
    EXPECT_EQ(MessaggioErroreFulcrum(11, "80900", "database disk image is malformed"),
              "Errore, Native2: 11 SQLState: 80900 ErrorString: database disk image is malformed");
    // A failed connection has no state to report, so its text goes from the native code straight
    // to the error string.
    EXPECT_EQ(MessaggioErroreConnessioneFulcrum(0, "no engine"), "Errore, Native2: 0 ErrorString: no engine");
}

TEST(QueryFulcrumTest, ALoneHitThatIsTheIndexsCurrentObjectIsNotShown) {
    // One hit with the same code as the current object leaves nothing new to show, so the count
    // drops from 1 to 0. With two hits the count stays 2 even though the code matches.
    EXPECT_EQ(RisultatiDaMostrare(1, "301302000000000", "301302000000000"), 0);
    EXPECT_EQ(RisultatiDaMostrare(1, "301302000000000", "301303000000000"), 1);
    EXPECT_EQ(RisultatiDaMostrare(1, "301302000000000", ""), 1) << "no current row in the index";
    EXPECT_EQ(RisultatiDaMostrare(2, "301302000000000", "301302000000000"), 2) << "only a lone hit";
    EXPECT_EQ(RisultatiDaMostrare(0, "", ""), 0);
}

}  // namespace
}  // namespace vek
