// The dictionaries of the sample edition as the window needs them: in each table the entry
// numbers run from 1 without gaps in the order of the word index, whose keys are the
// normalised headwords; and the entries that exercise the window are there.
#include <set>
#include <string>

#include "DizionarioFixture.h"
#include "common/TextHelpers.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "search/RegoleDizionario.h"

namespace vek::test {
namespace {

TEST_F(DizionarioTest, EntryNumbersFollowTheWordIndexInBothDictionaries) {
    std::unique_ptr<jet::Database> db = RitornaDatabaseDaFile(kFileDizionario, true);
    ASSERT_NE(db, nullptr);
    for (const bool sinonimi : {false, true}) {
        SCOPED_TRACE(TabellaDizionario(sinonimi));
        auto rs = db->OpenRecordset(TabellaDizionario(sinonimi), jet::RecordsetType::Table);
        rs->SetIndex(kIndiceParole);
        std::int32_t atteso = 0;
        for (; !rs->Eof(); rs->MoveNext()) {
            EXPECT_EQ(rs->GetField("Contatore").AsLong(), ++atteso);
            EXPECT_EQ(rs->GetField("VoceNormalizzata").AsString(), FUNCVB_Normalize(rs->GetField("Voce").AsString()));
        }
        EXPECT_EQ(atteso, rs->RecordCount());
        EXPECT_GT(atteso, 10);
    }
}

TEST_F(DizionarioTest, TheItalianDictionaryHoldsTheEntriesThatExerciseTheWindow) {
    std::unique_ptr<jet::Database> db = RitornaDatabaseDaFile(kFileDizionario, true);
    ASSERT_NE(db, nullptr);
    auto rs = db->OpenRecordset(kTabellaDizionarioItaliano, jet::RecordsetType::Table);
    std::set<std::string> voci;
    bool corpo_con_marcatura = false;
    for (; !rs->Eof(); rs->MoveNext()) {
        voci.insert(rs->GetField("Voce").AsString());
        const std::string corpo = rs->GetField("Corpo").AsString();
        corpo_con_marcatura |= corpo.find('\\') != std::string::npos && corpo.find('{') != std::string::npos &&
                               corpo.find('}') != std::string::npos;
        // Lines are separated by carriage returns alone.
        EXPECT_EQ(corpo.find('\n'), std::string::npos) << rs->GetField("Voce").AsString();
    }
    for (const char* voce : {"àncora", "ancóra", "città", "perché", "all'erta", "po'", "pesca (1)", "pesca (2)"}) {
        EXPECT_TRUE(voci.count(voce)) << voce;
    }
    EXPECT_TRUE(corpo_con_marcatura);
}

}  // namespace
}  // namespace vek::test
