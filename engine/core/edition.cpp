/*
 * Holds the two sets of values the engine can run with and the pointer that picks one. Code reads
 * them through edition(), which follows the pointer at each call, so set_edition takes effect for
 * every later call.
 */
#include "engine/core/edition.h"

// CP437: \x82 is e acute, \x85 a grave.
const Edition terminal_edition = {
    .windowed = false,
    .ligne_max = 254,
    .field_stores = 29,
    .attr_count = 50,
    .layout_widths = 50,
    .fixed_binary = false,
    .check_layout_width = true,
    .count_message = "%6ld etiquettes.\n",
    .formats_full = "Maximum de %2d formats depasse. Format non insere...",
    .formats_question = "Format a inserer dans le fichier des formats (O/N) : ",
    .formats_write_error = "Erreur ecriture fichier formats",
    .format_report = "Erreur fichier format ligne %d",
    .format_report_on_stderr = false,
    .format_report_search_codes = false,
    .alloc_failure = "Erreur allocation m\x82moire",
    .output_is_job_file = "Erreur sortie ...: fichier d'entree",
    .new_formats_to_own_file = true,
};

// Two literals are split after \x82 because a hex escape takes in every hex digit that follows:
// unsplit, the c of "criture" would join the number.
const Edition windowed_edition = {
    .windowed = true,
    .ligne_max = 299,
    .field_stores = 39,
    .attr_count = 99,
    .layout_widths = 200,
    .fixed_binary = true,
    .check_layout_width = false,
    .count_message = "%6ld \x82tiquettes.",
    .formats_full = "Maximum de %2d formats d\x82pass\x82. Format non ins\x82r\x82...",
    .formats_question = "Format \x85 ins\x82rer dans le fichier des formats (O/N) : ",
    .formats_write_error =
        "Erreur \x82"
        "criture fichier formats",
    .format_report = "tavu: Erreur dans le fichier format %d",
    .format_report_on_stderr = true,
    .format_report_search_codes = true,
    .alloc_failure = nullptr,
    .output_is_job_file =
        "Sortie = entr\x82"
        "e ...",  // the width of the menu's message line
    .new_formats_to_own_file = false,
};

// Initialised with an address constant, so edition() works even before main runs.
const Edition* edition_detail::current = &terminal_edition;

// Keeps only the address, so e must outlive its use.
void set_edition(const Edition& e) {
  edition_detail::current = &e;
}
