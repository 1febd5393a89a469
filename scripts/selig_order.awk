# Puts a Selig or Lednicer coordinate file into Selig order for XFOIL, which reads only Selig
# files: a Lednicer file (told by its counts line: two whole numbers, the first at least 2,
# followed by a point starting below half the first count) has its upper surface reversed and
# the shared leading-edge point kept once. Numbers are kept as written, never reformatted.
#
#   awk -f scripts/selig_order.awk FILE.dat >selig.dat
function whole(v) { return v == int(v) }
{ sub(/\r$/, "") }
NR == 1 { print; next }
NF == 0 { if (npairs > 0) blank = 1; next }
$1 !~ /^[-+.]*[0-9]/ { next }
{
    npairs++
    tx[npairs] = $1; ty[npairs] = $2
    px[npairs] = $1 + 0; py[npairs] = $2 + 0; brk[npairs] = blank; blank = 0
}
END {
    lednicer = npairs > 1 && whole(px[1]) && whole(py[1]) && px[1] >= 2 && py[1] >= 0 &&
               px[2] < px[1] / 2
    if (!lednicer) {
        for (i = 1; i <= npairs; i++) printf "%s %s\n", tx[i], ty[i]
        exit
    }
    split_at = 0
    for (i = 3; i <= npairs; i++) if (brk[i]) { split_at = i; break }
    if (split_at == 0) split_at = 2 + px[1]
    for (i = split_at - 1; i >= 2; i--) printf "%s %s\n", tx[i], ty[i]
    start = (px[split_at] == px[2] && py[split_at] == py[2]) ? split_at + 1 : split_at
    for (i = start; i <= npairs; i++) printf "%s %s\n", tx[i], ty[i]
}
