#!/usr/bin/env bash
# Times vandrel-cli on documents LibreOffice reads, against LibreOffice alone doing the two
# conversions the run needs. Prints "ours other" in processor seconds (user + system, the
# converter included) for: 50 .doc through `vandrel-cli --lines` against LibreOffice
# converting the 50 to .docx and the results back to .doc in one call each; then one .doc
# through `vandrel-cli --lines --format docx` against LibreOffice's cold conversion of it.
#
# Usage: bench/office/office_formats.sh BIN_FOLDER INPUT_FOLDER OUT_FOLDER
set -euo pipefail
bin=$1
work=$2/office
out=$3
mkdir -p "$work"

# 50 .doc made by LibreOffice from the generator's documents, once.
if [ ! -s "$work/doc/doc-50.doc" ]; then
    mkdir -p "$work/docx"
    for i in $(seq 1 50); do
        "$bin/vandrel-generate" --paragraphs 400 --block 10 --duplicates 0.3 --seed "$i" \
            "$work/docx/doc-$i.docx"
    done
    profile=$(mktemp -d)
    soffice "-env:UserInstallation=file://$profile" --headless --convert-to doc \
        --outdir "$work/doc" "$work"/docx/*.docx >/dev/null 2>&1
    rm -rf "$profile"
fi

seconds() {
    /usr/bin/time -f '%U %S' -o "$out/time" "$@" >/dev/null 2>&1
    awk '{print $1 + $2}' "$out/time"
}

# LibreOffice alone, as its user would run it: a profile of its own, made once and kept.
profile="$out/office-profile"
office() { soffice "-env:UserInstallation=file://$profile" --headless "$@"; }
[ -d "$profile" ] || office --terminate_after_init >/dev/null 2>&1 || true

many() {
    rm -rf "$out/lo-docx" "$out/lo-doc"
    office --convert-to docx --outdir "$out/lo-docx" "$work"/doc/*.doc
    office --convert-to doc --outdir "$out/lo-doc" "$out"/lo-docx/*.docx
}
one() {
    rm -rf "$out/lo-one"
    office --convert-to docx --outdir "$out/lo-one" "$work/doc/doc-1.doc"
}
export -f many one office
export out work profile

case "${4:-many}" in
many)
    echo "$(seconds "$bin/vandrel-cli" --lines --force --output-dir "$out/ours" "$work"/doc/*.doc)" \
        "$(seconds bash -c many)"
    ;;
one)
    echo "$(seconds "$bin/vandrel-cli" --lines --force --format docx --output-dir "$out/ours-one" \
        "$work/doc/doc-1.doc")" "$(seconds bash -c one)"
    ;;
esac
