#include "win/usage.h"

#include <cstdio>
#include <string_view>

#include "engine/job/job.h"
#include "engine/job/long_options.h"

namespace {

// The edition's own number, as its screens show it; --version adds the release of the
// project it comes from (TAVU_VERSION, the one the package carries).
constexpr const char* kVersion = "2.08";

// Plain ASCII: this text may go down a pipe, where no screen turns code page 437 into
// the terminal's characters.
constexpr const char* kUsage =
    "Usage : tavu [OPTION...] [-e TRAVAIL.INI] [FORMAT.DEF [d=DEPLACEMENT]]\n"
    "Imprime des etiquettes cote a cote sur des planches d'etiquettes, par des menus et des\n"
    "fenetres dans un terminal d'au moins 80 colonnes sur 25 lignes.\n"
    "\n"
    "  FORMAT.DEF           fichier format : largeurs des champs des enregistrements fixes\n"
    "  d=DEPLACEMENT        octets sautes avant le tout premier enregistrement\n"
    "  -e FICHIER           fichier BATCH a creer a la fin de chaque impression (pour\n"
    "                       tavuunx -l, ou tavu --ouvrir=), avant FORMAT.DEF\n"
    "Options (avant FORMAT.DEF) :\n";

constexpr const char* kRest =
    "\n"
    "Enregistrements delimites : 299 caracteres et 39 champs (une ligne plus longue est lue\n"
    "en plusieurs) ; avec --csv ou --entete, 256 champs, et un enregistrement de plus de\n"
    "299 caracteres est refuse, sa ligne nommee (rien n'est coupe).\n"
    "\n"
    "Le fichier des formats est formats.txt a cote du programme, sinon\n"
    "$XDG_CONFIG_HOME/tavu/formats.txt (~/.config/tavu/), sinon ../share/tavu/formats.txt\n"
    "depuis le dossier du programme. Sorties : un fichier, un peripherique, ou PRN, LPT1,\n"
    "LPT2, LPT3 pour l'imprimante par lp -o raw. Pour une imprimante laser ou a jet\n"
    "d'encre : une sortie *.pdf (toutes les pages) ou *.png (la premiere, 150 ppp), ou\n"
    "--pdf pour toute sortie (PRN : par lp sans -o raw), a --cpi et --lpi du coin du\n"
    "papier (--papier), plus --decalage.\n"
    "\n"
    "Planches du commerce : --modele=\"MARQUE REF\" prend le format d'une planche d'apres\n"
    "les modeles de glabels-data (apt install glabels-data), au pas --cpi x --lpi.\n"
    "\n"
    "Exemples :\n"
    "  tavu                      enregistrements delimites ou etiquettes tapees a l'ecran\n"
    "  tavu format.def d=120     enregistrements fixes, 120 octets sautes d'abord\n"
    "  tavu -e travail.ini       le travail enregistre a la fin de chaque impression\n"
    "  tavu --ouvrir=travail.ini le meme travail, a imprimer ou a changer\n"
    "  tavu --modeles zweckform  les planches Zweckform\n"
    "  tavu --modele=\"Zweckform 3475\"\n"
    "                            le format de la planche Zweckform 3475 deja choisi\n"
    "\n"
    "Voir man tavu.\n";

}  // namespace

int take_leading_options(int argc, char** argv) {
  int n = 0;
  while (1 + n < argc) {
    // -e names the settings file written at the end of each printing run, as in
    // tavuunx: the first one given holds, and one in the last place, with no name after
    // it, is passed over.
    if (std::string_view(argv[1 + n]) == "-e") {
      if (2 + n < argc && !writefile) writefile = argv[2 + n];
      n += 2 + n < argc ? 2 : 1;
      continue;
    }
    LongWord w = take_long_option(argv[1 + n]);
    if (w == LongWord::other) break;
    if (w != LongWord::taken) {
      std::fputs(refusal_line("tavu", argv[1 + n], w).c_str(), stderr);
      return -1;
    }
    ++n;
  }
  return n;
}

int print_usage() {
  std::fputs(kUsage, stdout);
  print_long_options(stdout);
  std::fputs(kRest, stdout);
  return finish_answer("tavu");
}

int print_version() {
  std::printf("tavu %s (tavu %s)\n", kVersion, TAVU_VERSION);
  return finish_answer("tavu");
}
