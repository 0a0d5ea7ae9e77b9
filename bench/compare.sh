#!/usr/bin/env bash
# Runs Vandrel's speed comparisons side by side and prints one line per comparison: its name,
# the two figures, their ratio, the target and PASS or MISS; then the growth table. Exits 1
# when any target is missed.
#
# Usage: bench/compare.sh [folder for the generated inputs, kept between runs]
#   RUNS=n   runs of each command (default 5); the median is quoted, the commands alternate.
# Every time is processor time (user + system), of the whole process or of one phase.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-5}
work=${1:-build/bench-inputs}
mkdir -p "$work"

# ---------------------------------------------------------------- tools and build

missing=()
command -v gawk >/dev/null || missing+=(gawk)
[ -x /usr/bin/time ] || missing+=(time)
/usr/bin/python3 -c 'import docx' 2>/dev/null || missing+=(python3-docx)
command -v soffice >/dev/null || missing+=(libreoffice-writer-nogui)
if ((${#missing[@]})); then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -q >&2
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
fi
[ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target vandrel-cli vandrel-generate vandrel-phases vandrel-window-bench >/dev/null
bin=build/bin

# vandrel-cli as it was before a save copied the parts it left alone (every part deflated
# again), built once from that commit beside ours.
before_commit=ef2b70c
before=build/bench-before
if [ ! -x "$before/build/bin/vandrel-cli" ]; then
    rm -rf "$before"
    mkdir -p "$before"
    git archive "$before_commit" | tar -x -C "$before"
    cmake -S "$before" -B "$before/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
    cmake --build "$before/build" -j2 --target vandrel-cli >/dev/null
fi

# ---------------------------------------------------------------- inputs, made once

generate() { # name, then the generator's parameters
    [ -s "$work/$1" ] || "$bin/vandrel-generate" "${@:2}" "$work/$1"
}
generate blocks.docx --paragraphs 100000 --block 10 --duplicates 0.3 --seed 1
generate noblank.docx --paragraphs 20000 --block 0 --duplicates 0.5 --seed 2
generate words.docx --paragraphs 20000 --block 0 --duplicates 0 --words 10 --seed 3
# 400 000 words, no two alike: nothing for either mode to remove.
generate distinct.docx --paragraphs 40000 --block 0 --duplicates 0 --words 10 --distinct --seed 9
generate lines.txt --paragraphs 1000000 --block 10 --duplicates 0.3 --words 6 --seed 4
generate one.docx --paragraphs 1 --block 0
generate one.txt --paragraphs 1 --block 0
# 2 000 small files from another program (python-docx), made whole or not at all.
if [ ! -d "$work/python-docx" ]; then
    rm -rf "$work/python-docx.part"
    /usr/bin/python3 bench/python_docx_batch.py "$work/python-docx.part" 2000 7
    mv "$work/python-docx.part" "$work/python-docx"
fi
for n in 10000 20000 40000 80000; do
    generate "grow-blocks-$n.docx" --paragraphs "$n" --block 10 --duplicates 0.3 --seed 5
    generate "grow-noblank-$n.docx" --paragraphs "$n" --block 0 --duplicates 0.5 --seed 6
done

# ---------------------------------------------------------------- measuring

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# Whole process: prints "processor-seconds peak-KiB". Processor time (user + system) rather
# than the clock, so that other work on a shared machine does not count as ours.
whole() {
    /usr/bin/time -f '%U %S %M' -o "$out/time" "$@" >/dev/null 2>&1
    awk '{print $1 + $2, $3}' "$out/time"
}

# Phases of vandrel-phases over the runs; sets removal and loadsave to their medians and
# phase_ratio to the median of removal / (load + save) run by run.
phases() { # mode file
    : >"$out/phases"
    for ((i = 0; i < runs; i++)); do
        "$bin/vandrel-phases" "--$1" "$work/$2" "$out/result.${2##*.}" >>"$out/phases"
    done
    removal=$(awk '{print $6}' "$out/phases" | median)
    loadsave=$(awk '{print $2 + $8}' "$out/phases" | median)
    phase_ratio=$(awk '{print $6 / ($2 + $8)}' "$out/phases" | median)
}

failed=0
report() { # name, figure a, figure b, ratio, "<=" or ">=", target
    local verdict
    verdict=$(awk -v r="$4" -v op="$5" -v t="$6" 'BEGIN {print ((op == "<=") ? (r <= t) : (r >= t)) ? "PASS" : "MISS"}')
    [ "$verdict" = PASS ] || failed=1
    printf '%-58s %14s %14s %8.2f %s %-5s %s\n' "$1" "$2" "$3" "$4" "$5" "$6" "$verdict"
}

# A and B in turn, runs times; sets a and b to their median seconds and pair_ratio to the
# median of a / b run by run.
alternate() { # "command a" "command b"
    : >"$out/pairs"
    for ((i = 0; i < runs; i++)); do
        ta=$(whole sh -c "$1" | cut -d' ' -f1)
        tb=$(whole sh -c "$2" | cut -d' ' -f1)
        echo "$ta $tb" >>"$out/pairs"
    done
    a=$(awk '{print $1}' "$out/pairs" | median)
    b=$(awk '{print $2}' "$out/pairs" | median)
    pair_ratio=$(awk '{print ($2 > 0) ? $1 / $2 : 0}' "$out/pairs" | median)
}

# Clock seconds of a whole process: for the parallel run, whose gain is in the clock.
clock() {
    /usr/bin/time -f '%e' -o "$out/time" "$@" >/dev/null 2>&1
    cat "$out/time"
}

# A and B in turn by the clock, runs times; sets a, b and pair_ratio as alternate does.
alternate_clock() { # "command a" "command b"
    : >"$out/pairs"
    for ((i = 0; i < runs; i++)); do
        echo "$(clock sh -c "$1") $(clock sh -c "$2")" >>"$out/pairs"
    done
    a=$(awk '{print $1}' "$out/pairs" | median)
    b=$(awk '{print $2}' "$out/pairs" | median)
    pair_ratio=$(awk '{print ($2 > 0) ? $1 / $2 : 0}' "$out/pairs" | median)
}

peak() { # file [mode]: median peak KiB of vandrel-cli --lines (or --mode) on it
    for ((i = 0; i < runs; i++)); do
        whole "$bin/vandrel-cli" "--${2:-lines}" --force --output-dir "$out/peak" "$work/$1" | cut -d' ' -f2
    done | median
}
main_part_size() { # .docx file: its word/document.xml's uncompressed size in bytes
    /usr/bin/python3 -c 'import sys, zipfile; print(zipfile.ZipFile(sys.argv[1]).getinfo("word/document.xml").file_size)' "$1"
}

printf '%-58s %14s %14s %8s    %-5s\n' comparison "ours" "other" ratio target
phases lines blocks.docx
report "lines, 100000-paragraph .docx in blocks: removal / (load+save)" "${removal}s" "${loadsave}s" "$phase_ratio" "<=" 1.0
phases lines noblank.docx
report "lines, 20000 paragraphs, no blank ones: removal / (load+save)" "${removal}s" "${loadsave}s" "$phase_ratio" "<=" 3
phases words words.docx
report "words, 200000-word .docx: removal / (load+save)" "${removal}s" "${loadsave}s" "$phase_ratio" "<=" 3

cli="$bin/vandrel-cli --force --output-dir $out/cli"
alternate "$cli --words $work/distinct.docx" "$cli --lines $work/distinct.docx"
report "words / lines, 400000 distinct words, nothing removed" "${a}s" "${b}s" "$pair_ratio" "<=" 4
alternate "/usr/bin/python3 bench/lines_python_docx.py $work/blocks.docx $out/python.docx" \
    "$cli --lines $work/blocks.docx"
report "python-docx script / vandrel-cli --lines, 100000 paragraphs" "${b}s" "${a}s" "$pair_ratio" ">=" 20
alternate "$cli --lines $work/lines.txt" "awk '!seen[\$0]++' $work/lines.txt >$out/awk.txt"
report "vandrel-cli --lines / awk, 1000000-line .txt" "${a}s" "${b}s" "$pair_ratio" "<=" 3

# The python-docx batch: processor time per file before and after unchanged parts were
# copied (one file after another in both), then -j 2 against -j 1 by the clock.
batch="$work/python-docx/*.docx"
alternate "$before/build/bin/vandrel-cli --lines --force --output-dir $out/batch $batch" \
    "$cli -j 1 --lines $batch"
report "2000 python-docx files: before / now, processor time per file" \
    "$(awk -v s="$a" 'BEGIN {printf "%.2fms", s / 2}')" "$(awk -v s="$b" 'BEGIN {printf "%.2fms", s / 2}')" \
    "$pair_ratio" ">=" 3
alternate_clock "$cli -j 1 --lines $batch" "$cli -j 2 --lines $batch"
report "2000 python-docx files: -j 1 / -j 2, clock time" "${a}s" "${b}s" "$pair_ratio" ">=" 1.7

# Documents LibreOffice reads: the medians of bench/office/office_formats.sh's pairs.
office_pairs() { # many | one
    : >"$out/pairs"
    for ((i = 0; i < runs; i++)); do
        bench/office/office_formats.sh "$bin" "$work" "$out" "$1" >>"$out/pairs"
    done
    a=$(awk '{print $1}' "$out/pairs" | median)
    b=$(awk '{print $2}' "$out/pairs" | median)
    pair_ratio=$(awk '{print ($2 > 0) ? $1 / $2 : 0}' "$out/pairs" | median)
}
office_pairs many
report "vandrel-cli --lines / LibreOffice to .docx and back, 50 .doc" "${a}s" "${b}s" "$pair_ratio" "<=" 1.3
office_pairs one
report "vandrel-cli --lines, one .doc / LibreOffice's cold conversion" "${a}s" "${b}s" "$pair_ratio" "<=" 1.5

one_docx=$(peak one.docx)
one_txt=$(peak one.txt)
main_part=$(main_part_size "$work/blocks.docx")
peak_docx=$(peak blocks.docx)
report "peak memory less one line's / main part, 100000-paragraph .docx" "$((peak_docx - one_docx))KiB" "$((main_part / 1024))KiB" \
    "$(awk -v p="$peak_docx" -v o="$one_docx" -v m="$main_part" 'BEGIN {print (p - o) * 1024 / m}')" "<=" 4
one_words=$(peak one.docx words)
distinct_part=$(main_part_size "$work/distinct.docx")
peak_words=$(peak distinct.docx words)
report "peak memory less one word's / main part, words, 400000 distinct" "$((peak_words - one_words))KiB" "$((distinct_part / 1024))KiB" \
    "$(awk -v p="$peak_words" -v o="$one_words" -v m="$distinct_part" 'BEGIN {print (p - o) * 1024 / m}')" "<=" 8
peak_txt=$(peak lines.txt)
text_size=$(stat -c %s "$work/lines.txt")
report "peak memory less one line's / file size, 1000000-line .txt" "$((peak_txt - one_txt))KiB" "$((text_size / 1024))KiB" \
    "$(awk -v p="$peak_txt" -v o="$one_txt" -v m="$text_size" 'BEGIN {print (p - o) * 1024 / m}')" "<=" 4

# The result window, offscreen: the Start button's steps on blocks.docx and its window up to
# the first paint, against vandrel-cli's whole job on the same file, the two in turn.
: >"$out/window"
for ((i = 0; i < runs; i++)); do
    window_line=$("$bin/vandrel-window-bench" --lines "$work/blocks.docx" 2>/dev/null)
    cli_line=$(whole "$bin/vandrel-cli" --lines --force --output-dir "$out/cli" "$work/blocks.docx")
    echo "$window_line $cli_line" >>"$out/window"
done
column() { awk -v c="$1" '{print $c}' "$out/window" | median; } # of the window lines
report "window: Start to first paint / vandrel-cli --lines, 100000 paragraphs" "$(column 2)s" \
    "$(column 13)s" "$(awk '{print $2 / $13}' "$out/window" | median)" "<=" 1.5
report "window: memory above the idle window / vandrel-cli's peak" "$(column 4)KiB" \
    "$(column 14)KiB" "$(awk '{print $4 / $14}' "$out/window" | median)" "<=" 2
printf '%-58s %14s   (for information)\n' "window: Ctrl+End until painted" "$(column 6)s"
printf '%-58s %14s   (for information)\n' "window: Shift+F8 to the last removal until painted" "$(column 8)s"

# ---------------------------------------------------------------- growth

echo
echo "growth: removal seconds (median of $runs) by paragraphs"
printf '%-12s %10s %10s %10s %10s %22s\n' layout 10000 20000 40000 80000 "80000/10000 (n log n)"
for layout in blocks noblank; do
    row=()
    for n in 10000 20000 40000 80000; do
        phases lines "grow-$layout-$n.docx"
        row+=("$removal")
    done
    growth=$(awk -v a="${row[0]}" -v b="${row[3]}" 'BEGIN {print (a > 0) ? b / a : 0}')
    # n log n from 10000 to 80000 is 9.8 times; half as much again allows for noise.
    nlogn=$(awk 'BEGIN {print 1.5 * 80000 * log(80000) / (10000 * log(10000))}')
    verdict=$(awk -v g="$growth" -v l="$nlogn" 'BEGIN {print (g <= l) ? "PASS" : "MISS"}')
    [ "$verdict" = PASS ] || failed=1
    printf '%-12s %10s %10s %10s %10s %10.1f (<= %.1f) %s\n' "$layout" "${row[@]}" "$growth" "$nlogn" "$verdict"
done
exit "$failed"
