// Every program-wide variable is defined here, beside the one function that gives each
// its start value, so that a test can start from a clean program.
#include "engine/charsets/encoding.h"
#include "engine/job/formats.h"
#include "engine/job/job.h"
#include "engine/job/long_options.h"
#include "engine/job/options.h"
#include "engine/job/page_setup.h"
#include "engine/records/presentation.h"

// The arrays sized NSLOTS are parallel: one index k describes one format across all of them, so a
// slot must be filled, copied or cleared in every array together.
std::string libelle[NSLOTS];
int16_t etilar[NSLOTS], maxcareti[NSLOTS], maxligeti[NSLOTS], marge[NSLOTS];
int16_t maxintetihor[NSLOTS], maxintetiver[NSLOTS], maxetipag[NSLOTS], maxpagcad[NSLOTS];
std::string avtpagimp[NSLOTS], aprpagimp[NSLOTS];
// Optional, unlike the two strings above, so that no value at all can be told from an empty one.
std::optional<std::string> avtpage[NSLOTS], aprpage[NSLOTS];
int MAXFORMAT = 0, FORMAT = 0;
bool load_cut_short = false;
// Owns the reader: resetting or replacing the pointer destroys the one it held.
std::unique_ptr<textfile::Reader> pformat;
std::string format_name = "formats.txt";
std::string own_format_name;

std::string inputfile;
int ALECRAN = 0;
std::unique_ptr<textfile::Reader> pinput;
int FIXED = 0;
std::optional<std::string> delimiteur;
std::optional<std::string> formatfile;
int16_t lc[NLC];
int nbrechamp = 0;
int16_t deplacement = 0;
bool deplacement_named = false;
LIGNE mes;
bool closing_delimiter_implied = false;
bool res = false;
int etat = 0;

LIGNE champ[NCHAMP];
LIGNE place[NPLACE];
char attr[NATTR];
std::optional<std::string> avtchamp[NATTR], aprchamp[NATTR];
std::string outputfile;
std::unique_ptr<textfile::Writer> poutput;
int FORMATS = 0, FICHIER = 0, PRESENTATION = 0;
// Empty optionals mean that no value was given, which an empty string could not say.
std::optional<std::string> inifile, writefile;
std::optional<std::string> input_override, output_override;
bool asked_help = false, asked_version = false;
std::optional<std::string> codage_option;
std::optional<std::string> delimiteur_option;
std::optional<std::string> ouvrir_option;
std::optional<std::string> modele_option, modeles_asked;
bool ajouter_format = false;
std::string modele;

LIGNE impr[NPLACE];
int lgattr[NPLACE];
int lgattrc = 0;

// Puts the variables back by hand, one by one, so a variable added above needs its line here too,
// or its value leaks from one test into the next. Resetting the reader and writer pointers also
// destroys the objects they own.
void reset_state() {
  for (int k = 0; k < NSLOTS; ++k) {
    libelle[k].clear();
    etilar[k] = maxcareti[k] = maxligeti[k] = marge[k] = 0;
    maxintetihor[k] = maxintetiver[k] = maxetipag[k] = maxpagcad[k] = 0;
    avtpagimp[k].clear();
    aprpagimp[k].clear();
    avtpage[k].reset();
    aprpage[k].reset();
  }
  MAXFORMAT = FORMAT = 0;
  load_cut_short = false;
  pformat.reset();
  modele.clear();

  inputfile.clear();
  ALECRAN = 0;
  pinput.reset();
  FIXED = 0;
  // The start value depends on the edition, so the edition must be settled before this runs; until
  // then delimiteur holds nothing, as its definition leaves it.
  if (edition().windowed)
    delimiteur.emplace(1, ' ');  // one blank; GCC 12 -O2 warns falsely on = " "
  else
    delimiteur.reset();
  delimiteur_option.reset();
  ouvrir_option.reset();
  formatfile.reset();
  for (auto& w : lc) w = 0;
  nbrechamp = 0;
  deplacement = 0;
  deplacement_named = false;
  mes.clear();
  closing_delimiter_implied = false;
  res = false;
  etat = 0;

  for (auto& c : champ) c.clear();
  for (auto& p : place) p.clear();
  // attr, avtchamp and aprchamp share the index k, one entry for each attribute.
  for (int k = 0; k < NATTR; ++k) {
    attr[k] = 0;
    avtchamp[k].reset();
    aprchamp[k].reset();
  }
  outputfile.clear();
  poutput.reset();
  FORMATS = FICHIER = PRESENTATION = 0;
  inifile.reset();
  writefile.reset();
  input_override.reset();
  output_override.reset();
  asked_help = asked_version = false;
  modele_option.reset();
  modeles_asked.reset();
  ajouter_format = false;

  for (auto& l : impr) l.clear();
  for (auto& n : lgattr) n = 0;
  lgattrc = 0;
  // What these calls reset is kept behind their own functions, apart from the variables defined
  // above.
  reset_codage();

  reset_job_options();
  reset_page_setup();
  reset_header();
}
