#pragma once
// The job state: one set of program-wide variables describing the current job, read
// and written by name by every step. Arrays are sized for the larger edition; the
// edition in force (engine/edition.h) says how much of them is used.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/ligne.h"
#include "engine/files/textfile.h"

/// Field stores, field 0 included: the 256 fields of a spreadsheet export (an edition
/// keeps fewer of other records, Edition::field_stores).
constexpr int NCHAMP = 257;
/// The stores of the editions' own limits, field 0 included: what fixed-length records use.
constexpr int NCHAMP_EDITION = 40;
constexpr int NPLACE = 30;  ///< presentation lines and row buffers, line 0 unused
constexpr int NATTR = 99;   ///< attribute entries
constexpr int NLC = 200;    ///< layout widths, lc[0] included

// Input and record layout.
extern std::string inputfile;                     ///< input name; "ECRAN" is the screen
extern int ALECRAN;                               ///< 1 when the labels are typed at the screen
extern std::unique_ptr<textfile::Reader> pinput;  ///< the open data file
extern int FIXED;                                 ///< 1 for fixed-length records
extern std::optional<std::string> delimiteur;     ///< its first character separates fields
extern std::optional<std::string> formatfile;     ///< layout file named with -f (tavu: argument 1)
extern int16_t lc[NLC];                           ///< field widths from lc[1]; lc[0] working
extern int nbrechamp;                             ///< tokens on the layout line
extern int16_t deplacement;                       ///< bytes skipped before the first record
/// The command line named the displacement (-d; tavu: its second argument), which then
/// holds over a settings file's.
extern bool deplacement_named;
extern LIGNE mes;  ///< record buffer
/// The delimited record in mes filled it, so that its closing delimiter had no room left:
/// the end of mes stands for that delimiter.
extern bool closing_delimiter_implied;
extern bool res;  ///< a record is available
extern int etat;  ///< bytes of the latest fixed field read

// Presentation, attributes and output.
extern LIGNE champ[NCHAMP];                         ///< field stores (screen labels: line texts)
extern LIGNE place[NPLACE];                         ///< presentation of each label line
extern char attr[NATTR];                            ///< '1' (or non-zero in tavu) when set
extern std::optional<std::string> avtchamp[NATTR];  ///< activation strings, decoded
extern std::optional<std::string> aprchamp[NATTR];  ///< deactivation strings, decoded
/// The attribute of number n is set: its flag is "1" (tavu, windowed: any non-zero flag).
inline bool attribute_on(int n, bool windowed) {
  return windowed ? attr[n] != 0 : attr[n] == '1';
}
extern std::string outputfile;                      ///< output name
extern std::unique_ptr<textfile::Writer> poutput;   ///< the open output, during a run
extern int FORMATS, FICHIER, PRESENTATION;          ///< steps done
extern std::optional<std::string> inifile;          ///< settings file to run (-l)
extern std::optional<std::string> writefile;        ///< settings file to write (-e)
extern std::optional<std::string> input_override;   ///< -i: data file instead of donnees=
extern std::optional<std::string> output_override;  ///< -o: output instead of etiquettes=

// Working storage of the printing run.
extern LIGNE impr[NPLACE];  ///< the lines of the row of labels being built
extern int lgattr[NPLACE];  ///< attribute bytes already in each of those lines
extern int lgattrc;         ///< length of the attribute string added last

/// Puts the format table and the job state back to their start values for the edition
/// in force (the windowed edition's delimiter starts as one blank). Closes open files.
void reset_state();
