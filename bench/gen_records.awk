# Writes n delimited address records (name;street;postcode;town;) with DOS line ends,
# the same ones for the same n:  awk -v n=100000 -f gen_records.awk > records.txt
# With -v accents=1 the names, streets and towns are those of real address data in UTF-8,
# with accents, and a letter no PC code page has ("Ł").
BEGIN {
  if (accents) {
    split("Hélène Gaëlle Jérôme François Zoë Noël Anaïs Léa Benoît Agnès", first, " ")
    split("Müller Lefèvre Château Dubois Martín Łukasz Gonçalves Núñez Bernard Fournier Pétain", last, " ")
    split("rue des Églantiers|avenue Jean Jaurès|boulevard Victor Hugo|place Bellecour|rue de l'Étang|quai des Chartrons|rue de la République", street, "|")
    split("PARIS LYON MARSEILLE TOULOUSE NICE NANTES GENÈVE MONTRÉAL BORDEAUX ŁÓDŹ", town, " ")
  } else {
    split("Marie Jean Sophie Pierre Isabelle Michel Nathalie Philippe Catherine Alain", first, " ")
    split("Dubois Martin Bernard Durand Petit Leroy Moreau Simon Laurent Lefebvre Garcia", last, " ")
    split("rue des Lilas|avenue Jean Jaures|boulevard Victor Hugo|place Bellecour|rue Nationale|quai des Chartrons|rue de la Republique", street, "|")
    split("PARIS LYON MARSEILLE TOULOUSE NICE NANTES STRASBOURG MONTPELLIER BORDEAUX LILLE", town, " ")
  }
  for (i = 1; i <= n; i++) {
    printf "%s %s;%d %s;%05d;%s;\r\n", first[i % 10 + 1], last[i % 11 + 1], i % 97 + 1,
           street[i % 7 + 1], (i * 37) % 95000 + 1000, town[i % 10 + 1]
  }
}
