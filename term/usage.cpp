/*
 * Writes what tavuunx answers instead of opening its menus, and decides whether those menus can be
 * drawn. The help and version texts go to standard output and end in finish_answer, whose result
 * becomes the exit status. Refusals and the reasons for having no screen go to standard error, so
 * they stay out of a redirected output. The screen test goes from the terminal to its type to its
 * size and stops at the first failure, so the user gets one reason.
 */
#include "term/usage.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "console/console_terminal.h"
#include "console/term_type.h"
#include "engine/job/long_options.h"

namespace {

// The edition's own number, as its screens show it; --version adds the release of the
// project it comes from (TAVU_VERSION, the one the package carries).
constexpr const char* kVersion = "3.00";

// Texts in plain ASCII, as all of this program's texts.
constexpr const char* kUsage =
    "Usage : tavuunx [-f FORMAT.DEF] [-d DEPLACEMENT] [-e TRAVAIL.INI]\n"
    "        tavuunx --ouvrir=TRAVAIL.INI [-f FORMAT.DEF] [-d DEPLACEMENT] [-e TRAVAIL.INI]\n"
    "        tavuunx -l TRAVAIL.INI [-i DONNEES] [-o SORTIE] [-f FORMAT.DEF] [-d DEPLACEMENT]\n"
    "                [-e TRAVAIL.INI]\n"
    "Imprime des etiquettes cote a cote sur des planches d'etiquettes : par les menus a\n"
    "l'ecran, ou sans ecran d'apres un fichier BATCH (un travail enregistre avec -e).\n"
    "\n"
    "Options :\n"
    "  -f FICHIER           fichier format : largeurs des champs des enregistrements fixes\n"
    "  -d NOMBRE            deplacement avant de traiter le tout premier enregistrement\n"
    "  -l FICHIER           fichier BATCH a lire : imprime le travail sans ecran\n"
    "  -e FICHIER           fichier BATCH a creer a la fin de chaque impression (le\n"
    "                       travail entier, fichier format et deplacement compris)\n"
    "  -i FICHIER           avec -l : fichier de donnees a la place de donnees=\n"
    "  -o SORTIE            avec -l : sortie a la place de etiquettes=\n"
    "  -c DONNEES[:IMPR]    codage des donnees et de l'imprimante (comme --codage=)\n";

// The second half of the help. print_long_options writes its rows between kUsage and this text, so
// kUsage ends inside the option list and this one opens with an empty line to close it.
constexpr const char* kOutputs =
    "\n"
    "Enregistrements delimites : 254 caracteres et 29 champs (une ligne plus longue est lue\n"
    "en plusieurs) ; avec --csv ou --entete, 256 champs, et un enregistrement de plus de\n"
    "254 caracteres est refuse, sa ligne nommee (rien n'est coupe).\n"
    "\n"
    "Formats : formats.txt du dossier courant, sinon $XDG_CONFIG_HOME/tavu/formats.txt\n"
    "(~/.config/tavu/), sinon ceux installes (../share/tavu/formats.txt depuis le dossier\n"
    "du programme) ; un nouveau format va dans formats.txt du dossier courant.\n"
    "Sorties : un fichier ou un peripherique (/dev/usb/lp0) ; - pour la sortie standard\n"
    "(avec -l ; les messages vont alors sur la sortie d'erreur) ; PRN, LPT1, LPT2, LPT3 pour\n"
    "l'imprimante, par lp -o raw (file d'impression : TAVU_PRN, TAVU_LPT1 ... ou\n"
    "TAVU_IMPRIMANTE).\n"
    "\n"
    "Pages, pour une imprimante laser ou a jet d'encre (sans mode texte) : une sortie\n"
    "nommee *.pdf est un PDF de toutes les pages, *.png l'image de la premiere (150 ppp) ;\n"
    "--pdf fait de toute sortie un PDF (PRN, LPTn : par lp sans -o raw). Le caractere c de\n"
    "la ligne l est a c/cpi pouce du bord gauche et l/lpi pouce du haut du papier, plus le\n"
    "decalage ; les chaines de page et d'attribut ne sont pas imprimees.\n"
    "\n"
    "Planches du commerce : --modele=\"MARQUE REF\" prend le format d'une planche d'apres\n"
    "les modeles de glabels-data (apt install glabels-data), au pas --cpi x --lpi ; en PDF\n"
    "chaque etiquette est a sa place sur la planche.\n"
    "\n"
    "Exemples :\n"
    "  tavuunx                                  les menus\n"
    "  tavuunx -e travail.ini                   les menus, le travail enregistre a la fin\n"
    "  tavuunx -l travail.ini                   le travail enregistre, imprime sans ecran\n"
    "  tavuunx --ouvrir=travail.ini -e travail.ini\n"
    "                                           le meme travail aux menus, a changer\n"
    "  tavuunx -l travail.ini -i mars.txt -o - | lp -o raw\n"
    "                                           le meme travail, d'autres donnees, par lp\n"
    "  tavuunx -l fixe.ini -f format.def -d 120 des enregistrements fixes, 120 octets sautes\n"
    "  tavuunx -l travail.ini -o PRN --pdf --cpi=12 --lpi=5.6444\n"
    "                                           sur une imprimante laser, par lp\n"
    "  tavuunx -l travail.ini -o apercu.png     la premiere page, pour la voir\n"
    "  tavuunx --modeles avery                  les planches Avery\n"
    "  tavuunx -l travail.ini --modele=\"Avery L7160\"\n"
    "                                           le travail sur la planche Avery L7160\n"
    "  tavuunx --modele=\"Avery L7160\" --ajouter-format\n"
    "                                           son format ajoute a formats.txt\n"
    "\n"
    "Voir man tavuunx.\n";

// The smallest terminal the screens are drawn for.
constexpr int kMinCols = 80;
constexpr int kMinRows = 24;

// Ends each message of screens_possible: it brings the leading space and the line end, so the
// formats it is put into have neither.
constexpr const char* kHowWithout = " (sans ecran : tavuunx -l <fichier BATCH>)\n";

}  // namespace

