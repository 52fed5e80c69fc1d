# Writes a spreadsheet export of n address records under a header line (Nom;Complement;
# Rue;CP;Ville), names and streets in quotes (some holding the delimiter or a doubled
# quote), the complement on one record in three, DOS line ends, the same for the same n:
#   awk -v n=500000 -f gen_export.awk > export.csv
BEGIN {
  split("Marie Jean Sophie Pierre Isabelle Michel Nathalie Philippe Catherine Alain", first, " ")
  split("Dubois Martin Bernard Durand Petit Leroy Moreau Simon Laurent Lefebvre Garcia", last, " ")
  split("rue des Lilas|avenue Jean Jaures|boulevard \"\"Victor Hugo\"\"|place Bellecour|rue Nationale|quai des Chartrons|rue de la Republique", street, "|")
  split("PARIS LYON MARSEILLE TOULOUSE NICE NANTES STRASBOURG MONTPELLIER BORDEAUX LILLE", town, " ")
  printf "Nom;Complement;Rue;CP;Ville\r\n"
  for (i = 1; i <= n; i++) {
    extra = i % 3 == 0 ? "\"Bat. " i % 9 ", esc. 2\"" : ""
    printf "\"%s; %s\";%s;\"%d %s\";%05d;%s\r\n", last[i % 11 + 1], first[i % 10 + 1], extra,
           i % 97 + 1, street[i % 7 + 1], (i * 37) % 95000 + 1000, town[i % 10 + 1]
  }
}
