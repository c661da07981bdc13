// The version texts of the online update: which site versions are newer than the program,
// and how both are shown in the question.
#include "update/VersioneAggiornamento.h"

#include <gtest/gtest.h>

#include "platform/base/VbError.h"

namespace vek {
namespace {

TEST(VersioneAggiornamento, NewerShownAndComparedAsTheTableSays) {
    const struct {
        const char* sito;
        const char* programma;  // the file version's twelve-digit form
        bool piu_recente;
        const char* mostra_sito;
        const char* mostra_programma;
    } casi[] = {
        {"1.0.0006", "001000000005", true, "01.00.00.06", "01.00.00.05"},
        {"1.0.0005", "001000000005", false, "01.00.00.05", "01.00.00.05"},
        // The first part decides, then the second.
        {"2.0.0000", "001009009009", true, "02.00.00.00", "01.09.09.09"},
        {"1.0.0009", "001001000000", false, "01.00.00.09", "01.01.00.00"},
        // Build and revision are one number: 100 against 100.
        {"1.0.0100", "001000001000", false, "01.00.01.00", "01.00.01.00"},
        // Only the last two digits of a part show; 23 and 04 make 2304.
        {"1.0.2305", "001000123004", true, "01.00.23.05", "01.00.23.04"},
        {"1.0.2303", "001000123004", false, "01.00.23.03", "01.00.23.04"},
        // A short third part is both halves.
        {"1.0.5", "001000000004", true, "01.00.05.05", "01.00.00.04"},
        // A line break stays in the last part: its value is unchanged, the revision shows 00.
        {"1.0.0006\r\n", "001000000005", true, "01.00.00.00", "01.00.00.05"},
        // Spaces go at both ends; further parts are ignored.
        {"  1.0.0006.99  ", "001000000005", true, "01.00.00.06", "01.00.00.05"},
        // Parts without a number are 0.
        {"x.y.z", "001000000005", false, "00.00.00.00", "01.00.00.05"},
        // A program without a version ("-1") reads as 1.0 with revision -1.
        {"1.0.0006", "-1", true, "01.00.00.06", "01.00.00.99"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.sito) + " / " + c.programma);
        const auto sito = LeggiVersioneSito(c.sito);
        ASSERT_TRUE(sito);
        const VersioneProgramma programma = LeggiVersioneProgramma(c.programma);
        EXPECT_EQ(VersioneSitoPiuRecente(programma, *sito), c.piu_recente);
        EXPECT_EQ(TestoVersioneSito(*sito), c.mostra_sito);
        EXPECT_EQ(TestoVersioneProgramma(programma), c.mostra_programma);
    }
}

TEST(VersioneAggiornamento, FewerThanThreePartsIsNoVersion) {
    for (const char* testo : {"", "1", "1.0", "1.0\r\n", "   "}) {
        EXPECT_FALSE(LeggiVersioneSito(testo)) << testo;
    }
    EXPECT_TRUE(LeggiVersioneSito(".."));
}

TEST(VersioneAggiornamento, APartIsTheNumberAtItsStart) {
    const struct {
        const char* parte;
        double valore;
        const char* mostrato;
    } casi[] = {
        {"0005", 5, "05"}, {" 1 2", 12, "12"}, {"\t7\n", 7, "07"}, {"123", 123, "23"},
        {"99", 99, "99"},  {"", 0, "00"},      {"x9", 0, "00"},    {"&H1F", 31, "31"},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(ValoreParteVersione(c.parte), c.valore) << c.parte;
        EXPECT_EQ(FormaVisibileParte(c.parte), c.mostrato) << c.parte;
    }
}

TEST(VersioneAggiornamento, ANumberTooLargeIsAnOverflow) {
    EXPECT_THROW(ValoreParteVersione("1E999"), VbError);
}

}  // namespace
}  // namespace vek
