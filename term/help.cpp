/*
 * Holds the help texts as a fixed table and shows them page by page in one box that stays in
 * place. The top border is drawn once; each page then overwrites the inner lines and the bottom
 * border of the page before, and waits for a key. Nothing of the job is read or changed, so the
 * only trace left is on the screen, which the menu step repairs by drawing the menu again.
 */
#include "term/help.h"

#include "term/acceptc.h"
#include "term/main_menu.h"
#include "term/term_screen.h"

// The backslashes on page 3 are the control-string escapes shown as examples.
const char* const help_pages[HELP_PAGES][HELP_LINES] = {
    {
        " Le programme d'etiquettes peut imprimer a partir d'un fichier ou",
        " a partir de l'ecran :",
        "",
        " -1- A PARTIR D'UN FICHIER (enreg. variables ) :",
        "     Le fichier d'entree est forme d'enregistrements contenant",
        "     un meme nombre de 'champs' delimites par exemple de ';'.",
        "     Exemple :",
        "     Enreg n : Champ 1          ; Champ 2    ;Champ 3 ; Champ 4 ;",
        "     Enreg 1 : Antoine Marchand ; Rue du Chene,5 ; 7500 ; TOURNAI;",
        "           2 : Odile Martens ; Rue de l'Epee,1 ; 7000 ; MONS ;",
        "",
        "     Si l'on veut sortir une etiquette de la forme suivante :",
        "",
        "       Antoine Marchand",
        "       Rue du Chene,5",
        "       7500 TOURNAI",
        "",
        "     Il suffit de specifier dans la PRESENTATION :",
        "",
        "       1 (pour indiquer le numero du champ a placer a cet endroit)",
        "       2",
        "       3+4 (pour concatener les champs 3 et 4 sur la meme ligne)",
    },
    {
        " Le programme d'etiquettes peut imprimer a partir d'un fichier ou",
        " a partir de l'ecran :",
        "",
        " -2- A PARTIR D'UN FICHIER (enreg. fixes ) :",
        "",
        "     Le format de l'enregistrement doit etre defini dans un",
        "     fichier qui sera mentionne comme argument.",
        "     ( Ex: TAVU -f format.def -d xxx)",
        "     Exemple :",
        "       Enreg n : Champ 1          Champ 2         Champ 3 Champ 4",
        "                 10 positions     17 positions    8 pos.  20 pos.",
        "       Enreg 1 : Antoine Marchand Rue du Chene,5  7500    TOURNAI",
        "             2 : Odile Martens    Rue de l'Epee,1 7000    MONS",
        "",
        "     Dans notre exemple, le fichier FORMAT.DEF aura la forme",
        "     suivante :",
        "       10;17;8;20;",
        "",
        "     NB : Il faut delimiter les differents champs par un ';'",
        "          et terminer par un ';'suivi de <ENTER>.",
        "     Si un deplacement s'avere necessaire pour se positionner au",
        "     premier enregistrement, le mentionner par l'argument -d.",
    },
    {
        "   -3- A PARTIR DE L'ECRAN :",
        "",
        "      Pour creer une etiquette a l'ecran, Il ne faut pas",
        "      specifier de nom pour le fichier d'entree.",
        "      Le texte qui doit apparaitre sur l'etiquette est encode",
        "      dans le menu PRESENTATION.",
        "",
        "      Des formats d'etiquettes peuvent etre ajoutes dans le",
        "      fichier FORMATS.TXT sous la forme suivante :",
        "",
        "      Libelle de 30 caracteres maximum            ;",
        "      nombre d'etiquettes en largeur              ;",
        "      nombre de caracteres par etiquette          ;",
        "      nombre de ligne par etiquette               ;",
        "      marge de gauche                             ;",
        "      nombre de caracteres entre chaque etiquette ;",
        "      nombre de ligne entre chaque etiquette      ;",
        "      nombre de rangees d'etiquettes par page     ;",
        "      nombre de page de cadrage a effectuer       ;",
        "      chaine a envoyer avant la page  (ex:\\012)   ;",
        "      chaine a envoyer apres la page  (ex:\\027E)  ;",
        "",
    },
    {
        "",
        " ARGUMENTS possibles :",
        "",
        " -f <fichier format>",
        " -d <deplacement avant de traiter le tout premier enregistrement>",
        " -l <fichier a lire pour traitement en arriere plan>",
        " -e <fichier a creer pour traitement en arriere plan>",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
    },
};

namespace {

// Each page waits for one key with room for this many characters: a printable key is
// echoed after the bottom line instead of turning the page.
constexpr int kRoom[HELP_PAGES] = {1, 1, 2, 1};

// Leaves the frame switched on at the end of the line, which the first line of page 0 relies on
// for its left border.
void draw_top() {
  outf("%s!+++++%s Tavu. V3.00    Aide interactive     %s++++++++++++++++++++++++\"\n", frame_on,
       frame_off, frame_on);
}

// Starts at the row where the caller put the cursor and relies on each line end to reach the next
// row. Each of the HELP_LINES entries must be a string: a page given fewer texts would hold null
// pointers here.
void draw_page(int page) {
  for (int k = 0; k < HELP_LINES; ++k) {
    // After the bottom line of the page before, the frame is switched on again.
    if (k == 0 && page > 0) out(frame_on);
    // Padding to 66 columns wipes what a longer line of the page before left behind, and with the
    // two borders makes 68. The format does not cut, so a text over 66 characters would push the
    // right border out.
    outf("*%s%-66s%s*\n", frame_off, help_pages[page][k], frame_on);
  }
  // No line end here: the box fills rows 1 to 24, and a line feed on the last row of a 24-row
  // screen would scroll the top border away.
  outf("#++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++$%s", frame_off);
}

int wait_key(int page) {
  // Room for the largest kRoom value, 2, and the terminator; a larger kRoom needs a larger buffer.
  // The text typed is dropped, only the key that ended the entry counts.
  char answer[3];
  return acceptc(answer, kRoom[page]);
}

}  // namespace

int ecran_aide() {
  int key = 0;
  for (int page = 0; page < HELP_PAGES; ++page) {
    // Page 0 starts on row 1 with the top border, so its 22 lines take rows 2 to 23 and the bottom
    // border row 24. Later pages start on row 2 and land on the same rows.
    pos(page == 0 ? 1 : 2, 1);
    if (page == 0) draw_top();
    draw_page(page);
    // The key is not tested in the loop, so the leave key also just moves on to the next page.
    key = wait_key(page);
  }
  return key;
}

void step_aide() {
  ecran_aide();
  // The pages were drawn over the menu, so it has to be cleared and drawn again before the next
  // choice.
  MENU1();
}
