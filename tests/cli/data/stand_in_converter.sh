#!/bin/sh
# Stands in for LibreOffice in the tests: converts an input to a copy of $STAND_IN_DOCX, except
# that an input holding the word HANG makes it hang, as a converter stuck on a file would. It
# reports each file as LibreOffice does, and leaves its process id in $STAND_IN_MARKS.
echo $$ >> "$STAND_IN_MARKS/pids"
outdir=
while [ $# -gt 0 ]; do
    case "$1" in
    --outdir) outdir=$2; shift 2 ;;
    --convert-to) shift 2 ;;
    -*) shift ;;
    *)
        if grep -q HANG "$1"; then
            sleep 300
        fi
        name=$(basename "$1")
        cp "$STAND_IN_DOCX" "$outdir/${name%.*}.docx"
        echo "convert $1 -> $outdir/${name%.*}.docx using filter : stand-in"
        shift ;;
    esac
done
