#pragma once
// The format table: label sheet formats loaded from the formats file, and slot 0,
// the working slot for a new format or the format of a settings file.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/files/textfile.h"

constexpr int NSLOTS = 18;               ///< slots 0..17
constexpr int MAX_FORMATS = 17;          ///< formats the file can hold
constexpr std::size_t LIBELLE_MAX = 34;  ///< characters a format name keeps
/// What ends each column of a formats file line: no name or page string may hold it, or
/// the line would load again as another format.
constexpr const char* FORMATS_SEPARATOR = ";";

extern std::string libelle[NSLOTS];                 ///< format names
extern int16_t etilar[NSLOTS];                      ///< labels across
extern int16_t maxcareti[NSLOTS];                   ///< characters per label line
extern int16_t maxligeti[NSLOTS];                   ///< lines per label
extern int16_t marge[NSLOTS];                       ///< left margin
extern int16_t maxintetihor[NSLOTS];                ///< blanks between labels side by side
extern int16_t maxintetiver[NSLOTS];                ///< empty lines after a row of labels
extern int16_t maxetipag[NSLOTS];                   ///< rows of labels per page
extern int16_t maxpagcad[NSLOTS];                   ///< alignment pages
extern std::string avtpagimp[NSLOTS];               ///< string before a page, as written
extern std::string aprpagimp[NSLOTS];               ///< string after a page, as written
extern std::optional<std::string> avtpage[NSLOTS];  ///< avtpagimp decoded
extern std::optional<std::string> aprpage[NSLOTS];  ///< aprpagimp decoded

/// One of the eight numeric columns of a format: where its values are kept, one a slot,
/// and its key in the [format] section of a settings file.
struct FormatColumn {
  int16_t* values;
  const char* key;
};
/// The numeric columns in the order of a formats file line, between the name and the
/// page strings; a settings file lists its keys in the same order.
inline constexpr FormatColumn format_columns[] = {
    {etilar, "nbre_en_largeur"},         {maxcareti, "nbre_caracteres"},
    {maxligeti, "nbre_lignes"},          {marge, "marge"},
    {maxintetihor, "espace_horizontal"}, {maxintetiver, "espace_vertical"},
    {maxetipag, "nbre_rangee_par_page"}, {maxpagcad, "nbre_page_cadrage"},
};

/// Fields of the new-format form of both programs: the name, eight numbers, the string
/// before a page and the string after it.
constexpr int NEW_FORMAT_FIELDS = 11;
/// Stores what was typed into field k (1 to NEW_FORMAT_FIELDS) of the new-format form
/// into slot 0; an empty entry keeps what the slot had. The form asks the width and the
/// height of a label before the labels across, which is not the order of the columns.
void store_new_format_field(int k, std::string_view text);
/// The characters that field k of the new-format form refuses: FORMATS_SEPARATOR in the
/// name and the page strings, none in the numbers.
const char* new_format_field_refuses(int k);

/// The label-sheet template ("Avery L7160") slot 0 was derived from; empty when slot 0 was
/// typed or read as numbers. A settings file then names the sheet rather than its numbers.
extern std::string modele;
/// The job's format is no sheet's any more (another was chosen or typed): no sheet named,
/// no label places.
void forget_sheet();

extern int MAXFORMAT;  ///< formats loaded, in slots 1..MAXFORMAT
extern int FORMAT;     ///< the slot the job uses
/// The latest load was cut short by a read error: the table then lacks formats that the
/// file holds, and a rewrite from it would lose them.
extern bool load_cut_short;

/// The formats stream, open during a Formats step.
extern std::unique_ptr<textfile::Reader> pformat;
/// Path of the formats file: "formats.txt" for tavuunx, beside the program for tavu.
extern std::string format_name;
/// The program's own formats file, where a new format goes when format_name is another
/// one that it may not write (tavu: the user's own file) or, for tavuunx, any other one
/// (its own is formats.txt of the working folder); empty when there is no such place.
extern std::string own_format_name;

/// Opens format_name as pformat (the windowed edition also for writing, as "r+t");
/// false when it cannot be opened.
bool open_formats();
/// Closes the formats stream if it is open.
void close_formats();

/// Loads the formats stream into slots 1 upwards, at most 17 lines, reporting each
/// missing ";" on the edition's channel; sets and returns MAXFORMAT. Slot 0 is untouched.
int read_formats();

/// What became of a rewrite of the formats file.
enum class FormatsSave {
  refused,  ///< the table is full: the file was not touched (show formats_full with 18)
  written,  ///< the file holds the loaded formats, and slot 0 if the answer was yes
  failed,   ///< the file could not be written, or the latest load was cut short by a read
            ///< error (a rewrite would lose formats): the old file is exactly as it was (the
            ///< question is not asked when the new file cannot even be made)
};
/// Rewrites the formats file from slots 1..MAXFORMAT, asks the calling screen's question
/// through ask (between the rewrite and the append), appends slot 0 when the answer
/// starts with "O" or "o", and leaves pformat open again on the file. When the formats
/// came from a file that is not the program's own to rewrite (see own_format_name), that
/// file stays as it is and a yes writes the formats read plus slot 0 to own_format_name
/// instead (or adds slot 0 to what it holds, when it is there by then), which becomes the
/// formats file.
FormatsSave write_formats(const std::function<std::string()>& ask);

/// Stores raw page strings into a slot and their decoded forms beside them.
void set_page_strings(int slot, std::string_view before, std::string_view after);