int print_usage() {
  std::fputs(kUsage, stdout);
  print_long_options(stdout);
  std::fputs(kOutputs, stdout);
  // Has to come after the last write: stdio may hold the text in its buffer, so a full disk can go
  // unnoticed until the buffer is flushed.
  return finish_answer("tavuunx");
}

int print_version() {
  std::printf("tavuunx %s (tavu %s)\n", kVersion, TAVU_VERSION);
  return finish_answer("tavuunx");
}

// The line goes out as refusal_line builds it; fputs adds no line end, so the line must carry its
// own. The status is a constant 1, which start_terminal_edition hands on as the program's exit
// status.
int refuse_option(const std::string& word, LongWord why) {
  std::fputs(refusal_line("tavuunx", word, why).c_str(), stderr);
  return 1;
}

bool screens_possible() {
  // Both ends are needed, one to draw on and one to read keys from. With "tavuunx | cat" the first
  // test fails, and the message still reaches the user because it does not go down the pipe.
  if (!isatty(STDOUT_FILENO) || !isatty(console::input_fd())) {
    std::fprintf(stderr, "tavuunx: les menus demandent un terminal%s", kHowWithout);
    return false;
  }
  // Null when TERM is not set. It is passed to cursor_addressing as it is, but the message below
  // puts an empty text in its place, since printf's %s must not be given a null pointer.
  const char* term = std::getenv("TERM");
  if (!console::cursor_addressing(term)) {
    std::fprintf(stderr, "tavuunx: le terminal (TERM=%s) ne sait pas placer le curseur%s",
                 term ? term : "", kHowWithout);
    return false;
  }
  // Drawn smaller, the screens would wrap and scroll, and the marks would stand by other
  // entries than the keys act on. A size that cannot be known is given the benefit.
  const console::Size size = console::screen_size();
  // Zero rows stands for an unknown size and passes whatever the columns say. Otherwise both
  // limits must hold: 24 rows by 80 columns passes, 24 by 79 is refused.
  if (size.rows > 0 && (size.rows < kMinRows || size.cols < kMinCols)) {
    // Columns come first here, the reverse of the test above: 24 rows by 79 columns reads "(79 x
    // 24), il faut au moins 80 x 24". The arguments must keep that order.
    std::fprintf(stderr, "tavuunx: terminal trop petit (%d x %d), il faut au moins %d x %d%s",
                 size.cols, size.rows, kMinCols, kMinRows, kHowWithout);
    return false;
  }
  return true;
}
