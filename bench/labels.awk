# The labels of bench/job.ini laid out by a plain awk script, as a user would write it
# instead of running tavuunx: 3 across, 35 characters, 5 lines (name, street, postcode
# and town, two empty), margin 2, 3 blanks between labels, 1 empty line after a row,
# 8 rows a page, one alignment page, ESC E before a page and a form feed after it.
BEGIN {
  FS = ";"; N = 3; C = 35; L = 5; M = 2; H = 3; V = 1; R = 8; P = 1
  B = "\033E"; A = "\014"; EOL = "\r\n"
  margin = sprintf("%" M "s", ""); gap = sprintf("%" H "s", ""); pad = sprintf("%" (C + H) "s", "")
  stars = ""; for (j = 0; j < C; j++) stars = stars "*"
  for (p = 0; p < P; p++) {
    printf "%s", B
    for (r = 0; r < R; r++) {
      for (i = 1; i <= L; i++) {
        line = margin; for (k = 0; k < N; k++) line = line stars gap
        printf "%s%s", line, EOL
      }
      for (v = 0; v < V; v++) printf "%s", EOL
    }
    printf "%s", A
  }
  printf "%s", B
  k = 0; rows = 0
}
function trim(s) { sub(/ +$/, "", s); return s }
# A label line from its fields, each followed by one blank, cut at the label's width.
function cell(a, b, s) {
  s = substr(trim(a), 1, C)
  if (length(s) < C) s = s " "
  if (b != "") { s = s substr(trim(b), 1, C - length(s)); if (length(s) < C) s = s " " }
  return substr(s pad, 1, C + H)
}
{
  sub(/\r$/, "")
  c[1] = cell($1); c[2] = cell($2); c[3] = cell($3, $4); c[4] = substr(pad, 1, C + H); c[5] = c[4]
  for (i = 1; i <= L; i++) row[i] = (k == 0 ? margin : row[i]) c[i]
  if (++k == N) flush()
}
function flush() {
  for (i = 1; i <= L; i++) printf "%s%s", row[i], EOL
  for (v = 0; v < V; v++) printf "%s", EOL
  k = 0
  if (++rows == R) { rows = 0; printf "%s%s", A, B }
}
END {
  if (k > 0) flush()
  if (rows > 0) printf "%s%s", A, B
  printf "%s", A
}
