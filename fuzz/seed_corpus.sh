#!/usr/bin/env bash
# seed_corpus.sh DIR [AIRFOILS]: fills DIR with the seed inputs of the fuzz targets: every file
# of AIRFOILS/arf, AIRFOILS/dat and AIRFOILS/wild (its MANIFEST.tsv aside), and every 8th file of
# AIRFOILS/uiuc in name order (about 200 of its 1580), with the inputs saved in fuzz/regressions.
# AIRFOILS defaults to ../shared/airfoils beside the project.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dir=${1:?usage: seed_corpus.sh DIR [AIRFOILS]}
airfoils=${2:-$here/../../shared/airfoils}
mkdir -p "$dir"
for folder in arf dat wild; do
    find "$airfoils/$folder" -maxdepth 1 -type f ! -name MANIFEST.tsv -exec cp -t "$dir" {} +
done
find "$airfoils/uiuc" -maxdepth 1 -type f | LC_ALL=C sort | awk 'NR % 8 == 1' |
    xargs -r cp -t "$dir"
find "$here/regressions" -type f ! -name '*.md' -exec cp -t "$dir" {} + 2>/dev/null || true
# One small file per layout and per refusal of the readers.
find "$here/../tests/layouts/seeds" -type f -exec cp -t "$dir" {} +
echo "$(find "$dir" -maxdepth 1 -type f | wc -l) seed inputs in $dir"
