# Converts one Selig-layout .dat file (a title line, then one "x y" pair per line from one
# trailing edge round the leading edge to the other) to the .arf layout. A Lednicer file, whose
# first pair is the two point counts (both above 1), is skipped with exit status 3. Blank and
# text lines after the title are left out; the numbers keep their text.
function numeric(s) { return s ~ /^[-+]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?$/ }
{ sub(/\r$/, "") }
NR == 1 {
    title = $0
    gsub(/^[ \t]+|[ \t]+$/, "", title)
    if (title ~ /,/) title = "\"" title "\""
    next
}
NF >= 2 && numeric($1) && numeric($2) {
    if (n == 0 && $1 + 0 > 1.5 && $2 + 0 > 1.5) { lednicer = 1; exit }
    x[++n] = $1; y[n] = $2
}
END {
    if (lednicer || n == 0) exit 3
    printf "%s\r\n %d \r\n", title, n > out
    for (i = 1; i <= n; i++) printf "  %d  %s  %s\r\n", i, x[i], y[i] > out
}
