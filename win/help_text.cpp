// The help pages of tavu. Lines keep their trailing blanks: each page is written over
// the one before it, and those blanks are what wipe the earlier text.
// Code page 437: \202 e acute, \205 a grave, \210 e circumflex, \212 e grave,
// \214 i circumflex. The backslashes of page 3 are shown as written.
#include "win/help_text.h"

namespace {

// The 23 lines of page 1 fill the 23 rows of the help window exactly. Without a final line end the
// last one stays on row 22 and nothing scrolls; one more line would push the heading off the top.
// Keep lines under 78 columns: filling the last column already moves to the next row, and the line
// end would then move down again.
const char* const delimited_records[] = {
    "Le programme d'\202tiquettes peut imprimer \205 partir d'un fichier ou \205 partir ",
    "de l'\202cran :",
    "",
    "-1- A PARTIR D'UN FICHIER (enreg. variables ) :",
    "",
    "     Le fichier d'entr\202e est form\202 d'enregistrements contenant un m\210me nombre",
    "     de 'champs' d\202limit\202s par exemple de ';'.",
    "     Exemple : ",
    "        Enreg n : Champ 1          ; Champ 2    ;Champ 3 ; Champ 4 ;",
    "        Enreg 1 : Antoine Marchand ; Rue du Ch\210ne,5 ; 7500 ; TOURNAI ;",
    "              2 : Odile Martens ; Rue de l'Ep\202e,1 ; 7000 ; MONS ;     ",
    "",
    "     Si l'on veut sortir une \202tiquette de la forme suivante :       ",
    "",
    "       Antoine Marchand",
    "       Rue du Ch\210ne,5",
    "       7500 TOURNAI ",
    "",
    "     Il suffit de sp\202cifier dans la PRESENTATION :                  ",
    "",
    "       1     (pour indiquer le num\202ro du champ \205 placer \205 cet endroit)",
    "       2 ",
    "       3+4   (pour concat\202ner les champs 3 et 4 sur la m\210me ligne)",
};

// These 24 lines start at row 0 over page 1, and the last has a line end, so the 23-row window
// scrolls twice: the first two lines leave the top and the cursor rests on an empty bottom row. A
// line of blanks is not the same as an empty string: the one after "aura la forme suivante" wipes
// "Antoine Marchand" from row 14, whereas an empty string writes no cell.
const char* const fixed_records[] = {
    "Le programme d'\202tiquettes peut imprimer \205 partir d'un fichier ou \205 partir ",
    "de l'\202cran :",
    "",
    "-2- A PARTIR D'UN FICHIER (enreg. fixes ) :                         ",
    "",
    "     Le format de l'enregistrement doit \210tre d\202fini dans un fichier          ",
    "     qui sera mentionn\202 comme argument. ( Ex: TAVU format.def d=xxx)   ",
    "     Exemple :                                                            ",
    "        Enreg n : Champ 1            Champ 2          Champ 3 Champ 4     ",
    "                  10 positions       17 positions     8 pos.  20 positions ",
    "        Enreg 1 : Antoine Marchand   Rue du Ch\210ne,5   7500    TOURNAI      ",
    "              2 : Odile Martens      Rue de l'Ep\202e,1  7000    MONS         ",
    "",
    "     Dans notre exemple, le fichier FORMAT.DEF aura la forme suivante :  ",
    "                                                                           ",
    "       10;17;8;20;                                                    ",
    "                                                         ",
    "                                                   ",
    "",
    "     NB : Il faut d\202limiter les diff\202rents champs par un ';'                ",
    "       et terminer par un ';'suivi de <ENTER>.                           ",
    "                                                                           ",
    "          Si un d\202placement s'av\212re n\202cessaire pour se positionner au ",
    "          premier enregistrement, Mentionner le deuxi\212me argument.      ",
};

// Written from the bottom row, each of the 23 line ends scrolls the window by one, so page 2 goes
// without needing blanks to cover it. The first empty string merely ends the row of the answer to
// page 2; the second leaves a blank row. The eleven fields are listed in a different order from
// the one in which the new-format form asks for them.
const char* const screen_and_formats[] = {
    "",
    "",
    "-3- A PARTIR DE L'ECRAN :",
    "",
    "     Pour cr\202er une \202tiquette \205 l'\202cran, Il ne faut pas sp\202cifier de nom ",
    "     pour le fichier d'entr\202e.",
    "     Le texte qui doit appara\214tre sur l'\202tiquette est encod\202 dans le menu",
    "      PRESENTATION.",
    "",
    " Des formats d'\202tiquettes peuvent \210tre ajout\202s dans le fichier FORMATS.TXT",
    " sous la forme suivante :",
    "",
    "     Libell\202 de 30 caract\212res maximum            ;",
    "     nombre d'\202tiquettes en largeur              ;",
    "     nombre de caract\212res par \202tiquette          ;",
    "     nombre de ligne par \202tiquette               ;",
    "     marge de gauche                             ;",
    "     nombre de caract\212res entre chaque \202tiquette ;",
    "     nombre de ligne entre chaque \202tiquette      ;",
    "     nombre de rang\202es d'\202tiquettes par page     ;",
    "     nombre de page de cadrage \205 effectuer       ;",
    "     cha\214ne \205 envoyer avant la page  (ex:\\014)   ;",
    "     cha\214ne \205 envoyer apr\212s la page  (ex:\\032)   ;",
};

}  // namespace

// Each span takes its length from its array and points into it without a copy, which stays valid
// because the arrays live as long as the program.
const HelpPage help_pages[3] = {
    {delimited_records, false},
    {fixed_records, true},
    {screen_and_formats, true},
};
