/*
 * Defines two sets of values and the pointer to the one in force, which starts at the terminal set
 * and moves when set_edition is called.
 */
#include "engine/edition.h"

// CP437: \x82 is e acute, \x85 a grave.
const Edition terminal_edition = {
    false,
    254,
    29,
    50,
    50,
    false,
    true,
    "%6ld etiquettes.\n",
    "Maximum de %2d formats depasse. Format non insere...",
    "Format a inserer dans le fichier des formats (O/N) : ",
    "Erreur ecriture fichier formats",
    "Erreur fichier format ligne %d",
    false,
    false,
    "Erreur allocation m\x82moire",
};

// Initialisers match members by position alone: two neighbouring flags or numbers exchanged here
// would still compile.
const Edition windowed_edition = {
    true,
    299,
    39,
    99,
    200,
    true,
    false,
    "%6ld \x82tiquettes.",
    "Maximum de %2d formats d\x82pass\x82. Format non ins\x82r\x82...",
    "Format \x85 ins\x82rer dans le fichier des formats (O/N) : ",
    "Erreur \x82"
    "criture fichier formats",
    "tavu: Erreur dans le fichier format %d",
    true,
    true,
    nullptr,
};

const Edition* edition_detail::current = &terminal_edition;

// Keeps the address of e, not a copy.
void set_edition(const Edition& e) {
  edition_detail::current = &e;
}
