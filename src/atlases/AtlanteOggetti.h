// The rules of the object atlases' pages that need no window: which atlas a window sub-type
// serves, the forms a page code comes in, the level of a page from its "Livello" text and
// the tree items a list of pages gives.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lists/DatoItemTlist.h"

namespace vek {

// "AMUS", "AART", "APOE" or "ATEA" for the window sub-types 15 to 18; "" for any other,
// so that every query of the window selects nothing.
std::string PrefissoAtlanteDaSottoTipo(std::int32_t sotto_tipo);

// The code without a leading atlas prefix (any letter case); other codes unchanged.
std::string CodiceSenzaPrefissoAtlante(const std::string& codice);

// The page number a code names once its atlas prefix is gone ("APOE040", "0040", "40" and
// "040" all give 40). VbError 13 when what is left is no number.
std::int32_t NumeroPaginaDaCodice(const std::string& codice);

// The page code as the tables hold it: four digits ("0040").
std::string CodicePaginaTabelle(std::int32_t numero);

// The level of a page: its "Livello" text read in groups of two characters (a last group
// of one when the length is odd), counting the groups whose leading digits make a value
// above 0. An empty text gives 0.
std::int16_t CalcolaLivelloDaStringaLivello(std::string_view livello);

// One page of an atlas as the tree takes it, in tree order.
struct PaginaAtlante {
    std::string livello;
    std::string titolo;
    std::string codice;
};

// The tree items of the pages, in their order: a page is a closed node when the next one
// is deeper, else a leaf; only the first level shows at first. A code that is no number
// gives the item the number 0.
std::vector<lists::DatoItemTlist> VociAlberoAtlante(const std::vector<PaginaAtlante>& pagine);

// The page a link of another atlas page names: the last four characters of the pointed
// code (the whole code when shorter), read as a number; 0 when they hold none.
std::int32_t NumeroPaginaDaLink(const std::string& codice_puntato);

}  // namespace vek
