// The glossary window's theme tree built from the rows of the theme query.
#include "search/AlberoTemiGlossario.h"

namespace vek {

std::string SqlTemiGlossario() {
    return "SELECT OGGE_TemiPerGlossario.Livello1, TEMI_Livello1.Descrizione, OGGE_TemiPerGlossario.Livello2, "
           "TEMI_Livello2.Descrizione, OGGE_TemiPerGlossario.Livello3, TEMI_Livello3.Descrizione "
           " FROM (TEMI_Livello2 INNER JOIN (OGGE_TemiPerGlossario INNER JOIN TEMI_Livello1 ON "
           "OGGE_TemiPerGlossario.Livello1 = TEMI_Livello1.Livello1) ON (TEMI_Livello2.Livello2 = "
           "OGGE_TemiPerGlossario.Livello2) AND (TEMI_Livello2.Livello1 = OGGE_TemiPerGlossario.Livello1)) INNER "
           "JOIN TEMI_Livello3 ON (OGGE_TemiPerGlossario.Livello3 = TEMI_Livello3.Livello3) AND "
           "(OGGE_TemiPerGlossario.Livello2 = TEMI_Livello3.Livello2) AND (OGGE_TemiPerGlossario.Livello1 = "
           "TEMI_Livello3.Livello1)"
           " ORDER BY OGGE_TemiPerGlossario.Livello1, OGGE_TemiPerGlossario.Livello2, "
           "OGGE_TemiPerGlossario.Livello3;";
}

std::vector<NodoTemaGlossario> CostruisciAlberoTemiGlossario(const std::vector<RigaTemaGlossario>& righe) {
    std::vector<NodoTemaGlossario> nodi;
    bool primo = true;
    std::string precedente1;
    std::string precedente2;
    std::size_t nodo_livello1 = 0;
    for (const auto& r : righe) {
        if (primo || r.livello1 != precedente1) {
            nodi.push_back({1, 0, r.descrizione1, r.livello1});
            nodo_livello1 = nodi.size() - 1;
            precedente2.clear();
            primo = false;
        } else if (r.livello2 == precedente2) {
            continue;  // another level-3 theme of the same level-2 theme
        }
        precedente1 = r.livello1;
        // A level-2 code seen for the first time in its group gives its node, the group's
        // first row included.
        if (r.livello2 != kLivelloAssente && r.livello2 != precedente2) {
            nodi.push_back({2, 0, r.descrizione2, r.livello1 + r.livello2});
            nodi[nodo_livello1].stato_sottolivello = 1;
        }
        precedente2 = r.livello2;
    }
    return nodi;
}

}  // namespace vek
